#include "SerialsTestDb.h"

#include "foundation/db/TransactionGuard.h"
#include "support/TestDbEngine.h"

using namespace storetest;

namespace {

class StoreDetSerialsTest : public SerialsDbTest
{
protected:
    void SetUp() override
    {
        SerialsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Item = NewItemRow(QStringLiteral("SER1"), itSerialNo);
    }

    // A new line of a new document of that effect, on the item.
    TestSerialLine NewDocLine(int Effect)
    {
        TestSerialLine l;
        l.Item = Item;
        l.Doc = NewDoc(Effect);
        l.Det = NewLine(l.Doc, Item, Effect);
        l.Effect = l.Stored = TDocEffect(Effect);
        return l;
    }
    std::unique_ptr<TStoreDetItemSerials> List(TestSerialLine &L)
    {
        return std::make_unique<TStoreDetItemSerials>(&L, Engine.get());
    }
    // Receives the texts on a new in line; the line.
    TestSerialLine Receive(const QStringList &Texts)
    {
        TestSerialLine l = NewDocLine(1);
        auto list = List(l);
        for (const QString &t : Texts)
            EXPECT_TRUE(list->AddSerial(t)) << t.toStdString();
        EXPECT_TRUE(list->Save());
        return l;
    }
    // A stored piece as a scan hands it to a line.
    std::unique_ptr<TStoreDetItemSerial> Piece(const QString &Text)
    {
        auto s = std::make_unique<TStoreDetItemSerial>();
        s->SetData(Scalar(QStringLiteral("SELECT SerialId FROM stor_it_serials WHERE SerialText='%1'").arg(Text)).toUInt(),
                   Scalar(QStringLiteral("SELECT InDetId FROM stor_it_serials WHERE SerialText='%1'").arg(Text)).toUInt(), 0,
                   0, Text);
        return s;
    }
    // Saves a new line of that effect moving the stored piece.
    bool Move(int Effect, const QString &Text, TestSerialLine *Out = nullptr)
    {
        TestSerialLine l = NewDocLine(Effect);
        auto list = List(l);
        list->Add(Piece(Text));
        const bool ok = list->Save();
        if (Out)
            *Out = l;
        return ok;
    }
    QString Col(const QString &Col, const QString &Text)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM stor_it_serials WHERE SerialText='%2'").arg(Col, Text));
    }
    QString Count(const QString &Table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Table)); }
    QString ErrorOf(const std::function<void()> &F)
    {
        try {
            F();
        } catch (const EStoreSerialError &e) {
            return e.text();
        }
        return QString();
    }

    quint32 Item = 0;
};

TEST_F(StoreDetSerialsTest, APieceComesInGoesOutAndComesBackOnlyOnceEach)
{
    const TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials WHERE InDetId=%1 AND InDocId=%2 AND StoreId=1")
                         .arg(in.Det)
                         .arg(in.Doc)),
              QStringLiteral("2"));

    // The stored line reads its pieces back in entry order, its quantity following.
    TestSerialLine again = in;
    again.SavedBefore = true;
    auto loaded = List(again);
    ASSERT_TRUE(loaded->Load());
    QStringList texts;
    loaded->FillStrings(texts);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("SN1"), QStringLiteral("SN2")}));
    EXPECT_EQ(again.Qty, 2);
    EXPECT_NE(loaded->Items(0)->SerialId(), 0u);

    TestSerialLine out;
    ASSERT_TRUE(Move(-1, QStringLiteral("SN1"), &out));
    EXPECT_EQ(Col(QStringLiteral("OutDetId"), QStringLiteral("SN1")), QString::number(out.Det));
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN1")), QString::number(out.Doc));
    EXPECT_EQ(ErrorOf([&] { Move(-1, QStringLiteral("SN1")); }),
              QStringLiteral("Trying to sell a product that not exists in store"));

    // Back again: its out references are cleared and the movement is recorded.
    ASSERT_TRUE(Move(1, QStringLiteral("SN1")));
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN1")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE SerialId=%1")
                         .arg(Col(QStringLiteral("SerialId"), QStringLiteral("SN1")))),
              QStringLiteral("3"));
    EXPECT_EQ(ErrorOf([&] { Move(1, QStringLiteral("SN1")); }),
              QStringLiteral("Returning a product that aleardy exists in store"));
    // A piece never received cannot go out.
    EXPECT_EQ(ErrorOf([&] {
                  TestSerialLine l = NewDocLine(-1);
                  auto list = List(l);
                  list->Add(std::make_unique<TStoreDetItemSerial>(QStringLiteral("NEVER")));
                  list->Save();
              }),
              QStringLiteral("Trying to sell a product that not exists in store"));
}

TEST_F(StoreDetSerialsTest, AnExistingSerialReceivedRollsTheWholeSaveBack)
{
    Receive({QStringLiteral("SN1")});
    const QStringList tables{QStringLiteral("docs"), QStringLiteral("doc_det"), QStringLiteral("stor_it_serials"),
                             QStringLiteral("stor_it_serials_hist")};
    QStringList before;
    for (const QString &t : tables)
        before << Count(t);

    TestSerialLine l;
    std::unique_ptr<TStoreDetItemSerials> list;
    QString error;
    try {
        TTransactionGuard trans(Engine.get());
        l = NewDocLine(1);
        list = List(l);
        ASSERT_TRUE(list->AddSerial(QStringLiteral("SN9")));
        // Typed on another workstation after this list was checked.
        list->Add(std::make_unique<TStoreDetItemSerial>(QStringLiteral("SN1")));
        list->StateSave();
        list->Save();
        trans.Commit();
    } catch (const EStoreSerialError &e) {
        error = e.text();
    }
    EXPECT_EQ(error, QStringLiteral("Serial aleardy exists for this product"));
    QStringList after;
    for (const QString &t : tables)
        after << Count(t);
    EXPECT_EQ(after, before);

    // The rolled-back save gave SN9 no id that lasts: without SN1 the next attempt stores it.
    list->StateRestore();
    EXPECT_EQ(list->Items(0)->SerialId(), 0u);
    list->RemoveSerial(1);
    TTransactionGuard trans(Engine.get());
    l.Doc = NewDoc(1);
    l.Det = NewLine(l.Doc, Item, 1);
    ASSERT_TRUE(list->Save());
    ASSERT_TRUE(trans.Commit());
    EXPECT_EQ(Col(QStringLiteral("InDetId"), QStringLiteral("SN9")), QString::number(l.Det));
}

TEST_F(StoreDetSerialsTest, ListEntryRefusesRepeatsAndKnownTexts)
{
    Receive({QStringLiteral("OLD")});
    TestSerialLine l = NewDocLine(1);
    auto list = List(l);
    EXPECT_EQ(list->GetSerialText(), QString());
    EXPECT_TRUE(list->AddSerial(QStringLiteral("A1")));
    EXPECT_EQ(list->GetSerialText(), QStringLiteral("A1"));
    EXPECT_FALSE(list->AddSerial(QStringLiteral("A1")));  // already in the list
    EXPECT_FALSE(list->AddSerial(QStringLiteral("OLD"))); // known for the item
    EXPECT_FALSE(list->AddSerial(QString()));
    EXPECT_TRUE(list->AddSerial(QStringLiteral("O'LD"))) << "a quote is part of the text";
    EXPECT_EQ(list->ErrorNo(), 0);
    EXPECT_EQ(list->GetSerialText(), SerialsMoreThanOne);
    EXPECT_EQ(l.Qty, 2);
    EXPECT_EQ(list->IndexOfSerial(QStringLiteral("a1")), -1) << "compared with regard to case";

    // Merging moves every serial of the other list; the comparison asks for all of them.
    TestSerialLine l2 = NewDocLine(1);
    auto other = List(l2);
    other->AddSerial(QStringLiteral("B1"));
    auto copy = List(l2);
    copy->Add(std::make_unique<TStoreDetItemSerial>(QStringLiteral("B1")));
    copy->Add(std::make_unique<TStoreDetItemSerial>(QStringLiteral("A1")));
    EXPECT_FALSE(list->CompareWith(*copy));
    list->Merg(*other);
    EXPECT_EQ(other->Count(), 0);
    EXPECT_TRUE(list->CompareWith(*copy));
    EXPECT_EQ(l.Qty, 3);

    // A piece not stored yet is simply dropped; a stored one waits in the removed list.
    list->RemoveSerial(0);
    EXPECT_EQ(list->DeletedList(), nullptr);
    EXPECT_EQ(l.Qty, 2);
}

TEST_F(StoreDetSerialsTest, RemovingAPieceFromAStoredLineKeepsTheOthers)
{
    TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2"), QStringLiteral("SN3")});
    in.SavedBefore = true;
    auto list = List(in);
    ASSERT_TRUE(list->Load());
    list->RemoveSerial(1);
    ASSERT_NE(list->DeletedList(), nullptr);
    EXPECT_EQ(list->DeletedList()->Count(), 1);
    ASSERT_TRUE(list->Save());
    EXPECT_EQ(list->DeletedList()->Count(), 0);
    // The line's pieces were taken back and the two kept ones came in again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(SerialText ORDER BY SerialText) FROM stor_it_serials")),
              QStringLiteral("SN1,SN3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(in.Det)),
              QStringLiteral("2"));
    auto reread = List(in);
    ASSERT_TRUE(reread->Load());
    EXPECT_EQ(reread->Count(), 2);

    // The same on an out line: the removed piece is back in stock, the other stays out.
    TestSerialLine out = NewDocLine(-1);
    auto sale = List(out);
    sale->Add(Piece(QStringLiteral("SN1")));
    sale->Add(Piece(QStringLiteral("SN3")));
    ASSERT_TRUE(sale->Save());
    out.SavedBefore = true;
    auto stored = List(out);
    ASSERT_TRUE(stored->Load());
    stored->RemoveSerial(stored->IndexOfSerial(QStringLiteral("SN1")));
    ASSERT_TRUE(stored->Save());
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN1")), QStringLiteral("0"));
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN3")), QString::number(out.Doc));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(out.Det)),
              QStringLiteral("1"));
    EXPECT_TRUE(Move(-1, QStringLiteral("SN1"))) << "SN1 can be sold again";
}

TEST_F(StoreDetSerialsTest, AReceiptLineGivesUpAnUnsoldPieceAfterAnotherWasSold)
{
    TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2")});
    TestSerialLine out;
    ASSERT_TRUE(Move(-1, QStringLiteral("SN1"), &out));
    in.SavedBefore = true;
    auto histOf = [&](quint32 Det) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(Det)).toInt();
    };

    // The sold piece cannot leave the receipt: the save fails and nothing changes.
    auto sold = List(in);
    ASSERT_TRUE(sold->Load());
    sold->RemoveSerial(sold->IndexOfSerial(QStringLiteral("SN1")));
    EXPECT_FALSE(sold->Save());
    EXPECT_EQ(sold->ErrorNo(), 2007);
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials")), QStringLiteral("2"));

    // The unsold one can; the sold one keeps its receipt and its sale.
    auto list = List(in);
    ASSERT_TRUE(list->Load());
    list->RemoveSerial(list->IndexOfSerial(QStringLiteral("SN2")));
    ASSERT_TRUE(list->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(SerialText) FROM stor_it_serials")), QStringLiteral("SN1"));
    EXPECT_EQ(Col(QStringLiteral("InDetId"), QStringLiteral("SN1")), QString::number(in.Det));
    EXPECT_EQ(Col(QStringLiteral("OutDetId"), QStringLiteral("SN1")), QString::number(out.Det));
    EXPECT_EQ(histOf(in.Det), 1);
    EXPECT_EQ(histOf(out.Det), 1);
}

TEST_F(StoreDetSerialsTest, ASaleCommittedOnAnotherConnectionKeepsThePieceOnItsReceipt)
{
    TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2")});
    in.SavedBefore = true;
    TestSerialLine out = NewDocLine(-1);
    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_TRUE(other->OpenDatabase(DbName));

    auto list = List(in);
    ASSERT_TRUE(list->Load());
    list->RemoveSerial(list->IndexOfSerial(QStringLiteral("SN2")));
    {
        TTransactionGuard trans(Engine.get());
        // The removing save has read the history before the sale below was committed.
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist")), QStringLiteral("2"));
        auto sale = std::make_unique<TStoreDetItemSerials>(&out, other.get());
        sale->Add(Piece(QStringLiteral("SN2")));
        ASSERT_TRUE(sale->Save());
        // The count sees the committed sale: the piece cannot leave its receipt.
        EXPECT_FALSE(list->Save());
        EXPECT_EQ(list->ErrorNo(), 2007);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(out.Det)),
              QStringLiteral("1"));
    EXPECT_EQ(Col(QStringLiteral("OutDetId"), QStringLiteral("SN2")), QString::number(out.Det));
    EXPECT_EQ(Col(QStringLiteral("InDetId"), QStringLiteral("SN2")), QString::number(in.Det));
}

TEST_F(StoreDetSerialsTest, AStoredLineWritesThePiecesItGains)
{
    TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2"), QStringLiteral("SN3")});
    auto histOf = [&](quint32 Det) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(Det)).toInt();
    };
    TestSerialLine out;
    ASSERT_TRUE(Move(-1, QStringLiteral("SN1"), &out));
    out.SavedBefore = true;
    auto sale = List(out);
    ASSERT_TRUE(sale->Load());

    // A piece scanned into the stored line goes out with it.
    sale->Add(Piece(QStringLiteral("SN2")));
    ASSERT_TRUE(sale->Save());
    EXPECT_EQ(Col(QStringLiteral("OutDetId"), QStringLiteral("SN2")), QString::number(out.Det));
    EXPECT_EQ(histOf(out.Det), 2);
    EXPECT_EQ(ErrorOf([&] { Move(-1, QStringLiteral("SN2")); }),
              QStringLiteral("Trying to sell a product that not exists in store"));

    // Another stored out line merged into it: that line's movement is taken back with the
    // line, and the piece goes out with this one.
    TestSerialLine out2;
    ASSERT_TRUE(Move(-1, QStringLiteral("SN3"), &out2));
    out2.SavedBefore = true;
    auto other = List(out2);
    ASSERT_TRUE(other->Load());
    sale->Merg(*other);
    ASSERT_TRUE(other->Delete());
    ASSERT_TRUE(sale->Save());
    EXPECT_EQ(histOf(out2.Det), 0);
    EXPECT_EQ(histOf(out.Det), 3);
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN3")), QString::number(out.Doc));

    // A stored in line merged into another: its pieces leave with it and come in anew
    // with the line that stays.
    TestSerialLine in2 = Receive({QStringLiteral("SN4")});
    in.SavedBefore = in2.SavedBefore = true;
    auto kept = List(in);
    ASSERT_TRUE(kept->Load());
    auto gone = List(in2);
    ASSERT_TRUE(gone->Load());
    kept->Merg(*gone);
    ASSERT_TRUE(gone->Delete());
    ASSERT_TRUE(kept->Save());
    EXPECT_EQ(Col(QStringLiteral("InDetId"), QStringLiteral("SN4")), QString::number(in.Det));
    EXPECT_EQ(histOf(in.Det), 4);
    EXPECT_EQ(histOf(in2.Det), 0);
}

TEST_F(StoreDetSerialsTest, TakingBackLinesOfDeletedDocuments)
{
    TestSerialLine in = Receive({QStringLiteral("SN1"), QStringLiteral("SN2")});
    TestSerialLine out;
    ASSERT_TRUE(Move(-1, QStringLiteral("SN1"), &out));

    // The receipt cannot be taken back while one of its pieces is out with another line.
    auto inList = List(in);
    EXPECT_FALSE(inList->Delete());
    EXPECT_EQ(inList->ErrorNo(), 2007);
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials")), QStringLiteral("2"));

    // Taking back the issue clears its movement; then the receipt goes with its pieces.
    auto outList = List(out);
    ASSERT_TRUE(outList->Delete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist WHERE DetId=%1").arg(out.Det)),
              QStringLiteral("0"));
    EXPECT_EQ(Col(QStringLiteral("OutDocId"), QStringLiteral("SN1")), QStringLiteral("0"));
    auto inAgain = List(in);
    ASSERT_TRUE(inAgain->Delete());
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials")), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials_hist")), QStringLiteral("0"));
}

TEST_F(StoreDetSerialsTest, UpgradeMakesTablesAndProceduresOnAnOlderDatabase)
{
    Receive({QStringLiteral("KEEP")});
    for (const char *p : {"StoreFindDetSerials", "StoreGetDetSerials", "StoreDelInSerials"})
        Exec(QStringLiteral("DROP PROCEDURE %1").arg(QLatin1String(p)));
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeStoreSerials(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() "
                                    "AND ROUTINE_NAME LIKE 'Store%Serials'")),
              QStringLiteral("3"));
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials")), QStringLiteral("1")) << "existing pieces stay";

    Exec(QStringLiteral("DROP TABLE stor_it_serials_hist, stor_it_serials"));
    ASSERT_TRUE(UpgradeStoreSerials(&db));
    EXPECT_TRUE(Receive({QStringLiteral("NEW")}).Det != 0);
    EXPECT_EQ(Count(QStringLiteral("stor_it_serials_hist")), QStringLiteral("1"));
}

} // namespace
