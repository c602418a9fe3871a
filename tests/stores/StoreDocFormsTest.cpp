// The stock document windows: what each shows, stored documents opened from anywhere in the
// window of their type, the store check of the openers, the user's own document types, the
// pictures people look at, and a window whose server went away.

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "StoreWinFixture.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/grid/VInplaceEdit.h"
#include "documents/CacheLists.h"
#include "documents/RegisterDocuments.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreCacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDocReader.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

// The tests drive real document windows over the fixture's database. A document is stored either
// through its module or by typing into a window and pressing Ctrl+S, and the result is then
// checked in the grid, in the document object and by SQL. Windows are created directly or through
// OpenDoc, which finds the window from the stored document. Messages to the user are collected in
// Shown, which also explains a failed save.
class StoreDocFormsTest : public StoreWinTest
{
protected:
    // The windows of class Name that are open now.
    static QList<TStore_FrmDoc *> OpenWindows(const QString &Name)
    {
        QList<TStore_FrmDoc *> l;
        // Hidden windows are skipped, so one that was closed but not yet destroyed does not count
        // as open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TStore_FrmDoc *>(w); f && FormClassNameOf(f) == Name && f->isVisible())
                l << f;
        return l;
    }
    // Opens a stored document through OpenDoc and keeps the window it opened.
    TStore_FrmDoc *OpenStored(const QString &Class, qint64 Id, const QVariantList &Params = {})
    {
        // OpenDoc reports success but not which window it made. The new one is found as the window
        // missing from this snapshot, which works even when the same document is already open in
        // another window of the class.
        const QList<TStore_FrmDoc *> before = OpenWindows(Class);
        if (!OpenDoc(0, Params, Id))
            return nullptr;
        for (TStore_FrmDoc *f : OpenWindows(Class))
            if (!before.contains(f)) {
                Forms.emplace_back(f);
                return f;
            }
        return nullptr;
    }
};

TEST_F(StoreDocFormsTest, AReceiptOffersANewItemAnIssueDoesNot)
{
    auto *in = Open<TStore_FrmDocAdd>();
    auto *out = Open<TStore_FrmDocOut>();
    EXPECT_TRUE(in->BtnAddItem->isVisible());
    EXPECT_FALSE(out->BtnAddItem->isVisible());
    EXPECT_EQ(in->FormId(), 207);
    EXPECT_EQ(out->FormId(), 208);
    EXPECT_EQ(in->ModuleId(), 2);
    EXPECT_EQ(in->windowTitle(), QStringLiteral("Receipt - Main store"));
    EXPECT_EQ(out->windowTitle(), QStringLiteral("Issue - Main store"));
    EXPECT_TRUE(in->IsButtonVisible(in->btnImportChildren));
    // Shown: code, name, unit, quantity, price and net value, as the type's options say.
    QStringList captions;
    // Column 0 is left out. The list is compared as a whole, so an extra column or a changed order
    // fails as well.
    for (int i = 1; i < in->GridItems->ColCount(); ++i)
        captions << in->GridItems->Columns()->Items(i)->Caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Item code"), QStringLiteral("Item name"), QStringLiteral("Unit"),
                                     QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Net value")}));
    EXPECT_FALSE(in->PanSpecifications->isVisible());
}

TEST_F(StoreDocFormsTest, StoredDocumentsOpenFromAnywhereInTheWindowOfTheirType)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const qint64 receipt = SaveDoc(TypeReceipt, {{a, 4, 2.5}, {b, 3, 1}});
    const qint64 issue = SaveDoc(TypeIssue, {{a, 1, 0}});
    const qint64 opening = SaveDoc(TypeOpening, {{b, 2, 1}});
    ASSERT_GT(receipt, 0);
    ASSERT_GT(issue, 0);
    ASSERT_GT(opening, 0);

    TStore_FrmDoc *in = OpenStored(QStringLiteral("TStore_FrmDocAdd"), receipt);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Doc()->DocId(), receipt);
    // Document lines start at grid row 1, so Items(0) is in row 1 and Items(1) in row 2.
    EXPECT_EQ(in->GridItems->CellText(Col(in, 2), 1), QStringLiteral("A1"));
    EXPECT_EQ(in->GridItems->CellText(Col(in, 2), 2), QStringLiteral("B1"));
    EXPECT_EQ(in->GridItems->CellText(Col(in, 4), 1), QStringLiteral("4"));

    TStore_FrmDoc *out = OpenStored(QStringLiteral("TStore_FrmDocOut"), issue);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Doc()->DocId(), issue);
    EXPECT_EQ(out->GridItems->CellText(Col(out, 2), 1), QStringLiteral("A1"));

    // A request naming a line selects its row.
    const quint32 second = Lines(in)->Items(1)->DetId();
    // The first receipt window is still open, so the same document is now shown in two windows.
    // The line asked for is B1, the second one, hence row 2 below.
    TStore_FrmDoc *again = OpenStored(QStringLiteral("TStore_FrmDocAdd"), receipt,
                                      {QStringLiteral("SD"), 1, qint64(second)});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GridItems->CurrentRow(), 2);
    EXPECT_TRUE(again->GridItems->IsRowSelected(2));

    // Opening stock has a window of its own elsewhere; none is registered here.
    const int windows = int(QApplication::topLevelWidgets().size());
    // The widget count includes hidden windows, so a refused opening may not leave even an
    // invisible one behind.
    EXPECT_FALSE(OpenDoc(0, {}, opening));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
}

TEST_F(StoreDocFormsTest, ADocumentOfAStoreTheUserMayNotUseIsNotOpened)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) "
                                  "VALUES (2, 'M2', 'مستودع الفرع', 'Branch store', 1)")),
              1);
    const quint32 a = Item(QStringLiteral("A1"));
    auto m = Module(TypeReceipt);
    // The store is chosen before the line is added, and the document is saved without a window.
    ASSERT_EQ(m->UseStore(2), 2);
    TStoreDetItem *l = m->Doc()->Items()->Add(a);
    ASSERT_NE(l, nullptr);
    l->SetUnitQty(Money::fromDouble(1));
    ASSERT_TRUE(m->Doc()->Save());
    const qint64 id = m->Doc()->DocId();

    // The user is given a row for store 1 and none for store 2. It is added after the save, which
    // has to succeed in store 2 first; the refusal is expected from the opening after LogOffDone.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (1, %1, 1)")
                       .arg(int(udtStores))),
              1);
    Helper->LogOffDone();
    EXPECT_FALSE(OpenDoc(0, {}, id));
    EXPECT_TRUE(OpenWindows(QStringLiteral("TStore_FrmDocAdd")).isEmpty());
    // The message tells this refusal apart from other failures, such as a type that has no window.
    EXPECT_TRUE(Shown.contains(QStringLiteral("You may not use this store"))) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(StoreDocFormsTest, TheUsersOwnStoreTypesAreListedAndOpenTheirWindow)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, StoreEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter, IsSystem) "
                                  "VALUES (250, '250', 'إذن هدايا', 'Gifts out', 2, -1, '{S}/#####', 4, 393222, 0, 0)")),
              0);
    // With the other types marked as system types, type 250 is the one left for the user's list,
    // which makes the exact size check below possible. The update may find nothing to change, so 0
    // is accepted.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET IsSystem=1 WHERE DocTypeId<>250")), 0);
    // Type 250 was inserted by SQL, so cached lists are dropped and registered again before the
    // types are read.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    Helper->LogOffDone();
    const std::vector<TUserDocType> types = UserDocumentTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].Id, 250);
    EXPECT_EQ(types[0].MainType, 2);
    EXPECT_EQ(types[0].NameL, QStringLiteral("Gifts out"));
    EXPECT_TRUE(UserDocumentTypePermitted(250));
    EXPECT_FALSE(UserDocumentTypePermitted(201));

    // The hook must be set before the window opens, because TStore_FrmDocUser takes its document
    // type from it.
    ScopedHook<int> userType(DocTypeUser, 250);
    auto *f = Open<TStore_FrmDocUser>();
    EXPECT_EQ(f->GetDocTypeId(), 250);
    EXPECT_EQ(f->Doc()->TypeData()->Id(), 250u);
    EXPECT_EQ(f->FormId(), 207);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gifts out - Main store"));
    // The form id is the same as the receipt window's, yet the button is hidden as in an issue:
    // this type has store effect -1.
    EXPECT_FALSE(f->BtnAddItem->isVisible());
}

// The same receipt is entered, saved and pictured once in each language. Both rounds use the same
// items, so the item names and the layout direction show which language is in use.
TEST_F(StoreDocFormsTest, AReceiptWithThreeLinesInEnglishAndArabic)
{
    // The notes column is shown and Arabic is typed into it and into the header's notes.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | %1, ShowOptions=%2 "
                                  "WHERE DocTypeId=201")
                       .arg(1 << 15)
                       .arg(1 << 4)),
              0);
    const quint32 ids[] = {SaveItem(QStringLiteral("P100"), QStringLiteral("قلم حبر أزرق"), 2, 3),
                           SaveItem(QStringLiteral("P200"), QStringLiteral("دفتر مدرسي ١٠٠ ورقة"), 5, 7),
                           SaveItem(QStringLiteral("P300"), QStringLiteral("مسطرة ٣٠ سم"), 1, 1.5)};
    // The Latin names are set by SQL and differ from the Arabic ones. P200 becomes "Item P200",
    // which the name column is checked against below.
    for (quint32 id : ids)
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Item ', ItemCode) WHERE ItemId=%1").arg(id)),
                  1);
    struct Case
    {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "store-receipt-en.png"}, {loArabic, "store-receipt-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // The language is switched before the window is created, so that captions and direction
        // are built for it.
        UseLanguage(c.Lang);
        auto *f = Open<TStore_FrmDocAdd>();
        f->resize(1000, 560);
        const guitest::GridDriver d = Driver(f);
        const double qty[] = {12, 5, 30};
        const double price[] = {3, 7.25, 1.5};
        for (int i = 0; i < 3; ++i) {
            EnterCode(f, QStringLiteral("P%1").arg((i + 1) * 100));
            // The line must exist before Items(i) is used, so a code that adds no line stops the
            // test here.
            ASSERT_EQ(Lines(f)->Count(), i + 1);
            Lines(f)->Items(i)->SetUnitQty(Money::fromDouble(qty[i]));
            Lines(f)->Items(i)->SetUnitPrice(price[i]);
        }
        // Row 2 is the second line, Items(1). Return ends the edit, and the text is then expected
        // in the line itself.
        d.GoTo(Col(f, 33), 2);
        d.Type(QStringLiteral("يسلم للمعرض"));
        d.Key(Qt::Key_Return);
        EXPECT_EQ(Lines(f)->Items(1)->Notes(), QStringLiteral("يسلم للمعرض"));
        QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
        ASSERT_NE(notes, nullptr);
        notes->setFocus();
        guitest::typeText(notes, QStringLiteral("توريد شهر مارس"));
        // The focus is still in the notes field when Ctrl+S arrives, so the save has to pick up
        // text from a field that was never left.
        f->DoCtrlKey('S');
        ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(f->Doc()->DocId())),
                  QStringLiteral("توريد شهر مارس"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->GridItems->CellText(Col(f, 3), 2),
                  c.Lang == loArabic ? QStringLiteral("دفتر مدرسي ١٠٠ ورقة") : QStringLiteral("Item P200"));
        // Quantity 5 at the typed price of 7.25 gives 36.25.
        EXPECT_EQ(f->GridItems->CellText(Col(f, 7), 2), QStringLiteral("36.25"));
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // The picture is for people to look at; the test itself asks no more than that it is not
        // null.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
    }
}

TEST_F(StoreDocFormsTest, AWindowWhoseServerWentAwayKeepsWhatWasTyped)
{
    const quint32 a = Item(QStringLiteral("A1"));
    auto *f = Open<TStore_FrmDocAdd>();
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(Money::fromDouble(2));

    const int port = Engine->Port();
    Engine->DisConnect();
    // Port 1 stands in for a server that is gone. Closing the connection alone would not be enough
    // if the save connected again by itself.
    Engine->SetPort(1);
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->Doc()->DocId(), 0);
    // The failed save must leave no transaction open, since the same engine is used again for the
    // later save.
    EXPECT_FALSE(Engine->InTransaction());
    ASSERT_EQ(Lines(f)->Count(), 1) << "nothing typed is lost";
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), a);
    // A code typed meanwhile finds no item, and the window stays usable.
    EnterCode(f, QStringLiteral("A1"));
    // The unknown code still gets a line of its own, with item id 0, while the line typed earlier
    // stays first.
    ASSERT_EQ(Lines(f)->Count(), 2);
    EXPECT_EQ(Lines(f)->Items(1)->ItemIdValue(), 0u);
    Driver(f).Key(Qt::Key_Escape);

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // A new connection has no database selected, so it is chosen again before the window is used.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    // The line without an item is taken out first, so the second save stores the line typed before
    // the server went away. The same window then gets a document id.
    Lines(f)->Remove(1);
    f->DoCtrlKey('S');
    EXPECT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
}

} // namespace
