/*
 * Works out at run time, by casts, what kind of component an object is, then reads or writes its
 * texts through that kind's own calls. Captions of other objects fall back to a property named
 * "Caption", which is left alone where HasProp does not find it. The grid functions try the
 * program's string grid first, then the column caption interface, then a plain table view, in the
 * same order for counting, reading and writing, so positions agree between them. Nothing is kept
 * between calls: items and columns are looked up anew.
 */
#include "appcore/ComponentProps.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"

// A null object has no properties, which lets the property helpers below accept null. Properties
// added at run time count too; the meta-object knows just the declared ones.
bool HasProp(const QObject *C, const char *PropName)
{
    return C && (C->metaObject()->indexOfProperty(PropName) >= 0 || C->dynamicPropertyNames().contains(PropName));
}

bool HasCaption(const QObject *C)
{
    return qobject_cast<const QAbstractButton *>(C) || qobject_cast<const QLabel *>(C) ||
           qobject_cast<const QGroupBox *>(C) || qobject_cast<const QAction *>(C) || qobject_cast<const QMenu *>(C) ||
           HasProp(C, "Caption");
}

QString GetCaption(const QObject *C)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(C))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(C))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(C))
        return g->title();
    if (auto *a = qobject_cast<const QAction *>(C))
        return a->text();
    if (auto *m = qobject_cast<const QMenu *>(C))
        return m->title();
    return CompGetStrProp(C, "Caption");
}

void SetCaption(QObject *C, const QString &Caption)
{
    if (auto *b = qobject_cast<QAbstractButton *>(C))
        b->setText(Caption);
    else if (auto *l = qobject_cast<QLabel *>(C))
        l->setText(Caption);
    else if (auto *g = qobject_cast<QGroupBox *>(C))
        g->setTitle(Caption);
    else if (auto *a = qobject_cast<QAction *>(C))
        a->setText(Caption);
    else if (auto *m = qobject_cast<QMenu *>(C))
        m->setTitle(Caption);
    else
        CompSetStrProp(C, "Caption", Caption);
}

void CompSetIntProp(QObject *C, const char *PropName, int PropValue)
{
    // The test comes first because setProperty with an undeclared name would add a dynamic
    // property, and HasProp would then find it from that moment on.
    if (HasProp(C, PropName))
        C->setProperty(PropName, PropValue);
}

// A missing property and a value that does not convert both read as 0, so 0 does not show whether
// the property exists.
int CompGetIntProp(const QObject *C, const char *PropName)
{
    return HasProp(C, PropName) ? C->property(PropName).toInt() : 0;
}

void CompSetStrProp(QObject *C, const char *PropName, const QString &PropValue)
{
    if (HasProp(C, PropName))
        C->setProperty(PropName, PropValue);
}

QString CompGetStrProp(const QObject *C, const char *PropName)
{
    return HasProp(C, PropName) ? C->property(PropName).toString() : QString();
}

QStringList GetTSringsProp(const QObject *C, const char *PropName)
{
    return HasProp(C, PropName) ? C->property(PropName).toStringList() : QStringList();
}

namespace {
QList<QRadioButton *> radioItems(const QObject *C)
{
    auto *g = qobject_cast<const QGroupBox *>(C);
    // Direct children only, so radio buttons of a group box nested inside this one do not shift
    // the item indexes.
    return g ? g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly) : QList<QRadioButton *>();
}
} // namespace

bool IsRadioGroup(const QObject *C)
{
    return !radioItems(C).isEmpty();
}

bool IsCustomVStringGrid(const QObject *C)
{
    return dynamic_cast<const TCustomVStringGrid *>(C) || dynamic_cast<const IColumnCaptions *>(C) ||
           qobject_cast<const QTableView *>(C);
}

bool IsVirtualStringTree(const QObject *C)
{
    return qobject_cast<const QTreeView *>(C);
}

bool IsListView(const QObject *C)
{
    // No class is tested: an object counts as a list view when it has all three properties,
    // declared or dynamic.
    return HasProp(C, "Columns") && HasProp(C, "CheckBoxes") && HasProp(C, "IconOptions");
}

int RadioGroupCount(const QObject *C)
{
    return int(radioItems(C).size());
}

QString RadioGroupItem(const QObject *C, int Index)
{
    const auto items = radioItems(C);
    return Index >= 0 && Index < items.size() ? items.at(Index)->text() : QString();
}

void SetRadioGroupItem(QObject *C, int Index, const QString &Text)
{
    const auto items = radioItems(C);
    if (Index >= 0 && Index < items.size())
        items.at(Index)->setText(Text);
}

int GridColumnCount(const QObject *C)
{
    if (auto *v = dynamic_cast<const TCustomVStringGrid *>(C))
        return v->Columns()->Count();
    if (auto *g = dynamic_cast<const IColumnCaptions *>(C))
        return g->ColumnCaptionCount();
    auto *t = qobject_cast<const QTableView *>(C);
    return t && t->model() ? t->model()->columnCount() : 0;
}

QString GridColCaptionAtPos(const QObject *C, int Pos)
{
    if (auto *v = dynamic_cast<const TCustomVStringGrid *>(C)) {
        TVGridColumn *col = v->Columns()->ItemByPos(Pos);
        return col ? col->Caption() : QString();
    }
    if (auto *g = dynamic_cast<const IColumnCaptions *>(C))
        return g->ColumnCaptionAtPos(Pos);
    auto *t = qobject_cast<const QTableView *>(C);
    if (!t || !t->model() || Pos < 0 || Pos >= t->model()->columnCount())
        return QString();
    // The user may have moved columns, while the model knows them by logical index. With columns
    // A, B, C and C dragged to the front, Pos 0 gives logical index 2 and so the caption "C".
    const int logical = t->horizontalHeader()->logicalIndex(Pos);
    return t->model()->headerData(logical, Qt::Horizontal).toString();
}

void SetGridColCaptionAtPos(QObject *C, int Pos, const QString &Caption)
{
    if (auto *v = dynamic_cast<TCustomVStringGrid *>(C)) {
        if (TVGridColumn *col = v->Columns()->ItemByPos(Pos))
            col->SetCaption(Caption);
        // Leaves even when no column is at Pos, so a string grid is never tried as one of the
        // later kinds.
        return;
    }
    if (auto *g = dynamic_cast<IColumnCaptions *>(C)) {
        if (Pos >= 0 && Pos < g->ColumnCaptionCount())
            g->SetColumnCaptionAtPos(Pos, Caption);
        return;
    }
    auto *t = qobject_cast<QTableView *>(C);
    if (!t || !t->model() || Pos < 0 || Pos >= t->model()->columnCount())
        return;
    // Same mapping as in GridColCaptionAtPos, so a caption read at a position is written back to
    // the same column.
    const int logical = t->horizontalHeader()->logicalIndex(Pos);
    t->model()->setHeaderData(logical, Qt::Horizontal, Caption);
}

int TreeColumnCount(const QObject *C)
{
    auto *t = qobject_cast<const QTreeView *>(C);
    return t && t->model() ? t->model()->columnCount() : 0;
}

QString TreeColText(const QObject *C, int Index)
{
    auto *t = qobject_cast<const QTreeView *>(C);
    if (!t || !t->model() || Index < 0 || Index >= t->model()->columnCount())
        return QString();
    // Index goes to the model unmapped, unlike a grid position, so it means the same column after
    // the header's columns are moved.
    return t->model()->headerData(Index, Qt::Horizontal).toString();
}

void SetTreeColText(QObject *C, int Index, const QString &Text)
{
    auto *t = qobject_cast<QTreeView *>(C);
    if (t && t->model() && Index >= 0 && Index < t->model()->columnCount())
        t->model()->setHeaderData(Index, Qt::Horizontal, Text);
}
