#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "foundation/Money.h"

class QIODevice;
class QSettings;

// Raised by the registry reads and writes that fail (a value of another type, a key that
// cannot be opened or written).
class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum TRegDataType { rdUnknown = 0, rdString = 1, rdExpandString = 2, rdInteger = 3, rdBinary = 4 };

// The per-machine settings store. Key paths are written as in the registry
// ("Software\<organisation>\<application>\<section>"); values are typed: text, 32-bit
// integers and binary data (floats, date-times and currency are 8-byte binary values).
// Date-times are day numbers held in a double, so the double forms serve both.
class IRegistry
{
public:
    virtual ~IRegistry() = default;

    virtual bool OpenKey(const QString &Key, bool CanCreate) = 0;
    virtual void CloseKey() = 0;
    virtual bool CreateKey(const QString &Key) = 0;
    virtual bool DeleteKey(const QString &Key) = 0;
    virtual bool DeleteValue(const QString &Name) = 0;
    virtual bool HasSubKeys() = 0;
    virtual bool KeyExists(const QString &Key) = 0;
    virtual bool ValueExists(const QString &Name) = 0;
    virtual void GetKeyNames(QStringList &Strings) = 0;
    virtual void GetValueNames(QStringList &Strings) = 0;
    virtual TRegDataType GetDataType(const QString &ValueName) = 0;
    // Appends the binary value to the stream; answers the number of bytes.
    virtual int ReadStream(const QString &Name, QIODevice *Stream) = 0;
    virtual bool ReadBool(const QString &Name) = 0;
    virtual double ReadDate(const QString &Name) = 0;
    virtual double ReadDateTime(const QString &Name) = 0;
    virtual double ReadFloat(const QString &Name) = 0;
    virtual int ReadInteger(const QString &Name) = 0;
    virtual QString ReadString(const QString &Name) = 0;
    virtual double ReadTime(const QString &Name) = 0;
    virtual Money ReadCurrency(const QString &Name) = 0;
    virtual void WriteCurrency(const QString &Name, Money Value) = 0;
    // Writes the stream's whole content as a binary value.
    virtual void WriteStream(const QString &Name, QIODevice *Stream) = 0;
    virtual void WriteBool(const QString &Name, bool Value) = 0;
    virtual void WriteDate(const QString &Name, double Value) = 0;
    virtual void WriteDateTime(const QString &Name, double Value) = 0;
    virtual void WriteFloat(const QString &Name, double Value) = 0;
    virtual void WriteInteger(const QString &Name, int Value) = 0;
    virtual void WriteString(const QString &Name, const QString &Value) = 0;
    virtual void WriteTime(const QString &Name, double Value) = 0;

    // Typed settings of AppName\Section\Key. Saving creates the key path and raises when
    // it cannot; reading never raises and answers Def when the path, the value or a value
    // of that type is missing (a stored value of another type is left as it is).
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, double Value) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, bool Value) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, int Value) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Value) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const char *Value) = 0;
    // The first MaxLen bytes as a binary value (scrambled texts hold any byte).
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key,
                             const QByteArray &Value, int MaxLen) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, Money Value) = 0;
    virtual void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Value) = 0;

    virtual QString GetSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Def) = 0;
    virtual QString GetSetting(const QString &AppName, const QString &Section, const QString &Key, const char *Def) = 0;
    // A binary value, or a text value as its UTF-8 bytes, cut to MaxLen bytes.
    virtual QByteArray GetSetting(const QString &AppName, const QString &Section, const QString &Key,
                                  const QByteArray &Def, int MaxLen) = 0;
    virtual quint32 GetSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Def) = 0;
    virtual int GetSetting(const QString &AppName, const QString &Section, const QString &Key, int Def) = 0;
    virtual double GetSetting(const QString &AppName, const QString &Section, const QString &Key, double Def) = 0;
    virtual bool GetSetting(const QString &AppName, const QString &Section, const QString &Key, bool Def) = 0;

    // Deletes the value Key of AppName\Section; false when it was not there.
    virtual bool DeleteSetting(const QString &AppName, const QString &Section, const QString &Key) = 0;
};

using IRegistryPtr = std::shared_ptr<IRegistry>;

// The settings operations, built on the abstract registry operations.
class TAbsoluteRegistry : public IRegistry
{
public:
    // "Software\" and the application name, then "\" and the section when one is given.
    static QString GetKeyName(const QString &AppName, const QString &Section);

    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, double Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, bool Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, int Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const char *Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const QByteArray &Value,
                     int MaxLen) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, Money Value) override;
    void SaveSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Value) override;

    QString GetSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Def) override;
    QString GetSetting(const QString &AppName, const QString &Section, const QString &Key, const char *Def) override;
    QByteArray GetSetting(const QString &AppName, const QString &Section, const QString &Key, const QByteArray &Def,
                          int MaxLen) override;
    quint32 GetSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Def) override;
    int GetSetting(const QString &AppName, const QString &Section, const QString &Key, int Def) override;
    double GetSetting(const QString &AppName, const QString &Section, const QString &Key, double Def) override;
    bool GetSetting(const QString &AppName, const QString &Section, const QString &Key, bool Def) override;

    bool DeleteSetting(const QString &AppName, const QString &Section, const QString &Key) override;

private:
    void openForWrite(const QString &AppName, const QString &Section);
    // Opens the path for reading; false when it or the value is missing.
    bool openForRead(const QString &AppName, const QString &Section, const QString &Key);
};

// The store on QSettings INI files: "Software\<organisation>\<application>\<section...>"
// is the file of that organisation and application in the user's configuration folder
// ($XDG_CONFIG_HOME), with the system-wide file read as a fallback; writes go to the
// user's file. Names of keys and values are matched without regard to case.
class TAbsRegistryReg : public TAbsoluteRegistry
{
public:
    // Params: the access mask in decimal; empty or not a number gives 983103 (full access).
    explicit TAbsRegistryReg(const QString &Params = QString());
    ~TAbsRegistryReg() override;

    quint32 Access() const { return FAccess; }
    const QString &CurrentPath() const { return FCurrentPath; }

    bool OpenKey(const QString &Key, bool CanCreate) override;
    void CloseKey() override;
    bool CreateKey(const QString &Key) override;
    bool DeleteKey(const QString &Key) override;
    bool DeleteValue(const QString &Name) override;
    bool HasSubKeys() override;
    bool KeyExists(const QString &Key) override;
    bool ValueExists(const QString &Name) override;
    void GetKeyNames(QStringList &Strings) override;
    void GetValueNames(QStringList &Strings) override;
    TRegDataType GetDataType(const QString &ValueName) override;
    int ReadStream(const QString &Name, QIODevice *Stream) override;
    bool ReadBool(const QString &Name) override;
    double ReadDate(const QString &Name) override;
    double ReadDateTime(const QString &Name) override;
    double ReadFloat(const QString &Name) override;
    int ReadInteger(const QString &Name) override;
    QString ReadString(const QString &Name) override;
    double ReadTime(const QString &Name) override;
    Money ReadCurrency(const QString &Name) override;
    void WriteCurrency(const QString &Name, Money Value) override;
    void WriteStream(const QString &Name, QIODevice *Stream) override;
    void WriteBool(const QString &Name, bool Value) override;
    void WriteDate(const QString &Name, double Value) override;
    void WriteDateTime(const QString &Name, double Value) override;
    void WriteFloat(const QString &Name, double Value) override;
    void WriteInteger(const QString &Name, int Value) override;
    void WriteString(const QString &Name, const QString &Value) override;
    void WriteTime(const QString &Name, double Value) override;

private:
    struct Location
    {
        QString org, app, group; // group: "A/B" below the application, may be empty
    };
    static bool parsePath(const QString &Key, Location &Loc);
    std::unique_ptr<QSettings> settingsOf(const Location &Loc) const;
    // The stored spelling of a group path or value name that matches without regard to case.
    QString resolveGroup(QSettings &S, const QString &Group) const;
    QString resolveValue(QSettings &S, const QString &Name) const;
    bool keyHasContent(const Location &Loc) const;
    void requireOpen() const;
    QVariant rawValue(const QString &Name, bool &Found) const;
    void writeRaw(const QString &Name, const QVariant &Value);
    QByteArray readBinary(const QString &Name, int ExpectedSize);
    void writeBinary(const QString &Name, const QByteArray &Data);

    quint32 FAccess;
    bool FOpen = false;
    QString FCurrentPath;
    Location FCurrent;
    QSet<QString> FCreatedKeys; // keys made in this run that hold nothing yet (lower case)
};

// The key of the keyed scrambler: a multiplier, an increment and the initial state.
struct TCryptKey
{
    quint16 Multiplier = 0;
    quint16 Increment = 0;
    quint16 Initial = 0;
};

// Scrambles or unscrambles a memory block; false when the two sizes differ.
bool MemoryEncrypt(const void *Src, int SrcSize, void *Target, int TargetSize, const TCryptKey &Key);
bool MemoryDecrypt(const void *Src, int SrcSize, void *Target, int TargetSize, const TCryptKey &Key);
// The bytes scrambled or unscrambled; the result has the same length and may hold any byte.
QByteArray TextCrypt(const QByteArray &S, const TCryptKey &Key, bool Encrypt);
QByteArray TextEncrypt(const QByteArray &S, const TCryptKey &Key);
QByteArray TextDecrypt(const QByteArray &S, const TCryptKey &Key);
// A text is scrambled as its UTF-8 bytes.
QByteArray TextEncrypt(const QString &S, const TCryptKey &Key);
