// The sales lists: VAT slices and the document VAT choices, the lists of one table, and the
// salesmen, cashiers and purchase men taken from the workers.

#include <gtest/gtest.h>

#include "MoneyTestDb.h"
#include "appcore/HelperUser.h"
#include "documents/SalesCacheLists.h"

namespace {

using doctest::MoneyDbTest;
using doctest::M;

class SalesListsTest : public MoneyDbTest
{
protected:
    // Adds three slices to those of the base fixture, so the tests can count on E at 0.001
    // percent, P at 15.125 percent for purchases only, and X at 7 percent with IsUsed 0.
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for before the database is used here.
        MoneyDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Beside the first rows: an exempt slice, a slice of purchases only, one out of use.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_vat_slices (VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, "
                                      "VatSlicPercent, IsUsed, UsedInSales, UsedInPurchases, ReasonCode) VALUES (4, 'E', "
                                      "'معفاة', 'Exempt', 0.001, 1, 1, 1, 'VATEX-SA-29'), (5, 'P', 'مشتريات', "
                                      "'Purchases', 15.125, 1, 0, 1, ''), (6, 'X', 'ملغاة', 'Old', 7, 0, 1, 1, '')")),
                  3);
    }
    TCacheListVAT *Vat() { return List<TCacheListVAT>(ckVat); }
};

TEST_F(SalesListsTest, SlicesByUsageAndPercent)
{
    TCacheListVAT *vat = Vat();
    // X is missing because its IsUsed is 0. The rest stand by rising percent, with S at 15 just
    // ahead of P at 15.12.
    EXPECT_EQ(Codes(vat), (QStringList{"Z", "E", "S", "P"})) << "used slices by percent";
    auto *purch = static_cast<TCacheVAT *>(vat->ItemByCode(QStringLiteral("P")));
    // The stored 15.125 keeps two decimals and becomes 15.12, where rounding would give 15.13. In
    // the same way the 0.001 of slice E becomes plain zero.
    EXPECT_EQ(purch->Percent(), M("15.12")) << "cut, not rounded";
    EXPECT_EQ(static_cast<TCacheVAT *>(vat->ItemByCode(QStringLiteral("E")))->Percent(), Money());
    EXPECT_EQ(static_cast<TCacheVAT *>(vat->ItemByCode(QStringLiteral("E")))->ReasonCode(), QStringLiteral("VATEX-SA-29"));
    // P has UsedInPurchases 1 and UsedInSales 0, so main type 4 accepts it while 3 and 5 refuse
    // it.
    EXPECT_TRUE(purch->UsedInMainType(4));
    EXPECT_FALSE(purch->UsedInMainType(3));
    EXPECT_FALSE(purch->UsedInMainType(5));

    struct Case
    {
        TVatListFillFlag Flag;
        QStringList Codes;
    };
    // Only the sales flag narrows the list: it drops P, the one slice with UsedInSales 0. The
    // purchases flag keeps all four, since each of them may be used in purchases.
    for (const Case &c : {Case{vffAll, {"Z", "E", "S", "P"}}, Case{vffSales, {"Z", "E", "S"}},
                          Case{vffPurchases, {"Z", "E", "S", "P"}}}) {
        SCOPED_TRACE(int(c.Flag));
        TBiRecordList l;
        vat->FillList(&l, c.Flag);
        EXPECT_EQ(Codes(&l), c.Codes);
        TBiRecordStrings s;
        vat->FillStrings(&s, loLatin, c.Flag);
        EXPECT_EQ(s.size(), c.Codes.size());
    }
    // A null target must be tolerated. There is no result to compare, so returning from both calls
    // is the whole check.
    vat->FillList(nullptr, vffAll);
    vat->FillStrings(nullptr, loLatin, vffAll);

    // The search works on the cut percent, so 15.12 finds the slice stored as 15.125.
    EXPECT_EQ(vat->ItemByPercent(M("15.12")), purch);
    EXPECT_EQ(vat->ItemByPercent(M("7")), nullptr) << "a slice out of use is never found";
    EXPECT_EQ(vat->ItemByPercent(M("3")), nullptr);
}

TEST_F(SalesListsTest, VatChoicesOfADocument)
{
    TCacheListVAT *vat = Vat();
    // Both variables are filled again by each call below, so every pair of expectations belongs to
    // the call just above it.
    quint32 id = 0;
    Money p;
    vat->GetDataNoVat(id, p);
    EXPECT_EQ(id, 1u);
    // The choices without VAT and with mixed VAT carry the marks -1 and -2 in place of a percent,
    // which no real slice has. The standard choice gives its true percent, 15.
    EXPECT_EQ(p, M("-1"));
    vat->GetDataMixed(id, p);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(p, M("-2"));
    vat->GetDataStandardVat(id, p);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(p, M("15"));

    struct Case
    {
        const char *Setting;
        quint32 Id;
        const char *Percent;
    };
    // The setting names a slice by code. E is in use and gives slice 4 at 0 percent, while NONE,
    // which is no code in use, and X, which is out of use, both fall back to the standard slice 3
    // at 15 percent.
    for (const Case &c : {Case{"", 3, "15"}, Case{"NONE", 3, "15"}, Case{"E", 4, "0"}, Case{"X", 3, "15"}}) {
        SCOPED_TRACE(c.Setting);
        SetSetting(QStringLiteral("ExportVatCode"), QString::fromLatin1(c.Setting));
        vat->GetDataExport(id, p);
        EXPECT_EQ(id, c.Id);
        EXPECT_EQ(p, M(c.Percent));
    }
}

TEST_F(SalesListsTest, UpgradeAddsTheReasonColumnsOnce)
{
    // Asks the server's catalogue afresh at each call, so it shows the table as it stands after
    // the latest upgrade.
    auto columns = [&] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                     "AND TABLE_NAME='glob_vat_slices' AND COLUMN_NAME IN ('ReasonCode','ReasonText')"));
    };
    // Takes the table back to the state before the upgrade. The result is compared with 0, not 1,
    // because an ALTER need not report any changed rows.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE glob_vat_slices DROP COLUMN ReasonCode, DROP COLUMN ReasonText")), 0);
    TDbObject db(Engine.get());
    EXPECT_TRUE(TCacheListVAT::Upgrade(&db));
    EXPECT_EQ(columns(), QStringLiteral("2"));
    // The second run must see that the columns exist. Adding one again would be a duplicate column
    // error, which the ErrorNo check below would show.
    EXPECT_TRUE(TCacheListVAT::Upgrade(&db));
    EXPECT_EQ(columns(), QStringLiteral("2"));
    EXPECT_EQ(db.ErrorNo(), 0);
    // The list still loads its four used slices, although dropping the column has lost the reason
    // code of E.
    EXPECT_EQ(Codes(Vat()).size(), 4);

    // A table that has one of the two still gets the other.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE glob_vat_slices DROP COLUMN ReasonCode")), 0);
    EXPECT_TRUE(TCacheListVAT::Upgrade(&db));
    EXPECT_EQ(columns(), QStringLiteral("2"));
}

TEST_F(SalesListsTest, ListsOfOneTable)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL, ValueFlag, DefValue, "
                                  "IsSystem, OwnerType) VALUES (1, '1', 'شحن', 'Freight', 1, 2.5, 0, 1)")),
              1);
    auto *adds = List<TCacheListAdds>(ckAdds);
    // Stops the test here if the row did not load, because the next line takes item 0.
    ASSERT_EQ(adds->Count(), 1);
    TAddCacheItem *freight = adds->GetItems(0);
    EXPECT_EQ(freight->ValueType(), vtInvTotal);
    EXPECT_EQ(freight->DefValue(), M("2.5"));
    EXPECT_EQ(freight->OwnerType(), aot_Supplier);
    // The test inserts no tax, yet the first item is the system entry with the id VatValueId.
    TCutCacheItem *vatTax = List<TCacheListTaxes>(ckTaxes)->GetItems(0);
    EXPECT_EQ(vatTax->Id(), VatValueId);
    EXPECT_TRUE(vatTax->IsSystem());
    EXPECT_EQ(List<TCacheListCuts>(ckCuts)->Count(), 0);
    EXPECT_EQ(Codes(List<TCacheListAddsTypes>(ckAddsTypes)), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(Codes(List<TCacheListPayType>(ckPayTypes)), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(List<TCacheListPrice>(ckPriceLists)->Count(), 5);
    EXPECT_EQ(List<TCacheListSaleRegion>(ckSaleRegions)->Count(), 1);
    auto *types = List<TCacheListCustTypes>(ckCustTypes);
    ASSERT_EQ(types->Count(), 2);
    EXPECT_EQ(static_cast<TCacheCustType *>(types->GetItems(1))->MainType(), 2u);
}

TEST_F(SalesListsTest, SalesmenOfEveryBranchLimitedForABranchUser)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, "
                                  "WtypeId, PListId) VALUES (1, 'M1', 'سالم', 'Salem', 1, 2, 2), (2, 'M2', 'خالد', "
                                  "'Khalid', 2, 2, 1), (3, 'C1', 'فهد', 'Fahd', 1, 5, 0), (4, 'P1', 'ماجد', 'Majed', 1, 3, "
                                  "0)")),
              4);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                                  "(50, 'clerk1', 1, 1, 'Clerk'), (51, 'boss', 1, 0, 'Boss')")),
              2);
    // The list comes back by its database id as a general type, so the cast also checks that the
    // right class was made for salesmen.
    auto *men = dynamic_cast<TCacheListSalesMen *>(CacheManager().GetListByDbId(udtSalesmen));
    ASSERT_NE(men, nullptr);
    // The worker type decides the list: 2 gives salesmen, 5 cashiers and 3 purchase men. Without a
    // user, the workers of both branches are there.
    EXPECT_EQ(Codes(men), (QStringList{"M1", "M2"}));
    EXPECT_EQ(men->GetItems(0)->PListId(), 2);
    EXPECT_EQ(Codes(CacheManager().GetListByDbId(udtCashier)), (QStringList{"C1"}));
    EXPECT_EQ(Codes(CacheManager().GetListByDbId(udtPurchase)), (QStringList{"P1"}));

    THelperUser clerk(50);
    EXPECT_EQ(Codes(clerk.GetData(udtSalesmen)), (QStringList{"M1"})) << "the other branch's salesman is dropped";
    // The boss has BranchId 0, which sets no limit, so he sees both men. The clerk of branch 1
    // lost M2, who belongs to branch 2.
    THelperUser boss(51);
    EXPECT_EQ(Codes(boss.GetData(udtSalesmen)), (QStringList{"M1", "M2"}));

    // A reload of the workers reaches the salesmen.
    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_workers SET WtypeId=5 WHERE WorkerId=2")), 1);
    // Only the workers are loaded again. The salesmen list obtained earlier must follow by itself
    // and drop M2, who is now of type 5.
    CacheManager().GetListByKey(ckWorkers)->Load();
    EXPECT_EQ(Codes(men), (QStringList{"M1"}));
}

} // namespace
