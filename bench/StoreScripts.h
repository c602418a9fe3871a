// The stores' named scripts read from the source tree, as the library packs them, for the
// benches that run the stock procedures.
#pragma once

#include <QFile>
#include <QString>

#include "stores/StoreConsts.h"

inline void ReadStoreScriptsFromSources()
{
    FStoreSqlReader = [](const QString &Name) {
        QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/") + Name + QStringLiteral(".sql"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
}
