// What is typed into a line's cell and not yet confirmed with Enter is what the document
// window works on: a save by Ctrl+S or by the toolbar's button stores it, a save refused
// by a message leaves it on the screen for the next save, the focus going to another box of
// the window keeps it (a refused value keeps the cell open with its message), the keys of
// the window work at once after a click on its toolbar, and Tab from a line's item code goes
// on to the next cell that takes input. On the demo company, in both languages.

#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoCompany.h"
#include "DemoDayTest.h"

namespace typedcell {

// The demo's dates at 25.00 (lowest price 22.50, the price list the demo's credit customer
// may be brought down to).
constexpr const char *Dates = "1002";

class TypedCellTest : public demoday::DemoDayTest
{
protected:
    // A line's stored quantity and the document's amount due, as "qty|due".
    QString Stored(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(dd.UnitQty, 2), ROUND(s.CustomerDue, 2)) FROM doc_det "
                                     "dd JOIN docs_sales s ON s.DocId=dd.DocId WHERE dd.DocId=%1")
                          .arg(DocId));
    }
    // Al Nakheel Catering chosen by its code.
    void EnterNakheel(QLineEdit *Code) { EnterCustomer(Code, "1001"); }
    // A credit invoice to Al Nakheel with a line of the dates: Qty of them at Discount % off
    // (each confirmed with Enter), due in 10 days unless Due is false.
    TSale_DocFormBase *CreditInvoice(const char *Qty, const char *Discount, bool Due = true)
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        EnterNakheel(f->EdtOwnerCode);
        if (Due)
            TypeDueDate(f);
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QLatin1String(Dates));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QLatin1String(Qty));
        if (Discount)
            Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QLatin1String(Discount));
        ExpectShown("the invoice's line");
        return f;
    }
    static void TypeDueDate(TSale_DocFormBase *F, int Days = 10)
    {
        F->EdtPayDate->setFocus();
        Key(F->EdtPayDate, Qt::Key_Home);
        Type(F->EdtPayDate, QDate::currentDate().addDays(Days).toString(QStringLiteral("ddMMyyyy")));
    }
    // The customer of the document chosen by its code.
    void EnterCustomer(QLineEdit *Code, const char *Customer)
    {
        Code->selectAll();
        Type(Code, QLatin1String(Customer));
        Key(Code, Qt::Key_Return);
    }
    // The one message shown since the last look is the refusal of that key: every part of its
    // text around the values put in.
    void ExpectRefused(const QString &Key)
    {
        SCOPED_TRACE(Key.toStdString());
        const QString text = MsgText(Key);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        static const QRegularExpression value(QStringLiteral("%[0-9sdf]"));
        for (const QString &part : text.split(value, Qt::SkipEmptyParts))
            EXPECT_TRUE(Shown.first().contains(part.trimmed())) << part.toStdString() << " in " << Shown.first().toStdString();
        All << Shown;
        Shown.clear();
    }
    // Text typed over a cell, not confirmed: the editor stays open with it.
    static void TypeOver(TVStringGrid *G, int Col, const QString &Text)
    {
        const guitest::GridDriver d{G};
        d.GoTo(Col, 1);
        d.Type(Text);
        Settle();
        ASSERT_TRUE(d.EditorOpen());
    }
    // What the cell shows: the open editor's text, else the cell's.
    static QString Shows(TVStringGrid *G, int Col)
    {
        QWidget *e = G->InplaceEdit() ? G->InplaceEdit()->Editor() : nullptr;
        if (e && e->isVisible() && G->CurrentCol() == Col)
            if (auto *l = qobject_cast<QLineEdit *>(e))
                return l->text();
        return G->CellText(Col, 1);
    }
    static void ClickSave(TFrm_DocForm *F)
    {
        QTest::mouseClick(F->BtnSave, Qt::LeftButton);
        Settle();
    }
};

} // namespace typedcell

using typedcell::TypedCellTest;

// A return: 1 typed over 2 and Ctrl+S stores 1 (25 less 10 % = 22.50, VAT 3.38, 25.88). A
// credit invoice: 5 typed over a quantity of 4 and the toolbar's Save clicked stores 5 (125
// less 10 % = 112.50, VAT 16.88, 129.38), and F7 right after it previews the invoice.
TEST_P(TypedCellTest, ASaveStoresTheCellStillBeingTyped)
{
    StartProgram();
    {
        auto *f = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
        ASSERT_NE(f, nullptr);
        EnterNakheel(f->EdtOwnerCode);
        TItemsGridManager *g = f->GridManager();
        const int qty = g->FieldIndexToGridCol(sgfQty);
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QLatin1String(typedcell::Dates));
        Cell(f->GridItems, qty, 1, QStringLiteral("2"));
        Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
        ExpectShown("the return's line");
        TypeOver(f->GridItems, qty, QStringLiteral("1"));
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("saved by Ctrl+S", f->SaleDoc()->DocId()));
        EXPECT_EQ(Stored(f->SaleDoc()->DocId()), QStringLiteral("1.00|25.88"));
        CloseChildren();
    }
    {
        TSale_DocFormBase *f = CreditInvoice("4", "10");
        ASSERT_NE(f, nullptr);
        const int qty = f->GridManager()->FieldIndexToGridCol(sgfQty);
        TypeOver(f->GridItems, qty, QStringLiteral("5"));
        ClickSave(f);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("saved by the button", f->SaleDoc()->DocId()));
        EXPECT_EQ(Stored(f->SaleDoc()->DocId()), QStringLiteral("5.00|129.38"));
        EXPECT_EQ(Shows(f->GridItems, qty).toDouble(), 5.);
        Key(f, Qt::Key_F7);
        report::TRepDisplay *p = Preview();
        EXPECT_NE(p, nullptr) << "F7 after the button showed no preview";
        if (p)
            p->close();
        ExpectShown("the preview");
        CloseChildren();
    }
}

// A save refused by a message keeps the 5 typed over the quantity: the lowest price of the
// cash customer chosen instead (his list is the sale price: 22.50 after 10 % is under 25.00),
// by the button; a due date on the invoice's own date, by Ctrl+S. The next save, once the cause is gone (Al Nakheel
// again, a due date), stores the 5.
TEST_P(TypedCellTest, ARefusedSaveKeepsWhatWasTyped)
{
    StartProgram();
    for (const bool price : {true, false}) {
        SCOPED_TRACE(price ? "lowest price, button" : "due date, Ctrl+S");
        TSale_DocFormBase *f = CreditInvoice("4", "10", price);
        ASSERT_NE(f, nullptr);
        if (price)
            EnterCustomer(f->EdtOwnerCode, "1");
        else
            TypeDueDate(f, 0);
        ExpectShown("the cause");
        const int qty = f->GridManager()->FieldIndexToGridCol(sgfQty);
        const QString docs = QStringLiteral("SELECT COUNT(*) FROM docs");
        const QString before = Scalar(docs);
        const auto save = [&] {
            if (price)
                ClickSave(f);
            else
                Key(f, Qt::Key_S, Qt::ControlModifier);
        };
        TypeOver(f->GridItems, qty, QStringLiteral("5"));
        save();
        ExpectRefused(price ? QStringLiteral("PricLimit") : QStringLiteral("PmDayMan"));
        EXPECT_EQ(Scalar(docs), before);
        EXPECT_EQ(Shows(f->GridItems, qty).toDouble(), 5.);
        guitest::saveScreenshot(f, QStringLiteral("typed-cell-refused-%1-%2")
                                       .arg(price ? QStringLiteral("price") : QStringLiteral("due"),
                                            GetParam() == loArabic ? QStringLiteral("ar") : QStringLiteral("en")));
        if (price)
            EnterNakheel(f->EdtOwnerCode);
        else
            TypeDueDate(f);
        ExpectShown("the cause gone");
        EXPECT_EQ(Shows(f->GridItems, qty).toDouble(), 5.);
        save();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("saved", f->SaleDoc()->DocId()));
        EXPECT_EQ(Stored(f->SaleDoc()->DocId()), QStringLiteral("5.00|129.38"));
        CloseChildren();
    }
}

// The focus going from a typed cell to another box of the window keeps the typed value as
// Enter does; a value the cell refuses (a quantity of nothing) says why and keeps the cell
// open with what was typed and the keyboard in it, and so does Close.
TEST_P(TypedCellTest, LeavingTheLinesForAnotherBoxKeepsTheTypedValue)
{
    StartProgram();
    TSale_DocFormBase *f = CreditInvoice("4", "10");
    ASSERT_NE(f, nullptr);
    const int qty = f->GridManager()->FieldIndexToGridCol(sgfQty);
    TypeOver(f->GridItems, qty, QStringLiteral("6"));
    QTest::mouseClick(f->EdtSpecifications->viewport(), Qt::LeftButton);
    Settle();
    ExpectShown("left for the notes");
    EXPECT_EQ(f->SaleDoc()->Items()->Items(0)->GetUnitQty().toDouble(), 6.);
    EXPECT_EQ(f->GridItems->CellText(qty, 1).toDouble(), 6.);

    TypeOver(f->GridItems, qty, QStringLiteral("0"));
    QTest::mouseClick(f->EdtSpecifications->viewport(), Qt::LeftButton);
    Settle();
    ExpectShown("0 refused", {QStringLiteral("NotifyNoItemQty")});
    EXPECT_TRUE(guitest::GridDriver{f->GridItems}.EditorOpen());
    EXPECT_TRUE(f->GridItems->InplaceEdit()->Editor()->hasFocus());
    bool number = false;
    EXPECT_EQ(Shows(f->GridItems, qty).toDouble(&number), 0.);
    EXPECT_TRUE(number) << Shows(f->GridItems, qty).toStdString();
    EXPECT_EQ(f->SaleDoc()->Items()->Items(0)->GetUnitQty().toDouble(), 6.);

    // Closed with the refused value still typed: the same message, and the window stays.
    QPointer<QWidget> window(f);
    QTest::mouseClick(f->BtnClose, Qt::LeftButton);
    Settle();
    ExpectShown("closing refused", {QStringLiteral("NotifyNoItemQty")});
    ASSERT_TRUE(window);
    EXPECT_TRUE(f->isVisible());
    // Escape gives the cell its value back; the window then closes as ever.
    Key(f, Qt::Key_Escape);
    EXPECT_FALSE(guitest::GridDriver{f->GridItems}.EditorOpen());
    EXPECT_EQ(f->GridItems->CellText(qty, 1).toDouble(), 6.);
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    CloseChildren();
    Answer = nullptr;
    EXPECT_FALSE(window);
    Shown.clear();
}

// Tab from a line's item code skips the item's name, which takes no typing there, for the
// quantity: digits typed next are the quantity.
TEST_P(TypedCellTest, TabFromTheItemCodeGoesToTheNextCellThatTakesInput)
{
    StartProgram();
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    EnterNakheel(f->EdtOwnerCode);
    TItemsGridManager *g = f->GridManager();
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(g->FieldIndexToGridCol(sgfCode), 1);
    d.Type(QLatin1String(typedcell::Dates));
    d.Key(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(f->GridItems->CurrentCol(), g->FieldIndexToGridCol(sgfQty));
    d.Type(QStringLiteral("3"));
    d.Key(Qt::Key_Return);
    Settle();
    ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1);
    EXPECT_EQ(f->SaleDoc()->Items()->Items(0)->GetUnitQty().toDouble(), 3.);
    ExpectShown("the line");
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    CloseChildren();
    Answer = nullptr;
    Shown.clear();
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedCellTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
