#pragma once

// Database patch files (".dp"): a packed little-endian header of 108 bytes, then the
// Arabic description, the Latin description and the SQL script, each exactly as many bytes
// as the header states. The patches folder "DbPathces" lies in the program data folder.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/DbObject.h"

// The header of a patch file.
struct TPatchData
{
    static constexpr int HeaderSize = 108;
    static constexpr const char *SignatureText = "QXDATAPATCH01";

    QString Signature; // at most 13 characters
    QString DataApp;   // at most 20
    QString PName;     // at most 30
    quint8 DbServer = 0;
    QString DataVer;   // at most 7
    QString PatchVer;  // at most 8
    qint32 DescSize_A = 0;
    qint32 DescSize_L = 0;
    qint32 SqlSize = 0;

    // Reads the first 108 bytes; false when there are fewer.
    bool Read(const QByteArray &Bytes);
    // The 108 header bytes of this header (the pointer slots are zero).
    QByteArray Write() const;
    // The signature's length byte is 13 and its characters are "QXDATAPATCH01".
    static bool SignatureOk(const QByteArray &Bytes);
};

// The text of a stored text part: UTF-8 when the bytes are valid UTF-8, else code page 1256.
QString PatchText(const QByteArray &Bytes);

class TAppPatchData : public TCustomPatchData
{
public:
    // Reads a patch file. A missing file, a file shorter than its header or than the texts
    // its header states, and a wrong signature are refused with a message.
    bool LoadFromFile(const QString &AFileName) override;
    // Runs the script in the progress window inside one transaction: applied whole or
    // not at all. True when it ran through and was committed.
    bool Execute() override;

    const TPatchData &Data() const { return FData; }
    QString PatchName() const { return FData.PName; }

private:
    TPatchData FData;
};

// The patches of the patches folder.
class TPatchDataList : public TCustomPatchDataList
{
public:
    // The patches folder: "DbPathces" in the program data folder.
    static QString PatchesDir();

    // Lists the "*.dp" files of the folder (not its sub-folders); files that do not load
    // are left out (their message has been shown).
    bool Load() override;
    // Loads the file and copies it into the patches folder (a new name when one of that
    // name is there); adds the patch when the copy exists. Any failure gives false.
    bool ImportPatchFromFile(const QString &AFileName) override;
    // Deletes the patch's file; when it is gone, the patch leaves the list.
    bool RemovePatch(TAppPatchData *Patch);
    TAppPatchData *GetItems(int Index) const;
    TAppPatchData *Items(int Index) const { return GetItems(Index); }
    int Count() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<TAppPatchData>> FItems;
};
