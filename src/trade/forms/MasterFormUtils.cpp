/*
 * Creates named buttons for the master-data windows and words the message for a failed save. The
 * message depends on the state of the current database engine, so it has to be asked for before
 * another statement replaces the error.
 */
#include "trade/forms/MasterFormUtils.h"

#include <QPushButton>
#include <QString>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/forms/StoreFormTexts.h"

QPushButton *NewNamedButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

void ReportSaleNotSaved(TSimpleBaseForm *Form)
{
    TAbstractDbEngine *e = CurrentAppEngine() ? CurrentAppEngine()->DbEngine() : nullptr;
    const int no = e ? e->ErrorNo() : 0;
    const QString msg = e ? e->ErrorMsg() : QString();
    // A missing engine counts as a lost server too, but that wording needs AppBaseHelper; without
    // it the general text is used.
    if (AppBaseHelper && (!e || !e->Connected() || TAppBaseHelper::IsConnectionError(no)))
        MsgError(AppBaseHelper->SaveLostText(msg));
    else
        MsgError(FormMsg(Form, QStringLiteral("ErrNotSaved"), "Not saved", "لم يتم الحفظ")
                 + (msg.isEmpty() ? QString() : QStringLiteral("\\n") + msg));
}
