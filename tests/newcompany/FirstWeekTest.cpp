// A new owner's first week on the demo company beyond the first sale, driven through the
// program's windows with keys and clicks: a purchase on account at a price in halalas and
// the supplier paid part of it by a payment voucher, each printed from its window (F7) to
// PDF. The figures are checked to the cent on the screen, in the books and on the printed
// page; any message the step did not expect fails it.

#include <QDate>
#include <QFontMetrics>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <utility>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "documents/tools/OtherDocForm.h"
#include "trade/tools/DocPopupForm.h"

namespace firstweek {

using namespace demoday;

class FirstWeekTest : public demoday::DemoDayTest
{
protected:
    bool Ar() const { return GetParam() == loArabic; }
    QString DocFigures(qint64 Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(DocTotal, 2), ROUND(TotalDiscount, 2), "
                                     "ROUND(VatValue, 2), ROUND(CustomerDue, 2), ROUND(Paied, 2)) FROM docs_sales WHERE "
                                     "DocId=%1")
                          .arg(Id));
    }
    void EnterCode(QLineEdit *Code, const QString &Text)
    {
        Code->selectAll();
        Type(Code, Text);
        Key(Code, Qt::Key_Return);
        ExpectShown("the party");
    }
    // The printed trial balance's line of one account (found by its code) and its totals line
    // (found by its label), in that order.
    static QStringList PrintedAccountAndTotals(const QString &Text, const QString &Code)
    {
        const QRegularExpression account(QStringLiteral("(^| )%1( |$)").arg(Code));
        QStringList printed;
        for (QString l : Text.split(QLatin1Char('\n'))) {
            l = l.simplified();
            if (account.match(l).hasMatch() || l.startsWith(QLatin1String("Total 0.00"))
                || l.endsWith(QStringLiteral("0.00 الإجمالي")))
                printed << l;
        }
        return printed;
    }
    // A purchase invoice on account from the demo's supplier 1 typed and saved: each line an
    // item's code and quantity at its purchase price; Figures: the saved document's totals.
    void BuyOnAccount(const QList<std::pair<const char *, const char *>> &Lines, const QString &Figures)
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("purchase window");
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        TItemsGridManager *g = f->GridManager();
        int row = 0;
        for (const auto &[code, qty] : Lines) {
            ++row;
            Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), row, QString::fromLatin1(code));
            Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), row, QString::fromLatin1(qty));
        }
        ExpectShown("the lines");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the purchase saved", f->GetPurchDoc()->DocId()));
        EXPECT_EQ(DocFigures(f->GetPurchDoc()->DocId()), Figures);
        CloseChildren();
    }
    // What the preview shown last exports to PDF, as text; its pages kept as pictures when
    // DUKANOR_LAYOUT_PICTURES names a folder.
    QString ExportShownPreview(const char *Name)
    {
        report::TRepDisplay *p = Preview();
        if (!p)
            return QString();
        ExpectNoKeysIn(p);
        Picture(Name, p);
        const QString file = Layouts.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(Name)));
        ExportPreview(p, file, QStringLiteral("week-%L-") + QLatin1String(Name));
        return PdfText(file);
    }
};

} // namespace firstweek

using firstweek::FirstWeekTest;

TEST_P(FirstWeekTest, APurchaseOnAccountAndTheSuppliersPaymentPrintToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    const bool ar = Ar();

    // 1. A purchase on account from Al Waha: 7 dates at 19.99 (139.93, VAT 20.99, 160.92).
    qint64 purchase = 0;
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("purchase window");
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("7"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfPrice), 1, QStringLiteral("19.99"));
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("139.93"));
        Picture("week-purchase");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        purchase = f->GetPurchDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the purchase saved", purchase));
        EXPECT_EQ(DocFigures(purchase), QStringLiteral("139.93|0.00|20.99|160.92|0.00"));
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("purchase");
        ExpectShown("the purchase printed");
        for (const char *t : {"139.93", "20.99", "160.92"})
            EXPECT_TRUE(Holds(text, QLatin1String(t))) << t << " not in\n" << text.toStdString();
        CloseChildren();
    }

    // 2. Al Waha paid 100.50 of it from the cash safe by a payment voucher.
    {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyOutSimple")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the payment window");
        // The preview closed last leaves no window active; the voucher's is, as a click on it makes it.
        Main()->activateWindow();
        Settle();
        QStringList kinds;
        int supplier = -1;
        for (int i = 0; i < f->CmbPartyType->count(); ++i) {
            kinds << f->CmbPartyType->itemText(i);
            if (f->CmbPartyType->itemText(i).contains(ar ? QStringLiteral("مورد") : QStringLiteral("Supplier")))
                supplier = supplier < 0 ? i : supplier;
        }
        ASSERT_GE(supplier, 0) << kinds.join(QLatin1Char('|')).toStdString();
        Choose(f->CmbPartyType, supplier);
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        EXPECT_EQ(f->CmbOwnerName->currentText(), ar ? QStringLiteral("شركة الواحة للتوزيع") : QStringLiteral("Al Waha Distribution"));
        f->EdtTotal->selectAll();
        Type(f->EdtTotal, QStringLiteral("100.50"));
        Picture("week-payment");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        const qint64 pay = LastDoc(502);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the payment saved", pay));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SafeId, OtherSideType, ROUND(ValueL, 2)) FROM docs_safes "
                                        "WHERE DocId=%1")
                             .arg(pay)),
                  QStringLiteral("1|2|100.50"));
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("payment");
        ExpectShown("the payment printed");
        EXPECT_TRUE(Holds(text, QStringLiteral("100.50"))) << text.toStdString();
        CloseChildren();
    }
}

// A till's day: the point of sale sells dates for cash, the customer brings one back and
// the return is made against that till sale, picked in the source-invoice window as a
// cashier finds it; the cashier's sales approved, the day posted, the till sale printed
// from its window and the trial balance printed, each figure to the cent on the screen, in
// the saved rows and on the printed pages.
TEST_P(FirstWeekTest, ATillSaleItsReturnAndTheDayPostedPrintToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    const bool ar = Ar();

    // 1. Ten boxes of dates bought on account from Al Waha at 20 (200, VAT 30, 230).
    ASSERT_NO_FATAL_FAILURE(BuyOnAccount({{"1002", "10"}}, QStringLiteral("200.00|0.00|30.00|230.00|0.00")));

    // 2. The till: three boxes scanned by their barcode, F5 takes cash (75, VAT 11.25,
    // 86.25); the sale found again with Last and printed from F7.
    qint64 sale = 0;
    QString saleCode;
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the point of sale");
        const int code = f->GridManager()->FieldIndexToGridCol(sgfCode);
        for (int i = 0; i < 3; ++i) {
            const guitest::GridDriver d{f->GridItems};
            d.GoTo(code, f->GetPOSDoc()->Items()->Count() + 1);
            d.Type(QStringLiteral("6281000010028"));
            d.Key(Qt::Key_Return);
            Settle();
        }
        ExpectShown("the scans");
        EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("86.25"));
        Key(f, Qt::Key_F5);
        ExpectShown("the till sale saved");
        sale = LastDoc(304);
        ASSERT_GT(sale, 0);
        EXPECT_EQ(DocFigures(sale), QStringLiteral("75.00|0.00|11.25|86.25|86.25"));
        EXPECT_EQ(f->GetPOSDoc()->DocId(), 0) << "a new invoice";
        saleCode = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sale));
        QTest::mouseClick(f->btnLast, Qt::LeftButton);
        Settle();
        ASSERT_EQ(f->GetPOSDoc()->DocId(), sale);
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("till-sale");
        ExpectShown("the till sale printed");
        for (const char *t : {"75.00", "11.25", "86.25"})
            EXPECT_TRUE(Holds(text, QLatin1String(t))) << t << " not in\n" << text.toStdString();
        EXPECT_TRUE(Holds(text, saleCode)) << text.toStdString();
        CloseChildren();
    }

    // 3. One box back: the till's return takes its source from the source-invoice window,
    // which offers the till's sales, the sale typed by its number and the returned line
    // ticked (25, VAT 3.75, 28.75 paid back).
    qint64 back = 0;
    {
        auto *f = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesPosRet")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the till's return window");
        ASSERT_TRUE(f->btnLoadSrcInvoice->isVisible());
        QString offered;
        QStringList offeredButtons;
        QList<bool> ticked;
        guitest::onNextModal([&](QWidget *w) {
            auto *o = dynamic_cast<TJoin_FrmOtherDocOption *>(w);
            ASSERT_NE(o, nullptr);
            ExpectNoKeysIn(o);
            offered = o->CmbDocType->currentText();
            o->CmbDocCode->setFocus();
            guitest::typeText(o->CmbDocCode->lineEdit(), saleCode);
            ASSERT_EQ(o->CmbDocCode->count(), 1);
            o->CmbDocCode->setCurrentIndex(0);
            QTest::keyClick(o->CmbDocCode->lineEdit(), Qt::Key_Return);
            Picture("till-return-source", o);
            // The sale's lines offered to tick (one box a scan): the first ticked by a double
            // click.
            guitest::onNextModal([&](QWidget *w) {
                auto *p = dynamic_cast<TStore_FrmDocPopup *>(w);
                ASSERT_NE(p, nullptr);
                ExpectNoKeysIn(p);
                for (QPushButton *b : {p->BtnOk, p->BtnCancel})
                    offeredButtons << b->text();
                QTest::mouseDClick(p->GridItems->viewport(), Qt::LeftButton, {}, p->GridItems->CellRect(2, 1).center());
                Picture("till-return-lines", p);
                for (int r = 1; r <= 3; ++r)
                    ticked << p->GridItems->IsRowSelected(r);
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(o->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnLoadSrcInvoice, Qt::LeftButton);
        Settle();
        EXPECT_EQ(offered, ar ? QStringLiteral("فاتورة نقطة بيع") : QStringLiteral("POS invoice"));
        EXPECT_EQ(offeredButtons, (ar ? QStringList{QStringLiteral("موافق"), QStringLiteral("الغاء")}
                                      : QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(ticked, (QList<bool>{true, false, false}));
        ASSERT_EQ(f->SaleDoc()->Data()->OtherDocId(), sale);
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1);
        TItemsGridManager *g = f->GridManager();
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfQty), 1), QStringLiteral("1"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("25.00"));
        EXPECT_EQ(f->PanlSalesMoney->EdtCustDue->text(), QStringLiteral("28.75"));
        Picture("till-return");
        // The dialogs closed leave no window active and the focus nowhere offscreen; the main
        // window made active and a click on the line put it back, as it is back in the window
        // on a desktop.
        Main()->activateWindow();
        Settle();
        QTest::mouseClick(f->GridItems->viewport(), Qt::LeftButton, {}, f->GridItems->CellRect(2, 1).center());
        Settle();
        Key(f, Qt::Key_S, Qt::ControlModifier);
        // Saved as the till's sales are: the window starts the next return.
        ExpectShown("the return saved");
        back = LastDoc(308);
        ASSERT_GT(back, 0);
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        EXPECT_EQ(DocFigures(back), QStringLiteral("25.00|0.00|3.75|28.75|28.75"));
        CloseChildren();
    }

    // 4. The end of the day: the cashier's sales and the purchase approved, the day posted.
    ApproveTheDay(false, {"MnuSalesRevewCashier", "MnuPurchasesRevew"});
    // The till's cash in and out of the cash safe by the approval's vouchers.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', d.DocTypeId, s.SafeId, ROUND(s.ValueL, 2)) ORDER "
                                    "BY d.DocId) FROM docs d JOIN docs_safes s ON s.DocId=d.DocId")),
              QStringLiteral("501:1:86.25,502:1:28.75"));
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (304, 308, 401, 501, 502) AND "
                                    "Posted<>1")),
              QStringLiteral("0"))
        << "every document of the day posted";
    // The ledger by hand (debit negative): cash 86.25 - 28.75 = 57.50; VAT 30 - 11.25 + 3.75
    // = 22.50; the cash customer owes nothing.
    EXPECT_EQ(LedgerBalances(),
              QStringLiteral("Cash safe -57.50, Al Waha Distribution 230.00, Value added tax -22.50, Purchases -200.00, "
                             "Sales returns -25.00, Sales 75.00"));

    // 5. The trial balance on the screen and printed.
    {
        auto *f = ShowTrialBalance();
        ASSERT_NE(f, nullptr);
        const QStringList moved = TrialBalanceMoved(f);
        EXPECT_EQ(moved, (QStringList{QStringLiteral("1102 86.25/28.75/57.50/0.00"),
                                      AccountCode("Cash customer") + QStringLiteral(" 115.00/115.00/0.00/0.00"),
                                      AccountCode("Al Waha Distribution") + QStringLiteral(" 0.00/230.00/0.00/230.00"),
                                      QStringLiteral("1202 33.75/11.25/22.50/0.00"),
                                      QStringLiteral("3102 200.00/0.00/200.00/0.00"),
                                      QStringLiteral("3103 25.00/0.00/25.00/0.00"),
                                      QStringLiteral("3202 0.00/75.00/0.00/75.00")}));
        EXPECT_EQ(f->FooterTexts().mid(3), (QStringList{QStringLiteral("460.00"), QStringLiteral("460.00"),
                                                        QStringLiteral("460.00"), QStringLiteral("460.00"),
                                                        QStringLiteral("305.00"), QStringLiteral("305.00")}));
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        const QString text = ExportShownPreview("trial-balance");
        ExpectShown("the trial balance printed");
        // All four pairs of columns on an A4 turned on its side, where the names are read whole.
        EXPECT_EQ(PageSizePrinted(Layouts.filePath(QStringLiteral("trial-balance.pdf"))), QStringLiteral("297x210"));
        for (const QString &name : ar ? QStringList{QStringLiteral("شركة الواحة للتوزيع"), QStringLiteral("ضريبة القيمة المضافة")}
                                      : QStringList{QStringLiteral("Al Waha Distribution"), QStringLiteral("Value added tax")})
            EXPECT_TRUE(Holds(text, name)) << name.toStdString() << " not whole in\n" << text.toStdString();
        // The printed lines of the cash safe (by its code) and of the totals (by their label).
        const QStringList printed = PrintedAccountAndTotals(text, QStringLiteral("1102"));
        ASSERT_EQ(printed.size(), 2) << text.toStdString();
        for (const char *t : {"57.50", "86.25", "28.75"})
            EXPECT_TRUE(printed[0].contains(QLatin1String(t))) << t << " not in " << printed[0].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("460.00")), 4) << printed[1].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("305.00")), 2) << printed[1].toStdString();
        CloseChildren();
    }
}

// A customer's month on account: a sales invoice of two items (one at a line discount) to
// Al Nakheel printed from its window, paid in part by a receipt voucher, one line taken back
// by a return made against that invoice, the rest paid by a second receipt; the day
// approved and posted, then the customer's statement and the trial balance on the screen
// and printed, each figure to the cent, the customer owing nothing at the end.
TEST_P(FirstWeekTest, ACustomersSaleOnAccountItsReturnAndReceiptsSettleToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    const bool ar = Ar();
    const QString nakheel = ar ? QStringLiteral("مؤسسة النخيل للتموين") : QStringLiteral("Al Nakheel Catering");

    // 1. Stock from Al Waha: 10 coffee at 8 and 10 dates at 20 (280, VAT 42, 322).
    ASSERT_NO_FATAL_FAILURE(
        BuyOnAccount({{"1001", "10"}, {"1002", "10"}}, QStringLiteral("280.00|0.00|42.00|322.00|0.00")));

    // 2. The sales invoice to Al Nakheel: 3 coffee at 10 (30, VAT 4.50) and 7 dates at 25 less
    // 10 % (175 - 17.50 = 157.50, VAT 23.625, to the even cent 23.62): 187.50, VAT 28.12,
    // 215.62 owed.
    qint64 sale = 0;
    QString saleCode;
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInv")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the sales invoice window");
        EnterCode(f->EdtOwnerCode, QStringLiteral("1001"));
        EXPECT_EQ(f->CmbOwnerName->currentText(), nakheel);
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1001"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("3"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 2, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 2, QStringLiteral("7"));
        Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 2, QStringLiteral("10"));
        ExpectShown("the lines");
        QStringList lines;
        for (int r : {1, 2})
            lines << QStringList{f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), r),
                                 f->GridItems->CellText(g->FieldIndexToGridCol(26), r),
                                 f->GridItems->CellText(g->FieldIndexToGridCol(spfValueVat), r)}
                         .join(QLatin1Char('/'));
        EXPECT_EQ(lines, (QStringList{QStringLiteral("30.00/4.50/34.50"), QStringLiteral("157.50/23.62/181.12")}));
        // The invoice proposes the due date of the customer's 30 days; typed again as the
        // accountant confirms it.
        ASSERT_TRUE(f->EdtPayDate->isVisible());
        EXPECT_EQ(f->EdtPayDate->GetMyDate(), TodayDayNumber() + 30);
        EXPECT_EQ(f->SaleDoc()->DocId(), 0);
        f->EdtPayDate->setFocus();
        Key(f->EdtPayDate, Qt::Key_Home);
        Type(f->EdtPayDate, QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyyyy")));
        Picture("week-sale-on-account");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        sale = f->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the sale saved", sale));
        EXPECT_EQ(DocFigures(sale), QStringLiteral("205.00|17.50|28.12|215.62|0.00"));
        saleCode = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sale));
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("sale-on-account");
        ExpectShown("the sale printed");
        // The customer's and the items' names read back whole (Arabic joined as typed).
        QStringList words{nakheel, saleCode};
        words << (ar ? QStringList{QStringLiteral("قهوة عربية 250 جم"), QStringLiteral("تمر سكري 1 كجم")}
                     : QStringList{QStringLiteral("Arabic coffee 250 g"), QStringLiteral("Sukkari dates 1 kg")});
        for (const QString &w : words)
            EXPECT_TRUE(Holds(text, w)) << w.toStdString() << " not whole in\n" << text.toStdString();
        for (const char *t : {"205.00", "17.50", "187.50", "28.12", "215.62", "181.12"})
            EXPECT_TRUE(Holds(text, QLatin1String(t))) << t << " not in\n" << text.toStdString();
        CloseChildren();
    }

    // A receipt voucher from Al Nakheel into the cash safe.
    const auto receipt = [&](const char *Amount) {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyInSimple")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the receipt window");
        Main()->activateWindow();
        Settle();
        // The window opens on the last voucher saved, which typing over would change: New
        // starts the next one.
        Key(f, Qt::Key_N, Qt::ControlModifier);
        ExpectShown("a new receipt");
        ASSERT_EQ(f->Doc()->DocId(), 0);
        EnterCode(f->EdtOwnerCode, QStringLiteral("1001"));
        EXPECT_EQ(f->CmbOwnerName->currentText(), nakheel);
        f->EdtTotal->selectAll();
        Type(f->EdtTotal, QLatin1String(Amount));
        const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=501"));
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectSaved("the receipt saved", f->Doc()->DocId());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=501")).toInt(), before.toInt() + 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SafeId, OtherSideType, OtherSideId, ROUND(ValueL, 2)) FROM "
                                        "docs_safes WHERE DocId=%1")
                             .arg(LastDoc(501))),
                  QStringLiteral("1|1|%1|%2").arg(CustomerId(), QLatin1String(Amount)));
        CloseChildren();
    };

    // 3. Al Nakheel pays 20.00 of it.
    receipt("20.00");

    // 4. The dates come back: a sales return against the invoice, picked by its type and
    // number in the source-invoice window, its dates line ticked; the line keeps the
    // invoice's 10 % (157.50, VAT 23.62, 181.12 off the customer's account).
    {
        auto *f = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRet")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the return window");
        ASSERT_TRUE(f->btnLoadSrcInvoice->isVisible()) << "no way to say which invoice the goods come back from";
        QString offered;
        QStringList types;
        QList<bool> ticked;
        guitest::onNextModal([&](QWidget *w) {
            auto *o = dynamic_cast<TJoin_FrmOtherDocOption *>(w);
            ASSERT_NE(o, nullptr);
            ExpectNoKeysIn(o);
            for (int i = 0; i < o->CmbDocType->count(); ++i)
                types << o->CmbDocType->itemText(i);
            const int invoices = o->CmbDocType->findData(301);
            ASSERT_GE(invoices, 0) << types.join(QLatin1Char('|')).toStdString();
            Choose(o->CmbDocType, invoices);
            offered = o->CmbDocType->currentText();
            o->CmbDocCode->setFocus();
            guitest::typeText(o->CmbDocCode->lineEdit(), saleCode);
            ASSERT_EQ(o->CmbDocCode->count(), 1);
            o->CmbDocCode->setCurrentIndex(0);
            QTest::keyClick(o->CmbDocCode->lineEdit(), Qt::Key_Return);
            Picture("week-return-source", o);
            guitest::onNextModal([&](QWidget *w) {
                auto *p = dynamic_cast<TStore_FrmDocPopup *>(w);
                ASSERT_NE(p, nullptr);
                ExpectNoKeysIn(p);
                // The dates line clicked, then ticked by a double click on it.
                const QPoint dates = p->GridItems->CellRect(2, 2).center();
                QTest::mouseClick(p->GridItems->viewport(), Qt::LeftButton, {}, dates);
                QTest::mouseDClick(p->GridItems->viewport(), Qt::LeftButton, {}, dates);
                for (int r = 1; r <= 2; ++r)
                    ticked << p->GridItems->IsRowSelected(r);
                Picture("week-return-lines", p);
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(o->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnLoadSrcInvoice, Qt::LeftButton);
        Settle();
        EXPECT_EQ(offered, ar ? QStringLiteral("فاتورة مبيعات") : QStringLiteral("Sales invoice"));
        EXPECT_EQ(ticked, (QList<bool>{false, true}));
        ASSERT_EQ(f->SaleDoc()->Data()->OtherDocId(), sale);
        EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("1001"));
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1);
        TItemsGridManager *g = f->GridManager();
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfCode), 1), QStringLiteral("1002"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfQty), 1), QStringLiteral("7"));
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("157.50"));
        EXPECT_EQ(f->PanlSalesMoney->EdtCustDue->text(), QStringLiteral("181.12"));
        Picture("week-return");
        Main()->activateWindow();
        Settle();
        QTest::mouseClick(f->GridItems->viewport(), Qt::LeftButton, {}, f->GridItems->CellRect(2, 1).center());
        Settle();
        Key(f, Qt::Key_S, Qt::ControlModifier);
        const qint64 back = LastDoc(305);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", back));
        EXPECT_EQ(DocFigures(back), QStringLiteral("175.00|17.50|23.62|181.12|0.00"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT OtherDocId FROM docs WHERE DocId=%1").arg(back)).toLongLong(), sale);
        CloseChildren();
    }

    // 5. The rest: 215.62 - 20.00 - 181.12 = 14.50.
    receipt("14.50");

    // 6. The salesman's sales and the purchase approved, the day posted.
    ApproveTheDay(false, {"MnuSalesRevew", "MnuPurchasesRevew"});
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (301, 305, 401, 501) AND Posted<>1")),
              QStringLiteral("0"))
        << "every document of the day posted";
    // The ledger by hand (debit negative): cash 20 + 14.50; VAT 42 - 28.12 + 23.62 = 37.50;
    // sales 187.50, returns 157.50; Al Nakheel settled.
    EXPECT_EQ(LedgerBalances(),
              QStringLiteral("Cash safe -34.50, Al Waha Distribution 322.00, Value added tax -37.50, Purchases -280.00, "
                             "Sales returns -157.50, Sales 187.50"));

    // 7. The customer's statement on the screen and printed: the invoice, the receipts and
    // the return with the balance after each, 0.00 at the end.
    {
        QStringList rows;
        auto *f = ShowCustomerStatement("week-customer-statement", rows);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(rows, (QStringList{QStringLiteral("215.62=215.62-0.00"), QStringLiteral("195.62=0.00-20.00"),
                                     QStringLiteral("14.50=0.00-181.12"), QStringLiteral("0.00=0.00-14.50")}));
        EXPECT_EQ(f->BalanceCell(0), QStringLiteral("0.00"));
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        const QString text = ExportShownPreview("account-statement");
        ExpectShown("the statement printed");
        EXPECT_TRUE(Holds(text, nakheel)) << text.toStdString();
        for (const char *t : {"215.62", "195.62", "20.00", "181.12", "14.50"})
            EXPECT_TRUE(Holds(text, QLatin1String(t))) << t << " not in\n" << text.toStdString();
        CloseChildren();
    }

    // 8. The trial balance on the screen and printed.
    {
        auto *f = ShowTrialBalance("week-trial-balance");
        ASSERT_NE(f, nullptr);
        const QStringList moved = TrialBalanceMoved(f);
        // The accounts' codes and names are read whole on the screen (the customer's and the
        // supplier's names were cut when the code and the name shared their room alike).
        for (int c : {0, 1}) {
            const TVGridColumn *col = f->DetailsGrid->Columns()->Items(c);
            const TVGCellAttribute &a = col->Attributes().Normal();
            const QFontMetrics fm(a.Font().resolve(f->DetailsGrid->font()));
            for (int r = 1; r < f->DetailsGrid->RowCount(); ++r)
                EXPECT_LE(fm.horizontalAdvance(f->DetailsGrid->CellText(c, r)) + a.PaddingLeft() + a.PaddingRight(),
                          col->Width())
                    << f->DetailsGrid->CellText(c, r).toStdString();
        }
        EXPECT_EQ(moved, (QStringList{QStringLiteral("1102 34.50/0.00/34.50/0.00"),
                                      AccountCode("Al Nakheel Catering") + QStringLiteral(" 215.62/215.62/0.00/0.00"),
                                      AccountCode("Al Waha Distribution") + QStringLiteral(" 0.00/322.00/0.00/322.00"),
                                      QStringLiteral("1202 65.62/28.12/37.50/0.00"),
                                      QStringLiteral("3102 280.00/0.00/280.00/0.00"),
                                      QStringLiteral("3103 157.50/0.00/157.50/0.00"),
                                      QStringLiteral("3202 0.00/187.50/0.00/187.50")}));
        EXPECT_EQ(f->FooterTexts().mid(3), (QStringList{QStringLiteral("753.24"), QStringLiteral("753.24"),
                                                        QStringLiteral("753.24"), QStringLiteral("753.24"),
                                                        QStringLiteral("509.50"), QStringLiteral("509.50")}));
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        const QString text = ExportShownPreview("account-trial-balance");
        ExpectShown("the trial balance printed");
        for (const QString &name : ar ? QStringList{nakheel, QStringLiteral("ضريبة القيمة المضافة")}
                                      : QStringList{nakheel, QStringLiteral("Value added tax")})
            EXPECT_TRUE(Holds(text, name)) << name.toStdString() << " not whole in\n" << text.toStdString();
        const QStringList printed = PrintedAccountAndTotals(text, QStringLiteral("1202"));
        ASSERT_EQ(printed.size(), 2) << text.toStdString();
        for (const char *t : {"65.62", "28.12", "37.50"})
            EXPECT_TRUE(printed[0].contains(QLatin1String(t))) << t << " not in " << printed[0].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("753.24")), 4) << printed[1].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("509.50")), 2) << printed[1].toStdString();
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstWeekTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
