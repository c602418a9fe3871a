/*
 * Hooks the safes area into the program at start: voucher layouts, the year close step, the maker
 * of sales vouchers, the engine, the forms and the schema steps. It keeps no state of its own;
 * each call hands something over to be used later.
 */
#include "safes/RegisterSafes.h"
#include "safes/SafeDoc.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "documents/SafeOtherSide.h"
#include "foundation/DbObject.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/Settlement.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmCheck.h"
#include "safes/forms/FrmDocSearch.h"
#include "safes/forms/FrmCompDoc.h"
#include "safes/forms/FrmEndDay.h"
#include "safes/forms/FrmExpenses.h"
#include "safes/forms/FrmPartyReps.h"
#include "safes/forms/FrmPaymentMethods.h"
#include "safes/forms/FrmPaymentsSafes.h"
#include "safes/forms/FrmRepSettlTrans.h"
#include "safes/forms/FrmSafeDoc.h"
#include "safes/forms/FrmSafeReps.h"
#include "safes/forms/FrmSafes.h"
#include "safes/forms/FrmSettlement.h"
#include "safes/forms/FrmTransfer.h"
#include "safes/yearclose/SafesCloser.h"

void registerSafes()
{
    RegisterVoucherLayouts();
    // The safes' step of the year close.
    RegisterSafesCloser();
    // Whoever calls FMakeSafeDocSales reaches TSafesModule through it without needing the module's
    // header.
    FMakeSafeDocSales = [](quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes) {
        return TSafesModule::SaveSafeDocsSales(DayCounter, DocDate, Rows, Notes);
    };
    RegisterSafesEngine();
    RegisterSettlements();
    RegisterSettlForms();
    RegisterSettlRepForms();
    RegisterCheckForm();
    RegisterPaymentMethodsForm();
    RegisterPaymentsSafesForm();
    RegisterEndDayForms();
    RegisterSafeDocForms();
    RegisterCompDocForms();
    RegisterSafesForms();
    RegisterBanksForms();
    RegisterExpenseForms();
    RegisterSafeTransferForms();
    RegisterDocSearchForm();
    RegisterPartyRepForms();
    RegisterSafeRepForms();
    // Wraps an upgrade function so that each run gets a TDbObject of its own, which lives just for
    // that run; the function's result is passed on.
    auto step = [](const char *Name, bool (*Step)(TDbObject *)) {
        UpgradeSteps::Register(QString::fromLatin1(Name), [Step] {
            TDbObject db(nullptr);
            return Step(&db);
        });
    };
    step("TSafesModule.UpgradeTables", &TSafesModule::UpgradeTables);
    step("TSafesModule.UpgradeVatSafeDoc", &TSafesModule::UpgradeVatSafeDoc);
    step("TSafesModule.UpgradeSafeIndexes", &TSafesModule::UpgradeSafeIndexes);
}
