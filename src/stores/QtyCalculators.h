#pragma once

// Quantity calculators: for items sold by a described measure (a length of profile, an area
// of glass, a volume, cartons of tiles, bars of steel) the quantity of a line is worked out
// from values the user enters. The values live in the line's own properties list ("N",
// "W", "L", "H", "SS", "SaleUntFactor"), so they are saved with the line and can be changed
// later; a calculator only reads and writes them there.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TCustomProps;
class TStoreDetItem;

enum TQtyCalcType { qctQty = 0, qctCount = 1 };

class TQtyBaseCalculator
{
public:
    explicit TQtyBaseCalculator(TCustomProps *Props = nullptr) : FProps(Props) {}
    virtual ~TQtyBaseCalculator() = default;
    TQtyBaseCalculator(const TQtyBaseCalculator &) = delete;
    TQtyBaseCalculator &operator=(const TQtyBaseCalculator &) = delete;

    // The item nature the class serves (0: none).
    static int GetNature() { return 0; }
    // The same answer of the object's own class.
    virtual int Nature() const { return GetNature(); }
    // Whether the quantity Qty is one the calculator can give exactly; otherwise the two
    // nearest it can give.
    virtual bool Predict(double Qty, double &Lower, double &Upper);
    // The number of values the calculator shows.
    virtual int GetPropsCount() const { return 0; }
    // A short formula text of the values held in Props (not necessarily this calculator's).
    virtual void MergeProps(const TCustomProps *Props, QString &Text) const;
    // The text of value number Index (1 "N").
    virtual void ReadProp(int Index, QString &Text) const;
    QString PropText(int Index) const
    {
        QString s;
        ReadProp(Index, s);
        return s;
    }
    virtual float GetQty() const = 0;

    TCustomProps *Props() const { return FProps; }
    void SetProps(TCustomProps *Value) { FProps = Value; }
    TQtyCalcType QtyCalcType() const { return FQtyCalcType; }
    void SetQtyCalcType(TQtyCalcType Value) { FQtyCalcType = Value; }

    // "N": the number of pieces, 1 when absent or unreadable.
    int GetCount() const;
    int Count() const { return GetCount(); }
    void SetCount(int Value);

    // Readers of one list (the calculator's own or another's).
    static int ReadCount(const TCustomProps *Props);
    static double ReadNumber(const TCustomProps *Props, const QString &Name);

protected:
    // Writes a value of the list; nothing without a list.
    void WriteValue(const QString &Name, const QString &Text);
    QString Value(const QString &Name) const;

    TCustomProps *FProps;
    TQtyCalcType FQtyCalcType = qctCount;
};

// A quantity that must be a whole number of pieces: quantity = N / Factor.
class TQtyCountCalculator : public TQtyBaseCalculator
{
public:
    using TQtyBaseCalculator::TQtyBaseCalculator;
    bool Predict(double Qty, double &Lower, double &Upper) override;
    int GetPropsCount() const override { return 1; }
    void MergeProps(const TCustomProps *Props, QString &Text) const override;
    void ReadProp(int Index, QString &Text) const override;
    float GetQty() const override;

    // Pieces per unit of quantity ("SaleUntFactor", 1 when absent, unreadable or 0).
    virtual double GetFactor() const;
    virtual void SetFactor(double Value);
    double Factor() const { return GetFactor(); }
};

// Tiles counted in cartons: the factor is 1 / square metres per carton.
class TQtyCeramicCalculator : public TQtyCountCalculator
{
public:
    using TQtyCountCalculator::TQtyCountCalculator;
    static int GetNature();
    int Nature() const override { return GetNature(); }
    double GetFactor() const override;
};

// Steel bars: the factor is the sale unit factor of the item.
class TQtyRebarCalculator : public TQtyCountCalculator
{
public:
    using TQtyCountCalculator::TQtyCountCalculator;
    static int GetNature();
    int Nature() const override { return GetNature(); }
};

// A measured quantity: N pieces of one measure each.
class TQtyCalculator : public TQtyBaseCalculator
{
public:
    explicit TQtyCalculator(TCustomProps *Props = nullptr) : TQtyBaseCalculator(Props) {}
    // The measure of one piece.
    virtual float GetMyQty() const = 0;
    // Smallest units per unit of the measure (millimetres to metres and the like).
    virtual double GetMeasureScale() const = 0;
    // Count pieces of GetMyQty each.
    virtual float GetQtyOf(int Count) const;
    float GetQty() const override { return GetQtyOf(GetCount()); }
};

// Pieces with a length and a width.
class TQtyCalculator_2D : public TQtyCalculator
{
public:
    using TQtyCalculator::TQtyCalculator;
    int GetPropsCount() const override { return 3; }
    void MergeProps(const TCustomProps *Props, QString &Text) const override;
    void ReadProp(int Index, QString &Text) const override;

    // The decimals of sizes: the setting "2D+3D_Decimals", 2 when absent or not a number.
    static int Length_Decimals();
    // A size as it is written into the list.
    static QString Length_Format(double Value);

    double GetLength() const;
    double GetWidth() const;
    void SetLength(double Value);
    void SetWidth(double Value);
    double Length() const { return GetLength(); }
    double Width() const { return GetWidth(); }
};

// The perimeter of a frame: (L + W) x 2 per piece, or L + W when only one side is wanted.
class TQtyCalculator_2D_Perimeter : public TQtyCalculator_2D
{
public:
    using TQtyCalculator_2D::TQtyCalculator_2D;
    static int GetNature();
    int Nature() const override { return GetNature(); }
    void MergeProps(const TCustomProps *Props, QString &Text) const override;
    void ReadProp(int Index, QString &Text) const override;
    float GetMyQty() const override;
    double GetMeasureScale() const override { return 1000; }

    bool GetSingleSide() const;
    void SetSingleSide(bool Value);
    bool SingleSide() const { return GetSingleSide(); }
};

// An area: L x W per piece; the setting "RoundAreaLess1" sells at least 1.
class TQtyCalculator_2D_Area : public TQtyCalculator_2D
{
public:
    using TQtyCalculator_2D::TQtyCalculator_2D;
    static int GetNature();
    int Nature() const override { return GetNature(); }
    float GetMyQty() const override;
    double GetMeasureScale() const override { return 1000000; }
    float GetQtyOf(int Count) const override;
};

// A volume: L x W x H per piece.
class TQtyCalculator_3D : public TQtyCalculator_2D
{
public:
    using TQtyCalculator_2D::TQtyCalculator_2D;
    static int GetNature();
    int Nature() const override { return GetNature(); }
    int GetPropsCount() const override { return 4; }
    void MergeProps(const TCustomProps *Props, QString &Text) const override;
    void ReadProp(int Index, QString &Text) const override;
    float GetMyQty() const override;
    double GetMeasureScale() const override { return 1000000000; }

    double GetHeight() const;
    void SetHeight(double Value);
    double Height() const { return GetHeight(); }
};

// One registered calculator class: its name, the nature it serves and how to make one.
struct TQtyCalculatorClass
{
    QString Name;
    int Nature = 0;
    std::function<std::unique_ptr<TQtyBaseCalculator>(TCustomProps *Props)> Create;
};

// The registered calculator classes, in registration order.
class TQtyCalculatorListClass
{
public:
    static TQtyCalculatorListClass &Instance();
    // Adds a class once (by name); false when it was there already.
    bool RegisterMe(const TQtyCalculatorClass &Class);
    // The first class serving the nature; nullptr when none does.
    const TQtyCalculatorClass *ClassByNature(int Nature) const;
    int Count() const { return int(FItems.size()); }
    const TQtyCalculatorClass &Items(int i) const { return FItems.at(size_t(i)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TQtyCalculatorClass> FItems;
};

// The first registered class serving the nature; nullptr when none does (the line then
// has no calculator and its quantity is typed).
const TQtyCalculatorClass *ClassByNature(int Nature);
// Registers the perimeter, area, volume, ceramic and rebar calculators, in that order.
void RegisterQtyCalculators();

// The window that edits a calculator's values for one line; Execute is true when the user
// confirmed.
class TQtyCalculatorDialog
{
public:
    virtual ~TQtyCalculatorDialog() = default;
    virtual bool Execute() = 0;
    TQtyBaseCalculator *FCalculator = nullptr;
    TStoreDetItem *FWorkObject = nullptr;
};

// Made by the window unit that implements the dialogs; empty until then.
using TCreateQtyCalcDialog = std::function<std::unique_ptr<TQtyCalculatorDialog>(TStoreDetItem *Line)>;
extern TCreateQtyCalcDialog FCreateQtyCalcDialog;

// Shows the line's calculator dialog; on confirmation the line takes the calculator's
// quantity, rounded to four decimals. False without a calculator or a dialog, or when the
// user cancelled.
bool ExecuteQtyCalcDialog(TStoreDetItem *Line);
