#pragma once

// Customers and suppliers read from comma- or tab-separated files: new parties with their
// opening balances (one party per line), and the opening balances alone of the existing
// parties of one branch, main type and type. The import windows find these importers by
// their class names.

#include <QHash>
#include <QString>
#include <memory>

#include "appcore/import/DataImporterCSV.h"
#include "foundation/Money.h"
#include "foundation/ValueHelpers.h"

class TBaseCustomer;
class TDbObject;

// A row whose amounts are read with its file's decimal separator.
class TAmountDataRow : public TDataRow
{
public:
    using TDataRow::TDataRow;
    // The amount, kept with four decimals; 0 when the text is empty or not plainly one
    // amount.
    Money ReadAmount(const QString &Text) const;
    // Whether the field is empty or plainly one amount.
    bool IsAmount(int Field);
};

// The fields of a party line: 1 code, 2 Arabic name, 3 Latin name, 4 type (by Arabic
// name), 5 branch (by Arabic name), 6 VAT number, 7 phone, 8 Arabic address, 9 Latin
// address, 10 opening balance as one signed amount, 11 debit, 12 credit.
class TCustDataRow : public TAmountDataRow
{
public:
    using TAmountDataRow::TAmountDataRow;
    QString CustCode() { return Fields(1).trimmed(); }
    QString CustNameA() { return Fields(2).trimmed(); }
    QString CustNameL() { return Fields(3).trimmed(); }
    QString CustTypeName() { return Fields(4).trimmed(); }
    QString BranchName() { return Fields(5).trimmed(); }
    // Arabic-Indic digits read as the digits they are.
    QString TaxNo() { return ArabicDigitsToLatin(Fields(6).trimmed()); }
    QString CustPhone() { return Fields(7).trimmed(); }
    QString AddressA() { return Fields(8).trimmed(); }
    QString AddressL() { return Fields(9).trimmed(); }
    Money Fund() { return ReadAmount(Fields(10)); }
    Money FundDb() { return ReadAmount(Fields(11)); }
    Money FundCr() { return ReadAmount(Fields(12)); }
};

// The fields of a balance line: 1 code, 2 total (offered, not read), 3 debit, 4 credit.
class TCustFundDataRow : public TAmountDataRow
{
public:
    using TAmountDataRow::TAmountDataRow;
    QString CustCode() { return Fields(1).trimmed(); }
    Money FundDb() { return ReadAmount(Fields(3)); }
    Money FundCr() { return ReadAmount(Fields(4)); }
    // Credit minus debit: what the party is owed.
    Money Fund() { return FundCr() - FundDb(); }
};

class TCustsDataImporterCSV : public TDataImporterCSVExtLog
{
public:
    using TDataImporterCSVExtLog::TDataImporterCSVExtLog;

    void Import(int StartLine) override;
    // 1 customers, 2 suppliers.
    virtual int MainType() const { return 1; }
    virtual std::unique_ptr<TBaseCustomer> CreateCustomer();

    // The type of that Arabic name among the types of the importer's main type, made when
    // there is none; 0 when it cannot be made.
    quint32 GetTypeId(const QString &Name);
    quint32 AddTypeToDb(const QString &Name);
    // The branch of that Arabic (or Latin) name; 0 for a name no branch has.
    quint32 GetBranchId(const QString &Name) const;
    // A VAT number as the tax authority gives them: 15 digits, the first and last a 3.
    static bool IsVatNumber(const QString &Text);

    const QHash<QString, quint32> &TypeList() const { return FTypeList; }

protected:
    std::unique_ptr<TDataRow> CreateRowData() override;
    void FillFieldsNames() override;
    void FillDefColIndxes() override;
    bool DoImportItem(int Index) override;

private:
    bool Mapped(int Field) const { return GetFieldsCols(Field) > 0; }
    QHash<QString, quint32> FTypeList;
    QHash<QString, quint32> FBranchList;
    // A party with a ledger account was stored: the chart is told once the import ends.
    bool FLinkedStored = false;
};

class TSuppDataImporterCSV : public TCustsDataImporterCSV
{
public:
    using TCustsDataImporterCSV::TCustsDataImporterCSV;
    int MainType() const override { return 2; }
    std::unique_ptr<TBaseCustomer> CreateCustomer() override;
};

// The opening balances of the parties of one branch, main type and type: every balance of
// them is set to 0, then each line gives the balance of the party with its code. The
// whole import is one transaction: a database failure or a stop leaves every balance as
// it was.
class TCustsFundImporterCSV : public TDataImporterCSVExtLog
{
public:
    using TDataImporterCSVExtLog::TDataImporterCSVExtLog;

    void SetCustData(quint32 BranchId, int MainType, int CustType);
    quint32 BranchId() const { return FBranchId; }
    int MainType() const { return FMainType; }
    int CustType() const { return FCustType; }
    void Import(int StartLine) override;
    // Whether the last import was stored.
    bool Committed() const { return FCommitted; }

protected:
    std::unique_ptr<TDataRow> CreateRowData() override;
    void FillFieldsNames() override;
    void FillDefColIndxes() override;
    bool DoImportItem(int Index) override;

private:
    QString PartyCond(const QString &Code) const;
    QString PartiesCond() const;
    int FMainType = 0;
    int FCustType = 0;
    quint32 FBranchId = 0;
    bool FFailed = false;
    bool FCommitted = false;
};
