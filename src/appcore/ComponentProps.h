#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QWidget;

// Helpers that read and set the texts of a window's components by kind, so that texts
// stored per component name can be applied and saved without knowing each window.
// Components: buttons, labels, group boxes, actions and menus have a caption; a group box
// holding radio buttons is a radio group whose items are those buttons; the program's
// string grid (and a table view) is a grid whose columns are addressed by display
// position; a tree view's header columns are
// addressed by index.

bool HasProp(const QObject *C, const char *PropName);
bool HasCaption(const QObject *C);
QString GetCaption(const QObject *C);
void SetCaption(QObject *C, const QString &Caption);
void CompSetIntProp(QObject *C, const char *PropName, int PropValue);
int CompGetIntProp(const QObject *C, const char *PropName);
void CompSetStrProp(QObject *C, const char *PropName, const QString &PropValue);
QString CompGetStrProp(const QObject *C, const char *PropName);
QStringList GetTSringsProp(const QObject *C, const char *PropName);

bool IsRadioGroup(const QObject *C);
bool IsCustomVStringGrid(const QObject *C);
bool IsVirtualStringTree(const QObject *C);
bool IsListView(const QObject *C);

// Items of a radio group.
int RadioGroupCount(const QObject *C);
QString RadioGroupItem(const QObject *C, int Index);
void SetRadioGroupItem(QObject *C, int Index, const QString &Text);

// Columns of a grid by display position, of a tree view by index.
int GridColumnCount(const QObject *C);
QString GridColCaptionAtPos(const QObject *C, int Pos);
void SetGridColCaptionAtPos(QObject *C, int Pos, const QString &Caption);
int TreeColumnCount(const QObject *C);
QString TreeColText(const QObject *C, int Index);
void SetTreeColText(QObject *C, int Index, const QString &Text);
