// Settlements: the docs_sales row of a discount allowed or gained (one row however often it
// is saved), the refused amount of 0, the party found by code among its own kind only, the
// posting against the account linked to the type, and the report's rows by effect.

#include <gtest/gtest.h>

#include "SafesTestDb.h"
#include "accounts/AccLinks.h"
#include "documents/DocType.h"
#include "foundation/ScopedHook.h"
#include "safes/SafesEngine.h"
#include "safes/Settlement.h"
#include "trade/Customer.h"

namespace safestest {
namespace {

// Stands in for the module behind a window: messages are marked as handled and their codes noted,
// so a refused save ends in a result instead of a dialog.
class TQuietSettlModule : public TSettlModule
{
public:
    using TSettlModule::TSettlModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    void DoNotifyCanDocAction(TDocCheckStates) override {}
    void AfterDocSave() override {}
    // In order of arrival. Save() prints the first code when a save fails; value(0) gives 0 if
    // there was none.
    QList<int> Notified;
};

class SettlementTest : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The link types live in one shared list. It is emptied before registering, so that types
        // left from earlier do not mix with the new ones, and TearDown empties it again.
        ClearAccLinkTypes();
        RegisterSafesEngine();
        RegisterSettlements();
    }
    void TearDown() override
    {
        // The modules were built on Engine's raw pointer, so they go before the base class tears
        // down.
        Settls.clear();
        ClearAccLinkTypes();
        SafesDbTest::TearDown();
    }
    // Makes a module with a new document of the type. Settls owns it; the returned pointer stays
    // valid while the list grows, because only the unique_ptr moves, and ends with TearDown.
    TQuietSettlModule *Settl(int Type)
    {
        auto m = MakeModule<TQuietSettlModule>(qint16(Type), Engine.get());
        m->SetPremissions(31);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        Settls.push_back(std::move(m));
        return Settls.back().get();
    }
    // A saved settlement of the type for the party; its id.
    qint64 Save(int Type, quint32 Party, const char *Amount)
    {
        TQuietSettlModule *m = Settl(Type);
        TSettlement *s = m->Doc()->Settlement();
        EXPECT_TRUE(s->SetCustId(Party));
        s->SetValue(M(Amount));
        EXPECT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
        return m->Doc()->DocId();
    }
    // CONCAT_WS leaves out NULL columns, so a NULL would shorten the text. The bar at the end of
    // the expected rows shows that CustName is empty and not NULL.
    QString Row(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTotal, DocNet, CustomerDue, Effect, UseVat, VatSlicId, "
                                     "ManId, CustId, CustName) FROM docs_sales WHERE DocId=%1")
                          .arg(DocId));
    }
    std::vector<std::unique_ptr<TQuietSettlModule>> Settls;
};

TEST_F(SettlementTest, ADiscountAllowedWritesOneRowOfTheCustomer)
{
    TQuietSettlModule *m = Settl(320);
    TSettlDoc *d = m->Doc();
    ASSERT_TRUE(dynamic_cast<TSettlDocAllowed *>(d));
    TSettlement *s = d->Settlement();
    ASSERT_TRUE(s->SetCustId(CustAll));
    s->SetValue(M("50"));
    ASSERT_TRUE(d->Save());
    const qint64 id = d->DocId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Row(id), QStringLiteral("50.0000|50.0000|50.0000|1|0|0|2|101|"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MainType FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("6"));
    // Saved again with a new amount: the same row changes.
    s->SetValue(M("60"));
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(Count(QStringLiteral("docs_sales"), QStringLiteral("DocId=%1").arg(id)), 1);
    EXPECT_EQ(Row(id), QStringLiteral("60.0000|60.0000|60.0000|1|0|0|2|101|"));
    // Loaded, it is the same settlement.
    TQuietSettlModule *again = Settl(320);
    // A second module does the loading, so the values come from the database and not from the
    // first one's memory.
    ASSERT_TRUE(again->Doc()->Load(id));
    EXPECT_EQ(again->Doc()->Settlement()->Value(), M("60"));
    EXPECT_EQ(again->Doc()->Settlement()->CustId(), quint32(CustAll));
    EXPECT_EQ(again->Doc()->Settlement()->Customer()->GetCode(), QStringLiteral("C101"));

    // A discount gained lowers the supplier's balance.
    const qint64 gained = Save(420, Supplier, "12.5");
    ASSERT_GT(gained, 0);
    EXPECT_EQ(Row(gained), QStringLiteral("12.5000|12.5000|12.5000|-1|0|0|2|103|"));
}

TEST_F(SettlementTest, AnAmountOfZeroOrNoPartyIsNotSaved)
{
    struct Case {
        const char *Name;
        quint32 Party;
        const char *Amount;
    } cases[] = {{"amount 0", CustAll, "0"}, {"no party", 0, "10"}, {"a negative amount", CustAll, "-5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TQuietSettlModule *m = Settl(320);
        TSettlement *s = m->Doc()->Settlement();
        // The result is not checked here as it is in the fixture's Save(), since one case passes
        // no party; what counts is that the document refuses to be saved.
        s->SetCustId(c.Party);
        s->SetValue(M(c.Amount));
        EXPECT_FALSE(m->Doc()->Save());
        EXPECT_EQ(m->Doc()->DocId(), 0);
    }
    // Counted after all three cases: a refused save may leave neither the docs row nor its
    // docs_sales row.
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=6")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs_sales")), 0);
}

// A discount allowed looks among customers, a discount gained among suppliers.
TEST_F(SettlementTest, APartyCodeIsLookedForAmongItsOwnKind)
{
    // Found is 0 where the code must be refused, and both the expected return value and the
    // expected party are derived from it. Each code is tried with both types, so a lookup among
    // all parties would fail.
    struct Case {
        int Type;
        const char *Code;
        quint32 Found;
    } cases[] = {{320, "S103", 0}, {320, "C101", CustAll}, {420, "C101", 0}, {420, "S103", Supplier}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        TQuietSettlModule *m = Settl(c.Type);
        EXPECT_EQ(m->FindOwnerByCode(QString::fromLatin1(c.Code)), c.Found != 0);
        EXPECT_EQ(m->Doc()->Settlement()->CustId(), c.Found);
    }
}

// The posting credits the customer and debits the account linked to the discount allowed
// (a debit is negative in the ledger); the engine marks the settlement posted.
TEST_F(SettlementTest, ThePostingUsesTheTypesLinkedAccount)
{
    // Accounts 20 and 30 belong to the customer and the supplier, 40 and 41 to the two discount
    // types; the entries below are read by these numbers.
    for (const char *sql : {"INSERT INTO acc_dalil (AccountId, AccountCode, SubCount) VALUES (20, '20', 0), "
                            "(30, '30', 0), (40, '40', 0), (41, '41', 0)",
                            "INSERT INTO admn_acc_customer (CustId, BranchId, AccountId) VALUES (101, 0, 20), "
                            "(103, 0, 30)",
                            "INSERT INTO admn_acc_docs (DocTypeId, BranchId, AccountId) VALUES (320, 0, 40), "
                            "(420, 0, 41)"})
        ASSERT_GE(Exec(QString::fromLatin1(sql)), 1) << sql;
    const qint64 allowed = Save(320, CustAll, "50");
    const qint64 gained = Save(420, Supplier, "7");
    ASSERT_GT(allowed, 0);
    ASSERT_GT(gained, 0);

    QList<QStringList> entries;
    // The hooked maker notes the rows of each entry in the list. The list is declared before the
    // hook, so it outlives the function that fills it.
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, EntryRowsInto(entries));
    ScopedHook<TAbstractDbEngine *> engine(TPostDataSettl::FEngine, Engine.get());
    TPostDataSettl post;
    ASSERT_TRUE(post.LoadReport());
    ASSERT_EQ(post.RepList().Count(), 2);
    post.RepList().Sel_All();
    ASSERT_TRUE(post.PostTrans(loLatin));
    ASSERT_EQ(entries.size(), 2);
    // Each text is account:amount. The 50 allowed gives the customer +50 and account 40 -50, which
    // sum to 0; the supplier's 7 below has the signs turned round.
    EXPECT_EQ(entries[0], (QStringList{QStringLiteral("20:50.0000"), QStringLiteral("40:-50.0000")}));
    EXPECT_EQ(entries[1], (QStringList{QStringLiteral("30:-7.0000"), QStringLiteral("41:7.0000")}));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocId IN (%1, %2) AND Posted=1").arg(allowed).arg(gained)),
              2);
    ASSERT_TRUE(post.LoadReport());
    EXPECT_EQ(post.RepList().Count(), 0);
}

// One id holds one kind: 11 the expense clients, 12 the settlement types with an effect.
TEST_F(SettlementTest, TheAdjustmentsLinkHasItsOwnId)
{
    TAccLinkType *clients = LinkIdToLinkObject(11);
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(clients->LinkTable, QStringLiteral("admn_acc_safe_clients"));
    TAccLinkType *adjust = LinkIdToLinkObject(12);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->LinkTable, QStringLiteral("admn_acc_docs"));
    EXPECT_EQ(adjust->LinkNames.L(), QStringLiteral("Adjustments"));
    // LinkIdToLinkObject returns one object and would hide a second with the same id, so the whole
    // list is counted.
    int elevens = 0;
    for (const auto &k : AccLinkTypes())
        elevens += k->LinkId == 11 ? 1 : 0;
    EXPECT_EQ(elevens, 1);
    TSimpleStringList items;
    TAccLinksEngine e(Engine.get());
    EXPECT_EQ(e.LoadListLinkNames(items, adjust, 0), 2);
    EXPECT_GE(e.LoadListLinkNames(items, clients, 0), 1);
}

// The allowed report lists the customers' +1 rows, the gained report the suppliers' -1 rows,
// optionally of one party.
TEST_F(SettlementTest, TheTransactionsReportListsOneEffect)
{
    const qint64 a = Save(320, CustAll, "50");
    const qint64 b = Save(420, Supplier, "7");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Party 0 means no filter. CustBranch3 has no settlement, so its report is empty and Doc is
    // not compared.
    struct Case {
        int Effect;
        quint32 Party;
        qint64 Doc;
        int Rows;
    } cases[] = {{1, 0, a, 1}, {-1, 0, b, 1}, {1, CustBranch3, 0, 0}, {-1, Supplier, b, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Effect);
        QString sql;
        TSettlModule::GetRepSettlTransSql(0, 0, c.Party, c.Effect, 0, 0, sql);
        std::unique_ptr<TAbstractRecordSet> rs = DocHelper->CreateRecordSet(sql);
        ASSERT_TRUE(rs) << sql.toStdString();
        ASSERT_EQ(int(rs->RowCount()), c.Rows);
        if (c.Rows > 0 && rs->MoveTo(0)) {
            // Field 9 of the report's query is the document id; it tells which of the two
            // settlements was listed.
            EXPECT_EQ(rs->GetFieldValue(9).toLongLong(), c.Doc);
        }
    }
}

} // namespace
} // namespace safestest
