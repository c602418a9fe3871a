#include "controls/RegisterControls.h"

#include "controls/KeyListener.h"
#include "controls/MsgBox.h"
#include "foundation/ValueHelpers.h"

void registerControls()
{
    InstallDefaultMsgBoxHook();
    ExitMsgError = [](const QString &Msg) { MsgError(Msg); };
    // Keys are watched from before the first window on.
    StartKeyListener();
}
