// The customer, supplier and balance importers over small files: what a line with only its
// Arabic name makes, types made once by name, the opening balance from debit and credit,
// over-long and quoted values logged, and balances imported for one branch and type in
// one transaction.

#include <gtest/gtest.h>

#include "MasterWinTest.h"
#include "trade/CustsDataImporterCSV.h"

namespace tradetest {
namespace {

class CustsImporterTest : public MasterWinTest
{
protected:
    // An importer of class T over the comma-separated Csv, field f (from 1) read from
    // column Cols[f - 1] (0: not read).
    template <class T>
    std::unique_ptr<T> Importer(const QString &Csv, std::initializer_list<int> Cols)
    {
        auto imp = NewImporter<T>(cstComma, QChar());
        imp->SetIsUtf8(true);
        imp->SetQuoteCharType(qctDouble);
        imp->LoadFromBytes(Csv.toUtf8());
        int f = 0;
        for (int c : Cols)
            imp->SetMyFieldsCols(f++, c);
        for (; f < imp->FieldsCount(); ++f)
            imp->SetMyFieldsCols(f, 0);
        return imp;
    }
    QString Customers(const QString &Where)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CustCode,':',CustNameA,':',CustTypeId,':',BranchId,':',"
                                     "CustMainType,':',PrevFund+0e0) ORDER BY CustId) FROM sal_customers WHERE ")
                      + Where);
    }
};

// Only the Arabic names mapped: customers of type 1 in the user's branch (1), with the next
// codes of their series when codes are automatic, else with their ids as codes.
TEST_F(CustsImporterTest, ArabicNamesAloneMakeTypeOneCustomersOfTheUsersBranch)
{
    for (const bool autoCode : {true, false}) {
        SCOPED_TRACE(autoCode ? "automatic codes" : "typed codes");
        ASSERT_GE(Exec(QStringLiteral("DELETE FROM sal_customers WHERE CustNameA IN ('أحمد','محمود')")), 0);
        Set(QStringLiteral("AutoCodeCustomer"), autoCode ? QStringLiteral("1") : QStringLiteral("0"));
        auto imp = Importer<TCustsDataImporterCSV>(QStringLiteral("أحمد\nمحمود"), {0, 1});
        imp->Import(1);
        EXPECT_TRUE(imp->Log().isEmpty()) << imp->Log().join('|').toStdString();
        const QString ids = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustId ORDER BY CustId) FROM sal_customers "
                                                  "WHERE CustNameA IN ('أحمد','محمود')"));
        const QStringList id = ids.split(QLatin1Char(','));
        ASSERT_EQ(id.size(), 2);
        const QString codes = autoCode ? QStringLiteral("110001,110002") : id.join(QLatin1Char(','));
        const QStringList c = codes.split(QLatin1Char(','));
        EXPECT_EQ(Customers(QStringLiteral("CustNameA IN ('أحمد','محمود')")),
                  c[0] + QStringLiteral(":أحمد:1:1:1:0,") + c[1] + QStringLiteral(":محمود:1:1:1:0"));
    }
}

// A type name not known yet makes one row of sal_custs_types, reused by the next line; a
// branch by its Arabic name; a branch name no branch has refuses the line by its number
// (the party is not put in a branch the file did not name); debit 100 and credit 30 give
// -70, a mapped total is taken as it stands.
TEST_F(CustsImporterTest, TypesBranchesAndOpeningBalances)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                  "(2, '2', 'فرع جدة', 'Jeddah')")),
              1);
    const int typesBefore = Count(QStringLiteral("sal_custs_types"));
    auto imp = Importer<TCustsDataImporterCSV>(QStringLiteral("C1,عميل أ,جملة,فرع جدة,100,30\n"
                                                              "C2,عميل ب,جملة,فرع غير موجود,,\n"
                                                              "C3,عميل ج,,,5,1.5"),
                                               {1, 2, 0, 3, 4, 0, 0, 0, 0, 0, 5, 6});
    imp->Import(1);
    EXPECT_EQ(imp->Log(), (QStringList{QStringLiteral("Line 2: C2 : عميل ب : no branch is named \"فرع غير موجود\""),
                                       QStringLiteral("C2,عميل ب,جملة,فرع غير موجود,,")}));
    EXPECT_EQ(Count(QStringLiteral("sal_custs_types")), typesBefore + 1);
    const QString type = Scalar(QStringLiteral("SELECT CONCAT(CustTypeId,':',CustTypeCode,':',CustMainType) FROM "
                                               "sal_custs_types WHERE CustTypeNameA='جملة'"));
    const QString typeId = type.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(type, typeId + QLatin1Char(':') + typeId + QStringLiteral(":1"));
    EXPECT_EQ(Customers(QStringLiteral("CustCode IN ('C1','C2','C3')")),
              QStringLiteral("C1:عميل أ:%1:2:1:-70,C3:عميل ج:1:1:1:-3.5").arg(typeId));

    auto total = Importer<TCustsDataImporterCSV>(QStringLiteral("C4,عميل د,-250,100,30"), {1, 2, 0, 0, 0, 0, 0, 0, 0, 3, 4, 5});
    total->Import(1);
    EXPECT_EQ(Customers(QStringLiteral("CustCode='C4'")), QStringLiteral("C4:عميل د:1:1:1:-250"));
}

// A file imported again stores no party twice: a line whose code its kind and branch hold
// already is skipped, its party and balance left as they are, and the log names who holds
// it. A supplier may have a customer's code.
TEST_F(CustsImporterTest, AFileImportedTwiceStoresItsPartiesOnce)
{
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("0"));
    Set(QStringLiteral("AutoCodeSupplier"), QStringLiteral("0"));
    const QString csv = QStringLiteral("R1,عميل أ,,,100,0\nR2,عميل ب,,,,");
    auto first = Importer<TCustsDataImporterCSV>(csv, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6});
    first->Import(1);
    EXPECT_TRUE(first->Log().isEmpty()) << first->Log().join('|').toStdString();
    auto again = Importer<TCustsDataImporterCSV>(QStringLiteral("r1,عميل جديد,,,900,0\nR2,عميل ب,,,,\nR3,عميل ج,,,,"),
                                                 {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6});
    again->Import(1);
    EXPECT_EQ(Customers(QStringLiteral("CustCode LIKE 'R%'")),
              QStringLiteral("R1:عميل أ:1:1:1:-100,R2:عميل ب:1:1:1:0,R3:عميل ج:1:1:1:0"));
    // Each skipped line: why, then the line itself among the failed ones.
    EXPECT_EQ(again->Log(), (QStringList{QStringLiteral("Line 1: r1 : عميل جديد : the code is already used by \"عميل أ\"; the "
                                                        "line was skipped"),
                                         QStringLiteral("r1,عميل جديد,,,900,0"),
                                         QStringLiteral("Line 2: R2 : عميل ب : the code is already used by \"عميل ب\"; the "
                                                        "line was skipped"),
                                         QStringLiteral("R2,عميل ب,,,,")}));

    auto suppliers = Importer<TSuppDataImporterCSV>(QStringLiteral("R1,مورد"), {1, 2});
    suppliers->Import(1);
    EXPECT_TRUE(suppliers->Log().isEmpty()) << suppliers->Log().join('|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='R1'")), 2);
}

// Figures written on an Arabic keyboard are the figures they are: a VAT number and balances in
// Arabic-Indic digits (or their Eastern forms, with the Arabic thousands and decimal
// separators) are stored in Latin digits; a number malformed in them is still refused, named
// as the file writes it.
TEST_F(CustsImporterTest, ArabicIndicDigitsAreReadAsDigits)
{
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("0"));
    auto imp = Importer<TCustsDataImporterCSV>(QStringLiteral("V1,عميل أ,٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣,١٠٠,٣٠\n"
                                                              "V2,عميل ب,۳۱۰۰۰۰۰۰۰۰۰۰۰۰۳,۱٬۲۵۰٫۵,\n"
                                                              "V3,عميل ج,٣٠٠,,"),
                                               {1, 2, 0, 0, 0, 3, 0, 0, 0, 0, 4, 5});
    imp->Import(1);
    EXPECT_EQ(imp->Log(), (QStringList{QStringLiteral("Line 3: V3 : عميل ج : the VAT number \"٣٠٠\" is not 15 digits "
                                                      "beginning and ending with 3"),
                                       QStringLiteral("V3,عميل ج,٣٠٠,,")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CustCode,':',TaxFile,':',PrevFund+0e0) ORDER BY CustId) "
                                    "FROM sal_customers WHERE CustCode LIKE 'V%'")),
              QStringLiteral("V1:300000000000003:-70,V2:310000000000003:-1250.5"));
}

// Suppliers belong to every branch with the general purchase man; a quoted code is kept as
// it is written; a name longer than its column is logged by its field and limit and the
// line makes nothing.
TEST_F(CustsImporterTest, SuppliersQuotedCodesAndOverLongNames)
{
    Set(QStringLiteral("AutoCodeSupplier"), QStringLiteral("0"));
    const QString longName = QString(101, QChar(0x0645));
    auto imp = Importer<TSuppDataImporterCSV>(QStringLiteral("S'1,مورد أول\nS2,") + longName, {1, 2});
    imp->Import(1);
    EXPECT_EQ(Customers(QStringLiteral("CustMainType=2 AND CustCode LIKE 'S%'")), QStringLiteral("S'1:مورد أول:2:0:2:0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SalesmanId FROM sal_customers WHERE CustCode='S\\'1'")), QStringLiteral("3"));
    ASSERT_EQ(imp->Log().size(), 2) << imp->Log().join('|').toStdString();
    EXPECT_TRUE(imp->Log()[0].startsWith(QStringLiteral("Line 2: S2 : "))) << imp->Log()[0].toStdString();
    EXPECT_TRUE(imp->Log()[0].contains(QStringLiteral("100"))) << imp->Log()[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode='S2'")), 0);
}

// The customers of branch 1 and type 1 that the file names take its credit minus debit; one
// it does not name keeps its balance, as do the same code in branch 2 and the other types; a
// code that matches nobody (a quoted one too) is logged as a failed line.
TEST_F(CustsImporterTest, FundImportTouchesOnlyItsBranchAndType)
{
    Party(QStringLiteral("K1"), 1, 1, 50);
    Party(QStringLiteral("K2"), 1, 1, 60);
    Party(QStringLiteral("K1"), 1, 2, 70);
    Party(QStringLiteral("K3"), 1, 1, 80, 4);
    auto imp = Importer<TCustsFundImporterCSV>(QStringLiteral("K1,999,100,30\nK1' OR '1'='1,,1,0\nK9,,0,5"), {1, 2, 3, 4});
    imp->SetCustData(1, 1, 1);
    imp->Import(1);
    EXPECT_TRUE(imp->Committed());
    EXPECT_EQ(Customers(QStringLiteral("CustCode LIKE 'K%'")),
              QStringLiteral("K1:طرف K1:1:1:1:-70,K2:طرف K2:1:1:1:60,K1:طرف K1:1:2:1:70,K3:طرف K3:4:1:1:80"));
    const QString log = imp->Log().join('|');
    EXPECT_TRUE(log.contains(QStringLiteral("K1' OR '1'='1 : "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("K9 : "))) << log.toStdString();
}

// With the server stopped the balances import says so in its log and changes nothing.
TEST_F(CustsImporterTest, FundImportWithTheServerStopped)
{
    Party(QStringLiteral("K1"), 1, 1, 50);
    auto imp = Importer<TCustsFundImporterCSV>(QStringLiteral("K1,,100,0"), {1, 0, 3, 4});
    imp->SetCustData(1, 1, 1);
    ServerDown();
    imp->Import(1);
    EXPECT_FALSE(imp->Committed());
    EXPECT_FALSE(imp->Log().isEmpty());
    ServerBack();
    EXPECT_EQ(Customers(QStringLiteral("CustCode='K1'")), QStringLiteral("K1:طرف K1:1:1:1:50"));
}

// Stopped on its first line, the import leaves every balance as it was.
TEST_F(CustsImporterTest, StoppedFundImportLeavesTheBalances)
{
    Party(QStringLiteral("K1"), 1, 1, 50);
    Party(QStringLiteral("K2"), 1, 1, 60);
    auto imp = Importer<TCustsFundImporterCSV>(QStringLiteral("K1,,100,0\nK2,,0,5"), {1, 0, 3, 4});
    imp->SetCustData(1, 1, 1);
    imp->Callback = [&](int, bool, TDataRow *) { imp->Stop(); };
    imp->Import(1);
    EXPECT_FALSE(imp->Committed());
    EXPECT_EQ(Customers(QStringLiteral("CustCode LIKE 'K%'")), QStringLiteral("K1:طرف K1:1:1:1:50,K2:طرف K2:1:1:1:60"));
}

} // namespace
} // namespace tradetest
