/*
 * Builds shared pieces of a report window: on screen two switched dates and a grid, on paper the
 * text fields around a table. The paper helpers exchange the font through the section's default
 * font: SectionFont changes it for one scope, and textField reads it at the moment it makes a
 * field. The order of font changes and field calls therefore decides how a field looks.
 */
#include "reportengine/forms/RepFormParts.h"

#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportUnits.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace report {

TRepPeriodBox::TRepPeriodBox(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PnlPeriod"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The pointers come in by reference, so one body fills both pairs of members; calling it for
    // "from" first puts that pair first in the layout.
    const auto make = [this, l](QCheckBox *&chk, TDateEdit *&edt, const char *chkName, const char *edtName) {
        chk = new QCheckBox(this);
        chk->setObjectName(QString::fromLatin1(chkName));
        edt = new TDateEdit(this);
        edt->setObjectName(QString::fromLatin1(edtName));
        edt->SetCalendarType(IsHijriDate ? ctHijri : ctGreg);
        edt->UseToday();
        edt->setFixedSize(100, 24);
        l->addWidget(chk);
        l->addWidget(edt);
    };
    make(ChkFrom, EdtFrom, "ChkFrom", "EdtFrom");
    l->addSpacing(12);
    make(ChkTo, EdtTo, "ChkTo", "EdtTo");
    l->addStretch(1);
}

void TRepPeriodBox::SetCaptions(const QString &From, const QString &To)
{
    ChkFrom->setText(From);
    ChkTo->setText(To);
}

void TRepPeriodBox::GetRange(int &Fd, int &Td) const
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), EdtFrom->GetMyDate(), EdtTo->GetMyDate(), Fd, Td);
}

TCustomVStringGrid *NewRepGrid(QWidget *Parent, const QString &Name, const QList<int> &Widths)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(Name);
    g->SetColCount(int(Widths.size()));
    g->SetFixedCols(0);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    for (int i = 0; i < Widths.size(); ++i)
        g->Columns()->Items(i)->SetWidth(Widths[i]);
    return g;
}

// Without a grid the height is that of 22 pixels.
double rowHeightMm(TCustomVStringGrid *Grid) { return Pix2mm(Grid ? Grid->RowHeights(0) : 22); }

SectionFont::SectionFont(TVR_Section *S, int Size, bool Bold) : Sec(S), Saved(S->GetDefFont())
{
    TVR_Font f = Saved;
    f.Size = Size;
    f.Style = Bold ? 1 : 0;
    Sec->SetDefFont(f);
}

SectionFont::~SectionFont() { Sec->SetDefFont(Saved); }

std::shared_ptr<TVR_Field> textField(TVR_Section *Sec, int Code, double l, double t, double w, double h, int Align,
                                     TVR_HorizAlign Anchor, const TVR_PropValues &More)
{
    const TVR_Font f = Sec->GetDefFont();
    // The int cast drops a fraction of the size, and Style & 1 passes on the bold bit alone.
    return build::Text(Sec, vrftText, Code, {}, l, t, w, h, Align, build::vaMiddle, Anchor, int(f.Size), f.Style & 1,
                       true, More);
}

void AddTitleAndPeriodFields(TVR_Section *Sec, double H)
{
    {
        SectionFont font(Sec, 12, true);
        textField(Sec, 10, 0, 0, 90, H, build::taBidi, vrhfaLeft);
        textField(Sec, 11, 100, H, 90, H, build::taBidiX, vrhfaRight);
    }
    // Read after the block above has closed: SectionFont's destructor restores the old font there
    // and would undo a 10 pt font set inside it.
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

double AddLabelValueLines(TVR_Section *Sec, double Top, double LabelWidth, double H)
{
    // Even codes are labels, the next odd code the value. With Top 20 and H 6 the lines start at
    // 20, 26 and 32, and 38 is returned.
    for (int code = 12; code <= 16; code += 2) {
        textField(Sec, code, 1, Top, LabelWidth - 1, H, build::taBidi, vrhfaNone);
        textField(Sec, code + 1, LabelWidth, Top, 80, H, build::taBidi, vrhfaNone);
        Top += H;
    }
    return Top;
}

} // namespace report
