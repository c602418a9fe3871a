// The price list editor: the menu's price settings open it; a formula changes only the
// selected rows and nothing is written before Save; "/" with a factor of 0 becomes 1; codes
// 0 to 0 start the item search; Ctrl+Delete takes a row out of the view only; closing with
// changes asks; a save with the server stopped keeps the rows; pictures in both languages.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "SalesMasterWinFixture.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "stores/ItemSearch.h"
#include "stores/ListStoreItems.h"
#include "trade/forms/PriceSettingsForms.h"

using namespace tradetest;

namespace {

class PriceEditorTest : public SalesMasterWinTest
{
protected:
    void SetUp() override
    {
        SalesMasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // Items 11, 12 and 13: purchase prices 10, 20 and 30, every sale price 50.
        for (int i = 1; i <= 3; ++i) {
            Ids << Item(QString::number(10 + i), 50);
            Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=%1, Price2=50, Price3=50, Price4=50, Price5=50 "
                                "WHERE ItemId=%2")
                     .arg(QString::number(i * 10), QString::number(Ids.last())));
        }
    }
    TSale_FrmAdvancedPriceSettings *OpenEditor()
    {
        return OpenAs<TSale_FrmAdvancedPriceSettings>("TSale_FrmAdvancedPriceSettings");
    }
    // Loads the items of the code range as a person does: the codes typed, then Display.
    void Load(TSale_FrmAdvancedPriceSettings *F, const QString &From, const QString &To)
    {
        F->edtFrom->selectAll();
        guitest::typeText(F->edtFrom, From);
        F->edtTo->selectAll();
        guitest::typeText(F->edtTo, To);
        F->BtnDisplayReport->click();
        QCoreApplication::processEvents();
    }
    QString Price1s()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(Price1 ORDER BY ItemId SEPARATOR '|') FROM stor_it_units"));
    }
    // The row is made current and ticked with Space.
    static void Tick(TSale_FrmAdvancedPriceSettings *F, int Row)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(1, Row);
        d.Key(Qt::Key_Space);
    }
    QList<quint32> Ids;
};

// The menu's price settings entry opens the price list editor.
TEST_F(PriceEditorTest, MenuPriceSettingsOpensTheEditor)
{
    Helper->AddFormMapping(QStringLiteral("TSale_FrmPriceSettings"), QStringLiteral("TSale_FrmAdvancedPriceSettings"));
    QWidget *w = Helper->ShowFormX(QStringLiteral("TSale_FrmPriceSettings"), nullptr);
    ASSERT_NE(w, nullptr);
    Forms.emplace_back(w);
    EXPECT_EQ(FormClassNameOf(w), QStringLiteral("TSale_FrmAdvancedPriceSettings"));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    // An empty result shows one empty data row.
    auto *f = dynamic_cast<TSale_FrmAdvancedPriceSettings *>(w);
    ASSERT_NE(f, nullptr);
    Load(f, QStringLiteral("900"), QStringLiteral("901"));
    EXPECT_EQ(f->GridItems->RowCount(), 2);
    EXPECT_EQ(f->GridItems->CellText(1, 1), QString());
}

// "Price1 = P.Price * 1.30 + 0" on rows 1 and 3: the grid shows 13 and 39, row 2 keeps 50,
// nothing is stored until Save, which stores the two rows only.
TEST_F(PriceEditorTest, FormulaChangesOnlyTheSelectedRowsAndNothingBeforeSave)
{
    auto *f = OpenEditor();
    ASSERT_NE(f, nullptr);
    // Codes typed with Arabic-Indic digits.
    Load(f, QStringLiteral("١١"), QStringLiteral("١٣"));
    ASSERT_EQ(f->List()->Count(), 3);
    EXPECT_EQ(f->GridItems->CellText(5, 1), QStringLiteral("50.00"));
    EXPECT_EQ(f->GridItems->CellText(10, 2), QStringLiteral("20.00"));
    Tick(f, 1);
    Tick(f, 3);
    ASSERT_EQ(f->List()->SelectedCount(), 2);
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(5, 1);
    guitest::onNextModal([](QWidget *w) {
        auto *dlg = static_cast<TSale_FrmPriceModDlg *>(w);
        EXPECT_FALSE(dlg->CmbSrcCol->isEnabled());
        EXPECT_EQ(dlg->CmbSrcCol->currentData().toInt(), 5);
        // The read columns offered: the five prices, the purchase price and the cost.
        EXPECT_EQ(dlg->CmbModCol->count(), 7);
        dlg->CmbModCol->setCurrentIndex(dlg->CmbModCol->findData(10));
        dlg->EdtMull->selectAll();
        guitest::typeText(dlg->EdtMull, QStringLiteral("1.30"));
        dlg->BtnOk->click();
    });
    f->MnuModifyColumn->trigger();
    EXPECT_EQ(f->GridItems->CellText(5, 1), QStringLiteral("13.00"));
    EXPECT_EQ(f->GridItems->CellText(5, 2), QStringLiteral("50.00"));
    EXPECT_EQ(f->GridItems->CellText(5, 3), QStringLiteral("39.00"));
    EXPECT_EQ(Price1s(), QStringLiteral("50.0000|50.0000|50.0000"));
    Shown.clear();
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Price1s(), QStringLiteral("13.0000|50.0000|39.0000"));
}

// In the formula dialog "/" with a factor of 0 turns the factor into 1 when it is left; "-"
// negates the addend; the numbers are read with "." whatever the typing.
TEST_F(PriceEditorTest, FormulaDialogGuardsTheDivision)
{
    auto *f = OpenEditor();
    ASSERT_NE(f, nullptr);
    Load(f, QStringLiteral("11"), QStringLiteral("13"));
    f->SelectAll();
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(6, 1);
    guitest::onNextModal([](QWidget *w) {
        auto *dlg = static_cast<TSale_FrmPriceModDlg *>(w);
        dlg->activateWindow();
        dlg->CmbMull->setCurrentIndex(1);
        dlg->EdtMull->setFocus();
        dlg->EdtMull->selectAll();
        guitest::typeText(dlg->EdtMull, QStringLiteral("0"));
        dlg->EdtAdd->setFocus();
        QCoreApplication::processEvents();
        dlg->EdtMullExit();
        EXPECT_EQ(dlg->EdtMull->GetValue(), 1.0);
        dlg->CmbAdd->setCurrentIndex(1);
        dlg->EdtAdd->selectAll();
        guitest::typeText(dlg->EdtAdd, QStringLiteral("٢.٥"));
        dlg->BtnOk->click();
    });
    f->MnuModifyColumn->trigger();
    // Price2 = Price2 / 1 - 2.5 on every row.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(f->GridItems->CellText(6, r), QStringLiteral("47.50"));
    ASSERT_NE(f->ModForm(), nullptr);
    EXPECT_FALSE(f->ModForm()->isVisible()) << "the dialog is hidden, kept for the next formula";
}

// The factor and the addend are amounts of four decimals, the reciprocal of "/" too ("/3"
// multiplies by 0.3333), and each new price is rounded once, half to even. Price 1 of every
// row from purchase prices 100, 19.99 and 2.675.
TEST_F(PriceEditorTest, FormulasWorkInFourDecimals)
{
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=ELT(ItemId-%1+1, 100, 19.99, 2.675) WHERE ItemId "
                                  "IN (%1, %2, %3)")
                       .arg(QString::number(Ids[0]), QString::number(Ids[1]), QString::number(Ids[2]))),
              3);
    auto *f = OpenEditor();
    ASSERT_NE(f, nullptr);
    Load(f, QStringLiteral("11"), QStringLiteral("13"));
    ASSERT_EQ(f->List()->Count(), 3);
    f->SelectAll();
    struct Case {
        const char *Mul, *Factor, *Add, *Addend, *Prices;
    };
    const Case cases[] = {{"/", "3", "+", "0", "33.33|6.6627|0.8916"},
                          {"*", "1.15", "+", "0", "115|22.9885|3.0762"},
                          {"*", "1", "+", "2.5", "102.5|22.49|5.175"},
                          {"*", "1", "-", "0.005", "99.995|19.985|2.67"}};
    const guitest::GridDriver d{f->GridItems};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Mul) + c.Factor + c.Add + c.Addend);
        d.GoTo(5, 1);
        guitest::onNextModal([&c](QWidget *w) {
            auto *dlg = static_cast<TSale_FrmPriceModDlg *>(w);
            dlg->CmbModCol->setCurrentIndex(dlg->CmbModCol->findData(10));
            dlg->CmbMull->setCurrentIndex(dlg->CmbMull->findText(QString::fromLatin1(c.Mul)));
            dlg->EdtMull->selectAll();
            guitest::typeText(dlg->EdtMull, QString::fromLatin1(c.Factor));
            dlg->CmbAdd->setCurrentIndex(dlg->CmbAdd->findText(QString::fromLatin1(c.Add)));
            dlg->EdtAdd->selectAll();
            guitest::typeText(dlg->EdtAdd, QString::fromLatin1(c.Addend));
            dlg->BtnOk->click();
        });
        f->MnuModifyColumn->trigger();
        QStringList prices;
        for (int r = 0; r < 3; ++r)
            prices << f->List()->Items(r)->Prices(0).toString();
        EXPECT_EQ(prices.join(QLatin1Char('|')), QString::fromLatin1(c.Prices));
    }
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Price1s(), QStringLiteral("99.9950|19.9850|2.6700"));
}

// Codes 0 to 0 start the item search; Ctrl+Delete takes a row out of the view and saving
// does not delete the item; a modifying command with nothing selected warns.
TEST_F(PriceEditorTest, SearchRemoveAndSelectionWarnings)
{
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> search(
        FDoSearchForItemCond, [](QWidget *, TStoreItemSearchParams *P) {
            *P->SearchSql = QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode IN ('12', '13')");
            return true;
        });
    auto *f = OpenEditor();
    ASSERT_NE(f, nullptr);
    Load(f, QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(f->List()->Count(), 2);
    EXPECT_FALSE(f->SearchTmpSql.isEmpty());
    Shown.clear();
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(5, 1);
    f->MnuModifyColumn->trigger();
    EXPECT_EQ(Shown.size(), 1) << "no row selected";
    d.GoTo(1, 1);
    d.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->List()->Count(), 1);
    EXPECT_EQ(f->GridItems->CellText(1, 1), QStringLiteral("13"));
    // A price typed into row 1 is saved; the removed item stays.
    d.GoTo(5, 1);
    d.Key(Qt::Key_Return);
    ASSERT_TRUE(d.EditorOpen());
    f->EdtPrice->selectAll();
    d.Type(QStringLiteral("61.25"));
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Price1s(), QStringLiteral("50.0000|50.0000|61.2500"));
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode='12'")), 1);
}

// Closing with unsaved rows asks; "cancel" keeps the window, "no" closes without saving. A
// save with the server stopped says so and keeps the rows, which save once it is back.
TEST_F(PriceEditorTest, ClosingAsksAndAStoppedServerKeepsTheRows)
{
    auto *f = OpenEditor();
    ASSERT_NE(f, nullptr);
    Load(f, QStringLiteral("11"), QStringLiteral("11"));
    f->List()->Items(0)->SetPrices(0, Money::fromString(QStringLiteral("44")));
    ServerDown();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    ServerBack();
    EXPECT_EQ(Price1s(), QStringLiteral("50.0000|50.0000|50.0000"));
    EXPECT_TRUE(f->List()->GetModified());
    Shown.clear();
    Answer = msbCancel;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    Answer = msbYes;
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Price1s(), QStringLiteral("44.0000|50.0000|50.0000"));
}

// The editor with three items, two selected, in both languages: the pictures in docs/.
TEST_F(PriceEditorTest, PicturesInBothLanguages)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = OpenEditor();
        ASSERT_NE(f, nullptr);
        Load(f, QStringLiteral("11"), QStringLiteral("13"));
        f->List()->Items(0)->SetSelected(true);
        f->List()->Items(2)->SetSelected(true);
        EXPECT_EQ(f->GridItems->Columns()->Items(5)->Caption(),
                  lang == loLatin ? QStringLiteral("Price1") : QStringLiteral("سعر1"));
        f->resize(1100, 520);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loLatin ? QStringLiteral("price-editor-en") : QStringLiteral("price-editor-ar"));
        Answer = msbNo;
        Close(f);
    }
    UseLanguage(loLatin);
}

} // namespace
