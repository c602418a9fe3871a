/*
 * Builds and runs two windows that queue one text for many numbers. In both, FormCreate fetches
 * the manager, and the OK handler refuses an empty text, an unusable queue or an empty recipient
 * list before runSend calls AddGroupMessage through a lambda. runSend processes events during the
 * work, so it raises the window's FSending flag, which the OK handlers and closeEvent test. The
 * group window keeps its recipients in FReceivers and redraws the grid from there, while the free
 * window uses its list widget as the store. SmsDbProblem and SmsCannotQueue answer with text,
 * where empty means no known obstacle.
 */
#include "admin/sms/SmsForms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/MsgBox.h"
#include "foundation/dates/Gregorian.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/OwnerSearchList.h"
#include "trade/PartySearch.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// Names a widget and returns it with its own type, so creating, naming and placing it fit in one
// expression. The label and button names recur in the tables given to ApplyFormTexts; change both
// sides together.
template <class T>
T *smsNamed(T *W, const char *Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

QSpinBox *daysEdit(QWidget *Parent)
{
    auto *e = smsNamed(new QSpinBox(Parent), "EdtDays");
    // 0 means today, since the OK handlers add this value to today's day number; the upper limit
    // is about ten years.
    e->setRange(0, 3650);
    e->setValue(0);
    return e;
}

// The general text of a refusal's key; a database without it gets the window's own sentence
// rather than the bare key.
QString smsRefusal(TSimpleBaseForm *Form, const QString &Key)
{
    static const struct
    {
        const char *Key, *Latin, *Arabic;
    } builtIn[] = {{"NoMobile", "The recipient has no mobile number or is already in the list.",
                    "المستلم ليس له رقم جوال أو موجود في القائمة."},
                   {"NoSMSText", "Type the message first.", "اكتب نص الرسالة أولا."},
                   {"NoSMSRecivers", "Add the recipients first: a mobile number typed (Enter adds it) or a customer chosen.",
                    "أضف المستلمين أولا: رقم جوال يكتب (ويضيفه Enter) أو عميل يختار."}};
    // These three keys go through FormMsg with the sentences above as built-in wording; other keys
    // fall through to the general texts.
    for (const auto &b : builtIn)
        if (Key == QLatin1String(b.Key))
            return FormMsg(Form, Key, b.Latin, b.Arabic);
    if (AppBaseHelper) {
        // A negative index means the key is absent. An entry with an empty text is passed over
        // too, so the error box shows the key rather than nothing.
        const int i = AppBaseHelper->GlobalTexts().IndexOfName(Key);
        if (i >= 0 && !AppBaseHelper->GlobalTexts().ValueFromIndex(i).isEmpty())
            return AppBaseHelper->GlobalTexts().ValueFromIndex(i);
    }
    return Key;
}

// A label that says what keeps the window from queuing, in red, over the window's width.
QLabel *stateLabel(QWidget *Parent)
{
    auto *l = smsNamed(new QLabel(Parent), "LblSmsState");
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The palette is changed on a copy, so the colour takes effect only with the setPalette below.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0xB0, 0, 0));
    l->setPalette(p);
    // Stays hidden until ShowSmsState has a reason to show.
    l->hide();
    return l;
}

// Queues the text for every number with the window busy and its bar showing the progress;
// afterwards the bar is back at 0. Then the window says how many were queued, and when a row
// could not be queued, how many were before it.
void runSend(TSimpleBaseForm *Form, QProgressBar *Bar, bool &Sending,
             const std::function<bool(const TSmsProgressProc &)> &Send)
{
    // Sending is the window's own FSending, taken by reference. It must be up before the first
    // DoEvents, which can deliver a second click on OK or a request to close the window.
    Sending = true;
    Bar->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds the count of the last progress report, for the closing message; it stays 0 when the
    // send fails before reporting.
    int done = 0;
    bool ok = false;
    // An exception is turned into a plain failure so that the lines below still run. Otherwise the
    // wait cursor would remain and the raised flag would keep the window from closing.
    try {
        ok = Send([Bar, &done](QObject *, int Done, int Total) {
            done = Done;
            // Integer percentage: 3 of 8 gives 300 / 8 = 37. A total of 0 shows 0 instead of
            // dividing by it.
            Bar->setValue(Total > 0 ? Done * 100 / Total : 0);
            // Lets the bar repaint during the loop; it also lets user input in, which is why the
            // flag is needed.
            TAppBaseEngine::DoEvents();
        });
    } catch (...) {
        ok = false;
    }
    // Qt keeps override cursors on a stack, so the one set above needs exactly one restore, on
    // success and on failure alike.
    QApplication::restoreOverrideCursor();
    Bar->setValue(0);
    // Lowered before the message box opens, so the window accepts closing and sending again from
    // here on.
    Sending = false;
    if (ok) {
        MsgBox(FormMsg(Form, QStringLiteral("SmsQueued"), "Messages queued for sending: %1.",
                       "الرسائل المسجلة للإرسال: %1.")
                   .arg(done),
               {msbOk}, msiInformation);
        return;
    }
    MsgError(FormMsg(Form, QStringLiteral("SmsNotQueued"),
                     "Not every message could be queued; messages queued before the failure: %1.",
                     "تعذر تسجيل كل الرسائل؛ الرسائل المسجلة قبل الخطأ: %1.")
                 .arg(done));
}

} // namespace

// The tests run from the general to the particular, and each message relies on the earlier cases
// being ruled out: no name chosen, then no such database, then missing tables. Keep that order, or
// a state without a name could be reported as a missing database with an empty name.
QString SmsDbProblem(TSimpleBaseForm *Form, const TSmsDbState &State)
{
    // A server that could not be asked says nothing of the database: the queuing reports.
    if (State.Ready() || (State.Chosen && !State.Known))
        return QString();
    if (!State.Chosen)
        return FormMsg(Form, QStringLiteral("SmsNoDbChosen"),
                       "No SMS database is chosen: choose it under Short Messages > Message Settings. The program "
                       "looks for a database named qxsms_ and that name, with the tables sms_send, sms_template and "
                       "sms_providers; docs/sms.md says how a technician makes it.",
                       "لم تحدد قاعدة بيانات الرسائل: حددها من الرسائل القصيرة > إعدادات الرسائل. يبحث البرنامج عن "
                       "قاعدة بيانات اسمها qxsms_ يليه ذلك الاسم، فيها الجداول sms_send و sms_template و "
                       "sms_providers؛ ويشرح الملف docs/sms.md كيف ينشئها الفني.");
    if (!State.Exists)
        return FormMsg(Form, QStringLiteral("SmsDbMissing"),
                       "The SMS database %1 does not exist on the server, so no message can be queued. A technician "
                       "makes it with its tables sms_send, sms_template and sms_providers as docs/sms.md says.",
                       "قاعدة بيانات الرسائل %1 غير موجودة على الخادم، فلا يمكن تسجيل أي رسالة. ينشئها الفني "
                       "بجداولها sms_send و sms_template و sms_providers كما يشرح الملف docs/sms.md.")
            .arg(State.DbName);
    // What remains is a database that exists but is not ready. Missing tables sms_send and
    // sms_template are named as "sms_send, sms_template".
    return FormMsg(Form, QStringLiteral("SmsDbTablesMissing"),
                   "The SMS database %1 lacks its tables %2, so no message can be queued. A technician makes them "
                   "as docs/sms.md says.",
                   "قاعدة بيانات الرسائل %1 ينقصها الجداول %2، فلا يمكن تسجيل أي رسالة. ينشئها الفني كما يشرح "
                   "الملف docs/sms.md.")
        .arg(State.DbName, State.Missing.join(QStringLiteral(", ")));
}

QString SmsCannotQueue(TSimpleBaseForm *Form, TClientSMS_Manager *Manager)
{
    // Empty here does not mean that sending is possible: without a manager there is nothing to
    // ask. The OK handlers therefore test the manager themselves first.
    if (!Manager)
        return QString();
    // Asked before the database state, so a system switched off is reported as such, whatever the
    // state of its database.
    if (!Manager->HasSMSIntegration())
        return FormMsg(Form, QStringLiteral("SmsOff"),
                       "The messaging system is off: switch it on under Short Messages > Message Settings.",
                       "نظام الرسائل غير مفعل: فعّله من الرسائل القصيرة > إعدادات الرسائل.");
    return SmsDbProblem(Form, Manager->DbState());
}

void ShowSmsState(TSimpleBaseForm *Form, TClientSMS_Manager *Manager, QLabel *Label)
{
    if (!Label)
        return;
    const QString why = SmsCannotQueue(Form, Manager);
    // Set even when empty, so an old reason does not linger in the hidden label. The label follows
    // the state at the time of the call, which is why the OK handlers call this again.
    Label->setText(why);
    Label->setVisible(!why.isEmpty());
}

// ---- searches ----

TSearchGUISMS::~TSearchGUISMS() = default;

void TSearchGUISMS::Initialize(QWidget *Owner)
{
    // CreateSrchClass is virtual, and a call from the base constructor would not reach the derived
    // class; hence this separate step. A null result is tolerated: FSearch stays null and
    // FormCreate skips the wiring.
    FSearch = CreateSrchClass(Owner);
    if (FSearch)
        FSearch->OnNotFound = [](TBaseSearchGUI *) { MsgError(masterdata::BiText(QStringLiteral("Not found"), QStringLiteral("غير موجود"))); };
}

QString TSearchGUISMS::GetMobileNo(TBiRecord *Rec)
{
    // Starts empty, so a null record or a derived class that finds no number both give an empty
    // string, which ReceiverChosen refuses.
    QString number;
    if (Rec)
        DoGetMobileNo(Rec, number);
    return number;
}

std::unique_ptr<TBaseSearchGUI> TCustomerGUISMS::CreateSrchClass(QWidget *Owner)
{
    // Without the application helper the search is made for branch 0.
    const quint32 branch = AppBaseHelper ? quint32(AppBaseHelper->WorkUser().UserBranch) : 0;
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(Owner, branch);
}

void TCustomerGUISMS::DoGetMobileNo(TBiRecord *Rec, QString &Number)
{
    // The search list carries the phone; a pick from the drop-down carries only the
    // customer, whose phone is read then.
    if (auto *r = dynamic_cast<TOwnerSearchResult *>(Rec)) {
        Number = r->Phone().trimmed();
        return;
    }
    // Without an engine the value stays invalid and the number empty, which ends in the same
    // refusal as a customer without a phone.
    TAbstractDbEngine *e = AppBaseHelper ? AppBaseHelper->WorkEngine() : nullptr;
    const QVariant v =
        e ? e->GetValue(QStringLiteral("SELECT CustPhone FROM sal_customers WHERE CustId=%1").arg(Rec->Id()))
          : QVariant();
    Number = v.isValid() ? v.toString().trimmed() : QString();
}

// ---- group window ----

TSms_FrmSendGroupSms::TSms_FrmSendGroupSms(QWidget *AOwner) : TBaseForm(AOwner)
{
    resize(700, 520);
    auto *v = new QVBoxLayout(ClientArea());
    LblSmsState = stateLabel(ClientArea());
    v->addWidget(LblSmsState);
    auto *rec = new QHBoxLayout;
    EdtCode = smsNamed(new QLineEdit(ClientArea()), "EdtCode");
    CmbName = smsNamed(new QComboBox(ClientArea()), "CmbName");
    CmbName->setEditable(true);
    BtnSearch = smsNamed(new QToolButton(ClientArea()), "BtnSearch");
    BtnSearch->setText(QStringLiteral("..."));
    rec->addWidget(smsNamed(new QLabel(ClientArea()), "LblReceiver"));
    rec->addWidget(EdtCode, 1);
    rec->addWidget(CmbName, 3);
    rec->addWidget(BtnSearch);
    v->addLayout(rec);
    Grid1 = smsNamed(new QTableWidget(ClientArea()), "Grid1");
    // Four columns, matching the headings in LoadFormStrings and the cells array in RefreshGrid;
    // change all three together.
    Grid1->setColumnCount(4);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->verticalHeader()->hide();
    // Two filters are needed because Qt delivers key presses to the table itself, but context menu
    // events to its viewport.
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    v->addWidget(Grid1, 2);
    PopupMenu1 = smsNamed(new QMenu(this), "PopupMenu1");
    // Created without a text; LoadFormStrings supplies it in the window's language.
    MnuDelete = PopupMenu1->addAction(QString());
    MnuDelete->setObjectName(QStringLiteral("MnuDelete"));
    auto *days = new QHBoxLayout;
    EdtDays = daysEdit(ClientArea());
    days->addWidget(smsNamed(new QLabel(ClientArea()), "LblDays"));
    days->addWidget(EdtDays);
    days->addStretch(1);
    v->addLayout(days);
    v->addWidget(smsNamed(new QLabel(ClientArea()), "LblMessage"));
    Memo1 = smsNamed(new QPlainTextEdit(ClientArea()), "Memo1");
    v->addWidget(Memo1, 1);
    ProgressBar1 = smsNamed(new QProgressBar(ClientArea()), "ProgressBar1");
    // The range fits the percentage that runSend sets.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    BtnOk = smsNamed(new QPushButton(ClientArea()), "BtnOk");
    BtnClear = smsNamed(new QPushButton(ClientArea()), "BtnClear");
    BtnCancel = smsNamed(new QPushButton(ClientArea()), "BtnCancel");
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnClear);
    buttons->addWidget(BtnCancel);
    v->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &TSms_FrmSendGroupSms::BtnOkClick);
    // Clears the recipients but leaves the message text and the days, so the same text can go to
    // another group.
    connect(BtnClear, &QPushButton::clicked, this, &TSms_FrmSendGroupSms::ClearAll);
    // Goes through closeEvent, so Cancel has no effect while a send runs.
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    // The row is read when the action fires; eventFilter has by then made the row under the
    // pointer current.
    connect(MnuDelete, &QAction::triggered, this, [this] { DeleteRow(Grid1->currentRow()); });
}

TSms_FrmSendGroupSms::~TSms_FrmSendGroupSms() = default;

void TSms_FrmSendGroupSms::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9018;
    ADesignLang = loLatin;
}

void TSms_FrmSendGroupSms::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Group messages", "رسائل جماعية"},
                    {"LblReceiver", "Recipient", "المستلم"},
                    {"LblDays", "Send after (days)", "الإرسال بعد (أيام)"},
                    {"LblMessage", "Message", "الرسالة"},
                    {"BtnOk", "Ok", "موافق"},
                    {"BtnClear", "Clear", "مسح"},
                    {"BtnCancel", "Cancel", "إلغاء"}});
    // The action is not among the names passed to ApplyFormTexts above, so its text is set by
    // hand.
    MnuDelete->setText(FLang == loArabic ? QStringLiteral("حذف") : QStringLiteral("Delete"));
    const QStringList cols = FLang == loArabic
                                 ? QStringList{QStringLiteral("م"), QStringLiteral("الكود"), QStringLiteral("الاسم"),
                                               QStringLiteral("الجوال")}
                                 : QStringList{QStringLiteral("No."), QStringLiteral("Code"), QStringLiteral("Name"),
                                               QStringLiteral("Mobile")};
    Grid1->setHorizontalHeaderLabels(cols);
    TBaseForm::LoadFormStrings();
    // What keeps the window from queuing, in the window's language.
    if (FManager)
        ShowSmsState(this, FManager, LblSmsState);
}

void TSms_FrmSendGroupSms::FormCreate()
{
    // Enter confirms a typed code; it must not press a button of the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    FManager = ClientSMS_Manager();
    // Pure virtual in this class, so it is called here and not in the constructor, where the
    // derived override is not yet in place.
    FSearch = GetReceiverSearchClass();
    if (FSearch) {
        // Must come before FSearchGUI is read, which is null until Initialize has made the search.
        FSearch->Initialize(this);
        if (TBaseSearchGUI *g = FSearch->FSearchGUI())
            g->SetWorkData(CmbName, EdtCode, BtnSearch, [this](TBaseSearchResult *Item, bool &Accept) {
                // The pick is accepted even when ReceiverChosen then refuses the record; the
                // refusal shows as its own message.
                Accept = true;
                ReceiverChosen(Item);
            });
    }
    AddLangControl(CmbName, FLang);
    AddLangControl(Memo1, FLang);
    // Gives the empty grid its single blank row from the start.
    RefreshGrid();
    ClearReceiverControls();
    ShowSmsState(this, FManager, LblSmsState);
}

void TSms_FrmSendGroupSms::ShowErrMsg(const QString &Key)
{
    MsgError(smsRefusal(this, Key));
}

void TSms_FrmSendGroupSms::ReceiverChosen(TBiRecord *Rec)
{
    if (!Rec || !FSearch)
        return;
    // Taken once, at the moment of choosing: a phone changed in the card later does not reach a
    // receiver already in the list.
    const QString number = FSearch->GetMobileNo(Rec);
    // One receiver per record: a record already chosen is refused like one without a number.
    if (number.isEmpty() || FReceivers.IndexOfId(Rec->Id()) >= 0) {
        ShowErrMsg(QStringLiteral("NoMobile"));
        return;
    }
    // The fields are copied into a new record, so the list does not depend on how long the search
    // keeps its result.
    auto r = std::make_unique<TBiRecordMobile>();
    r->SetId(Rec->Id());
    r->SetCode(Rec->GetCode());
    r->SetAL(loArabic, Rec->GetAL(loArabic));
    r->SetAL(loLatin, Rec->GetAL(loLatin));
    r->FMobile = number;
    // Ownership passes to the list and r is null from here on. Clearing the entry controls and
    // redrawing follow only on success; a refused pick leaves them as they are.
    FReceivers.Add(std::move(r));
    ClearReceiverControls();
    RefreshGrid();
}

void TSms_FrmSendGroupSms::RefreshGrid()
{
    const int n = FReceivers.Count();
    Grid1->clearContents();
    // An empty list still shows one blank row. The grid's row count is therefore no measure of the
    // receivers; DeleteRow and the context menu compare with FReceivers.Count() instead.
    Grid1->setRowCount(qMax(1, n));
    for (int i = 0; i < n; ++i) {
        const TBiRecordMobile *r = FReceivers.Items(i);
        // The first column counts from 1, while DeleteRow takes rows from 0: the receiver shown as
        // 3 is row 2.
        const QString cells[] = {QString::number(i + 1), r->GetCode(), r->GetAL(loArabic), r->FMobile};
        for (int c = 0; c < 4; ++c)
            Grid1->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void TSms_FrmSendGroupSms::ClearReceiverControls()
{
    EdtCode->clear();
    CmbName->setCurrentIndex(-1);
    CmbName->setEditText(QString());
    // Puts the cursor back for the next code, but leaves a field alone that is hidden or disabled.
    if (EdtCode->isVisible() && EdtCode->isEnabled())
        EdtCode->setFocus();
}

void TSms_FrmSendGroupSms::DeleteRow(int Row)
{
    // Covers the grid without a current row (-1) and the blank row of an empty list: there Row is
    // 0 and Count is 0, so 0 >= 0 returns.
    if (Row < 0 || Row >= FReceivers.Count())
        return;
    // Grid rows and list positions agree because RefreshGrid writes receiver i to row i; the
    // redraw below restores that and renumbers the rest.
    FReceivers.Delete(Row);
    RefreshGrid();
}

void TSms_FrmSendGroupSms::ClearAll()
{
    FReceivers.Clear();
    ClearReceiverControls();
    RefreshGrid();
}

bool TSms_FrmSendGroupSms::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == Grid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        // Works on the current row, the same one the menu action uses; the key is then consumed,
        // even when no receiver was removed.
        DeleteRow(Grid1->currentRow());
        return true;
    }
    if (Watched == Grid1->viewport() && e->type() == QEvent::ContextMenu) {
        auto *c = static_cast<QContextMenuEvent *>(e);
        // The event comes from the viewport, so its position is already in the coordinates rowAt
        // expects. Below the last row the answer is -1 and no menu opens.
        const int row = Grid1->rowAt(c->pos().y());
        // Only over a receiver's row, which becomes the current one.
        if (row >= 0 && row < FReceivers.Count()) {
            Grid1->setCurrentCell(row, 0);
            PopupMenu1->popup(c->globalPos());
        }
        return true;
    }
    return TBaseForm::eventFilter(Watched, e);
}

void TSms_FrmSendGroupSms::closeEvent(QCloseEvent *e)
{
    // Cancel and the window's close button both arrive here; an ignored event leaves the window
    // open until runSend lowers the flag.
    if (FSending) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TSms_FrmSendGroupSms::BtnOkClick()
{
    // Taken once, so typing in the memo while events are processed does not change the text being
    // queued. Trimming serves the test alone: the text goes out as typed, with its outer blanks
    // and line breaks.
    const QString text = Memo1->toPlainText();
    if (text.trimmed().isEmpty()) {
        ShowErrMsg(QStringLiteral("NoSMSText"));
        return;
    }
    if (FSending || !FManager)
        return;
    // The SMS system off or its database missing: said, in the window too.
    ShowSmsState(this, FManager, LblSmsState);
    if (const QString why = SmsCannotQueue(this, FManager); !why.isEmpty()) {
        MsgError(why);
        return;
    }
    if (FReceivers.Count() == 0) {
        ShowErrMsg(QStringLiteral("NoSMSRecivers"));
        return;
    }
    // Whole days counted from today: with 3 in the field the send day is today's number plus 3,
    // and with 0 it is today.
    const double sendAt = TodayDayNumber() + EdtDays->value();
    // text is captured by reference, which holds because runSend finishes the call before this
    // method returns.
    runSend(this, ProgressBar1, FSending, [this, &text, sendAt](const TSmsProgressProc &Progress) {
        return FManager->AddGroupMessage(FReceivers, text, sendAt, Progress, this);
    });
}

std::unique_ptr<TSearchGUISMS> TCustomer_FrmSendGroupSms::GetReceiverSearchClass()
{
    // The one thing this window adds to its base: customers as the source of recipients.
    return std::make_unique<TCustomerGUISMS>();
}

// ---- free messages ----

TSms_FrmSmsFreeMsgs::TSms_FrmSmsFreeMsgs(QWidget *AOwner) : TBaseForm(AOwner)
{
    resize(620, 480);
    auto *g = new QGridLayout(ClientArea());
    LblSmsState = stateLabel(ClientArea());
    g->addWidget(LblSmsState, 0, 0, 1, 4);
    EdtNumber = smsNamed(new QLineEdit(ClientArea()), "EdtNumber");
    // Lets eventFilter see Enter in the number field before the field handles it.
    EdtNumber->installEventFilter(this);
    LstNumbers = smsNamed(new QListWidget(ClientArea()), "LstNumbers");
    BtnDelete = smsNamed(new QPushButton(ClientArea()), "BtnDelete");
    BtnClear = smsNamed(new QPushButton(ClientArea()), "BtnClear");
    EdtDays = daysEdit(ClientArea());
    Memo1 = smsNamed(new QPlainTextEdit(ClientArea()), "Memo1");
    ProgressBar1 = smsNamed(new QProgressBar(ClientArea()), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BtnOk = smsNamed(new QPushButton(ClientArea()), "BtnOk");
    BtnCancel = smsNamed(new QPushButton(ClientArea()), "BtnCancel");
    g->addWidget(smsNamed(new QLabel(ClientArea()), "LblNumber"), 1, 0);
    g->addWidget(EdtNumber, 2, 0);
    g->addWidget(LstNumbers, 3, 0, 3, 1);
    g->addWidget(BtnDelete, 3, 1);
    g->addWidget(BtnClear, 4, 1);
    g->addWidget(smsNamed(new QLabel(ClientArea()), "LblDays"), 1, 2);
    g->addWidget(EdtDays, 2, 2);
    g->addWidget(smsNamed(new QLabel(ClientArea()), "LblMessage"), 3, 2, Qt::AlignTop);
    g->addWidget(Memo1, 4, 2, 2, 2);
    g->addWidget(ProgressBar1, 6, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    g->addLayout(buttons, 7, 0, 1, 4);
    g->setColumnStretch(2, 1);

    // Deleting a QListWidgetItem also takes it out of its list. Without a current item the pointer
    // is null and the delete does nothing.
    connect(BtnDelete, &QPushButton::clicked, this, [this] { delete LstNumbers->currentItem(); });
    connect(BtnClear, &QPushButton::clicked, LstNumbers, &QListWidget::clear);
    connect(BtnOk, &QPushButton::clicked, this, &TSms_FrmSmsFreeMsgs::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
}

TSms_FrmSmsFreeMsgs::~TSms_FrmSmsFreeMsgs() = default;

void TSms_FrmSmsFreeMsgs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9019;
    ADesignLang = loLatin;
}

void TSms_FrmSmsFreeMsgs::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Free messages", "رسائل حرة"},
                    {"LblNumber", "Mobile number", "رقم الجوال"},
                    {"LblDays", "Send after (days)", "الإرسال بعد (أيام)"},
                    {"LblMessage", "Message", "الرسالة"},
                    {"BtnDelete", "delete", "حذف"},
                    {"BtnClear", "Clear", "مسح"},
                    {"BtnOk", "Ok", "موافق"},
                    {"BtnCancel", "Cancel", "إلغاء"}});
    TBaseForm::LoadFormStrings();
    // The manager is null until FormCreate has run, so texts loaded earlier skip the state, and
    // FormCreate shows it itself.
    if (FManager)
        ShowSmsState(this, FManager, LblSmsState);
}

void TSms_FrmSmsFreeMsgs::FormCreate()
{
    // Enter adds a typed number; it must not press a button of the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    FManager = ClientSMS_Manager();
    AddLangControl(Memo1, FLang);
    ShowSmsState(this, FManager, LblSmsState);
}

bool TSms_FrmSmsFreeMsgs::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == EdtNumber && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Qt tells the main Return key from the keypad's Enter, so both are tested. The key is
        // consumed even when the field was empty and nothing was added.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddNumber();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

void TSms_FrmSmsFreeMsgs::AddNumber()
{
    // Blanks alone add nothing. Anything else is listed as typed, without trimming or a check for
    // repeats, unlike the group window, which refuses a record chosen twice.
    const QString number = EdtNumber->text();
    if (number.trimmed().isEmpty())
        return;
    LstNumbers->addItem(number);
    EdtNumber->clear();
}

void TSms_FrmSmsFreeMsgs::closeEvent(QCloseEvent *e)
{
    if (FSending) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TSms_FrmSmsFreeMsgs::BtnOkClick()
{
    // Tested before anything else, so a click that arrives during a send does not alter the list
    // of numbers.
    if (FSending || !FManager)
        return;
    // A number typed and not yet added with Enter goes with the others.
    AddNumber();
    // Should the text be refused below, the number just added stays in the list and its field is
    // empty, so another click on OK does not add it twice.
    const QString text = Memo1->toPlainText();
    if (text.trimmed().isEmpty()) {
        MsgError(smsRefusal(this, QStringLiteral("NoSMSText")));
        return;
    }
    ShowSmsState(this, FManager, LblSmsState);
    if (const QString why = SmsCannotQueue(this, FManager); !why.isEmpty()) {
        MsgError(why);
        return;
    }
    // Checked after AddNumber, so a single number typed without Enter is enough to pass.
    if (LstNumbers->count() == 0) {
        MsgError(smsRefusal(this, QStringLiteral("NoSMSRecivers")));
        return;
    }
    // A copy made before the send: deleting or clearing entries while events are processed does
    // not affect the numbers being queued.
    QStringList numbers;
    for (int i = 0; i < LstNumbers->count(); ++i)
        numbers << LstNumbers->item(i)->text();
    const double sendAt = TodayDayNumber() + EdtDays->value();
    runSend(this, ProgressBar1, FSending, [this, &numbers, &text, sendAt](const TSmsProgressProc &Progress) {
        return FManager->AddGroupMessage(numbers, text, sendAt, Progress, this);
    });
}

void RegisterSmsForms()
{
    // The group window itself is abstract and cannot be created, so its customer version is
    // registered. The strings repeat the class names and must follow a renaming.
    RegisterFormClass<TCustomer_FrmSendGroupSms>(QStringLiteral("TCustomer_FrmSendGroupSms"), true);
    RegisterFormClass<TSms_FrmSmsFreeMsgs>(QStringLiteral("TSms_FrmSmsFreeMsgs"), true);
}
