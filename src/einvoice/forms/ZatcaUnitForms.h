#pragma once

// The windows of the e-invoicing units: the units list of a branch, the settings window of
// a unit, and the unit data editor with its two certificate frames (simulation and
// production), from which a unit is onboarded and its compliance tests are run.
//
// Neither a private key nor a secret is ever shown: the frames say only whether the unit
// holds one.

#include <QWidget>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;
class TBranchDataEdit;
class TEgsUnitEdit;
class TInvTest;
class TMyEdit;
class TUBlInvoiceTests;
class TVStringGrid;
class TZatcaEgsPhaseData;
class TZatcaEgsUnitList;

// The keys, certificates and compliance tests of one environment of a unit.
class TFrmZatcaCertEditor : public QWidget
{
public:
    explicit TFrmZatcaCertEditor(QWidget *Parent = nullptr);
    void SetWorkData(TEgsUnitEdit *Unit, int PhaseIdx, TUBlInvoiceTests *TestInv);
    void SetTexts(TLangOption Lang);
    int PhaseIdx() const { return FPhaseIdx; }

    // Item of the compliance (Prod false) or production list shown in its memo.
    void ShowCertData(bool Prod, int Item);
    void GenerateComp();
    void GenerateProd();
    void CheckComp();
    void OnTestNotify(TInvTest *Test, bool LastTest);

    // After each successful certificate step.
    std::function<void(TFrmZatcaCertEditor *Sender)> OnCertModify;

    QGroupBox *GrpCert = nullptr;
    QTabWidget *pgc1 = nullptr;
    QWidget *tsComp = nullptr, *tsCompCheck = nullptr, *tsProd = nullptr;
    QListWidget *lstCertComp = nullptr, *lstTestItems = nullptr, *lstCertProd = nullptr;
    QPlainTextEdit *EdtInfoComp = nullptr, *EdtTestResults = nullptr, *EdtInfoProd = nullptr;
    QLabel *LblOTP = nullptr;
    TMyEdit *EdOTP = nullptr;
    QPushButton *btnGenerateComp = nullptr, *btnCheckComp = nullptr, *btnGenerateProd = nullptr;
    QCheckBox *ChkAllTests = nullptr;

private:
    TLangOption FLang = loLatin;
    int FPhaseIdx = 1;
    TUBlInvoiceTests *FTestInv = nullptr;
    TEgsUnitEdit *FMyObj = nullptr;
    TZatcaEgsPhaseData *FCertData = nullptr;
};

// The unit data editor (modal).
class TFrm_ZatcaDataEdit : public TBaseForm
{
public:
    explicit TFrm_ZatcaDataEdit(QWidget *AOwner = nullptr);
    ~TFrm_ZatcaDataEdit() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // Opens the editor for a unit of the branch (UnitNo 0: a new unit); true when the
    // list should read the unit again.
    static bool EditEgsData(int BranchId, int UnitNo, QWidget *Owner = nullptr);
    void SetWorkObject(int BranchId, int UnitNo);
    void PutData();
    void ImportData();
    bool Save();
    // What EditEgsData answers once the window closed.
    bool Result(int IdxBefore) const;
    TEgsUnitEdit *Unit() const { return MyObj.get(); }

    QTabWidget *pgc1 = nullptr;
    QWidget *tsSteps = nullptr, *TabSheet1 = nullptr, *tsSim = nullptr, *tsFinal = nullptr;
    QTextBrowser *redtSteps = nullptr;
    QGroupBox *GrpMachine = nullptr, *GrpVat = nullptr, *GrpData = nullptr, *rg1 = nullptr;
    TMyEdit *EdMachine = nullptr, *EdSerial = nullptr, *EdUuid = nullptr, *EdCRN = nullptr, *EdVatName = nullptr,
            *EdVatNo = nullptr, *EdBranchName = nullptr, *EdActivity = nullptr, *EdtAddress = nullptr,
            *EdtStreetName = nullptr, *EdtBuildingNumber = nullptr, *EdtPlotIdentification = nullptr,
            *EdtCitySubdivisionName = nullptr, *EdtCityName = nullptr, *edtPostalZone = nullptr, *EdtSubentity = nullptr;
    QRadioButton *rbCompany = nullptr, *rbBranch = nullptr;
    QPushButton *btnImport = nullptr, *btnSave = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;
    TFrmZatcaCertEditor *FCertEditorSim = nullptr, *FCertEditorWork = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void bindEdit(TMyEdit *Edit, bool Address, int Index);

    std::unique_ptr<TEgsUnitEdit> MyObj;
    std::unique_ptr<TBranchDataEdit> Branch;
    std::unique_ptr<TUBlInvoiceTests> TestInv;
    bool FDataModified = false;
    bool FCertModified = false;
    bool FUserCancel = false;
};

// The settings of one unit (modal).
class TFrmZatcaEgsSettings : public TBaseForm
{
public:
    explicit TFrmZatcaEgsSettings(QWidget *AOwner = nullptr);
    void LoadFormStrings() override;
    void SetUnit(TZatcaEgsUnitList *List, TEgsUnitEdit *Unit);
    void Put_Data();
    void Get_Data();
    bool Save();
    bool ApplyAll();

    QGroupBox *GrpSettings = nullptr, *rgUnitPhase = nullptr;
    QRadioButton *rbPhase[3] = {nullptr, nullptr, nullptr};
    QCheckBox *chkPaused = nullptr, *chkAuto = nullptr, *chkLog = nullptr;
    QLabel *lblLogPath = nullptr;
    QLineEdit *edtLogPath = nullptr;
    QPushButton *btnBrows = nullptr, *btnSave = nullptr, *btnApplyAll = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    TZatcaEgsUnitList *FUnitSList = nullptr;
    TEgsUnitEdit *FUnit = nullptr;
};

// Opens the settings window of unit Index of the list.
void EditUntSettings(TZatcaEgsUnitList *List, int Index, QWidget *Owner = nullptr);

// The units of a branch.
class TFrmZatcaEgsDataList : public TBaseForm
{
public:
    explicit TFrmZatcaEgsDataList(QWidget *AOwner = nullptr);
    ~TFrmZatcaEgsDataList() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void SelectBranch(int Index);
    void DoNew();
    void DoEdit();
    void DoDelete();
    void DoSettings();
    bool DoSave();
    TZatcaEgsUnitList *DataList() const { return FDataList.get(); }
    int BranchId() const { return FBranchId; }

    // The editor of a unit, replaceable by tests: (branch, unit number) -> reload.
    std::function<bool(int BranchId, int UnitNo)> EditUnit;
    std::function<void(TZatcaEgsUnitList *List, int Index)> EditSettings;

    QWidget *PanBranch = nullptr;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;
    TVStringGrid *GrdPOS = nullptr;
    QLineEdit *EdtEditor = nullptr;
    QPushButton *btnNew = nullptr, *btnDelete = nullptr, *btnSave = nullptr, *btnEdit = nullptr, *btnSettings = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void fillGrid();
    // The list index of the current grid row, or -1.
    int currentIndex() const;

    int GRow = -1;
    int FBranchId = 0;
    std::unique_ptr<TZatcaEgsUnitList> FDataList;
};

// Registers the units list by its class name.
void RegisterZatcaUnitForms();
