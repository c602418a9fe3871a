// The second touch till's "#" and "Prc" keys on the demo company, worked with a finger in
// both languages: the touch keypad opens on the line's quantity or price (a weighed 0.125 as
// 0.125), with its OK and Cancel in the till's language, and what the cashier presses
// replaces it (1, 2 and OK book 12, never 1.0012 added to the 1.00 shown); the sale is stored
// as pressed.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "documents/forms/FrmTouchNumInput.h"
#include "trade/forms/SaleTouchPOS2Forms.h"

namespace touchpad {

using namespace demoday;

class TouchPadTypedTest : public DemoDayTest
{
protected:
    QString Lang() const { return GetParam() == loArabic ? QStringLiteral("ar") : QStringLiteral("en"); }
    static void Touch(QWidget *W)
    {
        QTest::mouseClick(W, Qt::LeftButton, {}, W->rect().center());
        Settle();
    }
    // The button of that id on a page of the till (null when none).
    static QToolButton *PageButton(TSale_FrmPOSTouch2 *F, QWidget *Panel, quint32 Id)
    {
        for (QToolButton *b : F->PageButtons(Panel))
            if (b->property("Tag").toUInt() == Id)
                return b;
        return nullptr;
    }
    // Key opens the touch keypad; Keys (digits and ".") are touched on it, then OK. What the
    // keypad showed when it came up.
    QString PressOnPad(QWidget *Key, const QString &Keys)
    {
        QString shownFirst;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *pad = qobject_cast<TFrmTouchNumInput *>(QApplication::activeModalWidget());
            if (!pad)
                return;
            seen = true;
            shownFirst = pad->Label1->text();
            // The pad's own keys speak the till's language.
            const bool arabic = GetParam() == loArabic;
            EXPECT_EQ(pad->BtnOk->text(), arabic ? QStringLiteral("موافق") : QStringLiteral("OK"));
            EXPECT_EQ(pad->BtnCancel->text(), arabic ? QStringLiteral("الغاء الأمر") : QStringLiteral("Cancel"));
            guitest::saveScreenshot(pad, QStringLiteral("touch-pad-%1-%2").arg(Key->objectName(), Lang()));
            for (QChar c : Keys)
                QTest::mouseClick(c == QLatin1Char('.') ? pad->BtnNumericDot : pad->BtnNumeric[c.digitValue()],
                                  Qt::LeftButton);
            QTest::mouseClick(pad->BtnOk, Qt::LeftButton);
        });
        Touch(Key);
        EXPECT_TRUE(seen) << "no keypad came up";
        return shownFirst;
    }
};

} // namespace touchpad

using touchpad::TouchPadTypedTest;

// A coffee touched in (a line of 1.00 at its price), then "#" 1, 2, OK and "Prc" 7, ., 5, 0,
// OK: the line and the stored sale hold 12 at 7.50, paid in cash 90.00 plus its VAT.
TEST_P(TouchPadTypedTest, TheQuantityAndPriceKeysBookWhatIsPressed)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1001", "20"}}));
    Main()->resize(1366, 768 - 72);
    Settle();
    // The shop sells below the price list's least price (7.50 against coffee's 10.00).
    SaveOptions({{QStringLiteral("SalesPOSTouch"), QStringLiteral("2")}, {QStringLiteral("SalLowPrice"), QStringLiteral("1")}});
    auto *f = dynamic_cast<TSale_FrmSalesPOSTouch2 *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the touch till");
    const quint32 coffee = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='1001'")).toUInt();
    const quint32 cat = Scalar(QStringLiteral("SELECT ItemCatId FROM stor_items WHERE ItemCode='1001'")).toUInt();
    QToolButton *catKey = PageButton(f, f->PanCats, cat);
    ASSERT_NE(catKey, nullptr);
    Touch(catKey);
    QToolButton *itemKey = PageButton(f, f->PanItems, coffee);
    ASSERT_NE(itemKey, nullptr);
    Touch(itemKey);
    ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
    TStoreDetItem *line = f->GetPOSDoc()->Items()->Items(0);

    EXPECT_EQ(PressOnPad(f->LblQtyMore, QStringLiteral("12")), QStringLiteral("1.00"));
    EXPECT_EQ(line->UnitQty().toString(), Money::fromDouble(12).toString());
    EXPECT_EQ(PressOnPad(f->btnPrice, QStringLiteral("7.50")), QStringLiteral("10.00"));
    EXPECT_EQ(line->TypedPrice(), 7.5);
    EXPECT_EQ(f->EdtItemTotals->text(), QStringLiteral("90.00"));
    ExpectShown("the keypad");

    const qint64 before = LastDoc(304);
    Touch(f->btnF5);
    ExpectShown("the sale saved"); // the till saves without a word
    const qint64 id = LastDoc(304);
    ASSERT_GT(id, before) << "not saved";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(d.UnitQty, 4), ROUND(d.UnitPrice, 4), "
                                    "ROUND(s.Paied, 2)) FROM doc_det d JOIN docs_sales s ON s.DocId=d.DocId "
                                    "WHERE d.DocId=%1")
                         .arg(id)),
              QStringLiteral("12.0000|7.5000|103.50"));

    // A line of 0.125 opens the pad on 0.125 (it showed 0.12), and OK alone keeps it.
    Touch(itemKey);
    ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
    line = f->GetPOSDoc()->Items()->Items(0);
    EXPECT_EQ(PressOnPad(f->LblQtyMore, QStringLiteral(".125")), QStringLiteral("1.00"));
    EXPECT_EQ(line->UnitQty().toString(), Money::fromString(QStringLiteral("0.125")).toString());
    EXPECT_EQ(PressOnPad(f->LblQtyMore, QString()), QStringLiteral("0.125"));
    EXPECT_EQ(line->UnitQty().toString(), Money::fromString(QStringLiteral("0.125")).toString());
    Touch(f->BtnDelRow);
    EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 0);
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, TouchPadTypedTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
