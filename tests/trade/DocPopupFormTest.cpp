// The pop-up in which the lines of a source document are ticked.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocDetAdaptor.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "trade/tools/DocPopupForm.h"

namespace tradetest {
namespace {

// Drives the line-ticking pop-up through the hook that callers use, with a script acting inside
// the modal window. SetUp empties the hook and then registers the pop-up; a test fills a module's
// document, calls Run, and the script ticks rows and presses a button. Ticks reads the state while
// the window is open, and the bool array filled by the hook is compared after it has closed, so
// both the screen and the handed-over result are checked.
class DocPopupFormTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the hook would still be changed on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        Hook.Install(StoreHooks::DoPopupStoreDocFunc, nullptr);
        RegisterDocPopup();
    }
    void TearDown() override
    {
        Hook.Reset();
        TradeDbTest::TearDown();
    }
    // Runs the pop-up on the module with Script acting in the window.
    bool Run(TModule *M, int Mode, std::vector<bool> &Sel, std::function<void(TStore_FrmDocPopup *)> Script)
    {
        // The script has to be armed before the hook is called, because that call does not come
        // back until the window is closed. A script that leaves the window open is ended by
        // Cancel, so Run cannot hang on it.
        guitest::onNextModal([Script](QWidget *w) {
            auto *f = dynamic_cast<TStore_FrmDocPopup *>(w);
            ASSERT_NE(f, nullptr);
            Script(f);
            if (f->isVisible())
                f->BtnCancel->click();
        });
        return StoreHooks::DoPopupStoreDocFunc(M, Mode, Sel);
    }
    static std::vector<bool> Ticks(TStore_FrmDocPopup *F)
    {
        std::vector<bool> t;
        // Grid rows count from 1 and the vector from 0, so line r lands at index r - 1.
        for (int r = 1; r <= F->LineCount(); ++r)
            t.push_back(F->GridItems->IsRowSelected(r));
        return t;
    }

    ScopedHook<StoreHooks::TPopupStoreDocFunc> Hook;
};

} // namespace

TEST_F(DocPopupFormTest, TicksComeBackPerLineAfterOk)
{
    TTestSaleModule *m = Module(301);
    const quint32 a = Item(QStringLiteral("A1")), b = Item(QStringLiteral("B2")), c = Item(QStringLiteral("C3"));
    Line(m->Doc(), a, 1, 10);
    Line(m->Doc(), b, 2, 10);
    Line(m->Doc(), c, 3, 10);
    // Kept so that the end of the test can tell the same document object from an equal copy.
    TSalePurchDoc *before = m->Doc();

    std::vector<bool> sel;
    QString caption;
    const bool ok = Run(m, 1, sel, [&](TStore_FrmDocPopup *f) {
        caption = f->windowTitle();
        EXPECT_EQ(f->LineCount(), 3);
        f->ToggleRow(2);
        // Row 2 was toggled, which is index 1 of the three.
        const std::vector<bool> one{false, true, false};
        EXPECT_EQ(Ticks(f), one);
        f->BtnInvert->click();
        EXPECT_EQ(Ticks(f), std::vector<bool>({true, false, true}));
        f->BtnInvert->click();
        EXPECT_EQ(Ticks(f), one) << "inverting twice restores";
        f->BtnSelectAll->click();
        EXPECT_EQ(Ticks(f), std::vector<bool>(3, true));
        f->BtnSelectNone->click();
        EXPECT_EQ(Ticks(f), std::vector<bool>(3, false));
        // The find edit: Enter finds the item's line and ticks it, and empties the edit.
        guitest::typeText(f->EdtFindItem, QStringLiteral("C3"));
        QTest::keyClick(f->EdtFindItem, Qt::Key_Return);
        EXPECT_TRUE(f->EdtFindItem->text().isEmpty());
        EXPECT_EQ(f->GridItems->CurrentRow(), 3);
        guitest::typeText(f->EdtFindItem, QStringLiteral("صنف"));
        QTest::keyClick(f->EdtFindItem, Qt::Key_Backspace);
        EXPECT_TRUE(f->EdtFindItem->text().isEmpty()) << "Backspace empties it at once";
        // The ticks were cleared above, then Enter on C3 ticked row 3; with row 1 toggled here the
        // result is true, false, true.
        f->ToggleRow(1);
        f->ToggleRow(4); // past the lines: nothing
        f->BtnOk->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(sel, std::vector<bool>({true, false, true}));
    EXPECT_EQ(caption, QStringLiteral("Sales invoice - Main store"));
    // The borrowed module keeps its document, leaves its list off and no longer draws on the
    // freed grid.
    EXPECT_EQ(m->Doc(), before);
    EXPECT_EQ(m->Doc()->Items()->Count(), 3);
    EXPECT_FALSE(m->UseDocList());
    ASSERT_NE(m->DetAdaptor(), nullptr);
    // The window and its grid are gone by now, so a component still set here would be a dangling
    // pointer at the next drawing.
    EXPECT_EQ(m->DetAdaptor()->WorkComp(), nullptr);

    // Cancel: all false and false.
    const bool cancelled = Run(m, 1, sel, [](TStore_FrmDocPopup *f) {
        // Ticks everything first, so the all-false result below shows that Cancel drops the ticks
        // made in the window.
        f->BtnSelectAll->click();
        f->BtnCancel->click();
    });
    EXPECT_FALSE(cancelled);
    // The vector still held true, false, true from the first run, so the cancelled call must have
    // rewritten it.
    EXPECT_EQ(sel, std::vector<bool>(3, false));

    // Without the right to tick: nothing can be ticked.
    const bool readOnly = Run(m, 0, sel, [](TStore_FrmDocPopup *f) {
        EXPECT_FALSE(f->BtnSelectAll->isEnabled());
        f->ToggleRow(1);
        f->BtnOk->click();
    });
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(sel, std::vector<bool>(3, false));
}

TEST_F(DocPopupFormTest, StockDocumentsShowTheStoreColumns)
{
    auto m = MakeModule<TStoreModule>(qint16(TypeReceipt), Engine.get());
    ASSERT_TRUE(m->Doc());
    // One line is enough here; the array that comes back must then have exactly one entry.
    m->Doc()->Items()->Add(Item(QStringLiteral("S1")));
    std::vector<bool> sel;
    EXPECT_TRUE(Run(m.get(), 1, sel, [](TStore_FrmDocPopup *f) {
        EXPECT_EQ(f->LineCount(), 1);
        EXPECT_EQ(f->GridItems->Columns()->Items(0)->PopupMenu(), nullptr) << "no menu on the row numbers";
        EXPECT_GE(f->GridItems->ColCount(), 2);
        f->BtnSelectAll->click();
        f->BtnOk->click();
    }));
    EXPECT_EQ(sel, std::vector<bool>{true});
}

TEST_F(DocPopupFormTest, ADocumentWithoutLinesGivesAnEmptyArray)
{
    TTestSaleModule *m = Module(301);
    // Starts with a stale entry, so an empty vector afterwards proves that the call cleared it and
    // did not just leave it alone.
    std::vector<bool> sel{true};
    EXPECT_TRUE(Run(m, 1, sel, [](TStore_FrmDocPopup *f) {
        EXPECT_EQ(f->LineCount(), 0);
        // OK on a document without lines still counts as confirmed, so an empty array is told from
        // a cancel by the return value.
        f->BtnOk->click();
    }));
    EXPECT_TRUE(sel.empty());
}

} // namespace tradetest
