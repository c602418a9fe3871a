#pragma once

// The split of one journal entry line over cost centres. Every change goes at once into
// the line's cost-centre list (the entry is saved later with its window); the dialog has
// no cancel. Cost centres are added from the tree beside the grid; a grid row then takes
// another centre by code, its amount and its explanation.

#include <functional>

#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TAccPanelTree;
class TCustomAccount;
class TCustomVStringGrid;
class TEntryCostCenter;
class TEntryDetItem;

class TAcc_FrmCentAcc : public TBaseForm
{
public:
    enum { gcRow, gcCode, gcName, gcValue, gcDiscrip };

    explicit TAcc_FrmCentAcc(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void SetOwnerDetItem(TEntryDetItem *Line);
    TEntryDetItem *DetItem() const { return FDetItem; }
    // The row's cost centre (grid row 1 is the first), or nullptr.
    TEntryCostCenter *RowItem(int GridRow);
    // The cost centre double-clicked in the tree onto the current row: it replaces the
    // row's centre, or on the row below the last one is added (once per line).
    void DoUpdateGridRow(TCustomAccount *CostCenter);
    // Ctrl+Delete: the current row's centre goes.
    void DeleteCurrentRow();
    void CalcBalance();
    // The typed texts of the editors applied to a row (what the grid's editors do).
    void SetRowCode(int GridRow, const QString &Code);
    void SetRowValue(int GridRow, const QString &Text);
    void SetRowDiscrip(int GridRow, const QString &Text);

    QLineEdit *EdtAccName = nullptr, *EdtValue = nullptr, *EdtTotal = nullptr;
    QLineEdit *EdtCode = nullptr, *EdtAmount = nullptr, *EdtDiscrip = nullptr; // the grid's editors
    TCustomVStringGrid *Grid1 = nullptr;
    TAccPanelTree *Tree = nullptr;
    QPushButton *BtnOk = nullptr;
    // A refused amount is answered with this (the workstation's beep).
    std::function<void()> Beep;

protected:
    void FormCreate() override;

private:
    TEntryDetItem *FDetItem = nullptr;
    int FSign = 0;
    Money FAbsValue;
};

// Shows the dialog modally for the line.
void EditDetItemCostCenters(TEntryDetItem *Line, QWidget *Owner = nullptr);

void RegisterCentAccForm();
