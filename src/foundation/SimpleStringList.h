#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class TAbstractRecordSet;

// A list of text lines in the manner of a string list: each line may be "name=value"
// and carries an integer data word. Names are matched without regard to case. With
// Sorted on, lines are kept in case-insensitive order and Add inserts in place.
class TCustomValueList
{
public:
    TCustomValueList() = default;
    virtual ~TCustomValueList() = default;
    TCustomValueList(const TCustomValueList &) = default;
    TCustomValueList &operator=(const TCustomValueList &) = default;

    // Lines
    int Count() const { return int(FLines.size()); }
    QString Strings(int Index) const;
    void SetStrings(int Index, const QString &S);
    QString operator[](int Index) const { return Strings(Index); }
    int Add(const QString &S);
    void AddStrings(const QStringList &Lines);
    void Insert(int Index, const QString &S);
    void Delete(int Index);
    virtual void Clear();
    int IndexOf(const QString &S) const;

    // Name/value access
    QString Names(int Index) const;
    QString ValueFromIndex(int Index) const;
    int IndexOfName(const QString &Name) const;
    QString Values(const QString &Name) const;
    // An empty value removes the line; a new name is appended.
    void SetValues(const QString &Name, const QString &Value);
    bool IsSet(const QString &SetNam) const;

    // Whole text: lines joined with CR LF (a final line break after the last line).
    // Setting it accepts LF, CR LF or CR between lines.
    QString Text() const;
    void SetText(const QString &Value);
    QStringList ToStringList() const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    void Sort();

    // Data word of a line
    virtual int GetData(int Index) const = 0;
    virtual void SetData(int Index, int Value) = 0;
    virtual void LoadFromRecordSet(TAbstractRecordSet *RSet, bool HasData) = 0;
    virtual int IndexOfData(int Value) const = 0;
    virtual void InsertData(int Index, const QString &S, int Value) = 0;

protected:
    struct Line
    {
        QString text;
        qint64 data = 0;
    };
    std::vector<Line> FLines;
    bool FSorted = false;

    int insertPos(const QString &S) const;
    Line &at(int Index);
    const Line &at(int Index) const;
};

// The name/value list used for settings, texts and small lookups.
class TSimpleStringList : public TCustomValueList
{
public:
    int GetData(int Index) const override;
    void SetData(int Index, int Value) override;
    // A 64-bit id carried by a line (lists that show master records with 64-bit ids).
    qint64 GetData64(int Index) const;
    void SetData64(int Index, qint64 Value);
    // Fills the list from a record set: name in column 0 and value in column 1, or with
    // HasData the data in column 0, the name in 1 and the value in 2.
    void LoadFromRecordSet(TAbstractRecordSet *RSet, bool HasData) override;
    int IndexOfData(int Value) const override;
    void InsertData(int Index, const QString &S, int Value) override;
    int AddData(const QString &S, qint64 Value);

    virtual QString GetValue(const QString &Name) const { return Values(Name); }
    virtual void SetValue(const QString &Name, const QString &Value) { SetValues(Name, Value); }

    // Lines of a UTF-8 text file; false when it cannot be read or written.
    virtual bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName) const;
};

// A settings list that remembers the file it was last loaded from.
class TSettingsList : public TSimpleStringList
{
public:
    bool LoadFromFile(const QString &AFileName) override;
    void RemoveValue(const QString &AName);
    const QString &WorkFile() const { return FWorkFile; }
    void SetWorkFile(const QString &Value) { FWorkFile = Value; }

protected:
    QString FWorkFile;
};
