// A new owner's first week on the demo company beyond the first sale, driven through the
// program's windows with keys and clicks: a purchase on account at a price in halalas and
// the supplier paid part of it by a payment voucher, each printed from its window (F7) to
// PDF. The figures are checked to the cent on the screen, in the books and on the printed
// page; any message the step did not expect fails it.

#include <QDate>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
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
        ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
        saveAs.Install(report::FRepSaveFileDialog,
                       [&file](QWidget *, const QString &, const QString &, const QString &, QString &Chosen) {
                           Chosen = file;
                           return true;
                       });
        QTest::mouseClick(p->Button(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        Settle();
        p->close();
        Settle();
        if (const QString keep = qEnvironmentVariable("DUKANOR_LAYOUT_PICTURES"); !keep.isEmpty()) {
            QProcess pages;
            pages.start(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), file,
                         QDir(keep).filePath(QStringLiteral("week-%1-%2").arg(Ar() ? QStringLiteral("ar") : QStringLiteral("en"),
                                                                             QLatin1String(Name)))});
            pages.waitForFinished(30000);
        }
        QString text = testpdf::FileText(file, true).normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
        return text;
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
        ExpectShown("the purchase saved", {QStringLiteral("MsgSaved")});
        purchase = f->GetPurchDoc()->DocId();
        ASSERT_GT(purchase, 0);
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
        ExpectShown("the payment saved", {QStringLiteral("MsgSaved")});
        const qint64 pay = LastDoc(502);
        ASSERT_GT(pay, 0);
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
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("purchase window");
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("10"));
        ExpectShown("the line");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the purchase saved", {QStringLiteral("MsgSaved")});
        ASSERT_GT(f->GetPurchDoc()->DocId(), 0);
        EXPECT_EQ(DocFigures(f->GetPurchDoc()->DocId()), QStringLiteral("200.00|0.00|30.00|230.00|0.00"));
        CloseChildren();
    }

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
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(a.AccountNameL, ' ', ROUND(x.v, 2)) ORDER BY "
                                    "a.AccountCode SEPARATOR ', ') FROM (SELECT AccountId, SUM(ValueL) AS v FROM "
                                    "acc_entry_det GROUP BY AccountId HAVING SUM(ValueL)<>0) x JOIN acc_dalil a ON "
                                    "a.AccountId=x.AccountId")),
              QStringLiteral("Cash safe -57.50, Al Waha Distribution 230.00, Value added tax -22.50, Purchases -200.00, "
                             "Sales returns -25.00, Sales 75.00"));

    // 5. The trial balance on the screen and printed.
    {
        auto *f = dynamic_cast<TAcc_FrmRepAccBalance *>(ClickMenu(QStringLiteral("MnuAccBalance2")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the trial balance");
        ExpectNoKeysIn(f);
        // Each account that moved: movement debit and credit, balance debit and credit.
        QStringList moved;
        for (int r = 1; r < f->DetailsGrid->RowCount(); ++r) {
            QStringList cells;
            for (int c : {4, 5, 8, 9})
                cells << f->DetailsGrid->CellText(c, r);
            if (cells != QStringList(4, QStringLiteral("0.00")))
                moved << f->DetailsGrid->CellText(0, r) + QLatin1Char(' ') + cells.join(QLatin1Char('/'));
        }
        const auto code = [this](const char *Name) {
            return Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountNameL='%1'").arg(QLatin1String(Name)));
        };
        EXPECT_EQ(moved, (QStringList{QStringLiteral("1102 86.25/28.75/57.50/0.00"),
                                      code("Cash customer") + QStringLiteral(" 115.00/115.00/0.00/0.00"),
                                      code("Al Waha Distribution") + QStringLiteral(" 0.00/230.00/0.00/230.00"),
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
        QStringList printed;
        static const QRegularExpression cash(QStringLiteral("(^| )1102( |$)"));
        for (QString l : text.split(QLatin1Char('\n'))) {
            l = l.simplified();
            if (cash.match(l).hasMatch() || l.startsWith(QLatin1String("Total 0.00")) || l.endsWith(QStringLiteral("0.00 الإجمالي")))
                printed << l;
        }
        ASSERT_EQ(printed.size(), 2) << text.toStdString();
        for (const char *t : {"57.50", "86.25", "28.75"})
            EXPECT_TRUE(printed[0].contains(QLatin1String(t))) << t << " not in " << printed[0].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("460.00")), 4) << printed[1].toStdString();
        EXPECT_EQ(printed[1].count(QStringLiteral("305.00")), 2) << printed[1].toStdString();
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstWeekTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
