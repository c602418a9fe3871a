// The lines sent by transfer between stores on the fixture company (tea, 6 pieces from store
// 1 to store 2 on StockDayT1): each direction with the stores that took part in it, the
// refusals, the period, the document a row opens, and the report in Arabic and printed.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StockReportWinTest.h"
#include "appcore/AppBaseHelper.h"
#include "fixture/CompanyTotals.h"
#include "foundation/Money.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StoreTransferForm.h"

namespace {

using namespace companyfx;

class StoreTransferTest : public stockreptest::StockReportWinTest
{
protected:
    static void Choose(TStore_FrmRepTransfares *F, int Store)
    {
        F->CmbStores->setCurrentIndex(F->CmbStores->findData(Store));
        F->CmbStoresChange();
    }
    static QStringList Items(const QComboBox *C)
    {
        QStringList l;
        for (int i = 0; i < C->count(); ++i)
            l << C->itemText(i);
        return l;
    }
    // The transfer-out's id and number.
    qint64 OutId() { return Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=205")).toLongLong(); }
    QString OutCode() { return Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocTypeId=205")); }
};

// Outgoing from store 1: store 2 alone (no "All" over one entry); incoming to store 1: none
// (store 1 received nothing, though the transfer-in of store 2 names it); incoming to store 2:
// store 1. Both ways show the one line; a row opens its transfer-out.
TEST_F(StoreTransferTest, EachDirectionListsTheStoresThatTookPartInIt)
{
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET UnitPrice=2.5 WHERE DocId=%1").arg(OutId())), 1);
    auto *f = Open<TStore_FrmRepTransfares>();
    EXPECT_TRUE(f->rbFromStore->isChecked());
    EXPECT_EQ(f->LblStore1->text(), f->rbFromStore->text());
    EXPECT_EQ(f->LblStore2->text(), f->rbToStore->text());
    EXPECT_EQ(Items(f->CmbStores), (QStringList{"All", "Main store", "Second store"}));
    EXPECT_EQ(Items(f->CmbStores2), (QStringList{"All"}));
    const QString row = DateToStr(StockDayT1, 0) + "|" + OutCode() + "|I202|Tea|T-1|6|Piece|" + MoneyFmtPrice(2.5)
                        + "|15.00";

    Choose(f, Store1);
    EXPECT_EQ(Items(f->CmbStores2), (QStringList{"Second store"}));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 9), (QStringList{row}));
    EXPECT_EQ(f->FooterText(1), QStringLiteral("15.00"));
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 205);
    EXPECT_EQ(Asked[0].Id, OutId());
    EXPECT_EQ(Asked[0].Params, (QVariantList{QStringLiteral("S"), int(Store1)}));

    f->rbToStore->click();
    EXPECT_EQ(f->LblStore1->text(), f->rbToStore->text());
    EXPECT_EQ(Items(f->CmbStores2), (QStringList{"All"}));
    Choose(f, Store1);
    EXPECT_TRUE(Items(f->CmbStores2).isEmpty());
    Choose(f, Store2);
    EXPECT_EQ(Items(f->CmbStores2), (QStringList{"Main store"}));
    f->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(f, 9), (QStringList{row}));
    EXPECT_TRUE(Shown.isEmpty());
    // Printed: both stores, the line and its value.
    const QString pdf = Flat(PdfText(f));
    for (const QString &w : {QStringLiteral("Incomingtostore:Secondstore"), QStringLiteral("Outgoingfromstore:Mainstore"),
                             QStringLiteral("Tea"), QStringLiteral("15.00")})
        EXPECT_TRUE(pdf.contains(w)) << w.toStdString() << "\n" << pdf.toStdString();

    // A period without the transfer.
    SetPeriod(f, StockDayT1 + 1, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    SetPeriod(f, StockDayT1, StockDayT1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 1);
    // Days typed in the Hijri calendar select their Gregorian days.
    {
        ScopedHook<bool> hijri(IsHijriDate, true);
        ScopedHook<bool> canHijri(CanHijriDate, true);
        SetPeriod(f, Date_J2H(StockDayT1), Date_J2H(StockDayT1));
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), 1);
        SetPeriod(f, Date_J2H(StockDayT1 + 1), 0);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), 0);
    }
}

// "All" on both sides, and the same store on both, are refused with their messages.
TEST_F(StoreTransferTest, NoStoreOrTheSameStoreIsRefused)
{
    auto *f = Open<TStore_FrmRepTransfares>();
    f->BtnDisplayReport->click();
    f->rbToStore->click();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    // One store and all the others is a report: store 1 received nothing.
    Choose(f, Store1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    // The same store on both sides (a list that names it).
    f->CmbStores2->addItem(QStringLiteral("Main store"), int(Store1));
    f->CmbStores2->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Shown, (QStringList{"Please choose Outgoing from store: ", "Please choose Incoming to store: ",
                                  "The source store is the destination store"}));
    EXPECT_EQ(Rows(f), 0);
}

// In Arabic: the captions and store names, the chosen stores kept over a language change, the
// printed stores, period and line; Arabic typed into the lists; the server stopped.
TEST_F(StoreTransferTest, InArabicPrintedAndWithTheServerStopped)
{
    auto *f = Open<TStore_FrmRepTransfares>();
    Choose(f, Store1);
    UseLanguage(loArabic);
    f->SetLang(loArabic);
    EXPECT_EQ(f->LblStore1->text(), QStringLiteral("صادر من مستودع"));
    EXPECT_EQ(f->CmbStores->currentText(), QStringLiteral("المستودع الرئيسي"));
    EXPECT_EQ(f->CmbStores2->currentText(), QStringLiteral("المستودع الثاني"));
    EXPECT_EQ(f->CmbStores->itemText(0), QStringLiteral("الكل"));
    SetPeriod(f, StockDayT1 - 5, StockDayT1 + 5);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, 3, 6), (QStringList{QStringLiteral("شاي|T-1|6|حبة")}));
    const QString pdf = Flat(PdfText(f));
    for (const QString &w : {Flat(QStringLiteral("المستودع الرئيسي")), Flat(QStringLiteral("المستودع الثاني")),
                             Flat(QStringLiteral("شاي")), Flat(DateToStr(StockDayT1 - 5, 0))})
        EXPECT_TRUE(pdf.contains(w)) << w.toStdString() << "\n" << pdf.toStdString();

    for (QComboBox *c : {f->CmbStores, f->CmbStores2}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("مستودع' \\%"));
    }
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), MoneyFmt(Money()));
    ServerBack();
}

} // namespace
