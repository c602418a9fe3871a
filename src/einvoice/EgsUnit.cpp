/*
 * Keeps e-invoicing units in the table zatca_egs_data: turns a row's Base64 JSON columns into
 * value arrays and back, seals the secrets of a unit's three environments, and requests its
 * compliance and production certificates. Loading clears the unit, then decodes column by column;
 * saving encodes the columns first and then writes the row in one statement. A request starts with
 * checks of the unit's data, goes out through the API object, and its answer lands in the current
 * environment's values. The production certificate needs the compliance one before it. A list
 * lends one API object to its units, so a request first sets the environment on it.
 */
#include "einvoice/EgsUnit.h"

#include <QDir>

#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "appcore/WebHelper.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "einvoice/EgsSecrets.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/UblInvoiceZatca.h"
#include "einvoice/UblModel.h"
#include "einvoice/ZatcaAPI.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/files/FileUtils.h"

namespace {

// A JSON value as the text of an indexed value: Booleans "1"/"0", numbers in decimal.
QString valueText(const TJsonDoc *V)
{
    // A null pointer is what a lookup without a result passes in, so an absent member and a JSON
    // null both read as empty text.
    if (!V || V->is_null())
        return QString();
    if (V->is_string())
        return QString::fromStdString(V->get<std::string>());
    if (V->is_boolean())
        return V->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    if (V->is_number_integer())
        return QString::number(V->get<qint64>());
    return JsonToQString(*V);
}

std::string str(const QString &S) { return S.toStdString(); }

// Position i here and in PhaseKeyIndex stand for the same value, so the two tables must change
// together. The names are also the members of the stored JSON and, for the three secrets, the
// label their seal is bound to: after a renaming, rows already stored could not be read back.
const char *const PhaseKeys[TZatcaEgsPhaseData::Count] = {
    "PrivateKey", "ComplianceCert", "ComplianceCertDate", "ComplianceRequestId", "ComplianceSecret",
    "ProdCert",   "ProdCertDate",   "ProdRequestId",      "ProdSecret"};
const int PhaseKeyIndex[TZatcaEgsPhaseData::Count] = {
    TZatcaEgsPhaseData::PrivateKey,          TZatcaEgsPhaseData::ComplianceCert,
    TZatcaEgsPhaseData::ComplianceCertDate,  TZatcaEgsPhaseData::ComplianceRequestId,
    TZatcaEgsPhaseData::ComplianceSecret,    TZatcaEgsPhaseData::ProdCert,
    TZatcaEgsPhaseData::ProdCertDate,        TZatcaEgsPhaseData::ProdRequestId,
    TZatcaEgsPhaseData::ProdSecret};

// Read in step with AddressKeyIndex: entry 1, BuildingNumber, goes to the value Building, and
// entry 6, CountrySubentity, to Country_Subentity.
const char *const AddressKeys[TUnitLocation::Count] = {"StreetName", "BuildingNumber",    "PlotIdentification",
                                                       "CitySubdivisionName", "CityName", "PostalZone",
                                                       "CountrySubentity", "CountryId"};
const int AddressKeyIndex[TUnitLocation::Count] = {TUnitLocation::Street,           TUnitLocation::Building,
                                                   TUnitLocation::Plot_identification,
                                                   TUnitLocation::City_subdivision, TUnitLocation::City,
                                                   TUnitLocation::Postal_zone,      TUnitLocation::Country_Subentity,
                                                   TUnitLocation::CountryId};

// UnitData keys and the values they hold (value 8 and the branch are not in the column).
const char *const UnitKeys[] = {"Machine",   "Serial",     "Uuid",           "CrnNumber",
                                "VatName",   "VatNumber",  "BranchName",     "branch_industry", "BranchAddress"};
// The loops run to the size of UnitKeys, so a key added there without its partner at the same
// position here would read past the end of this table.
const int UnitKeyIndex[] = {TEgsUnit::Machine,   TEgsUnit::Serial,      TEgsUnit::Uuid,
                            TEgsUnit::CRN_number, TEgsUnit::VAT_name,   TEgsUnit::VAT_number,
                            TEgsUnit::branch_name, TEgsUnit::branch_industry, TEgsUnit::branch_Address};

const QString TableName = QStringLiteral("zatca_egs_data");

// The status of an envelope; -1 when it holds none.
int envelopeStatus(const TJsonDoc &Envelope)
{
    const TJsonDoc *code = JsonMemberCI(Envelope, QStringLiteral("httpCode"));
    // takeCertificate treats -1 like 0: no answer came, as opposed to an answer that refuses.
    return code && code->is_number_integer() ? code->get<int>() : -1;
}

// The day a certificate ends, as the program writes dates; empty when it cannot be read.
QString certificateEndDate(const QString &Pem)
{
    TSimpleSSL ssl;
    ssl.SetSignData(QString(), Pem, QString());
    const QDateTime end = ssl.GetCerificteNotAfter();
    // The day is taken in local time: a certificate that ends at 22:30 UTC ends, three hours east
    // of it, at 01:30 of the next day, and that next day is the one written.
    return end.isValid() ? DateToStr(QDateToDayNumber(end.toLocalTime().date()), 0) : QString();
}

} // namespace

// --- TMyBaseClass -------------------------------------------------------------------

bool TMyBaseClass::ReadColumn(const QString &Column)
{
    // Emptied before anything can fail, so that JoText finds no values of an earlier column after
    // one that could not be read.
    Jo.SetEmpty();
    // With this option Qt returns an empty array for text that is not valid Base64, so the check
    // below refuses a damaged column along with an empty one.
    const QByteArray raw =
        QByteArray::fromBase64(Column.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (raw.isEmpty())
        return false;
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // is tested next together with JSON that is no object.
    TJsonDoc doc = TJsonDoc::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return false;
    Jo.SetObj(doc);
    return true;
}

// The reverse of ReadColumn: the JSON text as UTF-8, then as Base64, so that names in Arabic reach
// the column as plain ASCII characters.
QString TMyBaseClass::WriteColumn() const { return QString::fromLatin1(Jo.GetJsonText().toUtf8().toBase64()); }

QString TMyBaseClass::JoText(const QString &Name) const { return valueText(JsonMemberCI(Jo.AsVarDoc(), Name)); }

// --- TZatcaEgsPhaseData ---------------------------------------------------------------

QString TZatcaEgsPhaseData::GetValueS(int Index) const
{
    const QString v = TMyBaseClass::GetValueS(Index);
    // The key is handed out without its PEM wrapping, whichever way it was set. EncodeData reads
    // it through here too, so this is also the form that gets sealed.
    return Index == PrivateKey ? StripPEM(v, pemEcPrivateKey) : v;
}

void TZatcaEgsPhaseData::SetValueS(int Index, const QString &Value)
{
    // A real new value takes the place of a sealed text that could not be opened here. An empty
    // one does not: the sealed text stays, and EncodeData writes it back, so a workstation without
    // the right key file cannot wipe the stored secret by saving empty fields.
    if (GetCanModify() && !Value.isEmpty())
        FSealed.remove(Index);
    TMyBaseClass::SetValueS(Index, Value);
}

void TZatcaEgsPhaseData::ClearData()
{
    // The sealed texts belong to the row read before. Left in place, EncodeData would write them
    // into the next row.
    FSealed.clear();
    FSealError = nullptr;
    TMyBaseClass::ClearData();
}

int TZatcaEgsPhaseData::GetStage() const
{
    // The production certificate is tested first because the compliance certificate stays in place
    // beside it. The result is 0 without a certificate, 1 with the compliance one alone and 2 with
    // the production one.
    if (!GetValueS(ProdCert).isEmpty())
        return 2;
    return GetValueS(ComplianceCert).isEmpty() ? 0 : 1;
}

// Puts a secret in one of two places: opened, among the values; not opened, still sealed in
// FSealed with its value left empty. Key serves as the JSON member and as the seal's label, so it
// must be the very name EncodeData sealed the value under.
void TZatcaEgsPhaseData::readSecret(int Index, const QString &Key)
{
    const QString stored = JoText(Key);
    if (!EgsSecrets::IsSealed(stored)) {
        // Rows of older versions hold the secrets as they are.
        TMyBaseClass::SetValueS(Index, stored);
        return;
    }
    QByteArray plain;
    EgsSecrets::TWhy why;
    if (EgsSecrets::Open(stored, Key, plain, why)) {
        TMyBaseClass::SetValueS(Index, QString::fromUtf8(plain));
    } else {
        FSealed.insert(Index, stored);
        // When several secrets cannot be opened, the reason of the last one read is the one that
        // stays.
        FSealError = std::move(why);
    }
}

void TZatcaEgsPhaseData::DecodeData(const QString &Column)
{
    // Cleared even when the column is empty or unreadable, so the object then stands for an
    // environment without any data.
    ClearData();
    if (!Column.trimmed().isEmpty() && ReadColumn(Column)) {
        const QString key = JoText(QStringLiteral("PrivateKey"));
        // The private key decides over the whole column: without it nothing else is taken over,
        // just as EncodeData writes empty texts when there is no key.
        if (!key.isEmpty()) {
            if (EgsSecrets::IsSealed(key)) {
                readSecret(PrivateKey, QStringLiteral("PrivateKey"));
            } else {
                // A row of an older version: Base64 of the key's body passed through the
                // program's byte scramble.
                const QByteArray scrambled = QByteArray::fromBase64(key.toLatin1());
                // From here on the key is held like any other, so the next save through EncodeData
                // seals it and the old form disappears from the row.
                TMyBaseClass::SetValueS(PrivateKey, QString::fromLatin1(SimpleCipher(scrambled)));
            }
            TMyBaseClass::SetValueS(ComplianceCert, JoText(QStringLiteral("ComplianceCert")));
            TMyBaseClass::SetValueS(ComplianceCertDate, JoText(QStringLiteral("ComplianceCertDate")));
            readSecret(ComplianceSecret, QStringLiteral("ComplianceSecret"));
            TMyBaseClass::SetValueS(ComplianceRequestId, JoText(QStringLiteral("ComplianceRequestId")));
            TMyBaseClass::SetValueS(ProdCert, JoText(QStringLiteral("ProdCert")));
            // The secret, date and request number of production are read only along with their
            // certificate. DoGenerateData_Prod, which looks at the secret, therefore sees a column
            // without that certificate as one still to be requested.
            if (!TMyBaseClass::GetValueS(ProdCert).isEmpty()) {
                readSecret(ProdSecret, QStringLiteral("ProdSecret"));
                TMyBaseClass::SetValueS(ProdCertDate, JoText(QStringLiteral("ProdCertDate")));
                TMyBaseClass::SetValueS(ProdRequestId, JoText(QStringLiteral("ProdRequestId")));
            }
        }
    }
    // Filling in what the row already holds is no change by the user, so the flag is taken back
    // after the setters.
    SetModified(false);
}

// Writes each key of PhaseKeys, the empty ones included. Column is set at the very end: when a
// secret cannot be sealed, the caller gets false and Error, and Column is as it was before.
bool TZatcaEgsPhaseData::EncodeData(QString &Column, QString &Error)
{
    TJsonDoc o = TJsonDoc::object();
    const bool withKey = HasKey();
    for (int i = 0; i < Count; ++i) {
        const int index = PhaseKeyIndex[i];
        const QString name = QString::fromLatin1(PhaseKeys[i]);
        QString text;
        if (withKey) {
            const bool secret = index == PrivateKey || index == ComplianceSecret || index == ProdSecret;
            const QString value = GetValueS(index);
            if (FSealed.contains(index) && value.isEmpty())
                text = FSealed.value(index); // kept as it was stored: this workstation cannot read it
            else if (secret && !value.isEmpty()) {
                // The label is the JSON name, the same one readSecret passes when it opens the
                // value.
                if (!EgsSecrets::Seal(value.toUtf8(), name, text, Error))
                    return false;
            } else
                text = value;
        }
        o[PhaseKeys[i]] = str(text);
    }
    Jo.SetObj(o);
    Column = WriteColumn();
    return true;
}

void TZatcaEgsPhaseData::CopyPhase(const TZatcaEgsPhaseData &Src)
{
    TStringArrayDataObj::DoCopy(&Src, this);
    // The sealed texts must go along with the values. Without them a copy would show these secrets
    // as empty, and saving it would overwrite the stored ones with nothing.
    FSealed = Src.FSealed;
    FSealError = Src.FSealError;
}

// --- TZatcaEgsPhasesData ---------------------------------------------------------------

TZatcaEgsPhasesData::TZatcaEgsPhasesData()
{
    for (int i = 0; i < 3; ++i)
        FPhases.push_back(std::make_unique<TZatcaEgsPhaseData>(i));
    // FPhases owns the three objects and these pointers merely name them. Their order is the
    // environment number used everywhere here: 0 developer, 1 simulation, 2 production.
    FDeveloper = FPhases[0].get();
    FSimulation = FPhases[1].get();
    FProduction = FPhases[2].get();
}

TZatcaEgsPhaseData &TZatcaEgsPhasesData::Data(int Index)
{
    // A number out of range gives simulation, the same environment SetPhaseIndex and ClearData
    // fall back to.
    return Index >= 0 && Index < 3 ? *FPhases[size_t(Index)] : *FSimulation;
}

const TZatcaEgsPhaseData &TZatcaEgsPhasesData::Data(int Index) const
{
    return Index >= 0 && Index < 3 ? *FPhases[size_t(Index)] : *FSimulation;
}

bool TZatcaEgsPhasesData::Modified() const
{
    for (const auto &p : FPhases)
        if (p->Modified())
            return true;
    return false;
}

void TZatcaEgsPhasesData::SetModified(bool Value)
{
    for (const auto &p : FPhases)
        p->SetModified(Value);
}

// --- TUnitLocation --------------------------------------------------------------------

void TUnitLocation::CopyTo(TUblLocation &To) const
{
    To.city = GetValueS(City);
    To.city_subdivision = GetValueS(City_subdivision);
    To.Street = GetValueS(Street);
    To.Plot_identification = GetValueS(Plot_identification);
    To.Building = GetValueS(Building);
    To.Postal_zone = GetValueS(Postal_zone);
    To.Country_Subentity = GetValueS(Country_Subentity);
    To.CountryId = GetValueS(CountryId);
}

// Takes plain JSON, where DecodeData takes the Base64 of a column, and leaves the change flag as
// the setters leave it: an address brought in this way still has to be saved. Text that is no JSON
// object leaves the address empty.
void TUnitLocation::LoadFromText(const QString &Json)
{
    ClearData();
    TJsonDoc doc;
    if (TObjectJSON::MakeJSON(Json, doc) && doc.is_object()) {
        Jo.SetObj(doc);
        for (int i = 0; i < Count; ++i)
            SetValueS(AddressKeyIndex[i], JoText(QString::fromLatin1(AddressKeys[i])));
    }
}

void TUnitLocation::DecodeData(const QString &Column)
{
    ClearData();
    if (ReadColumn(Column))
        for (int i = 0; i < Count; ++i)
            SetValueS(AddressKeyIndex[i], JoText(QString::fromLatin1(AddressKeys[i])));
    SetModified(false);
}

QString TUnitLocation::EncodeData()
{
    TJsonDoc o = TJsonDoc::object();
    for (int i = 0; i < Count; ++i)
        o[AddressKeys[i]] = str(GetValueS(AddressKeyIndex[i]));
    Jo.SetObj(o);
    return WriteColumn();
}

// --- TEgsUnitSettings -----------------------------------------------------------------

const char *const TEgsUnitSettings::CommonDocumentsWord = "CSIDL_COMMON_DOCUMENTS";

namespace {

QString programLogFolder() { return QDir(ProgramDataDir()).filePath(QStringLiteral("zatca_log")); }

} // namespace

QString TEgsUnitSettings::GetValueS(int Index) const
{
    const QString v = TMyBaseClass::GetValueS(Index);
    // Resolved on reading, so callers get a real folder while the value itself still holds the
    // word.
    if (Index == DebugPath && v == QLatin1String(CommonDocumentsWord))
        return programLogFolder();
    return v;
}

QString TEgsUnitSettings::DebugFolder() const
{
    // A log asked for without a folder is kept all the same: a technician finds it beside
    // the program's other files.
    const QString folder = GetDebugPath().trimmed();
    return folder.isEmpty() ? programLogFolder() : folder;
}

void TEgsUnitSettings::DecodeData(const QString &Column)
{
    ClearData();
    if (ReadColumn(Column)) {
        // The position in this list is the index of the value, so the list must keep the order of
        // the class's value numbers.
        const char *keys[Count] = {"TestMode", "WorkPhase", "AutoSend", "Paused", "DebugPath", "DebugMode"};
        for (int i = 0; i < Count; ++i)
            SetValueS(i, JoText(QString::fromLatin1(keys[i])));
    }
    SetModified(false);
}

QString TEgsUnitSettings::EncodeData()
{
    // The folder is written resolved: the word never reaches the column.
    Jo.SetObj(TJsonDoc::object({{"TestMode", GetTestMode()},
                                {"WorkPhase", GetWorkPhase()},
                                {"AutoSend", GetAutoSend()},
                                {"Paused", GetPaused()},
                                {"DebugPath", str(GetDebugPath())},
                                {"DebugMode", GetDebugMode()}}));
    return WriteColumn();
}

// --- TEgsUnit -------------------------------------------------------------------------

const char *const TEgsUnit::SelectFields =
    "Idx, UnitData, Developer, Simulation, Production, BranchId, UnitName, UnitAddress, UnitSettings";

TEgsUnit::TEgsUnit()
    : TMyBaseClass(Count), FData(std::make_unique<TZatcaEgsPhasesData>()),
      FLocation(std::make_unique<TUnitLocation>()), FSettings(std::make_unique<TEgsUnitSettings>())
{
    TEgsUnit::ClearData();
}

TEgsUnit::~TEgsUnit()
{
    // A lent API belongs to its lender, who may have lent it to other units as well.
    if (FOwnAPi)
        delete FAPI;
}

// Does not touch the environments, the address or the settings. LoadFromRecordSet replaces those
// through their own DecodeData, which clears first. An FIdx of 0 marks a unit that has no row yet.
void TEgsUnit::ClearData()
{
    TMyBaseClass::ClearData();
    FPhaseIndex = 1;
    FIdx = 0;
}

// Copies contents, not pointers: both units keep their own environment and address objects.
// Destination also keeps its own settings and its own API object.
void TEgsUnit::DoCopy(const TEgsUnit &Source, TEgsUnit &Destination)
{
    TStringArrayDataObj::DoCopy(&Source, &Destination);
    Destination.FEgsConfig.SetText(Source.FEgsConfig.Text());
    Destination.FIdx = Source.FIdx;
    Destination.FPhaseIndex = Source.FPhaseIndex;
    for (int i = 0; i < 3; ++i)
        Destination.FData->Data(i).CopyPhase(Source.FData->Data(i));
    TStringArrayDataObj::DoCopy(Source.FLocation.get(), Destination.FLocation.get());
}

void TEgsUnit::DecodeData(const QString &Column)
{
    // Nothing is cleared here, because ClearData would also reset FIdx, which LoadFromRecordSet
    // has set just before this call.
    if (ReadColumn(Column))
        for (size_t i = 0; i < std::size(UnitKeys); ++i)
            SetValueS(UnitKeyIndex[i], JoText(QString::fromLatin1(UnitKeys[i])));
    SetModified(false);
}

QString TEgsUnit::EncodeData()
{
    // A unit without a row gets a fresh Uuid at each encoding. Once the insert has given it a
    // number, the Uuid stays the same through later saves.
    if (FIdx == 0)
        SetValueS(Uuid, MakeGUID());
    TJsonDoc o = TJsonDoc::object();
    // Written for the record and not read back by DecodeData: the row's own Idx column counts. In
    // a new unit's first save it is 0, as the number comes from the insert.
    o["Idx"] = FIdx;
    for (size_t i = 0; i < std::size(UnitKeys); ++i)
        o[UnitKeys[i]] = str(GetValueS(UnitKeyIndex[i]));
    Jo.SetObj(o);
    return WriteColumn();
}

void TEgsUnit::SetPhaseIndex(int Environment)
{
    // An API object already at hand has to follow, or it would go on working in the former
    // environment. With a lent one this changes the environment for the other units that share it
    // too.
    FPhaseIndex = Environment >= 0 && Environment <= 2 ? Environment : 1;
    if (FAPI)
        FAPI->SetZatcaPhase(FPhaseIndex);
}

QString TEgsUnit::EgsUUID() const
{
    const QString id = GetValueS(Uuid);
    // Cuts off the first and the last character, the braces of a GUID: "{ab12}" gives "ab12". A
    // text of fewer than two characters gives an empty one.
    return id.size() >= 2 ? id.mid(1, id.size() - 2) : QString();
}

bool TEgsUnit::CanSign(QString &Why)
{
    TZatcaEgsPhaseData &phase = CurrentPhase();
    // Unreadable secrets are looked for before the missing key. A secret sealed elsewhere has an
    // empty value here, and the user should hear why it cannot be read instead of being told to
    // request a certificate the unit already has.
    for (int i : {int(TZatcaEgsPhaseData::PrivateKey), int(TZatcaEgsPhaseData::ComplianceSecret),
                  int(TZatcaEgsPhaseData::ProdSecret)})
        if (phase.IsSealed(i)) {
            Why = phase.SealError();
            return false;
        }
    if (!phase.HasKey()) {
        Why = ZatcaUserText("ZatcaNoPrivateKey", "The e-invoicing unit has no private key in this environment: "
                                                 "request its compliance certificate in the unit's window.");
        return false;
    }
    Why.clear();
    return true;
}

// Reads by position, so it depends on the order of SelectFields: 0 is the number, 1 the unit's
// data, 2 to 4 the environments, 5 the branch, 7 the address and 8 the settings. Field 6, the
// name's copy, is skipped because the full name comes from the unit's data.
void TEgsUnit::LoadFromRecordSet(TAbstractRecordSet &Rs)
{
    ClearData();
    auto text = [&Rs](int i) {
        const QVariant v = Rs.GetFieldValue(i);
        return v.isValid() ? v.toString() : QString();
    };
    FIdx = text(0).toInt();
    DecodeData(text(1));
    for (int i = 0; i < 3; ++i)
        FData->Data(i).DecodeData(text(2 + i));
    TMyBaseClass::SetValueS(BranchId, text(5));
    FLocation->DecodeData(text(7));
    FSettings->DecodeData(text(8));
    // Needed again at the end, since the branch was set after DecodeData had taken the flag back.
    SetModified(false);
}

bool TEgsUnit::LoadFromSql(const QString &Sql, TAbstractDbEngine *Engine)
{
    TDbObject db(Engine);
    auto rs = db.CreateRecordSet(Sql);
    // Leaves before the unit is touched: when the query fails or finds no row, the unit keeps what
    // it held.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    LoadFromRecordSet(*rs);
    return true;
}

bool TEgsUnit::Load(int UnitNo, TAbstractDbEngine *Engine)
{
    return LoadFromSql(MakeSelectSql(TableName, QString::fromLatin1(SelectFields),
                                     QStringLiteral("(Idx=%1)").arg(quint32(UnitNo)), QString()),
                       Engine);
}

void TEgsUnit::SetBranchId(int Id)
{
    if (FIdx > 0) {
        SetValueI(BranchId, Id);
        return;
    }
    // Giving a new unit its branch is preparation and no edit, so the flag is put back to what it
    // was. For a stored unit, above, the same step counts as a change to be saved.
    const bool was = Modified();
    SetValueI(BranchId, Id);
    SetModified(was);
}

TZatcaAPI *TEgsUnit::CreateAPI()
{
    // Makes an API object of the unit's own in place of the present one. A lent one is let go
    // without being deleted.
    if (FOwnAPi)
        delete FAPI;
    auto *api = new TZatcaAPI();
    api->SetZatcaPhase(FPhaseIndex);
    api->SetHttpManager(HttpManager());
    api->CreateSender();
    FAPI = api;
    FOwnAPi = true;
    return api;
}

void TEgsUnit::CheckAPI()
{
    if (!FAPI)
        CreateAPI();
}

void TEgsUnit::SetLentAPI(TZatcaAPI *Api)
{
    // A unit that already has an API object keeps it. Otherwise the unit also takes over the
    // lender's environment. The lender must keep the object alive as long as the unit may use it.
    if (FAPI || !Api)
        return;
    FAPI = Api;
    FOwnAPi = false;
    FPhaseIndex = Api->ZatcaPhase();
}

QString TEgsUnit::GetPhaseName(int Stage, int Lang)
{
    if (Stage < 0 || Stage > 2)
        return QString();
    // The program's own texts, under "egsus0" to "egsus2", win over the names built in below,
    // which serve when there is no such text or no AppBaseHelper yet.
    const QString key = QStringLiteral("egsus") + QString::number(Stage);
    const QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(key) : QString();
    if (!text.isEmpty())
        return text;
    static const char *const latin[3] = {"-", "Simulation", "Production"};
    static const QString arabic[3] = {QStringLiteral("-"), QStringLiteral("محاكاة"), QStringLiteral("انتاج")};
    return Lang == loArabic ? arabic[Stage] : QString::fromLatin1(latin[Stage]);
}

bool TEgsUnit::FillEgsConfig(int Environment, QString &Msg)
{
    QString country;
    if (AppBaseHelper && AppBaseHelper->Company()) {
        TJsonDoc address;
        if (TObjectJSON::MakeJSON(AppBaseHelper->Company()->Location(), address))
            country = valueText(JsonMemberCI(address, QStringLiteral("CountryId"))).trimmed();
    }
    // Without a company, or with an address that names no country, Saudi Arabia is taken.
    if (country.isEmpty())
        country = QStringLiteral("SA");
    const struct
    {
        int Index;
        const char *Key;
        const char *Latin;
    } checks[] = {
        {Machine, "ZatcaNeedUnitName", "Enter the unit's name: the certificate is requested with it."},
        {VAT_number, "ZatcaNeedVatNumber", "Enter the VAT number: the certificate is requested with it."},
        {VAT_name, "ZatcaNeedLatinName", "Enter the company's name in English: the certificate is requested with it."},
        {branch_Address, "ZatcaNeedLatinAddress",
         "Enter the branch's address in English: the certificate is requested with it."},
        {branch_industry, "ZatcaNeedLatinActivity",
         "Enter the company's activity in English: the certificate is requested with it."},
        {Serial, "ZatcaNeedProductKey",
         "Enter the unit's product key (serial number): the certificate is requested with it."}};
    // Stops at the first empty value, in the order of the table, so the user is told of one gap at
    // a time. Blanks alone count as empty.
    for (const auto &c : checks)
        if (GetValueS(c.Index).trimmed().isEmpty()) {
            Msg = ZatcaUserText(c.Key, c.Latin);
            return false;
        }
    // Every invoice the unit signs carries this address as the seller's: one the authority's
    // rules warn on would make every one of them a warning.
    TUblLocation seller;
    Location().CopyTo(seller);
    // Filled in on the copy only: the unit's stored address keeps its empty country, and the check
    // below does not report it as a gap.
    if (seller.CountryId.trimmed().isEmpty())
        seller.CountryId = country;
    if (const QStringList gaps = NationalAddressGaps(seller, true); !gaps.isEmpty()) {
        Msg = ZatcaUserText("ZatcaNeedSellerAddress",
                            "Complete the unit's national address: %s. The tax authority's rules ask for it on every "
                            "invoice the unit signs.")
                  .replace(QStringLiteral("%s"), gaps.join(masterdata::BiText(QStringLiteral(", "), QStringLiteral("، "))));
        return false;
    }
    // Any number outside 0 to 2, such as -1, means the unit's current environment.
    if (Environment < 0 || Environment > 2)
        Environment = FPhaseIndex;
    // The old values are dropped only after the checks have passed, so a refused call leaves the
    // former configuration as it was.
    FEgsConfig.Clear();
    FEgsConfig.SetValues(QStringLiteral("csr.common.name"), QString::fromLatin1(ZatcaPhases[Environment].TemplateName));
    FEgsConfig.SetValues(QStringLiteral("csr.serial.number"),
                         QStringLiteral("1-Qorvex|2-") + ProductMain + QStringLiteral("|3-") + GetValueS(Serial));
    FEgsConfig.SetValues(QStringLiteral("csr.organization.identifier"), GetValueS(VAT_number));
    FEgsConfig.SetValues(QStringLiteral("csr.organization.unit.name"), GetValueS(Machine));
    FEgsConfig.SetValues(QStringLiteral("csr.organization.name"), GetValueS(VAT_name));
    FEgsConfig.SetValues(QStringLiteral("csr.invoice.type"), QStringLiteral("1100"));
    FEgsConfig.SetValues(QStringLiteral("csr.location.address"), GetValueS(branch_Address));
    FEgsConfig.SetValues(QStringLiteral("csr.industry.business.category"), GetValueS(branch_industry));
    FEgsConfig.SetValues(QStringLiteral("csr.country.name"), country);
    Msg.clear();
    return true;
}

// --- TEgsUnitEdit ---------------------------------------------------------------------

const char *const TEgsUnitEdit::MachineUnitKey = "EgsUnit";

// Changed settings do not count here; SaveSettings can write them without the rest of the unit.
bool TEgsUnitEdit::GetModified() const { return Modified() || FData->Modified() || FLocation->Modified(); }

void TEgsUnitEdit::clearChangeFlags()
{
    SetModified(false);
    FData->SetModified(false);
    FLocation->SetModified(false);
    FSettings->SetModified(false);
}

namespace {

// A save or delete the server refused, said in the user's language: the name is what must be
// unique, so a second unit of a name is told so in words; any other refusal keeps the
// server's own words under a heading in the user's language.
void tellRefused(const TDbObject &Db)
{
    if (Db.ErrorNo() == 1062)
        MsgWarn(ZatcaUserText("EgsUnitNameUsed", "Another unit has this name: give this one another name."));
    else
        MsgWarn(AppBaseHelper ? AppBaseHelper->ServerErrorText(Db.ErrorNo(), Db.ErrorMsg()) : Db.ErrorMsg());
}

} // namespace

bool TEgsUnitEdit::DoSave()
{
    // Everything is encoded before the database is touched. If a secret of one environment cannot
    // be sealed, nothing of the unit is written.
    const QString unitData = EncodeData();
    QString phases[3];
    for (int i = 0; i < 3; ++i) {
        QString error;
        if (!FData->Data(i).EncodeData(phases[i], error)) {
            MsgWarn(error);
            return false;
        }
    }
    const QString address = FLocation->EncodeData();
    const QString settings = FSettings->EncodeData();
    const QString fields = QString::fromLatin1(SelectFields);
    // One kind for each field of SelectFields, in its order: 0 for the numbers Idx and BranchId, 1
    // for the texts. The fields, these kinds and the values below must stay in step.
    const QString kinds = QStringLiteral("0,1,1,1,1,0,1,1,1");
    // The name's copy is what lists show and what must be unique: its first 20 characters.
    const TConstArray values = {FIdx,      unitData,        phases[0], phases[1], phases[2],
                                GetBranchId(), GetValueS(Machine).left(20), address, settings};
    TDbObject db;
    bool ok;
    if (FIdx > 0) {
        // Zero rows is a success here, because MySQL counts changed rows and a save without
        // differences changes none. An insert, below, has to report at least one.
        ok = db.ExecuteSimpleQuery(MakeUpdateSql(TableName, fields, kinds,
                                                 QStringLiteral("(Idx=%1)").arg(quint32(FIdx)), values)) >= 0 &&
             db.ErrorNo() == 0;
    } else {
        ok = db.ExecuteSimpleQuery(MakeInsertSql(TableName, fields, kinds, values)) > 0 && db.ErrorNo() == 0;
        // From now on the unit has a row, so the next save updates it instead of inserting it a
        // second time.
        if (ok)
            FIdx = int(db.LastInsertId());
    }
    if (!ok) {
        tellRefused(db);
        return false;
    }
    // Reached only after a successful write: a refused save leaves the flags standing, and the
    // unit still shows as changed.
    clearChangeFlags();
    ZatcaUnitsChanged();
    return true;
}

bool TEgsUnitEdit::DoDelete()
{
    // A unit that was never saved has no row, so there is nothing to do and the list may drop it.
    if (FIdx == 0)
        return true;
    TDbObject db;
    if (db.ExecuteSimpleQuery(MakeDeleteSql(TableName, QStringLiteral("(Idx=%1)").arg(quint32(FIdx)))) < 0 ||
        db.ErrorNo() != 0) {
        tellRefused(db);
        return false;
    }
    ZatcaUnitsChanged();
    return true;
}

// Writes the settings column alone, so other unsaved edits of the unit stay unsaved. A unit
// without a row gives false, and no message is shown on failure, unlike DoSave.
bool TEgsUnitEdit::SaveSettings()
{
    if (FIdx == 0)
        return false;
    TDbObject db;
    const QString sql = MakeUpdateSql(TableName, QStringLiteral("UnitSettings"), QStringLiteral("1"),
                                      QStringLiteral("(Idx=%1)").arg(quint32(FIdx)), {FSettings->EncodeData()});
    if (db.ExecuteSimpleQuery(sql) < 0 || db.ErrorNo() != 0)
        return false;
    FSettings->SetModified(false);
    ZatcaUnitsChanged();
    return true;
}

bool TEgsUnitEdit::DoGenerateData_Comp(const QString &Otp, QString &Msg)
{
    Msg.clear();
    // Past this point a new private key replaces the present one. With a certificate already
    // there, that would part the certificate from the key it was issued for.
    if (HasComplianceCert()) {
        Msg = ZatcaUserText("ZatcaCertExists", "This environment already has its certificate: no other is requested.");
        return false;
    }
    const QString otp = Otp.trimmed();
    if (otp.size() != 6) {
        Msg = ZatcaUserText("ZatcaOtpWrong",
                            "The one-time password (OTP) has six digits: type it as the Fatoora portal gave it.");
        return false;
    }
    if (!FillEgsConfig(FPhaseIndex, Msg))
        return false;
    CheckAPI();
    // The API object may be shared with other units that work in another environment, so it is set
    // to this unit's just before use.
    FAPI->SetZatcaPhase(FPhaseIndex);
    if (!FAPI->GenerateEcKey()) {
        Msg = ZatcaUserText("ZatcaKeyNotMade", "The unit's private key could not be made, so nothing was requested. "
                                               "Try again.");
        return false;
    }
    // Stored before the request goes out, since the request is made with this key. If the request
    // then fails, the key stays in memory unsaved, and the next try makes another.
    SetPhaseData(TZatcaEgsPhaseData::PrivateKey, FAPI->MakePrivateKey());
    const QString csr = FAPI->GenerateCSR(FEgsConfig);
    if (csr.isEmpty()) {
        Msg = ZatcaUserText("ZatcaCsrNotMade", "The certificate request could not be made, so nothing was requested: "
                                               "check the unit's data, then try again.");
        return false;
    }
    const auto env = FAPI->Compliance_IssueCert(csr, otp);
    const bool result = env && takeCertificate(*env, QStringLiteral("Comp_Cert.json"), TZatcaEgsPhaseData::ComplianceCert,
                                               TZatcaEgsPhaseData::ComplianceRequestId,
                                               TZatcaEgsPhaseData::ComplianceSecret,
                                               TZatcaEgsPhaseData::ComplianceCertDate, Msg);
    if (result)
        DoSave();
    return result;
}

// Takes over the answer to either kind of request; the four indexes say which values it fills.
// Unless the status is 200 and there is a result, no value is touched and Msg says what happened
// and what to do next.
bool TEgsUnitEdit::takeCertificate(const TObjectJSON &Envelope, const QString &DebugFile, int CertIdx, int RequestIdx,
                                   int SecretIdx, int DateIdx, QString &Msg)
{
    // The debug copy, in this unit's own log, holds neither the password nor the secret.
    Zatca_DoDebug(*FSettings, JsonToQString(LoggableEnvelope(Envelope.AsVarDoc())), DebugFile);
    const TJsonDoc &doc = Envelope.AsVarDoc();
    const TJsonDoc *res = JsonMemberCI(doc, QStringLiteral("res"));
    const int status = envelopeStatus(doc);
    if (status != 200 || !res) {
        // What happened and what to do, the authority's or the connection's own words in
        // brackets (the whole answer stays in the debug log).
        const bool answered = status > 0;
        Msg = answered ? ZatcaUserText("ZatcaCertRefused", "The tax authority did not issue the certificate")
                       : ZatcaUserText("ZatcaCertNoAnswer", "No answer came from the tax authority, so no certificate "
                                                            "was issued");
        Msg += QStringLiteral(" (") + ZatcaAnswerReason(doc) + QStringLiteral(")\n");
        if (!answered)
            Msg += ZatcaUserText("ZatcaCertCheckLine", "Check this computer's connection to the internet, then try "
                                                       "again.");
        else if (CertIdx == TZatcaEgsPhaseData::ComplianceCert)
            Msg += ZatcaUserText("ZatcaCertCheckOtp", "Check the one-time password (a new one from the Fatoora "
                                                      "portal if it is older than an hour) and the unit's data, then "
                                                      "try again.");
        else
            Msg += ZatcaUserText("ZatcaCertCheckSteps", "Check that the unit passed its compliance checks in this "
                                                        "environment, then try again.");
        return false;
    }
    const QString pem = TZatcaAPI::FormatCert(Envelope);
    // The whole PEM text is stored as Base64; DoGenerateData_Prod undoes this when it needs the
    // compliance certificate again.
    SetPhaseData(CertIdx, QString::fromLatin1(pem.toUtf8().toBase64()));
    SetPhaseData(RequestIdx, valueText(JsonMemberCI(*res, QStringLiteral("requestID"))));
    SetPhaseData(SecretIdx, valueText(JsonMemberCI(*res, QStringLiteral("Secret"))));
    // Read from the certificate itself. It is empty when no end date can be read, and the
    // certificate is kept all the same.
    SetPhaseData(DateIdx, certificateEndDate(pem));
    return true;
}

bool TEgsUnitEdit::DoGenerateData_Prod(QString &Msg)
{
    Msg.clear();
    // A sealed secret that cannot be opened here has an empty value, so it is asked for
    // separately. Otherwise a workstation without the right key file would request a second
    // certificate over the existing one.
    if (!GetProdSecret().isEmpty() || CurrentPhase().IsSealed(TZatcaEgsPhaseData::ProdSecret)) {
        Msg = ZatcaUserText("ZatcaCertExists", "This environment already has its certificate: no other is requested.");
        return false;
    }
    if (GetComplianceRequestId().isEmpty()) {
        Msg = ZatcaUserText("ZatcaComplianceFirst",
                            "Request the compliance certificate first: the production certificate is requested with it.");
        return false;
    }
    if (!FillEgsConfig(FPhaseIndex, Msg))
        return false;
    CheckAPI();
    FAPI->SetZatcaPhase(FPhaseIndex);
    // Three steps: the stored Base64 gives the PEM text, the PEM lines are stripped to the body,
    // and the body is encoded as Base64 once more for the API. The request is made with this
    // certificate and the compliance secret, so they must be set before it.
    const QString compliancePem = QString::fromUtf8(QByteArray::fromBase64(GetComplianceCert().toLatin1()));
    const QString certBody = TZatcaAPI::Crt_StripPEM(compliancePem);
    FAPI->SetCertData(QString::fromLatin1(certBody.toUtf8().toBase64()), GetComplianceSecret());
    const auto env = FAPI->Production_IssueCert(GetComplianceRequestId());
    if (!env || !takeCertificate(*env, QStringLiteral("Prod_Cert.json"), TZatcaEgsPhaseData::ProdCert,
                                 TZatcaEgsPhaseData::ProdRequestId, TZatcaEgsPhaseData::ProdSecret,
                                 TZatcaEgsPhaseData::ProdCertDate, Msg))
        return false;
    DoSave();
    return true;
}

std::unique_ptr<TEgsUnitEdit> TEgsUnitEdit::GetMachineEgsUnit(TAbstractDbEngine *Engine)
{
    // Finds the unit this workstation signs with: the one named in the local configuration or,
    // when none is named, the single unit of the user's branch. The result is null when neither
    // gives a clear answer; the caller owns the unit.
    const int userBranch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    auto unit = std::make_unique<TEgsUnitEdit>();
    const QString named = AppLocalConfig ? AppLocalConfig->GetValue(QString::fromLatin1(MachineUnitKey)) : QString();
    // A named unit is binding: if its number is wrong, its row is gone or it belongs to another
    // branch, the result is null and the branch is not searched. A user with branch 0 is accepted
    // for a unit of any branch.
    if (!named.isEmpty()) {
        bool ok = false;
        const int idx = named.toInt(&ok);
        // The unit named for this workstation serves the users of its own branch.
        if (!ok || idx <= 0 || !unit->Load(idx, Engine) || (userBranch != 0 && unit->GetBranchId() != userBranch))
            return nullptr;
        return unit;
    }
    TDbObject db(Engine);
    auto rs = db.CreateRecordSet(MakeSelectSql(TableName, QStringLiteral("Idx"),
                                               QStringLiteral("(BranchId=%1)").arg(quint32(userBranch)), QString()));
    // Exactly one unit must be found. With two in the branch the choice would be a guess, so the
    // result is null, as it is with none.
    if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
        return nullptr;
    if (!unit->Load(rs->GetFieldValue(0).toInt(), Engine))
        return nullptr;
    return unit;
}

// --- TZatcaEgsUnitList ----------------------------------------------------------------

TZatcaEgsUnitList::TZatcaEgsUnitList() : FAPI(std::make_unique<TZatcaAPI>())
{
    // This one object serves the units AddItem makes. They borrow it and do not delete it.
    FAPI->SetZatcaPhase(zpDeveloperPortal);
    FAPI->SetHttpManager(HttpManager());
}

TZatcaEgsUnitList::~TZatcaEgsUnitList() = default;

TEgsUnitEdit *TZatcaEgsUnitList::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// The list owns the unit. The returned pointer holds until the unit is deleted from the list or
// Load empties it.
TEgsUnitEdit *TZatcaEgsUnitList::AddItem()
{
    FItems.push_back(std::make_unique<TEgsUnitEdit>());
    TEgsUnitEdit *unit = FItems.back().get();
    unit->SetLentAPI(FAPI.get());
    return unit;
}

int TZatcaEgsUnitList::Load(int BranchId)
{
    // Drops the present units with any unsaved edits, even if the query then fails. A result of 0
    // means a failed query as well as a branch without units.
    FItems.clear();
    TDbObject db;
    auto rs = db.CreateRecordSet(MakeSelectSql(TableName, QString::fromLatin1(TEgsUnit::SelectFields),
                                               QStringLiteral("(BranchId=%1)").arg(quint32(BranchId)), QString()));
    if (!rs)
        return 0;
    // The new unit gets the lent API before its data is read; clearing it during the load leaves
    // the API in place.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        AddItem()->LoadFromRecordSet(*rs);
    return Count();
}

bool TZatcaEgsUnitList::DoDelete(int Index)
{
    TEgsUnitEdit *unit = Items(Index);
    // The row goes first and the item after it, so a unit the server refuses to delete stays in
    // the list. Pointers to a deleted unit are invalid afterwards.
    if (!unit || !unit->DoDelete())
        return false;
    FItems.erase(FItems.begin() + Index);
    return true;
}

bool TZatcaEgsUnitList::DoSave()
{
    // Units are saved one by one without a common transaction: when the third is refused, the
    // first two stay saved and those after it are not tried.
    for (const auto &unit : FItems)
        if (!unit->DoSave())
            return false;
    return true;
}

bool TZatcaEgsUnitList::ApplySettingToAll(TEgsUnitEdit *Unit)
{
    if (!Unit)
        return false;
    for (const auto &other : FItems) {
        // The unit the settings come from is passed over and not saved here; that is left to the
        // caller.
        if (other.get() == Unit)
            continue;
        TStringArrayDataObj::DoCopy(&Unit->Settings(), &other->Settings());
        // Marked before saving, so that a unit whose save fails still shows its settings as
        // changed. A unit without a row fails in SaveSettings and ends the loop, with the units
        // before it already written.
        other->Settings().SetModified(true);
        if (!other->SaveSettings())
            return false;
    }
    return true;
}
