#include "trade/CustsDataImporterCSV.h"

#include <QLocale>

#include "accounts/AccForward.h"
#include "accounts/AccLinks.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/Customer.h"
#include "trade/TradeSql.h"

namespace {

// The statements of the importers run through the document helper, the object every party
// saves through.
TDbObject *db()
{
    return FDocHelper;
}

QString lineText(const QString &Code, const QString &Name, const QString &Why)
{
    return Code + QStringLiteral(" : ") + Name + QStringLiteral(" : ") + Why;
}

// Whether the opening balances of customers (main type 1) or suppliers (2) were ended.
bool openingBalancesEnded(int MainType)
{
    return AppBaseHelper && AppBaseHelper->IsStartupEnded(MainType == 2 ? 4 : 3);
}

} // namespace

// ---------------------------------------------------------------- rows

Money TAmountDataRow::ReadAmount(const QString &Text) const
{
    Money m;
    TDataImporterCSV::ReadAmount(Text, Owner() ? Owner()->DecimalSep() : QLatin1Char('.'), m);
    return m;
}

bool TAmountDataRow::IsAmount(int Field)
{
    Money m;
    return TDataImporterCSV::ReadAmount(Fields(Field), Owner() ? Owner()->DecimalSep() : QLatin1Char('.'), m);
}

// ---------------------------------------------------------------- parties

std::unique_ptr<TDataRow> TCustsDataImporterCSV::CreateRowData()
{
    return std::make_unique<TCustDataRow>(this);
}

void TCustsDataImporterCSV::FillFieldsNames()
{
    const std::pair<const char *, const char *> names[] = {
        {"الكود", "Code"},           {"الاسم عربي", "Arabic name"},      {"الاسم لاتيني", "Latin name"},
        {"النوع", "Type"},           {"الفرع", "Branch"},                {"الرقم الضريبي", "VAT number"},
        {"رقم الهاتف", "Phone"},     {"العنوان عربي", "Arabic address"}, {"العنوان لاتيني", "Latin address"},
        {"الرصيد اجمالي", "Balance"}, {"الرصيد مدين", "Debit balance"},  {"الرصيد دائن", "Credit balance"}};
    for (const auto &[a, l] : names)
        AddFieldName(QString::fromUtf8(a), QString::fromUtf8(l));
}

void TCustsDataImporterCSV::FillDefColIndxes()
{
    // The code from the first column; the user maps the rest.
    static const int WorkColIdexs[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        SetMyFieldsCols(i, WorkColIdexs[i]);
}

std::unique_ptr<TBaseCustomer> TCustsDataImporterCSV::CreateCustomer()
{
    return TBaseCustomer::Make<TCustomer>();
}

std::unique_ptr<TBaseCustomer> TSuppDataImporterCSV::CreateCustomer()
{
    return TBaseCustomer::Make<TSupplier>();
}

void TCustsDataImporterCSV::Import(int StartLine)
{
    // The types and branches as they stand now, whatever another window added since.
    FTypeList.clear();
    FBranchList.clear();
    if (TDbObject *d = db()) {
        if (auto rs = d->CreateRecordSet(QStringLiteral("SELECT CustTypeId, CustTypeNameA FROM sal_custs_types WHERE "
                                                        "CustMainType=%1 ORDER BY CustTypeId")
                                             .arg(MainType())))
            for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
                FTypeList.insert(rs->GetFieldValue(1).toString().trimmed(), rs->GetFieldValue(0).toUInt());
        if (auto rs = d->CreateRecordSet(QStringLiteral("SELECT BranchId, BranchNameA, BranchNameL FROM admn_branches "
                                                        "ORDER BY BranchId")))
            for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
                for (int c : {2, 1})
                    if (const QString name = rs->GetFieldValue(c).toString().trimmed(); !name.isEmpty())
                        FBranchList.insert(name, rs->GetFieldValue(0).toUInt());
    }
    const int typesBefore = int(FTypeList.size());
    FLinkedStored = false;
    TDataImporterCSVExtLog::Import(StartLine);
    // Windows that list the party types read them again; the parties' new ledger accounts
    // can be typed at once.
    if (int(FTypeList.size()) > typesBefore)
        TAppBaseEngine::SendAppMsg(1046, 0, 0);
    if (FLinkedStored)
        AccountsChanged();
}

quint32 TCustsDataImporterCSV::GetTypeId(const QString &Name)
{
    const auto it = FTypeList.constFind(Name.trimmed());
    if (it != FTypeList.constEnd())
        return *it;
    const quint32 id = AddTypeToDb(Name.trimmed());
    if (id > 0)
        FTypeList.insert(Name.trimmed(), id);
    return id;
}

quint32 TCustsDataImporterCSV::AddTypeToDb(const QString &Name)
{
    TDbObject *d = db();
    if (!d || !d->DbEngine())
        return 0;
    // A name longer than its column is refused, never cut.
    QString caption;
    int limit = 0;
    if (FirstTooLongText(d->DbEngine(), QStringLiteral("sal_custs_types"),
                         {{QStringLiteral("CustTypeNameA"), Name, QStringLiteral("CustTypeNameA")},
                          {QStringLiteral("CustTypeNameL"), Name, QStringLiteral("CustTypeNameL")}},
                         &caption, &limit)
        >= 0) {
        DoLog(lineText(QString(), Name, QStringLiteral("%1 > %2").arg(caption, QString::number(limit))));
        return 0;
    }
    // The code becomes the new id: the row is written with it in one transaction.
    TTransactionGuard trans(d->DbEngine());
    if (d->ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("sal_custs_types"),
                                            QStringLiteral("CustTypeCode, CustTypeNameA, CustTypeNameL, CustMainType"),
                                            QStringLiteral("1,1,1,0"), {QString(), Name, Name, MainType()}))
        < 0)
        return 0;
    const qint64 id = d->LastInsertId();
    if (id <= 0
        || d->ExecuteSimpleQuery(QStringLiteral("UPDATE sal_custs_types SET CustTypeCode='%1' WHERE CustTypeId=%1")
                                     .arg(QString::number(id)))
               < 0
        || !trans.Commit())
        return 0;
    return quint32(id);
}

quint32 TCustsDataImporterCSV::GetBranchId(const QString &Name) const
{
    return FBranchList.value(Name.trimmed(), 0);
}

bool TCustsDataImporterCSV::IsVatNumber(const QString &Text)
{
    const QString t = Text.trimmed();
    if (!TBaseCustomer::ValidateTaxNo(t))
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool TCustsDataImporterCSV::DoImportItem(int Index)
{
    auto *row = static_cast<TCustDataRow *>(GetRow(Index));
    TDbObject *d = db();
    if (!row || !d || !d->DbEngine())
        return false;
    // A line without its Arabic name only counts among the failed lines.
    if (!Mapped(2))
        return false;
    const QString code = row->CustCode();
    auto refuse = [&](const QString &Key, const char *Latin, const char *Arabic, const QString &Value) {
        const QString text = masterdata::GText(Key, QString::fromUtf8(Latin), QString::fromUtf8(Arabic));
        LineLog(lineText(code, row->CustNameA(), Value.isNull() ? text : text.arg(Value)));
        return false;
    };
    // The line is checked whole before anything is written: a party is stored with every
    // figure and name of its line or not at all.
    if (row->CustNameA().isEmpty())
        return refuse(QStringLiteral("ImportNoNameA"), "the Arabic name is empty", "الاسم العربي فارغ", QString());
    for (int field : {10, 11, 12})
        if (Mapped(field) && !row->IsAmount(field))
            return refuse(QStringLiteral("ImportNotOneAmount"), "\"%1\" is not one amount",
                          "\"%1\" ليس مبلغاً واحداً", row->Fields(field).trimmed());
    if (Mapped(6) && !row->TaxNo().isEmpty() && !IsVatNumber(row->TaxNo()))
        return refuse(QStringLiteral("ImportBadVatNo"),
                      "the VAT number \"%1\" is not 15 digits beginning and ending with 3",
                      "الرقم الضريبي \"%1\" ليس 15 رقماً تبدأ وتنتهي بالرقم 3", row->Fields(6).trimmed());
    if (MainType() != 2 && Mapped(5) && !row->BranchName().isEmpty() && !FBranchList.contains(row->BranchName()))
        return refuse(QStringLiteral("ImportNoBranch"), "no branch is named \"%1\"", "لا يوجد فرع باسم \"%1\"",
                      row->BranchName());
    std::unique_ptr<TBaseCustomer> party = CreateCustomer();
    if (!party->IsAutoCode())
        party->SetCode(code);
    party->SetA(row->CustNameA());
    if (Mapped(7))
        party->SetPhone(row->CustPhone());
    if (Mapped(4) && !row->CustTypeName().isEmpty()) {
        // A type that cannot be made keeps the party's own first type.
        if (const quint32 type = GetTypeId(row->CustTypeName()))
            party->SetCustTypeId(type);
    }
    if (Mapped(3))
        party->SetL(row->CustNameL());
    if (Mapped(8))
        party->Adresses()->SetA(row->AddressA());
    if (Mapped(9))
        party->Adresses()->SetL(row->AddressL());
    if (MainType() == 2) {
        party->IntializeBranchData();
    } else if (auto *c = dynamic_cast<TCustomer *>(party.get())) {
        quint32 branch = Mapped(5) ? GetBranchId(row->BranchName()) : 0;
        if (branch == 0) {
            const int user = FDocHelper && FDocHelper->User() ? FDocHelper->User()->UserBranch : 0;
            branch = user > 0 ? quint32(user) : 1;
        }
        c->SetBranchId(branch);
        c->SetSalesmanId(c->GetBranchFirstSalesmanId());
    }
    if (Mapped(6))
        party->SetTaxFileNo(row->TaxNo());
    // A code the company has already, in the branch or for every branch, is left as it is:
    // the line is skipped and the log says so, so that a file imported twice stores its
    // parties once.
    if (const QString owner = party->IsAutoCode() ? QString() : party->UsedCodeOwner(); !owner.isEmpty()) {
        QString text = GeneralTexts ? GeneralTexts->Values(QStringLiteral("PartyImportCodeSkipped")) : QString();
        if (text.isEmpty())
            text = QStringLiteral("the code is already used by \"%s\"; the line was skipped");
        LineLog(lineText(code, row->CustNameA(), text.replace(QStringLiteral("%s"), owner)));
        return false;
    }

    // Texts longer than their columns are refused by name, never cut. A party without a
    // code while codes are typed takes its new id as its code.
    const bool codeFromId = !party->IsAutoCode() && party->Code().trimmed().isEmpty();
    if (!party->ValidateTexts()) {
        const QString why = party->TooLongField().isEmpty()
                                ? QStringLiteral("Invalid Data")
                                : QStringLiteral("%1 > %2").arg(party->TooLongField(), QString::number(party->TooLongLimit()));
        LineLog(lineText(code, row->CustNameA(), why));
        return false;
    }
    const Money fund = Mapped(10) ? row->Fund() : row->FundCr() - row->FundDb();
    // After the end of the opening balances a balance on the card no longer reaches the
    // books: the line is refused rather than stored with a figure nobody will see posted.
    if (fund != Money() && openingBalancesEnded(MainType()))
        return refuse(QStringLiteral("ImportStartupEnded"),
                      "the opening balances were ended (Opening Balances menu): the balance %1 can no longer be an "
                      "opening balance; the line was not stored",
                      "تم إنهاء أرصدة أول المدة (قائمة أرصدة أول المدة): لم يعد الرصيد %1 رصيد أول مدة؛ لم يُحفظ "
                      "السطر",
                      fund.toString());
    // The party, its code and its balance are one write: all or nothing.
    TTransactionGuard trans(d->DbEngine());
    bool ok = party->Save();
    if (ok && codeFromId) {
        party->SetCode(QString::number(party->Id()));
        ok = party->DoSave();
    }
    if (ok && fund != Money())
        ok = party->SetPrevFund(fund);
    // The ledger account, as the party's own window makes it after a save.
    const bool linked = TradeSetting(QStringLiteral("LinkedWithAccount")) == QLatin1String("1");
    if (ok && linked) {
        const qint64 id = party->Id();
        if (MainType() == 2) {
            ok = ::CheckSuppLink(id, party->Code(), party->A(), party->L());
        } else {
            bool enabled = false;
            int defAcc = 0, mode = 0;
            GetCustAccLinkData(enabled, defAcc, mode, 1);
            ok = ::CheckCustLink(id, party->Code(), party->A(), party->L(), 1) || !enabled
                 || GetCustLinkedAcc(id, 1) > 0;
        }
    }
    if (ok)
        ok = trans.Commit();
    FLinkedStored = FLinkedStored || (ok && linked);
    if (!ok) {
        const QString err = party->Db() ? party->Db()->ErrorMsg() : QString();
        LineLog(lineText(code, row->CustNameA(), err.isEmpty() ? QStringLiteral("Not saved") : err));
    }
    return ok;
}

// ---------------------------------------------------------------- balances

std::unique_ptr<TDataRow> TCustsFundImporterCSV::CreateRowData()
{
    return std::make_unique<TCustFundDataRow>(this);
}

void TCustsFundImporterCSV::FillFieldsNames()
{
    // Named in both languages, as the customers' import names them: the window shows the
    // session's.
    const std::pair<const char *, const char *> names[] = {
        {"الكود", "Code"}, {"الرصيد اجمالي", "Balance"}, {"الرصيد مدين", "Debit balance"}, {"الرصيد دائن", "Credit balance"}};
    for (const auto &[a, l] : names)
        AddFieldName(QString::fromUtf8(a), QString::fromUtf8(l));
}

void TCustsFundImporterCSV::FillDefColIndxes()
{
    static const int WorkFundColIdexs[4] = {1, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        SetMyFieldsCols(i, WorkFundColIdexs[i]);
}

void TCustsFundImporterCSV::SetCustData(quint32 BranchId, int MainType, int CustType)
{
    FBranchId = BranchId;
    FMainType = MainType;
    FCustType = CustType;
}

QString TCustsFundImporterCSV::PartyCond(const QString &Code) const
{
    // Only the parties of the branch, main type and type the import is for.
    // The code comes from the file: it reaches the statement escaped, inside quotes.
    return QStringLiteral("(CustCode='%1') AND ").arg(EscapeSqlText(Code)) + PartiesCond();
}

QString TCustsFundImporterCSV::PartiesCond() const
{
    // Type 0 is every type of the main type (the import opened from the menu, which offers
    // no choice of type); the parties of every branch (0) belong to each branch too.
    return SFormat(QStringLiteral("(CustMainType=$MT) AND ((BranchId=0) OR (BranchId=$B))"), QStringLiteral("$MT,$B"),
                   {FMainType, FBranchId})
           + (FCustType > 0 ? QStringLiteral(" AND (CustTypeId=%1)").arg(FCustType) : QString());
}

void TCustsFundImporterCSV::Import(int StartLine)
{
    FCommitted = false;
    FFailed = false;
    TDbObject *d = db();
    if (!d || !d->DbEngine() || FMainType <= 0 || FCustType < 0) {
        DoLog(QStringLiteral("No parties chosen"));
        return;
    }
    if (openingBalancesEnded(FMainType)) {
        DoLog(masterdata::GText(QStringLiteral("ImportBalancesEnded"),
                                QStringLiteral("The opening balances were ended (Opening Balances menu): no balance was "
                                               "changed"),
                                QStringLiteral("تم إنهاء أرصدة أول المدة (قائمة أرصدة أول المدة): لم يتغير أي رصيد")));
        return;
    }
    // Only the parties the file names change: a party the file leaves out, or whose line is
    // refused, keeps the balance it has (an earlier import's or one typed in the window).
    TTransactionGuard trans(d->DbEngine());
    TDataImporterCSVExtLog::Import(StartLine);
    if (FFailed || WannaStop()) {
        DoLog(QStringLiteral("Nothing was saved"));
        return;
    }
    FCommitted = trans.Commit();
    if (!FCommitted)
        DoLog(d->ErrorMsg().isEmpty() ? QStringLiteral("Nothing was saved") : d->ErrorMsg());
}

bool TCustsFundImporterCSV::DoImportItem(int Index)
{
    auto *row = static_cast<TCustFundDataRow *>(GetRow(Index));
    TDbObject *d = db();
    if (!row || !d || FFailed)
        return false;
    const QString code = row->CustCode();
    const QString cond = PartyCond(code);
    const QVariant n = d->GetValue(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE ") + cond);
    if (d->ErrorNo() != 0) {
        // The server failed: the whole import is given up.
        FFailed = true;
        Stop();
        DoLog(lineText(code, QString(), d->ErrorMsg()));
        return false;
    }
    if (n.toInt() == 0) {
        LineLog(lineText(code, QString(),
                         masterdata::GText(QStringLiteral("ImportNoPartyCode"), QStringLiteral("No party has this code"),
                                           QStringLiteral("لا يوجد عميل أو مورد بهذا الكود"))));
        return false;
    }
    for (int field : {3, 4})
        if (!row->IsAmount(field)) {
            LineLog(lineText(code, QString(),
                             masterdata::GText(QStringLiteral("ImportNotOneAmount"), QStringLiteral("\"%1\" is not one amount"),
                                               QStringLiteral("\"%1\" ليس مبلغاً واحداً"))
                                 .arg(row->Fields(field).trimmed())));
            return false;
        }
    if (d->ExecuteSimpleQuery(QStringLiteral("UPDATE sal_customers SET PrevFund=%1 WHERE %2")
                                  .arg(row->Fund().toString(), cond))
        < 0) {
        FFailed = true;
        Stop();
        DoLog(lineText(code, QString(), d->ErrorMsg()));
        return false;
    }
    return true;
}
