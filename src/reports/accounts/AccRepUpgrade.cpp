/*
 * Runs the accounting reports' seed script on a company database; no engine, an empty script or a
 * negative result gives false.
 */
#include "reports/accounts/AccRepUpgrade.h"

#include <QString>

#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/StoreDetSerials.h"

bool UpgradeAccountReports(TDbObject *Db)
{
    if (!Db || !Db->GetDbEngine())
        return false;
    QString seed = MakeDbPartSql(QStringLiteral("seed/12_reports_accounts.sql"));
    return !seed.isEmpty() && Db->GetDbEngine()->ExecuteMultiQuery(seed) >= 0;
}
