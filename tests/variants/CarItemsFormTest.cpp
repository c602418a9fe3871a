// The cars trade's items window offscreen on a real server: a car typed with its Arabic
// description, chassis number and prices is saved with the chassis as the item property
// "C" and shown again; the pop-up adds a car; the window under the cars key.

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "ItemMasterTestDb.h"
#include "controls/MyEdit.h"
#include "foundation/config/LocalConfig.h"
#include "stores/ItemProps.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "support/TestEnv.h"
#include "variants/RegisterVariants.h"
#include "variants/cars/CarItemsForm.h"

using namespace storetest;

namespace {

// Drives the items window and its pop-up through their edits, then checks the result both in the
// tables and in the window. The fixture registers the general item windows and then those of the
// trade, and one typing helper fills either form with the same car. The hooks that registration
// may overwrite are captured while the fixture is constructed, which googletest does before SetUp,
// so they hold the values from before registration.
class CarItemsFormTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the registrations would still run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        RegisterItemsForms();
        RegisterCarItemsForms();
    }
    // A template because the window and the pop-up are separate types that share these edit names.
    // The year in Arabic digits must reach the table unchanged, while the half in 88000.5 shows a
    // price cut to whole units.
    template <class T>
    static void TypeCar(T *F, const QString &Code, const QString &Chassis)
    {
        guitest::typeText(F->EdtCode, Code);
        guitest::typeText(F->EdtNameA, QStringLiteral("تويوتا كامري ٢٠٢٤"));
        guitest::typeText(F->EdtChassisNo, Chassis);
        guitest::typeText(F->EdtSPrice, QStringLiteral("95000"));
        guitest::typeText(F->EdtPPrice, QStringLiteral("88000.5"));
    }
    // The item hooks the registrations replace come back as they were.
    ScopedHook<std::function<void(quint32)>> FShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> FAddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> FAddHook2{StoreHooks::AddNewItemPopupFunc2, StoreHooks::AddNewItemPopupFunc2};
    ScopedHook<StoreHooks::TCustomDetPropsFunc> FPropsHook{StoreHooks::FCustomDetPropsClass,
                                                          StoreHooks::FCustomDetPropsClass};
    ScopedHook<StoreHooks::TTradePropColumnFunc> FColumnHook{StoreHooks::FTradePropColumn,
                                                            StoreHooks::FTradePropColumn};
};

TEST_F(CarItemsFormTest, ACarIsSavedWithItsChassisAndShownAgain)
{
    auto *f = Open<TStore_FrmItemsCars>();
    f->SetPremissions(31);
    f->DoCtrlKey('N');
    // isVisibleTo asks whether the control would show if the form did, so the answer does not
    // depend on the form being on screen.
    EXPECT_FALSE(f->EdtNameL->isVisibleTo(f));
    EXPECT_FALSE(f->PageControl1->isVisibleTo(f));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LblNameA"))->text(), QStringLiteral("Description"));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("LblCat"))->text(), QStringLiteral("Country of origin"));
    for (int i = 0; i < f->CmbNature->count(); ++i)
        EXPECT_TRUE(QList<int>({int(inReadyProduct), int(inService), int(inJewellery)})
                        .contains(f->CmbNature->itemData(i).toInt()));
    TypeCar(f, QStringLiteral("CAR1"), QStringLiteral("JTNB11HK5J3000001"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    const quint32 id = f->ItemObj()->ItemId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameA FROM stor_items WHERE ItemId=%1").arg(id)),
              QStringLiteral("تويوتا كامري ٢٠٢٤"));
    // Props is a list of key=value entries, so the chassis is looked for inside the text instead
    // of being compared with all of it.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Props FROM stor_items_props WHERE ItemId=%1").arg(id))
                    .contains(QStringLiteral("C=JTNB11HK5J3000001")));
    // Each comparison yields 1 or 0 in SQL, so "11" means both prices match and "10" a wrong
    // purchase price; the column's number of decimals plays no part.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Price1 = 95000, PPrice = 88000.5) FROM stor_it_units WHERE ItemId=%1")
                         .arg(id)),
              QStringLiteral("11"));

    auto *g = Open<TStore_FrmItemsCars>();
    ASSERT_TRUE(g->MoveToId(id));
    EXPECT_EQ(g->EdtChassisNo->text(), QStringLiteral("JTNB11HK5J3000001"));
    EXPECT_EQ(g->EdtSPrice->text().toDouble(), 95000);
    EXPECT_EQ(g->EdtPPrice->text().toDouble(), 88000.5);
}

TEST_F(CarItemsFormTest, ThePopupAddsACarAndTheKeyInstallsTheWindow)
{
    std::unique_ptr<TStore_FrmItemsCarsPopup> p(MakeForm<TStore_FrmItemsCarsPopup>());
    p->SetPremissions(31);
    p->show();
    p->DoNew();
    TypeCar(p.get(), QStringLiteral("CAR2"), QStringLiteral("WVWZZZ1JZ3W000002"));
    EXPECT_TRUE(p->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p->Done);
    EXPECT_FALSE(p->DoSave()) << "the car exists now";

    // SetUp has already registered this class. Unless it is removed first, the Find below would
    // succeed even if registerVariants installed nothing.
    FormClasses::Unregister(QStringLiteral("TStore_FrmItemsCars"));
    AppLocalConfig->SetValue(QStringLiteral("IsCars"), QStringLiteral("1"));
    registerVariants();
    // The key is needed only while registerVariants runs; it is emptied before the check so that
    // later tests do not start with the trade switched on.
    AppLocalConfig->SetValue(QStringLiteral("IsCars"), QString());
    EXPECT_NE(FormClasses::Find(QStringLiteral("TStore_FrmItemsCars")), nullptr);
}

} // namespace
