#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;
class QWidget;
class TSimpleStringList;

// Combo boxes that list master records carry each record's id as the entry's user data
// (addItem(text, id)).

// Replaces the entries with the list's lines, each carrying its line's data as the id.
void FillComboValues(QComboBox *Cb, const TSimpleStringList &List);
// The id of the selected entry; 0 when nothing is selected.
qint64 GetComboValue(const QComboBox *Cb);
// Selects the entry carrying Id; no entry is selected when none carries it.
void SetComboValue(QComboBox *Cb, qint64 Id);
// The text of the entry carrying Id (empty when none); with RemoveLead a "code - name"
// entry gives the name.
QString GetComboName(const QComboBox *Cb, qint64 Id, bool RemoveLead);
// The text of the selected entry (empty when none).
QString GetComboName(const QComboBox *Cb, bool RemoveLead);

// Puts the focus on the control, bringing forward the tab pages that hide it.
bool TryFocusControl(QWidget *Control);
// Centres the control in its parent's client area.
void DoCenterControl(QWidget *Control);
