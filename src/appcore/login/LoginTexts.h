/*
 * Keeps the message texts of connecting, logging in and making a company as pairs, from which the
 * caller picks the member for the current language. Texts with %1 or %2 are templates that the
 * caller completes with QString::arg before showing them. Both languages of a pair must use the
 * same markers with the same meaning, because one arg call serves either. The constants are
 * inline, so the header can be included in several sources without duplicate definitions.
 */
#pragma once

#include <QString>

// The fixed texts of connecting and logging in, in both languages. "\n" in a text is the
// two characters backslash and n, which the message dialogs turn into a line break.
struct TLoginText
{
    QString Latin;
    QString Arabic;
};

namespace LoginTexts {
inline const TLoginText UnknownDb{QStringLiteral("Can not identify database"),
                                  QStringLiteral("لم نتمكن من تحديد اصدار قاعدة البيانات")};
// %1 is the version found in the database and %2 the one the program requires; swapping the
// arguments would still give a plausible but false message.
inline const TLoginText VersionQuestion{
    QStringLiteral("Database Ver. is not compatible with this application\\nCurrent is : %1\\nRequired is : %2\\nContinue any way?"),
    QStringLiteral("اصدار قاعدة البيانات غير متوافق مع اصدار البرنامج\\nالاصدار الحالي هو :%1\\nاصدار البرنامج هو :%2\\nهل تريد الاستمرار؟")};
inline const TLoginText ForeignDb{QStringLiteral("This database is not suitable for this application"),
                                  QStringLiteral("قاعدة البيانات  لا تتوافق مع البرنامج")};
inline const TLoginText InvalidUser{QStringLiteral("Invalid user id/password"),
                                    QStringLiteral("اسم دخول أو كلمة مرور خطأ")};
// %1 names the server. The adjacent literals are joined into one text, so the space that ends the
// first piece is needed between the words.
inline const TLoginText ConnectError{
    QStringLiteral("Error connecting to server %1.\\nStart the database server and try again (scripts/run starts "
                   "its private server); otherwise contact the system administrator."),
    QStringLiteral("تعذر الاتصال بالخادم %1.\\nشغّل خادم قاعدة البيانات ثم حاول مرة أخرى (الأمر scripts/run يشغّل "
                   "خادمه الخاص)، وإلا فاتصل بمدير النظام.")};
// The server window's attempt that did not connect: where, and the server's own reason.
inline const TLoginText ServerDialogFailed{
    QStringLiteral("Could not connect to the server %1:\\n%2\\nCheck the server's address, the port, the user name and the "
                   "password."),
    QStringLiteral("تعذر الاتصال بالخادم %1:\\n%2\\nتحقق من عنوان الخادم والمنفذ واسم المستخدم وكلمة المرور.")};
// Shown by the log-in window when OK is pressed while HasTimeDiff is set.
inline const TLoginText TimeSyncError{QStringLiteral("Machine/Server time synchronize error"),
                                      QStringLiteral("خطأ في التزامن بين الخادم و الجهاز")};
inline const TLoginText NewDbQuestion{QStringLiteral("Add new database?"), QStringLiteral("هل تريد انشاء قاعدة بيانات؟")};
// %1 is the script and %2 the reason it failed.
inline const TLoginText UpgradeFailed{
    QStringLiteral("The database upgrade script %1 failed:\\n%2\\nThe log-in is refused until it runs."),
    QStringLiteral("فشل تنفيذ سكربت تحديث قاعدة البيانات %1:\\n%2\\nلن يتم الدخول حتى يتم تنفيذه.")};
inline const TLoginText NewDbPrompt{QStringLiteral("Database Name :"), QStringLiteral("اسم قاعدة البيانات :")};
// Has no marker, so it is shown without arg.
inline const TLoginText NewDbAdminFailed{
    QStringLiteral("The company was made, but its administrator could not be stored: make it again."),
    QStringLiteral("أُنشئت الشركة، ولكن تعذر حفظ مدير النظام فيها: أنشئها مرة أخرى.")};
// %1 is the company and %2 its administrator's password. The text itself says the password is
// shown only once, so the message must be completed with the real value before it appears.
inline const TLoginText NewDbAdmin{
    QStringLiteral("The company %1 is ready. Log in to it as \"admin\" with the password %2 -- write it down: it is "
                   "shown only this once; change it later under Settings > Users > Change Login Data."),
    QStringLiteral("الشركة %1 جاهزة. ادخل إليها باسم \"admin\" وكلمة المرور %2 -- اكتبها: لن تظهر إلا هذه المرة؛ "
                   "ويمكن تغييرها لاحقاً من الإعدادات > المستخدمون > تغيير بيانات الدخول.")};
} // namespace LoginTexts
