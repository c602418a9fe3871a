#pragma once

// Money moved or set outside the voucher windows: a transfer between two safes or bank
// accounts, and the opening balances of the safes of a branch, of the bank accounts and of
// the expense clients of a type.

#include <memory>

#include "appcore/forms/BaseForm.h"
#include "documents/SafeCacheLists.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDateEdit;
class TMyFloatEdit;
class TVStringGrid;

class TSaf_FrmTransfare : public TBaseForm
{
public:
    explicit TSaf_FrmTransfare(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    // Makes the transfer; then the amount and the notes are cleared (the places and the date
    // stay), so that a second press never repeats it. No amount is refused in words.
    bool BtnOkClick();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QComboBox *CmSrc = nullptr, *CmbDst = nullptr;
    TMyFloatEdit *EdtAmount = nullptr;
    TDateEdit *EdtDate = nullptr;
    QPlainTextEdit *EdtNotes = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;

private:
    bool FTransferring = false;
};

// The opening balances of the safes or bank accounts of a branch.
class TSaf_FrmSafesStartup : public TBaseForm
{
public:
    explicit TSaf_FrmSafesStartup(QWidget *AOwner = nullptr);
    void LoadFormStrings() override;
    void CmbBranchesClick();
    // Writes the changed balances; "MsgSaved" on success.
    bool BtnSaveClick();
    int BranchId() const { return FBranchId; }
    TSafeStartupList &SafesList() { return FSafesList; }

    QLabel *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr;
    TVStringGrid *BGrid = nullptr;
    TMyFloatEdit *EdtFund = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;
    QWidget *BranchBox = nullptr;
    // Says what to do when the list has nothing to take a balance (shown only then).
    QLabel *LblEmpty = nullptr;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    virtual int SafeTypeToLoad() { return -1; }
    virtual void LoadBranches() {}
    // What LblEmpty says over an empty list (nothing: the label stays hidden).
    virtual QString EmptyListText() { return {}; }

    int FBranchId = 0;
    TSafeStartupList FSafesList;
};

class TSaf_FrmStartup : public TSaf_FrmSafesStartup
{
public:
    using TSaf_FrmSafesStartup::TSaf_FrmSafesStartup;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    int SafeTypeToLoad() override { return 0; }
    void LoadBranches() override;
};

class TBnk_FrmStartup : public TSaf_FrmSafesStartup
{
public:
    using TSaf_FrmSafesStartup::TSaf_FrmSafesStartup;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // Asked for again from the menu (a bank account made meanwhile), the accounts are read
    // again unless balances typed here wait to be saved.
    void OpenedAgain() override;

protected:
    int SafeTypeToLoad() override { return 1; }
    void LoadBranches() override;
    QString EmptyListText() override;
};

// The opening balances of the expense clients of one type, as debit or credit.
class TSaf_FrmExpensesStartup : public TBaseForm
{
public:
    explicit TSaf_FrmExpensesStartup(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    // Loads the chosen type after asking about unsaved balances of the shown one; Cancel
    // keeps the shown type selected.
    void CmbExpenseTypeClick();
    bool DoSave();
    TSubExpensesList &WorkList() { return FWorkList; }
    quint32 TypeShown() const { return FWorkList.ExpTypeId(); }

    QLabel *Label1 = nullptr;
    QComboBox *CmbExpenseType = nullptr;
    TVStringGrid *Grid1 = nullptr;
    TMyFloatEdit *EdtDebt = nullptr, *EdtCridet = nullptr;
    QPushButton *BtnSave = nullptr;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    TSubExpensesList FWorkList;
    int WorkCount = 0;
    bool FLoaded = false;
};

void RegisterSafeTransferForms();
