// A new owner's first trading day on the demo company, driven through the program's windows
// with keys and clicks as a person drives them: log in as the demo user, make an item,
// receive it on a purchase invoice, sell at the point of sale by its barcode, sell on credit
// with a line discount, take a receipt voucher, take one back, approve and post the day,
// print the invoice, read the trial balance and the customer statement and export one.
// Every figure is checked against a hand computation; any message the day did not expect,
// any text shown as a key rather than a sentence, and any step that does nothing fail it.

#include <QCheckBox>
#include <QDate>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/reports/FrmRepGrid.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/forms/RepFormParts.h"

// Named, so that its names stay apart from those of the other test files compiled with it.
namespace firstday {

using namespace demoday;

// The item the owner adds on the first day.
constexpr const char *NewCode = "1005";
constexpr const char *NewBarcode = "6281000010059";

class FirstDayTest : public demoday::DemoDayTest
{
protected:
    // A sale's or purchase's items total, discount, VAT, amount due with VAT and amount paid.
    QString DocFigures(qint64 Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(DocTotal, 2), ROUND(TotalDiscount, 2), "
                                     "ROUND(VatValue, 2), ROUND(CustomerDue, 2), ROUND(Paied, 2)) FROM docs_sales WHERE "
                                     "DocId=%1")
                          .arg(Id));
    }
    // Al Nakheel Catering chosen by its code, typed into a document's customer field.
    void EnterNakheel(QLineEdit *Code)
    {
        Code->selectAll();
        Type(Code, QStringLiteral("1001"));
        Key(Code, Qt::Key_Return);
        ExpectShown("the customer");
    }
    // The new item's stock in the main store.
    QString Stock()
    {
        return Scalar(QStringLiteral("SELECT s.Stock FROM stor_store_items s JOIN stor_items i ON i.ItemId=s.ItemId "
                                     "WHERE i.ItemCode='%1' AND s.StoreId=1")
                          .arg(QLatin1String(NewCode)));
    }
    // The printed credit invoice: its texts, Arabic in the order it is typed, its totals and
    // VAT, and its QR code holding the tax authority's five fields worked out by hand.
    void ExpectInvoice(const QString &File)
    {
        const bool ar = GetParam() == loArabic;
        // The text as a person copying it gets it, without the direction marks of the layout.
        QString text = testpdf::FileText(File, true);
        text = text.normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
        const QStringList words =
            ar ? QStringList{QStringLiteral("شركة دكانور التجارية"), QStringLiteral("فاتورة ضريبية"),
                             QStringLiteral("مؤسسة النخيل للتموين"), QStringLiteral("زعفران 1 جم"),
                             QStringLiteral("خالد المندوب"), QStringLiteral("آجل"), QStringLiteral("مائتان وسبعة ريالات")}
               : QStringList{QStringLiteral("Dukanor Trading Company"), QStringLiteral("Tax invoice"),
                             QStringLiteral("Al Nakheel Catering"), QStringLiteral("Saffron 1 g"),
                             QStringLiteral("Khalid (salesman)"), QStringLiteral("Credit"),
                             QStringLiteral("Two hundred seven riyals only")};
        for (const QString &w : words)
            EXPECT_TRUE(Holds(text, w)) << w.toStdString() << " in\n" << text.toStdString();
        for (const char *vat : {"300000000000003", "310000000000003"})
            EXPECT_TRUE(text.contains(QLatin1String(vat))) << vat;
        // Each total on the line of its label (the label at the line's start, or at its end in
        // Arabic).
        const struct {
            const char *Arabic, *Latin, *Value;
        } totals[] = {{"إجمالي الأصناف:", "Items total:", "200.00"},
                      {"الخصم:", "Discount:", "20.00"},
                      {"الإجمالي غير شامل الضريبة:", "Total excluding VAT:", "180.00"},
                      {"ضريبة القيمة المضافة:", "VAT:", "27.00"},
                      {"الإجمالي شامل الضريبة:", "Total including VAT:", "207.00"}};
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const auto &t : totals) {
            const QString label = QString::fromUtf8(ar ? t.Arabic : t.Latin);
            QString found;
            for (const QString &l : lines)
                if (ar ? l.trimmed().endsWith(label) : l.trimmed().startsWith(label))
                    found = l;
            EXPECT_TRUE(found.contains(QLatin1String(t.Value))) << label.toStdString() << " shows " << found.toStdString();
        }

        // The faces it prints in are the program's own, each carried in the file: the invoice
        // looks the same from every workstation, whatever other fonts the machine has.
        QStringList faces = report::PrintFaces();
        for (QString &f : faces)
            f.remove(QLatin1Char(' '));
        const QStringList fonts = testpdf::FileFonts(File);
        EXPECT_FALSE(fonts.isEmpty());
        for (const QString &font : fonts)
            EXPECT_TRUE(faces.contains(font.section(QLatin1Char('-'), 0, 0)) && !font.endsWith(QLatin1String("(not embedded)")))
                << font.toStdString();

        // The QR code's payload: tag, length and UTF-8 value of the seller's name, its VAT
        // number, the invoice's time, the total with VAT and the VAT, in base 64.
        const double docDate = Scalar(QStringLiteral("SELECT DocDate FROM docs WHERE DocId=%1").arg(CreditSale)).toDouble();
        const double docTime = Scalar(QStringLiteral("SELECT DocTime FROM docs WHERE DocId=%1").arg(CreditSale)).toDouble();
        QByteArray tlv;
        const QString fields[] = {ar ? QStringLiteral("شركة دكانور التجارية") : QStringLiteral("Dukanor Trading Company"),
                                  QStringLiteral("300000000000003"),
                                  ZatcaFormatDateTime(docDate + (docTime - std::floor(docTime))),
                                  QStringLiteral("207.00"), QStringLiteral("27.00")};
        for (int tag = 1; tag <= 5; ++tag) {
            const QByteArray v = fields[tag - 1].toUtf8();
            tlv += char(tag);
            tlv += char(v.size());
            tlv += v;
        }
        // The printed picture read module by module.
        EXPECT_EQ(QrModulesWrong(File, QString::fromLatin1(tlv.toBase64())), 0)
            << "the printed QR code differs from the payload of the invoice";
    }

    // An account report of the customer's account opened from the menu, from the first day on.
    TAcc_FrmRepGrid *ShowNakheelAccount(const char *Menu, const char *PictureName)
    {
        auto *f = dynamic_cast<TAcc_FrmRepGrid *>(ClickMenu(QLatin1String(Menu)));
        EXPECT_NE(f, nullptr) << Menu;
        if (!f)
            return nullptr;
        if (f->Period->ChkFrom->isChecked())
            QTest::mouseClick(f->Period->ChkFrom, Qt::LeftButton);
        f->Tree->EdtAccCode->selectAll();
        Type(f->Tree->EdtAccCode, AccountCode("Al Nakheel Catering"));
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown(Menu);
        ExpectNoKeysIn(f);
        Picture(PictureName);
        return f;
    }
    // How far into its cell each row's description starts, from the cell's leading edge (the
    // left in English, the right in Arabic), as the grid paints it with the column widened to
    // hold every description whole: a description reads from its start.
    static QList<int> DescriptionIndents(TCustomVStringGrid *G, int Col)
    {
        G->Columns()->Items(Col)->SetWidth(600);
        QApplication::processEvents();
        const QImage img = G->viewport()->grab().toImage();
        const bool rtl = G->isRightToLeft();
        QList<int> out;
        for (int r = G->FixedRows(); r < G->RowCount(); ++r) {
            if (G->CellText(Col, r).isEmpty())
                continue;
            const QRect cell = G->CellRect(Col, r).intersected(img.rect());
            if (cell.width() < 10 || cell.height() < 6)
                continue;
            const QRgb paper = img.pixel(cell.left() + 2, cell.top() + 2);
            int indent = -1;
            for (int i = 1; i < cell.width() - 2 && indent < 0; ++i) {
                const int x = rtl ? cell.right() - i : cell.left() + i;
                for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                    if (img.pixel(x, y) != paper) {
                        indent = i;
                        break;
                    }
            }
            out << indent;
        }
        return out;
    }

    const QDate Due = QDate::currentDate().addDays(30);
    qint64 Purchase = 0, PosSale = 0, CreditSale = 0, Receipt = 0, Return = 0;
};

} // namespace firstday

using firstday::FirstDayTest;
using firstday::NewBarcode;
using firstday::NewCode;

TEST_P(FirstDayTest, TheFirstTradingDay)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(AppBaseHelper->Lang(), GetParam());
    ExpectShown("log-in");
    ExpectNoKeysIn(Main());

    // 1. The items window: a new item, saffron, bought at 30 and sold at 40 (36 at the
    // lowest), VAT 15 %.
    {
        auto *f = dynamic_cast<TStore_FrmItemsNew *>(ClickMenu(QStringLiteral("MnuItems")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        Key(f, Qt::Key_N, Qt::ControlModifier);
        Type(f->EdtCode, QString::fromLatin1(NewCode));
        Type(f->EdtNameA, QStringLiteral("زعفران 1 جم"));
        Type(f->EdtNameL, QStringLiteral("Saffron 1 g"));
        Cell(f->GridUnits, 5, 1, QStringLiteral("30"));
        Cell(f->GridUnits, 6, 1, QStringLiteral("40"));
        // The lowest price a salesman may sell at (price 2).
        Cell(f->GridUnits, 7, 1, QStringLiteral("36"));
        Cell(f->GridUnits, 12, 1, QString::fromLatin1(NewBarcode));
        f->EdtVat->selectAll();
        Type(f->EdtVat, QStringLiteral("15"));
        Picture("item");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the item", {QStringLiteral("MsgSaved")});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', i.ItemNameA, i.ItemNameL, ROUND(i.Vat, 2), ROUND(u.PPrice, 2), "
                                        "ROUND(u.Price1, 2), ROUND(u.Price2, 2), b.Barcode) FROM stor_items i JOIN stor_it_units u ON "
                                        "u.ItemId=i.ItemId LEFT JOIN stor_items_barcode b ON b.ItemId=i.ItemId WHERE "
                                        "i.ItemCode='%1'")
                             .arg(QLatin1String(NewCode))),
                  QStringLiteral("زعفران 1 جم|Saffron 1 g|15.00|30.00|40.00|36.00|") + QLatin1String(NewBarcode));
        CloseChildren();
    }

    // 2. A purchase invoice from Al Waha: 20 saffron at 30.
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("purchase window");
        f->EdtOwnerCode->selectAll();
        Type(f->EdtOwnerCode, QStringLiteral("1"));
        Key(f->EdtOwnerCode, Qt::Key_Return);
        ExpectShown("the supplier");
        EXPECT_EQ(f->EdtOwnerName->currentText(),
                  GetParam() == loArabic ? QStringLiteral("شركة الواحة للتوزيع") : QStringLiteral("Al Waha Distribution"));
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(NewCode));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("20"));
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("600.00"));
        Picture("purchase");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        Purchase = f->GetPurchDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the purchase saved", Purchase));
        // 20 x 30 = 600, VAT 15 % = 90, 690 owed to the supplier.
        EXPECT_EQ(DocFigures(Purchase), QStringLiteral("600.00|0.00|90.00|690.00|0.00"));
        EXPECT_EQ(Stock(), QStringLiteral("20.000"));
        CloseChildren();
    }

    // 3. The point of sale: the saffron's barcode scanned three times, F5 takes cash.
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the point of sale");
        const int code = f->GridManager()->FieldIndexToGridCol(sgfCode);
        for (int i = 0; i < 3; ++i) {
            const guitest::GridDriver d{f->GridItems};
            d.GoTo(code, f->GetPOSDoc()->Items()->Count() + 1);
            d.Type(QString::fromLatin1(NewBarcode));
            d.Key(Qt::Key_Return);
            Settle();
        }
        ExpectShown("the scans");
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 3);
        EXPECT_EQ(f->EdtVat->text(), QStringLiteral("18.00"));
        EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("138.00"));
        Picture("point-of-sale");
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the sale saved");
        PosSale = LastDoc(304);
        ASSERT_GT(PosSale, before);
        // 3 x 40 = 120, VAT 18, 138 paid in cash.
        EXPECT_EQ(DocFigures(PosSale), QStringLiteral("120.00|0.00|18.00|138.00|138.00"));
        EXPECT_EQ(Stock(), QStringLiteral("17.000"));
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 0) << "a new invoice";
        CloseChildren();
    }

    // 4. A credit sale to Al Nakheel Catering: 5 saffron at 40 less 10 % on the line.
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the credit sale window");
        EnterNakheel(f->EdtOwnerCode);
        EXPECT_EQ(f->CmbOwnerName->currentText(), GetParam() == loArabic ? QStringLiteral("مؤسسة النخيل للتموين")
                                                                         : QStringLiteral("Al Nakheel Catering"));
        EXPECT_EQ(f->EdtMan->text(),
                  GetParam() == loArabic ? QStringLiteral("خالد المندوب") : QStringLiteral("Khalid (salesman)"));
        // Due in 30 days: the day, the month and the year typed into the due date.
        ASSERT_TRUE(f->EdtPayDate->isVisible());
        f->EdtPayDate->setFocus();
        Key(f->EdtPayDate, Qt::Key_Home);
        Type(f->EdtPayDate, Due.toString(QStringLiteral("ddMMyyyy")));
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(NewCode));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("5"));
        Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
        ExpectShown("the line");
        // 5 x 40 = 200 less 10 % = 180, VAT 27, 207 with VAT.
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("180.00"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(26), 1), QStringLiteral("27.00"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(spfValueVat), 1), QStringLiteral("207.00"));
        Picture("credit-sale");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        CreditSale = f->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the credit sale saved", CreditSale));
        EXPECT_EQ(DocFigures(CreditSale), QStringLiteral("200.00|20.00|27.00|207.00|0.00"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PayDate FROM docs_sales WHERE DocId=%1").arg(CreditSale)).toLongLong(),
                  QDate(1899, 12, 30).daysTo(Due));
        EXPECT_EQ(Stock(), QStringLiteral("12.000"));
        CloseChildren();
    }

    // 5. A receipt voucher: Al Nakheel pays 100 into the cash safe.
    {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyInSimple")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the receipt window");
        EnterNakheel(f->EdtOwnerCode);
        EXPECT_EQ(f->CmbOwnerName->currentText(), GetParam() == loArabic ? QStringLiteral("مؤسسة النخيل للتموين")
                                                                         : QStringLiteral("Al Nakheel Catering"));
        f->EdtTotal->selectAll();
        Type(f->EdtTotal, QStringLiteral("100"));
        Picture("receipt-voucher");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        Receipt = LastDoc(501);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the receipt saved", Receipt));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SafeId, OtherSideType, OtherSideId, ROUND(ValueL, 2)) "
                                        "FROM docs_safes WHERE DocId=%1")
                             .arg(Receipt)),
                  QStringLiteral("1|1|%1|100.00").arg(CustomerId()));
        CloseChildren();
    }

    // 6. Al Nakheel brings one saffron back: a credit sales return at the invoice's 10 % off.
    {
        auto *f = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the return window");
        EnterNakheel(f->EdtOwnerCode);
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(NewCode));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
        Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("36.00"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(spfValueVat), 1), QStringLiteral("41.40"));
        Picture("return");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        Return = f->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", Return));
        // 1 x 40 less 10 % = 36, VAT 5.40, 41.40 back to the customer; the saffron comes back
        // at its cost of 30.
        EXPECT_EQ(DocFigures(Return), QStringLiteral("40.00|4.00|5.40|41.40|0.00"));
        EXPECT_EQ(Stock(), QStringLiteral("13.000"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(UnitCost, 2) FROM doc_det WHERE DocId=%1").arg(Return)),
                  QStringLiteral("30.00"));
        CloseChildren();
    }

    // 7. The end of the day: the cashier's sales, the salesman's sales and the purchases
    // approved in their wizards (Next to the last step), then every kind of document posted.
    ApproveTheDay(true);
    // Approved: the sales and the purchase; the point of sale's cash became a receipt voucher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocTypeId ORDER BY DocId) FROM docs WHERE Posted=2")),
              QStringLiteral("401,304,303,307"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUND(s.ValueL, 2) ORDER BY d.DocId) FROM docs d JOIN "
                                    "docs_safes s ON s.DocId=d.DocId WHERE d.DocTypeId=501")),
              QStringLiteral("100.00,138.00"));
    PostEverything(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (401, 304, 303, 307, 501) AND "
                                    "Posted<>1")),
              QStringLiteral("0"))
        << "every document of the day posted";
    // The ledger by hand (debit negative, credit positive): cash 138 + 100 = 238; Al Nakheel
    // 207 - 100 - 41.40 = 65.60; Al Waha 690; VAT 90 - 18 - 27 + 5.40 = 50.40; purchases
    // 600; sales returns 36; sales 120 + 180 = 300.
    EXPECT_EQ(LedgerBalances(),
              QStringLiteral("Cash safe -238.00, Al Nakheel Catering -65.60, Al Waha Distribution 690.00, Value added "
                             "tax -50.40, Purchases -600.00, Sales returns -36.00, Sales 300.00"));

    QTemporaryDir dir;
    QString chosen;
    ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
    saveAs.Install(report::FRepSaveFileDialog,
                   [&](QWidget *, const QString &, const QString &Ext, const QString &, QString &Chosen) {
                       chosen = Chosen = dir.filePath(QStringLiteral("first-day") + Ext);
                       return true;
                   });

    // 8. The credit invoice, found with Last in its window, previewed (F7) and exported to PDF.
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->btnLast, Qt::LeftButton);
        Settle();
        ASSERT_EQ(f->SaleDoc()->DocId(), CreditSale);
        Key(f, Qt::Key_F7);
        report::TRepDisplay *p = Preview();
        ASSERT_NE(p, nullptr) << "F7 showed no preview: " << Shown.join(QLatin1Char('|')).toStdString();
        ExpectNoKeysIn(p);
        Picture("invoice", p);
        QTest::mouseClick(p->Button(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        Settle();
        ExpectShown("the invoice exported");
        ASSERT_TRUE(chosen.endsWith(QLatin1String(".pdf")) && QFileInfo(chosen).size() > 0) << chosen.toStdString();
        ExpectInvoice(chosen);
        p->close();
        CloseChildren();
    }

    // 9. The trial balance, and the customer statement exported to XLSX from its preview.
    {
        auto *f = ShowTrialBalance("trial-balance");
        ASSERT_NE(f, nullptr);
        const QStringList moved = TrialBalanceMoved(f);
        const QString custAcc = AccountCode("Al Nakheel Catering");
        const QString cashCustAcc = AccountCode("Cash customer");
        const QString suppAcc = Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountNameL='Al Waha "
                                                      "Distribution'"));
        EXPECT_EQ(moved, (QStringList{QStringLiteral("1102 238.00/0.00/238.00/0.00"),
                                      cashCustAcc + QStringLiteral(" 138.00/138.00/0.00/0.00"),
                                      custAcc + QStringLiteral(" 207.00/141.40/65.60/0.00"),
                                      suppAcc + QStringLiteral(" 0.00/690.00/0.00/690.00"),
                                      QStringLiteral("1202 95.40/45.00/50.40/0.00"),
                                      QStringLiteral("3102 600.00/0.00/600.00/0.00"),
                                      QStringLiteral("3103 36.00/0.00/36.00/0.00"),
                                      QStringLiteral("3202 0.00/300.00/0.00/300.00")}));
        const QStringList foot = f->FooterTexts();
        EXPECT_EQ(foot.mid(3), (QStringList{QStringLiteral("1314.40"), QStringLiteral("1314.40"),
                                            QStringLiteral("1314.40"), QStringLiteral("1314.40"),
                                            QStringLiteral("990.00"), QStringLiteral("990.00")}));
        CloseChildren();
    }
    {
        // The running balance: the invoice 207, the receipt 100, the return 41.40.
        QStringList rows;
        auto *f = ShowCustomerStatement("customer-statement", rows);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(rows, (QStringList{QStringLiteral("207.00=207.00-0.00"), QStringLiteral("107.00=0.00-100.00"),
                                     QStringLiteral("65.60=0.00-41.40")}));
        EXPECT_EQ(f->BalanceCell(0), QStringLiteral("65.60"));
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        report::TRepDisplay *p = Preview();
        ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        QTest::mouseClick(p->Button(QStringLiteral("btnExportExcel")), Qt::LeftButton);
        Settle();
        ExpectShown("the statement exported");
        ASSERT_TRUE(chosen.endsWith(QLatin1String(".xlsx"))) << chosen.toStdString();
        const QStringList cells = testxlsx::Texts(chosen);
        for (const char *t : {"207.00", "100.00", "41.40", "65.60"})
            EXPECT_TRUE(cells.contains(QLatin1String(t))) << t << ": " << cells.join(QLatin1Char('|')).toStdString();
        p->close();
        CloseChildren();
    }

    // 10. The customer's account in the account statement and the general ledger: each
    // entry's description reads from its start, on the leading side of its column.
    struct Window {
        const char *Menu, *Picture;
        int DescriptionCol;
        qsizetype Described;
    };
    for (const Window &w : {Window{"MnuAccTrans", "account-statement", 4, 2},    // opening balances, the receipt
                            Window{"MnuRepAccOstaz", "general-ledger", 2, 1}}) { // the receipt
        SCOPED_TRACE(w.Menu);
        TAcc_FrmRepGrid *f = ShowNakheelAccount(w.Menu, w.Picture);
        ASSERT_NE(f, nullptr);
        const QList<int> indents = DescriptionIndents(f->DetailsGrid, w.DescriptionCol);
        EXPECT_EQ(indents.size(), w.Described);
        for (int indent : indents)
            EXPECT_TRUE(indent >= 0 && indent <= 8) << "the description starts " << indent << " px in";
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDayTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
