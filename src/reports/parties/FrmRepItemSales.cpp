/*
 * Turns the filter controls into stored fields, the fields into one query, and the rows that come
 * back into grid, footer and print texts. FormCreate fills the lists; BtnDisplayReportClick asks
 * for the items, stores the filters and calls DisplayReport, and GetSql reads only the stored
 * fields. Formatting and totals go by column number, so the column order set in the constructor
 * binds GetGridColText, OnGetDataComplete and RepReadTextField: moving a column means changing
 * them all. The purchases window changes the ids and the query and hides the salesman.
 */
#include "reports/parties/FrmRepItemSales.h"

#include <QComboBox>
#include <QLabel>
#include <QCheckBox>

#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/ValueHelpers.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "stores/StoreConsts.h"
#include "trade/SalesRepSql.h"
#include "foundation/dates/DateUtils.h"

using namespace report;

TSale_FrmRepItemSales::TSale_FrmRepItemSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    PanPayment = AddFilterPanel("PanPayment", 1);
    CmbPayment = AddLabelCombo(PanPayment, Label1, "Label1", "CmbPayment", 130);
    CmbMan = AddLabelCombo(PanPayment, Label5, "Label5", "CmbMan", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    Label1->setText(QStringLiteral("Payment :"));
    Label5->setText(QStringLiteral("رجل البيع"));
    MakeGrid({80, 200, 90, 70, 70, 80, 90, 80, 90, 80, 80, 90},
             {"Code", "Item name", "Model", "Quantity", "Unit", "Avg. Price", "Value", "Discount", "Net", "VAT",
              "Vat Price", "Net+VAT"});
    // Columns 5 and 10 are prices per unit: they are money, but stay outside the SetMoneyCols
    // ranges and get no total in the footer or in print, since a sum of prices means nothing.
    SetColKind(5, rkMoney);
    SetMoneyCols(6, 9);
    SetColKind(10, rkMoney);
    SetMoneyCols(11, 11);
    SetFooterCols(3, 11);
    // Qt emits activated only for a choice by the user, so setting the index in FormCreate or
    // reloading the list in LangChanged does not refill the salesmen.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
}

void TSale_FrmRepItemSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3061;
    ADesignLang = loLatin;
}

void TSale_FrmRepItemSales::LoadBranches() { repfilt::FillUserBranches(CmbBranches, false); }

void TSale_FrmRepItemSales::LoadPayments() { repfilt::FillPayTypes(CmbPayment); }

void TSale_FrmRepItemSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    LoadBranches();
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    // BId must be known before FillMen, which lists the men for that branch. Without MultiBranch
    // it is the user's own branch, with a negative one, or no AppBaseHelper, giving 0.
    BId = MultiBranch ? repfilt::ComboId(CmbBranches)
                      : (AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0);
    repfilt::FillMen(CmbMan, BId, 2);
    // The lambda captures this, so a refill uses the BId of that moment and not the one from
    // creation.
    RefillOnLangChange(CmbMan, [this] { repfilt::FillMen(CmbMan, BId, 2); });
    LoadPayments();
    CmbPayment->setCurrentIndex(0);
    FCreated = true;
}

void TSale_FrmRepItemSales::CmbBranchesClick()
{
    if (!MultiBranch)
        return;
    BId = repfilt::ComboId(CmbBranches);
    repfilt::FillMen(CmbMan, BId, 2);
    CmbMan->setCurrentIndex(-1);
}

void TSale_FrmRepItemSales::BtnDisplayReportClick()
{
    // The filter cancelled or empty: nothing is shown, and the rows on show keep theirs.
    QString cond;
    if (!repfilt::AskItems(this, cond))
        return;
    SearchTmpSql = cond;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    BId = repfilt::ComboId(CmbBranches);
    ManId = repfilt::ComboId(CmbMan);
    // PayId is the position in the list, not a stored id, so the order FillPayTypes gives matters
    // to the query; no selection (-1) counts as 0.
    PayId = qMax(0, CmbPayment->currentIndex());
    DisplayReport();
}

QString TSale_FrmRepItemSales::GetSql()
{
    return SalesEngine::GetRepItemSalesSql(Fd, Td, BId, ManId, PayId, SearchTmpSql);
}

QString TSale_FrmRepItemSales::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 3)
        return QString::number(Value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (ACol == 5 || ACol == 10)
        return MoneyFmtPrice(Value.toDouble());
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

bool TSale_FrmRepItemSales::IsColHaveTotal(int ACol) { return ACol == 3 || TRepGridWindow::IsColHaveTotal(ACol); }

void TSale_FrmRepItemSales::OnGetDataComplete()
{
    // The base handling runs first so that the texts set here are the last written. Footer cell n
    // stands under column n + 2: cell 1 is column 3, cell 8 is column 10.
    TRepGridWindow::OnGetDataComplete();
    // The quantity total in the money format; nothing under the unit, the prices.
    SetFooterText(1, MoneyFmt(ColTotal(3)));
    SetFooterText(2, QString());
    SetFooterText(3, QString());
    SetFooterText(8, QString());
}

QString TSale_FrmRepItemSales::RepReadTextField(int FieldCode)
{
    if (FieldCode >= 5000 && FieldCode <= 6000) {
        // The field code carries the column: 5006 gives column 6 and prints its total, while 5005
        // gives column 5, a price, and prints empty.
        const int col = FieldCode - 5000;
        if (col == 3 || (col >= 6 && col <= 9) || col == 11)
            return MoneyFmt(ColTotal(col));
        return {};
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepItemSales::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    // Grid rows count the fixed ones, so these are taken off to get the record; a click on a
    // caption gives a negative row and is ignored. The item's id is read from the record's last
    // field.
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!DoShowItemTrans || !d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1)
        return;
    DoShowItemTrans(quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0)), {}, {}, 0, Fd, Td);
}

void TSale_FrmRepItemSales::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 1, 1, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 105, 1, 60, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepItemSales::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TSale_FrmRepItemSales::LangChanged()
{
    if (FCreated) {
        PayList = repfilt::PayTypeNames();
        repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
        repfilt::ReloadKeepIndex(CmbPayment, [this] { LoadPayments(); });
    }
    TRepGridWindow::LangChanged();
}

TPurch_FrmRepItemPurchs::TPurch_FrmRepItemPurchs(QWidget *AOwner) : TSale_FrmRepItemSales(AOwner)
{
    // Purchases have no salesman.
    Label5->hide();
    CmbMan->hide();
}

void TPurch_FrmRepItemPurchs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 461;
    ADesignLang = loLatin;
}

QString TPurch_FrmRepItemPurchs::GetSql()
{
    // ManId is not passed on: the inherited code still fills and reads the hidden salesman list,
    // but it has no effect here.
    return PurchEngine::GetRepItemPurchsSql(Fd, Td, BId, PayId, SearchTmpSql);
}
