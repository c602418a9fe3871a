// The cars trade on store document lines: a line without values of its own shows the car's
// chassis number, and showing it leaves what the line saves alone.

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "StoreDocsTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "variants/RegisterVariants.h"

namespace {

using namespace storetest;

class CarLinesTest : public StoreDocsTest
{
protected:
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        // Whatever the trades install is put back when the case ends.
        FPropsHook.Install(StoreHooks::FCustomDetPropsClass, StoreHooks::FCustomDetPropsClass);
    }
    void TearDown() override
    {
        FPropsHook.Reset();
        Helper.reset();
        if (AppLocalConfig)
            AppLocalConfig->SetValue(QStringLiteral("IsCars"), QString());
        StoreDocsTest::TearDown();
    }
    // Registers the trades of a workstation whose "IsCars" key holds Value.
    void Trades(const QString &Value)
    {
        Helper = std::make_unique<TAppHelper>();
        AppLocalConfig->SetValue(QStringLiteral("IsCars"), Value);
        registerVariants();
    }
    void ItemProps(quint32 ItemId, const QString &Props)
    {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Props) VALUES (%1, '%2')")
                           .arg(QString::number(ItemId), Props)),
                  1);
    }

    std::unique_ptr<TAppHelper> Helper;
    ScopedHook<StoreHooks::TCustomDetPropsFunc> FPropsHook;
    ScopedHook<StoreHooks::TTradePropColumnFunc> FColumnHook{StoreHooks::FTradePropColumn,
                                                            StoreHooks::FTradePropColumn};
};

TEST_F(CarLinesTest, ALineWithoutOwnValuesShowsTheChassisAndKeepsItsOwnList)
{
    Trades(QStringLiteral("1"));
    ASSERT_TRUE(StoreHooks::FCustomDetPropsClass);
    const quint32 car = Item(QStringLiteral("CAR1"));
    const quint32 service = Item(QStringLiteral("SRV1"));
    const quint32 own = Item(QStringLiteral("CAR2"));
    // The chassis and one value of column 1 on the car; the service has a chassis too.
    ItemProps(car, QStringLiteral("C=C\\r\\n1=أحمر"));
    ItemProps(service, QStringLiteral("C=SV9"));
    ItemProps(own, QStringLiteral("C=CH2"));
    const qint64 id = SaveDoc(TypeReceipt, {{car, 1, 10}, {service, 1, 5}, {own, 1, 10}});
    ASSERT_NE(id, 0);
    // A receipt takes no service: the item becomes one after its line was stored.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET Nature=5 WHERE ItemId=%1").arg(service)), 1);
    // Lines stored without values, but the third with its own value of column 0.
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET LineProps='' WHERE DocId=%1").arg(id)), 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_det SET LineProps='0=Blue' WHERE DocId=%1 AND ItemId=%2")
                       .arg(QString::number(id), QString::number(own))),
              1);

    auto m = Module(TypeReceipt);
    ASSERT_TRUE(m->Doc()->Load(id));
    TStoreDocDetails *lines = m->Doc()->Items();
    ASSERT_EQ(lines->Count(), 3);
    struct Case
    {
        int Line, Column;
        const char *Shown;
    };
    const Case cases[] = {
        {0, 0, "C"}, {0, 1, "أحمر"}, {0, 4, "C"}, // the item's value of the column, else the chassis
        {1, 0, ""},  {1, 3, ""},                  // a service shows nothing
        {2, 0, "Blue"}, {2, 2, "CH2"},            // own values stay; the empty ones fall back
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines->Items(c.Line)->GetPropValue(c.Column), QString::fromUtf8(c.Shown))
            << "line " << c.Line << " column " << c.Column;

    // Showing them changed nothing of what the lines hold and save.
    EXPECT_EQ(lines->Items(0)->Props()->Text(), QString());
    EXPECT_EQ(lines->Items(2)->Props()->Text(), QStringLiteral("0=Blue"));
    EXPECT_FALSE(lines->GetModified());
    lines->Items(2)->SetUnitQty(M(2));
    ASSERT_TRUE(m->Doc()->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(LineProps ORDER BY DetId SEPARATOR '|') FROM doc_det WHERE "
                                    "DocId=%1")
                         .arg(id)),
              QStringLiteral("||0=Blue"));
}

TEST_F(CarLinesTest, OnlyAKeyOfExactlyOneSwitchesTheTradeOn)
{
    for (const char *value : {"", "yes", "true", "0"}) {
        StoreHooks::FCustomDetPropsClass = nullptr;
        Trades(QString::fromLatin1(value));
        EXPECT_FALSE(StoreHooks::FCustomDetPropsClass) << value;
        Helper.reset();
    }
}

} // namespace
