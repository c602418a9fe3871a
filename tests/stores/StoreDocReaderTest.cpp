// The line reader and the printing object of store documents: what a grid cell, an editor
// and a printout read of a line, and the document fields of a printout.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "StoreDocsTestDb.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "documents/print/RepItems.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocReader.h"

using namespace report;

namespace {

using namespace storetest;

// A store document that shows the lines' specifications.
class TSpecsStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    // The specification column grows with its text only for documents that answer true here, and
    // StoreDocRepLayouts prints one layout over both kinds to compare them.
    bool GetUseSpecifications() override { return true; }
};

// A store module whose grid names its columns, optionally over documents with
// specifications.
class TCaptionStoreModule : public TTestStoreModule
{
public:
    using TTestStoreModule::TTestStoreModule;
    // Static because the document already exists when CaptionModule returns, so the choice has to
    // be made before that call. It outlives a test, which is why both SetUp and TearDown put it
    // back to false.
    static inline bool Specs = false;
    // The caption carries its index, so a test can see which column a layout code asked for: 2203
    // gives "col 3" and 3099 gives "col 899", the code less 2200.
    QString GetDetCaption(int FieldIndex) override { return QStringLiteral("col %1").arg(FieldIndex); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override
    {
        if (Specs)
            return TDoc::Make<TSpecsStoreDoc>(this, DocType);
        return TTestStoreModule::GetDocClass(DocType);
    }
};

// Common data of the reader and printout tests: two ordinary items, one text item and a cost
// centre, all with names in both languages. The fixtures derived from it add a stored layout or
// item pictures.
class StoreDocReaderTest : public StoreDocsTest
{
protected:
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so each derived SetUp
        // has to ask before it goes on.
        if (HasFatalFailure())
            return;
        TCaptionStoreModule::Specs = false;
        A = Item(QStringLiteral("A1"));
        B = Item(QStringLiteral("B1"));
        Note = SaveItem(QStringLiteral("T1"), QStringLiteral("سطر نص"), 0, 0, inNote);
        // The second name differs from the Arabic one, so the fields that print one or the other
        // (3 and 25) cannot be mixed up unnoticed.
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Item ', ItemCode)")), 0);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_cc (CostCenterId, CostCenterCode, CostCenterNameA, "
                                      "CostCenterNameL) VALUES (3, 'C3', 'مركز 3', 'Centre 3')")),
                  1);
    }
    void TearDown() override
    {
        TCaptionStoreModule::Specs = false;
        StoreDocsTest::TearDown();
    }
    // Returns a module ready for lines: permissions given, store 1 chosen, a new document started.
    // The check is an EXPECT because the ASSERT macros only work in functions that return void.
    std::unique_ptr<TCaptionStoreModule> CaptionModule(int Type)
    {
        auto m = MakeModule<TCaptionStoreModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        return m;
    }
    // Quantity and price are set only on a line that was really added; a refused item is recorded
    // as a failure and comes back as null.
    static TStoreDetItem *AddLine(TStoreDoc *Doc, quint32 ItemId, double Qty, double Price)
    {
        TStoreDetItem *l = Doc->Items()->Add(ItemId);
        EXPECT_NE(l, nullptr);
        if (l) {
            l->SetUnitQty(Money::fromDouble(Qty));
            l->SetUnitPrice(Price);
        }
        return l;
    }

    quint32 A = 0, B = 0, Note = 0;
};

// The casts check the classes at run time, and the pointer comparisons check that reader, printout
// and editors all work on the module's one document rather than on copies.
TEST_F(StoreDocReaderTest, TheModuleReadsAndPrintsItsLinesWithTheStoreClasses)
{
    auto m = Module(TypeReceipt);
    auto *reader = dynamic_cast<TStoreDocReader *>(m->DetAdaptor()->Reader());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Doc(), m->Doc());
    auto *rep = dynamic_cast<TStoreDocRep *>(m->Report());
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->Reader(), reader) << "the printout reads the lines through the module's reader";

    auto *editors = dynamic_cast<TStoreDocDetailsEditors *>(m->DetAdaptor()->Editor());
    ASSERT_NE(editors, nullptr);
    EXPECT_EQ(editors->DocComponent(), m->Doc()->Items());
    AddLine(m->Doc(), A, 1, 1);
    AddLine(m->Doc(), B, 1, 1);
    // Rows count from zero: 1 is the second line, and 2 is already past the two lines, where the
    // editors have no line object. That empty row is not counted by the printout either.
    editors->SetCurrentRow(1);
    ASSERT_NE(editors->RowObj(), nullptr);
    EXPECT_EQ(editors->RowObj()->ItemIdValue(), B);
    editors->SetCurrentRow(2);
    EXPECT_EQ(editors->RowObj(), nullptr) << "the empty row below the last line";
    EXPECT_EQ(rep->GetRowsCount(), 2);
}

TEST_F(StoreDocReaderTest, FieldsOfAnItemLineAsTextAndAsValue)
{
    auto m = Module(TypeReceipt);
    m->UseVat = true;
    TStoreDoc *d = m->Doc();
    TStoreDetItem *l = AddLine(d, A, 3, 10);
    ASSERT_NE(l, nullptr);
    l->SetVatPercent(Money::fromDouble(15));
    l->SetDirDisc1P(Money::fromDouble(10));
    l->SetBonusQty(Money::fromDouble(1));
    l->SetCostCenter(3);
    l->SetExpireDate(DateEncode(2027, 1, 31));
    l->SetBatchNo(QStringLiteral("B-7"));
    l->SetNotes(QStringLiteral("ملاحظة"));
    l->SetSpecifications(QStringLiteral("مواصفات"));
    l->SetInvintQty(12);
    l->SetActualQty(Money::fromDouble(2.5));
    TStoreDocReader *reader = dynamic_cast<TStoreDocReader *>(m->DetAdaptor()->Reader());
    ASSERT_NE(reader, nullptr);
    // Fields 3 and 24 expect Arabic names, so a different default language should stop the test
    // here and not appear as wrong fields.
    ASSERT_EQ(d->Lang(), loArabic) << "names below are in the document's language";

    // Data tells two kinds of nothing apart: QString() is a valid value that is empty, QVariant()
    // is no value at all. Fields 34, 35 and 48 have a text but no value.
    struct Case
    {
        int Field;
        QString Text;
        QVariant Data;
    };
    // The line is 3 x 10 = 30; the 10% discount takes 3 (field 17) and leaves 27. Field 26 is 15%
    // of those 27, which is 4.05, and not of 30. Field 20 is the actual quantity less the entered
    // one, 2.5 - 3 = -0.5. Field 24 prints the cost centre's name, while its value is the id 3.
    const Case cases[] = {
        {0, QStringLiteral("1"), 1},
        {1, QString(), QString()},
        {2, QStringLiteral("A1"), QStringLiteral("A1")},
        {3, QStringLiteral("صنف A1"), QStringLiteral("صنف A1")},
        {4, QStringLiteral("3"), 3.0},
        {6, QStringLiteral("10"), 10.0},
        // Printed before the direct discounts; the value is after them.
        {7, QStringLiteral("30.00"), 27.0},
        {13, DateToStr(DateEncode(2027, 1, 31)), DateEncode(2027, 1, 31)},
        {14, QStringLiteral("B-7"), QStringLiteral("B-7")},
        {15, QStringLiteral("12"), 12},
        {17, QStringLiteral("3.00"), 3.0},
        {18, QStringLiteral("10.00"), 10.0},
        {19, QStringLiteral("2.5"), 2.5},
        {20, QStringLiteral("-0.5"), -0.5},
        {22, QStringLiteral("1"), 1.0},
        {24, QStringLiteral("مركز 3"), 3},
        {25, QStringLiteral("Item A1"), QStringLiteral("Item A1")},
        {26, QStringLiteral("4.05"), 4.05},
        {27, QStringLiteral("15.00"), 15.0},
        {32, QStringLiteral("مواصفات"), QStringLiteral("مواصفات")},
        {33, QStringLiteral("ملاحظة"), QStringLiteral("ملاحظة")},
        {34, QStringLiteral("صنف A1"), QVariant()},
        {35, QStringLiteral("Item A1"), QVariant()},
        // The price spread over the bonus quantity: 10 x 3 / 4.
        {48, QStringLiteral("7.5"), QVariant()},
        {91, QString(), QString()},
        {16, QString(), QVariant()},
    };
    for (const Case &c : cases) {
        // The old content must be replaced even where the answer is empty; a reader that leaves
        // the argument alone fails on "stale".
        QString text = QStringLiteral("stale");
        reader->GetTableText(c.Field, 0, text);
        EXPECT_EQ(text, c.Text) << "field " << c.Field;
        QVariant data = QStringLiteral("stale");
        reader->GetTableData(c.Field, 0, data);
        // Validity is compared on its own, because an empty value and an invalid one both turn
        // into an empty string.
        EXPECT_EQ(data.isValid(), c.Data.isValid()) << "field " << c.Field;
        // The type of the expected value picks the comparison: doubles with a tolerance for
        // rounding, the rest as text. The type the reader returns is therefore not checked, only
        // what it converts to.
        if (c.Data.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(data.toDouble(), c.Data.toDouble()) << "field " << c.Field;
        } else if (c.Data.isValid()) {
            EXPECT_EQ(data.toString(), c.Data.toString()) << "field " << c.Field;
        }
    }

    // A row beyond the lines, a line without an item: empty text, empty value.
    AddLine(d, B, 1, 1);
    // Lines are now A, B and one without an item, so row 2 is the empty line, 3 is just past the
    // end and -1 is before the start.
    d->Items()->Add();
    for (int row : {2, 3, -1}) {
        QString text = QStringLiteral("stale");
        reader->GetTableText(3, row, text);
        EXPECT_TRUE(text.isEmpty()) << row;
        // Left invalid on purpose: a valid result afterwards shows that the reader itself stored
        // the empty value.
        QVariant data;
        reader->GetTableData(4, row, data);
        EXPECT_TRUE(data.isValid() && data.toString().isEmpty()) << row;
    }
    EXPECT_TRUE(reader->GetTableBitmap(47, 0).isNull()) << "a document without line pictures";
}

TEST_F(StoreDocReaderTest, ATextLinePrintsItsMemoInTheNameAndNothingElse)
{
    auto m = CaptionModule(TypeReceipt);
    TStoreDoc *d = m->Doc();
    AddLine(d, A, 1.5, 4);
    AddLine(d, B, 2, 2.5);
    TStoreDetItem *text = d->Items()->Add(Note);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsMemo());
    text->SetMemo(QStringLiteral("تسلم في المستودع الشرقي"));
    // Saved and loaded again, so the memo printed below has been through the database and is not
    // just the text set above.
    ASSERT_TRUE(d->Save());
    ASSERT_TRUE(d->Load(d->DocId()));
    ASSERT_EQ(d->Items()->Count(), 3);

    // Printed through the layout's line fields (2100 + the field id) of row 3.
    TStoreDocRep *rep = dynamic_cast<TStoreDocRep *>(m->Report());
    ASSERT_NE(rep, nullptr);
    // Row counts from zero, as in the reader: cell(2, 3) asks for code 2103 of the third line.
    auto cell = [&](int Row, int Field) {
        QString t = QStringLiteral("stale");
        rep->RepReadDataField(Row, 2100 + Field, t);
        return t;
    };
    EXPECT_EQ(cell(2, 3), QStringLiteral("تسلم في المستودع الشرقي"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("T1"));
    for (int f : {0, 4, 6, 7, 5})
        EXPECT_TRUE(cell(2, f).isEmpty()) << f;
    // The same quantity field on an ordinary line, to show that the blanks above belong to the
    // text line and not to the field.
    EXPECT_EQ(cell(1, 4), QStringLiteral("2"));
    QVariant v;
    // Only the text of the line number is blank; its value is still 3. The quantity of a text line
    // is invalid, unlike that of a line without an item, which is valid and empty.
    rep->Reader()->GetTableData(0, 2, v);
    EXPECT_EQ(v, QVariant(3));
    rep->Reader()->GetTableData(4, 2, v);
    EXPECT_FALSE(v.isValid());
    // Without a memo the text line shows its item's name.
    d->Items()->Items(2)->SetMemo(QString());
    EXPECT_EQ(cell(2, 3), QStringLiteral("سطر نص"));

    // Document fields: stores, totals of the lines and the grid's column captions.
    struct Case
    {
        int Code;
        QString Text;
    };
    // The totals come from 1.5 x 4 and 2 x 2.5: quantity 1.5 + 2 = 3.5 and value 6 + 5 = 11. The 3
    // of code 1120 matches the three lines, with the text line included.
    const Case cases[] = {
        {1115, QStringLiteral("M1")},
        {1117, QString()},
        {1118, QString()},
        {1119, QStringLiteral("3.5")},
        {1120, QStringLiteral("3")},
        {1121, QStringLiteral("11.00")},
        {1160, QStringLiteral("0")},
        {2203, QStringLiteral("col 3")},
        {3099, QStringLiteral("col 899")},
        {1102, d->Data()->DocCode()},
    };
    for (const Case &c : cases) {
        QString t = QStringLiteral("stale");
        rep->RepReadTextField(c.Code, t);
        EXPECT_EQ(t, c.Text) << c.Code;
    }
    QString store;
    rep->RepReadTextField(1116, store);
    EXPECT_EQ(store, m->GetStoreName(1));
    // Without this, two empty names would pass as equal.
    EXPECT_FALSE(store.isEmpty());
}

// Layouts of store documents with the specification and notes columns in the lines band.
class StoreDocRepLayouts : public StoreDocReaderTest
{
protected:
    void SetUp() override
    {
        StoreDocReaderTest::SetUp();
        if (HasFatalFailure())
            return;
        // The registered field classes are shared by the whole process. They are kept here before
        // registerReportEngine fills the list anew, and TearDown puts them back for the tests that
        // follow.
        SavedFields = FieldTypeRegistrar().Classes();
        FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        // Designs cached earlier are dropped, so that layout 21 has to come from the row inserted
        // below.
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
        TVReportBase rep;
        TVR_Section *details = rep.Page()->GetMainDetails()->GetDetails();
        // The codes are 2100 plus the line field: specifications, notes and, for comparison, the
        // item name, which must stay an ordinary single-line field.
        for (int code : {2132, 2133, 2103}) {
            auto f = std::dynamic_pointer_cast<TVR_FText>(details->AddField(vrftDbText));
            f->SetBounds({0, 0, 20, 5});
            f->SetFieldCode(code);
        }
        details->SetHeight(5);
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        // The layout goes through its export format into the database, and the test gets it back
        // by SetRepId(21) as a stored layout.
        ASSERT_TRUE(ExportRep(&rep, b));
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepData) "
                                      "VALUES (21, '21', 'مخزن', 'Store', 2, %1)")
                           .arg(Engine->EscapeBlob(b.data()))),
                  0);
    }
    void TearDown() override
    {
        FieldTypeRegistrar().Clear();
        FieldTypeRegistrar().RegisterClasses(SavedFields);
        StoreDocReaderTest::TearDown();
    }
    // Null when the layout has no field of that code or the field is not a text field.
    TVR_FText *Field(TStoreDocRep *Rep, int Code) { return dynamic_cast<TVR_FText *>(Rep->GetFldByCode(Code)); }

    QList<const TVR_FieldClass *> SavedFields;
};

TEST_F(StoreDocRepLayouts, NotesAndSpecificationsAreMemosAndSpecificationsGrowWhenTheDocumentUsesThem)
{
    const QString longSpec = QStringLiteral("WWWWWW WWWWWW WWWWWW");
    for (bool specs : {false, true}) {
        SCOPED_TRACE(specs);
        // Has to come before CaptionModule, which already makes the document.
        TCaptionStoreModule::Specs = specs;
        auto m = CaptionModule(TypeReceipt);
        AddLine(m->Doc(), A, 1, 1);
        // Only the second line has the long text, so a height taken from the first line alone
        // would be too small.
        AddLine(m->Doc(), B, 1, 1)->SetSpecifications(longSpec);
        auto *rep = dynamic_cast<TStoreDocRep *>(m->Report());
        ASSERT_NE(rep, nullptr);
        ASSERT_TRUE(rep->SetRepId(21));
        for (int code : {2132, 2133}) {
            ASSERT_NE(Field(rep, code), nullptr);
            EXPECT_TRUE(Field(rep, code)->GetMultiLine()) << code;
            EXPECT_TRUE(Field(rep, code)->GetWordWrap()) << code;
        }
        EXPECT_FALSE(Field(rep, 2103)->GetMultiLine());

        // The field is resized here, so its height means nothing to this test before the call.
        rep->PrintPrepare();
        TVR_FText *spec = Field(rep, 2132);
        // The height of one printed line, in pixels. The next check makes sure that the field's
        // width really breaks the text into three lines, one word each; otherwise the heights
        // compared below would prove nothing.
        const int line = rep->CalcFieldRect(spec, QStringLiteral("Ag"), FontToQFont(spec->GetFont()));
        ASSERT_EQ(rep->CalcFieldRect(spec, longSpec, FontToQFont(spec->GetFont())), 3 * line);
        if (specs)
            EXPECT_DOUBLE_EQ(spec->GetHeight(), Pix2mm(3 * line + 2)) << "three lines of the longest text";
        else
            EXPECT_DOUBLE_EQ(spec->GetHeight(), 5.0);
        EXPECT_EQ(rep->Report()->GetRowCount(), 2);
    }
}

// Store documents whose type shows the items' pictures.
class StoreDocReaderImages : public StoreDocReaderTest
{
protected:
    void SetUp() override
    {
        StoreDocReaderTest::SetUp();
        if (HasFatalFailure())
            return;
        ShowItemPictures(TypeReceipt);
        if (HasFatalFailure())
            return;
        // The text item gets a picture too and B gets none, so an empty result for the text line
        // comes from the kind of line and not from a missing picture.
        for (quint32 item : {A, Note})
            ItemPicture(item);
    }
};

TEST_F(StoreDocReaderImages, OnlyThePictureColumnOfAnItemLineGivesItsItemsPicture)
{
    auto m = Module(TypeReceipt);
    TStoreDoc *d = m->Doc();
    AddLine(d, A, 1, 1);
    AddLine(d, B, 1, 1);
    ASSERT_NE(d->Items()->Add(Note), nullptr);
    TStoreDocDetImages *images = d->ItemsImages();
    ASSERT_NE(images, nullptr);
    // The pictures' contents, as the storage would give them.
    QImage red(4, 3, QImage::Format_RGB32);
    // Width and height differ, so swapped sizes would be noticed, and PNG keeps colours exactly,
    // so the pixel can be compared for equality.
    red.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::ReadWrite);
    ASSERT_TRUE(red.save(&png, "PNG"));
    for (quint32 item : {A, Note}) {
        ASSERT_NE(images->ItemImage(item), nullptr) << item;
        ASSERT_TRUE(images->ItemImage(item)->LoadFromStream(&png));
    }
    TStoreDocReader *reader = dynamic_cast<TStoreDocReader *>(m->DetAdaptor()->Reader());
    ASSERT_NE(reader, nullptr);

    const QImage picture = reader->GetTableBitmap(47, 0);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(reader->GetTableBitmap(3, 0).isNull()) << "another column";
    EXPECT_TRUE(reader->GetTableBitmap(47, 1).isNull()) << "an item without a picture";
    EXPECT_TRUE(reader->GetTableBitmap(47, 2).isNull()) << "a text line";
    EXPECT_TRUE(reader->GetTableBitmap(47, 3).isNull()) << "beyond the lines";
}

} // namespace
