/*
 * Two grid windows list items by expiry date. The first covers one store and a period, and keeps
 * its two dates and the number of days between them in step as the user leaves each field. The
 * second has no filters: it fills itself as soon as it is created and is run modally by
 * ShowExpireNotify, provided the settings, the user's rights and the number of expiring items call
 * for it. Both send their quantities through the same stock format.
 */
#include "reports/stock/ExpiryForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreEngine.h"

using namespace report;

namespace {

// The notice period of the company in days: 20 when unset or not a number.
int noticeDays()
{
    // Stays false when there is no helper, so that case also ends in 20. A setting of " 15 " gives
    // 15, and an explicit 0 is a valid number and is kept as 0.
    bool ok = false;
    const int days =
        AppBaseHelper ? AppBaseHelper->SettingValue(QStringLiteral("ExpireNotifyPeriod")).trimmed().toInt(&ok) : 0;
    return ok ? days : 20;
}

} // namespace

// ---- the report of one store -------------------------------------------------------------

TStore_FrmRepItemsExpire::TStore_FrmRepItemsExpire(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepItemsExpire"));
    // Both days are always used: no period boxes.
    ChkFrom->hide();
    ChkTo->hide();
    QWidget *store = AddFilterPanel("Panel2");
    CmbStores = AddLabelCombo(store, LblStore, "LblStore", "CmbStores", 180);
    QWidget *days = AddFilterPanel("PanDays");
    Label1 = new QLabel(days);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdtDays = new TMyIntEdit(days);
    EdtDays->setObjectName(QStringLiteral("EdtDays"));
    EdtDays->setFixedWidth(60);
    Label2 = new QLabel(days);
    Label2->setObjectName(QStringLiteral("Label2"));
    days->layout()->addWidget(Label1);
    days->layout()->addWidget(EdtDays);
    days->layout()->addWidget(Label2);
    MakeGrid({90, 200, 90, 80, 80, 100}, {"Item Code", "Item Name", "Model", "Quantity", "Unit", "Expiry Date"});
    SetColKind(5, rkDate);
    SetHeaderHeight(2, 0);
    SetLandscape(false);

    // The edits are watched for loss of focus, so the dependent field is recalculated when the
    // user leaves one rather than at each keystroke.
    for (QObject *o : std::initializer_list<QObject *>{dpFromDate, dpToDate, EdtDays})
        o->installEventFilter(this);
}

void TStore_FrmRepItemsExpire::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 234;
    ADesignLang = loLatin;
}

void TStore_FrmRepItemsExpire::FormCreate()
{
    TRepGridWindow::FormCreate();
    stockrep::loadUserStores(CmbStores, Lang(), true);
    // From today, as many days ahead as the company's notice looks.
    const int today = TodayDayNumber();
    // The days are set first because the end date is worked out from them: with today as day 9000
    // and a notice of 20, the period runs from 9000 to 9020.
    EdtDays->SetValue(noticeDays());
    dpFromDate->SetMyDate(today);
    dpToDate->SetMyDate(today + int(EdtDays->Value()));
    // From here on a language change reloads the stores; before this, FormCreate has yet to fill
    // them.
    FCreated = true;
}

void TStore_FrmRepItemsExpire::LangChanged()
{
    if (FCreated)
        stockrep::loadUserStores(CmbStores, Lang(), true);
    TRepGridWindow::LangChanged();
}

bool TStore_FrmRepItemsExpire::eventFilter(QObject *Watched, QEvent *Event)
{
    // The event is only observed: it always goes on to the base filter, so the edits still handle
    // their own loss of focus.
    if (Event->type() == QEvent::FocusOut) {
        if (Watched == EdtDays)
            EdtDaysExit();
        else if (Watched == dpFromDate || Watched == dpToDate)
            DateExit();
    }
    return TRepGridWindow::eventFilter(Watched, Event);
}

void TStore_FrmRepItemsExpire::DateExit()
{
    // Dates are day numbers, so plain subtraction gives the days: from 9000 to 9030 is 30. An end
    // before the start gives a negative number.
    EdtDays->SetValue(dpToDate->GetMyDate() - dpFromDate->GetMyDate());
}

void TStore_FrmRepItemsExpire::EdtDaysExit()
{
    // The start date is the fixed point and only the end moves: a start of 9000 with 45 days gives
    // 9045.
    dpToDate->SetMyDate(dpFromDate->GetMyDate() + int(EdtDays->GetValue()));
}

void TStore_FrmRepItemsExpire::BtnDisplayReportClick()
{
    StoreId = repfilt::ComboId(CmbStores);
    // The dates are taken straight from the edits, without asking the period boxes, which are
    // hidden in this window.
    Fd = dpFromDate->GetMyDate();
    Td = dpToDate->GetMyDate();
    // Without a store the click ends here, and the message is given the store label's text to name
    // the missing field.
    if (ExitMsg(StoreId == 0, LblStore->text()))
        return;
    DisplayReport();
}

QString TStore_FrmRepItemsExpire::GetSql()
{
    // Without a store there is no query at all, only an empty text.
    return StoreId != 0 ? StoreEngine::GetRepItemsExpireSql(StoreId, Fd, Td) : QString();
}

QString TStore_FrmRepItemsExpire::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 3)
        return stockrep::qtyText(Value);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

QString TStore_FrmRepItemsExpire::HeaderText(int Code)
{
    // Code 10 is the store and 11 the days label with its number, matching the fields placed in
    // AddHeaderFields. Other codes print nothing, as the base is not asked.
    if (Code == 10)
        return repfilt::LabelValue(LblStore, CmbStores);
    if (Code == 11)
        return TReportCore::ac(Label1->text()) + QString::number(EdtDays->GetValue());
    return QString();
}

void TStore_FrmRepItemsExpire::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 120, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 130, 0, 60, H, build::taBidiX, vrhfaRight);
}

// ---- the notice at start -----------------------------------------------------------------

TStore_FrmExpireNotify::TStore_FrmExpireNotify(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmExpireNotify"));
    // Shown modally by the start-up, which owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The query takes no period and the grid is filled on creation, so the date controls and the
    // display button have no use here.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate,
                                                       BtnDisplayReport})
        w->hide();
    // Created under the preview button's parent and added to that parent's layout, so it appears
    // in the same row of buttons.
    BtnCancel = new QPushButton(BtnPreview->parentWidget());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnPreview->parentWidget()->layout()->addWidget(BtnCancel);
    // With delete-on-close switched off above, closing only hides the window; ShowExpireNotify
    // deletes it afterwards.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    MakeGrid({140, 90, 200, 80, 80, 100}, {"Store", "Item Code", "Item Name", "Quantity", "Unit", "Expiry Date"});
    SetColKind(5, rkDate);
    SetHeaderHeight(2, 0);
    SetLandscape(false);
}

void TStore_FrmExpireNotify::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 237;
    ADesignLang = loLatin;
}

void TStore_FrmExpireNotify::FormCreate()
{
    TRepGridWindow::FormCreate();
    // Runs after the base has set the window up, and takes the place of the hidden display button.
    DisplayReport();
}

QString TStore_FrmExpireNotify::GetSql() { return StoreEngine::GetItemsExpireNotify(); }

QString TStore_FrmExpireNotify::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 3)
        return stockrep::qtyText(Value);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TStore_FrmExpireNotify::SetRepStyle(TRepStyle &RepStyle)
{
    TRepGridWindow::SetRepStyle(RepStyle);
    // Set after the base call so that the base's own choice cannot replace it.
    RepStyle.FormStyle = 1;
}

void TStore_FrmExpireNotify::ShowExpireNotify()
{
    // The helper is tested first because everything below uses it without a further test. A
    // setting other than exactly "1" counts as off.
    if (!AppBaseHelper || AppBaseHelper->SettingValue(QStringLiteral("UseExpireDate")) != QStringLiteral("1"))
        return;
    // The conditions run from left to right and stop at the first that fails, so the items are
    // counted only when the notice is switched on and the user may open the form. A count of 0
    // shows no empty window.
    if (AppBaseHelper->SettingValue(QStringLiteral("StartNotifyExpire")) != QStringLiteral("1")
        || !AppBaseHelper->CanUseForm(QStringLiteral("TStore_FrmExpireNotify")) || StoreEngine::GetExpireCount() <= 0)
        return;
    // The notice is closed when the modal run returns: it goes with it.
    if (const TFormClass *cls = FormClasses::Find(QStringLiteral("TStore_FrmExpireNotify")))
        delete AppBaseHelper->ShowModalForm(*cls, ApplicationMainForm());
}

void RegisterExpiryForms()
{
    RegisterReportWindow<TStore_FrmRepItemsExpire>(QStringLiteral("TStore_FrmRepItemsExpire"));
    // ShowExpireNotify looks the form up under this same name; if the two differ, Find returns
    // nothing and the notice silently stays away.
    RegisterFormClass<TStore_FrmExpireNotify>(QStringLiteral("TStore_FrmExpireNotify"), false,
                                              QStringLiteral("TGnrl_FrmBaseRepGrid"));
}
