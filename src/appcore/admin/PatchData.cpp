/*
 * Parses database patch files, keeps a folder of them and runs a patch's script on the working
 * database. A patch file is a header of fixed size followed by three texts back to back: two
 * descriptions and the SQL script, whose byte lengths stand in the header. Loading checks size,
 * signature and lengths before it changes the object, so a file refused there leaves it as it was.
 * The list mirrors the folder: importing copies a file in, and removing deletes the file before
 * dropping its object.
 */
#include "appcore/admin/PatchData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/ExecLongQuery.h"
#include "controls/MsgBox.h"
#include "foundation/files/FileUtils.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// Where each field of the header lies, and how long a short string may be.
constexpr int OffSignature = 0, OffDataApp = 14, OffPName = 35, OffDbServer = 66, OffDataVer = 67, OffPatchVer = 75,
              OffDescSizeA = 84, OffDescSizeL = 88, OffSqlSize = 92;

// The byte at Off holds the length and the text follows. The cap keeps a damaged length from
// reaching the next field: DataVer at 67 with 7 bytes ends at 74, just before PatchVer at 75. The
// cast to quint8 matters because a plain char may be signed.
QString ReadShortString(const QByteArray &B, int Off, int MaxLen)
{
    const int len = std::min(int(quint8(B.at(Off))), MaxLen);
    return PatchText(B.mid(Off + 1, len));
}

// MaxLen counts UTF-8 bytes, not letters: 30 bytes hold 15 Arabic letters. B must already reach
// past Off + MaxLen; bytes behind the text stay untouched.
void WriteShortString(QByteArray &B, int Off, int MaxLen, const QString &S)
{
    const QByteArray bytes = S.toUtf8().left(MaxLen);
    B[Off] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        B[Off + 1 + i] = bytes.at(i);
}

qint32 ReadInt(const QByteArray &B, int Off)
{
    return qFromLittleEndian<qint32>(B.constData() + Off);
}

const char *PatchCaptionLatin = "Executing Database Patch ...";
const char *PatchCaptionArabic = "جاري تنفيذ تحديث البيانات";

// A name in Dir that no file has yet: "name.dp", then "name (2).dp", ...
QString FreePatchName(const QString &Dir, const QString &FileName)
{
    const QFileInfo fi(FileName);
    QString target = QDir(Dir).filePath(fi.fileName());
    // Only the last suffix is split off, so a taken "fix.1.dp" becomes "fix.1 (2).dp" and still
    // matches the filter in Load.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QDir(Dir).filePath(
            QStringLiteral("%1 (%2).%3").arg(fi.completeBaseName(), QString::number(n), fi.suffix()));
    return target;
}

} // namespace

QString PatchText(const QByteArray &Bytes)
{
    // Stateless makes a sequence cut off at the end count as an error too, instead of being held
    // back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(Bytes);
    if (!utf8.hasError())
        return s;
    // Bytes that are not valid UTF-8 are taken as Arabic Windows text: a lone 0xC7 becomes alef.
    // Where Qt does not know that code page, Latin-1 still gives one character per byte.
    QStringDecoder cp1256("windows-1256");
    return cp1256.isValid() ? QString(cp1256.decode(Bytes)) : QString::fromLatin1(Bytes);
}

// False only means too few bytes for a header; signature and lengths are left to the caller to
// check.
bool TPatchData::Read(const QByteArray &B)
{
    if (B.size() < HeaderSize)
        return false;
    Signature = QString::fromLatin1(B.mid(OffSignature + 1, std::min(int(quint8(B.at(OffSignature))), 13)));
    DataApp = ReadShortString(B, OffDataApp, 20);
    PName = ReadShortString(B, OffPName, 30);
    DbServer = quint8(B.at(OffDbServer));
    DataVer = ReadShortString(B, OffDataVer, 7);
    PatchVer = ReadShortString(B, OffPatchVer, 8);
    DescSize_A = ReadInt(B, OffDescSizeA);
    DescSize_L = ReadInt(B, OffDescSizeL);
    SqlSize = ReadInt(B, OffSqlSize);
    return true;
}

// Gives the header alone. The lengths are written as they stand, so they must already equal the
// byte counts of the encoded texts that follow.
QByteArray TPatchData::Write() const
{
    QByteArray b(HeaderSize, '\0');
    WriteShortString(b, OffSignature, 13, Signature);
    WriteShortString(b, OffDataApp, 20, DataApp);
    WriteShortString(b, OffPName, 30, PName);
    b[OffDbServer] = char(DbServer);
    WriteShortString(b, OffDataVer, 7, DataVer);
    WriteShortString(b, OffPatchVer, 8, PatchVer);
    qToLittleEndian<qint32>(DescSize_A, b.data() + OffDescSizeA);
    qToLittleEndian<qint32>(DescSize_L, b.data() + OffDescSizeL);
    qToLittleEndian<qint32>(SqlSize, b.data() + OffSqlSize);
    return b;
}

// Byte 0 must be exactly 13 and the next 13 bytes must match, case included; hence the minimum of
// 14.
bool TPatchData::SignatureOk(const QByteArray &B)
{
    return B.size() >= 14 && quint8(B.at(0)) == 13 && B.mid(1, 13) == QByteArray(SignatureText);
}

// ---------------------------------------------------------------------------------

bool TAppPatchData::LoadFromFile(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName)) {
        MsgBox(masterdata::BiText(QStringLiteral("The file %1 was not found"), QStringLiteral("الملف %1 غير موجود")).arg(AFileName), {msbOk});
        return false;
    }
    try {
        qint64 n = 0;
        const QByteArray bytes = ReadFromFile(AFileName, n);
        const QString invalid = TAppBaseHelper::WithDetail(
            masterdata::BiText(QStringLiteral("This file is not an update of this program, or it is damaged: nothing "
                                              "of it was taken. Ask for the update file again."),
                               QStringLiteral("هذا الملف ليس تحديثاً لهذا البرنامج أو أنه تالف، فلم يؤخذ منه شيء. "
                                              "اطلب ملف التحديث مرة أخرى.")),
            QDir::toNativeSeparators(AFileName));
        // A file of exactly the header's size is refused as well, since it carries no script. Past
        // this test Read cannot fail, so its result is not looked at.
        if (bytes.size() <= TPatchData::HeaderSize || !TPatchData::SignatureOk(bytes)) {
            MsgError(invalid);
            return false;
        }
        TPatchData head;
        head.Read(bytes);
        // The three texts must lie inside the file: sizes below zero or past its end
        // mean a damaged or foreign file, whose script must not run cut short.
        const qint64 need = qint64(TPatchData::HeaderSize) + qint64(head.DescSize_A) + qint64(head.DescSize_L)
                            + qint64(head.SqlSize);
        // The sum is taken in 64 bits because three lengths near 2147483647 would overflow 32.
        // Bytes beyond the script are tolerated.
        if (head.DescSize_A < 0 || head.DescSize_L < 0 || head.SqlSize < 0 || need > bytes.size()) {
            MsgError(invalid);
            return false;
        }
        FData = head;
        PatchDate = 0;
        // Lengths are in bytes, so each piece is cut before it is decoded. With lengths 10, 20 and
        // 300 the texts start at 0, 10 and 30 behind the header.
        qsizetype at = TPatchData::HeaderSize;
        DescriptionA = PatchText(bytes.mid(at, head.DescSize_A));
        at += head.DescSize_A;
        DescriptionL = PatchText(bytes.mid(at, head.DescSize_L));
        at += head.DescSize_L;
        SqlText = PatchText(bytes.mid(at, head.SqlSize));
        FileName = AFileName;
        return true;
    } catch (const std::exception &e) {
        MsgError(TAppBaseHelper::WithDetail(
            masterdata::BiText(QStringLiteral("The file cannot be read: check that it is there and that you may read it."),
                               QStringLiteral("تعذرت قراءة الملف: تأكد من وجوده ومن أنك تستطيع قراءته.")),
            QString::fromStdString(e.what())));
        return false;
    }
}

// The script runs inside one transaction, so true means that every statement ran and was
// committed. Without an engine it returns false and shows nothing.
bool TAppPatchData::Execute()
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!e)
        return false;
    const bool arabic = (AppBaseHelper ? AppBaseHelper->Lang() : WorkLang) == loArabic;
    const QString caption = QString::fromUtf8(arabic ? PatchCaptionArabic : PatchCaptionLatin);
    return ExecLongScript(e, caption, SqlText, true);
}

// ---------------------------------------------------------------------------------

QString TPatchDataList::PatchesDir()
{
    return QDir(ProgramDataDir()).filePath(QStringLiteral("DbPathces"));
}

// Destroys the earlier items, so pointers from GetItems end here. A file that fails to load shows
// its message and is skipped; the result is true even for an empty folder.
bool TPatchDataList::Load()
{
    FItems.clear();
    const QDir dir(PatchesDir());
    const QStringList files = dir.entryList({QStringLiteral("*.dp")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : files) {
        auto p = std::make_unique<TAppPatchData>();
        if (p->LoadFromFile(dir.filePath(name)))
            FItems.push_back(std::move(p));
    }
    return true;
}

bool TPatchDataList::ImportPatchFromFile(const QString &AFileName)
{
    try {
        const QString dir = PatchesDir();
        if (!QDir().mkpath(dir))
            return false;
        auto p = std::make_unique<TAppPatchData>();
        // Loading comes before copying, so a refused file never enters the folder.
        if (!p->LoadFromFile(AFileName))
            return false;
        const QString target = FreePatchName(dir, AFileName);
        if (!QFile::copy(AFileName, target) || !QFileInfo::exists(target))
            return false;
        // The list stands for the files of the folder: the patch is the copy.
        p->FileName = target;
        FItems.push_back(std::move(p));
        return true;
    } catch (...) {
        return false;
    }
}

bool TPatchDataList::RemovePatch(TAppPatchData *Patch)
{
    if (!Patch)
        return false;
    // Copied because erasing the item below destroys Patch and its FileName.
    const QString file = Patch->FileName;
    try {
        QFile::remove(file);
    } catch (...) {
    }
    // Success is judged by the file being gone, so one deleted earlier also counts. While it still
    // exists the item stays listed.
    if (QFileInfo::exists(file))
        return false;
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if (it->get() == Patch) {
            FItems.erase(it);
            break;
        }
    }
    return true;
}

// The list keeps ownership; the pointer holds until Load or the removal of that patch. An index
// out of range gives nullptr.
TAppPatchData *TPatchDataList::GetItems(int Index) const
{
    return Index >= 0 && Index < int(FItems.size()) ? FItems[size_t(Index)].get() : nullptr;
}
