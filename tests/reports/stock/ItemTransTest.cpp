// The movement of one item in one store on the fixture company: the running stock in date
// order (a receipt entered late shows at its date), the previous balance of a period, the
// stock in another unit without a new statement, the refusals, the opener other windows use,
// and the printed report.

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../controls/GuiFixture.h"
#include "StockRepTest.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyTotals.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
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
    EXPECT_EQ(f->HeaderTexts(), (QStringList{"The document", "Supplied", "Outgoing", "Stock"}));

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
        {loLatin, {"Main store", "I202", "Tea", "The document", "Supplied", "Outgoing", "Previous balance", "Receipt"}},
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

// A double click opens the row's document with the store, the item and the line; the
// previous-balance row opens nothing.
TEST_F(ItemTransTest, ADoubleClickOpensTheRowsDocument)
{
    struct Call
    {
        int Type;
        QVariantList Params;
        qint64 DocId;
    };
    std::vector<Call> calls;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener;
    opener.Install(OpenDocumentFunc2, [&](int Type, const QVariantList &Params, qint64 DocId) {
        calls.push_back({Type, Params, DocId});
        return true;
    });
    auto *f = OpenOnTea();
    f->BtnDisplayReport->click();
    f->Grid1->FocusCell(0, 1, true);
    emit f->Grid1->OnDblClick(f->Grid1);
    EXPECT_TRUE(calls.empty());
    // The third row: the late receipt of 12 pieces.
    f->Grid1->FocusCell(0, 3, true);
    emit f->Grid1->OnDblClick(f->Grid1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Type, 201);
    const qint64 doc = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=201 AND DocDate=%1").arg(StockDayR2))
                           .toLongLong();
    EXPECT_EQ(calls[0].DocId, doc);
    const qint64 line =
        Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1 AND ItemId=%2").arg(doc).arg(ItemTea)).toLongLong();
    EXPECT_EQ(calls[0].Params, (QVariantList{QStringLiteral("SID"), int(Store1), quint32(ItemTea), line}));
}

// A running stock below zero turns its whole row white on red; other rows stay as they are.
TEST_F(ItemTransTest, ANegativeBalanceTurnsItsRowRed)
{
    auto *f = Open<TStore_FrmItemTrans>();
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
    // Item 201 is sold from store 1 without a receipt before.
    QTest::keyClicks(f->EdtItemCode, QStringLiteral("I201"));
    QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
    f->BtnDisplayReport->click();
    int negative = -1;
    for (int r = 1; r < f->Grid1->RowCount() && negative < 0; ++r)
        if (f->Grid1->CellText(8, r).startsWith(QLatin1Char('-')))
            negative = r;
    ASSERT_GT(negative, 1) << "no row below zero after the opening row";
    const QImage shot = f->Grid1->grab().toImage();
    const auto colourAt = [&](int Col, int Row) {
        const QRect cell = f->Grid1->CellRect(Col, Row);
        return QColor(shot.pixel(cell.left() + 3, cell.top() + 3));
    };
    for (int col : {0, 3, 8})
        EXPECT_EQ(colourAt(col, negative), QColor(255, 0, 0)) << col;
    // The opening row of 0 is not red.
    EXPECT_NE(colourAt(3, 1), QColor(255, 0, 0));
}

// A language change keeps the chosen unit as the stock column's caption, the other captions
// and the item's name follow the language; typing Arabic picks a store by its name.
TEST_F(ItemTransTest, ALanguageChangeKeepsTheChosenUnit)
{
    auto *f = OpenOnTea();
    f->BtnDisplayReport->click();
    const int box = f->CmbUnits->findData(int(UnitBox));
    f->CmbUnits->setCurrentIndex(box);
    emit f->CmbUnits->activated(box);
    // The program changes its language, then its windows'.
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->CmbUnits->currentData().toInt(), int(UnitBox));
    EXPECT_EQ(f->Grid1->Columns()->Items(8)->Caption(), QStringLiteral("كرتون"));
    EXPECT_EQ(f->Grid1->Columns()->Items(7)->Caption(), QStringLiteral("الوحدة"));
    EXPECT_EQ(f->CmbItemName->currentText(), QStringLiteral("شاي"));
    EXPECT_EQ(Column(f, 8).value(5), QStringLiteral("1.0833"));
    f->CmbStores->setFocus();
    guitest::typeText(f->CmbStores, QStringLiteral("المستودع الث"));
    EXPECT_EQ(f->CmbStores->currentData().toInt(), int(Store2));
}

} // namespace
