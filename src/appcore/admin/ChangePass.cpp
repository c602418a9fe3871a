/*
 * Builds the form in which the logged-in user changes the log-in name and password, and checks the
 * input before passing it on. The constructor makes the widgets and gives them object names;
 * ApplyTexts later finds them by those names to set captions in the current language. BtnOkClick
 * runs the checks in order, stops with a message at the first one that fails, and calls
 * ChangeUserLogin when all have passed. The helper object AppBaseHelper supplies the user, the
 * log-in check and the message texts, and without it the button does nothing.
 */
#include "appcore/admin/ChangePass.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/ComponentProps.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// One caption row: the object name of a widget and its text in both languages, stored as UTF-8.
struct TPassCaption
{
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

// The names must equal the object names set in the constructor. A row whose widget is not found is
// skipped without a message, so a renamed widget would simply stay without its caption.
const TPassCaption kPassCaptions[] = {
    {"GroupBox1", "Login data", "بيانات الدخول"},
    {"Label1", "User name", "اسـم المستخدم"},
    {"Label2", "Current password", "كلمة المرور الحالية"},
    {"Label3", "New password", " كلمة المرور الجديدة"},
    {"Label4", "Confirm password", "تأكيد كلمة المرور"},
    {"BtnOk", "Ok", "موافق"},
    {"BtnCancel", "Cancel", "الغاء الأمر"},
};

} // namespace

TFrm_ChangePass::TFrm_ChangePass(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_ChangePass"));
    // Qt deletes the form when it closes, so it must be created with new, and a pointer kept to it
    // is invalid after close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    Label1 = new QLabel(GroupBox1);
    Label2 = new QLabel(GroupBox1);
    Label3 = new QLabel(GroupBox1);
    Label4 = new QLabel(GroupBox1);
    Edt_Name = new TMyEdit(GroupBox1);
    Edt_Password = new TMyEdit(GroupBox1);
    Edt_NewPassword1 = new TMyEdit(GroupBox1);
    Edt_NewPassword2 = new TMyEdit(GroupBox1);
    // Labels, edits and names run in parallel: index i is grid row i, and label i+1 belongs to
    // edit i.
    const QList<QLabel *> labels{Label1, Label2, Label3, Label4};
    const QList<TMyEdit *> edits{Edt_Name, Edt_Password, Edt_NewPassword1, Edt_NewPassword2};
    const char *editNames[] = {"Edt_Name", "Edt_Password", "Edt_NewPassword1", "Edt_NewPassword2"};
    for (int i = 0; i < 4; ++i) {
        labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels[i]->setBuddy(edits[i]);
        edits[i]->setObjectName(QLatin1String(editNames[i]));
        // Row 0 is the log-in name and stays readable; the three password rows are masked.
        if (i > 0)
            edits[i]->setEchoMode(QLineEdit::Password);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    Edt_Name->setMaxLength(50);
    grid->setColumnStretch(1, 1);
    v->addWidget(GroupBox1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    BtnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    resize(380, 220);
}

void TFrm_ChangePass::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 20;
    ADesignLang = loLatin;
}

void TFrm_ChangePass::FormCreate()
{
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    AddTabControls({Edt_Name, Edt_Password, Edt_NewPassword1, Edt_NewPassword2});
    if (AppBaseHelper)
        Edt_Name->setText(AppBaseHelper->WorkUser().UserName);
    ApplyTexts();
}

// The captions are set from code, so a change of language has to fill them in again.
void TFrm_ChangePass::LangChanged()
{
    ApplyTexts();
}

void TFrm_ChangePass::ApplyTexts()
{
    const bool arabic = FLang == loArabic;
    setWindowTitle(QStringLiteral("بيانات الدخول"));
    if (!arabic)
        setWindowTitle(QStringLiteral("Login data"));
    for (const TPassCaption &c : kPassCaptions)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(c.Name)))
            SetCaption(w, QString::fromUtf8(arabic ? c.Arabic : c.Latin));
}

// A typed password goes to ChkUserLogin. An empty one passes only when the name before the colon
// in BuiltInAdmin is the user's own, ignoring case, and the stored password is empty too.
bool TFrm_ChangePass::CurrentPasswordOk(const QString &Password)
{
    if (!AppBaseHelper)
        return false;
    if (!Password.isEmpty())
        return AppBaseHelper->ChkUserLogin(Password);
    TLocalConfig *cfg = AppBaseHelper->LocalConfig();
    const QString builtIn = cfg ? cfg->GetValue(QStringLiteral("BuiltInAdmin")) : QString();
    const qsizetype colon = builtIn.indexOf(QLatin1Char(':'));
    const TUser &user = AppBaseHelper->WorkUser();
    // A colon position of -1 means there is no colon and 0 means there is no name before it; both
    // refuse the empty password.
    if (colon <= 0 || user.UserId == 0 || builtIn.left(colon).compare(user.UserName, Qt::CaseInsensitive) != 0)
        return false;
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!e)
        return false;
    const QVariant stored =
        e->GetValue(QStringLiteral("SELECT UserPassword FROM admn_users WHERE (UserId=%1)").arg(user.UserId));
    // An invalid value means that no password was read, which must not count as an empty password.
    return stored.isValid() && stored.toString().isEmpty();
}

void TFrm_ChangePass::BtnOkClick()
{
    if (!AppBaseHelper)
        return;
    if (Edt_Name->text().isEmpty()) {
        MsgError(masterdata::BiText(QStringLiteral("Type the log-in name"), QStringLiteral("اكتب اسم الدخول")));
        return;
    }
    if (!CurrentPasswordOk(Edt_Password->text())) {
        MsgError(AppBaseHelper->GlobalTexts_(QStringLiteral("InvalidLogin")));
        return;
    }
    if (Edt_NewPassword1->text() != Edt_NewPassword2->text()) {
        MsgError(AppBaseHelper->GlobalTexts_(QStringLiteral("InvalidPass2")));
        return;
    }
    if (AppBaseHelper->ChangeUserLogin(Edt_Name->text(), Edt_NewPassword1->text())) {
        // The user held in memory must take the new name as well, because the form and the
        // BuiltInAdmin comparison read it from there.
        AppBaseHelper->WorkUser().SetUserName(Edt_Name->text());
        MsgBox(masterdata::BiText(QStringLiteral("The log-in data was changed"), QStringLiteral("تم تغيير بيانات الدخول")), {msbOk}, msiInformation);
    } else {
        MsgError(AppBaseHelper->GlobalTexts_(QStringLiteral("ErrUpdateLogin")));
    }
}
