// Stock between rooms on the demo company, through the program's windows: a count of the
// main store finished and settled (one item found above its book stock, one below), after
// which the store holds what was counted, its value moved by the differences at cost and
// the surplus and shortage documents refer to the count; a second count of the store refused
// while the first is open, naming it; a transfer out refused in words without its
// destination; transfers to a second store received from the transfer in window, by "New
// from document" and by its "From store" list, taking every line sent.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "DemoDayTest.h"
#include "accounts/FinalAccounts.h"
#include "appcore/admin/AdminEngine.h"
#include "documents/CustomModule.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/ScopedHook.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreTrans.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/TransferForms.h"
#include "stores/forms/UserStores.h"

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

    // Settled: each button makes its document from the result and says so.
    for (QPushButton *b : {f->BtnSurplus, f->BtnShortage}) {
        Shown.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        EXPECT_TRUE(WasShown(QStringLiteral("NotifyEndInventory"))) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ShownHolds(MsgText(QStringLiteral("NotifyInventSettled")).section(QStringLiteral("%s"), 1)))
            << Shown.join(QLatin1Char('|')).toStdString();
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

INSTANTIATE_TEST_SUITE_P(Languages, StockCountTransfersTest, ::testing::Values(loLatin, loArabic),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });

} // namespace stockrooms
