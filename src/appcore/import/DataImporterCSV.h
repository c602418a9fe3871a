#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class QIODevice;
class TDataImporterCSV;

enum TQuoteCharType { qctNone = 0, qctSingle = 1, qctDouble = 2, qctCustom = 3 };
enum TColSeparatorType { cstComma = 0, cstSemiColon = 1, cstTab = 2, cstCustom = 3 };

// The fields of one line of a delimited file, parsed by the rules of its importer.
// Field numbers and stored column numbers count from the importer's BaseColIndex.
class TDataRow
{
public:
    explicit TDataRow(TDataImporterCSV *AOwner = nullptr);
    virtual ~TDataRow() = default;

    TDataImporterCSV *Owner() const { return FOwner; }
    void SetOwner(TDataImporterCSV *AOwner) { FOwner = AOwner; }

    virtual void SetData(const QString &Line);
    virtual void GetFields(int FieldNumber, QString &Text);
    virtual void GetFieldDef(int FieldNumber, const QString &Default, QString &Text);
    void GetRawFields(int Column, QString &Text) const;

    QString Fields(int FieldNumber)
    {
        QString s;
        GetFields(FieldNumber, s);
        return s;
    }
    QString RawFields(int Column) const
    {
        QString s;
        GetRawFields(Column, s);
        return s;
    }
    int ColCount() const { return int(FEntries.size()); }
    const QStringList &Entries() const { return FEntries; }

    // Splits a line by the separator and quotation character given (QChar() for none).
    static QStringList SplitLine(const QString &Line, QChar Sep, QChar Quote);

private:
    TDataImporterCSV *FOwner = nullptr;
    QStringList FEntries;
    // The last line parsed; a text no line can hold until then, so the first line is parsed.
    QString OldData;
    bool FHasOldData = false;
    QChar FOldSep, FOldQuote;
};

// A delimited text file held as its lines, with a field-to-column mapping and a
// line-by-line import whose work per line a descendant supplies (DoImportItem).
//
// The file's bytes are kept: its lines are cut again when the encoding or the quotation
// character changes, because a quoted field may hold a line break and then one record
// spans several lines of the file.
class TDataImporterCSV
{
public:
    // Index of the line (0-based), whether its import succeeded, and the parsed row.
    using TImportCallback = std::function<void(int Index, bool Ok, TDataRow *Row)>;

    // The parameterless form reads semicolon-separated text.
    TDataImporterCSV(TColSeparatorType SeparatorType, QChar CustomSeparator);
    TDataImporterCSV();
    virtual ~TDataImporterCSV();
    // The second step of making an importer: fills the field names and default columns
    // of the descendant and makes its row object. It calls the importer's own overridable
    // steps, so it runs after construction (NewImporter does both).
    void Init();

    // --- the lines ---
    int Count() const { return int(FLines.size()); }
    QString Strings(int Index) const { return FLines.value(Index); }
    const QStringList &Lines() const { return FLines; }
    void Clear();
    void LoadFromStream(QIODevice &Stream);
    bool LoadFromFile(const QString &FileName);
    void LoadFromBytes(const QByteArray &Bytes);
    void ReLoad();
    TDataRow *GetRow(int Index);
    TDataRow *Row() const { return FDataRow.get(); }

    // --- the format ---
    TQuoteCharType QuoteCharType() const { return FQuoteCharType; }
    void SetQuoteCharType(TQuoteCharType Value);
    QChar ColQuoteChar() const { return FColQuoteChar; }
    void SetColQuoteChar(QChar Value);
    TColSeparatorType ColSeparatorType() const { return FColSeparatorType; }
    void SetColSeparatorType(TColSeparatorType Value);
    QChar ColSep() const { return FColSp; }
    void SetColSep(QChar Value);
    bool IsUtf8() const { return FIsUtf8; }
    void SetIsUtf8(bool Value);
    int BaseColIndex() const { return FBaseColIndex; }
    void SetBaseColIndex(int Value) { FBaseColIndex = Value; }
    // The decimal separator of the file's amounts: "." (the default) or ",". The other one
    // may only separate thousands.
    QChar DecimalSep() const { return FDecimalSep; }
    void SetDecimalSep(QChar Value) { FDecimalSep = Value == QLatin1Char(',') ? Value : QLatin1Char('.'); }
    // Reads Text as one amount written with DecimalSep: a sign, digits (grouped by threes
    // with the other separator, or not at all) and decimals. Arabic-Indic digits read as the
    // digits they are, the Arabic decimal separator (U+066B) as DecimalSep and the Arabic
    // thousands separator (U+066C) as the other. An empty text is 0. False, with Value 0,
    // for anything else ("12,50" where "," groups thousands, "1.2.3", "12a").
    static bool ReadAmount(const QString &Text, QChar DecimalSep, Money &Value);
    bool ReadAmount(const QString &Text, Money &Value) const { return ReadAmount(Text, FDecimalSep, Value); }
    // The separator and quotation character in force (QChar() for no quotation).
    QChar SeparatorInForce() const;
    QChar QuoteInForce() const;

    // --- fields and their columns ---
    const QStringList &FieldsNames() const { return FFieldsNames; }
    // The field names in a language: the Latin name where the importer gives one.
    QStringList FieldsNamesIn(TLangOption Lang) const;
    int FieldsCount() { return GetFieldsCount(); }
    void SetMyFieldsCols(int Position, int Column);
    int GetMyFieldsCols(int Position) const;
    int GetFieldsCols(int FieldNumber) const { return GetMyFieldsCols(FieldNumber - FBaseColIndex); }
    void SetFieldsCols(int Position, int Column) { SetMyFieldsCols(Position, Column + FBaseColIndex); }

    // --- import ---
    // Runs DoImportItem for every line from StartLine (counted from 1); a descendant may
    // prepare what its lines need first.
    virtual void Import(int StartLine);
    void Stop() { FWannaStop = true; }
    bool WannaStop() const { return FWannaStop; }
    const QStringList &Log() const { return FLog; }
    TImportCallback Callback;
    // The lines of the last import: taken, stored and refused (a stop leaves the rest
    // untaken).
    int ReadCount() const { return FReadCount; }
    int StoredCount() const { return FStoredCount; }
    int RefusedCount() const { return FRefusedCount; }
    // "Lines read: 3, stored: 2, refused: 1" in the working language.
    QString CountsText() const;
    // The file's line number (from 1) of the line being imported; 0 outside an import.
    int CurrentLine() const { return FCurrentLine; }

protected:
    virtual std::unique_ptr<TDataRow> CreateRowData();
    virtual void FillFieldsNames() {}
    virtual void FillDefColIndxes() {}
    virtual int GetFieldsCount() { return int(FFieldsNames.size()); }
    virtual bool DoImportItem(int Index)
    {
        Q_UNUSED(Index);
        return false;
    }
    virtual void DoLog(const QString &Text) { FLog.append(Text); }
    // A refusal or remark about the line being imported, led by its line number.
    void LineLog(const QString &Text);
    void AddFieldName(const QString &Name, int Column = 0);
    // A field with its Arabic and Latin name.
    void AddFieldName(const QString &NameA, const QString &NameL);

    QStringList FLog;

private:
    void SplitRecords();

    bool FIsUtf8 = false;
    TQuoteCharType FQuoteCharType = qctNone;
    QChar FColQuoteChar;
    TColSeparatorType FColSeparatorType = cstSemiColon;
    int FBaseColIndex = 1;
    QChar FColSp = QLatin1Char(';');
    std::unique_ptr<TDataRow> FDataRow;
    QStringList FFieldsNames;
    QStringList FFieldsNamesL;
    std::vector<int> FFieldsCols;
    bool FWannaStop = false;
    QChar FDecimalSep = QLatin1Char('.');
    int FReadCount = 0;
    int FStoredCount = 0;
    int FRefusedCount = 0;
    int FCurrentLine = 0;
    QByteArray FRaw;
    QStringList FLines;
};

// Makes an importer of class T ready for use.
template <class T, class... Args>
std::unique_ptr<T> NewImporter(Args &&...args)
{
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    p->Init();
    return p;
}

// An importer whose messages go to a log owned by someone else (the window's log) when set.
class TDataImporterCSVExtLog : public TDataImporterCSV
{
public:
    using TDataImporterCSV::TDataImporterCSV;
    std::function<void(const QString &)> ExternalLog;

protected:
    void DoLog(const QString &Text) override
    {
        if (ExternalLog)
            ExternalLog(Text);
        else
            TDataImporterCSV::DoLog(Text);
    }
};
