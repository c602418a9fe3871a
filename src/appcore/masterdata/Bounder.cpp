/*
 * Carries values between bound controls and the fields of a table view, in both directions.
 * Notifications from the table view drive it: moving, refreshing or updating fills the controls
 * from the fields, appending fills them with defaults, and the on-update notice reads the controls
 * back into the fields. Both conversions choose by the control's Qt class; pages, radio buttons
 * and list entries are matched by an attached number, text controls by plain text. The OnBoundPut
 * and OnBoundGet handlers may replace a value on its way.
 */
#include "appcore/masterdata/Bounder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The number attached to an entry of a code list (its id), 0 when none.
qint64 EntryNumber(const QVariant &v)
{
    // Text that is no whole number also yields 0: "12" gives 12, "abc" gives 0, so an untagged
    // page or button counts as number 0.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

// The value a combo was given that none of its entries carries.
constexpr const char *UnlistedValue = "BoundUnlistedValue";

// Radio groups are plain containers whose buttons carry their number in "tag".
bool IsRadioGroup(QWidget *w)
{
    // A widget without this property yields an invalid variant, hence false, and falls through to
    // the later class tests.
    return w->property("RadioGroup").toBool();
}

} // namespace

TBounder::TBounder(QObject *AOwner) : TAbstractDataSource(AOwner) {}

void TBounder::PutControlData(QWidget *Control, const QVariant &Value)
{
    if (!Control)
        return;
    // Copied so that the handler can change the value without touching the caller's.
    QVariant v = Value;
    if (OnBoundPut)
        OnBoundPut(Control, v);
    const QString text = v.isNull() ? QString() : v.toString();
    const QString trimmed = text.trimmed();
    // A boolean true arrives here as the text "true", whose number is 0; that is why the check box
    // branch also compares the word.
    const qint64 n = trimmed.isEmpty() ? 0 : EntryNumber(trimmed);
    if (auto *c = qobject_cast<QCheckBox *>(Control)) {
        c->setChecked(n != 0 || trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0);
    } else if (auto *s = qobject_cast<QStackedWidget *>(Control)) {
        // With no matching page the current one stays; of several matches the last wins.
        for (int i = 0; i < s->count(); ++i)
            if (EntryNumber(s->widget(i)->property("tag")) == n)
                s->setCurrentIndex(i);
    } else if (auto *t = qobject_cast<QTabWidget *>(Control)) {
        for (int i = 0; i < t->count(); ++i)
            if (EntryNumber(t->widget(i)->property("tag")) == n)
                t->setCurrentIndex(i);
    } else if (IsRadioGroup(Control)) {
        for (auto *b : Control->findChildren<QAbstractButton *>())
            b->setChecked(EntryNumber(b->property("tag")) == n);
    } else if (auto *cb = qobject_cast<QComboBox *>(Control)) {
        int idx = -1;
        // Entries without data are skipped, since they would otherwise pass for number 0. The
        // first match wins.
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemData(i).isValid() && EntryNumber(cb->itemData(i)) == n) {
                idx = i;
                break;
            }
        cb->setCurrentIndex(idx);
        // A value the list does not offer is kept as it was: showing a record never edits it.
        cb->setProperty(UnlistedValue, idx < 0 ? QVariant(n) : QVariant());
    } else if (auto *lb = qobject_cast<QListWidget *>(Control)) {
        int idx = -1;
        for (int i = 0; i < lb->count(); ++i)
            if (lb->item(i)->data(Qt::UserRole).isValid() && EntryNumber(lb->item(i)->data(Qt::UserRole)) == n) {
                idx = i;
                break;
            }
        lb->setCurrentRow(idx);
    } else if (auto *e = qobject_cast<QLineEdit *>(Control)) {
        e->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(Control)) {
        l->setText(text);
    } else if (auto *te = qobject_cast<QTextEdit *>(Control)) {
        te->setPlainText(text);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(Control)) {
        pe->setPlainText(text);
    }
}

void TBounder::GetControlData(QWidget *Control, QVariant &Value)
{
    // A control of a class not handled below leaves the value invalid, and GetData passes that on
    // to the handler and the field.
    Value = QVariant();
    if (!Control)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(Control)) {
        Value = e->text();
    } else if (auto *l = qobject_cast<QLabel *>(Control)) {
        Value = l->text();
    } else if (auto *c = qobject_cast<QCheckBox *>(Control)) {
        Value = c->isChecked() ? 1 : 0;
    } else if (auto *s = qobject_cast<QStackedWidget *>(Control)) {
        Value = s->currentWidget() ? EntryNumber(s->currentWidget()->property("tag")) : 0;
    } else if (auto *t = qobject_cast<QTabWidget *>(Control)) {
        Value = t->currentWidget() ? EntryNumber(t->currentWidget()->property("tag")) : 0;
    } else if (IsRadioGroup(Control)) {
        qint64 n = 0;
        for (auto *b : Control->findChildren<QAbstractButton *>())
            if (b->isChecked())
                n = EntryNumber(b->property("tag"));
        Value = n;
    } else if (auto *cb = qobject_cast<QComboBox *>(Control)) {
        // With no entry selected, the number remembered by PutControlData is returned: a 7 missing
        // from the list shows as blank yet reads back as 7. A later pick takes precedence over it.
        Value = cb->currentIndex() >= 0 ? EntryNumber(cb->currentData()) : cb->property(UnlistedValue).toLongLong();
    } else if (auto *lb = qobject_cast<QListWidget *>(Control)) {
        Value = lb->currentItem() ? EntryNumber(lb->currentItem()->data(Qt::UserRole)) : 0;
    } else if (auto *te = qobject_cast<QTextEdit *>(Control)) {
        Value = te->toPlainText();
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(Control)) {
        Value = pe->toPlainText();
    }
}

void TBounder::ClearControls()
{
    // Empty text counts as number 0, so check boxes go off and an entry numbered 0 gets selected.
    // The OnBoundPut handler runs here too.
    for (const TBoundItem &i : FItems)
        PutControlData(i.BoundControl, QString());
}

void TBounder::GetData()
{
    if (!FQuery)
        return;
    for (const TBoundItem &i : FItems) {
        // The field of a control that has gone keeps its value.
        if (!i.BoundControl)
            continue;
        QVariant v;
        GetControlData(i.BoundControl, v);
        if (OnBoundGet)
            OnBoundGet(i.BoundControl, v);
        FQuery->SetFieldValue(i.BoundField, v);
    }
}

void TBounder::PutData()
{
    if (!FQuery)
        return;
    for (const TBoundItem &i : FItems) {
        const QVariant v = FQuery->GetFieldValue(i.BoundField);
        PutControlData(i.BoundControl, v.isNull() ? QVariant(QString()) : v);
    }
}

void TBounder::PutDefData()
{
    if (!FQuery)
        return;
    // The list may be shorter than the field numbers: with 3 defaults, field 5 is shown empty.
    const auto &defs = FQuery->DefaultsList();
    for (const TBoundItem &i : FItems)
        PutControlData(i.BoundControl, i.BoundField < defs.size() ? defs[i.BoundField] : QVariant(QString()));
}

void TBounder::DoNotifyControls(TDataSetNotify Operation, qint64 Row)
{
    // Recorded before the enabled test, so Row() follows the table even while the bounder is
    // disabled.
    FRow = Row;
    // A table view that goes is forgotten even by a disabled bounder: it must never be
    // reached again.
    if (Operation == dsDestroied) {
        FQuery = nullptr;
        FEnabled = false;
        return;
    }
    if (!FEnabled)
        return;
    switch (Operation) {
    case dsOnUpdate:
        GetData();
        break;
    case dsOnAppend:
        PutDefData();
        break;
    case dsMoved:
    case dsUpdated:
    case dsRefresh:
        // A negative row means there is no record to show.
        if (Row >= 0)
            PutData();
        else
            ClearControls();
        break;
    case dsDeActivate:
        // Clearing still works after this, because ClearControls tests neither FEnabled nor
        // FQuery.
        FEnabled = false;
        ClearControls();
        break;
    case dsDestroied:
        FQuery = nullptr;
        FEnabled = false;
        break;
    default:
        break;
    }
}

void TBounder::NotifyDestroy()
{
    // With no table view, GetData, PutData and PutDefData return at once.
    FQuery = nullptr;
    FEnabled = false;
}
