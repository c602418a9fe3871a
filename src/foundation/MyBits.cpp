/*
 * Reads and writes single bits of a 64-bit set by splitting it into two 32-bit words, and converts
 * the set to and from hexadecimal text. SetBit and SetHexStr both end in SetValue, the one place
 * that stores the bits and notifies: first the item's own OnChange, then the owning list, which
 * hands the same item to its own handler.
 */
#include "foundation/MyBits.h"

#include "foundation/Errors.h"

bool TMyBits::GetBit32(quint32 ABits, int Index)
{
    return Index >= 0 && Index < 32 && (ABits >> Index) & 1u;
}

quint32 TMyBits::SetBit32(quint32 ABits, int Index, bool Value)
{
    if (Index < 0 || Index >= 32)
        return ABits;
    return Value ? (ABits | (1u << Index)) : (ABits & ~(1u << Index));
}

bool TMyBits::GetBit(int Index) const
{
    const quint64 v = quint64(FBits);
    return Index < 32 ? GetBit32(quint32(v), Index) : GetBit32(quint32(v >> 32), Index - 32);
}

void TMyBits::SetBit(int Index, bool Value)
{
    const quint64 v = quint64(FBits);
    quint32 lo = quint32(v), hi = quint32(v >> 32);
    // Bit 40 becomes bit 8 of the high word. An index below 0 or above 63 leaves both words as
    // they were, so SetValue sees no change and notifies nobody.
    if (Index < 32)
        lo = SetBit32(lo, Index, Value);
    else
        hi = SetBit32(hi, Index - 32, Value);
    SetValue(qint64((quint64(hi) << 32) | lo));
}

void TMyBits::SetValue(qint64 AValue)
{
    if (AValue == FBits)
        return;
    FBits = AValue;
    if (OnChange)
        OnChange(this);
    if (FOwner)
        FOwner->ChildChanged(this);
}

namespace {
quint32 hexWord(const QString &s)
{
    bool ok = false;
    const quint64 v = s.toULongLong(&ok, 16);
    // toULongLong would accept a sign or surrounding blanks, so both are refused here; empty text
    // already fails the conversion.
    if (!ok || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) || v > 0xFFFFFFFFull
        || s.trimmed() != s)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return quint32(v);
}
} // namespace

void TMyBits::SetHexStr(const QString &AValue)
{
    const QString s = AValue.toLower();
    quint32 hi = 0, lo;
    // "100000001a" splits into "10" and "0000001a": high word 16, low word 26.
    if (s.size() > 8) {
        hi = hexWord(s.left(s.size() - 8));
        lo = hexWord(s.right(8));
    } else {
        lo = hexWord(s);
    }
    SetValue(qint64((quint64(hi) << 32) | lo));
}

QString TMyBits::HexStr() const
{
    const quint64 v = quint64(FBits);
    const quint32 hi = quint32(v >> 32), lo = quint32(v);
    if (hi == 0)
        return QStringLiteral("%1").arg(lo, 8, 16, QLatin1Char('0')).toUpper();
    return (QString::number(hi, 16) + QStringLiteral("%1").arg(lo, 8, 16, QLatin1Char('0'))).toUpper();
}

TMyBits *TMyBitsList::Add(const Factory &AClass)
{
    std::unique_ptr<TMyBits> item = AClass ? AClass() : std::make_unique<TMyBits>();
    item->FOwner = this;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TMyBitsList::ChildChanged(TMyBits *Sender)
{
    if (OnChange)
        OnChange(Sender);
}
