#pragma once

// The banks of the company with their bank accounts: a one-table editor of the banks whose
// grid lists the accounts of the bank shown, and the dialog of one account (code, number,
// type, credit limit, linked ledger account). An account that has moved money cannot be
// deleted; saving an account keeps its ledger link unless another account is chosen.

#include <vector>

#include "appcore/masterdata/SingleTable.h"
#include "foundation/SimpleStringList.h"
#include "safes/SafesEngine.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TMyEdit;
class TMyFloatEdit;
class TVStringGrid;
namespace masterdata {
class TCodeBox;
}

class TBnk_FrmBankAcc : public TBaseForm
{
public:
    explicit TBnk_FrmBankAcc(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    void showDetails(int ABankId, TBankAccount *Rec);
    // Opens the ledger account tree; the chosen account becomes the record's link.
    void BtnTreeClick();
    // A ledger code typed into EdtAccCode: the account of that code becomes the link when
    // entries can be made on it; false (refused in words by the box) otherwise.
    bool AccCodeTyped(const QString &Code);
    // The chosen ledger account, as the tree hands it back.
    void SetAccount(int Id, const QString &Code, const QString &Name);
    // Saves the working copy; refused in words while the code or the number is empty, or,
    // with the ledger linked to the other areas, while no ledger account is given. On
    // success the caller's record takes it and the dialog closes.
    bool BtnSaveClick();
    bool Saved() const { return FSaved; }
    const TBankAccount &BankAccount() const { return FBankAccount; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *LblBranch = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNo = nullptr, *EdtAccCode = nullptr, *EdtAccName = nullptr;
    QComboBox *CmbType = nullptr, *CmbBranches = nullptr;
    TMyFloatEdit *EdtLimit = nullptr;
    QToolButton *BtnTree = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    void LoadTypes();

private:
    void RefuseAccCode(const QString &Code);

    masterdata::TCodeBox *FAccCodeBox = nullptr;
    int FBankId = 0;
    TBankAccount FBankAccount;
    TBankAccount *OldBankAccount = nullptr;
    bool InternalChange = false;
    bool FSaved = false;
};

class TBnk_FrmBanks : public TFrmSingleTable
{
public:
    explicit TBnk_FrmBanks(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;

    // The stored bank shown (0 for a new one).
    int CurrentBankId() const;
    void BtnAddClick();
    // The dialog on the account of a grid row (1 the first account).
    void ShowBankAcc(int Row);
    // Deletes the account of the current row after the question; a used account is refused.
    bool BtnDelClick();
    const std::vector<TBankAccount> &BAccounts() const { return FBAccounts; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtAddressA = nullptr,
            *EdtAddressL = nullptr, *EdtPhone = nullptr, *EdtFax = nullptr, *EdtEmail = nullptr, *EdtWeb = nullptr;
    TVStringGrid *BGrid = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnDel = nullptr;
    TAbstractTable *BanksTable = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void BanksTableRecordMoved();
    void BanksTableRecordAppended();
    void RefreshGrid();
    bool EditAccount(TBankAccount &Rec);

private:
    std::vector<TBankAccount> FBAccounts;
    TSimpleStringList BAccTypes;
};

void RegisterBanksForms();
