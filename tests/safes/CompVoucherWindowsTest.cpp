// The compound voucher windows: lines entered cell by cell, a next line only after a complete
// one, the footer following each edit, a stored voucher read-only with its lines' numbers,
// opened from anywhere, the VAT window's columns, Arabic typed into the explanation, the
// pictures people look at, and a window whose server went away.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "VoucherWinTest.h"
#include "controls/ComboBoxSearch.h"
#include "controls/DateEdit.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/UserPrompts.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocForm.h"
#include "foundation/ScopedHook.h"
#include "safes/SafeDoc.h"
#include "safes/forms/FrmCompDoc.h"
#include "safes/forms/FrmSafeDoc.h"
#include "stores/StoreCacheLists.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"

namespace safestest {
namespace {

using F = TSaf_FrmCompDocForm;

// Static helpers drive the window's grid cell by cell and report refusals as a bool, so a test can
// assert that a cell did not open or a value was not accepted. Grid rows count from 1 while the
// voucher's SubDocs count from 0, so grid row 1 is SubDocs item 0.
class CompVoucherWindowsTest : public VoucherWinTest
{
protected:
    // Opens the cell's editor as a click does; whether it opened.
    static bool Edit(F *W, int Col, int Row)
    {
        TCustomVStringGrid *g = W->Grid1;
        // An editor left open by an earlier refused value is closed first; otherwise the column
        // and row would change underneath it.
        g->SetEditorMode(false);
        g->setFocus();
        g->SetCol(Col);
        g->SetRow(Row);
        g->SetEditorMode(true);
        // The editor widget is reached through its column, so its mere existence proves nothing
        // about this row. Only a visible one means the grid agreed to open the cell.
        QWidget *e = g->Columns()->Items(Col)->Editor();
        return e && e->isVisible();
    }
    // Types into a cell and leaves it; whether the editor let go.
    static bool Type(F *W, int Col, int Row, const QString &Text)
    {
        // False here means the cell never opened; false further down means the value was refused.
        // Callers cannot tell the two apart from the result alone.
        if (!Edit(W, Col, Row))
            return false;
        QWidget *e = W->Grid1->Columns()->Items(Col)->Editor();
        // The value is set through the interface of the editor found. A combo box in a column
        // other than the kind matches no branch, so such a cell is validated with whatever it
        // already holds.
        if (auto *c = qobject_cast<QComboBox *>(e); c && Col == F::gcKind)
            SetComboValueBi(c, Text.toUInt());
        else if (auto *v = qobject_cast<TMyFloatEdit *>(e))
            v->SetValue(Text.toDouble());
        else if (auto *l = qobject_cast<QLineEdit *>(e))
            l->setText(Text);
        // Validation runs before hiding. When it fails the editor stays open with the refused
        // text, and the next Edit call is what closes it.
        if (!W->Grid1->DoValidateEditor(e))
            return false;
        W->Grid1->DoHideEditor(e, true);
        return true;
    }
    // A complete line: kind, code and amount.
    static void Line(F *W, int Row, quint32 Kind, const char *Code, const char *Amount)
    {
        // The kind goes first because a code is looked up among the parties of its kind. A failing
        // ASSERT leaves only this helper, not the calling test, which carries on with an
        // incomplete line.
        ASSERT_TRUE(Type(W, F::gcKind, Row, QString::number(Kind)));
        ASSERT_TRUE(Type(W, F::gcCode, Row, QString::fromLatin1(Code)));
        ASSERT_TRUE(Type(W, F::gcValue, Row, QString::fromLatin1(Amount)));
    }
};

// Runs the same checks over a table of windows. A window's form id is not its document type: the
// VAT payment is form 536 yet stores type 504 like the plain payment, and the bank windows share
// 503 and 504 with the safe ones, told apart by IsBank.
TEST_F(CompVoucherWindowsTest, EachWindowHasItsFormTypeAndColumns)
{
    struct Case {
        const char *Name;
        // A function rather than a ready window, so each one is opened inside the loop, under the
        // trace that names it.
        std::function<TSafe_FrmCompDocFormBase *()> Make;
        int FormId, Type;
        bool Bank, Vat;
    };
    const Case cases[] = {
        {"safe receipt", [this] { return Open<TSafe_FrmCompDocRecive>(); }, 503, 503, false, false},
        {"safe payment", [this] { return Open<TSafe_FrmCompDocPay>(); }, 504, 504, false, false},
        {"safe VAT payment", [this] { return Open<TSafe_FrmCompDocPayVat>(); }, 536, 504, false, true},
        {"bank receipt", [this] { return Open<TBank_FrmCompDocRecive>(); }, 635, 503, true, false},
        {"bank payment", [this] { return Open<TBank_FrmCompDocPay>(); }, 636, 504, true, false},
    };
    // The VAT window is made wider for its three columns.
    QPointer<TSafe_FrmCompDocPayVat> wide(MakeForm<TSafe_FrmCompDocPayVat>());
    Forms.emplace_back(wide.data());
    EXPECT_EQ(wide->width(), 1048);
    // Minus one means not counted yet. The first window sets the reference count and the later
    // ones must offer the same number of kinds.
    int kinds = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSafe_FrmCompDocFormBase *f = c.Make();
        ASSERT_TRUE(f->CollDoc());
        EXPECT_EQ(int(f->FormId()), c.FormId);
        EXPECT_EQ(f->CollDoc()->DocType(), c.Type);
        EXPECT_EQ(f->CollDoc()->IsBank(), c.Bank);
        EXPECT_EQ(f->CollDoc()->UseFavt(), c.Vat);
        // The VAT columns exist in every one of these windows and are merely hidden where they do
        // not apply, so the column numbers hold for all of them.
        for (int col : {F::gcTaxNo, F::gcVatPrc, F::gcVatValue})
            EXPECT_EQ(f->Grid1->Columns()->Items(col)->Visible(), c.Vat) << col;

        // Every kind, in the VAT window too.
        if (kinds < 0)
            kinds = f->CmbPartyType->count();
        EXPECT_EQ(f->CmbPartyType->count(), kinds);
        // A new compound voucher: one line numbered 1.
        EXPECT_EQ(f->edtCount->GetValue(), 1);
        EXPECT_EQ(f->Grid1->CellText(F::gcNo, 1), QStringLiteral("1"));
        EXPECT_TRUE(f->Grid1->CellText(F::gcNo, 2).isEmpty());
        f->close();
    }
}

// Follows one receipt from an empty line to a stored voucher. The order of steps matters, since
// each refusal is checked just before the step that lifts it.
TEST_F(CompVoucherWindowsTest, ANextLineOpensOnlyAfterACompleteOne)
{
    auto *f = Open<TSafe_FrmCompDocRecive>();
    // Line 1 has nothing yet: row 2 does not open.
    EXPECT_FALSE(Edit(f, F::gcDate, 2));
    // A refused attempt must not leave an extra line behind it.
    EXPECT_EQ(f->SubDocs()->Count(), 1);
    ASSERT_TRUE(Type(f, F::gcKind, 1, QStringLiteral("1")));
    ASSERT_TRUE(Type(f, F::gcCode, 1, QStringLiteral("C101")));
    EXPECT_FALSE(Edit(f, F::gcDate, 2)) << "no amount yet";
    // A code no customer has keeps its editor.
    EXPECT_FALSE(Type(f, F::gcCode, 1, QStringLiteral("C999")));
    // The refused code left its editor open, so a valid one is entered again before going on.
    ASSERT_TRUE(Type(f, F::gcCode, 1, QStringLiteral("C101")));
    EXPECT_EQ(f->Grid1->CellText(F::gcName, 1), QStringLiteral("Customer of all"));
    // The default VAT is set on the line's data even though this receipt window shows no VAT
    // columns.
    EXPECT_EQ(f->SubDocs()->Items(0)->VatData()->VatPercent(), M("15")) << "the code sets the default VAT";
    ASSERT_TRUE(Type(f, F::gcValue, 1, QStringLiteral("10")));
    EXPECT_EQ(f->EdtTotal->GetValue(), 10.0);
    // Only the date cell of the next row opens it.
    EXPECT_FALSE(Edit(f, F::gcValue, 2));
    EXPECT_EQ(f->SubDocs()->Count(), 1);
    EXPECT_TRUE(Edit(f, F::gcDate, 2));
    EXPECT_EQ(f->SubDocs()->Count(), 2);
    EXPECT_EQ(f->edtCount->GetValue(), 2);
    Line(f, 2, 4, "E5", "2.5");
    // The footer follows each value edit.
    EXPECT_EQ(f->EdtTotal->GetValue(), 12.5);
    // Changing an amount replaces its share of the total instead of adding to it: 10 + 2.5 becomes
    // 20 + 2.5 = 22.5.
    ASSERT_TRUE(Type(f, F::gcValue, 1, QStringLiteral("20")));
    EXPECT_EQ(f->EdtTotal->GetValue(), 22.5);
    EXPECT_EQ(f->edtCount->GetValue(), 2);
    // Rows further down open nothing.
    EXPECT_FALSE(Edit(f, F::gcDate, 5));

    f->DoCtrlKey('S');
    const qint64 id = f->CollDoc()->DocId();
    // An unsaved voucher has id 0, so a positive id shows that the save went through. On failure
    // the captured messages are printed as the reason.
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Each line is stored as a document of its own that points to the compound voucher through
    // OtherDocId. Ordering by DocId gives the lines in the order they were entered.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocCode, ',', ds.ValueL) ORDER BY d.DocId SEPARATOR "
                                    "';') FROM docs AS d INNER JOIN docs_safes AS ds ON ds.DocId=d.DocId WHERE "
                                    "d.OtherDocId=%1")
                         .arg(id)),
              QStringLiteral("01/00042,20.0000;01/00043,2.5000"));
    // Stored: read-only, each row numbered by its own voucher.
    EXPECT_EQ(f->Grid1->CellText(F::gcNo, 1), QStringLiteral("01/00042"));
    EXPECT_EQ(f->Grid1->CellText(F::gcNo, 2), QStringLiteral("01/00043"));
    for (int col : {F::gcDate, F::gcKind, F::gcCode, F::gcValue, F::gcExplain})
        EXPECT_FALSE(Edit(f, col, 1)) << col;
    // Before saving, the date cell after the last complete line would have opened a new one; in a
    // stored voucher it no longer does.
    EXPECT_FALSE(Edit(f, F::gcDate, 3));

    // Opened from anywhere, with its lines and footer.
    ASSERT_TRUE(OpenDoc(0, {}, id));
    auto *o = Opened<TSafe_FrmCompDocRecive>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->CollDoc()->DocId(), id);
    EXPECT_EQ(o->edtCount->GetValue(), 2);
    EXPECT_EQ(o->EdtTotal->GetValue(), 22.5);
    EXPECT_EQ(o->Grid1->CellText(F::gcCode, 2), QStringLiteral("E5"));
}

// The amount includes its VAT: of 115 at 15 percent, 115 x 15 / 115 = 15.00 is tax. The tax number
// is checked when its cell is left, not at saving.
TEST_F(CompVoucherWindowsTest, TheVatWindowChecksTheTaxNumberOfEachLine)
{
    auto *f = Open<TSafe_FrmCompDocPayVat>();
    Line(f, 1, 4, "E5", "115");
    EXPECT_TRUE(f->SubDocs()->Items(0)->UseVat());
    EXPECT_FALSE(Type(f, F::gcTaxNo, 1, QStringLiteral("12345"))) << "a bad tax number cannot be left";
    ASSERT_TRUE(Type(f, F::gcTaxNo, 1, QStringLiteral("300000000000003")));
    EXPECT_EQ(f->Grid1->CellText(F::gcVatValue, 1), QStringLiteral("15.00"));
    f->DoCtrlKey('S');
    const qint64 id = f->CollDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The VAT row belongs to the line's own document, not to the compound voucher, hence the join
    // through docs.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(v.VatValue, 2), ',', v.SupplierTaxNo) FROM docs_safes_vat AS v "
                                    "INNER JOIN docs AS d ON d.DocId=v.DocId WHERE d.OtherDocId=%1")
                         .arg(id)),
              QStringLiteral("15.00,300000000000003"));
}

// A tax number typed on an Arabic keyboard (Arabic-Indic digits, or their Eastern forms) is
// the same number: the line takes it and keeps it in Latin digits; malformed, it is refused
// still.
TEST_F(CompVoucherWindowsTest, ATaxNumberInArabicDigitsIsTheSameNumber)
{
    auto *f = Open<TSafe_FrmCompDocPayVat>();
    Line(f, 1, 4, "E5", "115");
    // Three digits are too few in any script, so this refusal shows that accepting Arabic digits
    // does not loosen the check.
    EXPECT_FALSE(Type(f, F::gcTaxNo, 1, QStringLiteral("٣٠٠")));
    ASSERT_TRUE(Type(f, F::gcTaxNo, 1, QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣")));
    ASSERT_TRUE(Edit(f, F::gcDate, 2));
    Line(f, 2, 4, "E5", "230");
    ASSERT_TRUE(Type(f, F::gcTaxNo, 2, QStringLiteral("۳۱۰۰۰۰۰۰۰۰۰۰۰۰۳")));
    f->DoCtrlKey('S');
    const qint64 id = f->CollDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(v.SupplierTaxNo ORDER BY v.DocId) FROM docs_safes_vat AS v "
                                    "INNER JOIN docs AS d ON d.DocId=v.DocId WHERE d.OtherDocId=%1")
                         .arg(id)),
              QStringLiteral("300000000000003,310000000000003"));
}

// Two texts end up in the same DocNotes column but in different rows: the explanation in the
// line's document, the notes in the compound voucher's own.
TEST_F(CompVoucherWindowsTest, ArabicTypedIntoTheExplanationIsKept)
{
    auto *f = Open<TSafe_FrmCompDocPay>();
    Line(f, 1, 4, "E5", "30");
    ASSERT_TRUE(Edit(f, F::gcExplain, 1));
    f->EdtExplain->clear();
    // Goes through simulated typing instead of the Type helper, whose setText would bypass the
    // editor's handling of input.
    guitest::typeText(f->EdtExplain, QStringLiteral("صيانة المكيفات"));
    f->Grid1->DoHideEditor(f->EdtExplain, true);
    EXPECT_EQ(f->Grid1->CellText(F::gcExplain, 1), QStringLiteral("صيانة المكيفات"));
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("مصروفات الفرع"));
    f->DoCtrlKey('S');
    const qint64 id = f->CollDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE OtherDocId=%1").arg(id)),
              QStringLiteral("صيانة المكيفات"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(id)),
              QStringLiteral("مصروفات الفرع"));
}

TEST_F(CompVoucherWindowsTest, ACompoundVatPaymentInEnglishAndArabic)
{
    // The language is switched before each window is opened, so that its captions, direction and
    // party names are all built in it.
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "compound-voucher-en.png"}, {loArabic, "compound-voucher-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSafe_FrmCompDocPayVat>();
        f->resize(1048, 420);
        Line(f, 1, 4, "E5", "115");
        ASSERT_TRUE(Type(f, F::gcTaxNo, 1, QStringLiteral("300000000000003")));
        ASSERT_TRUE(Type(f, F::gcExplain, 1,
                         c.Lang == loArabic ? QStringLiteral("فاتورة كهرباء") : QStringLiteral("Electricity bill")));
        ASSERT_TRUE(Edit(f, F::gcDate, 2));
        Line(f, 2, 1, "C101", "40");
        ASSERT_TRUE(Type(f, F::gcTaxNo, 2, QStringLiteral("310000000000003")));
        f->DoCtrlKey('S');
        ASSERT_GT(f->CollDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->Grid1->CellText(F::gcName, 1),
                  c.Lang == loArabic ? QStringLiteral("كهرباء") : QStringLiteral("Electricity"));
        // The footer adds both kinds of line, the expense of 115 and the customer's 40.
        EXPECT_EQ(f->EdtTotal->GetValue(), 155.0);
        // Pending layout and paint events are handled first, so that the picture shows the window
        // in its finished state.
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

// A failed save must leave the window able to save again: the id stays 0, and the line and total
// stay as entered.
TEST_F(CompVoucherWindowsTest, AWindowWhoseServerWentAwayKeepsItsLines)
{
    auto *f = Open<TSafe_FrmCompDocRecive>();
    Line(f, 1, 1, "C101", "10");
    ServerDown();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->CollDoc()->DocId(), 0);
    EXPECT_EQ(f->SubDocs()->Count(), 1);
    EXPECT_EQ(f->EdtTotal->GetValue(), 10.0);
    ServerBack();
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // A new connection has no database selected, so the test's own is chosen again before the
    // second save.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    EXPECT_GT(f->CollDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // One row shows both that the failed attempt stored nothing and that the second did not
    // duplicate the line.
    EXPECT_EQ(Count(QStringLiteral("docs_safes")), 1);
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

// The main menu opens a window by its class name.
TEST_F(CompVoucherWindowsTest, EachMenuClassNameOpensItsWindow)
{
    // Single and compound windows are both listed. The comparison below checks that the window
    // opened carries exactly the name asked for, not just that some window appeared.
    const char *const names[] = {"TSafe_FrmDocFormRecive", "TSafe_FrmDocFormPay",    "TSafe_FrmDocFormPayVat",
                                 "TBank_FrmDocFormRecive", "TBank_FrmDocFormPay",    "TBank_FrmDocFormPayVat",
                                 "TSafe_FrmCompDocRecive", "TSafe_FrmCompDocPay",    "TSafe_FrmCompDocPayVat",
                                 "TBank_FrmCompDocRecive", "TBank_FrmCompDocPay"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

// Tab out of a code that found its party goes straight to the amount.
TEST_F(CompVoucherWindowsTest, TabFromAFoundCodeSkipsTheName)
{
    auto *f = Open<TSafe_FrmCompDocPay>();
    ASSERT_TRUE(Type(f, F::gcKind, 1, QStringLiteral("4")));
    ASSERT_TRUE(Edit(f, F::gcCode, 1));
    f->EdtOwnerCode->setText(QStringLiteral("E5"));
    // The key is sent to the editor itself, because the Type helper hides the editor without any
    // key and would miss the move to the next cell.
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Tab);
    EXPECT_EQ(f->SubDocs()->Items(0)->Line()->SafeOtherSideId(), quint32(Client));
    EXPECT_EQ(f->Grid1->CurrentCol(), int(F::gcValue));
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

// A picker that answers one expense client.
class TPickClient : public TDlgSelectBiRecord
{
public:
    // Stands in for the dialog. It looks the client up in the cached expense list, and a missing
    // list or client returns false, as if nothing had been chosen.
    bool Execute() override
    {
        auto *clients = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
        Result = clients ? clients->ItemById(Client) : nullptr;
        return Result != nullptr;
    }
};

TEST_F(CompVoucherWindowsTest, F2OnACodeSearchesTheLinesKind)
{
    TPickClient picker;
    // Declared after the picker, so the hook is taken off before the picker it points to is
    // destroyed.
    ScopedHook<TDlgSelectBiRecord *> pick(FSelectExpense, &picker);
    auto *f = Open<TSafe_FrmCompDocPay>();
    ASSERT_TRUE(Type(f, F::gcKind, 1, QStringLiteral("4")));
    ASSERT_TRUE(Edit(f, F::gcCode, 1));
    // Function keys have consecutive codes, so F1 + 1 is F2.
    f->DoFunctionKey(VK::F1 + 1);
    EXPECT_EQ(f->SubDocs()->Items(0)->Line()->SafeOtherSideId(), quint32(Client));
    EXPECT_EQ(f->Grid1->CellText(F::gcCode, 1), QStringLiteral("E5"));
    // A client chosen by F2 must fill the line just as a typed code does, the default VAT
    // included.
    EXPECT_EQ(f->SubDocs()->Items(0)->VatData()->VatPercent(), M("15"));
}

} // namespace
} // namespace safestest
