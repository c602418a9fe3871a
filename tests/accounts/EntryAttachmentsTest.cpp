/*
 * Checks that a file attached to an accounting entry is recorded under that entry and comes back
 * when the entry is loaded, and that a document has no attachments object once storage is switched
 * off. The fixture replaces the global StorageHelper with one whose settings, store and temporary
 * folder all belong to the test. SetUp therefore fills the settings first, then installs the
 * helper, then configures it through the global.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EntryTestDb.h"
#include "documents/DocHelper.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/SimpleStringList.h"

namespace acctest {
namespace {

// Entries whose attached files go to a folder storage below a temporary root.
class EntryAttachmentsTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Dir.isValid());
        // The attachment types (and so the folder a file goes to) come from their cache list,
        // as after the program's start.
        RegisterDocAttachments();
        if (TCacheList *l = CacheManager().GetListByKey(ckAttachmentTypes))
            l->Clear();
        Settings.SetValues(QStringLiteral("DummyFtp"), QStringLiteral("1"));
        Settings.SetValues(QStringLiteral("LocalPath"), Dir.path() + QStringLiteral("/store"));
        Storage.Install(StorageHelper, std::make_shared<TMyStorageHelper>(&Settings));
        StorageHelper->IntailizeSettings(&Settings);
        StorageHelper->SetConnected(true);
        StorageHelper->SetTempFolder(Dir.path() + QStringLiteral("/tmp/"));
        QDir().mkpath(StorageHelper->TempFolder());
    }
    void TearDown() override
    {
        Storage.Reset();
        EntryDbTest::TearDown();
    }

    // Members are destroyed in reverse order: the hook goes before the Settings whose address the
    // helper received, and the folder goes last.
    QTemporaryDir Dir;
    TSimpleStringList Settings;
    ScopedHook<std::shared_ptr<TMyStorageHelper>> Storage;
};

TEST_F(EntryAttachmentsTest, SavedEntryOwnsItsFileOnlyWithStorageEnabled)
{
    SetSetting(QStringLiteral("EnableFtp"), QStringLiteral("1"));
    {
        auto m = NewModule();
        TAccDoc *doc = m->Doc();
        auto *attach = dynamic_cast<TAccDocAttachments *>(doc->Attachments());
        ASSERT_NE(attach, nullptr);
        Line(doc, A, "-100");
        Line(doc, B, "100");
        const QString file = Dir.path() + QStringLiteral("/إيصال.pdf");
        {
            // The inner block closes the file, so its content is on disk before AddItem gets the
            // path.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("receipt");
        }
        TAttachmentItem *item = attach->AddItem(file);
        ASSERT_NE(item, nullptr);
        item->SetAttachName(QStringLiteral("إيصال الدفع"));
        ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        const qint64 docId = doc->DocId();
        ASSERT_GT(docId, 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments WHERE AttachOwner=%1").arg(docId)),
                  QStringLiteral("1"));
        // Together with the count by owner, this shows that the only row is the one of this entry.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_attachments")), QStringLiteral("1"));
        // Loading the entry brings its file back.
        ASSERT_TRUE(doc->New());
        EXPECT_EQ(attach->Count(), 0);
        ASSERT_TRUE(doc->Load(docId));
        ASSERT_EQ(attach->Count(), 1);
        EXPECT_EQ(attach->Items()->Items(0)->GetAttachName(), QStringLiteral("إيصال الدفع"));
    }

    // The setting is changed before the second module is made, and that module's document then
    // returns null.
    SetSetting(QStringLiteral("EnableFtp"), QStringLiteral("0"));
    auto m = NewModule();
    EXPECT_EQ(m->Doc()->Attachments(), nullptr);
}

} // namespace
} // namespace acctest
