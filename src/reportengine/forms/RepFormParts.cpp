#include "reportengine/forms/RepFormParts.h"

#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace report {

TRepPeriodBox::TRepPeriodBox(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("PnlPeriod"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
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

} // namespace report
