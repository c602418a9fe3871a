#pragma once

// The safes of each branch: a list window of the branch's cash safes with its small
// dialog for a safe's code and names. A safe that has moved money cannot be deleted.

#include <vector>

#include "appcore/forms/BaseForm.h"
#include "safes/SafesEngine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TMyEdit;
class TVStringGrid;

// The code and names of one safe, and whether it is the branch's cash safe (the safe that
// takes the branch's cash and cheques, its sales safe). The caller's record changes only
// after a successful save.
class TSaf_FrmSafeProp : public TBaseForm
{
public:
    explicit TSaf_FrmSafeProp(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void showDetails(TSafe *Rec);
    // Saves the working copy; nothing happens (false, no message) while the code or the
    // Arabic name is empty. On success the caller's record takes it and the dialog closes.
    bool BtnSaveClick();
    bool Saved() const { return FSaved; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    // Ticked for the branch's cash safe; a branch's first safe starts ticked. The cash safe
    // stays ticked (greyed) until another safe of the branch takes its place.
    QCheckBox *ChkBranchSafe = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;

protected:
    void FormCreate() override;

private:
    TSafe Safe;
    TSafe *OldSafe = nullptr;
    bool FSaved = false;
};

class TFrm_Safes : public TBaseForm
{
public:
    explicit TFrm_Safes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    void CmbBranchesClick();
    void BtnAddClick();
    // The dialog on the safe of a grid row (1 the first safe).
    void ShowSafeProps(int Row);
    // Deletes the safe of the current row after the question; a used safe is refused.
    bool BtnDelClick();
    void RefreshGrid();
    int BranchId() const { return FBranchId; }
    const std::vector<TSafe> &SafesList() const { return FSafesList; }

    QLabel *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr;
    TVStringGrid *BGrid = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnDel = nullptr, *BtnCancel = nullptr;
    QLabel *lblSales_A = nullptr, *lblSales_L = nullptr;

protected:
    void FormCreate() override;
    // Runs the dialog on Rec; true when it was saved.
    bool EditSafe(TSafe &Rec);

private:
    int FBranchId = 0;
    std::vector<TSafe> FSafesList;
};

void RegisterSafesForms();
