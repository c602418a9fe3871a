#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "../appcore/KeyboardTyping.h"
#include "SettingsWinTest.h"
#include "admin/settings/SettingsLocals.h"

namespace admintest {
namespace {

// A sheet of one edit over the key "TestKey", with the answers a case gives it.
class TTestSheet : public TAdmin_SettingTab
{
public:
    explicit TTestSheet(QWidget *AOwner = nullptr) : TAdmin_SettingTab(AOwner)
    {
        Edit = new QLineEdit(ClientArea());
        Edit->setObjectName(QStringLiteral("EdtTest"));
        // The layout installs itself on the client area through its parent argument, so layout()
        // on the next line is not null. The area then owns the edit and deletes it with itself.
        new QVBoxLayout(ClientArea());
        ClientArea()->layout()->addWidget(Edit);
    }
    void PutDataToControls() override
    {
        ++Puts;
        PutText(Edit, QStringLiteral("TestKey"));
    }
    void GetDataFromControls() override
    {
        // The edit's value is taken before the raise, so RaiseInCollect breaks off with a value
        // already collected. That shows a half-finished collection does not reach the table.
        GetText(Edit, QStringLiteral("TestKey"));
        if (Raise == RaiseInCollect)
            throw std::runtime_error("collect broke");
        // QMap walks its keys in sorted order, so extra values are set in key order whatever order
        // the case added them in.
        for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
            SetValue(it.key(), it.value());
    }
    bool CanLeaveSheet() override { return CanLeave; }
    bool CheckData() override
    {
        if (Raise == RaiseInCheck)
            throw std::runtime_error("check broke");
        return Check;
    }
    // Without a statement the step succeeds and leaves the database alone; otherwise a negative
    // result from the engine makes the sheet fail the save.
    bool SaveSheetData() override { return FollowUp.isEmpty() || AppBaseEngine->ExecuteSimpleQuery(FollowUp) >= 0; }
    void AfterSaveDone() override { ++AfterSave; }

    enum { RaiseNot, RaiseInCheck, RaiseInCollect };
    QLineEdit *Edit = nullptr;
    // How often the controls were filled; a second fill would overwrite what the user typed.
    int Puts = 0;
    // How often the sheet was told of a finished save; it has to stay 0 after a failed one.
    int AfterSave = 0;
    bool CanLeave = true;
    bool Check = true;
    int Raise = RaiseNot;
    QString FollowUp; // a statement the sheet writes in the save
    QMap<QString, QString> Extra;
};
// A second class under its own name, so that two sheets can be registered and told apart in
// messages. It edits the same key as the first.
class TTestSheet2 : public TTestSheet
{
public:
    using TTestSheet::TTestSheet;
};

class SettingsWindow : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it empties the registries, so sheets registered earlier would be
        // lost.
        SettingsWinTest::SetUp();
        // An index past the end appends, so TTestSheet becomes sheet 0 and TTestSheet2 sheet 1,
        // the numbers the cases use.
        RegisterSettingsSheet<TTestSheet>(100, QStringLiteral("TTestSheet"));
        RegisterSettingsSheet<TTestSheet2>(100, QStringLiteral("TTestSheet2"));
        Store(QStringLiteral("TestKey"), QStringLiteral("old"));
        Store(QStringLiteral("OtherKey"), QStringLiteral("kept"));
    }
    // Null until the sheet has been chosen once. The static cast holds because both registered
    // classes are or derive from TTestSheet, and neither declares Q_OBJECT, which qobject_cast
    // would need.
    TTestSheet *Sheet(TAdmin_FrmSettings *F, int I) { return static_cast<TTestSheet *>(F->Sheet(I)); }
};

// The list grows as B; B C; A B C; A A2 B C: index 100 appends, while 0 and 1 insert before the
// entry already there. Removing "a2" takes out "A2", so case is ignored, and an unknown name
// changes nothing; C then moves from index 3 to 2.
TEST(SettingsRegistry, InsertsAtTheIndexOrAtTheEnd)
{
    TSettingSheetRegistry r;
    auto cls = [](const char *Name) { return TSettingSheetClass{QString::fromLatin1(Name), {}}; };
    r.Register(100, cls("B"));
    r.Register(100, cls("C"));
    r.Register(0, cls("A"));
    r.Register(1, cls("A2"));
    QStringList names;
    for (const auto &c : r.Classes())
        names << c.ClassName;
    EXPECT_EQ(names, (QStringList{"A", "A2", "B", "C"}));
    r.UnRegister(QStringLiteral("a2"));
    r.UnRegister(QStringLiteral("missing"));
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.IndexOf(QStringLiteral("C")), 2);
}

TEST_F(SettingsWindow, SheetsAreMadeWhenFirstChosenAndFilledOnce)
{
    auto *f = Open<TAdmin_FrmSettings>();
    ASSERT_EQ(f->SheetCount(), 2);
    EXPECT_EQ(f->CmbTabs->count(), 2);
    EXPECT_EQ(f->CmbTabs->item(1)->text(), QStringLiteral("TTestSheet2"));
    ASSERT_TRUE(Sheet(f, 0));
    EXPECT_FALSE(Sheet(f, 1));
    EXPECT_EQ(Sheet(f, 0)->Edit->text(), QStringLiteral("old"));
    apptest::TypeText(Sheet(f, 0)->Edit, QStringLiteral("ي"), false);
    f->ChooseSheet(1);
    ASSERT_TRUE(Sheet(f, 1));
    EXPECT_EQ(f->Pgc->currentIndex(), 1);
    f->ChooseSheet(0);
    // Still one fill after leaving and coming back, so the typed letter survives behind the stored
    // "old".
    EXPECT_EQ(Sheet(f, 0)->Puts, 1);
    EXPECT_EQ(Sheet(f, 0)->Edit->text(), QStringLiteral("oldي"));
}

TEST_F(SettingsWindow, ASheetThatCannotBeLeftKeepsItsEntry)
{
    auto *f = Open<TAdmin_FrmSettings>();
    Sheet(f, 0)->CanLeave = false;
    // The refusal comes before the second sheet is made, and the list's selection goes back to row
    // 0.
    f->ChooseSheet(1);
    EXPECT_EQ(f->CmbTabs->currentRow(), 0);
    EXPECT_FALSE(Sheet(f, 1));
}

TEST_F(SettingsWindow, SaveWritesTheListReloadsBeforeTheCallbackAndAnnouncesIt)
{
    AppMsgCounter posted(AppMsg::SettingsSaved);
    auto *f = Open<TAdmin_FrmSettings>();
    QPointer<TAdmin_FrmSettings> alive(f);
    Sheet(f, 0)->Edit->setText(QStringLiteral("جديد"));
    Sheet(f, 0)->Extra[QStringLiteral("NewKey")] = QStringLiteral("first");
    QString seen;
    // Reads the helper's loaded value instead of the table, so it sees the new text only if the
    // settings were reloaded before the callback ran.
    f->SetDoneCallback([&] { seen = Helper->SettingValue(QStringLiteral("TestKey")); });
    ASSERT_TRUE(f->BtnSaveClick());
    // The saved window closes and deletes itself later: it is looked at only before the
    // events run (processing them may free it).
    EXPECT_TRUE(Sheet(f, 0));
    f = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QStringLiteral("جديد"));
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("جديد"));
    EXPECT_EQ(Stored(QStringLiteral("NewKey")), QStringLiteral("first"));
    EXPECT_EQ(Stored(QStringLiteral("OtherKey")), QStringLiteral("kept"));
    EXPECT_EQ(posted.Count, 1);
    EXPECT_FALSE(Shown.isEmpty());
    // processEvents() may leave a deferred delete pending when no event loop is running around it,
    // so it is delivered explicitly; the QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(SettingsWindow, AnEmptiedValueKeepsTheStoredOne)
{
    auto *f = Open<TAdmin_FrmSettings>();
    Sheet(f, 0)->Edit->clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
}

TEST_F(SettingsWindow, NothingIsWrittenWhenASheetRefusesOrAStatementFails)
{
    {
        auto *f = Open<TAdmin_FrmSettings>();
        // Makes the second sheet, which would otherwise be null when its Check is set below.
        f->ChooseSheet(1);
        Sheet(f, 0)->Edit->setText(QStringLiteral("changed"));
        Sheet(f, 1)->Check = false;
        EXPECT_FALSE(f->BtnSaveClick());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
    }
    // The server refuses the key "Zz" after "TestKey" was written: that is rolled back with
    // it and the window keeps what was typed.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER admn_settings_refuse BEFORE INSERT ON admn_settings FOR EACH ROW "
                                  "BEGIN IF NEW.SettingName = 'Zz' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                  "'refused'; END IF; END")),
              0);
    auto *f = Open<TAdmin_FrmSettings>();
    Sheet(f, 0)->Edit->setText(QStringLiteral("changed"));
    Sheet(f, 0)->Extra[QStringLiteral("Zz")] = QStringLiteral("x");
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Sheet(f, 0)->Edit->text(), QStringLiteral("changed"));
    // The helper must not have taken over the value that was rolled back either.
    EXPECT_EQ(Helper->SettingValue(QStringLiteral("TestKey")), QStringLiteral("old"));
}

TEST_F(SettingsWindow, ASheetWhoseCheckOrCollectionRaisesStopsTheSaveAndIsNamed)
{
    struct Case
    {
        int Raise;
        const char *What;
    };
    for (const Case &c : {Case{TTestSheet::RaiseInCheck, "check broke"}, Case{TTestSheet::RaiseInCollect, "collect broke"}}) {
        SCOPED_TRACE(c.What);
        auto *f = Open<TAdmin_FrmSettings>();
        f->ChooseSheet(1);
        Sheet(f, 0)->Edit->setText(QStringLiteral("changed"));
        Sheet(f, 1)->Edit->setText(QStringLiteral("changed too"));
        Sheet(f, 1)->Raise = c.Raise;
        Shown.clear();
        // A real click runs the save inside Qt's event delivery, where an exception must not
        // escape, so the window has to catch it and turn it into one message.
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
        ASSERT_EQ(Shown.size(), 1);
        // The longer name is looked for, so a message blaming the first sheet, TTestSheet, would
        // not match.
        EXPECT_TRUE(Shown[0].contains(QLatin1String("TTestSheet2"))) << Shown[0].toStdString();
        EXPECT_TRUE(Shown[0].contains(QLatin1String(c.What))) << Shown[0].toStdString();
        EXPECT_EQ(Sheet(f, 0)->AfterSave, 0);
        f->close();
    }
}

TEST_F(SettingsWindow, AFollowUpWriteThatFailsUndoesTheWholeSaveWhichIsToldAfterTheRollback)
{
    auto *f = Open<TAdmin_FrmSettings>();
    f->ChooseSheet(1);
    // Both sheets show the same key; the later one's value is the one saved.
    Sheet(f, 1)->Edit->setText(QStringLiteral("changed"));
    // This update succeeds by itself, so OtherKey still being "kept" afterwards shows that the
    // second sheet's failure undid it too.
    Sheet(f, 0)->FollowUp = QStringLiteral("UPDATE admn_settings SET SettingValue='followed' WHERE SettingName='OtherKey'");
    Sheet(f, 1)->FollowUp = QStringLiteral("INSERT INTO no_such_table VALUES (1)");
    Shown.clear();
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    // Neither the settings nor the first sheet's row stay; one error, no "Saved", and the
    // window keeps what was typed.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
    EXPECT_EQ(Stored(QStringLiteral("OtherKey")), QStringLiteral("kept"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QLatin1String("no_such_table"))) << Shown[0].toStdString();
    EXPECT_EQ(Sheet(f, 0)->AfterSave, 0);
    EXPECT_EQ(Helper->SettingValue(QStringLiteral("TestKey")), QStringLiteral("old"));

    // Mended, the same window saves all of it and says so once it is committed.
    Sheet(f, 1)->FollowUp.clear();
    Shown.clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("changed"));
    EXPECT_EQ(Stored(QStringLiteral("OtherKey")), QStringLiteral("followed"));
    // One call in total over both attempts, so the failed save told no sheet that it was done. The
    // sheets can still be read here because no events have run since the window closed.
    EXPECT_EQ(Sheet(f, 0)->AfterSave, 1);
    EXPECT_EQ(Sheet(f, 1)->AfterSave, 1);
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(SettingsWindow, ASaveWithTheServerStoppedSaysSoAndKeepsTheInput)
{
    auto *f = Open<TAdmin_FrmSettings>();
    Sheet(f, 0)->Edit->setText(QStringLiteral("changed"));
    ServerDown();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    // The server has to be back before the table can be read.
    ServerBack();
    EXPECT_EQ(Stored(QStringLiteral("TestKey")), QStringLiteral("old"));
}

// --- local settings ---

class LocalSettings : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        RegisterLocalSettingsSheets();
    }
    // Hands back both objects: the window through F, for saving, and the sheet as the result, for
    // its controls. The result is null if the sheet is not of that class, so callers check it
    // first.
    TAdmin_FrmSettingsLocals *OpenLocals(TAdmin_FrmSettings *&F)
    {
        F = OpenOn(QStringLiteral("TAdmin_FrmSettingsLocals"));
        return SheetOf<TAdmin_FrmSettingsLocals>(F, QStringLiteral("TAdmin_FrmSettingsLocals"));
    }
};

// The digits are the power of ten of the factor: 100 gives 2, 1000 gives 3 and 10000 gives 4. A
// missing or unreadable factor such as "abc" falls back to 100, and with nothing chosen a valid
// stored factor is kept.
TEST_F(LocalSettings, TheFactorSetsTheMoneyDigitsWhichAreNeverSavedAsMinusOne)
{
    struct Case
    {
        const char *StoredFactor; // nullptr: no row
        const char *Chosen;       // nullptr: nothing chosen
        const char *Factor;
        const char *Digits;
    };
    const Case cases[] = {
        {"1000", "10000", "10000", "4"},
        {nullptr, nullptr, "100", "2"},
        {"1000", nullptr, "1000", "3"},
        {"abc", nullptr, "100", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.StoredFactor ? c.StoredFactor : "missing");
        // Removes the digits saved by the previous pass, so the expected number can come only from
        // this pass's factor.
        Unstore(QStringLiteral("CurrencyDigits"));
        if (c.StoredFactor)
            Store(QStringLiteral("CurrencyFactor"), QString::fromLatin1(c.StoredFactor));
        else
            Unstore(QStringLiteral("CurrencyFactor"));
        TAdmin_FrmSettings *f = nullptr;
        TAdmin_FrmSettingsLocals *s = OpenLocals(f);
        ASSERT_TRUE(s);
        if (c.Chosen) {
            s->CmbCurrencyFactor->setCurrentIndex(s->CmbCurrencyFactor->findText(QString::fromLatin1(c.Chosen)));
            // setCurrentIndex() does not emit activated, which Qt sends only for a user's choice,
            // so the signal is sent by hand.
            emit s->CmbCurrencyFactor->activated(s->CmbCurrencyFactor->currentIndex());
        }
        ASSERT_TRUE(f->BtnSaveClick());
        EXPECT_EQ(Stored(QStringLiteral("CurrencyFactor")), QString::fromLatin1(c.Factor));
        EXPECT_EQ(Stored(QStringLiteral("CurrencyDigits")), QString::fromLatin1(c.Digits));
    }
}

TEST_F(LocalSettings, MissingKeysGetTheirDefaultsAndArabicNamesAreSaved)
{
    Unstore(QStringLiteral("DateType"));
    Unstore(QStringLiteral("DateFormat"));
    Unstore(QStringLiteral("SearchListCount"));
    Store(QStringLiteral("CurrencyName"), QStringLiteral("ريال"));
    Store(QStringLiteral("FormsCash"), QStringLiteral("1"));
    TAdmin_FrmSettings *f = nullptr;
    TAdmin_FrmSettingsLocals *s = OpenLocals(f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->CmbDateType->currentText(), QStringLiteral("Gregorian"));
    // With no stored format nothing is selected, and the save then adds no row for it, unlike the
    // date type, whose default is written as "0".
    EXPECT_EQ(s->CmbDateFormat->currentIndex(), -1);
    EXPECT_TRUE(s->ChkFormsCash->isChecked());
    s->EdtFractCurrencyName->setFocus();
    apptest::TypeText(s->EdtFractCurrencyName, QStringLiteral("هللة"), true);
    s->EdtCurrencyName->clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("DateType")), QStringLiteral("0"));
    // Counts rows because Stored() gives an empty text both for a missing row and for an empty
    // value.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName='SearchListCount'")),
              QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("FractCurrencyName")), QStringLiteral("هللة"));
    EXPECT_EQ(Stored(QStringLiteral("CurrencyName")), QStringLiteral("ريال"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName='DateFormat'")),
              QStringLiteral("0"));
}

} // namespace
} // namespace admintest
