#pragma once

// The salesman and cashier report windows on the fixture company: their family registered,
// and the check that the main window's menu names a window class and opens it by that name.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "fixture/ReportWinTest.h"
#include "reports/ReportAreas.h"

namespace companyfx {

class SalesmenWinTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesmanReports();
    }
    // Each class stands on a menu entry and opens its window, whose stored row names it.
    void ExpectMenuEntriesOpen(const QStringList &Classes)
    {
        QStringList seen;
        for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n')))
            if (Classes.contains(line.section(QLatin1Char('|'), 3, 3)))
                seen << line.section(QLatin1Char('|'), 3, 3);
        seen.removeDuplicates();
        EXPECT_EQ(seen.size(), Classes.size()) << qPrintable(seen.join(' '));
        for (const QString &cls : seen) {
            QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
            ASSERT_NE(w, nullptr) << cls.toStdString();
            Forms.emplace_back(w);
            auto *f = dynamic_cast<TRepGridWindow *>(w);
            ASSERT_NE(f, nullptr) << cls.toStdString();
            EXPECT_EQ(FormClassNameOf(w), cls);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
            EXPECT_FALSE(w->windowTitle().isEmpty()) << cls.toStdString();
        }
    }
};

} // namespace companyfx
