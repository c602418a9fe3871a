/*
 * Checks the edits that filter their input: what typing, pasting and input methods leave in the
 * text, how bounds and decimals rewrite it, when OnChange fires, and how the edits look. typeText
 * sends one character at a time and the edits judge the text after each, so a bound can rewrite a
 * number before it is complete. A numeric edit shows a zero when it is emptied, so tests select
 * everything before typing to let the first character replace it. The last test compares two equal
 * windows pixel by pixel, one of them with edits that draw in a style of their own.
 */
#include "GuiFixture.h"
#include "ScreenSteps.h"

#include "controls/MyEdit.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

using namespace guitest;

namespace {

class MyEditTest : public GuiTest
{
};

// Goes through the clipboard and Ctrl+V, so the text takes the way of a real paste and not that of
// setText. It replaces what the clipboard held.
void paste(QLineEdit *e, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

TEST_F(MyEditTest, IntegerBoundsRewriteTheTextWithTheNearestBound)
{
    TMyIntEdit e;
    e.SetMinValue(0);
    e.SetMaxValue(100);
    e.clear(); // "0"
    e.selectAll();
    // "1" and "15" lie within 0 to 100 and stay; the last digit makes 150, which becomes the upper
    // bound.
    typeText(&e, QStringLiteral("150"));
    EXPECT_EQ(e.text(), QStringLiteral("100"));
    EXPECT_EQ(e.GetValue(), 100);

    e.SetValue(12);
    e.setCursorPosition(0);
    // The minus makes -12 of 12, which is below 0, so the lower bound replaces it.
    typeText(&e, QStringLiteral("-"));
    EXPECT_EQ(e.text(), QStringLiteral("0"));

    TMyIntEdit lower;
    lower.SetMinValue(10);
    lower.selectAll();
    // The lower bound acts on the first digit and does not wait for the focus to leave: 5 is below
    // 10 and becomes 10 at once.
    typeText(&lower, QStringLiteral("5"));
    EXPECT_EQ(lower.text(), QStringLiteral("10"));

    TMyInt64Edit free; // both bounds 0: anything goes, negatives too
    free.selectAll();
    // More than 32 bits can hold, so a value cut to int on the way would show.
    typeText(&free, QStringLiteral("9000000000"));
    free.setCursorPosition(0);
    typeText(&free, QStringLiteral("-"));
    EXPECT_EQ(free.text(), QStringLiteral("-9000000000"));
    EXPECT_EQ(free.GetValue(), Q_INT64_C(-9000000000));
}

TEST_F(MyEditTest, MinusOnlyOnceAndOnlyInFront)
{
    TMyIntEdit e;
    e.SetValue(12);
    e.setCursorPosition(1);
    // Between the 1 and the 2 the minus is refused. At the front it is taken once, and a second
    // one there is refused again.
    typeText(&e, QStringLiteral("-"));
    EXPECT_EQ(e.text(), QStringLiteral("12"));
    e.setCursorPosition(0);
    typeText(&e, QStringLiteral("-"));
    EXPECT_EQ(e.text(), QStringLiteral("-12"));
    e.setCursorPosition(0);
    typeText(&e, QStringLiteral("-"));
    EXPECT_EQ(e.text(), QStringLiteral("-12"));
    EXPECT_EQ(e.GetValue(), -12);

    TMyEdit unsignedEdit;
    unsignedEdit.SetFilterType(eftNumInt);
    unsignedEdit.selectAll();
    // This filter takes digits without a sign: of the four characters the 7 alone stays.
    typeText(&unsignedEdit, QStringLiteral("-7x."));
    EXPECT_EQ(unsignedEdit.text(), QStringLiteral("7"));
}

TEST_F(MyEditTest, InvalidPasteKeepsWhatWasTypedAndClearingShowsZero)
{
    TMyIntEdit e;
    e.selectAll();
    typeText(&e, QStringLiteral("12"));
    // The paste is refused as a whole, and the 12 typed before it survives.
    paste(&e, QStringLiteral("abc"));
    EXPECT_EQ(e.text(), QStringLiteral("12"));
    e.clear();
    EXPECT_EQ(e.text(), QStringLiteral("0"));

    TMyFloatEdit f;
    f.selectAll();
    typeText(&f, QStringLiteral("2.5"));
    paste(&f, QStringLiteral("x"));
    EXPECT_EQ(f.text(), QStringLiteral("2.5"));
    f.clear();
    // Emptying gives "0.0" with one decimal, unlike the formatting on leaving the edit, which
    // makes "5.00" of 5.
    EXPECT_EQ(f.text(), QStringLiteral("0.0"));
    // A lone minus is no number: it is taken back at once.
    f.selectAll();
    typeText(&f, QStringLiteral("-"));
    EXPECT_EQ(f.text(), QStringLiteral("0.0"));
}

TEST_F(MyEditTest, FloatDecimalsAndBounds)
{
    TMyFloatEdit f;
    f.SetDecimals(3);
    f.SetValue(2.5);
    EXPECT_EQ(f.text(), QStringLiteral("2.500"));
    // Rounded to three decimals this is zero, and the minus must go with it: "0.000", not
    // "-0.000".
    f.SetValue(-0.0001);
    EXPECT_EQ(f.text(), QStringLiteral("0.000"));

    f.SetValue(5);
    // With both bounds at 0 there is no limit, so the 5 is not cut down to 0. A bound of 4 does
    // cut it, as soon as it is set.
    f.SetMaxValue(0); // lifting the upper bound keeps the value
    EXPECT_DOUBLE_EQ(f.Value(), 5);
    EXPECT_EQ(f.text(), QStringLiteral("5.000"));
    f.SetMaxValue(4);
    EXPECT_EQ(f.text(), QStringLiteral("4.000"));

    TMyIntEdit i;
    i.SetValue(5);
    i.SetMaxValue(0);
    EXPECT_EQ(i.Value(), 5);
}

TEST_F(MyEditTest, CharacterClasses)
{
    // The same kind of input runs through several filters. eftTextA drops the Latin letter and the
    // digit but keeps the blank, eftDigitTextA keeps the digit as well, and eftDigitTextL drops
    // the Arabic letter and the minus. eftTextL lets all of "aب1" through, the Arabic letter and
    // the digit included.
    struct Case {
        TEditFilterType filter;
        QString typed;
        QString shown;
    } const cases[] = {
        {eftTextA, QStringLiteral("aب1 ج"), QStringLiteral("ب ج")},
        {eftDigitTextA, QStringLiteral("aب1 ج"), QStringLiteral("ب1 ج")},
        {eftDigitTextL, QStringLiteral("aب1 Z-"), QStringLiteral("a1 Z")},
        {eftTextL, QStringLiteral("aب1"), QStringLiteral("aب1")},
        {eftNumSignedFloat, QStringLiteral("1a.5"), QStringLiteral("1.5")},
    };
    for (const Case &c : cases) {
        TMyEdit e;
        e.SetFilterType(c.filter);
        e.clear();
        typeText(&e, c.typed);
        EXPECT_EQ(e.text(), c.shown) << c.filter;
    }
    // Text from an input method is judged the same way.
    TMyEdit arabic;
    arabic.SetFilterType(eftTextA);
    // The Latin text comes first and must leave nothing behind, so the edit ends with the Arabic
    // word alone.
    for (const QString &commit : {QStringLiteral("abc"), QStringLiteral("سلام")}) {
        QInputMethodEvent im;
        im.setCommitString(commit);
        QApplication::sendEvent(&arabic, &im);
    }
    EXPECT_EQ(arabic.text(), QStringLiteral("سلام"));

    // The class follows code page 1256: Arabic comma and keheh are in, the Persian yeh is not.
    EXPECT_TRUE(TMyCustomEdit::IsArabicLetter(QChar(0x060C)));
    EXPECT_TRUE(TMyCustomEdit::IsArabicLetter(QChar(0x06A9)));
    EXPECT_FALSE(TMyCustomEdit::IsArabicLetter(QChar(0x06CC)));
}

TEST_F(MyEditTest, ChangingTheFilterEmptiesUnderTheOldOne)
{
    TMyEdit e;
    e.SetFilterType(eftNumInt);
    e.setText(QStringLiteral("55"));
    // The edit is emptied while the number filter still holds, which turns empty into "0". That
    // zero stays, although the new filter would not let a digit be typed.
    e.SetFilterType(eftTextA);
    EXPECT_EQ(e.text(), QStringLiteral("0"));
}

TEST_F(MyEditTest, OnChangeFiresForTypingButNotForOwnRewrites)
{
    TMyIntEdit e;
    int changes = 0;
    e.OnChange = [&](QObject *) { ++changes; };
    e.SetValue(7);
    EXPECT_EQ(changes, 0);
    e.selectAll();
    // Two characters, two changes: "4" replaces the selected 7 as one change, then "42".
    typeText(&e, QStringLiteral("42"));
    EXPECT_EQ(changes, 2);
}

TEST_F(MyEditTest, FocusColoursAndFloatFormattingOnExit)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *f = new TMyFloatEdit(&form);
    auto *other = new TMyEdit(&form);
    layout->addWidget(f);
    layout->addWidget(other);
    f->SetFocusColor(QColor(255, 255, 200));
    f->SetFocusFontColor(QColor(0, 0, 128));
    // Read before the edit gets the focus, to compare with the colour it must return to.
    const QColor normal = f->palette().color(QPalette::Base);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    f->setFocus();
    EXPECT_EQ(f->palette().color(QPalette::Base), QColor(255, 255, 200));
    EXPECT_EQ(f->palette().color(QPalette::Text), QColor(0, 0, 128));
    f->selectAll();
    typeText(f, QStringLiteral("5"));
    // Moving the focus away does two things: it restores the colours and formats the typed 5 with
    // its decimals.
    other->setFocus();
    EXPECT_EQ(f->palette().color(QPalette::Base), normal);
    EXPECT_EQ(f->text(), QStringLiteral("5.00"));
}

// The program's edits draw their panels from pictures kept of them: what the screen shows
// (figures typed, the focus with its colour, another ground and palette, a disabled and a
// read-only edit, a wider edit, right to left) is what the same window shows whose edits
// draw their panels straight, but for the antialiased edges of the frame (one step of a
// colour's 256 at most).
TEST_F(MyEditTest, KeptPanelsShowWhatTheStyleDraws)
{
    // The edits belong to the window as its children; the vector merely points at them so that the
    // steps can reach them by index.
    struct Twin {
        QWidget Window;
        std::vector<TMyCustomFloatEdit *> Edits;
    };
    auto make = [](Twin &t, bool OwnStyle) {
        t.Window.resize(300, 200);
        auto *lay = new QVBoxLayout(&t.Window);
        for (int i = 0; i < 4; ++i) {
            auto *e = new TMyCustomFloatEdit(&t.Window);
            // A style object set on the edit itself, of the same kind as the application's, makes
            // it draw its panel straight. Everything else about the twins is equal.
            if (OwnStyle)
                e->setStyle(QStyleFactory::create(QApplication::style()->name()));
            e->SetValue(12.5 * (i + 1));
            lay->addWidget(e);
            t.Edits.push_back(e);
        }
    };
    Twin kept, own;
    make(kept, false);
    make(own, true);
    // If these edits had the application's own style, no kept panels would be in use and the
    // comparison below would prove nothing.
    ASSERT_NE(kept.Edits[0]->style(), QApplication::style()) << "the kept panels are in use";
    // The steps build on each other and nothing is reset between them: the fourth is seen with the
    // palettes of the third still in place. Changing their order changes the later pictures.
    const TwinSteps<Twin> steps = {
        {"shown", [](Twin &) {}},
        {"typed with the focus", [](Twin &t) {
             t.Edits[0]->setFocus();
             QTest::keyClicks(t.Edits[0], "7");
         }},
        {"another ground and palette", [](Twin &t) {
             QPalette p = t.Window.palette();
             p.setColor(QPalette::Window, QColor(200, 230, 255));
             t.Window.setPalette(p);
             QPalette e = t.Edits[1]->palette();
             e.setColor(QPalette::Base, QColor(255, 250, 205));
             t.Edits[1]->setPalette(e);
         }},
        {"disabled and read-only", [](Twin &t) {
             t.Edits[2]->setEnabled(false);
             t.Edits[3]->setReadOnly(true);
         }},
        {"focus moved, wider, right to left", [](Twin &t) {
             t.Edits[3]->setFocus();
             t.Window.resize(360, 200);
             t.Window.setLayoutDirection(Qt::RightToLeft);
         }},
    };
    auto screens = [&steps](Twin &t) { return screensAfterSteps<Twin>(t.Window, t, steps); };
    const std::vector<QImage> a = screens(kept);
    const std::vector<QImage> b = screens(own);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        // Must hold before the loops, which take their limits from the first picture and read the
        // second at the same places.
        ASSERT_EQ(a[i].size(), b[i].size());
        int most = 0;
        for (int y = 0; y < a[i].height(); ++y)
            for (int x = 0; x < a[i].width(); ++x) {
                const QRgb p = a[i].pixel(x, y), q = b[i].pixel(x, y);
                // Keeps the largest difference of any colour channel over the whole picture. 200
                // against 201 still passes, 200 against 202 at a single pixel fails.
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        EXPECT_LE(most, 1);
    }
}
