#pragma once

// Small builders of the sales windows' controls: named panels with their layouts, captions,
// tool buttons and menu items.

#include <QAction>
#include <QHBoxLayout>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include "documents/CustomModule.h"
#include "appcore/masterdata/CodeBox.h"
#include "documents/forms/FrmDocForm.h"

class TSalePurchModule;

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

// Gives the focus to the control when it can take it (shown and enabled); whether it did.
inline bool tryFocus(QWidget *Control)
{
    if (!Control || !Control->isVisible() || !Control->isEnabled() || Control->focusPolicy() == Qt::NoFocus)
        return false;
    Control->setFocus(Qt::OtherFocusReason);
    return true;
}

// Handler runs after a new document (of any component) and after each change of Header;
// the listeners are Owner's (it removes them when it goes).
inline void joinHeaderListeners(TCustomModule *Module, const void *Owner, const void *Header,
                                std::function<void()> Handler)
{
    Module->NotifyListner().Add(Owner, nullptr, [Handler](void *, TDocCompAction) { Handler(); }, {dcaNew});
    if (Header)
        Module->NotifyListner().Add(Owner, Header, [Handler](void *, TDocCompAction) { Handler(); }, {dcaModify});
}

// Tells the module the stored document (and store) the last opener opened.
inline void notifyExternalDoc(TCustomModule *Module)
{
    TOpenDocList *openers = TOpenDocList::Instance();
    TDocOpener *opener = openers ? openers->LastOpener() : nullptr;
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(opener);
    if (Module && opener)
        Module->SetAsExternalDoc(opener->DocId(), stores ? quint32(stores->StoreId()) : 0);
}

// The party's code box of a sale, return or purchase header: a code typed becomes the
// document's party when the box is left by any means or the window acts on what is typed,
// as Enter makes it; a code nothing has is refused in words naming the field (see
// masterdata::TCodeBox). A document made from a source document keeps the source's party.
masterdata::TCodeBox *ownerCodeBox(QLineEdit *Edit, QLabel *Caption, std::function<TSalePurchModule *()> Module);

} // namespace salesforms
