// The sales, purchases and safes steps of the year close: the parties' and safes' balances
// at the end date become the new year's opening balances and opening documents.

#include <QStringList>
#include <gtest/gtest.h>

#include "SafesTestDb.h"
#include "documents/yearclose/YearCloser.h"
#include "safes/yearclose/SafesCloser.h"
#include "support/TestDb.h"
#include "trade/yearclose/SalesCloser.h"

namespace safestest {
namespace {

constexpr int EndDate = StartDate + 364;

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloserClasses
{
    TCloserModuleClassList Saved = CloserModuleClasses();
    ~SavedCloserClasses() { CloserModuleClasses() = Saved; }
};

class YearCloseSteps : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Only the steps of this library and those before it.
        CloserModuleClasses() = TCloserModuleClassList();
        RegisterCloserModule<TMYCloseDocs>(CloserModules::Documents);
        RegisterCloserModule<TMYCloseAdmin>(CloserModules::Administration);
        RegisterSalesClosers();
        RegisterSafesCloser();
        New = testdb::uniqueName(QStringLiteral("ycsafes"));
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('EndDate', '%1'), "
                                      "('Closed', '0'), ('StartedUp03', '0'), ('StartedUp04', '0'), ('StartedUp05', '0') "
                                      "ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                           .arg(EndDate)),
                  1);
    }
    void TearDown() override
    {
        if (Engine)
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(New));
        SafesDbTest::TearDown();
    }
    // A document row; its id.
    void Doc(int DocId, int Type, int MainType, int Date, int Branch = 1, int Deleted = 0)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, %2, %3, '%1', %4, %5, %6, '', '')")
                           .arg(QString::number(DocId), QString::number(Type), QString::number(MainType),
                                QString::number(Date), QString::number(Branch), QString::number(Deleted))),
                  1);
    }
    void Sale(int DocId, quint32 Cust, int Effect, const char *Due, const char *Paid, int Date)
    {
        Doc(DocId, Effect < 0 ? 301 : 401, Effect < 0 ? 3 : 4, Date);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue, Paied, DocTotal, DocNet) "
                                      "VALUES (%1, %2, %3, %4, %5, %4, %4)")
                           .arg(QString::number(DocId), QString::number(Cust), QString::number(Effect),
                                QString::fromLatin1(Due), QString::fromLatin1(Paid))),
                  1);
    }
    // A voucher line: safe, party kind and party, method, effect, amount.
    void Voucher(int DocId, quint32 Safe, int SideType, quint32 Side, int PmId, int Effect, const char *Value, int Date,
                 int Deleted = 0)
    {
        Doc(DocId, Effect > 0 ? 501 : 502, 5, Date, 1, Deleted);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, "
                                      "CurrencyId, ValueL, ValueF) VALUES (%1, %2, %3, %4, %5, %6, 1, %7, %7)")
                           .arg(QString::number(DocId), QString::number(Safe), QString::number(SideType),
                                QString::number(Side), QString::number(PmId), QString::number(Deleted ? 0 : Effect),
                                QString::fromLatin1(Value))),
                  1);
    }
    QString NewVal(const QString &Sql)
    {
        return Scalar(QString(Sql).replace(QStringLiteral("$N"), QLatin1Char('`') + New + QLatin1Char('`')));
    }
    bool Close(QStringList &Errors)
    {
        TYearCloser c(Engine.get());
        c.OnNotifyError = [&](const QString &t) { Errors << t; };
        return c.EndYear(DbName, New, 0);
    }

    SavedCloserClasses Saved;
    QString New;
};

TEST_F(YearCloseSteps, PartiesAndSafesOpenTheNewYearWithTheirBalancesAtTheEnd)
{
    // The customer: an unpaid invoice of 100.00 and a receipt of 40.00 into safe 2; an
    // invoice after the end and a deleted one do not count.
    Sale(11, CustAll, -1, "100", "0", StartDate + 10);
    Voucher(12, Safe2, 1, CustAll, 1, 1, "40", StartDate + 20);
    Sale(13, CustAll, -1, "7", "0", EndDate + 3);
    Doc(14, 301, 3, StartDate + 30, 1, 1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue) VALUES (14, 101, 0, 999)")), 1);
    // The supplier: a purchase of 30.00 on credit.
    Sale(15, Supplier, 1, "30", "0", StartDate + 40);
    // Safe 1: cash 500.00 and a cheque of 200.00; bank 7 paid out 70.00; a deleted voucher.
    Voucher(21, Safe1, 5, 0, 1, 1, "500", StartDate + 50);
    Voucher(22, Safe1, 5, 0, 2, 1, "200", StartDate + 51);
    Voucher(23, Bank7, 5, 0, 1, -1, "70", StartDate + 52);
    Voucher(24, Safe1, 5, 0, 1, 1, "1000", StartDate + 53, 1);
    if (HasFatalFailure())
        return;
    QStringList errors;
    ASSERT_TRUE(Close(errors)) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // Opening balances: each step writes its own kind's, and keeps the other's.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CustId, ':', CAST(PrevFund AS DOUBLE)) ORDER BY CustId) FROM "
                                    "$N.sal_customers WHERE CustId>100")),
              QStringLiteral("101:-60,102:0,103:30"));
    // One opening document per branch and kind: customers by salesman 2, suppliers by 3.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, '/', d.BranchId, '/', d.DocDate, ':', s.CustId, "
                                    "'=', s.Effect, '*', CAST(s.CustomerDue AS DOUBLE), '@', s.ManId) ORDER BY d.DocTypeId) "
                                    "FROM $N.docs AS d JOIN $N.docs_sales AS s ON s.DocId=d.DocId WHERE d.DocTypeId IN "
                                    "(300, 400)")),
              QStringLiteral("300/1/%1:101=-1*60@2,400/1/%1:103=1*30@3").arg(EndDate));
    // The document after the end came along with its id.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.docs_sales WHERE DocId=13")), QStringLiteral("1"));

    // Opening vouchers: safe 1's cash and cheque apart, safe 2's receipt, bank 7 short.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(s.SafeId, '/', s.PmId, '/', s.Effect, '/', CAST(s.ValueL AS "
                                    "DOUBLE), '/', d.DocDate, '/', d.IsSystem) ORDER BY s.SafeId, s.PmId) FROM $N.docs AS d "
                                    "JOIN $N.docs_safes AS s ON s.DocId=d.DocId WHERE d.DocTypeId=500")),
              QStringLiteral("1/1/1/500/%1/1,1/2/1/200/%1/1,2/1/1/40/%1/1,7/1/-1/70/%1/1").arg(EndDate));
    for (const char *n : {"StartedUp03", "StartedUp04", "StartedUp05"})
        EXPECT_EQ(NewVal(QStringLiteral("SELECT SettingValue FROM $N.admn_settings WHERE SettingName='%1'").arg(QLatin1String(n))),
                  QStringLiteral("1"))
            << n;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")), QStringLiteral("1"));
}

TEST_F(YearCloseSteps, AmountsAreRoundedToTheCurrencysDecimals)
{
    // Three decimals with a currency of 1,000 fractions, two without the setting.
    struct Case
    {
        const char *Factor;
        const char *Expect;
    };
    const Case cases[] = {{nullptr, "-0.01"}, {"1000", "-0.012"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Factor ? k.Factor : "none");
        Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='CurrencyFactor'"));
        if (k.Factor) {
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('CurrencyFactor', "
                                          "'%1')")
                               .arg(QLatin1String(k.Factor))),
                      1);
        }
        Exec(QStringLiteral("DELETE FROM docs"));
        Exec(QStringLiteral("DELETE FROM docs_sales"));
        Sale(31, CustAll, -1, "0.0123", "0", StartDate + 1);
        QStringList errors;
        ASSERT_TRUE(Close(errors)) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(NewVal(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM $N.sal_customers WHERE CustId=101")),
                  QString::fromLatin1(k.Expect));
    }
}

TEST_F(YearCloseSteps, AVoucherThatCannotBeSavedFailsTheStepAndLeavesNoneOfIt)
{
    Voucher(21, Safe1, 5, 0, 1, 1, "500", StartDate + 50);
    Voucher(22, Safe2, 5, 0, 1, 1, "80", StartDate + 51);
    if (HasFatalFailure())
        return;
    // The new database's vouchers cannot take safe 2's line (its table refuses it).
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_safes ADD CONSTRAINT ck_test CHECK (SafeId <> 2 OR DocId < 100)")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs AUTO_INCREMENT=1000")), 0);
    QStringList errors;
    EXPECT_FALSE(Close(errors));
    EXPECT_TRUE(errors.join(QLatin1Char('|')).contains(QStringLiteral("Safes/Banks"))) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.docs WHERE DocTypeId=500")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='Closed'")), QStringLiteral("0"));
}

} // namespace
} // namespace safestest
