/*
 * Checks, against a real database, how a cashier's or purchase man's day is approved, paid and
 * carried to the ledger. A document starts with Posted 0, approval sets it to 2 together with the
 * day record's id and makes a voucher for each payment, and posting to the ledger sets it to 1.
 * The full approval works from lists read beforehand and has to refuse them once they are out of
 * date, while the quick one marks first and then pays what it marked. Commission, ledger and
 * purchase tests reuse the same fixture under other suite names, so its rows, hooks and captured
 * messages are common to them all.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "SafesTestDb.h"
#include "controls/MsgBox.h"
#include "documents/SafeOtherSide.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "accounts/EntryPreview.h"
#include "safes/SafesEngine.h"
#include "trade/DayPosting.h"
#include "trade/PostDataSale.h"
#include "trade/SalesEngine.h"

namespace safestest {
namespace {

// The man ids match the workers inserted in SetUp. Day is the plain integer stored in DocDate, so
// Day - 1 and Day + 1 are the neighbouring days.
enum : int { Branch = 1, Cashier = 20, OtherCashier = 21, Day = 45010 };

// A branch's day: point-of-sale invoices and returns of two cashiers, written as the sales
// documents store them; the day's vouchers made by the safes' voucher maker.
class DayPostingTest : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it must be looked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        const char *const rows[] = {
            "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, DocNoFormat) "
            "VALUES (304, '304', 'فاتورة نقاط البيع', 'POS invoice', 3, '#####'), (308, '308', 'مرتجع نقاط البيع', "
            "'POS return', 3, '#####'), (401, '401', 'فاتورة مشتريات', 'Purchase invoice', 4, '#####')",
            "INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) VALUES "
            "(20, '120', 'كاشير', 'Cashier', 1, 5), (21, '121', 'كاشير 2', 'Cashier 2', 1, 5)",
            // Cards go into safe 2; cash into the safe the approval names.
            "INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 4, 2)",
        };
        // A further workstation finds these rows in the database of the test that started it.
        if (!InSharedDb()) {
            for (const char *sql : rows) {
                ASSERT_GT(Exec(QString::fromUtf8(sql)), 0) << sql;
            }
        }
        // The sales code makes its vouchers through this hook. Connecting it to the safes module
        // makes these tests cover both modules working together, down to the rows in docs_safes.
        VoucherMaker.Install(FMakeSafeDocSales, [](quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows,
                                               const QString &Notes) {
            return TSafesModule::SaveSafeDocsSales(DayCounter, DocDate, Rows, Notes);
        });
        // Message boxes are collected in Shown and answered with OK, so no dialog waits for a
        // click and a test can check what the user was told.
        Messages.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                  TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
    }

    // A document with its payments (method, amount); its id.
    qint64 Doc(int Type, int Effect, int Man, int Date, const char *Net, const QList<QPair<int, QString>> &Pays,
               int BranchId = Branch)
    {
        // The main type is the hundreds digit: 304 and 308 give 3 for sales, 401 gives 4 for
        // purchases. It also decides whether the other side is the supplier or the customer.
        const int main = Type / 100;
        EXPECT_GT(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, BranchId, DocEffect, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, %2, 'N%3', %4, %5, %6, '', '')")
                           .arg(QString::number(Type), QString::number(main), QString::number(++Numbers),
                                QString::number(Date), QString::number(BranchId), QString::number(Effect))),
                  0);
        // LAST_INSERT_ID belongs to this connection and would change with the next generated id,
        // so it is read before the rows that refer to it are written.
        const qint64 id = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        // The paid amount equals the net even with no payments given. What makes a document a
        // credit one in these tests is the absence of payment rows. VAT is not written; tests that
        // need it update it afterwards.
        EXPECT_GT(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocNet, Paied, Effect, CustId, ManId) VALUES "
                                      "(%1, %2, %2, %3, %4, %5)")
                           .arg(QString::number(id), QString::fromLatin1(Net), QString::number(Effect),
                                QString::number(main == 4 ? Supplier : CustAll), QString::number(Man))),
                  0);
        for (const auto &p : Pays)
            EXPECT_GT(Exec(QStringLiteral("INSERT INTO docs_sales_payments (DocId, PmId, ValueL, ValueF) VALUES "
                                          "(%1, %2, %3, %3)")
                               .arg(QString::number(id), QString::number(p.first), p.second)),
                      0);
        return id;
    }

    std::unique_ptr<TAbstractRecordSet> Open(const QString &Sql)
    {
        auto rs = Engine->CreateRecordSet(QString(), Sql);
        // A failed query is only recorded here and the null pointer still goes back to the caller.
        EXPECT_TRUE(rs) << Sql.toStdString();
        return rs;
    }

    // The wizard's four lists of the man up to the date, cash into Safe.
    struct TLists
    {
        // Owns the record sets that Request hands over as plain pointers, so a TLists must outlive
        // the approval that uses it.
        std::unique_ptr<TAbstractRecordSet> Sales, Ret, In, Out;
    };
    TLists Lists(int Man, int ToDate, int Safe = Safe1)
    {
        TLists l;
        // The sign is the document's effect: -1 selects sales, whose money comes in, and 1 selects
        // returns, whose money goes out. The two voucher lists below use the same signs.
        l.Sales = Open(SalesEngine::GetSqlSaleBranchCrosTab(-1, Branch, Man, ToDate));
        l.Ret = Open(SalesEngine::GetSqlSaleBranchCrosTab(1, Branch, Man, ToDate));
        l.In = Open(SalesEngine::GetBranchSalesSafesEffects(-1, Branch, Man, ToDate, Safe));
        l.Out = Open(SalesEngine::GetBranchSalesSafesEffects(1, Branch, Man, ToDate, Safe));
        return l;
    }
    // Copies no rows, only pointers into the given lists. The approval therefore sees the day as
    // it was when the lists were read, which the tests on outdated lists depend on.
    TSaleApproveData Request(const TLists &L, int Man, int ToDate)
    {
        TSaleApproveData d;
        d.BranchId = Branch;
        d.SalesManId = Man;
        d.LastDate = d.PostDate = ToDate;
        d.Sales = L.Sales.get();
        d.RetSales = L.Ret.get();
        d.InData = L.In.get();
        d.OutData = L.Out.get();
        return d;
    }

    // "type:safe:amount" of each voucher of a document, in order.
    QString VouchersOf(qint64 DocId)
    {
        // Each part also carries the payment method, between the safe and the amount: "501:2:4:20"
        // is a receipt of 20 into safe 2 by method 4. A document without vouchers gives an empty
        // string.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, ':', ds.SafeId, ':', ds.PmId, ':', "
                                     "ROUND(ds.ValueL)) ORDER BY ds.Idx) FROM docs_safes AS ds INNER JOIN docs AS d ON "
                                     "d.DocId = ds.DocId WHERE (ds.IsSales = 1) AND (ds.SourceDoc = %1)")
                          .arg(DocId));
    }
    QString StateOf(qint64 DocId)
    {
        // "0/0" is an untouched document, "2/" and the day record's id an approved one, and "1/"
        // one that has reached the ledger.
        return Scalar(QStringLiteral("SELECT CONCAT(Posted, '/', DayCounter) FROM docs WHERE DocId=%1").arg(DocId));
    }
    int Vouchers() { return Count(QStringLiteral("docs"), QStringLiteral("MainType=5")); }
    int DayRecords() { return Count(QStringLiteral("sal_day_records")); }

    ScopedHook<std::function<bool(quint32, int, TAbstractRecordSet *, const QString &)>> VoucherMaker;
    ScopedHook<TMsgBox> Messages;
    QStringList Shown;
    int Numbers = 0;
};

TEST_F(DayPostingTest, TheFullApprovalMarksTheListedDocumentsAndMakesTheirVouchers)
{
    // Dated the day before, to show that the lists take everything still open up to the date and
    // not only that day's documents.
    const qint64 cash = Doc(304, -1, Cashier, Day - 1, "30", {{1, "30"}});
    const qint64 mixed = Doc(304, -1, Cashier, Day, "50", {{1, "30"}, {4, "20"}});
    const qint64 credit = Doc(304, -1, Cashier, Day, "15", {});
    const qint64 ret = Doc(308, 1, Cashier, Day, "10", {{1, "10"}});
    const qint64 later = Doc(304, -1, Cashier, Day + 1, "7", {{1, "7"}});
    const qint64 other = Doc(304, -1, OtherCashier, Day, "9", {{1, "9"}});

    TLists l = Lists(Cashier, Day);
    // Cash, mixed and credit are listed. The document of the next day and the other cashier's are
    // left out.
    ASSERT_EQ(l.Sales->RowCount(), 3);
    ASSERT_EQ(l.Ret->RowCount(), 1);
    // Columns: id, date, number, customer, net, credit, then one per sales method (cash first).
    ASSERT_TRUE(l.Sales->MoveTo(1));
    // Rows count from 0, so this is the second sale, the mixed one. Its field 6 is the first
    // payment column and holds the 30 paid in cash.
    EXPECT_EQ(l.Sales->GetFieldValue(0).toLongLong(), mixed);
    EXPECT_EQ(l.Sales->GetFieldValue(6).toDouble(), 30.0);
    ASSERT_TRUE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom)) << Shown.join('|').toStdString();

    EXPECT_EQ(DayRecords(), 1);
    // The id of the new day record is what each approved document must carry as its DayCounter.
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MainType, ',', BranchId, ',', ManId, ',', ToDate, ',', UserId) "
                                    "FROM sal_day_records")),
              QStringLiteral("3,1,20,45010,50"));
    for (qint64 id : {cash, mixed, credit, ret})
        EXPECT_EQ(StateOf(id), QStringLiteral("2/") + day) << id;
    // Documents outside the lists keep their state, so a later approval can still take them.
    for (qint64 id : {later, other})
        EXPECT_EQ(StateOf(id), QStringLiteral("0/0")) << id;
    // A receipt per payment (cash into the chosen safe, the card into its branch safe), a
    // payment voucher for the return; nothing for the credit sale.
    EXPECT_EQ(VouchersOf(cash), QStringLiteral("501:1:1:30"));
    EXPECT_EQ(VouchersOf(mixed), QStringLiteral("501:1:1:30,501:2:4:20"));
    EXPECT_EQ(VouchersOf(credit), QString());
    EXPECT_EQ(VouchersOf(ret), QStringLiteral("502:1:1:10"));
    // One for the cash sale, two for the mixed one, none for the credit sale and one for the
    // return.
    EXPECT_EQ(Vouchers(), 4);
    // The vouchers carry the approval's date: even the sale of day 45009 gets a voucher dated
    // 45010.
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=5 AND DocDate=45010 AND IsSystem=1")), 4);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE MainType=5 LIMIT 1")).contains(QStringLiteral("Cashier")));
}

// Marks, vouchers and the day record must stand or fall together, whether the failure comes from
// the server or from the data.
TEST_F(DayPostingTest, AVoucherFailureLeavesEverythingAsItWas)
{
    const qint64 a = Doc(304, -1, Cashier, Day, "30", {{1, "30"}});
    const qint64 b = Doc(304, -1, Cashier, Day, "20", {{1, "20"}});
    // The second voucher is refused by the server.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_second BEFORE INSERT ON docs_safes FOR EACH ROW BEGIN IF "
                                  "NEW.SourceDoc=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")
                       .arg(b)),
              0);
    {
        TLists l = Lists(Cashier, Day);
        EXPECT_FALSE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom));
    }
    // Removed before the second half, so that the next failure can only come from the bad payment.
    Exec(QStringLiteral("DROP TRIGGER no_second"));
    EXPECT_EQ(StateOf(a), QStringLiteral("0/0"));
    EXPECT_EQ(StateOf(b), QStringLiteral("0/0"));
    EXPECT_EQ(Vouchers(), 0);
    EXPECT_EQ(DayRecords(), 0);
    EXPECT_FALSE(Shown.isEmpty()) << "the user is told";

    // A payment whose method makes no paper payment stops the run with the invoice's number.
    Shown.clear();
    // The two earlier invoices are still open and get listed along with this one. A single bad
    // payment must therefore hold back the good ones too.
    Doc(304, -1, Cashier, Day, "5", {{99, "5"}});
    {
        TLists l = Lists(Cashier, Day);
        EXPECT_FALSE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom));
    }
    // Exactly one message is expected: the run stops at the first such payment.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().startsWith(QStringLiteral("payment error in invoice :"))) << Shown.first().toStdString();
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("Posted<>0")), 0);
    EXPECT_EQ(Vouchers(), 0);
    EXPECT_EQ(DayRecords(), 0);
}

// Two workstations read the same cashier's lists; the first approves. The second's lists are
// out of date: it approves nothing, so no document is marked twice and no payment paid twice.
TEST_F(DayPostingTest, ListsApprovedMeanwhileElsewhereApproveNothing)
{
    Doc(304, -1, Cashier, Day, "30", {{1, "30"}});
    Doc(308, 1, Cashier, Day, "10", {{1, "10"}});
    // Both sets of lists are read before either approval, so the two start out with the same
    // documents.
    TLists mine = Lists(Cashier, Day);
    TLists theirs = Lists(Cashier, Day);

    auto second = SecondEngine();
    {
        TDocHelper other(second.get());
        ScopedHook<TDocHelper *> helper;
        // Within this block the sales code works over the second connection. When the block ends
        // the hook restores the first, which the next approval uses.
        helper.Install(FDocHelper, &other);
        ASSERT_TRUE(SalesEngine::PostBranchSales(Request(theirs, Cashier, Day), dvdCustom));
    }
    EXPECT_FALSE(SalesEngine::PostBranchSales(Request(mine, Cashier, Day), dvdCustom));
    EXPECT_EQ(DayRecords(), 1);
    // One voucher for the sale and one for the return, both from the first approval; the refused
    // one added none.
    EXPECT_EQ(Vouchers(), 2);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted=2")), 2);
    ASSERT_EQ(Shown.size(), 1);

    // A payment added after the lists were read has no voucher row: nothing is approved.
    Shown.clear();
    const qint64 late = Doc(304, -1, Cashier, Day, "8", {{1, "8"}});
    TLists l = Lists(Cashier, Day);
    // The list holds a single payment of 8, while the database now has a second one of 2.
    // Approving would mark the invoice as settled with that payment left without a voucher.
    Exec(QStringLiteral("INSERT INTO docs_sales_payments (DocId, PmId, ValueL, ValueF) VALUES (%1, 4, 2, 2)").arg(late));
    EXPECT_FALSE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom));
    EXPECT_EQ(StateOf(late), QStringLiteral("0/0"));
    EXPECT_EQ(DayRecords(), 1);

    // Nothing listed: refused before anything is written.
    TSaleApproveData empty;
    empty.BranchId = Branch;
    empty.SalesManId = Cashier;
    empty.LastDate = Day;
    EXPECT_FALSE(SalesEngine::PostBranchSales(empty, dvdCustom));
    EXPECT_EQ(DayRecords(), 1);
}

// A second workstation for the test below, run as a process of its own: it reads the
// cashier's lists as the wizard shows them, says so, and approves when told to.
TEST_F(DayPostingTest, DISABLED_WorkstationApprovesWhenTold)
{
    if (!InSharedDb())
        GTEST_SKIP() << "started only by another test";
    // Read before announcing readiness, so that both processes hold lists of the same open day
    // when the signal comes.
    const TLists lists = Lists(Cashier, Day);
    // The starting test searches the output for this text. The leading newline keeps it apart from
    // the test framework's own output.
    std::printf("\nWORKSTATION ready\n");
    // Output into a pipe is buffered in blocks, so without the flush the other process would wait
    // for a line that never left this one.
    std::fflush(stdout);
    std::string go;
    // Waits here until the starting test writes its line, or until the input is closed.
    std::getline(std::cin, go);
    // The outcome is printed, not asserted: the station that loses the race has behaved correctly
    // and must still exit with 0.
    const bool approved = SalesEngine::PostBranchSales(Request(lists, Cashier, Day), dvdCustom);
    std::printf("\nWORKSTATION approved %d\n", approved ? 1 : 0);
    std::fflush(stdout);
}

// Two workstations approve the same cashier's day at the same moment, each on its own
// connection in its own process: one approves it, the other approves nothing, and no
// document is marked or paid twice whichever of them reaches the server first.
TEST_F(DayPostingTest, TwoWorkstationsApprovingAtOnceMarkAndPayEachDocumentOnce)
{
    int payments = 0;
    for (int i = 0; i < 12; ++i, ++payments)
        Doc(304, -1, Cashier, Day, "30", {{1, "30"}});
    Doc(308, 1, Cashier, Day, "10", {{1, "10"}});
    Doc(304, -1, Cashier, Day, "50", {{1, "20"}, {4, "30"}});
    // Added to the 12 from the loop are the return's one payment and the mixed invoice's two, 15
    // in all, against 12 + 1 + 1 = 14 documents.
    payments += 3;
    const int documents = 14;

    QProcess stations[2];
    QByteArray said[2];
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child finds the shared database by this variable. It makes InSharedDb true there, which
    // skips the inserts of SetUp and lets the disabled test run.
    env.insert(QString::fromLatin1(SharedDbVariable), DbName);
    // A filter inherited from this run is not passed on; the child takes its own from the command
    // line below.
    env.remove(QStringLiteral("GTEST_FILTER"));
    for (QProcess &p : stations) {
        p.setProcessEnvironment(env);
        // Error output is merged in, so that a station's failure text shows up in the messages
        // below.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test program again, with a filter that picks only the workstation test.
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DayPostingTest.DISABLED_WorkstationApprovesWhenTold")});
        ASSERT_TRUE(p.waitForStarted(30000));
    }
    // Both have read their lists before either approves.
    for (int i = 0; i < 2; ++i) {
        // Output can arrive in pieces, so the text is looked for in everything gathered so far.
        // The wait fails on a timeout and also when the process ends early, so a crashed station
        // cannot hang the test.
        while (!said[i].contains("WORKSTATION ready")) {
            ASSERT_TRUE(stations[i].waitForReadyRead(60000)) << said[i].toStdString();
            said[i] += stations[i].readAllStandardOutput();
        }
    }
    // Neither station is told to go until both are ready, which brings the two approvals as close
    // together as possible.
    for (QProcess &p : stations) {
        p.write("go\n");
        p.closeWriteChannel();
    }
    int approvedBy = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stations[i].waitForFinished(120000)) << said[i].toStdString();
        said[i] += stations[i].readAllStandardOutput();
        EXPECT_EQ(stations[i].exitCode(), 0) << said[i].toStdString();
        const bool approved = said[i].contains("WORKSTATION approved 1");
        // A station has to report one result or the other. One that died halfway reports neither
        // and must not pass for the loser.
        EXPECT_TRUE(approved || said[i].contains("WORKSTATION approved 0")) << said[i].toStdString();
        approvedBy += approved ? 1 : 0;
    }

    EXPECT_EQ(approvedBy, 1);
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted=2")), documents);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted<>2")), 0);
    // Each payment has exactly one voucher row.
    EXPECT_EQ(Count(QStringLiteral("docs_safes"), QStringLiteral("IsSales=1")), payments);
    // Looks for a payment paid twice. A document has at most one payment per method here, so a
    // second row for the same document and method would be a duplicate that a matching total alone
    // could hide.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SourceDoc, PmId FROM docs_safes WHERE IsSales=1 "
                                    "GROUP BY SourceDoc, PmId HAVING COUNT(*) > 1) AS twice")),
              QStringLiteral("0"));
}

// This approval gets no lists, only the branch, man, date and one safe. What it pays is decided by
// what it managed to mark.
TEST_F(DayPostingTest, TheQuickApprovalMarksFirstThenPaysWhatItMarked)
{
    const qint64 a = Doc(304, -1, Cashier, Day, "30", {{1, "30"}});
    const qint64 r = Doc(308, 1, Cashier, Day, "10", {{1, "10"}});
    const qint64 later = Doc(304, -1, Cashier, Day + 1, "7", {{1, "7"}});

    // Branch, man or safe missing: false, nothing touched.
    const struct
    {
        int Branch, Man, Safe;
    } refused[] = {{0, Cashier, int(Safe2)}, {Branch, 0, int(Safe2)}, {Branch, Cashier, 0}};
    for (const auto &c : refused) {
        TSaleApproveData d;
        d.BranchId = c.Branch;
        d.SalesManId = c.Man;
        d.DstSafeId = c.Safe;
        d.LastDate = d.PostDate = Day;
        EXPECT_FALSE(SalesEngine::QuickPostBranchSales(d, dvdCustom)) << c.Branch << c.Man << c.Safe;
    }
    EXPECT_EQ(DayRecords(), 0);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("Posted<>0")), 0);

    TSaleApproveData d;
    d.BranchId = Branch;
    d.SalesManId = Cashier;
    d.DstSafeId = Safe2;
    d.LastDate = d.PostDate = Day;
    ASSERT_TRUE(SalesEngine::QuickPostBranchSales(d, dvdCustom)) << Shown.join('|').toStdString();
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records"));
    EXPECT_EQ(StateOf(a), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(r), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(later), QStringLiteral("0/0"));
    // The payment goes into the chosen safe: 30 by method 1 into safe 2, where the full approval
    // above used safe 1.
    EXPECT_EQ(VouchersOf(a), QStringLiteral("501:2:1:30"));
    EXPECT_EQ(VouchersOf(r), QStringLiteral("502:2:1:10"));

    // Approved again on another workstation: nothing is left, nothing written.
    auto second = SecondEngine();
    TDocHelper other(second.get());
    ScopedHook<TDocHelper *> helper;
    helper.Install(FDocHelper, &other);
    // The same request is sent over another connection. The marks are found in the database and
    // not in this program's memory, and an approval that marks nothing must not leave a day
    // record.
    EXPECT_FALSE(SalesEngine::QuickPostBranchSales(d, dvdCustom));
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Vouchers(), 2);
}

TEST_F(DayPostingTest, TheVoucherDateOfEachChoice)
{
    // The sixteen zeros put the date in field 16, where DayVoucherDate looks for it.
    auto rows = Open(QStringLiteral("SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 45003 UNION ALL "
                                    "SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 45005"));
    auto undated = Open(QStringLiteral("SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0"));
    const struct
    {
        TAbstractRecordSet *Rows;
        quint8 Choice;
        int Custom, Expected;
    } cases[] = {
        {rows.get(), dvdNewest, 0, 45005},   {undated.get(), dvdNewest, 0, Day}, // never day 0
        {rows.get(), dvdApproval, 0, Day},   {rows.get(), dvdCustom, 45001, 45001},
        {rows.get(), dvdCustom, 0, 45005},   {undated.get(), dvdCustom, 0, Day},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SalesEngine::DayVoucherDate(c.Rows, c.Choice, Day, c.Custom), c.Expected)
            << int(c.Choice) << " " << c.Custom;
    // Today's date changes from run to run, so only a lower bound can be checked.
    EXPECT_GT(SalesEngine::DayVoucherDate(rows.get(), dvdToday, Day, 0), 45005);
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

using CommissionTest = DayPostingTest;

TEST_F(CommissionTest, SalesCommissionsAreApprovedOnceBySlice)
{
    // With no slices and no documents nothing is waiting, which gives a starting point for the
    // checks after the inserts.
    EXPECT_FALSE(SalesEngine::CheckSaleSalesComm(0, Day, Branch));
    // Cash sales (0 credit days) earn 2 %; credit sales of 1 to 30 days a fixed 5.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO sal_comm_slices (SliceNameA, SliceNameL, MinPeriod, MaxPeriod, Commission, "
                                  "CommType, BranchId, MainType) VALUES ('نقدي', 'Cash', 0, 0, 2, 0, 1, 1), ('آجل', "
                                  "'Credit', 1, 30, 5, 1, 1, 1)")),
              0);
    const qint64 cash = Doc(304, -1, Cashier, Day, "200", {{1, "200"}});
    const qint64 credit = Doc(304, -1, Cashier, Day, "90", {});
    // Due 10 days after the sale, which puts it in the slice from 1 to 30 days and earns the fixed
    // 5 whatever the amount.
    Exec(QStringLiteral("UPDATE docs_sales SET PayDate=%1 WHERE DocId=%2").arg(Day + 10).arg(credit));
    const qint64 ret = Doc(308, 1, Cashier, Day, "50", {{1, "50"}});
    // Belongs to branch 3, so an approval for branch 1 must pass it by.
    const qint64 otherBranch = Doc(304, -1, Cashier, Day, "70", {{1, "70"}}, 3);

    EXPECT_TRUE(SalesEngine::CheckSaleSalesComm(0, Day, Branch));
    ASSERT_TRUE(SalesEngine::ApproveSaleSalesComm(0, Day, Branch));
    const QString row = QStringLiteral("SELECT CONCAT(ManId, ':', ROUND(BaseValue), ':', ROUND(CommValue)) FROM "
                                       "docs_comm_collect WHERE (DocId=%1) AND (MainType=1)");
    EXPECT_EQ(Scalar(row.arg(cash)), QStringLiteral("20:200:4"));
    EXPECT_EQ(Scalar(row.arg(credit)), QStringLiteral("20:90:5"));
    // The return counts with a negative base, so 2 percent of -50 gives -1.
    EXPECT_EQ(Scalar(row.arg(ret)), QStringLiteral("20:-50:-1")) << "a return takes its commission back";
    EXPECT_EQ(Scalar(row.arg(otherBranch)), QString());
    // Approved once: nothing waits, a second approval adds nothing.
    EXPECT_FALSE(SalesEngine::CheckSaleSalesComm(0, Day, Branch));
    // Approving with nothing waiting still succeeds, unlike the check above it. The unchanged
    // count of 3 is what shows that nothing was added.
    ASSERT_TRUE(SalesEngine::ApproveSaleSalesComm(0, Day, Branch));
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect")), 3);
}

// Two steps are kept apart: approving records the commission with CommPosted 0, and only a
// confirmed entry preview turns that into 1.
TEST_F(CommissionTest, CollectionCommissionsReachTheLedgerOnlyThroughThePreview)
{
    ASSERT_GT(Exec(QStringLiteral("UPDATE sal_customers SET SalesmanId=%1 WHERE CustId=%2").arg(Cashier).arg(CustAll)), 0);
    // MainType 0 marks a slice for collections, where the sales slices above use 1. Ten percent of
    // the 30 collected gives the 3 expected below.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO sal_comm_slices (SliceNameA, SliceNameL, MinPeriod, MaxPeriod, Commission, "
                                  "CommType, BranchId, MainType) VALUES ('a', 'a', 0, 10, 10, 0, 1, 0)")),
              0);
    Doc(304, -1, Cashier, Day, "30", {{1, "30"}});
    TLists l = Lists(Cashier, Day);
    // The day is approved first, since that is what creates the receipt for the 30 collected.
    ASSERT_TRUE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom));
    ASSERT_TRUE(SalesEngine::CheckSaleCollectComm(0, Day, Branch));
    ASSERT_TRUE(SalesEngine::ApproveSaleCollectComm(0, Day, Branch));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ManId, ':', ROUND(BaseValue), ':', ROUND(CommValue), ':', CommPosted) FROM "
                                    "docs_comm_collect WHERE MainType=0")),
              QStringLiteral("20:30:3:0"));

    // No preview installed, or the user cancels: nothing is recorded.
    EXPECT_FALSE(SalesEngine::PostSaleCollectComm(nullptr, Day, Branch));
    ScopedHook<TPreviewEntryFunc> preview;
    QString lines;
    bool accept = false;
    // Stands in for the preview window: it runs the entry's own query to gather the amounts and
    // then answers as the user would.
    preview.Install(PreviewEntryFunc, [&](QWidget *, TEntryPreviewParams &P) {
        EXPECT_EQ(P.EntryTypeId, 3);
        EXPECT_TRUE(P.DoSave);
        auto rs = Engine->CreateRecordSet(QString(), P.DetSql);
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            lines += rs->GetFieldValue(2).toString() + QLatin1Char(';');
        // A confirmed preview saves the entry and the caller's writes together.
        return accept && P.AfterSave && P.AfterSave(1);
    });
    // The preview was shown and its lines were read, but the answer was no: the amounts are
    // collected while CommPosted stays 0.
    EXPECT_FALSE(SalesEngine::PostSaleCollectComm(nullptr, Day, Branch));
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect"), QStringLiteral("CommPosted=1")), 0);
    EXPECT_EQ(lines, QStringLiteral("-3.0000;3.0000;"))
        << "the expense is debited (negative in the ledger) and the salesman's payable credited";

    accept = true;
    EXPECT_TRUE(SalesEngine::PostSaleCollectComm(nullptr, Day, Branch));
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect"), QStringLiteral("CommPosted=1")), 1);
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

using DayLedgerTest = DayPostingTest;

// The approved day reaches the ledger in two post types: the sales entry (customer, sales,
// VAT; no payment) and the vouchers (safe against customer). Each document is marked posted
// by the engine, once.
TEST_F(DayLedgerTest, SalesEntriesLeaveThePaymentsToTheVouchers)
{
    // Account 10 stands for the safe, 20 for the customer, 40 for sales and 50 for VAT. The
    // numbers reappear as the first part of each expected entry line.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, SubCount) VALUES (10, '10', 0), "
                                  "(20, '20', 0), (40, '40', 0), (50, '50', 0)")),
              1);
    ASSERT_TRUE(SetSafeAccount(Safe1, 10));
    for (const char *sql : {"INSERT INTO admn_acc_customer (CustId, BranchId, AccountId) VALUES (101, 0, 20)",
                            "INSERT INTO admn_acc_docs (DocTypeId, BranchId, AccountId) VALUES (304, 0, 40), (308, 0, 40)",
                            "INSERT INTO admn_acc_taxes (TaxId, BranchId, AccountId) VALUES (1, 0, 50)"})
        ASSERT_GE(Exec(QString::fromLatin1(sql)), 1) << sql;
    const qint64 sale = Doc(304, -1, Cashier, Day, "115", {{1, "115"}});
    // Doc writes no VAT, so it is added here. The entry can then split the 115 into 100 of sales
    // and 15 of tax.
    Exec(QStringLiteral("UPDATE docs_sales SET VatValue=15 WHERE DocId=%1").arg(sale));
    const qint64 ret = Doc(308, 1, Cashier, Day, "10", {{1, "10"}});
    const qint64 open = Doc(304, -1, Cashier, Day + 1, "7", {{1, "7"}});
    {
        TLists l = Lists(Cashier, Day);
        ASSERT_TRUE(SalesEngine::PostBranchSales(Request(l, Cashier, Day), dvdCustom));
    }

    QList<QStringList> entries;
    // Entries are caught before they reach the ledger, each as a list of "account:amount" strings,
    // so the tests can compare whole entries.
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, EntryRowsInto(entries));
    ScopedHook<TAbstractDbEngine *> engine(TPostDataSale::FEngine, Engine.get());
    // The steps depend on their order: load the list, check its size, select all, then post. An
    // ASSERT in here leaves only the lambda, so the caller goes on and checks the entries for
    // itself.
    auto post = [&](TModulePostData &Data, int Docs) {
        ASSERT_TRUE(Data.LoadReport());
        ASSERT_EQ(Data.RepList().Count(), Docs);
        Data.RepList().Sel_All();
        // On failure each error type is reported before the ASSERT returns, which says more than a
        // bare false would.
        const bool posted = Data.PostTrans(loLatin);
        if (!posted && Data.LastEntryMaker())
            for (const auto &h : Data.LastEntryMaker()->ErrorList())
                ADD_FAILURE() << int(h->FErrType);
        ASSERT_TRUE(posted);
    };

    TPostDataSale sales;
    EXPECT_FALSE(sales.CanLoadReport()) << "nothing is listed before a man is chosen";
    sales.CheckFilterValue(0, 2);
    sales.CheckFilterValue(1, Cashier);
    // The sale and the return are listed. The invoice of the next day was never approved and stays
    // out.
    post(sales, 2);
    ASSERT_EQ(entries.size(), 2);
    // A debit is negative in the ledger: the sale debits the customer and credits sales and VAT;
    // the return the other way round.
    EXPECT_EQ(entries[0], (QStringList{QStringLiteral("20:-115.0000"), QStringLiteral("40:100.0000"),
                                       QStringLiteral("50:15.0000")}));
    // The return has no VAT line because its VatValue was never set.
    EXPECT_EQ(entries[1], (QStringList{QStringLiteral("20:10.0000"), QStringLiteral("40:-10.0000")}));
    // Only the Posted part is compared; the day number behind the slash depends on the database.
    EXPECT_EQ(StateOf(sale).left(2), QStringLiteral("1/"));
    EXPECT_EQ(StateOf(ret).left(2), QStringLiteral("1/"));
    EXPECT_EQ(StateOf(open), QStringLiteral("0/0"));

    entries.clear();
    ScopedHook<TAbstractDbEngine *> safeEngine(TPostDataSafe::FEngine, Engine.get());
    TPostDataSafe vouchers;
    vouchers.CheckFilterValue(0, Safe1);
    post(vouchers, 2);
    ASSERT_EQ(entries.size(), 2);
    // Money in debits the safe (negative) and credits the customer.
    EXPECT_EQ(entries[0], (QStringList{QStringLiteral("10:-115.0000"), QStringLiteral("20:115.0000")}));
    EXPECT_EQ(entries[1], (QStringList{QStringLiteral("10:10.0000"), QStringLiteral("20:-10.0000")}));
    // Posted once: both lists are empty now.
    ASSERT_TRUE(sales.LoadReport());
    EXPECT_EQ(sales.RepList().Count(), 0);
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

using PurchaseDayTest = DayPostingTest;

TEST_F(PurchaseDayTest, APurchaseManDayPaysItsPurchasesAndANothingDayFails)
{
    enum { PurchaseMan = 3 };
    // Type 402 is not among those SetUp inserts, and the purchase return below needs it.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, DocNoFormat) VALUES (402, '402', 'مرتجع مشتريات', 'Purchase return', 4, "
                                  "'#####')")),
              0);
    const qint64 buy = Doc(401, 1, PurchaseMan, Day, "80", {{1, "80"}});
    const qint64 back = Doc(402, -1, PurchaseMan, Day, "20", {{1, "20"}});
    // The signs are the reverse of the sales ones: effect 1 is a purchase, whose money goes out as
    // a 502 voucher, and -1 is its return, which brings money in as a 501.
    auto in = Open(PurchEngine::GetBranchPurchaseSafesEffects(1, Branch, PurchaseMan, Day, Safe1));
    auto out = Open(PurchEngine::GetBranchPurchaseSafesEffects(-1, Branch, PurchaseMan, Day, Safe1));
    ASSERT_TRUE(PurchEngine::PostBranchPurchases(QStringLiteral("Main"), QString(), Branch, PurchaseMan, Day, in.get(),
                                                 out.get(), dvdApproval, 0))
        << Shown.join('|').toStdString();
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records WHERE MainType=4"));
    EXPECT_EQ(StateOf(buy), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(back), QStringLiteral("2/") + day);
    // Money out for the purchase, back in for the return; the supplier is the other side.
    EXPECT_EQ(VouchersOf(buy), QStringLiteral("502:1:1:80"));
    EXPECT_EQ(VouchersOf(back), QStringLiteral("501:1:1:20"));
    EXPECT_EQ(Count(QStringLiteral("docs_safes"), QStringLiteral("OtherSideType=2 AND OtherSideId=%1").arg(Supplier)), 2);

    // Nothing left to approve: refused and rolled back, even with rows to pay.
    EXPECT_FALSE(PurchEngine::PostBranchPurchases(QStringLiteral("Main"), QString(), Branch, PurchaseMan, Day, in.get(),
                                                  out.get(), dvdApproval, 0));
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Vouchers(), 2);
}

// The purchase entry credits the supplier and debits purchases and the VAT paid (a debit is
// negative in the ledger); the return the other way round.
TEST_F(PurchaseDayTest, PurchaseEntriesCreditTheSupplier)
{
    for (const QString &sql :
         {QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, SubCount) VALUES (20, '20', 0), (40, '40', 0), "
                         "(50, '50', 0)"),
          QStringLiteral("INSERT INTO admn_acc_customer (CustId, BranchId, AccountId) VALUES (%1, 0, 20)").arg(Supplier),
          QStringLiteral("INSERT INTO admn_acc_docs (DocTypeId, BranchId, AccountId) VALUES (401, 0, 40), (402, 0, 40)"),
          QStringLiteral("INSERT INTO admn_acc_taxes (TaxId, BranchId, AccountId) VALUES (1, 0, 50)"),
          QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                         "DocNoFormat) VALUES (402, '402', 'مرتجع مشتريات', 'Purchase return', 4, '#####')")})
        ASSERT_GE(Exec(sql), 1) << sql.toStdString();
    const qint64 buy = Doc(401, 1, 3, Day, "115", {});
    const qint64 back = Doc(402, -1, 3, Day, "10", {});
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs_sales SET VatValue=15 WHERE DocId=%1").arg(buy)), 1);
    // Marked as approved directly, without an approval run: the documents have no payments, and
    // only the step to the ledger is tested here.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=2 WHERE DocId IN (%1, %2)").arg(buy).arg(back)), 2);

    QList<QStringList> entries;
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, EntryRowsInto(entries));
    ScopedHook<TAbstractDbEngine *> engine(TPostDataSale::FEngine, Engine.get());
    TPostDataPurch purchases;
    ASSERT_TRUE(purchases.LoadReport());
    ASSERT_EQ(purchases.RepList().Count(), 2);
    purchases.RepList().Sel_All();
    ASSERT_TRUE(purchases.PostTrans(loLatin));
    ASSERT_EQ(entries.size(), 2);
    // The entry balances: 115 to the supplier against 100 of purchases and 15 of VAT.
    EXPECT_EQ(entries[0], (QStringList{QStringLiteral("20:115.0000"), QStringLiteral("40:-100.0000"),
                                       QStringLiteral("50:-15.0000")}));
    EXPECT_EQ(entries[1], (QStringList{QStringLiteral("20:-10.0000"), QStringLiteral("40:10.0000")}));
}

// The list's payment columns follow the sales methods in their code order, the order the
// windows caption them in.
TEST_F(PurchaseDayTest, PaymentColumnsFollowTheMethodsCodeOrder)
{
    // Code 0 sorts method 4 ahead of the others. A query that ordered by id would still put cash
    // first and fail below.
    ASSERT_GT(Exec(QStringLiteral("UPDATE saf_pay_methods SET PmCode='0' WHERE PmId=4")), 0);
    Doc(304, -1, Cashier, Day, "50", {{1, "30"}, {4, "20"}});
    TSimpleStringList methods;
    ASSERT_EQ(SalesEngine::LoadList_SalesPaymentMethods(methods), 4);
    EXPECT_EQ(int(methods.GetData(0)), 4);
    auto rs = Open(SalesEngine::GetSqlSaleBranchCrosTab(-1, Branch, Cashier, Day));
    ASSERT_TRUE(rs && rs->MoveTo(0));
    // Six fixed columns come before the payments, so with four methods the list has ten fields.
    ASSERT_EQ(rs->FieldsCount(), 6 + methods.Count());
    for (int i = 0; i < methods.Count(); ++i)
        EXPECT_EQ(rs->GetFieldValue(6 + i).toDouble(), methods.GetData(i) == 4 ? 20.0 : methods.GetData(i) == 1 ? 30.0 : 0.0)
            << i;
}

} // namespace
} // namespace safestest
