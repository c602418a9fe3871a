/*
 * Tests the parts that tie a document's lines to a grid: the adaptor, the reader it holds and the
 * optional set of column editors. Make() builds the editors from a factory; with an empty one the
 * adaptor has a reader alone. Once a work control is set, SetFields pairs grid columns with field
 * numbers, and the editor set creates one editor per pair and finds it again by column, field or
 * control. The documents passed are null, since no case needs one.
 */
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/GuiFixture.h"
#include "controls/MyEdit.h"
#include "documents/DocDetAdaptor.h"
#include "foundation/BiRecords.h"

namespace {

// Editors of a grid with a float column (field 1), a text column (field 2) and nothing for
// other fields.
class TTestEditors : public TBaseDocColEditors
{
public:
    using TBaseDocColEditors::TBaseDocColEditors;
    TDocColEditorClass GetEditorClass(int DbIndex) override
    {
        // The empty function for other fields is what makes AddColEditor raise.
        switch (DbIndex) {
        case 1:
            return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TDocGridFloatEditor>(o, f, c); };
        case 2:
            return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TDocGridTextEditor>(o, f, c); };
        default:
            return {};
        }
    }
    void SetWorkControlColEditor(int, TBaseDocColEditor *) override {}
};

TEST(DocDetAdaptor, WithoutEditorsClassFieldsAreIgnored)
{
    auto adaptor = TBaseDocDetAdaptor::Make(static_cast<TBaseDoc *>(nullptr), {});
    ASSERT_NE(adaptor->Reader(), nullptr);
    EXPECT_EQ(adaptor->Editor(), nullptr);
    QWidget grid;
    adaptor->SetWorkControl(&grid);
    adaptor->SetFields({0, 1}, {1, 2});
    EXPECT_EQ(adaptor->Editor(), nullptr);
    EXPECT_EQ(adaptor->Reader()->Control(), &grid);
}

TEST(DocDetAdaptor, EditorsAreMadePerColumnAndFoundByColumnFieldAndControl)
{
    QWidget window;
    auto *grid = new QWidget(&window);
    auto adaptor = TBaseDocDetAdaptor::Make(static_cast<TBaseDoc *>(nullptr),
                                            [](TBaseDoc *d) { return std::make_unique<TTestEditors>(d); });
    ASSERT_NE(adaptor->Editor(), nullptr);
    adaptor->SetWorkControl(grid);
    adaptor->SetFields({4, 6}, {1, 2});
    TBaseDocColEditors *eds = adaptor->Editor();
    ASSERT_EQ(eds->Count(), 2);
    EXPECT_EQ(eds->GetItemByCol(6)->DbIndex(), 2);
    EXPECT_EQ(eds->GetIemByDbIndex(1)->Col(), 4);
    EXPECT_EQ(eds->GetItemByEditor(eds->Items(1)->EditComp()), eds->Items(1));
    // Edit controls become children of the grid's parent, beside the grid and not inside it.
    EXPECT_EQ(eds->Items(0)->EditComp()->parentWidget(), &window);
    EXPECT_EQ(eds->GetIndexOfCol(5), -1);
    EXPECT_EQ(eds->GetItemByCol(5), nullptr);

    try {
        eds->AddColEditor(3, 7);
        FAIL() << "a field without an editor class must raise";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "AddColEditor Error:3, 7");
    }
}

TEST(DocDetAdaptor, FloatEditorComparesInTenThousandths)
{
    QWidget window;
    TTestEditors eds(nullptr);
    // Fields come first here and columns second, the reverse of SetFields: field 1 gets the float
    // editor in column 0.
    eds.SetEditorHost(new QWidget(&window), {1}, {0});
    TBaseDocColEditor *e = eds.Items(0);
    e->SetValue(12.3456);
    EXPECT_FALSE(e->Modified());
    EXPECT_DOUBLE_EQ(e->Value().toDouble(), 12.3456);
    auto *edit = static_cast<TMyFloatEdit *>(e->EditComp());
    // One step in the fourth decimal, 123456 against 123457 ten-thousandths, is already a change.
    edit->setText(QStringLiteral("12.3457"));
    EXPECT_TRUE(e->Modified());
}

TEST(DocDetAdaptor, TextEditorTakesArabic)
{
    QWidget window;
    TTestEditors eds(nullptr);
    eds.SetEditorHost(new QWidget(&window), {2}, {0});
    TBaseDocColEditor *e = eds.Items(0);
    e->SetValue(QStringLiteral("ملاحظة"));
    EXPECT_FALSE(e->Modified());
    auto *edit = static_cast<TMyEdit *>(e->EditComp());
    edit->show();
    edit->setFocus();
    // Puts the cursor behind the existing text without selecting it, so the typing appends instead
    // of replacing.
    edit->end(false);
    guitest::typeText(edit, QStringLiteral(" أولى"));
    EXPECT_TRUE(e->Modified());
    EXPECT_EQ(e->Value().toString(), QStringLiteral("ملاحظة أولى"));
}

class TTestNamesEditor : public TDocGridComboBoxEditorBiNames
{
public:
    using TDocGridComboBoxEditorBiNames::TDocGridComboBoxEditorBiNames;
    void RefreshSrcList() override {}
    std::unique_ptr<TBiRecordList> CreateSrchList() override { return std::make_unique<TBiRecordList>(); }
    QComboBox *CreateComboBox(QWidget *Parent) override { return new QComboBox(Parent); }
};

TEST(DocDetAdaptor, NamesComboWithoutSelectionKeepsItsValue)
{
    TTestNamesEditor e(nullptr, 3, 0);
    e.Initialize();
    // The combo box has no item for 42, so the editor has to hold the value itself; otherwise
    // leaving the cell untouched would lose it.
    e.SetValue(42);
    EXPECT_EQ(e.Value().toInt(), 42);
    EXPECT_FALSE(e.Modified());
}

TEST(DocDetReader, PrintFieldCodesOfLinesMapToColumns)
{
    TBaseDocDetReader reader(nullptr);
    // A line code loses its base of 2100, so 2105 is column 5; 2200 and 1105 lie outside that
    // range and come back unchanged.
    EXPECT_EQ(reader.MapDbFieldToLocalCode(2105), 5);
    EXPECT_EQ(reader.MapDbFieldToLocalCode(2100), 0);
    EXPECT_EQ(reader.MapDbFieldToLocalCode(2200), 2200);
    EXPECT_EQ(reader.MapDbFieldToLocalCode(1105), 1105);
    EXPECT_TRUE(reader.TableText().isEmpty());
    EXPECT_FALSE(reader.TableData().isValid());
}

} // namespace
