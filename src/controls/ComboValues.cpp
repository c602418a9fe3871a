/*
 * Fills combo boxes whose entries carry a number as user data, reads and selects entries by that
 * number, and also focuses a control or centres it in its parent. The lookups share one search
 * that gives -1 for an unknown number, which ends as an empty selection or an empty text.
 */
#include "controls/ComboValues.h"

#include "foundation/SimpleStringList.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QTabWidget>

#include "foundation/ValueHelpers.h"

namespace {

int indexOfId(const QComboBox *Cb, qint64 Id)
{
    for (int i = 0; i < Cb->count(); ++i) {
        const QVariant v = Cb->itemData(i);
        // An entry without data is skipped, since its invalid QVariant would read as 0 and match a
        // search for id 0.
        if (v.isValid() && v.toLongLong() == Id)
            return i;
    }
    return -1;
}

bool canTakeFocus(const QWidget *w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// The tab widget whose page is w, if any.
QTabWidget *tabWidgetOfPage(QWidget *w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent.
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

} // namespace

void FillComboValues(QComboBox *Cb, const TSimpleStringList &List)
{
    if (!Cb)
        return;
    Cb->clear();
    for (int i = 0; i < List.Count(); ++i)
        Cb->addItem(List.Strings(i), List.GetData(i));
}

qint64 GetComboValue(const QComboBox *Cb)
{
    if (!Cb || Cb->currentIndex() < 0)
        return 0;
    return Cb->currentData().toLongLong();
}

void SetComboValue(QComboBox *Cb, qint64 Id)
{
    if (Cb)
        Cb->setCurrentIndex(indexOfId(Cb, Id));
}

QString GetComboName(const QComboBox *Cb, qint64 Id, bool RemoveLead)
{
    if (!Cb)
        return QString();
    const int i = indexOfId(Cb, Id);
    return i < 0 ? QString() : RemoveLeadText(Cb->itemText(i), RemoveLead);
}

QString GetComboName(const QComboBox *Cb, bool RemoveLead)
{
    if (!Cb || Cb->currentIndex() < 0)
        return QString();
    return RemoveLeadText(Cb->currentText(), RemoveLead);
}

namespace {

// Makes w showing within its window, bringing forward every tab page on the way.
bool bringForward(QWidget *w)
{
    if (w->isWindow())
        return w->isVisible();
    QWidget *parent = w->parentWidget();
    if (!parent)
        return false;
    if (QTabWidget *tabs = tabWidgetOfPage(w))
        tabs->setCurrentWidget(w);
    // The parents come first: w can only be visible once the outer pages have been brought forward
    // too.
    return bringForward(parent) && w->isVisible();
}

} // namespace

bool TryFocusControl(QWidget *Control)
{
    if (!Control)
        return false;
    if (!canTakeFocus(Control)) {
        // The second canTakeFocus catches a control that is showing by now but is disabled or has
        // no focus policy.
        if (Control->isWindow() || !bringForward(Control) || !canTakeFocus(Control))
            return false;
    }
    Control->setFocus(Qt::OtherFocusReason);
    return true;
}

void DoCenterControl(QWidget *Control)
{
    if (!Control || !Control->parentWidget())
        return;
    const QRect area = Control->parentWidget()->contentsRect();
    Control->move(area.left() + (area.width() - Control->width()) / 2,
                  area.top() + (area.height() - Control->height()) / 2);
}
