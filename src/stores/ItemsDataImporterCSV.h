#pragma once

// Items made in bulk from a comma- or tab-separated file: one new item per line with its
// code, names, category, unit, model, barcode, purchase price and three sale prices. Units
// and categories the file names that do not exist yet are made on the way, once each.

#include <QString>
#include <QVariant>

#include "appcore/import/DataImporterCSV.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"

// The fields of one line: 1 code, 2 Arabic name, 3 Latin name, 4 category, 5 purchase price,
// 6 sale price 1, 7 unit, 8 model, 9 barcode, 10 and 11 sale prices 2 and 3.
class TItemDataRow : public TDataRow
{
public:
    using TDataRow::TDataRow;
    QString GetItemCode() { return Fields(1).trimmed(); }
    QString GetItemNameA() { return Fields(2).trimmed(); }
    QString GetItemNameL() { return Fields(3).trimmed(); }
    QString GetCat() { return Fields(4).trimmed(); }
    QString GetUnit() { return Fields(7).trimmed(); }
    QString GetModel() { return Fields(8).trimmed(); }
    QString GetBarcode() { return Fields(9).trimmed(); }
    // The field as one amount written with the file's decimal separator; false when it is
    // not plainly one amount.
    bool ReadPrice(int Field, Money &Value);
    // The field as an amount, 0 when it is not plainly one.
    Money GetSPrice(int Field);
    Money GetPPrice() { return GetSPrice(5); }
};

class TItemsDataImporterCSV : public TDataImporterCSVExtLog
{
public:
    using TDataImporterCSVExtLog::TDataImporterCSVExtLog;

    void Import(int StartLine) override;
    // The unit of that name, made when there is none; 0 when it cannot be made.
    quint32 GetUnitId(const QString &Name);
    quint32 AddUnitToDb(const QString &Name);
    quint32 GetCatId(const QString &Name);
    quint32 AddCatToDb(const QString &Name);
    void OnItemNotify(int Code);

    const TSimpleStringList &UnitNames() const { return FUnits; }
    const TSimpleStringList &CatNames() const { return FCats; }
    // Rows of the last import skipped because their code was stored already.
    int SkippedCount() const { return FSkippedCount; }

protected:
    std::unique_ptr<TDataRow> CreateRowData() override;
    void FillFieldsNames() override;
    void FillDefColIndxes() override;
    bool DoImportItem(int Index) override;

private:
    // A new record of the table with its code, Arabic and Latin name all the name given;
    // its code then becomes its id. 0 on failure.
    quint32 AddNamedRecord(const QString &Table, const QString &CodeFld, const QString &NameFld, const QString &IdFld,
                           const QString &Name);
    static quint32 FindName(const TSimpleStringList &List, const QString &Name);
    TSimpleStringList FUnits;
    TSimpleStringList FCats;
    bool FListsMade = false;
    QString FRowCode;
    int FSkippedCount = 0;
};
