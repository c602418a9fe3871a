// The one widget-facing member of the document helper: the helper itself stays free of
// windows, so the label it paints is handled here, beside the other window code.

#include <QColor>
#include <QLabel>
#include <QPalette>

#include "documents/DocHelper.h"
#include "foundation/ValueHelpers.h"

void TDocHelper::DisplayCustFund(QLabel *Label, double Value) const
{
    if (!Label)
        return;
    QString t;
    FormatCustFund(t, Value);
    Label->setText(t);
    // The colour follows the plain sign: a balance written as zero may still show red.
    const int sg = Sgn(Value);
    const QColor c = sg < 0 ? QColor(Qt::red) : (sg > 0 ? QColor(Qt::darkGreen) : QColor(Qt::black));
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, c);
    Label->setPalette(p);
}
