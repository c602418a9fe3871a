/*
 * Gives document code one place for settings, stored SQL texts, decimals, the default VAT rate and
 * amounts in words. Calls are answered from the application helper, the settings object or the
 * database, with fixed fallbacks where the application helper or a setting is absent. A single
 * shared instance is created once a database engine is available, and the functions at the end
 * manage its life. The default VAT is cached in the instance, so recreating the helper also starts
 * that lookup afresh.
 */
#include "documents/DocHelper.h"

#include <QLocale>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "foundation/AmountInWords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractDbEngine.h"

TDocHelper *FDocHelper = nullptr;

void TMyLogger::DoLog(const QString &Text)
{
    if (AppBaseHelper)
        AppBaseHelper->LogMsg(Text);
}

TDocHelper::TDocHelper(TAbstractDbEngine *Engine) : TDbObject(Engine)
{
    // The settings source is chosen once, here, and kept as a plain pointer, so that object has to
    // outlive this helper.
    FSettings = AppBaseHelper ? &AppBaseHelper->Settings() : AppSettings;
    if (AppLocalConfig && AppLocalConfig->UseLogFile())
        SetLoggerEnabled(true);
}

TDocHelper::~TDocHelper()
{
    // Only the shared instance clears the global pointer; destroying another one leaves it alone.
    if (FDocHelper == this)
        FDocHelper = nullptr;
}

void TDocHelper::DoLog(const QString &Text)
{
    if (AppBaseHelper)
        AppBaseHelper->LogMsg(Text);
    else
        TDbObject::DoLog(Text);
}

// ---- settings and texts ----------------------------------------------------------------

TLocalConfig *TDocHelper::LSettings() const
{
    return AppLocalConfig;
}

QString TDocHelper::SettingValue(const QString &Name) const
{
    return FSettings ? FSettings->Values(Name) : QString();
}

bool TDocHelper::IsSet(const QString &Name) const
{
    // Only the exact text "1" counts as on; a missing setting, "true" or "1" with a space is off.
    return SettingValue(Name) == QLatin1String("1");
}

bool TDocHelper::SetAppSettings(const QString &Name, const QString &Value)
{
    TAbstractDbEngine *e = GetDbEngine();
    if (!e)
        return false;
    // Both values are escaped because they go inside quotes. The two-argument arg fills both
    // places in one pass, so a name that contains "%2" is not expanded again.
    const QString sql = QStringLiteral("REPLACE INTO admn_settings(SettingName,SettingValue) VALUES ('%1', '%2')")
                            .arg(e->EscapeString(Name), e->EscapeString(Value));
    if (ExecuteSimpleQuery(sql) < 0)
        return false;
    // The copy in memory changes only after the database accepted the value, so a failed write
    // leaves both as they were.
    if (FSettings)
        FSettings->SetValues(Name, Value);
    return true;
}

void TDocHelper::GetSql(const QString &Name, QString &Sql)
{
    Sql = (AppBaseHelper && AppBaseHelper->MyAppEngine()) ? AppBaseHelper->MyAppEngine()->GetSql(Name) : QString();
}

void TDocHelper::GetRawSql(const QString &Name, QString &Sql)
{
    Sql = (AppBaseHelper && AppBaseHelper->MyAppEngine()) ? AppBaseHelper->MyAppEngine()->GetRawSql(Name)
                                                          : QString();
}

TLangOption TDocHelper::Lang() const
{
    return AppBaseHelper ? AppBaseHelper->Lang() : FAppLang;
}

TUser *TDocHelper::User() const
{
    return AppBaseHelper ? &AppBaseHelper->WorkUser() : nullptr;
}

TAppBaseHelper *TDocHelper::OldHelper() const
{
    return AppBaseHelper;
}

TSimpleStringList *TDocHelper::GetGeneralTexts() const
{
    return GeneralTexts;
}

// ---- precision and rounding ------------------------------------------------------------

namespace {

// Decimals of the workstation's currency format (the digits after the decimal separator).
int systemCurrencyDecimals()
{
    const QLocale loc = QLocale::system();
    const QString s = loc.toCurrencyString(1.0);
    const QString dp = loc.decimalPoint();
    // The last separator is taken because a currency sign may itself contain a point. Counting
    // stops at the first non-digit, so "1,00 €" gives 2, and a format without a separator gives 0.
    const int at = s.lastIndexOf(dp);
    if (at < 0)
        return 0;
    int n = 0;
    for (int i = int(at + dp.size()); i < s.size() && s.at(i).isDigit(); ++i)
        ++n;
    return n;
}

// Leaves Value untouched when the text is no whole number, so a default set by the caller
// survives.
bool readInt(const QString &Text, int &Value)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    if (ok)
        Value = v;
    return ok;
}

} // namespace

int TDocHelper::Decimals() const
{
    // The setting may hold a number or the word "system" in any case, which means the
    // workstation's own format. Empty or unreadable text gives 2.
    const QString v = SettingValue(QStringLiteral("CurrencyDigits"));
    if (v.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return systemCurrencyDecimals();
    int d = 2;
    if (!readInt(v, d))
        d = 2;
    return d;
}

int TDocHelper::DecimalsPrice() const
{
    // Prices that include VAT get six decimals whatever the price setting says. Otherwise the
    // price setting applies, and if it is no number, the general decimals.
    if (IsSet(QStringLiteral("SalesVatInPrice")))
        return 6;
    int d = 0;
    if (readInt(SettingValue(QStringLiteral("PriceCurrencyDigits")), d))
        return d;
    return Decimals();
}

Money TDocHelper::MyRound(Money Value) const
{
    // The leading :: is needed: without it the name would find this method again and recurse
    // without end.
    return ::MyRound(Value);
}

int TDocHelper::CompareFloat(double A, double B) const
{
    return ::CompareFloat(A, B, AppBaseHelper ? AppBaseHelper->GetDecimals() : Decimals());
}

QString TDocHelper::MoneyFmt(int Digits, Money Value) const
{
    // The global function takes the value first and the digits second, the reverse of this method.
    return ::MoneyFmt(Value, Digits);
}

QString TDocHelper::MoneyFmtPrice(double Value) const
{
    return ::MoneyFmtPrice(Value);
}

// ---- default VAT -----------------------------------------------------------------------

Money TDocHelper::GetDefaultVat()
{
    // A negative raw value means the table has not been read yet. A missing or unreadable rate is
    // stored as 0, so the query is not repeated on the next call.
    if (FDefVat.raw() < 0) {
        const QVariant v = GetValue(QStringLiteral("SELECT VatSlicPercent FROM glob_vat_slices WHERE VatSlicCode='S'"));
        bool ok = false;
        const Money m = v.isValid() ? Money::fromString(v.toString().trimmed(), &ok) : Money();
        FDefVat = ok ? m : Money();
    }
    // Zero falls back to the setting. With 15 in the table the setting is not consulted; with no
    // row and a setting of "14" the result is 14. While both give 0, the setting is read again on
    // each call.
    if (FDefVat.raw() == 0) {
        bool ok = false;
        const Money m = Money::fromString(SettingValue(QStringLiteral("VatPercentage")).trimmed(), &ok);
        FDefVat = ok ? m : Money();
    }
    return FDefVat;
}

// ---- amounts in words and balances -----------------------------------------------------

namespace {

int appDecimals()
{
    return AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
}

int appCurrencyFactor()
{
    return AppBaseHelper ? AppBaseHelper->CurrencyFactor() : 100;
}

} // namespace

void TDocHelper::SayMoneyValue(Money Value, QString &Text) const
{
    Text = ::SayMoneyValue(Value, appDecimals(), appCurrencyFactor(), Lang() == loArabic);
}

void TDocHelper::SayMoneyValue(TLangOption ALang, QString &Text, Money Value) const
{
    Text = ::SayMoneyValue(Value, appDecimals(), appCurrencyFactor(), ALang == loArabic);
}

void TDocHelper::MySayMoneyValue(const QString &Text, QString &Result) const
{
    // Text that is empty or no amount is handed back as it came, so "abc" stays "abc".
    Result = Text;
    if (Text.isEmpty())
        return;
    bool ok = false;
    const Money m = Money::fromString(Text.trimmed(), &ok);
    if (!ok)
        return;
    int factor = 100;
    // Unlike SayMoneyValue, this takes the factor straight from the setting, with 100 when it is
    // unreadable.
    if (!readInt(SettingValue(QStringLiteral("CurrencyFactor")), factor))
        factor = 100;
    Result = ::SayMoneyValue(m, appDecimals(), factor, Lang() == loArabic);
}

int TDocHelper::FundSide(double Value)
{
    // Amounts this close to zero count as settled, so a rounding rest such as -0.0000005 gives 0
    // and not -1.
    if (std::fabs(Value) < 0.000001)
        return 0;
    return Value < 0 ? -1 : 1;
}

QString TDocHelper::MsgIds(int Side)
{
    if (Side < 0)
        return QStringLiteral("Debit");
    if (Side > 0)
        return QStringLiteral("Credit");
    return QStringLiteral("0");
}

namespace {

QString sideText(int Side)
{
    // The side's word doubles as the lookup key, so it still serves as readable text when no
    // translation is found.
    const QString key = TDocHelper::MsgIds(Side);
    if (GeneralTexts) {
        const QString t = GeneralTexts->Values(key);
        if (!t.isEmpty())
            return t;
    }
    return key;
}

Money absMoney(double V)
{
    return Money::fromDouble(std::fabs(V));
}

} // namespace

void TDocHelper::FormatCustFund(QString &Text, double Value) const
{
    // The sign moves into the word: -250 is written as 250 followed by the text for "Debit", and
    // 250 by the one for "Credit".
    Text = MoneyFmt(-1, absMoney(Value)) + QLatin1Char(' ') + sideText(FundSide(Value));
}

void TDocHelper::SayCustFund(QString &Text, double Value) const
{
    SayCustFund(Lang(), Text, Value);
}

void TDocHelper::SayCustFund(TLangOption ALang, QString &Text, double Value) const
{
    QString words;
    SayMoneyValue(ALang, words, absMoney(Value));
    Text = words + QLatin1Char(' ') + sideText(FundSide(Value));
}

// ---- plausibility checks ---------------------------------------------------------------

bool TDocHelper::ValidateIdenty(const QString &Text)
{
    // Looks at length alone, after trimming: 14 characters or more pass, whatever they are.
    return Text.trimmed().size() >= 14;
}

bool TDocHelper::ValidatePhone(const QString &Text)
{
    return Text.trimmed().size() >= 10;
}

// ---- life ------------------------------------------------------------------------------

void CreateDocHelper()
{
    // Deleting null is harmless on the first call, and later calls replace the old instance.
    // Pointers to the old helper must not be kept across this.
    delete FDocHelper;
    FDocHelper = new TDocHelper(DbReadyNotifier().DbEngine());
}

void FreeDocHelper()
{
    delete FDocHelper;
    FDocHelper = nullptr;
}

void InitializDocHelper()
{
    // With an engine at hand the helper is made at once; otherwise creation waits for the
    // notifier, and FDocHelper stays null until then.
    if (DbReadyNotifier().DbEngine())
        CreateDocHelper();
    else
        DbReadyNotifier().RegisterListner(CreateDocHelper);
}
