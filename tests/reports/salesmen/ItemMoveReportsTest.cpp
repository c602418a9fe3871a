// The movement totals of the picked items in a store, by kind, and those of the consignment
// stores, on the fixture company. Store 1 from dayOf(2, 1) to dayOf(7, 31), in pieces:
//   I202 tea:   36 before (receipts of 24 and 12); out: the transfer of 6, the issues of 5 and
//               12; 13 at the end
//   I203 rice:  2.75 kg before, nothing in the period: 2.75
//   I211 pen:   purchase P1 10, sales S1 2 and S4 1, the return R1 1: 8
//   I212 book:  purchase P1 10, sale S1 1, the purchase return PR1 2: 7

#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include "SalesmenWinTest.h"
#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/ReportAreas.h"
#include "reports/salesmen/ItemMoveForms.h"
#include "stores/ItemSearch.h"
#include "stores/StoreEngine.h"
#include "support/PdfText.h"

namespace {

using namespace companyfx;

class ItemMoveReportsTest : public SalesmenWinTest
{
protected:
    void SetUp() override
    {
        SalesmenWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        registerStockReports();
        Search.Install(FDoSearchForItemCond, [this](QWidget *, TStoreItemSearchParams *P) {
            ++Searches;
            *P->SearchSql = Cond;
            return !Cond.isEmpty();
        });
    }
    void TearDown() override
    {
        Search.Reset();
        ServerBack();
        UseLanguage(loLatin);
        SalesmenWinTest::TearDown();
    }
    TSale_FrmRepItemTransTot *Totals(int From, int To)
    {
        auto *f = Open<TSale_FrmRepItemTransTot>();
        SetComboValue(f->CmbStores, Store1);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
    // Store 9 held for customer 101, which received 5 pens by a transfer on dayOf(3, 1).
    void ConsignmentStore()
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId, "
                                      "CustId) VALUES (9, 'K9', 'مخزن أمانات', 'Consignment', 1, 101)")),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (993001, 203, 2, 'K-1', %1, 1, 0, "
                                      "'', '')")
                           .arg(dayOf(3, 1))),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, "
                                      "UnitPrice, UnitCost) VALUES (993001, 9, 211, 1, 1, 5, 1, 0, 60)")),
                  1);
    }

    QString Cond = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE si.ItemId IN (202, 203, 211, 212)");
    int Searches = 0;
    ScopedHook<std::function<bool(QWidget *, TStoreItemSearchParams *)>> Search;
};

TEST_F(ItemMoveReportsTest, WhatCameInAndWentOutByKind)
{
    auto *f = Totals(dayOf(2, 1), dayOf(7, 31));
    EXPECT_EQ(f->StoreId, int(Store1));
    EXPECT_EQ(Cells(f, 0, 12), (QStringList{"I202|Tea|36|0|0|0|0|6|0|0|17|13|Piece",
                                            "I203|Weighed rice|2.75|0|0|0|0|0|0|0|0|2.75|Kg",
                                            "I211|Pen|0|0|10|1|0|0|3|0|0|8|Piece",
                                            "I212|Notebook|0|0|10|0|0|0|1|2|0|7|Piece"}));
    // From the first day: the receipts are additions; the end is the stock of the day.
    f = Totals(0, dayOf(3, 31));
    EXPECT_EQ(Cells(f, 0, 12).value(0), QStringLiteral("I202|Tea|0|0|0|0|36|6|0|0|5|25|Piece"));
    // The stock at the end of the year is the store's stock.
    f = Totals(dayOf(1, 1), YearEnd);
    EXPECT_EQ(f->CellText(11, 0), QString::number(TeaStore1));

    // The transfer's other side in store 2.
    SetComboValue(f->CmbStores, Store2);
    Cond = QStringLiteral("SELECT si.ItemId FROM stor_items AS si WHERE si.ItemId = 202");
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 0, 12), QStringList{"I202|Tea|0|6|0|0|0|0|0|0|0|6|Piece"});
}

TEST_F(ItemMoveReportsTest, NoStoreNoSearchAndACancelledSearchKeepsTheRows)
{
    auto *f = Totals(dayOf(2, 1), dayOf(7, 31));
    ASSERT_EQ(Rows(f), 4);
    EXPECT_EQ(Searches, 1);
    Cond.clear();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 4);
    EXPECT_EQ(Searches, 2);
    f->CmbStores->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Searches, 2);
    EXPECT_TRUE(Shown.isEmpty());
    // The control flag is not offered.
    EXPECT_TRUE(f->CmbFlags->isHidden());
    EXPECT_GT(f->CmbFlags->count(), 0);
}

TEST_F(ItemMoveReportsTest, GroupCaptionsOnScreenAndInPrint)
{
    auto *f = Totals(dayOf(2, 1), dayOf(7, 31));
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(2)->Width(), f->SumOfGridColWidths(3, 6));
    // A group whose columns are all hidden loses its caption.
    f->Grid1->Columns()->Items(2)->SetVisible(false);
    f->RepGridColsChanged();
    EXPECT_FALSE(f->HeaderGrid->Columns()->Items(1)->Visible());
    EXPECT_TRUE(f->HeaderGrid->Columns()->Items(2)->Visible());
    f->Grid1->Columns()->Items(2)->SetVisible(true);
    f->RepGridColsChanged();
    EXPECT_TRUE(f->HeaderGrid->Columns()->Items(1)->Visible());

    const QString pdf = PdfText(f);
    for (const QString &s : {QStringLiteral("Supplied"), QStringLiteral("Outgoing"), QStringLiteral("Previous"),
                             QStringLiteral("Store : ") + f->CmbStores->currentText(), QStringLiteral("Weighed rice"),
                             QStringLiteral("2.75")})
        EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
    UseLanguage(loArabic);
    auto *a = Totals(dayOf(2, 1), dayOf(7, 31));
    const QString ar = Flat(PdfText(a));
    for (const QString &s : {QStringLiteral("الوارد"), QStringLiteral("المنصرف"), QStringLiteral("المخزن:")})
        EXPECT_TRUE(ar.contains(Flat(s))) << s.toStdString() << "\n" << ar.toStdString();
}

TEST_F(ItemMoveReportsTest, TheConsignmentStoresOnly)
{
    ConsignmentStore();
    auto *f = Open<TSale_FrmItemsTrans>();
    EXPECT_EQ(f->FormId(), 3070u);
    ASSERT_EQ(f->CmbStores->count(), 1);
    EXPECT_EQ(f->CmbStores->itemData(0).toInt(), 9);
    EXPECT_EQ(f->CmbStores->currentIndex(), -1);
    // No store chosen: said, and nothing shown.
    f->BtnDisplayReport->click();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(f->GetData(), nullptr);
    f->CmbStores->setCurrentIndex(0);
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->Grid1->CellText(0, 1), QStringLiteral("I211"));
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("5"));
    EXPECT_EQ(f->Grid1->CellText(6, 1), QStringLiteral("5"));
    // The printed report names the store.
    const QString pdf = testpdf::PrintedText([f](const auto &Pdf) { f->PrintReport(Pdf); });
    EXPECT_TRUE(pdf.contains(QStringLiteral("Store : Consignment"))) << pdf.toStdString();
    // Before the transfer there was nothing there.
    f->Period->ChkTo->setChecked(true);
    f->Period->EdtTo->SetMyDate(dayOf(2, 28));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->GetData()->RowCount(), 0);

    // Every consignment store together, without the own stores' movements.
    const QString sql = StoreEngine::GetItemsTransSqlConsig(Cond, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ItemCode, '=', ROUND(Balance))) FROM (%1) AS t").arg(sql)),
              QStringLiteral("I211=5"));

    // The window opens by its class name.
    QWidget *w = Env->Helper()->ShowFormX(QStringLiteral("TSale_FrmItemsTrans"), nullptr);
    ASSERT_NE(w, nullptr);
    Forms.emplace_back(w);
    EXPECT_FALSE(w->windowTitle().isEmpty());
}

TEST_F(ItemMoveReportsTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepItemTransTot")});
    ConsignmentStore();
    UseLanguage(loArabic);
    auto *f = Open<TSale_FrmRepItemTransTot>();
    EXPECT_EQ(f->HeaderGrid->Columns()->Items(3)->Caption(), QStringLiteral("المنصرف"));
    f->CmbStores->setFocus();
    guitest::typeText(f->CmbStores, QStringLiteral("مخزن' \\%"));
    SetPeriod(f, dayOf(2, 1), dayOf(7, 31));
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), -1);
    auto *c = Open<TSale_FrmItemsTrans>();
    EXPECT_EQ(c->CmbStores->itemText(0), QStringLiteral("مخزن أمانات"));
    c->CmbStores->setFocus();
    guitest::typeText(c->CmbStores, QStringLiteral("أمانات' \\%"));

    SetComboValue(f->CmbStores, Store1);
    c->CmbStores->setCurrentIndex(0);
    ServerDown();
    f->BtnDisplayReport->click();
    c->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    ServerBack();
    f->BtnDisplayReport->click();
    c->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 4);
    EXPECT_EQ(f->CellText(1, 2), QStringLiteral("قلم"));
    ASSERT_NE(c->GetData(), nullptr);
    EXPECT_EQ(c->GetData()->RowCount(), 1);
    const QString ar = Flat(testpdf::PrintedText([c](const auto &Pdf) { c->PrintReport(Pdf); }));
    EXPECT_TRUE(ar.contains(Flat(QStringLiteral("مخزن أمانات")))) << ar.toStdString();
}

} // namespace
