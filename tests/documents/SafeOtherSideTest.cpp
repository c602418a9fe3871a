// The kinds of voucher counter-party: the kinds list with rows no class serves, finding a
// counter-party of a kind, its balance, the safe picker, and the chooser of a voucher
// window.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "MoneyTestDb.h"
#include "TestDocs.h"
#include "controls/MultiColComboBox.h"
#include "documents/SafeOtherSide.h"
#include "documents/forms/SafeOtherSideGui.h"
#include "documents/forms/UserSafesX.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"

namespace {

using doctest::MoneySafesDbTest;
using doctest::M;

// Fixture for the kinds of counter-party on top of the safes' test database. Kind fetches a kind
// from the cached list and Voucher writes the rows that balances are counted from. A kind object
// also carries its current counter-party, so a test loads or searches first and then asks the same
// object for the record or its balance.
class SafeOtherSideTest : public MoneySafesDbTest
{
protected:
    TSafeOtherSideType *Kind(quint32 Id)
    {
        // The list owns the kind, and asking for the same id again gives the same object with its
        // current counter-party. A missing kind is reported with EXPECT because ASSERT cannot be
        // used in a method that returns a value; the null still reaches the caller.
        TSafeOtherSideType *k = List<TSafeOtherSideTypeList>(ckOtherSideTypes)->KindById(Id);
        EXPECT_NE(k, nullptr) << Id;
        return k;
    }
    // A voucher line of a document: safe, counter-party kind and id, amount, deleted.
    void Voucher(quint32 SafeId, int Kind, int OtherId, const char *Value, int Effect, bool Deleted = false)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, Deleted) VALUES (501, 5, 'V', %1)")
                           .arg(Deleted ? 1 : 0)),
                  1);
        // LAST_INSERT_ID() ties the line to the document inserted just above, so no other insert
        // may come between the two on this connection. The amount is written without a sign and
        // Effect gives the direction, 1 for in and -1 for out. Both value columns get the same
        // amount.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, Effect, "
                                      "ValueL, ValueF) VALUES (LAST_INSERT_ID(), %1, %2, %3, %4, %5, %5)")
                           .arg(QString::number(SafeId), QString::number(Kind), QString::number(OtherId),
                                QString::number(Effect), QString::fromLatin1(Value))),
                  1);
    }
};

TEST_F(SafeOtherSideTest, KindsWithoutAClassComeLastAndAreLogged)
{
    const QString log = QDir(ProgramDataDir()).filePath(ProgramBaseName() + QStringLiteral(".log"));
    // An old log is removed and logging is switched on just around the load, so the text read
    // below comes from this load.
    QFile::remove(log);
    AppLocalConfig->SetValues(QStringLiteral("UseLogFile"), QStringLiteral("1"));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_otherside_types VALUES (12, '12', 'نوع جديد', 'New kind', 0)")), 1);
    auto *kinds = List<TSafeOtherSideTypeList>(ckOtherSideTypes);
    // The added kind 12 makes eleven. Kinds served by a class are listed first, 3, 4, 6, 7, 8 and
    // 9, followed by the rest, 0, 1, 2, 5 and 12; within both groups the ids ascend.
    const int n = kinds->Load();
    AppLocalConfig->SetValues(QStringLiteral("UseLogFile"), QString());
    ASSERT_EQ(n, 11);
    // This program registered the safe, expense and worker kinds; customers, suppliers and
    // ledger accounts come from other areas.
    EXPECT_EQ(Codes(kinds), (QStringList{"3", "4", "6", "7", "8", "9", "0", "1", "2", "5", "12"}));
    EXPECT_NE(dynamic_cast<TSafeOtherSideTypeBankAcc *>(kinds->KindById(3)), nullptr);
    EXPECT_NE(dynamic_cast<TSafeUnknownOtherSideType *>(kinds->KindById(12)), nullptr);
    EXPECT_TRUE(kinds->KindById(0)->DontUse());
    EXPECT_FALSE(kinds->KindById(3)->DontUse());

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\"s\":\"TSafeOtherSideTypeList.Load\", \"Msg\":\"Item not supported : "
                                             "12 - 12 - ")))
        << text.toStdString();
    f.close();
    QFile::remove(log);

    // A kind no class serves finds nothing and has no balance.
    TSafeOtherSideType *unknown = kinds->KindById(12);
    EXPECT_TRUE(unknown->LoadItem(1));
    EXPECT_EQ(unknown->Code(), QStringLiteral("-"));
    EXPECT_FALSE(unknown->SearchByCode(QStringLiteral("S1")));
    EXPECT_FALSE(unknown->SearchDlg());
    EXPECT_EQ(unknown->GetFund(), Money());
    EXPECT_EQ(unknown->SearchList()->Load(QStringLiteral("S")), 0);
}

TEST_F(SafeOtherSideTest, ABankKindFindsOnlyBankAccounts)
{
    TSafeOtherSideType *bank = Kind(3);
    TSafeOtherSideType *safe = Kind(6);
    EXPECT_FALSE(bank->SearchByCode(QStringLiteral("S1"))) << "a safe's code under the bank kind";
    // Id 1 is the safe S1. The kind of safe is checked when loading by id too, not just when
    // searching by code.
    EXPECT_FALSE(bank->LoadItem(1));
    QList<TBiRecord *> found;
    // Set after the two failed attempts above, so found holds the one successful search for B2.
    // The callback receives the kind and the record that was found.
    bank->OnSearchDone = [&](TSafeOtherSideType *K, TBiRecord *R) {
        EXPECT_EQ(K, bank);
        found << R;
    };
    ASSERT_TRUE(bank->SearchByCode(QStringLiteral("B2")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(bank->SafeOtherSide()->Id(), 7u);
    EXPECT_EQ(found[0], bank->SafeOtherSide()) << "the current counter-party is a copy of the found one";
    ASSERT_TRUE(safe->LoadItem(1));
    EXPECT_EQ(safe->SafeOtherSide()->Code(), QStringLiteral("S1"));
    EXPECT_TRUE(Kind(8)->SearchByCode(QStringLiteral("P1")));
    EXPECT_TRUE(Kind(7)->SearchByCode(QStringLiteral("T1")));

    WorkLang = loLatin;
    bank->SearchList()->SetLang(loLatin);
    // The search matches the beginning of what the user types, within the kind: B gives the two
    // bank accounts, and the word Safe under the safe kind gives the two plain safes.
    EXPECT_EQ(bank->SearchList()->Load(QStringLiteral("B")), 2);
    EXPECT_EQ(Codes(bank->SearchList()), (QStringList{"B1", "B2"}));
    EXPECT_EQ(safe->SearchList()->Load(QStringLiteral("Safe")), 2);
}

TEST_F(SafeOtherSideTest, BalancesOfSafesExpensesAndWorkers)
{
    // Safe 1 receives 100 and pays 30 against expense client 3, and the deleted 999 must not
    // count. Safe 2 pays 40 against worker 4. The same lines thus serve the balances of both
    // sides.
    Voucher(1, 4, 3, "100", 1);
    Voucher(1, 4, 3, "30", -1);
    Voucher(1, 4, 3, "999", 1, true);
    Voucher(2, 9, 4, "40", -1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId, "
                                  "PrevFund) VALUES (3, 'E1', 'كهرباء', 'Power', 1, 5.5), (8, 'E2', 'ماء', 'Water', 1, "
                                  "12)")),
              2);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, "
                                  "WtypeId) VALUES (4, 'W4', 'سعيد', 'Saeed', 1, 1)")),
              1);

    TSafeOtherSideType *safe = Kind(6);
    ASSERT_TRUE(safe->LoadItem(1));
    // 100 - 30 = 70. Counting the deleted voucher would give 1069.
    EXPECT_EQ(safe->GetFund(), M("70")) << "a deleted voucher counts nothing";
    ASSERT_TRUE(Kind(3)->LoadItem(2));
    EXPECT_EQ(Kind(3)->GetFund(), M("-40"));

    TSafeOtherSideType *expenses = Kind(4);
    ASSERT_TRUE(expenses->SearchByCode(QStringLiteral("E1")));
    // The opening balance is added to the vouchers: 5.5 + 100 - 30 = 75.5. The vouchers count with
    // the same sign as for the safe.
    EXPECT_EQ(expenses->GetFund(), M("75.5"));
    ASSERT_TRUE(expenses->LoadItem(8));
    EXPECT_EQ(expenses->GetFund(), M("12")) << "the opening balance counts without vouchers";
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM saf_clients WHERE ClientId=8")), 1);
    // The record of client 8 is still loaded in the kind, but its row is gone. The balance is zero
    // and not 12, so it comes from the database at the time of the call.
    EXPECT_EQ(expenses->GetFund(), Money()) << "a client that is gone has no balance";

    TSafeOtherSideType *workers = Kind(9);
    ASSERT_TRUE(workers->LoadItem(4));
    EXPECT_EQ(workers->SafeOtherSide()->Code(), QStringLiteral("W4"));
    EXPECT_EQ(workers->GetFund(), M("-40"));
    ASSERT_TRUE(workers->SearchByCode(QStringLiteral("W4")));
    EXPECT_FALSE(workers->SearchByCode(QStringLiteral("W9")));
    // No worker picker is installed yet: the search finds nothing.
    ScopedHook<TDlgSelectBiRecord *> none(FSelectWorker, nullptr);
    EXPECT_FALSE(workers->SearchDlg());
}

// A picker that answers a fixed record and remembers the safe type it was asked for.
struct TFixedPicker : TDlgSelectSafeByType
{
    TBiRecord *Answer = nullptr;
    int Asked = -1;
    // Answers at once without a window. The kind of safe is noted on each call, and a null Answer
    // returns false, as a cancelled dialog would.
    bool Execute() override
    {
        Asked = FSafeType;
        Result = Answer;
        return Answer != nullptr;
    }
};

TEST_F(SafeOtherSideTest, SearchDialogsThroughTheInstalledPickers)
{
    TSafeOtherSideType *bank = Kind(3);
    {
        // The empty hook has a block of its own so that it is undone before the fixed picker is
        // installed below. With no picker the search simply finds nothing.
        ScopedHook<TDlgSelectSafeByType *> none(FSelectSafeByType, nullptr);
        EXPECT_FALSE(bank->SearchDlg());
    }
    TFixedPicker picker;
    picker.Answer = List<TAllSafesBankCacheList>(ckAllSafesBank)->SafeById(7);
    ScopedHook<TDlgSelectSafeByType *> fixed(FSelectSafeByType, &picker);
    ASSERT_TRUE(bank->SearchDlg());
    // The kind must hand its own kind of safe to the picker before running it. The second half
    // repeats this for kind 6 and also shows that a cancelled picker makes the search fail.
    EXPECT_EQ(picker.Asked, int(stBank));
    EXPECT_EQ(bank->SafeOtherSide()->Code(), QStringLiteral("B2"));
    picker.Answer = nullptr;
    EXPECT_FALSE(Kind(6)->SearchDlg());
    EXPECT_EQ(picker.Asked, int(stSafe));
}

TEST_F(SafeOtherSideTest, SafePickerOfTheBankTypeOffersBankAccountsOnly)
{
    Helper->SetSelectedBank(7);
    TDlgSelectSafeByTypeX dlg;
    dlg.SetSafeType(stBank);
    // Execute waits in a modal window, so the steps to take in that window must be set up before
    // the call. The user's bank is 7, Bank 2, and the steps then choose index 0, so the result B1
    // shows that the choice counts and not the preselection.
    guitest::onNextModal([](QWidget *w) {
        auto *cm = w->findChild<QComboBox *>(QStringLiteral("CmSafes"));
        ASSERT_NE(cm, nullptr);
        QStringList shown;
        for (int i = 0; i < cm->count(); ++i)
            shown << cm->itemText(i);
        EXPECT_EQ(shown, (QStringList{"Bank 1", "Bank 2"}));
        EXPECT_EQ(cm->currentText(), QStringLiteral("Bank 2")) << "the bank in use is selected";
        cm->setCurrentIndex(0);
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(dlg.Execute());
    ASSERT_NE(dlg.Result, nullptr);
    EXPECT_EQ(dlg.Result->Code(), QStringLiteral("B1"));

    // The dialog is used a second time and cancelled. Result still held B1 from the first run and
    // must be null afterwards, so a caller cannot take the old choice for a new one.
    guitest::onNextModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("BtnCancel"))->click(); });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Result, nullptr);
    // The registry's picker is this one.
    EXPECT_NE(dynamic_cast<TDlgSelectSafeByTypeX *>(FSelectSafeByType), nullptr);
}

// ---- the chooser -------------------------------------------------------------------------------------

// A voucher as the chooser sees it: its kind and its counter-party.
class TVoucherTestDoc : public doctest::TTestDoc, public ISafeOtherSideDoc
{
public:
    using TTestDoc::TTestDoc;
    TSafeOtherSideType *GetOtherSideType() override { return OtherKind; }
    // The counter-party is kept by the kind, not by the document, so without a kind there is none
    // and null is returned.
    TBiRecord *GetSafeOtherSide() override { return OtherKind ? OtherKind->SafeOtherSide() : nullptr; }
    // Not owned: the kinds belong to the cached list. A test that sets this directly must tell the
    // chooser, either by notifying the document's listeners or through OtherSideTypeChanged.
    TSafeOtherSideType *OtherKind = nullptr;
};

// Builds a small voucher window around the chooser: combo of kinds, code, names, button and the
// amount as the next field. Tests set the document's kind, notify the module and then work the
// controls by key presses or clicks. Chosen records the codes that the chooser reports through
// OnSearch.
class OtherSideGuiTest : public SafeOtherSideTest
{
protected:
    // Adds to the base recipe the table of document lines and document type 901, which SetUp needs
    // to make its document.
    QStringList RecipeSql() const override
    {
        return SafeOtherSideTest::RecipeSql()
               << QString::fromLatin1(doctest::LinesTableSql)
               << QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                 "MainType) VALUES (901, '901', 'سند', 'Voucher', 9)");
    }
    void SetUp() override
    {
        SafeOtherSideTest::SetUp();
        if (HasFatalFailure())
            return;
        Module = MakeModule<doctest::TTestModule>(Engine.get());
        // The module holds the document; Doc is a plain pointer for the tests and is valid as long
        // as the module lives.
        Module->SetDoc(TDoc::Make<TVoucherTestDoc>(Module.get(), 901));
        Doc = static_cast<TVoucherTestDoc *>(Module->Doc());
        Window = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(Window.get());
        Kinds = new QComboBox(Window.get());
        Code = new QLineEdit(Window.get());
        Names = new TMultiColComboBoxFull(Window.get());
        Btn = new QPushButton(QStringLiteral("..."), Window.get());
        Amount = new QLineEdit(Window.get());
        for (QWidget *w : {static_cast<QWidget *>(Kinds), static_cast<QWidget *>(Code), static_cast<QWidget *>(Names),
                           static_cast<QWidget *>(Btn), static_cast<QWidget *>(Amount)})
            l->addWidget(w);
        auto *kinds = List<TSafeOtherSideTypeList>(ckOtherSideTypes);
        kinds->EnsureLoaded();
        // The kind's id is stored as the item's data, and the tests read it back to see which kind
        // is selected. The list is loaded first, as otherwise the combo could stay empty.
        for (int i = 0; i < kinds->Count(); ++i)
            Kinds->addItem(kinds->GetItems(i)->L(), QVariant(qlonglong(kinds->GetItems(i)->Id())));
        Gui = std::make_unique<TSafeOtherSideGui>(Names, Code, Btn);
        Gui->SetMainCombo(Kinds);
        // The amount field gets the focus once a code has been found, which the test of codes
        // checks.
        Gui->SetNextControl(Amount);
        Gui->OnSearch = [this](TBiRecord *R) { Chosen << (R ? R->Code() : QString()); };
        Gui->SetWorkDoc(Doc);
        Window->show();
        // Key and focus checks need an active window, because focusWidget reports the focus of the
        // active window.
        Window->activateWindow();
        QApplication::setActiveWindow(Window.get());
    }
    // The chooser goes first because it works on the window's controls and on the document. The
    // window deletes its child controls, then the module goes with the document, and the database
    // is torn down last.
    void TearDown() override
    {
        Gui.reset();
        Window.reset();
        Module.reset();
        SafeOtherSideTest::TearDown();
    }
    void Enter(QWidget *W)
    {
        QTest::keyClick(W, Qt::Key_Return);
    }

    std::unique_ptr<doctest::TTestModule> Module;
    TVoucherTestDoc *Doc = nullptr;
    std::unique_ptr<QWidget> Window;
    QComboBox *Kinds = nullptr;
    QLineEdit *Code = nullptr;
    TMultiColComboBoxFull *Names = nullptr;
    QPushButton *Btn = nullptr;
    QLineEdit *Amount = nullptr;
    std::unique_ptr<TSafeOtherSideGui> Gui;
    QStringList Chosen;
};

TEST_F(OtherSideGuiTest, ALoadedVoucherIsShownAndANewOneCleared)
{
    Doc->OtherKind = Kind(3);
    ASSERT_TRUE(Doc->OtherKind->LoadItem(7));
    // The counter-party is loaded into the kind before the notice is sent, because the chooser
    // fills its controls from it on the notice.
    Module->NotifyListenrs(Doc, dcaLoad);
    EXPECT_EQ(Gui->OtherSide(), Kind(3));
    EXPECT_EQ(Kinds->currentData().toUInt(), 3u);
    EXPECT_EQ(Code->text(), QStringLiteral("B2"));
    EXPECT_EQ(Names->currentText(), QStringLiteral("Bank 2"));

    // A new document clears the code, the names and the kind's own counter-party, whose id becomes
    // 0. The document keeps its kind.
    ASSERT_TRUE(Doc->New());
    EXPECT_TRUE(Code->text().isEmpty());
    EXPECT_TRUE(Names->currentText().isEmpty());
    EXPECT_EQ(Doc->OtherKind->SafeOtherSide()->Id(), 0u);
}

TEST_F(OtherSideGuiTest, CodesAreFoundUnderTheVouchersKind)
{
    Doc->OtherKind = Kind(3);
    // The kind was set after the chooser had been given the document, so this notice is what makes
    // the chooser take up kind 3.
    Module->NotifyListenrs(Doc, dcaNew);

    // A safe's code under the bank kind finds nothing.
    Code->setFocus();
    Code->setText(QStringLiteral("S1"));
    Enter(Code);
    EXPECT_TRUE(Chosen.isEmpty());
    EXPECT_TRUE(Names->currentText().isEmpty());

    Code->setText(QStringLiteral("B1"));
    Enter(Code);
    EXPECT_EQ(Chosen, QStringList{QStringLiteral("B1")});
    EXPECT_EQ(Names->currentText(), QStringLiteral("Bank 1"));
    EXPECT_EQ(QApplication::focusWidget(), Amount);

    // Enter on an empty code goes to the names with an empty text.
    Code->setFocus();
    Code->clear();
    Enter(Code);
    EXPECT_TRUE(Names->currentText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Names);

    // The names search the kind's counter-parties as the user types.
    guitest::typeText(Names->lineEdit(), QStringLiteral("Bank"));
    ASSERT_EQ(Names->count(), 2);
    // Selecting an entry in the list is confirmed by Enter in the names' edit field. That
    // confirmation fills the code and makes B2, id 7, the kind's counter-party.
    Names->setCurrentIndex(1);
    Enter(Names->lineEdit());
    EXPECT_EQ(Chosen.last(), QStringLiteral("B2"));
    EXPECT_EQ(Code->text(), QStringLiteral("B2"));
    EXPECT_EQ(Doc->OtherKind->SafeOtherSide()->Id(), 7u);

    // The button asks the installed picker.
    TFixedPicker picker;
    // Safe 2 is B1, different from the B2 chosen just before, so the checks after the click cannot
    // pass on the old values.
    picker.Answer = List<TAllSafesBankCacheList>(ckAllSafesBank)->SafeById(2);
    ScopedHook<TDlgSelectSafeByType *> fixed(FSelectSafeByType, &picker);
    Btn->click();
    EXPECT_EQ(Code->text(), QStringLiteral("B1"));
    EXPECT_EQ(Chosen.last(), QStringLiteral("B1"));
}

TEST_F(OtherSideGuiTest, AnotherKindBindsItsOwnSearch)
{
    Doc->OtherKind = Kind(3);
    Module->NotifyListenrs(Doc, dcaNew);
    Doc->OtherKind = Kind(6);
    // The document's kind was changed directly, so the chooser has to be told. It then moves the
    // combo to 6 and searches codes and names under the new kind: S2 is found, while B no longer
    // matches anything.
    Gui->OtherSideTypeChanged();
    EXPECT_EQ(Kinds->currentData().toUInt(), 6u);
    Code->setFocus();
    Code->setText(QStringLiteral("S2"));
    Enter(Code);
    EXPECT_EQ(Chosen, QStringList{QStringLiteral("S2")});
    guitest::typeText(Names->lineEdit(), QStringLiteral("B"));
    EXPECT_EQ(Names->count(), 0) << "the safe kind's search finds no bank account";
}

} // namespace
