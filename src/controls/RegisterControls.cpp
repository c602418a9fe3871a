#include "controls/RegisterControls.h"

#include "controls/KeyListener.h"
#include "controls/MsgBox.h"
#include "controls/NumBad.h"
#include "foundation/ValueHelpers.h"

void registerControls()
{
    InstallDefaultMsgBoxHook();
    ExitMsgError = [](const QString &Msg) { MsgError(Msg); };
    // Keys are watched from before the first window on.
    StartKeyListener();
    // Lower parts of the program make number pads through this.
    CreateNumBad = [](QObject *AOwner, QWidget *Parent, bool ShowDot) -> QWidget * {
        return DoCreateNumBad(AOwner, Parent, ShowDot);
    };
}
