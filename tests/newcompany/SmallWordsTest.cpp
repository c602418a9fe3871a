// Small words of the demo company, in both languages: a sale past a credit limit says whose
// limit applies (the customer's card, or the terms of the salesman the kind of invoice takes),
// that the invoice was not saved and what allows it, once per save; every window and settings
// page is named in words, never by its class nor left without a name (also after a restart,
// when the windows list is read again); and a document message is queued, or refused in words.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "admin/settings/SettingsForm.h"
#include "admin/sms/SmsSettings.h"
#include "appcore/mainwin/MainForm.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/SaleProfitForms.h"

namespace smallwords {

using namespace demoday;

class SmallWordsTest : public DemoDayTest
{
protected:
    void TearDown() override
    {
        if (!SmsDbFull.isEmpty() && Engine)
            Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SmsDbFull));
        DemoDayTest::TearDown();
    }
    bool Arabic() const { return GetParam() == loArabic; }
    QString Lang() const { return Arabic() ? QStringLiteral("ar") : QStringLiteral("en"); }
    QString L(const char *ArabicText, const char *Latin) const { return QString::fromUtf8(Arabic() ? ArabicText : Latin); }
    // An amount as the program shows money.
    static QString Amount(const char *Text) { return FDocHelper->MoneyFmt(-1, Money::fromString(QLatin1String(Text))); }
    // The text of a seeded message up to its first place for a value.
    QString Opening(const QString &Key)
    {
        const QString text = MsgText(Key);
        EXPECT_FALSE(text.isEmpty()) << Key.toStdString();
        return text.left(text.indexOf(QLatin1Char('%'))).trimmed();
    }

    // A customer made in the customers window: code, names, 30 days of credit, the credit limit
    // in the card (none: 0).
    void NewCustomer(const QString &Code, const QString &Limit)
    {
        auto *f = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        for (const auto &[name, text] : {std::pair<const char *, QString>{"EdtCode", Code},
                                         std::pair<const char *, QString>{"EdtNameA", QStringLiteral("عميل ") + Code},
                                         std::pair<const char *, QString>{"EdtNameL", QStringLiteral("Customer ") + Code},
                                         std::pair<const char *, QString>{"EdtAllowanceDays", QStringLiteral("30")},
                                         std::pair<const char *, QString>{"EdtDeptLimit", Limit}}) {
            auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            guitest::typeText(edit, text);
        }
        QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustCode='%1'").arg(Code)),
                  QStringLiteral("1"))
            << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        CloseChildren();
    }
    // A sales invoice opened from the menu to the customer whose code is typed, with Qty of
    // the coffee on its first line (11.50 each with VAT).
    TSale_FrmSalesInv *InvoiceTo(const QString &Code, const char *Qty)
    {
        TSale_FrmSalesInv *f = DemoCompanyTest::InvoiceTo(Code);
        if (!f)
            return nullptr;
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1001"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QLatin1String(Qty));
        EXPECT_EQ(f->SaleDoc()->Items()->Count(), 1);
        return f;
    }
    // A click on a check box's box, as a person ticks or unticks it.
    static void TickBox(QCheckBox *B)
    {
        QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(B->isRightToLeft() ? B->width() - 6 : 6, B->height() / 2));
        Settle();
    }
    int Invoices() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=301")).toInt(); }
    // Ctrl+S on the invoice with the credit-limit dialog answered by OK: what it said above its
    // figures (empty when it did not come up).
    QString SaveThroughLimitDialog(TSale_FrmSalesInv *F, const char *Picture)
    {
        QString words;
        guitest::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<TSale_FrmCustOverlimit *>(w);
            ASSERT_NE(d, nullptr) << "not the credit-limit dialog";
            words = d->LblLimitWords->isVisible() ? d->LblLimitWords->text() : QString();
            guitest::saveScreenshot(d, QStringLiteral("%1-%2").arg(QLatin1String(Picture), Lang()));
            QTest::mouseClick(d->BtnOk, Qt::LeftButton);
        });
        QTest::keyClick(F, Qt::Key_S, Qt::ControlModifier);
        Settle();
        // The dialog gone, the main window is the active one again, as it is for its user.
        Main()->activateWindow();
        Settle();
        return words;
    }
    // The SMS database qxsms_<a name of the case's own> made by the script of docs/sms.md, as a
    // technician makes it, with an invoice template (2).
    void MakeSmsDb()
    {
        SmsDb = testdb::uniqueName(QStringLiteral("words"));
        SmsDbFull = QStringLiteral("qxsms_") + SmsDb;
        QFile page(testenv::sourceDir() + QStringLiteral("/docs/sms.md"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        const qsizetype from = text.indexOf(QStringLiteral("```sql\n"));
        const qsizetype to = text.indexOf(QStringLiteral("```"), from + 7);
        ASSERT_TRUE(from >= 0 && to > from);
        QString script = text.mid(from + 7, to - from - 7).replace(QStringLiteral("qxsms_main"), SmsDbFull);
        script.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        for (const QString &statement : script.split(QLatin1Char(';')))
            if (!statement.trimmed().isEmpty()) {
                ASSERT_GE(Exec(statement), 0) << statement.toStdString();
            }
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO %1.sms_template VALUES (2, 'INV', 'إشعار فاتورة', 'Invoice notice', "
                                      "'*DocCode*: *DocNet*', 1, 1)")
                           .arg(SmsDbFull)),
                  1);
    }
    QStringList Queue()
    {
        const QString rows = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', SMSTemplate, ToNum, SMSText) "
                                                   "ORDER BY SMSId SEPARATOR '\\n') FROM %1.sms_send")
                                        .arg(SmsDbFull));
        return rows.isEmpty() ? QStringList() : rows.split(QLatin1Char('\n'));
    }

    QString SmsDb, SmsDbFull;
};

} // namespace smallwords

using smallwords::SmallWordsTest;

// A customer of his own limit (10.00, the general salesman) buying 23.00: the dialog names
// the customer, his card's limit, what he would owe, that the invoice was not saved and the
// setting that allows it. Al Nakheel (10,000.00 in the card) on an invoice that takes the
// salesman Khalid's terms buying 5,750.00: the dialog names Khalid's 5,000.00 and the card's
// 10,000.00. With the setting ticked, one question says the same and No saves nothing.
TEST_P(SmallWordsTest, ASalePastTheCreditLimitNamesTheLimitAndWhoseItIs)
{
    StartProgram();
    // Closing an invoice that was not saved drops it.
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    NewCustomer(QStringLiteral("CL1"), QStringLiteral("10"));
    const QString notSaved = MsgText(QStringLiteral("CustLimitNotSaved"));
    ASSERT_FALSE(notSaved.isEmpty());
    const QString setting = L("السماح بتجاوز حد ائتمان العميل", "Allow going past a customer's credit limit");
    ASSERT_TRUE(notSaved.contains(setting)) << notSaved.toStdString();

    int before = Invoices();
    QString words = SaveThroughLimitDialog(InvoiceTo(QStringLiteral("CL1"), "2"), "credit-limit-own");
    EXPECT_EQ(Invoices(), before) << "saved past the limit";
    ExpectShown("the customer's own limit"); // the dialog alone
    for (const QString &part : {Opening(QStringLiteral("CustLimitOwn")), L("عميل CL1", "Customer CL1"), Amount("10"),
                                Amount("23"), notSaved})
        EXPECT_TRUE(words.contains(part)) << part.toStdString() << " not in: " << words.toStdString();
    CloseChildren();
    Shown.clear();

    const QString khalid = Scalar(QStringLiteral("SELECT WorkerName%1 FROM glob_workers WHERE WorkerCode='11'")
                                      .arg(Arabic() ? QStringLiteral("A") : QStringLiteral("L")));
    const QString nakheel = L("مؤسسة النخيل للتموين", "Al Nakheel Catering");
    before = Invoices();
    words = SaveThroughLimitDialog(InvoiceTo(QStringLiteral("1001"), "500"), "credit-limit-salesman");
    EXPECT_EQ(Invoices(), before) << "saved past the limit";
    ExpectShown("the salesman's limit");
    for (const QString &part : {Opening(QStringLiteral("CustLimitMan")), khalid, Amount("5000"), Amount("10000"),
                                nakheel, notSaved})
        EXPECT_TRUE(words.contains(part)) << part.toStdString() << " not in: " << words.toStdString();
    CloseChildren();
    Shown.clear();

    // Allowed in the options: one question, naming the same; No leaves the invoice unsaved.
    SaveOptions({{QStringLiteral("SalOverCustLimit"), QStringLiteral("1")}});
    TSale_FrmSalesInv *f = InvoiceTo(QStringLiteral("1001"), "500");
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Invoices(), before);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    for (const QString &part : {Opening(QStringLiteral("CustLimitMan")), khalid, Amount("5000"), Amount("10000")})
        EXPECT_TRUE(Shown.first().contains(part)) << part.toStdString() << " not in: " << Shown.first().toStdString();
    EXPECT_FALSE(Shown.first().contains(notSaved)) << "asked, not refused";
    Shown.clear();
    CloseChildren();
}

// Every window the menu opens has a title in words (no class name, not empty) and so has
// every page its settings lists name; after a restart (the windows list read again, with the
// rows the windows wrote when they opened: the SMS settings window shares its number with its
// first page) every page of both settings windows and every window of the list is named in
// words; Message Settings lists its pages by their names. Both languages.
TEST_P(SmallWordsTest, EveryWindowAndSettingsPageIsNamedInWords)
{
    StartProgram();
    const QRegularExpression className(QStringLiteral("\\bT[A-Z][A-Za-z0-9]*_[A-Za-z]|\\bTFld"));
    const auto inWords = [&](const QString &Text) {
        return !Text.trimmed().isEmpty() && !className.match(Text).hasMatch() && !newco::IsKeyLike(Text);
    };
    QStringList unnamed;
    QString entry;
    // Windows that open as dialogs are looked at and closed as they come up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            if (!inWords(m->windowTitle()) && !qobject_cast<QMessageBox *>(m))
                unnamed << entry + QStringLiteral(" (dialog): ") + m->windowTitle();
            m->close();
        }
    });
    closer.start(20);
    int opened = 0;
    for (const TMainMenuEntry &e : ParseMenuDesign(MainMenuDesign)) {
        QAction *a = e.ClassName.isEmpty() || e.Has("hidden") ? nullptr : MenuEntry(e.Name);
        if (!a || !a->isEnabled() || !a->isVisible())
            continue;
        entry = e.Name;
        a->trigger();
        Settle();
        for (QMdiSubWindow *s : Main()->MdiArea()->subWindowList()) {
            ++opened;
            if (!inWords(s->widget()->windowTitle()))
                unnamed << e.Name + QStringLiteral(": '") + s->widget()->windowTitle() + QLatin1Char('\'');
            for (QListWidget *l : s->widget()->findChildren<QListWidget *>(QStringLiteral("CmbTabs")))
                for (int i = 0; i < l->count(); ++i)
                    if (!inWords(l->item(i)->text()))
                        unnamed << e.Name + QStringLiteral(" page: ") + l->item(i)->text();
        }
        CloseChildren();
    }
    closer.stop();
    EXPECT_GT(opened, 100);
    Shown.clear();
    StopProgram();
    StartProgram();
    for (const TSettingSheetRegistry *r : {&SettingsSheets(), &SmsSettingsSheets()})
        for (const TSettingSheetClass &c : r->Classes())
            for (TLangOption lang : {loArabic, loLatin})
                if (const QString name = TAdmin_FrmSettings::SheetCaption(c, lang); !inWords(name))
                    unnamed << c.ClassName + QStringLiteral(" page: ") + name;
    auto *forms = dynamic_cast<TCacheListForms *>(CacheManager().GetListByKey(ckForms));
    ASSERT_NE(forms, nullptr);
    if (forms->Count() == 0)
        forms->Load();
    ASSERT_GT(forms->Count(), 100);
    for (int i = 0; i < forms->Count(); ++i)
        for (TLangOption lang : {loArabic, loLatin})
            if (!forms->GetItems(i)->FormClassName().isEmpty() && !inWords(forms->GetItems(i)->AL(lang)))
                unnamed << forms->GetItems(i)->FormClassName() + QStringLiteral(" in the windows list: '") +
                               forms->GetItems(i)->AL(lang) + QLatin1Char('\'');
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();

    auto *w = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuSmsSettings")));
    ASSERT_NE(w, nullptr);
    ExpectShown("Message Settings");
    ASSERT_EQ(w->CmbTabs->count(), 2);
    EXPECT_EQ(w->CmbTabs->item(0)->text(), L("إعدادات الرسائل", "Message Settings"));
    EXPECT_EQ(w->CmbTabs->item(1)->text(), L("رسائل المستندات", "Document Messages"));
    guitest::saveScreenshot(w, QStringLiteral("sms-settings-%1").arg(Lang()));
    CloseChildren();
}

// Message Settings as the owner fills them (the SMS database made by the documented script,
// the system switched on, the sales invoice's message by the invoice template): Al Nakheel's
// invoice queues its message to the card's number; a customer without a number gets his
// invoice saved and the message refused, naming him; with the system switched off the
// refusal says so. Nothing else is queued.
TEST_P(SmallWordsTest, ADocumentMessageIsQueuedOrRefusedInWords)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeSmsDb());
    NewCustomer(QStringLiteral("SM1"), QStringLiteral("0"));
    auto *w = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuSmsSettings")));
    ASSERT_NE(w, nullptr);
    auto *sheet = qobject_cast<TSMS_FrmSettings *>(w->Sheet(0));
    ASSERT_NE(sheet, nullptr);
    Choose(sheet->CmbSmsDb, sheet->CmbSmsDb->findText(SmsDb));
    if (!sheet->ChkUseSMS->isChecked())
        TickBox(sheet->ChkUseSMS);
    ASSERT_TRUE(sheet->ChkUseSMS->isChecked());
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("the SMS database chosen", {QStringLiteral("MsgSaved")});
    w = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuSmsSettings")));
    ASSERT_NE(w, nullptr);
    w->ChooseSheet(1);
    auto *docs = qobject_cast<TSMS_FrmDocSettings *>(w->SheetByClass(QStringLiteral("TSMS_FrmDocSettings")));
    ASSERT_NE(docs, nullptr);
    Choose(docs->CmbDocTypes, docs->CmbDocTypes->findData(301));
    Choose(docs->CmbTemplates, docs->CmbTemplates->findData(2));
    QTest::mouseClick(docs->BtnAdd, Qt::LeftButton);
    ASSERT_EQ(docs->Items().Count(), 1);
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("the invoice's message chosen", {QStringLiteral("MsgSaved")});
    CloseChildren();

    // Al Nakheel: queued to the number in his card.
    int before = Invoices();
    TSale_FrmSalesInv *f = InvoiceTo(QStringLiteral("1001"), "1");
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(Invoices(), before + 1) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("queued", {QStringLiteral("MsgSaved")});
    const QString code = f->SaleDoc()->Data()->DocCode();
    ASSERT_EQ(Queue().size(), 1);
    EXPECT_TRUE(Queue().first().startsWith(QStringLiteral("2|0501234567|") + code + QStringLiteral(": ")))
        << Queue().first().toStdString();
    CloseChildren();

    // SM1 has no number: saved, and the message refused naming him.
    f = InvoiceTo(QStringLiteral("SM1"), "1");
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Invoices(), before + 2) << "not saved";
    ASSERT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown.first().startsWith(Opening(QStringLiteral("SmsDocNotQueued")))) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(f->SaleDoc()->Data()->DocCode())) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(Opening(QStringLiteral("SmsDocNoPhone")))) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(L("عميل SM1", "Customer SM1"))) << Shown.first().toStdString();
    ExpectShown("no number", {QStringLiteral("MsgSaved")}, {Opening(QStringLiteral("SmsDocNotQueued"))});
    EXPECT_EQ(Queue().size(), 1);
    CloseChildren();

    // The messaging system switched off: the invoice is saved and the refusal says why.
    w = dynamic_cast<TAdmin_FrmSettings *>(ClickMenu(QStringLiteral("MnuSmsSettings")));
    ASSERT_NE(w, nullptr);
    sheet = qobject_cast<TSMS_FrmSettings *>(w->Sheet(0));
    ASSERT_NE(sheet, nullptr);
    TickBox(sheet->ChkUseSMS);
    ASSERT_FALSE(sheet->ChkUseSMS->isChecked());
    QTest::mouseClick(w->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("the system off", {QStringLiteral("MsgSaved")});
    CloseChildren();
    f = InvoiceTo(QStringLiteral("1001"), "1");
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Invoices(), before + 3) << "not saved";
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.first().contains(MsgText(QStringLiteral("SmsOff")))) << Shown.first().toStdString();
    ExpectShown("off", {QStringLiteral("MsgSaved")}, {Opening(QStringLiteral("SmsDocNotQueued"))});
    EXPECT_EQ(Queue().size(), 1);
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallWordsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(SmallWordsTest);
