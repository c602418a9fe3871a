/*
 * Runs long database work (a script, a restore, a backup) behind a small progress window and tells
 * the user, in their own language, how it ended. RunLongQuery makes the window and hands it to one
 * of the SetData or SetBackupData methods, which reset it, put the window's handlers on the engine
 * and start the work. The engine then calls back for the statement count, before and after a
 * statement and on errors; those handlers move the bar, pass on a cancel and open, commit or roll
 * back the optional transaction. Finish settles the result, which the callers get as true or
 * false.
 */
#include "appcore/admin/ExecLongQuery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/ComponentProps.h"
#include "appcore/StartUp.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/files/FileUtils.h"

namespace {

// One message in both languages, as UTF-8. Markers such as %1 must stand in both texts, since the
// code that fills them does not know which language it got.
struct TLongText
{
    const char *Latin;
    const char *Arabic;
};

const TLongText kResolving{"Queries Resolving", "جاري تحليل الاستعلامات"};
const TLongText kCancel{"Cancel", "الغاء الأمر"};
const TLongText kCreating{"Creating Database ...", "جاري انشاء قاعدة البيانات ..."};
const TLongText kRestoring{"Restoring Database ...", "جاري استرجاع قاعدة البيانات ..."};
const TLongText kBackingUp{"Backing up Database ...", "جاري نسخ قاعدة البيانات احتياطيا ..."};
// Line breaks are written as a backslash followed by n, the same form the code below uses to join
// message parts.
const TLongText kExists{"Caution\\nDatabase already exists\\nThis will delete database and lose your saved "
                        "data\\n\\n\\nContinu?",
                        "تحذير\\nقاعدة البيانات موجودة بالفعل\\nسوف يتم حذف قاعدة البيانات و تفقد كل البيانات "
                        "المسجلة\\n\\n\\nهل تريد الاستمرار؟"};
const TLongText kBadName{"Invalid database name", "اسم قاعدة البيانات غير صحيح"};
// What failed and what to do; the engine's or the file's own words follow as the detail.
const TLongText kScriptStopped{"The database statements stopped before their end:",
                               "توقف تنفيذ أوامر قاعدة البيانات قبل نهايتها:"};
const TLongText kNotRestored{"Nothing was restored: the file is not a whole backup made by this program. Choose "
                             "another backup file.",
                             "لم يُسترجع شيء: الملف ليس نسخة احتياطية كاملة من هذا البرنامج. اختر ملف نسخة احتياطية "
                             "آخر."};
const TLongText kFileUnreadable{"The file cannot be read: check that it is there and that you may read it.",
                                "تعذرت قراءة الملف: تأكد من وجوده ومن أنك تستطيع قراءته."};
// A restore that did not replace the company: what failed and where, then what to do.
const TLongText kRestoreNothing{"Nothing was restored: the company database %1 is as it was.",
                                "لم يُسترجع شيء: قاعدة بيانات الشركة %1 كما كانت."};
// Filled with the statement's number, the count and what the statement makes, for example
// "statement 12 of 340 (the table docs)".
const TLongText kRestoreRefused{"The database server refused statement %1 of %2 (%3).",
                                "رفض خادم قاعدة البيانات الأمر %1 من %2 (%3)."};
const TLongText kRestoreLost{"The connection to the database server was lost at statement %1 of %2 (%3).",
                             "انقطع الاتصال بخادم قاعدة البيانات عند الأمر %1 من %2 (%3)."};
const TLongText kRestoreCancelled{"The restore was cancelled at statement %1 of %2.",
                                  "أُلغي الاسترجاع عند الأمر %1 من %2."};
const TLongText kRestoreIncomplete{"The file ended at statement %1 of the %2 its header counts.",
                                   "انتهى الملف عند الأمر %1 من %2 أمراً يذكرها رأسه."};
const TLongText kRestoreReplace{"The restored copy could not take the company's place (%1).",
                                "تعذر وضع النسخة المسترجعة مكان الشركة (%1)."};
const TLongText kRestoreNoTarget{"The file names no database to restore.", "لا يذكر الملف قاعدة بيانات لاسترجاعها."};
// A swap that failed and could not put the company's tables back: where they are.
const TLongText kRestoreKeptAside{"The company database %1 could not be put back as it was: its own tables are kept in "
                                  "the database %2. Do not use the company until they are moved back into it.",
                                  "تعذرت إعادة قاعدة بيانات الشركة %1 كما كانت: جداولها محفوظة في قاعدة البيانات %2. "
                                  "لا تعمل على الشركة حتى تُعاد إليها."};
// Added only when the company's tables are still in place; RestoreFailureText leaves it out when
// they were kept aside, because the company must not be used then.
const TLongText kRestoreAgain{"Mend what is said and restore again; meanwhile the company can be used as it is.",
                              "عالج ما ذُكر ثم استرجع مرة أخرى؛ ويمكن العمل على الشركة كما هي حتى ذلك الحين."};
// What a statement of the dump makes.
const TLongText kWhatTable{"the table %1", "الجدول %1"};
const TLongText kWhatRows{"rows of the table %1", "بيانات الجدول %1"};
const TLongText kWhatView{"the view %1", "طريقة العرض %1"};
const TLongText kWhatProcedure{"the procedure %1", "الإجراء المخزن %1"};
const TLongText kWhatFunction{"the function %1", "الدالة المخزنة %1"};
const TLongText kWhatTrigger{"the trigger %1", "المشغل %1"};
const TLongText kWhatEvent{"the event %1", "الحدث المجدول %1"};
const TLongText kWhatTables{"moving the tables", "نقل الجداول"};
const TLongText kWhatDatabase{"the database %1", "قاعدة البيانات %1"};
const TLongText kWhatHeader{"the file's settings", "إعدادات الملف"};
const TLongText kWhatOther{"a setting", "أمر إعداد"};
// What a restore takes away: the documents saved after the backup was made.
const TLongText kRestoreTakesAway{
    "The backup was made before documents that are now in the company: restoring it takes them away.",
    "أُخذت النسخة الاحتياطية قبل مستندات موجودة الآن في الشركة: استرجاعها يحذف هذه المستندات."};
const TLongText kRestoreTakesType{"%1: %2 document(s), the last numbered %3.", "%1: %2 مستند، آخرها برقم %3."};
const TLongText kRestoreTakesEinvoices{
    "E-invoices were issued for %1 of them: after the restore their numbers, counters and chain are issued again, "
    "and the Zakat, Tax and Customs Authority may refuse the e-invoices issued again.",
    "صدرت فواتير إلكترونية لـ %1 منها: بعد الاسترجاع تصدر أرقامها وعداداتها وسلسلتها مرة أخرى، وقد ترفض هيئة الزكاة "
    "والضريبة والجمارك الفواتير الإلكترونية التي تصدر مرة أخرى."};
const TLongText kRestoreTakesAsk{"Restore the backup and take these documents away?",
                                 "هل تريد استرجاع النسخة الاحتياطية وحذف هذه المستندات؟"};
const TLongText kFileUnwritable{"The backup file cannot be written: choose a folder you may write in.",
                                "تعذرت كتابة ملف النسخة الاحتياطية: اختر مجلداً تستطيع الكتابة فيه."};

// Before the helper exists, as early in start-up, the language comes from WorkLang.
TLangOption LongLang()
{
    return AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
}

QString LongText(const TLongText &T, TLangOption Lang)
{
    return QString::fromUtf8(Lang == loArabic ? T.Arabic : T.Latin);
}

QString LongText(const TLongText &T)
{
    return LongText(T, LongLang());
}

// The calling pattern of every long operation: the helper knows one runs, the window
// lives for the operation only, the result is whether it ended with OK.
template <typename F>
bool RunLongQuery(F Work, bool Transaction = false)
{
    // Clears the helper's mark in its destructor, so it goes even when Work throws. It is declared
    // before the window and therefore destroyed after it: the mark covers the window's whole life.
    struct TFlag
    {
        TFlag()
        {
            if (AppBaseHelper)
                AppBaseHelper->SetInExecLongQuery(true);
        }
        ~TFlag()
        {
            if (AppBaseHelper)
                AppBaseHelper->SetInExecLongQuery(false);
        }
    } flag;
    std::unique_ptr<TFrm_ExecLongQuery> f(MakeForm<TFrm_ExecLongQuery>());
    // Must come before Work: OnQueryResolve reads it to decide whether to open a transaction.
    f->SetHasTransaction(Transaction);
    Work(*f);
    // Finish hides the window on its way out, so this normally ends at once. It waits only if Work
    // returns with the window still showing.
    while (f->isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return f->Succeeded();
}

// What failed in a restore and where, in the user's language, with the server's own words
// after it.
QString RestoreFailureText(const TRestoreFailure &F, const QString &WorkDb)
{
    // Pairs the word in F.What with its text. A word that is not listed here leaves the general
    // text chosen below.
    static const std::pair<const char *, const TLongText *> whats[] = {
        {"table", &kWhatTable},       {"rows", &kWhatRows},         {"view", &kWhatView},
        {"procedure", &kWhatProcedure}, {"function", &kWhatFunction}, {"trigger", &kWhatTrigger},
        {"event", &kWhatEvent},       {"tables", &kWhatTables},     {"database", &kWhatDatabase},
    };
    // With no known word, statement 1 or lower reads as the file's settings and a later one, say
    // 7, as "a setting". The loop uses replace and not arg because "moving the tables" has no
    // marker to fill.
    QString what = LongText(F.Statement <= 1 ? kWhatHeader : kWhatOther);
    for (const auto &[word, text] : whats)
        if (F.What == QLatin1String(word))
            what = LongText(*text).replace(QStringLiteral("%1"), F.Name);
    const QString n = QString::number(F.Statement), count = QString::number(F.Count);
    QString said;
    switch (F.Kind) {
    case TRestoreFailure::rfLost:
        // One arg call with all three values: chained calls would look for markers again inside a
        // value already put in, such as a table name containing "%1".
        said = LongText(kRestoreLost).arg(n, count, what);
        break;
    case TRestoreFailure::rfCancelled:
        said = LongText(kRestoreCancelled).arg(n, count);
        break;
    case TRestoreFailure::rfIncomplete:
        said = LongText(kRestoreIncomplete).arg(n, count);
        break;
    case TRestoreFailure::rfReplace:
        said = LongText(kRestoreReplace).arg(what);
        break;
    case TRestoreFailure::rfNoTarget:
        said = LongText(kRestoreNoTarget);
        break;
    // Takes a refused statement and also any kind without a case of its own, so a new kind needs
    // its case here or it will be told as a refusal.
    default:
        said = LongText(kRestoreRefused).arg(n, count, what);
        break;
    }
    const QString target = F.Target.isEmpty() ? WorkDb : F.Target;
    // The two outcomes need opposite advice. With nothing kept aside the text says that the
    // company is untouched, then the cause, then to try again; otherwise it names the database
    // that holds the tables, then the cause.
    const QString text = F.KeptAside.isEmpty()
                             ? LongText(kRestoreNothing).arg(target) + QStringLiteral("\\n") + said
                                   + QStringLiteral("\\n") + LongText(kRestoreAgain)
                             : LongText(kRestoreKeptAside).arg(target, F.KeptAside) + QStringLiteral("\\n") + said;
    // A cancel is the user's own act and has no server words to add; neither has a failure with no
    // number and no message.
    if (F.Kind == TRestoreFailure::rfCancelled || (F.ErrNo == 0 && F.ErrMsg.isEmpty()))
        return text;
    // Error 1064 gives "1064 - " and the server's message; with number 0 the message stands alone.
    return TAppBaseHelper::WithDetail(text, F.ErrNo != 0 ? QString::number(F.ErrNo) + QStringLiteral(" - ") + F.ErrMsg
                                                         : F.ErrMsg);
}

TAbstractDbEngine *LongEngine()
{
    return AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
}

// Empty when the user closes the dialog without choosing; MakeDbRestoreStream takes that as a
// quiet end.
QString AskSqlFile()
{
    return AdminOpenFileDialog()(LongText(kRestoring), ProgramDataDir(), QStringLiteral("SQL Script (*.sql)"));
}

} // namespace

// Returns a reference to the one stored function, so a caller can assign another in its place and
// answer without a dialog. The replacement stays until it is assigned again.
TAdminOpenFileFunc &AdminOpenFileDialog()
{
    static TAdminOpenFileFunc f = [](const QString &Caption, const QString &Dir, const QString &Filter) {
        return QFileDialog::getOpenFileName(nullptr, Caption, Dir, Filter);
    };
    return f;
}

// ---------------------------------------------------------------------------------
// The window

TFrm_ExecLongQuery::TFrm_ExecLongQuery(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_ExecLongQuery"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint);
    if (GlobalStatusBar1())
        GlobalStatusBar1()->hide();
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    PanBack = new QWidget(ClientArea());
    PanBack->setObjectName(QStringLiteral("PanBack"));
    outer->addWidget(PanBack);
    auto *v = new QVBoxLayout(PanBack);
    Label1 = new QLabel(PanBack);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(PanBack);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(PanBack);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BtnCancel = new QPushButton(PanBack);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnCancel);
    row->addStretch(1);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(ProgressBar1);
    v->addLayout(row);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // While the count is unknown the bar just goes round: 0, 10, up to 90, then (90 + 10) % 100 =
    // 0 again, about once a second as far as events are processed. OnQueryResolve stops it before
    // real percentages are shown.
    connect(Timer1, &QTimer::timeout, this, [this] { ProgressBar1->setValue((ProgressBar1->value() + 10) % 100); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    setFixedSize(384, 143);
}

TFrm_ExecLongQuery::~TFrm_ExecLongQuery()
{
    // A transaction still open here is rolled back by its guard.
    FTrans.reset();
    // The handlers on the engine hold a pointer to this window, so they must come off before it is
    // gone. Finish leaves them on; this is where they are removed after the last operation, and so
    // the engine must outlive the window.
    EngineEventRestore();
}

void TFrm_ExecLongQuery::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 31;
    ADesignLang = loLatin;
}

void TFrm_ExecLongQuery::FormCreate()
{
    setWindowTitle(AppTitle.isEmpty() ? QApplication::applicationDisplayName() : AppTitle);
    ApplyTexts();
    // Centres in the area left free by task bars. For an area of 1920 x 1040 at 0,0 the centre is
    // 959,519; less half of 384 x 143 (192 and 71) the window goes to 767,448.
    if (QApplication::primaryScreen()) {
        const QRect r = QApplication::primaryScreen()->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrm_ExecLongQuery::LangChanged()
{
    ApplyTexts();
}

void TFrm_ExecLongQuery::ApplyTexts()
{
    // Once a count is known the label belongs to the progress figures, which a change of language
    // must not overwrite.
    if (QueriesDone == 0 && TotalQueries == 0)
        Label2->setText(LongText(kResolving, FLang));
    SetCaption(BtnCancel, LongText(kCancel, FLang));
}

// Puts the window back to its starting state, so one window can serve several operations. The
// result starts as Rejected: work that never reaches a proper end counts as failed.
void TFrm_ExecLongQuery::Begin(TAbstractDbEngine *Engine, const QString &Caption)
{
    FFileRefused = false;
    QueriesDone = 0;
    TotalQueries = 0;
    CancelQuery = false;
    FFinished = false;
    FModalResult = QDialog::Rejected;
    Label1->setText(Caption);
    Label2->setText(LongText(kResolving, FLang));
    ProgressBar1->setValue(0);
    // Before DbEngine changes: the restore works on the engine stored there. In the other order
    // the old engine would keep this window's handlers and the new one would get handlers saved
    // from another.
    EngineEventRestore();
    DbEngine = Engine;
}

// Runs a script given as text. OnError tells the user about statement errors; the catch below
// covers failures that come as an exception. Without an engine the operation fails with no
// message.
void TFrm_ExecLongQuery::SetData(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script)
{
    Begin(Engine, Caption);
    if (!Engine) {
        Finish(false);
        return;
    }
    // The server's packet limit stays as it is (nothing is sent to raise it for every other
    // program); a script's own such line is taken out.
    QString sql = Script;
    bool ran = Engine->RunPacketLine(sql);
    // Hooked after the packet statements: only the script's own statements count.
    EngineEventSet();
    if (ran) {
        try {
            // Only a negative result is a failure; zero still counts as run.
            ran = Engine->ExecuteMultiQuery(sql) >= 0;
        } catch (const std::exception &e) {
            ran = false;
            // If a handler has already ended the operation, nothing is said a second time.
            if (!FFinished) {
                MsgError(TAppBaseHelper::WithDetail(LongText(kScriptStopped), QString::fromStdString(e.what())));
                FFileRefused = true;
            }
        }
    }
    // Called after a failed run too, since the statements before the failure may already have
    // changed the database.
    Engine->ScriptChangedDatabase();
    Finish(ran);
}

// Restores from a file through the engine's RestoreDb, which fails in two ways: by returning false
// with the details in LastRestoreFailure, or by an exception. Each leads to its own message.
void TFrm_ExecLongQuery::SetData(TAbstractDbEngine *Engine, const QString &Caption, QIODevice *Stream)
{
    Begin(Engine, Caption);
    if (!Engine || !Stream) {
        Finish(false);
        return;
    }
    EngineEventSet();
    bool ran = false;
    // Keeps OnError from showing the bare server error: it then only ends the window, and the
    // fuller message is put together here.
    FQuietErrors = true;
    try {
        qint64 count = 0;
        ran = Engine->RestoreDb(Stream, count);
        TotalQueries = int(count);
        // The restore can still fail after the last announced statement, when OnQueryDone has
        // already set Accepted. That is why an Accepted result is turned back as well as an
        // unfinished one.
        if (!ran) {
            // The company is as it was: one message says what failed, where, and what to do.
            if (!FFinished || FModalResult == QDialog::Accepted)
                EndWith(QDialog::Rejected);
            // Lets the hidden window really leave the screen before the message box opens, as it
            // stays on top of other windows.
            QCoreApplication::processEvents();
            // Kept as it is by the user's own answer: nothing failed, nothing more to say.
            if (Engine->LastRestoreFailure().Kind != TRestoreFailure::rfDeclined)
                MsgError(RestoreFailureText(Engine->LastRestoreFailure(), Engine->CurrentDb()));
            // Set for a declined restore as well: it tells the caller that the user needs no
            // further message, not that the file was bad.
            FFileRefused = true;
        }
    } catch (const std::exception &e) {
        // A file that is not a whole dump of this program is refused before anything runs.
        ran = false;
        if (!FFinished) {
            EndWith(QDialog::Rejected);
            MsgError(TAppBaseHelper::WithDetail(LongText(kNotRestored), QString::fromStdString(e.what())));
            FFileRefused = true;
        }
    }
    // Begin does not reset this, so it must be cleared here, or a later script on this window
    // would fail without a word.
    FQuietErrors = false;
    Finish(ran);
}

void TFrm_ExecLongQuery::SetBackupData(TAbstractDbEngine *Engine, const QString &Caption, QStringList &List,
                                       const QString &NewDb)
{
    Begin(Engine, Caption);
    EngineEventSet();
    // The company being worked on comes first, then the engine's current database. Without either
    // the name is empty.
    const QString db = AppBaseEngine && !AppBaseEngine->WorkDb().isEmpty() ? AppBaseEngine->WorkDb()
                       : Engine                                            ? Engine->CurrentDb()
                                                                           : QString();
    // Zero is a failure here, unlike in a script: a dump with nothing in it is no backup.
    const bool ran = Engine && Engine->ExportDb(db, List, NewDb, false) > 0;
    Finish(ran);
}

void TFrm_ExecLongQuery::SetBackupData(TAbstractDbEngine *Engine, const QString &Caption, QIODevice *Stream,
                                       const QString &NewDb)
{
    Begin(Engine, Caption);
    EngineEventSet();
    const QString db = AppBaseEngine && !AppBaseEngine->WorkDb().isEmpty() ? AppBaseEngine->WorkDb()
                       : Engine                                            ? Engine->CurrentDb()
                                                                           : QString();
    // A dump that did not end whole is never taken for a backup.
    const bool ran = Engine && Stream && Engine->ExportDb(db, Stream, NewDb, QString(), false) > 0;
    Finish(ran);
}

// Settles the result from what the engine returned and what the handlers saw. If no handler ended
// the operation, it succeeds only when it ran and was not cancelled. An Accepted from OnQueryDone
// is withdrawn if the engine then reports failure, while a Rejected stays Rejected even if the
// engine reports success.
void TFrm_ExecLongQuery::Finish(bool Ran)
{
    Timer1->stop();
    if (!FFinished)
        EndWith(Ran && !CancelQuery ? QDialog::Accepted : QDialog::Rejected);
    else if (!Ran && FModalResult == QDialog::Accepted)
        FModalResult = QDialog::Rejected;
    // Whatever stopped the script (a cancel, an error, a lost connection), a transaction
    // that was not committed is rolled back now: nothing stays open on the connection.
    FTrans.reset();
    if (FModalResult == QDialog::Accepted && TotalQueries > 0)
        ProgressBar1->setValue(100);
    hide();
}

// Ends the window but not the work: the engine goes on until its next call to OnExecuteQuery,
// which sees the Rejected result and cancels. Hiding is also what lets the loop in RunLongQuery
// end.
void TFrm_ExecLongQuery::EndWith(int Result)
{
    FFinished = true;
    FModalResult = Result;
    setResult(Result);
    hide();
}

// Only leaves a note. The statement now running is not interrupted; OnExecuteQuery acts on the
// note before the next one.
void TFrm_ExecLongQuery::BtnCancelClick()
{
    CancelQuery = true;
}

// Swaps the engine's handlers for this window's and keeps the old ones, which get no calls
// meanwhile. The FHooked test matters: a second pass would save the window's own handlers as the
// old ones, and restoring would then leave the engine pointing at a destroyed window.
void TFrm_ExecLongQuery::EngineEventSet()
{
    if (!DbEngine || FHooked)
        return;
    OldOnSatrtResolve = DbEngine->OnSatrtResolve;
    OldOnExecuteError = DbEngine->OnError;
    OldOnExecuteQuery = DbEngine->OnExecuteQuery;
    OldOnQueryDone = DbEngine->OnQueryDone;
    OldOnQueryResolve = DbEngine->OnQueryResolve;
    DbEngine->OnSatrtResolve = [this](QObject *s) { OnSatrtResolve(s); };
    DbEngine->OnError = [this](QObject *s, int no, const QString &msg, bool &c) { OnError(s, no, msg, c); };
    DbEngine->OnExecuteQuery = [this](QObject *s, bool &c) { OnExecuteQuery(s, c); };
    DbEngine->OnQueryDone = [this](QObject *s) { OnQueryDone(s); };
    DbEngine->OnQueryResolve = [this](QObject *s, int n) { OnQueryResolve(s, n); };
    FHooked = true;
}

// May be called at any time and more than once: without hooks in place it does nothing. Begin and
// the destructor rely on that.
void TFrm_ExecLongQuery::EngineEventRestore()
{
    if (!DbEngine || !FHooked)
        return;
    DbEngine->OnSatrtResolve = OldOnSatrtResolve;
    DbEngine->OnError = OldOnExecuteError;
    DbEngine->OnExecuteQuery = OldOnExecuteQuery;
    DbEngine->OnQueryDone = OldOnQueryDone;
    DbEngine->OnQueryResolve = OldOnQueryResolve;
    FHooked = false;
}

// The window first appears here, not when it is made. Events are processed again after show so
// that it is painted before the engine goes on.
void TFrm_ExecLongQuery::OnSatrtResolve(QObject *)
{
    Timer1->start();
    QCoreApplication::processEvents();
    show();
    QCoreApplication::processEvents();
}

void TFrm_ExecLongQuery::OnQueryResolve(QObject *, int Count)
{
    Timer1->stop();
    ProgressBar1->setValue(0);
    TotalQueries = Count;
    // Opened only now, so that no transaction is held while the script is being split into
    // statements. A second announcement keeps the one already open.
    if (FHasTransaction && DbEngine && !FTrans)
        FTrans = std::make_unique<TTransactionGuard>(DbEngine);
}

void TFrm_ExecLongQuery::OnExecuteQuery(QObject *, bool &Cancel)
{
    // A statement the engine runs after the announced count (a dump's closing lines) still
    // runs; after a cancel or an error nothing more does.
    Cancel = CancelQuery || (FFinished && FModalResult != QDialog::Accepted);
    // A cancel also overrides an Accepted already given, for instance when it comes before a
    // dump's closing lines.
    if (CancelQuery && (!FFinished || FModalResult == QDialog::Accepted))
        EndWith(QDialog::Rejected);
}

// Counts a finished statement and ends the operation at the last announced one. Statements that
// run after that are no longer counted, so the figures cannot pass the total.
void TFrm_ExecLongQuery::OnQueryDone(QObject *)
{
    if (FFinished)
        return;
    ++QueriesDone;
    if (TotalQueries > 0) {
        // 85 of 340 gives 8500 / 340 = 25. The product is made in 64 bits because an int would
        // overflow from 21,474,837 statements on.
        ProgressBar1->setValue(int(qint64(QueriesDone) * 100 / TotalQueries));
        Label2->setText(QStringLiteral("%1 / %2").arg(QString::number(QueriesDone), QString::number(TotalQueries)));
    }
    // This is what keeps the window alive during the run: it repaints here and a click on Cancel
    // gets through.
    QCoreApplication::processEvents();
    // Without an announced count the end cannot be seen from here, and Finish sets the result
    // instead.
    if (QueriesDone >= TotalQueries && TotalQueries > 0) {
        // A failed COMMIT is a failed operation: nothing of the script was kept.
        const bool saved = !FTrans || FTrans->Commit();
        // Dropped before the message below, so that the transaction is not held open while the
        // user reads it.
        FTrans.reset();
        if (!saved && AppBaseHelper)
            AppBaseHelper->DbMsgError();
        EndWith(saved ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Tells only the first error: once the result is Rejected, later ones pass in silence. An error
// after an Accepted result still turns it to Rejected. The Cancel argument is left alone, because
// OnExecuteQuery stops the statements that would follow.
void TFrm_ExecLongQuery::OnError(QObject *, int ErrNo, const QString &ErrMsg, bool &Cancel)
{
    Q_UNUSED(Cancel);
    if (FFinished && FModalResult == QDialog::Rejected)
        return;
    EndWith(QDialog::Rejected);
    if (FQuietErrors)
        return;
    QCoreApplication::processEvents();
    // The work is rolled back (its locks go) before the error waits for the user.
    if (FTrans) {
        FTrans->RollBack();
        FTrans.reset();
    }
    if (AppBaseHelper)
        AppBaseHelper->DbMsg(ErrNo, ErrMsg);
    else
        MsgError(ErrMsg);
}

// ---------------------------------------------------------------------------------
// Routines

bool ExecLongScript(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script, bool Transaction)
{
    // With Transaction set, the work opens a transaction when the count is announced and commits
    // it after the last statement counted.
    return RunLongQuery([&](TFrm_ExecLongQuery &f) { f.SetData(Engine, Caption, Script); }, Transaction);
}

QString CreatingDbCaption()
{
    return LongText(kCreating);
}

// The same run without a result, in the form that registerExecLongQuery hands to
// ExecuteQueryDialog. The user learns of a failure from the messages shown on the way.
void ExecuteQueryDlg(TAbstractDbEngine *Engine, const QString &Caption, const QString &Script)
{
    ExecLongScript(Engine, Caption, Script, false);
}

// Creates a company database from the package's script. The name is checked first, then whether it
// is taken, and only after the user's consent is the script loaded and run. False can mean a bad
// name, a No, an empty script or a failed run, and only some of these show a message.
bool CreateDb(const QString &Name)
{
    TAbstractDbEngine *e = LongEngine();
    // The name goes into statements as a name: the program's prefix, then letters, digits
    // and "_" only.
    const QString name = Name.trimmed().toLower();
    // The prefix alone is not enough: at least one character must follow it.
    if (!e || !AppBaseEngine || !name.startsWith(AppConsts::DbId) || name.size() <= AppConsts::DbId.size()
        || !IsSafeIdentifier(name)) {
        MsgError(LongText(kBadName));
        return false;
    }
    // "_" is a wildcard of LIKE: escaped, the name matches only itself.
    QString like = name;
    // For example a_1 becomes a\_1; unescaped it would also find a database called ab1, and the
    // user would be warned about the wrong one.
    like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QVariant found = e->GetValue(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(like));
    if (found.isValid() && !found.toString().isEmpty()) {
        // Two questions with the same text but a different icon: both need a Yes, so one careless
        // click does not destroy a company.
        if (MsgBox(LongText(kExists), {msbYes, msbNo}, msiWarning) != msbYes)
            return false;
        if (MsgBox(LongText(kExists), {msbYes, msbNo}, msiStop) != msbYes)
            return false;
    }
    const QString script = AppBaseEngine->LoadSql(QStringLiteral("makeDb_") + AppConsts::PackageId);
    if (script.trimmed().isEmpty())
        return false;
    // The name replaces $DbName through SqlIdent, as an identifier and not as plain text.
    const QString sql = SFormat(script, QStringLiteral("$DbName"), {SqlIdent(name)});
    return RunLongQuery([&](TFrm_ExecLongQuery &f) { f.SetData(e, LongText(kCreating), sql); });
}

namespace {

void setSaid(bool *Said, bool Value)
{
    if (Said)
        *Said = Value;
}

} // namespace

bool MakeDbRestore(bool *Said)
{
    // Restored as the streamed restore does it (a database of its own first, the company
    // replaced only when all of it ran), never run as a script straight into the company;
    // reading the whole file first would only hold it twice in memory.
    return MakeDbRestoreStream(Said);
}

namespace {

// The documents of Target that the copy in Restored does not hold (saved after the backup
// was made), by type, and the e-invoices among them: what the restore would take away, in
// the user's language; empty when it takes none. Only databases that hold documents are
// compared (a company restored where there is none yet loses nothing).
QString WhatRestoreTakesAway(TAbstractDbEngine *E, const QString &Restored, const QString &Target)
{
    // Both names are written straight into the statements below, so anything but a plain
    // identifier stops here. The empty answer then means the same to the caller as nothing lost:
    // no question is asked.
    if (!E || !IsSafeIdentifier(Restored) || !IsSafeIdentifier(Target))
        return {};
    // Asked before a table is used, as either database may come from a time or a package without
    // it.
    const auto holds = [E](const QString &Db, const char *Table) {
        return E->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND "
                                          "TABLE_NAME='%2'")
                               .arg(Db, QLatin1String(Table)))
                   .toInt()
               > 0;
    };
    if (!holds(Target, "docs") || !holds(Restored, "docs"))
        return {};
    const QString t = QLatin1Char('`') + Target + QLatin1Char('`'), r = QLatin1Char('`') + Restored + QLatin1Char('`');
    const TLangOption lang = LongLang();
    const bool names = holds(Target, "admn_doc_types");
    // Keeps the rows of Target that find no partner by DocId. If Target has documents 101 to 105
    // beyond the copy, three of type 3 and then two of type 7, the rows are (3, 3, 103) and (7, 2,
    // 105). Documents marked deleted in Target are left out, and one that was only edited since
    // the backup is not noticed, because its DocId is in both.
    auto rs = E->CreateRecordSet(
        QString(),
        QStringLiteral("SELECT c.DocTypeId, COUNT(*), MAX(c.DocId) FROM %1.docs c LEFT JOIN %2.docs s ON s.DocId=c.DocId "
                       "WHERE s.DocId IS NULL AND c.Deleted=0 GROUP BY c.DocTypeId ORDER BY c.DocTypeId")
            .arg(t, r));
    // Also ends the check of e-invoices: they are only mentioned along with missing documents.
    if (!rs || rs->RowCount() == 0)
        return {};
    QStringList lines{LongText(kRestoreTakesAway)};
    for (qint64 i = 0; i < rs->RowCount() && rs->MoveTo(i); ++i) {
        const QString type = rs->GetFieldValue(0).toString();
        QString name = names ? E->GetValue(QStringLiteral("SELECT %1 FROM %2.admn_doc_types WHERE DocTypeId=%3")
                                               .arg(lang == loArabic ? QStringLiteral("DocTypeNameA")
                                                                     : QStringLiteral("DocTypeNameL"),
                                                    t, type))
                                     .toString()
                               : QString();
        // Without a name table, or with a blank name in this language, the type's number stands in
        // for the name.
        if (name.trimmed().isEmpty())
            name = type;
        // The code of the document with the highest DocId, which need not be the highest code of
        // its type.
        const QString last =
            E->GetValue(QStringLiteral("SELECT DocCode FROM %1.docs WHERE DocId=%2").arg(t, rs->GetFieldValue(2).toString()))
                .toString();
        lines << QStringLiteral("- ")
                     + LongText(kRestoreTakesType)
                           .replace(QStringLiteral("%1"), name.trimmed())
                           .replace(QStringLiteral("%2"), rs->GetFieldValue(1).toString())
                           .replace(QStringLiteral("%3"), last);
    }
    // Older databases may lack this table, so both sides are checked. Below, documents are counted
    // and not rows, as one document can have several rows.
    if (holds(Target, "doc_tax_invoices") && holds(Restored, "doc_tax_invoices")) {
        // An e-invoice the copy does not hold by its place in its unit's chain.
        const int issued = E->GetValue(QStringLiteral("SELECT COUNT(DISTINCT c.DocId) FROM %1.doc_tax_invoices c LEFT JOIN "
                                                      "%2.doc_tax_invoices s ON s.EgsId=c.EgsId AND s.Phase=c.Phase AND "
                                                      "s.Icv=c.Icv WHERE s.Idx IS NULL")
                                           .arg(t, r))
                               .toInt();
        if (issued > 0)
            lines << LongText(kRestoreTakesEinvoices).replace(QStringLiteral("%1"), QString::number(issued));
    }
    return lines.join(QStringLiteral("\\n"));
}

} // namespace

// Said tells the caller whether the user already knows the outcome. It is true when the file
// choice was dropped or the file could not be opened; after a run it is what the window reports. A
// false result with Said false, as with no engine, leaves the message to the caller.
bool MakeDbRestoreStream(bool *Said)
{
    setSaid(Said, true);
    const QString file = AskSqlFile();
    if (file.isEmpty())
        return false;
    // The owner hears what the restore takes away before the company changes, and may keep
    // it as it is; a restore that takes nothing away asks nothing more.
    TAbstractDbEngine *engine = LongEngine();
    // Declared outside the if so that it lives until the function returns: the engine asks only
    // during the restore further down.
    ScopedHook<std::function<bool(const QString &, const QString &)>> confirm;
    if (engine)
        confirm.Install(engine->OnRestoreReady, [engine](const QString &Restored, const QString &Target) {
            const QString away = WhatRestoreTakesAway(engine, Restored, Target);
            if (away.isEmpty())
                return true;
            // Never a question while a transaction waits on the answer.
            if (engine->InTransaction())
                return false;
            // The second button, No, is the default, so pressing Enter in haste keeps the company
            // as it is.
            return MsgBox(away + QStringLiteral("\\n\\n") + LongText(kRestoreTakesAsk), {msbYes, msbNo}, msiWarning,
                          QString(), msdButton2)
                   == msbYes;
        });
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly)) {
        MsgError(TAppBaseHelper::WithDetail(LongText(kFileUnreadable),
                                            QDir::toNativeSeparators(file) + QStringLiteral(": ") + stream.errorString()));
        return false;
    }
    bool refused = false;
    const bool ok = RunLongQuery([&](TFrm_ExecLongQuery &f) {
        f.SetData(LongEngine(), LongText(kRestoring), &stream);
        // Read inside the call, because the window is destroyed when RunLongQuery returns.
        refused = f.FileRefused();
    });
    setSaid(Said, refused);
    return ok;
}

// An existing file of this name is emptied on opening and deleted if the backup fails, so it must
// not be one the user still needs. Said becomes true only when the file could not be opened.
bool MakeDbBackupToFile(const QString &FileName, const QString &NewDb, bool *Said)
{
    setSaid(Said, false);
    QFile stream(FileName);
    // Read and write: the statement count is written into the header at the end.
    if (!stream.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        MsgError(TAppBaseHelper::WithDetail(LongText(kFileUnwritable), QDir::toNativeSeparators(FileName) +
                                                                            QStringLiteral(": ") + stream.errorString()));
        setSaid(Said, true);
        return false;
    }
    const bool ok =
        RunLongQuery([&](TFrm_ExecLongQuery &f) { f.SetBackupData(LongEngine(), LongText(kBackingUp), &stream, NewDb); });
    // Closed before a possible removal, since Windows does not delete a file that is still open.
    stream.close();
    // Half a dump is no backup: it is not left behind to be restored later.
    if (!ok)
        QFile::remove(FileName);
    return ok;
}

// Connects this code to the rest of the program through the form registry and two function hooks;
// it has to run before anything calls those hooks.
void registerExecLongQuery()
{
    RegisterFormClass<TFrm_ExecLongQuery>(QStringLiteral("TFrm_ExecLongQuery"), false);
    ExecuteQueryDialog = ExecuteQueryDlg;
    FAppCreateDb = CreateDb;
}
