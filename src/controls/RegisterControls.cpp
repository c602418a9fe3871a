#include "controls/RegisterControls.h"

#include "controls/KeyListener.h"
#include "controls/MsgBox.h"

void registerControls()
{
    InstallDefaultMsgBoxHook();
    // Keys are watched from before the first window on.
    StartKeyListener();
}
