// The header controls of document windows: which rows a type shows, the header shown after
// each action and edits written back, Enter moving through the controls; and the document
// search lists.

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QApplication>
#include <QVariant>

#include "DocFormFixture.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocSearchList.h"

namespace formtest {
namespace {

// Bits of the type's show options.
constexpr int ShowNotes = 1 << 4, ShowFlags = 1 << 6, ShowPaperNo = 1 << 7;

class HeaderControlsTest : public DocFormTest
{
protected:
    // Finds a control by its object name at any depth. The result is null when no control has that
    // name.
    QWidget *Child(QWidget *F, const char *Name) { return F->findChild<QWidget *>(QLatin1String(Name)); }
};

TEST_F(HeaderControlsTest, TheTypeDecidesTheRowsAndTheirPlaces)
{
    struct Case
    {
        const char *Name;
        int Show;
        int DependentOn;
        bool Row2, Row3, Notes;
        // 27 for each row shown plus 20: one row gives 47, two give 74 and three give 101.
        int Height;
    };
    const Case cases[] = {
        {"flags, paper number and notes", ShowFlags | ShowPaperNo | ShowNotes, 0, true, false, true, 27 * 2 + 20},
        {"neither flags nor paper number", ShowNotes, 0, false, false, true, 27 + 20},
        {"depends on another type", ShowFlags | ShowPaperNo, 301, true, true, false, 27 * 3 + 20},
    };
    int type = 310;
    // Must exist before the last case, whose type names 301 as the one it depends on.
    AddType(301);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        AddType(type, c.DependentOn, c.Show);
        // Each case opens a type number of its own, 310 to 312, so no case meets the options of
        // another.
        TTestDocForm *f = Open(type++);
        TBasicDataManager m(f->Module());
        m.CreateControls();
        QWidget *pan = Child(f, "PanDocument");
        ASSERT_NE(pan, nullptr);
        EXPECT_EQ(pan->height(), c.Height);
        // isVisibleTo asks whether the row would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_EQ(Child(f, "PandocL2")->isVisibleTo(f), c.Row2);
        EXPECT_EQ(Child(f, "PandocL3")->isVisibleTo(f), c.Row3);
        EXPECT_EQ(Child(f, "PandocR")->isVisibleTo(f), c.Notes);
        // A second call builds nothing more.
        m.CreateControls();
        EXPECT_EQ(f->findChildren<QWidget *>(QStringLiteral("PanDocument")).size(), 1);
    }
}

TEST_F(HeaderControlsTest, WithoutPaperNumberTheFlagTakesThePlaceOfTheNumber)
{
    AddType(301, 0, ShowFlags);
    TTestDocForm *f = Open(301);
    TBasicDataManager m(f->Module());
    m.CreateControls();
    EXPECT_FALSE(Child(f, "PanPaperNo")->isVisibleTo(f));
    // The place is read from the HeaderLeft property the manager keeps on each control, not from
    // x().
    EXPECT_EQ(m.LblFlags->property("HeaderLeft").toInt(), 5);
    EXPECT_EQ(m.FCmbFlags->property("HeaderLeft").toInt(), 105);
    EXPECT_EQ(m.FCmbFlags->width(), 110);
    EXPECT_EQ(m.LblDocNo->text(), QStringLiteral("Document no."));
    EXPECT_FALSE(m.CanSaveStrings(m.LblDocNo)) << "generated controls keep no stored texts";
    EXPECT_TRUE(m.CanSaveStrings(f->BtnSave));
}

TEST_F(HeaderControlsTest, HeaderIsShownAfterEachActionAndEditsGoBack)
{
    AddType(301, 0, ShowFlags | ShowPaperNo | ShowNotes);
    TTestDocForm *f = Open(301);
    TBasicDataManager m(f->Module());
    m.CreateControls();
    m.PutData();
    EXPECT_TRUE(m.FEdtDocNo->isReadOnly());
    EXPECT_EQ(m.FEdtDocDate->GetMyDate(), f->Doc()->Data()->DocDate());

    // Typing goes into the header.
    m.FEdtDocPaperNo->setText(QStringLiteral("ورقة 7"));
    m.FEdtNotes->setPlainText(QStringLiteral("ملاحظة الرأس"));
    EXPECT_EQ(f->Doc()->Data()->DocPaperNo(), QStringLiteral("ورقة 7"));
    EXPECT_EQ(f->Doc()->Data()->DocNotes(), QStringLiteral("ملاحظة الرأس"));
    f->DoCtrlKey('S');
    const qint64 id = f->Doc()->DocId();
    // The document must have been stored with an id, since it is loaded again by that id below.
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.FEdtDocNo->text(), f->Doc()->Data()->DocCode());
    // The comparison above would also hold for two empty texts, so this makes sure a number was
    // really given.
    EXPECT_FALSE(m.FEdtDocNo->text().isEmpty());

    // A new document empties the controls, loading shows the stored one again.
    f->DoCtrlKey('N');
    // Also needed for the next step: with the controls empty, the texts seen after DocLoad can
    // only come from the stored document. PutData is not called again by the test.
    EXPECT_TRUE(m.FEdtDocPaperNo->text().isEmpty());
    EXPECT_TRUE(m.FEdtNotes->toPlainText().isEmpty());
    ASSERT_TRUE(f->Module()->DocLoad(id));
    EXPECT_EQ(m.FEdtDocPaperNo->text(), QStringLiteral("ورقة 7"));
    EXPECT_EQ(m.FEdtNotes->toPlainText(), QStringLiteral("ملاحظة الرأس"));

    // A flag typed that names no flag leaves the document without one.
    m.FCmbFlags->setEditText(QStringLiteral("لا يوجد"));
    m.FCmbFlags->setFocus();
    // The typed flag is checked when the combo box loses the focus. The form has to be the active
    // window for that, and the focus has to be in the combo box before it moves to the paper
    // number.
    QApplication::setActiveWindow(f);
    m.FEdtDocPaperNo->setFocus();
    EXPECT_TRUE(m.FCmbFlags->currentText().isEmpty());
    EXPECT_EQ(f->Doc()->Data()->FlagId(), 0u);
}

TEST_F(HeaderControlsTest, EnterMovesOnAndFromTheNotesToTheNextControl)
{
    AddType(301, 0, ShowFlags | ShowPaperNo | ShowNotes);
    TTestDocForm *f = Open(301);
    TBasicDataManager m(f->Module());
    m.CreateControls();
    // QApplication::focusWidget() reports a control only while its window is active.
    QApplication::setActiveWindow(f);

    m.FEdtDocPaperNo->setFocus();
    QTest::keyClick(m.FEdtDocPaperNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m.FCmbFlags.data());

    // From the notes: the extra control when it can take the focus, else the number.
    auto *extra = new TMyEdit(f->PanMainBack);
    extra->setObjectName(QStringLiteral("EdtExtra"));
    extra->show();
    m.SetNextControl(extra);
    m.FEdtNotes->setFocus();
    QTest::keyClick(m.FEdtNotes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), extra);
    EXPECT_TRUE(m.FEdtNotes->toPlainText().isEmpty()) << "Enter is not typed into the notes";

    // A disabled control cannot take the focus, so Enter in the notes falls back to the document
    // number.
    extra->setEnabled(false);
    m.FEdtNotes->setFocus();
    QTest::keyClick(m.FEdtNotes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m.FEdtDocNo.data());
}

// No fixture is needed, because GetSql is only asked for its text and the test runs no query.
TEST(DocSearchListSql, EachMainTypeReadsItsOwnNames)
{
    struct Case
    {
        int Type;
        const char *Table;
    };
    const Case cases[] = {{301, "sal_customers"}, {401, "sal_customers"}, {501, "saf_safes"}, {201, "stor_stores"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        TDocSearchList l;
        l.SetDocType(c.Type);
        const QString sql = l.GetSql(QStringLiteral("12"));
        EXPECT_TRUE(sql.contains(QLatin1String(c.Table)));
        // The typed text may stand anywhere in the code, hence a % on both sides. arg() replaces
        // only the lowest numbered marker, so %1 becomes the type, while %12, which Qt would read
        // as marker 12, stays as it is. A second arg() would replace it.
        EXPECT_TRUE(sql.endsWith(QStringLiteral(" WHERE (DocTypeId=%1) AND (DocCode LIKE '%12%')").arg(c.Type)));
    }
    TDocSearchList one;
    EXPECT_EQ(one.DocType(), 2);
    one.LoadByDocId = true;
    // The id does not fit in 32 bits; cut down to them it would come out as 705032704. With
    // LoadByDocId set, the condition is the id alone, without type or code.
    one.SetDocId(5000000000LL);
    EXPECT_TRUE(one.GetSql(QString()).endsWith(QStringLiteral(" WHERE (d.DocId=5000000000)")));
    // A typed quote stays a searched character.
    TDocSearchList quoted;
    // Each backslash is doubled for C++: the SQL has one before every typed quote.
    EXPECT_TRUE(quoted.GetSql(QStringLiteral("x' OR '1'='1")).contains(QStringLiteral("x\\' OR \\'1\\'=\\'1")));
}

} // namespace
} // namespace formtest
