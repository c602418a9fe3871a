#include "reports/stock/StoreMovesForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <initializer_list>

#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The entries of a list with their ids as data; nothing selected.
void fillFromList(QComboBox *Combo, const TSimpleStringList &List)
{
    Combo->clear();
    for (int i = 0; i < List.Count(); ++i)
        Combo->addItem(List.Strings(i), List.GetData(i));
    Combo->setCurrentIndex(-1);
}

} // namespace

// ---- the lines of a monitoring centre -------------------------------------------------------

TStore_FrmRepCcTrans::TStore_FrmRepCcTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepCcTrans"));
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment");
    CmbType = AddLabelCombo(PanPayment, Label2, "Label2", "CmbType", 130);
    PanSelector = AddFilterPanel("PanSelector");
    CmbItemsCc = AddLabelCombo(PanSelector, Lbl_Flags, "Lbl_Flags", "CmbItemsCc", 160);
    LblBranch->setText(QStringLiteral("Branch :"));
    Label2->setText(QStringLiteral("Type :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre :"));
    MakeGrid({90, 220, 90, 80, 110}, {"Item code", "Item name", "Quantity", "Unit", "Value"});
    SetMoneyCols(4, 4);
    Grid1->Columns()->Items(2)->SetAlignment(vcaRightJustify);
    // Cells: the caption under the code and name, the quantity, the unit, the value.
    SetFooterCols(2, 4);
    SetHeaderHeight(3, 1);
}

void TStore_FrmRepCcTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 239;
    ADesignLang = loLatin;
}

void TStore_FrmRepCcTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    if (!MultiBranch) {
        // One branch: the user's own (or the first of the list), not asked for.
        PanBranch->hide();
        if (CmbBranches->count() > 0)
            CmbBranches->setCurrentIndex(0);
    }
    LoadMainTypes();
    if (CmbType->count() > 0)
        CmbType->setCurrentIndex(0);
    LoadItemsCc();
    FCreated = true;
}

void TStore_FrmRepCcTrans::LoadBranches() { repfilt::FillUserBranches(CmbBranches, false); }

void TStore_FrmRepCcTrans::LoadMainTypes()
{
    TSimpleStringList l;
    LoadList_DocMainType(l);
    fillFromList(CmbType, l);
}

void TStore_FrmRepCcTrans::LoadItemsCc()
{
    TSimpleStringList l;
    SalesEngine::LoadList_ItemsCc(l);
    fillFromList(CmbItemsCc, l);
}

void TStore_FrmRepCcTrans::LangChanged()
{
    if (FCreated) {
        // The user's branches again (a user bound to a branch keeps only his), the names of
        // the other lists in the new language; what was chosen stays chosen.
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbType, [this] { LoadMainTypes(); });
        repfilt::ReloadKeepIndex(CmbItemsCc, [this] { LoadItemsCc(); });
    }
    TRepGridWindow::LangChanged();
}

void TStore_FrmRepCcTrans::BtnDisplayReportClick()
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    BranchId = repfilt::ComboId(CmbBranches);
    ItemCcId = repfilt::ComboId(CmbItemsCc);
    TransTypeId = repfilt::ComboId(CmbType);
    if (BranchId == 0 || ItemCcId == 0 || TransTypeId == 0)
        return;
    DisplayReport();
}

QString TStore_FrmRepCcTrans::GetSql()
{
    if (BranchId == 0 || ItemCcId == 0 || TransTypeId == 0)
        return QString();
    return SalesEngine::GetRepItemCcTransSql(Fd, Td, BranchId, TransTypeId, ItemCcId);
}

QString TStore_FrmRepCcTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 2)
        return stockrep::qtyText(Value);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

int TStore_FrmRepCcTrans::GetColAlignment(int ACol)
{
    return ACol == 2 ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

bool TStore_FrmRepCcTrans::IsColHaveTotal(int ACol) { return ACol == 2 || ACol == 4; }

void TStore_FrmRepCcTrans::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The quantity total as a plain decimal, nothing under the unit, the value in money.
    SetFooterText(1, ColTotal(2).toString());
    SetFooterText(2, QString());
    SetFooterText(3, MoneyFmt(ColTotal(4)));
}

void TStore_FrmRepCcTrans::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 13, 165, H, 85, H, build::taBidiX, vrhfaRight);
}

QString TStore_FrmRepCcTrans::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 12: return repfilt::LabelValue(Lbl_Flags, CmbItemsCc);
    case 13: return repfilt::LabelValue(Label2, CmbType);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

// ---- the issues or receipts of a store ------------------------------------------------------

TStore_FrmRepItemOut::TStore_FrmRepItemOut(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepItemOut"));
    QWidget *store = AddFilterPanel("PanStore");
    CmbStores = AddLabelCombo(store, LblStore, "LblStore", "CmbStores", 160);
    QWidget *flags = AddFilterPanel("PanFlags");
    CmbFlags = AddLabelCombo(flags, LblFlags, "LblFlags", "CmbFlags", 140);
    QWidget *type = AddFilterPanel("PanType");
    CmbType = AddLabelCombo(type, LblType, "LblType", "CmbType", 140);
    LblStore->setText(QStringLiteral("Store :"));
    LblFlags->setText(QStringLiteral("Flag :"));
    LblType->setText(QStringLiteral("Movement :"));
    const auto hidden = [this](const char *Name, const char *Text) {
        auto *l = new QLabel(QString::fromUtf8(Text), this);
        l->setObjectName(QString::fromLatin1(Name));
        l->hide();
        return l;
    };
    LblOutDirect = hidden("LblOutDirect", "Direct issue");
    LblOutTransfare = hidden("LblOutTransfare", "Issue by transfer");
    LblOutAll = hidden("LblOutAll", "All issues");
    LblInDirect = hidden("LblInDirect", "Direct receipt");
    LblInTransfare = hidden("LblInTransfare", "Receipt by transfer");
    LblInAll = hidden("LblInAll", "All receipts");
    MakeGrid({80, 200, 80, 70, 70, 80, 90, 80, 90},
             {"Code", "Item name", "Model", "Quantity", "Unit", "Avg. Price", "Value", "Discount", "Net"});
    SetColKind(5, rkMoney);
    SetMoneyCols(6, 8);
    Grid1->Columns()->Items(3)->SetAlignment(vcaRightJustify);
    // Cells: the caption under code, name and model, then one under each of columns 3 to 8.
    SetFooterCols(3, 8);
    // Two lines of filters from 1 mm down, then the captions.
    SetHeaderHeight(3, 1);
}

void TStore_FrmRepItemOut::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 268;
    ADesignLang = loLatin;
}

void TStore_FrmRepItemOut::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadFlags();
    stockrep::loadUserStores(CmbStores, Lang(), true);
    LoadTypes();
    CmbFlags->setCurrentIndex(CmbFlags->count() > 0 ? 0 : -1);
    CmbType->setCurrentIndex(CmbType->count() > 0 ? 0 : -1);
    FCreated = true;
}

void TStore_FrmRepItemOut::LoadFlags()
{
    // Every flag, under an entry of all documents: a list chosen from cannot be emptied, and
    // the documents without a flag are most of a store's.
    repfilt::FillFlags(CmbFlags, Lang());
    CmbFlags->insertItem(0, repfilt::GenText(QStringLiteral("FlagAll"), "All flags", "كل المحددات"), 0);
}

void TStore_FrmRepItemOut::LoadTypes()
{
    CmbType->clear();
    const std::initializer_list<QLabel *> labels{LblOutDirect, LblOutTransfare, LblOutAll,
                                                 LblInDirect,  LblInTransfare,  LblInAll};
    int kind = KindOutDirect;
    for (QLabel *l : labels)
        CmbType->addItem(l->text(), kind++);
    CmbType->setCurrentIndex(-1);
}

void TStore_FrmRepItemOut::LoadFormStrings()
{
    TRepGridWindow::LoadFormStrings();
    // The kinds' names are the hidden labels' captions, read just now in the language.
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbType, [this] { LoadTypes(); });
}

void TStore_FrmRepItemOut::LangChanged()
{
    if (FCreated) {
        repfilt::ReloadKeepIndex(CmbFlags, [this] { LoadFlags(); });
        stockrep::loadUserStores(CmbStores, Lang(), true);
    }
    TRepGridWindow::LangChanged();
}

void TStore_FrmRepItemOut::BtnDisplayReportClick()
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    StoreId = repfilt::ComboId(CmbStores);
    FlagId = repfilt::ComboId(CmbFlags);
    TransType = repfilt::ComboId(CmbType);
    DisplayReport();
}

QString TStore_FrmRepItemOut::GetSql()
{
    // Without a kind the statement would name no document type.
    if (TransType < KindOutDirect || TransType > KindInAll)
        return QString();
    return StoreEngine::GetRepStoreItemsTrans(StoreId, Fd, Td, FlagId, TransType);
}

QString TStore_FrmRepItemOut::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 3)
        return stockrep::qtyText(Value);
    if (ACol == 5 || ACol == 10)
        return Value.isValid() ? MoneyFmtPrice(Value.toDouble()) : QString();
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

int TStore_FrmRepItemOut::GetColAlignment(int ACol)
{
    return ACol == 3 ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

bool TStore_FrmRepItemOut::IsColHaveTotal(int ACol)
{
    return ACol == 3 || ACol == 6 || ACol == 7 || ACol == 8 || ACol == 9 || ACol == 11;
}

void TStore_FrmRepItemOut::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The quantity total as a plain decimal as its cells; nothing under the unit and the
    // average price.
    SetFooterText(1, ColTotal(3).toString());
    SetFooterText(2, QString());
    SetFooterText(3, QString());
}

void TStore_FrmRepItemOut::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!DoShowItemTrans || !d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1)
        return;
    const quint32 item = quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0));
    DoShowItemTrans(item, QString(), QString(), StoreId, Fd, Td);
}

void TStore_FrmRepItemOut::AddHeaderFields(TVR_Section *Sec, double H)
{
    // The store and flag line and the period line are longer than 80 mm at 12 pt: each
    // takes the room up to the middle of the turned page rather than being cut.
    textField(Sec, 11, 1, 1, 135, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 140, 1, 135, H, build::taBidiX, vrhfaRight);
    // The kind of movement on a line of its own under the period.
    textField(Sec, 12, 140, 1 + H, 135, H, build::taBidiX, vrhfaRight);
}

QString TStore_FrmRepItemOut::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblStore, CmbStores) + QLatin1Char(' ') + repfilt::LabelValue(LblFlags, CmbFlags);
    case 12: return repfilt::LabelValue(LblType, CmbType);
    default: return QString();
    }
}

void RegisterStoreMovesForms()
{
    RegisterReportWindow<TStore_FrmRepCcTrans>(QStringLiteral("TStore_FrmRepCcTrans"));
    RegisterReportWindow<TStore_FrmRepItemOut>(QStringLiteral("TStore_FrmRepItemOut"));
}
