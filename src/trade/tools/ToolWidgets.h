#pragma once

// Small makers of the named widgets the tool dialogs are built from (rights and stored
// texts find a widget by its name).

#include <QPushButton>
#include <QWidget>

namespace tradetools {

template <class T> T *named(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

// A button that Enter in an edit does not press.
inline QPushButton *button(QWidget *Parent, const char *Name)
{
    auto *b = named<QPushButton>(Parent, Name);
    b->setAutoDefault(false);
    return b;
}

} // namespace tradetools
