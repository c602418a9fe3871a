/*
 * Writes one-sheet XLSX workbooks as zip packages of XML parts, either in one call or cell by
 * cell. TCustomXLSXCreator builds its parts in memory and pulls cell text from a callback.
 * TXLSXCreatorIncremental reuses its XML generators, string counter and number format list, but
 * sends sheet and strings through TSpillBuffer to temporary files. Its calls run Initialize,
 * StartSheet, then StartSheetRow, cells and EndSheetRow for a row, then EndSheet and Finalize;
 * Cancel abandons the work. libzip reads the parts only when the archive closes, so their buffers
 * and files must live until then.
 */
#include "reportengine/XLSXCreator.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <ctime>

namespace report {

namespace {

const char *const xlsxMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the "r" namespace and as the prefix of relationship types: GenerateRels appends
// "/officeDocument" to it, GenerateWorkbookRels "/worksheet".
const char *const xlsxRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const xlsxPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// The fixed parts are lines ending in CR LF.
class XlsxLines {
public:
    // Every builder starts with the XML declaration, so the generators begin directly with their
    // root element.
    XlsxLines() { add(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")); }
    XlsxLines &add(const QString &line)
    {
        FData.append(line.toUtf8());
        FData.append("\r\n");
        return *this;
    }
    // Returned by value because the generators call it at the end of a chain on a temporary
    // builder, which is gone once the statement ends.
    QByteArray data() const { return FData; }

private:
    QByteArray FData;
};

// The quoted T and Z are literal characters in the Qt format. The Z is true only because the time
// is taken in UTC.
QString xlsxUtcNow()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace

TCustomXLSXCreator::TCustomXLSXCreator() = default;

// One string table entry, shared by both AddSharedString versions so that the in-memory and the
// spilled table have the same form.
QByteArray TCustomXLSXCreator::SharedStringLine(const QString &text)
{
    return "  <si><t>" + EscapeXML(text).toUtf8() + "</t></si>\r\n";
}

// The returned index is the entry's position in the table, counted from 0. Equal texts are not
// merged: adding "x" twice gives two entries and two indexes, so count and order of FSharedStrings
// must move together.
int TCustomXLSXCreator::AddSharedString(const QString &text)
{
    FSharedStrings += SharedStringLine(text);
    return FSharedCount++;
}

void TCustomXLSXCreator::Clear()
{
    FSharedStrings.clear();
    FSharedCount = 0;
    FNumFormats.clear();
}

// Replaces the last suffix or appends the extension when there is none; the extension brings its
// own dot. With ".xlsx", "out.xls" becomes "out.xlsx" and "out" also becomes "out.xlsx". The extra
// 1 removes the old dot.
QString TCustomXLSXCreator::EnsureExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return fileName + extension;
    return fileName.left(fileName.size() - suffix.size() - 1) + extension;
}

// Covers the five characters XML predefines entities for, so the result fits element text as well
// as quoted attributes. Text without any of them is returned as it came, which spares the five
// replacement passes for ordinary cells.
QString TCustomXLSXCreator::EscapeXML(const QString &text)
{
    if (std::none_of(text.begin(), text.end(),
                     [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\''; }))
        return text;
    QString s = text;
    // The ampersand must go first. Replaced later, it would also hit the entities just made and
    // turn "&lt;" into "&amp;lt;".
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    s.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return s;
}

// Turns a column index counted from 0 into letters, last letter first. There is no zero digit in
// this numbering, hence the minus 1 after each division: 25 gives "Z"; 26 gives "A", then 26 / 26
// - 1 = 0 gives another "A", so "AA"; 701 gives "ZZ" and 702 "AAA". A negative index gives an
// empty string.
QString TCustomXLSXCreator::ColumnLetter(int n)
{
    QString result;
    while (n >= 0) {
        result.prepend(QChar(u'A' + n % 26));
        n = n / 26 - 1;
    }
    return result;
}

// The part names here must match the zip entry names used in ExportToXLSX and Initialize, apart
// from the leading slash. A part added there that is not plain XML by type needs its own Override
// here.
QByteArray TCustomXLSXCreator::GenerateContentTypes() const
{
    const QString ov = QStringLiteral("application/vnd.openxmlformats-officedocument.");
    return XlsxLines()
        .add(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"))
        .add(QStringLiteral("  <Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"))
        .add(QStringLiteral("  <Default Extension=\"xml\" ContentType=\"application/xml\"/>"))
        .add(QStringLiteral("  <Override PartName=\"/xl/workbook.xml\" ContentType=\"%1spreadsheetml.sheet.main+xml\"/>").arg(ov))
        .add(QStringLiteral("  <Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"%1spreadsheetml.worksheet+xml\"/>").arg(ov))
        .add(QStringLiteral("  <Override PartName=\"/xl/styles.xml\" ContentType=\"%1spreadsheetml.styles+xml\"/>").arg(ov))
        .add(QStringLiteral("  <Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"%1spreadsheetml.sharedStrings+xml\"/>").arg(ov))
        .add(QStringLiteral("  <Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"))
        .add(QStringLiteral("  <Override PartName=\"/docProps/app.xml\" ContentType=\"%1extended-properties+xml\"/>").arg(ov))
        .add(QStringLiteral("</Types>"))
        .data();
}

// The package's entry point: a reader finds the workbook and the two property parts through these
// targets, which are relative to the package root.
QByteArray TCustomXLSXCreator::GenerateRels() const
{
    const QString off = QString::fromLatin1(xlsxRelNs);
    return XlsxLines()
        .add(QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(xlsxPkgRelNs)))
        .add(QStringLiteral("  <Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"xl/workbook.xml\"/>").arg(off))
        .add(QStringLiteral("  <Relationship Id=\"rId2\" Type=\"%1/metadata/core-properties\" Target=\"docProps/core.xml\"/>")
                 .arg(QLatin1String(xlsxPkgRelNs)))
        .add(QStringLiteral("  <Relationship Id=\"rId3\" Type=\"%1/extended-properties\" Target=\"docProps/app.xml\"/>").arg(off))
        .add(QStringLiteral("</Relationships>"))
        .data();
}

QByteArray TCustomXLSXCreator::GenerateCoreProps() const
{
    // Taken once so that the created and modified stamps are identical.
    const QString now = xlsxUtcNow();
    return XlsxLines()
        .add(QStringLiteral("<cp:coreProperties"))
        .add(QStringLiteral("  xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""))
        .add(QStringLiteral("  xmlns:dc=\"http://purl.org/dc/elements/1.1/\""))
        .add(QStringLiteral("  xmlns:dcterms=\"http://purl.org/dc/terms/\""))
        .add(QStringLiteral("  xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\""))
        .add(QStringLiteral("  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"))
        .add(QStringLiteral("  <dc:creator>Custom XLSX Export</dc:creator>"))
        .add(QStringLiteral("  <cp:lastModifiedBy>Custom XLSX Export</cp:lastModifiedBy>"))
        .add(QStringLiteral("  <dcterms:created xsi:type=\"dcterms:W3CDTF\">%1</dcterms:created>").arg(now))
        .add(QStringLiteral("  <dcterms:modified xsi:type=\"dcterms:W3CDTF\">%1</dcterms:modified>").arg(now))
        .add(QStringLiteral("</cp:coreProperties>"))
        .data();
}

QByteArray TCustomXLSXCreator::GenerateAppProps() const
{
    return XlsxLines()
        .add(QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"))
        .add(QStringLiteral("  <Application>Custom XLSX Export</Application>"))
        .add(QStringLiteral("  <DocSecurity>0</DocSecurity>"))
        .add(QStringLiteral("  <ScaleCrop>false</ScaleCrop>"))
        .add(QStringLiteral("  <HeadingPairs>"))
        .add(QStringLiteral("    <vt:vector size=\"2\" baseType=\"variant\">"))
        .add(QStringLiteral("      <vt:variant>"))
        .add(QStringLiteral("        <vt:lpstr>Worksheets</vt:lpstr>"))
        .add(QStringLiteral("      </vt:variant>"))
        .add(QStringLiteral("      <vt:variant>"))
        .add(QStringLiteral("        <vt:i4>1</vt:i4>"))
        .add(QStringLiteral("      </vt:variant>"))
        .add(QStringLiteral("    </vt:vector>"))
        .add(QStringLiteral("  </HeadingPairs>"))
        .add(QStringLiteral("  <TitlesOfParts>"))
        .add(QStringLiteral("    <vt:vector size=\"1\" baseType=\"lpstr\">"))
        .add(QStringLiteral("      <vt:lpstr>%1</vt:lpstr>").arg(EscapeXML(FSheetName)))
        .add(QStringLiteral("    </vt:vector>"))
        .add(QStringLiteral("  </TitlesOfParts>"))
        .add(QStringLiteral("  <Company>Custom Export</Company>"))
        .add(QStringLiteral("  <LinksUpToDate>false</LinksUpToDate>"))
        .add(QStringLiteral("  <SharedDoc>false</SharedDoc>"))
        .add(QStringLiteral("  <HyperlinksChanged>false</HyperlinksChanged>"))
        .add(QStringLiteral("  <AppVersion>16.0300</AppVersion>"))
        .add(QStringLiteral("</Properties>"))
        .data();
}

// The r:id of the sheet is resolved through GenerateWorkbookRels, where rId1 is the worksheet; the
// two must change together. The sheet name is escaped because it stands in an attribute.
QByteArray TCustomXLSXCreator::GenerateWorkbook() const
{
    return XlsxLines()
        .add(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">").arg(QLatin1String(xlsxMainNs), QLatin1String(xlsxRelNs)))
        .add(QStringLiteral("  <sheets>"))
        .add(QStringLiteral("    <sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/>").arg(EscapeXML(FSheetName)))
        .add(QStringLiteral("  </sheets>"))
        .add(QStringLiteral("</workbook>"))
        .data();
}

// Targets are relative to the xl folder that holds the workbook, so "styles.xml" means
// "xl/styles.xml".
QByteArray TCustomXLSXCreator::GenerateWorkbookRels() const
{
    const QString off = QString::fromLatin1(xlsxRelNs);
    return XlsxLines()
        .add(QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(xlsxPkgRelNs)))
        .add(QStringLiteral("  <Relationship Id=\"rId1\" Type=\"%1/worksheet\" Target=\"worksheets/sheet1.xml\"/>").arg(off))
        .add(QStringLiteral("  <Relationship Id=\"rId2\" Type=\"%1/styles\" Target=\"styles.xml\"/>").arg(off))
        .add(QStringLiteral("  <Relationship Id=\"rId3\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/>").arg(off))
        .add(QStringLiteral("</Relationships>"))
        .data();
}

// Returns the cell style index for a format code, registering the code on first use. The first
// code gets 2, the next new one 3, and asking for the first again gives 2. List order is therefore
// binding: entry i becomes format number 164 + i and cell style 2 + i in GenerateStyles. Both
// Initialize and Clear empty the list, so codes belong between Initialize and Finalize.
int TCustomXLSXCreator::AddNumberFormat(const QString &Code)
{
    qsizetype at = FNumFormats.indexOf(Code);
    if (at < 0) {
        FNumFormats.append(Code);
        at = FNumFormats.size() - 1;
    }
    // After the two fixed cell formats.
    return 2 + int(at);
}

QByteArray TCustomXLSXCreator::GenerateStyles() const
{
    XlsxLines lines;
    lines.add(QStringLiteral("<styleSheet xmlns=\"%1\">").arg(QLatin1String(xlsxMainNs)));
    // The formats of the cells' numbers, numbered from 164 (the first number a workbook's own
    // format may take).
    if (!FNumFormats.isEmpty()) {
        lines.add(QStringLiteral("  <numFmts count=\"%1\">").arg(FNumFormats.size()));
        // Both values are passed in one arg call, which does not scan inserted text again. A
        // format code may itself contain a percent sign, as "0.00%" does, and chained calls could
        // take part of it for a placeholder.
        for (qsizetype i = 0; i < FNumFormats.size(); ++i)
            lines.add(QStringLiteral("    <numFmt numFmtId=\"%1\" formatCode=\"%2\"/>")
                          .arg(QString::number(164 + i), EscapeXML(FNumFormats.at(i))));
        lines.add(QStringLiteral("  </numFmts>"));
    }
    // The cell formats further down refer to these lists by position, so font 0, border 0 and fill
    // 0 must stay first. In cellXfs, style 0 is the general format and style 1 the built-in number
    // format 14, which needs no numFmt entry; the registered codes follow from 2.
    lines.add(QStringLiteral("  <fonts count=\"1\">"))
        .add(QStringLiteral("    <font>"))
        .add(QStringLiteral("      <sz val=\"11\"/>"))
        .add(QStringLiteral("      <name val=\"Calibri\"/>"))
        .add(QStringLiteral("    </font>"))
        .add(QStringLiteral("  </fonts>"))
        .add(QStringLiteral("  <fills count=\"2\">"))
        .add(QStringLiteral("    <fill>"))
        .add(QStringLiteral("      <patternFill patternType=\"none\"/>"))
        .add(QStringLiteral("    </fill>"))
        .add(QStringLiteral("    <fill>"))
        .add(QStringLiteral("      <patternFill patternType=\"gray125\"/>"))
        .add(QStringLiteral("    </fill>"))
        .add(QStringLiteral("  </fills>"))
        .add(QStringLiteral("  <borders count=\"1\">"))
        .add(QStringLiteral("    <border>"))
        .add(QStringLiteral("      <left/>"))
        .add(QStringLiteral("      <right/>"))
        .add(QStringLiteral("      <top/>"))
        .add(QStringLiteral("      <bottom/>"))
        .add(QStringLiteral("      <diagonal/>"))
        .add(QStringLiteral("    </border>"))
        .add(QStringLiteral("  </borders>"))
        .add(QStringLiteral("  <cellStyleXfs count=\"1\">"))
        .add(QStringLiteral("    <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"))
        .add(QStringLiteral("  </cellStyleXfs>"))
        .add(QStringLiteral("  <cellXfs count=\"%1\">").arg(2 + FNumFormats.size()))
        .add(QStringLiteral("    <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"))
        .add(QStringLiteral("    <xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"));
    // Same order as the numFmts loop. With two codes registered, cellXfs counts 4 and its entries
    // 2 and 3 point at formats 164 and 165.
    for (qsizetype i = 0; i < FNumFormats.size(); ++i)
        lines.add(QStringLiteral("    <xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                                 "applyNumberFormat=\"1\"/>")
                      .arg(164 + i));
    return lines.add(QStringLiteral("  </cellXfs>")).add(QStringLiteral("</styleSheet>")).data();
}

// Kept apart from the body because Finalize writes it ahead of strings already on disk. count and
// uniqueCount are equal since each text cell adds its own entry. The number is right only after
// the last string has been added.
QByteArray TCustomXLSXCreator::SharedStringsHeader() const
{
    const QString n = QString::number(FSharedCount);
    return XlsxLines()
        .add(QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">").arg(QLatin1String(xlsxMainNs), n))
        .data();
}

QByteArray TCustomXLSXCreator::GenerateSharedStrings() const
{
    return SharedStringsHeader() + FSharedStrings + "</sst>\r\n";
}

// Builds the whole sheet in memory and fills the string table as it goes, which is why it is not
// const. The callback gets row and column counted from 0, while references count rows from 1: row
// 2, column 27 becomes "AB3".
QByteArray TCustomXLSXCreator::GenerateSheet(int rows, int cols)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    sheet += QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(QLatin1String(xlsxMainNs), QLatin1String(xlsxRelNs)).toUtf8();
    sheet += "  <sheetData>";
    for (int r = 0; r < rows; ++r) {
        sheet += "    <row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < cols; ++c) {
            // Without a callback every cell counts as empty, and the sheet holds just its empty
            // rows. Skipping an empty cell does not shift its neighbours, as each written cell
            // carries its own reference.
            const QString text = FOnGetData ? FOnGetData(r, c) : QString();
            if (text.isEmpty())
                continue;
            const int index = AddSharedString(text);
            sheet += "<c r=\"" + ColumnLetter(c).toLatin1() + QByteArray::number(r + 1) + "\" t=\"s\"><v>" +
                     QByteArray::number(index) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "  </sheetData></worksheet>";
    return sheet;
}

void TCustomXLSXCreator::ExportToXLSX(const QString &fileName, int rows, int cols)
{
    // Strings left from an earlier export would otherwise shift the indexes of this one.
    Clear();
    OpenPackage(EnsureExtension(fileName, FExtension));
    AddFileToZip(QStringLiteral("[Content_Types].xml"), GenerateContentTypes());
    AddFileToZip(QStringLiteral("_rels/.rels"), GenerateRels());
    AddFileToZip(QStringLiteral("docProps/core.xml"), GenerateCoreProps());
    AddFileToZip(QStringLiteral("docProps/app.xml"), GenerateAppProps());
    AddFileToZip(QStringLiteral("xl/workbook.xml"), GenerateWorkbook());
    AddFileToZip(QStringLiteral("xl/_rels/workbook.xml.rels"), GenerateWorkbookRels());
    AddFileToZip(QStringLiteral("xl/styles.xml"), GenerateStyles());
    // The sheet must be generated before the shared strings, since GenerateSheet is what fills the
    // table and its count.
    AddFileToZip(QStringLiteral("xl/worksheets/sheet1.xml"), GenerateSheet(rows, cols));
    AddFileToZip(QStringLiteral("xl/sharedStrings.xml"), GenerateSharedStrings());
    ClosePackage();
}

// ---------------------------------------------------------------------------------------

namespace {
// One mebibyte (1048576 bytes): the buffer size at which data moves to disk, and also the block
// size Finalize copies in.
constexpr qsizetype spillLimit = 1 << 20;
}

// The result of spill is not reported here. A failure stays in FFailed and comes to light when the
// owner calls spillAll.
void TSpillBuffer::append(const QByteArray &bytes)
{
    FBuffer += bytes;
    if (FBuffer.size() >= spillLimit)
        spill();
}

// Moves the buffer to the temporary file, which is created on first need. Once a write has failed,
// each later call returns false until clear, so a file with a gap in it is never taken for
// complete.
bool TSpillBuffer::spill()
{
    if (FFailed)
        return false;
    if (!FFile) {
        FFile = std::make_unique<QTemporaryFile>();
        if (!FFile->open()) {
            FFailed = true;
            return false;
        }
    }
    if (FFile->write(FBuffer) != FBuffer.size()) {
        FFailed = true;
        return false;
    }
    FWritten += FBuffer.size();
    FBuffer.clear();
    return true;
}

// Must succeed before anyone opens the file by name, because the flush pushes out what
// QTemporaryFile still holds in its own buffer. An empty buffer still creates the file.
bool TSpillBuffer::spillAll() { return spill() && FFile->flush(); }

void TSpillBuffer::clear()
{
    FBuffer.clear();
    // Destroying the QTemporaryFile deletes it from disk, so an archive that has it as a source
    // must be closed or discarded first.
    FFile.reset();
    FWritten = 0;
    FFailed = false;
}

// ---------------------------------------------------------------------------------------

TXLSXCreatorIncremental::~TXLSXCreatorIncremental()
{
    // An unfinished workbook leaves nothing behind: Cancel discards the archive and removes the
    // target. After Finalize the file is complete and stays.
    if (FInitialized && !FFinalized)
        Cancel();
    freeZip();
}

void TXLSXCreatorIncremental::freeZip()
{
    if (FZip) {
        // Discarding drops the archive without writing the pending parts, unlike zip_close.
        zip_discard(FZip);
        FZip = nullptr;
    }
}

// ZIP_TRUNCATE makes libzip ignore the content of an existing file. The new content is written by
// zip_close, not here.
void TXLSXCreatorIncremental::OpenPackage(const QString &fileName)
{
    int err = 0;
    FZip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!FZip)
        throw EXLSXExportError(QStringLiteral("Cannot create \"%1\"").arg(fileName));
}

void TXLSXCreatorIncremental::ClosePackage()
{
    if (!FZip)
        return;
    zip *z = FZip;
    // The member is cleared before closing, so that no later freeZip can touch the handle again,
    // whether zip_close succeeds or not.
    FZip = nullptr;
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the archive open. The message belongs to it and has to be
        // copied before the discard frees it.
        const QString msg = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw EXLSXExportError(QStringLiteral("Cannot write the workbook: %1").arg(msg));
    }
}

// Parts of this class come in through WriteComponent and WriteFileComponent, so this way in is
// refused.
void TXLSXCreatorIncremental::AddFileToZip(const QString &, const QByteArray &)
{
    throw EXLSXExportError(QStringLiteral("Use WriteComponent instead of AddFileToZip"));
}

void TXLSXCreatorIncremental::WriteComponent(const QString &name, const QByteArray &data)
{
    if (!FZip)
        throw EXLSXExportError(QStringLiteral("Zip object not created. Call Initialize first"));
    // The final 0 passed to zip_source_buffer leaves ownership of the bytes here, and libzip keeps
    // only the pointer. FParts therefore holds the data until ClosePackage has read it; clearing
    // it earlier would leave the archive with a dangling pointer.
    FParts.push_back(data);
    const QByteArray &kept = FParts.back();
    zip_source_t *src = zip_source_buffer(FZip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!src)
        throw EXLSXExportError(QStringLiteral("Cannot add %1").arg(name));
    // ZIP_FL_OVERWRITE replaces an entry of the same name, which Finalize relies on to put in the
    // styles a second time.
    const zip_int64_t index = zip_file_add(FZip, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // Only a successful zip_file_add hands the source to the archive; after a failure it is
        // still ours to free.
        zip_source_free(src);
        throw EXLSXExportError(QStringLiteral("Cannot add %1").arg(name));
    }
    zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(FCompressLevel));
    zip_file_set_mtime(FZip, zip_uint64_t(index), std::time(nullptr), 0);
}

// Adds a part by file name, from the file's start to its end, without loading it into memory. The
// file must be flushed beforehand and stay in place until ClosePackage.
void TXLSXCreatorIncremental::WriteFileComponent(const QString &name, const QString &fileName)
{
    if (!FZip)
        throw EXLSXExportError(QStringLiteral("Zip object not created. Call Initialize first"));
    zip_source_t *src = zip_source_file(FZip, QFile::encodeName(fileName).constData(), 0, 0);
    if (!src)
        throw EXLSXExportError(QStringLiteral("Cannot add %1").arg(name));
    const zip_int64_t index = zip_file_add(FZip, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(src);
        throw EXLSXExportError(QStringLiteral("Cannot add %1").arg(name));
    }
    zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(FCompressLevel));
    zip_file_set_mtime(FZip, zip_uint64_t(index), std::time(nullptr), 0);
}

// Same numbering as the base version, but the entries go to the spill buffer. Finalize wraps them
// in header and footer.
int TXLSXCreatorIncremental::AddSharedString(const QString &text)
{
    FStringsStream.append(SharedStringLine(text));
    return FSharedCount++;
}

void TXLSXCreatorIncremental::Initialize(const QString &fileName, int rowCount, int colCount)
{
    if (FInitialized)
        throw EXLSXExportError(QStringLiteral("Already initialized. Call Finalize or Cancel first"));
    if (rowCount <= 0 || colCount <= 0)
        throw EXLSXExportError(QStringLiteral("RowCount and ColCount must be greater than 0"));
    FFileName = fileName;
    FRows = rowCount;
    FCols = colCount;
    FSheetWritten = false;
    FFinalized = false;
    FParts.clear();
    FNumFormats.clear();
    // The name is used as given here, whereas ExportToXLSX passes it through EnsureExtension.
    OpenPackage(fileName);
    FTempStream.clear();
    FStringsStream.clear();
    try {
        WriteComponent(QStringLiteral("[Content_Types].xml"), GenerateContentTypes());
        WriteComponent(QStringLiteral("_rels/.rels"), GenerateRels());
        WriteComponent(QStringLiteral("docProps/core.xml"), GenerateCoreProps());
        WriteComponent(QStringLiteral("docProps/app.xml"), GenerateAppProps());
        WriteComponent(QStringLiteral("xl/workbook.xml"), GenerateWorkbook());
        WriteComponent(QStringLiteral("xl/_rels/workbook.xml.rels"), GenerateWorkbookRels());
        WriteComponent(QStringLiteral("xl/styles.xml"), GenerateStyles());
    } catch (...) {
        // FInitialized is still false at this point, so the destructor would not call Cancel; the
        // clean-up has to happen here.
        freeZip();
        QFile::remove(FFileName);
        throw;
    }
    FInitialized = true;
    // The base version is named on purpose: it resets just the strings, their count and the
    // formats. This class's own Clear would also empty FParts, which the open archive points into,
    // and reset FInitialized.
    TCustomXLSXCreator::Clear();
}

void TXLSXCreatorIncremental::StartSheet()
{
    if (!FInitialized)
        throw EXLSXExportError(QStringLiteral("Not initialized. Call Initialize first"));
    if (FSheetWritten)
        throw EXLSXExportError(QStringLiteral("Sheet already written"));
    FTempStream.clear();
    sheetWrite("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    sheetWrite(QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(QLatin1String(xlsxMainNs), QLatin1String(xlsxRelNs)).toUtf8());
    sheetWrite("  <sheetData>");
    FCurrentRow = 0;
    FCurrentCol = 0;
    FSheetOpen = true;
    FRowOpen = false;
}

void TXLSXCreatorIncremental::StartSheetRow()
{
    if (!FSheetOpen)
        throw EXLSXExportError(QStringLiteral("Sheet not started. Call StartSheet first"));
    if (FRowOpen)
        throw EXLSXExportError(QStringLiteral("Previous row not closed. Call EndSheetRow first"));
    // Rows count from 1, so the first row after StartSheet is 1; the column restarts at 0 and
    // becomes a letter in startCell.
    ++FCurrentRow;
    FCurrentCol = 0;
    sheetWrite("    <row r=\"" + QByteArray::number(FCurrentRow) + "\">");
    FRowOpen = true;
}

// Begins a cell and returns false when nothing is to be written. The start tag is left open after
// the reference so that the caller can add its own attribute, the type or the style.
bool TXLSXCreatorIncremental::startCell(bool Empty, QByteArray &Cell)
{
    if (!FSheetOpen)
        throw EXLSXExportError(QStringLiteral("Sheet not started. Call StartSheet first"));
    if (!FRowOpen)
        throw EXLSXExportError(QStringLiteral("No active row. Call StartSheetRow first"));
    // The column advances for an empty cell too: "a", "" and "b" in the first row end up in A1 and
    // C1.
    const int col = FCurrentCol++;
    if (Empty)
        return false;
    Cell.reserve(48);
    Cell += "<c r=\"";
    // Column letters are worked out once and reused for later rows. The list grows up to the
    // wanted column, so its index is always the column number.
    while (int(FColumnRefs.size()) <= col)
        FColumnRefs.push_back(ColumnLetter(int(FColumnRefs.size())).toLatin1());
    Cell += FColumnRefs[size_t(col)];
    Cell += QByteArray::number(FCurrentRow);
    Cell += '"';
    return true;
}

void TXLSXCreatorIncremental::WriteSheetCol(const QString &text)
{
    QByteArray cell;
    if (!startCell(text.isEmpty(), cell))
        return;
    cell += " t=\"s\"><v>";
    // Reached only for a cell that is really written, so empty texts take no place in the string
    // table.
    cell += QByteArray::number(AddSharedString(text));
    cell += "</v></c>";
    sheetWrite(cell);
}

// A cell without a type attribute is numeric. Value goes in unescaped and must already be a plain
// number with "." as decimal point; an empty one leaves the cell out. Style is an index into
// cellXfs: 0, 1 or a result of AddNumberFormat.
void TXLSXCreatorIncremental::WriteSheetNumber(const QString &Value, int Style)
{
    QByteArray cell;
    if (!startCell(Value.isEmpty(), cell))
        return;
    cell += " s=\"";
    cell += QByteArray::number(Style);
    cell += "\"><v>";
    cell += Value.toLatin1();
    cell += "</v></c>";
    sheetWrite(cell);
}

void TXLSXCreatorIncremental::EndSheetRow()
{
    if (!FSheetOpen)
        throw EXLSXExportError(QStringLiteral("Sheet not started. Call StartSheet first"));
    if (!FRowOpen)
        throw EXLSXExportError(QStringLiteral("No active row to end"));
    sheetWrite("</row>");
    FRowOpen = false;
}

void TXLSXCreatorIncremental::EndSheet()
{
    if (!FSheetOpen)
        throw EXLSXExportError(QStringLiteral("Sheet not started"));
    if (FRowOpen)
        throw EXLSXExportError(QStringLiteral("Row still open. Call EndSheetRow first"));
    sheetWrite("  </sheetData>");
    sheetWrite("</worksheet>");
    // This also reports write failures from earlier rows, which passed silently when they
    // happened.
    if (!FTempStream.spillAll())
        throw EXLSXExportError(QStringLiteral("Cannot write the sheet"));
    WriteFileComponent(QStringLiteral("xl/worksheets/sheet1.xml"), FTempStream.fileName());
    FSheetOpen = false;
    // Set only after the part was added, so Finalize refuses a workbook whose sheet did not make
    // it into the archive.
    FSheetWritten = true;
}

void TXLSXCreatorIncremental::Finalize()
{
    if (!FInitialized)
        throw EXLSXExportError(QStringLiteral("Not initialized. Call Initialize first"));
    if (!FSheetWritten)
        throw EXLSXExportError(QStringLiteral("Sheet not written. Call WriteSheet first"));
    if (FFinalized)
        throw EXLSXExportError(QStringLiteral("Already finalized"));
    // The part's head holds the count, so it is put together once every string is known.
    FStringsPart = std::make_unique<QTemporaryFile>();
    // spillAll comes first because the body is read back below through a second handle on the same
    // file.
    bool ok = FStringsStream.spillAll() && FStringsPart->open() && FStringsPart->write(SharedStringsHeader()) >= 0;
    if (ok) {
        QFile body(FStringsStream.fileName());
        ok = body.open(QIODevice::ReadOnly);
        // Copied block by block, so memory use does not grow with the size of the string table.
        while (ok && !body.atEnd()) {
            const QByteArray chunk = body.read(spillLimit);
            ok = FStringsPart->write(chunk) == chunk.size();
        }
        ok = ok && FStringsPart->write("</sst>\r\n") >= 0 && FStringsPart->flush();
    }
    if (!ok)
        throw EXLSXExportError(QStringLiteral("Cannot write the shared strings"));
    WriteFileComponent(QStringLiteral("xl/sharedStrings.xml"), FStringsPart->fileName());
    // The styles were written before the cells said which number formats they show in.
    if (!FNumFormats.isEmpty())
        WriteComponent(QStringLiteral("xl/styles.xml"), GenerateStyles());
    // Here libzip reads the kept buffers and temporary files, so they may be released only
    // afterwards. If it throws, FFinalized stays false and the destructor still cancels.
    ClosePackage();
    FParts.clear();
    FTempStream.clear();
    FStringsStream.clear();
    FStringsPart.reset();
    FFinalized = true;
}

void TXLSXCreatorIncremental::Cancel()
{
    // The archive goes first, as its sources point into the buffers and files that Clear releases.
    freeZip();
    if (!FFileName.isEmpty() && QFile::exists(FFileName))
        QFile::remove(FFileName);
    Clear();
}

// Returns the object to its state before Initialize, ready for another workbook. It does not touch
// FZip, so the archive must already be closed or discarded.
void TXLSXCreatorIncremental::Clear()
{
    TCustomXLSXCreator::Clear();
    FParts.clear();
    FTempStream.clear();
    FStringsStream.clear();
    FStringsPart.reset();
    FRows = FCols = 0;
    FHasHeader = false;
    FInitialized = false;
    FSheetWritten = false;
    FFinalized = false;
    FFileName.clear();
    FCurrentRow = FCurrentCol = 0;
    FRowOpen = false;
    FSheetOpen = false;
}

} // namespace report
