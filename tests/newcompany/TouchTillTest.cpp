// The touch points of sale on the demo company, worked with a finger alone in both languages:
// the keypad types into the field touched (a key never replaces what was typed before it),
// its check key takes the value, the keys a sale ends with are on the screen of a shop's till,
// and a switch of the language renames every key.

#include <QApplication>
#include <QListView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "../trade/TouchKeypad.h"
#include "DemoDayTest.h"
#include "trade/forms/SaleTouchPOS2Forms.h"
#include "trade/forms/SaleTouchPOSForms.h"

namespace touchtill {

using namespace demoday;

// A main window maximised on a screen of that size: a task bar of 40 rows and a title bar of
// 32 taken from its height.
QSize OnScreen(int Width, int Height)
{
    return {Width, Height - 72};
}

class TouchTillTest : public DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    QString Lang() const { return Arabic() ? QStringLiteral("ar") : QStringLiteral("en"); }
    // The touch till of that kind ("1" the lists, "2" the buttons) opened from its menu entry.
    TSale_FrmPOSTouchKeys *OpenTill(const char *Kind, const QSize &MainSize)
    {
        Main()->resize(MainSize);
        Settle();
        SaveOptions({{QStringLiteral("SalesPOSTouch"), QLatin1String(Kind)}});
        ExpectShown("the options", {QStringLiteral("MsgSaved")});
        auto *f = dynamic_cast<TSale_FrmPOSTouchKeys *>(ClickMenu(QStringLiteral("MnuSalesPos")));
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
    // Keys of the keypad touched one after the other.
    static void Keypad(TSale_FrmPOSTouchKeys *F, const QString &Keys)
    {
        for (QChar c : Keys) {
            const QString name = touchtest::keypadKeyName(c);
            auto *b = F->findChild<QToolButton *>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            Touch(b);
        }
    }
    // The row of the lists' item of that code.
    static int ItemRow(TSale_FrmPOSTouch1 *F, const char *Code)
    {
        for (int r = 0; r < F->CatItemsModel->rowCount(); ++r)
            if (F->CatItemsModel->index(r, 0).data().toString().startsWith(QLatin1String(Code) + QLatin1Char('\t')))
                return r;
        return -1;
    }
    // What a person reads on the till's keys, rows and names shown (the cashier's) that is
    // written in the other language's letters: Latin letters on an Arabic till, Arabic ones on
    // an English till (the one-letter signs of the keypad aside).
    QStringList OtherLanguage(QWidget *F, bool ArabicTill) const
    {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression arabic(QStringLiteral("[\\x{0621}-\\x{064A}]"));
        const QRegularExpression &other = ArabicTill ? latin : arabic;
        QStringList found;
        for (QToolButton *b : F->findChildren<QToolButton *>())
            if (b->isVisibleTo(F) && b->text().size() > 1 && b->text().contains(other))
                found << b->objectName() + QStringLiteral(" = ") + b->text();
        for (QLineEdit *e : F->findChildren<QLineEdit *>())
            if (e->isVisibleTo(F) && e->isReadOnly() && e->text().contains(other))
                found << e->objectName() + QStringLiteral(" = ") + e->text();
        for (QListView *l : F->findChildren<QListView *>())
            for (int r = 0; r < l->model()->rowCount(); ++r)
                if (const QString t = l->model()->index(r, 0).data().toString(); t.contains(other))
                    found << l->objectName() + QStringLiteral(" = ") + t;
        return found;
    }
};

} // namespace touchtill

using touchtill::TouchTillTest;
using touchtill::OnScreen;

// Ten coffee (115.00 with VAT) touched in; the card field touched and 9, clear, 24.18, back,
// 7 typed on the keypad give 24.17, the check key books it (90.83 left in cash) and goes on
// to the cash received, where 100 is typed; Save stores both payments with 9.17 change.
TEST_P(TouchTillTest, AFingerTypesTheCardAndTheCashHandedOver)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1001", "20"}}));
    auto *f = dynamic_cast<TSale_FrmSalesPOSTouch *>(OpenTill("1", OnScreen(1366, 768)));
    ASSERT_NE(f, nullptr);
    Touch(f->LstCats, 0);
    const int coffee = ItemRow(f, "1001");
    ASSERT_GE(coffee, 0);
    Touch(f->LstCatItems, coffee);
    for (int i = 0; i < 9; ++i)
        Touch(f->LblQtyPlus);
    Touch(f->LblAddItem);
    ExpectShown("the coffee");
    ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("115.00"));

    Touch(f->EdtPaidNet);
    ASSERT_EQ(QApplication::focusWidget(), f->EdtPaidNet);
    Keypad(f, QStringLiteral("9C"));
    Keypad(f, QStringLiteral("24.18<7"));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    EXPECT_EQ(QApplication::focusWidget(), f->EdtPaidNet);
    Keypad(f, QStringLiteral("="));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    EXPECT_EQ(f->EdtPaidCash->text(), QStringLiteral("90.83"));
    ASSERT_EQ(QApplication::focusWidget(), f->EdtRecived) << "the check key goes on to the cash received";
    Keypad(f, QStringLiteral("100"));
    EXPECT_EQ(f->EdtRecived->text(), QStringLiteral("100"));
    EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("9.17"));
    guitest::saveScreenshot(Main(), QStringLiteral("touch-till-paid-%1").arg(Lang()));
    const qint64 before = LastDoc(304);
    Touch(f->ImgSave);
    ExpectShown("the sale saved", {QStringLiteral("MsgSaved")});
    const qint64 id = LastDoc(304);
    ASSERT_GT(id, before) << "not saved";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(s.CashRecived, 2), ROUND(s.CashReturned, 2), "
                                    "(SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments WHERE DocId=s.DocId AND "
                                    "PmId=1), (SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments WHERE "
                                    "DocId=s.DocId AND PmId=4)) FROM docs_sales s WHERE s.DocId=%1")
                         .arg(id)),
              QStringLiteral("100.00|9.17|90.83|24.17"));
    CloseChildren();
}

// On a screen of 1366 x 768 and of 1024 x 768, both touch tills hold Save, Cash + Save and the
// preview whole in the main window's work area, at no less than the till's least height.
TEST_P(TouchTillTest, TheKeysASaleEndsWithAreOnTheScreen)
{
    StartProgram();
    for (const char *kind : {"1", "2"})
        for (const QSize screen : {QSize(1366, 768), QSize(1024, 768)}) {
            SCOPED_TRACE(std::string("SalesPOSTouch ") + kind + " on " + std::to_string(screen.width()));
            TSale_FrmPOSTouchKeys *f = OpenTill(kind, OnScreen(screen.width(), screen.height()));
            ASSERT_NE(f, nullptr);
            QWidget *area = Main()->MdiArea()->viewport();
            EXPECT_EQ(Main()->width(), screen.width()) << "the main window is wider than the screen";
            EXPECT_LE(f->minimumSizeHint().width(), area->width()) << "the till is wider than the work area";
            EXPECT_LE(f->minimumSizeHint().height(), f->height()) << "the till is pressed below its least height";
            for (QToolButton *key : {f->ImgSave, f->btnF5, f->BtnF7}) {
                ASSERT_TRUE(key->isVisibleTo(Main())) << key->objectName().toStdString();
                const QRect r(key->mapTo(area, QPoint(0, 0)), key->size());
                EXPECT_TRUE(area->rect().contains(r))
                    << key->objectName().toStdString() << " at " << r.y() << ".." << r.bottom() << " of "
                    << area->height();
                EXPECT_GE(key->height(), key->minimumHeight()) << key->objectName().toStdString();
            }
            guitest::saveScreenshot(Main(), QStringLiteral("touch-till-%1-%2-%3")
                                                .arg(QLatin1String(kind), QString::number(screen.width()), Lang()));
            CloseChildren();
        }
}

// A till opened in one language and switched to the other names every key, category and item
// in the new one.
TEST_P(TouchTillTest, ALanguageSwitchRenamesEveryKey)
{
    StartProgram();
    for (const char *kind : {"1", "2"}) {
        SCOPED_TRACE(std::string("SalesPOSTouch ") + kind);
        TSale_FrmPOSTouchKeys *f = OpenTill(kind, OnScreen(1366, 768));
        ASSERT_NE(f, nullptr);
        if (auto *t1 = dynamic_cast<TSale_FrmPOSTouch1 *>(f)) {
            Touch(t1->LstCats, 0);
            ASSERT_GT(t1->CatItemsModel->rowCount(), 0);
        } else if (auto *t2 = dynamic_cast<TSale_FrmPOSTouch2 *>(f)) {
            ASSERT_FALSE(t2->PageButtons(t2->PanCats).isEmpty());
            Touch(t2->PageButtons(t2->PanCats).first());
            ASSERT_FALSE(t2->PageButtons(t2->PanItems).isEmpty());
        }
        EXPECT_EQ(OtherLanguage(f, Arabic()), QStringList()) << "before the switch";
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        EXPECT_EQ(f->Lang(), Arabic() ? loLatin : loArabic);
        EXPECT_EQ(OtherLanguage(f, !Arabic()), QStringList()) << "after the switch";
        guitest::saveScreenshot(Main(), QStringLiteral("touch-till-%1-switched-from-%2").arg(QLatin1String(kind), Lang()));
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        CloseChildren();
        ExpectShown("the switches");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TouchTillTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
