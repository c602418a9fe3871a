#pragma once

// The window in which the user enters the values of a line's quantity calculator: the
// piece count and, for measured items, the sizes (and the single side of a frame). The
// quantity they give is shown as they are typed; nothing reaches the line before Ok. For
// items counted in whole pieces, a typed quantity that is no whole number of pieces is
// offered as the two nearest quantities that are.

#include <QDialog>
#include <memory>

#include "stores/ItemProps.h"
#include "stores/QtyCalculators.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TQtyCalcDlg : public QDialog
{
    Q_OBJECT
public:
    // Qty: the quantity the user typed on the line (0: none).
    TQtyCalcDlg(TQtyBaseCalculator *Calculator, double Qty, QWidget *Parent = nullptr);
    ~TQtyCalcDlg() override;

    // A number typed with Latin or Arabic-Indic digits and either decimal mark; false when
    // the text is no number.
    static bool ParseNumber(const QString &Text, double &Value);

    QLineEdit *EdtCount = nullptr;
    QLineEdit *EdtLength = nullptr;
    QLineEdit *EdtWidth = nullptr;
    QLineEdit *EdtHeight = nullptr;
    QCheckBox *ChkSingleSide = nullptr;
    QRadioButton *RbLower = nullptr;
    QRadioButton *RbUpper = nullptr;
    QLabel *LblQty = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void accept() override;

private:
    // Reads the edits into List; false when one of them holds no valid value.
    bool ReadInto(TQtyBaseCalculator *Calc) const;
    void Refresh();

    TQtyBaseCalculator *FCalculator;
    // A copy of the line's values on which the typed values are tried.
    TCustomProps FScratch;
    std::unique_ptr<TQtyBaseCalculator> FPreview;
    double FLower = 0;
    double FUpper = 0;
};

// The dialog object that lines ask for (installed into FCreateQtyCalcDialog at start).
class TQtyCalcDialogWin : public TQtyCalculatorDialog
{
public:
    bool Execute() override;
};

// Makes the dialog object for a line.
std::unique_ptr<TQtyCalculatorDialog> MakeQtyCalcDialog(TStoreDetItem *Line);
