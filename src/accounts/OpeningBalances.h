#pragma once

// The opening balances of the accounts under the top-level account "01", typed in while
// the accounts' opening stage lasts: one debit and one credit column per leaf account,
// saved into acc_dalil.PrevFund only when the two totals balance. After the stage has
// ended the window only shows them.

#include <QString>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TAbstractDbEngine;

struct TStartDalilItem
{
    quint32 AccountId = 0;
    QString AccCode;
    QString NameA, NameL;
    // Debit negative, credit positive.
    Money Value;
    bool Modified = false;
    qint8 Nature = 0;
};
using TStartDalilItems = std::vector<TStartDalilItem>;

// The leaf accounts under "01" (order codes longer than four characters) in tree order;
// none flagged as changed. True when the query ran.
bool LoadStartUp(TAbstractDbEngine *Engine, TStartDalilItems &List);
// Writes the changed rows in one transaction and stamps the opening entry (number 1) with
// the user and the time. False with nothing changed, when a statement fails or an account
// is gone; then nothing is written.
bool SaveAccStartup(TAbstractDbEngine *Engine, const TStartDalilItems &List);
// A value of 0 or more is all credit, a negative one all debit (its absolute value).
void DecodeAccValue(Money Value, Money &Debit, Money &Credit);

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
    QPushButton *BtnCancel = nullptr;

    TStartDalilItems Items;

    // Types a value into the debit (2) or credit (3) column of a row, as the cell editor
    // does; false when the text is not a number.
    bool SetCellText(int Row, int Col, const QString &Text);
    bool Save();
    bool Modified() const;
    bool ReadOnly() const { return FReadOnly; }

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FillRow(int Row);
    void CalcTotals();
    void CellChanged(QTableWidgetItem *Item);
    QString Text(const char *Key, const char *Latin, const char *Arabic);

    bool FReadOnly = false;
    bool FFilling = false;
};

// Registers the window's class.
void RegisterOpeningBalancesForm();
