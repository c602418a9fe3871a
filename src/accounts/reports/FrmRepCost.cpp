/*
 * Runs the cost centre reports: a tree to choose from, a period, a detail grid and one-row grids
 * above and below it for group headings and totals. TAccCostRepWindow holds the shared part.
 * Choosing in the tree only fills the s fields; the Show button copies them to the r fields, reads
 * the period into Fd and Td and calls DisplayReport. The derived windows supply the SQL in GetSql,
 * reshape its rows into nine columns in CreatRepData and fill the footer in OnGetDataComplete. The
 * ninth column isn't shown: it carries the id that a double click follows.
 */
#include "accounts/reports/FrmRepCost.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/LedgerQueries.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The grey of the printed captions (red, green and blue 223).
constexpr unsigned CrGroupFill = 0xDFDFDF;

QString crTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

Money crMoney(const QVariant &Value)
{
    return Money::fromString(Value.toString());
}

// A signed value as its debit and its credit part (a debit is negative).
void crSplit(Money V, Money &Debit, Money &Credit)
{
    // At most one part is non-zero: -150 gives a debit of 150 and a credit of 0, and zero gives 0
    // on both sides.
    Debit = V < Money() ? -V : Money();
    Credit = V > Money() ? V : Money();
}

std::unique_ptr<TMemoryRecordSet> crMemory(int Cols, qint64 Rows)
{
    auto m = std::make_unique<TMemoryRecordSet>();
    // Fields and rows are sized up front because the callers then fill the cells by index.
    m->SetFieldsCount(Cols);
    m->SetRowCount(Rows);
    return m;
}

} // namespace

// ---- what the four windows share ------------------------------------------------------------

TCustomVStringGrid *CostRepBandGrid(QWidget *Parent, const char *Name, int Cols)
{
    QList<int> widths;
    for (int i = 0; i < Cols; ++i)
        widths << 100;
    TCustomVStringGrid *g = NewRepGrid(Parent, QString::fromLatin1(Name), widths);
    // Only the caption row shows: a second row of no height keeps it a fixed (caption) row,
    // which a grid of one row cannot have.
    g->SetRowCount(2);
    g->SetRowHeights(1, 0);
    g->SetScrollBars(TCustomVGrid::ssNone);
    // Just the caption row plus 4 pixels, so the layout can't stretch the band at the detail
    // grid's expense.
    g->setFixedHeight(g->RowHeights(0) + 4);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

QPushButton *CostRepButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    // Keeps Enter from pressing whichever button has the focus in a dialog; the window names its
    // one default button itself.
    b->setAutoDefault(false);
    return b;
}

TAccCostRepWindow::TAccCostRepWindow(QWidget *AOwner, int DetailCols, int HeaderCells, int FooterCells)
    : TAcc_FrmRepGridMem(AOwner)
{
    // The window frees itself when closed, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QHBoxLayout(ClientArea());
    Tree = new TAccPanelTree(ClientArea());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->SetPnelsLayout(plVertical);
    Tree->setMinimumWidth(240);
    outer->addWidget(Tree);
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("RightPanel"));
    auto *row = new QHBoxLayout;
    // The totals window looks this layout up by its name to insert a check box, so the name must
    // stay the same in both places.
    row->setObjectName(QStringLiteral("FilterRow"));
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = CostRepButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = CostRepButton(ClientArea(), "BtnPreview");
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    right->addLayout(row);
    HeaderGrid = CostRepBandGrid(ClientArea(), "HeaderGrid", HeaderCells);
    right->addWidget(HeaderGrid);
    QList<int> widths;
    for (int i = 0; i < DetailCols; ++i)
        widths << 95;
    DetailsGrid = NewRepGrid(ClientArea(), QStringLiteral("DetailsGrid"), widths);
    right->addWidget(DetailsGrid, 1);
    FooterGrid = CostRepBandGrid(ClientArea(), "FooterGrid", FooterCells);
    right->addWidget(FooterGrid);
    outer->addLayout(right, 1);
    // Starts with one empty text per footer cell, so a footer field read before SetFooter has run
    // gives an empty text instead of falling through to the base class.
    FFooter = QStringList(QList<QString>(FooterCells));
    resize(1100, 620);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    Tree->OnTreeItemChanged = [this](QTreeWidget *, TCustomAccount *Item) { TreeItemChanged(Item); };
}

void TAccCostRepWindow::FormCreate()
{
    SetRepGrid(DetailsGrid);
    // AccountsTree and the caption methods are virtual, and a call from the base constructor
    // wouldn't reach the derived window. The choice of tree contents therefore waits until here.
    Tree->SetContentsType(AccountsTree() ? tcAccounts : taCostCenters);
    Tree->LoadTree();
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        // Day 0 means no date. Both ends start out ticked but empty, so null dates must be allowed
        // before SetDate(0).
        d->SetAllowNullDate(true);
        d->SetDate(0);
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    RepGridColsChanged();
}

void TAccCostRepWindow::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(ReportTitle());
    Period->SetCaptions(crTxt(l, "From", "من"), crTxt(l, "To", "إلى"));
    BtnDisplayReport->setText(crTxt(l, "Show", "عرض"));
    BtnPreview->setText(crTxt(l, "Preview", "معاينة"));
    HeaderGrid->SetColsCaptions(HeaderCaptions());
    DetailsGrid->SetColsCaptions(DetailCaptions());
    TAcc_FrmRepGridMem::LoadFormStrings();
}

void TAccCostRepWindow::LangChanged()
{
    TAcc_FrmRepGridMem::LangChanged();
    // Texts such as the footer's "Total" are made while the data is read, so a shown report is run
    // again. It uses the stored account and period, not what has since been chosen in the tree or
    // the date boxes.
    if (GetData())
        DisplayReport();
}

bool TAccCostRepWindow::event(QEvent *e)
{
    // The accounts or the cost centres changed: the tree reads them again.
    if (e->type() == AppMessageEvent::eventType() && static_cast<AppMessageEvent *>(e)->msg() == MsgAccountsChanged) {
        // Handled here to the end: returning true means the base class doesn't get this message.
        Tree->ReLoad();
        return true;
    }
    return TAcc_FrmRepGridMem::event(e);
}

void TAccCostRepWindow::TreeItemChanged(TCustomAccount *Item)
{
    if (!Item)
        return;
    sAccCode = Item->Code();
    sAccName = Item->GetAL(Lang());
    // Falls back to the plain code where the item has no ordering code, so the order code passed
    // to the totals query isn't left blank for it.
    sAccCodeOrder = Item->OrdCode().isEmpty() ? Item->Code() : Item->OrdCode();
    SelectedAccount = Item->GetId();
}

void TAccCostRepWindow::BtnDisplayReportClick()
{
    // Nothing has been chosen yet, so the report already on screen, if there is one, stays as it
    // is.
    if (SelectedAccount == 0)
        return;
    // The report keeps its own copy of the selection. Clicking another item in the tree afterwards
    // then doesn't change the account name printed over rows that belong to the earlier one.
    rAccCode = sAccCode;
    rAccName = sAccName;
    rAccCodeOrder = sAccCodeOrder;
    RepAccount = SelectedAccount;
    Period->GetRange(Fd, Td);
    DisplayReport();
}

std::unique_ptr<TAbstractRecordSet> TAccCostRepWindow::OpenRows(const QString &Sql)
{
    // A null result means there is nothing to open: no statement or no engine. The totals window
    // relies on this by passing an empty statement when no earlier period exists.
    return Sql.isEmpty() || !AppBaseEngine ? nullptr : AppBaseEngine->CreateMemRecordSet(Sql);
}

void TAccCostRepWindow::SetFooter(const QStringList &Texts)
{
    // Kept in FFooter as well as in the grid, because the printed footer reads its texts from
    // there.
    FFooter = Texts;
    FooterGrid->SetColsCaptions(Texts);
}

void TAccCostRepWindow::RepGridColsChanged()
{
    // Can be reached before the constructor has made the grid.
    if (!DetailsGrid)
        return;
    const int cols = DetailsGrid->ColCount();
    // Each band cell is as wide as the detail columns from its own first column up to the next
    // cell's first, and the last cell runs to the end. With firsts 0, 2, 4, 6 over eight columns
    // of 95, each cell gets 190. A width of at least 1 is kept when the columns under a cell add
    // up to nothing.
    auto span = [this, cols](TCustomVStringGrid *G, const QList<int> &Firsts) {
        for (int i = 0; i < Firsts.size() && i < G->ColCount(); ++i) {
            const int to = i + 1 < Firsts.size() ? Firsts[i + 1] : cols;
            int w = 0;
            for (int c = Firsts[i]; c < to && c < cols; ++c)
                w += DetailsGrid->Columns()->Items(c)->Width();
            G->Columns()->Items(i)->SetWidth(qMax(1, w));
        }
    };
    span(HeaderGrid, HeaderFirsts());
    span(FooterGrid, FooterFirsts());
}

QString TAccCostRepWindow::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return FormMsg(this, QStringLiteral("LblAccName"), "Account: ", "الحساب: ") + rAccName;
    if (FieldCode == 11)
        return GetDateInfo(Fd, Td);
    // Codes from 1000 are the group headings and codes from 5000 the footer cells, so 1002 is the
    // third heading. OnCreateSec lays the fields out from the same two bases, and both places must
    // change together. Codes outside the existing cells go to the base class.
    if (FieldCode >= 1000 && FieldCode <= 1999 && FieldCode - 1000 < HeaderGrid->ColCount())
        return HeaderGrid->ColsCaptions().value(FieldCode - 1000);
    if (FieldCode >= 5000 && FieldCode <= 6000 && FieldCode - 5000 < FFooter.size())
        return FFooter.value(FieldCode - 5000);
    return TAcc_FrmRepGridMem::RepReadTextField(FieldCode);
}

void TAccCostRepWindow::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepGridMem::SetRepStyle(RepStyle);
    const double h = rowHeightMm(DetailsGrid);
    // Four lines: the account, the period, the group headings and, 1 mm lower, the captions
    // (with three the groups printed over the captions).
    RepStyle.DetHeaderHeight = float(4 * h + 1);
    RepStyle.DetFooterHeight = float(h + 2);
}

void TAccCostRepWindow::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TAcc_FrmRepGridMem::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || (SecId != rsTableHeader && SecId != rsTableFooter))
        return;
    const double h = rowHeightMm(DetailsGrid);
    const QList<int> firsts = SecId == rsTableHeader ? HeaderFirsts() : FooterFirsts();
    const int cols = DetailsGrid->ColCount();
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < firsts.size(); ++i) {
        // The last column is inclusive here, unlike in RepGridColsChanged, hence the -1: firsts 0
        // and 2 give the first cell columns 0 to 1.
        const int to = (i + 1 < firsts.size() ? firsts[i + 1] : cols) - 1;
        widths.push_back(float(SumOfDetailsWidths(firsts[i], to)));
        maps.push_back(i);
    }
    if (SecId == rsTableHeader) {
        AddTitleAndPeriodFields(Sec, h);
        SectionFont font(Sec, 12, true);
        // The group headings go on the third line, at 2 * h, below the account and the period.
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(maps.size()) - 1, 2 * h, h,
                        GetRep()->Page_NetWidth(), nullptr, CrGroupFill);
    } else {
        SectionFont font(Sec, 11, true);
        // Starts at the top of its section and is h high, which leaves free the 2 mm that
        // SetRepStyle adds to the footer height.
        CreateArrayText(Sec, rsTableFooter, 5000, widths, maps, 0, int(maps.size()) - 1, 0, h,
                        GetRep()->Page_NetWidth(), nullptr, CrGroupFill);
    }
}

// ---- the statement ------------------------------------------------------------------------

TAcc_FrmRepCostStatement::TAcc_FrmRepCostStatement(QWidget *AOwner) : TAccCostRepWindow(AOwner, 8, 4, 5)
{
    setObjectName(QStringLiteral("Acc_FrmRepCostStatement"));
}

void TAcc_FrmRepCostStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 141;
    ADesignLang = loLatin;
}

void TAcc_FrmRepCostStatement::FormCreate()
{
    TAccCostRepWindow::FormCreate();
    // Set after the shared FormCreate; a double click opens the entry behind the current row.
    DetailsGrid->OnDblClick = [this](QObject *) { ShowRowEntry(DetailsGrid->CurrentRow()); };
}

QString TAcc_FrmRepCostStatement::ReportTitle() const
{
    return crTxt(Lang(), "Cost Centre Statement", "كشف مركز تكلفة");
}

QStringList TAcc_FrmRepCostStatement::HeaderCaptions() const
{
    const TLangOption l = Lang();
    return {crTxt(l, "Balance", "الرصيد"), crTxt(l, "Movement", "الحركة"), crTxt(l, "Description", "البيان"),
            crTxt(l, "Entry", "القيد")};
}

QStringList TAcc_FrmRepCostStatement::DetailCaptions() const
{
    const TLangOption l = Lang();
    // This order is shared with CreatRepData, which fills columns 0 to 7, and with GetGridColText,
    // which formats by column number. Moving a column means changing all three.
    return {crTxt(l, "Debit", "مدين"),     crTxt(l, "Credit", "دائن"),   crTxt(l, "Debit", "مدين"),
            crTxt(l, "Credit", "دائن"),    crTxt(l, "Description", "البيان"), crTxt(l, "Name", "الاسم"),
            crTxt(l, "Date", "التاريخ"),  crTxt(l, "Number", "الرقم")};
}

QString TAcc_FrmRepCostStatement::GetSql()
{
    return GetRepCostStatement(Fd, Td, RepAccount);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepCostStatement::CreatRepData(const QString &Sql)
{
    // The statement's columns: document, entry, entry number, date, description, code,
    // name, debit, credit, value (then the order of the line); an opening row has no entry.
    std::unique_ptr<TAbstractRecordSet> rows = OpenRows(Sql);
    if (!rows)
        return nullptr;
    // A result without the ten expected columns is passed on as it came, since the reads below go
    // by fixed position.
    if (rows->FieldsCount() < 10)
        return rows;
    auto out = crMemory(9, rows->RowCount());
    Money running;
    for (qint64 r = 0; r < rows->RowCount(); ++r) {
        // A missing entry number also reads as 0 and so marks an opening row.
        const bool opening = rows->GetValue(r, 1).toLongLong() == 0;
        // The balance after each row is the sum of the signed values so far, so it depends on the
        // row order of the statement. Values of 100, -30 and -120 give 100 credit, 70 credit and
        // 50 debit.
        running = running + crMoney(rows->GetValue(r, 9));
        Money d, c;
        crSplit(running, d, c);
        // Amounts are stored in their plain form and not through MoneyFmt, because crMoney has to
        // parse them again for the display and the footer.
        out->SetValue(r, 0, d.toString());
        out->SetValue(r, 1, c.toString());
        // The opening row carries the previous balance, no movement.
        out->SetValue(r, 2, opening ? Money().toString() : crMoney(rows->GetValue(r, 7)).toString());
        out->SetValue(r, 3, opening ? Money().toString() : crMoney(rows->GetValue(r, 8)).toString());
        out->SetValue(r, 4, rows->GetValue(r, 4));
        out->SetValue(r, 5, rows->GetValue(r, 6));
        out->SetValue(r, 6, rows->GetValue(r, 3));
        out->SetValue(r, 7, rows->GetValue(r, 2));
        // The entry's id, not shown in the grid; ShowRowEntry reads it from here.
        out->SetValue(r, 8, rows->GetValue(r, 1));
    }
    return out;
}

QString TAcc_FrmRepCostStatement::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 3)
        return MoneyFmt(crMoney(Value));
    if (ACol == 4) {
        const QString t = Value.toString();
        // These two marks take the place of a description and are turned into words at display
        // time, so they follow the current language.
        if (t == QLatin1String("<-0>"))
            return FormMsg(this, QStringLiteral("sFundAccs"), "Opening balances", "أرصدة افتتاحية");
        if (t == QLatin1String("<-1>"))
            return FormMsg(this, QStringLiteral("pFundAccs"), "Previous balance", "رصيد سابق");
        return t;
    }
    if (ACol == 6) {
        // Dates are held as day numbers; 0 or less shows as an empty cell.
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    return Value.toString();
}

void TAcc_FrmRepCostStatement::OnGetDataComplete()
{
    TAccCostRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    const qint64 n = d ? d->RowCount() : 0;
    Money sum2, sum3;
    // Only the two movement columns are added up.
    for (qint64 r = 0; r < n; ++r) {
        sum2 = sum2 + crMoney(d->GetValue(r, 2));
        sum3 = sum3 + crMoney(d->GetValue(r, 3));
    }
    // The balance is a running one, so its total is the last row's figure and not a sum. With an
    // opening balance of 100 credit and one debit of 30, the footer shows 70 credit as the balance
    // and 30 debit as the movement. Without rows all four amounts are zero.
    SetFooter({MoneyFmt(n ? crMoney(d->GetValue(n - 1, 0)) : Money()),
               MoneyFmt(n ? crMoney(d->GetValue(n - 1, 1)) : Money()), MoneyFmt(sum2), MoneyFmt(sum3),
               crTxt(Lang(), "Total", "الإجمالي")});
}

void TAcc_FrmRepCostStatement::SetRepStyle(TRepStyle &RepStyle)
{
    TAccCostRepWindow::SetRepStyle(RepStyle);
    // The paper is set only when neither flag is on, so a style that comes from the setup form or
    // the database keeps its own page.
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the page keeps its upright size and the orientation turns it.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
    }
}

void TAcc_FrmRepCostStatement::ShowRowEntry(int ARow)
{
    TAbstractRecordSet *d = GetData();
    // The grid counts its caption rows too: with one fixed row, grid row 3 is data row 2, and a
    // double click on the caption gives -1 and is ignored.
    const int row = ARow - DetailsGrid->FixedRows();
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 9)
        return;
    const quint32 entry = quint32(d->GetValue(row, 8).toLongLong());
    // Opening rows carry 0 here and have no entry to open.
    if (entry)
        GotoEntry(this, entry);
}

void TAcc_FrmRepAccCostsStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 147;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccCostsStatement::GetSql()
{
    // Uses the same period and chosen id as the cost centre statement, but a query of its own.
    return GetRepAccCostsStatement(Fd, Td, RepAccount);
}

QString TAcc_FrmRepAccCostsStatement::ReportTitle() const
{
    return crTxt(Lang(), "Account Cost Centres Statement", "كشف مراكز تكلفة حساب");
}

// ---- the totals ---------------------------------------------------------------------------

TAcc_FrmRepCostTotalTrans::TAcc_FrmRepCostTotalTrans(QWidget *AOwner) : TAccCostRepWindow(AOwner, 8, 4, 7)
{
    setObjectName(QStringLiteral("Acc_FrmRepCostTotalTrans"));
    ChkZero = new QCheckBox(ClientArea());
    ChkZero->setObjectName(QStringLiteral("ChkZero"));
    // Position 1 puts the box between the period and the Show button.
    if (auto *row = ClientArea()->findChild<QHBoxLayout *>(QStringLiteral("FilterRow")))
        row->insertWidget(1, ChkZero);
}

void TAcc_FrmRepCostTotalTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 142;
    ADesignLang = loLatin;
}

void TAcc_FrmRepCostTotalTrans::FormCreate()
{
    TAccCostRepWindow::FormCreate();
    DetailsGrid->OnDblClick = [this](QObject *) { RowDblClick(DetailsGrid->CurrentRow()); };
}

void TAcc_FrmRepCostTotalTrans::LoadFormStrings()
{
    ChkZero->setText(crTxt(Lang(), "Hide zero balances", "إخفاء الأرصدة الصفرية"));
    TAccCostRepWindow::LoadFormStrings();
}

QString TAcc_FrmRepCostTotalTrans::ReportTitle() const
{
    return crTxt(Lang(), "Cost Centres Totals", "إجمالي حركة مراكز التكلفة");
}

QStringList TAcc_FrmRepCostTotalTrans::HeaderCaptions() const
{
    const TLangOption l = Lang();
    return {crTxt(l, "Account", "الحساب"), crTxt(l, "Previous", "السابق"), crTxt(l, "Movement", "الحركة"),
            crTxt(l, "Balance", "الرصيد")};
}

QStringList TAcc_FrmRepCostTotalTrans::DetailCaptions() const
{
    const TLangOption l = Lang();
    return {crTxt(l, "Code", "الرقم"),  crTxt(l, "Name", "الاسم"),   crTxt(l, "Debit", "مدين"),
            crTxt(l, "Credit", "دائن"), crTxt(l, "Debit", "مدين"),   crTxt(l, "Credit", "دائن"),
            crTxt(l, "Debit", "مدين"),  crTxt(l, "Credit", "دائن")};
}

QString TAcc_FrmRepCostTotalTrans::GetSql()
{
    return GetRepCostTransTotal(Fd, Td, RepAccount, rAccCodeOrder);
}

QString TAcc_FrmRepCostTotalTrans::PreviousSql()
{
    // The earlier period ends the day before Fd, so no day is counted in both: from day 45000 it
    // covers 0 to 44999. Without a start date nothing lies before the period, and the empty
    // statement makes OpenRows return null.
    return Fd > 0 ? GetRepCostTransTotal(0, Fd - 1, RepAccount, rAccCodeOrder) : QString();
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepCostTotalTrans::CreatRepData(const QString &Sql)
{
    // The statements give per row its id, code and name first and its debit, credit and
    // balance last; the previous balances are the same statement before the period.
    std::unique_ptr<TAbstractRecordSet> rows = OpenRows(Sql);
    if (!rows)
        return nullptr;
    // The amounts are found by counting back from the last column, so extra columns in the middle
    // do no harm. With six columns, debit is 3, credit 4 and balance 5; with seven, debit moves to
    // 4.
    const int cols = rows->FieldsCount();
    if (cols < 6)
        return rows;
    QHash<qint64, Money> previous;
    // The same column count is required because both results are read with the same positions. If
    // it differs, or there is no earlier period, the previous balances are all zero.
    if (std::unique_ptr<TAbstractRecordSet> prev = OpenRows(PreviousSql()); prev && prev->FieldsCount() == cols)
        for (qint64 r = 0; r < prev->RowCount(); ++r)
            previous[prev->GetValue(r, 0).toLongLong()] =
                crMoney(prev->GetValue(r, cols - 2)) - crMoney(prev->GetValue(r, cols - 3));
    auto out = crMemory(9, rows->RowCount());
    for (qint64 r = 0; r < rows->RowCount(); ++r) {
        const qint64 id = rows->GetValue(r, 0).toLongLong();
        const Money debit = crMoney(rows->GetValue(r, cols - 3)), credit = crMoney(rows->GetValue(r, cols - 2));
        // An id without an earlier balance gives zero. The period's rows decide what is listed; an
        // id known only from the earlier period adds no row.
        const Money before = previous.value(id);
        Money pd, pc, cd, cc;
        crSplit(before, pd, pc);
        // Credit adds and debit takes away. A previous debit of 300 and credit of 100 make -200;
        // with a movement of 50 debit and 400 credit the balance is 150 credit. The statement's
        // own balance column isn't used, as it lacks the earlier part.
        crSplit(before + credit - debit, cd, cc);
        out->SetValue(r, 0, rows->GetValue(r, 1));
        out->SetValue(r, 1, rows->GetValue(r, 2));
        out->SetValue(r, 2, pd.toString());
        out->SetValue(r, 3, pc.toString());
        out->SetValue(r, 4, debit.toString());
        out->SetValue(r, 5, credit.toString());
        out->SetValue(r, 6, cd.toString());
        out->SetValue(r, 7, cc.toString());
        out->SetValue(r, 8, id);
    }
    return out;
}

QString TAcc_FrmRepCostTotalTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    // Code and name stay text, so a code such as "01" keeps its leading zero.
    return ACol <= 1 ? Value.toString() : MoneyFmt(crMoney(Value));
}

void TAcc_FrmRepCostTotalTrans::OnGetDataComplete()
{
    TAccCostRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    // The box is read when the rows arrive, so a change to it takes effect the next time the
    // report is shown.
    if (d && ChkZero->isChecked()) {
        // Goes from the last row to the first because a deletion moves up the rows after it.
        // CreatRepData leaves at least one of columns 6 and 7 at zero, so the two are equal only
        // when the balance is zero.
        for (qint64 r = d->RowCount() - 1; r >= 0; --r)
            if (crMoney(d->GetValue(r, 6)) == crMoney(d->GetValue(r, 7)))
                d->DeleteRow(r);
        // The grid has to be told the smaller number of rows after the deletions.
        SetDisplayRows(int(d->RowCount()));
    }
    QStringList footer{crTxt(Lang(), "Total", "الإجمالي")};
    // Runs after the zero rows are gone, so the footer adds up only the rows still listed. The six
    // sums and the word before them fill the seven footer cells asked for in the constructor.
    for (int c = 2; c <= 7; ++c) {
        Money sum;
        for (qint64 r = 0; d && r < d->RowCount(); ++r)
            sum = sum + crMoney(d->GetValue(r, c));
        footer << MoneyFmt(sum);
    }
    SetFooter(footer);
}

void TAcc_FrmRepCostTotalTrans::RowDblClick(int ARow)
{
    TAbstractRecordSet *d = GetData();
    const int row = ARow - DetailsGrid->FixedRows();
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 9)
        return;
    const QString code = d->GetValue(row, 0).toString();
    // Finding the code also moves the tree's selection, which the next step reads.
    if (!Tree->FindAccount(code))
        return;
    TCustomAccount *item = Tree->SelectedItem();
    // An item with items below it opens this same report one level down; an item without any opens
    // its statement for the same period.
    if (item && item->SubCount() > 0) {
        TreeItemChanged(item);
        // Goes the way of the Show button, so the period is read again from the date boxes.
        BtnDisplayReportClick();
        return;
    }
    // The last column holds the row's id, put there by CreatRepData.
    GotoCostTrans(this, quint32(d->GetValue(row, d->FieldsCount() - 1).toLongLong()), code,
                  d->GetValue(row, 1).toString(), Fd, Td);
}

void TAcc_FrmRepCostAccTotalTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 146;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepCostAccTotalTrans::GetSql()
{
    return GetRepCostAccTransTotal(Fd, Td, RepAccount);
}

QString TAcc_FrmRepCostAccTotalTrans::PreviousSql()
{
    // Must stay the same query as in GetSql, since the earlier amounts are matched to the period's
    // rows by id and column position.
    return Fd > 0 ? GetRepCostAccTransTotal(0, Fd - 1, RepAccount) : QString();
}

QString TAcc_FrmRepCostAccTotalTrans::ReportTitle() const
{
    return crTxt(Lang(), "Cost Centre Accounts Totals", "حركة حسابات مركز تكلفة");
}

// ---- the hook -------------------------------------------------------------------------------

void DisplayCostTrans(QWidget *Parent, quint32 CostId, const QString &Code, const QString &Name, int FromDate,
                      int ToDate)
{
    Q_UNUSED(Parent);
    if (!AppBaseHelper)
        return;
    // The name has to match the one given in RegisterCostReports. The result is null when no
    // window could be shown or it is of another class.
    auto *f = dynamic_cast<TAcc_FrmRepCostStatement *>(
        AppBaseHelper->ShowFormX(QStringLiteral("TAcc_FrmRepCostStatement"), nullptr));
    if (!f)
        return;
    // A date of 0 means that end is open, so its box is left unticked.
    f->Period->ChkFrom->setChecked(FromDate > 0);
    f->Period->ChkTo->setChecked(ToDate > 0);
    f->Period->EdtFrom->SetMyDate(qMax(0, FromDate));
    f->Period->EdtTo->SetMyDate(qMax(0, ToDate));
    f->Tree->FindAccount(Code);
    // The report's fields are set directly instead of through the Show button, so the statement
    // runs for the given id even when the code isn't found in the tree. They must be in place
    // before DisplayReport, which builds its query from them.
    f->rAccCode = Code;
    f->rAccName = Name;
    f->RepAccount = CostId;
    f->Fd = FromDate;
    f->Td = ToDate;
    f->DisplayReport();
    f->raise();
    f->activateWindow();
}

void RegisterCostReports()
{
    RegisterFormClass<TAcc_FrmRepCostStatement>(QStringLiteral("TAcc_FrmRepCostStatement"), true);
    RegisterFormClass<TAcc_FrmRepAccCostsStatement>(QStringLiteral("TAcc_FrmRepAccCostsStatement"), true);
    RegisterFormClass<TAcc_FrmRepCostTotalTrans>(QStringLiteral("TAcc_FrmRepCostTotalTrans"), true);
    RegisterFormClass<TAcc_FrmRepCostAccTotalTrans>(QStringLiteral("TAcc_FrmRepCostAccTotalTrans"), true);
    // Lets other code open the statement through this pointer without knowing the window's class.
    FDisplayCostTrans = DisplayCostTrans;
}
