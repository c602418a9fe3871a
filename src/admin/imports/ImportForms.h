#pragma once

// The import windows of items, customers, suppliers and opening balances: each gives the
// import window its caption and names its importer class; the importer is made from the
// class registered under that name, so that an area adds its importers without this
// library knowing them.

#include <QString>
#include <functional>
#include <memory>

#include "appcore/import/FormBaseImporter.h"

class QLabel;

// Importer classes by name (case-insensitive); registering a name again replaces it.
using TImporterFactory = std::function<std::unique_ptr<TDataImporterCSV>()>;
void RegisterDataImporterClass(const QString &ClassName, TImporterFactory Make);
template <class T>
void RegisterDataImporterClass(const QString &ClassName)
{
    RegisterDataImporterClass(ClassName, [] { return std::unique_ptr<TDataImporterCSV>(NewImporter<T>()); });
}
void UnRegisterDataImporterClass(const QString &ClassName);
// A new importer of that class; none when no class is registered under the name.
std::unique_ptr<TDataImporterCSV> CreateDataImporter(const QString &ClassName);

// An import window whose importer is the class registered under ImporterClassName.
class TAdmin_FormImporterByName : public TFormBaseImporter
{
    Q_OBJECT
public:
    using TFormBaseImporter::TFormBaseImporter;
    virtual QString ImporterClassName() const = 0;

protected:
    std::unique_ptr<TDataImporterCSV> GetImporterClass() override;
};

// Says above the file which way the file's sale prices are read: with VAT or before it, as
// the company's option "The sale price includes the tax" has them.
class TStore_FormImportItems : public TAdmin_FormImporterByName
{
    Q_OBJECT
public:
    using TAdmin_FormImporterByName::TAdmin_FormImporterByName;
    QString ImporterClassName() const override { return QStringLiteral("TItemsDataImporterCSV"); }

    QLabel *LblPricesVat = nullptr;

protected:
    void GetCaption(QString &Caption) override;
    void FormCreate() override;
    void LangChanged() override;
    void showEvent(QShowEvent *e) override;

private:
    void ShowPricesVat();
};

class TSale_FormImportCustomers : public TAdmin_FormImporterByName
{
    Q_OBJECT
public:
    using TAdmin_FormImporterByName::TAdmin_FormImporterByName;
    QString ImporterClassName() const override { return QStringLiteral("TCustsDataImporterCSV"); }

protected:
    void GetCaption(QString &Caption) override;
};

class TSale_FormImportSuppliers : public TAdmin_FormImporterByName
{
    Q_OBJECT
public:
    using TAdmin_FormImporterByName::TAdmin_FormImporterByName;
    QString ImporterClassName() const override { return QStringLiteral("TSuppDataImporterCSV"); }

protected:
    void GetCaption(QString &Caption) override;
};

// Opened by the sales opening-balance window, which sets the kind of accounts and the
// branch on DataList() before showing it modally. Opened from the menu it imports the
// balances of the first customer type of the user's branch.
class TSale_FormImportCustomersFund : public TAdmin_FormImporterByName
{
    Q_OBJECT
public:
    using TAdmin_FormImporterByName::TAdmin_FormImporterByName;
    QString ImporterClassName() const override { return QStringLiteral("TCustsFundImporterCSV"); }

protected:
    void GetCaption(QString &Caption) override;
    void FormCreate() override;
    // Lines refused (their parties keep the balances they had), or nothing stored, said in
    // words beside the log.
    void AfterImport() override;
    // The branch, main type and type the window imports for until its opener sets them.
    virtual void DefaultParties(quint32 &BranchId, int &MainType, int &CustType);
};

// The same importer as the customer balances; only the kind set on it differs.
class TSale_FormImportSupliersFund : public TSale_FormImportCustomersFund
{
    Q_OBJECT
public:
    using TSale_FormImportCustomersFund::TSale_FormImportCustomersFund;

protected:
    void GetCaption(QString &Caption) override;
    // The suppliers of the first supplier type (suppliers belong to every branch).
    void DefaultParties(quint32 &BranchId, int &MainType, int &CustType) override;
};

// Registers the items importer and its window (the menu opens it by class name).
void registerImportForms();
// Registers the customer, supplier and balance importers with their windows.
void registerSalesImportForms();
