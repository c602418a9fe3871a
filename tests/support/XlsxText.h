#pragma once

// What an exported workbook says: the texts and values of an XLSX file (its shared strings,
// then its first sheet), in file order, as a person opening it would read them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace testxlsx {

// The cells' texts and values; empty when the file is no workbook.
inline QStringList Texts(const QString &File)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(File).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray xml;
    for (const char *part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        zip_stat_t st;
        if (zip_stat(z, part, 0, &st) != 0)
            continue;
        QByteArray data(qsizetype(st.size), '\0');
        if (zip_file_t *e = zip_fopen(z, part, 0)) {
            zip_fread(e, data.data(), st.size);
            zip_fclose(e);
        }
        xml += data;
    }
    zip_close(z);
    QStringList texts;
    for (QXmlStreamReader r(xml); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement
            && (r.name() == QLatin1String("t") || r.name() == QLatin1String("v")))
            texts << r.readElementText();
    return texts;
}

} // namespace testxlsx
