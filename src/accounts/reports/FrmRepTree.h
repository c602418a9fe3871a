#pragma once

// The base of the ledger's tree report windows (trial balances and cost-centre trees). A
// window that chooses an account or a cost centre in an account tree panel builds it with
// CreateAccTree: the chosen and reported account (TAccRepAccount), the reload of the tree
// when the chart of accounts was saved (message 1055) and the cost-centre panel are those
// of the grid windows (FrmRepGrid.h).

#include "accounts/reports/FrmRepGrid.h"
#include "reportengine/forms/RepFormBases.h"

class QEvent;
class TAccPanelTree;
class TCustomAccount;

class TAcc_FrmRepTree : public report::TGnrl_FrmBaseRepTree, public TAccRepAccount
{
public:
    using report::TGnrl_FrmBaseRepTree::TGnrl_FrmBaseRepTree;
    ~TAcc_FrmRepTree() override;

    // A page prints only for a user who holds the window's print right.
    void RepPrintPage(int Page, bool &Cancel) override;
    // Shows the rows only once the window has bound its tree to the report; before that
    // nothing happens.
    void DisplayReport() override;

    // The account tree panel (not the report's tree) and the cost-centre panel, when built.
    TAccPanelTree *AccTree = nullptr;
    TAccCostPanel *PanCost = nullptr;
    // Puts an account tree panel filling Panel; its choice goes to TreeItemChanged. Loaded
    // at once.
    TAccPanelTree *CreateAccTree(QWidget *Panel);
    // A hidden cost-centre panel on Parent (the window places it).
    TAccCostPanel *CreateCostPanel(QWidget *Parent);
    quint32 WorkCostCenter() const { return PanCost ? PanCost->WorkCostCenter : 0; }
    virtual void TreeItemChanged(TCustomAccount *Item);
    // The chart of accounts was saved: the account tree reads it again.
    virtual void DalilChange();

protected:
    bool event(QEvent *e) override;
};
