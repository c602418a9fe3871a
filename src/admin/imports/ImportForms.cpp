/*
 * Keeps a table of importer factories by class name and fills in the windows that import items,
 * customers, suppliers and their balances from a CSV file. Registration puts factories into the
 * table, and a window later asks for its importer by the name its class returns, so registration
 * has to run before such a window needs its importer. The items window adds a label telling how
 * sale prices are read, refreshed from the current option and language. The balance windows give
 * their importer a default branch and kind of party, and turn its result into a warning after the
 * run.
 */
#include "admin/imports/ImportForms.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "stores/ItemsDataImporterCSV.h"
#include "trade/CustsDataImporterCSV.h"

namespace {

// A function-local static is built on the first call, so the table exists however early a
// registration runs.
QHash<QString, TImporterFactory> &ImporterClasses()
{
    static QHash<QString, TImporterFactory> h;
    return h;
}

} // namespace

void RegisterDataImporterClass(const QString &ClassName, TImporterFactory Make)
{
    // Keys are stored in lower case and lookup and removal fold the name the same way:
    // "TItemsDataImporterCSV" is kept as "titemsdataimportercsv". A key stored in any other case
    // could never be found.
    ImporterClasses().insert(ClassName.toLower(), std::move(Make));
}

void UnRegisterDataImporterClass(const QString &ClassName)
{
    ImporterClasses().remove(ClassName.toLower());
}

std::unique_ptr<TDataImporterCSV> CreateDataImporter(const QString &ClassName)
{
    const auto it = ImporterClasses().constFind(ClassName.toLower());
    // Null comes back both for an unknown name and for a name registered with an empty factory.
    // The second test matters because calling an empty std::function throws.
    return it != ImporterClasses().constEnd() && *it ? (*it)() : nullptr;
}

std::unique_ptr<TDataImporterCSV> TAdmin_FormImporterByName::GetImporterClass()
{
    // Without its importer the window offers no field to map and imports nothing.
    return CreateDataImporter(ImporterClassName());
}

void TStore_FormImportItems::GetCaption(QString &Caption)
{
    // Every language other than Arabic gets the English caption.
    Caption = Lang() == loArabic ? QStringLiteral("استيراد بيانات الأصناف") : QStringLiteral("Import items");
}

void TStore_FormImportItems::FormCreate()
{
    TAdmin_FormImporterByName::FormCreate();
    // The client area becomes the label's Qt parent and deletes it, so the window must not delete
    // it itself.
    LblPricesVat = new QLabel(ClientArea());
    LblPricesVat->setObjectName(QStringLiteral("LblPricesVat"));
    LblPricesVat->setWordWrap(true);
    // Under the file's settings, where it is read before anything is imported.
    if (auto *v = qobject_cast<QVBoxLayout *>(ClientArea()->layout()))
        v->insertWidget(1, LblPricesVat);
    ShowPricesVat();
}

void TStore_FormImportItems::LangChanged()
{
    TAdmin_FormImporterByName::LangChanged();
    ShowPricesVat();
}

void TStore_FormImportItems::showEvent(QShowEvent *e)
{
    // The option may have changed in the options window since the window was made.
    ShowPricesVat();
    // The text is refreshed before the base class handles the event, so the window does not come
    // up with the old wording.
    TAdmin_FormImporterByName::showEvent(e);
}

void TStore_FormImportItems::ShowPricesVat()
{
    // A language change or show event that arrives before FormCreate has made the label is
    // ignored; FormCreate fills the text itself once the label exists.
    if (!LblPricesVat)
        return;
    // Without the application helper the option counts as not set, and the label describes prices
    // before VAT.
    const bool withVat = AppBaseHelper && AppBaseHelper->IsSet(QStringLiteral("SalesVatInPrice"));
    LblPricesVat->setText(
        withVat ? masterdata::GText(QStringLiteral("ImportPricesWithVat"),
                                    QStringLiteral("The file's sale prices are read as prices with VAT (shelf prices), "
                                                   "as \"The sale price includes the tax\" is ticked under Settings > "
                                                   "Options > VAT settings."),
                                    QStringLiteral("تُقرأ أسعار البيع في الملف أسعاراً شاملة الضريبة (أسعار الرفوف)، "
                                                   "لأن \"سعر البيع شامل الضريبة\" مفعّل في الإعدادات > خيارات "
                                                   "البرنامج > اعدادات ضريبة القيمة المضافة."))
                : masterdata::GText(QStringLiteral("ImportPricesWithoutVat"),
                                    QStringLiteral("The file's sale prices are read as prices before VAT: VAT is added "
                                                   "to them at sale. If they are shelf prices with VAT, tick \"The sale "
                                                   "price includes the tax\" under Settings > Options > VAT settings "
                                                   "before importing."),
                                    QStringLiteral("تُقرأ أسعار البيع في الملف أسعاراً غير شاملة الضريبة: تضاف إليها "
                                                   "الضريبة عند البيع. إن كانت أسعار رفوف شاملة الضريبة ففعّل \"سعر "
                                                   "البيع شامل الضريبة\" في الإعدادات > خيارات البرنامج > اعدادات "
                                                   "ضريبة القيمة المضافة قبل الاستيراد.")));
}

void TSale_FormImportCustomers::GetCaption(QString &Caption)
{
    Caption = Lang() == loArabic ? QStringLiteral("استيراد بيانات العملاء") : QStringLiteral("Import customers");
}

void TSale_FormImportSuppliers::GetCaption(QString &Caption)
{
    Caption = Lang() == loArabic ? QStringLiteral("استيراد بيانات الموردين") : QStringLiteral("Import suppliers");
}

void TSale_FormImportCustomersFund::GetCaption(QString &Caption)
{
    Caption = Lang() == loArabic ? QStringLiteral("استيراد أرصدة العملاء") : QStringLiteral("Import customers' balances");
}

void TSale_FormImportSupliersFund::GetCaption(QString &Caption)
{
    Caption = Lang() == loArabic ? QStringLiteral("استيراد أرصدة الموردين") : QStringLiteral("Import suppliers' balances");
}

void TSale_FormImportCustomersFund::FormCreate()
{
    TAdmin_FormImporterByName::FormCreate();
    // The cast selects the balance importer, the one that takes a branch and kind of party; with
    // another importer or none, no defaults are set.
    if (auto *fund = dynamic_cast<TCustsFundImporterCSV *>(DataList())) {
        quint32 branch = 0;
        int mainType = 0, type = 0;
        // This virtual call is what separates the two balance windows: for a user of branch 3 the
        // customer window sets (3, 1, 0), while the supplier window sets (0, 2, 0) for everyone.
        DefaultParties(branch, mainType, type);
        fund->SetCustData(branch, mainType, type);
    }
}

void TSale_FormImportCustomersFund::AfterImport()
{
    auto *fund = dynamic_cast<TCustsFundImporterCSV *>(DataList());
    if (!fund)
        return;
    // This must be tested before the refused lines are counted, because the later message says
    // that the other lines were stored, which is untrue when nothing was committed.
    if (!fund->Committed()) {
        MsgWarn(masterdata::GText(QStringLiteral("ImportBalancesNotStored"),
                                  QStringLiteral("No balance was changed: the log below says why."),
                                  QStringLiteral("لم يتغير أي رصيد: السجل أدناه يذكر السبب.")));
        return;
    }
    // A committed import with no refused line shows no message here; with 4 refused, the number
    // replaces %1 in the text.
    if (fund->RefusedCount() > 0)
        MsgWarn(masterdata::GText(QStringLiteral("ImportBalancesRefused"),
                                  QStringLiteral("%1 lines were refused (the log below says why): their parties keep the "
                                                 "balances they had. The other lines were stored."),
                                  QStringLiteral("رُفض %1 من الأسطر (السجل أدناه يذكر السبب): بقيت أرصدة أصحابها كما "
                                                 "كانت. وحُفظت الأسطر الأخرى."))
                    .arg(fund->RefusedCount()));
}

void TSale_FormImportCustomersFund::DefaultParties(quint32 &BranchId, int &MainType, int &CustType)
{
    const int user = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    // A negative branch becomes 0 before the conversion; otherwise -1 would wrap to 4294967295 as
    // a quint32.
    BranchId = quint32(qMax(0, user));
    MainType = 1;
    // Opened from the menu the window offers no choice of type: a code is found whatever
    // the customer's type.
    CustType = 0;
}

void TSale_FormImportSupliersFund::DefaultParties(quint32 &BranchId, int &MainType, int &CustType)
{
    BranchId = 0;
    // Main type 2 makes the shared importer work on suppliers, where the customer window passes 1.
    MainType = 2;
    CustType = 0;
}

void registerImportForms()
{
    // The name must match what the window's ImporterClassName returns, apart from case, or the
    // window gets no importer.
    RegisterDataImporterClass<TItemsDataImporterCSV>(QStringLiteral("TItemsDataImporterCSV"));
    RegisterFormClass<TStore_FormImportItems>(QStringLiteral("TStore_FormImportItems"), true);
}

void registerSalesImportForms()
{
    RegisterDataImporterClass<TCustsDataImporterCSV>(QStringLiteral("TCustsDataImporterCSV"));
    RegisterDataImporterClass<TSuppDataImporterCSV>(QStringLiteral("TSuppDataImporterCSV"));
    // One registration serves both balance windows, since the supplier one inherits
    // ImporterClassName from the customer one.
    RegisterDataImporterClass<TCustsFundImporterCSV>(QStringLiteral("TCustsFundImporterCSV"));
    RegisterFormClass<TSale_FormImportCustomers>(QStringLiteral("TSale_FormImportCustomers"), true);
    RegisterFormClass<TSale_FormImportSuppliers>(QStringLiteral("TSale_FormImportSuppliers"), true);
    RegisterFormClass<TSale_FormImportCustomersFund>(QStringLiteral("TSale_FormImportCustomersFund"), true);
    RegisterFormClass<TSale_FormImportSupliersFund>(QStringLiteral("TSale_FormImportSupliersFund"), true);
}
