// The windows of the work area as a person uses them all day, in both languages: a window
// closed with "Yes, save" leaves the others as they were (the till maximised) and the next
// one opened from the menu comes in front, where the typing goes; the till's customer takes
// the new language's name; a voucher window opened from the menu starts a new voucher; Undo
// puts a voucher back without offering to save it.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "accounts/EntryGridManager.h"
#include "accounts/forms/FrmEntry.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGCellAttributes.h"
#include "trade/forms/CustForms.h"

namespace windowskeep {

using namespace demoday;

class WindowsKeepTheirPlaceTest : public DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    // The frame of a window of the work area.
    static QMdiSubWindow *Frame(QWidget *W) { return W ? qobject_cast<QMdiSubWindow *>(W->parentWidget()) : nullptr; }
    // The window in front of the work area: the active one, and the top of its stacking.
    QWidget *InFront() const
    {
        QMdiArea *area = Main()->MdiArea();
        const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow *active = area->activeSubWindow();
        return active && !stack.isEmpty() && stack.last() == active ? active->widget() : nullptr;
    }
    // A payment voucher of Amount to Al Waha typed into the window and saved with Ctrl+S.
    void PayAlWaha(TSafe_FrmDocFormBase *F, const QString &Amount)
    {
        int supplier = -1;
        for (int i = 0; i < F->CmbPartyType->count() && supplier < 0; ++i)
            if (F->CmbPartyType->itemText(i).contains(Arabic() ? QStringLiteral("مورد") : QStringLiteral("Supplier")))
                supplier = i;
        ASSERT_GE(supplier, 0);
        Choose(F->CmbPartyType, supplier);
        F->EdtOwnerCode->selectAll();
        Type(F->EdtOwnerCode, QStringLiteral("1"));
        Key(F->EdtOwnerCode, Qt::Key_Return);
        F->EdtTotal->selectAll();
        Type(F->EdtTotal, Amount);
        Key(F, Qt::Key_S, Qt::ControlModifier);
        ExpectSaved("the payment saved", F->Doc()->DocId());
    }
};

} // namespace windowskeep

using windowskeep::WindowsKeepTheirPlaceTest;

// The till maximised, Customers opened over it and a new customer closed with "Yes, save"
// (the question a window of its own, as on a desktop, which takes the keyboard while it is
// up): the till is still maximised, and Items opened from the menu next is the window in
// front, maximised, with the keyboard.
TEST_P(WindowsKeepTheirPlaceTest, AWindowClosedWithYesSaveLeavesTheOthersAsTheyWere)
{
    StartProgram();
    QPointer<QWidget> till = ClickMenu(QStringLiteral("MnuSalesPos"));
    ASSERT_NE(till, nullptr);
    ASSERT_TRUE(Frame(till) && Frame(till)->isMaximized());
    auto *custs = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(custs, nullptr);
    QPointer<QWidget> gone = custs;
    QTest::mouseClick(custs->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Settle();
    for (const auto &[edit, text] : {std::pair<QLineEdit *, QString>{custs->EdtCode, QStringLiteral("7001")},
                                     std::pair<QLineEdit *, QString>{custs->EdtNameA, QStringLiteral("عميل 7001")},
                                     std::pair<QLineEdit *, QString>{custs->EdtNameL, QStringLiteral("Customer 7001")}}) {
        edit->selectAll();
        Type(edit, text);
    }
    // The question as a window of its own, up while it is answered.
    QStringList asked;
    Answer = [this, &asked](const QString &Text, TMsgBoxButtons Buttons) {
        asked << Text;
        {
            QDialog box(Main());
            box.setModal(true);
            box.resize(200, 80);
            box.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            box.accept();
        }
        // The desktop gives the main window back its activation once the question is gone,
        // and every window in it hears of it (as a desktop's window manager makes Qt tell
        // them; the offscreen platform tells only some).
        Main()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main()));
        for (QWidget *w : Main()->findChildren<TSimpleBaseForm *>()) {
            QEvent changed(QEvent::ActivationChange);
            QApplication::sendEvent(w, &changed);
        }
        Settle();
        return Buttons.contains(msbYes) ? msbYes : msbOk;
    };
    Frame(custs)->close();
    Settle();
    // The question, and the word that it was saved.
    EXPECT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked.value(0), MsgText(QStringLiteral("SaveMsg")));
    EXPECT_TRUE(gone.isNull() || !gone->isVisible()) << "Customers is still open";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustCode='7001'")), QStringLiteral("1"));
    ASSERT_TRUE(till);
    EXPECT_TRUE(Frame(till)->isMaximized()) << "the till lost its maximised state";
    EXPECT_EQ(InFront(), till.data());

    QWidget *items = ClickMenu(QStringLiteral("MnuItems"));
    ASSERT_NE(items, nullptr);
    // A question answered over it (a store to choose, a word from the window) leaves it so.
    for (bool asking : {false, true}) {
        SCOPED_TRACE(asking ? "after a question" : "opened");
        if (asking)
            MsgBox(QStringLiteral("?"), {msbYes, msbNo}, msiQuestion);
        Settle();
        EXPECT_EQ(InFront(), items) << "in front: " << (InFront() ? FormClassNameOf(InFront()).toStdString() : "none");
        EXPECT_TRUE(Frame(items)->isMaximized());
        QWidget *keys = QApplication::focusWidget();
        EXPECT_TRUE(keys && items->isAncestorOf(keys))
            << "the keyboard is in " << (keys ? FormClassNameOf(keys->window()).toStdString() + "." + keys->objectName().toStdString() : "nothing");
    }
    Answer = nullptr;
    CloseChildren();
}

// The till's cash customer, switched to the other language with the till open, is named in
// that language on the screen and in the sale saved next; a name the cashier typed stays.
TEST_P(WindowsKeepTheirPlaceTest, TheTillsCustomerIsNamedInTheNewLanguage)
{
    StartProgram();
    BuyFromAlWaha({{"1001", "20"}});
    auto *till = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(till, nullptr);
    const QString code = till->EdtOwnerCode->text();
    const auto name = [this, &code](bool InArabic) {
        return Scalar(QStringLiteral("SELECT CustName%1 FROM sal_customers WHERE CustCode='%2' AND CustMainType=1")
                          .arg(InArabic ? QStringLiteral("A") : QStringLiteral("L"), code));
    };
    ASSERT_FALSE(name(true).isEmpty());
    EXPECT_EQ(till->EdtOwnerName->currentText(), name(Arabic()));
    Main()->MenuClick(QStringLiteral("MnuLangChange"));
    Settle();
    ASSERT_EQ(AppBaseHelper->Lang() == loArabic, !Arabic());
    EXPECT_EQ(till->EdtOwnerName->currentText(), name(!Arabic()));
    ScanAtTill(till, {QStringLiteral("6281000010011")});
    ASSERT_EQ(till->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    Key(till, Qt::Key_F5);
    const qint64 sale = LastDoc(304);
    ASSERT_GT(sale, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustName FROM docs_sales WHERE DocId=%1").arg(sale)), name(!Arabic()));
    Shown.clear();

    // A name typed for the cash customer is the cashier's, in whatever language.
    till->EdtOwnerName->setFocus();
    till->EdtOwnerName->lineEdit()->selectAll();
    guitest::typeText(till->EdtOwnerName->lineEdit(), QStringLiteral("Salem"));
    till->GridItems->setFocus();
    Settle();
    Main()->MenuClick(QStringLiteral("MnuLangChange"));
    Settle();
    EXPECT_EQ(till->EdtOwnerName->currentText(), QStringLiteral("Salem"));
    Main()->MenuClick(QStringLiteral("MnuLangChange"));
    Settle();
    CloseChildren();
}

// Payment Voucher opened from the menu starts a new voucher, also when it opens again after
// a save, closed or still open; Undo drops what was typed, on a new voucher and on a saved
// one, asking nothing.
TEST_P(WindowsKeepTheirPlaceTest, AVoucherOpenedFromTheMenuStartsNewAndUndoAsksNothing)
{
    StartProgram();
    const auto open = [this] {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyOutSimple")));
        EXPECT_NE(f, nullptr);
        ExpectShown("the payment window");
        return f;
    };
    TSafe_FrmDocFormBase *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Doc()->DocId(), 0);
    PayAlWaha(f, QStringLiteral("100.50"));
    const qint64 first = LastDoc(502);
    ASSERT_GT(first, 0);
    // Asked for again while it shows the voucher just saved.
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Doc()->DocId(), 0) << "the saved voucher is shown";
    EXPECT_EQ(f->EdtTotal->text().toDouble(), 0.0);
    // Closed and opened again.
    CloseChildren();
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Doc()->DocId(), 0) << "the saved voucher is shown";

    // Undo on a new voucher with an amount typed: nothing asked, the amount gone.
    f->EdtTotal->selectAll();
    Type(f->EdtTotal, QStringLiteral("75"));
    QTest::mouseClick(f->BtnUndo, Qt::LeftButton);
    Settle();
    ExpectShown("Undo of a new voucher");
    EXPECT_EQ(f->Doc()->DocId(), 0);
    EXPECT_EQ(f->EdtTotal->text().toDouble(), 0.0);

    // Undo on the saved voucher changed: nothing asked, its amount back.
    QTest::mouseClick(f->BtnPrev, Qt::LeftButton);
    Settle();
    ASSERT_EQ(f->Doc()->DocId(), first);
    f->EdtTotal->selectAll();
    Type(f->EdtTotal, QStringLiteral("80"));
    QTest::mouseClick(f->BtnUndo, Qt::LeftButton);
    Settle();
    ExpectShown("Undo of a saved voucher");
    EXPECT_EQ(f->Doc()->DocId(), first);
    EXPECT_EQ(f->EdtTotal->text().toDouble(), 100.5);
    EXPECT_FALSE(f->Doc()->Modified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(ValueL, 2) FROM docs_safes WHERE DocId=%1").arg(first)),
              QStringLiteral("100.50"));
    CloseChildren();
}

// A journal entry as the menu opens it: 5000.00 typed as a debit and a credit is read whole
// in its column.
TEST_P(WindowsKeepTheirPlaceTest, TheJournalEntryShowsItsFiguresWhole)
{
    StartProgram();
    auto *f = dynamic_cast<TAcc_FrmEntry *>(ClickMenu(QStringLiteral("MnuAccEntry")));
    ASSERT_NE(f, nullptr);
    Settle();
    const guitest::GridDriver d{f->Grid1};
    // General expenses debited, sales credited (a safe's account is refused in a hand entry).
    const QString expenses = AccountCode("General expenses"), sales = AccountCode("Sales");
    for (const auto &[field, account] : {std::pair<int, QString>{egfDebit, expenses}, {egfCredit, sales}}) {
        SCOPED_TRACE(field);
        const int row = field == egfDebit ? 1 : 2;
        d.GoTo(f->GridManager()->FieldIndexToGridCol(egfAccCode), row);
        d.Type(account);
        d.Key(Qt::Key_Return);
        Settle();
        ASSERT_EQ(f->AccDoc()->Items()->Count(), row) << Shown.join(QLatin1Char('|')).toStdString();
        const int col = f->GridManager()->FieldIndexToGridCol(field);
        ASSERT_GE(col, 0);
        d.GoTo(col, row);
        d.Type(QStringLiteral("5000"));
        d.Key(Qt::Key_Return);
        Settle();
        const QString shown = f->Grid1->CellText(col, row);
        ASSERT_TRUE(shown.contains(QLatin1String("5000")) || shown.contains(QLatin1String("5,000")))
            << shown.toStdString();
        const TVGCellAttribute &a = f->Grid1->Columns()->Items(col)->Attributes().Normal();
        const int need = QFontMetrics(a.Font().resolve(f->Grid1->font())).horizontalAdvance(shown) + a.PaddingLeft()
                         + a.PaddingRight();
        EXPECT_GE(f->Grid1->Columns()->Items(col)->Width(), need) << shown.toStdString();
    }
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    CloseChildren();
}

// The customer statement's workbook names its totals row and its closing balance, as its
// printed page does.
TEST_P(WindowsKeepTheirPlaceTest, TheStatementsWorkbookNamesItsTotalsAndClosingBalance)
{
    StartProgram();
    SaveCreditInvoice({{"1001", "3", nullptr, nullptr}});
    QStringList rows;
    auto *f = ShowCustomerStatement("statement", rows);
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(rows.isEmpty());
    const QString balance = f->BalanceCell(0);
    QTemporaryDir dir;
    QString chosen;
    ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
    saveAs.Install(report::FRepSaveFileDialog,
                   [&](QWidget *, const QString &, const QString &Ext, const QString &, QString &Chosen) {
                       chosen = Chosen = dir.filePath(QStringLiteral("statement") + Ext);
                       return true;
                   });
    QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
    report::TRepDisplay *p = Preview();
    ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(p->Button(QStringLiteral("btnExportExcel")), Qt::LeftButton);
    Settle();
    ExpectShown("the statement exported");
    // The sheet's rows, each as its cells' values in order.
    QMap<int, QStringList> sheet;
    static const QRegularExpression ref(QStringLiteral("^[A-Z]+(\\d+)$"));
    for (const testxlsx::TCell &c : testxlsx::Cells(chosen))
        sheet[ref.match(c.Ref).captured(1).toInt()] << c.Value;
    const QString total = MsgText(QStringLiteral("Total"));
    const QString closing = MsgText(QStringLiteral("ClosingBalance"));
    ASSERT_FALSE(total.isEmpty() || closing.isEmpty());
    EXPECT_EQ(closing, Arabic() ? QStringLiteral("الرصيد الختامي") : QStringLiteral("Closing balance"));
    bool totalsNamed = false, closingNamed = false;
    for (const QStringList &row : std::as_const(sheet)) {
        totalsNamed = totalsNamed || (row.contains(total) && row.size() >= 5);
        closingNamed = closingNamed
                       || (row.contains(closing) && row.size() == 2
                           && std::any_of(row.cbegin(), row.cend(), [&balance](const QString &v) {
                                  return !v.isEmpty() && Money::fromString(v) == Money::fromString(balance);
                              }));
    }
    QStringList all;
    for (auto it = sheet.cbegin(); it != sheet.cend(); ++it)
        all << QString::number(it.key()) + QLatin1Char(':') + it.value().join(QLatin1Char('/'));
    EXPECT_TRUE(totalsNamed) << all.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(closingNamed) << balance.toStdString() << "\n" << all.join(QLatin1Char('\n')).toStdString();
    p->close();
    CloseChildren();
}

// The voucher windows are named as the menu entries that open them (the bank deposit is a
// receipt voucher only to the books), followed by their safe or bank account.
TEST_P(WindowsKeepTheirPlaceTest, VoucherWindowsAreNamedAsTheirMenuEntries)
{
    StartProgram();
    for (const char *entry : {"MnuBankInSimple", "MnuBankOutSimple", "MnuMoneyInSimple", "MnuMoneyOutSimpleVAT"}) {
        SCOPED_TRACE(entry);
        QAction *a = MenuEntry(QLatin1String(entry));
        ASSERT_NE(a, nullptr);
        QWidget *w = ClickMenu(QLatin1String(entry));
        ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->windowTitle().startsWith(a->text().remove(QLatin1Char('&')) + QStringLiteral(" - ")))
            << w->windowTitle().toStdString();
        Shown.clear();
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowsKeepTheirPlaceTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
