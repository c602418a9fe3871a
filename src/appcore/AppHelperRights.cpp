// Rights of the logged-in user on windows, authorisation by another user, and the
// registration of windows in admn_forms.

#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "appcore/HelperUser.h"
#include "appcore/UserPassword.h"
#include "controls/MsgBox.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"

QString PremOptionMsgKey(TPremOption PremId)
{
    switch (PremId) {
    case poOpenOnly: return QStringLiteral("NoPrem");
    case poAdd: return QStringLiteral("NoAdd");
    case poModify: return QStringLiteral("NoModify");
    case poWrite: return QStringLiteral("NoWritPrem");
    case poDelete: return QStringLiteral("NoDelte");
    case poPrint: return QStringLiteral("NoPrintPrem");
    case poClosedDb: return QStringLiteral("NoPremClosedDb");
    default: return QString();
    }
}

bool PremOptionGranted(TPremOption PremId, int FormPremissions, bool Closed)
{
    switch (PremId) {
    case poOpenOnly: return FormPremissions == 0;
    case poAdd: return FormPremissions & prAdd;
    case poModify: return FormPremissions & prModify;
    case poWrite: return (FormPremissions & (prOpen | prAdd | prModify)) == (prOpen | prAdd | prModify);
    case poDelete: return FormPremissions & prDelete;
    case poPrint: return FormPremissions & prPrint;
    case poClosedDb: return !Closed;
    default: return true;
    }
}

bool TAppBaseHelper::CanUseFormX(const QString &FS, bool &NewForm, QString &NewName, int FormId)
{
    NewName = FormId > 0 ? FS + QString::number(FormId) : FS;
    TSimpleStringList &prem = *FWorkUser.Premissions;
    QString ch;
    if (prem.IndexOfName(NewName) >= 0)
        ch = prem.Values(NewName);
    else if (prem.IndexOfName(FS) >= 0)
        ch = prem.Values(FS);
    if (ch.isEmpty()) {
        // A window nobody has seen yet shows up in the rights editor. Only the administrator
        // role gets all rights on it; any other role gets none until they are granted.
        NewForm = true;
        ch = FWorkUser.RuleId == AdminRuleId ? QString(AllRightsChar) : QString(NoRightsChar);
        prem.Add(NewName + QLatin1Char('=') + ch);
    }
    const QChar c = ch.at(0);
    if (c == NoRightsChar) {
        PremissionMsg(poOpenOnly);
        return false;
    }
    FWorkUser.Premission = quint8(std::clamp(int(c.unicode()) - 64, 0, 255));
    return true;
}

bool TAppBaseHelper::CanUseForm(const QString &FS)
{
    bool newForm = false;
    QString newName;
    return CanUseFormX(FS, newForm, newName, 0);
}

bool TAppBaseHelper::CheckPrem(TPremOption PremId, int FormPremissions)
{
    if (PremOptionGranted(PremId, FormPremissions, FClosed))
        return true;
    PremissionMsg(PremId);
    return false;
}

void TAppBaseHelper::PremissionMsg(TPremOption PremId)
{
    const QString key = PremOptionMsgKey(PremId);
    if (!key.isEmpty())
        MsgError(GlobalTexts_(key));
}

void TAppBaseHelper::ChkCanUserPrint(bool &Cancel, int FormPremissions, int ModuleId)
{
    Q_UNUSED(ModuleId);
    Cancel = !IsPremPrint(FormPremissions);
}

bool TAppBaseHelper::CanUseFormAskAdmin(const QString &AFClass)
{
    const QString own = FWorkUser.Premissions->Values(AFClass);
    if (own == QString(AllRightsChar))
        return true;
    if (!FGetLoginAsAdminFunc || !DbEngine)
        return false;
    for (;;) {
        QString name, password;
        if (!FGetLoginAsAdminFunc(name, password))
            return false;
        // The other user's password is checked against its salted hash; the typed
        // password never reaches a statement.
        auto rs = FMyAppEngine->CreateRecordSet(
            QStringLiteral("SELECT UserId, RuleId, UserPassword, UserSalt FROM admn_users WHERE UserName='%1'")
                .arg(DbEngine->EscapeString(name)));
        if (!rs || RowCountOf(*rs) != 1)
            continue;
        if (!TUserPassword::Verify(password, RsText(*rs, 0, 3), RsText(*rs, 0, 2)))
            continue;
        const int ruleId = int(RsInt(*rs, 0, 1));
        QString rule = QString(AllRightsChar);
        if (auto fr = FMyAppEngine->CreateRecordSet(QStringLiteral("SELECT Rules FROM admn_forms WHERE FormClass='%1'")
                                                        .arg(DbEngine->EscapeString(AFClass)))) {
            if (RowCountOf(*fr) > 0) {
                const QString rules = RsText(*fr, 0, 0);
                rule = ruleId >= 1 && ruleId <= rules.size() ? QString(rules.at(ruleId - 1)) : QString();
            }
        }
        if (rule == QString(AllRightsChar))
            return true;
    }
}

bool TAppBaseHelper::CheckFormClass(const QString &FS, int FormId)
{
    if (FormId <= 0 || !DbEngine)
        return true;
    const QString cls = DbEngine->EscapeString(FS);
    // Both updates or neither: a failed one is never committed.
    TTransactionGuard trans(DbEngine);
    const QVariant v =
        DbEngine->GetValue(QStringLiteral("SELECT FormId FROM admn_forms WHERE (FormClass='%1')").arg(cls), 0);
    const int oldId = v.isValid() ? v.toString().toInt() : 0;
    if (oldId != FormId) {
        if (DbEngine->ExecuteSimpleQuery(QStringLiteral("UPDATE admn_forms SET FormId=%1  WHERE (FormClass='%2') AND "
                                                        "(FormId<>%1)")
                                             .arg(QString::number(FormId), cls))
            < 0)
            return false;
        // A message already among the general ones keeps its window's copy: the general
        // text wins, and the window opens without a duplicate-key error.
        if (oldId == 0
            && DbEngine->ExecuteSimpleQuery(
                   QStringLiteral("UPDATE IGNORE admn_msgs SET FormId=0  WHERE (FormId=%1)").arg(FormId))
                   < 0)
            return false;
    }
    return trans.Commit();
}

bool TAppBaseHelper::AppendFormPrem(int ModuleId, int FormId, const QString &ClassName, const QString &Caption)
{
    if (FormId == 0 || !DbEngine)
        return true;
    const bool latin = Lang() == loLatin;
    const QString nameA = latin ? QString() : Caption;
    const QString nameL = latin ? Caption : QString();
    const QString flds = QStringLiteral("ModuleId,FormId,FormClass,FormNameA,FormNameL");
    const QString fmts = QStringLiteral("0,0,1,1,1");
    const QVariant n =
        DbEngine->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_forms WHERE FormId=%1").arg(FormId), 0);
    if (!(n.isValid() && n.toString().toInt() > 0))
        return DbEngine->ExecuteQuery(MakeInsertSql(QStringLiteral("admn_forms"), flds, fmts,
                                                    {ModuleId, FormId, ClassName, nameA, nameL})) >= 0;
    // A window known already keeps its names in both languages (the other language's name
    // emptied showed the window under its old title after a change of language); only a
    // name still missing in this language is filled with the caption.
    const QString where = QStringLiteral("FormId=%1").arg(FormId);
    if (DbEngine->ExecuteQuery(MakeUpdateSql(QStringLiteral("admn_forms"), QStringLiteral("ModuleId,FormId,FormClass"),
                                             QStringLiteral("0,0,1"), where, {ModuleId, FormId, ClassName}))
        < 0)
        return false;
    const QString nameFld = latin ? QStringLiteral("FormNameL") : QStringLiteral("FormNameA");
    return DbEngine->ExecuteQuery(MakeUpdateSql(QStringLiteral("admn_forms"), nameFld, QStringLiteral("1"),
                                                where + QStringLiteral(" AND (%1 IS NULL OR %1='')").arg(nameFld),
                                                {Caption}))
           >= 0;
}

THelperUser *TAppBaseHelper::GetHelperUser()
{
    if (!FHelperUser)
        FHelperUser = std::make_unique<THelperUser>(FWorkUser.UserId);
    return FHelperUser.get();
}
