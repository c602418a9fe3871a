#pragma once

// The progress window of long database work (new company database, restore, backup,
// database patches) and the routines that run such work in it.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"

class QIODevice;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TAbstractDbEngine;
class TTransactionGuard;

// Shows how far a script, a restore or a backup has come while the engine runs it, and
// lets the user stop it before the next statement. The engine's events are hooked while
// the window lives and given back when it goes. The window ends with Accepted when every
// statement ran (and, with a transaction, the transaction was committed), Rejected
// otherwise; a script run inside a transaction is rolled back on an error or a cancel.
class TFrm_ExecLongQuery : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrm_ExecLongQuery(QWidget *AOwner = nullptr);
    ~TFrm_ExecLongQuery() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QWidget *PanBack = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QTimer *Timer1 = nullptr;

    bool CancelQuery = false;
    TAbstractDbEngine *DbEngine = nullptr;
    int TotalQueries = 0;
    int QueriesDone = 0;

    // Runs a script (its statements one by one); returns when it has ended.
    void SetData(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script);
    // Restores an SQL dump of this program statement by statement from the stream.
    void SetData(TAbstractDbEngine *Engine, const QString &Caption, QIODevice *Stream);
    // Writes the working database as an SQL dump into the list or the stream; NewDb, when
    // given, is the database the dump restores into.
    void SetBackupData(TAbstractDbEngine *Engine, const QString &Caption, QStringList &List,
                       const QString &NewDb = QString());
    void SetBackupData(TAbstractDbEngine *Engine, const QString &Caption, QIODevice *Stream,
                       const QString &NewDb = QString());
    // Runs the next script inside one transaction; called before SetData.
    void SetHasTransaction(bool Value) { FHasTransaction = Value; }
    bool HasTransaction() const { return FHasTransaction; }
    // The outcome of the last operation: Accepted or Rejected.
    int ModalResult() const { return FModalResult; }
    bool Succeeded() const { return FModalResult == QDialog::Accepted; }
    // Whether the last operation was refused with its reason shown here (a file that is no
    // whole backup, a script that stopped).
    bool FileRefused() const { return FFileRefused; }

    void BtnCancelClick();
    void EngineEventSet();
    void EngineEventRestore();

    // Engine events while hooked.
    void OnSatrtResolve(QObject *Sender);
    void OnQueryResolve(QObject *Sender, int Count);
    void OnExecuteQuery(QObject *Sender, bool &Cancel);
    void OnQueryDone(QObject *Sender);
    void OnError(QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel);

protected:
    void LangChanged() override;
    void FormCreate() override;

private:
    // Resets the counters, shows the caption, remembers and hooks the engine.
    void Begin(TAbstractDbEngine *Engine, const QString &Caption);
    // After the engine returned: an operation that ended without a verdict is decided by
    // Ran (and a cancel); an open transaction is rolled back; the window hides.
    void Finish(bool Ran);
    void EndWith(int Result);
    void ApplyTexts();

    bool FHasTransaction = false;
    bool FHooked = false;
    bool FFinished = false;
    bool FFileRefused = false;
    // A restore tells its failure once, at its end, with what failed and where: the
    // engine's errors on the way only end the window.
    bool FQuietErrors = false;
    int FModalResult = QDialog::Rejected;
    std::unique_ptr<TTransactionGuard> FTrans;

    std::function<void(QObject *)> OldOnSatrtResolve;
    std::function<void(QObject *, int, const QString &, bool &)> OldOnExecuteError;
    std::function<void(QObject *, bool &)> OldOnExecuteQuery;
    std::function<void(QObject *)> OldOnQueryDone;
    std::function<void(QObject *, int)> OldOnQueryResolve;
};

// The file chooser of the restore routines: the chosen file, empty when cancelled. Tests
// install their own.
using TAdminOpenFileFunc = std::function<QString(const QString &Caption, const QString &Dir, const QString &Filter)>;
TAdminOpenFileFunc &AdminOpenFileDialog();

// Creates the company database Name ("dukanor1_" and letters, digits and "_" only) from
// the library's new-database script; an existing database is only touched after the user
// agreed twice. True when the script ran through.
bool CreateDb(const QString &Name);
// Asks for an SQL file and runs its whole text as one script. Said (when given) tells
// whether a failure needs no word more: the file choice was cancelled, or the file was
// refused with its reason shown.
bool MakeDbRestore(bool *Said = nullptr);
// Asks for an SQL dump and restores it statement by statement; Said as above.
bool MakeDbRestoreStream(bool *Said = nullptr);
// Runs a script in the progress window (inside one transaction when Transaction); true when
// every statement ran (and the transaction was committed).
bool ExecLongScript(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script, bool Transaction);
// The progress window's caption while a new database is made, in the working language.
QString CreatingDbCaption();
// Runs a script in the progress window.
void ExecuteQueryDlg(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script);
// Writes the working database as an SQL dump into FileName (NewDb: the database it will
// restore into, empty for the same one); true when the dump is whole. Said (when given) is
// set when the file was refused with its reason shown.
bool MakeDbBackupToFile(const QString &FileName, const QString &NewDb = QString(), bool *Said = nullptr);

void registerExecLongQuery();
