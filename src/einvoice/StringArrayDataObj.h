#pragma once

// A small record of a fixed number of values, each kept as text and addressed by index,
// with typed readers and writers, a modified flag, a write lock and a change event. The
// e-invoicing unit classes are built on it, each fixing its count and naming the indexes.

#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/Money.h"

class TStringArrayDataObj
{
public:
    using TValueChange = std::function<void(TStringArrayDataObj *Sender, int Index)>;

    explicit TStringArrayDataObj(int Count = 0) { CreateCount(Count); }
    virtual ~TStringArrayDataObj() = default;
    TStringArrayDataObj(const TStringArrayDataObj &) = delete;
    TStringArrayDataObj &operator=(const TStringArrayDataObj &) = delete;

    virtual bool GetCanModify() const { return FCanModify; }
    virtual QString GetValueS(int Index) const;
    // The text as a decimal number rounded to four decimals; 0 when it is not one.
    virtual Money GetValueC(int Index) const;
    // True when the integer value is greater than 0.
    virtual bool GetValueB(int Index) const { return GetValueI(Index) > 0; }
    // The text as a whole number; 0 when it is not one.
    virtual int GetValueI(int Index) const;
    virtual double GetValueD(int Index) const;
    virtual int GetValueId(int Index) const { return GetValueI(Index); }
    // Every writer goes through SetValueS: nothing happens while locked or when the text
    // does not change; otherwise the object is modified and OnValueChange is called.
    virtual void SetValueS(int Index, const QString &Value);
    virtual void SetValueC(int Index, Money Value);
    virtual void SetValueB(int Index, bool Value) { SetValueS(Index, Value ? QStringLiteral("1") : QStringLiteral("0")); }
    virtual void SetValueI(int Index, int Value) { SetValueS(Index, QString::number(Value)); }
    virtual void SetValueD(int Index, double Value);
    virtual void SetValueId(int Index, quint32 Value) { SetValueS(Index, QString::number(Value)); }
    int PropsCount() const { return FCount; }
    // Every text of Source into Target when both have the same count (no lock, no event,
    // the modified flag unchanged).
    static void DoCopy(const TStringArrayDataObj *Source, TStringArrayDataObj *Target);
    virtual void ClearData();
    void CopyFrom(const TStringArrayDataObj *Source) { DoCopy(Source, this); }
    void CopyTo(TStringArrayDataObj *Target) const { DoCopy(this, Target); }

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    void SetCanModify(bool Value) { FCanModify = Value; }
    TValueChange OnValueChange;

protected:
    void CreateCount(int Count);
    // The stored text, without the readers' conversions.
    QString RawValue(int Index) const { return FProps.value(Index); }

private:
    bool FModified = false;
    int FCount = 0;
    QStringList FProps;
    bool FCanModify = true;
};
