// The custom fields panel and its designer.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/DateEdit.h"
#include "controls/GuiFixture.h"
#include "controls/MyEdit.h"
#include "documents/forms/FieldsHolder.h"
#include "documents/forms/FrmFieldsDesign.h"
#include "foundation/SimpleStringList.h"

namespace {

// A text field, a date field and a list box with two items, ids 1, 2, 5.
const char *const ThreeFields =
    R"({"count":3,"flds":[)"
    R"({"F":{"Id":1,"T":"TEdit","R":false},"B":{"C":{"T":3,"L":60,"W":120,"H":0},"L":{"T":3,"L":0,"W":50,"H":0}},)"
    R"("C":{"A":"الاسم","L":"Name"},"Fl":{"C":0,"A":[],"L":[]},"Uv":""},)"
    R"({"F":{"Id":2,"T":"TDateEdit","R":false},"B":{"C":{"T":33,"L":60,"W":120,"H":0},"L":{"T":33,"L":0,"W":50,"H":0}},)"
    R"("C":{"A":"التاريخ","L":"Date"},"Fl":{"C":0,"A":[],"L":[]},"Uv":""},)"
    R"({"F":{"Id":5,"T":"TListBox","R":false},"B":{"C":{"T":63,"L":60,"W":120,"H":60},"L":{"T":63,"L":0,"W":50,"H":0}},)"
    R"("C":{"A":"اللون","L":"Colour"},"Fl":{"C":2,"A":["أحمر","أزرق"],"L":["Red","Blue"]},"Uv":""}]})";

// A text that does not parse fails the test and is printed, but the helper still returns, so the
// caller goes on with whatever the document holds.
TJsonDoc Parse(const QString &Text)
{
    TJsonDoc d;
    EXPECT_TRUE(TObjectJSON::MakeJSON(Text, d)) << Text.toStdString();
    return d;
}

class FieldsHolderTest : public guitest::GuiTest
{
protected:
    // The window is 400 wide, and the Arabic placement check counts on that number.
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    // Builds a holder that fills the window. The window is its parent and deletes it, so a test
    // may make several and keep only plain pointers. All holders of one test report into the same
    // Sent list.
    TMyFieldsHolder *MakeHolder(TLangOption Lang, const char *Defs = ThreeFields)
    {
        auto *h = new TMyFieldsHolder(window.get(), Lang);
        h->setGeometry(0, 0, 400, 300);
        h->SetJsonText(QString::fromUtf8(Defs));
        // Set after the definitions, so that nothing sent while the controls are being built could
        // land in Sent. Tests can then expect an empty list at the start.
        h->FldsValueSetter = [this](const QString &V) { Sent << V; };
        window->show();
        h->show();
        return h;
    }

    // The holders go with the window here, while Sent still exists. Left to the destructor, Sent
    // would go first, since it is declared last, and the setter of a holder still alive would
    // refer to a dead list.
    void TearDown() override
    {
        window.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    // The texts in the order they were sent: last() is the newest state, and an empty list proves
    // that nothing was sent.
    QStringList Sent;
};

TEST_F(FieldsHolderTest, DefinitionsBuildTheirControlsInOrder)
{
    TMyFieldsHolder *h = MakeHolder(loLatin);
    ASSERT_EQ(h->Count(), 3);
    EXPECT_NE(qobject_cast<QLineEdit *>(h->ControlAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<TDateEdit *>(h->ControlAt(1)), nullptr);
    auto *list = qobject_cast<QListWidget *>(h->ControlAt(2));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(h->LabelAt(2)->text(), QStringLiteral("Colour"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Blue"));
    // Left 60, top 3 and width 120 come straight from the definition. Its height is 0, which
    // leaves the height to the control, so the control's own height is used here. The list box has
    // a height of 60 and gets it.
    EXPECT_EQ(h->ControlAt(0)->geometry(), QRect(60, 3, 120, h->ControlAt(0)->height()));
    EXPECT_EQ(h->ControlAt(2)->height(), 60);

    // In Arabic the captions and items are Arabic and the fields keep their places from
    // the right edge.
    TMyFieldsHolder *a = MakeHolder(loArabic);
    EXPECT_EQ(a->LabelAt(0)->text(), QStringLiteral("الاسم"));
    EXPECT_EQ(qobject_cast<QListWidget *>(a->ControlAt(2))->item(0)->text(), QStringLiteral("أحمر"));
    // The same Left of 60 is counted from the right edge in Arabic: 400 - 60 - 120 = 220.
    EXPECT_EQ(a->ControlAt(0)->x(), 400 - 60 - 120);

    // An unreadable definition text gives no fields.
    a->SetJsonText(QStringLiteral("{not json"));
    // The three fields shown before are dropped, not kept, and the text read back is a well-formed
    // empty definition.
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(a->GetJsonText(), QStringLiteral(R"({"count":0,"flds":[]})"));
}

TEST_F(FieldsHolderTest, EveryChangeSendsTheWholeValuesText)
{
    TMyFieldsHolder *h = MakeHolder(loArabic);
    auto *edit = qobject_cast<QLineEdit *>(h->ControlAt(0));
    edit->setFocus();
    guitest::typeText(edit, QStringLiteral("نص"));
    ASSERT_EQ(Sent.size(), 2); // one per typed character
    // Each text sent carries all the fields, so the newest one alone is enough to check them.
    TJsonDoc v = Parse(Sent.last());
    EXPECT_EQ(v["count"], 3);
    EXPECT_EQ(v["data"][0]["Id"], 1);
    EXPECT_EQ(QString::fromStdString(v["data"][0]["v"].get<std::string>()), QStringLiteral("نص"));
    EXPECT_EQ(v["data"][1]["Id"], 2);
    EXPECT_TRUE(v["data"][1]["v"].is_number());
    EXPECT_EQ(v["data"][2]["Id"], 5);
    EXPECT_EQ(v["data"][2]["v"], -1); // nothing picked yet
    EXPECT_EQ(h->CurrentIdx(), 0);

    auto *list = qobject_cast<QListWidget *>(h->ControlAt(2));
    // For a list box a change of row made in code counts as a change by the user: it sends the
    // values and makes the field the current one. A combo box behaves differently.
    list->setCurrentRow(1);
    EXPECT_EQ(Parse(Sent.last())["data"][2]["v"], 1);
    EXPECT_EQ(h->CurrentIdx(), 2);
}

TEST_F(FieldsHolderTest, ComboAndCheckBoxFieldsReportTheirPickAndState)
{
    const char *defs = R"({"count":2,"flds":[)"
                       R"({"F":{"Id":1,"T":"TComboBox","R":false},"B":{"C":{"T":3,"L":60,"W":120,"H":0},"L":{"T":3,"L":0,"W":50,"H":0}},)"
                       R"("C":{"A":"نوع","L":"Kind"},"Fl":{"C":2,"A":["أ","ب"],"L":["A","B"]},"Uv":""},)"
                       R"({"F":{"Id":2,"T":"TCheckBox","R":false},"B":{"C":{"T":33,"L":60,"W":120,"H":0},"L":{"T":33,"L":0,"W":50,"H":0}},)"
                       R"("C":{"A":"نعم","L":"Yes"},"Fl":{"C":0,"A":[],"L":[]},"Uv":""}]})";
    TMyFieldsHolder *h = MakeHolder(loLatin, defs);
    auto *combo = qobject_cast<QComboBox *>(h->ControlAt(0));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1); // a change in code alone is no pick
    EXPECT_TRUE(Sent.isEmpty());
    // Emitted by hand because setCurrentIndex does not raise activated; Qt raises it only when the
    // user picks an item.
    emit combo->activated(1);
    ASSERT_EQ(Sent.size(), 1);
    EXPECT_EQ(Parse(Sent.last())["data"][0]["v"], 1);
    qobject_cast<QCheckBox *>(h->ControlAt(1))->click();
    // The check box starts unchecked, so one click checks it, and the state is stored as the
    // number 1.
    EXPECT_EQ(Parse(Sent.last())["data"][1]["v"], 1);
    h->SetFieldsValues(QStringLiteral(R"({"count":2,"data":[{"Id":1,"v":0},{"Id":2,"v":0}]})"));
    EXPECT_FALSE(qobject_cast<QCheckBox *>(h->ControlAt(1))->isChecked());
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(FieldsHolderTest, ValuesTextIsPutBackQuietly)
{
    TMyFieldsHolder *h = MakeHolder(loLatin);
    auto *edit = qobject_cast<QLineEdit *>(h->ControlAt(0));
    auto *date = dynamic_cast<TDateEdit *>(h->ControlAt(1));
    auto *list = qobject_cast<QListWidget *>(h->ControlAt(2));

    // The date travels as a plain number and the list box as the index of its row, so 1 picks the
    // second item.
    h->SetFieldsValues(QStringLiteral(R"({"count":3,"data":[{"Id":1,"v":"أحمد"},{"Id":2,"v":45000},{"Id":5,"v":1}]})"));
    EXPECT_EQ(edit->text(), QStringLiteral("أحمد"));
    EXPECT_EQ(date->GetMyDate(), 45000);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(Sent.isEmpty());
    TJsonDoc back = Parse(h->GetFieldsValues());
    EXPECT_EQ(back["data"][1]["v"], 45000.0);
    EXPECT_EQ(back["data"][2]["v"], 1);

    struct Case
    {
        const char *Values;
        QString Text;
        // The cases run one after another on the same holder, so their order matters. The
        // unreadable text expects "z" and row 1 because the case before it left them there. The
        // first case gives "count" as a string, which is read like a number. In the second,
        // "count" 1 hides the entry for Id 5, so the list goes to row 0 although its value says 1.
        int Row;
    } cases[] = {
        // fewer entries: the other controls are cleared (a list takes item 0)
        {R"({"count":"1","data":[{"Id":1,"v":"x"}]})", QStringLiteral("x"), 0},
        // "count" limits the entries read; more entries than fields are ignored
        {R"({"count":1,"data":[{"Id":1,"v":"y"},{"Id":5,"v":1}]})", QStringLiteral("y"), 0},
        {R"({"count":4,"data":[{"Id":1,"v":"z"},{"Id":2,"v":1},{"Id":5,"v":1},{"Id":9,"v":7}]})", QStringLiteral("z"), 1},
        // an unreadable text changes nothing
        {"{oops", QStringLiteral("z"), 1},
        // an empty one clears everything
        {"  ", QString(), 0},
    };
    for (const Case &c : cases) {
        h->SetFieldsValues(QString::fromUtf8(c.Values));
        EXPECT_EQ(edit->text(), c.Text) << c.Values;
        EXPECT_EQ(list->currentRow(), c.Row) << c.Values;
    }
    EXPECT_TRUE(Sent.isEmpty());
    // The setter is back after loading.
    edit->setText(QStringLiteral("q"));
    // Exactly one text: none of the loads above was sent late, and a change made in code after
    // them is reported again.
    EXPECT_EQ(Sent.size(), 1);
}

TEST_F(FieldsHolderTest, ValuesFollowTheirFieldWhenFieldsMove)
{
    // The list box first, then the text: each value still reaches the field that wrote it.
    TJsonDoc defs = Parse(QString::fromUtf8(ThreeFields));
    // The list box, Id 5, is now first and the text field, Id 1, last, while the values below keep
    // the old order. Matched by position, the list box would be given "text".
    std::swap(defs["flds"][0], defs["flds"][2]);
    TMyFieldsHolder *h = MakeHolder(loLatin);
    // Replaces the three fields built by MakeHolder, so the controls are looked up only after this
    // call.
    h->SetJsonText(JsonToQString(defs));
    h->SetFieldsValues(QStringLiteral(R"({"count":3,"data":[{"Id":1,"v":"text"},{"Id":2,"v":0},{"Id":5,"v":1}]})"));
    EXPECT_EQ(qobject_cast<QListWidget *>(h->ControlAt(0))->currentRow(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit *>(h->ControlAt(2))->text(), QStringLiteral("text"));
}

TEST_F(FieldsHolderTest, DesignerAddsPlacesEditsAndDeletesFields)
{
    TFrmFieldsDesign design;
    design.resize(932, 436);
    design.show();
    TMyFieldsHolder *h = design.FieldsHolder();
    ASSERT_EQ(design.lstFieldType->count(), 8);
    EXPECT_EQ(design.lstFieldType->itemText(0), QStringLiteral("نص"));

    design.lstFieldType->setCurrentIndex(0);
    design.btnAdd->click();
    design.lstFieldType->setCurrentIndex(7);
    // Ticked between the two additions, so that it applies to the second field, whose definition
    // must then have "R" true.
    design.chkRequired->setChecked(true);
    design.btnAdd->click();
    ASSERT_EQ(h->Count(), 2);
    // A new field is placed 3 pixels below the rectangle of the field before it.
    EXPECT_EQ(h->ControlAt(1)->y(), h->GetFieldRect(0).y() + h->GetFieldRect(0).height() + 3);
    TJsonDoc defs = Parse(h->GetJsonText());
    EXPECT_EQ(defs["count"], 2);
    EXPECT_EQ(defs["flds"][1]["F"]["Id"], 2);
    EXPECT_EQ(defs["flds"][1]["F"]["T"], "TListBox");
    EXPECT_EQ(defs["flds"][1]["F"]["R"], true);
    // A new field gets a default caption ending in its number, here 2.
    EXPECT_EQ(QString::fromStdString(defs["flds"][1]["C"]["A"].get<std::string>()), QStringLiteral("الوصف 2"));

    // The text field's items tab keeps its keys fixed.
    QTest::mouseClick(h->ControlAt(0), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(h->CurrentIdx(), 0);
    // The tabs share one table, lstFieldData: tab 0 shows the label, tab 1 the place of the
    // control and tab 2 the items. Changing the tab changes what the rows mean.
    design.tbc1->setCurrentIndex(2);
    EXPECT_EQ(design.lstFieldData->rowCount(), 0);

    // The list field takes items and caption at once.
    QTest::mouseClick(h->ControlAt(1), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(h->CurrentIdx(), 1);
    ASSERT_EQ(design.lstFieldData->rowCount(), 1); // the row for a new item
    EXPECT_TRUE(design.lstFieldData->item(0, 0)->flags().testFlag(Qt::ItemIsEditable));
    design.lstFieldData->item(0, 0)->setText(QStringLiteral("نعم"));
    design.lstFieldData->item(0, 1)->setText(QStringLiteral("Yes"));
    // The second item is put in as a table row. Column 0 holds the Arabic text and column 1 the
    // Latin one; this holder shows column 0.
    design.lstFieldData->insertRow(1);
    design.lstFieldData->setItem(1, 0, new QTableWidgetItem(QStringLiteral("لا")));
    design.lstFieldData->setItem(1, 1, new QTableWidgetItem(QStringLiteral("No")));
    EXPECT_TRUE(design.btnApplyClick());
    auto *list = qobject_cast<QListWidget *>(h->ControlAt(1));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("لا"));
    EXPECT_EQ(Parse(h->GetJsonText())["flds"][1]["Fl"]["C"], 2);
    // Item keys must be unique.
    design.lstFieldData->item(1, 0)->setText(QStringLiteral("نعم"));
    // Row 0 already has this key, so the apply is refused. The refused edit does not get in the
    // way of the applies on the other tabs below.
    EXPECT_FALSE(design.btnApplyClick());

    design.tbc1->setCurrentIndex(1);
    TSimpleStringList control;
    // Reads the rows of the table as name and value pairs. The test changes one value, writes the
    // whole set back with StringsToList and applies it; the definition changes only with the
    // apply.
    design.ListToStrings(control);
    EXPECT_EQ(control.Values(QStringLiteral("Top")).toInt(), h->ControlAt(1)->y());
    control.SetValues(QStringLiteral("Left"), QStringLiteral("200"));
    design.StringsToList(control);
    EXPECT_TRUE(design.btnApplyClick());
    // "B" holds the places, with "C" for the control, so the new Left is found under B, C, L.
    EXPECT_EQ(Parse(h->GetJsonText())["flds"][1]["B"]["C"]["L"], 200);

    design.tbc1->setCurrentIndex(0);
    TSimpleStringList label;
    design.ListToStrings(label);
    label.SetValues(QStringLiteral("CaptionA"), QStringLiteral("اختيار"));
    design.StringsToList(label);
    EXPECT_TRUE(design.btnApplyClick());
    EXPECT_EQ(h->LabelAt(1)->text(), QStringLiteral("اختيار"));

    // Deletes the selected field, which is the second one, index 1. The index stays at 1 while
    // only one field remains.
    design.btnDel->click();
    EXPECT_EQ(h->Count(), 1);
    EXPECT_EQ(Parse(h->GetJsonText())["count"], 1);
    EXPECT_FALSE(h->DeleteField()); // the selected index is past the last field now
}

} // namespace
