#pragma once

// The demo company with the program running on it, its demo user logged in through the
// log-in window in the language of the test's parameter, and what the tests of a working
// day on it share: keys, clicks and typing as a person gives them, the messages a step may
// show (any other fails it, as does a key shown where a sentence belongs), the texts of a
// window checked for keys, pictures for the README, and documents printed from their
// preview to PDF and read back.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "accounts/forms/FrmPostWizard.h"
#include "admin/settings/SettingsForm.h"
#include "admin/settings/SettingsTaxPurch.h"
#include "admin/startup/EndStartupForms.h"
#include "admin/users/UserForms.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "documents/print/PrintLayouts.h"
#include "reports/sales/FrmRepVat.h"
#include "appcore/login/LoginForm.h"
#include "documents/print/AdvancedPrint.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "controls/DateEdit.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/ZatcaCsr.h"
#include "einvoice/ZatcaSettings.h"
#include "fixture/NewCompany.h"
#include "foundation/ScopedHook.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/BarCodeFields.h"
#include "reportengine/RepDisplay.h"
#include "reports/accounts/FrmRepAccTotalTrans.h"
#include "reports/parties/FrmRepCustStatement.h"
#include "safes/forms/FrmEndDay.h"
#include "safes/forms/FrmSafeDoc.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/ItemsForm.h"
#include "stores/forms/StoreMasterForms.h"
#include "stores/forms/StoreDocGrid.h"
#include "support/PdfText.h"
#include "support/XlsxText.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/forms/SalesForceForms.h"
#include "safes/SafeDoc.h"
#include "safes/SafesModule.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"
#include "stores/docs/StoreDocDetails.h"
#include "trade/PurchaseModule.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/db/AbstractDbEngine.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "trade/forms/SaleReturnForms.h"
#include "documents/tools/OtherDocForm.h"
#include "trade/tools/DocPopupForm.h"

namespace demoday {

// The value of a tag of a QR code's payload (tag, length and value, in base 64).
inline QString qrTag(const QString &Payload, int Tag)
{
    const QByteArray tlv = QByteArray::fromBase64(Payload.toLatin1());
    for (qsizetype i = 0; i + 1 < tlv.size();) {
        const int tag = quint8(tlv[i]), size = quint8(tlv[i + 1]);
        if (tag == Tag)
            return QString::fromUtf8(tlv.mid(i + 2, size));
        i += 2 + size;
    }
    return QString();
}

class DemoDayTest : public newco::DemoCompanyTest, public ::testing::WithParamInterface<TLangOption>
{
protected:
    void SetUp() override
    {
        DemoCompanyTest::SetUp();
        if (HasFatalFailure())
            return;
        // The log-in window as the program shows it: the company is the last one used, the
        // demo user types the name and the password and presses Enter.
        LogInWindow = [this](TAppBaseHelper *) {
            auto *f = MakeForm<TFrm_LogIn>();
            f->show();
            Settle();
            EXPECT_EQ(f->CmDbs->currentText().toLower(), DbName.mid(AppBaseHelper->GetDatabaseId().size()));
            QRadioButton *lang = GetParam() == loArabic ? f->RadArabic : f->RadEnglish;
            if (!lang->isChecked())
                QTest::mouseClick(lang, Qt::LeftButton, {}, QPoint(4, lang->height() / 2));
            EXPECT_TRUE(lang->isChecked());
            f->Edt_Name->setFocus();
            guitest::typeText(f->Edt_Name, newco::DemoUser);
            f->Edt_Password->setFocus();
            guitest::typeText(f->Edt_Password, newco::DemoPassword);
            Picture("log-in", f);
            QTest::keyClick(f->Edt_Password, Qt::Key_Return);
            Settle();
            const bool in = f->MyResult == 1;
            delete f;
            return in;
        };
    }

    // What a step said: the messages shown since the last look, each a sentence (never a raw
    // key). A message is named by its key (found by its seeded text in the day's language) or
    // by a text a window shows itself.
    //
    // ExpectShown: every message named was shown, and nothing else; with none named, nothing
    // was shown. A refusal expected in words fails when the step was silent, and says which
    // message it waited for.
    void ExpectShown(const char *Step, const QStringList &Keys = {}, const QStringList &Texts = {})
    {
        CheckShown(Step, Named(Keys, Texts), {});
    }
    // ExpectSaved: a document saved, as the user and the program know it: "MsgSaved" shown and
    // nothing else, and the document stored under its id (DocId above 0, its row in docs). A
    // missing id or row is fatal to the caller (ASSERT_NO_FATAL_FAILURE) that goes on with it.
    void ExpectSaved(const char *Step, qint64 DocId)
    {
        CheckShown(Step, Named({QStringLiteral("MsgSaved")}, {}), {});
        ExpectStored(Step, DocId);
    }
    // A document stored under its id (and not deleted), whatever the step said.
    void ExpectStored(const char *Step, qint64 DocId)
    {
        SCOPED_TRACE(Step);
        ASSERT_GT(DocId, 0) << "no document id: not saved";
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocId=%1 AND Deleted=0").arg(DocId)),
                  QStringLiteral("1"))
            << "document " << DocId << " is not stored";
    }

    // The general form: every message of Required shown, those of Allowed shown or not (a
    // message only some data brings), nothing else. Each message named (Named) as its key or
    // text and the text looked for.
    QList<std::pair<QString, QString>> Named(const QStringList &Keys, const QStringList &Texts)
    {
        QList<std::pair<QString, QString>> named;
        for (const QString &k : Keys) {
            const QString text = MsgText(k);
            EXPECT_FALSE(text.isEmpty()) << k.toStdString() << " has no text";
            named.append({k, text});
        }
        for (const QString &t : Texts)
            named.append({t, t});
        return named;
    }
    void CheckShown(const char *Step, const QList<std::pair<QString, QString>> &Required,
                    const QList<std::pair<QString, QString>> &Allowed)
    {
        SCOPED_TRACE(Step);
        const auto holds = [](const QString &Shown, const QString &Text) {
            return !Text.isEmpty() && Shown.contains(Text);
        };
        const QString shown = Shown.isEmpty() ? QStringLiteral("nothing") : Shown.join(QStringLiteral(" | "));
        for (const auto &[name, text] : Required)
            EXPECT_TRUE(std::any_of(Shown.cbegin(), Shown.cend(), [&](const QString &s) { return holds(s, text); }))
                << name.toStdString() << " was not shown (\"" << text.toStdString() << "\"); shown: " << shown.toStdString();
        QStringList unexpected;
        for (const QString &s : std::as_const(Shown)) {
            EXPECT_FALSE(newco::IsKeyLike(s)) << "a raw key shown: " << s.toStdString();
            const auto known = [&](const QList<std::pair<QString, QString>> &L) {
                return std::any_of(L.cbegin(), L.cend(), [&](const auto &n) { return holds(s, n.second); });
            };
            if (!known(Required) && !known(Allowed))
                unexpected << s;
        }
        EXPECT_TRUE(unexpected.isEmpty()) << "unexpected messages: " << unexpected.join(QStringLiteral(" | ")).toStdString();
        All << Shown;
        Shown.clear();
    }

    // Nothing a person reads in the window is a key: its title, tabs, labels, buttons, group
    // titles and the captions of its grids' columns.
    static void ExpectNoKeysIn(QWidget *W)
    {
        ASSERT_NE(W, nullptr);
        SCOPED_TRACE(FormClassNameOf(W).toStdString());
        QStringList keys = newco::KeysShownBy(W);
        if (newco::IsKeyLike(W->windowTitle()))
            keys << QStringLiteral("title = ") + W->windowTitle();
        for (QTabWidget *t : W->findChildren<QTabWidget *>())
            if (t->isVisibleTo(W))
                for (int i = 0; i < t->count(); ++i)
                    if (newco::IsKeyLike(t->tabText(i)))
                        keys << t->objectName() + QStringLiteral(" = ") + t->tabText(i);
        EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char('\n')).toStdString();
    }

    // A key pressed where the focus is, and what it causes.
    static void Key(QWidget *W, Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : W;
        QTest::keyClick(target, K, Mods);
        Settle();
    }
    // Tools > Options opened on its tax page (null when the page did not show).
    TAdmin_FrmSettingsTax *TaxOptions()
    {
        auto *w = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuOptions")));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->ChooseSheet(w->GetSheetClasses().IndexOf(QStringLiteral("TAdmin_FrmSettingsTax")));
        Settle();
        return dynamic_cast<TAdmin_FrmSettingsTax *>(w->SheetByClass(QStringLiteral("TAdmin_FrmSettingsTax")));
    }
    // A salesman made in Sales > Basic Codes > Salesmen, allowed credit of Days when given;
    // his id (0 when he was not saved).
    quint32 NewSalesman(const QString &Code, const QString &NameA, const QString &NameL,
                        const QString &Days = QString())
    {
        auto *men = dynamic_cast<TSale_FrmSalesMen *>(ClickMenu(QStringLiteral("MnuSalesMen")));
        EXPECT_NE(men, nullptr);
        if (!men)
            return 0;
        QTest::mouseClick(men->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        Type(men->EdtCode, Code);
        Type(men->EdtNameA, NameA);
        Type(men->EdtNameL, NameL);
        if (!Days.isEmpty()) {
            men->EdtAllowanceDays->selectAll();
            Type(men->EdtAllowanceDays, Days);
        }
        QTest::mouseClick(men->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ExpectShown("the salesman saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
        return Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='%1' AND WtypeId=2").arg(Code))
            .toUInt();
    }
    // The items scanned into the point of sale by their barcodes, one scan each.
    static void ScanAtTill(TSale_FormBasePOS *F, const QStringList &Barcodes)
    {
        const int code = F->GridManager()->FieldIndexToGridCol(sgfCode);
        for (const QString &b : Barcodes) {
            const guitest::GridDriver d{F->GridItems};
            d.GoTo(code, F->GetPOSDoc()->Items()->Count() + 1);
            d.Type(b);
            d.Key(Qt::Key_Return);
            Settle();
        }
    }
    // Picks an entry of a combo box with the arrow keys, as a person does without opening it.
    static void Choose(QComboBox *C, int Index)
    {
        C->setFocus();
        for (int i = 0; i < 50 && C->currentIndex() != Index; ++i)
            QTest::keyClick(C, C->currentIndex() < Index ? Qt::Key_Down : Qt::Key_Up);
        Settle();
        EXPECT_EQ(C->currentIndex(), Index) << C->objectName().toStdString();
    }
    // The item search the next press opens (a stock report's Display) answered with the items
    // whose codes begin with Code.
    static void AnswerItemSearch(const QString &Code)
    {
        guitest::onNextModal([Code](QWidget *w) {
            auto *s = qobject_cast<TStore_FrmItemSearch *>(w);
            ASSERT_NE(s, nullptr) << "not the item search";
            guitest::typeText(s->EdtCode, Code);
            s->BtnDisplay->click();
            if (s->isVisible())
                s->close();
        });
    }
    static void Type(QWidget *W, const QString &Text)
    {
        W->setFocus();
        guitest::typeText(W, Text);
        Settle();
    }
    static void Cell(TVStringGrid *G, int Col, int Row, const QString &Text)
    {
        const guitest::GridDriver d{G};
        d.GoTo(Col, Row);
        d.Type(Text);
        d.Key(Qt::Key_Return);
        Settle();
    }

    // Types into a cell of the users grid (Settings > Users) and confirms it with Enter.
    static void UserCell(TAdmin_FrmSimpleUsers *F, int Row, int Col, const QString &Text)
    {
        F->GridUsers->setCurrentCell(Row, Col);
        F->GridUsers->edit(F->GridUsers->model()->index(Row, Col));
        QLineEdit *e = nullptr;
        for (QLineEdit *w : F->GridUsers->findChildren<QLineEdit *>(QStringLiteral("EdtInput")))
            if (w->isVisible())
                e = w;
        ASSERT_NE(e, nullptr) << "no editor on row " << Row;
        e->selectAll();
        guitest::typeText(e, Text);
        QTest::keyClick(e, Qt::Key_Return);
        Settle();
    }
    // Chooses a role in the role cell of the users grid, with the arrow keys and Enter.
    static void UserRole(TAdmin_FrmSimpleUsers *F, int Row, int RuleId)
    {
        F->GridUsers->setCurrentCell(Row, 2);
        F->GridUsers->edit(F->GridUsers->model()->index(Row, 2));
        QComboBox *role = nullptr;
        for (QComboBox *c : F->GridUsers->findChildren<QComboBox *>(QStringLiteral("CmbRulesEditor")))
            if (c->isVisible())
                role = c;
        ASSERT_NE(role, nullptr);
        Choose(role, role->findData(RuleId));
        QTest::keyClick(role, Qt::Key_Return);
        Settle();
    }

    // With DUKANOR_FIRST_DAY_PICTURES naming a folder, a picture of the main window with the
    // step's window in it (first-day-<language>-<name>.png), for the README's walk-through.
    void Picture(const char *Name, QWidget *W = nullptr)
    {
        const QString dir = qEnvironmentVariable("DUKANOR_FIRST_DAY_PICTURES");
        if (!W)
            W = Main();
        if (dir.isEmpty() || !W)
            return;
        // The step's window as a person works in it: maximised in the main window.
        if (W == Main() && Main()->MdiArea())
            if (QMdiSubWindow *sub = Main()->MdiArea()->activeSubWindow())
                sub->showMaximized();
        Settle();
        const QString file = QDir(dir).filePath(QStringLiteral("first-day-%1-%2.png")
                                                    .arg(GetParam() == loArabic ? QStringLiteral("ar") : QStringLiteral("en"),
                                                         QLatin1String(Name)));
        EXPECT_TRUE(W->grab().save(file)) << file.toStdString();
    }


    // The end of the day as the user ends it: the cashier's sales, the salesman's sales and
    // the purchases approved in their wizards (those of Wizards), Next to the last step, each
    // saying what it approved as it closes. With Pictures the
    // sales approval's list is kept for the README.
    void ApproveTheDay(bool Pictures = false,
                       const std::vector<const char *> &Wizards = {"MnuSalesRevewCashier", "MnuSalesRevew",
                                                                   "MnuPurchasesRevew"})
    {
        for (const char *entry : Wizards) {
            SCOPED_TRACE(entry);
            auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QLatin1String(entry)));
            ASSERT_NE(w, nullptr);
            QPointer<QWidget> alive(w);
            for (int step = 0; step < 10 && alive; ++step) {
                ExpectNoKeysIn(w);
                if (Pictures && step == 1 && QLatin1String(entry) == QLatin1String("MnuSalesRevew"))
                    Picture("approval");
                QTest::mouseClick(w->btnNext, Qt::LeftButton);
                Settle();
            }
            EXPECT_FALSE(alive) << "the wizard did not end";
            // It says what it approved as it closes.
            ExpectShown(entry, {QStringLiteral("DayApproved")});
            CloseChildren();
        }
    }
    // Settings > Document Settings > Advanced Printing: DocType's printer in the first branch
    // prints with layout RepId (0: the document type's own); saved and the window closed. The
    // branch as the window names it ("" when the layout could not be chosen).
    QString ChooseLayoutFor(int DocType, int RepId)
    {
        auto *f = dynamic_cast<TAdmn_FrmAdvancedPrint *>(ClickMenu(QStringLiteral("MnuDocPrintSettings")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        Choose(f->CmbDocType, f->CmbDocType->findData(DocType));
        emit f->CmbDocType->activated(f->CmbDocType->currentIndex());
        EXPECT_EQ(f->LstPrnters->count(), 1);
        const QString branch = f->CmbBranches->currentText();
        const int at = f->CmbRep->findData(RepId);
        EXPECT_GE(at, 0) << RepId << " is not offered";
        if (at < 0)
            return {};
        Choose(f->CmbRep, at);
        emit f->CmbRep->activated(f->CmbRep->currentIndex());
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the printers saved", {QStringLiteral("MsgSaved")});
        f->close();
        Settle();
        return branch;
    }
    // Reports > VAT Totals displayed: each row's first six cells joined by "|" (empty, and a
    // failure, when the window does not open or shows nothing).
    QStringList VatTotalsShown()
    {
        auto *totals = dynamic_cast<TPurch_FrmRepTotalVAT *>(ClickMenu(QStringLiteral("MnuRepTotalVat")));
        EXPECT_NE(totals, nullptr);
        if (!totals)
            return {};
        QTest::mouseClick(totals->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the VAT totals");
        EXPECT_NE(totals->GetData(), nullptr);
        QStringList rows;
        for (int i = 0; totals->GetData() && i < int(totals->GetData()->RowCount()); ++i)
            rows << QStringList{totals->CellText(0, i), totals->CellText(1, i), totals->CellText(2, i),
                                totals->CellText(3, i), totals->CellText(4, i), totals->CellText(5, i)}
                        .join(QLatin1Char('|'));
        return rows;
    }
    // Settings > Document Settings > Print Settings: a new layout of the sales documents for
    // DocType under Code and its two names, saved (never designed); its id.
    int NewSalesLayout(const QString &Code, int DocType, const QString &NameA, const QString &NameL)
    {
        auto *w = dynamic_cast<TAdmin_FrmReps *>(ClickMenu(QStringLiteral("MnuPrintSettings")));
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        Key(w, Qt::Key_N, Qt::ControlModifier);
        Type(w->EdtCode, Code);
        Type(w->EdtNameA, NameA);
        Type(w->EdtNameL, NameL);
        Choose(w->CmpType, w->CmpType->findData(3));
        emit w->CmpType->activated(w->CmpType->currentIndex());
        Choose(w->CmbSubType, w->CmbSubType->findData(DocType));
        Key(w, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the layout saved", {QStringLiteral("MsgSaved")});
        return Scalar(QStringLiteral("SELECT RepId FROM admn_rep WHERE RepCode='%1'").arg(Code)).toInt();
    }


    // Every approved document posted in the posting window: each kind of document, and each
    // choice of its filters (the men of the sales, the safe of the vouchers), chosen on the
    // first two steps, every listed document ticked, posted on the last step; then back to
    // the first step for the next kind. With Pictures the second kind's last step is kept
    // for the README.
    void PostEverything(bool Pictures = false)
    {
        auto *w = dynamic_cast<TJoin_FrmPost *>(ClickMenu(QStringLiteral("MnuMakeEntry")));
        ASSERT_NE(w, nullptr);
        ExpectNoKeysIn(w);
        ExpectShown("the posting window");
        const QString noDocs = w->LblNoDocs->text();
        for (int k = 0; k < w->cmbTransType->count(); ++k) {
            while (w->BtnBack->isEnabled()) {
                QTest::mouseClick(w->BtnBack, Qt::LeftButton);
                Settle();
            }
            Choose(w->cmbTransType, k);
            QTest::mouseClick(w->BtnNext, Qt::LeftButton);
            Settle();
            ASSERT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
            QList<std::pair<int, int>> choices;
            const int first = w->cmbFilter00->isVisibleTo(w) ? w->cmbFilter00->count() : 0;
            for (int a = 0; a < std::max(first, 1); ++a) {
                if (first > 0)
                    Choose(w->cmbFilter00, a);
                const int second = w->cmbFilter01->isVisibleTo(w) ? w->cmbFilter01->count() : 0;
                for (int b = 0; b < std::max(second, 1); ++b)
                    choices << std::pair{first > 0 ? a : -1, second > 0 ? b : -1};
            }
            for (const auto &[a, b] : std::as_const(choices)) {
                if (a >= 0)
                    Choose(w->cmbFilter00, a);
                if (b >= 0)
                    Choose(w->cmbFilter01, b);
                QTest::mouseClick(w->BtnNext, Qt::LeftButton);
                Settle();
                if (w->Page() != TJoin_FrmPost::pgDocs)
                    continue;
                QTest::mouseClick(w->BtnSelAll, Qt::LeftButton);
                for (int step = 0; step < 3 && w->Page() != TJoin_FrmPost::pgFinal; ++step) {
                    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
                    Settle();
                }
                ASSERT_EQ(w->Page(), TJoin_FrmPost::pgFinal) << Shown.join(QLatin1Char('|')).toStdString();
                if (Pictures && k == 1 && a == 0)
                    Picture("posting");
                QTest::mouseClick(w->BtnPost, Qt::LeftButton);
                Settle();
                EXPECT_EQ(w->Page(), TJoin_FrmPost::pgFilter) << "not posted: " << Shown.join(QLatin1Char('|')).toStdString();
            }
        }
        // Done for what was posted; a kind or a filter with nothing to post says so.
        CheckShown("the posting", Named({QStringLiteral("MsgDone")}, {}), Named({}, {noDocs}));
        CloseChildren();
    }

    // The e-invoicing unit of the main branch, saved as the unit window saves it, in the
    // simulation environment with a key of its own and a certificate of that key; invoices
    // wait in its chain to be sent by hand.
    void MakeEinvoiceUnit()
    {
        // The unit's key, and a certificate of it as the authority hands one back (its DER in
        // Base64, that text in Base64 again).
        TSimpleSSL ssl;
        const TEvpPKeyPtr key = ssl.GenerateEccKey(QStringLiteral("secp256k1"));
        ASSERT_TRUE(key);
        QString keyText = ssl.GenerateEccPrivateKey(key.get());
        keyText.remove(QRegularExpression(QStringLiteral("-----[A-Z ]+-----|\\s")));
        X509 *x = X509_new();
        ASSERT_NE(x, nullptr);
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 4242);
        X509_gmtime_adj(X509_getm_notBefore(x), -86400);
        X509_gmtime_adj(X509_getm_notAfter(x), 86400L * 365);
        X509_set_pubkey(x, key.get());
        X509_NAME *name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Till 1"), -1, -1, 0);
        X509_set_issuer_name(x, name);
        ASSERT_GT(X509_sign(x, key.get(), EVP_sha256()), 0);
        unsigned char *der = nullptr;
        const int derSize = i2d_X509(x, &der);
        const QByteArray certDer(reinterpret_cast<const char *>(der), derSize);
        OPENSSL_free(der);
        X509_free(x);
        ASSERT_GT(derSize, 0);
        const QString cert = QString::fromLatin1(certDer.toBase64().toBase64());
        TEgsUnitEdit u;
        u.SetValueS(TEgsUnit::Machine, QStringLiteral("Till 1"));
        u.SetValueS(TEgsUnit::Serial, QStringLiteral("ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"));
        u.SetValueS(TEgsUnit::CRN_number, QStringLiteral("1010010000"));
        u.SetValueS(TEgsUnit::VAT_name, QStringLiteral("Dukanor Trading Company"));
        u.SetValueS(TEgsUnit::VAT_number, QStringLiteral("300000000000003"));
        u.SetValueS(TEgsUnit::branch_name, QStringLiteral("Main branch"));
        u.SetValueS(TEgsUnit::branch_industry, QStringLiteral("Trading"));
        u.SetValueS(TEgsUnit::branch_Address, QStringLiteral("RRRD2929"));
        u.SetBranchId(1);
        u.Location().SetValueS(TUnitLocation::City, QStringLiteral("Riyadh"));
        u.Location().SetValueS(TUnitLocation::Street, QStringLiteral("King Fahd Road"));
        u.Location().SetValueS(TUnitLocation::City_subdivision, QStringLiteral("Olaya"));
        u.Location().SetValueS(TUnitLocation::Building, QStringLiteral("1234"));
        u.Location().SetValueS(TUnitLocation::Postal_zone, QStringLiteral("12345"));
        u.Location().SetValueS(TUnitLocation::CountryId, QStringLiteral("SA"));
        u.SetPhaseIndex(zpSimulation);
        u.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, keyText);
        u.SetPhaseData(TZatcaEgsPhaseData::ComplianceCert, cert);
        u.SetPhaseData(TZatcaEgsPhaseData::ProdCert, cert);
        u.Settings().SetValueI(TEgsUnitSettings::WorkPhase, zpSimulation);
        u.Settings().SetValueB(TEgsUnitSettings::AutoSend, false);
        u.Settings().SetValueB(TEgsUnitSettings::TestMode, false);
        ASSERT_TRUE(u.DoSave());
        FreeEGS_Machine();
    }

    // The e-invoice stored for a document, as its XML text (empty when none is stored).
    QString StoredXml(qint64 DocId)
    {
        std::unique_ptr<TAbstractRecordSet> rs =
            Engine->CreateRecordSet(QString(), QStringLiteral("SELECT InvData FROM doc_tax_invoices WHERE DocId=%1").arg(DocId));
        if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
            return QString();
        return QString::fromUtf8(TMyBaseBuffer::Inflate(QByteArray(rs->GetRawData(0), int(rs->GetRawDataLength(0))), false));
    }

    QString CustomerId() { return Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1001'")); }
    // A credit tax invoice to Al Nakheel saved by its module, each line's item, quantity and,
    // where given, price as typed and discount (an amount, or a percent ending in "%"); by the salesman Man (Khalid, 11, for 0), less a
    // deduction of CutValue (the deduction Cut) where one is given. The module that holds it
    // (its document has no id when it was not saved).
    using TInvoiceLine = std::tuple<const char *, const char *, const char *, const char *>;
    std::unique_ptr<TSaleModule> SaveCreditInvoice(const std::vector<TInvoiceLine> &Lines, quint32 Man = 0, quint32 Cut = 0,
                                                   const char *CutValue = nullptr)
    {
        auto m = MakeModule<TSaleModule>(qint16(303), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TSaleDoc *d = m->Doc();
        EXPECT_TRUE(d && d->New());
        if (!d)
            return m;
        // The customer first: choosing him brings his own salesman.
        d->SalesData()->SetCustId(CustomerId().toUInt());
        d->SalesData()->SetDocMan(
            Man ? Man : Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt());
        d->SalesData()->SetPayDate(int(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(30))));
        for (const auto &[code, qty, price, disc] : Lines) {
            const quint32 item = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(code))).toUInt();
            auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(item));
            EXPECT_NE(l, nullptr);
            if (!l)
                return m;
            l->SetUnitQty(Money::fromString(QLatin1String(qty)));
            if (price)
                l->SetUnitPrice(QString::fromLatin1(price).toDouble());
            // A discount ending in "%" is typed as a percent.
            if (const QString typed = QLatin1String(disc); typed.endsWith(QLatin1Char('%')))
                l->SetDirDisc1P(Money::fromString(typed.chopped(1)));
            else if (disc)
                l->SetDirDisc1(Money::fromString(typed));
        }
        if (Cut)
            d->SalesData()->DocCuts()->SetValueById(Cut, Money::fromString(QLatin1String(CutValue)));
        const bool saved = d->Save();
        EXPECT_TRUE(saved) << Shown.join(QLatin1Char('|')).toStdString();
        if (saved)
            ExpectSaved("the credit invoice saved", d->DocId());
        return m;
    }
    // In a return window, Source invoice: the invoice of type Type numbered Number picked by
    // its number in the window that finds it, then, in the window that offers its lines, the
    // rows Rows ticked (none: OK alone) and OK. Whether the lines were offered.
    bool PickSourceInvoice(TSale_DocFormBaseReturn *R, int Type, const QString &Number, const std::vector<int> &Rows)
    {
        bool offered = false;
        guitest::onNextModal([&](QWidget *m) {
            auto *o = dynamic_cast<TJoin_FrmOtherDocOption *>(m);
            ASSERT_NE(o, nullptr);
            const int type = o->CmbDocType->findData(Type);
            ASSERT_GE(type, 0) << Type << " is not offered";
            Choose(o->CmbDocType, type);
            o->CmbDocCode->setFocus();
            guitest::typeText(o->CmbDocCode->lineEdit(), Number);
            ASSERT_EQ(o->CmbDocCode->count(), 1);
            o->CmbDocCode->setCurrentIndex(0);
            QTest::keyClick(o->CmbDocCode->lineEdit(), Qt::Key_Return);
            guitest::onNextModal([&](QWidget *m) {
                auto *p = dynamic_cast<TStore_FrmDocPopup *>(m);
                ASSERT_NE(p, nullptr);
                offered = true;
                for (int row : Rows) {
                    const QPoint at = p->GridItems->CellRect(2, row).center();
                    QTest::mouseClick(p->GridItems->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(p->GridItems->viewport(), Qt::LeftButton, {}, at);
                }
                QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(o->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(R->btnLoadSrcInvoice, Qt::LeftButton);
        Settle();
        return offered;
    }
    // A credit invoice of three of item 1001 to Al Nakheel, saved and printed with its type's
    // printer; its id (0 when it was not saved).
    qint64 PrintCreditInvoice()
    {
        const std::unique_ptr<TSaleModule> m = SaveCreditInvoice({{"1001", "3", nullptr, nullptr}});
        const qint64 id = m->Doc() ? m->Doc()->DocId() : 0;
        if (id == 0)
            return 0;
        EXPECT_TRUE(m->DocPrint());
        ExpectShown("the credit invoice printed");
        return id;
    }
    // In the Advanced Printing window: the entry of a document type in the first branch
    // prints on Printer with the type's own layout; saved.
    void PrintTypeOn(TAdmn_FrmAdvancedPrint *F, int DocType, const QString &Printer)
    {
        F->CmbDocType->setCurrentIndex(F->CmbDocType->findData(DocType));
        ASSERT_GE(F->CmbDocType->currentIndex(), 0) << DocType;
        emit F->CmbDocType->activated(F->CmbDocType->currentIndex());
        ASSERT_EQ(F->LstPrnters->count(), 1);
        const int printer = F->CmbPrntName->findData(Printer);
        ASSERT_GE(printer, 0) << Printer.toStdString() << " is not listed";
        Choose(F->CmbPrntName, printer);
        emit F->CmbPrntName->activated(F->CmbPrntName->currentIndex());
        Choose(F->CmbRep, F->CmbRep->findData(0));
        emit F->CmbRep->activated(F->CmbRep->currentIndex());
        QTest::mouseClick(F->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the printers saved", {QStringLiteral("MsgSaved")});
    }
    // An "End ... Opening Balances" entry of the menu: its window's OK.
    void EndFromMenu(const char *Menu)
    {
        SCOPED_TRACE(Menu);
        guitest::onNextModal([](QWidget *w) {
            auto *f = dynamic_cast<TAdmin_FrmEndSartup *>(w);
            ASSERT_NE(f, nullptr) << w->metaObject()->className();
            QTest::mouseClick(f->BtnOk, Qt::LeftButton);
            if (f->isVisible())
                f->close();
        });
        ClickMenu(QLatin1String(Menu));
        Settle();
    }
    // The till opened from the menu with Scans scanned into it (null when it did not open).
    TSale_FormBasePOS *TillWithScans(const QStringList &Scans)
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        ExpectShown("the point of sale");
        ScanAtTill(f, Scans);
        ExpectShown("the scans");
        return f;
    }
    // A second store of the branch, made in the stores window (its id).
    int NewStore()
    {
        auto *f = dynamic_cast<TStore_FrmStores *>(ClickMenu(QStringLiteral("MnuStores")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        EXPECT_TRUE(f->DoNew());
        f->Box.EdtCode->setText(QStringLiteral("2"));
        f->Box.EdtNameA->setText(QStringLiteral("المستودع الثاني"));
        f->Box.EdtNameL->setText(QStringLiteral("Second store"));
        EXPECT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        const int id = int(f->LastAddNewId());
        CloseChildren();
        return id;
    }
    // Stock bought from Al Waha by its module: each line's item code and quantity.
    void BuyFromAlWaha(const std::vector<std::pair<const char *, const char *>> &Lines)
    {
        auto m = MakeModule<TPurchaseModule>(qint16(401), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TPurchaseDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(
            Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2")).toUInt());
        for (const auto &[code, qty] : Lines) {
            auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(
                Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(code))).toUInt()));
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(Money::fromString(QLatin1String(qty)));
        }
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectSaved("the stock", d->DocId());
    }
    qint64 LastDoc(int Type)
    {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(DocId), 0) FROM docs WHERE DocTypeId=%1").arg(Type)).toLongLong();
    }
    QString AccountCode(const char *Name)
    {
        return Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountNameL='%1'").arg(QLatin1String(Name)));
    }

    // The statement of the demo's customer 1001 opened from the menu and shown (null when the
    // menu gave no such window); Rows: each movement as "balance=debit-credit".
    TSale_FrmRepCustStatment *ShowCustomerStatement(const char *PictureName, QStringList &Rows)
    {
        auto *f = dynamic_cast<TSale_FrmRepCustStatment *>(ClickMenu(QStringLiteral("MnuRepCustTrans")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        f->EdtCustCode->selectAll();
        Type(f->EdtCustCode, QStringLiteral("1001"));
        Key(f->EdtCustCode, Qt::Key_Return);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the customer statement");
        ExpectNoKeysIn(f);
        Picture(PictureName);
        Rows.clear();
        for (int r = 2; r < f->Grid1->RowCount(); ++r)
            Rows << f->Grid1->CellText(0, r) + QLatin1Char('=') + f->Grid1->CellText(2, r) + QLatin1Char('-')
                        + f->Grid1->CellText(3, r);
        return f;
    }

    // The ledger as posted: each account with a balance, by code, as "name balance" (debit
    // negative), joined by ", ".
    QString LedgerBalances()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(a.AccountNameL, ' ', ROUND(x.v, 2)) ORDER BY "
                                     "a.AccountCode SEPARATOR ', ') FROM (SELECT AccountId, SUM(ValueL) AS v FROM "
                                     "acc_entry_det GROUP BY AccountId HAVING SUM(ValueL)<>0) x JOIN acc_dalil a ON "
                                     "a.AccountId=x.AccountId"));
    }

    // The trial balance opened from the menu and shown (null when the menu gave no such
    // window), its picture taken under PictureName where one is given.
    TAcc_FrmRepAccBalance *ShowTrialBalance(const char *PictureName = nullptr)
    {
        auto *f = dynamic_cast<TAcc_FrmRepAccBalance *>(ClickMenu(QStringLiteral("MnuAccBalance2")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the trial balance");
        ExpectNoKeysIn(f);
        if (PictureName)
            Picture(PictureName);
        return f;
    }

    // The trial balance shown on the screen: each account that moved, as its code, then its
    // movement debit and credit and its balance debit and credit.
    static QStringList TrialBalanceMoved(TAcc_FrmRepAccBalance *F)
    {
        QStringList moved;
        for (int r = 1; r < F->DetailsGrid->RowCount(); ++r) {
            QStringList cells;
            for (int c : {4, 5, 8, 9})
                cells << F->DetailsGrid->CellText(c, r);
            if (cells != QStringList(4, QStringLiteral("0.00")))
                moved << F->DetailsGrid->CellText(0, r) + QLatin1Char(' ') + cells.join(QLatin1Char('/'));
        }
        return moved;
    }


    // Whether a printed text holds a phrase, compared without blanks: a reader of the text
    // places the blank beside a number in an Arabic line on either side of it.
    static bool Holds(QString Text, QString Phrase)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s"));
        return Text.remove(blanks).contains(Phrase.remove(blanks));
    }

    // The preview P exported to File with its own PDF button, then closed. With
    // DUKANOR_LAYOUT_PICTURES naming a folder its pages are kept there as pictures named
    // Pictures (the language's "ar" or "en" where it holds %L).
    void ExportPreview(report::TRepDisplay *P, const QString &File, const QString &Pictures)
    {
        ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
        saveAs.Install(report::FRepSaveFileDialog,
                       [&File](QWidget *, const QString &, const QString &, const QString &, QString &Chosen) {
                           Chosen = File;
                           return true;
                       });
        QTest::mouseClick(P->Button(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        Settle();
        P->close();
        Settle();
        if (const QString keep = qEnvironmentVariable("DUKANOR_LAYOUT_PICTURES"); !keep.isEmpty()) {
            QString name = Pictures;
            name.replace(QLatin1String("%L"), GetParam() == loArabic ? QLatin1String("ar") : QLatin1String("en"));
            QProcess pages;
            pages.start(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), File, QDir(keep).filePath(name)});
            pages.waitForFinished(30000);
        }
    }
    // A PDF read back as text in layout, without direction marks, ligatures undone.
    static QString PdfText(const QString &File)
    {
        QString text = testpdf::FileText(File, true).normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
        return text;
    }
    // A saved document printed from its preview (F7) to PDF, read back as text (empty when
    // nothing was printed).
    QString PrintedLayout(TBaseModule &M, const char *Name)
    {
        const QString file = Layouts.filePath(QStringLiteral("layout.pdf"));
        QFile::remove(file);
        if (!M.DocPrintPreview())
            return QString();
        report::TRepDisplay *p = Preview();
        if (!p)
            return QString();
        ExportPreview(p, file, QLatin1String(Name) + QStringLiteral("-%L"));
        return PdfText(file);
    }
    // How many pictures the document printed last holds (the QR code is one).
    // Each picture of the document printed last as "<width>x<height> <colour> <how it is
    // stored>" (the QR code is one, stored as drawn: "image", never "jpeg").
    QStringList PicturesPrinted()
    {
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Layouts.filePath(QStringLiteral("layout.pdf"))});
        list.waitForFinished(30000);
        QStringList pictures;
        const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &l : lines.mid(2)) {
            const QStringList f = l.simplified().split(QLatin1Char(' '));
            if (f.size() > 7)
                pictures << QStringLiteral("%1x%2 %3 %4").arg(f[3], f[4], f[5], f[8]);
        }
        return pictures;
    }
    // The page size of the document printed last (or of the PDF named) in millimetres,
    // "<width>x<height>".
    QString PageSizePrinted(const QString &File = QString())
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {File.isEmpty() ? Layouts.filePath(QStringLiteral("layout.pdf")) : File});
        info.waitForFinished(30000);
        static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const QRegularExpressionMatch m = size.match(QString::fromUtf8(info.readAllStandardOutput()));
        if (!m.hasMatch())
            return QString();
        const auto mm = [](const QString &Pts) { return QString::number(qRound(Pts.toDouble() * 25.4 / 72)); };
        return mm(m.captured(1)) + QLatin1Char('x') + mm(m.captured(2));
    }
    // How many modules of the QR code printed in the PDF File differ from those of the QR
    // code of Payload, each read at its centre; -1 when the PDF holds no square picture.
    static int QrModulesWrong(const QString &File, const QString &Payload)
    {
        const QList<QList<bool>> expected = report::TVR_FQRCode::QRModules(Payload, report::vqrAuto);
        QTemporaryDir images;
        QProcess pdfimages;
        pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), File, images.filePath(QStringLiteral("qr"))});
        if (expected.isEmpty() || !pdfimages.waitForFinished(30000) || pdfimages.exitCode() != 0)
            return -1;
        const QImage qr(images.filePath(QStringLiteral("qr-000.png")));
        const int n = int(expected.size());
        if (qr.isNull() || qr.width() != qr.height() || qr.width() < n)
            return -1;
        const double module = double(qr.width()) / n;
        int wrong = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const bool dark = qGray(qr.pixel(int((x + 0.5) * module), int((y + 0.5) * module))) < 128;
                wrong += dark != expected[y][x];
            }
        return wrong;
    }
    QTemporaryDir Layouts;

    // The preview window shown last.
    static report::TRepDisplay *Preview()
    {
        Settle();
        return VisibleWindow<report::TRepDisplay>();
    }

    QStringList All;
};

// The same, with the program started and its log-in done before the case begins.
class DemoDayStartedTest : public DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        if (HasFatalFailure())
            return;
        StartProgram();
        ExpectShown("log-in");
    }
};

} // namespace demoday
