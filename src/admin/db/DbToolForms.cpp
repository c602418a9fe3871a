/*
 * Gives the administrator windows that list, import, run and delete database patches, and that
 * back up, restore or create a database. The patches window keeps one current patch in step with
 * the grid's row, and its buttons act on that patch. The other windows share a shell: FormCreate
 * fills the texts, OK runs DoAction, and a true answer closes the window. Backup and restore each
 * have a stream variant that swaps the step moving the data. Creating a company checks what was
 * typed first, then makes the database, then stores the owner, the seller and the VAT answer in
 * one transaction.
 */
#include "admin/db/DbToolForms.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "admin/ToolWidgets.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/admin/PatchData.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/files/FileUtils.h"
#include "trade/Customer.h"

namespace {

// One message in both languages. The table entries below are filled by position, so the Latin text
// must stay the first field: swapping the two would compile and show each user the other language.
struct TToolText
{
    // Both fields point at text that must outlive the entry. String literals do, and ToolText
    // makes its own QString from them.
    const char *Latin;
    const char *Arabic;
};

// The texts of the tools, Latin and Arabic; "\n" in a message becomes a line break.
const TToolText kExecBefore{"This will execute the patch\\nAre you sure?",
                            "سوف يتم تنفيذ التحديث\\n هل تريد الاستمرار؟"};
const TToolText kExecDone{"The Patch was executed successfully", "تم تنفيذ التحديث بنجاح"};
const TToolText kExecError{"The update did not run to its end: it was stopped, or the database server refused one of "
                           "its statements (its reason was shown). Run it again once that is mended.",
                           "لم يكتمل تنفيذ التحديث: أُوقف، أو رفض خادم قاعدة البيانات أحد أوامره (وقد ظهر سببه). "
                           "نفّذه مرة أخرى بعد معالجة ذلك."};
const TToolText kDelBefore{"This will delte the patch\\nAre you sure?", "سوف يتم حذف التحديث\\n هل تريد الاستمرار؟"};
const TToolText kDelDone{"The Patch was deleted successfully", "تم حذف التحديث بنجاح"};
const TToolText kDelError{"The update's file could not be deleted: check that you may change the folder of the "
                          "updates.",
                          "تعذر حذف ملف التحديث: تأكد أنك تستطيع التعديل في مجلد التحديثات."};
const TToolText kRestoreDone{"Database Restore completed", "تم استرجاع النسخة الاحتياطية بنجاح"};
const TToolText kRestoreFail{"Database Restore failed: it was stopped, or the database server refused one of the "
                             "backup's statements (its reason was shown). Restore it again once that is mended.",
                             "فشل استرجاع النسخة الاحتياطية: أُوقف، أو رفض خادم قاعدة البيانات أحد أوامرها (وقد ظهر "
                             "سببه). استرجعها مرة أخرى بعد معالجة ذلك."};
const TToolText kBackupDone{"Database Backup completed", "تم عمل نسخة احتياطية بنجاح"};
// The words that no file was kept rest, for the plain backup, on DoBackup: it leaves before it
// opens the file when the dump failed, and a file that cannot be opened or committed gets
// kBackupUnwritable in place of this text.
const TToolText kBackupFail{"Database Backup failed: it was stopped, or the database server did not give all of the "
                            "data (its reason was shown), and no file was kept. Make the backup again once that is "
                            "mended.",
                            "فشل عمل النسخة الاحتياطية: أُوقفت، أو لم يعطِ خادم قاعدة البيانات كل البيانات (وقد ظهر "
                            "سببه)، ولم يُحفظ أي ملف. اعمل النسخة الاحتياطية مرة أخرى بعد معالجة ذلك."};
const TToolText kBackupUnwritable{"The backup file cannot be written: choose a folder you may write in.",
                                  "تعذرت كتابة ملف النسخة الاحتياطية: اختر مجلداً تستطيع الكتابة فيه."};
const TToolText kCreateWarn{"This will make a new database. If a database with the same name exists you will lose it",
                            "هذه العملية ستقوم بانشاء قاعدة بيانات جديدة و في حالة وجود واحدة أخرى سيتم فقدها"};
const TToolText kBackupWarn{"This will make a database backup (script file)",
                            "هذه العملية ستؤدي لانشاء نسخة احتياطية من قاعدة البيانات"};
// The Latin words are those of kCreateWarn, but the Arabic speaks of restoring, so the two entries
// cannot be merged into one.
const TToolText kRestoreWarn{"This will make a new database. If a database with the same name exists you will lose it",
                             "هذه العملية ستقوم باسترجاع قاعدة البيانات و في حالة وجود واحدة أخرى بنفس الاسم سيتم فقدها"};
const TToolText kAskNewDb{"Create new database?", "هل تريد انشاء قاعدة بيانات؟"};
const TToolText kDbNames{"Database Name", "اسم قاعدة البيانات"};

// Every language other than Arabic gets the Latin text. The bytes are read as UTF-8, so this
// source must stay saved as UTF-8 or the Arabic messages come out garbled.
QString ToolText(TLangOption Lang, const TToolText &T)
{
    return QString::fromUtf8(Lang == loArabic ? T.Arabic : T.Latin);
}

// The busy flag of the application for the time of one long operation.
struct TLongQueryFlag
{
    // Raises the flag for the life of the object, so it is lowered again on every way out of the
    // block, an early return or an exception included. Without an application helper both ends do
    // nothing.
    TLongQueryFlag()
    {
        if (AppBaseHelper)
            AppBaseHelper->SetInExecLongQuery(true);
    }
    ~TLongQueryFlag()
    {
        if (AppBaseHelper)
            AppBaseHelper->SetInExecLongQuery(false);
    }
    // A copy would lower the flag when it died, while the operation of the first object was still
    // running.
    TLongQueryFlag(const TLongQueryFlag &) = delete;
    TLongQueryFlag &operator=(const TLongQueryFlag &) = delete;
};

} // namespace

// Hands out the function itself by reference, so a caller can put another in its place and the
// backup then asks that one, with no window shown. The built-in one is made at the first call and
// answers an empty string when the user cancels.
TAdminSaveFileFunc &AdminSaveFileDialog()
{
    static TAdminSaveFileFunc f = [](const QString &Caption, const QString &ProposedFile, const QString &Filter) {
        QFileDialog d(nullptr, Caption, ProposedFile, Filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Added when the chosen name has no ending: "shop" is answered as "shop.Sql", while
        // "shop.txt" stays as typed.
        d.setDefaultSuffix(QStringLiteral("Sql"));
        d.setOption(QFileDialog::ReadOnly, false);
        d.selectFile(ProposedFile);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return f;
}

// ---------------------------------------------------------------------------------
// Patches

TAdmin_FrmPatches::TAdmin_FrmPatches(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmPatches"));
    // The window deletes itself once closed, so whoever opened it must not keep using a plain
    // pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *h = new QHBoxLayout(ClientArea());
    auto *left = new QWidget(ClientArea());
    left->setObjectName(QStringLiteral("PanLeft"));
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout();
    BtnImportFile = AdminButton(left, "BtnImportFile");
    BtnDelete = AdminButton(left, "BtnDelete");
    buttons->addWidget(BtnImportFile);
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    lv->addLayout(buttons);
    Grid1 = new QTableWidget(left);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(4);
    // Whole rows, one at a time and without editing: the current row number then serves directly
    // as the index of the patch in FList.
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    lv->addWidget(Grid1, 1);
    h->addWidget(left, 3);
    // This panel gets no layout. Its box, label and button are placed by hand in PlaceExplain, so
    // a control added here stays unplaced until it is given its geometry there too.
    FRight = new QWidget(ClientArea());
    FRight->setObjectName(QStringLiteral("PanRight"));
    GroupBox1 = new QGroupBox(FRight);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    LblDisc = new QLabel(GroupBox1);
    LblDisc->setObjectName(QStringLiteral("LblDisc"));
    LblDisc->setWordWrap(true);
    LblDisc->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    BtnExecute = AdminButton(FRight, "BtnExecute");
    h->addWidget(FRight, 2);
    resize(760, 420);
}

// Defined here, where PatchData.h has made the list's type complete, as deleting FList through its
// unique_ptr needs.
TAdmin_FrmPatches::~TAdmin_FrmPatches() = default;

void TAdmin_FrmPatches::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9009;
    ADesignLang = loLatin;
}

// The grid's signal is connected before the list exists, which is harmless because RowChanged
// stops while FList is null. The list must be loaded before SizeGrid, which reads its rows from
// it.
void TAdmin_FrmPatches::FormCreate()
{
    connect(BtnImportFile, &QPushButton::clicked, this, [this] { BtnImportFileClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnExecute, &QPushButton::clicked, this, [this] { BtnExecuteClick(); });
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int Row, int, int, int) { RowChanged(Row); });
    ApplyTexts();
    FList = std::make_unique<TPatchDataList>();
    FList->Load();
    SizeGrid();
    // Row 0 exists even for an empty list, since SizeGrid keeps at least one row. The direct call
    // after it covers the case where the cell was already current and the grid sends no signal.
    Grid1->setCurrentCell(0, 0);
    RowChanged(0);
}

// The description in the box is a text of the patch in one language, so the current row is shown
// again to fetch it in the new one.
void TAdmin_FrmPatches::LangChanged()
{
    ApplyTexts();
    RowChanged(Grid1->currentRow());
}

void TAdmin_FrmPatches::ApplyTexts()
{
    setWindowTitle(FLang == loArabic ? QStringLiteral("تحديثات قاعدة البيانات") : QStringLiteral("Database Patches"));
    SetCaption(BtnImportFile, QStringLiteral("Import Patch"));
    SetCaption(BtnDelete, QStringLiteral("Delete Patch"));
    SetCaption(BtnExecute, QStringLiteral("Execute Patch"));
    SetCaption(GroupBox1, QStringLiteral("Explain"));
    Grid1->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Data Version"), QStringLiteral("Date")});
}

// Rebuilds every row from FList; called after the list is loaded, imported into or shortened. An
// empty list leaves one blank row, for which p stays null and the four cells stay empty.
void TAdmin_FrmPatches::SizeGrid()
{
    const int n = FList ? FList->Count() : 0;
    {
        // Changing the row count can move the current cell and set off RowChanged while the rows
        // are half filled. The signals are held back for this block, and RowChanged is called once
        // by hand when the grid is complete.
        const QSignalBlocker quiet(Grid1);
        Grid1->setRowCount(std::max(1, n));
        for (int r = 0; r < Grid1->rowCount(); ++r) {
            const TAppPatchData *p = r < n ? FList->Items(r) : nullptr;
            // The four cells follow the order of the headings in ApplyTexts; a new column needs a
            // change in both, in the column count of the constructor and in the loop below. A
            // patch whose date is 0 or less shows a blank date.
            QStringList cells(4);
            if (p)
                cells = {p->Data().PName, p->Data().PatchVer, p->Data().DataVer,
                         p->PatchDate > 0 ? DateToStr(p->PatchDate) : QString()};
            for (int c = 0; c < 4; ++c)
                Grid1->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    // The patch shown is the one of the selected row, never one that left the list.
    RowChanged(Grid1->currentRow());
}

// Keeps FCurrentPatch equal to the selected row. The pointer is cleared first, so a row outside
// the list (-1 for no selection, or row 0 of an empty list) leaves it null and the Delete and
// Execute buttons do nothing. It points into FList and must not be used once its patch has left
// the list.
void TAdmin_FrmPatches::RowChanged(int Row)
{
    FCurrentPatch = nullptr;
    if (!FList || Row < 0 || Row >= FList->Count())
        return;
    TAppPatchData *p = FList->Items(Row);
    LblDisc->setText(FLang == loLatin ? p->DescriptionL : p->DescriptionA);
    FCurrentPatch = p;
}

// A cancelled choice changes nothing, and the grid is refilled only when the import succeeded.
void TAdmin_FrmPatches::BtnImportFileClick()
{
    const QString file =
        AdminOpenFileDialog()(BtnImportFile->text(), ProgramDataDir(), QStringLiteral("Qorvex Database Patch (*.dp)"));
    if (file.isEmpty())
        return;
    if (FList->ImportPatchFromFile(file))
        SizeGrid();
}

void TAdmin_FrmPatches::BtnDeleteClick()
{
    if (!FCurrentPatch)
        return;
    if (MsgBox(ToolText(FLang, kDelBefore), {msbYes, msbNo}, msiQuestion) != msbYes)
        return;
    if (FList->RemovePatch(FCurrentPatch)) {
        // The removed patch's row is gone; until a row is chosen no patch is current.
        FCurrentPatch = nullptr;
        {
            // Clearing the current cell makes the RowChanged call in SizeGrid see -1. Otherwise
            // the patch that moved up into the deleted one's row would become current, and a
            // second press of Delete would aim at a patch the user did not choose.
            const QSignalBlocker quiet(Grid1);
            Grid1->setCurrentCell(-1, -1);
        }
        SizeGrid();
        MsgBox(ToolText(FLang, kDelDone), {msbOk}, msiInformation);
    } else {
        // Reads the file name from the patch after the removal failed, so RemovePatch must leave
        // the patch alive whenever it answers false.
        MsgBox(TAppBaseHelper::WithDetail(ToolText(FLang, kDelError), QDir::toNativeSeparators(FCurrentPatch->FileName)),
               {msbOk}, msiError);
    }
}

// The patch does its own work in Execute, and its answer picks the message. The list is not read
// again afterwards, so the patch stays current and can be run once more.
void TAdmin_FrmPatches::BtnExecuteClick()
{
    if (!FCurrentPatch)
        return;
    if (MsgBox(ToolText(FLang, kExecBefore), {msbYes, msbNo}, msiQuestion) != msbYes)
        return;
    if (FCurrentPatch->Execute())
        MsgBox(ToolText(FLang, kExecDone), {msbOk}, msiInformation);
    else
        MsgBox(ToolText(FLang, kExecError), {msbOk}, msiError);
}

// The base class handles the resize first, and the hand-placed panel is then fitted to the width
// and height it has at that moment.
void TAdmin_FrmPatches::resizeEvent(QResizeEvent *e)
{
    TBaseForm::resizeEvent(e);
    PlaceExplain();
}

// Places the box, the label in it and the button in whole pixels. With a panel of 300 by 400 and a
// button 24 high, the box is 282 by 320 at x 9 and y 18, because (400 - 320 - 24) / 3 is 18. It
// ends at 338, and the button, 120 wide, starts at x 90 and y 338 + (400 - 338 - 24) / 2 = 357.
void TAdmin_FrmPatches::PlaceExplain()
{
    if (!FRight)
        return;
    // The box takes most of the panel; the button sits centred in the space under it.
    const int w = FRight->width();
    const int h = FRight->height();
    const int boxW = w * 94 / 100;
    const int boxH = h * 80 / 100;
    const int btnH = BtnExecute->sizeHint().height();
    const int btnW = std::max(BtnExecute->sizeHint().width(), 120);
    // In a low panel the rest is negative: 100 high with a button of 24 gives 100 - 80 - 24 = -4.
    // The floor of 0 keeps the box from starting above the panel.
    const int top = std::max(0, (h - boxH - btnH) / 3);
    GroupBox1->setGeometry((w - boxW) / 2, top, boxW, boxH);
    const int under = top + boxH;
    BtnExecute->setGeometry((w - btnW) / 2, under + std::max(0, (h - under - btnH) / 2), btnW, btnH);
    // The label is a child of the box, so its position counts from the box's corner and not from
    // the panel's: for a box of 282 by 320 it sits at 14, 16 with a size of 253 by 288.
    LblDisc->setGeometry(boxW * 5 / 100, boxH * 5 / 100, boxW * 90 / 100, boxH * 90 / 100);
}

// ---------------------------------------------------------------------------------
// Backup, restore and new database: the shell

TAdmin_FrmDbBack_Restore::TAdmin_FrmDbBack_Restore(QWidget *AOwner) : TBaseForm(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    Memo1 = new QPlainTextEdit(ClientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);
    LblCurrentDb = new QLabel(ClientArea());
    LblCurrentDb->setObjectName(QStringLiteral("LblCurrentDb"));
    EdtCurrentDb = new QLineEdit(ClientArea());
    EdtCurrentDb->setObjectName(QStringLiteral("EdtCurrentDb"));
    EdtCurrentDb->setReadOnly(true);
    LblCurrentDb->setBuddy(EdtCurrentDb);
    v->addWidget(LblCurrentDb);
    v->addWidget(EdtCurrentDb);
    GrpDbName = new QGroupBox(ClientArea());
    GrpDbName->setObjectName(QStringLiteral("GrpDbName"));
    auto *g = new QHBoxLayout(GrpDbName);
    LblDbName = new QLabel(GrpDbName);
    LblDbName->setObjectName(QStringLiteral("LblDbName"));
    EdtDbName = new QLineEdit(GrpDbName);
    EdtDbName->setObjectName(QStringLiteral("EdtDbName"));
    LblDbName->setBuddy(EdtDbName);
    g->addWidget(LblDbName);
    g->addWidget(EdtDbName, 1);
    // The shell keeps the name group hidden; the new-database window, which needs a name typed,
    // shows it in its own FormCreate.
    GrpDbName->hide();
    v->addWidget(GrpDbName);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    BtnOk = AdminButton(ClientArea(), "BtnOk");
    BtnCancel = AdminButton(ClientArea(), "BtnCancel");
    BtnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    row->addStretch(1);
    v->addLayout(row);
    resize(460, 260);
}

// The warning is fetched here and not in the constructor, because a virtual call made while the
// base is being constructed would not reach the derived window's GetWarnMsg.
void TAdmin_FrmDbBack_Restore::FormCreate()
{
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    QString warn = GetWarnMsg();
    // The message tables write a line break as a backslash followed by n, two characters, which
    // the memo would show as they are.
    warn.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    Memo1->setPlainText(warn);
    if (AppBaseHelper)
        EdtCurrentDb->setText(AppBaseHelper->GetWorkDbName().toLower());
    ApplyTexts();
}

// Fetches the warning again in the new language. The current database's name is the same in both
// languages and is left alone.
void TAdmin_FrmDbBack_Restore::LangChanged()
{
    QString warn = GetWarnMsg();
    warn.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    Memo1->setPlainText(warn);
    ApplyTexts();
}

void TAdmin_FrmDbBack_Restore::ApplyTexts()
{
    SetCaption(LblCurrentDb, Tr("Current database", "قاعدة البيانات الحالية"));
    SetCaption(BtnOk, Tr("OK", "موافق"));
    SetCaption(BtnCancel, Tr("Cancel", "الغاء الأمر"));
}

QString TAdmin_FrmDbBack_Restore::Tr(const char *Latin, const char *Arabic) const
{
    return ToolText(FLang, {Latin, Arabic});
}

// The contract of DoAction: true means the work is done and the window closes; false, for a
// failure or a cancelled choice, leaves it open with everything typed so the user can try again.
// DoAction shows its own messages, as nothing is said here.
void TAdmin_FrmDbBack_Restore::BtnOkClick()
{
    if (DoAction())
        close();
}

// ---------------------------------------------------------------------------------
// Backup

TAdmin_FrmDbBackup::TAdmin_FrmDbBackup(QWidget *AOwner) : TAdmin_FrmDbBack_Restore(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmDbBackup"));
}

void TAdmin_FrmDbBackup::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9012;
    ADesignLang = loLatin;
}

QString TAdmin_FrmDbBackup::GetWarnMsg()
{
    return ToolText(FLang, kBackupWarn);
}

// Asks for the file, lets DoBackup write it and reports the result. A cancelled file choice
// answers false without a message, so the window stays open.
bool TAdmin_FrmDbBackup::DoAction()
{
    // The proposal is the current database's name in the program's data folder, without an ending;
    // the built-in dialog adds its default one when the user keeps the name.
    const QString proposed = QDir(ProgramDataDir()).filePath(EdtCurrentDb->text());
    const QString file = AdminSaveFileDialog()(windowTitle(), proposed, QStringLiteral("SQL Script (*.sql)"));
    if (file.isEmpty())
        return false;
    // The window stays open after a failure, so the mark of an earlier attempt must be cleared, or
    // the next failure could pass without a message.
    FReasonShown = false;
    if (DoBackup(file)) {
        MsgBox(ToolText(FLang, kBackupDone), {msbOk}, msiInformation);
        return true;
    }
    // One message a failure: a file refused has said what failed and what to do already.
    if (!FReasonShown)
        MsgBox(ToolText(FLang, kBackupFail), {msbOk}, msiError);
    return false;
}

// Collects the whole dump in memory through the progress window and writes the file only after
// that succeeded. A false answer with FReasonShown still unset leaves the message to DoAction.
bool TAdmin_FrmDbBackup::DoBackup(const QString &FileName)
{
    // The order of these locals matters, as they end in reverse: the progress window goes first,
    // then the lines it was given to fill, and the busy flag last, after the file is finished.
    TLongQueryFlag busy;
    QStringList lines;
    std::unique_ptr<TFrm_ExecLongQuery> f(MakeForm<TFrm_ExecLongQuery>());
    const QString caption = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("MsgBackup")) : QString();
    f->SetBackupData(AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr, caption, lines);
    // Keeps this function waiting while the progress window is visible, yet lets the program
    // handle its events, up to 50 milliseconds a turn. Succeeded is asked only after the window is
    // gone.
    while (f->isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!f->Succeeded())
        return false;
    // Written whole or not at all: an old file of the name stays until the new one is complete.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly)) {
        MsgError(TAppBaseHelper::WithDetail(ToolText(FLang, kBackupUnwritable),
                                            QDir::toNativeSeparators(FileName) + QStringLiteral(": ") + out.errorString()));
        FReasonShown = true;
        return false;
    }
    // The items one after the other are the dump, separator lines and line ends included.
    for (const QString &l : lines)
        out.write(l.toUtf8());
    if (!out.commit()) {
        MsgError(TAppBaseHelper::WithDetail(ToolText(FLang, kBackupUnwritable),
                                            QDir::toNativeSeparators(FileName) + QStringLiteral(": ") + out.errorString()));
        FReasonShown = true;
        return false;
    }
    return true;
}

TAdmin_FrmDbBackupStream::TAdmin_FrmDbBackupStream(QWidget *AOwner) : TAdmin_FrmDbBackup(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmDbBackupStream"));
}

// Passes the address of FReasonShown, so a reason already given by the stream writer also keeps
// DoAction from adding its general message.
bool TAdmin_FrmDbBackupStream::DoBackup(const QString &FileName)
{
    return MakeDbBackupToFile(FileName, QString(), &FReasonShown);
}

// ---------------------------------------------------------------------------------
// Restore

TAdmin_FrmDbRestore::TAdmin_FrmDbRestore(QWidget *AOwner) : TAdmin_FrmDbBack_Restore(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmDbRestore"));
}

void TAdmin_FrmDbRestore::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9013;
    ADesignLang = loLatin;
}

QString TAdmin_FrmDbRestore::GetWarnMsg()
{
    return ToolText(FLang, kRestoreWarn);
}

// Runs the restore, with or without the stream, and shows at most one message of its own. The
// answer is false after a cancelled choice too, which keeps the window open.
bool TAdmin_FrmDbRestore::DoAction()
{
    bool ok = false;
    // A cancelled file choice or a file refused with its reason needs no second message.
    bool said = false;
    try {
        ok = FUseStream ? MakeDbRestoreStream(&said) : MakeDbRestore(&said);
    } catch (const std::exception &) {
        // An exception may come after the flag was set, so it is cleared: whatever was said before
        // did not report this failure, and the general message must appear.
        ok = false;
        said = false;
    }
    if (ok)
        MsgBox(ToolText(FLang, kRestoreDone), {msbOk}, msiInformation);
    else if (!said)
        MsgBox(ToolText(FLang, kRestoreFail), {msbOk}, msiError);
    return ok;
}

// Differs from its base in this one flag, which DoAction reads when OK is pressed.
TAdmin_FrmDbRestoreStram::TAdmin_FrmDbRestoreStram(QWidget *AOwner) : TAdmin_FrmDbRestore(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmDbRestoreStram"));
    FUseStream = true;
}

// ---------------------------------------------------------------------------------
// New database

TAdmin_FrmDbCreate::TAdmin_FrmDbCreate(QWidget *AOwner) : TAdmin_FrmDbBack_Restore(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmDbCreate"));
}

void TAdmin_FrmDbCreate::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9014;
    ADesignLang = loLatin;
}

QString TAdmin_FrmDbCreate::GetWarnMsg()
{
    return ToolText(FLang, kCreateWarn);
}

// The shell's FormCreate runs first, and the three groups that only this window has are added
// after it. ApplyTexts must be called again once they exist, because the call made by the shell
// finds no groups to caption.
void TAdmin_FrmDbCreate::FormCreate()
{
    TAdmin_FrmDbBack_Restore::FormCreate();
    GrpDbName->show();
    GrpAdmin = new QGroupBox(ClientArea());
    GrpAdmin->setObjectName(QStringLiteral("GrpAdmin"));
    auto *g = new QGridLayout(GrpAdmin);
    // Takes the two member pointers by reference, so one call makes a label and its field, stores
    // both in the form and puts them side by side in the given row.
    const auto field = [&](QLabel *&L, QLineEdit *&E, const char *LName, const char *EName, int Row) {
        L = new QLabel(GrpAdmin);
        L->setObjectName(QLatin1String(LName));
        E = new QLineEdit(GrpAdmin);
        E->setObjectName(QLatin1String(EName));
        L->setBuddy(E);
        g->addWidget(L, Row, 0);
        g->addWidget(E, Row, 1);
    };
    field(LblAdminName, EdtAdminName, "LblAdminName", "EdtAdminName", 0);
    field(LblAdminPass, EdtAdminPass, "LblAdminPass", "EdtAdminPass", 1);
    field(LblAdminPass2, EdtAdminPass2, "LblAdminPass2", "EdtAdminPass2", 2);
    EdtAdminName->setText(QStringLiteral("admin"));
    EdtAdminName->setMaxLength(50);
    EdtAdminPass->setEchoMode(QLineEdit::Password);
    EdtAdminPass2->setEchoMode(QLineEdit::Password);
    GrpSeller = new QGroupBox(ClientArea());
    GrpSeller->setObjectName(QStringLiteral("GrpSeller"));
    auto *seller = new QGridLayout(GrpSeller);
    const auto sellerField = [&](QLabel *&L, QLineEdit *&E, const char *LName, const char *EName, int Row) {
        L = new QLabel(GrpSeller);
        L->setObjectName(QLatin1String(LName));
        E = new QLineEdit(GrpSeller);
        E->setObjectName(QLatin1String(EName));
        L->setBuddy(E);
        seller->addWidget(L, Row, 0);
        seller->addWidget(E, Row, 1);
    };
    sellerField(LblSellerNameA, EdtSellerNameA, "LblSellerNameA", "EdtSellerNameA", 0);
    sellerField(LblSellerNameL, EdtSellerNameL, "LblSellerNameL", "EdtSellerNameL", 1);
    sellerField(LblSellerVat, EdtSellerVat, "LblSellerVat", "EdtSellerVat", 2);
    // The company's name columns hold 60 characters; a VAT number is 15 digits (a few more may
    // be typed, so that a wrong number is said rather than cut).
    EdtSellerNameA->setMaxLength(60);
    EdtSellerNameL->setMaxLength(60);
    EdtSellerVat->setMaxLength(20);
    LblSellerVatHint = new QLabel(GrpSeller);
    LblSellerVatHint->setObjectName(QStringLiteral("LblSellerVatHint"));
    LblSellerVatHint->setWordWrap(true);
    seller->addWidget(LblSellerVatHint, 3, 1);
    GrpSalePrices = new QGroupBox(ClientArea());
    GrpSalePrices->setObjectName(QStringLiteral("GrpSalePrices"));
    auto *prices = new QVBoxLayout(GrpSalePrices);
    // Neither choice is preset, so the owner has to answer; DoAction refuses to go on while both
    // are unchecked. The two share a parent, which is what makes Qt treat them as one exclusive
    // pair.
    RadVatInPrice = new QRadioButton(GrpSalePrices);
    RadVatInPrice->setObjectName(QStringLiteral("RadVatInPrice"));
    RadVatNotInPrice = new QRadioButton(GrpSalePrices);
    RadVatNotInPrice->setObjectName(QStringLiteral("RadVatNotInPrice"));
    prices->addWidget(RadVatInPrice);
    prices->addWidget(RadVatNotInPrice);
    // Each group goes in right after the one before it, above the buttons: the name group is at
    // index 3 in the shell's layout, so these take 4, 5 and 6 and the button row moves to 7.
    if (auto *v = qobject_cast<QVBoxLayout *>(ClientArea()->layout())) {
        v->insertWidget(v->indexOf(GrpDbName) + 1, GrpAdmin);
        v->insertWidget(v->indexOf(GrpAdmin) + 1, GrpSeller);
        v->insertWidget(v->indexOf(GrpSeller) + 1, GrpSalePrices);
    }
    AddLangControl(EdtAdminName, loLatin);
    AddLangControl(EdtSellerNameA, loArabic);
    AddLangControl(EdtSellerNameL, loLatin);
    AddLangControl(EdtSellerVat, loLatin);
    resize(width(), height() + 400);
    ApplyTexts();
    // Proposes the present year as the name, such as 2030. Being digits alone, it passes
    // CleanDbName unchanged.
    EdtDbName->setText(QStringLiteral("%1").arg(QDate::currentDate().year(), 4, 10, QLatin1Char('0')));
    AddLangControl(EdtDbName, loLatin);
    EdtDbName->installEventFilter(this);
}

void TAdmin_FrmDbCreate::ApplyTexts()
{
    TAdmin_FrmDbBack_Restore::ApplyTexts();
    SetCaption(LblDbName, ToolText(FLang, kDbNames));
    // The groups are made after the shell's FormCreate has run, so a call from there stops here
    // with the shell's captions and the name label set.
    if (!GrpAdmin)
        return;
    GrpAdmin->setTitle(Tr("The company's administrator", "مدير النظام في الشركة"));
    SetCaption(LblAdminName, Tr("User name", "اسم المستخدم"));
    SetCaption(LblAdminPass, Tr("Password (empty: one is made)", "كلمة المرور (فارغة: تُنشأ تلقائياً)"));
    SetCaption(LblAdminPass2, Tr("Password again", "تأكيد كلمة المرور"));
    GrpSeller->setTitle(Tr("The company on its tax invoices", "الشركة في فواتيرها الضريبية"));
    SetCaption(LblSellerNameA, Tr("Company name in Arabic", "اسم الشركة بالعربي"));
    SetCaption(LblSellerNameL, Tr("Company name in Latin letters", "اسم الشركة باللاتيني"));
    SetCaption(LblSellerVat, Tr("VAT number", "الرقم الضريبي"));
    LblSellerVatHint->setText(Tr("15 digits, the first 3 and the last 3. Left empty, type it later under Settings > "
                                 "Company Settings > Company Data; until then a sale with VAT is refused.",
                                 "15 رقماً، أولها 3 وآخرها 3. إن تركته فارغاً فاكتبه لاحقاً في الإعدادات > إعدادات "
                                 "الشركة > بيانات الشركة؛ وحتى ذلك الحين يُرفض البيع بالضريبة."));
    GrpSalePrices->setTitle(Tr("Do the sale prices you will type include VAT?", "هل أسعار البيع التي ستكتبها شاملة الضريبة؟"));
    SetCaption(RadVatInPrice, Tr("Yes: the sale price includes the tax (shelf prices shown to consumers in the Kingdom "
                                 "include VAT)",
                                 "نعم: سعر البيع شامل الضريبة (أسعار الرفوف المعروضة للمستهلك في المملكة شاملة "
                                 "ضريبة القيمة المضافة)"));
    SetCaption(RadVatNotInPrice, Tr("No: VAT is added to the sale price", "لا: تضاف الضريبة إلى سعر البيع"));
}

// Lowers the text, then keeps only the letters a to z and the digits: "My Shop-2" becomes
// "myshop2". A name written wholly in Arabic becomes empty, so callers must check for that.
QString TAdmin_FrmDbCreate::CleanDbName(const QString &Text)
{
    QString out;
    for (const QChar c : Text.toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out.append(c);
    return out;
}

// Swallows the space key in the name field, and cleans the text when the field loses focus, which
// also catches what was pasted. The focus event itself is passed on, since the field still has to
// react to it.
bool TAdmin_FrmDbCreate::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == EdtDbName) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space)
            return true;
        if (e->type() == QEvent::FocusOut)
            EdtDbName->setText(CleanDbName(EdtDbName->text()));
    }
    return TAdmin_FrmDbBack_Restore::eventFilter(Watched, e);
}

// Works in a fixed order: check every entry, ask for confirmation, settle the name, make the
// database, store the owner's data, report. Each refused entry gets its message and the focus, and
// ends the run before anything exists.
bool TAdmin_FrmDbCreate::DoAction()
{
    // The owner's log-in is checked before anything is made: a company nobody can enter is
    // never made.
    const QString admin = EdtAdminName->text().trimmed();
    if (admin.isEmpty()) {
        MsgError(masterdata::GText(QStringLiteral("NewDbNoAdminName"),
                                   Tr("Type the user name of the company's administrator.",
                                      "اكتب اسم المستخدم لمدير النظام في الشركة.")));
        EdtAdminName->setFocus();
        return false;
    }
    // The passwords are compared as typed, without trimming, so a space at either end counts as
    // part of the password. Two empty fields are equal and pass; a password is then made further
    // down.
    if (EdtAdminPass->text() != EdtAdminPass2->text()) {
        MsgError(masterdata::GText(QStringLiteral("NewDbPassDiffer"),
                                   Tr("The two passwords differ: type the same password twice, or leave both empty "
                                      "to have one made.",
                                      "كلمتا المرور مختلفتان: اكتب كلمة المرور نفسها مرتين، أو اتركهما فارغتين "
                                      "لتُنشأ واحدة.")));
        EdtAdminPass2->setFocus();
        return false;
    }
    const QString sellerA = EdtSellerNameA->text().trimmed(), sellerL = EdtSellerNameL->text().trimmed();
    // One of the two names is enough. Both were trimmed above, so a name of spaces alone counts as
    // missing.
    if (sellerA.isEmpty() && sellerL.isEmpty()) {
        MsgError(masterdata::GText(QStringLiteral("NewDbNoSellerName"),
                                   Tr("Type the company's name as its tax invoices show it: in Arabic, in Latin "
                                      "letters, or both.",
                                      "اكتب اسم الشركة كما تظهره فواتيرها الضريبية: بالعربي أو باللاتيني أو بهما.")));
        EdtSellerNameA->setFocus();
        return false;
    }
    const QString vatNumber = EdtSellerVat->text().trimmed();
    // An empty number is accepted, as the hint under the field promises; only a typed one has to
    // pass the check.
    if (!vatNumber.isEmpty() && !TBaseCustomer::ValidateTaxNo(vatNumber)) {
        MsgError(TBaseCustomer::TaxNoMalformedText(vatNumber));
        EdtSellerVat->setFocus();
        return false;
    }
    if (!RadVatInPrice->isChecked() && !RadVatNotInPrice->isChecked()) {
        MsgError(masterdata::GText(QStringLiteral("NewDbAskVatInPrice"),
                                   Tr("Say whether the sale prices you will type include VAT: choose Yes or No "
                                      "under the question.",
                                      "حدد هل أسعار البيع التي ستكتبها شاملة الضريبة: اختر نعم أو لا تحت السؤال.")));
        RadVatInPrice->setFocus();
        return false;
    }
    if (MsgBox(ToolText(FLang, kAskNewDb), {msbYes, msbNo}, msiQuestion) != msbYes)
        return false;
    // The name as leaving the field leaves it, also when OK is pressed from the keyboard.
    QString name = CleanDbName(EdtDbName->text().trimmed());
    // Puts the cleaned name back into the field, so that the user sees the name actually used if
    // the window stays open.
    EdtDbName->setText(name);
    if (name.isEmpty() || !AppBaseHelper)
        return false;
    // A user may type the name with or without the program's prefix, and it must not end up
    // doubled. Say the prefix is "ab_": typing "ab_2030" was cleaned to "ab2030", which no longer
    // starts with "ab_" but does start with the cleaned "ab", so "2030" is left and the database
    // becomes "ab_2030". A name that was nothing but the prefix is empty now and ends the run
    // below.
    const QString prefix = AppBaseHelper->GetDatabaseId();
    const QString cleanPrefix = CleanDbName(prefix);
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        name = name.mid(prefix.size());
    else if (!cleanPrefix.isEmpty() && name.startsWith(cleanPrefix))
        name = name.mid(cleanPrefix.size());
    if (name.isEmpty())
        return false;
    // The creation reports its own failures (a refused name, a failed statement) once.
    const QString db = prefix + name;
    // From here on the database exists, and the transaction below does not cover its making. That
    // is why the later failure messages say that the company was made.
    if (!CreateDb(db))
        return false;
    // Remembered before the fields are cleared, because the closing message shows the password
    // only when the program made it.
    const bool made = EdtAdminPass->text().isEmpty();
    const QString password = made ? NewReadablePassword() : EdtAdminPass->text();
    QString why;
    TAbstractDbEngine *engine = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    // The owner, the seller and the answer on VAT are stored together or not at all; what
    // failed is said once the transaction is closed.
    bool adminStored = false, stored = false;
    {
        TTransactionGuard trans(engine);
        adminStored = SetCompanyAdministrator(engine, db.toLower(), admin, password, admin, why);
        // Each step runs only if the one before it succeeded, and Commit comes last, so a partial
        // set is not committed. The administrator's result is kept apart because its failure calls
        // for another message.
        stored = adminStored && SetCompanySeller(engine, db.toLower(), sellerA, sellerL, vatNumber, why)
                 && SetCompanySetting(engine, db.toLower(), QStringLiteral("SalesVatInPrice"),
                                      RadVatInPrice->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), why)
                 && trans.Commit();
    }
    // Must be tested before stored, which is false in this case as well and would give the more
    // general message.
    if (!adminStored) {
        MsgError(TAppBaseHelper::WithDetail(
            masterdata::GText(QStringLiteral("NewDbAdminFailed"),
                              Tr("The company was made, but its administrator could not be stored: make the "
                                 "company again with another user name.",
                                 "أُنشئت الشركة، ولكن تعذر حفظ مدير النظام فيها: أنشئ الشركة مرة أخرى باسم "
                                 "مستخدم آخر.")),
            why));
        return false;
    }
    if (!stored) {
        // Commit has no way to fill in the reason, so when it is the step that failed, the text is
        // empty and the engine's last error is used in its place.
        if (why.isEmpty() && engine)
            why = engine->LastErrorMsg();
        MsgError(TAppBaseHelper::WithDetail(
            masterdata::GText(QStringLiteral("NewDbSetUpNotStored"),
                              Tr("The company was made, but what you typed for it (its administrator, its name and "
                                 "VAT number, your answer on VAT in the sale prices) could not be stored: make the "
                                 "company again.",
                                 "أُنشئت الشركة، ولكن تعذر حفظ ما كتبته لها (مدير النظام، اسمها ورقمها الضريبي، "
                                 "إجابتك عن شمول أسعار البيع للضريبة): أنشئ الشركة مرة أخرى.")),
            why));
        return false;
    }
    // Cleared only after success: after a failure the window stays open, and the owner can try
    // again without typing the password anew.
    EdtAdminPass->clear();
    EdtAdminPass2->clear();
    // Said once, with what the owner needs to log in; a made password is shown only here.
    QString ready = masterdata::GText(QStringLiteral("NewDbReady"),
                                      Tr("The company \"%1\" is ready. To enter it, log off (File > Log Off) and "
                                         "choose \"%1\" in the log-in window, then log in as \"%2\".",
                                         "الشركة \"%1\" جاهزة. للدخول إليها سجّل الخروج (ملف > تسجيل خروج) واختر "
                                         "\"%1\" في نافذة الدخول، ثم ادخل باسم \"%2\"."))
                        .arg(name, admin);
    // The password is put into its own sentence before that is appended, so a percent sign in the
    // user name or the rest of the message is not taken for a placeholder.
    if (made)
        ready += QStringLiteral("\n")
                 + masterdata::GText(QStringLiteral("NewDbMadePassword"),
                                     Tr("Its password is %1 -- write it down: it is shown only this once; change it "
                                        "later under Settings > Users > Change Login Data.",
                                        "كلمة المرور هي %1 -- اكتبها: لن تظهر إلا هذه المرة؛ ويمكن تغييرها لاحقاً "
                                        "من الإعدادات > المستخدمون > تغيير بيانات الدخول."))
                       .arg(password);
    MsgBox(ready, {msbOk}, msiInformation);
    return true;
}

// ---------------------------------------------------------------------------------

void RegisterDbToolForms()
{
    RegisterFormClass<TAdmin_FrmPatches>(QStringLiteral("TAdmin_FrmPatches"), false);
    RegisterFormClass<TAdmin_FrmDbBackup>(QStringLiteral("TAdmin_FrmDbBackup"), false);
    // The stream forms have names of their own and also give the name of the form they derive
    // from. The strings repeat the class names letter for letter, the spelling "Stram" included,
    // so a renamed class needs its string changed with it.
    RegisterFormClass<TAdmin_FrmDbBackupStream>(QStringLiteral("TAdmin_FrmDbBackupStream"), false,
                                                QStringLiteral("TAdmin_FrmDbBackup"));
    RegisterFormClass<TAdmin_FrmDbRestore>(QStringLiteral("TAdmin_FrmDbRestore"), false);
    RegisterFormClass<TAdmin_FrmDbRestoreStram>(QStringLiteral("TAdmin_FrmDbRestoreStram"), false,
                                                QStringLiteral("TAdmin_FrmDbRestore"));
    RegisterFormClass<TAdmin_FrmDbCreate>(QStringLiteral("TAdmin_FrmDbCreate"), false);
}
