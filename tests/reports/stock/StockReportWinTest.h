#pragma once

// The report windows' test base with the stock reports registered; the program is back in
// English after each case.

#include "fixture/ReportWinTest.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"

namespace stockreptest {

class StockReportWinTest : public companyfx::ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerStockReports();
    }
    void TearDown() override
    {
        UseLanguage(loLatin);
        ReportWinTest::TearDown();
    }
};

} // namespace stockreptest
