// The simple voucher windows: where a window starts, the control a failed save focuses, the
// VAT payment's kinds, tax number and VAT, the opener's choice of window and its refusal,
// Arabic typed into the text fields, the pictures people look at, and a window whose server
// went away.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "VoucherWinTest.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "documents/SafeCacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocForm.h"
#include "documents/UserPrompts.h"
#include "documents/forms/SafeOtherSideGui.h"
#include "foundation/ScopedHook.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "support/PdfText.h"
#include <QTemporaryDir>
#include "safes/SafeDoc.h"
#include "safes/forms/FrmSafeDoc.h"
#include "stores/StoreCacheLists.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/SafeOtherSideCustomer.h"

namespace safestest {
namespace {

// Drives the voucher windows the way a user does and checks the result in the controls, in the
// voucher object behind them and in the stored rows. ChooseKind, Enter and TypeAmount do the
// input, with the kind before the party because a change of kind empties the party. Stored goes
// round the windows and saves through a module, so that a test has vouchers to move to or to open.
// Notices reach Shown through the hook the fixture installs, so a test that checks one clears the
// list just before the action.
class VoucherWindowsTest : public VoucherWinTest
{
protected:
    // Chooses the kind in the kinds combo as a user would.
    static void ChooseKind(TSafe_FrmDocFormBase *F, quint32 Kind)
    {
        // The choice is made in code by the kind's value, so OtherTypeChange is called by hand
        // below to make the window react to it.
        SetComboValueBi(F->CmbPartyType, Kind);
        // A fatal assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_GE(F->CmbPartyType->currentIndex(), 0);
        F->OtherTypeChange();
    }
    static void Enter(QWidget *W, const QString &Text)
    {
        // The text is set in one go and Return then makes the window look the code up: after "E5"
        // the party id is set and the focus is in the amount. A widget that is no QLineEdit gets
        // just the key.
        W->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(W))
            e->setText(Text);
        QTest::keyPress(W, Qt::Key_Return);
        QTest::keyRelease(W, Qt::Key_Return);
    }
    static void TypeAmount(TSafe_FrmDocFormBase *F, const QString &Text)
    {
        F->EdtTotal->setFocus();
        // Selecting first makes the new digits replace the old ones: 230 typed over 115 must give
        // 230, not a longer number.
        F->EdtTotal->selectAll();
        // Real key strokes rather than setText, so the window sees the edits and can recompute the
        // VAT from them.
        QTest::keyClicks(F->EdtTotal, Text);
    }
    // A stored voucher made through a module (not a window).
    qint64 Stored(int Type, quint32 Safe, quint32 Kind, quint32 Party, const char *Amount, bool Vat = false,
                  bool Bank = false)
    {
        TTestSafesModule *m = Module(Type, Safe, nullptr, Bank);
        if (Vat) {
            // VAT is switched on before DocNew, so the new voucher is started with it in force.
            m->SafeDoc()->SetUseVat(true);
            m->DocNew();
        }
        // The tax number is set after Fill, once the party is in, so that it is the last word on
        // the field before the save.
        Fill(m->SafeDoc(), Kind, Party, Amount);
        if (Vat)
            m->SafeDoc()->VatData()->SetSuppTaxNo(QStringLiteral("300000000000003"));
        // Not fatal: the id is returned after a failed save too, which is why callers check that
        // it is above 0.
        EXPECT_TRUE(m->DocSave()) << m->Notified.size();
        return m->Doc()->DocId();
    }
};

TEST_F(VoucherWindowsTest, EachWindowHasItsFormTypeAndSafe)
{
    // Make is a function so that each window is opened inside the loop, under its own trace, and
    // closed before the next one.
    struct Case {
        const char *Name;
        std::function<TSafe_FrmDocFormBase *()> Make;
        int FormId, Type;
        quint32 Safe;
        bool Vat;
    };
    // Both bank withdrawals carry form id 634, so the Vat column tells them apart, while the two
    // safe payments differ in the id as well, 508 and 532.
    const Case cases[] = {
        {"safe receipt", [this] { return Open<TSafe_FrmDocFormRecive>(); }, 507, 501, Safe1, false},
        {"safe payment", [this] { return Open<TSafe_FrmDocFormPay>(); }, 508, 502, Safe1, false},
        {"safe VAT payment", [this] { return Open<TSafe_FrmDocFormPayVat>(); }, 532, 502, Safe1, true},
        {"bank deposit", [this] { return Open<TBank_FrmDocFormRecive>(); }, 633, 501, Bank7, false},
        {"bank withdrawal", [this] { return Open<TBank_FrmDocFormPay>(); }, 634, 502, Bank7, false},
        {"bank VAT withdrawal", [this] { return Open<TBank_FrmDocFormPayVat>(); }, 634, 502, Bank7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSafe_FrmDocFormBase *f = c.Make();
        ASSERT_TRUE(f->SafeDoc());
        EXPECT_EQ(int(f->FormId()), c.FormId);
        EXPECT_EQ(int(f->ModuleId()), 5);
        EXPECT_EQ(f->SafeDoc()->DocType(), c.Type);
        EXPECT_EQ(f->SafeDoc()->IsBank(), c.Safe == Bank7);
        EXPECT_EQ(f->Sd()->SafeId(), c.Safe);
        // The window's own VAT flag, the visible VAT panel and the document's flag have to agree;
        // a window that showed the panel over a document without VAT would fail at one of the
        // three.
        EXPECT_EQ(f->IsUsingVat(), c.Vat);
        EXPECT_EQ(f->PanVat->isVisible(), c.Vat);
        EXPECT_EQ(f->SafeDoc()->UseVat(), c.Vat);
        EXPECT_TRUE(f->SafeDoc()->New());
        // The title ends with the name of the safe or account worked on, which tells two open
        // windows of one form apart.
        EXPECT_TRUE(f->windowTitle().endsWith(c.Safe == Bank7 ? QStringLiteral(" - Bank 7") : QStringLiteral(" - Main safe")))
            << f->windowTitle().toStdString();
        // The payment methods of the window's usage only.
        EXPECT_GT(f->CmbPaymentType->count(), 0);
        f->close();
    }
}

// A receipt window starts a new receipt; its Last is the last receipt of its safe.
TEST_F(VoucherWindowsTest, AReceiptWindowStartsNewAndItsLastIsTheLastReceiptOfItsSafe)
{
    const qint64 first = Stored(dtSafeReceipt, Safe1, 1, CustAll, "10");
    const qint64 last = Stored(dtSafeReceipt, Safe1, 1, CustAll, "20");
    // The newest receipt belongs to safe 2, so a Last that ignored the safe would land on 30
    // instead of 20.
    Stored(dtSafeReceipt, Safe2, 1, CustAll, "30");
    ASSERT_GT(last, first);
    auto *f = Open<TSafe_FrmDocFormRecive>();
    EXPECT_EQ(f->SafeDoc()->DocId(), 0);
    QTest::mouseClick(f->btnLast, Qt::LeftButton);
    EXPECT_EQ(f->SafeDoc()->DocId(), last);
    EXPECT_EQ(f->EdtTotal->GetValue(), 20.0);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("C101"));
    EXPECT_EQ(GetComboValueBi(f->CmbPartyType), 1u);
    // The payment window of that safe has none of its kind and starts a new one.
    auto *p = Open<TSafe_FrmDocFormPay>();
    EXPECT_EQ(p->SafeDoc()->DocId(), 0);
    EXPECT_TRUE(p->SafeDoc()->New());
}

TEST_F(VoucherWindowsTest, AFailedSaveFocusesTheControlAtFault)
{
    // Focus is the object name of the control that must hold the focus after the refused save.
    struct Case {
        const char *Name;
        quint32 Kind, Party;
        const char *Amount;
        bool Vat;
        const char *TaxNo;
        const char *Message;
        const char *Focus;
    };
    // The row without a kind has no party either, so it also fixes the order of the checks: the
    // missing kind is reported before the missing party.
    const Case cases[] = {
        {"no amount", 1, CustAll, "0", false, "", "Enter the voucher's amount", "EdtTotal"},
        {"no kind", 0, 0, "10", false, "", "Choose the kind of the other side", "CmbPartyType"},
        {"no party", 1, 0, "10", false, "", "Choose the other side", "EdtOwnerCode"},
        {"bad tax number", 4, Client, "10", true, "123", "The supplier's tax number is not valid", "EdtTaxNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cast gives both branches of the conditional one common pointer type.
        TSafe_FrmDocFormBase *f = c.Vat ? static_cast<TSafe_FrmDocFormBase *>(Open<TSafe_FrmDocFormPayVat>())
                                        : Open<TSafe_FrmDocFormPay>();
        // The application reports a focus widget only while one of its windows is active, so the
        // window is activated before the focus is checked.
        QApplication::setActiveWindow(f);
        if (c.Kind != 0)
            ChooseKind(f, c.Kind);
        else // a voucher of the reserved kind (a new one starts as a customer's)
            ASSERT_TRUE(f->SafeDoc()->Details()->UseOtherSideType(0));
        if (c.Party != 0)
            Enter(f->EdtOwnerCode, c.Kind == 1 ? QStringLiteral("C101") : QStringLiteral("E5"));
        TypeAmount(f, QString::fromLatin1(c.Amount));
        if (c.Vat) {
            // The tax number comes after the party, because entering client E5 fills the field
            // with the client's own number; selecting it lets "123" replace that.
            f->EdtTaxNo->setFocus();
            f->EdtTaxNo->selectAll();
            QTest::keyClicks(f->EdtTaxNo, QString::fromLatin1(c.TaxNo));
        }
        // The focus is parked on a neutral button, so that a control found focused afterwards was
        // focused by the save and not left over from typing.
        f->BtnNew->setFocus();
        Shown.clear();
        // Ctrl+S is the save; the id staying 0 shows that nothing was stored.
        f->DoCtrlKey('S');
        EXPECT_EQ(f->SafeDoc()->DocId(), 0);
        EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QString::fromUtf8(c.Message)))
            << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.Focus));
        // What was typed stays.
        EXPECT_EQ(f->EdtTotal->GetValue(), QString::fromLatin1(c.Amount).toDouble());
        f->close();
    }
}

TEST_F(VoucherWindowsTest, TheVatPaymentTakesTheClientsTaxNumberAndShowsItsVat)
{
    // The plain payment window serves as the yardstick for the list of kinds, so the test needs no
    // fixed count.
    auto *plain = Open<TSafe_FrmDocFormPay>();
    auto *f = Open<TSafe_FrmDocFormPayVat>();
    // The first two kinds of the list are not offered.
    EXPECT_EQ(f->CmbPartyType->count(), plain->CmbPartyType->count() - 2);
    // The count alone would also fit two other missing kinds, so the first two are looked up by
    // their text.
    EXPECT_EQ(f->CmbPartyType->findText(plain->CmbPartyType->itemText(0)), -1);
    EXPECT_EQ(f->CmbPartyType->findText(plain->CmbPartyType->itemText(1)), -1);
    // Another kind's party (a safe) leaves the tax number as it was.
    ChooseKind(f, 6);
    // For kind 6 the party is a safe, and "02" is the code of safe 2.
    Enter(f->EdtOwnerCode, QStringLiteral("02"));
    EXPECT_EQ(f->Sd()->SafeOtherSideId(), quint32(Safe2));
    EXPECT_TRUE(f->EdtTaxNo->text().isEmpty());
    // A kind change empties the party and its balance.
    ChooseKind(f, 4);
    EXPECT_EQ(f->Sd()->SafeOtherSideId(), 0u);
    EXPECT_TRUE(f->EdtOwnerCode->text().isEmpty());
    Enter(f->EdtOwnerCode, QStringLiteral("E5"));
    EXPECT_EQ(f->Sd()->SafeOtherSideId(), quint32(Client));
    EXPECT_TRUE(f->EdtTotal->hasFocus());
    EXPECT_EQ(f->EdtTaxNo->text(), QStringLiteral("300000000000003"));
    EXPECT_EQ(f->SafeDoc()->VatData()->SuppTaxNo(), QStringLiteral("300000000000003"));
    // The amount includes the VAT: 115 at 15 % is 100 plus 15, and 230 is 200 plus 30.
    TypeAmount(f, QStringLiteral("115"));
    EXPECT_EQ(f->EdtVatPrc->GetValue(), 15.0);
    EXPECT_EQ(f->EdtVatValue->GetValue(), 15.0);
    TypeAmount(f, QStringLiteral("230"));
    EXPECT_EQ(f->EdtVatValue->GetValue(), 30.0) << "the VAT follows each amount edit";
    f->DoCtrlKey('S');
    const qint64 id = f->SafeDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The two columns are joined into one text, with the VAT rounded to two decimals, so one
    // comparison covers both.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(VatValue, 2), ',', SupplierTaxNo) FROM docs_safes_vat WHERE "
                                    "DocId=%1")
                         .arg(id)),
              QStringLiteral("30.00,300000000000003"));
    // The plain payment window's list holds it too; a new VAT window has it as its last.
    auto *again = Open<TSafe_FrmDocFormPayVat>();
    EXPECT_EQ(again->SafeDoc()->DocId(), 0);
    QTest::mouseClick(again->btnLast, Qt::LeftButton);
    EXPECT_EQ(again->SafeDoc()->DocId(), id);
    EXPECT_EQ(again->EdtTaxNo->text(), QStringLiteral("300000000000003"));
}

TEST_F(VoucherWindowsTest, AStoredVoucherOpensInTheWindowOfItsSafe)
{
    const qint64 receipt = Stored(dtSafeReceipt, Safe1, 1, CustAll, "12");
    const qint64 bankPay = Stored(dtSafePayment, Bank7, 2, Supplier, "40", false, true);
    const qint64 vatPay = Stored(dtSafePayment, Safe1, 4, Client, "115", true);
    ASSERT_GT(receipt, 0);
    ASSERT_GT(bankPay, 0);
    ASSERT_GT(vatPay, 0);

    // With type 0 and no parameters the opener has just the id to go by, and must find the
    // voucher's type and safe from it.
    ASSERT_TRUE(OpenDoc(0, {}, receipt));
    auto *r = Opened<TSafe_FrmDocFormRecive>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SafeDoc()->DocId(), receipt);
    EXPECT_EQ(r->EdtTotal->GetValue(), 12.0);

    // A report names the safe: ("SID", safe).
    ASSERT_TRUE(OpenDoc(dtSafePayment, {QStringLiteral("SID"), int(Bank7)}, bankPay));
    auto *b = Opened<TBank_FrmDocFormPay>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SafeDoc()->DocId(), bankPay);
    // The window must also work on account 7, not merely show its voucher, or moving on from here
    // would use another safe.
    EXPECT_EQ(b->SafesModule()->WorkSafeIfSet()->GetId(), quint32(Bank7));
    EXPECT_EQ(b->EdtOwnerCode->text(), QStringLiteral("S103"));

    // A payment that carries VAT opens in the VAT window, whose VAT follows the amount.
    ASSERT_TRUE(OpenDoc(0, {}, vatPay));
    auto *v = Opened<TSafe_FrmDocFormPayVat>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->SafeDoc()->DocId(), vatPay);
    EXPECT_EQ(v->EdtVatValue->GetValue(), 15.0);
    TypeAmount(v, QStringLiteral("230"));
    EXPECT_EQ(v->EdtVatValue->GetValue(), 30.0);
    EXPECT_EQ(TDocOpenerSafes::FormClassOf(502, true, true), QStringLiteral("TBank_FrmDocFormPayVat"));
    // Type 320 is no voucher type, so the answer is an empty class name rather than some default
    // window.
    EXPECT_TRUE(TDocOpenerSafes::FormClassOf(320, false, false).isEmpty());
}

// Preview (F7) of a stored voucher, exported to PDF from the preview: the layout the program
// builds for vouchers prints the voucher's kind, party and amount.
TEST_F(VoucherWindowsTest, AStoredVoucherPrintsFromItsPreview)
{
    // The report engine and the voucher layouts are registered before the preview is asked for,
    // since it is built from them.
    registerReportEngine();
    RegisterVoucherLayouts();
    const qint64 receipt = Stored(dtSafeReceipt, Safe1, 1, CustAll, "12");
    ASSERT_GT(receipt, 0);
    ASSERT_TRUE(OpenDoc(0, {}, receipt));
    auto *r = Opened<TSafe_FrmDocFormRecive>();
    ASSERT_NE(r, nullptr);
    r->DoPrintPreview();
    report::TRepDisplay *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<report::TRepDisplay *>(w); d && d->isVisible())
            preview = d;
    ASSERT_NE(preview, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("voucher.pdf"));
    // Takes the place of the save dialog, which would wait for a user: it hands back the path in
    // the temporary folder and answers true, as if the file had been chosen.
    ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs(
        report::FRepSaveFileDialog, [&file](QWidget *, const QString &, const QString &, const QString &, QString &Chosen) {
            Chosen = file;
            return true;
        });
    preview->DoExport(report::TRepDisplay::acExportPdf);
    preview->close();
    const QString text = testpdf::FileText(file);
    // "twelve" is the amount of 12 in words; the comparison ignores case, so the layout may
    // capitalise it.
    for (const char *t : {"Receipt voucher", "12.00", "twelve"})
        EXPECT_TRUE(text.contains(QLatin1String(t), Qt::CaseInsensitive)) << t << " not in\n" << text.toStdString();
}

TEST_F(VoucherWindowsTest, AVoucherOfASafeTheUserMayNotUseOpensNoWindow)
{
    const qint64 other = Stored(dtSafeReceipt, Safe9OtherBranch, 1, CustAll, "5");
    ASSERT_GT(other, 0);
    // The clerk may use safes 1 and 2 and bank account 7 only.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 1, 1), "
                                  "(50, 1, 2), (50, 2, 7)")),
              3);
    // Called once the rights are in the table and before the opener is asked, so that the refusal
    // rests on the new rows.
    Helper->LogOffDone();
    const int before = int(QApplication::topLevelWidgets().size());
    Shown.clear();
    EXPECT_FALSE(OpenDoc(0, {QStringLiteral("SID"), int(Safe9OtherBranch)}, other));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.at(0), QStringLiteral("You may not use this safe"));
    EXPECT_EQ(Opened<TSafe_FrmDocFormRecive>(), nullptr);
    // The number of windows may fall, as closed ones can go in the meantime, but it must not rise.
    EXPECT_LE(int(QApplication::topLevelWidgets().size()), before);
}

TEST_F(VoucherWindowsTest, ArabicTypedIntoTheTextFieldsIsKept)
{
    auto *f = Open<TSafe_FrmDocFormPayVat>();
    ChooseKind(f, 4);
    Enter(f->EdtOwnerCode, QStringLiteral("E5"));
    TypeAmount(f, QStringLiteral("57.5"));
    f->EdtBenefit->setFocus();
    guitest::typeText(f->EdtBenefit, QStringLiteral("محمد الأحمد"));
    EXPECT_EQ(f->Sd()->BenefitName(), QStringLiteral("محمد الأحمد"));
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("فاتورة كهرباء شهر مايو"));
    // Part of a name is typed into the search combo after the party was chosen; the later save
    // must still go through.
    QLineEdit *name = f->CmbOwnerName->lineEdit();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    guitest::typeText(name, QStringLiteral("كهر"));
    f->EdtTaxNo->setFocus();
    f->EdtTaxNo->selectAll();
    guitest::typeText(f->EdtTaxNo, QStringLiteral("٣٠٠"));
    // Arabic-Indic digits are the digits they are, kept as the authority reads them; three of
    // them are still no tax number.
    EXPECT_EQ(f->SafeDoc()->VatData()->SuppTaxNo(), QStringLiteral("300"));
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->SafeDoc()->DocId(), 0);
    EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("The supplier's tax number is not valid")))
        << Shown.join(QLatin1Char('|')).toStdString();
    f->EdtTaxNo->setFocus();
    f->EdtTaxNo->selectAll();
    // Fifteen Arabic-Indic digits this time, stored below as 300000000000003 in Latin digits.
    guitest::typeText(f->EdtTaxNo, QStringLiteral("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣"));
    f->DoCtrlKey('S');
    const qint64 id = f->SafeDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SupplierTaxNo FROM docs_safes_vat WHERE DocId=%1").arg(id)),
              QStringLiteral("300000000000003"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustName FROM docs_safes WHERE DocId=%1").arg(id)),
              QStringLiteral("محمد الأحمد"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocId=%1").arg(id)),
              QStringLiteral("فاتورة كهرباء شهر مايو"));
}

TEST_F(VoucherWindowsTest, AVatPaymentInEnglishAndArabic)
{
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "voucher-vat-payment-en.png"}, {loArabic, "voucher-vat-payment-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // The language is set before the window is opened, since a window takes it when it opens.
        UseLanguage(c.Lang);
        auto *f = Open<TSafe_FrmDocFormPayVat>();
        f->resize(760, 420);
        ChooseKind(f, 4);
        Enter(f->EdtOwnerCode, QStringLiteral("E5"));
        TypeAmount(f, QStringLiteral("115"));
        f->EdtBenefit->setText(c.Lang == loArabic ? QStringLiteral("شركة الكهرباء") : QStringLiteral("Power company"));
        f->DataManager()->FEdtNotes->setPlainText(c.Lang == loArabic ? QStringLiteral("فاتورة كهرباء")
                                                                     : QStringLiteral("Electricity bill"));
        f->DoCtrlKey('S');
        ASSERT_GT(f->SafeDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->btnShowFund->click();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->LblTotal->text(), c.Lang == loArabic ? QStringLiteral("المبلغ") : QStringLiteral("Amount"));
        EXPECT_EQ(f->CmbOwnerName->currentText(),
                  c.Lang == loArabic ? QStringLiteral("كهرباء") : QStringLiteral("Electricity"));
        // Pending layout and paint events are handled first, so that the picture shows the
        // finished window.
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // The prefix is part of the file name and not a folder, as in
        // "screenshots-voucher-vat-payment-en.png". Whether the file could be written is not
        // checked; the picture is for people.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

// A customer named in Arabic only (as the customers window saves one when no Latin name is
// typed) is named so in the English voucher, not left blank.
TEST_F(VoucherWindowsTest, APartyNamedInArabicOnlyIsNamedSoInTheEnglishVoucher)
{
    const QString name = QStringLiteral("مؤسسة الفجر للتجارة");
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='%1', CustNameL='' WHERE CustCode='C101'")
                       .arg(name)),
              1);
    UseLanguage(loLatin);
    auto *f = Open<TSafe_FrmDocFormRecive>();
    ChooseKind(f, 1);
    Enter(f->EdtOwnerCode, QStringLiteral("C101"));
    ASSERT_EQ(f->Sd()->SafeOtherSideId(), quint32(CustAll));
    EXPECT_EQ(f->CmbOwnerName->currentText(), name);
}

TEST_F(VoucherWindowsTest, AWindowWhoseServerWentAwayKeepsWhatWasTyped)
{
    auto *f = Open<TSafe_FrmDocFormRecive>();
    ChooseKind(f, 1);
    Enter(f->EdtOwnerCode, QStringLiteral("C101"));
    TypeAmount(f, QStringLiteral("40"));
    // The server goes away after the input, so the save is the step that meets the lost
    // connection.
    ServerDown();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->SafeDoc()->DocId(), 0);
    EXPECT_EQ(f->Sd()->SafeOtherSideId(), quint32(CustAll));
    EXPECT_EQ(f->EdtTotal->GetValue(), 40.0);
    // Moving and showing a balance without a server change nothing and do not crash.
    f->btnShowFund->click();
    ServerBack();
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // The new connection has to be told which database to use before the window can save again.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    // The same window saves again without retyping, so the voucher comes from what it kept.
    f->DoCtrlKey('S');
    EXPECT_GT(f->SafeDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Exactly one row: the failed try left nothing behind and the second did not store twice.
    EXPECT_EQ(Count(QStringLiteral("docs_safes")), 1);
}

} // namespace
} // namespace safestest
