// A document window asked to save while the server is away: every press of Save says that
// nothing was saved, what was typed stays in the window, and once the program is told the
// connection is back the same document saves once. Tried on the window families that share
// the document window's save: the general and the pharmacy and jewellery sales invoices, and
// the store receipt.

#include <QCoreApplication>
#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "MasterWinTest.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "documents/CustomDoc.h"
#include "documents/forms/FrmDocForm.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreDocForms.h"
#include "trade/SaleModule.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePurchGrid.h"
#include "variants/jewellery/JewelleryDocForms.h"
#include "variants/jewellery/JewelleryItem.h"
#include "variants/pharma/PharmaDocForms.h"

namespace {

class DocWindowsServerAwayTest : public tradetest::MasterWinTest
{
protected:
    void SetUp() override
    {
        MasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral(
                      "INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                      "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES "
                      "(201, '201', 'إذن إضافة', 'Receipt', 2, 1, 0, '{S}/#####', 4, 393222, 0)")),
                  0);
        RegisterSaleModule();
        RegisterSaleDocForms();
        RegisterStoreDocForms();
    }
    // A sales window of class T with one line of the item, paid in cash.
    template <class T>
    T *Sale(const QString &Code)
    {
        auto *f = Open<T>();
        f->Sd()->SetDocMan(ManId);
        EnterCode(f, f->GridManager()->FieldIndexToGridCol(sgfCode), 0, Code);
        OneEach(f);
        f->Sd()->SimplePaymentCash();
        return f;
    }
    // A store window of class T with one line of the item.
    template <class T>
    T *Store(const QString &Code)
    {
        auto *f = Open<T>();
        EnterCode(f, f->GridManager()->FieldIndexToGridCol(sgfCode), 0, Code);
        OneEach(f);
        return f;
    }
    // Each line of the window's document for one of its item.
    static void OneEach(TFrm_DocForm *F)
    {
        if (auto *d = dynamic_cast<TStoreDoc *>(F->Doc()))
            for (int n = 0; n < d->Items()->Count(); ++n)
                d->Items()->Items(n)->SetUnitQty(tradetest::M("1"));
    }
    static int Lines(TFrm_DocForm *F)
    {
        auto *d = dynamic_cast<TStoreDoc *>(F->Doc());
        return d && d->Items() ? d->Items()->Count() : -1;
    }
    // How many messages said that nothing was saved.
    int SaidNothingWasSaved() const
    {
        const QString lost = Helper->SaveLostText(QString());
        return int(std::count_if(Shown.begin(), Shown.end(), [&](const QString &m) { return m.startsWith(lost); }));
    }

    ScopedHook<bool> Pharma;
    ScopedHook<StoreHooks::TCustomDetPropsFunc> DetProps;
};

// The server goes away under a typed document: two presses of Save each say that nothing was
// saved (the second finds the connection already closed) and leave the document table as it
// was and the line in the window; with the server back and the program told so, one press
// saves the document once.
TEST_F(DocWindowsServerAwayTest, EverySaveWhileTheServerIsAwaySaysSoAndTheDocumentSavesOnceItIsBack)
{
    Item(QStringLiteral("A1"), 10);
    const struct
    {
        const char *Name;
        std::function<TFrm_DocForm *()> Typed;
    } cases[] = {
        {"general sales invoice", [&] { return Sale<TSale_FrmSalesInv>(QStringLiteral("A1")); }},
        {"store receipt", [&] { return Store<TStore_FrmDocAdd>(QStringLiteral("A1")); }},
        {"pharmacy sales invoice",
         [&] {
             Pharma.Install(FAppUsePharma, true);
             return Sale<TSale_FrmSalesInv_Pharma>(QStringLiteral("A1"));
         }},
        {"jewellery sales invoice",
         [&] {
             Pharma.Reset();
             DetProps.Install(StoreHooks::FCustomDetPropsClass,
                              [](TStoreDetItem *Line) -> std::unique_ptr<TStoreDetProps> {
                                  return std::make_unique<TStoreDetPropsJewellery>(Line);
                              });
             return Sale<TSale_FrmSalesInv_Jewellery>(QStringLiteral("A1"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TFrm_DocForm *f = c.Typed();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(Lines(f), 1) << Shown.join(QLatin1Char('|')).toStdString();
        const int docs = Count(QStringLiteral("docs"));
        ServerDown();
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            Shown.clear();
            f->DoCtrlKey('S');
            EXPECT_EQ(SaidNothingWasSaved(), 1) << Shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(f->Doc()->DocId(), 0);
            EXPECT_EQ(Lines(f), 1) << "nothing typed is lost";
        }
        ServerBack();
        EXPECT_EQ(Count(QStringLiteral("docs")), docs) << "nothing was written";
        f->DbReconnected();
        EXPECT_EQ(Lines(f), 1);
        Shown.clear();
        f->DoCtrlKey('S');
        const qint64 id = f->Doc()->DocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(SaidNothingWasSaved(), 0);
        EXPECT_EQ(Count(QStringLiteral("docs")), docs + 1) << "saved once";
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(id)), 1);
        f->close();
    }
}

} // namespace
