/*
 * Builds the database state that store-document tests share and gives them helpers to work on it.
 * SetUp extends the base fixture with document tables, a code and counter for store 1 and four
 * document types, then registers the store documents. The helpers create items, open a module on a
 * new document, save documents through such a module and read the resulting rows back as text or
 * counts. SaveDoc parks its modules in a fixture list, which has to be emptied before the base
 * fixture is torn down.
 */
#include "StoreDocsTestDb.h"

#include "documents/BaseModule.h"
#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "foundation/BiRecords.h"
#include "stores/StoreConsts.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace storetest {

QStringList StoreDocsTest::SchemaFiles() const
{
    return StoresDbTest::SchemaFiles() << QStringLiteral("sql/schema/03_appcore_masterdata.sql")
                                       << QStringLiteral("sql/schema/05_documents.sql")
                                       << QStringLiteral("sql/schema/06_stores_docs.sql")
                                       << QStringLiteral("sql/schema/06_stores_docs_costing.sql")
                                       << QStringLiteral("sql/seed/06_stores_docs.sql");
}

void StoreDocsTest::SetUp()
{
    StoresDbTest::SetUp();
    // An ASSERT leaves only the function it stands in, so a fatal failure in the base SetUp has to
    // be asked for here before more statements run.
    if (HasFatalFailure())
        return;
    // Zero affected rows passes, since MySQL may not count a row that already holds the new
    // values.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1', OutDocCounter=41 WHERE StoreId=1")), 0);
    // Receipts, opening stock (own counter), issues, and issues that may go out of stock.
    ASSERT_GT(Exec(QStringLiteral(
                  "REPLACE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                  "StoreEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                  "(201, '201', 'إذن إضافة', 'Receipt', 2, 1, '{S}/#####', 0, 393222, 0), "
                  "(202, '202', 'رصيد افتتاحي', 'Opening stock', 2, 1, 'OP-####', 0, 393222, 7), "
                  "(204, '204', 'إذن صرف', 'Issue', 2, -1, '{S}/#####', 0, 393222, 0), "
                  "(209, '209', 'صرف بالسالب', 'Issue out of stock', 2, -1, '{S}/#####', 4, 393222, 0)")),
              0);
    TBaseModule::ResetExeVerId();
    RegisterStoreDocs();
}

void StoreDocsTest::TearDown()
{
    // These modules were made with a raw pointer to an engine, so they go before the base class
    // tears its part down.
    Modules.clear();
    TBaseModule::ResetExeVerId();
    StoresDbTest::TearDown();
}

// E lets a test run the module over another connection, such as one from Workstation; null means
// the fixture's own engine. The module gets a raw pointer, so the caller keeps that engine alive
// as long as the module.
std::unique_ptr<TTestStoreModule> StoreDocsTest::Module(int Type, TAbstractDbEngine *E)
{
    auto m = MakeModule<TTestStoreModule>(qint16(Type), E ? E : Engine.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    EXPECT_TRUE(m->Doc() && m->Doc()->New());
    return m;
}

quint32 StoreDocsTest::Item(const QString &Code, int Factor2)
{
    const quint32 id = SaveItem(Code, QStringLiteral("صنف ") + Code);
    if (Factor2 > 1) {
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag) VALUES "
                                      "(%1, 2, 2, %2, 0)")
                           .arg(id)
                           .arg(Factor2)),
                  1);
    }
    return id;
}

// Returns 0 as soon as a line cannot be added; the module is then destroyed and Kept is left
// unwritten.
qint64 StoreDocsTest::SaveDoc(int Type, const std::vector<std::tuple<quint32, double, double>> &Lines,
                              TTestStoreModule **Kept)
{
    auto m = Module(Type);
    TStoreDoc *d = m->Doc();
    for (const auto &[item, qty, price] : Lines) {
        TStoreDetItem *l = d->Items()->Add(item);
        EXPECT_NE(l, nullptr);
        if (!l)
            return 0;
        l->SetUnitQty(Money::fromDouble(qty));
        l->SetUnitPrice(price);
    }
    const qint64 id = d->Save() ? d->DocId() : 0;
    // Kept is set after a failed save too, so a test can read what the module recorded. The
    // pointer survives the move below, which transfers ownership without moving the module, and
    // stays valid until TearDown.
    if (Kept)
        *Kept = m.get();
    Modules.push_back(std::move(m));
    return id;
}

// The three values come back in one string: quantity 5, stock 5 and price 2.5 read "5 5 2.5000".
QString StoreDocsTest::Stock(quint32 ItemId, int StoreId)
{
    // Quantities as numbers (no trailing zeros of their three decimals).
    return Scalar(QStringLiteral("SELECT CONCAT(CAST(Qty AS DOUBLE), ' ', CAST(Stock AS DOUBLE), ' ', CAST(PPrice AS "
                                 "DECIMAL(19,4))) FROM stor_store_items WHERE StoreId=%1 "
                                 "AND ItemId=%2")
                      .arg(StoreId)
                      .arg(ItemId));
}

int StoreDocsTest::Count(const QString &Table, const QString &Where)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table, Where)).toInt();
}

void StoreDocsTest::ShowItemPictures(int Type)
{
    ASSERT_TRUE(RunSqlFile(*Engine, QStringLiteral("sql/schema/05_documents_attach.sql")));
    RegisterDocAttachments();
    // A list cached before the script ran would not show the tables as they are now.
    if (TCacheList *l = CacheManager().GetListByKey(ckAttachmentTypes))
        l->Clear();
    Set(QStringLiteral("UseItemImages"), QStringLiteral("1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='DocUseItemImage=1' WHERE DocTypeId=%1").arg(Type)),
              0);
}

void StoreDocsTest::ItemPicture(quint32 ItemId, const QString &Name)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO glob_attachments (AttachName, AttachTypeId, AttachOwner, FileExt, "
                                  "FileSize, `CheckSum`) VALUES ('%1', 2, %2, '.png', 10, 1)")
                       .arg(Name)
                       .arg(ItemId)),
              1);
}

QStringList StoreSerialDocsTest::SchemaFiles() const
{
    return StoreDocsTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_serials.sql");
}

void StoreSerialDocsTest::SetUp()
{
    StoreDocsTest::SetUp();
    if (HasFatalFailure())
        return;
    ReadNamedScripts();
}

std::unique_ptr<TEngineMySql> StoreDocsTest::Workstation()
{
    auto e = testdb::serverEngine();
    e->Connect();
    EXPECT_TRUE(e->OpenDatabase(DbName));
    if (!e->Connected())
        return nullptr;
    return e;
}

void StoreDocsTest::ReadNamedScripts()
{
    Lib = std::make_unique<TResEngine>(testenv::sqlLibraryFile());
    ASSERT_TRUE(Lib->IsLoaded());
    // The hook reads Lib through this. Reader is declared after Lib and so is destroyed first.
    Reader.Install(FStoreSqlReader, [this](const QString &Name) { return Lib->GetRawSql(Name); });
}

} // namespace storetest
