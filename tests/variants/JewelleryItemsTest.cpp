// Jewellery pieces: the diamond weight worked out from round and baguette, empty values
// read as "0", the jewellery nature added once, and the items window typing a piece with
// its gold panel (open for jewellery only), saving and showing it again.

#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ItemMasterTestDb.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemProps.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "variants/jewellery/JewelleryImport.h"
#include "variants/jewellery/JewelleryItem.h"
#include "variants/jewellery/JewelleryItemsForm.h"

using namespace storetest;

namespace {

// Runs jewellery pieces through each layer that handles them: the property object, the items
// window, the pop-up opened from a receipt, and the file import. The expected results are read
// back with SQL or through a second window or item object, so a value held only in memory does not
// pass. The window cases call JewelleryNature before opening anything, because it adds the nature
// row and then rebuilds the cached lists. The import case adds a category and rebuilds the lists
// in the same way. Registration may replace global hooks, so the fixture holds their earlier
// values for the length of each case.
class JewelleryItemsTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the forms would be registered on a half-built fixture.
        if (HasFatalFailure())
            return;
        RegisterItemsForms();
        RegisterJewelleryItemsForms();
    }
    // The jewellery nature among the item natures, with the cached lists read again.
    void JewelleryNature()
    {
        // INSERT IGNORE leaves an existing row alone and may report 0 rows, so only a negative
        // result counts as failure. Id 15 is the number the cases below expect in
        // stor_items.Nature.
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES "
                                      "(5, 15, 'مجوهرات', 'Jewellery')")),
                  0);
        // The row was inserted directly by SQL, so lists cached earlier would not have it. The
        // reset comes first, then both groups of lists are registered again.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
    }
    // Each hook is given its own current value, so nothing changes at the start. Members are built
    // before SetUp runs, so the values held are those from before the forms are registered, and
    // they are put back when the fixture is destroyed.
    ScopedHook<std::function<void(quint32)>> FShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> FAddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> FAddHook2{StoreHooks::AddNewItemPopupFunc2,
                                                           StoreHooks::AddNewItemPopupFunc2};
};

TEST_F(JewelleryItemsTest, TheDiamondWeightIsRoundPlusBaguette)
{
    auto item = TStoreItem::Make<TStoreItemJewellery>();
    item->New();
    EXPECT_EQ(item->ItemNature(), inJewellery);
    TItemProps *p = item->PropsValues();
    // Traced by row: 1.5 + 0.25 gives "1.75"; an empty round weight reads as "0" and the sum is
    // 0.25; "x" is kept and read back as typed but adds nothing, so 0 + 2 gives "2.00", with two
    // decimals.
    const struct {
        const char *Round, *Baguette, *ReadRound, *Diamond;
    } cases[] = {{"1.5", "0.25", "1.5", "1.75"}, {"", "0.25", "0", "0.25"}, {"x", "2", "x", "2.00"}};
    for (const auto &c : cases) {
        // Index 3 is the round weight and 4 the baguette; index 5 is worked out from these two
        // when it is read.
        p->SetValue(3, QLatin1String(c.Round));
        p->SetValue(4, QLatin1String(c.Baguette));
        EXPECT_EQ(p->GetValue(3), QLatin1String(c.ReadRound)) << c.Round;
        EXPECT_EQ(p->GetValue(5), QLatin1String(c.Diamond)) << c.Round;
    }
    p->SetValue(5, QStringLiteral("9"));
    EXPECT_EQ(p->GetValues(QStringLiteral("D")), QString()) << "the diamond weight is never stored";
    // Nothing in this case sets index 0, so the "0" comes from reading an empty value.
    EXPECT_EQ(p->GetValue(0), QStringLiteral("0")) << "an empty gold weight";

    TStoreDetPropsJewellery line(nullptr);
    // A document line takes its properties as text, one key=value per line. R and B feed the same
    // sum as on the item, and index 1, absent from the text, reads as "0".
    line.SetText(QStringLiteral("R=1.5\nB=0.25"));
    EXPECT_EQ(line.GetValue(5), QStringLiteral("1.75"));
    EXPECT_EQ(line.GetValue(1), QStringLiteral("0"));
}

TEST_F(JewelleryItemsTest, TheNatureIsAddedOnce)
{
    // The row is removed so that the first run really has to insert it. It may not be there at
    // all, so 0 deleted rows is accepted too.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_names WHERE MainType=5 AND Id=15")), 0);
    TDbObject db(Engine.get());
    // The second run finds the row already present: it must still report success and leave the
    // count at 1.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(TItemPropsJewellery::AddJewelleryType(&db));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_names WHERE MainType=5 AND Id=15")),
                  QStringLiteral("1"));
    }
}

TEST_F(JewelleryItemsTest, APieceIsTypedSavedAndShownAgain)
{
    JewelleryNature();
    auto *f = Open<TStore_FrmItemsJewellery>();
    f->SetPremissions(31);
    f->DoCtrlKey('N');
    // No nature was chosen by hand, so the enabled panel shows that a new piece in this window
    // starts as jewellery.
    EXPECT_TRUE(f->PanGold->isEnabled());
    guitest::typeText(f->EdtCode, QStringLiteral("J1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("خاتم ألماس"));
    guitest::typeText(f->EdtModel, QStringLiteral("R-2024"));
    guitest::typeText(f->EdtSPrice, QStringLiteral("5200"));
    guitest::typeText(f->EdtPPrice, QStringLiteral("4100"));
    guitest::typeText(f->EdtInternationalCode, QStringLiteral("6281000000017"));
    // The order is that of GoldEdits, whose first five positions match the property indexes 0 to
    // 4; the last two, 1.5 and 0.25, are the round and baguette weights.
    const char *gold[] = {"3.2", "18", "2", "1.5", "0.25"};
    // An empty measure shows a greyed "0": a click into the box and typing give the typed
    // value alone (it once appended to a "0" in the box, "03.2").
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->GoldEdits[i]->text(), QString());
        EXPECT_EQ(f->GoldEdits[i]->placeholderText(), QStringLiteral("0"));
        QTest::mouseClick(f->GoldEdits[i], Qt::LeftButton, Qt::NoModifier, f->GoldEdits[i]->rect().center());
        guitest::typeText(f->GoldEdits[i], QLatin1String(gold[i]));
        // The typed value must reach the item object at once, under the same index, without
        // waiting for the save.
        EXPECT_EQ(f->ItemObj()->PropsValues()->GetValue(i), QLatin1String(gold[i]));
    }
    // The sixth box is not typed into: it follows the two weights, 1.5 + 0.25, while the piece is
    // still unsaved.
    EXPECT_EQ(f->GoldEdits[5]->text(), QStringLiteral("1.75"));
    f->MemoDesc->setFocus();
    f->MemoDesc->setPlainText(QStringLiteral("ذهب أبيض"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = f->ItemObj()->ItemId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameA, '|', Nature) FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("خاتم ألماس|15"));

    // A second window has its own item object, so what it shows must have come from the database
    // and not from what was typed in the first.
    auto *g = Open<TStore_FrmItemsJewellery>();
    ASSERT_TRUE(g->MoveToId(id));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g->GoldEdits[i]->text(), QLatin1String(gold[i])) << i;
    EXPECT_EQ(g->GoldEdits[5]->text(), QStringLiteral("1.75"));
    EXPECT_EQ(g->MemoDesc->toPlainText(), QStringLiteral("ذهب أبيض"));
    EXPECT_EQ(g->EdtInternationalCode->text(), QStringLiteral("6281000000017"));
    // Compared as a number, so the check does not depend on how the box formats a price.
    EXPECT_EQ(g->EdtSPrice->text().toDouble(), 5200);

    // In Qt, setCurrentIndex does not emit activated, which is sent only for a user's choice. The
    // signal is therefore emitted by hand so that the window reacts as if the nature had been
    // picked.
    g->CmbNature->setCurrentIndex(g->CmbNature->findData(int(inService)));
    g->CmbNature->activated(g->CmbNature->currentIndex());
    EXPECT_FALSE(g->PanGold->isEnabled()) << "the gold panel is for jewellery only";
}

// A karat gold does not have (above 24, or not a number) is refused in words in the
// window's language and the piece is not saved; 24 and below are kept. A piece with gold
// weight has one of gold's karats: karat 0 (or none, or one gold is not sold at) on 7.35 g of
// gold is refused the same way, and the karat box takes the cursor.
TEST_F(JewelleryItemsTest, AKaratThatDoesNotExistIsRefused)
{
    JewelleryNature();
    // Gold and Karat are typed into the first two gold boxes. The weight decides which rule
    // applies: 21.6 is saved with no weight but refused with 7.35, where 21 passes. An empty karat
    // with a weight is quoted as "0" in the message, because an empty value reads as "0".
    struct Case
    {
        TLangOption Lang;
        const char *Gold, *Karat;
        const char *Told; // nullptr: saved
    } const cases[] = {
        {loLatin, "", "25", "The karat \"25\" does not exist"},
        {loArabic, "", "25", "العيار \"25\" غير موجود"},
        {loLatin, "", "K18", "The karat \"K18\" does not exist"},
        {loLatin, "", "24", nullptr},
        {loLatin, "", "21.6", nullptr},
        {loLatin, "", "0", nullptr},
        {loLatin, "7.35", "0", "The piece has a gold weight and its karat \"0\" is none of gold's karats"},
        {loArabic, "7.35", "0", "للقطعة وزن ذهب وعيارها \"0\" ليس من عيارات الذهب"},
        {loLatin, "7.35", "", "The piece has a gold weight and its karat \"0\" is none of gold's karats"},
        {loLatin, "7.35", "21.6", "The piece has a gold weight and its karat \"21.6\" is none of gold's karats"},
        {loLatin, "7.35", "21", nullptr},
    };
    // Numbers the pieces K1 to K11, so every case has its own code and the row count below speaks
    // for that case alone.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Gold) + " g, karat " + c.Karat);
        // Set before the window is opened, so that the window and its refusal are both in the
        // language of the case.
        Helper->SetLang(c.Lang);
        auto *f = Open<TStore_FrmItemsJewellery>();
        f->SetPremissions(31);
        f->DoCtrlKey('N');
        const QString code = QStringLiteral("K%1").arg(++n);
        guitest::typeText(f->EdtCode, code);
        guitest::typeText(f->EdtNameA, QStringLiteral("سوار ") + code);
        guitest::typeText(f->EdtSPrice, QStringLiteral("900"));
        guitest::typeText(f->EdtPPrice, QStringLiteral("700"));
        // Each box is cleared first so that it holds the case's text alone; an empty text leaves
        // the box empty.
        for (const auto &[edit, text] : {std::pair{f->GoldEdits[0], c.Gold}, std::pair{f->GoldEdits[1], c.Karat}}) {
            edit->setFocus();
            edit->clear();
            guitest::typeText(edit, QLatin1String(text));
        }
        // Drops earlier messages, so the text checked below can only come from this save.
        Shown.clear();
        const bool saved = f->DoSave();
        EXPECT_EQ(saved, c.Told == nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        if (c.Told) {
            EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Told)))
                << Shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), f->GoldEdits[1]);
        }
        EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode='%1'").arg(code)), saved ? 1 : 0);
        f->close();
    }
    Helper->SetLang(loLatin);
}

// A receipt window's new-item button in the jewellery trade opens the jewellery pop-up: a
// piece without its Arabic name is refused and the pop-up stays; typed whole, it is saved,
// the pop-up closes and the piece becomes the receipt's line.
TEST_F(JewelleryItemsTest, ADocumentsNewItemButtonMakesAPieceInThePopup)
{
    JewelleryNature();
    auto *r = dynamic_cast<TStore_FrmDocAdd *>(OpenFormClass(QStringLiteral("TStore_FrmDocAdd"), nullptr));
    ASSERT_NE(r, nullptr);
    Keep(r);
    ASSERT_TRUE(r->BtnAddItem->isVisible());

    int popups = 0;
    QStringList refused;
    // The click on the new-item button does not return until the pop-up is closed, so the typing
    // has to be queued beforehand. The zero timer fires inside the pop-up's own event loop, and
    // the locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        TStore_FrmItemsJewelleryPopup *p = nullptr;
        // The pop-up is created during the click and no pointer to it is handed out, so it is
        // looked for among the visible top-level windows. If none is found, popups stays 0 and the
        // check after the click fails.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = dynamic_cast<TStore_FrmItemsJewelleryPopup *>(w); x && x->isVisible())
                p = x;
        if (!p)
            return;
        ++popups;
        EXPECT_TRUE(p->PanGold->isEnabled()) << "a new piece is jewellery";
        p->EdtCode->setFocus();
        guitest::typeText(p->EdtCode, QStringLiteral("J7"));
        Shown.clear();
        QTest::mouseClick(p->BtnPopupSave, Qt::LeftButton);
        // Copied before the typing goes on, so it holds just what the first save, with a code but
        // no Arabic name, reported.
        refused = Shown;
        EXPECT_TRUE(p->isVisible()) << "refused, the pop-up stays";
        p->EdtNameA->setFocus();
        guitest::typeText(p->EdtNameA, QStringLiteral("سوار ذهب"));
        p->EdtSPrice->setFocus();
        guitest::typeText(p->EdtSPrice, QStringLiteral("2400"));
        p->EdtPPrice->setFocus();
        guitest::typeText(p->EdtPPrice, QStringLiteral("1900"));
        p->GoldEdits[0]->setFocus();
        guitest::typeText(p->GoldEdits[0], QStringLiteral("12.5"));
        p->GoldEdits[1]->setFocus();
        guitest::typeText(p->GoldEdits[1], QStringLiteral("21"));
        QTest::mouseClick(p->BtnPopupSave, Qt::LeftButton);
        // A pop-up left open would keep the click below from returning and hang the run, so it is
        // closed here after the failure is recorded.
        if (p->isVisible()) {
            ADD_FAILURE() << "the pop-up did not close: " << Shown.join(QLatin1Char('|')).toStdString();
            p->close();
        }
    });
    QTest::mouseClick(r->BtnAddItem, Qt::LeftButton);
    EXPECT_EQ(popups, 1);
    // Fatal, because the next line reads refused[0], which needs an entry in the list.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0], Helper->GlobalTexts_(QStringLiteral("NoNameA")));

    const QString id = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='J7'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameA, '|', Nature) FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("سوار ذهب|15"));
    ASSERT_EQ(Lines(r)->Count(), 1) << "the new piece is the receipt's line";
    // The receipt's first line is on grid row 1, while the same line has index 0 in the document's
    // items.
    EXPECT_EQ(r->GridItems->CellText(Col(r, 2), 1), QStringLiteral("J7"));
    // Loaded into a fresh object to show that the weight and karat were stored and not merely held
    // by the pop-up.
    auto again = TStoreItem::Make<TStoreItemJewellery>();
    ASSERT_TRUE(again->Load(id.toUInt()));
    EXPECT_EQ(again->PropsValues()->GetValue(0), QStringLiteral("12.5"));
    EXPECT_EQ(again->PropsValues()->GetValue(1), QStringLiteral("21"));
}

// A file split at ";" makes one piece and one receipt line per line, an unknown category
// takes the first; the same file again reports each piece it cannot save while the lines of
// the existing pieces are still added.
TEST_F(JewelleryItemsTest, AFileOfPiecesMakesItemsAndLines)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL) VALUES "
                                  "(7, '7', 'خواتم', 'Rings')")),
              1);
    // The category was added directly by SQL; the lists are rebuilt so that the import can find it
    // by its name.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pieces.csv"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the import opens
        // the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both rows have eleven fields; J11 leaves the last four empty but keeps their separators.
        // J10 names the category added above, and J11 names one that does not exist.
        f.write(QStringLiteral("J10;خاتم;خواتم;4000;5200;3.2;18;0.25;1.5;2;ذهب أبيض\n"
                               "J11;عقد;غير موجود;900;1100;5;21;;;;\n")
                    .toUtf8());
    }
    // "First" means the lowest id, read after category 7 was added so that the new row is taken
    // into account.
    const qint64 firstCat = Scalar(QStringLiteral("SELECT MIN(ItemCatId) FROM stor_cats")).toLongLong();
    auto m = MakeModule<TTestStoreModule>(qint16(TypeReceipt), Engine.get());
    m->SetPremissions(31);
    m->UseStore(1);
    // Run 0 saves both pieces: no errors, 2 lines. Run 1 meets the same codes: Execute returns
    // false with 2 errors, yet the document grows to 4 lines.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // A new importer for each run starts with no errors, while the document is shared, so the
        // lines add up.
        TJewelleryItemsImport imp;
        // Stands in for the file dialog, which would otherwise wait for a user.
        imp.FOpenFile = [path](QWidget *) { return path; };
        imp.SetItems(m->Doc()->Items());
        Answer = msbYes;
        EXPECT_EQ(imp.Execute(), run == 0) << imp.Errors().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(imp.Errors().size(), run == 0 ? 0 : 2);
        EXPECT_EQ(m->Doc()->Items()->Count(), 2 * (run + 1)) << "a line per piece each run";
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemCatId, '|', Nature) FROM stor_items WHERE ItemCode='J10'")),
              QStringLiteral("7|15"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemCatId FROM stor_items WHERE ItemCode='J11'")).toLongLong(), firstCat);
    // Item 0 is the J10 line of the first run; its file row holds 4000 and 5200, and the line must
    // take the 4000.
    TStoreDetItem *line = m->Doc()->Items()->Items(0);
    EXPECT_EQ(line->UnitPrice(), 4000.0) << "bought at the purchase price";
    auto item = TStoreItem::Make<TStoreItemJewellery>();
    ASSERT_TRUE(item->Load(Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='J10'")).toUInt()));
    EXPECT_EQ(item->PropsValues()->GetValue(5), QStringLiteral("1.75"));
    EXPECT_EQ(item->PropsValues()->Specifications(), QStringLiteral("ذهب أبيض"));
}

} // namespace
