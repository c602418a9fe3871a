// The start-up's own decisions: command-line switches, the after-log-in check, the trade
// replacements and titles, the fixed order of the module upgrade steps, the stand-alone
// configuration mode; and the background tiler of the main windows.

#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "../controls/GuiFixture.h"
#include "appcore/AppConsts.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/mainwin/Tiler.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"

namespace {

// The switches, the title and the trade flags are globals that outlive a case, so this fixture
// resets them on both sides of it. Local configuration keys are undone one by one from the list
// that Local() keeps.
class StartUpTest : public apptest::AppDbTest
{
protected:
    void SetUp() override
    {
        apptest::AppDbTest::SetUp();
        ResetStartUpValues();
    }
    void TearDown() override
    {
        // Only keys set through Local() are cleared here. A key written straight to AppLocalConfig
        // would stay on for the cases that follow.
        for (const QString &k : Keys)
            AppLocalConfig->SetValue(k, QString());
        ResetStartUpValues();
        // Taking the log also empties it. The result is dropped so that steps run by this case do
        // not show up in the next case's list.
        UpgradeSteps::TakeRunLog();
        apptest::AppDbTest::TearDown();
    }
    void Local(const QString &Key, const QString &Value = QStringLiteral("1"))
    {
        AppLocalConfig->SetValue(Key, Value);
        Keys << Key;
    }
    QStringList Keys;
};

// Every upgrade step of the modules, in the order the start-up runs them with all switches
// on.
const QStringList AllSteps = {
    QStringLiteral("TDoc.UpgradeCommitMarks"), QStringLiteral("TAllSafesBankCacheList.UpgradeTables"),
    QStringLiteral("TSalePurchModule.UpgradeTables"), QStringLiteral("TSafesModule.UpgradeTables"),
    QStringLiteral("TSafesModule.UpgradeSafeIndexes"), QStringLiteral("TSaleReports.UpgradeIndexes"),
    QStringLiteral("TStoreReports.UpgradeStockReports"), QStringLiteral("TSaleModule.UpgradeDayEnd"),
    QStringLiteral("TStoreModule.UpgradeDocDetVatSlice"),
    QStringLiteral("TStoreDetItemSerials.UpgradeSerials"), QStringLiteral("TCustomStoreItem.UpgradeItemUnitsData"),
    QStringLiteral("TStoreModule.UpgradeStockDetails"),
    QStringLiteral("TStore_FrmDoc.UpgradeWindowTexts"), QStringLiteral("TSale_FrmSalesPOS.UpgradeWindowTexts"),
    QStringLiteral("TSale_DocForm.UpgradeWindowTexts"), QStringLiteral("TPurch_DocForm.UpgradeWindowTexts"),
    QStringLiteral("TSale_FrmSalesStructure.UpgradeTables"),
    QStringLiteral("TStoreModule.UpgradeMasterData"),
    QStringLiteral("TAdmin_FrmReps.UpgradeFieldIds"), QStringLiteral("TAdmin_FrmMessages.UpgradeMessageTexts"),
    QStringLiteral("TSalePurchModule.UpgradeUniqueCodes"), QStringLiteral("TCacheListVAT.Upgrade"),
    QStringLiteral("TSaleExportDoc.CheckExportDataType"),
    QStringLiteral("TBaseDocTracking.UpgradeDocTracking"), QStringLiteral("TDocBasicData.Upgrade_AddUserId"),
    QStringLiteral("TAccountsModule.UpgradeAccTables"), QStringLiteral("TStoreDocType.UpgradeInventCounters"),
    QStringLiteral("TCustomModule.UpgradeModule9"), QStringLiteral("TCustomModule.UpgradeDocGUID"),
    QStringLiteral("TCustomModule.UpgradeDocTime"), QStringLiteral("TCompany.UpgradeCompany"),
    QStringLiteral("TBranchDataEdit.UpgradeBranch"), QStringLiteral("TStoreModule.UpgradeItemsGroups"),
    QStringLiteral("TStoreModule.UpgradeDocDetProps"), QStringLiteral("TStoreModule.UpgradeDocTypeOptions"),
    QStringLiteral("TSalePurchModule.UpgradeCustomresRgn"), QStringLiteral("TSalePurchModule.UpgradeVat"),
    QStringLiteral("TSalePurchModule.UpgradeAddressKSA"), QStringLiteral("TSafesModule.UpgradeVatSafeDoc"),
    QStringLiteral("TDocType.CheckCustomFlds"), QStringLiteral("TAccountsModule.UpgradeStatementTables"),
    QStringLiteral("TAccountsModule.UpgradeTableKeys"), QStringLiteral("TZatcaInvoice.UpgradeDb"),
    QStringLiteral("UpgradeCCProjects"), QStringLiteral("TCustomStoreItem.UpgradeProfitPcent"),
    QStringLiteral("TInventoryModule.UpgradeInventoryTable"), QStringLiteral("TStoreItemDrug.AddDrugType"),
    QStringLiteral("TStoreItemDrug.AddRsdDrugs"), QStringLiteral("TStoreItemDrug.FixDocDrugQR"),
    QStringLiteral("TItemPropsJewellery.AddJewelleryType"), QStringLiteral("TAttachmentItems.UpgradeTables"),
    QStringLiteral("TCompanyBranchImges.UpgradeData"),
};

struct StepsRegistered
{
    StepsRegistered()
    {
        for (const QString &s : AllSteps)
            UpgradeSteps::Register(s, [] { return true; });
    }
    // Runs also when a case ends early. A case may already have taken out a step itself, as the
    // upgrade case does with TCacheListVAT.Upgrade, so unregistering a name that is no longer
    // there has to be harmless.
    ~StepsRegistered()
    {
        for (const QString &s : AllSteps)
            UpgradeSteps::Unregister(s);
    }
};

} // namespace

TEST(StartUpSwitches, AWordCountsAsCommandOrAsSwitchInAnyPosition)
{
    // Each row is one argument list and whether CFG counts as given. A leading "-", "/" or "\"
    // makes the word a switch, accepted at any place; without one it has to be the first argument.
    // Case does not matter, but the whole word must match: "-cfgx" fails, and so does "+cfg",
    // because "+" is not a switch sign.
    struct Case
    {
        QStringList Args;
        bool Cfg;
    } cases[] = {
        {{QStringLiteral("CFG")}, true},          {{QStringLiteral("cfg")}, true},
        {{QStringLiteral("-cfg")}, true},         {{QStringLiteral("/CFG")}, true},
        {{QStringLiteral("\\Cfg")}, true},        {{QStringLiteral("POS"), QStringLiteral("-Cfg")}, true},
        {{QStringLiteral("POS"), QStringLiteral("CFG")}, false}, // only the first as a bare word
        {{QStringLiteral("-cfgx")}, false},       {{QStringLiteral("+cfg")}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        SetStartUpArgs(c.Args);
        EXPECT_EQ(IsSwitchOrCommand(c.Args, QStringLiteral("CFG")), c.Cfg) << c.Args.join(' ').toStdString();
    }
    // This case has no fixture to clean up after it, so it puts the start-up values back itself;
    // otherwise the last argument list would remain set.
    ResetStartUpValues();
}

TEST_F(StartUpTest, AfterLogInTheModeMustFitTheUsersBranch)
{
    // Branch 0 stands for an administrator. Manager mode wants branch 0 and the normal mode wants
    // a branch above 0, so rows one and two are refused and the other two pass. Row three also
    // shows that "/manage" is recognised behind another word.
    struct Case
    {
        QStringList Args;
        int Branch;
        bool Cancel;
        QString Msg;
    } cases[] = {
        {{QStringLiteral("MANAGE")}, 1, true, QStringLiteral("A none administrator can not use this program")},
        {{}, 0, true, QStringLiteral("An administrator can not use this program")},
        {{QStringLiteral("POS"), QStringLiteral("/manage")}, 0, false, QString()},
        {{QStringLiteral("POS")}, 2, false, QString()},
    };
    for (const Case &c : cases) {
        // Row three is an accepted manager log-in, which marks the title. Without a reset before
        // row four, the check after the loop would still find "(Manager)".
        ResetStartUpValues();
        SetStartUpArgs(c.Args);
        // The accepted rows expect an empty last text. Without clearing, row three would still see
        // the refusal shown for row two.
        Msgs->Shown.clear();
        Helper->WorkUser().UserBranch = c.Branch;
        bool cancel = false;
        OnLoginDone(cancel);
        EXPECT_EQ(cancel, c.Cancel) << c.Branch;
        EXPECT_EQ(Msgs->LastText(), c.Msg);
        // Holds for refused log-ins too: row one is cancelled, yet its branch 1 still sets
        // OneBranchUser.
        EXPECT_EQ(OneBranchUser, c.Branch > 0);
    }
    // The manager mode marks the title at every log-in.
    EXPECT_FALSE(AppTitle.contains(QStringLiteral("(Manager)")));
    SetStartUpArgs({QStringLiteral("MANAGE")});
    Helper->WorkUser().UserBranch = 0;
    bool cancel = false;
    OnLoginDone(cancel);
    // The second call is deliberate: the mark is appended without looking for an earlier one, so
    // two log-ins leave it twice.
    OnLoginDone(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(AppTitle.endsWith(QStringLiteral(" (Manager) (Manager)")));
}

TEST_F(StartUpTest, TradeFlagsReplaceWindowsAndTitleTheProgram)
{
    // The version has to be in the title before ApplyTradeFlags, which adds the trade names behind
    // it: "1.0" becomes "1.0 : Cars : Jewellery".
    AppTitle += QStringLiteral("1.0");
    Local(QStringLiteral("IsCars"));
    Local(QStringLiteral("IsJewellery"));
    Local(QStringLiteral("UseProjects"));
    SetStartUpArgs({QStringLiteral("-pos")});
    ApplyTradeFlags();
    EXPECT_TRUE(IsPOS);
    EXPECT_TRUE(FAppUseProjects);
    // Trade names follow a fixed order, Cars before Jewellery, in the title and in ProductSub
    // alike. UseProjects adds no name to the title; it shows in FAppUseProjects instead.
    EXPECT_EQ(AppTitle, QStringLiteral("Dukanor ERP 1.0 : Cars : Jewellery"));
    EXPECT_EQ(ProductSub, QStringLiteral("Enterprise business edition : P (Cars) (Jewellery)"));
    auto mapped = [this](const char *C) { return Helper->FormsMapping().Values(QLatin1String(C)); };
    // The last trade added wins for the same window.
    EXPECT_EQ(mapped("TStore_FrmItemsNew"), QStringLiteral("TStore_FrmItemsJewellery"));
    EXPECT_EQ(mapped("TSale_FrmPriceSettings"), QStringLiteral("TSale_FrmAdvancedPriceSettings"));
    EXPECT_EQ(mapped("TAcc_FrmCostCenters"), QStringLiteral("TAcc_FrmCostCentersProjects"));
    // A window without a replacement gives an empty string. The pharmacy case below maps this same
    // window, so the entry depends on the trade.
    EXPECT_EQ(mapped("TSale_FrmSalesPOS"), QString());
    EXPECT_EQ(AppConsts::BgResourcName, QStringLiteral("BG_DUKANOR"));
}

TEST_F(StartUpTest, PharmacyHasItsOwnTitleAndBackground)
{
    AppTitle += QStringLiteral("1.0");
    Local(QStringLiteral("IsPharma"));
    // Two trades together: the pharmacy changes the front of the title and keeps the version,
    // while optics is only appended, giving "Dukanor pharma Ver. 1.0 : Optics". Their window
    // replacements stand side by side.
    Local(QStringLiteral("IsOptics"));
    ApplyTradeFlags();
    EXPECT_EQ(AppTitle, QStringLiteral("Dukanor pharma Ver. 1.0 : Optics"));
    EXPECT_EQ(ProductSub, QStringLiteral("Pharma business edition (Optics)"));
    EXPECT_EQ(AppConsts::BgResourcName, QStringLiteral("BG_PHARMA"));
    EXPECT_EQ(Helper->FormsMapping().Values(QStringLiteral("TSale_FrmSalesPOS")), QStringLiteral("TSale_FormPOS_Pharma"));
    EXPECT_EQ(Helper->FormsMapping().Values(QStringLiteral("TSale_FrmCusts")), QStringLiteral("TOptics_FrmCusts"));
    // The pharmacy background comes from the named-SQL library.
    EXPECT_FALSE(Helper->GetBackGroundBmp().isNull());
}

TEST_F(StartUpTest, UpgradeStepsRunInTheirFixedOrderUnderTheirConditions)
{
    // Has to exist before the first run, since a step without a registration is passed over and
    // would be absent from the log. It stays alive for all three runs below.
    StepsRegistered steps;
    // Without "DoUpgrades" (and no trade) only the steps that always run.
    ApplyTradeFlags();
    RunUpgradeSteps();
    // Of the 52 names in AllSteps, 27 run here: the first 21, then six of the later ones. The
    // block from TCacheListVAT.Upgrade to TDocType.CheckCustomFlds drops out, as do the project,
    // drug, jewellery and attachment steps. A new unconditional step must be added both here and
    // to AllSteps, at the same relative place.
    EXPECT_EQ(UpgradeSteps::TakeRunLog(),
              (QStringList{QStringLiteral("TDoc.UpgradeCommitMarks"), QStringLiteral("TAllSafesBankCacheList.UpgradeTables"),
                           QStringLiteral("TSalePurchModule.UpgradeTables"),
                           QStringLiteral("TSafesModule.UpgradeTables"),
                           QStringLiteral("TSafesModule.UpgradeSafeIndexes"),
                           QStringLiteral("TSaleReports.UpgradeIndexes"),
                           QStringLiteral("TStoreReports.UpgradeStockReports"),
                           QStringLiteral("TSaleModule.UpgradeDayEnd"),
                           QStringLiteral("TStoreModule.UpgradeDocDetVatSlice"),
                           QStringLiteral("TStoreDetItemSerials.UpgradeSerials"),
                           QStringLiteral("TCustomStoreItem.UpgradeItemUnitsData"),
                           QStringLiteral("TStoreModule.UpgradeStockDetails"),
                           QStringLiteral("TStore_FrmDoc.UpgradeWindowTexts"),
                           QStringLiteral("TSale_FrmSalesPOS.UpgradeWindowTexts"),
                           QStringLiteral("TSale_DocForm.UpgradeWindowTexts"),
                           QStringLiteral("TPurch_DocForm.UpgradeWindowTexts"),
                           QStringLiteral("TSale_FrmSalesStructure.UpgradeTables"),
                           QStringLiteral("TStoreModule.UpgradeMasterData"),
                           QStringLiteral("TAdmin_FrmReps.UpgradeFieldIds"), QStringLiteral("TAdmin_FrmMessages.UpgradeMessageTexts"),
                           QStringLiteral("TSalePurchModule.UpgradeUniqueCodes"),
                           QStringLiteral("TAccountsModule.UpgradeStatementTables"),
                           QStringLiteral("TAccountsModule.UpgradeTableKeys"),
                           QStringLiteral("TZatcaInvoice.UpgradeDb"), QStringLiteral("TCustomStoreItem.UpgradeProfitPcent"),
                           QStringLiteral("TInventoryModule.UpgradeInventoryTable"),
                           QStringLiteral("TCompanyBranchImges.UpgradeData")}));
    EXPECT_EQ(Helper->SettingValue(QStringLiteral("UseZakatSpec1")), QStringLiteral("1"));

    for (const char *k : {"DoUpgrades", "UseProjects", "IsPharma", "AddDrugType", "UpdateDrugList", "FixDocDrugQR",
                          "IsJewellery"})
        Local(QLatin1String(k));
    // Called again because the first call came before these keys were set.
    ApplyTradeFlags();
    RunUpgradeSteps();
    // Comparing whole lists catches a step that is missing, run twice or out of place. It also
    // relies on the earlier take having emptied the log; otherwise the 27 names of the first run
    // would stand in front.
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), AllSteps);

    // A step nobody registered is skipped.
    UpgradeSteps::Unregister(QStringLiteral("TCacheListVAT.Upgrade"));
    // The switches are unchanged since the run before, which did include this step, so its absence
    // now can come only from the missing registration.
    RunUpgradeSteps();
    EXPECT_FALSE(UpgradeSteps::TakeRunLog().contains(QStringLiteral("TCacheListVAT.Upgrade")));
}

TEST_F(StartUpTest, ConfigurationModeShowsOnlyTheEditor)
{
    int editor = 0, modules = 0;
    // The hook puts a counter in place of the real editor window for the length of the case, so
    // nothing opens and waits for a user.
    ScopedHook<std::function<void()>> hook(FShowLocalCfgEditor, [&editor] { ++editor; });
    EXPECT_FALSE(CheckCfgEditor({QStringLiteral("POS")}));
    SetStartUpArgs({QStringLiteral("/Cfg")});
    EXPECT_TRUE(CheckCfgEditor({QStringLiteral("/Cfg")}));
    // One call in total covers both checks above: the POS arguments opened no editor, and "/Cfg"
    // opened it once.
    EXPECT_EQ(editor, 1);
    // The price checker runs only after a log-in made by the data module.
    Helper->WorkUser().LogedIn = false;
    int checker = 0;
    ScopedHook<std::function<void()>> price(FShowPriceChecker, [&checker] { ++checker; });
    SetStartUpArgs({QStringLiteral("PRICE")});
    // The callback stands for making the data module. It only counts and logs nobody in, so the
    // checker must stay closed. The result is still true: the start-up was taken over by this mode
    // even though no window was shown.
    EXPECT_TRUE(CheckCustomerQuery({QStringLiteral("PRICE")}, [&modules] { ++modules; }));
    EXPECT_EQ(modules, 1);
    EXPECT_EQ(checker, 0);
}

// ---------------------------------------------------------------------------------
// The background tiler

namespace {
// The form is 200 by 100, the same size as the areas painted below, so the expected pixels can be
// worked out by hand. Its style colour differs from every colour used in the test pictures, so
// background and picture cannot be confused.
class TilerTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        guitest::GuiTest::SetUp();
        Form = new TBaseForm;
        Form->resize(200, 100);
        Form->setStyleSheet(QStringLiteral("background: rgb(10, 20, 30)"));
    }
    void TearDown() override
    {
        // The tilers are locals of the test bodies and are gone by the time this runs, so the form
        // outlives each tiler that points to it. It has no parent, so it must be deleted here.
        delete Form;
        guitest::GuiTest::TearDown();
    }
    // A picture whose top half is red and bottom half blue.
    static QImage TwoBands(int W, int H)
    {
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QPainter p(&img);
        // Painted over the blue, so the lower part stays blue. With H = 10, rows 0 to 4 are red
        // and 5 to 9 blue; an odd height gives the extra row to blue.
        p.fillRect(0, 0, W, H / 2, Qt::red);
        return img;
    }
    // Draws into an image of its own, so neither showing the form nor attaching the tiler is
    // needed. The image starts black, which no test picture contains, so a spot the tiler leaves
    // out cannot pass for part of the picture.
    QImage Paint(TupTiler &T, QSize Area)
    {
        QImage out(Area, QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        T.FillClientArea(p, Area);
        return out;
    }
    TBaseForm *Form = nullptr;
};
} // namespace

TEST_F(TilerTest, StretchFillsTheAreaAndCutsAnImageHeightLargerThanThePicture)
{
    TupTiler t(Form);
    t.UseBitmap(TwoBands(10, 10));
    t.SetTileMode(tmStretch);
    t.SetImageHeight(50); // larger than the picture: reduced to it
    const QImage out = Paint(t, QSize(200, 100));
    // Read after painting, so the test does not say whether the cut from 50 to 10 happens when the
    // height is set or when it is drawn.
    EXPECT_EQ(t.ImageHeight(), 10);
    EXPECT_EQ(out.pixelColor(199, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(0, 99), QColor(Qt::blue));
    // Ten rows stretched over 100 put the colour change at row 50. Rows 20 and 80 lie well away
    // from it, so smoothing at the edge cannot disturb the check.
    EXPECT_EQ(out.pixelColor(100, 20), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(100, 80), QColor(Qt::blue));
}

TEST_F(TilerTest, AspectModeScalesByTheWiderRatioAndCutsTopAndBottom)
{
    TupTiler t(Form);
    // A tall picture in a wide area: scaled by the width ratio (200/10 = 20), so 400 high,
    // centred: the area shows rows 150..249 of the scaled picture, around the middle.
    QImage img(10, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    // The red band of 2 rows becomes 40 after scaling and lies above the visible rows, so red at
    // the top would mean the picture was not centred. The painter is a temporary and ends with
    // this statement, before the image is handed over.
    QPainter(&img).fillRect(0, 0, 10, 2, Qt::red);
    t.UseBitmap(img);
    t.SetTileMode(tmStretchAspect);
    const QImage out = Paint(t, QSize(200, 100));
    // Green in two opposite corners also rules out the smaller ratio: 100 / 20 = 5 would make the
    // picture only 50 wide and leave the sides uncovered.
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(199, 99), QColor(Qt::green));
}

TEST_F(TilerTest, SpotModesPlaceThePictureAtTheirCorner)
{
    // The picture keeps its 10 by 10 size. At the right it covers columns 190 to 199, at the
    // bottom rows 90 to 99, and centred about columns 95 to 104 and rows 45 to 54; each point lies
    // inside its own placement.
    struct Case
    {
        TTileMode Mode;
        QPoint InPicture;
    } cases[] = {
        {tmLeftVTop, {0, 0}},        {tmLeftVBottom, {0, 99}},       {tmRightVTop, {198, 0}},
        {tmRightVBottom, {198, 99}}, {tmCenterVTop, {100, 0}},      {tmLeftVCenter, {0, 50}},
        {tmCenter, {100, 50}},       {tmCenterVBottom, {100, 99}},
    };
    for (const Case &c : cases) {
        TupTiler t(Form);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        t.UseBitmap(img);
        t.SetTileMode(c.Mode);
        const QImage out = Paint(t, QSize(200, 100));
        EXPECT_EQ(out.pixelColor(c.InPicture), QColor(Qt::yellow)) << int(c.Mode);
        // This point is outside all eight placements, so yellow here would mean the picture was
        // stretched or repeated.
        EXPECT_NE(out.pixelColor(100, 30), QColor(Qt::yellow)) << int(c.Mode);
    }
}

TEST_F(TilerTest, AttachDetachAndTheOwnersDrawing)
{
    QWidget notAForm;
    TupTiler stray(&notAForm);
    // A tiler may be created on any widget; the check that it is a form comes only with Attach.
    EXPECT_THROW(stray.Attach(), std::runtime_error);

    TupTiler t(Form);
    t.UseBitmap(TwoBands(4, 4));
    int drawn = 0;
    t.SetOnCustomDraw([&drawn](TupTiler *, QPainter *) {
        // Counted before the throw, so the count proves the handler was reached. The exception has
        // to be caught inside the tiler, because it must not travel through Qt's event handling.
        ++drawn;
        throw std::runtime_error("the owner's drawing failed");
    });
    t.SetActive(true);
    t.Attach();
    // A repeated Attach must change nothing: the single Detach below is enough to end it.
    t.Attach();
    EXPECT_EQ(t.Served(), Form);
    Form->show();
    Form->grab(); // paints; the failing owner drawing leaves the background drawn
    // At least one, not exactly one, since showing and grabbing may each cause a paint.
    EXPECT_GE(drawn, 1);
    EXPECT_GE(t.PaintCount(), 1);
    t.Detach();
    // Active and attached are separate states: Detach ends the serving but leaves the switch on,
    // so the next Attach paints again without another SetActive.
    EXPECT_TRUE(t.Active());
    EXPECT_FALSE(t.Attached());
    // Taken while detached, so the increase checked at the end belongs to the second attachment.
    const int before = t.PaintCount();
    t.Attach();
    Form->grab();
    EXPECT_GT(t.PaintCount(), before);
}
