#include "accounts/AccStartUp.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccConsts.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// The opening entry's module: it keeps the first refusal code it had to tell the user.
class TAccountsModuleStartUp : public TAccountsModuleStart
{
public:
    using TAccountsModuleStart::TAccountsModuleStart;
    QString ClassName() const override { return QStringLiteral("TAccountsModuleStartUp"); }
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override
    {
        if (!FirstCode)
            FirstCode = MsgCode;
        TAccountsModuleStart::DoNotifyUser(Handled, Sender, MsgCode, Values);
    }
    int FirstCode = 0;
};

TAbstractDbEngine *StartUpEngine()
{
    return FDocHelper && FDocHelper->GetDbEngine() ? FDocHelper->GetDbEngine() : WorkDbEngine;
}

QString startUpSetting(const QString &Name)
{
    if (AppBaseHelper)
        return AppBaseHelper->SettingValue(Name);
    return FDocHelper ? FDocHelper->SettingValue(Name) : QString();
}

int FinancialYearStart()
{
    if (AppHelper)
        return AppHelper->StartDate();
    bool ok = false;
    const int d = startUpSetting(QStringLiteral("StartDate")).trimmed().toInt(&ok);
    return ok ? d : 0;
}

} // namespace

bool MakeStartUpEntry(int *RefusalCode, int Premissions)
{
    if (RefusalCode)
        *RefusalCode = 0;
    TAbstractDbEngine *engine = StartUpEngine();
    auto module = MakeModule<TAccountsModuleStartUp>(qint16(AccEntryDocTypeId), engine);
    module->SetPremissions(Premissions);
    TAccDoc *doc = module->Doc();
    if (!doc)
        return false;
    TDbObject db(engine);
    // Number 1 is kept for the opening entry; an ordinary entry that holds it in an older
    // database is never taken for it (its lines would be replaced by the balances).
    const QVariant id =
        db.GetValue(QStringLiteral("SELECT DocId FROM docs_acc_entry WHERE EntryId=1 AND EntryTypeId=1"));
    const qint64 docId = id.isValid() ? id.toLongLong() : 0;
    const bool loaded = docId > 0 && doc->Load(docId);
    if (!loaded && !doc->New())
        return false;

    doc->Data()->SetDocDate(FinancialYearStart() - 1);
    if (TAccDocBasicData *b = doc->Basic())
        b->SetIsSystem(true);
    doc->Entry()->ForceEntryTypeId(AccEntryTypeStartUp);
    doc->Entry()->ResetToLocal();
    if (!loaded)
        doc->Entry()->SetNewEntryId(1);
    // The balances are read afresh: the lines of an earlier run go, so nothing counts twice.
    while (doc->Items()->Count() > 0)
        if (!doc->Items()->Remove(doc->Items()->Count() - 1))
            return false;
    if (!doc->Items()->LoadStartUp())
        return false;

    // Only the lines are checked: the opening entry has no cost centres, whatever
    // "WarnForCC" asks of the entries written by hand.
    const bool emptyAllowed = startUpSetting(QStringLiteral("EmptyStartUp")).trimmed() == QStringLiteral("1");
    if (!(emptyAllowed && doc->Items()->Count() == 0) && !doc->Items()->Validate()) {
        if (RefusalCode)
            *RefusalCode = module->FirstCode;
        return false;
    }

    {
        TTransactionGuard trans(engine);
        if (!doc->SaveSimple())
            return false;
        db.ExecuteScript(QStringLiteral("SELECT @Stock:= PrevFund FROM acc_dalil WHERE (Nature=-10); "
                                        "UPDATE acc_dalil SET PrevFund=@Stock WHERE (Nature=-20); "
                                        "UPDATE acc_dalil SET PrevFund=-@Stock WHERE (Nature=-30);"));
        if (db.ErrorNo() != 0)
            return false;
        db.ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES "
                                             "('StartedUp%1', '1') ON DUPLICATE KEY UPDATE SettingValue='1'")
                                  .arg(AccModuleId, 2, 10, QLatin1Char('0')));
        if (db.ErrorNo() != 0 || !trans.Commit())
            return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->GetSettings();
    else if (FDocHelper && FDocHelper->Settings())
        FDocHelper->Settings()->SetValues(QStringLiteral("StartedUp01"), QStringLiteral("1"));
    return true;
}

// ---- windows ---------------------------------------------------------------------------------

TAdmin_FrmEndSartup::TAdmin_FrmEndSartup(QWidget *AOwner) : TBaseForm(AOwner)
{
    auto *lay = new QVBoxLayout(this);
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
    setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(BtnOk, &QPushButton::clicked, this, [this] { DoEndStartup(); });
    QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TAdmin_FrmEndSartup::FormCreate()
{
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
