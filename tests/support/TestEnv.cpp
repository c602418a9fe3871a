/*
 * Gives the test programs their folders, a scratch area and the choice of cases to run. Folders
 * come from the environment first, else from the compiled-in paths. Suites register in a shared
 * set during static initialisation; handleBatchOptions reads that set to print the batches, or
 * else rewrites gtest's filter, so it must run after InitGoogleTest and before RUN_ALL_TESTS.
 */
#include "support/TestEnv.h"

#include "support/TestDirs.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace testenv {

namespace {
std::unique_ptr<QTemporaryDir> gScratch;

// A variable that is set but empty counts as unset.
QString envDir(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

QString sharedDir() { return envDir("DUKANOR_SHARED_DIR", QString::fromUtf8(testdirs::sharedDir())); }
QString buildDir() { return envDir("DUKANOR_BUILD_DIR", QString::fromUtf8(testdirs::buildDir())); }
QString sourceDir() { return envDir("DUKANOR_SOURCE_DIR", QString::fromUtf8(testdirs::sourceDir())); }
QString sqlLibraryFile() { return QString::fromUtf8(testdirs::sqlLibraryFile()); }

void prepareScratchArea()
{
    // A second call keeps the first folder, since paths into it may already be in use.
    if (gScratch)
        return;
    gScratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dukanor-test-XXXXXX"));
    QDir(gScratch->path()).mkpath(QStringLiteral("home"));
    QDir(gScratch->path()).mkpath(QStringLiteral("config"));
    qputenv("DUKANOR_HOME", (gScratch->path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (gScratch->path() + QStringLiteral("/config")).toUtf8());
}

QString scratchDir() { return gScratch ? gScratch->path() : QDir::tempPath(); }

namespace {
QSet<QString> &aloneSuites()
{
    // Built on first use, so registrations from static initialisers of other files find a live set
    // whatever order the files initialise in.
    static QSet<QString> s;
    return s;
}

// Whether Text matches one gtest pattern ('*' any text, '?' one character).
bool globMatch(const char *Pattern, const char *Text)
{
    for (;; ++Pattern, ++Text) {
        switch (*Pattern) {
        case '\0':
            return *Text == '\0';
        case '?':
            if (*Text == '\0')
                return false;
            break;
        case '*':
            // Tries the rest of the pattern at each tail of Text, the empty one included: "*b"
            // against "ab" fails at "ab" and matches at "b".
            for (const char *t = Text;; ++t) {
                if (globMatch(Pattern + 1, t))
                    return true;
                if (*t == '\0')
                    return false;
            }
        default:
            // Also ends the loop when Text runs out first: its '\0' differs from the pattern's
            // character.
            if (*Pattern != *Text)
                return false;
        }
    }
}

bool anyMatch(const QString &Patterns, const char *Name)
{
    // Empty parts are skipped, so an empty list matches nothing; passes() relies on this when a
    // filter has no negatives.
    for (const QString &p : Patterns.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (globMatch(p.toUtf8().constData(), Name))
            return true;
    return false;
}

// Whether a full case name passes a gtest filter ("positive patterns[-negative patterns]").
bool passes(const QString &Filter, const char *Name)
{
    // The first '-' splits: "A.*-A.x:B.y" gives positive "A.*" and negatives "A.x" and "B.y". With
    // no positives, every name not excluded passes.
    const int dash = Filter.indexOf(QLatin1Char('-'));
    const QString positive = dash < 0 ? Filter : Filter.left(dash);
    const QString negative = dash < 0 ? QString() : Filter.mid(dash + 1);
    return (positive.isEmpty() ? true : anyMatch(positive, Name)) && !anyMatch(negative, Name);
}

bool disabled(const char *Name) { return std::strncmp(Name, "DISABLED_", 9) == 0; }
} // namespace

bool runEachCaseAlone(const char *Suite)
{
    aloneSuites().insert(QString::fromUtf8(Suite));
    // The value lets the macro make this call from a static's initialiser.
    return true;
}

bool handleBatchOptions(int argc, char **argv)
{
    const ::testing::UnitTest *u = ::testing::UnitTest::GetInstance();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dukanor_list_batches") != 0)
            continue;
        for (int s = 0; s < u->total_test_suite_count(); ++s) {
            const ::testing::TestSuite *suite = u->GetTestSuite(s);
            QStringList cases;
            for (int t = 0; t < suite->total_test_count(); ++t)
                if (!disabled(suite->GetTestInfo(t)->name()))
                    cases << QString::fromUtf8(suite->name()) + QLatin1Char('.')
                                 + QString::fromUtf8(suite->GetTestInfo(t)->name());
            if (cases.isEmpty() || disabled(suite->name()))
                continue;
            // A parameterised suite is named "<Instantiation>/<Suite>": the macro names the suite.
            const QString name = QString::fromUtf8(suite->name());
            // For "Inst/Suite" lastIndexOf gives 4 and mid(5) "Suite"; without a '/' it gives -1
            // and mid(0) keeps the whole name.
            if (aloneSuites().contains(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1)))
                for (const QString &c : std::as_const(cases))
                    std::printf("%s\t%s\n", qPrintable(c), qPrintable(c));
            else
                std::printf("%s\t%s.*\n", suite->name(), suite->name());
        }
        return true;
    }
    // A filter of the caller's own narrows what the command line chose.
    const QString own = qEnvironmentVariable("GTEST_FILTER");
    // InitGoogleTest takes the flag's default from GTEST_FILTER, so equal values leave nothing to
    // narrow.
    const QString given = QString::fromStdString(GTEST_FLAG_GET(filter));
    if (own.isEmpty() || own == given)
        return false;
    QStringList chosen;
    for (int s = 0; s < u->total_test_suite_count(); ++s) {
        const ::testing::TestSuite *suite = u->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            // A case must pass both filters: "A.*" with "*.x" keeps A.x but not A.y or B.x.
            const QByteArray name = QByteArray(suite->name()) + '.' + suite->GetTestInfo(t)->name();
            if (passes(given, name.constData()) && passes(own, name.constData()))
                chosen << QString::fromUtf8(name);
        }
    }
    // No case at all must stay no case: a filter that matches nothing.
    GTEST_FLAG_SET(filter, chosen.isEmpty() ? std::string("-*") : chosen.join(QLatin1Char(':')).toStdString());
    return false;
}

} // namespace testenv
