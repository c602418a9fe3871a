#pragma once

// Table exports of a report laid out as a table (captions in the header of the main
// details, one data field per column in its details band): a CSV file or an XLSX workbook.

#include "reportengine/Renderer.h"

#include <QFile>
#include <QMap>
#include <QPair>

#include <functional>
#include <memory>

namespace report {

class TVR_Section;
class TVR_SectionMain;
class TXLSXCreatorIncremental;

class TVR_FileRenderer : public TVR_Renderer {
public:
    TVR_FileRenderer() = default;
    ~TVR_FileRenderer() override = default;

    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString &name) { FFileName = name; }

    virtual void GetFileTypeData(QString &description, QString &extension) const = 0;
    // The file name with its extension replaced by the renderer's own.
    virtual QString GetSaveFileName() const;
    virtual void WriteTableHeader();
    virtual void WriteTableData();
    virtual void WriteHeaderCell(int column, const QString &text) = 0;
    virtual void WriteRowCell(int row, int column, const QString &text) = 0;
    // A cell with what it holds beyond its text (GetCellValue: a number, a QDate); a file
    // of texts writes the text.
    virtual void WriteRowValue(int row, int column, const QString &text, const QVariant &value)
    {
        Q_UNUSED(value)
        WriteRowCell(row, column, text);
    }
    virtual void IntializeDataWriter() = 0;
    virtual void FinalizeDataWriter() = 0;
    virtual void CancelDataWriter() = 0;
    virtual void FillHeaderList();

    // Writes the whole table; a failure removes the partly written file and is kept in
    // LastError instead of being raised.
    void Render() override;
    QString LastError() const { return FLastError; }

    // A row written around the table: its texts by workbook column (from 0).
    using TSideRow = QMap<int, QString>;
    // The rows before the captions (the title, the filter lines, the group headings) and
    // after the table rows (the totals and what the footer prints under them); filled only
    // for a renderer that writes the whole report (WholeReport).
    const QList<TSideRow> &LeadRows() const { return FLeadRows; }
    const QList<TSideRow> &TailRows() const { return FTailRows; }

    const QList<std::shared_ptr<TVR_Field>> &HeaderList() const { return FHeaderList; }
    const QList<std::shared_ptr<TVR_Field>> &DataList() const { return FDataList; }
    int Row() const { return FRow; }

protected:
    // Appends the columns of one main section (and their captions); whether any had one.
    bool FillColumns(TVR_SectionMain *Main);
    // Whether the file holds what the printed report shows around its table (a workbook
    // read by a person) or the captions and rows alone (a file of rows another program
    // imports).
    virtual bool WholeReport() const { return false; }
    void FillSideRows();
    // The texts of a band as rows: a line of cells over the columns becomes one row with
    // each text at its first column; any other text (a filter line, a note) a row of its own.
    void BandRows(TVR_Section *Band, int FirstCol, int ColCount, QList<TSideRow> &Rows);
    virtual void WriteSideRow(const TSideRow &Row, bool Tail);

    QList<TSideRow> FLeadRows, FTailRows;
    // The main sections the columns came from, with the index of each one's first column.
    QList<QPair<TVR_SectionMain *, int>> FMains;

    QString FFileName;
    QList<std::shared_ptr<TVR_Field>> FHeaderList; // a caption per column, or none
    QList<std::shared_ptr<TVR_Field>> FDataList;
    int FRow = -2;
    QString FLastError;
};

class TVR_CSVRenderer : public TVR_FileRenderer {
public:
    ~TVR_CSVRenderer() override;
    void GetFileTypeData(QString &description, QString &extension) const override;
    void WriteTableHeader() override;
    void WriteHeaderCell(int column, const QString &text) override;
    void WriteRowCell(int row, int column, const QString &text) override;
    void StartRow(int row) override;
    void EndRow() override;
    void IntializeDataWriter() override;
    void FinalizeDataWriter() override;
    void CancelDataWriter() override;

    // A cell holding the separator, a quote or a line break is quoted, with quotes doubled,
    // so that it stays one cell when read back.
    static QString QuoteCell(const QString &text);

private:
    void WriteLine(QString line);
    std::unique_ptr<QFile> FWriter;
    QString RowData;
    QString HeadData;
};

class TVR_ExcelRenderer : public TVR_FileRenderer {
public:
    TVR_ExcelRenderer();
    ~TVR_ExcelRenderer() override;
    void GetFileTypeData(QString &description, QString &extension) const override;
    void WriteTableHeader() override;
    void WriteHeaderCell(int column, const QString &text) override;
    void WriteRowCell(int row, int column, const QString &text) override;
    // A number or a date whose text reads back as it is becomes a number cell shown in the
    // same text (a sum in the workbook adds it); anything else stays a text.
    void WriteRowValue(int row, int column, const QString &text, const QVariant &value) override;
    void StartRow(int row) override;
    void EndRow() override;
    void IntializeDataWriter() override;
    void FinalizeDataWriter() override;
    void CancelDataWriter() override;

    // The number a shown amount is ("-1234.50" of "-1,234.50" or "(1,234.50)") and the
    // workbook's number format that shows it so; false when the text is no plain amount.
    static bool NumberOfText(const QString &Text, QString &Number, QString &Format);
    // The workbook's format of a date format of the settings ("dd/mm/yyyy"): only days,
    // months as numbers, years, separators and quoted texts; empty for anything else.
    static QString DateFormatOf(const QString &Format, QChar Separator);

protected:
    bool WholeReport() const override { return true; }
    void WriteSideRow(const TSideRow &Row, bool Tail) override;

private:
    std::unique_ptr<TXLSXCreatorIncremental> FWriter;
};

// Make a file renderer; with attach set and a report given, it becomes the report's render
// engine. The caller sets the file name and lets the report render.
std::shared_ptr<TVR_FileRenderer> CreateRender_CSV(bool attach = false, TVReportBase *report = nullptr);
std::shared_ptr<TVR_FileRenderer> CreateRender_ExcelN(bool attach = false, TVReportBase *report = nullptr);

} // namespace report
