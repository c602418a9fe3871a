/*
 * Walks the user through closing an accounting period, then has a TYearCloser carry the books into
 * a new database. The constructor builds the pages; FormCreate makes the closer, reads the period
 * and settings, counts the documents that need attention and builds this run's flow of pages from
 * them. The wizard asks GoNext before it moves on from a page, and its finish calls DoYearClose,
 * which puts the last questions and runs EndYear on the window's own thread. Progress and errors
 * come back through callbacks, while FRunning holds off the buttons and the closing of the window.
 */
#include "accounts/forms/FrmEndInterval.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

#include "accounts/AccForward.h"
#include "accounts/AccountsEngine.h"
#include "accounts/FinalAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/Wizard.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocConsts.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

QString Setting(const QString &Name)
{
    // Without the helper the answer is empty, and since the callers compare with "1", a setting
    // that cannot be read counts as switched off.
    return AppBaseHelper ? AppBaseHelper->SettingValue(Name).trimmed() : QString();
}

// The working database's name without the edition's prefix.
QString WithoutPrefix(const QString &Db)
{
    // For display: the prefix is matched without regard to case and cut by its length, and a name
    // that lacks it comes back whole. CheckNewDb does the reverse and puts the prefix on a typed
    // name.
    return Db.startsWith(AppConsts::DbId, Qt::CaseInsensitive) ? Db.mid(AppConsts::DbId.size()) : Db;
}

// The closer's own texts of its steps and modules as an Arabic window shows them.
QString ArabicProgressText(const QString &Msg)
{
    // The left column is compared with the closer's message as a whole, letter for letter. A step
    // renamed in the closer must be renamed here too, or an Arabic window shows it in English.
    static const std::pair<const char *, const char *> texts[] = {
        {"Preparing the documents kept", "تجهيز المستندات المنقولة"},
        {"Gathering tables data", "تجميع بيانات الجداول"},
        {"Calculating tables records", "حساب سجلات الجداول"},
        {"Creating new database", "إنشاء قاعدة البيانات الجديدة"},
        {"Creating database tables", "إنشاء جداول قاعدة البيانات"},
        {"Creating database routines", "إنشاء إجراءات قاعدة البيانات"},
        {"Copying tables data", "نسخ بيانات الجداول"},
        {"Perpare close docs", "تجهيز مستندات الإقفال"},
        {"Making close documents", "إنشاء مستندات الإقفال"},
        {"Finalizing", "إنهاء العمل"},
        {"Documents data", "بيانات المستندات"},
        {"Administration data", "بيانات الإدارة"},
        {"Stores", "المخازن"},
        {"Sales", "المبيعات"},
        {"Purchases", "المشتريات"},
        {"Accounts", "الحسابات"},
        {"Safes/Banks", "الخزائن والبنوك"},
    };
    for (const auto &[latin, arabic] : texts)
        if (Msg == QLatin1String(latin))
            return QString::fromUtf8(arabic);
    // A text the table does not know is shown as it came, so a new step still shows something.
    return Msg;
}

// A step's or module's text in the window's language; a table's name (the sub level names
// the table being copied) is no word of the user's: the sub level then says what is done.
QString ProgressText(const QString &Msg, TLangOption Lang)
{
    // Lower-case letters, digits and "_" from the first letter to the last: "acc_dalil" is taken
    // for a table, while "Stores" (capital S) and "Copying tables data" (spaces) are not. The
    // steps and modules listed above start with a capital, so none of them is hidden by this test.
    static const QRegularExpression tableName(QStringLiteral("^[a-z][a-z0-9_]*$"));
    if (tableName.match(Msg).hasMatch())
        return Lang == loArabic ? QStringLiteral("جدول بيانات") : QStringLiteral("Data table");
    return Lang == loArabic ? ArabicProgressText(Msg) : Msg;
}

} // namespace

// Gives the year that follows a period ending on day End: it starts the next day and ends the day
// before the same date a year later. End 45657 (31 December 2024) gives 45658 (1 January 2025) to
// 46022 (31 December 2025). Nothing is checked here; CheckNewDb looks at the result.
void NewPeriodOf(int End, int &NewStart, int &NewEnd)
{
    // Days are counted from 30 December 1899, the zero day of Delphi and OLE dates, so day 1 is 31
    // December 1899.
    const QDate base(1899, 12, 30);
    NewStart = End + 1;
    // The year is added on the calendar and not as 365 days, so a period with a 29 February in it
    // gets 366: start 45292 (1 January 2024) gives end 45657.
    NewEnd = int(base.daysTo(base.addDays(NewStart).addYears(1))) - 1;
}

// Builds the widgets without reading the database; FormCreate fills them. The pages must be made
// in the order of their pg constants, because NewPage expects each one at the index its constant
// names. The object names matter as well: LoadFormStrings finds the widgets by them.
TJoin_FrmEndInterval::TJoin_FrmEndInterval(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmEndInterval"));
    // close() therefore also frees the window. That is why closeEvent refuses while the closer
    // runs, and why DoYearClose closes as its last act.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *root = new QVBoxLayout(ClientArea());
    auto *body = new QHBoxLayout;
    ImgSide = new QLabel(ClientArea());
    ImgSide->setObjectName(QStringLiteral("ImgSide"));
    ImgSide->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(ImgSide);
    MyTabs = new QStackedWidget(ClientArea());
    MyTabs->setObjectName(QStringLiteral("MyTabs"));
    body->addWidget(MyTabs, 1);
    root->addLayout(body, 1);

    auto label = [](QWidget *Parent, const char *Name, bool Wrap = false) {
        auto *l = new QLabel(Parent);
        l->setObjectName(QString::fromLatin1(Name));
        l->setWordWrap(Wrap);
        return l;
    };
    auto button = [](QWidget *Parent, const char *Name) {
        auto *b = new QPushButton(Parent);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    auto check = [](QWidget *Parent, const char *Name) {
        auto *c = new QCheckBox(Parent);
        c->setObjectName(QString::fromLatin1(Name));
        return c;
    };
    // The dates are shown and cannot be typed. The calendar type changes only how a day number is
    // written, so a Gregorian and a Hijri box can be given the same number.
    auto dateEdit = [](QWidget *Parent, const char *Name, TCalendarType Cal) {
        auto *d = new TDateEdit(Parent);
        d->setObjectName(QString::fromLatin1(Name));
        d->SetCalendarType(Cal);
        d->SetReadOnly(true);
        return d;
    };
    auto edit = [](QWidget *Parent, const char *Name, bool ReadOnly) {
        auto *e = new TMyEdit(Parent);
        e->setObjectName(QString::fromLatin1(Name));
        e->setReadOnly(ReadOnly);
        return e;
    };
    // Date, number, document type, posted state.
    auto grid = [](QWidget *Parent, const char *Name) {
        // Four columns in the order of the closer's lists. GetGridColText relies on it (0 is a
        // date, 3 the posted state), and so does NotPostedNames (0 date, 1 number, 2 type).
        return report::NewRepGrid(Parent, QString::fromLatin1(Name), {90, 90, 200, 80});
    };

    // 0: the period being closed.
    {
        QWidget *p = NewPage(pgOldDb, "TabOldDb");
        auto *g = new QGridLayout(p);
        g->addWidget(label(p, "LblStartDate"), 0, 0);
        g->addWidget(dpStartDate = dateEdit(p, "dpStartDate", ctGreg), 0, 1);
        g->addWidget(dpStartDateH = dateEdit(p, "dpStartDateH", ctHijri), 0, 2);
        g->addWidget(label(p, "LblEndDate"), 1, 0);
        g->addWidget(dpEndDate = dateEdit(p, "dpEndDate", ctGreg), 1, 1);
        g->addWidget(dpEndDateH = dateEdit(p, "dpEndDateH", ctHijri), 1, 2);
        g->addWidget(label(p, "LblOldDb"), 2, 0);
        g->addWidget(EdtOldDb = edit(p, "EdtOldDb", true), 2, 1, 1, 2);
        g->addWidget(label(p, "LblWarnUsers", true), 3, 0, 1, 3);
        g->setRowStretch(4, 1);
    }
    // 1 to 4: the documents and entries after the end, the unposted ones.
    struct ListPage
    {
        int Page;
        const char *Tab, *Title, *CountLbl, *ListBtn, *PrintBtn, *Grid, *Note;
        // Addresses of the window's own members: the loop below makes each widget and stores it
        // through them, so one body serves four pages. Each row must name the members of its own
        // page, or a count or a list would appear on another one.
        QLabel **Count;
        QPushButton **Btn, **Print;
        TCustomVStringGrid **Grd;
    };
    // The rows stand in the order of the page constants, as the loop adds one page to the stack
    // for each.
    const ListPage lists[] = {
        {pgOutRange, "TabOutRange", "LblOutRange", "LblCountOutRange", "BtnOutRange", "BtnPrintOutRange", "GrdOutRange",
         "LblOutRangeNote", &LblCountOutRange, &BtnOutRange, &BtnPrintOutRange, &GrdOutRange},
        {pgNotPosted, "TabNotPosted", "LblNotPosted", "LblCountNotPosted", "BtnNotPosted", "BtnPrintNotPosted",
         "GrdNotPosted", "LblNotPostedNote", &LblCountNotPosted, &BtnNotPosted, &BtnPrintNotPosted, &GrdNotPosted},
        {pgOutRangeAcc, "TabOutRangeAcc", "LblOutRangeAcc", "LblCountOutRangeAcc", "BtnOutRangeAcc",
         "BtnPrintOutRangeAcc", "GrdOutRangeAcc", "LblOutRangeAccNote", &LblCountOutRangeAcc, &BtnOutRangeAcc,
         &BtnPrintOutRangeAcc, &GrdOutRangeAcc},
        {pgNotPostedAcc, "TabNotPostedAcc", "LblNotPostedAcc", "LblCountNotPostedAcc", "BtnNotPostedAcc",
         "BtnPrintNotPostedAcc", "GrdNotPostedAcc", "LblNotPostedAccNote", &LblCountNotPostedAcc, &BtnNotPostedAcc,
         &BtnPrintNotPostedAcc, &GrdNotPostedAcc},
    };
    for (const ListPage &l : lists) {
        QWidget *p = NewPage(l.Page, l.Tab);
        auto *v = new QVBoxLayout(p);
        auto *top = new QHBoxLayout;
        top->addWidget(label(p, l.Title));
        top->addWidget(*l.Count = label(p, l.CountLbl));
        top->addStretch();
        top->addWidget(*l.Btn = button(p, l.ListBtn));
        top->addWidget(*l.Print = button(p, l.PrintBtn));
        v->addLayout(top);
        v->addWidget(*l.Grd = grid(p, l.Grid), 1);
        v->addWidget(label(p, l.Note, true));
        // The report grids are made later (only those this run shows): the buttons find
        // theirs when pressed.
        const int page = l.Page;
        // Holds page as a copy, because the lists array is gone once the constructor returns and
        // the buttons are pressed long after. The report is looked up at the press; it is null
        // when this run made none for the page, which ListClick and PrintClick accept.
        auto repOf = [this, page]() -> report::TGnrlBaseRepGrid * {
            switch (page) {
            case pgOutRange: return RepOutRange.get();
            case pgNotPosted: return RepNotPosted.get();
            case pgOutRangeAcc: return RepOutRangeAcc.get();
            default: return RepNotPostedAcc.get();
            }
        };
        QObject::connect(*l.Btn, &QPushButton::clicked, this, [this, repOf] { ListClick(repOf()); });
        QObject::connect(*l.Print, &QPushButton::clicked, this, [this, repOf] { PrintClick(repOf()); });
        // The two pages of documents after the end carry a tick box, and GoNext does not pass them
        // until it is ticked. The two unposted pages carry a button instead, and there GoNext goes
        // by the closer's count.
        if (l.Page == pgOutRange)
            v->addWidget(ChkOutRange = check(p, "ChkOutRange"));
        if (l.Page == pgOutRangeAcc)
            v->addWidget(ChkOutRangeAcc = check(p, "ChkOutRangeAcc"));
        if (l.Page == pgNotPosted) {
            v->addWidget(BtnIgnore = button(p, "BtnIgnore"), 0, Qt::AlignLeading);
            // The flag tells the two uses of IgnoreClick apart: false for the documents, true for
            // the journal entries.
            QObject::connect(BtnIgnore, &QPushButton::clicked, this, [this] { IgnoreClick(false); });
        }
        if (l.Page == pgNotPostedAcc) {
            v->addWidget(BtnPost = button(p, "BtnPost"), 0, Qt::AlignLeading);
            QObject::connect(BtnPost, &QPushButton::clicked, this, [this] { IgnoreClick(true); });
        }
    }
    // 5: the closing account.
    {
        QWidget *p = NewPage(pgCloseAcc, "TabCloseAcc");
        auto *g = new QGridLayout(p);
        g->addWidget(label(p, "LblCloseAcc"), 0, 0);
        g->addWidget(EdtAccCode = edit(p, "EdtAccCode", false), 0, 1);
        // Read only: the name is filled by AccDlg once an account has been accepted, and
        // AccCodeTyped clears it when another code is typed.
        g->addWidget(EdtAccName = edit(p, "EdtAccName", true), 0, 2);
        g->addWidget(BtnSelAcc = button(p, "BtnSelAcc"), 0, 3);
        g->addWidget(label(p, "LblCloseAccNote", true), 1, 0, 1, 4);
        g->addWidget(ChkFinalRep = check(p, "ChkFinalRep"), 2, 0, 1, 4);
        g->setRowStretch(3, 1);
        g->setColumnStretch(2, 1);
        QObject::connect(BtnSelAcc, &QPushButton::clicked, this, [this] { SelAccClick(); });
        // Enter and Tab take a typed code as the chooser takes a picked account.
        QObject::connect(EdtAccCode, &QLineEdit::editingFinished, this, [this] { AccCodeTyped(); });
    }
    // 6: the new database.
    {
        QWidget *p = NewPage(pgNewDb, "TabNewDb");
        auto *g = new QGridLayout(p);
        g->addWidget(label(p, "LblNewDb"), 0, 0);
        g->addWidget(EdtNewDb = edit(p, "EdtNewDb", false), 0, 1, 1, 2);
        // Limits what can be typed; CheckNewDb still tests the whole name before the wizard moves
        // on.
        EdtNewDb->SetFilterType(eftDigitTextL);
        g->addWidget(label(p, "LblNewDbNote", true), 1, 0, 1, 3);
        g->addWidget(label(p, "LblNewStart"), 2, 0);
        g->addWidget(dpNewStart = dateEdit(p, "dpNewStart", ctGreg), 2, 1);
        g->addWidget(label(p, "LblNewEnd"), 3, 0);
        g->addWidget(dpNewEnd = dateEdit(p, "dpNewEnd", ctGreg), 3, 1);
        g->setRowStretch(4, 1);
    }
    // 7: the reminder.
    {
        QWidget *p = NewPage(pgReminder, "TabReminder");
        auto *v = new QVBoxLayout(p);
        v->addWidget(label(p, "LblReminder", true));
        v->addStretch();
    }
    // 8: the progress of the close.
    {
        QWidget *p = NewPage(pgProgress, "TabProgress");
        auto *g = new QGridLayout(p);
        // One line for each level of progress. The index is the level the closer reports, 0 to 2,
        // by which OnJobNotify picks its row.
        const char *names[3][3] = {{"LblMain", "PbMain", "LblMainCount"},
                                   {"LblModule", "PbModule", "LblModuleCount"},
                                   {"LblSub", "PbSub", "LblSubCount"}};
        for (int i = 0; i < 3; ++i) {
            // Each level takes two grid rows, the text at i * 2 and the bar with its counter below
            // it: level 2 uses rows 4 and 5, which leaves row 6 for LblWillClose.
            g->addWidget(LblProgress[i] = label(p, names[i][0]), i * 2, 0, 1, 2);
            PbProgress[i] = new QProgressBar(p);
            PbProgress[i]->setObjectName(QString::fromLatin1(names[i][1]));
            PbProgress[i]->setRange(0, 100);
            g->addWidget(PbProgress[i], i * 2 + 1, 0);
            g->addWidget(LblCounter[i] = label(p, names[i][2]), i * 2 + 1, 1);
            // Hidden until OnJobNotify hears of a level with something to count.
            LblProgress[i]->hide();
            PbProgress[i]->hide();
            LblCounter[i]->hide();
        }
        // Stands on the page before the close starts; DoYearClose hides it for the run and shows
        // it again when the close fails, so that the user can try once more.
        g->addWidget(LblWillClose = label(p, "LblWillClose", true), 6, 0, 1, 2);
        g->setRowStretch(7, 1);
        g->setColumnStretch(0, 1);
    }

    auto *bar = new QHBoxLayout;
    bar->addWidget(LblStep = label(ClientArea(), "LblStep"));
    bar->addStretch();
    bar->addWidget(btnBack = button(ClientArea(), "btnBack"));
    bar->addWidget(btnNext = button(ClientArea(), "btnNext"));
    bar->addWidget(btnCancel = button(ClientArea(), "btnCancel"));
    root->addLayout(bar);
    QObject::connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    QObject::connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    // Cancel does nothing during the close. closeEvent refuses too, which covers the window's own
    // close button.
    QObject::connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (!FRunning)
            close();
    });
    resize(720, 480);
}

TJoin_FrmEndInterval::~TJoin_FrmEndInterval()
{
    // The reports let go of their grids while the grids still exist.
    RepOutRange.reset();
    // A report this run did not need was never made, and resetting its empty pointer does nothing.
    RepNotPosted.reset();
    RepOutRangeAcc.reset();
    RepNotPostedAcc.reset();
}

// Adds an empty page to the stack. Page is the index the caller counts on: the flow holds these
// constants, and a page at another index would make the wizard show one page while GoNext checks
// another.
QWidget *TJoin_FrmEndInterval::NewPage(int Page, const char *Name)
{
    auto *p = new QWidget(MyTabs);
    p->setObjectName(QString::fromLatin1(Name));
    const int at = MyTabs->addWidget(p);
    // Checked in debug builds only; the two casts below keep a release build, where the assertion
    // vanishes, from warning of unused names.
    Q_ASSERT(at == Page);
    (void)at;
    (void)Page;
    return p;
}

void TJoin_FrmEndInterval::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9099;
    ADesignLang = loLatin;
}

// Message texts may carry a line break as the two characters backslash and n. This passes on what
// FormMsg gives, and the callers whose texts can hold breaks replace them before showing.
QString TJoin_FrmEndInterval::Text(const char *Key, const char *Latin, const char *Arabic)
{
    return FormMsg(this, QLatin1String(Key), Latin, Arabic);
}

// Keeps refusal and reason together: it sets Cancel, which holds the wizard on its page, and shows
// why. It never sets Cancel back to false.
void TJoin_FrmEndInterval::Refuse(bool &Cancel, const char *Key, const char *Latin, const char *Arabic)
{
    Cancel = true;
    MsgError(Text(Key, Latin, Arabic).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
}

// The order counts. The closer comes first, since the dates and the counts are read through it;
// the two account settings come before SetUpRepObjects, which chooses the pages by them; and the
// wizard must exist by then, as it is handed the flow there.
void TJoin_FrmEndInterval::FormCreate()
{
    TBaseForm::FormCreate();
    FYearCloser = std::make_unique<TYearCloser>();
    // EndYear calls these two while it works, on this same thread. They use the window, so it has
    // to outlive the run.
    FYearCloser->OnJobProgress = [this](TJobProgress *p) { OnJobNotify(p); };
    FYearCloser->OnNotifyError = [this](const QString &t) { OnJobError(t); };
    FUseAcc = Setting(QStringLiteral("HasAccounts")) == QStringLiteral("1");
    FLinkAcc = Setting(QStringLiteral("LinkedWithAccount")) == QStringLiteral("1");
    EdtOldDb->setText(WithoutPrefix(FYearCloser->GetWorkDb()));
    // The period as the working database keeps it (the close reads the same end date).
    FEndDate = FYearCloser->GetEndDate();
    QString start;
    // When the setting cannot be read, FStartDate keeps the value it had; a text that is not a
    // whole number gives 0.
    if (FYearCloser->ReadSetting(QStringLiteral("StartDate"), start, false))
        FStartDate = start.trimmed().toInt();
    dpStartDate->SetMyDate(FStartDate);
    dpStartDateH->SetMyDate(FStartDate);
    dpEndDate->SetMyDate(FEndDate);
    dpEndDateH->SetMyDate(FEndDate);
    // Worked out here for display alone. CheckNewDb computes the same dates again from FEndDate
    // and judges them.
    int newStart = 0, newEnd = 0;
    NewPeriodOf(FEndDate, newStart, newEnd);
    dpNewStart->SetMyDate(newStart);
    dpNewEnd->SetMyDate(newEnd);

    FWizard = std::make_unique<TWizard>(MyTabs);
    // StepIndex is a position in this run's flow and not a page number; GoNext translates it.
    FWizard->SetOnGoNext([this](int, int StepIndex, TNextState, bool &Cancel) { GoNext(StepIndex, Cancel); });
    // Going back is always allowed, since what each page asks is checked again on the way forward.
    FWizard->SetOnGoPrev([](int, int, bool &Cancel) { Cancel = false; });
    // The answer of DoYearClose is not needed here: after a failure the window simply stays on its
    // last page.
    FWizard->SetOnFinish([this] { DoYearClose(); });
    FWizard->SetOnStepDone([this](int n, int Count) { StepDone(n, Count); });
    SetUpRepObjects();
    // Without accounts the closing account's page is not in the flow, so there is nothing to
    // propose and FCloseAccId is left alone.
    if (FUseAcc || FLinkAcc)
        ProposeCloseAccount();
    LoadPicture();
}

// Counts what needs attention and leaves out the pages with nothing to show. With accounts in use
// and linked, 3 documents after the end, 5 unposted entries and nothing else, the flow
// {0,1,2,3,4,5,6,7,8} becomes {0,1,4,5,6,7,8}. The counts are taken once, on opening; GoNext
// counts the unposted ones afresh.
void TJoin_FrmEndInterval::SetUpRepObjects()
{
    FCountOutRange = FYearCloser->CountOutOfRangeDocuments();
    FCountNotPosted = FYearCloser->CountNotPostedDocuments();
    FCountOutRangeAcc = FYearCloser->CountOutOfRangeDocumentsAcc();
    FCountNotPostedAcc = FYearCloser->CountNotPostedDocumentsAcc();
    const std::pair<QLabel *, qint64> counts[] = {{LblCountOutRange, FCountOutRange},
                                                  {LblCountNotPosted, FCountNotPosted},
                                                  {LblCountOutRangeAcc, FCountOutRangeAcc},
                                                  {LblCountNotPostedAcc, FCountNotPostedAcc}};
    for (const auto &[l, n] : counts)
        l->setText(QString::number(n));
    BtnOutRange->setEnabled(FCountOutRange > 0);
    BtnNotPosted->setEnabled(FCountNotPosted > 0);
    BtnOutRangeAcc->setEnabled(FCountOutRangeAcc > 0);
    BtnNotPostedAcc->setEnabled(FCountNotPostedAcc > 0);

    // Starts with all the pages, where position and page number are the same. The removals go by
    // position, which works only while nothing in front of the removed page has gone.
    TFlowSequance flow = TWizard::ConstArrayToSequance({0, 1, 2, 3, 4, 5, 6, 7, 8});
    // Highest first, so that each index still names its page.
    if (FUseAcc || FLinkAcc) {
        if (FCountNotPostedAcc == 0)
            TWizard::RemoveFlowSequanceElement(flow, pgNotPostedAcc);
        if (FCountOutRangeAcc == 0)
            TWizard::RemoveFlowSequanceElement(flow, pgOutRangeAcc);
    } else {
        // Without accounts the closing account and both pages of entries go, in the order 5, 4, 3
        // for the same reason.
        for (int p : {pgCloseAcc, pgNotPostedAcc, pgOutRangeAcc})
            TWizard::RemoveFlowSequanceElement(flow, p);
    }
    // Unposted documents matter only when the documents are linked with the accounts; MakeRepGrids
    // makes their report under the same setting.
    if (!FLinkAcc || FCountNotPosted == 0)
        TWizard::RemoveFlowSequanceElement(flow, pgNotPosted);
    if (FCountOutRange == 0)
        TWizard::RemoveFlowSequanceElement(flow, pgOutRange);
    // Kept beside the wizard's own sequence: GoNext reads from it which page a step stands for,
    // and LoadFormStrings the number of steps.
    FFlow = flow;
    FWizard->SetSequances({flow});
    MakeRepGrids();
}

// Makes the reports behind the four lists, without those of pages that the settings rule out. Each
// report is given its SQL as a function, so the closer is asked for the text when the report wants
// it and not while the window opens.
void TJoin_FrmEndInterval::MakeRepGrids()
{
    using report::TGnrlBaseRepGrid;
    using report::TGnrlBaseRepGridMem;
    using report::TReportCore;
    RepPropsData.POnGetGridColText = [this](int ACol, int, const QVariant &Value) { return GetGridColText(ACol, Value); };
    // The lists read the working database through the closer's own connection, as its
    // counts do.
    auto make = [this](std::function<QString()> Sql, bool Mem) {
        // Each report starts from its own copy of the shared properties, so setting its SQL and
        // data functions does not change another's, while the column text function is common to
        // them all.
        report::TRepPropsData props = RepPropsData;
        props.POnGetSql = std::move(Sql);
        props.POnCreateRepDataFunc = [this, Mem](const QString &Q) -> std::unique_ptr<TAbstractRecordSet> {
            // With no closer, or no connection in it, there is no record set to give.
            if (!FYearCloser || !FYearCloser->CloserEngine())
                return nullptr;
            // The unposted lists are held in memory because IgnoreClick empties their rows after
            // posting; the lists of documents after the end are only read.
            if (Mem)
                return FYearCloser->CloserEngine()->CreateMemRecordSet(FYearCloser->GetWorkDb(), Q);
            return FYearCloser->CreateRecordSet(Q);
        };
        return props;
    };
    {
        const auto props = make([this] { return GetSqlOutRange(); }, false);
        RepOutRange = TReportCore::Make<TGnrlBaseRepGrid>(GrdOutRange, &props);
    }
    if (FLinkAcc) {
        const auto props = make([this] { return GetSqlNotPosted(); }, true);
        RepNotPosted = TReportCore::Make<TGnrlBaseRepGridMem>(GrdNotPosted, &props);
    }
    if (FUseAcc || FLinkAcc) {
        const auto out = make([this] { return GetSqlOutRangeAcc(); }, false);
        RepOutRangeAcc = TReportCore::Make<TGnrlBaseRepGrid>(GrdOutRangeAcc, &out);
        const auto notPosted = make([this] { return GetSqlNotPostedAcc(); }, true);
        RepNotPostedAcc = TReportCore::Make<TGnrlBaseRepGridMem>(GrdNotPostedAcc, &notPosted);
    }
}

// This and the three functions below fetch the closer's own statement for a list, so that a list
// and its count follow the same rule. Before FormCreate there is no closer and the text is empty.
QString TJoin_FrmEndInterval::GetSqlNotPosted() const
{
    return FYearCloser ? FYearCloser->GetSqlNotPostedDocuments() : QString();
}

QString TJoin_FrmEndInterval::GetSqlOutRange() const
{
    return FYearCloser ? FYearCloser->GetSqlOutOfRangeDocuments() : QString();
}

QString TJoin_FrmEndInterval::GetSqlNotPostedAcc() const
{
    return FYearCloser ? FYearCloser->GetSqlNotPostedDocumentsAcc() : QString();
}

QString TJoin_FrmEndInterval::GetSqlOutRangeAcc() const
{
    return FYearCloser ? FYearCloser->GetSqlOutOfRangeDocumentsAcc() : QString();
}

// Turns raw values into what the user reads: column 0 holds a day number and becomes a date,
// column 3 becomes Yes for 1 and No for anything else, and the number and type pass through as
// text.
QString TJoin_FrmEndInterval::GetGridColText(int ACol, const QVariant &Value)
{
    if (ACol == 0)
        return DateToStr(Value.toInt());
    // The fourth column shows the posted state.
    if (ACol == 3)
        return Value.toInt() == 1 ? Text("Yes", "Yes", "نعم") : Text("No", "No", "لا");
    return Value.toString();
}

// The page shown, in the numbering of the pg constants. It differs from the wizard's step as soon
// as a page has been left out.
int TJoin_FrmEndInterval::CurrentPage() const
{
    return MyTabs->currentIndex();
}

// Each entry is an object name from the constructor with its English and Arabic text. btnNext and
// LblStep are not in the list, because their texts depend on the step; StepDone sets them.
void TJoin_FrmEndInterval::LoadFormStrings()
{
    ApplyFormTexts(
        this, FLang,
        {{"", "End Work Period", "إنهاء فترة العمل"},
         {"LblStartDate", "Period start", "بداية الفترة"},
         {"LblEndDate", "Period end", "نهاية الفترة"},
         {"LblOldDb", "Working database", "قاعدة البيانات الحالية"},
         {"LblWarnUsers", "All users must close the program and stop using this database until the close has ended.",
          "يجب على جميع المستخدمين إغلاق البرنامج والتوقف عن استخدام قاعدة البيانات حتى انتهاء الإغلاق."},
         {"LblOutRange", "Documents after the end of the period:", "مستندات بعد نهاية الفترة:"},
         {"LblOutRangeNote", "These documents will be moved to the new period.", "سيتم نقل هذه المستندات إلى الفترة الجديدة."},
         {"ChkOutRange", "I confirm that these documents lie outside the period", "أؤكد أن هذه المستندات خارج الفترة"},
         {"LblNotPosted", "Unposted documents of the period:", "مستندات الفترة غير المرحلة:"},
         {"LblNotPostedNote", "All documents of the period must be posted; Ignore takes a document out of the accounts.",
          "يجب ترحيل جميع مستندات الفترة؛ التجاهل يخرج المستند من الحسابات."},
         {"BtnIgnore", "Ignore", "تجاهل"},
         {"LblOutRangeAcc", "Journal entries after the end of the period:", "قيود بعد نهاية الفترة:"},
         {"LblOutRangeAccNote", "These entries will be moved to the new period.", "سيتم نقل هذه القيود إلى الفترة الجديدة."},
         {"ChkOutRangeAcc", "I confirm that these entries lie outside the period", "أؤكد أن هذه القيود خارج الفترة"},
         {"LblNotPostedAcc", "Unposted journal entries of the period:", "قيود الفترة غير المرحلة:"},
         {"LblNotPostedAccNote", "All journal entries of the period must be posted.", "يجب ترحيل جميع قيود الفترة."},
         {"BtnPost", "Post", "ترحيل"},
         {"BtnOutRange", "List", "عرض"},
         {"BtnNotPosted", "List", "عرض"},
         {"BtnOutRangeAcc", "List", "عرض"},
         {"BtnNotPostedAcc", "List", "عرض"},
         {"BtnPrintOutRange", "Print", "طباعة"},
         {"BtnPrintNotPosted", "Print", "طباعة"},
         {"BtnPrintOutRangeAcc", "Print", "طباعة"},
         {"BtnPrintNotPostedAcc", "Print", "طباعة"},
         {"LblCloseAcc", "Closing account", "حساب الإقفال"},
         {"BtnSelAcc", "...", "..."},
         {"LblCloseAccNote",
          "The closing account takes the period's result (profit or loss). Review the final reports before the close, "
          "and close the cost centres that are finished.",
          "يأخذ حساب الإقفال نتيجة الفترة (ربح أو خسارة). راجع التقارير الختامية قبل الإغلاق، وأغلق مراكز التكلفة "
          "المنتهية."},
         {"ChkFinalRep", "I have reviewed the final reports", "قمت بمراجعة التقارير الختامية"},
         {"LblNewDb", "New database name", "اسم قاعدة البيانات الجديدة"},
         {"LblNewDbNote",
          "You need the right to create databases. A database of the same name will be deleted.",
          "يلزمك صلاحية إنشاء قواعد البيانات. سيتم حذف أي قاعدة بيانات بنفس الاسم."},
         {"LblNewStart", "New period start", "بداية الفترة الجديدة"},
         {"LblNewEnd", "New period end", "نهاية الفترة الجديدة"},
         {"LblReminder",
          "After the close no changes can be made in the closed database; it stays available for the reports of past "
          "periods.",
          "بعد الإغلاق لا يمكن التعديل في قاعدة البيانات المغلقة؛ وتبقى متاحة لتقارير الفترات السابقة."},
         {"LblWillClose", "The period will now be closed. Press Finish to start.", "سيتم الآن إغلاق الفترة. اضغط إنهاء للبدء."},
         {"btnBack", "< Back", "السابق"},
         {"btnCancel", "Cancel", "إلغاء"}});
    for (const char *g : {"GrdOutRange", "GrdNotPosted", "GrdOutRangeAcc", "GrdNotPostedAcc"}) {
        const QByteArray n(g);
        // The byte arrays are named so that they live through the call below: the entries take
        // bare pointers from constData(), which would dangle if the joined names were temporaries.
        const QByteArray cols[4] = {n + ".0", n + ".1", n + ".2", n + ".3"};
        ApplyFormTexts(this, FLang,
                       {{cols[0].constData(), "Date", "التاريخ"},
                        {cols[1].constData(), "Number", "الرقم"},
                        {cols[2].constData(), "Document type", "نوع المستند"},
                        {cols[3].constData(), "Posted", "مرحل"}});
    }
    TBaseForm::LoadFormStrings();
    // Writes the step line and the Next button again in the current language. StepIndex counts
    // from 0 and StepDone from 1. Before FormCreate there is no wizard and no step to name.
    if (FWizard)
        StepDone(FWizard->StepIndex() + 1, int(FFlow.size()));
}

void TJoin_FrmEndInterval::LangChanged()
{
    TBaseForm::LangChanged();
    // The side picture is chosen by language, so it has to follow the change as the texts do.
    LoadPicture();
}

void TJoin_FrmEndInterval::LoadPicture()
{
    // A null picture is a normal outcome: the label is then cleared, so that the other language's
    // picture does not stay behind.
    FPicture = WizardSidePicture(FLang == loArabic);
    if (FPicture.isNull())
        ImgSide->clear();
    else
        ImgSide->setPixmap(FPicture);
}

// Called by the wizard after each step and by LoadFormStrings. Both numbers count this run's flow:
// with 7 steps the button reads Next up to step 6 and Finish on step 7, and Back is enabled from
// step 2.
void TJoin_FrmEndInterval::StepDone(int StepNo, int StepCount)
{
    const QString text = Text("StepXofY", "Step %d of %d", "الخطوة %d من %d");
    LblStep->setText(WizardStepText(text, StepNo, StepCount));
    btnBack->setEnabled(StepNo >= 2);
    btnNext->setText(StepNo < StepCount ? Text("Next", "Next >", "التالي") : Text("Finish", "Finish", "إنهاء"));
}

void TJoin_FrmEndInterval::btnNextClick()
{
    // While the close runs, the window's message processing must not start a second one.
    if (FCanNotGoNext || FRunning || !FWizard)
        return;
    // Comes back into this window through the callbacks: GoNext may refuse the step, and finishing
    // the wizard starts the whole close inside this call.
    FWizard->GotoNext();
}

void TJoin_FrmEndInterval::btnBackClick()
{
    if (FRunning || !FWizard)
        return;
    FWizard->GotoPrev();
}

void TJoin_FrmEndInterval::closeEvent(QCloseEvent *e)
{
    // The closer works under the window: it is not freed while it runs.
    if (FRunning) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

// Decides whether the wizard may move on from a step. The step is looked up in FFlow: with the
// flow {0,1,4,5,6,7,8}, step 2 is page 4, the unposted entries. Cancel is set to hold the wizard;
// a step outside the flow, or a page without a check such as the reminder, leaves it as it came.
void TJoin_FrmEndInterval::GoNext(int StepIndex, bool &Cancel)
{
    if (StepIndex < 0 || StepIndex >= int(FFlow.size()))
        return;
    switch (FFlow[size_t(StepIndex)]) {
    case pgOldDb:
        if (!AcceptEndAhead())
            Cancel = true;
        break;
    case pgOutRange:
        if (!ChkOutRange->isChecked())
            Refuse(Cancel, "eyValidatOutRange", "Confirm that the listed documents lie outside the period.",
                   "أكد أن المستندات المعروضة خارج الفترة.");
        break;
    case pgNotPosted:
        // Asks the database again and does not use FCountNotPosted, which dates from the opening
        // of the window. Documents ignored here or posted elsewhere since then let the user pass,
        // and new unposted ones stop him.
        if (FYearCloser->CountNotPostedDocuments() > 0)
            Refuse(Cancel, "eyPostDocuments", "Post every document of the period first.", "قم بترحيل جميع مستندات الفترة أولا.");
        break;
    case pgOutRangeAcc:
        if (!ChkOutRangeAcc->isChecked())
            Refuse(Cancel, "eyValidatOutRangeAcc", "Confirm that the listed entries lie outside the period.",
                   "أكد أن القيود المعروضة خارج الفترة.");
        break;
    case pgNotPostedAcc:
        if (FYearCloser->CountNotPostedDocumentsAcc() > 0)
            Refuse(Cancel, "eyPostDocumentsAcc", "Post every journal entry of the period first.",
                   "قم بترحيل جميع قيود الفترة أولا.");
        break;
    case pgCloseAcc:
        // The stock value is asked last, since it opens a dialog and may store what is typed. The
        // account and the tick box, which cost nothing to test, come first.
        if (FCloseAccId == 0)
            Refuse(Cancel, "eyCloseAcc", "Choose the closing account.", "اختر حساب الإقفال.");
        else if (!ChkFinalRep->isChecked())
            Refuse(Cancel, "eyFinalRep", "Confirm that you have reviewed the final reports.",
                   "أكد أنك راجعت التقارير الختامية.");
        else if (!AskStockValue())
            Cancel = true;
        break;
    case pgNewDb:
        // CheckNewDb shows its own messages, so only its answer is needed here.
        Cancel = !CheckNewDb();
        break;
    default:
        break;
    }
}

// Checks the typed name and the new dates, and sets FNewDb only when everything has passed. The
// name is trimmed, put in lower case and given the prefix if it lacks it, so " Shop2025" becomes
// the prefix followed by "shop2025". The prefix alone is refused, as it names nothing.
bool TJoin_FrmEndInterval::CheckNewDb()
{
    bool cancel = false;
    QString name = EdtNewDb->text().trimmed().toLower();
    if (name.isEmpty()) {
        Refuse(cancel, "eySupplyDbName", "Type the new database's name.", "أدخل اسم قاعدة البيانات الجديدة.");
        return false;
    }
    if (!name.startsWith(AppConsts::DbId))
        name = AppConsts::DbId + name;
    // The name goes into statements as a name: the prefix, then letters, digits and "_".
    if (name.size() <= AppConsts::DbId.size() || !IsSafeIdentifier(name)) {
        Refuse(cancel, "eyBadDbName", "The database name may hold Latin letters, digits and _ only.",
               "اسم قاعدة البيانات يقبل الحروف اللاتينية والأرقام و _ فقط.");
        return false;
    }
    // The working database is never the target of a close.
    if (name.compare(FYearCloser->GetWorkDb(), Qt::CaseInsensitive) == 0) {
        Refuse(cancel, "eySameDb", "The new database cannot be the working database.",
               "لا يمكن أن تكون قاعدة البيانات الجديدة هي قاعدة البيانات الحالية.");
        return false;
    }
    int newStart = 0, newEnd = 0;
    NewPeriodOf(FEndDate, newStart, newEnd);
    // The end date needs its own test: an end of 0 gives a new period from day 1 to day 365, which
    // looks valid to the second half of the condition.
    if (FEndDate <= 0 || newStart >= newEnd) {
        Refuse(cancel, "eyEndDateError", "The new period's dates are not valid.", "تواريخ الفترة الجديدة غير صحيحة.");
        return false;
    }
    // An existing other database of the name is replaced only when the user agrees.
    QString like = name;
    // In a LIKE pattern "_" stands for any one character, so a name with "a_b" in it would also
    // find "axb" and warn of the wrong database. The other wildcard, "%", cannot occur in a name
    // that has passed the test above.
    like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QVariant found = FYearCloser->GetValue(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(like));
    // An invalid or empty value means that no such database was found, and then no question is
    // put. Any answer but Yes leaves FNewDb as it was.
    if (found.isValid() && !found.toString().isEmpty()
        && MsgBox(Text("eyDbExists", "A database of this name exists; it will be deleted and made anew. Continue?",
                       "توجد قاعدة بيانات بهذا الاسم؛ سيتم حذفها وإنشاؤها من جديد. هل تريد الاستمرار؟"),
                  {msbYes, msbNo}, msiWarning)
               != msbYes)
        return false;
    FNewDb = name;
    // Shows the full name with its prefix. Passing the page a second time finds the prefix there
    // and does not add it again.
    EdtNewDb->setText(name);
    return true;
}

// Puts the remaining questions, runs the close and reports how it ended. False means that nothing
// was closed: a question was declined, a run was already going or the closer failed. The window
// then stays open; after a success it closes itself.
bool TJoin_FrmEndInterval::DoYearClose()
{
    if (FRunning || !FYearCloser)
        return false;
    // Every question before the closer starts its work (and its transactions).
    if (!AcceptLeftUndone() || !AcceptEinvoicingAhead() || !DecideBalances())
        return false;
    // From here OnJobNotify lets window messages through in the middle of the work. The flag makes
    // Next, Back, Cancel and the closing of the window do nothing, and makes OnJobError collect
    // messages.
    FRunning = true;
    FJobErrors.clear();
    LblWillClose->hide();
    // Every close starts at step 0.
    const bool ok = FYearCloser->EndYear(FYearCloser->GetWorkDb(), FNewDb, int(FCloseAccId), 0);
    FRunning = false;
    // The list is emptied before the message opens, so a later run starts clean. Errors are shown
    // whatever EndYear answered, since some may have been gathered on the way to a success.
    if (const QStringList errors = std::exchange(FJobErrors, {}); !errors.isEmpty())
        ShowJobErrors(errors);
    if (!ok) {
        LblWillClose->show();
        return false;
    }
    // Where the new period is and how to reach it: the program itself stays on the closed
    // database.
    MsgBox(Text("eyJobDone",
                "The period was closed. The new period is in the database \"%s\". To work in it, log off (File > "
                "Log Off) and log in again choosing the database \"%s\"; every workstation does the same. The closed "
                "database stays for the reports of past periods.",
                "تم إغلاق الفترة. الفترة الجديدة في قاعدة البيانات \"%s\". للعمل فيها سجّل الخروج (ملف > تسجيل خروج) "
                "ثم سجّل الدخول مرة أخرى واختر قاعدة البيانات \"%s\"؛ وكذلك في كل جهاز. تبقى قاعدة البيانات المغلقة "
                "لتقارير الفترات السابقة.")
               .replace(QStringLiteral("%s"), WithoutPrefix(FNewDb)),
           {msbOk}, msiInformation);
    close();
    return true;
}

// Warns of the period's sales that still lack an accepted e-invoice. With none there is no
// question; otherwise only Yes lets the close go on.
bool TJoin_FrmEndInterval::AcceptLeftUndone()
{
    const QStringList undone = FYearCloser->DocumentsLeftUndone();
    if (undone.isEmpty())
        return true;
    // At most 20 are listed, to keep the message on the screen: 23 documents give 20 lines and
    // "... and 3 more".
    constexpr int shown = 20;
    QStringList lines = undone.mid(0, shown);
    if (undone.size() > shown)
        lines << Text("eyIgnoreMore", "... and %d more", "... و %d غيرها")
                     .replace(QStringLiteral("%d"), QString::number(undone.size() - shown));
    // Texts carry their line breaks as the two characters backslash and n.
    const QString ask =
        Text("eySalesNotSent",
             "These sales of the period have no e-invoice that the tax authority accepted:\\n%s\\nThey stay in the "
             "closed period, which goes on making and sending their e-invoices in the e-invoicing unit's one chain "
             "(the new period continues the same counter): log in to the closed period, clear \"Suspend work\" in "
             "its unit's settings (its timed pass then makes them, a few a minute) and send them from VAT and "
             "E-invoicing > Documents not Sent, which also shows the tax authority's reasons for a refusal. The new "
             "period names them in its notice and in its Documents not Sent.\\nYes: close the period now.\\nNo: "
             "close it later.",
             "مبيعات الفترة هذه ليس لها فاتورة إلكترونية قبلتها هيئة الزكاة والضريبة والجمارك:\\n%s\\nتبقى في "
             "الفترة المقفلة، التي تواصل إنشاء فواتيرها الإلكترونية وإرسالها في سلسلة وحدة الفوترة الإلكترونية "
             "الواحدة (تكمل الفترة الجديدة العداد نفسه): سجّل الدخول إلى الفترة المقفلة، وألغِ \"تعليق العمل\" في "
             "إعدادات وحدتها (فينشئها المرور الدوري، بضع فواتير كل دقيقة) ثم أرسلها من الضريبة والفوترة > المستندات "
             "غير المرسلة، التي تعرض أيضا أسباب الهيئة للرفض. وتذكرها الفترة الجديدة في تنبيهها وفي نافذة المستندات "
             "غير المرسلة.\\nنعم: أقفل الفترة الآن.\\nلا: أقفلها لاحقا.")
            .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
            .replace(QStringLiteral("%s"), lines.join(QLatin1Char('\n')));
    // The line breaks of the text were replaced before the list went in, so the documents' own
    // wording is not touched by that step.
    return MsgBox(ask, {msbYes, msbNo}, msiWarning) == msbYes;
}

bool TJoin_FrmEndInterval::AcceptEinvoicingAhead()
{
    // Closed before its end, the period leaves today before the new one begins, which dates
    // every sale on its first day: with e-invoicing on, those sales are refused until then
    // (the tax authority refuses an e-invoice dated ahead of the day it is made).
    if (FEndDate <= TodayDayNumber())
        return true;
    // First asks whether the table exists at all, because counting the rows of a missing table
    // would be an error. No table or no rows both mean that e-invoicing is not in use, and no
    // question is needed.
    const QVariant units = FYearCloser->GetValue(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 AND "
                       "TABLE_NAME='zatca_egs_data'")
            .arg(QLatin1Char('\'') + EscapeSqlText(FYearCloser->GetWorkDb()) + QLatin1Char('\'')));
    if (!units.isValid() || units.toInt() == 0)
        return true;
    // FormatSql puts the database being closed in place of $OldDb.
    const QVariant n = FYearCloser->GetValue(
        FYearCloser->FormatSql(QStringLiteral("SELECT COUNT(*) FROM $OldDb.zatca_egs_data")));
    if (!n.isValid() || n.toInt() == 0)
        return true;
    const QString ask =
        Text("eyEinvoicingAhead",
             "E-invoicing is on, and the new period begins on %1, after today. Until that day no sale can be "
             "saved with its e-invoice: the tills and the sales windows refuse every sale (the tax authority "
             "refuses an e-invoice dated after the day it is made), and the closed period saves nothing.\\nYes: "
             "close the period now all the same.\\nNo: close it later, on %2 or after.",
             "الفوترة الإلكترونية مفعّلة، وتبدأ الفترة الجديدة في %1، بعد اليوم. حتى ذلك اليوم لا يمكن حفظ أي بيع "
             "بفاتورته الإلكترونية: ترفض نقاط البيع ونوافذ المبيعات كل بيع (ترفض هيئة الزكاة والضريبة والجمارك "
             "فاتورة إلكترونية مؤرخة بعد يوم إنشائها)، ولا تحفظ الفترة المقفلة شيئا.\\nنعم: أقفل الفترة الآن مع "
             "ذلك.\\nلا: أقفلها لاحقا، في %2 أو بعده.")
            .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    // %1 is the first day of the new period and %2 the last day of the old one. No is the default
    // button, so pressing Enter does not close early by accident.
    return MsgBox(ask.arg(DateToStr(FEndDate + 1), DateToStr(FEndDate)), {msbYes, msbNo}, msiWarning, QString(),
                  msdButton2)
           == msbYes;
}

// Asks before closing a period whose last day is still to come; on the last day itself it passes.
// The window opens on this question's page, so it comes before any other work.
bool TJoin_FrmEndInterval::AcceptEndAhead()
{
    // A Yes is remembered, so going back to the first page and on again does not ask twice. A No
    // is stored as false and the question returns at the next try.
    if (FEndAheadAgreed || FEndDate <= TodayDayNumber())
        return true;
    const QString ask = Text("eyEndAhead",
                             "The period ends on %s, which is still ahead. Once it is closed, nothing can be saved in "
                             "it any more: every document up to that day belongs to the closed period, and the new "
                             "period starts the day after. Close it now all the same?",
                             "تنتهي الفترة في %s، وهو تاريخ لم يأت بعد. بعد إقفالها لا يمكن حفظ أي شيء فيها: كل "
                             "مستند حتى ذلك اليوم يتبع الفترة المقفلة، وتبدأ الفترة الجديدة في اليوم التالي. هل "
                             "تريد إقفالها الآن مع ذلك؟")
                            .replace(QStringLiteral("%s"), DateToStr(FEndDate));
    // Closing early cannot be undone: Enter alone keeps the period open.
    FEndAheadAgreed = MsgBox(ask, {msbYes, msbNo}, msiWarning, QString(), msdButton2) == msbYes;
    return FEndAheadAgreed;
}

// Fills the closing account with a likely one, which the user may change. When nothing suitable is
// found the box stays empty and GoNext insists on a choice.
void TJoin_FrmEndInterval::ProposeCloseAccount()
{
    // The opening balances' documents (the customers', suppliers' and safes' opening balances
    // and the opening stock) are linked to the owners' capital; a leaf of the owners' equity
    // that most of them name, else the first type's.
    QStringList types;
    for (qint16 t : OpeningDocTypes)
        types << QString::number(t);
    TDbObject db;
    // SubCount=0 keeps to accounts without children, and the pattern to the owners' equity. The
    // account named by most opening documents wins: 3 documents beat 2, and with 2 each the one
    // with the lowest document type is taken. The raw parts are a column name and a list of
    // numbers made in this method, not text from the user.
    auto rs = db.CreateRecordSet(SFormat(
        QStringLiteral("SELECT a.AccountId, a.AccountCode, $Name FROM admn_acc_docs AS l INNER JOIN acc_dalil AS a ON "
                       "a.AccountId=l.AccountId WHERE (l.DocTypeId IN ($Types)) AND (a.SubCount=0) AND (a.OrderCode "
                       "LIKE '0102%') GROUP BY a.AccountId, a.AccountCode, $Name ORDER BY COUNT(*) DESC, "
                       "MIN(l.DocTypeId) LIMIT 1"),
        QStringLiteral("$Name,$Types"),
        {SqlRaw(QStringLiteral("a.AccountName") + LangChar()), SqlRaw(types.join(QLatin1Char(',')))}));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return;
    bool keep = false;
    // Goes through AccDlg like a picked account, so a proposal has to pass the same test.
    AccDlg(rs->GetFieldValue(0).toUInt(), rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toString(), keep);
    // Marks the proposed code as already dealt with, so merely passing through the box does not
    // look it up again.
    FTypedAccCode = FCloseAccCode;
}

// Settles with which balance safes that disagree with their ledger accounts open the new period.
// It is the last question before the run, and its answer is left in the closer for EndYear to use.
bool TJoin_FrmEndInterval::DecideBalances()
{
    // A safe's own balance never changes at the close without a word: where its vouchers and
    // its ledger account differ, the owner chooses which the new period opens with, or
    // settles them first.
    const QStringList differ = FYearCloser->BalancesToDecide();
    // Set back on each attempt: a Yes given before a failed close must not decide for the next
    // one.
    FYearCloser->SetOpenAtLedger(false);
    if (differ.isEmpty())
        return true;
    // Texts carry their line breaks as the two characters backslash and n.
    const QString ask = Text("eySafesDiffer",
                             "The vouchers of these safes and bank accounts hold other balances than their ledger "
                             "accounts at the end of the period:\\n%s\\nYes: each opens the new period at its ledger "
                             "account's balance (the difference goes on its cash).\\nNo: each opens at its vouchers' "
                             "balance (its ledger account opens at its own).\\nCancel: close later, once they are "
                             "settled (a receipt or payment voucher against a ledger account, or the entries posted).",
                             "تحمل سندات هذه الخزائن والحسابات البنكية أرصدة غير أرصدة حساباتها في الدليل في نهاية "
                             "الفترة:\\n%s\\nنعم: تُفتح كل منها في الفترة الجديدة برصيد حسابها في الدليل (ويُضاف الفرق "
                             "إلى نقديتها).\\nلا: تُفتح كل منها برصيد سنداتها (ويُفتح حسابها برصيده).\\nإلغاء: أقفل "
                             "لاحقا بعد تسويتها (بسند قبض أو صرف مقابل حساب من الدليل، أو بترحيل القيود).")
                            .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                            .replace(QStringLiteral("%s"), differ.join(QLatin1Char('\n')));
    switch (MsgBox(ask, {msbYes, msbNo, msbCancel}, msiQuestion)) {
    case msbYes:
        FYearCloser->SetOpenAtLedger(true);
        return true;
    // No needs no call, because opening at the vouchers' balance is what the reset above has
    // chosen.
    case msbNo:
        return true;
    default:
        return false;
    }
}

// Shows one level of the closer's progress. The level picks the row (0 the main step, 1 the
// module, 2 the detail) and any other level is ignored.
void TJoin_FrmEndInterval::OnJobNotify(TJobProgress *Progress)
{
    if (!Progress)
        return;
    const int row = int(Progress->Level());
    if (row < 0 || row > 2)
        return;
    // The close runs on this thread: the window stays alive only through this.
    QApplication::processEvents();
    // A level with nothing to count is hidden. The test also guards the division below, which
    // would otherwise divide by zero.
    const bool show = Progress->Count() > 0;
    if (show) {
        LblProgress[row]->setText(ProgressText(Progress->Msg(), FLang));
        LblCounter[row]->setText(QString::number(Progress->Done()) + QStringLiteral(" / ")
                                 + QString::number(Progress->Count()));
        // Per cent, rounded to the nearest by adding half the count first: 1 of 3 is (100 + 1) / 3
        // = 33 and 2 of 3 is (200 + 1) / 3 = 67. The bounds hold the bar within 0 to 100 even if
        // more is done than was announced.
        PbProgress[row]->setValue(int(qBound(qint64(0), (Progress->Done() * 100 + Progress->Count() / 2) / Progress->Count(), qint64(100))));
    }
    LblProgress[row]->setVisible(show);
    LblCounter[row]->setVisible(show);
    PbProgress[row]->setVisible(show);
    // A second pass, so that the new texts are painted before the closer goes back to work.
    QApplication::processEvents();
}

// During the close a message is only stored: a box opened here would halt the closer halfway
// through its work until someone answered. DoYearClose shows the stored ones afterwards. Outside a
// run the message appears at once.
void TJoin_FrmEndInterval::OnJobError(const QString &Msg)
{
    if (FRunning) {
        FJobErrors << Msg;
        return;
    }
    ShowJobErrors({Msg});
}

void TJoin_FrmEndInterval::ShowJobErrors(const QStringList &Msgs)
{
    // What stopped and what to do, in the user's language; the closer's own words underneath,
    // a server's refusal ("Error Code : n" and its text) as the server's words under their
    // heading.
    static const QRegularExpression serverError(QStringLiteral("^Error Code : (\\d+)\\\\n"));
    QStringList details;
    QStringList msgs = Msgs;
    // An error reported several times on the way out is shown once.
    msgs.removeDuplicates();
    for (const QString &msg : msgs) {
        // The pattern ends in a backslash and the letter n, not in a real line break. For a
        // message of "Error Code : 1045", those two characters and "Access denied", the number
        // 1045 and the text after the separator go to ServerErrorText. Messages of another form
        // are kept as they are.
        if (const auto m = serverError.match(msg); m.hasMatch() && AppBaseHelper)
            details << AppBaseHelper->ServerErrorText(m.captured(1).toInt(), msg.mid(m.capturedEnd()));
        else
            details << msg;
    }
    // The breaks are replaced in the finished text, so those inside the closer's messages become
    // real lines too.
    MsgError(TAppBaseHelper::WithDetail(Text("YearCloseStopped",
                                             "The year close stopped at an error: mend what is named below, then "
                                             "close the year again.",
                                             "توقف إقفال السنة بسبب خطأ: عالج ما هو مذكور أدناه ثم أقفل السنة مرة "
                                             "أخرى."),
                                        details.join(QLatin1Char('\n')))
                 .replace(QStringLiteral("\\n"), QStringLiteral("\n")));
}

// Rep is null when this run made no report for the page; the press then does nothing. PrintClick
// follows the same rule.
void TJoin_FrmEndInterval::ListClick(report::TGnrlBaseRepGrid *Rep)
{
    if (Rep)
        Rep->DisplayReport();
}

void TJoin_FrmEndInterval::PrintClick(report::TGnrlBaseRepGrid *Rep)
{
    if (Rep)
        Rep->PreviewReport();
}

// Lists up to Max unposted documents for the question in IgnoreClick, one per line as type, number
// and date in brackets. With 23 documents and Max 20 a last line says "... and 3 more". No rows,
// or a query that gives no record set, leaves the text empty.
QString TJoin_FrmEndInterval::NotPostedNames(int Max)
{
    QStringList lines;
    qint64 total = 0;
    if (auto rs = FYearCloser->CreateRecordSet(FYearCloser->GetSqlNotPostedDocuments())) {
        total = rs->RowCount();
        // Also stops when a row cannot be reached; the total still counts all the rows.
        for (qint64 r = 0; r < total && r < Max && rs->MoveTo(r); ++r)
            lines << rs->GetFieldValue(2).toString() + QLatin1Char(' ') + rs->GetFieldValue(1).toString()
                         + QStringLiteral(" (") + DateToStr(rs->GetFieldValue(0).toInt()) + QLatin1Char(')');
    }
    if (total > Max)
        lines << Text("eyIgnoreMore", "... and %d more", "... و %d غيرها")
                     .replace(QStringLiteral("%d"), QString::number(total - Max));
    return lines.join(QLatin1Char('\n'));
}

// Marks everything on an unposted page as posted, through the closer. For documents the user is
// first shown what would be ignored and must agree; for journal entries (Accounts true) it goes
// ahead without a question. The page stays in the flow, and GoNext counts again when the user
// leaves it.
void TJoin_FrmEndInterval::IgnoreClick(bool Accounts)
{
    // Ignoring takes the documents out of the accounts for good: the user sees which, and
    // agrees, first.
    if (!Accounts) {
        const QString names = NotPostedNames(20);
        // No names means that there is nothing to ignore, so neither a question nor a posting
        // follows.
        if (names.isEmpty())
            return;
        QString ask = Text("eyIgnoreAsk",
                           "These documents will be marked posted without any ledger entry: they stay out of "
                           "the accounts of the period. Ignore them?",
                           "سيتم اعتبار هذه المستندات مرحلة دون أي قيد: تبقى خارج حسابات الفترة. هل تريد "
                           "تجاهلها؟")
                          .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                      + QStringLiteral("\n\n") + names;
        // Vouchers among them move safes whose ledger accounts never hear of it: said, with
        // what the close will then ask.
        if (const QStringList safes = FYearCloser->WhatIgnoreDoes(); !safes.isEmpty())
            ask += QStringLiteral("\n\n")
                   + Text("eyIgnoreSafes",
                          "What it does to the safes and bank accounts (the close then asks which balance each opens "
                          "the new period with):",
                          "أثره على الخزائن والحسابات البنكية (ثم يسأل الإقفال بأي رصيد تُفتح كل منها في الفترة "
                          "الجديدة):")
                   + QLatin1Char('\n') + safes.join(QLatin1Char('\n'));
        if (MsgBox(ask, {msbYes, msbNo}, msiWarning) != msbYes)
            return;
    }
    // If the closer does not succeed, the list, the count and the button stay as they are, since
    // the documents are still unposted.
    if (!(Accounts ? FYearCloser->FakePostDocumentsAcc() : FYearCloser->FakePostDocuments()))
        return;
    // The documents are posted now: the list held in memory is emptied, not read again.
    if (report::TGnrlBaseRepGridMem *rep = Accounts ? RepNotPostedAcc.get() : RepNotPosted.get()) {
        // There is no data yet if the user never pressed List, hence the test.
        if (TAbstractRecordSet *d = rep->GetData())
            d->ClearRows();
        rep->SetDisplayRows(0);
        rep->RefreshDisplayObject();
    }
    (Accounts ? LblCountNotPostedAcc : LblCountNotPosted)->setText(QStringLiteral("0"));
    (Accounts ? BtnNotPostedAcc : BtnNotPosted)->setEnabled(false);
}

void TJoin_FrmEndInterval::SelAccClick()
{
    // The chooser hands each picked account to AccDlg, whose KeepOpen tells it whether to stay
    // open for another pick.
    DoSelectTreeAccount(false, false, false, [this](quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen) {
        AccDlg(Id, Code, Name, KeepOpen);
    });
}

// Looks up a code typed by hand and passes the account to AccDlg. The two codes compared below are
// the last one typed and the one accepted, the second because an account picked in the chooser
// sets FCloseAccCode but not FTypedAccCode.
void TJoin_FrmEndInterval::AccCodeTyped()
{
    const QString code = EdtAccCode->text().trimmed();
    // Leaving the box again (also for the box a refusal opens) asks nothing twice.
    if (code == FTypedAccCode || (FCloseAccId != 0 && code == FCloseAccCode))
        return;
    // Noted before any message can open: the message takes the focus from the box, which ends the
    // editing again and would otherwise bring the same refusal a second time.
    FTypedAccCode = code;
    // The earlier choice is dropped before the look-up, so a code that is not found, or not of the
    // owners' equity, ends with no account and GoNext holds the page.
    FCloseAccId = 0;
    FCloseAccCode.clear();
    EdtAccName->clear();
    if (code.isEmpty())
        return;
    quint32 id = 0;
    QString name;
    {
        TDbObject db;
        // The code comes from the user and is escaped inside its quotes; the name column depends
        // on the language and is put in as an identifier.
        auto rs = db.CreateRecordSet(SFormat(QStringLiteral("SELECT AccountId, $Name FROM acc_dalil WHERE "
                                                            "AccountCode='$Code'"),
                                             QStringLiteral("$Name,$Code"),
                                             {SqlIdent(QStringLiteral("AccountName") + LangChar()), EscapeSqlText(code)}));
        if (rs && rs->RowCount() > 0 && rs->MoveTo(0)) {
            id = rs->GetFieldValue(0).toUInt();
            name = rs->GetFieldValue(1).toString();
        }
    }
    // The block above has ended by now, so the record set and its database object are released
    // before a message waits for the user.
    if (id == 0) {
        MsgError(Text("eyNoAccCode", "No account has the code %s. Type the code of an account of the owners' equity "
                                     "(0102), or pick one with the button beside the box.",
                      "لا يوجد حساب بالرمز %s. أدخل رمز حساب من حقوق الملكية (0102)، أو اختره بالزر المجاور للمربع.")
                     .replace(QStringLiteral("%s"), code));
        return;
    }
    bool keep = false;
    AccDlg(id, code, name, keep);
    // AccDlg stays silent when it turns down an account that has a code, because a chooser would
    // just remain open. There is no chooser here, so the refusal is told in this place.
    if (FCloseAccId == 0)
        MsgError(Text("ErrCloseAccount", "Choose an account of the owners' equity (0102).",
                      "اختر حسابا من حقوق الملكية (0102)."));
}

// Makes sure that the close has a value for the closing stock. True means that the value is
// settled, either by the link with the stores or by the user's answer; false keeps the wizard on
// the closing account's page.
bool TJoin_FrmEndInterval::AskStockValue()
{
    // Linked to the ledger, the close values the stock from the stores itself.
    if (Setting(QStringLiteral("StockLinkAcc")) == QLatin1String("1"))
        return true;
    TFinalAccounts fa;
    bool cancelled = false;
    if (fa.AskStockValue(Text("eyStockCaption", "Stock Value", "قيمة المخزون"),
                         Text("eyStockPrompt",
                              "The value of the stock at the end of the period (the goods at the end in the final "
                              "accounts; proposed: the value the final accounts hold, else the stores' value at their "
                              "purchase prices)",
                              "قيمة مخزون آخر المدة (بضاعة آخر المدة في الحسابات الختامية؛ المقترح: القيمة التي "
                              "تحملها الحسابات الختامية، وإلا قيمة المخازن بأسعار الشراء)"),
                         &cancelled))
        return true;
    // Cancelled: nothing was written and the wizard stays where it is.
    if (cancelled)
        return false;
    // Reached when the question was answered but not accepted, which is different from a cancel:
    // here the user is told what to type.
    MsgError(Text("eyStockValue", "Type the value of the stock at the end of the period as a number.",
                  "أدخل قيمة مخزون آخر المدة رقماً."));
    return false;
}

// The one place where a closing account is accepted, whether proposed, typed or picked. The
// account's order code must begin with 0102: "010203" is taken, "0103" is not. Accepting sets the
// id, the code and both boxes together.
void TJoin_FrmEndInterval::AccDlg(quint32 AccountId, const QString &Code, const QString &Name, bool &KeepOpen)
{
    QString order;
    // The order code is read afresh by the account's id. The code the user sees is a separate
    // value and says nothing certain about the branch.
    TAccountsEngine().AccGetOrderCode(AccountId, order);
    // The result of the period goes to an account of the owners' equity.
    if (AccountId != 0 && order.startsWith(QStringLiteral("0102"))) {
        KeepOpen = false;
        FCloseAccId = AccountId;
        FCloseAccCode = Code;
        EdtAccCode->setText(Code);
        EdtAccName->setText(Name);
        return;
    }
    // Turned down with a code given: the choice made before stays, and KeepOpen lets the user pick
    // again at once. With an empty code the message below explains what is wanted.
    if (!Code.isEmpty()) {
        KeepOpen = true;
        return;
    }
    MsgError(Text("ErrCloseAccount", "Choose an account of the owners' equity (0102).",
                  "اختر حسابا من حقوق الملكية (0102)."));
}

void RegisterEndIntervalForm()
{
    RegisterFormClass<TJoin_FrmEndInterval>(QStringLiteral("TJoin_FrmEndInterval"), true);
}
