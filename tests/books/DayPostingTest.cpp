// The end of a branch's day on documents saved by their savers: the approval marks the
// listed documents and turns their payments into vouchers; the commissions; the day in the
// ledger through the sales, purchases and safes post types.

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "BooksCompany.h"
#include "support/PrintQString.h"
#include "BooksDocs.h"
#include "accounts/EntryPreview.h"
#include "accounts/forms/FrmPreviewEntry.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/dates/Gregorian.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"
#include "safes/forms/FrmPaymentMethods.h"
#include "foundation/SimpleStringList.h"
#include "trade/Customer.h"
#include "trade/DayPosting.h"
#include "trade/PostDataSale.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/SalesEngine.h"

namespace books {
namespace {

constexpr int Day = Day1;

// Point-of-sale invoices and returns of the cashiers of branch 1 (bread at 2.50 without
// VAT, so that an amount is its loaves x 2.50), saved as the point of sale saves them.
class DayPostingTest : public BooksTest
{
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        if (HasFatalFailure())
            return;
        Messages.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                  TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
        Docs = std::make_unique<TBooksDocs>(*Engine, *Env);
    }
    void TearDown() override
    {
        Docs.reset();
        Messages.Reset();
        BooksTest::TearDown();
    }

    // A sale (Type 304) or return (308) of Amount in loaves, paid (method, amount): cash 1,
    // card 4; of the man of the type (the cashier), on Date; its id.
    qint64 Doc(int Type, int Date, const char *Amount, const char *Cash, const char *Card = nullptr,
               quint32 Party = 0, quint32 Man = Cashier1, quint32 Branch = Branch1)
    {
        const QString loaves = (M(Amount) .toDouble() / 2.5) == 0 ? QString() : QString::number(M(Amount).toDouble() / 2.5);
        Env->UseCashier(Man);
        TTradeSpec d{.Type = Type, .Date = Date, .Branch = Branch, .Party = Party, .Man = Man,
                     .Lines = {{ItemBread, Q(loaves), "2.5"}}, .Cash = Cash, .Card = Card};
        const qint64 id = Docs->Trade(d);
        Env->UseCashier(0);
        return id;
    }
    const char *Q(const QString &Text)
    {
        Texts.push_back(Text.toLatin1());
        return Texts.back().constData();
    }
    // The wizard's four lists of the man up to the date, cash into Safe.
    struct TLists
    {
        std::unique_ptr<TAbstractRecordSet> Sales, Ret, In, Out;
    };
    TLists Lists(quint32 Man, int ToDate, quint32 Safe = SafeMain)
    {
        const auto open = [this](const QString &Sql) { return Engine->CreateRecordSet(QString(), Sql); };
        TLists l;
        l.Sales = open(SalesEngine::GetSqlSaleBranchCrosTab(-1, Branch1, int(Man), ToDate));
        l.Ret = open(SalesEngine::GetSqlSaleBranchCrosTab(1, Branch1, int(Man), ToDate));
        l.In = open(SalesEngine::GetBranchSalesSafesEffects(-1, Branch1, int(Man), ToDate, int(Safe)));
        l.Out = open(SalesEngine::GetBranchSalesSafesEffects(1, Branch1, int(Man), ToDate, int(Safe)));
        EXPECT_TRUE(l.Sales && l.Ret && l.In && l.Out);
        return l;
    }
    TSaleApproveData Request(const TLists &L, quint32 Man, int ToDate)
    {
        TSaleApproveData d;
        d.BranchId = Branch1;
        d.SalesManId = int(Man);
        d.LastDate = d.PostDate = ToDate;
        d.Sales = L.Sales.get();
        d.RetSales = L.Ret.get();
        d.InData = L.In.get();
        d.OutData = L.Out.get();
        return d;
    }
    // "type:safe:method:amount" of each voucher of a document, in order.
    QString VouchersOf(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, ':', ds.SafeId, ':', ds.PmId, ':', "
                                     "ROUND(ds.ValueL)) ORDER BY ds.Idx) FROM docs_safes AS ds INNER JOIN docs AS d ON "
                                     "d.DocId = ds.DocId WHERE (ds.IsSales = 1) AND (ds.SourceDoc = %1)")
                          .arg(DocId));
    }
    QString StateOf(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(Posted, '/', DayCounter) FROM docs WHERE DocId=%1").arg(DocId));
    }
    int Vouchers() { return Count(QStringLiteral("docs"), QStringLiteral("MainType=5")); }
    int DayRecords() { return Count(QStringLiteral("sal_day_records")); }

    std::unique_ptr<TBooksDocs> Docs;
    ScopedHook<TMsgBox> Messages;
    QStringList Shown;
    std::vector<QByteArray> Texts;
};

TEST_F(DayPostingTest, TheFullApprovalMarksTheListedDocumentsAndMakesTheirVouchers)
{
    const qint64 cash = Doc(304, Day - 1, "30", "30");
    // 17 loaves and a pen with its VAT: 42.50 + 10.00 + 1.50 = 54.00 due, 30 in cash, 24 by card.
    Env->UseCashier(Cashier1);
    const qint64 mixed = Docs->Trade({.Type = 304, .Date = Day, .Man = Cashier1,
                                      .Lines = {{ItemBread, "17", "2.5"}, {ItemPen, "1", "10"}}, .Cash = "30",
                                      .Card = "24"});
    Env->UseCashier(0);
    // The point of sale is paid in full: the cashier's credit sale is a credit invoice.
    const qint64 credit = Doc(303, Day, "15", nullptr, nullptr, CustA);
    const qint64 ret = Doc(308, Day, "10", "10");
    const qint64 later = Doc(304, Day + 1, "7", "7");
    const qint64 other = Doc(301, Day, "9", "9", nullptr, 0, Salesman1);
    ASSERT_TRUE(cash && mixed && credit && ret && later && other);

    TLists l = Lists(Cashier1, Day);
    ASSERT_EQ(l.Sales->RowCount(), 3);
    ASSERT_EQ(l.Ret->RowCount(), 1);
    // Columns: id, date, number, customer, amount due, credit, then one per sales method (cash
    // first).
    ASSERT_TRUE(l.Sales->MoveTo(1));
    EXPECT_EQ(l.Sales->GetFieldValue(0).toLongLong(), mixed);
    EXPECT_EQ(l.Sales->GetFieldValue(4).toDouble(), 54.0);
    EXPECT_EQ(l.Sales->GetFieldValue(5).toDouble(), 0.0) << "paid in full: nothing on credit";
    EXPECT_EQ(l.Sales->GetFieldValue(6).toDouble(), 30.0);
    ASSERT_TRUE(SalesEngine::PostBranchSales(Request(l, Cashier1, Day), dvdCustom)) << Shown.join('|').toStdString();

    EXPECT_EQ(DayRecords(), 1);
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MainType, ',', BranchId, ',', ManId, ',', ToDate, ',', UserId) "
                                    "FROM sal_day_records")),
              QStringLiteral("3,1,%1,%2,%3").arg(Cashier1).arg(Day).arg(Admin));
    for (qint64 id : {cash, mixed, credit, ret})
        EXPECT_EQ(StateOf(id), QStringLiteral("2/") + day) << id;
    for (qint64 id : {later, other})
        EXPECT_EQ(StateOf(id), QStringLiteral("0/0")) << id;
    // A receipt per payment (cash into the chosen safe, the card into the branch's card
    // account), a payment voucher for the return; nothing for the credit sale.
    EXPECT_EQ(VouchersOf(cash), QStringLiteral("501:%1:1:30").arg(SafeMain));
    EXPECT_EQ(VouchersOf(mixed), QStringLiteral("501:%1:1:30,501:%2:4:24").arg(SafeMain).arg(BankMain));
    EXPECT_EQ(VouchersOf(credit), QString());
    EXPECT_EQ(VouchersOf(ret), QStringLiteral("502:%1:1:10").arg(SafeMain));
    EXPECT_EQ(Vouchers(), 4);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=5 AND DocDate=%1 AND IsSystem=1").arg(Day)), 4);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE MainType=5 LIMIT 1")).contains(QStringLiteral("Main cashier")));
}

TEST_F(DayPostingTest, AVoucherFailureLeavesEverythingAsItWas)
{
    const qint64 a = Doc(304, Day, "30", "30");
    const qint64 b = Doc(304, Day, "20", "20");
    // The second voucher is refused by the server.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_second BEFORE INSERT ON docs_safes FOR EACH ROW BEGIN IF "
                                  "NEW.SourceDoc=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")
                       .arg(b)),
              0);
    {
        TLists l = Lists(Cashier1, Day);
        EXPECT_FALSE(SalesEngine::PostBranchSales(Request(l, Cashier1, Day), dvdCustom));
    }
    Exec(QStringLiteral("DROP TRIGGER no_second"));
    EXPECT_EQ(StateOf(a), QStringLiteral("0/0"));
    EXPECT_EQ(StateOf(b), QStringLiteral("0/0"));
    EXPECT_EQ(Vouchers(), 0);
    EXPECT_EQ(DayRecords(), 0);
    EXPECT_FALSE(Shown.isEmpty()) << "the user is told";
}

// Two workstations read the same cashier's lists; the first approves. The second's lists are
// out of date: it approves nothing, so no document is marked twice and no payment paid twice.
TEST_F(DayPostingTest, ListsApprovedMeanwhileElsewhereApproveNothing)
{
    Doc(304, Day, "30", "30");
    Doc(308, Day, "10", "10");
    TLists mine = Lists(Cashier1, Day);
    TLists theirs = Lists(Cashier1, Day);

    auto second = SecondEngine();
    {
        TDocHelper other(second.get());
        ScopedHook<TDocHelper *> helper;
        helper.Install(FDocHelper, &other);
        ASSERT_TRUE(SalesEngine::PostBranchSales(Request(theirs, Cashier1, Day), dvdCustom));
    }
    EXPECT_FALSE(SalesEngine::PostBranchSales(Request(mine, Cashier1, Day), dvdCustom));
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Vouchers(), 2);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted=2")), 2);
    ASSERT_EQ(Shown.size(), 1);

    // A payment changed after the lists were read (the invoice saved again, paid part by card)
    // has no voucher row: nothing is approved.
    Shown.clear();
    const qint64 late = Doc(304, Day, "10", "10");
    TLists l = Lists(Cashier1, Day);
    {
        Env->UseCashier(Cashier1);
        auto m = MakeModule<TSaleModule>(qint16(304), Engine.get());
        m->SetPremissions(31);
        ASSERT_TRUE(m->Doc()->Load(late));
        m->Doc()->SalesData()->DoSimplePayment2(M("8"), M("2"));
        ASSERT_TRUE(m->Doc()->Save());
        Env->UseCashier(0);
    }
    EXPECT_FALSE(SalesEngine::PostBranchSales(Request(l, Cashier1, Day), dvdCustom));
    EXPECT_EQ(StateOf(late), QStringLiteral("0/0"));
    EXPECT_EQ(DayRecords(), 1);

    // Nothing listed: refused before anything is written.
    TSaleApproveData empty;
    empty.BranchId = Branch1;
    empty.SalesManId = int(Cashier1);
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
    const TLists lists = Lists(Cashier1, Day);
    std::printf("\nWORKSTATION ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    const bool approved = SalesEngine::PostBranchSales(Request(lists, Cashier1, Day), dvdCustom);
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
        Doc(304, Day, "30", "30");
    Doc(308, Day, "10", "10");
    Doc(304, Day, "50", "20", "30");
    payments += 3;
    const int documents = 14;

    QProcess stations[2];
    QByteArray said[2];
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(SharedDbVariable), DbName);
    env.remove(QStringLiteral("GTEST_FILTER"));
    for (QProcess &p : stations) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DayPostingTest.DISABLED_WorkstationApprovesWhenTold")});
        ASSERT_TRUE(p.waitForStarted(30000));
    }
    // Both have read their lists before either approves.
    for (int i = 0; i < 2; ++i) {
        while (!said[i].contains("WORKSTATION ready")) {
            ASSERT_TRUE(stations[i].waitForReadyRead(60000)) << said[i].toStdString();
            said[i] += stations[i].readAllStandardOutput();
        }
    }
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
        EXPECT_TRUE(approved || said[i].contains("WORKSTATION approved 0")) << said[i].toStdString();
        approvedBy += approved ? 1 : 0;
    }

    EXPECT_EQ(approvedBy, 1);
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted=2")), documents);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3 AND Posted<>2")), 0);
    // Each payment has exactly one voucher row.
    EXPECT_EQ(Count(QStringLiteral("docs_safes"), QStringLiteral("IsSales=1")), payments);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SourceDoc, PmId FROM docs_safes WHERE IsSales=1 "
                                    "GROUP BY SourceDoc, PmId HAVING COUNT(*) > 1) AS twice")),
              QStringLiteral("0"));
}

TEST_F(DayPostingTest, TheQuickApprovalMarksFirstThenPaysWhatItMarked)
{
    const qint64 a = Doc(304, Day, "30", "30");
    const qint64 r = Doc(308, Day, "10", "10");
    const qint64 later = Doc(304, Day + 1, "7", "7");

    // Branch, man or safe missing: false, nothing touched.
    const struct
    {
        int Branch, Man, Safe;
    } refused[] = {{0, int(Cashier1), int(SafeMain)}, {int(Branch1), 0, int(SafeMain)}, {int(Branch1), int(Cashier1), 0}};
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
    d.BranchId = Branch1;
    d.SalesManId = int(Cashier1);
    d.DstSafeId = int(SafeMain);
    d.LastDate = d.PostDate = Day;
    ASSERT_TRUE(SalesEngine::QuickPostBranchSales(d, dvdCustom)) << Shown.join('|').toStdString();
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records"));
    EXPECT_EQ(StateOf(a), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(r), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(later), QStringLiteral("0/0"));
    EXPECT_EQ(VouchersOf(a), QStringLiteral("501:%1:1:30").arg(SafeMain));
    EXPECT_EQ(VouchersOf(r), QStringLiteral("502:%1:1:10").arg(SafeMain));

    // Approved again on another workstation: nothing is left, nothing written.
    auto second = SecondEngine();
    TDocHelper other(second.get());
    ScopedHook<TDocHelper *> helper;
    helper.Install(FDocHelper, &other);
    EXPECT_FALSE(SalesEngine::QuickPostBranchSales(d, dvdCustom));
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Vouchers(), 2);
}

TEST_F(DayPostingTest, TheVoucherDateOfEachChoice)
{
    auto rows = Engine->CreateRecordSet(QString(), QStringLiteral("SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 45003 UNION ALL "
                                                                  "SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 45005"));
    auto undated = Engine->CreateRecordSet(QString(), QStringLiteral("SELECT 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0"));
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
    EXPECT_GT(SalesEngine::DayVoucherDate(rows.get(), dvdToday, Day, 0), 45005);
}

// ---- commissions ---------------------------------------------------------------------------

using CommissionTest = DayPostingTest;

std::unique_ptr<TCollectComSliceItem> Slice(const char *Name, int Min, int Max, const char *Commission, quint8 Type,
                                            quint8 Kind)
{
    auto s = std::make_unique<TCollectComSliceItem>();
    s->SliceNameA = s->SliceNameL = QString::fromLatin1(Name);
    s->MinPeriod = Min;
    s->MaxPeriod = Max;
    s->Commission = M(Commission);
    s->CommType = Type;
    s->MainType = Kind;
    return s;
}

TEST_F(CommissionTest, SalesCommissionsAreApprovedOnceBySlice)
{
    EXPECT_FALSE(SalesEngine::CheckSaleSalesComm(0, Day, Branch1));
    // Cash sales (0 credit days) earn 2 %; credit sales of 1 to 30 days a fixed 5 (the slices
    // window's save).
    TCommSliceList slices;
    slices.push_back(Slice("Cash", 0, 0, "2", 0, 1));
    slices.push_back(Slice("Credit", 1, 30, "5", 1, 1));
    ASSERT_TRUE(SalesEngine::SaveList_CommSlices(slices, Branch1, 1));
    const qint64 cash = Doc(304, Day, "200", "200");
    TTradeSpec c{.Type = 303, .Date = Day, .Party = CustA, .Man = Cashier1, .Lines = {{ItemBread, "36", "2.5"}},
                 .PayDays = 10};
    Env->UseCashier(Cashier1);
    const qint64 credit = Docs->Trade(c);
    Env->UseCashier(0);
    const qint64 ret = Doc(308, Day, "50", "50");
    const qint64 otherBranch = Doc(304, Day, "70", "70", nullptr, 0, Cashier2, Branch2);
    ASSERT_TRUE(cash && credit && ret && otherBranch);

    EXPECT_TRUE(SalesEngine::CheckSaleSalesComm(0, Day, Branch1));
    ASSERT_TRUE(SalesEngine::ApproveSaleSalesComm(0, Day, Branch1));
    const QString row = QStringLiteral("SELECT CONCAT(ManId, ':', ROUND(BaseValue), ':', ROUND(CommValue)) FROM "
                                       "docs_comm_collect WHERE (DocId=%1) AND (MainType=1)");
    EXPECT_EQ(Scalar(row.arg(cash)), QStringLiteral("%1:200:4").arg(Cashier1));
    EXPECT_EQ(Scalar(row.arg(credit)), QStringLiteral("%1:90:5").arg(Cashier1));
    EXPECT_EQ(Scalar(row.arg(ret)), QStringLiteral("%1:-50:-1").arg(Cashier1)) << "a return takes its commission back";
    EXPECT_EQ(Scalar(row.arg(otherBranch)), QString());
    // Approved once: nothing waits, a second approval adds nothing.
    EXPECT_FALSE(SalesEngine::CheckSaleSalesComm(0, Day, Branch1));
    ASSERT_TRUE(SalesEngine::ApproveSaleSalesComm(0, Day, Branch1));
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect")), 3);
}

// The collection commission reaches the ledger through the entry preview of the program,
// confirmed as the user confirms it: the commission expense debited, the salesman's payable
// credited, the commissions marked posted with the entry; cancelled, nothing is written.
TEST_F(CommissionTest, CollectionCommissionsReachTheLedgerOnlyThroughThePreview)
{
    {
        auto c = TBaseCustomer::Make<TCustomer>();
        ASSERT_TRUE(c->Load(quint32(CashCustomer)));
        c->SetSalesmanId(int(Cashier1));
        ASSERT_TRUE(c->Save());
    }
    TCommSliceList slices;
    slices.push_back(Slice("a", 0, 10, "10", 0, 0));
    ASSERT_TRUE(SalesEngine::SaveList_CommSlices(slices, Branch1, 0));
    Doc(304, Day, "30", "30");
    {
        TLists l = Lists(Cashier1, Day);
        ASSERT_TRUE(SalesEngine::PostBranchSales(Request(l, Cashier1, Day), dvdCustom));
    }
    ASSERT_TRUE(SalesEngine::CheckSaleCollectComm(0, Day, Branch1));
    ASSERT_TRUE(SalesEngine::ApproveSaleCollectComm(0, Day, Branch1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ManId, ':', ROUND(BaseValue), ':', ROUND(CommValue), ':', CommPosted) FROM "
                                    "docs_comm_collect WHERE MainType=0")),
              QStringLiteral("%1:30:3:0").arg(Cashier1));
    // The preview dates its entry today: the financial year runs to today (the settings
    // window's end of the year).
    ASSERT_TRUE(SaveAppSetting(QStringLiteral("EndDate"), QString::number(TodayDayNumber() + 1)));
    Env->Helper()->GetSettings();

    // The program's preview window, answered as the user answers it.
    bool confirm = false;
    QStringList lines;
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto *f = dynamic_cast<TAcc_FrmPreviewEntry *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr) << "no preview shown";
            if (confirm)
                f->Ok();
            else
                f->close();
        });
    };
    answer();
    EXPECT_FALSE(SalesEngine::PostSaleCollectComm(nullptr, Day, Branch1));
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect"), QStringLiteral("CommPosted=1")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs_acc_entry")), 0);

    confirm = true;
    answer();
    EXPECT_TRUE(SalesEngine::PostSaleCollectComm(nullptr, Day, Branch1)) << Shown.join('|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("docs_comm_collect"), QStringLiteral("CommPosted=1")), 1);
    const QString entry = Scalar(QStringLiteral("SELECT MAX(EntryId) FROM docs_acc_entry"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(AccountId, ':', ROUND(ValueL, 2)) ORDER BY AccountId) FROM "
                                    "acc_entry_det WHERE EntryId=%1")
                         .arg(entry)),
              QStringLiteral("%1:3.00,%2:-3.00").arg(AccCommDue).arg(AccCommission))
        << "the expense is debited (negative in the ledger) and the salesman's payable credited";
}

} // namespace
} // namespace books

namespace books {
namespace {

using PurchaseDayTest = DayPostingTest;

TEST_F(PurchaseDayTest, APurchaseManDayPaysItsPurchasesAndANothingDayFails)
{
    TTradeSpec buySpec{.Type = 401, .Date = Day, .Party = SuppA, .Man = PurchaseMan,
                       .Lines = {{ItemBread, "32", "2.5"}}, .PaidCash = true};
    TTradeSpec backSpec{.Type = 402, .Date = Day, .Party = SuppA, .Man = PurchaseMan,
                        .Lines = {{ItemBread, "8", "2.5"}}, .PaidCash = true};
    const qint64 buy = Docs->Trade(buySpec);
    const qint64 back = Docs->Trade(backSpec);
    ASSERT_TRUE(buy && back);
    auto in = Engine->CreateRecordSet(QString(), PurchEngine::GetBranchPurchaseSafesEffects(1, Branch1, PurchaseMan, Day,
                                                                                           SafeMain));
    auto out = Engine->CreateRecordSet(QString(), PurchEngine::GetBranchPurchaseSafesEffects(-1, Branch1, PurchaseMan,
                                                                                            Day, SafeMain));
    ASSERT_TRUE(PurchEngine::PostBranchPurchases(QStringLiteral("Main"), QString(), Branch1, PurchaseMan, Day, in.get(),
                                                 out.get(), dvdApproval, 0))
        << Shown.join('|').toStdString();
    const QString day = Scalar(QStringLiteral("SELECT DayId FROM sal_day_records WHERE MainType=4"));
    EXPECT_EQ(StateOf(buy), QStringLiteral("2/") + day);
    EXPECT_EQ(StateOf(back), QStringLiteral("2/") + day);
    // Money out for the purchase, back in for the return; the supplier is the other side.
    EXPECT_EQ(VouchersOf(buy), QStringLiteral("502:%1:1:80").arg(SafeMain));
    EXPECT_EQ(VouchersOf(back), QStringLiteral("501:%1:1:20").arg(SafeMain));
    EXPECT_EQ(Count(QStringLiteral("docs_safes"), QStringLiteral("OtherSideType=2 AND OtherSideId=%1").arg(SuppA)), 2);

    // Nothing left to approve: refused and rolled back, even with rows to pay.
    EXPECT_FALSE(PurchEngine::PostBranchPurchases(QStringLiteral("Main"), QString(), Branch1, PurchaseMan, Day, in.get(),
                                                  out.get(), dvdApproval, 0));
    EXPECT_EQ(DayRecords(), 1);
    EXPECT_EQ(Vouchers(), 2);
}

// The list's payment columns follow the sales methods in their code order, the order the
// windows caption them in: a method added with the code "0" comes first.
TEST_F(PurchaseDayTest, PaymentColumnsFollowTheMethodsCodeOrder)
{
    {
        std::unique_ptr<TSale_FrmPaymentMethods> f(MakeForm<TSale_FrmPaymentMethods>());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->SetPremissions(31);
        ASSERT_TRUE(f->DoNew());
        f->EdtCode->setText(QStringLiteral("0"));
        f->EdtNameA->setText(QStringLiteral("مدى"));
        f->EdtNameL->setText(QStringLiteral("Mada"));
        ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
    }
    const qint64 mada = Scalar(QStringLiteral("SELECT PmId FROM saf_pay_methods WHERE PmCode='0'")).toLongLong();
    ASSERT_GT(mada, 4);
    TSimpleStringList methods;
    ASSERT_EQ(SalesEngine::LoadList_SalesPaymentMethods(methods), 5);
    EXPECT_EQ(qint64(methods.GetData(0)), mada);

    Env->UseCashier(Cashier1);
    auto m = MakeModule<TSaleModule>(qint16(304), Engine.get());
    m->SetPremissions(31);
    m->UseStore(int(Store1));
    ASSERT_TRUE(m->Doc()->New());
    m->Doc()->Data()->SetDocDate(Day);
    auto *line = dynamic_cast<TSalePurchDetItem *>(m->Doc()->Items()->Add(ItemBread));
    ASSERT_TRUE(line);
    line->SetUnitQty(M("20"));
    line->SetUnitPrice(2.5);
    TPurchSalesData *h = m->Doc()->SalesData();
    h->Payments()->SetValueById(1, M("30"));
    h->Payments()->SetValueById(quint32(mada), M("20"));
    ASSERT_TRUE(m->Doc()->Save()) << Shown.join('|').toStdString();
    Env->UseCashier(0);

    auto rs = Engine->CreateRecordSet(QString(), SalesEngine::GetSqlSaleBranchCrosTab(-1, Branch1, Cashier1, Day));
    ASSERT_TRUE(rs && rs->MoveTo(0));
    ASSERT_EQ(rs->FieldsCount(), 6 + methods.Count());
    for (int i = 0; i < methods.Count(); ++i)
        EXPECT_EQ(rs->GetFieldValue(6 + i).toDouble(),
                  qint64(methods.GetData(i)) == mada ? 20.0 : methods.GetData(i) == 1 ? 30.0 : 0.0)
            << i;
}

} // namespace
} // namespace books
