/*
 * Records user actions on documents in docs_tracking, either one row for the component's own
 * document or one statement for a list of ids. Both ways write the same columns and take the
 * workstation from MachineName. UpgradeDocTracking has to have run on an older table first,
 * because the inserts and the history query name the MachineName column.
 */
#include "documents/DocTracking.h"

#include <QRegularExpression>
#include <QSysInfo>

#include "appcore/AppBaseHelper.h"
#include "documents/Doc.h"
#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/Gregorian.h"

namespace {

// The document helper's user comes first, then the application's work user; 0 when neither helper
// exists.
int trackingUserId()
{
    if (FDocHelper && FDocHelper->User())
        return FDocHelper->User()->UserId;
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
}

} // namespace

QString TBaseDocTracking::MachineName()
{
    const QString name = AppBaseHelper ? AppBaseHelper->GetMachineName() : QSysInfo::machineHostName();
    return name.left(30);
}

bool TBaseDocTracking::DoSaveTracking(TDocUserAction Action)
{
    // The user stored in the document goes before the one working now, who is taken only when the
    // document has none.
    int user = FDoc && FDoc->Data() ? FDoc->Data()->DocUserId() : 0;
    if (user == 0)
        user = trackingUserId();
    const QString sql = MakeInsertSql(QStringLiteral("docs_tracking"),
                                      QStringLiteral("Idx, DocId, UserId, ActionId, ActionTime, MachineName"),
                                      QStringLiteral("0, 0, 0, 0, 0, 1"),
                                      {0, FDoc ? FDoc->DocId() : qint64(0), user, int(Action), NowDateTime(),
                                       MachineName()});
    // Success needs both an affected row and a new row id above 0.
    if (ExecuteSimpleQuery(sql) <= 0)
        return false;
    return LastInsertId() > 0;
}

bool TBaseDocTracking::DoSaveDocTracking(TDbObject *Db, const QString &DocIds, TDocUserAction Action)
{
    // The ids reach the statement as they stand, so only digits and commas are taken.
    static const QRegularExpression idList(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    // "12, 15" passes; an empty list, "12,,15" or "12;15" is refused before any SQL is built.
    if (!Db || !idList.match(DocIds).hasMatch())
        return false;
    // Selecting from docs skips ids that are not stored, and an id listed twice still gives one
    // row.
    const QString sql = SFormat(QStringLiteral("INSERT INTO $T ($F) SELECT 0, DocId, $uId, $ActId, $ActTime, '$M' "
                                               "FROM docs WHERE DocId IN ($DocIds)"),
                                QStringLiteral("$T,$F,$uId,$ActId,$ActTime,$M,$DocIds"),
                                {SqlIdent(QStringLiteral("docs_tracking")),
                                 SqlRaw(QStringLiteral("Idx, DocId, UserId, ActionId, ActionTime, MachineName")),
                                 trackingUserId(), int(Action), NowDateTime(), EscapeSqlText(MachineName()),
                                 SqlRaw(DocIds)});
    return Db->ExecuteSimpleQuery(sql) > 0;
}

QString TBaseDocTracking::GetDocTrackingSql(qint64 DocId)
{
    // The inner join leaves out rows whose user is no longer in admn_users. A NULL workstation
    // shows as "-", an empty one stays empty.
    return QStringLiteral(" SELECT   dt.ActionTime, u.UserRealName, dt.ActionId, IFNULL(dt.MachineName, '-') FROM   "
                          "docs_tracking AS dt   INNER JOIN admn_users AS u ON (dt.UserId=u.UserId) WHERE "
                          "dt.DocId=%1")
        .arg(DocId);
}

bool TBaseDocTracking::UpgradeDocTracking(TDbObject *Db)
{
    // Column 1 of the answer is the table's CREATE statement, in which the column name is
    // searched.
    const QVariant text = Db->GetValue(QStringLiteral("SHOW CREATE TABLE docs_tracking"), 1);
    if (!text.isValid())
        return false;
    if (text.toString().contains(QLatin1String("MachineName")))
        return true;
    return Db->ExecuteSimpleQuery(
               QStringLiteral("ALTER TABLE docs_tracking ADD COLUMN MachineName char(30) DEFAULT ''")) >= 0;
}
