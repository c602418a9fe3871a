#pragma once

// The UBL text of an invoice written straight as UTF-8 text, byte for byte as libxml2's
// formatted output writes the same tree: an element whose content is elements has each
// child on its own line indented by two spaces a level, an element holding a text (empty
// too) is written on one line with a start and an end tag, and values are escaped as that
// output escapes them.
//
// The writer also tells whether the text is already in its canonical form (C14N 1.1) apart
// from the XML declaration: the canonical form escapes a carriage return, and a tab, line
// feed or carriage return in an attribute, otherwise than this output does, writes '>' in an
// attribute as it is, and a character XML does not allow makes the text unreadable. A text
// without any of them needs no second reading to be canonicalised.
//
// The text grows in one buffer of its own; names, numbers and codes are written from
// characters, without a QString made for each.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

// A part of a written text: bytes From to To (not included); -1 when there is none.
struct TTextSpan
{
    qsizetype From = -1;
    qsizetype To = -1;
    bool Valid() const { return From >= 0 && To >= From; }
    qsizetype Size() const { return To - From; }
};

// A number written into characters of its own (an amount, a price, a count).
struct TAsciiNumber
{
    char Buf[48];
    int Len = 0;
    std::string_view View() const { return std::string_view(Buf, size_t(Len)); }
    QString ToString() const { return QString::fromLatin1(Buf, Len); }
};

class TUblXmlWriter
{
public:
    TUblXmlWriter();

    // The declaration line of a document.
    void Declaration();
    // An element whose content is elements. Attributes are written as given (the root's
    // namespace declarations). Where its start tag begins.
    qsizetype Open(const char *Name, const char *RawAttributes = nullptr);
    qsizetype Open(const QByteArray &Name);
    // Closes the innermost open element; its span from its start tag to its end tag.
    TTextSpan Close();
    // An element holding a text; the span of the (escaped) text.
    TTextSpan Leaf(const char *Name, const QString &Text);
    TTextSpan Leaf(const char *Name, const QString &Text, const char *Attribute, const QString &Value);
    // The same for a text (and an attribute value) of printable ASCII characters that
    // nothing escapes: numbers, codes and the invoice's fixed words.
    TTextSpan LeafPlain(const char *Name, std::string_view Text, const char *Attribute = nullptr,
                        std::string_view Value = {});
    // The line end after the root element.
    void EndDocument() { FOut.push_back('\n'); }

    QByteArray Text() const { return QByteArray(FOut.data(), qsizetype(FOut.size())); }
    QByteArray TakeText();
    bool Canonical() const { return FCanonical; }

    // Appends Value escaped as a text (or attribute) value; false when its canonical form
    // is written otherwise.
    static bool AppendEscaped(QByteArray &Out, const QString &Value, bool Attribute);

private:
    struct TOpenElement
    {
        qsizetype At = 0;    // where its start tag begins
        qsizetype Name = 0;  // the length of its name
        bool HasChildren = false;
    };
    void beginChild();
    void endChild();
    // A leaf's start tag up to its attribute's value (true: the caller writes the value and
    // its closing quote) or to its name (false, no attribute); then its end tag, the span
    // of its text from From.
    bool openLeaf(const char *Name, const char *Attribute);
    TTextSpan closeLeaf(const char *Name, qsizetype From);
    void indent(qsizetype Level);
    void append(std::string_view Bytes) { FOut.append(Bytes.data(), Bytes.size()); }
    qsizetype size() const { return qsizetype(FOut.size()); }
    // Appends Value escaped; false when its canonical form is written otherwise.
    bool appendEscaped(const QString &Value, bool Attribute);

    std::string FOut;
    std::vector<TOpenElement> FOpen;
    bool FCanonical = true;
};
