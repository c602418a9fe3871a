/*
 * Runs cash and bank vouchers: the module picks document classes and the work safe, and static
 * operations write vouchers in bulk for a day's sales payments, transfers and opening balances.
 * These operations share one pattern: build a voucher without a module, fill its header and then
 * its line, and call SaveSimple. Transfers and opening balances open their own transaction, while
 * the sales payments rely on the caller's. Safes and bank accounts share one id range and are
 * resolved through SafeOfId, so the caches must know an id before a voucher can use it. The last
 * part upgrades the tables and can be run repeatedly.
 */
#include "safes/SafesModule.h"

#include <stdexcept>

#include "accounts/OpeningBalances.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "documents/RecSetCells.h"
#include "documents/SafeCacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/TradeSql.h"

using namespace reccells;

// Hook through which FindDoc looks up a voucher; while it is unset, FindDoc answers 0.
std::function<qint64(TSafesModule *Module, const QVariantList &Values)> DoFindSafeDocFunc;

// An explicit engine wins, then the document helper's, then the program's. The result can still be
// null, which DoTransfare and CreateStartUpDocs test before they open a transaction.
TAbstractDbEngine *SafesEngineOf(TAbstractDbEngine *Engine)
{
    if (Engine)
        return Engine;
    if (FDocHelper && FDocHelper->DbEngine())
        return FDocHelper->DbEngine();
    return WorkDbEngine;
}

namespace {

template <class T>
T *cached(quint32 Key)
{
    return CacheManager().FindList<T>(Key);
}

// Null when there is no helper or no user. Callers read that differently: GetWorkSafe takes a
// missing list as no restriction, CanUserUseSafe takes it as no permission.
TUserDataList *userList(TUserDataType Kind)
{
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    return u ? u->GetData(Kind) : nullptr;
}

} // namespace

TSafesModule::TSafesModule(qint16 DocType, TAbstractDbEngine *Engine, bool IsBank)
    : TCustomModule(DocType, Engine), FIsBank(IsBank)
{
}

void TSafesModule::RegisterModuleErrors()
{
    TCustomModule::RegisterModuleErrors();
    RegisterModuleError(seUserHasNoSafe, QStringLiteral("NotifyUserHasNoSafe"));
    RegisterModuleError(seUserHasNoBankAcc, QStringLiteral("NotifyUserHasNoBankAcc"));
    RegisterModuleError(seNotAllowedSafe, QStringLiteral("NotifyNotAllowedSafe"));
    // A voucher saved without its amount says so rather than showing its error number.
    RegisterModuleError(seZeroValue, QStringLiteral("NotifyVoucherNoAmount"));
    RegisterModuleError(seInvalidOtherSideType, QStringLiteral("NotifyInvalidOtherSideType"));
    RegisterModuleError(seInvalidOtherSide, QStringLiteral("NotifyInvalidOtherSide"));
    RegisterModuleError(seInvalidCheckData, QStringLiteral("NotifyInvalidCheckData"));
    RegisterModuleError(seInvalidSupplierTaxNo, QStringLiteral("NotifyInvalidSupplierTaxNo"));
    RegisterModuleError(seStartUpSafeMissing, QStringLiteral("NotifyStartUpSafeMissing"));
    RegisterModuleError(seOtherSideIsSafe, QStringLiteral("NotifyOtherSideIsSafe"));
}

void TSafesModule::SetCacheLists()
{
    TCustomModule::SetCacheLists();
    FCacheLstAllSafesBank = cached<TAllSafesBankCacheList>(ckAllSafesBank);
    FCacheLstSafes = userList(udtSafes);
    FCacheLstBankAcc = userList(udtBanks);
    FCacheLstExpenses = cached<TCacheExpensesList>(ckExpenses);
    FCacheLstExpenseType = cached<TCacheExpenseTypeList>(ckExpenseTypes);
    FCacheLstOtherSideType = cached<TSafeOtherSideTypeList>(ckOtherSideTypes);
    FCacheLstPayments = cached<TCacheListPayments>(ckPayments);
}

// Two choices decide the class: the collection types against all other types, and FIsBank for the
// bank variant of each. A document type not named here becomes a plain safe or bank voucher.
std::unique_ptr<TDoc> TSafesModule::GetDocClass(qint16 DocType)
{
    if (DocType == dtSafeCollReceipt || DocType == dtSafeCollPayment) {
        if (FIsBank)
            return TDoc::Make<TBankCollectionDoc>(this, DocType);
        return TDoc::Make<TSafeCollectionDoc>(this, DocType);
    }
    if (FIsBank)
        return TDoc::Make<TBankDoc>(this, DocType);
    return TDoc::Make<TSafeDoc>(this, DocType);
}

std::unique_ptr<TBaseDocRep> TSafesModule::GetDocRepClass()
{
    return std::make_unique<TSafeDocRep>(TBaseModule::Doc());
}

void TSafesModule::AfterModuleCreate()
{
    TCustomModule::AfterModuleCreate();
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    // A work safe that is already set is kept; only an id of 0 takes the user's current or default
    // one. If the user has neither, it stays 0 and GetWorkSafe settles it on first use.
    if (FWorkSafeId == 0 && u)
        if (TBiRecord *s = u->GetCurrentOrDefault(FIsBank ? udtBanks : udtSafes))
            FWorkSafeId = s->GetId();
}

TCacheSafe *TSafesModule::WorkSafeIfSet() const
{
    return SafeOfId(FWorkSafeId);
}

// Tries the work safe already set, then the one selected in the application, then asks through
// SelectWorkSafe. What the last two find is stored in FWorkSafeId, so later calls stop at the
// first step. When nothing is found the user is notified and the result is null, which callers
// must handle.
TCacheSafe *TSafesModule::GetWorkSafe()
{
    if (TCacheSafe *s = WorkSafeIfSet())
        return s;
    const int chosen = AppHelper ? (FIsBank ? AppHelper->SelectedBank() : AppHelper->SelectedSafe()) : 0;
    TUserDataList *mine = FIsBank ? userList(udtBanks) : userList(udtSafes);
    // The application's selection counts only if it is in the user's own list for this kind, so a
    // selection outside that list falls through to the chooser.
    if (chosen > 0 && (!mine || mine->GetItemById(quint32(chosen)))) {
        FWorkSafeId = quint32(chosen);
        if (TCacheSafe *s = WorkSafeIfSet())
            return s;
    }
    if (TCacheSafe *s = SelectWorkSafe()) {
        FWorkSafeId = s->GetId();
        return s;
    }
    ModuleNotifyError(QStringLiteral("GetWorkSafe"), seUserHasNoSafe, {});
    return nullptr;
}

TCacheSafe *TSafesModule::SelectWorkSafe()
{
    if (!AppHelper)
        return nullptr;
    // The chooser is a hook that may be unset. An unset hook and a result of 0 or less both mean
    // that nothing was chosen.
    const auto &pick = FIsBank ? AppHelper->SelectUserBank : AppHelper->SelectUserSafe;
    const int chosen = pick ? pick() : 0;
    return chosen > 0 ? SafeOfId(quint32(chosen)) : nullptr;
}

// The id is checked before anything changes, so a refused id leaves both the work safe and the
// open document as they were. An accepted id is also passed to the document's details, which keeps
// the two in step.
bool TSafesModule::UseSafe(quint32 Id)
{
    if (!SafeOfId(Id)) {
        ModuleNotifyError(QStringLiteral("UseSafe"), seNotAllowedSafe, {});
        return false;
    }
    FWorkSafeId = Id;
    if (TSafeDoc *d = SafeDoc())
        if (d->Details())
            d->Details()->UseSafe(SafeOfId(Id));
    return true;
}

// For these vouchers the sub id is the safe's id. The base call goes first, so UseSafe acts after
// the base module has taken the document.
void TSafesModule::SetAsExternalDoc(qint64 Id, quint32 SubId)
{
    TCustomModule::SetAsExternalDoc(Id, SubId);
    UseSafe(SubId);
}

void TSafesModule::GetLoadDocListSql(QString &Sql)
{
    // This may open the safe chooser, because GetWorkSafe asks when no safe is set. With none
    // chosen the condition becomes SafeId=0 instead of dropping the safe filter, so the list is
    // not widened to other safes.
    TCacheSafe *s = GetWorkSafe();
    Sql = SFormat(QStringLiteral("WHERE (DocTypeId=$TId) AND (SafeId=$SId)"), QStringLiteral("$TId,$SId"),
                  {int(FDoc ? FDoc->DocType() : FDocType), s ? s->GetId() : 0u});
    if (TSafeDoc *d = SafeDoc(); d && d->UseVat())
        Sql += QStringLiteral(" AND (InternalFlag=1)");
}

void TSafesModule::GetRepTypes(QString &Text)
{
    // Without a document all four report types are offered. A document type outside the four cases
    // leaves Text as the caller passed it.
    if (!FDoc) {
        Text = QStringLiteral("5,6,7,8");
        return;
    }
    switch (FDoc->DocType()) {
    case dtSafeReceipt: Text = QStringLiteral("5"); break;
    case dtSafePayment: Text = QStringLiteral("6"); break;
    case dtSafeCollReceipt: Text = QStringLiteral("7"); break;
    case dtSafeCollPayment: Text = QStringLiteral("8"); break;
    default: break;
    }
}

qint64 TSafesModule::FindDoc(const QVariantList &Values)
{
    return DoFindSafeDocFunc ? DoFindSafeDocFunc(this, Values) : 0;
}

// ---- class operations --------------------------------------------------------------------------

bool TSafesModule::CanUserUseSafe(quint32 Id, QString &MsgKey)
{
    // Both lists are searched because the caller gives only an id, without saying whether it is a
    // safe or a bank account. MsgKey is written only on refusal.
    TUserDataList *safes = userList(udtSafes);
    TUserDataList *banks = userList(udtBanks);
    if ((safes && safes->GetItemById(Id)) || (banks && banks->GetItemById(Id)))
        return true;
    MsgKey = QStringLiteral("NotifyNotAllowedSafe");
    return false;
}

quint32 TSafesModule::GetDocSafeId(qint64 DocId)
{
    if (!FDocHelper)
        return 0;
    const QVariant v = FDocHelper->GetValue(
        SFormat(QStringLiteral("SELECT SafeId FROM docs WHERE (DocId=$Id)"), QStringLiteral("$Id"), {DocId}));
    // 0 stands for a voucher that was not found, as it does for a missing document helper above.
    return v.isValid() ? v.toUInt() : 0;
}

int TSafesModule::GetSafeType(quint32 Id)
{
    // 0 means that the id is unknown, so it must not be read as a type of safe.
    TCacheSafe *s = SafeOfId(Id);
    return s ? int(s->SafeType()) : 0;
}

int TSafesModule::LoadListOtherSideType(TSimpleStringList &List, TLangOption Lang, bool OldStyle)
{
    Q_UNUSED(OldStyle);
    auto *l = cached<TSafeOtherSideTypeList>(ckOtherSideTypes);
    if (!l)
        return 0;
    l->EnsureLoaded();
    return l->FillStringsOld(List, Lang);
}

int TSafesModule::LoadListPayments(TSimpleStringList &List, TLangOption Lang, bool OldStyle)
{
    Q_UNUSED(OldStyle);
    auto *l = cached<TCacheListPayments>(ckPayments);
    if (!l)
        return 0;
    l->EnsureLoaded();
    return l->FillStringsOld(List, Lang);
}

// ---- a day's sales payments ---------------------------------------------------------------------

bool TSafesModule::SaveSafeDocsSales(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes)
{
    // Writes one voucher per row and stops at the first failure. Vouchers of earlier rows are
    // already written by then, so the caller must undo its transaction on false and on an
    // exception alike.
    Q_UNUSED(DayCounter);
    if (!Rows)
        return false;
    // The caller's connection: the day's transaction is on the program's engine.
    TAbstractDbEngine *engine = SafesEngineOf(nullptr);
    for (qint64 r = 0; r < Rows->RowCount() && Rows->MoveTo(r); ++r) {
        // The sign of column 12 gives the direction: above 0 a receipt that increases the safe,
        // below 0 a payment that decreases it. A row with 0 moves nothing and is skipped. The
        // amount itself is loaded separately, from column 9.
        const int direction = cellInt(Rows, 12);
        if (direction == 0)
            continue;
        const qint16 type = direction > 0 ? dtSafeReceipt : dtSafePayment;
        auto doc = MakeSafeDocOn<TSafeDocSales>(engine, nullptr, type);
        if (!doc->New())
            return false;
        TSafeDocBasicData *h = doc->Header();
        h->SetDocDate(DocDate);
        h->SetIsSystem(true);
        h->SetDocBranchId(quint32(cellInt(Rows, 15)));
        h->SetDocNotes(TBiRecord::CellText(Rows, 3) + QStringLiteral("\r\n") + Notes);

        TSafeDocDetails *det = doc->Details();
        TSafeData *line = doc->Line();
        if (!line)
            return false;
        line->SetIsSales(true);
        line->UseSafe(SafeOfId(quint32(cellInt(Rows, 4))));
        det->UseOtherSideType(quint32(cellInt(Rows, 6)));
        // The other side's id can be loaded only after its type was chosen, since the type object
        // does the lookup. An id it cannot load leaves the other side unset here, and the row goes
        // on to the save.
        if (TSafeOtherSideType *kind = det->SafeOtherSideType()) {
            if (kind->LoadItem(quint32(cellInt(Rows, 5))))
                line->SetSafeOtherSideId(kind->GetSafeOtherSide()->GetId());
        }
        const quint32 pmId = quint32(cellInt(Rows, 7));
        line->UsePayment(pmId);
        line->Value()->LoadFromRecordSet(Rows, 9);
        line->SetSourceDoc(TBiRecord::CellText(Rows, 13).toLongLong());
        line->SetEffect(direction > 0 ? deIncrease : deDecrease);

        const QString invoiceNo = TBiRecord::CellText(Rows, 17);
        const int payDate = cellInt(Rows, 16);
        // Methods 0 and 1 carry no paper. A method above 1 must have given the line either payment
        // data or a cheque through UsePayment, which is why UsePayment has to come before this
        // block.
        if (pmId > 1) {
            // Payment data is preferred and the cheque is the fallback; the cheque also needs the
            // row's amount in its own value. With neither, the row cannot be recorded, and the
            // exception names the invoice.
            TPaymentData *target = line->PaymentData();
            if (!target && line->Check()) {
                target = line->Check();
                line->Check()->CValue()->LoadFromRecordSet(Rows, 9);
            }
            if (!target)
                throw std::runtime_error(("payment error in invoice :" + invoiceNo).toStdString());
            target->SetPaymentValue(line->Value()->ValueL());
            // The stored text is applied before the defaults below, which fill only what it left
            // blank: the invoice number as transaction number and column 16 as payment date.
            // Reversing the order would let the text overwrite them.
            target->SetAsString(TBiRecord::CellText(Rows, 14));
            if (target->TransactionNo().isEmpty())
                target->SetTransactionNo(invoiceNo);
            if (target->PaymentDate() == 0)
                target->SetPaymentDate(payDate);
            if (TCheck *check = line->Check()) {
                if (check->BankName().isEmpty())
                    check->SetBankName(invoiceNo);
                if (check->CheckDate() == 0)
                    check->SetCheckDate(payDate);
                // A payment row carries no due date: the cheque is due on its date at the earliest.
                if (check->DueDate() < check->CheckDate())
                    check->SetDueDate(check->CheckDate());
            }
        }
        // A failure goes out in two ways: a database error returns false, while a refusal by the
        // voucher's own rules, with no database error, is thrown with its message.
        if (!doc->SaveSimple()) {
            // The voucher has no module to tell the user why it was refused: the reason goes
            // to the caller, which shows it once the day's work is undone.
            if (engine && engine->LastErrorNo() == 0 && doc->LastNotifyCode() != 0)
                throw std::runtime_error(
                    FormatModuleMsg(TModule::AppErrorList().GetMsgByCode(doc->LastNotifyCode()),
                                    doc->LastNotifyValues())
                        .toStdString());
            return false;
        }
        det->ForgetRemoved();
    }
    return true;
}

// ---- transfers ---------------------------------------------------------------------------------

namespace {

std::unique_ptr<TSafeDoc> makeVoucher(TAbstractDbEngine *E, bool Bank, qint16 Type)
{
    if (Bank)
        return MakeSafeDocOn<TBankDoc>(E, nullptr, Type);
    return MakeSafeDocOn<TSafeDoc>(E, nullptr, Type);
}

// Fills one half of a transfer. DoTransfare calls it twice with the two ids swapped, and only the
// receiving half is marked as slave. The header is set before the line, and the safe before the
// other side; a safe the line refuses ends the work with false.
bool setTransferData(TSafeDoc *Doc, int Date, const QString &Notes, quint32 SafeId, quint32 OtherId, Money Amount,
                     bool IsSlave)
{
    if (!Doc->New())
        return false;
    TSafeDocBasicData *h = Doc->Header();
    h->SetDocDate(Date);
    h->SetDocNotes(Notes);
    h->SetIsSystem(true);
    TCacheSafe *safe = SafeOfId(SafeId);
    if (safe)
        h->SetDocBranchId(safe->BranchId());
    TSafeData *line = Doc->Line();
    if (!line || !line->UseSafe(SafeId))
        return false;
    TSafeDocDetails *det = Doc->Details();
    // The other side is the other safe: a bank account or a safe.
    det->UseOtherSideType(TSafesModule::IsSafeIsBank(OtherId) ? 3 : 6);
    // When the details cannot take the other safe as an object, its id is still written on the
    // line, so the voucher keeps its counterpart.
    if (!det->UseOtherSide(OtherId))
        line->SetSafeOtherSideId(OtherId);
    line->UsePayment(pmtCash);
    line->SetLocalValue(Amount);
    line->SetIsSlave(IsSlave);
    return true;
}

QString safeName(quint32 Id, TLangOption Lang)
{
    TCacheSafe *s = SafeOfId(Id);
    return s ? s->AL(Lang) : QString();
}

} // namespace

// Moving 100 from safe 3 to bank account 8 makes a payment voucher on 3 with other side type 3 and
// id 8, and a bank receipt on 8 with other side type 6 and id 3. Commit is reached only after both
// vouchers were saved and linked; each earlier exit returns false without it.
bool TSafesModule::DoTransfare(int Date, quint32 FromSafeId, quint32 ToSafeId, Money Amount, const QString &Notes,
                               TAbstractDbEngine *Engine)
{
    // Nothing to move: no safe, one safe on both sides, or no money.
    if (FromSafeId == 0 || ToSafeId == 0 || FromSafeId == ToSafeId || Amount <= Money())
        return false;
    TAbstractDbEngine *e = SafesEngineOf(Engine);
    if (!e || !SafeOfId(FromSafeId) || !SafeOfId(ToSafeId))
        return false;
    TTransactionGuard trans(e);
    if (!trans.Ok())
        return false;
    auto pay = makeVoucher(e, IsSafeIsBank(FromSafeId), dtSafePayment);
    auto rec = makeVoucher(e, IsSafeIsBank(ToSafeId), dtSafeReceipt);
    if (!setTransferData(pay.get(), Date, Notes, FromSafeId, ToSafeId, Amount, false)
        || !setTransferData(rec.get(), Date, Notes, ToSafeId, FromSafeId, Amount, true))
        return false;
    // The vouchers are saved twice. Each must store the other's DocId, and neither id is known
    // until both have been saved once.
    if (!pay->SaveSimple() || !rec->SaveSimple())
        return false;
    const TLangOption lang = pay->Lang();
    pay->Line()->SetBenefitName(safeName(ToSafeId, lang));
    pay->Data()->SetOtherDocId(rec->DocId());
    rec->Line()->SetBenefitName(safeName(FromSafeId, lang));
    rec->Data()->SetOtherDocId(pay->DocId());
    if (!pay->SaveSimple() || !rec->SaveSimple())
        return false;
    return trans.Commit();
}

// ---- opening balances ----------------------------------------------------------------------------

bool TSafesModule::CreateStartUpDocs(const std::vector<TStartUpRec> &Records, int Date, bool FromClosing,
                                     const TStartUpProgress &Progress, void *Data, TAbstractDbEngine *Engine)
{
    // The module supplies the engine, the queries and the user notices; the vouchers themselves
    // are made without a module.
    auto module = MakeModule<TSafesModule>(qint16(dtSafeStartUp), SafesEngineOf(Engine));
    TAbstractDbEngine *e = module->GetDbEngine();
    if (!e)
        return false;
    // A date below 1 asks for the StartDate setting, as End_StartUp does by passing 0. If the
    // setting is missing, the date stays 0.
    if (Date < 1) {
        const QVariant v = module->GetValue(
            QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName = 'StartDate'"));
        Date = v.isValid() ? v.toInt() : 0;
    }
    TTransactionGuard trans(e);
    if (!trans.Ok())
        return false;
    // One document object serves all the records. New() clears the way for the next one, and the
    // id is set to 0 again before each save.
    auto doc = MakeSafeDocOn<TSafeDoc>(e, nullptr, dtSafeStartUp);
    auto *all = cached<TAllSafesBankCacheList>(ckAllSafesBank);
    bool result = true;
    for (const TStartUpRec &rec : Records) {
        TCacheSafe *safe = SafeOfId(rec.SafeId);
        // A safe missing from the cache may have been added since the list was loaded, so the list
        // is loaded again before the safe is given up.
        if (!safe && all) {
            all->Load();
            safe = SafeOfId(rec.SafeId);
        }
        // An unknown safe is reported and skipped without failing the run, so the other records
        // can still be committed.
        if (!safe) {
            module->NotifyUser(module.get(), seStartUpSafeMissing, {rec.SafeId});
            continue;
        }
        // A closing balance is first saved as method 1 whatever its real method. The real method
        // and its papers are written by the UPDATE below, which points to card payments and
        // cheques by their existing ids.
        const quint32 pm = FromClosing ? 1 : rec.PmId;
        if (rec.Amount == Money())
            continue;
        if (!doc->New()) {
            result = false;
            break;
        }
        TSafeDocBasicData *h = doc->Header();
        h->SetDocDate(Date);
        h->SetIsSystem(true);
        h->SetDocBranchId(safe->BranchId());
        doc->Details()->UseOtherSideType(5);
        if (doc->Details()->SafeOtherSide())
            doc->Details()->SafeOtherSide()->Clear();
        TSafeData *line = doc->Line();
        line->UseSafe(safe);
        line->UsePayment(pm);
        // The amount is stored without a sign and the effect carries the direction: -250 becomes a
        // decrease of 250, and 250 an increase of 250.
        line->SetEffect(rec.Amount < Money() ? deDecrease : deIncrease);
        line->SetLocalValue(rec.Amount < Money() ? -rec.Amount : rec.Amount);
        // The object may still hold the id of the previous record's voucher; with 0 it is saved as
        // a new one.
        doc->SetDocId(0);
        if (!doc->SaveSimple()) {
            result = false;
            break;
        }
        if (FromClosing && rec.PmId != 1) {
            const QString sql = SFormat(QStringLiteral("UPDATE docs_safes SET CrdPaymentId=$CardId, CheckId=$CheckId, "
                                                       "PmId=$PmId WHERE DocId=$NewId"),
                                        QStringLiteral("$NewId,$CardId,$CheckId,$PmId"),
                                        {doc->DocId(), rec.CardId, rec.CheckId, rec.PmId});
            // Only a negative result is a failure; an update that changed no row passes.
            if (module->ExecuteSimpleQuery(sql) < 0) {
                result = false;
                break;
            }
        }
        // Called after a record is written but before the commit, so progress already reported can
        // still be undone by a later failure. Skipped records are not reported.
        if (Progress)
            Progress(Data, doc.get());
    }
    // The safes' and bank accounts' opening cash, and the expense clients' opening balances
    // (which have no voucher at all), reach their ledger accounts as the parties' balances
    // do, for the accounts' opening entry: the vouchers above are never posted.
    if (result && !FromClosing)
        result = CarryStartUpToAccounts(module.get());
    // The startup flag is set last and inside the same transaction, so it is not committed without
    // the vouchers it stands for.
    if (result)
        result = module->UpdateStartupFlag(5);
    if (result)
        result = trans.Commit();
    return result;
}

// A safe of branch 2 with a fund of 500 gives -500. If it has links for branches 0 and 2, the
// descending order puts 2 first and LIMIT 1 takes it; with only the link of branch 0, that one is
// used. With no link the AccountId is NULL.
QString TSafesModule::StartUpFundsSql()
{
    // A safe's money in is a debit of its account (negative in the ledger). A safe takes its
    // branch's link before one of every branch, as its vouchers are posted.
    return QStringLiteral("SELECT -s.PrevFund AS Fund, (SELECT l.AccountId FROM admn_acc_safe AS l WHERE "
                          "(l.SafeId=s.SafeId) AND (l.BranchId IN (0, s.BranchId)) ORDER BY l.BranchId DESC LIMIT 1) AS "
                          "AccountId FROM saf_safes AS s WHERE (s.PrevFund<>0)");
}

// The order is the reverse of the one for safes: with links for branches 0 and 4, the ascending
// order takes 0. The fund keeps its sign. The columns must match those of StartUpFundsSql, as the
// two are joined by a UNION.
QString TSafesModule::ClientsStartUpFundsSql()
{
    // An expense client's balance is ledger-signed already (its debit negative). A client
    // belongs to no branch: the link of every branch, else the first it has.
    return QStringLiteral("SELECT c.PrevFund AS Fund, (SELECT l.AccountId FROM admn_acc_safe_clients AS l WHERE "
                          "(l.ClientId=c.ClientId) ORDER BY l.BranchId LIMIT 1) AS AccountId FROM saf_clients AS c WHERE "
                          "(c.PrevFund<>0)");
}

// UNION ALL is needed because a plain UNION drops equal rows: two safes with a fund of 500 each on
// one account would then count 500 instead of 1000.
bool TSafesModule::CarryStartUpToAccounts(TDbObject *Db)
{
    // In one statement: an account that a safe and an expense client share takes both.
    return CarryOpeningFundsToAccounts(Db, StartUpFundsSql() + QStringLiteral(" UNION ALL ") + ClientsStartUpFundsSql());
}

namespace {

// The opening balances a statement gives: safe, amount, method, then (with papers) the card
// payment and the cheque; false when the statement failed.
bool readStartUpRecs(TDbObject &Db, const QString &Sql, bool WithPapers, std::vector<TSafesModule::TStartUpRec> &Recs)
{
    // A null record set is a failed statement and gives false. A statement without rows is a
    // success that adds nothing to Recs.
    std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(Sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        TSafesModule::TStartUpRec rec;
        rec.SafeId = quint32(cellInt(rs.get(), 0));
        rec.Amount = cellMoney(rs.get(), 1);
        rec.PmId = quint32(cellInt(rs.get(), 2));
        // Columns 3 and 4 exist only in the closing statement; the one over saf_safes has three
        // columns.
        if (WithPapers) {
            rec.CardId = quint32(cellInt(rs.get(), 3));
            rec.CheckId = quint32(cellInt(rs.get(), 4));
        }
        Recs.push_back(rec);
    }
    return true;
}

} // namespace

// Opens the books from the funds stored on the safes. The constant 1 in the statement is the
// payment method, and the date 0 makes CreateStartUpDocs read the start date. Without any funds
// the startup flag is still set.
bool TSafesModule::End_StartUp(TAbstractDbEngine *Engine)
{
    TDbObject db(SafesEngineOf(Engine));
    std::vector<TStartUpRec> recs;
    if (!readStartUpRecs(db, QStringLiteral("SELECT SafeId, PrevFund, 1 FROM saf_safes WHERE PrevFund <> 0"), false, recs))
        return false;
    return CreateStartUpDocs(recs, 0, false, {}, nullptr, db.GetDbEngine());
}

// Carries the balances in dtd_safes into vouchers, keeping each row's payment method, card payment
// and cheque. Passing true for FromClosing also leaves out the carrying of funds to the ledger
// accounts.
bool TSafesModule::CloseDb_StartUp(int Date, const TStartUpProgress &Progress, void *Data, TAbstractDbEngine *Engine)
{
    TDbObject db(SafesEngineOf(Engine));
    std::vector<TStartUpRec> recs;
    if (!readStartUpRecs(db, QStringLiteral("SELECT SafeId, L, PmId, CrdPaymentId, CheckId FROM dtd_safes"), true, recs))
        return false;
    return CreateStartUpDocs(recs, Date, true, Progress, Data, db.GetDbEngine());
}

// ---- schema ------------------------------------------------------------------------------------

namespace {

// The text of "SHOW CREATE TABLE"; empty when the table is missing (or the query failed).
QString createText(TDbObject *Db, const QString &Table)
{
    std::unique_ptr<TAbstractRecordSet> rs =
        Db->CreateRecordSet(SFormat(QStringLiteral("SHOW CREATE TABLE $T"), QStringLiteral("$T"), {SqlIdent(Table)}));
    // The first column of this statement's result is the table name and the second its definition,
    // hence cell 1.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return QString();
    return TBiRecord::CellText(rs.get(), 1);
}

// The foreign key cascades, so deleting a document removes its VAT rows too. It also requires the
// docs table to exist before this one is created.
const char *const VatTableDdl =
    "CREATE TABLE IF NOT EXISTS docs_safes_vat ( Idx int(10) unsigned NOT NULL AUTO_INCREMENT, DocId bigint(20) "
    "unsigned NOT NULL DEFAULT 0, VatPercent decimal(17,4) unsigned NOT NULL DEFAULT 0, VatValue decimal(17,4) "
    "unsigned NOT NULL DEFAULT 0, SupplierTaxNo varchar(20) NOT NULL DEFAULT '', PRIMARY KEY (Idx), KEY "
    "IX_docs_safes_vat_doc (DocId), CONSTRAINT FK_docs_safes_vat_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) "
    "ON DELETE CASCADE ON UPDATE CASCADE ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci";

} // namespace

// Adds what VAT vouchers need: the client's VatNo, the VAT table and the InternalFlag of docs. The
// client column is checked on each call; VatDocIsUpgraded shortens only the rest.
bool TSafesModule::UpgradeVatSafeDoc(TDbObject *Db)
{
    if (!Db)
        return false;
    const QString clients = createText(Db, QStringLiteral("saf_clients"));
    if (clients.isEmpty())
        return false;
    if (!clients.contains(QLatin1String("VatNo"))
        && Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE saf_clients ADD COLUMN VatNo char(20) DEFAULT ''")) < 0)
        return false;
    if (VatDocIsUpgraded)
        return true;
    bool tableWasThere = !createText(Db, QStringLiteral("docs_safes_vat")).isEmpty();
    // An error saying that the table exists is accepted, since the aim is reached whoever created
    // it. The Duplicate test for the InternalFlag column below works the same way.
    if (!tableWasThere && Db->ExecuteSimpleQuery(QString::fromLatin1(VatTableDdl)) < 0
        && !Db->GetErrorMsg().contains(QLatin1String("exists")))
        return false;
    const QString docs = createText(Db, QStringLiteral("docs"));
    if (docs.isEmpty())
        return false;
    const bool flagWasThere = docs.contains(QLatin1String("InternalFlag"));
    if (!flagWasThere
        && Db->ExecuteSimpleQuery(
               QStringLiteral("ALTER TABLE docs ADD COLUMN InternalFlag bigint NULL DEFAULT 0 AFTER FlagId"))
               < 0
        && !Db->GetErrorMsg().contains(QLatin1String("Duplicate")))
        return false;
    // The flag is set only when both parts were there before this call. A call that adds something
    // leaves it false, so the next call looks at the database again and confirms the result.
    VatDocIsUpgraded = tableWasThere && flagWasThere;
    return true;
}

// The new index starts with SafeId, so lookups by SafeId alone can still use it once the old index
// is dropped. The IF EXISTS forms let the statement run again on an upgraded table.
bool TSafesModule::UpgradeSafeIndexes(TDbObject *Db)
{
    return Db
           && Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs_safes ADD INDEX IF NOT EXISTS "
                                                    "IX_docs_safes_safe_doc (SafeId, DocId), DROP INDEX IF EXISTS "
                                                    "IX_docs_safes_safe"))
                  >= 0;
}

bool TSafesModule::UpgradeTables(TDbObject *Db)
{
    if (!Db)
        return false;
    // Both parts come from one script: the table definitions run on each call, the first rows only
    // once. The tables must come first because the rows go into them.
    const QString script = TradeRawSql(QStringLiteral("makeDb_Dukanor"));
    const QString tables = ScriptPartSql(script, QStringLiteral("schema/09_safes.sql"));
    if (tables.isEmpty() || Db->ExecuteScript(tables) < 0 || Db->ErrorNo() != 0)
        return false;
    // The first rows only once: the message written last tells that they are there.
    const QVariant done = Db->GetValue(
        QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE (FormId=0) AND (MsgId='NotifyInvalidSupplierTaxNo')"));
    // If the first rows were interrupted before that last message, the next call runs them again.
    // Rows added to the script later do not reach a database that already has the message.
    if (done.isValid() && done.toInt() > 0)
        return true;
    const QString rows = ScriptPartSql(script, QStringLiteral("seed/09_safes.sql"));
    // An empty script part counts as a failure, so a renamed part is noticed instead of leaving
    // the tables without their first rows.
    return !rows.isEmpty() && Db->ExecuteScript(rows) >= 0 && Db->ErrorNo() == 0;
}
