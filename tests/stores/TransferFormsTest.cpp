// The windows of transfers, assembly and opening stock: a transfer-in window taking a
// pending transfer-out (in English and Arabic, with pictures), stored transfers and
// assemblies opened from anywhere in their windows, the transfer-out's store list, the
// assembly window making a compound item from a typed code, opening stock read-only after
// the stores' opening stage, the review window's commands by state and the notes of the
// differences, and a transfer-in window whose server went away.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TransfersTestDb.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/db/MemoryRecordSet.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/TransferForms.h"

namespace {

using namespace storetest;

// Adds the transfer and assembly windows to the transfers fixture. Documents are prepared through
// modules, which need no window, and then looked at or changed through the real windows; the
// results are read back from the grids and by SQL.
class TransferFormsTest : public TransfersTest
{
protected:
    void SetUp() override
    {
        TransfersTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so it has to be
        // asked for here before Helper is used.
        if (HasFatalFailure())
            return;
        RegisterTransferForms();
        RegisterAssemblyForms();
        // The user works in the first store (the program asks at log-in).
        Helper->SetSelectedStore(1);
    }
    // A receipt into Store, one line per (item, quantity, price).
    void ReceiptIn(int Store, const std::vector<std::tuple<quint32, double, double>> &Lines)
    {
        // The lines go through a document module instead of a window, so the store can differ from
        // the one the user works in. The assertions end this helper, not the test that called it.
        auto m = Module(TypeReceipt);
        m->UseStore(Store);
        for (const auto &[item, qty, price] : Lines) {
            TStoreDetItem *l = m->Doc()->Items()->Add(item);
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(M(qty));
            l->SetUnitPrice(price);
        }
        ASSERT_TRUE(m->Doc()->Save());
        // The module is handed to the fixture's list and so outlives this call.
        Modules.push_back(std::move(m));
    }
    // The window of class T that OpenDoc opened for the stored document.
    template <class T>
    T *OpenStored(qint64 Id)
    {
        // The windows open before the call are remembered, so an earlier window of the same class
        // is not taken for the new one. When no new window of class T appears, the result is null.
        QList<QWidget *> before = QApplication::topLevelWidgets();
        if (!OpenDoc(0, {}, Id))
            return nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<T *>(w); f && !before.contains(w)) {
                // Listed with the fixture's windows, so TearDown closes it like those made by
                // Open.
                Forms.emplace_back(f);
                return f;
            }
        return nullptr;
    }
    // Qt emits activated when a user chooses an entry, not when code sets the index, so the signal
    // is sent by hand to make the window react as to a real choice.
    static void Pick(QComboBox *Cmb, int Index)
    {
        Cmb->setCurrentIndex(Index);
        emit Cmb->activated(Index);
    }
};

// Two transfers go from store 2 to store 1, and each pass of the loop receives one of them in its
// own language. The second pass therefore also shows that a received transfer has left the list of
// pending ones.
TEST_F(TransferFormsTest, ATransferInWindowTakesAPendingTransferOutInEnglishAndArabic)
{
    const quint32 ids[] = {SaveItem(QStringLiteral("P100"), QStringLiteral("قلم حبر أزرق"), 2, 3),
                           SaveItem(QStringLiteral("P200"), QStringLiteral("دفتر مدرسي ١٠٠ ورقة"), 5, 7),
                           SaveItem(QStringLiteral("P300"), QStringLiteral("مسطرة ٣٠ سم"), 1, 1.5)};
    // SaveItem sets just the Arabic name; the English pass needs a Latin one too, such as "Item
    // P200".
    for (quint32 id : ids)
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Item ', ItemCode) WHERE ItemId=%1").arg(id)),
                  1);
    // Fifty of each item cover both transfers: 12 + 6, 5 + 2 and 30 + 10.
    ReceiptIn(2, {{ids[0], 50, 2}, {ids[1], 50, 5}, {ids[2], 50, 1}});
    const qint64 outs[] = {SendOut(2, 1, {{ids[0], 12}, {ids[1], 5}, {ids[2], 30}}),
                           SendOut(2, 1, {{ids[0], 6}, {ids[1], 2}, {ids[2], 10}})};
    // A zero id from either transfer makes the product zero.
    ASSERT_GT(outs[0] * outs[1], 0);

    struct Case
    {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "transfer-in-en.png"}, {loArabic, "transfer-in-ar.png"}};
    for (size_t i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.File);
        // The language is set before the window is made, because the cached lists are read again
        // in it.
        UseLanguage(c.Lang);
        auto *f = Open<TStore_FrmDocTransIn>();
        f->resize(1000, 600);
        // The transfers still pending towards the window's store: "[number] sending store".
        ASSERT_EQ(f->cmbOtherStore->count(), int(2 - i));
        const QString code = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(outs[i]));
        // The entries carry the document id as a 64-bit value, so the search uses the same type.
        const int at = f->cmbOtherStore->findData(QVariant::fromValue(outs[i]));
        ASSERT_GE(at, 0);
        EXPECT_EQ(f->cmbOtherStore->itemText(at),
                  QStringLiteral("[%1] %2").arg(code, c.Lang == loArabic ? QStringLiteral("المستودع الثاني")
                                                                         : QStringLiteral("Second store")));
        EXPECT_FALSE(f->BtnAddItem->isVisible());

        // Picking it fills the lines and the other store before the save.
        Pick(f->cmbOtherStore, at);
        // Nothing is saved yet: the three lines come from the chosen transfer-out. The grid's rows
        // count from 1 below the headings, so row 2 is the second line, P200.
        ASSERT_EQ(Lines(f)->Count(), 3);
        EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 2), QStringLiteral("P200"));
        EXPECT_EQ(f->GridItems->CellText(Col(f, 3), 2),
                  c.Lang == loArabic ? QStringLiteral("دفتر مدرسي ١٠٠ ورقة") : QStringLiteral("Item P200"));
        EXPECT_EQ(f->EdtOtherStoreCode->text(), QStringLiteral("M2"));

        QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
        ASSERT_NE(notes, nullptr);
        notes->setFocus();
        guitest::typeText(notes, QStringLiteral("استلام من المستودع الثاني"));
        // The save goes through the window's own Ctrl+S handling, so the note typed just before
        // has to reach the document without the field being left first.
        f->DoCtrlKey('S');
        const qint64 in = f->Doc()->DocId();
        ASSERT_GT(in, 0) << Shown.join(QLatin1Char('|')).toStdString();
        // State gives the transfer's state followed by the id of the document that received it,
        // here 2 and the new transfer-in.
        EXPECT_EQ(State(outs[i]), QStringLiteral("2 %1").arg(in));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(in)),
                  QStringLiteral("استلام من المستودع الثاني"));
        // Saved, it shows its store and changes no more.
        EXPECT_EQ(f->EdtOtherStoreName->text(),
                  c.Lang == loArabic ? QStringLiteral("المستودع الثاني") : QStringLiteral("Second store"));
        EXPECT_FALSE(f->cmbOtherStore->isEnabled());
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The window must yield a picture; whether the file could be written is not checked.
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
    }
    // The second field of Stock is the quantity: 30 from the first pass and 10 from the second
    // make 40 in store 1.
    EXPECT_EQ(Stock(ids[2], 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("40"));
}

// The documents are stored through modules first, then opened by id alone. OpenStored succeeds
// only if the window that appears has the class fitting the document's type.
TEST_F(TransferFormsTest, StoredTransfersAndAssembliesOpenFromAnywhereInTheirWindows)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const quint32 p = Item(QStringLiteral("P1"));
    // One P1 takes two A1 and one B1.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES "
                                  "(%1, %2, 1, 2, 0), (%1, %3, 1, 1, 0)")
                       .arg(p)
                       .arg(a)
                       .arg(b)),
              2);
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 20, 1}, {b, 20, 2}}), 0);
    const qint64 out = SendOut(1, 2, {{a, 4}, {b, 3}});
    const qint64 in = Receive(2, out);
    ASSERT_GT(in, 0);
    auto m = MakeModule<TTestAssemblyModule>(qint16(210), Engine.get());
    m->SetPremissions(31);
    ASSERT_TRUE(m->Doc()->New());
    // Three P1 are made inside store 1, which uses 6 A1 and 3 B1; the material rows below are
    // checked against these numbers.
    m->Doc()->AssemblyData()->SetMaterialsStore(1);
    m->Doc()->AssemblyData()->SetProductsStore(1);
    m->Doc()->AssemblyData()->SetProductId(p);
    m->Doc()->AssemblyData()->SetProductQty(3);
    // The first notice of the module is printed on failure; value(0) gives an empty string when
    // there was none.
    ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0);

    auto *fin = OpenStored<TStore_FrmDocTransIn>(in);
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->Doc()->DocId(), in);
    EXPECT_EQ(fin->GridItems->CellText(Col(fin, 2), 1), QStringLiteral("A1"));
    EXPECT_EQ(fin->GridItems->CellText(Col(fin, 4), 2), QStringLiteral("3"));
    // Seen from the receiving side, the other store is the sender, M1; the transfer-out window
    // below names the receiver, M2.
    EXPECT_EQ(fin->EdtOtherStoreCode->text(), QStringLiteral("M1"));
    EXPECT_TRUE(fin->IsReadOnly());

    auto *fout = OpenStored<TStore_FrmDocTransOut>(out);
    ASSERT_NE(fout, nullptr);
    EXPECT_EQ(fout->GridItems->CellText(Col(fout, 2), 2), QStringLiteral("B1"));
    EXPECT_EQ(fout->EdtOtherStoreCode->text(), QStringLiteral("M2"));
    // Reception is what locks it: a transfer-out still pending stays open to changes, as the
    // transfer-out test shows.
    EXPECT_TRUE(fout->IsReadOnly()) << "received, it changes no more";

    auto *fa = OpenStored<TStore_FrmDocAssembly>(m->Doc()->DocId());
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(fa->EdtProductCode->text(), QStringLiteral("P1"));
    EXPECT_EQ(fa->EdtQty->text(), QStringLiteral("3"));
    EXPECT_EQ(fa->GridMaterials->CellText(1, 1), QStringLiteral("A1"));
    // Column 4 holds the quantity needed for the whole assembly: 2 × 3 = 6 for A1 and 1 × 3 = 3
    // for B1.
    EXPECT_EQ(fa->GridMaterials->CellText(4, 1), QStringLiteral("6"));
    EXPECT_EQ(fa->GridMaterials->CellText(4, 2), QStringLiteral("3"));
    // A stored assembly: its stores, the search and the apply button change nothing.
    EXPECT_FALSE(fa->CmbMaterialsStore->isEnabled());
    EXPECT_FALSE(fa->BtnApply->isEnabled());
    // Setting the text and calling the handler go round the disabled button, so this proves that
    // the handler itself leaves the stored quantity at 3.
    fa->EdtQty->setText(QStringLiteral("9"));
    fa->BtnApplyClick();
    EXPECT_EQ(fa->Data()->ProductQty(), 3);
}

// The document window's buttons and record states wear the icon theme's pictures by their
// standard names (the arrows pointing the way the list runs in each language), with their
// captions beside them.
TEST_F(TransferFormsTest, TheToolbarAndTheRecordStatesShowPictures)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        auto *f = Open<TStore_FrmDocTransIn>();
        const bool latin = lang == loLatin;
        // In Arabic the list runs from right to left, so first and last swap their pictures, as do
        // previous and next. The other names are the same in both languages.
        const std::pair<QToolButton *, const char *> buttons[] = {
            {f->BtnFirst, latin ? "go-first" : "go-last"}, {f->BtnPrev, latin ? "go-previous" : "go-next"},
            {f->btnNext, latin ? "go-next" : "go-previous"}, {f->btnLast, latin ? "go-last" : "go-first"},
            {f->BtnGoto, "go-jump"}, {f->BtnPrint, "document-print"}, {f->BtnHistory, "document-open-recent"},
            {f->BtnFind, "edit-find"}, {f->BtnDelete, "edit-delete"}, {f->BtnUndo, "edit-undo"},
            {f->BtnSave, "document-save"}, {f->BtnNew, "document-new"}, {f->BtnClose, "window-close"}};
        for (const auto &[b, name] : buttons) {
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->icon().name(), QLatin1String(name)) << b->objectName().toStdString();
            // A right name does not show that there is a picture to draw, so one is asked for at
            // 24 pixels.
            EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << name << ": no theme has it";
            EXPECT_FALSE(b->text().isEmpty()) << name;
        }
        // The two record states of a new document (open to changes, new) are drawn.
        for (int panel : {3, 4}) {
            // Each panel is painted on a white image, and one pixel of another colour is enough to
            // count as drawn. The test thus fails on an empty panel without depending on the look
            // of the picture.
            QImage img(40, 20, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            f->DrawStatus(&p, QRect(0, 0, 40, 20), panel);
            // Painting has to be finished before the pixels are read.
            p.end();
            bool drawn = false;
            for (int y = 0; y < img.height() && !drawn; ++y)
                for (int x = 0; x < img.width() && !drawn; ++x)
                    drawn = img.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_TRUE(drawn) << "panel " << panel;
        }
        f->close();
    }
}

TEST_F(TransferFormsTest, ATransferOutWindowOffersTheOtherStoresOnly)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 20, 1}}), 0);
    auto *f = Open<TStore_FrmDocTransOut>();
    // The user works in store 1, so of the two stores just the second remains to send to.
    ASSERT_EQ(f->cmbOtherStore->count(), 1);
    EXPECT_EQ(f->cmbOtherStore->itemText(0), QStringLiteral("Second store"));
    Pick(f->cmbOtherStore, 0);
    EXPECT_EQ(f->EdtOtherStoreCode->text(), QStringLiteral("M2"));
    // Unlike the transfer-in, this window takes its lines from typed codes; the quantity is then
    // set on the line itself, 7 of the 20 received.
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(M(7));
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The three numbers are the sending store, the receiving store and the state: from 1 to 2,
    // state 1 for pending.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Store1, ' ', Store2, ' ', TransState) FROM docs_stores WHERE DocId=%1")
                         .arg(f->Doc()->DocId())),
              QStringLiteral("1 2 1"));
    // Still pending, it can be changed.
    EXPECT_FALSE(f->IsReadOnly());
}

// Codes, quantity and note are typed with key events, so the Arabic text and digits take the same
// way through the fields as a user's typing.
TEST_F(TransferFormsTest, TheAssemblyWindowMakesACompoundItemFromATypedCode)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    // A compound item coded in Arabic.
    const quint32 p = SaveItem(QStringLiteral("ج١"), QStringLiteral("طقم مكتبي"));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES "
                                  "(%1, %2, 1, 2, 0), (%1, %3, 1, 1, 0)")
                       .arg(p)
                       .arg(a)
                       .arg(b)),
              2);
    // The stock limits what can be made: 20 A1 at two each are enough for 10, 8 B1 at one each for
    // 8. The smaller number, 8, is what EdtMaxQty must show below.
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 20, 1}, {b, 8, 2}}), 0);
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmDocAssembly>();
    // The user's stores; the document's stores are its modules' work stores.
    ASSERT_GE(f->CmbMaterialsStore->count(), 1);
    Pick(f->CmbMaterialsStore, f->CmbMaterialsStore->findData(1));
    Pick(f->CmbProductsStore, f->CmbProductsStore->findData(1));

    // An unknown code changes nothing.
    f->EdtProductCode->setFocus();
    guitest::typeText(f->EdtProductCode, QStringLiteral("لا يوجد"));
    QTest::keyClick(f->EdtProductCode, Qt::Key_Return);
    EXPECT_TRUE(f->EdtProductName->text().isEmpty());
    // Product id 0 means that no product is chosen.
    EXPECT_EQ(f->Data()->ProductId(), 0u);

    f->EdtProductCode->clear();
    guitest::typeText(f->EdtProductCode, QStringLiteral("ج١"));
    QTest::keyClick(f->EdtProductCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtProductName->text(), QStringLiteral("طقم مكتبي"));
    EXPECT_EQ(f->EdtMaxQty->text(), QStringLiteral("8"));
    EXPECT_EQ(f->GridMaterials->CellText(1, 2), QStringLiteral("B1"));
    // Five in Arabic-Indic digits, and a note in Arabic.
    f->EdtQty->setFocus();
    // The selection makes the typed digit replace the quantity already in the field instead of
    // joining it.
    f->EdtQty->selectAll();
    guitest::typeText(f->EdtQty, QStringLiteral("٥"));
    // Applying multiplies the materials by the new quantity: 2 × 5 = 10 A1 and 1 × 5 = 5 B1.
    QTest::mouseClick(f->BtnApply, Qt::LeftButton);
    QPlainTextEdit *notes = f->findChild<QPlainTextEdit *>(QStringLiteral("EdtNotes"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("تجميع طقم للمعرض"));
    EXPECT_EQ(f->GridMaterials->CellText(4, 1), QStringLiteral("10"));
    EXPECT_EQ(f->GridMaterials->CellText(4, 2), QStringLiteral("5"));
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The five finished sets are now in stock in store 1.
    EXPECT_EQ(Stock(p, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(f->Doc()->DocId())),
              QStringLiteral("تجميع طقم للمعرض"));
    // Once the assembly is saved, its product can no longer be exchanged.
    EXPECT_FALSE(f->EdtProductCode->isEnabled());
    f->resize(900, 560);
    const QImage img = f->grab().toImage();
    EXPECT_FALSE(img.isNull());
    img.save(testenv::buildDir() + QStringLiteral("/screenshots-assembly-window-ar.png"));
}

// The same opening document is opened twice, first with the setting at 0 and then at 1, so the
// setting alone accounts for the difference.
TEST_F(TransferFormsTest, OpeningStockIsReadOnlyOnceTheStoresStartUpHasEnded)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const qint64 opening = SaveDoc(TypeOpening, {{a, 2, 1}});
    ASSERT_GT(opening, 0);
    for (const char *value : {"0", "1"}) {
        SCOPED_TRACE(value);
        // The setting is changed before the window opens, in the test's list and in the stored
        // settings alike.
        Setting(QStringLiteral("StartedUp02"), QLatin1String(value));
        const bool ended = QLatin1String(value) == QLatin1String("1");
        auto *f = OpenStored<TStore_FrmDocStart>(opening);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Doc()->DocId(), opening);
        EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 1), QStringLiteral("A1"));
        EXPECT_EQ(f->StartReadOnly(), ended);
        EXPECT_EQ(f->IsReadOnly(), ended);
        QTest::mouseClick(f->BtnNew, Qt::LeftButton);
        // A new document has the id 0 until it is saved. While the stage is open the click on New
        // gives one; after it has ended the window stays on the stored document.
        EXPECT_EQ(f->Doc()->DocId(), ended ? opening : 0);
    }
}

// Three transfers from store 1 to store 2 cover the cases: received in full, received short (3 of
// 5) and not received. They fill data rows 0, 1 and 2 in that order, which the row numbers below
// rely on.
TEST_F(TransferFormsTest, TheReviewWindowOffersTheCommandsOfEachState)
{
    const quint32 a = Item(QStringLiteral("R1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 50, 1}}), 0);
    const qint64 same = SendOut(1, 2, {{a, 4}});
    const qint64 fewer = SendOut(1, 2, {{a, 5}});
    const qint64 never = SendOut(1, 2, {{a, 1}});
    ASSERT_GT(Receive(2, same), 0);
    // The callback changes the line before the reception is saved, which makes the difference of
    // two.
    ASSERT_GT(Receive(2, fewer, [](TStoreDocDetails *L) { L->Items(0)->SetUnitQty(M(3)); }), 0);

    auto *f = Open<TStore_FrmStoreTransReview>();
    ASSERT_GE(f->CmbStore->findData(2), 0);
    // The same store on both sides displays nothing.
    f->CmbStore->setCurrentIndex(f->CmbStore->findData(1));
    f->CmbStore2->setCurrentIndex(f->CmbStore2->findData(1));
    QTest::mouseClick(f->BtnDisplay, Qt::LeftButton);
    // Either no record set at all or an empty one counts as nothing displayed.
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    f->CmbStore2->setCurrentIndex(f->CmbStore2->findData(2));
    QTest::mouseClick(f->BtnDisplay, Qt::LeftButton);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    // Grid rows count from 1 while data rows and PreparePopup count from 0, so this is the
    // transfer of data row 0.
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("Received"));
    EXPECT_EQ(f->Grid1->CellText(2, 1), QStringLiteral("Second store"));

    // Prepares the menu for a data row and spells the enabled commands: R for review, S for
    // settled, D for show differences. Calling it also makes that row the one the next command
    // works on, which is why it is called below without using its result.
    auto offered = [f](int Row) {
        f->PreparePopup(Row);
        return QStringLiteral("%1%2%3")
            .arg(f->MnuReview->isEnabled() ? QStringLiteral("R") : QString(),
                 f->MnuSettled->isEnabled() ? QStringLiteral("S") : QString(),
                 f->MnuShowDiff->isEnabled() ? QStringLiteral("D") : QString());
    };
    EXPECT_EQ(offered(0), QStringLiteral("R"));
    EXPECT_EQ(offered(2), QStringLiteral("S"));
    // Reviewing: identical becomes 3 (no command left), fewer received 4.
    offered(0);
    f->MnuReviewClick();
    offered(1);
    f->MnuReviewClick();
    // Only the state digit is compared, because the id of the receiving document follows it.
    EXPECT_EQ(State(same).left(1), QStringLiteral("3"));
    EXPECT_EQ(State(fewer).left(1), QStringLiteral("4"));
    EXPECT_EQ(offered(0), QString());
    EXPECT_EQ(offered(1), QStringLiteral("SD"));

    // The differences with an Arabic note, saved while the transfer has differences.
    {
        // This window is owned by the block and goes at its end, so it is not added to the
        // fixture's list.
        std::unique_ptr<TStore_FrmTransDif> dif(MakeForm<TStore_FrmTransDif>());
        dif->LoadData(fewer, true);
        dif->show();
        ASSERT_EQ(dif->Data()->RowCount(), 1);
        // Sent 5, received 3.
        EXPECT_EQ(dif->Grid1->CellText(3, 1), QStringLiteral("5"));
        EXPECT_EQ(dif->Grid1->CellText(4, 1), QStringLiteral("3"));
        const guitest::GridDriver d{dif->Grid1};
        d.GoTo(5, 1);
        d.Type(QStringLiteral("تالف أثناء النقل"));
        // Return ends the editing of the cell, so the note is in the data before the save button
        // is pressed.
        d.Key(Qt::Key_Return);
        QTest::mouseClick(dif->BtnSave, Qt::LeftButton);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM doc_trans_deviance WHERE DocId=%1").arg(fewer)),
                  QStringLiteral("تالف أثناء النقل"));
    }
    // Settled: 4 becomes 5 (its differences read-only), never received becomes 6.
    offered(1);
    f->MnuSettledClick();
    offered(2);
    f->MnuSettledClick();
    EXPECT_EQ(State(fewer).left(1), QStringLiteral("5"));
    // The 0 shows that no document received this transfer.
    EXPECT_EQ(State(never), QStringLiteral("6 0"));
    EXPECT_EQ(offered(1), QStringLiteral("D"));
    // The handler has to be in place before the command runs, since a modal window holds up the
    // call that opened it. It closes the window even when the class is wrong; otherwise the test
    // would hang.
    guitest::onNextModal([](QWidget *w) {
        auto *dif = dynamic_cast<TStore_FrmTransDif *>(w);
        EXPECT_NE(dif, nullptr);
        if (dif) {
            EXPECT_FALSE(dif->CanSaveNotes());
            EXPECT_FALSE(dif->GrpDiff->isEnabled());
        }
        w->close();
    });
    // Works on data row 1, the one last prepared by offered.
    f->MnuShowDiffClick();
}

// The save is tried while the server cannot be reached and repeated from the same window after the
// connection is back. The second save proves that the lines and the chosen transfer are still
// usable, not merely still displayed.
TEST_F(TransferFormsTest, ATransferInWindowWhoseServerWentAwayKeepsWhatWasPicked)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ReceiptIn(2, {{a, 10, 1}});
    const qint64 out = SendOut(2, 1, {{a, 4}});
    ASSERT_GT(out, 0);
    auto *f = Open<TStore_FrmDocTransIn>();
    ASSERT_EQ(f->cmbOtherStore->count(), 1);
    Pick(f->cmbOtherStore, 0);
    ASSERT_EQ(Lines(f)->Count(), 1);

    const int port = Engine->Port();
    Engine->DisConnect();
    // The port is changed as well, so that an attempt to connect again during the save fails too.
    Engine->SetPort(1);
    // Earlier messages are dropped, so a failure further down prints those shown from here on.
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->Doc()->DocId(), 0);
    // A transaction left open would carry over into the next save.
    EXPECT_FALSE(Engine->InTransaction());
    ASSERT_EQ(Lines(f)->Count(), 1) << "nothing picked is lost";
    EXPECT_EQ(f->EdtOtherStoreCode->text(), QStringLiteral("M2"));

    // The right port has to be back before connecting, and the new connection needs the test's
    // database chosen again.
    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The repeated save completed the reception: state 2 with the id of the new document.
    EXPECT_EQ(State(out), QStringLiteral("2 %1").arg(f->Doc()->DocId()));
}

} // namespace

namespace {

using namespace storetest;

// Two windows are open when the connection goes: an assembly not yet saved and a review showing
// one pending transfer. After the connection is back the assembly is saved from its window, while
// the transfer must be just as it was.
TEST_F(TransferFormsTest, TheAssemblyAndReviewWindowsWhoseServerWentAwayLoseNothing)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 p = Item(QStringLiteral("P1"));
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_comp (ItemId, CompId, UnitId, UnitQty, Qty) VALUES "
                                  "(%1, %2, 1, 2, 0)")
                       .arg(p)
                       .arg(a)),
              1);
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 20, 1}}), 0);
    const qint64 out = SendOut(1, 2, {{a, 2}});
    ASSERT_GT(out, 0);
    auto *f = Open<TStore_FrmDocAssembly>();
    Pick(f->CmbMaterialsStore, f->CmbMaterialsStore->findData(1));
    Pick(f->CmbProductsStore, f->CmbProductsStore->findData(1));
    f->EdtProductCode->setText(QStringLiteral("P1"));
    QTest::keyClick(f->EdtProductCode, Qt::Key_Return);
    f->EdtQty->setText(QStringLiteral("3"));
    f->BtnApplyClick();
    // Two A1 for each of three P1.
    ASSERT_EQ(f->GridMaterials->CellText(4, 1), QStringLiteral("6"));
    auto *r = Open<TStore_FrmStoreTransReview>();
    r->CmbStore->setCurrentIndex(r->CmbStore->findData(1));
    r->CmbStore2->setCurrentIndex(r->CmbStore2->findData(2));
    r->Display();
    ASSERT_EQ(r->GetData()->RowCount(), 1);

    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    f->DoCtrlKey('S');
    EXPECT_EQ(f->Doc()->DocId(), 0);
    EXPECT_FALSE(Engine->InTransaction());
    EXPECT_EQ(f->GridMaterials->CellText(4, 1), QStringLiteral("6")) << "nothing typed is lost";
    // The window still treats the assembly as unsaved, so the quantity can be changed and applied
    // again.
    EXPECT_TRUE(f->BtnApply->isEnabled());
    // A review that cannot reach the server changes nothing it shows.
    r->PreparePopup(0);
    // With the row prepared, the command is run without a connection; the grid must not show a
    // state that was not stored.
    r->MnuSettledClick();
    EXPECT_EQ(r->Grid1->CellText(4, 1), QStringLiteral("Not received"));

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    EXPECT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stock(p, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("3"));
    // Read from the server again, the transfer is still pending and without a receiver, so the
    // failed command left nothing behind.
    EXPECT_EQ(State(out), QStringLiteral("1 0"));
}

} // namespace
