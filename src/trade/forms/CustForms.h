#pragma once

// The customers and suppliers windows: one party (a `sal_customers` row) at a time on the
// single-table editor, with the checks of identity, phone and VAT numbers, the customer
// groups, the branch's cash customer, the national address and the ledger account made
// after a save. Each has a small pop-up variant that adds one party for a document.

#include <QString>
#include <QStringList>

#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TMyCheckListBox;
class TMyEdit;
class TMyFloatEdit;
class TMyIntEdit;

// What both windows share: the edits of code, names, phone, fax, e-mail, addresses and
// contact persons, the system and deleted marks, the custom-data lines and the save that
// makes the party's ledger account.
class TSale_FrmPartyBase : public TFrmSingleTable
{
public:
    explicit TSale_FrmPartyBase(QWidget *AOwner, int CodeLen);

    void NewRecordDefaults() override;
    bool DoDelete() override;
    // The row as it was, its national address shown again.
    void DoUndo() override;
    bool IsModified() override;
    bool CanFind() const override { return !FPopup; }
    void DoFind() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    // The printed value of a field of the party's report design; empty for codes it has not.
    QString RepReadTextField(int FieldId) override;

    // The pop-up that adds one party: opened empty, closed after a save.
    bool IsPopup() const { return FPopup; }
    void SetPopup(bool Value) { FPopup = Value; }
    bool Saved() const { return FSaved; }
    // Puts the window on an empty new row (a pop-up opened again).
    void ResetToNew();

    // The custom-data lines of the row ("name=value").
    QStringList &CustomData() { return FCustomData; }

    QWidget *GroupBox1 = nullptr;
    TMyEdit *EdtId = nullptr, *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    TMyEdit *EdtPhone = nullptr, *EdtFax = nullptr, *EdtEmail = nullptr;
    TMyEdit *EdtAddressA = nullptr, *EdtAddressL = nullptr, *EdtContactA = nullptr, *EdtContactL = nullptr;
    TMyEdit *EdtTaxFile = nullptr;
    QLabel *LblCode = nullptr, *LblNameA = nullptr, *LblNameL = nullptr, *LblPhone = nullptr, *LblFax = nullptr;
    QLabel *LblEmail = nullptr, *LblAddressA = nullptr, *LblAddressL = nullptr, *LblContactA = nullptr;
    QLabel *LblContactL = nullptr, *LblTaxFile = nullptr;
    QCheckBox *ChkCust = nullptr, *ChkSupp = nullptr, *ChkDeleted = nullptr, *ChkSystem = nullptr;
    QPushButton *BtnAddress = nullptr;
    // The row's national address as the e-invoice carries it, or that it has none.
    QLabel *LblNationalAddress = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    // A labelled edit on the next row of the form's grid.
    TMyEdit *AddEdit(const char *Name, QLabel *&Label, const char *LabelName, int MaxLen, int Column = 0);
    QCheckBox *AddCheck(const char *Name, int Row, int Column);
    void BindCommon();
    // Reads the custom-data lines of the current row.
    virtual void Table1RecordMoved();
    // The fields the window fills itself before the base saves.
    void PutCommonFields(int MainType);
    // A text longer than its column is refused, naming its label; false then.
    bool CheckTextLengths();
    // A VAT number typed for a party in the Kingdom (its national address names no other
    // country) is written as the authority writes it; a wrong one is refused in words, the
    // focus on it. An empty one is left to the window's own settings.
    bool CheckVatNumberForm();
    // A code typed for a new party, or changed, that a party of the other kind holds (a
    // supplier's for a customer, a customer's for a supplier) is refused in words naming
    // that party and a free code, the focus on the code; false then. Codes kept from before
    // are left as they are.
    bool CheckCodeOfOtherKind(int MainType);
    // After a save: the ledger account when the company links parties with accounts. A
    // failure is shown; the party stays saved.
    void LinkAccount(int MainType);
    void AddressClick();
    // The national address of the row into LblNationalAddress, in the window's language.
    void ShowNationalAddress();
    void AfterSaved();
    // The search of customers or suppliers; the picked party becomes the current row.
    void FindParty(bool Customer);
    // The base save, then the ledger account and, in a pop-up, closing.
    bool SaveParty(int MainType);
    // The last row of a view that opened, else a new row.
    void ShowFirstRow(bool Opened);
    // Tab order and keyboard languages of the edits; a pop-up hides the tool bar.
    void FinishCreate(const QList<QWidget *> &MoreTabs);
    void ApplyCommonTexts();

    bool FPopup = false;
    bool FSaved = false;
    int FNextRow = 0;
    // The rows the shared edits, the address button and the national address take.
    int FSharedRows = 0;
    QStringList FCustomData;
    class QGridLayout *FGrid = nullptr;
};

class TSale_FrmCusts : public TSale_FrmPartyBase
{
public:
    explicit TSale_FrmCusts(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void NewRecordDefaults() override;
    bool DoSave() override;
    void NewCode(QString &Code) override;
    bool CodeTaken(const QString &Code) override;
    void DoFind() override;
    int GetCustomPrintId() override { return FPopup ? 0 : 1; }
    QString RepReadTextField(int FieldId) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // The three checks of a customer before a save; the first that fails shows its message,
    // puts the focus on its edit and answers false.
    bool ValidateIdenty();
    bool ValidatePhone();
    bool ValidateTaxNo();
    // Makes the saved customer the cash customer of its branch after asking.
    void BtnSetCashClick();
    // The branch chosen in the branch combo (0: every branch).
    int ChosenBranch() const;

    QComboBox *CmbTypes = nullptr, *cmbPriceList = nullptr, *CmbPriceList2 = nullptr, *CmbBranches = nullptr;
    QComboBox *CmbRegion = nullptr, *CmbMan = nullptr;
    TMyFloatEdit *EdtDiscount = nullptr, *EdtDeptLimit = nullptr;
    TMyIntEdit *EdtAllowanceDays = nullptr, *EdtPersonalCode = nullptr;
    TMyEdit *EdtIdentityNo = nullptr;
    // The groups as a number (bit n-1 for the group numbered n), kept hidden and bound.
    TMyEdit *EdtGroups = nullptr;
    TMyCheckListBox *LstGroups = nullptr;
    QPushButton *BtnSetCash = nullptr;
    QLabel *LblTypes = nullptr, *LblPriceList = nullptr, *LblPriceList2 = nullptr, *LblDiscount = nullptr;
    QLabel *LblDeptLimit = nullptr, *LblAllowanceDays = nullptr, *LblBranches = nullptr, *LblIdentityNo = nullptr;
    QLabel *LblRegion = nullptr, *LblGroups = nullptr, *LblPersonalCode = nullptr, *LblMan = nullptr;

protected:
    void FormCreate() override;
    void FillLists();
    void FillSalesmen(int BranchId);
    void GroupsToEdit();
    void EdtGroupsChange();
    void CmbBranchesChange();
};

class TPurch_FrmSuppliers : public TSale_FrmPartyBase
{
public:
    explicit TPurch_FrmSuppliers(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void NewRecordDefaults() override;
    bool DoSave() override;
    void NewCode(QString &Code) override;
    bool CodeTaken(const QString &Code) override;
    void DoFind() override;
    QString RepReadTextField(int FieldId) override;
    void LoadFormStrings() override;

    TMyEdit *EdtCustType = nullptr;
    TMyEdit *EdtGLN = nullptr;
    QLabel *LblGLN = nullptr;

protected:
    void FormCreate() override;
    void Table1RecordMoved() override;
    void EdtGLNChange();
};

class TSale_FrmCustsPopup : public TSale_FrmCusts
{
public:
    explicit TSale_FrmCustsPopup(QWidget *AOwner = nullptr);
};

class TPurch_FrmSupplierPopup : public TPurch_FrmSuppliers
{
public:
    explicit TPurch_FrmSupplierPopup(QWidget *AOwner = nullptr);
};

// The add-party hooks: a pop-up adds one party; true with its id, code and name.
bool AddCustomer(quint32 &Id, QString &Code, QString &Name);
bool AddSupplier(quint32 &Id, QString &Code, QString &Name);

// The class of the customers pop-up (a trade variant installs its own).
extern QString FFrmCustsPopupClass;

void RegisterCustForms();
