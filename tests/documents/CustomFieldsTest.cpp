/*
 * Exercises the user-defined fields of documents: their definitions, with type, captions and
 * bounds, and the values a document stores for them. Both sides are kept as JSON text, so the
 * tests build objects, read JsonText() and load it into a second object to see what survives. A
 * value is tied to a field's id rather than to its position, which lets a definition be deleted
 * without values moving to another field.
 */
#include <gtest/gtest.h>

#include "documents/customfields/MyFields.h"

namespace {

// Ids count up from 1 and the tops step by 30: Defs(3) gives ids 1, 2 and 3 at tops 10, 40 and 70.
std::unique_ptr<TMyFields> Defs(int n)
{
    auto defs = MakeFields<TMyFields>(loLatin);
    for (int i = 0; i < n; ++i)
        defs->Add(QStringLiteral("TEdit"), false, 10 + 30 * i);
    return defs;
}

} // namespace

TEST(CustomFieldsTest, EmptyDefinitionsAndFirstField)
{
    auto defs = MakeFields<TMyFields>(loLatin);
    EXPECT_EQ(defs->JsonText(), QStringLiteral("{\"count\":0,\"flds\":[]}"));
    EXPECT_EQ(defs->GetFields(0), nullptr);

    TMyField *f = defs->Add(QStringLiteral("TComboBox"), true, 12);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Id(), 1);
    EXPECT_EQ(f->Index(), 0);
    EXPECT_EQ(f->FieldType(), QStringLiteral("TComboBox"));
    EXPECT_TRUE(f->Required());
    EXPECT_EQ(f->CaptionA(), QStringLiteral("الوصف 1"));
    EXPECT_EQ(f->CaptionL(), QStringLiteral("Caption 1"));
    EXPECT_EQ(f->CBounds()->Top(), 12);
    EXPECT_EQ(f->LBounds()->Top(), 12);
    // Left and width are defaults, as Add takes just the top: the label spans 0 to 50 and the
    // control 55 to 135, leaving a gap of 5.
    EXPECT_EQ(f->CBounds()->Left(), 55);
    EXPECT_EQ(f->CBounds()->Width(), 80);
    EXPECT_EQ(f->LBounds()->Width(), 50);
    // Keys keep their written order in the stored text.
    EXPECT_EQ(defs->JsonText(),
              QStringLiteral("{\"count\":1,\"flds\":[{\"F\":{\"Id\":1,\"T\":\"TComboBox\",\"R\":true},"
                             "\"B\":{\"C\":{\"T\":12,\"L\":55,\"W\":80,\"H\":0},\"L\":{\"T\":12,\"L\":0,\"W\":50,"
                             "\"H\":0}},\"C\":{\"A\":\"الوصف 1\",\"L\":\"Caption 1\"},"
                             "\"Fl\":{\"C\":0,\"A\":[],\"L\":[]},\"Uv\":\"\"}]}"));
}

TEST(CustomFieldsTest, IdsAfterDeleteAndFourthCaption)
{
    auto defs = Defs(3);
    EXPECT_FALSE(defs->Delete(-1));
    EXPECT_FALSE(defs->Delete(3));
    EXPECT_EQ(defs->Count(), 3);

    ASSERT_TRUE(defs->Delete(1));
    EXPECT_EQ(defs->Count(), 2);
    EXPECT_EQ(defs->GetFields(1)->Id(), 3);
    // The new id follows the last field's, so id 2 is not handed out again.
    TMyField *f = defs->Add(QStringLiteral("TEdit"), false, 0);
    EXPECT_EQ(f->Id(), 4);
    // The caption number comes from the position and the id does not: with two fields left, the
    // new one is third, yet its id is 3 + 1 = 4.
    EXPECT_EQ(f->CaptionA(), QStringLiteral("الوصف 3"));

    auto four = Defs(4);
    EXPECT_EQ(four->GetFields(3)->CaptionA(), QStringLiteral("الوصف 4"));
    EXPECT_EQ(four->GetFields(3)->CaptionL(), QStringLiteral("Caption 4"));
}

TEST(CustomFieldsTest, WrapperEditsTheDefinitions)
{
    auto defs = Defs(2);
    TMyField *f = defs->GetFields(1);
    f->SetCaption(loArabic, QStringLiteral("اللون"));
    f->CBounds()->SetWidth(120);

    // Re-read through a second definitions object made from the text.
    auto copy = MakeFields<TMyFields>(loArabic);
    // The edits were made through the field pointer alone, so finding them in this text proves
    // that the field writes into the definitions it came from.
    copy->SetJsonText(defs->JsonText());
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->GetFields(1)->CaptionAL(), QStringLiteral("اللون"));
    EXPECT_EQ(copy->GetFields(1)->CBounds()->Width(), 120);
    EXPECT_EQ(copy->GetFields(0)->CBounds()->Width(), 80);

    // Not a definitions text: the empty definitions.
    copy->SetJsonText(QStringLiteral("{broken"));
    EXPECT_EQ(copy->Count(), 0);
}

TEST(CustomFieldsTest, StringListsOfDesigner)
{
    auto defs = Defs(1);
    TMyField *f = defs->GetFields(0);

    TSimpleStringList items;
    f->WriteToStrings(2, items);
    EXPECT_EQ(items.Count(), 0);

    items.Add(QStringLiteral("أحمر=Red"));
    items.Add(QStringLiteral("أزرق= Blue "));
    items.Add(QStringLiteral("أخضر="));
    f->ReadFromStrings(2, items);
    // The text after "=" is trimmed, so " Blue " becomes "Blue", and an empty Latin side falls
    // back to the Arabic text, as in the third item.
    EXPECT_EQ(f->ItemTexts(loLatin), (QStringList{QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("أخضر")}));
    EXPECT_EQ(f->ItemTexts(loArabic).value(1), QStringLiteral("أزرق"));
    TSimpleStringList back;
    f->WriteToStrings(2, back);
    EXPECT_EQ(back.Strings(1), QStringLiteral("أزرق=Blue"));

    TSimpleStringList label;
    label.Add(QStringLiteral("Left=5"));
    label.Add(QStringLiteral("Top=x"));
    label.Add(QStringLiteral("Width=60"));
    label.Add(QStringLiteral("CaptionA=المقاس"));
    label.Add(QStringLiteral("CaptionL=Size"));
    f->ReadFromStrings(0, label);
    EXPECT_EQ(f->LBounds()->Left(), 5);
    // The label's top was 10 from Defs; "x" is no number and turns it into 0 rather than keeping
    // the old value.
    EXPECT_EQ(f->LBounds()->Top(), 0);
    EXPECT_EQ(f->LBounds()->Height(), 0);
    EXPECT_EQ(f->CaptionA(), QStringLiteral("المقاس"));
    // Label 5..65 at top 0, control 55..135 at top 10, both of height 0.
    EXPECT_EQ(f->FieldRect(), QRect(5, 0, 130, 10));
    TSimpleStringList out;
    f->WriteToStrings(0, out);
    EXPECT_EQ(out.ToStringList(),
              (QStringList{"Left=5", "Top=0", "Width=60", "Height=0", "CaptionA=المقاس", "CaptionL=Size"}));
}

TEST(CustomFieldsTest, ValuesFollowTheFieldIdAfterADelete)
{
    auto defs = Defs(3);
    TMyFieldsValues values;
    values.SetValueOf(1, QStringLiteral("أ"));
    values.SetValueOf(2, 42);
    values.SetValueOf(3, QStringLiteral("third"));
    const QString stored = values.JsonText();

    ASSERT_TRUE(defs->Delete(1));
    TMyFieldsValues read;
    read.SetJsonText(stored);
    EXPECT_EQ(read.ValueOf(defs->GetFields(1)->Id()).toString(), QStringLiteral("third"));
    // The last argument is a position: 1 is now the field with id 3, and 2 lies past the two
    // remaining fields and prints as empty text.
    EXPECT_EQ(CustomFieldPrintText(defs->JsonText(), stored, 1), QStringLiteral("third"));
    EXPECT_EQ(CustomFieldPrintText(defs->JsonText(), stored, 2), QString());

    read.ArrangeBy(*defs);
    EXPECT_EQ(read.JsonText(),
              QStringLiteral("{\"count\":2,\"data\":[{\"Id\":1,\"v\":\"أ\"},{\"Id\":3,\"v\":\"third\"}]}"));
}

TEST(CustomFieldsTest, ValuesTextForms)
{
    struct Case
    {
        const char *Text;
        int Count;
    };
    // GetCount() follows the entries of "data" and not the written "count": the last text claims 5
    // and holds 1.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"{\"count\":\"0\", \"data\":[]}", 0},
        {"not json", 0},
        {"{\"count\":5,\"data\":[{\"Id\":7,\"v\":1}]}", 1},
    };
    for (const Case &c : cases) {
        TMyFieldsValues v;
        v.SetJsonText(QString::fromUtf8(c.Text));
        EXPECT_EQ(v.GetCount(), c.Count) << c.Text;
    }

    TMyFieldsValues v;
    v.SetValueOf(4, TMyFieldsValues::CheckBoxValue(true));
    v.SetValueOf(5, TMyFieldsValues::CheckBoxValue(false));
    v.SetValueOf(6, 45000.25);
    EXPECT_EQ(v.JsonText(),
              QStringLiteral("{\"count\":3,\"data\":[{\"Id\":4,\"v\":1},{\"Id\":5,\"v\":0},{\"Id\":6,\"v\":45000.25}]}"));
    EXPECT_FALSE(v.HasValue(9));
    // An absent id gives an invalid variant, which keeps it apart from the 0 stored for a cleared
    // check box.
    EXPECT_FALSE(v.ValueOf(9).isValid());
}
