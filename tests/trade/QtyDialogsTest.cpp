// The quantity windows of document lines: whole pieces of a counted item and the sizes of
// a measured one, driven with key and mouse events.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "controls/MyEdit.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemProps.h"
#include "stores/StoreConsts.h"
#include "trade/SalePurchDoc.h"
#include "trade/tools/QtyDialogs.h"

using namespace tradetest;

namespace {

// Drives the quantity windows through key and mouse events and checks what ends up in the line's
// calculator. Each test gets a sale line from LineOf and asks CreateQtyCalcDialog for the dialog
// that suits the item's nature. Where the window runs modally, the test queues a callback with
// onNextModal before executing the dialog, because execution blocks until the callback has closed
// the window. Results are then read from the calculator or the line, so OK and Cancel are judged
// by what was stored as well as by what was shown.
class QtyDialogsTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        RegisterQtyCalculators();
    }
    // A sale line of an item of the nature, with the item's properties.
    TSalePurchDetItem *LineOf(int Nature, const QString &Props, double Qty)
    {
        // The counter gives every item of a test its own code (Q1, Q2, Q3), which the test that
        // loops over several natures needs.
        const quint32 id = Item(QStringLiteral("Q%1").arg(++FItems), 5, 0, Nature);
        // The properties go in before the line is made, so they are already stored when the line
        // takes up its item; an empty Props leaves the item without a row.
        if (!Props.isEmpty())
            Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Props) VALUES (%1, '%2')")
                     .arg(QString::number(id), Props));
        return Line(Module(TypeSale)->Doc(), id, Qty, 5);
    }
    int FItems = 0;
};

// Replaces the edit's text by key events, so the edit reacts as it does to a user, which setText
// would not fully reproduce. Formatted text such as "10.000" has to be deleted first, or the new
// digits would join it.
void retype(QLineEdit *E, const QString &Text)
{
    E->setFocus();
    E->selectAll();
    QTest::keyClick(E, Qt::Key_Delete);
    guitest::typeText(E, Text);
}

TEST_F(QtyDialogsTest, WholePiecesProposeTheNearestCountsAndStoreTheChosenOne)
{
    Helper->SetLang(loArabic);
    ScopedHook<TLangOption> arabic(WorkLang, loArabic);
    // The factory starts out empty, so the dialog checked below can only come from
    // RegisterQtyDialogs.
    ScopedHook<TCreateQtyCalcDialog> hook(FCreateQtyCalcDialog, nullptr);
    RegisterQtyDialogs();
    TSalePurchDetItem *l = LineOf(inRebar, QStringLiteral("SaleUntFactor=1.44"), 10);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(dynamic_cast<TIntQtyDialog *>(CreateQtyCalcDialog(l).get()), nullptr);

    // A failed ASSERT inside the callback leaves only the callback; this flag lets the test notice
    // that the right window never came up.
    bool seen = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_DlgIntItemQty *>(w);
        ASSERT_NE(f, nullptr);
        seen = true;
        EXPECT_EQ(f->FormId(), 30);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("صرف الكمية الصحيحة"));
        EXPECT_EQ(f->EdtReqQty->text(), QStringLiteral("10.000"));
        // 10 x 1.44 = 14.4 pieces, so the rows offer 14 and 15: 14 / 1.44 = 9.722 and 15 / 1.44 =
        // 10.417.
        EXPECT_EQ(f->EdtQty1->text(), QStringLiteral("9.722"));
        EXPECT_EQ(f->EdtCount1->text(), QStringLiteral("14"));
        EXPECT_EQ(f->EdtQty2->text(), QStringLiteral("10.417"));
        EXPECT_EQ(f->EdtCount2->text(), QStringLiteral("15"));
        // Arabic digits typed as the requested quantity; an exact multiple twice.
        retype(f->EdtReqQty, QStringLiteral("١٢٫٥"));
        // 12.5 x 1.44 is exactly 18 pieces, so there is no lower and upper neighbour to tell
        // apart.
        EXPECT_EQ(f->EdtQty1->text(), QStringLiteral("12.500"));
        EXPECT_EQ(f->EdtQty2->text(), QStringLiteral("12.500"));
        EXPECT_EQ(f->EdtCount2->text(), QStringLiteral("18"));
        // A rebar count is typed: its row's quantity follows and the row is chosen.
        EXPECT_FALSE(f->EdtCount2->isReadOnly());
        retype(f->EdtCount2, QStringLiteral("٢٠"));
        // 20 / 1.44 = 13.889.
        EXPECT_EQ(f->EdtQty2->text(), QStringLiteral("13.889"));
        EXPECT_TRUE(f->RbQty2->isChecked());
        EXPECT_EQ(f->ChosenCount(), 20);
        // Back to 10, taken as requested: cut to 14 pieces.
        retype(f->EdtReqQty, QStringLiteral("10"));
        QTest::keyClick(f->RbReqQty, Qt::Key_Space);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(ExecuteQtyCalcDialog(l));
    EXPECT_TRUE(seen);
    EXPECT_EQ(l->GetQtyCalculator()->GetCount(), 14);
    // 14 / 1.44 kept to four decimals, one more than the window shows.
    EXPECT_EQ(l->UnitQty(), Money::fromDouble(9.7222));

    // OK is refused while a count is 0; Cancel keeps the pieces.
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_DlgIntItemQty *>(w);
        ASSERT_NE(f, nullptr);
        retype(f->EdtReqQty, QStringLiteral("0"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        // Must be checked before Cancel, which closes the window in any case.
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteQtyCalcDialog(l));
    EXPECT_EQ(l->GetQtyCalculator()->GetCount(), 14);
}

TEST_F(QtyDialogsTest, DimensionsShowTheEditsOfTheirKind)
{
    struct Case
    {
        int Nature;
        bool Height, SingleSide;
    } cases[] = {{in2D_Aread, false, false}, {in2D_Perimeter, false, true}, {in3D, true, false}};
    for (const Case &c : cases) {
        TSalePurchDetItem *l = LineOf(c.Nature, QString(), 1);
        ASSERT_NE(l, nullptr);
        auto d = CreateQtyCalcDialog(l);
        ASSERT_NE(dynamic_cast<TQtyDialog *>(d.get()), nullptr) << c.Nature;
        // The form is never shown, so the checks below use isHidden: isVisible would be false for
        // every edit, whatever its kind.
        std::unique_ptr<TJoin_DlgItemQty> f(MakeForm<TJoin_DlgItemQty>(nullptr));
        f->SetWorkObj(d->FCalculator);
        EXPECT_EQ(!f->EdtHeight->isHidden(), c.Height) << c.Nature;
        EXPECT_EQ(!f->LblHeight->isHidden(), c.Height) << c.Nature;
        EXPECT_EQ(!f->ChkSingleSide->isHidden(), c.SingleSide) << c.Nature;
    }
}

TEST_F(QtyDialogsTest, DimensionsNeedALengthAndWidthAndReachTheLineOnOk)
{
    // Gives the three decimals expected below, when the stored 2.25 is shown as "2.250".
    Set(QStringLiteral("2D+3D_Decimals"), QStringLiteral("3"));
    TSalePurchDetItem *l = LineOf(in2D_Aread, QString(), 1);
    ASSERT_NE(l, nullptr);
    auto d = CreateQtyCalcDialog(l);
    auto *calc = dynamic_cast<TQtyCalculator_2D *>(d->FCalculator);
    ASSERT_NE(calc, nullptr);

    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_DlgItemQty *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FormId(), 29);
        retype(f->EdtCount, QStringLiteral("٣"));
        retype(f->EdtLength, QStringLiteral("0"));
        retype(f->EdtWidth, QStringLiteral("1.5"));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible()) << "a length of 0 is refused";
        EXPECT_FALSE(f->MyResult);
        retype(f->EdtLength, QStringLiteral("٢٫٢٥"));
        // The hidden height stays 0 and is not asked for.
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(d->Execute());
    EXPECT_EQ(calc->GetCount(), 3);
    EXPECT_DOUBLE_EQ(calc->GetLength(), 2.25);
    EXPECT_DOUBLE_EQ(calc->GetWidth(), 1.5);

    // The same dialog is run again: it must open with the stored length, and the 9 typed before
    // Cancel must not reach the calculator.
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_DlgItemQty *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->EdtLength->text(), QStringLiteral("2.250"));
        retype(f->EdtLength, QStringLiteral("9"));
        QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(d->Execute());
    EXPECT_DOUBLE_EQ(calc->GetLength(), 2.25);
}

} // namespace
