/*
 * Works out a line's quantity from texts kept in a properties list. The calculators hold no values
 * of their own: setters write text into the list and getters parse it again, so a change to the
 * list shows in the next GetQty. Count calculators divide the pieces by a factor, while measured
 * ones multiply the pieces by the size of one. A registry maps an item nature to a factory and has
 * to be filled by RegisterQtyCalculators before lookups can succeed. ExecuteQtyCalcDialog ties a
 * line, its calculator and the dialog together and writes the result back to the line.
 */
#include "stores/QtyCalculators.h"

#include <cmath>

#include "stores/ItemProps.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"

namespace {

const QString kN = QStringLiteral("N");
const QString kW = QStringLiteral("W");
const QString kL = QStringLiteral("L");
const QString kH = QStringLiteral("H");
const QString kSS = QStringLiteral("SS");
const QString kFactor = QStringLiteral("SaleUntFactor");

double calcRound3(double V)
{
    return ToMoney4(V).rounded(3).toDouble();
}

// A number in its shortest text, C locale.
QString calcNumText(double V)
{
    // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 is written as
    // 0.3.
    return QString::number(V, 'g', 15);
}

} // namespace

TCreateQtyCalcDialog FCreateQtyCalcDialog;

// ---- TQtyBaseCalculator ------------------------------------------------------------

QString TQtyBaseCalculator::Value(const QString &Name) const
{
    return FProps ? FProps->GetValues(Name) : QString();
}

void TQtyBaseCalculator::WriteValue(const QString &Name, const QString &Text)
{
    if (FProps)
        FProps->SetValues(Name, Text);
}

// Only a missing or unreadable count falls back to 1; a stored 0 or negative number is returned as
// it is. A text such as "2.0" is no integer for toInt and therefore also gives 1.
int TQtyBaseCalculator::ReadCount(const TCustomProps *Props)
{
    if (!Props)
        return 1;
    bool ok = false;
    const int n = Props->GetValues(kN).trimmed().toInt(&ok);
    return ok ? n : 1;
}

// Gives 0 for a missing list, an absent or unreadable value, and for infinity or NaN, so one bad
// text cannot spread through the products and sums built on it. The decimal mark has to be a
// point, which is how the setters write it.
double TQtyBaseCalculator::ReadNumber(const TCustomProps *Props, const QString &Name)
{
    if (!Props)
        return 0;
    bool ok = false;
    const double v = Props->GetValues(Name).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int TQtyBaseCalculator::GetCount() const
{
    return ReadCount(FProps);
}

void TQtyBaseCalculator::SetCount(int Value)
{
    WriteValue(kN, QString::number(Value));
}

// Without a piece size to respect, any quantity counts as exact and both bounds equal it.
bool TQtyBaseCalculator::Predict(double Qty, double &Lower, double &Upper)
{
    Lower = Upper = Qty;
    return true;
}

void TQtyBaseCalculator::MergeProps(const TCustomProps *Props, QString &Text) const
{
    (void)Props;
    Text.clear();
}

void TQtyBaseCalculator::ReadProp(int Index, QString &Text) const
{
    Text = Index == 1 ? QString::number(GetCount()) : QString();
}

// ---- TQtyCountCalculator -----------------------------------------------------------

double TQtyCountCalculator::GetFactor() const
{
    // A factor of 0 would divide by zero: it counts as 1, like an absent one.
    const double f = ReadNumber(FProps, kFactor);
    return f != 0 ? f : 1;
}

void TQtyCountCalculator::SetFactor(double Value)
{
    WriteValue(kFactor, calcNumText(Value));
}

float TQtyCountCalculator::GetQty() const
{
    // GetFactor is virtual, so ceramics divide by their carton factor here. It must not return 0.
    return float(GetCount() / GetFactor());
}

bool TQtyCountCalculator::Predict(double Qty, double &Lower, double &Upper)
{
    const double f = GetFactor();
    // Cut to whole pieces; the small allowance keeps a product such as 2.3 x 10 that the
    // binary fraction leaves at 22.999... from losing a whole piece.
    const double c = std::floor(Qty * f + 1e-6);
    if (Qty - c / f < 0.001) {
        Lower = Upper = Qty;
        return true;
    }
    Lower = calcRound3(c / f);
    Upper = calcRound3((c + 1) / f);
    return false;
}

void TQtyCountCalculator::MergeProps(const TCustomProps *Props, QString &Text) const
{
    // Takes the stored text as it is, so an absent count gives an empty text here and not the 1
    // that ReadCount would supply.
    Text = Props ? Props->GetValues(kN) : QString();
}

void TQtyCountCalculator::ReadProp(int Index, QString &Text) const
{
    (void)Index;
    // There is a single value to show, so the count is returned whatever the index.
    Text = QString::number(GetCount());
}

// ---- ceramic and rebar -------------------------------------------------------------

int TQtyCeramicCalculator::GetNature()
{
    return inCeramic;
}

double TQtyCeramicCalculator::GetFactor() const
{
    // Without carton data the item's own factor stands.
    const double cm = FProps ? FProps->Ceramic()->CartonMeters() : 0;
    // Dividing by 1 / cm multiplies by the carton's metres: 5 cartons of 1.44 give 7.2. Carton
    // data takes precedence over a stored "SaleUntFactor".
    return cm > 0 ? 1.0 / cm : TQtyCountCalculator::GetFactor();
}

int TQtyRebarCalculator::GetNature()
{
    return inRebar;
}

// ---- TQtyCalculator ----------------------------------------------------------------

float TQtyCalculator::GetQtyOf(int Count) const
{
    return float(Count) * GetMyQty();
}

// ---- TQtyCalculator_2D -------------------------------------------------------------

int TQtyCalculator_2D::Length_Decimals()
{
    bool ok = false;
    const int d = StoreSetting(QStringLiteral("2D+3D_Decimals")).trimmed().toInt(&ok);
    // A setting outside 0 to 10 is treated like a missing one.
    return ok && d >= 0 && d <= 10 ? d : 2;
}

QString TQtyCalculator_2D::Length_Format(double Value)
{
    return QString::number(Value, 'f', Length_Decimals());
}

double TQtyCalculator_2D::GetLength() const
{
    return ReadNumber(FProps, kL);
}

double TQtyCalculator_2D::GetWidth() const
{
    return ReadNumber(FProps, kW);
}

void TQtyCalculator_2D::SetLength(double Value)
{
    // The size is rounded when it is stored, and later calculations see only the rounded value:
    // with two decimals, 1.234 is kept as "1.23".
    WriteValue(kL, Length_Format(Value));
}

void TQtyCalculator_2D::SetWidth(double Value)
{
    WriteValue(kW, Length_Format(Value));
}

// Works on the list passed in, not on FProps. The width comes before the length, so N 2, W 1.5 and
// L 3 give "2 * [1.5 * 3]".
void TQtyCalculator_2D::MergeProps(const TCustomProps *Props, QString &Text) const
{
    Text = QStringLiteral("%1 * [%2 * %3]")
               .arg(QString::number(ReadCount(Props)), calcNumText(ReadNumber(Props, kW)), calcNumText(ReadNumber(Props, kL)));
}

// Here the length is value 2 and the width value 3, the reverse of their order in the MergeProps
// text.
void TQtyCalculator_2D::ReadProp(int Index, QString &Text) const
{
    switch (Index) {
    case 1:
        Text = QString::number(GetCount());
        break;
    case 2:
        Text = Length_Format(GetLength());
        break;
    case 3:
        Text = Length_Format(GetWidth());
        break;
    default:
        Text.clear();
    }
}

// ---- perimeter ---------------------------------------------------------------------

int TQtyCalculator_2D_Perimeter::GetNature()
{
    return in2D_Perimeter;
}

bool TQtyCalculator_2D_Perimeter::GetSingleSide() const
{
    // Anything but "1", an absent value included, means that both sides are counted.
    return Value(kSS) == QLatin1String("1");
}

void TQtyCalculator_2D_Perimeter::SetSingleSide(bool Value)
{
    WriteValue(kSS, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

// With L 2 and W 1.5, one piece measures 7, or 3.5 when only a single side is wanted.
float TQtyCalculator_2D_Perimeter::GetMyQty() const
{
    const float side = float(GetLength()) + float(GetWidth());
    return GetSingleSide() ? side : side * 2;
}

void TQtyCalculator_2D_Perimeter::MergeProps(const TCustomProps *Props, QString &Text) const
{
    const bool single = Props && Props->GetValues(kSS) == QLatin1String("1");
    Text = QStringLiteral("%1 * [%2 + %3]")
               .arg(QString::number(ReadCount(Props)), calcNumText(ReadNumber(Props, kW)), calcNumText(ReadNumber(Props, kL)));
    // The factor is left out for a single side, so that the formula agrees with GetMyQty.
    if (!single)
        Text += QStringLiteral(" * 2");
}

void TQtyCalculator_2D_Perimeter::ReadProp(int Index, QString &Text) const
{
    // Value 4 is the raw flag text; the count and the two sizes are left to the base class.
    if (Index == 4)
        Text = Value(kSS);
    else
        TQtyCalculator_2D::ReadProp(Index, Text);
}

// ---- area --------------------------------------------------------------------------

int TQtyCalculator_2D_Area::GetNature()
{
    return in2D_Aread;
}

float TQtyCalculator_2D_Area::GetMyQty() const
{
    return float(GetLength()) * float(GetWidth());
}

float TQtyCalculator_2D_Area::GetQtyOf(int Count) const
{
    // The whole order is sold at one square metre at least when the company says so.
    const float q = TQtyCalculator_2D::GetQtyOf(Count);
    // The minimum applies to the total, not to each piece: two pieces of 0.3 make 0.6 and become
    // 1, while four make 1.2 and stay.
    if (q < 1 && StoreIsSet(QStringLiteral("RoundAreaLess1")))
        return 1;
    return q;
}

// ---- volume ------------------------------------------------------------------------

int TQtyCalculator_3D::GetNature()
{
    return in3D;
}

double TQtyCalculator_3D::GetHeight() const
{
    return ReadNumber(FProps, kH);
}

void TQtyCalculator_3D::SetHeight(double Value)
{
    WriteValue(kH, Length_Format(Value));
}

float TQtyCalculator_3D::GetMyQty() const
{
    return float(GetLength()) * float(GetWidth()) * float(GetHeight());
}

void TQtyCalculator_3D::MergeProps(const TCustomProps *Props, QString &Text) const
{
    Text = QStringLiteral("%1 * [%2 * %3 * %4]")
               .arg(QString::number(ReadCount(Props)), calcNumText(ReadNumber(Props, kW)), calcNumText(ReadNumber(Props, kL)),
                    calcNumText(ReadNumber(Props, kH)));
}

void TQtyCalculator_3D::ReadProp(int Index, QString &Text) const
{
    if (Index == 4)
        Text = Length_Format(GetHeight());
    else
        TQtyCalculator_2D::ReadProp(Index, Text);
}

// ---- registry ----------------------------------------------------------------------

TQtyCalculatorListClass &TQtyCalculatorListClass::Instance()
{
    // Created on the first call, so it can be used during start-up whatever the order in which
    // other static objects are built.
    static TQtyCalculatorListClass list;
    return list;
}

// The name is the key. Two classes of different names may share a nature, and ClassByNature then
// returns the one registered first.
bool TQtyCalculatorListClass::RegisterMe(const TQtyCalculatorClass &Class)
{
    for (const TQtyCalculatorClass &c : FItems)
        if (c.Name == Class.Name)
            return false;
    FItems.push_back(Class);
    return true;
}

// The pointer leads into the vector, so a later RegisterMe or Clear can invalidate it; use it at
// once and do not keep it.
const TQtyCalculatorClass *TQtyCalculatorListClass::ClassByNature(int Nature) const
{
    for (const TQtyCalculatorClass &c : FItems)
        if (c.Nature == Nature)
            return &c;
    return nullptr;
}

const TQtyCalculatorClass *ClassByNature(int Nature)
{
    return TQtyCalculatorListClass::Instance().ClassByNature(Nature);
}

namespace {

// Builds the registry entry for class T. GetNature is static, so the nature is known without
// creating a calculator, and the factory makes a new T over the given list on each call.
template <class T>
TQtyCalculatorClass ClassOf(const char *Name)
{
    return {QString::fromLatin1(Name), T::GetNature(),
            [](TCustomProps *Props) -> std::unique_ptr<TQtyBaseCalculator> { return std::make_unique<T>(Props); }};
}

} // namespace

// Calling it again adds nothing, because RegisterMe refuses names it already holds.
void RegisterQtyCalculators()
{
    TQtyCalculatorListClass &list = TQtyCalculatorListClass::Instance();
    list.RegisterMe(ClassOf<TQtyCalculator_2D_Perimeter>("TQtyCalculator_2D_Perimeter"));
    list.RegisterMe(ClassOf<TQtyCalculator_2D_Area>("TQtyCalculator_2D_Area"));
    list.RegisterMe(ClassOf<TQtyCalculator_3D>("TQtyCalculator_3D"));
    list.RegisterMe(ClassOf<TQtyCeramicCalculator>("TQtyCeramicCalculator"));
    list.RegisterMe(ClassOf<TQtyRebarCalculator>("TQtyRebarCalculator"));
}

// ---- the dialog --------------------------------------------------------------------

bool ExecuteQtyCalcDialog(TStoreDetItem *Line)
{
    if (!Line || !FCreateQtyCalcDialog)
        return false;
    TQtyBaseCalculator *calc = Line->GetQtyCalculator();
    if (!calc)
        return false;
    std::unique_ptr<TQtyCalculatorDialog> dlg = FCreateQtyCalcDialog(Line);
    if (!dlg)
        return false;
    // Both fields must be set before Execute, which takes the calculator and the typed quantity
    // from them.
    dlg->FCalculator = calc;
    dlg->FWorkObject = Line;
    if (!dlg->Execute())
        return false;
    // By now the dialog has stored the confirmed values in the calculator's list, so GetQty gives
    // the new quantity. Rounding to four decimals also removes float noise, so 7.2 held as
    // 7.1999998 comes out as 7.2.
    Line->SetUnitQty(ToMoney4(calc->GetQty()));
    return true;
}
