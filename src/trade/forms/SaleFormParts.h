#pragma once

// Small builders of the sales windows' controls: named panels with their layouts, captions,
// tool buttons and menu items.

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

namespace salesforms {

inline QWidget *panel(QWidget *Parent, const QString &Name)
{
    auto *w = new QWidget(Parent);
    w->setObjectName(Name);
    return w;
}

inline QHBoxLayout *hbox(QWidget *W, int Margin = 0)
{
    auto *l = new QHBoxLayout(W);
    l->setContentsMargins(Margin, 0, Margin, 0);
    l->setSpacing(4);
    return l;
}

inline QLabel *label(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    Parent->layout()->addWidget(l);
    return l;
}

inline QToolButton *toolButton(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setFocusPolicy(Qt::NoFocus);
    Parent->layout()->addWidget(b);
    return b;
}

inline QAction *menuItem(QMenu *Menu, const QString &Name, const QString &Text)
{
    QAction *a = Menu->addAction(Text);
    a->setObjectName(Name);
    return a;
}

} // namespace salesforms
