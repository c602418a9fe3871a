// The property drop-downs of the item window: one per property, values chosen or typed.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StoresTestDb.h"
#include "stores/ItemProps.h"
#include "stores/forms/ItemPropertyBuilder.h"
#include "documents/CacheLists.h"
#include "stores/StoreCacheLists.h"

namespace {

// Runs the property drop-downs against a real window and database: the builder creates a label and
// an editable combo box for each property, and choices go into a TCustomProps as text in the
// working language. A typed value that the list lacks goes through OnAskNewValue, which supplies
// the name in the other language or refuses. SetUp stores two properties with three values, and
// the cases count on exactly those rows. The working language has to be set before the controls
// are built.
class ItemPropertyBuilder : public storetest::StoresDbTest
{
protected:
    void SetUp() override
    {
        // The base comes first because Exec needs its database. The row counts are asserted so
        // that a failed insert stops the case here and not later at a missing combo box.
        StoresDbTest::SetUp();
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_props (PropId, PropCode, PropNameA, PropNameL) VALUES "
                                      "(1, '1', 'اللون', 'Colour'), (2, '2', 'المقاس', 'Size')")),
                  2);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_props_values (PropValueCode, PropValueA, PropValueL, PropId) "
                                      "VALUES ('', 'أحمر', 'Red', 1), ('', 'أزرق', 'Blue', 1), ('', 'كبير', 'Large', 2)")),
                  3);
    }
};

TEST_F(ItemPropertyBuilder, ChoosingAndTypingValuesInBothLanguages)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        // Set before the lists are reset and registered, so that the names they load are in this
        // pass's language.
        WorkLang = lang;
        CacheManager().Reset(); // cached names are kept in the working language
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        QWidget holder;
        holder.resize(320, 90);
        holder.setLayoutDirection(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        TCustomProps props;
        // The value is kept as the name itself, not an id, so it must be in the language of the
        // pass for the size box to show it.
        props.SetValues(QStringLiteral("2"), lang == loArabic ? QStringLiteral("كبير") : QStringLiteral("Large"));
        // Declared after the window and the properties it is given pointers to, and so destroyed
        // before them.
        TItemPropertyBuilder builder(&holder, &props);
        QStringList asked;
        // The typed text arrives in the argument of the working language. The callback fills in
        // the other one and returns true to have the value added.
        builder.OnAskNewValue = [&](QString &A, QString &L) {
            asked << (lang == loArabic ? A : L);
            if (lang == loArabic)
                L = QStringLiteral("Green");
            else
                A = QStringLiteral("أخضر");
            return true;
        };
        builder.BuildFieldsControls();
        holder.show();

        // The numbers in the object names differ in their start: colour has CmbPropVal1 but
        // LblPropName0.
        auto *colour = holder.findChild<QComboBox *>(QStringLiteral("CmbPropVal1"));
        auto *size = holder.findChild<QComboBox *>(QStringLiteral("CmbPropVal2"));
        auto *label = holder.findChild<QLabel *>(QStringLiteral("LblPropName0"));
        ASSERT_TRUE(colour && size && label);
        EXPECT_EQ(label->text(), lang == loArabic ? QStringLiteral("اللون") : QStringLiteral("Colour"));
        EXPECT_EQ(colour->count(), 2);
        EXPECT_EQ(size->currentText(), props.GetValues(QStringLiteral("2")));
        if (lang == loArabic) {
            EXPECT_GT(label->x(), colour->x()); // mirrored: the label on the right
        } else {
            EXPECT_LT(label->x(), colour->x());
        }

        colour->setCurrentIndex(1);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand to get the value stored.
        emit colour->activated(1);
        EXPECT_EQ(props.GetValues(QStringLiteral("1")), colour->itemText(1));

        // A new value typed in the working language and confirmed with Enter is added.
        const QString typed = lang == loArabic ? QStringLiteral("أخضر") : QStringLiteral("Green");
        // The box still holds the value chosen above, and typing would be mixed into it.
        colour->lineEdit()->clear();
        guitest::typeText(colour->lineEdit(), typed);
        QTest::keyClick(colour->lineEdit(), Qt::Key_Return);
        guitest::saveScreenshot(&holder, lang == loArabic ? QStringLiteral("ItemProps_ar") : QStringLiteral("ItemProps_en"));
        EXPECT_EQ(asked, QStringList{typed});
        EXPECT_EQ(colour->currentText(), typed);
        EXPECT_EQ(props.GetValues(QStringLiteral("1")), typed);

        // Typing a value that is already there adds nothing.
        colour->lineEdit()->clear();
        guitest::typeText(colour->lineEdit(), typed);
        QTest::keyClick(colour->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(asked.size(), 1);
        // Both passes share one database, and the next one again expects two colours and a new
        // green. The Latin name is Green in either pass, so one statement serves both. The count
        // of 1 also proves that the second Enter added no duplicate row.
        ASSERT_EQ(Exec(QStringLiteral("DELETE FROM stor_props_values WHERE PropValueL='Green'")), 1);
    }
}

TEST_F(ItemPropertyBuilder, CancelledNewValueEmptiesTheChoice)
{
    QWidget holder;
    TCustomProps props;
    TItemPropertyBuilder builder(&holder, &props);
    // Returning false refuses the new value: the box is emptied instead of keeping a text that no
    // row stands for, and the table keeps its three rows.
    builder.OnAskNewValue = [](QString &, QString &) { return false; };
    builder.BuildFieldsControls();
    auto *colour = holder.findChild<QComboBox *>(QStringLiteral("CmbPropVal1"));
    ASSERT_TRUE(colour);
    guitest::typeText(colour->lineEdit(), QStringLiteral("Pink"));
    QTest::keyClick(colour->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(colour->currentText().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_props_values")), QStringLiteral("3"));
}

TEST_F(ItemPropertyBuilder, TypedValueWithPercentSignsIsStoredAsTyped)
{
    // Latin is the working language here, so the typed text becomes PropValueL and the callback
    // supplies PropValueA.
    WorkLang = loLatin;
    QWidget holder;
    TCustomProps props;
    TItemPropertyBuilder builder(&holder, &props);
    builder.OnAskNewValue = [](QString &A, QString &) {
        // Both names look like QString::arg place markers. If a statement were built by chained
        // arg calls, a later call would replace the %1 or %2 inside a name already put in.
        A = QStringLiteral("%2 ع");
        return true;
    };
    builder.BuildFieldsControls();
    auto *colour = holder.findChild<QComboBox *>(QStringLiteral("CmbPropVal1"));
    ASSERT_TRUE(colour);
    guitest::typeText(colour->lineEdit(), QStringLiteral("%1x"));
    QTest::keyClick(colour->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(colour->currentText(), QStringLiteral("%1x"));
    // The fixture's values have an empty code too, so the newest id is what singles out the added
    // row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PropValueL, '|', PropValueA, '|', PropId) FROM stor_props_values "
                                    "WHERE PropValueCode='' ORDER BY PropValueId DESC LIMIT 1")),
              QStringLiteral("%1x|%2 ع|1"));
}

} // namespace
