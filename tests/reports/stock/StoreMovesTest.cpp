// Item movements totalled over a period on the fixture company: the lines kept under a
// monitoring centre in the documents of a main type and branch, and the issues or receipts of
// a store, from which a double click opens the item's movement.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <utility>

#include "../controls/GuiFixture.h"
#include "StockReportWinTest.h"

#include "appcore/AppBaseHelper.h"
#include "fixture/CompanyTotals.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reports/stock/ItemTransForm.h"
#include "reports/stock/StoreMovesForms.h"

namespace {

using namespace companyfx;

// A whole amount as money cells show it.
QString Amount(int Value)
{
    return MoneyFmt(Money::fromDouble(Value));
}

// ---- the lines of a monitoring centre -------------------------------------------------------

class CcTransTest : public stockreptest::StockReportWinTest
{
protected:
    void SetUp() override
    {
        StockReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two centres: I211's lines of sales and purchases under the first, I212's under the
        // second (quotations and orders carry them too, and move nothing).
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items_cc (CostCenterId, CostCenterCode, CostCenterNameA, "
                                      "CostCenterNameL) VALUES (1, '1', 'مراقبة أولى', 'First watch'), "
                                      "(2, '2', 'مراقبة ثانية', 'Second watch')")),
                  1);
        ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET CostCenterId = IF(ItemId = %1, 1, 2) WHERE ItemId IN (%1, %2)")
                           .arg(QString::number(ItemVat15), QString::number(ItemVat5))),
                  1);
    }
    // The window with the main type and centre chosen by their ids.
    TStore_FrmRepCcTrans *OpenWith(int MainType, int Cc)
    {
        auto *f = Open<TStore_FrmRepCcTrans>();
        f->CmbType->setCurrentIndex(f->CmbType->findData(MainType));
        f->CmbItemsCc->setCurrentIndex(f->CmbItemsCc->findData(Cc));
        return f;
    }
};

// Sales count what left with their returns against them (S1 2 + S4 1 - R1 1 in branch 1),
// purchases what came in; the other centre's item and the documents that move nothing stay out.
TEST_F(CcTransTest, TheCentresLinesOfAMainTypeInTheUsersBranch)
{
    struct Case {
        int MainType, Cc, From, To;
        QStringList Rows;
        QStringList Footer;
    };
    const QList<Case> cases = {
        {3, 1, 0, 0, {"I211|Pen|2|Piece|" + Amount(200)}, {"2", "", Amount(200)}},
        {3, 2, 0, 0, {"I212|Notebook|1|Piece|" + Amount(40)}, {"1", "", Amount(40)}},
        // Up to S4's day: the return is not yet in.
        {3, 1, SaleDay1, SaleDay4, {"I211|Pen|3|Piece|" + Amount(300)}, {"3", "", Amount(300)}},
        {4, 1, 0, 0, {"I211|Pen|10|Piece|" + Amount(600)}, {"10", "", Amount(600)}},
        {2, 1, 0, 0, {}, {"0", "", Amount(0)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.MainType << " " << c.Cc << " " << c.From);
        auto *f = OpenWith(c.MainType, c.Cc);
        // Outside the branches manager's mode the branch is the user's own, not asked for.
        EXPECT_TRUE(f->PanBranch->isHidden());
        EXPECT_EQ(f->CmbBranches->count(), 1);
        EXPECT_EQ(f->CmbBranches->currentData().toInt(), int(Branch1));
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(GridRows(f, 5), c.Rows);
        EXPECT_EQ(f->FooterTexts().mid(1, 3), c.Footer);
        f->close();
    }
}

// Nothing is shown until a centre, a main type and (for the branches manager) a branch are
// chosen; the manager then gets the branch he chose, typed in Arabic.
TEST_F(CcTransTest, NothingUntilBranchCentreAndTypeAreChosen)
{
    auto *f = Open<TStore_FrmRepCcTrans>();
    EXPECT_EQ(f->CmbType->currentIndex(), 0);
    EXPECT_EQ(f->CmbItemsCc->currentIndex(), -1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    f->CmbItemsCc->setCurrentIndex(0);
    f->CmbType->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);

    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    UseLanguage(loArabic);
    auto *m = Open<TStore_FrmRepCcTrans>();
    EXPECT_FALSE(m->PanBranch->isHidden());
    EXPECT_EQ(m->CmbBranches->count(), 2);
    EXPECT_EQ(m->CmbBranches->currentIndex(), -1);
    for (auto [combo, text] : {std::pair{m->CmbType, "المبيع"}, std::pair{m->CmbItemsCc, "مراقبة أ"}}) {
        combo->setFocus();
        guitest::typeText(combo, QString::fromUtf8(text));
    }
    ASSERT_EQ(m->CmbType->currentData().toInt(), 3);
    ASSERT_EQ(m->CmbItemsCc->currentData().toInt(), 1);
    m->BtnDisplayReport->click();
    EXPECT_EQ(Rows(m), -1);
    m->CmbBranches->setFocus();
    guitest::typeText(m->CmbBranches, QStringLiteral("فرع 3"));
    ASSERT_EQ(m->CmbBranches->currentData().toInt(), int(Branch3));
    m->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(m, 4), (QStringList{QStringLiteral("I211|قلم|3|حبة")}));
}

// A user bound to a branch keeps that branch only, also after a language change.
TEST_F(CcTransTest, ALanguageChangeKeepsTheUsersBranchesAndChoices)
{
    MultiBranch = true;
    auto *f = OpenWith(3, 1);
    ASSERT_EQ(f->CmbBranches->count(), 1);
    f->CmbBranches->setCurrentIndex(0);
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbBranches->count(), 1);
    EXPECT_EQ(f->CmbBranches->currentText(), QStringLiteral("الفرع الرئيسي"));
    EXPECT_EQ(f->CmbItemsCc->currentText(), QStringLiteral("مراقبة أولى"));
    EXPECT_EQ(f->CmbType->currentData().toInt(), 3);
    EXPECT_EQ(f->Lbl_Flags->text(), QStringLiteral("مركز مراقبة :"));
}

// With the server stopped a display shows neither rows nor the totals of the one before.
TEST_F(CcTransTest, AStoppedServerLeavesNoRowsOrTotalsOfTheDisplayBefore)
{
    auto *f = OpenWith(3, 1);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->FooterTexts().value(3), Amount(200));
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_TRUE(f->Grid1->CellText(0, 1).isEmpty());
    EXPECT_EQ(f->FooterTexts().value(3), Amount(0));
    ServerBack();
}

// Printed: branch, period, centre and type over the rows, the totals under their columns.
TEST_F(CcTransTest, ThePrintedReportInBothLanguages)
{
    struct Case {
        TLangOption Lang;
        QStringList Texts;
    };
    const QList<Case> cases = {
        {loLatin, {"Branch :Main branch", "Monitoring centre :First watch", "Type :Sales", "I211", "Pen",
                   Amount(200), "Total"}},
        {loArabic, {"الفرع :الفرع الرئيسي", "مركز مراقبة :مراقبة أولى", "النوع :المبيعات", "قلم",
                    Amount(200)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = OpenWith(3, 1);
        SetPeriod(f, SaleDay1, ReturnDay1);
        f->BtnDisplayReport->click();
        ASSERT_EQ(Rows(f), 1);
        const QString pdf = Flat(PdfText(f));
        for (const QString &t : c.Texts)
            EXPECT_TRUE(pdf.contains(Flat(t))) << t.toStdString() << "\n" << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(Flat(f->RepReadTextField(11)))) << pdf.toStdString();
        f->close();
    }
}

// ---- the issues or receipts of a store ------------------------------------------------------

using ItemOutTest = stockreptest::StockReportWinTest;

// Store 1 issued tea directly (5 pieces, a box) and by transfer (6 pieces), the batch
// medicine and the eye drops (4 each); store 2 received the transfer; each kind lists its own document types.
TEST_F(ItemOutTest, EachKindListsItsDocumentTypesOfTheStore)
{
    struct Case {
        int Store, Kind, From, To;
        QStringList Rows;
    };
    const QList<Case> cases = {
        {1, 3, 0, 0,
         {"I202|Tea|T-1|11|Piece", "I202|Tea|T-1|1|Box", "I204|Batch medicine||4|Piece", "X205|Eye drops||4|Piece"}},
        {1, 1, 0, 0,
         {"I202|Tea|T-1|5|Piece", "I202|Tea|T-1|1|Box", "I204|Batch medicine||4|Piece", "X205|Eye drops||4|Piece"}},
        {1, 2, 0, 0, {"I202|Tea|T-1|6|Piece"}},
        // One day: the issues of that day only.
        {1, 3, StockDayI1, StockDayI1,
         {"I202|Tea|T-1|5|Piece", "I204|Batch medicine||4|Piece", "X205|Eye drops||4|Piece"}},
        {2, 3, 0, 0, {}},
        {2, 5, 0, 0, {"I202|Tea|T-1|6|Piece"}},
        {2, 6, 0, 0, {"I202|Tea|T-1|6|Piece", "I203|Weighed rice||1.5|Kg", "X205|Eye drops||3|Piece"}},
        {1, 4, StockDayR1, StockDayR2,
         {"I202|Tea|T-1|12|Piece", "I202|Tea|T-1|2|Box", "I203|Weighed rice||2.75|Kg",
          "I204|Batch medicine||18|Piece", "X205|Eye drops||16|Piece"}},
    };
    auto *f = Open<TStore_FrmRepItemOut>();
    // The first store, all flags and the direct issues are chosen at first.
    EXPECT_EQ(f->CmbStores->currentData().toInt(), int(Store1));
    EXPECT_EQ(f->CmbFlags->currentData().toInt(), 0);
    EXPECT_EQ(f->CmbType->currentData().toInt(), 1);
    EXPECT_EQ(f->CmbType->count(), 6);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Store << " " << c.Kind << " " << c.From);
        f->CmbStores->setCurrentIndex(f->CmbStores->findData(c.Store));
        f->CmbType->setCurrentIndex(f->CmbType->findData(c.Kind));
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(GridRows(f, 5), c.Rows);
    }
}

// The receipts' prices: the box at 24 and the pieces at 2 give their average, value and
// totals; a flag keeps its documents only.
TEST_F(ItemOutTest, PricesTotalsAndTheFlag)
{
    auto *f = Open<TStore_FrmRepItemOut>();
    f->CmbType->setCurrentIndex(f->CmbType->findData(4));
    SetPeriod(f, StockDayR1, StockDayR2);
    f->BtnDisplayReport->click();
    ASSERT_GE(Rows(f), 2);
    EXPECT_EQ(Cells(f, 3, 8).mid(0, 2),
              (QStringList{"12|Piece|" + MoneyFmtPrice(2) + "|" + Amount(24) + "|" + Amount(0) + "|" +
                               Amount(24),
                           "2|Box|" + MoneyFmtPrice(24) + "|" + Amount(48) + "|" + Amount(0) + "|" +
                               Amount(48)}));
    const QStringList footer = f->FooterTexts();
    EXPECT_EQ(footer.value(1), QStringLiteral("50.75"));
    EXPECT_EQ(footer.value(2), QString());
    EXPECT_EQ(footer.value(3), QString());
    const Money value = f->ColTotal(6);
    EXPECT_EQ(footer.value(4), MoneyFmt(value));
    EXPECT_EQ(footer.value(6), MoneyFmt(f->ColTotal(8)));

    // The transfer carries the first flag: that flag lists it alone.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET FlagId=%1 WHERE DocTypeId=205").arg(Flag1)), 1);
    f->CmbType->setCurrentIndex(f->CmbType->findData(3));
    f->CmbFlags->setCurrentIndex(f->CmbFlags->findData(int(Flag1)));
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 5), (QStringList{"I202|Tea|T-1|6|Piece"}));
    f->CmbFlags->setCurrentIndex(f->CmbFlags->findData(int(Flag2)));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
}

// A double click opens the row's item movement in the same store over the same period.
TEST_F(ItemOutTest, ADoubleClickOpensTheItemsMovementInTheStoreAndPeriod)
{
    auto *f = Open<TStore_FrmRepItemOut>();
    f->CmbType->setCurrentIndex(f->CmbType->findData(3));
    SetPeriod(f, StockDayI1, StockDayI2);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 4);
    DoubleClickRow(f, 2);
    TStore_FrmItemTrans *t = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<TStore_FrmItemTrans *>(w); x && x->isVisible())
            t = x;
    ASSERT_NE(t, nullptr);
    Forms.emplace_back(t);
    EXPECT_EQ(t->ItemId, quint32(ItemBatch));
    EXPECT_EQ(t->StoreId, int(Store1));
    EXPECT_EQ(t->Fd, StockDayI1);
    EXPECT_EQ(t->Td, StockDayI2);
    // The stock before the period, then the issue of 4.
    EXPECT_EQ(t->Grid1->CellText(8, 1), QStringLiteral("18"));
    EXPECT_EQ(t->Grid1->CellText(8, 2), QStringLiteral("14"));
}

// Arabic typed into each filter chooses its entry; the printed report names the store, the
// flag, the kind and the period in the window's language.
TEST_F(ItemOutTest, ArabicTypedIntoTheFiltersAndThePrintedReport)
{
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmRepItemOut>();
    EXPECT_EQ(f->CmbType->itemText(2), QStringLiteral("صرف الكل"));
    // Typed letters find the next entry that begins with them, from the one shown.
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store2)));
    const std::pair<QComboBox *, const char *> typed[] = {
        {f->CmbStores, "المستودع الر"}, {f->CmbFlags, "كل"}, {f->CmbType, "صرف ت"}};
    for (auto [combo, text] : typed) {
        combo->setFocus();
        guitest::typeText(combo, QString::fromUtf8(text));
    }
    ASSERT_EQ(f->CmbStores->currentData().toInt(), int(Store1));
    ASSERT_EQ(f->CmbFlags->currentData().toInt(), 0);
    ASSERT_EQ(f->CmbType->currentData().toInt(), 2);
    SetPeriod(f, StockDayI1, StockDayI2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 5), (QStringList{QStringLiteral("I202|شاي|T-1|6|حبة")}));
    const QString pdf = Flat(PdfText(f));
    for (const QString &t : {QStringLiteral("المخزن:المستودع الرئيسي"), QStringLiteral("مركز المراقبة: كل المحددات"),
                             QStringLiteral("طبيعة الحركة: صرف تحويل"), QStringLiteral("شاي"),
                             f->RepReadTextField(10)})
        EXPECT_TRUE(pdf.contains(Flat(t))) << t.toStdString() << "\n" << pdf.toStdString();

    // And in English: the kind on its own line, the quantity total under its column.
    UseLanguage(loLatin);
    auto *e = Open<TStore_FrmRepItemOut>();
    e->CmbType->setCurrentIndex(e->CmbType->findData(3));
    SetPeriod(e, StockDayI1, StockDayI2);
    e->BtnDisplayReport->click();
    const QString en = Flat(PdfText(e));
    for (const QString &t : {QStringLiteral("Store: Main store Flag: All flags"), QStringLiteral("Movement: All issues"),
                             QStringLiteral("Batch medicine"), QStringLiteral("Total"), QStringLiteral("20")})
        EXPECT_TRUE(en.contains(Flat(t))) << t.toStdString() << "\n" << en.toStdString();
}

// With the server stopped a display shows neither rows nor the totals of the one before.
TEST_F(ItemOutTest, AStoppedServerLeavesNoRowsOrTotalsOfTheDisplayBefore)
{
    auto *f = Open<TStore_FrmRepItemOut>();
    f->CmbType->setCurrentIndex(f->CmbType->findData(3));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->FooterTexts().value(1), QStringLiteral("20"));
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_TRUE(f->Grid1->CellText(0, 1).isEmpty());
    EXPECT_NE(f->FooterTexts().value(1), QStringLiteral("20"));
    ServerBack();
}

TEST_F(ItemOutTest, EachMenuEntryOpensItsWindow)
{
    ExpectMenuEntriesOpen({QStringLiteral("TStore_FrmRepCcTrans"), QStringLiteral("TStore_FrmRepItemOut")});
}

} // namespace
