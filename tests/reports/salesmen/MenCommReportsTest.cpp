// The salesmen's commissions: by collection (two columns per slice, the total commission
// the sum of the slices'), by sales, their approval (once; nothing to approve; a failure
// told with the server's error and nothing kept) and the posting of the approved collection
// commissions through the entry preview (the posting recorded with the entry or not at all;
// an unticked date posts up to today).
//
// Worked by hand, branch 3 (collection slices "Near" 0-10 days 10 %, "Far" 11-60 days a
// fixed 5), days from the invoice paid to the receipt (a receipt of a customer's voucher, or
// the voucher of an invoice's cash that its day's approval makes):
//   R1 customer 901 (salesman 31) 100, no invoice (0 days)  -> Near, 10
//   R2 customer 901 (salesman 31)  60, invoice 20 days old  -> Far, 5
//   R3 customer 902 (salesman 32)  40, invoice 130 days old -> no slice, 0
//   R4 customer 901, 30, branch 1                          -> not in branch 3
// Salesman 31: 160 collected, 15 commission (Near 100/10, Far 60/5); salesman 32: 40, 0
// (outside any slice 40/0). Totals of columns 2..9: 200, 15, 40, 0, 100, 10, 60, 5.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "accounts/EntryPreview.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/FrmPreviewEntry.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "controls/GuiFixture.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/salesmen/FrmRepMenComm.h"
#include "support/TestDbEngine.h"
#include "trade/DayPosting.h"

namespace {

using namespace companyfx;

// Far after the company's year: the case's own documents only.
constexpr int CommDay1 = 47000, CommDay2 = 47030;

class MenCommReportsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesmanReports();
        // A user bound to no branch chooses among them all.
        FBoundTo = Env->Helper()->WorkUser().UserBranch;
        Env->Helper()->WorkUser().UserBranch = 0;
        // Salesmen 31 and 32 of branch 3, each a customer's; credit up to 60 days.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, "
                                      "WtypeId, AllowanceDays) VALUES (31, 'W31', 'مندوب أول', 'First man', 3, 2, 60), "
                                      "(32, 'W32', 'مندوب ثان', 'Second man', 3, 2, 60)")),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, SalesmanId, "
                                      "AllowanceDays) VALUES (901, 'C901', 'عميل 901', 'Cust 901', 31, 60), "
                                      "(902, 'C902', 'عميل 902', 'Cust 902', 32, 60)")),
                  0);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO sal_comm_slices (SliceNameA, SliceNameL, MinPeriod, MaxPeriod, Commission, "
                                      "CommType, BranchId, MainType) VALUES ('بعيد', 'Far', 11, 60, 5, 1, 3, 0), "
                                      "('قريب', 'Near', 0, 10, 10, 0, 3, 0)")),
                  0);
        // The documents are dated after the company's year: the year is widened to hold them.
        ASSERT_GE(Exec(QStringLiteral("REPLACE INTO admn_settings (SettingName, SettingValue) VALUES ('EndDate', '%1')")
                           .arg(CommDay2 + 10)),
                  0);
        Env->Helper()->GetSettings();
        for (auto &r : Receipts)
            r = 0;
        Receipts[0] = SaveVoucher(*Engine, *Env, 1, Safe9, CommDay1, KindCustomer, 901, 100);
        Receipts[1] = PaidAtItsDay(901, 31, CommDay1 - 20, 60, CommDay1);
        Receipts[2] = PaidAtItsDay(902, 32, CommDay1 - 100, 40, CommDay2);
        Receipts[3] = SaveVoucher(*Engine, *Env, 1, Safe1, CommDay1, KindCustomer, 901, 30);
        for (qint64 r : Receipts)
            ASSERT_GT(r, 0);
        Env->Helper()->WorkUser().UserBranch = 0;
    }
    void TearDown() override
    {
        Exec(QStringLiteral("ALTER TABLE docs_comm_collect DROP CONSTRAINT IF EXISTS comm_refused"));
        if (Env)
            Env->Helper()->WorkUser().UserBranch = FBoundTo;
        ReportWinTest::TearDown();
    }
    int FBoundTo = 0;
    // R1 to R4 (the vouchers' ids).
    qint64 Receipts[4] = {};
    // An invoice of Customer by Man in branch 3 paid in cash, approved by its day's end with
    // its voucher dated VoucherDay: the voucher's id.
    qint64 PaidAtItsDay(quint32 Customer, quint32 Man, int Day, int Amount, int VoucherDay)
    {
        const qint64 invoice = SaveTradeDoc(*Engine, *Env, {.Type = 301, .Date = Day, .Branch = Branch3, .Party = Customer,
                                                             .Lines = {{ItemTen, Amount / 10, 10}}, .Cash = true, .Man = Man});
        TSaleApproveData d;
        d.BranchId = int(Branch3);
        d.SalesManId = int(Man);
        d.DstSafeId = int(Safe9);
        d.LastDate = Day;
        d.PostDate = VoucherDay;
        Env->Helper()->WorkUser().UserBranch = int(Branch3);
        EXPECT_TRUE(invoice && SalesEngine::QuickPostBranchSales(d, dvdCustom)) << "the day of " << Day;
        Env->Helper()->WorkUser().UserBranch = 0;
        return Scalar(QStringLiteral("SELECT DocId FROM docs_safes WHERE SourceDoc=%1").arg(invoice)).toLongLong();
    }
    // "R1:31:100:10:0,..." of the receipts' approved commissions, as Approved() lists them.
    QString ApprovedRows() const
    {
        return QStringLiteral("%1:31:100:10:0,%2:31:60:5:0,%3:32:40:0:0").arg(Receipts[0]).arg(Receipts[1]).arg(Receipts[2]);
    }
    template <class T>
    T *ShowBranch(int Branch)
    {
        auto *f = Open<T>();
        SetPeriod(f, CommDay1, CommDay2);
        const int at = f->CmbBranches->findData(Branch);
        EXPECT_GE(at, 0);
        f->CmbBranches->setCurrentIndex(at);
        f->CmbBranchesClick();
        f->BtnDisplayReport->click();
        return f;
    }
    QString Approved()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocId, ':', ManId, ':', ROUND(BaseValue), ':', "
                                     "ROUND(CommValue), ':', CommPosted) ORDER BY DocId) FROM docs_comm_collect "
                                     "WHERE MainType=0"));
    }
};

TEST_F(MenCommReportsTest, CollectionSlicesAsWorkedByHand)
{
    auto *f = ShowBranch<TSale_FrmRepMenCommCollect>(3);
    // Two slices: ten columns, the slices' captions over their pairs in slice order.
    ASSERT_EQ(f->Grid1->ColCount(), 10);
    ASSERT_EQ(f->GetData()->FieldsCount(), 10) << Engine->ErrorMsg().toStdString();
    ASSERT_EQ(f->HeaderGrid->ColCount(), 4);
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(2)->Caption(), QStringLiteral("Near"));
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(3)->Caption(), QStringLiteral("Far"));
    EXPECT_EQ(f->RepReadTextField(1003), QStringLiteral("Far"));
    EXPECT_EQ(f->Grid1->Columns()->Items(8)->Caption(), f->Grid1->Columns()->Items(4)->Caption());
    EXPECT_NEAR(f->HeaderGrid->Columns()->Items(2)->Width(),
                f->Grid1->Columns()->Items(6)->Width() + f->Grid1->Columns()->Items(7)->Width(), 1);
    EXPECT_TRUE(f->DataLoaded);
    EXPECT_EQ(GridRows(f, 10),
              QStringList({QStringLiteral("W31|First man|160.00|15.00|0.00|0.00|100.00|10.00|60.00|5.00"),
                           QStringLiteral("W32|Second man|40.00|0.00|40.00|0.00|0.00|0.00|0.00|0.00")}));
    EXPECT_EQ(f->FooterTexts().mid(1), QStringList({"200.00", "15.00", "40.00", "0.00", "100.00", "10.00", "60.00",
                                                     "5.00"}));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("15.00"));
    EXPECT_EQ(f->RepReadTextField(5009), QStringLiteral("5.00"));

    // Column 3 is the sum of the slices' commission columns, whatever the statement gave.
    f->GetData()->SetValue(0, 5, QStringLiteral("7"));
    f->GetData()->SetValue(0, 9, QStringLiteral("6.5"));
    f->OnGetDataComplete();
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("16.50"));

    // Branch 1 has no slices: the six fixed columns, the header's two cells, the rows as
    // delivered.
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(1));
    f->CmbBranchesClick();
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Grid1->ColCount(), 6);
    EXPECT_EQ(f->HeaderGrid->ColCount(), 2);
    EXPECT_EQ(GridRows(f, 6), QStringList({QStringLiteral("W31|First man|30.00|0.00|30.00|0.00")}));
    EXPECT_EQ(f->FooterTexts().size(), 5);

    // No branch: nothing runs.
    auto *none = Open<TSale_FrmRepMenCommCollect>();
    none->CmbBranches->setCurrentIndex(-1);
    none->CmbBranchesClick();
    none->BtnDisplayReport->click();
    EXPECT_EQ(Rows(none), -1);
}

// The printout: the group captions over their columns (the slices'), the branch and the rows
// with their totals.
TEST_F(MenCommReportsTest, PrintedWithTheSliceCaptionsAndTotals)
{
    registerReportEngine();
    auto *f = ShowBranch<TSale_FrmRepMenCommCollect>(3);
    ASSERT_EQ(Rows(f), 2);
    const QString printed = PdfText(f);
    for (const QString &t : {QStringLiteral("Near"), QStringLiteral("Far"), f->HeaderGrid->Columns()->Items(0)->Caption(),
                             QStringLiteral("First man"), QStringLiteral("200.00"), QStringLiteral("15.00"),
                             f->CmbBranches->currentText()})
        EXPECT_TRUE(printed.contains(t)) << t.toStdString() << "\n" << printed.toStdString();
}

TEST_F(MenCommReportsTest, ApprovedOnceThenNothingToApprove)
{
    // An empty report approves nothing and says nothing.
    auto *empty = Open<TSale_FrmRepMenCommCollect>();
    empty->BtnOk1->click();
    EXPECT_TRUE(Shown.isEmpty());

    auto *f = ShowBranch<TSale_FrmRepMenCommCollect>(3);
    ASSERT_EQ(Rows(f), 2);
    f->BtnOk1->click();
    EXPECT_EQ(Shown, QStringList({Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE MsgId='SaleCommApproved'"))}));
    EXPECT_EQ(Approved(), ApprovedRows());
    Shown.clear();
    f->BtnOk1->click();
    EXPECT_EQ(Shown,
              QStringList({Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE MsgId='NoSaleCommToApprove'"))}));
    EXPECT_EQ(Approved(), ApprovedRows());
}

// Another workstation holds one of the receipts the approval writes: the approval's
// statement fails on it, after rows before it were written. The user reads the server's
// error and no row of the approval is kept.
TEST_F(MenCommReportsTest, AFailedApprovalIsToldAndLeavesNothing)
{
    auto *f = ShowBranch<TSale_FrmRepMenCommCollect>(3);
    ASSERT_EQ(Rows(f), 2);
    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_TRUE(other->OpenDatabase(DbName));
    ASSERT_GE(other->ExecuteSimpleQuery(QStringLiteral("BEGIN")), 0);
    ASSERT_GT(other->ExecuteSimpleQuery(QStringLiteral("INSERT INTO docs_comm_collect (DocId, ManId, MainType) VALUES "
                                                       "(%1, 32, 0)")
                                            .arg(Receipts[2])),
              0);
    ASSERT_GE(Exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")), 0);
    f->BtnOk1->click();
    other->ExecuteSimpleQuery(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("1205")) || Shown[0].contains(QStringLiteral("Lock wait")))
        << Shown[0].toStdString();
    EXPECT_EQ(Approved(), QString());
    EXPECT_TRUE(SalesEngine::CheckSaleCollectComm(CommDay1, CommDay2, 3)) << "the receipts still wait";
    // Once the other workstation let go, the approval goes through.
    Shown.clear();
    f->BtnOk1->click();
    EXPECT_EQ(Approved(), ApprovedRows());
}

TEST_F(MenCommReportsTest, SalesCommissionsBySlice)
{
    // Branch 3 sales slices: cash (0 days) 2 %, credit 1-30 days a fixed 5. Salesman 31 sells
    // 200 cash and 90 on 10 days and takes back 50 cash; salesman 32 sells 70 on 40 days.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO sal_comm_slices (SliceNameA, SliceNameL, MinPeriod, MaxPeriod, Commission, "
                                  "CommType, BranchId, MainType) VALUES ('نقدي', 'Cash', 0, 0, 2, 0, 3, 1), "
                                  "('آجل', 'Credit', 1, 30, 5, 1, 3, 1)")),
              0);
    const struct { int Type; quint32 Man; int Qty, PayDays; } sales[] = {
        {301, 31, 20, 0}, {301, 31, 9, 10}, {305, 31, 5, 0}, {301, 32, 7, 40}};
    qint64 ids[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto &s = sales[i];
        ids[i] = SaveTradeDoc(*Engine, *Env, {.Type = s.Type, .Date = CommDay1, .Branch = Branch3, .Party = 901,
                                              .Lines = {{ItemTen, s.Qty, 10}}, .Cash = s.PayDays == 0, .Man = s.Man,
                                              .PayDays = s.PayDays});
        ASSERT_GT(ids[i], 0);
    }
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = ShowBranch<TSale_FrmRepMenCommSales>(3);
    EXPECT_EQ(GridRows(f, 5), QStringList({QStringLiteral("W31|First man|240.00|Cash : 2 % / Credit : 5|8.00"),
                                           QStringLiteral("W32|Second man|70.00||0.00")}))
        << Engine->ErrorMsg().toStdString();
    EXPECT_EQ(f->FooterTexts().mid(1), QStringList({"310.00", "", "8.00"}));
    EXPECT_EQ(f->RepReadTextField(5004), QStringLiteral("8.00"));

    f->BtnOk1->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocId, ':', ROUND(CommValue)) ORDER BY DocId) FROM "
                                    "docs_comm_collect WHERE MainType=1")),
              QStringLiteral("%1:4,%2:5,%3:-1,%4:0").arg(ids[0]).arg(ids[1]).arg(ids[2]).arg(ids[3]));
    Shown.clear();
    f->BtnOk1->click();
    EXPECT_EQ(Shown,
              QStringList({Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE MsgId='NoSaleCommToApprove'"))}));
}

class MenCommPostingTest : public MenCommReportsTest
{
protected:
    void SetUp() override
    {
        MenCommReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The ledger's lists belong to the case's application.
        registerAccounts();
        // The commissions' expense and what is owed to the salesmen; the entry is dated today,
        // so the year is widened to hold it.
        ASSERT_GE(Exec(QStringLiteral("REPLACE INTO admn_settings (SettingName, SettingValue) VALUES "
                                      "('SaleCommExpenseAcc', '%1'), ('SaleCommPayableAcc', '%2'), ('EndDate', '%3')")
                           .arg(AccWages)
                           .arg(AccMaterials)
                           .arg(TodayDayNumber() + 1)),
                  0);
        Env->Helper()->GetSettings();
        ASSERT_TRUE(SalesEngine::ApproveSaleCollectComm(CommDay1, CommDay2, 3));
    }
    int Entries() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry WHERE EntryTypeId=3")).toInt(); }
    int Posted()
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_comm_collect WHERE CommPosted=1")).toInt();
    }
    TSale_FrmPostMenCommCollect *PostWindow()
    {
        auto *f = MakeForm<TSale_FrmPostMenCommCollect>();
        f->SetPremissions(31);
        f->show();
        Forms.emplace_back(f);
        f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(3));
        return f;
    }
};

// The real entry preview, confirmed by its OK button as soon as it is up.
TEST_F(MenCommPostingTest, TheEntryAndThePostingTogetherOrNotAtAll)
{
    ScopedHook<TPreviewEntryFunc> preview;
    int asked = 0;
    preview.Install(PreviewEntryFunc, [&](QWidget *Owner, TEntryPreviewParams &P) {
        ++asked;
        EXPECT_EQ(P.EntryTypeId, 3);
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *p = dynamic_cast<TAcc_FrmPreviewEntry *>(w); p && p->isVisible())
                    p->BtnOk->click();
        });
        return PreviewEntry(Owner, P);
    });
    const int before = Entries();

    // The server refuses the posting's mark: the entry goes with it, the error is told.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_comm_collect ADD CONSTRAINT comm_refused CHECK (CommPosted = 0)")),
              0)
        << Engine->ErrorMsg().toStdString();
    auto *f = PostWindow();
    f->ChkTo->setChecked(true);
    f->EdtToDate->SetMyDate(CommDay2);
    f->BtnOk1->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Posted(), 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("comm_refused"))) << Shown[0].toStdString();

    // Allowed: one entry of type 3, the three approved receipts marked posted, the window's
    // message.
    Exec(QStringLiteral("ALTER TABLE docs_comm_collect DROP CONSTRAINT comm_refused"));
    Shown.clear();
    f->BtnOk1->click();
    EXPECT_EQ(Entries(), before + 1) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Posted(), 3);
    EXPECT_EQ(Shown, QStringList({f->LblMsg->text()}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(ABS(d.ValueL)), 2) FROM acc_entry_det AS d INNER JOIN "
                                    "docs_acc_entry AS e ON e.EntryId=d.EntryId WHERE e.EntryTypeId=3")),
              QStringLiteral("30.00"))
        << "15 debited to the expense, 15 credited to salesman 31";
}

TEST_F(MenCommPostingTest, AnUntickedDatePostsUpToTodayAndNoBranchNothing)
{
    ScopedHook<TPreviewEntryFunc> preview;
    QStringList sqls;
    preview.Install(PreviewEntryFunc, [&](QWidget *, TEntryPreviewParams &P) {
        sqls << P.DetSql;
        return false;
    });
    auto *f = PostWindow();
    f->ChkTo->setChecked(false);
    f->EdtToDate->SetMyDate(CommDay1);
    f->BtnOk1->click();
    ASSERT_EQ(sqls.size(), 1);
    EXPECT_TRUE(sqls[0].contains(QStringLiteral("<= %1)").arg(TodayDayNumber()))) << sqls[0].toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << "a cancelled entry says nothing";
    EXPECT_EQ(Posted(), 0);

    f->CmbBranches->setCurrentIndex(-1);
    f->BtnOk1->click();
    EXPECT_EQ(sqls.size(), 1);
}

TEST_F(MenCommReportsTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepMenCommCollect"), QStringLiteral("TSale_FrmRepMenCommSales")});
    EXPECT_NE(FormClasses::Find(QStringLiteral("TSale_FrmPostMenCommCollect")), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=3091")),
              QStringLiteral("TSale_FrmPostMenCommCollect"));

    // In Arabic: the slices' Arabic captions and the salesmen's Arabic names.
    UseLanguage(loArabic);
    auto *f = ShowBranch<TSale_FrmRepMenCommCollect>(3);
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(2)->Caption(), QStringLiteral("قريب"));
    ASSERT_EQ(Rows(f), 2);
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("مندوب أول"));
    EXPECT_EQ(f->Grid1->Columns()->Items(4)->Caption(), QStringLiteral("مبيعات"));

    // Arabic typed into the branch lists picks a branch or nothing, and nothing breaks.
    auto *post = Open<TSale_FrmPostMenCommCollect>();
    for (QComboBox *c : {f->CmbBranches, post->CmbBranches}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    f->CmbBranchesClick();
    f->BtnDisplayReport->click();
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(3));
    f->CmbBranchesClick();

    // The server gone: no rows, no crash; back: the rows again.
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    f->BtnOk1->click();
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loLatin);
}

} // namespace
