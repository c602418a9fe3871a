/*
 * Checks the resource library, a zip archive with entries named TYPE/Id, and the picture helpers.
 * Most TResEngine tests write a small archive of their own into the scratch directory with libzip,
 * open it and compare what the engine returns with the bytes that went in. One test patches zip
 * headers and data byte by byte to see that a damaged archive is refused as a whole, and another
 * compares the packed SQL library with its source folder. The GfxUtils tests decode pictures by
 * extension and resize a bitmap while watching its corners.
 */
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include <zip.h>

#include "foundation/resources/GfxUtils.h"
#include "foundation/resources/ResEngine.h"
#include "support/TestEnv.h"

namespace {

// Returns an empty array when Qt has no writer for the format; the picture test below uses that to
// skip the format.
QByteArray encode(const QImage &img, const char *fmt)
{
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, fmt);
    return data;
}

// Gives each pixel a colour computed from its position, so a shifted, flipped or cropped picture
// does not compare equal. At (3, 2) the colour is red 111, green 106, blue 6. Calling it again
// with the same size gives the same picture, which lets tests use it as the expected value.
QImage sample(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    return img;
}

// A small resource library written for the test: entry name -> bytes.
QString writeLibrary(const QString &name, const std::map<std::string, QByteArray> &entries)
{
    const QString path = testenv::scratchDir() + QLatin1Char('/') + name;
    // Starts from nothing, so entries from an earlier run cannot remain in the archive.
    QFile::remove(path);
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    for (const auto &[entry, data] : entries) {
        // The final 0 tells libzip not to free the buffer. It does not copy it either and reads it
        // only in zip_close, so the caller's map must keep the bytes alive until then.
        zip_source_t *src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        EXPECT_GE(zip_file_add(za, entry.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // This is where the archive is really written; before it, the entries are only queued.
    EXPECT_EQ(zip_close(za), 0);
    return path;
}

} // namespace

TEST(ResEngine, FindsResourcesWithoutRegardToCase)
{
    const QByteArray bmp = encode(sample(4, 3), "BMP");
    const QByteArray jpg = encode(sample(8, 8), "JPG");
    const QString lib = writeLibrary(QStringLiteral("res1.dll"), {
        {"QUERY/Help_Check", QByteArray("SELECT 1;\r\nSELECT 2;\r\n")},
        {"TEXT/Agent", QStringLiteral("LoginStyle=1\nاسم=قيمة").toUtf8()},
        {"BMP/BG_TEST", bmp},
        {"JPG/ONLY_JPG", jpg},
        {"QUERY/Empty", QByteArray()},
    });
    TResEngine res(lib);
    ASSERT_TRUE(res.IsLoaded());
    // Neither the id nor the type depends on case, in whatever combination they are spelled.
    for (const auto &[id, type] : {std::pair{"Help_Check", "QUERY"}, {"help_check", "query"}, {"HELP_CHECK", "Query"}})
        EXPECT_TRUE(res.FindResource(QString::fromLatin1(id), QString::fromLatin1(type))) << id << type;
    // The type is part of the lookup: the same id under another type is not a match.
    EXPECT_FALSE(res.FindResource(QStringLiteral("Help_Check"), QStringLiteral("TEXT")));
    EXPECT_FALSE(res.FindResource(QStringLiteral("Nothing"), QStringLiteral("QUERY")));

    QStringList lines;
    // The return value keeps the text with its CR LF, while the list gets the lines without their
    // ends and without an empty line for the final break.
    EXPECT_EQ(res.LoadStrings(lines, QStringLiteral("help_check"), QStringLiteral("query")),
              QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2;")}));
    EXPECT_EQ(res.LoadText(QStringLiteral("agent")), QStringLiteral("LoginStyle=1\nاسم=قيمة"));
    EXPECT_EQ(res.LoadString(QStringLiteral("Missing"), QStringLiteral("QUERY")), QString());

    QIODevice *s = res.LoadResource(QStringLiteral("EMPTY"), QStringLiteral("QUERY"));
    ASSERT_NE(s, nullptr); // present but empty is not missing
    EXPECT_EQ(s->size(), 0);
    EXPECT_EQ(res.LoadResource(QStringLiteral("Missing"), QStringLiteral("QUERY")), nullptr);

    const QImage fromBmp = res.GetResourceBmp(QStringLiteral("bg_test"));
    EXPECT_EQ(fromBmp.size(), QSize(4, 3));
    // Converted first because the BMP decoder may choose another pixel format, and the comparison
    // is meant for the colours.
    EXPECT_EQ(fromBmp.convertToFormat(QImage::Format_RGB32), sample(4, 3));
    // Only a JPG resource of that name: the bitmap loader falls back to it.
    EXPECT_EQ(res.GetResourceBmp(QStringLiteral("ONLY_JPG")).size(), QSize(8, 8));
    EXPECT_EQ(res.GetResourceJpg(QStringLiteral("only_jpg")).size(), QSize(8, 8));
    // A load that finds nothing must leave the caller's picture alone, so its size is checked
    // afterwards.
    QImage untouched(2, 2, QImage::Format_RGB32);
    untouched.fill(Qt::red);
    res.LoadResourceBmp(untouched, QStringLiteral("NOPE"));
    EXPECT_EQ(untouched.size(), QSize(2, 2));
}

TEST(ResEngine, NamedSqlScripts)
{
    // Each line stands for one rule of the script cleaner: block, line and hash comments, a
    // comment mark inside quotes, a comment after a statement, a blank line, and a quoted value
    // running over several lines.
    const QByteArray script = "/* header\r\n   block */\r\n"
                              "-- a line comment\r\n"
                              "SELECT ItemName$LangChar, '-- kept' FROM t -- trailing stays\r\n"
                              "\r\n"
                              "# hash comment\r\n"
                              "WHERE x = '$langchar' AND y=$LANGCHAR;\r\n"
                              // A value written over lines is data: its CR LF, its line that
                              // looks like a comment and its blank line stay as they are.
                              "INSERT INTO n VALUES ('a\r\n# b\r\n\r\n c\r');\r\n";
    const QString lib = writeLibrary(QStringLiteral("res3.dll"), {{"QUERY/RepTest", script}});
    // Besides dropping comment and blank lines, LoadSql turns CR LF into LF outside quotes and
    // removes the final line break. The $LangChar marks are left as they are; replacing them is
    // the work of GetSql.
    TResEngine res(lib);
    // Comments go, the trailing comment of a statement line and quoted text stay.
    EXPECT_EQ(res.LoadSql(QStringLiteral("reptest")),
              QStringLiteral("SELECT ItemName$LangChar, '-- kept' FROM t -- trailing stays\n"
                             "WHERE x = '$langchar' AND y=$LANGCHAR;\n"
                             "INSERT INTO n VALUES ('a\r\n# b\r\n\r\n c\r');"));
    // Here %1 stands where the script has $LangChar in three spellings. All of them are replaced,
    // even inside quotes, so with 'A' the first column becomes ItemNameA.
    const QString body = QStringLiteral("SELECT ItemName%1, '-- kept' FROM t -- trailing stays\n"
                                        "WHERE x = '%1' AND y=%1;\n"
                                        "INSERT INTO n VALUES ('a\r\n# b\r\n\r\n c\r');");
    EXPECT_EQ(res.GetSql(QStringLiteral("RepTest"), QLatin1Char('A')), body.arg(QLatin1Char('A')));
    EXPECT_EQ(res.GetSql(QStringLiteral("REPTEST"), QLatin1Char('L')), body.arg(QLatin1Char('L')));
    // The raw form skips the cleaning: comments and CR LF come back as stored.
    EXPECT_EQ(res.GetRawSql(QStringLiteral("RepTest")), QString::fromUtf8(script));
    // An unknown name and an empty one both give an empty string, so a caller has to test for
    // empty text before running it.
    for (const QString &missing : {QStringLiteral("NoSuchScript"), QString()}) {
        EXPECT_EQ(res.GetSql(missing, QLatin1Char('A')), QString());
        EXPECT_EQ(res.GetRawSql(missing), QString());
    }
    // An engine without a library can still be asked and answers as if the script did not exist.
    TResEngine none(QStringLiteral("/no/such/Dukanor.dll"));
    EXPECT_EQ(none.GetSql(QStringLiteral("RepTest"), QLatin1Char('A')), QString());

    QString msg;
    // Success leaves the message empty; on failure it carries the text with the path that was
    // tried.
    EXPECT_TRUE(CheckQueryDll(testenv::sqlLibraryFile(), msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(CheckQueryDll(QStringLiteral("/no/such/Dukanor.dll"), msg));
    EXPECT_EQ(msg, QStringLiteral("File /no/such/Dukanor.dll not found"));
    EXPECT_TRUE(ProgQueryDllPath().endsWith(QStringLiteral("/Dukanor.dll")));
}

// The program's one library is read by the saves of every connection, tills saving on
// threads of their own at once: each read gives the entry's own bytes, stored or packed.
TEST(ResEngine, ThreadsReadingAtOnceEachGetTheirEntry)
{
    // Well over 100,000 bytes of varying numbers, so an entry is large enough for reads to
    // overlap, and bytes taken from a wrong position do not match. The sequence starts "0", line
    // break, "7919", space, and a line break follows every thirteenth number.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += QByteArray::number(i * 7919 % 100003) + (i % 13 ? ' ' : '\n');
    const std::map<std::string, QByteArray> entries = {
        {"QUERY/Small", "CALL RebuildDocstock($DocId, $AllowNegativeStock, $NewRowsOnly);"},
        {"QUERY/Big", big},
        {"TEXT/Other", QByteArray(3000, 'x') + big.left(5000)}};
    const QString lib = writeLibrary(QStringLiteral("res4.dll"), entries);
    // One const engine serves all the threads without a lock in the test, so ResourceBytes has to
    // cope with simultaneous calls by itself.
    const TResEngine res(lib);
    ASSERT_TRUE(res.IsLoaded());
    constexpr int Threads = 8, Reads = 150;
    std::atomic<int> wrong{0}, ready{0};
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing t. Everything else
    // is captured by reference and outlives the threads, since they are joined before the test
    // ends.
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            // Holds each thread until all eight have started; otherwise the first could finish its
            // reads before the last begins, and nothing would overlap.
            while (ready.load() < Threads)
                std::this_thread::yield();
            for (int r = 0; r < Reads; ++r) {
                auto it = entries.begin();
                // Spreads the threads over the three entries and moves each one on with every
                // read. Thread 4 begins at (4 + 0) % 3 = 1, which is QUERY/Small in the map's
                // sorted order, then goes to TEXT/Other.
                std::advance(it, (t + r) % int(entries.size()));
                const QString name = QString::fromStdString(it->first);
                bool found = false;
                // The entry name is split at the slash: for TEXT/Other the id is "Other" and the
                // type "TEXT". Mismatches are counted and judged once after the join.
                if (res.ResourceBytes(name.section(QLatin1Char('/'), 1), name.section(QLatin1Char('/'), 0, 0), &found) !=
                        it->second ||
                    !found)
                    ++wrong;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ResEngine, ImageStripIsCutIntoSquaresWithMagentaTransparent)
{
    // The squares take their side from the strip's height, so 48 by 16 gives three pictures of 16
    // by 16. The marked pixel at (47, 15) lands in the third one at (47 - 32, 15) = (15, 15).
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    strip.setPixel(47, 15, qRgb(255, 0, 255));
    const QString lib = writeLibrary(QStringLiteral("res2.dll"), {{"BMP/BMP_DB16", encode(strip, "BMP")}});
    TResEngine res(lib);
    // Starts with one picture in the list: a result of three and not four shows that loading
    // replaces the contents.
    QList<QImage> list{QImage(1, 1, QImage::Format_RGB32)};
    res.LoadResourceImageList(list, QStringLiteral("bmp_db16"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(list[0].pixel(0, 0)), 0);
    // The blue neighbour stays opaque, so only the magenta pixels were made transparent.
    EXPECT_EQ(qAlpha(list[0].pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(list[2].pixel(15, 15)), 0);
    res.LoadResourceImageList(list, QStringLiteral("missing"));
    EXPECT_EQ(list.size(), 3); // no strip, list left as it was
}

TEST(ResEngine, MissingOrBrokenLibraryIsNotLoaded)
{
    const QString broken = testenv::scratchDir() + QStringLiteral("/broken.dll");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a zip archive");
    f.close();
    // An empty name, a path that does not exist and a file that is no archive must all behave
    // alike: nothing loaded, and lookups that return empty results instead of failing.
    for (const QString &name : {QString(), QStringLiteral("/no/such/Dukanor.dll"), broken}) {
        TResEngine res(name);
        EXPECT_FALSE(res.IsLoaded());
        EXPECT_FALSE(res.FindResource(QStringLiteral("Help_Check"), QStringLiteral("QUERY")));
        EXPECT_EQ(res.LoadResource(QStringLiteral("Help_Check"), QStringLiteral("QUERY")), nullptr);
        EXPECT_EQ(res.LoadText(QStringLiteral("X")), QString());
    }
}

// Damages a copy of a packed library. Offsets come from the zip headers themselves.
namespace damage {

// Reads four bytes, lowest first, as zip stores its numbers: 50 4B 03 04 gives 0x04034B50. Each
// byte passes through quint8 because a signed char above 0x7F would otherwise fill the upper bits
// with ones. The caller must make sure that at + 3 is inside the array.
quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}
// The two-byte counterpart, used for the method and for the name and extra field lengths.
quint16 u16(const QByteArray &b, qsizetype at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }
// Overwrites four bytes in place, lowest first, so the array keeps its length and other offsets
// stay valid: 0x7FFFFFF0 is written as F0 FF FF 7F.
void put32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
// Offset of the local header and of the central directory header of an entry.
qsizetype localHeader(const QByteArray &b, const QByteArray &name)
{
    // The fixed part of a local header is 30 bytes, with the name length at 26 and the name right
    // after it. The name is compared too, since the signature is shared by all entries and its
    // bytes could also turn up inside packed data.
    for (qsizetype at = b.indexOf("PK\x03\x04"); at >= 0; at = b.indexOf("PK\x03\x04", at + 1))
        if (b.mid(at + 30, u16(b, at + 26)) == name)
            return at;
    return -1;
}
// The same search over the directory at the end of the archive, whose headers have a fixed part of
// 46 bytes and the name length at 28. Gives -1 when the name is not there.
qsizetype centralHeader(const QByteArray &b, const QByteArray &name)
{
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0; at = b.indexOf("PK\x01\x02", at + 1))
        if (b.mid(at + 46, u16(b, at + 28)) == name)
            return at;
    return -1;
}
// The data follows the 30 fixed bytes, the name and the extra field, whose length is at 28. For
// QUERY/Stored, a name of 12 bytes, with no extra field that is local + 42.
qsizetype dataStart(const QByteArray &b, qsizetype local) { return local + 30 + u16(b, local + 26) + u16(b, local + 28); }

} // namespace damage

TEST(ResEngine, DamagedLibraryIsRefused)
{
    // One stored and one deflated script.
    const QString lib = testenv::scratchDir() + QStringLiteral("/sound.dll");
    QFile::remove(lib);
    const QByteArray stored = "SELECT 'stored entry text';\n";
    // A 25-byte line repeated 40 times: 1000 bytes that deflate can shrink well.
    const QByteArray packed = QByteArray("SELECT 'deflated entry';\n").repeated(40);
    {
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(lib).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(za, nullptr);
        const zip_int64_t a = zip_file_add(za, "QUERY/Stored", zip_source_buffer(za, stored.constData(), stored.size(), 0), 0);
        const zip_int64_t b = zip_file_add(za, "QUERY/Packed", zip_source_buffer(za, packed.constData(), packed.size(), 0), 0);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        // The methods are set explicitly so that both ways of reading an entry are covered,
        // whatever libzip would pick by itself.
        zip_set_file_compression(za, zip_uint64_t(a), ZIP_CM_STORE, 0);
        zip_set_file_compression(za, zip_uint64_t(b), ZIP_CM_DEFLATE, 9);
        ASSERT_EQ(zip_close(za), 0);
    }
    QFile in(lib);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    in.close();
    {
        TResEngine res(lib);
        // The undamaged archive has to load first; without this, the refusals further down could
        // have some other cause.
        ASSERT_TRUE(res.IsLoaded());
        EXPECT_FALSE(res.IsDamaged());
        EXPECT_EQ(res.ResourceBytes(QStringLiteral("Packed"), QStringLiteral("QUERY")), packed);
    }

    using namespace damage;
    // Offsets are found once in the sound bytes and hold for the copies too, because the damage
    // either overwrites in place or cuts off the end.
    const qsizetype storedLocal = localHeader(sound, "QUERY/Stored");
    const qsizetype packedLocal = localHeader(sound, "QUERY/Packed");
    ASSERT_GE(storedLocal, 0);
    ASSERT_GE(packedLocal, 0);
    // Offset 8 of the local header holds the compression method. This confirms the entry was
    // really deflated, so the case meant for packed data does not test a stored one.
    ASSERT_EQ(u16(sound, packedLocal + 8), ZIP_CM_DEFLATE);
    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
    };
    // The cases range from changed content, through sizes that disagree between the headers or
    // agree but are false, to a cut that goes into the end record, which is at least 22 bytes
    // long.
    const std::vector<Case> cases = {
        {"a flipped byte in a stored entry",
         [&](QByteArray &b) { b[dataStart(b, storedLocal) + 10] = char(b[dataStart(b, storedLocal) + 10] ^ 0x20); }},
        {"a flipped byte in a deflated entry",
         [&](QByteArray &b) { b[dataStart(b, packedLocal) + 5] = char(b[dataStart(b, packedLocal) + 5] ^ 0x01); }},
        {"a wrong size in the directory only",
         [&](QByteArray &b) { put32(b, centralHeader(b, "QUERY/Stored") + 24, 0x7FFFFFF0); }},
        {"a huge size in the directory and the entry's header",
         [&](QByteArray &b) {
             // The uncompressed size is at 24 in the directory header and at 22 in the local one.
             // Both get the same false value, so comparing the headers with each other is not
             // enough to notice it.
             put32(b, centralHeader(b, "QUERY/Packed") + 24, 0xFFFFFFF0);
             put32(b, packedLocal + 22, 0xFFFFFFF0);
         }},
        {"a shorter size in both headers of a stored entry",
         [&](QByteArray &b) {
             // For a stored entry the packed and unpacked sizes are equal, so all four size fields
             // drop together, here from 28 to 27. The headers then agree, and the checksum made
             // over 28 bytes is what no longer fits.
             const quint32 n = u32(b, storedLocal + 22) - 1;
             for (qsizetype at : {storedLocal + 18, storedLocal + 22})
                 put32(b, at, n);
             const qsizetype c = centralHeader(b, "QUERY/Stored");
             put32(b, c + 20, n);
             put32(b, c + 24, n);
         }},
        {"the file cut short", [](QByteArray &b) { b.chop(10); }},
    };
    const QString bad = testenv::scratchDir() + QStringLiteral("/Dukanor.dll");
    for (const Case &c : cases) {
        // A fresh copy for each case, so damages do not add up.
        QByteArray bytes = sound;
        c.damage(bytes);
        // Makes sure the case really altered the bytes; an unchanged archive would load and the
        // failure would point at the engine.
        ASSERT_NE(bytes, sound) << c.what;
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closing flushes the bytes to disk before the engine opens the same path.
        out.close();
        TResEngine res(bad);
        EXPECT_FALSE(res.IsLoaded()) << c.what;
        // IsDamaged separates a file that exists but cannot be used from one that is absent;
        // CheckQueryDll words its message accordingly.
        EXPECT_TRUE(res.IsDamaged()) << c.what;
        // Holds even where the damage is in the other entry: one bad entry makes the whole library
        // unusable.
        EXPECT_TRUE(res.LoadSql(QStringLiteral("Stored")).isEmpty()) << c.what;
        QString msg;
        EXPECT_FALSE(CheckQueryDll(bad, msg)) << c.what;
        EXPECT_EQ(msg, QStringLiteral("File %1 is damaged").arg(bad)) << c.what;
    }
}

TEST(ResEngine, PackedLibraryHoldsEverySqlSource)
{
    TResEngine res(testenv::sqlLibraryFile());
    ASSERT_TRUE(res.IsLoaded()) << testenv::sqlLibraryFile().toStdString();
    EXPECT_EQ(QFileInfo(testenv::sqlLibraryFile()).fileName(), QStringLiteral("Dukanor.dll"));
    const QString root = testenv::sourceDir() + QStringLiteral("/sql");
    int count = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // The folder directly above a source file gives the resource type, and the file name
        // without its last extension gives the id.
        const QString type = fi.dir().dirName();
        QFile src(fi.filePath());
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        // An empty source would equal the empty result of a failed lookup, so the flag is needed
        // to prove the entry exists.
        bool found = false;
        EXPECT_EQ(res.ResourceBytes(fi.completeBaseName(), type, &found), src.readAll()) << fi.filePath().toStdString();
        EXPECT_TRUE(found) << fi.filePath().toStdString();
        ++count;
    }
    // Without this, a wrong or empty source folder would let the test pass with nothing compared.
    EXPECT_GT(count, 0);
}

TEST(GfxUtils, PicturesAreChosenByExtensionAndMustDecode)
{
    struct Case
    {
        const char *ext;
        TImgType type;
    };
    // The leading dot is optional and case does not matter; "peg" counts as JPG too. An extension
    // outside the known ones gives itOther.
    const Case cases[] = {{".jpg", itJPG}, {"JPEG", itJPG}, {"peg", itJPG}, {".BMP", itBMP}, {"png", itPNG},
                          {"gif", itGIF}, {".tiff", itOther}};
    for (const Case &c : cases)
        EXPECT_EQ(ImgTypeFromExt(QString::fromLatin1(c.ext)), c.type) << c.ext;

    const QImage img = sample(5, 4);
    for (const char *ext : {".png", ".jpeg", ".bmp", ".gif"}) {
        const char *fmt = ImgTypeFromExt(QString::fromLatin1(ext)) == itPNG  ? "PNG"
                          : ImgTypeFromExt(QString::fromLatin1(ext)) == itBMP ? "BMP"
                          : ImgTypeFromExt(QString::fromLatin1(ext)) == itGIF ? "GIF"
                                                                              : "JPG";
        const QByteArray data = encode(img, fmt);
        if (data.isEmpty())
            continue; // the platform has no writer for this format
        QImage g;
        EXPECT_TRUE(LoadGraphic(data.constData(), int(data.size()), QString::fromLatin1(ext), g)) << ext;
        // Only the size is compared, since JPG does not keep exact colours.
        EXPECT_EQ(g.size(), QSize(5, 4)) << ext;
    }
    // A one-pixel picture serves as a marker: after a failed load its size shows that LoadGraphic
    // left the target untouched.
    QImage g(1, 1, QImage::Format_RGB32);
    const QByteArray junk("not a picture at all");
    EXPECT_FALSE(LoadGraphic(junk.constData(), int(junk.size()), QStringLiteral(".jpg"), g));
    EXPECT_EQ(g.size(), QSize(1, 1));
    EXPECT_FALSE(LoadGraphic(junk.constData(), 0, QStringLiteral(".jpg"), g));
    EXPECT_FALSE(LoadGraphic(junk.constData(), int(junk.size()), QString(), g));
    const QByteArray png = encode(img, "PNG");
    // The data is a valid PNG, but the extension decides: one that maps to itOther is refused
    // without regard to the content.
    EXPECT_FALSE(LoadGraphic(png.constData(), int(png.size()), QStringLiteral(".tiff"), g));
    EXPECT_FALSE(LoadBitmap(junk.constData(), int(junk.size()), QStringLiteral("bmp"), g));

    const QString file = testenv::scratchDir() + QStringLiteral("/pic.png");
    ASSERT_TRUE(img.save(file, "PNG"));
    QImage fromFile;
    EXPECT_TRUE(LoadBitmap(file, fromFile));
    EXPECT_EQ(fromFile.convertToFormat(QImage::Format_RGB32), img);
    // Unlike LoadGraphic above, loading from a file that is not there clears the target, so the
    // picture read just before is lost.
    EXPECT_FALSE(LoadBitmap(file + QStringLiteral(".missing"), fromFile));
    EXPECT_TRUE(fromFile.isNull());
    EXPECT_EQ(MakeBoundsRect(2, 3, 10, 20), QRect(2, 3, 10, 20));
    // The arguments are left, top, width and height. QRect::right() is the last column inside, 2 +
    // 10 - 1 = 11, so the edge just past the rectangle is 12.
    EXPECT_EQ(MakeBoundsRect(2, 3, 10, 20).right() + 1, 12);
}

TEST(GfxUtils, AdjustBitmapSizeKeepsCornersUnscaled)
{
    const QImage src = sample(20, 16);
    // With equal sizes the result must be an exact copy. The target starts black, so an untouched
    // area would show.
    QImage same(20, 16, QImage::Format_RGB32);
    same.fill(Qt::black);
    AdjustBitmapSize(src, same, 2);
    EXPECT_EQ(same, src);

    // The target's size is set by the caller and decides how far the source is stretched.
    QImage big(60, 40, QImage::Format_RGB32);
    big.fill(Qt::black);
    AdjustBitmapSize(src, big, 2);
    // The four corners, each 10 by 8 or half the source in both directions, must arrive pixel for
    // pixel. They sit against the target's own edges: the right ones start at 60 - 10 = 50 and the
    // lower ones at 40 - 8 = 32, while in the source they start at 10 and 8.
    EXPECT_EQ(big.copy(0, 0, 10, 8), src.copy(0, 0, 10, 8));
    EXPECT_EQ(big.copy(50, 0, 10, 8), src.copy(10, 0, 10, 8));
    EXPECT_EQ(big.copy(0, 32, 10, 8), src.copy(0, 8, 10, 8));
    EXPECT_EQ(big.copy(50, 32, 10, 8), src.copy(10, 8, 10, 8));
}
