#pragma once

// The final accounts and financial statements windows on the fixture company: their window
// rows and texts read in, the accounts' opening balances ended, the stock value question
// answered with the value offered (and counted), a chart of four stages on demand, the
// text of a printout read back from a PDF, and the server stopped and brought back.

#include <QString>
#include <functional>
#include <memory>

#include "accounts/FinalAccounts.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "fixture/CompanyWinTest.h"
#include "foundation/Money.h"
#include "foundation/ScopedHook.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace finalrep {

using TAskHook = std::function<bool(const QString &, const QString &, QString &)>;

class FinalRepTest : public companyfx::CompanyWinTest
{
protected:
    void SetUp() override
    {
        CompanyWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerAccountReports();
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/12_reports_accounts.sql")));
        Set(QStringLiteral("StartedUp01"), QStringLiteral("1"));
        Ask.Install(FAskStockValue, [this](const QString &, const QString &, QString &) {
            ++Asked;
            return true;
        });
    }
    void TearDown() override
    {
        ServerBack();
        Ask.Reset();
        CompanyWinTest::TearDown();
    }
    void Set(const QString &Name, const QString &Value)
    {
        ASSERT_TRUE(Env->DocHelper()->SetAppSettings(Name, Value));
        Env->Helper()->Settings().SetValues(Name, Value);
    }
    // Four stages over the fixture's chart (02 Expenses and 01 Assets, whose sides are
    // empty): 04 Trading with purchases 100 debit (all of it imports, an account under
    // purchases) and sales 150 credit, 03 Profit and loss
    // with rent credited by 20 and other income of 5, all as opening funds; the closing
    // goods (nature -30) on trading's credit side. The stock is asked of the user.
    void FourStages()
    {
        Set(QStringLiteral("StockLinkAcc"), QStringLiteral("0"));
        ASSERT_GE(Exec(QStringLiteral(
                      "INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, "
                      "SubCount, Nature, PrevFund) VALUES "
                      "(401, '4', 'المتاجرة', 'Trading', '04', 2, 2, 0, 0), "
                      "(402, '41', 'مدين المتاجرة', 'Trading debit', '0401', 2, 1, 0, 0), "
                      "(403, '411', 'مشتريات', 'Purchases', '040101', 2, 1, 0, 0), "
                      "(412, '4111', 'واردات', 'Imports', '04010101', 2, 0, 0, -100), "
                      "(404, '42', 'دائن المتاجرة', 'Trading credit', '0402', 2, 2, 0, 0), "
                      "(405, '421', 'مبيعات', 'Sales', '040201', 2, 0, 0, 150), "
                      "(406, '422', 'بضاعة آخر المدة', 'Closing goods', '040202', 2, 0, -30, 0), "
                      "(407, '3', 'الأرباح والخسائر', 'Profit and loss', '03', 2, 2, 0, 0), "
                      "(408, '31', 'مصروفات', 'Costs', '0301', 2, 1, 0, 0), "
                      "(409, '311', 'إيجار', 'Rent', '030101', 2, 0, 0, 20), "
                      "(410, '32', 'إيرادات', 'Revenues', '0302', 2, 1, 0, 0), "
                      "(411, '321', 'إيرادات أخرى', 'Other income', '030201', 2, 0, 0, 5)")),
                  12);
    }
    static QString M(const char *V) { return MoneyFmt(Money::fromString(QString::fromLatin1(V))); }

    // A text as compared with a PDF's: without the marks of reading direction that pdftotext
    // puts around numbers and runs of Arabic, and without blanks (a run of another direction
    // comes out with its blanks moved).
    static QString Plain(const QString &Text)
    {
        QString out;
        for (QChar c : Text.normalized(QString::NormalizationForm_KC)) {
            const char16_t u = c.unicode();
            if (u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
                || c.isSpace())
                continue;
            out += c;
        }
        return out;
    }

    // What a printout gives when printed to a PDF, as pdftotext reads it, made Plain; empty
    // when nothing was printed.
    QString PrintedText(const std::function<bool(const std::shared_ptr<report::TVR_Renderer> &)> &Print,
                        bool Layout = false)
    {
        bool printed = false;
        const QString text = testpdf::PrintedText([&](const auto &pdf) { printed = Print(pdf); }, Layout);
        return printed ? Plain(text) : QString();
    }

    ScopedHook<TAskHook> Ask;
    int Asked = 0;
};

} // namespace finalrep
