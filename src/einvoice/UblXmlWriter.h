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

#include <QByteArray>
#include <QString>
#include <vector>

// A part of a written text: bytes From to To (not included); -1 when there is none.
struct TTextSpan
{
    qsizetype From = -1;
    qsizetype To = -1;
    bool Valid() const { return From >= 0 && To >= From; }
    qsizetype Size() const { return To - From; }
};

class TUblXmlWriter
{
public:
    TUblXmlWriter();

    // The declaration line of a document.
    void Declaration();
    // An element whose content is elements. Attributes are written as given (the root's
    // namespace declarations). Where its start tag begins.
    qsizetype Open(const QByteArray &Name, const QByteArray &RawAttributes = QByteArray());
    // Closes the innermost open element; its span from its start tag to its end tag.
    TTextSpan Close();
    // An element holding a text; the span of the (escaped) text.
    TTextSpan Leaf(const char *Name, const QString &Text);
    TTextSpan Leaf(const char *Name, const QString &Text, const char *Attribute, const QString &Value);
    // The line end after the root element.
    void EndDocument() { FOut.append('\n'); }

    const QByteArray &Text() const { return FOut; }
    QByteArray TakeText() { return std::move(FOut); }
    bool Canonical() const { return FCanonical; }

    // Appends Value escaped as a text (or attribute) value; false when its canonical form
    // is written otherwise.
    static bool AppendEscaped(QByteArray &Out, const QString &Value, bool Attribute);

private:
    struct TOpenElement
    {
        QByteArray Name;
        qsizetype At = 0;
        bool HasChildren = false;
    };
    void beginChild();
    void endChild();
    void indent(qsizetype Level);

    QByteArray FOut;
    std::vector<TOpenElement> FOpen;
    bool FCanonical = true;
};
