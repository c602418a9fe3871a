#include "accounts/AccStartUp.h"

#include "accounts/AccConsts.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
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
        // Outside the start-up window the caller reports the failure in its own way.
        if (Quiet) {
            Handled = true;
            return;
        }
        TAccountsModuleStart::DoNotifyUser(Handled, Sender, MsgCode, Values);
    }
    int FirstCode = 0;
    bool Quiet = false;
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
    return MakeStartUpEntry(TStartUpEntryOptions(), RefusalCode, Premissions);
}

bool MakeStartUpEntry(const TStartUpEntryOptions &Options, int *RefusalCode, int Premissions)
{
    if (RefusalCode)
        *RefusalCode = 0;
    const bool stage = Options.StartUpStage;
    // The lines come from the chart as the database holds it; the chart list this program
    // read earlier may not know the accounts made since (a party's own account, made when
    // the party was saved or imported here or on another workstation), and the lines are
    // checked against that list.
    if (stage)
        CacheManager().OnCacheModifyEvent(MsgAccountsChanged);
    TAbstractDbEngine *engine = Options.Engine ? Options.Engine : StartUpEngine();
    auto module = MakeModule<TAccountsModuleStartUp>(qint16(AccEntryDocTypeId), engine);
    module->SetPremissions(Premissions);
    module->Quiet = !stage;
    TAccDoc *doc = module->Doc();
    if (!doc)
        return false;
    auto failed = [&] {
        if (Options.ErrorText)
            *Options.ErrorText = doc->GetDbErrorMsg();
        return false;
    };
    TDbObject db(engine);
    // Number 1 is kept for the opening entry; an ordinary entry that holds it in an older
    // database is never taken for it (its lines would be replaced by the balances).
    const QVariant id =
        db.GetValue(QStringLiteral("SELECT DocId FROM docs_acc_entry WHERE EntryId=1 AND EntryTypeId=1"));
    const qint64 docId = id.isValid() ? id.toLongLong() : 0;
    const bool loaded = docId > 0 && doc->Load(docId);
    if (!loaded && !doc->New())
        return failed();

    doc->Data()->SetDocDate(Options.DocDate >= 0 ? Options.DocDate : FinancialYearStart() - 1);
    if (TAccDocBasicData *b = doc->Basic())
        b->SetIsSystem(stage);
    doc->Entry()->ForceEntryTypeId(AccEntryTypeStartUp);
    doc->Entry()->ResetToLocal();
    if (!loaded)
        doc->Entry()->SetNewEntryId(1);
    // The balances are read afresh: the lines of an earlier run go, so nothing counts twice.
    while (doc->Items()->Count() > 0)
        if (!doc->Items()->Remove(doc->Items()->Count() - 1))
            return failed();
    if (!doc->Items()->LoadStartUp())
        return failed();

    // Only the lines are checked: the opening entry has no cost centres, whatever
    // "WarnForCC" asks of the entries written by hand.
    const bool emptyAllowed = startUpSetting(QStringLiteral("EmptyStartUp")).trimmed() == QStringLiteral("1");
    if (stage && !(emptyAllowed && doc->Items()->Count() == 0) && !doc->Items()->Validate()) {
        if (RefusalCode)
            *RefusalCode = module->FirstCode;
        return false;
    }

    {
        TTransactionGuard trans(engine);
        if (!doc->SaveSimple())
            return failed();
        if (Options.DocId)
            *Options.DocId = doc->DocId();
        if (!stage)
            return trans.Commit() || failed();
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
