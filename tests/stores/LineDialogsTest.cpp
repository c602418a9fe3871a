// The dialogs that help fill a document line: serial numbers, expiry date and quantity,
// a label's unit and batch, the item's cost.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "../controls/GuiFixture.h"
#include "SerialsTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "controls/MultiColComboBox.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/LineDialogs.h"

using namespace storetest;

namespace {

// The texts come in row order, so one comparison checks the content, the order and the number of
// rows.
QStringList Texts(const QListWidget *L)
{
    QStringList r;
    for (int i = 0; i < L->count(); ++i)
        r << L->item(i)->text();
    return r;
}

// The window's focus (offscreen windows are not made active): W is Target or inside it.
bool IsChildOrSame(const QWidget *W, const QWidget *Target)
{
    // focusWidget() may be null, which counts as no match.
    return W && (W == Target || Target->isAncestorOf(W));
}

// Runs the serials dialog over a list tied to one document line of a serial-numbered item. The
// member order matters: members are destroyed in reverse, so Dlg goes before the List it shows,
// and List before the Line it points to.
class SerialsDlgTest : public SerialsDbTest
{
protected:
    void SetUp() override
    {
        // The base here is the database fixture, not GuiTest, so the controls are registered by
        // hand before InitBaseForm.
        guitest::ensureControlsRegistered();
        SerialsDbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the rows below would be created on a failed fixture.
        if (HasFatalFailure())
            return;
        Line.Item = NewItemRow(QStringLiteral("SER1"), itSerialNo);
        Line.Doc = NewDoc(1);
        Line.Det = NewLine(Line.Doc, Line.Item, 1);
        List = std::make_unique<TStoreDetItemSerials>(&Line, Engine.get());
        Dlg.InitBaseForm();
        Dlg.SetSerials(List.get());
    }
    TestSerialLine Line;
    std::unique_ptr<TStoreDetItemSerials> List;
    TStore_FrmAddSerialDlg Dlg;
};

TEST_F(SerialsDlgTest, EnterAddsOnceAndTheCountFollows)
{
    Dlg.show();
    Dlg.EdtSerial->setFocus();
    QTest::keyClicks(Dlg.EdtSerial, QStringLiteral("SN-1"));
    QTest::keyClick(Dlg.EdtSerial, Qt::Key_Return);
    // The edit keeps its text after an add, so this second Enter submits SN-1 again; the list and
    // the count must both stay at one.
    QTest::keyClick(Dlg.EdtSerial, Qt::Key_Return); // the same serial again
    EXPECT_EQ(Texts(Dlg.ListSerials), QStringList{QStringLiteral("SN-1")});
    EXPECT_EQ(Dlg.EdtQty->text(), QStringLiteral("1"));
    EXPECT_EQ(Line.Qty, 1);
    // The text is left selected, so typing the next serial replaces it.
    EXPECT_EQ(Dlg.EdtSerial->selectedText(), QStringLiteral("SN-1"));

    // Blank: nothing added.
    Dlg.EdtSerial->setText(QStringLiteral("   "));
    QTest::keyClick(Dlg.EdtSerial, Qt::Key_Return);
    EXPECT_EQ(Dlg.ListSerials->count(), 1);

    // Delete in the list removes the selected serial.
    Dlg.ListSerials->setCurrentRow(0);
    QTest::keyClick(Dlg.ListSerials, Qt::Key_Delete);
    EXPECT_EQ(Dlg.ListSerials->count(), 0);
    EXPECT_EQ(Dlg.EdtQty->text(), QStringLiteral("0"));
}

TEST_F(SerialsDlgTest, TheSerialEditDropsArabicAndOtherCharacters)
{
    Dlg.show();
    Dlg.EdtSerial->setFocus();
    guitest::typeText(Dlg.EdtSerial, QStringLiteral("ab سيريال 12#-/\\*+_"));
    // The Arabic word, the star, the plus and the underscore are dropped. The spaces on both sides
    // of the word stay, hence two in a row.
    EXPECT_EQ(Dlg.EdtSerial->text(), QStringLiteral("ab  12#-/\\"));
    // Backspace must still work in spite of the character filter; it takes off the trailing
    // backslash.
    QTest::keyClick(Dlg.EdtSerial, Qt::Key_Backspace);
    EXPECT_EQ(Dlg.EdtSerial->text(), QStringLiteral("ab  12#-/"));
}

TEST_F(SerialsDlgTest, ARangeStopsAtTheFirstRefusedSerial)
{
    // A-010 is already known for the item.
    auto other = std::make_unique<TStoreDetItemSerials>(&Line, Engine.get());
    // A-010 is saved through a second list on the same line, so the refusal below has to come from
    // what is stored and not from the rows the dialog shows.
    ASSERT_TRUE(other->AddSerial(QStringLiteral("A-010")));
    ASSERT_TRUE(other->Save());
    List->Clear();
    // Handing the list over again makes the dialog start from the emptied list.
    Dlg.SetSerials(List.get());

    Dlg.EdtSerial->setText(QStringLiteral("A-###"));
    Dlg.FromSerial->setValue(8);
    Dlg.ToSerial->setValue(12);
    QTest::mouseClick(Dlg.BtnAddSerials, Qt::LeftButton);
    // The range 8 to 12 gives A-008 and A-009, then A-010 is refused. A-011 and A-012 are free but
    // are not added: the range stops at a refusal and does not skip over it.
    EXPECT_EQ(Texts(Dlg.ListSerials), (QStringList{QStringLiteral("A-008"), QStringLiteral("A-009")}));
    EXPECT_EQ(Dlg.EdtQty->text(), QStringLiteral("2"));

    // End below start: nothing.
    Dlg.FromSerial->setValue(20);
    Dlg.ToSerial->setValue(19);
    QTest::mouseClick(Dlg.BtnAddSerials, Qt::LeftButton);
    EXPECT_EQ(Dlg.ListSerials->count(), 2);
    // Spinners never go below 0.
    Dlg.FromSerial->setValue(-3);
    EXPECT_EQ(Dlg.FromSerial->value(), 0);
}

// The length of the first run of # is the minimum width, filled with zeros: SN-#### with 7 gives
// SN-0007. A longer number is not cut, so X# with 123 gives X123. Later runs stay as they are
// (##/## with 3 gives 03/##), and a pattern without # gets the number at its end.
TEST(SerialPatternTest, FirstRunOfHashesIsTheNumber)
{
    const struct
    {
        const char *Pattern;
        int N;
        const char *Want;
    } cases[] = {
        {"SN-####", 7, "SN-0007"}, {"A-###", 12, "A-012"},   {"##/##", 3, "03/##"},
        {"X#", 123, "X123"},       {"PLAIN-", 5, "PLAIN-5"}, {"", 9, "9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TStore_FrmAddSerialDlg::FormatSerial(QLatin1String(c.Pattern), c.N), QLatin1String(c.Want))
            << c.Pattern;
}

TEST_F(SerialsDlgTest, CancelReloadsTheStoredSerialsAndOkKeepsTheEdits)
{
    ASSERT_TRUE(List->AddSerial(QStringLiteral("S1")));
    // S1 has to be stored, since Cancel goes back to the stored serials.
    ASSERT_TRUE(List->Save());
    ASSERT_TRUE(List->Load());

    TMySerialsAddDlg dlg;
    dlg.SetWorkList(List.get());
    // The handler must be set before Execute, which does not return until the dialog is closed.
    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TStore_FrmAddSerialDlg *>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(Texts(f->ListSerials), QStringList{QStringLiteral("S1")});
        f->EdtSerial->setText(QStringLiteral("S2"));
        QTest::mouseClick(f->BtnAddSerial, Qt::LeftButton);
        EXPECT_EQ(f->EdtQty->text(), QStringLiteral("2"));
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.DlgResult(), 2);
    // S2 had already been counted in the dialog; after Cancel only the stored S1 is left in the
    // caller's list.
    ASSERT_EQ(List->Count(), 1);
    EXPECT_EQ(List->Items(0)->SerialText(), QStringLiteral("S1"));

    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TStore_FrmAddSerialDlg *>(w);
        ASSERT_TRUE(f);
        f->EdtSerial->setText(QStringLiteral("S3"));
        QTest::mouseClick(f->BtnAddSerial, Qt::LeftButton);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.Execute());
    // S1 and S3: the cancelled S2 does not come back.
    EXPECT_EQ(List->Count(), 2);
}

class LineDialogsTest : public guitest::GuiTest
{
};

TEST_F(LineDialogsTest, ExpiryDialogAcceptsOnlyAQuantityTheDateHolds)
{
    TStoreDetStockExpirList list(nullptr);
    // Each entry is a day number, the text shown for it and the quantity it holds.
    list.Add(46000, QStringLiteral("2025-12-09"), 3);
    list.Add(46100, QStringLiteral("٢٠٢٦-٠٣-١٩"), 10);
    TSelectExpireQtyListDlg dlg;
    EXPECT_FALSE(dlg.Execute()); // no window, no list
    EXPECT_EQ(dlg.DateIndex(), -1);
    dlg.SetData(&list);
    TStore_DlgSelectExpire *f = dlg.Window();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->CmbDate->count(), 2);
    // Column 0 is the quantity and column 1 the date text, shown as it was given.
    EXPECT_EQ(f->CmbDate->GetColText(1, 0), QStringLiteral("10"));
    EXPECT_EQ(f->CmbDate->GetColText(1, 1), QStringLiteral("٢٠٢٦-٠٣-١٩"));

    // The same window serves both Execute calls, so f can be captured once.
    guitest::onNextModal([f](QWidget *) {
        EXPECT_EQ(f->CmbDate->currentIndex(), 0);
        EXPECT_EQ(f->EdtQty->value(), 0);
        // OK with nothing typed stays open.
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // 5 for the entry holding 3 stays open.
        f->EdtQty->findChild<QLineEdit *>()->setText(QStringLiteral("5"));
        f->BtnOk->click();
        EXPECT_TRUE(f->isVisible());
        // Enter in the dates moves on to the quantity; Enter there with a value to OK.
        f->CmbDate->setFocus();
        QTest::keyClick(f->CmbDate, Qt::Key_Return);
        EXPECT_TRUE(IsChildOrSame(f->focusWidget(), f->EdtQty));
        // The maximum follows the chosen entry: 3 here, 10 for the second one below.
        EXPECT_EQ(f->EdtQty->maximum(), 3);
        f->EdtQty->findChild<QLineEdit *>()->setText(QStringLiteral("3"));
        QTest::keyClick(f->EdtQty, Qt::Key_Return);
        // Enter in the quantity only moves the focus to OK; the dialog still needs the click.
        EXPECT_EQ(f->focusWidget(), f->BtnOk);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.DateIndex(), 0);
    EXPECT_EQ(dlg.Date(), 46000);
    EXPECT_EQ(dlg.Qty(), 3);

    // The second entry, then Cancel: no choice at all.
    guitest::onNextModal([f](QWidget *) {
        f->CmbDate->setCurrentIndex(1);
        EXPECT_EQ(f->EdtQty->maximum(), 10);
        f->EdtQty->setValue(7);
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(dlg.Execute());
    // Cancel drops the new choice and also the answer of the earlier run, which was index 0, date
    // 46000 and quantity 3.
    EXPECT_EQ(dlg.DateIndex(), -1);
    EXPECT_EQ(dlg.Qty(), 0);
    EXPECT_EQ(dlg.Date(), 0);
}

// Names and ids are parallel lists, so row 1 answers ids[1], which is 7. Cancel answers the first
// id, 4, even with row 2 selected, so a caller cannot tell Cancel from choosing the first unit.
TEST_F(LineDialogsTest, SelectItemUnitAnswersTheChosenOrTheFirstUnit)
{
    const QStringList units{QStringLiteral("حبة"), QStringLiteral("كرتون"), QStringLiteral("Box")};
    const QVector<int> ids{4, 7, 9};
    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TStore_DlgSelectItemUnit *>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ListUnits->currentRow(), 0);
        f->ListUnits->setCurrentRow(1);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(SelectItemUnit(nullptr, units, ids), 7);
    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TStore_DlgSelectItemUnit *>(w);
        ASSERT_TRUE(f);
        f->ListUnits->setCurrentRow(2);
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(SelectItemUnit(nullptr, units, ids), 4);
}

TEST_F(LineDialogsTest, BatchAndCostDialogs)
{
    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TStore_DlgSelectBatch *>(w);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->EdtBatch->text().isEmpty());
        f->EdtBatch->setFocus();
        guitest::typeText(f->EdtBatch, QStringLiteral("دفعة B7"));
        QTest::keyClick(f->EdtBatch, Qt::Key_Return); // OK is the default button
    });
    EXPECT_EQ(GetItemBatch(nullptr), QStringLiteral("دفعة B7"));

    QString cost, vat;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TStore_FrmItemCostPreview *>(w);
        ASSERT_TRUE(f);
        // The texts are copied while the window is open and compared after the call returns.
        cost = f->lblItemCost->text();
        vat = f->LblCostVatValue->text();
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    // The cost with VAT is the first amount and the plain cost the second: 11.5 goes to the VAT
    // label, 10 to the other.
    ShowItemCost(nullptr, Money::fromDouble(11.5), Money::fromDouble(10));
    EXPECT_EQ(cost, MoneyFmt(Money::fromDouble(10)));
    EXPECT_EQ(vat, MoneyFmt(Money::fromDouble(11.5)));
    // If both amounts were formatted alike, the two checks above would pass even with the labels
    // swapped.
    EXPECT_NE(cost, vat);
}

} // namespace

namespace {

TEST(LineDialogsInstallTest, TheLineHooksGetTheDialogsAndKeepOnesAlreadyThere)
{
    // The hooks the dialogs install themselves into start empty, one already holds a
    // function of the test's own; each gets its value back when the test ends.
    ScopedHook<decltype(FSerialsAddDlgFunc)> serials(FSerialsAddDlgFunc, nullptr);
    ScopedHook<TSelectExpireQtyDlg *> expire(StoreHooks::FSelectExpireQtyDlg, nullptr);
    bool ownCost = false;
    // The function refers to ownCost, which is declared first and so outlives the hook.
    ScopedHook<decltype(DoShowItemCost)> cost(DoShowItemCost, [&](QObject *, Money, Money) { ownCost = true; });

    InstallLineDialogs();
    ASSERT_TRUE(FSerialsAddDlgFunc);
    // The hook is a factory whose result owns the dialog; the temporary lives to the end of this
    // statement, long enough for the cast.
    EXPECT_TRUE(dynamic_cast<TMySerialsAddDlg *>(FSerialsAddDlgFunc().get()));
    EXPECT_TRUE(dynamic_cast<TSelectExpireQtyListDlg *>(StoreHooks::FSelectExpireQtyDlg));
    // This hook was already filled, so installing must leave it alone: the call reaches the test's
    // function and opens no window.
    DoShowItemCost(nullptr, Money(), Money());
    EXPECT_TRUE(ownCost);
}

} // namespace
