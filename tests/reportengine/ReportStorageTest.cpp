/*
 * Saves report designs to INI-style text and loads them back through in-memory buffers, checking
 * both the text and the rebuilt objects. Each test works on its own report with a storage engine
 * attached. The bytes one design saves can be loaded into a second, fresh one, and hand-written
 * text can be loaded the same way. The cases run from the layout of an empty report, through a
 * full round trip, to old or damaged input and the numbering of field keys.
 */
#include "TestFields.h"

#include "reportengine/ReportStorage.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace report;
using test::TextField;

namespace {

struct Design {
    std::unique_ptr<TVReportBase> report = std::make_unique<TVReportBase>();
    Design()
    {
        // Must run before a field is added or loaded: the tests cast the fields they get back to
        // TextField.
        test::registerTestFields();
        CreateReportStorage_Ini(true, report.get());
    }
    QByteArray save()
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        report->SaveToStream(buf);
        return buf.data();
    }
    void load(const QByteArray &text)
    {
        // QBuffer needs a non-const array. The copy is declared before the buffer so that it
        // outlives it.
        QByteArray copy = text;
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        report->LoadFromStream(buf);
    }
    // Borrowed pointer, null when the field is of another kind. The index counts from 0, while the
    // keys in the text count from 1.
    TextField *text(TVR_Section *sec, int i) { return dynamic_cast<TextField *>(sec->GetFields(i).get()); }
};

// Expects bare LF input; a CR LF already there would end up with two CRs.
QByteArray withCrLf(const char *lines) { return QByteArray(lines).replace("\n", "\r\n"); }

} // namespace

TEST(ReportStorage, EmptyReportWritesEverySectionInOrder)
{
    Design d;
    const QByteArray text = d.save();
    EXPECT_FALSE(text.contains("\r\n\n")) << "every line ends with CR LF";
    const QStringList lines = QString::fromUtf8(text).split("\r\n");
    const QStringList expected{"[REPORT]", "Version=2.0", "DesignLang=0", "Orientation=0", "PaperWidth=210",
                               "PaperHeight=297", "PaperSize=4", "Margins=0.0000, 0.0000, 0.0000, 0.0000",
                               "HEADER=HEADER", "FOOTER=FOOTER", "DETAILS=DETAILS", "", "[HEADER]",
                               "Type=TVR_SectionHeader", "Count=0", "[FOOTER]", "Count=0", "[DETAILS]",
                               "Composed=0", "HEADER=HEADER-1", "FOOTER=FOOTER-1", "DETAILS=DETAILS-1", "",
                               "[HEADER-1]", "Count=0", "[FOOTER-1]", "Count=0", "[DETAILS-1]",
                               "Type=TVR_SectionDetails", "Count=0"};
    qsizetype at = 0;
    for (const QString &line : expected) {
        // Each search starts after the last match, so other lines may stand between the expected
        // ones, and repeats such as "Count=0" must each be found anew.
        const qsizetype found = lines.indexOf(line, at);
        ASSERT_GE(found, 0) << "missing in order: " << line.toStdString() << "\n" << text.toStdString();
        at = found + 1;
    }
    EXPECT_EQ(lines.at(1), "Version=2.0");
    EXPECT_EQ(lines.indexOf("DefFont.Name="), -1) << "empty values are left out";
}

TEST(ReportStorage, DesignRoundTripsFieldForField)
{
    Design d;
    TVR_Page *page = d.report->Page();
    d.report->SetPaperSize(vrpsA5);
    d.report->SetOrientation(vrpoLandscape);
    d.report->SetDesignLang(vrdRightToLeft);
    page->SetMargins({5, 6.25, 7, 8});
    page->GetHeader()->SetFirstPageOnly(true);
    page->GetMainDetails()->SetComposed(true);
    page->GetMainDetails()->SetGroupIndex(2);
    const QStringList texts{"plain", "a;b ; c", "two\r\nlines\nand\rmore", " padded ", "\"quoted\"",
                            QString::fromUtf8("فاتورة رقم ٥"), "back\\slash;", "0x4142", ""};
    TVR_Section *sections[] = {page->GetHeader(), page->GetFooter(), page->GetDetails()};
    int n = 0;
    for (const QString &t : texts) {
        // Deals the nine texts out in turn: 0, 3 and 6 to the header, 1, 4 and 7 to the footer, 2,
        // 5 and 8 to the details.
        TVR_Section *sec = sections[n % 3];
        auto f = std::static_pointer_cast<TextField>(sec->AddField(vrftText));
        ASSERT_TRUE(f);
        f->Text = t;
        // Bounds are written with four decimals, so 30.125 comes back exactly and can be compared
        // with ==.
        f->SetBounds({1.5 + n, 2, 30.125, 4});
        f->SetFieldCode(1600 + n);
        f->SetTag(-n);
        f->SetHorizAlign(vrhfaCenter);
        f->SetVertAlign(vrvfaBottom);
        ++n;
    }
    const QByteArray saved = d.save();

    Design e;
    e.load(saved);
    EXPECT_EQ(e.report->GetPaperSize(), vrpsA5);
    // For A5, 1000 * 2^-(5/2 + 1/4) = 148.65, which rounds to 149. The width stays the short side
    // although the design is landscape.
    EXPECT_EQ(e.report->GetPaperWidth(), 149); // the series formula, rounded
    EXPECT_EQ(e.report->GetOrientation(), vrpoLandscape);
    EXPECT_EQ(e.report->GetDesignLang(), vrdRightToLeft);
    TVR_Page *p2 = e.report->Page();
    EXPECT_EQ(p2->GetMargins(), (TVR_Rect{5, 6.25, 7, 8}));
    EXPECT_TRUE(p2->GetHeader()->GetFirstPageOnly());
    ASSERT_TRUE(p2->GetMainDetails()->GetComposed());
    EXPECT_EQ(p2->GetMainDetails()->GetGroupIndex(), 2);
    TVR_Section *loaded[] = {p2->GetHeader(), p2->GetFooter(), p2->GetDetails()};
    for (int s = 0; s < 3; ++s) {
        // Both sections are read by the same index below, so unequal counts must stop the test
        // here.
        ASSERT_EQ(loaded[s]->GetCount(), sections[s]->GetCount()) << s;
        for (int i = 0; i < loaded[s]->GetCount(); ++i) {
            auto *a = d.text(sections[s], i);
            auto *b = e.text(loaded[s], i);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Text, a->Text);
            EXPECT_EQ(b->GetBounds(), a->GetBounds());
            EXPECT_EQ(b->GetFieldCode(), a->GetFieldCode());
            EXPECT_EQ(b->GetTag(), a->GetTag());
            EXPECT_EQ(b->GetHorizAlign(), vrhfaCenter);
            EXPECT_EQ(b->GetVertAlign(), vrvfaBottom);
        }
    }
    // Saving the loaded design again also catches properties that are not compared one by one
    // above.
    EXPECT_EQ(QString::fromUtf8(e.save()).toStdString(), QString::fromUtf8(saved).toStdString());
}

TEST(ReportStorage, ReadsOldAndDamagedDesigns)
{
    // Comments after ";", the old misspelt key, no paper size, a field without a type, one
    // with a text for a type and one of a type nobody serves: the rest still loads.
    Design d;
    d.load(withCrLf("[REPORT]\n"
                    "PaperWidth=100\n"
                    "PaperHeigh=280\n"
                    "[HEADER]\n"
                    "Count=5\n"
                    "F1-FieldType=8\n"
                    "F1-Tag=5 ;x\n"
                    "F1-Text=0x4142\n"
                    "F2-Tag=1\n"
                    "F3-FieldType=abc\n"
                    "F4-FieldType=15\n"
                    "F5-FieldType=8\n"
                    "F5-Bounds=1, 2\n"
                    "F5-Text=kept;cut\n"));
    EXPECT_EQ(d.report->GetPaperHeight(), 280);
    EXPECT_EQ(d.report->GetPaperWidth(), 100);
    // A new design is 210 by 297 with size 4; without a PaperSize key the loaded measures must
    // stand instead.
    EXPECT_EQ(d.report->GetPaperSize(), vrpsCustom);
    TVR_Section *h = d.report->Page()->GetHeader();
    // Of the five declared fields only F1 and F5 load, and they close up: index 1 is F5.
    ASSERT_EQ(h->GetCount(), 2);
    EXPECT_EQ(d.text(h, 0)->GetTag(), 5);
    EXPECT_EQ(d.text(h, 0)->Text, "AB") << "hex texts of designs without a version";
    // Bounds with only two numbers get 0 for width and height.
    EXPECT_EQ(d.text(h, 1)->GetBounds(), (TVR_Bounds{1, 2, 0, 0}));
    EXPECT_EQ(d.text(h, 1)->Text, "kept");

    Design v;
    // The same hex-like text as above, but the version line makes it literal.
    v.load(withCrLf("[REPORT]\nVersion=2.0\n[HEADER]\nCount=1\nF1-FieldType=8\nF1-Text=0x4142\n"));
    ASSERT_EQ(v.report->Page()->GetHeader()->GetCount(), 1);
    EXPECT_EQ(v.text(v.report->Page()->GetHeader(), 0)->Text, "0x4142");
    EXPECT_EQ(v.report->GetStorageEngine()->FileVersion(), "2.0");
    EXPECT_FALSE(v.report->GetStorageEngine()->IsLoading());
}

TEST(ReportStorage, SecondHeaderFieldUsesItsKey)
{
    Design d;
    TVR_Section *h = d.report->Page()->GetHeader();
    // Left at its defaults; it is there only to push the next field to key F2.
    h->AddField(vrftText);
    h->AddField(vrftText)->SetBounds({3, 4, 5, 6});
    EXPECT_TRUE(d.save().contains("\r\nF2-Bounds=3.0000, 4.0000, 5.0000, 6.0000\r\n"));
}
