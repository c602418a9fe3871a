#pragma once

// The database tools of the administrator: the patches window (lists, imports, deletes
// and runs the database patches kept beside the program), and the backup, restore and
// new-database windows, thin shells over the long-query routines of the core.

#include <QString>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TAppPatchData;
class TPatchDataList;

// The file chooser of the backup window: the chosen file, empty when cancelled. Tests
// install their own.
using TAdminSaveFileFunc =
    std::function<QString(const QString &Caption, const QString &ProposedFile, const QString &Filter)>;
TAdminSaveFileFunc &AdminSaveFileDialog();

class TAdmin_FrmPatches : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmPatches(QWidget *AOwner = nullptr);
    ~TAdmin_FrmPatches() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QPushButton *BtnImportFile = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnExecute = nullptr;
    QTableWidget *Grid1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *LblDisc = nullptr;

    TPatchDataList *PathcesList() const { return FList.get(); }
    // The patch of the selected row, or none.
    TAppPatchData *CurrentPatch() const { return FCurrentPatch; }

    void BtnImportFileClick();
    void BtnDeleteClick();
    void BtnExecuteClick();
    // One header row and one row a patch; one empty row when there is none.
    void SizeGrid();

protected:
    void FormCreate() override;
    void LangChanged() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void RowChanged(int Row);
    void ApplyTexts();
    void PlaceExplain();

    std::unique_ptr<TPatchDataList> FList;
    TAppPatchData *FCurrentPatch = nullptr;
    QWidget *FRight = nullptr;
};

// The shared shell of the backup, restore and new-database windows: a warning, the current
// database, an optional name field, OK and Cancel. OK closes the window only when the work
// succeeded.
class TAdmin_FrmDbBack_Restore : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbBack_Restore(QWidget *AOwner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QLabel *LblCurrentDb = nullptr;
    QLineEdit *EdtCurrentDb = nullptr;
    QGroupBox *GrpDbName = nullptr;
    QLabel *LblDbName = nullptr;
    QLineEdit *EdtDbName = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    virtual QString GetWarnMsg() { return QString(); }
    virtual bool DoAction() { return false; }
    void BtnOkClick();

protected:
    void FormCreate() override;
    void LangChanged() override;
    virtual void ApplyTexts();
    // A text of a pair chosen by the window's language.
    QString Tr(const char *Latin, const char *Arabic) const;
};

class TAdmin_FrmDbBackup : public TAdmin_FrmDbBack_Restore
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbBackup(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;
    bool DoAction() override;
    // Writes the backup into the file; true when it is whole.
    virtual bool DoBackup(const QString &FileName);

protected:
    // Set by DoBackup when it refused the file with its reason shown.
    bool FReasonShown = false;
};

// Writes the dump straight into the file; a dump that did not end is not left behind.
class TAdmin_FrmDbBackupStream : public TAdmin_FrmDbBackup
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbBackupStream(QWidget *AOwner = nullptr);
    bool DoBackup(const QString &FileName) override;
};

class TAdmin_FrmDbRestore : public TAdmin_FrmDbBack_Restore
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbRestore(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;
    bool DoAction() override;
    bool UseStream() const { return FUseStream; }

protected:
    bool FUseStream = false;
};

class TAdmin_FrmDbRestoreStram : public TAdmin_FrmDbRestore
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbRestoreStram(QWidget *AOwner = nullptr);
};

class TAdmin_FrmDbCreate : public TAdmin_FrmDbBack_Restore
{
    Q_OBJECT
public:
    explicit TAdmin_FrmDbCreate(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;
    bool DoAction() override;
    // What leaving the name field keeps of a typed name: lower-case Latin letters and digits.
    static QString CleanDbName(const QString &Text);

    // The owner who logs in to the new company: a name, and a password typed twice (left
    // empty, one is made and shown once when the company is ready).
    QGroupBox *GrpAdmin = nullptr;
    QLabel *LblAdminName = nullptr;
    QLineEdit *EdtAdminName = nullptr;
    QLabel *LblAdminPass = nullptr;
    QLineEdit *EdtAdminPass = nullptr;
    QLabel *LblAdminPass2 = nullptr;
    QLineEdit *EdtAdminPass2 = nullptr;
    // The seller its tax invoices and their QR codes name: the company's name (in Arabic, in
    // Latin letters or both; one stands for the other) and its VAT number, checked as the
    // authority writes it. Left empty, the VAT number is typed later under Company Data, and
    // until then a tax invoice is refused with those words.
    QGroupBox *GrpSeller = nullptr;
    QLabel *LblSellerNameA = nullptr;
    QLineEdit *EdtSellerNameA = nullptr;
    QLabel *LblSellerNameL = nullptr;
    QLineEdit *EdtSellerNameL = nullptr;
    QLabel *LblSellerVat = nullptr;
    QLineEdit *EdtSellerVat = nullptr;
    QLabel *LblSellerVatHint = nullptr;
    // Whether the sale prices the company will type include VAT: asked, never assumed
    // (neither is chosen until the owner answers); the answer is the company's option "The
    // sale price includes the tax".
    QGroupBox *GrpSalePrices = nullptr;
    QRadioButton *RadVatInPrice = nullptr;
    QRadioButton *RadVatNotInPrice = nullptr;

protected:
    void FormCreate() override;
    void ApplyTexts() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
};

// Registers the windows under the names the helper opens them by.
void RegisterDbToolForms();
