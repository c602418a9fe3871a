/*
 * Drives three VAT reports: an account with a running balance, the details of one kind of
 * document, and the totals by rate. In the first two, ReadFilters raises the first day to
 * VatFirstDay and turns the chosen button into the values that GetSql sends to PurchEngine.
 * Choosing another button there shows the report again at once if data is already loaded. After a
 * load, the account and the totals rewrite footer cells once the base class has done its part.
 * HeaderText supplies the texts for the codes that AddHeaderFields places.
 */
#include "reports/sales/FrmRepVat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

QRadioButton *radio(QWidget *Parent, const char *Name, const char *Text)
{
    auto *b = new QRadioButton(QString::fromUtf8(Text), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

Money vatMoneyOf(const QVariant &Value)
{
    if (!Value.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

// The reports never start before the first day of VAT, also when no first day is ticked.
void vatPeriod(int &Fd)
{
    // Fd is changed in place, so the query uses the raised day too: 0 becomes 43101, while 43200
    // stays.
    if (Fd < VatFirstDay)
        Fd = VatFirstDay;
}

// The header of the account and the details: what is shown at the left, the period at the
// right, one line.
void vatHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

} // namespace

// ---- the VAT account ---------------------------------------------------------------------

TPurch_FrmRepVatTrans::TPurch_FrmRepVatTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    QWidget *pan = AddFilterPanel("PanTrans");
    grpTrans = new QGroupBox(QStringLiteral("Movement kind"), pan);
    grpTrans->setObjectName(QStringLiteral("grpTrans"));
    auto *row = new QHBoxLayout(grpTrans);
    RadAll = radio(grpTrans, "RadAll", "All");
    RadSales = radio(grpTrans, "RadSales", "Sales");
    RadPurchase = radio(grpTrans, "RadPurchase", "Purchases");
    RadPayments = radio(grpTrans, "RadPayments", "Payments");
    RadioButton1 = radio(grpTrans, "RadioButton1", "Expenses");
    FKinds = new QButtonGroup(this);
    // The ids are the Kind values that GetSql passes on, not positions in the row, so a button can
    // be moved without changing the query.
    const std::pair<QRadioButton *, int> kinds[] = {{RadAll, KindAll},
                                                    {RadSales, KindSales},
                                                    {RadPurchase, KindPurchases},
                                                    {RadPayments, KindPayments},
                                                    {RadioButton1, KindExpenses}};
    for (const auto &[b, tag] : kinds) {
        FKinds->addButton(b, tag);
        row->addWidget(b);
    }
    RadAll->setChecked(true);
    pan->layout()->addWidget(grpTrans);
    ChkTransOnly = new QCheckBox(QStringLiteral("Movements only"), pan);
    ChkTransOnly->setObjectName(QStringLiteral("ChkTransOnly"));
    pan->layout()->addWidget(ChkTransOnly);

    MakeGrid({85, 130, 90, 90, 90, 90, 90, 100},
             {"Date", "Movement", "Number", "Net", "With VAT", "Credit", "Debit", "Balance"});
    SetColKind(0, rkDate);
    SetColKind(3, rkMoney);
    SetColKind(4, rkMoney);
    // Balance, column 7, gets no money kind because GetGridColText formats it itself, but it
    // belongs to the footer range 5 to 7, where it is the third cell.
    SetMoneyCols(5, 6);
    SetFooterCols(5, ColBalance);
    SetHeaderHeight(2, 0);
    SetLandscape(false);

    // The cast holds because the group contains nothing but radio buttons.
    connect(FKinds, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *b) { RadAllClick(static_cast<QRadioButton *>(b)); });
}

void TPurch_FrmRepVatTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 490;
    ADesignLang = loLatin;
}

void TPurch_FrmRepVatTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    FlterName = RadAll->text();
}

void TPurch_FrmRepVatTrans::RadAllClick(QRadioButton *Button)
{
    if (!Button)
        return;
    FlagId = FKinds->id(Button);
    FlterName = Button->text();
    TVGridColumns *cols = Grid1->Columns();
    const bool all = FlagId == KindAll;
    cols->Items(ColBalance)->SetVisible(all);
    // The column shown again takes the width of Debit, index 6, before the columns are fitted.
    if (all)
        cols->Items(ColBalance)->SetWidth(cols->Items(ColBalance - 1)->Width());
    FitGridCols();
    RepGridColsChanged();
    // Without loaded data the choice just waits for the next display.
    if (GetData())
        BtnDisplayReportClick();
}

void TPurch_FrmRepVatTrans::ReadFilters()
{
    vatPeriod(Fd);
    // checkedId gives -1 when no button is checked, which becomes 0, KindAll.
    FlagId = qMax(0, FKinds->checkedId());
    // The caption in the window's language of the moment (it may have changed since).
    if (QAbstractButton *b = FKinds->checkedButton())
        FlterName = b->text();
}

QString TPurch_FrmRepVatTrans::GetSql()
{
    return PurchEngine::GetRepVatTransSql(Fd, Td, FlagId, ChkTransOnly->isChecked());
}

QString TPurch_FrmRepVatTrans::SignedMoney(const Money &Value)
{
    // A balance of -12.50 is negated and printed as 12.50 in brackets; zero takes the plain path
    // below.
    if (Value < Money())
        return QStringLiteral("(") + MoneyFmt(Money() - Value) + QStringLiteral(")");
    return MoneyFmt(Value);
}

QString TPurch_FrmRepVatTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == ColBalance)
        return SignedMoney(vatMoneyOf(Value));
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TPurch_FrmRepVatTrans::OnGetDataComplete()
{
    // The base call comes first, so that the balance set below is the last text written to its
    // cell.
    TRepGridWindow::OnGetDataComplete();
    // The third cell is the balance after the last row, not a sum.
    TAbstractRecordSet *d = GetData();
    const qint64 rows = d ? d->RowCount() : 0;
    // With balances 100, 80 and 130 the cell shows 130. No record set, no rows or fewer than eight
    // fields give zero instead of a read outside the data.
    SetFooterText(3, SignedMoney(rows > 0 && d->FieldsCount() > ColBalance ? vatMoneyOf(d->GetValue(rows - 1, ColBalance))
                                                                           : Money()));
}

QString TPurch_FrmRepVatTrans::HeaderText(int Code)
{
    if (Code == 10)
        return TReportCore::ac(grpTrans->title()) + FlterName;
    return TRepGridWindow::HeaderText(Code);
}

void TPurch_FrmRepVatTrans::AddHeaderFields(TVR_Section *Sec, double H) { vatHeaderFields(Sec, H); }

// ---- the VAT details ---------------------------------------------------------------------

TPurch_FrmRepVat2Trans::TPurch_FrmRepVat2Trans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    QWidget *pan = AddFilterPanel("PanType");
    rgFilterType = new QGroupBox(QStringLiteral("Display Type"), pan);
    rgFilterType->setObjectName(QStringLiteral("rgFilterType"));
    auto *grid = new QGridLayout(rgFilterType);
    FTypes = new QButtonGroup(this);
    // The order is tied to ReadFilters, which derives the document type and the return flag from
    // the position; moving an entry changes what its button selects.
    const char *const items[][2] = {{"RadPurchase", "Purchase"},
                                    {"RadPurchaseReturn", "Purchase Return"},
                                    {"RadSales", "Sales"},
                                    {"RadSalesReturn", "Sales Return"},
                                    {"RadSafes", "Safes"}};
    for (int i = 0; i < 5; ++i) {
        QRadioButton *b = radio(rgFilterType, items[i][0], items[i][1]);
        FTypes->addButton(b, i);
        // Three columns, filled row by row.
        grid->addWidget(b, i / 3, i % 3);
    }
    FTypes->button(0)->setChecked(true);
    pan->layout()->addWidget(rgFilterType);
    ChkNoVAT = new QCheckBox(QStringLiteral("No  VAT"), pan);
    ChkNoVAT->setObjectName(QStringLiteral("ChkNoVAT"));
    pan->layout()->addWidget(ChkNoVAT);

    MakeGrid({85, 90, 90, 180, 120, 90, 90, 90, 90},
             {"Date", "Invoice No.", "Paper No.", "Customer / Supplier", "VAT No.", "Net", "Taxable", "VAT",
              "With VAT"});
    SetColKind(0, rkDate);
    SetMoneyCols(5, 8);
    SetFooterCols(5, 8);
    SetHeaderHeight(2, 0);
    SetLandscape(false);

    // Neither signal is raised by setChecked, so SetFilterIndex moves the selection without
    // showing the report again.
    connect(FTypes, &QButtonGroup::idClicked, this, [this] { RadAllClick(); });
    connect(ChkNoVAT, &QCheckBox::clicked, this, [this] { RadAllClick(); });
}

void TPurch_FrmRepVat2Trans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 491;
    ADesignLang = loLatin;
}

int TPurch_FrmRepVat2Trans::FilterIndex() const { return qMax(0, FTypes->checkedId()); }

void TPurch_FrmRepVat2Trans::SetFilterIndex(int Index)
{
    // An index outside 0 to 4 has no button, and the selection stays as it was.
    if (QAbstractButton *b = FTypes->button(Index))
        b->setChecked(true);
}

void TPurch_FrmRepVat2Trans::RadAllClick()
{
    if (GetData())
        BtnDisplayReportClick();
}

void TPurch_FrmRepVat2Trans::ReadFilters()
{
    vatPeriod(Fd);
    const int index = FilterIndex();
    NoVAT = ChkNoVAT->isChecked();
    IsReturn = index % 2 == 1;
    // Two neighbouring entries share a type and the odd one is the return: index 1 gives type 4
    // and a return, index 3 type 3 and a return, while 4 stands alone with type 5.
    DocMainTypeId = index <= 1 ? 4 : index <= 3 ? 3 : 5;
    // The button exists: FilterIndex yields 0 when nothing is checked, and the ids 0 to 4 are all
    // taken.
    FlterName = FTypes->button(index)->text();
}

QString TPurch_FrmRepVat2Trans::GetSql()
{
    return PurchEngine::GetRepVatTrans2Sql(Fd, Td, DocMainTypeId, IsReturn, NoVAT);
}

QString TPurch_FrmRepVat2Trans::HeaderText(int Code)
{
    // The title names the filter type shown (and lines without VAT when asked).
    if (Code == 10) {
        QString name = FlterName;
        // simplified() folds the double space of the caption, so a sales list reads Sales - No
        // VAT.
        if (NoVAT)
            name += QStringLiteral(" - ") + ChkNoVAT->text().simplified();
        return TReportCore::ac(windowTitle()) + name;
    }
    return TRepGridWindow::HeaderText(Code);
}

void TPurch_FrmRepVat2Trans::AddHeaderFields(TVR_Section *Sec, double H) { vatHeaderFields(Sec, H); }

// ---- the VAT totals ----------------------------------------------------------------------

TPurch_FrmRepTotalVAT::TPurch_FrmRepTotalVAT(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setMinimumSize(700, 450);
    setMaximumWidth(1000);
    resize(800, 500);
    MakeGrid({70, 160, 100, 100, 100, 100}, {"Rate", "Description", "Movement", "Returns", "Net", "VAT"});
    for (int c = 2; c <= 4; ++c)
        SetColKind(c, rkMoney);
    SetMoneyCols(5, 5);
    SetFooterCols(2, 5);
    SetHeaderHeight(2, 0);
    SetLandscape(false);
}

void TPurch_FrmRepTotalVAT::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 493;
    ADesignLang = loLatin;
}

// Fd goes in without the lower bound that vatPeriod sets for the other two reports.
QString TPurch_FrmRepTotalVAT::GetSql() { return PurchEngine::GetRepVatTotalSql(Fd, Td); }

void TPurch_FrmRepTotalVAT::OnGetDataComplete()
{
    // The footer covers columns 2 to 5, so cells 1 to 3 are Movement, Returns and Net, and cell 4,
    // VAT, is left as the base class has it. Clearing has to follow the base call.
    TRepGridWindow::OnGetDataComplete();
    // Only the VAT is totalled: the cells under the amounts before it stay empty.
    for (int cell = 1; cell <= 3; ++cell)
        SetFooterText(cell, QString());
}

void TPurch_FrmRepTotalVAT::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // The totals print no "Total" caption under the table.
    if (SecId == rsTableFooter) {
        // Calls a class above TRepGridWindow directly, which leaves out what TRepGridWindow itself
        // does for this section; the other sections take the normal path.
        TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
        return;
    }
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
}

QString TPurch_FrmRepTotalVAT::HeaderText(int Code)
{
    // Code 10 is the period here, as this report has no filter to name.
    if (Code == 10)
        return GetDateInfo(Fd, Td);
    return TRepGridWindow::HeaderText(Code);
}

void TPurch_FrmRepTotalVAT::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
}
