// The pharmacy's items window offscreen on a real server: the natures it offers and the
// expiry box they rule, the medicine's single editable unit row, the mass delete of items
// without a valid GTIN (asked, and only with the delete right), the pack's 2D code, the
// pop-up, Arabic typed and saved, the window in both languages and with the server away.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ItemMasterTestDb.h"
#include "appcore/StartUp.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemSearch.h"
#include "stores/ItemUnits.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "support/TestEnv.h"
#include "variants/pharma/DrugItemsForm.h"
#include "variants/pharma/StoreItemDrug.h"

using namespace storetest;

namespace {

// Works the pharmacy's items window as a user would, typing into its boxes and unit grid, and then
// reads the outcome from the item object, the shown messages or the database. SetUp adds the
// nature names, resets the caches and registers the forms before OpenDrugs opens a window with a
// given set of rights. Drug stores medicines directly for the tests that need existing ones, while
// Prices types the prices of a new one. Answer holds the reply to the next question and Shown
// collects the messages, so tests set or clear them before the step they check. Hooks and the
// pharmacy switch are put back after each test.
class DrugItemsFormTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        // An assertion that fails in the base SetUp does not stop this one, so it has to be asked
        // for.
        if (HasFatalFailure())
            return;
        // INSERT IGNORE leaves names that are already there alone, so 0 rows is a good result and
        // only a negative one is a failure. Ceramic is added as a nature the window must leave
        // out.
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES "
                                      "(5, 13, 'دواء', 'Medicine'), (5, 12, 'سيراميك', 'Ceramic')")),
                  0);
        // Done after the insert, so that a list cached earlier cannot hide the new names.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        RegisterItemsForms();
        // Comes after the general registration, so that where both set the same hook the
        // medicine's version is the one that stays.
        RegisterDrugItemsForms();
        // Installed here and undone when the fixture is destroyed, so the switch does not leak
        // into other tests.
        Pharma.Install(FAppUsePharma, true);
    }
    // The rights are bits: 31 sets the lowest five, and 8 among them is the right to delete.
    TStore_FrmItemsDrug *OpenDrugs(int Rights = 31)
    {
        auto *f = Open<TStore_FrmItemsDrug>();
        f->SetPremissions(Rights);
        f->activateWindow();
        return f;
    }
    // A stored medicine with that first barcode.
    quint32 Drug(const QString &Code, const QString &Barcode)
    {
        auto item = TStoreItem::Make<TStoreItemDrug>();
        item->New();
        item->SetCode(Code);
        item->SetNameA(QStringLiteral("دواء ") + Code);
        item->Units()->Items(0)->SetBarCode(Barcode);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(8));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(10));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(item->Save()) << item->ErrCode;
        return item->ItemId();
    }
    static void Choose(QComboBox *C, int Data)
    {
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand for the window's handler to run.
        C->setCurrentIndex(C->findData(Data));
        C->activated(C->currentIndex());
    }
    // The first unit's prices typed in the grid: purchase 8, sale 10.
    static void Prices(TStore_FrmItemsNew *F)
    {
        guitest::GridDriver d{F->GridUnits};
        // Grid column 5 is the purchase price and 6 the sale price; row 1 is the first unit.
        // Return ends the editing of each cell.
        for (const auto &[col, text] : {std::pair{5, "8"}, std::pair{6, "10"}}) {
            d.GoTo(col, 1);
            d.Type(QLatin1String(text));
            d.Key(Qt::Key_Return);
        }
    }
    ScopedHook<bool> Pharma;
    // The item hooks the registrations replace come back as they were.
    ScopedHook<std::function<void(quint32)>> FShowHook{DoShowItemData, DoShowItemData};
    // Each hook is set to the value it already has, just to have it remembered. Members are built
    // before SetUp runs, so what comes back is the state before the registrations.
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> FAddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> FAddHook2{StoreHooks::AddNewItemPopupFunc2, StoreHooks::AddNewItemPopupFunc2};
};

TEST_F(DrugItemsFormTest, NaturesRuleTheExpiryBox)
{
    auto *f = OpenDrugs();
    f->DoCtrlKey('N');
    ASSERT_TRUE(f->ItemObj()->IsMedicine());
    EXPECT_TRUE(f->ChkExpire->isChecked()) << "a new medicine is sold by expiry date";
    QList<int> offered;
    for (int i = 0; i < f->CmbNature->count(); ++i)
        offered << f->CmbNature->itemData(i).toInt();
    // The count together with the three lookups proves that nothing else is offered, the ceramic
    // nature from SetUp included.
    EXPECT_EQ(offered.size(), 3);
    for (int n : {int(inReadyProduct), int(inService), int(inMedicine)})
        EXPECT_TRUE(offered.contains(n)) << n;

    // A service cannot expire: the box must be cleared and locked, and the item itself must
    // follow. Going back to medicine has to undo all three.
    Choose(f->CmbNature, inService);
    EXPECT_FALSE(f->ChkExpire->isChecked());
    EXPECT_FALSE(f->ChkExpire->isEnabled());
    EXPECT_FALSE(f->ItemObj()->HasExpiryDate());
    Choose(f->CmbNature, inMedicine);
    EXPECT_TRUE(f->ChkExpire->isChecked());
    EXPECT_TRUE(f->ChkExpire->isEnabled());
    EXPECT_TRUE(f->ItemObj()->HasExpiryDate());
    // Clearing the box by hand changes the item's type, while the nature remains what was chosen.
    f->ChkExpire->click();
    EXPECT_EQ(f->ItemObj()->ItemType(), itNormal);
}

// A medicine is kept in its first unit only; the grid has no cost, barcode or later prices.
TEST_F(DrugItemsFormTest, AMedicineEditsItsFirstUnitRowOnly)
{
    auto *f = OpenDrugs();
    f->DoCtrlKey('N');
    guitest::GridDriver d{f->GridUnits};
    // Row 2 would be the second unit. Return opens no editor there, whereas row 1 takes a price
    // just below.
    d.GoTo(0, 2);
    d.Key(Qt::Key_Return);
    EXPECT_FALSE(d.EditorOpen()) << "no second unit for a medicine";
    d.GoTo(6, 1);
    d.Type(QStringLiteral("12.5"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(f->ItemObj()->Units()->Items(0)->Prices(0), Money::fromDouble(12.5));
    // Columns 0 to 8 are shown and 9 to 13 hidden. A column added or moved in the grid shifts this
    // limit.
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(f->GridUnits->Columns()->Items(c)->Visible(), c <= 8) << c;
    QTabWidget *p = f->PageControl1;
    // A page that is not in the tab widget has index -1, which also counts as not visible, so
    // hiding and removing a page both satisfy this.
    for (QWidget *t : {f->TabComponents, f->TabProps, f->TabImages})
        EXPECT_FALSE(p->isTabVisible(p->indexOf(t)));
}

// The double click on the basic data deletes the items whose first barcode is no GTIN,
// only when the user says yes and holds the delete right.
TEST_F(DrugItemsFormTest, TheMassDeleteAsksAndNeedsTheDeleteRight)
{
    // The one item that must survive. Of the other two, one has a barcode of five digits and one
    // has none.
    const quint32 good = Drug(QStringLiteral("D1"), QStringLiteral("6281000000017"));
    Drug(QStringLiteral("D2"), QStringLiteral("12345"));
    Drug(QStringLiteral("D3"), QString());
    const auto remaining = [this] { return Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")).toInt(); };

    // 31 & ~8 is 23: every right of the default set but the delete right.
    auto *noRight = OpenDrugs(31 & ~8);
    Shown.clear();
    // -1 means refused, as opposed to a number of deleted items.
    EXPECT_EQ(noRight->DeleteItemsWithoutGtin(), -1);
    EXPECT_EQ(remaining(), 3);
    // Other messages may appear, such as the refusal itself; only the question must not.
    for (const QString &m : Shown)
        EXPECT_FALSE(m.contains(QStringLiteral("Delete every item"))) << "refused before asking";

    auto *f = OpenDrugs();
    Answer = msbNo;
    Shown.clear();
    // Goes through the mouse handler, while the other calls start the delete directly. With No as
    // the answer all three items must remain.
    QTest::mouseDClick(f->GrpBasic, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("Delete every item")));
    EXPECT_EQ(remaining(), 3);

    Answer = msbYes;
    // The result is the number of items deleted, here D2 and D3.
    EXPECT_EQ(f->DeleteItemsWithoutGtin(), 2);
    EXPECT_EQ(remaining(), 1);
    // The window must move on to an item that still exists and count again.
    EXPECT_EQ(f->ItemObj()->ItemId(), good);
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("1 / 1"));
    // The stored 13 digits are shown as 14, with a zero in front.
    EXPECT_EQ(f->EdtInternationalCode->text(), QStringLiteral("06281000000017"));
}

// A pack's code typed in the 2D code edit gives the first unit its GTIN; Arabic typed in
// the names is saved as typed.
TEST_F(DrugItemsFormTest, APacksCodeAndArabicNamesAreSaved)
{
    auto *f = OpenDrugs();
    f->DoCtrlKey('N');
    guitest::typeText(f->EdtCode, QStringLiteral("M1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("باراسيتامول ٥٠٠"));
    guitest::typeText(f->EdtNameL, QStringLiteral("بانادول"));
    // The bracketed numbers introduce the GTIN (01), the expiry date (17), the batch (10) and the
    // serial number (21). Only the GTIN belongs to the item, and it is what the barcode query
    // below looks for.
    guitest::typeText(f->EdtQr, QStringLiteral("(01)09506000134352(17)280200(10)ABC123(21)XYZ98765"));
    // The code is read on Return, not while it is being typed.
    QTest::keyClick(f->EdtQr, Qt::Key_Return);
    Prices(f);
    EXPECT_EQ(f->EdtInternationalCode->text(), QStringLiteral("09506000134352"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    // Read after the save, when the new item has its number.
    const quint32 id = f->ItemObj()->ItemId();
    // 13 is the medicine nature and 4 the item type stored while the expiry box stays ticked.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameA, '|', ItemNameL, '|', Nature, '|', ItemType) "
                                    "FROM stor_items WHERE ItemId=%1")
                         .arg(id)),
              QStringLiteral("باراسيتامول ٥٠٠|بانادول|13|4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Barcode FROM stor_items_barcode WHERE ItemId=%1").arg(id)),
              QStringLiteral("09506000134352"));
}

// A new medicine's international code box starts empty (it showed the words "Invalid GTIN"
// as its value) and takes a GTIN typed into it; text that is no GTIN is refused in words.
TEST_F(DrugItemsFormTest, TheInternationalCodeBoxTakesAValidGtin)
{
    auto *f = OpenDrugs();
    f->DoCtrlKey('N');
    EXPECT_EQ(f->EdtInternationalCode->text(), QString());
    EXPECT_FALSE(f->EdtInternationalCode->isReadOnly());
    guitest::typeText(f->EdtCode, QStringLiteral("G1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("دواء جديد"));
    Prices(f);
    // Three ways to be wrong: too short, a false check digit, and a letter. For 628100000001 the
    // digits weighted 1 and 3 in turn add up to 6+6+8+3+3 = 26, so the check digit is 4 and not 7.
    for (const char *bad : {"12345", "6281000000017", "62810000000A4"}) {
        SCOPED_TRACE(bad);
        f->EdtInternationalCode->setFocus();
        f->EdtInternationalCode->clear();
        // Cleared in each round, so that the message for the previous text cannot pass for this
        // one's.
        Shown.clear();
        guitest::typeText(f->EdtInternationalCode, QLatin1String(bad));
        QTest::keyClick(f->EdtInternationalCode, Qt::Key_Return);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("\"%1\" is not a GTIN").arg(QLatin1String(bad))))
            << Shown.join(QLatin1Char('|')).toStdString();
        // The refused text is taken out of the box, so it cannot be saved later by mistake.
        EXPECT_EQ(f->EdtInternationalCode->text(), QString());
    }
    f->EdtInternationalCode->setFocus();
    f->EdtInternationalCode->clear();
    // The same digits with the right check digit, 4. The zero put in front adds nothing to the
    // weighted sum, so the 14-digit form stays valid.
    guitest::typeText(f->EdtInternationalCode, QStringLiteral("6281000000014"));
    QTest::keyClick(f->EdtInternationalCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtInternationalCode->text(), QStringLiteral("06281000000014"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Barcode FROM stor_items_barcode WHERE ItemId=%1").arg(f->ItemObj()->ItemId())),
              QStringLiteral("06281000000014"));
}

// The pop-up adds a new medicine and answers it; it refuses to save one that exists.
TEST_F(DrugItemsFormTest, ThePopupAddsANewMedicineOnly)
{
    // Made with MakeForm and owned by the test, unlike the windows that OpenDrugs gets from Open.
    std::unique_ptr<TStore_FrmItemsDrugPopup> p(MakeForm<TStore_FrmItemsDrugPopup>());
    p->SetPremissions(31);
    p->show();
    p->DoNew();
    guitest::typeText(p->EdtCode, QStringLiteral("P1"));
    guitest::typeText(p->EdtNameA, QStringLiteral("شراب"));
    Prices(p.get());
    EXPECT_TRUE(p->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p->Done);
    // No nature was chosen in the pop-up, so 13 is what it gives a new item by itself.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nature FROM stor_items WHERE ItemCode='P1'")), QStringLiteral("13"));
    Shown.clear();
    // The same window still holds the item it has just stored, so a second save would be a change
    // and not an addition.
    EXPECT_FALSE(p->DoSave()) << "the item exists now";
}

TEST_F(DrugItemsFormTest, AMessageRatherThanACrashWhileTheServerIsAway)
{
    auto *f = OpenDrugs();
    f->DoCtrlKey('N');
    guitest::typeText(f->EdtCode, QStringLiteral("S1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("مرهم"));
    Prices(f);
    // Kept so that the real server can be reached again at the end.
    const int port = Engine->Port();
    Engine->DisConnect();
    // Disconnecting alone would let a save connect again; port 1, where no database server is
    // expected, makes such an attempt fail.
    Engine->SetPort(1);
    Shown.clear();
    EXPECT_FALSE(f->DoSave());
    EXPECT_FALSE(Shown.isEmpty()) << "the failure is shown";
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("مرهم")) << "nothing typed is lost";
    // Nothing is checked here: moving to another record without a server merely has to return.
    f->DoMove(0);
    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // A new connection has no current database, so the test's own must be chosen again before the
    // save.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    // Nothing is typed again: the save that failed must succeed from what the window still holds.
    EXPECT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(DrugItemsFormTest, TheWindowInEnglishAndArabic)
{
    Drug(QStringLiteral("10000001"), QStringLiteral("6281000000017"));
    const struct {
        TLangOption Lang;
        const char *File, *Expire, *Contracts;
    } cases[] = {{loLatin, "pharmacy-item-en.png", "Uses expiry date", "Contracts"},
                 {loArabic, "pharmacy-item-ar.png", "يستخدم تاريخ صلاحية", "تعاقدات"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = OpenDrugs();
        f->resize(980, 620);
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->ChkExpire->text(), QString::fromUtf8(c.Expire));
        EXPECT_EQ(f->GridUnits->Columns()->Items(7)->Caption(), QString::fromUtf8(c.Contracts));
        // The window opens on the stored item, and its name is the word that Drug puts before the
        // code. It stays Arabic in both languages because it is data and not a caption.
        EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("دواء 10000001"));
        // Lets the pending layout and paint events of the resize run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // "screenshots-" is the start of the file name and not a folder, so the pictures land
        // directly in the build directory.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

} // namespace
