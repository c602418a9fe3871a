// The usual editing keys in every kind of edit, typed into a shown, active window with the
// program's keyboard listener in place: Backspace, Delete, select all, Home/End with Shift,
// cut, copy, paste and undo; number edits take one decimal point, Arabic digits, and
// select their value when entered.

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "VGridFixture.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "foundation/dates/DateUtils.h"

namespace {

// Puts a grid with an editing column in the window and makes the other edits beside it on request.
// The same keys can so be tried on a bare line edit and on one that works inside a grid cell.
class EditKeysTest : public VGridTest
{
protected:
    void SetUp() override
    {
        VGridTest::SetUp();
        grid->SetColCount(2);
        grid->SetRowCount(2);
        grid->SetOptions({vgoEditing, vgoAlwaysShowEditor});
        grid->Columns()->Items(1)->SetWidth(200);
        gridEdit = new TMyEdit;
        grid->Columns()->Items(1)->SetEditor(gridEdit);
        // All cells share the one string in cell. The grid draws it, copies it into the editor
        // when a cell is opened and writes the editor's text back to it, so a test can set or read
        // the cell without a table behind it.
        grid->OnGetCellText = [this](QObject *, int, int, QString &Text) { Text = cell; };
        grid->OnPutDataToEditor = [this](QObject *Sender, int, int) { static_cast<QLineEdit *>(Sender)->setText(cell); };
        grid->OnGetDataFromEditor = [this](QObject *Sender, int, int) { cell = static_cast<QLineEdit *>(Sender)->text(); };
        grid->setGeometry(0, 0, 420, 80);
        showGrid();
    }

    // A line edit of a kind, in the window, holding "123" and focused with the caret at
    // the end.
    QLineEdit *make(const QString &kind)
    {
        QLineEdit *e = nullptr;
        if (kind == QLatin1String("grid")) {
            // Set before the cell is focused, because opening the editor copies this string into
            // it.
            cell = QStringLiteral("123");
            grid->FocusCell(1, 1, true);
            grid->SetEditorMode(true);
            // The grid's editor is handed out again on each call; unlike the edits made below, it
            // is not the caller's to delete.
            e = gridEdit;
        } else {
            TMyCustomEdit *m = nullptr;
            if (kind == QLatin1String("text"))
                m = new TMyEdit(window);
            else if (kind == QLatin1String("integer"))
                m = new TMyIntEdit(window);
            else {
                auto *f = new TMyFloatEdit(window);
                // The two kinds share one class and differ only in decimals, 4 for money and 2 for
                // float.
                f->SetDecimals(kind == QLatin1String("money") ? 4 : 2);
                m = f;
            }
            m->setGeometry(0, 100, 200, 24);
            m->show();
            m->setText(QStringLiteral("123"));
            e = m;
        }
        e->setFocus();
        QCoreApplication::processEvents();
        // Text and caret are set again after the focus has arrived, as entering a number edit
        // selects its value and the first key would replace it.
        e->setText(QStringLiteral("123"));
        e->deselect();
        e->end(false);
        return e;
    }

public:
    // Public because the key sequences below are lambdas outside the class and reach the edit
    // through these two.
    void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    void type(QWidget *w, const QString &text) { guitest::typeText(w, text); }

protected:
    TMyEdit *gridEdit = nullptr;
    QString cell;
};

struct LineCase
{
    // One row of the table: a name for the failure message, the keys to send and the text expected
    // from them, starting from "123" with the caret at the end.
    const char *Name;
    std::function<void(EditKeysTest &, QWidget *)> Keys;
    QString Text;        // what the edit holds afterwards
    QString EmptyNumber; // what a number edit holds where the text edit is empty ("" when the same)
};

TEST_F(EditKeysTest, EveryLineEditTakesTheUsualEditingKeys)
{
    using T = EditKeysTest;
    // In "copy and paste" the End key drops the selection before the paste. Without it the paste
    // would replace "123" by itself and prove nothing.
    const std::vector<LineCase> cases = {
        {"Backspace", [](T &t, QWidget *w) { t.key(w, Qt::Key_Backspace); }, QStringLiteral("12"), {}},
        {"Delete at Home", [](T &t, QWidget *w) { t.key(w, Qt::Key_Home); t.key(w, Qt::Key_Delete); },
         QStringLiteral("23"), {}},
        {"Ctrl+A replaces", [](T &t, QWidget *w) { t.key(w, Qt::Key_A, Qt::ControlModifier); t.type(w, QStringLiteral("9")); },
         QStringLiteral("9"), {}},
        {"Shift+Left", [](T &t, QWidget *w) { t.key(w, Qt::Key_Left, Qt::ShiftModifier); t.type(w, QStringLiteral("7")); },
         QStringLiteral("127"), {}},
        {"Home Shift+End", [](T &t, QWidget *w) {
             t.key(w, Qt::Key_Home);
             t.key(w, Qt::Key_End, Qt::ShiftModifier);
             t.type(w, QStringLiteral("5"));
         },
         QStringLiteral("5"), {}},
        {"copy and paste", [](T &t, QWidget *w) {
             t.key(w, Qt::Key_A, Qt::ControlModifier);
             t.key(w, Qt::Key_C, Qt::ControlModifier);
             t.key(w, Qt::Key_End);
             t.key(w, Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("123123"), {}},
        {"cut", [](T &t, QWidget *w) {
             t.key(w, Qt::Key_A, Qt::ControlModifier);
             t.key(w, Qt::Key_X, Qt::ControlModifier);
         },
         QString(), QStringLiteral("0")},
        {"undo", [](T &t, QWidget *w) { t.type(w, QStringLiteral("4")); t.key(w, Qt::Key_Z, Qt::ControlModifier); },
         QStringLiteral("123"), {}},
    };
    for (const QString kind : {"text", "integer", "float", "money", "grid"}) {
        for (const LineCase &c : cases) {
            QLineEdit *e = make(kind);
            ASSERT_TRUE(e->hasFocus()) << kind.toStdString();
            // Emptied so that a paste cannot pick up text copied in an earlier case.
            QGuiApplication::clipboard()->clear();
            c.Keys(*this, e);
            QString want = c.Text;
            // Only the cut expects an empty text. A number edit shows a zero instead: "0" for
            // integer, and "0" with ".0" added for float and money.
            if (want.isEmpty() && (kind == QLatin1String("integer")))
                want = c.EmptyNumber;
            else if (want.isEmpty() && (kind == QLatin1String("float") || kind == QLatin1String("money")))
                want = c.EmptyNumber + QStringLiteral(".0");
            EXPECT_EQ(e->text(), want) << kind.toStdString() << ": " << c.Name;
            // A new edit is made for each case, so the old one goes; the grid's editor is kept for
            // the next round.
            if (kind != QLatin1String("grid"))
                delete e;
        }
    }
}

TEST_F(EditKeysTest, NumberEditsTakeOnePointArabicDigitsAndSelectWhenEntered)
{
    // The cast holds because make() builds a TMyFloatEdit for "money".
    auto *f = static_cast<TMyFloatEdit *>(make(QStringLiteral("money")));
    // One decimal point; a second is refused.
    type(f, QStringLiteral(".7.5"));
    // The keys follow the "123" already there: the first point and the 7 go in, the second point
    // is dropped and the 5 follows, giving 123.75.
    EXPECT_EQ(f->text(), QStringLiteral("123.75"));
    // Arabic-Indic digits and the Arabic decimal point go in as the digits kept.
    f->selectAll();
    type(f, QStringLiteral("٣٫٧٥"));
    EXPECT_EQ(f->text(), QStringLiteral("3.75"));
    EXPECT_DOUBLE_EQ(f->GetValue(), 3.75);
    // Pasted text has its spaces trimmed and its Arabic digits turned into the plain ones, as
    // typed digits do.
    QGuiApplication::clipboard()->setText(QStringLiteral(" ١٢ "));
    f->selectAll();
    key(f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->text(), QStringLiteral("12"));
    // Letters go nowhere; clearing leaves a selected zero that the next digit replaces.
    type(f, QStringLiteral("a"));
    EXPECT_EQ(f->text(), QStringLiteral("12"));
    // The first Backspace leaves 1; the second would leave nothing, so the zero appears.
    key(f, Qt::Key_Backspace);
    key(f, Qt::Key_Backspace);
    EXPECT_EQ(f->text(), QStringLiteral("0.0"));
    type(f, QStringLiteral("8"));
    EXPECT_EQ(f->text(), QStringLiteral("8"));

    // Entered by Tab or by a click, the whole value is selected and typing replaces it.
    auto *i = static_cast<TMyIntEdit *>(make(QStringLiteral("integer")));
    auto *text = new TMyEdit(window);
    text->setGeometry(0, 130, 100, 24);
    text->show();
    f->setText(QStringLiteral("1.0000"));
    // The focus goes elsewhere first, so that the click on f is an entry and not a click inside an
    // edit already in use.
    text->setFocus();
    QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(f->width() - 4, f->height() / 2));
    ASSERT_TRUE(f->hasFocus());
    type(f, QStringLiteral("3.75"));
    EXPECT_EQ(f->text(), QStringLiteral("3.75")) << "a click does not leave the caret after the old value";
    i->setFocus(Qt::TabFocusReason);
    // make() left "123" with the caret at its end, so without the selection on entry the text
    // would become "1237".
    type(i, QStringLiteral("7"));
    EXPECT_EQ(i->text(), QStringLiteral("7"));
    // A text edit keeps its text on entry.
    text->setText(QStringLiteral("ab"));
    text->setFocus(Qt::TabFocusReason);
    text->end(false);
    type(text, QStringLiteral("c"));
    EXPECT_EQ(text->text(), QStringLiteral("abc"));
}

TEST_F(EditKeysTest, DateAndTimeEditsTakeTheEditingKeys)
{
    auto *d = new TDateEdit(window);
    d->setGeometry(0, 100, 120, 24);
    d->show();
    // Day numbers count from 30 December 1899, so 15 April 2024 is 45397.
    d->SetMyDate(int(QDate(1899, 12, 30).daysTo(QDate(2024, 4, 15))));
    d->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(d->GetSelectedPart(), 0);
    const QString start = d->GetText();
    key(d, Qt::Key_A, Qt::ControlModifier);
    key(d, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), start) << "Ctrl+A reaches the date edit";
    // Right and then Left end the selection of the whole date and come back to the day, so that
    // Backspace changes that part alone.
    key(d, Qt::Key_Right);
    key(d, Qt::Key_Left);
    key(d, Qt::Key_Backspace); // 15 -> 1
    EXPECT_EQ(d->DatePart(0), 1);
    type(d, QStringLiteral("٨")); // -> 18
    EXPECT_EQ(d->DatePart(0), 18);
    key(d, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d->DatePart(0), 1) << "undo takes the last key back";

    auto *t = new TTimeEdit(window);
    t->setGeometry(0, 130, 120, 24);
    t->show();
    // A time is a fraction of a day: 10:45:30 is 38730000 of 86400000 milliseconds, about 0.448.
    t->SetTime(QTime(10, 45, 30).msecsSinceStartOfDay() / 86400000.0);
    t->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(t->GetSelectedPart(), 0);
    // Backspace drops the last digit of the part, 10 to 1, while Delete below sets the whole part
    // to 0.
    key(t, Qt::Key_Backspace);
    EXPECT_EQ(t->TimePart(0), 1);
    key(t, Qt::Key_Delete);
    EXPECT_EQ(t->TimePart(0), 0);
    key(t, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t->TimePart(0), 1);
    key(t, Qt::Key_A, Qt::ControlModifier);
    key(t, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("01:45:30"));
    // No seconds are given, so they become 00 instead of keeping the 30 from before.
    QGuiApplication::clipboard()->setText(QStringLiteral("09:30"));
    key(t, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t->GetText(), QStringLiteral("09:30:00"));
    key(t, Qt::Key_X, Qt::ControlModifier);
    // A cut time falls back to zero in all its parts.
    EXPECT_EQ(t->GetText(), QStringLiteral("00:00:00"));
}

} // namespace
