#pragma once

// The two windows of the VAT categories: the user's own categories edited one at a time
// (their percent can be applied to every item group or item), and every category in one grid
// where the standard percent, where sales and purchases may use a category, each category's
// e-invoice code and the exemption reasons of the 0 % categories are edited and saved
// together.

#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TAbstractTable;
class TBounder;
class TMyEdit;
class TMyFloatEdit;
class TVStringGrid;
class TVatDataList;

class TPurch_FrmVatSlices : public TFrmSingleTable
{
public:
    explicit TPurch_FrmVatSlices(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoDelete() override;
    void LoadFormStrings() override;
    // Target 1: every item group, 2: every item, take the shown percent.
    void ApplyVat(int Target);

    QGroupBox *GroupBox1 = nullptr;
    TMyEdit *EdtNameA = nullptr;
    TMyEdit *EdtNameL = nullptr;
    TMyFloatEdit *EdtPercent = nullptr;
    QCheckBox *chkUsed = nullptr;
    QCheckBox *ChkSystem = nullptr;
    QPushButton *btnApplyItems = nullptr;
    QPushButton *btnApplyGroups = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

class TPurch_FrmVatSlices2 : public TBaseForm
{
public:
    explicit TPurch_FrmVatSlices2(QWidget *AOwner = nullptr);
    ~TPurch_FrmVatSlices2() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void RefreshGrid();
    QString GetCellText(int Col, int Row);
    bool CanShowEditor(int Col, int Row);
    // Double click on the sales (4) or purchases (5) column flips the flag.
    void FlipFlag(int Col, int Row);
    bool DoSave();
    TVatDataList *List() const { return FList.get(); }

    TVStringGrid *BGrid = nullptr;
    TMyFloatEdit *EdtPercent = nullptr;
    TMyEdit *edtTextEditor = nullptr;
    // The editor of the code column: the codes the row's percent allows.
    QComboBox *CmbCode = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    std::unique_ptr<TVatDataList> FList;
    QString FNo;
    QString FYes;
};

void RegisterVatSliceForms();
