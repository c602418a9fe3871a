#pragma once

// E-invoicing units (EGS units): the invoicing devices of a branch as the tax authority
// knows them. A unit has its name, product key, identifier and taxpayer data, a national
// address, per environment a private key with its compliance and production certificates,
// and six settings. Units live in the table zatca_egs_data, one row each, every data column
// holding Base64 of a JSON object (UTF-8).
//
// A unit's private keys and the secrets of its certificates are stored sealed (EgsSecrets):
// on a workstation without the key file they cannot be read, and the unit says so
// (CanSign); saving such a unit keeps the sealed values as they were.

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

#include "einvoice/EgsSecrets.h"
#include "einvoice/StringArrayDataObj.h"
#include "foundation/JsonObjects.h"
#include "foundation/SimpleStringList.h"

class TAbstractDbEngine;
class TAbstractRecordSet;
class TZatcaAPI;
class TUblLocation;

// The value objects of a unit: indexed text values, read from and written to a JSON column.
class TMyBaseClass : public TStringArrayDataObj
{
public:
    explicit TMyBaseClass(int Count) : TStringArrayDataObj(Count) {}
    // The JSON object read or written last.
    TObjectJSON Jo;

protected:
    // Base64 of a column decoded and parsed into Jo; false (Jo empty) when the column is
    // empty, not Base64 or not a JSON object.
    bool ReadColumn(const QString &Column);
    // Base64 of Jo's JSON text.
    QString WriteColumn() const;
    // Jo's member of that name (any letter case) as text.
    QString JoText(const QString &Name) const;
};

// The keys and certificates of one environment.
class TZatcaEgsPhaseData : public TMyBaseClass
{
public:
    enum {
        PrivateKey = 0,
        ComplianceCert,
        ComplianceCertDate,
        ComplianceSecret,
        ComplianceRequestId,
        ProdCert,
        ProdCertDate,
        ProdSecret,
        ProdRequestId,
        Count
    };
    explicit TZatcaEgsPhaseData(int FaseId = 0) : TMyBaseClass(Count), FFaseId(FaseId) {}

    int FaseId() const { return FFaseId; }
    // Value 0 is always the key's bare Base64 body (a stored key with its armour is stripped).
    QString GetValueS(int Index) const override;
    // A new value replaces a sealed one that could not be read here.
    void SetValueS(int Index, const QString &Value) override;
    void ClearData() override;
    // 2 with a production certificate, 1 with a compliance certificate, else 0.
    int GetStage() const;
    int Stage() const { return GetStage(); }

    void DecodeData(const QString &Column);
    // The column text; false, with Error, when a secret cannot be sealed.
    bool EncodeData(QString &Column, QString &Error);
    // A value stored sealed that this workstation cannot read (its own error in Error).
    bool IsSealed(int Index) const { return FSealed.contains(Index); }
    // Said in the user's language of the moment it is asked for.
    QString SealError() const { return FSealError ? FSealError() : QString(); }
    bool HasKey() const { return !GetValueS(PrivateKey).isEmpty() || IsSealed(PrivateKey); }
    void CopyPhase(const TZatcaEgsPhaseData &Src);

private:
    void readSecret(int Index, const QString &Key);

    int FFaseId;
    QMap<int, QString> FSealed; // index -> stored sealed text
    EgsSecrets::TWhy FSealError;
};

// The three environments' phase data: developer portal, simulation, production.
class TZatcaEgsPhasesData
{
public:
    TZatcaEgsPhasesData();
    TZatcaEgsPhaseData &Developer() { return *FDeveloper; }
    TZatcaEgsPhaseData &Simulation() { return *FSimulation; }
    TZatcaEgsPhaseData &Production() { return *FProduction; }
    // The phase data of environment i (0 to 2; another index gives the simulation's).
    TZatcaEgsPhaseData &Data(int Index);
    const TZatcaEgsPhaseData &Data(int Index) const;
    bool Modified() const;
    void SetModified(bool Value);

private:
    std::vector<std::unique_ptr<TZatcaEgsPhaseData>> FPhases;
    TZatcaEgsPhaseData *FSimulation;
    TZatcaEgsPhaseData *FProduction;
    TZatcaEgsPhaseData *FDeveloper;
};

// The unit's national address.
class TUnitLocation : public TMyBaseClass
{
public:
    enum { City = 0, City_subdivision, Street, Plot_identification, Building, Postal_zone, Country_Subentity, CountryId, Count };
    TUnitLocation() : TMyBaseClass(Count) {}
    // Any JSON text with the address keys (a company's or a branch's stored address); the
    // values that change mark the address changed.
    void LoadFromText(const QString &Json);
    void DecodeData(const QString &Column);
    QString EncodeData();
    // The address as the invoice writes it.
    void CopyTo(TUblLocation &To) const;
};

// The six settings of a unit.
class TEgsUnitSettings : public TMyBaseClass
{
public:
    enum { TestMode = 0, WorkPhase, AutoSend, Paused, DebugPath, DebugMode, Count };
    // The word that stands for the program's own log folder ("zatca_log" in the program
    // data folder).
    static const char *const CommonDocumentsWord;
    TEgsUnitSettings() : TMyBaseClass(Count) {}

    // DebugPath resolves the word to the folder.
    QString GetValueS(int Index) const override;
    // Where the debug log is written: the folder the settings name (the word resolved), or,
    // when they name none, "zatca_log" in the program's data folder.
    QString DebugFolder() const;
    // The stored DebugPath, the word included.
    QString GetActualDebugPath() const { return RawValue(DebugPath); }

    bool GetTestMode() const { return GetValueB(TestMode); }
    int GetWorkPhase() const { return GetValueI(WorkPhase); }
    bool GetAutoSend() const { return GetValueB(AutoSend); }
    bool GetPaused() const { return GetValueB(Paused); }
    QString GetDebugPath() const { return GetValueS(DebugPath); }
    bool GetDebugMode() const { return GetValueB(DebugMode); }

    void DecodeData(const QString &Column);
    QString EncodeData();
};

class TEgsUnit : public TMyBaseClass
{
public:
    enum {
        Machine = 0,
        Serial,
        Uuid,
        CRN_number,
        VAT_name,
        VAT_number,
        branch_name,
        branch_industry,
        Unused8,
        branch_Address,
        BranchId,
        Count
    };

    TEgsUnit();
    ~TEgsUnit() override;

    void ClearData() override;
    static void DoCopy(const TEgsUnit &Source, TEgsUnit &Destination);

    int Idx() const { return FIdx; }
    TZatcaEgsPhasesData &Phases() { return *FData; }
    TUnitLocation &Location() { return *FLocation; }
    TEgsUnitSettings &Settings() { return *FSettings; }
    TSimpleStringList &EgsConfig() { return FEgsConfig; }

    void DecodeData(const QString &Column);
    // The UnitData column; a new unit gets its GUID first.
    QString EncodeData();

    // The environment the unit works on now.
    int PhaseIndex() const { return FPhaseIndex; }
    void SetPhaseIndex(int Environment);
    TZatcaEgsPhaseData &CurrentPhase() { return FData->Data(FPhaseIndex); }
    QString GetPhaseData(int Index) { return CurrentPhase().GetValueS(Index); }
    void SetPhaseData(int Index, const QString &Text) { CurrentPhase().SetValueS(Index, Text); }
    QString GetPrivateKey() { return GetPhaseData(TZatcaEgsPhaseData::PrivateKey); }
    QString GetComplianceCert() { return GetPhaseData(TZatcaEgsPhaseData::ComplianceCert); }
    QString GetComplianceSecret() { return GetPhaseData(TZatcaEgsPhaseData::ComplianceSecret); }
    QString GetComplianceRequestId() { return GetPhaseData(TZatcaEgsPhaseData::ComplianceRequestId); }
    QString GetComplianceCertDate() { return GetPhaseData(TZatcaEgsPhaseData::ComplianceCertDate); }
    QString GetProdCert() { return GetPhaseData(TZatcaEgsPhaseData::ProdCert); }
    QString GetProdSecret() { return GetPhaseData(TZatcaEgsPhaseData::ProdSecret); }
    QString GetProdRequestId() { return GetPhaseData(TZatcaEgsPhaseData::ProdRequestId); }
    QString GetProdCertDate() { return GetPhaseData(TZatcaEgsPhaseData::ProdCertDate); }
    bool HasPrivateKey() { return CurrentPhase().HasKey(); }
    bool HasComplianceCert() { return !GetComplianceCert().isEmpty(); }
    bool HasProdCert() { return !GetProdCert().isEmpty(); }
    // The GUID without its braces.
    QString EgsUUID() const;
    // Whether this workstation can read the current environment's private key and secrets;
    // Why tells what is missing.
    bool CanSign(QString &Why);

    // Reading: columns 0 Idx, 1 UnitData, 2 Developer, 3 Simulation, 4 Production,
    // 5 BranchId, 6 UnitName (not read), 7 UnitAddress, 8 UnitSettings.
    void LoadFromRecordSet(TAbstractRecordSet &Rs);
    // On Engine (the default one when none).
    bool LoadFromSql(const QString &Sql, TAbstractDbEngine *Engine = nullptr);
    bool Load(int UnitNo, TAbstractDbEngine *Engine = nullptr);
    static const char *const SelectFields;

    int GetBranchId() const { return GetValueI(BranchId); }
    void SetBranchId(int Id);

    // The unit's own API for its environment (the unit frees it).
    TZatcaAPI *CreateAPI();
    void CheckAPI();
    // A list's API, taken only when the unit has none of its own; the unit then works on the
    // API's environment.
    void SetLentAPI(TZatcaAPI *Api);
    TZatcaAPI *API() const { return FAPI; }

    // The name of an onboarding stage (0 to 2) in a language (0 Arabic, else Latin): the
    // general text "egsus0".."egsus2", else a fixed one.
    static QString GetPhaseName(int Stage, int Lang);
    // Fills EgsConfig with the CSR values for an environment; false with the message of the
    // first value missing.
    bool FillEgsConfig(int Environment, QString &Msg);

protected:
    TZatcaAPI *FAPI = nullptr;
    bool FOwnAPi = false;
    int FIdx = 0;
    std::unique_ptr<TZatcaEgsPhasesData> FData;
    std::unique_ptr<TUnitLocation> FLocation;
    TSimpleStringList FEgsConfig;
    int FPhaseIndex = 1;
    std::unique_ptr<TEgsUnitSettings> FSettings;
};

class TEgsUnitEdit : public TEgsUnit
{
public:
    // The compliance step: key pair, CSR, compliance certificate (the unit is saved after a
    // certificate came). False with a message (empty only for a missing authorisation).
    bool DoGenerateData_Comp(const QString &Otp, QString &Msg);
    // The production step: the production certificate for the compliance one.
    bool DoGenerateData_Prod(QString &Msg);
    // Writes the whole unit (inserts a new one); a failure shows the database's message.
    bool DoSave();
    bool DoDelete();
    // Writes the settings column alone.
    bool SaveSettings();
    // The unit's values, a phase or the address changed since the last load or save.
    bool GetModified() const;

    // The workstation's unit, loaded, or none: the unit named by the local configuration
    // key "EgsUnit" (its number), else the only unit of the user's branch. Read on Engine
    // (the default one when none).
    static std::unique_ptr<TEgsUnitEdit> GetMachineEgsUnit(TAbstractDbEngine *Engine = nullptr);
    static const char *const MachineUnitKey;

private:
    void clearChangeFlags();
    // The certificate of an answer into the current environment's values; false, with the
    // answer as message, for anything but a 200.
    bool takeCertificate(const TObjectJSON &Envelope, const QString &DebugFile, int CertIdx, int RequestIdx,
                         int SecretIdx, int DateIdx, QString &Msg);
};

// The units of a branch, owned, sharing one API of the list.
class TZatcaEgsUnitList
{
public:
    TZatcaEgsUnitList();
    ~TZatcaEgsUnitList();

    // Clears the list and reads the branch's units; their count (0 after a failure).
    int Load(int BranchId);
    int Count() const { return int(FItems.size()); }
    TEgsUnitEdit *Items(int Index) const;
    // A new unit added to the list, lent the list's API.
    TEgsUnitEdit *AddItem();
    bool DoDelete(int Index);
    bool DoSave();
    // Every other unit takes this unit's settings and saves them; stops at the first failure.
    bool ApplySettingToAll(TEgsUnitEdit *Unit);
    TZatcaAPI *API() const { return FAPI.get(); }

private:
    std::vector<std::unique_ptr<TEgsUnitEdit>> FItems;
    std::unique_ptr<TZatcaAPI> FAPI;
};
