#pragma once

// The expense clients ("other" counter-parties of vouchers) and their types, and the two
// pickers through which a voucher chooses an expense client or a worker.

#include <memory>

#include "appcore/masterdata/SingleTable.h"
#include "documents/SafeOtherSide.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QCheckBox;
class TMyEdit;
class TBiRecordList;

// Application message of a saved or deleted expense type: windows that list the types
// read them again.
constexpr int MsgExpenseTypesChanged = 1144;

// A one-table editor of code and two names, shared by the two expense editors.
class TSaf_FrmExpenseBase : public TFrmSingleTable
{
public:
    explicit TSaf_FrmExpenseBase(QWidget *AOwner = nullptr);
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    QGridLayout *Grid() const { return FGrid; }
    // Binds, opens the table by Open and shows its last record.
    void OpenEditor(bool (*Open)(TAbstractTable *));

private:
    QGridLayout *FGrid = nullptr;
};

// The types of expense clients; the reserved types 0 and 1 are not shown.
class TSaf_FrmClientsTypes : public TSaf_FrmExpenseBase
{
public:
    explicit TSaf_FrmClientsTypes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    bool DoSave() override;
    bool DoDelete() override;

protected:
    void FormCreate() override;
};

// The expense clients that are not the system's own, each with its type and VAT number.
class TSaf_FrmClients : public TSaf_FrmExpenseBase
{
public:
    explicit TSaf_FrmClients(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    bool DoSave() override;
    bool DoDelete() override;
    // The types above 1 in the window language, each carrying its id; Reload reads them
    // from the database first.
    void LoadTypeList(bool Reload);
    void TypeChange();
    // The name of a record's type that the type list does not offer, shown in the empty combo.
    void ShowUnlistedType();

    QLabel *Label4 = nullptr, *Label5 = nullptr;
    QComboBox *CmbType = nullptr;
    TMyEdit *EdVatNo = nullptr;
    QCheckBox *ChkSystem = nullptr;

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;

private:
    qint64 FShownType = 0; // the type of the record shown
};

// The picker of an expense client: a type, then one of its clients.
class TFrm_ExpensesDlg : public TBaseForm
{
public:
    explicit TFrm_ExpensesDlg(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void CmbExpenseTypeClick();
    // The client of the selected list entry (none when nothing is selected).
    TBiRecord *Selected() const;

    QLabel *Label1 = nullptr;
    QComboBox *CmbExpenseType = nullptr;
    QListWidget *lstItems = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
    void FormCreate() override;
};

class TDlgSelectExpenseX : public TDlgSelectBiRecord
{
public:
    bool Execute() override;
};

// The picker of a worker: a worker type and a branch, then one of their workers.
class TSaf_FrmWorkersDlg : public TBaseForm
{
public:
    explicit TSaf_FrmWorkersDlg(QWidget *AOwner = nullptr);
    ~TSaf_FrmWorkersDlg() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void FilterChanged();
    TBiRecord *Selected() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QComboBox *CmbWorkerType = nullptr, *CmbBranch = nullptr;
    QListWidget *lstItems = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
    void FormCreate() override;

private:
    std::unique_ptr<TBiRecordList> FSubList;
};

class TDlgSelectWorkerX : public TDlgSelectBiRecord
{
public:
    bool Execute() override;
};

// Registers the two editors by name and installs the two pickers.
void RegisterExpenseForms();
