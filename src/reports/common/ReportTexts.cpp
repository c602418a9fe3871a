/*
 * Finds the report parts of the database script by their marker lines and runs each of them from a
 * start-up step, which answers false when any part was empty or failed.
 */
#include "reports/common/ReportTexts.h"

#include <QRegularExpression>

#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreConsts.h"

QStringList ReportSeedParts(const QString &Script)
{
    QStringList parts;
    static const QRegularExpression mark(QStringLiteral("\n-- (seed/12_reports_[A-Za-z0-9_]+\\.sql)\n"));
    for (auto it = mark.globalMatch(Script); it.hasNext();)
        parts << it.next().captured(1);
    return parts;
}

bool UpgradeReportWindowTexts(TDbObject *Db)
{
    if (!Db)
        return false;
    const QString script = StoreNamedSql(QStringLiteral("makeDb_Dukanor"));
    bool ok = true;
    for (const QString &part : ReportSeedParts(script)) {
        const QString sql = ScriptPartSql(script, part);
        // A failure is only noted and the loop goes on, so one bad part does not keep the other
        // families from getting their texts.
        if (sql.isEmpty() || Db->ExecuteScript(sql) < 0 || Db->ErrorNo() != 0)
            ok = false;
    }
    return ok;
}

void RegisterReportTextsStep()
{
    UpgradeSteps::Register(QStringLiteral("TGnrl_FrmBaseRepGrid.UpgradeWindowTexts"), [] {
        TDbObject db(nullptr);
        return UpgradeReportWindowTexts(&db);
    });
}
