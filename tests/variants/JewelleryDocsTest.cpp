// The jewellery trade's sales invoice and store receipt: what their documents use and let a
// person type, a piece's measures and diamond weight on its line (grid, print, reload), the
// receipt's grid columns and its import of a file of pieces, the trade key opening both
// windows, and the invoice shown in both languages.

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "SaleWinFixture.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/MainForm.h"
#include "documents/Module.h"
#include "documents/print/BaseDocRep.h"
#include "controls/MyEdit.h"
#include "foundation/DbObject.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/forms/StoreDocForms.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "support/TestEnv.h"
#include "trade/SaleModule.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "variants/RegisterVariants.h"
#include "variants/jewellery/JewelleryDocForms.h"
#include "variants/jewellery/JewelleryDocs.h"
#include "variants/jewellery/JewelleryImport.h"

namespace {

// Both Trades and TearDown unregister the classes listed here, so a window registered for one case
// cannot be found by the next. A further jewellery window needs its class name here as well, or it
// would outlive its case.
constexpr const char *JewelleryWindows[] = {"TSale_FrmSalesInv_Jewellery", "TStore_FrmDocAdd_Jewellery"};
// A ring's measures: gold 3.2, karat 18, 2 gemstones, round 1.5 and baguette 0.25.
const QString RingProps = QStringLiteral("G=3.2\nK=18\nS=2\nR=1.5\nB=0.25");

// Each test starts as a jeweller's workstation: SetUp adds the document types, registers the
// general sale and store windows, then turns the jewellery key on through Trades. Piece puts goods
// in the database, EnterCode types them into a grid, and Cell reads back what the grid shows.
// TearDown undoes the keys, registrations and mappings, which are shared by the whole program.
class JewelleryDocsTest : public tradetest::SaleWinTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves that function only, so its failure has to be
        // asked for here before the database is used.
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // INSERT IGNORE changes no row when type 201 is already there, so 0 is accepted as well as
        // 1.
        ASSERT_GE(Exec(QStringLiteral(
                      "INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                      "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(201, '201', 'إذن إضافة', 'Receipt', 2, 1, 0, '{S}/#####', 4, 393222, 0)")),
                  0);
        // Type 305 is the sales return that the first test opens through the jewellery sale
        // module.
        AddType(305, QStringLiteral("Sales return"), 1, 1);
        RegisterSaleModule();
        RegisterSaleDocForms();
        RegisterStoreDocForms();
        Trades(QStringLiteral("IsJewellery"));
    }
    void TearDown() override
    {
        SetKeys(QString());
        for (const char *c : JewelleryWindows)
            FormClasses::Unregister(QLatin1String(c));
        // GoogleTest runs TearDown even after SetUp has failed, so the helper is tested before
        // use.
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
        ResetStartUpValues();
        SaleWinTest::TearDown();
    }
    static void SetKeys(const QString &Keys)
    {
        // All four keys are written on each call: those named become "1" and the others are
        // emptied, so nothing adds up from call to call. "IsPharma IsJewellery IsCars" turns on
        // three and clears IsOptics. The split compares whole words.
        for (const char *k : {"IsPharma", "IsJewellery", "IsCars", "IsOptics"})
            AppLocalConfig->SetValue(QLatin1String(k), Keys.split(QLatin1Char(' ')).contains(QLatin1String(k))
                                                           ? QStringLiteral("1")
                                                           : QString());
    }
    // A workstation started with these keys, as the program starts it.
    void Trades(const QString &Keys)
    {
        // What an earlier call registered or mapped goes first. The keys are then set before the
        // last two calls, because which windows get registered and opened depends on them.
        for (const char *c : JewelleryWindows)
            FormClasses::Unregister(QLatin1String(c));
        Helper->FormsMapping().Clear();
        SetKeys(Keys);
        registerVariants();
        ApplyTradeFlags();
    }
    // A jewellery piece with its names and measures, in store 1 when InStock.
    quint32 Piece(const QString &Code, double Price, bool InStock, const QString &Props = RingProps,
                  const QString &NameA = QStringLiteral("خاتم ألماس"), const QString &NameL = QStringLiteral("Ring"))
    {
        const quint32 id = Item(Code, Price, 0, inJewellery);
        // Names and measures are put into the SQL text itself, so they are escaped and quoted; the
        // measures also contain line breaks.
        const auto q = [this](const QString &T) { return QLatin1Char('\'') + Engine->EscapeString(T) + QLatin1Char('\''); };
        // EXPECT is used rather than ASSERT because GoogleTest's ASSERT macros return without a
        // value, which a function returning an id cannot do.
        EXPECT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA=%1, ItemNameL=%2 WHERE ItemId=%3")
                           .arg(q(NameA), q(NameL), QString::number(id))),
                  1);
        // An invoice needs a piece that is in stock, while a receipt needs one that is not; the
        // tests pass InStock accordingly.
        if (InStock) {
            EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock, Qty) VALUES (1, %1, 1, 1)")
                               .arg(id)),
                      1);
        }
        // The measures are stored as one text of key=value lines. Document lines take theirs from
        // it, so a key left out here is a measure the piece does not have.
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model, Props, Specifications) VALUES "
                                      "(%1, '', %2, '')")
                           .arg(QString::number(id), q(Props))),
                  1);
        return id;
    }
    template <class F>
    static int Col(F *W, int Id)
    {
        // The tests name columns by field id, as their place in the grid may change. A negative
        // result means that the grid does not show the field.
        return W->GridManager()->FieldIndexToGridCol(Id);
    }
    template <class F>
    static QString Cell(F *W, int Id, int Line)
    {
        return W->GridItems->CellText(Col(W, Id), Line + 1);
    }
    template <class F>
    static void EnterCode(F *W, int Lines, const QString &Code)
    {
        // This template hides the fixture's function of the same name, so the call has to be
        // qualified. Lines is the number of lines already entered: 0 for the first code, 1 for the
        // second.
        SaleWinTest::EnterCode(W, Col(W, sgfCode), Lines, Code);
    }

    // Each guard is built with the value its hook already has, so creating the fixture changes no
    // behaviour. A test puts its own function in with Install, as the import test does for the
    // error list.
    ScopedHook<StoreHooks::TCustomDetPropsFunc> DetProps{StoreHooks::FCustomDetPropsClass,
                                                         StoreHooks::FCustomDetPropsClass};
    ScopedHook<std::function<void(quint32)>> ShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> AddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> AddHook2{StoreHooks::AddNewItemPopupFunc2,
                                                          StoreHooks::AddNewItemPopupFunc2};
    ScopedHook<std::function<void(const QStringList &)>> ErrorsHook{StoreHooks::ShowImportErrors,
                                                                    StoreHooks::ShowImportErrors};
};

// Works on the documents alone, without windows: each module is asked for its document, and the
// answers are compared with a table of fields.
TEST_F(JewelleryDocsTest, BothDocumentsShowTheMeasuresAndNeverTakeATypedName)
{
    auto sale = MakeModule<TJewellerySaleModule>(qint16(301), Engine.get());
    auto store = MakeModule<TJewelleryStoreModule>(qint16(201), Engine.get());
    auto *saleDoc = dynamic_cast<TJewellerySaleDoc *>(sale->Doc());
    auto *storeDoc = dynamic_cast<TJewelleryStoreDoc *>(store->Doc());
    ASSERT_NE(saleDoc, nullptr);
    ASSERT_NE(storeDoc, nullptr);
    // Field 2 is the one field of the five that may be typed. The name (3), the measures 8 and 12
    // and the diamond weight (46) are used by both documents but closed to editing.
    const struct
    {
        int Field;
        bool Use, EditSale, EditStore;
    } cases[] = {{8, true, false, false},  {12, true, false, false}, {46, true, false, false},
                 {3, true, false, false},  {2, true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(saleDoc->CanUseField(c.Field), c.Use);
        EXPECT_EQ(storeDoc->CanUseField(c.Field), c.Use);
        EXPECT_EQ(saleDoc->CanEditField(c.Field), c.EditSale);
        EXPECT_EQ(storeDoc->CanEditField(c.Field), c.EditStore);
    }
    for (int p = 1; p <= 5; ++p) {
        EXPECT_TRUE(saleDoc->CanUseProp(p));
        EXPECT_TRUE(storeDoc->CanUseProp(p));
    }
    EXPECT_TRUE(saleDoc->CanEditItemValue());
    // Returns opened in the jewellery invoice stay returns.
    auto ret = MakeModule<TJewellerySaleModule>(qint16(305), Engine.get());
    // The same module class yields another document class for type 305, so the jewellery rules for
    // a sale are not applied to a return.
    EXPECT_EQ(dynamic_cast<TJewellerySaleDoc *>(ret->Doc()), nullptr);
    EXPECT_TRUE(ret->Doc()->IsReturnDoc());

    // A piece's line carries its measures; the dose is its diamond weight, not a typed dose.
    const quint32 ring = Piece(QStringLiteral("J1"), 5200, false);
    // Both documents go through the same steps by way of their common base class.
    for (TStoreDoc *d : std::initializer_list<TStoreDoc *>{saleDoc, storeDoc}) {
        SCOPED_TRACE(d->ClassName().toStdString());
        TStoreDetItem *line = d->Items()->Add(ring);
        ASSERT_NE(line, nullptr);
        // GetPropValue counts from 0: index 0 gives G and index 1 gives K.
        EXPECT_EQ(line->GetPropValue(0), QStringLiteral("3.2"));
        EXPECT_EQ(line->GetPropValue(1), QStringLiteral("18"));
        // Round and baguette together: 1.5 + 0.25 = 1.75. Setting the dose to 9 below leaves this
        // sum as it was.
        EXPECT_EQ(line->Dose(), QStringLiteral("1.75"));
        line->SetDose(QStringLiteral("9"));
        EXPECT_EQ(line->Dose(), QStringLiteral("1.75"));
    }
}

// The receipt window: the piece's measures in their columns (captioned by them), the
// diamond weight in the dose column, neither the name nor a measure typed over; saved with
// the line's measures and opened again from the stored receipt in the same window.
TEST_F(JewelleryDocsTest, AReceiptShowsEachPiecesMeasuresAndKeepsThem)
{
    // New pieces: a piece already in stock is not received again.
    Piece(QStringLiteral("J1"), 5200, false);
    // The necklace has G and K only, to show what the grid prints for measures a piece lacks.
    Piece(QStringLiteral("J2"), 900, false, QStringLiteral("G=5\nK=21"), QStringLiteral("عقد"), QStringLiteral("Necklace"));
    auto *f = qobject_cast<TStore_FrmDocAdd_Jewellery *>(OpenByName(QStringLiteral("TStore_FrmDocAdd_Jewellery")));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(dynamic_cast<TJewelleryStoreDoc *>(f->StoreDoc()), nullptr);
    // The columns in the trade's order, those this receipt does not use left out.
    std::vector<int> shown;
    // The list holds the trade's fields in display order. Collecting their grid positions in that
    // order must give rising numbers, whichever fields are left out.
    for (int id : jewellery::DisplayFldsJewellery)
        if (Col(f, id) >= 0)
            shown.push_back(Col(f, id));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // An empty list would also count as sorted, so these columns are required by name.
    for (int id : {2, 3, 5, 4, 8, 9, 10, 11, 12, 46, 6})
        EXPECT_GE(Col(f, id), 0) << id;
    EXPECT_LT(Col(f, 45), 0) << "no medicine serial outside the pharmacy";
    EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 8))->Caption(), QStringLiteral("Gold weight"));
    EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 46))->Caption(), QStringLiteral("Diamond weight"));

    EnterCode(f, 0, QStringLiteral("J1"));
    EnterCode(f, 1, QStringLiteral("J2"));
    ASSERT_EQ(f->StoreDoc()->Items()->Count(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    // Missing measures read "0", while the diamond weight is a computed sum with two decimals:
    // 1.75 for the ring and 0.00 for the necklace.
    const struct
    {
        int Field;
        const char *Ring, *Necklace;
    } cells[] = {{8, "3.2", "5"}, {9, "18", "21"}, {10, "2", "0"}, {11, "1.5", "0"}, {12, "0.25", "0"},
                 {46, "1.75", "0.00"}};
    for (const auto &c : cells) {
        EXPECT_EQ(Cell(f, c.Field, 0), QLatin1String(c.Ring)) << c.Field;
        EXPECT_EQ(Cell(f, c.Field, 1), QLatin1String(c.Necklace)) << c.Field;
    }
    // CanEditCol is given the field id itself, unlike Columns()->Items above, which needs the grid
    // position from Col.
    for (int id : {3, 8, 12, 46})
        EXPECT_FALSE(f->GridManager()->CanEditCol(id)) << id;
    EXPECT_TRUE(f->GridManager()->CanEditCol(sgfPrice));

    // Ctrl+S saves the receipt; a document id above 0 is the sign that it was stored.
    f->DoCtrlKey('S');
    const qint64 id = f->StoreDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The ring was entered first, so the lowest DetId is its line. Each pair is looked for
    // separately, which leaves the order of the pairs free.
    const QString stored =
        Scalar(QStringLiteral("SELECT LineProps FROM doc_det WHERE DocId=%1 ORDER BY DetId LIMIT 1").arg(id));
    for (const char *kv : {"G=3.2", "K=18", "S=2", "R=1.5", "B=0.25"})
        EXPECT_TRUE(stored.contains(QLatin1String(kv))) << kv << " in " << stored.toStdString();
    auto *again = qobject_cast<TStore_FrmDocAdd_Jewellery *>(OpenStored(QStringLiteral("TStore_FrmDocAdd_Jewellery"), id));
    ASSERT_NE(again, nullptr) << "the receipt opens in the jewellery window";
    EXPECT_EQ(Cell(again, 46, 0), QStringLiteral("1.75"));
    EXPECT_EQ(Cell(again, 9, 1), QStringLiteral("21"));
}

// The receipt's import makes a piece and a line per row; a row whose price is not a number
// or whose code does not fit an item is reported and the rows after it still come in; the importer kept by the module reports
// each piece it cannot make again on the next run.
TEST_F(JewelleryDocsTest, TheReceiptImportsAFileOfPieces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pieces.csv"));
    {
        // The inner block ends the life of the QFile, which closes it and writes out its buffer
        // before the import reads the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The checks below tie down some columns: the fourth is the receipt's unit price (900 for
        // J12), the sixth the gold weight, and the eighth and ninth add up to the diamond weight
        // (0.25 + 1.5 for J10). J11 has letters for a price, and the fourth line has a code of 51
        // characters.
        file.write((QStringLiteral("J10,خاتم,,4000,5200,3.2,18,0.25,1.5,2,ذهب أبيض\n"
                                   "J11,سوار,,abc,1100,5,21,,,,\n"
                                   "\n")
                    + QString(51, QLatin1Char('X')) + QStringLiteral(",قرط,,100,200,1,18,,,,\n")
                    + QStringLiteral("J12,عقد,,900,1100,5,21,,,,\n"))
                       .toUtf8());
    }
    QStringList reported;
    // The function refers to the local list, so it may be called only while this test body runs.
    // Each report replaces the list instead of adding to it.
    ErrorsHook.Install(StoreHooks::ShowImportErrors, [&reported](const QStringList &L) { reported = L; });
    auto *f = qobject_cast<TStore_FrmDocAdd_Jewellery *>(OpenByName(QStringLiteral("TStore_FrmDocAdd_Jewellery")));
    ASSERT_NE(f, nullptr);
    auto *m = dynamic_cast<TJewelleryStoreModule *>(f->StoreModule());
    ASSERT_NE(m, nullptr);
    // Stands in for the file dialog, which would wait for a person; the path is copied into the
    // function.
    m->JewelleryImporter()->FOpenFile = [path](QWidget *) { return path; };
    Answer = msbYes;
    f->DoImportChildren();
    TStoreDocDetails *lines = f->StoreDoc()->Items();
    ASSERT_EQ(lines->Count(), 2) << reported.join(QLatin1Char('|')).toStdString();
    // The unreadable price and the code too long for an item, each with its line in the file;
    // the blank line makes nothing.
    ASSERT_EQ(reported.size(), 2) << reported.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(reported.at(0).contains(QLatin1String("line 2 : Invalid price"))) << reported.at(0).toStdString();
    EXPECT_TRUE(reported.at(1).contains(QLatin1String("line 4 : Invalid item code"))) << reported.at(1).toStdString();
    // The pattern would also find an item stored under a shortened form of the long code.
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode LIKE 'XXXX%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode IN ('J10','J12')")), 2);
    EXPECT_EQ(Count(QStringLiteral("stor_items"), QStringLiteral("ItemCode='J11'")), 0);
    EXPECT_EQ(Cell(f, 46, 0), QStringLiteral("1.75"));
    EXPECT_EQ(Cell(f, 8, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(lines->Items(1)->UnitPrice(), 900);

    // The same file again: every piece reported, the lines of the existing ones added.
    reported.clear();
    f->DoImportChildren();
    EXPECT_EQ(lines->Count(), 4);
    // The two faulty rows are still in the file, so the messages are filtered to count just the
    // duplicates, J10 and J12. Their lines are added all the same: 2 + 2 = 4.
    EXPECT_EQ(reported.filter(QStringLiteral("Duplicate item code")).size(), 2) << reported.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(f->GridItems->RowCount(), 5);
    // Nothing happens when the person answers No.
    Answer = msbNo;
    // Emptied first, so that an empty list afterwards shows that no report was made.
    reported.clear();
    f->DoImportChildren();
    EXPECT_EQ(lines->Count(), 4);
    EXPECT_TRUE(reported.isEmpty());
}

// The invoice: a piece sold at a typed value, saved, printed with its measures and opened
// again in the jewellery invoice.
TEST_F(JewelleryDocsTest, ASaleIsTypedSavedPrintedAndShownAgain)
{
    Piece(QStringLiteral("J1"), 5200, true);
    auto *f = qobject_cast<TSale_FrmSalesInv_Jewellery *>(OpenByName(QStringLiteral("TSale_FrmSalesInv_Jewellery")));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(dynamic_cast<TJewellerySaleDoc *>(f->SaleDoc()), nullptr);
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, 0, QStringLiteral("J1"));
    ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Cell(f, 8, 0), QStringLiteral("3.2"));
    EXPECT_EQ(Cell(f, 46, 0), QStringLiteral("1.75"));
    EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 9))->Caption(), QStringLiteral("Karat"));
    for (int id : {3, 46})
        EXPECT_FALSE(f->GridManager()->CanEditCol(id)) << id;
    // The value agreed for the piece typed: its price follows.
    ASSERT_GE(Col(f, sgfNetValue), 0);
    // The value is typed through the grid as a person would do it: row 1 is the first line below
    // the heading, and Return ends the edit. With one piece on the line, 5450 becomes its unit
    // price in place of 5200.
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(Col(f, sgfNetValue), 1);
    d.Type(QStringLiteral("5450"));
    d.Key(Qt::Key_Return);
    TStoreDetItem *line = f->SaleDoc()->Items()->Items(0);
    EXPECT_DOUBLE_EQ(line->UnitPrice(), 5450);

    f->Sd()->SimplePaymentCash();
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(f->SaleModule()->Report());
    // Each print code here is 2100 plus the field id of the grid column: 2108 is the gold weight
    // in field 8, and 2146 the diamond weight in field 46.
    const struct
    {
        int Code;
        const char *Text;
    } printed[] = {{2108, "3.2"}, {2109, "18"}, {2111, "1.5"}, {2112, "0.25"}, {2146, "1.75"}};
    for (const auto &p : printed) {
        // A fresh string for each code, so a field that prints nothing cannot pass with the text
        // of the one before.
        QString t;
        f->SaleModule()->Report()->RepReadDataField(0, p.Code, t);
        EXPECT_EQ(t, QLatin1String(p.Text)) << p.Code;
    }
    auto *again = qobject_cast<TSale_FrmSalesInv_Jewellery *>(OpenStored(QStringLiteral("TSale_FrmSalesInv_Jewellery"), id));
    ASSERT_NE(again, nullptr) << "the invoice opens in the jewellery window";
    EXPECT_EQ(Cell(again, 46, 0), QStringLiteral("1.75"));
    // The agreed value has to come back from the stored line, not the item's own price of 5200.
    EXPECT_DOUBLE_EQ(again->SaleDoc()->Items()->Items(0)->UnitPrice(), 5450);
}

// One window stays open across a failed and a successful save, which shows that the failure keeps
// the typed lines and that the second save needs no retyping.
TEST_F(JewelleryDocsTest, AReceiptTypedWhileTheServerIsAwayIsSavedOnceItIsBack)
{
    Piece(QStringLiteral("J1"), 5200, false);
    auto *f = Open<TStore_FrmDocAdd_Jewellery>();
    EnterCode(f, 0, QStringLiteral("J1"));
    ASSERT_EQ(f->StoreDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();

    // Closing the connection alone would let a reconnect succeed, so the port is changed too. The
    // real one is kept to be put back later.
    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    f->DoCtrlKey('S');
    EXPECT_EQ(f->StoreDoc()->DocId(), 0);
    EXPECT_EQ(f->StoreDoc()->Items()->Count(), 1) << "nothing typed is lost";
    EXPECT_EQ(Cell(f, 46, 0), QStringLiteral("1.75"));

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // In MySQL the chosen database belongs to the connection, so the new connection has to select
    // the test database again.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    const qint64 id = f->StoreDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // One piece was typed, so a second row here would mean that the failed attempt had left
    // something behind.
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(id)), 1) << "saved once";
}

// Each case restarts the workstation with other keys and opens the windows by their general names.
// With the jewellery key, alone or among others, the trade's class must appear; without it, the
// general one.
TEST_F(JewelleryDocsTest, TheKeyOpensTheJewelleryWindowsAndWithoutItNothingIsRegistered)
{
    const struct
    {
        const char *Keys;
        bool Jewellery;
    } cases[] = {{"IsJewellery", true}, {"IsPharma IsJewellery IsCars", true}, {"", false}, {"IsCars", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Keys);
        Trades(QLatin1String(c.Keys));
        for (const auto &[base, trade] : {std::pair{"TSale_FrmSalesInv", "TSale_FrmSalesInv_Jewellery"},
                                          std::pair{"TStore_FrmDocAdd", "TStore_FrmDocAdd_Jewellery"}}) {
            EXPECT_EQ(FormClasses::Find(QLatin1String(trade)) != nullptr, c.Jewellery) << trade;
            QWidget *w = OpenFormClass(QLatin1String(base), nullptr);
            ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
            Forms.emplace_back(w);
            EXPECT_EQ(FormClassNameOf(w), QLatin1String(c.Jewellery ? trade : base));
        }
        // Forms also holds the windows of earlier cases, so entries may already be empty. Closing
        // them and running the waiting events comes before the next case changes the
        // registrations.
        for (auto &w : Forms)
            if (w)
                w->close();
        QCoreApplication::processEvents();
    }
}

// Enters the same three pieces as an invoice and as a receipt, each in both languages. It checks
// the reading direction and saves a picture of each window, so stock has to be reset before each
// round.
TEST_F(JewelleryDocsTest, AJewelleryInvoiceAndReceiptInEnglishAndArabic)
{
    // The scripts are read from the source tree and run before any window of this test opens.
    for (const char *seed : {"/sql/seed/06_stores_windows.sql", "/sql/seed/08_trade_sales_windows.sql"}) {
        QFile file(testenv::sourceDir() + QLatin1String(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed;
        TDbObject db(Engine.get());
        ASSERT_GE(db.ExecuteScript(QString::fromUtf8(file.readAll())), 0) << seed;
    }
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=474, MoneyOptions=255 WHERE DocTypeId=301")), 0);
    Piece(QStringLiteral("R100"), 5200, true);
    Piece(QStringLiteral("N200"), 8900, true, QStringLiteral("G=12.4\nK=21\nS=0\nR=0.6\nB=0"), QStringLiteral("عقد ذهب"),
          QStringLiteral("Gold necklace"));
    // No round or baguette is given for this piece, so the pictures also show one without a
    // diamond weight.
    Piece(QStringLiteral("B300"), 2300, true, QStringLiteral("G=7.75\nK=18\nS=4"), QStringLiteral("سوار ياقوت"),
          QStringLiteral("Ruby bracelet"));
    Party(QStringLiteral("C300"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='نورة العتيبي', CustNameL='Noura Al-Otaibi' "
                                  "WHERE CustCode='C300'")),
              1);
    for (const auto &[lang, file] : {std::pair{loLatin, "jewellery-sales-invoice-en.png"},
                                     std::pair{loArabic, "jewellery-sales-invoice-ar.png"}}) {
        SCOPED_TRACE(file);
        // Each picture sells the same three pieces.
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_store_items SET Stock=1, Qty=1 WHERE StoreId=1")), 0);
        // The language is chosen before the window is opened, so the window is built in it.
        UseLanguage(lang);
        auto *f = Open<TSale_FrmSalesInv_Jewellery>();
        f->resize(1200, 640);
        f->Sd()->SetDocMan(ManId);
        // Setting the text sends no key event, so the Return key is released on the box to have
        // the customer code taken.
        f->EdtOwnerCode->setText(QStringLiteral("C300"));
        Release(f->EdtOwnerCode, Qt::Key_Return);
        int n = 0;
        for (const char *code : {"R100", "N200", "B300"})
            EnterCode(f, n++, QLatin1String(code));
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 3) << Shown.join(QLatin1Char('|')).toStdString();
        f->Sd()->SimplePaymentCash();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, 46))->Caption(),
                  lang == loArabic ? QStringLiteral("وزن الماس") : QStringLiteral("Diamond weight"));
        // Waiting layout and paint events are handled before the columns are fitted and the
        // picture taken.
        QCoreApplication::processEvents();
        f->GridManager()->FitGridCols();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // "screenshots-" is the start of the file name in the build folder, not a folder of its
        // own.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(file));
        f->close();
    }
    // The same pieces received from the workshop.
    for (const auto &[lang, file] :
         {std::pair{loLatin, "jewellery-receipt-en.png"}, std::pair{loArabic, "jewellery-receipt-ar.png"}}) {
        SCOPED_TRACE(file);
        // The sales rounds set the stock to 1, and a saved receipt brings pieces in. A piece in
        // stock is not received again, so the stock is emptied before each language.
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_store_items SET Stock=0, Qty=0 WHERE StoreId=1")), 0);
        UseLanguage(lang);
        auto *f = Open<TStore_FrmDocAdd_Jewellery>();
        f->resize(1200, 560);
        int n = 0;
        for (const char *code : {"R100", "N200", "B300"})
            EnterCode(f, n++, QLatin1String(code));
        ASSERT_EQ(f->StoreDoc()->Items()->Count(), 3) << Shown.join(QLatin1Char('|')).toStdString();
        f->DoCtrlKey('S');
        ASSERT_GT(f->StoreDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
        f->GridManager()->FitGridCols();
        // Entering the codes leaves the cursor further down; it goes back to the first line's code
        // for the picture.
        guitest::GridDriver{f->GridItems}.GoTo(Col(f, sgfCode), 1);
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(file));
        f->close();
    }
}

} // namespace
