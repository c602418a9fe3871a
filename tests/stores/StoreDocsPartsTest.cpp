// Store document lines with the barcode decoder and serial numbers: a scale barcode gives
// the line its quantity, and a serial that cannot be received rolls the whole save back.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/resources/ResEngine.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocDetails.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

// Drives store documents the way a user would, adding, scanning and removing lines in memory and
// then saving, and afterwards compares the lines, the notifications and the raw database rows.
// Tests turn an item into a serial one by setting its ItemType to 3 in SQL before any line is
// added. Modules that must outlive the helper lambda that built them are moved into the fixture's
// Modules list, so the raw pointers handed back stay valid. A second fixture adds item pictures
// for receipts, and a small family of derived classes checks that a line's own factories are used.
class StoreDocsParts : public StoreSerialDocsTest
{
};

// Both barcodes carry the same digits 01250 and differ only in how the item's ScaleType reads
// them. As money that is 12.50, which at a price of 5.00 gives 2.5 units; as a quantity it is 1250
// thousandths, so 1.25 units.
TEST_F(StoreDocsParts, AScaleBarcodeGivesTheLineItsQuantity)
{
    // The value part 01250: hundredths of money at 5.00 a unit, or thousandths of a unit.
    struct Case
    {
        const char *Code;
        int ScaleType;
        double Qty;
    } cases[] = {{"1234567", isBalanceMoney, 2.5}, {"7654321", isBalanceQty, 1.25}};
    auto m = Module(TypeIssueNeg);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        const quint32 a = SaveItem(QString::fromLatin1(c.Code), QStringLiteral("جبن"), 5.0, 5.0);
        // The item must be made a scale item before its barcode is scanned below. A result of 0
        // rows is accepted, so just a negative result stops the test.
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=2, ScaleType=%1 WHERE ItemId=%2")
                           .arg(c.ScaleType)
                           .arg(a)),
                  0);
        // Seven characters of item code, five of value and a closing digit that takes no part in
        // the quantity: 1234567, 01250 and 9.
        TStoreDetItem *l = m->Doc()->Items()->Add(QString::fromLatin1(c.Code) + QStringLiteral("012509"));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->ItemIdValue(), a);
        EXPECT_EQ(l->UnitQty(), Money::fromDouble(c.Qty));
    }
    // A value part that is no number finds nothing.
    EXPECT_EQ(m->Doc()->Items()->Add(QStringLiteral("12345670A2509")), nullptr);
    // Notified gathers over the whole life of the module, which also served the two good scans, so
    // the test looks for the code instead of comparing the full list.
    EXPECT_TRUE(m->Notified.contains(seItemCodeNotExists));
}

// Follows one serial, SN1, and one jewellery piece, J1, through receipt, issue, a second receipt
// and an emptied store. Each stage gets a fresh module, so a notification list tells about its own
// stage alone.
TEST_F(StoreDocsParts, ScannedPiecesAreCheckedAgainstTheStoreAndTheOtherLines)
{
    const quint32 s = Item(QStringLiteral("S1"));
    const quint32 j = SaveItem(QStringLiteral("J1"), QStringLiteral("خاتم"), 1, 2, inJewellery);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(s)), 0);
    // Builds a module with an open new document and returns a plain pointer to it. Moving the
    // owner into Modules leaves the object at the same address, so the pointer lives as long as
    // the fixture keeps that entry.
    auto module = [&](int Type) {
        auto m = MakeModule<TSerialStoreModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc()->New());
        TSerialStoreModule *kept = m.get();
        Modules.push_back(std::move(m));
        return kept;
    };
    TSerialStoreModule *in = module(TypeReceipt);
    TStoreDetItem *r = in->Doc()->Items()->Add(s);
    ASSERT_NE(r, nullptr);
    // One serial goes with a quantity of 1; the two are set separately, so a test that changes one
    // has to change the other.
    r->SerialsList()->Add(std::make_unique<TStoreDetItemSerial>(QStringLiteral("SN1")));
    r->SetUnitQty(Money::fromDouble(1));
    ASSERT_TRUE(in->Doc()->Save());

    // A piece goes out on one line only.
    TSerialStoreModule *out = module(TypeIssue);
    // Adding by text goes through the barcode lookup, which here finds the item through its serial
    // and fills in both quantity and serial. Adding by id, as further down, brings the item
    // without a serial.
    TStoreDetItem *l = out->Doc()->Items()->Add(QStringLiteral("SN1"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ItemIdValue(), s);
    EXPECT_EQ(l->UnitQty(), Money::fromDouble(1));
    EXPECT_EQ(l->GetSerialText(), QStringLiteral("SN1"));
    EXPECT_EQ(out->Doc()->Items()->Add(QStringLiteral("SN1")), nullptr);
    EXPECT_EQ(out->Doc()->Items()->Count(), 1);
    // The refused piece does not follow the item onto a line added by id.
    TStoreDetItem *byId = out->Doc()->Items()->Add(s);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->GetSerialText(), QString());
    out->Doc()->Items()->Remove(byId);

    // Scanning a piece in is not refused for the stock alone; a jewellery piece in stock is.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock) VALUES (1, %1, 1)").arg(j)), 1);
    TSerialStoreModule *again = module(TypeReceipt);
    // The line is accepted although SN1 is already in stock; for a receipt that clash is found at
    // the save, as AReceivedSerialThatExistsRollsTheSaveBack shows.
    EXPECT_NE(again->Doc()->Items()->Add(QStringLiteral("SN1")), nullptr);
    EXPECT_EQ(again->Doc()->Items()->Add(QStringLiteral("J1")), nullptr);
    // Comparing the whole list proves two things at once: J1 was refused for this reason, and
    // scanning SN1 just before raised nothing.
    EXPECT_EQ(again->Notified, QList<int>{seBadItemOneUnit});

    // Nothing of the item left in the store: neither goes out.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_store_items SET Stock=0 WHERE StoreId=1")), 1);
    TSerialStoreModule *none = module(TypeIssue);
    EXPECT_EQ(none->Doc()->Items()->Add(QStringLiteral("SN1")), nullptr);
    EXPECT_EQ(none->Doc()->Items()->Add(QStringLiteral("J1")), nullptr);
    // One notification for each refused scan, serial and jewellery alike. SN1 is still a stored
    // serial here, so it is the store's stock of 0 that stops it.
    EXPECT_EQ(none->Notified, (QList<int>{seNoEnoughStock, seNoEnoughStock}));
}

// A line class of a derived document with its own unit and properties classes.
class TOwnUnit : public TStoreDetItemUnit
{
public:
    using TStoreDetItemUnit::TStoreDetItemUnit;
};
class TOwnProps : public TStoreDetProps
{
public:
    using TStoreDetProps::TStoreDetProps;
};
// Replaces both line factories. The two classes they create inherit everything from their bases,
// so their dynamic type is the one thing that sets them apart.
class TOwnLine : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;
    std::unique_ptr<TStoreDetItemUnit> CreateWorkUnit() override { return std::make_unique<TOwnUnit>(this); }
    std::unique_ptr<TStoreDetProps> CreateProps() override { return std::make_unique<TOwnProps>(this); }
};
class TOwnLines : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override
    {
        return std::make_unique<TOwnLine>(this, Values);
    }
};
class TOwnLinesDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override { return std::make_unique<TOwnLines>(this); }
};
// Top of a chain of overrides: the module makes the document, the document makes its line list,
// the list makes each line, and the line makes its unit and properties. If one link fell back to
// its base class, the dynamic_cast checks in the test below would fail.
class TOwnLinesModule : public TTestStoreModule
{
public:
    using TTestStoreModule::TTestStoreModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TOwnLinesDoc>(this, DocType); }
};

// Checks first that the derived objects are in place, then that they work: unit 2 of the item was
// set up with a factor of 12, and the line has to report it after the switch.
TEST_F(StoreDocsParts, ADerivedLineWorksWithItsOwnUnitAndPropertiesClasses)
{
    const quint32 a = Item(QStringLiteral("A1"), 12);
    auto m = MakeModule<TOwnLinesModule>(qint16(TypeReceipt), Engine.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    ASSERT_TRUE(m->Doc()->New());
    TStoreDetItem *l = m->Doc()->Items()->Add(a);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(dynamic_cast<TOwnUnit *>(l->WorkUnit()), nullptr);
    EXPECT_NE(dynamic_cast<TOwnProps *>(l->Props()), nullptr);
    // The unit made by the derived class is the one that reads the item's units.
    l->SetUnitId(2);
    EXPECT_EQ(l->UnitFactor(), 12);
}

TEST_F(StoreDocsParts, AReceivedSerialThatExistsRollsTheSaveBack)
{
    const quint32 a = Item(QStringLiteral("S1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(a)), 0);
    // Returns the result of the save instead of asserting it, because the second call is meant to
    // fail. The module comes back through Kept so the caller can read its messages and document id
    // afterwards.
    auto receive = [&](const QString &Serial, TSerialStoreModule *&Kept) {
        auto m = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc()->New());
        TStoreDetItem *l = m->Doc()->Items()->Add(a);
        EXPECT_NE(l, nullptr);
        l->SerialsList()->Add(std::make_unique<TStoreDetItemSerial>(Serial));
        l->SetUnitQty(Money::fromDouble(1));
        const bool ok = m->Doc()->Save();
        Kept = m.get();
        Modules.push_back(std::move(m));
        return ok;
    };
    TSerialStoreModule *first = nullptr, *second = nullptr;
    ASSERT_TRUE(receive(QStringLiteral("SN1"), first));
    // Taken after the first receipt and before the second, so the comparisons below measure the
    // failed save alone.
    const QString stock = Stock(a);
    const int docs = Count(QStringLiteral("docs")), lines = Count(QStringLiteral("doc_det"));
    EXPECT_FALSE(receive(QStringLiteral("SN1"), second));
    ASSERT_EQ(second->Texts.size(), 1);
    EXPECT_EQ(second->Texts.at(0), QStringLiteral("Serial aleardy exists for this product"));
    EXPECT_EQ(Count(QStringLiteral("docs")), docs);
    EXPECT_EQ(Count(QStringLiteral("doc_det")), lines);
    EXPECT_EQ(Stock(a), stock);
    // An id of 0 means the document still counts as unsaved, so the rollback reached the object in
    // memory as well as the tables.
    EXPECT_EQ(second->Doc()->DocId(), 0);
}

TEST_F(StoreDocsParts, ARemovedStoredSerialLineTakesItsSerialsBackWithTheSave)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 s = Item(QStringLiteral("S1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(s)), 0);
    // A receipt of a plain line and a line of two serials; its module.
    auto receive = [&](const QString &First, const QString &Second) {
        // The plain line is added first and so sits at index 0, the serial line at index 1. The
        // Remove calls below depend on that order.
        auto m = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc()->New());
        TStoreDetItem *p = m->Doc()->Items()->Add(a);
        EXPECT_NE(p, nullptr);
        p->SetUnitQty(Money::fromDouble(1));
        TStoreDetItem *l = m->Doc()->Items()->Add(s);
        EXPECT_NE(l, nullptr);
        l->SerialsList()->Add(std::make_unique<TStoreDetItemSerial>(First));
        l->SerialsList()->Add(std::make_unique<TStoreDetItemSerial>(Second));
        l->SetUnitQty(Money::fromDouble(2));
        EXPECT_TRUE(m->Doc()->Save());
        TSerialStoreModule *kept = m.get();
        Modules.push_back(std::move(m));
        return kept;
    };
    // Adds the serial rows to their history rows, so two received serials give 2 + 2 = 4. Texts
    // goes straight into the IN list and must arrive already quoted. History is found through the
    // serial rows, so entries whose serial is gone would not be counted here; the check by DetId
    // further down covers them.
    auto serials = [&](const QString &Texts) {
        return Count(QStringLiteral("stor_it_serials"), QStringLiteral("SerialText IN (%1)").arg(Texts))
            + Count(QStringLiteral("stor_it_serials_hist"),
                    QStringLiteral("SerialId IN (SELECT SerialId FROM stor_it_serials WHERE SerialText IN (%1))").arg(Texts));
    };

    // A save that fails after the removal (no line left) keeps the serials and the lines.
    TSerialStoreModule *failed = receive(QStringLiteral("SN1"), QStringLiteral("SN2"));
    ASSERT_EQ(serials(QStringLiteral("'SN1','SN2'")), 4);
    const qint64 failedId = failed->Doc()->DocId();
    // Removed from the end, because taking out index 0 first would move the other line down to it.
    ASSERT_TRUE(failed->Doc()->Items()->Remove(1));
    ASSERT_TRUE(failed->Doc()->Items()->Remove(0));
    EXPECT_FALSE(failed->Doc()->Save());
    EXPECT_EQ(serials(QStringLiteral("'SN1','SN2'")), 4);
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(failedId)), 2);

    // Removing only the serial line takes its pieces and their history back.
    TSerialStoreModule *m = receive(QStringLiteral("SN3"), QStringLiteral("SN4"));
    TStoreDetItem *line = m->Doc()->Items()->Items(1);
    ASSERT_EQ(line->ItemIdValue(), s);
    // Read before the removal, since the id is needed for the queries after the line has left the
    // document.
    const quint32 det = line->DetId();
    ASSERT_NE(det, 0U);
    ASSERT_EQ(Count(QStringLiteral("stor_it_serials_hist"), QStringLiteral("DetId=%1").arg(det)), 2);
    ASSERT_TRUE(m->Doc()->Items()->Remove(1));
    ASSERT_TRUE(m->Doc()->Save());
    EXPECT_EQ(serials(QStringLiteral("'SN3','SN4'")), 0);
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials_hist"), QStringLiteral("DetId=%1").arg(det)), 0);
    EXPECT_EQ(Count(QStringLiteral("doc_det_deleted"), QStringLiteral("DetId=%1").arg(det)), 1);
    // The serials of the other document must survive; a clean-up that reached beyond the removed
    // line would show up here.
    EXPECT_EQ(serials(QStringLiteral("'SN1','SN2'")), 4);
}

} // namespace

namespace {

using namespace storetest;

class StoreDocsImages : public StoreDocsParts
{
protected:
    void SetUp() override
    {
        StoreDocsParts::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this test the
        // set-up would carry on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // Receipts show their items' pictures; issues do not.
        ShowItemPictures(TypeReceipt);
    }
};

// Pictures depend on two switches, the UseItemImages setting and the document type, and the first
// checks close one at a time. Item B1 has no picture on purpose, to tell an item without one from
// a row that does not exist.
TEST_F(StoreDocsImages, LinesBringTheirItemsPicturesAndALoadedDocumentReadsThemAgain)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    ItemPicture(a, QStringLiteral("صورة أ"));

    Set(QStringLiteral("UseItemImages"), QStringLiteral("0"));
    EXPECT_EQ(Module(TypeReceipt)->Doc()->ItemsImages(), nullptr);
    Set(QStringLiteral("UseItemImages"), QStringLiteral("1"));
    EXPECT_EQ(Module(TypeIssue)->Doc()->ItemsImages(), nullptr);

    TTestStoreModule *kept = nullptr;
    // Rows 0 and 2 hold the same item and row 1 the one without a picture. Row 3 lies past the end
    // and must give null as well.
    const qint64 id = SaveDoc(TypeReceipt, {{a, 2, 5}, {b, 1, 3}, {a, 1, 5}}, &kept);
    ASSERT_GT(id, 0);
    TStoreDoc *doc = kept->Doc();
    TStoreDocDetImages *images = doc->ItemsImages();
    ASSERT_NE(images, nullptr);
    // Added lines fetched the picture once for the item used twice.
    ASSERT_EQ(images->Count(), 1);
    ASSERT_NE(images->ItemImage(a), nullptr);
    EXPECT_EQ(images->ItemImage(a)->AttachName(), QStringLiteral("صورة أ"));
    EXPECT_EQ(images->ItemImage(b), nullptr);
    EXPECT_NE(images->RowImage(2), nullptr);
    EXPECT_EQ(images->RowImage(1), nullptr);
    EXPECT_EQ(images->RowImage(3), nullptr);
    // Maps the id of a stored line to its item, with or without a picture; an id of 0 belongs to
    // no line and gives 0.
    EXPECT_EQ(images->GetDetItemId(int(doc->Items()->Items(1)->DetId())), b);
    EXPECT_EQ(images->GetDetItemId(0), 0U);

    // Saving never writes pictures; loading reads them with the lines in one statement.
    EXPECT_EQ(Count(QStringLiteral("glob_attachments")), 1);
    ASSERT_TRUE(doc->New());
    // The same images object is emptied by New and filled again by Load, so the pointer taken
    // earlier stays usable through both.
    EXPECT_EQ(images->Count(), 0);
    ASSERT_TRUE(doc->Load(id));
    ASSERT_EQ(images->Count(), 1);
    EXPECT_EQ(images->Items()->Items(0)->AttachOwner(), qint64(a));
    EXPECT_EQ(images->GetRowItemId(1), b);
}

TEST_F(StoreDocsParts, MaxCompoundQuantityIsSetByTheScarcestComponent)
{
    const quint32 made = Item(QStringLiteral("C1"));
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"), 12);
    const quint32 none = Item(QStringLiteral("N1"));
    // One C1 takes 2 of A1 and half a box (12 pieces) of B1.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES "
                                  "(%1, %2, 1, 2, 0), (%1, %3, 2, 0.5, 0)")
                       .arg(made)
                       .arg(a)
                       .arg(b)),
              2);
    // Sets the stock whether or not the row exists. MySQL reports 0 affected rows when the update
    // changes nothing, as when B1 stays at 30 between cases, so 0 has to pass.
    auto stock = [&](quint32 Item, double Qty) {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock) VALUES (1, %1, %2) "
                                      "ON DUPLICATE KEY UPDATE Stock=%2")
                           .arg(Item)
                           .arg(Qty)),
                  0);
    };
    auto m = Module(TypeReceipt);
    TDbObject db(Engine.get());
    struct Case
    {
        // The answer is the smaller of A/2 and B/6, since half a box of 12 is 6 pieces. For 9 and
        // 30 that is min(4.5, 5) = 4.5, and for 100 and 30 it is min(50, 5) = 5. Fractions are
        // kept, as 0.3/2 = 0.15 shows, and a negative stock counts as nothing to make instead of a
        // negative quantity.
        double A, B, Expected;
    } cases[] = {{9, 30, 4.5}, {100, 30, 5}, {0.3, 30, 0.15}, {-4, 30, 0}, {10, 0, 0}};
    for (const Case &c : cases) {
        stock(a, c.A);
        stock(b, c.B);
        EXPECT_DOUBLE_EQ(m->GetMaxCompoundQtyCanMake(1, made, &db), c.Expected) << c.A << " " << c.B;
    }
    // No stock was entered for store 2, which counts as none on hand.
    EXPECT_EQ(m->GetMaxCompoundQtyCanMake(2, made, &db), 0.0);
    // An item without components gives 0, not an unlimited quantity.
    EXPECT_EQ(m->GetMaxCompoundQtyCanMake(1, none, &db), 0.0);
}

} // namespace
