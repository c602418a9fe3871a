#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "StoresTestDb.h"
#include "foundation/db/AbstractRecordSet.h"

// The stores fixture's database is made once per process; every case must find it as the
// recipe left it, whatever the case before it wrote. scripts/build-time also runs these
// cases many times over to measure what a case of a database fixture costs by itself.
namespace {

class StoresFixture : public storetest::StoresDbTest
{
protected:
    // Every table's rows (as the server's checksum) and every AUTO_INCREMENT counter.
    QString State()
    {
        QStringList out;
        auto tables = Engine->CreateRecordSet(
            QString(), QStringLiteral("SELECT TABLE_NAME, IFNULL(AUTO_INCREMENT, 0) FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1"));
        if (!tables)
            return QStringLiteral("(no tables)");
        QStringList names;
        for (qint64 r = 0; r < tables->RowCount(); ++r) {
            names << QLatin1Char('`') + tables->GetValue(r, 0).toString() + QLatin1Char('`');
            out << tables->GetValue(r, 0).toString() + QLatin1Char('=') + tables->GetValue(r, 1).toString();
        }
        auto sums = Engine->CreateRecordSet(QString(), QStringLiteral("CHECKSUM TABLE ") + names.join(QLatin1Char(',')));
        if (!sums)
            return QStringLiteral("(no checksums)");
        for (qint64 r = 0; r < sums->RowCount(); ++r)
            out << sums->GetValue(r, 0).toString() + QLatin1Char(':') + sums->GetValue(r, 1).toString();
        return out.join(QLatin1Char('\n'));
    }

    // Compares with what the first case of the process found, then changes seed rows, an
    // empty table and a counter.
    void CheckThenDisturb()
    {
        static QString first;
        const QString now = State();
        if (first.isEmpty())
            first = now;
        else
            EXPECT_EQ(now, first);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_units (UnitCode, UnitNameA, UnitNameL) VALUES "
                                      "('9', 'كرتون', 'Carton')")),
                  1);
        ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_stores SET StoreNameL = 'moved' WHERE StoreId = 1")), 1);
        ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_names WHERE MainType = 4")), 1);
        ASSERT_GT(SaveItem(QStringLiteral("A1"), QStringLiteral("صنف")), 0u);
        EXPECT_NE(State(), first);
    }
};

TEST_F(StoresFixture, ACaseChangesSeedRowsItemsAndCounters) { CheckThenDisturb(); }

TEST_F(StoresFixture, TheNextCaseFindsTheDatabaseAsTheRecipeLeftIt) { CheckThenDisturb(); }

} // namespace
