// The movement of one item in one store on the fixture company: the running stock in date
// order (a receipt entered late shows at its date), the previous balance of a period, the
// stock in another unit without a new statement, the refusals, the opener other windows use,
// and the printed report.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StockRepTest.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyTotals.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reports/stock/ItemTransForm.h"
#include "stores/StoreConsts.h"

namespace {

using namespace companyfx;
using namespace stockreptest;

class ItemTransTest : public StockRepTest
{
protected:
    // The window on store 1 with the tea chosen by typing its code, as a user does.
    TStore_FrmItemTrans *OpenOnTea(int From = 0, int To = 0)
    {
        auto *f = Open<TStore_FrmItemTrans>();
        f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
        QTest::keyClicks(f->EdtItemCode, QStringLiteral("I202"));
        QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
        SetPeriod(f->Period, From, To);
        return f;
    }
    static QStringList Column(TStore_FrmItemTrans *F, int Col)
    {
        QStringList texts;
        for (int r = 1; r < F->Grid1->RowCount(); ++r)
            texts << F->Grid1->CellText(Col, r);
        return texts;
    }
};

TEST_F(ItemTransTest, TheRunningStockFollowsTheDocumentDates)
{
    auto *f = OpenOnTea();
    ASSERT_EQ(f->ItemId, quint32(ItemTea));
    EXPECT_EQ(f->CmbItemName->currentText(), QStringLiteral("Tea"));
    // The piece carries the report flag: the stock is shown in pieces first.
    EXPECT_EQ(f->CmbUnits->currentText(), QStringLiteral("Piece"));
    f->BtnDisplayReport->click();
    ASSERT_TRUE(f->GetData());
    EXPECT_EQ(Column(f, 1).value(0), QStringLiteral("Previous balance"));
    EXPECT_EQ(Column(f, 8), (QStringList{"0", "24", "36", "31", "25", "13"}));
    // The late receipt at its date, between the first receipt and the issue.
    EXPECT_EQ(Column(f, 0).mid(1), (QStringList{DateToStr(StockDayR1), DateToStr(StockDayR2), DateToStr(StockDayI1),
                                                DateToStr(StockDayT1), DateToStr(StockDayI2)}));
    // In and out in the unit of each line; an empty cell for nothing.
    EXPECT_EQ(Column(f, 4), (QStringList{"", "2", "12", "", "", ""}));
    EXPECT_EQ(Column(f, 5), (QStringList{"", "Box", "Piece", "", "", ""}));
    EXPECT_EQ(Column(f, 6), (QStringList{"", "", "", "5", "6", "1"}));
    EXPECT_EQ(Column(f, 7), (QStringList{"", "", "", "Piece", "Piece", "Box"}));
    EXPECT_EQ(f->HeaderTexts(), (QStringList{"The document", "Suplied", "Outgoing", "Stock"}));

    // A period from the first issue on opens with the stock before it.
    SetPeriod(f->Period, StockDayI1, StockDayI2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Column(f, 8), (QStringList{"36", "31", "25", "13"}));
    EXPECT_EQ(Column(f, 1).value(0), QStringLiteral("Previous balance"));
}

TEST_F(ItemTransTest, AnotherUnitDividesEveryBalanceWithoutANewStatement)
{
    auto *f = OpenOnTea();
    f->BtnDisplayReport->click();
    const int box = f->CmbUnits->findText(QStringLiteral("Box"));
    ASSERT_GE(box, 0);
    const int statements = StatementsDuring([&] {
        f->CmbUnits->setCurrentIndex(box);
        emit f->CmbUnits->activated(box);
    });
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(Column(f, 8), (QStringList{"0", "2", "3", "2.5833", "2.0833", "1.0833"}));
    EXPECT_EQ(f->Grid1->Columns()->Items(8)->Caption(), QStringLiteral("Box"));
    // Back to pieces: the balances as they were.
    const int piece = f->CmbUnits->findText(QStringLiteral("Piece"));
    f->CmbUnits->setCurrentIndex(piece);
    emit f->CmbUnits->activated(piece);
    EXPECT_EQ(Column(f, 8), (QStringList{"0", "24", "36", "31", "25", "13"}));
}

TEST_F(ItemTransTest, NoItemOrNoStoreFetchesNothing)
{
    guitest::ScriptedMsgBox msgs({msbOk, msbOk});
    auto *f = Open<TStore_FrmItemTrans>();
    // Arabic typed into the item code finds no item.
    guitest::typeText(f->EdtItemCode, QStringLiteral("شاي"));
    QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
    const int statements = StatementsDuring([&] { f->BtnDisplayReport->click(); });
    EXPECT_EQ(statements, 0);
    ASSERT_FALSE(msgs.calls.empty());
    EXPECT_EQ(msgs.calls.back().Msg, QStringLiteral("Please select an item"));
    EXPECT_EQ(f->GetData(), nullptr);

    msgs.calls.clear();
    f->CmbStores->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    ASSERT_EQ(msgs.calls.size(), 1u);
    EXPECT_EQ(msgs.calls[0].Msg, QStringLiteral("Please select a store"));
}

// A display with the server stopped shows no rows (none of the display before) and leaves the
// window usable; the unit can still be changed.
TEST_F(ItemTransTest, AStoppedServerLeavesNoRowsOfTheDisplayBefore)
{
    guitest::ScriptedMsgBox msgs({msbOk, msbOk, msbOk});
    auto *f = OpenOnTea();
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->CellText(8, 6), QStringLiteral("13"));
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_TRUE(f->Grid1->CellText(8, 1).isEmpty()) << f->Grid1->CellText(8, 1).toStdString();
    const int box = f->CmbUnits->findText(QStringLiteral("Box"));
    f->CmbUnits->setCurrentIndex(box);
    emit f->CmbUnits->activated(box);
    ServerBack();
    f->BtnDisplayReport->click();
    ASSERT_TRUE(f->GetData());
    EXPECT_EQ(Column(f, 8).value(5), QStringLiteral("1.0833"));
}

TEST_F(ItemTransTest, TheOpenerShowsTheItemInTheStoreOverThePeriod)
{
    ASSERT_TRUE(DoShowItemTrans);
    // The line grid hands the line's store and no period: the whole history.
    DoShowItemTrans(ItemTea, QString(), QString(), int(Store2), 0, 0);
    TStore_FrmItemTrans *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TStore_FrmItemTrans *>(w))
            f = t;
    ASSERT_NE(f, nullptr);
    Forms.emplace_back(f);
    EXPECT_FALSE(f->Period->ChkFrom->isChecked());
    EXPECT_FALSE(f->Period->ChkTo->isChecked());
    EXPECT_EQ(f->StoreId, int(Store2));
    EXPECT_EQ(Column(f, 8), (QStringList{"0", "6"}));
    // A report window hands its period; the window already open is used again.
    DoShowItemTrans(ItemTea, QString(), QString(), int(Store1), StockDayI1, StockDayT1);
    EXPECT_TRUE(f->Period->ChkFrom->isChecked());
    EXPECT_EQ(f->StoreId, int(Store1));
    EXPECT_EQ(Column(f, 8), (QStringList{"36", "31", "25"}));
}

TEST_F(ItemTransTest, ThePrintedReportNamesStorePeriodItemAndGroups)
{
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {"Main store", "I202", "Tea", "The document", "Suplied", "Outgoing", "Previous balance", "Receipt"}},
        {loArabic, {"المستودع الرئيسي", "I202", "شاي", "المستند", "الوارد", "المنصرف", "رصيد سابق", "إذن إضافة"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = OpenOnTea(StockDayR1, StockDayI2);
        ASSERT_EQ(f->Lang(), c.Lang);
        f->BtnDisplayReport->click();
        const QString text = PrintedText(f);
        ASSERT_FALSE(text.trimmed().isEmpty()) << "no PDF text";
        QStringList parts = c.Texts;
        parts << DateToStr(StockDayR1) << DateToStr(StockDayI2) << QStringLiteral("31");
        for (const QString &part : parts)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
