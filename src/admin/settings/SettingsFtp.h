#pragma once

// The file-server sheet: where document attachments and item pictures are kept (an FTP
// server or a local or shared folder), with a connection test.

#include <functional>

#include "admin/settings/SettingsForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMyIntEdit;

class TAdmin_FrmFtpSettings : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmFtpSettings(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    // Writes the controls into the work list and tries a storage made from it; nothing
    // while the file server is not enabled. True when it connected.
    bool TestConnection();

    QCheckBox *ChkEnableFtp = nullptr;
    TSheetRadioGroup *RgDummyFtp = nullptr;
    QCheckBox *ChkUseLocalTmp = nullptr;
    QGroupBox *GrpServer = nullptr;
    TSheetRadioGroup *RgFtpServerAsDb = nullptr;
    QLineEdit *EdtServer = nullptr;
    QLineEdit *EdtUser = nullptr;
    QLineEdit *EdtPass = nullptr;
    TMyIntEdit *EdtPort = nullptr;
    QLineEdit *EdtFtpPath = nullptr;
    QLineEdit *EdtLocalPath = nullptr;
    QPushButton *BtnLocalPath = nullptr;
    QPushButton *BtnTest = nullptr;
    QLabel *LblConnected = nullptr;
    QLabel *LblConnFailed = nullptr;

    // The folder chooser (replaced by tests).
    std::function<QString(QWidget *Parent, const QString &Start)> FChooseFolder;
    // The connection test of a settings list (replaced by tests).
    std::function<bool(TSimpleStringList *Settings)> FTestConnection;

private:
    void UpdateVisible();
};

// The settings key of the password offered for a file server that has none stored.
extern const char *const kFtpDefaultPassKey;

void RegisterFtpSettingsSheet();
