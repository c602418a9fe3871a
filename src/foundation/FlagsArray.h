#pragma once

#include <QtGlobal>

// Index of a flag: 0 to 63. Only 0 to 62 can hold a flag; bit 63 stays clear so that the
// value is never negative.
using TFlagsIndex = int;

// Up to 63 boolean flags in one 64-bit value: which record-set columns are numeric,
// which table fields changed or are read-only.
class TFlagsArray
{
public:
    TFlagsArray() = default;

    void Clear() { FFlags = 0; }
    bool GetFlags(TFlagsIndex i) const;
    void SetFlags(TFlagsIndex i, bool Value);
    void SetFlage(TFlagsIndex i);
    void ClearFlage(TFlagsIndex i);
    void SetAllFlags(bool Value);
    bool Modified() const { return FFlags != 0; }

    qint64 FlagsValue() const { return FFlags; }
    void SetFlagsValue(qint64 Value) { FFlags = Value & AllFlags; }

    static constexpr qint64 AllFlags = 0x7FFFFFFFFFFFFFFFLL;

private:
    qint64 FFlags = 0;
};
