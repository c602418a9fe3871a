/*
 * Lists the documents of one worker and keeps two sets of totals, the footer and the two boxes
 * under the grid, both renewed whenever data arrives or a display ends without any. The branch
 * decides which workers are offered, and the worker alone goes into the statement. Returns are
 * marked twice: on screen by a drawing handler wrapped around the grid's own, and in print by a
 * flag set at the start of a row and read by each of its fields. The cashier variant changes only
 * the form id and the kind of worker.
 */
#include "reports/salesmen/FrmRepManSales.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportBase.h"
#include "reports/common/RepFilters.h"
#include "reports/sales/FrmRepProfit.h"
#include "reports/salesmen/SalesmenRepParts.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// Column 4 (the total) below 0 marks a return; its code (1) and customer (3) are underlined.
constexpr int ManTotalCol = 4, ManNetCol = 6, ManCostCol = 10, ManProfitCol = 11;

// The text is tried first, so a decimal amount does not pass through binary floating point; the
// double is used only when the text does not parse.
Money moneyOf(const QVariant &Value)
{
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

// Part x 100 / Whole as "%3.1f" when Whole is above 0, else "0.0".
QString positiveRatio(Money Part, Money Whole)
{
    // A net or cost of 0 or below, as when a period holds only returns, takes the fixed text, so
    // RatioText is not asked to divide by zero.
    return Whole > Money() ? TSale_FrmRepSalesProfit::RatioText(Part, Whole) : QStringLiteral("0.0");
}

} // namespace

TSale_FrmRepManSales::TSale_FrmRepManSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 180);
    Label1->setText(QStringLiteral("Salesman"));
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    MakeGrid({80, 80, 70, 170, 80, 70, 80, 70, 80, 80, 80, 80, 50, 50},
             {"Doc. Date", "Doc. Code", "Payment", "Customer", "Total", "Discounts", "Net", "VAT", "Due", "Paid", "Cost",
              "Profit", "P/S %", "P/C %"});
    SetColKind(0, rkDate);
    SetColKind(2, rkPayName);
    SetMoneyCols(ManTotalCol, ManProfitCol);
    // The footer reaches past the money columns to 13, which gives the two ratios cells of their
    // own.
    SetFooterCols(ManTotalCol, 13);
    SetNegativeRow(ManTotalCol, rrRedUnderlined, 1);
    // Only the code and the customer of a return are underlined on screen.
    auto drawn = Grid1->OnDrawCell;
    // The handler already in place is kept and called first, so it must be installed before this
    // point. It may underline a whole row; the underline is then cleared except in the code and
    // the customer, and the red is left as it is.
    Grid1->OnDrawCell = [this, drawn](QObject *Sender, int ACol, int ARow, TVGridDrawState State, QString &Text,
                                      PDrawCellAttribute Attr, bool &Done) {
        if (drawn)
            drawn(Sender, ACol, ARow, State, Text, Attr, Done);
        // Turns the screen column into the field number, so the right cells are picked by what
        // they show; a column out of range is used as it is.
        const int field = ACol >= 0 && ACol < Grid1->ColCount() ? Grid1->Columns()->Items(ACol)->Position() : ACol;
        if (field != 1 && field != 3)
            Attr->Font.setUnderline(false);
    };

    PanTotals = new QWidget(PanBack);
    PanTotals->setObjectName(QStringLiteral("PanTotals"));
    auto *tl = new QHBoxLayout(PanTotals);
    tl->setContentsMargins(0, 2, 0, 2);
    // Label and Edit are references to the member pointers, so each call fills in the two members
    // it is given.
    const auto total = [&](QLabel *&Label, const char *LabelName, const char *Caption, QLineEdit *&Edit,
                           const char *EditName) {
        Label = new QLabel(QString::fromUtf8(Caption), PanTotals);
        Label->setObjectName(QString::fromLatin1(LabelName));
        Edit = new QLineEdit(PanTotals);
        Edit->setObjectName(QString::fromLatin1(EditName));
        Edit->setReadOnly(true);
        Edit->setMaximumWidth(140);
        Edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tl->addWidget(Label);
        tl->addWidget(Edit);
        tl->addSpacing(16);
    };
    total(LblTotalSales, "LblTotalSales", "اجمالي المبيعات", EdtTotalSales, "EdtTotalSales");
    total(LblTotalRet, "LblTotalRet", "اجمالي المرتجعات", EdtTotalRet, "EdtTotalRet");
    tl->addStretch(1);
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(PanTotals);
    // Shows zeros until the first display; it writes to the two boxes, so they have to exist by
    // now.
    setTotals(true);
}

void TSale_FrmRepManSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3080;
    ADesignLang = loLatin;
}

int TSale_FrmRepManSales::MenType() const { return repfilt::MenSalesmen; }

void TSale_FrmRepManSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    // The row handler sets NeedFormats, which PrintField reads for the fields of that row.
    if (TVReport *rep = GetReport1())
        rep->OnPrintRow = [this](TVReportBase *, int Row, bool &) { report1PrintRow(Row); };
    LoadBranches();
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    // Called by hand because setting the index in code does not emit activated; without it BId
    // would stay 0 and the worker list empty.
    CmbBranchesClick();
    // One branch only: nothing to choose, but the branch is still the report's.
    if (!MultiBranch)
        PanBranch->hide();
    FCreated = true;
}

// May leave nothing selected: FormCreate then takes the first branch, and on a change of language
// the index is kept by ReloadKeepIndex.
void TSale_FrmRepManSales::LoadBranches()
{
    repfilt::FillAllBranches(CmbBranches);
    repfilt::AdjustUserBranch(CmbBranches);
}

void TSale_FrmRepManSales::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    repfilt::FillMen(CmbMen, BId, MenType());
    if (CmbMen->count() > 0)
        CmbMen->setCurrentIndex(0);
}

// With no branch or no worker the click does nothing, and a report already on screen stays.
void TSale_FrmRepManSales::BtnDisplayReportClick()
{
    BId = repfilt::ComboId(CmbBranches);
    MId = repfilt::ComboId(CmbMen);
    if (BId == 0 || MId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TSale_FrmRepManSales::GetSql() { return SalesEngine::GetRepManSalesSql(Fd, Td, MId); }

// Splits the net column by sign: nets of 100, 50 and -30 give sales of 150 and returns of -30,
// shown as 30. A net of 0 falls among the returns and changes nothing. With Zero set, no data is
// read and every amount is 0.
void TSale_FrmRepManSales::setTotals(bool Zero)
{
    Money sales, returns;
    // The record set must reach the net column; a shorter one leaves both sums at 0.
    if (TAbstractRecordSet *d = Zero ? nullptr : GetData(); d && d->FieldsCount() > ManNetCol) {
        for (int r = 0; r < d->RowCount(); ++r) {
            const Money net = moneyOf(d->GetValue(r, ManNetCol));
            if (net > Money())
                sales += net;
            else
                returns += net;
        }
    }
    EdtTotalSales->setText(MoneyFmt(sales));
    EdtTotalRet->setText(MoneyFmt(Money() - returns));
    if (!FooterGrid)
        return;
    // The ratios are taken from the column totals, not averaged over the rows: a net of 200, a
    // cost of 150 and a profit of 50 give 25.0 and 33.3. The footer starts at column 4 with cell
    // 1, so columns 12 and 13 are cells 9 and 10.
    const Money net = Zero ? Money() : ColTotal(ManNetCol), cost = Zero ? Money() : ColTotal(ManCostCol);
    const Money profit = Zero ? Money() : ColTotal(ManProfitCol);
    SetFooterText(9, positiveRatio(profit, net));
    SetFooterText(10, positiveRatio(profit, cost));
}

void TSale_FrmRepManSales::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // Comes after the base so that the ratios are the last thing written to their footer cells.
    setTotals(false);
}

// When a display ends without a record set or without fields, the sums of the one before would
// otherwise remain on screen.
void TSale_FrmRepManSales::DisplayReport()
{
    TRepGridWindow::DisplayReport();
    TAbstractRecordSet *d = GetData();
    if (!d || d->FieldsCount() == 0)
        setTotals(true);
}

// Runs once per printed row, so the test for a return is not repeated for each field.
void TSale_FrmRepManSales::report1PrintRow(int Row)
{
    RepRow = Row;
    NeedFormats = IsNegativeRow(Row);
}

void TSale_FrmRepManSales::PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                                      double &y2)
{
    TRepGridWindow::PrintField(RepField, Canvas, x1, x2, y1, y2);
    // The flag is handed over for ordinary rows too, not only for returns.
    UnderlinePrintedRow(RepField, NeedFormats);
}

// Only the branch (10) and the worker (12) are answered here; other codes, 11 among them, go to
// the base.
QString TSale_FrmRepManSales::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(LblBranch, CmbBranches);
    if (Code == 12)
        return repfilt::LabelValue(Label1, CmbMen);
    return TRepGridWindow::HeaderText(Code);
}

void TSale_FrmRepManSales::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    PayList = repfilt::PayTypeNames();
    // The branches are reloaded first because the workers are then filled for the branch selected
    // in that list. CmbBranchesClick is not used, as it would jump to the first worker.
    repfilt::ReloadKeepIndex(CmbBranches, [this] { LoadBranches(); });
    repfilt::ReloadKeepIndex(CmbMen, [this] { repfilt::FillMen(CmbMen, repfilt::ComboId(CmbBranches), MenType()); });
}

void TSale_FrmRepPosSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSale_FrmRepManSales::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    // Must follow the inherited call, which sets all three values; the module and the design
    // language stay as they are there.
    AFormId = 3078;
}

// Reaches the inherited CmbBranchesClick and LangChanged through the virtual call, so the same
// code lists cashiers.
int TSale_FrmRepPosSales::MenType() const { return repfilt::MenCashiers; }
