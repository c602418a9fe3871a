// One cashier's day at the demo company's point of sale, typed as the cashier types it: a
// sale paid by card (F6), a sale paid part in cash and part by card in the payments dialog,
// a sale paid with more cash than due (the change given back), and a return of a line of
// it. The cashier's summary, the approval's vouchers and the posted ledger each agree with
// the documents to the cent; the change is never booked as cash taken.

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "documents/PaymentData.h"
#include "documents/tools/OtherDocForm.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reports/salesmen/FrmRepCashierSales.h"
#include "reports/salesmen/FrmRepManSalesCash.h"
#include "trade/SalePurchDocList.h"
#include "trade/tools/DocPopupForm.h"
#include "trade/tools/SideListForms.h"

namespace cashierday {

using namespace demoday;

class CashierDayTest : public demoday::DemoDayTest
{
protected:
    // A sale's items total, VAT, amount due with VAT, amount paid, its payments by method
    // (cash, card) and the change given, as stored.
    QString SaleFigures(qint64 Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(s.DocTotal, 2), ROUND(s.VatValue, 2), "
                                     "ROUND(s.CustomerDue, 2), ROUND(s.Paied, 2), (SELECT ROUND(IFNULL(SUM(ValueL), 0), 2) "
                                     "FROM docs_sales_payments WHERE DocId=s.DocId AND PmId=1), (SELECT "
                                     "ROUND(IFNULL(SUM(ValueL), 0), 2) FROM docs_sales_payments WHERE DocId=s.DocId AND "
                                     "PmId=4), ROUND(s.CashReturned, 2)) FROM docs_sales s WHERE s.DocId=%1")
                          .arg(Id));
    }
    // The value typed into a row of the payments dialog's grid, Enter to leave it.
    static void PaymentCell(TJoin_FrmDocPayments *F, int Row, const QString &Text)
    {
        TVStringGrid *g = F->Grid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(TJoin_FrmDocPayments::ColValue, Row).center());
        ASSERT_TRUE(F->EdtValue->isVisible());
        F->EdtValue->setFocus();
        F->EdtValue->selectAll();
        QTest::keyClick(F->EdtValue, Qt::Key_Delete);
        guitest::typeText(F->EdtValue, Text);
        QTest::keyClick(F->EdtValue, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

constexpr const char *Coffee = "6281000010011", *Dates = "6281000010028", *Cardamom = "6281000010042";

} // namespace cashierday

using cashierday::CashierDayTest;

TEST_P(CashierDayTest, CardSplitChangeAndReturnAgreeWithTheBooks)
{
    using namespace cashierday;
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");

    // The stock: 20 coffee at 8, 10 dates at 20, 10 cardamom at 12 on account from Al Waha
    // (480, VAT 72, 552).
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("purchase window");
        f->EdtOwnerCode->selectAll();
        Type(f->EdtOwnerCode, QStringLiteral("1"));
        Key(f->EdtOwnerCode, Qt::Key_Return);
        TItemsGridManager *g = f->GridManager();
        int row = 0;
        for (const auto &[code, qty] : {std::pair{"1001", "20"}, {"1002", "10"}, {"1004", "10"}}) {
            ++row;
            Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), row, QLatin1String(code));
            Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), row, QLatin1String(qty));
        }
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the purchase", f->GetPurchDoc()->DocId()));
        CloseChildren();
    }

    // The sales of the day, each with how it is paid (F6 for card; the payments dialog with
    // the cash and the card typed; F4 with the cash handed over, then F5) and what it books:
    // items, VAT, due, paid, cash, card, change.
    enum TPay { ByCard, InTheDialog, HandedOver };
    struct TSale
    {
        const char *What;
        QStringList Scans;
        TPay Pay;
        QString Cash, Card, Change;
        QString Figures;
        qint64 Id = 0;
    };
    std::vector<TSale> sales{
        // Coffee 10 and cardamom 15: 25, VAT 3.75, 28.75.
        {"by card", {QLatin1String(Coffee), QLatin1String(Cardamom)}, ByCard, {}, {}, {},
         QStringLiteral("25.00|3.75|28.75|28.75|0.00|28.75|0.00")},
        // Two boxes of dates (50, VAT 7.50, 57.50): 20 in cash and 37.50 by card.
        {"cash and card", {QLatin1String(Dates), QLatin1String(Dates)}, InTheDialog, QStringLiteral("20"),
         QStringLiteral("37.50"), QStringLiteral("0.00"), QStringLiteral("50.00|7.50|57.50|57.50|20.00|37.50|0.00")},
        // Three coffee (30, VAT 4.50, 34.50) paid with 50 in cash: 15.50 back.
        {"change", {QLatin1String(Coffee), QLatin1String(Coffee), QLatin1String(Coffee)}, HandedOver,
         QStringLiteral("50"), {}, QStringLiteral("15.50"), QStringLiteral("30.00|4.50|34.50|34.50|34.50|0.00|15.50")},
        // A cardamom (15, VAT 2.25, 17.25) with the 20 handed over typed as its cash in the
        // payments dialog: 2.75 back.
        {"change in the dialog", {QLatin1String(Cardamom)}, InTheDialog, QStringLiteral("20"), {},
         QStringLiteral("2.75"), QStringLiteral("15.00|2.25|17.25|17.25|17.25|0.00|2.75")},
    };
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the point of sale");
        for (TSale &s : sales) {
            SCOPED_TRACE(s.What);
            ScanAtTill(f, s.Scans);
            ExpectShown("the scans");
            const qint64 before = LastDoc(304);
            if (s.Pay == ByCard) {
                Key(f, Qt::Key_F6);
            } else if (s.Pay == InTheDialog) {
                // The payments dialog behind the paid amount: the cash, and the card with its
                // paper details confirmed as they come; saved with Ctrl+S.
                ASSERT_TRUE(f->btnShowPayments->isVisible());
                guitest::onNextModal([&](QWidget *w) {
                    auto *p = dynamic_cast<TJoin_FrmDocPayments *>(w);
                    ASSERT_NE(p, nullptr) << w->metaObject()->className();
                    int cash = -1, card = -1;
                    for (int r = 1; r < p->Grid1->RowCount(); ++r)
                        if (TSalePurchDocListItem *l = p->Line(r); l && l->Id() == pmtCash)
                            cash = r;
                        else if (l && l->Id() == pmtCards)
                            card = r;
                    ASSERT_GT(cash, 0);
                    ASSERT_GT(card, 0);
                    PaymentCell(p, cash, s.Cash);
                    // The card's paper details are asked once the grid is done with the
                    // value: confirmed as they come.
                    bool asked = false;
                    int tries = 50;
                    std::function<void()> confirmPaper = [&] {
                        QTimer::singleShot(0, qApp, [&] {
                            if (auto *paper = dynamic_cast<TDlgPaymentEditForm *>(QApplication::activeModalWidget())) {
                                asked = true;
                                QTest::mouseClick(paper->BtnOk, Qt::LeftButton);
                            } else if (--tries > 0) {
                                confirmPaper();
                            }
                        });
                    };
                    if (!s.Card.isEmpty()) {
                        confirmPaper();
                        PaymentCell(p, card, s.Card);
                        Settle();
                        EXPECT_TRUE(asked) << "no paper details asked for the card";
                    }
                    QTest::mouseClick(p->BtnOk, Qt::LeftButton);
                });
                QTest::mouseClick(f->btnShowPayments, Qt::LeftButton);
                Settle();
                // Cash beyond what is left to pay is change: the window shows it.
                EXPECT_EQ(f->EdtReturned->text(), s.Change);
                // The dialog closed leaves no window active offscreen: the main window made
                // active and a click on the lines put the focus back, as on a desktop.
                Main()->activateWindow();
                Settle();
                QTest::mouseClick(f->GridItems->viewport(), Qt::LeftButton, {}, f->GridItems->CellRect(2, 1).center());
                Settle();
                Key(f, Qt::Key_S, Qt::ControlModifier);
            } else {
                // F4 takes the cash handed over, and the window shows the change.
                Key(f, Qt::Key_F4);
                f->EdtRecived->selectAll();
                Type(f->EdtRecived, s.Cash);
                EXPECT_EQ(f->EdtReturned->text(), s.Change);
                Key(f, Qt::Key_F5);
            }
            // The till saves without a word and starts the next sale.
            ExpectShown("the sale saved");
            s.Id = LastDoc(304);
            ASSERT_GT(s.Id, before) << "not saved";
            EXPECT_EQ(SaleFigures(s.Id), s.Figures);
            EXPECT_EQ(f->GetPOSDoc()->DocId(), 0) << "a new invoice";
        }
        CloseChildren();
    }

    // One coffee of the change sale back at the till's return (10, VAT 1.50, 11.50 paid
    // back in cash), its line ticked in the sale's lines.
    qint64 back = 0;
    {
        const QString saleCode = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sales[2].Id));
        auto *f = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesPosRet")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the till's return window");
        guitest::onNextModal([&](QWidget *w) {
            auto *o = dynamic_cast<TJoin_FrmOtherDocOption *>(w);
            ASSERT_NE(o, nullptr);
            o->CmbDocCode->setFocus();
            guitest::typeText(o->CmbDocCode->lineEdit(), saleCode);
            ASSERT_EQ(o->CmbDocCode->count(), 1);
            o->CmbDocCode->setCurrentIndex(0);
            QTest::keyClick(o->CmbDocCode->lineEdit(), Qt::Key_Return);
            guitest::onNextModal([&](QWidget *w) {
                auto *p = dynamic_cast<TStore_FrmDocPopup *>(w);
                ASSERT_NE(p, nullptr);
                QTest::mouseDClick(p->GridItems->viewport(), Qt::LeftButton, {}, p->GridItems->CellRect(2, 1).center());
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(o->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnLoadSrcInvoice, Qt::LeftButton);
        Settle();
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1);
        Main()->activateWindow();
        Settle();
        QTest::mouseClick(f->GridItems->viewport(), Qt::LeftButton, {}, f->GridItems->CellRect(2, 1).center());
        Settle();
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the return saved");
        back = LastDoc(308);
        ASSERT_GT(back, 0);
        EXPECT_EQ(SaleFigures(back), QStringLiteral("10.00|1.50|11.50|11.50|11.50|0.00|0.00"));
        CloseChildren();
    }

    // The cashier's summary before the day is approved, as the cashier closes the day: the
    // till's sales and its return, each as count|total|discount|net|paid|cash|card|other.
    // Cash 20 + 34.50 + 17.25 = 71.75, card 28.75 + 37.50 = 66.25; the change is not in it.
    {
        auto *f = dynamic_cast<TSale_FrmRepCashierSales *>(ClickMenu(QStringLiteral("MnuCashierSales")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ASSERT_EQ(f->pgc1->currentWidget(), f->TabShort);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the cashier's summary");
        TAbstractRecordSet *s = f->RepShort->GetData();
        ASSERT_NE(s, nullptr);
        QStringList rows;
        for (qint64 r = 0; r < s->RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < 9; ++c)
                cells << f->GrdShort->CellText(c, int(r) + f->GrdShort->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows, (QStringList{QStringLiteral("4|120.00|0.00|138.00|138.00|71.75|66.25|0.00"),
                                     QStringLiteral("1|-10.00|0.00|-11.50|-11.50|-11.50|0.00|0.00")}));
        Picture("cashier-summary");
        // The summary as the thermal printer gets it, previewed and exported to PDF.
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        report::TRepDisplay *p = Preview();
        ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        const QString file = Layouts.filePath(QStringLiteral("summary.pdf"));
        ExportPreview(p, file, QStringLiteral("cashier-summary-%L"));
        // Each figure on the line of its caption: paid as much as the net, the change in none.
        QStringList printed;
        for (const QString &l : testpdf::FileText(file, true).split(QLatin1Char('\n')))
            printed << l.simplified();
        for (const char *t : {"Net 138.00", "Paid 138.00", "Cash 71.75", "Network 66.25", "Paid -11.50", "Cash -11.50"})
            EXPECT_TRUE(printed.contains(QLatin1String(t))) << t << " not in\n" << printed.join(QLatin1Char('\n')).toStdString();
        ExpectShown("the summary printed");

        // The invoices tab: each document, and the totals under them (total, discount, net,
        // cash, card, other).
        QTabBar *tabs = f->pgc1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the cashier's invoices");
        EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{QStringLiteral("110.00"), QStringLiteral("0.00"),
                                                        QStringLiteral("126.50"), QStringLiteral("60.25"),
                                                        QStringLiteral("66.25"), QStringLiteral("0.00")}));
        CloseChildren();
    }
    // The cashier's cash: what the cashier took for each document, and in all.
    {
        auto *f = dynamic_cast<TSale_FrmRepManSalesCash *>(ClickMenu(QStringLiteral("MnuCashierSalesCash")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the cashier's cash");
        EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{QStringLiteral("60.25"), QStringLiteral("66.25"),
                                                        QStringLiteral("0.00"), QStringLiteral("126.50")}));
        CloseChildren();
    }

    // The approval: cash into the cash safe and card into the bank account by vouchers, the
    // return's cash out of the safe.
    ApproveTheDay(false, {"MnuSalesRevewCashier", "MnuPurchasesRevew"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', d.DocTypeId, s.SafeId, s.PmId, ROUND(s.ValueL, "
                                    "2)) ORDER BY d.DocId, s.Idx) FROM docs d JOIN docs_safes s ON s.DocId=d.DocId")),
              QStringLiteral("501:2:4:28.75,501:1:1:20.00,501:2:4:37.50,501:1:1:34.50,501:1:1:17.25,502:1:1:11.50"));
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (304, 308, 401, 501, "
                                    "502) AND Posted<>1")), QStringLiteral("0"))
        << "every document of the day posted";
    // Each entry balances.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT EntryId FROM acc_entry_det GROUP BY EntryId HAVING "
                                    "ROUND(SUM(ValueL), 4)<>0) x")),
              QStringLiteral("0"));
    // The ledger by hand (debit negative): cash 71.75 - 11.50 = 60.25; bank 66.25; VAT 72 -
    // 18 + 1.50 = 55.50; sales 120, returns 10; purchases 480 owed to Al Waha 552; the cash
    // customer owes and is owed nothing.
    EXPECT_EQ(LedgerBalances(),
              QStringLiteral("Cash safe -60.25, Bank -66.25, Al Waha Distribution 552.00, Value added tax -55.50, "
                             "Purchases -480.00, Sales returns -10.00, Sales 120.00"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CashierDayTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });
