// What a new owner sees in the windows of the demo company on the first day, looked at as
// a person looks at them: the Hijri date of the point of sale beside the main window's,
// the stock of the line being sold, Previous after a sale, the VAT rate of a purchase, line
// grids whose columns fill the window with their captions whole, a maximised window closed
// alone, master windows that ask nothing once saved, and Save and Delete of a document that
// cannot change saying why.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "DemoCompany.h"
#include "DemoDayTest.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/NewCompany.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "stores/forms/StoreDocGrid.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/PurchSalesData.h"
#include "reportengine/RepDisplay.h"
#include "reports/parties/FrmRepCustStatement.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SalesForceForms.h"

namespace windowdetails {

// What the tests below share on a running demo company.
template <class Company>
class WithPurchases : public Company
{
protected:
    // Qty of a demo item received from the demo supplier on a purchase invoice, saved by its
    // module as the purchase window saves it.
    void Receive(const char *Code, int Qty)
    {
        const quint32 item =
            this->Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(Code))).toUInt();
        const quint32 supplier =
            this->Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2")).toUInt();
        ASSERT_TRUE(item > 0 && supplier > 0);
        auto m = MakeModule<TPurchaseModule>(qint16(401), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TPurchaseDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(supplier);
        auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(item));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromRaw(qint64(Qty) * Money::Scale));
        ASSERT_TRUE(d->Save()) << this->Shown.join(QLatin1Char('|')).toStdString();
        this->Shown.clear();
    }
};

class WindowDetailsTest : public WithPurchases<newco::DemoCompanyTest>
{
protected:
    // A code typed into the code cell of the next empty line, as a cashier scans it.
    static void Scan(TSale_FormBasePOS *F, const QString &Code)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(F->GridManager()->FieldIndexToGridCol(2), F->GetPOSDoc()->Items()->Count() + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
        Settle();
    }
    static void Press(QWidget *F, Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : F;
        QTest::keyClick(target, Key, Mods);
        Settle();
    }
    // With DUKANOR_WINDOW_PICTURES naming a folder, a picture of the window as it is now.
    static void Picture(const QString &Name, QWidget *W)
    {
        const QString dir = qEnvironmentVariable("DUKANOR_WINDOW_PICTURES");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(W->grab().save(QDir(dir).filePath(Name + QStringLiteral(".png"))));
        }
    }
    // The statement of customer 1001 shown in its window and previewed: the preview (null
    // when none shows).
    static report::TRepDisplay *PreviewStatement(TSale_FrmRepCustStatment *Rep)
    {
        Rep->EdtCustCode->setFocus();
        Rep->EdtCustCode->selectAll();
        guitest::typeText(Rep->EdtCustCode, QStringLiteral("1001"));
        QTest::keyClick(Rep->EdtCustCode, Qt::Key_Return);
        QTest::mouseClick(Rep->BtnDisplayReport, Qt::LeftButton);
        Settle();
        QTest::mouseClick(Rep->BtnPreview, Qt::LeftButton);
        Settle();
        return VisibleWindow<report::TRepDisplay>();
    }
    TSale_FormBasePOS *OpenPos()
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        EXPECT_NE(f, nullptr);
        return f;
    }
};

} // namespace windowdetails

using windowdetails::WindowDetailsTest;

// The point of sale's Hijri date is today's, the one the main window shows: in the back
// office and in the point-of-sale start mode, whose sale window opens before anything else.
TEST_F(WindowDetailsTest, ThePointOfSaleShowsTodaysHijriDate)
{
    for (bool posMode : {false, true}) {
        SCOPED_TRACE(posMode ? "point-of-sale start mode" : "back office");
        // As in a program just started: nothing has shown a Hijri date yet.
        CanHijriDate = false;
        StartProgram(posMode);
        auto *f = dynamic_cast<TSale_FormBasePOS *>(posMode ? ChildOfClass(QStringLiteral("TSale_FrmSalesPOS")) : OpenPos());
        ASSERT_NE(f, nullptr);
        Settle();
        Picture(QStringLiteral("pos-%1").arg(posMode ? QStringLiteral("mode") : QStringLiteral("back-office")), Main());
        const int hijri = f->EdtDocDateH->GetMyDate();
        EXPECT_EQ(int(HijriToGreg(hijri)), TodayDayNumber()) << f->EdtDocDateH->GetText().toStdString();
        quint16 y = 0, m = 0, d = 0;
        DecodeHijriDate(hijri, y, m, d);
        EXPECT_EQ(Main()->StripText(QStringLiteral("LblDateH")),
                  QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y));
        StopProgram();
    }
}

// The stock of the line scanned is what the store holds, and Previous after the sale opens
// the sale just saved.
TEST_F(WindowDetailsTest, ThePointOfSaleShowsTheStockAndGoesBackToTheSaleJustSaved)
{
    StartProgram();
    const TDemoItem &item = DemoItems().first();
    Receive(item.Code, 20);
    TSale_FormBasePOS *f = OpenPos();
    ASSERT_NE(f, nullptr);
    Scan(f, QString::fromLatin1(item.Barcode));
    ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->EdtItemStock->text().toDouble(), 20.0) << f->EdtItemStock->text().toStdString();
    Press(f, Qt::Key_F5);
    const QString saved = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=304"));
    ASSERT_FALSE(saved.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 0) << "a new invoice";
    EXPECT_EQ(f->EdtItemStock->text().toDouble(), 0.0) << "the new invoice has no line";
    ASSERT_TRUE(f->BtnPrev->isVisible());
    QTest::mouseClick(f->BtnPrev, Qt::LeftButton);
    Settle();
    EXPECT_EQ(QString::number(f->GetPOSDoc()->DocId()), saved);
    EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
}

// A purchase of items at 15 % shows the rate of its lines, not the header's mark for "each
// line keeps its own rate".
TEST_F(WindowDetailsTest, APurchaseShowsTheVatRateOfItsLines)
{
    StartProgram();
    auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
    ASSERT_NE(f, nullptr);
    f->EdtOwnerCode->setFocus();
    f->EdtOwnerCode->selectAll();
    guitest::typeText(f->EdtOwnerCode, QStringLiteral("1"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    Settle();
    TItemsGridManager *g = f->GridManager();
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(g->FieldIndexToGridCol(sgfCode), 1);
    d.Type(QString::fromLatin1(DemoItems().first().Code));
    d.Key(Qt::Key_Return);
    d.GoTo(g->FieldIndexToGridCol(sgfQty), 1);
    d.Type(QStringLiteral("2"));
    d.Key(Qt::Key_Return);
    Settle();
    ASSERT_EQ(f->GetPurchDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->PanlSalesMoney->EdtVatPrcent->text(), QStringLiteral("15.00"));
}

// The line grids of the invoice windows, as they first open (not maximised) and maximised:
// the columns fill the grid's width and none is narrower than its caption.
TEST_F(WindowDetailsTest, LineGridsFillTheirWidthWithTheirCaptionsWhole)
{
    StartProgram();
    struct Window {
        const char *Menu;
        std::function<TVStringGrid *(QWidget *)> Grid;
    } windows[] = {
        {"MnuSalesInv", [](QWidget *W) { return dynamic_cast<TSale_DocFormBase *>(W)->GridItems; }},
        {"MnuPurchInv", [](QWidget *W) { return dynamic_cast<TPurch_DocFormBase *>(W)->GridItems; }},
        {"MnuSalesPos", [](QWidget *W) { return dynamic_cast<TSale_FormBasePOS *>(W)->GridItems; }},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.Menu);
        QWidget *f = ClickMenu(QLatin1String(w.Menu));
        ASSERT_NE(f, nullptr);
        TVStringGrid *g = w.Grid(f);
        ASSERT_NE(g, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        ASSERT_NE(sub, nullptr);
        for (bool maximised : {false, true}) {
            SCOPED_TRACE(maximised ? "maximised" : "as opened");
            if (maximised)
                sub->showMaximized();
            else
                sub->showNormal();
            Settle();
            Picture(QStringLiteral("%1-%2").arg(QLatin1String(w.Menu), maximised ? QStringLiteral("max") : QStringLiteral("normal")), f);
            int sum = 0;
            QStringList cut;
            for (int i = 0; i < g->Columns()->Count(); ++i) {
                const TVGridColumn *c = g->Columns()->Items(i);
                // The caption as the header draws it.
                const QFontMetrics fm(c->Attributes().Fixed().Font());
                if (!c->Visible())
                    continue;
                sum += c->Width() + 1;
                if (i > 0 && c->Width() < fm.horizontalAdvance(c->Caption())) {
                    cut << QStringLiteral("%1 (%2 < %3)").arg(c->Caption(), QString::number(c->Width()),
                                                               QString::number(fm.horizontalAdvance(c->Caption())));
                }
            }
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
            // The columns reach the grid's right edge (a few pixels of rounding aside) or go
            // past it with a scroll bar.
            EXPECT_GE(sum, g->viewport()->width() - 8) << "the columns end at " << sum << " of " << g->viewport()->width();
        }
        CloseChildren();
    }
}

// Closing a maximised window closes it alone, whichever way it is closed: the windows
// under it stay open.
TEST_F(WindowDetailsTest, ClosingAMaximisedWindowLeavesTheOthersOpen)
{
    StartProgram();
    const struct {
        const char *How;
        std::function<void(TFrm_DocForm *)> Close;
    } ways[] = {
        {"its Close button", [](TFrm_DocForm *F) { QTest::mouseClick(F->BtnClose, Qt::LeftButton); }},
        {"Escape", [](TFrm_DocForm *F) { Press(F, Qt::Key_Escape); }},
        {"Ctrl+F4", [](TFrm_DocForm *F) { Press(F, Qt::Key_F4, Qt::ControlModifier); }},
        {"its frame", [](TFrm_DocForm *F) { F->parentWidget()->close(); }},
    };
    // The window closed, opened over the others: maximised by hand, opened over a window
    // maximised by hand, or the point of sale (maximised as it opens).
    const struct {
        const char *Setup;
        const char *Menu;
        bool MaximiseUnder;
    } setups[] = {
        {"maximised by hand", "MnuPurchInv", false},
        {"over a maximised window", "MnuPurchInv", true},
        {"the point of sale", "MnuSalesPos", false},
    };
    for (const auto &setup : setups)
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(setup.Setup) + ", " + way.How);
            QPointer<QWidget> items = ClickMenu(QStringLiteral("MnuItems"));
            ASSERT_NE(items, nullptr);
            QPointer<QWidget> customers = ClickMenu(QStringLiteral("MnuCusts"));
            ASSERT_NE(customers, nullptr);
            if (setup.MaximiseUnder)
                customers->parentWidget()->showMaximized();
            QPointer<TFrm_DocForm> top = dynamic_cast<TFrm_DocForm *>(ClickMenu(QLatin1String(setup.Menu)));
            ASSERT_NE(top, nullptr);
            top->parentWidget()->showMaximized();
            Settle();
            top->setFocus();
            way.Close(top);
            Settle();
            EXPECT_TRUE(top.isNull() || !top->isVisible()) << "the maximised window is still open";
            EXPECT_TRUE(items && items->isVisible()) << "the items window was closed";
            EXPECT_TRUE(customers && customers->isVisible()) << "the customers window was closed";
            CloseChildren();
        }
}

// The preview of a maximised report closed by its Close button or its frame: the report
// and the window under it stay open.
TEST_F(WindowDetailsTest, ClosingAMaximisedPreviewLeavesItsReportOpen)
{
    StartProgram();
    const struct {
        const char *How;
        std::function<void(QWidget *)> Close;
    } ways[] = {
        {"its Close button", [](QWidget *P) { QTest::mouseClick(P->findChild<QToolButton *>(QStringLiteral("BtnClose")), Qt::LeftButton); }},
        {"its frame", [](QWidget *P) { P->parentWidget()->close(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.How);
        QPointer<QWidget> items = ClickMenu(QStringLiteral("MnuItems"));
        ASSERT_NE(items, nullptr);
        QPointer<TSale_FrmRepCustStatment> rep = dynamic_cast<TSale_FrmRepCustStatment *>(ClickMenu(QStringLiteral("MnuRepCustTrans")));
        ASSERT_NE(rep, nullptr);
        rep->parentWidget()->showMaximized();
        QPointer<report::TRepDisplay> p = PreviewStatement(rep);
        ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p->parentWidget()))
            sub->showMaximized();
        Settle();
        p->setFocus();
        way.Close(p);
        Settle();
        EXPECT_TRUE(p.isNull() || !p->isVisible()) << "the preview is still open";
        EXPECT_TRUE(rep && rep->isVisible()) << "the report was closed";
        EXPECT_TRUE(items && items->isVisible()) << "the items window was closed";
        CloseChildren();
    }
}

// Closing a window brings back the window used before it: Customers opened over a sales
// invoice with the till open under both, closed by its frame, gives the invoice
// back, not the till; the customer statement's preview closed gives the statement back.
TEST_F(WindowDetailsTest, ClosingAWindowBringsBackTheOneUsedBefore)
{
    StartProgram();
    QMdiArea *area = Main()->MdiArea();
    ASSERT_NE(area, nullptr);
    const auto active = [area]() -> QWidget * {
        QMdiSubWindow *s = area->activeSubWindow();
        return s ? s->widget() : nullptr;
    };
    {
        QPointer<QWidget> till = OpenPos();
        ASSERT_NE(till, nullptr);
        QPointer<QWidget> invoice = ClickMenu(QStringLiteral("MnuSalesInv"));
        ASSERT_NE(invoice, nullptr);
        QPointer<QWidget> customers = ClickMenu(QStringLiteral("MnuCusts"));
        ASSERT_NE(customers, nullptr);
        ASSERT_EQ(active(), customers.data());
        customers->parentWidget()->close();
        Settle();
        EXPECT_TRUE(customers.isNull() || !customers->isVisible()) << "Customers is still open";
        EXPECT_EQ(active(), invoice.data()) << "active: " << (active() ? FormClassNameOf(active()).toStdString() : "none");
        CloseChildren();
    }

    QPointer<QWidget> till = OpenPos();
    ASSERT_NE(till, nullptr);
    QPointer<TSale_FrmRepCustStatment> rep = dynamic_cast<TSale_FrmRepCustStatment *>(ClickMenu(QStringLiteral("MnuRepCustTrans")));
    ASSERT_NE(rep, nullptr);
    QPointer<report::TRepDisplay> p = PreviewStatement(rep);
    ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    p->parentWidget()->close();
    Settle();
    EXPECT_EQ(active(), rep.data()) << "active: " << (active() ? FormClassNameOf(active()).toStdString() : "none");
    CloseChildren();
}

// A window opened from the menu is named as the entry that opened it, in both languages.
TEST_F(WindowDetailsTest, WindowsAreNamedAsTheirMenuEntries)
{
    StartProgram();
    for (int round = 0; round < 2; ++round) {
        const TLangOption lang = AppBaseHelper->Lang();
        for (const char *entry : {"MnuDocPrintSettings", "MnuRepAccOstaz", "MnuRepTotalVat", "MnuRepStoreFund"}) {
            SCOPED_TRACE(std::string(entry) + (lang == loArabic ? " Arabic" : " English"));
            QAction *a = MenuEntry(QLatin1String(entry));
            ASSERT_NE(a, nullptr);
            QWidget *w = ClickMenu(QLatin1String(entry));
            ASSERT_NE(w, nullptr);
            Settle();
            EXPECT_EQ(w->windowTitle(), a->text().remove(QLatin1Char('&')));
            CloseChildren();
            Settle();
        }
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        ASSERT_NE(AppBaseHelper->Lang(), lang);
    }
}

// A report's export asks for its file in a dialog titled in the program's own words and
// language, not the toolkit's "Save As".
TEST_F(WindowDetailsTest, TheReportsSaveDialogIsTitledInTheUsersLanguage)
{
    StartProgram();
    for (int round = 0; round < 2; ++round) {
        const TLangOption lang = AppBaseHelper->Lang();
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        QString title;
        guitest::onNextModal([&title](QWidget *W) {
            title = W->windowTitle();
            W->close();
        });
        QString chosen;
        EXPECT_FALSE(report::FRepSaveFileDialog(Main(), QStringLiteral("statement.pdf"), QStringLiteral(".pdf"),
                                                QStringLiteral("PDF|*.pdf"), chosen));
        EXPECT_EQ(title, lang == loArabic ? QStringLiteral("حفظ التقرير في ملف") : QStringLiteral("Save the report to a file"));
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        ASSERT_NE(AppBaseHelper->Lang(), lang);
    }
}

// A customer and a salesman just saved close without a question.
TEST_F(WindowDetailsTest, ASavedCustomerOrSalesmanClosesWithoutAQuestion)
{
    StartProgram();
    // Asked anything, the person cancels: the window then stays open.
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbCancel) ? msbCancel : msbOk; };
    const auto type = [](QLineEdit *E, const QString &Text) {
        E->setFocus();
        QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
        guitest::typeText(E, Text);
    };
    {
        QPointer<TSale_FrmCusts> f = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        type(f->EdtCode, QStringLiteral("2001"));
        type(f->EdtNameA, QStringLiteral("مؤسسة الريان"));
        type(f->EdtNameL, QStringLiteral("Al Rayyan Est."));
        // Its terms: 30 days and a limit of 5,000.
        type(f->findChild<QLineEdit *>(QStringLiteral("EdtAllowanceDays")), QStringLiteral("30"));
        type(f->findChild<QLineEdit *>(QStringLiteral("EdtDeptLimit")), QStringLiteral("5000"));
        QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustCode='2001'")), QStringLiteral("1"))
            << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        f->close();
        Settle();
        EXPECT_FALSE(WasShown(QStringLiteral("SaveMsg"))) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f.isNull() || !f->isVisible());
    }
    {
        QPointer<TSale_FrmSalesMen> f = dynamic_cast<TSale_FrmSalesMen *>(ClickMenu(QStringLiteral("MnuSalesMen")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        type(f->EdtCode, QStringLiteral("12"));
        type(f->EdtNameA, QStringLiteral("سالم المندوب"));
        type(f->EdtNameL, QStringLiteral("Salem (salesman)"));
        // His terms: 5 % discount, 30 days, a limit of 10,000.
        type(f->EdtDiscount, QStringLiteral("5"));
        type(f->EdtAllowanceDays, QStringLiteral("30"));
        type(f->EdtDeptLimit, QStringLiteral("10000"));
        QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerCode='12'")), QStringLiteral("1"))
            << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        f->close();
        Settle();
        EXPECT_FALSE(WasShown(QStringLiteral("SaveMsg"))) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f.isNull() || !f->isVisible());
    }
}

namespace windowdetails {

// The demo company in the language of the test's parameter.
class ReadOnlyDocTest : public WithPurchases<demoday::DemoDayTest>
{
};

} // namespace windowdetails

using windowdetails::ReadOnlyDocTest;

// A purchase approved at the end of the day opens read-only: Save and Delete say why, in
// the user's language, and change nothing.
TEST_P(ReadOnlyDocTest, SaveAndDeleteOfAnApprovedPurchaseSayWhy)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    Receive(DemoItems().first().Code, 5);
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuPurchasesRevew")));
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> alive(w);
    for (int i = 0; i < 10 && alive; ++i) {
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        Settle();
    }
    const qint64 purchase = LastDoc(401);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(purchase)), QStringLiteral("2"))
        << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();

    auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnLast, Qt::LeftButton);
    Settle();
    ASSERT_EQ(f->GetPurchDoc()->DocId(), purchase);
    const struct {
        const char *How;
        std::function<void()> Press;
    } actions[] = {
        {"Ctrl+S", [&] { Key(f, Qt::Key_S, Qt::ControlModifier); }},
        {"Save", [&] { QTest::mouseClick(f->BtnSave, Qt::LeftButton); }},
        {"Ctrl+D", [&] { Key(f, Qt::Key_D, Qt::ControlModifier); }},
        {"Delete", [&] { QTest::mouseClick(f->BtnDelete, Qt::LeftButton); }},
    };
    for (const auto &a : actions) {
        SCOPED_TRACE(a.How);
        Shown.clear();
        f->GridItems->setFocus();
        a.Press();
        Settle();
        EXPECT_TRUE(WasShown(QStringLiteral("DocReadOnlyPosted"))) << Shown.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Posted, Deleted) FROM docs WHERE DocId=%1").arg(purchase)),
              QStringLiteral("20"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReadOnlyDocTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
