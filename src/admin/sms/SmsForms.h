#pragma once

// The two windows that queue one text to many recipients: the group window, whose
// recipients are master records chosen with a search (customers in the program), and the
// free-messages window, whose recipients are typed numbers. Every recipient gets one row
// of the SMS queue with template 1 and a send day some days ahead.

#include <QString>
#include <memory>

#include "admin/sms/SmsManager.h"
#include "appcore/forms/BaseForm.h"

class QAction;
class QLabel;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TBaseSearchGUI;
class TBaseSearchResult;

// In words of the window's language, what keeps the SMS database of that state from taking
// messages (empty: nothing): none chosen, not on the server, or short of its tables; each
// names the database looked for and where a technician reads how to make it. A server that
// could not be asked gives nothing here (the queuing reports its own failure).
QString SmsDbProblem(TSimpleBaseForm *Form, const TSmsDbState &State);
// What keeps a window from queuing: the SMS system switched off, or the database's problem.
QString SmsCannotQueue(TSimpleBaseForm *Form, TClientSMS_Manager *Manager);
// Shows what keeps the window from queuing in Label (hidden when nothing does).
void ShowSmsState(TSimpleBaseForm *Form, TClientSMS_Manager *Manager, QLabel *Label);

// A record search and how a chosen record gives its mobile number.
class TSearchGUISMS
{
public:
    TSearchGUISMS() = default;
    virtual ~TSearchGUISMS();
    TSearchGUISMS(const TSearchGUISMS &) = delete;
    TSearchGUISMS &operator=(const TSearchGUISMS &) = delete;

    // Second construction step: makes the search; a code that finds nothing shows
    // "Not found".
    void Initialize(QWidget *Owner);
    virtual std::unique_ptr<TBaseSearchGUI> CreateSrchClass(QWidget *Owner) = 0;
    virtual void DoGetMobileNo(TBiRecord *Rec, QString &Number) = 0;
    QString GetMobileNo(TBiRecord *Rec);
    TBaseSearchGUI *FSearchGUI() const { return FSearch.get(); }

private:
    std::unique_ptr<TBaseSearchGUI> FSearch;
};

// Customers of the user's branch; the mobile number is the customer's phone.
class TCustomerGUISMS : public TSearchGUISMS
{
public:
    std::unique_ptr<TBaseSearchGUI> CreateSrchClass(QWidget *Owner) override;
    void DoGetMobileNo(TBiRecord *Rec, QString &Number) override;
};

class TSms_FrmSendGroupSms : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSms_FrmSendGroupSms(QWidget *AOwner = nullptr);
    ~TSms_FrmSendGroupSms() override;

    // The search of the recipients.
    virtual std::unique_ptr<TSearchGUISMS> GetReceiverSearchClass() = 0;

    // A record chosen in the search.
    void ReceiverChosen(TBiRecord *Rec);
    // Removes the receiver shown on a grid row (row 0 is the first receiver).
    void DeleteRow(int Row);
    void ClearAll();
    void BtnOkClick();
    const TLstReceivers &Receivers() const { return FReceivers; }
    TSearchGUISMS *SearchGUI() const { return FSearch.get(); }

    QLabel *LblSmsState = nullptr;
    QLineEdit *EdtCode = nullptr;
    QComboBox *CmbName = nullptr;
    QToolButton *BtnSearch = nullptr;
    QSpinBox *EdtDays = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QTableWidget *Grid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MnuDelete = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnCancel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // Not while a send runs: the send reports into the window.
    void closeEvent(QCloseEvent *e) override;
    // The general text of a key in the window's language (the key itself without one),
    // shown as an error.
    void ShowErrMsg(const QString &Key);

private:
    void RefreshGrid();
    void ClearReceiverControls();

    TClientSMS_Manager *FManager = nullptr;
    TLstReceivers FReceivers;
    std::unique_ptr<TSearchGUISMS> FSearch;
    bool FSending = false;
};

class TCustomer_FrmSendGroupSms : public TSms_FrmSendGroupSms
{
    Q_OBJECT
public:
    using TSms_FrmSendGroupSms::TSms_FrmSendGroupSms;
    std::unique_ptr<TSearchGUISMS> GetReceiverSearchClass() override;
};

class TSms_FrmSmsFreeMsgs : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSms_FrmSmsFreeMsgs(QWidget *AOwner = nullptr);
    ~TSms_FrmSmsFreeMsgs() override;

    void AddNumber();
    void BtnOkClick();

    QLabel *LblSmsState = nullptr;
    QLineEdit *EdtNumber = nullptr;
    QListWidget *LstNumbers = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnClear = nullptr;
    QSpinBox *EdtDays = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TClientSMS_Manager *FManager = nullptr;
    bool FSending = false;
};

void RegisterSmsForms();
