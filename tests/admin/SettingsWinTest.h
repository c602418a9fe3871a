#pragma once

// The settings window over the safes' company database: the registries hold only what a
// case registers (put back when the case ends), the working database is known to the
// application engine, and the application messages posted are counted.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include "SafesWinTest.h"
#include "admin/settings/SettingsForm.h"
#include "appcore/AppBaseEngine.h"
#include "controls/AppMessage.h"
#include "documents/CacheLists.h"

namespace admintest {

// Counts the application messages of one number that reach the application object.
class AppMsgCounter : public QObject
{
public:
    explicit AppMsgCounter(int Msg) : FMsg(Msg) { QCoreApplication::instance()->installEventFilter(this); }
    ~AppMsgCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        if (Watched == QCoreApplication::instance() && e->type() == AppMessageEvent::eventType()
            && static_cast<AppMessageEvent *>(e)->msg() == FMsg)
            ++Count;
        return false;
    }

private:
    int FMsg;
};

class SettingsWinTest : public safestest::SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        AppBaseEngine->SetWorkDb(DbName);
        FSheets = SettingsSheets();
        FSmsSheets = SmsSettingsSheets();
        SettingsSheets().Clear();
        SmsSettingsSheets().Clear();
    }
    void TearDown() override
    {
        SafesWinTest::TearDown();
        SettingsSheets() = FSheets;
        SmsSettingsSheets() = FSmsSheets;
    }
    // A stored setting (empty when there is no row).
    QString Stored(const QString &Name)
    {
        return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(Name));
    }
    void Store(const QString &Name, const QString &Value)
    {
        Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('%1', '%2') ON DUPLICATE "
                            "KEY UPDATE SettingValue='%2'")
                 .arg(Name, Value));
        Helper->GetSettings();
    }
    void Unstore(const QString &Name)
    {
        Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='%1'").arg(Name));
        Helper->GetSettings();
    }
    // The settings window opened on the sheet of that class.
    template <class T = TAdmin_FrmSettings>
    T *OpenOn(const QString &SheetClass)
    {
        T *f = Open<T>();
        const int i = f->GetSheetClasses().IndexOf(SheetClass);
        EXPECT_GE(i, 0) << SheetClass.toStdString();
        f->ChooseSheet(i);
        return f;
    }
    template <class S>
    S *SheetOf(TAdmin_FrmSettings *F, const QString &SheetClass)
    {
        return qobject_cast<S *>(F->SheetByClass(SheetClass));
    }

private:
    TSettingSheetRegistry FSheets;
    TSettingSheetRegistry FSmsSheets;
};

} // namespace admintest
