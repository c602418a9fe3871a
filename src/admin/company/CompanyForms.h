#pragma once

// The editors of the company record and of the branches, and the window of the numbered
// pictures of a branch that report designs print by their code.

#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBranchDataEdit;
class TCompanyBranchData;
class TCompanyBranchImges;
class TCompanyBranchImgData;

// The fields of one company or branch record on two pages; Save writes the record.
class TFrm_DataEditor : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrm_DataEditor(QWidget *AOwner = nullptr);

    // Fills the fields from the record and marks it unchanged.
    virtual void DisplayData();
    // The record the window edits.
    virtual TCompanyBranchData *GetWorkData() = 0;
    // Hides what the window does not use.
    virtual void AdjustDisplay() = 0;
    TCompanyBranchData *WorkData() { return GetWorkData(); }

    // Saves the record; false (the error shown) when it failed.
    bool DoSave();

    QWidget *PanBranches = nullptr;
    QListWidget *lstBranches = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDel = nullptr;
    QPushButton *BtnBasic = nullptr;
    QPushButton *BtnMore = nullptr;
    QStackedWidget *Pages = nullptr;
    QLabel *LblCode = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtNameA = nullptr;
    QLineEdit *EdtNameL = nullptr;
    QLineEdit *EdtActivityA = nullptr;
    QLineEdit *EdtActivityL = nullptr;
    QLineEdit *EdtCRN = nullptr;
    QLineEdit *EdtTaxFile = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtFax = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *EdtHttp = nullptr;
    QLineEdit *EdtWeb = nullptr;
    QLineEdit *EdtAddressA = nullptr;
    QLineEdit *EdtAddressL = nullptr;
    QLineEdit *EdCustom[5] = {};
    QLabel *Image1 = nullptr;
    QPushButton *BtnOpenLogo = nullptr;
    QPushButton *BtnClearLogo = nullptr;
    QPushButton *BtnAddress = nullptr;
    QLabel *LblDbName = nullptr;
    QLineEdit *EdtDbName = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

    void BtnOpenLogoClick();
    void BtnClearLogoClick();
    void BtnAddressClick();

protected:
    void FormCreate() override;
    void LangChanged() override;
    void closeEvent(QCloseEvent *e) override;
    virtual void ApplyTexts();
    QString Tr(const char *Latin, const char *Arabic) const;
    // Checks of the record before it is saved; a refusal is said and false answered.
    virtual bool ValidateData() { return true; }
    // The record's edits are dropped (the window closed without saving them).
    virtual void ForgetEdits() {}
    void ShowBasicPage();
    void ShowLogo();
    // The layout of the branch panel (the branches window adds to it).
    QLayout *BranchPanelLayout() const;

private:
    void FieldEdited(QLineEdit *Edit, const QString &Text);
    QWidget *FPageBasic = nullptr;
    QWidget *FPageMore = nullptr;
};

class TAdmin_FrmCompanyBase : public TFrm_DataEditor
{
    Q_OBJECT
public:
    explicit TAdmin_FrmCompanyBase(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TCompanyBranchData *GetWorkData() override;
    void AdjustDisplay() override;

protected:
    // The company's VAT number, which its tax invoices carry, is one the authority issued
    // (or none yet).
    bool ValidateData() override;
    // The company record is the program's own: edits not saved leave it, so that no invoice
    // prints a name or VAT number that was never stored.
    void ForgetEdits() override;
};

class TAdmin_FrmCompany : public TAdmin_FrmCompanyBase
{
    Q_OBJECT
public:
    explicit TAdmin_FrmCompany(QWidget *AOwner = nullptr);
};

class TAdmin_FrmBranchesBase : public TFrm_DataEditor
{
    Q_OBJECT
public:
    explicit TAdmin_FrmBranchesBase(QWidget *AOwner = nullptr);
    ~TAdmin_FrmBranchesBase() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TCompanyBranchData *GetWorkData() override;
    void AdjustDisplay() override;

    TBranchDataEdit *Data() const { return FData.get(); }
    void BtnAddClick();
    void BtnDelClick();

protected:
    void FormCreate() override;
    void LangChanged() override;
    // The entry of the list holding the branch id, or -1.
    int EntryOf(int BranchId) const;
    void BranchChosen(int Row);
    std::unique_ptr<TBranchDataEdit> FData;
    int FShownRow = -1;
    bool FQuiet = false;
};

class TAdmin_FrmBranches : public TAdmin_FrmBranchesBase
{
    Q_OBJECT
public:
    explicit TAdmin_FrmBranches(QWidget *AOwner = nullptr);
    void DisplayData() override;

    QLabel *LblSalRegion = nullptr;
    QComboBox *cmbSallRegion = nullptr;
    QLabel *LblDefCustomer = nullptr;
    QLineEdit *EdtDefCustomer = nullptr;

    // Makes the customer the branch's cash customer at once (what the customer search hands
    // over); false when the row could not be written.
    bool SetCashCustomer(quint32 CustId, const QString &NameA, const QString &NameL);

protected:
    void FormCreate() override;
    void ApplyTexts() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void RegionChosen(int Index);
    bool FRegionsLoaded = false;
};

class TFrmCompanyImages : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrmCompanyImages(QWidget *AOwner = nullptr);
    ~TFrmCompanyImages() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QComboBox *CmbBranches = nullptr;
    QListWidget *lst1 = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDel = nullptr;
    QLabel *img1 = nullptr;
    QPushButton *BtnChoose = nullptr;
    QPushButton *BtnClear = nullptr;

    TCompanyBranchImges *Images() const { return FImages.get(); }
    TCompanyBranchImgData *CurrentImage() const { return FCurrent; }

    void BranchChosen(int Index);
    void ImageChosen(int Row);
    void BtnAddClick();
    void BtnDelClick();
    void BtnChooseClick();
    void BtnClearClick();

protected:
    void FormCreate() override;
    void LangChanged() override;

private:
    void ApplyTexts();
    void ShowImage();
    std::unique_ptr<TCompanyBranchImges> FImages;
    TCompanyBranchImgData *FCurrent = nullptr;
    int FLoadedBranch = -1;
};

void RegisterCompanyForms();
// The main window's notice of a company that charges VAT without a valid VAT number of its
// own (its sales and returns are refused until it has one), with a button that opens Company
// Data; taken down once the number is saved or VAT is off. Worked out again at every log-in.
void TellMissingCompanyVatNumber();
