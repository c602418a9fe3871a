#pragma once

// The bank account (or, while the company has none, a safe of the branch) that takes each
// payment method above cheque (transfers, cards and the like) in a branch. Cash and cheques
// go to the branch's cash safe, chosen in the safes window: the line above the grid names
// it, or says where to choose one. Nothing is stored until Save; choosing another branch
// drops what was not saved.

#include <utility>
#include <vector>

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TVStringGrid;

class TSaf_FrmPaymentsSafes : public TBaseForm
{
public:
    explicit TSaf_FrmPaymentsSafes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    void CmbBranchesClick();
    // Stores the shown branch's choices; false (and said so) when they were not stored.
    bool BtnSaveClick();

    int BranchId() const { return FBranchId; }
    // (PmId, SafeId) of the shown branch as edited.
    const std::vector<std::pair<int, int>> &SafesList() const { return FSafesList; }

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;
    QLabel *Label9 = nullptr;
    // Where the branch's cash and cheques go.
    QLabel *LblCashSafe = nullptr;
    QComboBox *CmbBranches = nullptr;
    QComboBox *CmbSafes = nullptr;

protected:
    void FormCreate() override;

private:
    void Grid1GetCellText(int ACol, int ARow, QString &Text);
    void ShowCashSafe();
    void FillSafes();

    int FBranchId = 0;
    std::vector<std::pair<int, int>> FSafesList;
    TSimpleStringList FPayments;
};

void RegisterPaymentsSafesForm();
