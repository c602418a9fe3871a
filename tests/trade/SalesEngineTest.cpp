#include <QHash>
#include <gtest/gtest.h>

#include "TradeTestDb.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/db/MemoryRecordSet.h"
#include "trade/SalesEngine.h"

using namespace tradetest;

namespace {

class SalesEngineTest : public TradeDbTest
{
protected:
    void UserBranch(int B) { Helper->WorkUser().UserBranch = B; }

    static std::unique_ptr<TCollectComSliceItem> Slice(const QString &Name, int Min, int Max, const char *Comm)
    {
        auto s = std::make_unique<TCollectComSliceItem>();
        s->SliceNameA = Name;
        s->SliceNameL = Name;
        s->MinPeriod = Min;
        s->MaxPeriod = Max;
        s->Commission = M(Comm);
        return s;
    }
};

TEST_F(SalesEngineTest, NewCodesAreOneAboveTheLargestNumber)
{
    // An empty table starts at 1; "10" is above "9" as a number, not as a text.
    EXPECT_EQ(SalesEngine::NewBasicCode(QStringLiteral("sal_custs_groups"), QStringLiteral("GroupCode")), "1");
    Exec(QStringLiteral("INSERT INTO sal_custs_groups (GroupCode, GroupNameA) VALUES ('9', 'a'), ('10', 'b'), ('x', 'c')"));
    EXPECT_EQ(SalesEngine::NewBasicCode(QStringLiteral("sal_custs_groups"), QStringLiteral("GroupCode")), "11");
    EXPECT_EQ(SalesEngine::NewBasicCode(QStringLiteral("sal_custs_groups; DROP TABLE x"), QStringLiteral("GroupCode")),
              "");

    // Workers: per branch and kind, the first of branch 3 is 301.
    EXPECT_EQ(SalesEngine::NewWorkerCode(3, 2), "301");
    Worker(QStringLiteral("301"), 2, 3);
    Worker(QStringLiteral("350"), 5, 3); // a cashier does not count for salesmen
    Worker(QStringLiteral("777"), 2, 7);
    EXPECT_EQ(SalesEngine::NewWorkerCode(3, 2), "302");
    EXPECT_EQ(SalesEngine::NewWorkerCode(3, 5), "351");
    EXPECT_EQ(SalesEngine::NewWorkerCode(12, 2), "1201");
    // A code another kind or branch holds is passed over: branch 0's next salesman after the
    // general one ("2") is not the general purchase man's "3".
    EXPECT_EQ(SalesEngine::NewWorkerCode(0, 2), "4");
    Worker(QStringLiteral("1201"), 5, 4);
    EXPECT_EQ(SalesEngine::NewWorkerCode(12, 2), "1202");
}

TEST_F(SalesEngineTest, BranchConditionTakesZeroAsEveryBranch)
{
    struct Case
    {
        int Branch;
        bool Only;
        const char *Expected;
    } cases[] = {{3, false, " AND ((BranchId=0) OR (BranchId=3))"}, {3, true, " AND (BranchId=3)"}, {0, false, ""},
                 {0, true, ""}};
    for (const Case &c : cases) {
        UserBranch(c.Branch);
        QString sql;
        SalesEngine::AppendBranchCond(c.Only, sql);
        EXPECT_EQ(sql, QString::fromLatin1(c.Expected)) << c.Branch << c.Only;
    }
}

TEST_F(SalesEngineTest, CustomerLookUpByAnyOfItsNumbers)
{
    const quint32 every = Party(QStringLiteral("C0"), 1, 0);
    const quint32 mine = Party(QStringLiteral("C3"), 1, 3);
    Party(QStringLiteral("C2"), 1, 2);
    Exec(QStringLiteral("UPDATE sal_customers SET CustPhone='0555', IdentityNo='ID-7' WHERE CustCode='C0'"));
    Exec(QStringLiteral("UPDATE sal_customers SET CustFax='0777' WHERE CustCode='C2'"));
    UserBranch(3);

    struct Case
    {
        const char *Text;
        quint32 Id;
    } cases[] = {{"0555", every}, {"ID-7", every}, {"C3", mine}, {"C2", 0}, {"0777", 0},
                 {"x' OR '1'='1", 0}, {"C0\\", 0}, {"", 0}};
    for (const Case &c : cases) {
        quint32 id = 0;
        QString code = QString::fromLatin1(c.Text), name;
        EXPECT_EQ(SalesEngine::CustGetBase(id, code, name), c.Id != 0) << c.Text;
        EXPECT_EQ(id, c.Id) << c.Text;
    }
    // By id, and its name in the working language.
    quint32 id = mine;
    QString code, name;
    ASSERT_TRUE(SalesEngine::CustGetBase(id, code, name));
    EXPECT_EQ(code, "C3");
    EXPECT_EQ(name, "Party C3");
    // A branches manager finds every branch's customers.
    UserBranch(0);
    id = 0;
    code = QStringLiteral("0777");
    EXPECT_TRUE(SalesEngine::CustGetBase(id, code, name));
    EXPECT_EQ(SalesEngine::CustGetName(mine), "Party C3");
}

TEST_F(SalesEngineTest, SalesmenListsOfABranch)
{
    Worker(QStringLiteral("301"), 2, 3);
    Worker(QStringLiteral("401"), 2, 4);
    Worker(QStringLiteral("302"), 5, 3);
    TSimpleStringList l;
    // Branch 0 (none) gives "All" alone.
    EXPECT_EQ(SalesEngine::LoadList_RepSalesMen(l, 0), 1);
    EXPECT_EQ(l.Strings(0), "All");
    EXPECT_EQ(l.GetData(0), 0);
    // Branch 3: "All", its own salesman by name, the general salesman of every branch (a
    // system worker) left out of the report list, kept with IncludeSystem.
    SalesEngine::LoadList_RepSalesMen(l, 3);
    EXPECT_EQ(l.ToStringList(), (QStringList{QStringLiteral("All"), QStringLiteral("Worker 301")}));
    SalesEngine::LoadList_SalesMen(l, 3, 1, true);
    EXPECT_TRUE(l.ToStringList().contains(QStringLiteral("Worker 301")));
    EXPECT_FALSE(l.ToStringList().contains(QStringLiteral("Worker 401")));
    bool everyBranch = false;
    for (const QString &s : l.ToStringList())
        everyBranch = everyBranch || s.contains(QStringLiteral(" / "));
    EXPECT_TRUE(everyBranch) << l.Text().toStdString();
    EXPECT_EQ(SalesEngine::LoadList_SalesMen(l, 3, 0, true), 1); // the cashier
}

TEST_F(SalesEngineTest, SliceListsAreReplacedWholeOrNotAtAll)
{
    TCommSliceList list;
    list.push_back(Slice(QStringLiteral("أول"), 1, 30, "2.5"));
    list.push_back(Slice(QStringLiteral("ثان"), 31, 60, "1.25"));
    ASSERT_TRUE(SalesEngine::SaveList_CommSlices(list, 3, 1));
    TCommSliceList other;
    other.push_back(Slice(QStringLiteral("other"), 1, 10, "1"));
    ASSERT_TRUE(SalesEngine::SaveList_CommSlices(other, 3, 0)); // another kind of the branch

    TCommSliceList back;
    ASSERT_EQ(SalesEngine::LoadList_CommSlices(back, 3, 1), 2);
    EXPECT_EQ(back[0]->SliceNameA, "أول");
    EXPECT_EQ(back[1]->Commission, M("1.25"));
    EXPECT_EQ(back[1]->MaxPeriod, 60);
    EXPECT_EQ(back[1]->MainType, 1);

    // A name over 40 characters is refused before anything is written.
    TCommSliceList tooLong;
    tooLong.push_back(Slice(QString(41, QLatin1Char('n')), 1, 2, "1"));
    EXPECT_FALSE(SalesEngine::SaveList_CommSlices(tooLong, 3, 1));
    EXPECT_EQ(Count(QStringLiteral("sal_comm_slices"), QStringLiteral("(BranchId=3) AND (MainType=1)")), 2);

    // An insert that fails after the delete leaves the old slices.
    // (A trigger that fails the insert of the slice named "refused".)
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER slice_refuse BEFORE INSERT ON sal_comm_slices FOR EACH ROW SET "
                                  "NEW.MinPeriod = IF(NEW.SliceNameL='refused', (SELECT 1 UNION SELECT 2), "
                                  "NEW.MinPeriod)")),
              0);
    TCommSliceList failing;
    failing.push_back(Slice(QStringLiteral("fine"), 1, 5, "1"));
    failing.push_back(Slice(QStringLiteral("refused"), 6, 9, "1"));
    EXPECT_FALSE(SalesEngine::SaveList_CommSlices(failing, 3, 1));
    EXPECT_EQ(SalesEngine::LoadList_CommSlices(back, 3, 1), 2);
    EXPECT_EQ(back[0]->SliceNameA, "أول");
    Exec(QStringLiteral("DROP TRIGGER slice_refuse"));

    // An empty list deletes the branch's slices of that kind only.
    ASSERT_TRUE(SalesEngine::SaveList_CommSlices(TCommSliceList(), 3, 1));
    EXPECT_EQ(SalesEngine::LoadList_CommSlices(back, 3, 1), 0);
    EXPECT_EQ(SalesEngine::LoadList_CommSlices(back, 3, 0), 1);

    // Discount and debt-life slices go the same way.
    TDiscountSliceList disc;
    disc.push_back(std::make_unique<TDiscountSliceItem>());
    disc.back()->SliceNameA = QStringLiteral("خصم");
    disc.back()->MaxValue = 1000;
    disc.back()->Percent = 2.5f;
    ASSERT_TRUE(SalesEngine::SaveList_DiscountSlices(disc, 3));
    TDiscountSliceList discBack;
    ASSERT_EQ(SalesEngine::LoadList_DiscountSlices(discBack, 3), 1);
    EXPECT_FLOAT_EQ(discBack[0]->Percent, 2.5f);
    ASSERT_TRUE(SalesEngine::SaveList_DebtLife(list));
    ASSERT_TRUE(SalesEngine::SaveList_DebtLife(other));
    EXPECT_EQ(SalesEngine::LoadList_DebtLife(back), 1);
}

TEST_F(SalesEngineTest, OpeningBalancesOfChangedRowsOnly)
{
    const quint32 a = Party(QStringLiteral("A1"), 1, 1, -10);
    const quint32 b = Party(QStringLiteral("A2"), 1, 1, 20);
    Party(QStringLiteral("A0"), 1, 0, 5);
    Party(QStringLiteral("A3"), 1, 2, 7);
    auto rs = AppEngine->CreateMemRecordSet(SalesEngine::GetCustStartupSql(1, 1));
    ASSERT_TRUE(rs);
    // The branch's own parties and those of every branch (0), not another branch's.
    QHash<QString, int> row;
    for (int r = 0; r < int(rs->RowCount()); ++r)
        row.insert(rs->GetValue(r, 1).toString(), r);
    ASSERT_TRUE(row.contains(QStringLiteral("A1")) && row.contains(QStringLiteral("A2")));
    EXPECT_TRUE(row.contains(QStringLiteral("A0")));
    EXPECT_FALSE(row.contains(QStringLiteral("A3")));
    const int ra = row.value(QStringLiteral("A1")), rb = row.value(QStringLiteral("A2"));
    // Column 3 is what the party owes, column 4 its credit.
    EXPECT_EQ(Money::fromString(rs->GetValue(ra, 3).toString()), M("10"));
    EXPECT_EQ(Money::fromString(rs->GetValue(rb, 4).toString()), M("20"));
    rs->SetValue(ra, 3, QStringLiteral("1050.25"));
    rs->SetValue(ra, 4, QStringLiteral("0"));
    rs->SetChanged(ra, true);
    rs->SetValue(rb, 4, QStringLiteral("999"));
    rs->SetChanged(rb, false); // not marked changed: stays
    ASSERT_TRUE(SalesEngine::SaveData_CustStartUp(rs.get()));
    EXPECT_EQ(M(Scalar(QStringLiteral("SELECT PrevFund FROM sal_customers WHERE CustId=%1").arg(a)).toLatin1()),
              M("-1050.25"));
    EXPECT_EQ(M(Scalar(QStringLiteral("SELECT PrevFund FROM sal_customers WHERE CustId=%1").arg(b)).toLatin1()), M("20"));
    EXPECT_FALSE(rs->GetChanged(ra));
    EXPECT_EQ(SalesEngine::GetCustPrevBalance(46000, a), M("-1050.25"));
}

TEST_F(SalesEngineTest, IdListsAreNumbersOnly)
{
    const quint32 a = Party(QStringLiteral("D1"), 1, 1);
    const quint32 b = Party(QStringLiteral("D2"), 1, 1);
    const QString ids = QStringLiteral("%1, %2").arg(a).arg(b);
    ASSERT_TRUE(SalesEngine::SetCustomersDiscType(ids, true));
    EXPECT_EQ(Count(QStringLiteral("sal_custs_disc")), 2);
    ASSERT_TRUE(SalesEngine::SetCustomersDiscType(QString::number(a), false));
    EXPECT_EQ(Count(QStringLiteral("sal_custs_disc")), 1);
    EXPECT_FALSE(SalesEngine::SetCustomersDiscType(QStringLiteral("1) OR (1=1"), false));
    EXPECT_FALSE(SalesEngine::SetCustomersMan(5, QString()));
    EXPECT_EQ(Count(QStringLiteral("sal_custs_disc")), 1);
    ASSERT_TRUE(SalesEngine::SetCustomersMan(5, ids));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("SalesmanId=5")), 2);
}

TEST_F(SalesEngineTest, GlobalCostUnitsTakeTheStoresCostTimesTheFactor)
{
    const quint32 item = Item(QStringLiteral("G1"), 10);
    Exec(QStringLiteral("UPDATE stor_it_units SET Cost=7 WHERE ItemId=%1").arg(item));
    Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, Cost) "
                        "VALUES (%1, 2, 2, 12, 0, 100, 90)")
             .arg(item));
    // 48 pieces in store 1 at 2.5 each, 6 of them held back.
    Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice, Blocked) VALUES "
                        "(1, %1, 48, 48, 2.5, 6)")
             .arg(item));
    auto units = [&](int Store) {
        const QString sql = SalesEngine::GlobalCostUnitSqlTemplate()
                                .replace(QStringLiteral("$StoreId"), QString::number(Store))
                                .replace(QStringLiteral("$Cond"), QStringLiteral("siu.ItemId=%1").arg(item));
        return AppEngine->CreateMemRecordSet(sql);
    };
    auto rs = units(1);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 2);
    EXPECT_DOUBLE_EQ(rs->GetValue(0, 11).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rs->GetValue(1, 11).toDouble(), 30.0); // a dozen at the store's cost
    EXPECT_DOUBLE_EQ(rs->GetValue(0, 12).toDouble(), 42.0);
    EXPECT_DOUBLE_EQ(rs->GetValue(1, 12).toDouble(), 3.5); // the net stock in dozens
    // A store without the item: the unit's own cost, no stock.
    rs = units(2);
    ASSERT_TRUE(rs);
    EXPECT_DOUBLE_EQ(rs->GetValue(1, 11).toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(rs->GetValue(1, 12).toDouble(), 0.0);
}

} // namespace
