// Store documents: numbering per store, saving lines with their stock and moving-average
// cost, the negative-stock rule, removed lines, deleting documents, the stock test of out
// lines and the money of a line.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "StoreDocsTestDb.h"
#include "stores/docs/StoreDocDetails.h"

namespace {

using storetest::StoreDocsTest;
using storetest::TTestStoreModule;
using namespace storetest;

// Saves documents through test modules and reads the results back with plain SQL, so what is
// checked is what reached the tables. SaveDoc covers the common case of one document with given
// lines, while tests that need a step between adding and saving open a module themselves. Stock
// returns the received quantity, the stock on hand and the average cost as one string, which makes
// before and after easy to compare. Settings and item rows are prepared first, since the documents
// depend on them.
TEST_F(StoreDocsTest, ReceiptsGiveTheMovingAverageAndIssuesTakeItAsCost)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const qint64 r1 = SaveDoc(TypeReceipt, {{a, 10, 5.0}});
    ASSERT_GT(r1, 0);
    EXPECT_EQ(Stock(a), QStringLiteral("10 10 5.0000"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 7.0}}), 0);
    // The average weighs both receipts: (10 × 5 + 10 × 7) / 20 = 6.
    EXPECT_EQ(Stock(a), QStringLiteral("20 20 6.0000"));

    TTestStoreModule *m = nullptr;
    // The price of 9 on the issue must not touch the cost. The line takes the average of 6, and
    // the issue lowers the stock on hand from 20 to 17 while the received 20 stays.
    const qint64 issue = SaveDoc(TypeIssue, {{a, 3, 9.0}}, &m);
    ASSERT_GT(issue, 0) << m->Notified.size();
    EXPECT_EQ(Stock(a), QStringLiteral("20 17 6.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitCost FROM doc_det WHERE DocId=%1").arg(issue)), QStringLiteral("6"));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("IsDirty<>0")), 0);
    // Numbered on the store's counters: the issue on OutDocCounter (41), receipts on InDocCounter.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(issue)), QStringLiteral("M1/00042"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(r1)), QStringLiteral("M1/00001"));
    // Two receipts bring the first counter from 0 to 2 and one issue the second from 41 to 42. The
    // check stands before the documents for B1, which would move the counters on.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(InDocCounter, ' ', OutDocCounter) FROM stor_stores WHERE StoreId=1")),
              QStringLiteral("2 42"));
    // An empty store before the first receipt takes the receipt's cost, whatever was there.
    const quint32 b = Item(QStringLiteral("B1"));
    ASSERT_GT(SaveDoc(TypeIssueNeg, {{b, 2, 1.0}}), 0);
    ASSERT_GT(SaveDoc(TypeReceipt, {{b, 4, 3.0}}), 0);
    // Issuing 2 from nothing leaves -2, and the receipt of 4 brings 2 on hand. The cost is the
    // receipt's 3, with nothing averaged in from the units issued before it.
    EXPECT_EQ(Stock(b), QStringLiteral("4 2 3.0000"));
}

TEST_F(StoreDocsTest, OpeningStockKeepsItsTypesOwnCounter)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const qint64 id = SaveDoc(TypeOpening, {{a, 1, 1.0}});
    ASSERT_GT(id, 0);
    // The code comes from the document type's own numbering, with its own prefix and width, so the
    // store's counter checked next must stay at 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("OP-0008"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InDocCounter FROM stor_stores WHERE StoreId=1")), QStringLiteral("0"));
}

// All three cases issue 10 from a stock of 8. Each saved case deletes its document again, so the
// next one starts from the same stock.
TEST_F(StoreDocsTest, AnIssueBeyondStockFollowsTheNegativeStockRule)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 8, 2.0}}), 0);
    const QString before = Stock(a);
    const int docs = Count(QStringLiteral("docs")), lines = Count(QStringLiteral("doc_det"));

    struct Case
    {
        const char *Name;
        int Type;
        bool Quick;
        bool Saved;
        const char *Stock;   // Qty Stock PPrice after
        // Lines expected to be left with IsDirty=1, meaning their costing is still to be done; a
        // normal save leaves none.
        int DirtyLines;
    };
    // The refused case has to come first: it expects the store's counter still at 41, and the
    // saved cases after it take numbers of their own.
    const std::vector<Case> cases = {
        {"refused", TypeIssue, false, false, nullptr, 0},
        {"out of stock allowed", TypeIssueNeg, false, true, "8 -2 2.0000", 0},
        {"quick save defers costing", TypeIssue, true, true, "8 -2 2.0000", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Written for every case, so the quick save of one case cannot leak into another, and
        // before the module is made.
        Set(QStringLiteral("SlowStockQuickSave"), c.Quick ? QStringLiteral("1") : QStringLiteral("0"));
        auto m = Module(c.Type);
        TStoreDetItem *l = m->Doc()->Items()->Add(a);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(M(10));
        EXPECT_EQ(m->Doc()->Save(), c.Saved);
        if (!c.Saved) {
            EXPECT_TRUE(m->Notified.contains(seMinusStock));
            EXPECT_EQ(m->Doc()->DocId(), 0);
            EXPECT_EQ(l->DetId(), 0u);
            EXPECT_EQ(Count(QStringLiteral("docs")), docs);
            EXPECT_EQ(Count(QStringLiteral("doc_det")), lines);
            EXPECT_EQ(Stock(a), before);
            // The counter is part of the rollback, so a refused issue leaves no gap in the
            // numbers.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT OutDocCounter FROM stor_stores WHERE StoreId=1")), QStringLiteral("41"));
            continue;
        }
        const qint64 id = m->Doc()->DocId();
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1 AND IsDirty=1").arg(id)), c.DirtyLines);
        // After a quick save the costing is still open, so the stock string is compared for full
        // saves alone.
        if (!c.Quick) {
            EXPECT_EQ(Stock(a), QString::fromLatin1(c.Stock));
        }
        // Back to the stock before this case.
        ASSERT_TRUE(m->Doc()->Delete());
        EXPECT_EQ(Stock(a), before);
    }
}

TEST_F(StoreDocsTest, AnOutLineIsCheckedAgainstTheStoreAndItsOwnStoredQuantity)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 8, 2.0}}), 0);

    auto m = Module(TypeIssue);
    TStoreDetItem *l = m->Doc()->Items()->Add(a);
    ASSERT_NE(l, nullptr);
    // ValidateQty takes this by reference next to the quantity to test. The checks below look at
    // its return value and the notifications.
    Money all;
    EXPECT_FALSE(l->ValidateQty(all, M(10)));
    EXPECT_TRUE(m->Notified.contains(seNoEnoughStock));
    EXPECT_TRUE(l->ValidateQty(all, M(5)));
    // Two lines of the item are tested together.
    TStoreDetItem *l2 = m->Doc()->Items()->Add(a);
    ASSERT_NE(l2, nullptr);
    l2->SetUnitQty(M(4));
    // The other line already asks for 4, so 5 more makes 9 against a stock of 8. Alone, the same 5
    // passed just above.
    EXPECT_FALSE(l->ValidateQty(all, M(5)));
    m->Doc()->Items()->Remove(l2);

    l->SetUnitQty(M(5));
    ASSERT_TRUE(m->Doc()->Save());
    const qint64 id = m->Doc()->DocId();
    // Another issue leaves 2; the saved issue of 5 raised to 7 counts its own 5 as available.
    ASSERT_GT(SaveDoc(TypeIssue, {{a, 1, 1.0}}), 0);
    auto again = Module(TypeIssue);
    ASSERT_TRUE(again->Doc()->Load(id));
    TStoreDetItem *stored = again->Doc()->Items()->Items(0);
    EXPECT_EQ(stored->QtyX(), 5);
    // 2 on hand plus the 5 this line already took make 7 available, so 7 passes and 8 does not.
    // Without counting its own quantity, a saved line could not even be confirmed unchanged.
    EXPECT_TRUE(stored->ValidateQty(all, M(7)));
    EXPECT_FALSE(stored->ValidateQty(all, M(8)));
    stored->SetUnitQty(M(7));
    ASSERT_TRUE(again->Doc()->Save());
    // 8 received, less 1 from the other issue and 7 from this one, leaves 0. The save must book
    // the difference of 2 and not another 7.
    EXPECT_EQ(Stock(a), QStringLiteral("8 0 2.0000"));
}

TEST_F(StoreDocsTest, LineMoneyAndUnits)
{
    const quint32 a = Item(QStringLiteral("A1"), 12);
    auto m = Module(TypeReceipt);
    // Switched on before the line is added, because the VAT amounts below depend on it.
    m->UseVat = true;
    TStoreDetItem *l = m->Doc()->Items()->Add(a);
    ASSERT_NE(l, nullptr);
    l->SetVatPercent(M(15));
    l->SetUnitQty(M(3));
    l->SetUnitPrice(10.0);
    l->SetDirDisc1P(M(10));
    // 3 × 10 = 30, less 10% is 27, and 15% VAT on that is 4.05. VAT is worked out after the
    // discount.
    EXPECT_EQ(l->QtyValue(), M(30));
    EXPECT_EQ(l->DirDisc1(), M(3));
    EXPECT_EQ(l->NetB4VAT(), M(27));
    EXPECT_EQ(l->VatValue(), M(4.05));
    // An amount gives the percentage back.
    l->SetDirDisc1(M(6));
    // Percentage and amount follow each other in both directions: 6 of 30 is 20%.
    EXPECT_EQ(l->DirDisc1P(), M(20));
    ASSERT_TRUE(m->Doc()->Save());
    // The stored VAT follows the new discount: 15% of 30 - 6 = 24 is 3.60, no longer the 4.05 from
    // before.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Discount, ' ', VatValue, ' ', Vat) FROM doc_det WHERE DetId=%1")
                         .arg(l->DetId())),
              QStringLiteral("6.0000 3.6000 15.0000"));
    // Cost of a receipt: (30 - 6) / 3 per base unit.
    EXPECT_EQ(Stock(a), QStringLiteral("3 3 8.0000"));

    // Units: 2 of factor 12 become 24 of factor 1.
    auto u = Module(TypeReceipt);
    TStoreDetItem *k = u->Doc()->Items()->Add(a);
    ASSERT_NE(k, nullptr);
    k->SetUnitId(2);
    ASSERT_EQ(k->UnitFactor(), 12);
    k->SetUnitQty(M(2));
    // Changing the unit keeps the amount of goods and recalculates the quantity, 2 × 12 / 1 = 24.
    // Setting the unit before the quantity, as done above for unit 2, makes the number count in
    // that unit.
    k->SetUnitId(1);
    EXPECT_EQ(k->UnitFactor(), 1);
    EXPECT_EQ(k->UnitQty(), M(24));
}

// Removing a line changes the document in memory alone; the move to doc_det_deleted and the stock
// correction come with the save. The last part relies on that: the refused save leaves the stock
// of A1 as it was.
TEST_F(StoreDocsTest, ARemovedStoredLineMovesToTheDeletedLinesAndLeavesTheStock)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    TTestStoreModule *m = nullptr;
    const qint64 id = SaveDoc(TypeReceipt, {{a, 4, 1.0}, {b, 6, 2.0}}, &m);
    ASSERT_GT(id, 0);
    TStoreDocDetails *items = m->Doc()->Items();
    // Taken before the removal, as the queries below find the moved row by this id.
    const quint32 removed = items->Items(1)->DetId();
    ASSERT_TRUE(items->Remove(1));
    ASSERT_TRUE(m->Doc()->Save());
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DetId=%1").arg(removed)), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ItemId, ' ', IsDirty, ' ', UnitQty) FROM doc_det_deleted WHERE "
                                    "DetId=%1")
                         .arg(removed)),
              QStringLiteral("%1 0 6.0000").arg(b)); // taken out of the stock by the save: not dirty
    // With its one receipt line gone, B1 loses its average cost along with its stock.
    EXPECT_EQ(Stock(b), QStringLiteral("0 0 0.0000"));
    EXPECT_EQ(Stock(a), QStringLiteral("4 4 1.0000"));
    // A document whose lines are all gone is not saved.
    ASSERT_TRUE(items->Remove(0));
    EXPECT_FALSE(m->Doc()->Save());
    EXPECT_TRUE(m->Notified.contains(seDocDetNotify));
    EXPECT_EQ(Stock(a), QStringLiteral("4 4 1.0000"));
}

// The deleted receipt had changed both the stock and the average, so the equal strings prove that
// the delete worked the cost out again and did more than subtract the 10 pieces.
TEST_F(StoreDocsTest, DeletingADocumentBringsTheStockBackInItsOwnTransaction)
{
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 5.0}}), 0);
    ASSERT_GT(SaveDoc(TypeIssue, {{a, 4, 1.0}}), 0);
    const QString before = Stock(a);
    TTestStoreModule *m = nullptr;
    const qint64 id = SaveDoc(TypeReceipt, {{a, 10, 7.0}}, &m);
    ASSERT_GT(id, 0);
    EXPECT_NE(Stock(a), before);
    ASSERT_TRUE(m->Doc()->Delete());
    EXPECT_EQ(Stock(a), before);
    // The line stays in doc_det, but with an Effect of 0, so sums weighted by Effect no longer
    // count it.
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1 AND Effect=0").arg(id)), 1);
    // Copied, and taken out of the stock by the delete itself: nothing left for the rebuilder.
    EXPECT_EQ(Count(QStringLiteral("doc_det_deleted"), QStringLiteral("DocId=%1 AND IsDirty=0").arg(id)), 1);
    // The document row is marked and kept, so queries on docs that want live documents have to
    // look at this column.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("1"));
}

TEST_F(StoreDocsTest, RepeatedItemsAreMergedAfterAsking)
{
    // Turns on the check for repeated items, which the save then runs before writing.
    Set(QStringLiteral("ChkRepeatedItemsMethod"), QStringLiteral("1"));
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    auto m = Module(TypeReceipt);
    for (const auto &[item, qty] : std::vector<std::pair<quint32, double>>{{a, 1}, {b, 2}, {a, 3}}) {
        TStoreDetItem *l = m->Doc()->Items()->Add(item);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(M(qty));
    }
    ASSERT_TRUE(m->Doc()->Save());
    ASSERT_EQ(m->Confirms, QList<int>{seDocRepeatedItemMerge});
    // The question names the repeated rows counted from 1, so the lines at index 0 and 2 read as 1
    // and 3. The blank at the end belongs to the expected text.
    EXPECT_EQ(m->ConfirmValues.at(0).at(1).toString(), QStringLiteral("1,3 "));
    ASSERT_EQ(m->Doc()->Items()->Count(), 2);
    // The merged line holds 1 + 3 = 4. No price is set in this test, so the cost comes from the
    // price the lines got when they were added.
    EXPECT_EQ(Stock(a), QStringLiteral("4 4 1.0000"));
}

TEST_F(StoreDocsTest, LineUnitStockExpiryListAndOwnProperties)
{
    // Free stock in the unit of the line: 30 pieces of which 6 are blocked are 2 boxes of 12.
    const quint32 a = Item(QStringLiteral("A1"), 12);
    const quint32 none = Item(QStringLiteral("N1"), 12);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock, Blocked) VALUES (1, %1, 30, 6)")
                       .arg(a)),
              1);
    auto m = Module(TypeReceipt);
    // The second item has no row in stor_store_items at all, and its stock must read as 0 rather
    // than fail.
    for (const auto &[item, stock] : std::vector<std::pair<quint32, double>>{{a, 2}, {none, 0}}) {
        TStoreDetItem *l = m->Doc()->Items()->Add(item);
        ASSERT_NE(l, nullptr);
        l->SetUnitId(2);
        ASSERT_EQ(l->UnitFactor(), 12);
        EXPECT_EQ(l->WorkUnit()->ItemStock(), M(stock)) << item;
    }

    // Stock per expiry date: two dates received, one of them issued in full, still listed.
    const quint32 e = Item(QStringLiteral("E1"));
    // Day numbers counted from 30 December 1899, the same base the CSV test uses for its expiry
    // date.
    const int d1 = 46100, d2 = 46200;
    // The order matters twice: the issue needs the first date already in stock, and as the last
    // document saved it is the one Modules.back() finds below.
    for (const auto &[type, qty, date] : std::vector<std::tuple<int, double, int>>{
             {TypeReceipt, 5, d1}, {TypeReceipt, 3, d2}, {TypeIssue, 5, d1}}) {
        auto doc = Module(type);
        TStoreDetItem *l = doc->Doc()->Items()->Add(e);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(M(qty));
        l->SetExpireDate(date);
        l->SetNotes(QStringLiteral("صلاحية"));
        l->Props()->SetValues(QStringLiteral("Color"), QStringLiteral("أحمر"));
        ASSERT_TRUE(doc->Doc()->Save());
        Modules.push_back(std::move(doc));
    }
    TStoreDetItem *x = m->Doc()->Items()->Add(e);
    ASSERT_NE(x, nullptr);
    // The list covers saved documents of the item: 5 - 5 = 0 for the first date and 3 for the
    // second. A date used up keeps its entry, so a caller has to look at the quantity and not just
    // at the presence of a date.
    TStoreDetStockExpirList *list = x->GetExpireStock();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0).Date(), d1);
    EXPECT_EQ(list->Items(0).Qty(), 0);
    EXPECT_EQ(list->Items(1).Date(), d2);
    EXPECT_EQ(list->Items(1).Qty(), 3);

    // The item has no properties row: a stored line still reads its own values.
    auto again = Module(TypeIssue);
    ASSERT_TRUE(again->Doc()->Load(Modules.back()->Doc()->DocId()));
    TStoreDetItem *stored = again->Doc()->Items()->Items(0);
    EXPECT_EQ(stored->ItemModel(), QString());
    // The values were saved with the line itself, so they come back after Load even though the
    // item offers no model or properties of its own.
    EXPECT_EQ(stored->Props()->GetValues(QStringLiteral("Color")), QStringLiteral("أحمر"));
    EXPECT_EQ(stored->ExpireDate(), d1);
    EXPECT_EQ(stored->Notes(), QStringLiteral("صلاحية"));
}

TEST_F(StoreDocsTest, DocumentAnswersAndCodes)
{
    // A code longer than 15 characters with the store's code in it is cut.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='WAREHOUSE12' WHERE StoreId=1")), 0);
    const quint32 a = Item(QStringLiteral("A1"));
    const qint64 id = SaveDoc(TypeReceipt, {{a, 1, 1.0}});
    ASSERT_GT(id, 0);
    // WAREHOUSE12/ takes 12 of the 15 characters, which leaves room for the first three digits of
    // 00001.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("WAREHOUSE12/000"));

    auto m = Module(TypeReceipt);
    TStoreDoc *d = m->Doc();
    // Without "UseItemImages" no picture column; fields without a column never; others always.
    for (int f : {1, 16, 23, 47, 91, 99})
        EXPECT_FALSE(d->CanUseField(f)) << f;
    for (int f : {19, 20, 100})
        EXPECT_TRUE(d->CanUseField(f)) << f;
    EXPECT_TRUE(d->CanEditField(46));
    EXPECT_FALSE(d->CanEditField(47));
    EXPECT_FALSE(d->CanEditField(8));

    // Quick save only where no batch or serial numbers are kept.
    Set(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
    // The setting is changed after the document was made and still counts, so the answer follows
    // the current value.
    EXPECT_TRUE(d->CanUseDetQuickSave());
    // Option 1 of the type turns batch numbers on. That alone takes quick save away, although the
    // setting stays on.
    d->TypeData()->GetUseOptions().SetData(1, true);
    EXPECT_TRUE(d->CanUseBatchNo());
    EXPECT_FALSE(d->CanUseDetQuickSave());
}

TEST_F(StoreDocsTest, LinesComeFromASemicolonFile)
{
    const quint32 a = Item(QStringLiteral("7781"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the path once the text is written; the QFile closes and flushes as the lambda ends,
    // so the import finds a complete file.
    auto write = [&](const QString &Name, const QByteArray &Text) {
        QFile f(dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
        return f.fileName();
    };
    // A heading row, a good row with blanks around its serial that must be trimmed, and a row
    // whose code no item has.
    const QByteArray text = "Code;SN;Batch;Expire\n7781; SN1 ;B7;01/02/2026\nNOPE;SN2;B8;01/02/2026\n";
    auto m = Module(TypeReceipt);
    TStoreDoc *d = m->Doc();
    // The same text is refused under a .txt name, so the extension decides. A missing file also
    // gives false, and neither call adds a line.
    EXPECT_FALSE(d->RSDImportCSV(write(QStringLiteral("lines.txt"), text)));
    EXPECT_FALSE(d->RSDImportCSV(dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_EQ(d->Items()->Count(), 0);

    // The capital extension is accepted. The result is still false because of the unknown code,
    // yet the good row stays, so false does not mean that nothing was imported.
    EXPECT_FALSE(d->RSDImportCSV(write(QStringLiteral("lines.CSV"), text)));
    ASSERT_EQ(d->Items()->Count(), 1);
    TStoreDetItem *l = d->Items()->Items(0);
    EXPECT_EQ(l->ItemIdValue(), a);
    EXPECT_EQ(l->MedicineSN(), QStringLiteral("SN1"));
    EXPECT_EQ(l->BatchNo(), QStringLiteral("B7"));
    // The date is read day first: 01/02/2026 is 1 February.
    EXPECT_EQ(l->ExpireDate(), int(QDate(1899, 12, 30).daysTo(QDate(2026, 2, 1))));
    // The file has no quantity column, so the line gets 1.
    EXPECT_EQ(l->UnitQty(), M(1));
    EXPECT_TRUE(m->Notified.contains(seItemCodeNotExists));
}

TEST_F(StoreDocsTest, StoreErrorsAreRegisteredWithTheirKeys)
{
    auto m = Module(TypeIssue);
    // The keys are found through a list shared by the whole TModule class, and a module has been
    // made before it is asked.
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(2005), QStringLiteral("NotifyMinusStock"));
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(2021), QStringLiteral("NotifyBadItemOneUnit"));
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(20005), QStringLiteral("NotifyInventNoActualStock"));
}

} // namespace
