// The items per customer and per supplier and one item with one party on the fixture
// company: the items of customer 101 and supplier 103 worked by hand, the kinds (sales or
// purchases, returns), a return's line drawn apart and opened with its item, the item window
// opened from the items window for the same party, item and period, Arabic typed, the server
// stopped, and every menu entry of these reports opening its window.

#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/parties/FrmRepPartyItems.h"

namespace {

using namespace companyfx;

class PartyItemsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerPartyReports();
    }
    static void Pick(QLineEdit *Edit, const QString &Code)
    {
        Edit->setFocus();
        Edit->setText(Code);
        QTest::keyClick(Edit, Qt::Key_Return);
    }
    template <class T>
    T *OpenedWindow()
    {
        T *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                f = t;
        if (f)
            Forms.emplace_back(f);
        return f;
    }
};

// Customer 101: I211 2 (S1) + 3 (S2) + 1 (S4) - 1 (R1) = 5 at 100; I212 1 at 40 (S1); item
// 201 4 at 10 (S4). Kind "SaleReturns" keeps the return alone, negative.
// Supplier 103: I211 10 (P1) + 5 (P2) = 15 at 60; I212 10 (P1) - 2 (PR1) = 8 at 30; the order
// PO1 counts nothing. Kind 2 ("Purchase Returns") keeps PR1 alone.
TEST_F(PartyItemsTest, ItemsPerCustomerAndSupplierAndTheirKinds)
{
    auto *c = Open<TSale_FrmRepCustItems>();
    EXPECT_EQ(c->FormId(), 3059u);
    SetPeriod(c, 0, 0);
    c->BtnDisplayReport->click();
    EXPECT_EQ(Rows(c), -1); // no customer chosen
    Pick(c->EdtCustCode, "C101");
    c->BtnDisplayReport->click();
    EXPECT_EQ(Cells(c, 0, 0).size(), 3);
    EXPECT_TRUE(Cells(c, 0, 8).contains("I211|Pen||5|Piece|100.00|500.00|0.00|500.00")) << Cells(c, 0, 8).join("\n").toStdString();
    EXPECT_EQ(c->FooterTexts().mid(1), (QStringList{"10", "", "", "580.00", "0.00", "580.00"}));
    EXPECT_EQ(c->RepReadTextField(5003), QStringLiteral("10"));
    c->CmbType->setCurrentIndex(2);
    c->BtnDisplayReport->click();
    EXPECT_TRUE(c->GetSql().contains(QLatin1String("(ds.Effect=1)")));
    EXPECT_EQ(Cells(c, 3, 3), QStringList{"-1"});

    auto *s = Open<TPurch_FrmRepSuppItems>();
    EXPECT_EQ(s->FormId(), 459u);
    Pick(s->EdtCustCode, "S103");
    SetPeriod(s, 0, 0);
    s->BtnDisplayReport->click();
    EXPECT_EQ(Cells(s, 3, 3), (QStringList{"15", "8"}));
    EXPECT_EQ(s->FooterText(4), QStringLiteral("1140.00"));
    s->CmbType->setCurrentIndex(2);
    s->BtnDisplayReport->click();
    EXPECT_TRUE(s->GetSql().contains(QLatin1String("(ds.Effect=-1)")));
    EXPECT_EQ(Cells(s, 3, 8), QStringList{"-2|Piece|30.00|-60.00|0.00|-60.00"});
}

// A double click on an item opens the item window for the same party, item and period, shown
// at once (the supplier's items open the supplier's item window); a return's line is drawn
// yellow on dark red and opens its document with "I" and the item.
TEST_F(PartyItemsTest, ItemWindowFromTheItemsAndTheReturnLine)
{
    auto *c = Open<TSale_FrmRepCustItems>();
    Pick(c->EdtCustCode, "C101");
    SetPeriod(c, dayOf(1, 1), dayOf(9, 29));
    c->BtnDisplayReport->click();
    const int row = int(Cells(c, 0, 0).indexOf("I211"));
    ASSERT_GE(row, 0);
    DoubleClickRow(c, row);
    auto *f = OpenedWindow<TSale_FrmRepCustItem>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormId(), 3060u);
    EXPECT_EQ(f->CustId, CustAll);
    EXPECT_EQ(f->ItemId, quint32(ItemVat15));
    EXPECT_EQ(f->EdtItemCode->text(), QStringLiteral("I211"));
    EXPECT_EQ(f->Fd, dayOf(1, 1));
    EXPECT_EQ(f->Td, dayOf(9, 29));
    EXPECT_EQ(Cells(f, 3, 4), (QStringList{"2|0", "3|0", "1|0", "-1|0"}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("5"));
    EXPECT_EQ(f->FooterText(7), QStringLiteral("500.00"));
    EXPECT_FALSE(f->IsNegativeRow(0));
    ASSERT_TRUE(f->IsNegativeRow(3));
    QString text;
    TDrawCellAttribute attr;
    bool cancel = false;
    f->Grid1->OnDrawCell(f->Grid1, 5, 4, TVGridDrawState(), text, &attr, cancel);
    EXPECT_EQ(attr.Color, QColor(128, 0, 0));
    EXPECT_EQ(attr.FontColor, QColor(255, 255, 0));
    DoubleClickRow(f, 3);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 305);
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("I"), quint32(ItemVat15)}));

    auto *s = Open<TPurch_FrmRepSuppItems>();
    Pick(s->EdtCustCode, "S103");
    SetPeriod(s, 0, 0);
    s->BtnDisplayReport->click();
    ASSERT_GT(Rows(s), 0);
    DoubleClickRow(s, 0);
    auto *g = OpenedWindow<TPurch_FrmRepSuppItem>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->FormId(), 460u);
    EXPECT_EQ(g->CustId, Supplier);
    EXPECT_EQ(Cells(g, 3, 3), (QStringList{"10", "5"}));
}

// Printed in both languages: the items of customer 101 with the customer line and the totals,
// one item with one customer with the customer and item lines. A language change keeps the
// kind and payment chosen and shows the party's and the item's names in the new language.
TEST_F(PartyItemsTest, PrintedAndALanguageSwitch)
{
    const struct {
        TLangOption Lang;
        QStringList Items, Item;
    } cases[] = {
        {loLatin, {"Customer of all", "Item name", "Pen", "Notebook", "580.00"}, {"Customer of all", "Pen", "500.00"}},
        {loArabic, {"عميل عام", "اسم الصنف", "قلم", "دفتر", "580.00"}, {"عميل عام", "قلم", "500.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *items = Open<TSale_FrmRepCustItems>();
        Pick(items->EdtCustCode, "C101");
        SetPeriod(items, 0, 0);
        items->BtnDisplayReport->click();
        auto *item = Open<TSale_FrmRepCustItem>();
        Pick(item->EdtCustCode, "C101");
        Pick(item->EdtItemCode, "I211");
        SetPeriod(item, 0, 0);
        item->BtnDisplayReport->click();
        ASSERT_EQ(Rows(item), 4);
        for (const auto &[f, texts] :
             {std::pair<TRepGridWindow *, QStringList>{items, c.Items}, {item, c.Item}}) {
            const QString text = PdfText(f);
            ASSERT_FALSE(text.isEmpty());
            for (const QString &t : texts)
                EXPECT_TRUE(text.contains(t) || Flat(text).contains(Flat(t))) << t.toStdString() << "\n"
                                                                               << text.toStdString();
            f->close();
        }
    }
    UseLanguage(loLatin);
    auto *items = Open<TSale_FrmRepCustItems>();
    items->CmbType->setCurrentIndex(2);
    items->CmbPayment->setCurrentIndex(1);
    const QString kind = items->CmbType->currentText();
    auto *item = Open<TSale_FrmRepCustItem>();
    Pick(item->EdtCustCode, "C101");
    Pick(item->EdtItemCode, "I211");
    EXPECT_EQ(item->CmbCustName->currentText(), QStringLiteral("Customer of all"));
    UseLanguage(loArabic);
    items->SetLang(loArabic);
    item->SetLang(loArabic);
    EXPECT_EQ(items->CmbType->currentIndex(), 2);
    EXPECT_EQ(items->CmbPayment->currentIndex(), 1);
    EXPECT_NE(items->CmbType->currentText(), kind);
    EXPECT_EQ(item->CmbCustName->currentText(), QStringLiteral("عميل عام"));
    EXPECT_EQ(item->CmbItemName->currentText(), QStringLiteral("قلم"));
}

// Arabic typed into every filter names no party or item and shows nothing; with the server
// out of reach a display shows nothing and nothing breaks.
TEST_F(PartyItemsTest, ArabicTypedAndServerStopped)
{
    auto *c = Open<TSale_FrmRepCustItems>();
    Pick(c->EdtCustCode, QStringLiteral("عميل'؛"));
    c->CmbCustName->setEditText(QStringLiteral("عميل'"));
    EXPECT_EQ(c->CustId, 0);
    auto *f = Open<TPurch_FrmRepSuppItem>();
    Pick(f->EdtCustCode, QStringLiteral("مورد'"));
    Pick(f->EdtItemCode, QStringLiteral("صنف\\'"));
    EXPECT_EQ(f->CustId, 0);
    EXPECT_EQ(f->ItemId, 0u);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    Pick(c->EdtCustCode, "C101");
    ASSERT_EQ(c->CustId, CustAll);
    ServerDown();
    SetPeriod(c, 0, 0);
    c->BtnDisplayReport->click();
    EXPECT_LE(Rows(c), 0);
    ServerBack();
}

// Each menu entry of these reports opens its window, whose stored row names its class.
TEST_F(PartyItemsTest, EachMenuEntryOpensItsWindow)
{
    ExpectMenuEntriesOpen({"TSale_FrmRepCustItems", "TPurch_FrmRepSuppItems", "TSale_FrmRepCustItem",
                          "TPurch_FrmRepSuppItem"});
}

} // namespace
