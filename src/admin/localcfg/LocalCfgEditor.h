#pragma once

// The editor of the workstation's local configuration file: connection profiles, program
// options, the user interface and the hand-written lines. It needs no database and can run
// as the whole program.

#include <QString>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TConnParams;
class TLocalConfigEdit;

// The file choosers of the editor: the chosen file, empty when cancelled. Tests install
// their own. Save is true for the save dialog.
using TCfgFileFunc = std::function<QString(bool Save, const QString &Dir)>;
TCfgFileFunc &CfgFileDialog();

class TFrmLocalCfgEditor : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrmLocalCfgEditor(QWidget *AOwner = nullptr);
    ~TFrmLocalCfgEditor() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    TLocalConfigEdit *Config() const { return FCfg.get(); }
    TConnParams *CurrentConn() const { return FConn; }
    // Loads a file into the edited configuration and fills the controls.
    bool LoadFile(const QString &FileName);
    void FillControls();
    // Saves to the configuration's file (asking for one when it has none); true when saved.
    bool DoSave();
    bool DoSaveAs();

    QLineEdit *edtWorkFile = nullptr;
    QPushButton *BtnOpenFile = nullptr;
    QPushButton *BtnSaveAs = nullptr;
    QTabWidget *Pages = nullptr;
    // Data servers
    QListWidget *lstConnList = nullptr;
    QPushButton *BtnAddConn = nullptr;
    QPushButton *BtnDelConn = nullptr;
    QPushButton *BtnDelAll = nullptr;
    QLineEdit *EdtConName = nullptr;
    QLineEdit *EdtServer = nullptr;
    QSpinBox *EdtPort = nullptr;
    QLineEdit *EdtUser = nullptr;
    QLineEdit *EdtPass = nullptr;
    QLineEdit *edtDbId = nullptr;
    QCheckBox *chkActiveConn = nullptr;
    QCheckBox *chkConnAuto = nullptr;
    QPushButton *BtnConnect = nullptr;
    // Program options
    QCheckBox *chkServerTime = nullptr;
    QCheckBox *chkUseLogFile = nullptr;
    QCheckBox *chkUseDbUpgrades = nullptr;
    QCheckBox *chkCostCenters = nullptr;
    QCheckBox *chkProjects = nullptr;
    QCheckBox *chkCompanyImages = nullptr;
    QCheckBox *chkNoExportAll = nullptr;
    QCheckBox *chkNoExportCsv = nullptr;
    QCheckBox *chkNoExportExcel = nullptr;
    QCheckBox *chkNoExportJpg = nullptr;
    QCheckBox *chkNoExportPdf = nullptr;
    QComboBox *CmbOtherPrinter = nullptr;
    QComboBox *CmbWorkType = nullptr;
    QLabel *LblWorkTypeNote = nullptr;
    // User interface
    QLabel *lblScreenFont = nullptr;
    QCheckBox *chkUseToolbar = nullptr;
    QCheckBox *chkNoBgImage = nullptr;
    QWidget *PanBgImage = nullptr;
    QLineEdit *edtBackImage = nullptr;
    QPushButton *BtnBackImage = nullptr;
    // Other
    QPlainTextEdit *mmoOtherSettings = nullptr;
    QPushButton *BtnApply = nullptr;
    QLineEdit *EdtAdminName = nullptr;
    QLineEdit *EdtAdminPass = nullptr;
    QPushButton *BtnSetAdmin = nullptr;
    // Bottom
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnClose = nullptr;

    void ConnChosen(int Row);
    void BtnAddConnClick();
    void BtnDelConnClick();
    void BtnDelAllClick();
    void BtnConnectClick();
    void WorkTypeChosen(int Index);
    void BtnApplyClick();
    // Writes "BuiltInAdmin": the name and a salted secret of the password (never the password).
    void BtnSetAdminClick();

protected:
    void FormCreate() override;
    void LangChanged() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void ApplyTexts();
    void FillConnList();
    void ShowConn();
    void ConnFieldLeft(QWidget *Field);
    void ShowFontSample();
    bool SaveTo(const QString &FileName);
    bool FFilling = false;
    std::unique_ptr<TLocalConfigEdit> FCfg;
    TConnParams *FConn = nullptr;
};

// Installs the editor as the program's local-configuration window.
void RegisterLocalCfgEditor();
