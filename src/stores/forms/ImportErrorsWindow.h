#pragma once

#include <QStringList>

class QWidget;

// A plain modal window listing the lines of an error list in one read-only text area
// (the errors of a line import); installed as StoreHooks::ShowImportErrors at start.
void ShowImportErrorsWindow(const QStringList &List, QWidget *Parent = nullptr);
