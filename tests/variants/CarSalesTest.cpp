// The cars trade's sales invoice as the salesman types it: a car entered by its code is one
// piece, priced at once, with its chassis number in a column of its own named in the window's
// language; the invoice saves it so. Without the trade the invoice has no such column.

#include <gtest/gtest.h>

#include "SaleWinFixture.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "trade/SaleModule.h"
#include "trade/forms/SaleDocForms.h"
#include "variants/RegisterVariants.h"

namespace {

class CarSalesTest : public tradetest::SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSaleModule();
        RegisterSaleDocForms();
    }
    void TearDown() override
    {
        AppLocalConfig->SetValue(QStringLiteral("IsCars"), QString());
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
        ResetStartUpValues();
        SaleWinTest::TearDown();
    }
    // A workstation of the cars trade (Cars) or of none, started as the program starts it.
    void Trade(bool Cars)
    {
        AppLocalConfig->SetValue(QStringLiteral("IsCars"), Cars ? QStringLiteral("1") : QString());
        registerVariants();
        ApplyTradeFlags();
    }
    // A car as the cars item window keeps it: its price and its chassis number.
    quint32 Car(const QString &Code, double Price, const QString &Chassis)
    {
        const quint32 id = Item(Code, Price);
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model, Props, Specifications) VALUES "
                                      "(%1, '', 'C=%2', '')")
                           .arg(QString::number(id), Chassis)),
                  1);
        return id;
    }
    static int Col(TSale_FrmSalesInv *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }

    ScopedHook<StoreHooks::TCustomDetPropsFunc> DetProps{StoreHooks::FCustomDetPropsClass,
                                                         StoreHooks::FCustomDetPropsClass};
    ScopedHook<StoreHooks::TTradePropColumnFunc> PropColumn{StoreHooks::FTradePropColumn,
                                                            StoreHooks::FTradePropColumn};
    ScopedHook<std::function<void(quint32)>> ShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> AddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> AddHook2{StoreHooks::AddNewItemPopupFunc2,
                                                          StoreHooks::AddNewItemPopupFunc2};
};

// In both languages: the car typed is a line of one car at its price (net 85,000), its chassis
// number in the column "Chassis number" ("رقم الشاسيه"), which the salesman cannot type over;
// saved, the invoice holds one car.
TEST_F(CarSalesTest, ACarSoldIsOnePieceWithItsChassisNumber)
{
    Car(QStringLiteral("CAR7"), 85000, QStringLiteral("JTDBR32E720123456"));
    Trade(true);
    const struct
    {
        TLangOption Lang;
        const char *Caption;
    } cases[] = {{loLatin, "Chassis number"}, {loArabic, "رقم الشاسيه"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmSalesInv>();
        f->Sd()->SetDocMan(ManId);
        const int chassis = Col(f, 8);
        ASSERT_GE(chassis, 0) << "no chassis column";
        EXPECT_EQ(f->GridItems->Columns()->Items(chassis)->Caption(), QString::fromUtf8(c.Caption));
        EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("CAR7"));
        ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        TStoreDetItem *line = f->SaleDoc()->Items()->Items(0);
        EXPECT_EQ(line->UnitQty(), tradetest::M("1"));
        EXPECT_EQ(f->GridItems->CellText(chassis, 1), QStringLiteral("JTDBR32E720123456"));
        EXPECT_FALSE(f->GridManager()->CanEditCol(8));
        EXPECT_EQ(f->Sd()->ItemsNet(), tradetest::M("85000"));
        f->Sd()->SimplePaymentCash();
        const int before = Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301"));
        f->DoCtrlKey('S');
        ASSERT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301")), before + 1)
            << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ROUND(SUM(d.UnitQty), 2), '|', COUNT(*)) FROM doc_det d JOIN docs "
                                        "h USING (DocId) WHERE h.DocTypeId=301 AND h.DocId=(SELECT MAX(DocId) FROM docs)")),
                  QStringLiteral("1.00|1"));
        f->close();
    }
}

// A workstation of no trade shows no chassis column on the same invoice.
TEST_F(CarSalesTest, WithoutTheTradeThereIsNoChassisColumn)
{
    Trade(false);
    auto *f = Open<TSale_FrmSalesInv>();
    EXPECT_LT(Col(f, 8), 0);
}

} // namespace
