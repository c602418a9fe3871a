/*
 * Loads, edits and saves one company or branch row with its logo, and keeps the separate pictures
 * of a branch. TCompanyBranchData holds the common steps, while TCompany and TBranchDataEdit
 * supply the table, column lists and condition through SetWorkTableData, which must have run
 * before a load or save. The order of those columns is a contract shared by reading by position,
 * the value list in SaveData and the flags. Changes are tracked by flags and by comparing the
 * custom fields with their last saved text. TCompanyBranchImges owns the picture items of one
 * branch, whose bitmaps are read on demand.
 */
#include "appcore/admin/CompanyData.h"

#include <QFileInfo>

#include "appcore/AppBaseEngine.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/files/FileUtils.h"
#include "foundation/resources/GfxUtils.h"

namespace {

// Reads a cell of the first row as text. A column beyond the end of the result and an invalid
// value both give an empty string, so the caller needs no check of its own.
QString CbCell(TAbstractRecordSet *Rs, int Col)
{
    if (Col >= Rs->FieldsCount())
        return QString();
    const QVariant v = Rs->GetValue(0, Col);
    return v.isValid() ? v.toString() : QString();
}

// Converts a whole number and gives 0 for anything else: " 12 " gives 12, while an empty text or
// "12.5" gives 0.
int CbInt(const QString &S)
{
    bool ok = false;
    const int v = S.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The bytes of a blob cell of the first row.
QByteArray CbBlob(TAbstractRecordSet *Rs, int Col)
{
    if (Col >= Rs->FieldsCount() || !Rs->MoveTo(0))
        return QByteArray();
    const char *p = Rs->GetRawData(Col);
    const int n = Rs->GetRawDataLength(Col);
    return p && n > 0 ? QByteArray(p, n) : QByteArray();
}

// The extension of a file name with its dot, at most five characters as stored.
QString CbExt(const QString &File)
{
    const QString suffix = QFileInfo(File).suffix();
    // The dot counts towards the five characters: "logo.jpeg" gives ".jpeg", and a suffix of six
    // letters keeps its first four.
    return suffix.isEmpty() ? QString() : (QLatin1Char('.') + suffix).left(5);
}

// Picks the engine in a fixed order: the one passed in, then the work engine, then the
// application's. The result can still be null, so it has to be tested before use.
TAbstractDbEngine *CbEngine(TAbstractDbEngine *E)
{
    if (E)
        return E;
    if (WorkDbEngine)
        return WorkDbEngine;
    return AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
}

// Runs each step of an upgrade through a throwaway database object, so that a failing
// step is logged and the next one still runs.
void CbRun(TAbstractDbEngine *Engine, const QString &Sql)
{
    TDbObject o(Engine);
    o.ExecuteSimpleQuery(Sql);
}

// Returns the CREATE TABLE text, which MySQL gives in the second column (index 1). It is empty
// when the table cannot be read, and the upgrades then leave the table alone.
QString CbTableDef(TAbstractDbEngine *Engine, const QString &Table)
{
    TDbObject o(Engine);
    const QVariant v = o.GetValue(QStringLiteral("SHOW CREATE TABLE ") + Table, 1);
    return v.isValid() ? v.toString() : QString();
}

} // namespace

// ---------------------------------------------------------------------------------

TCompanyBranchData::TCompanyBranchData(TAbstractDbEngine *Engine) : TDbObject(CbEngine(Engine)) {}

TCompanyBranchData::~TCompanyBranchData() = default;

// Marks the record as modified only when the value really differs, so that assigning the same text
// again does not cause a save.
void TCompanyBranchData::SetText(QString &Field, const QString &Value)
{
    if (Field == Value)
        return;
    Field = Value;
    FModified = true;
}

void TCompanyBranchData::SetLocation(const QString &V)
{
    if (FLocation == V)
        return;
    SetText(FLocation, V);
    // The address of the reports follows the record's own.
    FJsonAddress.reset();
}

// Takes a new logo from a file. A file that cannot be loaded, or an empty name, drops the present
// logo; both cases mark the logo as modified. After a load FLogoFile is empty, so passing an empty
// name then changes nothing, and removing a loaded logo takes ClearLogo.
void TCompanyBranchData::SetLogoFile(const QString &V)
{
    if (V == FLogoFile)
        return;
    QImage img;
    if (!V.isEmpty() && LoadBitmap(V, img)) {
        FLogo = img;
        FLogoFile = V;
        FLogoLoaded = true;
    } else {
        FLogo = QImage();
        FLogoFile.clear();
        FLogoLoaded = false;
    }
    FLogoModified = true;
}

// Custom fields are kept as named values in one text list: index 0 is "CF0", index 4 is "CF4".
QString TCompanyBranchData::GetCustomFlds(int Index) const
{
    return FLstCustomFlds.Values(QStringLiteral("CF%1").arg(unsigned(Index)));
}

// Sets no flag: GetModified and DoSave notice the change by comparing the list's text with
// FCustomFlds.
void TCompanyBranchData::SetCustomFlds(int Index, const QString &Value)
{
    FLstCustomFlds.SetValues(QStringLiteral("CF%1").arg(unsigned(Index)), Value);
}

// Id 0 stands for record 1. The subclass can extend the reading itself through DoLoad.
bool TCompanyBranchData::Load(int Id)
{
    TAbstractDbEngine *e = GetDbEngine();
    if (e)
        e->SetMaxAllowedPacketSize(33554432);
    DoLog(QStringLiteral("TCompanyBranchData.Load.1"));
    if (e)
        e->SetMaxAllowedPacketSize(16777216);
    const bool ok = DoLoad(Id == 0 ? 1 : Id);
    DoLog(QStringLiteral("TCompanyBranchData.Load.2"));
    return ok;
}

// Puts the id into the condition, so that branch 3 is read with "(BranchId=3)". False when the
// query fails, finds no row or gives an id that is not above 0; without a row the fields keep
// their former values.
bool TCompanyBranchData::DoLoad(int Id)
{
    const QString sql =
        SFormat(MakeSelectSql(FTable, FAllFlds, FCond, QString()), QStringLiteral("$ID"), {Id});
    auto rs = CreateRecordSet(sql);
    if (!rs || rs->RowCount() == 0)
        return false;
    LoadFromRecordSet(rs.get());
    return FId > 0;
}

// Reads by position: columns 0 to 16 follow FFields, and 17 to 19 are the logo's size, extension
// and bytes. A column added in the middle of FFields shifts all the numbers after it, here and in
// the subclass.
void TCompanyBranchData::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    FId = CbInt(CbCell(Rs, 0));
    FCode = CbCell(Rs, 1);
    FNames.SetAL(loArabic, CbCell(Rs, 2));
    FNames.SetAL(loLatin, CbCell(Rs, 3));
    FActivity.SetAL(loArabic, CbCell(Rs, 4));
    FActivity.SetAL(loLatin, CbCell(Rs, 5));
    FAddress.SetAL(loArabic, CbCell(Rs, 6));
    FAddress.SetAL(loLatin, CbCell(Rs, 7));
    FPhone = CbCell(Rs, 8);
    FFax = CbCell(Rs, 9);
    FWeb = CbCell(Rs, 10);
    FEmail = CbCell(Rs, 11);
    FCRN = CbCell(Rs, 12);
    FTaxFile = CbCell(Rs, 13);
    FLocation = CbCell(Rs, 14);
    // The parsed address belongs to the former FLocation and is built again when a report field
    // first asks for it.
    FJsonAddress.reset();
    FLstCustomFlds.SetText(CbCell(Rs, 15));
    FIsSystem = CbInt(CbCell(Rs, 16)) > 0;
    FSz = CbInt(CbCell(Rs, 17));
    FExt = CbCell(Rs, 18);
    FLogoFile.clear();
    FLogo = QImage();
    FLogoLoaded = false;
    // The blob is decoded only when the stored size is at least 1. A picture that cannot be
    // decoded leaves the record loaded without a logo instead of failing the load.
    if (FSz >= 1) {
        try {
            const QByteArray bytes = CbBlob(Rs, 19);
            QImage img;
            FLogoLoaded = !bytes.isEmpty() && LoadBitmap(bytes.constData(), int(bytes.size()), FExt, img);
            if (FLogoLoaded)
                FLogo = img;
        } catch (...) {
            FLogoLoaded = false;
        }
    }
    // Must come last, since the assignments above are not changes by the user and the custom
    // fields just read become the text to compare with.
    ResetModified();
}

bool TCompanyBranchData::AddNew()
{
    return DoAddNew();
}

// Prepares an empty record with the next free number as its code and both names. FId stays 0,
// which marks the record as new until SaveData gives it an id.
bool TCompanyBranchData::DoAddNew()
{
    Clear();
    const QString code = QString::number(GetNewId());
    FCode = code;
    FNames.SetAL(loArabic, code);
    FNames.SetAL(loLatin, code);
    return true;
}

// Takes the first column of FFields as the id and returns its highest value plus 1: 7 gives 8, and
// an empty table gives 1. A database error gives 0. The number is a proposal for the code and
// reserves nothing.
int TCompanyBranchData::GetNewId()
{
    const QString fld = FFields.section(QLatin1Char(','), 0, 0).trimmed();
    const QVariant v = GetValue(SFormat(QStringLiteral("SELECT MAX($Fld) FROM $T"), QStringLiteral("$Fld,$T"),
                                        {SqlIdent(fld), SqlIdent(FTable)}));
    if (GetErrorNo() != 0)
        return 0;
    return (v.isValid() ? CbInt(v.toString()) : 0) + 1;
}

// The change marks are cleared only after success, so a failed save can be tried again with the
// same data.
bool TCompanyBranchData::Save()
{
    const bool ok = DoSave();
    if (ok)
        ResetModified();
    return ok;
}

bool TCompanyBranchData::DoSave()
{
    // The same tests as in GetModified, but with the logo apart, so that an unchanged logo is not
    // written again. With nothing changed the save succeeds without any SQL.
    const bool dataChanged = FModified || FLstCustomFlds.Text().trimmed() != FCustomFlds
                             || FNames.GetNamesModified() || FActivity.GetNamesModified()
                             || FAddress.GetNamesModified();
    if (!dataChanged && !FLogoModified)
        return true;
    // The record and its logo are saved together or not at all.
    TTransactionGuard trans(GetDbEngine());
    // SaveData sets FId for a new record before the commit. If the logo or the commit then fails,
    // the old id must come back, or the next save would update a row that was never kept.
    const int oldId = FId;
    if (dataChanged && !SaveData()) {
        FId = oldId;
        return false;
    }
    if (FLogoModified && !SaveLogo()) {
        FId = oldId;
        return false;
    }
    if (!trans.Commit()) {
        FId = oldId;
        return false;
    }
    return true;
}

// Writes the text columns: an insert when FId is below 1, else an update. It relies on the
// transaction opened by DoSave, because the lock on the highest id lasts only until that
// transaction ends.
bool TCompanyBranchData::SaveData()
{
    const bool isNew = FId < 1;
    int id = FId;
    if (isNew) {
        // The new id is taken under a lock, so that two workstations never take the same.
        const QString fld = FFields.section(QLatin1Char(','), 0, 0).trimmed();
        const QVariant v = GetValue(SFormat(QStringLiteral("SELECT MAX($Fld) FROM $T FOR UPDATE"),
                                            QStringLiteral("$Fld,$T"), {SqlIdent(fld), SqlIdent(FTable)}));
        if (GetErrorNo() != 0)
            return false;
        id = (v.isValid() ? CbInt(v.toString()) : 0) + 1;
    }
    // One value for each column of FFields, in the same order; FFlags has one entry for each as
    // well. A new column therefore needs a change in all three places and in LoadFromRecordSet.
    const TConstArray values{id,
                             FCode,
                             FNames.A(),
                             FNames.L(),
                             FActivity.A(),
                             FActivity.L(),
                             FAddress.A(),
                             FAddress.L(),
                             FPhone,
                             FFax,
                             FWeb,
                             FEmail,
                             FCRN,
                             FTaxFile,
                             FLocation,
                             FLstCustomFlds.Text().trimmed(),
                             isNew ? false : FIsSystem};
    const QString sql = isNew ? MakeInsertSql(FTable, FFields, FFlags, values)
                              : MakeUpdateSql(FTable, FFields, FFlags,
                                              SFormat(FCond, QStringLiteral("$Id"), {FId}), values);
    // An update that leaves the row as it was may report 0 changed rows, which is a success; a
    // negative result or an error number is a failure.
    const bool ok = ExecuteSimpleQuery(sql) >= 0 && GetErrorNo() == 0;
    if (!ok) {
        LogDbError(QStringLiteral("SaveData"), sql);
        return false;
    }
    if (isNew) {
        FId = id;
        FIsSystem = false;
    }
    return true;
}

// Writes size, extension and bytes into the row FId. It runs after SaveData, which gives a new
// record the id that the condition needs.
bool TCompanyBranchData::SaveLogo()
{
    TAbstractDbEngine *e = GetDbEngine();
    if (!e)
        return false;
    int size = 0;
    QString data = QStringLiteral("NULL");
    QString ext = FExt;
    // The bytes come from the file and not from FLogo. Without a file name the size stays 0 and
    // the data NULL, which is how a cleared logo is removed from the row.
    if (!FLogoFile.isEmpty()) {
        ext = CbExt(FLogoFile);
        qint64 n = 0;
        QByteArray bytes;
        try {
            bytes = ReadFromFile(FLogoFile, n);
        } catch (...) {
            bytes.clear();
        }
        size = int(bytes.size());
        if (size > 0)
            data = e->EscapeBlob(bytes);
    }
    if (size == 0)
        ext.clear();
    // The blob is already escaped, so it goes in as raw SQL with flag 0; the extension is text and
    // has flag 1.
    const QString sql = MakeUpdateSql(FTable, FLogoFlds, QStringLiteral("0,1,0"),
                                      SFormat(FCond, QStringLiteral("$Id"), {FId}), {size, ext, SqlRaw(data)});
    // The whole picture travels inside the statement, so the packet limit is set to 16 MiB
    // (16777216 bytes) before it is sent.
    e->SetMaxAllowedPacketSize(16777216);
    // Storing the same logo again changes no row and is still a saved logo.
    const int n = ExecuteSimpleQuery(sql);
    if (n < 0) {
        LogDbError(QStringLiteral("SaveLogo"), sql);
        return false;
    }
    FSz = size;
    FExt = ext;
    return true;
}

bool TCompanyBranchData::Delete()
{
    return DoDelete();
}

// A result of 0 rows counts as deleted too. Afterwards the object becomes a fresh new record
// through AddNew, so its former id and texts are gone.
bool TCompanyBranchData::DoDelete()
{
    const QString sql = MakeDeleteSql(FTable, SFormat(FCond, QStringLiteral("$ID"), {FId}));
    if (ExecuteSimpleQuery(sql) < 0)
        return false;
    AddNew();
    return true;
}

void TCompanyBranchData::Clear()
{
    FCode.clear();
    FCRN.clear();
    FPhone.clear();
    FFax.clear();
    FLogoFile.clear();
    FExt.clear();
    FWeb.clear();
    FTaxFile.clear();
    FLocation.clear();
    FEmail.clear();
    FJsonAddress.reset();
    FId = 0;
    FSz = 0;
    FDefCustomerId = 0;
    FIsSystem = false;
    FNames.Clear();
    FActivity.Clear();
    FAddress.Clear();
    // ClearLogo marks the logo as modified, so ResetModified has to follow it; in the other order
    // an empty record would count as changed.
    ClearLogo();
    ResetModified();
}

// Removes the logo in memory and marks it as modified, so that the next save stores NULL for it.
void TCompanyBranchData::ClearLogo()
{
    FSz = 0;
    FLogo = QImage();
    FLogoLoaded = false;
    FLogoFile.clear();
    FLogoModified = true;
}

bool TCompanyBranchData::GetModified() const
{
    return FLogoModified || FModified || FLstCustomFlds.Text().trimmed() != FCustomFlds
           || FNames.GetNamesModified() || FActivity.GetNamesModified() || FAddress.GetNamesModified();
}

// Makes the present state the one that later changes are measured against, including the trimmed
// text of the custom fields.
void TCompanyBranchData::ResetModified()
{
    FLogoModified = false;
    FModified = false;
    FNames.SetNamesModified(false);
    FActivity.SetNamesModified(false);
    FAddress.SetNamesModified(false);
    FCustomFlds = FLstCustomFlds.Text().trimmed();
}

// Loads the customer on first use and again when the default id no longer matches the one held.
// With id 0 on both sides nothing is loaded.
const TBiRecord &TCompanyBranchData::GetDefCustomer()
{
    if (FDefCust.Id() != FDefCustomerId)
        LoadDefCustData();
    return FDefCust;
}

// Turns a report field id into a number counted from 1 within the range of this kind of record:
// with a range starting at 101, field 104 is number 4, the fax. A first id of 0 means that there
// is no range. True says that the id lies in the range, even when its number has no text.
bool TCompanyBranchData::ReadRepFldData(int FieldId, TLangOption Lang, QString &Text)
{
    int first = 0, last = 0;
    GetRepFieldRange(first, last);
    if (first == 0 || FieldId < first || FieldId > last)
        return false;
    DoReadRepFldData(FieldId - first + 1, Lang, Text);
    return true;
}

// The numbers are fixed positions in the report field range, so renumbering a case would give
// existing reports other data. Numbers 1 and 2 follow the language asked for, while 8 to 13 name
// the language themselves.
void TCompanyBranchData::DoReadRepFldData(int Number, TLangOption Lang, QString &Text)
{
    static const char *const members[] = {"StreetName", "BuildingNumber", "PlotIdentification", "CitySubdivisionName",
                                          "CityName", "PostalZone", "CountrySubentity", "CountryId"};
    switch (Number) {
    case 1: Text = FNames.AL(Lang); break;
    case 2: Text = FAddress.AL(Lang); break;
    case 3: Text = FPhone; break;
    case 4: Text = FFax; break;
    case 5: Text = FWeb; break;
    case 6: Text = FEmail; break;
    case 8: Text = FActivity.A(); break;
    case 9: Text = FActivity.L(); break;
    case 10: Text = FNames.A(); break;
    case 11: Text = FNames.L(); break;
    case 12: Text = FAddress.A(); break;
    case 13: Text = FAddress.L(); break;
    case 15: Text = FTaxFile; break;
    case 16: Text = FCRN; break;
    case 20: case 21: case 22: case 23: case 24:
        // Numbers 20 to 24 are the custom fields "CF0" to "CF4".
        Text = GetCustomFlds(Number - 20);
        break;
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32:
        // The JSON text of the location is parsed once and kept for all eight address parts;
        // SetLocation, a load and Clear discard it. Number 29 reads members[4], the "CityName".
        if (!FJsonAddress) {
            FJsonAddress = std::make_unique<TAddress>();
            FJsonAddress->SetJsonText(FLocation);
        }
        Text = FJsonAddress->GetPropText(QString::fromLatin1(members[Number - 25]));
        break;
    default:
        // A number without a case leaves Text as the caller passed it.
        break;
    }
}

// ---------------------------------------------------------------------------------

void TCompany::SetWorkTableData()
{
    // The flags are 1 for text columns and 0 for the numeric id and IsSystem. The logo columns
    // stay out of FFields because SaveLogo writes them on their own, but they are appended to
    // FAllFlds for reading.
    FTable = QStringLiteral("admn_company");
    FFields = QStringLiteral("CompanyId, CompanyCode, CompanyNameA, CompanyNameL,CompanyActivityA, "
                             "CompanyActivityL,CompanyAddressA, CompanyAddressL,CompanyPhone, CompanyFax, CompanyWeb, "
                             "CompanyEmail, CompanyNo, TaxFile, FullAddress, CustomFlds, IsSystem");
    FFlags = QStringLiteral("0,1,1,1, 1,1, 1,1, 1,1,1,1, 1,1,1,1,0");
    FCond = QStringLiteral("(CompanyId=$ID)");
    FAllFlds = FFields + QStringLiteral(",LogoSize, LogoExt, CompanyLogo");
    FLogoFlds = QStringLiteral("LogoSize, LogoExt, CompanyLogo");
}

// Brings an older table up to date by looking for column names in its definition, so a second run
// finds nothing more to do once the steps have succeeded. The definition is read once, before the
// first step.
void TCompany::UpgradeCompany(TAbstractDbEngine *Engine)
{
    const QString def = CbTableDef(Engine, QStringLiteral("admn_company"));
    if (def.isEmpty())
        return;
    if (def.contains(QLatin1String("PostalAddress")))
        CbRun(Engine, QStringLiteral("ALTER TABLE `admn_company` DROP COLUMN `PostalAddress`"));
    // This has to come before the next step, which modifies FullAddress and would fail without the
    // column.
    if (!def.contains(QLatin1String("FullAddress")))
        CbRun(Engine, QStringLiteral("ALTER TABLE `admn_company` ADD COLUMN `FullAddress`  text NOT NULL AFTER `TaxFile`"));
    // A missing IsSystem stands for CustomFlds too, since one statement adds both. Company 1 is
    // then marked as the system record.
    if (!def.contains(QLatin1String("IsSystem"))) {
        CbRun(Engine,
              QStringLiteral("ALTER TABLE `admn_company` MODIFY COLUMN `TaxFile`  varchar(20) NOT NULL AFTER "
                             "`CompanyNo`,MODIFY COLUMN `FullAddress`  text NOT NULL AFTER `TaxFile`,MODIFY COLUMN "
                             "`CompanyNameA` varchar(60) NOT NULL,MODIFY COLUMN `CompanyNameL` varchar(60) NOT "
                             "NULL,MODIFY COLUMN `CompanyActivityA` varchar(60) NOT NULL,MODIFY COLUMN "
                             "`CompanyActivityL` varchar(60) NOT NULL,MODIFY COLUMN `CompanyAddressA` varchar(80) NOT "
                             "NULL,MODIFY COLUMN `CompanyAddressL` varchar(80) NOT NULL,ADD COLUMN `CustomFlds` text NOT "
                             "NULL AFTER `CompanyLogo`,ADD COLUMN `IsSystem`  tinyint(1) UNSIGNED NOT NULL DEFAULT 0 "
                             "AFTER `CustomFlds`"));
        CbRun(Engine, QStringLiteral("UPDATE admn_company SET IsSystem=1 WHERE CompanyId=1"));
    }
}

void TBranchDataEdit::SetWorkTableData()
{
    // Has the same 17 columns in the same order as the company, so the common reading and saving
    // fit both. The two extra columns at the end of FAllFlds are read at positions 20 and 21 and
    // are not part of what SaveData writes.
    FTable = QStringLiteral("admn_branches");
    FFields = QStringLiteral("BranchId, BranchCode, BranchNameA, BranchNameL,BranchActivityA, BranchActivityL,"
                             "BranchAddressA, BranchAddressL,BranchPhone, BranchFax, BranchWeb, BranchEmail, BranchCR, "
                             "TaxFile, FullAddress, CustomFlds, IsSystem");
    FFlags = QStringLiteral("0,1,1,1, 1,1, 1,1, 1,1,1,1, 1,1,1,1,0");
    FCond = QStringLiteral("(BranchId=$ID)");
    FAllFlds = FFields + QStringLiteral(",LogoSize, LogoExt, BranchLogo, SalRegionId, DefCustomer");
    FLogoFlds = QStringLiteral("LogoSize, LogoExt, BranchLogo");
}

// The common part reads columns 0 to 19 and resets the change marks; the two branch columns follow
// and do not mark the record as modified.
void TBranchDataEdit::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCompanyBranchData::LoadFromRecordSet(Rs);
    FSalRegionId = CbInt(CbCell(Rs, 20));
    FDefCustomerId = quint32(CbInt(CbCell(Rs, 21)));
}

// The default customer is emptied first, so that a failed load does not leave the customer of the
// former branch behind.
bool TBranchDataEdit::DoLoad(int Id)
{
    FDefCust.Clear();
    FDefCust.SetId(0);
    FDefCust.SetCode(QString());
    const bool ok = TCompanyBranchData::DoLoad(Id);
    if (ok && FFillCustRecord)
        LoadDefCustData();
    return ok;
}

// Fills the customer through the callback FFillCustRecord. Without a callback, or with a default
// id of 0, the customer stays empty with id 0.
void TBranchDataEdit::LoadDefCustData()
{
    FDefCust.Clear();
    FDefCust.SetId(0);
    FDefCust.SetCode(QString());
    if (FFillCustRecord && FDefCustomerId > 0)
        FFillCustRecord(FDefCustomerId, FDefCust);
}

// The order of the steps matters: the last statement modifies or refers to IsSystem, FullAddress,
// SalRegionId and DefCustomer, which the earlier steps rename or add.
void TBranchDataEdit::UpgradeBranch(TAbstractDbEngine *Engine)
{
    const QString def = CbTableDef(Engine, QStringLiteral("admn_branches"));
    if (def.isEmpty())
        return;
    if (!def.contains(QLatin1String("IsSystem")))
        CbRun(Engine, QStringLiteral("ALTER TABLE admn_branches CHANGE COLUMN System IsSystem tinyint(1) UNSIGNED NOT "
                                     "NULL DEFAULT 0"));
    if (!def.contains(QLatin1String("FullAddress")))
        CbRun(Engine,
              QStringLiteral("ALTER TABLE `admn_branches` ADD COLUMN `FullAddress`  text NOT NULL AFTER `BranchFax`"));
    if (!def.contains(QLatin1String("DefCustomer")))
        CbRun(Engine, QStringLiteral("ALTER TABLE `admn_branches` ADD COLUMN SalRegionId tinyint(3) unsigned default 1 "
                                     "AFTER BranchFax,ADD COLUMN DefCustomer int(11) NOT NULL DEFAULT 0 AFTER "
                                     "SalRegionId"));
    // BranchActivityA stands for the whole group of columns added here, from the activities to the
    // logo and the custom fields.
    if (!def.contains(QLatin1String("BranchActivityA")))
        CbRun(Engine,
              QStringLiteral(
                  "ALTER TABLE admn_branches  MODIFY COLUMN BranchNameA varchar(40) NOT NULL, MODIFY COLUMN BranchNameL "
                  "varchar(40) NOT NULL, MODIFY COLUMN BranchPhone varchar(20) NOT NULL AFTER BranchNameL, MODIFY "
                  "COLUMN BranchFax varchar(20) NOT NULL AFTER BranchPhone, MODIFY COLUMN FullAddress text NOT NULL "
                  "AFTER BranchFax, MODIFY COLUMN IsSystem tinyint(1) UNSIGNED NOT NULL DEFAULT 0 AFTER FullAddress, "
                  "MODIFY COLUMN DefCustomer int(11) NOT NULL DEFAULT 0 AFTER SalRegionId, ADD COLUMN BranchActivityA "
                  "varchar(60) NOT NULL AFTER BranchNameL, ADD COLUMN BranchActivityL varchar(60) NOT NULL AFTER "
                  "BranchActivityA, ADD COLUMN BranchAddressA varchar(80) NOT NULL AFTER BranchActivityL, ADD COLUMN "
                  "BranchAddressL varchar(80) NOT NULL AFTER BranchAddressA, ADD COLUMN BranchWeb varchar(30) NOT "
                  "NULL AFTER BranchFax, ADD COLUMN BranchEmail varchar(30) NOT NULL AFTER BranchWeb, ADD COLUMN "
                  "BranchCR varchar(11) NULL AFTER BranchEmail, ADD COLUMN TaxFile varchar(20) NOT NULL AFTER "
                  "BranchCR, ADD COLUMN LogoSize int(11) NOT NULL DEFAULT 0 AFTER FullAddress, ADD COLUMN LogoExt "
                  "varchar(5) NOT NULL AFTER LogoSize, ADD COLUMN BranchLogo mediumblob NULL AFTER LogoExt, ADD "
                  "COLUMN CustomFlds text NOT NULL AFTER `BranchLogo`"));
}

// ---------------------------------------------------------------------------------
// Pictures of a branch

TCompanyBranchImgData::TCompanyBranchImgData(TAbstractDbEngine *Engine, int BranchId, quint32 Code)
    : FEngine(Engine), FCode(Code), FBranchId(BranchId)
{
}

// Decodes the file at once, so that Bitmap() shows the new picture before it is saved. Passing the
// same name does not decode it again but still marks the item as modified.
void TCompanyBranchImgData::SetImgFile(const QString &File)
{
    if (File != FImgFile) {
        QImage img;
        if (!File.isEmpty() && LoadBitmap(File, img)) {
            FBitmap = img;
            FImgFile = File;
            FImgLoaded = true;
        } else {
            FBitmap = QImage();
            FImgFile.clear();
            FImgLoaded = false;
        }
    }
    FModified = true;
}

// Reads the picture from the database at the first call. If that fails, FImgLoaded stays false and
// the next call tries again.
const QImage &TCompanyBranchImgData::Bitmap()
{
    if (!FImgLoaded)
        DoLoadBitmap();
    return FBitmap;
}

bool TCompanyBranchImgData::DoLoadBitmap()
{
    // A size of 0 means that the row holds no picture; this counts as loaded, so that no query is
    // sent for it.
    if (FSz <= 0) {
        FImgLoaded = true;
        return true;
    }
    FImgLoaded = false;
    if (!FEngine)
        return false;
    try {
        QByteArray bytes;
        // Replaces the size read with the list by the result of the actual blob read.
        FSz = int(FEngine->GetBlobBuffer(
            QStringLiteral("SELECT ImgData FROM admn_branche_images WHERE Id=%1").arg(unsigned(FId)), bytes));
        QImage img;
        if (!bytes.isEmpty() && LoadBitmap(bytes.constData(), int(bytes.size()), FExt, img)) {
            FBitmap = img;
            FImgLoaded = true;
        }
    } catch (...) {
    }
    return FImgLoaded;
}

bool TCompanyBranchImgData::Save()
{
    const bool ok = DoSave();
    if (ok)
        FModified = false;
    return ok;
}

// Works in two stages: with id 0 it inserts a row holding just the branch and the code and takes
// its id; with an id it writes the picture. A new item therefore needs a second save for its
// bytes, after SetImgFile.
bool TCompanyBranchImgData::DoSave()
{
    if (!FEngine)
        return false;
    if (FId == 0) {
        if (FEngine->ExecuteSimpleQuery(
                QStringLiteral("INSERT INTO admn_branche_images(BranchId, ImgCode) VALUES (%1, %2)")
                    .arg(QString::number(unsigned(FBranchId)), QString::number(FCode)))
            < 0)
            return false;
        FId = int(FEngine->LastInsertId());
        return FId > 0;
    }
    int size = 0;
    QString data = QStringLiteral("NULL");
    QString ext;
    // The bytes come from FImgFile, not from FBitmap. Saving an item without a file name stores
    // size 0 and NULL, even if a bitmap was loaded from the database.
    if (!FImgFile.isEmpty()) {
        ext = CbExt(FImgFile);
        QByteArray bytes;
        try {
            qint64 n = 0;
            bytes = ReadFromFile(FImgFile, n);
        } catch (...) {
            bytes.clear();
        }
        size = int(bytes.size());
        if (size > 0)
            data = FEngine->EscapeBlob(bytes);
    }
    const QString sql = MakeUpdateSql(QStringLiteral("admn_branche_images"), QStringLiteral("ImgSize, ImgExt, ImgData"),
                                      QStringLiteral("0,1,0"), QStringLiteral("(Id=%1)").arg(FId),
                                      {size, ext, SqlRaw(data)});
    FEngine->SetMaxAllowedPacketSize(16777216);
    // The same picture stored again changes no row and is still stored.
    if (FEngine->ExecuteSimpleQuery(sql) < 0)
        return false;
    FSz = size;
    FExt = ext;
    return true;
}

// Empties the item in memory; its row and id remain, and the next save stores it without a
// picture.
void TCompanyBranchImgData::Clear()
{
    FImgLoaded = false;
    FSz = 0;
    FBitmap = QImage();
    FImgFile.clear();
    FModified = true;
}

TCompanyBranchImges::TCompanyBranchImges(TAbstractDbEngine *Engine) : FEngine(CbEngine(Engine)) {}

TCompanyBranchImges::~TCompanyBranchImges() = default;

// Replaces the items by those of the branch and returns their count. Pointers from Items or
// AddNewItem are invalid afterwards. The bytes are left out of the query, since each item reads
// its own on demand.
int TCompanyBranchImges::Load(int BranchId)
{
    FBranch = BranchId;
    FItems.clear();
    if (!FEngine)
        return 0;
    // The order by code matters: AddNewItem takes the code of the last item as the highest one.
    auto rs = FEngine->CreateRecordSet(
        QString(), QStringLiteral("SELECT Id, ImgCode, ImgSize, ImgExt FROM admn_branche_images WHERE BranchId=%1 ORDER "
                                  "BY ImgCode")
                       .arg(unsigned(BranchId)));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        auto text = [&](int c) {
            const QVariant v = rs->GetValue(r, c);
            return v.isValid() ? v.toString() : QString();
        };
        auto item = std::make_unique<TCompanyBranchImgData>(FEngine, BranchId, text(1).toUInt());
        item->FId = CbInt(text(0));
        item->FSz = CbInt(text(2));
        item->FExt = text(3);
        FItems.push_back(std::move(item));
    }
    return int(FItems.size());
}

// Queries the database only when another branch is asked for; for the same branch the items in
// memory are listed.
void TCompanyBranchImges::LoadList(TSimpleStringList &Strings, int BranchId)
{
    if (BranchId != FBranch)
        Load(BranchId);
    FillList(Strings);
}

// The data of each entry is the item's position, the index that Items and DeleteItem expect. After
// a deletion the positions shift, so the list must be filled again.
void TCompanyBranchImges::FillList(TSimpleStringList &Strings)
{
    Strings.Clear();
    for (size_t i = 0; i < FItems.size(); ++i)
        Strings.AddData(FItems[i]->CodeStr(), qint64(i));
}

// Builds the code as "1", the branch number padded to three digits and "000", plus 1: branch 5
// gives "1005000" and so 1005001.
quint32 TCompanyBranchImges::FirstCode(int BranchId)
{
    return (QLatin1Char('1') + QString::number(unsigned(BranchId)).rightJustified(3, QLatin1Char('0'))
            + QStringLiteral("000"))
               .toUInt()
           + 1;
}

// The next code is one above the last item's, or FirstCode for a branch without pictures. The row
// is inserted first, and the item joins the list only if that worked; otherwise the result is
// null. The list keeps ownership of the item returned.
TCompanyBranchImgData *TCompanyBranchImges::AddNewItem()
{
    const quint32 code = FItems.empty() ? FirstCode(FBranch) : FItems.back()->Code() + 1;
    auto item = std::make_unique<TCompanyBranchImgData>(FEngine, FBranch, code);
    if (!item->DoSave())
        return nullptr;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TCompanyBranchImges::DeleteItem(int Index)
{
    if (Index < 0 || Index >= int(FItems.size()))
        return;
    // The item is moved out before its slot is erased, because its id is still needed for the
    // DELETE; the object itself is freed when the method ends.
    std::unique_ptr<TCompanyBranchImgData> item = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    if (FEngine && item->Id() > 0)
        FEngine->ExecuteSimpleQuery(
            QStringLiteral("DELETE FROM admn_branche_images WHERE Id=%1").arg(unsigned(item->Id())));
}

// The pointer is borrowed from the list; an index out of range gives null.
TCompanyBranchImgData *TCompanyBranchImges::Items(int Index) const
{
    return Index >= 0 && Index < int(FItems.size()) ? FItems[size_t(Index)].get() : nullptr;
}

// Reads a picture straight from the table, without a loaded list or a known branch. Bitmap is
// changed only on success, so the caller's image survives a failure.
bool TCompanyBranchImges::GetBitmapByCode(quint32 Code, QImage &Bitmap, TAbstractDbEngine *Engine)
{
    // The codes made by FirstCode start at 1000001, so a smaller number cannot be one of them and
    // needs no query.
    if (Code <= 1000000)
        return false;
    TAbstractDbEngine *e = CbEngine(Engine);
    if (!e)
        return false;
    auto rs = e->CreateRecordSet(
        QString(), QStringLiteral("SELECT ImgSize, ImgExt, ImgData FROM admn_branche_images WHERE ImgCode=%1").arg(Code));
    if (!rs || rs->RowCount() == 0)
        return false;
    const QByteArray bytes = CbBlob(rs.get(), 2);
    QImage img;
    if (bytes.isEmpty() || !LoadBitmap(bytes.constData(), int(bytes.size()), CbCell(rs.get(), 1), img))
        return false;
    Bitmap = img;
    return true;
}

// Creates the table if it is not there. Its foreign key needs admn_branches to exist, and deleting
// a branch deletes its picture rows by cascade. The unique key keeps a code from occurring twice
// within one branch.
void TCompanyBranchImges::UpgradeData(TAbstractDbEngine *Engine)
{
    CbRun(Engine,
          QStringLiteral("CREATE TABLE IF NOT EXISTS `admn_branche_images` (  `Id` int(10) unsigned NOT NULL "
                         "auto_increment,  `BranchId` smallint(6) NOT NULL default '0',  `ImgCode` int(11) NOT NULL "
                         "default '0',  `ImgSize` int(11) NOT NULL default '0',  `ImgExt` varchar(5) NOT NULL default "
                         "'',  `ImgData` mediumblob,  PRIMARY KEY  (`Id`),  UNIQUE KEY `UniqueCode` "
                         "(`BranchId`,`ImgCode`),  KEY `BranchId` (`BranchId`),  CONSTRAINT `0_111147` FOREIGN KEY "
                         "(`BranchId`) REFERENCES `admn_branches`   (`BranchId`) ON DELETE CASCADE ON UPDATE CASCADE) "
                         "ENGINE=InnoDB"));
}
