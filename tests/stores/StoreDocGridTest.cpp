// The line grid of the stock document windows, driven as a user drives it: codes and
// barcodes typed, quantities checked, units changed, expiry dates taken from stock, lines
// deleted, and the item name list sized to its column.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "StoreWinFixture.h"
#include "controls/MultiColComboBox.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VInplaceEdit.h"
#include "stores/QtyCalculators.h"
#include "stores/StoreConsts.h"
#include "stores/ItemSearch.h"
#include "foundation/ScopedHook.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "appcore/mainwin/NeighbourServices.h"

namespace {

using namespace storetest;

// The tests put items, settings and document types into the test database, then open a stock
// document window and work its grid through a driver that types, presses keys and clicks. The
// outcome is read from two sides: the document's lines, and the grid's cell text and cursor.
// Settings are written before the window opens, so that the window starts with them. Other windows
// are replaced by hooks, and modal dialogs are answered by a handler set up before the key that
// opens them. For the ceramic test a chain of subclasses, from form down to line, puts a line with
// a scripted dialog into a real window.
class StoreDocGridTest : public StoreWinTest
{
protected:
    // Reads the message text from the database, so a check compares with what the program would
    // show there and does not break when the wording changes.
    QString MessageOf(const char *Key)
    {
        return Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE MsgId='%1'").arg(QLatin1String(Key)));
    }
    // The open cell editor; none when no cell is being edited.
    static QWidget *CellEditor(TStore_FrmDoc *F)
    {
        return Driver(F).EditorOpen() ? F->GridItems->InplaceEdit()->Editor() : nullptr;
    }
};

TEST_F(StoreDocGridTest, ScansInABarcodeReaderDocument)
{
    // Scale barcodes are read in documents that take stock out: an issue that may go
    // below zero, with the barcode reader, in the window of the user's own types.
    TypeOption(TypeIssueNeg, 6);
    Setting(QStringLiteral("ChkBarcodeQty"), QStringLiteral("1"));
    // The window opened below works on the type named here, so the hook has to be in place before
    // Open. It lives to the end of the test.
    ScopedHook<int> userType(DocTypeUser, TypeIssueNeg);
    Item(QStringLiteral("A1"));
    const quint32 cheese = SaveItem(QStringLiteral("1234567"), QStringLiteral("جبن"), 5, 5);
    // Zero is accepted as well: the check catches a statement that fails, not one that changes no
    // row. Checks for exactly 1 elsewhere also prove that the row was found.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=2, ScaleType=%1 WHERE ItemId=%2")
                       .arg(int(isBalanceQty))
                       .arg(cheese)),
              0);
    auto *f = Open<TStore_FrmDocUser>();
    const guitest::GridDriver d = Driver(f);

    // A scan is one piece, and the cursor waits for the next scan.
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(Lines(f)->Items(0)->UnitQty(), M(1));
    EXPECT_EQ(f->GridItems->CurrentRow(), 2);
    // Col turns a field number into the column's present place in the grid. Field 2 is the code
    // and field 4 the quantity; further down 3 is the name, 5 the unit and 13 the expiry date.
    EXPECT_EQ(f->GridItems->CurrentCol(), Col(f, 2));
    EXPECT_EQ(f->GridItems->CellText(Col(f, 4), 1), QStringLiteral("1"));

    // A scale barcode brings its own quantity.
    d.Type(QStringLiteral("1234567012509"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(Lines(f)->Count(), 2);
    EXPECT_EQ(Lines(f)->Items(1)->ItemIdValue(), cheese);
    EXPECT_EQ(Lines(f)->Items(1)->UnitQty(), M(1.25));
    EXPECT_EQ(f->GridItems->CurrentRow(), 3);

    // A code read into the quantity is refused; five digits are a quantity.
    d.GoTo(Col(f, 4), 1);
    d.Type(QStringLiteral("123456"));
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(d.EditorOpen());
    EXPECT_TRUE(Shown.contains(MessageOf("NotifyBadUnitQty"))) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(f)->Items(0)->UnitQty(), M(1));
    // Escape drops the refused text and closes the editor but leaves the cursor on the quantity,
    // so the next text typed goes into the same cell.
    d.Key(Qt::Key_Escape);
    d.Type(QStringLiteral("12345"));
    d.Key(Qt::Key_Return);
    EXPECT_FALSE(d.EditorOpen());
    EXPECT_EQ(Lines(f)->Items(0)->UnitQty(), M(12345));
    EXPECT_EQ(f->GridItems->CurrentRow(), 2) << "on to the next scan";
}

TEST_F(StoreDocGridTest, TypedLinesMoveThroughTheirColumns)
{
    // The 12 is the size of the second unit. The item offers that unit once UnitsCount is 2, which
    // the next statement sets.
    const quint32 a = Item(QStringLiteral("A1"), 12);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET UnitsCount=2, ItemNameL='Pencil' WHERE ItemId=%1").arg(a)), 1);
    auto *f = Open<TStore_FrmDocAdd>();
    const guitest::GridDriver d = Driver(f);

    // Nothing but a code or a name starts a line on the empty row.
    d.GoTo(Col(f, 4), 1);
    d.Type(QStringLiteral("5"));
    EXPECT_FALSE(d.EditorOpen());
    EXPECT_EQ(Lines(f)->Count(), 0);

    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TStoreDetItem *l = Lines(f)->Items(0);
    EXPECT_EQ(l->ItemIdValue(), a);
    // After the code the name is skipped: the item has two units, so the unit comes next.
    EXPECT_EQ(f->GridItems->CurrentCol(), Col(f, 5));
    // The cell shows ItemNameL, written above. A test that wants the Arabic name in the grid
    // switches the language first.
    EXPECT_EQ(f->GridItems->CellText(Col(f, 3), 1), QStringLiteral("Pencil"));

    // Two of the unit of 12 become 24 of the unit of 1.
    l->SetUnitId(2);
    l->SetUnitQty(M(2));
    d.GoTo(Col(f, 5), 1);
    // This call takes the field number itself, not the grid column that Col gives.
    ASSERT_TRUE(f->GridManager()->Editors()->DoEditByFieldIndex(5));
    auto *units = qobject_cast<QComboBox *>(CellEditor(f));
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->count(), 2);
    // The unit is picked by its id and not by its place in the list, so the order of the entries
    // does not matter.
    units->setCurrentIndex(units->findData(1));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(l->UnitId(), 1);
    // The amount of goods stays the same: 2 x 12 / 1 = 24. Changing the unit must convert the
    // quantity, not carry the 2 over.
    EXPECT_EQ(l->UnitQty(), M(24));
    EXPECT_EQ(f->GridItems->CellText(Col(f, 4), 1), QStringLiteral("24"));

    // The empty row takes no new line while the last line has no item.
    Lines(f)->Add();
    d.GoTo(Col(f, 2), 3);
    d.Type(QStringLiteral("A1"));
    EXPECT_FALSE(d.EditorOpen());
    EXPECT_EQ(Lines(f)->Count(), 2);
}

TEST_F(StoreDocGridTest, AnIssueTakesTheExpiryDateInStock)
{
    // Has to be on before the window opens, since the test needs the expiry column; the check on
    // Col(f, 13) stops the test early if the column is not there.
    Setting(QStringLiteral("UseExpireDate"), QStringLiteral("1"));
    const quint32 e = Item(QStringLiteral("E1"));
    Item(QStringLiteral("E2"));
    // There is no WHERE, so both items become expiry items. They differ only in stock: the receipt
    // below brings in E1 and nothing brings in E2.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=%1").arg(int(itExpireDate))), 0);
    const int day = 46100;
    {
        // The block ends the receipt's module before the issue window opens. The receipt must be
        // saved, as the window finds the date through the stock it leaves.
        auto m = Module(TypeReceipt);
        TStoreDetItem *l = m->Doc()->Items()->Add(e);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(M(5));
        l->SetExpireDate(day);
        ASSERT_TRUE(m->Doc()->Save());
    }
    auto *f = Open<TStore_FrmDocOut>();
    ASSERT_GT(Col(f, 13), 0);
    const guitest::GridDriver d = Driver(f);

    EnterCode(f, QStringLiteral("E1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    d.GoTo(Col(f, 13), 1);
    // The key typed is just the trigger. With a single date in stock the line gets 46100 and no
    // editor opens, so the 1 itself goes nowhere.
    d.Type(QStringLiteral("1"));
    EXPECT_FALSE(d.EditorOpen()) << "one date in stock is taken, not typed";
    EXPECT_EQ(Lines(f)->Items(0)->ExpireDate(), day);

    EnterCode(f, QStringLiteral("E2"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    // Emptied so that the message found below can only come from the attempt on E2.
    Shown.clear();
    d.GoTo(Col(f, 13), 2);
    d.Type(QStringLiteral("1"));
    EXPECT_FALSE(d.EditorOpen());
    // Zero is a line without an expiry date: the refused attempt must not leave a date behind.
    EXPECT_EQ(Lines(f)->Items(1)->ExpireDate(), 0);
    EXPECT_TRUE(Shown.contains(MessageOf("NotifyCanntAutoSaleExpires"))) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(StoreDocGridTest, CtrlDeleteRemovesALineOnlyWhileTheDocumentCanChange)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const qint64 id = SaveDoc(TypeReceipt, {{a, 1, 2}, {b, 3, 4}});
    ASSERT_GT(id, 0);
    // Posted is written straight to the table after the save and before DocLoad, so the window
    // loads the document as already posted.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId=%1").arg(id)), 1);
    auto *f = Open<TStore_FrmDocAdd>();
    ASSERT_TRUE(f->Module()->DocLoad(id));
    const guitest::GridDriver d = Driver(f);
    ASSERT_EQ(Lines(f)->Count(), 2);
    d.GoTo(Col(f, 2), 1);
    d.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Lines(f)->Count(), 2) << "a posted document keeps its lines";

    // Starts an unposted document in the same window. The same key on the same cell now deletes,
    // which shows that the document's state made the difference.
    ASSERT_TRUE(f->Module()->DocNew());
    EnterCode(f, QStringLiteral("A1"));
    EnterCode(f, QStringLiteral("B1"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    d.GoTo(Col(f, 2), 1);
    d.Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Lines(f)->Count(), 1);
    // The lines below move up: B1 was on row 2 and must be on row 1 after the delete.
    EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 1), QStringLiteral("B1"));
}

// Every command of the row menu acts on the row right-clicked, not on the row that held the
// cursor: the item's card, its stock per store, its cost, its movement, and delete.
TEST_F(StoreDocGridTest, TheRowMenuActsOnTheRowRightClicked)
{
    const quint32 a = SaveItem(QStringLiteral("A1"), QStringLiteral("قلم"), 1, 2);
    // The three costs, 1, 7 and 3, all differ, so the 7 expected from the cost command can only
    // belong to this row.
    const quint32 b = SaveItem(QStringLiteral("B1"), QStringLiteral("دفتر"), 7, 9);
    SaveItem(QStringLiteral("C1"), QStringLiteral("ممحاة"), 3, 4);
    // Shared by the four hooks, which write to it by reference, so it is declared before them and
    // outlives them.
    QString seen;
    ScopedHook<std::function<void(quint32)>> card(DoShowItemData, [&](quint32 Id) { seen = QString::number(Id); });
    ScopedHook<std::function<void(quint32, const QString &, const QString &)>> stocks(
        DoShowItemStocks, [&](quint32 Id, const QString &Code, const QString &) { seen = QString::number(Id) + Code; });
    ScopedHook<std::function<void(QObject *, Money, Money)>> cost(
        DoShowItemCost, [&](QObject *, Money, Money Cost) { seen = Cost.toString(); });
    ScopedHook<std::function<void(quint32, const QString &, const QString &, int, int, int)>> trans(
        DoShowItemTrans,
        [&](quint32 Id, const QString &Code, const QString &, int, int, int) { seen = QString::number(Id) + Code; });
    auto *f = Open<TStore_FrmDocAdd>();
    for (const char *code : {"A1", "B1", "C1"})
        EnterCode(f, QLatin1String(code));
    ASSERT_EQ(Lines(f)->Count(), 3);
    const guitest::GridDriver d = Driver(f);
    QMenu *menu = f->GridManager()->PopupMenu();
    ASSERT_NE(menu, nullptr);
    // The cursor on row 1, a right click on row 2's number, the entry clicked in the menu.
    auto choose = [&](const char *Entry) {
        d.GoTo(Col(f, 4), 1);
        d.RightClick(0, 2);
        QAction *entry = menu->findChild<QAction *>(QLatin1String(Entry));
        if (!entry || !menu->isVisible())
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Lets work queued by the click run before the caller looks at the result.
        QCoreApplication::processEvents();
        return true;
    };
    const struct {
        const char *Entry;
        QString Seen;
    } cases[] = {{"MnuGridItem2", QString::number(b)},
                 {"MnuGridItem3", QString::number(b) + QStringLiteral("B1")},
                 {"MnuGridItem4", QStringLiteral("7")},
                 {"MnuGridItem5", QString::number(b) + QStringLiteral("B1")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Entry);
        // Without this, a command that calls no hook would pass on the value left by the case
        // before; entries 3 and 5 expect the same text.
        seen.clear();
        ASSERT_TRUE(choose(c.Entry));
        EXPECT_EQ(seen, c.Seen);
    }
    // Delete comes last because it removes row 2, on which the other cases rely. C1 then moves up
    // from row 3 to row 2.
    ASSERT_TRUE(choose("MnuGridItem1"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), a);
    EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 2), QStringLiteral("C1"));
}

TEST_F(StoreDocGridTest, TheNameListIsSizedToItsColumn)
{
    struct Case
    {
        int Width;
        // The expected widths grow from a base of 80, 180, 80 and 60 for a column of 180. A column
        // of 120 still gets the base. At 200 the factor is 200/180, so 80 becomes 88.9, rounded to
        // 89, and 60 becomes 67. At 360 the factor is 1.4 and not 2: 80 becomes 112 and 180
        // becomes 252.
        int Cols[4];
    } cases[] = {{180, {80, 180, 80, 60}}, {120, {80, 180, 80, 60}}, {200, {89, 200, 89, 67}},
                 {360, {112, 252, 112, 84}}};
    for (const Case &c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TDetItemNameEditor::ComboColWidth(c.Width, i), c.Cols[i]) << c.Width << " " << i;

    // The combo of the grid asks the name column as it is when it drops down.
    Setting(QStringLiteral("ItemSearchQty"), QStringLiteral("1"));
    auto *f = Open<TStore_FrmDocAdd>();
    auto *name = dynamic_cast<TDetItemNameEditor *>(f->GridManager()->Editors()->GetIemByDbIndex(3));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->Combo(), nullptr);
    EXPECT_EQ(name->Combo()->ColCount(), 4);
    // The width changes after the combo was made. The loop below expects the row for 360, so
    // widths worked out once at creation would fail.
    f->GridItems->Columns()->Items(Col(f, 3))->SetWidth(360);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(name->Combo()->OnGetColWidth(i), cases[3].Cols[i]);
}

// A store line of a measured item whose quantity dialog counts 9 pieces.
class TCountedLine : public TStoreDetItem
{
public:
    using TStoreDetItem::TStoreDetItem;
    // Plays the user who enters 9 pieces and accepts. True reports the dialog as accepted, and a
    // line without a calculator is merely counted.
    bool ShowQtyDialog() override
    {
        ++DialogRuns;
        if (TQtyBaseCalculator *c = GetQtyCalculator())
            c->SetCount(9);
        return true;
    }
    // Static because the lines are made deep inside the document, where the test has no object to
    // hand a counter to. The value is shared by all lines of this class, so a test sets it to zero
    // before counting.
    static inline int DialogRuns = 0;
};

// First link of the chain that brings TCountedLine into a window: the form names the module, the
// module makes the document, the document makes these details and they make the lines. If one
// override is left out, the plain class is used from there down and the dialog is no longer
// scripted.
class TCountedLines : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override
    {
        return std::make_unique<TCountedLine>(this, Values);
    }
};

class TCountedDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override { return std::make_unique<TCountedLines>(this); }
};

class TCountedModule : public TStoreModuleGrid
{
public:
    using TStoreModuleGrid::TStoreModuleGrid;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TCountedDoc>(this, DocType); }
};

class TCountedForm : public TStore_FrmDocAdd
{
public:
    using TStore_FrmDocAdd::TStore_FrmDocAdd;
    // Gives back a maker and not a module: the module is built when the maker is called with a
    // document type.
    TDocModuleClass GetModuleClass() const override
    {
        return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TCountedModule>(Type); };
    }
};

TEST_F(StoreDocGridTest, CeramicsAreSoldInWholePieces)
{
    // The line is asked for its calculator below and must have one, so the calculators are
    // registered before any line exists.
    RegisterQtyCalculators();
    SaveItem(QStringLiteral("C1"), QStringLiteral("بلاط"), 10, 12, int(inCeramic));
    auto *f = Open<TCountedForm>();
    const guitest::GridDriver d = Driver(f);
    EnterCode(f, QStringLiteral("C1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TStoreDetItem *l = Lines(f)->Items(0);
    ASSERT_TRUE(l->IsCeramic());
    // Four pieces to one unit of quantity; both typed quantities below are judged by this factor.
    l->Props()->SetValues(QStringLiteral("SaleUntFactor"), QStringLiteral("4"));
    // Set to zero after the code was entered, so that a run of the dialog during that step is not
    // counted.
    TCountedLine::DialogRuns = 0;

    // 2.5 x 4 is 10 whole pieces: the calculator counts them, no dialog.
    d.GoTo(Col(f, 4), 1);
    d.Type(QStringLiteral("2.5"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(TCountedLine::DialogRuns, 0);
    ASSERT_NE(l->GetQtyCalculator(), nullptr);
    EXPECT_EQ(l->GetQtyCalculator()->Count(), 10);
    EXPECT_EQ(l->UnitQty(), M(2.5));

    // 2.3 x 4 is 9.2 pieces: the dialog decides (9 pieces, 2.25).
    d.GoTo(Col(f, 4), 1);
    d.Type(QStringLiteral("2.3"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(TCountedLine::DialogRuns, 1);
    // The typed 2.3 is kept in TempQty, while the line's quantity comes from the counted pieces: 9
    // / 4 = 2.25.
    EXPECT_EQ(l->TempQty(), M(2.3));
    EXPECT_EQ(l->UnitQty(), M(2.25));
}

TEST_F(StoreDocGridTest, ANoteLineIsAskedForItsTextWhichPrintsAsItsName)
{
    const quint32 t = SaveItem(QStringLiteral("T1"), QStringLiteral("سطر نص"), 0, 0, int(inNote));
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='Text line' WHERE ItemId=%1").arg(t)), 1);
    auto *f = Open<TStore_FrmDocAdd>();
    // After the code the note's text is asked for, the item's name offered.
    QString offered;
    // Must be set before EnterCode: the dialog is modal and opens inside that call, which cannot
    // return until the handler has accepted it.
    guitest::onNextModal([&offered](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        offered = edit->text();
        // The spaces at both ends are deliberate: the memo checked below must come back without
        // them.
        edit->setText(QStringLiteral("  يسلم مع الفاتورة  "));
        static_cast<QDialog *>(w)->accept();
    });
    EnterCode(f, QStringLiteral("T1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(offered, QStringLiteral("Text line"));
    EXPECT_EQ(Lines(f)->Items(0)->Memo(), QStringLiteral("يسلم مع الفاتورة"));
    // A note has no quantity or unit to ask for, so the cursor goes straight to the code cell of
    // the next row.
    EXPECT_EQ(f->GridItems->CurrentRow(), 2);
    EXPECT_EQ(f->GridItems->CurrentCol(), Col(f, 2));
    // The printout reads the line through the module's reader: the text is its name.
    QString printed;
    f->Module()->DetAdaptor()->Reader()->GetTableText(3, 0, printed);
    EXPECT_EQ(printed, QStringLiteral("يسلم مع الفاتورة"));
    EXPECT_EQ(f->GridItems->CellText(Col(f, 3), 1), printed);
}

TEST_F(StoreDocGridTest, CtrlFFindsALineByWhatIsTypedQuotesAndAll)
{
    for (const char *c : {"A1", "B1", "C1"})
        Item(QString::fromLatin1(c));
    // With no WHERE every item gets a Latin name. B1 and C1 share theirs, which gives F3 a second
    // match to go on to; the doubled quote is SQL for a single one.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=IF(ItemCode='A1', 'Tape 50%', 'O''Brien clip')")), 0);
    auto *f = Open<TStore_FrmDocAdd>();
    for (const char *c : {"A1", "B1", "C1"})
        EnterCode(f, QString::fromLatin1(c));
    ASSERT_EQ(Lines(f)->Count(), 3);
    // Registers the answer first and then sends Ctrl+F, as the dialog opens inside DoCtrlKey. The
    // text is copied into the handler, so each search answers its own dialog.
    auto search = [f](const QString &Text) {
        guitest::onNextModal([Text](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(Text);
            static_cast<QDialog *>(w)->accept();
        });
        f->DoCtrlKey('F');
    };
    search(QStringLiteral("O'Br"));
    EXPECT_EQ(f->GridItems->CurrentRow(), 2);
    // No handler is set here: F3 repeats the last text without asking, and goes from row 2 to row
    // 3.
    f->DoFunctionKey(VK::F1 + 2); // F3 goes on to the next one
    EXPECT_EQ(f->GridItems->CurrentRow(), 3);
    // The cursor is on row 3 and the match on row 1, so a new search must also reach the rows
    // above the cursor. The percent sign has to be matched as typed.
    search(QStringLiteral("Tape 50%"));
    EXPECT_EQ(f->GridItems->CurrentRow(), 1);
    search(QStringLiteral("none"));
    EXPECT_EQ(f->GridItems->CurrentRow(), 1) << "nothing found leaves the cursor";
}

TEST_F(StoreDocGridTest, WhereALinesPictureIsShownFollowsTheType)
{
    ShowItemPictures(TypeReceipt);
    // The bit is added with OR, so the grid options the type already has stay on.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | %1 WHERE DocTypeId=%2")
                       .arg(1 << 28)
                       .arg(TypeReceipt)),
              0);
    struct Case
    {
        // Each option shows the picture in one place, and the other two must stay without it: 1 is
        // a grid column, 2 a menu entry, 3 the side panel.
        int Option;
        bool Panel;
        bool Column;
        bool MenuEntry;
    } cases[] = {{1, false, true, false}, {2, false, false, true}, {3, true, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Option);
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='DocUseItemImage=%1' WHERE DocTypeId=%2")
                           .arg(c.Option)
                           .arg(TypeReceipt)),
                  0);
        // A new window is opened for each case, after MoreData is written, and closed at the end
        // of the loop, so no case sees the layout of another.
        auto *f = Open<TStore_FrmDocAdd>();
        EXPECT_EQ(f->PanSpecifications->isVisible(), c.Panel);
        if (c.Panel) {
            EXPECT_FALSE(f->pgcSpec->isTabVisible(0)) << "store documents keep no specifications";
            EXPECT_TRUE(f->pgcSpec->isTabVisible(1));
        }
        // Col gives a place above 0 just when the grid has the column, so the comparison covers
        // both its presence and its absence.
        EXPECT_EQ(Col(f, 47) > 0, c.Column);
        QMenu *menu = f->GridManager()->PopupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("MnuGridItem6")) != nullptr, c.MenuEntry);
        // These entries do not depend on the picture option, so a menu that lost more than the
        // picture entry would be caught.
        EXPECT_NE(menu->findChild<QAction *>(QStringLiteral("MnuGridItem5")), nullptr);
        EXPECT_NE(menu->findChild<QAction *>(QStringLiteral("MnuGridCancel")), nullptr);
        f->close();
    }
}

TEST_F(StoreDocGridTest, AnArabicNameTypedOnTheEmptyRowPicksTheItem)
{
    UseLanguage(loArabic);
    SaveItem(QStringLiteral("P1"), QStringLiteral("قلم أزرق"), 2, 3);
    const quint32 red = SaveItem(QStringLiteral("P2"), QStringLiteral("قلم أحمر"), 2, 3.5);
    SaveItem(QStringLiteral("B1"), QStringLiteral("دفتر"), 4, 5);
    // The item was saved with a cost of 2. Changing the stored cost to 1.75 makes the value in the
    // list tell which cost is read.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_it_units SET Cost=1.75 WHERE ItemId=%1").arg(red)), 1);
    auto *f = Open<TStore_FrmDocAdd>();
    const guitest::GridDriver d = Driver(f);
    d.GoTo(Col(f, 3), 1);
    // The word begins two of the three names, so the list must hold two entries and leave the
    // third item out.
    d.Type(QStringLiteral("قلم"));
    ASSERT_TRUE(d.EditorOpen());
    auto *combo = qobject_cast<TCustomMultiColCombo *>(f->GridItems->InplaceEdit()->Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    // Code, name and, in a document of the stores, the item's cost.
    const int i = combo->findText(QStringLiteral("قلم أحمر"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(combo->OnGetColText(i, 0), QStringLiteral("P2"));
    EXPECT_EQ(combo->OnGetColText(i, 2), QStringLiteral("1.75"));
    combo->setCurrentIndex(i);
    d.Key(Qt::Key_Return);
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), red);
    EXPECT_EQ(f->GridItems->CellText(Col(f, 3), 1), QStringLiteral("قلم أحمر"));
}

TEST_F(StoreDocGridTest, ItemsPickedInTheItemSearchGoOnTheLines)
{
    const quint32 one = Item(QStringLiteral("A1"));
    const quint32 two = Item(QStringLiteral("B1"), 6);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET UnitsCount=2 WHERE ItemId=%1").arg(two)), 1);
    // The search window hands over the items the test picks.
    std::vector<quint32> picked;
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> search(
        FDoSearchForItems2, [&picked](QWidget *, TStoreItemSearchParams *Params) {
            for (quint32 id : picked) {
                TStoreItemSearchResult r;
                r.SetId(id);
                // The receiver can clear this flag to end the hand-over, and the loop stops at
                // once when it does.
                bool goOn = true;
                Params->CallBack(&r, goOn);
                if (!goOn)
                    break;
            }
            return true;
        });
    auto *f = Open<TStore_FrmDocAdd>();
    const guitest::GridDriver d = Driver(f);

    // F2: one item, then its quantity is edited.
    picked = {one, two};
    f->DoFunctionKey(VK::F1 + 1);
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), one);
    EXPECT_EQ(f->GridItems->CurrentRow(), 1);
    EXPECT_EQ(f->GridItems->CurrentCol(), Col(f, 4));
    EXPECT_TRUE(d.EditorOpen());
    // Closes the quantity editor that F2 left open before the next key is sent.
    d.Key(Qt::Key_Escape);

    // F5: every ticked item; the first added has two units, so its unit is edited.
    picked = {two, one};
    f->DoFunctionKey(VK::F5);
    ASSERT_EQ(Lines(f)->Count(), 3);
    EXPECT_EQ(Lines(f)->Items(1)->ItemIdValue(), two);
    // One line was there and two are added, on rows 2 and 3. The cursor must stand on the first of
    // the new ones, not on the last.
    EXPECT_EQ(f->GridItems->CurrentRow(), 2);
    EXPECT_EQ(f->GridItems->CurrentCol(), Col(f, 5));
}

} // namespace
