/*
 * Lets a user design custom fields: a left panel chooses a field type and edits the selected
 * field's data in a two-column grid, while the holder on the right keeps the fields themselves.
 * The holder's selection hook, a tab change and a successful delete all lead to DisplyData, which
 * fills the grid from the current field for the chosen tab. Editing goes the other way only on
 * Apply, which turns the rows into key=value lines and hands them to the holder. FKeysEditable,
 * set on each display, decides whether rows may be added, removed or renamed.
 */
#include "documents/forms/FrmFieldsDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/SimpleStringList.h"

// The widgets get Qt parents, so they are freed with the window. The grid stays empty until a
// field is selected or the tab changes.
TFrmFieldsDesign::TFrmFieldsDesign(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("TFrmFieldsDesign"));
    resize(932, 436);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);

    LeftPanel = new QFrame(this);
    LeftPanel->setObjectName(QStringLiteral("pnlLeft"));
    LeftPanel->setFixedWidth(163);
    auto *left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(2, 2, 2, 2);
    lblFieldType = new QLabel(QStringLiteral("Field Type:"), LeftPanel);
    lblFieldType->setObjectName(QStringLiteral("lblFieldType"));
    lstFieldType = new QComboBox(LeftPanel);
    lstFieldType->setObjectName(QStringLiteral("lstFieldType"));
    chkRequired = new QCheckBox(QStringLiteral("Required"), LeftPanel);
    chkRequired->setObjectName(QStringLiteral("chkRequired"));
    btnAdd = new QPushButton(QStringLiteral("Add"), LeftPanel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    tbc1 = new QTabBar(LeftPanel);
    tbc1->setObjectName(QStringLiteral("tbc1"));
    tbc1->addTab(QStringLiteral("Label"));
    tbc1->addTab(QStringLiteral("Control"));
    tbc1->addTab(QStringLiteral("Values"));
    lstFieldData = new QTableWidget(0, 2, LeftPanel);
    lstFieldData->setObjectName(QStringLiteral("lstFieldData"));
    lstFieldData->verticalHeader()->hide();
    lstFieldData->horizontalHeader()->setStretchLastSection(true);
    lstFieldData->setColumnWidth(0, 46);
    // The grid's key events pass through eventFilter, which removes rows and keeps the empty last
    // row.
    lstFieldData->installEventFilter(this);
    btnApply = new QPushButton(QStringLiteral("Apply"), LeftPanel);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnDel = new QPushButton(QStringLiteral("Delete"), LeftPanel);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    left->addWidget(lblFieldType);
    left->addWidget(lstFieldType);
    left->addWidget(chkRequired);
    left->addWidget(btnAdd);
    left->addWidget(tbc1);
    left->addWidget(lstFieldData, 1);
    left->addWidget(btnApply);
    left->addWidget(btnDel);
    main->addWidget(LeftPanel);

    pnlFields = new QFrame(this);
    pnlFields->setObjectName(QStringLiteral("pnlFields"));
    pnlFields->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QVBoxLayout(pnlFields);
    fields->setContentsMargins(0, 0, 0, 0);
    FHolder = new TMyFieldsHolder(pnlFields, loArabic);
    fields->addWidget(FHolder);
    main->addWidget(pnlFields, 1);

    FHolder->OnSelectField = [this](int Index) { OnSelectField(Index); };
    lstFieldData->setRowCount(0);
    lstFieldType->clear();
    // The combo rows follow the order of EditorDataList, because btnAddClick uses the combo index
    // directly as an index into that list.
    for (int i = 0; i < FHolder->EditorDataList()->Count(); ++i)
        lstFieldType->addItem(FHolder->EditorDataList()->Items(i)->FNameA);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    // Connected last: adding the first tab already emits currentChanged, at a moment when neither
    // the grid nor the holder exists.
    connect(tbc1, &QTabBar::currentChanged, this, [this](int Index) { tbc1Change(Index); });
}

void TFrmFieldsDesign::btnAddClick()
{
    const int i = lstFieldType->currentIndex();
    // The combo's index is -1 when nothing is chosen, and then no field is added.
    if (i < 0 || i >= FHolder->EditorDataList()->Count())
        return;
    FHolder->AddField(FHolder->EditorDataList()->Items(i)->FClass, chkRequired->isChecked());
}

void TFrmFieldsDesign::btnDelClick()
{
    if (FHolder->DeleteField())
        DisplyData(tbc1->currentIndex());
}

void TFrmFieldsDesign::tbc1Change(int Index)
{
    DisplyData(Index);
}

void TFrmFieldsDesign::OnSelectField(int Index)
{
    Q_UNUSED(Index);
    DisplyData(tbc1->currentIndex());
}

// Changes only the rows already in the grid, so it must run after they are filled. A row added
// later has default item flags and is editable anyway.
void TFrmFieldsDesign::SetKeysEditable(bool Editable)
{
    FKeysEditable = Editable;
    for (int r = 0; r < lstFieldData->rowCount(); ++r)
        if (QTableWidgetItem *k = lstFieldData->item(r, 0))
            k->setFlags(Editable ? (k->flags() | Qt::ItemIsEditable) : (k->flags() & ~Qt::ItemIsEditable));
}

void TFrmFieldsDesign::EnsureTrailingRow()
{
    if (!FKeysEditable)
        return;
    const int n = lstFieldData->rowCount();
    const QTableWidgetItem *last = n > 0 ? lstFieldData->item(n - 1, 0) : nullptr;
    // With keys "A" and "B" a third, empty row is added; if the last key is blank or only spaces,
    // nothing is added, so repeated calls do not pile up rows.
    if (n == 0 || (last && !last->text().trimmed().isEmpty())) {
        lstFieldData->insertRow(n);
        lstFieldData->setItem(n, 0, new QTableWidgetItem());
        lstFieldData->setItem(n, 1, new QTableWidgetItem());
    }
}

// Rebuilds the grid from the field, so typed text that was not applied is dropped. The order
// matters: StringsToList locks the keys, SetKeysEditable unlocks them for a Values tab whose field
// has Items, and EnsureTrailingRow relies on the flag just set.
void TFrmFieldsDesign::DisplyData(int TabIndex)
{
    const bool values = TabIndex == 2;
    lstFieldData->setHorizontalHeaderLabels(values ? QStringList{QStringLiteral("عربى"), QStringLiteral("English")}
                                                   : QStringList{QStringLiteral("Key"), QStringLiteral("Value")});
    TSimpleStringList list;
    if (FHolder->CurrentField())
        FHolder->WriteToList(TabIndex, list);
    StringsToList(list);
    SetKeysEditable(values && FHolder->CurrentFieldHasProp(QStringLiteral("Items")));
    EnsureTrailingRow();
}

void TFrmFieldsDesign::StringsToList(const TSimpleStringList &List)
{
    const QSignalBlocker block(lstFieldData);
    lstFieldData->setRowCount(0);
    for (int i = 0; i < List.Count(); ++i) {
        lstFieldData->insertRow(i);
        auto *key = new QTableWidgetItem(List.Names(i));
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        lstFieldData->setItem(i, 0, key);
        lstFieldData->setItem(i, 1, new QTableWidgetItem(List.ValueFromIndex(i)));
    }
}

void TFrmFieldsDesign::ListToStrings(TSimpleStringList &List) const
{
    List.Clear();
    for (int r = 0; r < lstFieldData->rowCount(); ++r) {
        const QTableWidgetItem *k = lstFieldData->item(r, 0);
        const QTableWidgetItem *v = lstFieldData->item(r, 1);
        const QString key = k ? k->text().trimmed() : QString();
        // Skips the empty last row, and any other row whose key is blank even if it has a value.
        // Keys are trimmed, values are not: " A " with " x" gives "A= x".
        if (key.isEmpty())
            continue;
        List.Add(key + QLatin1Char('=') + (v ? v->text() : QString()));
    }
}

bool TFrmFieldsDesign::btnApplyClick()
{
    TSimpleStringList list;
    ListToStrings(list);
    // An empty list is accepted only where keys are editable on the Values tab, so that all items
    // of a field can be removed; elsewhere it means there is nothing to apply.
    if (list.Count() == 0 && !(tbc1->currentIndex() == 2 && FKeysEditable))
        return false;
    if (FKeysEditable) {
        QSet<QString> seen;
        for (int i = 0; i < list.Count(); ++i) {
            // One repeated key rejects the whole list before the holder is touched. The comparison
            // is exact after trimming: "A" and "A " collide, "A" and "a" do not.
            if (seen.contains(list.Names(i)))
                return false;
            seen.insert(list.Names(i));
        }
    }
    FHolder->ReadFromList(tbc1->currentIndex(), list);
    return true;
}

bool TFrmFieldsDesign::eventFilter(QObject *Watched, QEvent *Event)
{
    // The item keys of a list field may be deleted (Ctrl+Delete) and added (the empty row
    // at the end).
    if (Watched == lstFieldData && FKeysEditable && Event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(Event);
        if (ke->key() == Qt::Key_Delete && ke->modifiers().testFlag(Qt::ControlModifier) &&
            lstFieldData->currentRow() >= 0) {
            lstFieldData->removeRow(lstFieldData->currentRow());
            // Removing the last remaining row would leave nowhere to type, so an empty one is put
            // back.
            EnsureTrailingRow();
            return true;
        }
    }
    // The release comes after the press was handled, so a key committed by that press is already
    // in its cell and gets a new empty row below it. The event is not consumed.
    if (Watched == lstFieldData && Event->type() == QEvent::KeyRelease)
        EnsureTrailingRow();
    return QWidget::eventFilter(Watched, Event);
}
