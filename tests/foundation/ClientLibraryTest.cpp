/*
 * Checks what TEngineMySql reports when its client library is missing, is the wrong library, or
 * works but the server refuses. The first two tests run in a child process that ends with its own
 * exit code, which is what the parent judges. Inside the child, results are gathered in a flag by
 * expect, and the static DllFilePicker can be changed without touching the parent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/TestDbEngine.h"

// The client library is loaded once per process, so each case runs in a fresh child.
namespace {

// A failed gtest check in the child would not reach the parent, so failures are printed and
// remembered here. The flag is never set back to true, and the remaining checks still run.
void expect(bool cond, const char *what, bool &ok)
{
    if (!cond) {
        std::fprintf(stderr, "check failed: %s\n", what);
        ok = false;
    }
}

// Empty text means that Connect did not raise, not that it connected; callers check Connected
// separately.
QString raisedText(TEngineMySql &e)
{
    try {
        e.Connect();
    } catch (const EDbFatalError &ex) {
        return ex.text();
    }
    return QString();
}

} // namespace

TEST(ClientLibrary, MissingLibraryIsReportedAndAPickedOneIsUsedNextTime)
{
    // This style starts the test program anew for the child. A plain fork would inherit a library
    // already loaded by the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A declined picker raises error 1. An accepted one ends that Connect quietly as "Not Ready",
    // and the next Connect loads the picked file. _Exit leaves at once, without running
    // destructors or exit handlers.
    EXPECT_EXIT(
        {
            bool ok = true;
            auto e = testdb::serverEngine();
            const QString missing = QStringLiteral("/nonexistent/libmariadb.so.3");
            e->SetDllFile(missing);
            TEngineMySql::DllFilePicker = [](QString &) { return false; };
            const QString raised = raisedText(*e);
            expect(raised.startsWith(QStringLiteral("\r\n\r\nFatal Error\r\n===========\r\nClient Library not found")),
                   "declined picker raises", ok);
            expect(e->LastErrorNo() == 1, "LastErrorNo 1", ok);
            expect(e->LastErrorMsg() == QStringLiteral("Client Library not found \"%1\"").arg(missing), "message", ok);
            expect(!e->Connected(), "not connected", ok);

            TEngineMySql::DllFilePicker = [](QString &f) {
                // The picker answers through its reference argument, and returning true accepts
                // the name, which DllFile then reports.
                f = QStringLiteral("libmariadb.so.3");
                return true;
            };
            e->SetDllFile(missing);
            expect(raisedText(*e).isEmpty(), "picked file: no exception", ok);
            expect(e->LastErrorMsg() == QStringLiteral("Not Ready") && !e->Connected(), "Not Ready", ok);
            expect(e->DllFile() == QStringLiteral("libmariadb.so.3"), "picked file kept", ok);
            e->Connect();
            expect(e->Connected() && e->GetValue(QStringLiteral("SELECT 1")).toString() == QStringLiteral("1"),
                   "connects with the picked file", ok);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClientLibrary, IncompatibleLibraryStaysForTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Once libz is loaded it is kept, so both attempts end with error 2 even though the right file
    // is picked. With no picker set, the same state raises.
    EXPECT_EXIT(
        {
            bool ok = true;
            auto e = testdb::serverEngine();
            e->SetDllFile(QStringLiteral("libz.so.1")); // loads, but is no client library
            TEngineMySql::DllFilePicker = [](QString &f) {
                f = QStringLiteral("libmariadb.so.3");
                return true;
            };
            for (int attempt = 0; attempt < 2; ++attempt) {
                expect(raisedText(*e).isEmpty(), "picked file: no exception", ok);
                expect(e->LastErrorNo() == 2, "LastErrorNo 2", ok);
                expect(!e->Connected(), "not connected", ok);
            }
            TEngineMySql::DllFilePicker = nullptr;
            expect(raisedText(*e).contains(QStringLiteral("Client Library it is not compatible")), "declined", ok);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClientLibrary, RefusedConnectionRaisesWithTheClientMessage)
{
    auto e = testdb::serverEngine();
    // Nothing is expected to listen on port 1, so the refusal comes quickly and without a server
    // setup.
    e->SetPort(1);
    const QString raised = raisedText(*e);
    EXPECT_TRUE(raised.startsWith(QStringLiteral("\r\n\r\nFatal Error\r\n===========\r\n"))) << raised.toStdString();
    // Just one word is checked, as the rest of the message is the client library's own wording.
    EXPECT_TRUE(raised.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << raised.toStdString();
    EXPECT_FALSE(e->Connected());
    EXPECT_EQ(e->LastErrorNo(), 3); // the library itself was ready
}
