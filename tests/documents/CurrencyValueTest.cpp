// Currency values: the local amount is kept, the foreign one derived by the factor; the
// currency's factor as the currency window stores it.

#include <gtest/gtest.h>

#include "MoneyTestDb.h"
#include "documents/CurrencyValue.h"

namespace {

using doctest::MoneyDbTest;
using doctest::M;

class CurrencyValueTest : public MoneyDbTest
{
protected:
    void SetUp() override
    {
        MoneyDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES "
                                      "(3, 'USD', 'دولار', 'Dollar', 37500), (4, 'EUR', 'يورو', 'Euro', 40000)")),
                  2);
    }
    // A value that counts its notices.
    struct Counted
    {
        TCurrencyValue V;
        int Notices = 0;
        Counted()
        {
            V.OnModify = [this](TCurrencyValue *Sender) {
                EXPECT_EQ(Sender, &V);
                ++Notices;
            };
        }
    };
};

TEST_F(CurrencyValueTest, ForeignAmountsGoThroughTheFactorBothWays)
{
    TCurrencyValue v;
    EXPECT_EQ(v.Currency(), 1u);
    EXPECT_EQ(v.Factor(), M("1"));
    EXPECT_EQ(v.ValueL(), Money());
    EXPECT_EQ(v.ValueF(), Money());

    v.UseCurrency(3, M("3.75"));
    v.SetForeignValue(M("10"));
    EXPECT_EQ(v.ValueL(), M("37.5"));
    EXPECT_EQ(v.ValueF(), M("10"));
    EXPECT_EQ(v.GetValue(true), M("10"));
    EXPECT_EQ(v.GetValue(false), M("37.5"));
    v.SetValue(false, M("1"));
    // 1 / 3.75 = 0.26666... to four decimals.
    EXPECT_EQ(v.ValueF(), M("0.2667"));

    quint32 cur = 0;
    qint64 factor = 0;
    Money local, foreign;
    v.CopyValues(cur, factor, local, foreign);
    EXPECT_EQ(cur, 3u);
    EXPECT_EQ(factor, 37500);
    EXPECT_EQ(local, M("1"));
    EXPECT_EQ(foreign, M("0.2667"));

    // A copy takes currency, factor and amount without a notice.
    Counted c;
    v.CopyTo(c.V);
    EXPECT_EQ(c.Notices, 0);
    EXPECT_EQ(c.V.Currency(), 3u);
    EXPECT_EQ(c.V.ValueF(), M("0.2667"));
}

TEST_F(CurrencyValueTest, UseCurrencyNotifiesOnlyForAChange)
{
    Counted c;
    c.V.UseCurrency(1, M("1"));
    EXPECT_EQ(c.Notices, 0) << "the current currency at its factor";
    c.V.UseCurrency(4, M("1"));
    EXPECT_EQ(c.Notices, 1) << "another currency at the same factor";
    c.V.UseCurrency(3, M("3.7"));
    EXPECT_EQ(c.Notices, 3) << "another currency and another factor";
    // A factor of 0 takes the currency's own.
    c.V.UseCurrency(4, Money());
    EXPECT_EQ(c.V.Factor(), M("4"));
    // An id no currency has changes nothing.
    c.Notices = 0;
    c.V.UseCurrency(99, M("2"));
    EXPECT_EQ(c.V.Currency(), 4u);
    EXPECT_EQ(c.V.Factor(), M("4"));
    EXPECT_EQ(c.Notices, 0);
    // Loading is silent.
    c.V.DirectSetLocalValue(M("8"));
    EXPECT_EQ(c.Notices, 0);
    EXPECT_EQ(c.V.ValueF(), M("2"));
}

TEST_F(CurrencyValueTest, LoadedAmountsGiveTheFactor)
{
    struct Case
    {
        const char *Sql;
        quint32 Currency;
        const char *Factor;
        const char *Local;
    };
    const Case cases[] = {
        {"SELECT 3, 375.0000, 100.0000", 3, "3.75", "375"},
        // A foreign amount of 0 gives no factor: the currency's own is taken.
        {"SELECT 3, 12.0000, 0.0000", 3, "3.75", "12"},
        {"SELECT 4, NULL, NULL", 4, "4", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        std::unique_ptr<TAbstractRecordSet> rs = DocHelper->CreateRecordSet(QString::fromLatin1(c.Sql));
        ASSERT_TRUE(rs && rs->MoveTo(0));
        TCurrencyValue v;
        v.LoadFromRecordSet(rs.get(), 0);
        EXPECT_EQ(v.Currency(), c.Currency);
        EXPECT_EQ(v.Factor(), M(c.Factor));
        EXPECT_EQ(v.ValueL(), M(c.Local));
    }
}

TEST_F(CurrencyValueTest, StoredFactorKeepsEveryDecimalInTheDatabaseAndTheCache)
{
    auto *list = List<TCacheLstCurrency>(10);
    auto *cached = dynamic_cast<TCurrency *>(list->ItemById(3));
    ASSERT_NE(cached, nullptr);
    TCurrency rate;
    TAbstractBiNames::DoCopy(cached, &rate);
    rate.SetFactor(37512);
    ASSERT_TRUE(rate.UpdateDbFactor());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Factor FROM glob_currency WHERE CurId=3")), QStringLiteral("37512"));
    EXPECT_EQ(cached->Factor(), 37512);

    // A statement that fails leaves the cache as it was.
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE glob_currency TO x_currency")), 0);
    rate.SetFactor(38000);
    EXPECT_FALSE(rate.UpdateDbFactor());
    EXPECT_EQ(cached->Factor(), 37512);
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE x_currency TO glob_currency")), 0);
}

} // namespace
