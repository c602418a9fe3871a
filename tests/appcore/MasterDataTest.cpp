// The master-data window framework: the single-table editor over the currency table,
// searches, the small dialogs, control binding and the user's pickers.

#include <QApplication>
#include <QRegularExpression>
#include <QGroupBox>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AppcoreTestDb.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/StartUp.h"
#include "appcore/masterdata/BaseSearch.h"
#include "appcore/masterdata/Bounder.h"
#include "appcore/masterdata/Dialogs.h"
#include "appcore/masterdata/MasterForms.h"
#include "appcore/masterdata/SingleTable.h"
#include "appcore/masterdata/UserPickers.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

// Every program message posted to the application object.
class MsgCatcher : public QObject
{
public:
    // Installed on the application object itself, the filter sees each program message as it is
    // delivered there. Only deliveries during this object's lifetime are recorded, so a test
    // creates it before the step whose messages it wants to count.
    MsgCatcher() { qApp->installEventFilter(this); }
    ~MsgCatcher() override { qApp->removeEventFilter(this); }
    struct M {
        int Msg;
        // For message 1143 the tests below show the pattern: W is 1 for a deletion, 2 for a new
        // record and 3 for a change, and L is the id of the record concerned.
        qint64 W, L;
    };
    std::vector<M> Got;
    // Posted events wait in the queue until an event loop runs. Flush delivers the ones waiting
    // for the application object at once, and only those of this type, so Got is complete before a
    // test counts. Without it a test could look before its message has arrived.
    void Flush() { QCoreApplication::sendPostedEvents(qApp, AppMessageEvent::eventType()); }
    // Keeps the order of arrival, so index 0 is the first message of that number and index 1 the
    // one after it, whatever other numbers came in between.
    std::vector<M> Of(int Msg) const
    {
        std::vector<M> r;
        for (const M &m : Got)
            if (m.Msg == Msg)
                r.push_back(m);
        return r;
    }

protected:
    // A filter on the application object is shown the events of other objects too, so the receiver
    // is compared first. The type check is what makes the cast below it valid. Returning false
    // lets the event go on to its normal handling: the catcher listens and takes nothing away.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == qApp && e->type() == AppMessageEvent::eventType()) {
            auto *m = static_cast<AppMessageEvent *>(e);
            Got.push_back({m->msg(), m->wParam(), m->lParam()});
        }
        return false;
    }
};

// One language per screen: the program's own captions, titles and messages show no
// Arabic letter in the English interface and no English word in the Arabic one (codes,
// numbers and the window number aside).
bool isArabicLetter(QChar c)
{
    // The ranges are the basic Arabic block and the two blocks of presentation forms. The basic
    // block also holds the Arabic digits and punctuation, so a text with "٤" (U+0664) counts as
    // Arabic even when it has no letter.
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// The Latin words of a text that are not codes kept in Latin.
QStringList latinWords(const QString &s)
{
    // A word must begin with a letter, so plain numbers are never reported, while digits after the
    // first letter belong to it: "WND12" is found as one word and can then be recognised as a
    // code.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    // The anchors make the whole word match: "F12" is kept, but "F123" or "VATS" is reported as
    // English. A new code that stays Latin in the Arabic interface has to be added here, or the
    // language test fails on it.
    static const QRegularExpression kept(QStringLiteral("^(WND[0-9]+|VAT|F[0-9]{1,2})$"));
    QStringList r;
    // A line break in a message is written as a backslash and "n".
    const QString text = QString(s).replace(QStringLiteral("\\n"), QStringLiteral(" "));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!kept.match(w).hasMatch())
            r << w;
    }
    return r;
}

// What a window shows of its own: title, labels, buttons, group titles, status panels.
QStringList shownTexts(QWidget *w)
{
    // isVisibleTo asks whether a child would show if the window did, so this works on a window
    // that was never opened and still leaves out the children hidden on purpose. Group titles are
    // taken without that check.
    QStringList t{w->windowTitle()};
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w))
            t << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w))
            t << b->text();
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        t << g->title();
    // An empty QString also equals a null one, so this drops every blank caption, such as that of
    // a button with only an icon.
    t.removeAll(QString());
    return t;
}

// Fixture for the tests that need a database. It adds the master-data tables to those of the base
// fixture, starts each test with an empty cache and gives the tests a ready currency window and
// the texts of the messages shown.
class MasterDataTest : public apptest::AppDbTest
{
protected:
    // The base files come first, then the tables of this module and last the rows that go into
    // them. A seed file placed before its schema would have no table to fill.
    QStringList SchemaFiles() const override
    {
        return apptest::AppDbTest::SchemaFiles()
               << QStringLiteral("sql/schema/03_appcore_masterdata.sql")
               << QStringLiteral("sql/seed/03_appcore_masterdata.sql");
    }
    // The base set-up has to run before the strings are loaded, because they are read from the
    // test database. The cache is emptied before the module registers itself, so no list loaded by
    // an earlier test can answer for this one.
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        apptest::AppDbTest::SetUp();
        Helper->LoadDbStrings();
        CacheManager().Reset();
        registerMasterData();
    }
    void TearDown() override
    {
        // Emptied before the base fixture takes its part down, so no cached list outlives the
        // database it was read from.
        CacheManager().Reset();
        apptest::AppDbTest::TearDown();
    }
    // Opens the window the way most of the currency tests need it. The unique_ptr owns the form,
    // so delete-on-close is turned off: otherwise closing the window would delete it and the
    // pointer would delete it a second time.
    std::unique_ptr<TGnrl_FrmCurrency> OpenCurrency()
    {
        std::unique_ptr<TGnrl_FrmCurrency> f(MakeForm<TGnrl_FrmCurrency>());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->SetPremissions(31);
        f->show();
        // Active, as a window a person works in: focus follows clicks.
        f->activateWindow();
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns one. When activation fails, the test goes on with the failure
        // recorded.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Gives all texts in the order shown. Comparing the result with a whole list checks the number
    // of messages as well as their wording.
    QStringList Texts() const
    {
        QStringList l;
        for (const auto &m : Msgs->Shown)
            l << m.Text;
        return l;
    }
};

// ---- the single-table editor over the currencies ----------------------------------------

TEST_F(MasterDataTest, CurrencyNewRecordSavesAndPostsItsId)
{
    auto f = OpenCurrency();
    ASSERT_TRUE(f->WorkTable()->Active());
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->EdtCode->isEnabled()) << "a system currency keeps its code";
    MsgCatcher msgs;
    // The list is loaded while there is still one currency. Were it first loaded after the save,
    // it would read two rows anyway and the later count would not prove that the save reloads it.
    TBiRecordList *cached = CacheManager().GetListByKey(10);
    cached->EnsureLoaded();
    ASSERT_EQ(cached->Count(), 1);

    f->DoCtrlKey('N');
    ASSERT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("New"));
    EXPECT_TRUE(f->EdtCode->isEnabled());
    guitest::typeText(f->EdtCode, QStringLiteral("2"));
    guitest::typeText(f->EdtNameA, QStringLiteral("دولار أمريكي"));
    guitest::typeText(f->EdtNameL, QStringLiteral("US Dollar"));
    EXPECT_EQ(f->EdtValue->text(), QStringLiteral("1.0000")) << "a new currency starts at the rate 1";
    // Entered by a click, the rate is selected: what is typed replaces it. Only digits
    // and one point reach it.
    QTest::mouseClick(f->EdtValue, Qt::LeftButton, Qt::NoModifier, QPoint(f->EdtValue->width() - 3, 5));
    // Key by key: 3 is taken, "a" dropped, the point and 7 taken, the quote and the second point
    // dropped, and 5 taken, which leaves 3.75.
    guitest::typeText(f->EdtValue, QStringLiteral("3a.7'.5"));
    EXPECT_EQ(f->EdtValue->text(), QStringLiteral("3.75"));
    QCoreApplication::processEvents();
    guitest::saveScreenshot(f.get(), QStringLiteral("currency-before-latin"));
    f->DoCtrlKey('S');
    msgs.Flush();

    // The id is given during the save, so it is read back by the code typed above. The later
    // queries and message checks build on it, hence the ASSERT that follows.
    const QString id = Scalar(QStringLiteral("SELECT CurId FROM glob_currency WHERE CurCode='2'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurNameA FROM glob_currency WHERE CurCode='2'")), QStringLiteral("دولار أمريكي"));
    // The rate is stored as a whole number of ten-thousandths: 3.75 becomes 37500, and 4.05
    // further down becomes 40500. This is why the edit shows four decimals.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Factor FROM glob_currency WHERE CurCode='2'")), QStringLiteral("37500"));
    const auto sent = msgs.Of(1143);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].W, 2);
    EXPECT_EQ(sent[0].L, id.toLongLong()) << "the message carries the new id itself";
    EXPECT_EQ(f->LastAddNewId(), id.toLongLong());
    EXPECT_EQ(cached->Count(), 2) << "the cached currencies are reloaded before the message goes out";
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Saved"));
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("2 / 2"));

    // A change of an existing record posts code 3 with its id.
    f->EdtNameL->setText(QStringLiteral("Dollar"));
    f->DoCtrlKey('S');
    msgs.Flush();
    ASSERT_EQ(msgs.Of(1143).size(), 2u);
    EXPECT_EQ(msgs.Of(1143)[1].W, 3);
    EXPECT_EQ(msgs.Of(1143)[1].L, id.toLongLong());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurNameL FROM glob_currency WHERE CurId=") + id), QStringLiteral("Dollar"));

    QCoreApplication::processEvents();
    guitest::saveScreenshot(f.get(), QStringLiteral("currency-after-latin"));
    // The order matters: the helper gets the new language, then the strings are loaded again, and
    // only then is the open window told to change its captions.
    Helper->SetLang(loArabic);
    Helper->LoadDbStrings();
    f->SetLang(loArabic);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Button(QStringLiteral("BtnSave"))->text(), QStringLiteral("حفظ"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LblCode"))->text(), QStringLiteral("الكود"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("بيانات العملات"));
    f->DoCtrlKey('N');
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("جديد"));
    guitest::typeText(f->EdtCode, QStringLiteral("3"));
    guitest::typeText(f->EdtNameA, QStringLiteral("يورو"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Euro"));
    QTest::mouseClick(f->EdtValue, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Typed with Arabic digits and the Arabic decimal separator. The edit turns them into Latin
    // digits and a point as they come in, so the stored factor does not depend on the keyboard
    // used.
    guitest::typeText(f->EdtValue, QStringLiteral("٤٫٠٥"));
    EXPECT_EQ(f->EdtValue->text(), QStringLiteral("4.05"));
    QCoreApplication::processEvents();
    guitest::saveScreenshot(f.get(), QStringLiteral("currency-before-arabic"));
    f->DoCtrlKey('S');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Factor FROM glob_currency WHERE CurCode='3'")), QStringLiteral("40500"));
    QCoreApplication::processEvents();
    guitest::saveScreenshot(f.get(), QStringLiteral("currency-after-arabic"));
    Helper->SetLang(loLatin);
}

// Saves a second currency with the code 1 that the seeded one already has, once in each window
// language, and expects an error that names the field by its own label.
TEST_F(MasterDataTest, CurrencyDuplicateCodeNamesTheKeyLabel)
{
    auto f = OpenCurrency();
    // Read once, before the loop. Only the window's language changes there and the helper keeps
    // its own, so the same label text is expected in both messages. What differs is the word
    // beside it and its place: before the label in English, after it in Arabic.
    const QString label = f->findChild<QLabel *>(QStringLiteral("LblCode"))->text();
    for (TLangOption lang : {loLatin, loArabic}) {
        Msgs->Shown.clear();
        f->SetLang(lang);
        f->DoCtrlKey('N');
        f->EdtCode->setText(QStringLiteral("1"));
        f->EdtNameA->setText(QStringLiteral("مكرر"));
        f->EdtNameL->setText(QStringLiteral("Twice"));
        EXPECT_FALSE(f->DoSave());
        ASSERT_FALSE(Msgs->Shown.isEmpty());
        EXPECT_EQ(Msgs->LastText(), lang == loLatin ? QStringLiteral("Duplicated ") + label : label + QStringLiteral(" مكرر"));
        EXPECT_EQ(Msgs->Shown.last().Icon, msiError);
        // Drops the refused record, so the second round begins from an existing record and not
        // from one still being added.
        f->DoCtrlKey('U');
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_currency")), QStringLiteral("1"));
}

TEST_F(MasterDataTest, CurrencyKeysMoveUndoAndRefuseSystemDelete)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES "
                        "(2,'2','يورو','Euro',40000),(3,'3','دينار','Dinar',120000)"));
    auto f = OpenCurrency();
    MsgCatcher msgs;
    // The window opens on the last record, here the third of three.
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("3 / 3"));
    // The arrows follow a right-to-left reading: Right goes to the first record and Left to the
    // last, Down to the next and Up to the one before. The steps below visit 1 (Riyal), 2 (Euro),
    // 3 (Dinar) and 2 again.
    f->DoAltKey(VK::Right);
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("1 / 3"));
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Saudi Riyal"));
    f->DoAltKey(VK::Down);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Euro"));
    EXPECT_EQ(f->EdtValue->text(), QStringLiteral("4.0000"));
    f->DoAltKey(VK::Left);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Dinar"));
    f->DoAltKey(VK::Up);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Euro"));

    // Undo of a new record goes back to the record before it.
    f->DoCtrlKey('N');
    EXPECT_TRUE(f->EdtNameL->text().isEmpty());
    f->DoCtrlKey('U');
    EXPECT_FALSE(f->IsNewRecord());
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Euro"));

    // Deleting while adding does nothing; the system currency is refused.
    f->DoCtrlKey('N');
    EXPECT_FALSE(f->DoDelete());
    f->DoCtrlKey('U');
    // The first record is the seeded system currency. The messages are cleared after the move, so
    // the list compared below holds only what the deletion says.
    f->DoAltKey(VK::Right);
    Msgs->Shown.clear();
    f->DoCtrlKey('D');
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("A system record cannot be deleted")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_currency WHERE CurId=1")), QStringLiteral("1"));

    // An ordinary currency goes, and the list-changed message goes out (twice, as the
    // currency window repeats it after the editor's own).
    f->DoAltKey(VK::Left);
    f->DoCtrlKey('D');
    msgs.Flush();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_currency WHERE CurId=3")), QStringLiteral("0"));
    const auto sent = msgs.Of(1143);
    ASSERT_EQ(sent.size(), 2u);
    // W is 1 for a deletion, and L still carries the id although the row is already gone from the
    // table.
    EXPECT_EQ(sent[0].W, 1);
    EXPECT_EQ(sent[0].L, 3);
    EXPECT_EQ(sent[1].L, 3);

    // Saving an unmodified record does nothing.
    EXPECT_FALSE(f->DoSave());
    // Without the report engine registered the list is not printed.
    EXPECT_FALSE(f->DoPrint());
}

// A currency window that draws its codes itself. The test sets Next, and each save without a typed
// code asks NewCode for it, so the test decides whether the drawn code is free or taken.
class TAutoCodeCurrency : public TGnrl_FrmCurrency
{
public:
    using TGnrl_FrmCurrency::TGnrl_FrmCurrency;
    // The base class sets up the window first; after that the name of the setting that switches
    // automatic codes on is given. Without this name the window has no setting to look at and
    // expects a typed code.
    void DoMyInitialize(quint32 &M, quint32 &F, TLangOption &D) override
    {
        TGnrl_FrmCurrency::DoMyInitialize(M, F, D);
        SetAuoCodeSetting(QStringLiteral("AutoCurCode"));
    }
    // Next is not advanced, so two saves in a row draw the same code. The second half of the test
    // relies on this to force a clash.
    void NewCode(QString &Code) override { Code = Next; }
    QString Next;
};

TEST_F(MasterDataTest, AutomaticCodesComeInsideTheSaveAndGoOnFailure)
{
    Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('AutoCurCode', '1')"));
    // The setting is inserted first, then the settings are read again, and only then is the window
    // made, so that it finds automatic codes switched on.
    Helper->GetSettings();
    std::unique_ptr<TAutoCodeCurrency> f(MakeForm<TAutoCodeCurrency>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    ASSERT_TRUE(f->IsAutoCode());
    f->DoNew();
    f->EdtNameA->setText(QStringLiteral("دينار"));
    f->Next = QStringLiteral("77");
    ASSERT_TRUE(f->DoSave()) << "no code is typed: the window draws it";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurNameA FROM glob_currency WHERE CurCode='77'")), QStringLiteral("دينار"));
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("77"));

    // A drawn code that is taken already: the save fails, is rolled back and the code is emptied.
    f->DoNew();
    f->EdtNameA->setText(QStringLiteral("آخر"));
    // Next is still "77", the code of the record just saved, so the insert breaks the unique key.
    // Emptying the edit lets a later save draw a fresh code instead of trying the refused one
    // again.
    EXPECT_FALSE(f->DoSave());
    EXPECT_TRUE(f->EdtCode->text().isEmpty());
    // The two rows are the seeded currency and the one with code 77; nothing of the failed save is
    // left.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_currency")), QStringLiteral("2"));
    EXPECT_EQ(Exec(QStringLiteral("INSERT INTO glob_currency (CurCode) VALUES ('X')")), 1)
        << "no transaction is left open";
    // This is the proof for the line before it: had the failed save left a transaction open, the
    // insert of X would belong to it and this ROLLBACK would take X away. X is still there, so the
    // insert was committed on its own.
    EXPECT_EQ(Exec(QStringLiteral("ROLLBACK")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_currency WHERE CurCode='X'")), QStringLiteral("1"));
}

TEST_F(MasterDataTest, TypedCodeMovesOrStartsANewRecord)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL) VALUES (2,'E','يورو','Euro')"));
    auto f = OpenCurrency();
    f->DoAltKey(VK::Right);
    // The first record is the system currency, whose code edit is disabled. It is enabled by hand
    // so that a code can be entered over it.
    f->EdtCode->setEnabled(true);
    f->EdtCode->setText(QStringLiteral("E"));
    bool cancel = false;
    // The handler is called directly, without moving the focus. A code that belongs to another
    // record moves the window there, and cancel comes back true so that the focus stays in the
    // code edit.
    f->BeforeLeaveControl(f->EdtCode, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Euro"));

    // An unknown code leads to a question whether to start a new record. The answer is set
    // beforehand, as the fake message box replies at once, and the typed code is carried over into
    // the new record.
    Msgs->Answer = msbYes;
    f->EdtCode->setText(QStringLiteral("ZZ"));
    f->BeforeLeaveControl(f->EdtCode, cancel);
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("ZZ"));
}

TEST_F(MasterDataTest, GotoMovesOnlyWhenConfirmed)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL) VALUES "
                        "(2,'2','يورو','Euro'),(3,'3','دينار','Dinar')"));
    auto f = OpenCurrency();
    // The dialog blocks inside DoCtrlKey until it is closed, so the code that works in it has to
    // be handed over before the key is sent.
    guitest::onNextModal([](QWidget *w) {
        auto *spin = w->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
        // The dialog opens on the current record, which is 3 after opening. The value is changed
        // to 1, so the panel checked later can only read "1 / 3" if OK really moved the window.
        EXPECT_EQ(spin->value(), 3);
        spin->setValue(1);
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    f->DoCtrlKey('G');
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("1 / 3"));
    guitest::onNextModal([](QWidget *w) {
        w->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"))->setValue(3);
        w->findChild<QPushButton *>(QStringLiteral("BtnCancel"))->click();
    });
    f->DoGoto();
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("1 / 3")) << "a cancelled dialog does not move";
}

TEST_F(MasterDataTest, WorkersWindowShowsOneTypeAndSavesTypeAndMessage)
{
    // One row for each reason to be shown or left out: Sami has the first type and is shown, Ali
    // has another type, and the third has the first type but is a system worker.
    Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId, IsSystem) "
                        "VALUES (1,'1','سامي','Sami',1,1,0),(2,'2','علي','Ali',1,3,0),(3,'3','نظام','System',1,1,1)"));
    std::unique_ptr<TGnrl_FrmWorkers> f(MakeForm<TGnrl_FrmWorkers>());
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    // The second kind is not offered.
    ASSERT_EQ(f->CmbManType->count(), 3);
    // The second line of the list carries type 3, so a line's position is not its type id. Code
    // that needs the type has to read the item data.
    EXPECT_EQ(f->CmbManType->itemData(1).toInt(), 3);
    EXPECT_EQ(f->WorkTable()->GetRowCount(), 1) << "system workers are not shown";
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Sami"));
    MsgCatcher msgs;
    f->DoNew();
    f->EdtCode->setText(QStringLiteral("4"));
    f->EdtNameA->setText(QStringLiteral("خالد"));
    ASSERT_TRUE(f->DoSave());
    msgs.Flush();
    // The type was never entered: the save takes it from the kind the window is showing, which is
    // 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WtypeId FROM glob_workers WHERE WorkerCode='4'")), QStringLiteral("1"));
    ASSERT_EQ(msgs.Of(1050).size(), 1u);
    EXPECT_EQ(msgs.Of(1050)[0].W, 2);
    EXPECT_EQ(msgs.Of(1050)[0].L, Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='4'")).toLongLong());
}

// ---- searches ------------------------------------------------------------------------------

TEST(MakeNameCond, ConditionsAndTypedText)
{
    // One row of the table below: the typed value, how it is to be matched, the option bits and
    // the exact SQL expected for the column Name.
    struct Case {
        QString Value;
        TNameSearchMethode Nst;
        TNameSearchParams P;
        QString Want;
    };
    // By default both sides go through UPPER; the case-sensitive bit and the exact match leave it
    // out. Each word of "ab cd" gets its own wild card. The doubled backslash before a typed % or
    // _ is needed because MySQL reads the text twice: the string literal turns two into one, and
    // LIKE then takes the remaining one as "the next sign stands for itself". The closing blank is
    // part of the expected text.
    const Case cases[] = {
        {QStringLiteral("ab cd"), nsmWordsStart, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('ab% cd%')) ")},
        {QStringLiteral("ab"), nsmAnyPart, NspBit(nspCaseSinstive), QStringLiteral("(Name LIKE '%ab%') ")},
        {QStringLiteral("ab"), nsmStartWith, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('ab%')) ")},
        {QStringLiteral("ab"), nsmActualValue, 0, QStringLiteral("(Name = 'ab') ")},
        {QStringLiteral("a*b"), nsmUseAstrisk, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('a%b')) ")},
        // Typed quotes stay inside the literal; typed wild cards match themselves.
        {QStringLiteral("o'x"), nsmStartWith, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('o\\'x%')) ")},
        {QStringLiteral("a%b"), nsmStartWith, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('a\\\\%b%')) ")},
        {QStringLiteral("a_b"), nsmAnyPart, 0, QStringLiteral("(UPPER(Name) LIKE UPPER('%a\\\\_b%')) ")},
        {QStringLiteral("x' OR '1'='1"), nsmActualValue, 0, QStringLiteral("(Name = 'x\\' OR \\'1\\'=\\'1') ")},
        {QStringLiteral("a.b"), nsmStartWith, NspBit(nspUseRegExp), QStringLiteral("(Name REGEXP 'a\\\\.b') ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TBaseSearch::MakeNameCond(QStringLiteral("Name"), c.Value, c.Nst, c.P), c.Want) << c.Value.toStdString();
    // With both switches off, a code matches by its beginning. TCurSearch below passes true for
    // the first switch to get an exact match.
    EXPECT_EQ(TBaseSearch::MakeCodeCond(QStringLiteral("Code"), QStringLiteral("12"), false, false),
              QStringLiteral("(UPPER(Code) LIKE UPPER('12%')) "));
    // No conditions give an empty string and not a lone WHERE, so the result can be put behind the
    // table name in either case.
    EXPECT_EQ(TBaseSearch::CondsListToString({}), QString());
    EXPECT_EQ(TBaseSearch::CondsListToString({QStringLiteral("(a=1)"), QStringLiteral("(b=2)")}),
              QStringLiteral(" WHERE (a=1) AND (b=2)"));
}

// The smallest useful search: it names the fields, table and order, and turns the typed code or
// name into conditions. Counting, loading and finding by code are left to the base class.
class TCurSearch : public TBaseSearch
{
public:
    using TBaseSearch::TBaseSearch;
    QString GetFields() override { return QStringLiteral("CurId, CurCode, CurNameA, CurNameL"); }
    QString GetTables() override { return QStringLiteral("glob_currency"); }
    QString GetSort() override { return QStringLiteral("ORDER BY CurId"); }
    // The list is cleared first because one search object is used for several searches, and old
    // conditions would narrow the next one. A name search without a name adds no condition, so it
    // matches every row; the thousand-row test depends on this.
    void BuildConds() override
    {
        FConds.clear();
        if (FSearchType == sistCode)
            FConds << MakeCodeCond(QStringLiteral("CurCode"), FItemCode, true, false);
        else if (!FItemName.isEmpty())
            FConds << MakeNameCond(QStringLiteral("CurNameL"), FItemName, FSearchParams->NameSearchType,
                                   FSearchParams->NameSearchParams);
    }
};

// A search window over TCurSearch with a plain two-column grid. It supplies the grid, the search
// and the text of each cell, and the base class does the rest.
class TCurSearchFrm : public TGnrl_BaseFrmSearch
{
public:
    explicit TCurSearchFrm(QWidget *AOwner = nullptr) : TGnrl_BaseFrmSearch(AOwner)
    {
        auto *g = new QTableWidget(0, 2, ClientArea());
        g->setObjectName(QStringLiteral("WorkGrid"));
        SetWorkGrid(g);
    }
    std::unique_ptr<TBaseSearch> GetSearchClass() override
    {
        std::unique_ptr<TBaseSearch> s(new TCurSearch);
        s->Initialize();
        return s;
    }
    // Index counts the results, not the database ids. Column 0 shows the code and the other column
    // the Latin name.
    void GetGridText(int ACol, int Index, QString &Text) override
    {
        auto *r = FSearch->Results()->GetItems(Index);
        Text = ACol == 0 ? r->Code() : r->GetAL(loLatin);
    }
};

TEST_F(MasterDataTest, SearchWindowWarnsAboveAThousandAndKeepsOpenAfterAPick)
{
    // 1000 rows besides the seed row.
    QStringList rows;
    // Ids start at 2 because the seeded currency holds 1. The loop adds 1000 rows, which makes
    // 1001 in all, one more than the window shows without asking.
    for (int i = 2; i <= 1001; ++i)
        rows << QStringLiteral("(%1,'C%1','ع','Cur %1')").arg(i);
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL) VALUES ") + rows.join(QLatin1Char(',')));
    std::unique_ptr<TCurSearchFrm> f(MakeForm<TCurSearchFrm>());
    f->show();
    std::vector<quint32> picked;
    TSearchParams p;
    // Accept is the caller's answer to the window: true means the record was taken, so it leaves
    // the list and the window stays for the next pick; false closes the window.
    p.CallBack = [&](TBaseSearchResult *r, bool &Accept) {
        picked.push_back(r->Id());
        Accept = true;
    };
    f->SetSearchParams(p);

    // 1001 rows: the question comes first, No leaves the grid empty.
    Msgs->Shown.clear();
    Msgs->Answer = msbNo;
    f->DisplayRecords();
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("1001 records match, do you want to show them?"));
    // The grid keeps two rows even with nothing in it, so its row count does not tell whether
    // anything was found. The number of results does.
    EXPECT_EQ(f->GridRowCount(), 2);
    EXPECT_EQ(f->Search()->Results()->Count(), 0);

    // 1000 rows: no question.
    Exec(QStringLiteral("DELETE FROM glob_currency WHERE CurId=1001"));
    Msgs->Shown.clear();
    Msgs->Answer = msbOk;
    f->DisplayRecords();
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("1000 records found"));
    EXPECT_EQ(f->Search()->Results()->Count(), 1000);

    // A pick hands the row over, removes it and keeps the window open.
    f->WorkGrid->setCurrentCell(1, 0);
    // Results are sorted by id and row 1 is the second of them, hence id 2 in the callback. One
    // result fewer, 999, shows that the picked row was removed.
    f->SendCurrentItem();
    EXPECT_EQ(picked, std::vector<quint32>{2});
    EXPECT_EQ(f->Search()->Results()->Count(), 999);
    EXPECT_TRUE(f->isVisible());

    // A refused pick closes the window.
    f->SetSearchParams([] {
        TSearchParams q;
        q.CallBack = [](TBaseSearchResult *, bool &Accept) { Accept = false; };
        return q;
    }());
    f->SendCurrentItem();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(MasterDataTest, SearchByTypedNameCannotWidenTheMatch)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL) VALUES "
                        "(2,'2','أ','Euro'),(3,'3','ب','50% Off'),(4,'4','ج','O''Hara')"));
    auto s = MakeSearch<TCurSearch>();
    // With a match on any part, an unescaped % would fit all four rows. Counting exactly one
    // therefore shows that only "50% Off" was matched.
    s->SearchParams()->NameSearchType = nsmAnyPart;
    s->SetItemName(QStringLiteral("%"));
    EXPECT_EQ(s->SearchCount(), 1) << "a typed % matches only itself";
    // Checks two things at once: the quote stays inside the literal, and the small letters still
    // find O'Hara because both sides are compared in capitals.
    s->SetItemName(QStringLiteral("o'h"));
    EXPECT_EQ(s->SearchCount(), 1);
    TBaseSearchResult *r = nullptr;
    EXPECT_TRUE(s->SearchByCode(QStringLiteral("3"), r));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Id(), 3u);
    // The text is compared as a code like any other, and since no currency has it, nothing is
    // found. Read as SQL, it would have matched every row.
    EXPECT_FALSE(s->SearchByCode(QStringLiteral("' OR ''='"), r));
}

// Tells the search helper which search to create; the handling of the edit, the Enter key and the
// callbacks is in the base class.
class TCurSearchGUI : public TBaseSearchGUI
{
public:
    std::unique_ptr<TBaseSearch> CreateSearch() override { return MakeSearch<TCurSearch>(); }
};

TEST_F(MasterDataTest, SearchHelperFindsTheTypedCodeOnEnter)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL) VALUES (2,'E','يورو','Euro')"));
    TCurSearchGUI gui;
    gui.Initialize();
    QLineEdit edt;
    QComboBox combo;
    std::vector<QString> got;
    int notFound = 0;
    gui.OnNotFound = [&](TBaseSearchGUI *) { ++notFound; };
    gui.SetWorkData(&combo, &edt, nullptr, [&](TBaseSearchResult *r, bool &Accept) {
        got.push_back(r->GetAL(loLatin));
        Accept = true;
    });
    // The blanks around the code are ignored for the search, yet the edit keeps the text exactly
    // as typed.
    edt.setText(QStringLiteral(" E "));
    QTest::keyClick(&edt, Qt::Key_Return);
    EXPECT_EQ(got, std::vector<QString>{QStringLiteral("Euro")});
    EXPECT_EQ(edt.text(), QStringLiteral(" E "));
    // Taken as a pattern, "E%" would find the record E again. The callback count stays at 1 and
    // the not-found handler runs instead.
    edt.setText(QStringLiteral("E%"));
    QTest::keyClick(&edt, Qt::Key_Return);
    EXPECT_EQ(got.size(), 1u) << "a code search is exact";
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(edt.text(), QStringLiteral("E%")) << "a code not found stays to be put right";
}

// ---- dialogs -------------------------------------------------------------------------------

TEST_F(MasterDataTest, GotoDialogClampsAndRefusesZero)
{
    TDlgGotoRecord d;
    d.SetMaxValue(50);
    d.SetMaxValue(0);
    EXPECT_EQ(d.MaxValue(), 50) << "a maximum of 0 leaves the previous one";
    // 80 lies above the maximum of 50, so the dialog opens with 50 in its edit.
    d.SetSelected(80);
    bool stayedOpen = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *e = w->findChild<TMyIntEdit *>(QStringLiteral("DlgEdtValue"));
        EXPECT_EQ(e->text(), QStringLiteral("50"));
        e->setText(QStringLiteral("0"));
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        // Taken between the two clicks, while the handler is still inside Execute. The 0 must
        // leave the dialog open; the 7 then closes it, and Execute returns true.
        stayedOpen = w->isVisible();
        e->setText(QStringLiteral("7"));
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(d.Selected(), 7);
}

TEST_F(MasterDataTest, ListAndNamesDialogsNeedTheirData)
{
    // Declared before the dialog that gets its address, so the list is still alive when the dialog
    // is destroyed.
    TBiRecordList items;
    for (int i = 1; i <= 2; ++i) {
        auto *r = new TBiRecord;
        r->SetId(quint32(i));
        r->SetAL(loLatin, QStringLiteral("Safe %1").arg(i));
        r->SetAL(loArabic, QStringLiteral("خزينة %1").arg(i));
        items.Add(r);
    }
    TDlgListBox d;
    d.SetItems(&items);
    bool stayed = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *l = w->findChild<QListWidget *>(QStringLiteral("DlgLstItems"));
        EXPECT_EQ(l->count(), 2);
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        stayed = w->isVisible();
        // Since OK was refused, the dialog has to be closed here, or Execute would not return.
        // Rejecting it makes Execute give false.
        static_cast<QDialog *>(w)->reject();
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(stayed) << "OK needs a selected line";

    TDlgBiRecord b;
    guitest::onNextModal([&](QWidget *w) {
        guitest::typeText(b.EditCode(), QStringLiteral("7"));
        guitest::typeText(b.EditNameA(), QStringLiteral("اسم"));
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    EXPECT_TRUE(b.Execute()) << "an empty Latin name is allowed";
    EXPECT_EQ(b.Data()->GetAL(loArabic), QStringLiteral("اسم"));

    // Both names go in as the starting texts and would be replaced on OK. The handler empties the
    // Arabic name, has OK refused and then cancels, so the variable must still hold its old value
    // at the end.
    QString a = QStringLiteral("أ"), l = QStringLiteral("L");
    guitest::onNextModal([&](QWidget *w) {
        auto *f = static_cast<TGnrl_DlgSimpleNames *>(w);
        f->EdtNameA->clear();
        f->BtnOk->click();
        EXPECT_TRUE(f->isVisible());
        f->BtnCancel->click();
    });
    EXPECT_FALSE(InputBoxNames(a, l, QStringLiteral("Names")));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Please enter Arabic name"));
    EXPECT_EQ(a, QStringLiteral("أ"));
}

TEST_F(MasterDataTest, CurrencyDialogKeepsTheRateWithFourDecimals)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES (2,'2','يورو','Euro',40000)"));
    TCurrencyDlg d;
    d.SetCurrencyId(2);
    // With this on, accepting the dialog also writes the rate to the currency table. The checks
    // below look for the new factor in three places: the dialog's own currency, the table and the
    // cached list.
    d.SetAutoUpdateCurrencyFactor(true);
    guitest::onNextModal([&](QWidget *w) {
        EXPECT_EQ(d.Combo()->currentData().toInt(), 2);
        d.Edit()->setText(QStringLiteral("3.75"));
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Currency()->Factor(), 37500);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Factor FROM glob_currency WHERE CurId=2")), QStringLiteral("37500"));
    // The cached list hands out general records, so the cast is checked before the rate is read.
    // List 10 holds the currencies.
    auto *c = dynamic_cast<TCurrency *>(CacheManager().GetListByKey(10)->ItemById(2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Factor(), 37500) << "the cached list shows the new rate at once";
}

// ---- binding and pickers --------------------------------------------------------------------

TEST_F(MasterDataTest, BounderShowsIdsNotPositions)
{
    Exec(QStringLiteral("CREATE TABLE t_bound (Id INT PRIMARY KEY, Kind INT NULL, Flag INT NULL, Name VARCHAR(20))"));
    // The first row has the awkward values: a Kind the combo does not offer, a Flag that is NULL
    // and a Name with blanks around it. The second row has ordinary ones.
    Exec(QStringLiteral("INSERT INTO t_bound VALUES (1, 7, NULL, ' 12 '), (2, 12, 1, 'x')"));
    TAbstractTable t;
    ASSERT_TRUE(AppEngine->OpenTable(&t, QStringLiteral("t_bound"), QStringLiteral("Id, Kind, Flag, Name"),
                                     QStringLiteral("1,0,0,0")));
    QComboBox combo;
    combo.addItem(QStringLiteral("twelve"), 12);
    combo.addItem(QStringLiteral("three"), 3);
    QCheckBox chk;
    QLineEdit edit;
    // Declared after the table and the controls, so it is destroyed before them and never holds a
    // control that is gone.
    TBounder b;
    // The number is the field's position in the opened field list, counted from 0: Kind is 1, Flag
    // is 2 and Name is 3.
    b.AddItem(&combo, 1);
    b.AddItem(&chk, 2);
    b.AddItem(&edit, 3);
    b.SetRecordSet(&t);
    b.SetEnabled(true);
    t.First();
    EXPECT_EQ(combo.currentIndex(), -1) << "7 is not in the list";
    QVariant v;
    b.GetControlData(&combo, v);
    EXPECT_EQ(v.toLongLong(), 7) << "a value the list does not offer is given back as it was, not as 0";
    // A NULL flag shows as not checked and is read back as 0, so the difference between NULL and 0
    // does not survive the check box.
    EXPECT_FALSE(chk.isChecked());
    b.GetControlData(&chk, v);
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_EQ(edit.text(), QStringLiteral(" 12 "));
    // The combo is searched by item data after the blanks are removed, so " 12 " selects the line
    // with 12. The edit above keeps the blanks, as they may be part of the text.
    b.PutControlData(&combo, QStringLiteral(" 12 "));
    EXPECT_EQ(combo.currentIndex(), 0);
    t.Next();
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(chk.isChecked());
    // Closing the table empties the bound controls and switches the binding off, so no values of
    // the last record stay on the screen.
    t.SetActive(false);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(chk.isChecked());
    EXPECT_FALSE(b.Enabled());
}

TEST_F(MasterDataTest, PickersAnswerWithoutAWindowForOneRecord)
{
    TBiRecord one;
    one.SetId(42);
    // With nothing to choose from the answer is 0, which stands for no record. A single candidate
    // is returned directly, without a window.
    EXPECT_EQ(PickUserRecord({}, 0, false), 0);
    EXPECT_EQ(PickUserRecord({{QStringLiteral("Main safe"), &one}}, 0, false), 42);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    TBiRecord two;
    two.SetId(43);
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TGnrl_FrmUserSafes *>(w);
        EXPECT_EQ(f->CmSafes->currentIndex(), 1) << "the remembered safe is selected";
        f->BtnOk->click();
    });
    // 43 is the remembered id and belongs to the second entry, so the window opens with index 1
    // selected. Accepting it as it stands returns 43.
    EXPECT_EQ(PickUserRecord({{QStringLiteral("A"), &one}, {QStringLiteral("B"), &two}}, 43, false), 43);
    guitest::onNextModal([](QWidget *w) { static_cast<TGnrl_FrmUserSafes *>(w)->BtnCancel->click(); });
    // Cancel gives 0 and not the remembered 43, so a caller can tell a cancelled choice from a
    // confirmed one.
    EXPECT_EQ(PickUserRecord({{QStringLiteral("A"), &one}, {QStringLiteral("B"), &two}}, 43, true), 0);
}

// Safes of a test table as the cached list of the user's safes.
class TTestSafes : public TCacheList
{
public:
    // The key under which the cache manager finds this list; it has to differ from that of every
    // other registered list, such as 10 for the currencies.
    quint32 CacheKey() const override { return 901; }
    TUserDataType UserDataType() const override { return udtSafes; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override
    {
        return AppEngine->CreateRecordSet(QStringLiteral("SELECT SafeId, SafeCode, SafeNameA, SafeNameL FROM t_safes"));
    }
};

TEST_F(MasterDataTest, SelectUserSafeWithOneAllowedSafeAsksNothing)
{
    Exec(QStringLiteral("CREATE TABLE t_safes (SafeId INT PRIMARY KEY, SafeCode VARCHAR(10), SafeNameA VARCHAR(30), "
                        "SafeNameL VARCHAR(30))"));
    Exec(QStringLiteral("INSERT INTO t_safes VALUES (1,'1','الرئيسية','Main'),(2,'2','الفرعية','Second')"));
    // The user may already be in the seeded data. IGNORE keeps the existing row in that case
    // instead of failing on the key.
    Exec(QStringLiteral("INSERT IGNORE INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) "
                        "VALUES (1, 'admin', 1, 0, 'Administrator')"));
    // Of the two safes the user is allowed only number 2. With one candidate left the picker must
    // return it without asking.
    Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (1, 1, 2)"));
    // The list, the current user and the pickers are all in place before the first call, since the
    // choice is made from the cached safes that this user is allowed.
    RegisterCacheList<TTestSafes>(QStringLiteral("TTestSafes"));
    Helper->WorkUser().UserId = 1;
    registerUserPickers();
    // SelectUserSafe is a hook that registerUserPickers fills in. The ASSERT stops the test before
    // an empty hook is called.
    ASSERT_TRUE(bool(Helper->SelectUserSafe));
    EXPECT_EQ(Helper->SelectUserSafe(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The choice is also remembered in the helper, not only returned, so later code can ask for
    // it.
    EXPECT_EQ(Helper->SelectedSafe(), 2);
}

} // namespace

// Runs the same steps in each language and gathers every text on the way: messages, window
// captions and status panels. In the end each text is checked for letters of the other language.
TEST_F(MasterDataTest, WindowsAndMessagesShowOneLanguage)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        // The language is kept in two places, the helper and this global, and both are set before
        // the strings are loaded and the windows are made.
        WorkLang = lang;
        Helper->LoadDbStrings();
        Msgs->Shown.clear();
        QStringList texts;
        std::unique_ptr<TGnrl_FrmCurrency> cur(MakeForm<TGnrl_FrmCurrency>());
        cur->setAttribute(Qt::WA_DeleteOnClose, false);
        cur->SetPremissions(31);
        cur->show();
        std::unique_ptr<TGnrl_FrmWorkerTypes> types(MakeForm<TGnrl_FrmWorkerTypes>());
        types->setAttribute(Qt::WA_DeleteOnClose, false);
        // The worker types and this dialog are never shown; their captions are read all the same,
        // because shownTexts does not need an open window.
        std::unique_ptr<TFrm_GotoRecord> go(MakeForm<TFrm_GotoRecord>());
        // The messages of a new record: its status, a missing code, a rate that is no
        // number, the saved record, a window not there yet, a server error and a lost
        // connection.
        cur->DoCtrlKey('N');
        texts << cur->StatusPanelText(2);
        guitest::typeText(cur->EdtNameA, QStringLiteral("دينار"));
        // The three saves end at different points: the first for want of a code, the second at the
        // rate, and the third succeeds. Each leaves a message in Shown, and the notice about the
        // missing window makes the fourth that is asked for below.
        cur->DoSave();
        guitest::typeText(cur->EdtCode, QStringLiteral("7"));
        cur->EdtValue->setText(QStringLiteral("99999999999999999"));
        cur->DoSave();
        cur->EdtValue->setText(QStringLiteral("3.5"));
        cur->DoSave();
        ShowNotAvailableMsg(QStringLiteral("TStore_FrmItemsNew"));
        // These functions return their text instead of showing it, so it is added directly and not
        // found among the shown messages.
        texts << Helper->ServerErrorText(1205, QString()) << Helper->ServerLostQuestion(QString())
              << Helper->SaveLostText(QString());
        for (const auto &m : Msgs->Shown)
            texts << m.Text;
        ASSERT_GE(Msgs->Shown.size(), 4) << texts.join(QStringLiteral(" | ")).toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{cur.get(), types.get(), go.get()})
            texts << shownTexts(w);
        for (int p = 0; p < 3; ++p)
            texts << cur->StatusPanelText(p);
        for (const QString &t : texts) {
            if (lang == loLatin)
                EXPECT_FALSE(std::any_of(t.begin(), t.end(), isArabicLetter)) << "English: " << t.toStdString();
            else
                EXPECT_TRUE(latinWords(t).isEmpty()) << "Arabic: " << t.toStdString();
        }
        // The refusal of a rate that is no number names the field.
        const QString rate = cur->findChild<QLabel *>(QStringLiteral("LblValue"))->text();
        EXPECT_TRUE(std::any_of(Msgs->Shown.begin(), Msgs->Shown.end(),
                                [&rate](const apptest::ShownMsg &m) { return m.Text.contains(rate); }))
            << rate.toStdString();
    }
    // WorkLang is a global and outlives the test, so the Latin setting is put back for the tests
    // that run after this one.
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
}
