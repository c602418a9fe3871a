// Customers and suppliers: new codes (also from two workstations at once), the VAT number
// rule, loading by a typed code, what a loaded party keeps when saved again, the checks, the
// balance; and the parties and workers of every branch (0) seen from each branch.

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include "TradeTestDb.h"
#include "documents/CacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/Customer.h"
#include "trade/OwnerSearchList.h"

namespace {

using namespace tradetest;

class CustomerTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                      "FullAddress, CustomFlds) VALUES (2, '2', 'فرع 2', 'Branch 2', '', ''), "
                                      "(3, '3', 'فرع 3', 'Branch 3', '', '')")),
                  2);
    }
    std::unique_ptr<TCustomer> NewCustomer(quint32 Branch, quint32 Type, TDbObject *Db = nullptr)
    {
        auto c = TBaseCustomer::Make<TCustomer>(Db);
        c->SetBranchId(Branch);
        c->SetCustTypeId(Type);
        c->SetA(QStringLiteral("عميل جديد"));
        c->SetL(QStringLiteral("New customer"));
        return c;
    }
};

// New customer codes: branch x 100,000 + type x 10,000 + 1, then one more than the largest;
// a type of 0 leaves the type out. Supplier codes count from 1 over suppliers of type 2.
TEST_F(CustomerTest, NewCodesFollowTheirSeries)
{
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("1"));
    Set(QStringLiteral("AutoCodeSupplier"), QStringLiteral("1"));
    QStringList codes;
    for (quint32 type : {3u, 3u, 0u}) {
        auto c = NewCustomer(2, type);
        ASSERT_TRUE(c->Validate());
        ASSERT_TRUE(c->Save());
        codes << c->GetCode();
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("230001"), QStringLiteral("230002"), QStringLiteral("230003")}));
    // The type-0 series of branch 3 begins at 300001.
    auto c = NewCustomer(3, 0);
    ASSERT_TRUE(c->Save());
    EXPECT_EQ(c->GetCode(), QStringLiteral("300001"));

    Party(QStringLiteral("17"), 2, 0, 0, 5); // a supplier of another type does not count
    auto s = TBaseCustomer::Make<TSupplier>();
    s->SetA(QStringLiteral("مورد"));
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(s->GetCode(), QStringLiteral("3")) << "after the cash supplier's code 2";
}

// Two workstations saving a customer of the same series at once get two codes: the second
// waits until the first has committed and reads its code.
TEST_F(CustomerTest, TwoWorkstationsTakeTwoCodes)
{
    Set(QStringLiteral("AutoCodeCustomer"), QStringLiteral("1"));
    auto ea = SecondEngine();
    auto eb = SecondEngine();
    TDbObject da(ea.get()), db(eb.get());
    auto a = NewCustomer(2, 3, &da);
    auto b = NewCustomer(2, 3, &db);
    bool savedB = false;
    {
        TTransactionGuard outer(ea.get());
        ASSERT_TRUE(a->Save());
        std::thread other([&] { savedB = b->Save(); });
        // Until the first commits, the second waits for its lock.
        QElapsedTimer t;
        t.start();
        bool waiting = false;
        while (!waiting && t.elapsed() < 20000) {
            // The second connection's locking read of the branch's row has begun and, the
            // row being locked by the first, cannot end.
            waiting = Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='%1' AND "
                                            "INFO LIKE 'SELECT BranchId FROM admn_branches%FOR UPDATE'")
                                 .arg(DbName))
                          .toInt()
                      > 0;
            QThread::yieldCurrentThread();
        }
        EXPECT_TRUE(waiting) << "the second save did not wait for the first";
        EXPECT_TRUE(outer.Commit());
        other.join();
    }
    EXPECT_TRUE(savedB);
    EXPECT_EQ(a->GetCode(), QStringLiteral("230001"));
    EXPECT_EQ(b->GetCode(), QStringLiteral("230002"));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustCode IN ('230001','230002')")), 2);
}

TEST(CustomerTaxNumber, FifteenDigitsBeginningAndEndingWithThree)
{
    const std::pair<const char *, bool> cases[] = {{"300000000000003", true},  {" 312345678901233 ", true},
                                                   {"30000000000003", false},  {"3000000000000003", false},
                                                   {"100000000000003", false}, {"300000000000001", false},
                                                   {"3000000A0000003", false}, {"300000 00000003", false},
                                                   {"3\xd9\xa0" "0000000000003", false}, // an Arabic-Indic zero
                                                   {"", false}};
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(TBaseCustomer::ValidateTaxNo(QString::fromUtf8(text)), valid) << text;
}

// A typed text finds a party by its code, phone or VAT number; typed quotes stay text.
TEST_F(CustomerTest, LoadByATypedCode)
{
    const quint32 id = Party(QStringLiteral("C9"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustPhone='0551234567', TaxFile='300000000000003' WHERE "
                                  "CustId=%1")
                       .arg(id)),
              1);
    Party(QStringLiteral("C8"), 1, 3); // another branch's customer
    auto c = TBaseCustomer::Make<TCustomer>();
    for (const char *text : {"C9", "0551234567", "300000000000003"}) {
        auto d = TBaseCustomer::Make<TCustomer>();
        EXPECT_TRUE(d->Load(QString::fromLatin1(text))) << text;
        EXPECT_EQ(d->GetId(), id) << text;
    }
    EXPECT_FALSE(c->Load(QStringLiteral("C8"))) << "a customer of another branch";
    EXPECT_FALSE(c->Load(QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(c->GetId(), 0u);
    EXPECT_TRUE(c->Load(QStringLiteral("1"))) << "the cash customer of every branch";
    // By id: the id held already is not read again.
    ASSERT_TRUE(c->Load(id));
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameL='Renamed' WHERE CustId=%1").arg(id)), 1);
    EXPECT_TRUE(c->Load(id));
    EXPECT_EQ(c->L(), QStringLiteral("Party C9"));
}

// A party loaded and saved again keeps its type, branch, groups and flags; its texts reach
// the table as typed.
TEST_F(CustomerTest, ALoadedPartySavedAgainKeepsWhatItIs)
{
    const quint32 id = Party(QStringLiteral("K1"), 1, 2, 0, 4);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustGroups=0x8000000000000005, IsSystem=1, IsSupplier=1 "
                                  "WHERE CustId=%1")
                       .arg(id)),
              1);
    const QString cols = QStringLiteral("SELECT CONCAT_WS('|', CustTypeId, CustMainType, BranchId, HEX(CustGroups), "
                                        "IsSystem, IsCustomer, IsSupplier, Deleted) FROM sal_customers WHERE CustId=%1")
                             .arg(id);
    const QString before = Scalar(cols);
    auto c = TBaseCustomer::Make<TCustomer>();
    ASSERT_TRUE(c->Load(id));
    EXPECT_EQ(c->BranchId(), 2u);
    EXPECT_EQ(c->CustTypeId(), 4u);
    const QString name = QStringLiteral("O'Brien \\ \"ب\" %1");
    c->SetL(name);
    ASSERT_TRUE(c->Save());
    EXPECT_EQ(Scalar(cols), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustNameL FROM sal_customers WHERE CustId=%1").arg(id)), name);
}

// The checks of a party before it is saved.
TEST_F(CustomerTest, ValidationRules)
{
    struct Case {
        const char *Name;
        std::function<void(TCustomer &)> Change;
        bool Valid;
    };
    const quint32 supplier = Party(QStringLiteral("S1"), 2, 0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustPhone='0501' WHERE CustId=%1").arg(supplier)), 1);
    const Case cases[] = {
        {"a valid customer", [](TCustomer &) {}, true},
        {"no code", [](TCustomer &c) { c.SetCode(QStringLiteral("  ")); }, false},
        {"no Arabic name", [](TCustomer &c) { c.SetA(QStringLiteral(" ")); }, false},
        {"no salesman", [](TCustomer &c) { c.SetSalesmanId(0); }, false},
        {"an unknown branch", [](TCustomer &c) { c.SetBranchId(9); }, false},
        {"every branch", [](TCustomer &c) { c.SetBranchId(0); }, true},
        {"a supplier's phone",
         [this](TCustomer &c) {
             Set(QStringLiteral("SalNoRepeatCustPhone"), QStringLiteral("1"));
             c.SetPhone(QStringLiteral("0501"));
         },
         false},
        {"a short identity number",
         [this](TCustomer &c) {
             Set(QStringLiteral("SalCheckCustIdenty"), QStringLiteral("1"));
             c.SetIdentityNo(QStringLiteral("1234567890123"));
         },
         false},
        {"a name longer than its column", [](TCustomer &c) { c.SetA(QString(101, QChar(0x0628))); }, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        Set(QStringLiteral("SalNoRepeatCustPhone"), QStringLiteral("0"));
        Set(QStringLiteral("SalCheckCustIdenty"), QStringLiteral("0"));
        auto c = NewCustomer(2, 1);
        c->SetCode(QStringLiteral("V1"));
        k.Change(*c);
        EXPECT_EQ(c->Validate(), k.Valid);
    }
    // An empty Latin name is refused only while the interface is Latin.
    auto c = NewCustomer(2, 1);
    c->SetCode(QStringLiteral("V2"));
    c->SetL(QString());
    EXPECT_FALSE(c->Validate());
    Helper->SetLang(loArabic);
    EXPECT_TRUE(c->Validate());
}

// The balance, credit minus debit: the opening balance and every document, also one dated
// a year ahead; before a document, what came before it.
TEST_F(CustomerTest, BalanceCountsEveryDocument)
{
    const quint32 id = Party(QStringLiteral("B1"), 1, 1, 50);
    auto doc = [this, id](qint64 DocId, int Date, int Effect, const char *Due, const char *Paid) {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, DocDate, BranchId) VALUES (%1, 301, %2, 1)")
                           .arg(DocId)
                           .arg(Date)),
                  1);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, Effect, CustomerDue, Paied) VALUES (%1, "
                                      "%2, %3, %4, %5)")
                           .arg(DocId)
                           .arg(id)
                           .arg(Effect)
                           .arg(QLatin1String(Due), QLatin1String(Paid))),
                  1);
    };
    doc(10, Date(), -1, "100", "30");
    doc(11, Date() + 365, -1, "40", "0");
    auto c = TBaseCustomer::Make<TCustomer>();
    ASSERT_TRUE(c->Load(id));
    EXPECT_EQ(c->CustomerFund(), M("-60"));
    EXPECT_EQ(c->GetPrevBalance(Date()), M("-20"));
    EXPECT_EQ(c->GetPrevBalanceToDoc(11), M("-20"));
    EXPECT_EQ(c->GetPrevBalanceToDoc(10), M("50"));
    QString text = QStringLiteral("kept");
    c->GetRepText(1213, text);
    EXPECT_EQ(text, QStringLiteral("kept"));
    c->GetRepText(1201, text);
    EXPECT_EQ(text, QStringLiteral("B1"));
}

// Every branch (0): its customers are a branch's default when the branch has none of its
// own, they are found by the branch's search, and its workers work in every branch.
TEST_F(CustomerTest, PartiesAndWorkersOfEveryBranchServeEachBranch)
{
    const quint32 own3 = Party(QStringLiteral("T3"), 1, 3);
    const quint32 other = Party(QStringLiteral("T2"), 1, 2);
    auto *branches = dynamic_cast<TCacheListBranches *>(CacheManager().GetListByKey(ckBranches));
    ASSERT_NE(branches, nullptr);
    branches->EnsureLoaded();
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_branches SET DefCustomer=0")), 0);
    branches->Clear();
    branches->EnsureLoaded();
    // Branch 2 has a customer of its own; branch 3 has one too; branch 1 only the cash
    // customer of every branch.
    EXPECT_EQ(dynamic_cast<TCacheBranch *>(branches->ItemById(1))->DefCustId(), 1u);
    EXPECT_EQ(dynamic_cast<TCacheBranch *>(branches->ItemById(2))->DefCustId(), other);
    EXPECT_EQ(dynamic_cast<TCacheBranch *>(branches->ItemById(3))->DefCustId(), own3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DefCustomer FROM admn_branches WHERE BranchId=1")), QStringLiteral("1"));

    TCustomerSearchList search;
    search.SetLang(loLatin);
    search.SetBranchId(3);
    EXPECT_EQ(search.Load(QStringLiteral("")), 2);
    EXPECT_NE(search.GetItemById(1), nullptr);
    EXPECT_NE(search.GetItemById(own3), nullptr);
    EXPECT_EQ(search.GetItemById(other), nullptr);
    EXPECT_EQ(search.Load(QStringLiteral("T3' OR '1'='1")), 0);

    const quint32 own = Worker(QStringLiteral("W5"), 2, 5);
    auto *workers = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
    ASSERT_NE(workers, nullptr);
    for (const quint32 branch : {1u, 5u}) {
        std::unique_ptr<TBiRecordList> men;
        workers->LoadSubList(men, 2, branch);
        ASSERT_TRUE(men);
        EXPECT_NE(men->GetItemById(2), nullptr) << "the salesman of every branch, in branch " << branch;
        EXPECT_EQ(men->GetItemById(own) != nullptr, branch == 5);
    }
}

} // namespace
