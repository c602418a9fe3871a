// A new owner moving in: a company of one's own made through the program and entered at
// once, and the old system's files brought in through the import windows.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/AccConsts.h"
#include "admin/db/DbToolForms.h"
#include "admin/imports/ImportForms.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/UserPassword.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/import/FormBaseImporter.h"
#include "appcore/login/LoginForm.h"
#include "controls/MyEdit.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "fixture/NewCompany.h"
#include "../controls/GuiFixture.h"
#include "support/TestDb.h"

namespace {

class MovingInTest : public newco::NewCompanyTest
{
};

} // namespace

// Tools > Databases > New Database asks for the administrator's name and password, says
// when the company is ready and how to log in, and the owner logs in to it at once and
// works in the main window. No user of the new company is left without a password.
TEST_F(MovingInTest, ACompanyMadeInTheNewDatabaseWindowIsEnteredByItsOwner)
{
    StartProgram();
    const QString stem = testdb::uniqueName(QStringLiteral("own")).toLower().remove(QLatin1Char('_'));
    const QString db = AppConsts::DbId + stem;
    struct Case
    {
        const char *Name, *Password, *Again;
        bool Made;
    } refused[] = {
        {"", "pw", "pw", false},        // no administrator
        {"owner", "one", "two", false}, // the passwords differ
    };
    auto *f = MakeForm<TAdmin_FrmDbCreate>();
    f->show();
    Settle();
    for (const Case &c : refused) {
        Shown.clear();
        f->EdtDbName->setText(stem);
        f->EdtAdminName->setText(QString::fromUtf8(c.Name));
        f->EdtAdminPass->setText(QString::fromUtf8(c.Password));
        f->EdtAdminPass2->setText(QString::fromUtf8(c.Again));
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        Settle();
        EXPECT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'").arg(db)),
                  QStringLiteral("0"))
            << c.Name;
    }
    Shown.clear();
    f->EdtAdminName->setText(QStringLiteral("owner"));
    f->EdtAdminPass->clear();
    f->EdtAdminPass2->clear();
    f->EdtAdminPass->setFocus();
    guitest::typeText(f->EdtAdminPass, QStringLiteral("Nakheel-2026"));
    f->EdtAdminPass2->setFocus();
    guitest::typeText(f->EdtAdminPass2, QStringLiteral("Nakheel-2026"));
    f->EdtSellerNameL->setFocus();
    guitest::typeText(f->EdtSellerNameL, QStringLiteral("Al Nakheel Trading"));
    f->RadVatNotInPrice->setFocus();
    QTest::keyClick(f->RadVatNotInPrice, Qt::Key_Space);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    Settle();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().contains(stem) && Shown.last().contains(QStringLiteral("\"owner\"")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Shown.last().contains(QStringLiteral("Nakheel-2026"))) << "a typed password is never shown";
    // Every user of the new company can log in: none without a password.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.admn_users WHERE UserPassword='' OR UserSalt=''").arg(db)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UserName, ' ', RuleId, ' ', BranchId) FROM `%1`.admn_users").arg(db)),
              QStringLiteral("owner 1 1"));
    StopProgram();

    LogInWindow = [&](TAppBaseHelper *) { return LogInWith(stem, QStringLiteral("owner"), QStringLiteral("Nakheel-2026")); };
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_EQ(AppBaseHelper->GetWorkDbName().toLower(), stem);
    EXPECT_EQ(AppBaseHelper->WorkUser().UserName, QStringLiteral("owner"));
    StopProgram();
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(db));
}

namespace {

class MovingInDemoTest : public newco::DemoCompanyTest
{
};

} // namespace

// The customers file of the old system through Tools > Import Customers: a code the company
// holds already (Al Nakheel's 1001, a customer of every branch) stores no second customer, a
// malformed VAT number, a balance that is no amount and a balance after the end of the
// opening balances refuse their lines, each line in the words of its own rule (one rule
// broken per line), and the customer stored gets its ledger account as the customers window
// gives it. The import ends with its counts.
TEST_F(MovingInDemoTest, ImportedCustomersKeepCodesOnceAndGetTheirLedgerAccounts)
{
    StartProgram();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("customers.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("code,name_a,name_l,vat,debit\n"
                               "1001,مؤسسة مكررة,Duplicate,,\n"
                               "2001,مؤسسة الواحة,Al Waha Trading,300000000000003,\n"
                               "2002,محل السلام,,30000000000003,\n"
                               "2003,محل البركة,Al Baraka,,500\n"
                               "2004,محل النور,An Noor,,12 riyals\n")
                    .toUtf8());
    }
    // The chart as this workstation holds it, read before the import.
    TCacheList *chart = CacheManager().GetListByKey(ckAccounts);
    ASSERT_NE(chart, nullptr);
    chart->Refresh();
    ASSERT_GT(chart->Count(), 0);
    ClickMenu(QStringLiteral("MnuImportCusts"));
    TFormBaseImporter *w = VisibleWindow<TSale_FormImportCustomers>();
    ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    w->CmbColSep->setCurrentIndex(1);
    w->chkUtf8->setChecked(true);
    w->OpenDataFile(file);
    // Code 1, Arabic name 2, Latin name 3, VAT number 4, debit 5.
    const std::pair<int, int> map[] = {{0, 1}, {1, 2}, {2, 3}, {5, 4}, {10, 5}};
    for (const auto &[field, column] : map)
        w->grd1->item(field, 1)->setText(QString::number(column));
    QTest::mouseClick(w->BtnImport, Qt::LeftButton);
    Settle();
    const QString log = w->EdtLog->toPlainText();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE CustMainType=1 AND CustCode='1001'")),
              QStringLiteral("1"))
        << log.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CustCode ORDER BY CustCode) FROM sal_customers WHERE "
                                    "CustCode IN ('2001','2002','2003','2004')")),
              QStringLiteral("2001"))
        << log.toStdString();
    // Each refused line in the log as "Line <n>: <code> : <Arabic name> : <why>", the why
    // of its own rule in the working language.
    const auto why = [this](const char *Key, const QString &Value) {
        const QString text = MsgText(QLatin1String(Key));
        EXPECT_FALSE(text.isEmpty()) << Key;
        return text.contains(QLatin1String("%s")) ? QString(text).replace(QLatin1String("%s"), Value) : text.arg(Value);
    };
    const QString nakheel = Scalar(QStringLiteral("SELECT IF(%1, CustNameA, CustNameL) FROM sal_customers WHERE "
                                                  "CustMainType=1 AND CustCode='1001'")
                                       .arg(AppBaseHelper->Lang() == loArabic ? 1 : 0));
    const struct
    {
        int Line;
        const char *Code, *Name;
        QString Why;
    } refused[] = {
        {2, "1001", "مؤسسة مكررة", why("PartyImportCodeSkipped", nakheel)},
        {4, "2002", "محل السلام", why("ImportBadVatNo", QStringLiteral("30000000000003"))},
        // A debit of 500 is the balance -500 (debit below zero, as the ledger keeps it).
        {5, "2003", "محل البركة", why("ImportStartupEnded", Money::fromString(QStringLiteral("-500")).toString())},
        {6, "2004", "محل النور", why("ImportNotOneAmount", QStringLiteral("12 riyals"))},
    };
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (const auto &r : refused) {
        SCOPED_TRACE(r.Code);
        EXPECT_TRUE(lines.contains(MsgText(QStringLiteral("ImportLineNo")).arg(r.Line) + QLatin1Char(' ')
                                   + QLatin1String(r.Code) + QStringLiteral(" : ") + QString::fromUtf8(r.Name)
                                   + QStringLiteral(" : ") + r.Why))
            << "refused for " << r.Why.toStdString() << "? the log:\n"
            << log.toStdString();
    }
    EXPECT_EQ(w->LblImportCounts->text(), w->DataList()->CountsText());
    EXPECT_EQ(w->DataList()->ReadCount(), 5);
    EXPECT_EQ(w->DataList()->StoredCount(), 1);
    EXPECT_EQ(w->DataList()->RefusedCount(), 4);
    // Its own account under the customers' account, as the customers window makes it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_customer l INNER JOIN sal_customers c ON "
                                    "c.CustId=l.CustId INNER JOIN acc_dalil a ON a.AccountId=l.AccountId WHERE "
                                    "c.CustCode='2001' AND a.AccountNameL='Al Waha Trading'")),
              QStringLiteral("1"));
    // ... which a journal entry typed now finds: the chart list knows it without a restart.
    const QString account = Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l INNER JOIN "
                                                  "sal_customers c ON c.CustId=l.CustId INNER JOIN acc_dalil a ON "
                                                  "a.AccountId=l.AccountId WHERE c.CustCode='2001'"));
    EXPECT_NE(CacheManager().GetListByKey(ckAccounts)->ItemByCode(account), nullptr) << account.toStdString();
}
