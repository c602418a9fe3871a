// The pharmacy's sales and document windows: the doctor's name typed in Arabic, saved,
// printed as text field 10101 and shown again when the invoice is opened; the dose column on
// invoices and point-of-sale invoices only; a medicine typed by its code at the till and in
// the invoice sold from the batch chosen among those in stock; the RSD menu item in the window's language,
// cancelled and used; the menu entries of the trade keys opening the trade windows; and a
// window whose server went away.

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QToolButton>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include "PharmaStockFixture.h"
#include "appcore/ComponentProps.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MyEdit.h"
#include "documents/Module.h"
#include "documents/print/BaseDocRep.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/ImportErrorsWindow.h"
#include "stores/forms/ImportInvCSV.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/LineDialogs.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "stores/StockRebuilder.h"
#include "stores/BatchStock.h"
#include "stores/forms/StoreDocForms.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/PurchDocForms.h"
#include "documents/CustomModule.h"
#include "stores/docs/StoreModule.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "trade/forms/SaleTouchPOS2Forms.h"
#include "trade/forms/SaleTouchPOSForms.h"
#include "stores/StoreCacheLists.h"
#include "variants/RegisterVariants.h"
#include "variants/pharma/PharmaDocForms.h"
#include "variants/pharma/PharmaPurchaseDoc.h"
#include "variants/pharma/PharmaSaleDoc.h"
#include "variants/pharma/StoreItemDrug.h"
#include "accounts/forms/FrmEndInterval.h"
#include "reports/stock/StockValueForms.h"
#include "stores/ItemSearch.h"
#include "appcore/AppConsts.h"
#include "documents/yearclose/YearCloser.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"
#include "controls/DateEdit.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "stores/ItemUnits.h"
#include "stores/StockRebuilder.h"

namespace {

using namespace tradetest;

class PharmaWindowsTest : public PharmaStockTest
{
protected:
    void SetUp() override
    {
        PharmaStockTest::SetUp();
        if (HasFatalFailure())
            return;
        // The purchase and store types the windows open, beside the fixture's.
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                      "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(402, '402', 'مرتجع مشتريات', 'Purchase return', 4, -1, -1, '#####', 4, 393222, 0), "
                      "(406, '406', 'فاتورة من أمر', 'Invoice from order', 4, 1, 1, '#####', 0, 393222, 0), "
                      "(202, '202', 'بضاعة أول المدة', 'Opening stock', 2, 1, 0, '#####', 0, 393222, 0), "
                      "(204, '204', 'إذن صرف', 'Issue', 2, -1, 0, '{S}/#####', 4, 393222, 0)")),
                  0);
        AddType(305, QStringLiteral("Sales return"), 1, 1);
        RegisterSaleModule();
        RegisterPurchaseModule();
        RegisterSaleDocForms();
        RegisterSalePOSForms();
        RegisterPurchDocForms();
        RegisterStoreDocForms();
        RegisterAssemblyForms();
        RegisterInventoryDocs();
        RegisterInventoryForms();
        Trades(QStringLiteral("IsPharma"));
        FileAnswer.Install(PharmaHooks::FOpenRSDFile, [this](QWidget *, TLangOption) {
            ++FileAsked;
            return FileToGive;
        });
    }
    void TearDown() override
    {
        FileAnswer.Reset();
        Pharma.Reset();
        SetKeys(QString());
        for (const char *c : PharmaClasses)
            FormClasses::Unregister(QLatin1String(c));
        for (const char *c : OtherTradeClasses)
            FormClasses::Unregister(QLatin1String(c));
        // A case with the optics key replaced the customer classes; the next starts without.
        for (const char *c : {"TOptics_FrmPurchaseOrder", "TOptics_FrmCusts", "TOptics_FrmCustsPopup"})
            FormClasses::Unregister(QLatin1String(c));
        FWorkCustomerClass = nullptr;
        FFrmCustsPopupClass = QStringLiteral("TSale_FrmCustsPopup");
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
        ResetStartUpValues();
        PharmaStockTest::TearDown();
    }
    static void SetKeys(const QString &Keys)
    {
        for (const char *k : {"IsPharma", "IsJewellery", "IsCars", "IsOptics"})
            AppLocalConfig->SetValue(QLatin1String(k), Keys.split(QLatin1Char(' ')).contains(QLatin1String(k))
                                                           ? QStringLiteral("1")
                                                           : QString());
    }
    // A workstation started with these trade keys: the trades registered and the window
    // replacements made as the program does.
    void Trades(const QString &Keys)
    {
        for (const char *c : PharmaClasses)
            FormClasses::Unregister(QLatin1String(c));
        for (const char *c : OtherTradeClasses)
            FormClasses::Unregister(QLatin1String(c));
        Helper->FormsMapping().Clear();
        SetKeys(Keys);
        registerVariants();
        ApplyTradeFlags();
        // The trade windows are the same wherever the program runs; this test's starts with
        // the trade key read once.
        Pharma.Install(FAppUsePharma, Keys.contains(QLatin1String("IsPharma")));
    }
    static constexpr const char *PharmaClasses[] = {
        "TPurch_FrmPurchasesInv_Pharma", "TPurch_FrmPurchasesInvOrder_Pharma", "TPurch_FrmInvReturn_Pharma",
        "TSale_FrmSalesInv_Pharma",      "TSale_FormPOS_Pharma",               "TStore_FrmDocAdd_Pharma",
        "TStore_FrmDocOut_Pharma",       "TStore_FrmDocStart_Pharma"};
    // The jewellery windows some cases register, gone again before the next start.
    static constexpr const char *OtherTradeClasses[] = {"TSale_FrmSalesInv_Jewellery", "TStore_FrmDocAdd_Jewellery"};
    // An invoice in the window with one line of the item and the doctor typed in.
    void FillInvoice(TSale_FrmSalesInv_Pharma *F, const QString &Code, const QString &Doctor)
    {
        F->Sd()->SetDocMan(ManId);
        EnterCode(F, Code);
        ASSERT_EQ(Lines(F)->Count(), 1);
        Lines(F)->Items(0)->SetUnitQty(M("2"));
        F->EdtDoctor->setFocus();
        F->EdtDoctor->clear();
        guitest::typeText(F->EdtDoctor, Doctor);
        // Leaving the edit hands the name to the invoice.
        F->GridItems->setFocus();
        QCoreApplication::processEvents();
    }
    static QAction *RSDItem(TFrm_DocForm *F)
    {
        for (QAction *a : F->PopMenuNew->actions())
            if (a->objectName() == QLatin1String("MnuRSDFile"))
                return a;
        return nullptr;
    }

    // The item made a medicine, as the medicine items window's nature does it: its stock so
    // far has no batch.
    static void MakeMedicine(quint32 ItemId)
    {
        auto item = TStoreItem::Make<TStoreItem>();
        ASSERT_TRUE(item->Load(ItemId));
        item->SetItemNature(inMedicine);
        ASSERT_TRUE(item->Save()) << item->ErrCode;
    }
    // The item's opening stock typed in the Items Opening Balances window (its code and
    // quantity), dated Date, and saved.
    void OpeningStock(const QString &Code, const QString &Qty, int Date)
    {
        auto *f = Open<TStore_FrmDocStart_Pharma>();
        auto *doc = dynamic_cast<TStoreDoc *>(f->Doc());
        ASSERT_NE(doc, nullptr);
        doc->Data()->SetDocDate(Date);
        const auto col = [f](int Id) { return f->GridManager()->FieldIndexToGridCol(Id); };
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(col(sgfCode), 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
        d.GoTo(col(sgfQty), 1);
        d.Type(Qty);
        d.Key(Qt::Key_Return);
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(doc->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    // Whether the connection of that id waits for a lock another transaction holds, by the
    // server's own account of its transactions, made when asked (its table of transactions
    // is a copy that reads close together never renew).
    static bool LockWaiting(TAbstractDbEngine *Asker, const QString &ConnectionId)
    {
        TDbObject db(Asker);
        const QString status = db.GetValue(QStringLiteral("SHOW ENGINE INNODB STATUS"), 2).toString();
        const qsizetype from = status.indexOf(QLatin1String("\nTRANSACTIONS\n"));
        if (from < 0)
            return false;
        const QString thread = QStringLiteral("thread id %1,").arg(ConnectionId);
        for (const QString &t : status.mid(from).split(QStringLiteral("---TRANSACTION")))
            if (t.contains(QLatin1String("LOCK WAIT")) && t.contains(thread))
                return true;
        return false;
    }
    static QString ConnectionId(TAbstractDbEngine *E)
    {
        TDbObject db(E);
        return db.GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
    }

    // A sale of Qty of the medicine's batch in the window, in the language, dated DaysBack
    // days back: refused with the words Told, the item's stock and its batches' still Stock.
    void ExpectSaleRefused(quint32 ItemId, const QString &Code, const char *Qty, const char *Batch, TLangOption Lang,
                           const char *Told, const QString &Stock, int DaysBack = 0)
    {
        SCOPED_TRACE(std::string(Batch) + (Lang == loArabic ? " ar" : " en"));
        UseLanguage(Lang);
        auto *f = SellInWindow(Code, QLatin1String(Qty), QLatin1String(Batch));
        ASSERT_EQ(Lines(f)->Count(), 1);
        f->SaleDoc()->Data()->SetDocDate(TodayDayNumber() - DaysBack);
        Shown.clear();
        f->DoCtrlKey('S');
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(Told)))
            << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(StockAndBatches(ItemId), Stock);
        f->close();
    }

    // The pharmacy's purchase window with a line of the medicine typed by its code; its
    // document in Doc (nullptr when the line was not made).
    TPurch_FrmPurchasesInv_Pharma *PurchaseLine(const QString &Code, TPharmaPurchaseDoc *&Doc)
    {
        auto *f = Open<TPurch_FrmPurchasesInv_Pharma>();
        Doc = dynamic_cast<TPharmaPurchaseDoc *>(f->GetPurchDoc());
        if (!Doc)
            return f;
        Doc->SalesData()->SetCustId(2);
        SaleWinTest::EnterCode(f, f->GridManager()->FieldIndexToGridCol(sgfCode), 0, Code);
        if (Doc->Items()->Count() != 1)
            Doc = nullptr;
        return f;
    }

    // A count of store 1 opened in its window and saved (nullptr when it was not saved); its
    // sheet window is the count window's SubForm.
    TStore_FrmDocFormInventoryNew *SavedCount()
    {
        Helper->SetSelectedStore(1);
        auto *f = Open<TStore_FrmDocFormInventoryNew>();
        f->DoCtrlKey('S');
        return f->Doc()->DocId() > 0 && f->SubForm() ? f : nullptr;
    }
    // A sheet of the count typed in its window, a line per (code, batch or "", quantity), and
    // saved: the sheet's id, 0 when it was not saved.
    qint64 CountedSheet(TStore_FrmDocFormInventoryNew *F,
                        std::initializer_list<std::tuple<const char *, const char *, const char *>> Lines)
    {
        TStore_FrmDocSubInventory *s = F->SubForm();
        const auto col = [s](int Id) { return s->GridManager()->FieldIndexToGridCol(Id); };
        const guitest::GridDriver d{s->GridItems};
        int row = 0;
        for (const auto &[code, batch, qty] : Lines) {
            ++row;
            d.GoTo(col(sgfCode), row);
            d.Type(QLatin1String(code));
            d.Key(Qt::Key_Return);
            if (*batch) {
                d.GoTo(col(sgfBatchNo), row);
                d.Type(QLatin1String(batch));
                d.Key(Qt::Key_Return);
            }
            d.GoTo(col(sgfQty), row);
            d.Type(QLatin1String(qty));
            d.Key(Qt::Key_Return);
        }
        Shown.clear();
        s->DoCtrlKey('S');
        return s->Doc()->DocId();
    }
    // A message as the company keeps it, in the language.
    QString MsgText(const char *Key, TLangOption Lang)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM admn_msgs WHERE MsgId='%2'")
                          .arg(Lang == loArabic ? QStringLiteral("MsgTextA") : QStringLiteral("MsgTextL"),
                               QLatin1String(Key)));
    }
    // The code of the count's adjustment of the type.
    QString AdjustmentOf(qint64 Count, int Type)
    {
        return Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocTypeId=%1 AND OtherDocId=%2")
                          .arg(QString::number(Type), QString::number(Count)));
    }
    // What the item's lines hold of a batch in store 1.
    QString BatchHoldsOf(quint32 ItemId, const QString &Batch)
    {
        return Scalar(QStringLiteral("SELECT CAST(SUM((UnitQty + BonusQty) * UnitFactor * Effect) AS DOUBLE) FROM doc_det "
                                     "WHERE StoreId=1 AND ItemId=%1 AND BatchNo='%2'")
                          .arg(QString::number(ItemId), Batch));
    }
    // The item's stock in store 1.
    QString StockOf(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1")
                          .arg(ItemId));
    }

    // The finished count settled from its window, shortage then surplus, each saved and told
    // in words holding Told.
    void SettleInWindow(TStore_FrmDocFormInventoryNew *F, const QString &Told)
    {
        for (QPushButton *b : {F->BtnShortage, F->BtnSurplus}) {
            SCOPED_TRACE(b->objectName().toStdString());
            Shown.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(Told)) << Shown.join(QLatin1Char('|')).toStdString();
        }
    }

    // Answers the next batches window: what it offers (a row "batch|expiry|quantity"), its
    // title and first column's caption in Offered, Title and Caption; then the keys pressed on
    // its rows (Escape cancels it). Saved as a picture to File when one is named.
    void AnswerBatches(QStringList &Offered, QString &Title, QString &Caption, QList<Qt::Key> Keys,
                       const QString &File = QString())
    {
        guitest::onNextModal([&Offered, &Title, &Caption, Keys, File](QWidget *w) {
            auto *d = qobject_cast<TStore_DlgSelectBatchStock *>(w);
            if (!d) {
                ADD_FAILURE() << "not the batches window: " << w->metaObject()->className();
                return;
            }
            Title = d->windowTitle();
            Caption = d->GridBatches->horizontalHeaderItem(0)->text();
            Offered.clear();
            for (int r = 0; r < d->GridBatches->rowCount(); ++r)
                Offered << QStringLiteral("%1|%2|%3").arg(d->GridBatches->item(r, 0)->text(),
                                                          d->GridBatches->item(r, 1)->text(),
                                                          d->GridBatches->item(r, 2)->text());
            if (!File.isEmpty())
                d->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-") + File);
            for (Qt::Key k : Keys)
                QTest::keyClick(d->GridBatches, k);
        });
    }
    // The window a modal one closed over gets the keyboard back, as the desktop gives it.
    static void Reactivate(QWidget *W)
    {
        W->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(W));
    }
    static QString Offer(const char *Batch, int Expire, const char *Qty)
    {
        return QStringLiteral("%1|%2|%3").arg(QLatin1String(Batch), DateToStr(Expire), QLatin1String(Qty));
    }
    // The batch, expiry and serial number of a line.
    static QString BatchOf(const TStoreDetItem *L)
    {
        return QStringLiteral("%1|%2|%3").arg(L->BatchNo(), QString::number(L->ExpireDate()), L->MedicineSN());
    }

    ScopedHook<std::function<QString(QWidget *, TLangOption)>> FileAnswer;
    QString FileToGive;
    int FileAsked = 0;
};

TEST_F(PharmaWindowsTest, TheDoctorsNameIsSavedPrintedAndShownAgain)
{
    Item(QStringLiteral("D1"), 12);
    auto *f = Open<TSale_FrmSalesInv_Pharma>();
    ASSERT_NE(f->EdtDoctor, nullptr);
    EXPECT_TRUE(f->GrpDoctor->isVisible());
    EXPECT_EQ(f->LblDoctor->text(), QStringLiteral("Doctor : "));
    const QString doctor = QStringLiteral("د. سارة القحطاني");
    FillInvoice(f, QStringLiteral("D1"), doctor);
    EXPECT_EQ(f->PharmaDoc()->DoctorName(), doctor);
    f->Sd()->SimplePaymentCash();
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCustomData FROM docs WHERE DocId=%1").arg(id)), doctor);
    // The printed invoice's text field 10101; other custom fields stay empty.
    QString printed, other = QStringLiteral("x");
    ASSERT_TRUE(f->SaleModule()->Report());
    f->SaleModule()->Report()->RepReadTextField(TPharmaSaleDoc::DoctorNameField, printed);
    f->SaleModule()->Report()->RepReadTextField(10102, other);
    EXPECT_EQ(printed, doctor);
    EXPECT_EQ(other, QString());

    // A new invoice starts without a doctor; the stored one shows its doctor again.
    f->DoNewDoc();
    EXPECT_EQ(f->EdtDoctor->text(), QString());
    auto *stored = qobject_cast<TSale_FrmSalesInv_Pharma *>(OpenStored(QStringLiteral("TSale_FrmSalesInv_Pharma"), id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->SaleDoc()->DocId(), id);
    EXPECT_EQ(stored->EdtDoctor->text(), doctor);
}

TEST_F(PharmaWindowsTest, ThePointOfSaleKeepsTheDoctorOfEachSale)
{
    const quint32 item = Item(QStringLiteral("P1"), 7.5);
    // The point of sale's man is a cashier.
    ManId = Worker(QStringLiteral("C1"), 5, 1);
    auto *f = Open<TSale_FormPOS_Pharma>();
    ASSERT_NE(f->PharmaDoc(), nullptr);
    EXPECT_TRUE(f->GetPOSDoc()->IsPOSDoc());
    EXPECT_EQ(f->GetDocSalesData()->ClassName(), QStringLiteral("TDocSalesDataPOS"));
    EXPECT_TRUE(f->GrpDoctor->isVisible());
    EXPECT_EQ(f->GrpDoctor->width(), 500);
    f->Sd()->SetDocMan(ManId);
    TStoreDetItem *line = f->GetPOSDoc()->Items()->Add(item);
    ASSERT_NE(line, nullptr);
    line->SetUnitQty(M("2"));
    const QString doctor = QStringLiteral("د. منى الحربي");
    f->EdtDoctor->setFocus();
    guitest::typeText(f->EdtDoctor, doctor);
    // F5 straight from the edit: the cash sale is saved with its doctor.
    f->btnF5Click();
    const QString id = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304"));
    ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCustomData FROM docs WHERE DocId=%1").arg(id)), doctor);
    // The next sale starts without one.
    EXPECT_EQ(f->GetPOSDoc()->DocId(), 0);
    EXPECT_EQ(f->EdtDoctor->text(), QString());
}

TEST_F(PharmaWindowsTest, APurchaseLineIsTypedAsConsumerPriceDiscountAndQuantity)
{
    // The purchase invoice shows both first discount columns.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=%1 WHERE DocTypeId=401")
                       .arg(393222 | (1 << 3) | (1 << 8))),
              0);
    const quint32 med = Item(QStringLiteral("C1"), 95, 0, 13);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=70 WHERE ItemId=%1").arg(med)), 1);
    auto *f = Open<TPurch_FrmPurchasesInv_Pharma>();
    auto *doc = dynamic_cast<TPharmaPurchaseDoc *>(f->GetPurchDoc());
    ASSERT_NE(doc, nullptr);
    const auto col = [f](int Id) { return f->GridManager()->FieldIndexToGridCol(Id); };
    SaleWinTest::EnterCode(f, col(sgfCode), 0, QStringLiteral("C1"));
    ASSERT_EQ(doc->Items()->Count(), 1);
    auto *line = dynamic_cast<TPharmaPurchDetItem *>(doc->Items()->Items(0));
    ASSERT_NE(line, nullptr);
    ASSERT_GE(col(16), 0) << "the consumer price column";
    const guitest::GridDriver d{f->GridItems};
    const struct
    {
        int Field;
        const char *Text;
    } typed[] = {{sgfQty, "3"}, {16, "100"}, {18, "20"}};
    for (const auto &t : typed) {
        d.GoTo(col(t.Field), 1);
        d.Type(QString::fromLatin1(t.Text));
        d.Key(Qt::Key_Return);
    }
    EXPECT_EQ(line->ConsumerPrice(), M("100"));
    EXPECT_DOUBLE_EQ(line->UnitPrice(), 80);
    EXPECT_EQ(line->UnitQty(), M("3"));
    EXPECT_EQ(line->DirDisc1(), M("60"));
    EXPECT_EQ(doc->SalesData()->ItemsTotal(), M("300"));
    EXPECT_EQ(doc->SalesData()->GetDocNet(), M("240"));
    // The value typed instead: the price follows it.
    d.GoTo(col(sgfNetValue), 1);
    d.Type(QStringLiteral("270"));
    d.Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(line->UnitPrice(), 90);
    EXPECT_EQ(line->DirDisc1(), M("30"));
}

TEST_F(PharmaWindowsTest, TheDoseColumnBelongsToInvoicesAndPointOfSaleInvoicesOnly)
{
    struct Case
    {
        int Type;
        bool Pharma, Dose;
    };
    const Case cases[] = {{301, true, true}, {304, true, true}, {302, true, false},
                          {305, true, false}, {301, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Type << (c.Pharma ? " pharmacy" : " general"));
        Pharma.Install(FAppUsePharma, c.Pharma);
        auto m = MakeModule<TPharmaSaleModule>(qint16(c.Type), Engine.get());
        ASSERT_TRUE(m->Doc());
        EXPECT_EQ(m->Doc()->CanUseField(46), c.Dose);
        // Returns keep their own kind of document.
        EXPECT_EQ(m->Doc()->IsReturnDoc(), c.Type == 305);
    }
    Pharma.Install(FAppUsePharma, true);
    // What a person sees: the column in the pharmacy's invoice, not in the general one.
    auto *pharma = Open<TSale_FrmSalesInv_Pharma>();
    auto *general = Open<TSale_FrmSalesInv>();
    EXPECT_GE(Col(pharma, 46), 0);
    EXPECT_LT(Col(general, 46), 0);
}

TEST_F(PharmaWindowsTest, TheRSDItemSpeaksTheWindowsLanguageAndCancelChangesNothing)
{
    const quint32 item = Item(QStringLiteral("R1"), 20, 0, 13);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("rsd.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Code;Serial;Batch;Expiry\nR1;SN1;B7;31/12/2027\nNOPE;SN2;B8;31/12/2027\nR1;SN3;B7;31/12/2027\n");
    }
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *store = Open<TStore_FrmDocAdd_Pharma>();
        auto *purch = Open<TPurch_FrmPurchasesInv_Pharma>();
        auto *sale = Open<TSale_FrmSalesInv_Pharma>();
        auto *pos = Open<TSale_FormPOS_Pharma>();
        const QString caption =
            lang == loArabic ? QStringLiteral("جديد من ملف رصد ...") : QStringLiteral("New from RSD file ...");
        for (TFrm_DocForm *w : std::initializer_list<TFrm_DocForm *>{store, purch, sale}) {
            QAction *a = RSDItem(w);
            ASSERT_NE(a, nullptr) << FormClassNameOf(w).toStdString();
            EXPECT_EQ(a->text(), caption);
        }
        // The point of sale has the doctor but no RSD item.
        EXPECT_EQ(RSDItem(pos), nullptr);
        EXPECT_NE(pos->EdtDoctor, nullptr);
        EXPECT_EQ(pos->LblDoctor->text(), lang == loArabic ? QStringLiteral("الطبيب : ") : QStringLiteral("Doctor : "));
    }
    auto *store = Open<TStore_FrmDocAdd_Pharma>();
    TStoreDocDetails *lines = store->StoreDoc()->Items();
    // Cancelled: nothing is read.
    FileToGive.clear();
    RSDItem(store)->trigger();
    EXPECT_EQ(FileAsked, 1);
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_FALSE(store->StoreDoc()->GetModified());
    // Chosen: a line of one pack for each known code, the unknown one told.
    FileToGive = file;
    RSDItem(store)->trigger();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0)->ItemIdValue(), item);
    EXPECT_EQ(lines->Items(0)->MedicineSN(), QStringLiteral("SN1"));
    EXPECT_EQ(lines->Items(1)->MedicineSN(), QStringLiteral("SN3"));
    EXPECT_EQ(lines->Items(1)->BatchNo(), QStringLiteral("B7"));
    EXPECT_EQ(store->GridItems->RowCount() >= 2, true);
}

TEST_F(PharmaWindowsTest, MenuEntriesOfTheTradeKeysOpenTheTradeWindows)
{
    // The pairs the start-up adds for the keys; an entry whose trade window is not part of
    // this program yet opens the general one.
    struct Case
    {
        const char *Keys;
        std::vector<std::pair<const char *, const char *>> Opens;
    };
    const Case cases[] = {
        {"IsPharma",
         {{"TStore_FrmDocAdd", "TStore_FrmDocAdd_Pharma"},
          {"TStore_FrmDocOut", "TStore_FrmDocOut_Pharma"},
          {"TStore_FrmDocStart", "TStore_FrmDocStart_Pharma"},
          {"TPurch_FrmPurchasesInv", "TPurch_FrmPurchasesInv_Pharma"},
          {"TPurch_FrmPurchasesInvOrder", "TPurch_FrmPurchasesInvOrder_Pharma"},
          {"TPurch_FrmInvReturn", "TPurch_FrmInvReturn_Pharma"},
          {"TSale_FrmSalesInv", "TSale_FrmSalesInv_Pharma"},
          {"TSale_FrmSalesPOS", "TSale_FormPOS_Pharma"}}},
        // The jewellery pairs come later and win where they replace the same window.
        {"IsPharma IsJewellery",
         {{"TStore_FrmDocAdd", "TStore_FrmDocAdd_Jewellery"},
          {"TStore_FrmDocOut", "TStore_FrmDocOut_Pharma"},
          {"TPurch_FrmPurchasesInv", "TPurch_FrmPurchasesInv_Pharma"},
          {"TSale_FrmSalesInv", "TSale_FrmSalesInv_Jewellery"},
          {"TSale_FrmSalesPOS", "TSale_FormPOS_Pharma"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Keys);
        Trades(QLatin1String(c.Keys));
        for (const auto &[base, trade] : c.Opens) {
            SCOPED_TRACE(base);
            const QString expected =
                FormClasses::Find(QLatin1String(trade)) ? QLatin1String(trade) : QLatin1String(base);
            QWidget *w = OpenFormClass(QLatin1String(base), nullptr);
            ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
            Forms.emplace_back(w);
            EXPECT_EQ(FormClassNameOf(w), expected);
        }
        for (auto &f : Forms)
            if (f)
                f->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(PharmaWindowsTest, WithoutTheKeyNoPharmacyWindowIsRegistered)
{
    for (const char *keys : {"", "IsJewellery IsCars", "IsOptics"}) {
        SCOPED_TRACE(keys);
        Trades(QLatin1String(keys));
        for (const char *c : PharmaClasses)
            EXPECT_EQ(FormClasses::Find(QLatin1String(c)), nullptr) << c;
        // The sales invoice is the general one, or the jewellery one under its key.
        const bool jewellery = QLatin1String(keys).contains(QLatin1String("IsJewellery"));
        QWidget *w = OpenFormClass(QStringLiteral("TSale_FrmSalesInv"), nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w),
                  jewellery ? QStringLiteral("TSale_FrmSalesInv_Jewellery") : QStringLiteral("TSale_FrmSalesInv"));
    }
}

// A medicine line whose serial number or batch was taken away (typed by its code it starts
// with the batch in stock and the serial "0"): the save tells which one is missing (it once
// did nothing at all), and goes through once both are there.
TEST_F(PharmaWindowsTest, AMedicineLineWithoutSerialOrBatchSaysWhatItLacks)
{
    ASSERT_GT(Buy(Medicine(QStringLiteral("M1")), QStringLiteral("B1"), TodayDayNumber() + 100, 3), 0);
    auto *f = Open<TSale_FrmSalesInv_Pharma>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("M1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    f->Sd()->SimplePaymentCash();
    TStoreDetItem *line = Lines(f)->Items(0);
    line->SetUnitQty(M("1"));
    const struct
    {
        const char *Serial, *Batch, *Told;
    } steps[] = {{"", "", "The batch number of the item M1 is missing"},
                 {"SN1", "", "The batch number of the item M1 is missing"},
                 {"", "B1", "The medicine serial number is not valid"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Told);
        line->SetMedicineSN(QLatin1String(s.Serial));
        line->SetBatchNo(QLatin1String(s.Batch));
        Shown.clear();
        f->DoCtrlKey('S');
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QLatin1String(s.Told))) << Shown.join(QLatin1Char('|')).toStdString();
    }
    line->SetMedicineSN(QStringLiteral("SN1"));
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
}

// A medicine typed by its code at the pharmacy's till (no pack scanned) is offered the
// batches its store holds, the first to expire first with what each holds, the first one
// chosen; the cashier takes another with the arrow and Enter, and the sale goes out of that
// batch with its expiry, without a serial number typed (it stands as "0"): in both languages.
TEST_F(PharmaWindowsTest, AMedicineTypedAtTheTillIsSoldFromABatchItOffers)
{
    const quint32 med = Medicine(QStringLiteral("M40"));
    const int today = TodayDayNumber();
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 400, 5), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 100, 2), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B3"), today + 200, 7), 0);
    // The till's man is a cashier.
    ManId = Worker(QStringLiteral("C1"), 5, 1);
    const struct
    {
        TLangOption Lang;
        const char *Title, *Caption, *B3Before, *Left, *File;
    } cases[] = {{loLatin, "Batches in stock", "Batch", "7", "B1:5,B2:2,B3:6", "pharmacy-till-batches-en.png"},
                 {loArabic, "التشغيلات في المخزون", "التشغيلة", "6", "B1:5,B2:2,B3:5", "pharmacy-till-batches-ar.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FormPOS_Pharma>();
        f->Sd()->SetDocMan(ManId);
        QStringList offered;
        QString title, caption;
        AnswerBatches(offered, title, caption, {Qt::Key_Down, Qt::Key_Return}, QLatin1String(c.File));
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(f->GridManager()->FieldIndexToGridCol(sgfCode), 1);
        d.Type(QStringLiteral("M40"));
        d.Key(Qt::Key_Return);
        Reactivate(f);
        // The cashier goes on with the quantity.
        d.GoTo(f->GridManager()->FieldIndexToGridCol(sgfQty), 1);
        d.Type(QStringLiteral("1"));
        d.Key(Qt::Key_Return);
        EXPECT_EQ(offered, (QStringList{Offer("B2", today + 100, "2"), Offer("B3", today + 200, c.B3Before),
                                        Offer("B1", today + 400, "5")}));
        EXPECT_EQ(title, QString::fromUtf8(c.Title));
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
        TStoreDetItem *line = f->GetPOSDoc()->Items()->Items(0);
        EXPECT_EQ(BatchOf(line), QStringLiteral("B3|%1|0").arg(today + 200));
        EXPECT_EQ(line->UnitQty(), M("1"));
        Shown.clear();
        f->btnF5Click();
        const QString id = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304"));
        ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BatchNo, '|', Expire, '|', SrNo) FROM doc_det WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("B3|%1|0").arg(today + 200));
        EXPECT_EQ(Batches(med), QLatin1String(c.Left));
        EXPECT_EQ(f->GetPOSDoc()->DocId(), 0) << "the next sale starts";
        f->close();
    }
}

// A medicine touched at either touch till is sold from a batch in stock, as at the keyboard
// till (both tills added it without a batch, and the save was refused at a till with no batch
// cell): the batches window offers what the store holds, the first not yet expired chosen
// first and an expired batch marked so; the second till's touch grows the line while its
// batch holds one more, then offers what is left. A medicine of which no batch is held is told
// in words and adds nothing. Each sale is saved with its batches.
TEST_F(PharmaWindowsTest, AMedicineTouchedAtEitherTouchTillIsSoldFromABatchInStock)
{
    const quint32 med = Medicine(QStringLiteral("T50"));
    const quint32 none = Medicine(QStringLiteral("T51"));
    const int today = TodayDayNumber();
    Answer = msbYes;
    ASSERT_GT(Buy(med, QStringLiteral("E0"), today - 10, 3), 0) << Shown.join(QLatin1Char('|')).toStdString();
    Answer = msbNo;
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 5), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 100, 2), 0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatCode, ItemCatNameA, ItemCatNameL) VALUES ('TC', "
                                  "'أدوية', 'Medicines')")),
              1);
    const quint32 cat = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=%1 WHERE ItemId IN (%2, %3)")
                       .arg(QString::number(cat), QString::number(med), QString::number(none))),
              2);
    ManId = Worker(QStringLiteral("C1"), 5, 1);
    const auto expiredOffer = [today](TLangOption Lang) {
        return QStringLiteral("E0|%1 (%2)|3").arg(DateToStr(today - 10), Lang == loArabic
                                                                            ? QStringLiteral("منتهية الصلاحية")
                                                                            : QStringLiteral("expired"));
    };
    const auto savedLines = [this](qint64 Id) {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire) "
                                     "ORDER BY DetId) FROM doc_det WHERE DocId=%1")
                          .arg(Id));
    };
    QStringList offered;
    QString title, caption;

    {
        SCOPED_TRACE("the first touch till, in English");
        UseLanguage(loLatin);
        ItemCatsList()->Load();
        auto *f = Open<TSale_FrmSalesPOSTouch>();
        f->Sd()->SetDocMan(ManId);
        const auto touchItem = [f](const char *Code) {
            for (int r = 0; r < f->CatItemsModel->rowCount(); ++r)
                if (f->CatItemsModel->index(r, 0).data().toString().startsWith(QLatin1String(Code) + QLatin1Char('\t'))) {
                    const QRect at = f->LstCatItems->visualRect(f->CatItemsModel->index(r, 0));
                    QTest::mouseClick(f->LstCatItems->viewport(), Qt::LeftButton, {}, at.center());
                    return true;
                }
            return false;
        };
        int catRow = -1;
        for (int r = 0; r < f->CatsModel->rowCount(); ++r)
            if (f->CatsModel->index(r, 0).data(Qt::UserRole + 1).toUInt() == cat)
                catRow = r;
        ASSERT_GE(catRow, 0);
        QTest::mouseClick(f->LstCats->viewport(), Qt::LeftButton, {},
                          f->LstCats->visualRect(f->CatsModel->index(catRow, 0)).center());
        // Nothing of T51 in stock: told, no line.
        ASSERT_TRUE(touchItem("T51"));
        Shown.clear();
        QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("This store holds no batch of the item T51")))
            << Shown.join(QLatin1Char('|')).toStdString();
        // Two of T50: offered from B2 (the first not yet expired); the cashier takes B1.
        ASSERT_TRUE(touchItem("T50"));
        QTest::mouseClick(f->LblQtyPlus, Qt::LeftButton);
        AnswerBatches(offered, title, caption, {Qt::Key_Down, Qt::Key_Return},
                      QStringLiteral("pharmacy-touch-till-batches-en.png"));
        QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
        Reactivate(f);
        EXPECT_EQ(offered, (QStringList{expiredOffer(loLatin), Offer("B2", today + 100, "2"),
                                        Offer("B1", today + 300, "5")}));
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
        EXPECT_EQ(BatchOf(f->GetPOSDoc()->Items()->Items(0)), QStringLiteral("B1|%1|0").arg(today + 300));
        EXPECT_EQ(f->GetPOSDoc()->Items()->Items(0)->UnitQty(), M("2"));
        f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-pharmacy-touch-till-en.png"));
        Shown.clear();
        f->btnF5Click();
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304")).toLongLong();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(savedLines(id), QStringLiteral("B1:2:%1").arg(today + 300));
        EXPECT_EQ(Batches(med), QStringLiteral("B1:3,B2:2,E0:3"));
        f->close();
    }
    {
        SCOPED_TRACE("the second touch till, in Arabic");
        UseLanguage(loArabic);
        ItemCatsList()->Load();
        auto *f = Open<TSale_FrmSalesPOSTouch2>();
        f->Sd()->SetDocMan(ManId);
        const auto button = [f](QWidget *Panel, quint32 Id) -> QToolButton * {
            for (QToolButton *b : f->PageButtons(Panel))
                if (b->property("Tag").toUInt() == Id)
                    return b;
            return nullptr;
        };
        QToolButton *catKey = button(f->PanCats, cat);
        ASSERT_NE(catKey, nullptr);
        QTest::mouseClick(catKey, Qt::LeftButton);
        QToolButton *itemKey = button(f->PanItems, med);
        ASSERT_NE(itemKey, nullptr);
        // The first touch takes B2, the one offered first.
        AnswerBatches(offered, title, caption, {Qt::Key_Return}, QStringLiteral("pharmacy-touch-till-batches-ar.png"));
        QTest::mouseClick(itemKey, Qt::LeftButton);
        Reactivate(f);
        EXPECT_EQ(offered, (QStringList{expiredOffer(loArabic), Offer("B2", today + 100, "2"),
                                        Offer("B1", today + 300, "3")}));
        EXPECT_EQ(title, QStringLiteral("التشغيلات في المخزون"));
        // The second grows the line: B2 holds two.
        int asked = 0;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&asked] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++asked;
                w->close();
            }
        });
        guard.start(10);
        QTest::mouseClick(itemKey, Qt::LeftButton);
        guard.stop();
        EXPECT_EQ(asked, 0);
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
        EXPECT_EQ(f->GetPOSDoc()->Items()->Items(0)->UnitQty(), M("2"));
        // The third: B2 is all on the line; what is left is offered for a line of its own.
        AnswerBatches(offered, title, caption, {Qt::Key_Return});
        QTest::mouseClick(itemKey, Qt::LeftButton);
        Reactivate(f);
        EXPECT_EQ(offered, (QStringList{expiredOffer(loArabic), Offer("B1", today + 300, "3")}));
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 2);
        EXPECT_EQ(BatchOf(f->GetPOSDoc()->Items()->Items(1)), QStringLiteral("B1|%1|0").arg(today + 300));
        f->grab().save(testenv::buildDir() + QStringLiteral("/screenshots-pharmacy-touch-till-ar.png"));
        Shown.clear();
        const qint64 before = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304")).toLongLong();
        f->btnF5Click();
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304")).toLongLong();
        ASSERT_GT(id, before) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(savedLines(id), QStringLiteral("B2:2:%1,B1:1:%2")
                                      .arg(QString::number(today + 100), QString::number(today + 300)));
        EXPECT_EQ(Batches(med), QStringLiteral("B1:2,E0:3"));
        EXPECT_EQ(StockAndBatches(med), QStringLiteral("5|5"));
        f->close();
    }
}

// A purchase return of a medicine takes the batch the user names among those in stock (its
// line started with a made-up batch "0", was offered nothing and took the 3 from a batch "0"
// that nobody received, B2 untouched): typed in the return window it is offered B1 and B2,
// and B2 chosen leaves B2; made from B2's purchase invoice it keeps the invoice line's batch.
// The stock held without a batch and B1 stay as they were.
TEST_F(PharmaWindowsTest, APurchaseReturnTakesTheBatchItNames)
{
    const int today = TodayDayNumber();
    const quint32 med = PlainItem(QStringLiteral("R1"));
    ASSERT_GT(Buy(med, QString(), 0, 20, today - 5), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeMedicine(med));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 100, 10), 0) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 b2Invoice = Buy(med, QStringLiteral("B2"), today + 200, 10);
    ASSERT_GT(b2Invoice, 0);
    ASSERT_EQ(Batches(med), QStringLiteral(":20,B1:10,B2:10"));
    const auto savedLine = [this](qint64 Id) {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire)) "
                                     "FROM doc_det WHERE DocId=%1")
                          .arg(Id));
    };

    // Typed in the return window: offered what the store holds of its batches, B2 chosen.
    auto *f = Open<TPurch_FrmInvReturn_Pharma>();
    auto *doc = dynamic_cast<TPharmaPurchaseDoc *>(f->GetPurchDoc());
    ASSERT_NE(doc, nullptr);
    doc->SalesData()->SetCustId(2);
    const auto col = [f](int Id) { return f->GridManager()->FieldIndexToGridCol(Id); };
    QStringList offered;
    QString title, caption;
    AnswerBatches(offered, title, caption, {Qt::Key_Down, Qt::Key_Return});
    SaleWinTest::EnterCode(f, col(sgfCode), 0, QStringLiteral("R1"));
    Reactivate(f);
    EXPECT_EQ(offered, (QStringList{Offer("B1", today + 100, "10"), Offer("B2", today + 200, "10")}));
    ASSERT_EQ(doc->Items()->Count(), 1);
    EXPECT_EQ(BatchOf(doc->Items()->Items(0)), QStringLiteral("B2|%1|0").arg(today + 200));
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(col(sgfQty), 1);
    d.Type(QStringLiteral("3"));
    d.Key(Qt::Key_Return);
    Shown.clear();
    f->DoCtrlKey('S');
    const qint64 typed = doc->DocId();
    ASSERT_GT(typed, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(savedLine(typed), QStringLiteral("B2:3:%1").arg(today + 200));
    EXPECT_EQ(Batches(med), QStringLiteral(":20,B1:10,B2:7"));
    f->close();

    // Made from B2's invoice ("New from document"): the line keeps B2.
    ScopedHook<TGetOtherDocIdFunc> pick;
    pick.Install(FGetOtherDocId, [b2Invoice](TModule *, int, int, qint64 &Id) {
        Id = b2Invoice;
        return true;
    });
    ScopedHook<StoreHooks::TPopupStoreDocFunc> rows;
    rows.Install(StoreHooks::DoPopupStoreDocFunc, [](TModule *, int, std::vector<bool> &Selection) {
        Selection.clear();
        return true;
    });
    auto *g = Open<TPurch_FrmInvReturn_Pharma>();
    auto *fromInvoice = dynamic_cast<TPharmaPurchaseDoc *>(g->GetPurchDoc());
    ASSERT_NE(fromInvoice, nullptr);
    g->MnuNewFromDoc->trigger();
    ASSERT_EQ(fromInvoice->Items()->Count(), 1);
    EXPECT_EQ(fromInvoice->Items()->Items(0)->BatchNo(), QStringLiteral("B2"));
    const guitest::GridDriver e{g->GridItems};
    e.GoTo(g->GridManager()->FieldIndexToGridCol(sgfQty), 1);
    e.Type(QStringLiteral("2"));
    e.Key(Qt::Key_Return);
    Shown.clear();
    g->DoCtrlKey('S');
    const qint64 copied = fromInvoice->DocId();
    ASSERT_GT(copied, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(savedLine(copied), QStringLiteral("B2:2:%1").arg(today + 200));
    EXPECT_EQ(Batches(med), QStringLiteral(":20,B1:10,B2:5"));
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("35|35"));
}

// An item kept by expiry date that is no medicine, 40 held without a batch and 12 bought in
// batch H3-2410: sold on an invoice it takes a batch it holds (the only one, without asking),
// saved with the batch and its expiry, and the stock takes it from H3-2410 (it was offered no
// batch and saved with its expiry only: H3-2410 kept its 12 beside a line of -1 without a
// batch). A second line left without a batch takes the one of its expiry at the save.
TEST_F(PharmaWindowsTest, AnItemKeptByExpirySoldOnAnInvoiceTakesABatchItHolds)
{
    const int today = TodayDayNumber();
    const quint32 item = KeptByExpiry(QStringLiteral("H1"));
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemType, '|', StoreMethod, '|', Nature) FROM stor_items WHERE "
                                    "ItemId=%1")
                         .arg(item)),
              QStringLiteral("4|4|%1").arg(int(inReadyProduct)));
    ASSERT_GT(Buy(item, QString(), today + 500, 40, today - 5), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(item, QStringLiteral("H3-2410"), today + 300, 12), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Batches(item), QStringLiteral(":40,H3-2410:12"));

    auto *f = Open<TSale_FrmSalesInv_Pharma>();
    f->Sd()->SetDocMan(ManId);
    int asked = 0;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&asked] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            ++asked;
            w->close();
        }
    });
    guard.start(10);
    EnterCode(f, QStringLiteral("H1"));
    guard.stop();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(Lines(f)->Items(0)->BatchNo(), QStringLiteral("H3-2410"));
    EXPECT_EQ(Lines(f)->Items(0)->ExpireDate(), today + 300);
    Lines(f)->Items(0)->SetUnitQty(M("1"));
    // A second line, its batch taken away and its expiry H3-2410's: the save gives it the batch.
    Lines(f)->Add(item)->SetUnitQty(M("2"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    Lines(f)->Items(1)->SetBatchNo(QString());
    Lines(f)->Items(1)->SetExpireDate(today + 300);
    f->Sd()->SimplePaymentCash();
    Shown.clear();
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire) "
                                    "ORDER BY DetId) FROM doc_det WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("H3-2410:1:%1,H3-2410:2:%1").arg(today + 300));
    EXPECT_EQ(Batches(item), QStringLiteral(":40,H3-2410:9"));
    EXPECT_EQ(StockAndBatches(item), QStringLiteral("49|49"));
}

// The same in the pharmacy's sales invoice: the batch of the pack in hand typed over the one
// chosen goes with its own expiry; a second line of the item is offered what the first line
// left of each batch; one whose offer was cancelled is offered the batches again in its
// expiry cell; the invoice is saved without a serial number typed. The only batch in stock
// is taken without asking.
TEST_F(PharmaWindowsTest, AMedicineTypedInTheInvoiceIsSoldFromTheBatchesItOffers)
{
    const quint32 med = Medicine(QStringLiteral("M41"));
    const quint32 single = Medicine(QStringLiteral("M42"));
    const int today = TodayDayNumber();
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 3), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 100, 1), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B3"), today + 200, 2), 0);
    ASSERT_GT(Buy(single, QStringLiteral("S1"), today + 50, 4), 0);
    auto *f = Open<TSale_FrmSalesInv_Pharma>();
    f->Sd()->SetDocMan(ManId);
    ASSERT_GE(Col(f, sgfExpire), 0);
    QStringList offered;
    QString title, caption;

    AnswerBatches(offered, title, caption, {Qt::Key_Return});
    EnterCode(f, QStringLiteral("M41"));
    Reactivate(f);
    EXPECT_EQ(offered, (QStringList{Offer("B2", today + 100, "1"), Offer("B3", today + 200, "2"),
                                    Offer("B1", today + 300, "3")}));
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(BatchOf(Lines(f)->Items(0)), QStringLiteral("B2|%1|0").arg(today + 100));
    Lines(f)->Items(0)->SetUnitQty(M("1"));
    // The pack in hand is of B3: typed over, the line waits for B3's expiry.
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(Col(f, sgfBatchNo), 1);
    d.Type(QStringLiteral("B3"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(BatchOf(Lines(f)->Items(0)), QStringLiteral("B3|0|0"));

    // The second line: the first takes one of B3. Cancelled, the line has no batch; its
    // expiry cell offers them again.
    AnswerBatches(offered, title, caption, {Qt::Key_Escape});
    EnterCode(f, QStringLiteral("M41"));
    Reactivate(f);
    const QStringList left{Offer("B2", today + 100, "1"), Offer("B3", today + 200, "1"), Offer("B1", today + 300, "3")};
    EXPECT_EQ(offered, left);
    ASSERT_EQ(Lines(f)->Count(), 2);
    EXPECT_EQ(BatchOf(Lines(f)->Items(1)), QStringLiteral("|0|0"));
    offered.clear();
    AnswerBatches(offered, title, caption, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    d.GoTo(Col(f, sgfExpire), 2);
    d.Key(Qt::Key_Return);
    Reactivate(f);
    EXPECT_EQ(offered, left);
    EXPECT_EQ(BatchOf(Lines(f)->Items(1)), QStringLiteral("B1|%1|0").arg(today + 300));
    Lines(f)->Items(1)->SetUnitQty(M("2"));

    // One batch in stock: taken as typed, nothing asked.
    int asked = 0;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&asked] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            ++asked;
            w->close();
        }
    });
    guard.start(10);
    EnterCode(f, QStringLiteral("M42"));
    guard.stop();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(Lines(f)->Count(), 3);
    EXPECT_EQ(BatchOf(Lines(f)->Items(2)), QStringLiteral("S1|%1|0").arg(today + 50));
    Lines(f)->Items(2)->SetUnitQty(M("1"));

    f->Sd()->SimplePaymentCash();
    Shown.clear();
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire, "
                                    "':', SrNo) ORDER BY DetId) FROM doc_det WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("B3:1:%1:0,B1:2:%2:0,S1:1:%3:0")
                  .arg(QString::number(today + 200), QString::number(today + 300), QString::number(today + 50)));
    EXPECT_EQ(Batches(med), QStringLiteral("B1:1,B2:1,B3:1"));
    EXPECT_EQ(Batches(single), QStringLiteral("S1:3"));
}

TEST_F(PharmaWindowsTest, ADoctorTypedWhileTheServerIsAwayIsSavedOnceItIsBack)
{
    Item(QStringLiteral("S1"), 10);
    auto *f = Open<TSale_FrmSalesInv_Pharma>();
    const QString doctor = QStringLiteral("د. خالد");
    FillInvoice(f, QStringLiteral("S1"), doctor);
    f->Sd()->SimplePaymentCash();

    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    f->DoCtrlKey('S');
    EXPECT_EQ(f->SaleDoc()->DocId(), 0);
    EXPECT_EQ(f->EdtDoctor->text(), doctor) << "nothing typed is lost";
    EXPECT_EQ(f->PharmaDoc()->DoctorName(), doctor);

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCustomData FROM docs WHERE DocId=%1").arg(id)), doctor);
}

TEST_F(PharmaWindowsTest, APharmacyInvoiceInEnglishAndArabic)
{
    // The texts of the store and sales windows a company starts with.
    for (const char *seed : {"/sql/seed/06_stores_windows.sql", "/sql/seed/08_trade_sales_windows.sql"}) {
        QFile f(testenv::sourceDir() + QLatin1String(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << seed;
        TDbObject db(Engine.get());
        ASSERT_GE(db.ExecuteScript(QString::fromUtf8(f.readAll())), 0) << seed;
    }
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=474, MoneyOptions=255 WHERE DocTypeId=301")), 0);
    const struct
    {
        const char *Code, *NameA, *NameL;
        double Qty;
    } items[] = {{"M100", "باراسيتامول ٥٠٠ ملجم", "Paracetamol 500 mg", 2},
                 {"M200", "أموكسيسيلين ٢٥٠ ملجم", "Amoxicillin 250 mg", 1},
                 {"M300", "فيتامين د ١٠٠٠", "Vitamin D 1000", 3}};
    for (const auto &it : items) {
        const quint32 id = Item(QString::fromLatin1(it.Code), 18.5, 0, 13);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemId=%3")
                           .arg(QString::fromUtf8(it.NameA), QString::fromLatin1(it.NameL), QString::number(id))),
                  1);
        // The batch the invoices sell, bought first.
        ASSERT_GT(Buy(id, QStringLiteral("B24"), 47000, 10), 0) << Shown.join(QLatin1Char('|')).toStdString();
    }
    Party(QStringLiteral("C300"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='صيدلية الشفاء', CustNameL='Al Shifa Clinic' "
                                  "WHERE CustCode='C300'")),
              1);
    struct Case
    {
        TLangOption Lang;
        const char *File, *Doctor, *Label;
    } cases[] = {{loLatin, "pharmacy-sales-invoice-en.png", "Dr. Sara Al-Qahtani", "Doctor : "},
                 {loArabic, "pharmacy-sales-invoice-ar.png", "د. سارة القحطاني", "الطبيب : "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmSalesInv_Pharma>();
        f->resize(1100, 640);
        f->Sd()->SetDocMan(ManId);
        f->EdtOwnerCode->setText(QStringLiteral("C300"));
        Release(f->EdtOwnerCode, Qt::Key_Return);
        for (const auto &it : items) {
            EnterCode(f, QString::fromLatin1(it.Code));
            Lines(f)->Items(Lines(f)->Count() - 1)->SetUnitQty(Money::fromDouble(it.Qty));
            TStoreDetItem *l = Lines(f)->Items(Lines(f)->Count() - 1);
            l->SetDose(QStringLiteral("1x3"));
            // A medicine leaves with the serial number and batch of its pack.
            l->SetMedicineSN(QStringLiteral("SN") + QString::fromLatin1(it.Code));
            l->SetBatchNo(QStringLiteral("B24"));
            l->SetExpireDate(47000);
        }
        f->EdtDoctor->setText(QString::fromUtf8(c.Doctor));
        f->EdtDoctorExit();
        f->Sd()->SimplePaymentCash();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString() << " lines "
                                            << Lines(f)->Count() << " errors "
                                            << f->SaleDoc()->ErrorMsg().toStdString();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->LblDoctor->text(), QString::fromUtf8(c.Label));
        EXPECT_EQ(f->EdtDoctor->text(), QString::fromUtf8(c.Doctor));
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

// An expiry date typed as the cell shows it, with its slashes, is that date (it was read as
// 27/12/0320); the same in the document's date box, wherever it was clicked; a date that
// does not exist is refused in words and the cell keeps its date.
TEST_F(PharmaWindowsTest, AnExpiryTypedAsTheCellShowsItIsStoredAsTyped)
{
    Medicine(QStringLiteral("C1"));
    TPharmaPurchaseDoc *doc = nullptr;
    auto *f = PurchaseLine(QStringLiteral("C1"), doc);
    ASSERT_NE(doc, nullptr);
    const auto col = [f](int Id) { return f->GridManager()->FieldIndexToGridCol(Id); };
    TStoreDetItem *line = doc->Items()->Items(0);
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(col(sgfQty), 1);
    d.Type(QStringLiteral("5"));
    d.Key(Qt::Key_Return);
    ASSERT_GE(col(sgfExpire), 0);
    d.GoTo(col(sgfExpire), 1);
    d.Type(QStringLiteral("31/03/2027"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(line->ExpireDate(), int(EncodeDate(2027, 3, 31))) << DateToStr(line->ExpireDate()).toStdString();
    // A second date typed over it, the editor opened where the last typing ended.
    Shown.clear();
    d.GoTo(col(sgfExpire), 1);
    d.Type(QStringLiteral("31/02/2028"));
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("\"31/02/2028\" is not a date")))
        << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(doc->Items()->Count(), 1);
    line = doc->Items()->Items(0);
    EXPECT_EQ(line->ExpireDate(), int(EncodeDate(2027, 3, 31)));
    // With Hijri dates shown, the cell is typed as it shows the date: in Hijri.
    {
        ScopedHook<bool> hijri(IsHijriDate, true), can(CanHijriDate, true);
        const int day = int(EncodeDate(2027, 4, 30));
        EXPECT_EQ(f->GridItems->CellText(col(sgfExpire), 1), DateToStr(int(EncodeDate(2027, 3, 31))));
        d.GoTo(col(sgfExpire), 1);
        d.Type(DateToStr(day));
        d.Key(Qt::Key_Return);
        line = doc->Items()->Items(0);
        EXPECT_EQ(line->ExpireDate(), day) << DateToStr(day).toStdString() << " became "
                                           << DateToStr(line->ExpireDate()).toStdString();
        line->SetExpireDate(int(EncodeDate(2027, 3, 31)));
    }
    line->SetBatchNo(QStringLiteral("B1"));

    // The document's date box, clicked on its year.
    auto *date = f->findChild<TDateEdit *>(QStringLiteral("EdtDocDate"));
    ASSERT_NE(date, nullptr);
    const int today = TodayDayNumber();
    QDate yesterday = QDate(1899, 12, 30).addDays(today - 1);
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    guitest::typeText(date, yesterday.toString(QStringLiteral("dd/MM/yyyy")));
    f->GridItems->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->Data()->DocDate(), today - 1) << date->GetText().toStdString();

    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(doc->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Expire, '|', BatchNo) FROM doc_det WHERE DocId=%1").arg(doc->DocId())),
              QStringLiteral("%1|B1").arg(int(EncodeDate(2027, 3, 31))));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocDate FROM docs WHERE DocId=%1").arg(doc->DocId())).toInt(), today - 1);
}

// A batch the store never received is refused by name, in the window's language, and the
// item's stock stays the sum of its batches'; a batch held sells, within what it holds.
TEST_F(PharmaWindowsTest, ABatchNeverBoughtIsRefusedAndTheStockStaysItsBatches)
{
    const quint32 med = Medicine(QStringLiteral("M7"));
    const int expire = TodayDayNumber() + 300;
    ASSERT_GT(Buy(med, QStringLiteral("B1"), expire, 22), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(StockAndBatches(med), QStringLiteral("22|22"));
    // The sales invoice may sell beyond the stock; never from a batch that is not there.
    struct Case
    {
        TLangOption Lang;
        const char *Batch, *Qty, *Told;
    } cases[] = {
        {loLatin, "B9", "2", "The batch B9 of the item M7 was never received in this store"},
        {loArabic, "B9", "2", "التشغيلة B9 للصنف M7 لم تدخل هذا المستودع"},
        {loLatin, "", "2", "The batch number of the item M7 is missing"},
        {loArabic, "", "2", "رقم التشغيلة للصنف M7 غير موجود"},
    };
    for (const Case &c : cases)
        ExpectSaleRefused(med, QStringLiteral("M7"), c.Qty, c.Batch, c.Lang, c.Told, QStringLiteral("22|22"));
    UseLanguage(loLatin);
    // A line of the held batch without an expiry takes the batch's.
    auto *f = SellInWindow(QStringLiteral("M7"), QStringLiteral("2"), QStringLiteral("B1"));
    Lines(f)->Items(0)->SetExpireDate(0);
    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Expire FROM doc_det WHERE DocId=%1").arg(f->SaleDoc()->DocId())).toInt(),
              expire);
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("20|20"));
    // An issue that may not go below zero takes no more than the batch holds.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=0 WHERE DocTypeId=301")), 0);
    auto *more = SellInWindow(QStringLiteral("M7"), QStringLiteral("21"), QStringLiteral("B1"));
    Lines(more)->Items(0)->SetExpireDate(expire);
    Shown.clear();
    more->DoCtrlKey('S');
    EXPECT_EQ(more->SaleDoc()->DocId(), 0);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("The batch B1 of the item M7 holds only 20")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("20|20"));
}

// The pharmacy closes its year through the period-end window (the steps of the documents,
// the administration, the stores and the sales and purchases) and works in the new period.
class PharmaCloseTest : public PharmaWindowsTest
{
protected:
    void SetUp() override
    {
        PharmaWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        CloserModuleClasses() = TCloserModuleClassList();
        RegisterCloserModule<TMYCloseDocs>(CloserModules::Documents);
        RegisterCloserModule<TMYCloseAdmin>(CloserModules::Administration);
        RegisterStoresCloser();
        RegisterSalesClosers();
        Target = AppConsts::DbId + testdb::uniqueName(QStringLiteral("pharmaclose"));
    }
    void TearDown() override
    {
        CloserModuleClasses() = Saved;
        if (Engine) {
            Helper->SetWorkDb(DbName);
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Target));
        }
        PharmaWindowsTest::TearDown();
    }
    // The year ending on End closed through the period-end window's pages, then the new
    // period logged in as the log-in does.
    void CloseYearAndMoveIn(int End)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', '%1'), "
                                      "('EndDate', '%2'), ('Closed', '0') ON DUPLICATE KEY UPDATE "
                                      "SettingValue=VALUES(SettingValue)")
                           .arg(QString::number(End - 364), QString::number(End))),
                  0);
        Helper->GetSettings();
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        for (int step = 0; step < 6 && f->CurrentPage() != TJoin_FrmEndInterval::pgNewDb; ++step) {
            f->ChkOutRange->setChecked(true);
            f->btnNextClick();
        }
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(testdb::ToTheLastPage(f, Target));
        Shown.clear();
        f->btnNextClick();
        QCoreApplication::processEvents();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Shown[0].contains(Target.mid(AppConsts::DbId.size()))) << Shown[0].toStdString();
        Shown.clear();
        Helper->SetWorkDb(Target);
        Helper->GetSettings();
        CacheManager().OnCacheModifyEvent(0);
    }
    // The opening stock the close made for the item: batch, expiry (days from today, 0 for
    // none) and quantity of each line.
    QString OpeningLines(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.BatchNo, ':', IF(dd.Expire=0, 0, CAST(dd.Expire AS "
                                     "SIGNED) - %2), ':', ROUND(dd.UnitQty)) "
                                     "ORDER BY dd.BatchNo) FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE "
                                     "d.DocTypeId=202 AND dd.ItemId=%1")
                          .arg(QString::number(ItemId), QString::number(TodayDayNumber())));
    }
    // What the item's lines hold of a batch in store 1.
    QString BatchHolds(quint32 ItemId, const QString &Batch)
    {
        return Scalar(QStringLiteral("SELECT ROUND(SUM((UnitQty + BonusQty) * UnitFactor * Effect)) FROM doc_det WHERE "
                                     "StoreId=1 AND ItemId=%1 AND BatchNo='%2'")
                          .arg(QString::number(ItemId), Batch));
    }

    TCloserModuleClassList Saved = CloserModuleClasses();
    QString Target;
};

DUKANOR_EACH_CASE_IN_OWN_PROCESS(PharmaCloseTest);

// A medicine bought as B1 (10) and B2 (6) is carried into the new period by batch, each with
// its expiry; a sale of 2 of B1 there, its expiry taken from the batch, is saved, and the
// stock is what a hand counts: 14, B1 holding 8 and B2 6.
TEST_F(PharmaCloseTest, AMedicinesBatchesGoIntoTheNewPeriodAndSellThere)
{
    const quint32 med = Medicine(QStringLiteral("M8"));
    const int today = TodayDayNumber();
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 10, today - 2), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 400, 6, today - 2), 0) << Shown.join(QLatin1Char('|')).toStdString();
    CloseYearAndMoveIn(today - 1);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    EXPECT_EQ(OpeningLines(med), QStringLiteral("B1:300:10,B2:400:6"));
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("16|16"));

    auto *f = SellInWindow(QStringLiteral("M8"), QStringLiteral("2"), QStringLiteral("B1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetExpireDate(0);
    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Expire FROM doc_det WHERE DocId=%1").arg(f->SaleDoc()->DocId())).toInt(),
              today + 300);
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("14|14"));
    EXPECT_EQ(BatchHolds(med, QStringLiteral("B1")), QStringLiteral("8"));
    EXPECT_EQ(BatchHolds(med, QStringLiteral("B2")), QStringLiteral("6"));
    f->close();
}

// The new period's first lines are costed as a rebuild of the items costs them: a medicine
// with two batches, an item costed by moving average bought again after the end date (its
// later line costed again from the opening stock) and one bought only before it. The lines'
// costs, their running state, the batches' layers and the stock rows are those the stock
// rebuilder then works out from the same lines.
TEST_F(PharmaCloseTest, TheOpeningStockIsCostedAsARebuildCostsIt)
{
    const int today = TodayDayNumber();
    const auto plainItem = [](const QString &Code) -> quint32 {
        auto item = TStoreItem::Make<TStoreItem>();
        item->New();
        item->SetCode(Code);
        item->SetNameA(QStringLiteral("صنف ") + Code);
        item->SetNameL(QStringLiteral("Item ") + Code);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(5));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(10));
        EXPECT_TRUE(item->Save()) << item->ErrCode;
        return item->ItemId();
    };
    const quint32 med = Medicine(QStringLiteral("M10"));
    const quint32 later = plainItem(QStringLiteral("A10"));
    const quint32 once = plainItem(QStringLiteral("A11"));
    ASSERT_NE(later, 0u);
    ASSERT_NE(once, 0u);
    const struct
    {
        quint32 Item;
        const char *Batch;
        int Expire, Date;
        double Qty, Price;
    } buys[] = {{med, "B1", today + 300, today - 3, 10, 7},  {med, "B2", today + 400, today - 3, 6, 9},
                {later, "", 0, today - 3, 10, 4},             {later, "", 0, today - 2, 10, 6},
                {later, "", 0, today, 5, 8},                  {once, "", 0, today - 3, 4, 3}};
    for (const auto &b : buys)
        ASSERT_GT(Buy(b.Item, QLatin1String(b.Batch), b.Expire, b.Qty, b.Date, b.Price), 0)
            << Shown.join(QLatin1Char('|')).toStdString();
    CloseYearAndMoveIn(today - 1);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    const QString items = QStringLiteral("%1,%2,%3").arg(QString::number(med), QString::number(later), QString::number(once));
    const auto costs = [this, &items] {
        return Scalar(QStringLiteral("SELECT CONCAT_WS(' / ', (SELECT GROUP_CONCAT(CONCAT(DetId, ':', ROUND(UnitCost, 6), ':', "
                                     "IsDirty) ORDER BY DetId) FROM doc_det WHERE ItemId IN (%1)), (SELECT "
                                     "GROUP_CONCAT(CONCAT(DetId, ':', Qty, ':', Stock, ':', InQty, ':', ROUND(AvgCost, 6)) "
                                     "ORDER BY DetId) FROM doc_det_qty WHERE ItemId IN (%1)), (SELECT "
                                     "GROUP_CONCAT(CONCAT(ItemId, ':', DetId, ':', Qty, ':', Expire, ':', BatchNo) ORDER BY "
                                     "ItemId, DetId) FROM stor_store_items_det WHERE ItemId IN (%1)), (SELECT "
                                     "GROUP_CONCAT(CONCAT(ItemId, ':', Stock) ORDER BY ItemId) FROM stor_store_items WHERE "
                                     "StoreId=1 AND ItemId IN (%1)))")
                          .arg(items));
    };
    const QString closed = costs();
    // The close carries the old period's stock: 16 of the medicine, 25 and 4.
    EXPECT_TRUE(closed.endsWith(QStringLiteral("%1:16.000,%2:25.000,%3:4.000")
                                    .arg(QString::number(med), QString::number(later), QString::number(once))))
        << closed.toStdString();
    // The units' cost is the stores' rows' average, as the old period left both.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(n.ItemId, ':', ROUND(n.Cost, 6), ':', ROUND(o.Cost, 6)) ORDER "
                                    "BY n.ItemId) FROM stor_it_units AS n INNER JOIN `%1`.stor_it_units AS o ON o.Idx=n.Idx "
                                    "WHERE n.ItemId IN (%2)")
                         .arg(DbName, items)),
              QStringLiteral("%1:7.750000:7.750000,%2:5.600000:5.600000,%3:3.000000:3.000000")
                  .arg(QString::number(med), QString::number(later), QString::number(once)));
    TDbObject db(Engine.get());
    for (const quint32 item : {med, later, once}) {
        TTransactionGuard trans(Engine.get());
        ASSERT_TRUE(RebuildItemStock(db, item, 1, true)) << item;
        ASSERT_TRUE(trans.Commit());
    }
    EXPECT_EQ(costs(), closed);
}

// A count of a medicine whose batches differ both ways, 3 short on B1 and 3 over on B2, nets
// to nothing on the item; the year close still names it until both its shortage and its
// surplus are settled.
TEST_F(PharmaCloseTest, ACountWhoseBatchesCancelOutIsNamedUntilBothAreSettled)
{
    const quint32 med = Medicine(QStringLiteral("M9"));
    const int today = TodayDayNumber();
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 200, 10), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 300, 10), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('EndDate', '%1') ON "
                                  "DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                       .arg(today + 30)),
              0);
    auto cm = MakeModule<TInventoryModule>(qint16(DocTypeInventory), Engine.get());
    cm->SetPremissions(31);
    cm->UseStore(1);
    ASSERT_TRUE(cm->Doc()->New());
    ASSERT_TRUE(cm->Doc()->Save());
    const QString code = cm->Doc()->Data()->DocCode();
    auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), Engine.get());
    sm->SetPremissions(31);
    sm->SetWorkDoc(cm->Doc());
    ASSERT_TRUE(sm->Doc()->New());
    for (const auto &[batch, qty] : {std::pair{"B1", "7"}, std::pair{"B2", "13"}}) {
        TStoreDetItem *l = sm->Doc()->Items()->Add(med);
        ASSERT_NE(l, nullptr);
        l->SetBatchNo(QLatin1String(batch));
        l->SetUnitQty(M(qty));
    }
    ASSERT_TRUE(sm->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(cm->Doc()->FinishInventory());
    const auto named = [this, &code] {
        TYearCloser c(Engine.get());
        return c.DocumentsToSettle().join(QLatin1Char('|')).contains(code);
    };
    EXPECT_TRUE(named()) << "finished, nothing settled";
    ASSERT_GT(cm->MakeDocFixInventory(-1, true), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(named()) << "the surplus still due";
    ASSERT_GT(cm->MakeDocFixInventory(1, true), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(named());
    EXPECT_EQ(Batches(med), QStringLiteral("B1:7,B2:13"));
}

// Medicines bought in two batches, B1 10 at 55.38 and the dearer B2 at 57.44: the count
// finds M13 one short of B2, M14 one over of B2, and M15 one of B2 whose 2 packs were all
// sold. Each adjustment's line moves its pack at its own batch's cost, 57.44 (not the
// items' average 56.41): the stock value report of M13 and M14 then stands at what their
// documents add up to, to the cent, and so does the new year's opening stock.
TEST_F(PharmaCloseTest, ACountedBatchLeavesAndComesBackAtItsOwnCost)
{
    const int today = TodayDayNumber();
    const quint32 m13 = Medicine(QStringLiteral("M13")), m14 = Medicine(QStringLiteral("M14")),
                  m15 = Medicine(QStringLiteral("M15"));
    for (const quint32 item : {m13, m14, m15}) {
        ASSERT_GT(Buy(item, QStringLiteral("B1"), today + 200, 10, today - 3, 55.38), 0)
            << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_GT(Buy(item, QStringLiteral("B2"), today + 300, item == m15 ? 2 : 10, today - 3, 57.44), 0)
            << Shown.join(QLatin1Char('|')).toStdString();
    }
    auto *sale = SellInWindow(QStringLiteral("M15"), QStringLiteral("2"), QStringLiteral("B2"));
    Shown.clear();
    sale->DoCtrlKey('S');
    ASSERT_GT(sale->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    sale->close();

    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 count = f->Doc()->DocId();
    ASSERT_GT(CountedSheet(f, {{"M13", "B1", "10"},
                               {"M13", "B2", "9"},
                               {"M14", "B1", "10"},
                               {"M14", "B2", "11"},
                               {"M15", "B1", "10"},
                               {"M15", "B2", "1"}}),
              0)
        << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Totals.Edits[3]->text(), QStringLiteral("57.44")) << "the shortage's value";
    EXPECT_EQ(f->Totals.Edits[1]->text(), QStringLiteral("114.88")) << "the surplus's value";
    SettleInWindow(f, QStringLiteral("The settlement "));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(d.DocTypeId, ':', si.ItemCode, ':', dd.BatchNo, ':', "
                                    "ROUND(dd.UnitPrice, 4) ORDER BY d.DocTypeId, si.ItemCode) FROM doc_det AS dd INNER JOIN "
                                    "docs AS d ON d.DocId=dd.DocId INNER JOIN stor_items AS si ON si.ItemId=dd.ItemId WHERE "
                                    "d.OtherDocId=%1 AND d.DocTypeId IN (207, 208)")
                         .arg(count)),
              QStringLiteral("207:M14:B2:57.4400,207:M15:B2:57.4400,208:M13:B2:57.4400"));

    // What the documents of M13 and M14 add up to, line by line at their values.
    const QString items = QStringLiteral("%1,%2").arg(QString::number(m13), QString::number(m14));
    const auto documents = [this, &items] {
        return Money::fromString(Scalar(QStringLiteral("SELECT ROUND(SUM(dd.Effect * (dd.UnitPrice * dd.UnitQty - "
                                                        "dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount)), 4) "
                                                        "FROM doc_det AS dd WHERE dd.StoreId=1 AND dd.Effect<>0 AND "
                                                        "dd.ItemId IN (%1)")
                                             .arg(items)));
    };
    const Money booked = documents();
    EXPECT_EQ(booked, Money::fromString(QStringLiteral("2256.40")));
    // The stock value report of the two, as a person asks for it.
    RegisterStockValueForms();
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> search(
        FDoSearchForItemCond, [&items](QWidget *, TStoreItemSearchParams *P) {
            *P->SearchSql = QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemId IN (%1)").arg(items);
            return true;
        });
    auto *value = Open<TStore_FrmRepStorItemsVal>();
    value->CmbStores->setCurrentIndex(value->CmbStores->findData(1));
    ASSERT_GE(value->CmbStores->currentIndex(), 0);
    QTest::mouseClick(value->BtnDisplayReport, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(value->Grid1->CellText(0, 1), QStringLiteral("M13"));
    EXPECT_EQ(value->FooterText(1), MoneyFmt(booked));
    EXPECT_EQ(value->ItemsTotal(), booked);
    value->close();

    // The new year opens with the goods the documents add up to.
    CloseYearAndMoveIn(today);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    EXPECT_EQ(documents().rounded(2), booked);
}

// Stock that came into a period without batches (an item bought before it was made a
// medicine, or a year closed before batches were carried) is sold by the batch on the pack
// as long as it lasts; beyond it a document that may not go below zero is refused, saying
// what is left, in the window's language.
TEST_F(PharmaCloseTest, StockCarriedWithoutBatchesSellsByThePacksBatch)
{
    const int today = TodayDayNumber();
    const quint32 id = PlainItem(QStringLiteral("M9"));
    ASSERT_GT(Buy(id, QString(), 0, 10, today - 2), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeMedicine(id));
    CloseYearAndMoveIn(today - 1);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(OpeningLines(id), QStringLiteral(":0:10"));

    // A document that may not go below zero takes no more than that stock holds.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=0 WHERE DocTypeId=301")), 0);
    const std::pair<TLangOption, const char *> langs[] = {
        {loLatin, "The stock of the item M9 carried into this period without batches holds only 10 in this store"},
        {loArabic, "لم يبق من رصيد الصنف M9 المنقول إلى هذه الفترة بدون تشغيلات في هذا المستودع إلا 10"}};
    for (const auto &[lang, words] : langs) {
        SCOPED_TRACE(words);
        UseLanguage(lang);
        auto *more = SellInWindow(QStringLiteral("M9"), QStringLiteral("11"), QStringLiteral("B6"));
        ASSERT_EQ(Lines(more)->Count(), 1);
        Lines(more)->Items(0)->SetExpireDate(today + 200);
        Shown.clear();
        more->DoCtrlKey('S');
        EXPECT_EQ(more->SaleDoc()->DocId(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(words))) << Shown.join(QLatin1Char('|')).toStdString();
        more->close();
    }
    UseLanguage(loLatin);
    auto *f = SellInWindow(QStringLiteral("M9"), QStringLiteral("2"), QStringLiteral("B5"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetExpireDate(today + 200);
    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(Stock) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(id)),
              QStringLiteral("8"));
    f->close();
}

// A batch that expired before the document's date is bought and sold only after a yes.
TEST_F(PharmaWindowsTest, AnExpiredBatchIsSoldOnlyAfterTheUsersYes)
{
    const quint32 med = Medicine(QStringLiteral("X1"));
    const int expired = TodayDayNumber() - 17;
    Answer = msbNo;
    Shown.clear();
    EXPECT_EQ(Buy(med, QStringLiteral("E1"), expired, 5), 0) << "bought only after a yes";
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("These batches expired before the document's date")))
        << Shown.join(QLatin1Char('|')).toStdString();
    Answer = msbYes;
    ASSERT_GT(Buy(med, QStringLiteral("E1"), expired, 5), 0) << Shown.join(QLatin1Char('|')).toStdString();

    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = SellInWindow(QStringLiteral("X1"), QStringLiteral("1"), QStringLiteral("E1"));
        Lines(f)->Items(0)->SetExpireDate(expired);
        Answer = msbNo;
        Shown.clear();
        f->DoCtrlKey('S');
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        const QString asked = Shown.join(QLatin1Char('|'));
        EXPECT_TRUE(asked.contains(lang == loArabic ? QStringLiteral("انتهت صلاحية هذه التشغيلات")
                                                     : QStringLiteral("These batches expired before the document's date")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("X1 E1 (%1)").arg(DateToStr(expired)))) << asked.toStdString();
        f->close();
    }
    UseLanguage(loLatin);
    auto *f = SellInWindow(QStringLiteral("X1"), QStringLiteral("1"), QStringLiteral("E1"));
    Lines(f)->Items(0)->SetExpireDate(expired);
    Answer = msbYes;
    f->DoCtrlKey('S');
    EXPECT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("4|4"));
}

// A batch is never taken beyond what it holds on the document's date, even by a cash sale
// that may sell beyond the item's stock (11 of a batch of 10 was saved, and the item's stock
// and its batches' then told two stories); the refusal names the batch, what it holds and
// what the document takes, in the window's language. Within what they hold, each batch gives
// what its line takes, and the item's stock stays the sum of its batches'.
TEST_F(PharmaWindowsTest, ABatchIsNeverSoldBeyondWhatItHoldsOnTheDocumentsDate)
{
    const quint32 med = Medicine(QStringLiteral("M1"));
    const int today = TodayDayNumber();
    const int e1 = today + 200, e2 = today + 300;
    ASSERT_GT(Buy(med, QStringLiteral("B1"), e1, 10), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B2"), e2, 10), 0);
    // B0 comes in after B1, with the same expiry.
    ASSERT_GT(Buy(med, QStringLiteral("B0"), e1, 5), 0);
    ASSERT_EQ(StockAndBatches(med), QStringLiteral("25|25"));
    ASSERT_EQ(Batches(med), QStringLiteral("B0:5,B1:10,B2:10"));
    struct Case
    {
        TLangOption Lang;
        const char *Batch, *Qty;
        int DaysBack;
        const char *Told;
    } const cases[] = {
        {loLatin, "B1", "11", 0,
         "The batch B1 of the item M1 holds only 10 in this store on the document's date, and the document takes 11 "
         "of it"},
        {loArabic, "B1", "11", 0,
         "لم يبق من التشغيلة B1 للصنف M1 في هذا المستودع في تاريخ المستند إلا 10، والمستند يأخذ منها 11"},
        // A sale dated before the batch came in.
        {loLatin, "B2", "1", 1,
         "The batch B2 of the item M1 holds only 0 in this store on the document's date, and the document takes 1 of "
         "it"},
    };
    for (const Case &c : cases)
        ExpectSaleRefused(med, QStringLiteral("M1"), c.Qty, c.Batch, c.Lang, c.Told, QStringLiteral("25|25"), c.DaysBack);
    UseLanguage(loLatin);
    const struct
    {
        const char *Batch, *Qty, *Stock, *Left;
    } sales[] = {{"B0", "5", "20|20", "B1:10,B2:10"}, {"B1", "10", "10|10", "B2:10"}};
    for (const auto &s : sales) {
        SCOPED_TRACE(s.Batch);
        auto *f = SellInWindow(QStringLiteral("M1"), QLatin1String(s.Qty), QLatin1String(s.Batch));
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(StockAndBatches(med), QLatin1String(s.Stock));
        EXPECT_EQ(Batches(med), QLatin1String(s.Left));
        f->close();
    }
}

// Two tills take the last units of a batch at the same moment: the first holds its save
// open on its own connection until the second's save waits for it, then saves; the second,
// the pharmacy's invoice window, is refused in words instead of taking them too.
TEST_F(PharmaWindowsTest, TwoTillsCannotBothTakeABatchsLastUnits)
{
    const quint32 med = Medicine(QStringLiteral("M2"));
    const int expire = TodayDayNumber() + 200;
    ASSERT_GT(Buy(med, QStringLiteral("B1"), expire, 5), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B2"), expire + 30, 10), 0);

    // The first till: a sale of 4 of B1 that says nothing once saved (it runs beside the window).
    class TQuietSaleModule : public TNoteSaleModule
    {
    public:
        using TNoteSaleModule::TNoteSaleModule;
        void AfterDocSave() override {}
    };
    auto other = SecondEngine();
    ASSERT_TRUE(other && other->Connected());
    auto first = MakeModule<TQuietSaleModule>(qint16(TypeSale), other.get());
    first->SetPremissions(31);
    first->UseStore(1);
    TSaleDoc *d = first->Doc();
    ASSERT_TRUE(d && d->New());
    d->SalesData()->SetDocMan(ManId);
    TStoreDetItem *l = d->Items()->Add(med);
    ASSERT_NE(l, nullptr);
    l->SetUnitQty(M("4"));
    l->SetBatchNo(QStringLiteral("B1"));
    l->SetExpireDate(expire);
    l->SetMedicineSN(QStringLiteral("SN7"));
    // The second till: 4 of B1 too, in the window.
    auto *f = SellInWindow(QStringLiteral("M2"), QStringLiteral("4"), QStringLiteral("B1"));
    ASSERT_EQ(Lines(f)->Count(), 1);

    const QString windowId = ConnectionId(Engine.get());
    std::latch saved(1);
    std::atomic<bool> windowDone{false};
    bool firstSaved = false;
    std::thread till([&] {
        TTransactionGuard trans(other.get());
        firstSaved = d->Save();
        saved.count_down();
        // Committed once the window's save waits on its locks (or once it ended without).
        while (firstSaved && !windowDone && !LockWaiting(other.get(), windowId))
            std::this_thread::yield();
        if (firstSaved)
            firstSaved = trans.Commit();
    });
    saved.wait();
    Shown.clear();
    f->DoCtrlKey('S');
    windowDone = true;
    till.join();
    ASSERT_TRUE(firstSaved) << first->Notified.value(0);
    EXPECT_EQ(f->SaleDoc()->DocId(), 0);
    EXPECT_TRUE(Shown.join(QLatin1Char('|'))
                    .contains(QStringLiteral("The batch B1 of the item M2 holds only 1 in this store on the document's "
                                             "date, and the document takes 4 of it")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("11|11"));
    EXPECT_EQ(Batches(med), QStringLiteral("B1:1,B2:10"));
}

// A pharmacy counts a medicine batch by batch on a sheet of the count window, a batch the
// store never had among them (found on the shelf, with the expiry on its packs). Finished
// and settled from the window, the store holds what was counted of each batch: the shortage
// adjustment takes from the batch counted short, the surplus one adds the batch found, each
// at its batch's expiry (the shortage adjustment was refused, its lines without a batch, and
// the count could not be settled). A count is settled once.
TEST_F(PharmaWindowsTest, ACountOfAMedicineIsSettledBatchByBatch)
{
    const quint32 med = Medicine(QStringLiteral("M3"));
    const int today = TodayDayNumber();
    const int e1 = today + 200, e2 = today + 300, e3 = int(EncodeDate(2028, 12, 31));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), e1, 10), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B2"), e2, 10), 0);
    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 count = f->Doc()->DocId();
    TStore_FrmDocSubInventory *s = f->SubForm();
    const auto col = [s](int Id) { return s->GridManager()->FieldIndexToGridCol(Id); };
    ASSERT_GE(col(sgfBatchNo), 0) << "the sheet has the batch column";
    ASSERT_GE(col(sgfExpire), 0) << "and the expiry column";
    const guitest::GridDriver d{s->GridItems};
    const struct
    {
        const char *Batch, *Qty;
    } counted[] = {{"B1", "7"}, {"B2", "10"}, {"B3", "2"}};
    for (int i = 0; i < 3; ++i) {
        const int row = i + 1;
        d.GoTo(col(sgfCode), row);
        d.Type(QStringLiteral("M3"));
        d.Key(Qt::Key_Return);
        d.GoTo(col(sgfBatchNo), row);
        d.Type(QLatin1String(counted[i].Batch));
        d.Key(Qt::Key_Return);
        d.GoTo(col(sgfQty), row);
        d.Type(QLatin1String(counted[i].Qty));
        d.Key(Qt::Key_Return);
    }
    auto *sheet = dynamic_cast<TStoreDoc *>(s->Doc());
    ASSERT_EQ(sheet->Items()->Count(), 3) << Shown.join(QLatin1Char('|')).toStdString();
    // The batch the store never had comes in at the expiry on its packs, which only the
    // sheet can give.
    Shown.clear();
    s->DoCtrlKey('S');
    EXPECT_EQ(s->Doc()->DocId(), 0);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("The expiry date of the batch B3 of the item M3 is missing")))
        << Shown.join(QLatin1Char('|')).toStdString();
    d.GoTo(col(sgfExpire), 3);
    d.Type(QStringLiteral("31/12/2028"));
    d.Key(Qt::Key_Return);
    Shown.clear();
    s->DoCtrlKey('S');
    const qint64 saved = s->Doc()->DocId();
    ASSERT_GT(saved, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The batches the store holds took their own expiry.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire ORDER BY "
                                    "BatchNo) FROM doc_det WHERE DocId=%1")
                         .arg(saved)),
              QStringLiteral("B1:7:%1,B2:10:%2,B3:2:%3").arg(e1).arg(e2).arg(e3));

    // Finished: the item counted 19 against 20, each batch's difference beside its name.
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(GridColCaptionAtPos(f->GridResult, 8), QStringLiteral("Batch"));
    for (const auto &[row, batch, diff] :
         {std::tuple{1, "B1", "-3"}, std::tuple{2, "B2", "0"}, std::tuple{3, "B3", "2"}}) {
        EXPECT_EQ(f->GridResult->CellText(8, row), QLatin1String(batch)) << row;
        EXPECT_EQ(f->GridResult->CellText(6, row), QLatin1String(diff)) << row;
    }
    SettleInWindow(f, QStringLiteral("The settlement "));
    const QString adjusted = QStringLiteral("SELECT GROUP_CONCAT(dd.BatchNo, ':', CAST(dd.UnitQty AS DOUBLE), ':', dd.Expire) "
                                            "FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE "
                                            "d.DocTypeId=%1 AND d.OtherDocId=%2");
    EXPECT_EQ(Scalar(adjusted.arg(DocTypeInventoryOut).arg(count)), QStringLiteral("B1:3:%1").arg(e1));
    EXPECT_EQ(Scalar(adjusted.arg(DocTypeInventoryAdd).arg(count)), QStringLiteral("B3:2:%1").arg(e3));
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("19|19"));
    EXPECT_EQ(Batches(med), QStringLiteral("B1:7,B2:10,B3:2"));
    // Settled once.
    Shown.clear();
    QTest::mouseClick(f->BtnShortage, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(DocTypeInventoryOut)), 1);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("The count has already been adjusted")))
        << Shown.join(QLatin1Char('|')).toStdString();
}

// A medicine held in three batches (B005A 36 at 9.00, P1 7 at 11.00, P2 10 at 12.00) is
// counted on P2 alone, beside plain items A12 (counted one over) and A13. Finish names the
// two batches the sheet left out with what taking them as 0 would write off at their own
// costs (36 x 9 + 7 x 11 = 401). Yes keeps them: only P2's shortage and A12's surplus are
// settled, and the box after the shortage says the surplus is still to settle. A second
// count leaves A13 out too and is answered No: what its question names, the item and the
// batches (3 x 8 + 401 = 425), is taken as counted 0, as its words say. In English, then
// in Arabic.
TEST_F(PharmaWindowsTest, ACountOfOneBatchKeepsTheOtherBatchesUnlessTakenAsZero)
{
    const int today = TodayDayNumber();
    const quint32 med = Medicine(QStringLiteral("M12"));
    const quint32 plain = PlainItem(QStringLiteral("A12")), left = PlainItem(QStringLiteral("A13"));
    const struct
    {
        quint32 Item;
        const char *Batch;
        int Expire;
        double Qty, Price;
    } buys[] = {{med, "B005A", today + 200, 36, 9}, {med, "P1", today + 300, 7, 11}, {med, "P2", today + 400, 10, 12},
                {plain, "", 0, 5, 8},             {left, "", 0, 3, 8}};
    for (const auto &b : buys)
        ASSERT_GT(Buy(b.Item, QLatin1String(b.Batch), b.Expire, b.Qty, 0, b.Price), 0)
            << Shown.join(QLatin1Char('|')).toStdString();
    const auto finish = [this](TStore_FrmDocFormInventoryNew *F, TMsgBoxButton Reply) {
        Shown.clear();
        Answer = Reply;
        QTest::mouseClick(F->BtnFinish, Qt::LeftButton);
        QCoreApplication::processEvents();
        Answer = msbYes;
    };
    const auto settle = [this](QPushButton *B) {
        Shown.clear();
        QTest::mouseClick(B, Qt::LeftButton);
        QCoreApplication::processEvents();
        return Shown.value(Shown.size() - 1);
    };

    // Counted with what the sheet names: P2 one short, A12 one over, A13 as booked.
    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 first = f->Doc()->DocId();
    ASSERT_GT(CountedSheet(f, {{"M12", "P2", "9"}, {"A12", "", "6"}, {"A13", "", "3"}}), 0)
        << Shown.join(QLatin1Char('|')).toStdString();
    finish(f, msbYes);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString store = Scalar(QStringLiteral("SELECT StoreNameL FROM stor_stores WHERE StoreId=1"));
    EXPECT_EQ(Shown[0], MsgText("NotifyInventUnnamedStock", loLatin)
                            .arg(QStringLiteral("M12 B005A (36), M12 P1 (7)"), store, QStringLiteral("401.00")));
    ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone) << Shown.join(QLatin1Char('|')).toStdString();
    // Code, batch, difference and value: the batches no sheet named are not in the result.
    const QStringList result[] = {{QStringLiteral("A12"), QString(), QStringLiteral("1"), QStringLiteral("8.00")},
                                  {QStringLiteral("A13"), QString(), QStringLiteral("0"), QStringLiteral("0.00")},
                                  {QStringLiteral("M12"), QStringLiteral("P2"), QStringLiteral("-1"), QStringLiteral("-12.00")},
                                  {QString(), QString(), QString(), QString()}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(f->GridResult->CellText(std::array{1, 8, 6, 7}[size_t(c)], r + 1), result[r][c])
                << "row " << r + 1 << " column " << c;
    EXPECT_EQ(f->Totals.Edits[3]->text(), QStringLiteral("12.00")) << "the shortage's value";
    // The shortage settled first: its box says that the surplus is still to settle; the
    // surplus's says the store holds what was counted.
    QString told = settle(f->BtnShortage);
    EXPECT_EQ(told, MsgText("NotifyInventSettledSurplusDue", loLatin)
                        .replace(QStringLiteral("%s"), AdjustmentOf(first, DocTypeInventoryOut)));
    told = settle(f->BtnSurplus);
    EXPECT_EQ(told, MsgText("NotifyInventSettled", loLatin)
                        .replace(QStringLiteral("%s"), AdjustmentOf(first, DocTypeInventoryAdd)));
    EXPECT_EQ(Batches(med), QStringLiteral("B005A:36,P1:7,P2:9"));
    EXPECT_EQ(StockOf(plain), QStringLiteral("6"));
    EXPECT_EQ(StockOf(left), QStringLiteral("3"));
    f->close();

    // Counted again without A13, answered No to both: what each question names is taken as
    // counted 0, the counted medicine's unnamed batches asked apart from the item nobody counted.
    UseLanguage(loArabic);
    f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 second = f->Doc()->DocId();
    ASSERT_GT(CountedSheet(f, {{"M12", "P2", "9"}, {"A12", "", "6"}}), 0) << Shown.join(QLatin1Char('|')).toStdString();
    finish(f, msbNo);
    ASSERT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    const QString storeA = Scalar(QStringLiteral("SELECT StoreNameA FROM stor_stores WHERE StoreId=1"));
    EXPECT_EQ(Shown[0], MsgText("NotifyInventUnnamedStock", loArabic)
                            .arg(QStringLiteral("M12 B005A (36)، M12 P1 (7)"), storeA, QStringLiteral("401.00")));
    EXPECT_EQ(Shown[1], MsgText("NotifyInventUncountedItems", loArabic)
                            .arg(QStringLiteral("A13 (3)"), storeA, QStringLiteral("24.00")));
    const QStringList zero[] = {{QStringLiteral("A13"), QString(), QStringLiteral("-3")},
                                {QStringLiteral("M12"), QStringLiteral("B005A"), QStringLiteral("-36")},
                                {QStringLiteral("M12"), QStringLiteral("P1"), QStringLiteral("-7")}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f->GridShortage->CellText(std::array{1, 8, 6}[size_t(c)], r + 1), zero[r][c])
                << "row " << r + 1 << " column " << c;
    told = settle(f->BtnShortage);
    EXPECT_EQ(told, MsgText("NotifyInventSettled", loArabic)
                        .replace(QStringLiteral("%s"), AdjustmentOf(second, DocTypeInventoryOut)));
    EXPECT_EQ(Batches(med), QStringLiteral("P2:9"));
    EXPECT_EQ(StockOf(plain), QStringLiteral("6"));
    EXPECT_EQ(StockOf(left), QStringLiteral("0"));
}

// A pack's GS1 code of the item: its GTIN, expiry, batch and serial number.
QString PackCode(const char *Batch, const char *Serial)
{
    return QStringLiteral("(01)09506000134352(17)300630(10)%1(21)%2").arg(QLatin1String(Batch), QLatin1String(Serial));
}

// Ten packs carried without a batch (bought before the item was made a medicine); two sold at
// the till by scanning packs of a batch the store never received, B9K7: the sale takes them
// from the carried stock. The shelf's eight packs (all B9K7) are counted by scanning: one pack
// scanned and the rest typed into its quantity, then one more scanned. The sheet names B9K7,
// which counts the stock without a batch: nothing of it is left unnamed, and finished with the
// answer the question proposes (the item nobody counted keeps its stock), the count finds no
// difference; the store holds the eight packs worth eight packs.
TEST_F(PharmaWindowsTest, ShelfPacksOfABatchNeverReceivedCountTheStockWithoutABatch)
{
    const int today = TodayDayNumber();
    const quint32 med = PlainItem(QStringLiteral("M30"));
    {
        auto item = TStoreItem::Make<TStoreItem>();
        ASSERT_TRUE(item->Load(med));
        ASSERT_TRUE(item->Units()->Items(0)->AddBarcode(QStringLiteral("09506000134352")));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
    }
    ASSERT_GT(Buy(med, QString(), 0, 10, today - 3, 8), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeMedicine(med));
    const quint32 other = PlainItem(QStringLiteral("A30"));
    ASSERT_GT(Buy(other, QString(), 0, 3, today - 3, 5), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // Two packs scanned at the till.
    ManId = Worker(QStringLiteral("C1"), 5, 1);
    {
        auto *f = Open<TSale_FormPOS_Pharma>();
        f->Sd()->SetDocMan(ManId);
        const guitest::GridDriver d{f->GridItems};
        for (int row : {1, 2}) {
            d.GoTo(f->GridManager()->FieldIndexToGridCol(sgfCode), row);
            d.Type(PackCode("B9K7", row == 1 ? "S1" : "S2"));
            d.Key(Qt::Key_Return);
        }
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 2) << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        f->btnF5Click();
        const QString id = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304"));
        ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(GROUP_CONCAT(DISTINCT BatchNo), ':', ROUND(SUM(UnitQty))) FROM "
                                        "doc_det WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("B9K7:2"));
        f->close();
    }
    EXPECT_EQ(StockOf(med), QStringLiteral("8"));

    // The shelf counted by scanning: a scanned pack's line counts the pack and takes the
    // quantity typed over it.
    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    TStore_FrmDocSubInventory *s = f->SubForm();
    auto *sheet = dynamic_cast<TStoreDoc *>(s->Doc());
    ASSERT_NE(sheet, nullptr);
    const auto col = [s](int Id) { return s->GridManager()->FieldIndexToGridCol(Id); };
    const guitest::GridDriver d{s->GridItems};
    d.GoTo(col(sgfCode), 1);
    d.Type(PackCode("B9K7", "S3"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(sheet->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sheet->Items()->Items(0)->BatchNo(), QStringLiteral("B9K7"));
    EXPECT_EQ(s->GridItems->CellText(col(sgfQty), 1), QStringLiteral("1")) << "the pack scanned";
    d.GoTo(col(sgfQty), 1);
    d.Type(QStringLiteral("7"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(sheet->Items()->Items(0)->UnitQty(), M("7")) << "typed over the scanned pack";
    d.GoTo(col(sgfCode), 2);
    d.Type(PackCode("B9K7", "S4"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(sheet->Items()->Count(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s->GridItems->CellText(col(sgfQty), 2), QStringLiteral("1"));
    Shown.clear();
    s->DoCtrlKey('S');
    const qint64 saved = s->Doc()->DocId();
    ASSERT_GT(saved, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE)) FROM doc_det WHERE "
                                    "DocId=%1")
                         .arg(saved)),
              QStringLiteral("B9K7:8"));

    // Finished with the answers proposed: only the item nobody counted is asked about.
    QStringList asked;
    QList<TMsgBoxDefButton> proposed;
    ScopedHook<TMsgBox> answers(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon,
                                                      const QString &, TMsgBoxDefButton Def, TMsgBoxModal, TMsgBoxLang,
                                                      TMsgBoxTextAlign) {
        asked << Msg;
        proposed << Def;
        return Buttons.contains(msbYes) && Def == msdButton1 ? msbYes : msbOk;
    });
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone)
        << asked.join(QLatin1Char('|')).toStdString();
    const QString store = Scalar(QStringLiteral("SELECT StoreNameL FROM stor_stores WHERE StoreId=1"));
    EXPECT_EQ(asked, QStringList{MsgText("NotifyInventUncountedItems", loLatin)
                                     .arg(QStringLiteral("A30 (3)"), store, QStringLiteral("15.00"))});
    EXPECT_EQ(proposed, QList<TMsgBoxDefButton>{msdButton1});
    // Code, batch, book, counted and difference: the stock without a batch, counted as B9K7.
    const int cols[] = {1, 8, 3, 5, 6};
    const QStringList row{QStringLiteral("M30"), QStringLiteral("No batch"), QStringLiteral("8"), QStringLiteral("8"),
                          QStringLiteral("0")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(f->GridResult->CellText(cols[c], 1), row[c]) << "column " << cols[c];
    EXPECT_EQ(f->GridResult->CellText(1, 2), QString()) << "one row";
    for (QPushButton *b : {f->BtnShortage, f->BtnSurplus}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Eight packs, worth eight packs at 8.00.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CAST(Stock AS DOUBLE), '|', ROUND(Stock * PPrice, 2)) FROM "
                                    "stor_store_items WHERE StoreId=1 AND ItemId=%1")
                         .arg(med)),
              QStringLiteral("8|64.00"));
    EXPECT_EQ(StockOf(other), QStringLiteral("3"));
}

// An item kept by expiry date that is no medicine: 40 packs bought without a batch, 12 in batch
// H3-2410; a sheet names H3-2410 (12). Finish count names the 40 packs without a batch before
// anything takes them as 0, apart from the item nobody counted, and what each answer does:
// kept, they keep their book stock; a second count takes them as counted 0 when told so, and
// keeps the item nobody counted when told that (in Arabic).
TEST_F(PharmaWindowsTest, ACountOnOneBatchNamesTheStockWithoutABatchAndTheOwnerDecidesApart)
{
    const int today = TodayDayNumber();
    const quint32 kept = KeptByExpiry(QStringLiteral("E40"));
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(Buy(kept, QString(), today + 100, 40, today - 3, 7), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(kept, QStringLiteral("H3-2410"), today + 300, 12, today - 2, 9), 0)
        << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 other = PlainItem(QStringLiteral("A40"));
    ASSERT_GT(Buy(other, QString(), 0, 3, today - 3, 5), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // The questions are answered as scripted; each is also shown as the user sees it and kept
    // as a picture ("screenshots-count-finish-<language>-<n>.png" in the build folder).
    QStringList asked;
    QList<TMsgBoxButton> replies;
    QString pictures;
    ScopedHook<TMsgBox> answers(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon,
                                                      const QString &Caption, TMsgBoxDefButton Def, TMsgBoxModal Modal,
                                                      TMsgBoxLang Lang, TMsgBoxTextAlign Align) {
        asked << Msg;
        if (replies.isEmpty())
            return msbYes;
        const QString file = testenv::buildDir()
                             + QStringLiteral("/screenshots-count-finish-%1-%2.png")
                                   .arg(pictures, QString::number(asked.size()));
        guitest::onNextModal([file](QWidget *W) {
            W->grab().save(file);
            QTest::keyClick(W, Qt::Key_Escape);
        });
        MsgBox2(Msg, Buttons, Icon, Caption, Def, Modal, Lang, Align);
        return replies.takeFirst();
    });
    const struct
    {
        TLangOption Lang;
        TMsgBoxButton Unnamed, Uncounted;
        const char *NoBatch, *Separator, *StoreName;
        const char *Shortage, *Left;
    } counts[] = {{loLatin, msbYes, msbYes, "No batch", ", ", "StoreNameL", "", "52"},
                  {loArabic, msbNo, msbYes, "بدون تشغيلة", "، ", "StoreNameA", "E40||-40|-280.00", "12"}};
    for (const auto &c : counts) {
        SCOPED_TRACE(c.Left);
        UseLanguage(c.Lang);
        auto *f = SavedCount();
        ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_GT(CountedSheet(f, {{"E40", "H3-2410", "12"}}), 0) << Shown.join(QLatin1Char('|')).toStdString();
        asked.clear();
        replies = {c.Unnamed, c.Uncounted};
        pictures = c.Lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
        QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone)
            << asked.join(QLatin1Char('|')).toStdString();
        const QString store =
            Scalar(QStringLiteral("SELECT %1 FROM stor_stores WHERE StoreId=1").arg(QLatin1String(c.StoreName)));
        ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(asked[0], MsgText("NotifyInventUnnamedStock", c.Lang)
                                .arg(QStringLiteral("E40 %1 (40)").arg(QString::fromUtf8(c.NoBatch)), store,
                                     QStringLiteral("280.00")));
        EXPECT_EQ(asked[1], MsgText("NotifyInventUncountedItems", c.Lang).arg(QStringLiteral("A40 (3)"), store,
                                                                               QStringLiteral("15.00")));
        // The shortage's rows (code, batch, difference, value): the stock without a batch when
        // taken as counted 0, nothing when kept.
        QStringList shortage;
        for (int r = 1; !f->GridShortage->CellText(1, r).isEmpty(); ++r)
            shortage << QStringLiteral("%1|%2|%3|%4").arg(f->GridShortage->CellText(1, r),
                                                          f->GridShortage->CellText(8, r) == QString::fromUtf8(c.NoBatch)
                                                              ? QString()
                                                              : f->GridShortage->CellText(8, r),
                                                          f->GridShortage->CellText(6, r), f->GridShortage->CellText(7, r));
        EXPECT_EQ(shortage.join(QLatin1Char(',')), QLatin1String(c.Shortage));
        for (QPushButton *b : {f->BtnShortage, f->BtnSurplus}) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(StockOf(kept), QLatin1String(c.Left));
        EXPECT_EQ(BatchHoldsOf(kept, QStringLiteral("H3-2410")), QStringLiteral("12"));
        EXPECT_EQ(StockOf(other), QStringLiteral("3")) << "the item nobody counted is kept";
        f->close();
    }
}

// A pharmacy's count read from a file with its batch and expiry columns: each batch goes on
// its own line (rows of one batch add up), a batch the store never had takes the file's
// expiry, an item that is no medicine comes in as before, and a medicine's row without a
// batch is refused, naming its row, unless the store holds stock of it without a batch,
// which the row then counts. The batches the file left out come in at what they hold, when
// asked for, the stock without a batch as what is left of it (10 bought before the item was
// a medicine, 2 sold since by the pack's batch). The sheet is then saved with those batches.
TEST_F(PharmaWindowsTest, ACountImportedFromAFileKeepsItsBatches)
{
    const quint32 med = Medicine(QStringLiteral("M5"));
    const quint32 plain = Item(QStringLiteral("P5")), left = Medicine(QStringLiteral("M6"));
    const quint32 noBatch = PlainItem(QStringLiteral("N8")), noBatchLeft = PlainItem(QStringLiteral("N9"));
    const int today = TodayDayNumber();
    const int e1 = today + 200, e2 = today + 300, e3 = int(EncodeDate(2028, 12, 31));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), e1, 10), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B2"), e2, 10), 0);
    ASSERT_GT(Buy(med, QStringLiteral("B4"), e2, 7), 0);
    ASSERT_GT(Buy(left, QStringLiteral("L1"), e1, 5), 0);
    for (const quint32 id : {noBatch, noBatchLeft}) {
        ASSERT_GT(Buy(id, QString(), 0, 10), 0) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(MakeMedicine(id));
    }
    auto *sale = SellInWindow(QStringLiteral("N9"), QStringLiteral("2"), QStringLiteral("B5"));
    Lines(sale)->Items(0)->SetExpireDate(e1);
    sale->DoCtrlKey('S');
    ASSERT_GT(sale->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    sale->close();
    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    TStore_FrmDocSubInventory *s = f->SubForm();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("count.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code;qty;batch;expiry\nM5;4;B1;\nM5;3;B2;\nM5;2;B1;\nM5;1;B3;31/12/2028\nM5;5;;\nP5;6;;\nN8;4;;\n");
    }
    RegisterImportInvCSV();
    ScopedHook<TItemsImportDlgFunc> window(StoreHooks::DoItemsImportDlg2, ShowItemsImportDlg);
    ScopedHook<std::function<void(const QStringList &)>> list(StoreHooks::ShowImportErrors,
                                                               [](const QStringList &Errors) { ShowImportErrorsWindow(Errors); });
    QString errors;
    guitest::onNextModal([&](QWidget *w) {
        auto *imp = qobject_cast<TStore_FrmImportInvCSV *>(w);
        ASSERT_NE(imp, nullptr) << w->metaObject()->className();
        imp->EdtRowStart->setText(QStringLiteral("2"));
        imp->EdtColBatch->setText(QStringLiteral("3"));
        imp->edtColExpire->setText(QStringLiteral("4"));
        imp->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
        imp->ChkAddMoreItems->setChecked(true);
        imp->FOpenFileDialog = [path](QWidget *, const QString &) { return path; };
        imp->BtnOpenFile->click();
        guitest::onNextModal([&](QWidget *shown) {
            if (auto *memo = shown->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                errors = memo->toPlainText();
            shown->close();
        });
        imp->BtnImport->click();
    });
    s->DoCtrlKey('I');
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.trimmed(),
              QStringLiteral("Error at line 0005 : The medicine M5 has no batch number: a medicine is counted batch by "
                             "batch; give the file's batch column in the import window's \"Batch number column\", or "
                             "fill in the batch in the file."));
    auto *sheet = dynamic_cast<TStoreDoc *>(s->Doc());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Items()->Count(), 8) << "a line per batch, and the item that is no medicine";

    Shown.clear();
    s->DoCtrlKey('S');
    const qint64 saved = s->Doc()->DocId();
    ASSERT_GT(saved, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemId, ':', BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire "
                                    "ORDER BY ItemId, BatchNo) FROM doc_det WHERE DocId=%1")
                         .arg(saved)),
              QStringLiteral("%1:B1:6:%2,%1:B2:3:%3,%1:B3:1:%4,%1:B4:7:%3,%5::6:0,%6:L1:5:%2,%7::4:0,%8::8:0")
                  .arg(med)
                  .arg(e1)
                  .arg(e2)
                  .arg(e3)
                  .arg(plain)
                  .arg(left)
                  .arg(noBatch)
                  .arg(noBatchLeft));
}

// A pharmacy of an older version kept a medicine's layers by expiry date alone: a sale of B0
// came out of B1, bought first with the same expiry. The first start rebuilds that medicine,
// and not the one whose rows were right; its batches hold what was sold of each, as a
// rebuild leaves them, and the next start changes nothing.
TEST_F(PharmaWindowsTest, AStartGivesAnOlderPharmacysBatchesWhatTheyHold)
{
    const quint32 med = Medicine(QStringLiteral("MG")), other = Medicine(QStringLiteral("MH"));
    const int e = TodayDayNumber() + 200;
    const qint64 b1 = Buy(med, QStringLiteral("B1"), e, 10), b0 = Buy(med, QStringLiteral("B0"), e, 10);
    ASSERT_GT(b1 * b0, 0);
    ASSERT_GT(Buy(other, QStringLiteral("B7"), e, 8), 0);
    for (const auto &[code, qty, batch] : {std::tuple{"MG", "5", "B0"}, std::tuple{"MH", "3", "B7"}}) {
        auto *f = SellInWindow(QLatin1String(code), QLatin1String(qty), QLatin1String(batch));
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', StoreMethod, StoreId, ItemId, DetId, "
                                        "CAST(Qty AS DOUBLE), Expire, BatchNo) ORDER BY ItemId, DetId) FROM "
                                        "stor_store_items_det");
    const QString built = Scalar(rows);
    EXPECT_EQ(Batches(med), QStringLiteral("B0:5,B1:10"));
    // The rows the older version left: the sale took from the first layer of the expiry date.
    const QString line = QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1");
    const auto older = [&] {
        ASSERT_GE(Exec(QStringLiteral("DELETE FROM stor_store_items_det WHERE ItemId=%1").arg(med)), 1);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_store_items_det (StoreMethod, StoreId, ItemId, DetId, Qty, "
                                      "Expire, BatchNo) VALUES (4, 1, %1, %2, 5, %3, 'B1'), (4, 1, %1, %4, 10, %3, 'B0')")
                           .arg(med)
                           .arg(Scalar(line.arg(b1)))
                           .arg(e)
                           .arg(Scalar(line.arg(b0)))),
                  2);
        ASSERT_EQ(Batches(med), QStringLiteral("B0:10,B1:5"));
    };
    ASSERT_NO_FATAL_FAILURE(older());

    bool finished = false;
    ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TStoreModule.UpgradeStockDetails"), &finished));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Batches(med), QStringLiteral("B0:5,B1:10"));
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("15|15"));
    EXPECT_EQ(Scalar(rows), built);
    TDbObject db(Engine.get());
    ASSERT_TRUE(RebuildItemStock(db, med, 1, false));
    EXPECT_EQ(Scalar(rows), built) << "what a rebuild makes";
    // The medicine whose rows were right is not rebuilt.
    ASSERT_NO_FATAL_FAILURE(older());
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='StockDetailsByBatch'")), 1);
    EXPECT_EQ(UpgradeStockDetails(db), 1);
    EXPECT_EQ(Scalar(rows), built);

    // The next start: nothing changes.
    ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TStoreModule.UpgradeStockDetails"), &finished));
    EXPECT_TRUE(finished);
    EXPECT_EQ(Scalar(rows), built);
}

// Two workstations settle the same count's shortage at the same moment: the first holds its
// save open until the second's waits for it; the second is refused once the first is saved,
// so the store's stock moves once.
TEST_F(PharmaWindowsTest, ACountSettledFromTwoWorkstationsIsSettledOnce)
{
    const quint32 med = Medicine(QStringLiteral("M4"));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), TodayDayNumber() + 200, 10), 0);
    auto cm = MakeModule<TInventoryModule>(qint16(DocTypeInventory), Engine.get());
    cm->SetPremissions(31);
    cm->UseStore(1);
    ASSERT_TRUE(cm->Doc()->New());
    ASSERT_TRUE(cm->Doc()->Save());
    const qint64 count = cm->Doc()->DocId();
    auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), Engine.get());
    sm->SetPremissions(31);
    sm->SetWorkDoc(cm->Doc());
    ASSERT_TRUE(sm->Doc()->New());
    TStoreDetItem *l = sm->Doc()->Items()->Add(med);
    ASSERT_NE(l, nullptr);
    l->SetBatchNo(QStringLiteral("B1"));
    l->SetUnitQty(M("7"));
    ASSERT_TRUE(sm->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(cm->Doc()->FinishInventory());

    // Each workstation on its own connection with the count open; what either tells the user
    // is kept (they run side by side).
    std::mutex told;
    QStringList said;
    ScopedHook<TMsgBox> record(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                     TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        std::lock_guard<std::mutex> lock(told);
        said << Msg;
        return msbYes;
    });
    auto firstDb = SecondEngine(), secondDb = SecondEngine();
    ASSERT_TRUE(firstDb && firstDb->Connected() && secondDb && secondDb->Connected());
    std::unique_ptr<TInventoryModule> ws[2];
    TEngineMySql *dbs[2] = {firstDb.get(), secondDb.get()};
    for (int i = 0; i < 2; ++i) {
        ws[i] = MakeModule<TInventoryModule>(qint16(DocTypeInventory), dbs[i]);
        ws[i]->SetPremissions(31);
        ws[i]->UseStore(1);
        ASSERT_TRUE(ws[i]->DocLoad(count));
    }
    const QString secondId = ConnectionId(secondDb.get());
    {
        TTransactionGuard trans(firstDb.get());
        ASSERT_GT(ws[0]->MakeDocFixInventory(-1, true), 0);
        std::atomic<bool> done{false};
        std::atomic<qint64> second{-1};
        std::thread there([&] {
            second = ws[1]->MakeDocFixInventory(-1, true);
            done = true;
        });
        // Until the second's save waits on the first's locks.
        while (!done && !LockWaiting(Engine.get(), secondId))
            std::this_thread::yield();
        EXPECT_TRUE(trans.Commit());
        there.join();
        EXPECT_EQ(second.load(), 0);
    }
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1 AND OtherDocId=%2").arg(DocTypeInventoryOut).arg(count)), 1);
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("7|7"));
    std::lock_guard<std::mutex> lock(told);
    EXPECT_TRUE(said.join(QLatin1Char('|')).contains(QStringLiteral("The count has already been adjusted")))
        << said.join(QLatin1Char('|')).toStdString();
}

// A date the expiry cell refuses leaves the cell as it was, empty (it became today's date
// without a word, and was saved so); the save then refuses the medicine without its expiry,
// naming it, in the window's language. Typed as the cell shows it, the date is saved.
TEST_F(PharmaWindowsTest, ARefusedExpiryLeavesTheLineWithoutOneAndTheSaveSaysSo)
{
    Medicine(QStringLiteral("C9"));
    struct Case
    {
        TLangOption Lang;
        const char *Refused, *Told;
    } const cases[] = {
        {loLatin, "\"31/3/27\" is not a date", "The expiry date of the batch B1 of the item C9 is missing"},
        {loArabic, "\"31/3/27\" ليس تاريخاً", "تاريخ صلاحية التشغيلة B1 للصنف C9 غير موجود"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Lang == loArabic ? "ar" : "en");
        UseLanguage(c.Lang);
        TPharmaPurchaseDoc *doc = nullptr;
        auto *f = PurchaseLine(QStringLiteral("C9"), doc);
        ASSERT_NE(doc, nullptr);
        const auto col = [f](int Id) { return f->GridManager()->FieldIndexToGridCol(Id); };
        const guitest::GridDriver d{f->GridItems};
        const std::pair<int, const char *> typed[] = {{sgfQty, "5"}, {sgfBatchNo, "B1"}};
        for (const auto &[field, text] : typed) {
            d.GoTo(col(field), 1);
            d.Type(QLatin1String(text));
            d.Key(Qt::Key_Return);
        }
        // An empty cell opened and closed takes no date.
        d.GoTo(col(sgfExpire), 1);
        d.Key(Qt::Key_Return);
        d.Key(Qt::Key_Return);
        EXPECT_EQ(doc->Items()->Items(0)->ExpireDate(), 0);
        Shown.clear();
        d.GoTo(col(sgfExpire), 1);
        d.Type(QStringLiteral("31/3/27"));
        d.Key(Qt::Key_Return);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Refused)))
            << Shown.join(QLatin1Char('|')).toStdString();
        // The cell is left: it keeps nothing of the program's own.
        d.GoTo(col(sgfQty), 1);
        EXPECT_EQ(doc->Items()->Items(0)->ExpireDate(), 0) << DateToStr(doc->Items()->Items(0)->ExpireDate()).toStdString();
        Shown.clear();
        f->DoCtrlKey('S');
        EXPECT_EQ(doc->DocId(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Told)))
            << Shown.join(QLatin1Char('|')).toStdString();
        // The date on the pack, typed as the cell shows it.
        d.GoTo(col(sgfExpire), 1);
        d.Type(QStringLiteral("31/03/2027"));
        d.Key(Qt::Key_Return);
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(doc->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Expire FROM doc_det WHERE DocId=%1").arg(doc->DocId())).toInt(),
                  int(EncodeDate(2027, 3, 31)));
        f->close();
    }
}

// A pharmacy moves in: part of a medicine's stock came in without a batch (its opening stock,
// typed before it was made a medicine), part by batch. A count by batch takes the stock
// without a batch as a line of its own, starting at what that stock holds, each batch's line
// at what the batch holds; a line is removed as any line. Counted one short without a batch
// and one over on B1, the item's difference is nothing, yet the result shows each batch's,
// the adjustments settle each (the one without a batch too), the store holds what was
// counted and the year then closes. In Arabic, as the pharmacy works.
TEST_F(PharmaCloseTest, StockWithoutABatchIsCountedSettledAndClosed)
{
    const int today = TodayDayNumber();
    const quint32 med = PlainItem(QStringLiteral("M20"));
    ASSERT_NO_FATAL_FAILURE(OpeningStock(QStringLiteral("M20"), QStringLiteral("10"), today - 3));
    ASSERT_NO_FATAL_FAILURE(MakeMedicine(med));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 5, today - 2), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(Buy(med, QStringLiteral("B2"), today + 400, 5, today - 2), 0) << Shown.join(QLatin1Char('|')).toStdString();
    UseLanguage(loArabic);
    auto *f = SavedCount();
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 count = f->Doc()->DocId();
    TStore_FrmDocSubInventory *s = f->SubForm();
    auto *sheet = dynamic_cast<TStoreDoc *>(s->Doc());
    ASSERT_NE(sheet, nullptr);
    const auto col = [s](int Id) { return s->GridManager()->FieldIndexToGridCol(Id); };
    const guitest::GridDriver d{s->GridItems};
    // Each line starts at what its batch holds: the stock without a batch 10, B1 and B2 5.
    const struct
    {
        const char *Batch, *Book, *Counted;
    } lines[] = {{"", "10", "9"}, {"B1", "5", "6"}, {"B2", "5", "5"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].Batch);
        const int row = i + 1;
        d.GoTo(col(sgfCode), row);
        d.Type(QStringLiteral("M20"));
        d.Key(Qt::Key_Return);
        ASSERT_EQ(sheet->Items()->Count(), row) << Shown.join(QLatin1Char('|')).toStdString();
        if (*lines[i].Batch) {
            d.GoTo(col(sgfBatchNo), row);
            d.Type(QLatin1String(lines[i].Batch));
            d.Key(Qt::Key_Return);
        }
        EXPECT_EQ(s->GridItems->CellText(col(sgfQty), row), QLatin1String(lines[i].Book));
        d.GoTo(col(sgfQty), row);
        d.Type(QLatin1String(lines[i].Counted));
        d.Key(Qt::Key_Return);
    }
    // A line typed by mistake goes with Ctrl+Delete, whatever its batch.
    d.GoTo(col(sgfCode), 4);
    d.Type(QStringLiteral("M20"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(sheet->Items()->Count(), 4);
    d.GoTo(col(sgfCode), 4);
    d.Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(sheet->Items()->Count(), 3) << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    s->DoCtrlKey('S');
    const qint64 saved = s->Doc()->DocId();
    ASSERT_GT(saved, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE) ORDER BY BatchNo) FROM "
                                    "doc_det WHERE DocId=%1")
                         .arg(saved)),
              QStringLiteral(":9,B1:6,B2:5"));

    // Finished: the item's difference is nothing, each batch's is shown.
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->InventoryDoc()->InventoryData()->InventoryStage(), isDone) << Shown.join(QLatin1Char('|')).toStdString();
    TVStringGrid *g = f->GridResult;
    // Code, batch, book, counted and difference.
    const int cols[] = {1, 8, 3, 5, 6};
    for (TVStringGrid *page : {g, f->GridShortage, f->GridSurplus})
        EXPECT_EQ(GridColCaptionAtPos(page, 8), QStringLiteral("التشغيلة")) << page->objectName().toStdString();
    const QStringList result[] = {{QStringLiteral("M20"), QStringLiteral("بدون تشغيلة"), QStringLiteral("10"),
                                   QStringLiteral("9"), QStringLiteral("-1")},
                                  {QStringLiteral("M20"), QStringLiteral("B1"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("1")},
                                  {QStringLiteral("M20"), QStringLiteral("B2"), QStringLiteral("5"), QStringLiteral("5"),
                                   QStringLiteral("0")}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(g->CellText(cols[c], r + 1), result[r][c]) << "row " << r + 1 << " column " << cols[c];
    EXPECT_EQ(f->Totals.Edits[0]->text(), QStringLiteral("1")) << "one batch over";
    EXPECT_EQ(f->Totals.Edits[2]->text(), QStringLiteral("1")) << "one batch short";
    EXPECT_EQ(f->GridShortage->CellText(8, 1), QStringLiteral("بدون تشغيلة"));
    EXPECT_EQ(f->GridSurplus->CellText(8, 1), QStringLiteral("B1"));

    // Settled from the window: the shortage comes off the stock without a batch, the surplus
    // goes to B1.
    SettleInWindow(f, QStringLiteral("تم حفظ مستند التسوية"));
    const QString adjusted = QStringLiteral("SELECT GROUP_CONCAT(dd.BatchNo, ':', CAST(dd.UnitQty AS DOUBLE)) FROM doc_det "
                                            "AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=%1 AND "
                                            "d.OtherDocId=%2");
    EXPECT_EQ(Scalar(adjusted.arg(DocTypeInventoryOut).arg(count)), QStringLiteral(":1"));
    EXPECT_EQ(Scalar(adjusted.arg(DocTypeInventoryAdd).arg(count)), QStringLiteral("B1:1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(Stock) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(med)),
              QStringLiteral("20"));
    EXPECT_EQ(BatchHolds(med, QString()), QStringLiteral("9"));
    EXPECT_EQ(BatchHolds(med, QStringLiteral("B1")), QStringLiteral("6"));
    EXPECT_EQ(BatchHolds(med, QStringLiteral("B2")), QStringLiteral("5"));

    // The year closes, and the new period opens with what was counted.
    UseLanguage(loLatin);
    CloseYearAndMoveIn(today);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    EXPECT_EQ(OpeningLines(med), QStringLiteral(":0:9,B1:300:6,B2:400:5"));
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("20|20"));
}

// Stock without a batch (bought before the item was made a medicine) sold by the batch on
// the pack: the sale takes it from that stock, and the year close carries what is left of
// it without a batch (it stopped at the batch sold, never received, below zero: "Error :
// 2024 At TEndYearStoreDoc"). Where a pack of that batch was bought afterwards, the batch
// stands below zero in the books and the close carries it so, as it carries an item's
// stock below zero. The new period sells the stock to the unit, and a pack beyond it is
// refused in words.
TEST_F(PharmaCloseTest, StockWithoutABatchSoldByThePacksBatchIsClosedAndSellsToTheUnit)
{
    const int today = TodayDayNumber();
    const struct
    {
        const char *Code;
        double BoughtLater;
        const char *Opening, *Stock, *Left;
    } items[] = {{"M21", 0, ":0:8:1,B1:300:5:1", "13", "8"}, {"M22", 1, ":0:10:1,B1:300:5:1,B5:200:1:-1", "14", "9"}};
    std::vector<quint32> ids;
    for (const auto &it : items) {
        SCOPED_TRACE(it.Code);
        const QString code = QLatin1String(it.Code);
        const quint32 med = PlainItem(code);
        ids.push_back(med);
        ASSERT_GT(Buy(med, QString(), 0, 10, today - 3), 0) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(MakeMedicine(med));
        ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 5, today - 3), 0) << Shown.join(QLatin1Char('|')).toStdString();
        auto *f = SellInWindow(code, QStringLiteral("2"), QStringLiteral("B5"));
        ASSERT_EQ(Lines(f)->Count(), 1);
        f->SaleDoc()->Data()->SetDocDate(today - 2);
        Lines(f)->Items(0)->SetExpireDate(today + 200);
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT BatchNo FROM doc_det WHERE DocId=%1").arg(f->SaleDoc()->DocId())),
                  QStringLiteral("B5"))
            << "the pack's batch is the line's";
        if (it.BoughtLater > 0) {
            ASSERT_GT(Buy(med, QStringLiteral("B5"), today + 200, it.BoughtLater, today - 2), 0)
                << Shown.join(QLatin1Char('|')).toStdString();
        }
    }
    // What the sale and the count take each batch to hold (the batches' rule): the close
    // carries the same.
    std::vector<QString> held;
    for (const quint32 id : ids) {
        TDbObject db(Engine.get());
        std::vector<batchstock::THeldBatch> rows;
        ASSERT_TRUE(batchstock::ReadItemBatches(&db, id, 1, 0, false, rows));
        std::map<QString, double> byBatch;
        for (const auto &r : rows)
            byBatch[r.BatchNo] += r.Qty;
        QStringList text;
        for (const auto &[batch, qty] : byBatch)
            if (qty != 0)
                text << batch + QLatin1Char(':') + QString::number(qty);
        held.push_back(text.join(QLatin1Char(',')));
    }

    CloseYearAndMoveIn(today - 1);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(items[i].Code);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(b, ':', q) ORDER BY b) FROM (SELECT dd.BatchNo AS b, "
                                        "ROUND(SUM(dd.UnitQty * dd.Effect)) AS q FROM doc_det AS dd INNER JOIN docs AS d ON "
                                        "d.DocId=dd.DocId WHERE d.DocTypeId=202 AND dd.ItemId=%1 GROUP BY dd.BatchNo) AS t")
                             .arg(ids[i])),
                  held[i]);
        // Batch, expiry (days from today), quantity and effect of each opening line.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.BatchNo, ':', IF(dd.Expire=0, 0, CAST(dd.Expire AS "
                                        "SIGNED) - %2), ':', ROUND(dd.UnitQty), ':', dd.Effect) ORDER BY dd.BatchNo) FROM "
                                        "doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202 AND "
                                        "dd.ItemId=%1")
                             .arg(QString::number(ids[i]), QString::number(today))),
                  QLatin1String(items[i].Opening));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(Stock) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(ids[i])),
                  QLatin1String(items[i].Stock));
        // What is left without a batch sells by the packs' batch; then only B1 is left.
        auto *all = SellInWindow(QLatin1String(items[i].Code), QLatin1String(items[i].Left), QStringLiteral("B6"));
        ASSERT_EQ(Lines(all)->Count(), 1);
        Lines(all)->Items(0)->SetExpireDate(today + 200);
        Shown.clear();
        all->DoCtrlKey('S');
        ASSERT_GT(all->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        all->close();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(Stock) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(ids[i])),
                  QStringLiteral("5"));
    }
    const std::pair<TLangOption, const char *> langs[] = {
        {loLatin, "The batch B7 of the item M21 was never received in this store"},
        {loArabic, "التشغيلة B7 للصنف M21 لم تدخل هذا المستودع"}};
    for (const auto &[lang, words] : langs)
        ExpectSaleRefused(ids[0], QStringLiteral("M21"), "1", "B7", lang, words, QStringLiteral("5|5"));
}

// One item's batches as the sale, the costing, the count and the close see them: 10 packs at
// 8.00 carried without a batch (bought before the item was made a medicine), 2 sold by the
// pack's batch B5 the store never received, 5 bought in B1 at 12.00. The sale's offer and its
// stock without a batch, the costing's layers, the book of a count whose sheet finds the B5
// packs on the shelf, and the new year's opening lines all say 8 without a batch and 5 in B1
// (batch:quantity, the stock without a batch first); the stock is worth what those hold.
TEST_F(PharmaCloseTest, TheSaleTheCountAndTheCloseSeeAnItemsBatchesAlike)
{
    const int today = TodayDayNumber();
    const quint32 med = PlainItem(QStringLiteral("M31"));
    ASSERT_GT(Buy(med, QString(), 0, 10, today - 3), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeMedicine(med));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), today + 300, 5, today - 3, 12), 0) << Shown.join(QLatin1Char('|')).toStdString();
    {
        auto *f = SellInWindow(QStringLiteral("M31"), QStringLiteral("2"), QStringLiteral("B5"));
        ASSERT_EQ(Lines(f)->Count(), 1);
        f->SaleDoc()->Data()->SetDocDate(today - 2);
        Lines(f)->Items(0)->SetExpireDate(today + 200);
        Shown.clear();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    const QString alike = QStringLiteral(":8,B1:5");

    // The costing: the layers it keeps, and the stock's value, 8 at 8.00 and 5 at 12.00.
    EXPECT_EQ(Batches(med), alike) << "the costing's";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(Stock * PPrice, 2) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1")
                         .arg(med)),
              QStringLiteral("124.00"));

    // The sale: what a new line of the item is offered, and the stock without a batch it may take.
    {
        auto *f = Open<TSale_FrmSalesInv_Pharma>();
        f->Sd()->SetDocMan(ManId);
        AnswerBatchesWith(f, QStringLiteral("B1"), [f] { EnterCode(f, QStringLiteral("M31")); });
        ASSERT_EQ(Lines(f)->Count(), 1);
        std::vector<TStoreBatchStock> offered;
        ASSERT_TRUE(Lines(f)->BatchesInStock(Lines(f)->Items(0), offered));
        QStringList sale{QStringLiteral(":%1").arg(Lines(f)->StockWithoutBatch(med, 1, 0))};
        for (const TStoreBatchStock &b : offered)
            sale << QStringLiteral("%1:%2").arg(b.BatchNo, QString::number(b.Qty));
        EXPECT_EQ(sale.join(QLatin1Char(',')), alike) << "the sale's";
        Answer = msbNo;
        f->close();
        Answer = msbYes;
    }

    // The count: its sheet finds the eight packs of B5 and the five of B1 on the shelf (no
    // expiry typed: B1 takes its own, B5 counts the stock without a batch).
    {
        auto cm = MakeModule<TInventoryModule>(qint16(DocTypeInventory), Engine.get());
        cm->SetPremissions(31);
        cm->UseStore(1);
        ASSERT_TRUE(cm->Doc()->New());
        ASSERT_TRUE(cm->Doc()->Save());
        auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), Engine.get());
        sm->SetPremissions(31);
        sm->SetWorkDoc(cm->Doc());
        ASSERT_TRUE(sm->Doc()->New());
        for (const auto &[batch, qty] : {std::pair{"B5", "8"}, std::pair{"B1", "5"}}) {
            TStoreDetItem *l = sm->Doc()->Items()->Add(med);
            ASSERT_NE(l, nullptr);
            l->SetBatchNo(QLatin1String(batch));
            l->SetUnitQty(M(qty));
        }
        ASSERT_TRUE(sm->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(cm->Doc()->FinishInventory());
        QStringList count;
        for (const TInventoryResultRow &r : cm->Doc()->LoadResult())
            count << QStringLiteral("%1:%2").arg(r.BatchNo, r.Book.toString());
        count.sort();
        EXPECT_EQ(count.join(QLatin1Char(',')), alike) << "the count's";
        EXPECT_TRUE(cm->DifferencesOfKind(1).empty() && cm->DifferencesOfKind(-1).empty()) << "what the shelf holds";
    }

    // The close: the new year's opening lines.
    CloseYearAndMoveIn(today);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.BatchNo, ':', ROUND(dd.UnitQty * dd.Effect)) ORDER BY "
                                    "dd.BatchNo) FROM doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE "
                                    "d.DocTypeId=202 AND dd.ItemId=%1")
                         .arg(med)),
              alike)
        << "the close's";
}

// Three batches bought at 10.40, 11.15 and 11.85, of a medicine and of an item kept by
// expiry date that is no medicine; one pack of the item's third batch sold on an invoice
// saved with its expiry only, as such sales were. The close opens each batch once, at its own
// cost (not their average, 10.9714), so the documents of the new period add up to its stock
// value; there a pack of the medicine's third batch goes out at 11.85.
TEST_F(PharmaCloseTest, EachBatchOpensTheNewPeriodOnceAtItsOwnCost)
{
    const int today = TodayDayNumber();
    const quint32 med = Medicine(QStringLiteral("M30"));
    const quint32 kept = KeptByExpiry(QStringLiteral("X30"));
    ASSERT_FALSE(HasFailure());
    const struct
    {
        const char *Batch;
        int Expire;
        double Price;
    } batches[] = {{"B1", 300, 10.40}, {"B2", 400, 11.15}, {"B3", 500, 11.85}};
    for (const quint32 item : {med, kept})
        for (const auto &b : batches)
            ASSERT_GT(Buy(item, QLatin1String(b.Batch), today + b.Expire, 10, today - 3, b.Price), 0)
                << Shown.join(QLatin1Char('|')).toStdString();
    auto *sale = SellInWindow(QStringLiteral("X30"), QStringLiteral("1"), QString());
    ASSERT_EQ(Lines(sale)->Count(), 1);
    sale->SaleDoc()->Data()->SetDocDate(today - 2);
    Lines(sale)->Items(0)->SetExpireDate(today + 500);
    Shown.clear();
    sale->DoCtrlKey('S');
    const qint64 sold = sale->SaleDoc()->DocId();
    ASSERT_GT(sold, 0) << Shown.join(QLatin1Char('|')).toStdString();
    sale->close();
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET BatchNo='' WHERE DocId=%1").arg(sold)), 0);

    CloseYearAndMoveIn(today - 1);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Engine->CurrentDb(), Target);
    const auto opening = [this, today](quint32 Item) {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.BatchNo, ':', CAST(dd.Expire AS SIGNED) - %2, ':', "
                                     "ROUND(dd.UnitQty), ':', ROUND(dd.UnitPrice, 4)) ORDER BY dd.Expire, dd.BatchNo) FROM "
                                     "doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202 AND "
                                     "dd.ItemId=%1")
                          .arg(QString::number(Item), QString::number(today)));
    };
    EXPECT_EQ(opening(med), QStringLiteral("B1:300:10:10.4000,B2:400:10:11.1500,B3:500:10:11.8500"));
    EXPECT_EQ(opening(kept), QStringLiteral("B1:300:10:10.4000,B2:400:10:11.1500,B3:500:9:11.8500"));
    // 334.00 and 322.15: the documents and the stock value alike.
    const QString items = QStringLiteral("%1,%2").arg(QString::number(med), QString::number(kept));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(SUM(dd.Effect * dd.UnitQty * dd.UnitPrice), 2), '|', (SELECT "
                                    "ROUND(SUM(Stock * PPrice), 2) FROM stor_store_items WHERE ItemId IN (%1))) FROM "
                                    "doc_det AS dd INNER JOIN docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202 AND "
                                    "dd.ItemId IN (%1)")
                         .arg(items)),
              QStringLiteral("656.15|656.15"));

    auto *f = SellInWindow(QStringLiteral("M30"), QStringLiteral("2"), QStringLiteral("B3"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(UnitCost, 4) FROM doc_det WHERE DocId=%1").arg(f->SaleDoc()->DocId())),
              QStringLiteral("11.8500"));
    f->close();
}

// The close's opening documents that a store refuses say why in words, in the user's
// language, never as an error number.
TEST_F(PharmaCloseTest, ARefusedOpeningDocumentIsToldInWords)
{
    const std::pair<TLangOption, const char *> langs[] = {
        {loLatin, "The batch B5 of the item M9 holds only 0 in this store on the document's date, and the document "
                  "takes 2 of it"},
        {loArabic, "لم يبق من التشغيلة B5 للصنف M9 في هذا المستودع في تاريخ المستند إلا 0، والمستند يأخذ منها 2"}};
    for (const auto &[lang, words] : langs) {
        SCOPED_TRACE(words);
        UseLanguage(lang);
        TYearCloser closer(Engine.get());
        QStringList said;
        closer.OnNotifyError = [&said](const QString &Text) { said << Text; };
        TMYCloserStores stores(&closer);
        auto doc = TDoc::Make<TEndYearStoreDoc>(&stores, 1);
        doc->OnCompNotify(nullptr, seBatchShort, {QStringLiteral("B5"), QStringLiteral("M9"), QStringLiteral("0"),
                                                  QStringLiteral("2")});
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QString::fromUtf8(words))) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QLatin1String("2024"))) << said[0].toStdString();
    }
}

} // namespace
