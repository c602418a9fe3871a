#include "GuiFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "controls/ComboBoxSearch.h"
#include "controls/ComboValues.h"
#include "controls/MultiColComboBox.h"
#include "foundation/ScopedHook.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/MemoryRecordSet.h"

using namespace guitest;

namespace {

// Units found by the start of their Latin name, from rows held in memory.
class TUnitSearch : public TBiRecordSearchList
{
public:
    QStringList Asked;

protected:
    QString GetSql(const QString &SearchValue) override { return SearchValue; }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override
    {
        Asked << Sql;
        // "Ca LIMIT 10" is cut at index 2, leaving "Ca". Without a LIMIT, indexOf gives -1 and
        // left(-1) keeps the whole text.
        const QString text = Sql.left(Sql.indexOf(QLatin1String(" LIMIT")));
        const QStringList rows[] = {{"1", "P", "قطعة", "Piece"}, {"2", "B", "صندوق", "Box"},
                                    {"3", "C", "كرتون", "Carton"}, {"4", "CB", "كابل", "Cable"}};
        auto rs = std::make_unique<TMemoryRecordSet>();
        rs->SetFieldsCount(4);
        for (const QStringList &row : rows) {
            // Rows are matched on column 3, the Latin name, and keep their order here: "Ca" leaves
            // Carton, then Cable.
            if (!MyStringComp(row[3], text))
                continue;
            rs->InsertRow(rs->RowCount());
            for (int c = 0; c < 4; ++c)
                rs->SetStringValue(rs->RowCount() - 1, c, row[c]);
        }
        return rs;
    }
};

class ComboBoxSearchTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Latin.Install(WorkLang, loLatin);
    }
    void TearDown() override
    {
        // The language is put back before the base fixture is torn down, the reverse of the order
        // in SetUp.
        Latin.Reset();
        GuiTest::TearDown();
    }
    ScopedHook<TLangOption> Latin;
};

} // namespace

TEST_F(ComboBoxSearchTest, TypingSearchesAndEnterSendsTheChosenRecord)
{
    // The finder owns the search object; this plain pointer stays only to read Asked and to pass
    // to SetComboValueBi.
    auto *search = new TUnitSearch;
    TComboBoxSearch_List finder{std::unique_ptr<TBiRecordSearchList>(search)};
    auto *combo = new TMultiColComboBoxFull;
    combo->Columns().Add().SetWidth(40);
    combo->Columns().Add().SetWidth(120);
    combo->show();
    finder.UseComboBox(combo);
    TBiRecord *result = nullptr;
    int results = 0;
    finder.OnSearchResult = [&](TBiRecord *r) {
        result = r;
        ++results;
    };

    typeText(combo->lineEdit(), QStringLiteral("Ca"));
    EXPECT_EQ(search->Asked, QStringList({QStringLiteral("C LIMIT 10"), QStringLiteral("Ca LIMIT 10")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Ca")); // what was typed stays
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Cable"));
    EXPECT_EQ(combo->OnGetColText(1, 0), QStringLiteral("CB"));
    EXPECT_EQ(combo->OnGetColText(1, 1), QStringLiteral("Cable"));
    // A filled list is not yet a choice: the value stays 0 until an entry is made current.
    EXPECT_EQ(GetComboValueBi(combo), 0u);

    combo->setCurrentIndex(1);
    EXPECT_EQ(search->Asked.size(), 2); // choosing an entry is no search
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Id(), 4u);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(finder.Selected(), result);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Cable"));
    EXPECT_EQ(GetComboValueBi(combo), 4u);
    EXPECT_EQ(GetComboValue(combo), 4);

    SetComboValueBi(combo, 3, search);
    EXPECT_EQ(GetComboValueBi(combo), 3u);
    // No entry has id 99, so the selection is cleared rather than left on Carton, id 3.
    SetComboValueBi(combo, 99);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(GetComboValueBi(combo), 0u);

    // The next search frees the list's records; the chosen record stays readable.
    typeText(combo->lineEdit(), QStringLiteral("P"));
    EXPECT_EQ(search->Asked.size(), 3);
    ASSERT_NE(finder.Selected(), nullptr);
    EXPECT_EQ(finder.Selected()->Id(), 4u);
    EXPECT_EQ(finder.Selected()->L(), QStringLiteral("Cable"));
}

namespace {

// A search object that makes its own list and sets its language in its overridable steps.
class TUnitFinder : public TComboBoxSearch_List
{
public:
    TUnitFinder() : TComboBoxSearch_List(nullptr, true) {}
    int Steps = 0;

protected:
    void OnCreateList() override
    {
        // The list is made here and not in the constructor, which passes nullptr; SearchList()
        // stays null until this step has run.
        FSrchList = new TUnitSearch;
        ++Steps;
    }
    void InitializeParams() override
    {
        // SetLang comes after OnCreateList, as the list it should reach must exist by then.
        SetLang(loArabic);
        ++Steps;
    }
};

} // namespace

TEST_F(ComboBoxSearchTest, ADescendantsOwnStepsRunOnceWhenMadeInTwoSteps)
{
    auto finder = TComboBoxSearch_List::Make<TUnitFinder>();
    ASSERT_NE(finder->SearchList(), nullptr);
    EXPECT_EQ(finder->Steps, 2);
    EXPECT_EQ(finder->SearchList()->Lang(), loArabic);
    auto *combo = new QComboBox;
    finder->UseComboBox(combo); // already initialised: nothing runs twice
    EXPECT_EQ(finder->Steps, 2);
    delete combo;

    // Made with the constructor alone, the steps run when the combo box is attached.
    TUnitFinder plain;
    EXPECT_EQ(plain.SearchList(), nullptr);
    QComboBox box;
    plain.UseComboBox(&box);
    EXPECT_NE(plain.SearchList(), nullptr);
    EXPECT_EQ(plain.Steps, 2);
}
