#include "reportengine/PdfTextLayer.h"

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QList>
#include <QRegularExpression>

namespace {

// A document of the shape Qt writes: numbered objects, a classic cross-reference table and
// a trailer. Object 2 is a font's character map.
QByteArray makePdf(const QByteArray &cmap)
{
    const QByteArrayList objects{
        "1 0 obj\n<< /Type /Catalog >>\nendobj\n",
        "2 0 obj\n<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream\nendobj\n",
        "3 0 obj\n<< /Type /Font /ToUnicode 2 0 R >>\nendobj\n",
    };
    QByteArray pdf = "%PDF-1.6\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (const QByteArray &o : objects) {
        offsets << pdf.size();
        pdf += o;
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray cmapWith(const QByteArray &mappings)
{
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           + mappings + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

// Every entry of the cross-reference table points at its object's first line.
void expectOffsetsHold(const QByteArray &pdf)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    const qsizetype xref = pdf.mid(sx + 10).split('\n').value(0).toLongLong();
    ASSERT_EQ(pdf.mid(xref, 4), "xref");
    const QByteArrayList lines = pdf.mid(xref).split('\n');
    for (int object = 1; object <= 3; ++object) {
        const QByteArray entry = lines.value(2 + object);
        ASSERT_EQ(entry.size(), 19) << entry.constData(); // 20 bytes with the line end
        EXPECT_TRUE(pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(object) + " 0 obj"));
    }
}

} // namespace

TEST(PdfTextLayer, PresentationFormsMapToTheLettersTheyStandFor)
{
    // Glyphs 5-7 are the final, medial and initial forms of meem, lam and qaf (one range);
    // glyph 8 the lam-alef ligature; glyphs 9-10 an array range; glyph 11 a Latin letter.
    const QByteArray pdf = makePdf(cmapWith("2 beginbfchar\n<0008> <FEFB>\n<000B> <0041>\nendbfchar\n"
                                            "2 beginbfrange\n<0005> <0006> <FEE2>\n<0009> <000A> [<FED7> <FEE4>]\n"
                                            "endbfrange\n"));
    const QByteArray out = RestoreLogicalText(pdf);
    ASSERT_NE(out, pdf);
    expectOffsetsHold(out);
    const QList<std::pair<QByteArray, QByteArray>> expected{
        {"0005", "0645"}, {"0006", "0645"}, // FEE2 and FEE3 are both meem
        {"0008", "06270644"},               // lam-alef: both letters, in drawing order
        {"0009", "0642"}, {"000A", "0645"}, {"000B", "0041"},
    };
    for (const auto &[code, text] : expected)
        EXPECT_TRUE(out.contains("<" + code + "> <" + text + ">")) << code.constData() << "\n" << out.constData();
    EXPECT_FALSE(QString::fromLatin1(out).contains(QRegularExpression("<FE[0-9A-F]{2}>")));
    EXPECT_TRUE(out.contains("begincodespacerange\n<0000> <FFFF>\nendcodespacerange"));
    EXPECT_TRUE(out.contains("endcmap\nCMapName"));
    EXPECT_TRUE(out.contains("trailer\n<< /Size 4 /Root 1 0 R >>"));
}

TEST(PdfTextLayer, DocumentsWithNothingToMendOrOfAnotherShapeComeBackUnchanged)
{
    const QByteArray latin = makePdf(cmapWith("1 beginbfchar\n<0003> <0041>\nendbfchar\n"));
    EXPECT_EQ(RestoreLogicalText(latin), latin);
    const QByteArray broken = makePdf(cmapWith("1 beginbfchar\n<0003> <FEFB>\nendbfchar\n")).replace("startxref", "startxrf");
    EXPECT_EQ(RestoreLogicalText(broken), broken);
    EXPECT_EQ(RestoreLogicalText(QByteArray()), QByteArray());
}
