// Stock between rooms on the demo company, through the program's windows: a count of the
// main store finished and settled (one item found above its book stock, one below), after
// which the store holds what was counted, its value moved by the differences at cost and
// the surplus and shortage documents refer to the count; a second count of the store refused
// while the first is open, naming it; a transfer out refused in words without its
// destination; transfers to a second store received from the transfer in window, by "New
// from document" and by its "From store" list, taking every line sent.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <QScopeGuard>
#include <algorithm>

#include "DemoDayTest.h"
#include "accounts/FinalAccounts.h"
#include "accounts/forms/FrmEndInterval.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/stock/StockValueForms.h"
#include "stores/ItemSearch.h"
#include "appcore/admin/AdminEngine.h"
#include "documents/CustomModule.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/ScopedHook.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreTrans.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/TransferForms.h"
#include "stores/forms/UserStores.h"
#include "support/TestEnv.h"

namespace stockrooms {

using namespace demoday;

class StockCountTransfersTest : public DemoDayTest
{
protected:
    quint32 ItemId(const char *Code)
    {
        return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(Code))).toUInt();
    }
    // The stock of an item in a store as the store keeps it.
    QString Stock(const char *Code, int Store)
    {
        return Scalar(QStringLiteral("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Stock)) FROM stor_store_items "
                                     "WHERE ItemId=%1 AND StoreId=%2")
                          .arg(ItemId(Code))
                          .arg(Store));
    }
    // A store receipt of (item, quantity, cost) lines saved by its saver.
    void Receive(int Store, const std::vector<std::tuple<const char *, const char *, double>> &Lines)
    {
        auto m = MakeModule<TStoreModuleGrid>(qint16(201), AppBaseEngine->DbEngine());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(Store);
        for (const auto &[item, qty, cost] : Lines) {
            TStoreDetItem *l = m->Doc()->Items()->Add(ItemId(item));
            ASSERT_NE(l, nullptr) << item;
            l->SetUnitQty(Money::fromString(QLatin1String(qty)));
            l->SetUnitPrice(cost);
        }
        ASSERT_TRUE(m->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    }
    // A second store (made in the stores window) given to the demo user as the users window
    // gives it; the lists kept in memory read again, as at the next log-in.
    int SecondStore()
    {
        const int id = NewStore();
        EXPECT_TRUE(SetUserPremited(AppBaseHelper->WorkUser().UserId, udtStores, {1, id}));
        for (int i = 0; i < CacheManager().Count(); ++i)
            CacheManager().Items(i)->Clear();
        return id;
    }
    // A menu entry of a store document clicked; the store asked for is answered with Store.
    template <class T>
    T *OpenIn(const char *Menu, int Store)
    {
        guitest::onNextModal([Store](QWidget *w) {
            auto *f = dynamic_cast<TGnrl_FrmUserStores *>(w);
            ASSERT_NE(f, nullptr) << "not the store choice";
            f->CmStores->setCurrentIndex(f->CmStores->findData(Store));
            f->BtnOk->click();
        });
        auto *f = dynamic_cast<T *>(ClickMenu(QLatin1String(Menu)));
        EXPECT_NE(f, nullptr) << Menu << ": " << Shown.join(QLatin1Char('|')).toStdString();
        return f;
    }
    static void Line(TFrm_DocForm *F, quint32 Item, const char *Qty)
    {
        auto *d = dynamic_cast<TStoreDoc *>(F->Doc());
        ASSERT_NE(d, nullptr);
        TStoreDetItem *l = d->Items()->Add(Item);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QLatin1String(Qty)));
    }
    // Whether a message shown holds the text (line breaks as the program writes them).
    bool ShownHolds(const QString &Text)
    {
        for (const QString &s : Shown)
            if (QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(Text))
                return true;
        return false;
    }
    QString MoneyOf(Money V) { return QString::number(V.toDouble(), 'f', 2); }
    bool Arabic() const { return GetParam() == loArabic; }
    // What the year close asks to be settled before it runs, as its wizard's closer reads it.
    QString ToSettle()
    {
        TYearCloser c(AppBaseEngine->DbEngine());
        return c.DocumentsToSettle().join(QLatin1Char('|'));
    }
};

TEST_P(StockCountTransfersTest, ACountOfTwoItemsIsFinishedAndSettledFromItsWindow)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const bool arabic = GetParam() == loArabic;
    // The book: 40 of the first item at 8.00, 18 of the second at 18.00.
    Receive(1, {{"1001", "40", 8}, {"1002", "18", 18}});
    TFinalAccounts fa(AppBaseEngine->DbEngine());
    const Money before = fa.GetCurrentStock_Stores();

    auto *f = dynamic_cast<TStore_FrmDocFormInventoryNew *>(ClickMenu(QStringLiteral("MenuInventory")));
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    for (QPushButton *b : {f->BtnFinish, f->BtnShortage, f->BtnSurplus})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    f->DoCtrlKey('S');
    Settle();
    const qint64 count = f->Doc()->DocId();
    ASSERT_GT(count, 0) << Shown.join(QLatin1Char('|')).toStdString();
    const QString code = f->Doc()->Data()->DocCode();
    // The year close names the count left open and says how to finish it.
    EXPECT_TRUE(ToSettle().contains(code)) << ToSettle().toStdString();
    EXPECT_TRUE(ToSettle().contains(Arabic() ? QStringLiteral("إنهاء الجرد") : QStringLiteral("Finish count")));

    // A second count of the store while this one is open is refused, naming it.
    Shown.clear();
    f->DoCtrlKey('N');
    Settle();
    EXPECT_TRUE(ShownHolds(MsgText(QStringLiteral("NotifyInventStillOpen")).section(QStringLiteral("%s"), 0, 0)))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ShownHolds(code)) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Doc()->DocId(), count);

    // Settling before the count is finished says what to do first.
    Shown.clear();
    QTest::mouseClick(f->BtnSurplus, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(WasShown(QStringLiteral("NotifyInventNotFinished"))) << Shown.join(QLatin1Char('|')).toStdString();

    // The sheet: 41 of the first item, 17 of the second.
    TStore_FrmDocSubInventory *sheet = f->SubForm();
    ASSERT_NE(sheet, nullptr);
    Line(sheet, ItemId("1001"), "41");
    Line(sheet, ItemId("1002"), "17");
    sheet->DoCtrlKey('S');
    Settle();
    ASSERT_GT(sheet->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // Finished: the result per item, and the totals.
    Shown.clear();
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    Settle();
    EXPECT_EQ(f->pgcInventory->currentWidget(), f->tsCountResult) << Shown.join(QLatin1Char('|')).toStdString();
    TVStringGrid *g = f->GridResult;
    EXPECT_EQ(g->CellText(6, 0), arabic ? QStringLiteral("الفرق") : QStringLiteral("Difference"));
    const QStringList rows[] = {{QStringLiteral("1001"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("41"),
                                 QStringLiteral("1"), QStringLiteral("8.00")},
                                {QStringLiteral("1002"), QStringLiteral("18"), QStringLiteral("18"), QStringLiteral("17"),
                                 QStringLiteral("-1"), QStringLiteral("-18.00")}};
    for (int r = 0; r < 2; ++r) {
        const int cols[] = {1, 3, 4, 5, 6, 7};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(g->CellText(cols[c], r + 1), rows[r][c]) << "row " << r + 1 << " column " << cols[c];
    }
    EXPECT_EQ(f->Totals.Edits[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Totals.Edits[1]->text(), QStringLiteral("8.00"));
    EXPECT_EQ(f->Totals.Edits[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Totals.Edits[3]->text(), QStringLiteral("18.00"));
    // Finished and not settled, it is still named by the year close.
    EXPECT_TRUE(ToSettle().contains(code)) << ToSettle().toStdString();
    // The shortage page lists the item short, not yet settled.
    EXPECT_EQ(f->GridShortage->CellText(1, 1), QStringLiteral("1002"));
    EXPECT_EQ(f->GridShortage->CellText(1, 2), QString());

    // Settled: each button makes its document from the result and says so; the first says
    // that the shortage is still to settle, the second that the store holds what was counted.
    for (const auto &[b, told] : {std::pair{f->BtnSurplus, "NotifyInventSettledShortageDue"},
                                  std::pair{f->BtnShortage, "NotifyInventSettled"}}) {
        Shown.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        EXPECT_TRUE(WasShown(QStringLiteral("NotifyEndInventory"))) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ShownHolds(MsgText(QLatin1String(told)).section(QStringLiteral("%s"), 1)))
            << told << ": " << Shown.join(QLatin1Char('|')).toStdString();
    }
    for (int type : {207, 208})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1 AND OtherDocId=%2 AND Deleted=0")
                             .arg(type)
                             .arg(count)),
                  QStringLiteral("1"))
            << type;
    // The store holds what was counted; its value moved by the differences at cost.
    EXPECT_EQ(Stock("1001", 1), QStringLiteral("41"));
    EXPECT_EQ(Stock("1002", 1), QStringLiteral("17"));
    EXPECT_EQ(MoneyOf(fa.GetCurrentStock_Stores() - before), QStringLiteral("-10.00"));
    // The window shows which documents settled the count, which changes no more.
    const QString shortage = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocTypeId=208 AND OtherDocId=%1").arg(count));
    EXPECT_TRUE(f->LblShortageDoc->text().contains(shortage)) << f->LblShortageDoc->text().toStdString();
    EXPECT_TRUE(f->IsReadOnly());
    EXPECT_EQ(ToSettle(), QString());
    // A settled kind is not settled twice.
    Shown.clear();
    QTest::mouseClick(f->BtnShortage, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=208")), QStringLiteral("1"));
}

TEST_P(StockCountTransfersTest, TransfersGoOutToTheSecondStoreAndComeInThere)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const int second = SecondStore();
    ASSERT_GT(second, 1);
    Receive(1, {{"1001", "30", 8}, {"1002", "20", 18}});

    // A transfer out without its destination is refused in words naming the field.
    auto *out = OpenIn<TStore_FrmDocTransOut>("MnuStoreTransOut", 1);
    ASSERT_NE(out, nullptr);
    Line(out, ItemId("1001"), "10");
    Line(out, ItemId("1002"), "4");
    Shown.clear();
    out->DoCtrlKey('S');
    Settle();
    EXPECT_EQ(out->Doc()->DocId(), 0);
    EXPECT_TRUE(WasShown(QStringLiteral("TransNoOtherStore"))) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ShownHolds(Arabic() ? QStringLiteral("إلى مستودع") : QStringLiteral("To store")));
    // Given it, the transfer is saved; a second one follows.
    QComboBox *to = out->cmbOtherStore;
    to->setCurrentIndex(to->findData(second));
    emit to->activated(to->currentIndex());
    out->DoCtrlKey('S');
    Settle();
    const qint64 first = out->Doc()->DocId();
    ASSERT_GT(first, 0) << Shown.join(QLatin1Char('|')).toStdString();
    out->DoCtrlKey('N');
    Settle();
    Line(out, ItemId("1002"), "6");
    to->setCurrentIndex(to->findData(second));
    emit to->activated(to->currentIndex());
    out->DoCtrlKey('S');
    Settle();
    const qint64 next = out->Doc()->DocId();
    ASSERT_GT(next, first) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();
    EXPECT_EQ(Stock("1001", 1), QStringLiteral("20"));
    // The year close will not run while they wait, and says how to settle each.
    {
        TYearCloser c(AppBaseEngine->DbEngine());
        QStringList errors;
        c.OnNotifyError = [&](const QString &T) { errors << T; };
        EXPECT_FALSE(c.EndYear(c.GetWorkDb(), c.GetWorkDb() + QStringLiteral("_next"), 0));
        const QString said = errors.join(QLatin1Char('|'));
        for (qint64 id : {first, next})
            EXPECT_TRUE(said.contains(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id))))
                << said.toStdString();
        EXPECT_TRUE(said.contains(Arabic() ? QStringLiteral("مراجعة التحويلات") : QStringLiteral("Transfers Review")))
            << said.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(c.GetWorkDb() + QStringLiteral("\\_next"))),
                  QString());
    }
    EXPECT_EQ(Stock("1002", 1), QStringLiteral("10"));

    // In the second store the first is received by "New from document" (the document
    // search answers with it), every line sent on the screen and saved.
    auto *in = OpenIn<TStore_FrmDocTransIn>("MnuStoreTransIn", second);
    ASSERT_NE(in, nullptr);
    {
        ScopedHook<TGetOtherDocIdFunc> pick;
        pick.Install(FGetOtherDocId, [first](TModule *, int, int, qint64 &Id) {
            Id = first;
            return true;
        });
        in->MnuNewFromDoc->trigger();
        Settle();
    }
    auto *lines = dynamic_cast<TStoreDoc *>(in->Doc());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Items()->Count(), 2);
    EXPECT_EQ(in->EdtOtherStoreName->text(), Arabic() ? QStringLiteral("المستودع الرئيسي") : QStringLiteral("Main store"));
    Shown.clear();
    in->DoCtrlKey('S');
    Settle();
    const qint64 got = in->Doc()->DocId();
    ASSERT_GT(got, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(WasShown(QStringLiteral("DocDetNotify")) || WasShown(QStringLiteral("DocNotModified")))
        << Shown.join(QLatin1Char('|')).toStdString();
    // The second by its entry in the "From store" list: all its lines, no rows to pick.
    in->DoCtrlKey('N');
    Settle();
    QComboBox *from = in->cmbOtherStore;
    const int at = from->findData(QVariant::fromValue(next));
    ASSERT_GE(at, 0);
    from->setCurrentIndex(at);
    emit from->activated(at);
    Settle();
    EXPECT_EQ(dynamic_cast<TStoreDoc *>(in->Doc())->Items()->Count(), 1);
    in->DoCtrlKey('S');
    Settle();
    EXPECT_GT(in->Doc()->DocId(), got) << Shown.join(QLatin1Char('|')).toStdString();

    // Both stores moved; nothing waits any more.
    EXPECT_EQ(Stock("1001", second), QStringLiteral("10"));
    EXPECT_EQ(Stock("1002", second), QStringLiteral("10"));
    EXPECT_EQ(Stock("1002", 1), QStringLiteral("10"));
    TDbObject db(AppBaseEngine->DbEngine());
    EXPECT_EQ(TStoreTransModule::PendingTransfersTo(second, &db), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(TransState ORDER BY DocId) FROM docs_stores WHERE DocId IN (%1,%2)")
                         .arg(first)
                         .arg(next)),
              QStringLiteral("2,2"));
    EXPECT_EQ(ToSettle(), QString());
}

TEST_P(StockCountTransfersTest, ACountOfPartOfTheStoreKeepsToWhatWasCountedAndTakesSheetsUntilFinished)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    // Three items in the main store: 40 at 8.00, 18 at 18.00, 20 at 12.00.
    Receive(1, {{"1001", "40", 8}, {"1002", "18", 18}, {"1004", "20", 12}});
    // The other items the demo store holds stay as they are too.
    const QString booked = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(si.ItemCode, '=', 0 + ssi.Stock) ORDER BY si.ItemCode) FROM stor_store_items ssi "
        "JOIN stor_items si ON si.ItemId=ssi.ItemId WHERE ssi.StoreId=1 AND ssi.Stock<>0 AND si.ItemCode NOT IN "
        "('1001','1002')");
    const QString before = Scalar(booked);
    const int uncountedAtFirst = Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_store_items WHERE StoreId=1 AND "
                                                       "Stock<>0"))
                                     .toInt()
                                 - 1;
    ASSERT_GE(uncountedAtFirst, 2);
    // The items of the main store no sheet counts, as the question names them: code and
    // stock, ten at most, then how many more.
    const auto uncounted = [this](const QString &Counted) {
        const QStringList all =
            Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(si.ItemCode, ' (', CAST(ssi.Stock AS DOUBLE), ')') ORDER BY si.ItemCode "
                                  "SEPARATOR '|') FROM stor_store_items ssi JOIN stor_items si ON si.ItemId=ssi.ItemId "
                                  "WHERE ssi.StoreId=1 AND ssi.Stock<>0 AND si.ItemCode NOT IN (%1)")
                       .arg(Counted))
                .split(QLatin1Char('|'));
        QStringList shown = all.mid(0, 10);
        if (all.size() > 10)
            shown << QStringLiteral("… (+%1)").arg(all.size() - 10);
        return shown.join(Arabic() ? QStringLiteral("، ") : QStringLiteral(", "));
    };

    auto *f = dynamic_cast<TStore_FrmDocFormInventoryNew *>(ClickMenu(QStringLiteral("MenuInventory")));
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    f->DoCtrlKey('S');
    Settle();
    const qint64 count = f->Doc()->DocId();
    ASSERT_GT(count, 0) << Shown.join(QLatin1Char('|')).toStdString();
    TStore_FrmDocSubInventory *sheet = f->SubForm();
    ASSERT_NE(sheet, nullptr);
    Line(sheet, ItemId("1001"), "41");
    sheet->DoCtrlKey('S');
    Settle();
    ASSERT_GT(sheet->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // Finish: the items not counted are named, each with its stock, with what taking them as 0
    // would write off; Cancel goes back to counting.
    const QString question = MsgText(QStringLiteral("NotifyInventUncountedItems"));
    ASSERT_FALSE(question.isEmpty());
    Shown.clear();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbCancel) ? msbCancel : msbOk; };
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    Settle();
    Answer = nullptr;
    // 1002 and 1004 alone are worth 18 x 18.00 + 20 x 12.00 = 564.00.
    const Money others = Money::fromString(Scalar(
        QStringLiteral("SELECT IFNULL(SUM(ROUND(ssi.Stock * ssi.PPrice, 4)), 0) FROM stor_store_items ssi JOIN stor_items "
                       "si ON si.ItemId=ssi.ItemId WHERE ssi.StoreId=1 AND si.ItemCode<>'1001'")));
    EXPECT_GE(others, Money::fromString(QStringLiteral("564")));
    const QString mainStore = Arabic() ? QStringLiteral("المستودع الرئيسي") : QStringLiteral("Main store");
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown[0], question.arg(uncounted(QStringLiteral("'1001'")), mainStore, MoneyOf(others)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InventoryStage FROM doc_inventory WHERE DocId=%1").arg(count)),
              QStringLiteral("0"));

    // Not finished, the count takes a second sheet.
    sheet->DoCtrlKey('N');
    Settle();
    ASSERT_EQ(sheet->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    Line(sheet, ItemId("1002"), "17");
    sheet->DoCtrlKey('S');
    Settle();
    ASSERT_GT(sheet->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->GridSubDocs->CellText(2, 2), sheet->Doc()->Data()->DocCode());

    // Finished with the items counted only, as the question proposes.
    Shown.clear();
    QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
    Settle();
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown[0], question.arg(uncounted(QStringLiteral("'1001','1002'")), mainStore,
                                     MoneyOf(others - Money::fromString(QStringLiteral("324")))));
    EXPECT_EQ(f->pgcInventory->currentWidget(), f->tsCountResult);
    TVStringGrid *g = f->GridResult;
    EXPECT_EQ(g->CellText(1, 1), QStringLiteral("1001"));
    EXPECT_EQ(g->CellText(6, 1), QStringLiteral("1"));
    EXPECT_EQ(g->CellText(1, 2), QStringLiteral("1002"));
    EXPECT_EQ(g->CellText(6, 2), QStringLiteral("-1"));
    EXPECT_EQ(g->CellText(1, 3), QString()) << "only what was counted";
    EXPECT_EQ(f->Totals.Edits[3]->text(), QStringLiteral("18.00"));

    // Settled: the counted items hold what was counted, the rest of the store what it held.
    for (QPushButton *b : {f->BtnSurplus, f->BtnShortage}) {
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
    }
    EXPECT_EQ(Stock("1001", 1), QStringLiteral("41"));
    EXPECT_EQ(Stock("1002", 1), QStringLiteral("17"));
    EXPECT_EQ(Stock("1004", 1), QStringLiteral("20"));
    EXPECT_EQ(Scalar(booked), before);
    EXPECT_EQ(ToSettle(), QString());
}

TEST_P(StockCountTransfersTest, ADeletedCountTakesItsSheetsWithIt)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    Receive(1, {{"1001", "40", 8}});
    auto *f = dynamic_cast<TStore_FrmDocFormInventoryNew *>(ClickMenu(QStringLiteral("MenuInventory")));
    ASSERT_NE(f, nullptr);
    f->DoCtrlKey('S');
    Settle();
    const qint64 count = f->Doc()->DocId();
    ASSERT_GT(count, 0);
    TStore_FrmDocSubInventory *sheet = f->SubForm();
    Line(sheet, ItemId("1001"), "39");
    sheet->DoCtrlKey('S');
    Settle();
    const qint64 first = sheet->Doc()->DocId();
    ASSERT_GT(first, 0);
    Shown.clear();
    f->DoCtrlKey('D');
    Settle();
    EXPECT_TRUE(WasShown(QStringLiteral("MsgDel"))) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Deleted) FROM docs WHERE DocId IN (%1,%2)").arg(count).arg(first)),
              QStringLiteral("1,1"));
    // The sheet's deletion is tracked as its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_tracking WHERE DocId=%1 AND ActionId=%2")
                         .arg(first)
                         .arg(int(duaDelete))),
              QStringLiteral("1"));
    // Nothing of the deleted count waits for the year close, and the store counts again.
    EXPECT_EQ(ToSettle(), QString());
    TYearCloser c(AppBaseEngine->DbEngine());
    c.EndYear(c.GetWorkDb(), c.GetWorkDb(), 0); // refused, but names the databases for the checks
    TDbObject db(AppBaseEngine->DbEngine());
    const QString listed = db.GetValue(QStringLiteral("SELECT COUNT(*) FROM (") + c.GetSqlNotPostedDocuments()
                                       + QStringLiteral(") AS x WHERE x.DocId IN (%1,%2)").arg(count).arg(first))
                               .toString();
    EXPECT_EQ(listed, QStringLiteral("0"));
    EXPECT_TRUE(TInventoryModule::CanAddNewInventory(1, &db));
}

TEST_P(StockCountTransfersTest, AYearWithATransferAndASettledCountClosesWithoutIgnoreAndTheNewPeriodIsWhereTheWorkIs)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const int second = SecondStore();
    ASSERT_GT(second, 1);
    Receive(1, {{"1001", "30", 8}, {"1002", "20", 18}});
    const QString secondCode = Scalar(QStringLiteral("SELECT StoreCode FROM stor_stores WHERE StoreId=%1").arg(second));

    // A transfer out whose destination is typed by its code and left with Tab; a code no
    // store has is refused in words and leaves the box as it was.
    auto *out = OpenIn<TStore_FrmDocTransOut>("MnuStoreTransOut", 1);
    ASSERT_NE(out, nullptr);
    Line(out, ItemId("1001"), "10");
    Shown.clear();
    // The window in front again after the store's question, as the user's next click makes it.
    QApplication::setActiveWindow(Main());
    Settle();
    Type(out->EdtOtherStoreCode, QStringLiteral("99"));
    Key(out->EdtOtherStoreCode, Qt::Key_Tab);
    EXPECT_TRUE(ShownHolds(MsgText(QStringLiteral("TransOutNoStoreCode")).section(QStringLiteral("%1"), 0, 0) + QStringLiteral("99")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(out->EdtOtherStoreCode->text(), QString());
    out->EdtOtherStoreCode->selectAll();
    Type(out->EdtOtherStoreCode, secondCode);
    Key(out->EdtOtherStoreCode, Qt::Key_Tab);
    EXPECT_EQ(out->EdtOtherStoreName->text(), Arabic() ? QStringLiteral("المستودع الثاني") : QStringLiteral("Second store"));
    EXPECT_EQ(out->cmbOtherStore->currentData().toInt(), second);
    out->DoCtrlKey('S');
    Settle();
    const qint64 sent = out->Doc()->DocId();
    ASSERT_GT(sent, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Store2 FROM docs_stores WHERE DocId=%1").arg(sent)), QString::number(second));
    CloseChildren();
    // Received in the second store by the sending store's code typed and left with Tab: the
    // one transfer waiting from it is taken, its lines with it.
    auto *in = OpenIn<TStore_FrmDocTransIn>("MnuStoreTransIn", second);
    ASSERT_NE(in, nullptr);
    QApplication::setActiveWindow(Main());
    Settle();
    Type(in->EdtOtherStoreCode, Scalar(QStringLiteral("SELECT StoreCode FROM stor_stores WHERE StoreId=1")));
    Key(in->EdtOtherStoreCode, Qt::Key_Tab);
    EXPECT_EQ(in->cmbOtherStore->currentData().toLongLong(), sent);
    EXPECT_EQ(dynamic_cast<TStoreDoc *>(in->Doc())->Items()->Count(), 1);
    in->DoCtrlKey('S');
    Settle();
    ASSERT_GT(in->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();

    // A count of the main store finished and settled: one more of 1001 found.
    auto *count = OpenIn<TStore_FrmDocFormInventoryNew>("MenuInventory", 1);
    ASSERT_NE(count, nullptr);
    count->DoCtrlKey('S');
    Settle();
    Line(count->SubForm(), ItemId("1001"), "21");
    count->SubForm()->DoCtrlKey('S');
    Settle();
    QTest::mouseClick(count->BtnFinish, Qt::LeftButton);
    Settle();
    QTest::mouseClick(count->BtnSurplus, Qt::LeftButton);
    Settle();
    ASSERT_EQ(Stock("1001", 1), QStringLiteral("21")) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();
    ASSERT_EQ(ToSettle(), QString());

    // The close: no page of unposted documents (the stores' documents make no entry), and
    // Ignore is never pressed.
    const QString oldDb = DbName;
    const QString newDb = DbName + QStringLiteral("n");
    const auto dropNew = qScopeGuard([&] {
        CloseChildren();
        StopProgram();
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(newDb));
    });
    const int end = Setting(QStringLiteral("EndDate")).toInt();
    {
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        Settle();
        const std::vector<quint8> &flow = f->Flow();
        EXPECT_EQ(std::count(flow.begin(), flow.end(), quint8(TJoin_FrmEndInterval::pgNotPosted)), 0)
            << "stores documents asked to be posted";
        for (int step = 0; step < 12 && f && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step)
            f->btnNextClick();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
        f->EdtAccCode->setFocus();
        f->EdtAccCode->selectAll();
        QTest::keyClicks(f->EdtAccCode, Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE OrderCode LIKE "
                                                               "'0102%' AND SubCount=0 ORDER BY OrderCode LIMIT 1")));
        QTest::keyClick(f->EdtAccCode, Qt::Key_Return);
        ASSERT_NE(f->CloseAccId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        f->ChkFinalRep->setChecked(true);
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        f->EdtNewDb->setText(newDb);
        f->btnNextClick();
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress));
        Shown.clear();
        f->btnNextClick();
        Settle();
        EXPECT_FALSE(f) << "the close did not end: " << Shown.join(QLatin1Char('|')).toStdString();
        delete f.data();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM `%1`.admn_settings WHERE SettingName='Closed'").arg(oldDb)),
              QStringLiteral("1"));
    // The stores' documents of the closed year are as they were: nothing marked posted.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(Posted) FROM docs WHERE MainType=2 AND DocTypeId NOT IN (202)")),
              QStringLiteral("0"));

    // The program started again: the log-in proposes the new period's database, the closed
    // one one choice away.
    const QString prefix = AppBaseHelper->GetDatabaseId();
    CloseChildren();
    StopProgram();
    QString proposed;
    bool closedListed = false;
    LogInWindow = [&](TAppBaseHelper *) {
        auto *l = MakeForm<TFrm_LogIn>();
        l->show();
        Settle();
        proposed = l->CmDbs->currentText().toLower();
        closedListed = l->CmDbs->findText(oldDb.mid(prefix.size()), Qt::MatchFixedString) >= 0;
        QRadioButton *lang = Arabic() ? l->RadArabic : l->RadEnglish;
        if (!lang->isChecked())
            QTest::mouseClick(lang, Qt::LeftButton, {}, QPoint(4, lang->height() / 2));
        Type(l->Edt_Name, newco::DemoUser);
        Type(l->Edt_Password, newco::DemoPassword);
        QTest::keyClick(l->Edt_Password, Qt::Key_Return);
        Settle();
        const bool loggedIn = l->MyResult == 1;
        delete l;
        return loggedIn;
    };
    StartProgram();
    ASSERT_NE(Main(), nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(proposed, newDb.mid(prefix.size()));
    EXPECT_TRUE(closedListed);
    ASSERT_EQ(AppBaseHelper->GetWorkDbName().toLower(), newDb.mid(prefix.size()));

    // The new period starts the day after the closed one ended, after today: the approval
    // and posting wizards propose its first day, not today.
    const int start = end + 1;
    ASSERT_GT(start, TodayDayNumber());
    auto *approval = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevew")));
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->dpToDate->GetMyDate(), start);
    CloseChildren();
    auto *posting = dynamic_cast<TJoin_FrmPost *>(ClickMenu(QStringLiteral("MnuMakeEntry")));
    ASSERT_NE(posting, nullptr);
    EXPECT_EQ(posting->dpToDate->GetMyDate(), start);
    CloseChildren();

    // The stock value asked for today, a day of the closed year, is refused in words naming
    // the closed database; on the period's own days it reads the new period's stock.
    auto *value = dynamic_cast<TStore_FrmRepStorItemsVal *>(ClickMenu(QStringLiteral("MnuRepStoreFund")));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->dpToDate->GetMyDate(), start);
    value->CmbStores->setCurrentIndex(value->CmbStores->findData(1));
    value->dpToDate->SetMyDate(TodayDayNumber());
    {
        int searched = 0;
        ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> search(
            FDoSearchForItemCond, [&searched](QWidget *, TStoreItemSearchParams *) {
                ++searched;
                return false;
            });
        Shown.clear();
        QTest::mouseClick(value->BtnDisplayReport, Qt::LeftButton);
        Settle();
        EXPECT_EQ(searched, 0) << "the items were asked for";
    }
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown[0], MsgText(QStringLiteral("RepDateBeforePeriod"))
                            .arg(DateToStr(TodayDayNumber()), DateToStr(start), oldDb.mid(prefix.size())));
    value->dpToDate->SetMyDate(start);
    AnswerItemSearch(QStringLiteral("1001"));
    QTest::mouseClick(value->BtnDisplayReport, Qt::LeftButton);
    Settle();
    EXPECT_EQ(value->Grid1->CellText(0, 1), QStringLiteral("1001"));
    EXPECT_EQ(value->Grid1->CellText(3, 1), QStringLiteral("21")) << "the stock the closed year carried";
    CloseChildren();
    // The trial balance up to a day of the closed year says so too.
    auto *balance = dynamic_cast<TAcc_FrmRepAccBalance *>(ClickMenu(QStringLiteral("MnuAccBalance2")));
    ASSERT_NE(balance, nullptr);
    balance->Period->ChkTo->setChecked(true);
    balance->Period->EdtTo->SetMyDate(TodayDayNumber());
    Shown.clear();
    QTest::mouseClick(balance->BtnDisplayReport, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Shown, QStringList{MsgText(QStringLiteral("RepDateBeforePeriod"))
                                     .arg(DateToStr(TodayDayNumber()), DateToStr(start), oldDb.mid(prefix.size()))});
    // Up to the closed year's last day it reads the balances the close opened the year with.
    balance->Period->EdtTo->SetMyDate(end);
    Shown.clear();
    QTest::mouseClick(balance->BtnDisplayReport, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Shown, QStringList());
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, StockCountTransfersTest, ::testing::Values(loLatin, loArabic),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(StockCountTransfersTest);

} // namespace stockrooms
