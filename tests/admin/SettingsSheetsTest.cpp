/*
 * Drives the settings window offscreen against a test database: a test stores or removes setting
 * rows, opens a sheet, works its controls, saves, and reads the rows back. Sheet() opens the
 * window and leaves it in Win, on which Save() acts, so a sheet has to be opened before anything
 * is saved, and the rows stored before the sheet is filled from them. One save covers the sheets
 * visited in that window, and besides the settings it can rewrite rows of other tables, such as
 * measure names and voucher number formats. Further tests cover a refused row, a stopped server,
 * Arabic typing and pictures in both languages.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "../appcore/KeyboardTyping.h"
#include "SettingsWinTest.h"
#include "admin/settings/SettingsFtp.h"
#include "admin/settings/SettingsLocals.h"
#include "admin/settings/SettingsSafesAcc.h"
#include "admin/settings/SettingsSales.h"
#include "admin/settings/SettingsStores.h"
#include "admin/settings/SettingsTaxPurch.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/storage/FileStorage.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace admintest {
namespace {

// Adds the settings seed and the registration of the sheets to the base fixture. Win belongs to
// the latest call of Sheet(), so a test that opens the window a second time also takes its sheet
// pointer again.
class SettingsSheets : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The seed rows must be in place before GetSettings reads them, or Helper would go on with
        // the values from before the seed.
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/11_admin_settings.sql")));
        Helper->GetSettings();
        RegisterLocalSettingsSheets();
        RegisterStoresSettingsSheet();
        RegisterSalesSettingsSheets();
        RegisterTaxPurchaseSettingsSheets();
        RegisterSafesAccountsSettingsSheets();
        RegisterFtpSettingsSheet();
    }
    // The settings window on one sheet; the sheet as its class.
    template <class S>
    S *Sheet(const char *Class)
    {
        // Win is replaced on each call. The returned sheet is null when it is not of the class
        // asked for, which is why the tests assert it before use.
        Win = OpenOn(QString::fromLatin1(Class));
        return SheetOf<S>(Win, QString::fromLatin1(Class));
    }
    // Needs an earlier call of Sheet(), since Win is null until then. It saves the whole window,
    // not only the sheet in front.
    bool Save() { return Win->BtnSaveClick(); }
    // The measure rows present, as a sorted list such as "12" for ceramic or "14" for rebar. With
    // none of the five there GROUP_CONCAT yields NULL, which the tests read as an empty string.
    QString MeasureIds()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM admn_names WHERE MainType=5 AND Id IN "
                                     "(9,10,11,12,14)"));
    }

    TAdmin_FrmSettings *Win = nullptr;
};

TEST_F(SettingsSheets, TheWindowListsEverySheetInOrderByItsName)
{
    auto *f = Open<TAdmin_FrmSettings>();
    QStringList shown;
    for (int i = 0; i < f->CmbTabs->count(); ++i)
        shown << f->CmbTabs->item(i)->text();
    // Comparing the whole list catches a missing sheet, an extra one and a changed order alike.
    EXPECT_EQ(shown, (QStringList{"Local Settings", "Items in Documents", "Stock Settings", "Sales Settings",
                                  "Point of Sale Settings", "VAT Settings", "Commissions", "Purchases Settings",
                                  "Safes Settings", "Accounts Settings", "File Server"}));
}

// --- items in documents ---

TEST_F(SettingsSheets, QuickSavingHidesTheStockOptionAndAClearedSoundKeepsItsFile)
{
    // Both options are stored as on, a pair the sheet does not allow: quick saving wins, so the
    // stock option appears unticked and disabled, and the save turns its stored 1 into 0.
    Store(QStringLiteral("SlowStockQuickSave"), QStringLiteral("1"));
    Store(QStringLiteral("NoDocItemStock"), QStringLiteral("1"));
    Store(QStringLiteral("ItemErrorSound"), QStringLiteral("beep.wav"));
    auto *s = Sheet<TAdmin_FrmSettingsDocItems>("TAdmin_FrmSettingsDocItems");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->ChkNoDocItemStock->isChecked());
    EXPECT_FALSE(s->ChkNoDocItemStock->isEnabled());
    EXPECT_EQ(s->EdtItemErrorSound->text(), QStringLiteral("beep.wav"));
    s->BtnClearSound->click();
    // An empty file name must leave the edit empty. Saving then does not blank the setting: the
    // stored sound file stays as it was.
    s->SoundFileChosen(QString());
    EXPECT_EQ(s->EdtItemErrorSound->text(), QString());
    s->RgItemSearchType->Click(2);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("NoDocItemStock")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("ItemErrorSound")), QStringLiteral("beep.wav"));
    EXPECT_EQ(Stored(QStringLiteral("ItemSearchType")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("ChkRepeatedItemsAction")), QStringLiteral("0"));
}

// --- stock ---

TEST_F(SettingsSheets, StockMeasuresExcludeEachOtherAndTheirNamesFollowTheSave)
{
    Store(QStringLiteral("InvUseItem2D"), QStringLiteral("1"));
    Store(QStringLiteral("InvUseItem3D"), QStringLiteral("1"));
    Store(QStringLiteral("ManualBatch"), QStringLiteral("1"));
    auto *s = Sheet<TAdmin_FrmSettingsStores>("TAdmin_FrmSettingsStores");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ChkInvUseItem2D->isChecked());
    // Ticking the perimeter leaves area and volume on, as these three may be used together.
    // Ceramic excludes them all, and rebar as well.
    s->ChkInvUseItem2DPrm->click();
    EXPECT_TRUE(s->ChkInvUseItem3D->isChecked()); // area, perimeter and volume combine
    s->ChkInvUseItemCeramic->click();
    for (QCheckBox *c : {s->ChkInvUseItem2D, s->ChkInvUseItem2DPrm, s->ChkInvUseItem3D, s->ChkInvUseItemRebar})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    ASSERT_TRUE(Save());
    // The save also replaces the measure rows: of the five possible ids only 12, the one for
    // ceramic, is left.
    EXPECT_EQ(MeasureIds(), QStringLiteral("12"));
    // Stored as 1 at the start and touched by no click here, yet the save writes 0.
    EXPECT_EQ(Stored(QStringLiteral("ManualBatch")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("InvUseItem2D")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("InvUseItemCeramic")), QStringLiteral("1"));

    // No measure ticked: the five rows go and none comes back.
    s = Sheet<TAdmin_FrmSettingsStores>("TAdmin_FrmSettingsStores");
    // The sheet was filled again from the saved settings, so ceramic is ticked and this click
    // takes off the last measure.
    s->ChkInvUseItemCeramic->click();
    ASSERT_TRUE(Save());
    EXPECT_EQ(MeasureIds(), QString());
}

TEST_F(SettingsSheets, StockKeysStoredOnTogetherAreSettledWhenTheSheetIsFilled)
{
    // Keys that exclude each other are all stored as on, as older or hand-made data may have them.
    // Filling the sheet settles it: item groups switch automatic codes off, and of the three
    // measures only rebar survives.
    for (const char *k : {"ItemAutoCode", "ItemUseGroup", "InvUseItem2D", "InvUseItemCeramic", "InvUseItemRebar",
                          "ItemFmtPrice"})
        Store(QString::fromLatin1(k), QStringLiteral("1"));
    Store(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4"));
    Unstore(QStringLiteral("StockLinkType"));
    // The valuation list is filled from these rows. With no stored choice the sheet selects the
    // first, Cost, and the save writes its id 1.
    Exec(QStringLiteral("INSERT INTO admn_names (MainType, Id, NameA, NameL) VALUES (10, 1, 'سعر التكلفة', 'Cost'), "
                        "(10, 2, 'آخر سعر شراء', 'Last purchase price')"));
    auto *s = Sheet<TAdmin_FrmSettingsStores>("TAdmin_FrmSettingsStores");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->ChkItemAutoCode->isChecked());
    EXPECT_FALSE(s->ChkItemAutoCode->isEnabled());
    EXPECT_TRUE(s->ChkItemUseGroup->isChecked());
    EXPECT_TRUE(s->ChkInvUseItemRebar->isChecked());
    EXPECT_FALSE(s->ChkInvUseItemCeramic->isChecked());
    EXPECT_FALSE(s->ChkInvUseItem2D->isChecked());
    EXPECT_EQ(s->CmbStockLinkType->currentText(), QStringLiteral("Cost"));
    EXPECT_EQ(s->CmbPriceCurrencyDigits->currentText(), QStringLiteral("4"));
    // Taking the price format off disables the digits box, and its 4 is then not what gets saved:
    // the price falls back to the money decimals, 2.
    s->ChkItemFmtPrice->click();
    EXPECT_FALSE(s->CmbPriceCurrencyDigits->isEnabled());
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("PriceCurrencyDigits")), QStringLiteral("2")); // the money decimals
    EXPECT_EQ(Stored(QStringLiteral("StockLinkType")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("ItemAutoCode")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("InventoryItemRepeat")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("ExpireNotifyPeriod")), QStringLiteral("20"));
    // The settled choice reaches the measure rows too: rebar's id alone, although three measures
    // were stored as on.
    EXPECT_EQ(MeasureIds(), QStringLiteral("14"));
}

TEST_F(SettingsSheets, AValuationPriceThatIsNotListedSavesZero)
{
    // No valuation names are added here, unlike in the test before, so the list has nothing to
    // select and its index stays -1. The save must turn that into 0.
    Unstore(QStringLiteral("StockLinkType"));
    auto *s = Sheet<TAdmin_FrmSettingsStores>("TAdmin_FrmSettingsStores");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->CmbStockLinkType->currentIndex(), -1);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("StockLinkType")), QStringLiteral("0"));
}

// --- sales and point of sale ---

TEST_F(SettingsSheets, TheZakatRequirementStaysOnOnceOn)
{
    Store(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    auto *s = Sheet<TAdmin_FrmSettingsSales>("TAdmin_FrmSettingsSales");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ChkUseZakatSpec1->isChecked());
    EXPECT_FALSE(s->ChkUseZakatSpec1->isEnabled());
    // A disabled box ignores clicks but can still be changed by code. The save must store 1 even
    // then, so the requirement does not rest on the disabled box alone.
    s->ChkUseZakatSpec1->setChecked(false);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("UseZakatSpec1")), QStringLiteral("1"));
}

TEST_F(SettingsSheets, TheNearestFractionStartsAtFiveUnitsOfTheLastMoneyDecimal)
{
    // The proposed fraction is five divided by the currency factor: 5/100 gives 0.05 and 5/1000
    // gives 0.005. Each pass opens the sheet anew, because the proposal is made from the settings
    // in force at that time.
    struct Case
    {
        const char *Factor;
        const char *Digits;
        const char *Fraction;
        const char *Example;
    } cases[] = {{"100", "2", "0.05", "112.85"}, {"1000", "3", "0.005", "112.88"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Factor);
        Store(QStringLiteral("CurrencyFactor"), QString::fromLatin1(c.Factor));
        Store(QStringLiteral("CurrencyDigits"), QString::fromLatin1(c.Digits));
        Store(QStringLiteral("SalesModifyTotal"), QStringLiteral("1"));
        // The pass before saved a fraction and a method. Without removing both, the second
        // currency would show the old 0.05 instead of its own proposal.
        Unstore(QStringLiteral("SalesModifyTotalTrunc"));
        Unstore(QStringLiteral("SalesModifyTotalMethod"));
        auto *s = Sheet<TAdmin_FrmSettingsSales>("TAdmin_FrmSettingsSales");
        ASSERT_TRUE(s);
        // No rounding method is chosen yet, so there is no example to show, and the fraction stays
        // disabled until method 2 is picked.
        EXPECT_EQ(s->ExampleText(), QStringLiteral("???"));
        EXPECT_FALSE(s->CmbSalesModifyTotalTrunc->isEnabled());
        s->RgSalesModifyTotalMethod->Click(2);
        EXPECT_TRUE(s->CmbSalesModifyTotalTrunc->isEnabled());
        EXPECT_EQ(s->CmbSalesModifyTotalTrunc->currentText(), QString::fromLatin1(c.Fraction));
        EXPECT_EQ(s->ExampleText(), QString::fromLatin1(c.Example));
        ASSERT_TRUE(Save());
        EXPECT_EQ(Stored(QStringLiteral("SalesModifyTotalMethod")), QStringLiteral("2"));
        EXPECT_EQ(Stored(QStringLiteral("SalesModifyTotalTrunc")), QString::fromLatin1(c.Fraction));
    }
    // The loop ended with three decimals, so the two-decimal currency is put back. Method 2 is
    // still stored from the last pass, which makes the fraction usable as soon as the sheet opens.
    Store(QStringLiteral("CurrencyFactor"), QStringLiteral("100"));
    Store(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
    auto *s = Sheet<TAdmin_FrmSettingsSales>("TAdmin_FrmSettingsSales");
    s->CmbSalesModifyTotalTrunc->setEditText(QStringLiteral(" 0.25 "));
    // Setting the text does not emit activated, so the test does. The sheet then trims the typed
    // spaces and works out the example again.
    emit s->CmbSalesModifyTotalTrunc->activated(0);
    EXPECT_EQ(s->CmbSalesModifyTotalTrunc->currentText(), QStringLiteral("0.25"));
    // The amount is cut down to a multiple of the fraction, not rounded to the closest one: the
    // sample that 0.005 leaves at 112.88 becomes 112.75 with 0.25, where rounding would give
    // 113.00.
    EXPECT_EQ(s->ExampleText(), QStringLiteral("112.75"));
    s->RgSalesModifyTotalMethod->Click(1);
    // Method 1 drops the decimals altogether and takes no notice of the fraction.
    EXPECT_EQ(s->ExampleText(), QStringLiteral("112"));
}

TEST_F(SettingsSheets, ChangingFasterLoadingDropsTheFastTablesOfItsModuleOnly)
{
    // Counts the table in the server's own catalogue, so "1" means that it exists and "0" that it
    // was dropped.
    const QString sales = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                         "AND TABLE_NAME='docs_300_1'");
    auto make = [this] {
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS docs_300_1 (DocId BIGINT UNSIGNED NOT NULL)"));
    };
    const bool hasType300 = Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_doc_types WHERE DocTypeId=300 AND "
                                                  "MainType=3")) == QStringLiteral("1");
    // The table made below is for document type 300. If that were not a type of main type 3,
    // neither save would have a reason to drop it and the test would prove nothing.
    ASSERT_TRUE(hasType300);
    make();
    // Saved unchanged: the table stays; a purchase sheet's change leaves the sales table too.
    auto *p = Sheet<TAdmin_FrmSettingsPurchase>("TAdmin_FrmSettingsPurchase");
    ASSERT_TRUE(p);
    p->ChkFasterDocLoadPurchases->click();
    // Shows the sales sheet in the same window without changing it, so the save covers both: a
    // changed purchase option and an unchanged sales one.
    Win->ChooseSheet(Win->GetSheetClasses().IndexOf(QStringLiteral("TAdmin_FrmSettingsSales")));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Scalar(sales), QStringLiteral("1"));
    auto *s = Sheet<TAdmin_FrmSettingsSales>("TAdmin_FrmSettingsSales");
    // Now the sales option itself changes, and only this may remove the sales table.
    s->ChkFasterDocLoadSales->click();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Scalar(sales), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("FasterDocLoadSales")), QStringLiteral("1"));
}

TEST_F(SettingsSheets, PointOfSaleDefaultsAndEmptyEdits)
{
    // A missing key must show its default, and the save then writes that default: the 3 is both
    // displayed here and stored at the end.
    Unstore(QStringLiteral("POS_ColG"));
    auto *s = Sheet<TAdmin_FrmSettingsPOS>("TAdmin_FrmSettingsPOS");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->EdtPOS_ColG->text(), QStringLiteral("3"));
    EXPECT_EQ(s->EdtCashDrawerPort->text(), QStringLiteral("COM1"));
    EXPECT_EQ(s->EdtCashDrawerCMD->text(), QStringLiteral("#13 #10"));
    // The touch page and the cash drawer port start disabled; the touch page opens only when the
    // touch mode is chosen.
    EXPECT_FALSE(s->TsTouch->isEnabled());
    EXPECT_FALSE(s->EdtCashDrawerPort->isEnabled());
    s->RgSalesPOSTouch->Click(1);
    EXPECT_TRUE(s->TsTouch->isEnabled());
    s->ChkUSECDISPLAY->click();
    EXPECT_TRUE(s->TsDisplay->isEnabled());
    s->BtnDisplaySettings->click(); // no pole display here: nothing happens
    s->EdtPOS_HeightI->setText(QStringLiteral("80"));
    s->EdtCd1Line->setFocus();
    // Sent through the keyboard and not with setText, so whatever the edit does to typed Arabic is
    // tested as well.
    apptest::TypeText(s->EdtCd1Line, QStringLiteral("أهلا بكم"), true);
    Shown.clear();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Shown.size(), 1); // only "saved"
    EXPECT_EQ(Stored(QStringLiteral("POS_ColG")), QStringLiteral("3"));
    EXPECT_EQ(Stored(QStringLiteral("POS_HeightI")), QStringLiteral("80"));
    EXPECT_EQ(Stored(QStringLiteral("SalesPOSTouch")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("Cd1Line")), QStringLiteral("أهلا بكم"));
    // The port's edit was disabled all along, and its default is stored nevertheless.
    EXPECT_EQ(Stored(QStringLiteral("CashDrawerPort")), QStringLiteral("COM1"));
}

// --- VAT, commissions, purchases ---

TEST_F(SettingsSheets, VatItemOptionsFollowUseVatButAreSavedAnyway)
{
    Store(QStringLiteral("UseVat"), QStringLiteral("1"));
    Unstore(QStringLiteral("VatOptionsItem"));
    auto *s = Sheet<TAdmin_FrmSettingsTax>("TAdmin_FrmSettingsTax");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->GrpItemOptions->isEnabled());
    EXPECT_EQ(s->RgVatOptionsItem->ItemIndex(), 0); // stored 2: each item its own rate
    // The order of the buttons runs against the stored values: the first stands for 2 and the
    // third for 0. The chosen index must therefore not be written as it is.
    s->RgVatOptionsItem->Click(2);
    s->ChkUseVat->click();
    EXPECT_FALSE(s->GrpItemOptions->isEnabled());
    ASSERT_TRUE(Save());
    // Unticking VAT disables the group but does not discard the choice made in it: the third
    // button is still saved, as 0.
    EXPECT_EQ(Stored(QStringLiteral("VatOptionsItem")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("UseVat")), QStringLiteral("0"));
}

TEST_F(SettingsSheets, CommissionsAndPurchasePricesGetTheirDefaults)
{
    Unstore(QStringLiteral("SalCommissionType"));
    Unstore(QStringLiteral("PurchaseModifySPriceIdx"));
    Store(QStringLiteral("PurchaseModifyPrices"), QStringLiteral("0"));
    auto *c = Sheet<TAdmin_FrmSettingsCommissions>("TAdmin_FrmSettingsCommissions");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->RgSalCommissionType->ItemIndex(), 0);
    // Changes the sheet inside the same window, so that one save below writes the commission type
    // and the purchase options together.
    Win->ChooseSheet(Win->GetSheetClasses().IndexOf(QStringLiteral("TAdmin_FrmSettingsPurchase")));
    auto *p = SheetOf<TAdmin_FrmSettingsPurchase>(Win, QStringLiteral("TAdmin_FrmSettingsPurchase"));
    ASSERT_TRUE(p);
    // isHidden tells only whether the group itself was hidden. isVisible would also depend on its
    // parents and on the page being shown.
    EXPECT_TRUE(p->RgPurchaseModifySPriceIdx->isHidden());
    p->ChkPurchaseModifySalePrices->click();
    EXPECT_TRUE(p->ChkPurchaseModifyPrices->isChecked());
    EXPECT_FALSE(p->RgPurchaseModifySPriceIdx->isHidden());
    p->ChkPurchaseModifyPrices->click(); // unticked by hand: ticked again when saved
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("SalCommissionType")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("PurchaseModifyPrices")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("PurchaseModifySalePrices")), QStringLiteral("1"));
    // The stored number is the button's index plus one. The default is index 1, saved as 2;
    // clicking index 0 further down saves 1.
    EXPECT_EQ(Stored(QStringLiteral("PurchaseModifySPriceIdx")), QStringLiteral("2"));

    p = Sheet<TAdmin_FrmSettingsPurchase>("TAdmin_FrmSettingsPurchase");
    EXPECT_EQ(p->windowTitle(), QString()); // the window shows the list's name instead
    EXPECT_EQ(p->RgPurchaseModifySPriceIdx->ItemIndex(), 1);
    p->RgPurchaseModifySPriceIdx->Click(0);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("PurchaseModifySPriceIdx")), QStringLiteral("1"));
}

// --- safes and accounts ---

TEST_F(SettingsSheets, SafeNumberSamples)
{
    // The placeholders become the safe, 8 in these samples, and the user's branch; a small {s}
    // works too. A run of # is filled with zeros to its length, so 25 in ##### gives 00025, but
    // the two marks of "R{s}##" add no zero: 3 gives R83. An empty format yields the bare counter.
    struct Case
    {
        const char *Format;
        qint64 Counter;
        const char *Sample;
    } cases[] = {{"{S}/#####", 25, "8/00025"}, {"{B}-###", 7, "1-007"}, {"", 12, "12"}, {"R{s}##", 3, "R83"}};
    // {B} is replaced by the branch of the session's user, so it is fixed here for the expected
    // "1-007".
    Helper->WorkUser().UserBranch = 1;
    for (const Case &c : cases)
        EXPECT_EQ(TAdmin_FrmSettingsSafes::SampleNumber(QString::fromLatin1(c.Format), c.Counter),
                  QString::fromLatin1(c.Sample))
            << c.Format;
}

TEST_F(SettingsSheets, SafeFormatsDefaultByTypeAndGoIntoTheVoucherTypes)
{
    Unstore(QStringLiteral("SafeNumFmtIn"));
    Unstore(QStringLiteral("SafeNumFmtOut"));
    Unstore(QStringLiteral("SafeNumType"));
    auto *s = Sheet<TAdmin_FrmSettingsSafes>("TAdmin_FrmSettingsSafes");
    ASSERT_TRUE(s);
    // The rest of the test edits the formats, which works only while no safe voucher exists.
    ASSERT_FALSE(s->Locked());
    EXPECT_EQ(s->EdtSafeNumFmtIn->text(), QStringLiteral("{S}/#####"));
    // Another numbering type replaces both formats with its own default, so a format typed by hand
    // has to come after this click, as it does below.
    s->RgSafeNumType->Click(1);
    EXPECT_EQ(s->EdtSafeNumFmtIn->text(), QStringLiteral("#####"));
    EXPECT_EQ(s->EdtSafeNumFmtOut->text(), QStringLiteral("#####"));
    s->EdtSafeNumFmtOut->setText(QStringLiteral("P-{S}-####"));
    s->EdtCounterOut->setText(QStringLiteral("25"));
    // The sample follows the edits at once: format P-{S}-####, safe 8 and counter 25 give
    // P-8-0025.
    EXPECT_EQ(s->LblSampleOut->text(), QStringLiteral("P-8-0025"));
    ASSERT_TRUE(Save());
    // Like the sale price choice on the purchase sheet, the type is stored as the index plus one.
    EXPECT_EQ(Stored(QStringLiteral("SafeNumType")), QStringLiteral("2"));
    // Incoming vouchers have StoreEffect 1 and outgoing ones -1. With DISTINCT, a single format in
    // the result shows that all voucher types of that direction which have a format share it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT DocNoFormat) FROM admn_doc_types WHERE MainType=5 "
                                    "AND StoreEffect=1")),
              QStringLiteral("#####"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT DocNoFormat) FROM admn_doc_types WHERE MainType=5 "
                                    "AND StoreEffect=-1")),
              QStringLiteral("P-{S}-####"));
}

TEST_F(SettingsSheets, WithSafeVouchersTheSheetIsLockedButStillWritesTheFormatsShown)
{
    Store(QStringLiteral("SafeNumType"), QStringLiteral("2"));
    Store(QStringLiteral("SafeNumFmtIn"), QStringLiteral("IN-#####"));
    Unstore(QStringLiteral("SafeNumFmtOut"));
    // One voucher of main type 5 is enough to lock the numbering, as changing it now would mix two
    // forms of number.
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, BranchId) VALUES (501, 5, '1', 1)")),
              0);
    auto *s = Sheet<TAdmin_FrmSettingsSafes>("TAdmin_FrmSettingsSafes");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Locked());
    EXPECT_FALSE(s->GrpNumbering->isEnabled());
    EXPECT_FALSE(s->LblLocked->isHidden());
    // The missing format is filled for display with the default of the stored type 2.
    EXPECT_EQ(s->EdtSafeNumFmtOut->text(), QStringLiteral("#####"));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("SafeNumFmtOut")), QString()); // nothing written
    EXPECT_EQ(Stored(QStringLiteral("SafeNumFmtIn")), QStringLiteral("IN-#####"));
    // Only the settings are left alone when the sheet is locked. The formats on display still go
    // into the voucher types, so type 501 takes over the stored incoming format.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNoFormat FROM admn_doc_types WHERE DocTypeId=501")),
              QStringLiteral("IN-#####"));
}

// Settings, measure rows and voucher formats are saved as one unit: a refusal at the last step
// must undo the steps before it, including those of another sheet.
TEST_F(SettingsSheets, ARefusedRowOfTheLastSheetUndoesTheSettingsAndTheRowsOfTheSheetsBefore)
{
    Store(QStringLiteral("InvUseItemCeramic"), QStringLiteral("0"));
    // The state before the change is read here and compared after the failed save, so the test
    // does not depend on what the seed contains.
    const QString measures = MeasureIds();
    const QString formatsOut = QStringLiteral(
        "SELECT GROUP_CONCAT(DISTINCT DocNoFormat) FROM admn_doc_types WHERE MainType=5 AND StoreEffect=-1");
    const QString formatOut = Scalar(formatsOut);
    auto *st = Sheet<TAdmin_FrmSettingsStores>("TAdmin_FrmSettingsStores");
    ASSERT_TRUE(st);
    Click(st->ChkInvUseItemCeramic);
    ASSERT_TRUE(st->ChkInvUseItemCeramic->isChecked());
    // The safes sheet comes after the stock sheet in the window's order, so the measure rows have
    // their turn before the refused update.
    Win->ChooseSheet(Win->GetSheetClasses().IndexOf(QStringLiteral("TAdmin_FrmSettingsSafes")));
    auto *sf = SheetOf<TAdmin_FrmSettingsSafes>(Win, QStringLiteral("TAdmin_FrmSettingsSafes"));
    ASSERT_TRUE(sf);
    ASSERT_FALSE(sf->Locked());
    sf->EdtSafeNumFmtOut->setText(QStringLiteral("P-####"));
    // Makes the server itself refuse each update of a voucher type, with a text that can be
    // recognised in the message. Creating a trigger changes no rows, so 0 also counts as success.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER admn_doc_types_refuse BEFORE UPDATE ON admn_doc_types FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'formats refused'")),
              0);
    Shown.clear();
    // Uses the real button, because a failed save must also leave the window open.
    QTest::mouseClick(Win->BtnSave, Qt::LeftButton);
    EXPECT_TRUE(Win->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("InvUseItemCeramic")), QStringLiteral("0"));
    EXPECT_EQ(MeasureIds(), measures);
    EXPECT_EQ(Scalar(formatsOut), formatOut);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QLatin1String("formats refused"))) << Shown[0].toStdString();

    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER admn_doc_types_refuse")), 0);
    // The same window saves again with nothing entered anew, which shows that the failed attempt
    // kept the edits of both sheets.
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("InvUseItemCeramic")), QStringLiteral("1"));
    EXPECT_EQ(MeasureIds(), QStringLiteral("12"));
    EXPECT_EQ(Scalar(formatsOut), QStringLiteral("P-####"));
}

TEST_F(SettingsSheets, AccountDatesMissingShowEmptyAndAreKept)
{
    // Text that is no date and a missing key both show as an empty date, value 0. Since neither
    // field is edited, the save must leave "abc" and the missing row as they are and not write a 0
    // over them.
    Store(QStringLiteral("StartDate"), QStringLiteral("abc"));
    Unstore(QStringLiteral("EndDate"));
    auto *s = Sheet<TAdmin_FrmSettingsAccounts>("TAdmin_FrmSettingsAccounts");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->EdtStartDateG->GetMyDate(), 0);
    EXPECT_EQ(s->EdtEndDateH->GetMyDate(), 0);
    s->RgWarnForCC->Click(2);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("StartDate")), QStringLiteral("abc"));
    EXPECT_EQ(Stored(QStringLiteral("EndDate")), QString());
    EXPECT_EQ(Stored(QStringLiteral("WarnForCC")), QStringLiteral("2"));
}

TEST_F(SettingsSheets, AGregorianDateLeftFillsItsHijriTwinAndIsWhatIsSaved)
{
    // Both hooks must be in place before the sheet is opened, because it decides then which date
    // of each pair can be edited. They are undone when the test ends.
    ScopedHook<bool> can;
    can.Install(CanHijriDate, true);
    ScopedHook<bool> hijri;
    hijri.Install(IsHijriDate, false);
    Store(QStringLiteral("StartDate"), QStringLiteral("45000"));
    auto *s = Sheet<TAdmin_FrmSettingsAccounts>("TAdmin_FrmSettingsAccounts");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->EdtStartDateG->GetMyDate(), 45000);
    EXPECT_FALSE(s->EdtStartDateG->ReadOnly());
    EXPECT_TRUE(s->EdtStartDateH->ReadOnly());
    EXPECT_EQ(s->EdtStartDateH->CalendarType(), ctHijri);
    EXPECT_EQ(s->EdtStartDateH->GetMyDate(), int(GregToHijri(45000)));
    s->EdtEndDateG->SetMyDate(45364);
    // Called directly in place of moving the focus: leaving a date is what fills its twin.
    s->DateLeft(s->EdtEndDateG);
    EXPECT_EQ(s->EdtEndDateH->GetMyDate(), int(GregToHijri(45364)));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("StartDate")), QStringLiteral("45000"));
    // What is stored is the Gregorian number, not the Hijri one calculated beside it.
    EXPECT_EQ(Stored(QStringLiteral("EndDate")), QStringLiteral("45364"));
}

TEST_F(SettingsSheets, AHijriDateLeftFillsTheGregorianOneWhichIsSaved)
{
    ScopedHook<bool> can;
    can.Install(CanHijriDate, true);
    Unstore(QStringLiteral("StartDate"));
    ScopedHook<bool> hijri;
    // With Hijri as the working calendar the roles are swapped: the Hijri edits accept input and
    // the Gregorian ones only display.
    hijri.Install(IsHijriDate, true);
    auto *s = Sheet<TAdmin_FrmSettingsAccounts>("TAdmin_FrmSettingsAccounts");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->EdtStartDateG->ReadOnly());
    EXPECT_FALSE(s->EdtStartDateH->ReadOnly());
    // Starts from a known Gregorian date, so the way there and back can be checked exactly: 45100
    // is converted to Hijri, entered, and must come back as 45100.
    const int h = int(GregToHijri(45100));
    s->EdtStartDateH->SetMyDate(h);
    s->DateLeft(s->EdtStartDateH);
    EXPECT_EQ(s->EdtStartDateG->GetMyDate(), 45100);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("StartDate")), QStringLiteral("45100"));
}

// --- file server ---

TEST_F(SettingsSheets, TheDatabaseServerIsStoredAsItsPlaceholderWithTheScrambledPassword)
{
    Unstore(QStringLiteral("FtpCon"));
    Unstore(QStringLiteral("FtpServerAsDb"));
    auto *s = Sheet<TAdmin_FrmFtpSettings>("TAdmin_FrmFtpSettings");
    ASSERT_TRUE(s);
    // The first button means the database's own server and is stored as "1", while a separate
    // server is stored as "0". The server's name cannot be edited in the first case.
    EXPECT_EQ(s->RgFtpServerAsDb->ItemIndex(), 0);
    EXPECT_FALSE(s->EdtServer->isEnabled());
    EXPECT_EQ(s->EdtPass->text(), QStringLiteral("vexil")); // from the setting
    EXPECT_EQ(s->EdtPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(s->EdtPort->text(), QStringLiteral("21"));
    // The punctuation in this password must survive being packed into the connection text,
    // scrambled, and read back.
    s->EdtPass->setText(QStringLiteral("s:e;c\\ret"));
    ASSERT_TRUE(Save());
    const QString con = Stored(QStringLiteral("FtpCon"));
    EXPECT_TRUE(FtpConPasswordScrambled(con));
    EXPECT_FALSE(con.contains(QStringLiteral("ret")));
    // The placeholder is stored instead of a name, so the connection follows the database server
    // if that changes. It can be read without unscrambling; the password on the next line cannot.
    EXPECT_EQ(ExtractSetting(ftpvServer, con, QString()), QStringLiteral("%DbServer%"));
    EXPECT_EQ(ExtractSetting(ftpvPass, UnscrambleFtpCon(con), QString()), QStringLiteral("s:e;c\\ret"));
    EXPECT_EQ(Stored(QStringLiteral("FtpServerAsDb")), QStringLiteral("1"));

    s = Sheet<TAdmin_FrmFtpSettings>("TAdmin_FrmFtpSettings");
    EXPECT_EQ(s->RgFtpServerAsDb->ItemIndex(), 0);
    // The placeholder is for storage only and is never shown as if it were a server's name.
    EXPECT_EQ(s->EdtServer->text(), QString());
    EXPECT_EQ(s->EdtPass->text(), QStringLiteral("s:e;c\\ret"));
}

TEST_F(SettingsSheets, AnotherServerAFolderAndABadPort)
{
    // The stored port is not a number. The sheet shows 21 for it, the same as when no connection
    // is stored at all.
    Store(QStringLiteral("FtpCon"), MakeSettings(QStringLiteral("files.local"), QStringLiteral("u"), QStringLiteral("p"),
                                                 QStringLiteral("x21")));
    Store(QStringLiteral("FtpServerAsDb"), QStringLiteral("0"));
    auto *s = Sheet<TAdmin_FrmFtpSettings>("TAdmin_FrmFtpSettings");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->EdtPort->text(), QStringLiteral("21"));
    EXPECT_EQ(s->EdtServer->text(), QStringLiteral("files.local"));
    EXPECT_TRUE(s->EdtServer->isEnabled());
    EXPECT_TRUE(s->BtnLocalPath->isHidden());
    s->RgDummyFtp->Click(1);
    EXPECT_TRUE(s->GrpServer->isHidden());
    EXPECT_FALSE(s->BtnLocalPath->isHidden());
    // Replaces the folder dialog, which would otherwise wait for a user.
    s->FChooseFolder = [](QWidget *, const QString &) { return QStringLiteral("/srv/مرفقات"); };
    s->BtnLocalPath->click();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(QStringLiteral("DummyFtp")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("FtpServerAsDb")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("LocalPath")), QStringLiteral("/srv/مرفقات"));
    // Choosing a folder hides the server fields but does not erase them, so the server is still
    // there when the choice is turned back.
    EXPECT_EQ(ExtractSetting(ftpvServer, Stored(QStringLiteral("FtpCon")), QString()), QStringLiteral("files.local"));
}

TEST_F(SettingsSheets, TheConnectionTestRunsOnlyWithTheServerEnabled)
{
    Store(QStringLiteral("EnableFtp"), QStringLiteral("0"));
    auto *s = Sheet<TAdmin_FrmFtpSettings>("TAdmin_FrmFtpSettings");
    ASSERT_TRUE(s);
    int tried = 0;
    QString seenCon;
    bool answer = false;
    // Replaces the real connection attempt: it counts the calls, keeps the connection text it was
    // given, and returns the current value of answer, which the test changes between clicks.
    s->FTestConnection = [&](TSimpleStringList *Settings) {
        ++tried;
        seenCon = Settings->Values(QStringLiteral("FtpCon"));
        return answer;
    };
    Shown.clear();
    s->BtnTest->click();
    // With the file server off the button neither tries to connect nor shows a message.
    EXPECT_EQ(tried, 0);
    EXPECT_TRUE(Shown.isEmpty());
    s->ChkEnableFtp->click();
    s->BtnTest->click();
    EXPECT_EQ(tried, 1);
    // The tester receives the values from the sheet, not yet saved, with the password already
    // scrambled as it would be in the table.
    EXPECT_TRUE(FtpConPasswordScrambled(seenCon));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("The connection failed")});
    answer = true;
    s->BtnTest->click();
    EXPECT_EQ(Shown.last(), QStringLiteral("Connected successfully"));
    EXPECT_EQ(Stored(QStringLiteral("EnableFtp")), QStringLiteral("0")); // the test saves nothing
}

// --- every sheet ---

TEST_F(SettingsSheets, ArabicGoesIntoEveryTextFieldOfEverySheet)
{
    auto *f = Open<TAdmin_FrmSettings>();
    const QString arabic = QStringLiteral("نص عربي");
    int typed = 0;
    for (int i = 0; i < f->SheetCount(); ++i) {
        f->ChooseSheet(i);
        TAdmin_SettingTab *s = f->Sheet(i);
        ASSERT_TRUE(s) << i;
        // This search also finds classes derived from TMyEdit. The comparison of meta objects
        // below lets only the plain text edit through, and edits with a validator are left out as
        // well.
        for (TMyEdit *e : s->findChildren<TMyEdit *>()) {
            // Number edits are filtered, read-only ones are filled by buttons.
            if (e->isReadOnly() || !e->isEnabled() || e->metaObject() != &TMyEdit::staticMetaObject || e->validator())
                continue;
            SCOPED_TRACE(e->objectName().toStdString());
            e->clear();
            e->setFocus();
            apptest::TypeText(e, arabic, true);
            // An edit with a length limit keeps only the beginning: a limit of 5 would leave the
            // first five of these seven characters.
            EXPECT_EQ(e->text(), e->maxLength() < arabic.size() ? arabic.left(e->maxLength()) : arabic);
            ++typed;
        }
    }
    // Guards against a loop that skips every edit and so passes without testing anything.
    EXPECT_GE(typed, 10);
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("CurrNameL")), arabic);
    EXPECT_EQ(Stored(QStringLiteral("Cd1Line")), QString()); // the display page is off: its edit stays empty
}

TEST_F(SettingsSheets, WithTheServerStoppedEverySheetOpensAndTheSaveSaysSo)
{
    // Stored while the server still runs. The sheet must show this 50 later, when it can no longer
    // be asked for.
    Store(QStringLiteral("SearchListCount"), QStringLiteral("50"));
    ServerDown();
    auto *f = Open<TAdmin_FrmSettings>();
    for (int i = 0; i < f->SheetCount(); ++i) {
        f->ChooseSheet(i);
        EXPECT_TRUE(f->Sheet(i)) << i;
    }
    // Local Settings is the first sheet in the window's order, hence index 0.
    auto *l = qobject_cast<TAdmin_FrmSettingsLocals *>(f->Sheet(0));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->EdtSearchListCount->text(), QStringLiteral("50"));
    l->EdtSearchListCount->setText(QStringLiteral("80"));
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    ServerBack();
    // The edit outlives the failed save: once the server is back, the same window stores 80 with
    // nothing typed again.
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Stored(QStringLiteral("SearchListCount")), QStringLiteral("80"));
}

// --- the picture of the window ---

TEST_F(SettingsSheets, PictureOfTheSalesSheetInBothLanguages)
{
    struct Case
    {
        TLangOption Lang;
        const char *File;
        const char *Item;
        const char *Tab;
    } cases[] = {{loLatin, "settings-sales-en.png", "Sales Settings", "Settings"},
                 {loArabic, "settings-sales-ar.png", "اعدادات المبيعات", "الاعدادات"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // Both the helper and the global language are set before the window is opened, so it is
        // built with the right texts and layout direction from the start.
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        Store(QStringLiteral("SalesModifyTotal"), QStringLiteral("1"));
        Store(QStringLiteral("SalesModifyTotalMethod"), QStringLiteral("2"));
        Store(QStringLiteral("SalesModifyTotalTrunc"), QStringLiteral("0.05"));
        auto *s = Sheet<TAdmin_FrmSettingsSales>("TAdmin_FrmSettingsSales");
        ASSERT_TRUE(s);
        Win->resize(980, 620);
        // Lets the new size and layout take effect before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(Win->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(Win->CmbTabs->currentItem()->text(), QString::fromUtf8(c.Item));
        EXPECT_EQ(s->findChild<QTabWidget *>(QStringLiteral("Tab1"))->tabText(0), QString::fromUtf8(c.Tab));
        const QImage img = Win->grab().toImage();
        ASSERT_FALSE(img.isNull());
        // Saving an image does not create the folder it goes into, so that is done first; an
        // existing folder is no error.
        QDir().mkpath(testenv::buildDir() + QStringLiteral("/screenshots"));
        img.save(testenv::buildDir() + QStringLiteral("/screenshots/") + QLatin1String(c.File));
        Win->close();
        // Cached lists may hold names in the language just used. They are dropped and the document
        // lists registered again before the next pass.
        CacheManager().Reset();
        RegisterDocCacheLists();
    }
}

} // namespace
} // namespace admintest
