/*
 * Hands the go-to dialog to document navigation through a static hook and runs the registration of
 * the two other document tools.
 */
#include "documents/tools/DocToolDialogs.h"

#include "appcore/masterdata/Dialogs.h"
#include "documents/DocIdsList.h"
#include "documents/tools/DocUnPrintForm.h"
#include "documents/tools/OtherDocForm.h"

int SelectDocPosition(int Max, int Current)
{
    TDlgGotoRecord d;
    // Without the application helper, the dialog keeps its own language.
    if (AppBaseHelper)
        d.SetLang(AppBaseHelper->Lang());
    d.SetMaxValue(Max);
    d.SetSelected(Current);
    return d.Execute() ? d.Selected() : 0;
}

void RegisterDocToolDialogs()
{
    TBaseDocIdsList::FSelectPosition = SelectDocPosition;
    RegisterDocUnPrint();
    RegisterOtherDocOption();
}
