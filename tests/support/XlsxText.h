#pragma once

// What an exported workbook says: the texts and values of an XLSX file (its shared strings,
// then its first sheet), in file order, as a person opening it would read them.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace testxlsx {

// The parts of a workbook by name; empty when the file is no workbook.
inline QList<QByteArray> Parts(const QString &File, const QList<const char *> &Names)
{
    QList<QByteArray> parts;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(File).constData(), ZIP_RDONLY, &err);
    if (!z)
        return parts;
    for (const char *part : Names) {
        zip_stat_t st;
        QByteArray data;
        if (zip_stat(z, part, 0, &st) == 0) {
            data.resize(qsizetype(st.size));
            if (zip_file_t *e = zip_fopen(z, part, 0)) {
                zip_fread(e, data.data(), st.size);
                zip_fclose(e);
            }
        }
        parts << data;
    }
    zip_close(z);
    return parts;
}

// The cells' texts and values; empty when the file is no workbook.
inline QStringList Texts(const QString &File)
{
    QStringList texts;
    for (const QByteArray &xml : Parts(File, {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}))
        for (QXmlStreamReader r(xml); !r.atEnd();)
            if (r.readNext() == QXmlStreamReader::StartElement
                && (r.name() == QLatin1String("t") || r.name() == QLatin1String("v")))
                texts << r.readElementText();
    return texts;
}

// One cell of the sheet as a workbook program reads it: its kind ("s" a text, "n" a number),
// its text or value, and the number format it is shown in ("" for none).
struct TCell {
    QString Ref, Kind, Value, Format;
};

inline QList<TCell> Cells(const QString &File)
{
    const QList<QByteArray> parts =
        Parts(File, {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml"});
    if (parts.size() < 3)
        return {};
    QStringList strings;
    for (QXmlStreamReader r(parts[0]); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    // The styles: custom number formats by id, and each cell format's number format id.
    QHash<QString, QString> codes;
    QStringList xfFormats;
    bool inCellXfs = false;
    for (QXmlStreamReader r(parts[2]); !r.atEnd();) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("numFmt"))
            codes.insert(r.attributes().value(QLatin1String("numFmtId")).toString(),
                         r.attributes().value(QLatin1String("formatCode")).toString());
        else if (r.name() == QLatin1String("cellXfs"))
            inCellXfs = t == QXmlStreamReader::StartElement;
        else if (t == QXmlStreamReader::StartElement && inCellXfs && r.name() == QLatin1String("xf"))
            xfFormats << r.attributes().value(QLatin1String("numFmtId")).toString();
    }
    QList<TCell> cells;
    for (QXmlStreamReader r(parts[1]); !r.atEnd();) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("c"))
            continue;
        TCell c;
        c.Ref = r.attributes().value(QLatin1String("r")).toString();
        c.Kind = r.attributes().hasAttribute(QLatin1String("t")) ? r.attributes().value(QLatin1String("t")).toString()
                                                                   : QStringLiteral("n");
        const QString fmtId = xfFormats.value(r.attributes().value(QLatin1String("s")).toInt());
        c.Format = codes.value(fmtId, fmtId == QLatin1String("0") ? QString() : fmtId);
        while (!(r.readNext() == QXmlStreamReader::EndElement && r.name() == QLatin1String("c")) && !r.atEnd())
            if (r.tokenType() == QXmlStreamReader::StartElement && r.name() == QLatin1String("v"))
                c.Value = r.readElementText();
        if (c.Kind == QLatin1String("s"))
            c.Value = strings.value(c.Value.toInt());
        cells << c;
    }
    return cells;
}

} // namespace testxlsx
