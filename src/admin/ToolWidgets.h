#pragma once

// Small builders of the administrator's tool windows.

#include <QLatin1String>
#include <QPushButton>
#include <QWidget>

// A push button with its component name that does not take Enter as the window's default.
inline QPushButton *AdminButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}
