#include "documents/UserPrompts.h"

#include "foundation/db/AbstractDbEngine.h"

TUserPrompts &UserPrompts()
{
    static TUserPrompts p;
    return p;
}

void UserNotify(TUserNoticeKind Kind, const QString &Text)
{
    if (Text.isEmpty() || !UserPrompts().Notify)
        return;
    // A notice of a save or a check made inside the work connection's transaction is told
    // once that transaction has ended (its locks gone): other workstations do not wait on
    // a notice that waits for the user.
    auto tell = [Kind, Text] {
        if (UserPrompts().Notify)
            UserPrompts().Notify(Kind, Text);
    };
    if (TAbstractDbEngine *open = WorkTransaction::Open())
        open->AfterTransaction(tell);
    else
        tell();
}

TConfirmResult UserConfirm(const QString &Text, bool WithCancel, bool DefaultNo)
{
    if (UserPrompts().Confirm)
        return UserPrompts().Confirm(Text, WithCancel, DefaultNo);
    return WithCancel ? crCancel : crNo;
}
