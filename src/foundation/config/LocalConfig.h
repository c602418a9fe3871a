#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/SimpleStringList.h"

class TLocalConfig;
class TConnParamList;

// One connection profile: a name/value list with the keys "name", "SERVER", "Port",
// "DbUser", "DbPass" and "DbId". Every change rewrites the profile's line in the
// configuration at once (through its list).
class TConnParams : public TSettingsList
{
public:
    TConnParams(TConnParamList *Parent, int Index) : FParent(Parent), FIndex(Index) {}

    int Index() const { return FIndex; }
    QString ConnectionName() const { return GetValue(QStringLiteral("name")); }
    QString DbServer() const { return GetValue(QStringLiteral("SERVER")); }
    QString DbUser() const { return GetValue(QStringLiteral("DbUser")); }
    QString DbPass() const { return GetValue(QStringLiteral("DbPass")); }
    // 3306 when missing or not a number.
    int DbPort() const;
    QString DbId() const { return GetValue(QStringLiteral("DbId")); }
    // Read only: kept when a profile line holds it, never written by the profile.
    QString LastDb() const { return GetValue(QStringLiteral("LastDb")); }

    void SetName(const QString &Value);
    void SetDbServer(const QString &Value);
    void SetDbUser(const QString &Value);
    void SetDbPass(const QString &Value);
    void SetDbPort(int Value);
    void SetDbId(const QString &Value);
    // Name "New Connection", server "localhost", user "root", port 3306.
    void UseDefault();

    // The profile as a JSON object: "name", "SERVER", "Port", "DbUser", "DbPass", "DbId" in
    // this order, every value a JSON string.
    QString GetAsJson() const;
    // Takes every member of a JSON object as a line; false, profile emptied, when the text
    // is no JSON object.
    bool SetAsJson(const QString &Value);

private:
    friend class TConnParamList;
    void setKey(const QString &Key, const QString &Value);

    TConnParamList *FParent;
    int FIndex;
};

// The profiles of a configuration, owned; keeps the configuration's "Conn" lines in step.
class TConnParamList
{
public:
    explicit TConnParamList(TLocalConfig *Owner) : FOwner(Owner) {}

    int Count() const { return int(FItems.size()); }
    TConnParams *GetItems(int Index) const;
    TConnParams *operator[](int Index) const { return GetItems(Index); }
    // A new empty profile at the end.
    TConnParams *AddItem();
    void Delete(int Index);
    void Clear();

    bool DontNotifyOwner() const { return FDontNotifyOwner; }
    void SetDontNotifyOwner(bool Value) { FDontNotifyOwner = Value; }

private:
    friend class TConnParams;
    void ItemChanged(TConnParams *Item);

    TLocalConfig *FOwner;
    bool FDontNotifyOwner = false;
    std::vector<std::unique_ptr<TConnParams>> FItems;
};

// The workstation's own settings file in the program data folder: the first found of
// "<program>.txt", "<program>.qdat" (scrambled, Base64) and "<program>.qcfg", as name=value
// lines, with typed accessors for the known keys and the connection profiles.
class TLocalConfig : public TSettingsList
{
public:
    TLocalConfig();
    ~TLocalConfig() override;
    TLocalConfig(const TLocalConfig &) = delete;
    TLocalConfig &operator=(const TLocalConfig &) = delete;

    // Loads the first existing default file; false, configuration empty, when none is.
    bool LoadDefaultFile();
    // Loads a file; false when it cannot be read. A plain file holding "UseNewConfig=1" is
    // converted: written scrambled as ".qdat" (without that line) and then deleted.
    bool LoadFromFile(const QString &AFileName) override;
    void ReLoad();
    bool Save();
    // Writes the lines sorted; a ".qdat" file scrambled.
    bool Save(const QString &FileName);

    // Every value read is trimmed.
    QString GetValue(const QString &Name) const override;

    QString DbServer() const { return GetValue(QStringLiteral("SERVER")); }
    QString DbUser() const { return GetValue(QStringLiteral("DbUser")); }
    QString DbPass() const { return GetValue(QStringLiteral("DbPass")); }
    int DbPort() const;
    QString DbId() const { return GetValue(QStringLiteral("DbId")); }
    QString LastDb() const { return GetValue(QStringLiteral("LastDb")); }
    int ActiveConn() const;
    bool UpdateActiveCon() const { return flag(QStringLiteral("Conn-AutoUpdate")); }
    bool NoServerTime() const { return flag(QStringLiteral("NoServerTime")); }
    bool NoBgImage() const { return flag(QStringLiteral("NoBackImg")); }
    bool NoExport() const { return flag(QStringLiteral("NoExport")); }
    bool NoExportCSV() const { return flag(QStringLiteral("NoExport-CSV")); }
    bool NoExportJPG() const { return flag(QStringLiteral("NoExport-JPG")); }
    bool NoExportPDF() const { return flag(QStringLiteral("NoExport-PDF")); }
    bool NoExportXLS() const { return flag(QStringLiteral("NoExport-XLS")); }
    bool UseCompanyImgs() const { return flag(QStringLiteral("UseCompanyImgs")); }
    bool UseDbUpgrads() const { return flag(QStringLiteral("DoUpgrades")); }
    bool UseLogFile() const { return flag(QStringLiteral("UseLogFile")); }
    bool UseToolbar() const { return flag(QStringLiteral("UseToolbar")); }
    bool UseCostCenters() const { return flag(QStringLiteral("UseCC")); }
    bool UseProjects() const { return flag(QStringLiteral("UseProjects")); }
    // A set value is a path in the program data folder.
    QString BackgroundImg() const;
    QString ScreenFont() const;
    int ScreenFontSize() const;
    // Bold unless the key holds a value other than "1".
    bool ScreenFontBold() const;
    QString OtherPrinter() const { return GetValue(QStringLiteral("OtherPrinterName")); }

    void SetDbId(const QString &Value) { SetValue(QStringLiteral("DbId"), Value); }
    void SetBackgroundImg(const QString &Value) { SetValue(QStringLiteral("BackgroundImg"), Value); }
    void SetScreenFont(const QString &Value) { SetValue(QStringLiteral("ScreenFont"), Value); }
    void SetScreenFontSize(int Value) { SetValue(QStringLiteral("ScreenFontSize"), QString::number(Value)); }
    void SetScreenFontBold(bool Value) { setFlag(QStringLiteral("ScreenFontBold"), Value); }
    void SetOtherPrinter(const QString &Value) { SetValue(QStringLiteral("OtherPrinterName"), Value); }
    void SetNoServerTime(bool Value) { setFlag(QStringLiteral("NoServerTime"), Value); }
    void SetNoBgImage(bool Value) { setFlag(QStringLiteral("NoBackImg"), Value); }
    void SetNoExport(bool Value) { setFlag(QStringLiteral("NoExport"), Value); }
    void SetNoExportCSV(bool Value) { setFlag(QStringLiteral("NoExport-CSV"), Value); }
    void SetNoExportJPG(bool Value) { setFlag(QStringLiteral("NoExport-JPG"), Value); }
    void SetNoExportPDF(bool Value) { setFlag(QStringLiteral("NoExport-PDF"), Value); }
    void SetNoExportXLS(bool Value) { setFlag(QStringLiteral("NoExport-XLS"), Value); }
    void SetUseLogFile(bool Value) { setFlag(QStringLiteral("UseLogFile"), Value); }
    void SetUseToolbar(bool Value) { setFlag(QStringLiteral("UseToolbar"), Value); }
    void SetUseCostCenters(bool Value) { setFlag(QStringLiteral("UseCC"), Value); }
    void SetUseProjects(bool Value) { setFlag(QStringLiteral("UseProjects"), Value); }
    void SetDbUpgrads(bool Value) { setFlag(QStringLiteral("DoUpgrades"), Value); }
    void SetActiveConn(int Value) { SetValue(QStringLiteral("Conn-Active"), QString::number(Value)); }
    void SetConCount(int Value) { SetValue(QStringLiteral("Conn-Count"), QString::number(Value)); }
    int GetConCount() const;

    TConnParamList &ConnParamList() { return *FConnParamList; }
    const TConnParamList &ConnParamList() const { return *FConnParamList; }
    // What the last load found damaged and left out (profiles that are no flat JSON
    // object, a profile count that does not match the profile lines), one message a line;
    // empty for a sound file. The start-up shows them.
    const QStringList &LoadProblems() const { return FLoadProblems; }
    // Profile i (from 1) becomes the main connection and "Conn-Active"; a number outside
    // the profiles (or above 255) changes nothing.
    void UseConnection(int i);
    // Copies the profile's lines and its connection keys into the main keys.
    void UseConnection(const TConnParams *P);

    // Keeping the "Conn" lines in step with the profile list (the list calls these).
    void AddCon(TConnParams *P);
    void WriteConData(TConnParams *P);
    void RemoveCon();
    void ClearCon();

protected:
    // Runs after every load and every successful save.
    virtual void AfterLoad() {}
    void LoadConnections();
    bool flag(const QString &Key) const { return GetValue(Key) == QLatin1String("1"); }
    void setFlag(const QString &Key, bool Value) { SetValue(Key, Value ? QStringLiteral("1") : QStringLiteral("0")); }

    std::unique_ptr<TConnParamList> FConnParamList;
    QStringList FLoadProblems;
    // The numbers k (1 <= k <= Limit) of the "Conn<k>" lines present, ascending.
    std::vector<int> ConnLineNumbers(int Limit) const;
};

// The configuration as the editor works on it: the keys the program manages ("system
// options") apart from the lines the user types by hand.
class TLocalConfigEdit : public TLocalConfig
{
public:
    TLocalConfigEdit();

    const QStringList &SystemOptions() const { return FMyList; }
    // The lines that are not system options, profile lines or "name".
    void GetManualOptions(QStringList &List) const;
    // The system options that have values, in their order, followed by List's lines.
    void SetManualOptions(const QStringList &List);
    void SetActiveConnection(const TConnParams *C);
    void SetUseCompanyImgs(bool Value) { setFlag(QStringLiteral("UseCompanyImgs"), Value); }
    bool GetModified() const { return Text() != FBackupData; }
    bool Modified() const { return GetModified(); }

protected:
    void AfterLoad() override { FBackupData = Text(); }

private:
    QString FBackupData;
    QStringList FMyList;
};

// The registry of trade work modes: entry 0 is the regular mode (empty id).
class TProgWorkMode
{
public:
    static constexpr int Capacity = 10;

    TProgWorkMode();
    // Adds to the global registry.
    static void RegisterType(const QString &TypeId, const QString &NameA, const QString &NameL);
    // An id already registered, or a full registry, is ignored.
    void Add(const QString &TypeId, const QString &_NameA, const QString &_NameL);
    // The Latin names for Lang 1, else the Arabic names; each line's data is its index.
    void FillList(TSimpleStringList &List, int Lang) const;
    int GetCount() const { return FCount; }
    int Count() const { return FCount; }
    QString GetIds(int Index) const;
    QString NameA(int Index) const;
    QString NameL(int Index) const;

private:
    int FCount = 0;
    QString FIds[Capacity];
    QString FNamesA[Capacity];
    QString FNamesL[Capacity];
};

// The global work-mode registry, made on first use.
TProgWorkMode *WTypeIds();
// Empties the global registry (tests).
void ResetWTypeIds();

// The program's local configuration; made and loaded at start by the application helper.
extern TLocalConfig *AppLocalConfig;
void FreeAppLocalConfig();
