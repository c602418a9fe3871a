// The stock lists on the fixture company: the movement totals of chosen items in a store, the
// units, the items with their prices, the reorder report and the reorder notice at start.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "StockRepTest.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "fixture/CompanyTotals.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reports/stock/ItemTransForm.h"
#include "reports/stock/StockListForms.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"

namespace {

using namespace companyfx;
using namespace stockreptest;

using StockListsTest = StockRepTest;

TEST_F(StockListsTest, TheMovementTotalsOfTheChosenItemsInAStore)
{
    auto *f = Open<TStore_FrmItemsTrans>();
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
    SetPeriod(f->Period, StockDayI1, StockDayI2);
    AnswerItemSearch(QStringLiteral("I20"));
    f->BtnDisplayReport->click();
    // Items 201 to 204; the one sold later (201) has nothing up to the period's end.
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I202", "Tea", "T-1", "36", "0", "23", "13", "Piece"},
                                                      {"I203", "Weighed rice", "", "2.75", "0", "0", "2.75", "Kg"},
                                                      {"I204", "Batch medicine", "", "18", "0", "4", "14", "Piece"}}));
    EXPECT_EQ(f->FooterTexts().mid(1, 4), (QStringList{"56.75", "0", "27", "29.75"}));

    // "All items" lists the chosen items without movement too.
    f->ChkAllItems->setChecked(true);
    AnswerItemSearch(QStringLiteral("I20"));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->RowCount() - 1, 4);
    EXPECT_EQ(GridRows(f->Grid1).value(0), (QStringList{"I201", "Item 201", "", "0", "0", "0", "0", "Piece"}));

    // A cancelled search shows nothing new and says nothing.
    guitest::ScriptedMsgBox msgs;
    AnswerItemSearch(QString());
    const int statements = StatementsDuring([&] { f->BtnDisplayReport->click(); });
    EXPECT_EQ(statements, 0);
    EXPECT_TRUE(msgs.calls.empty());
    EXPECT_EQ(f->Grid1->RowCount() - 1, 4);

    // A double click opens the item's movement in the store over the period.
    f->Grid1->FocusCell(0, 2, true);
    emit f->Grid1->OnDblClick(f->Grid1);
    TStore_FrmItemTrans *t = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<TStore_FrmItemTrans *>(w))
            t = x;
    ASSERT_NE(t, nullptr);
    Forms.emplace_back(t);
    EXPECT_EQ(t->ItemId, quint32(ItemTea));
    EXPECT_EQ(t->StoreId, int(Store1));
    EXPECT_EQ(t->Fd, StockDayI1);
    EXPECT_EQ(t->Grid1->CellText(8, 1), QStringLiteral("36"));
}

TEST_F(StockListsTest, UnitsAndItemPrices)
{
    auto *u = Open<TStore_FrmRepUnits>();
    u->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(u->Grid1), (QList<QStringList>{{"1", "حبة", "Piece"}, {"2", "كرتون", "Box"}, {"3", "كيلو", "Kg"}}));

    auto *g = Open<TStore_FrmRepGroups>();
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_it_groups (GroupId, GroupCode, GroupNameA, GroupNameL, Deleted) "
                                  "VALUES (1, '1', 'مشروبات', 'Drinks', 0), (2, '2', 'قديمة', 'Old', 1)")),
              1);
    g->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(g->Grid1), (QList<QStringList>{{"1", "مشروبات", "Drinks"}}));

    auto *i = Open<TStore_FrmRepItems>();
    AnswerItemSearch(QStringLiteral("I202"));
    i->BtnDisplayReport->click();
    ASSERT_EQ(i->Grid1->RowCount() - 1, 1);
    const QStringList row = GridRows(i->Grid1).value(0);
    EXPECT_EQ(row.mid(0, 4), (QStringList{"I202", "Tea", "T-1", "Piece"}));
    EXPECT_EQ(row.value(4), MoneyFmtPrice(3));
    EXPECT_EQ(row.value(9), MoneyFmtPrice(2));
}

TEST_F(StockListsTest, TheReorderReportNeedsAStore)
{
    guitest::ScriptedMsgBox msgs({msbOk});
    auto *f = Open<TStore_FrmItemsReorder>();
    EXPECT_EQ(f->CmbStores->currentIndex(), -1);
    const int statements = StatementsDuring([&] { f->BtnDisplayReport->click(); });
    EXPECT_EQ(statements, 0);
    ASSERT_EQ(msgs.calls.size(), 1u);
    EXPECT_EQ(msgs.calls[0].Msg, QStringLiteral("Please select a store"));
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I202", "Tea", "T-1", "15", "13", "2", "Piece"}}));
}

TEST_F(StockListsTest, TheReorderNoticeAtStart)
{
    ASSERT_TRUE(FItemsReorderNotify);
    // Closes a notice that shows and says so.
    const auto shown = [](QStringList *Rows, QString *Store) {
        bool *seen = new bool(false);
        QTimer::singleShot(0, qApp, [=] {
            if (auto *n = qobject_cast<TStore_FrmReorderNotify *>(QApplication::activeModalWidget())) {
                *seen = true;
                if (Store)
                    *Store = n->EdtStoreName->text();
                if (Rows)
                    for (const QStringList &r : GridRows(n->Grid1))
                        *Rows << r.join(QLatin1Char('|'));
                n->BtnClose->click();
            }
        });
        return std::unique_ptr<bool>(seen);
    };
    const auto run = [&](QStringList *Rows = nullptr, QString *Store = nullptr) {
        auto seen = shown(Rows, Store);
        FItemsReorderNotify();
        QCoreApplication::processEvents();
        return *seen;
    };
    // Off unless the setting is exactly "1".
    EXPECT_FALSE(run());
    Env->Helper()->Settings().SetValues(QStringLiteral("StartNotifyReorder"), QStringLiteral("1"));
    QStringList rows;
    QString store;
    EXPECT_TRUE(run(&rows, &store));
    EXPECT_EQ(store, QStringLiteral("Main store"));
    EXPECT_EQ(rows, (QStringList{"I202|Tea|T-1|15|13|2|Piece"}));
    // The user's first store has nothing at its reorder level: no notice.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_users_data WHERE UserId=%1 AND DataTypeId=3 AND DataId=1").arg(User)),
              1);
    Env->Helper()->GetHelperUser()->Load(int(User));
    EXPECT_FALSE(run());
}


// Each menu entry of the stock reports opens its window, whose form id is its stored row's.
TEST_F(StockListsTest, EachMenuEntryOpensItsWindow)
{
    QMap<QString, int> seeded;
    if (auto rs = Engine->CreateRecordSet(QString(), QStringLiteral("SELECT FormClass, FormId FROM admn_forms WHERE "
                                                                    "ModuleId=2 AND FormId IN (220, 221, 222, 223, 224, "
                                                                    "229, 231, 233)")))
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            seeded.insert(rs->GetValue(r, 0).toString(), rs->GetValue(r, 1).toInt());
    ASSERT_EQ(seeded.size(), 8);
    int inMenu = 0;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (!seeded.contains(cls))
            continue;
        ++inMenu;
        SCOPED_TRACE(cls.toStdString());
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), cls);
        auto *f = dynamic_cast<report::TBaseRepFormCore *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(int(f->FormId()), seeded.value(cls));
        EXPECT_FALSE(f->windowTitle().isEmpty());
        w->close();
    }
    EXPECT_EQ(inMenu, 8);
}

} // namespace

namespace {

// An older company database gets the movement's index from its start-up step and the
// windows' rows from the report texts' step; running them again changes nothing.
TEST_F(StockListsTest, TheStartUpStepAddsTheIndexAndTheWindowRows)
{
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE doc_det DROP INDEX IX_doc_det_item_store")), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId IN (220, 221)")), 1);
    const QString index = QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                         "information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND "
                                         "TABLE_NAME='doc_det' AND INDEX_NAME='IX_doc_det_item_store'");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TStoreReports.UpgradeStockReports")));
        ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TGnrl_FrmBaseRepGrid.UpgradeWindowTexts")));
        EXPECT_EQ(Scalar(index), QStringLiteral("ItemId,StoreId,DetId"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(FormClass ORDER BY FormId) FROM admn_forms WHERE FormId "
                                        "IN (220, 221)")),
                  QStringLiteral("TStore_FrmItemTrans,TStore_FrmItemsTrans"));
    }
}

} // namespace

namespace {

// The item search's condition carries typed text: the statement is filled in one pass, so a
// name that looks like a placeholder stays as typed.
// Arabic typed into the filters: the store by its Arabic name, the items by theirs.
TEST_F(StockListsTest, ArabicTypedIntoTheFilters)
{
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmItemsTrans>();
    f->CmbStores->setFocus();
    guitest::typeText(f->CmbStores, QStringLiteral("المستودع الث"));
    ASSERT_EQ(f->CmbStores->currentData().toInt(), int(Store2));
    AnswerItemSearch(QString(), QStringLiteral("شاي"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f->Grid1), (QList<QStringList>{{"I202", "شاي", "T-1", "0", "6", "0", "6", "حبة"}}));

    auto *r = Open<TStore_FrmItemsReorder>();
    r->CmbStores->setFocus();
    guitest::typeText(r->CmbStores, QStringLiteral("المستودع الر"));
    ASSERT_EQ(r->CmbStores->currentData().toInt(), int(Store1));
    r->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(r->Grid1).value(0).value(1), QStringLiteral("شاي"));
}

// A display with the server stopped leaves neither the rows nor the totals of the one before.
TEST_F(StockListsTest, AStoppedServerLeavesNoTotalsOfTheDisplayBefore)
{
    guitest::ScriptedMsgBox msgs({msbOk, msbOk, msbOk});
    auto *f = Open<TStore_FrmItemsTrans>();
    f->CmbStores->setCurrentIndex(f->CmbStores->findData(int(Store1)));
    SetPeriod(f->Period, StockDayI1, StockDayI2);
    AnswerItemSearch(QStringLiteral("I202"));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->FooterTexts().value(3), QStringLiteral("23"));
    ServerDown();
    // The item search itself cannot list from a stopped server: the condition is kept.
    f->SearchTmpSql = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE (si.ItemCode = 'I202')");
    f->DisplayReport();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_TRUE(f->Grid1->CellText(0, 1).isEmpty());
    EXPECT_EQ(f->FooterTexts().mid(1, 4), (QStringList{"0", "0", "0", "0"}));
    ServerBack();
}

TEST_F(StockListsTest, TypedTextInTheItemConditionIsNotFilledAgain)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='$FromDate $Sort' WHERE ItemId=%1").arg(ItemBatch)), 1);
    const QString cond =
        QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE (si.ItemNameL = '$FromDate $Sort')");
    const QString sql = StoreEngine::GetItemsTransSql(cond, int(Store1), StockDayI1, StockDayI2, false);
    EXPECT_TRUE(sql.contains(QStringLiteral("'$FromDate $Sort'"))) << sql.toStdString();
    auto rs = Engine->CreateRecordSet(QString(), sql);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 1);
    EXPECT_EQ(rs->GetValue(0, 0).toString(), QStringLiteral("I204"));
}

} // namespace
