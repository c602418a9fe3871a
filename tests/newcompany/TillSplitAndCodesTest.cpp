// What the cashier and the new owner type is what the program keeps and shows, in both
// languages: a sale paid partly by card gives its change from the cash part, and the roll
// says so; the till takes a scan from the moment it opens and again after each save; a card
// code another record holds (a hidden system record too) is refused in words that name the
// code, and a new card starts at the next free code; the prices a save fills in are shown
// at once.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/SalesForceForms.h"

namespace tillsplit {

using namespace demoday;

constexpr const char *Coffee = "6281000010011";

class TillSplitAndCodesTest : public DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    QString In(const char *ArabicText, const char *LatinText) const
    {
        return QString::fromUtf8(Arabic() ? ArabicText : LatinText);
    }
    // Keys typed where the keyboard is, one after the other, each taken before the next as
    // the keys of a scanner come.
    static void TypeAtFocus(const QString &Text)
    {
        for (QChar c : Text) {
            QWidget *at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr) << "no widget has the keyboard";
            QTest::keyClick(at, c.toLatin1());
            Settle();
        }
    }
    // The customer whose code is Code.
    QString CustomerOf(const QString &Code)
    {
        return Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustMainType=1 AND CustCode='%1'").arg(Code));
    }
    static void FocusAndType(QWidget *W, const QString &Text)
    {
        W->setFocus();
        Settle();
        guitest::typeText(W, Text);
        Settle();
    }
    // Twenty coffee in stock, bought from Al Waha.
    void CoffeeInStock() { BuyFromAlWaha({{"1001", "20"}}); }
    // The printed line that names Label (blanks aside), empty when none does.
    static QString PrintedLine(const QString &Text, const QString &Label)
    {
        for (const QString &line : Text.split(QLatin1Char('\n')))
            if (Holds(line, Label))
                return line;
        return QString();
    }
};

} // namespace tillsplit

using tillsplit::TillSplitAndCodesTest;

// 115.00 (ten coffee at 11.50) paid 50 by card and the rest in cash, 70 handed over: the card
// typed stays 50, the cash part is 65, 60 handed over is refused as 5.00 short, 70 gives
// 5.00 back; the sale is stored with its two payments and its change, and the roll says it.
TEST_P(TillSplitAndCodesTest, ACardAndCashSaleGivesItsChangeFromTheCashPart)
{
    using namespace tillsplit;
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(CoffeeInStock());
    auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the point of sale");
    ScanAtTill(f, QStringList(10, QLatin1String(Coffee)));
    ExpectShown("the scans");
    ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("115.00"));

    FocusAndType(f->EdtPaidNet, QStringLiteral("50"));
    Key(f->EdtPaidNet, Qt::Key_Return);
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("50.00"));
    EXPECT_EQ(f->EdtPaidCash->text(), QStringLiteral("65.00"));
    ASSERT_EQ(QApplication::focusWidget(), f->EdtRecived) << "the cash handed over comes next";

    // Short of the cash part: refused with what is still due in cash, the card kept.
    guitest::typeText(f->EdtRecived, QStringLiteral("60"));
    Settle();
    const qint64 before = LastDoc(304);
    Key(f, Qt::Key_F5);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString shortText = MsgText(QStringLiteral("PosCashShort"));
    ASSERT_TRUE(shortText.contains(QStringLiteral("%s")));
    const QString shortWords = shortText.left(shortText.indexOf(QStringLiteral("%s")));
    EXPECT_TRUE(Shown.first().startsWith(shortWords)) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("5.00"))) << Shown.first().toStdString();
    ExpectShown("short", {}, {shortWords});
    EXPECT_EQ(LastDoc(304), before) << "saved although the cash was short";
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("50.00"));

    // 70 handed over: 5.00 back, before the save and after it.
    f->EdtRecived->selectAll();
    guitest::typeText(f->EdtRecived, QStringLiteral("70"));
    Settle();
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("50.00")) << "the card typed went";
    EXPECT_EQ(f->EdtPaid->text(), QStringLiteral("115.00"));
    EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("5.00"));
    guitest::saveScreenshot(f, QStringLiteral("till-split-%1").arg(Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));
    Key(f, Qt::Key_F5);
    ExpectShown("the sale saved"); // the till saves without a word
    const qint64 id = LastDoc(304);
    ASSERT_GT(id, before) << "not saved";
    EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("5.00")) << "the change after the save";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(s.CashRecived, 2), ROUND(s.CashReturned, 2), "
                                    "ROUND(s.Paied, 2), (SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments WHERE "
                                    "DocId=s.DocId AND PmId=1), (SELECT ROUND(SUM(ValueL), 2) FROM docs_sales_payments "
                                    "WHERE DocId=s.DocId AND PmId=4)) FROM docs_sales s WHERE s.DocId=%1")
                         .arg(id)),
              QStringLiteral("70.00|5.00|115.00|65.00|50.00"));
    CloseChildren();

    auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
    m->SetPremissions(31);
    ASSERT_TRUE(m->Doc()->Load(id));
    const QString roll = PrintedLayout(*m, "split-roll");
    ExpectShown("the roll");
    const QString received = PrintedLine(roll, In("المبلغ المستلم", "Amount received"));
    const QString change = PrintedLine(roll, In("الباقي", "Change"));
    EXPECT_TRUE(received.contains(QStringLiteral("70.00"))) << roll.toStdString();
    EXPECT_TRUE(change.contains(QStringLiteral("5.00"))) << roll.toStdString();
}

// Every kind of till opened from the menu takes a scan typed at once (no click first), and
// after a save the next scan starts the next sale.
TEST_P(TillSplitAndCodesTest, TheTillTakesAScanFromTheStart)
{
    using namespace tillsplit;
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(CoffeeInStock());
    for (const char *touch : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("SalesPOSTouch ") + touch);
        SaveOptions({{QStringLiteral("SalesPOSTouch"), QLatin1String(touch)}});
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the point of sale");
        ASSERT_NO_FATAL_FAILURE(TypeAtFocus(QLatin1String(Coffee)));
        Key(f, Qt::Key_Return);
        ExpectShown("the scan");
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1)
            << "the keys went to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the sale saved"); // the till saves without a word
        EXPECT_GT(LastDoc(304), before) << "not saved";
        ASSERT_NO_FATAL_FAILURE(TypeAtFocus(QLatin1String(Coffee)));
        Key(f, Qt::Key_Return);
        ExpectShown("the next scan");
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << "the scan after the save";
        Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
        CloseChildren();
        Answer = nullptr;
        Shown.clear();
    }
}

// F5 pays the sale as the cell still being typed makes it: 3 typed over the scanned coffee's
// quantity and F5 pressed at once store three coffee, paid as much as is due (3 x 11.50).
TEST_P(TillSplitAndCodesTest, F5PaysTheQuantityStillBeingTyped)
{
    using namespace tillsplit;
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(CoffeeInStock());
    TSale_FormBasePOS *f = TillWithScans({QLatin1String(Coffee)});
    ASSERT_NE(f, nullptr);
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(f->GridManager()->FieldIndexToGridCol(sgfQty), 1);
    d.Type(QStringLiteral("3"));
    Settle();
    ASSERT_TRUE(d.EditorOpen());
    const qint64 before = LastDoc(304);
    Key(f, Qt::Key_F5);
    ExpectShown("the sale saved"); // the till saves without a word
    const qint64 id = LastDoc(304);
    ASSERT_GT(id, before) << "not saved";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT ROUND(SUM(UnitQty), 2) FROM doc_det WHERE "
                                    "DocId=s.DocId), ROUND(s.Paied, 2), ROUND(s.CustomerDue, 2)) FROM docs_sales s "
                                    "WHERE s.DocId=%1")
                         .arg(id)),
              QStringLiteral("3.00|34.50|34.50"));
    CloseChildren();
}

// A new supplier starts at the next free code (the hidden cash supplier holds 2); the code 2
// typed is refused before the save in words that name the code, none of the server's; a new
// customer likewise starts past the cash customer's code.
TEST_P(TillSplitAndCodesTest, ATakenCodeIsRefusedInWords)
{
    using namespace tillsplit;
    StartProgram();
    auto *w = dynamic_cast<TPurch_FrmSuppliers *>(ClickMenu(QStringLiteral("MnuSupps")));
    ASSERT_NE(w, nullptr);
    Key(w, Qt::Key_N, Qt::ControlModifier);
    const QString proposed = w->EdtCode->text();
    guitest::saveScreenshot(w, QStringLiteral("new-supplier-%1").arg(Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));
    EXPECT_EQ(proposed, Scalar(QStringLiteral("SELECT MAX(0 + CustCode) + 1 FROM sal_customers WHERE CustMainType=2")));
    ExpectShown("a new supplier");
    w->EdtCode->setFocus();
    w->EdtCode->selectAll();
    guitest::typeText(w->EdtCode, QStringLiteral("2"));
    FocusAndType(w->EdtNameA, QStringLiteral("مورد جديد"));
    FocusAndType(w->EdtNameL, QStringLiteral("New supplier"));
    const QString suppliers = Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustMainType=2"));
    Key(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString refusal = Shown.first();
    EXPECT_FALSE(newco::IsServerError(refusal)) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(QStringLiteral("1062")) || refusal.contains(QStringLiteral("Duplicate"))) << refusal.toStdString();
    EXPECT_EQ(refusal, MsgText(QStringLiteral("CodeTaken")).arg(In("الكود", "Code"), QStringLiteral("2")));
    EXPECT_TRUE(refusal.contains(QStringLiteral("\"2\""))) << refusal.toStdString();
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustMainType=2")), suppliers);
    EXPECT_EQ(QApplication::focusWidget(), w->EdtCode);
    // The code proposed saves.
    w->EdtCode->selectAll();
    guitest::typeText(w->EdtCode, proposed);
    Key(w, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the supplier saved", {QStringLiteral("MsgSaved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustNameL FROM sal_customers WHERE CustMainType=2 AND CustCode='%1'").arg(proposed)),
              QStringLiteral("New supplier"));
    CloseChildren();

    auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(c, nullptr);
    Key(c, Qt::Key_N, Qt::ControlModifier);
    const QString code = c->EdtCode->text();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustMainType=1 AND CustCode='%1'").arg(code)),
              QStringLiteral("0"))
        << code.toStdString();
    ExpectShown("a new customer");
}

// A new item's prices are drawn at once as its save stored them (Prices 2 to 5 left blank
// stay blank).
TEST_P(TillSplitAndCodesTest, ANewItemShowsThePricesItsSaveStored)
{
    using namespace tillsplit;
    StartProgram();
    auto *item = dynamic_cast<TStore_FrmItemsNew *>(ClickMenu(QStringLiteral("MnuItems")));
    ASSERT_NE(item, nullptr);
    Key(item, Qt::Key_N, Qt::ControlModifier);
    item->EdtCode->selectAll();
    guitest::typeText(item->EdtCode, QStringLiteral("F-78"));
    TVStringGrid *units = item->GridUnits;
    for (const auto &[col, typed] : {std::pair{5, "30"}, std::pair{6, "57.5"}}) {
        const guitest::GridDriver d{units};
        d.GoTo(col, 1);
        d.Type(QLatin1String(typed));
        d.Key(Qt::Key_Return);
        Settle();
    }
    FocusAndType(item->EdtNameA, QStringLiteral("صنف جديد"));
    FocusAndType(item->EdtNameL, QStringLiteral("New item"));
    ExpectShown("the new item");
    // What is drawn after the save: the grid painted again.
    int paints = 0;
    struct TPaintCount : QObject
    {
        int *Count;
        explicit TPaintCount(int *C) : Count(C) {}
        bool eventFilter(QObject *, QEvent *E) override
        {
            if (E->type() == QEvent::Paint)
                ++*Count;
            return false;
        }
    } counter(&paints);
    units->viewport()->installEventFilter(&counter);
    Key(item, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the item saved", {QStringLiteral("MsgSaved")});
    units->viewport()->removeEventFilter(&counter);
    const QString stored = Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(u.Price3, 2), ROUND(u.Price4, 2), ROUND(u.Price5, 2)) "
                                                 "FROM stor_it_units u JOIN stor_items i ON i.ItemId=u.ItemId "
                                                 "WHERE i.ItemCode='F-78'"));
    ASSERT_EQ(stored, QStringLiteral("0.00|0.00|0.00"));
    EXPECT_GT(paints, 0) << "the grid was not drawn again after the save";
    QStringList shown;
    for (int col : {8, 9, 10})
        shown << QString::number(units->CellText(col, 1).toDouble(), 'f', 2);
    EXPECT_EQ(shown.join(QLatin1Char('|')), stored);
}

// A supplier made in Purchases > Suppliers is listed with the suppliers only. A new customer
// is offered a code no party holds, and the supplier's code typed for him is refused in words
// naming the supplier and a free code; saved with the code offered, a credit invoice finds him
// by it (Tab) and by his name in the name box. Where an earlier version left a supplier in the
// customer lists with the customer's code, the code typed on a credit invoice still finds the
// customer, and on a purchase the supplier.
TEST_P(TillSplitAndCodesTest, ACodeFindsItsOwnParty)
{
    using namespace tillsplit;
    StartProgram();
    auto *w = dynamic_cast<TPurch_FrmSuppliers *>(ClickMenu(QStringLiteral("MnuSupps")));
    ASSERT_NE(w, nullptr);
    Key(w, Qt::Key_N, Qt::ControlModifier);
    const QString supplierCode = w->EdtCode->text();
    ASSERT_FALSE(supplierCode.isEmpty());
    FocusAndType(w->EdtNameA, QStringLiteral("شركة الخليج للتغليف"));
    FocusAndType(w->EdtNameL, QStringLiteral("Gulf Packaging"));
    Key(w, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the supplier saved", {QStringLiteral("MsgSaved")});
    const QString supplier = Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustNameL='Gulf Packaging'"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CustCode, CustMainType, IsCustomer, IsSupplier) FROM "
                                    "sal_customers WHERE CustId=%1")
                         .arg(supplier)),
              supplierCode + QStringLiteral("|2|0|1"))
        << "listed with the suppliers only";
    CloseChildren();

    auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(c, nullptr);
    Key(c, Qt::Key_N, Qt::ControlModifier);
    const QString offered = c->EdtCode->text();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustCode='%1'").arg(offered)),
              QStringLiteral("0"))
        << offered.toStdString() << " is another party's";
    ExpectShown("a new customer");
    c->EdtCode->setFocus();
    c->EdtCode->selectAll();
    guitest::typeText(c->EdtCode, supplierCode);
    FocusAndType(c->EdtNameA, QStringLiteral("مطعم الريف"));
    FocusAndType(c->EdtNameL, QStringLiteral("Al Reef Restaurant"));
    const QString parties = Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers"));
    Key(c, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Shown, QStringList{MsgText(QStringLiteral("CustCodeIsSupplier"))
                                     .arg(supplierCode, In("شركة الخليج للتغليف", "Gulf Packaging"), offered)});
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers")), parties) << "saved with the supplier's code";
    EXPECT_EQ(QApplication::focusWidget(), c->EdtCode);
    c->EdtCode->selectAll();
    guitest::typeText(c->EdtCode, offered);
    Key(c, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the customer saved", {QStringLiteral("MsgSaved")});
    const QString customer =
        Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustMainType=1 AND CustCode='%1'").arg(offered));
    ASSERT_FALSE(customer.isEmpty());
    CloseChildren();

    // On a credit invoice, by his code left with Tab, then by his name in the name box.
    const auto invoiceFinds = [&](const QString &Code, const QString &Want, const QString &Name) {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the credit invoice window");
        f->EdtOwnerCode->setFocus();
        f->EdtOwnerCode->selectAll();
        guitest::typeText(f->EdtOwnerCode, Code);
        Key(f->EdtOwnerCode, Qt::Key_Tab);
        ExpectShown("the code left with Tab");
        EXPECT_EQ(QString::number(f->Sd()->CustId()), Want);
        EXPECT_EQ(f->CmbOwnerName->currentText(), Name);
        CloseChildren();
        Shown.clear();
    };
    const QString reef = In("مطعم الريف", "Al Reef Restaurant");
    ASSERT_NO_FATAL_FAILURE(invoiceFinds(offered, customer, reef));
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the credit invoice window");
        QLineEdit *name = f->CmbOwnerName->lineEdit();
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        guitest::typeText(name, In("الريف", "Reef"));
        Settle();
        ASSERT_GE(f->CmbOwnerName->count(), 1) << "the name box finds nothing";
        f->CmbOwnerName->setCurrentIndex(0);
        Key(name, Qt::Key_Return);
        ExpectShown("the customer chosen by name");
        EXPECT_EQ(QString::number(f->Sd()->CustId()), customer);
        CloseChildren();
        Shown.clear();
    }

    // A supplier an earlier version listed with the customers, holding a customer's code: the
    // new customer's, made after him (kept for the shop's branch), and Al Nakheel's, made
    // before him.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET BranchId=(SELECT MIN(BranchId) FROM admn_branches WHERE "
                                  "BranchId>0) WHERE CustId=%1")
                       .arg(customer)),
              1);
    const struct
    {
        QString Code, Customer, Name;
    } shared[] = {{offered, customer, reef},
                  {QStringLiteral("1001"), CustomerOf(QStringLiteral("1001")),
                   In("مؤسسة النخيل للتموين", "Al Nakheel Catering")}};
    for (const auto &sh : shared) {
        SCOPED_TRACE(sh.Code.toStdString());
        ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET IsCustomer=1, CustCode='%1' WHERE CustId=%2")
                           .arg(sh.Code, supplier)),
                  1);
        ASSERT_NO_FATAL_FAILURE(invoiceFinds(sh.Code, sh.Customer, sh.Name));
        auto *p = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(p, nullptr);
        ExpectShown("the purchase window");
        p->EdtOwnerCode->setFocus();
        p->EdtOwnerCode->selectAll();
        guitest::typeText(p->EdtOwnerCode, sh.Code);
        Key(p->EdtOwnerCode, Qt::Key_Tab);
        ExpectShown("the supplier's code left with Tab");
        EXPECT_EQ(QString::number(p->Sd()->CustId()), supplier);
        // Closed unsaved.
        Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
        CloseChildren();
        Answer = nullptr;
        Shown.clear();
    }
}

// The salesmen window lists the company's own salesmen (the program's general salesman, code
// 2, stays hidden): a new salesman starts at a code no worker holds; 2 typed is refused in
// words that name the general salesman and a free code; the code offered saves. The credit
// invoice's list of salesmen is titled with their kind's name.
TEST_P(TillSplitAndCodesTest, TheSalesmenWindowOffersAFreeCodeAndNamesAHiddenHolder)
{
    using namespace tillsplit;
    StartProgram();
    auto *men = dynamic_cast<TSale_FrmSalesMen *>(ClickMenu(QStringLiteral("MnuSalesMen")));
    ASSERT_NE(men, nullptr);
    ExpectShown("the salesmen window");
    QTest::mouseClick(men->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Settle();
    const QString offered = men->EdtCode->text();
    ASSERT_FALSE(offered.isEmpty()) << "no code offered";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerCode='%1'").arg(offered)),
              QStringLiteral("0"));
    guitest::saveScreenshot(men, QStringLiteral("new-salesman-%1").arg(Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));
    men->EdtCode->setFocus();
    men->EdtCode->selectAll();
    guitest::typeText(men->EdtCode, QStringLiteral("2"));
    FocusAndType(men->EdtNameA, QStringLiteral("سالم المندوب"));
    FocusAndType(men->EdtNameL, QStringLiteral("Salem (salesman)"));
    const QString workers = Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers"));
    QTest::mouseClick(men->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Shown, QStringList{MsgText(QStringLiteral("WorkerCodeHidden"))
                                     .arg(QStringLiteral("2"), In("مندوب المبيعات العام", "General salesman"), offered)});
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers")), workers);
    men->EdtCode->selectAll();
    guitest::typeText(men->EdtCode, offered);
    QTest::mouseClick(men->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ExpectShown("the salesman saved", {QStringLiteral("MsgSaved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WorkerNameL FROM glob_workers WHERE WorkerCode='%1'").arg(offered)),
              QStringLiteral("Salem (salesman)"));
    CloseChildren();

    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    Shown.clear();
    QString title;
    guitest::onNextModal([&](QWidget *m) {
        title = m->windowTitle();
        static_cast<QDialog *>(m)->reject();
    });
    QTest::mouseClick(f->btnSelectMan, Qt::LeftButton);
    Settle();
    EXPECT_EQ(title, In("المندوبون", "Salesmen"));
    CloseChildren();
    Shown.clear();
}

// The message of a print that failed points only to what prints (Last or the document
// opened, then F8), and the menu entry that lifts a printed mark is named after its window.
TEST_P(TillSplitAndCodesTest, AFailedPrintPointsToWhatPrints)
{
    StartProgram();
    const QString again = MsgText(QStringLiteral("MsgPrintAgainLater"));
    EXPECT_TRUE(again.contains(QStringLiteral("F8"))) << again.toStdString();
    EXPECT_FALSE(again.contains(In("المستندات غير المطبوعة", "Unprinted Documents"))) << again.toStdString();
    QAction *entry = MenuEntry(QStringLiteral("MnuUnprintDoc"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().remove(QLatin1Char('&')), In("الغاء طباعة مستند", "Cancel Printed Mark"));
    ExpectShown("the menu");
}

INSTANTIATE_TEST_SUITE_P(Languages, TillSplitAndCodesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
