#pragma once

#include <QString>

// The edition constants of the program: they stay fixed for the run.
namespace AppConsts {
inline const QString DbId = QStringLiteral("dukanor1_");          // prefix of company database names
inline const QString PackageId = QStringLiteral("Dukanor");       // product word of admn_db_info
inline const QString PackageVer = QStringLiteral("1.0");          // program version in the registry key
inline const QString DbVer = QStringLiteral("1.0");               // database version the program expects
inline const QString RegAppName = QStringLiteral("Qorvex\\");
inline const QString RegAppKeyName = RegAppName + PackageId + QLatin1Char(' ') + PackageVer;
inline const QString AgentConfigId = QStringLiteral("amber");     // resource prefix of the agent library
// The background picture; the pharmacy trade switches it at start.
inline QString BgResourcName = QStringLiteral("BG_DUKANOR");
} // namespace AppConsts
