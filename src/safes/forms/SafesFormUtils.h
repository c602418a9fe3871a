#pragma once

// What the safes windows share: their labelled edits and named buttons, and what they say
// when a write did not reach the database or a record in use is to be deleted.

#include <QGridLayout>
#include <QLabel>
#include <QLatin1String>

#include "foundation/BiRecords.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TSimpleBaseForm;

// An edit of class E named Name with its label named LabelName in row Row, columns Col and
// Col + 1 of G; MaxLen 0 leaves the length free.
template <class E>
E *AddLabeledEdit(QGridLayout *G, QWidget *Parent, int Row, int Col, const char *Name, QLabel *&Label,
                  const char *LabelName, int MaxLen, int MinWidth = 220)
{
    Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(LabelName));
    auto *e = new E(Parent);
    e->setObjectName(QLatin1String(Name));
    if (MaxLen > 0)
        e->setMaxLength(MaxLen);
    e->setMinimumWidth(MinWidth);
    Label->setBuddy(e);
    G->addWidget(Label, Row, Col);
    G->addWidget(e, Row, Col + 1);
    return e;
}

// A push button named Name (its caption comes from the window's texts).
QPushButton *AddNamedButton(QWidget *Parent, const char *Name);

// Tells the user that nothing was stored: a lost server in the user's language (what was
// typed stays in the window to be saved again), else "not saved" with the server's text.
void ReportNotSaved(TSimpleBaseForm *Form);

// An edit the record cannot be saved without, left empty: says which (by its label's text)
// and puts the cursor in it. True when it is empty.
bool SayWhenEmpty(TSimpleBaseForm *Form, QLineEdit *Edit, const QLabel *Label);

// Tells the user that a record in use is not deleted.
void WarnRecordUsed(TSimpleBaseForm *Form);

// Deletes the safe or bank account Id after the question "MsgDel": one that has moved money
// (Used) is refused, a delete that removed nothing shows the database's error. True when
// it was deleted.
bool DeleteUnusedSafe(TSimpleBaseForm *Form, int Id, bool (*Used)(int), bool (*Delete)(int));

// Fills Combo with the cached expense types (loaded when empty) by name in Lang, each entry
// carrying the type id; OwnOnly leaves out the reserved types 0 and 1. Reload reads the
// types from the database first. The type selected before stays selected when it is still
// there; without one, First selects the first entry.
void FillExpenseTypeCombo(QComboBox *Combo, TLangOption Lang, bool OwnOnly, bool Reload, bool First);

// A combo named Name with its label named LabelName in row Row, columns Col and Col + 1 of G.
QComboBox *AddLabeledCombo(QGridLayout *G, QWidget *Parent, int Row, int Col, const char *Name, QLabel *&Label,
                           const char *LabelName);

// A row at the end of L: room, then the two buttons named FirstName and SecondName.
void AddButtonRow(QBoxLayout *L, QWidget *Parent, QPushButton *&First, const char *FirstName, QPushButton *&Second,
                  const char *SecondName);
