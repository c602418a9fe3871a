// The windows of assembly as people reach them: the disassembly window opened from its menu
// entry taking a compound item apart, the four movement windows that open the stored
// materials and products documents of an assembly and a disassembly from anywhere, and a new
// opening stock typed and saved in its window.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TransfersTestDb.h"
#include "appcore/mainwin/MainForm.h"
#include "documents/forms/BasicDataManager.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "stores/ItemComponents.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/AssemblyForms.h"
#include "documents/print/RepItems.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportModel.h"
#include "stores/docs/StoreDocReader.h"
#include "support/PageInk.h"

namespace {

using namespace storetest;

// Drives the assembly, disassembly and opening stock windows with typed keys and clicks, then
// checks the result both in the window and in the database. SetUp saves two plain items, a
// compound item made of them and a receipt that gives the plain ones stock, and the tests work out
// their expected quantities from those numbers. FromMenu opens a window for a new document and
// OpenStored finds the one opened for a saved document. MakeIn carries a document from the choice
// of stores to the save, and its callers read the document's id afterwards to learn whether it was
// saved.
class AssemblyWindowsTest : public TransfersTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked about here before items are saved on a half-built fixture.
        TransfersTest::SetUp();
        if (HasFatalFailure())
            return;
        // FromMenu asks for windows by class name, so the classes are registered before a test
        // opens one.
        RegisterAssemblyForms();
        Helper->SetSelectedStore(1);
        A = Item(QStringLiteral("A1"));
        B = Item(QStringLiteral("B1"));
        // The compound item "K1": two of A1 and one of B1, saved as the items window saves it.
        auto k = NewItem();
        k->SetCode(QStringLiteral("K1"));
        k->SetNameA(QStringLiteral("طقم"));
        k->SetItemNature(inProduct);
        k->Units()->Items(0)->SetPrices(0, Money::fromDouble(40));
        TItemComp *a = k->Components()->AddItem(QStringLiteral("A1"));
        TItemComp *b = k->Components()->AddItem(QStringLiteral("B1"));
        ASSERT_TRUE(a && b);
        a->SetUnitQty(Money::fromDouble(2));
        b->SetUnitQty(Money::fromDouble(1));
        ASSERT_TRUE(k->Save()) << k->ErrCode;
        K = k->ItemId();
        // This receipt is the stock the tests count from: 20 of A1 and 10 of B1 in store 1.
        // Changing these numbers changes the expected stocks below, such as 20 - 6 + 4.
        ASSERT_GT(SaveDoc(TypeReceipt, {{A, 20, 1}, {B, 10, 3}}), 0);
    }
    // The window the menu entry of that class opens (the work store is asked first, as the
    // menu does), kept until the test ends.
    template <class T>
    T *FromMenu(const char *ClassName)
    {
        // The cast gives null when no window opened or when it is of another class, and the
        // callers assert on that.
        auto *f = dynamic_cast<T *>(OpenFormClass(QLatin1String(ClassName), nullptr));
        if (f)
            Keep(f);
        return f;
    }
    // The window OpenDoc opened for the stored document, of the class Name.
    TFrm_DocForm *OpenStored(const QString &Name, qint64 Id)
    {
        // The windows already open are noted first, so that an earlier window of the same class is
        // not taken for the one OpenDoc brings up.
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        if (!OpenDoc(0, {}, Id))
            return nullptr;
        // A window counts when it is a document window, was not open before and has the expected
        // class name. If OpenDoc succeeds with some other window, the result is still null.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TFrm_DocForm *>(w); f && !before.contains(w) && FormClassNameOf(f) == Name) {
                Forms.emplace_back(f);
                return f;
            }
        return nullptr;
    }
    // Chooses the entry whose data is Id, as a user would. A missing id is a fatal failure, but it
    // ends this helper and not the test that called it.
    static void Pick(QComboBox *Cmb, int Id)
    {
        const int i = Cmb->findData(Id);
        ASSERT_GE(i, 0) << Id;
        Cmb->setCurrentIndex(i);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so it is emitted by
        // hand for whatever listens to it.
        emit Cmb->activated(i);
    }
    static void TypeInto(QWidget *W, const QString &Text)
    {
        W->setFocus();
        // Selecting the old text makes the typing replace it: in a box that holds 5, typing 2
        // gives 2 and not 52. Other widgets receive the text at their cursor.
        if (auto *e = qobject_cast<QLineEdit *>(W))
            e->selectAll();
        guitest::typeText(W, Text);
    }
    // Makes and saves through the window: stores, the compound item by its code, the quantity.
    void MakeIn(TStore_FrmAssemblyBase *F, int Materials, int Products, const QString &Code, const QString &Qty)
    {
        Pick(F->CmbMaterialsStore, Materials);
        Pick(F->CmbProductsStore, Products);
        TypeInto(F->EdtProductCode, Code);
        // Return ends the entry of the code, so the item is looked up before its quantity is
        // typed.
        QTest::keyClick(F->EdtProductCode, Qt::Key_Return);
        TypeInto(F->EdtQty, Qty);
        // Apply works out the component lines from the quantity, so it comes after the quantity
        // and before the save.
        QTest::mouseClick(F->BtnApply, Qt::LeftButton);
        F->DoCtrlKey('S');
    }
    // Counts the stored documents of one type; a refused save must leave this at 0 for the
    // document and for its movements.
    int Docs(int Type) { return Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(Type)); }

    // Ids of A1, B1 and K1, given by SetUp once each item is saved.
    quint32 A = 0, B = 0, K = 0;
};

TEST_F(AssemblyWindowsTest, TheDisassemblyWindowTakesACompoundItemApartUpToItsStock)
{
    auto *as = FromMenu<TStore_FrmDocAssembly>("TStore_FrmDocAssembly");
    ASSERT_NE(as, nullptr);
    // Three of K1 take 6 of A1 and 3 of B1 out of store 1, leaving 14 and 7, and put 3 of K1 into
    // store 2.
    MakeIn(as, 1, 2, QStringLiteral("K1"), QStringLiteral("3"));
    ASSERT_GT(as->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Stock gives several values separated by blanks; the second is the quantity compared here.
    ASSERT_EQ(Stock(K, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("3"));

    auto *f = FromMenu<TStore_FrmDocDisassembly>("TStore_FrmDocDisassembly");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormId(), 243);
    EXPECT_EQ(f->GetDocTypeId(), 211);
    // The compound item leaves the products store, so that store is chosen first.
    EXPECT_LT(f->CmbProductsStore->y(), f->CmbMaterialsStore->y());
    Pick(f->CmbProductsStore, 2);
    Pick(f->CmbMaterialsStore, 1);
    TypeInto(f->EdtProductCode, QStringLiteral("K1"));
    QTest::keyClick(f->EdtProductCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtProductName->text(), QStringLiteral("طقم"));
    EXPECT_EQ(f->EdtMaxQty->text(), QStringLiteral("3")) << "the compound item's stock in the products store";

    // More than the products store holds: refused, nothing saved.
    TypeInto(f->EdtQty, QStringLiteral("5"));
    QTest::mouseClick(f->BtnApply, Qt::LeftButton);
    // Apply fills the lines even for a quantity above the stock: 5 times 2 of A1 is 10. The
    // refusal comes at the save.
    EXPECT_EQ(f->GridMaterials->CellText(4, 1), QStringLiteral("10"));
    // Cleared so that the message found below can only come from this save.
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->Doc()->DocId(), 0);
    EXPECT_FALSE(Shown.isEmpty()) << "the refusal says why";
    EXPECT_EQ(Docs(211), 0);
    // Type 216 is the movement that takes the compound item out, so a refused save must not leave
    // that half behind either.
    EXPECT_EQ(Docs(216), 0);
    EXPECT_EQ(Stock(K, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("3"));

    // Two of them come apart: four of A1 and two of B1 back into the materials store.
    TypeInto(f->EdtQty, QStringLiteral("2"));
    QTest::mouseClick(f->BtnApply, Qt::LeftButton);
    EXPECT_EQ(f->GridMaterials->CellText(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(f->GridMaterials->CellText(4, 1), QStringLiteral("4"));
    EXPECT_EQ(f->GridMaterials->CellText(4, 2), QStringLiteral("2"));
    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stock(K, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("1"));
    EXPECT_EQ(Stock(A, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("18")) << "20 - 6 + 4";
    EXPECT_EQ(Stock(B, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("9")) << "10 - 3 + 2";
    // The row names the stores by their role and not by the direction of the goods: materials
    // store 1 comes first and products store 2 second, although the compound item moves from 2 to
    // 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MaterialsStoreId, ' ', ProductsStoreId) FROM docs_stores_assembly "
                                    "WHERE DocId=%1")
                         .arg(f->Doc()->DocId())),
              QStringLiteral("1 2"));
    EXPECT_FALSE(f->BtnApply->isEnabled()) << "saved, it changes no more";
}

TEST_F(AssemblyWindowsTest, TheMovementsOfAnAssemblyOpenFromAnywhereInTheirWindows)
{
    auto *as = FromMenu<TStore_FrmDocAssembly>("TStore_FrmDocAssembly");
    ASSERT_NE(as, nullptr);
    MakeIn(as, 1, 2, QStringLiteral("K1"), QStringLiteral("3"));
    ASSERT_GT(as->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    auto *ds = FromMenu<TStore_FrmDocDisassembly>("TStore_FrmDocDisassembly");
    ASSERT_NE(ds, nullptr);
    // Three assembled and one taken apart give the movements different quantities, so a window
    // showing the wrong one of the four is noticed.
    MakeIn(ds, 1, 2, QStringLiteral("K1"), QStringLiteral("1"));
    ASSERT_GT(ds->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // Finds a movement by its type alone, which is enough because the test makes one assembly and
    // one disassembly. Without a row the result is 0, and the caller's assertion stops there.
    auto inner = [&](int Type) {
        return Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1").arg(Type)).toLongLong();
    };
    auto code = [&](qint64 Id) { return Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(Id)); };
    const QString asCode = code(as->Doc()->DocId()), dsCode = code(ds->Doc()->DocId());
    // One movement and what its window must show. Codes and Qtys run in parallel, in the order of
    // the lines; for type 212, three of K1 make A1 6 and B1 3.
    struct Case
    {
        int Type;
        const char *Window;
        int Store;
        QStringList Codes, Qtys;
        QString Notes;
    } cases[] = {
        {212, "TStore_FrmDocAssemblyOut", 1, {"A1", "B1"}, {"6", "3"}, asCode},
        {213, "TStore_FrmDocAssemblyIn", 2, {"K1"}, {"3"}, asCode},
        {216, "TStore_FrmDocDisassemblyOut", 2, {"K1"}, {"1"}, dsCode},
        {217, "TStore_FrmDocDisassemblyIn", 1, {"A1", "B1"}, {"2", "1"}, dsCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Window);
        const qint64 id = inner(c.Type);
        ASSERT_GT(id, 0);
        auto *f = dynamic_cast<TStore_FrmDoc *>(OpenStored(QLatin1String(c.Window), id));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Doc()->DocId(), id);
        EXPECT_EQ(f->StoreDoc()->DocStoreId(), c.Store);
        // Fatal on purpose: the loop below reads a grid row for each expected code and needs the
        // counts to agree.
        ASSERT_EQ(Lines(f)->Count(), c.Codes.size());
        for (int i = 0; i < c.Codes.size(); ++i) {
            // Row 0 of the grid holds the captions, so line i stands in row i + 1.
            EXPECT_EQ(f->GridItems->CellText(Col(f, 2), i + 1), c.Codes[i]);
            EXPECT_EQ(f->GridItems->CellText(Col(f, 4), i + 1), c.Qtys[i]);
        }
        EXPECT_EQ(f->DataManager()->FEdtNotes->toPlainText(), c.Notes) << "the assembly's number";
        // A movement is the half of its assembly: changed alone it would leave the other half
        // behind, so it is shown, never saved again.
        EXPECT_TRUE(f->IsReadOnly());
        const QString before = Stock(K, 2);
        // The line is changed in memory, past the read-only grid, so that the save itself is put
        // to the test. For type 212 a written change would turn the stored sum of 9 into 12.
        Lines(f)->Items(0)->SetUnitQty(M(9));
        f->DoCtrlKey('S');
        EXPECT_EQ(Stock(K, 2), before);
        // CAST to DOUBLE gives 9 without a decimal column's padding zeros, to match
        // QString::number. For a movement of one line, value(1) is an empty string and adds 0.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(UnitQty) AS DOUBLE) FROM doc_det WHERE DocId=%1").arg(id)),
                  QString::number(c.Qtys.value(0).toDouble() + c.Qtys.value(1).toDouble()));
    }

    // A movement prints on the layout built for store documents: the preview's page.
    {
        // The registrar is shared by the whole process, so its classes are set aside here and put
        // back at the end of the block for the tests that follow.
        const QList<const report::TVR_FieldClass *> saved = report::FieldTypeRegistrar().Classes();
        report::FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        RegisterStoreLayouts();
        auto *f = dynamic_cast<TStore_FrmDoc *>(OpenStored(QStringLiteral("TStore_FrmDocAssemblyOut"), inner(212)));
        ASSERT_NE(f, nullptr);
        f->DoPrintPreview();
        report::TRepDisplay *w = testpage::ShownPreview();
        // EXPECT and not ASSERT, so that a missing preview still lets the block go on to restore
        // the registrar.
        EXPECT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        if (w) {
            w->resize(900, 1000);
            // Lets the resize and the painting it asks for take place before the page is read.
            QCoreApplication::processEvents();
            const QImage page = w->PageImage();
            EXPECT_GT(testpage::InkDots(page), 1000) << "the page shows the movement";
            page.save(testenv::buildDir() + QStringLiteral("/screenshots-assembly-out-preview.png"));
            w->close();
        }
        report::FieldTypeRegistrar().Clear();
        report::FieldTypeRegistrar().RegisterClasses(saved);
    }

    // Out of the user's stores, a movement opens nowhere and says why.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (1, %1, 1)")
                       .arg(int(udtStores))),
              1);
    Helper->LogOffDone();
    Shown.clear();
    // The user's rights now name store 1, while the assembly's products movement lies in store 2,
    // so this document must be refused.
    EXPECT_EQ(OpenStored(QStringLiteral("TStore_FrmDocAssemblyIn"), inner(213)), nullptr);
    EXPECT_TRUE(Shown.contains(QStringLiteral("You may not use this store"))) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(AssemblyWindowsTest, ANewOpeningStockIsTypedAndSavedInItsWindow)
{
    auto *f = FromMenu<TStore_FrmDocStart>("TStore_FrmDocStart");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsReadOnly());
    EXPECT_EQ(f->Doc()->DocId(), 0);
    // The code makes the line; the quantity and the price are then typed into the cells of that
    // line.
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const guitest::GridDriver d = Driver(f);
    d.GoTo(Col(f, 4), 1);
    // An Arabic-Indic seven: it must count as 7 in the stock and is shown as 7 when the document
    // is read back.
    d.Type(QStringLiteral("٧"));
    d.Key(Qt::Key_Return);
    d.GoTo(Col(f, 6), 1);
    d.Type(QStringLiteral("2.5"));
    d.Key(Qt::Key_Return);
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("جرد أول المدة"));
    f->DoCtrlKey('S');
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocTypeId, ' ', DocCode, ' ', DocNotes) FROM docs WHERE DocId=%1").arg(id)),
              QStringLiteral("202 OP-0008 جرد أول المدة"));
    EXPECT_EQ(Stock(A, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("27")) << "20 received and 7 opening";

    // Read back in a window of its own.
    f->close();
    // A window deleted with deleteLater waits for the event loop; sending the event here destroys
    // it now, so that what follows is read from the stored document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *again = dynamic_cast<TStore_FrmDocStart *>(OpenStored(QStringLiteral("TStore_FrmDocStart"), id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GridItems->CellText(Col(again, 2), 1), QStringLiteral("A1"));
    EXPECT_EQ(again->GridItems->CellText(Col(again, 4), 1), QStringLiteral("7"));
    EXPECT_EQ(Lines(again)->Items(0)->UnitPrice(), 2.5);

    // Once the stores' opening stage has ended, a new window types nothing and saves nothing.
    Setting(QStringLiteral("StartedUp02"), QStringLiteral("1"));
    auto *late = FromMenu<TStore_FrmDocStart>("TStore_FrmDocStart");
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->IsReadOnly());
    QTest::mouseClick(late->BtnNew, Qt::LeftButton);
    EnterCode(late, QStringLiteral("B1"));
    late->DoCtrlKey('S');
    // The one document is the opening stock saved above; neither New, the typed code nor the save
    // added a second.
    EXPECT_EQ(Docs(202), 1);
}

} // namespace
