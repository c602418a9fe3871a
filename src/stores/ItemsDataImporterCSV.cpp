/*
 * Turns the rows of a CSV file into new items of the store, one item with one unit per row. Import
 * first rereads the cached units and groups and builds name-to-id lists from them, then hands over
 * to the base importer's Import. DoImportItem fills an item from one row: it checks the code,
 * prices and barcode first, then looks up the unit and group by name, adding them to the database
 * when the name is new, and saves last. Fields are numbered from 1 in the order of
 * FillFieldsNames, and a field whose mapped column is 0 or less counts as absent. FRowCode holds
 * the current row's code for the log lines.
 */
#include "stores/ItemsDataImporterCSV.h"

#include "appcore/masterdata/MasterTexts.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"

bool TItemDataRow::ReadPrice(int Field, Money &Value)
{
    // The decimal separator belongs to the importer, so a row without an owner falls back to a
    // point.
    return TDataImporterCSV::ReadAmount(Fields(Field), Owner() ? Owner()->DecimalSep() : QLatin1Char('.'), Value);
}

Money TItemDataRow::GetSPrice(int Field)
{
    // An unreadable amount comes back as zero here, the same as a real 0. DoImportItem calls
    // ReadPrice instead, because it has to tell the two apart.
    Money m;
    return ReadPrice(Field, m) ? m : Money();
}

std::unique_ptr<TDataRow> TItemsDataImporterCSV::CreateRowData()
{
    return std::make_unique<TItemDataRow>(this);
}

void TItemsDataImporterCSV::FillFieldsNames()
{
    // The order is the field numbering: position 0 is field 1, so the purchase price is field 5
    // and sale prices 2 and 3 are fields 10 and 11. DoImportItem uses these numbers as literals,
    // so a new name belongs at the end.
    const std::pair<const char *, const char *> names[] = {
        {"رقم الصنف", "Item code"},     {"الاسم العربي", "Arabic name"}, {"الاسم اللاتيني", "Latin name"},
        {"المجموعة", "Group"},          {"سعر الشراء", "Purchase price"}, {"سعر البيع 1", "Sale price 1"},
        {"الوحدة", "Unit"},             {"الموديل", "Model"},             {"الباركود", "Barcode"},
        {"سعر البيع 2", "Sale price 2"}, {"سعر البيع 3", "Sale price 3"}};
    for (const auto &[a, l] : names)
        AddFieldName(QString::fromUtf8(a), QString::fromUtf8(l));
}

void TItemsDataImporterCSV::FillDefColIndxes()
{
    // The Arabic name from the first column; the user maps the rest.
    static const int WorkColIdexs[11] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Counts from 0 while DoImportItem counts fields from 1: entry 1 of the table is its field 2,
    // the Arabic name.
    for (int i = 0; i < 11; ++i)
        SetMyFieldsCols(i, WorkColIdexs[i]);
}

void TItemsDataImporterCSV::Import(int StartLine)
{
    FListsMade = true;
    FSkippedCount = 0;
    FUnits.Clear();
    FCats.Clear();
    // The lists as they stand now, whatever another window added since they were read.
    for (TBiRecordList *l : std::initializer_list<TBiRecordList *>{UnitsList(), ItemCatsList()}) {
        if (!l)
            continue;
        l->Load();
        TSimpleStringList &names = l == UnitsList() ? FUnits : FCats;
        for (int i = 0; i < l->Count(); ++i) {
            // Both names lead to the same id, so a file may give a unit or group in either
            // language.
            TBiRecord *r = l->GetItems(i);
            names.AddData(r->GetAL(loArabic), r->Id());
            names.AddData(r->GetAL(loLatin), r->Id());
        }
    }
    TDataImporterCSVExtLog::Import(StartLine);
}

// Ignores case, and trims the listed name but not Name. The first match wins; 0 means not found,
// which the callers take as the sign to add a record. A blank entry would match an empty Name, so
// DoImportItem does not look up empty cells.
quint32 TItemsDataImporterCSV::FindName(const TSimpleStringList &List, const QString &Name)
{
    for (int i = 0; i < List.Count(); ++i)
        if (List.Strings(i).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return quint32(List.GetData(i));
    return 0;
}

// Adds a unit or group named Name in both languages and returns its id, or 0 on any failure. The
// id is known only after the insert, so the code column first takes the name and is then
// overwritten: a row given id 12 ends with code '12'. Both statements share one transaction, and a
// failure of either returns before Commit.
quint32 TItemsDataImporterCSV::AddNamedRecord(const QString &Table, const QString &CodeFld, const QString &NameFld,
                                              const QString &IdFld, const QString &Name)
{
    TDbObject db(StoresDbEngine());
    TTransactionGuard trans(db.GetDbEngine());
    if (db.ExecuteSimpleQuery(MakeInsertSql(Table, QStringLiteral("%1, %2A, %2L").arg(CodeFld, NameFld),
                                            QStringLiteral("1,1,1"), {Name, Name, Name}))
        < 0)
        return 0;
    const qint64 id = db.LastInsertId();
    if (id <= 0
        || db.ExecuteSimpleQuery(QStringLiteral("UPDATE %1 SET %2='%3' WHERE %4=%3").arg(Table, CodeFld, QString::number(id), IdFld))
               < 0
        || !trans.Commit())
        return 0;
    return quint32(id);
}

quint32 TItemsDataImporterCSV::AddUnitToDb(const QString &Name)
{
    return AddNamedRecord(QStringLiteral("stor_units"), QStringLiteral("UnitCode"), QStringLiteral("UnitName"),
                          QStringLiteral("UnitId"), Name);
}

quint32 TItemsDataImporterCSV::AddCatToDb(const QString &Name)
{
    return AddNamedRecord(QStringLiteral("stor_cats"), QStringLiteral("ItemCatCode"), QStringLiteral("ItemCatName"),
                          QStringLiteral("ItemCatId"), Name);
}

quint32 TItemsDataImporterCSV::GetUnitId(const QString &Name)
{
    if (const quint32 id = FindName(FUnits, Name))
        return id;
    const quint32 id = AddUnitToDb(Name);
    if (id > 0) {
        // Later rows with the same name now find this id instead of adding a second unit.
        FUnits.AddData(Name, id);
        // An item takes only units the cached list knows.
        if (TCacheListUnits *units = UnitsList())
            units->Load();
    }
    return id;
}

// Works as GetUnitId does, except that the cached groups list is not reloaded after an addition;
// the new name is kept in FCats for the rows that follow.
quint32 TItemsDataImporterCSV::GetCatId(const QString &Name)
{
    if (const quint32 id = FindName(FCats, Name))
        return id;
    const quint32 id = AddCatToDb(Name);
    if (id > 0)
        FCats.AddData(Name, id);
    return id;
}

// Receives the validation codes of the item being imported and logs them with the row's code. A
// code not listed here is dropped without a log line.
void TItemsDataImporterCSV::OnItemNotify(int Code)
{
    QString text;
    switch (Code) {
    case ieNoCode: text = QStringLiteral("NoCode"); break;
    case ieNoNameA: text = QStringLiteral("NoNameA"); break;
    case ieNoPurchPrice: text = QStringLiteral("Purchase Price"); break;
    case ieNoSalePrice: text = QStringLiteral("Sale Price"); break;
    case ieDupUnit: text = QStringLiteral("Duplicate Unit"); break;
    case ieUnitFactor: text = QStringLiteral("Unit FactorValue"); break;
    case ieDupBarcode: text = QStringLiteral("Duplicate Unit Barcode"); break;
    case ieDupCode: text = QStringLiteral("Duplicate Item Code"); break;
    default: return;
    }
    // The two keys are messages of the program, in the user's language.
    if ((Code == ieNoCode || Code == ieNoNameA) && GeneralTexts && !GeneralTexts->Values(text).isEmpty())
        text = GeneralTexts->Values(text);
    LineLog(QStringLiteral("Invalid Data :") + text + QLatin1Char(' ') + FRowCode);
}

bool TItemsDataImporterCSV::DoImportItem(int Index)
{
    auto *row = static_cast<TItemDataRow *>(GetRow(Index));
    if (!row)
        return false;
    auto item = TStoreItem::Make<TStoreItem>();
    item->FOnValidateError = [this](int Code) { OnItemNotify(Code); };
    item->SetItemNature(inReadyProduct);
    item->SetItemType(itNormal);
    item->Units()->Items(0)->SetUnitId(1);
    // Kept even when codes are automatic: the item then does not take it, but the log still names
    // the row by it.
    FRowCode = row->GetItemCode();
    if (!item->GetAutoCode())
        item->SetCode(FRowCode);
    // Tests the column mapping, not the cell: with no column for the Arabic name, every row is
    // refused here.
    if (GetFieldsCols(2) <= 0) {
        LineLog(FRowCode + QStringLiteral(" : No Arabic Name"));
        return false;
    }
    // A code the company has already is left as it is: the row is skipped and the log says
    // so, so that a file imported twice stores its items once.
    if (!item->GetAutoCode() && item->FindUsedCodes() && item->ErrCode == ieDupCode) {
        QString text = GeneralTexts ? GeneralTexts->Values(QStringLiteral("ItemImportCodeSkipped")) : QString();
        if (text.isEmpty())
            text = QStringLiteral("the code is already used by the item \"%s\"; the row was skipped");
        // The text carries a %s mark, not Qt's %1, hence replace instead of arg.
        LineLog(FRowCode + QStringLiteral(" : ") + text.replace(QStringLiteral("%s"), item->ErrValues.value(1).toString()));
        ++FSkippedCount;
        return false;
    }
    // A field that cannot be read is left out; the next one is read.
    auto guarded = [](auto Fn) {
        try {
            Fn();
        } catch (...) {
        }
    };
    // The row is stored whole or not at all: every figure and the barcode are checked
    // before a unit or group is made for it or the item is saved.
    const int priceFields[4] = {5, 6, 10, 11};
    // Runs parallel to priceFields: prices[0] is the purchase price, and prices[1] to prices[3]
    // are sale prices 1 to 3. An unmapped field leaves its entry unread, and it is not applied
    // below either.
    Money prices[4];
    for (int p = 0; p < 4; ++p) {
        const int field = priceFields[p];
        if (GetFieldsCols(field) <= 0)
            continue;
        const QString text = row->Fields(field).trimmed();
        const QString name = FieldsNamesIn(masterdata::IsArabic() ? loArabic : loLatin).value(field - 1);
        if (!row->ReadPrice(field, prices[p])) {
            LineLog(FRowCode + QStringLiteral(" : ")
                    + masterdata::GText(QStringLiteral("ImportNotAnAmount"),
                                        QStringLiteral("\"%1\" is not one amount in \"%2\" (decimal separator \"%3\")"),
                                        QStringLiteral("\"%1\" ليس مبلغاً واحداً في \"%2\" (الفاصلة العشرية \"%3\")"))
                          .arg(name, text, QString(DecimalSep())));
            return false;
        }
        // Zero is accepted; only amounts below it refuse the row.
        if (prices[p] < Money()) {
            LineLog(FRowCode + QStringLiteral(" : ")
                    + masterdata::GText(QStringLiteral("ImportNegativeAmount"),
                                        QStringLiteral("\"%1\" may not be below zero (%2)"),
                                        QStringLiteral("\"%1\" لا يقبل قيمة أقل من صفر (%2)"))
                          .arg(name, text));
            return false;
        }
    }
    guarded([&] { item->SetNameA(row->GetItemNameA()); });
    if (GetFieldsCols(9) > 0) {
        const QString code = row->GetBarcode();
        // An empty cell is no error: the item is stored without a barcode.
        if (!code.isEmpty() && !item->Units()->Items(0)->AddBarcode(code)) {
            // The item's own check has named the barcode in the log; the row is not stored
            // without it.
            LineLog(FRowCode + QStringLiteral(" : ")
                    + masterdata::GText(QStringLiteral("ImportBarcodeUsed"),
                                        QStringLiteral("the barcode \"%1\" is already used; the row was not stored"),
                                        QStringLiteral("الباركود \"%1\" مستخدم بالفعل؛ لم يُحفظ السطر"))
                          .arg(code));
            return false;
        }
    }
    // An empty unit or category keeps the first one: no nameless record is made.
    if (GetFieldsCols(7) > 0 && !row->GetUnit().isEmpty())
        guarded([&] {
            const QString unit = row->GetUnit();
            const quint32 id = GetUnitId(unit);
            // On failure the unit keeps id 1, set when the item was made.
            if (id == 0)
                DoLog(QStringLiteral("Can not add Unit \"%1\". Using default unit.").arg(unit));
            else
                item->Units()->Items(0)->SetUnitId(quint8(id));
        });
    if (GetFieldsCols(4) > 0 && !row->GetCat().isEmpty())
        guarded([&] {
            const QString cat = row->GetCat();
            const quint32 id = GetCatId(cat);
            if (id == 0) {
                DoLog(QStringLiteral("Can not add Group \"%1\". Using default Group.").arg(cat));
                item->SetItemCat(1);
            } else {
                item->SetItemCat(id);
            }
        });
    if (GetFieldsCols(3) > 0)
        guarded([&] { item->SetNameL(row->GetItemNameL()); });
    if (GetFieldsCols(8) > 0)
        guarded([&] { item->SetItemModel(row->GetModel()); });
    TStoreItemUnit *u = item->Units()->Items(0);
    if (GetFieldsCols(5) > 0)
        u->SetPPrice(prices[0]);
    // Shifts by one past the purchase price: p = 1 tests field 10 and puts prices[2] into list
    // index 1, which is sale price 2. Lists without a column are not touched.
    for (int p = 0; p < 3; ++p)
        if (GetFieldsCols(priceFields[p + 1]) > 0)
            u->SetPrices(p, prices[p + 1]);
    item->Save();
    // The id tells whether the save worked: it is still 0 when the item was not stored, and
    // ErrorMsg then gives the reason for the log.
    if (item->ItemId() == 0) {
        LineLog(FRowCode + QStringLiteral(" : ") + item->NameA() + QStringLiteral(" : ") + item->ErrorMsg());
        return false;
    }
    return true;
}
