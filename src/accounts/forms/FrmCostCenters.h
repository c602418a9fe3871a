#pragma once

// The cost-centre window: the tree of cost centres with the focused one's names, code and
// balance beside it; add, rename, move, delete, close and remove centres, print the tree,
// and save every change at once. The projects window is the same window with the project
// fields (percentage, quantity, start and end) while the workstation uses projects.

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "accounts/AccountsEngine.h"
#include "accounts/CostCenterTree.h"
#include "accounts/ProjectsEngine.h"
#include "appcore/forms/BaseForm.h"

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class TDalilTreeView;
class TDateInput;
class TMyIntEdit;

class TAcc_FrmCostCenters : public TBaseForm
{
public:
    explicit TAcc_FrmCostCenters(QWidget *AOwner = nullptr);
    ~TAcc_FrmCostCenters() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    void DoCtrlKey(int Key) override;

    // Reads every centre again; unsaved changes are dropped.
    void LoadTree();
    // The commands; each answers whether it changed anything.
    bool DoAddSub();
    bool DoAddMain();
    bool DoModify();
    bool DoDelete();
    bool DoCloseCenter();
    bool DoRemoveCenter();
    // Asks and saves; false when cancelled or when the save failed.
    bool SaveTree();
    void DoReload();
    virtual bool DoPrint();
    void ExpandAll();
    void CollapseAll();
    void ShowLevel();
    void HideLevel();
    void AdjustLevel();
    bool DoMove(TCostCenterNode *Source, TCostCenterNode *Target, TDalilDropPos Pos);
    // The pop-up menu's states for the focused centre, as on opening it.
    void UpdatePopupMenu();

    // Whether the project fields and the projects engine are in use.
    virtual bool ProjectsMode() const { return false; }

    TCostCenterTree &Centers() { return FTree; }
    TCostCenterNode *CurrentNode() const;
    void SelectNode(TCostCenterNode *Node);
    QTreeWidgetItem *ItemOf(const TCostCenterNode *Node) const { return FItems.value(Node); }
    static TCostCenterNode *NodeOf(const QTreeWidgetItem *Item);
    // The text the tree shows for a centre: its name in the window's language, else its code.
    QString NodeText(const TCostCenterNode *Node) const;

    unsigned TreeLevel = 0;
    unsigned MaxLevel = 0;
    std::shared_ptr<void> MyRep;

    TDalilTreeView *Tree1 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GrpCenter = nullptr, *GrpProject = nullptr;
    QLabel *LblNameA = nullptr, *LblNameL = nullptr, *Label3 = nullptr, *LblBalance = nullptr;
    QLabel *LblStDate = nullptr, *LblEdDate = nullptr, *LblPrcnt = nullptr, *LblQty = nullptr;
    QLineEdit *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtCode = nullptr, *EdtBalance = nullptr;
    TDateInput *EdtStDate = nullptr, *EdtEdDate = nullptr;
    TMyIntEdit *EdtPrcnt = nullptr, *EdtQty = nullptr;
    QPushButton *BtnAddSub = nullptr, *BtnAddMain = nullptr, *BtnModify = nullptr, *BtnDelete = nullptr,
                *BtnSave = nullptr, *BtnReload = nullptr, *BtnPrint = nullptr, *BtnExpand = nullptr,
                *BtnCollapse = nullptr, *BtnShowLevel = nullptr, *BtnHideLevel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MnuAddSub = nullptr, *MnuAddMain = nullptr, *MnuModify = nullptr, *MnuDelete = nullptr,
            *MnuCloseCenter = nullptr, *MnuRemoveCenter = nullptr, *MnuSave = nullptr, *MnuReload = nullptr,
            *MnuPrint = nullptr, *MnuExpand = nullptr, *MnuCollapse = nullptr, *MnuShowLevel = nullptr,
            *MnuHideLevel = nullptr;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    QString Text(const char *Key, const char *Latin, const char *Arabic);
    // The report of the tree shown in a preview.
    bool PreviewTree();

private:
    bool AddUnder(TCostCenterNode *Parent);
    void FillView(TCostCenterNode *Focus = nullptr);
    void AddItems(QTreeWidgetItem *ParentItem, TCostCenterNode *Node);
    void PaintNode(QTreeWidgetItem *Item);
    void ShowCurrent();
    // A side-panel edit changed by the user: into the record unless the centre is closed.
    void PanelEdited(QWidget *Edit);
    bool LoadCenters(TDalilItems &List);
    bool SaveCenters(const QList<TDalilItem *> &Items);
    // After a change of the centres: the cached list read again, every window told.
    void CentersChanged();

    TCostCenterTree FTree;
    TAccountsEngine FEngine;
    TProjectsEngine FProjects;
    QHash<const TCostCenterNode *, QTreeWidgetItem *> FItems;
    bool FFilling = false;
};

class TAcc_FrmCostCentersProjects : public TAcc_FrmCostCenters
{
public:
    explicit TAcc_FrmCostCentersProjects(QWidget *AOwner = nullptr);
    bool ProjectsMode() const override;
    bool DoPrint() override;
};

void RegisterCostCentersForms();
