/*
 * Checks that an item's pictures follow the item through save, load, removal and delete, in both
 * places where they are kept: the rows of glob_attachments and the files below a temporary folder.
 * SetUp fills StoreSettings, builds the storage helper from it and installs the picture factory,
 * so that a new item gets its image list. ItemWithPicture then stores an item through the normal
 * Save, and the tests go on from its id, comparing Rows and StoredFile before and after each step.
 */
#include "StoresTestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/attach/Attachments.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/ScopedHook.h"
#include "stores/ItemImages.h"
#include "stores/StoreItem.h"

using namespace storetest;

namespace {

// Items with "UseItemImages" on, their pictures kept in a folder storage below a
// temporary root.
class ItemImagesTest : public StoresDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoresDbTest::SchemaFiles() << QStringLiteral("sql/schema/05_documents_attach.sql");
    }
    void SetUp() override
    {
        StoresDbTest::SetUp();
        // A fatal failure in the base SetUp leaves that function but not this one, so without the
        // check the lines below would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        RegisterDocAttachments();
        Root = Dir.path() + QStringLiteral("/store");
        StoreSettings.SetValues(QStringLiteral("EnableFtp"), QStringLiteral("1"));
        StoreSettings.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
        StoreSettings.SetValues(QStringLiteral("LocalPath"), Root);
        // The lines below go through the global StorageHelper, so the helper has to be installed
        // before its settings, connection state and temp folder are set.
        Storage.Install(StorageHelper, std::make_shared<TMyStorageHelper>(&StoreSettings));
        StorageHelper->IntailizeSettings(&StoreSettings);
        StorageHelper->SetConnected(true);
        StorageHelper->SetTempFolder(Dir.path() + QStringLiteral("/tmp/"));
        QDir().mkpath(StorageHelper->TempFolder());
        QDir().mkpath(Root + QStringLiteral("/ItemImages"));
        Set(QStringLiteral("UseItemImages"), QStringLiteral("1"));
        Hook.Install(CreateItemImagesHook, MakeItemImages);
        Picture = Dir.path() + QStringLiteral("/pic.png");
        QFile f(Picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length counts the byte \x89 and the 17 characters after it; the escape ends at P,
        // which is no hex digit. The file is closed when f leaves SetUp, before a test reads it.
        f.write(QByteArray("\x89PNG picture bytes", 18));
    }

    QString StoredFile(quint32 AttachId, quint32 ItemId) const
    {
        // Attachment 7 of item 3 is expected at Root/ItemImages/7-3.
        return QStringLiteral("%1/ItemImages/%2-%3").arg(Root).arg(AttachId).arg(ItemId);
    }
    QString Rows(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments WHERE AttachTypeId=2 AND AttachOwner=%1")
                          .arg(ItemId));
    }
    static void Prices(TStoreItem &Item)
    {
        // Both prices must be above zero, or the price checks of Save refuse the item.
        Item.Units()->Items(0)->SetPPrice(Money::fromDouble(1));
        Item.Units()->Items(0)->SetPrices(0, Money::fromDouble(2));
    }
    // A new item with a picture, saved; its id.
    quint32 ItemWithPicture(const QString &Code)
    {
        auto item = NewItem();
        item->SetCode(Code);
        item->SetNameA(QStringLiteral("صنف مصور"));
        Prices(*item);
        EXPECT_NE(item->GetImages(), nullptr);
        EXPECT_TRUE(item->GetImages()->GetWorkItem()->LoadFromFile(Picture));
        EXPECT_TRUE(item->Save()) << item->ErrCode;
        return item->ItemId();
    }

    // Members are destroyed in reverse order, so the folder goes last, and StoreSettings outlives
    // the helper that was given its address.
    QTemporaryDir Dir;
    QString Root, Picture;
    TSimpleStringList StoreSettings;
    ScopedHook<std::shared_ptr<TMyStorageHelper>> Storage;
    ScopedHook<std::function<std::unique_ptr<TItemImages>(TCustomStoreItem *)>> Hook;
};

TEST_F(ItemImagesTest, APictureIsSavedLoadedAndRemovedWithItsItem)
{
    const quint32 id = ItemWithPicture(QStringLiteral("P1"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Rows(id), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AttachName FROM glob_attachments WHERE AttachOwner=%1").arg(id)),
              QStringLiteral("P1"));
    // The id is part of the file name, and must be read now: once the row is deleted, the file
    // could no longer be looked up.
    const quint32 attach = Scalar(QStringLiteral("SELECT AttachId FROM glob_attachments WHERE AttachOwner=%1").arg(id)).toUInt();
    EXPECT_TRUE(QFile::exists(StoredFile(attach, id)));

    // Loaded with the item, the content as it was.
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    ASSERT_EQ(item->GetImages()->Count(), 1);
    TAttachmentItem *pic = item->GetImages()->GetWorkItem();
    ASSERT_TRUE(pic->LoadData());
    EXPECT_EQ(pic->Data()->data(), QByteArray("\x89PNG picture bytes", 18));

    // Removed and saved: the row goes and, after COMMIT, the file.
    item->GetImages()->RemoveWorkItem();
    // Save writes nothing for an unmodified item, so the removal itself has to mark the item as
    // modified.
    EXPECT_TRUE(item->GetModified());
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Rows(id), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(StoredFile(attach, id)));
}

TEST_F(ItemImagesTest, DeletingAnItemTakesItsPicturesOnlyWhenTheDeleteHappens)
{
    const quint32 used = ItemWithPicture(QStringLiteral("U1"));
    const quint32 free = ItemWithPicture(QStringLiteral("F1"));
    // One document line is enough to make the item used, so its Delete is refused; the other item
    // has none.
    Exec(QStringLiteral("INSERT INTO doc_det (DocId, ItemId, UnitQty, Effect) VALUES (1, %1, 1, 1)").arg(used));
    const quint32 usedAttach =
        Scalar(QStringLiteral("SELECT AttachId FROM glob_attachments WHERE AttachOwner=%1").arg(used)).toUInt();
    const quint32 freeAttach =
        Scalar(QStringLiteral("SELECT AttachId FROM glob_attachments WHERE AttachOwner=%1").arg(free)).toUInt();

    auto item = NewItem();
    ASSERT_TRUE(item->Load(used));
    EXPECT_FALSE(item->Delete()) << "a used item stays";
    EXPECT_EQ(Rows(used), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(StoredFile(usedAttach, used)));
    EXPECT_EQ(item->GetImages()->Count(), 1);

    ASSERT_TRUE(item->Load(free));
    ASSERT_TRUE(item->Delete());
    EXPECT_EQ(Rows(free), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(StoredFile(freeAttach, free)));
}

TEST_F(ItemImagesTest, APictureRemovedFromOneItemIsNotTakenFromItByTheNextNewItem)
{
    const quint32 id = ItemWithPicture(QStringLiteral("K1"));
    auto item = NewItem();
    ASSERT_TRUE(item->Load(id));
    item->GetImages()->RemoveWorkItem(); // then the user moves on without saving
    // New has to forget the removal that was never saved. If it stayed pending, saving K2 would
    // delete the picture row of K1 and the count below would be 0.
    ASSERT_TRUE(item->New());
    item->SetCode(QStringLiteral("K2"));
    item->SetNameA(QStringLiteral("آخر"));
    Prices(*item);
    ASSERT_TRUE(item->Save());
    EXPECT_EQ(Rows(id), QStringLiteral("1"));
}

TEST_F(ItemImagesTest, WithoutTheSettingItemsHaveNoPictures)
{
    // SetUp has already installed the factory, so the setting alone decides here.
    Set(QStringLiteral("UseItemImages"), QStringLiteral("0"));
    EXPECT_EQ(NewItem()->GetImages(), nullptr);
}

} // namespace
