#pragma once

// The opening balances of customers (per branch and type) and of suppliers (per type): a
// grid of the parties with their balance as debit or credit, the two amounts edited in
// place and the changed rows saved together. Once the company has closed its opening
// balances the window only shows them.

#include <memory>

#include "reportengine/forms/RepFormBases.h"

class QComboBox;
class QLabel;
class QPushButton;
class TBaseSearchResult;
class TCustomVStringGrid;
class TCustomerSearchParams;
class TMemoryRecordSet;
class TMyEdit;
class TMyFloatEdit;

class TSale_FrmStartUp : public report::TGnrl_FrmBaseRepGridMem
{
public:
    explicit TSale_FrmStartUp(QWidget *AOwner = nullptr);
    ~TSale_FrmStartUp() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;

    // Shows the parties of the chosen branch and type (nothing while no type is chosen).
    void BtnDisplayReportClick();
    // Writes the changed rows; true when nothing was left unsaved.
    bool SaveData();
    void BtnFindClick();
    void BtnImprotClick();
    // Makes the row of the party picked in the search the current row.
    void SelectCustomerCallBack(TBaseSearchResult *Item, bool &Flag);
    bool Modified() const;
    bool ReadOnly() const { return FReadOnly; }

    QLabel *LblCustType = nullptr;
    QComboBox *CmbCustType = nullptr;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranch = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *BtnFind = nullptr, *BtnImprot = nullptr,
                *BtnSave = nullptr;
    QLabel *LblStartUpEnded = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TMyFloatEdit *EdtDebit = nullptr, *EdtCredit = nullptr;
    // The code cell's editor: a party's code typed there finds its row.
    TMyEdit *EdtCode = nullptr;
    TMyFloatEdit *EdtTotalDebit = nullptr, *EdtTotalCredit = nullptr;

    int CustType = 0;
    // 1 customers, 2 suppliers.
    int MainCustType = 1;
    int BranchId = 0;
    std::unique_ptr<TCustomerSearchParams> Sp;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    virtual void LoadCustTypes();
    virtual void LoadBranches();
    // The import window of the balances of this kind of party.
    virtual QString ImportFormClass() const { return QStringLiteral("TSale_FormImportCustomersFund"); }

private:
    TMemoryRecordSet *Rows() const;
    void CalcTotals();
    void FinishEdit();
    static bool SameCode(const QString &A, const QString &B);
    // The row (from 0) of the party of a code, -1 when the list has none.
    qint64 RowOfCode(const QString &Code) const;
    // Says that a typed code finds no party of the list.
    void RefuseCode(const QString &Code);
    bool FReadOnly = false;
};

class TPurch_FrmStartUp : public TSale_FrmStartUp
{
public:
    using TSale_FrmStartUp::TSale_FrmStartUp;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

protected:
    void LoadCustTypes() override;
    void LoadBranches() override;
    QString ImportFormClass() const override { return QStringLiteral("TSale_FormImportSupliersFund"); }
};

void RegisterCustStartUpForms();
