/*
 * Holds the cached payment methods, the record of one card or paper payment, and the dialog that
 * edits it. A payment is filled from a row of bnk_cards_payments, from a tab-separated text or by
 * its setters, and Save writes it back when it is valid and modified. The dialog's form comes from
 * a factory that must be assigned before the first edit. One editor is shared by the whole program
 * and works directly on the caller's payment, changing it only after OK.
 */
#include "documents/PaymentData.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "documents/SafeCacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/ColumnSizes.h"

using reccells::cellInt;
using reccells::cellMoney;

// Makes the concrete payment form. CreateDlg throws EPaymentDialogError while this is empty, and
// Execute returns false when it yields null.
std::function<TDlgPaymentEditForm *()> FDlgPaymentEditFormClass;

namespace {

TLangOption appLang()
{
    return AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
}

TLangOption docLang()
{
    // Without a document helper the language is the application's, and without that helper too it
    // is WorkLang.
    return FDocHelper ? FDocHelper->Lang() : appLang();
}

} // namespace

// ---- payment methods ---------------------------------------------------------------------------

void TPaymentMethod::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // Columns 4 to 6 follow the SELECT of CreateLoadRecSet, so the two must change together.
    // UsageOptions is a bit mask: each usage whose bit is set joins the set, and other bits are
    // ignored.
    const int options = cellInt(Rs, 4);
    FUsage = TPaymentUsages();
    for (TPaymentUsage u : {puSales, puSafes, puBanks})
        if (options & int(u))
            FUsage << u;
    FMainTypeId = cellInt(Rs, 5);
    FUblCode = cellInt(Rs, 6);
}

void TPaymentMethod::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    // A source of another class gives just the common fields; usage, main type and UBL code then
    // keep their values.
    if (auto *m = dynamic_cast<const TPaymentMethod *>(Src)) {
        FUsage = m->FUsage;
        FMainTypeId = m->FMainTypeId;
        FUblCode = m->FUblCode;
    }
}

std::unique_ptr<TAbstractRecordSet> TPaymentMethodList::CreateLoadRecSet()
{
    QString sql = QStringLiteral(
        "SELECT PmId, PmCode, PmNameA, PmNameL, UsageOptions, MainType, CEFACT_Code FROM saf_pay_methods ");
    if (FUsage != puAll)
        sql += SFormat(QStringLiteral(" WHERE (UsageOptions & $i)=$i"), QStringLiteral("$i"), {int(FUsage)});
    return DocListRecSet(sql);
}

int TPaymentMethodList::FillStrings(TBiRecordStrings &Strings, TLangOption Lang, TPaymentUsage Usage)
{
    return TCacheList::FillStrings(Strings, Lang, [Usage](TBiRecord *r) {
        auto *m = dynamic_cast<TPaymentMethod *>(r);
        return Usage != puAll && m && m->Usage().contains(Usage);
    });
}

bool TPaymentMethodList::CheckPaymentSettings(int BranchId)
{
    if (!FDocHelper)
        return false;
    // Counts the methods with id above 3 and usage bit 1 that have no row for this branch. The
    // branch test belongs in the ON part: in WHERE it would drop the very methods without a match,
    // whose BranchId is NULL, and the count would always be 0.
    const QVariant v = FDocHelper->GetValue(SFormat(
        QStringLiteral("SELECT COUNT(*) FROM saf_pay_methods AS spm LEFT JOIN admn_branche_safes AS bs ON "
                       "(spm.PmId=bs.PmId) AND (bs.BranchId=$B) WHERE ISNULL(bs.BranchId) AND (spm.PmId>3) AND "
                       "(UsageOptions & 1)=1 "),
        QStringLiteral("$B"), {BranchId}));
    // A failed count is no proof that the settings are complete.
    return v.isValid() && v.toString().trimmed() == QLatin1String("0");
}

int TCacheListPayments::Load()
{
    // This list caches the methods of every usage; narrowing happens later, when strings are
    // filled.
    FUsage = puAll;
    return TPaymentMethodList::Load();
}

int TCacheListPayments::FillStringsOld_ByUsage(TSimpleStringList &Strings, TLangOption Lang, TPaymentUsages Usages)
{
    Strings.Clear();
    EnsureLoaded();
    // Only the set holding exactly puAll takes the unfiltered way. Otherwise one shared bit is
    // enough for a method to be listed.
    if (Usages == TPaymentUsages{puAll})
        return FillStringsOld(Strings, Lang);
    const TLangOption lang = appLang();
    for (int i = 0; i < Count(); ++i) {
        TPaymentMethod *m = GetItems(i);
        if (m && (m->Usage().bits() & Usages.bits()) != 0)
            Strings.AddData(m->GetAL(lang), qint64(m->Id()));
    }
    return Strings.Count();
}

int TCacheListPayments::FillStringsOld_NoCash(TSimpleStringList &Strings, TLangOption Lang)
{
    FillStringsOld_ByUsage(Strings, Lang, TPaymentUsages{puAll});
    // The entry dropped is the one at position 0, whatever its id, so the load order decides which
    // method goes. A list with a single entry keeps it.
    if (Strings.Count() > 1)
        Strings.Delete(0);
    return Strings.Count();
}

// ---- card and paper payments ------------------------------------------------------------------

TPaymentData::TPaymentData(quint32 BankAccountId)
{
    // Clearing comes first because it sets the account to 0. The account is then assigned
    // directly, so a new payment does not count as modified.
    TPaymentData::ClearData();
    FBankAccountId = BankAccountId;
}

void TPaymentData::Changed()
{
    // The flag is raised before the handler runs, so the handler already sees a modified payment.
    // Setters return early on an equal value and never get here.
    FModified = true;
    if (OnModify)
        OnModify(this);
}

void TPaymentData::SetBankAccountId(quint32 Value)
{
    if (Value == FBankAccountId)
        return;
    FBankAccountId = Value;
    Changed();
}

void TPaymentData::SetTransactionNo(const QString &Value)
{
    if (Value == FTransactionNo)
        return;
    FTransactionNo = Value;
    Changed();
}

void TPaymentData::SetPaymentDate(int Value)
{
    if (Value == FDate)
        return;
    FDate = Value;
    Changed();
}

void TPaymentData::SetPaymentValue(Money Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    Changed();
}

TCacheSafe *TPaymentData::GetBankAccount() const
{
    if (FBankAccountId == 0)
        return nullptr;
    // Looked up at each call and not stored. The result is null for id 0, for a missing list and
    // for an account the list does not hold.
    auto *banks = CacheManager().FindList<TCacheListBankAccounts>(ckBankAccounts);
    return banks ? dynamic_cast<TCacheSafe *>(banks->ItemById(FBankAccountId)) : nullptr;
}

QString TPaymentData::GetBankName() const
{
    TCacheSafe *b = GetBankAccount();
    return b ? b->GetAL(docLang()) : QString();
}

QString TPaymentData::GetAsString() const
{
    // The number leads the text, so without it the text is empty even when a date or bank is set.
    // The full form is number, date, bank with tabs between; a missing date or bank is left out
    // together with its tab.
    if (FTransactionNo.trimmed().isEmpty())
        return QString();
    QString s = FTransactionNo;
    if (FDate > 0)
        s += QLatin1Char('\t') + DateToStr(FDate, 1);
    const QString bank = GetBankName();
    if (!bank.trimmed().isEmpty())
        s += QLatin1Char('\t') + bank;
    return s;
}

void TPaymentData::SetAsString(const QString &Value)
{
    // Fields are written directly, so reading a text neither marks the payment modified nor calls
    // OnModify. Amount, account id and method stay as they were.
    FDate = 0;
    FTransactionNo.clear();
    if (Value.trimmed().isEmpty())
        return;
    QString text = Value;
    // A run of eight spaces counts as a tab, so texts whose tabs were expanded are split too.
    text.replace(QStringLiteral("        "), QStringLiteral("\t"));
    const QStringList parts = text.split(QLatin1Char('\t'));
    FTransactionNo = parts.value(0);
    if (parts.size() < 2)
        return;
    int date = 0;
    bool hijri = false;
    try {
        date = MyStrToDate(parts.at(1).trimmed(), hijri);
    } catch (const std::exception &) {
        date = 0; // an impossible date is no date
    }
    // FDate holds one calendar only, so a Hijri date is converted before it is stored.
    if (date > 0 && hijri)
        date = Date_H2J(date);
    // The second part may be a date or a bank, since GetAsString leaves out a missing date. "123,
    // date, Bank" gives the date and takes the bank from part 2; "123, Bank" has no valid date, so
    // part 1 is the bank. The name is kept as text and is not matched to an account.
    if (date > 0) {
        FDate = date;
        FTempBankName = parts.value(2);
    } else {
        FTempBankName = parts.at(1);
    }
}

void TPaymentData::ClearData()
{
    FModified = false;
    // Id 0 marks a payment that has no row yet; Save inserts it.
    FDbId = 0;
    FBankAccountId = 0;
    FTransactionNo.clear();
    FPmTypeId = pmtCards;
    FDate = WorkDayNumber();
    FValue = Money();
}

bool TPaymentData::LoadPayment(quint32 Id)
{
    if (!FDocHelper)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(
        SFormat(QStringLiteral("SELECT CrdPaymentId, CrdPaymentNo, CrdPaymentDate, CrdPaymentValue, BankAccountId, PmId "
                               "FROM bnk_cards_payments WHERE CrdPaymentId=$Id"),
                QStringLiteral("$Id"), {Id}));
    // When no row is found the payment keeps all its former values.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    LoadFromRecordSet(rs.get(), 0);
    return true;
}

void TPaymentData::LoadFromRecordSet(TAbstractRecordSet *Rs, int FirstCol)
{
    // Six columns are read in the order of LoadPayment's SELECT. FirstCol is where they start, so
    // a wider query can carry them further right: with FirstCol 3 the id is in column 3 and the
    // method in column 8. The payment then equals its row, hence not modified.
    FDbId = TBiRecord::CellId(Rs, FirstCol);
    FTransactionNo = TBiRecord::CellText(Rs, FirstCol + 1);
    FDate = cellInt(Rs, FirstCol + 2);
    FValue = cellMoney(Rs, FirstCol + 3);
    FBankAccountId = quint32(cellInt(Rs, FirstCol + 4));
    FPmTypeId = quint32(cellInt(Rs, FirstCol + 5));
    FModified = false;
}

bool TPaymentData::Validate() const
{
    // A zero amount is refused like a missing one; a negative amount passes this test.
    if (FBankAccountId == 0 || FTransactionNo.trimmed().isEmpty() || FDate == 0 || FPmTypeId == 0 || FValue == Money())
        return false;
    // A number longer than its column would be cut without a word: refused instead.
    TAbstractDbEngine *engine = FDocHelper ? FDocHelper->DbEngine() : nullptr;
    if (engine && engine->Connected()) {
        // The real column decides when its size is known. Without a connection or a known size,
        // MaxTransactionNo is the limit.
        const TColumnLimit limit = ColumnSizes::Limit(engine, QStringLiteral("bnk_cards_payments"),
                                                      QStringLiteral("CrdPaymentNo"));
        if (limit.Length > 0)
            return TextFits(FTransactionNo, limit);
    }
    return FTransactionNo.size() <= MaxTransactionNo;
}

bool TPaymentData::Save()
{
    // Validity is tested before the modified flag, so an incomplete payment gives false even when
    // nothing changed. A valid unchanged one gives true without touching the database.
    if (!Validate())
        return false;
    if (!FModified)
        return true;
    if (!FDocHelper)
        return false;
    // Fields, formats and values are matched by position: five of each, in the same order. A new
    // column needs an entry in all three.
    const QString flds = QStringLiteral("CrdPaymentNo, CrdPaymentDate, CrdPaymentValue, BankAccountId, PmId");
    const QString fmts = QStringLiteral("1,0,0,0,0");
    const TConstArray values{FTransactionNo, FDate, FValue, FBankAccountId, FPmTypeId};
    bool ok = false;
    if (FDbId != 0) {
        // A negative result means failure; an update that touches 0 rows still counts as saved.
        ok = FDocHelper->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("bnk_cards_payments"), flds, fmts,
                                                          SFormat(QStringLiteral("CrdPaymentId=$Id"),
                                                                  QStringLiteral("$Id"), {FDbId}),
                                                          values))
             >= 0;
    } else {
        quint32 id = 0;
        FDocHelper->CheckInsertResult(MakeInsertSql(QStringLiteral("bnk_cards_payments"), flds, fmts, values), ok, id);
        // The new id is kept so that the next Save updates this row instead of inserting a second
        // one.
        if (ok)
            FDbId = id;
    }
    // After a failure the flag stays up, so a later Save tries again.
    if (ok)
        FModified = false;
    return ok;
}

void TPaymentData::DoCopy(const TPaymentData &Src, TPaymentData &Dst) const
{
    // The row id goes along, so saving the copy writes to the same row as the source. The OnModify
    // handler is not copied.
    Dst.FDbId = Src.FDbId;
    Dst.FBankAccountId = Src.FBankAccountId;
    Dst.FTransactionNo = Src.FTransactionNo;
    Dst.FDate = Src.FDate;
    Dst.FValue = Src.FValue;
    Dst.FPmTypeId = Src.FPmTypeId;
    Dst.FModified = Src.FModified;
    Dst.FTempBankName = Src.FTempBankName;
}

std::unique_ptr<TPaymentData> TPaymentData::Clone() const
{
    auto c = std::make_unique<TPaymentData>();
    CopyTo(*c);
    return c;
}

bool TPaymentData::DeletePayments(const QList<TPaymentData *> &Payments)
{
    QList<quint32> ids;
    // A null payment or one never saved adds id 0. The list keeps its length, so unless a row has
    // id 0 the final count falls short and the result is false.
    for (TPaymentData *p : Payments)
        ids << (p ? p->DbId() : 0u);
    return DeletePayments(ids);
}

bool TPaymentData::DeletePayments(const QList<quint32> &Ids)
{
    return DeleteRowsByIds(QStringLiteral("bnk_cards_payments"), QStringLiteral("CrdPaymentId"), Ids);
}

bool TPaymentData::DeleteRowsByIds(const QString &Table, const QString &KeyField, const QList<quint32> &Ids)
{
    // An empty list would make "IN ()", which is not valid SQL.
    if (Ids.isEmpty() || !FDocHelper)
        return false;
    QStringList parts;
    for (quint32 id : Ids)
        parts << QString::number(id);
    const int n = FDocHelper->ExecuteSimpleQuery(SFormat(QStringLiteral("DELETE FROM $T WHERE $K IN ($Ids)"),
                                                         QStringLiteral("$T,$K,$Ids"),
                                                         {SqlIdent(Table), SqlIdent(KeyField),
                                                          SqlRaw(parts.join(QLatin1Char(',')))}));
    // True only when as many rows went as ids were given. The ids 4, 4, 9 delete at most two rows
    // and so give false, although the rows found are gone.
    return n == Ids.size();
}

// ---- the payment data dialog --------------------------------------------------------------------

QGridLayout *TDlgPaymentEditForm::BeginFrame()
{
    // EndFrame casts the client area's layout to this QVBoxLayout, so BeginFrame must be called
    // first.
    auto *l = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    l->addWidget(GroupBox1);
    return new QGridLayout(GroupBox1);
}

void TDlgPaymentEditForm::EndFrame(std::function<void()> BeforeOk)
{
    auto *bl = new QHBoxLayout;
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bl->addStretch(1);
    bl->addWidget(BtnCancel);
    bl->addWidget(BtnOk);
    static_cast<QVBoxLayout *>(ClientArea()->layout())->addLayout(bl);
    // The form has to survive its closing: Execute reads FResult and the entered data afterwards,
    // and uses the same form again for the next payment.
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(BtnOk, &QPushButton::clicked, this, [this, BeforeOk = std::move(BeforeOk)] {
        // Runs before the form closes and before FResult tells Execute that the input was
        // accepted.
        if (BeforeOk)
            BeforeOk();
        FResult = true;
        close();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FResult = false;
        close();
    });
}

namespace {

TDlgPaymentDataEdit *&paymentEditor()
{
    // Handed out by reference, so EditPaymentData can fill the pointer and FreePaymentDataEdit can
    // reset it.
    static TDlgPaymentDataEdit *editor = nullptr;
    return editor;
}

} // namespace

TDlgPaymentDataEdit::~TDlgPaymentDataEdit()
{
    // The editor owns the form; deleting null is fine when none was ever made.
    delete F;
}

void TDlgPaymentDataEdit::CreateDlg()
{
    if (!FDlgPaymentEditFormClass)
        throw EPaymentDialogError(QStringLiteral("FDlgPaymentEditFormClass is not defined"));
    F = FDlgPaymentEditFormClass();
}

bool TDlgPaymentDataEdit::Execute()
{
    if (!FPayment)
        return false;
    if (!F)
        CreateDlg();
    if (!F)
        return false;
    F->SetPmData(*FPayment);
    // The form is reused, so an OK from the previous payment must be wiped. Closing the window
    // without a button then counts as cancel.
    F->FResult = false;
    F->exec();
    if (!F->FResult)
        return false;
    // The payment is written only here, so a cancelled dialog leaves it as it was.
    F->GetPmData(*FPayment);
    return true;
}

bool EditPaymentData(TPaymentData *Payment)
{
    TDlgPaymentDataEdit *&editor = paymentEditor();
    // The quit handler is connected once, when the editor is made, not at each edit.
    if (!editor) {
        editor = new TDlgPaymentDataEdit();
        // The dialog is a window without owner: it goes with the program's event loop.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { FreePaymentDataEdit(); });
    }
    editor->SetPayment(Payment);
    return editor->Execute();
}

void FreePaymentDataEdit()
{
    TDlgPaymentDataEdit *&editor = paymentEditor();
    delete editor;
    // With the pointer null, a second call does nothing and a later EditPaymentData makes a new
    // editor.
    editor = nullptr;
}

bool GetPayPaperInfo2(QWidget *Owner, int PayType, QString &Text)
{
    Q_UNUSED(Owner);
    Q_UNUSED(PayType);
    TPaymentData payment;
    // The payment lives for this call alone and nothing is saved to the database. Text is replaced
    // only after OK, and an amount entered in the dialog is not part of it.
    payment.SetAsString(Text);
    if (!EditPaymentData(&payment))
        return false;
    Text = payment.AsString();
    return true;
}

void RegisterPaymentLists()
{
    RegisterCacheList<TCacheListPayments>(QStringLiteral("TCacheListPayments"));
}
