/*
 * Checks the two-language record lists against a test database, and the name holders without one.
 * The cache test registers a list class, fetches the list by key, lets the first access load it,
 * then changes the table and sends messages to see when it loads again. The local list classes
 * reach the database through gEngine and count their loads in gLoads, so both must be set before a
 * list is used. The manager outlives the test and is therefore reset at both ends, and WorkLang is
 * hooked because the names depend on it.
 */
#include <gtest/gtest.h>

#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "support/TestDbEngine.h"

namespace {

// Borrowed from the running test and null outside it. The cache manager creates the lists itself,
// so they find the engine here and not through a constructor argument.
TAbstractDbEngine *gEngine = nullptr;
// Goes up once for each load query, which lets the test tell a reload from a cached answer.
int gLoads = 0;

// A cached list of the test table "units", key 7, reloaded by message 1007.
class TUnitsList : public TCacheList
{
public:
    quint32 CacheKey() const override { return 7; }
    // OnCacheModifyEvent reloads the list for this number; 9999 in the test leaves it as it is.
    quint32 NotifyMsgId() const override { return 1007; }
    // The second way to look the list up: GetListByDbId(udtStores) must return the same object as
    // key 7.
    TUserDataType UserDataType() const override { return udtStores; }

protected:
    // Runs for every fill of the list. ORDER BY id fixes the positions that the test checks, such
    // as code K at index 2.
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override
    {
        ++gLoads;
        return gEngine->CreateRecordSet(QString(), QStringLiteral("SELECT id, code, nameA, nameL FROM units ORDER BY id"));
    }
};

class TUnitsSearch : public TBiRecordSearchList
{
protected:
    QString GetSql(const QString &SearchValue) override
    {
        // LangChar completes the column name, giving nameL for Latin. Both values go in through
        // one arg call, so a %1 inside the search text is not replaced in turn. The closing %
        // makes this a prefix search.
        return QStringLiteral("SELECT id, code, nameA, nameL FROM units WHERE name%1 LIKE '%2%';")
            .arg(LangChar(), gEngine->EscapeString(SearchValue));
    }
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override
    {
        return gEngine->CreateRecordSet(QString(), Sql);
    }
};

} // namespace

TEST(CacheManager, ListsAreMadeOnceByKeyAndLoadedOnFirstUse)
{
    auto e = testdb::connectEngine(QStringLiteral("cache"));
    // Declared after e, so gEngine gets its old value back before the engine is destroyed.
    ScopedHook<TAbstractDbEngine *> engine(gEngine, e.get());
    gLoads = 0;
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE units (id INT PRIMARY KEY, code VARCHAR(5), "
                                                   "nameA VARCHAR(20), nameL VARCHAR(20))")), 0);
    // Unit 2 has neither code nor Arabic name; it feeds the checks on NULL cells and on the
    // fallback to the other language.
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO units VALUES (1, 'P', 'قطعة', 'Piece'), "
                                                   "(2, NULL, NULL, 'Box'), (3, 'K', 'كرتون', 'Carton')")), 0);
    TCacheManager &cm = CacheManager();
    // Drops whatever earlier tests left in the shared manager; the count of 1 below relies on it.
    cm.Reset();
    RegisterCacheList<TUnitsList>(QStringLiteral("TUnitsList"));
    // Registering the same class twice is deliberate: the second call must not add an entry.
    RegisterCacheList<TUnitsList>(QStringLiteral("TUnitsList"));
    EXPECT_EQ(cm.RegisteredCount(), 1);
    EXPECT_TRUE(cm.IsRegisteredListType(udtStores));

    ScopedHook<TLangOption> latin(WorkLang, loLatin);
    TCacheList *a = cm.GetListByKey(7);
    TCacheList *b = cm.GetListByKey(7);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cm.GetListByDbId(udtStores), a);
    EXPECT_EQ(gLoads, 0); // made empty, loaded on first access
    // This access triggers the first load. ASSERT is used because the next line dereferences the
    // same lookup.
    ASSERT_NE(a->ItemById(2), nullptr);
    EXPECT_EQ(a->ItemById(2)->Code(), QString()); // NULL cells load as empty text
    EXPECT_EQ(a->IndexOfCode(QStringLiteral("K")), 2);
    // Both names kept whatever the working language; a name missing in one language
    // reads as the other's (unit 2 has its Latin name only).
    EXPECT_EQ(a->ItemById(3)->A(), QStringLiteral("كرتون"));
    EXPECT_EQ(a->ItemById(3)->L(), QStringLiteral("Carton"));
    EXPECT_EQ(a->ItemById(2)->A(), QStringLiteral("Box"));
    // Fetching the list again and counting it must not run a second query, hence gLoads is still
    // 1.
    EXPECT_EQ(cm.GetListByKey(7)->Count(), 3);
    EXPECT_EQ(gLoads, 1);

    TSimpleStringList lst;
    a->SetIncludeCode(true);
    EXPECT_EQ(a->FillStringsOld(lst, loLatin), 3);
    EXPECT_EQ(lst.Strings(0), QStringLiteral("P - Piece"));
    // Each string carries its record's id as data, so index 2 holds id 3.
    EXPECT_EQ(lst.GetData(2), 3);

    // The row goes straight into the table, so the loaded list still counts 3 until its own
    // message arrives.
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO units VALUES (4, 'D', 'درزن', 'Dozen')")), 0);
    cm.OnCacheModifyEvent(9999);
    EXPECT_EQ(a->Count(), 3);
    cm.OnCacheModifyEvent(1007);
    // The pointer from before the message is still used: the list is refilled in place, not
    // replaced.
    EXPECT_EQ(a->Count(), 4);
    EXPECT_EQ(gLoads, 2);
    QList<TBiRecord *> found;
    // The stars match text on either side and case is ignored, so Piece is the one unit left out.
    // Results keep the list's order, which puts id 2 first.
    EXPECT_EQ(a->Search(found, QStringLiteral("*O*"), loLatin, false), 3); // Box, Carton, Dozen
    EXPECT_EQ(found[0]->Id(), 2u);

    // Written out instead of EXPECT_THROW because the message text is checked too.
    try {
        cm.GetListByKey(99);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception &ex) {
        EXPECT_STREQ(ex.what(), "No Registered class for type : 99");
    }
    EXPECT_THROW(cm.GetListByDbId(udtSafes), ECacheError);

    TUnitsSearch search;
    search.SetLang(loLatin);
    // LimitedSql drops the closing semicolon before adding the limit, which is 10 unless
    // SetMaxRecords changes it.
    EXPECT_EQ(search.LimitedSql(QStringLiteral("B")),
              QStringLiteral("SELECT id, code, nameA, nameL FROM units WHERE nameL LIKE 'B%'  LIMIT 10"));
    search.SetMaxRecords(1);
    // Empty search text makes the pattern '%', which fits all four units, so the single result
    // comes from the limit.
    EXPECT_EQ(search.Load(QStringLiteral("")), 1);
    // A second Load replaces the earlier result instead of adding to it.
    EXPECT_EQ(search.Load(QStringLiteral("C")), 1);
    EXPECT_EQ(search[0]->L(), QStringLiteral("Carton"));

    // The lists must go before gEngine is put back, as a later load would have no engine to query.
    cm.Reset();
}

TEST(BiRecords, NamesCopiesAndEditFlags)
{
    ScopedHook<TLangOption> arabic(WorkLang, loArabic);
    // This holder keeps the working language's name alone: the Latin one is dropped, and both
    // getters return the Arabic one.
    TCachBiNames cached;
    cached.SetAL(loLatin, QStringLiteral("Latin"));
    cached.SetAL(loArabic, QStringLiteral("عربي"));
    EXPECT_EQ(cached.A(), QStringLiteral("عربي"));
    EXPECT_EQ(cached.L(), QStringLiteral("عربي"));

    // The names shown from a cached list: each language's own, else the other's (a name of
    // blanks is none).
    struct TCase
    {
        const char *A, *L, *ShownA, *ShownL;
    };
    const TCase cases[] = {
        {"عربي", "Latin", "عربي", "Latin"},
        {"عربي", "", "عربي", "عربي"},
        {"", "Latin", "Latin", "Latin"},
        {"عربي", "  ", "عربي", "عربي"},
        {"", "", "", ""},
    };
    for (const TCase &c : cases) {
        TShownBiNames shown;
        shown.SetAL(loArabic, QString::fromUtf8(c.A));
        shown.SetAL(loLatin, QString::fromUtf8(c.L));
        EXPECT_EQ(shown.A(), QString::fromUtf8(c.ShownA)) << c.A << "|" << c.L;
        EXPECT_EQ(shown.L(), QString::fromUtf8(c.ShownL)) << c.A << "|" << c.L;
        // A copy of a list's record (taken to be edited and saved) keeps the names as given:
        // one language's name is never stored as the other's.
        TCacheListItem item;
        item.SetAL(loArabic, QString::fromUtf8(c.A));
        item.SetAL(loLatin, QString::fromUtf8(c.L));
        TMyBiRecord copy;
        // The copy must take the stored names, not what A() and L() show. For the row with an
        // Arabic name only, copying the shown names would fill the Latin one with Arabic text.
        TAbstractBiNames::DoCopy(&item, &copy);
        EXPECT_EQ(copy.A(), QString::fromUtf8(c.A)) << c.A << "|" << c.L;
        EXPECT_EQ(copy.L(), QString::fromUtf8(c.L)) << c.A << "|" << c.L;
        // A clone is still a list item, so unlike the copy above it shows the other language's
        // name for a missing one.
        EXPECT_EQ(item.Clone()->L(), QString::fromUtf8(c.ShownL)) << c.A << "|" << c.L;
    }

    TBiRecordEdit edit;
    int fired = 0;
    edit.SetOnNamesModified([&](TAbstractBiNames *) { ++fired; });
    // Setting an empty name over an empty name is no change: the flag stays off and the callback
    // is not called.
    edit.SetL(QString());
    EXPECT_FALSE(edit.GetModified());
    edit.SetL(QStringLiteral("Name"));
    edit.SetId(5);
    EXPECT_TRUE(edit.GetModified());
    // One call for the name and one for the id.
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(edit.Save()); // no writer: nothing saved, still modified
    EXPECT_TRUE(edit.GetModified());

    TEditableRecordList list;
    // release() hands the clone to the list; nothing here deletes it afterwards.
    list.Add(edit.Clone().release());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->L(), QStringLiteral("Name"));
    EXPECT_EQ(list[0]->Id(), 5u);
    // Clone must keep the editing class and not cut the record down to its base.
    EXPECT_NE(dynamic_cast<TBiRecordEdit *>(list[0]), nullptr);
    EXPECT_FALSE(list.Save());
    std::unique_ptr<TBiRecordList> copy = list.Clone();
    EXPECT_EQ(copy->ItemById(5)->L(), QStringLiteral("Name"));
    EXPECT_EQ(copy->IndexOfName(QStringLiteral("Name"), loLatin), 0);
    // IndexOfName compares case exactly and returns -1 when nothing matches, unlike Search on the
    // cached list.
    EXPECT_EQ(copy->IndexOfName(QStringLiteral("name"), loLatin), -1);
}
