#pragma once

// The base of the ledger's tree report windows (trial balances and cost-centre trees).

#include "reportengine/forms/RepFormBases.h"

class TAcc_FrmRepTree : public report::TGnrl_FrmBaseRepTree
{
public:
    using report::TGnrl_FrmBaseRepTree::TGnrl_FrmBaseRepTree;

    // A page prints only for a user who holds the window's print right.
    void RepPrintPage(int Page, bool &Cancel) override;
    // Shows the rows only once the window has bound its tree to the report; before that
    // nothing happens.
    void DisplayReport() override;
};
