#pragma once

// Parts most report windows are made of: the period with its two switched dates, and a
// grid for the report rows.

#include <QWidget>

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

} // namespace report
