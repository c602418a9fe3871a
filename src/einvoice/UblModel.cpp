/*
 * Computes the amounts of an invoice held in memory and turns amounts, prices and type codes into
 * the text the invoice states. Prices and quantities become line amounts, these and the document's
 * allowances and charges are gathered per VAT category, and the categories are summed into the
 * totals. TUblInvoiceData owns the parts and wires the raw pointers through which a line finds the
 * supported categories and the standard percentage. Fill the header and lines first, run
 * CalcTotals to rebuild the used categories, then hand those to BuildVatTotals.
 */
#include "einvoice/UblModel.h"

#include <QLocale>
#include <cmath>

#include "einvoice/UblInvoiceBase.h"

const QString ZatcaInitialPIH =
    QStringLiteral("NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ==");

namespace {

// The exact quotient n / d (d > 0) rounded half to even.
__int128 divHalfEven(__int128 n, __int128 d)
{
    // Division truncates toward zero and the remainder takes the sign of n, so r is made positive
    // for the comparison. For -7 / 2, q is -3 and r becomes 1: a tie with an odd q, which moves
    // away from zero to -4. For 5 / 2 the tie finds q = 2 already even and keeps it.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    // Comparing r with d - r finds the half without doubling r or needing an even d.
    const __int128 rest = d - r;
    if (r > rest || (r == rest && (q & 1) != 0)) {
        // The direction must come from n, because q has no sign when it is 0: -3 / 4 truncates to
        // 0 and has to become -1.
        if (n < 0)
            --q;
        else
            ++q;
    }
    return q;
}

// Categories are named by at most three characters.
QString categoryCode(const QString &Code) { return Code.left(3); }

} // namespace

Money RoundTo2Digit(Money Value) { return Value.rounded(2); }

Money RoundedProduct(Money A, Money B, qint64 Divisor)
{
    // A zero divisor yields 0 instead of a division fault.
    if (Divisor == 0)
        return Money();
    // A × B is in units of 1e-8; cents are 1e-2 of the unit: divide by 1e6 × Divisor.
    __int128 n = __int128(A.raw()) * __int128(B.raw());
    __int128 d = __int128(1000000) * __int128(Divisor);
    // divHalfEven requires a positive divisor, so a negative one passes its sign to n.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // 15 % of 10.10 arrives as 150000 × 101000 with Divisor 100: 15150000000 / 100000000 is 151.5,
    // a tie that goes to the even 152, or 1.52. For 10.30 the tie 154.5 goes to 154, or 1.54.
    const __int128 cents = divHalfEven(n, d);
    const __int128 raw = cents * 100;
    // The range is tested while the value still has 128 bits; narrowing first would lose the high
    // bits unnoticed.
    if (raw > __int128(std::numeric_limits<qint64>::max()) || raw < __int128(std::numeric_limits<qint64>::min()))
        throw EMoneyOverflow("Money: amount out of range");
    return Money::fromRaw(qint64(raw));
}

namespace {

// The digits of V after whatever Out holds.
void appendDigits(TAsciiNumber &Out, quint64 V)
{
    // Digits come out lowest first, so they are collected here and copied in reverse. A quint64
    // has at most 20 digits, which fit. The do loop runs once even for 0, so a zero whole part is
    // written as "0".
    char d[24];
    int n = 0;
    do {
        d[n++] = char('0' + V % 10);
        V /= 10;
    } while (V > 0);
    while (n > 0)
        Out.Buf[Out.Len++] = d[--n];
}

} // namespace

TAsciiNumber UblAmountChars(Money Value)
{
    // Sign and digits are both taken from the rounded value, so -0.004 is written as "0.00"
    // without a minus. -12.345 rounds to -12.34 and gives 1234 cents, then "-12.34".
    const qint64 raw = RoundTo2Digit(Value).raw();
    // The magnitude is formed in unsigned arithmetic because negating the smallest qint64 would
    // overflow.
    const quint64 a = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    const quint64 cents = a / 100;
    TAsciiNumber out;
    if (raw < 0)
        out.Buf[out.Len++] = '-';
    appendDigits(out, cents / 100);
    out.Buf[out.Len++] = '.';
    out.Buf[out.Len++] = char('0' + (cents % 100) / 10);
    out.Buf[out.Len++] = char('0' + cents % 10);
    return out;
}

QString UblAmountText(Money Value) { return UblAmountChars(Value).ToString(); }

TUblPrice::TUblPrice(Money Value)
{
    constexpr qint64 factor = Scale / Money::Scale;
    // The price scale leaves fewer whole digits than Money has: a price ends near 92 billion, so a
    // large but valid amount can raise here.
    if (__builtin_mul_overflow(Value.raw(), factor, &FRaw))
        throw EMoneyOverflow("Price: out of range");
}

TUblPrice TUblPrice::fromDouble(double Value)
{
    const double scaled = Value * double(Scale);
    // The limit lies just below the largest qint64, which keeps the cast below defined. NaN and
    // infinity are caught by isfinite, since a NaN would pass the size comparison.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw EMoneyOverflow("Price: out of range");
    // nearbyint rounds an exact half to the even neighbour.
    return fromRaw(qint64(std::nearbyint(scaled)));
}

TAsciiNumber TUblPrice::Chars() const
{
    const quint64 a = FRaw < 0 ? quint64(0) - quint64(FRaw) : quint64(FRaw);
    TAsciiNumber out;
    if (FRaw < 0)
        out.Buf[out.Len++] = '-';
    appendDigits(out, a / quint64(Scale));
    out.Buf[out.Len++] = '.';
    // Eight decimals less their trailing zeros, two at least.
    quint64 f = a % quint64(Scale);
    // 10.73478 has the fraction 73478000, which loses three zeros and keeps five digits. A whole
    // price stops at two digits and ends in ".00".
    int digits = 8;
    while (digits > 2 && f % 10 == 0) {
        f /= 10;
        --digits;
    }
    // Filling from the right keeps the fraction's leading zeros: for 10.05, f is 5 with two digits
    // left, written as "05". Len moves on only afterwards, as the positions are counted from it.
    for (int i = digits - 1; i >= 0; --i) {
        out.Buf[out.Len + i] = char('0' + f % 10);
        f /= 10;
    }
    out.Len += digits;
    return out;
}

QString TUblPrice::Text() const { return Chars().ToString(); }

Money TUblPrice::Times(double Qty) const
{
    // price (1e-8) x quantity (1e-4) is in units of 1e-12; cents are 1e-2: divide by 1e10.
    const __int128 n = __int128(FRaw) * __int128(Money::fromDouble(Qty).raw());
    // The quantity was first brought to four decimals by Money. A price of 10.73478 times 3 is
    // 1073478000 × 30000, which divided by 1e10 is 3220.434, so 3220 cents or 32.20.
    const __int128 cents = divHalfEven(n, __int128(10000000000LL));
    const __int128 raw = cents * 100;
    if (raw > __int128(std::numeric_limits<qint64>::max()) || raw < __int128(std::numeric_limits<qint64>::min()))
        throw EMoneyOverflow("Money: amount out of range");
    return Money::fromRaw(qint64(raw));
}

QString UblQuantityText(double Qty)
{
    // Fixed notation: a large quantity never turns into an exponent.
    return QString::number(Qty, 'f', QLocale::FloatingPointShortest);
}

// ---------------------------------------------------------------------------------------
// Parties

void TUblLocation::ClearData()
{
    city.clear();
    city_subdivision.clear();
    Street.clear();
    Plot_identification.clear();
    Building.clear();
    Postal_zone.clear();
    Country_Subentity.clear();
    CountryId = QStringLiteral("SA");
}

void TUblLocation::LoadFromJson(const TJsonDoc &Json)
{
    // Reads one member as text. A null member, or a Json that is not an object, gives an empty
    // text like a missing member; a value of another type is given as its JSON text, so the number
    // 1234 reads as "1234".
    auto member = [&Json](const char *Name) -> QString {
        if (!Json.is_object())
            return {};
        const auto it = Json.find(Name);
        if (it == Json.end() || it->is_null())
            return {};
        if (it->is_string())
            return QString::fromStdString(it->get<std::string>());
        return QString::fromStdString(it->dump());
    };
    city = member("CityName");
    city_subdivision = member("CitySubdivisionName");
    Street = member("StreetName");
    Plot_identification = member("PlotIdentification");
    Building = member("BuildingNumber");
    Postal_zone = member("PostalZone");
    // This replaces the "SA" set by ClearData, also with an empty text when the member is absent.
    CountryId = member("CountryId");
    Country_Subentity = member("CountrySubentity");
}

TUblBaseCustomerInfo::TUblBaseCustomerInfo() : FLocation(std::make_unique<TUblLocation>()) {}

bool TUblBaseCustomerInfo::GetIdTypeData(QString &Id, QString &Scheme) const
{
    // On false, Id and Scheme stay untouched, so a caller must test the result before using them.
    if (FVAT_number.isEmpty())
        return false;
    Id = FVAT_number;
    Scheme = QStringLiteral("TIN");
    return true;
}

void TUblBaseCustomerInfo::GetIdTypeDataNone(QString &Id, QString &Scheme)
{
    Id = QStringLiteral("0");
    Scheme = QStringLiteral("OTH");
}

void TUblBaseCustomerInfo::ClearData()
{
    FLocation->ClearData();
    FVAT_name.clear();
    FVAT_number.clear();
}

bool TUblCustomerInfo::GetIdTypeData(QString &Id, QString &Scheme) const
{
    // The VAT number takes precedence; the identity number is used only when there is none, with
    // scheme "NAT" unless a type was given.
    if (TUblBaseCustomerInfo::GetIdTypeData(Id, Scheme))
        return true;
    if (IdentityNo.isEmpty())
        return false;
    Id = IdentityNo;
    Scheme = IdentityType.isEmpty() ? QStringLiteral("NAT") : IdentityType;
    return true;
}

void TUblCustomerInfo::ClearData()
{
    TUblBaseCustomerInfo::ClearData();
    IdentityNo.clear();
    IdentityType.clear();
}

bool TUblEGSUnitInfo::GetIdTypeData(QString &Id, QString &Scheme) const
{
    // The unit is identified by CRN_number alone; the base class's choice of the VAT number is not
    // consulted.
    Id = CRN_number;
    Scheme = QStringLiteral("CRN");
    return true;
}

// ---------------------------------------------------------------------------------------
// Allowances and charges

void TUblAllowanceCharge::ClearData()
{
    FAmount = Money();
    FFactor = Money();
    FBaseAmount = Money();
    FVAT_Type = QStringLiteral("S");
}

Money TUblAllowanceCharge::GetAmount() const
{
    // A given amount wins over the calculation. Otherwise the factor is a plain multiplier, not a
    // percentage: base 200.00 and factor 0.05 give 10.00.
    if (FAmount != Money())
        return RoundTo2Digit(FAmount);
    return RoundedProduct(FBaseAmount, FFactor);
}

TUblAllowanceCharges::TUblAllowanceCharges(int Count)
{
    for (int i = 0; i < Count; ++i)
        FItems.push_back(std::make_unique<TUblAllowanceCharge>());
}

TUblAllowanceCharge *TUblAllowanceCharges::AddItem(const QString &ReasonCode, const QString &Reason, Money BaseAmount,
                                                   Money Amount, Money Factor)
{
    // Callers must be ready for null: an item without any amount is not stored.
    if (Amount == Money() && BaseAmount == Money())
        return nullptr;
    auto item = std::make_unique<TUblAllowanceCharge>();
    item->IsCharge = ItemsAreCharges();
    item->FReasonCode = ReasonCode;
    item->FReason = Reason;
    item->FBaseAmount = BaseAmount;
    item->FAmount = Amount;
    item->FFactor = Factor;
    FItems.push_back(std::move(item));
    // The list owns the item. The pointer survives later additions, because the items are held by
    // pointer, and ends with Clear. The item's category is "S" until SetVAT_Type changes it.
    return FItems.back().get();
}

Money TUblAllowanceCharges::Sum() const
{
    // Items are rounded before they are added, so the sum agrees with the amounts stated one by
    // one: two of 0.125 give 0.24, not 0.25.
    Money sum;
    for (const auto &item : FItems)
        sum += item->GetAmount();
    return sum;
}

// ---------------------------------------------------------------------------------------
// VAT categories

void TUblVatCatItem::ClearData()
{
    FPercent = Money();
    FLineNetAmount = Money();
    FDocCharge = Money();
    FDocDiscount = Money();
}

// Document charges raise the taxable amount of their category and document allowances lower it.
Money TUblVatCatItem::TaxableAmount() const { return RoundTo2Digit(LineNetAmount() + DocCharge() - DocAllowance()); }

// A negative stored percentage counts as 0.
Money TUblVatCatItem::Percentage() const { return FPercent < Money() ? Money() : FPercent; }

Money TUblVatCatItem::VatAmount() const
{
    // A VAT amount booked by the document replaces the product, even when the two differ.
    if (FDocVat)
        return RoundTo2Digit(*FDocVat);
    return RoundedProduct(Percentage(), TaxableAmount(), 100);
}

TUblVatCatItem *TUblVatCatItems::AddItem(const QString &Code, const QString &ReasonCode, Money Percent,
                                         const QString &ReasonText)
{
    // The first caller to name a code fixes its percentage and reasons; later arguments for the
    // same code are ignored. The load order in CalcTotals depends on this.
    if (TUblVatCatItem *found = Find(Code))
        return found;
    auto item = std::make_unique<TUblVatCatItem>();
    item->VatType = categoryCode(Code);
    item->FReasonCode = ReasonCode;
    item->FPercent = Percent;
    item->FReasonText = ReasonText;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

int TUblVatCatItems::IndexOf(const QString &Code) const
{
    // The code is cut as AddItem cuts it, so a longer code still finds the category stored under
    // its first three characters.
    const QString code = categoryCode(Code);
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->VatType == code)
            return int(i);
    return -1;
}

int TUblVatCatItems::IndexOfPercent(Money Percent) const
{
    // When several categories share a percentage, such as 0, their order in the list decides.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Percentage() == Percent)
            return int(i);
    return -1;
}

TUblVatCatItem *TUblVatCatItems::Find(const QString &Code) const
{
    const int i = IndexOf(Code);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

void TUblVatCatItems::LoadFromVatItems(const TUblVatCatItems &Items)
{
    for (const auto &item : Items.FItems)
    {
        // Only the description of the category and its booked VAT are taken over; the line and
        // document amounts of a new entry start at 0 for the later loads to fill.
        TUblVatCatItem *used = AddItem(item->VatType, item->FReasonCode, item->FPercent, item->FReasonText);
        if (item->FDocVat)
            used->FDocVat = item->FDocVat;
    }
}

void TUblVatCatItems::LoadFromInvLines(TUblInvoiceLines &Lines)
{
    // The percentage is read before the code: reading the code may fill it in from the
    // percentage, and reading the percentage may fill it in from the code.
    for (int i = 0; i < Lines.Count(); ++i) {
        TUblInvoiceLine *line = Lines.Items(i);
        const Money percent = line->VAT_percent();
        // This pass only makes sure each line's category exists. Both reads may store a filled-in
        // value in the line, which is why Lines is not const.
        AddItem(line->VAT_Type(), percent);
    }
    for (int i = 0; i < Lines.Count(); ++i) {
        TUblInvoiceLine *line = Lines.Items(i);
        if (TUblVatCatItem *item = Find(line->VAT_Type()))
            item->FLineNetAmount += line->LineExtAmount();
    }
}

void TUblVatCatItems::LoadFromDocAllowance(const TUblAllowanceCharges &Charges, const TUblAllowanceCharges &Allowances)
{
    // A category first met here gets 0 %. This load must therefore come after the supported
    // categories and the lines, or "S" could be entered at 0 % and keep it. Charges and Allowances
    // share a base type, so swapping the arguments would compile and reverse their effect.
    for (int i = 0; i < Allowances.Count(); ++i)
        AddItem(Allowances.Items(i)->VAT_Type(), Money());
    for (int i = 0; i < Charges.Count(); ++i)
        AddItem(Charges.Items(i)->VAT_Type(), Money());
    for (int i = 0; i < Allowances.Count(); ++i)
        if (TUblVatCatItem *item = Find(Allowances.Items(i)->VAT_Type()))
            item->FDocDiscount += Allowances.Items(i)->GetAmount();
    for (int i = 0; i < Charges.Count(); ++i)
        if (TUblVatCatItem *item = Find(Charges.Items(i)->VAT_Type()))
            item->FDocCharge += Charges.Items(i)->GetAmount();
}

Money TUblVatCatItems::SumVatAmount() const
{
    Money sum;
    for (const auto &item : FItems)
        sum += item->VatAmount();
    return sum;
}

// ---------------------------------------------------------------------------------------
// Lines

TUblInvoiceLine::TUblInvoiceLine(bool UseLineDiscount, bool UsePriceDiscount, bool UseProps)
    : FVAT_Type(QStringLiteral("Z")), FUsePriceDiscount(UsePriceDiscount), FUseLineDiscount(UseLineDiscount),
      FUseProps(UseProps)
{
    // Lists that were not asked for stay null, and the sums below treat null as 0. The starting
    // code "Z" keeps a percentage of 0 as it is; only "S" draws the standard one.
    if (UsePriceDiscount) {
        FPriceCharges = std::make_unique<TUblCharges>();
        FPriceDiscounts = std::make_unique<TUblAllowances>();
    }
    if (UseLineDiscount) {
        FLineCharges = std::make_unique<TUblCharges>();
        FLineDiscounts = std::make_unique<TUblAllowances>();
    }
    if (UseProps)
        FProperties = std::make_unique<QStringList>();
}

TUblAllowances &TUblInvoiceLine::GetLineDiscounts()
{
    // Creates the list on first use, so line discounts can be added to a line built without them,
    // as AddItem builds it. The accessors for the other lists may return null.
    if (!FLineDiscounts)
        FLineDiscounts = std::make_unique<TUblAllowances>();
    return *FLineDiscounts;
}

Money TUblInvoiceLine::PriceDiscount() const { return FPriceDiscounts ? RoundTo2Digit(FPriceDiscounts->Sum()) : Money(); }

Money TUblInvoiceLine::PriceCharge() const { return FPriceCharges ? RoundTo2Digit(FPriceCharges->Sum()) : Money(); }

TUblPrice TUblInvoiceLine::NetPrice() const { return GrossPrice() - PriceDiscount() + PriceCharge(); }

Money TUblInvoiceLine::LineAllowance() const { return FLineDiscounts ? RoundTo2Digit(FLineDiscounts->Sum()) : Money(); }

Money TUblInvoiceLine::LineCharge() const { return FLineCharges ? RoundTo2Digit(FLineCharges->Sum()) : Money(); }

Money TUblInvoiceLine::LineExtAmount() const
{
    // The price base quantity is always 1.
    const Money amount = FLineAmount ? RoundTo2Digit(*FLineAmount) : NetPrice().Times(FInvoicedQty);
    // Line charges and allowances apply to a document-given amount too. An amount of 32.20 with a
    // charge of 1.00 and an allowance of 2.00 gives 31.20.
    return amount + LineCharge() - LineAllowance();
}

QString TUblInvoiceLine::VAT_Type()
{
    if (FVAT_Type.trimmed().isEmpty()) {
        // "S" is stored first and stays when the line has no owner or invoice, or when no
        // supported category has its percentage. The result is kept in the line, so later calls do
        // not search again.
        FVAT_Type = QStringLiteral("S");
        const TUblVatCatItems *supported = nullptr;
        if (FOwner && FOwner->FInvProps)
            supported = FOwner->FInvProps->FInvData->FSupportedVatItems.get();
        if (supported) {
            const int i = supported->IndexOfPercent(FVAT_percent);
            if (i >= 0)
                FVAT_Type = supported->Items(i)->VatType;
        }
    }
    return FVAT_Type.trimmed();
}

Money TUblInvoiceLine::VAT_percent()
{
    if (FVAT_percent == Money() && FVAT_Type == QLatin1String("S")) {
        // The standard percentage is stored in the line; a later change of the invoice's standard
        // does not reach a line already read. Without an owning invoice it is 15.
        FVAT_percent = FOwner && FOwner->FInvProps ? FOwner->FInvProps->VatPercentStandard()
                                                   : Money::fromRaw(15 * Money::Scale);
    }
    return FVAT_percent;
}

Money TUblInvoiceLine::LineVatAmount()
{
    const Money percent = VAT_percent();
    if (percent == Money())
        return Money();
    // Rounded per line, so the sum over lines can differ from the category's VAT: two lines of
    // 10.10 at 15 % give 1.52 each, 3.04 together, while the category computes 3.03 from 20.20.
    return RoundedProduct(percent, LineExtAmount(), 100);
}

Money TUblInvoiceLine::AmountWithVAT() { return LineExtAmount() + LineVatAmount(); }

TUblInvoiceLine *TUblInvoiceLines::AddItem()
{
    // The header's setting is read at this moment; changing it later does not alter lines already
    // added.
    const bool onItem = FInvProps && FInvProps->FInvData->FDiscountOnItem;
    return Add(std::make_unique<TUblInvoiceLine>(false, onItem, false));
}

TUblInvoiceLine *TUblInvoiceLines::Add(std::unique_ptr<TUblInvoiceLine> Line)
{
    // The owner link leads the line to the supported categories and the standard percentage. Line
    // must not be null, and the list owns it from here on.
    Line->FOwner = this;
    FItems.push_back(std::move(Line));
    return FItems.back().get();
}

// ---------------------------------------------------------------------------------------
// Header

void TUblPayments::ClearData()
{
    FPayments.clear();
    FCancelationReason.clear();
}

void TUblPayments::SetPaymentsCount(int Count)
{
    // Existing codes are dropped even when the count stays the same; all entries start empty.
    FPayments.clear();
    for (int i = 0; i < Count; ++i)
        FPayments.append(QString());
}

void TUblPayments::SetPayment(int Index, const QString &Code)
{
    // An index outside the prepared range is ignored, so SetPaymentsCount has to come first.
    if (Index >= 0 && Index < FPayments.size())
        FPayments[Index] = Code;
}

void TUblPrevInvoiceRefrence::ClearData()
{
    FActive = false;
    FInvoiceNumber.clear();
    FPrevInvHash.clear();
    FPayment_method.clear();
    FPrevInvRefrence_type.clear();
    FReason.clear();
}

void TUblPrevInvoiceRefrence::SetSourceInvData(const QString &InvoiceNumber, const QString &PrevHash,
                                               const QString &PaymentMethod, const QString &RefrenceType,
                                               const QString &Reason)
{
    // Stores the reference only; whether it is active is set separately through SetActive.
    FInvoiceNumber = InvoiceNumber;
    FPrevInvHash = PrevHash;
    FPayment_method = PaymentMethod;
    FPrevInvRefrence_type = RefrenceType;
    FReason = Reason;
}

QString TUblPrevInvoiceRefrence::GetPrevInvHash() const
{
    if (FPrevInvHash.isEmpty() || FPrevInvHash == QLatin1String("0"))
        return ZatcaInitialPIH;
    return FPrevInvHash;
}

TUblInvoicBasicData::TUblInvoicBasicData()
    : FSupportedVatItems(std::make_unique<TUblVatCatItems>()), FInvAllowances(std::make_unique<TUblAllowances>()),
      FInvCharges(std::make_unique<TUblCharges>()), FPayments(std::make_unique<TUblPayments>()),
      FPrevInvRefrence(std::make_unique<TUblPrevInvoiceRefrence>())
{
    // These are plain pointers to a sibling member, so the supported list must be emptied, never
    // replaced, while the allowances and charges exist.
    FInvAllowances->FSupportedVatItems = FSupportedVatItems.get();
    FInvCharges->FSupportedVatItems = FSupportedVatItems.get();
}

void TUblInvoicBasicData::ClearData()
{
    FInvCounter = 0;
    FInvSerial.clear();
    FIssueDate.clear();
    FIssueTime.clear();
    FDeliveryDate.clear();
    FCurrencyId.clear();
    FInvType = uitInvoice;
    FInvSubType = TUblInvSubType();
    FInvRounding = Money();
    FDiscountOnDoc = false;
    FDiscountOnItem = false;
    // The lists are cleared in place, which keeps the pointers set in the constructors valid.
    FInvAllowances->Clear();
    FInvCharges->Clear();
    FSupportedVatItems->Clear();
    FPayments->ClearData();
    FPrevInvRefrence->ClearData();
}

QString TUblInvoicBasicData::InvTypeStr() const
{
    switch (FInvType) {
    case uitDebitNote:
        return QStringLiteral("383");
    case uitCreditNote:
        return QStringLiteral("381");
    case uitInvoice:
        break;
    }
    return QStringLiteral("388");
}

QString TUblInvoicBasicData::InvSubTypeStr() const
{
    QString s = QStringLiteral("0000000");
    // The second character depends on uistTax alone: without it the text has '2'. The flags then
    // fill positions 2 to 6 in the array's order, so uistTax with uistExports gives "0100100".
    s[1] = FInvSubType.Contains(uistTax) ? QLatin1Char('1') : QLatin1Char('2');
    const TUblInvSubTypeId flags[] = {uist3rdParty, uistNominal, uistExports, uistSummary, uistSelfBilled};
    for (int i = 0; i < 5; ++i)
        if (FInvSubType.Contains(flags[i]))
            s[2 + i] = QLatin1Char('1');
    // An export invoice is never self-billed.
    if (s[4] == QLatin1Char('1'))
        s[6] = QLatin1Char('0');
    return s;
}

// ---------------------------------------------------------------------------------------
// Totals and the model

void TUblInvTotals::ClearData()
{
    FPrepaidAmount = Money();
    FRoundingAmount = Money();
    FSumLineNetAmount = Money();
    FSumDocCharge = Money();
    FSumDocAllowance = Money();
    FSumTaxableAmount = Money();
    FSumVatValue = Money();
    FUnTaxableAmount = Money();
}

void TUblInvTotals::BuildVatTotals(const TUblVatCatItems &Items)
{
    // This also resets the prepaid and rounding amounts, so they must be set after this call to
    // count in the due amount.
    ClearData();
    for (int i = 0; i < Items.Count(); ++i) {
        const TUblVatCatItem *item = Items.Items(i);
        FSumLineNetAmount += item->LineNetAmount();
        FSumDocAllowance += item->DocAllowance();
        FSumDocCharge += item->DocCharge();
        // The category amounts are already rounded, so the totals equal the sum of the figures
        // stated per category.
        FSumTaxableAmount += item->TaxableAmount();
        FSumVatValue += item->VatAmount();
        // Categories at 0 % are counted in the taxable sum as well as here.
        if (item->Percentage() == Money())
            FUnTaxableAmount += item->TaxableAmount();
    }
}

TUblInvoiceData::TUblInvoiceData(TUBlInvoiceBase *InvObj)
    : FInvObj(InvObj), FInvData(std::make_unique<TUblInvoicBasicData>()),
      FCustomer(std::make_unique<TUblCustomerInfo>()), FInvLines(std::make_unique<TUblInvoiceLines>()),
      FInvTot(std::make_unique<TUblInvTotals>()), FVatItems(std::make_unique<TUblVatCatItems>())
{
    // The parts refer back to this object by plain pointer and own nothing through it. The
    // document's allowances and charges also point at FVatItems, which is therefore refilled in
    // place.
    FVatItems->FInvProps = this;
    FInvTot->FInvProps = this;
    FInvLines->FInvProps = this;
    FInvData->FSupportedVatItems->FInvProps = this;
    FInvData->FInvAllowances->FUsedVatItems = FVatItems.get();
    FInvData->FInvCharges->FUsedVatItems = FVatItems.get();
}

void TUblInvoiceData::ClearData()
{
    FInvLines->Clear();
    FVatItems->Clear();
    FInvData->ClearData();
    FInvTot->ClearData();
}

void TUblInvoiceData::CalcTotals()
{
    if (FInvData->FCurrencyId.isEmpty())
        FInvData->FCurrencyId = QStringLiteral("SAR");
    // Starting from an empty list makes repeated runs give the same amounts, but pointers to
    // earlier used categories become invalid.
    FVatItems->Clear();
    // The supported categories go first so that their percentages and reasons prevail, then the
    // lines, then the document amounts. A supported category that nothing uses remains with zero
    // line and document amounts. FInvTot is not updated here.
    FVatItems->LoadFromVatItems(*FInvData->FSupportedVatItems);
    FVatItems->LoadFromInvLines(*FInvLines);
    FVatItems->LoadFromDocAllowance(*FInvData->FInvCharges, *FInvData->FInvAllowances);
}

Money TUblInvoiceData::VatPercentStandard() const
{
    return FInvObj ? FInvObj->GetVatPercentStandard() : Money::fromRaw(15 * Money::Scale);
}
