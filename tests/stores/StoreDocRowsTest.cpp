// The rows of a saved store document: read back line by line they are what was entered,
// whatever ids the server hands out; a connection lost in the middle of a 20-line save
// leaves the document whole or absent; a scanned barcode or an item id becomes a line in one
// statement, an item code or a scale code in two.

#include <gtest/gtest.h>

#include <functional>

#include "StoreDocsTestDb.h"
#include "stores/docs/StoreDocDetails.h"
#include "support/TestDb.h"

namespace {

using namespace storetest;

// An engine that calls Before ahead of every statement it sends, with its text.
class TWatchedEngine : public TEngineMySql
{
public:
    std::function<void(const QString &)> Before;
    int ExecuteSimpleQuery(const QString &QueryStr) override
    {
        watch(QueryStr);
        return TEngineMySql::ExecuteSimpleQuery(QueryStr);
    }
    QVariant GetValue(const QString &QueryStr, int FldIndex = 0) override
    {
        watch(QueryStr);
        return TEngineMySql::GetValue(QueryStr, FldIndex);
    }
    std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &DbName, const QString &QueryStr,
                                                        bool ForwardOnly = false) override
    {
        watch(QueryStr);
        return TEngineMySql::CreateRecordSet(DbName, QueryStr, ForwardOnly);
    }

private:
    void watch(const QString &Sql)
    {
        if (Before)
            Before(Sql);
    }
};

class StoreDocRowsTest : public StoreDocsTest
{
protected:
    // Items C1..C20, every third with a second unit of 12 pieces.
    std::vector<quint32> Items(const QString &Prefix)
    {
        std::vector<quint32> items;
        for (int i = 0; i < 20; ++i)
            items.push_back(Item(Prefix + QString::number(i + 1), i % 3 == 0 ? 12 : 0));
        return items;
    }
    // Twenty lines of the items on the document: quantity 1 + i/2, price 2 + i/4, in the
    // second unit where there is one.
    static void Fill(TStoreDoc *Doc, const std::vector<quint32> &Items)
    {
        for (int i = 0; i < 20; ++i) {
            TStoreDetItem *l = Doc->Items()->Add(Items[size_t(i)]);
            ASSERT_NE(l, nullptr) << i;
            if (i % 3 == 0)
                l->SetUnitId(2);
            l->SetUnitQty(Money::fromDouble(1 + i * 0.5));
            l->SetUnitPrice(2 + i * 0.25);
        }
    }
    // A connection of its own to the test database, as the program opens one.
    void Connect(TEngineMySql &E)
    {
        E.Iniate(testdb::host(), testdb::user(), testdb::password(), QString());
        E.SetPort(testdb::port());
        E.Connect();
        ASSERT_TRUE(E.OpenDatabase(DbName));
    }
    // Statements this connection has sent (the server's count of this session; each of
    // them one round trip).
    qint64 Questions()
    {
        return Scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
                                     "VARIABLE_NAME='QUESTIONS'"))
            .toLongLong();
    }
};

TEST_F(StoreDocRowsTest, ASavedDocumentReadsBackLineByLineAsEntered)
{
    // The new lines' ids come back with their rows: consecutive or not, they are the ones the
    // server gave.
    struct Case
    {
        int increment, offset;
    };
    int n = 0;
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{7, 5}}) {
        SCOPED_TRACE(c.increment);
        ASSERT_GE(Exec(QStringLiteral("SET SESSION auto_increment_increment=%1, auto_increment_offset=%2")
                           .arg(QString::number(c.increment), QString::number(c.offset))),
                  0);
        const std::vector<quint32> items = Items(QStringLiteral("R%1-").arg(++n));
        auto m = Module(TypeReceipt);
        Fill(m->Doc(), items);
        ASSERT_TRUE(m->Doc()->Save()) << m->Notified.size();
        const qint64 id = m->Doc()->DocId();

        auto back = Module(TypeReceipt);
        ASSERT_TRUE(back->Doc()->Load(id));
        TStoreDocDetails *lines = back->Doc()->Items();
        ASSERT_EQ(lines->Count(), 20);
        quint32 last = 0;
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            TStoreDetItem *entered = m->Doc()->Items()->Items(i);
            TStoreDetItem *read = lines->Items(i);
            EXPECT_EQ(read->DetId(), entered->DetId());
            EXPECT_GT(read->DetId(), last);
            if (c.increment > 1 && last != 0) {
                EXPECT_EQ((read->DetId() - last) % quint32(c.increment), 0u);
            }
            last = read->DetId();
            EXPECT_EQ(read->ItemIdValue(), items[size_t(i)]);
            EXPECT_EQ(read->UnitId(), i % 3 == 0 ? 2 : 1);
            EXPECT_EQ(read->UnitFactor(), i % 3 == 0 ? 12 : 1);
            EXPECT_EQ(read->UnitQty(), Money::fromDouble(1 + i * 0.5));
            EXPECT_DOUBLE_EQ(read->UnitPrice(), 2 + i * 0.25);
            // A receipt line costs its price.
            EXPECT_NEAR(Scalar(QStringLiteral("SELECT UnitCost FROM doc_det WHERE DetId=%1").arg(read->DetId())).toDouble(),
                        2 + i * 0.25, 1e-9);
            EXPECT_EQ(Stock(items[size_t(i)]).section(QLatin1Char(' '), 1, 1),
                      QString::number((1 + i * 0.5) * (i % 3 == 0 ? 12 : 1)));
        }
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
    }
    Exec(QStringLiteral("SET SESSION auto_increment_increment=1, auto_increment_offset=1"));
}

TEST_F(StoreDocRowsTest, AConnectionKilledInTheMiddleOfASaveLeavesTheDocumentWholeOrAbsent)
{
    // Where the connection dies: before the lines, before the stock (and, for an issue, its
    // stock test, which the same call answers), before the stock rows are locked.
    struct Case
    {
        const char *at;
        int type;
    };
    int n = 0;
    for (const Case c : {Case{"INSERT INTO doc_det", TypeReceipt}, Case{"CALL RebuildDocstock", TypeReceipt},
                         Case{"CALL RebuildDocstock", TypeIssue}, Case{"INSERT INTO stor_store_items", TypeIssue}}) {
        SCOPED_TRACE(c.at);
        const std::vector<quint32> items = Items(QStringLiteral("K%1-").arg(++n));
        if (c.type == TypeIssue) {
            auto r = Module(TypeReceipt);
            for (quint32 item : items) {
                TStoreDetItem *l = r->Doc()->Items()->Add(item);
                ASSERT_NE(l, nullptr);
                l->SetUnitQty(Money::fromDouble(500));
                l->SetUnitPrice(3);
            }
            ASSERT_TRUE(r->Doc()->Save());
        }
        auto stocks = [&] {
            QStringList s;
            for (quint32 item : items)
                s << Stock(item);
            return s.join(QLatin1Char('|'));
        };
        const QString before = stocks();
        const int docs = Count(QStringLiteral("docs"));
        const int rows = Count(QStringLiteral("doc_det"));

        TWatchedEngine e;
        ASSERT_NO_FATAL_FAILURE(Connect(e));
        const QString thread = e.GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
        auto m = Module(c.type, &e);
        Fill(m->Doc(), items);
        bool killed = false;
        e.Before = [&](const QString &Sql) {
            if (!killed && Sql.contains(QLatin1String(c.at))) {
                killed = true;
                Exec(QStringLiteral("KILL CONNECTION %1").arg(thread));
            }
        };
        EXPECT_FALSE(m->Doc()->Save());
        EXPECT_TRUE(killed);
        EXPECT_EQ(Count(QStringLiteral("docs")), docs);
        EXPECT_EQ(Count(QStringLiteral("doc_det")), rows);
        EXPECT_EQ(stocks(), before);
        EXPECT_EQ(m->Doc()->DocId(), 0);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(m->Doc()->Items()->Items(i)->DetId(), 0u) << i;

        // The next save, on a connection made again outside the transaction, is whole.
        e.Before = nullptr;
        ASSERT_TRUE(m->Doc()->Save());
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(m->Doc()->DocId())), 20);
        EXPECT_NE(stocks(), before);
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
        Modules.clear();
    }
}

TEST_F(StoreDocRowsTest, AScannedBarcodeOrAnItemIdBecomesALineInOneStatementACodeInTwo)
{
    const quint32 boxed = Item(QStringLiteral("BX1"), 12);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=30 WHERE ItemId=%1 AND UnitId=2").arg(boxed)), 1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, "
                                  "UnitId, Idx, '6281000000019' FROM stor_it_units WHERE ItemId=%1 AND UnitId=2")
                       .arg(boxed)),
              1);
    const quint32 scale = Item(QStringLiteral("2000123"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=2 WHERE ItemId=%1").arg(scale)), 1);
    ASSERT_GT(SaveDoc(TypeReceipt, {{boxed, 48, 1.0}, {scale, 10, 1.0}}), 0);

    struct Case
    {
        int type;
        QString code; // empty: added by id
        quint32 item;
        int unit;
        double price, stock;
        int statements;
    };
    // A unit barcode (also where it might be a scale code), an id, an item code, a scale code.
    for (const Case &c : {Case{TypeReceipt, QStringLiteral("6281000000019"), boxed, 2, 30, 4, 1},
                          Case{TypeIssue, QStringLiteral("6281000000019"), boxed, 2, 30, 4, 1},
                          Case{TypeReceipt, QString(), boxed, 1, 1, 48, 1},
                          Case{TypeReceipt, QStringLiteral("BX1"), boxed, 1, 1, 48, 2},
                          Case{TypeIssue, QStringLiteral("2000123007501"), scale, 1, 1, 10, 2}}) {
        SCOPED_TRACE(c.code.toStdString());
        auto m = Module(c.type);
        const qint64 q0 = Questions();
        TStoreDetItem *l = c.code.isEmpty() ? m->Doc()->Items()->Add(c.item) : m->Doc()->Items()->Add(c.code);
        const qint64 statements = Questions() - q0 - 1;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(statements, c.statements);
        EXPECT_EQ(l->ItemIdValue(), c.item);
        EXPECT_EQ(l->UnitId(), c.unit);
        EXPECT_DOUBLE_EQ(l->UnitPrice(), c.price);
        EXPECT_EQ(l->WorkUnit()->ItemStock(), Money::fromDouble(c.stock));
        EXPECT_EQ(l->GetItemCode(), c.item == boxed ? QStringLiteral("BX1") : QStringLiteral("2000123"));
    }
}

TEST_F(StoreDocRowsTest, AnItemsLocationAndPropertiesComeWhenALineAsksAndWithTheSave)
{
    const quint32 shelf = Item(QStringLiteral("SH1"));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_it_locations (ItemId, StoreId, Location) VALUES (%1, 1, 'رف 3')")
                       .arg(shelf)),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model, Specifications, Props) VALUES (%1, "
                                  "'M-7', 'قطن', 'Color=أزرق')")
                       .arg(shelf)),
              1);
    const std::vector<quint32> items = Items(QStringLiteral("P"));

    TWatchedEngine e;
    ASSERT_NO_FATAL_FAILURE(Connect(e));
    QStringList sent;
    e.Before = [&](const QString &Sql) { sent << Sql; };
    // Asked for: read then (once).
    auto m = Module(TypeReceipt, &e);
    TStoreDetItem *asked = m->Doc()->Items()->Add(shelf);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Location(), QStringLiteral("رف 3"));
    EXPECT_EQ(asked->Specifications(), QStringLiteral("قطن"));
    EXPECT_EQ(asked->ItemModel(), QStringLiteral("M-7"));
    EXPECT_EQ(asked->Props()->GetValues(QStringLiteral("Color")), QStringLiteral("أزرق"));
    // Typed before anything asked: the typed text stays.
    TStoreDetItem *typed = m->Doc()->Items()->Add(shelf);
    ASSERT_NE(typed, nullptr);
    typed->SetSpecifications(QStringLiteral("كتان"));
    // Never asked for: the save reads them for every such line at once.
    std::vector<TStoreDetItem *> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(m->Doc()->Items()->Add(shelf));
    Fill(m->Doc(), items);
    for (int i = 0; i < m->Doc()->Items()->Count(); ++i)
        m->Doc()->Items()->Items(i)->SetUnitQty(Money::fromDouble(1));
    sent.clear();
    ASSERT_TRUE(m->Doc()->Save());
    // One statement reads the details of every waiting line, one writes the 25 rows.
    EXPECT_EQ(sent.filter(QStringLiteral("stor_it_locations")).size(), 1) << sent.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sent.filter(QStringLiteral("INSERT INTO doc_det")).size(), 1);
    const qint64 id = m->Doc()->DocId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Specifications, '/', LineProps ORDER BY DetId SEPARATOR '|') "
                                    "FROM doc_det WHERE DocId=%1 AND ItemId=%2")
                         .arg(id)
                         .arg(shelf)),
              QStringLiteral("قطن/Color=أزرق|كتان/Color=أزرق|قطن/Color=أزرق|قطن/Color=أزرق|قطن/Color=أزرق"));
    for (TStoreDetItem *l : waiting)
        EXPECT_EQ(l->Location(), QStringLiteral("رف 3"));
}

} // namespace
