#pragma once

// The quantity windows of document lines. An item measured by its sizes gets the
// dimensions window (count, length, width and, by kind, height or the single side); an
// item sold in whole pieces of its sale unit gets the whole-pieces window, which turns a
// requested quantity into the nearest quantities that are whole numbers of pieces. The
// calculator changes only when the user confirms.

#include <memory>

#include "appcore/forms/BaseForm.h"
#include "stores/QtyCalculators.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMyFloatEdit;
class TMyIntEdit;

// The dimensions window.
class TJoin_DlgItemQty : public TBaseForm
{
    Q_OBJECT
public:
    explicit TJoin_DlgItemQty(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoInitializeComponent(QObject *Component) override;
    void LangChanged() override;
    // Shows the calculator's values and the edits its kind has.
    void SetWorkObj(TQtyBaseCalculator *Calc);
    // Writes the shown values back into the calculator.
    void WriteBack();
    // Accepts valid sizes only; otherwise the window stays open.
    void BtnOkClick();

    bool MyResult = false;
    TQtyBaseCalculator *FWorkObj = nullptr;

    QGroupBox *GrpQty = nullptr;
    QLabel *LblCount = nullptr, *LblLength = nullptr, *LblWidth = nullptr, *LblHeight = nullptr;
    TMyIntEdit *EdtCount = nullptr;
    TMyFloatEdit *EdtLength = nullptr, *EdtWidth = nullptr, *EdtHeight = nullptr;
    QCheckBox *ChkSingleSide = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;
};

// The whole-pieces window.
class TJoin_DlgIntItemQty : public TBaseForm
{
    Q_OBJECT
public:
    explicit TJoin_DlgIntItemQty(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoInitializeComponent(QObject *Component) override;
    void LangChanged() override;
    // Starts from the line's quantity with the calculator's factor set to the line's.
    void SetWork(TQtyCountCalculator *Calc, TStoreDetItem *Item);
    // The two nearest whole-piece quantities of the requested one.
    void ComputeProposal();
    // A count of pieces typed in a row: that row's quantity, and the row is chosen.
    void CountChanged(int Row);
    // The count of pieces the chosen row stands for.
    int ChosenCount() const;
    void BtnOkClick();

    TStoreDetItem *FItem = nullptr;
    bool MyResult = false;
    TQtyCountCalculator *FWorkObj = nullptr;

    QLabel *LblReqQty = nullptr, *LblUnit = nullptr;
    TMyFloatEdit *EdtReqQty = nullptr;
    QGroupBox *GrpProposed = nullptr;
    QLabel *LblCount1 = nullptr, *LblCount2 = nullptr;
    TMyIntEdit *EdtCount1 = nullptr, *EdtCount2 = nullptr;
    TMyFloatEdit *EdtQty1 = nullptr, *EdtQty2 = nullptr;
    QRadioButton *RbQty1 = nullptr, *RbQty2 = nullptr, *RbReqQty = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

private:
    double Factor() const;
    bool FUpdating = false;
};

class TQtyDialog : public TQtyCalculatorDialog
{
public:
    bool Execute() override;
};

class TIntQtyDialog : public TQtyCalculatorDialog
{
public:
    bool Execute() override;
};

// The dialog a line's quantity details ask for: whole pieces for ceramic and rebar items,
// dimensions otherwise. The caller owns it.
std::unique_ptr<TQtyCalculatorDialog> CreateQtyCalcDialog(TStoreDetItem *Line);

// Registers both windows and installs the factory into FCreateQtyCalcDialog.
void RegisterQtyDialogs();
