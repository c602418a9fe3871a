/*
 * Answers how much text a table column takes and whether given texts fit. A lookup first searches
 * a process-wide cache keyed by lower-case database and table; on a miss it asks
 * information_schema through the engine and keeps the answer for later calls. The field check goes
 * through the texts in order, gets the limit of each column this way, measures the text in
 * characters or encoded bytes and stops at the first that is too long. Cached limits stay until
 * they are forgotten, so a changed column needs that call.
 */
#include "foundation/db/ColumnSizes.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

using TTableLimits = QHash<QString, TColumnLimit>; // column name in lower case -> limit

// Guards cache(): take it before each access, because an insert or erase on another thread would
// invalidate iterators into the hash.
QMutex &cacheLock()
{
    static QMutex m;
    return m;
}

// "database.table" -> its text columns.
QHash<QString, TTableLimits> &cache()
{
    static QHash<QString, TTableLimits> c;
    return c;
}

// Ok is false when the query gave no record set. A table without text columns still gives Ok and
// an empty hash, which can be cached like any other.
TTableLimits readTable(TAbstractDbEngine *Engine, const QString &Table, bool &Ok)
{
    TTableLimits limits;
    const QString sql =
        QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, "
                       "CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                       "TABLE_NAME='%1' AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL")
            .arg(Engine->EscapeString(Table));
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), sql);
    Ok = rs != nullptr;
    if (!rs)
        return limits;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString type = rs->GetFieldValue(1).toString().toLower();
        TColumnLimit l;
        // TEXT kinds are measured by CHARACTER_OCTET_LENGTH (field 3), others by
        // CHARACTER_MAXIMUM_LENGTH (field 2).
        l.Bytes = type.endsWith(QLatin1String("text"));
        l.Utf8 = rs->GetFieldValue(4).toString().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
        const qint64 n = rs->GetFieldValue(l.Bytes ? 3 : 2).toLongLong();
        // Binary and blob columns keep bytes, not text; LONGTEXT takes more than any text.
        if (n <= 0 || n > 0x7fffffff || type.contains(QLatin1String("binary")) || type.endsWith(QLatin1String("blob")))
            continue;
        l.Length = int(n);
        limits.insert(rs->GetFieldValue(0).toString().toLower(), l);
    }
    return limits;
}

} // namespace

namespace ColumnSizes {

TColumnLimit Limit(TAbstractDbEngine *Engine, const QString &Table, const QString &Column)
{
    if (!Engine || Table.isEmpty())
        return {};
    const QString db = Engine->CurrentDb();
    const QString key = db.toLower() + QLatin1Char('.') + Table.toLower();
    {
        QMutexLocker g(&cacheLock());
        const auto it = cache().constFind(key);
        if (it != cache().constEnd())
            return it->value(Column.toLower());
    }
    bool ok = false;
    // Runs without the lock, so a slow server does not hold up lookups of other tables; two
    // threads that miss together both read, and the later insert replaces the earlier.
    const TTableLimits limits = readTable(Engine, Table, ok);
    // Kept only when read and known to belong to a named database.
    if (ok && !db.isEmpty()) {
        QMutexLocker g(&cacheLock());
        cache().insert(key, limits);
    }
    return limits.value(Column.toLower());
}

void Prefetch(TAbstractDbEngine *Engine, const QString &Table)
{
    // The empty column name finds nothing; the call is made for the cache entry it leaves behind.
    Limit(Engine, Table, QString());
}

void Forget(const QString &Table)
{
    QMutexLocker g(&cacheLock());
    if (Table.isEmpty()) {
        cache().clear();
        return;
    }
    // The leading dot keeps "orders" from also matching "shop.preorders"; the table is dropped
    // under every database that has it cached.
    const QString suffix = QLatin1Char('.') + Table.toLower();
    for (auto it = cache().begin(); it != cache().end();) {
        if (it.key().endsWith(suffix))
            it = cache().erase(it);
        else
            ++it;
    }
}

} // namespace ColumnSizes

int FittingChars(const QString &Text, const TColumnLimit &Limit)
{
    // The server counts characters, not UTF-16 units: a character outside the basic plane
    // is one (four bytes in UTF-8).
    const QList<uint> chars = Text.toUcs4();
    if (Limit.Length <= 0)
        return int(chars.size());
    if (!Limit.Bytes)
        return int(qMin<qsizetype>(chars.size(), Limit.Length));
    qint64 bytes = 0;
    int n = 0;
    for (uint c : chars) {
        // In UTF-8 "aé€" takes 1 + 2 + 3 bytes: with a limit of 5 the third character brings the
        // sum to 6, so 2 characters fit.
        bytes += !Limit.Utf8 ? 1 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes > Limit.Length)
            break;
        ++n;
    }
    return n;
}

int FirstTooLongText(TAbstractDbEngine *Engine, const QString &Table, const QList<TTextField> &Fields,
                     QString *Caption, int *MaxChars)
{
    for (int i = 0; i < Fields.size(); ++i) {
        const TTextField &f = Fields.at(i);
        const TColumnLimit l = ColumnSizes::Limit(Engine, Table, f.Column);
        if (TextFits(f.Text, l))
            continue;
        if (Caption)
            *Caption = f.Caption.isEmpty() ? f.Column : f.Caption;
        if (MaxChars)
            *MaxChars = FittingChars(f.Text, l);
        return i;
    }
    return -1;
}
