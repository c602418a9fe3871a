// The stock rebuild wizard and the items window, offscreen: a store or every store rebuilt
// with its progress shown, a run stopped by Cancel, a resume from a position of the store's
// items, and chosen items rebuilt from the items window.

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "StoreWinFixture.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/forms/StockRebuildForms.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

class StockRebuildFormsTest : public StoreWinTest
{
protected:
    void SetUp() override
    {
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadNamedScripts();
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                      "(2, 'M2', 'المستودع الثاني', 'Second store')")),
                  1);
        CacheManager().Reset();
        RegisterStoreCacheLists();
        // Five items with a receipt in store 1 whose stored stock went wrong.
        std::vector<std::tuple<quint32, double, double>> lines;
        for (int i = 1; i <= 5; ++i) {
            Items.push_back(Item(QStringLiteral("P%1").arg(i)));
            lines.emplace_back(Items.back(), i, 2);
        }
        ASSERT_GT(SaveDoc(TypeReceipt, lines), 0);
        ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_store_items SET Stock=999")), 5);
    }
    // The stock of the five items, "999" where it was not rebuilt.
    QString Stocks()
    {
        QStringList s;
        for (quint32 item : Items)
            s << Scalar(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE ItemId=%1").arg(item));
        return s.join(QLatin1Char(','));
    }
    TJoin_FrmBuildStockNew *Wizard()
    {
        auto *f = Open<TJoin_FrmBuildStockNew>();
        f->resize(520, 300);
        f->Ask = [this](const QString &Prompt, const QString &Default) {
            Asked << Prompt + QLatin1Char('=') + Default;
            return Answers2.isEmpty() ? Default : Answers2.takeFirst();
        };
        return f;
    }

    std::vector<quint32> Items;
    QStringList Asked, Answers2;
};

TEST_F(StockRebuildFormsTest, TheWizardRebuildsOneStoreOrEveryStoreAndShowsItsProgress)
{
    auto *f = Wizard();
    ASSERT_EQ(f->CmbStores->count(), 3);
    EXPECT_EQ(f->CmbStores->itemText(0), QStringLiteral("All"));
    EXPECT_EQ(f->CmbStores->currentIndex(), 0);
    EXPECT_EQ(f->LblStores->text(), QStringLiteral("0/0"));
    EXPECT_EQ(f->LblItems->text(), QStringLiteral("0/0"));
    for (QPushButton *b : {f->BtnStart, f->BtnResume, f->BtnCancel})
        EXPECT_TRUE(b->isEnabled());

    // A store without lines: nothing to do, both counts 0.
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(2));
    f->BtnStart->click();
    EXPECT_EQ(f->LblItems->text(), QStringLiteral("0/0"));
    EXPECT_EQ(f->LblStores->text(), QStringLiteral("1/1"));
    EXPECT_EQ(f->PbStores->value(), 100);
    EXPECT_EQ(Stocks(), QStringLiteral("999,999,999,999,999"));

    // Every store: the five items of store 1 are right again.
    f->CmbStores->setCurrentIndex(0);
    f->BtnStart->click();
    EXPECT_EQ(Stocks(), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(f->LblStores->text(), QStringLiteral("2/2"));
    EXPECT_EQ(f->PbStores->value(), 100);
    EXPECT_EQ(f->LblItems->text(), QStringLiteral("0/0")) << "the second store had nothing";
    EXPECT_TRUE(f->BtnStart->isEnabled());
    EXPECT_EQ(f->MainStep + f->Step + f->RCount, 0);
}

TEST_F(StockRebuildFormsTest, RegisteringInstallsTheWizardAndTheRebuilderOfAFixedItem)
{
    ScopedHook<std::function<void(int)>> wizard(DoRebuildAllStock, {});
    ScopedHook<std::function<bool(quint32)>> rebuilder(StoreEngine::RebuildItemStockHook, {});
    RegisterStockRebuildForms();
    ASSERT_TRUE(DoRebuildAllStock);
    ASSERT_TRUE(StoreEngine::RebuildItemStockHook);
    // A window that fixed the first item's line left it waiting: that item alone is rebuilt.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET IsDirty=1 WHERE ItemId=%1").arg(Items[0])), 1);
    EXPECT_TRUE(StoreEngine::RebuildItemStockHook(Items[0]));
    EXPECT_EQ(Stocks(), QStringLiteral("1,999,999,999,999"));
}

TEST_F(StockRebuildFormsTest, CancelStopsARunAndEscapeClosesTheIdleWizard)
{
    auto *f = Wizard();
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(1));
    // Cancel is pressed while the first item is reported.
    QTimer::singleShot(0, f->BtnCancel, [f] { f->BtnCancel->click(); });
    f->BtnStart->click();
    EXPECT_EQ(Stocks(), QStringLiteral("999,999,999,999,999"));
    EXPECT_EQ(f->LblItems->text(), QStringLiteral("0/0")) << "the summary: nothing processed";
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->WannaStop);

    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(StockRebuildFormsTest, BetweenTwoStoresCancelStopsTheRunAndResumeStartsNoSecondOne)
{
    auto *f = Wizard();
    ASSERT_EQ(f->CmbStores->currentIndex(), 0);
    // Resume and Cancel are pressed while the messages are processed after the first store.
    int restarts = 0; // a second run sets the stores bar back to 0
    QObject::connect(f->PbStores, &QProgressBar::valueChanged, f, [f, &restarts](int Value) {
        restarts += Value == 0;
        if (Value == 50)
            QTimer::singleShot(0, f, [f] {
                f->BtnResume->click();
                f->BtnCancel->click();
            });
    });
    f->BtnStart->click();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Stocks(), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(f->LblStores->text(), QStringLiteral("1/2"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->BtnStart->isEnabled());
}

TEST_F(StockRebuildFormsTest, ResumeRebuildsTheStoresItemsFromTheGivenPositionOnly)
{
    auto *f = Wizard();
    // "All" names no store: nothing is asked, nothing runs.
    f->btnResumeClick();
    EXPECT_TRUE(Asked.isEmpty());

    f->CmbStores->setCurrentIndex(f->CmbStores->findData(1));
    Answers2 = {QStringLiteral("3"), QStringLiteral("2")};
    f->BtnResume->click();
    EXPECT_EQ(Asked, (QStringList{QStringLiteral("Resume from record=1"), QStringLiteral("records count=100")}));
    EXPECT_EQ(Stocks(), QStringLiteral("999,999,3,4,999"));
    EXPECT_EQ(f->LblItems->text(), QStringLiteral("2/2"));
    EXPECT_TRUE(f->BtnStart->isEnabled());
    EXPECT_TRUE(f->BtnResume->isEnabled());
}

TEST_F(StockRebuildFormsTest, TheItemsWindowRebuildsTheChosenItems)
{
    auto *f = Open<TStore_FrmItemStocksRebuild>();
    QString cond;
    f->AskItems = [&cond](QWidget *) { return cond; };
    // No store chosen: said, nothing loaded.
    f->CmbStores->setCurrentIndex(-1);
    f->BtnDisplay->click();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), QStringLiteral("Select a store"));
    EXPECT_EQ(f->List()->Count(), 0);

    f->CmbStores->setCurrentIndex(0);
    cond = QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode IN ('P2', 'P3', 'P4')");
    f->BtnDisplay->click();
    ASSERT_EQ(f->List()->Count(), 3);
    EXPECT_EQ(f->Grid1->RowCount(), 4);
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("P2"));
    EXPECT_EQ(f->Grid1->CellText(2, 3), QStringLiteral("صنف P4"));
    // An empty condition keeps the list.
    cond.clear();
    f->BtnDisplay->click();
    EXPECT_EQ(f->List()->Count(), 3);

    // All, then P3 out again by double click and P2 by the space key: P4 is rebuilt.
    f->BtnSelectAll->click();
    f->ToggleRow(2);
    f->Grid1->setFocus();
    f->Grid1->FocusCell(1, 1, true);
    QTest::keyClick(f->Grid1, Qt::Key_Space);
    EXPECT_EQ(f->List()->SelectedCount(), 1);
    f->BtnBuild->click();
    EXPECT_EQ(Stocks(), QStringLiteral("999,999,999,4,999"));
    f->BtnInvert->click();
    EXPECT_EQ(f->List()->SelectedCount(), 2);
    f->BtnSelectNone->click();
    EXPECT_EQ(f->List()->SelectedCount(), 0);
}

TEST_F(StockRebuildFormsTest, BothWindowsCarryOnWhenTheServerIsGone)
{
    // The windows' connection is lost and cannot be made again (its server "stopped").
    auto e = Workstation();
    ASSERT_NE(e, nullptr);
    ScopedHook<TAbstractDbEngine *> work;
    work.Install(WorkDbEngine, e.get());
    auto *w = Wizard();
    auto *f = Open<TStore_FrmItemStocksRebuild>();
    f->AskItems = [](QWidget *) { return QStringLiteral("SELECT ItemId FROM stor_items"); };
    ASSERT_GE(Exec(QStringLiteral("KILL %1").arg(e->GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString())), 0);
    e->SetPort(1);

    w->CmbStores->setCurrentIndex(w->CmbStores->findData(1));
    w->BtnStart->click();
    EXPECT_EQ(w->LblItems->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(w->BtnStart->isEnabled());
    f->BtnDisplay->click();
    EXPECT_EQ(f->List()->Count(), 0);
    f->BtnBuild->click();
    EXPECT_EQ(Stocks(), QStringLiteral("999,999,999,999,999"));
    // Gone before their connection.
    delete w;
    delete f;
}

TEST_F(StockRebuildFormsTest, ScreenshotsOfBothWindowsInBothLanguages)
{
    struct Case
    {
        TLangOption Lang;
        const char *Suffix;
        const char *All;
    } cases[] = {{loLatin, "en", "All"}, {loArabic, "ar", "الكل"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Suffix);
        UseLanguage(c.Lang);
        auto *w = Wizard();
        EXPECT_EQ(w->CmbStores->itemText(0), QString::fromUtf8(c.All));
        w->CmbStores->setCurrentIndex(0);
        w->BtnStart->click();
        EXPECT_EQ(w->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_FALSE(w->grab().toImage().isNull());
        w->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-stock-rebuild-wizard-%1.png")
                                                 .arg(QLatin1String(c.Suffix)));
        auto *f = Open<TStore_FrmItemStocksRebuild>();
        f->AskItems = [](QWidget *) { return QStringLiteral("SELECT ItemId FROM stor_items"); };
        f->BtnDisplay->click();
        f->ToggleRow(2);
        f->ToggleRow(4);
        QCoreApplication::processEvents();
        f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-stock-rebuild-items-%1.png")
                                                 .arg(QLatin1String(c.Suffix)));
    }
}

} // namespace
