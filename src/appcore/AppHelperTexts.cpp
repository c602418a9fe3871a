// Texts of the program: general messages and a window's own messages, the texts of a
// window's controls (with the file cache), the standard questions and messages, report
// grid layouts and the run log.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSet>
#include <QTreeView>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "appcore/ComponentProps.h"
#include "controls/MsgBox.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// A text file of lines written whole or not at all.
bool writeLines(const QString &file, const QStringList &lines)
{
    // QSaveFile does not create folders, so the path is made first; without it the first write
    // into a new data folder would fail.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    // A failed write makes commit() return false and leaves the former file in place, so the
    // results of the write calls above need no check of their own.
    return f.commit();
}

// Works as writeLines does, but the bytes go out exactly as given, without a closing line break,
// so a binary layout can be read back unchanged.
bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

// Returns a complete JSON literal with its quotes, so a"b becomes "a\"b". The line templates in
// LogMsg therefore put no quotes around their placeholders.
QString jsonString(const QString &s)
{
    return QString::fromStdString(nlohmann::json(s.toStdString()).dump());
}

// Whether an action has click handlers (receivers() is protected). The menus and menu
// bars that show an action connect to its signal themselves; only further receivers are
// click handlers. The member is reached through a pointer to QObject's own member, so no
// action is ever treated as an object of a class it is not.
class ActionPeek : public QAction
{
public:
    static bool hasClick(const QAction *a)
    {
        int (QObject::*count)(const char *) const = &ActionPeek::receivers;
        // An action shown in two menus with one click handler has 3 receivers against 2 associated
        // objects, so it counts as clickable; with 2 against 2 it does not.
        return (a->*count)(SIGNAL(triggered(bool))) > int(a->associatedObjects().size());
    }
};

} // namespace

// ---------------------------------------------------------------------------------
// Messages

void TAppBaseHelper::LoadFormMsgs(int FormID, TSimpleStringList &Msgs)
{
    // Cleared before any early return: without an engine, or after a failed query, the list is
    // empty rather than holding another window's messages.
    Msgs.Clear();
    if (!FMyAppEngine)
        return;
    // LangChar() completes the column name, giving the text column of the current language, such
    // as MsgTextA or MsgTextL.
    auto rs = FMyAppEngine->CreateRecordSet(QStringLiteral("SELECT MsgId, MsgText%1 FROM admn_msgs WHERE FormId=%2")
                                                .arg(LangChar(), QString::number(FormID)));
    if (!rs)
        return;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r)
        Msgs.Add(RsText(*rs, r, 0) + QLatin1Char('=') + RsText(*rs, r, 1));
}

// The general messages are the rows with FormId 0. GlobalTexts_ reads only this list in memory, so
// texts changed in the database show after the next call.
void TAppBaseHelper::LoadDbStrings()
{
    LoadFormMsgs(0, FGlobalTexts);
}

// An unknown id is returned as it stands, so a message box shows the bare id instead of nothing.
// Code that needs its own fallback text asks FGlobalTexts directly, as DbMsg does.
QString TAppBaseHelper::GlobalTexts_(const QString &MsgId) const
{
    const int i = FGlobalTexts.IndexOfName(MsgId);
    return i >= 0 ? FGlobalTexts.ValueFromIndex(i) : MsgId;
}

void TAppBaseHelper::MsgOk(const QString &id)
{
    MsgBox(GlobalTexts_(id), {msbOk}, msiInformation);
}

void TAppBaseHelper::MsgWarn(const QString &id)
{
    MsgBox(GlobalTexts_(id), {msbOk}, msiWarning);
}

bool TAppBaseHelper::Ask_AddNew()
{
    return MsgYN(GlobalTexts_(QStringLiteral("MsgAddNew1"))) == msbYes;
}

// Joins two stored texts into one question. The separator is a backslash and the letter n, twice,
// not real line breaks: message texts here carry their breaks in that form.
bool TAppBaseHelper::Ask_AddNewNotFound()
{
    return MsgYN(GlobalTexts_(QStringLiteral("NoSrchRes")) + QStringLiteral("\\n\\n") +
                 GlobalTexts_(QStringLiteral("MsgAddNew1"))) == msbYes;
}

bool TAppBaseHelper::Ask_Delete()
{
    return MsgYN(GlobalTexts_(QStringLiteral("MsgDel"))) == msbYes;
}

bool TAppBaseHelper::Ask_Save()
{
    return MsgYN(GlobalTexts_(QStringLiteral("SaveMsg"))) == msbYes;
}

// Unlike Ask_Save this offers three answers and returns the chosen button as an int, so the caller
// must compare it with the button values and not treat it as true or false.
int TAppBaseHelper::Ask_Save2()
{
    return int(MsgYNC(GlobalTexts_(QStringLiteral("SaveMsg"))));
}

void TAppBaseHelper::Msg_Deleted()
{
    MsgBox(GlobalTexts_(QStringLiteral("MsgDeleted")), {msbOk}, msiInformation);
}

// The :: picks the free MsgWarn, which takes a finished text. Without it the name would find the
// member above, which would look the text up once more as an id.
void TAppBaseHelper::Msg_CantDeletedSystem()
{
    ::MsgWarn(GlobalTexts_(QStringLiteral("MsgCantDelSystem")));
}

void TAppBaseHelper::Msg_Saved()
{
    MsgBox(GlobalTexts_(QStringLiteral("MsgSaved")), {msbOk}, msiInformation);
}

void TAppBaseHelper::Msg_NotSaved()
{
    MsgBox(GlobalTexts_(QStringLiteral("ErrNotSaved")), {msbOk}, msiWarning);
}

void TAppBaseHelper::Msg_Done()
{
    MsgBox(GlobalTexts_(QStringLiteral("MsgDone")), {msbOk}, msiInformation);
}

// Turns a server error into words for the user: first a stored text for the known numbers, then
// the server's own text. Number 0 means no error and shows nothing.
void TAppBaseHelper::DbMsg(int ErrorNo, const QString &ErrorMsg)
{
    if (ErrorNo == 0)
        return;
    QString text;
    // 1062 is the server's duplicate key; 1217 and 1451 are a row still used through a foreign
    // key. 1213, a deadlock, counts as a conflict in every case, but 1205, a lock wait timeout,
    // only when the engine's recorded failure has the same number and is marked as a conflict.
    if (ErrorNo == 1062)
        text = FGlobalTexts.Values(QStringLiteral("DbDuplicateKey"));
    else if (ErrorNo == 1217 || ErrorNo == 1451)
        text = FGlobalTexts.Values(QStringLiteral("DbForginUsed"));
    else if (ErrorNo == 1213
             || (ErrorNo == 1205 && DbEngine && DbEngine->FailureNo() == 1205 && DbEngine->FailedOnConflict()))
        text = ConflictErrorText(ErrorNo, ErrorMsg);
    // Reached for unlisted numbers, for a 1205 that is no conflict, and for a listed number whose
    // stored text is missing, so the error is never shown as an empty box.
    if (text.isEmpty())
        text = ServerErrorText(ErrorNo, ErrorMsg);
    // The heading names the work that failed; a lost connection is shown without it. The finished
    // text is captured by value below because the message may run after this method has returned.
    if (!FDbErrorHeading.isEmpty() && !IsConnectionError(ErrorNo))
        text = FDbErrorHeading + QStringLiteral("\\n") + text;
    // Gathered now, shown once the work connection's transaction has ended (rolled back
    // after the error): its locks go before the error waits for the user.
    if (TAbstractDbEngine *open = WorkTransaction::Open())
        open->AfterTransaction([text] { MsgError(text); });
    else
        MsgError(text);
}

// The order matters: line ends are unified first, or the heading with \r\n would not match, and
// the text is trimmed while its breaks are still real. "Fatal Error\r\n===========\r\nNo
// table\r\n" becomes "No table"; inner breaks become a backslash and n.
QString TAppBaseHelper::CleanServerText(const QString &Text)
{
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.remove(QStringLiteral("Fatal Error\n===========\n"));
    return t.trimmed().replace(QStringLiteral("\n"), QStringLiteral("\\n"));
}

// A detail that is empty after cleaning adds nothing, so the text does not end in a dangling line
// break.
QString TAppBaseHelper::WithDetail(const QString &Text, const QString &Detail)
{
    const QString d = CleanServerText(Detail);
    return d.isEmpty() ? Text : Text + QStringLiteral("\\n") + d;
}

// The heading is in the code in both languages, so an error can be worded even when no messages
// were loaded. A positive number goes before the detail, as in "1146 - ..."; zero or a negative
// number is left out.
QString TAppBaseHelper::ServerErrorText(int ErrNo, const QString &ErrMsg) const
{
    const QString detail = CleanServerText(ErrMsg);
    const QString head = Lang() == loArabic ? QStringLiteral("أبلغ خادم قاعدة البيانات عن خطأ:")
                                            : QStringLiteral("The database server reported an error:");
    return head + QStringLiteral("\\n") + (ErrNo > 0 ? QString::number(ErrNo) + QStringLiteral(" - ") : QString())
           + detail;
}

// The stored wording wins over the built-in one. The server's own error is still added below it,
// so the number is not lost to whoever has to look into the conflict.
QString TAppBaseHelper::ConflictErrorText(int ErrNo, const QString &ErrMsg) const
{
    QString words = FGlobalTexts.Values(QStringLiteral("DbConcurrentChange"));
    if (words.isEmpty())
        words = Lang() == loArabic ? QStringLiteral("غيّرت محطة عمل أخرى البيانات نفسها في اللحظة نفسها؛ لم يُحفظ شيء. "
                                                    "احفظ مرة أخرى.")
                                   : QStringLiteral("Another workstation changed the same data at the same moment; "
                                                    "nothing was saved. Save again.");
    return words + QStringLiteral("\\n") + ServerErrorText(ErrNo, ErrMsg);
}

// Words a Yes/No question, where Yes means try again and No means end the program. The caller must
// act on the answers in that sense, since both are spelled out in the text.
QString TAppBaseHelper::ServerLostQuestion(const QString &Detail) const
{
    const bool ar = Lang() == loArabic;
    return (ar ? QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات وتعذر إعادته.")
               : QStringLiteral("The connection to the database server was lost and cannot be made again."))
           + QStringLiteral("\\n") + CleanServerText(Detail) + QStringLiteral("\\n\\n")
           + (ar ? QStringLiteral("شغّل الخادم ثم اختر نعم للمحاولة مرة أخرى، أو لا لإنهاء البرنامج.")
                 : QStringLiteral("Start the server, then answer Yes to try again, or No to end the program."));
}

// Promises that the input is still in the window, so it fits only where the caller keeps the
// window open with its data after the failed save.
QString TAppBaseHelper::SaveLostText(const QString &Detail) const
{
    const bool ar = Lang() == loArabic;
    QString t = ar ? QStringLiteral("لم يتم الحفظ: انقطع الاتصال بخادم قاعدة البيانات. ما أدخلته باقٍ في النافذة؛ "
                                    "احفظ مرة أخرى بعد عودة الاتصال.")
                   : QStringLiteral("Nothing was saved: the connection to the database server was lost. What you "
                                    "entered is still in the window; save again once the server is back.");
    const QString d = CleanServerText(Detail);
    if (!d.isEmpty())
        t += QStringLiteral("\\n") + d;
    return t;
}

// Client-side MySQL numbers for a server that cannot be reached or a connection that was lost.
// DbMsg uses the test to leave out its heading.
bool TAppBaseHelper::IsConnectionError(int ErrNo)
{
    return ErrNo == 2002 || ErrNo == 2003 || ErrNo == 2006 || ErrNo == 2013 || ErrNo == 2055;
}

// Reads the engine's current error, so it must be called before another statement on that engine
// replaces it.
void TAppBaseHelper::DbMsgError()
{
    if (DbEngine)
        DbMsg(DbEngine->LastErrorNo(), DbEngine->LastErrorMsg());
}

// Shows the number and text kept in this object, not the engine's current ones, so statements run
// in between do not change what is reported.
void TAppBaseHelper::DbMsgLastError()
{
    DbMsg(FLastDbErrorNo, FLastErrorMsg);
}

void TAppBaseHelper::MsgZakatSpecDisallow()
{
    const QString key = QStringLiteral("FeatureForbiddenByZakat");
    // Runs when the message is not in the loaded list. The text goes into the table in both
    // languages and into the list in the current one, so GlobalTexts_ below finds it at once and
    // later calls skip this block.
    if (FGlobalTexts.IndexOfName(key) < 0) {
        // Why, in the authority's terms, and what to do instead.
        const QString textA = QStringLiteral(
            "لا يُعدَّل ولا يُحذف مستند المبيعات أو المرتجع بعد حفظه: قواعد الفوترة الإلكترونية لهيئة الزكاة والضريبة "
            "والجمارك تُبقي المستند الضريبي كما صدر. للفرق احفظ مرتجع مبيعات جديداً، أو إشعاراً دائناً أو مديناً من "
            "المبيعات > عمليات أخرى.");
        const QString textL = QStringLiteral(
            "A saved sales invoice or return is not changed or deleted: under the e-invoicing rules of the Zakat, Tax "
            "and Customs Authority (ZATCA) a tax document stays as it was issued. For a difference, save a new sales "
            "return, or a credit or debit note under Sales > Other Operations.");
        // The result is not checked: the message must appear even if the row cannot be stored. The
        // three values are filled in by one arg() call, so a percent sign inside a text is not
        // taken for a placeholder.
        if (DbEngine)
            DbEngine->ExecuteSimpleQuery(
                QStringLiteral("INSERT INTO admn_msgs (MsgId, MsgTextA, MsgTextL) VALUES ('%1', '%2', '%3')")
                    .arg(key, DbEngine->EscapeString(textA), DbEngine->EscapeString(textL)));
        FGlobalTexts.Add(key + QLatin1Char('=') + (Lang() == loArabic ? textA : textL));
    }
    MsgBox(GlobalTexts_(key), {msbOk}, msiNone);
}

// ---------------------------------------------------------------------------------
// Window strings

QString TAppBaseHelper::GetCashBaseName()
{
    // Returns the start of a file name, not a folder, ending in a dot. With the program name prog,
    // the texts of window 12 are in Cash/prog.Form$12 and the layout of its grid 7 in
    // Cash/prog.Form$12.Grid$7.
    return QDir(ProgramDataDir()).filePath(QStringLiteral("Cash")) + QLatin1Char('/') + ProgramBaseName() +
           QLatin1Char('.');
}

// False means that the texts could not be read; a window without any stored texts still gives true
// with an empty list. LoadFormStringsList relies on the difference to decide whether a cache file
// may be written.
bool TAppBaseHelper::ReadFormTextsFromDb(int Id, TSimpleStringList &Lst, QString &WinText)
{
    Lst.Clear();
    if (!FMyAppEngine || !DbEngine)
        return false;
    const QVariant cap = DbEngine->GetValue(
        QStringLiteral("SELECT FormName%1 FROM admn_forms WHERE (FormId=%2)").arg(LangChar(), QString::number(Id)), 0);
    // A missing row gives an empty caption, on which LoadFormStrings leaves the window's own title
    // alone.
    WinText = cap.isValid() ? cap.toString() : QString();
    auto rs = FMyAppEngine->CreateRecordSet(
        SFormat(QStringLiteral("SELECT CtrlName, CtrlValue FROM admn_ctrls WHERE (FormId=$FormId) AND (Lang=$Lang); "),
                QStringLiteral("$FormId,$Lang"), {Id, int(Lang())}));
    if (!rs)
        return false;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r)
        Lst.Add(RsText(*rs, r, 0) + QLatin1Char('=') + RsText(*rs, r, 1));
    return true;
}

void TAppBaseHelper::LoadFormStringsList(int Id, TSimpleStringList &Lst, QString &WinText)
{
    Lst.Clear();
    if (!DbEngine)
        return;
    if (!GetUseFormsCash()) {
        ReadFormTextsFromDb(Id, Lst, WinText);
        return;
    }
    const QString file = GetCashBaseName() + QStringLiteral("Form$") + QString::number(Id);
    if (QFileInfo::exists(file) && Lst.LoadFromFile(file)) {
        WinText = Lst.Count() > 0 ? Lst.Strings(0) : QString();
        if (Lst.Count() > 0)
            Lst.Delete(0);
        return;
    }
    if (!ReadFormTextsFromDb(Id, Lst, WinText))
        return; // nothing read: no cache file that would hide the texts later
    // The caption is written even when empty, because the reader takes the first line for it in
    // any case; leaving it out would lose the first control's text.
    QStringList lines{WinText};
    lines += Lst.ToStringList();
    writeLines(file, lines);
}

// Only windows that implement IBaseFormTexts are handled; for others, and for null, the cast gives
// null and nothing happens.
void TAppBaseHelper::LoadFormStrings(QWidget *F)
{
    auto *base = dynamic_cast<IBaseFormTexts *>(F);
    if (!base)
        return;
    QString caption;
    LoadFormStringsList(base->FormId(), base->FormStrings(), caption);
    if (!caption.isEmpty())
        F->setWindowTitle(caption);
    SetFormStrings(F, base->FormStrings());
    // Must come after SetFormStrings: the same list is cleared and refilled with the window's
    // messages, so from here on it no longer holds the control texts.
    LoadFormMsgs(base->FormId(), base->FormStrings());
}

namespace {

// The objects of a window by name, each name giving the object findChild would find: the
// window's own children before anything deeper, then each child's whole tree in order.
// Made once for a window's texts rather than a search of the whole tree for each text.
class TObjectsByName
{
public:
    // The index is a snapshot of plain pointers: objects created later are not found and deleted
    // ones are not removed, so it should live no longer than one pass over the window.
    explicit TObjectsByName(QObject *Root) { add(Root); }
    QObject *Find(const QString &Name) const { return FByName.value(Name); }

private:
    void add(QObject *Parent)
    {
        const QObjectList &children = Parent->children();
        // All direct children are entered before the second loop goes deeper. As the first entry
        // of a name stays, a direct child wins over a namesake inside an earlier sibling.
        for (QObject *c : children)
            if (const QString n = c->objectName(); !n.isEmpty() && !FByName.contains(n))
                FByName.insert(n, c);
        for (QObject *c : children)
            add(c);
    }
    QHash<QString, QObject *> FByName;
};

} // namespace

// The form of the key decides the target: "edName:Hint" is a tooltip, "grid.2" is item or column 2
// of a group, grid or tree, and any other key is the caption of the object with that name. Names
// not found in the window are skipped.
void TAppBaseHelper::SetFormStrings(QWidget *F, const TSimpleStringList &Lst)
{
    if (!F)
        return;
    const TObjectsByName objects(F);
    for (int i = 0; i < Lst.Count(); ++i) {
        const QString key = Lst.Names(i);
        const QString text = Lst.ValueFromIndex(i);
        if (key.isEmpty())
            continue;
        if (key.endsWith(QStringLiteral(":Hint"))) {
            // The 5 is the length of ":Hint".
            const QString name = key.left(key.size() - 5);
            QObject *o = objects.Find(name);
            // A widget, as the hint's owner must be (a rare object of the name before it: asked for).
            auto *w = o && o->isWidgetType() ? static_cast<QWidget *>(o) : F->findChild<QWidget *>(name);
            if (w)
                w->setToolTip(text);
            continue;
        }
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        bool isIndex = false;
        // Only a number after the last dot makes an index; "a.b" leaves isIndex false and is
        // looked up below as a whole name. A dot in first place is no index either, as no object
        // name would be left.
        const int index = dot > 0 ? key.mid(dot + 1).toInt(&isIndex) : 0;
        if (isIndex) {
            // An indexed key ends here whatever the object is; it is never tried as a plain
            // caption.
            QObject *c = objects.Find(key.left(dot));
            if (!c)
                continue;
            if (IsRadioGroup(c))
                SetRadioGroupItem(c, index, text);
            else if (IsCustomVStringGrid(c))
                SetGridColCaptionAtPos(c, index, text);
            else if (IsVirtualStringTree(c))
                SetTreeColText(c, index, text);
            continue;
        }
        if (QObject *c = objects.Find(key); c && HasCaption(c))
            SetCaption(c, text);
    }
}

void TAppBaseHelper::LoadMenuStrings(int Id, int LangId, QWidget *Menu)
{
    if (!Menu || !FMyAppEngine)
        return;
    // By name without regard to case, the first row of a name winning.
    QHash<QString, QString> texts;
    // If the query fails the map stays empty, and the walk below still runs: no text changes, but
    // the separators are set.
    if (auto rs = FMyAppEngine->CreateRecordSet(
            QStringLiteral("SELECT CtrlName, CtrlValue FROM admn_ctrls WHERE (FormId=%1) AND (Lang=%2); ")
                .arg(QString::number(Id), QString::number(LangId)))) {
        for (qint64 r = 0; r < RowCountOf(*rs); ++r)
            if (const QString name = RsText(*rs, r, 0).toLower(); !texts.contains(name))
                texts.insert(name, RsText(*rs, r, 1));
    }
    // Held in a std::function because a lambda cannot call itself by name otherwise. It goes down
    // into each submenu, so one call covers the whole menu tree.
    std::function<void(QWidget *)> walk = [&](QWidget *m) {
        for (QAction *a : m->actions()) {
            if (!a->objectName().isEmpty() && !a->isSeparator()) {
                const auto it = texts.constFind(a->objectName().toLower());
                if (it != texts.constEnd())
                    a->setText(*it);
            }
            // Checked after the texts are set: an entry that is still empty, has no submenu and no
            // click handler becomes a separator. Testing earlier would turn entries that were
            // about to get their text into lines.
            if (a->menu())
                walk(a->menu());
            else if (a->text().isEmpty() && !ActionPeek::hasClick(a))
                a->setSeparator(true);
        }
    };
    walk(Menu);
}

// Collects the texts of the window as they stand now and replaces the stored ones for this window
// and language. The id comes from the window itself where it implements IBaseFormTexts; the Id
// argument counts only for other windows.
void TAppBaseHelper::SaveFormStrings(QWidget *F, int Id)
{
    if (!F || !DbEngine)
        return;
    auto *base = dynamic_cast<IBaseFormTexts *>(F);
    const int lang = Lang() == loArabic ? 0 : 1;
    const int formId = base ? base->FormId() : Id;
    const QString className = QString::fromLatin1(F->metaObject()->className());

    // Collect the texts: each key once (the first component of a name wins).
    QStringList keys, values;
    QSet<QString> seen;
    auto add = [&](const QString &key, const QString &value) {
        // Empty texts and "..." are not stored. Since the former rows are deleted first, a control
        // whose text has become empty loses its row. The keys are the ones SetFormStrings takes
        // apart again.
        if (value.isEmpty() || value == QStringLiteral("...") || seen.contains(key))
            return;
        seen.insert(key);
        keys << key;
        values << value;
    };
    const auto children = F->findChildren<QObject *>();
    for (QObject *c : children) {
        const QString name = c->objectName();
        // Unnamed objects cannot be found again on loading, and names starting with qt_ belong to
        // Qt's own inner widgets.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        if (base && !base->CanSaveStrings(c))
            continue;
        if (auto *w = qobject_cast<QWidget *>(c); w && !w->toolTip().isEmpty())
            add(name + QStringLiteral(":Hint"), w->toolTip());
        if (IsRadioGroup(c)) {
            // A radio group stores its own caption under the plain name and its buttons as name.0,
            // name.1 and so on; grids and trees store only the numbered column texts.
            add(name, GetCaption(c));
            for (int i = 0; i < RadioGroupCount(c); ++i)
                add(name + QLatin1Char('.') + QString::number(i), RadioGroupItem(c, i));
        } else if (IsCustomVStringGrid(c)) {
            for (int p = 0; p < GridColumnCount(c); ++p)
                add(name + QLatin1Char('.') + QString::number(p), GridColCaptionAtPos(c, p));
        } else if (IsVirtualStringTree(c)) {
            for (int i = 0; i < TreeColumnCount(c); ++i)
                add(name + QLatin1Char('.') + QString::number(i), TreeColText(c, i));
        } else if (HasCaption(c)) {
            add(name, GetCaption(c));
        }
    }

    // One statement per call, each assembled in one pass: a text may hold "%1" or ";".
    QStringList statements{SFormat(QStringLiteral("DELETE FROM admn_ctrls WHERE (FormId=$FormId) AND (Lang=$Lang)"),
                                   QStringLiteral("$FormId,$Lang"), {formId, lang})};
    for (int i = 0; i < keys.size(); ++i)
        statements << MakeInsertSql(QStringLiteral("admn_ctrls"), QStringLiteral("FormId,CtrlName,Lang,CtrlValue"),
                                    QStringLiteral("0,1,0,1"), {formId, keys[i], lang, values[i]});

    // The statements name their tables without a database, so one must be selected before they
    // run.
    const bool noDb = DbEngine->CurrentDb().isEmpty();
    if (noDb && !LastDb.isEmpty())
        DbEngine->OpenDatabase(LastDb);

    // One transaction: the window's row, its id and its texts are saved together, and a
    // failure midway (a statement, the connection, the COMMIT) leaves the former texts.
    bool saved = false;
    {
        // The guard ends with this block, before any message is shown, so the transaction does not
        // stay open while a box waits for the user.
        TTransactionGuard trans(DbEngine);
        // CheckFormClass first brings the id of a row already stored for this class up to date;
        // only then does the count tell whether the window is still missing. Counting first could
        // add a second row for the same class.
        saved = CheckFormClass(className, formId);
        if (saved) {
            const QVariant n = DbEngine->GetValue(
                QStringLiteral("SELECT COUNT(FormId) FROM admn_forms WHERE (FormId=%1)").arg(formId), 0);
            if (!n.isValid() || n.toString().toInt() == 0)
                saved = AppendFormPrem(base ? base->ModuleId() : 0, formId, className, F->windowTitle());
        }
        // Stops at the first failed statement; without the commit below, the DELETE does not take
        // effect either.
        for (qsizetype i = 0; saved && i < statements.size(); ++i)
            saved = DbEngine->ExecuteSimpleQuery(statements[i]) >= 0;
        saved = saved && trans.Commit();
    }

    // The server cannot leave a selected database again; the last database stays
    // selected, which is where the next log-in goes anyway.

    if (!saved)
        MsgError(DbEngine->LastErrorMsg().isEmpty()
                     ? GlobalTexts_(QStringLiteral("ErrNotSaved"))
                     : ServerErrorText(DbEngine->LastErrorNo(), DbEngine->LastErrorMsg()));
    else
        Msg_Saved();
}

// Swaps the visual positions from both ends inwards: with 5 columns 0 and 4, then 1 and 3, while 2
// stays. The logical column numbers do not change, and a second call restores the former order.
void TAppBaseHelper::ReverseTreeColsOrder(QWidget *Tree)
{
    auto *t = qobject_cast<QTreeView *>(Tree);
    if (!t || !t->header())
        return;
    QHeaderView *h = t->header();
    const int n = h->count();
    for (int i = 0; i < n / 2; ++i)
        h->swapSections(i, n - 1 - i);
}

// 0 stands for no report as well as for no engine, so callers cannot tell the two apart.
int TAppBaseHelper::GetFormReportId(int FormId)
{
    if (!DbEngine)
        return 0;
    const QVariant v =
        DbEngine->GetValue(QStringLiteral("SELECT RepId FROM admn_forms_reps WHERE FormId=") + QString::number(FormId), 0);
    return v.isValid() ? v.toString().toInt() : 0;
}

// ---------------------------------------------------------------------------------
// Report layouts

bool TAppBaseHelper::SaveRepFormSettings(int FormId, const QString &GridId, TRepStyle &RS, std::vector<TGridCol> &GridCols)
{
    if (!FMyAppEngine)
        return false;
    // Tables and cache file know the grid by this number, so renaming a grid control makes its
    // saved layout unfindable.
    const int g = ControlNameToId(GridId);
    // The page and the columns replace the former layout together or not at all.
    TTransactionGuard trans(FMyAppEngine->DbEngine());
    const QString where =
        QStringLiteral(" WHERE (FormId=%1) AND (GridId=%2)").arg(QString::number(FormId), QString::number(g));
    // The margins are not in column order: tm, bm, lm and rm come from Marg[1], Marg[3], Marg[0]
    // and Marg[2]. LoadRepFormSettings uses the same mapping, so a change here must be made there
    // too.
    QStringList statements{
        QStringLiteral("DELETE FROM glob_reps_formats") + where,
        MakeInsertSql(QStringLiteral("glob_reps_formats"),
                      QStringLiteral("FormId, GridId, PageOrient, PageWidth,PageHeight, tm, bm, lm, rm"),
                      QStringLiteral("0,0,0,0,0,0,0,0,0"),
                      {FormId, g, int(RS.PaperOrient), double(RS.PaperWidth), double(RS.PaperHeight),
                       double(RS.Marg[1]), double(RS.Marg[3]), double(RS.Marg[0]), double(RS.Marg[2])}),
        QStringLiteral("DELETE FROM glob_reps_grids") + where};
    // ColIndx is the place in the vector and ColPos the position shown. Loading sorts by ColIndx,
    // so the columns come back in the order in which they were passed in.
    for (size_t i = 0; i < GridCols.size(); ++i)
        statements << QStringLiteral("INSERT INTO glob_reps_grids (FormId, GridId, ColIndx, ColPos, ColVisible, "
                                     "ColWidth) VALUES (%1, %2, %3, %4, %5, %6)")
                          .arg(QString::number(FormId), QString::number(g), QString::number(i),
                               QString::number(GridCols[i].Position), QString::number(GridCols[i].Visible ? 1 : 0),
                               FloatToStrC(GridCols[i].mmWidth));
    for (const QString &sql : std::as_const(statements))
        if (FMyAppEngine->ExecuteSimpleQuery(sql) < 0)
            return false;
    if (!trans.Commit())
        return false;
    // Written only after the commit, so the file never holds a layout that the database refused.
    writeBytes(GetCashBaseName() + QStringLiteral("Form$%1.Grid$%2").arg(QString::number(FormId), QString::number(g)),
               RepLayoutToBytes(RS, GridCols));
    return true;
}

bool TAppBaseHelper::LoadRepFormSettings(int FormId, const QString &GridId, TRepStyle &RS, std::vector<TGridCol> &GridCols)
{
    GridCols.clear();
    // Stays false if no page settings are found; RS then keeps the caller's page values, although
    // the columns may still be loaded.
    RS.LoadFromDb = false;
    const int g = ControlNameToId(GridId);
    const QString file =
        GetCashBaseName() + QStringLiteral("Form$%1.Grid$%2").arg(QString::number(FormId), QString::number(g));
    if (GetUseFormsCash() && QFileInfo::exists(file)) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly) && RepLayoutFromBytes(f.readAll(), RS, GridCols)) {
            RS.LoadFromDb = true;
            return true;
        }
        GridCols.clear(); // a damaged file: read the layout from the database
    }
    if (!FMyAppEngine)
        return false;
    if (auto rs = FMyAppEngine->CreateRecordSet(QStringLiteral("SELECT PageOrient, PageWidth, PageHeight, tm, bm, lm, "
                                                               "rm FROM glob_reps_formats WHERE (FormId=%1) AND "
                                                               "(GridId=%2)")
                                                    .arg(QString::number(FormId), QString::number(g)));
        rs && RowCountOf(*rs) > 0) {
        RS.PaperOrient = quint8(RsInt(*rs, 0, 0));
        RS.PaperWidth = float(RsFloat(*rs, 0, 1));
        RS.PaperHeight = float(RsFloat(*rs, 0, 2));
        RS.Marg[1] = float(RsFloat(*rs, 0, 3));
        RS.Marg[3] = float(RsFloat(*rs, 0, 4));
        RS.Marg[0] = float(RsFloat(*rs, 0, 5));
        RS.Marg[2] = float(RsFloat(*rs, 0, 6));
        RS.LoadFromDb = true;
    }
    auto rs = FMyAppEngine->CreateRecordSet(QStringLiteral("SELECT ColPos, ColVisible, ColWidth FROM glob_reps_grids  "
                                                           "WHERE (FormId=%1) AND (GridId=%2) ORDER BY ColIndx")
                                                .arg(QString::number(FormId), QString::number(g)));
    // Only a failed query returns false. A grid without saved columns gives true with an empty
    // GridCols, so callers must check the vector before using it.
    if (!rs)
        return false;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r) {
        TGridCol c;
        c.Position = quint8(RsInt(*rs, r, 0));
        c.Visible = RsInt(*rs, r, 1) != 0;
        c.mmWidth = float(RsFloat(*rs, r, 2));
        GridCols.push_back(c);
    }
    if (GetUseFormsCash())
        writeBytes(file, RepLayoutToBytes(RS, GridCols));
    return true;
}

// ---------------------------------------------------------------------------------
// Run log

void TAppBaseHelper::LogMsg(const QString &Msg)
{
    // Checked on every call, before the file is touched, so nothing is created while the setting
    // is off.
    if (!IsLocalSet(QStringLiteral("UseLogFile")))
        return;
    auto writeLine = [this](const QString &text) {
        const QString line =
            QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_HHmmss")) + QStringLiteral(" : ") + text;
        FLogFile.write(line.toUtf8());
        FLogFile.write("\n");
        // Flushed after each line, so the lines written so far are still in the file if the
        // program ends abruptly.
        FLogFile.flush();
    };
    // The first message of a run empties the log of the previous one and writes a heading line. If
    // opening fails the flag stays false: this message is dropped and the next call tries again.
    if (!FLogFileOpened) {
        FLogFile.setFileName(QDir(ProgramDataDir()).filePath(ProgramBaseName() + QStringLiteral(".log")));
        if (!FLogFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        FLogFileOpened = true;
        writeLine(QStringLiteral("{\"t\":\"0\", \"s\":%1, \"Msg\":%2}")
                      .arg(jsonString(ClassName() + QStringLiteral(".LogMsg")), jsonString(QStringLiteral("Log file created"))));
    }
    writeLine(Msg);
}

// Builds one JSON object and passes it to the overload above, which writes its text unchanged.
// Both values go in through one arg() call, so a "%2" inside the function name is not replaced by
// the message.
void TAppBaseHelper::LogMsg(const QString &FuncName, const QString &Msg)
{
    // Values go through the JSON writer, so quotes and line breaks keep the line valid.
    LogMsg(QStringLiteral("{\"t\":\"0\", \"s\":%1, \"Msg\":%2}")
               .arg(jsonString(ClassName() + QLatin1Char('.') + FuncName), jsonString(Msg)));
}
