// The choice of the work store: the helper's question for the user's store and the
// picker of a store other than a given one, with their window.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StoresTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreItem.h"
#include "stores/forms/UserStores.h"

namespace {

using namespace storetest;

// Each case gets a fresh helper on the base fixture's database, signed in as user 1 and speaking
// Latin. Cases prepare rows with AddStores and AllowStores, then ask through
// Helper->SelectUserStore, which goes by the user's rows, or through SelectStore, which does not.
class UserStoresTest : public StoresDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        // The base goes first: the helper below is handed its Engine, and Exec needs it too.
        StoresDbTest::SetUp();
        Helper = std::make_unique<TAppHelper>();
        Helper->SetDbEngine(Engine.get());
        Helper->SetLang(loLatin);
        // A user row that is already there is left as it is and counts 0 rows, so the check
        // accepts 0 as well as 1.
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_users (UserId, UserName, RuleId, BranchId, "
                                      "UserRealName) VALUES (1, 'admin', 1, 0, 'Administrator')")),
                  0);
        // The same user id as in the rows AllowStores writes; with another one the limits would
        // not apply.
        Helper->WorkUser().UserId = 1;
        // The registration fills the hook; it gets its value back when the case ends.
        FSelectStoreHook.Install(SelectStore, nullptr);
        RegisterUserStoreForms();
    }
    void TearDown() override
    {
        FSelectStoreHook.Reset();
        // The helper was given Engine as a plain pointer, so it has to go before the base's
        // TearDown.
        Helper.reset();
        StoresDbTest::TearDown();
    }
    // Stores 2 and 3 beside the seeded main store, with Arabic names.
    void AddStores(int Upto)
    {
        // Upto is the last id added: 3 adds "Branch 2" and "Branch 3", 1 adds nothing. A failed
        // ASSERT leaves this function only, and the case that called it goes on.
        for (int id = 2; id <= Upto; ++id)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, "
                                          "BranchId) VALUES (%1, '%1', 'فرع %1', 'Branch %1', 1)")
                               .arg(id)),
                      0);
    }
    // Limits user 1 to the given stores, one row each. An id need not name an existing store:
    // AUserWithoutStoresGetsNone passes 77. The rows must be written before SelectUserStore is
    // called.
    void AllowStores(std::initializer_list<int> Ids)
    {
        for (int id : Ids)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (1, %1, %2)")
                               .arg(int(udtStores))
                               .arg(id)),
                      0);
    }
    // The texts in the combo's own order, so that comparing them checks the order as well as the
    // content.
    static QStringList Entries(QComboBox *c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    std::unique_ptr<TAppHelper> Helper;

private:
    ScopedHook<std::function<int(const QString &, int)>> FSelectStoreHook;
};

TEST_F(UserStoresTest, BothQuestionsAreInstalledAndTheWindowsKnownByName)
{
    ASSERT_TRUE(bool(Helper->SelectUserStore));
    ASSERT_TRUE(bool(SelectStore));
    // Made without a parent, so the unique_ptr alone owns the window.
    std::unique_ptr<QWidget> w(FormClasses::Get(QStringLiteral("TGnrl_FrmSelectStore")).Create(nullptr));
    auto *f = dynamic_cast<TGnrl_FrmSelectStore *>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormId(), 9);
    EXPECT_EQ(f->StoreId, 0);
    EXPECT_EQ(Entries(f->CmStores), QStringList{QStringLiteral("Main store")}) << "the list is loaded when made";
}

TEST_F(UserStoresTest, AUserLimitedToOneStoreIsNeverAsked)
{
    AddStores(3);
    AllowStores({3});
    // Store 1 is selected although the user may use only 3: the answer has to replace it, not keep
    // it.
    Helper->SetSelectedStore(1);
    EXPECT_EQ(Helper->SelectUserStore(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Helper->SelectedStore(), 3);
}

TEST_F(UserStoresTest, SeveralStoresAreAskedAndOkNeedsAStore)
{
    AddStores(3);
    AllowStores({1, 3});
    Helper->SetSelectedStore(3);
    // The handler is set before the question, because SelectUserStore returns only once the window
    // is closed. The list is main store, Branch 3, so store 3 is index 1 and index 0 answers with
    // store 1.
    guitest::onNextModal([](QWidget *w) {
        auto *f = dynamic_cast<TGnrl_FrmUserStores *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Entries(f->CmStores), (QStringList{QStringLiteral("Main store"), QStringLiteral("Branch 3")}))
            << "only the user's stores";
        EXPECT_EQ(f->CmStores->currentIndex(), 1) << "the selected store comes selected";
        // OK with no entry keeps the window open.
        f->CmStores->setCurrentIndex(-1);
        f->BtnOk->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->StoreId, 0);
        // Enter in the combo is OK.
        f->CmStores->setCurrentIndex(0);
        // sendEvent delivers at once and does not take the event over, so it can live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f->CmStores, &enter);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->MyResult, 1);
    });
    EXPECT_EQ(Helper->SelectUserStore(), 1);
    EXPECT_EQ(Helper->SelectedStore(), 1);

    // Cancelled: no store, and the selected store is forgotten.
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TGnrl_FrmUserStores *>(w);
        f->BtnCancel->click();
        EXPECT_EQ(f->MyResult, 2);
    });
    // The first half left store 1 selected; cancelling must put 0 there as well as return it.
    EXPECT_EQ(Helper->SelectUserStore(), 0);
    EXPECT_EQ(Helper->SelectedStore(), 0);
}

TEST_F(UserStoresTest, AUserWithoutStoresGetsNone)
{
    AllowStores({77}); // a limit naming no existing store
    // An existing store is selected first, to show that the empty choice clears it. No handler
    // waits for a window here.
    Helper->SetSelectedStore(1);
    EXPECT_EQ(Helper->SelectUserStore(), 0);
    EXPECT_EQ(Helper->SelectedStore(), 0);
}

TEST_F(UserStoresTest, TheOtherStoreIsTakenWithoutAWindowWhenOnlyOneIsLeft)
{
    // The store picker lists every store, whatever the user's limits.
    AllowStores({1});
    // Only the seeded main store exists so far, and it is the excluded one. This has to come
    // before AddStores.
    EXPECT_EQ(SelectStore(QStringLiteral("Receiving store"), 1), 0) << "no store left";
    AddStores(2);
    // AddStores writes to the database alone, and the picker has already been used above; the
    // cached list is loaded again so that the next two calls see store 2.
    CacheManager().GetListByKey(201)->Load(); // as the stores window's change message does
    EXPECT_EQ(SelectStore(QStringLiteral("Receiving store"), 1), 2);
    EXPECT_EQ(SelectStore(QStringLiteral("Receiving store"), 2), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UserStoresTest, MoreStoresAreAskedInTheWindowsLanguage)
{
    AddStores(3);
    Helper->SetLang(loArabic);
    // WorkLang is global, so it is changed through a hook that puts it back at the end of the
    // case; the helper's own language goes with the helper.
    ScopedHook<TLangOption> arabic(WorkLang, loArabic);
    const QString caption = QStringLiteral("المستودع المستلم");
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TGnrl_FrmSelectStore *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), caption);
        EXPECT_EQ(Entries(f->CmStores), (QStringList{QStringLiteral("المستودع الرئيسي"), QStringLiteral("فرع 3")}))
            << "every store but the excluded one, in Arabic";
        f->CmStores->setCurrentIndex(1);
        f->BtnOk->click();
    });
    // Leaving out store 2 of 1, 2 and 3 puts store 3 at index 1, the entry the handler picks.
    EXPECT_EQ(SelectStore(caption, 2), 3);
    guitest::onNextModal([](QWidget *w) { static_cast<TGnrl_FrmSelectStore *>(w)->BtnCancel->click(); });
    // Excluding 0 leaves all three stores to ask about; the 0 returned here means cancelled, the
    // same value as when no store is left.
    EXPECT_EQ(SelectStore(caption, 0), 0);
}

TEST_F(UserStoresTest, ExcludingAStoreReportsWhatIsLeft)
{
    AddStores(3);
    std::unique_ptr<TGnrl_FrmSelectStore> f(MakeForm<TGnrl_FrmSelectStore>(nullptr));
    // The rows run on one window and their exclusions add up, so their order matters: 1, 2, 3
    // without 2 leaves 1 and 3, and then without 1 leaves only 3. StoreId stays 0 until a single
    // store remains.
    const struct
    {
        int Exclude;
        int Left;
        int StoreId;
    } cases[] = {
        {0, 3, 0},  // nothing excluded
        {99, 3, 0}, // an unknown store changes nothing
        {2, 2, 0},
        {1, 1, 3}, // the last one is the answer
    };
    for (const auto &c : cases) {
        EXPECT_EQ(f->ExecludStoreId(c.Exclude), c.Left) << c.Exclude;
        EXPECT_EQ(f->StoreId, c.StoreId) << c.Exclude;
    }
}

} // namespace
