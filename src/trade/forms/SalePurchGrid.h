#pragma once

// The line grid of sale and purchase windows on the store document grid: the cell editors
// of the fields only sales and purchases have (line value, value and price after VAT,
// consumer price, discounts, bonus quantity, medicine serial, manual unit cost), the grid
// manager with the manual cost column and the price hint, and the price hint itself: with
// the hint on, the mouse resting on a price cell shows a small frameless panel with the
// item, its unit, the salesman's allowed prices with VAT and after his discount, and, to
// users who may see it, the purchase price and cost.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "foundation/MyBits.h"
#include "stores/forms/StoreDocGrid.h"
#include "stores/forms/StoreDocGridEditors.h"

class QLabel;
class TControlHintClass;
class TSalePurchDetItem;
class TSalePurchDoc;
struct THintInfo;

// The line fields sale and purchase grids can show, and those that can be edited, in order.
extern const std::vector<int> SalesDisplayFlds;
extern const std::vector<int> SalesEditFlds;

// Line field ids of the sale and purchase columns.
enum TSalePurchGridField : int {
    spfValue = 7, spfConsumerPrice = 16, spfDisc1 = 17, spfDisc1P = 18, spfBonus = 22, spfPriceVat = 28,
    spfValueVat = 29, spfDisc2 = 37, spfName2 = 38, spfMedicineSN = 45, spfManualCost = 48
};

// The editors of a sale or purchase line grid.
class TSalePurchGridEditors : public TStoreDocGridEditors
{
public:
    using TStoreDocGridEditors::TStoreDocGridEditors;
    TDocColEditorClass GetEditorClass(int DbIndex) override;
};

// The sale and purchase editor bases: the line and document of the current row.
template <class Base>
class TSalePurchEditorOf : public Base
{
public:
    using Base::Base;
    TSalePurchDetItem *SLine() const;
    TSalePurchDoc *SDoc() const;
};

using TSalePurchFloatEditor = TSalePurchEditorOf<TStoreGridFloatEditor>;

// An amount of the line (money), shown with the money decimals.
class TSalePurchAmountEditor : public TSalePurchFloatEditor
{
public:
    using TSalePurchFloatEditor::TSalePurchFloatEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
    bool ValidateValue() override;

protected:
    Money Typed() { return Money::fromDouble(this->Value().toDouble()); }
    virtual Money Shown(TSalePurchDetItem *Line) = 0;
    virtual void Write(TSalePurchDetItem *Line, Money Value) = 0;
    virtual bool Check(TSalePurchDetItem *Line, Money Value);
};

// Field 7: the line's net value.
class TDetItemValue : public TSalePurchAmountEditor
{
public:
    using TSalePurchAmountEditor::TSalePurchAmountEditor;
    bool CanEdit() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
    bool Check(TSalePurchDetItem *Line, Money Value) override;
};

// Field 29: the value after VAT.
class TDetItemValueAfterVat : public TDetItemValue
{
public:
    using TDetItemValue::TDetItemValue;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
};

// Field 16: the consumer price.
class TDetConsumerPrice : public TSalePurchAmountEditor
{
public:
    using TSalePurchAmountEditor::TSalePurchAmountEditor;
    bool CanEdit() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
    bool Check(TSalePurchDetItem *, Money) override { return true; }
};

// Field 17: the first direct discount, an amount of at most the line's quantity value.
class TDetItemDiscount1 : public TSalePurchAmountEditor
{
public:
    using TSalePurchAmountEditor::TSalePurchAmountEditor;
    bool CanEdit() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
    bool Check(TSalePurchDetItem *Line, Money Value) override;
};

// Field 18: the first direct discount as a percent of the quantity value.
class TDetItemDiscount1p : public TDetItemDiscount1
{
public:
    using TDetItemDiscount1::TDetItemDiscount1;
    void PutDataToWorkObject() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
    bool Check(TSalePurchDetItem *Line, Money Value) override;
};

// Field 37: the second direct discount.
class TDetItemDiscount2 : public TSalePurchAmountEditor
{
public:
    using TSalePurchAmountEditor::TSalePurchAmountEditor;
    bool CanEdit() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
};

// Field 22: the bonus quantity (not on lines with serial numbers).
class TDetBonusQtyEditor : public TSalePurchAmountEditor
{
public:
    using TSalePurchAmountEditor::TSalePurchAmountEditor;
    bool CanEdit() override;

protected:
    Money Shown(TSalePurchDetItem *Line) override;
    void Write(TSalePurchDetItem *Line, Money Value) override;
};

// Field 28: the unit price with VAT.
class TDetUnitPriceAfterVatEditor : public TSalePurchFloatEditor
{
public:
    using TSalePurchFloatEditor::TSalePurchFloatEditor;
    bool CanEdit() override;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 48: the manual unit cost of purchase lines, any value but 0.
class TDetUnitManualCostEditor : public TSalePurchFloatEditor
{
public:
    using TSalePurchFloatEditor::TSalePurchFloatEditor;
    bool CanEdit() override;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 45: the medicine serial.
class TDetUnitMedicineSN : public TSalePurchEditorOf<TStoreGridTextEditor>
{
public:
    using TSalePurchEditorOf<TStoreGridTextEditor>::TSalePurchEditorOf;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// The hint panel: the labels the price hint shows, filled for one line. One for the whole
// program (FrmHint()); it is never shown itself, the hint window copies its labels.
class TFrmHint : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrmHint(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void FormCreate() override;
    void LangChanged() override;
    // Fills the panel for the line; hides it for none.
    void DisplayDetItem(TSalePurchDetItem *Line);
    bool CanShowItemCost(TSalePurchDetItem *Line) const;
    // The panels' area, laid out for the last line shown.
    QWidget *Panel() const { return FPanel; }

protected:
    // The panel's texts are its own (names of price lists and of the costs, values).
    bool CanLoadFormStrings() override { return false; }
    bool CanSaveFormStrings() override { return false; }

public:

    QWidget *PanUnit = nullptr;
    QWidget *PanPrice = nullptr;
    QWidget *PanCost = nullptr;
    QLabel *LblItemCode = nullptr, *LblItemCodeValue = nullptr, *LblItemName = nullptr, *LblItemNameValue = nullptr,
           *LblUnitName = nullptr, *lblDiscPrcent = nullptr, *lblDiscPrcentValue = nullptr;
    QLabel *Label3 = nullptr, *lblVatInPrice = nullptr;
    QLabel *LblSPrice[5] = {};
    QLabel *LblSPriceValue[5] = {};
    QLabel *LblSPriceValueX[5] = {};
    QLabel *LblPPrice = nullptr, *LblPPriceValue = nullptr, *LblPPriceValueVat = nullptr;
    QLabel *LblCost = nullptr, *LblCostValue = nullptr, *LblCostValueVat = nullptr;
    TMyBits FUserItemGroups;

private:
    void SetTexts();
    QWidget *FPanel = nullptr;
};

// The program's hint panel, made on first use.
TFrmHint *FrmHint();
// Frees it (the end of the program; tests).
void FreeFrmHint();

// The hint window: a frameless tooltip window that copies the panel's visible labels and
// draws a raised edge.
class TMyHintWindow : public QWidget
{
    Q_OBJECT
public:
    TMyHintWindow();
    // Fills the panel for the line, copies it and shows the window at Pos (global).
    void ActivateHintData(const QPoint &Pos, TSalePurchDetItem *Line);
    void AssignLabels(TFrmHint *Frm);
    // The panel's width + 6 and height + 2.
    QSize CalcHintRect(TFrmHint *Frm) const;

protected:
    void paintEvent(QPaintEvent *Event) override;
};

// The one hint window of the program (made on first use, freed with the hint panel).
TMyHintWindow *HintWindow();

class TSalePurchGridManager : public TItemsGridManager
{
public:
    TSalePurchGridManager(TStoreModule *Module, TCustomVStringGrid *Grid);
    ~TSalePurchGridManager() override;

    bool CanShowItemCost(TStoreDetItem *Line) override;
    bool CanUseCol(int FieldIndex) override;
    bool CanEditCol(int FieldIndex) override;
    void OnGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;

    bool ShowPriceHint() const { return FShowPriceHint; }
    void SetShowPriceHint(bool Value);
    // The hint manager's request: shows the hint window for the line under the mouse.
    bool GetGridHintData(QWidget *Control, THintInfo &HintInfo);
    TStoreDetItem *HintDet() const { return FHintDet; }

private:
    TMyBits FUserItemGroups;
    bool FShowPriceHint = false;
    TControlHintClass *FGridHint = nullptr;
    TStoreDetItem *FHintDet = nullptr;
};

// The user's item groups as bits (group g is bit g - 1).
void LoadUserItemGroups(TMyBits &Bits);
// Whether the user may see the cost of the line's item: "InvItemCostNoPrem" is "1", or the
// item is in one of the user's groups.
bool UserMaySeeItemCost(const TMyBits &UserGroups, TStoreDetItem *Line);
