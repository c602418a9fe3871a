#include "documents/UserPrompts.h"

TUserPrompts &UserPrompts()
{
    static TUserPrompts p;
    return p;
}

void UserNotify(TUserNoticeKind Kind, const QString &Text)
{
    if (!Text.isEmpty() && UserPrompts().Notify)
        UserPrompts().Notify(Kind, Text);
}

TConfirmResult UserConfirm(const QString &Text, bool WithCancel, bool DefaultNo)
{
    if (UserPrompts().Confirm)
        return UserPrompts().Confirm(Text, WithCancel, DefaultNo);
    return WithCancel ? crCancel : crNo;
}
