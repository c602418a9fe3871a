// The program started again in the same process (as the tests and the demo company's set-up
// start it): nothing of the process keeps working on the engine of a session that ended.

#include <gtest/gtest.h>

#include "appcore/AppBaseEngine.h"
#include "documents/posting/ModulePostData.h"
#include "fixture/NewCompany.h"
#include "foundation/DbObject.h"

namespace {

using SessionsTest = newco::NewCompanyTest;

} // namespace

// Every kind of posting works on the running session's engine, also after a restart (the
// kinds are made once per process; the first session's engine is gone by then).
TEST_F(SessionsTest, PostingKindsWorkOnTheRunningSessionsEngine)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        StartProgram();
        TModulePostDataList *kinds = GetModulePostDataList();
        ASSERT_NE(kinds, nullptr);
        ASSERT_GT(kinds->Count(), 0);
        for (int i = 0; i < kinds->Count(); ++i)
            EXPECT_EQ(kinds->Items(i)->Dbe()->DbEngine(), AppBaseEngine->DbEngine()) << kinds->Items(i)->ItemName().toStdString();
        StopProgram();
    }
}
