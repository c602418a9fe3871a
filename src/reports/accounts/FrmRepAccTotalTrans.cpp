/*
 * Builds the account totals windows and the trial balance. A totals window reads the lines of the
 * period and, when the period has a start, those before it; AccTotalRows gathers both under groups
 * and works out previous, movement and balance. The trial balance gets its previous values from
 * the same script as its movement and needs only AccTrialBalanceRows. Balances are signed, credit
 * positive, and are split into debit and credit when a row is written. The memory sets hold
 * amounts as text, which is parsed again for the cells, the zero test and the footers.
 */
#include "reports/accounts/FrmRepAccTotalTrans.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/LedgerQueries.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// Any language but loArabic gets the Latin text.
QString ttTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// Reads script values and the texts written by ttPutSides in the same way, so fromString has to
// understand what toString writes.
Money ttMoney(const QVariant &Value)
{
    return Money::fromString(Value.toString());
}

// A balance as its debit and credit sides (credit positive).
void ttSides(Money V, Money &Debit, Money &Credit)
{
    // -30 gives debit 30 and credit 0, 30 gives credit 30, and zero leaves both sides zero.
    Debit = V < Money() ? -V : Money();
    Credit = V > Money() ? V : Money();
}

// Writes the two sides as given, without setting one against the other, so both may be non-zero,
// as they are for movements.
void ttPutSides(TMemoryRecordSet &Out, qint64 Row, int At, Money Debit, Money Credit)
{
    Out.SetValue(Row, At, Debit.toString());
    Out.SetValue(Row, At + 1, Credit.toString());
}

// The footer's money texts of the fields First to Last summed over the rows.
QStringList ttSums(TAbstractRecordSet *Rows, int First, int Last)
{
    // Both ends are included: fields 2 to 7 give six texts. A null set gives zeros, which the
    // windows use for the footer before any data is read.
    QStringList out;
    for (int c = First; c <= Last; ++c) {
        Money sum;
        for (qint64 r = 0; Rows && r < Rows->RowCount(); ++r)
            sum += ttMoney(Rows->GetValue(r, c));
        out << MoneyFmt(sum);
    }
    return out;
}

// The statement's rows, read into memory.
std::unique_ptr<TAbstractRecordSet> ttOpen(const QString &Sql)
{
    // Null stands for an empty script or a missing engine, and the callers pass it on as no data.
    return Sql.isEmpty() || !AppBaseEngine ? nullptr : AppBaseEngine->CreateMemRecordSet(Sql);
}

} // namespace

// Gives one row per group, even for a group without lines: code, name, the previous, movement and
// balance pairs, and the id. Before feeds the previous balance alone, Lines the movement. A line
// that matches no group is left out.
std::unique_ptr<TAbstractRecordSet> AccTotalRows(const QList<TAccTotalGroup> &Groups, const QList<TAccTotalLine> &Lines,
                                                 const QList<TAccTotalLine> &Before)
{
    // Prev is one net value with credit positive. Debit and Credit stay apart, because the
    // movement columns show both.
    struct Sums {
        Money Prev, Debit, Credit;
    };
    // A copy, because groups may be added below while the caller's list must stay as it is.
    QList<TAccTotalGroup> groups = Groups;
    // Without groups every line is a row of its own.
    if (groups.isEmpty())
        for (const TAccTotalLine &l : Lines)
            groups.append({l.Id, l.Code, l.Name, QString()});
    // Created once the groups are complete, since sums[i] belongs to groups[i] by index.
    QList<Sums> sums(groups.size());
    // A line belongs to the group whose order code begins its own (the longest such), or,
    // without order codes, to the group of its id.
    auto groupOf = [&groups](const TAccTotalLine &L) -> qsizetype {
        // Example: with the groups 1 and 12, a line with the order code 1205 matches both and goes
        // to 12. Between codes of equal length the first group stays, and -1 means that none
        // matched.
        qsizetype best = -1;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const TAccTotalGroup &g = groups[i];
            // Every text starts with an empty one, so a group without an order code would take all
            // lines; it is compared by id instead.
            const bool match = g.Order.isEmpty() ? g.Id == L.Id : L.Order.startsWith(g.Order);
            if (match && (best < 0 || g.Order.size() > groups[best].Order.size()))
                best = i;
        }
        return best;
    };
    for (const TAccTotalLine &l : Lines)
        if (const qsizetype g = groupOf(l); g >= 0) {
            sums[g].Debit += l.Debit;
            sums[g].Credit += l.Credit;
        }
    // Credit minus debit gives the sign ttSides expects, with a credit balance positive.
    for (const TAccTotalLine &l : Before)
        if (const qsizetype g = groupOf(l); g >= 0)
            sums[g].Prev += l.Credit - l.Debit;
    auto out = std::make_unique<TMemoryRecordSet>();
    out->SetFieldsCount(9);
    out->SetRowCount(groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Example: Prev 100, debit 130, credit 0. The previous pair shows credit 100, the movement
        // debit 130, and the balance is 100 + 0 - 130 = -30, shown as debit 30.
        Money pd, pc, cd, cc;
        ttSides(sums[i].Prev, pd, pc);
        ttSides(sums[i].Prev + sums[i].Credit - sums[i].Debit, cd, cc);
        out->SetValue(i, 0, groups[i].Code);
        out->SetValue(i, 1, groups[i].Name);
        ttPutSides(*out, i, 2, pd, pc);
        ttPutSides(*out, i, 4, sums[i].Debit, sums[i].Credit);
        ttPutSides(*out, i, 6, cd, cc);
        // The id must stay the last field, where DetailsGridDblClick looks for it; the grid's
        // eight columns end before it.
        out->SetValue(i, 8, groups[i].Id);
    }
    return out;
}

// Expects rows from AccTotalRows, where fields 6 and 7 are the balance sides. At most one of them
// is non-zero, so equal sides mean a zero balance. An account whose movements cancel out is
// dropped as well.
void AccDropZeroRows(TAbstractRecordSet *Rows)
{
    if (!Rows)
        return;
    // Goes backwards, because deleting a row moves the ones after it and a forward walk would skip
    // the next.
    for (qint64 r = Rows->RowCount() - 1; r >= 0; --r) {
        // Amounts are whole numbers of the smallest unit: "no more than a tenth of a unit
        // apart" is equality.
        if (ttMoney(Rows->GetValue(r, 6)) == ttMoney(Rows->GetValue(r, 7)))
            Rows->DeleteRow(r);
    }
}

// The statement: AccountId, AccountCode, AccountName, OrderCode, PrevValue, Debit, Credit,
// Balance.
std::unique_ptr<TAbstractRecordSet> AccTrialBalanceRows(TAbstractRecordSet *Lines)
{
    // All eight fields must be there although the last, Balance, is not read: the closing balance
    // is worked out from the previous value and the movement.
    if (!Lines || Lines->FieldsCount() < 8)
        return nullptr;
    auto out = std::make_unique<TMemoryRecordSet>();
    // Ten fields for the ten grid columns; unlike the totals rows, these carry no account id.
    out->SetFieldsCount(10);
    out->SetRowCount(Lines->RowCount());
    for (qint64 r = 0; r < Lines->RowCount(); ++r) {
        const Money prev = ttMoney(Lines->GetValue(r, 4)), debit = ttMoney(Lines->GetValue(r, 5)),
                    credit = ttMoney(Lines->GetValue(r, 6));
        Money pd, pc, bd, bc;
        ttSides(prev, pd, pc);
        ttSides(prev + credit - debit, bd, bc);
        out->SetValue(r, 0, Lines->GetValue(r, 1));
        out->SetValue(r, 1, Lines->GetValue(r, 2));
        ttPutSides(*out, r, 2, pd, pc);
        ttPutSides(*out, r, 4, debit, credit);
        // The totals pair adds each side of the previous balance to the same side of the movement
        // without netting them. Example: previous credit 100, debit 130, credit 20 gives totals of
        // 130 and 120, and a balance of 100 + 20 - 130 = -10, shown as debit 10. The difference of
        // the totals is the same 10.
        ttPutSides(*out, r, 6, pd + debit, pc + credit);
        ttPutSides(*out, r, 8, bd, bc);
    }
    return out;
}

// ---- the account totals --------------------------------------------------------------------

TAcc_FrmRepAccTotalTrans::TAcc_FrmRepAccTotalTrans(QWidget *AOwner) : TAcc_FrmRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepAccTotalTrans"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The first footer span covers code and name, so from there on footer cells lie one below
    // their columns: the amount of column 2 is in cell 1, that of column 7 in cell 6.
    CreateAccRepControls(8, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}});
    for (int c = 2; c < 8; ++c)
        DetailsGrid->Columns()->Items(c)->SetAlignment(vcaRightJustify);
    ChkNoZero = new QCheckBox(ClientArea());
    ChkNoZero->setObjectName(QStringLiteral("ChkNoZero"));
    FilterLayout->insertWidget(1, ChkNoZero);
    // The rows are accounts, not entries.
    N1->setVisible(false);
}

void TAcc_FrmRepAccTotalTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 124;
    ADesignLang = loLatin;
}

void TAcc_FrmRepAccTotalTrans::FormCreate()
{
    TAcc_FrmRepGridMem::FormCreate();
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo})
        d->SetMyDate(Date());
    if (HeaderGrid->RowCount() > 1)
        HeaderGrid->SetRowHeights(1, 0);
    // The null set gives six zero amounts for cells 1 to 6; cell 0 is left for the Total caption.
    const QStringList zero = ttSums(nullptr, 2, 7);
    for (int c = 0; c < zero.size(); ++c)
        SetFooterText(c + 1, zero[c]);
}

void TAcc_FrmRepAccTotalTrans::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(ReportTitle());
    ChkNoZero->setText(ttTxt(l, "Hide zero balances", "عدم اظهار الأرصدة الصفرية"));
    HeaderGrid->SetColsCaptions({ttTxt(l, "Account", "الحســــــاب"), ttTxt(l, "Previous", "سابق"),
                                 ttTxt(l, "Movement", "حركة"), ttTxt(l, "Balance", "رصيد")});
    QStringList c{ttTxt(l, "Code", "كـــود"), ttTxt(l, "Name", "اســــــم")};
    for (int i = 0; i < 3; ++i)
        c << ttTxt(l, "Debit", "مدين") << ttTxt(l, "Credit", "دائن");
    DetailsGrid->SetColsCaptions(c);
    SetFooterText(0, FormMsg(this, QStringLiteral("Total"), "Total", "الاجمـــالي"));
    TAcc_FrmRepGridMem::LoadFormStrings();
}

QString TAcc_FrmRepAccTotalTrans::ReportTitle() const
{
    return ttTxt(Lang(), "Accounts Movement Totals", "إجمالي حركة الحسابات");
}

// In span order, so the Total caption comes first and the six amounts after it.
QStringList TAcc_FrmRepAccTotalTrans::FooterTexts() const
{
    QStringList out;
    for (int c = 0; c < FooterSpans.size(); ++c)
        out << FooterText(c);
    return out;
}

QString TAcc_FrmRepAccTotalTrans::GetSql()
{
    return GetRepAccTransTotal(Fd, Td, rAccCodeOrder);
}

// What lies before the period runs from an open start to the day before Fd: for Fd 100 the range
// is 0 to 99. With Fd 0 nothing lies before, and the empty text makes CreatRepData leave out the
// second script.
QString TAcc_FrmRepAccTotalTrans::PreviousSql()
{
    return Fd > 0 ? GetRepAccTransTotal(0, Fd - 1, rAccCodeOrder) : QString();
}

// AccountId, AccountCode, AccountName, OrderCode, Debit, Credit, Balance.
QList<TAccTotalLine> TAcc_FrmRepAccTotalTrans::ReadLines(TAbstractRecordSet *Rs)
{
    QList<TAccTotalLine> out;
    // Six fields are enough, as Balance is not read. An empty list still gives a row of zeros for
    // each group taken from the tree.
    if (!Rs || Rs->FieldsCount() < 6)
        return out;
    for (qint64 r = 0; r < Rs->RowCount(); ++r)
        out.append({Rs->GetValue(r, 0).toLongLong(), Rs->GetValue(r, 1).toString(), Rs->GetValue(r, 2).toString(),
                    Rs->GetValue(r, 3).toString(), ttMoney(Rs->GetValue(r, 4)), ttMoney(Rs->GetValue(r, 5))});
    return out;
}

// Chooses the rows of the report: the direct children of the chosen account, or the account itself
// when it has none. If the tree does not hold the account the list is empty, and AccTotalRows
// makes a row of each line instead.
QList<TAccTotalGroup> TAcc_FrmRepAccTotalTrans::Groups()
{
    QList<TAccTotalGroup> out;
    QTreeWidgetItem *node = Tree->NodeOf(RepAccount);
    // An account without an order code uses its code, so that lines can still be matched by how
    // their order code begins. A node without an account behind it adds nothing.
    auto add = [this, &out](QTreeWidgetItem *N) {
        if (TCustomAccount *a = Tree->ItemOf(N))
            out.append({qint64(a->GetId()), a->Code(), a->GetAL(Lang()),
                        a->OrdCode().isEmpty() ? a->Code() : a->OrdCode()});
    };
    if (!node)
        return out;
    if (node->childCount() == 0)
        add(node);
    for (int i = 0; i < node->childCount(); ++i)
        add(node->child(i));
    return out;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccTotalTrans::CreatRepData(const QString &Sql)
{
    std::unique_ptr<TAbstractRecordSet> rows = ttOpen(Sql);
    if (!rows)
        return nullptr;
    QList<TAccTotalLine> before;
    if (const QString prev = PreviousSql(); !prev.isEmpty()) {
        // If the earlier lines cannot be read, the whole report is given up, because balances
        // without their opening part would be wrong.
        std::unique_ptr<TAbstractRecordSet> p = ttOpen(prev);
        if (!p)
            return nullptr;
        before = ReadLines(p.get());
    }
    return AccTotalRows(Groups(), ReadLines(rows.get()), before);
}

QString TAcc_FrmRepAccTotalTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    // Columns 0 and 1 are code and name; the others hold amounts as text and are parsed before
    // formatting.
    return ACol <= 1 ? Value.toString() : MoneyFmt(ttMoney(Value));
}

void TAcc_FrmRepAccTotalTrans::OnGetDataComplete()
{
    TAcc_FrmRepGridMem::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    // Rows are dropped before the footer is summed, so the footer adds up exactly the rows left.
    // Example: an account with previous 0, debit 50 and credit 50 disappears, and its two 50s
    // leave the movement totals.
    if (d && ChkNoZero->isChecked()) {
        AccDropZeroRows(d);
        // The grid keeps its caption row and at least one row under it.
        if (GetRep())
            GetRep()->SetDisplayRows(int(d->RowCount()));
        // With one caption row, five accounts give 6 rows, and none give max(2, 1) = 2, which
        // leaves one blank row under the captions.
        DetailsGrid->SetRowCount(qMax(2, int(d->RowCount()) + DetailsGrid->FixedRows()));
    }
    const QStringList sums = ttSums(d, 2, 7);
    for (int c = 0; c < sums.size(); ++c)
        SetFooterText(c + 1, sums[c]);
}

void TAcc_FrmRepAccTotalTrans::N1Click()
{
    DetailsGridDblClick(DetailsGrid->CurrentRow());
}

// Goes one step deeper. An account with sub-accounts becomes the chosen one and the totals are
// shown again for its children; an account without them opens its statement for the same period.
void TAcc_FrmRepAccTotalTrans::DetailsGridDblClick(int ARow)
{
    TAbstractRecordSet *d = GetData();
    // ARow counts the caption rows too: with one of them, grid row 3 is data row 2. A caption
    // gives a negative number and the blank row of an empty report lies past the end, so both are
    // ignored.
    const int row = ARow - DetailsGrid->FixedRows();
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return;
    const QString code = d->GetValue(row, 0).toString();
    // The account is looked up by code first, because SelectedItem is read right after and has to
    // be this row's account. A code the tree does not hold ends the call.
    if (!Tree->FindAccount(code))
        return;
    TCustomAccount *item = Tree->SelectedItem();
    if (item && item->SubCount() > 0) {
        // The item must be taken over as the choice before the report is asked for again, or the
        // old account would be shown once more.
        TreeItemChanged(item);
        BtnDisplayReportClick();
        return;
    }
    GotoAccTrans(this, quint32(d->GetValue(row, d->FieldsCount() - 1).toLongLong()), code,
                 d->GetValue(row, 1).toString(), Fd, Td);
}

// ---- within a cost centre --------------------------------------------------------------------

TAcc_FrmRepAccTotalTransCost::TAcc_FrmRepAccTotalTransCost(QWidget *AOwner) : TAcc_FrmRepAccTotalTrans(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepAccTotalTransCost"));
    // Makes the shared cost panel visible, as this window lets the user choose a centre.
    PanCost->show();
}

void TAcc_FrmRepAccTotalTransCost::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 144;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccTotalTransCost::ReportTitle() const
{
    return ttTxt(Lang(), "Totals with Cost Centres", "إجمالي الحسابات بمراكز التكلفة");
}

QString TAcc_FrmRepAccTotalTransCost::GetSql()
{
    // A centre of 0 means that none is chosen, and the totals then cover the account's lines
    // without regard to centres.
    if (WorkCostCenter() == 0)
        return TAcc_FrmRepAccTotalTrans::GetSql();
    return GetRepAccTransTotalCost(Fd, Td, WorkCostCenter(), rAccCodeOrder);
}

QString TAcc_FrmRepAccTotalTransCost::PreviousSql()
{
    // Has to make the same choice as GetSql. If one script were limited to the centre and the
    // other not, the previous balance and the movement would cover different lines.
    if (WorkCostCenter() == 0)
        return TAcc_FrmRepAccTotalTrans::PreviousSql();
    return Fd > 0 ? GetRepAccTransTotalCost(0, Fd - 1, WorkCostCenter(), rAccCodeOrder) : QString();
}

// ---- per cost centre -------------------------------------------------------------------------

void TAcc_FrmRepAccCostsTotalTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 148;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccCostsTotalTrans::ReportTitle() const
{
    return ttTxt(Lang(), "Account Totals by Cost Centre", "إجمالي الحساب لكل مركز تكلفة");
}

QString TAcc_FrmRepAccCostsTotalTrans::GetSql()
{
    // Here one account is broken down by centre, so the script takes the account's id, and the
    // lines that come back stand for cost centres.
    return GetRepAccCostsTransTotal(Fd, Td, RepAccount);
}

QString TAcc_FrmRepAccCostsTotalTrans::PreviousSql()
{
    // Same account and day rule as in the other totals windows: the earlier range ends the day
    // before Fd.
    return Fd > 0 ? GetRepAccCostsTransTotal(0, Fd - 1, RepAccount) : QString();
}

// CostId, CostCode, CostName, Debit, Credit, Balance.
QList<TAccTotalLine> TAcc_FrmRepAccCostsTotalTrans::ReadLines(TAbstractRecordSet *Rs)
{
    QList<TAccTotalLine> out;
    // Five fields are enough, one fewer than for accounts, because these lines have no order code;
    // Balance is again not read.
    if (!Rs || Rs->FieldsCount() < 5)
        return out;
    // The order code is left empty. When AccTotalRows makes its groups from such lines, they have
    // none either, and lines are matched by the centre's id.
    for (qint64 r = 0; r < Rs->RowCount(); ++r)
        out.append({Rs->GetValue(r, 0).toLongLong(), Rs->GetValue(r, 1).toString(), Rs->GetValue(r, 2).toString(),
                    QString(), ttMoney(Rs->GetValue(r, 3)), ttMoney(Rs->GetValue(r, 4))});
    return out;
}

// The rows are cost centres and not accounts of the tree, so the inherited step into an account is
// switched off.
void TAcc_FrmRepAccCostsTotalTrans::DetailsGridDblClick(int ARow)
{
    Q_UNUSED(ARow);
}

// ---- the trial balance -----------------------------------------------------------------------

TAcc_FrmRepAccBalance::TAcc_FrmRepAccBalance(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepAccBalance"));
    setAttribute(Qt::WA_DeleteOnClose);
    CreateAccRepControls(10, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}},
                         {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}});
    for (int c = 2; c < 10; ++c)
        DetailsGrid->Columns()->Items(c)->SetAlignment(vcaRightJustify);
    // An account's code is a few digits and its name a few words: the pair's room goes
    // mostly to the name, which was cut where the two shared it alike.
    DetailsGrid->Columns()->Items(0)->SetWidth(65);
    DetailsGrid->Columns()->Items(1)->SetWidth(125);
    // The tree's panel is "Panel3" in this window.
    Panel6->setObjectName(QStringLiteral("Panel3"));
    N1->setVisible(false);
    CheckBox1 = new QCheckBox(ClientArea());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked from the start, so a first report covers all accounts without a choice in the tree.
    CheckBox1->setChecked(true);
    GroupStyle = new QGroupBox(ClientArea());
    GroupStyle->setObjectName(QStringLiteral("GroupStyle"));
    auto *g = new QHBoxLayout(GroupStyle);
    rdRepDisplay1 = new QRadioButton(GroupStyle);
    rdRepDisplay1->setObjectName(QStringLiteral("rdRepDisplay1"));
    rdRepDisplay2 = new QRadioButton(GroupStyle);
    rdRepDisplay2->setObjectName(QStringLiteral("rdRepDisplay2"));
    rdRepDisplay3 = new QRadioButton(GroupStyle);
    rdRepDisplay3->setObjectName(QStringLiteral("rdRepDisplay3"));
    rdRepDisplay3->setChecked(true);
    // The lambda captures tag by value, so each button keeps its own number: 0 for totals, 1 for
    // balances, 2 for all. StyleTag returns the same numbers.
    int tag = 0;
    for (QRadioButton *b : {rdRepDisplay1, rdRepDisplay2, rdRepDisplay3}) {
        g->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, tag] { rdRepDisplay1Click(tag); });
        ++tag;
    }
    FilterLayout->insertWidget(1, CheckBox1);
    FilterLayout->insertWidget(2, GroupStyle);
    // The preview starts from a new layout, without the hidden columns.
    disconnect(BtnPreview, nullptr, this, nullptr);
    // The connections from the button to this window are cut before this one is made; otherwise a
    // click would also run a handler connected by the base.
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
}

void TAcc_FrmRepAccBalance::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 126;
    ADesignLang = loLatin;
}

void TAcc_FrmRepAccBalance::FormCreate()
{
    TAcc_FrmRepGrid::FormCreate();
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo})
        d->SetMyDate(Date());
    if (HeaderGrid->RowCount() > 1)
        HeaderGrid->SetRowHeights(1, 0);
    // Eight zero amounts for footer cells 1 to 8, the cells of detail columns 2 to 9.
    const QStringList zero = ttSums(nullptr, 2, 9);
    for (int c = 0; c < zero.size(); ++c)
        SetFooterText(c + 1, zero[c]);
    // Checking a radio button in code sends no clicked signal, so the columns of the starting
    // style are set up here.
    rdRepDisplay1Click(2);
}

void TAcc_FrmRepAccBalance::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(ttTxt(l, "Trial Balance", "ميزان المراجعة"));
    CheckBox1->setText(ttTxt(l, "All accounts", "كل الحسابات"));
    GroupStyle->setTitle(ttTxt(l, "Display style", "نمط العرض"));
    rdRepDisplay1->setText(ttTxt(l, "Totals", "مجاميع"));
    rdRepDisplay2->setText(ttTxt(l, "Balances", "أرصدة"));
    rdRepDisplay3->setText(ttTxt(l, "All", "الكل"));
    HeaderGrid->SetColsCaptions({ttTxt(l, "Account", "الحســاب"), ttTxt(l, "Previous Balance", "الرصيد السابق"),
                                 ttTxt(l, "Movement", "الحـــــركة"), ttTxt(l, "Totals Trial Balance", "ميزان المجاميع"),
                                 ttTxt(l, "Balances Trial Balance", "ميزان الأرصدة")});
    QStringList c{ttTxt(l, "Code", "الكود"), ttTxt(l, "Name", "الاسم")};
    for (int i = 0; i < 4; ++i)
        c << ttTxt(l, "Debit", "مدين") << ttTxt(l, "Credit", "دائن");
    DetailsGrid->SetColsCaptions(c);
    SetFooterText(0, FormMsg(this, QStringLiteral("Total"), "Total", "الاجـــــمالي"));
    TAcc_FrmRepGrid::LoadFormStrings();
}

// Only notes the choice; BtnDisplayReportClick takes it over. sAccCode is replaced by the order
// code after SelectAccount has run, because this is the value that reaches the script through
// rAccCode.
void TAcc_FrmRepAccBalance::TreeItemChanged(TCustomAccount *Item)
{
    SelectAccount(Item, Lang());
    if (Item)
        sAccCode = sAccCodeOrder;
}

// With the box ticked, code and name are empty and the account is 0, whatever the tree has
// selected. The period must be read before DisplayReport, as GetSql uses Fd and Td. Taking the
// choice over only here keeps a later click in the tree from changing what the printed header says
// of the report shown.
void TAcc_FrmRepAccBalance::BtnDisplayReportClick()
{
    rAccCode = CheckBox1->isChecked() ? QString() : sAccCode;
    rAccName = CheckBox1->isChecked() ? QString() : sAccName;
    RepAccount = CheckBox1->isChecked() ? 0 : SelectedAccount;
    ReadPeriod();
    DisplayReport();
}

QString TAcc_FrmRepAccBalance::GetSql()
{
    return GetRepAccTrialBalance(Fd, Td, rAccCode);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccBalance::CreatRepData(const QString &Sql)
{
    // The script's rows are needed only until AccTrialBalanceRows has copied them.
    std::unique_ptr<TAbstractRecordSet> rows = ttOpen(Sql);
    return rows ? AccTrialBalanceRows(rows.get()) : nullptr;
}

QString TAcc_FrmRepAccBalance::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    return ACol <= 1 ? Value.toString() : MoneyFmt(ttMoney(Value));
}

// Widens the code and name columns at the cost of the others. What is taken is what is handed out,
// so the widths together stay the same.
void TAcc_FrmRepAccBalance::FitCodeAndName()
{
    TVGridColumns *cols = DetailsGrid->Columns();
    // What a column needs to show its heading and every text it holds whole.
    const auto need = [this, cols](int Col) {
        const TVGridColumn *c = cols->Items(Col);
        const TVGCellAttribute &head = c->Attributes().Fixed();
        // A column's font may set only some properties; resolve fills in the rest from the grid's
        // font, so the text is measured in the combined font.
        int w = QFontMetrics(head.Font().resolve(DetailsGrid->font())).horizontalAdvance(c->Caption()) +
                head.PaddingLeft() + head.PaddingRight() + 2;
        const TVGCellAttribute &cell = c->Attributes().Normal();
        const QFontMetrics fm(cell.Font().resolve(DetailsGrid->font()));
        // Amounts are measured by their longest texts only (digits are alike wide): a chart
        // of thousands of accounts is not measured text by text in every column.
        QStringList texts;
        qsizetype longest = 0;
        for (int r = DetailsGrid->FixedRows(); r < DetailsGrid->RowCount(); ++r) {
            QString t = DetailsGrid->CellText(Col, r);
            // For an amount column only the longest texts are kept, a longer one starting the list
            // again: of the lengths 5, 7, 6, 7 the two of 7 are measured. For code and name every
            // text is kept.
            if (Col >= 2 && t.size() < longest)
                continue;
            if (Col >= 2 && t.size() > longest) {
                texts.clear();
                longest = t.size();
            }
            texts << std::move(t);
        }
        for (const QString &t : std::as_const(texts))
            w = std::max(w, fm.horizontalAdvance(t) + cell.PaddingLeft() + cell.PaddingRight());
        return w;
    };
    // The code, then the name, take what they lack from the room the other columns have
    // beyond their own needs (the amounts are seldom as wide as their columns), each giving
    // in proportion to its spare room; nothing changes where no column has room to give.
    std::vector<int> spare(size_t(cols->Count()), 0);
    int lack[2] = {0, 0};
    int spareSum = 0;
    for (int c = 0; c < cols->Count(); ++c) {
        // A hidden pair is passed over, since its width gives no room on the screen.
        if (!cols->Items(c)->Visible())
            continue;
        // Below zero the column is too narrow. That counts as a lack only for code and name; an
        // amount column that is too narrow merely gives nothing. Code and name can also give, so
        // one may help the other.
        const int d = cols->Items(c)->Width() - need(c);
        if (c <= 1 && d < 0) {
            lack[c] = -d;
        } else if (d > 0) {
            spare[size_t(c)] = d;
            spareSum += d;
        }
    }
    // No more is taken than is lacking, and no more than there is to spare; zero means that
    // nothing changes.
    const int take = std::min(spareSum, lack[0] + lack[1]);
    if (take <= 0)
        return;
    int taken = 0;
    for (int c = 0; c < cols->Count() && taken < take; ++c) {
        if (spare[size_t(c)] <= 0)
            continue;
        // Shares are rounded up so that together they reach take, and take - taken stops them from
        // passing it. Example: spare 30 and 10, take 21: the first gives (630 + 39) / 40 = 16, the
        // second would give 6 but is held to the remaining 5. The product is computed in 64 bits
        // to keep it from overflowing an int.
        const int t = std::min({spare[size_t(c)], take - taken,
                                int((qint64(spare[size_t(c)]) * take + spareSum - 1) / spareSum)});
        cols->Items(c)->SetWidth(cols->Items(c)->Width() - t);
        taken += t;
    }
    // The code is served first and the name gets the rest: a lack of 12 and 20 with 25 taken gives
    // 12 to the code and 13 to the name.
    const int toCode = std::min(lack[0], taken);
    cols->Items(0)->SetWidth(cols->Items(0)->Width() + toCode);
    cols->Items(1)->SetWidth(cols->Items(1)->Width() + taken - toCode);
    // The detail widths were set directly, so what depends on them has to be told.
    RepGridColsChanged();
}

void TAcc_FrmRepAccBalance::OnGetDataComplete()
{
    TAcc_FrmRepGrid::OnGetDataComplete();
    // Comes after the base's part, because it measures the texts of the rows now in the grid.
    FitCodeAndName();
    const QStringList sums = ttSums(GetData(), 2, 9);
    for (int c = 0; c < sums.size(); ++c)
        SetFooterText(c + 1, sums[c]);
}

QStringList TAcc_FrmRepAccBalance::FooterTexts() const
{
    QStringList out;
    for (int c = 0; c < FooterSpans.size(); ++c)
        out << FooterText(c);
    return out;
}

// If neither of the first two buttons is checked the answer is 2, all columns.
int TAcc_FrmRepAccBalance::StyleTag() const
{
    return rdRepDisplay1->isChecked() ? 0 : rdRepDisplay2->isChecked() ? 1 : 2;
}

void TAcc_FrmRepAccBalance::rdRepDisplay1Click(int Tag)
{
    TVGridColumns *cols = DetailsGrid->Columns();
    TVGridColumns *head = HeaderGrid->Columns();
    TVGridColumns *foot = FooterGrid->Columns();
    // Everything is shown first, so that the pair hidden by the previous style comes back before
    // another is hidden.
    for (int c = 6; c < cols->Count(); ++c)
        cols->Items(c)->SetVisible(true);
    for (int c = 5; c < foot->Count(); ++c)
        foot->Items(c)->SetVisible(true);
    head->Items(3)->SetVisible(true);
    head->Items(4)->SetVisible(true);
    int v = 75;
    if (Tag != 2) {
        // Totals (0) hides the balances pair, balances (1) the totals pair.
        head->Items(4 - Tag)->SetVisible(false);
        // Tag 0 hides detail columns 8 and 9, footer cells 7 and 8 and header 4; tag 1 hides
        // detail 6 and 7, footer 5 and 6 and header 3. The footer numbers are one lower because
        // its cell 0 covers code and name.
        cols->Items(8 - 2 * Tag)->SetVisible(false);
        cols->Items(9 - 2 * Tag)->SetVisible(false);
        foot->Items(7 - 2 * Tag)->SetVisible(false);
        foot->Items(8 - 2 * Tag)->SetVisible(false);
        v = 100;
    }
    MoneyColWidth = v;
    for (int c = 2; c < cols->Count(); ++c)
        cols->Items(c)->SetWidth(v);
    for (int c = 1; c < foot->Count(); ++c)
        foot->Items(c)->SetWidth(v);
    // A header cell spans two money columns and one pixel more: 75 gives 151, and 100 gives 201.
    for (int c = 2; c <= 4; ++c)
        head->Items(c)->SetWidth(2 * v + 1);
    if (GetRep())
        FitGridCols();
    RepGridColsChanged();
}

void TAcc_FrmRepAccBalance::BtnPreviewClick()
{
    if (GetRep())
        GetRep()->ResetReport();
    PreviewReport();
}

QString TAcc_FrmRepAccBalance::RepReadTextField(int FieldCode)
{
    // The period first; the account line only when one branch was shown.
    if (FieldCode == 11 && rAccCode.isEmpty())
        return QString();
    return TAcc_FrmRepGrid::RepReadTextField(FieldCode);
}

void TAcc_FrmRepAccBalance::SetRepStyle(TRepStyle &RepStyle)
{
    // The engine gives a portrait A4 to a page neither set up nor stored: the page is then
    // the window's to choose by the columns shown.
    const bool unset = !RepStyle.SetupForm && !RepStyle.LoadFromDb;
    // unset is worked out before this call, which receives RepStyle by reference and may change
    // the flags it depends on.
    TAcc_FrmRepGrid::SetRepStyle(RepStyle);
    RepStyle.FormStyle = 0;
    // A page that was set up or loaded from the database keeps its size and orientation.
    if (unset) {
        // All four pairs need the width of a landscape page: A4 turned (the page keeps its
        // upright size and the orientation turns it).
        const bool all = StyleTag() == 2;
        // The totals and balances styles show three pairs and stay upright; only the style with
        // all four is turned.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = quint8(all ? vrpoLandscape : vrpoPortrait);
    }
}

void RegisterAccTotalReports()
{
    // A window is found by its registered name, so a string changed here must also change wherever
    // the window is opened by it.
    RegisterFormClass<TAcc_FrmRepAccTotalTrans>(QStringLiteral("TAcc_FrmRepAccTotalTrans"), true);
    RegisterFormClass<TAcc_FrmRepAccTotalTransCost>(QStringLiteral("TAcc_FrmRepAccTotalTransCost"), true);
    RegisterFormClass<TAcc_FrmRepAccCostsTotalTrans>(QStringLiteral("TAcc_FrmRepAccCostsTotalTrans"), true);
    RegisterFormClass<TAcc_FrmRepAccBalance>(QStringLiteral("TAcc_FrmRepAccBalance"), true);
}
