/*
 * Saves a report's design as an INI-like text and loads it back into the report's objects.
 * TVR_Storage holds the walk, which knows nothing of the text format: report properties, header,
 * footer, then details, which may hold nested sections one level deeper. At each step it calls
 * virtual hooks, and TReportStorageIni fills them with section heads and key lines. On load the
 * whole text is first parsed into a hash, and the same walk then looks values up by section and
 * key. Names and values pass through property lists that the report objects fill and take back, so
 * both directions must form section names and field prefixes alike.
 */
#include "reportengine/ReportStorage.h"

#include "reportengine/ReportBase.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>

#include <stdexcept>

namespace report {

TVR_Storage::TVR_Storage() = default;

// The QFile is local, so its destructor closes the file even when SaveToStream throws.
void TVR_Storage::SaveToFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\"").arg(fileName).toStdString());
    SaveToStream(file);
}

void TVR_Storage::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\"").arg(fileName).toStdString());
    LoadFromStream(file);
}

void TVR_Storage::WriteFieldValuesToStorage(const TVR_PropList &list, int) { WriteListValuesToStorage(list, {}); }

void TVR_Storage::WriteSecValuesToStorage(const TVR_PropList &list) { WriteListValuesToStorage(list, {}); }

// The prefix goes before each name, which lets one section hold the properties of many fields;
// section and report properties pass an empty prefix.
void TVR_Storage::WriteListValuesToStorage(const TVR_PropList &list, const QString &prefix)
{
    for (const auto &p : list)
        WriteNameValuePair(prefix + p.first, p.second);
}

QString TVR_Storage::ReadNameValue(const QString &, int, int, const TVR_Section *, int) { return {}; }

void TVR_Storage::WriteRpeBasicValues()
{
    TVR_PropList list;
    FReport->GetPropNamesAndValues(list, this);
    WriteSecValuesToStorage(list);
    PropertiesWriteEnd(vrsoReport);
}

// The order of calls fixes the order of the text: report properties first, then header, footer and
// one kind of details. Without a report nothing is written.
void TVR_Storage::SaveToStream(QIODevice &stream)
{
    FStream = &stream;
    if (!FReport)
        return;
    ReportWriteStart();
    WriteRpeBasicValues();
    TVR_Page *page = FReport->Page();
    WriteSection(page->GetHeader(), vrsoSecHeader, 0);
    WriteSection(page->GetFooter(), vrsoSecFooter, 0);
    if (page->GetComposed())
        WriteSection(page->GetMainDetails(), vrsoSecDet, 0);
    else
        WriteSection(page->GetDetailsBand(), vrsoSecDet, 0);
    ReportWriteEnd();
}

// Recurses through nested details, raising the level by one each time. The type of the object
// decides the path: a TVR_Section ends the recursion and writes its fields, a TVR_SectionMain
// writes its own properties and then its three parts. A null object fails both casts and writes
// nothing.
void TVR_Storage::WriteSection(TVR_BoundsObject *object, int kind, int level)
{
    if (auto *sec = dynamic_cast<TVR_Section *>(object)) {
        SectionWriteStart(kind, level);
        TVR_PropList list;
        sec->GetPropNamesAndValues(list, this);
        WriteSecValuesToStorage(list);
        PropertiesWriteEnd(kind);
        for (int i = 0; i < sec->GetCount(); ++i)
            SaveField(sec->GetFields(i).get(), i);
        SectionWriteEnd();
    } else if (auto *main = dynamic_cast<TVR_SectionMain *>(object)) {
        SectionWriteStart(vrsoSecDet, level);
        TVR_PropList list;
        main->GetPropNamesAndValues(list, this);
        WriteSecValuesToStorage(list);
        PropertiesWriteEnd(vrsoSecMain);
        SubSectionsWriteStart(vrsoSecDet, level);
        WriteSection(main->GetHeader(), vrsoSecHeader, level + 1);
        WriteSection(main->GetFooter(), vrsoSecFooter, level + 1);
        if (main->GetComposed())
            WriteSection(main->GetMainDetails(), vrsoSecDet, level + 1);
        else
            WriteSection(main->GetDetailsBand(), vrsoSecDet, level + 1);
        SectionWriteEnd();
    }
}

void TVR_Storage::SaveField(TVR_Field *field, int index)
{
    // FieldWriteStart must run before the values are written, because the INI storage takes the
    // key prefix from it.
    FieldWriteStart(index);
    TVR_PropList list;
    field->GetPropNamesAndValues(list, this);
    WriteFieldValuesToStorage(list, index);
    PropertiesWriteEnd(vrsoField);
}

void TVR_Storage::LoadFromStream(QIODevice &stream)
{
    // Clears the flag when the function is left, by the early return or by an exception as well as
    // at the end, so IsLoading can't stay true after a failed load.
    struct Loading {
        bool &flag;
        ~Loading() { flag = false; }
    } loading{FIsLoading};
    FIsLoading = true;
    FStream = &stream;
    // The version of an earlier load must not linger: ReadValue decides by an empty FFileVer how
    // field texts are decoded.
    FFileVer.clear();
    PrepareForLoad();
    if (!FReport)
        return;
    ReadPropNamesAndValues(nullptr, FReport, vrsoReport, 0, nullptr, 0);
    TVR_Page *page = FReport->Page();
    ReadSection(page->GetHeader(), vrsoSecHeader, 0);
    ReadSection(page->GetFooter(), vrsoSecFooter, 0);
    if (page->GetComposed())
        ReadSection(page->GetMainDetails(), vrsoSecDet, 0);
    else
        ReadSection(page->GetDetailsBand(), vrsoSecDet, 0);
    // Runs only after the sections have their stored properties and fields; the nested main
    // details, if present, are adjusted after the page.
    page->AdjustSections();
    if (TVR_SectionMain *main = page->GetMainDetails())
        main->AdjustSections();
}

// Asks the object for its property list just to learn the names, replaces each value with the
// stored one and hands the list back. A key missing from the text arrives as an empty string, so
// the setter sees it too. When both object and report are given, the object wins.
void TVR_Storage::ReadPropNamesAndValues(TVR_BoundsObject *object, TVReportBase *report, int kind, int index,
                                         const TVR_Section *parent, int level)
{
    if (!object && !report)
        return;
    TVR_PropList list;
    if (object)
        object->GetPropNamesAndValues(list, this);
    else
        report->GetPropNamesAndValues(list, this);
    if (list.isEmpty())
        return;
    for (auto &p : list)
        p.second = ReadNameValue(p.first, kind, index, parent, level);
    if (object)
        object->SetPropNamesAndValues(list, this);
    else
        report->SetPropNamesAndValues(list, this);
}

void TVR_Storage::ReadSection(TVR_BoundsObject *object, int kind, int level)
{
    if (!object)
        return;
    ReadPropNamesAndValues(object, nullptr, kind, 0, nullptr, level);
    if (auto *sec = dynamic_cast<TVR_Section *>(object)) {
        // The stored Count, not the keys found, sets how many fields are tried; a missing or
        // non-numeric count gives none. Existing fields are cleared first so that loading replaces
        // them.
        const int n = StrToIntDef(ReadNameValue(QStringLiteral("Count"), kind, 0, nullptr, level), 0);
        sec->ClearFields();
        for (int i = 0; i < n; ++i) {
            // A field whose type is missing or not a number is left out; the rest of the
            // design still loads.
            bool ok = false;
            const int type = ReadFieldProperty(i, QStringLiteral("FieldType"), level, kind).trimmed().toInt(&ok);
            if (!ok)
                continue;
            std::shared_ptr<TVR_Field> field = sec->AddField(type);
            if (!field)
                continue;
            // Passes i, the position in the text, not the position in the section. If the second
            // of three fields is skipped, the third still reads its keys under F3-.
            ReadPropNamesAndValues(field.get(), nullptr, vrsoField, i, sec, level);
        }
    } else if (auto *main = dynamic_cast<TVR_SectionMain *>(object)) {
        ReadSection(main->GetHeader(), vrsoSecHeader, level + 1);
        ReadSection(main->GetFooter(), vrsoSecFooter, level + 1);
        if (main->GetComposed())
            ReadSection(main->GetMainDetails(), vrsoSecDet, level + 1);
        else
            ReadSection(main->GetDetailsBand(), vrsoSecDet, level + 1);
    }
}

// ---------------------------------------------------------------------------------------

QString TReportStorageIni::GetSecId(int kind, int level)
{
    QString name;
    switch (kind) {
    case vrsoReport: name = QStringLiteral("REPORT"); break;
    case vrsoSecHeader: name = QStringLiteral("HEADER"); break;
    case vrsoSecFooter: name = QStringLiteral("FOOTER"); break;
    case vrsoSecMain:
    case vrsoSecDet: name = QStringLiteral("DETAILS"); break;
    default: return {};
    }
    if (level > 0)
        name += QLatin1Char('-') + QString::number(level);
    return name;
}

void TReportStorageIni::WriteBuffer(const QString &text)
{
    if (!FStream)
        return;
    const QByteArray bytes = text.toUtf8() + "\r\n";
    // A short write counts as a failure too, so a full disk reported by the device stops the save.
    if (FStream->write(bytes) != bytes.size())
        throw std::runtime_error("Cannot write the report design");
}

void TReportStorageIni::ReportWriteStart()
{
    CurrentFldId.clear();
    CurrentSecId = GetSecId(vrsoReport, 0);
    WriteBuffer("[" + CurrentSecId + "]");
}

void TReportStorageIni::SectionWriteStart(int kind, int level)
{
    CurrentFldId.clear();
    CurrentSecId = GetSecId(kind, level);
    WriteBuffer("[" + CurrentSecId + "]");
}

void TReportStorageIni::SectionWriteEnd() { WriteBuffer(QString()); }

// Adds keys naming the three nested sections, so details at level 0 point to HEADER-1, FOOTER-1
// and DETAILS-1. Loading doesn't follow these keys; ReadSection derives the same names from the
// level.
void TReportStorageIni::SubSectionsWriteStart(int kind, int level)
{
    if (kind != vrsoSecDet)
        return;
    const QString n = QString::number(level + 1);
    WriteBuffer("HEADER=HEADER-" + n);
    WriteBuffer("FOOTER=FOOTER-" + n);
    WriteBuffer("DETAILS=DETAILS-" + n);
    WriteBuffer(QString());
}

// The prefix stays in force until the next field or section starts. Index 0 gives F1-, so a
// property Left of the first field becomes the key F1-Left.
void TReportStorageIni::FieldWriteStart(int index) { CurrentFldId = MakeFieldId(index); }

void TReportStorageIni::PropertiesWriteEnd(int kind)
{
    // Only the report's properties are followed by links to the top-level sections and a blank
    // line; for sections and fields nothing is added.
    if (kind != vrsoReport)
        return;
    WriteBuffer("HEADER=HEADER");
    WriteBuffer("FOOTER=FOOTER");
    WriteBuffer("DETAILS=DETAILS");
    WriteBuffer(QString());
}

void TReportStorageIni::WriteFieldValuesToStorage(const TVR_PropList &list, int)
{
    WriteListValuesToStorage(list, CurrentFldId);
}

void TReportStorageIni::WriteNameValuePair(const QString &name, const QString &value)
{
    // Empty values are left out, except a text field's text, which is always written.
    const bool isText = name == QLatin1String("Text") || name.endsWith(QLatin1String("-Text"));
    // ReadValue returns an empty string for a missing key, so a value left out here reads back the
    // same.
    if (value.isEmpty() && !isText)
        return;
    WriteBuffer(name + "=" + EscapeValue(value));
}

QString TReportStorageIni::EscapeValue(const QString &value)
{
    if (value.isEmpty())
        return value;
    // These are the values the parser would alter: it cuts at a semicolon, splits at line breaks,
    // trims characters up to the blank at both ends and takes a leading quote as quoting. For
    // example, a;b is written as "a\sb". A backslash alone needs no quoting, since unquoted values
    // aren't unescaped.
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\r'))
        || value.contains(QLatin1Char('\n')) || value.front() <= QLatin1Char(' ')
        || value.back() <= QLatin1Char(' ') || value.front() == QLatin1Char('"');
    if (!needs)
        return value;
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ';': out += QLatin1String("\\s"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters become \x and two hex digits, padded with a zero, because
            // UnquoteValue reads exactly two: code 1 gives \x01.
            if (c.unicode() < 32)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString TReportStorageIni::UnquoteValue(const QString &value)
{
    // Only a value with both an opening and a closing quote is decoded; quotes in between are kept
    // as plain characters.
    if (value.size() < 2 || value.front() != QLatin1Char('"') || value.back() != QLatin1Char('"'))
        return value;
    QString out;
    const qsizetype end = value.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = value.at(i);
        // A backslash right before the closing quote has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= end) {
            out += c;
            continue;
        }
        const QChar e = value.at(++i);
        switch (e.unicode()) {
        case 's': out += QLatin1Char(';'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'x':
            // Both digits must lie before the closing quote. If they don't, or aren't hex, the x
            // is kept and the backslash dropped, as for an unknown escape.
            if (i + 2 < end) {
                bool ok = false;
                const int code = value.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 2;
                    break;
                }
            }
            out += e;
            break;
        default: out += e; break;
        }
    }
    return out;
}

void TReportStorageIni::PrepareForLoad()
{
    Ini.clear();
    if (!FStream)
        return;
    // A seekable device is read from its start whatever its position; a sequential one can only be
    // read from where it stands.
    if (!FStream->isSequential())
        FStream->seek(0);
    QString text = QString::fromUtf8(FStream->readAll());
    // Accepts the key spelled without its final t by renaming it before parsing. Correctly spelled
    // keys don't match, as their t stands before the equals sign.
    text.replace(QLatin1String("PaperHeigh="), QLatin1String("PaperHeight="));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    bool versionFound = false;
    QString section;
    for (QString line : lines) {
        if (!versionFound) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The first Version key found in the text sets FFileVer, whichever section holds it.
            if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
                QString v = line.mid(eq + 1);
                const qsizetype semi = v.indexOf(QLatin1Char(';'));
                if (semi >= 0)
                    v = v.left(semi);
                FFileVer = v.trimmed();
                versionFound = true;
            }
        }
        // Cuts at the first semicolon even inside quotes, which is why EscapeValue must write
        // semicolons as \s.
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line.truncate(semi);
        qsizetype a = 0, b = line.size();
        while (a < b && line.at(a) <= QLatin1Char(' '))
            ++a;
        while (b > a && line.at(b - 1) <= QLatin1Char(' '))
            --b;
        line = line.mid(a, b - a);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        auto &keys = Ini[section];
        // The first of several equal keys in a section wins. A section head that appears twice
        // adds to the same hash, and keys before the first head go under an empty section name.
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
}

QString TReportStorageIni::ReadValue(const QString &section, const QString &key) const
{
    const auto s = Ini.constFind(section.toUpper());
    if (s == Ini.constEnd())
        return {};
    const QString value = s->value(key.toUpper());
    if (value.startsWith(QLatin1Char('"')))
        return UnquoteValue(value);
    // Hex-coded field texts are decoded only while loading a text without a version. Quoted values
    // have already returned above and never take this path.
    if (FIsLoading && FFileVer.isEmpty() && !value.isEmpty() && key.contains(QLatin1String("-Text"), Qt::CaseInsensitive))
        return UnEscapeString(value);
    return value;
}

QString TReportStorageIni::ReadNameValue(const QString &name, int kind, int index, const TVR_Section *parent, int level)
{
    // GetSecId has no name for a field, so the section is taken from the parent's kind and the
    // level. It must match the name that SectionWriteStart wrote.
    if (kind == vrsoField && parent) {
        QString sec = parent->kind() == TVR_Section::Header ? QStringLiteral("HEADER")
            : parent->kind() == TVR_Section::Footer          ? QStringLiteral("FOOTER")
                                                             : QStringLiteral("DETAILS");
        if (level > 0)
            sec += QLatin1Char('-') + QString::number(level);
        return ReadValue(sec, MakeFieldId(index) + name);
    }
    return ReadValue(GetSecId(kind, level), name);
}

// Takes the section's kind instead of a parent, since the type has to be read before the field
// exists.
QString TReportStorageIni::ReadFieldProperty(int index, const QString &name, int level, int kind)
{
    return ReadValue(GetSecId(kind, level), MakeFieldId(index) + name);
}

QString TReportStorageIni::UnEscapeString(const QString &text) const
{
    // Text without the 0x mark passes unchanged. Otherwise each pair of hex digits becomes one
    // character, so 0x4142 gives AB; invalid pairs are dropped and an odd last digit is ignored.
    if (!text.startsWith(QLatin1String("0x")))
        return text;
    QString out;
    for (qsizetype i = 2; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int code = text.mid(i, 2).toInt(&ok, 16);
        if (ok)
            out += QChar(code);
    }
    return out;
}

void TReportStorageIni::StringToFont(const QString &text, TVR_Font &font) const
{
    const QStringList items = text.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items.at(i).trimmed();
        // Leaves the loop, not just this item, so the rest of the font keeps its values:
        // Arial,10,,255 sets name and size but neither style nor color.
        if (item.isEmpty())
            break;
        switch (i) {
        case 0: font.Name = UnEscapeString(item); break;
        // A size that isn't a number keeps the current one, while a bad style below falls back to
        // 0.
        case 1: font.Size = StrToFloatDef(item, font.Size); break;
        case 2: font.Style = IntToFontStyle(StrToIntDef(item, 0)); break;
        case 3: {
            bool ok = false;
            const unsigned c = item.toUInt(&ok);
            if (ok)
                font.Color = c;
            break;
        }
        default: break;
        }
    }
}

// The storage keeps a plain pointer to the report, so the report must outlive its use. With attach
// the report is also given the storage; otherwise the returned pointer is the only owner.
std::shared_ptr<TVR_Storage> CreateReportStorage_Ini(bool attach, TVReportBase *report)
{
    auto storage = std::make_shared<TReportStorageIni>();
    storage->SetReport(report);
    if (attach && report)
        report->SetStorageEngine(storage);
    return storage;
}

} // namespace report
