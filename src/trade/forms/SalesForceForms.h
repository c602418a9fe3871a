#pragma once

// The windows of the sales force: salesmen (with their supervisors), cashiers and purchase
// men on the single-table editor, the sales regions, the choice of the sales structure type,
// the sales structure tree with the terms of its workers, and the two lists that give many
// customers at once a salesman or their kind of discount.

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

#include "appcore/masterdata/SingleTable.h"
#include "foundation/SimpleStringList.h"
#include "reportengine/forms/RepFormBases.h"
#include "trade/SalesStructure.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QResizeEvent;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomVStringGrid;
class TMyEdit;
class TMyFloatEdit;
class TMyIntEdit;

// What the editors of salesmen, cashiers and purchase men share: code, names, branch and
// the sales terms of `glob_workers` rows of one kind (`FType`).
class TSale_FrmWorkersBase : public TFrmSingleTable
{
public:
    TSale_FrmWorkersBase(QWidget *AOwner, int Kind);

    void NewRecordDefaults() override;
    bool DoSave() override;
    // Codes are one series over every kind of worker: any other worker's code is taken.
    bool CodeTaken(const QString &Code) override;
    // A new man made by a user whom a list of men of the kind limits (in the users window)
    // joins that list in the same save, so that his maker may put him on documents; a user
    // of the administrator role chooses any man without it. Other users get him in the users
    // window.
    bool DoActualSave() override;
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LangChanged() override;
    void LoadFormStrings() override;
    int Kind() const { return FType; }
    // The branch the rows are limited to: the branch combo's one entry, else none (0).
    int BranchFilter() const;
    // After a save or delete: the cached workers are read again and every open window is
    // told (a new salesman in the users window, a salesman's terms in an open invoice).
    void SendAppMsg(int Code, qint64 Value) override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *LblBranch = nullptr, *LblPriceList = nullptr;
    QLabel *LblPriceList2 = nullptr, *LblDiscount = nullptr, *LblDeptLimit = nullptr, *LblAllowanceDays = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtType = nullptr;
    QComboBox *CmbBranches = nullptr, *cmbPriceList = nullptr, *CmbPriceList2 = nullptr;
    TMyFloatEdit *EdtDiscount = nullptr, *EdtDeptLimit = nullptr;
    TMyIntEdit *EdtAllowanceDays = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    // Opens the rows of the window's kind; true when the view opened.
    virtual bool OpenRows();
    virtual void BeforeOpen() {}
    virtual void AfterMove() {}
    void FillLists();
    void ShowRows(bool Opened);
    // True, after saying whose it is and which code is free, when the typed code is held by
    // a worker this list does not show (one of the program's own, or of another kind).
    bool RefusedForHiddenHolder();
    QGridLayout *FGrid = nullptr;
    int FType = 0;
};

class TSale_FrmCashiers : public TSale_FrmWorkersBase
{
public:
    explicit TSale_FrmCashiers(QWidget *AOwner = nullptr, int Kind = 5);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

// Purchase men: the cashiers window without the sales terms.
class TSale_FrmPurchaseMan : public TSale_FrmCashiers
{
public:
    explicit TSale_FrmPurchaseMan(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    void FormCreate() override;
    bool OpenRows() override;
};

// Salesmen: also a supervisor or a salesman attached to a supervisor of his branch (or of
// every branch). Turning a supervisor into a salesman frees his salesmen.
class TSale_FrmSalesMen : public TSale_FrmWorkersBase
{
public:
    explicit TSale_FrmSalesMen(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void NewRecordDefaults() override;
    bool DoActualSave() override;
    void NewCode(QString &Code) override;
    void LoadFormStrings() override;
    void rbSupervisorClick();
    // Fills cmbSupervisor with the supervisors of the branch and of every branch.
    void FillSupervisors(int BranchId);

    QLabel *LblSupervisor = nullptr;
    QWidget *grpKind = nullptr;
    QRadioButton *rbSupervisor = nullptr, *rbSalesman = nullptr;
    QComboBox *cmbSupervisor = nullptr;
    // Every supervisor: text "branch id=name", data the worker id.
    TSimpleStringList ListSuperVisors;
    // The record was a supervisor when it was shown.
    bool IsSuperVisor = false;

protected:
    void BeforeOpen() override;
    void AfterMove() override;
};

class TSale_FrmSaleRegions : public TFrmSingleTable
{
public:
    explicit TSale_FrmSaleRegions(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool IsAutoCode() override { return true; }
    void NewCode(QString &Code) override;
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

class TSale_FrmStructureType : public TBaseForm
{
public:
    explicit TSale_FrmStructureType(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    void cmbStructureChange();
    void btnApplyClick();
    int CurrentType() const { return FCurrentType; }

    QLabel *Label1 = nullptr;
    QComboBox *cmbStructure = nullptr;
    QTreeWidget *tvTree = nullptr;
    QPushButton *btnApply = nullptr;

protected:
    void FormCreate() override;
    void FillTypes();

private:
    int FCurrentType = 0;
};

class TSale_FrmSalesStructure : public TBaseForm
{
public:
    explicit TSale_FrmSalesStructure(QWidget *AOwner = nullptr);
    ~TSale_FrmSalesStructure() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    void LoadTree();
    void ShowNode(QTreeWidgetItem *Node);
    void btnSaveItemClick();
    void BtnAddClick();
    // The record of a node (none for no node).
    TSalesStructureItem *NodeItem(QTreeWidgetItem *Node) const;
    TSalesStructureItem *FocusedItem() const;

    QTreeWidget *Tree1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    TMyFloatEdit *EdtDeptLimit = nullptr, *EdtDiscount = nullptr;
    TMyIntEdit *EdtAllowanceDays = nullptr;
    QComboBox *cmbPriceList = nullptr, *CmbPriceList2 = nullptr;
    QPushButton *btnSaveItem = nullptr, *BtnAdd = nullptr;

protected:
    void FormCreate() override;
    void FillPriceLists();

private:
    QTreeWidgetItem *AddNode(QTreeWidgetItem *Parent, std::unique_ptr<TSalesStructureItem> Item);
    void SetNodeText(QTreeWidgetItem *Node);
    // Each node's own copy of its record, found by the index the node carries.
    std::vector<std::unique_ptr<TSalesStructureItem>> FItems;
};

// The base of the two lists of customers: the customers of a type and branch in a grid
// whose rows are selected by double click or the pop-up menu, and an apply button.
class TSale_FrmCustsSelectBase : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TSale_FrmCustsSelectBase(QWidget *AOwner = nullptr);
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    void ToggleRow(int GridRow);
    // The ids of the selected rows (data column IdCol) joined with ","; empty for none.
    QString SelectedIds(int IdCol) const;
    int SelectedCount() const;
    int ChosenBranch() const;
    int ChosenType() const;

    QWidget *PanelTop = nullptr;
    QLabel *LblCustType = nullptr, *LblBranches = nullptr;
    QComboBox *CmbCustType = nullptr, *CmbBranches = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QPushButton *BtnDisplay = nullptr, *BtnApply = nullptr, *BtnClose = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    void FillTypesAndBranches();
    void AddTopRow(QLabel *&Label, const char *LabelName, QComboBox *&Combo, const char *ComboName);
    // Selected rows drawn in these colours.
    QColor FSelColor, FSelFontColor;
    QGridLayout *FTop = nullptr;
    int FTopRows = 0;
};

class TSale_FrmCustsMen : public TSale_FrmCustsSelectBase
{
public:
    explicit TSale_FrmCustsMen(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void BtnDisplayReport();
    void BtnApplyClick();
    void FillMen();

    QLabel *LblMan = nullptr;
    QComboBox *CmbMan = nullptr;
    QPushButton *BtnPreview = nullptr;
    // Every salesman by id, for the salesman column.
    TSimpleStringList ListMen;

protected:
    void FormCreate() override;

private:
    int FTypeId = 0;
    int FBranchId = 0;
};

class TSale_FrmApplyDiscountSlices : public TSale_FrmCustsSelectBase
{
public:
    explicit TSale_FrmApplyDiscountSlices(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void BtnDisplayReport();
    void BtnApplyClick();

    QLabel *LblDiscountType = nullptr, *LblDiscType0 = nullptr, *LblDiscType1 = nullptr;
    QComboBox *CmbDiscountType = nullptr;

protected:
    void FormCreate() override;
    void FillDiscountTypes();

private:
    int FTypeId = 0;
    int FBranchId = 0;
};

void RegisterSalesForceForms();
