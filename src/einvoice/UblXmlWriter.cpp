#include "einvoice/UblXmlWriter.h"

#include <cstring>

namespace {

// The bytes a value needs looked at: the escaped ones and those below a space.
constexpr bool needsLook(unsigned C)
{
    return C < 0x20 || C == '&' || C == '<' || C == '>' || C == '"' || C == 0xEF;
}

// Value's UTF-8 bytes P[0..N) escaped into Out (append(const char *, size)); false when the
// canonical form writes them otherwise. Char is a byte, or a UTF-16 unit of a text that is
// all ASCII (each unit its own byte).
template <typename Char, typename Sink>
bool escapeInto(Sink &&Append, const Char *P, qsizetype N, bool Attribute)
{
    bool canonical = true;
    qsizetype plain = 0; // start of the units not yet copied
    const auto copy = [&](qsizetype From, qsizetype To) {
        if constexpr (sizeof(Char) == 1) {
            Append(reinterpret_cast<const char *>(P) + From, To - From);
        } else {
            char buf[256];
            while (From < To) {
                const qsizetype n = qMin<qsizetype>(To - From, qsizetype(sizeof buf));
                for (qsizetype i = 0; i < n; ++i)
                    buf[i] = char(P[From + i]);
                Append(buf, n);
                From += n;
            }
        }
    };
    for (qsizetype i = 0; i < N; ++i) {
        const unsigned c = unsigned(P[i]);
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
            if (i + 2 < N && unsigned(P[i + 1]) == 0xBF && (unsigned(P[i + 2]) == 0xBE || unsigned(P[i + 2]) == 0xBF))
                canonical = false;
            break;
        default:
            // Other control characters are written as they are, and no reader takes them.
            canonical = false;
            break;
        }
        if (!with)
            continue;
        copy(plain, i);
        Append(with, qsizetype(std::strlen(with)));
        plain = i + 1;
    }
    copy(plain, N);
    return canonical;
}

template <typename Sink>
bool escapeText(Sink &&Append, const QString &Value, bool Attribute)
{
    const char16_t *u = reinterpret_cast<const char16_t *>(Value.constData());
    const qsizetype n = Value.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    // A text of ASCII characters is its own UTF-8: no conversion.
    if (ascii)
        return escapeInto(Append, u, n, Attribute);
    const QByteArray utf8 = Value.toUtf8();
    return escapeInto(Append, reinterpret_cast<const unsigned char *>(utf8.constData()), utf8.size(), Attribute);
}

// Two spaces a level, for the deepest levels an invoice has and more.
constexpr char kSpaces[] = "                                                                ";

} // namespace

TUblXmlWriter::TUblXmlWriter() { FOut.reserve(32 * 1024); }

void TUblXmlWriter::Declaration() { append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); }

void TUblXmlWriter::indent(qsizetype Level)
{
    qsizetype n = 2 * Level;
    while (n > 0) {
        const qsizetype k = qMin<qsizetype>(n, qsizetype(sizeof kSpaces - 1));
        FOut.append(kSpaces, size_t(k));
        n -= k;
    }
}

// A child begins: its parent's start tag gets its line end at the first child, the child its
// indent.
void TUblXmlWriter::beginChild()
{
    if (FOpen.empty())
        return;
    TOpenElement &parent = FOpen.back();
    if (!parent.HasChildren) {
        FOut.push_back('\n');
        parent.HasChildren = true;
    }
    indent(qsizetype(FOpen.size()));
}

void TUblXmlWriter::endChild()
{
    if (!FOpen.empty())
        FOut.push_back('\n');
}

qsizetype TUblXmlWriter::Open(const char *Name, const char *RawAttributes)
{
    beginChild();
    TOpenElement e;
    e.At = size();
    const std::string_view name(Name);
    e.Name = qsizetype(name.size());
    FOut.push_back('<');
    append(name);
    if (RawAttributes && *RawAttributes) {
        FOut.push_back(' ');
        append(RawAttributes);
    }
    FOut.push_back('>');
    FOpen.push_back(e);
    return e.At;
}

qsizetype TUblXmlWriter::Open(const QByteArray &Name) { return Open(Name.constData()); }

TTextSpan TUblXmlWriter::Close()
{
    if (FOpen.empty())
        return TTextSpan();
    const TOpenElement e = FOpen.back();
    FOpen.pop_back();
    // Without children the element holds an empty text: start and end tag on one line.
    if (e.HasChildren)
        indent(qsizetype(FOpen.size()));
    // The name as its start tag has it, read where the buffer will not move under it.
    FOut.reserve(FOut.size() + size_t(e.Name) + 3);
    FOut.append("</", 2);
    FOut.append(FOut.data() + e.At + 1, size_t(e.Name));
    FOut.push_back('>');
    const TTextSpan span{e.At, size()};
    endChild();
    return span;
}

TTextSpan TUblXmlWriter::Leaf(const char *Name, const QString &Text) { return Leaf(Name, Text, nullptr, QString()); }

TTextSpan TUblXmlWriter::Leaf(const char *Name, const QString &Text, const char *Attribute, const QString &Value)
{
    const auto sink = [this](const char *P, qsizetype N) { FOut.append(P, size_t(N)); };
    if (openLeaf(Name, Attribute)) {
        FCanonical = escapeText(sink, Value, true) && FCanonical;
        FOut.push_back('"');
    }
    FOut.push_back('>');
    const qsizetype from = size();
    FCanonical = escapeText(sink, Text, false) && FCanonical;
    return closeLeaf(Name, from);
}

TTextSpan TUblXmlWriter::LeafPlain(const char *Name, std::string_view Text, const char *Attribute,
                                   std::string_view Value)
{
    if (openLeaf(Name, Attribute)) {
        append(Value);
        FOut.push_back('"');
    }
    FOut.push_back('>');
    const qsizetype from = size();
    append(Text);
    return closeLeaf(Name, from);
}

bool TUblXmlWriter::openLeaf(const char *Name, const char *Attribute)
{
    beginChild();
    FOut.push_back('<');
    append(Name);
    if (!Attribute)
        return false;
    FOut.push_back(' ');
    append(Attribute);
    FOut.append("=\"", 2);
    return true;
}

TTextSpan TUblXmlWriter::closeLeaf(const char *Name, qsizetype From)
{
    const TTextSpan span{From, size()};
    FOut.append("</", 2);
    append(Name);
    FOut.push_back('>');
    endChild();
    return span;
}

QByteArray TUblXmlWriter::TakeText()
{
    QByteArray out(FOut.data(), qsizetype(FOut.size()));
    FOut.clear();
    return out;
}

bool TUblXmlWriter::AppendEscaped(QByteArray &Out, const QString &Value, bool Attribute)
{
    return escapeText([&Out](const char *P, qsizetype N) { Out.append(P, N); }, Value, Attribute);
}
