/*
 * Drives the date and time edits by key, click and clipboard, then compares the text shown, the
 * selected part and the stored value. Parts are numbered 0 to 2: day, month, year in a date and
 * hours, minutes, seconds in a time. Dates travel as whole numbers, a day number for the Gregorian
 * calendar and an encoded Hijri date for the other, so the calendar is set before the date.
 * Messages are caught by a scripted box, which lets the tests check how a refused date is
 * reported.
 */
#include "GuiFixture.h"

#include "controls/DateEdit.h"
#include "foundation/BiRecords.h"
#include "foundation/dates/DateUtils.h"

#include <QClipboard>
#include <QTest>

using namespace guitest;

namespace {

class DateEditTest : public GuiTest
{
protected:
    // Selects a part as a user would: a click at the left edge, then the arrow key that
    // moves forward in the edit's reading direction.
    static void selectPart(TPartsEdit &e, int part)
    {
        // The click also takes the edit out of any typing under way, so a date left half typed or
        // wrong is settled here, with its message.
        QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(1, e.height() / 2));
        const Qt::Key forward = e.layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
        for (int i = 0; i < 3 && e.GetSelectedPart() != part; ++i)
            QTest::keyClick(&e, forward);
        // ASSERT leaves this helper, not the test that called it; a failure here is recorded and
        // the caller goes on.
        ASSERT_EQ(e.GetSelectedPart(), part);
    }
    static void setGreg(TDateEdit &e, int y, int m, int d) { e.SetMyDate(int(EncodeDate(y, m, d))); }
    // What the edits say; every question is answered Ok. The edits speak English unless a
    // case says otherwise.
    ScriptedMsgBox Msgs;
    // Held as a member so that the language is set before each test body makes its edits.
    ScopedHook<TLangOption> English{WorkLang, loLatin};
};

} // namespace

TEST_F(DateEditTest, GregorianPartKeysKeepTheDayWithinTheMonth)
{
    // A part wraps within its own range and leaves the higher parts alone: December and Up gives
    // January of the same year. When the new month is shorter the day is cut to its last one, so
    // 31 January and Up gives 29 February in 2024, a leap year.
    struct Case {
        int y, m, d, part;
        Qt::Key key;
        QString shown;
    } const cases[] = {
        {2024, 1, 31, 1, Qt::Key_Up, QStringLiteral("29/02/2024")},
        {2024, 4, 15, 0, Qt::Key_End, QStringLiteral("30/04/2024")},
        {2024, 2, 29, 0, Qt::Key_Up, QStringLiteral("01/02/2024")},
        {2023, 3, 1, 0, Qt::Key_Down, QStringLiteral("31/03/2023")},
        {2024, 12, 31, 1, Qt::Key_Up, QStringLiteral("31/01/2024")},
        {2023, 3, 31, 1, Qt::Key_Down, QStringLiteral("28/02/2023")},
        {2024, 5, 20, 1, Qt::Key_Home, QStringLiteral("20/01/2024")},
    };
    for (const Case &c : cases) {
        TDateEdit e;
        setGreg(e, c.y, c.m, c.d);
        selectPart(e, c.part);
        QTest::keyClick(&e, c.key);
        EXPECT_EQ(e.GetText(), c.shown) << c.y << "-" << c.m << "-" << c.d << " key " << c.key;
    }
}

TEST_F(DateEditTest, TypingFillsAPartAndMovesOn)
{
    TDateEdit e;
    setGreg(e, 2024, 1, 10);
    selectPart(e, 0);
    // The second digit completes the day and moves to the month. January has 31 days, so 31 is
    // shown, but the typed "35" is kept for the message that follows.
    QTest::keyClicks(&e, QStringLiteral("35"));
    EXPECT_EQ(e.GetText(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(e.GetSelectedPart(), 1);
    // Left there, the day typed is none: the date before it comes back, said in words.
    ASSERT_TRUE(Msgs.calls.empty());
    selectPart(e, 0);
    EXPECT_EQ(e.GetText(), QStringLiteral("10/01/2024"));
    ASSERT_EQ(Msgs.calls.size(), 1u);
    EXPECT_TRUE(Msgs.calls[0].Msg.contains(QStringLiteral("\"35\" is not a date"))) << Msgs.calls[0].Msg.toStdString();

    selectPart(e, 0);
    QTest::keyClicks(&e, QStringLiteral("07"));
    EXPECT_EQ(e.GetText(), QStringLiteral("07/01/2024"));
    EXPECT_EQ(e.GetSelectedPart(), 1);
    // Typing goes on from the month: two digits fill it and four fill the year, with no arrow key
    // between them.
    QTest::keyClicks(&e, QStringLiteral("03") + QStringLiteral("2045"));
    EXPECT_EQ(e.GetMyDate(), int(EncodeDate(2045, 3, 7)));
    EXPECT_EQ(e.GetSelectedPart(), 0) << "after the year the day is selected again";
}

TEST_F(DateEditTest, AWholeDateTypedFillsDayMonthAndYearWhereverTheEditWasClicked)
{
    // Eight digits are read as day, month, year whichever part was selected. Filled part by part
    // from the month, "01012026" would give month 01 and year 0120; from the year, it would give
    // year 0101.
    struct Case {
        int part;
        QString typed, shown;
    } const cases[] = {
        {0, QStringLiteral("01012026"), QStringLiteral("01/01/2026")},
        {1, QStringLiteral("01012026"), QStringLiteral("01/01/2026")},
        {2, QStringLiteral("01012026"), QStringLiteral("01/01/2026")},
        // Dates that do not exist are refused: the date stays as it was.
        {1, QStringLiteral("31022024"), QStringLiteral("20/05/2024")},
        {2, QStringLiteral("15132025"), QStringLiteral("20/05/2024")},
    };
    for (const Case &c : cases) {
        TDateEdit e;
        setGreg(e, 2024, 5, 20);
        selectPart(e, c.part);
        QTest::keyClicks(&e, c.typed);
        EXPECT_EQ(e.GetText(), c.shown) << "from part " << c.part << " typed " << c.typed.toStdString();
        // Holds for the refused dates too, so the next attempt can be typed without another click.
        EXPECT_EQ(e.GetSelectedPart(), 0) << "the next date starts at the day";
    }

    // A click on the year, then a whole date.
    TDateEdit e;
    // A fixed width, so that a click 3 pixels from the right edge lands on the year.
    e.resize(120, e.height());
    setGreg(e, 2024, 5, 20);
    QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 3, e.height() / 2));
    ASSERT_EQ(e.GetSelectedPart(), 2);
    QTest::keyClicks(&e, QStringLiteral("01012026"));
    EXPECT_EQ(e.GetMyDate(), int(EncodeDate(2026, 1, 1)));

    // The year alone typed after a click on it stays the year.
    QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 3, e.height() / 2));
    // Four digits are no whole date, so they fill the year and leave the day and month at 01/01.
    QTest::keyClicks(&e, QStringLiteral("2030"));
    EXPECT_EQ(e.GetText(), QStringLiteral("01/01/2030"));
}

TEST_F(DateEditTest, YearsBeyondTheOldLimitsAreAccepted)
{
    // Due dates after 2039 must be possible in both calendars.
    TDateEdit g;
    setGreg(g, 2039, 6, 1);
    selectPart(g, 2);
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.GetText(), QStringLiteral("01/06/2040"));
    // End takes the year to 9999, its largest value, and keeps day and month.
    QTest::keyClick(&g, Qt::Key_End);
    EXPECT_EQ(g.DatePart(2), 9999);
    EXPECT_EQ(g.GetMyDate(), int(EncodeDate(9999, 6, 1)));

    TDateEdit h;
    h.SetCalendarType(ctHijri);
    h.SetMyDate(int(EncodeHijriDate(1461, 3, 10)));
    selectPart(h, 2);
    QTest::keyClick(&h, Qt::Key_Up);
    EXPECT_EQ(h.GetText(), QStringLiteral("10/03/1462"));
    // 1462 is compared through its Gregorian day, as the two calendars number their dates
    // differently.
    EXPECT_GT(HijriToGreg(h.GetMyDate()), EncodeDate(2039, 12, 31));
    QTest::keyClick(&h, Qt::Key_End);
    // The largest Hijri year the edit offers must still convert. The last day of its month 12 is
    // tried, the date furthest on in that year.
    EXPECT_NO_THROW(HijriToGreg(EncodeHijriDate(h.DatePart(2), 12, HijriMonthDays(12, h.DatePart(2)))));
}

TEST_F(DateEditTest, HijriEditShowsAndReadsUmmAlQuraDates)
{
    // 1 Ramadan 1445 was 11 March 2024 (day 45362); Muharram 1445 had 29 days.
    TDateEdit e;
    // The calendar comes first: SetMyDate takes a date of the calendar in force, and a later
    // switch would keep the numbers without converting them.
    e.SetCalendarType(ctHijri);
    e.SetMyDate(int(GregToHijri(45362)));
    EXPECT_EQ(e.GetText(), QStringLiteral("01/09/1445"));
    EXPECT_EQ(HijriToGreg(e.GetMyDate()), 45362);

    selectPart(e, 0);
    // Eight digits in a row, typed from the day. The date is checked as a whole once the year is
    // complete, so 30 for the day is refused only then.
    QTest::keyClicks(&e, QStringLiteral("30") + QStringLiteral("01") + QStringLiteral("1445"));
    EXPECT_EQ(e.GetText(), QStringLiteral("01/09/1445")) << "Muharram 1445 had no 30th: refused";
    QTest::keyClicks(&e, QStringLiteral("29/01/1445"));
    EXPECT_EQ(e.GetText(), QStringLiteral("29/01/1445"));
    // 29 Muharram 1445 was 16 August 2023, 208 days before day 45362.
    EXPECT_EQ(HijriToGreg(e.GetMyDate()), 45154);
    e.UseToday();
    EXPECT_EQ(HijriToGreg(e.GetMyDate()), TodayDayNumber());
}

// A date typed as the edit shows it, with its separators (or the date format's year first),
// is that date; a date that is none is refused in words and the date before it stays.
TEST_F(DateEditTest, ADateTypedWithItsSeparatorsIsReadAsTyped)
{
    // A separator ends a part early, so "1/3/2027" needs no leading zeros, and four digits first
    // mean that the year leads. Typing that ends in a short part, such as "2027/3/5" or
    // "31/03/27", could still go on, so it is settled only when the edit is left; the two-digit
    // year is then refused.
    struct Case {
        TCalendarType Cal;
        Qt::LayoutDirection Dir;
        int Part; // the part selected when typing starts
        const char *Typed;
        int Y, M, D; // the date read (in the calendar), 0: refused
        bool Finish; // the typing ended by leaving the edit
    } const cases[] = {
        {ctGreg, Qt::LeftToRight, 0, "31/03/2027", 2027, 3, 31, false},
        {ctGreg, Qt::LeftToRight, 0, "1/3/2027", 2027, 3, 1, false},
        {ctGreg, Qt::LeftToRight, 0, "31-03-2027", 2027, 3, 31, false},
        {ctGreg, Qt::LeftToRight, 0, "2027/03/31", 2027, 3, 31, false},
        {ctGreg, Qt::LeftToRight, 0, "2027/3/5", 2027, 3, 5, true},
        {ctGreg, Qt::LeftToRight, 1, "31/03/2027", 2027, 3, 31, false},
        {ctGreg, Qt::LeftToRight, 2, "31/03/2027", 2027, 3, 31, false},
        {ctGreg, Qt::RightToLeft, 0, "31/03/2027", 2027, 3, 31, false},
        {ctGreg, Qt::LeftToRight, 0, "29/02/2028", 2028, 2, 29, false},
        {ctGreg, Qt::LeftToRight, 0, "31/02/2027", 0, 0, 0, false},
        {ctGreg, Qt::LeftToRight, 0, "31/03/0320", 0, 0, 0, false},
        {ctGreg, Qt::LeftToRight, 0, "31/03/27", 0, 0, 0, true},
        {ctGreg, Qt::LeftToRight, 0, "31/13/2027", 0, 0, 0, false},
        {ctHijri, Qt::LeftToRight, 0, "15/09/1446", 1446, 9, 15, false},
        {ctHijri, Qt::RightToLeft, 0, "1446/09/15", 1446, 9, 15, false},
        {ctHijri, Qt::LeftToRight, 0, "30/01/1445", 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Cal == ctHijri ? " hijri" : "") +
                     (c.Dir == Qt::RightToLeft ? " rtl" : "") + " from part " + std::to_string(c.Part));
        TDateEdit e;
        e.setLayoutDirection(c.Dir);
        e.SetCalendarType(c.Cal);
        // None of the typed dates equals this one, so a refusal that kept part of the typing would
        // show.
        const int before = c.Cal == ctHijri ? int(EncodeHijriDate(1440, 2, 15)) : int(EncodeDate(2026, 2, 15));
        e.SetMyDate(before);
        selectPart(e, c.Part);
        // Messages from earlier cases are dropped, so that the count below belongs to this typing.
        Msgs.calls.clear();
        QTest::keyClicks(&e, QLatin1String(c.Typed));
        if (c.Finish)
            e.FinishTyping();
        if (c.Y == 0) {
            EXPECT_EQ(e.GetMyDate(), before) << e.GetText().toStdString();
            ASSERT_EQ(Msgs.calls.size(), 1u);
            EXPECT_TRUE(Msgs.calls[0].Msg.contains(QStringLiteral(" is not a date of the calendar shown")))
                << Msgs.calls[0].Msg.toStdString();
        } else {
            const int want = c.Cal == ctHijri ? int(EncodeHijriDate(c.Y, c.M, c.D)) : int(EncodeDate(c.Y, c.M, c.D));
            EXPECT_EQ(e.GetMyDate(), want) << e.GetText().toStdString();
            EXPECT_TRUE(Msgs.calls.empty());
            EXPECT_EQ(e.GetSelectedPart(), 0) << "the next date starts at the day";
        }
    }
    // The refusal in Arabic.
    WorkLang = loArabic;
    TDateEdit e;
    setGreg(e, 2026, 2, 15);
    selectPart(e, 0);
    Msgs.calls.clear();
    QTest::keyClicks(&e, QStringLiteral("30/02/2026"));
    // Set back before the checks, since a failing ASSERT would leave the test at once. The message
    // was caught while Arabic was in force and keeps its text.
    WorkLang = loLatin;
    ASSERT_EQ(Msgs.calls.size(), 1u);
    EXPECT_TRUE(Msgs.calls[0].Msg.contains(QStringLiteral("ليس تاريخاً"))) << Msgs.calls[0].Msg.toStdString();
}

TEST_F(DateEditTest, EmptyDatesOnlyWhenAllowed)
{
    TDateEdit e;
    // 0 stands for no date. While empty dates are not allowed it turns into today.
    e.SetMyDate(0);
    EXPECT_EQ(e.GetMyDate(), TodayDayNumber());

    e.SetAllowNullDate(true);
    e.SetMyDate(0);
    EXPECT_EQ(e.GetMyDate(), 0);
    EXPECT_EQ(e.GetText(), QStringLiteral("//"));
    // Space switches between empty and today, here once each way.
    QTest::keyClick(&e, Qt::Key_Space);
    EXPECT_EQ(e.GetMyDate(), TodayDayNumber());
    QTest::keyClick(&e, Qt::Key_Space);
    EXPECT_EQ(e.GetMyDate(), 0);

    // Taking the permission away acts at once on an edit that is empty: it gets today without a
    // further SetMyDate.
    e.SetAllowNullDate(false);
    EXPECT_EQ(e.GetMyDate(), TodayDayNumber());
}

TEST_F(DateEditTest, SwitchingTheCalendarKeepsTheNumbers)
{
    TDateEdit e;
    setGreg(e, 2024, 6, 15);
    // Nothing is converted: 15/06/2024 becomes day 15 of month 6 in the Hijri year 2024, a
    // different day. A caller that wants the same day must convert the date and set it again.
    e.SetCalendarType(ctHijri);
    EXPECT_EQ(e.GetText(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(e.GetMyDate(), int(EncodeHijriDate(2024, 6, 15)));
}

TEST_F(DateEditTest, RightToLeftShowsTheYearAtTheLeft)
{
    LayoutDirectionScope rtl(Qt::RightToLeft);
    TDateEdit e;
    e.setLayoutDirection(Qt::RightToLeft);
    e.resize(120, e.height());
    setGreg(e, 2024, 6, 15);
    // Only the order on screen is turned round; part 0 is still the day and now stands at the
    // right, which is why Left is the key that moves forward.
    EXPECT_EQ(e.GetText(), QStringLiteral("2024/06/15"));
    QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 3, e.height() / 2));
    EXPECT_EQ(e.GetSelectedPart(), 0) << "the day stands at the right edge";
    QTest::keyClick(&e, Qt::Key_Left);
    EXPECT_EQ(e.GetSelectedPart(), 1);
    QTest::keyClick(&e, Qt::Key_Left);
    EXPECT_EQ(e.GetSelectedPart(), 2);
    QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(4, e.height() / 2));
    EXPECT_EQ(e.GetSelectedPart(), 2) << "the year stands at the left";
    saveScreenshot(&e, QStringLiteral("dateedit-rtl"));
}

TEST_F(DateEditTest, ClipboardShortcuts)
{
    TDateEdit e;
    e.SetAllowNullDate(true);
    setGreg(e, 2024, 2, 10);
    // Selects the whole date, so that the copy takes all three parts and not the day alone.
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10/02/2024"));

    QGuiApplication::clipboard()->setText(QStringLiteral("25/12/2030"));
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.GetMyDate(), int(EncodeDate(2030, 12, 25)));

    {
        // A script of its own, so that the one message counted is the one from this paste.
        ScriptedMsgBox script;
        QGuiApplication::clipboard()->setText(QStringLiteral("next week"));
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.GetMyDate(), int(EncodeDate(2030, 12, 25)));
        ASSERT_EQ(script.calls.size(), 1u);
        EXPECT_EQ(script.calls[0].Icon, msiError);
    }

    selectPart(e, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    setGreg(e, 2024, 2, 10);
    // With only the day selected, the pasted number goes into that part. 45 is cut to 29, the last
    // day of February 2024.
    selectPart(e, 0);
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.GetText(), QStringLiteral("29/02/2024"));
    // The cut takes the selected day alone. A date without a day is not whole, so its value is 0.
    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("29"));
    EXPECT_EQ(e.GetMyDate(), 0) << "a cut day leaves no date when empty dates are allowed";

    // Read-only stops the keys, not the program: SetMyDate still changes the date on the next
    // line.
    e.SetReadOnly(true);
    setGreg(e, 2024, 2, 10);
    QTest::keyClick(&e, Qt::Key_Delete);
    QTest::keyClick(&e, Qt::Key_Up);
    EXPECT_EQ(e.GetText(), QStringLiteral("10/02/2024"));
}

TEST_F(DateEditTest, TimeEditPartsAndArmyTime)
{
    TTimeEdit t;
    t.SetTimeFmt(ttfHM);
    t.SetTime(EncodeTime(10, 45, 30, 0));
    // The format shows hours and minutes, so the 30 seconds set above are left out of the value
    // too.
    EXPECT_DOUBLE_EQ(t.GetTime(), EncodeTime(10, 45, 0, 0)) << "hidden seconds do not count";
    EXPECT_EQ(t.GetText(), QStringLiteral("10:45"));

    int changes = 0;
    t.OnChange = [&](QObject *) { ++changes; };
    t.SetArmyTime(QStringLiteral("0930"));
    EXPECT_EQ(t.GetArmyTime(), QStringLiteral("0930"));
    EXPECT_DOUBLE_EQ(t.GetTime(), EncodeTime(9, 30, 0, 0));
    // A time set by the program raises no OnChange; the keys further down do.
    EXPECT_EQ(changes, 0);

    t.SetTimeFmt(ttfHMS);
    selectPart(t, 0);
    // Home gives the largest hour and End the smallest, the other way round from the date parts,
    // where Home on the month gives January. Up from 23 and Down from 0 wrap round.
    QTest::keyClick(&t, Qt::Key_Home);
    EXPECT_EQ(t.TimePart(0), 23);
    QTest::keyClick(&t, Qt::Key_Up);
    EXPECT_EQ(t.TimePart(0), 0);
    QTest::keyClick(&t, Qt::Key_Down);
    EXPECT_EQ(t.TimePart(0), 23);
    QTest::keyClick(&t, Qt::Key_End);
    EXPECT_EQ(t.TimePart(0), 0);
    // 2 is taken first; 25 would pass 23, so the 5 starts a new number. Unlike a date part, a full
    // hour does not move the selection on.
    QTest::keyClicks(&t, QStringLiteral("25"));
    EXPECT_EQ(t.TimePart(0), 5) << "a number above 23 starts the hours again";
    EXPECT_EQ(t.GetSelectedPart(), 0) << "no automatic move";
    QTest::keyClick(&t, Qt::Key_Left);
    EXPECT_EQ(t.GetSelectedPart(), 2) << "Left wraps from the hours to the seconds";
    EXPECT_GT(changes, 0);
}
