// Document types of the company's own, made in the document types editor and then worked in
// the window the main window's user-documents menu opens for them: a purchase type bought
// into stock, a sales type, a keyboard point-of-sale type and a second touch point-of-sale
// type sold from it; each saved and read back, and one refusal of each window.

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "SaleWinFixture.h"
#include "admin/doctypes/FrmDocSettings3.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/RegisterDocuments.h"
#include "documents/SalesCacheLists.h"
#include "documents/forms/DocForm.h"
#include "documents/print/RepItems.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportModel.h"
#include "trade/SalePurchDocRep.h"
#include "foundation/DbObject.h"
#include "support/PageInk.h"
#include "support/ReportFields.h"
#include "support/TestEnv.h"
#include "stores/StoreCacheLists.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "trade/forms/SaleTouchPOS2Forms.h"

namespace {

using namespace tradetest;

class UserDocTypeWindows : public SaleWinTest
{
protected:
    QStringList ExtraFiles() const override { return PosWindowFiles(); }
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_users SET RuleId=1 WHERE UserId=50")), 0);
        // The purchase and sales types and window texts a company starts with (the fixture's
        // own types stay as they are), so that a type of the company's own takes the id it takes
        // in a company.
        for (const char *file : {"08_trade_purchase_windows.sql", "08_trade_sales_windows.sql"}) {
            QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/") + QLatin1String(file));
            ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
            TDbObject db(Engine.get());
            ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
        }
        RegisterSalesCacheLists();
        Helper->LoadDbStrings();
        RegisterPurchaseModule();
        RegisterSaleDocForms();
        RegisterPurchDocForms();
        RegisterSalePOSForms();
        RegisterSaleTouchPOS2Forms();
        Set(QStringLiteral("PosPrintOnSave"), QStringLiteral("0"));
        // Printing: the report engine's fields and the layouts built for each kind of document.
        Fields.Use();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        RegisterSalePurchLayouts();
        Supplier = Party(QStringLiteral("S1"), 2, 0);
        Customer = Party(QStringLiteral("C1"), 1, 0);
        Cashier = Worker(QStringLiteral("K1"), 5, 1);
    }
    void TearDown() override
    {
        delete Editor;
        Fields.Restore();
        SaleWinTest::TearDown();
    }

    // A type of the module made in the editor: code, names and effects typed and chosen as a
    // person does; "pos" (for sales types) is the extra line a patch of the point-of-sale
    // windows adds, which the editor keeps. Its id.
    int MakeType(int MainType, const QString &Code, const QString &NameA, const QString &NameL, bool StoreIn,
                 int Pos = -1)
    {
        if (!Editor) {
            for (quint32 key : {quint32(ckDocTypes), quint32(ckModules), quint32(ckAdds), quint32(ckCuts)})
                CacheManager().GetListByKey(key)->Load();
            Editor = MakeForm<TAdmin_FrmDocSettings3>();
            Editor->resize(1000, 620);
            Editor->show();
            QCoreApplication::processEvents();
        }
        Editor->SelectModule(MainType);
        QTest::mouseClick(Editor->BtnAdd, Qt::LeftButton);
        for (const auto &[edit, text] : {std::pair{Editor->EdtCode, Code}, std::pair{Editor->EdtNameA, NameA},
                                         std::pair{Editor->EdtNameL, NameL}}) {
            edit->setFocus();
            edit->selectAll();
            guitest::typeText(edit, text);
        }
        // What the documents show: the party, the total, VAT and net, and the lines' unit,
        // quantity, price and value.
        const struct {
            QWidget *Page;
            int Set, Bit;
        } ticks[] = {{Editor->TsContents, 1, 1}, {Editor->TsContents, 2, 0}, {Editor->TsContents, 2, 3},
                     {Editor->TsContents, 2, 5}, {Editor->TsGrid, 3, 1},     {Editor->TsGrid, 3, 2},
                     {Editor->TsGrid, 3, 17},    {Editor->TsGrid, 3, 18}};
        for (const auto &k : ticks) {
            Editor->Pgc->setCurrentWidget(k.Page);
            QCoreApplication::processEvents();
            QCheckBox *c = Editor->OptionBox(k.Set, k.Bit);
            EXPECT_TRUE(c && c->isVisible()) << k.Set << "." << k.Bit;
            if (c && !c->isChecked())
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
            EXPECT_TRUE(c && c->isChecked()) << k.Set << "." << k.Bit;
        }
        if (Pos >= 0) {
            // A point of sale reads a scanned barcode as one piece.
            Editor->Pgc->setCurrentWidget(Editor->TsOptions);
            QCoreApplication::processEvents();
            QCheckBox *c = Editor->OptionBox(4, 6);
            EXPECT_TRUE(c && c->isVisible());
            if (c)
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
            EXPECT_TRUE(c && c->isChecked());
        }
        Editor->Pgc->setCurrentWidget(Editor->TsEffects);
        QCoreApplication::processEvents();
        for (QRadioButton *r : {StoreIn ? Editor->RbStoreIn : Editor->RbStoreOut,
                                StoreIn ? Editor->RbCustCredit : Editor->RbCustDebit}) {
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
            EXPECT_TRUE(r->isChecked()) << r->objectName().toStdString();
        }
        QTest::mouseClick(Editor->BtnSave, Qt::LeftButton);
        const int id = Editor->DocType() ? int(Editor->DocType()->Id()) : 0;
        EXPECT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        if (Pos >= 0) {
            EXPECT_EQ(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData=CONCAT(IFNULL(MoreData, ''), "
                                          "'\\r\\npos=%1') WHERE DocTypeId=%2")
                               .arg(Pos)
                               .arg(id)),
                      1);
        }
        return id;
    }
    // The window the user-documents menu opens for the type, as the main window opens it.
    QWidget *OpenUserType(int Id, const QString &Class)
    {
        CacheManager().GetListByKey(ckDocTypes)->Load();
        for (const TUserDocType &t : UserDocumentTypes())
            if (t.Id == Id) {
                EXPECT_EQ(UserDocTypeFormClass(t.MainType, t.MoreData), Class);
                Helper->SetSelectedStore(1);
                DocTypeUser = Id;
                QWidget *w = OpenFormClass(UserDocTypeFormClass(t.MainType, t.MoreData), nullptr, Id);
                if (w) {
                    Keep(w);
                    // The function keys go to the active window, as at the till.
                    w->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                    QCoreApplication::processEvents();
                }
                return w;
            }
        ADD_FAILURE() << "type " << Id << " is not among the user's document types";
        return nullptr;
    }
    template <class F>
    static int Col(F *Form, int Id)
    {
        return Form->GridManager()->FieldIndexToGridCol(Id);
    }
    template <class F>
    static void Type(F *Form, int Row, int Field, const QString &Text)
    {
        const guitest::GridDriver d{Form->GridItems};
        d.GoTo(Col(Form, Field), Row);
        d.Type(Text);
        d.Key(Qt::Key_Return);
    }
    QString DocRow(int Type)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MAX(d.StoreId), CAST(SUM(dd.UnitQty) AS DOUBLE), "
                                     "MAX(s.CustId)) FROM docs d JOIN doc_det dd ON dd.DocId=d.DocId "
                                     "LEFT JOIN docs_sales s ON s.DocId=d.DocId WHERE d.DocTypeId=%1")
                          .arg(Type));
    }
    QString Stock(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1")
                          .arg(ItemId));
    }

    // F5 pressed and released in the line grid, the program's messages delivered.
    static void F5(TVStringGrid *Grid)
    {
        Release(Grid, Qt::Key_F5);
        QCoreApplication::sendPostedEvents(nullptr, AppMessageEvent::eventType());
        QCoreApplication::processEvents();
    }

    TAdmin_FrmDocSettings3 *Editor = nullptr;
    testreport::TEngineFields Fields;
    ScopedHook<int> UserType{DocTypeUser, 0};
    quint32 Supplier = 0, Customer = 0, Cashier = 0;
};

// A purchase type and a sales type of the company's own: goods bought in one, sold in the
// other, both read back; an unknown supplier code changes nothing, an unknown customer code
// is said and the customer kept.
TEST_F(UserDocTypeWindows, PurchaseAndSalesTypesOfTheCompanysOwn)
{
    const quint32 item = Item(QStringLiteral("A1"), 10);
    const int buy = MakeType(4, QStringLiteral("م١"), QStringLiteral("شراء مباشر"), QStringLiteral("Direct buying"), true);
    const int sell = MakeType(3, QStringLiteral("ب١"), QStringLiteral("بيع معارض"), QStringLiteral("Fair sales"), false);
    ASSERT_GT(buy * sell, 0);

    auto *p = qobject_cast<TPurch_FrmPurchasesUser *>(OpenUserType(buy, QStringLiteral("TPurch_FrmPurchasesUser")));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPurchDoc()->DocType(), buy);
    EXPECT_TRUE(p->windowTitle().startsWith(QStringLiteral("Direct buying"))) << p->windowTitle().toStdString();
    Shown.clear();
    const quint32 before = p->Sd()->CustId();
    p->EdtOwnerCode->setFocus();
    p->EdtOwnerCode->setText(QStringLiteral("NOPE"));
    Release(p->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(p->Sd()->CustId(), before);
    EXPECT_EQ(p->EdtOwnerCode->selectedText(), QStringLiteral("NOPE"));
    p->EdtOwnerCode->setText(QStringLiteral("S1"));
    Release(p->EdtOwnerCode, Qt::Key_Return);
    ASSERT_EQ(p->Sd()->CustId(), Supplier);
    EnterCode(p, Col(p, sgfCode), 0, QStringLiteral("A1"));
    ASSERT_EQ(p->GetPurchDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    Type(p, 1, sgfQty, QStringLiteral("12"));
    p->DoCtrlKey('S');
    ASSERT_GT(p->GetPurchDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DocRow(buy), QStringLiteral("1|1|12|%1").arg(Supplier));
    EXPECT_EQ(Stock(item), QStringLiteral("12"));

    auto *s = qobject_cast<TSale_FrmSalesUser *>(OpenUserType(sell, QStringLiteral("TSale_FrmSalesUser")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SaleDoc()->DocType(), sell);
    // An unknown customer code is said and stays in the box to be put right; the customer
    // before it stays.
    const quint32 firstId = s->SaleDoc()->SalesData()->CustId();
    Shown.clear();
    s->EdtOwnerCode->setFocus();
    s->EdtOwnerCode->setText(QStringLiteral("Z9"));
    Release(s->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(s->EdtOwnerCode->text(), QStringLiteral("Z9"));
    EXPECT_EQ(s->SaleDoc()->SalesData()->CustId(), firstId);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Z9"))) << Shown[0].toStdString();
    s->EdtOwnerCode->setText(QStringLiteral("C1"));
    Release(s->EdtOwnerCode, Qt::Key_Return);
    ASSERT_EQ(s->SaleDoc()->SalesData()->CustId(), Customer);
    EnterCode(s, Col(s, sgfCode), 0, QStringLiteral("A1"));
    ASSERT_EQ(s->SaleDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    Type(s, 1, sgfQty, QStringLiteral("5"));
    Shown.clear();
    s->DoCtrlKey('S');
    ASSERT_GT(s->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DocRow(sell), QStringLiteral("1|1|5|%1").arg(Customer));
    EXPECT_EQ(Stock(item), QStringLiteral("7"));

    // Read back: a new document, then the last one of the type.
    const qint64 saved = s->SaleDoc()->DocId();
    QTest::mouseClick(s->BtnNew, Qt::LeftButton);
    EXPECT_EQ(s->SaleDoc()->DocId(), 0);
    QTest::mouseClick(s->btnLast, Qt::LeftButton);
    EXPECT_EQ(s->SaleDoc()->DocId(), saved);
    EXPECT_EQ(s->GridItems->CellText(Col(s, sgfCode), 1), QStringLiteral("A1"));
    EXPECT_EQ(s->EdtOwnerCode->text(), QStringLiteral("C1"));

    // Previewed with the layout built for sales documents (the type has none of its own):
    // a page with ink on it.
    s->DoPrintPreview();
    report::TRepDisplay *w = testpage::ShownPreview();
    ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    w->resize(900, 1000);
    QCoreApplication::processEvents();
    const QImage page = w->PageImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(testpage::InkDots(page), 1000) << "the page shows the invoice";
    page.save(testenv::buildDir() + QStringLiteral("/screenshots-user-sales-type-preview.png"));
    w->close();
}

// Point-of-sale types of the company's own: the keyboard window ("pos" 1) and the second
// touch window ("pos" 3) each sell with F5 and start a new invoice; a sale beyond the stock
// is refused, said, and kept in the window.
TEST_F(UserDocTypeWindows, PointOfSaleTypesOfTheCompanysOwn)
{
    const quint32 item = Item(QStringLiteral("6281000001001"), 12.5);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatCode, ItemCatNameA, ItemCatNameL) VALUES "
                                  "('D', 'مشروبات', 'Drinks')")),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=LAST_INSERT_ID() WHERE ItemId=%1").arg(item)), 1);
    ItemCatsList()->Load();
    const int buy = MakeType(4, QStringLiteral("م٢"), QStringLiteral("شراء"), QStringLiteral("Buying"), true);
    const int pos = MakeType(3, QStringLiteral("ن١"), QStringLiteral("نقطة بيع المعرض"), QStringLiteral("Fair till"),
                             false, 1);
    const int touch = MakeType(3, QStringLiteral("ن٢"), QStringLiteral("شاشة لمس"), QStringLiteral("Fair touch till"),
                               false, 3);
    ASSERT_GT(buy * pos * touch, 0);
    {
        // Three in stock, bought through the purchase type's window.
        auto *p = qobject_cast<TPurch_FrmPurchasesUser *>(OpenUserType(buy, QStringLiteral("TPurch_FrmPurchasesUser")));
        ASSERT_NE(p, nullptr);
        p->EdtOwnerCode->setFocus();
        p->EdtOwnerCode->setText(QStringLiteral("S1"));
        Release(p->EdtOwnerCode, Qt::Key_Return);
        EnterCode(p, Col(p, sgfCode), 0, QStringLiteral("6281000001001"));
        Type(p, 1, sgfQty, QStringLiteral("3"));
        p->DoCtrlKey('S');
        ASSERT_GT(p->GetPurchDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(Stock(item), QStringLiteral("3"));
    }

    // The tills sell under a cashier.
    ManId = Cashier;
    auto *k = qobject_cast<TSale_FrmPOSUser *>(OpenUserType(pos, QStringLiteral("TSale_FrmPOSUser")));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetPOSDoc()->DocType(), pos);
    EnterCode(k, Col(k, sgfCode), 0, QStringLiteral("6281000001001"));
    ASSERT_EQ(k->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(k->EdtCustDue->text(), QStringLiteral("12.50"));
    F5(k->GridItems);
    EXPECT_EQ(DocRow(pos), QStringLiteral("1|1|1|%1").arg(Scalar(QStringLiteral(
                                                                 "SELECT MAX(CustId) FROM docs_sales WHERE DocId=(SELECT "
                                                                 "MAX(DocId) FROM docs WHERE DocTypeId=%1)")
                                                                 .arg(pos))))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(k->GetPOSDoc()->DocId(), 0) << "a new invoice";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT s.ManId FROM docs_sales s JOIN docs d ON d.DocId=s.DocId WHERE "
                                    "d.DocTypeId=%1")
                         .arg(pos)),
              QString::number(Cashier))
        << "sold under the cashier";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_sales_payments p JOIN docs d ON d.DocId=p.DocId WHERE "
                                    "d.DocTypeId=%1 AND p.PmId=1")
                         .arg(pos)),
              QStringLiteral("1"))
        << "paid in cash";

    auto *t = qobject_cast<TSale_FrmPOSTouch2User *>(OpenUserType(touch, QStringLiteral("TSale_FrmPOSTouch2User")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPOSDoc()->DocType(), touch);
    QToolButton *cat = nullptr;
    for (QToolButton *b : t->PageButtons(t->PanCats))
        if (b->text() == QStringLiteral("Drinks"))
            cat = b;
    ASSERT_NE(cat, nullptr);
    QTest::mouseClick(cat, Qt::LeftButton);
    ASSERT_EQ(t->PageButtons(t->PanItems).size(), 1);
    QToolButton *drink = t->PageButtons(t->PanItems).first();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(drink, Qt::LeftButton);
    ASSERT_EQ(t->GetPOSDoc()->Items()->Count(), 1);
    EXPECT_EQ(t->GetPOSDoc()->Items()->Items(0)->UnitQty(), M("3"));

    // Three wanted, two left: refused, said, and the invoice stays as it was.
    Shown.clear();
    F5(t->GridItems);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(touch)), 0);
    EXPECT_FALSE(Shown.isEmpty()) << "the refusal says why";
    ASSERT_EQ(t->GetPOSDoc()->Items()->Count(), 1);
    EXPECT_EQ(t->GetPOSDoc()->Items()->Items(0)->UnitQty(), M("3"));

    t->GridItems->SetRow(1);
    QTest::mouseClick(t->LblQtyMinus, Qt::LeftButton);
    Shown.clear();
    F5(t->GridItems);
    EXPECT_EQ(DocRow(touch).section(QLatin1Char('|'), 0, 2), QStringLiteral("1|1|2"))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stock(item), QStringLiteral("0"));
    EXPECT_EQ(t->GetPOSDoc()->Items()->Count(), 0) << "a new invoice";
}

} // namespace

