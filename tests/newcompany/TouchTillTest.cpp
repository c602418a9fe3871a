// The touch point of sale on the demo company, worked with a finger alone in both languages:
// the keypad types into the field touched, its check key takes the value, and the keys a
// sale ends with are on the screen of a shop's till.

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "trade/forms/SaleTouchPOSForms.h"

namespace touchtill {

using namespace demoday;

class TouchTillTest : public DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    QString Lang() const { return Arabic() ? QStringLiteral("ar") : QStringLiteral("en"); }
    // The touch till opened from its menu entry, with the main window as big as a screen of
    // that size gives it.
    TSale_FrmSalesPOSTouch *OpenTill(const QSize &Screen)
    {
        Main()->resize(Screen);
        Settle();
        SaveOptions({{QStringLiteral("SalesPOSTouch"), QStringLiteral("1")}});
        ExpectShown("the options", {QStringLiteral("MsgSaved")});
        auto *f = dynamic_cast<TSale_FrmSalesPOSTouch *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        EXPECT_NE(f, nullptr);
        ExpectShown("the touch till");
        return f;
    }
    static void Touch(QListView *L, int Row)
    {
        const QRect r = L->visualRect(L->model()->index(Row, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, r.center());
        Settle();
    }
    static void Touch(QWidget *W)
    {
        QTest::mouseClick(W, Qt::LeftButton, {}, W->rect().center());
        Settle();
    }
    // Keys of the keypad: digits, "." the point, "<" back, "C" clear, "=" the check key.
    static void Keypad(TSale_FrmPOSTouchKeys *F, const QString &Keys)
    {
        for (QChar c : Keys) {
            const QString name = c == QLatin1Char('.')   ? QStringLiteral("BtnNumericDot")
                                 : c == QLatin1Char('<') ? QStringLiteral("BtnBackSpace")
                                 : c == QLatin1Char('C') ? QStringLiteral("BtnNumericClear")
                                 : c == QLatin1Char('=') ? QStringLiteral("BtnReturn")
                                                         : QStringLiteral("BtnNumeric") + c;
            auto *b = F->findChild<QToolButton *>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            Touch(b);
        }
    }
};

} // namespace touchtill

using touchtill::TouchTillTest;

TEST_P(TouchTillTest, AFingerTypesTheCardAndTheCashHandedOver)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1001", "20"}}));
    auto *f = OpenTill(QSize(1366, 768));
    ASSERT_NE(f, nullptr);
    Touch(f->LstCats, 0);
    ASSERT_GT(f->CatItemsModel->rowCount(), 0);
    int coffee = -1;
    for (int r = 0; r < f->CatItemsModel->rowCount(); ++r)
        if (f->CatItemsModel->index(r, 0).data().toString().startsWith(QLatin1String("1001\t")))
            coffee = r;
    ASSERT_GE(coffee, 0);
    Touch(f->LstCatItems, coffee);
    for (int i = 0; i < 9; ++i)
        Touch(f->LblQtyPlus);
    Touch(f->LblAddItem);
    ExpectShown("the coffee");
    guitest::saveScreenshot(Main(), QStringLiteral("touch-till-1366-%1").arg(Lang()));
    ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("115.00"));

    Touch(f->EdtPaidNet);
    ASSERT_EQ(QApplication::focusWidget(), f->EdtPaidNet);
    Keypad(f, QStringLiteral("24.17"));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    Keypad(f, QStringLiteral("="));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    EXPECT_EQ(f->EdtPaidCash->text(), QStringLiteral("90.83"));
    ASSERT_EQ(QApplication::focusWidget(), f->EdtRecived);
    Keypad(f, QStringLiteral("100"));
    EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("9.17"));
    guitest::saveScreenshot(Main(), QStringLiteral("touch-till-paid-%1").arg(Lang()));
    const qint64 before = LastDoc(304);
    Touch(f->ImgSave);
    ExpectShown("the sale saved", {QStringLiteral("MsgSaved")});
    const qint64 id = LastDoc(304);
    ASSERT_GT(id, before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(s.CashRecived, 2), ROUND(s.CashReturned, 2), "
                                    "(SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments WHERE DocId=s.DocId AND "
                                    "PmId=1), (SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments WHERE "
                                    "DocId=s.DocId AND PmId=4)) FROM docs_sales s WHERE s.DocId=%1")
                         .arg(id)),
              QStringLiteral("100.00|9.17|90.83|24.17"));
    CloseChildren();
    f = OpenTill(QSize(1024, 768));
    ASSERT_NE(f, nullptr);
    guitest::saveScreenshot(Main(), QStringLiteral("touch-till-1024-%1").arg(Lang()));
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, TouchTillTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
