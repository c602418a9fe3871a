/*
 * Picks between two messages for a failed write from the state of the documents' database engine.
 */
#include "safes/forms/SafesFormMsgs.h"

#include <QString>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/forms/StoreFormTexts.h"

void ReportNotSaved(TSimpleBaseForm *Form)
{
    TAbstractDbEngine *e = FDocHelper ? FDocHelper->DbEngine() : nullptr;
    const int no = e ? e->ErrorNo() : 0;
    const QString msg = e ? e->ErrorMsg() : QString();
    // A missing or disconnected engine counts as a lost connection whatever the error number;
    // without AppBaseHelper the plain message is used.
    if (AppBaseHelper && (!e || !e->Connected() || TAppBaseHelper::IsConnectionError(no)))
        MsgError(AppBaseHelper->SaveLostText(msg));
    else
        MsgError(FormMsg(Form, QStringLiteral("ErrNotSaved"), "Not saved", "لم يتم الحفظ") +
                 (msg.isEmpty() ? QString() : QStringLiteral("\\n") + msg));
}
