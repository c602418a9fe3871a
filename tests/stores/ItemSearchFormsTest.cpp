// The item search window: its conditions, the picks it hands over, condition-only mode and
// the question before a large result; opened through the item search entry points.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StoresTestDb.h"
#include "foundation/ScopedHook.h"
#include "stores/forms/ItemSearchForms.h"

namespace {

// Exercises the item search window as callers reach it, through SearchForItems and
// SearchForItemsCond, which run whatever window is installed in two global hooks. SetUp stores
// three items that differ in name, nature, group and category, installs the windows and puts a
// fresh parameter object in place; TearDown undoes this. Since the window is modal, a case queues
// its actions first and then opens it, and the actions run while the entry point waits. Results
// come back through a callback, or as an SQL statement in condition-only mode.
class ItemSearchWindow : public storetest::StoresDbTest
{
protected:
    void SetUp() override
    {
        StoresDbTest::SetUp();
        guitest::ensureControlsRegistered();
        Set(QStringLiteral("ItemSearchName"), QStringLiteral("1"));
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_groups (GroupId, GroupCode, GroupNameA, GroupNameL) VALUES "
                                      "(1, '1', 'مدرسي', 'School'), (2, '2', 'مكتبي', 'Office')")),
                  2);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL) "
                                      "VALUES (2, '2', 'ورق', 'Paper')")),
                  1);
        // The last figure is the nature. With the two updates below, each condition leaves a
        // different item: the name matches both pens, nature 3 just Red, group 2 just Blue and
        // category 2 just Book.
        Blue = SaveItem(QStringLiteral("A1"), QStringLiteral("قلم أزرق"), 8, 10, 1);
        Red = SaveItem(QStringLiteral("A2"), QStringLiteral("قلم أحمر"), 8, 12.5, 3);
        Book = SaveItem(QStringLiteral("B1"), QStringLiteral("دفتر"), 3, 4, 1);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemGroups=0x2 WHERE ItemId=%1").arg(Blue)), 1);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=2 WHERE ItemId=%1").arg(Book)), 1);
        // Emptied so that the windows install themselves; put back when the case ends.
        Search2.Install(FDoSearchForItems2, nullptr);
        SearchCond.Install(FDoSearchForItemCond, nullptr);
        RegisterItemSearchForms();
        // The cases write the nature into this object before opening the window. A new one for
        // each case keeps such settings from carrying over.
        Params.Install(GlobItemSearchParams, std::make_unique<TStoreItemSearchParams>());
    }
    void TearDown() override
    {
        Params.Reset();
        SearchCond.Reset();
        Search2.Reset();
        // Widgets released with deleteLater wait for the event loop. They are deleted here, while
        // the database of the base fixture is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StoresDbTest::TearDown();
    }

    // A missing cell counts as an empty text, so the list has one entry for each row and its
    // length checks the row count as well.
    static QStringList Column(QTableWidget *g, int Col)
    {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r)
            l << (g->item(r, Col) ? g->item(r, Col)->text() : QString());
        return l;
    }
    // Picks by the id stored with the entry, not by position. An id that is not in the list gives
    // index -1, which leaves nothing chosen.
    static void Choose(QComboBox *c, quint32 Id) { c->setCurrentIndex(c->findData(Id)); }

    // Opens the window through SearchForItems and runs Action on it.
    bool Open(const std::function<void(TStore_FrmItemSearch *)> &Action, const TSearchResultEvent &CallBack = {})
    {
        bool ran = false;
        // Queued before the search is opened, because that call does not return until the window
        // is closed.
        guitest::onNextModal([&](QWidget *w) {
            auto *f = qobject_cast<TStore_FrmItemSearch *>(w);
            ran = f != nullptr;
            if (f)
                Action(f);
            // Closes the window if Action left it open, or the search call would never return. One
            // that closed itself, as after BtnOk, is no longer the active modal widget and is left
            // alone.
            if (QApplication::activeModalWidget() == w)
                w->close();
        });
        // A case that passes no callback gets one that does nothing, so Accept keeps the value it
        // came with.
        const bool r = SearchForItems(nullptr, false, CallBack ? CallBack : [](TBaseSearchResult *, bool &) {});
        EXPECT_TRUE(ran) << "the item search window was not shown";
        return r;
    }

    quint32 Blue = 0, Red = 0, Book = 0;
    // Each holds one global replaced for the length of a case. TearDown resets them in the reverse
    // of the order in which SetUp installs them.
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> Search2, SearchCond;
    ScopedHook<std::unique_ptr<TStoreItemSearchParams>> Params;
};

TEST_F(ItemSearchWindow, ConditionsNarrowTheListAndOkHandsThePickOver)
{
    guitest::ScriptedMsgBox msgs;
    GlobItemSearchParams->ItemNature = 1; // the nature can be chosen
    std::vector<quint32> picked;
    Open(
        [&](TStore_FrmItemSearch *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Items Search"));
            EXPECT_EQ(f->FormId(), 9036);
            EXPECT_FALSE(f->CmbNature->isHidden());
            EXPECT_FALSE(f->ResultsArea->isHidden());
            EXPECT_EQ(f->GrpItemSearch->checkedId(), int(nsmAnyPart));
            EXPECT_EQ(f->CmbCats->findData(2u) > 0, true);
            ASSERT_EQ(f->LstGroups->count(), 2);

            // Any part of the Arabic name, typed; the nature chosen is not 1 here.
            guitest::typeText(f->EdtName, QStringLiteral("قلم"));
            Choose(f->CmbNature, 3);
            f->BtnDisplay->click();
            EXPECT_FALSE(f->BtnDisplay->isDefault());
            EXPECT_EQ(Column(f->GridItems, 0), QStringList{QStringLiteral("A2")});
            EXPECT_EQ(Column(f->GridItems, 3), QStringList{QStringLiteral("12.50")});
            EXPECT_EQ(Column(f->GridItems, 2), QStringList{QString()});

            // A checked group: group 2 is bit 1.
            Choose(f->CmbNature, 0);
            f->ShowPage(3);
            EXPECT_EQ(f->Tabs->currentWidget()->objectName(), QStringLiteral("Tab3"));
            f->LstGroups->item(1)->setCheckState(Qt::Checked);
            // The mask is written as 16 hex digits: group 2 is 1 << (2 - 1) = 2, the same bit as
            // the ItemGroups=0x2 given to Blue in SetUp. The name typed earlier still applies, so
            // both conditions have to hold.
            EXPECT_EQ(f->CheckedGroups(), QStringLiteral("0000000000000002"));
            f->BtnDisplay->click();
            EXPECT_EQ(Column(f->GridItems, 0), QStringList{QStringLiteral("A1")});

            // The category alone.
            f->LstGroups->item(1)->setCheckState(Qt::Unchecked);
            f->EdtName->clear();
            Choose(f->CmbCats, 2);
            f->BtnDisplay->click();
            EXPECT_EQ(Column(f->GridItems, 0), QStringList{QStringLiteral("B1")});

            // The current row is what BtnOk hands over, so it has to be set before the click.
            f->GridItems->setCurrentCell(0, 0);
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible());
        },
        [&](TBaseSearchResult *r, bool &Accept) {
            picked.push_back(r->Id());
            Accept = true;
        });
    // Comparing the whole vector also shows that the callback ran once, for the one selected row.
    EXPECT_EQ(picked, std::vector<quint32>{Book});
}

TEST_F(ItemSearchWindow, AnotherNatureHidesTheSelectorAndKeepsTheGivenNature)
{
    guitest::ScriptedMsgBox msgs;
    GlobItemSearchParams->ItemNature = 3;
    Open([&](TStore_FrmItemSearch *f) {
        EXPECT_TRUE(f->CmbNature->isHidden());
        EXPECT_TRUE(f->LblNature->isHidden());
        f->BtnDisplay->click();
        // Red is listed without any choice in the window: the nature in the parameters applies
        // even though its selector is hidden.
        EXPECT_EQ(Column(f->GridItems, 0), QStringList{QStringLiteral("A2")});
        // Nothing found: a warning, an empty grid.
        f->EdtCode->setText(QStringLiteral("B"));
        // Book's code does begin with B, but its nature is 1. The given nature 3 still applies, so
        // nothing is left to list.
        f->BtnDisplay->click();
        EXPECT_EQ(f->Search()->Results()->Count(), 0);
    });
    ASSERT_FALSE(msgs.calls.empty());
}

TEST_F(ItemSearchWindow, ConditionOnlyGivesTheStatementBackAndCloses)
{
    guitest::ScriptedMsgBox msgs;
    // Starts with a text of its own so that the checks after the call can tell a statement written
    // by the window from an untouched string.
    QString cond = QStringLiteral("stale");
    TStoreItemSearchParams p;
    p.SearchSql = &cond;
    bool closed = false;
    // Queued directly because Open goes through SearchForItems, and this case needs the other
    // entry point.
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TStore_FrmItemSearch *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->ResultsArea->isHidden());
        guitest::typeText(f->EdtCode, QStringLiteral("A"));
        // In this mode the button lists nothing; it writes the statement to SearchSql and closes
        // the window.
        f->BtnDisplay->click();
        closed = !f->isVisible();
        if (!closed)
            w->close();
    });
    EXPECT_TRUE(SearchForItemsCond(nullptr, &p));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(msgs.calls.empty());
    ASSERT_FALSE(cond.isEmpty());
    // The statement must be a complete SELECT with an ItemId column, as it is used here as a
    // derived table. Code A matches A1 and A2, and Blue was saved before Red, so the ids come out
    // in that order.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemId ORDER BY ItemId) FROM (%1) AS c").arg(cond)),
              QStringLiteral("%1,%2").arg(Blue).arg(Red));
    // The mode is held in the shared parameters, so it has to be off again once the call returns.
    EXPECT_FALSE(GlobItemSearchParams->ConditionOnly) << "the next ordinary search lists items again";
}

TEST_F(ItemSearchWindow, MoreThanAThousandItemsAskBeforeListing)
{
    // The catalogue brings its own items from id 1 on.
    for (const char *t : {"stor_items_barcode", "stor_it_units", "stor_items_props", "stor_items"})
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The import must succeed before the search is opened, since the question depends on how many
    // items are found.
    ASSERT_TRUE(storetest::RunSqlFile(*Engine, QStringLiteral("tests/stores/data/catalogue.sql")));
    // Answers the question with No, which must leave the results empty and the window open for
    // narrower conditions.
    guitest::ScriptedMsgBox msgs({msbNo});
    Open([&](TStore_FrmItemSearch *f) {
        f->BtnDisplay->click();
        ASSERT_EQ(msgs.calls.size(), 1u);
        // The question, in the loaded text or by its key where no texts are loaded.
        const QString &q = msgs.calls[0].Msg;
        EXPECT_TRUE(q.contains(QStringLiteral("20000")) || q == QStringLiteral("ItmSearchWarn")) << q.toStdString();
        EXPECT_EQ(f->Search()->Results()->Count(), 0);
        EXPECT_TRUE(f->isVisible());
    });
}

TEST(ItemSearchGUI, TheSearchButtonNeedsAnInstalledWindow)
{
    // Emptied here so that the outcome does not depend on whether a window was registered earlier
    // in the same run. The hook lasts for this scope.
    ScopedHook<decltype(FDoSearchForItems2)> none(FDoSearchForItems2, nullptr);
    auto gui = TItemSearchGUI::Make();
    EXPECT_NE(dynamic_cast<TStoreItemSearch *>(gui->SearchObj()), nullptr);
    // The missing window must be reported as a runtime_error. Calling an empty std::function would
    // throw bad_function_call, which is not derived from it and would fail this check.
    EXPECT_THROW(gui->Search(), std::runtime_error);
}

} // namespace
