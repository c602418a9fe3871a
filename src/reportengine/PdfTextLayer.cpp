/*
 * Rewrites the character maps of a finished PDF so that Arabic presentation forms in its text
 * layer become ordinary letters; the drawn glyphs are not touched. RestoreLogicalText cuts the
 * document into objects by its cross-reference table and passes each to rewriteObject, which
 * unpacks a character map stream and has rewriteCMap replace its texts. Since a rewritten object
 * may change size, the new offsets are collected on the way and the table is written again at the
 * end. A step that meets something it cannot read returns nothing, and its caller then keeps the
 * original bytes.
 */
#include "reportengine/PdfTextLayer.h"

#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <optional>
#include <zlib.h>

namespace {

// The two Unicode blocks Arabic Presentation Forms-A and Forms-B. U+FEFF, the byte order mark,
// also falls in the second range, but normalization leaves it unchanged.
bool isPresentationForm(char16_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The letters a presentation form stands for. A page's glyphs stand in drawing order, left
// to right, and readers of the text turn a right-to-left run around as a whole, the letters
// of a ligature among them: so a ligature's letters go in drawing order too (lam-alef as
// alef, lam) and read back as typed.
QString logicalText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (!isPresentationForm(c.unicode())) {
            out += c;
            continue;
        }
        // Compatibility normalization yields the plain letters: U+FEFB becomes U+0644 U+0627,
        // which is then reversed to U+0627 U+0644. A form that gives a space and a vowel mark has
        // no right-to-left letter and keeps its order.
        QString letters = QString(c).normalized(QString::NormalizationForm_KC);
        if (letters.size() > 1 && letters.isRightToLeft())
            std::reverse(letters.begin(), letters.end());
        out += letters;
    }
    return out;
}

// Unpacks zlib data of unknown size, one 16384-byte buffer at a time. Only a stream that reaches
// its proper end counts: cut-off input stops with an error code and gives nothing. Bytes after
// that end, such as the line break before "endstream", are ignored.
std::optional<QByteArray> inflate(const QByteArray &data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof buf;
        rc = ::inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Reads big-endian UTF-16, two bytes to a unit: "FEFB" gives U+FEFB. A last byte without a partner
// is dropped.
QString utf16FromHex(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s += QChar(static_cast<char16_t>((static_cast<uchar>(bytes[i]) << 8) | static_cast<uchar>(bytes[i + 1])));
    return s;
}

// Pads each unit to four digits, so U+0627 is written "0627"; without the zero the units of a
// longer text would run together.
QByteArray hexFromUtf16(const QString &s)
{
    QByteArray out;
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// A font's character map with every presentation form replaced by its letters, written as
// single-code entries; nothing when the map holds no presentation form or cannot be read.
std::optional<QByteArray> rewriteCMap(const QByteArray &cmap)
{
    const qsizetype first = cmap.indexOf("beginbf");
    const qsizetype lastEnd = std::max(cmap.lastIndexOf("endbfchar"), cmap.lastIndexOf("endbfrange"));
    if (first < 0 || lastEnd < 0)
        return std::nullopt;
    // The count before the first "beginbf" belongs to the mappings.
    qsizetype head = first;
    // Walks back over the count and the white space around it, because new counts are written with
    // the new blocks. This also takes the line break before the count, which is put back when the
    // output is assembled.
    while (head > 0 && (QChar::fromLatin1(cmap[head - 1]).isSpace() || QChar::fromLatin1(cmap[head - 1]).isDigit()))
        --head;
    const qsizetype tail = cmap.indexOf('\n', lastEnd) < 0 ? cmap.size() : cmap.indexOf('\n', lastEnd) + 1;

    struct Entry {
        QByteArray code;
        QString text;
    };
    QList<Entry> entries;
    // The back-reference makes a block end with the keyword of its own kind, and the dot must
    // match line breaks because a block spans several lines.
    static const QRegularExpression block(QStringLiteral(R"((\d+)\s+begin(bfchar|bfrange)(.*?)end\2)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression hexOrArray(QStringLiteral(R"(<([0-9A-Fa-f]*)>|\[|\])"));
    const QString body = QString::fromLatin1(cmap.mid(head, tail - head));
    for (auto b = block.globalMatch(body); b.hasNext();) {
        const auto m = b.next();
        const bool range = m.captured(2) == QLatin1String("bfrange");
        QList<QByteArray> tokens; // hex strings; "[" and "]" kept as markers
        for (auto t = hexOrArray.globalMatch(m.captured(3)); t.hasNext();) {
            const auto tm = t.next();
            tokens << (tm.captured(0).startsWith(QLatin1Char('<')) ? tm.captured(1) : tm.captured(0)).toLatin1();
        }
        qsizetype i = 0;
        while (i < tokens.size()) {
            if (!range) {
                // A code without a text makes the whole map unreadable, so it is given up rather
                // than written back with an entry lost.
                if (i + 1 >= tokens.size())
                    return std::nullopt;
                entries.append({tokens[i], utf16FromHex(tokens[i + 1])});
                i += 2;
                continue;
            }
            if (i + 2 >= tokens.size())
                return std::nullopt;
            const QByteArray lo = tokens[i], hi = tokens[i + 1];
            bool ok1 = false, ok2 = false;
            const uint from = lo.toUInt(&ok1, 16), to = hi.toUInt(&ok2, 16);
            // Ranges are expanded code by code below, so one that runs backwards or spans more
            // than 65536 codes is refused.
            if (!ok1 || !ok2 || to < from || to - from > 0xFFFF)
                return std::nullopt;
            // Keeps the digit count of the range's first code: after "0009" comes "000A", not "A".
            // The number of digits sets how many bytes a code has.
            const auto codeOf = [&](uint v) { return QByteArray::number(v, 16).rightJustified(lo.size(), '0').toUpper(); };
            // The array form lists one text per code. Too few texts, or anything but the closing
            // bracket after the last one, gives up the map.
            if (tokens[i + 2] == "[") {
                qsizetype j = i + 3;
                for (uint v = from; v <= to; ++v, ++j) {
                    if (j >= tokens.size() || tokens[j] == "]")
                        return std::nullopt;
                    entries.append({codeOf(v), utf16FromHex(tokens[j])});
                }
                if (j >= tokens.size() || tokens[j] != "]")
                    return std::nullopt;
                i = j + 1;
            } else {
                QString base = utf16FromHex(tokens[i + 2]);
                if (base.isEmpty())
                    return std::nullopt;
                for (uint v = from; v <= to; ++v) {
                    QString t = base;
                    // The last unit of the text counts up with the code: <0010> <0012> <FE8D>
                    // gives U+FE8D, U+FE8E and U+FE8F. Their letters are U+0627, U+0627 and
                    // U+0628, which no longer count up by one, so a range cannot be kept as a
                    // range.
                    t[t.size() - 1] = QChar(static_cast<char16_t>(base.back().unicode() + (v - from)));
                    entries.append({codeOf(v), t});
                }
                i += 3;
            }
        }
    }
    bool changed = false;
    for (Entry &e : entries) {
        const QString logical = logicalText(e.text);
        if (logical != e.text) {
            e.text = logical;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    QByteArray out = cmap.left(head);
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += '\n';
    // A CMap block may hold at most 100 entries, so 250 entries are written as blocks of 100, 100
    // and 50.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, entries.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            out += '<' + entries[k].code + "> <" + hexFromUtf16(entries[k].text) + ">\n";
        out += "endbfchar\n";
    }
    out += cmap.mid(tail);
    return out;
}

// The stream of one indirect object written anew when it is a character map to mend.
std::optional<QByteArray> rewriteObject(const QByteArray &obj)
{
    // Matches objects whose value is a dictionary; the number and generation captured here are
    // reused, so references to the object still hold.
    static const QRegularExpression header(QStringLiteral(R"(^\s*(\d+)\s+(\d+)\s+obj\s*<<)"));
    const auto h = header.match(QString::fromLatin1(obj.left(64)));
    if (!h.hasMatch())
        return std::nullopt;
    const qsizetype dictStart = obj.indexOf("<<");
    qsizetype streamKw = obj.indexOf("stream", dictStart);
    if (streamKw < 0)
        return std::nullopt;
    const QByteArray dict = obj.mid(dictStart, streamKw - dictStart);
    // Plain data and Flate data can be read here; a stream with another filter stays as it is.
    if (dict.indexOf("/Filter") >= 0 && dict.indexOf("/FlateDecode") < 0)
        return std::nullopt;
    // The data begins after the keyword "stream" and its line end, either CR LF or LF, which is
    // not part of the data.
    qsizetype dataStart = streamKw + 6;
    if (obj.mid(dataStart, 2) == "\r\n")
        dataStart += 2;
    else if (obj.mid(dataStart, 1) == "\n")
        dataStart += 1;
    else
        return std::nullopt;
    qsizetype dataEnd = obj.lastIndexOf("endstream");
    if (dataEnd < dataStart)
        return std::nullopt;
    QByteArray data = obj.mid(dataStart, dataEnd - dataStart);
    if (dict.indexOf("/Length") >= 0) {
        // A length given directly ends the data; one given by reference is left to the
        // end of the stream.
        static const QRegularExpression length(QStringLiteral(R"(/Length\s+(\d+)(\s+\d+\s+R)?)"));
        const auto len = length.match(QString::fromLatin1(dict));
        // "/Length 120" cuts the data to 120 bytes, while "/Length 8 0 R" fills the second group
        // and is skipped. A length beyond the available data is ignored.
        if (len.hasMatch() && !len.hasCaptured(2) && len.captured(1).toLongLong() <= data.size())
            data.truncate(len.captured(1).toLongLong());
    }
    if (dict.indexOf("/FlateDecode") >= 0) {
        auto plain = inflate(data);
        if (!plain)
            return std::nullopt;
        data = *plain;
    }
    if (data.indexOf("begincmap") < 0)
        return std::nullopt;
    const auto cmap = rewriteCMap(data);
    if (!cmap)
        return std::nullopt;
    // The map is written uncompressed under a new dictionary, which therefore names no filter. Its
    // length leaves out the line break added before "endstream".
    return h.captured(1).toLatin1() + ' ' + h.captured(2).toLatin1() + " obj\n<< /Length "
           + QByteArray::number(cmap->size()) + " >>\nstream\n" + *cmap + "\nendstream\nendobj\n";
}

} // namespace

// Returns the input unchanged when its structure does not fit or no map needed rewriting;
// otherwise returns a new document with moved objects and a fresh table.
QByteArray RestoreLogicalText(const QByteArray &pdf)
{
    // Only documents with a classic cross-reference table: objects are rewritten in place and
    // the table is written again with their new offsets.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return pdf;
    bool ok = false;
    const qsizetype xrefAt = pdf.mid(sx + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    // The number after "startxref" must lead to the word "xref" earlier in the file. A document
    // that uses a cross-reference stream fails this test.
    if (!ok || xrefAt <= 0 || xrefAt >= sx || pdf.mid(xrefAt, 4) != "xref")
        return pdf;
    const qsizetype trailerAt = pdf.indexOf("trailer", xrefAt);
    if (trailerAt < 0)
        return pdf;

    struct XrefLine {
        QByteArray text; // a subsection header or an entry
        bool inUse = false;
        qsizetype offset = 0;
        int object = -1;
    };
    QList<XrefLine> lines;
    int next = 0;
    for (const QByteArray &raw : pdf.mid(xrefAt + 4, trailerAt - xrefAt - 4).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Two fields open a subsection and give its first object number; three fields are an
        // entry, which takes the next number. Headers keep object -1, which tells them from free
        // entries when the table is written.
        if (parts.size() == 2) {
            next = parts[0].toInt();
            lines.append({line, false, 0, -1});
        } else if (parts.size() == 3) {
            XrefLine e{line, parts[2] == "n", parts[0].toLongLong(), next++};
            if (e.inUse && (e.offset <= 0 || e.offset >= xrefAt))
                return pdf;
            lines.append(e);
        } else {
            return pdf;
        }
    }
    QList<qsizetype> starts;
    for (const XrefLine &l : lines)
        if (l.inUse)
            starts.append(l.offset);
    if (starts.isEmpty())
        return pdf;
    // The table is ordered by object number, not by position. Sorted offsets let each object run
    // up to the next one, and the last up to the table.
    std::sort(starts.begin(), starts.end());

    QByteArray out = pdf.left(starts.front());
    QMap<qsizetype, qsizetype> moved; // old offset -> new offset
    bool changed = false;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i];
        const qsizetype to = i + 1 < starts.size() ? starts[i + 1] : xrefAt;
        // Recorded before the object is appended, so it is the object's new start. If an object at
        // 100 grows by 20 bytes, the next one moves from 400 to 420. Two entries with the same
        // offset share one new position, as the first of them copies nothing.
        moved.insert(from, out.size());
        const QByteArray obj = pdf.mid(from, to - from);
        if (const auto rewritten = rewriteObject(obj)) {
            out += *rewritten;
            changed = true;
        } else {
            out += obj;
        }
    }
    if (!changed)
        return pdf;
    const qsizetype newXref = out.size();
    out += "xref\n";
    for (const XrefLine &l : lines) {
        // An entry must be exactly 20 bytes, hence the ten-digit offset and the space before the
        // line feed: offset 1234 becomes "0000001234 00000 n" plus those two.
        if (l.inUse)
            out += QByteArray::number(moved.value(l.offset)).rightJustified(10, '0') + ' '
                   + l.text.simplified().split(' ')[1] + " n \n";
        else if (l.object >= 0)
            out += l.text.simplified() + " \n";
        else
            out += l.text + '\n';
    }
    out += pdf.mid(trailerAt, sx - trailerAt);
    out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return out;
}
