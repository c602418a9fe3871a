// The SMS settings window and its two sheets on a real server, with the case's own SMS
// database: the databases offered, the keys written, and the document-SMS list edited.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "SmsTestDb.h"
#include "admin/settings/SettingsForm.h"
#include "admin/sms/SmsSettings.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "support/PrintQString.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

using namespace admintest;

namespace {

class SmsSettings : public SmsDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SmsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/11_admin_sms.sql")));
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/14_message_texts.sql")));
        AppBaseEngine->SetWorkDb(DbName);
        FSmsSheets = SmsSettingsSheets();
        SmsSettingsSheets().Clear();
        RegisterSmsSettingsSheet<TSMS_FrmSettings>(0, QStringLiteral("TSMS_FrmSettings"));
        RegisterSmsSettingsSheet<TSMS_FrmDocSettings>(1, QStringLiteral("TSMS_FrmDocSettings"));
    }
    void TearDown() override
    {
        delete Form;
        for (const QString &db : std::as_const(ExtraDbs))
            Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db));
        SmsDbTest::TearDown();
        SmsSettingsSheets() = FSmsSheets;
    }
    void Store(const QString &Name, const QString &Value)
    {
        Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='%1'").arg(Name));
        Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('%1', '%2')")
                 .arg(Name, Value));
        Helper->GetSettings();
    }
    QString Stored(const QString &Name)
    {
        return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(Name));
    }
    TSMS_MainFrmSettings *Open()
    {
        Form = MakeForm<TSMS_MainFrmSettings>();
        Form->show();
        QCoreApplication::processEvents();
        return Form;
    }
    TSMS_FrmDocSettings *DocSheet()
    {
        Form->ChooseSheet(1);
        return qobject_cast<TSMS_FrmDocSettings *>(Form->SheetByClass(QStringLiteral("TSMS_FrmDocSettings")));
    }

    TSMS_MainFrmSettings *Form = nullptr;
    QStringList ExtraDbs;

private:
    TSettingSheetRegistry FSmsSheets;
};

} // namespace

TEST_F(SmsSettings, TheSmsSheetOffersTheServersSmsDatabasesAndWritesBothKeys)
{
    const QString hidden = QStringLiteral("qxsms__") + SmsDb;
    const QString other = QStringLiteral("qxsms_") + testdb::uniqueName(QStringLiteral("other"));
    for (const QString &db : {hidden, other}) {
        ASSERT_GE(Exec(QStringLiteral("CREATE DATABASE %1").arg(db)), 0);
        ExtraDbs << db;
    }
    Store(QStringLiteral("SMS_DB"), other.mid(6));
    Store(QStringLiteral("UseSMS"), QStringLiteral("0"));
    Open();
    EXPECT_EQ(Form->FormId(), 9017);
    ASSERT_EQ(Form->SheetCount(), 2);
    ASSERT_EQ(Form->CmbTabs->count(), 2);
    EXPECT_EQ(Form->CmbTabs->item(0)->text(), QStringLiteral("Message Settings"));
    EXPECT_EQ(Form->CmbTabs->item(1)->text(), QStringLiteral("Document Messages"));
    auto *s = qobject_cast<TSMS_FrmSettings *>(Form->Sheet(0));
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->CmbSmsDb->findText(SmsDb), 0);
    EXPECT_LT(s->CmbSmsDb->findText(QStringLiteral("_") + SmsDb), 0); // "_" after the prefix: left out
    EXPECT_EQ(s->CmbSmsDb->currentText(), other.mid(6));
    EXPECT_FALSE(s->ChkUseSMS->isChecked());

    s->CmbSmsDb->setCurrentIndex(s->CmbSmsDb->findText(SmsDb));
    s->ChkUseSMS->click();
    ASSERT_TRUE(Form->BtnSaveClick());
    Form = nullptr; // closed and freed with its sheets
    EXPECT_EQ(Stored(QStringLiteral("SMS_DB")), SmsDb);
    EXPECT_EQ(Stored(QStringLiteral("UseSMS")), QStringLiteral("1"));
    EXPECT_EQ(Helper->SettingValue(QStringLiteral("SMS_DB")), SmsDb);
}

TEST_F(SmsSettings, TheDocumentSheetEditsTheListAndDropsTypesNoComposerSupports)
{
    Store(QStringLiteral("SMS_DB"), SmsDb);
    Store(QStringLiteral("SMS_Docs"), QStringLiteral(R"({"items":[{"d":301,"t":2},{"d":401,"t":1}]})"));
    Open();
    TSMS_FrmDocSettings *s = DocSheet();
    ASSERT_NE(s, nullptr);
    // Only types a composer supports are offered; the purchase type's item is gone.
    for (int i = 0; i < s->CmbDocTypes->count(); ++i)
        EXPECT_TRUE(IsDocTypeSupported(s->CmbDocTypes->itemData(i).toInt())) << s->CmbDocTypes->itemText(i).toStdString();
    ASSERT_EQ(s->Items().Count(), 1);
    EXPECT_EQ(s->Grid->rowCount(), 1);
    EXPECT_EQ(s->Grid->item(0, 0)->text(), QStringLiteral("301 - Sales invoice"));
    EXPECT_EQ(s->Grid->item(0, 1)->text(), QStringLiteral("Invoice notice"));
    EXPECT_EQ(s->CmbDocTypes->currentData().toInt(), 301);
    EXPECT_EQ(s->CmbTemplates->currentData().toInt(), 2);
    EXPECT_EQ(s->CmbTemplates->count(), 2); // the hidden template is not offered

    // Add another pair, then change it: the grid shows the new names at once.
    s->CmbDocTypes->setCurrentIndex(s->CmbDocTypes->findData(302));
    s->CmbTemplates->setCurrentIndex(s->CmbTemplates->findData(1));
    QTest::mouseClick(s->BtnAdd, Qt::LeftButton);
    ASSERT_EQ(s->Items().Count(), 2);
    s->Grid->setCurrentCell(1, 0);
    EXPECT_EQ(s->CmbDocTypes->currentData().toInt(), 302);
    s->CmbTemplates->setCurrentIndex(s->CmbTemplates->findData(2));
    QTest::mouseClick(s->BtnModify, Qt::LeftButton);
    EXPECT_EQ(s->Grid->item(1, 1)->text(), QStringLiteral("Invoice notice"));

    ASSERT_TRUE(Form->BtnSaveClick());
    Form = nullptr;
    EXPECT_EQ(Stored(QStringLiteral("SMS_Docs")), QStringLiteral(R"({"items":[{"d":301,"t":2},{"d":302,"t":2}]})"));

    // Deleting the last rows empties the list; the grid keeps a row.
    Open();
    s = DocSheet();
    ASSERT_EQ(s->Items().Count(), 2);
    s->Grid->setCurrentCell(1, 0);
    QTest::mouseClick(s->BtnDelete, Qt::LeftButton);
    ASSERT_EQ(s->Items().Count(), 1);
    EXPECT_EQ(s->Items().Items(0)->DocTypeId, 301);
    s->Grid->setCurrentCell(0, 0);
    QTest::mouseClick(s->BtnDelete, Qt::LeftButton);
    EXPECT_EQ(s->Items().Count(), 0);
    EXPECT_EQ(s->Grid->rowCount(), 1);
    QTest::mouseClick(s->BtnDelete, Qt::LeftButton); // nothing to delete
    EXPECT_EQ(s->Items().Count(), 0);
}

TEST_F(SmsSettings, WithoutAnSmsDatabaseNoTemplateCanBeChosen)
{
    Set(QStringLiteral("SMS_DB"), QString());
    Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='SMS_DB'"));
    Open();
    TSMS_FrmDocSettings *s = DocSheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CmbTemplates->count(), 0);
    s->CmbDocTypes->setCurrentIndex(0);
    QTest::mouseClick(s->BtnAdd, Qt::LeftButton);
    EXPECT_EQ(s->Items().Count(), 0);
}

TEST_F(SmsSettings, WithTheServerStoppedBothSheetsOpen)
{
    Store(QStringLiteral("SMS_DB"), SmsDb);
    Store(QStringLiteral("SMS_Docs"), QStringLiteral(R"({"items":[{"d":301,"t":2}]})"));
    ServerDown();
    Open();
    ASSERT_EQ(Form->SheetCount(), 2);
    Form->ChooseSheet(0);
    ASSERT_NE(Form->Sheet(0), nullptr);
    TSMS_FrmDocSettings *s = DocSheet();
    ASSERT_NE(s, nullptr);
    // The stored list is kept although no type can be read: a later save writes it back whole.
    EXPECT_EQ(s->Items().Count(), 1);
    Msgs->Shown.clear();
    EXPECT_FALSE(Form->BtnSaveClick());
    EXPECT_FALSE(Msgs->Shown.isEmpty());
    ServerBack();
}

namespace {

// The seeded text of a general message in the program's language.
QString MsgOf(const char *Key)
{
    const int i = AppBaseHelper->GlobalTexts().IndexOfName(QLatin1String(Key));
    EXPECT_GE(i, 0) << Key << " has no text";
    return i >= 0 ? AppBaseHelper->GlobalTexts().ValueFromIndex(i) : QString::fromLatin1(Key);
}

// A stored SMS database the server does not have stays chosen, and the sheet says in the
// window's language that it is missing, by its whole name; ticking "Use the messaging
// system" and saving is refused in those words (the window stays, nothing is written); the
// database made by docs/sms.md chosen instead is said to be ready, and the save goes through.
TEST_F(SmsSettings, SwitchingOnWithoutItsDatabaseIsRefusedInWords)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        Helper->SetLang(lang);
        Helper->LoadDbStrings();
        const QString gone = testdb::uniqueName(QStringLiteral("gone"));
        Store(QStringLiteral("SMS_DB"), gone);
        Store(QStringLiteral("UseSMS"), QStringLiteral("0"));
        Open();
        auto *s = qobject_cast<TSMS_FrmSettings *>(Form->Sheet(0));
        ASSERT_NE(s, nullptr);
        const QString said = MsgOf("SmsDbMissing").arg(QStringLiteral("qxsms_") + gone);
        EXPECT_EQ(s->CmbSmsDb->currentText(), gone);
        EXPECT_EQ(s->LblSmsDbState->text(), said);
        s->ChkUseSMS->click();
        ASSERT_TRUE(s->ChkUseSMS->isChecked());
        guitest::saveScreenshot(Form, QStringLiteral("sms-settings-missing-%1").arg(lang == loArabic ? "ar" : "en"));
        Msgs->Shown.clear();
        EXPECT_FALSE(Form->BtnSaveClick());
        ASSERT_EQ(Msgs->Shown.size(), 1);
        EXPECT_EQ(Msgs->LastText(), said);
        EXPECT_TRUE(Form->isVisible()) << "the window went as if saved";
        EXPECT_EQ(Stored(QStringLiteral("UseSMS")), QStringLiteral("0"));

        s->CmbSmsDb->setCurrentIndex(s->CmbSmsDb->findText(SmsDb));
        EXPECT_EQ(s->LblSmsDbState->text(), MsgOf("SmsDbReady").arg(SmsDbFull));
        Msgs->Shown.clear();
        ASSERT_TRUE(Form->BtnSaveClick()) << Msgs->LastText().toStdString();
        Form = nullptr;
        EXPECT_EQ(Stored(QStringLiteral("UseSMS")), QStringLiteral("1"));
        EXPECT_EQ(Stored(QStringLiteral("SMS_DB")), SmsDb);
    }
}

} // namespace
