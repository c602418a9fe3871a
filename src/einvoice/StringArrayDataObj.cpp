#include "einvoice/StringArrayDataObj.h"

#include <QLocale>

#include "appcore/AppBaseHelper.h"

void TStringArrayDataObj::CreateCount(int Count)
{
    FModified = false;
    FCanModify = true;
    FCount = qMax(Count, 0);
    FProps = QStringList(FCount, QString());
}

QString TStringArrayDataObj::GetValueS(int Index) const { return FProps.value(Index); }

Money TStringArrayDataObj::GetValueC(int Index) const
{
    bool ok = false;
    const Money m = Money::fromString(GetValueS(Index).trimmed(), &ok);
    return ok ? m : Money();
}

int TStringArrayDataObj::GetValueI(int Index) const
{
    bool ok = false;
    const int v = GetValueS(Index).trimmed().toInt(&ok);
    return ok ? v : 0;
}

double TStringArrayDataObj::GetValueD(int Index) const
{
    bool ok = false;
    const double v = GetValueS(Index).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

void TStringArrayDataObj::SetValueS(int Index, const QString &Value)
{
    if (!GetCanModify() || Index < 0 || Index >= FCount || FProps.at(Index) == Value)
        return;
    FModified = true;
    FProps[Index] = Value;
    if (OnValueChange)
        OnValueChange(this, Index);
}

// The application's money format with its default digits.
void TStringArrayDataObj::SetValueC(int Index, Money Value) { SetValueS(Index, MoneyFmt(Value)); }

void TStringArrayDataObj::SetValueD(int Index, double Value)
{
    SetValueS(Index, QString::number(Value, 'g', QLocale::FloatingPointShortest));
}

void TStringArrayDataObj::DoCopy(const TStringArrayDataObj *Source, TStringArrayDataObj *Target)
{
    if (!Source || !Target || Source->FCount != Target->FCount)
        return;
    Target->FProps = Source->FProps;
}

void TStringArrayDataObj::ClearData()
{
    FModified = false;
    FProps = QStringList(FCount, QString());
}
