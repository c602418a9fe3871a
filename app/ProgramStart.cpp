/*
 * Takes the program from its arguments to a logged-in user and, when asked, to a main window.
 * Start makes the helper first, since the hooks and settings that follow are set on it, and the
 * data module last, because creating it connects and logs in. ShowMainWindow belongs after a Start
 * that returned true; the demo set-up uses Start alone and opens no window. The session owns the
 * helper and the data module until it is destroyed.
 */
#include "ProgramStart.h"

#include <QApplication>
#include <QCoreApplication>

#include "accounts/RegisterAccounts.h"
#include "admin/RegisterAdmin.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/DataModule.h"
#include "appcore/RegisterAppcore.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/masterdata/UserPickers.h"
#include "controls/RegisterControls.h"
#include "documents/RegisterDocuments.h"
#include "einvoice/RegisterEinvoice.h"
#include "foundation/RegisterFoundation.h"
#include "foundation/ValueHelpers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/RegisterReports.h"
#include "safes/RegisterSafes.h"
#include "stores/RegisterStores.h"
#include "stores/forms/UserStores.h"
#include "trade/RegisterTrade.h"
#include "variants/RegisterVariants.h"

// The variants are left out here: Start registers them, once the helper exists.
void RegisterProgramSubsystems()
{
    registerFoundation();
    registerControls();
    registerAppcore();
    registerReportEngine();
    registerDocuments();
    registerStores();
    registerAccounts();
    registerTrade();
    registerSafes();
    registerEinvoice();
    registerAdmin();
    registerReports();
}

TProgramSession::TProgramSession() = default;

TProgramSession::~TProgramSession()
{
    // The data module's engine goes before the helper that points at it.
    FDataModule.reset();
    FHelper.reset();
}

bool TProgramSession::Start(const QStringList &Args, bool &Ended)
{
    // False alone is ambiguous to the caller: with Ended set a mode ran instead, with Ended still
    // false nobody logged in.
    Ended = false;
    FHelper = std::make_unique<TAppHelper>();
    registerUserPickers();
    // The helper exists only now: its work-store question is installed into it here.
    RegisterUserStoreForms();
    // The trades read their keys from the local configuration, read by now, and replace
    // what every library registered before installed.
    registerVariants();

    // The main block.
    RegisterFeaters();
    // These must be in place before the data module is created, as the log-in happens inside that
    // call.
    FHelper->OnLoginDoneFunc = OnLoginDone;
    FHelper->FShowServerDialog = ShowServerDialog;
    FHelper->SetCheckDbVer(true);
    ProductMain = QStringLiteral("Dukanor");
    AppTitle = QStringLiteral("Dukanor ERP ");
    ProductSub = QStringLiteral("Enterprise business edition");
    // The title was assigned afresh above, so a second session does not add the version twice:
    // with version 1.0 it is "Dukanor ERP 1.0" each time.
    AppTitle += QCoreApplication::applicationVersion();
    ProductVer = GetVersion(2019);
    SetStartUpArgs(Args);

    if (CheckCfgEditor(Args)) {
        Ended = true;
        return false;
    }
    // Kept as a function so that the customer query receives it uncalled, and an ordinary start
    // creates the module only after the trade flags are applied.
    auto createDataModule = [this] {
        FDataModule = std::make_unique<TDataModule1>();
        FDataModule->Create();
    };
    if (CheckCustomerQuery(Args, createDataModule)) {
        Ended = true;
        return false;
    }

    ApplyTradeFlags();
    createDataModule();
    if (!FHelper->WorkUser().LogedIn)
        return false;
    FHelper->AfterCompanyLogIn();

    QApplication::setApplicationDisplayName(AppTitle);
    WorkLang = FHelper->Lang();
    if (FFtpIntailizeSettings)
        FFtpIntailizeSettings();
    return true;
}

TGnrl_FrmBaseMain *TProgramSession::ShowMainWindow()
{
    TGnrl_FrmBaseMain *mainForm = nullptr;
    if (IsPOS)
        mainForm = MakeForm<TFrm_MainPOS>();
    else
        mainForm = MakeForm<TFrm_Main>();
    // Closing deletes the window, and main ends the message loop on its destroyed signal.
    mainForm->setAttribute(Qt::WA_DeleteOnClose);
    SetApplicationMainForm(mainForm);
    mainForm->ShowInItsPlace();
    if (auto *pos = qobject_cast<TFrm_MainPOS *>(mainForm))
        pos->MnuSalesInvClick();

    UpgradeDatabase();
    return mainForm;
}

extern const char *const DukanorSourceFingerprint;

// The fingerprint identifies the build, so a different one makes the steps due again.
bool TProgramSession::UpgradeDatabase()
{
    return RunUpgradeStepsOnce(QString::fromLatin1(DukanorSourceFingerprint));
}
