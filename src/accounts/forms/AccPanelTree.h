#pragma once

// The chart of accounts (or the tree of cost centres) as a panel any window can place,
// with a search by code and by name beside the tree, and the modal dialogs built on it
// through which the other windows choose an account or a cost centre.
//
// Each panel keeps its own copy of the cached list and its own map from account id to
// tree node: no cached account points into a window, so closing one tree never touches
// another.

#include <QFrame>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "accounts/AccCacheLists.h"
#include "accounts/AccForward.h"
#include "accounts/AccSearch.h"
#include "appcore/forms/BaseForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

enum TPnelsLayout { plHorizontal = 0, plVertical };
enum TTreeContents { tcAccounts = 0, taCostCenters };

// Whether a name passes the panel's name search by a method (0 begins with, 1 anywhere,
// 2 start of words, 3 wildcards, any other value the whole name); 2 and 3 ignore letter
// case.
bool AccNameMatches(const QString &Name, const QString &Text, int Method);

class TAccPanelTree : public QFrame
{
    Q_OBJECT
public:
    // The owner is the parent (a window control).
    explicit TAccPanelTree(QWidget *Owner);
    ~TAccPanelTree() override;

    QSplitter *VSplitter = nullptr;
    QWidget *LPanel = nullptr;
    QWidget *RPanel = nullptr;
    QLineEdit *EdtAccName = nullptr;
    QLabel *LblAccName = nullptr;
    QLineEdit *EdtAccCode = nullptr;
    QLabel *LblAccCode = nullptr;
    QListWidget *LstAccName = nullptr;

    QTreeWidget *Tree() const { return FTree; }
    TCacheListAccounts *ListItems() const { return FListItems.get(); }

    std::function<void(QTreeWidget *Tree, TCustomAccount *Item)> OnTreeItemChanged;
    std::function<void(QTreeWidget *Tree)> OnTreeItemDblClicked;

    TPnelsLayout PnelsLayout() const { return FPnelsLayout; }
    void SetPnelsLayout(TPnelsLayout Value);
    TTreeContents ContentsType() const { return FContentsType; }
    void SetContentsType(TTreeContents Value);
    bool CanSearch() const { return FCanSearch; }
    void SetCanSearch(bool Value);
    int NameSrchType() const { return FNameSrchType; }
    void SetNameSrchType(int Value) { FNameSrchType = Value; }

    // Empties the tree, reloads the cached list, copies it and places every item under the
    // nearest item before it whose order code begins its own.
    virtual void LoadTree();
    void ReLoad() { LoadTree(); }

    // Selects, shows and focuses the item with exactly this code; false when none.
    bool FindAccount(const QString &Code);
    // The items whose name in the panel's language passes the name search, in tree order.
    int FindAccount(const QString &Name, TBiRecordStrings &List);
    // The item of the focused node (its SubCount set to the node's children), or none.
    TCustomAccount *SelectedItem();

    // The node of an account of this panel, and the account of a node.
    QTreeWidgetItem *NodeOf(quint32 Id) const { return FNodes.value(Id); }
    TCustomAccount *ItemOf(const QTreeWidgetItem *Node) const;
    // 0 for a top-level node.
    static int NodeLevel(const QTreeWidgetItem *Node);
    // Names follow the reading direction of the panel's parent.
    TLangOption PanelLang() const;
    // Sets the captions of the two search labels again.
    void SetSearchCaptions();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    virtual void TreeAccPaintText(QTreeWidgetItem *Node, TCustomAccount *Item);
    virtual void TreeCostPaintText(QTreeWidgetItem *Node, TCustomAccount *Item);

private:
    void CodeChanged(const QString &Text);
    void NameChanged(const QString &Text);
    void CurrentChanged(QTreeWidgetItem *Node);
    void TreeDblClicked();
    void FocusNode(QTreeWidgetItem *Node);
    QString NodeText(TCustomAccount *Item) const;

    QTreeWidget *FTree = nullptr;
    std::unique_ptr<TCacheListAccounts> FListItems;
    QHash<quint32, QTreeWidgetItem *> FNodes;
    TPnelsLayout FPnelsLayout = plHorizontal;
    TTreeContents FContentsType = tcAccounts;
    bool FCanSearch = true;
    int FNameSrchType = 0;
    QString FSrchStr;
    bool FSkipCodeChange = false;
};

// The account dialog: double-click or OK hands the chosen account to the callbacks; an
// account that may not be chosen shows "CntUseAcc" and the dialog stays.
class TAcc_FrmSelTreeAccount : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAcc_FrmSelTreeAccount(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QWidget *PanBack = nullptr;
    QWidget *Panel6 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    TAccPanelTree *Tree = nullptr;

    TSelTreeAccountCallBack FCallBack;
    TSelTreeAccountCallBack FCallBack2;
    bool FAllowFolders = false;
    bool FAllowStocks = false;
    bool FAllowSystem = false;
    // The account last focused, by id (the panel's copy may be reloaded).
    quint32 CurrentItem = 0;

    // The choice of the focused account: checked, then handed on; false when refused.
    bool Choose();
    virtual void DoOurCallBack(TCustomAccount *Item);
    virtual bool CheckEntryDalilId(TCustomAccount *Item);
    virtual TTreeContents ContentsKind() const { return tcAccounts; }

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;
    TCustomAccount *FocusedItem();
};

class TAcc_FrmSelCostAccount : public TAcc_FrmSelTreeAccount
{
    Q_OBJECT
public:
    using TAcc_FrmSelTreeAccount::TAcc_FrmSelTreeAccount;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool CheckEntryDalilId(TCustomAccount *Item) override;
    TTreeContents ContentsKind() const override { return taCostCenters; }
};

// The account dialog under search conditions: allowed natures and leaf or parent; the
// chosen account goes to the parameters' callbacks as a search result.
class TAcc_FrmSearchAccount : public TAcc_FrmSelTreeAccount
{
    Q_OBJECT
public:
    explicit TAcc_FrmSearchAccount(QWidget *AOwner = nullptr);
    ~TAcc_FrmSearchAccount() override;
    virtual void SetSearchParams(const TAccItemSearchParams &P);
    bool CheckEntryDalilId(TCustomAccount *Item) override;
    void DoOurCallBack(TCustomAccount *Item) override;

    std::unique_ptr<TAccItemSearch> FSearch;
    TAccItemSearchParams FSearchParams;
};

using TSelCostCenterCallBack = TSelTreeAccountCallBack;
void SelectTreeAccount(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack);
void SelectTreeCostCenter(const TSelCostCenterCallBack &CallBack);
// The modal result of the search dialog.
int DoSearchForAccount(QWidget *Owner, TAccItemSearchParams &Params);

// Installs the dialogs into the account tree and account search hooks.
void RegisterAccTreeForms();
