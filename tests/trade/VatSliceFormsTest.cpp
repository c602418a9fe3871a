// The VAT categories: the editable list (percent cut to two decimals, loaded once, saving
// only its five columns in one transaction), the grid window (which cells open, flags
// flipped by double click, the question on close) and the window of the user's categories.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "SalesMasterWinFixture.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractQuery.h"
#include "documents/SalesCacheLists.h"
#include "trade/VatData.h"
#include "trade/forms/VatSliceForms.h"

using namespace tradetest;

namespace {

class VatSlicesTest : public SalesMasterWinTest
{
protected:
    void SetUp() override
    {
        SalesMasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The zero-rated and exempt categories of a company that added them, one not in use.
        Exec(QStringLiteral("DELETE FROM glob_vat_slices WHERE VatSlicId>3"));
        Exec(QStringLiteral("UPDATE glob_vat_slices SET VatSlicPercent=15.019 WHERE VatSlicId=3"));
        Exec(QStringLiteral("INSERT INTO glob_vat_slices (VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, "
                            "VatSlicPercent, IsUsed, IsSystem) VALUES (4, 'Z', 'صفرية', 'Zero rated', 0, 1, 1), "
                            "(5, 'E', 'معفاة', 'Exempt', 0, 0, 1), (6, 'U', 'خاصة', 'Own', 5, 1, 0)"));
    }
    QString Row(int Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', VatSlicCode, VatSlicNameA, VatSlicPercent, UsedInSales, "
                                     "UsedInPurchases, ReasonCode, ReasonText) FROM glob_vat_slices WHERE VatSlicId=%1")
                          .arg(Id));
    }
    static int RowOf(TPurch_FrmVatSlices2 *F, quint32 Id)
    {
        for (int i = 0; i < F->List()->Count(); ++i)
            if (F->List()->Items(i)->Id() == Id)
                return i + 1;
        return -1;
    }
};

// 15.019 loads as 15.01; the used categories only, or every one but the mixed row; a list
// that holds records answers them again; a save writes the code and the five columns, not the
// names.
TEST_F(VatSlicesTest, RecordsLoadCutAndSaveTheirOwnColumns)
{
    TVatDataList used;
    EXPECT_EQ(used.Load(), 4); // 1, 3, 4, 6
    TVatData *standard = static_cast<TVatData *>(used.ItemById(3));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Percent(), Money::fromString(QStringLiteral("15.01")));
    EXPECT_EQ(used.ItemById(5), nullptr);
    EXPECT_EQ(used.Load(true), 4) << "a loaded list is not read again";

    TVatDataList all;
    EXPECT_EQ(all.Load(true), 5);
    EXPECT_EQ(all.ItemById(2), nullptr);
    EXPECT_FALSE(all.Modified());
    auto *z = static_cast<TVatData *>(all.ItemById(4));
    z->SetAL(loArabic, QStringLiteral("اسم آخر"));
    z->SetReasonCode(QStringLiteral("VATEX-SA-32"));
    z->SetReasonText(QStringLiteral("صادرات"));
    z->SetUsedInPurchases(false);
    z->SetCode(QStringLiteral("E"));
    ASSERT_TRUE(all.Modified());
    ASSERT_TRUE(all.Save());
    EXPECT_FALSE(all.Modified());
    EXPECT_EQ(Row(4), QStringLiteral("E|صفرية|0.0000|1|0|VATEX-SA-32|صادرات"));
    // A reason longer than its column is refused, nothing is stored, and the edit stays.
    z->SetReasonText(QString(TVatData::ReasonTextLen + 1, QLatin1Char('x')));
    static_cast<TVatData *>(all.ItemById(6))->SetPercent(Money::fromString(QStringLiteral("7")));
    EXPECT_FALSE(all.Save());
    EXPECT_TRUE(all.Modified());
    EXPECT_EQ(Row(6), QStringLiteral("U|خاصة|5.0000|1|1||"));
}

// Only the standard rate's percent, the code of the 0 % categories and the reasons of
// categories 1, 4 and 5 open an editor; the typed percent is saved with the window's message.
TEST_F(VatSlicesTest, GridOpensOnlyTheCellsThatMayChange)
{
    auto *f = OpenAs<TPurch_FrmVatSlices2>("TPurch_FrmVatSlices2");
    ASSERT_NE(f, nullptr);
    const guitest::GridDriver d{f->BGrid};
    EXPECT_EQ(f->BGrid->CellText(3, RowOf(f, 3)), QStringLiteral("15.01"));
    const struct
    {
        int Col;
        quint32 Id;
        bool Opens;
    } cases[] = {{3, 3, true},  {3, 1, false}, {3, 4, false}, {3, 6, false}, {6, 1, true},  {7, 4, true},
                 {6, 5, true},  {7, 3, false}, {6, 6, false}, {0, 1, true},  {0, 3, false}, {0, 6, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.Col << ", category " << c.Id);
        d.GoTo(c.Col, RowOf(f, c.Id));
        d.Key(Qt::Key_Return);
        EXPECT_EQ(d.EditorOpen(), c.Opens);
        if (d.EditorOpen())
            d.Key(Qt::Key_Escape);
    }
    d.GoTo(3, RowOf(f, 3));
    d.Key(Qt::Key_Return);
    ASSERT_TRUE(d.EditorOpen());
    f->EdtPercent->selectAll();
    d.Type(QStringLiteral("١٦.٥"));
    d.Key(Qt::Key_Return);
    d.GoTo(7, RowOf(f, 5));
    d.Key(Qt::Key_Return);
    ASSERT_TRUE(d.EditorOpen());
    d.Type(QStringLiteral("خدمات مالية"));
    d.Key(Qt::Key_Return);
    // With the server stopped the save says so and keeps the edits for the next save.
    ServerDown();
    f->BtnSave->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(f->List()->Modified());
    ServerBack();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VatSlicPercent FROM glob_vat_slices WHERE VatSlicId=3")),
              QStringLiteral("15.0190"));
    auto *cached = dynamic_cast<TCacheListVAT *>(CacheManager().GetListByKey(ckVat));
    ASSERT_NE(cached, nullptr);
    cached->EnsureLoaded();
    Shown.clear();
    f->BtnSave->click();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VatSlicPercent FROM glob_vat_slices WHERE VatSlicId=3")),
              QStringLiteral("16.5000"));
    // Documents take the new standard rate from the cached list.
    auto *standard = dynamic_cast<TCacheVAT *>(cached->ItemById(3));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Percent(), Money::fromString(QStringLiteral("16.5")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ReasonText FROM glob_vat_slices WHERE VatSlicId=5")),
              QStringLiteral("خدمات مالية"));
}

// Double-clicking the sales column twice leaves the flag as it was, yet the list counts as
// changed: closing asks, and "no" closes without saving.
TEST_F(VatSlicesTest, FlagsFlipByDoubleClickAndClosingAsks)
{
    auto *f = OpenAs<TPurch_FrmVatSlices2>("TPurch_FrmVatSlices2");
    ASSERT_NE(f, nullptr);
    const int row = RowOf(f, 6);
    const guitest::GridDriver d{f->BGrid};
    d.GoTo(0, 1);
    // The cell is clicked, then double-clicked.
    const QPoint sales = f->BGrid->CellRect(4, row).center();
    QTest::mouseClick(f->BGrid->viewport(), Qt::LeftButton, {}, sales);
    QTest::mouseDClick(f->BGrid->viewport(), Qt::LeftButton, {}, sales);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->BGrid->CurrentRow(), row);
    ASSERT_EQ(f->BGrid->CurrentCol(), 4);
    EXPECT_EQ(f->BGrid->CellText(4, row), QStringLiteral("No"));
    QTest::mouseDClick(f->BGrid->viewport(), Qt::LeftButton, {}, sales);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->BGrid->CellText(4, row), QStringLiteral("Yes"));
    EXPECT_TRUE(f->List()->Modified());
    QTest::mouseDClick(f->BGrid->viewport(), Qt::LeftButton, {}, f->BGrid->CellRect(5, row).center());
    const QString before = Row(6);
    Shown.clear();
    Answer = msbNo;
    EXPECT_TRUE(f->close());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Row(6), before);
}

// A 0 % category's e-invoice code is chosen among zero rated, exempt and out of scope (a taxed
// one is standard rated, whatever it is called) and saved; a 0 % category of the user's own
// takes its exemption reason too.
TEST_F(VatSlicesTest, EachCategoryGetsItsCodeAndA0PercentOneItsReason)
{
    Exec(QStringLiteral("INSERT INTO glob_vat_slices (VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, "
                        "VatSlicPercent, IsUsed, IsSystem) VALUES (7, '', 'بلا ضريبة', 'Own zero', 0, 1, 0)"));
    auto *f = OpenAs<TPurch_FrmVatSlices2>("TPurch_FrmVatSlices2");
    ASSERT_NE(f, nullptr);
    const guitest::GridDriver d{f->BGrid};
    auto choose = [&](quint32 Id, const QString &Letter, const QStringList &Offered) {
        SCOPED_TRACE(testing::Message() << "category " << Id);
        d.GoTo(0, RowOf(f, Id));
        d.Key(Qt::Key_Return);
        ASSERT_TRUE(d.EditorOpen());
        QStringList items;
        for (int i = 0; i < f->CmbCode->count(); ++i)
            items << f->CmbCode->itemText(i);
        EXPECT_EQ(items, Offered);
        // Walked to in the open list itself (the focus may still be on its way there): to the
        // first code, then down.
        QTest::keyClick(f->CmbCode, Qt::Key_Home);
        for (int i = 0; i < Offered.indexOf(Letter); ++i)
            QTest::keyClick(f->CmbCode, Qt::Key_Down);
        QCoreApplication::processEvents();
        QTest::keyClick(f->CmbCode, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->BGrid->CellText(0, RowOf(f, Id)), Letter);
    };
    choose(1, QStringLiteral("E"), {QStringLiteral("Z"), QStringLiteral("E"), QStringLiteral("O")});
    choose(7, QStringLiteral("O"), {QStringLiteral("Z"), QStringLiteral("E"), QStringLiteral("O")});
    d.GoTo(6, RowOf(f, 7));
    d.Key(Qt::Key_Return);
    ASSERT_TRUE(d.EditorOpen());
    QTest::keyClicks(f->edtTextEditor, QStringLiteral("VATEX-SA-OOS"));
    QTest::keyClick(f->edtTextEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    f->BtnSave->click();
    EXPECT_FALSE(f->List()->Modified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(VatSlicId, VatSlicCode, ReasonCode) ORDER BY VatSlicId) "
                                    "FROM glob_vat_slices WHERE VatSlicId IN (1, 6, 7)")),
              QStringLiteral("1E,6U,7OVATEX-SA-OOS"));
}

// The user's categories: only they are shown, Arabic typed in is stored, a row marked as the
// system's is not deleted, and the percent goes to every item group.
TEST_F(VatSlicesTest, UserCategoriesWindow)
{
    Exec(QStringLiteral("UPDATE stor_cats SET Vat=0"));
    auto *f = OpenAs<TPurch_FrmVatSlices>("TPurch_FrmVatSlices");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WorkTable()->GetRowCount(), 1);
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("خاصة"));
    EXPECT_EQ(f->EdtPercent->text(), QStringLiteral("5.00"));
    EXPECT_FALSE(f->IsModified());
    ASSERT_TRUE(f->DoNew());
    guitest::typeText(f->EdtNameA, QStringLiteral("فئة مخفضة"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Reduced"));
    f->EdtPercent->setText(QStringLiteral("7.5"));
    f->chkUsed->setChecked(true);
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', VatSlicPercent, IsUsed, IsSystem) FROM glob_vat_slices "
                                    "WHERE VatSlicNameA='فئة مخفضة'")),
              QStringLiteral("7.5000|1|0"));
    Shown.clear();
    f->btnApplyGroups->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("stor_cats"), QStringLiteral("Vat<>7.5")), 0);
    Shown.clear();
    f->ChkSystem->setChecked(true);
    Answer = msbYes;
    EXPECT_FALSE(f->DoDelete());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("glob_vat_slices"), QStringLiteral("VatSlicNameA='فئة مخفضة'")), 1);
}

} // namespace
