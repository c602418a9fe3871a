/*
 * Holds, loads, checks and saves customers and suppliers, which share the table sal_customers. A
 * common base class does the reading, writing, text checks, balances and report fields, and the
 * customer and supplier classes supply their own defaults, checks and code series to it. A load
 * clears the record, reads one row and leaves it unmodified; a save updates the row of a record
 * that has an id and otherwise inserts one in a transaction, taking a new code first if needed.
 * Saving does not validate by itself, so the checks have to be run before it. Queries go through
 * the record's own database object or else the global FDocHelper. Searches are handed to hook
 * functions over one shared parameter object.
 */
#include "trade/Customer.h"

#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

#include "appcore/AppUser.h"
#include "appcore/masterdata/MasterTexts.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/TradeSql.h"

// One parameter object serves customer and supplier searches alike. It is made by
// RegisterCustomers or by the first search, whichever comes first, and is then reused, so what one
// search leaves in it is there for the next.
std::unique_ptr<TCustomerSearchParams> GlobCustomerSearchParams;
// The search hooks are empty until another module sets them; searchParty throws when the one it
// needs is still empty.
TDoSearchForCustomer FDoSearchForCustomer;
TDoSearchForCustomerCond FDoSearchForCustomerCond;
TDoSearchForCustomer FDoSearchForSupplier;
TDoSearchForCustomerCond FDoSearchForSupplierCond;
std::function<bool(QWidget *Owner, quint32 &CustId)> FuncAddCustomer;
std::function<void(quint32 CustId, const QString &Code, const QString &Name, int FromDate, int ToDate)>
    FuncShowCustStatment;
std::function<std::unique_ptr<TBaseCustomer>(TDbObject *Db)> FWorkCustomerClass;

namespace {

// The same text that groupsText gives for an empty mask, so that SetGroups sees no change when an
// empty mask is set on a fresh record.
const QString ZeroGroups = QStringLiteral("0000000000000000");

// The document helper's language goes before the global one; the global one serves while no helper
// exists.
TLangOption workLang()
{
    return FDocHelper ? FDocHelper->Lang() : WorkLang;
}

// 0 when there is no helper, no user or a negative branch. Load by code then leaves out its branch
// condition, and a new customer starts as one of every branch.
int userBranch()
{
    if (FDocHelper && FDocHelper->User())
        return qMax(0, FDocHelper->User()->UserBranch);
    return 0;
}

QString cell(TAbstractRecordSet *Rs, int Col)
{
    return TBiRecord::CellText(Rs, Col);
}

// The result is a finished SQL literal, quotes included, so it goes into a statement as raw text
// and must not be escaped or quoted again.
QString quotedText(const QString &Text)
{
    return QLatin1Char('\'') + EscapeSqlText(Text) + QLatin1Char('\'');
}

// A count of rows of a one-value query; -1 when it could not be read.
int countOf(TDbObject *Db, const QString &Sql)
{
    if (!Db)
        return -1;
    const QVariant v = Db->GetValue(Sql);
    if (!v.isValid())
        return -1;
    // A value that is no whole number gives -1 as well, so a caller can tell a failed read from a
    // count of 0.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : -1;
}

// The sixteen hexadecimal digits of a group mask text.
QString groupsText(const QString &Value)
{
    // Brings a mask to one fixed form, so that two masks can be compared as texts. "0x1f" is
    // raised to "0X1F", loses its prefix, is read as 31 and comes out as "000000000000001F". An
    // empty text, one that is not hexadecimal and one too large for 64 bits all come out as
    // sixteen zeros.
    QString t = Value.trimmed().toUpper();
    if (t.startsWith(QLatin1String("0X")))
        t = t.mid(2);
    bool ok = false;
    const quint64 v = t.isEmpty() ? 0 : t.toULongLong(&ok, 16);
    return QStringLiteral("%1").arg(ok ? v : 0, 16, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// ---- TBaseCustomer -------------------------------------------------------------------------

TBaseCustomer::TBaseCustomer()
{
    FGroups = ZeroGroups;
}

TBaseCustomer::~TBaseCustomer() = default;

void TBaseCustomer::Initialize()
{
    CreateCustomData();
    // Addresses and contact person are name pairs of their own, so their changes are reported
    // through these callbacks. They are set before New(), whose Clear() ends by resetting the
    // modified flags, so filling in the defaults does not count as an edit.
    FAdresses.SetOnNamesModified([this](TAbstractBiNames *) { OnNamesDataModified(); });
    FContactPerson.SetOnNamesModified([this](TAbstractBiNames *) { OnNamesDataModified(); });
    New();
}

TDbObject *TBaseCustomer::Db() const
{
    // May still be null when neither object exists; the methods that query through it test for
    // that first or pass it on to a helper.
    return FDb ? FDb : FDocHelper;
}

std::unique_ptr<TBiRecord> TBaseCustomer::NewInstance() const
{
    return Make<TBaseCustomer>(OwnDb());
}

void TBaseCustomer::CreateCustomData()
{
    FCustomData.clear();
}

void TBaseCustomer::OnNamesDataModified()
{
    FFieldsModified = true;
}

bool TBaseCustomer::GetModified() const
{
    // Only the party's own names are asked here: a change in the addresses or the contact person
    // has already set FFieldsModified through OnNamesDataModified.
    return FFieldsModified || GetNamesModified();
}

void TBaseCustomer::SetModified(bool Value)
{
    FFieldsModified = Value;
    // Resetting has to reach the three name pairs too, or an old change would still show. Setting
    // to true needs only the record's own flag.
    if (!Value) {
        SetNamesModified(false);
        FAdresses.SetNamesModified(false);
        FContactPerson.SetNamesModified(false);
    }
}

bool TBaseCustomer::New()
{
    Clear();
    return true;
}

void TBaseCustomer::Clear()
{
    // Brings every field back to that of a new party. DoLoad relies on this, so that nothing of
    // the party held before shows through when a load fails.
    TBiRecordEdit::Clear();
    FCode.clear();
    FId = 0;
    FAdresses.SetAL(loArabic, QString());
    FAdresses.SetAL(loLatin, QString());
    FContactPerson.SetAL(loArabic, QString());
    FContactPerson.SetAL(loLatin, QString());
    FPhone.clear();
    FFax.clear();
    FEmail.clear();
    FIsSystem = false;
    FIsDeleted = false;
    FGroups = ZeroGroups;
    FPriceList = 1;
    FPriceListMin = 1;
    FDiscountPercent = 0;
    FDeptLimit = Money();
    FAllowanceDays = 0;
    FIdentityNo.clear();
    FTaxFileNo.clear();
    FFullAddress.clear();
    FFullAddressJSON.SetEmpty();
    FPersonalCode = 0;
    FCustomData.clear();
    FDontUse = false;
    FUseDiscSlice = false;
    FTooLongField.clear();
    FTooLongLimit = 0;
    FSavedCode.clear();
    // The type's defaults come first and the branch data second. The customer's branch step also
    // picks a salesman, for which it needs the branch it has just set.
    InitializeTypeData();
    IntializeBranchData();
    // Has to stay last: the steps above change names and addresses, which may mark the record as
    // modified.
    SetModified(false);
}

void TBaseCustomer::CopyFields(const TAbstractBiNames *Src)
{
    // Two kinds of source are handled. Another party is copied field by field from memory, with no
    // query. Any other record with an id serves only as a pointer to the row, which is then loaded
    // in full; one without an id gives nothing beyond the base copy.
    TBiRecordEdit::CopyFields(Src);
    auto *s = dynamic_cast<const TBaseCustomer *>(Src);
    if (!s) {
        // A search result or a cached item becomes a fully loaded party.
        auto *rec = dynamic_cast<const TBiRecord *>(Src);
        if (rec && rec->GetId() > 0) {
            const quint32 id = rec->GetId();
            // Load returns at once when asked for the id the record already has. The base copy may
            // have taken over the source's id, so it is zeroed here to force the read.
            FId = 0;
            Load(id);
        }
        return;
    }
    FPriceList = s->FPriceList;
    FPriceListMin = s->FPriceListMin;
    FDiscountPercent = s->FDiscountPercent;
    FDeptLimit = s->FDeptLimit;
    FAllowanceDays = s->FAllowanceDays;
    FIsCustomer = s->FIsCustomer;
    FCustTypeId = s->FCustTypeId;
    FRegionId = s->FRegionId;
    FUseDiscSlice = s->FUseDiscSlice;
    FIdentityNo = s->FIdentityNo;
    FTaxFileNo = s->FTaxFileNo;
    FFullAddress = s->FFullAddress;
    // The address object is built again from the copied text, so the two agree.
    FFullAddressJSON.SetJsonText(FFullAddress);
    FSalesmanId = s->FSalesmanId;
    FPersonalCode = s->FPersonalCode;
    FCustomData = s->FCustomData;
    // What a copy of a loaded party needs to be saved as that party again.
    FIsSupplier = s->FIsSupplier;
    FCustMainType = s->FCustMainType;
    FBranchId = s->FBranchId;
    FGroups = s->FGroups;
    FIsSystem = s->FIsSystem;
    FIsDeleted = s->FIsDeleted;
    FDontUse = s->FDontUse;
    FPhone = s->FPhone;
    FFax = s->FFax;
    FEmail = s->FEmail;
    FAdresses.SetAL(loArabic, s->FAdresses.A());
    FAdresses.SetAL(loLatin, s->FAdresses.L());
    FContactPerson.SetAL(loArabic, s->FContactPerson.A());
    FContactPerson.SetAL(loLatin, s->FContactPerson.L());
}

// ---- loading -------------------------------------------------------------------------------

bool TBaseCustomer::Load(quint32 Id)
{
    // Id 0 stands for a party not saved yet, so there is no row to look for and the record stays
    // as it is.
    if (Id == 0)
        return false;
    // A party already held is not read again, so changes made to its row meanwhile are not seen.
    // To refresh the record its id must be cleared first, as CopyFields does.
    if (Id == FId)
        return true;
    return DoLoad(QStringLiteral("sc.CustId=%1").arg(Id));
}

bool TBaseCustomer::Load(const QString &Code)
{
    // Finds a party by what a user typed: its code, identity number, phone, fax, tax number or,
    // for a number, its grouping code. The text is trimmed first, as DoValidate trims a code
    // before it is saved.
    const QString text = Code.trimmed();
    if (text.isEmpty())
        return false;
    // Only the code itself takes this short way; typing the loaded party's phone reads the row
    // again.
    if (text == FCode && FId != 0)
        return true;
    // The list is chosen by the flags IsCustomer and IsSupplier, not by the main type, so a
    // supplier that is also flagged as a customer can be found on a customer record.
    const QString mainCond = FIsCustomer ? QStringLiteral("IsCustomer=1") : QStringLiteral("IsSupplier=1");
    QString branchCond;
    const int branch = userBranch();
    // A customer of the user's branch or of every branch (0).
    if (FIsCustomer && !UseFreeBranchCustomer() && branch > 0)
        branchCond = QStringLiteral("((sc.BranchId=0) OR (sc.BranchId=%1)) AND ").arg(branch);
    const QString q = quotedText(text);
    QString codes = QStringLiteral("(CustCode=%1) OR (IdentityNo=%1) OR (CustPhone=%1) OR (CustFax=%1) OR "
                                   "(TaxFile=%1)")
                        .arg(q);
    // The grouping code is a number: a text that is none would match every party whose
    // grouping code is 0 (the text counts as 0 there).
    bool isNumber = false;
    // "0012" is compared as the text '0012' with the code and the phone but as the number 12 with
    // the grouping code, while "A12" skips the grouping code. The number is put into its own piece
    // of SQL before it is appended, so a percent sign in the typed text is not taken for a marker.
    const qint64 personal = text.toLongLong(&isNumber);
    if (isNumber && personal != 0)
        codes += QStringLiteral(" OR (PersonalCode=%1)").arg(personal);
    // A party whose code is the text comes before one whose phone or number is, and among
    // them a party of the record's own kind (a customer on a sale, a supplier on a purchase)
    // before one of the other kind that is listed with them.
    const QString where =
        SFormat(QStringLiteral("($Cond) AND $BCond($Codes) ORDER BY ((CustCode=$Q) AND (CustMainType=$M)) DESC, "
                               "(CustCode=$Q) DESC, (CustMainType=$M) DESC, sc.CustId LIMIT 1"),
                QStringLiteral("$Cond,$BCond,$Codes,$Q,$M"),
                {SqlRaw(mainCond), SqlRaw(branchCond), SqlRaw(codes), SqlRaw(q), FIsCustomer ? 1 : 2});
    // One row is left by the order and LIMIT 1. For "105" on a customer record a customer with
    // code 105 wins, then a supplier with that code who is listed as a customer, then a customer
    // with 105 as phone or other number, then the rest; equal ones go by the lowest id.
    return DoLoad(where);
}

bool TBaseCustomer::DoLoad(const QString &Where)
{
    // The record keeps the kind it was made as (a customer or a supplier record), so that a
    // later load by a typed code looks in the same lists.
    const bool isCustomer = FIsCustomer;
    const bool isSupplier = FIsSupplier;
    Clear();
    TDbObject *db = Db();
    if (!db)
        return false;
    // The columns after DontUse keep what a loaded party is: its type, kind, branch, groups
    // and flags, so that saving it again writes them back unchanged.
    const QString sql =
        QStringLiteral("SELECT sc.CustId, CustCode, CustNameA, CustNameL, DeptLimit, DiscountPerc,  PListId, "
                       "PListIdMin, AllowanceDays, IsConsignment, CustAddressA,  CustAddressL, TaxFile, RgnId, "
                       "CustPhone, scd.CustId, IdentityNo,  CustEmail, CustFax, ContactPersonA, ContactPersonL, "
                       "TaxFile, SalesmanId, PersonalCode, FullAddress,  IsCustomer, IsSupplier, CustomData, Deleted, "
                       "CustTypeId, CustMainType, BranchId, HEX(CustGroups), IsSystem FROM sal_customers AS sc  "
                       "LEFT JOIN sal_custs_disc AS scd ON scd.CustId=sc.CustId WHERE ")
        + Where;
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(sql);
    // The record is already cleared here, so a failed load leaves an empty party with id 0 and not
    // the one held before.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0)) {
        FIsCustomer = isCustomer;
        FIsSupplier = isSupplier;
        return false;
    }
    TAbstractRecordSet *r = rs.get();
    // The cells are read by their position in the SELECT above. A column added in the middle would
    // shift all those after it, so a new one belongs at the end.
    FId = TBiRecord::CellId(r, 0);
    FCode = cell(r, 1);
    SetAL(loArabic, cell(r, 2));
    SetAL(loLatin, cell(r, 3));
    FDeptLimit = TradeMoneyText(cell(r, 4));
    FDiscountPercent = float(cell(r, 5).toDouble());
    FPriceList = quint8(TradeCellInt(r, 6));
    FPriceListMin = quint8(TradeCellInt(r, 7));
    FAllowanceDays = TradeCellInt(r, 8);
    FAdresses.SetAL(loArabic, cell(r, 10));
    FAdresses.SetAL(loLatin, cell(r, 11));
    FTaxFileNo = cell(r, 12);
    FRegionId = TradeCellInt(r, 13);
    FPhone = cell(r, 14);
    // Column 15 is the id from the joined table sal_custs_disc. Without a discount row for the
    // party the left join gives null there, which reads as no slices.
    FUseDiscSlice = TradeCellInt(r, 15) > 0;
    FIdentityNo = cell(r, 16);
    FEmail = cell(r, 17);
    FFax = cell(r, 18);
    FContactPerson.SetAL(loArabic, cell(r, 19));
    FContactPerson.SetAL(loLatin, cell(r, 20));
    FTaxFileNo = cell(r, 21);
    FSalesmanId = TradeCellInt(r, 22);
    FPersonalCode = TradeCellInt(r, 23);
    FFullAddress = cell(r, 24);
    FIsCustomer = TradeCellInt(r, 25) != 0;
    FIsSupplier = TradeCellInt(r, 26) != 0;
    const QString custom = cell(r, 27);
    // One entry for each line, with either line ending: "a\r\nb" gives "a" and "b". The empty case
    // is treated apart because splitting an empty text would give a list with one empty entry.
    FCustomData = custom.isEmpty() ? QStringList() : custom.split(QRegularExpression(QStringLiteral("\r?\n")));
    FDontUse = TradeCellInt(r, 28) != 0;
    // Both flags come from the column Deleted, but DoSave writes back FIsDeleted.
    FIsDeleted = FDontUse;
    // Negative values are raised to 0 before the cast, since -1 as an unsigned number would be
    // 4294967295.
    FCustTypeId = quint32(qMax(0, TradeCellInt(r, 29)));
    FCustMainType = quint32(qMax(0, TradeCellInt(r, 30)));
    // A party of every branch stored by an older version as -1 is a party of branch 0.
    FBranchId = quint32(qMax(0, TradeCellInt(r, 31)));
    FGroups = groupsText(cell(r, 32));
    FIsSystem = TradeCellInt(r, 33) != 0;
    FFullAddressJSON.SetJsonText(FFullAddress);
    // Names and addresses were set through their normal setters, which may count as edits; the
    // flag is reset once they are all in.
    SetModified(false);
    return true;
}

// ---- saving ----------------------------------------------------------------------------------

bool TBaseCustomer::DoSave()
{
    // Writes the record as an update when it has an id and as an insert when it has none. Both use
    // the same field list, flags and values, so a new column needs an entry at the same place in
    // all three.
    TDbObject *db = Db();
    if (!db || !db->DbEngine())
        return false;
    // The national address goes with the party when it has one: a party read without it
    // (or never given one) leaves the stored address as it is.
    const bool address = !FFullAddress.isEmpty();
    const QString fields = QStringLiteral(
        "CustId,CustCode,CustNameA,CustNameL,CustTypeId,CustMainType,BranchId,CustPhone,CustFax,CustEmail,"
        "CustAddressA,CustAddressL,ContactPersonA,ContactPersonL,PListId,PListIdMin,DiscountPerc,DeptLimit,"
        "AllowanceDays,IsCustomer,IsSupplier,Deleted,IsSystem,IdentityNo,TaxFile,RgnId,CustGroups,PersonalCode,"
        "SalesmanId") + (address ? QStringLiteral(",FullAddress") : QString());
    // One flag for each field, in the same order: 1 stands at the text columns, 2 at the group
    // mask and 0 at the others. The optional address adds one entry to the fields, the flags and
    // the values together.
    const QString flags = QStringLiteral("0,1,1,1,0,0,0,1,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,1,1,0,2,0,0")
                          + (address ? QStringLiteral(",1") : QString());
    // The code is a parameter because an insert may use one just taken from the series, while
    // FCode stays untouched until the save has succeeded.
    auto values = [this, address](const QString &Code) -> TConstArray {
        TConstArray v{FId,
                      Code,
                      A(),
                      L(),
                      FCustTypeId,
                      FCustMainType,
                      int(FBranchId),
                      FPhone,
                      FFax,
                      FEmail,
                      FAdresses.A(),
                      FAdresses.L(),
                      FContactPerson.A(),
                      FContactPerson.L(),
                      int(FPriceList),
                      int(FPriceListMin),
                      // The percent as the float it is held in, without binary noise.
                      QString::number(double(FDiscountPercent), 'g', 7),
                      FDeptLimit,
                      FAllowanceDays,
                      FIsCustomer,
                      FIsSupplier,
                      FIsDeleted,
                      FIsSystem,
                      FIdentityNo,
                      FTaxFileNo,
                      FRegionId,
                      groupsText(FGroups),
                      FPersonalCode,
                      FSalesmanId};
        if (address)
            v.emplace_back(FFullAddress);
        return v;
    };
    if (FId != 0) {
        const QString sql = MakeUpdateSql(QStringLiteral("sal_customers"), fields, flags,
                                          QStringLiteral("CustId=%1").arg(FId), values(FCode));
        // Only a negative result is a failure; 0 passes, so saving a party without changes does
        // not count as an error.
        return db->ExecuteSimpleQuery(sql) >= 0;
    }
    // A new code is taken and written in one transaction, with the branch's row locked, so
    // that two workstations saving a party of the same series never take the same code.
    TTransactionGuard trans(db->DbEngine());
    QString code = FCode;
    // A code typed by the user is kept even when automatic codes are on; the series is used only
    // for an empty one.
    if (IsAutoCode() && code.isEmpty()) {
        // Suppliers share one series over all branches, so each supplier save locks the same row,
        // that of branch 0. Customers are numbered by branch and lock their own branch's row, so
        // saves in different branches do not wait here for each other.
        const QVariant lock = db->GetValue(
            QStringLiteral("SELECT BranchId FROM admn_branches WHERE BranchId=%1 FOR UPDATE")
                .arg(FCustMainType == cmtSupplier ? 0 : int(FBranchId)));
        Q_UNUSED(lock);
        // The value read is of no interest, only that the statement ran: a failed lock stops the
        // save before a code is taken.
        if (db->ErrorNo() != 0)
            return false;
        code = NewCode(int(FBranchId), int(FCustTypeId));
        // An empty code means the series could not be read. Going on would store a party without a
        // code.
        if (code.isEmpty())
            return false;
    }
    bool ok = false;
    quint32 newId = 0;
    db->CheckInsertResult(MakeInsertSql(QStringLiteral("sal_customers"), fields, flags, values(code)), ok, newId);
    if (!ok || newId == 0 || !trans.Commit())
        return false;
    // Id and code are set only after the commit. After a failed insert the record still has id 0
    // and its old code, so the next attempt is again an insert and takes a fresh code.
    FId = newId;
    // The record takes the code it was saved with: saved again, it keeps it.
    FCode = code;
    FSavedCode = code;
    return true;
}

// The base class has no series of its own. Its empty answer makes DoSave refuse a party with
// automatic codes and no typed code, so a class with automatic codes has to supply its own.
QString TBaseCustomer::NewCode(int BranchId, int CustTypeId)
{
    Q_UNUSED(BranchId);
    Q_UNUSED(CustTypeId);
    return QString();
}

bool TBaseCustomer::IsAutoCode() const
{
    return TradeIsSet(QStringLiteral("AutoCodeCustomer"));
}

bool TBaseCustomer::SetPrevFund(Money Amount)
{
    // Writes the amount straight to the row, outside DoSave, whose field list does not hold this
    // column. The party must have been saved before, since the row is found by its id.
    TDbObject *db = Db();
    if (!db || FId == 0)
        return false;
    return db->ExecuteSimpleQuery(
               SFormat(QStringLiteral("UPDATE sal_customers SET PrevFund=%f WHERE CustId=%u"), QStringLiteral("%f,%u"),
                       {Amount, FId}))
           >= 0;
}

// ---- validation ------------------------------------------------------------------------------

bool TBaseCustomer::DoValidate()
{
    // Cleared first, so that after a refusal a filled FTooLongField means a text that is too long
    // and an empty one means another reason.
    FTooLongField.clear();
    FTooLongLimit = 0;
    const QString code = FCode.trimmed();
    // The code is stored without outer spaces because the lookups by code trim the text they
    // search for.
    if (code != FCode)
        SetCode(code);
    // An empty code is allowed only where DoSave will take one from the series.
    if (!IsAutoCode() && code.isEmpty())
        return false;
    if (A().trimmed().isEmpty())
        return false;
    // The Arabic name is required in either language, the Latin one only when the user works in
    // Latin.
    if (L().trimmed().isEmpty() && workLang() == loLatin)
        return false;
    return ValidateTexts();
}

bool TBaseCustomer::ValidateTexts()
{
    TDbObject *db = Db();
    // Without a database engine there are no column sizes to measure against, so the texts pass.
    if (!db || !db->DbEngine())
        return true;
    const bool ar = workLang() == loArabic;
    auto cap = [ar](const char *a, const char *l) { return ar ? QString::fromUtf8(a) : QString::fromUtf8(l); };
    const QList<TTextField> texts = {
        {QStringLiteral("CustCode"), FCode, cap("الكود", "Code")},
        {QStringLiteral("CustNameA"), A(), cap("الاسم العربي", "Arabic name")},
        {QStringLiteral("CustNameL"), L(), cap("الاسم اللاتيني", "Latin name")},
        {QStringLiteral("CustPhone"), FPhone, cap("الهاتف", "Phone")},
        {QStringLiteral("CustFax"), FFax, cap("الفاكس", "Fax")},
        {QStringLiteral("CustEmail"), FEmail, cap("البريد الإلكتروني", "E-mail")},
        {QStringLiteral("CustAddressA"), FAdresses.A(), cap("العنوان العربي", "Arabic address")},
        {QStringLiteral("CustAddressL"), FAdresses.L(), cap("العنوان اللاتيني", "Latin address")},
        {QStringLiteral("ContactPersonA"), FContactPerson.A(), cap("مسؤول الاتصال", "Arabic contact person")},
        {QStringLiteral("ContactPersonL"), FContactPerson.L(), cap("مسؤول الاتصال اللاتيني", "Latin contact person")},
        {QStringLiteral("IdentityNo"), FIdentityNo, cap("رقم الهوية", "Identity number")},
        {QStringLiteral("TaxFile"), FTaxFileNo, cap("الرقم الضريبي", "VAT number")},
    };
    // A negative result means that every text fits. Otherwise the caption and the limit of the
    // first one that does not are kept in the record for the message.
    return FirstTooLongText(db->DbEngine(), QStringLiteral("sal_customers"), texts, &FTooLongField, &FTooLongLimit)
           < 0;
}

bool TBaseCustomer::ValidateTaxNo(const QString &Text)
{
    const QString t = Text.trimmed();
    // The length is tested first, so front() and back() are not reached for an empty text.
    // 300000000000003 passes: 15 characters, 3 at both ends and digits between. This tests the
    // form only, not whether the number was issued.
    if (t.size() != 15 || t.front() != QLatin1Char('3') || t.back() != QLatin1Char('3'))
        return false;
    // Latin digits only: a letter or another script's digit is not what the authority issued.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString TBaseCustomer::TaxNoMalformedText(const QString &Text)
{
    return masterdata::GText(QStringLiteral("VatNumberMalformed"),
                             QStringLiteral("The VAT number \"%1\" is not written as the Zakat, Tax and Customs "
                                            "Authority writes it: 15 digits, the first 3 and the last 3 (such as "
                                            "300000000000003)."),
                             QStringLiteral("الرقم الضريبي \"%1\" غير مكتوب كما تكتبه هيئة الزكاة والضريبة والجمارك: "
                                            "15 رقماً، أولها 3 وآخرها 3 (مثل 300000000000003)."))
        .arg(Text);
}

bool TBaseCustomer::InKingdom(const QString &AddressJson)
{
    TAddress address;
    address.SetJsonText(AddressJson);
    const QString country = address.GetPropText(QStringLiteral("CountryId")).trimmed();
    // An address that names no country counts as inside the kingdom; "sa" and "SA" are taken
    // alike.
    return country.isEmpty() || country.compare(QLatin1String("SA"), Qt::CaseInsensitive) == 0;
}

namespace {

bool noOtherParty(quint32 Id, const QString &Column, const QString &Value, TDbObject *Db)
{
    // The party's own row is left out by its id, so saving it again does not clash with itself; a
    // new party passes 0. Customers and suppliers of every branch are counted together.
    TDbObject *db = Db ? Db : FDocHelper;
    const QString sql = SFormat(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustId<>$Id AND $Col='$v'"),
                                QStringLiteral("$Id,$Col,$v"), {Id, SqlIdent(Column), EscapeSqlText(Value)});
    // A count that cannot be read does not refuse the party.
    return countOf(db, sql) <= 0;
}

} // namespace

bool TBaseCustomer::ValidateDupTaxNo(quint32 Id, const QString &Value, TDbObject *Db)
{
    return noOtherParty(Id, QStringLiteral("TaxFile"), Value, Db);
}

bool TBaseCustomer::ValidateDupPhone(quint32 Id, const QString &Value, TDbObject *Db)
{
    return noOtherParty(Id, QStringLiteral("CustPhone"), Value, Db);
}

bool TBaseCustomer::ValidateDupIdNo(quint32 Id, const QString &Value, TDbObject *Db)
{
    return noOtherParty(Id, QStringLiteral("IdentityNo"), Value, Db);
}

// ---- balance ---------------------------------------------------------------------------------

Money TBaseCustomer::CustomerFund()
{
    // Documents dated ahead count too.
    return GetPrevBalance(Date() + 10000);
}

Money TBaseCustomer::GetPrevBalance(int ToDate)
{
    // The balance comes from a named query. A query that is not defined, or a party not saved yet,
    // gives zero and not an error.
    const QString sql = TradeNamedSql(QStringLiteral("SaleRepCustBalance"));
    if (sql.isEmpty() || FId == 0)
        return Money();
    return TradeMoneyValue(Db(), SFormat(sql, QStringLiteral("$CustId,$ToDate"), {FId, ToDate}));
}

Money TBaseCustomer::GetPrevBalanceToDoc(qint64 ToDocId)
{
    // As GetPrevBalance, but bounded by a document id instead of a date.
    const QString sql = TradeNamedSql(QStringLiteral("SaleCustDocBalance"));
    if (sql.isEmpty() || FId == 0)
        return Money();
    return TradeMoneyValue(Db(), SFormat(sql, QStringLiteral("$CustId,$ToDocId"), {FId, ToDocId}));
}

// ---- fields ----------------------------------------------------------------------------------

TBiRecord *TBaseCustomer::GetBranch() const
{
    TCacheList *branches = TradeCachedList(ckBranches);
    return branches ? branches->ItemById(FBranchId) : nullptr;
}

void TBaseCustomer::SetBranchId(quint32 Value)
{
    // An equal value returns before the flag is set, so writing back what is already there does
    // not make the record look edited. The other setters keep the same rule.
    if (Value == FBranchId)
        return;
    FBranchId = Value;
    FFieldsModified = true;
}

void TBaseCustomer::SetCustTypeId(quint32 Value)
{
    if (Value == FCustTypeId)
        return;
    FCustTypeId = Value;
    FFieldsModified = true;
}

void TBaseCustomer::SetGroups(const QString &Value)
{
    // Brought to the fixed form before the comparison, so "1f" and "0x1F" count as the same mask.
    const QString g = groupsText(Value);
    if (g == FGroups)
        return;
    FGroups = g;
    FFieldsModified = true;
}

// Makes a setter that marks the record as modified only when the value differs. It suits plain
// fields; one that has something else to keep in step, like the full address or the group mask,
// has its own setter.
#define SETTER(Name, Field, Type)                                                                                       \
    void TBaseCustomer::Set##Name(Type Value)                                                                            \
    {                                                                                                                    \
        if (Value == Field)                                                                                              \
            return;                                                                                                      \
        Field = Value;                                                                                                   \
        FFieldsModified = true;                                                                                          \
    }

SETTER(Phone, FPhone, const QString &)
SETTER(Fax, FFax, const QString &)
SETTER(Email, FEmail, const QString &)
SETTER(IdentityNo, FIdentityNo, const QString &)
SETTER(TaxFileNo, FTaxFileNo, const QString &)
SETTER(PersonalCode, FPersonalCode, int)
SETTER(PriceList, FPriceList, quint8)
SETTER(PriceListMin, FPriceListMin, quint8)
SETTER(DiscountPercent, FDiscountPercent, float)
SETTER(DeptLimit, FDeptLimit, Money)
SETTER(AllowanceDays, FAllowanceDays, int)
SETTER(RegionId, FRegionId, int)
SETTER(SalesmanId, FSalesmanId, int)
#undef SETTER

void TBaseCustomer::SetFullAddress(const QString &Value)
{
    if (Value == FFullAddress)
        return;
    FFullAddress = Value;
    // The parsed address has to follow its text: reports read the object, while DoSave writes the
    // text.
    FFullAddressJSON.SetJsonText(Value);
    FFieldsModified = true;
}

// ---- report fields ---------------------------------------------------------------------------

void TBaseCustomer::GetRepText(int FieldId, QString &Text)
{
    // An address object that lost its street name is read again from its text.
    if (FFullAddressJSON.GetPropText(QStringLiteral("StreetName")).isEmpty() && !FFullAddress.isEmpty())
        FFullAddressJSON.SetJsonText(FFullAddress);
    const TLangOption lang = workLang();
    // The order is fixed by the field numbers: the first key belongs to 1225 and the last to 1232.
    static const char *const addressKeys[] = {"StreetName",  "BuildingNumber", "PlotIdentification",
                                              "CitySubdivisionName", "CityName", "PostalZone",
                                              "CountrySubentity", "CountryId"};
    // A number not handled here leaves Text as the caller passed it, and so do the balance fields
    // when there is no document helper.
    switch (FieldId) {
    case 1201: Text = FCode; break;
    case 1202: Text = GetAL(lang); break;
    case 1203: Text = A(); break;
    case 1204: Text = L(); break;
    case 1205: Text = FAdresses.GetAL(lang); break;
    case 1206: Text = FAdresses.A(); break;
    case 1207: Text = FAdresses.L(); break;
    case 1208: Text = FPhone; break;
    case 1209: Text = FFax; break;
    case 1210: Text = FEmail; break;
    case 1211: Text = FIdentityNo; break;
    case 1212: Text = FTaxFileNo; break;
    case 1214: Text = FContactPerson.GetAL(lang); break;
    case 1215: Text = FContactPerson.A(); break;
    case 1216: Text = FContactPerson.L(); break;
    // This and the next three fields work out the balance by a query each time they are asked for.
    // The first formats the amount, the others put it into words: in the working language, in
    // Arabic and in Latin.
    case 1221:
        if (FDocHelper)
            FDocHelper->FormatCustFund(Text, CustomerFund().toDouble());
        break;
    case 1222:
        if (FDocHelper)
            FDocHelper->SayCustFund(lang, Text, CustomerFund().toDouble());
        break;
    case 1223:
        if (FDocHelper)
            FDocHelper->SayCustFund(loArabic, Text, CustomerFund().toDouble());
        break;
    case 1224:
        if (FDocHelper)
            FDocHelper->SayCustFund(loLatin, Text, CustomerFund().toDouble());
        break;
    default:
        // The key is found by its distance from 1225: field 1229 gives index 4, CityName.
        if (FieldId >= 1225 && FieldId <= 1232)
            Text = FFullAddressJSON.GetPropText(QString::fromLatin1(addressKeys[FieldId - 1225]));
        break;
    }
}

bool TBaseCustomer::FillCustRecord(TBiRecord &Record, quint32 Id)
{
    if (!FDocHelper)
        return false;
    // A light read for lists and links: id, code and the two names, and not the full party. The
    // order of the columns is what LoadFromRecordSet reads by.
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(
        SFormat(QStringLiteral("SELECT CustId, CustCode, CustNameA, CustNameL FROM sal_customers  WHERE (CustId=$ID)"),
                QStringLiteral("$ID"), {Id}));
    // Without exactly one row the caller's record is left untouched.
    if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
        return false;
    Record.LoadFromRecordSet(rs.get());
    return true;
}

// ---- TCustomer -------------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TCustomer::NewInstance() const
{
    return Make<TCustomer>(OwnDb());
}

void TCustomer::InitializeTypeData()
{
    // Run by each Clear(), so also before each load; a loaded row then replaces these values with
    // its own.
    FCustMainType = cmtCustomer;
    FCustTypeId = 1;
    FIsCustomer = true;
    FIsSupplier = false;
    FUseDiscSlice = false;
    FRegionId = 1;
}

void TCustomer::IntializeBranchData()
{
    // The branch must be set before the salesman, who is looked up by it.
    FBranchId = quint32(userBranch());
    FSalesmanId = GetBranchFirstSalesmanId();
}

bool TCustomer::DoValidate()
{
    // The common checks come first, then those on the record itself and last the duplicate checks.
    // Each duplicate check costs a count over the table and runs only when its setting is on.
    if (!TBaseCustomer::DoValidate())
        return false;
    if (!ValidateIdenty() || !ValidateBranch() || !ValidateSalesman())
        return false;
    if (TradeIsSet(QStringLiteral("SalNoRepeatCustPhone")) && !ValidateDupPhone(FId, FPhone, Db()))
        return false;
    if (TradeIsSet(QStringLiteral("SalNoRepeatCustIdNo")) && !ValidateDupIdNo(FId, FIdentityNo, Db()))
        return false;
    if (TradeIsSet(QStringLiteral("SalNoRepeatTaxNo")) && !ValidateDupTaxNo(FId, FTaxFileNo, Db()))
        return false;
    return true;
}

bool TCustomer::ValidateBranch() const
{
    // 0 is a customer of every branch; any other value must be a branch of the company.
    if (FBranchId == 0)
        return true;
    TCacheList *branches = TradeCachedList(ckBranches);
    // With no list of branches to look in, the branch is accepted.
    return !branches || branches->ItemById(FBranchId) != nullptr;
}

bool TCustomer::ValidateIdenty() const
{
    // With the setting on, the number needs at least 14 characters, so an empty one is refused
    // too. Only the length is tested, not what the characters are.
    return !TradeIsSet(QStringLiteral("SalCheckCustIdenty")) || FIdentityNo.size() >= 14;
}

QString TCustomer::NewCode(int BranchId, int CustTypeId)
{
    TDbObject *db = Db();
    if (!db)
        return QString();
    // Adding 0 makes the database compare the codes as numbers: as texts "9" would come after
    // "10". A code that starts with no digit counts as 0.
    QString sql = QStringLiteral("SELECT IFNULL(MAX(0 + CustCode),0) FROM sal_customers WHERE (BranchId=%1) AND "
                                 "(CustMainType=1)")
                      .arg(BranchId);
    // Type 0 or below means no type condition: the series is then that of the whole branch.
    if (CustTypeId > 0)
        sql += QStringLiteral(" AND (CustTypeId=%1)").arg(CustTypeId);
    // Inside the saving transaction the largest code is read as committed now, not as the
    // transaction first saw the table.
    if (db->DbEngine() && db->DbEngine()->InTransaction())
        sql += QStringLiteral(" FOR UPDATE");
    const qint64 max = TradeMoneyValue(db, sql).raw() / Money::Scale;
    // The first code of a series is built from branch and type: branch 2 with type 1 starts at
    // 2*100000 + 1*10000 + 1 = 210001. After that the largest code plus one is taken, so 210007
    // leads to 210008.
    const qint64 code = max == 0 ? qint64(BranchId) * 100000 + qint64(CustTypeId) * 10000 + 1 : max + 1;
    return FreeCode(db, code);
}

QString TBaseCustomer::FreeCode(TDbObject *Db, qint64 Code)
{
    // Series of other branches or types may reach this one: a code a party holds already is
    // passed over, so that the unique code key never refuses a new code. Customers and
    // suppliers count alike: a customer given a supplier's code (or the reverse) would meet
    // it wherever a document finds a party by its code and the supplier is listed with the
    // customers (or the customer with the suppliers).
    for (int tries = 0; tries < 1000; ++tries) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustCode='%1'").arg(QString::number(Code));
        // Locks what the count reads in the saving transaction, as NewCode does for the largest
        // code.
        if (Db->DbEngine() && Db->DbEngine()->InTransaction())
            sql += QStringLiteral(" FOR UPDATE");
        const QVariant used = Db->GetValue(sql);
        // A count that failed must not pass for "free", so an empty code goes back and DoSave
        // gives up.
        if (Db->ErrorNo() != 0)
            return QString();
        if (used.toLongLong() == 0)
            break;
        // With 210008 and 210009 held by others, the third turn finds 210010 free. The bound of
        // 1000 turns keeps the loop from running on without end.
        ++Code;
    }
    return QString::number(Code);
}

QString TBaseCustomer::OtherKindCodeOwner(TDbObject *Db, int MainType, const QString &Code)
{
    // Gives the name of the party of the other kind that holds the code. An empty answer means
    // that none was found or that the query could not be run.
    const QString code = Code.trimmed();
    if (!Db || !Db->DbEngine() || code.isEmpty())
        return QString();
    // A supplier's code is looked for among the customers; any other main type is looked for among
    // the suppliers.
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
        QStringLiteral("SELECT CustNameA, CustNameL FROM sal_customers WHERE CustMainType=%1 AND CustCode='%2' LIMIT 1")
            .arg(QString::number(MainType == cmtSupplier ? cmtCustomer : cmtSupplier), EscapeSqlText(code)));
    if (!rs || !rs->MoveTo(0))
        return QString();
    const QString a = rs->GetFieldValue(0).toString();
    const QString l = rs->GetFieldValue(1).toString();
    // A party without a Latin name is shown by its Arabic one, so that the message does not name
    // it by a blank.
    return workLang() == loArabic || l.trimmed().isEmpty() ? a : l;
}

QString TBaseCustomer::UsedCodeOwner() const
{
    // Looks for another party of the same kind that holds this code. A party of branch 3 is
    // checked against those of branches 3 and 0, one of branch 0 against all of them. The record's
    // own row is left out by its id.
    TDbObject *db = Db();
    const QString code = FCode.trimmed();
    if (!db || !db->DbEngine() || code.isEmpty())
        return QString();
    // A code held for every branch (0) is taken in each branch, and a party of every branch
    // meets the codes of them all.
    const QString branch = FBranchId == 0 ? QString()
                                          : QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1))").arg(FBranchId);
    // The four texts are put in by one call of arg, which replaces all markers in a single pass.
    // With chained calls a percent sign inside a code could be taken for a marker.
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(
        QStringLiteral("SELECT CustNameA, CustNameL FROM sal_customers WHERE CustMainType=%1%2 AND CustCode='%3' AND "
                       "CustId<>%4 LIMIT 1")
            .arg(QString::number(FCustMainType), branch, EscapeSqlText(code), QString::number(FId)));
    if (!rs || !rs->MoveTo(0))
        return QString();
    const QString a = rs->GetFieldValue(0).toString();
    const QString l = rs->GetFieldValue(1).toString();
    return workLang() == loArabic || l.trimmed().isEmpty() ? a : l;
}

int TCustomer::GetBranchFirstSalesmanId() const
{
    return BranchFirstSalesmanId(FBranchId);
}

int TCustomer::BranchFirstSalesmanId(quint32 BranchId)
{
    TCacheList *men = nullptr;
    // A list that cannot be had must not stop a new customer from being made; the general salesman
    // is used instead.
    try {
        men = CacheManager().GetListByDbId(udtSalesmen);
    } catch (const std::exception &) {
        men = nullptr;
    }
    if (!men)
        return int(DefSalesmanId);
    men->EnsureLoaded();
    // A salesman of every branch serves the customer's branch as well.
    for (int i = 0; i < men->Count(); ++i) {
        auto *m = dynamic_cast<TCacheListItemBranch *>(men->GetItems(i));
        // The general salesman is passed over so that a real one is preferred; he is the answer
        // only when the list has no other for the branch.
        if (!m || m->GetId() == DefSalesmanId)
            continue;
        // The first match in list order wins, so a salesman of every branch who stands before the
        // branch's own is the one taken.
        if (m->BranchId() == BranchId || m->BranchId() == 0)
            return int(m->GetId());
    }
    return int(DefSalesmanId);
}

void TCustomer::CopySalesmanTerms(const TCacheSalesMan *Salesman)
{
    // The general salesman stands in where no salesman was chosen (a new customer of every
    // branch, the opening balances): he has no terms of his own, and the customer keeps his.
    if (!Salesman || Salesman->GetId() == DefSalesmanId)
        return;
    // The terms go through the setters, so a customer whose terms really change is marked as
    // modified and one who had the same terms is not.
    SetPriceList(quint8(Salesman->PListId()));
    SetPriceListMin(quint8(Salesman->PListIdMin()));
    SetDiscountPercent(float(Salesman->DiscountPerc().toDouble()));
    SetDeptLimit(Salesman->DeptLimit());
    SetAllowanceDays(Salesman->AllowanceDays());
}

bool TCustomer::SetDefaultBranchCustomer(quint32 BranchId, quint32 CustId)
{
    if (!FDocHelper)
        return false;
    FDocHelper->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE admn_branches SET DefCustomer=$CId WHERE (BranchId=$BId)"),
                                           QStringLiteral("$CId,$BId"), {CustId, BranchId}));
    // The error number is tested and not the count of rows, so choosing the customer the branch
    // already has is no failure.
    if (FDocHelper->ErrorNo() != 0)
        return false;
    // The cached branch is changed only after the table was, so that a failed update does not
    // leave the two apart.
    if (TCacheList *branches = TradeCachedList(ckBranches))
        if (auto *b = dynamic_cast<TCacheBranch *>(branches->ItemById(BranchId)))
            b->SetDefCustId(CustId);
    return true;
}

bool TCustomer::UseFreeBranchCustomer()
{
    // The leading :: reaches the free function; without it the method would call itself.
    return ::UseFreeBranchCustomer();
}

bool UseFreeBranchCustomer()
{
    // When this is on, customers are shared between branches, and Load by code leaves out its
    // branch condition.
    return TradeIsSet(QStringLiteral("FreeBranchCustomer"));
}

// ---- TSupplier -------------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TSupplier::NewInstance() const
{
    return Make<TSupplier>(OwnDb());
}

void TSupplier::InitializeTypeData()
{
    FCustMainType = cmtSupplier;
    // The supplier's NewCode finds its series by this type, so the value here and the 2 in that
    // query have to change together.
    FCustTypeId = 2;
    FIsCustomer = false;
    FIsSupplier = true;
    FUseDiscSlice = false;
    FRegionId = 1;
}

void TSupplier::IntializeBranchData()
{
    // Suppliers belong to every branch, whatever the user's branch is. This fits their single code
    // series and the lock on branch 0 in DoSave.
    FBranchId = 0;
    FSalesmanId = int(DefPurchaseManId);
}

bool TSupplier::DoValidate()
{
    return TBaseCustomer::DoValidate();
}

bool TSupplier::IsAutoCode() const
{
    // Suppliers have a setting of their own, so their codes can be automatic while customers'
    // codes are typed, or the reverse.
    return TradeIsSet(QStringLiteral("AutoCodeSupplier"));
}

QString TSupplier::NewCode(int BranchId, int CustTypeId)
{
    Q_UNUSED(BranchId);
    Q_UNUSED(CustTypeId);
    TDbObject *db = Db();
    if (!db)
        return QString();
    // One plain series with no branch or type in the number: an empty table gives 1, and a largest
    // code of 57 gives 58. FreeCode then passes over numbers that customers hold.
    QString sql = QStringLiteral("SELECT 1 + IFNULL(MAX(0 + CustCode),0) FROM sal_customers WHERE (CustTypeId=2)");
    if (db->DbEngine() && db->DbEngine()->InTransaction())
        sql += QStringLiteral(" FOR UPDATE");
    const QVariant v = db->GetValue(sql);
    // An unreadable maximum gives no code, which makes DoSave refuse the party instead of starting
    // the series over.
    if (!v.isValid())
        return QString();
    return FreeCode(db, TradeMoneyText(v.toString()).raw() / Money::Scale);
}

// ---- search --------------------------------------------------------------------------------

void TCustomerSearchParams::DoCopy(const TSearchParams &Src, TSearchParams &Dst) const
{
    TSearchParams::DoCopy(Src, Dst);
    auto *s = dynamic_cast<const TCustomerSearchParams *>(&Src);
    auto *d = dynamic_cast<TCustomerSearchParams *>(&Dst);
    // When either side is only the base type, the common part has been copied already and there is
    // nothing more to carry.
    if (!s || !d)
        return;
    d->BranchId = s->BranchId;
    d->CustType = s->CustType;
    d->MainType = s->MainType;
    d->IsCustomer = s->IsCustomer;
    d->IsSupplier = s->IsSupplier;
}

namespace {

void searchParty(QWidget *OwnerForm, bool AllowSelection, TSearchResultEvent CallBack, bool Customer)
{
    // The hook is tested before anything is written, so a missing one leaves the shared parameters
    // as they were.
    const TDoSearchForCustomer &hook = Customer ? FDoSearchForCustomer : FDoSearchForSupplier;
    if (!hook)
        throw std::runtime_error(Customer ? "No FDoSearchForCustomer" : "No FDoSearchForSupplier");
    if (!GlobCustomerSearchParams)
        GlobCustomerSearchParams = std::make_unique<TCustomerSearchParams>();
    // Only the fields set below are renewed. BranchId, CustType and MainType keep what they held,
    // so a caller who needs other values has to set them before the search.
    TCustomerSearchParams &p = *GlobCustomerSearchParams;
    p.ConditionOnly = false;
    p.AllowSelection = AllowSelection;
    p.IsCustomer = Customer;
    p.IsSupplier = !Customer;
    // The callback replaces that of the search before. The hook gets a pointer to the global
    // object and not to a local one, so the pointer stays valid after this function returns.
    p.CallBack = std::move(CallBack);
    hook(OwnerForm, &p);
}

} // namespace

void SearchForCustomer(QWidget *OwnerForm, bool AllowSelection, TSearchResultEvent CallBack)
{
    searchParty(OwnerForm, AllowSelection, std::move(CallBack), true);
}

void SearchForSupplier(QWidget *OwnerForm, bool AllowSelection, TSearchResultEvent CallBack)
{
    searchParty(OwnerForm, AllowSelection, std::move(CallBack), false);
}

void RegisterCustomers()
{
    // Both steps act only on what is still empty, so a second call changes nothing and a filler
    // set earlier by another module is kept.
    if (!GlobCustomerSearchParams)
        GlobCustomerSearchParams = std::make_unique<TCustomerSearchParams>();
    if (!FFillCustRecord)
        FFillCustRecord = [](quint32 Id, TBiRecord &Rec) { return TBaseCustomer::FillCustRecord(Rec, Id); };
}
