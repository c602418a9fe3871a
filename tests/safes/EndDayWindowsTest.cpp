// The end-of-day windows as a branch clerk uses them: what stops the wizard on its first
// page, the payment settings of the branch checked for every branch chosen, one money column
// per sales payment method in the order of their codes, the steps up to approval, the quick
// window approving man after man, and both with the server stopped. Pictures of the
// wizard's last step and of the quick window in both languages.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "../controls/GuiFixture.h"
#include "SafesWinTest.h"
#include "controls/DateEdit.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/dates/HijriCalendar.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "documents/SafeOtherSide.h"
#include "fixture/CompanyDb.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "support/PageInk.h"
#include "support/TestEnv.h"
#include "safes/forms/FrmEndDay.h"

namespace safestest {
// Named, so that its names stay apart from those of the other test files compiled with it.
namespace enddaywindows {

enum : int {
    DayDate = 45010,
    Cashier = 60,      // a cashier of branch 1 with two invoices and a return
    Salesman = 61,     // a salesman of branch 1 whose only invoice is dated after today
    CashierOf3 = 62,   // a cashier of branch 3, whose card payments have no bank account
    CashierOf4 = 63,   // a cashier of branch 4, which has no safe
    BuyerOf3 = 64,     // a purchase man of branch 3 with a cash purchase
};

// The documents of the cases, in the order they are saved.
enum Docs { Sale1, Sale2, Return1, LateSale, SaleOf3, SaleOf4, PurchaseOf3, DocCount };

// The safes' company with the standard document types, the men and branch payment settings
// of the cases, and their documents saved through the sales and purchase modules.
testdb::Recipe endDayRecipe()
{
    testdb::Recipe r(QStringLiteral("endday"), companyfx::companyRecipe().Files);
    r.MakeKey = QStringLiteral("endday-1");
    r.Make = [](TEngineMySql &E, const QString &) {
        const char *const rows[] = {
            "INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES (4, '4', 'فرع 4', "
            "'Branch 4')",
            "INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES (3, 'M3', "
            "'مستودع فرع 3', 'Store of branch 3', 3), (4, 'M4', 'مستودع فرع 4', 'Store of branch 4', 4)",
            "INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, Nature, Vat) VALUES (201, 'I201', "
            "'صنف 201', 'Item 201', 1, 0)",
            "INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, Price1) VALUES (201, 1, 1, "
            "1, 7, 10, 10)",
            "INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) VALUES "
            "(60, 'C60', 'كاشير أحمد', 'Cashier Ahmad', 1, 5), (61, 'S61', 'مندوب سالم', 'Salesman Salem', 1, 2), "
            "(62, 'C62', 'كاشير فرع 3', 'Cashier of 3', 3, 5), (63, 'C63', 'كاشير فرع 4', 'Cashier of 4', 4, 5), "
            "(64, 'P64', 'مندوب مشتريات', 'Buyer', 3, 3)",
            // The clerks of branches 3 and 4, who save their branches' documents.
            "INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES (51, 'clerk3', 1, 3, "
            "'Clerk of 3'), (52, 'clerk4', 1, 4, 'Clerk of 4')",
            // Cash and cheques to safe 1, transfers and cards to bank account 7.
            "INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 1, 1), (1, 2, 1), (1, 3, 7), (1, 4, 7)",
        };
        for (const char *sql : rows)
            if (E.ExecuteSimpleQuery(QString::fromUtf8(sql)) < 0) {
                ADD_FAILURE() << sql << ": " << E.ErrorMsg().toStdString();
                return false;
            }
        // One statement per call, as in the program.
        E.SetMltiStatements(false);
        companyfx::TCompanyEnv env(&E);
        if (!env.Ok())
            return false;
        using companyfx::TTradeDoc;
        const quint32 item = 201;
        const TTradeDoc docs[DocCount] = {
            {.Type = 304, .Date = DayDate, .Branch = 1, .Party = CustAll, .Lines = {{item, 10, 10}}, .Cash = true,
             .Man = Cashier},
            {.Type = 304, .Date = DayDate + 1, .Branch = 1, .Party = CustAll, .Lines = {{item, 5, 10}}, .Man = Cashier,
             .CashPart = 20, .CardPart = 30},
            {.Type = 308, .Date = DayDate + 1, .Branch = 1, .Party = CustAll, .Lines = {{item, 2, 10}}, .Cash = true,
             .Man = Cashier},
            {.Type = 301, .Date = 99999, .Branch = 1, .Party = CustAll, .Lines = {{item, 1, 10}}, .Cash = true,
             .Man = Salesman},
            {.Type = 304, .Date = DayDate, .Branch = 3, .Party = CustAll, .Lines = {{item, 4, 10}}, .Man = CashierOf3,
             .CardPart = 40},
            {.Type = 304, .Date = DayDate, .Branch = 4, .Party = CustAll, .Lines = {{item, 1, 15}}, .Cash = true,
             .Man = CashierOf4, .Clerk = 52, .Store = 4},
            {.Type = 401, .Date = DayDate, .Branch = 3, .Party = Supplier, .Lines = {{item, 7, 10}}, .Cash = true,
             .Man = BuyerOf3},
        };
        for (const TTradeDoc &d : docs)
            if (!companyfx::SaveTradeDoc(E, env, d))
                return false;
        return true;
    };
    return r;
}

class EndDayWindowsTest : public SafesWinTest
{
protected:
    testdb::Recipe DbRecipe() const override { return endDayRecipe(); }
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The printed lists are made of the report engine's fields.
        registerReportEngine();
        // A branches manager: every branch is offered.
        Helper->WorkUser().UserBranch = 0;
        // The day's vouchers are made by the safes' voucher maker, as the program installs it.
        VoucherMaker.Install(FMakeSafeDocSales, [](quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows,
                                                   const QString &Notes) {
            return TSafesModule::SaveSafeDocsSales(DayCounter, DocDate, Rows, Notes);
        });
        std::unique_ptr<TAbstractRecordSet> ids =
            Engine->CreateRecordSet(QString(), QStringLiteral("SELECT DocId FROM docs WHERE MainType IN (3, 4) ORDER BY DocId"));
        ASSERT_TRUE(ids && ids->RowCount() == DocCount);
        for (int i = 0; i < DocCount && ids->MoveTo(i); ++i)
            Id[i] = ids->GetFieldValue(0).toLongLong();
    }
    qint64 Id[DocCount] = {};
    // The wizard's first page with its fields chosen as a clerk would.
    static void ChooseBranch(TEndDayBase *F, int Branch)
    {
        const int i = F->CmbBranches->findData(Branch);
        ASSERT_GE(i, 0) << Branch;
        F->CmbBranches->setCurrentIndex(i);
        F->CmbBranchesClick();
    }
    static void ApproveUpTo(TEndDayBase *F, int Date)
    {
        F->dpToDate->SetDate(Date);
        F->dpToDateExit();
    }
    void UseLanguage(TLangOption Lang)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterMoneyLists();
    }
    QString Warning(const char *Key) { return Helper->GlobalTexts_(QLatin1String(Key)); }
    ScopedHook<std::function<bool(quint32, int, TAbstractRecordSet *, const QString &)>> VoucherMaker;
    int Posted(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(DocId)).toInt();
    }
};

// What stops the wizard on its first page: a branch whose sales payment methods have no bank
// account blocks Next until a complete branch is chosen; a man without documents up to the
// date; a branch without men.
TEST_F(EndDayWindowsTest, TheWizardStopsOnItsFirstPage)
{
    Shown.clear();
    auto *f = Open<TSale_FrmEndDayBranchCashier>();
    EXPECT_EQ(f->CmbBranches->findData(0), -1) << "no every-branch entry";
    EXPECT_EQ(f->WorkBranch(), 1);
    EXPECT_EQ(f->WorkSalesMan(), int(Cashier));
    EXPECT_EQ(f->WorkSafe(), int(Safe1));
    EXPECT_FALSE(f->CanNotGoNext());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();

    ChooseBranch(f, 3);
    ASSERT_EQ(Shown.size(), 1);
    const QString lacking = QStringLiteral("Branch 3\\n") + Warning("PaySettingsErr") + QStringLiteral("\\n") +
                            Warning("PaySettingsWhere");
    EXPECT_EQ(Shown[0], lacking);
    EXPECT_TRUE(f->CanNotGoNext());
    // Next stays, and says again what is missing and where to set it.
    Shown.clear();
    f->btnNextClick();
    EXPECT_EQ(f->Step(), 0);
    EXPECT_EQ(f->MyTabs->currentIndex(), 0);
    EXPECT_EQ(Shown, QStringList{lacking});

    // A complete branch chosen afterwards can be approved.
    ChooseBranch(f, 1);
    EXPECT_FALSE(f->CanNotGoNext());
    ApproveUpTo(f, DayDate + 5);
    f->btnNextClick();
    EXPECT_EQ(f->Step(), 1);
    f->close();

    // A salesman listed for an invoice dated after the approval date: nothing to approve.
    auto *s = Open<TSale_FrmEndDayBranch>();
    EXPECT_EQ(s->WorkSalesMan(), int(Salesman));
    Shown.clear();
    s->btnNextClick();
    EXPECT_EQ(Shown, QStringList{Warning("ErrNoDocToPost")});
    EXPECT_EQ(s->Step(), 0);

    // A branch without salesmen who have open documents: no man, and the first page says so.
    Shown.clear();
    ChooseBranch(s, 4);
    EXPECT_EQ(Shown, QStringList{Warning("ErrNoDocToPost")});
    EXPECT_EQ(s->WorkSalesMan(), 0);
    EXPECT_TRUE(s->LblSalesMan->text().isEmpty());
    // Next says it again: there is nobody to choose.
    Shown.clear();
    s->btnNextClick();
    EXPECT_EQ(Shown, QStringList{Warning("ErrNoDocToPost")});
    EXPECT_EQ(s->Step(), 0);
}

// The approval date in both calendars: the box of the working calendar is typed into and the
// other follows it when it is left; the voucher date is typed only for the custom choice.
TEST_F(EndDayWindowsTest, TheDatesFollowEachOther)
{
    const int greg = int(EncodeDate(2023, 3, 30));
    const int hijri = int(EncodeHijriDate(1444, 9, 8));
    ScopedHook<bool> can(CanHijriDate, true);
    for (bool hijriSetting : {false, true}) {
        SCOPED_TRACE(hijriSetting ? "Hijri dates" : "Gregorian dates");
        ScopedHook<bool> setting(IsHijriDate, hijriSetting);
        auto *q = Open<TSale_FrmQuickEndDay>();
        EXPECT_EQ(q->dpToDate->ReadOnly(), hijriSetting);
        EXPECT_EQ(q->dpToDateH->ReadOnly(), !hijriSetting);
        if (hijriSetting) {
            q->dpToDateH->SetDate(hijri);
            q->dpToDateHExit();
            EXPECT_EQ(q->dpToDate->GetMyDate(), greg);
        } else {
            q->dpToDate->SetDate(greg);
            q->dpToDateExit();
            EXPECT_EQ(q->dpToDateH->GetMyDate(), hijri);
        }
        q->close();
    }

    auto *q = Open<TSale_FrmQuickEndDay>();
    struct Choice
    {
        int Index;
        bool Empty, Enabled;
    };
    for (const Choice &c : {Choice{0, true, false}, Choice{1, true, false}, Choice{2, false, false}, Choice{3, false, true}}) {
        SCOPED_TRACE(c.Index);
        q->cmbDocDateType->setCurrentIndex(c.Index);
        q->cmbDocDateTypeClick();
        EXPECT_EQ(q->edtDocDate->GetMyDate() == 0, c.Empty);
        EXPECT_EQ(q->edtDocDate->isEnabled(), c.Enabled);
    }
}

// The purchases wizard: a branch without purchase men approves as the branch (man 3); in a
// branch with some the user must pick one.
TEST_F(EndDayWindowsTest, PurchaseMenAreChosenByTheUser)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (3, 4, 7)")), 0);
    auto *f = Open<TPurch_FrmEndDayBranch>();
    EXPECT_EQ(f->WorkBranch(), 1);
    EXPECT_TRUE(f->CmbMen->isHidden());
    EXPECT_EQ(f->WorkSalesMan(), 3);
    EXPECT_EQ(f->LblSalesMan->text(), f->CmbBranches->currentText());
    ChooseBranch(f, 3);
    EXPECT_FALSE(f->CmbMen->isHidden());
    EXPECT_EQ(f->CmbMen->currentIndex(), -1);
    EXPECT_EQ(f->WorkSalesMan(), 0);
    Shown.clear();
    f->btnNextClick();
    // The purchases' wizard asks for a purchase man, not a salesman.
    EXPECT_EQ(Shown, QStringList{Warning("SelectPurchaseMan")});
    EXPECT_FALSE(Warning("SelectPurchaseMan").isEmpty());
    f->CmbMen->setCurrentIndex(0);
    f->CmbMenClick();
    EXPECT_EQ(f->WorkSalesMan(), int(BuyerOf3));
    EXPECT_EQ(f->LblSalesMan->text(), QStringLiteral("Buyer"));
}

// Each wizard is titled as its menu entry names it, in both languages.
TEST_F(EndDayWindowsTest, EachWizardIsTitledAsItsMenuEntry)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        const bool latin = lang == loLatin;
        EXPECT_EQ(Open<TSale_FrmEndDayBranch>()->windowTitle(),
                  latin ? QStringLiteral("Sales Approval") : QStringLiteral("ترحيل المبيعات"));
        EXPECT_EQ(Open<TSale_FrmEndDayBranchCashier>()->windowTitle(),
                  latin ? QStringLiteral("Cashier Sales Approval") : QStringLiteral("اعتماد مبيعات الكاشير"));
        EXPECT_EQ(Open<TPurch_FrmEndDayBranch>()->windowTitle(),
                  latin ? QStringLiteral("Purchases Approval") : QStringLiteral("اعتماد المشتريات"));
        EXPECT_EQ(Open<TSale_FrmQuickEndDayCashier>()->windowTitle(),
                  latin ? QStringLiteral("Quick Cashier Sales Approval") : QStringLiteral("اعتماد مبيعات الكاشير - السريع"));
    }
}

// A purchase man's day approved from the purchases wizard: his invoice is marked with the day
// and its cash payment becomes a payment voucher of the chosen safe.
TEST_F(EndDayWindowsTest, APurchaseMansDayIsApproved)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (3, 4, 7)")), 0);
    auto *f = Open<TPurch_FrmEndDayBranch>();
    ChooseBranch(f, 3);
    ASSERT_FALSE(f->CmbMen->isHidden());
    f->CmbMen->setCurrentIndex(f->CmbMen->findData(int(BuyerOf3)));
    f->CmbMenClick();
    const int safe = f->WorkSafe();
    ApproveUpTo(f, DayDate + 5);
    for (int step = 1; step <= 5; ++step) {
        f->btnNextClick();
        ASSERT_EQ(f->Step(), step) << Shown.join('|').toStdString();
    }
    EXPECT_EQ(f->GridSales->RowCount(), 2) << "a header and the invoice";
    EXPECT_EQ(f->GridDocsIn->RowCount(), 2) << "a header and its payment";
    QPointer<QWidget> guard(f);
    Shown.clear();
    f->btnNextClick();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible()) << Shown.join('|').toStdString();
    EXPECT_EQ(Posted(Id[PurchaseOf3]), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(d.DocTypeId, ':', ds.SafeId, ':', ROUND(ds.ValueL)) FROM docs_safes "
                                    "AS ds INNER JOIN docs AS d ON d.DocId = ds.DocId WHERE ds.SourceDoc = %1")
                         .arg(Id[PurchaseOf3])),
              QStringLiteral("502:%1:70").arg(safe));
}

// One money column per sales payment method, in the order of the methods' codes; the steps
// show the invoices, the return, the totals and the vouchers; Approve marks the day and the
// window closes. Pictures of the last step in both languages.
TEST_F(EndDayWindowsTest, FromTheFirstPageToApproval)
{
    // A method whose code sorts first though its id is the highest.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, IsSystem, UsageOptions, "
                                  "MainType) VALUES (9, '0', 'مؤجل', 'Deferred', 0, 1, 4)")),
              0);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 9, 7)")), 0);
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *f = Open<TSale_FrmEndDayBranchCashier>();
        f->resize(900, 560);
        const QStringList methods = lang == loArabic
                                        ? QStringList{QStringLiteral("مؤجل"), QStringLiteral("نقدي"), QStringLiteral("شيك"),
                                                      QStringLiteral("تحويل بنكي"), QStringLiteral("بطاقة")}
                                        : QStringList{QStringLiteral("Deferred"), QStringLiteral("Cash"),
                                                      QStringLiteral("Cheque"), QStringLiteral("Bank transfer"),
                                                      QStringLiteral("Card")};
        EXPECT_EQ(f->ColNames(), methods);
        ASSERT_EQ(f->GridSales->ColCount(), 6 + 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f->GridSales->Columns()->Items(6 + i)->Caption(), methods[i]);
            EXPECT_EQ(f->GridSalesRet->Columns()->Items(6 + i)->Width(), 65);
        }
        EXPECT_FALSE(f->SidePicture().isNull()) << "the side picture from the library";
        ApproveUpTo(f, DayDate + 5);
        Shown.clear();
        f->btnNextClick();
        ASSERT_EQ(f->Step(), 1) << Shown.join('|').toStdString();
        EXPECT_EQ(f->LastDate(), DayDate + 5);
        EXPECT_TRUE(f->BtnPreview->isVisible());
        ASSERT_EQ(f->GridSales->RowCount(), 3) << "a header and two invoices";
        EXPECT_EQ(f->GridSales->CellText(0, 2), QStringLiteral("2"));
        EXPECT_EQ(f->GridSales->CellText(2, 1),
                  Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(Id[Sale1])));
        EXPECT_EQ(f->GridSales->CellText(4, 1), QStringLiteral("100.00"));
        // Footer: net, credit, then the methods in code order (deferred, cash, cheque, transfer, card).
        EXPECT_EQ(f->FooterText(0, 2), QStringLiteral("150.00"));
        EXPECT_EQ(f->FooterText(0, 5), QStringLiteral("120.00"));
        EXPECT_EQ(f->FooterText(0, 8), QStringLiteral("30.00"));
        EXPECT_EQ(f->GridSalesFoot->Columns()->Items(1)->Width(),
                  f->GridSales->Columns()->Items(1)->Width() + f->GridSales->Columns()->Items(2)->Width() +
                      f->GridSales->Columns()->Items(3)->Width());
        // The printed list: a page with the man, the list and the date above the rows and the totals below.
        {
            QPointer<report::TRepDisplay> w = f->BtnPreviewClick();
            ASSERT_TRUE(w);
            w->resize(900, 1000);
            QCoreApplication::processEvents();
            const QImage page = w->PageImage();
            ASSERT_FALSE(page.isNull());
            EXPECT_GT(testpage::InkDots(page), 2000) << "the page shows its header, rows and totals";
            const QString shot = testenv::buildDir() + QStringLiteral("/screenshots/endday-wizard-preview-") +
                                 (lang == loArabic ? QStringLiteral("ar.png") : QStringLiteral("en.png"));
            page.save(shot);
            w->close();
        }
        f->btnNextClick();
        EXPECT_EQ(f->GridSalesRet->RowCount(), 2) << "one return";
        // The totals row under the list shown whole: a full row, no scroll bar in it.
        EXPECT_GE(f->GridSalesRetFoot->height(), f->GridSalesRetFoot->RowHeights(0) + 2 * f->GridSalesRetFoot->frameWidth());
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loArabic ? QStringLiteral("endday-wizard-returns-ar")
                                                    : QStringLiteral("endday-wizard-returns-en"));
        f->btnNextClick();
        ASSERT_EQ(f->Step(), 3);
        EXPECT_FALSE(f->BtnPreview->isVisible());
        EXPECT_EQ(f->GridSafesIn->RowCount(), 3) << "a header, cash and card received";
        f->btnNextClick();
        EXPECT_EQ(f->GridDocsIn->RowCount(), 4) << "a header and three payments";
        EXPECT_EQ(f->GridDocsOut->RowCount(), 2) << "a header and the return's payment";
        f->btnBackClick();
        EXPECT_EQ(f->Step(), 3) << "back is always allowed";
        f->btnNextClick();
        f->btnNextClick();
        ASSERT_EQ(f->Step(), 5);
        EXPECT_EQ(f->btnNext->text(), Warning("Approve"));
        EXPECT_TRUE(f->LblStep->text().contains(QLatin1Char('6'))) << f->LblStep->text().toStdString();
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loArabic ? QStringLiteral("endday-wizard-last-step-ar")
                                                    : QStringLiteral("endday-wizard-last-step-en"));
        if (lang == loArabic) {
            QPointer<QWidget> guard(f);
            Shown.clear();
            f->btnNextClick();
            EXPECT_TRUE(guard.isNull() || !guard->isVisible()) << Shown.join('|').toStdString();
            for (int d : {Sale1, Sale2, Return1})
                EXPECT_EQ(Posted(Id[d]), 2) << d;
            EXPECT_EQ(Posted(Id[LateSale]), 0);
            EXPECT_EQ(Count(QStringLiteral("sal_day_records")), 1);
        } else {
            f->close();
        }
    }
}

// The quick window approves one man after another; the approved man leaves the list. No safe
// in the branch: it asks for one. Pictures in both languages.
TEST_F(EndDayWindowsTest, TheQuickWindow)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *q = Open<TSale_FrmQuickEndDayCashier>();
        q->resize(560, 320);
        ApproveUpTo(q, DayDate + 5);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(q, lang == loArabic ? QStringLiteral("endday-quick-ar")
                                                    : QStringLiteral("endday-quick-en"));
        q->close();
    }
    UseLanguage(loLatin);
    auto *q = Open<TSale_FrmQuickEndDayCashier>();
    ApproveUpTo(q, DayDate + 5);
    EXPECT_EQ(q->WorkSalesMan(), int(Cashier));
    Shown.clear();
    ASSERT_TRUE(q->btnApproveClick()) << Shown.join('|').toStdString();
    ASSERT_GE(Shown.size(), 1);
    EXPECT_EQ(Shown[0], Warning("MsgDone"));
    EXPECT_EQ(Shown.mid(1), QStringList{Warning("ErrNoDocToPost")}) << "the cashier has nothing left";
    for (int d : {Sale1, Sale2, Return1})
        EXPECT_EQ(Posted(Id[d]), 2) << d;
    EXPECT_EQ(q->CmbMen->count(), 0);

    ChooseBranch(q, 4);
    EXPECT_EQ(q->WorkSalesMan(), int(CashierOf4));
    EXPECT_EQ(q->WorkSafe(), 0) << "branch 4 has no safe";
    Shown.clear();
    EXPECT_FALSE(q->btnApproveClick());
    // Nothing to choose: it says so and where a safe is added, not "select the safe".
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(Warning("BranchHasNoSafe")) && Shown[0].contains(Warning("BranchSafeWhere")))
        << "what is missing, not only that it failed: " << Shown[0].toStdString();
    EXPECT_EQ(Posted(Id[SaleOf4]), 0);
}

// With the server stopped both windows open without their lists, nothing moves on and
// nothing is approved; each says what it lacks (no branch could be read).
TEST_F(EndDayWindowsTest, WithTheServerStopped)
{
    ServerDown();
    auto *f = Open<TSale_FrmEndDayBranch>();
    EXPECT_EQ(f->CmbBranches->count(), 0);
    Shown.clear();
    f->btnNextClick();
    EXPECT_EQ(Shown, QStringList{Warning("SelectBranch")});
    EXPECT_EQ(f->Step(), 0);
    auto *q = Open<TSale_FrmQuickEndDay>();
    Shown.clear();
    EXPECT_FALSE(q->btnApproveClick());
    EXPECT_EQ(Shown, QStringList{Warning("SelectBranch")});
    ServerBack();
    for (int d : {Sale1, Sale2, Return1})
        EXPECT_EQ(Posted(Id[d]), 0) << d;
}

} // namespace enddaywindows
} // namespace safestest
