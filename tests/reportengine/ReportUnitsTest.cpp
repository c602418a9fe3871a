/*
 * Holds unit helpers to worked results: paper sizes, millimetre and pixel conversion, text forms
 * of bounds, points and booleans, and number formatting. These cases do not depend on each other.
 * The last case works on the registrar that FieldTypeRegistrar() hands out by reference, so it
 * compares class counts with one read after the test classes were registered, not with a fixed
 * number.
 */
#include "TestFields.h"

#include "reportengine/ReportUnits.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace report;

TEST(ReportUnits, PaperDimensions)
{
    struct Case {
        int size;
        double w, h;
    } cases[] = {{vrpsA4, 210, 297}, {vrpsA0, 841, 1189}, {vrpsB9, 44, 63}, {vrpsC10, 29, 41},
                 {vrpsCustom, 210, 297}, {vrpsLetter, 216, 279}, {vrpsTabloid, 432, 279}};
    for (const Case &c : cases) {
        double w = -1, h = -1;
        GetPaperDim(c.size, w, h);
        EXPECT_EQ(w, c.w) << c.size;
        EXPECT_EQ(h, c.h) << c.size;
    }
    // The name list below has 39 entries, so 39 is the first index past it. The outputs must then
    // keep what the caller put in, here 7 and 8.
    double w = 7, h = 8;
    GetPaperDim(39, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);

    QStringList names;
    QList<int> objects;
    GetPaperSizeNames(names, &objects);
    ASSERT_EQ(names.size(), 39);
    EXPECT_EQ(names.at(vrpsB9), "B9");
    EXPECT_EQ(names.at(vrpsExecutive), "Executive");
    EXPECT_EQ(objects.at(0), 1);
}

TEST(ReportUnits, MillimetresAndPixels)
{
    EXPECT_EQ(mm2Pix(25.4), 96);
    EXPECT_DOUBLE_EQ(Pix2mm(96), 25.4);
    test::RecordingRenderer r;
    EXPECT_EQ(r.Mm_ToPix_X(25.4), 96);
    EXPECT_DOUBLE_EQ(r.Pix_ToMm_X(48), 12.7);
    // 48 pixels are 12.7 mm: the X conversion keeps the fraction, the Y conversion gives whole
    // millimetres.
    EXPECT_EQ(r.Pix_ToMm_Y(48), 13);
}

TEST(ReportUnits, TextFormsAreLocaleFreeAndTolerant)
{
    const QLocale saved;
    // German writes a decimal comma, which would clash with the commas between the four numbers.
    // The default locale is process-wide, so it is put back afterwards.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(BoundsToStr({1.5, 2, 30.25, 4}), "1.5000, 2.0000, 30.2500, 4.0000");
    QLocale::setDefault(saved);

    EXPECT_EQ(StrToBoundsDef(" 1.5, 2 ", {0, 0, 7, 8}), (TVR_Bounds{1.5, 2, 7, 8}));
    EXPECT_EQ(StrToBoundsDef("  ", {0, 0, 7, 8}), (TVR_Bounds{0, 0, 7, 8}));
    // A part that cannot be read or is missing takes the default at its own position: "x" gives 1,
    // while the 3 after it is still read.
    EXPECT_EQ(StrToBoundsDef("x, 3", {1, 1, 1, 1}), (TVR_Bounds{1, 3, 1, 1}));
    EXPECT_EQ(VRect(10, 20, 5, 2), (TVR_Rect{5, 2, 10, 20}));

    const TVR_PointArray pts{{1, 2}, {3, 4}};
    EXPECT_EQ(StrToPointArray(PointArrayToStr(pts)), pts);
    EXPECT_TRUE(StrToPointArray("").isEmpty());
    EXPECT_TRUE(StrToBooleanDef("1", false));
    EXPECT_FALSE(StrToBooleanDef("0", true));
    EXPECT_TRUE(StrToBooleanDef("maybe", true));
}

TEST(ReportUnits, FormatterKnowsOnlyNumbersAndPercent)
{
    EXPECT_EQ(FormatNumbers("Page %d of %d", {2, 9}), "Page 2 of 9");
    // With no arguments left %d becomes 0, %% becomes one sign, and the unknown %s and %x stay as
    // they are.
    EXPECT_EQ(FormatNumbers("100%% %s %d %x", {}), "100% %s 0 %x");
    EXPECT_EQ(FormatNumbers("%", {1}), "%");
}

TEST(FieldRegistrar, FindsClassesByTypeAndRegistersOnce)
{
    test::registerTestFields();
    TVR_FieldTypeRegistrar &reg = FieldTypeRegistrar();
    const int count = reg.Count();
    const int at = reg.RegisterClass(test::textFieldClass());
    EXPECT_EQ(reg.RegisterClass(test::textFieldClass()), at);
    EXPECT_EQ(reg.Count(), count);
    for (int type : {15, 16, 18, 22})
        EXPECT_EQ(reg.ClassByType(type), nullptr) << type;
    EXPECT_EQ(reg.GetName(15), "15");
    EXPECT_EQ(reg.GetName(vrftText), "TestTextField");
    GetImportManager().DoRegister(reg);
    EXPECT_EQ(reg.Count(), count);
}
