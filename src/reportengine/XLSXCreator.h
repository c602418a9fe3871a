#pragma once

// A small XLSX writer: the fixed package parts, one sheet written row by row, its cells shared
// strings or numbers (a number with the format it is shown in, dates among them), all parts
// deflated into a zip file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct zip;

namespace report {

class EXLSXExportError : public std::runtime_error {
public:
    explicit EXLSXExportError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

class TCustomXLSXCreator {
public:
    TCustomXLSXCreator();
    virtual ~TCustomXLSXCreator() = default;
    TCustomXLSXCreator(const TCustomXLSXCreator &) = delete;
    TCustomXLSXCreator &operator=(const TCustomXLSXCreator &) = delete;

    // Appends the text (no search for an equal one) and answers its index.
    virtual int AddSharedString(const QString &text);
    // One-shot export of rows x cols cells read through FOnGetData (row and column from 0).
    virtual void ExportToXLSX(const QString &fileName, int rows, int cols);
    virtual void Clear();

    static QString EnsureExtension(const QString &fileName, const QString &extension = QStringLiteral(".xlsx"));
    static QString EscapeXML(const QString &text);
    static QString ColumnLetter(int n);

    QByteArray GenerateContentTypes() const;
    QByteArray GenerateRels() const;
    QByteArray GenerateCoreProps() const;
    QByteArray GenerateAppProps() const;
    QByteArray GenerateWorkbook() const;
    QByteArray GenerateWorkbookRels() const;
    QByteArray GenerateStyles() const;
    QByteArray GenerateSharedStrings() const;
    QByteArray GenerateSheet(int rows, int cols);

    QString SheetName() const { return FSheetName; }
    void SetSheetName(const QString &name) { FSheetName = name; }
    int SharedStringCount() const { return FSharedCount; }
    // The cell format (its index in the styles' cell formats) that shows a number in Code, an
    // Excel number format; the same code gives the same format.
    int AddNumberFormat(const QString &Code);
    std::function<QString(int row, int col)> FOnGetData;

protected:
    virtual void OpenPackage(const QString &fileName) = 0;
    virtual void ClosePackage() = 0;
    virtual void AddFileToZip(const QString &name, const QByteArray &data) = 0;
    // One "<si>" line of the shared-strings part.
    static QByteArray SharedStringLine(const QString &text);
    QByteArray SharedStringsHeader() const;

    // The shared strings as the lines of their part, written when they are added.
    QByteArray FSharedStrings;
    int FSharedCount = 0;
    QString FSheetName = QStringLiteral("Sheet1");
    QString FExtension = QStringLiteral(".xlsx");
    // The number formats the cells use, beyond the two fixed cell formats.
    QStringList FNumFormats;
};

// Bytes written in order, kept in memory up to a limit and in a temporary file beyond it,
// so that a large sheet does not have to fit in memory.
class TSpillBuffer {
public:
    void append(const QByteArray &bytes);
    // Everything written, in a temporary file (made even for a few bytes); false on a file error.
    bool spillAll();
    QString fileName() const { return FFile ? FFile->fileName() : QString(); }
    void clear();
    qint64 size() const { return FWritten + FBuffer.size(); }

private:
    bool spill();
    QByteArray FBuffer;
    std::unique_ptr<QTemporaryFile> FFile;
    qint64 FWritten = 0;
    bool FFailed = false;
};

// Writes while the rows come: Initialize, StartSheet, per row StartSheetRow / WriteSheetCol
// / EndSheetRow, EndSheet, Finalize; or Cancel at any time, which leaves no file. The sheet
// and the shared strings go through temporary files, not memory.
class TXLSXCreatorIncremental : public TCustomXLSXCreator {
public:
    TXLSXCreatorIncremental() = default;
    ~TXLSXCreatorIncremental() override;
    int AddSharedString(const QString &text) override;

    void Initialize(const QString &fileName, int rowCount, int colCount);
    void StartSheet();
    void StartSheetRow();
    void WriteSheetCol(const QString &text);
    // A number cell: Value in the C locale ("-1234.5"), shown through cell format Style
    // (AddNumberFormat). An empty value writes nothing, as an empty text does.
    void WriteSheetNumber(const QString &Value, int Style);
    void EndSheetRow();
    void EndSheet();
    void Finalize();
    void Cancel();
    void Clear() override;

    int CompressLevel() const { return FCompressLevel; }
    bool Initialized() const { return FInitialized; }

protected:
    void OpenPackage(const QString &fileName) override;
    void ClosePackage() override;
    void AddFileToZip(const QString &name, const QByteArray &data) override;
    void WriteComponent(const QString &name, const QByteArray &data);
    // Adds a part read from a file when the zip is closed.
    void WriteFileComponent(const QString &name, const QString &fileName);

private:
    void sheetWrite(const QByteArray &piece) { FTempStream.append(piece); }
    // Opens the next cell of the row ("<c r=\"B2\""); false for an empty one.
    bool startCell(bool Empty, QByteArray &Cell);
    void freeZip();

    zip *FZip = nullptr;
    int FCompressLevel = 6;
    int FRows = 0;
    int FCols = 0;
    bool FHasHeader = false;
    bool FInitialized = false;
    bool FSheetWritten = false;
    bool FFinalized = false;
    std::vector<QByteArray> FColumnRefs; // column letters by zero-based column
    TSpillBuffer FTempStream;
    TSpillBuffer FStringsStream;
    std::unique_ptr<QTemporaryFile> FStringsPart;
    // Parts handed to the zip are read when it is closed; they live here until then.
    std::vector<QByteArray> FParts;
    QString FFileName;
    int FCurrentRow = 0;
    int FCurrentCol = 0;
    bool FRowOpen = false;
    bool FSheetOpen = false;
};

} // namespace report
