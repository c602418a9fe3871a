#pragma once

// The designer of a document type's custom fields: fields are added, placed, captioned,
// given list items and deleted on a live fields panel. The type settings sheet shows it
// on its custom fields tab and stores the panel's definitions text.

#include <QWidget>

#include "documents/forms/FieldsHolder.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;
class TSimpleStringList;

class TFrmFieldsDesign : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmFieldsDesign(QWidget *Parent = nullptr);

    TMyFieldsHolder *FieldsHolder() const { return FHolder; }

    // The value list as "key=value" lines (rows without a key are skipped).
    void ListToStrings(TSimpleStringList &List) const;
    void StringsToList(const TSimpleStringList &List);
    // Shows the selected field's list of a tab (0 label, 1 control, 2 values).
    void DisplyData(int TabIndex);
    void btnAddClick();
    // False when there was nothing to apply or the keys of the items are not unique.
    bool btnApplyClick();
    void btnDelClick();
    void tbc1Change(int Index);
    void OnSelectField(int Index);

    QFrame *LeftPanel = nullptr;
    QLabel *lblFieldType = nullptr;
    QComboBox *lstFieldType = nullptr;
    QCheckBox *chkRequired = nullptr;
    QPushButton *btnAdd = nullptr;
    QTabBar *tbc1 = nullptr;
    QTableWidget *lstFieldData = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnDel = nullptr;
    QFrame *pnlFields = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetKeysEditable(bool Editable);
    void EnsureTrailingRow();
    TMyFieldsHolder *FHolder = nullptr;
    bool FKeysEditable = false;
};
