#include "trade/CustsDataImporterCSV.h"

#include <QLocale>

#include "appcore/AppBaseEngine.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/Customer.h"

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

} // namespace

// ---------------------------------------------------------------- rows

Money TCustDataRow::ReadAmount(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return Money();
    bool ok = false;
    // The exact decimal first, so that "100.25" keeps its cents on any workstation.
    const Money exact = Money::fromString(t, &ok);
    if (ok)
        return exact;
    const double v = QLocale().toDouble(t, &ok);
    return ok ? Money::fromDouble(v) : Money();
}

// ---------------------------------------------------------------- parties

std::unique_ptr<TDataRow> TCustsDataImporterCSV::CreateRowData()
{
    return std::make_unique<TCustDataRow>(this);
}

void TCustsDataImporterCSV::FillFieldsNames()
{
    for (const char *name : {"الكود", "الاسم عربي", "الاسم لاتيني", "النوع", "الفرع", "الرقم الضريبي", "رقم الهاتف",
                             "العنوان عربي", "العنوان لاتيني", "الرصيد اجمالي", "الرصيد مدين", "الرصيد دائن"})
        AddFieldName(QString::fromUtf8(name));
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
        if (auto rs = d->CreateRecordSet(QStringLiteral("SELECT BranchId, BranchNameA FROM admn_branches ORDER BY "
                                                        "BranchId")))
            for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
                FBranchList.insert(rs->GetFieldValue(1).toString().trimmed(), rs->GetFieldValue(0).toUInt());
    }
    const int typesBefore = int(FTypeList.size());
    TDataImporterCSVExtLog::Import(StartLine);
    // Windows that list the party types read them again.
    if (int(FTypeList.size()) > typesBefore)
        TAppBaseEngine::SendAppMsg(1046, 0, 0);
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
    return FBranchList.value(Name.trimmed(), 1);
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
    std::unique_ptr<TBaseCustomer> party = CreateCustomer();
    const QString code = row->CustCode();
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
    // A code the branch has already is left as it is: the line is skipped and the log says
    // so, so that a file imported twice stores its parties once.
    if (const QString owner = party->IsAutoCode() ? QString() : party->UsedCodeOwner(); !owner.isEmpty()) {
        QString text = GeneralTexts ? GeneralTexts->Values(QStringLiteral("PartyImportCodeSkipped")) : QString();
        if (text.isEmpty())
            text = QStringLiteral("the code is already used by \"%s\"; the line was skipped");
        DoLog(lineText(code, row->CustNameA(), text.replace(QStringLiteral("%s"), owner)));
        return false;
    }

    // Texts longer than their columns are refused by name, never cut. A party without a
    // code while codes are typed takes its new id as its code.
    const bool codeFromId = !party->IsAutoCode() && party->Code().trimmed().isEmpty();
    if (!party->ValidateTexts()) {
        const QString why = party->TooLongField().isEmpty()
                                ? QStringLiteral("Invalid Data")
                                : QStringLiteral("%1 > %2").arg(party->TooLongField(), QString::number(party->TooLongLimit()));
        DoLog(lineText(code, row->CustNameA(), why));
        return false;
    }
    const Money fund = Mapped(10) ? row->Fund() : row->FundCr() - row->FundDb();
    // The party, its code and its balance are one write: all or nothing.
    TTransactionGuard trans(d->DbEngine());
    bool ok = party->Save();
    if (ok && codeFromId) {
        party->SetCode(QString::number(party->Id()));
        ok = party->DoSave();
    }
    if (ok && fund != Money())
        ok = party->SetPrevFund(fund);
    if (ok)
        ok = trans.Commit();
    if (!ok) {
        const QString err = party->Db() ? party->Db()->ErrorMsg() : QString();
        DoLog(lineText(code, row->CustNameA(), err.isEmpty() ? QStringLiteral("Not saved") : err));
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
    for (const char *name : {"الكود", "الرصيد اجمالي", "الرصيد مدين", "الرصيد دائن"})
        AddFieldName(QString::fromUtf8(name));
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
    return SFormat(QStringLiteral("(CustCode='$C') AND (CustMainType=$MT) AND (CustTypeId=$T) AND (BranchId=$B)"),
                   QStringLiteral("$C,$MT,$T,$B"), {EscapeSqlText(Code), FMainType, FCustType, FBranchId});
}

void TCustsFundImporterCSV::Import(int StartLine)
{
    FCommitted = false;
    FFailed = false;
    TDbObject *d = db();
    if (!d || !d->DbEngine() || FMainType <= 0 || FCustType <= 0) {
        DoLog(QStringLiteral("No parties chosen"));
        return;
    }
    TTransactionGuard trans(d->DbEngine());
    if (d->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE sal_customers SET PrevFund=0 WHERE (CustMainType=$MT) AND "
                                                     "(CustTypeId=$T) AND (BranchId=$B)"),
                                      QStringLiteral("$B,$MT,$T"), {FBranchId, FMainType, FCustType}))
        < 0) {
        DoLog(d->ErrorMsg());
        return;
    }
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
        DoLog(lineText(code, QString(), QStringLiteral("No party has this code")));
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
