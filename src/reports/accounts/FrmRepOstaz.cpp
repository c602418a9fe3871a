/*
 * Shows entry lines in two windows, the ledger of one account and the entries of a period. In
 * both, the display button stores the user's choices in members, ReadPeriod takes the dates and
 * DisplayReport runs the report. GetSql builds the statement from those members and not from the
 * controls, so they must be set before DisplayReport. CreatRepData hands the statement to
 * AccLedgerRows, which brings two differently ordered results into one eight-field row; that is
 * why both windows can share the column layout, the cell formatting and document field 7.
 * OnGetDataComplete then writes the totals into the footer.
 */
#include "reports/accounts/FrmRepOstaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <cmath>

#include "accounts/LedgerQueries.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "accounts/AccCacheLists.h"
#include "accounts/forms/AccPanelTree.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Latin is the fallback for every language other than Arabic. The literals hold UTF-8, hence
// fromUtf8.
QString olTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// Columns of both windows: the entry (number, date), the description, debit and credit,
// the account.
const QList<QPair<int, int>> OlHeader = {{0, 1}, {2, 2}, {3, 4}, {5, 5}};
// Each pair is the first and last grid column that one cell spans. The footer's first cell spans
// columns 0 to 2, so SetFooterText counts cells and not columns: 1 is under debit (column 3), 2
// under credit (column 4) and 3 under the account (column 5).
const QList<QPair<int, int>> OlFooter = {{0, 2}, {3, 3}, {4, 4}, {5, 5}};

// A balance as an amount and its side: credit less debit below 0 is a debit balance.
QString olBalanceText(TLangOption l, qint64 CreditLessDebit)
{
    // The balance comes in ten-thousandths: -12500 is shown as the amount 1.25 with the side
    // "Debit". The sign is dropped here because the side word carries it.
    const QString amount = AccMoneyText(double(std::llabs(CreditLessDebit)) / 10000);
    // A balance of exactly 0 has no side, and the text then ends after the amount.
    const QString side = CreditLessDebit < 0 ? olTxt(l, "Debit", "مدين")
                         : CreditLessDebit > 0 ? olTxt(l, "Credit", "دائن")
                                               : QString();
    return olTxt(l, "Balance", "الرصيد") + QLatin1Char(' ') + amount + (side.isEmpty() ? QString() : QLatin1Char(' ') + side);
}

QStringList olHeaderCaptions(TLangOption l)
{
    return {olTxt(l, "Entry", "القيد"), olTxt(l, "Description", "الشرح"), olTxt(l, "Movement", "حركة"),
            olTxt(l, "Account", "الحساب")};
}

QStringList olDetailCaptions(TLangOption l)
{
    return {olTxt(l, "Entry No.", "رقم القيد"), olTxt(l, "Entry date", "تاريخ القيد"), QString(),
            olTxt(l, "Debit", "مدين"), olTxt(l, "Credit", "دائن"), QString()};
}

// Needs the grid's columns to exist, so the constructors call it after CreateAccRepControls.
void olAlign(TCustomVStringGrid *G)
{
    for (int c : {0, 1})
        G->Columns()->Items(c)->SetAlignment(vcaCenter);
    // The description reads from its start in the language's direction and a long one loses
    // only its end (centred, it lost both).
    G->Columns()->Items(2)->SetAlignment(vcaBidi);
    for (int c : {3, 4})
        G->Columns()->Items(c)->SetAlignment(vcaRightJustify);
}

// Formats one cell for both windows. SpecialCol is the column whose text may hold a marker instead
// of a plain name: 5 in the ledger, 2 in the entries review. The date and amount columns are
// tested first, so a SpecialCol of 1, 3 or 4 would have no effect.
QString olCell(TAcc_FrmRepGrid *F, int ACol, const QVariant &Value, TAccSpecials Specials, int SpecialCol)
{
    if (ACol == 1) {
        // The date is kept as a day number; 0 or an empty value gives an empty cell rather than a
        // date.
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day, 0) : QString();
    }
    if (ACol == 3 || ACol == 4)
        return MoneyFmt(Money::fromString(Value.toString()));
    if (ACol == SpecialCol)
        return AccSpecialText(F, Value.toString(), Specials);
    return Value.toString();
}

} // namespace

// Reads the statement and copies its fields into the row order that the grids, the footer sums and
// EntryDocField rely on. A new output field has to be added to the types and to both branches
// below. An empty statement, or no engine, gives null.
std::unique_ptr<TAbstractRecordSet> AccLedgerRows(const QString &Sql, bool LedgerRows)
{
    if (Sql.isEmpty() || !AppBaseEngine)
        return nullptr;
    // Read once from the server's result straight into the window's rows.
    std::unique_ptr<TAbstractRecordSet> src = AppBaseEngine->CreateRecordSet(Sql);
    // The ledger branch reads up to field 11 and the review branch up to field 8, so they need 12
    // and 9 fields. A narrower or null result is handed back as it came, without reordering.
    if (!src || src->FieldsCount() < (LedgerRows ? 12 : 9))
        return src;
    auto out = std::make_unique<TMemoryRecordSet>();
    // Six shown columns, plus the entry id (6) and the document id (7), which the grids have no
    // column for.
    out->SetFieldsCount(8);
    for (int c : {1})
        out->SetFieldType(c, ftInteger);
    for (int c : {3, 4})
        out->SetFieldType(c, ftNumeric);
    for (int c : {6, 7})
        out->SetFieldType(c, ftInt64);
    for (int c : {0, 2, 5})
        out->SetFieldType(c, ftString);
    const qint64 n = src->RowCount();
    out->SetRowCount(n);
    for (qint64 r = 0; r < n && src->MoveTo(r); ++r) {
        // Reads from the row src stands on, so it is valid only after the loop's MoveTo has
        // succeeded.
        const auto f = [&src](int Field) { return src->GetFieldValue(Field); };
        if (LedgerRows) {
            out->SetValue(r, 0, f(3));
            out->SetValue(r, 1, f(4));
            // From here the ledger's source fields run two or three places ahead of the output:
            // debit is taken from 6 and credit from 7, while the review has them in 7 and 8.
            out->SetValue(r, 2, f(5));
            out->SetValue(r, 3, f(6));
            out->SetValue(r, 4, f(7));
            // Without one other account (0 or -1) the line's other side is several accounts.
            out->SetValue(r, 5, f(9).toLongLong() > 0 ? f(11) : QVariant(QStringLiteral("<-10>")));
            out->SetValue(r, 6, f(2));
            out->SetValue(r, 7, f(1));
        } else {
            // Field 6 is preferred as the description; field 3 fills in when it is empty.
            const QString discrip = f(6).toString();
            out->SetValue(r, 0, f(1));
            out->SetValue(r, 1, f(2));
            out->SetValue(r, 2, discrip.isEmpty() ? f(3) : QVariant(discrip));
            out->SetValue(r, 3, f(7));
            out->SetValue(r, 4, f(8));
            out->SetValue(r, 5, f(5));
            out->SetValue(r, 6, f(4));
            out->SetValue(r, 7, f(0));
        }
    }
    return out;
}

// ---- the general ledger ----------------------------------------------------------------------

TAcc_FrmRepOstaz::TAcc_FrmRepOstaz(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepOstaz"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Creates the grid that olAlign works on, so it has to come first.
    CreateAccRepControls(6, OlHeader, OlFooter);
    olAlign(DetailsGrid);
    RadCredit = new QRadioButton(ClientArea());
    RadCredit->setObjectName(QStringLiteral("RadCredit"));
    RadDebit = new QRadioButton(ClientArea());
    RadDebit->setObjectName(QStringLiteral("RadDebit"));
    RadAll = new QRadioButton(ClientArea());
    RadAll->setObjectName(QStringLiteral("RadAll"));
    RadAll->setChecked(true);
    // Counting starts at 1 so that the three buttons follow whatever stands first in the filter
    // row.
    int at = 1;
    for (QRadioButton *b : {RadCredit, RadDebit, RadAll})
        FilterLayout->insertWidget(at++, b);
    // Only the to-date is ticked at first.
    Period->ChkTo->setChecked(true);
}

void TAcc_FrmRepOstaz::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 121;
    ADesignLang = loLatin;
}

void TAcc_FrmRepOstaz::LoadFormStrings()
{
    const TLangOption l = Lang();
    // Named as the menu entry that opens it.
    setWindowTitle(olTxt(l, "General Ledger", "دفتر الأستاذ"));
    // The captions are crossed against the member names: RadCredit reads "Debit" and selects debit
    // lines, RadDebit the reverse. ShowLedger follows the captions, so swapping only one of the
    // two places would show the wrong side.
    RadCredit->setText(olTxt(l, "Debit", "مدين"));
    RadDebit->setText(olTxt(l, "Credit", "دائن"));
    RadAll->setText(olTxt(l, "All", "الكل"));
    HeaderGrid->SetColsCaptions(olHeaderCaptions(l));
    DetailsGrid->SetColsCaptions(olDetailCaptions(l));
    SetFooterText(0, olTxt(l, "Total", "الاجمـــالي"));
    TAcc_FrmRepGrid::LoadFormStrings();
}

// The balance text in the footer is composed in the language of the moment, so it has to be built
// again along with the report.
void TAcc_FrmRepOstaz::LangChanged()
{
    TAcc_FrmRepGrid::LangChanged();
    // The report is shown again for the account chosen now (what was said about a main
    // account is not said again).
    ShowLedger(false);
}

void TAcc_FrmRepOstaz::BtnDisplayReportClick()
{
    ShowLedger(true);
}

// Common path of the button and the language change. When TakeReportedAccount returns false
// nothing is touched, and the report already shown stays.
void TAcc_FrmRepOstaz::ShowLedger(bool SayWhyEmpty)
{
    if (!TakeReportedAccount())
        return;
    // Both radio buttons are tested and "All" is the remainder, so the filter starts again from 0
    // at each display.
    TransType = 0;
    if (RadCredit->isChecked())
        TransType = 1;
    else if (RadDebit->isChecked())
        TransType = 2;
    ReadPeriod();
    DisplayReport();
    // Entries are made on the sub-accounts of a main account: its ledger is empty, which
    // says nothing by itself.
    const TCustomAccount *a = Tree ? Tree->SelectedItem() : nullptr;
    // The message needs the tree's selection to be the reported account, because SubCount is read
    // from the selected item. A missing record set counts as empty, just like one without rows.
    if (SayWhyEmpty && a && a->Id() == RepAccount && a->SubCount() > 0 && (!GetData() || GetData()->RowCount() == 0))
        MsgBox(MainAccountText(), {msbOk}, msiInformation);
}

QString TAcc_FrmRepOstaz::MainAccountText() const
{
    // Code and name are joined before the single arg call, so a "%1" inside an account name is not
    // replaced in turn.
    const QString account = rAccCode + QStringLiteral(" - ") + rAccName;
    return Lang() == loArabic
               ? QStringLiteral("«%1» حساب رئيسي: تُسجَّل القيود على حساباته الفرعية فلا حركة له بنفسه. اختر أحد "
                                "حساباته الفرعية، أو اعرض مجاميعه في ميزان المراجعة.")
                     .arg(account)
               : QStringLiteral("\"%1\" is a main account: entries are made on its sub-accounts, so it has no lines of "
                                "its own. Choose one of its sub-accounts, or see its totals in the trial balance.")
                     .arg(account);
}

QString TAcc_FrmRepOstaz::GetSql()
{
    // Without an account the statement is empty, and AccLedgerRows answers an empty statement with
    // null.
    return RepAccount ? GetRepAccTrans(Fd, Td, RepAccount, TransType) : QString();
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepOstaz::CreatRepData(const QString &Sql)
{
    return AccLedgerRows(Sql, true);
}

QString TAcc_FrmRepOstaz::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return olCell(this, ACol, Value, TAccSpecials::OtherAccounts, 5);
}

void TAcc_FrmRepOstaz::OnGetDataComplete()
{
    // The sums are doubles, so each is rounded to whole ten-thousandths before subtracting. A
    // debit of 10.2999999 and a credit of 10.3 both become 103000; their difference is exactly 0
    // and no side is shown. Subtracting the raw sums could leave a tiny remainder with a side.
    TAcc_FrmRepGrid::OnGetDataComplete();
    // Four-decimal amounts: the balance is taken from the rounded totals.
    const qint64 debit = std::llround(DataColSum(3) * 10000), credit = std::llround(DataColSum(4) * 10000);
    SetFooterText(1, AccMoneyText(double(debit) / 10000));
    SetFooterText(2, AccMoneyText(double(credit) / 10000));
    // The balance with its side, as the trial balance and the statements show one.
    SetFooterText(3, olBalanceText(Lang(), credit - debit));
    RepGridColsChanged();
}

// ---- the entries review ----------------------------------------------------------------------

TAcc_FrmRepEntryReview::TAcc_FrmRepEntryReview(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepEntryReview"));
    setAttribute(Qt::WA_DeleteOnClose);
    CreateAccRepControls(6, OlHeader, OlFooter, false);
    olAlign(DetailsGrid);
    LblJournal = new QLabel(ClientArea());
    LblJournal->setObjectName(QStringLiteral("LblJournal"));
    CmbEntryTypes = new QComboBox(ClientArea());
    CmbEntryTypes->setObjectName(QStringLiteral("CmbEntryTypes"));
    CmbEntryTypes->setEditable(false);
    CmbEntryTypes->setMinimumWidth(160);
    // Places 0 and 1 put the entry type ahead of everything already in the filter row.
    FilterLayout->insertWidget(0, LblJournal);
    FilterLayout->insertWidget(1, CmbEntryTypes);
    Period->ChkTo->setChecked(true);
}

void TAcc_FrmRepEntryReview::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 136;
    ADesignLang = loLatin;
}

void TAcc_FrmRepEntryReview::FormCreate()
{
    TAcc_FrmRepGrid::FormCreate();
    TransType = 0;
    // Captures only the form, so the same function can be run now and handed to RefillOnLangChange
    // for later.
    auto fillTypes = [this] {
        TSimpleStringList types;
        LoadList_EntryTypes(types);
        // The added entry has id 0, the same value TransType starts with.
        types.InsertData(0, FormMsg(this, QStringLiteral("All"), "All", "الكل"), 0);
        FillComboValues(CmbEntryTypes, types);
    };
    fillTypes();
    RefillOnLangChange(CmbEntryTypes, fillTypes);
    // Nothing chosen counts as every type.
    CmbEntryTypes->setCurrentIndex(-1);
}

void TAcc_FrmRepEntryReview::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(olTxt(l, "Entries Review", "مراجعة القيود"));
    LblJournal->setText(olTxt(l, "Journal", "اليومية"));
    HeaderGrid->SetColsCaptions(olHeaderCaptions(l));
    DetailsGrid->SetColsCaptions(olDetailCaptions(l));
    SetFooterText(0, olTxt(l, "Total", "الاجمـــالي"));
    TAcc_FrmRepGrid::LoadFormStrings();
}

void TAcc_FrmRepEntryReview::BtnDisplayReportClick()
{
    // The type's id goes into the statement and its text is kept for printing, so a print names
    // the type that was displayed even if the box is changed afterwards.
    TransType = int(GetComboValue(CmbEntryTypes));
    TransName = CmbEntryTypes->currentText();
    ReadPeriod();
    DisplayReport();
}

QString TAcc_FrmRepEntryReview::GetSql()
{
    return GetRepEntryReviewSql(Fd, Td, TransType);
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepEntryReview::CreatRepData(const QString &Sql)
{
    return AccLedgerRows(Sql, false);
}

QString TAcc_FrmRepEntryReview::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return olCell(this, ACol, Value, TAccSpecials::Funds, 2);
}

// Totals only: an entries review has no single account to balance, so the last footer cell gets no
// text here.
void TAcc_FrmRepEntryReview::OnGetDataComplete()
{
    TAcc_FrmRepGrid::OnGetDataComplete();
    SetFooterText(1, AccMoneyText(DataColSum(3)));
    SetFooterText(2, AccMoneyText(DataColSum(4)));
    RepGridColsChanged();
}

// Answers field codes 10 (the entry type) and 11 (the period) of the printed report; other codes
// go to the base form.
QString TAcc_FrmRepEntryReview::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return ac(LblJournal->text()) + QLatin1Char(' ') + TransName;
    if (FieldCode == 11)
        return GetDateInfo(Fd, Td);
    return TAcc_FrmRepGrid::RepReadTextField(FieldCode);
}

void RegisterLedgerReportForms()
{
    // The forms are registered under their class names as text, so renaming a class means checking
    // whoever opens it by that string.
    RegisterFormClass<TAcc_FrmRepOstaz>(QStringLiteral("TAcc_FrmRepOstaz"), true);
    RegisterFormClass<TAcc_FrmRepEntryReview>(QStringLiteral("TAcc_FrmRepEntryReview"), true);
}
