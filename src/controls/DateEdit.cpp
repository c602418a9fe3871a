/*
 * Edits a date or a time as three number parts in one frame, over a shared base that does layout,
 * painting, mouse and focus. In the date edit a digit goes into the selected part and also into a
 * run, the text as typed. Once the run reads as a whole date it is taken at once, and a run that
 * is no date of the calendar puts back the parts from before it. Typed changes end in DoChange,
 * which measures, repaints and calls OnChange. The time edit keeps no run and holds each part in
 * range digit by digit.
 */
#include "controls/DateEdit.h"

#include "controls/MsgBox.h"
#include "foundation/BiRecords.h"
#include "foundation/Errors.h"
#include "foundation/dates/DateUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Day, month and year, in the order of DateParts: a part typed with this many digits passes the
// selection on.
const int kDateDigits[3] = {2, 2, 4};

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString fourDigits(int v) { return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0')); }

// A typed digit, also from an Arabic keyboard (Arabic-Indic digits); -1 for none.
int typedDigit(const QKeyEvent *e)
{
    const QString t = e->text();
    if (t.size() != 1)
        return -1;
    const int d = t.at(0).digitValue();
    return d >= 0 && d <= 9 ? d : -1;
}

// Keeps the three parts as they were before a key, when the key changed them, for Ctrl+Z.
class TUndoKeeper
{
public:
    // Works by scope: the parts are taken before a key acts and compared in the destructor, so
    // early returns and exceptions are covered too. A key that changes nothing leaves the older
    // undo state alone.
    TUndoKeeper(quint16 *Parts, quint16 *Undo) : FParts(Parts), FUndo(Undo) { std::copy(Parts, Parts + 3, FBefore); }
    ~TUndoKeeper()
    {
        if (!std::equal(FBefore, FBefore + 3, FParts))
            std::copy(FBefore, FBefore + 3, FUndo);
    }
    TUndoKeeper(const TUndoKeeper &) = delete;
    TUndoKeeper &operator=(const TUndoKeeper &) = delete;

private:
    quint16 *FParts;
    quint16 *FUndo;
    quint16 FBefore[3];
};

// The separators a date is typed with: the edit's own and the usual others.
bool isDateSeparator(const QString &Text, QChar Own)
{
    if (Text.size() != 1)
        return false;
    const QChar c = Text.at(0);
    return c == Own || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('\\');
}

bool ctrlOnly(const QKeyEvent *e)
{
    // Ctrl together with Shift, Alt or Meta does not count; other modifier bits, such as the
    // keypad's, do not matter.
    return (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)) ==
           Qt::ControlModifier;
}

} // namespace

// Optional source of message texts by key. When it is unset or gives an empty string, the built-in
// wording is used.
std::function<QString(const QString &Key)> DateEditText;

// ---------------------------------------------------------------------------------------

TPartsEdit::TPartsEdit(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    FColor = palette().color(QPalette::Base);
    FFocusColor = FColor;
    FFocusFontColor = palette().color(QPalette::Text);
    // The parts are measured by the derived edits once they exist.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    resize(100, 21);
    FitHeight();
}

void TPartsEdit::SetBorderStyle(TBorderStyle b)
{
    // The frame takes up part of the height and of the contents rectangle, so both are worked out
    // again after it changes.
    FBorderStyle = b;
    setFrameStyle(b == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    FitHeight();
    CalcRects();
    update();
}

void TPartsEdit::SetColor(const QColor &c)
{
    FColor = c;
    update();
}

void TPartsEdit::FitHeight()
{
    // The height follows the font.
    setFixedHeight(qMax(21, fontMetrics().height() + 4 + 2 * frameWidth()));
}

void TPartsEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        FitHeight();
    if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange) {
        CalcRects();
        update();
    }
    QFrame::changeEvent(e);
}

int TPartsEdit::SeparatorWidth() const { return fontMetrics().horizontalAdvance(Separator()) + 2; }

// Lays the parts out from x 0, left to right; VisualRect adds the origin, the frame and the
// mirroring. An empty part gets the width of its sample, so it can still be seen and clicked. With
// texts 14, 14 and 28 wide and a separator of 7, the parts start at 0, 22 and 44 and the text is
// 73 wide.
void TPartsEdit::CalcRects()
{
    const QFontMetrics fm = fontMetrics();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        const QString t = PartText(i);
        const int w = fm.horizontalAdvance(t.isEmpty() ? PartSample(i) : t);
        RectParts[i] = QRect(x, 0, w + 1, contentsRect().height());
        x += w + 1 + SeparatorWidth();
    }
}

int TPartsEdit::TextWidth() const
{
    // Measured to the last part drawn; parts that are not drawn have rectangles too, but do not
    // count.
    const int n = DrawnParts();
    return RectParts[n - 1].x() + RectParts[n - 1].width();
}

QRect TPartsEdit::VisualRect(int i) const
{
    const QRect cr = contentsRect();
    int x = OriginX(TextWidth()) + RectParts[i].x();
    // Mirroring moves the part, not its digits: in a width of 100, a part at 24 that is 15 wide
    // goes to 100 - 24 - 15 = 61, so the first part stands rightmost.
    if (Mirrored())
        x = cr.width() - x - RectParts[i].width();
    return QRect(cr.left() + x, cr.top(), RectParts[i].width(), cr.height());
}

int TPartsEdit::PartAtPoint(QPoint p) const
{
    const int n = DrawnParts();
    for (int i = 0; i < n; ++i) {
        // The point is tested at the part's own middle height, so only its horizontal place
        // decides.
        if (VisualRect(i).contains(QPoint(p.x(), VisualRect(i).center().y())))
            return i;
    }
    // Outside every part: measured in the unmirrored order of the parts.
    const QRect cr = contentsRect();
    int lx = p.x() - cr.left();
    if (Mirrored())
        lx = cr.width() - lx;
    lx -= OriginX(TextWidth());
    // A click before the second part, the first separator included, means the first part. Whatever
    // is left, also the gap before the third part, goes to the last one drawn.
    if (lx < RectParts[1].x())
        return 0;
    return n - 1;
}

void TPartsEdit::MoveToPart(int i)
{
    SelectedPart = i;
    update();
}

void TPartsEdit::DoChange()
{
    // Digits change the width of a part, so the rectangles are renewed before the repaint and
    // before the handler runs.
    CalcRects();
    update();
    if (OnChange)
        OnChange(this);
}

void TPartsEdit::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight); // digits read left to right in both languages
    const QRect cr = contentsRect();
    const QColor bg = IsFocused ? FFocusColor : FColor;
    const QColor fg = IsFocused ? FFocusFontColor : palette().color(QPalette::Text);
    p.fillRect(cr, bg);
    const QPalette &pal = palette();
    const int n = DrawnParts();
    const int sepWidth = SeparatorWidth();
    for (int i = 0; i < n; ++i) {
        const QRect r = VisualRect(i).adjusted(0, 2, 0, -2);
        const QString t = PartText(i);
        if (PartHighlighted(i)) {
            p.fillRect(r, pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
        } else {
            p.setPen(fg);
        }
        if (!t.isEmpty())
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t);
        if (i + 1 < n) {
            const QRect next = VisualRect(i + 1);
            // Mirrored, the next part stands to the left, so the gap begins after that part
            // instead of after this one. right() is the last pixel inside a rectangle, hence the +
            // 1.
            const int sx = Mirrored() ? next.right() + 1 : r.right() + 1;
            p.setPen(fg);
            p.drawText(QRect(sx, r.top(), sepWidth, r.height()), Qt::AlignCenter, QString(Separator()));
        }
    }
    if (IsFocused && SelectedPart >= 0 && SelectedPart < n) {
        const QRect r = VisualRect(SelectedPart);
        p.setPen(fg);
        p.drawLine(r.left(), cr.top() + 2, r.left(), cr.bottom() - 2);
    }
}

void TPartsEdit::focusInEvent(QFocusEvent *e)
{
    IsFocused = true;
    // A negative SelectedPart means none is selected and starts at the first; otherwise the edit
    // comes back to the part it was left on.
    MoveToPart(SelectedPart < 0 ? 0 : SelectedPart);
    QFrame::focusInEvent(e);
}

void TPartsEdit::focusOutEvent(QFocusEvent *e)
{
    IsFocused = false;
    update();
    QFrame::focusOutEvent(e);
}

void TPartsEdit::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton)
        MoveToPart(PartAtPoint(e->position().toPoint()));
    e->accept();
}

// ---------------------------------------------------------------------------------------

TCustomDateEdit::TCustomDateEdit(QWidget *parent) : TPartsEdit(parent)
{
    UseToday();
}

int TCustomDateEdit::MinYear(TCalendarType t)
{
    if (t == ctGreg)
        return 1899;
    // The first Hijri year whose days all have positive day numbers.
    static const int hijriMin = [] {
        // Day 1 is decoded: unless it opens a Hijri year, that year is cut off at its start and
        // the next is the first whole one. The static keeps the answer after the first call.
        quint16 y = 0, m = 0, d = 0;
        DecodeHijriDate(1, y, m, d);
        return (m == 1 && d == 1) ? int(y) : int(y) + 1;
    }();
    return hijriMin;
}

int TCustomDateEdit::MaxYear(TCalendarType t)
{
    if (t == ctGreg)
        return 9999;
    // The last Hijri year that ends within the Gregorian years the calendar holds.
    static const int hijriMax = [] {
        // The Hijri year holding 31 December 9999 may run on past it, so the year before is the
        // last one sure to be whole. Where the conversion fails, 9000 is the limit.
        try {
            quint16 y = 0, m = 0, d = 0;
            DecodeHijriDate(GregToHijri(EncodeDate(9999, 12, 31)), y, m, d);
            return int(y) - 1;
        } catch (const EConvertError &) {
            return 9000;
        }
    }();
    return hijriMax;
}

void TCustomDateEdit::SetCalendarType(TCalendarType t)
{
    if (t == FCalendarType)
        return;
    // The parts are not converted: the same three numbers are now read in the new calendar and so
    // mean another day. A caller that wants to keep the day has to set the date again.
    FCalendarType = t;
    CalcRects();
    update();
}

void TCustomDateEdit::SetDate(double x)
{
    // 0 is the empty date. Where it is not allowed the work day takes its place, so clearing such
    // an edit gives the work day.
    if (!FAllowNullDate && x == 0) {
        UseToday();
        return;
    }
    int y = 0, m = 0, d = 0;
    if (x != 0) {
        // x is a day number of the edit's own calendar, which is why UseToday passes the day
        // through GregToHijri for a Hijri edit. The floor drops a time of day.
        if (FCalendarType == ctHijri) {
            quint16 hy = 0, hm = 0, hd = 0;
            DecodeHijriDate(std::floor(x), hy, hm, hd);
            y = hy, m = hm, d = hd;
        } else {
            DecodeDate(std::floor(x), y, m, d);
        }
    }
    DateParts[0] = quint16(d);
    DateParts[1] = quint16(m);
    DateParts[2] = quint16(y);
    // A date set as a whole ends any typing, so the next digit starts its part afresh.
    for (QString &s : StrParts)
        s.clear();
    FRunText.clear();
    FRunActive = false;
    FYearFirst = false;
    DoChange();
}

double TCustomDateEdit::GetDate() const
{
    // One part at 0 makes the whole date empty. Parts can stand at 0 while they are being typed,
    // so an OnChange handler may read 0 midway.
    if (DateParts[0] == 0 || DateParts[1] == 0 || DateParts[2] == 0)
        return 0;
    if (FCalendarType == ctHijri)
        return EncodeHijriDate(DateParts[2], DateParts[1], DateParts[0]);
    return EncodeDate(DateParts[2], DateParts[1], DateParts[0]);
}

int TCustomDateEdit::GetMyDate() const { return int(std::trunc(GetDate())); }

void TCustomDateEdit::UseToday()
{
    // The day the program works on: inside the open period also when today is before it.
    const int day = WorkDayNumber();
    SetDate(FCalendarType == ctHijri ? GregToHijri(day) : double(day));
}

void TCustomDateEdit::SetAllowNullDate(bool b)
{
    FAllowNullDate = b;
    if (!b && GetDate() == 0)
        UseToday();
}

QString TCustomDateEdit::PartText(int i) const
{
    // A part at 0 shows nothing; others are padded, so a year of which only 2 has been typed shows
    // as 0002.
    if (DateParts[i] == 0)
        return QString();
    return i == 2 ? fourDigits(DateParts[i]) : twoDigits(DateParts[i]);
}

QString TCustomDateEdit::PartSample(int i) const { return i == 2 ? QStringLiteral("9999") : QStringLiteral("99"); }

QChar TCustomDateEdit::Separator() const
{
    return FormatSettings.DateSeparator.isNull() ? QLatin1Char('/') : FormatSettings.DateSeparator;
}

bool TCustomDateEdit::Mirrored() const { return layoutDirection() == Qt::RightToLeft; }

bool TCustomDateEdit::PartHighlighted(int i) const
{
    return FIsSelectAll || TPartsEdit::PartHighlighted(i);
}

QString TCustomDateEdit::GetText() const
{
    const QString sep(Separator());
    // 5 March 2024 reads 05/03/2024 left to right and 2024/03/05 right to left, with / as the
    // separator.
    if (layoutDirection() == Qt::RightToLeft)
        return PartText(2) + sep + PartText(1) + sep + PartText(0);
    return PartText(0) + sep + PartText(1) + sep + PartText(2);
}

int TCustomDateEdit::GetMonthDays(int month, int year) const
{
    // While the month or the year is missing, the day is held only to the longest month of the
    // calendar.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return GetMaxVal(0);
    if (FCalendarType == ctHijri)
        return HijriMonthDays(quint16(month), quint16(year));
    return DaysInAMonth(year, month);
}

int TCustomDateEdit::GetMaxVal(int part) const
{
    switch (part) {
    case 0: return FCalendarType == ctHijri ? 30 : 31;
    case 1: return 12;
    default: return MaxYear(FCalendarType);
    }
}

int TCustomDateEdit::GetMinVal(int part) const { return part == 2 ? MinYear(FCalendarType) : 1; }

// FKeepRun tells a move made by the typing itself from one the user asks for. The user's move ends
// the run first, and if the run is refused the move is given up, because RefuseRun has already
// gone back to the day.
void TCustomDateEdit::MoveToPart(int i)
{
    // A part chosen by a click or an arrow ends what was being typed.
    if (!FKeepRun && FRunActive && !FinishTyping())
        return;
    if (!FKeepRun) {
        FRunText.clear();
        FRunActive = false;
        FYearFirst = false;
    }
    FIsSelectAll = false;
    // Makes the next digit replace what the part shows instead of adding to it.
    FirstFocus = true;
    TPartsEdit::MoveToPart(i);
}

void TCustomDateEdit::LowerDayToMonth()
{
    if (DateParts[1] == 0 || DateParts[2] == 0)
        return;
    // With the month changed to April, a day of 31 becomes 30.
    const int days = GetMonthDays(DateParts[1], DateParts[2]);
    if (DateParts[0] > days)
        DateParts[0] = quint16(days);
}

void TCustomDateEdit::NextPart(bool forward)
{
    const int from = SelectedPart < 0 ? 0 : SelectedPart;
    // Adding 2 modulo 3 is a step back: from the day, 0, it gives 2, the year.
    MoveToPart((from + (forward ? 1 : 2)) % 3);
}

// Must run before the first digit changes a part, since FRunBefore is what RefuseRun puts back. In
// FRunTyped, -1 marks a part not typed, so that a typed 0 still counts.
void TCustomDateEdit::BeginRun()
{
    if (FRunActive)
        return;
    FRunActive = true;
    FRunText.clear();
    FRunStart = SelectedPart;
    FYearFirst = false;
    std::copy(DateParts, DateParts + 3, FRunBefore);
    std::fill(FRunTyped, FRunTyped + 3, -1);
}

// Sets the typed day again after each digit, because the old month may have cut it too soon. Over
// 15/02/2023, typing 31 shows 28; typing 03 for the month then brings back 31.
void TCustomDateEdit::ApplyTypedDay()
{
    if (FRunTyped[0] >= 0)
        DateParts[0] = quint16(qMin(FRunTyped[0], GetMaxVal(0)));
    LowerDayToMonth();
}

void TCustomDateEdit::TypeDigit(int digit)
{
    const int i = SelectedPart;
    if (i < 0)
        return;
    BeginRun();
    FRunText += QChar(u'0' + digit);
    if (FirstFocus) {
        StrParts[i].clear();
        FirstFocus = false;
    }
    StrParts[i] += QChar(u'0' + digit);
    const int n = StrParts[i].toInt();
    FRunTyped[i] = n;
    const int max = GetMaxVal(i);
    // The part is held at its maximum while FRunTyped keeps the number as typed: a day typed as 45
    // shows 31, and FinishTyping can still tell the two apart.
    if (n > max) {
        DateParts[i] = quint16(max);
        StrParts[i] = QString::number(max);
    } else {
        DateParts[i] = quint16(n);
    }
    ApplyTypedDay();
    // This digit may have completed a whole date. The run is then taken or refused already and the
    // selection has moved, so nothing is left to do here.
    if (TakeRunAsDate(false) != rrNone)
        return;
    DoChange();
    if (StrParts[i].size() >= kDateDigits[i])
        NextTypedPart();
}

void TCustomDateEdit::TypeSeparator()
{
    const int i = SelectedPart;
    if (i < 0 || !FRunActive)
        return;
    // The run holds a slash whichever separator was typed, so the patterns need to know only one.
    FRunText += QLatin1Char('/');
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{3,4})/$"));
    const QRegularExpressionMatch m = yearFirst.match(FRunText);
    if (!FYearFirst && FRunStart == 0 && m.hasMatch()) {
        // The digits typed from the day were a year: the date is typed year first, as a
        // year-first date format shows it. Day and month are typed after it.
        FYearFirst = true;
        // Of a typed 2024, the day took 20 and the month took 24, held at 12. Both go back to
        // their values from before the run, and their typed marks are cleared, or FinishTyping
        // would refuse the month for not being 24.
        DateParts[0] = FRunBefore[0];
        DateParts[1] = FRunBefore[1];
        FRunTyped[0] = FRunTyped[1] = -1;
        const int y = m.captured(1).toInt();
        FRunTyped[2] = y;
        DateParts[2] = quint16(qMin(y, GetMaxVal(2)));
        for (QString &t : StrParts)
            t.clear();
        LowerDayToMonth();
        DoChange();
        // Without the flag MoveToPart would end the run here, before the month and day are typed.
        FKeepRun = true;
        MoveToPart(1);
        FKeepRun = false;
        return;
    }
    // A part typed in full has moved on already; one typed shorter ends here.
    if (!FirstFocus && !StrParts[i].isEmpty())
        NextTypedPart();
}

void TCustomDateEdit::NextTypedPart()
{
    const int i = SelectedPart;
    const int last = FYearFirst ? 0 : 2;
    const int first = FYearFirst ? 2 : 0;
    // Only a run begun at the first part is whole at the last one. A run begun at the month goes
    // on from the year to the day and stays open, so the day can still be typed.
    if (i == last && FRunStart == first) {
        // The whole date is typed: read as typed, or refused.
        FinishTyping();
        MoveToPart(first);
        return;
    }
    FKeepRun = true;
    if (i == last)
        MoveToPart(first);
    else
        MoveToPart(FYearFirst ? i - 1 : i + 1);
    FKeepRun = false;
}

bool TCustomDateEdit::PartsFormDate(int d, int m, int y) const
{
    // The year and month are tested before the day, since the length of the month can be asked for
    // only when they are in range.
    return y >= MinYear(FCalendarType) && y <= MaxYear(FCalendarType) && m >= 1 && m <= 12 && d >= 1
           && d <= GetMonthDays(m, y);
}

// Reads the run as a whole date. rrNone leaves it open; rrTaken and rrRefused have ended it. While
// typing goes on, a year-first date needs two digits for the day, since 2024/3/1 may yet become
// 2024/3/15; with Final one digit is enough.
TCustomDateEdit::TRunRead TCustomDateEdit::TakeRunAsDate(bool Final)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{2})$"));
    static const QRegularExpression yearFirstShort(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    int d = 0, m = 0, y = 0;
    QRegularExpressionMatch r;
    // 5/3/2024 and 05032024 both give day 5, month 3 and year 2024.
    if ((r = dayFirst.match(FRunText)).hasMatch() || (r = digits.match(FRunText)).hasMatch()) {
        d = r.captured(1).toInt(), m = r.captured(2).toInt(), y = r.captured(3).toInt();
    } else if ((r = (Final ? yearFirstShort : yearFirst).match(FRunText)).hasMatch()) {
        y = r.captured(1).toInt(), m = r.captured(2).toInt(), d = r.captured(3).toInt();
    } else {
        return rrNone;
    }
    if (!PartsFormDate(d, m, y)) {
        RefuseRun();
        return rrRefused;
    }
    DateParts[0] = quint16(d);
    DateParts[1] = quint16(m);
    DateParts[2] = quint16(y);
    for (QString &t : StrParts)
        t.clear();
    // Cleared before the move below: with the run still active, MoveToPart would call FinishTyping
    // and come back here.
    FRunActive = false;
    FRunText.clear();
    FYearFirst = false;
    DoChange();
    // The next digit starts a new date at the day.
    MoveToPart(0);
    return rrTaken;
}

// True means the caller may go on, also when nothing was being typed. False means the run was
// refused: the earlier parts are back and the user is told. A run such as 05/032024 fits no
// pattern, so it is judged by its parts.
bool TCustomDateEdit::FinishTyping()
{
    if (!FRunActive)
        return true;
    switch (TakeRunAsDate(true)) {
    case rrTaken: return true;
    case rrRefused: return false;
    default: break;
    }
    // Typed in part: each part typed reads as typed, and the parts form a date.
    bool ok = PartsFormDate(DateParts[0], DateParts[1], DateParts[2]);
    // A number that was cut, such as 31 lowered to 28 in February, differs from what was typed and
    // refuses the run instead of passing for another day.
    for (int i = 0; i < 3; ++i)
        if (FRunTyped[i] >= 0 && FRunTyped[i] != DateParts[i])
            ok = false;
    // With all parts at 0 the edit is simply empty, which is accepted where a null date is
    // allowed.
    if (FAllowNullDate && DateParts[0] == 0 && DateParts[1] == 0 && DateParts[2] == 0)
        ok = true;
    if (!ok) {
        RefuseRun();
        return false;
    }
    FRunActive = false;
    FRunText.clear();
    FYearFirst = false;
    return true;
}

void TCustomDateEdit::RefuseRun()
{
    // Taken before the run is cleared, as the message quotes what was typed, with the separator
    // the edit shows.
    QString typed = FRunText;
    typed.replace(QLatin1Char('/'), Separator());
    FRunActive = false;
    FRunText.clear();
    FYearFirst = false;
    std::copy(FRunBefore, FRunBefore + 3, DateParts);
    for (QString &t : StrParts)
        t.clear();
    DoChange();
    MoveToPart(0);
    QString text = DateEditText ? DateEditText(QStringLiteral("DateTypedNotADate")) : QString();
    if (text.isEmpty())
        text = WorkLang == loArabic ? QStringLiteral("\"%s\" ليس تاريخاً في التقويم المعروض: بقي التاريخ كما كان. اكتب اليوم والشهر والسنة كما تظهر.")
                                    : QStringLiteral("\"%s\" is not a date of the calendar shown: the date stays as it was. Type the day, month and year as they are shown.");
    text.replace(QLatin1String("%s"), typed);
    // The text is captured by value because the call outlives this method. Qt drops the queued
    // call if the edit is destroyed first.
    if (FTellLater)
        QMetaObject::invokeMethod(this, [text] { MsgWarn(text); }, Qt::QueuedConnection);
    else
        MsgWarn(text);
}

// Drops an unfinished run without reading it; MoveToPart then finds nothing to finish, and typing
// begins at the day.
void TCustomDateEdit::StartTyping()
{
    FRunActive = false;
    FRunText.clear();
    FYearFirst = false;
    MoveToPart(0);
}

void TCustomDateEdit::focusOutEvent(QFocusEvent *e)
{
    // Leaving the edit ends the typing; an editor hidden by its grid takes nothing.
    if (FRunActive) {
        if (isVisible()) {
            // The message waits until the focus has moved.
            FTellLater = true;
            FinishTyping();
            FTellLater = false;
        } else {
            FRunActive = false;
        }
    }
    TPartsEdit::focusOutEvent(e);
}

void TCustomDateEdit::StepPart(int key)
{
    const int i = SelectedPart;
    if (i < 0)
        return;
    const int min = GetMinVal(i), max = GetMaxVal(i);
    int v = DateParts[i];
    switch (key) {
    case Qt::Key_Home:
        DateParts[i] = quint16(min);
        LowerDayToMonth();
        break;
    case Qt::Key_End:
        DateParts[i] = quint16(max);
        LowerDayToMonth();
        break;
    case Qt::Key_Up:
        if (++v > max)
            v = min;
        DateParts[i] = quint16(v);
        // Stepping the day up past the end of its month wraps to 1, so 30 April goes to 1.
        // Stepping the month or year lowers the day instead: 31 March goes to 30 April.
        if (DateParts[1] != 0 && DateParts[2] != 0) {
            const int days = GetMonthDays(DateParts[1], DateParts[2]);
            if (DateParts[0] > days)
                DateParts[0] = quint16(i == 0 ? 1 : days);
        }
        break;
    case Qt::Key_Down:
        // An empty part goes to the maximum, as does a step below the minimum. The day is then
        // lowered to the month: from 1 February 2023, Down gives 31 and then 28.
        v = (v == 0 || v - 1 < min) ? max : v - 1;
        DateParts[i] = quint16(v);
        LowerDayToMonth();
        break;
    default:
        return;
    }
    StrParts[i].clear();
    DoChange();
}

void TCustomDateEdit::Undo()
{
    for (int i = 0; i < 3; ++i) {
        // Swapped, not copied, so that a second Ctrl+Z brings the change back.
        std::swap(DateParts[i], FUndoParts[i]);
        StrParts[i].clear();
    }
    FirstFocus = true;
    DoChange();
}

void TCustomDateEdit::DeleteBack()
{
    if (FIsSelectAll) {
        SetDate(0);
        return;
    }
    const int i = SelectedPart;
    if (i < 0)
        return;
    // Until something has been typed into the part since it was entered, the digits come from the
    // number shown: 2024 becomes 202, then 20. A part at 0 counts as having no digits.
    QString digits = StrParts[i].isEmpty() || FirstFocus ? (DateParts[i] ? QString::number(DateParts[i]) : QString())
                                                         : StrParts[i];
    digits.chop(1);
    // The next digit is added to what is left instead of replacing it.
    FirstFocus = false;
    StrParts[i] = digits;
    // A part emptied stands at 0 while it is typed again; the day is kept within the month.
    DateParts[i] = quint16(digits.toInt());
    LowerDayToMonth();
    DoChange();
}

void TCustomDateEdit::SelectAll()
{
    // Lasts until the next MoveToPart, which clears it; until then PartHighlighted marks each
    // part.
    FIsSelectAll = true;
    update();
}

void TCustomDateEdit::CopyToClipboard()
{
    QString text;
    if (FIsSelectAll)
        text = GetText();
    else if (SelectedPart >= 0)
        text = PartText(SelectedPart);
    else
        return;
    QGuiApplication::clipboard()->setText(text);
}

void TCustomDateEdit::CutToClipboard()
{
    CopyToClipboard();
    if (FIsSelectAll) {
        SetDate(0);
        return;
    }
    if (SelectedPart < 0)
        return;
    // Where a null date is not allowed, the part takes its minimum instead of standing empty.
    DateParts[SelectedPart] = quint16(FAllowNullDate ? 0 : GetMinVal(SelectedPart));
    StrParts[SelectedPart].clear();
    LowerDayToMonth();
    DoChange();
}

void TCustomDateEdit::PasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    if (FIsSelectAll || SelectedPart < 0) {
        bool textIsHijri = false;
        int n = MyStrToDate(text, textIsHijri);
        // Thrown before any part has changed; keyPressEvent catches it and shows the message.
        if (n == 0)
            throw EConvertError((WorkLang == loArabic ? QStringLiteral("'%1' ليس تاريخاً: بقي التاريخ كما كان.")
                                                      : QStringLiteral("'%1' is not a date: the date stays as it was."))
                                    .arg(text));
        // A date of the other calendar is the same day in this one.
        if (textIsHijri && FCalendarType == ctGreg)
            n = int(HijriToGreg(n));
        else if (!textIsHijri && FCalendarType == ctHijri)
            n = int(GregToHijri(n));
        SetDate(n);
        return;
    }
    const int i = SelectedPart;
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that is no number, and numbers of 0 or less, give the minimum; larger ones are held at
    // the maximum, so 45 pasted into the day gives 31, lowered further if the month is shorter.
    DateParts[i] = quint16(!ok || v <= 0 ? GetMinVal(i) : qMin(v, GetMaxVal(i)));
    StrParts[i].clear();
    LowerDayToMonth();
    DoChange();
}

void TCustomDateEdit::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    // The editing shortcuts (undo, cut, paste) change the date otherwise than typing: what
    // was typed is dropped.
    if (ctrlOnly(e))
        FRunActive = false;
    if (ctrlOnly(e) && key == Qt::Key_Z) {
        Undo();
        e->accept();
        return;
    }
    // One keeper serves the whole key: whichever branch below changes the parts, the earlier ones
    // are kept on return. Undo therefore goes back by one key, not by a whole typed date.
    TUndoKeeper keep(DateParts, FUndoParts);
    try {
        if (ctrlOnly(e)) {
            switch (key) {
            case Qt::Key_A: SelectAll(); break;
            case Qt::Key_C: CopyToClipboard(); break;
            case Qt::Key_X:
                if (!ReadOnly())
                    CutToClipboard();
                break;
            case Qt::Key_V:
                if (!ReadOnly())
                    PasteFromClipboard();
                break;
            case Qt::Key_Z: Undo(); break;
            // An ignored key is offered by Qt to the parent widget.
            default: e->ignore(); return;
            }
            e->accept();
            return;
        }
    } catch (const std::exception &ex) {
        // A pasted text that is no date: the date stays as it was.
        e->accept();
        MsgError(QString::fromStdString(ex.what()));
        return;
    }

    // Keys that change the date otherwise than typing drop what was typed.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace || e->text() == QLatin1String(" "))
        FRunActive = false;
    // Empties the whole date, not just the selected part, and does nothing where a null date is
    // not allowed.
    if (key == Qt::Key_Delete) {
        if (FAllowNullDate && !ReadOnly())
            SetDate(0);
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace) {
        if (!ReadOnly())
            DeleteBack();
        e->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // What was typed is read before it is stepped. If it is refused the step is given up,
        // since the parts have just gone back to their earlier values.
        if (!ReadOnly() && FinishTyping())
            StepPart(key);
        e->accept();
        return;
    // The arrows follow the screen: mirrored, the part to the right is the earlier one in day,
    // month, year order, so the direction is turned round.
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!ReadOnly() && FinishTyping())
            NextPart((key == Qt::Key_Right) != Mirrored());
        e->accept();
        return;
    default:
        break;
    }

    // Space switches between the empty date and the work day; where the empty date is not allowed,
    // SetDate(0) gives the work day as well.
    if (e->text() == QLatin1String(" ")) {
        if (!ReadOnly()) {
            if (GetDate() != 0)
                SetDate(0);
            else
                UseToday();
        }
        e->accept();
        return;
    }
    const int digit = typedDigit(e);
    if (digit >= 0) {
        if (!ReadOnly())
            TypeDigit(digit);
        e->accept();
        return;
    }
    if (isDateSeparator(e->text(), Separator())) {
        if (!ReadOnly())
            TypeSeparator();
        e->accept();
        return;
    }
    if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        e->accept(); // other characters are ignored
        return;
    }
    TPartsEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------

TCustomTimeEdit::TCustomTimeEdit(QWidget *parent) : TPartsEdit(parent)
{
    UseNow();
}

void TCustomTimeEdit::SetTime(double x)
{
    // 13:30:05 is 48605000 ms: divided by 3600000 it gives 13, by 60000 it gives 810, which modulo
    // 60 is 30, and by 1000 it gives 48605, which modulo 60 is 5.
    const int ms = TimeOfDayMSecs(x);
    TimeParts[0] = quint16(ms / 3600000);
    TimeParts[1] = quint16(ms / 60000 % 60);
    TimeParts[2] = quint16(ms / 1000 % 60);
    for (QString &s : StrParts)
        s.clear();
    DoChange();
}

double TCustomTimeEdit::GetTime() const
{
    // Seconds count only in the ttfHMS format. In others they stay in TimeParts but are left out
    // of the value.
    return EncodeTime(TimeParts[0], TimeParts[1], FTimeFmt == ttfHMS ? TimeParts[2] : 0, 0);
}

void TCustomTimeEdit::UseNow() { SetTime(NowDateTime()); }

// Midnight and no time are the same three zeros, so forbidding the null time puts the current time
// in place of either.
void TCustomTimeEdit::SetAllowNullTime(bool b)
{
    FAllowNullTime = b;
    if (!b && TimeParts[0] == 0 && TimeParts[1] == 0 && TimeParts[2] == 0)
        UseNow();
}

QString TCustomTimeEdit::GetArmyTime() const { return twoDigits(TimeParts[0]) + twoDigits(TimeParts[1]); }

// Reads "hhmm": "1330" gives 13:30, "2575" is held at 23:59, and a half that is no number gives 0.
// Unlike SetTime, it does not call OnChange.
void TCustomTimeEdit::SetArmyTime(const QString &s)
{
    bool okH = false, okM = false;
    const int h = s.mid(0, 2).toInt(&okH);
    const int m = s.mid(2, 2).toInt(&okM);
    // Out-of-range numbers are held at the part's maximum, so the time stays a time.
    TimeParts[0] = quint16(okH ? qBound(0, h, 23) : 0);
    TimeParts[1] = quint16(okM ? qBound(0, m, 59) : 0);
    TimeParts[2] = 0;
    for (QString &str : StrParts)
        str.clear();
    CalcRects();
    update();
}

void TCustomTimeEdit::SetTimeFmt(TTimeFmt f)
{
    FTimeFmt = f;
    CalcRects();
    update();
}

QString TCustomTimeEdit::PartText(int i) const { return twoDigits(TimeParts[i]); }

QString TCustomTimeEdit::GetText() const
{
    QStringList pieces;
    for (int i = 0; i < DrawnParts(); ++i)
        pieces << PartText(i);
    if (layoutDirection() == Qt::RightToLeft)
        std::reverse(pieces.begin(), pieces.end());
    return pieces.join(QLatin1Char(':'));
}

// A text 60 wide in a width of 100 starts at 38, leaving the same 2 pixels at the right that are
// otherwise left at the left.
int TCustomTimeEdit::OriginX(int textWidth) const
{
    // Right to left, the text stands against the right edge, not mirrored.
    return layoutDirection() == Qt::RightToLeft ? contentsRect().width() - textWidth - 2 : 2;
}

void TCustomTimeEdit::MoveToPart(int i)
{
    // Forgets the digits typed before, so the next one starts the part anew.
    StrParts[i].clear();
    TPartsEdit::MoveToPart(i);
}

void TCustomTimeEdit::TypeDigit(int digit)
{
    const int i = SelectedPart;
    if (i < 0)
        return;
    const int max = i == 0 ? 23 : 59;
    // The selection stays on a full part, so a third digit starts over: typing 1, 2, 3 gives 1,
    // 12, 3.
    if (StrParts[i].size() < 2)
        StrParts[i] += QChar(u'0' + digit);
    else
        StrParts[i] = QString(QChar(u'0' + digit));
    // A pair above the maximum keeps just the new digit: 2 and then 7 in the hours would make 27
    // and gives 7.
    if (StrParts[i].toInt() > max)
        StrParts[i] = QString(QChar(u'0' + digit));
    TimeParts[i] = quint16(StrParts[i].toInt());
    DoChange();
}

// True means the key is dealt with and keyPressEvent stops there, also when a read-only edit
// leaves the time unchanged.
bool TCustomTimeEdit::EditKey(QKeyEvent *e)
{
    const int key = e->key();
    const int i = SelectedPart;
    auto clearParts = [this](int from, int to) {
        for (int p = from; p <= to; ++p) {
            TimeParts[p] = 0;
            StrParts[p].clear();
        }
    };
    if (ctrlOnly(e)) {
        switch (key) {
        case Qt::Key_A:
            FSelectAll = true;
            update();
            return true;
        case Qt::Key_C:
        case Qt::Key_X:
            if (FSelectAll || i >= 0)
                QGuiApplication::clipboard()->setText(FSelectAll ? GetText() : PartText(i));
            if (key == Qt::Key_X && !ReadOnly()) {
                FSelectAll ? clearParts(0, 2) : clearParts(qMax(i, 0), qMax(i, 0));
                DoChange();
            }
            return true;
        case Qt::Key_V: {
            if (ReadOnly())
                return true;
            // "hh:mm[:ss]" into the whole time, a number into the selected part.
            const QStringList pieces = QGuiApplication::clipboard()->text().trimmed().split(QLatin1Char(':'));
            QList<int> v;
            for (const QString &p : pieces) {
                bool ok = false;
                const int n = p.trimmed().toInt(&ok);
                // One piece that is no number gives up the paste before any part changes. An empty
                // clipboard ends here too, as it splits into one empty piece.
                if (!ok)
                    return true;
                v << n;
            }
            // value() gives 0 for a missing piece, so 9:5 becomes 09:05:00. With the whole time
            // selected, a single number goes to the hours: 30 is held at 23 and the rest becomes
            // 0.
            if (v.size() >= 2 || FSelectAll || i < 0) {
                for (int p = 0; p < 3; ++p)
                    TimeParts[p] = quint16(qBound(0, v.value(p), p == 0 ? 23 : 59));
            } else {
                TimeParts[i] = quint16(qBound(0, v.value(0), i == 0 ? 23 : 59));
            }
            for (QString &s : StrParts)
                s.clear();
            DoChange();
            return true;
        }
        default:
            return false;
        }
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (ReadOnly())
            return true;
        if (FSelectAll) {
            clearParts(0, 2);
        } else if (i >= 0) {
            // Backspace takes the last digit of the part; Delete empties the part.
            QString digits = StrParts[i].isEmpty() ? QString::number(TimeParts[i]) : StrParts[i];
            if (key == Qt::Key_Backspace)
                digits.chop(1);
            else
                digits.clear();
            // What is left stays as typed digits, so the next digit is added to it: 45 minutes
            // become 4, and typing 7 then gives 47.
            StrParts[i] = digits;
            TimeParts[i] = quint16(digits.toInt());
        }
        DoChange();
        return true;
    }
    return false;
}

void TCustomTimeEdit::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    const int i = SelectedPart;
    const int max = i == 0 ? 23 : 59;
    if (ctrlOnly(e) && key == Qt::Key_Z) {
        for (int p = 0; p < 3; ++p) {
            std::swap(TimeParts[p], FUndoParts[p]);
            StrParts[p].clear();
        }
        DoChange();
        e->accept();
        return;
    }
    // Made after Ctrl+Z has been dealt with, and before EditKey, so that cutting, pasting and
    // deleting can be undone like typing.
    TUndoKeeper keep(TimeParts, FUndoParts);
    if (EditKey(e)) {
        e->accept();
        return;
    }
    // Pressing Ctrl alone must not drop the selection, or Ctrl+C after Ctrl+A would copy one part
    // instead of the whole time.
    if (key != Qt::Key_Control && key != Qt::Key_Shift)
        FSelectAll = false;
    switch (key) {
    // The time is not mirrored, so Right goes to the next part in either layout direction.
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!ReadOnly())
            MoveToPart(((i < 0 ? 0 : i) + (key == Qt::Key_Right ? 1 : 2)) % 3);
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!ReadOnly() && i >= 0) {
            // Up and Down wrap within the part and carry nothing over: Up at 59 minutes gives 0
            // and leaves the hour as it is.
            int v = TimeParts[i];
            if (key == Qt::Key_Up)
                v = v + 1 > max ? 0 : v + 1;
            else if (key == Qt::Key_Down)
                v = v == 0 ? max : v - 1;
            else
                v = key == Qt::Key_Home ? max : 0;
            TimeParts[i] = quint16(v);
            StrParts[i].clear();
            DoChange();
        }
        e->accept();
        return;
    default:
        break;
    }
    const int digit = typedDigit(e);
    // A digit pressed with Ctrl or Alt is not typed into the part.
    if (digit >= 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!ReadOnly())
            TypeDigit(digit);
        e->accept();
        return;
    }
    // Other printable characters are accepted without effect, so they do not travel on to the
    // parent widget.
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        return;
    }
    TPartsEdit::keyPressEvent(e);
}
