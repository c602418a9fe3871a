#pragma once

// The window that closes the financial period: it walks the user through the checks that
// must hold before a close (documents after the end of the period, unposted documents, the
// closing account, the new database's name), then runs the year closer and shows its
// progress on three levels.

#include <QPixmap>
#include <QString>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportCore.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVariant;
class TCustomVStringGrid;
class TDateEdit;
class TJobProgress;
class TMyEdit;
class TWizard;
class TYearCloser;

namespace report {
class TGnrlBaseRepGrid;
class TGnrlBaseRepGridMem;
}

class TJoin_FrmEndInterval : public TBaseForm
{
public:
    explicit TJoin_FrmEndInterval(QWidget *AOwner = nullptr);
    ~TJoin_FrmEndInterval() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // The pages, by their numbers in a flow.
    enum TPage { pgOldDb, pgOutRange, pgNotPosted, pgOutRangeAcc, pgNotPostedAcc, pgCloseAcc, pgNewDb, pgReminder,
                 pgProgress, pgCount };

    // The flow of this run (page numbers) and the page on screen.
    const std::vector<quint8> &Flow() const { return FFlow; }
    int CurrentPage() const;
    // The closing account's callback of the account chooser.
    void AccDlg(quint32 AccountId, const QString &Code, const QString &Name, bool &KeepOpen);
    // The finish action: the close itself; true when it succeeded.
    bool DoYearClose();
    bool Running() const { return FRunning; }
    TYearCloser *YearCloser() const { return FYearCloser.get(); }
    int CloseAccId() const { return FCloseAccId; }
    const QString &NewDb() const { return FNewDb; }
    const QPixmap &SidePicture() const { return FPicture; }

    // The statements of the four lists and the text of a list's cell (column 0 a date).
    QString GetSqlNotPosted() const;
    QString GetSqlOutRange() const;
    QString GetSqlNotPostedAcc() const;
    QString GetSqlOutRangeAcc() const;
    QString GetGridColText(int ACol, const QVariant &Value);

    void btnNextClick();
    void btnBackClick();

    QStackedWidget *MyTabs = nullptr;
    QLabel *ImgSide = nullptr, *LblStep = nullptr;
    QPushButton *btnNext = nullptr, *btnBack = nullptr, *btnCancel = nullptr;
    // Page 0.
    TDateEdit *dpStartDate = nullptr, *dpStartDateH = nullptr, *dpEndDate = nullptr, *dpEndDateH = nullptr;
    TMyEdit *EdtOldDb = nullptr;
    // Pages 1 to 4: counts, list and preview buttons, lists, the confirmations and actions.
    QLabel *LblCountOutRange = nullptr, *LblCountNotPosted = nullptr, *LblCountOutRangeAcc = nullptr,
           *LblCountNotPostedAcc = nullptr;
    QPushButton *BtnOutRange = nullptr, *BtnNotPosted = nullptr, *BtnOutRangeAcc = nullptr, *BtnNotPostedAcc = nullptr,
                *BtnIgnore = nullptr, *BtnPost = nullptr;
    QPushButton *BtnPrintOutRange = nullptr, *BtnPrintNotPosted = nullptr, *BtnPrintOutRangeAcc = nullptr,
                *BtnPrintNotPostedAcc = nullptr;
    TCustomVStringGrid *GrdOutRange = nullptr, *GrdNotPosted = nullptr, *GrdOutRangeAcc = nullptr,
                       *GrdNotPostedAcc = nullptr;
    // The report grids on them, made only for the lists this run can show; the unposted
    // lists hold their rows in memory so that Ignore and Post can empty them.
    report::TRepPropsData RepPropsData;
    std::shared_ptr<report::TGnrlBaseRepGrid> RepOutRange, RepOutRangeAcc;
    std::shared_ptr<report::TGnrlBaseRepGridMem> RepNotPosted, RepNotPostedAcc;
    QCheckBox *ChkOutRange = nullptr, *ChkOutRangeAcc = nullptr;
    // Page 5.
    TMyEdit *EdtAccCode = nullptr, *EdtAccName = nullptr;
    QPushButton *BtnSelAcc = nullptr;
    QCheckBox *ChkFinalRep = nullptr;
    // Page 6.
    TMyEdit *EdtNewDb = nullptr;
    TDateEdit *dpNewStart = nullptr, *dpNewEnd = nullptr;
    // Page 8: main, module and sub level.
    QLabel *LblProgress[3] = {}, *LblCounter[3] = {}, *LblWillClose = nullptr;
    QProgressBar *PbProgress[3] = {};

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *NewPage(int Page, const char *Name);
    void SetUpRepObjects();
    void GoNext(int StepIndex, bool &Cancel);
    void StepDone(int StepNo, int StepCount);
    bool CheckNewDb();
    void OnJobNotify(TJobProgress *Progress);
    void OnJobError(const QString &Text);
    void ShowJobErrors(const QStringList &Msgs);
    void MakeRepGrids();
    void ListClick(report::TGnrlBaseRepGrid *Rep);
    void PrintClick(report::TGnrlBaseRepGrid *Rep);
    void IgnoreClick(bool Accounts);
    // Before the close starts: the balances the modules would carry otherwise than the
    // ledger holds them, named with both figures, and the owner's choice (false: not now).
    bool DecideBalances();
    // Before the close starts: the documents of the period left undone (sales whose
    // e-invoices are not made, not sent or refused), named, and whether to close all the same.
    bool AcceptLeftUndone();
    // Before the close starts, with e-invoicing on and the period's end not yet behind:
    // that no sale can be saved until the new period begins, and whether to close all the
    // same (No by default).
    bool AcceptEinvoicingAhead();
    // A period that ends after today is closed only when the owner says so.
    bool AcceptEndAhead();
    // The closing account the account links name: the account of the owners' equity that
    // the opening balances' documents are linked to (none when they name none).
    void ProposeCloseAccount();
    // The names of the unposted documents of the period, one a line (at most Max).
    QString NotPostedNames(int Max);
    void SelAccClick();
    // A code typed into the closing account's box, taken by Enter or Tab.
    void AccCodeTyped();
    // With the stock not linked to the ledger, asks the stock value at the end of the
    // period; false when the question was cancelled (nothing written) or (said why) when
    // the answer is no number.
    bool AskStockValue();
    void LoadPicture();
    QString Text(const char *Key, const char *Latin, const char *Arabic);
    // Refuses Next with the window text of Key.
    void Refuse(bool &Cancel, const char *Key, const char *Latin, const char *Arabic);

    std::unique_ptr<TWizard> FWizard;
    std::unique_ptr<TYearCloser> FYearCloser;
    std::vector<quint8> FFlow;
    bool FCanNotGoNext = false;
    bool FRunning = false;
    // What the close reported while it ran, shown once it has undone its work: a message box
    // never stands while the closer's transaction holds its locks.
    QStringList FJobErrors;
    bool FUseAcc = false;
    bool FLinkAcc = false;
    quint32 FCloseAccId = 0;
    QString FCloseAccCode;
    // The last code typed into the closing account's box that was taken or refused.
    QString FTypedAccCode;
    QString FNewDb;
    // The owner agreed to close a period whose end is still ahead.
    bool FEndAheadAgreed = false;
    int FStartDate = 0;
    int FEndDate = 0;
    qint64 FCountOutRange = 0, FCountNotPosted = 0, FCountOutRangeAcc = 0, FCountNotPostedAcc = 0;
    QPixmap FPicture;
};

// The new period of a closed one: it starts the day after End and ends the day before the
// same date one year later (day numbers).
void NewPeriodOf(int End, int &NewStart, int &NewEnd);

// Registers the window class (called by registerAccounts).
void RegisterEndIntervalForm();
