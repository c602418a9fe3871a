#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class TMyBitsList;

// An option set of 64 bits with change notification and a hexadecimal text form (the
// form in which option sets are stored in the database). Bits 0-31 live in the low
// 32-bit word, 32-63 in the high word.
class TMyBits
{
public:
    TMyBits() = default;
    virtual ~TMyBits() = default;
    TMyBits(const TMyBits &) = delete;
    TMyBits &operator=(const TMyBits &) = delete;

    bool GetBit(int Index) const;
    void SetBit(int Index, bool Value);
    static bool GetBit32(quint32 ABits, int Index);
    static quint32 SetBit32(quint32 ABits, int Index, bool Value);

    qint64 Value() const { return FBits; }
    void SetValue(qint64 AValue);
    // "1a" gives 26; more than 8 digits: the digits before the last 8 are the high word.
    // Text that is not hexadecimal raises EConvertError and leaves the value unchanged.
    void SetHexStr(const QString &AValue);
    QString HexStr() const;
    qint64 DoAnd(qint64 AValue) const { return FBits & AValue; }

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    std::function<void(TMyBits *Sender)> OnChange;

private:
    friend class TMyBitsList;
    qint64 FBits = 0;
    int FTag = 0;
    TMyBitsList *FOwner = nullptr;
};

// Owns several option sets and reports a change of any of them.
class TMyBitsList
{
public:
    using Factory = std::function<std::unique_ptr<TMyBits>()>;

    // Appends a new item made by AClass (a plain TMyBits when none is given).
    TMyBits *Add(const Factory &AClass = {});
    TMyBits *GetItems(int Index) const { return FItems.at(size_t(Index)).get(); }
    int Count() const { return int(FItems.size()); }
    void ChildChanged(TMyBits *Sender);

    std::function<void(TMyBits *Sender)> OnChange;

private:
    std::vector<std::unique_ptr<TMyBits>> FItems;
};
