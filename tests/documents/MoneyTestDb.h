#pragma once

// A company database with the money and party lists: the document tables, the tables and
// first rows of safes, expense clients, payment methods, counter-party kinds and sales
// lists, and the cached lists of documents and currencies registered afresh.

#include "DocTestDb.h"
#include "appcore/masterdata/MasterForms.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"

namespace doctest {

inline Money M(const char *Text)
{
    return Money::fromString(QString::fromLatin1(Text));
}

class MoneyDbTest : public DocDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return DocDbTest::SchemaFiles() << QStringLiteral("sql/schema/05_documents_money.sql")
                                        << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
                                        << QStringLiteral("sql/seed/05_documents_money.sql");
    }
    void SetUp() override
    {
        DocDbTest::SetUp();
        if (HasFatalFailure())
            return;
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterCacheList<TCacheLstCurrency>(QStringLiteral("TCacheLstCurrency"));
        RegisterMoneyLists();
    }
    void TearDown() override
    {
        CacheManager().Reset();
        DocDbTest::TearDown();
    }
    template <class T>
    T *List(quint32 Key)
    {
        auto *l = dynamic_cast<T *>(CacheManager().GetListByKey(Key));
        EXPECT_NE(l, nullptr) << Key;
        if (l)
            l->EnsureLoaded();
        return l;
    }
    // The codes of a list's records, in list order (a cached list loads, or follows its
    // source, on its first access).
    static QStringList Codes(TBiRecordList *L)
    {
        QStringList c;
        if (L)
            L->GetItems(0);
        for (int i = 0; L && i < L->Count(); ++i)
            c << L->GetItems(i)->Code();
        return c;
    }
    // Safes: branch 1 has a safe, a bank account, a sales treasury, petty cash and a system
    // safe; branch 2 a safe and a bank account.
    void AddSafes()
    {
        ASSERT_GE(Exec(QStringLiteral(
                      "INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, BranchId, IsSystem, "
                      "PrevFund) VALUES (1, 'S1', 'الخزينة', 'Safe 1', 0, 1, 0, 0), (2, 'B1', 'بنك الرياض', 'Bank 1', 1, "
                      "1, 0, 0), (3, 'T1', 'خزينة المبيعات', 'Treasury 1', 2, 1, 0, 0), (4, 'P1', 'عهدة', 'Petty 1', 3, "
                      "1, 0, 0), (5, 'X1', 'نظامية', 'System 1', 0, 1, 1, 0), (6, 'S2', 'خزينة 2', 'Safe 2', 0, 2, 0, "
                      "0), (7, 'B2', 'بنك 2', 'Bank 2', 1, 2, 0, 0)")),
                  7);
    }
    void AddBranches()
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                      "FullAddress, CustomFlds) VALUES (1, '1', 'الرئيسي', 'Main', '', ''), (2, '2', "
                                      "'الشمال', 'North', '', '')")),
                  0);
    }
};

// The same with the branches and safes of AddBranches and AddSafes.
class MoneySafesDbTest : public MoneyDbTest
{
protected:
    void SetUp() override
    {
        MoneyDbTest::SetUp();
        if (HasFatalFailure())
            return;
        AddBranches();
        AddSafes();
    }
};

} // namespace doctest
