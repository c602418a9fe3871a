/*
 * Turns XML bytes into a canonical form with libxml2 and takes digests of it, or of other input,
 * with OpenSSL. XML is parsed into an owned document, may lose some nodes, and is serialised
 * again; the resulting bytes go to TMyHashesClass for the invoice hash. That class finds its
 * algorithm by name in one shared registry, and each hashing call replaces the digest it holds.
 * CanonicalTextHashBase64 goes without the parser and digests ranges of the bytes as they are
 * given. Parser, canonicaliser and digest failures are raised as EInvoiceHashError.
 */
#include "einvoice/InvoiceHash.h"

#include <QFile>
#include <QIODevice>
#include <memory>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

namespace {

const char *const kNsExt = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
const char *const kNsCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const char *const kNsCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// The document owns its nodes, so an xmlNode pointer taken from it is valid only while the DocPtr
// lives.
struct DocFree
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct CtxtFree
{
    void operator()(xmlParserCtxt *c) const { xmlFreeParserCtxt(c); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Compares the namespace URI and not the prefix: an invoice that binds another prefix to the same
// URI is still recognised, and an element without a namespace does not match.
bool isElement(const xmlNode *n, const char *Ns, const char *Name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           xmlStrEqual(n->ns->href, BAD_CAST Ns) && xmlStrEqual(n->name, BAD_CAST Name);
}

QString elementText(xmlNode *n)
{
    // libxml2 hands over a copy that must be released with xmlFree. The text is not trimmed, so
    // blanks around a value make it a different value.
    xmlChar *c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(c));
    xmlFree(c);
    return s;
}

// The text read into a document, blanks kept, nothing fetched from the network, no error
// printed; a text that is not well-formed raises with the parser's message.
DocPtr readDocument(const QByteArray &Xml)
{
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw EInvoiceHashError(QStringLiteral("The XML reader cannot be made"));
    DocPtr doc(xmlCtxtReadMemory(ctxt.get(), Xml.constData(), int(Xml.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !ctxt->wellFormed) {
        // The error belongs to the context, so its text is copied into a QString before the throw
        // unwinds and frees the context.
        const xmlError *e = xmlCtxtGetLastError(ctxt.get());
        const QString msg = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("unknown error");
        // Both values go into one arg call as strings, so a "%1" or "%2" inside the parser's
        // message is not taken for a marker.
        throw EInvoiceHashError(QStringLiteral("The XML cannot be read (line %1): %2").arg(QString::number(e ? e->line : 0), msg));
    }
    return doc;
}

QString qualifiedName(const xmlNode *n)
{
    const QString local = QString::fromUtf8(reinterpret_cast<const char *>(n->name));
    if (n->ns && n->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char *>(n->ns->prefix)) + QLatin1Char(':') + local;
    return local;
}

// Searches in document order, each element before its children and these before its next sibling,
// and gives the first match. A name matches with or without its prefix: "ID" finds a cbc:ID, while
// "cbc:ID" needs that very prefix in the document.
xmlNode *findElement(xmlNode *n, const QString &Name)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (qualifiedName(n) == Name || QString::fromUtf8(reinterpret_cast<const char *>(n->name)) == Name)
            return n;
        if (xmlNode *found = findElement(n->children, Name))
            return found;
    }
    return nullptr;
}

// Visibility of a node for canonicalising one element with its content.
int inSubtree(void *Top, xmlNode *Node, xmlNode *Parent)
{
    // For a namespace declaration libxml2 passes an xmlNs cast to xmlNode, which has no parent
    // link to follow; the climb must then start at Parent.
    const xmlNode *n = (Node == nullptr || Node->type == XML_NAMESPACE_DECL) ? Parent : Node;
    for (; n; n = n->parent)
        if (n == Top)
            return 1;
    return 0;
}

QByteArray canonicalise(xmlDoc *Doc, bool Exclusive, bool WithComments, xmlNode *Top,
                        const QStringList &InclusivePrefixes)
{
    std::vector<QByteArray> prefixes;
    std::vector<xmlChar *> prefixPtrs;
    for (const QString &p : InclusivePrefixes)
        prefixes.push_back(p.toUtf8());
    // Pointers are taken only after the first loop has filled the vector; prefixes owns the bytes
    // and must outlive the xmlC14NExecute call.
    for (QByteArray &p : prefixes)
        prefixPtrs.push_back(reinterpret_cast<xmlChar *>(p.data()));
    // libxml2 reads the list up to a null pointer.
    prefixPtrs.push_back(nullptr);

    xmlOutputBuffer *out = xmlAllocOutputBuffer(nullptr);
    if (!out)
        throw EInvoiceHashError(QStringLiteral("The canonical form cannot be written"));
    const int mode = Exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_1;
    // Without a Top no callback is passed and the whole document is written. The prefix list has a
    // meaning in exclusive mode only.
    const int rc = xmlC14NExecute(Doc, Top ? inSubtree : nullptr, Top, mode,
                                  Exclusive && !InclusivePrefixes.isEmpty() ? prefixPtrs.data() : nullptr,
                                  WithComments ? 1 : 0, out);
    // The bytes are copied before the close, which frees the buffer, and the close comes before
    // the throw, so a failure does not leak it.
    QByteArray result;
    if (rc >= 0)
        result = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(out)),
                            int(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    if (rc < 0)
        throw EInvoiceHashError(QStringLiteral("The XML cannot be canonicalised"));
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------

void THashCLassRegisterar::RegisterClass(const QString &Name, const QString &LibraryName)
{
    // The two lists run in parallel: a name and its library name share one index. Of a name
    // registered twice, the first entry is found.
    FNames.append(Name);
    FLibraryNames.append(LibraryName);
}

// Null both for an unregistered name and for a digest the library does not have; the name is
// compared with its letter case.
const evp_md_st *THashCLassRegisterar::ClassByName(const QString &Name) const
{
    const int i = FNames.indexOf(Name);
    if (i < 0)
        return nullptr;
    return EVP_get_digestbyname(FLibraryNames.at(i).toLatin1().constData());
}

QStringList THashCLassRegisterar::Names() const { return FNames; }

THashCLassRegisterar &HashClassRegisterar()
{
    // Built once, at the first call; callers share this one object.
    static THashCLassRegisterar registrar = [] {
        THashCLassRegisterar r;
        // SHA-0 and the Keccak digests are offered only where the library has them.
        const char *const pairs[][2] = {
            {"SHA-0", "SHA0"},         {"SHA-1", "SHA1"},         {"SHA-224", "SHA224"},
            {"SHA-256", "SHA256"},     {"SHA-384", "SHA384"},     {"SHA-512", "SHA512"},
            {"SHA-512/224", "SHA512-224"}, {"SHA-512/256", "SHA512-256"}, {"Keccak-224", "KECCAK-224"},
            {"Keccak-256", "KECCAK-256"}, {"Keccak-384", "KECCAK-384"}, {"Keccak-512", "KECCAK-512"},
            {"SHA3-224", "SHA3-224"},  {"SHA3-256", "SHA3-256"},  {"SHA3-384", "SHA3-384"},
            {"SHA3-512", "SHA3-512"},  {"SHAKE128", "SHAKE128"},  {"SHAKE256", "SHAKE256"}};
        for (const auto &p : pairs)
            r.RegisterClass(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return r;
    }();
    return registrar;
}

// The result of ByHashName is dropped, so an unknown name shows only when the first hashing call
// raises.
TMyHashesClass::TMyHashesClass(const QString &HashName) { ByHashName(HashName); }

bool TMyHashesClass::ByHashName(const QString &Name)
{
    FHash = HashClassRegisterar().ClassByName(Name);
    // A digest taken with the previous algorithm must not be read as one of the new.
    FDigest.clear();
    return FHash != nullptr;
}

void TMyHashesClass::Digest(const QByteArray &Bytes)
{
    if (!FHash)
        throw EInvoiceHashError(QStringLiteral("No digest is chosen"));
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(Bytes.constData(), size_t(Bytes.size()), md, &len, FHash, nullptr))
        throw EInvoiceHashError(QStringLiteral("The digest cannot be taken"));
    // Only the len bytes written are kept, 32 of them for SHA-256. A failure above leaves the
    // earlier digest in place.
    FDigest = QByteArray(reinterpret_cast<const char *>(md), int(len));
}

TMyHashesClass &TMyHashesClass::HashStream(QIODevice *Stream)
{
    // No stream counts as empty input; an open one is read from its current position.
    Digest(Stream ? Stream->readAll() : QByteArray());
    return *this;
}

TMyHashesClass &TMyHashesClass::HashFile(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInvoiceHashError(QStringLiteral("Cannot open file \"%1\"").arg(FileName));
    return HashStream(&f);
}

TMyHashesClass &TMyHashesClass::HashString(const QString &Text)
{
    Digest(Text.toUtf8());
    return *this;
}

TMyHashesClass &TMyHashesClass::HashAnsiString(const QByteArray &Bytes)
{
    Digest(Bytes);
    return *this;
}

TMyHashesClass &TMyHashesClass::HashWideString(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size() * 2);
    // Low byte first on any machine, without a byte order mark: U+0645 gives 45 06, where
    // HashString would digest its UTF-8 bytes D9 85.
    for (QChar c : Text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    Digest(bytes);
    return *this;
}

QString TMyHashesClass::GetAsHexString() const
{
    const QString hex = QString::fromLatin1(FDigest.toHex());
    return LowerHexCase ? hex : hex.toUpper();
}

QString TMyHashesClass::EncodeBase64(const QByteArray &Bytes) { return QString::fromLatin1(Bytes.toBase64()); }

// ---------------------------------------------------------------------------------------

QByteArray CanonicalXML(const QByteArray &Xml, bool Exclusive, bool WithComments, const QString &StartElementName,
                        const QStringList &InclusivePrefixes)
{
    DocPtr doc = readDocument(Xml);
    xmlNode *top = nullptr;
    // The start element counts in exclusive mode only; otherwise its name is ignored and the whole
    // document is written.
    if (Exclusive && !StartElementName.isEmpty()) {
        top = findElement(xmlDocGetRootElement(doc.get()), StartElementName);
        if (!top)
            return QByteArray(); // the element is not there: nothing to canonicalise
    }
    return canonicalise(doc.get(), Exclusive, WithComments, top, InclusivePrefixes);
}

// Hashes the invoice without its UBLExtensions, Signature and QR reference, looked for among the
// root's direct children only. The blank text around a removed element stays and counts, so line
// breaks added along with such an element change the hash.
QString CalcInvoiceHashBase64Encode(const QByteArray &Xml)
{
    DocPtr doc = readDocument(Xml);
    xmlNode *root = xmlDocGetRootElement(doc.get());
    for (xmlNode *n = root ? root->children : nullptr; n;) {
        // Taken first, because n may be freed below.
        xmlNode *next = n->next;
        bool cut = isElement(n, kNsExt, "UBLExtensions") || isElement(n, kNsCac, "Signature");
        if (!cut && isElement(n, kNsCac, "AdditionalDocumentReference")) {
            for (xmlNode *c = n->children; c; c = c->next)
                if (isElement(c, kNsCbc, "ID")) {
                    // The first cbc:ID alone decides: a reference with the ID "QR" goes, one with
                    // another ID or none stays.
                    cut = elementText(c) == QLatin1String("QR");
                    break;
                }
        }
        if (cut) {
            // xmlFreeNode does not detach the node; without the unlink the tree would still point
            // at freed memory.
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        }
        n = next;
    }
    const QByteArray c14n = canonicalise(doc.get(), false, false, nullptr, {});
    return TMyHashesClass(QStringLiteral("SHA-256")).HashAnsiString(c14n).GetBase64Encode();
}

// Each part is a half-open range of byte offsets, digested in the order given as if joined: of
// "abcdef" the parts {0,2} and {4,6} give the hash of "abef". An empty range adds nothing.
QString CanonicalTextHashBase64(const QByteArray &Text, std::initializer_list<std::pair<qsizetype, qsizetype>> Parts)
{
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw EInvoiceHashError(QStringLiteral("The digest cannot be taken"));
    for (const auto &[from, to] : Parts) {
        // The bounds are tested before the update, so a bad range raises before any byte outside
        // Text is read; to may equal the size.
        if (from < 0 || to < from || to > Text.size() ||
            EVP_DigestUpdate(ctx.get(), Text.constData() + from, size_t(to - from)) != 1)
            throw EInvoiceHashError(QStringLiteral("The digest cannot be taken"));
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1)
        throw EInvoiceHashError(QStringLiteral("The digest cannot be taken"));
    return TMyHashesClass::EncodeBase64(QByteArray(reinterpret_cast<const char *>(md), int(len)));
}
