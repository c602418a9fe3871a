/*
 * Drives vouchers through the safes module and its documents against a real test database, then
 * compares the stored rows with what was entered. A typical test takes a module from the fixture,
 * sets kind, party and amount with Fill, saves with DocSave and reads the tables with Scalar.
 * Validation failures come back as codes, both from the document's details and in the module's
 * Notified list. Several expected codes rest on the receipt counter of safe 1 standing at 41 when
 * a test begins, so that its first receipt is 01/00042.
 */
#include <QElapsedTimer>
#include <QThread>
#include <thread>

#include "SafesTestDb.h"
#include "documents/Module.h"
#include "documents/SafeCacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"

namespace safestest {
namespace {

using VoucherTest = SafesDbTest;

// A voucher takes its number from a counter on the row of its safe, one for receipts and one for
// payments. The counter holds the last number given: after one receipt and one payment safe 1
// reads 42/1, and the receipt of safe 2 has not moved it.
TEST_F(VoucherTest, NumbersRunPerSafeAndDirection)
{
    TTestSafesModule *rec = Module(dtSafeReceipt);
    Fill(rec->SafeDoc(), 1, CustAll, "10");
    ASSERT_TRUE(rec->DocSave());
    EXPECT_EQ(rec->SafeDoc()->Data()->DocCode(), QStringLiteral("01/00042"));

    TTestSafesModule *pay = Module(dtSafePayment);
    Fill(pay->SafeDoc(), 1, CustAll, "4");
    ASSERT_TRUE(pay->DocSave());
    EXPECT_EQ(pay->SafeDoc()->Data()->DocCode(), QStringLiteral("01/00001"));

    // Another safe numbers on its own counters.
    TTestSafesModule *other = Module(dtSafeReceipt, Safe2);
    Fill(other->SafeDoc(), 1, CustAll, "3");
    ASSERT_TRUE(other->DocSave());
    EXPECT_EQ(other->SafeDoc()->Data()->DocCode(), QStringLiteral("02/00001"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(InDocCounter, '/', OutDocCounter) FROM saf_safes WHERE SafeId=1")),
              QStringLiteral("42/1"));

    // The stored line: the safe, the party, the direction and the header's safe.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(SafeId, ',', OtherSideType, ',', OtherSideId, ',', Effect, ',', "
                                    "ValueL, ',', CustName) FROM docs_safes WHERE DocId=%1")
                         .arg(pay->Doc()->DocId())),
              QStringLiteral("1,1,101,-1,4.0000,Customer of all"));
    // The header repeats the safe and the direction of its line: a payment has -1 in DocEffect
    // here just as in Effect on the line above.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(SafeId, ',', MainType, ',', DocEffect) FROM docs WHERE DocId=%1")
                         .arg(pay->Doc()->DocId())),
              QStringLiteral("1,5,-1"));
}

// Eight receipts are saved at the same moment in one safe, each from its own thread, and must
// still get numbers without a repeat or a gap.
TEST_F(VoucherTest, EightConnectionsTakeDistinctNumbers)
{
    constexpr int N = 8;
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<TTestSafesModule *> modules;
    for (int i = 0; i < N; ++i) {
        // Each voucher has its own connection, since a transaction belongs to a connection and the
        // eight must compete for the counter row as separate sessions would.
        engines.push_back(SecondEngine());
        modules.push_back(Module(dtSafeReceipt, Safe1, engines.back().get()));
        Fill(modules.back()->SafeDoc(), 1, CustAll, "1");
    }
    // Everything a save reads from the shared lists is loaded before the threads start.
    TDbObject db(Engine.get());
    TBaseModule::GetExeVerId(&db);
    std::vector<std::thread> threads;
    // Holds int and not bool: std::vector<bool> packs its elements into shared words, so threads
    // writing neighbouring results would race. Separate ints can be written without a lock.
    std::vector<int> saved(N, 0);
    for (int i = 0; i < N; ++i)
        threads.emplace_back([&, i] {
            // The save and the new counter value are committed together. If SaveSimple fails,
            // Commit is not called and the result stays 0. The index i is captured by value
            // because the loop goes on changing it while the threads run.
            TTransactionGuard trans(engines[size_t(i)].get());
            saved[size_t(i)] = modules[size_t(i)]->Doc()->SaveSimple() && trans.Commit();
        });
    // The results and the codes are read after every thread has ended, so reading them needs no
    // lock.
    for (auto &t : threads)
        t.join();
    QStringList codes;
    for (int i = 0; i < N; ++i) {
        EXPECT_TRUE(saved[size_t(i)]) << i;
        codes << modules[size_t(i)]->SafeDoc()->Data()->DocCode();
    }
    // Sorting as text gives number order here, because the numbers are padded to five digits
    // behind the same safe prefix.
    codes.sort();
    EXPECT_EQ(codes.size(), N);
    EXPECT_EQ(codes.first(), QStringLiteral("01/00042"));
    EXPECT_EQ(codes.last(), QStringLiteral("01/00049"));
    // Eight different codes between 01/00042 and 01/00049 fill that range exactly, so no number
    // was skipped either. The counter must agree: 41 + 8 = 49.
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), N) << "two receipts took one number";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InDocCounter FROM saf_safes WHERE SafeId=1")), QStringLiteral("49"));
    // The vouchers go before their connections, which end with this test.
    for (TTestSafesModule *m : modules)
        std::erase_if(Modules, [m](const auto &p) { return p.get() == m; });
}

// The line checks in their order: amount, kind, party; each stops the save with its code.
TEST_F(VoucherTest, LineChecksInTheirOrder)
{
    TTestSafesModule *m = Module(dtSafeReceipt);
    TSafeDoc *doc = m->SafeDoc();
    TSafeData *line = doc->Line();
    // Kind 0 is accepted and means that no kind is chosen, which lets the second step below fail
    // with seInvalidOtherSideType.
    ASSERT_TRUE(doc->Details()->UseOtherSideType(0));
    line->SetBenefitName(QStringLiteral("x")); // modified
    // One row of the table: Mend puts one thing right and Code is the error expected afterwards, 0
    // for none. The rows build on each other, as the document keeps what earlier rows mended, so
    // they can't be reordered or run alone.
    struct Step
    {
        const char *What;
        std::function<void()> Mend;
        int Code;
    };
    const Step steps[] = {
        {"no amount, no kind, no party", [] {}, seZeroValue},
        {"no kind, no party", [&] { line->SetLocalValue(M("5")); }, seInvalidOtherSideType},
        {"no party", [&] { doc->Details()->UseOtherSideType(4); }, seInvalidOtherSide},
        {"complete", [&] { doc->Details()->UseOtherSide(Client); }, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.What);
        s.Mend();
        m->Notified.clear();
        EXPECT_EQ(doc->Validate(), s.Code == 0);
        EXPECT_EQ(doc->Details()->LastValidateError(), quint32(s.Code));
        // An empty list is checked as empty: comparing two empty lists hands memcmp a null pointer.
        if (s.Code == 0) {
            EXPECT_TRUE(m->Notified.isEmpty());
        } else {
            // Exactly one code is expected although later checks would fail too: with amount, kind
            // and party all missing, just seZeroValue is reported.
            EXPECT_EQ(m->Notified, QList<int>{s.Code});
        }
    }
    // A voucher without its amount is told so in words, never by its error number.
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(seZeroValue), QStringLiteral("NotifyVoucherNoAmount"));
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(seInvalidOtherSide), QStringLiteral("NotifyInvalidOtherSide"));
}

// The amount of a VAT voucher includes its VAT, so the VAT is taken out of it and not added: 115
// at 15 percent holds 115 * 15 / 115 = 15.
TEST_F(VoucherTest, VatVoucherStoresTheVatItContains)
{
    TTestSafesModule *m = MakeModule<TTestSafesModule>(qint16(dtSafePayment), Engine.get()).release();
    // The fixture's list takes over the released pointer, so the module is freed with the others.
    Modules.emplace_back(m);
    m->SetPremissions(31);
    ASSERT_TRUE(m->UseSafe(Safe1));
    // Set before New, so that the new voucher already carries InternalFlag 1. The same flag is
    // stored in docs and filters the voucher list further down.
    m->SafeDoc()->SetUseVat(true);
    ASSERT_TRUE(m->Doc()->New());
    TSafeDoc *doc = m->SafeDoc();
    EXPECT_EQ(doc->Data()->InternalFlag(), 1);
    Fill(doc, 2, Supplier, "115");
    doc->VatData()->SetVatPercent(M("15"));
    doc->VatData()->SetSuppTaxNo(QStringLiteral("30000000000000"));
    // A refused tax number stops the save but leaves the document usable: once a valid number is
    // set, the same document is saved without being filled again.
    EXPECT_FALSE(m->DocSave());
    EXPECT_EQ(doc->Details()->LastValidateError(), quint32(seInvalidSupplierTaxNo));
    doc->VatData()->SetSuppTaxNo(QStringLiteral("300000000000003"));
    EXPECT_EQ(doc->VatData()->VatValue(), M("15"));
    ASSERT_TRUE(m->DocSave());
    const qint64 id = doc->DocId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(VatPercent, ',', VatValue, ',', SupplierTaxNo) FROM "
                                    "docs_safes_vat WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("15.0000,15.0000,300000000000003"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InternalFlag FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("1"));
    // The voucher list of a VAT window shows only such vouchers.
    QString cond;
    m->GetLoadDocListSql(cond);
    EXPECT_EQ(cond, QStringLiteral("WHERE (DocTypeId=502) AND (SafeId=1) AND (InternalFlag=1)"));
    // Loaded again, the record is there; a second save writes it once.
    ASSERT_TRUE(doc->Load(id));
    EXPECT_EQ(doc->VatData()->SuppTaxNo(), QStringLiteral("300000000000003"));
    // Changing the amount alone recalculates the VAT at the kept 15 percent: 230 * 15 / 115 = 30.
    // COUNT shows that the second save replaced the record's values and did not add a second row.
    doc->Line()->SetLocalValue(M("230"));
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ',', MAX(VatValue)) FROM docs_safes_vat WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("1,30.0000"));
}

// The kind and the party belong together: loading restores both from the stored line, and choosing
// another kind must drop the party, whose id has a meaning within its own kind.
TEST_F(VoucherTest, LoadedVoucherTakesItsKindAndChangingTheKindClearsTheParty)
{
    TTestSafesModule *m = Module(dtSafePayment);
    Fill(m->SafeDoc(), 4, Client, "20");
    ASSERT_TRUE(m->DocSave());
    const qint64 id = m->Doc()->DocId();

    // Loads through a second module, so that whatever is found comes from the database and not
    // from the objects that saved it.
    TTestSafesModule *m2 = Module(dtSafePayment);
    TSafeDoc *doc = m2->SafeDoc();
    ASSERT_TRUE(doc->Load(id));
    ASSERT_NE(doc->Details()->SafeOtherSideType(), nullptr);
    EXPECT_EQ(doc->Details()->SafeOtherSideType()->GetId(), 4u);
    // The chooser of a voucher window reads the same kind and party.
    ISafeOtherSideDoc *side = dynamic_cast<ISafeOtherSideDoc *>(static_cast<TDoc *>(doc));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetOtherSideType(), doc->Details()->SafeOtherSideType());
    EXPECT_EQ(side->GetSafeOtherSide()->GetId(), quint32(Client));
    EXPECT_EQ(doc->Details()->SafeOtherSide()->GetId(), quint32(Client));
    EXPECT_EQ(doc->Line()->SafeOtherSideId(), quint32(Client));
    EXPECT_EQ(doc->Line()->Value()->ValueL(), M("20"));
    // Loading sets the kind, the party and the amount through the document, yet none of that may
    // count as a change by the user.
    EXPECT_FALSE(doc->Modified());

    // A customer is another party: the expense client's id does not stay on the line.
    ASSERT_TRUE(doc->Details()->UseOtherSideType(1));
    EXPECT_EQ(doc->Line()->SafeOtherSideId(), 0u);
    // Cleared so that the comparison below sees the codes of this save alone. With the party gone
    // the save must stop, or the line would be stored with kind 1 and no customer.
    m2->Notified.clear();
    EXPECT_FALSE(m2->DocSave());
    EXPECT_EQ(m2->Notified, QList<int>{seInvalidOtherSide});
    // Found by the customer's phone.
    ASSERT_TRUE(doc->Details()->SafeOtherSideType()->SearchByCode(QStringLiteral("0551112222")));
    // The search is made on the kind object, but its find ends up on the document's line, so
    // nothing else has to be called before saving.
    EXPECT_EQ(doc->Line()->SafeOtherSideId(), quint32(CustAll));
    ASSERT_TRUE(m2->DocSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(OtherSideType, ',', OtherSideId) FROM docs_safes WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("1,101"));
}

// A deleted voucher keeps its line with Effect 0 and no balance counts it; its cheque is
// marked deleted.
TEST_F(VoucherTest, DeletedVoucherCountsNoMoreAndItsChequeIsMarked)
{
    // Adds receipts and subtracts payments by way of Effect. SUM over no rows is NULL, which
    // IFNULL turns into 0, so the query gives a number even when the safe has no voucher left to
    // count.
    const QString balance = QStringLiteral("SELECT IFNULL(SUM(ds.ValueL*ds.Effect), 0) FROM docs_safes AS ds INNER JOIN "
                                           "docs AS d ON d.DocId=ds.DocId WHERE (d.Deleted=0) AND (ds.SafeId=1)");
    TTestSafesModule *m = Module(dtSafeReceipt);
    TSafeDoc *doc = m->SafeDoc();
    Fill(doc, 1, CustAll, "70");
    // Method 2 gives the line a cheque. Its issuer follows from the voucher: money received from a
    // customer means a customer's cheque, hence citCustomer here and IsOurs 0 in the table.
    ASSERT_TRUE(doc->Line()->UsePayment(2));
    TCheck *c = doc->Line()->Check();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IssuerType(), citCustomer);
    c->SetTransactionNo(QStringLiteral("CH-1"));
    c->SetBankName(QStringLiteral("بنك الرياض"));
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(Scalar(balance), QStringLiteral("70.0000"));
    // The test set just the number and the bank on the cheque. The value 70 and the issuer 101
    // come from the voucher's amount and party.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CheckNo, ',', BankName, ',', CheckValueL, ',', IssuerId, ',', "
                                    "IsOurs) FROM bnk_checks")),
              QStringLiteral("CH-1,بنك الرياض,70.0000,101,0"));
    // Deleting keeps the rows: the line stays with Effect 0, so 70 * 0 adds nothing to a balance,
    // and the cheque stays with Deleted 1.
    ASSERT_TRUE(doc->Delete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Effect FROM docs_safes WHERE DocId=%1").arg(doc->DocId())),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(balance), QStringLiteral("0.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM bnk_checks")), QStringLiteral("1"));
}

// Whether a stored cheque may be taken off a voucher depends on its state: in state 2 the change
// of method is ignored, in state 1 it is accepted and carried out at the next save.
TEST_F(VoucherTest, ChangingTheMethodAwayFromAStoredChequeOrPayment)
{
    TTestSafesModule *m = Module(dtSafePayment);
    TSafeDoc *doc = m->SafeDoc();
    Fill(doc, 2, Supplier, "40");
    ASSERT_TRUE(doc->Line()->UsePayment(2));
    doc->Line()->Check()->SetTransactionNo(QStringLiteral("77"));
    // On a payment the cheque is one we issued, the opposite of the cheque on a receipt.
    EXPECT_TRUE(doc->Line()->Check()->IssuedByUs());
    ASSERT_TRUE(m->DocSave());
    const qint64 id = doc->DocId();

    // At the bank the cheque keeps its line.
    ASSERT_GE(Exec(QStringLiteral("UPDATE bnk_checks SET CheckState=2")), 1);
    // The state was changed directly in the table, so the document has to be loaded again before
    // it can know of it.
    ASSERT_TRUE(doc->Load(id));
    // The refused change leaves method 2 in place and the document unmodified, so a later save has
    // nothing to write because of it.
    doc->Line()->UsePayment(1);
    EXPECT_EQ(doc->Line()->PaymentMethodId(), 2u);
    EXPECT_FALSE(doc->Modified());

    // At the safe it may go: it is deleted with the next save, once.
    ASSERT_GE(Exec(QStringLiteral("UPDATE bnk_checks SET CheckState=1")), 1);
    ASSERT_TRUE(doc->Load(id));
    doc->Line()->UsePayment(3);
    ASSERT_NE(doc->Line()->PaymentData(), nullptr);
    doc->Line()->PaymentData()->SetTransactionNo(QStringLiteral("TR-5"));
    doc->Line()->PaymentData()->SetBankAccountId(Bank7);
    ASSERT_TRUE(m->DocSave());
    // The row is really gone here, unlike the cheque of a deleted voucher, which stays and is
    // marked. The transfer that replaced it has its own row in bnk_cards_payments.
    EXPECT_EQ(Count(QStringLiteral("bnk_checks")), 0);
    EXPECT_EQ(Count(QStringLiteral("bnk_cards_payments")), 1);

    // The paper payment removed likewise; a second save deletes nothing more and succeeds.
    doc->Line()->UsePayment(1);
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(Count(QStringLiteral("bnk_cards_payments")), 0);
    // A changed amount gives the document something to save after the payment's removal. That save
    // must not try the removal again, and both link columns on the line have to read 0.
    doc->Line()->SetLocalValue(M("41"));
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PmId, ',', CrdPaymentId, ',', CheckId, ',', ValueL) FROM docs_safes "
                                    "WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("1,0,0,41.0000"));
}

TEST_F(VoucherTest, TheModulesWorkSafe)
{
    TTestSafesModule *m = Module(dtSafeReceipt);
    EXPECT_EQ(m->GetWorkSafe()->GetId(), quint32(Safe1));
    // A safe that can't be used is reported through the module's Notified list. The static
    // CanUserUseSafe below has no module to notify, so it hands the message key back through its
    // second parameter.
    EXPECT_FALSE(m->UseSafe(4444));
    EXPECT_EQ(m->Notified, QList<int>{seNotAllowedSafe});
    QString key;
    EXPECT_TRUE(TSafesModule::CanUserUseSafe(Safe1, key));
    EXPECT_FALSE(TSafesModule::CanUserUseSafe(4444, key));
    EXPECT_EQ(key, QStringLiteral("NotifyNotAllowedSafe"));
    QString kinds;
    m->GetRepTypes(kinds);
    EXPECT_EQ(kinds, QStringLiteral("5"));
    EXPECT_TRUE(TSafesModule::IsSafeIsBank(Bank7));
    EXPECT_FALSE(TSafesModule::IsSafeIsBank(Safe1));
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

// A compound receipt: its child receipts are stored naming it and numbered in their safe.
TEST_F(VoucherTest, CompoundVoucherSavesAndLoadsItsChildren)
{
    TTestSafesModule *m = Module(dtSafeCollReceipt);
    auto *doc = dynamic_cast<TSafeCollectionDoc *>(m->Doc());
    ASSERT_NE(doc, nullptr);
    // A new compound receipt starts with one empty child of the simple receipt type, so Fill can
    // be used on it at once and AddItem is needed from the second child on.
    ASSERT_EQ(doc->Details()->Count(), 1);
    TSafeCollectionDocItem *first = doc->Details()->Items(0);
    EXPECT_EQ(first->DocType(), dtSafeReceipt);
    Fill(first, 1, CustAll, "10");
    TSafeCollectionDocItem *second = doc->Details()->AddItem();
    Fill(second, 4, Client, "2.5");
    // The sum is built from the children in memory, 10 + 2.5, before anything is saved.
    EXPECT_EQ(doc->Sum(), M("12.5"));
    ASSERT_TRUE(m->DocSave());
    const qint64 id = doc->DocId();
    // The children are found by OtherDocId, which holds the compound's own id. Their numbers come
    // from the same receipt counter of safe 1 as those of single receipts, so they run on as 42
    // and 43.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, ',', d.DocCode, ',', ds.ValueL) ORDER BY "
                                    "d.DocId SEPARATOR ';') FROM docs AS d INNER JOIN docs_safes AS ds ON "
                                    "ds.DocId=d.DocId WHERE d.OtherDocId=%1")
                         .arg(id)),
              QStringLiteral("501,01/00042,10.0000;501,01/00043,2.5000"));

    TTestSafesModule *m2 = Module(dtSafeCollReceipt);
    auto *loaded = dynamic_cast<TSafeCollectionDoc *>(m2->Doc());
    ASSERT_TRUE(loaded->Load(id));
    // Two and not three: loading replaces the empty child that a new compound starts with.
    ASSERT_EQ(loaded->Details()->Count(), 2);
    EXPECT_EQ(loaded->Sum(), M("12.5"));
    EXPECT_EQ(loaded->Details()->Items(1)->Line()->SafeOtherSideId(), quint32(Client));
    EXPECT_FALSE(loaded->Modified());
}

} // namespace
} // namespace safestest
