#pragma once

// The chart of accounts window: the accounts in a tree, the focused account's names, code
// and currency beside it, and the commands that edit the chart held in memory (add, add
// several, rename, delete, move, change the code length of a branch). Nothing reaches the
// database before Save. TAcc_FrmNewLedgerItem chooses the number of digits of a new branch.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "appcore/forms/BaseForm.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidgetItem;

// The tree of the chart window: it hands drags and drops to the window, which decides.
class TDalilTreeView : public QTreeWidget
{
public:
    explicit TDalilTreeView(QWidget *Parent = nullptr);
    // Whether the item may be dragged now.
    std::function<bool(QTreeWidgetItem *Item)> CanDragItem;
    // Whether the dragged item may be dropped at the target's position.
    std::function<bool(QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos)> CanDropItem;
    std::function<void(QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos)> DropItem;
    // The drop position a point of the viewport gives over its item: the upper quarter
    // above, the lower quarter below, else onto.
    TDalilDropPos DropPosAt(const QPoint &Pos, QTreeWidgetItem *Item) const;

protected:
    void startDrag(Qt::DropActions Actions) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

class TAcc_FrmDalil : public TBaseForm
{
public:
    explicit TAcc_FrmDalil(QWidget *AOwner = nullptr);
    ~TAcc_FrmDalil() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;
    void DoCtrlKey(int Key) override;

    // The chart read again: every unsaved change is dropped.
    void LoadTree();

    // The commands; each answers whether it changed or saved anything.
    bool DoAdd();
    bool DoAddSeveral();
    bool DoModify();
    bool DoDelete();
    bool DoChangeCodeLen();
    bool DoSave();
    void DoReload();
    bool DoPrint();
    void ExpandAll();
    void CollapseAll();
    void ShowLevel();
    void HideLevel();
    // A drop of the tree (only while BtnMove is down).
    bool DoMove(TDalilNode *Source, TDalilNode *Target, TDalilDropPos Pos);
    // The context menu's items for the focused account, as on opening the menu.
    void UpdatePopupMenu();

    TDalilTree &Dalil() const { return *FDalil; }
    TDalilNode *CurrentNode() const;
    void SelectNode(TDalilNode *Node);
    QTreeWidgetItem *ItemOf(const TDalilNode *Node) const { return FItems.value(Node); }
    static TDalilNode *NodeOf(const QTreeWidgetItem *Item);
    bool Modified() const;

    // The dialogs the commands open; tests answer them. The number of digits of a new
    // branch (Digits comes in with the value to show first), and the names of Add several.
    std::function<bool(TDalilNode *Parent, int &Digits)> AskCodeLen;
    std::function<bool(QStringList &Names)> AskNames;

    // Kept for the printout: the report of the chart.
    std::shared_ptr<void> MyRep;
    int DisplayType = 0;
    int TreeLevel = 0;
    int MaxLevel = 0;

    TDalilTreeView *Tree1 = nullptr;
    QGroupBox *GrpNames = nullptr, *GrpAccount = nullptr, *GrpSearch = nullptr;
    QLineEdit *Edt_NameA = nullptr, *Edt_NameL = nullptr, *Edt_Code = nullptr;
    QComboBox *CmbCurrency = nullptr;
    QLabel *LblNameA = nullptr, *LblNameL = nullptr, *LblCurrency = nullptr, *LblCode = nullptr;
    QLabel *Lbl_AccDisc = nullptr, *Lbl_AccRem = nullptr, *LblSrchCode = nullptr, *LblSrchName = nullptr;
    QLineEdit *EdtAccCode = nullptr, *EdtAccName = nullptr;
    QListWidget *LstAccName = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnEdt = nullptr, *BtnDel = nullptr, *BtnMove = nullptr,
                *BtnChangeCodeLen = nullptr, *BtnSave = nullptr, *BtnPrint = nullptr, *BtnRefresh = nullptr,
                *BtnExpand = nullptr, *BtnCollapse = nullptr, *BtnShowLevel = nullptr, *BtnHideLevel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Acc_Add = nullptr, *Acc_Del = nullptr, *Acc_Modify = nullptr, *N1 = nullptr, *DalilSave = nullptr,
            *N3 = nullptr, *DalilLoad = nullptr, *MnuPrint = nullptr, *N2 = nullptr;

    // The search of the side panel: by exact code, and the names listed by the setting
    // "AccNameSrcType".
    void SearchCode(const QString &Code);
    void SearchName(const QString &Text);

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    QString Text(const char *Key, const char *Latin, const char *Arabic);
    // The view built again from the model; expanded accounts stay expanded.
    void FillView(TDalilNode *Focus = nullptr);
    void AddItems(QTreeWidgetItem *ParentItem, TDalilNode *Node);
    void PaintNode(QTreeWidgetItem *Item);
    void ShowCurrent();
    void ApplyLevel();
    void FillCurrencies();
    void CodeEdited();
    void CurrencyChosen(int Index);
    // The children's digits for a new branch under Parent; false when the user cancelled.
    bool ChooseCodeLen(TDalilNode *Parent, int &Digits);
    bool AddOrRefuse(TDalilNode *Parent, int &CodeLen);
    void ShowMaxCount();

    std::unique_ptr<TDalilTree> FDalil;
    TAccountsEngine FEngine;
    QHash<const TDalilNode *, QTreeWidgetItem *> FItems;
    bool FFilling = false;
};

// Chooses the number of digits of the children of an account.
class TAcc_FrmNewLedgerItem : public TBaseForm
{
public:
    explicit TAcc_FrmNewLedgerItem(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // The parent's name as the group's caption, its order code, and the largest number of
    // digits (the spin edit's upper bound).
    void SetAccData(const QString &Name, const QString &OrderCode, int MaxDigits);
    int Digits() const;

    QGroupBox *GroupBox1 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QLineEdit *Edit1 = nullptr, *EdtSubCount = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPushButton *BtnOk = nullptr;

private:
    void DigitsChanged(int Value);
    QString FOrderCode;
};

// Previews a tree as a table on an A4 portrait page, one row per node (the chart and the
// cost centres print this way): Rows gives the number of rows, Field the text of a column
// of a row; the columns take the given parts of the page's width under their captions.
// Keep holds the report while the window lives.
bool PreviewTreeTable(QWidget *Owner, std::shared_ptr<void> &Keep, std::function<int()> Rows,
                      std::function<void(int Row, int Field, QString &Out)> Field, const QStringList &Captions,
                      const QList<double> &Widths);

void RegisterChartForms();
