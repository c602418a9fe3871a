#pragma once

// The items frozen from sale: the list of frozen items, freezing one more item chosen by
// code or name, and unfreezing the items selected in the list.

#include <memory>

#include "reportengine/forms/RepFormBases.h"
#include "reportengine/forms/RepGridTicks.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TCustomVStringGrid;
class TItemSearchGUI;

class TStore_FrmFreezItems : public report::TGnrl_FrmBaseRepGridMem
{
public:
    explicit TStore_FrmFreezItems(QWidget *AOwner = nullptr);
    ~TStore_FrmFreezItems() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    void FreezItem();
    void UnFreezItems();
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    // Double click: the row's selection and flag change together.
    void ToggleRow(int GridRow);

    QLineEdit *EdtCode = nullptr;
    QComboBox *CmbName = nullptr;
    QPushButton *BtnSearch = nullptr, *BtnFreez = nullptr, *BtnUnFreez = nullptr, *BtnPrint = nullptr,
                *BtnClose = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    quint32 ItemId = 0;
    std::unique_ptr<TItemSearchGUI> ItemGui;
    std::unique_ptr<report::TRepGridTicks> Ticks;

protected:
    void FormCreate() override;
};

void RegisterFreezItemsForm();
