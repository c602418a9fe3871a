#include "accounts/reports/FrmRepTree.h"

#include <QEvent>
#include <QVBoxLayout>

#include "accounts/AccConsts.h"
#include "accounts/forms/AccPanelTree.h"
#include "controls/AppMessage.h"

TAcc_FrmRepTree::~TAcc_FrmRepTree()
{
    delete AccTree;
    AccTree = nullptr;
}

void TAcc_FrmRepTree::RepPrintPage(int Page, bool &Cancel)
{
    Q_UNUSED(Page)
    Cancel = true;
    ChkCanUserPrint(Cancel);
}

void TAcc_FrmRepTree::DisplayReport()
{
    if (!GetRepTree())
        return;
    report::TGnrl_FrmBaseRepTree::DisplayReport();
}

TAccPanelTree *TAcc_FrmRepTree::CreateAccTree(QWidget *Panel)
{
    auto *l = Panel->layout() ? Panel->layout() : new QVBoxLayout(Panel);
    l->setContentsMargins(0, 0, 0, 0);
    AccTree = new TAccPanelTree(Panel);
    AccTree->setObjectName(QStringLiteral("Tree"));
    AccTree->SetPnelsLayout(plVertical);
    l->addWidget(AccTree);
    AccTree->OnTreeItemChanged = [this](QTreeWidget *, TCustomAccount *Item) { TreeItemChanged(Item); };
    AccTree->ReLoad();
    return AccTree;
}

TAccCostPanel *TAcc_FrmRepTree::CreateCostPanel(QWidget *Parent)
{
    PanCost = new TAccCostPanel(Parent);
    PanCost->SetCaptions(Lang());
    return PanCost;
}

void TAcc_FrmRepTree::TreeItemChanged(TCustomAccount *Item)
{
    SelectAccount(Item, Lang());
}

void TAcc_FrmRepTree::DalilChange()
{
    if (AccTree)
        AccTree->ReLoad();
}

bool TAcc_FrmRepTree::event(QEvent *e)
{
    if (AccTree && e->type() == AppMessageEvent::eventType()
        && static_cast<AppMessageEvent *>(e)->msg() == MsgAccountsChanged) {
        DalilChange();
        return true;
    }
    return report::TGnrl_FrmBaseRepTree::event(e);
}
