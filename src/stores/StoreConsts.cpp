/*
 * Settings, SQL texts, the database engine and default values for the stores code, drawn from the
 * document helper with fallbacks for when it is missing. StoreIsSet builds on StoreSetting and
 * StoreScriptSql on StoreNamedSql, so a change of source in the lower one reaches both.
 */
#include "stores/StoreConsts.h"

#include <cmath>

#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"

QString ItemErrorKey(int Code)
{
    switch (Code) {
    case ieNoCode: return QStringLiteral("NoCode");
    case ieNoNameA: return QStringLiteral("NoNameA");
    // Both missing prices share one message key, so the text alone does not tell which price was
    // left out.
    case ieNoPurchPrice:
    case ieNoSalePrice: return QStringLiteral("EnterValue");
    case ieDupUnit: return QStringLiteral("ErrDupItemUnits");
    case ieUnitFactor: return QStringLiteral("ErrUnitFactorValue");
    case ieDupBarcode: return QStringLiteral("ErrUnitDupBarcode");
    case ieItemUsed: return QStringLiteral("DocItemUsed");
    case ieUsedUnit: return QStringLiteral("ErrUsedItemUnit");
    case ieNotSaved: return QStringLiteral("ErrNotSaved");
    case ieTextTooLong: return QStringLiteral("ErrTextTooLong");
    case ieDupCode: return QStringLiteral("ErrItemCodeUsed");
    case ieBadKarat: return QStringLiteral("ErrKaratNotValid");
    case ieKaratOfGold: return QStringLiteral("ErrKaratOfGold");
    default: return QString();
    }
}

QString StoreSetting(const QString &Name)
{
    // A helper without settings counts as no helper, and the application settings answer instead.
    if (FDocHelper && FDocHelper->Settings())
        return FDocHelper->SettingValue(Name);
    return AppSettings ? AppSettings->Values(Name) : QString();
}

bool StoreIsSet(const QString &Name)
{
    return StoreSetting(Name) == QLatin1String("1");
}

TAbstractDbEngine *StoresDbEngine()
{
    if (WorkDbEngine)
        return WorkDbEngine;
    if (FDocHelper)
        return FDocHelper->GetDbEngine();
    return _DbEngine_ ? _DbEngine_() : nullptr;
}

std::function<QString(const QString &Name)> FStoreSqlReader;

QString StoreNamedSql(const QString &Name)
{
    if (FStoreSqlReader)
        return FStoreSqlReader(Name);
    QString sql;
    if (FDocHelper)
        FDocHelper->GetRawSql(Name, sql);
    return sql;
}

QString StoreScriptSql(const QString &Name)
{
    bool closed = true;
    const QString sql = RemoveRemarks(StoreNamedSql(Name), &closed);
    // A script with an unclosed comment yields an empty text, so a half-stripped script is not
    // handed on; callers treat empty as missing.
    return closed ? sql.trimmed() : QString();
}

Money ItemDefaultVat()
{
    return FDocHelper ? FDocHelper->GetDefaultVat() : Money();
}

Money ToMoney4(double V)
{
    // NaN and the infinities become the default amount before any conversion is tried.
    if (!std::isfinite(V))
        return Money();
    return Money::fromDouble(V);
}
