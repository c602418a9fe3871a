// The main menu of a new company: what Options switches on can be reached at once, after a
// new log-in and after a restart.

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "admin/settings/SettingsForm.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "fixture/NewCompany.h"

namespace {

class MenusTest : public newco::NewCompanyTest
{
protected:
    // Options, the sheet of that class, its check box ticked (or cleared), Save.
    void TickInOptions(const QString &SheetClass, const QString &Check, bool On = true)
    {
        auto *f = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuOptions")));
        ASSERT_NE(f, nullptr);
        const int i = f->GetSheetClasses().IndexOf(SheetClass);
        ASSERT_GE(i, 0) << SheetClass.toStdString();
        QListWidgetItem *item = f->CmbTabs->item(i);
        ASSERT_NE(item, nullptr);
        f->CmbTabs->scrollToItem(item);
        QTest::mouseClick(f->CmbTabs->viewport(), Qt::LeftButton, {}, f->CmbTabs->visualItemRect(item).center());
        auto *c = f->findChild<QCheckBox *>(Check);
        ASSERT_NE(c, nullptr) << Check.toStdString();
        // The page of the sheet that holds it, chosen by its tab.
        for (QWidget *w = c; w && w != f; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(w) >= 0) {
                QTabBar *bar = tabs->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(w)).center());
            }
        ASSERT_TRUE(c->isVisibleTo(f) && c->isEnabled()) << Check.toStdString();
        // On its box, as a person clicks it: the middle of a wide check box can be past its text.
        QStyleOptionButton box;
        box.initFrom(c);
        if (c->isChecked() != On)
            QTest::mouseClick(c, Qt::LeftButton, {}, c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, c).center());
        ASSERT_EQ(c->isChecked(), On);
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
    }
    // A top menu a person can open, and one entry of it that opens its window.
    void ExpectReachable(const QString &Top, const QString &Entry, const QString &Class)
    {
        SCOPED_TRACE(Top.toStdString());
        QAction *top = MenuEntry(Top);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->isVisible());
        EXPECT_TRUE(top->isEnabled());
        QWidget *w = ClickMenu(Entry);
        ASSERT_NE(w, nullptr) << Entry.toStdString();
        EXPECT_EQ(FormClassNameOf(w), Class);
        CloseChildren();
    }
};

} // namespace

// A company made through the program starts with the point of sale and the accounts, as
// the demo does; switched off in Options they go at once, and switched on again they come
// back at once and after a restart.
TEST_F(MenusTest, PointOfSaleAndAccountsOpenOnceSwitchedOnInOptionsAndAfterARestart)
{
    StartProgram();
    EXPECT_TRUE(MenuEntry(QStringLiteral("MnuPointOfSales"))->isVisible());
    EXPECT_TRUE(MenuEntry(QStringLiteral("MnuAccountsFull"))->isVisible());
    TickInOptions(QStringLiteral("TAdmin_FrmSettingsSales"), QStringLiteral("ChkSalesUsePOS"), false);
    TickInOptions(QStringLiteral("TAdmin_FrmSettingsAccounts"), QStringLiteral("ChkHasAccounts"), false);
    EXPECT_FALSE(MenuEntry(QStringLiteral("MnuPointOfSales"))->isVisible());
    EXPECT_FALSE(MenuEntry(QStringLiteral("MnuAccountsFull"))->isVisible());
    TickInOptions(QStringLiteral("TAdmin_FrmSettingsSales"), QStringLiteral("ChkSalesUsePOS"));
    TickInOptions(QStringLiteral("TAdmin_FrmSettingsAccounts"), QStringLiteral("ChkHasAccounts"));
    EXPECT_EQ(Setting(QStringLiteral("SalesUsePOS")), QStringLiteral("1"));
    EXPECT_EQ(Setting(QStringLiteral("HasAccounts")), QStringLiteral("1"));
    // At once, in the same run.
    ExpectReachable(QStringLiteral("MnuPointOfSales"), QStringLiteral("MnuCashiers"), QStringLiteral("TSale_FrmCashiers"));
    ExpectReachable(QStringLiteral("MnuAccountsFull"), QStringLiteral("MnuChart2"), QStringLiteral("TAcc_FrmDalil"));

    // And after a restart, in both languages.
    StopProgram();
    StartProgram();
    ExpectReachable(QStringLiteral("MnuPointOfSales"), QStringLiteral("MnuCashiers"), QStringLiteral("TSale_FrmCashiers"));
    ExpectReachable(QStringLiteral("MnuAccountsFull"), QStringLiteral("MnuChart2"), QStringLiteral("TAcc_FrmDalil"));
    for (const char *top : {"MnuPointOfSales", "MnuAccountsFull"}) {
        QAction *a = Main()->FindMenu(QLatin1String(top), Main()->Lang() == loLatin ? loArabic : loLatin);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << top;
    }
}
