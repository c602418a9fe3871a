/*
 * Builds the account statement windows on one shared base. A window's GetSql names the script,
 * CreatRepData runs it and hands the server's rows to Reshape, and stRows turns them in one
 * forward pass into a memory set with running balances split into debit and credit.
 * OnGetDataComplete then fills the footer from that set and GetGridColText formats the cells. The
 * field order ties these parts together: money first, then description, date, entry number and
 * document id, with MoneyCols and IsBalanceCol describing the money part. For printing,
 * OnCreateSec places fields by code and RepReadTextField supplies the text for a code.
 */
#include "reports/accounts/FrmRepAccStatement.h"

#include <QCheckBox>
#include <QMetaType>
#include <QVariant>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/AccCacheLists.h"
#include "accounts/LedgerQueries.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "accounts/reports/FrmRepCost.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// Shared by the calls of CreateArrayText below, so that the currency band and the group captions
// print alike.
constexpr unsigned StGroupFill = 0xDFDFDF;

// Any language other than loArabic gets the Latin text. Both literals are decoded as UTF-8.
QString stTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// An amount of a row: the rows keep amounts as whole numbers of the smallest unit; the
// scripts give them as numbers (or text).
Money stMoney(const QVariant &Value)
{
    // The type decides the scale: a LongLong of 1250 is 1250 smallest units, while a Double of
    // 1250 is the amount 1250. The money fields written by stPutValue hold raw units and belong to
    // the first case.
    switch (Value.typeId()) {
    case QMetaType::LongLong:
        return Money::fromRaw(Value.toLongLong());
    case QMetaType::Double:
        return Money::fromDouble(Value.toDouble());
    default:
        return Money::fromString(Value.toString());
    }
}

// A balance as its debit and credit sides (a debit is negative).
void stSides(Money V, Money &Debit, Money &Credit)
{
    // At most one side is non-zero: -50 gives debit 50 and credit 0, 50 gives debit 0 and credit
    // 50, and zero gives two zeros.
    Debit = V < Money() ? -V : Money();
    Credit = V > Money() ? V : Money();
}

// Where a statement script keeps what the window shows.
struct StCols {
    // Field indexes within a script's row, filled by position in braces, so the order of the
    // members matters. Value is the only value column, or the local one when stRows also gets a
    // ForeignValue.
    int DocId, EntryId, Code, Date, Discrip, Value;
};

// The balance and movement of one value column, from a running balance: four fields from
// Out.
void stPutValue(TMemoryRecordSet &Out, qint64 Row, int At, Money &Running, Money Value, bool Opening)
{
    // Running belongs to the caller and is carried from row to row, so the rows must come in
    // order. Example: an opening value of 100 gives a credit balance of 100 and no movement; a
    // following -130 makes Running -30, shown as a debit balance of 30 with a debit movement of
    // 130.
    Running += Value;
    Money d, c;
    stSides(Running, d, c);
    // Raw units are stored to match the LongLong case of stMoney; a formatted amount here would be
    // read back on another scale.
    Out.SetInt64Value(Row, At, d.raw());
    Out.SetInt64Value(Row, At + 1, c.raw());
    // The row before the period carries the balance, not a movement of the period.
    Money md, mc;
    // On the opening row md and mc stay at zero, and the two movement fields are still written.
    if (!Opening)
        stSides(Value, md, mc);
    Out.SetInt64Value(Row, At + 2, md.raw());
    Out.SetInt64Value(Row, At + 3, mc.raw());
}

// An amount of the current row of the script: read from the server's text when the set has
// it (exact, and no conversion on the way), else from the value.
Money stField(TAbstractRecordSet *Lines, int Field)
{
    // The length goes along with the pointer, so the text needs no terminating zero. A null
    // pointer falls through to the field's value.
    if (const char *p = Lines->GetRawData(Field))
        return Money::fromString(QString::fromLatin1(p, Lines->GetRawDataLength(Field)));
    return stMoney(Lines->GetFieldValue(Field));
}

// ForeignValue -1 means one value column and four money fields, eight fields in all. Otherwise the
// foreign value fills fields 0 to 3, the local one fields 4 to 7, and the set has twelve. The text
// fields follow the money in the order GetGridColText expects. A missing set or one with too few
// fields gives null.
std::unique_ptr<TAbstractRecordSet> stRows(TAbstractRecordSet *Lines, const StCols &C, int ForeignValue)
{
    if (!Lines)
        return nullptr;
    // Checking the value fields covers the others, which lie to their left: the plain statement
    // needs 7 + 1 = 8 fields, the mixed one max(8, 9) + 1 = 10. The OrderIdx at the end is not
    // needed.
    const int need = qMax(C.Value, ForeignValue) + 1;
    if (Lines->FieldsCount() < need)
        return nullptr;
    const int money = ForeignValue >= 0 ? 8 : 4;
    auto out = std::make_unique<TMemoryRecordSet>();
    out->SetFieldsCount(money + 4);
    for (int c = 0; c < money; ++c)
        out->SetFieldType(c, ftInt64);
    // The two fields left without a type here, money and money + 2, take the description and the
    // code as text.
    out->SetFieldType(money + 1, ftInteger);
    out->SetFieldType(money + 3, ftInt64);
    const qint64 rows = Lines->RowCount();
    // Sized once before the loop, because the rows are written by index and not appended.
    out->SetRowCount(rows);
    // Two balances, so that amounts of different currencies are never added together. Both start
    // at zero, since the opening row brings in what came before the period. With one value column
    // only the first is used.
    Money running, runningLocal;
    // The rows are walked forward once.
    for (qint64 r = 0; r < rows && Lines->MoveTo(r); ++r) {
        const qint64 doc = Lines->GetFieldValue(C.DocId).toLongLong();
        // Both ids must be 0: a line without a document but with an entry id is a real line and
        // keeps its movement.
        const bool opening = doc == 0 && Lines->GetFieldValue(C.EntryId).toLongLong() == 0;
        if (ForeignValue >= 0) {
            stPutValue(*out, r, 0, running, stField(Lines, ForeignValue), opening);
            stPutValue(*out, r, 4, runningLocal, stField(Lines, C.Value), opening);
        } else {
            stPutValue(*out, r, 0, running, stField(Lines, C.Value), opening);
        }
        out->SetStringValue(r, money, Lines->GetFieldValue(C.Discrip).toString());
        out->SetIntegerValue(r, money + 1, Lines->GetFieldValue(C.Date).toInt());
        out->SetStringValue(r, money + 2, Lines->GetFieldValue(C.Code).toString());
        out->SetInt64Value(r, money + 3, doc);
    }
    return out;
}

} // namespace

// Statement: DocId, EntryId, DocCode, DocDate, Discrip, Debit, Credit, ValueL, OrderIdx.
std::unique_ptr<TAbstractRecordSet> AccStatementRows(TAbstractRecordSet *Lines)
{
    // ValueL at index 7 is signed, and the debit and credit sides are worked out from it again, so
    // the script's own Debit and Credit fields are not read. The -1 says that there is no second
    // value column.
    return stRows(Lines, {0, 1, 2, 3, 4, 7}, -1);
}

// Foreign: DocId, EntryId, DocCode, DocDate, Discrip, CurrencyId, Factor, Debit, Credit,
// ValueF, OrderIdx.
std::unique_ptr<TAbstractRecordSet> AccStatementForRows(TAbstractRecordSet *Lines)
{
    // ValueF at index 9 takes the place of the local value, so balance and movement run in the
    // foreign currency.
    return stRows(Lines, {0, 1, 2, 3, 4, 9}, -1);
}

// Mixed: DocId, EntryId, DocCode, DocDate, Discrip, CurrencyId, CurrencyName, Factor,
// ValueL, ValueF, OrderIdx.
std::unique_ptr<TAbstractRecordSet> AccStatementMixRows(TAbstractRecordSet *Lines)
{
    // ValueL at index 8 is the local value and ValueF at 9 the foreign one, which stRows puts
    // first in the row.
    return stRows(Lines, {0, 1, 2, 3, 4, 8}, 9);
}

// ---- what the statements share ----------------------------------------------------------------

TAccStatementBase::TAccStatementBase(QWidget *AOwner, int DetailCols, const QList<QPair<int, int>> &Header,
                                     const QList<QPair<int, int>> &Footer)
    : TAcc_FrmRepGrid(AOwner)
{
    // Closing the window destroys it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateAccRepControls(DetailCols, Header, Footer);
    // Amounts to the right; the date and number centred. The description reads from its
    // start in the language's direction: centred, a long one lost both its ends.
    const int money = DetailCols - 3;
    // The last three columns are description, date and number. With 7 columns money is 4: 0 to 3
    // go right, 4 follows the text direction, 5 and 6 are centred. With 11 columns money is 8 and
    // the same rule holds.
    for (int c = 0; c < DetailCols; ++c)
        DetailsGrid->Columns()->Items(c)->SetAlignment(c < money ? vcaRightJustify : c == money ? vcaBidi : vcaCenter);
}

void TAccStatementBase::FormCreate()
{
    TAcc_FrmRepGrid::FormCreate();
    // The period starts at today's date at both ends.
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo})
        d->SetMyDate(Date());
    // The header's second row shows nothing.
    if (HeaderGrid->RowCount() > 1)
        HeaderGrid->SetRowHeights(1, 0);
    // Shows zeros under the money columns until data arrives. MoneyCols is virtual: called from
    // this class's constructor it would give 4 even for the mixed statement, which has 8.
    SetFooter(QList<Money>(MoneyCols()));
}

// One caption for each header span, in order: balance 0-1, movement 2-3, description 4, entry 5-6.
// A window with other spans has to override this.
QStringList TAccStatementBase::HeaderCaptions() const
{
    const TLangOption l = Lang();
    return {stTxt(l, "Balance", "الرصيد"), stTxt(l, "Movement", "حركة"), stTxt(l, "Description", "الشرح"),
            stTxt(l, "Entry", "القيد")};
}

// One caption per detail column, seven here. The description's is blank, because the group caption
// above it already names the column.
QStringList TAccStatementBase::DetailCaptions() const
{
    const TLangOption l = Lang();
    return {stTxt(l, "Debit", "مدين"), stTxt(l, "Credit", "دائن"), stTxt(l, "Debit", "مدين"),
            stTxt(l, "Credit", "دائن"), QString(),  stTxt(l, "Entry Date", "تاريخ القيد"),
            stTxt(l, "Entry No.", "رقم القيد")};
}

void TAccStatementBase::LoadFormStrings()
{
    setWindowTitle(ReportTitle());
    HeaderGrid->SetColsCaptions(HeaderCaptions());
    DetailsGrid->SetColsCaptions(DetailCaptions());
    // The last footer span lies under the text columns and takes the word Total; the spans before
    // it hold the amounts set by SetFooter.
    SetFooterText(int(FooterSpans.size()) - 1, FormMsg(this, QStringLiteral("Total"), "Total", "الاجمـــالي"));
    TAcc_FrmRepGrid::LoadFormStrings();
}

// The server's set lives only until this returns, so Reshape must copy what it keeps. An empty
// script, a missing engine or a set that cannot be had gives null.
std::unique_ptr<TAbstractRecordSet> TAccStatementBase::CreatRepData(const QString &Sql)
{
    if (Sql.isEmpty() || !AppBaseEngine)
        return nullptr;
    // The script's rows straight from the server; only the window's rows are kept.
    std::unique_ptr<TAbstractRecordSet> lines = AppBaseEngine->CreateRecordSet(Sql);
    return lines ? Reshape(lines.get()) : nullptr;
}

// The field is known by its position alone: below m an amount, m the description, m + 1 the date,
// and the entry number is shown as it stands. A day number of 0 or less, as on a row without a
// date, shows as blank.
QString TAccStatementBase::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    const int m = MoneyCols();
    if (ACol < m)
        return MoneyFmt(stMoney(Value));
    if (ACol == m)
        return AccSpecialText(this, Value.toString(), TAccSpecials::Funds);
    if (ACol == m + 1) {
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    return Value.toString();
}

// Value c goes to footer cell c, which holds as long as the footer spans begin with one
// single-column span for each money column.
void TAccStatementBase::SetFooter(const QList<Money> &Values)
{
    for (int c = 0; c < Values.size(); ++c)
        SetFooterText(c, MoneyFmt(Values[c]));
}

// Reads the footer back in span order, with the Total caption as the last text.
QStringList TAccStatementBase::FooterTexts() const
{
    QStringList out;
    for (int c = 0; c < FooterSpans.size(); ++c)
        out << FooterText(c);
    return out;
}

void TAccStatementBase::OnGetDataComplete()
{
    TAcc_FrmRepGrid::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    // Without data the footer shows zeros, as the list below starts with default amounts.
    const qint64 n = d ? d->RowCount() : 0;
    QList<Money> footer(MoneyCols());
    for (int c = 0; c < MoneyCols(); ++c) {
        // The rows already carry a running balance, so the last one is the closing balance and
        // adding them up would count earlier lines again. Movements are summed. Example: an
        // opening credit of 100 and a debit line of 130 end with a debit balance of 30, debit
        // movement 130 and credit movement 0.
        if (IsBalanceCol(c)) {
            if (n > 0)
                footer[c] = stMoney(d->GetValue(n - 1, c));
        } else {
            for (qint64 r = 0; r < n; ++r)
                footer[c] += stMoney(d->GetValue(r, c));
        }
    }
    SetFooter(footer);
}

// ---- the statement ---------------------------------------------------------------------------

TAcc_FrmRepAccStatement::TAcc_FrmRepAccStatement(QWidget *AOwner)
    : TAccStatementBase(AOwner, 7, {{0, 1}, {2, 3}, {4, 4}, {5, 6}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}})
{
    setObjectName(QStringLiteral("Acc_FrmRepAccStatement"));
}

void TAcc_FrmRepAccStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 122;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccStatement::ReportTitle() const
{
    return stTxt(Lang(), "Account Statement", "كشف حساب");
}

QString TAcc_FrmRepAccStatement::GetSql()
{
    return GetRepAccStatement(Fd, Td, RepAccount);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccStatement::Reshape(TAbstractRecordSet *Lines)
{
    return AccStatementRows(Lines);
}

// Sets the controls as well as the report's own fields. GetSql reads Fd, Td and RepAccount and not
// the controls, so both must be given the same account and period, or the window would show one
// period and list another. A day of 0 leaves its box unticked.
void TAcc_FrmRepAccStatement::DisplayAccTrans(quint32 AccId, const QString &AccCode, const QString &AccName,
                                              int FirstDay, int LastDay)
{
    Period->EdtFrom->SetMyDate(qMax(0, FirstDay));
    Period->EdtTo->SetMyDate(qMax(0, LastDay));
    rAccCode = AccCode;
    rAccName = AccName;
    RepAccount = AccId;
    Fd = FirstDay;
    Td = LastDay;
    Period->ChkFrom->setChecked(FirstDay > 0);
    Period->ChkTo->setChecked(LastDay > 0);
    // A code the tree does not hold leaves its selection as it was.
    Tree->FindAccount(AccCode);
    DisplayReport();
}

// ---- the cost-centre statement ---------------------------------------------------------------

TAcc_FrmRepAccStatementCost::TAcc_FrmRepAccStatementCost(QWidget *AOwner) : TAcc_FrmRepAccStatement(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepAccStatementCost"));
    // The cost panel comes with the shared controls; this window makes it visible so that a centre
    // can be chosen.
    PanCost->show();
}

void TAcc_FrmRepAccStatementCost::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 143;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepAccStatementCost::ReportTitle() const
{
    return stTxt(Lang(), "Statement with Cost Centres", "كشف حساب بمراكز التكلفة");
}

QString TAcc_FrmRepAccStatementCost::GetSql()
{
    // Whichever script is chosen, its rows pass through the inherited Reshape, so both must
    // deliver the fields AccStatementRows expects.
    if (WorkCostCenter() == 0)
        return TAcc_FrmRepAccStatement::GetSql();
    return GetRepAccStatementCost(Fd, Td, RepAccount, WorkCostCenter());
}

QString TAcc_FrmRepAccStatementCost::RepReadTextField(int FieldCode)
{
    // Code 12 is the field OnCreateSec puts on the second header line. Label and centre name are
    // taken from the controls at the moment the text is asked for.
    if (FieldCode == 12)
        return ac(PanCost->LblCost->text()) + QLatin1Char(' ') + PanCost->EdtCostName->text();
    return TAcc_FrmRepAccStatement::RepReadTextField(FieldCode);
}

// For the table header the grid base is called by name, passing over the overrides of the classes
// in between, because the header lines are placed here. Other sections, and a null one, go to the
// parent class unchanged.
void TAcc_FrmRepAccStatementCost::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (SecId != rsTableHeader || !Sec) {
        TAcc_FrmRepAccStatement::OnCreateSec(Sec, SecId, RepStyle);
        return;
    }
    // The account and the period on the first line, the cost centre on the second, the
    // captions on the third.
    report::TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    // The vertical positions are multiples of h: the first line at 0, the cost centre at h, the
    // captions at 2 * h.
    const double h = rowHeightMm(DetailsGrid);
    {
        // The block ends the life of the font object before the section's default font is read and
        // changed below.
        SectionFont font(Sec, 12, true);
        textField(Sec, 10, 0, 0, 80, h, build::taBidi, vrhfaNone);
        textField(Sec, 11, 85, 0, 100, h, build::taBidi, vrhfaNone);
        textField(Sec, 12, 0, h, 80, h, build::taBidi, vrhfaNone);
        const std::vector<float> widths = SpanWidthsMm(HeaderSpans);
        // The map leaves the captions in the order of their widths: four header spans give {0, 1,
        // 2, 3}.
        std::vector<int> maps(widths.size());
        for (int i = 0; i < int(maps.size()); ++i)
            maps[i] = i;
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(maps.size()) - 1, 2 * h, h,
                        GetRep()->Page_NetWidth(), nullptr, StGroupFill);
    }
    // f is a copy, so the new size and style take effect only when it is handed back with
    // SetDefFont.
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

// ---- the foreign currency statement ----------------------------------------------------------

TAcc_FrmRepAccStatementFor::TAcc_FrmRepAccStatementFor(QWidget *AOwner)
    : TAccStatementBase(AOwner, 7, {{0, 1}, {2, 3}, {4, 4}, {5, 6}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}})
{
    setObjectName(QStringLiteral("Acc_FrmRepAccStatementFor"));
    // The window owns the panel and the panel its labels through the Qt parent, so nothing here is
    // deleted by hand.
    PanCurrency = new QWidget(ClientArea());
    PanCurrency->setObjectName(QStringLiteral("PanCurrency"));
    auto *row = new QHBoxLayout(PanCurrency);
    row->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(PanCurrency);
    Label1->setObjectName(QStringLiteral("Label1"));
    LblCurrency = new QLabel(PanCurrency);
    LblCurrency->setObjectName(QStringLiteral("LblCurrency"));
    row->addWidget(Label1);
    row->addWidget(LblCurrency, 1);
    // Index 1 places the panel straight after the first item of the filter layout.
    FilterLayout->insertWidget(1, PanCurrency);
}

void TAcc_FrmRepAccStatementFor::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 131;
    ADesignLang = loLatin;
}

void TAcc_FrmRepAccStatementFor::LoadFormStrings()
{
    Label1->setText(stTxt(Lang(), "Currency :", "العملة :"));
    // The chosen account's currency, named again in a new language.
    if (FCurrencyId != 0)
        LblCurrency->setText(GetCurrencyName(FCurrencyId));
    TAccStatementBase::LoadFormStrings();
}

// The base takes over the choice first. A null item leaves the last currency and its name in
// place.
void TAcc_FrmRepAccStatementFor::TreeItemChanged(TCustomAccount *Item)
{
    TAccStatementBase::TreeItemChanged(Item);
    if (!Item)
        return;
    FCurrencyId = Item->CurrencyId();
    LblCurrency->setText(GetCurrencyName(FCurrencyId));
}

QString TAcc_FrmRepAccStatementFor::ReportTitle() const
{
    return stTxt(Lang(), "Foreign Currency Statement", "كشف حساب بعملة أجنبية");
}

QString TAcc_FrmRepAccStatementFor::GetSql()
{
    return GetRepAccStatementFor(Fd, Td, RepAccount);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccStatementFor::Reshape(TAbstractRecordSet *Lines)
{
    return AccStatementForRows(Lines);
}

// ---- the mixed statement ---------------------------------------------------------------------

TAcc_FrmRepAccStatementMix::TAcc_FrmRepAccStatementMix(QWidget *AOwner)
    : TAccStatementBase(AOwner, 11, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 8}, {9, 10}},
                        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 10}})
{
    setObjectName(QStringLiteral("Acc_FrmRepAccStatementMix"));
    // Three bands, matching the spans in RepGridColsChanged: foreign money, local money, and the
    // text columns.
    CurrencyGrid = CostRepBandGrid(ClientArea(), "CurrencyGrid", 3);
    // Above the header grid, in the column of the grids.
    for (QVBoxLayout *l : ClientArea()->findChildren<QVBoxLayout *>())
        if (const int at = l->indexOf(HeaderGrid); at >= 0) {
            // indexOf gives -1 for the layouts that do not hold the header grid. Inserting at its
            // index moves the header grid one place down, and the search ends there because a
            // widget sits in one layout at a time.
            l->insertWidget(at, CurrencyGrid);
            break;
        }
}

void TAcc_FrmRepAccStatementMix::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 132;
    ADesignLang = loLatin;
}

// Serves the grid on screen and, through RepReadTextField, the printed page, so both show the same
// three texts. Without an account, or when the currency's name is empty, the first is the general
// caption.
QStringList TAcc_FrmRepAccStatementMix::CurrencyCaptions() const
{
    const TLangOption l = Lang();
    // The chosen account's currency in the window's language (named again in a new one).
    const QString name = FCurrencyId != 0 ? GetCurrencyName(FCurrencyId) : QString();
    return {name.isEmpty() ? stTxt(l, "Foreign Currency", "عملة أجنبية") : name,
            stTxt(l, "Local Currency", "عملة محلية"), stTxt(l, "Operation", "العملية")};
}

void TAcc_FrmRepAccStatementMix::LoadFormStrings()
{
    CurrencyGrid->SetColsCaptions(CurrencyCaptions());
    TAccStatementBase::LoadFormStrings();
}

// The captions are set again at once, as the first of them depends on the account's currency. A
// null item keeps the previous one.
void TAcc_FrmRepAccStatementMix::TreeItemChanged(TCustomAccount *Item)
{
    TAccStatementBase::TreeItemChanged(Item);
    if (!Item)
        return;
    FCurrencyId = Item->CurrencyId();
    CurrencyGrid->SetColsCaptions(CurrencyCaptions());
}

QString TAcc_FrmRepAccStatementMix::ReportTitle() const
{
    return stTxt(Lang(), "Combined Statement", "كشف حساب مجمع");
}

// Six captions for six header spans: the balance and movement pair stands twice, first for the
// foreign and then for the local currency.
QStringList TAcc_FrmRepAccStatementMix::HeaderCaptions() const
{
    const TLangOption l = Lang();
    return {stTxt(l, "Balance", "الرصيد"),     stTxt(l, "Movement", "حركة"), stTxt(l, "Balance", "الرصيد"),
            stTxt(l, "Movement", "حركة"),      stTxt(l, "Description", "الشرح"), stTxt(l, "Entry", "القيد")};
}

// Four debit and credit pairs give 8 captions; the blank description, the date and the number make
// 11, one for each column.
QStringList TAcc_FrmRepAccStatementMix::DetailCaptions() const
{
    const TLangOption l = Lang();
    QStringList c;
    for (int i = 0; i < 4; ++i)
        c << stTxt(l, "Debit", "مدين") << stTxt(l, "Credit", "دائن");
    c << QString() << stTxt(l, "Entry Date", "تاريخ القيد") << stTxt(l, "Entry No.", "رقم القيد");
    return c;
}

QString TAcc_FrmRepAccStatementMix::GetSql()
{
    return GetRepAccStatementMix(Fd, Td, RepAccount);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepAccStatementMix::Reshape(TAbstractRecordSet *Lines)
{
    return AccStatementMixRows(Lines);
}

// Keeps the currency bands as wide as the detail columns beneath them whenever those change. While
// either grid is missing, only the base's part is done.
void TAcc_FrmRepAccStatementMix::RepGridColsChanged()
{
    TAccStatementBase::RepGridColsChanged();
    if (!CurrencyGrid || !DetailsGrid)
        return;
    const int spans[3][2] = {{0, 3}, {4, 7}, {8, 10}};
    for (int i = 0; i < 3; ++i) {
        // The end of a span is held to the last existing column, and a band gets a width of at
        // least 1 even if its columns add up to nothing.
        const int to = qMin(spans[i][1], DetailsGrid->ColCount() - 1);
        CurrencyGrid->Columns()->Items(i)->SetWidth(qMax(1, SumOfGridColWidths(spans[i][0], to)));
    }
}

QString TAcc_FrmRepAccStatementMix::RepReadTextField(int FieldCode)
{
    // OnCreateSec numbers the currency band from 1500, so code 1501 is caption 1, the local
    // currency. Beyond the three captions value() returns an empty text.
    if (FieldCode >= 1500 && FieldCode <= 1999)
        return CurrencyCaptions().value(FieldCode - 1500);
    return TAccStatementBase::RepReadTextField(FieldCode);
}

// Laid out as in the cost-centre statement, with the grid base called by name for the table
// header, but with the currency band on the second line.
void TAcc_FrmRepAccStatementMix::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (SecId != rsTableHeader || !Sec) {
        TAccStatementBase::OnCreateSec(Sec, SecId, RepStyle);
        return;
    }
    // The period and the account on the first line, the currencies on the second, the
    // captions on the third.
    report::TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    const double h = rowHeightMm(DetailsGrid);
    {
        SectionFont font(Sec, 12, true);
        textField(Sec, 10, 1, 0, 80, h, build::taBidi, vrhfaNone);
        textField(Sec, 11, 85, 0, 100, h, build::taBidi, vrhfaNone);
        const double net = GetRep()->Page_NetWidth();
        // The same column ranges as the spans in RepGridColsChanged; a change to one must be made
        // in the other, or the printed bands no longer match the screen.
        const std::vector<float> currencies{float(SumOfDetailsWidths(0, 3)), float(SumOfDetailsWidths(4, 7)),
                                            float(SumOfDetailsWidths(8, 10))};
        CreateArrayText(Sec, rsTableHeader, 1500, currencies, {0, 1, 2}, 0, 2, h, h, net, nullptr, StGroupFill);
        const std::vector<float> widths = SpanWidthsMm(HeaderSpans);
        std::vector<int> maps(widths.size());
        for (int i = 0; i < int(maps.size()); ++i)
            maps[i] = i;
        // The group captions start at 2 * h, right under the currency band, which begins at h and
        // is h high.
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(maps.size()) - 1, 2 * h, h, net, nullptr,
                        StGroupFill);
    }
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

// ---- opening a statement from elsewhere ------------------------------------------------------

void DisplayAccTrans(QWidget *Owner, quint32 AccId, const QString &AccCode, const QString &AccName, int FirstDay,
                     int LastDay)
{
    // Without the helper nothing opens. The cast gives null both for no window and for a window of
    // another class, and then the call ends quietly.
    if (!AppBaseHelper)
        return;
    auto *f = dynamic_cast<TAcc_FrmRepAccStatement *>(
        AppBaseHelper->ShowFormX(QStringLiteral("TAcc_FrmRepAccStatement"), Owner));
    if (!f)
        return;
    f->DisplayAccTrans(AccId, AccCode, AccName, FirstDay, LastDay);
    f->raise();
    f->activateWindow();
}

void RegisterAccStatementReports()
{
    // Statements opened from other windows come through the ledger's hook.
    FDisplayAccTrans = DisplayAccTrans;
    // The first name is the one DisplayAccTrans asks ShowFormX for, so the two strings must stay
    // equal.
    RegisterFormClass<TAcc_FrmRepAccStatement>(QStringLiteral("TAcc_FrmRepAccStatement"), true);
    RegisterFormClass<TAcc_FrmRepAccStatementCost>(QStringLiteral("TAcc_FrmRepAccStatementCost"), true);
    RegisterFormClass<TAcc_FrmRepAccStatementFor>(QStringLiteral("TAcc_FrmRepAccStatementFor"), true);
    RegisterFormClass<TAcc_FrmRepAccStatementMix>(QStringLiteral("TAcc_FrmRepAccStatementMix"), true);
}
