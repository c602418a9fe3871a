/*
 * Builds the window that ends a start-up stage, and the accounts' own version of it. The base lays
 * out a read-only memo and two buttons and leaves the warning and the work to its subclass; OK
 * reaches the subclass's DoEndStartup only when the user may add. For the accounts that work is
 * making the opening entry, and a stage already ended gets the done message instead of a second
 * entry.
 */
#include "accounts/forms/FrmEndStartUp.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccConsts.h"
#include "accounts/AccStartUp.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"

TAdmin_FrmEndSartup::TAdmin_FrmEndSartup(QWidget *AOwner) : TBaseForm(AOwner)
{
    auto *lay = new QVBoxLayout(ClientArea());
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    lay->addWidget(Memo1);
    auto *buttons = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    lay->addLayout(buttons);
    // Closing also deletes the window, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Ending a stage makes its opening documents: it takes the window's right to add. A user
    // without it is told so in words, and nothing is done (whether or not a module behind
    // the window would have refused on its own).
    QObject::connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (IsPremAdd())
            DoEndStartup();
    });
    QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TAdmin_FrmEndSartup::FormCreate()
{
    // GetWarnMsg is virtual, so it is called here and not in the constructor, where the subclass
    // does not exist yet. The warnings hold a backslash and an n as two characters, which become a
    // real line break.
    Memo1->setPlainText(GetWarnMsg().replace(QStringLiteral("\\n"), QStringLiteral("\n")));
}

void TAdmin_FrmEndAccounts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9056;
    ADesignLang = loLatin;
}

QString TAdmin_FrmEndAccounts::GetWarnMsg()
{
    return Lang() == loArabic
               ? QStringLiteral("سوف يتم الانتهاء من ادخال أرصدة الحسابات في أول المدة\\n هل تريد الاستمرار؟")
               : QStringLiteral("This will end entring accounts startup funds\\nAre you sure?");
}

QString TAdmin_FrmEndAccounts::DoneMsg() const
{
    return Lang() == loArabic ? QStringLiteral("تم الانتهاء من ادخال أرصدة الحسابات في أول المدة")
                              : QStringLiteral("End entring accounts startup funds was done successfully");
}

void TAdmin_FrmEndAccounts::DoEndStartup()
{
    if (AppBaseHelper && AppBaseHelper->IsStartupEnded(AccModuleId)) {
        MsgBox(DoneMsg());
        return;
    }
    // On failure the window stays open with the database's message, so OK can be pressed again.
    if (MakeStartUpEntry(nullptr, Premissions())) {
        MsgBox(DoneMsg());
        close();
    } else if (AppBaseHelper) {
        AppBaseHelper->DbMsgLastError();
    }
}

void RegisterAccStartUpForms()
{
    RegisterFormClass<TAdmin_FrmEndAccounts>(QStringLiteral("TAdmin_FrmEndAccounts"), true);
}
