/*
 * Checks how JSON objects and payment strings turn into text and back, and what is left when the
 * input is damaged. The JSON tests compare exact text, so key order and value types count as much
 * as content. The payment test reuses its output variables from one decode to the next, so a call
 * has to overwrite what the previous one left. It also swaps the global FormatSettings for default
 * ones and puts the saved settings back.
 */
#include <gtest/gtest.h>

#include "foundation/DocDataHelpers.h"
#include "foundation/JsonObjects.h"
#include "foundation/dates/DateUtils.h"

TEST(JsonObjects, AddressAndEmptyStates)
{
    TAddress a;
    EXPECT_EQ(a.JsonText(), "{\"StreetName\":\"\",\"BuildingNumber\":\"\",\"PlotIdentification\":\"\","
                            "\"CitySubdivisionName\":\"\",\"CityName\":\"\",\"PostalZone\":\"\","
                            "\"CountrySubentity\":\"\",\"CountryId\":\"\"}");
    a.SetPropValue("CityName", QStringLiteral("الرياض"));
    a.SetPropValue("BuildingNumber", "1234");
    EXPECT_EQ(a.GetPropText("CityName"), QStringLiteral("الرياض"));
    TAddress b;
    b.SetJsonText(a.JsonText());
    EXPECT_EQ(b.JsonText(), a.JsonText());
    // b holds a filled address here, so the check shows that unreadable text empties the fields
    // instead of keeping the old ones.
    b.SetJsonText("not json {");
    EXPECT_EQ(b.JsonText(), TAddress().JsonText());

    TObjectJSON o;
    EXPECT_EQ(o.JsonText(), "{}");
    o.SetJsonText("{\"z\":1,\"a\":[1,2]}");
    EXPECT_EQ(o.JsonText(), "{\"z\":1,\"a\":[1,2]}"); // key order is kept
    EXPECT_TRUE(o.GetProp("missing").is_null());
    o.SetJsonText("[1");
    EXPECT_EQ(o.JsonText(), "{}");
    EXPECT_EQ(JSON("")->JsonText(), "{}");
    EXPECT_EQ(JSON("[1,\"x\"]")->JsonText(), "[1,\"x\"]");
}

TEST(JsonObjects, PropertiesSharingAndBuilders)
{
    TObjectJSON o;
    o.AddProp("b", 2);
    o.AddProp("a", "x");
    EXPECT_EQ(o.JsonText(), "{\"b\":2,\"a\":\"x\"}");

    TObjectJSON shared;
    TObjectJSON::CopyObjByRef(o, shared);
    shared.AddProp("c", true);
    EXPECT_EQ(o.GetProp("c"), true);
    TObjectJSON copy;
    // SetObj takes a separate copy, unlike CopyObjByRef above: d added to copy must not appear in
    // o, while c did.
    copy.SetObj(o.Obj());
    copy.AddProp("d", 1);
    EXPECT_TRUE(o.GetProp("d").is_null());

    TObjectJSON arr;
    arr.SetJsonText("[1,2]");
    EXPECT_TRUE(arr.SetPropValue("1", 5));
    // Index 2 is one past the end of [1,2]. The array is not grown: the call returns false.
    EXPECT_FALSE(arr.SetPropValue("2", 5));
    EXPECT_EQ(arr.JsonText(), "[1,5]");

    EXPECT_EQ(JsonToQString(TObjectJSON::MakeArrOfObj({"a=1", "b=2"})), "[{\"a\":\"1\"},{\"b\":\"2\"}]");
    EXPECT_EQ(JsonToQString(TObjectJSON::MakeObj({"n", 1, "s", "t"})), "{\"n\":1,\"s\":\"t\"}");
    EXPECT_EQ(JsonToQString(TObjectJSON::MakeArr({1, "a"})), "[1,\"a\"]");
    TJsonDoc d = 7;
    // A failed parse leaves the target alone, so d keeps its 7.
    EXPECT_FALSE(TObjectJSON::MakeJSON("{", d));
    EXPECT_EQ(d, 7);
    EXPECT_EQ(JSON_HumanReadable("{\"a\":1}"), "{\n  \"a\": 1\n}");
}

TEST(DocDataHelpers, PaymentStrings)
{
    const int gregorian = int(HijriToGreg(EncodeHijriDate(1446, 3, 15)));
    QString no, bank;
    int date = -1;
    PaymentStringDecode("CH-77\t15/3/1446\tAl Rajhi", no, bank, date);
    EXPECT_EQ(no, "CH-77");
    EXPECT_EQ(date, gregorian);
    EXPECT_EQ(bank, "Al Rajhi");
    PaymentStringDecode("CH-77        25/12/2024        Bank", no, bank, date); // eight blanks as TABs
    EXPECT_EQ(date, 45651);
    EXPECT_EQ(bank, "Bank");
    // 31 February is no date, so the second field is taken as the bank, the third is dropped and
    // the date becomes 0.
    PaymentStringDecode("CH-1\t31/02/2024\tBank", no, bank, date);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(bank, "31/02/2024");
    PaymentStringDecode("   ", no, bank, date);
    EXPECT_EQ(no + bank, "");
    EXPECT_EQ(date, 0);

    const TFormatSettings saved = FormatSettings;
    FormatSettings = TFormatSettings();
    EXPECT_EQ(PaymentStringToStr("CH-77\t25/12/2024\tBank"), "CH-77 - 25/12/2024 - Bank");
    EXPECT_EQ(PaymentStringToStr("CH-77\t\tBank"), "CH-77 - Bank");
    EXPECT_EQ(PaymentStringToStr(" \t25/12/2024\tBank"), "");
    FormatSettings = saved;

    const auto types = FGetUnPrintDocTypesFunc();
    ASSERT_EQ(types.size(), 26u);
    EXPECT_EQ(types.front(), 202);
    EXPECT_EQ(types.back(), 101);
    EXPECT_EQ(uaNames_L[5], "Post/Approve document");
    // This id does not fit in 32 bits, so a conversion through int would spoil it.
    EXPECT_EQ(VarToDocId(QVariant("12345678901")), 12345678901LL);
    EXPECT_EQ(VarToDocId(QVariant()), 0);
}
