#pragma once

// The rows of the report windows (their rights and names, control texts and general
// texts): every family keeps them in a seed file "seed/12_reports_<family>.sql" of the
// database script. A new database gets them with the script; an existing one gets what it
// lacks from the start-up step "TGnrl_FrmBaseRepGrid.UpgradeWindowTexts", which runs every
// such part again (INSERT IGNORE: what a company edited stays).

#include <QStringList>

class TDbObject;

// The names of the report parts of the database script ("seed/12_reports_sales.sql", ...).
QStringList ReportSeedParts(const QString &Script);
// Runs every report part of the database script; false when one failed.
bool UpgradeReportWindowTexts(TDbObject *Db);
// Registers the start-up step.
void RegisterReportTextsStep();
