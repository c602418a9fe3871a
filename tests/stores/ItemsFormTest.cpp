// The items window offscreen on a real server: opening, units grid rules, GS1 barcodes,
// the change messages of a save, code look-up, pictures, the popup of documents and the
// window's messages.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "../controls/GridDriver.h"
#include "ItemMasterTestDb.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/DocDataHelpers.h"
#include "stores/ItemImages.h"
#include "stores/ItemSearch.h"
#include "stores/StoreItem.h"
#include "stores/forms/ItemsForm.h"

using namespace storetest;

namespace {

// Drives the items window as a user would: values are typed into edits and grid cells by simulated
// keys, then the tests compare the window, the item object behind it and the rows in the database.
// Messages and questions of the window end up in Shown, which a test clears just before the step
// it wants to judge, so that older messages don't count. Units needed beyond the seeded ones must
// be inserted with Units3 before the window opens. The picture and store method fixtures further
// down build on this one and add their own schema files.
class ItemsFormTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested here before anything relies on the database.
        if (HasFatalFailure())
            return;
        RegisterItemsForms();
    }
    // Opens the window with rights set explicitly, because saving and editing in the tests depend
    // on them. The window is activated because Qt gives a widget real keyboard focus only inside
    // an active window.
    TStore_FrmItemsNew *OpenItems()
    {
        auto *f = Open<TStore_FrmItemsNew>();
        f->SetPremissions(31);
        f->activateWindow();
        return f;
    }
    static guitest::GridDriver Units(TStore_FrmItemsNew *F) { return guitest::GridDriver{F->GridUnits}; }
    // Types a value into a cell of the units grid and confirms it.
    static void Cell(TStore_FrmItemsNew *F, int Col, int Row, const QString &Text)
    {
        // The outcome is not checked here. A value the grid refuses leaves its editor open, so a
        // caller that expects a refusal must press Escape before it moves to another cell.
        const guitest::GridDriver d = Units(F);
        d.GoTo(Col, Row);
        d.Type(Text);
        d.Key(Qt::Key_Return);
    }
    // Chooses a unit in the unit column's drop-down and confirms it.
    static void ChooseUnit(TStore_FrmItemsNew *F, int Row, int UnitId)
    {
        const guitest::GridDriver d = Units(F);
        d.GoTo(0, Row);
        // The combo box is looked up as the cell's editor, so editor mode has to be on before
        // findChild runs.
        F->GridUnits->SetEditorMode(true);
        auto *c = F->findChild<QComboBox *>(QStringLiteral("CmbUnitEditor"));
        // A failed assertion leaves only this helper and the calling test runs on, so a missing
        // editor also shows up as later mismatches in the unit count.
        ASSERT_TRUE(c);
        QCoreApplication::processEvents();
        // The drop-down list may have opened with the editor. It is closed so that the choice is
        // made on the combo box itself.
        c->hidePopup();
        // setCurrentIndex does not emit activated, so this alone is not a user's choice; the
        // Return that follows confirms it. An id missing from the list gives index -1, which
        // clears the selection.
        c->setCurrentIndex(c->findData(UnitId));
        QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Adds units 2 to 6, five rows in spite of the name. The tests call it before they open the
    // window, so that the unit drop-down can offer them.
    void Units3()
    {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitId, UnitCode, UnitNameA, UnitNameL) VALUES "
                                      "(2, '2', 'علبة', 'Box'), (3, '3', 'كرتون', 'Carton'), (4, '4', 'درزن', 'Dozen'), "
                                      "(5, '5', 'طبلية', 'Pallet'), (6, '6', 'حاوية', 'Container')")),
                  5);
        // The cached lists may have been read before the insert. They are dropped and registered
        // again, or the new units could be missing from the drop-down.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
    }
    // A new item typed in the window: Arabic and Latin names, purchase 8 and sale 10.
    void TypeNewItem(TStore_FrmItemsNew *F, const QString &Code)
    {
        // Starts from a fresh record whatever the window was showing. The names are built from the
        // code, so "A1" gives "Item A1", which later checks rely on. Grid column 5 is the purchase
        // price and column 6 the first sale price. Nothing is saved here; the caller does that.
        F->DoCtrlKey('N');
        guitest::typeText(F->EdtCode, Code);
        guitest::typeText(F->EdtNameA, QStringLiteral("صنف ") + Code);
        guitest::typeText(F->EdtNameL, QStringLiteral("Item ") + Code);
        Cell(F, 5, 1, QStringLiteral("8"));
        Cell(F, 6, 1, QStringLiteral("10"));
    }
};

TEST_F(ItemsFormTest, AnEmptyDatabaseOpensOnANewItem)
{
    auto *f = OpenItems();
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("New"));
    guitest::typeText(f->EdtCode, QStringLiteral("77"));
    bool cancel = false;
    Shown.clear();
    // The check made on leaving the code field is called directly, with no focus change. With no
    // stored items it must neither hold the user in the field nor ask anything, yet still pass the
    // typed code to the item.
    f->BeforeLeaveControl(f->EdtCode, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(Shown.isEmpty()) << "no item to look the code up in";
    EXPECT_EQ(f->ItemObj()->Code(), QStringLiteral("77"));
}

// The status shows the place of the item in id order and the count as the window steps
// through the items, at both ends, and after an item is added.
TEST_F(ItemsFormTest, TheStatusFollowsThePlaceWhileStepping)
{
    auto *f = OpenItems();
    for (const char *code : {"S1", "S2", "S3"}) {
        TypeNewItem(f, QString::fromLatin1(code));
        ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
    }
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("3 / 3"));
    // Direction 0 goes to the first item, 1 to the previous, 2 to the next and 3 to the last. The
    // walk starts on S3 at "3 / 3": 0 gives "1 / 3", two moves of 2 reach "3 / 3", and a third 2
    // stays there. The same is tried at the front, where a second 1 past S1 keeps "1 / 3".
    const struct
    {
        int Direction;
        const char *Status;
        const char *Code;
    } steps[] = {{0, "1 / 3", "S1"}, {2, "2 / 3", "S2"}, {2, "3 / 3", "S3"}, {2, "3 / 3", "S3"}, {1, "2 / 3", "S2"},
                 {1, "1 / 3", "S1"}, {1, "1 / 3", "S1"}, {3, "3 / 3", "S3"}, {1, "2 / 3", "S2"}};
    for (const auto &s : steps) {
        f->DoMove(s.Direction);
        EXPECT_EQ(f->StatusPanelText(2), QString::fromLatin1(s.Status)) << "after a move " << s.Direction;
        EXPECT_EQ(f->EdtCode->text(), QString::fromLatin1(s.Code)) << "after a move " << s.Direction;
    }
    // The window stands on S2 at this point. The added item has the highest id, so the status must
    // jump to "4 / 4" instead of continuing from "2 / 3".
    TypeNewItem(f, QStringLiteral("S4"));
    ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("4 / 4"));
    f->DoMove(1);
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("3 / 4"));
}

// Saving posts 1044: 2 with the new id, 3 for a change, nothing for no change. The window
// shows what the item stored.
TEST_F(ItemsFormTest, SavesPostTheItemsMessageOnlyForChanges)
{
    auto *f = OpenItems();
    // The catcher has to exist before the first save, or the message for the new item would be
    // missed.
    AppMsgCatcher msgs;
    TypeNewItem(f, QStringLiteral("A1"));
    ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
    const quint32 id = f->ItemObj()->ItemId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemNameA, '|', ItemNameL) FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("صنف A1|Item A1"));
    // The server does the comparison and returns 1 only if both prices match, so the test doesn't
    // depend on how many decimals the columns print.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT (PPrice=8) AND (Price1=10) FROM stor_it_units WHERE ItemId=%1").arg(id)),
              QStringLiteral("1"));
    EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("1 / 1"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Saved")));

    EXPECT_FALSE(f->DoSave()) << "nothing changed";
    guitest::typeText(f->EdtNameL, QStringLiteral("2"));
    ASSERT_TRUE(f->DoSave());
    const auto sent = msgs.Of(1044);
    // Three calls of DoSave make two messages: the insert, and the change after one more character
    // was typed. The unchanged save between them returned false and posted nothing.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].W, 2);
    EXPECT_EQ(sent[0].L, id);
    EXPECT_EQ(sent[1].W, 3);
    EXPECT_EQ(sent[1].L, id);
}

TEST_F(ItemsFormTest, UnitsGridKeepsTheUnitRules)
{
    Units3();
    auto *f = OpenItems();
    f->DoCtrlKey('N');
    TStoreUnits *units = f->ItemObj()->Units();
    EXPECT_FALSE(f->GridUnits->Columns()->Items(1)->Editor()->isVisible());
    // The first unit's factor stays 1.
    Units(f).GoTo(1, 1);
    // Typing would normally open the cell's editor. On the first row's factor it must not, which
    // is why the text is sent without Cell and its confirming Return.
    Units(f).Type(QStringLiteral("5"));
    EXPECT_FALSE(Units(f).EditorOpen());
    EXPECT_EQ(units->Items(0)->UnitFactor(), 1);

    // A second unit with factor 0 is refused with the window's message; 12 is taken.
    ChooseUnit(f, 2, 2);
    // Data rows start at 1, so grid row 2 is Items(1). Choosing a unit in the blank row below the
    // last one is what adds the unit to the item.
    ASSERT_EQ(units->Count(), 2);
    Shown.clear();
    Cell(f, 1, 2, QStringLiteral("0"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("A unit factor must be above zero")});
    EXPECT_TRUE(Units(f).EditorOpen()) << "the editor stays until the value is corrected";
    // The refused 0 is still in the open editor and has to be dropped before the cell can be
    // entered again with 12.
    Units(f).Key(Qt::Key_Escape);
    Cell(f, 1, 2, QStringLiteral("12"));
    EXPECT_EQ(units->Items(1)->UnitFactor(), 12);

    // A unit the item has already is refused.
    Shown.clear();
    // Row 3 is the blank row and unit 2 is already in row 2, so the count has to stay at 2 after
    // the refusal.
    ChooseUnit(f, 3, 2);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("This unit is already one of the item's units")});
    Units(f).Key(Qt::Key_Escape);
    EXPECT_EQ(units->Count(), 2);

    // The purchase flag moves to the unit whose column is clicked.
    Units(f).GoTo(3, 2);
    // Moving to column 3 of the row is enough; nothing is typed. One unit holds the purchase flag
    // at a time, so Items(0) loses it as Items(1) gains it, while the sale flag stays where it
    // was.
    EXPECT_TRUE(units->Items(1)->HasFlag(ufPurch));
    EXPECT_FALSE(units->Items(0)->HasFlag(ufPurch));
    EXPECT_TRUE(units->Items(0)->HasFlag(ufSale));

    // Five units leave no row for a sixth.
    for (int u = 3; u <= 5; ++u)
        ChooseUnit(f, u, u);
    // Rows 3 to 5 took units 3 to 5, since the loop counter serves as both row and unit id. Unit 6
    // is still free, so it is the limit of five that stops a sixth row and not a lack of units.
    // The row count of 6 is the heading plus five units.
    ASSERT_EQ(units->Count(), 5);
    EXPECT_EQ(f->GridUnits->RowCount(), 6);
    Units(f).GoTo(0, 5);
    Units(f).Key(Qt::Key_Down);
    EXPECT_EQ(f->GridUnits->CurrentRow(), 5) << "no sixth row";

    // Ctrl+Delete removes the unit of the row.
    Units(f).GoTo(0, 5);
    Units(f).Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(units->Count(), 4);
}

TEST_F(ItemsFormTest, ALongBarcodeIsReadAsAMedicinesGs1Code)
{
    auto *f = OpenItems();
    f->DoCtrlKey('N');
    TStoreItemUnit *u = f->ItemObj()->Units()->Items(0);
    // The first two codes differ only in the last digit of the part after (01). For 0950600013435
    // the weighted sum is 3*21 + 15 = 78, so the check digit is 2: the code ending in 2 is stored
    // as its 14 digits alone. The one ending in 3 leaves the barcode empty, and the code from the
    // case before does not remain. A plain number without brackets is kept as typed.
    const struct {
        const char *Typed;
        const char *Stored;
    } cases[] = {{"(01)09506000134352(17)240200(10)ABC123(21)XYZ98765", "09506000134352"},
                 {"(01)09506000134353(17)240200(10)ABC123(21)XYZ98765", ""},
                 {"628100000001", "628100000001"}};
    for (const auto &c : cases) {
        Cell(f, 12, 1, QLatin1String(c.Typed));
        EXPECT_EQ(u->GetBarCode(), QLatin1String(c.Stored)) << c.Typed;
    }
}

// A serial-numbered item takes nothing below its first row, and its unit stays.
TEST_F(ItemsFormTest, ASerialItemEditsItsFirstRowOnly)
{
    Units3();
    auto *f = OpenItems();
    f->DoCtrlKey('N');
    f->CmbItemType->setCurrentIndex(f->CmbItemType->findData(int(itSerialNo)));
    // Setting the index from code does not emit activated, which Qt sends for a choice by the
    // user. The signal is therefore sent by hand so that the window reacts to the new type.
    f->CmbItemType->activated(f->CmbItemType->currentIndex());
    ASSERT_TRUE(f->ItemObj()->HasSerial());
    // Return on a cell normally opens its editor. It is tried first below the item's single row
    // and then on the unit of row 1; both must stay closed.
    Units(f).GoTo(0, 2);
    Units(f).Key(Qt::Key_Return);
    EXPECT_FALSE(Units(f).EditorOpen());
    Units(f).GoTo(0, 1);
    Units(f).Key(Qt::Key_Return);
    EXPECT_FALSE(Units(f).EditorOpen()) << "the serial item's unit cannot change";
    // The restriction covers the unit, not the whole row: the sale price in row 1 can still be
    // typed and reaches the item.
    Cell(f, 6, 1, QStringLiteral("3"));
    EXPECT_EQ(f->ItemObj()->Units()->Items(0)->Prices(0), Money::fromDouble(3));
}

TEST_F(ItemsFormTest, NatureDecidesThePagesAndHiddenCostColumns)
{
    struct Case {
        TItemNature Nature;
        bool Units, Props, Vat, Locations, Reorder, Components;
    };
    // One window goes through the natures in this order, so each step must also undo the one
    // before: after inNote has switched everything off, inProduct has to bring it all back.
    // inReadyProduct differs from inProduct only in the components page.
    const Case cases[] = {{inService, true, true, true, false, false, false},
                          {inNote, false, false, false, false, false, false},
                          {inProduct, true, true, true, true, true, true},
                          {inReadyProduct, true, true, true, true, true, false}};
    auto *f = OpenItems();
    QTabWidget *p = f->PageControl1;
    for (const Case &c : cases) {
        f->CmbNature->setCurrentIndex(f->CmbNature->findData(int(c.Nature)));
        f->CmbNature->activated(f->CmbNature->currentIndex());
        // The units and properties pages stay in view and are only disabled, while the locations,
        // reorder and components pages are hidden altogether. The two kinds need different checks.
        EXPECT_EQ(p->isTabEnabled(p->indexOf(f->TabUnits)), c.Units) << c.Nature;
        EXPECT_EQ(p->isTabEnabled(p->indexOf(f->TabProps)), c.Props) << c.Nature;
        EXPECT_EQ(f->EdtVat->isEnabled(), c.Vat) << c.Nature;
        EXPECT_EQ(p->isTabVisible(p->indexOf(f->TabLocations)), c.Locations) << c.Nature;
        EXPECT_EQ(p->isTabVisible(p->indexOf(f->TabReorder)), c.Reorder) << c.Nature;
        EXPECT_EQ(p->isTabVisible(p->indexOf(f->TabComponents)), c.Components) << c.Nature;
    }

    // The option has to be set before the second window opens, and it is cleared straight
    // afterwards so that later windows are not affected. The columns checked below must still be
    // hidden then, among them column 5, the purchase price.
    AppLocalConfig->SetValue(QStringLiteral("HideItemCost"), QStringLiteral("1"));
    auto *g = OpenItems();
    AppLocalConfig->SetValue(QStringLiteral("HideItemCost"), QString());
    for (int col = 0; col < 14; ++col)
        EXPECT_EQ(g->GridUnits->Columns()->Items(col)->Visible(), col != 5 && col != 10 && col != 11) << col;
}

// A code no item has, typed over a stored item, asks to add it; yes starts a new item with
// that code and leaves the stored one as it was. A code of another item moves there.
TEST_F(ItemsFormTest, TypedCodesMoveToTheirItemOrStartANewOne)
{
    const quint32 a = SaveItem(QStringLiteral("A"), QStringLiteral("أول"));
    SaveItem(QStringLiteral("B"), QStringLiteral("ثاني"));
    auto *f = OpenItems();
    // The window opens on the last item, so B is on screen and typing A is a real move to another
    // item.
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("B"));
    f->EdtCode->setFocus();
    // The typed text must replace the code on screen; without the selection the two would run
    // together.
    f->EdtCode->selectAll();
    guitest::typeText(f->EdtCode, QStringLiteral("A"));
    QTest::keyClick(f->EdtCode, Qt::Key_Return);
    EXPECT_EQ(f->ItemObj()->ItemId(), a);
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("أول"));

    // The yes is for the question whether to add the item. The window now stands on the stored
    // item A, so the last check proves that C9 started a new record and did not rename A.
    Answer = msbYes;
    Shown.clear();
    f->EdtCode->selectAll();
    guitest::typeText(f->EdtCode, QStringLiteral("C9"));
    QTest::keyClick(f->EdtCode, Qt::Key_Return);
    ASSERT_EQ(Shown.size(), 1) << "one question: whether to add, no save question";
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("C9"));
    EXPECT_EQ(f->ItemObj()->Code(), QStringLiteral("C9"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemCode FROM stor_items WHERE ItemId=%1").arg(a)), QStringLiteral("A"));
}

TEST_F(ItemsFormTest, UndoShowsTheStoredItemAgain)
{
    SaveItem(QStringLiteral("A"), QStringLiteral("أول"));
    auto *f = OpenItems();
    // The text is added to the stored name and never saved, so undo has to bring back exactly the
    // name from the database.
    guitest::typeText(f->EdtNameA, QStringLiteral(" معدل"));
    EXPECT_TRUE(f->IsModified());
    f->DoCtrlKey('U');
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("أول"));
}

// A save the server refuses is shown with its reason; the item stays on screen unsaved.
TEST_F(ItemsFormTest, AFailedSaveShowsItsError)
{
    auto *f = OpenItems();
    TypeNewItem(f, QStringLiteral("X"));
    // The trigger makes every insert into stor_items fail with a known text, which the window's
    // message must then contain. Creating a trigger affects no rows, so success is tested as zero
    // or more.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER refuse_items BEFORE INSERT ON stor_items FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'items are closed'")),
              0);
    Shown.clear();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("items are closed"))) << Shown[0].toStdString();
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Item X"));
}

// A code another workstation stored while the new item was typed: the save is refused with
// the code and the item that holds it, and the typed item stays on screen.
TEST_F(ItemsFormTest, ACodeStoredByAnotherWorkstationIsRefusedByName)
{
    auto *f = OpenItems();
    TypeNewItem(f, QStringLiteral("W1"));
    auto other = Workstation();
    ASSERT_NE(other, nullptr);
    // The second item is built on the other connection and must not outlive it. Locals are
    // destroyed in reverse order, so declaring the connection first ensures that.
    auto there = TStoreItem::Make<TStoreItem>(other.get());
    there->SetCode(QStringLiteral("W1"));
    there->SetNameA(QStringLiteral("هناك"));
    there->SetNameL(QStringLiteral("There"));
    there->Units()->Items(0)->SetPPrice(M(1));
    there->Units()->Items(0)->SetPrices(0, M(2));
    ASSERT_TRUE(there->Save());
    Shown.clear();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(Shown.size(), 1);
    // The whole text is compared: it has to name the code and the Latin name of the item that
    // holds it, "There", not the name typed in this window.
    EXPECT_EQ(Shown[0], QStringLiteral("The item code \"W1\" is already used by the item \"There\"."));
    EXPECT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Item W1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemCode='W1'")), QStringLiteral("1"));
}

TEST_F(ItemsFormTest, ThePopupAddsOneNewItemForADocument)
{
    quint32 id = 0;
    QString code, name;
    // The handler is registered before the popup is opened, because the call below doesn't return
    // until the popup closes. A failed assertion inside the lambda leaves only the lambda, so the
    // popup would then not be closed by it.
    guitest::onNextModal([this](QWidget *w) {
        auto *p = dynamic_cast<TStore_FrmItemsPopup *>(w);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->ButtonsPanel()->isVisible());
        TypeNewItem(p, QStringLiteral("P1"));
        p->BtnPopupSave->click();
    });
    // The function returns true only after a save and fills in the id, code and name by reference.
    // The id is then checked against the database.
    ASSERT_TRUE(StoreHooks::AddNewItemPopupFunc2(id, code, name));
    EXPECT_EQ(code, QStringLiteral("P1"));
    EXPECT_EQ(name, QStringLiteral("Item P1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemCode FROM stor_items WHERE ItemId=%1").arg(id)), QStringLiteral("P1"));

    // Cancelled, nothing comes back.
    guitest::onNextModal([](QWidget *w) { static_cast<TStore_FrmItemsPopup *>(w)->BtnPopupCancel->click(); });
    qint64 id2 = 0;
    EXPECT_FALSE(AddNewItemPopupFunc(id2, code, name));

    // The popup never saves a stored item.
    std::unique_ptr<TStore_FrmItemsPopup> p(MakeForm<TStore_FrmItemsPopup>());
    // This popup is made directly and not through OpenItems, so it needs its rights set here. They
    // are the same as in the other tests, which shows that the refusal below comes from the popup
    // and not from a smaller set of rights.
    p->SetPremissions(31);
    // P1 from the first part is the only stored item, as the cancelled popup added none. The rest
    // of the test makes sense only if the popup shows it and not a new record.
    ASSERT_FALSE(p->IsNewRecord()) << "opens on the last item";
    guitest::typeText(p->EdtNameL, QStringLiteral("x"));
    Shown.clear();
    EXPECT_FALSE(p->DoSave());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("You do not have the right to modify")});
    EXPECT_FALSE(p->Done);
}

// The items window in both languages with a three-unit item, for the pictures in docs/.
TEST_F(ItemsFormTest, AThreeUnitItemInBothLanguages)
{
    Units3();
    // ELT picks the name by group id, so group 1 becomes Drinks and group 2 Offers. Clearing
    // Deleted is what lets the window's group list show both, which is checked further down.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_groups SET Deleted=0, GroupNameA=ELT(GroupId, 'مشروبات', 'عروض'), "
                                  "GroupNameL=ELT(GroupId, 'Drinks', 'Offers') WHERE GroupId IN (1, 2)")),
              2);
    for (TLangOption lang : {loLatin, loArabic}) {
        // The language is switched before the window is opened, and each window is closed at the
        // end of its pass, so none is left open in the wrong language.
        UseLanguage(lang);
        auto *f = OpenItems();
        TypeNewItem(f, lang == loLatin ? QStringLiteral("1001") : QStringLiteral("1002"));
        guitest::typeText(f->EdtModel, QStringLiteral("M-7"));
        ASSERT_EQ(f->LstGroups->Count(), 2);
        f->LstGroups->SetChecked(0, true);
        // Ticking an entry from code is followed by a direct call of the click handler, so that
        // the item takes over the change as it would from the user.
        f->LstGroups->OnClickCheck(f->LstGroups);
        ChooseUnit(f, 2, 2);
        Cell(f, 1, 2, QStringLiteral("6"));
        Cell(f, 5, 2, QStringLiteral("45"));
        Cell(f, 6, 2, QStringLiteral("57.5"));
        ChooseUnit(f, 3, 3);
        Cell(f, 1, 3, QStringLiteral("24"));
        Cell(f, 5, 3, QStringLiteral("180"));
        Cell(f, 6, 3, QStringLiteral("225"));
        Cell(f, 12, 1, QStringLiteral("6281000000017"));
        // Landing on column 3 moves the purchase flag to the carton in row 3, as in the unit rules
        // test, and also leaves the barcode cell before the save.
        Units(f).GoTo(3, 3);
        ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=%1").arg(f->ItemObj()->ItemId())),
                  QStringLiteral("3"));
        // Only the first entry of the group list was ticked, so the stored value is the single id
        // 1.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemGroups FROM stor_items WHERE ItemId=%1").arg(f->ItemObj()->ItemId())),
                  QStringLiteral("1"));
        EXPECT_EQ(f->GridUnits->CellText(0, 3), lang == loLatin ? QStringLiteral("Carton") : QStringLiteral("كرتون"));
        f->resize(1000, 640);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loLatin ? QStringLiteral("items-window-en") : QStringLiteral("items-window-ar"));
        f->close();
    }
}

// Items with pictures: a picture added in the window is saved with the item and shows again
// when the item is read back.
class ItemsPictureTest : public ItemsFormTest
{
protected:
    QStringList SchemaFiles() const override
    {
        // The attachment tables are added after the base scripts, so the usual order of the schema
        // is kept.
        return ItemsFormTest::SchemaFiles() << QStringLiteral("sql/schema/05_documents_attach.sql");
    }
    void SetUp() override
    {
        ItemsFormTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDocAttachments();
        const QString root = Dir.path() + QStringLiteral("/store");
        // The storage settings are filled in before the helper is created from them and told to
        // read them. The helper keeps working inside the temporary folder, where its temp and
        // ItemImages folders are created by hand.
        StoreSettings.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
        StoreSettings.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
        StoreSettings.SetValues(QStringLiteral("LocalPath"), root);
        Storage.Install(StorageHelper, std::make_shared<TMyStorageHelper>(&StoreSettings));
        StorageHelper->IntailizeSettings(&StoreSettings);
        StorageHelper->SetConnected(true);
        StorageHelper->SetTempFolder(Dir.path() + QStringLiteral("/tmp/"));
        QDir().mkpath(StorageHelper->TempFolder());
        QDir().mkpath(root + QStringLiteral("/ItemImages"));
        // The option and the image hook have to be in place before a test opens the window, or the
        // pictures page might not be shown.
        Setting(QStringLiteral("UseItemImages"), QStringLiteral("1"));
        Images.Install(CreateItemImagesHook, MakeItemImages);
        Picture = Dir.path() + QStringLiteral("/pic.png");
        // A single plain colour in a lossless format lets the test compare one pixel exactly after
        // the picture has been saved and read back.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(Picture));
        // Stands in for the file dialog, which would otherwise wait for a user. The lambda
        // captures the fixture and returns the prepared picture's path.
        File.Install(TStore_FrmItemsNew::ChoosePictureFile, [this](QWidget *) { return Picture; });
    }
    // Members are destroyed in reverse order, so the order here matters: the hooks go first, then
    // StoreSettings, whose address the storage helper was given, and the temporary folder is
    // removed last.
    QTemporaryDir Dir;
    QString Picture;
    TSimpleStringList StoreSettings;
    ScopedHook<std::shared_ptr<TMyStorageHelper>> Storage;
    ScopedHook<std::function<std::unique_ptr<TItemImages>(TCustomStoreItem *)>> Images;
    ScopedHook<std::function<QString(QWidget *)>> File;
};

TEST_F(ItemsPictureTest, APictureIsSavedWithTheItemAndShownAgain)
{
    auto *f = OpenItems();
    ASSERT_TRUE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabImages)));
    TypeNewItem(f, QStringLiteral("IMG"));
    f->PageControl1->setCurrentWidget(f->TabImages);
    EXPECT_FALSE(f->BtnNewImage->isEnabled()) << "the tool bar waits for the show box";
    f->ChkShowImage->setChecked(true);
    f->BtnNewImage->click();
    EXPECT_FALSE(f->ImgItem->pixmap().isNull());
    ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
    const quint32 id = f->ItemObj()->ItemId();

    // Going to a new item must clear the picture. That way, what appears after MoveToId was really
    // read back and is not left over from the first display.
    f->DoCtrlKey('N');
    EXPECT_TRUE(f->ImgItem->pixmap().isNull());
    ASSERT_TRUE(f->MoveToId(id));
    const QImage shown = f->ImgItem->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // The middle pixel is compared because it stays red whatever size the picture is shown at.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

// The store method the user chooses in the window, beside the messages that word it.
class ItemStoreMethodTest : public ItemsFormTest
{
protected:
    QStringList SchemaFiles() const override
    {
        // The refusal's wording comes from the seeded message texts, so that script is loaded as
        // well.
        return ItemsFormTest::SchemaFiles() << QStringLiteral("sql/seed/14_message_texts.sql");
    }
    static void Choose(QComboBox *C, int Value)
    {
        // A value missing from the list gives -1 and stops this helper only. The activated signal
        // is sent by hand because setCurrentIndex doesn't emit it, and the window would not notice
        // the choice.
        const int i = C->findData(Value);
        ASSERT_GE(i, 0) << Value;
        C->setCurrentIndex(i);
        emit C->activated(i);
    }
};

// "Expiry date" chosen as the store method of an item of the kind "Normal" is refused in
// words that name the kind it needs (the list fell back to "Average price" without a word);
// the kind chosen first, the method follows it without a word and is saved.
TEST_F(ItemStoreMethodTest, AStoreMethodOfAnotherKindIsRefusedInWords)
{
    const struct
    {
        TLangOption Lang;
        const char *Code, *Told;
    } cases[] = {{loLatin, "E1", "The store method \"%1\" is kept only for items of the kind \"%2\""},
                 {loArabic, "E2", "طريقة التخزين \"%1\" لا تكون إلا للأصناف من النوع \"%2\""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        UseLanguage(c.Lang);
        auto *f = OpenItems();
        TypeNewItem(f, QLatin1String(c.Code));
        ASSERT_EQ(f->ItemObj()->ItemType(), itNormal);
        // The two names are taken from the combo boxes in the current language, so the expected
        // message uses the same words as the lists the user sees.
        const QString method = f->CmbStoreMethod->itemText(f->CmbStoreMethod->findData(int(iwExpire)));
        const QString kind = f->CmbItemType->itemText(f->CmbItemType->findData(int(itExpireDate)));
        Shown.clear();
        Choose(f->CmbStoreMethod, iwExpire);
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        // Only the start is compared, so the message may go on after this sentence.
        EXPECT_TRUE(Shown.first().startsWith(QString::fromUtf8(c.Told).arg(method, kind)))
            << Shown.first().toStdString();
        // After the refusal, both the item and the list must be back at the average price;
        // otherwise the screen would show a method the item doesn't have.
        EXPECT_EQ(f->ItemObj()->StoreMethod(), iwAvg);
        EXPECT_EQ(f->CmbStoreMethod->currentData().toInt(), int(iwAvg));

        Shown.clear();
        // The other way round is allowed: choosing the kind moves the method to iwExpire by
        // itself. Choosing that method again must then pass without a message, and both columns
        // are stored as 4.
        Choose(f->CmbItemType, itExpireDate);
        EXPECT_EQ(f->CmbStoreMethod->currentData().toInt(), int(iwExpire));
        Choose(f->CmbStoreMethod, iwExpire);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(f->DoSave()) << f->ItemObj()->ErrCode;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemType, '|', StoreMethod) FROM stor_items WHERE ItemId=%1")
                             .arg(f->ItemObj()->ItemId())),
                  QStringLiteral("4|4"));
        f->close();
    }
}

} // namespace
