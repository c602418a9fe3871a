// Quantity calculators: values kept in a line's properties, the quantity they give, the
// whole-piece prediction of counted items, and the calculator of a store line.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "stores/ItemProps.h"
#include "stores/QtyCalculators.h"

namespace {

// Company settings for one test, without a database.
class CalcSettings
{
public:
    // Points AppSettings at this object's own List. List is declared before FHook, so it is built
    // first and destroyed last, and the hook never refers to a list that is already gone.
    CalcSettings() : FHook(AppSettings, &List) {}
    TSettingsList List;

private:
    ScopedHook<TSettingsList *> FHook;
};

std::unique_ptr<TCustomProps> PropsOf(std::initializer_list<std::pair<const char *, const char *>> Values)
{
    // The caller owns the list. Calculators get only a raw pointer to it, so it must outlive them,
    // and several may work on the same list.
    auto p = std::make_unique<TCustomProps>();
    for (const auto &[k, v] : Values)
        p->SetValues(QString::fromLatin1(k), QString::fromLatin1(v));
    return p;
}

TEST(QtyCalculators, RegistryServesTheMeasuredAndCountedNatures)
{
    RegisterQtyCalculators();
    RegisterQtyCalculators(); // a class is registered once
    const auto &list = TQtyCalculatorListClass::Instance();
    // The second registration must leave the count at five. The assertion also stops the test
    // before the loop below could index past the end.
    ASSERT_EQ(list.Count(), 5);
    const char *order[] = {"TQtyCalculator_2D_Perimeter", "TQtyCalculator_2D_Area", "TQtyCalculator_3D",
                           "TQtyCeramicCalculator", "TQtyRebarCalculator"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.Items(i).Name, QLatin1String(order[i]));
    for (int n : {int(in2D_Perimeter), int(in2D_Aread), int(in3D), int(inCeramic), int(inRebar)}) {
        const TQtyCalculatorClass *c = ClassByNature(n);
        ASSERT_NE(c, nullptr) << n;
        // The class found for a nature has to create a calculator that reports the same nature,
        // otherwise lookup and calculator would disagree.
        TCustomProps p;
        EXPECT_EQ(c->Create(&p)->Nature(), n);
    }
    // A nature without a calculator, and 0, gives null, so the result must be tested before Create
    // is called on it.
    for (int n : {int(inReadyProduct), int(inProduct), int(inService), int(inMedicine), 0})
        EXPECT_EQ(ClassByNature(n), nullptr) << n;
}

TEST(QtyCalculators, MeasuredQuantities)
{
    CalcSettings s;
    struct Case
    {
        int Nature;
        std::initializer_list<std::pair<const char *, const char *>> Values;
        const char *RoundArea;
        float Qty;
    };
    // A perimeter is N * 2 * (L + W): 2 * 2 * (1.5 + 0.5) = 8, and SS=1 halves it to 4. With
    // RoundAreaLess1 on, the minimum of 1 applies to the whole line and not to each piece: four
    // pieces of 0.25 stay 1 and do not become 4.
    const Case cases[] = {
        {in2D_Perimeter, {{"N", "2"}, {"L", "1.5"}, {"W", "0.5"}}, "0", 8},
        {in2D_Perimeter, {{"N", "2"}, {"L", "1.5"}, {"W", "0.5"}, {"SS", "1"}}, "0", 4},
        {in2D_Perimeter, {{"N", "2"}, {"L", "1.5"}, {"W", "0.5"}, {"SS", "0"}}, "0", 8},
        {in2D_Aread, {{"N", "1"}, {"L", "0.5"}, {"W", "0.5"}}, "0", 0.25f},
        {in2D_Aread, {{"N", "1"}, {"L", "0.5"}, {"W", "0.5"}}, "1", 1},
        {in2D_Aread, {{"N", "4"}, {"L", "0.5"}, {"W", "0.5"}}, "0", 1},
        {in2D_Aread, {{"N", "4"}, {"L", "0.5"}, {"W", "0.5"}}, "1", 1},
        {in2D_Aread, {{"N", "3"}, {"L", "1.5"}, {"W", "2"}}, "1", 9}, // at least 1, never less
        {in3D, {{"N", "2"}, {"L", "2"}, {"W", "1"}, {"H", "0.5"}}, "0", 2},
        // Absent or unreadable values: one piece, sizes 0.
        {in2D_Aread, {{"L", "2"}, {"W", "3"}}, "0", 6},
        {in2D_Aread, {{"N", "x"}, {"L", "2"}, {"W", "junk"}}, "0", 0},
        {in3D, {{"L", "2"}, {"W", "1"}}, "0", 0},
    };
    RegisterQtyCalculators();
    for (const Case &c : cases) {
        // The settings list lives through the whole loop, so each case writes the setting,
        // including "0"; otherwise a "1" would carry over to the next case.
        s.List.SetValues(QStringLiteral("RoundAreaLess1"), QLatin1String(c.RoundArea));
        auto p = PropsOf(c.Values);
        auto calc = ClassByNature(c.Nature)->Create(p.get());
        EXPECT_FLOAT_EQ(calc->GetQty(), c.Qty) << c.Nature << " " << p->Text().toStdString();
    }
}

TEST(QtyCalculators, SizesAreWrittenWithTheConfiguredDecimals)
{
    CalcSettings s;
    auto p = std::make_unique<TCustomProps>();
    TQtyCalculator_3D calc(p.get());
    calc.SetWidth(0.4567);
    EXPECT_EQ(p->GetValues(QStringLiteral("W")), QStringLiteral("0.46")); // 2 when absent
    s.List.SetValues(QStringLiteral("2D+3D_Decimals"), QStringLiteral("3"));
    // The decimals are read from the settings at the time of use, so the calculator made before
    // the change writes three decimals from here on.
    EXPECT_EQ(TQtyCalculator_2D::Length_Decimals(), 3);
    calc.SetWidth(0.4567);
    calc.SetLength(2);
    calc.SetHeight(1.25);
    calc.SetCount(3);
    // W was written first and keeps its place when it is written again; the other names follow in
    // the order they were set. The count is a whole number and gets no decimals.
    EXPECT_EQ(p->Text(), QStringLiteral("W=0.457\nL=2.000\nH=1.250\nN=3"));
    EXPECT_EQ(calc.Count(), 3);
    // The size is read back from the stored text, so the digits cut by rounding are lost: 0.4567
    // returns as 0.457.
    EXPECT_DOUBLE_EQ(calc.Width(), 0.457);
    // An unreadable setting falls back to 2 decimals, as an absent one does.
    s.List.SetValues(QStringLiteral("2D+3D_Decimals"), QStringLiteral("many"));
    EXPECT_EQ(TQtyCalculator_2D::Length_Decimals(), 2);

    TQtyCalculator_2D_Perimeter per(p.get());
    per.SetSingleSide(true);
    EXPECT_EQ(p->GetValues(QStringLiteral("SS")), QStringLiteral("1"));
    EXPECT_TRUE(per.SingleSide());
    // Switching the single side off writes "0" and does not remove the name; the quantity treats
    // "0" and an absent SS alike.
    per.SetSingleSide(false);
    EXPECT_EQ(p->GetValues(QStringLiteral("SS")), QStringLiteral("0"));
    EXPECT_FALSE(per.SingleSide());
}

TEST(QtyCalculators, ShownValuesAndFormulas)
{
    CalcSettings s;
    // All the calculators below share this list, and each must pick out only the values it uses.
    auto p = PropsOf({{"N", "2"}, {"L", "1.5"}, {"W", "0.25"}, {"H", "3"}, {"SS", "1"}});
    TQtyCalculator_2D_Area area(p.get());
    TQtyCalculator_2D_Perimeter per(p.get());
    TQtyCalculator_3D vol(p.get());
    TQtyRebarCalculator rebar(p.get());
    EXPECT_EQ(area.GetPropsCount(), 3);
    EXPECT_EQ(per.GetPropsCount(), 3);
    EXPECT_EQ(vol.GetPropsCount(), 4);
    EXPECT_EQ(rebar.GetPropsCount(), 1);
    // Values are numbered from 1: count, length, width. The area gives an empty text for 4
    // although the list holds an H.
    const QStringList areaTexts{area.PropText(1), area.PropText(2), area.PropText(3), area.PropText(4)};
    EXPECT_EQ(areaTexts, (QStringList{"2", "1.50", "0.25", ""}));
    // The perimeter answers for a fourth value, SS, although its count of values is 3, so a loop
    // up to GetPropsCount does not reach it.
    EXPECT_EQ(per.PropText(4), QStringLiteral("1"));
    EXPECT_EQ(vol.PropText(4), QStringLiteral("3.00"));
    // Rebar has only a count and returns it for whatever number is asked, 0 included.
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(rebar.PropText(i), QStringLiteral("2"));

    // Formulas read the list they are given, not the calculator's own.
    auto other = PropsOf({{"N", "4"}, {"L", "2"}, {"W", "0.5"}});
    QString t;
    area.MergeProps(other.get(), t);
    // The width comes before the length, and the numbers appear as the list holds them, not padded
    // to the configured decimals.
    EXPECT_EQ(t, QStringLiteral("4 * [0.5 * 2]"));
    rebar.MergeProps(other.get(), t);
    // MergeProps replaces the text passed in; nothing of the area formula remains in front of the
    // 4.
    EXPECT_EQ(t, QStringLiteral("4"));
    TQtyCountCalculator base(p.get());
    // The qualified name bypasses the overrides to reach the base version, which must clear the
    // "4" still held in t.
    static_cast<TQtyBaseCalculator &>(base).TQtyBaseCalculator::MergeProps(other.get(), t);
    EXPECT_EQ(t, QString());
}

TEST(QtyCalculators, CountedItemsPredictWholePieces)
{
    auto p = PropsOf({{"SaleUntFactor", "6"}, {"N", "12"}});
    TQtyCountCalculator calc(p.get());
    EXPECT_DOUBLE_EQ(calc.Factor(), 6);
    // The quantity is pieces divided by the factor: 12 / 6 = 2 units.
    EXPECT_FLOAT_EQ(calc.GetQty(), 2);
    double lo = -1, hi = -1;
    EXPECT_TRUE(calc.Predict(2, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 2);
    EXPECT_DOUBLE_EQ(hi, 2);
    // 2.1 units would be 12.6 pieces, so Predict returns false and offers the quantities of 12 and
    // 13 pieces: 12 / 6 = 2, and 13 / 6 = 2.1667 rounded to three decimals.
    EXPECT_FALSE(calc.Predict(2.1, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 2);
    EXPECT_DOUBLE_EQ(hi, 2.167);

    // A whole number of pieces that the binary fraction leaves just below the integer.
    calc.SetFactor(10);
    EXPECT_EQ(p->GetValues(QStringLiteral("SaleUntFactor")), QStringLiteral("10"));
    // 2.3 units are 23 pieces of a tenth each. Cutting the product down to 22 would wrongly offer
    // 2.2.
    EXPECT_TRUE(calc.Predict(2.3, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 2.3);

    // A factor of 0 or none counts as 1 (no division by zero).
    for (const char *f : {"0", "", "abc"}) {
        auto q = PropsOf({{"SaleUntFactor", f}, {"N", "5"}});
        TQtyRebarCalculator rebar(q.get());
        EXPECT_DOUBLE_EQ(rebar.Factor(), 1) << f;
        EXPECT_FLOAT_EQ(rebar.GetQty(), 5) << f;
    }
}

TEST(QtyCalculators, CeramicCartonsGiveSquareMetres)
{
    auto p = PropsOf({{"cr.sw", "0.6"}, {"cr.sh", "0.6"}, {"cr.csc", "4"}, {"N", "10"}});
    TQtyCeramicCalculator calc(p.get());
    // A carton covers 0.6 * 0.6 * 4 = 1.44 square metres. The factor is the inverse, because the
    // quantity divides by it: 10 cartons / (1 / 1.44) = 14.4.
    EXPECT_NEAR(calc.Factor(), 1 / 1.44, 1e-12);
    EXPECT_FLOAT_EQ(calc.GetQty(), 14.4f);
    // GetQty returns a float, which cannot hold 14.4 exactly; ToMoney4 has to bring it back to the
    // exact amount.
    EXPECT_EQ(ToMoney4(calc.GetQty()), Money::fromDouble(14.4));
    // Without carton data the item's sale unit factor stands.
    auto plain = PropsOf({{"SaleUntFactor", "4"}, {"N", "10"}});
    TQtyCeramicCalculator noData(plain.get());
    EXPECT_FLOAT_EQ(noData.GetQty(), 2.5f);
}

// ---- the calculator of a store line ------------------------------------------------

using namespace storetest;

// What the scripted dialog answers and what it saw.
struct DialogScript
{
    bool Answer = true;
    int Count = 1;
    // The line the dialog worked on. It is kept here and not in the dialog, so the test can look
    // at it after the call has ended.
    TStoreDetItem *Seen = nullptr;
};

// A dialog that answers as scripted, typing the scripted count when it confirms.
class ScriptedDialog : public TQtyCalculatorDialog
{
public:
    // The script is borrowed: it belongs to the test and must outlive the dialog.
    explicit ScriptedDialog(DialogScript *S) : FS(S) {}
    bool Execute() override
    {
        // The line and the calculator must both have been handed to the dialog before Execute
        // runs, since they are used here without a check.
        FS->Seen = FWorkObject;
        // A cancelled dialog leaves the calculator untouched, so the count in the script has no
        // effect.
        if (FS->Answer)
            FCalculator->SetCount(FS->Count);
        return FS->Answer;
    }

private:
    DialogScript *FS;
};

TEST_F(StoreDocsTest, LineCalculatorFollowsTheItemNature)
{
    RegisterQtyCalculators();
    // Set before any size is written, because a size is stored as text with the decimals in force
    // at that moment.
    Set(QStringLiteral("2D+3D_Decimals"), QStringLiteral("3"));
    const quint32 glass = SaveItem(QStringLiteral("G1"), QStringLiteral("زجاج"), 1, 2, in2D_Aread);
    const quint32 plain = SaveItem(QStringLiteral("P1"), QStringLiteral("جاهز"), 1, 2, inReadyProduct);
    const quint32 bar = SaveItem(QStringLiteral("R1"), QStringLiteral("حديد"), 1, 2, inRebar);
    // The factor of 12 pieces per unit is stored before the line is added; below, a quantity of 2
    // then shows as 2 * 12 = 24 pieces.
    Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Props) VALUES (%1, 'SaleUntFactor=12')").arg(bar));

    auto m = Module(TypeReceipt);
    TStoreDocDetails *lines = m->Doc()->Items();
    TStoreDetItem *p = lines->Add(plain);
    ASSERT_NE(p, nullptr);
    // An item of a nature without a calculator offers no dialog, and running one for it returns
    // false.
    EXPECT_FALSE(p->HasQtyDlg());
    EXPECT_EQ(p->GetQtyCalculator(), nullptr);
    EXPECT_FALSE(ExecuteQtyCalcDialog(p));

    // A rebar line shows its pieces from the quantity until its calculator is used.
    TStoreDetItem *r = lines->Add(bar);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->HasQtyDlg());
    r->SetUnitQty(Money::fromDouble(2));
    EXPECT_EQ(r->GetPropValue(0), QStringLiteral("24"));

    TStoreDetItem *g = lines->Add(glass);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->HasQtyDlg());
    // The cast proves that the item's nature chose the class. The line keeps the calculator, so
    // the pointer is used here without being owned.
    auto *calc = dynamic_cast<TQtyCalculator_2D_Area *>(g->GetQtyCalculator());
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(g->GetQtyCalculator(), calc); // made once
    // One piece measures 1.25 * 0.8 = 1 square metre, so the quantity below equals the count. No
    // count has been set yet, and the line shows 1.
    calc->SetLength(1.25);
    calc->SetWidth(0.8);
    EXPECT_EQ(g->GetPropValue(0), QStringLiteral("1"));
    EXPECT_EQ(g->GetPropValue(1), QStringLiteral("1.250"));
    EXPECT_EQ(g->GetPropValue(2), QStringLiteral("0.800"));

    // The dialog's values become the quantity (four decimals); a cancel changes nothing.
    DialogScript script;
    // The lambda holds script by reference, which works because script is declared before the hook
    // and is destroyed after it. The dialog itself is handed to the caller through the unique_ptr.
    ScopedHook<TCreateQtyCalcDialog> hook(FCreateQtyCalcDialog, [&script](TStoreDetItem *) {
        return std::unique_ptr<TQtyCalculatorDialog>(std::make_unique<ScriptedDialog>(&script));
    });
    script.Count = 3;
    ASSERT_TRUE(ExecuteQtyCalcDialog(g));
    EXPECT_EQ(script.Seen, g);
    EXPECT_EQ(g->UnitQty(), Money::fromDouble(3));
    script.Answer = false;
    // The count differs from the 3 already applied, so a cancel that still took the dialog's value
    // would show up as 7.
    script.Count = 7;
    EXPECT_FALSE(ExecuteQtyCalcDialog(g));
    EXPECT_EQ(g->UnitQty(), Money::fromDouble(3));
    g->SetUnitPrice(10);
    p->SetUnitQty(Money::fromDouble(1));
    ASSERT_TRUE(m->Doc()->Save());

    // The values are saved with the line and read back with it.
    auto again = Module(TypeReceipt);
    ASSERT_TRUE(again->Doc()->Load(m->Doc()->DocId()));
    // The line is looked up by its item, so the test does not depend on the order in which lines
    // are loaded.
    TStoreDetItem *back = nullptr;
    for (int i = 0; i < again->Doc()->Items()->Count(); ++i)
        if (again->Doc()->Items()->Items(i)->ItemIdValue() == glass)
            back = again->Doc()->Items()->Items(i);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPropValue(0), QStringLiteral("3"));
    EXPECT_EQ(back->GetPropValue(1), QStringLiteral("1.250"));
    ASSERT_NE(back->GetQtyCalculator(), nullptr);
    // Worked out again from the stored values, 3 * 1.25 * 0.8 = 3, which shows that the width came
    // back too.
    EXPECT_FLOAT_EQ(back->GetQtyCalculator()->GetQty(), 3);

    // Another item of another nature drops the calculator with the item.
    back->ClearData();
    // ClearData takes the item off the line, so there is no nature left to choose a calculator by,
    // and callers must expect null again.
    EXPECT_FALSE(back->HasQtyDlg());
    EXPECT_EQ(back->GetQtyCalculator(), nullptr);
}

} // namespace
