#pragma once

// The store document windows over the store-document database: an application helper for
// the logged-in user (all rights, store 1 "M1" only), every message answered by the test and
// recorded, the stock windows registered, and a grid driver for the open window's lines.

#include <QApplication>
#include <QStringList>
#include <memory>
#include <vector>

#include "stores/docs/StoreDocImport.h"
#include "stores/forms/ImportErrorsWindow.h"
#include "documents/forms/UserPromptBoxes.h"
#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "StoreDocsTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "stores/StoreCacheLists.h"
#include "documents/forms/DocForm.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/forms/StoreDocForms.h"

namespace storetest {

class StoreWinTest : public StoreDocsTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoreDocsTest::SchemaFiles() << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
                                            << QStringLiteral("sql/seed/05_documents_modules.sql")
                                            << QStringLiteral("sql/seed/05_documents_forms.sql")
                                            << QStringLiteral("sql/seed/06_stores_windows.sql");
    }
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        StoreDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_users (UserId, UserName, RuleId, BranchId, "
                                      "UserRealName) VALUES (1, 'admin', 1, 1, 'Administrator')")),
                  0);
        Helper = std::make_unique<TAppHelper>();
        Helper->SetDbEngine(Engine.get());
        Helper->SetLang(loLatin);
        Helper->WorkUser().UserId = 1;
        Helper->WorkUser().UserBranch = 1;
        Helper->WorkUser().RuleId = 1;
        Helper->WorkUser().Premission = 31;
        Helper->LoadDbStrings();
        Helper->GetSettings();
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        ImportErrors.Install(StoreHooks::ShowImportErrors,
                             [](const QStringList &Errors) { ShowImportErrorsWindow(Errors); });
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return Answer;
        });
        TOpenDocList::Reset();
        RegisterStoreDocForms();
    }
    void TearDown() override
    {
        // Windows go without saving what a test left unsaved.
        Answer = msbNo;
        for (auto &f : Forms)
            if (f) {
                f->setAttribute(Qt::WA_DeleteOnClose, true);
                f->close();
            }
        Forms.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TOpenDocList::Reset();
        Answers.Reset();
        Helper.reset();
        StoreDocsTest::TearDown();
    }

    // A window of class T, shown, kept until the test ends.
    template <class T>
    T *Open()
    {
        auto *f = MakeForm<T>();
        Keep(f);
        return f;
    }
    void Keep(QWidget *F)
    {
        F->resize(900, 560);
        F->show();
        QCoreApplication::processEvents();
        Forms.emplace_back(F);
    }
    // A company setting, as the document helper (the test's list) and the application
    // helper (the stored settings it reads again) see it.
    void Setting(const QString &Name, const QString &Value)
    {
        Set(Name, Value);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('%1', '%2') "
                                      "ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                           .arg(Name, Value)),
                  0);
        Helper->GetSettings();
    }
    // A document type's options: bit Bit of its other options on.
    void TypeOption(int Type, int Bit)
    {
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions = OtherOptions | %1 WHERE DocTypeId=%2")
                           .arg(1 << Bit)
                           .arg(Type)),
                  0);
    }

    static guitest::GridDriver Driver(TStore_FrmDoc *F) { return guitest::GridDriver{F->GridItems}; }
    static TStoreDocDetails *Lines(TStore_FrmDoc *F) { return F->StoreDoc()->Items(); }
    static int Col(TStore_FrmDoc *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    // Types a code on the empty row and confirms it.
    static void EnterCode(TStore_FrmDoc *F, const QString &Code)
    {
        const guitest::GridDriver d = Driver(F);
        d.GoTo(Col(F, 2), Lines(F)->Count() + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
    }

    // The interface in that language, with the cached lists read again in it.
    void UseLanguage(TLangOption Lang)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        // The user's stores and safes point into the lists just made again.
        Helper->GetHelperUser()->Load(Helper->WorkUser().UserId);
    }

    std::unique_ptr<TAppHelper> Helper;
    ScopedHook<TMsgBox> Answers;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;
    // The import errors come up in their window, as in the program.
    ScopedHook<std::function<void(const QStringList &)>> ImportErrors;
    QStringList Shown;
    TMsgBoxButton Answer = msbYes;
    std::vector<QPointer<QWidget>> Forms;
};

} // namespace storetest
