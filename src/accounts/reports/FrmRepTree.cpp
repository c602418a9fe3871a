#include "accounts/reports/FrmRepTree.h"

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
