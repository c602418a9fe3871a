// A pharmacy moving in: its opening stock read from a file through the opening stock window
// keeps each medicine's batch and expiry date on its line (a row giving them for an item that
// keeps none is named, in the window's language, as in a count read from a file), the
// batches are then sold; and an expired batch is never sold by a press of Enter on the
// question that names it.

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "PharmaStockFixture.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/ImportErrorsWindow.h"
#include "stores/forms/ImportInvCSV.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/StoreDocForms.h"
#include "trade/PurchaseModule.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "variants/RegisterVariants.h"
#include "variants/pharma/PharmaDocForms.h"
#include "variants/pharma/PharmaPurchaseDoc.h"
#include "variants/pharma/PharmaSaleDoc.h"
#include "variants/pharma/StoreItemDrug.h"

namespace {

using namespace tradetest;

class PharmaOpeningImportTest : public PharmaStockTest
{
protected:
    void SetUp() override
    {
        PharmaStockTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                      "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(202, '202', 'بضاعة أول المدة', 'Opening stock', 2, 1, 0, '#####', 0, 393222, 0)")),
                  0);
        RegisterSaleModule();
        RegisterPurchaseModule();
        RegisterSaleDocForms();
        RegisterSalePOSForms();
        RegisterPurchDocForms();
        RegisterStoreDocForms();
        RegisterAssemblyForms();
        RegisterImportInvCSV();
        RegisterInventoryDocs();
        RegisterInventoryForms();
        // The pharmacy's windows, as a workstation with its key starts them.
        AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QStringLiteral("1"));
        registerVariants();
        ApplyTradeFlags();
        Pharma.Install(FAppUsePharma, true);
    }
    void TearDown() override
    {
        Pharma.Reset();
        AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QString());
        for (const char *c : {"TPurch_FrmPurchasesInv_Pharma", "TPurch_FrmPurchasesInvOrder_Pharma",
                              "TPurch_FrmInvReturn_Pharma", "TSale_FrmSalesInv_Pharma", "TSale_FormPOS_Pharma",
                              "TStore_FrmDocAdd_Pharma", "TStore_FrmDocOut_Pharma", "TStore_FrmDocStart_Pharma"})
            FormClasses::Unregister(QLatin1String(c));
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
        ResetStartUpValues();
        PharmaStockTest::TearDown();
    }

    // The opening stock window of the menu entry, a new document in it.
    TStore_FrmDocStart *OpeningWindow()
    {
        QPointer<QWidget> w = OpenFormClass(QStringLiteral("TStore_FrmDocStart"), nullptr);
        if (w)
            Keep(w);
        return dynamic_cast<TStore_FrmDocStart *>(w.data());
    }
    // The window's Stocktake button pressed, the file chosen in the line import window with
    // its price (none when 0), batch and expiry columns, and Import pressed: the import's
    // list of errors, as its window shows it (empty when none was shown).
    static QString ImportFile(TFrm_DocForm *F, const QString &Path, int PriceCol = 3, int BatchCol = 4,
                              int ExpiryCol = 5)
    {
        ScopedHook<TItemsImportDlgFunc> window(StoreHooks::DoItemsImportDlg2, ShowItemsImportDlg);
        QString errors;
        // The list's window read as it shows, and closed.
        const auto show = [&errors](const QStringList &Errors) {
            guitest::onNextModal([&errors](QWidget *shown) {
                if (auto *memo = shown->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                    errors = memo->toPlainText();
                shown->close();
            });
            ShowImportErrorsWindow(Errors);
        };
        ScopedHook<std::function<void(const QStringList &)>> list(StoreHooks::ShowImportErrors, show);
        guitest::onNextModal([&](QWidget *w) {
            auto *imp = qobject_cast<TStore_FrmImportInvCSV *>(w);
            ASSERT_NE(imp, nullptr) << w->metaObject()->className();
            imp->EdtRowStart->setText(QStringLiteral("2"));
            imp->EdtColPrice->setText(QString::number(PriceCol > 0 ? PriceCol : -1));
            imp->EdtColBatch->setText(QString::number(BatchCol));
            imp->edtColExpire->setText(QString::number(ExpiryCol));
            imp->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
            imp->FOpenFileDialog = [Path](QWidget *, const QString &) { return Path; };
            imp->BtnOpenFile->click();
            imp->BtnImport->click();
        });
        QTest::mouseClick(F->btnImportChildren, Qt::LeftButton);
        QCoreApplication::processEvents();
        return errors.trimmed();
    }
    // A line's item, batch, quantity, expiry and pack ("M1:B1:10:<day>:0").
    static QString LineText(TStoreDetItem *L)
    {
        return QStringLiteral("%1:%2:%3:%4:%5")
            .arg(L->GetItemCode(), L->BatchNo(), QString::number(L->UnitQty().toDouble()),
                 QString::number(L->ExpireDate()), L->MedicineSN());
    }
};

// Opening Balances > Items Opening Balances, Stocktake from a file with its batch and expiry
// columns: each medicine's line keeps its row's batch and expiry date (both were dropped
// without a word), the lines of items that keep no expiry dates are named in the import's
// list, in the window's language, and stay out of the document. Saved, the store holds each
// batch, and a batch of it is sold at its own expiry.
TEST_F(PharmaOpeningImportTest, AnOpeningStockFromAFileKeepsEachMedicinesBatchAndExpiry)
{
    const quint32 m1 = Medicine(QStringLiteral("M1"));
    Medicine(QStringLiteral("M2"));
    Item(QStringLiteral("P1"));
    Item(QStringLiteral("P2"));
    Item(QStringLiteral("P3"));
    const int e1 = int(EncodeDate(2031, 12, 31)), e2 = int(EncodeDate(2032, 6, 30)), e3 = int(EncodeDate(2031, 3, 15));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opening.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code;qty;price;batch;expiry\n"
                   "M1;10;8;B1;31/12/2031\n"
                   "M1;5;8;B2;30/06/2032\n"
                   "M2;4;6;C1;15/03/2031\n"
                   "P1;7;3;;\n"
                   "P2;2;3;X9;31/12/2031\n"
                   "P3;1;3;;31/12/2031\n");
    }
    Helper->SetSelectedStore(1);
    const struct
    {
        TLangOption Lang;
        const char *Errors;
    } cases[] = {
        {loLatin,
         "Error at line 0005 : The file gives the item P2 a batch or an expiry date, and the item keeps no expiry "
         "dates: mark it a medicine first, then import its row again.\n"
         "Error at line 0006 : The file gives the item P3 a batch or an expiry date, and the item keeps no expiry "
         "dates: mark it a medicine first, then import its row again."},
        {loArabic,
         "خطأ في السطر 0005 : الملف يعطي الصنف P2 رقم تشغيلة أو تاريخ صلاحية، والصنف لا يحفظ تواريخ الصلاحية: اجعله "
         "دواءً أولاً ثم استورد سطره من جديد.\n"
         "خطأ في السطر 0006 : الملف يعطي الصنف P3 رقم تشغيلة أو تاريخ صلاحية، والصنف لا يحفظ تواريخ الصلاحية: اجعله "
         "دواءً أولاً ثم استورد سطره من جديد."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lang == loArabic ? "ar" : "en");
        UseLanguage(c.Lang);
        TStore_FrmDocStart *f = OpeningWindow();
        ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(FormClassNameOf(f), QStringLiteral("TStore_FrmDocStart_Pharma"));
        EXPECT_EQ(ImportFile(f, path), QString::fromUtf8(c.Errors));
        TStoreDocDetails *lines = f->StoreDoc()->Items();
        QStringList got;
        for (int i = 0; i < lines->Count(); ++i)
            got << LineText(lines->Items(i));
        EXPECT_EQ(got.join(QLatin1Char(',')),
                  QStringLiteral("M1:B1:10:%1:0,M1:B2:5:%2:0,M2:C1:4:%3:0,P1::7:0:").arg(e1).arg(e2).arg(e3));
        if (c.Lang != loLatin) {
            // Closed unsaved: the import of the other language is the one saved.
            Answer = msbNo;
            f->close();
            Answer = msbYes;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        Shown.clear();
        f->DoCtrlKey('S');
        const qint64 id = f->Doc()->DocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire, ':', "
                                        "CAST(UnitPrice AS DOUBLE) ORDER BY DetId) FROM doc_det WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("B1:10:%1:8,B2:5:%2:8,C1:4:%3:6,:7:0:3").arg(e1).arg(e2).arg(e3));
        EXPECT_EQ(StockAndBatches(m1), QStringLiteral("15|15"));
        EXPECT_EQ(Batches(m1), QStringLiteral("B1:10,B2:5"));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    UseLanguage(loLatin);

    // A batch of the opening stock sells at its own expiry.
    auto *sale = SellInWindow(QStringLiteral("M1"), QStringLiteral("3"), QStringLiteral("B1"));
    ASSERT_EQ(sale->SaleDoc()->Items()->Count(), 1);
    Shown.clear();
    sale->DoCtrlKey('S');
    const qint64 sold = sale->SaleDoc()->DocId();
    ASSERT_GT(sold, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BatchNo, ':', Expire) FROM doc_det WHERE DocId=%1").arg(sold)),
              QStringLiteral("B1:%1").arg(e1));
    EXPECT_EQ(StockAndBatches(m1), QStringLiteral("12|12"));
    EXPECT_EQ(Batches(m1), QStringLiteral("B1:7,B2:5"));
}

// A count read from a file names the row of an item that keeps no batches when the file gives
// it one (the batch was dropped without a word); the item's other rows and the medicine's
// batch are counted.
TEST_F(PharmaOpeningImportTest, ACountFromAFileNamesTheBatchOfAnItemThatKeepsNone)
{
    const quint32 med = Medicine(QStringLiteral("M5"));
    Item(QStringLiteral("P5"));
    ASSERT_GT(Buy(med, QStringLiteral("B1"), int(EncodeDate(2031, 12, 31)), 10), 0);
    Helper->SetSelectedStore(1);
    auto *f = Open<TStore_FrmDocFormInventoryNew>();
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    TStore_FrmDocSubInventory *sheet = f->SubForm();
    ASSERT_NE(sheet, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("count.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code;qty;batch;expiry\nM5;4;B1;\nP5;6;X1;\nP5;2;;\n");
    }
    EXPECT_EQ(ImportFile(sheet, path, 0, 3, 4),
              QStringLiteral("Error at line 0002 : The file gives the item P5 a batch or an expiry date, and the item "
                             "keeps no expiry dates: mark it a medicine first, then import its row again."));
    TStoreDocDetails *lines = dynamic_cast<TStoreDoc *>(sheet->Doc())->Items();
    QStringList got;
    for (int i = 0; i < lines->Count(); ++i)
        got << QStringLiteral("%1:%2:%3")
                   .arg(lines->Items(i)->GetItemCode(), lines->Items(i)->BatchNo(),
                        QString::number(lines->Items(i)->UnitQty().toDouble()));
    EXPECT_EQ(got.join(QLatin1Char(',')), QStringLiteral("M5:B1:4,P5::2"));
}

// "These batches expired before the document's date: ... Save the document with them
// anyway?" offers No first: Enter on it, in the invoice window and at the till, in either
// language, leaves the sale unsaved (it sold the expired pack).
TEST_F(PharmaOpeningImportTest, EnterOnTheExpiredBatchQuestionLeavesTheSaleUnsaved)
{
    const quint32 med = Medicine(QStringLiteral("X1"));
    const int expired = TodayDayNumber() - 17;
    Answer = msbYes;
    ASSERT_GT(Buy(med, QStringLiteral("E1"), expired, 5), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(StockAndBatches(med), QStringLiteral("5|5"));
    const QString sales = QStringLiteral("DocTypeId IN (%1, %2)").arg(TypeSale).arg(TypeSalePOS);
    ASSERT_EQ(Count(QStringLiteral("docs"), sales), 0);

    // While a sale is saved every question comes up as the program shows it, and whatever
    // one comes up, the user presses Enter where the focus stands. Notices are answered as
    // the fixture answers them, and so is the question of a window closed unsaved.
    QStringList asked;
    bool saving = false;
    Answer = msbNo;
    ScopedHook<TMsgBox> boxes;
    boxes.Install(MsgBoxHookSlot(), [this, &saving](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon,
                                                    const QString &Caption, TMsgBoxDefButton Def, TMsgBoxModal Modal,
                                                    TMsgBoxLang Lang, TMsgBoxTextAlign Align) {
        Shown << Msg;
        if (saving && Buttons.contains(msbYes) && Buttons.contains(msbNo))
            return MsgBox2(Msg, Buttons, Icon, Caption, Def, Modal, Lang, Align);
        return Answer;
    });
    const auto closeUnsaved = [](QWidget *W) {
        W->setAttribute(Qt::WA_DeleteOnClose, true);
        W->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&asked] {
        auto *box = qobject_cast<TMessageForm *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        asked << box->Message->text();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box->focusWidget(), Qt::Key_Return);
    });
    enter.start(10);

    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "ar" : "en");
        UseLanguage(lang);
        const QString question = lang == loArabic ? QStringLiteral("انتهت صلاحية هذه التشغيلات قبل تاريخ المستند")
                                                  : QStringLiteral("These batches expired before the document's date");
        asked.clear();
        auto *f = SellInWindow(QStringLiteral("X1"), QStringLiteral("1"), QStringLiteral("E1"));
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1);
        // The line takes its batch's expiry at the save.
        saving = true;
        f->DoCtrlKey('S');
        saving = false;
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(question)) << Shown.join(QLatin1Char('|')).toStdString();
        closeUnsaved(f);

        // The till: the pack scanned into a cash sale, saved with F5.
        asked.clear();
        ManId = Worker(lang == loArabic ? QStringLiteral("CA") : QStringLiteral("CL"), 5, 1);
        auto *pos = Open<TSale_FormPOS_Pharma>();
        pos->Sd()->SetDocMan(ManId);
        TStoreDetItem *line = pos->GetPOSDoc()->Items()->Add(med);
        ASSERT_NE(line, nullptr);
        line->SetUnitQty(M("1"));
        line->SetBatchNo(QStringLiteral("E1"));
        line->SetExpireDate(expired);
        line->SetMedicineSN(QStringLiteral("SN2"));
        saving = true;
        QTest::mouseClick(pos->btnF5, Qt::LeftButton);
        QCoreApplication::processEvents();
        saving = false;
        // A saved cash sale would leave the till empty for the next one.
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(TypeSalePOS)), 0);
        EXPECT_EQ(pos->GetPOSDoc()->Items()->Count(), 1) << "the sale stays on the till";
        EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(question)) << Shown.join(QLatin1Char('|')).toStdString();
        closeUnsaved(pos);
    }
    enter.stop();
    EXPECT_EQ(Count(QStringLiteral("docs"), sales), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(StockAndBatches(med), QStringLiteral("5|5"));
}

// A row whose expiry date is no date in the format chosen ("31/13/2027") is named in the
// import's list with its text, in the window's language, and makes no line: it was taken
// without its date, and the medicine's save then refused without naming the file's row. The
// other rows are taken and saved.
TEST_F(PharmaOpeningImportTest, ARowWhoseExpiryIsNoDateIsNamedAndNotStored)
{
    Medicine(QStringLiteral("M7"));
    Item(QStringLiteral("P7"));
    const int e1 = int(EncodeDate(2031, 12, 31));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opening.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code;qty;price;batch;expiry\n"
                   "M7;10;8;B1;31/12/2031\n"
                   "M7;5;8;B2;31/13/2027\n"
                   "P7;7;3;;\n");
    }
    Helper->SetSelectedStore(1);
    const struct
    {
        TLangOption Lang;
        const char *Errors;
    } cases[] = {
        {loLatin, "Error at line 0002 : The expiry date \"31/13/2027\" of the item M7 is not a date in the date format "
                  "chosen: correct the date in the file or choose its format, then import its row again."},
        {loArabic, "خطأ في السطر 0002 : تاريخ الصلاحية \"31/13/2027\" للصنف M7 ليس تاريخاً بتنسيق التاريخ المختار: صحح "
                   "التاريخ في الملف أو اختر تنسيقه ثم استورد سطره من جديد."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lang == loArabic ? "ar" : "en");
        UseLanguage(c.Lang);
        TStore_FrmDocStart *f = OpeningWindow();
        ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ImportFile(f, path), QString::fromUtf8(c.Errors));
        TStoreDocDetails *lines = f->StoreDoc()->Items();
        QStringList got;
        for (int i = 0; i < lines->Count(); ++i)
            got << LineText(lines->Items(i));
        EXPECT_EQ(got.join(QLatin1Char(',')), QStringLiteral("M7:B1:10:%1:0,P7::7:0:").arg(e1));
        Shown.clear();
        f->DoCtrlKey('S');
        const qint64 id = f->Doc()->DocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(BatchNo, ':', CAST(UnitQty AS DOUBLE), ':', Expire ORDER BY "
                                        "DetId) FROM doc_det WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("B1:10:%1,:7:0").arg(e1));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    UseLanguage(loLatin);
}

} // namespace
