#include "admin/imports/ImportForms.h"

#include <QHash>

#include "appcore/forms/FormClasses.h"
#include "stores/ItemsDataImporterCSV.h"

namespace {

QHash<QString, TImporterFactory> &ImporterClasses()
{
    static QHash<QString, TImporterFactory> h;
    return h;
}

} // namespace

void RegisterDataImporterClass(const QString &ClassName, TImporterFactory Make)
{
    ImporterClasses().insert(ClassName.toLower(), std::move(Make));
}

void UnRegisterDataImporterClass(const QString &ClassName)
{
    ImporterClasses().remove(ClassName.toLower());
}

std::unique_ptr<TDataImporterCSV> CreateDataImporter(const QString &ClassName)
{
    const auto it = ImporterClasses().constFind(ClassName.toLower());
    return it != ImporterClasses().constEnd() && *it ? (*it)() : nullptr;
}

std::unique_ptr<TDataImporterCSV> TAdmin_FormImporterByName::GetImporterClass()
{
    // Without its importer the window offers no field to map and imports nothing.
    return CreateDataImporter(ImporterClassName());
}

void TStore_FormImportItems::GetCaption(QString &Caption)
{
    Caption = QStringLiteral("استيراد بيانات الأصناف");
}

void TSale_FormImportCustomers::GetCaption(QString &Caption)
{
    Caption = QStringLiteral("استيراد بيانات العملاء");
}

void TSale_FormImportSuppliers::GetCaption(QString &Caption)
{
    Caption = QStringLiteral("استيراد بيانات الموردين");
}

void TSale_FormImportCustomersFund::GetCaption(QString &Caption)
{
    Caption = QStringLiteral("استيراد أرصدة العملاء");
}

void TSale_FormImportSupliersFund::GetCaption(QString &Caption)
{
    Caption = QStringLiteral("استيراد أرصدة الموردين");
}

void registerImportForms()
{
    RegisterDataImporterClass<TItemsDataImporterCSV>(QStringLiteral("TItemsDataImporterCSV"));
    RegisterFormClass<TStore_FormImportItems>(QStringLiteral("TStore_FormImportItems"), false);
}

void registerSalesImportForms()
{
    RegisterFormClass<TSale_FormImportCustomers>(QStringLiteral("TSale_FormImportCustomers"), false);
    RegisterFormClass<TSale_FormImportSuppliers>(QStringLiteral("TSale_FormImportSuppliers"), false);
}
