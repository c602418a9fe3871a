/*
 * Fetches statement texts, settings, amounts and cached lists for the trade code, falling back to
 * an empty, false, zero, default or null result when their source is absent. Statement texts come
 * from the installed reader first and from the document helper otherwise. Query results and record
 * set cells are turned into amounts by the same parser, so equal texts give equal amounts.
 */
#include "trade/TradeSql.h"

#include <QVariant>

#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/DbObject.h"

std::function<QString(const QString &Name)> FTradeSqlReader;

QString TradeNamedSql(const QString &Name)
{
    QString sql;
    if (FTradeSqlReader) {
        sql = FTradeSqlReader(Name);
        const TLangOption lang = FDocHelper ? FDocHelper->Lang() : WorkLang;
        // The reader gives raw text, so the letter is filled in here, from WorkLang when no helper
        // tells the language.
        sql.replace(QStringLiteral("$LangChar"), QString(QLatin1Char(LangChars[lang])), Qt::CaseInsensitive);
    } else if (FDocHelper) {
        FDocHelper->GetSql(Name, sql);
    }
    return sql;
}

QString TradeRawSql(const QString &Name)
{
    QString sql;
    if (FTradeSqlReader)
        sql = FTradeSqlReader(Name);
    else if (FDocHelper)
        FDocHelper->GetRawSql(Name, sql);
    return sql;
}

bool TradeLocalSet(const QString &Key)
{
    return AppLocalConfig && AppLocalConfig->Values(Key) == QStringLiteral("1");
}

bool TradeIsSet(const QString &Name)
{
    return FDocHelper && FDocHelper->IsSet(Name);
}

QString TradeSetting(const QString &Name)
{
    return FDocHelper ? FDocHelper->SettingValue(Name) : QString();
}

int TradeSettingInt(const QString &Name, int Default)
{
    bool ok = false;
    const int v = TradeSetting(Name).trimmed().toInt(&ok);
    return ok ? v : Default;
}

Money TradeMoneyText(const QString &Text)
{
    bool ok = false;
    const Money m = Money::fromString(Text.trimmed(), &ok);
    if (ok)
        return m;
    // Text that Money refuses gets a second try as a double; infinity, NaN and text that is no
    // number give 0.
    const double d = Text.trimmed().toDouble(&ok);
    return ok && qIsFinite(d) ? Money::fromDouble(d) : Money();
}

Money TradeMoneyValue(TDbObject *Db, const QString &Sql)
{
    if (!Db)
        return Money();
    const QVariant v = Db->GetValue(Sql);
    return v.isValid() ? TradeMoneyText(v.toString()) : Money();
}

Money TradeCellMoney(TAbstractRecordSet *Rs, int Col)
{
    return TradeMoneyText(TBiRecord::CellText(Rs, Col));
}

qint64 TradeCellInt(TAbstractRecordSet *Rs, int Col)
{
    const QString t = TBiRecord::CellText(Rs, Col).trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // A text such as 12.70 fails as a whole number and is cut through the double to 12, and -12.70
    // to -12.
    return ok ? v : qint64(t.toDouble());
}

TCacheList *TradeCachedList(quint32 Key, bool Loaded)
{
    TCacheList *l = Key ? CacheManager().FindListByKey(Key) : nullptr;
    if (l && Loaded)
        l->EnsureLoaded();
    return l;
}
