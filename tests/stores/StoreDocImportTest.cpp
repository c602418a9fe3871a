// Import of document lines: rows delivered by an import window become lines of the
// document, with the errors collected and shown by the store module.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "StoreDocsTestDb.h"
#include "foundation/ScopedHook.h"
#include "stores/forms/ImportErrorsWindow.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDocImport.h"

namespace {

using namespace storetest;

// A row of the scripted window: code, quantity, price, expiry.
struct TRow
{
    const char *Code;
    float Qty;
    double Price = -1;
    int Expire = -1;
};

// An import window that hands its rows to the importer and answers AddMore; it records
// the continuation flag of every row.
struct TScriptedWindow
{
    explicit TScriptedWindow(std::vector<TRow> R = {}, int A = 0) : Rows(std::move(R)), AddMore(A) {}

    std::vector<TRow> Rows;
    int AddMore = 0;
    std::vector<bool> Continued;
    int Calls = 0;

    TItemsImportDlgFunc Func()
    {
        return [this](bool UsePrice, const TImportRowCallback &Callback) {
            EXPECT_FALSE(UsePrice);
            ++Calls;
            TImportFieldsData row;
            for (const TRow &r : Rows) {
                row.Code = QString::fromUtf8(r.Code);
                row.Qty = r.Qty;
                row.Price = r.Price;
                row.Expire = r.Expire;
                bool go = false;
                Callback(row, go);
                Continued.push_back(go);
            }
            return AddMore;
        };
    }
};

class TExpiryStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    bool CanUseExpireDate() override { return true; }
};

// Records the error windows instead of showing them.
class TImportModule : public TTestStoreModule
{
public:
    using TTestStoreModule::TTestStoreModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TExpiryStoreDoc>(this, DocType); }
    void ShowImportItemsErrors(const QStringList &List) override { Shown.push_back(List); }
    std::vector<QStringList> Shown;
};

class StoreDocImportTest : public StoreDocsTest
{
protected:
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                      "StoreEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(230, '230', 'طلب', 'Request', 2, 0, 'R-#####', 0, 393222, 0)")),
                  0);
    }

    std::unique_ptr<TImportModule> ImportModule(int Type)
    {
        auto m = MakeModule<TImportModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        return m;
    }
};

TEST_F(StoreDocImportTest, AnOutDocumentLogsUnknownCodesAndQuantitiesBeyondStock)
{
    const quint32 a = Item(QStringLiteral("A"));
    ASSERT_NE(SaveDoc(TypeReceipt, {{a, 8, 5}}), 0);

    TScriptedWindow w({{"A", 5, 9}, {"ZZ", 1}, {"A", 10}});
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoItemsImportDlg2, w.Func());
    auto m = ImportModule(TypeIssue);
    EXPECT_FALSE(m->ImportDocItems());

    const QStringList expected{QStringLiteral("Error at line 0002 : Can not find item : ZZ "),
                               QStringLiteral("Error at line 0003 : Invalid quantity for item : A - (10.00)")};
    EXPECT_EQ(m->DocItemsImporter()->Errors(), expected);
    ASSERT_EQ(m->Shown.size(), 1u);
    EXPECT_EQ(m->Shown[0], expected);
    EXPECT_EQ(w.Continued, std::vector<bool>({true, true, true}));
    // The unknown code is listed once with the others, not told on its own (a box each).
    EXPECT_FALSE(m->Notified.contains(seItemCodeNotExists));
    EXPECT_TRUE(m->Notified.contains(seNoEnoughStock));
    EXPECT_FALSE(m->Doc()->Items()->FQuietNotFound);

    // The unknown code added nothing; the row beyond stock left its line without quantity.
    TStoreDocDetails *lines = m->Doc()->Items();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0)->UnitQty(), Money::fromDouble(5));
    EXPECT_NE(lines->Items(0)->UnitPrice(), 9.0);
    EXPECT_EQ(lines->Items(1)->ItemIdValue(), a);
    EXPECT_EQ(lines->Items(1)->UnitQty(), Money());
    // The item has an Arabic name only: an English document shows that name, not a blank.
    m->Doc()->SetLang(loLatin);
    EXPECT_EQ(lines->Items(0)->GetItemName(), QStringLiteral("صنف A"));
    EXPECT_EQ(lines->Items(0)->GetItemNameX(loLatin), QStringLiteral("صنف A"));
}

TEST_F(StoreDocImportTest, PricesAndExpiryDatesAreTakenWhereTheDocumentUsesThem)
{
    const quint32 a = Item(QStringLiteral("A"));
    const quint32 e = Item(QStringLiteral("E"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=%1 WHERE ItemId=%2").arg(int(itExpireDate)).arg(e)), 0);
    ASSERT_NE(SaveDoc(TypeReceipt, {{a, 50, 5}, {e, 50, 5}}), 0);

    // A price is taken in in documents only; an expiry date only on expiry lines and
    // only when the cell gave one. A row giving an expiry date for an item that keeps none
    // is refused and named, not taken without it.
    TScriptedWindow w({{"A", 2.5f, 7, -1}, {"E", 3, 0, 46100}, {"E", 1, -1, 0}, {"A", 4, 7, 46000}});
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoItemsImportDlg2, w.Func());
    const struct
    {
        int Type;
        bool PriceTaken;
    } cases[] = {{TypeReceipt, true}, {TypeIssue, false}, {230, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        auto m = ImportModule(c.Type);
        w.Continued.clear();
        EXPECT_FALSE(m->ImportDocItems());
        ASSERT_EQ(m->Shown.size(), 1u);
        EXPECT_EQ(m->Shown[0].size(), 1);
        EXPECT_EQ(w.Continued, std::vector<bool>({true, true, true, false}));
        TStoreDocDetails *lines = m->Doc()->Items();
        ASSERT_EQ(lines->Count(), 3);
        EXPECT_EQ(lines->Items(0)->UnitQty(), Money::fromDouble(2.5));
        EXPECT_EQ(lines->Items(0)->UnitPrice() == 7.0, c.PriceTaken);
        EXPECT_EQ(lines->Items(0)->ExpireDate(), 0);
        EXPECT_EQ(lines->Items(1)->ExpireDate(), 46100);
        EXPECT_EQ(lines->Items(2)->ExpireDate(), 0);
    }
}

TEST_F(StoreDocImportTest, TheModuleKeepsOneImporterAndStartsEachRunAfresh)
{
    Item(QStringLiteral("A"));
    auto m = ImportModule(TypeReceipt);

    // Without an import window the run fails at once.
    EXPECT_FALSE(m->ImportDocItems());
    ASSERT_EQ(m->Shown.size(), 1u);
    EXPECT_EQ(m->Shown[0], QStringList{QStringLiteral("Error initializing dialog")});

    // The importer took its window when it was made: a window installed later is used by
    // the next importer only.
    TScriptedWindow w({{"Q", 1}}, 1);
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoItemsImportDlg2, w.Func());
    TStoreItemsDetImport *kept = m->DocItemsImporter();
    EXPECT_FALSE(m->ImportDocItems());
    EXPECT_EQ(w.Calls, 0);

    TStoreItemsDetImport fresh;
    fresh.SetItems(m->Doc()->Items());
    EXPECT_FALSE(fresh.Execute());
    EXPECT_TRUE(fresh.NeedMoreProcessing());
    EXPECT_EQ(fresh.Errors(), QStringList{QStringLiteral("Error at line 0001 : Can not find item : Q ")});
    w.Rows = {{"A", 1}};
    EXPECT_TRUE(fresh.Execute());
    EXPECT_TRUE(fresh.Errors().isEmpty());
    EXPECT_EQ(fresh.Line(), 1);
    EXPECT_EQ(m->DocItemsImporter(), kept);
}

TEST_F(StoreDocImportTest, MedicinePacksBecomeLinesOfOnePieceWithTheirSerialAndBatch)
{
    const quint32 med = Item(QStringLiteral("06281100000017"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=%1 WHERE ItemId=%2").arg(int(itExpireDate)).arg(med)),
              0);
    struct TPack
    {
        const char *GTIN, *Sr, *Pn;
        int Expire;
    };
    const std::vector<TPack> packs = {{"06281100000017", "SN-1", "B7", 46200},
                                      {"06281100000017", "", "", -1},
                                      {"06289999999999", "SN-3", "B9", 46200}};
    std::vector<bool> continued;
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoPharmaImportDlg,
                                         [&](bool, const TImportRowCallback &Callback) {
                                             TImportDrugFieldsData row;
                                             for (const TPack &p : packs) {
                                                 row.SetGTIN(QString::fromLatin1(p.GTIN));
                                                 row.SetSr(QString::fromLatin1(p.Sr));
                                                 row.SetPn(QString::fromLatin1(p.Pn));
                                                 row.Expire = p.Expire;
                                                 row.Qty = 9;
                                                 bool go = false;
                                                 Callback(row, go);
                                                 continued.push_back(go);
                                             }
                                             return 0;
                                         });
    auto m = ImportModule(TypeReceipt);
    EXPECT_FALSE(m->ImportDocDrugs());
    ASSERT_EQ(m->Shown.size(), 1u);
    EXPECT_EQ(m->Shown[0], QStringList{QStringLiteral("Error at line 0003 : Can not find item : 06289999999999 ")});
    EXPECT_EQ(continued, std::vector<bool>({true, true, true}));

    TStoreDocDetails *lines = m->Doc()->Items();
    ASSERT_EQ(lines->Count(), 2);
    const struct
    {
        const char *Sn, *Batch;
        int Expire;
    } want[] = {{"SN-1", "B7", 46200}, {"", "", 0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TStoreDetItem *l = lines->Items(i);
        EXPECT_EQ(l->ItemIdValue(), med);
        EXPECT_EQ(l->UnitQty(), Money::fromDouble(1));
        EXPECT_EQ(l->MedicineSN(), QString::fromLatin1(want[i].Sn));
        EXPECT_EQ(l->BatchNo(), QString::fromLatin1(want[i].Batch));
        EXPECT_EQ(l->ExpireDate(), want[i].Expire);
    }
    // The pack's fields keep the lengths of the line's columns.
    TImportDrugFieldsData row;
    row.SetGTIN(QStringLiteral("0628110000001799"));
    row.SetPn(QString(30, QLatin1Char('P')));
    EXPECT_EQ(row.GTIN().size(), 14);
    EXPECT_EQ(row.Pn().size(), 27);
}

// The hint and the unknown kinds of the error list (used by importers that merge rows).
class THintImport : public TStoreItemsDetImport
{
public:
    void Callback(TImportFieldsData &Row, bool &Continue) override
    {
        ++FLine;
        Continue = true;
        LogError(0, Row.Code);
        LogError(7, Row.Code);
    }
};

TEST(StoreDocImportWindowTest, HintsAndTheErrorWindowListEveryLine)
{
    TScriptedWindow w;
    for (int i = 0; i < 12; ++i)
        w.Rows.push_back({"كود", 1});
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoItemsImportDlg2, w.Func());
    THintImport importer;
    EXPECT_FALSE(importer.Execute());
    ASSERT_EQ(importer.Errors().size(), 24);
    EXPECT_EQ(importer.Errors().at(0), QStringLiteral("Hint at line 0001 : Found repeated item and merge it : كود "));
    EXPECT_EQ(importer.Errors().at(1), QString());
    EXPECT_EQ(importer.Errors().at(22).left(18), QStringLiteral("Hint at line 0012 "));

    // The window shows the list in one read-only text area with a vertical scroll bar.
    QString shown;
    bool readOnly = false, scrolls = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget *win = QApplication::activeModalWidget();
        if (!win) {
            ADD_FAILURE() << "no window was shown";
            return;
        }
        if (auto *memo = win->findChild<QPlainTextEdit *>()) {
            shown = memo->toPlainText();
            readOnly = memo->isReadOnly();
            scrolls = memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        }
        win->close();
    });
    ShowImportErrorsWindow(importer.Errors());
    EXPECT_EQ(shown, importer.Errors().join(QLatin1Char('\n')));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(scrolls);
}

} // namespace
