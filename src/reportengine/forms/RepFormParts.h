#pragma once

// Parts most report windows are made of: the period with its two switched dates, and a
// grid for the report rows.

#include <QWidget>
#include <memory>

#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"

class QCheckBox;
class TCustomVStringGrid;
class TDateEdit;

namespace report {

// "From" and "To" dates, each switched on by its check box ("ChkFrom", "ChkTo", the names
// the report bases tick at opening when the setting "RepStartToday" asks for it). The
// dates are in the calendar the program works in.
class TRepPeriodBox : public QWidget {
public:
    explicit TRepPeriodBox(QWidget *Parent = nullptr);

    QCheckBox *ChkFrom = nullptr;
    TDateEdit *EdtFrom = nullptr;
    QCheckBox *ChkTo = nullptr;
    TDateEdit *EdtTo = nullptr;

    void SetCaptions(const QString &From, const QString &To);
    // The range of the switched dates: a date switched off is 0, and a from-date after
    // the to-date changes places with it.
    void GetRange(int &Fd, int &Td) const;
};

// A grid for report rows: no fixed column, one caption row, one column per width (pixels);
// captions come with SetColsCaptions. The user moves from cell to cell (Ctrl+C copies one).
TCustomVStringGrid *NewRepGrid(QWidget *Parent, const QString &Name, const QList<int> &Widths);

// The height in millimetres of a grid's caption row: the height of a printed table row.
double rowHeightMm(TCustomVStringGrid *Grid);

// Makes the fields of a section with its font at Size (bold or not), then puts the font
// back.
struct SectionFont {
    TVR_Section *Sec;
    TVR_Font Saved;
    SectionFont(TVR_Section *S, int Size, bool Bold);
    ~SectionFont();
};

// A text field of the section's font with the window's own code.
std::shared_ptr<TVR_Field> textField(TVR_Section *Sec, int Code, double l, double t, double w, double h, int Align,
                                     TVR_HorizAlign Anchor, const TVR_PropValues &More = {});

// The two lines over a printed grid, H millimetres each, in 12 pt bold: field 10 (what is
// shown) at the top left and field 11 (the period) on the second line at the right; the
// section's font is then 10 pt regular.
void AddTitleAndPeriodFields(TVR_Section *Sec, double H);

// Fields 12 to 17 as three lines of a label (LabelWidth wide) and its value, H millimetres
// each, from Top; answers the top of the line under them.
double AddLabelValueLines(TVR_Section *Sec, double Top, double LabelWidth, double H);

} // namespace report
