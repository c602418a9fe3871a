/*
 * Keeps files attached to documents, items and other records: a row of glob_attachments describes
 * the file, and its bytes lie in file storage under a name built from the row's id and owner. An
 * attachment item holds the bytes in FWorkStream; the list owns its items and saves them together.
 * Storage takes no part in a database rollback, so DoSave writes rows and uploads files inside the
 * transaction, and FinishSave afterwards deletes the files that the outcome made useless. A caller
 * with its own transaction pairs SaveInTransaction with FinishSave; Save does both. A new row's id
 * waits in FAttachIdNew until AfterSave confirms it.
 */
#include "documents/attach/Attachments.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/storage/FileStorage.h"

namespace {

const char *const kAttachTable = "glob_attachments";
// AttachName and FileExt are texts; the others numbers.
const char *const kAttachFmts = "0,1,0,0,1,0,0,0,0,0";

// A missing record set or a column beyond the last one gives an invalid QVariant, which the
// callers turn into 0 or an empty text.
QVariant AttCell(TAbstractRecordSet *Rs, int Col)
{
    return Rs && Rs->FieldsCount() > Col ? Rs->GetFieldValue(Col) : QVariant();
}

} // namespace

// ---------------------------------------------------------------------------------

void TAttachmentType::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // The folder is a part of the storage path in MakeFileName, so changing it for a type that has
    // files makes their names point elsewhere.
    FFolder = CellText(Rs, 4);
}

void TAttachmentType::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *t = dynamic_cast<const TAttachmentType *>(Src))
        FFolder = t->FFolder;
}

std::unique_ptr<TAbstractRecordSet> TAttachmentTypes::CreateLoadRecSet()
{
    return DocListRecSet(MakeSelectSql(QStringLiteral("glob_attachment_types"),
                                       QStringLiteral("AttachTypeId,AttachTypeCode,AttachTypeNameA,AttachTypeNameL,Folder"),
                                       QString(), QString()));
}

// Adds up the bytes as unsigned values. The cast matters where char is signed: the bytes 1 and 255
// give 256, not 0. The sum does not depend on the order of the bytes.
qint64 AttachCheckSum(const QByteArray &Data)
{
    quint64 sum = 0;
    for (const char c : Data)
        sum += quint8(c);
    return qint64(sum);
}

qint64 AttachCheckSum(QIODevice *Stream)
{
    if (!Stream)
        return 0;
    // The whole stream is summed whatever its position, which is put back at the end. The result
    // equals that of the array version, so both can be compared with the same stored sum.
    const qint64 pos = Stream->pos();
    Stream->seek(0);
    quint64 sum = 0;
    char buf[65536];
    for (;;) {
        const qint64 n = Stream->read(buf, sizeof buf);
        // Zero means the end and a negative number a read error; either one ends the sum with what
        // was read so far.
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i)
            sum += quint8(buf[i]);
    }
    Stream->seek(pos);
    return qint64(sum);
}

// ---------------------------------------------------------------------------------

TAttachmentItem::TAttachmentItem(TAttachmentItems *Parent) : FParent(Parent)
{
    // The buffer is opened before DoNew because DoNew seeks in it, which a closed QIODevice
    // refuses. It then stays open for the item's whole life.
    FWorkStream.open(QIODevice::ReadWrite);
    DoNew();
    FForceDirAtSave = false;
    FBitmap = QImage();
    FBitmapMade = false;
}

TAttachmentItem::~TAttachmentItem() = default;

TDbObject *TAttachmentItem::Db() const
{
    // Inside a list the statements go through the list itself, and so through the engine whose
    // transaction it opens. An item on its own makes a database object at first need and keeps it,
    // hence the const_cast.
    if (FParent)
        return FParent;
    if (!FOwnDb)
        const_cast<TAttachmentItem *>(this)->FOwnDb =
            std::make_unique<TDbObject>(FDocHelper ? FDocHelper->GetDbEngine() : nullptr);
    return FOwnDb.get();
}

TMyStorageHelper *TAttachmentItem::Storage() const
{
    // A list keeps the helper it took when it was constructed, while an item on its own asks the
    // global one at each call.
    return FParent ? FParent->Storage() : StorageHelper.get();
}

// Resets the row fields, the content and both modified flags. Callers set their values after it,
// as LoadFromRecordSet does.
void TAttachmentItem::DoNew()
{
    FAttachTypeKey = 0;
    FModified = false;
    FDataModified = false;
    FAttachId = 0;
    FAttachIdNew = 0;
    FAttachTypeId = 0;
    FAttachOwner = 0;
    FMoreId = 0;
    FMoreId2 = 0;
    FAttachName.clear();
    FAttachSize = 0;
    FFileExt.clear();
    FChkSum = 0;
    FSrcFileName.clear();
    FAttachDate = Date();
    // The bytes are exchanged through buffer() here and in the load methods, because QBuffer
    // refuses setBuffer while it is open. The position does not follow by itself, so a seek to 0
    // comes after it.
    FWorkStream.buffer().clear();
    FWorkStream.seek(0);
}

void TAttachmentItem::SetMoreId(qint64 Value)
{
    // Setting the same value again leaves FModified alone, so that filling a form with unchanged
    // values causes no update.
    if (Value == FMoreId)
        return;
    FMoreId = Value;
    FModified = true;
}

void TAttachmentItem::SetMoreId2(qint64 Value)
{
    if (Value == FMoreId2)
        return;
    FMoreId2 = Value;
    FModified = true;
}

void TAttachmentItem::SetAttachOwner(qint64 Value)
{
    if (Value == FAttachOwner)
        return;
    FAttachOwner = Value;
    FModified = true;
}

// Reads ten columns from Col on, in the order of TableFields. The content is not fetched here;
// LoadData does that when it is needed.
void TAttachmentItem::LoadFromRecordSet(TAbstractRecordSet *Rs, int Col)
{
    DoNew();
    FAttachId = quint32(VarToInt64(AttCell(Rs, Col), 0));
    FAttachName = AttCell(Rs, Col + 1).toString();
    FAttachTypeId = quint32(VarToInt64(AttCell(Rs, Col + 2), 0));
    FAttachOwner = VarToInt64(AttCell(Rs, Col + 3), 0);
    FFileExt = AttCell(Rs, Col + 4).toString();
    FAttachSize = VarToInt(AttCell(Rs, Col + 5), 0);
    FChkSum = VarToInt64(AttCell(Rs, Col + 6), 0);
    FMoreId = VarToInt64(AttCell(Rs, Col + 7), 0);
    FMoreId2 = VarToInt64(AttCell(Rs, Col + 8), 0);
    FAttachDate = VarToInt(AttCell(Rs, Col + 9), 0);
    // Both ids are equal for a stored row, so MakeFileName gives the same name whichever of them
    // it takes.
    FAttachIdNew = FAttachId;
}

// The storage name is root, type folder, then id and owner: id 57 of owner 1203 in the folder
// ItemImages ends in ItemImages/57-1203, without an extension. A new item has an id only after
// Save has filled FAttachIdNew, so no upload may come before that. As the owner is in the name, a
// stored file is found just as long as the owner stays the same.
QString TAttachmentItem::MakeFileName()
{
    const quint32 id = FAttachId != 0 ? FAttachId : FAttachIdNew;
    TMyStorageHelper *s = Storage();
    const QString root = s && s->Storage() ? s->Storage()->GetLocalRoot() : QString();
    TAttachmentType *t = GetAttachmentType();
    const QString folder = t ? t->Folder() : QString();
    return _NormalizeLocal(root + QLatin1Char('/') + folder + QLatin1Char('/') + QString::number(id)
                           + QLatin1Char('-') + QString::number(FAttachOwner));
}

QString TAttachmentItem::AttachFileName()
{
    // An unsaved attachment still has its source file to open. A stored one gets a name in the
    // temporary folder, such as 57.png for id 57, where GetImage writes it.
    if (FAttachId == 0)
        return FSrcFileName;
    TMyStorageHelper *s = Storage();
    if (!s)
        return QString();
    return _CheckPathEndLocal(s->GetTempFolder()) + QString::number(FAttachId) + FFileExt;
}

qint64 TAttachmentItem::CalcSum()
{
    return AttachCheckSum(&FWorkStream);
}

TAttachmentType *TAttachmentItem::GetAttachmentType()
{
    // The key of the last chosen type goes before the type of the row; after loading a row the key
    // is 0 and the row's type counts. The type is looked up at each call and no pointer to it is
    // kept in the item.
    const quint32 key = FAttachTypeKey != 0 ? FAttachTypeKey : FAttachTypeId;
    if (key == 0)
        return nullptr;
    try {
        TCacheList *l = CacheManager().GetListByKey(ckAttachmentTypes);
        // The type list is loaded at first use. A failure there counts as "no type", so a caller
        // never sees the exception.
        if (l && l->Count() == 0)
            l->Load();
        return l ? dynamic_cast<TAttachmentType *>(l->ItemById(key)) : nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
}

void TAttachmentItem::SetAttachmentType(TAttachmentType *Value)
{
    const quint32 id = Value ? Value->Id() : 0;
    // Null stands for type 0. Nothing is done when both the key and the row's type already agree.
    if (id == FAttachTypeId && id == FAttachTypeKey)
        return;
    FAttachTypeKey = id;
    // A change of the key alone does not touch the row, so just a new type id marks it as
    // modified.
    if (id != FAttachTypeId) {
        FAttachTypeId = id;
        FModified = true;
    }
}

void TAttachmentItem::SetAttachmentTypeId(quint32 Value)
{
    // The key comes first because GetAttachmentType searches by it.
    FAttachTypeKey = Value;
    if (TAttachmentType *t = GetAttachmentType()) {
        SetAttachmentType(t);
        return;
    }
    // A type missing from the cached list still names the row's type.
    if (Value != FAttachTypeId) {
        FAttachTypeId = Value;
        FModified = true;
    }
}

void TAttachmentItem::SetAttachName(const QString &Value)
{
    if (Value == FAttachName)
        return;
    FAttachName = Value;
    FModified = true;
    // The name is what the bound names list shows, so the list is filled again at once.
    if (FParent)
        FParent->RefreshNamesList();
}

bool TAttachmentItem::LoadFromFile(const QString &FileName)
{
    const QFileInfo fi(FileName);
    // The extension keeps its dot and is the part after the last one: report.tar.gz gives ".gz", a
    // name without a dot gives an empty text.
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    if (!IsFileTypeAllowed(ext))
        return false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    // Unreadable and empty files are refused before a field is touched, so the item keeps its
    // former content.
    if (data.isEmpty())
        return false;
    FWorkStream.buffer() = data;
    FWorkStream.seek(0);
    // Marks the content for upload in DoSave. Size and sum go into the row, and LoadData later
    // checks the stored file against that sum.
    FDataModified = true;
    FSrcFileName = FileName;
    FFileExt = ext;
    FAttachSize = int(data.size());
    FChkSum = AttachCheckSum(data);
    // The next call of AsBitmap decodes the new content.
    FBitmapMade = false;
    return true;
}

bool TAttachmentItem::LoadFromStream(QIODevice *Stream)
{
    if (!Stream)
        return false;
    const qint64 size = Stream->size();
    Stream->seek(0);
    const QByteArray data = Stream->readAll();
    // The size is asked before reading, so a stream that delivers fewer bytes than it announced is
    // refused as well as an empty one.
    if (data.isEmpty() || data.size() != size)
        return false;
    FWorkStream.buffer() = data;
    FWorkStream.seek(0);
    FDataModified = true;
    // A stream brings no file name, so an extension from an earlier file must not stay behind.
    FFileExt.clear();
    FAttachSize = int(data.size());
    FChkSum = AttachCheckSum(data);
    FBitmapMade = false;
    return true;
}

bool TAttachmentItem::LoadData()
{
    // A size of 0 means that no content was ever stored, so there is nothing to fetch.
    if (FAttachSize == 0)
        return false;
    TMyStorageHelper *s = Storage();
    if (!s)
        return false;
    // The download goes into a buffer of its own, and an exception counts as a failed download.
    QBuffer got;
    got.open(QIODevice::ReadWrite);
    bool ok = false;
    try {
        ok = s->DownloadStream(&got, MakeFileName());
    } catch (...) {
        ok = false;
    }
    // What arrived stays as the content, so that callers that do not look at the answer
    // still write what there is.
    FWorkStream.buffer() = got.data();
    FWorkStream.seek(0);
    // False is also the answer when the bytes came but their sum differs from the row's.
    // FDataModified is cleared just when the content is known to match the stored file.
    if (!ok || AttachCheckSum(got.data()) != FChkSum)
        return false;
    FDataModified = false;
    return true;
}

bool TAttachmentItem::SaveData()
{
    TMyStorageHelper *s = Storage();
    if (!s)
        return false;
    const QString name = MakeFileName();
    if (FForceDirAtSave) {
        // A failure to make the folder is passed over here; the upload that follows decides
        // whether the save succeeds.
        try {
            if (s->Storage())
                s->Storage()->TreeMake(QFileInfo(name).path());
        } catch (...) {
        }
    }
    // Earlier reads may have left the position anywhere; the upload has to start at the first
    // byte.
    FWorkStream.seek(0);
    try {
        return s->UploadStream(&FWorkStream, name);
    } catch (...) {
        return false;
    }
}

bool TAttachmentItem::Save()
{
    // The values stand in the order of TableFields and kAttachFmts, and the three must change
    // together. Name and extension are cut to 60 and 8 characters, the widths of their columns.
    const TConstArray values{TVarRec(qint64(FAttachId)), TVarRec(GetAttachName().left(60)),
                             TVarRec(qint64(FAttachTypeId)), TVarRec(GetAttachOwner()), TVarRec(FFileExt.left(8)),
                             TVarRec(FAttachSize), TVarRec(FChkSum), TVarRec(FMoreId), TVarRec(FMoreId2),
                             TVarRec(FAttachDate)};
    const QString table = QString::fromLatin1(kAttachTable);
    const QString fmts = QString::fromLatin1(kAttachFmts);
    TDbObject *db = Db();
    if (FAttachId != 0) {
        FAttachIdNew = FAttachId;
        // An update that changes no row still counts as saved; just a negative result is a
        // failure.
        return db->ExecuteSimpleQuery(MakeUpdateSql(table, TAttachmentItems::TableFields(), fmts,
                                                    QStringLiteral("AttachId=%1").arg(FAttachId), values))
               >= 0;
    }
    FAttachIdNew = 0;
    bool ok = false;
    quint32 id = 0;
    db->CheckInsertResult(MakeInsertSql(table, TAttachmentItems::TableFields(), fmts, values), ok, id);
    // The new id is held apart from FAttachId, because the surrounding transaction may still be
    // rolled back. MakeFileName already uses it for the upload.
    FAttachIdNew = id;
    return ok;
}

void TAttachmentItem::AfterSave(bool Success)
{
    // After a failed save FAttachId stays 0 on a new item and the modified flags stay set, so the
    // next save inserts and uploads again.
    if (!Success)
        return;
    FAttachId = FAttachIdNew;
    FModified = false;
    FDataModified = false;
}

bool TAttachmentItem::Delete()
{
    if (FAttachId == 0)
        return false;
    const int rows =
        Db()->ExecuteSimpleQuery(MakeDeleteSql(QString::fromLatin1(kAttachTable), QStringLiteral("AttachId=%1").arg(FAttachId)));
    // The file goes only after its row was really deleted. The answer speaks of the row alone: a
    // file that could not be removed does not change it.
    if (rows <= 0)
        return false;
    DeleteData();
    return true;
}

bool TAttachmentItem::DeleteData()
{
    // Nothing is stored for an unsaved or empty attachment, which counts as done.
    if (FAttachSize == 0 || FAttachId == 0)
        return true;
    TMyStorageHelper *s = Storage();
    if (!s)
        return false;
    try {
        return s->DeleteFile(MakeFileName());
    } catch (...) {
        return false;
    }
}

bool TAttachmentItem::Validate()
{
    // A name of blanks alone is refused, and so is an attachment without content.
    return !GetAttachName().trimmed().isEmpty() && FAttachSize != 0;
}

bool TAttachmentItem::SaveToFile(const QString &FileName)
{
    if (FAttachSize == 0 || FileName.isEmpty())
        return false;
    try {
        // Content not yet in memory is fetched first; LoadData's answer is not needed, since it
        // leaves in FWorkStream what arrived.
        if (!DataLoaded())
            LoadData();
        QFile f(FileName);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(FWorkStream.data());
        f.close();
        return QFileInfo::exists(FileName);
    } catch (...) {
        return false;
    }
}

bool TAttachmentItem::SaveToStream(QIODevice *Stream)
{
    if (FAttachSize == 0 || !Stream)
        return false;
    try {
        if (!DataLoaded())
            LoadData();
        const QByteArray &d = FWorkStream.data();
        // Success needs the full content written and at least one byte of it.
        return Stream->write(d) == d.size() && !d.isEmpty();
    } catch (...) {
        return false;
    }
}

bool TAttachmentItem::GetImage(QImage &Picture)
{
    if (FAttachSize == 0)
        return false;
    if (FAttachId != 0) {
        // The stored picture is also written where the user can open it.
        SaveToFile(AttachFileName());
    }
    // For a stored picture the content was fetched by SaveToFile above, so this check must follow
    // it. An unsaved one needs its content in memory already.
    if (!DataLoaded())
        return false;
    QImage img;
    if (!img.loadFromData(FWorkStream.data()))
        return false;
    // Picture is assigned after the decoding succeeded, so on any failure the caller's image stays
    // as it was.
    Picture = img;
    return true;
}

const QImage &TAttachmentItem::AsBitmap()
{
    if (!FBitmapMade) {
        // The flag is set before the attempt, so content that is no picture is not fetched and
        // decoded again at each call.
        FBitmapMade = true;
        GetImage(FBitmap);
    }
    return FBitmap;
}

bool TAttachmentItem::LoadAttachData(quint32 TypeId, qint64 Owner)
{
    // Loads one row without a list, for a caller that knows the type and the owner. When none is
    // found, the item keeps its former values.
    if (TypeId == 0 || Owner == 0)
        return false;
    // The select template ends its statement with ";": the limit goes before it.
    QString sql = MakeSelectSql(QString::fromLatin1(kAttachTable), TAttachmentItems::TableFields(),
                                QStringLiteral("(AttachTypeId=%1) and (AttachOwner=%2)")
                                    .arg(QString::number(TypeId), QString::number(Owner)),
                                QString())
                      .trimmed();
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    sql += QStringLiteral(" LIMIT 1;");
    std::unique_ptr<TAbstractRecordSet> rs = Db()->CreateRecordSet(sql);
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    LoadFromRecordSet(rs.get(), 0);
    return true;
}

// Takes the item out of its list without putting it among the deleted items, so a later save of
// the list leaves its row in place; DeleteItem is the way to remove a stored attachment. After
// this call the item must not be used.
void TAttachmentItem::RemoveMe()
{
    if (!FParent)
        return;
    // The list is kept in a local variable and refreshed while the item still exists.
    TAttachmentItems *p = FParent;
    std::unique_ptr<TAttachmentItem> me = p->Extract(this);
    p->RefreshNamesList();
    // me goes out of scope here and frees this object.
}

// ---------------------------------------------------------------------------------

TAttachmentItems::TAttachmentItems(quint32 AttachTypeId, TAbstractDbEngine *Engine)
    : TDbObject(Engine ? Engine : (FDocHelper ? FDocHelper->GetDbEngine() : nullptr)), FStorage(StorageHelper),
      FAttachTypeId(AttachTypeId)
{
}

TAttachmentItems::~TAttachmentItems() = default;

// The order is a contract: LoadFromRecordSet reads these fields by position, and
// TAttachmentItem::Save lists its values the same way.
QString TAttachmentItems::TableFields()
{
    return QStringLiteral(
        "AttachId, AttachName, AttachTypeId, AttachOwner, FileExt, FileSize, `CheckSum`, MoreId, MoreId2, AttachDate");
}

void TAttachmentItems::SetListNames(TSimpleStringList *Value)
{
    FListNames = Value;
    RefreshNamesList();
}

void TAttachmentItems::Clear()
{
    FItems.clear();
    RefreshNamesList();
}

TAttachmentItem *TAttachmentItems::CreateItem()
{
    std::unique_ptr<TAttachmentItem> item = GetItemClass();
    item->FParent = this;
    // Giving a type marks the item as modified. For rows read from the table that mark is cleared
    // again, as TAttachmentItem::LoadFromRecordSet starts with DoNew.
    item->SetAttachmentTypeId(FAttachTypeId);
    TAttachmentItem *p = item.get();
    FItems.push_back(std::move(item));
    return p;
}

TAttachmentItem *TAttachmentItems::AddItem()
{
    TAttachmentItem *p = CreateItem();
    RefreshNamesList();
    return p;
}

TAttachmentItem *TAttachmentItems::AddItem(const QString &FileName)
{
    TAttachmentItem *p = AddItem();
    if (p->LoadFromFile(FileName))
        return p;
    // The item was added before loading and is taken out again when the file is refused. The
    // returned pointer is not kept, so the item is freed here.
    Extract(p);
    RefreshNamesList();
    return nullptr;
}

TAttachmentItem *TAttachmentItems::AddItem(QIODevice *Stream)
{
    TAttachmentItem *p = AddItem();
    if (p->LoadFromStream(Stream))
        return p;
    Extract(p);
    RefreshNamesList();
    return nullptr;
}

int TAttachmentItems::IndexOf(const TAttachmentItem *Item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return int(i);
    return -1;
}

// Hands the ownership to the caller, or gives null for an item not in this list. Later items move
// up by one, and the names list is left to the caller to refresh.
std::unique_ptr<TAttachmentItem> TAttachmentItems::Extract(TAttachmentItem *Item)
{
    const int i = IndexOf(Item);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TAttachmentItem> p = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    return p;
}

bool TAttachmentItems::DeleteItem(TAttachmentItem *Item)
{
    std::unique_ptr<TAttachmentItem> p = Extract(Item);
    if (!p)
        return false;
    // A stored attachment waits here until a save deletes its row. One that was never saved is
    // freed at the end of this method, as the database knows nothing of it.
    if (p->AttachId() != 0)
        FDeletedItems.push_back(std::move(p));
    RefreshNamesList();
    return true;
}

bool TAttachmentItems::Remove(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    return DeleteItem(Items(Index));
}

QString TAttachmentItems::GetLoadCond()
{
    // Without a condition the list loads nothing, rather than the attachments of the whole table.
    return FLoadCond.trimmed().isEmpty() ? QStringLiteral("1=0") : FLoadCond;
}

QString TAttachmentItems::GetLoadSql()
{
    return MakeSelectSql(QString::fromLatin1(kAttachTable), TableFields(), GetLoadCond(), QString());
}

std::unique_ptr<TAbstractRecordSet> TAttachmentItems::CreateRecordSetX(const QString &Sql)
{
    return CreateRecordSet(Sql);
}

void TAttachmentItems::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    for (qint64 r = 0; r < Rs->RowCount(); ++r) {
        if (!Rs->MoveTo(r))
            break;
        // The items are made by CreateItem, not AddItem, so that the names list is filled once at
        // the end of Load and not after each row.
        TAttachmentItem *p = CreateItem();
        p->LoadFromRecordSet(Rs, 0);
    }
}

int TAttachmentItems::Load()
{
    FItems.clear();
    // Removals not yet saved are forgotten as well: after loading, the list is as the table has
    // it.
    FDeletedItems.clear();
    QString sql;
    // The hook may supply its own statement; its columns must come in the order of TableFields.
    // When it leaves the text blank, the load condition is used.
    if (OnLoadList)
        OnLoadList(sql);
    if (sql.trimmed().isEmpty())
        sql = GetLoadSql();
    int n = 0;
    if (std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSetX(sql)) {
        LoadFromRecordSet(rs.get());
        n = int(rs->RowCount());
    }
    RefreshNamesList();
    return n;
}

bool TAttachmentItems::GetModified() const
{
    // A removed stored attachment is a change too, even if the remaining items are untouched.
    for (const auto &d : FDeletedItems)
        if (d->AttachId() != 0)
            return true;
    for (const auto &i : FItems)
        if (i->Modified())
            return true;
    return false;
}

bool TAttachmentItems::DoSave()
{
    // Starts a save that FinishSave has to close. FSaveOk stays false until the last step, so an
    // early return leaves the save marked as failed.
    FUploadedNew.clear();
    FPendingDelete.clear();
    FSaveOpen = true;
    FSaveOk = false;
    // Removed attachments lose their rows now and their files only after COMMIT.
    for (const auto &d : FDeletedItems) {
        if (d->AttachId() == 0)
            continue;
        const int rows = ExecuteSimpleQuery(
            MakeDeleteSql(QString::fromLatin1(kAttachTable), QStringLiteral("AttachId=%1").arg(d->AttachId())));
        if (rows <= 0)
            return false;
        // The name is taken now, while the item is there to build it; FinishSave deletes the file.
        if (d->AttachSize() != 0)
            FPendingDelete << d->MakeFileName();
    }
    for (const auto &i : FItems) {
        const bool isNew = i->AttachId() == 0;
        // The row is written before the file, because a new file's name contains the id that the
        // insert gives.
        if (isNew || i->RowModified())
            if (!i->Save())
                return false;
        if (i->DataModified()) {
            // The name is noted before the upload, so that a file left by a broken upload is
            // removed too. Changed content of an already stored row is not noted, since that row
            // outlives a rollback and still names the file.
            if (isNew)
                FUploadedNew << i->MakeFileName();
            if (!i->SaveData())
                return false;
        }
    }
    FSaveOk = true;
    return true;
}

bool TAttachmentItems::SaveInTransaction()
{
    // With nothing to save no save is opened, and the FinishSave that follows does nothing.
    if (!GetModified())
        return true;
    return DoSave();
}

void TAttachmentItems::FinishSave(bool Committed)
{
    // To be called once the transaction has ended, with its outcome. Without an open save, or on a
    // second call, it does nothing.
    if (!FSaveOpen)
        return;
    FSaveOpen = false;
    const bool ok = Committed && FSaveOk;
    TMyStorageHelper *s = FStorage.get();
    // One of two lists is cleaned up: after a commit the files of removed attachments, otherwise
    // the files uploaded for new rows that were rolled back. With one removed and two added files,
    // that is one deletion on success and two on failure.
    const QStringList &files = ok ? FPendingDelete : FUploadedNew;
    for (const QString &f : files) {
        try {
            // A file that cannot be deleted stops neither the others nor the save, whose outcome
            // is already settled.
            if (s)
                s->DeleteFile(f);
        } catch (...) {
        }
    }
    FPendingDelete.clear();
    FUploadedNew.clear();
    // After a failure the removed items stay waiting, so the next save deletes their rows again.
    if (ok)
        FDeletedItems.clear();
    for (const auto &i : FItems)
        i->AfterSave(ok);
}

bool TAttachmentItems::Save()
{
    // False here means that nothing was to be saved, whereas SaveInTransaction answers true in
    // that case.
    if (!GetModified())
        return false;
    bool ok = false;
    {
        // The guard lives in a block of its own, so the transaction is over before FinishSave
        // touches any file.
        TTransactionGuard trans(GetDbEngine());
        ok = DoSave();
        if (ok)
            ok = trans.Commit();
        else
            trans.RollBack();
    }
    FSaveOk = FSaveOk && ok;
    FinishSave(ok);
    return ok;
}

bool TAttachmentItems::Validate()
{
    for (const auto &i : FItems)
        if (!i->Validate())
            return false;
    return true;
}

// Sets the owner directly, without marking the items as modified; new items are inserted with it
// anyway. It belongs before the save, because the owner is a part of the file name.
void TAttachmentItems::SetAttachmentsOwner(qint64 Owner)
{
    for (const auto &i : FItems)
        i->FAttachOwner = Owner;
}

int TAttachmentItems::IndexOfOwner(quint32 Owner) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->GetAttachOwner() == qint64(Owner))
            return int(i);
    return -1;
}

bool TAttachmentItems::Delete()
{
    if (FItems.empty())
        return true;
    QStringList ids;
    // An unsaved item adds the id 0, which the numbering of AttachId does not give to a row.
    for (const auto &i : FItems)
        ids << QString::number(i->AttachId());
    const int rows = ExecuteSimpleQuery(
        MakeDeleteSql(QString::fromLatin1(kAttachTable), QStringLiteral("AttachId IN (%1)").arg(ids.join(QLatin1Char(',')))));
    if (rows <= 0)
        return false;
    // Files go after their rows. The items themselves stay in the list.
    for (const auto &i : FItems)
        i->DeleteData();
    return true;
}

bool TAttachmentItems::DeleteAllData()
{
    bool ok = true;
    for (const auto &i : FItems)
        if (!i->DeleteData()) {
            // Stops at the first file that cannot be deleted, leaving those after it in storage.
            // The rows are not touched.
            ok = false;
            break;
        }
    RefreshNamesList();
    return ok;
}

void TAttachmentItems::FillStringList(TSimpleStringList &List)
{
    List.Clear();
    // Each name carries its item's index, which shifts when an item is removed; that is why the
    // list is rebuilt after such changes.
    for (size_t i = 0; i < FItems.size(); ++i)
        List.AddData(FItems[i]->AttachName(), qint64(i));
}

void TAttachmentItems::RefreshNamesList()
{
    if (!FListNames)
        return;
    // A failure while filling the display list must not break the load or removal that called for
    // it.
    try {
        FillStringList(*FListNames);
    } catch (...) {
    }
}

bool TAttachmentItems::UpgradeTables(TDbObject *Db)
{
    if (!Db)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(QStringLiteral("SHOW TABLES LIKE 'glob_attachments'"));
    if (!rs)
        return false;
    if (rs->RowCount() == 0) {
        rs.reset();
        // The order counts: the type table comes before the attachment table whose foreign key
        // refers to it. The first statement that fails ends the upgrade with false.
        const char *const ddl[] = {
            "CREATE TABLE IF NOT EXISTS glob_attachment_types ("
            " AttachTypeId int(11) NOT NULL AUTO_INCREMENT,"
            " AttachTypeCode char(15) DEFAULT NULL,"
            " AttachTypeNameA char(50) DEFAULT NULL,"
            " AttachTypeNameL char(50) DEFAULT NULL,"
            " Folder char(50) DEFAULT NULL,"
            " PRIMARY KEY (AttachTypeId)"
            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci",
            "CREATE TABLE IF NOT EXISTS glob_attachments ("
            " AttachId bigint(20) unsigned NOT NULL AUTO_INCREMENT,"
            " AttachName char(60) DEFAULT '',"
            " AttachTypeId int(11) DEFAULT '0',"
            " AttachOwner bigint(20) DEFAULT '0',"
            " FileExt char(8) DEFAULT '',"
            " FileSize int(11) DEFAULT '0',"
            " `CheckSum` char(16) DEFAULT '',"
            " MoreId bigint(20) unsigned DEFAULT NULL,"
            " MoreId2 bigint(20) unsigned DEFAULT NULL,"
            " AttachDate int(10) unsigned DEFAULT NULL,"
            " PRIMARY KEY (AttachId),"
            " KEY AttachTypeId (AttachTypeId),"
            " CONSTRAINT glob_attachments_ibfk_1 FOREIGN KEY (AttachTypeId)"
            " REFERENCES glob_attachment_types (AttachTypeId) ON UPDATE CASCADE"
            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci",
            // The two kinds the program itself uses; their rows must exist for the key.
            "INSERT IGNORE INTO glob_attachment_types (AttachTypeId, AttachTypeCode, AttachTypeNameA, "
            "AttachTypeNameL, Folder) VALUES (2, '2', 'صور الأصناف', 'Item pictures', 'ItemImages'), "
            "(3, '3', 'مرفقات المستندات', 'Document attachments', 'DocAttachments')",
        };
        for (const char *s : ddl)
            if (Db->ExecuteSimpleQuery(QString::fromUtf8(s)) < 0)
                return false;
        return true;
    }
    rs.reset();
    std::unique_ptr<TAbstractRecordSet> ct = Db->CreateRecordSet(QStringLiteral("SHOW CREATE TABLE glob_attachments"));
    if (!ct || ct->RowCount() == 0 || !ct->MoveTo(0))
        return false;
    // Column 1 holds the text of the create statement.
    const QString text = AttCell(ct.get(), 1).toString();
    ct.reset();
    // Each column by its own quoted name, in one statement: a run that failed adds what is
    // still missing the next time.
    QStringList add;
    // The backquotes belong to the search: without them, `MoreId2` would also pass for MoreId and
    // the missing column would not be added.
    if (!text.contains(QLatin1String("`MoreId`")))
        add << QStringLiteral("ADD COLUMN `MoreId` bigint(20) UNSIGNED NULL");
    if (!text.contains(QLatin1String("`AttachDate`")))
        add << QStringLiteral("ADD COLUMN `AttachDate` int UNSIGNED NULL");
    if (!text.contains(QLatin1String("`MoreId2`")))
        add << QStringLiteral("ADD COLUMN `MoreId2` bigint(20) UNSIGNED NULL");
    // With nothing missing no statement is run and the answer is true.
    return add.isEmpty()
           || Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE glob_attachments ") + add.join(QStringLiteral(", ")))
                  >= 0;
}
