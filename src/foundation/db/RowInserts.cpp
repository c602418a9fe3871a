/*
 * Sends rows to the server in chunks, one multi-row INSERT each, and collects the keys its
 * RETURNING clause answers. A chunk counts only when its answer has one positive key per row. No
 * transaction is opened here, so keeping or undoing earlier chunks after a failure is up to the
 * caller.
 */
#include "foundation/db/RowInserts.h"

#include <memory>

#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"

bool InsertRowsReturning(TDbObject &Db, const QString &Table, const QString &Fields, const QStringList &Rows,
                         const QString &KeyField, std::vector<qint64> &Keys)
{
    // A few hundred rows a statement stay far below any packet limit.
    constexpr qsizetype Chunk = 250;
    std::vector<qint64> keys;
    keys.reserve(size_t(Rows.size()));
    // 600 rows go out as 250, 250 and 100; empty Rows sends nothing and gives empty Keys.
    for (qsizetype first = 0; first < Rows.size(); first += Chunk) {
        const QStringList part = Rows.mid(first, Chunk);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING %4")
                                .arg(Table, Fields, part.join(QLatin1Char(',')), KeyField);
        std::unique_ptr<TAbstractRecordSet> rs = Db.CreateRecordSet(sql);
        if (!rs || rs->RowCount() != part.size())
            return false;
        for (qint64 r = 0; r < rs->RowCount(); ++r) {
            if (!rs->MoveTo(r))
                return false;
            bool ok = false;
            const qint64 key = rs->GetFieldValue(0).toString().toLongLong(&ok);
            if (!ok || key <= 0)
                return false;
            keys.push_back(key);
        }
    }
    Keys = std::move(keys);
    return true;
}
