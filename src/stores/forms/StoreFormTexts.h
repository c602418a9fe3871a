#pragma once

// The built-in texts of the item and store windows in both languages: a window puts the
// texts of its language into its named controls first, and the texts stored for the
// window (interface texts) then win over them.

#include <QString>
#include <initializer_list>

#include "foundation/BiRecords.h"

class QWidget;
class TSimpleBaseForm;

struct TFormText
{
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

// Sets the caption of each named child of Form (a label, button, check box, group box or
// the grid column "Grid.N") to its text in Lang; the title has the name "".
void ApplyFormTexts(QWidget *Form, TLangOption Lang, std::initializer_list<TFormText> Texts);

// A message of the window (its own texts), else the general text of Key, else the
// built-in text of the window's language.
QString FormMsg(TSimpleBaseForm *Form, const QString &Key, const char *Latin, const char *Arabic);
