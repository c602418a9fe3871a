#include "EinvoiceFixtures.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "appcore/WebHelper.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/UblModel.h"
#include "foundation/config/LocalConfig.h"

#include "support/TestEnv.h"

namespace einv_test {

QByteArray referenceFile(const QString &RelativePath)
{
    QFile f(testenv::sharedDir() + QStringLiteral("/testdata/einvoice/") + RelativePath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
}

QString goldenFile(const QString &Name)
{
    QFile f(testenv::sourceDir() + QStringLiteral("/tests/einvoice/golden/") + Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

QString firstElementText(const QString &Xml, const QString &Tag)
{
    const QRegularExpression re(QLatin1Char('<') + QRegularExpression::escape(Tag) + QStringLiteral("(?: [^>]*)?>([^<]*)</") +
                                QRegularExpression::escape(Tag) + QLatin1Char('>'));
    return re.match(Xml).captured(1);
}

Money money(const char *Text) { return Money::fromString(QString::fromLatin1(Text)); }

QStringList authorityRuleErrors(const QString &Xml)
{
    QStringList errors;
    QXmlStreamReader r(Xml);
    QStringList path;
    QString docRef, icv, pih, sellerVat;
    QHash<QString, qint64> legal;
    qint64 lines = 0, subtotalTax = 0;
    QList<qint64> taxTotals;
    int icvCount = 0, pihCount = 0;
    auto cents = [](const QString &T) { return qRound64(T.trimmed().toDouble() * 100); };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.qualifiedName().toString();
            continue;
        }
        if (r.isEndElement()) {
            if (path.last() == QLatin1String("cac:AdditionalDocumentReference"))
                docRef.clear();
            path.removeLast();
            continue;
        }
        if (!r.isCharacters() || r.isWhitespace() || path.size() < 2)
            continue;
        const QString text = r.text().toString();
        const QString tag = path.last(), parent = path.at(path.size() - 2);
        const QString where = path.join(QLatin1Char('/'));
        if (parent == QLatin1String("cac:AdditionalDocumentReference") && tag == QLatin1String("cbc:ID"))
            docRef = text;
        else if (docRef == QLatin1String("ICV") && tag == QLatin1String("cbc:UUID")) {
            icv = text;
            ++icvCount;
        } else if (docRef == QLatin1String("PIH") && tag == QLatin1String("cbc:EmbeddedDocumentBinaryObject")) {
            pih = text;
            ++pihCount;
        } else if (where.contains(QLatin1String("cac:AccountingSupplierParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID")))
            sellerVat = text;
        else if (parent == QLatin1String("cac:InvoiceLine") && tag == QLatin1String("cbc:LineExtensionAmount"))
            lines += cents(text);
        else if (path.size() == 3 && parent == QLatin1String("cac:LegalMonetaryTotal"))
            legal[tag] = cents(text);
        else if (path.size() == 3 && parent == QLatin1String("cac:TaxTotal") && tag == QLatin1String("cbc:TaxAmount"))
            taxTotals << cents(text);
        else if (path.size() == 4 && parent == QLatin1String("cac:TaxSubtotal") && tag == QLatin1String("cbc:TaxAmount"))
            subtotalTax += cents(text);
    }
    if (r.hasError())
        return {QStringLiteral("not well formed: ") + r.errorString()};
    if (icvCount != 1 || !QRegularExpression(QStringLiteral("^[0-9]+$")).match(icv).hasMatch())
        errors << QStringLiteral("ICV not digits: ") + icv;
    if (pihCount != 1 ||
        (pih != ZatcaInitialPIH && !QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]{43}=$")).match(pih).hasMatch()))
        errors << QStringLiteral("PIH neither the initial value nor a hash: ") + pih;
    if (!QRegularExpression(QStringLiteral("^3[0-9]{13}3$")).match(sellerVat).hasMatch())
        errors << QStringLiteral("seller VAT number: ") + sellerVat;
    const qint64 lineExt = legal.value(QStringLiteral("cbc:LineExtensionAmount"));
    const qint64 exclusive = legal.value(QStringLiteral("cbc:TaxExclusiveAmount"));
    const qint64 inclusive = legal.value(QStringLiteral("cbc:TaxInclusiveAmount"));
    const qint64 tax = taxTotals.isEmpty() ? -1 : taxTotals.first();
    if (lineExt != lines)
        errors << QStringLiteral("line amounts %1 against %2").arg(QString::number(lines), QString::number(lineExt));
    if (exclusive != lineExt - legal.value(QStringLiteral("cbc:AllowanceTotalAmount")) +
                         legal.value(QStringLiteral("cbc:ChargeTotalAmount")))
        errors << QStringLiteral("amount without VAT ") + QString::number(exclusive);
    if (taxTotals.size() != 2 || taxTotals.at(0) != taxTotals.at(1) || subtotalTax != tax)
        errors << QStringLiteral("VAT totals");
    if (inclusive != exclusive + tax)
        errors << QStringLiteral("amount with VAT ") + QString::number(inclusive);
    if (legal.value(QStringLiteral("cbc:PayableAmount")) !=
        inclusive - legal.value(QStringLiteral("cbc:PrepaidAmount")) + legal.value(QStringLiteral("cbc:PayableRoundingAmount")))
        errors << QStringLiteral("payable amount");
    return errors;
}

QStringList schemaErrors(const QString &Xml)
{
    QString text = Xml;
    text.replace(QStringLiteral("$QR"), QStringLiteral("AQNBQkM="));
    text.remove(QRegularExpression(
        QStringLiteral("<ext:UBLExtensions>\\s*<ext:UBLExtension></ext:UBLExtension>\\s*</ext:UBLExtensions>\\s*")));
    QStringList errors;
    const QByteArray xsd =
        (testenv::sharedDir() + QStringLiteral("/testdata/einvoice/ubl21-xsd/maindoc/UBL-Invoice-2.1.xsd")).toUtf8();
    xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(pctxt);
    xmlSchemaFreeParserCtxt(pctxt);
    if (!schema)
        return {QStringLiteral("the schema does not load")};
    const QByteArray bytes = text.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        vctxt,
        [](void *user, xmlErrorPtr e) {
            const QString msg = QString::fromUtf8(e->message).trimmed();
            if (!msg.contains(QLatin1String("X509SerialNumber")))
                static_cast<QStringList *>(user)->append(msg);
        },
        &errors);
    if (!doc)
        errors.append(QStringLiteral("not well-formed"));
    else
        xmlSchemaValidateDoc(vctxt, doc);
    xmlSchemaFreeValidCtxt(vctxt);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return errors;
}

bool verifies(const QByteArray &PublicKeyDer, const QByteArray &Data, const QByteArray &Signature)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(PublicKeyDer.constData());
    EVP_PKEY *key = d2i_PUBKEY(nullptr, &p, long(PublicKeyDer.size()));
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = key && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(Signature.constData()),
                                     size_t(Signature.size()), reinterpret_cast<const unsigned char *>(Data.constData()),
                                     size_t(Data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

QString certPem() { return QString::fromLatin1(referenceFile(QStringLiteral("certificates/cert.pem"))).trimmed(); }

QString keyBody()
{
    return QString::fromLatin1(referenceFile(QStringLiteral("certificates/ec-secp256k1-priv-key.pem"))).trimmed();
}

QByteArray certPublicKey()
{
    TSimpleSSL ssl;
    ssl.SetSignData(QString(), certPem(), QString());
    return ssl.ReadPublicKey();
}

QList<QPair<int, QByteArray>> decodeQr(const QString &Payload)
{
    const QByteArray bytes = QByteArray::fromBase64(Payload.toLatin1());
    QList<QPair<int, QByteArray>> fields;
    for (int i = 0; i < bytes.size();) {
        if (i + 2 > bytes.size())
            return {};
        const int tag = quint8(bytes[i]), len = quint8(bytes[i + 1]);
        if (i + 2 + len > bytes.size())
            return {};
        fields.append({tag, bytes.mid(i + 2, len)});
        i += 2 + len;
    }
    return fields;
}

namespace {

void fillAddress(TUblLocation &Loc, const QString &Street, const char *Building, const char *Plot,
                 const QString &District, const char *Postal)
{
    Loc.Street = Street;
    Loc.Building = QString::fromLatin1(Building);
    Loc.Plot_identification = QString::fromLatin1(Plot);
    Loc.city_subdivision = District;
    Loc.city = QStringLiteral("الرياض");
    Loc.Postal_zone = QString::fromLatin1(Postal);
}

void fillSeller(TUBlInvoiceBase &Inv)
{
    TUblEGSUnitInfo &egs = Inv.Egs_info();
    egs.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
    egs.CRN_number = QStringLiteral("1010010000");
    egs.SetVAT_name(QStringLiteral("شركة التوريد المحدودة"));
    egs.SetVAT_number(QStringLiteral("399999999900003"));
    fillAddress(egs.Location(), QStringLiteral("الامير سلطان"), "2322", "2223", QStringLiteral("المربع"), "23333");
}

void fillSale(TUBlInvoiceBase &Inv, TUblInvSubTypeId SubType)
{
    TUblInvoiceData &data = Inv.Data();
    data.PrepareNewInvoice();
    fillSeller(Inv);
    TUblInvoicBasicData &head = *data.FInvData;
    head.FInvSerial = QStringLiteral("SME00001");
    head.FInvCounter = 1;
    head.FIssueDate = QStringLiteral("2024-01-14");
    head.FIssueTime = QStringLiteral("10:26:08");
    head.FInvSubType = {SubType};
    head.FSupportedVatItems->AddItem(QStringLiteral("S"), money("15"));
    TUblInvoiceLine *line = data.FInvLines->AddItem();
    line->FLineId = 1;
    line->FInvoicedQty = 2.5;
    line->FUnitCode = QStringLiteral("PCE");
    line->FItemName = QStringLiteral("قلم رصاص");
    line->FGrossPrice = money("0.125");
    line->FVAT_percent = money("15");
    line->FVAT_Type = QStringLiteral("S");
}

} // namespace

void fillStandardInvoice(TUBlInvoiceBase &Inv)
{
    fillSale(Inv, uistTax);
    TUblCustomerInfo &buyer = *Inv.Data().FCustomer;
    buyer.SetVAT_name(QStringLiteral("Fatoora Samples & Co."));
    buyer.SetVAT_number(QStringLiteral("399999999800003"));
    fillAddress(buyer.Location(), QStringLiteral("صلاح الدين"), "1111", "1223", QStringLiteral("المروج"), "12222");
}

void fillSimplifiedInvoice(TUBlInvoiceBase &Inv) { fillSale(Inv, uistSimplefied); }

QString writeInvoice(TUBlInvoiceBase &Inv)
{
    Inv.Data().CalcTotals();
    QString xml;
    EXPECT_TRUE(Inv.GenerateInvoice(xml));
    return xml;
}

ScopedLocalConfig::ScopedLocalConfig(const QStringList &Lines) : FConfig(std::make_unique<TLocalConfig>())
{
    const QString file = FDir.filePath(QStringLiteral("dukanor.txt"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(Lines.join(QLatin1Char('\n')).toUtf8());
    f.close();
    FConfig->LoadFromFile(file);
    FPrevious = AppLocalConfig;
    AppLocalConfig = FConfig.get();
    FreeHttpObjects();
}

ScopedLocalConfig::~ScopedLocalConfig()
{
    FreeHttpObjects();
    AppLocalConfig = FPrevious;
}

void ScopedLocalConfig::Set(const QString &Key, const QString &Value)
{
    FConfig->SetValue(Key, Value);
    FConfig->Save();
}

} // namespace einv_test
