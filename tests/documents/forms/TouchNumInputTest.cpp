// The touch numeric keypad.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/GuiFixture.h"
#include "documents/forms/FrmTouchNumInput.h"

namespace {

class TouchNumInputTest : public guitest::GuiTest
{
protected:
    // Keys pressed in turn: digits, '.', '<' backspace, 'C' clear.
    static void Press(TFrmTouchNumInput &Pad, const char *Keys)
    {
        for (const char *k = Keys; *k; ++k) {
            QPushButton *b = *k == '.'   ? Pad.BtnNumericDot
                             : *k == '<' ? Pad.BtnBackSpace
                             : *k == 'C' ? Pad.BtnClear
                                         : Pad.BtnNumeric[*k - '0'];
            b->click();
        }
    }
};

// Keys typed after a text typed so far add to it; the value the keypad opens on (Opened)
// stands as a calculator's display does: the first digit or point starts a new number in its
// place, backspace edits it, clear empties it.
TEST_F(TouchNumInputTest, KeysBuildTheNumberText)
{
    struct Case
    {
        bool Opened;
        const char *Start;
        const char *Keys; // digits, '.', '<' backspace, 'C' clear
        const char *Text;
    } cases[] = {
        {false, "0", "1..5", "1.5"}, {false, "7", "<", "0"},         {false, "0", "5", "5"},
        {false, "0", ".", "."},      {false, "12.5", "C3", "3"},     {false, "12.50", "<<<", "12"},
        {false, "3", ".2.", "3.2"},  {true, "1.00", "12", "12"},     {true, "2.50", "7.50", "7.50"},
        {true, "1.00", ".5", ".5"},  {true, "1.00", "0", "0"},       {true, "1.00", "<", "1.0"},
        {true, "1.00", "<5", "1.05"}, {true, "12.50", "C3", "3"},    {true, "1.00", "", "1.00"},
    };
    for (const Case &c : cases) {
        TFrmTouchNumInput pad;
        pad.BtnNumericDot->show();
        if (c.Opened)
            pad.SetStartValue(QString::fromLatin1(c.Start));
        else
            pad.SetValue(QString::fromLatin1(c.Start));
        Press(pad, c.Keys);
        const std::string what = std::string(c.Opened ? "opened on " : "") + c.Start + " + " + c.Keys;
        EXPECT_EQ(pad.Text(), QString::fromLatin1(c.Text)) << what;
        EXPECT_EQ(pad.Label1->text(), QString::fromLatin1(c.Text)) << what;
    }
}

// OK gives what was typed; a point alone (no number) and OK on the untouched pad give the
// value the pad opened on, as it was (a weighed 0.125, shown as 0.125, stays 0.125); Cancel
// gives the callers' default.
TEST_F(TouchNumInputTest, OkGivesTheTypedAmountOrTheValueItOpenedOnAndCancelTheDefault)
{
    QWidget owner;
    struct Case
    {
        const char *Keys;
        bool Ok;
        qint64 Value;
        const char *Shown;
        Money Expected;
        bool Cancelled;
    } cases[] = {
        {"C12.34567", true, 25000, "2.50", Money::fromRaw(123457), false}, // four decimals
        {"12", true, 25000, "2.50", Money::fromRaw(120000), false},        // typed over the value shown
        {"C.", true, 25000, "2.50", Money::fromRaw(25000), false},         // no number: the value opened on
        {".", true, 25000, "2.50", Money::fromRaw(25000), false},
        {"", true, 1250, "0.125", Money::fromRaw(1250), false},            // untouched: unrounded
        {"", true, 12345, "1.2345", Money::fromRaw(12345), false},         // shown with its four decimals
        {"C5", false, 25000, "2.50", Money::fromRaw(990000), true},
    };
    for (const Case &c : cases) {
        guitest::onNextModal([&c](QWidget *w) {
            auto *pad = qobject_cast<TFrmTouchNumInput *>(w);
            ASSERT_NE(pad, nullptr);
            EXPECT_TRUE(pad->BtnNumericDot->isVisible());
            EXPECT_EQ(pad->Text(), QLatin1String(c.Shown));
            for (const char *k = c.Keys; *k; ++k)
                (*k == '.' ? pad->BtnNumericDot : *k == 'C' ? pad->BtnClear : pad->BtnNumeric[*k - '0'])->click();
            (c.Ok ? pad->BtnOk : pad->BtnCancel)->click();
        });
        bool cancelled = !c.Cancelled;
        const Money m = TouchNumInput(&owner, cancelled, Money::fromRaw(990000), Money::fromRaw(c.Value));
        EXPECT_EQ(m.raw(), c.Expected.raw()) << c.Keys;
        EXPECT_EQ(cancelled, c.Cancelled) << c.Keys;
    }
}

} // namespace
