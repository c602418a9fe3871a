#pragma once

// The opening balances of the accounts under the top-level account "01", typed in while
// the accounts' opening stage lasts: one debit and one credit column per leaf account,
// saved into acc_dalil.PrevFund only when the two totals balance. The goods in stock are
// proposed at the opening stock's value while nothing is typed on them, and the window says
// what is still needed to balance. After the stage has ended the window only shows them.

#include <QString>

#include "accounts/OpeningBalances.h"
#include "appcore/forms/BaseForm.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TAcc_FrmStartUp : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAcc_FrmStartUp(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QTableWidget *Grid1 = nullptr;
    QLineEdit *Edt_Vm = nullptr;
    QLineEdit *Edt_Vd = nullptr;
    QPushButton *BtnSave = nullptr;
    QLabel *LblTotals = nullptr;
    QPushButton *BtnCancel = nullptr;
    // What is still needed on one side for the two to balance (the capital, where the rest
    // is typed), or that they balance.
    QLabel *LblNeeded = nullptr;

    TStartDalilItems Items;

    // Types a value into the debit (2) or credit (3) column of a row, as the cell editor
    // does; false when the text is not a number.
    bool SetCellText(int Row, int Col, const QString &Text);
    bool Save();
    bool Modified() const;
    bool ReadOnly() const { return FReadOnly; }

protected:
    void FormCreate() override;
    void LangChanged() override;
    // The window's texts in the current language.
    void PutTexts();
    void closeEvent(QCloseEvent *e) override;

private:
    void FillRow(int Row);
    void CalcTotals();
    void ShowNeeded(Money CreditLessDebit);
    void CellChanged(QTableWidgetItem *Item);
    QString Text(const char *Key, const char *Latin, const char *Arabic);

    bool FReadOnly = false;
    bool FFilling = false;
};

// Registers the window's class.
void RegisterOpeningBalancesForm();
