#include "documents/RegisterDocuments.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "documents/MoneyLists.h"
#include "documents/DocBasicData.h"
#include "documents/DocTracking.h"
#include "documents/DocType.h"
#include "documents/attach/DocAttachments.h"
#include "documents/print/AdvancedPrint.h"
#include "documents/print/PrintLayouts.h"
#include "documents/print/RepItems.h"
#include "foundation/DbObject.h"
#include "foundation/dates/Gregorian.h"
#include "documents/DocHelper.h"
#include "documents/forms/DocForm.h"
#include "documents/forms/UserPromptBoxes.h"
#include "documents/tools/DocReportForms.h"
#include "documents/tools/DocToolDialogs.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/admin/AdminEngine.h"

std::vector<TUserDocType> UserDocumentTypes()
{
    std::vector<TUserDocType> result;
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *list = u ? u->GetData(udtDocs) : nullptr;
    for (int i = 0; list && i < list->Count(); ++i) {
        auto *t = dynamic_cast<TCacheListDocType *>(list->GetItems(i));
        if (!t || t->IsSystem())
            continue;
        TUserDocType d;
        d.Id = int(t->GetId());
        d.NameA = t->A();
        d.NameL = t->L();
        d.MainType = t->MainType();
        d.MoreData = t->MoreData();
        result.push_back(d);
    }
    return result;
}

bool UserDocumentTypePermitted(int DocTypeId)
{
    return IsUserPremitedToUse(0, udtDocs, quint32(DocTypeId));
}

void registerDocuments()
{
    // The notices and questions of the documents, stores and accounts models come up as
    // message boxes.
    InstallUserPromptBoxes();
    RegisterDocCacheLists();
    // The standard VAT rate is read once per company.
    RegisterCompanyLeftHandler(QStringLiteral("DocHelper.DefaultVat"), [] {
        if (FDocHelper)
            FDocHelper->ResetDefaultVat();
    });
    RegisterMoneyLists();
    InitializDocHelper();
    // Any part of the program opens a stored document by id through the openers of the
    // document windows.
    OpenDocumentFunc2 = [](int DocTypeId, const QVariantList &Params, qint64 DocId) {
        return OpenDoc(DocTypeId, Params, DocId);
    };
    // A period a year close opened ahead of the calendar: the day the program works on is its
    // first day until the calendar reaches it.
    FWorkPeriodStart = PeriodStartAfterClose;
    // Schema steps the start-up order runs by name, on the connection just opened.
    const auto step = [](bool (*Upgrade)(TDbObject *)) {
        return [Upgrade] {
            TDbObject db(nullptr);
            return Upgrade(&db);
        };
    };
    UpgradeSteps::Register(QStringLiteral("TDoc.UpgradeCommitMarks"), step(&TDoc::UpgradeCommitMarks));
    // Every save adds a commit mark: the old ones go at every start, not once a build.
    UpgradeSteps::RegisterLook(QStringLiteral("TDoc.UpgradeCommitMarks"), step(&TDoc::DeleteOldCommitMarks));
    UpgradeSteps::Register(QStringLiteral("TBaseDocTracking.UpgradeDocTracking"), step(&TBaseDocTracking::UpgradeDocTracking));
    UpgradeSteps::Register(QStringLiteral("TDocBasicData.Upgrade_AddUserId"), step(&TDocBasicData::Upgrade_AddUserId));
    UpgradeSteps::Register(QStringLiteral("TCustomModule.UpgradeModule9"), step(&TCustomModule::UpgradeModule9));
    UpgradeSteps::Register(QStringLiteral("TCustomModule.UpgradeDocGUID"), step(&TCustomModule::UpgradeDocGUID));
    UpgradeSteps::Register(QStringLiteral("TCustomModule.UpgradeDocTime"), step(&TCustomModule::UpgradeDocTime));
    UpgradeSteps::Register(QStringLiteral("TDocType.CheckCustomFlds"), step(&TDocType::CheckCustomFlds));
    RegisterDocAttachments();
    RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
    RegisterAdvancedPrint();
    RegisterPrintLayouts();
    RegisterDocTools();
    RegisterDocToolDialogs();
    // The main window lists the user's own document types and opens their windows.
    if (!FUserDocTypes)
        FUserDocTypes = UserDocumentTypes;
    if (!FIsUserDocTypePermitted)
        FIsUserDocTypePermitted = UserDocumentTypePermitted;
}
