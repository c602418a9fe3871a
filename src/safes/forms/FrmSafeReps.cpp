/*
 * Shows the safe and bank account reports on screen in a grid and on paper: papers, movements,
 * statements, balances and a detailed statement. TSafeRepWindow holds the shared filters, the
 * one-row bands around the grid and the printing helpers, and its descendants add filters, columns
 * and SQL. A display click copies the filters into fields such as Fd, Td and SafeId before
 * DisplayReport, as GetSql builds the statement from those fields; OnGetDataComplete then fills
 * the totals. For printing, OnCreateSec places text fields by number and RepReadTextField answers
 * the same numbers. Derived constructors make Grid1 before calling AddHeaderFooter, and FormCreate
 * fills the lists later.
 */
#include "safes/forms/FrmSafeReps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/forms/DocForm.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The grey of the printed group captions (red, green and blue 223).
constexpr unsigned GroupFill = 0xDFDFDF;

// Only loArabic picks the Arabic text; any other language value falls back to the Latin one. Both
// literals are read as UTF-8, so the source must stay in that encoding.
QString txt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// The report's names in the window's language: the statements name their language
// columns "$LangChar".
QString inLang(const QString &Sql, TLangOption Lang)
{
    // SqlRaw puts the bare letter into the statement, because it is part of a column name and not
    // a value: a column written Name$LangChar becomes NameA in Arabic and NameL otherwise.
    return SFormat(Sql, QStringLiteral("$LangChar"),
                   {SqlRaw(Lang == loArabic ? QStringLiteral("A") : QStringLiteral("L"))});
}

// Field values reach Money through their text form. A null field arrives at Money::fromString as
// an empty string.
Money moneyOf(const QVariant &Value)
{
    return Money::fromString(Value.toString());
}

// A combo's entries from a list of names with ids.
void addList(QComboBox *Combo, const TSimpleStringList &List)
{
    // The id goes into the entry's user data, which is where findData and currentData look for it
    // when a choice is kept or read.
    for (int i = 0; i < List.Count(); ++i)
        Combo->addItem(List.Strings(i), List.GetData(i));
}

// Appends without clearing, so that a caller can first put its own entry for all payment methods,
// with id 0, at the top.
void addPayments(QComboBox *Combo, TLangOption Lang)
{
    TSimpleStringList list;
    TSafesModule::LoadListPayments(list, Lang, false);
    addList(Combo, list);
}

// Appends the control centres, leaving out entries without a record since they have no id to
// filter by. No blank entry is added: the papers window puts one in front itself, and the
// movements window starts with nothing selected.
void addFlags(QComboBox *Combo, TLangOption Lang)
{
    TBiRecordStrings flags;
    CacheManager().FillStrings(ckDocFlags, flags, Lang);
    for (const TBiRecordEntry &e : flags)
        if (e.Record)
            Combo->addItem(e.Text, int(e.Record->Id()));
}

// The label starts without text; captions depend on the language and are set in LangChanged.
QLabel *namedLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// Width is a minimum only, so the layout may still widen the combo.
QComboBox *namedCombo(QWidget *Parent, const char *Name, int Width)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setMinimumWidth(Width);
    return c;
}

// A grid of one row over or under the report rows, showing Texts cell by cell.
TCustomVStringGrid *bandGrid(QWidget *Parent, const char *Name, int Cols, const QStringList *Texts)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->SetFixedCols(0);
    g->SetColCount(Cols);
    g->SetRowCount(1);
    g->SetFixedRows(0);
    g->SetScrollBars(TCustomVGrid::ssNone);
    // The height is that of the single row plus a small margin, as the band has no scroll bars to
    // reach a row that is cut off.
    g->setFixedHeight(g->RowHeights(0) + 4);
    g->setFocusPolicy(Qt::NoFocus);
    // The grid keeps the pointer and not a copy, so the list must live as long as the grid does.
    // In return, changing the list and repainting is enough to show new texts. A cell past the end
    // of the list reads as empty.
    g->OnGetCellText = [Texts](QObject *, int ACol, int, QString &Text) { Text = Texts->value(ACol); };
    return g;
}

} // namespace

// ---------------------------------------------------------------------------------------
// What every safes report has

TSafeRepWindow::TSafeRepWindow(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    // Closing the window deletes it, so a pointer to it must not be used after that. The
    // constructor builds only the shared filter row: Grid1 is still missing here and comes from
    // the derived constructor.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("FilterRow"));
    LblSafe = namedLabel(ClientArea(), "LblSafe");
    CmbSafes = namedCombo(ClientArea(), "CmbSafes", 180);
    row->addWidget(LblSafe);
    row->addWidget(CmbSafes);
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = new QPushButton(ClientArea());
    BtnDisplayReport->setObjectName(QStringLiteral("BtnDisplayReport"));
    BtnDisplayReport->setDefault(true);
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    outer->addLayout(row);
    // The click goes through a lambda to the virtual method, so a descendant's
    // BtnDisplayReportClick runs without a connection of its own.
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

// Puts the header band, Grid1 and the footer band into the window in that order, below whatever
// the derived constructor has added so far. Grid1 must therefore exist already, and extra filter
// rows must be added before this call. A count of 0 makes no band, but the call is still needed to
// place the grid.
void TSafeRepWindow::AddHeaderFooter(int HeaderCells, int FooterCells)
{
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    if (HeaderCells > 0) {
        // The list gets its full number of empty cells before the grid is tied to it.
        FHeader = QStringList(QList<QString>(HeaderCells));
        HeaderGrid = bandGrid(ClientArea(), "HeaderGrid", HeaderCells, &FHeader);
        outer->addWidget(HeaderGrid);
    }
    outer->addWidget(Grid1, 1);
    if (FooterCells > 0) {
        // The full size matters beyond painting: the statements' LangChanged writes foot[0] before
        // any report has run, which needs a list with at least one cell.
        FFooter = QStringList(QList<QString>(FooterCells));
        FooterGrid = bandGrid(ClientArea(), "FooterGrid", FooterCells, &FFooter);
        outer->addWidget(FooterGrid);
    }
}

// Loads the lists once the window is built. AdjustSafes searches the combo and so must follow
// LoadSafes. FCreated is set before LangChanged, which then loads the lists a second time but
// keeps the chosen safe by its id. The band widths come last, when the columns are in place.
void TSafeRepWindow::FormCreate()
{
    SetRepGrid(Grid1);
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
    LoadSafes();
    AdjustSafes();
    LoadPayments();
    FCreated = true;
    LangChanged();
    RepGridColsChanged();
}

// Gives 0 when nothing is selected, and also for the "All" entry of the papers windows, whose id
// is 0.
int TSafeRepWindow::SelectedSafeId() const
{
    return CmbSafes->currentIndex() >= 0 ? CmbSafes->currentData().toInt() : 0;
}

// Offers only the safes, or for a bank window the accounts, in the current user's own data list.
// Without a helper, a user or a list nothing is added, and the combo stays as the caller left it.
void TSafeRepWindow::AddUserSafes()
{
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *mine = u ? u->GetData(IsBank() ? udtBanks : udtSafes) : nullptr;
    if (!mine)
        return;
    for (int i = 0; i < mine->Count(); ++i)
        if (TBiRecord *r = mine->GetItems(i))
            CmbSafes->addItem(r->AL(Lang()), int(r->GetId()));
}

// Clearing the combo loses the selection, so the id is remembered and looked up again afterwards.
// This lets a language change rename the entries without moving the user's choice.
void TSafeRepWindow::LoadSafes()
{
    const int kept = SelectedSafeId();
    CmbSafes->clear();
    AddUserSafes();
    if (kept != 0)
        SetComboValue(CmbSafes, kept);
    // If no entry is selected by now, the first one is taken, so a filled combo is not left
    // without a choice.
    if (CmbSafes->currentIndex() < 0 && CmbSafes->count() > 0)
        CmbSafes->setCurrentIndex(0);
}

// Preselects the safe or bank account that is current in the application. An id of 0 or one that
// is not in the combo leaves the selection alone. LangChanged does not call this, so a choice made
// by the user survives a change of language.
void TSafeRepWindow::AdjustSafes()
{
    const int current = AppHelper ? (IsBank() ? AppHelper->SelectedBank() : AppHelper->SelectedSafe()) : 0;
    const int i = current > 0 ? CmbSafes->findData(current) : -1;
    if (i >= 0)
        CmbSafes->setCurrentIndex(i);
}

void TSafeRepWindow::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    // The entries hold names in the old language and must be loaded again. Before FormCreate has
    // filled the lists there is nothing to reload, and only the captions are set.
    if (FCreated) {
        LoadSafes();
        LoadPayments();
    }
    const TLangOption l = Lang();
    LblSafe->setText(IsBank() ? txt(l, "Bank account", "الحساب البنكي") : txt(l, "Safe", "الخزينة"));
    Period->SetCaptions(txt(l, "From", "من"), txt(l, "To", "إلى"));
    BtnDisplayReport->setText(txt(l, "Display", "عرض"));
    BtnPreview->setText(txt(l, "Preview", "معاينة"));
}

// Freezes the filters into Fd, Td and SafeId and runs the report at once. A descendant with more
// filters must therefore store its own before calling this method, or GetSql would work with the
// values of the previous run.
void TSafeRepWindow::BtnDisplayReportClick()
{
    Period->GetRange(Fd, Td);
    SafeId = SelectedSafeId();
    DisplayReport();
}

void TSafeRepWindow::DisplayReport()
{
    TGnrl_FrmBaseRepGrid::DisplayReport();
    TAbstractRecordSet *d = GetData();
    // With no record set, or one without fields, the totals are still brought up to date here;
    // otherwise the footer would go on showing the amounts of an earlier run.
    if (!d || d->FieldsCount() == 0)
        OnGetDataComplete();
}

// Opens the voucher behind the row under the cursor. Fixed rows are not data, so they are
// subtracted first: with one fixed row, grid row 3 is record 2. The last field of the record set
// holds the voucher's id, a rule that the SQL of every report opened this way must keep.
void TSafeRepWindow::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const int row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 2)
        return;
    // The opening row of a statement has no voucher.
    if (VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0) <= 0)
        return;
    // The "SID" pair names the safe for the voucher opener, which chooses between the safe and the
    // bank window. A negative id is sent as 0.
    OpenDocByFldIdx(-1, -1, {QStringLiteral("SID"), qMax(0, SafeId)});
}

// Amounts are set to the right so that their digits line up; the other columns keep the inherited
// alignment.
int TSafeRepWindow::GetColAlignment(int ACol)
{
    return IsAmountCol(ACol) ? build::taRight : TGnrl_FrmBaseRepGrid::GetColAlignment(ACol);
}

// Formats a cell by the role of its column. DateCol and TypeCol are column indexes, and -1 says
// that the report has no such column, since no real column matches it. The statement passes 0 and
// 2, the papers 3 and -1, the balances -1 and -1.
QString TSafeRepWindow::CellText(int ACol, const QVariant &Value, int DateCol, int TypeCol) const
{
    if (ACol == DateCol) {
        // Dates come as day numbers, and 0 or less means no date and shows as blank.
        const int day = VarToInt(Value, 0);
        return day > 0 ? DateToStr(day) : QString();
    }
    // The mark "<=>" in the type column stands for the opening row and is replaced by a text in
    // the window's language. The cast is there because FormMsg takes a window that is not const,
    // while this method is const.
    if (ACol == TypeCol && Value.toString() == QStringLiteral("<=>"))
        return FormMsg(const_cast<TSafeRepWindow *>(this), QStringLiteral("LblPrev"), "Previous balance", "رصيد سابق");
    if (IsAmountCol(ACol))
        return MoneyFmt(moneyOf(Value));
    return Value.toString();
}

// Makes each band cell as wide as the grid columns it covers: cell i runs from FirstCols[i] up to
// the column before FirstCols[i + 1], and the last cell runs to the end. With starts 0 and 5 over
// columns of 100, 130, 90, 90, 200, 90, 170 and 100, the two cells become 610 and 360 wide.
void TSafeRepWindow::SpanCols(TCustomVStringGrid *Grid, const QList<int> &FirstCols)
{
    if (!Grid || FirstCols.isEmpty())
        return;
    const int cols = Grid1->ColCount();
    for (int i = 0; i < FirstCols.size() && i < Grid->ColCount(); ++i) {
        const int to = i + 1 < FirstCols.size() ? FirstCols[i + 1] : cols;
        int w = 0;
        for (int c = FirstCols[i]; c < to && c < cols; ++c)
            w += Grid1->Columns()->Items(c)->Width();
        // A group whose columns all have width 0 still gets a width of 1.
        Grid->Columns()->Items(i)->SetWidth(qMax(w, 1));
    }
}

// Keeps the bands in line with the columns after their widths change. Grid1 is missing until the
// derived constructor makes it, so an earlier call does nothing. A window without bands needs no
// check here, because SpanCols ignores a null grid.
void TSafeRepWindow::RepGridColsChanged()
{
    if (!Grid1)
        return;
    SpanCols(HeaderGrid, HeaderGroups());
    SpanCols(FooterGrid, FooterCells());
}

// The band reads FFooter itself, so storing the list and repainting is enough. The printed footer
// takes its texts from the same list, which keeps paper and screen equal.
void TSafeRepWindow::SetFooter(const QStringList &Texts)
{
    FFooter = Texts;
    if (FooterGrid)
        FooterGrid->InvalidateGrid();
}

// Works as SetFooter does, for the group captions over the columns.
void TSafeRepWindow::SetHeader(const QStringList &Texts)
{
    FHeader = Texts;
    if (HeaderGrid)
        HeaderGrid->InvalidateGrid();
}

// Adds up one field over the whole record set, not just over the rows in view. No data gives a
// zero amount.
Money TSafeRepWindow::ColSum(int Col) const
{
    Money sum;
    if (TAbstractRecordSet *d = GetData())
        for (qint64 r = 0; r < d->RowCount(); ++r)
            sum = sum + moneyOf(d->GetValue(r, Col));
    return sum;
}

// Meant for running balances, where the last row already holds the result and a sum would count
// earlier rows again. Without rows the amount is zero.
Money TSafeRepWindow::LastValue(int Col) const
{
    TAbstractRecordSet *d = GetData();
    return d && d->RowCount() > 0 ? moneyOf(d->GetValue(d->RowCount() - 1, Col)) : Money();
}

QString TSafeRepWindow::SafeLine() const
{
    return ac(LblSafe->text()) + CmbSafes->currentText();
}

// The printed counterpart of SpanCols: it draws one cell for each group, as wide as the printed
// columns below it. Cell i asks for its text under the number Offset + i, so offset 1000 with two
// groups needs answers for 1000 and 1001 in RepReadTextField.
void TSafeRepWindow::PrintCells(TVR_Section *Sec, int SecId, int Offset, const QList<int> &FirstCols, double y,
                                double h)
{
    const int cols = Grid1->ColCount();
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < FirstCols.size(); ++i) {
        // SumOfDetailsWidths takes the last column as included, so the range ends one before the
        // next group's start: starts 0 and 5 give columns 0 to 4 for the first cell.
        const int to = (i + 1 < FirstCols.size() ? FirstCols[i + 1] : cols) - 1;
        widths.push_back(float(SumOfDetailsWidths(FirstCols[i], to)));
        maps.push_back(i);
    }
    CreateArrayText(Sec, SecId, Offset, widths, maps, 0, int(maps.size()) - 1, y, h, GetRep()->Page_NetWidth(),
                    nullptr, GroupFill);
}

// Each title line has a left and a right field, numbered 10 + 2 * line and 11 + 2 * line. One line
// uses 10 and 11, two lines use 10 to 13, and the window's RepReadTextField must answer as many as
// it prints.
void TSafeRepWindow::PrintTitles(TVR_Section *Sec, double h, int Lines)
{
    SectionFont font(Sec, 12, true);
    for (int line = 0; line < Lines; ++line) {
        textField(Sec, 10 + 2 * line, 0, line * h, 80, h, build::taBidi, vrhfaLeft);
        textField(Sec, 11 + 2 * line, 85, line * h, 80, h, build::taBidiX, vrhfaRight);
    }
}

// ---------------------------------------------------------------------------------------
// Papers

TSaf_FrmRepPapersTrans::TSaf_FrmRepPapersTrans(QWidget *AOwner) : TSafeRepWindow(AOwner)
{
    // The cast relies on the base constructor having given ClientArea a QVBoxLayout. The second
    // filter row goes in before AddHeaderFooter, which places it above the grid.
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    auto *row = new QHBoxLayout;
    LblPayment = namedLabel(ClientArea(), "LblPayment");
    CmbPayment = namedCombo(ClientArea(), "CmbPayment", 130);
    Label1 = namedLabel(ClientArea(), "Label1");
    cmbOtherType = namedCombo(ClientArea(), "cmbOtherType", 130);
    LblFlag = namedLabel(ClientArea(), "LblFlag");
    CmbFlags = namedCombo(ClientArea(), "CmbFlags", 130);
    for (QWidget *w : std::initializer_list<QWidget *>{LblPayment, CmbPayment, Label1, cmbOtherType, LblFlag, CmbFlags})
        row->addWidget(w);
    row->addStretch(1);
    outer->addLayout(row);
    // The eight widths follow the order of the captions in LangChanged and of the fields in the
    // SQL. Other methods use the same positions: 0 is the summed amount and 3 the date, so moving
    // a column means changing those too.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {100, 130, 90, 90, 200, 90, 170, 100});
    Grid1->setMinimumSize(760, 260);
    AddHeaderFooter(2, 2);
}

// Replaces the base version because id 0 is a real entry here, namely "All". A kept id of 0 could
// mean either "All" or no choice yet, so hadEntry tells the two apart.
void TSaf_FrmRepPapersTrans::LoadSafes()
{
    const int kept = SelectedSafeId();
    const bool hadEntry = CmbSafes->currentIndex() >= 0;
    CmbSafes->clear();
    if (HasAllEntry())
        CmbSafes->addItem(FormMsg(this, QStringLiteral("All"), "All", "الكل"), 0);
    AddUserSafes();
    const int i = hadEntry ? CmbSafes->findData(kept) : -1;
    // A kept entry that is no longer in the list gives way to the first one, and an empty combo
    // stays without a selection.
    CmbSafes->setCurrentIndex(i >= 0 ? i : (CmbSafes->count() > 0 ? 0 : -1));
}

// Refills the three extra filters in the window's language. The payment method is kept by its id,
// while the party type and the control centre go back to their first entry.
void TSaf_FrmRepPapersTrans::LoadPayments()
{
    const int pay = CmbPayment->currentIndex() >= 0 ? CmbPayment->currentData().toInt() : 0;
    const TLangOption l = Lang();
    const QString all = FormMsg(this, QStringLiteral("All"), "All", "الكل");
    CmbPayment->clear();
    CmbPayment->addItem(all, 0);
    addPayments(CmbPayment, l);
    const int p = CmbPayment->findData(pay);
    CmbPayment->setCurrentIndex(p >= 0 ? p : 0);

    cmbOtherType->clear();
    cmbOtherType->addItem(all, 0);
    if (auto *kinds = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes)) {
        // The list must be loaded before Count is read, or its kinds could be missed. Kinds marked
        // as not to be used are left out of the filter.
        kinds->EnsureLoaded();
        for (int i = 0; i < kinds->Count(); ++i)
            if (TSafeOtherSideType *k = kinds->GetItems(i); k && !k->DontUse())
                cmbOtherType->addItem(k->AL(l), int(k->GetId()));
    }
    cmbOtherType->setCurrentIndex(0);

    CmbFlags->clear();
    // The blank entry with id 0 stands for no control centre, and its empty text also keeps the
    // line out of the printed titles.
    CmbFlags->addItem(QString(), 0);
    addFlags(CmbFlags, l);
    CmbFlags->setCurrentIndex(0);
}

// The extra filters are stored first because the inherited method starts the report before it
// returns.
void TSaf_FrmRepPapersTrans::BtnDisplayReportClick()
{
    PayId = int(GetComboValue(CmbPayment));
    OtherSideType = int(GetComboValue(cmbOtherType));
    FlagId = int(GetComboValue(CmbFlags));
    TSafeRepWindow::BtnDisplayReportClick();
}

void TSaf_FrmRepPapersTrans::LangChanged()
{
    TSafeRepWindow::LangChanged();
    const TLangOption l = Lang();
    LblPayment->setText(txt(l, "Payment", "طريقة الدفع"));
    Label1->setText(txt(l, "Party type", "نوع الجهة"));
    LblFlag->setText(txt(l, "Control centre", "مركز مراقبة"));
    // FDocType comes from DoMyInitialize of the concrete window, where 501 is the receipt type and
    // 502 the payment type. It chooses the title here and the vouchers in GetSql.
    const bool in = FDocType == 501;
    setWindowTitle(IsBank() ? (in ? txt(l, "Bank Papers Received", "أوراق القبض البنكية")
                                  : txt(l, "Bank Papers Paid", "أوراق الدفع البنكية"))
                            : (in ? txt(l, "Papers Received", "أوراق القبض") : txt(l, "Papers Paid", "أوراق الدفع")));
    Grid1->SetColsCaptions({txt(l, "Amount", "المبلغ"), IsBank() ? txt(l, "Bank account", "الحساب البنكي")
                                                                  : txt(l, "Safe", "الخزينة"),
                            txt(l, "Voucher no.", "رقم السند"), txt(l, "Date", "التاريخ"),
                            txt(l, "Explanation", "البيان"), txt(l, "Party no.", "رقم الجهة"),
                            txt(l, "Party name", "اسم الجهة"), txt(l, "Party type", "نوع الجهة")});
    SetHeader({txt(l, "Voucher", "السند"), txt(l, "Party", "الجهة")});
    // Only the caption in cell 1 depends on the language; the sum in cell 0 is put back as it was,
    // so a report already on screen keeps its total.
    SetFooter({FFooter.value(0), txt(l, "Total", "الإجمالي")});
}

QString TSaf_FrmRepPapersTrans::GetSql()
{
    QString sql;
    GetRepPapersTransSql(Fd, Td, SafeId, OtherSideType, PayId, FDocType, FlagId, sql);
    // "All" is every safe (or bank account) of the list: the ones the user may use.
    QStringList ids;
    // The "All" entry has id 0 and is skipped, leaving the ids of real safes.
    for (int i = 0; i < CmbSafes->count(); ++i)
        if (const int id = CmbSafes->itemData(i).toInt(); id > 0)
            ids << QString::number(id);
    // An empty pair of brackets would not be a valid SQL list. The 0 keeps the statement valid,
    // and since real ids are above 0 here, it lets in none of them.
    if (ids.isEmpty())
        ids << QStringLiteral("0");
    const QString list = QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    // The list goes in raw, as quoting would turn it into one text: safes 3 and 7 give (3,7).
    sql = SFormat(sql, QStringLiteral("$UserSafes"), {SqlRaw(list)});
    return inLang(sql, Lang());
}

QString TSaf_FrmRepPapersTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return CellText(ACol, Value, 3, -1);
}

void TSaf_FrmRepPapersTrans::OnGetDataComplete()
{
    TSafeRepWindow::OnGetDataComplete();
    // Column 0 is the amount. Cell 1 holds the "Total" caption that LangChanged set and must be
    // passed on, because SetFooter replaces the whole list.
    SetFooter({MoneyFmt(ColSum(0)), FFooter.value(1)});
}

void TSaf_FrmRepPapersTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TSafeRepWindow::SetRepStyle(RepStyle);
    // Without a page of the user's own setting or stored design: A4 turned, 297 millimetres
    // wide and 210 high (the page keeps its upright size; the orientation turns it).
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
    }
    const double h = rowHeightMm(Grid1);
    // Room for four rows and 1 mm: OnCreateSec fills two with titles and one with the group
    // captions, which leaves the last one free below them.
    RepStyle.DetHeaderHeight = float(4 * h + 1);
    RepStyle.DetFooterHeight = float(h + 2);
}

// The inherited call comes first and this window's fields are added to what it drew. The heights
// set in SetRepStyle must cover everything placed here, so change both together.
void TSaf_FrmRepPapersTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TSafeRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        PrintTitles(Sec, h, 2);
        // The group captions start at 2 * h, just under the two title lines. With rows of 6 mm
        // that is from 12 to 18 mm.
        PrintCells(Sec, rsTableHeader, 1000, HeaderGroups(), 2 * h, h);
    } else if (SecId == rsTableFooter) {
        SectionFont font(Sec, 11, true);
        PrintCells(Sec, rsTableFooter, 5000, FooterCells(), 0, h);
    }
}

// Answers the field numbers that OnCreateSec placed: 10 to 13 for the titles, 1000 and 1001 for
// the group captions, 5000 and 5001 for the footer. Numbers that are not its own go to the base
// class.
QString TSaf_FrmRepPapersTrans::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return SafeLine();
    case 11: return GetDateInfo(Fd, Td);
    case 12: return ac(Label1->text()) + cmbOtherType->currentText() + QStringLiteral("   ") + ac(LblPayment->text()) +
                    CmbPayment->currentText();
    case 13: return CmbFlags->currentText().isEmpty() ? QString() : ac(LblFlag->text()) + CmbFlags->currentText();
    case 1000:
    case 1001: return FHeader.value(FieldCode - 1000);
    case 5000:
    case 5001: return FFooter.value(FieldCode - 5000);
    default: return TSafeRepWindow::RepReadTextField(FieldCode);
    }
}

// Besides the ids this fixes FDocType, which both the title and the SQL depend on, so it has to
// run before either is asked for.
void TSaf_FrmRepPapersTransIn::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 525;
    ADesignLang = loArabic;
    FDocType = 501;
}

void TSaf_FrmRepPapersTransOut::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 526;
    ADesignLang = loArabic;
    FDocType = 502;
}

void TBank_FrmRepPapersTransIn::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepPapersTransIn::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    // The form id is set after the inherited call, which writes 525. Module, language and voucher
    // type stay those of the safe window.
    AFormId = 637;
}

void TBank_FrmRepPapersTransOut::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepPapersTransOut::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 638;
}

// ---------------------------------------------------------------------------------------
// Movements

TSaf_FrmRepSafeTrans::TSaf_FrmRepSafeTrans(QWidget *AOwner) : TSafeRepWindow(AOwner)
{
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    auto *row = new QHBoxLayout;
    LblType = namedLabel(ClientArea(), "LblType");
    CmbType = namedCombo(ClientArea(), "CmbType", 120);
    LblPayment = namedLabel(ClientArea(), "LblPayment");
    CmbPayment = namedCombo(ClientArea(), "CmbPayment", 130);
    LblFlag = namedLabel(ClientArea(), "LblFlag");
    CmbFlags = namedCombo(ClientArea(), "CmbFlags", 130);
    for (QWidget *w : std::initializer_list<QWidget *>{LblType, CmbType, LblPayment, CmbPayment, LblFlag, CmbFlags})
        row->addWidget(w);
    row->addStretch(1);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 90, 130, 110, 100, 100, 220});
    Grid1->setMinimumSize(720, 260);
    // No bands in this report, but the call still puts Grid1 into the layout.
    AddHeaderFooter(0, 0);
}

void TSaf_FrmRepSafeTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 524;
    ADesignLang = loArabic;
}

// Refills the filters in the window's language, keeping only the chosen payment method.
void TSaf_FrmRepSafeTrans::LoadPayments()
{
    const TLangOption l = Lang();
    CmbType->clear();
    // The entries must stay in this order: BtnDisplayReportClick passes the position in the combo,
    // 0 for all, 1 for receipts and 2 for payments, and does not read the stored id.
    CmbType->addItem(FormMsg(this, QStringLiteral("SafesAll"), "All", "الكل"), 0);
    CmbType->addItem(FormMsg(this, QStringLiteral("SafesRecivable"), "Receipts", "المقبوضات"), 1);
    CmbType->addItem(FormMsg(this, QStringLiteral("SafesPayable"), "Payments", "المدفوعات"), 2);
    CmbType->setCurrentIndex(0);

    const int pay = CmbPayment->currentIndex() >= 0 ? CmbPayment->currentData().toInt() : 0;
    CmbPayment->clear();
    CmbPayment->addItem(FormMsg(this, QStringLiteral("PayAll"), "All payment methods", "كل طرق الدفع"), 0);
    addPayments(CmbPayment, l);
    const int p = CmbPayment->findData(pay);
    CmbPayment->setCurrentIndex(p >= 0 ? p : 0);

    CmbFlags->clear();
    addFlags(CmbFlags, l);
    // There is no blank entry in this window, so having nothing selected is what stands for no
    // control centre.
    CmbFlags->setCurrentIndex(-1);
}

void TSaf_FrmRepSafeTrans::BtnDisplayReportClick()
{
    // The index is -1 when nothing is selected, and qMax turns that into 0, which is all
    // movements.
    TransTypeId = qMax(0, CmbType->currentIndex());
    PayId = int(GetComboValue(CmbPayment));
    // An empty text covers the state without a selection, and the filter is then 0 instead of
    // whatever the combo would give for no entry.
    FlagId = CmbFlags->currentText().isEmpty() ? 0 : int(GetComboValue(CmbFlags));
    TSafeRepWindow::BtnDisplayReportClick();
}

void TSaf_FrmRepSafeTrans::LangChanged()
{
    TSafeRepWindow::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(IsBank() ? txt(l, "Bank Account Movements", "حركة حساب بنكي")
                            : txt(l, "Safe Movements", "حركة خزينة"));
    LblType->setText(txt(l, "Type", "النوع"));
    LblPayment->setText(txt(l, "Payment", "طريقة الدفع"));
    LblFlag->setText(txt(l, "Control centre", "مركز مراقبة"));
    Grid1->SetColsCaptions({txt(l, "Date", "التاريخ"), txt(l, "Voucher no.", "رقم السند"),
                            txt(l, "Voucher type", "نوع السند"), txt(l, "Payment", "طريقة الدفع"),
                            txt(l, "Debit", "مدين"), txt(l, "Credit", "دائن"), txt(l, "Explanation", "البيان")});
}

QString TSaf_FrmRepSafeTrans::GetSql()
{
    QString sql;
    GetRepSafeTransSql(Fd, Td, SafeId, PayId, FlagId, TransTypeId, sql);
    return inLang(sql, Lang());
}

QString TSaf_FrmRepSafeTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return CellText(ACol, Value, 0, -1);
}

void TSaf_FrmRepSafeTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TSafeRepWindow::SetRepStyle(RepStyle);
    // Two title lines and one more row; the report prints no group captions, so it needs less
    // height than the papers.
    RepStyle.DetHeaderHeight = float(3 * rowHeightMm(Grid1));
}

void TSaf_FrmRepSafeTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TSafeRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    PrintTitles(Sec, rowHeightMm(Grid1), 2);
}

QString TSaf_FrmRepSafeTrans::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return SafeLine();
    // Builds the period from the captions the window itself shows. A bound of 0 is not in use and
    // is left out, so Fd = 0 with a set Td prints only the "To" part. The two spaces are added
    // only when a "From" part stands before them.
    case 11: {
        QString text;
        if (Fd > 0)
            text = Period->ChkFrom->text() + QLatin1Char(' ') + DateToStr(Fd);
        if (Td > 0)
            text += (text.isEmpty() ? QString() : QStringLiteral("  ")) + Period->ChkTo->text() + QLatin1Char(' ') +
                    DateToStr(Td);
        return text;
    }
    case 12: return ac(LblPayment->text()) + CmbPayment->currentText();
    case 13: return ac(LblType->text()) + CmbType->currentText();
    default: return TSafeRepWindow::RepReadTextField(FieldCode);
    }
}

void TSaf_FrmRepBankAccTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafeTrans::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 630;
}

// ---------------------------------------------------------------------------------------
// Statements

TSaf_FrmRepSafeStatement::TSaf_FrmRepSafeStatement(QWidget *AOwner) : TSafeRepWindow(AOwner)
{
    // Columns 5 and 6 hold the debit and credit of the movement, 7 and 8 those of the running
    // balance. OnGetDataComplete, GetGridColText and ExpandColIndex count on these positions.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 90, 120, 100, 200, 100, 100, 100, 100});
    Grid1->setMinimumSize(800, 260);
    // Three group captions over the grid, and five footer cells: the label and four amounts.
    AddHeaderFooter(3, 5);
}

void TSaf_FrmRepSafeStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 521;
    ADesignLang = loArabic;
}

void TSaf_FrmRepSafeStatement::LangChanged()
{
    TSafeRepWindow::LangChanged();
    const TLangOption l = Lang();
    // The sales statements inherit this method, so the title is chosen by form id: 528, 628 and
    // 640 have titles of their own. All other ids share the plain statement title, worded for a
    // safe or a bank.
    switch (FormId()) {
    case 528: setWindowTitle(txt(l, "Safe Sales Statement", "كشف مبيعات خزينة")); break;
    case 628: setWindowTitle(txt(l, "Bank Account Sales Statement", "كشف مبيعات حساب بنكي")); break;
    case 640: setWindowTitle(txt(l, "Bank Card and Transfer Sales", "كشف مبيعات البطاقات والتحويلات")); break;
    default:
        setWindowTitle(IsBank() ? txt(l, "Bank Statement", "كشف حساب بنكي") : txt(l, "Safe Statement", "كشف خزينة"));
    }
    Grid1->SetColsCaptions({txt(l, "Date", "التاريخ"), txt(l, "Voucher no.", "رقم السند"), txt(l, "Type", "النوع"),
                            txt(l, "Payment", "طريقة الدفع"), txt(l, "Explanation", "البيان"),
                            txt(l, "Debit", "مدين"), txt(l, "Credit", "دائن"), txt(l, "Debit", "مدين"),
                            txt(l, "Credit", "دائن")});
    SetHeader(
        {txt(l, "Document", "المستند"), txt(l, "Movement", "الحركة"), txt(l, "Balance", "الرصيد")});
    // Works on a copy in which only the label changes, so amounts already shown survive a change
    // of language.
    QStringList foot = FFooter;
    foot[0] = txt(l, "Total", "الإجمالي");
    SetFooter(foot);
}

QString TSaf_FrmRepSafeStatement::GetSql()
{
    QString sql;
    GetRepSafeStatmentSql(Fd, Td, SafeId, 0, sql);
    return inLang(sql, Lang());
}

QString TSaf_FrmRepSafeStatement::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return CellText(ACol, Value, 0, 2);
}

// The two movement columns are summed, but the balance is taken from the last row. Debits of 100
// and 50 with running balances of 100 and 150 give 150 in both places, where summing the balances
// would wrongly give 250.
void TSaf_FrmRepSafeStatement::OnGetDataComplete()
{
    TSafeRepWindow::OnGetDataComplete();
    // The period's debit and credit, and the balance of the last row (not a sum).
    SetFooter({FFooter.value(0), MoneyFmt(ColSum(5)), MoneyFmt(ColSum(6)), MoneyFmt(LastValue(7)),
               MoneyFmt(LastValue(8))});
}

void TSaf_FrmRepSafeStatement::SetRepStyle(TRepStyle &RepStyle)
{
    TSafeRepWindow::SetRepStyle(RepStyle);
    const double h = rowHeightMm(Grid1);
    // Title line, 1 mm gap and group captions take 2 * h + 1, which leaves one row and 1 mm below
    // them. With rows of 6 mm the header is 20 mm high and 13 mm of it are used here.
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.DetFooterHeight = float(h + 2);
    // Column 4 is the explanation, the free text of the row.
    RepStyle.ExpandColIndex = 4;
}

void TSaf_FrmRepSafeStatement::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TSafeRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        PrintTitles(Sec, h, 1);
        PrintCells(Sec, rsTableHeader, 1000, HeaderGroups(), h + 1, h);
    } else if (SecId == rsTableFooter) {
        // The label and the four amounts under their columns.
        SectionFont font(Sec, 11, true);
        // Five cells from 5004 on give the numbers 5004 to 5008, the same range that
        // RepReadTextField answers.
        PrintCells(Sec, rsTableFooter, 5004, FooterCells(), 0, h);
    }
}

QString TSaf_FrmRepSafeStatement::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return ac(FormMsg(this, QStringLiteral("LblSafeName"), IsBank() ? "Bank account" : "Safe",
                               IsBank() ? "الحساب البنكي" : "الخزينة")) +
                    CmbSafes->currentText();
    case 11: return GetDateInfo(Fd, Td);
    case 12: return FFooter.value(0);
    default: break;
    }
    // Three group captions, so the numbers end at 1002. The lower bound matters as well, since it
    // becomes index 0 of the list.
    if (FieldCode >= 1000 && FieldCode < 1003)
        return FHeader.value(FieldCode - 1000);
    if (FieldCode >= 5004 && FieldCode <= 5008)
        return FFooter.value(FieldCode - 5004);
    return TSafeRepWindow::RepReadTextField(FieldCode);
}

void TSaf_FrmRepBankAccStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafeStatement::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 631;
}

void TBank_FrmRepBAccStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafeStatement::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    // TSaf_FrmRepBankAccStatement has the same id 631, so the form id alone does not tell these
    // two classes apart.
    AFormId = 631;
}

void TSaf_FrmRepSafe_Sale_Statement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafeStatement::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 528;
}

// Replaces only the SQL. The result must have the same nine columns in the same order as the plain
// statement, because grid, totals and printing are inherited from it.
QString TSaf_FrmRepSafe_Sale_Statement::GetSql()
{
    QString sql;
    GetRepSafeSaleStatment_SaleSql(Fd, Td, SafeId, true, sql);
    return inLang(sql, Lang());
}

void TSaf_FrmRepBank_Sale_Statement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafe_Sale_Statement::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    // Only the id differs from the safe's sales statement; the SQL with its true argument is
    // inherited, and LangChanged finds the title by 628.
    AFormId = 628;
}

void TSaf_FrmRepBankAccSaleStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepBankAccStatement::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 640;
}

QString TSaf_FrmRepBankAccSaleStatement::GetSql()
{
    QString sql;
    // The same builder as in TSaf_FrmRepSafe_Sale_Statement but with false. This class descends
    // from the bank account statement, so it does not inherit that GetSql and needs its own.
    GetRepSafeSaleStatment_SaleSql(Fd, Td, SafeId, false, sql);
    return inLang(sql, Lang());
}

// ---------------------------------------------------------------------------------------
// Balances

TSaf_FrmRepSafesBalance::TSaf_FrmRepSafesBalance(QWidget *AOwner) : TSafeRepWindow(AOwner)
{
    // Balances are taken at one date: the from-date has no use here.
    Period->ChkFrom->hide();
    Period->EdtFrom->hide();
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    auto *row = new QHBoxLayout;
    LblPayment = namedLabel(ClientArea(), "LblPayment");
    CmbPayment = namedCombo(ClientArea(), "CmbPayment", 150);
    row->addWidget(LblPayment);
    row->addWidget(CmbPayment);
    row->addStretch(1);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {220, 160, 140});
    Grid1->setMinimumSize(540, 260);
    // No bands: the total stands in a row of labels below the grid. The call sits between the
    // filter row and that bottom row because the order of adding is the order on screen.
    AddHeaderFooter(0, 0);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("PanBottom"));
    LblTotal = namedLabel(ClientArea(), "LblTotal");
    LblTotalValue = namedLabel(ClientArea(), "LblTotalValue");
    bottom->addStretch(1);
    bottom->addWidget(LblTotal);
    bottom->addWidget(LblTotalValue);
    outer->addLayout(bottom);
    // Shows a zero total until the first report has run.
    LblTotalValue->setText(MoneyFmt(Money()));
}

void TSaf_FrmRepSafesBalance::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 522;
    ADesignLang = loArabic;
}

void TSaf_FrmRepSafesBalance::LoadPayments()
{
    const int pay = CmbPayment->currentIndex() >= 0 ? CmbPayment->currentData().toInt() : 0;
    CmbPayment->clear();
    CmbPayment->addItem(FormMsg(this, QStringLiteral("PayAll"), "All payment methods", "كل طرق الدفع"), 0);
    addPayments(CmbPayment, Lang());
    const int p = CmbPayment->findData(pay);
    CmbPayment->setCurrentIndex(p >= 0 ? p : 0);
}

// Does not use the inherited method, which would store a start date. GetRange still fills both
// dates, so the hidden one goes into a local variable and is dropped, and Fd stays 0.
void TSaf_FrmRepSafesBalance::BtnDisplayReportClick()
{
    int from = 0;
    Period->GetRange(from, Td);
    Fd = 0;
    SafeId = SelectedSafeId();
    PayId = int(GetComboValue(CmbPayment));
    DisplayReport();
}

void TSaf_FrmRepSafesBalance::LangChanged()
{
    TSafeRepWindow::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(IsBank() ? txt(l, "Banks Balances", "أرصدة البنوك") : txt(l, "Safes Balances", "أرصدة الخزائن"));
    // Must follow the inherited LangChanged, which sets the usual "From" and "To" captions; here
    // the first is emptied and the second reads "Up to".
    Period->SetCaptions(QString(), txt(l, "Up to", "حتى"));
    LblPayment->setText(txt(l, "Payment", "طريقة الدفع"));
    LblTotal->setText(txt(l, "Total", "الإجمالي"));
    Grid1->SetColsCaptions({IsBank() ? txt(l, "Bank account", "الحساب البنكي") : txt(l, "Safe", "الخزينة"),
                            txt(l, "Payment", "طريقة الدفع"), txt(l, "Balance", "الرصيد")});
}

QString TSaf_FrmRepSafesBalance::GetSql()
{
    QString sql;
    // The flag for banks comes from IsBank, so the safe and the bank window share this one method.
    GetRepSafeBalanceSql(Td, SafeId, PayId, IsBank() ? 1 : 0, sql);
    return inLang(sql, Lang());
}

QString TSaf_FrmRepSafesBalance::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return CellText(ACol, Value, -1, -1);
}

void TSaf_FrmRepSafesBalance::OnGetDataComplete()
{
    TSafeRepWindow::OnGetDataComplete();
    // Column 2 is the balance. Each row stands for itself and is no running figure, so a sum is
    // right here, unlike in the statements.
    LblTotalValue->setText(MoneyFmt(ColSum(2)));
}

QString TSaf_FrmRepSafesBalance::TotalText() const
{
    return LblTotalValue->text();
}

// The numbers 10 and 11 are the other way round than in the other windows: the date comes first
// and the safe second. The 0 passed to GetDateInfo says that there is no start date.
QString TSaf_FrmRepSafesBalance::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return GetDateInfo(0, Td);
    case 11: return SafeLine();
    default: return TSafeRepWindow::RepReadTextField(FieldCode);
    }
}

void TBank_FrmRepBAccBalance::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSaf_FrmRepSafesBalance::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 632;
}

// ---------------------------------------------------------------------------------------
// The detailed statement

TSaf_FrmRepSafeStatement2::TSaf_FrmRepSafeStatement2(QWidget *AOwner) : TSafeRepWindow(AOwner)
{
    // Nine columns with the date at 1, the explanation at 6 and the debit and credit at 7 and 8;
    // the methods below use these indexes.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 90, 90, 120, 100, 160, 180, 100, 100});
    Grid1->setMinimumSize(800, 240);
    AddHeaderFooter(2, 3);
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    // The titles of the summary rows: texts of the window that the user may change.
    auto *titles = new QWidget(ClientArea());
    titles->setObjectName(QStringLiteral("PanTitles"));
    auto *tl = new QHBoxLayout(titles);
    tl->setContentsMargins(0, 0, 0, 0);
    Lbltotals1 = namedLabel(titles, "Lbltotals1");
    Lbltotals2 = namedLabel(titles, "Lbltotals2");
    Lbltotals3 = namedLabel(titles, "Lbltotals3");
    Lbltotals4 = namedLabel(titles, "Lbltotals4");
    for (QLabel *l : {Lbltotals1, Lbltotals2, Lbltotals3, Lbltotals4})
        tl->addWidget(l);
    // The panel is never meant to be seen. Its labels only carry the four titles, which
    // LoadFormStrings reads for the SQL, and a hidden widget takes no room in the layout.
    titles->hide();
    outer->addWidget(titles);
    auto *summary = new TVStringGrid(ClientArea());
    summary->setObjectName(QStringLiteral("GridSummary"));
    summary->SetColCount(4);
    // One caption row and four summary rows, one for each of the titles above.
    summary->SetRowCount(5);
    summary->SetFixedCols(0);
    summary->SetFixedRows(1);
    summary->SetScrollBars(TCustomVGrid::ssNone);
    summary->setFixedHeight(5 * summary->RowHeights(0) + 6);
    for (int c = 0; c < 4; ++c)
        summary->Columns()->Items(c)->SetWidth(c == 0 ? 240 : 140);
    // Row 0 shows the captions, so grid row 1 stands for row 0 of RSet. The texts are read anew at
    // each painting and not stored in the grid.
    summary->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow > 0)
            Text = SummaryText(ARow - 1, ACol);
    };
    GridSummary = summary;
    outer->addWidget(GridSummary);
}

TSaf_FrmRepSafeStatement2::~TSaf_FrmRepSafeStatement2() = default;

void TSaf_FrmRepSafeStatement2::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 531;
    ADesignLang = loArabic;
}

void TSaf_FrmRepSafeStatement2::LangChanged()
{
    TSafeRepWindow::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(txt(l, "Detailed Safe Statement", "كشف خزينة مفصل"));
    Lbltotals1->setText(txt(l, "Balance before the period", "الرصيد قبل الفترة"));
    Lbltotals2->setText(txt(l, "Movement of the period", "حركة الفترة"));
    Lbltotals3->setText(txt(l, "Balance at the end of the period", "الرصيد في نهاية الفترة"));
    Lbltotals4->setText(txt(l, "Current balance", "الرصيد الحالي"));
    Grid1->SetColsCaptions({txt(l, "No.", "م"), txt(l, "Date", "التاريخ"), txt(l, "Document no.", "رقم المستند"),
                            txt(l, "Document type", "نوع المستند"), txt(l, "Kind", "النوع"),
                            txt(l, "Party", "الجهة"), txt(l, "Explanation", "البيان"), txt(l, "Debit", "مدين"),
                            txt(l, "Credit", "دائن")});
    SetHeader({txt(l, "Document", "المستند"), txt(l, "Movement", "الحركة")});
    GridSummary->SetColsCaptions({QString(), txt(l, "Cash", "نقدي"), txt(l, "Cheques", "شيكات"),
                                  txt(l, "Other", "أخرى")});
    // As in the plain statement, only the label is replaced and the two sums are kept.
    QStringList foot = FFooter;
    foot[0] = txt(l, "Total", "الإجمالي");
    SetFooter(foot);
}

// The titles are read after the inherited call, once stored texts have replaced the built-in ones.
// GetSql passes them on, so a changed title shows up in the summary at the next display.
void TSaf_FrmRepSafeStatement2::LoadFormStrings()
{
    TSafeRepWindow::LoadFormStrings();
    // The titles as the window now shows them, stored texts included.
    Titles = {Lbltotals1->text(), Lbltotals2->text(), Lbltotals3->text(), Lbltotals4->text()};
}

void TSaf_FrmRepSafeStatement2::BtnDisplayReportClick()
{
    Period->GetRange(Fd, Td);
    SafeId = SelectedSafeId();
    {
        // The whole report runs inside a transaction that is rolled back at the end, so nothing
        // written to the database through it while the report is made is kept. The block ends the
        // guard's life before the summary is repainted.
        TTransactionGuard trans(AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr);
        DisplayReport();
        trans.RollBack();
    }
    // The summary grid paints from RSet and does not notice that a new report has changed it, so
    // it must be told to repaint.
    GridSummary->InvalidateGrid();
}

QString TSaf_FrmRepSafeStatement2::GetSql()
{
    QString sql;
    // RSet is handed over along with the filters and holds the summary rows that SummaryText
    // reads. The four titles must go in the order of Lbltotals1 to Lbltotals4; one that is not
    // loaded yet is passed as an empty text.
    GetRepSafeStatmentSql2(Fd, Td, SafeId, RSet, Titles.value(0), Titles.value(1), Titles.value(2), Titles.value(3),
                           sql);
    return inLang(sql, Lang());
}

QString TSaf_FrmRepSafeStatement2::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return CellText(ACol, Value, 1, -1);
}

void TSaf_FrmRepSafeStatement2::OnGetDataComplete()
{
    TSafeRepWindow::OnGetDataComplete();
    SetFooter({FFooter.value(0), MoneyFmt(ColSum(7)), MoneyFmt(ColSum(8))});
}

// Serves both the grid and the printed table, with Row counted from 0 without the caption row.
// Before the first display there is no RSet, and cells outside it are blank too. Column 0 is the
// title, and the others are formatted as amounts.
QString TSaf_FrmRepSafeStatement2::SummaryText(int Row, int Col) const
{
    if (!RSet || Row < 0 || Row >= RSet->RowCount() || Col < 0 || Col >= RSet->FieldsCount())
        return QString();
    const QVariant v = RSet->GetValue(Row, Col);
    return Col == 0 ? v.toString() : MoneyFmt(moneyOf(v));
}

// Counts at least one row, so a period without movements is not taken for an empty report and its
// balances can still be printed.
int TSaf_FrmRepSafeStatement2::RepRowsCount()
{
    return qMax(1, TSafeRepWindow::RepRowsCount());
}

void TSaf_FrmRepSafeStatement2::SetRepStyle(TRepStyle &RepStyle)
{
    TSafeRepWindow::SetRepStyle(RepStyle);
    const double h = rowHeightMm(Grid1);
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    // One row of totals, a 2 mm gap and four summary rows. With rows of 6 mm that is 6 + 2 + 24 =
    // 32 mm, exactly what OnCreateSec fills, so a fifth summary row would need more height.
    RepStyle.DetFooterHeight = float(5 * h + 2);
    RepStyle.ExpandColIndex = 6;
}

void TSaf_FrmRepSafeStatement2::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TSafeRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        PrintTitles(Sec, h, 1);
        PrintCells(Sec, rsTableHeader, 1000, HeaderGroups(), h + 1, h);
    } else if (SecId == rsTableFooter) {
        SectionFont font(Sec, 11, true);
        // The totals of the rows under the movement columns, then the summary table.
        PrintCells(Sec, rsTableFooter, 6000, FooterCells(), 0, h);
        const double w = GetRep()->Page_NetWidth();
        // The shares add up to the full net width: on 190 mm the title column gets 76 mm and each
        // of the three amounts 38 mm.
        const std::vector<float> cols{float(w * 0.4), float(w * 0.2), float(w * 0.2), float(w * 0.2)};
        // Without a summary the table is left out and only the totals are printed.
        const int rows = RSet ? int(RSet->RowCount()) : 0;
        if (rows > 0)
            CreateTableText(rows, Sec, rsTableFooter, 5000, cols, {0, 1, 2, 3}, 0, 3, h + 2, h, w);
    }
}

QString TSaf_FrmRepSafeStatement2::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return SafeLine();
    case 11: return GetDateInfo(Fd, Td);
    default: break;
    }
    // Two group captions, numbered 1000 and 1001.
    if (FieldCode >= 1000 && FieldCode < 1002)
        return FHeader.value(FieldCode - 1000);
    // The totals use 6000 to 6002 here, because the numbers from 5000 on belong to the summary
    // table.
    if (FieldCode >= 6000 && FieldCode <= 6002)
        return FFooter.value(FieldCode - 6000);
    // The summary cells are numbered row by row, four to a row. Number 5006 is 6 past the start,
    // so 6 / 4 = 1 and 6 % 4 = 2 give the second row and the cheques column. The limit of 5016
    // matches four rows of four cells.
    if (FieldCode >= 5000 && FieldCode < 5016)
        return SummaryText((FieldCode - 5000) / 4, (FieldCode - 5000) % 4);
    return TSafeRepWindow::RepReadTextField(FieldCode);
}

// ---------------------------------------------------------------------------------------

void RegisterSafeRepForms()
{
    // Each window is registered under its own class name with the common report grid as its base.
    // A new report window has to be added here too, with the template argument and the name kept
    // alike.
    const QString base = QStringLiteral("TGnrl_FrmBaseRepGrid");
    RegisterFormClass<TSaf_FrmRepPapersTransIn>(QStringLiteral("TSaf_FrmRepPapersTransIn"), true, base);
    RegisterFormClass<TSaf_FrmRepPapersTransOut>(QStringLiteral("TSaf_FrmRepPapersTransOut"), true, base);
    RegisterFormClass<TBank_FrmRepPapersTransIn>(QStringLiteral("TBank_FrmRepPapersTransIn"), true, base);
    RegisterFormClass<TBank_FrmRepPapersTransOut>(QStringLiteral("TBank_FrmRepPapersTransOut"), true, base);
    RegisterFormClass<TSaf_FrmRepSafeTrans>(QStringLiteral("TSaf_FrmRepSafeTrans"), true, base);
    RegisterFormClass<TSaf_FrmRepBankAccTrans>(QStringLiteral("TSaf_FrmRepBankAccTrans"), true, base);
    RegisterFormClass<TSaf_FrmRepSafeStatement>(QStringLiteral("TSaf_FrmRepSafeStatement"), true, base);
    RegisterFormClass<TSaf_FrmRepBankAccStatement>(QStringLiteral("TSaf_FrmRepBankAccStatement"), true, base);
    RegisterFormClass<TBank_FrmRepBAccStatement>(QStringLiteral("TBank_FrmRepBAccStatement"), true, base);
    RegisterFormClass<TSaf_FrmRepSafe_Sale_Statement>(QStringLiteral("TSaf_FrmRepSafe_Sale_Statement"), true, base);
    RegisterFormClass<TSaf_FrmRepBank_Sale_Statement>(QStringLiteral("TSaf_FrmRepBank_Sale_Statement"), true, base);
    RegisterFormClass<TSaf_FrmRepBankAccSaleStatement>(QStringLiteral("TSaf_FrmRepBankAccSaleStatement"), true, base);
    RegisterFormClass<TSaf_FrmRepSafesBalance>(QStringLiteral("TSaf_FrmRepSafesBalance"), true, base);
    RegisterFormClass<TBank_FrmRepBAccBalance>(QStringLiteral("TBank_FrmRepBAccBalance"), true, base);
    RegisterFormClass<TSaf_FrmRepSafeStatement2>(QStringLiteral("TSaf_FrmRepSafeStatement2"), true, base);
}
