#pragma once

#include <QString>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"

class QLabel;
class TAbstractDbEngine;
class TAppBaseHelper;
class TLocalConfig;
class TSettingsList;
class TSimpleStringList;
struct TUser;

// Writes log lines of documents into the application's log.
class TMyLogger : public TCustomLogger
{
public:
    void DoLog(const QString &Text) override;
};

// The process-wide helper of documents, modules and document tools: company settings,
// money and price precision, rounding, the default VAT, amounts in words, balance texts,
// the current user and language, named SQL texts and the log. A database object of its
// own on the program's engine, for the class-level queries of documents.
class TDocHelper : public TDbObject
{
public:
    explicit TDocHelper(TAbstractDbEngine *Engine);
    ~TDocHelper() override;
    QString ClassName() const override { return QStringLiteral("TDocHelper"); }

    void DoLog(const QString &Text) override;

    // --- settings and texts ---
    TSettingsList *Settings() const { return FSettings; }
    TLocalConfig *LSettings() const;
    // True when the setting's value is "1".
    bool IsSet(const QString &Name) const;
    QString SettingValue(const QString &Name) const;
    // Stores a company setting; the in-memory list takes the value only when the row was
    // written.
    bool SetAppSettings(const QString &Name, const QString &Value);
    void GetSql(const QString &Name, QString &Sql);
    void GetRawSql(const QString &Name, QString &Sql);
    TLangOption Lang() const;
    TUser *User() const;
    TAppBaseHelper *OldHelper() const;
    TSimpleStringList *GetGeneralTexts() const;

    // --- precision and rounding ---
    // "CurrencyDigits": "system" gives the workstation's currency decimals, a number gives
    // itself, anything else 2.
    int Decimals() const;
    int GetDecimals() const { return Decimals(); }
    // 6 with "SalesVatInPrice" on; else "PriceCurrencyDigits", or Decimals when not a number.
    int DecimalsPrice() const;
    int GetDecimalsPrice() const { return DecimalsPrice(); }
    // Rounded to the application's money decimals, exact halves to the even neighbour.
    Money MyRound(Money Value) const;
    int CompareFloat(double A, double B) const;
    static bool InRange(double X, double Lo, double Hi) { return Lo <= X && X <= Hi; }
    QString MoneyFmt(int Digits, Money Value) const;
    QString MoneyFmtPrice(double Value) const;

    // --- default VAT (a percent) ---
    // The standard-rate slice ('S') read once per run; while it gives 0 the setting
    // "VatPercentage" is used.
    Money GetDefaultVat();
    Money DefaultVat() { return GetDefaultVat(); }
    // Forgets the cached value (tests, settings reloaded).
    void ResetDefaultVat() { FDefVat = Money::fromRaw(-Money::Scale); }

    // --- amounts in words and balances ---
    void SayMoneyValue(Money Value, QString &Text) const;
    void SayMoneyValue(TLangOption Lang, QString &Text, Money Value) const;
    // Report text formatter: the amount of Text in words; Text unchanged when not an amount.
    void MySayMoneyValue(const QString &Text, QString &Result) const;
    // The absolute value in the money format, a blank and the text of its side.
    // Balances come from sums of amounts, so they are taken as numbers.
    void FormatCustFund(QString &Text, double Value) const;
    // The label's colour follows the plain sign: red below zero, black at zero, green above.
    void DisplayCustFund(QLabel *Label, double Value) const;
    void SayCustFund(QString &Text, double Value) const;
    void SayCustFund(TLangOption Lang, QString &Text, double Value) const;
    // Side of a balance: -1, 0 (below 0.000001 in size) or 1.
    static int FundSide(double Value);
    // The key of a side's text: "Debit", "0", "Credit".
    static QString MsgIds(int Side);

    // --- plausibility checks ---
    virtual bool ValidateIdenty(const QString &Text);
    virtual bool ValidatePhone(const QString &Text);

protected:
    std::unique_ptr<TCustomLogger> CreateLogger() override { return std::make_unique<TMyLogger>(); }

    TSettingsList *FSettings = nullptr;
    Money FDefVat = Money::fromRaw(-Money::Scale);
};

// The one document helper of the program (none before the database is ready).
extern TDocHelper *FDocHelper;
// Makes the helper on the notifier's engine now, or once the database becomes ready.
void InitializDocHelper();
void CreateDocHelper();
void FreeDocHelper();
