/*
 * Checks the cached document lists against a test database: rows go in by SQL, the cache manager
 * hands out a list by its key, and the list's lookups, sub-lists and record values are compared
 * with those rows. The manager is emptied and the lists registered anew around a test, so one
 * test's records cannot answer for another's. Rows have to be inserted before a list is first
 * loaded, since it then answers from memory until it is loaded again.
 */
#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "documents/CacheLists.h"
#include "foundation/SimpleStringList.h"

using doctest::DocDbTest;

namespace {

class CacheListsTest : public DocDbTest
{
protected:
    void SetUp() override
    {
        DocDbTest::SetUp();
        CacheManager().Reset();
        RegisterDocCacheLists();
    }
    void TearDown() override
    {
        CacheManager().Reset();
        DocDbTest::TearDown();
    }
    // Fetches a list by key, checks its class and loads it. The check is an EXPECT because ASSERT
    // macros return without a value and cannot be used in a function that returns a pointer. A
    // missing list, or one of another class, gives null.
    template <class T>
    T *List(quint32 Key)
    {
        auto *l = dynamic_cast<T *>(CacheManager().GetListByKey(Key));
        EXPECT_NE(l, nullptr) << Key;
        if (l)
            l->EnsureLoaded();
        return l;
    }
};

TEST_F(CacheListsTest, BranchWithoutDefaultCustomerGetsOne)
{
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sal_customers (CustId INT NOT NULL, BranchId INT NOT "
                                  "NULL, IsCustomer TINYINT NOT NULL, IsSupplier TINYINT NOT NULL, PRIMARY KEY "
                                  "(CustId))")),
              0);
    // Customer 7 has the lowest id in branch 3 but is also a supplier, so 8 is the one to choose;
    // 9 is the sole customer of branch 4.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_customers VALUES (7, 3, 1, 1), (8, 3, 1, 0), (9, 4, 1, 0)")), 0);
    // Branch 3 has customers but no default, branch 4 already has 9, and branch 5 has neither, so
    // its default stays 0.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                  "DefCustomer, FullAddress, CustomFlds) VALUES (3, '3', 'فرع', 'Branch 3', 0, '', ''), "
                                  "(4, '4', 'فرع 4', 'Branch 4', 9, '', ''), (5, '5', 'فرع 5', 'Branch 5', 0, '', '')")),
              0);
    auto *branches = List<TCacheListBranches>(ckBranches);
    auto *b3 = static_cast<TCacheBranch *>(branches->ItemById(3));
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(b3->DefCustId(), 8u) << "a customer that is also a supplier is passed over";
    // The chosen customer is written to the table too, not just held in the cached record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DefCustomer FROM admn_branches WHERE BranchId=3")), QStringLiteral("8"));
    EXPECT_EQ(static_cast<TCacheBranch *>(branches->ItemById(4))->DefCustId(), 9u);
    EXPECT_EQ(static_cast<TCacheBranch *>(branches->ItemById(5))->DefCustId(), 0u);

    // A reload keeps the records that windows hold, with the new values.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_branches SET DefCustomer=7 WHERE BranchId=3")), 0);
    // Load reads the rows again at once. The stored 7 now stands although it is a supplier too:
    // suppliers are passed over when a default is picked, not when one is already set.
    branches->Load();
    EXPECT_EQ(branches->ItemById(3), b3);
    EXPECT_EQ(b3->DefCustId(), 7u);
}

TEST_F(CacheListsTest, WindowsAreFoundByTheirExactClassName)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL) VALUES "
                                  "(9001, 3, 'TSale_FrmSalesPOS', 'نقطة البيع', 'POS')")),
              0);
    auto *forms = List<TCacheListForms>(ckForms);
    const int i = forms->IndexOfClassName(QStringLiteral("TSale_FrmSalesPOS"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(forms->GetItems(i)->ModuleId(), 3u);
    EXPECT_EQ(forms->IndexOfClassName(QStringLiteral("tsale_frmsalespos")), -1);
}

TEST_F(CacheListsTest, UserDocumentTypesLeaveOutSystemTypesAndOwnNothing)
{
    // Of the four types, 303 is hidden and 301 is a system type. The full list therefore holds
    // 301, 302 and 201, and the user list holds 302 and 201.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, IsSystem, Hidden, CustEffect) VALUES (301, '1', 'فاتورة', 'Invoice', 3, 1, "
                                  "0, 1), (302, '2', 'مرتجع', 'Return', 3, 0, 0, -1), (303, '3', 'مخفي', 'Hidden', 3, 0, "
                                  "1, 0), (201, '1', 'استلام', 'Receipt', 2, 0, 0, 0)")),
              0);
    auto *types = List<TCacheListDocTypes>(ckDocTypes);
    ASSERT_EQ(types->Count(), 3) << "hidden types are not listed";
    TBiRecordStrings sales;
    EXPECT_EQ(types->FillStrings(sales, loLatin, 3), 2);
    {
        auto *user = dynamic_cast<TCacheListUserDocTypes *>(CacheManager().GetListByDbId(udtDocs));
        ASSERT_NE(user, nullptr);
        user->EnsureLoaded();
        ASSERT_EQ(user->Count(), 2);
        for (int i = 0; i < user->Count(); ++i)
            EXPECT_FALSE(user->GetItems(i)->IsSystem());
    }
    // This list borrows its records from the full list. If deleting it freed them, the lookup of
    // 302 below would read a destroyed record.
    auto *standalone = new TCacheListUserDocTypes;
    EXPECT_EQ(standalone->Load(), 2);
    delete standalone;
    ASSERT_EQ(types->Count(), 3);
    EXPECT_EQ(static_cast<TCacheListDocType *>(types->ItemById(302))->CustEffect(), deDecrease);
}

TEST_F(CacheListsTest, WorkersByTypeBranchAndName)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, "
                                  "WtypeId, DiscountPerc) VALUES (1, 'S1', 'سالم', 'Salem', 1, 2, 2.5), (2, 'S2', "
                                  "'سامي', 'Sami', 2, 2, 0), (3, 'C1', 'كريم', 'Karim', 1, 5, 0)")),
              0);
    auto *workers = List<TCacheListWorkers>(ckWorkers);
    ASSERT_EQ(workers->Count(), 3);
    // Money keeps four decimals in its raw number: 2.5 * 10000 = 25000.
    EXPECT_EQ(workers->GetByIds(1)->DiscountPerc(), Money::fromRaw(25000));

    std::unique_ptr<TBiRecordList> sub = std::make_unique<TBiRecordList>();
    // The type comes before the branch: type 2 fits workers 1 and 2, and branch 1 leaves worker 1.
    workers->LoadSubList(sub, 2, 1);
    ASSERT_EQ(sub->Count(), 1);
    EXPECT_EQ(sub->GetItems(0)->GetId(), 1u);
    // No worker has type 3, so the count falling from 1 to 0 shows that the earlier contents are
    // dropped.
    workers->LoadSubList(sub, 3, 1);
    EXPECT_EQ(sub->Count(), 0);
    TBiRecordList all;
    workers->FillSubList(all, 2);
    EXPECT_EQ(all.Count(), 2);

    TWorkersSearchList search;
    search.SetLang(WorkLang);
    EXPECT_EQ(search.Load(QString()), 0);
    EXPECT_EQ(search.Load(QStringLiteral("Sa")), 2);
    EXPECT_EQ(search.Load(QStringLiteral("sa")), 0) << "the search keeps letter case";
}

TEST_F(CacheListsTest, GlobalNamesOfOneMainType)
{
    // An id is unique only within its main type: id 1 occurs under both 1 and 2, so a lookup needs
    // the pair.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_names (MainType, Id, NameA, NameL) VALUES (1, 1, 'أ', 'A'), (1, 2, "
                                  "'ب', 'B'), (2, 1, 'ج', 'C')")),
              0);
    auto *names = List<TCacheListMainGlobNames>(ckGlobNames);
    TSimpleStringList strings;
    EXPECT_EQ(names->FillGlobNamesList(strings, loLatin, 1), 2);
    EXPECT_EQ(names->ItemByIdX(2, 1)->GetAL(WorkLang), QStringLiteral("C"));
    EXPECT_EQ(names->ItemByIdX(2, 2), nullptr);
    TCacheListFreeGlobNames free(1);
    EXPECT_EQ(free.Count(), 2);
    EXPECT_EQ(free.MainType(), 1);
}

TEST_F(CacheListsTest, ListsHaveTheirKeysAndAFailedLoadIsTriedAgain)
{
    struct Case
    {
        quint32 Key;
        bool BranchBound;
    } cases[] = {{ckUsers, true}, {ckBranches, false}, {ckWorkerTypes, false}, {ckWorkers, true}, {ckDocTypes, false},
                 {ckDocFlags, false}, {ckModules, false}, {ckForms, false}, {ckGlobNames, false}, {ckDocReps, false},
                 {ckRepTypes, false}};
    for (const Case &c : cases) {
        TCacheList *l = CacheManager().GetListByKey(c.Key);
        ASSERT_NE(l, nullptr) << c.Key;
        EXPECT_EQ(l->CacheKey(), c.Key);
        EXPECT_EQ(l->DependesOnBranch(), c.BranchBound) << c.Key;
    }
    EXPECT_EQ(CacheManager().GetListByKey(ckDocFlags)->UserDataType(), udtFlags);

    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE glob_flags TO glob_flags_away")), 0);
    auto *flags = CacheManager().GetListByKey(ckDocFlags);
    EXPECT_EQ(flags->ItemById(1), nullptr);
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE glob_flags_away TO glob_flags")), 0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_flags (FlagId, FlagCode, FlagNameA, FlagNameL) VALUES (1, 'R', "
                                  "'أحمر', 'Red')")),
              0);
    // The lookup loads by itself. Had the failed attempt counted as a load, the list would stay
    // empty and this would still be null.
    ASSERT_NE(flags->ItemById(1), nullptr);
}

} // namespace
