#include "einvoice/UblXmlWriter.h"

namespace {

// The bytes a value needs looked at: the escaped ones and those below a space.
constexpr bool needsLook(unsigned char C)
{
    return C < 0x20 || C == '&' || C == '<' || C == '>' || C == '"' || C == 0xEF;
}

} // namespace

TUblXmlWriter::TUblXmlWriter() { FOut.reserve(32 * 1024); }

void TUblXmlWriter::Declaration() { FOut.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); }

void TUblXmlWriter::indent(qsizetype Level)
{
    for (qsizetype i = 0; i < Level; ++i)
        FOut.append("  ", 2);
}

// A child begins: its parent's start tag gets its line end at the first child, the child its
// indent.
void TUblXmlWriter::beginChild()
{
    if (FOpen.empty())
        return;
    TOpenElement &parent = FOpen.back();
    if (!parent.HasChildren) {
        FOut.append('\n');
        parent.HasChildren = true;
    }
    indent(qsizetype(FOpen.size()));
}

void TUblXmlWriter::endChild()
{
    if (!FOpen.empty())
        FOut.append('\n');
}

qsizetype TUblXmlWriter::Open(const QByteArray &Name, const QByteArray &RawAttributes)
{
    beginChild();
    TOpenElement e;
    e.Name = Name;
    e.At = FOut.size();
    FOut.append('<').append(Name);
    if (!RawAttributes.isEmpty())
        FOut.append(' ').append(RawAttributes);
    FOut.append('>');
    const qsizetype at = e.At;
    FOpen.push_back(std::move(e));
    return at;
}

TTextSpan TUblXmlWriter::Close()
{
    if (FOpen.empty())
        return TTextSpan();
    TOpenElement e = std::move(FOpen.back());
    FOpen.pop_back();
    // Without children the element holds an empty text: start and end tag on one line.
    if (e.HasChildren)
        indent(qsizetype(FOpen.size()));
    FOut.append("</").append(e.Name).append('>');
    const TTextSpan span{e.At, FOut.size()};
    endChild();
    return span;
}

TTextSpan TUblXmlWriter::Leaf(const char *Name, const QString &Text) { return Leaf(Name, Text, nullptr, QString()); }

TTextSpan TUblXmlWriter::Leaf(const char *Name, const QString &Text, const char *Attribute, const QString &Value)
{
    beginChild();
    FOut.append('<').append(Name);
    if (Attribute) {
        FOut.append(' ').append(Attribute).append("=\"");
        FCanonical = AppendEscaped(FOut, Value, true) && FCanonical;
        FOut.append('"');
    }
    FOut.append('>');
    TTextSpan span;
    span.From = FOut.size();
    FCanonical = AppendEscaped(FOut, Text, false) && FCanonical;
    span.To = FOut.size();
    FOut.append("</").append(Name).append('>');
    endChild();
    return span;
}

bool TUblXmlWriter::AppendEscaped(QByteArray &Out, const QString &Value, bool Attribute)
{
    const QByteArray utf8 = Value.toUtf8();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    bool canonical = true;
    qsizetype plain = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (!needsLook(c))
            continue;
        const char *with = nullptr;
        switch (c) {
        case '&':
            with = "&amp;";
            break;
        case '<':
            with = "&lt;";
            break;
        case '>':
            with = "&gt;";
            canonical = canonical && !Attribute;
            break;
        case '"':
            with = Attribute ? "&quot;" : nullptr;
            break;
        case '\r':
            with = "&#13;";
            canonical = false;
            break;
        case '\t':
            with = Attribute ? "&#9;" : nullptr;
            canonical = canonical && !Attribute;
            break;
        case '\n':
            with = Attribute ? "&#10;" : nullptr;
            canonical = canonical && !Attribute;
            break;
        case 0xEF:
            // U+FFFE and U+FFFF are no characters of XML.
            if (i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF))
                canonical = false;
            break;
        default:
            // Other control characters are written as they are, and no reader takes them.
            canonical = false;
            break;
        }
        if (!with)
            continue;
        Out.append(utf8.constData() + plain, i - plain);
        Out.append(with);
        plain = i + 1;
    }
    Out.append(utf8.constData() + plain, n - plain);
    return canonical;
}
