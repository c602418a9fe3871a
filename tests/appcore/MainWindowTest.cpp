// The back-office and point-of-sale main windows against a company database: the two
// language copies of the menu, entries opening windows by class name (or saying that a
// window is not there yet), the opening-balance rules, user documents, log-off, closing,
// the context menu and the user strip.

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "../controls/GuiFixture.h"
#include "appcore/HelperUser.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/admin/ChangePass.h"
#include "appcore/admin/RegisterAdmin.h"
#include "appcore/masterdata/MasterForms.h"
#include "appcore/masterdata/SingleTable.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/AppMessage.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"

namespace {

// A child window of the main window; it may refuse to close.
class TChildFrm : public TBaseForm
{
public:
    explicit TChildFrm(QWidget *AOwner = nullptr) : TBaseForm(AOwner) {}
    static inline bool Refuse = false;

protected:
    // Ignoring the event makes QWidget::close() return false and leaves the window open, which is
    // how a refusal is played. Otherwise the base form handles the close in its usual way.
    void closeEvent(QCloseEvent *e) override
    {
        if (Refuse)
            e->ignore();
        else
            TBaseForm::closeEvent(e);
    }
};

const QStringList ChildClasses = {
    QStringLiteral("TStore_FrmUnits"),          QStringLiteral("TStore_FrmItemsJewellery"),
    QStringLiteral("TStore_FrmDocAdd"),         QStringLiteral("TSale_FrmSalesInv"),
    QStringLiteral("TSale_FrmPOSTouchUser"),    QStringLiteral("TJoin_FrmPost"),
    QStringLiteral("TSale_FrmSalesPOSTouch"),   QStringLiteral("TSale_FrmSalesPOS"),
};

class MainWindowTest : public apptest::AppDbTest
{
protected:
    // Adds to the base list instead of replacing it. The company schema stands before the two seed
    // files.
    QStringList SchemaFiles() const override
    {
        return apptest::AppDbTest::SchemaFiles()
               << QStringLiteral("sql/schema/03_appcore_company.sql")
               << QStringLiteral("sql/seed/03_appcore_company.sql")
               << QStringLiteral("sql/seed/03_appcore_mainwin.sql");
    }
    // The base SetUp comes first because the lines after it use Helper. The user is signed in by
    // filling the work user directly, so no log-in dialog is needed, and the administrator rule is
    // given before any window is built.
    void SetUp() override
    {
        apptest::AppDbTest::SetUp();
        Helper->LoadDbStrings();
        TUser &u = Helper->WorkUser();
        u.UserId = 1;
        u.SetUserName(QStringLiteral("clerk"));
        u.UserBranch = 1;
        u.RuleId = AdminRuleId;
        u.LogedIn = true;
        for (const QString &c : ChildClasses)
            RegisterFormClass<TChildFrm>(c, true);
        TChildFrm::Refuse = false;
        // The hook reads Store through this at each call, so a test changes the answer just by
        // assigning Store, even after the main window exists. Zero stands for no store chosen.
        Helper->SelectUserStore = [this] { return Store; };
        MultiBranch = false;
    }
    void TearDown() override
    {
        TChildFrm::Refuse = false;
        // A QPointer turns null when its window is destroyed, and deleting null does nothing, so
        // this works whether the test made one main window, the other or neither.
        delete Main.data();
        delete Pos.data();
        // Objects given to deleteLater() wait for a DeferredDelete event, and no event loop runs
        // here to deliver it. Flushing now destroys them while their classes are still registered
        // and the base fixture is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetApplicationMainForm(nullptr);
        for (const QString &c : ChildClasses)
            FormClasses::Unregister(c);
        apptest::AppDbTest::TearDown();
    }
    // The window becomes the application main form before it is shown. Its fixed size gives the
    // tests that work with positions a known area. Settings that shape the menu must be set before
    // this call, or be followed by OnSettingsChanged().
    TFrm_Main *MakeMain()
    {
        Main = MakeForm<TFrm_Main>();
        SetApplicationMainForm(Main);
        Main->resize(1000, 640);
        Main->show();
        return Main;
    }
    // The entry of the menu copy of a language.
    QAction *Entry(const QString &Name, TLangOption Lang = loLatin) { return Main->FindMenu(Name, Lang); }
    // Runs the entry's action directly, without opening its menu. The assertion ends only this
    // helper when the entry is missing: the failure is recorded, but the calling test goes on with
    // its next line.
    void Click(const QString &Name)
    {
        QAction *a = Entry(Name);
        ASSERT_NE(a, nullptr) << Name.toStdString();
        a->trigger();
    }
    QStringList OpenClasses(TGnrl_FrmBaseMain *M) const
    {
        QStringList l;
        for (QMdiSubWindow *s : M->MdiArea()->subWindowList())
            l << FormClassNameOf(s->widget());
        return l;
    }
    void Set(const QString &Name, const QString &Value) { Helper->Settings().SetValues(Name, Value); }

    QPointer<TFrm_Main> Main;
    QPointer<TFrm_MainPOS> Pos;
    int Store = 1;
};

} // namespace

TEST_F(MainWindowTest, LanguageCopiesOfTheMenuSwapWithTheLanguage)
{
    // The expectations that follow rely on the window starting in Latin, so the Latin menu is the
    // visible one.
    MakeMain();
    EXPECT_TRUE(Main->MenuL()->isVisible());
    EXPECT_FALSE(Main->MenuA()->isVisible());
    EXPECT_TRUE(Main->Menu1()->actions().isEmpty());
    EXPECT_EQ(Entry(QStringLiteral("MnuFile"))->text(), QStringLiteral("File"));
    EXPECT_EQ(Entry(QStringLiteral("MnuFile"), loArabic)->text(), QStringLiteral("ملف"));
    EXPECT_EQ(Entry(QStringLiteral("MnuItems"))->text(), QStringLiteral("Items"));
    EXPECT_EQ(Entry(QStringLiteral("MnuItems"), loArabic)->text(), QStringLiteral("الأصناف"));
    // The local-settings entry sits after the options entry.
    const QList<QAction *> settings = Entry(QStringLiteral("MnuSettings"))->menu()->actions();
    ASSERT_GE(settings.size(), 2);
    // Each menu copy has its own objects, told apart by a suffix on the object name: __L for Latin
    // and __A for Arabic. FindMenu() and MenuClick() take the name without it.
    EXPECT_EQ(settings[1]->objectName(), QStringLiteral("mnuLocalSettings__L"));
    EXPECT_EQ(Main->StripText(QStringLiteral("LblUser")), Helper->GetHelperUser()->AL(loLatin));
    EXPECT_FALSE(Main->StripText(QStringLiteral("LblDateH")).isEmpty());
    guitest::saveScreenshot(Main, QStringLiteral("main-window-latin"));

    // The entry switches back and forth: the first click leads to Arabic, the same click further
    // down returns to Latin. The right-to-left direction is checked on the shown menu itself.
    Main->MenuClick(QStringLiteral("MnuLangChange"));
    EXPECT_EQ(Main->Lang(), loArabic);
    EXPECT_TRUE(Main->MenuA()->isVisible());
    EXPECT_FALSE(Main->MenuL()->isVisible());
    EXPECT_EQ(Main->ShownMenu()->actions().first()->text(), QStringLiteral("ملف"));
    EXPECT_EQ(Main->ShownMenu()->layoutDirection(), Qt::RightToLeft);
    guitest::saveScreenshot(Main, QStringLiteral("main-window-arabic"));

    Main->MenuClick(QStringLiteral("MnuLangChange"));
    EXPECT_TRUE(Main->MenuL()->isVisible());
    EXPECT_EQ(Main->ShownMenu()->actions().first()->text(), QStringLiteral("File"));
}

TEST_F(MainWindowTest, EntriesAreShownHiddenAndEnabledInBothCopiesByTheirDesignedName)
{
    MakeMain();
    // One call with the plain name must reach both copies, otherwise a hidden or disabled entry
    // would come back as soon as the user switched the language.
    Main->ShowHideMenu(QStringLiteral("MnuItems"), false);
    EXPECT_FALSE(Entry(QStringLiteral("MnuItems"))->isVisible());
    EXPECT_FALSE(Entry(QStringLiteral("MnuItems"), loArabic)->isVisible());
    Main->EnableMenu(QStringLiteral("MnuStores"), false);
    EXPECT_FALSE(Entry(QStringLiteral("MnuStores"))->isEnabled());
    EXPECT_FALSE(Entry(QStringLiteral("MnuStores"), loArabic)->isEnabled());
    // Names that match nothing are ignored.
    Main->ShowHideMenu(QStringLiteral("MnuNoSuchEntry"), false);
    // Hidden at creation: the short accounts menu always, the management reports outside
    // the branches-manager mode, the accounts menu without "HasAccounts".
    EXPECT_FALSE(Entry(QStringLiteral("MnuAccounts"))->isVisible());
    EXPECT_FALSE(Entry(QStringLiteral("MnuMangSalesReports"))->isVisible());
    EXPECT_FALSE(Entry(QStringLiteral("MnuAccountsFull"))->isVisible());
}

TEST_F(MainWindowTest, EntriesOpenTheirWindowClassOrSayItIsNotAvailableYet)
{
    // Set before MakeMain() so that the window is built with both flags on. The opening-balance
    // test shows that without the startup flags the first entries of MnuStoresTrans are disabled.
    Set(QStringLiteral("StartedUp02"), QStringLiteral("1"));
    Set(QStringLiteral("StartedUp03"), QStringLiteral("1"));
    MakeMain();
    // Not part of the program yet: said in the user's language, without the class name.
    Click(QStringLiteral("MnuChart2"));
    Click(QStringLiteral("MnuItems"));
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("This window is not available yet")));
    // The class behind MnuItems begins with TStore_, so finding that prefix in the message would
    // mean an internal name had reached the user.
    EXPECT_FALSE(Msgs->LastText().contains(QStringLiteral("TStore_"))) << Msgs->LastText().toStdString();
    EXPECT_TRUE(OpenClasses(Main).isEmpty());

    Click(QStringLiteral("MnuUnits"));
    EXPECT_EQ(OpenClasses(Main), QStringList{QStringLiteral("TStore_FrmUnits")});
    // A trade replacement opens the replacing class.
    Helper->AddFormMapping(QStringLiteral("TStore_FrmItemsNew"), QStringLiteral("TStore_FrmItemsJewellery"));
    // The mapping was added while the main window was already open, so it has to be looked up at
    // the click and not when the menu is built.
    Click(QStringLiteral("MnuItems"));
    EXPECT_TRUE(OpenClasses(Main).contains(QStringLiteral("TStore_FrmItemsJewellery")));

    // Store documents ask for the store first; no store, no window.
    Store = 0;
    // The hook now returns 0, which must stop the entry before any window is created. With 2 the
    // same click opens the document window.
    Click(QStringLiteral("MnuStoreIn"));
    EXPECT_FALSE(OpenClasses(Main).contains(QStringLiteral("TStore_FrmDocAdd")));
    Store = 2;
    Click(QStringLiteral("MnuStoreIn"));
    EXPECT_TRUE(OpenClasses(Main).contains(QStringLiteral("TStore_FrmDocAdd")));

    // Sales invoices: one window, or one per click with "SalesMoreInv". A replacement whose
    // class this program does not have opens the window replaced.
    Helper->AddFormMapping(QStringLiteral("TSale_FrmSalesInv"), QStringLiteral("TSale_FrmSalesInv_NotBuilt"));
    Click(QStringLiteral("MnuSalesInv"));
    Click(QStringLiteral("MnuSalesInv"));
    // Two clicks leave one window, because the second finds the first still open. It is listed
    // under TSale_FrmSalesInv, since the mapped name is not registered and the original class is
    // used instead.
    EXPECT_EQ(OpenClasses(Main).count(QStringLiteral("TSale_FrmSalesInv")), 1);
    Set(QStringLiteral("SalesMoreInv"), QStringLiteral("1"));
    Click(QStringLiteral("MnuSalesInv"));
    Click(QStringLiteral("MnuSalesInv"));
    // The window from before stays open and each of the two new clicks adds its own: 1 + 2 = 3.
    // The setting works at the next click, without OnSettingsChanged().
    EXPECT_EQ(OpenClasses(Main).count(QStringLiteral("TSale_FrmSalesInv")), 3);

    // Posting needs the link with the accounts; without it nothing happens, silently.
    const qsizetype shown = Msgs->Shown.size();
    // The message count taken just before proves the silence. Looking at the last text alone could
    // not tell a new message from an old one.
    Click(QStringLiteral("MnuMakeEntry"));
    EXPECT_FALSE(OpenClasses(Main).contains(QStringLiteral("TJoin_FrmPost")));
    EXPECT_EQ(Msgs->Shown.size(), shown);
    Set(QStringLiteral("LinkedWithAccount"), QStringLiteral("1"));
    Click(QStringLiteral("MnuMakeEntry"));
    EXPECT_TRUE(OpenClasses(Main).contains(QStringLiteral("TJoin_FrmPost")));
}

TEST_F(MainWindowTest, OpeningBalanceRulesFollowTheStartupFlags)
{
    MakeMain();
    // Reads the entry by its position in the Latin copy, so the order of the menu is part of what
    // is tested: places 0 to 6 are the documents and place 7 the opening balances.
    auto enabledAt = [this](const QString &Top, int Pos) {
        return Entry(Top)->menu()->actions().at(Pos)->isEnabled();
    };
    // Stores not ended: documents off, their opening balances on.
    for (int i = 0; i <= 6; ++i)
        EXPECT_FALSE(enabledAt(QStringLiteral("MnuStoresTrans"), i)) << i;
    EXPECT_TRUE(enabledAt(QStringLiteral("MnuStoresTrans"), 7));
    EXPECT_TRUE(Entry(QStringLiteral("MnuStartupStore"))->isEnabled());
    EXPECT_FALSE(Main->Button(QStringLiteral("BtnStoreIn"))->isEnabled());
    EXPECT_TRUE(Entry(QStringLiteral("MnuStartup"))->isVisible());
    EXPECT_FALSE(Entry(QStringLiteral("MnuPointOfSales"))->isVisible());

    for (const char *m : {"StartedUp02", "StartedUp03", "StartedUp04", "StartedUp05"})
        Set(QLatin1String(m), QStringLiteral("1"));
    Set(QStringLiteral("SalesUsePOS"), QStringLiteral("1"));
    // Applies the changed flags to a window that is already built. The rules swap over: documents
    // 0 to 6 and the store button become enabled, MnuStartupStore is disabled in both copies, and
    // the whole MnuStartup menu disappears.
    Main->OnSettingsChanged();
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(enabledAt(QStringLiteral("MnuStoresTrans"), i)) << i;
    EXPECT_FALSE(Entry(QStringLiteral("MnuStartupStore"))->isEnabled());
    EXPECT_FALSE(Entry(QStringLiteral("MnuStartupStore"), loArabic)->isEnabled());
    EXPECT_TRUE(Main->Button(QStringLiteral("BtnStoreIn"))->isEnabled());
    EXPECT_FALSE(Entry(QStringLiteral("MnuStartup"))->isVisible());
    EXPECT_TRUE(Entry(QStringLiteral("MnuPointOfSales"))->isVisible());
    // The tool bar stays hidden without "UseToolbar" and takes no room.
    EXPECT_FALSE(Main->ButtonsPanel()->isVisible());
}

TEST_F(MainWindowTest, UserDocumentsOpenTheirWindowByMainTypeAndPos)
{
    MakeMain();
    EXPECT_FALSE(Entry(QStringLiteral("MnuUserDocs"))->isVisible());
    // Supplies two fixed document types in place of the real source. The first holds "pos" on the
    // second line of its text, after an unrelated "x=1", so the value has to be found by its key
    // and not by its place.
    ScopedHook<decltype(FUserDocTypes)> userDocs(FUserDocTypes, [] {
        return std::vector<TUserDocType>{{31, QStringLiteral("بيع متجول"), QStringLiteral("Van sale"), 3,
                                          QStringLiteral("x=1\npos=2")},
                                         {32, QStringLiteral("غير معروف"), QStringLiteral("Odd"), 3,
                                          QStringLiteral("pos=7")}};
    });
    // The hook was placed after the window was built, so the menu has to be loaded again. With
    // entries to show, the hidden MnuUserDocs becomes visible, and each language copy gets its own
    // captions.
    Main->LoadUserDocuments();
    QAction *docs = Entry(QStringLiteral("MnuUserDocs"));
    ASSERT_TRUE(docs->isVisible());
    const QList<QAction *> items = docs->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Van sale"));
    EXPECT_EQ(Entry(QStringLiteral("MnuUserDocs"), loArabic)->menu()->actions().at(0)->text(),
              QStringLiteral("بيع متجول"));
    items[1]->trigger(); // a "pos" outside 0 to 3 opens nothing
    EXPECT_TRUE(OpenClasses(Main).isEmpty());
    items[0]->trigger();
    EXPECT_EQ(OpenClasses(Main), QStringList{QStringLiteral("TSale_FrmPOSTouchUser")});
    // The document type, 31 from the first entry, is passed on through a global, so the window
    // opened can tell which user document it serves.
    EXPECT_EQ(DocTypeUser, 31);
}

TEST_F(MainWindowTest, LogOffRefusedByAChildWindowKeepsEverything)
{
    MakeMain();
    Click(QStringLiteral("MnuUnits"));
    ASSERT_EQ(Main->MdiArea()->subWindowList().size(), 1);
    TChildFrm::Refuse = true;
    int asked = 0;
    // Counts the log-in dialogs instead of showing one. The count must stay at 0, because the
    // child windows are closed before anybody is asked to log in, and one refusal cancels the
    // log-off with the user still signed in.
    ScopedHook<decltype(FLoginDialogFunc)> dialog(FLoginDialogFunc, [&asked](TAppBaseHelper *) {
        ++asked;
        return true;
    });
    Main->MenuClick(QStringLiteral("MnuLogOff"));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Helper->WorkUser().LogedIn);
    EXPECT_EQ(Main->MdiArea()->subWindowList().size(), 1);

    // Closing the program asks first; No keeps the window.
    TChildFrm::Refuse = false;
    // The answer is set before close(), because the question is asked and answered inside that
    // call. The text is compared with the helper's own ExitMsg, so the check does not depend on
    // the language.
    Msgs->Answer = msbNo;
    Main->close();
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("ExitMsg")));
    Msgs->Answer = msbYes;
    Main->close();
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindowTest, TheStripsDateBoxStaysWholeBesideALongerUserName)
{
    MakeMain();
    auto *strip = Main->findChild<QWidget *>(QStringLiteral("PanTools"));
    ASSERT_NE(strip, nullptr);
    auto *user = strip->findChild<QGroupBox *>(QStringLiteral("GrpUser"));
    auto *date = strip->findChild<QGroupBox *>(QStringLiteral("GrpDate"));
    ASSERT_TRUE(user && date);
    // Drawing into a pixmap makes the viewport paint at once, without waiting for the event loop.
    // The first drawing is made with the short name and the second after the change, so the boxes
    // must adapt to new text and not only be right at the start.
    Main->MdiArea()->viewport()->grab();
    // A user with a longer name, drawn again.
    strip->findChild<QLabel *>(QStringLiteral("LblUser"))
        ->setText(QStringLiteral("Abdulrahman Abdulaziz Al-Mutairi, evening cashier"));
    Main->MdiArea()->viewport()->grab();
    // A box narrower than its size hint has no room for its content. The long name must widen the
    // user box without squeezing or covering the date box.
    EXPECT_GE(user->width(), user->sizeHint().width()) << "the name cut";
    EXPECT_GE(date->width(), date->sizeHint().width()) << "the date box cut";
    EXPECT_FALSE(user->geometry().intersects(date->geometry())) << "the boxes overlap";
}

TEST_F(MainWindowTest, ContextMenuOpensOnlyOverTheEmptyBackground)
{
    MakeMain();
    QMenu *popup = Main->FormPopup();
    ASSERT_NE(popup, nullptr);
    QStringList names;
    for (QAction *a : popup->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // The context menu has entries of its own, marked __L1, so their names do not clash with the
    // __L ones of the menu bar.
    EXPECT_EQ(names.first(), QStringLiteral("MnuSalesInv__L1"));
    EXPECT_EQ(names.last(), QStringLiteral("MnuExit__L1"));

    Click(QStringLiteral("MnuUnits"));
    QMdiSubWindow *child = Main->MdiArea()->subWindowList().first();
    child->setGeometry(0, 0, 200, 150);
    QWidget *vp = Main->MdiArea()->viewport();
    // The event goes to the main window itself, with the point translated from viewport to window
    // coordinates, so the handler has to work out from the position what lies under the mouse.
    auto rightClick = [&](QPoint InViewport) {
        const QPoint p = vp->mapTo(Main, InViewport);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, Main->mapToGlobal(p));
        QApplication::sendEvent(Main, &e);
    };
    // The child covers 0 to 200 by 0 to 150 of the viewport, so (50, 50) lies on it. The next
    // point, 20 pixels in from the bottom right corner, is well clear of it in a window of 1000 by
    // 640.
    rightClick(QPoint(50, 50));
    EXPECT_FALSE(popup->isVisible());
    rightClick(QPoint(vp->width() - 20, vp->height() - 20));
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
}

TEST_F(MainWindowTest, PointOfSaleWindowOpensTheSalesWindowChosenBySettings)
{
    Set(QStringLiteral("SalesPOSTouch"), QStringLiteral("1"));
    Pos = MakeForm<TFrm_MainPOS>();
    SetApplicationMainForm(Pos);
    Pos->show();
    EXPECT_EQ(Pos->FindMenu(QStringLiteral("MnuTransSales"), loLatin)->text(), QStringLiteral("Sales"));
    // FindMenu() gives null for a name it does not know, and this shows that the point-of-sale
    // menu is built without the local-settings entry.
    EXPECT_EQ(Pos->FindMenu(QStringLiteral("mnuLocalSettings"), loLatin), nullptr);
    Pos->MnuSalesInvClick();
    ASSERT_EQ(OpenClasses(Pos), QStringList{QStringLiteral("TSale_FrmSalesPOSTouch")});
    EXPECT_TRUE(Pos->MdiArea()->subWindowList().first()->isMaximized());

    // Without records the class names carry "X"; no such window exists.
    Set(QStringLiteral("POS_NoRecords"), QStringLiteral("1"));
    Pos->MnuSalesInvClick();
    EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("This window is not available yet")));
    // The touch window opened before is still there, and the failed attempt added no empty frame
    // next to it.
    EXPECT_EQ(OpenClasses(Pos).size(), 1);

    // Language switching swaps the copies here too.
    Pos->MenuClick(QStringLiteral("MnuLangChange"));
    EXPECT_TRUE(Pos->MenuA()->isVisible());
    EXPECT_EQ(Pos->ShownMenu()->actions().at(1)->text(), QStringLiteral("المبيعات"));
}

TEST_F(MainWindowTest, ClosingAWindowClosesItsFrame)
{
    ASSERT_TRUE(apptest::RunSqlFile(*Engine, QStringLiteral("sql/schema/03_appcore_masterdata.sql")));
    ASSERT_TRUE(apptest::RunSqlFile(*Engine, QStringLiteral("sql/seed/03_appcore_masterdata.sql")));
    registerMasterData();
    MakeMain();
    QMdiArea *area = Main->MdiArea();
    // The Close button of a master-data window, Escape in it, and Escape in a plain child
    // window: each takes the frame along.
    Click(QStringLiteral("MnuCurencies"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *cur = dynamic_cast<TFrmSingleTable *>(area->subWindowList().first()->widget());
    ASSERT_NE(cur, nullptr);
    QTest::mouseClick(cur->Button(QStringLiteral("BtnClose")), Qt::LeftButton);
    // Two passes are needed. The first delivers the ordinary posted events, through which the
    // frame can follow its window; a plain call made outside an event loop leaves DeferredDelete
    // events waiting. The second delivers those, and only then has the frame left the area's list.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    Click(QStringLiteral("MnuCurencies"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    // Fetched again because the earlier window was destroyed with its frame and the old pointer is
    // no longer valid.
    cur = dynamic_cast<TFrmSingleTable *>(area->subWindowList().first()->widget());
    // The key is sent to an edit field inside the window, as when a user is typing, so Escape has
    // to travel from the field up to the form.
    QTest::keyClick(cur->findChild<QWidget *>(QStringLiteral("EdtNameA")), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    Click(QStringLiteral("MnuUnits"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    QTest::keyClick(area->subWindowList().first()->widget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // A window that refuses to close keeps its frame; the frame's own close still works.
    Click(QStringLiteral("MnuUnits"));
    // The flag is set after the window is open and cleared before the frame is closed directly,
    // since closing a frame also asks the window inside it, which would refuse again.
    TChildFrm::Refuse = true;
    QTest::keyClick(area->subWindowList().first()->widget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(area->subWindowList().size(), 1);
    TChildFrm::Refuse = false;
    area->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ToolsEndWithTheLanguageSwitchAndLoginDataOpensItsWindow)
{
    // Registers the administration windows, so that MnuChangeUserLogin finds a real class and not
    // the message about a missing window.
    registerAdminCore();
    MakeMain();
    for (TLangOption lang : {loLatin, loArabic}) {
        QAction *tools = Entry(QStringLiteral("MnuTools"), lang);
        ASSERT_NE(tools, nullptr);
        // Hidden entries are left out first, because the rule concerns what the user sees: the
        // language switch comes last, with a separator right above it.
        QList<QAction *> visible;
        for (QAction *a : tools->menu()->actions())
            if (a->isVisible())
                visible << a;
        ASSERT_GE(visible.size(), 2);
        EXPECT_EQ(visible.last()->objectName(), QStringLiteral("MnuLangChange") + (lang == loLatin ? "__L" : "__A"));
        EXPECT_TRUE(visible[visible.size() - 2]->isSeparator());
        // Separators carry no text a style could draw beside the line.
        for (QAction *a : tools->menu()->actions()) {
            if (a->isSeparator()) {
                EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString();
            }
        }
    }
    Entry(QStringLiteral("MnuLangChange"))->trigger();
    EXPECT_EQ(Main->Lang(), loArabic);
    // The second switch is made from the Arabic copy, which proves that the entries of both copies
    // are connected.
    Entry(QStringLiteral("MnuLangChange"), loArabic)->trigger();
    EXPECT_EQ(Main->Lang(), loLatin);

    // Change Login Data opens the change-of-password window, modally.
    QString opened;
    // The handler must be in place before the click, since a modal window holds up the click until
    // it is closed. The handler closes it for the same reason: without that the test would never
    // continue.
    guitest::onNextModal([&opened](QWidget *w) {
        opened = QString::fromLatin1(w->metaObject()->className());
        if (!qobject_cast<TFrm_ChangePass *>(w))
            opened = QStringLiteral("not the change-of-password window");
        w->close();
    });
    Click(QStringLiteral("MnuChangeUserLogin"));
    EXPECT_EQ(opened, QStringLiteral("TFrm_ChangePass"));
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
}

TEST_F(MainWindowTest, LanguageSwitchWhileLoggedOffReadsNoDataLimits)
{
    MakeMain();
    // Logged off: the main window stays while the log-in window is up, and a switch of the
    // language there reaches it.
    Helper->WorkUser().LogedIn = false;
    Helper->WorkUser().UserId = 0;
    Helper->LogOffDone();
    Helper->ChangeAppLang(nullptr);
    // The language change reaches the windows as a posted application message, so it has to be
    // delivered by hand before Lang() is read. Only that event type is sent, and other posted
    // events stay in the queue.
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
    EXPECT_EQ(Main->Lang(), loArabic);
    // With user id 0 there is nobody whose limits could be read, so the switch must change the
    // language without any message appearing over the log-in window.
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();
    Helper->ChangeAppLang(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
}
