/*
 * Runs a window that edits one table record by record, plus the small dialog that asks for a
 * record number. Buttons, Ctrl and Alt keys and window events end in the same Do methods, which
 * work on FWorkTable and then refresh the status panel and the remembered code. SetBasicData has
 * to hand over the table before they can do anything; without one they return early. FirstMove
 * silences the question about saving until a record is in place, and FPendingEdit carries typed
 * values over a lost connection: KeepEdit fills it, RestoreEdit puts it back.
 */
#include "appcore/masterdata/SingleTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/TransactionGuard.h"

using namespace masterdata;

// Shared by every window of this class. While it is empty, DoPrint fails and CanPrintList says no,
// unless the window has a custom print id.
std::function<bool(TFrmSingleTable *Form)> TFrmSingleTable::ListPrintHook;
// Also shared by all windows. Each hook is tested before its call, so a print design is refused
// when Load is not set and not shown when Display is not set.
TFrmSingleTable::TDesignPrintHooks TFrmSingleTable::DesignPrintHooks;

// ---- TFrm_GotoRecord -------------------------------------------------------------------

TFrm_GotoRecord::TFrm_GotoRecord(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_GotoRecord"));
    setWindowTitle(QStringLiteral("انتقال الي سجل"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    auto *lbl = new QLabel(QStringLiteral("انتقل الي سجل"), ClientArea());
    // LoadFormStrings finds the label and the two buttons by these object names, so a renamed one
    // would silently keep its built-in text.
    lbl->setObjectName(QStringLiteral("Label1"));
    SpinEdit1 = new QSpinBox(ClientArea());
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    row->addWidget(lbl);
    row->addWidget(SpinEdit1);
    l->addLayout(row);
    auto *btns = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("موافق"), ClientArea());
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto *cancel = new QPushButton(QStringLiteral("الغاء الأمر"), ClientArea());
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addWidget(ok);
    btns->addWidget(cancel);
    l->addLayout(btns);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sees the keys before the spin box does, which lets eventFilter swallow them.
    SpinEdit1->installEventFilter(this);
}

void TFrm_GotoRecord::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 30;
    ADesignLang = loLatin;
}

// Current counts from 1 here, while GetRecord answers from 0.
void TFrm_GotoRecord::SetRecordData(int Current, int Max)
{
    // The range has to come before the value, because a spin box clamps: under its default maximum
    // of 99 a Current of 150 would become 99. An empty table still gets the valid range 1 to 1.
    SpinEdit1->setRange(1, qMax(1, Max));
    SpinEdit1->setValue(Current);
}

void TFrm_GotoRecord::LoadFormStrings()
{
    setWindowTitle(GText(QStringLiteral("CaptionGoto"), QStringLiteral("Go to Record"), QStringLiteral("انتقال الي سجل")));
    if (auto *l = findChild<QLabel *>(QStringLiteral("Label1")))
        l->setText(GText(QStringLiteral("DlgGotoLbl"), QStringLiteral("Go to record :"), QStringLiteral("انتقل الي سجل :")));
    if (auto *b = findChild<QPushButton *>(QStringLiteral("BtnOk")))
        b->setText(GText(QStringLiteral("BtnOkCaption"), QStringLiteral("OK"), QStringLiteral("موافق")));
    if (auto *b = findChild<QPushButton *>(QStringLiteral("BtnCancel")))
        b->setText(GText(QStringLiteral("BtnCancelCaption"), QStringLiteral("Cancel"), QStringLiteral("الغاء الأمر")));
    // Texts stored for the window win over the built-in ones.
    TBaseForm::LoadFormStrings();
}

// Turns the number shown into a row index: record 5 on screen is row 4.
int TFrm_GotoRecord::GetRecord() const
{
    return SpinEdit1->value() - 1;
}

// Keys without text, such as the arrows, pass through. Enter and Escape carry a control character
// as text, so their press is swallowed and the dialog closes on their release instead.
bool TFrm_GotoRecord::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == SpinEdit1) {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const QString t = k->text();
            // Only the digits reach the number; the backspace character is dropped too.
            if (!t.isEmpty() && !(t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')))
                return true;
        } else if (e->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                accept();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

// ---- TFrmSingleTable -------------------------------------------------------------------

namespace {
// Name serves as the object name and as the key of the stored caption. Lookups compare its case,
// and "btnNext" and "btnLast" start with a small letter.
struct TButtonDef
{
    const char *Name;
    const char *Caption;
    const char *Hint;
};
// Right to left as the Arabic design shows them.
const TButtonDef ButtonDefs[] = {
    {"BtnNew", "جديد", "Ctrl + N"},         {"BtnUndo", "تراجع", "Ctrl + U"},
    {"BtnSave", "حفظ", "Ctrl + S"},          {"BtnDelete", "حذف", "Ctrl + D"},
    {"BtnScanPal", "ماسح", ""},              {"BtnPrint", "طباعة", "Ctrl + P"},
    {"BtnFind", "بحث", "Ctrl + F"},          {"BtnFirst", "الأول", "Alt + Right Arrow"},
    {"BtnPrev", "السابق", "Alt + Up Arrow"}, {"BtnGoto", "انتقال", "Ctrl + G"},
    {"btnNext", "التالي", "Alt + Down Arrow"}, {"btnLast", "الأخير", "Alt + Left Arrow"},
    {"BtnClose", "اغلاق", "Ctrl + F4"},
};
} // namespace

TFrmSingleTable::TFrmSingleTable(QWidget *AOwner) : TBaseForm(AOwner)
{
    // A closed window deletes itself, so nobody may keep using its pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    FButtonsPanel = new QWidget(ClientArea());
    FButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    auto *bl = new QHBoxLayout(FButtonsPanel);
    bl->setContentsMargins(2, 2, 2, 2);
    bl->setSpacing(1);
    for (const TButtonDef &d : ButtonDefs) {
        // A narrow spacer goes in front of each of these three buttons to part the groups. The
        // spacers get names of their own so that HidePrintButton can find them.
        if (QByteArray(d.Name) == "BtnFirst" || QByteArray(d.Name) == "BtnClose" || QByteArray(d.Name) == "BtnPrint") {
            auto *sp = new QWidget(FButtonsPanel);
            sp->setObjectName(QByteArray(d.Name) == "BtnFirst" ? QStringLiteral("BtnSp1")
                              : QByteArray(d.Name) == "BtnPrint" ? QStringLiteral("BtnSp2")
                                                                  : QStringLiteral("BtnSp3"));
            sp->setFixedWidth(8);
            bl->addWidget(sp);
        }
        auto *b = new QToolButton(FButtonsPanel);
        b->setObjectName(QLatin1String(d.Name));
        b->setText(QString::fromUtf8(d.Caption));
        b->setToolTip(QLatin1String(d.Hint));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(24);
        // A click on a button leaves the focus in the field being edited, so the field is not left
        // just because the mouse was used.
        b->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(b);
        FButtons.push_back(b);
    }
    bl->addStretch(1);
    Button(QStringLiteral("BtnScanPal"))->hide();
    outer->addWidget(FButtonsPanel);
    FBody = new QWidget(ClientArea());
    FBody->setObjectName(QStringLiteral("Body"));
    outer->addWidget(FBody, 1);

    // Button() gives null for a name that is not in ButtonDefs, so each name below must match the
    // table letter for letter.
    auto on = [this](const char *name, std::function<void()> fn) {
        connect(Button(QLatin1String(name)), &QToolButton::clicked, this, [fn = std::move(fn)] { fn(); });
    };
    on("BtnClose", [this] { close(); });
    // The numbers are cast to TMoveType in DoMove: 0 first, 1 previous, 2 next, 3 last. DoAltKey
    // uses the same ones.
    on("btnLast", [this] { DoMove(3); });
    on("btnNext", [this] { DoMove(2); });
    on("BtnGoto", [this] { DoGoto(); });
    on("BtnPrev", [this] { DoMove(1); });
    on("BtnFirst", [this] { DoMove(0); });
    on("BtnFind", [this] { DoFind(); });
    on("BtnPrint", [this] { DoPrint(); });
    on("BtnDelete", [this] { DoDelete(); });
    on("BtnSave", [this] { DoSave(); });
    on("BtnUndo", [this] { DoUndo(); });
    on("BtnNew", [this] { DoNew(); });
    CreateStatusPanel(100);
    setMinimumWidth(520);
    resize(qMax(width(), 580), height());
}

TFrmSingleTable::~TFrmSingleTable()
{
    // Both handlers on the table capture this window. If the table outlives it, a handler left in
    // place would run on a destroyed object.
    if (FWorkTable) {
        FWorkTable->OnError = TableOldOnError;
        FWorkTable->OnBeforeDeActivate = nullptr;
        // Detached both ways: the table and the bounder may go in either order after this.
        if (FBounder && FBounder->RecordSet() == FWorkTable)
            FBounder->SetRecordSet(nullptr);
    }
}

void TFrmSingleTable::FormCreate()
{
    if (AppBaseHelper)
        DontScale = !AppBaseHelper->GetFormsScale();
    ReadCaptions();
    AfterCreateForm();
    // Comes after AfterCreateForm, so that whatever it sets up can already count when the find and
    // print buttons are enabled.
    UpdateToolButtons();
}

// A custom print id is enough by itself. Without one the window needs at least one report column
// and an installed list hook.
bool TFrmSingleTable::CanPrintList()
{
    return GetCustomPrintId() != 0 || (GetRepFldsCount() > 0 && ListPrintHook);
}

void TFrmSingleTable::UpdateToolButtons()
{
    Button(QStringLiteral("BtnFind"))->setEnabled(CanFind());
    Button(QStringLiteral("BtnPrint"))->setEnabled(CanPrintList() && IsPremPrint());
}

// By default the report column number is taken directly as the table's field number. A window
// whose columns are arranged otherwise has to override this.
void TFrmSingleTable::RepReadDataField(qint64 Row, int Field, QString &Text)
{
    Text = FWorkTable ? FWorkTable->RowFieldValue(Row, Field).toString() : QString();
}

QToolButton *TFrmSingleTable::Button(const QString &Name) const
{
    for (QToolButton *b : FButtons)
        if (b->objectName() == Name)
            return b;
    return nullptr;
}

void TFrmSingleTable::ReadCaptions()
{
    for (QToolButton *b : FButtons) {
        const QString t = GText(b->objectName(), QString());
        if (!t.isNull())
            b->setText(t);
    }
}

void TFrmSingleTable::LangChanged()
{
    TBaseForm::LangChanged();
    // The navigation buttons follow the reading direction.
    auto *bl = static_cast<QHBoxLayout *>(FButtonsPanel->layout());
    bl->setDirection(FLang == loArabic ? QBoxLayout::LeftToRight : QBoxLayout::LeftToRight);
    ReadCaptions();
    // An open window's record status ("New") in the new language too.
    if (FWorkTable)
        ShowRecordStatus();
}

// KeyField is the column that BeforeLeaveControl searches for the text of KeyControl. Call this
// once per table: a second call with the same table would save the window's own error handler as
// the old one, and TableError would then call itself without end.
void TFrmSingleTable::SetBasicData(TAbstractTable *Table, QLineEdit *KeyControl, quint8 KeyField)
{
    FWorkTable = Table;
    FKeyControl = KeyControl;
    FKeyField = KeyField;
    if (Table) {
        TableOldOnError = Table->OnError;
        Table->OnError = [this](QObject *, int ErrNo, const QString &ErrMsg, bool &Cancel) {
            TableError(ErrNo, ErrMsg, Cancel);
        };
        // Another window's statement may meet the server gone: the connection made again
        // closes this table too, and with it would empty what was typed here and not saved.
        Table->OnBeforeDeActivate = [this](QObject *) { KeepEditOnConnectionLoss(); };
    }
    // Nothing has been typed yet, so CheckSaveData must not ask until a record is shown, moved to
    // or added.
    FirstMove = true;
}

// The handler the table had before this window still decides about Cancel; without one Cancel
// stays as it came.
void TFrmSingleTable::TableError(int ErrNo, const QString &ErrMsg, bool &Cancel)
{
    if (TableOldOnError)
        TableOldOnError(FWorkTable, ErrNo, ErrMsg, Cancel);
}

// Code tells what happened to the record whose id is Value: 1 deleted, 2 added, 3 changed. A
// message id of 0 keeps the window silent.
void TFrmSingleTable::SendAppMsg(int Code, qint64 Value)
{
    if (FNotifyMsgId > 0)
        TAppBaseEngine::SendAppMsg(FNotifyMsgId, Code, Value);
}

void TFrmSingleTable2::SendAppMsg(int Code, qint64 Value)
{
    // The cache hears of the change before the message goes out, so a receiver that asks for the
    // cached list does not come ahead of it.
    if (NotifyMsgId() > 0)
        CacheManager().OnCacheModifyEvent(quint32(NotifyMsgId()));
    TFrmSingleTable::SendAppMsg(Code, Value);
}

bool TFrmSingleTable::DoAskNew()
{
    return MsgBox(GText(QStringLiteral("MsgAddNew1")), {msbYes, msbNo}, msiQuestion) == msbYes;
}

bool TFrmSingleTable::IsNewRecord() const
{
    return FWorkTable && FWorkTable->TableState() == tsAddNew;
}

// True means the caller may leave the record. Yes passes on the result of DoSave, so a failed save
// keeps the user on the record; No lets the caller go on without saving; Cancel stops it.
bool TFrmSingleTable::CheckSaveData()
{
    if (FirstMove || !IsModified())
        return true;
    switch (MsgBox(GText(QStringLiteral("SaveMsg")), {msbYes, msbNo, msbCancel}, msiQuestion)) {
    case msbYes:
        return DoSave();
    case msbNo:
        return true;
    default:
        return false;
    }
}

bool TFrmSingleTable::IsModified()
{
    // No row shown and none being added (an empty list, or a list filtered past the record
    // just saved): there is nothing to save.
    if (!FWorkTable || (!IsNewRecord() && FWorkTable->GetRowCount() == 0))
        return false;
    // With automatic codes, text typed over the code of an existing record is only a search. The
    // real code goes back into the control before the comparison, or the search text would count
    // as a change.
    if (IsAutoCode() && !IsNewRecord() && FKeyControl)
        FKeyControl->setText(FOurCode);
    return FWorkTable->DataModified();
}

// Appends a row, fills in the defaults and puts the focus where typing starts. False when the user
// cancels the question about the old record, lacks the permission to add, or the append fails.
bool TFrmSingleTable::DoNew()
{
    if (!CheckSaveData() || !IsPremAdd())
        return false;
    bool ok = false;
    if (FWorkTable) {
        // Where DoUndo returns to when the new record is given up.
        BeforeNewRecNo = FWorkTable->RecordNo();
        ok = FWorkTable->Append();
    }
    if (ok) {
        NewRecordDefaults();
        // Has to follow NewRecordDefaults, so that the defaults belong to the row as it started
        // and do not pass for something the user typed.
        FWorkTable->KeepNewRowAsStarted();
        // What the user types into the new record from here on is a change to ask about on
        // leaving, also in a window that has not moved to a record yet.
        FirstMove = false;
    }
    ShowDbError(ok);
    if (ok)
        PutFocusAfterNew();
    ShowRecordStatus();
    return ok;
}

// Proposes a code for a record being added and does nothing for existing records, automatic codes
// or an empty Code. The text is selected so that typing replaces it.
void TFrmSingleTable::StartNewCode(const QString &Code)
{
    if (!FKeyControl || !FWorkTable || !IsNewRecord() || IsAutoCode() || Code.isEmpty())
        return;
    FWorkTable->SetNewRowValue(FKeyField, Code);
    FKeyControl->setText(Code);
    FKeyControl->selectAll();
}

void TFrmSingleTable::PutFocusAfterNew()
{
    // An automatic code is not typed, so the focus goes to the name in the window's language. If
    // the window has no such field, the key control gets it after all.
    if (IsAutoCode()) {
        const QString n = FLang == loArabic ? QStringLiteral("EdtNameA") : QStringLiteral("EdtNameL");
        if (auto *w = findChild<QWidget *>(n)) {
            w->setFocus();
            return;
        }
    }
    if (FKeyControl)
        FKeyControl->setFocus();
}

void TFrmSingleTable::DoNotifySaved()
{
    MsgBox(GText(QStringLiteral("MsgSaved")), {msbOk}, msiInformation);
}

// Needs a table; DoSave has checked that. On failure it logs the error and chooses the message.
// For error 1062 the text stays empty, which leaves the telling to ShowDbError.
bool TFrmSingleTable::DoActualSave()
{
    if (FWorkTable->Update())
        return true;
    TAbstractDbEngine *e = FWorkTable->DbEngine();
    const int no = e ? e->ErrorNo() : FWorkTable->ErrorNo();
    const QString msg = e ? e->ErrorMsg() : QString();
    if (AppBaseHelper) {
        QJsonObject o{{QStringLiteral("t"), QStringLiteral("2")},
                      {QStringLiteral("s"), objectName() + QStringLiteral(".Save")},
                      {QStringLiteral("db"), e ? e->CurrentDb() : QString()},
                      {QStringLiteral("errorCode"), QString::number(no)},
                      {QStringLiteral("errorMsg"), msg},
                      {QStringLiteral("sql"), QString()}};
        AppBaseHelper->LogMsg(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    // A duplicate code gets its own message from ShowDbError. A lost connection (also one
    // made again meanwhile, which leaves no error behind) leaves the edit in the window.
    // A connection made again closed the table: that is how a lost one shows here.
    const bool lost = TAppBaseHelper::IsConnectionError(no) || (no == 0 && !FWorkTable->Active());
    QString text;
    if (AppBaseHelper && lost)
        text = AppBaseHelper->SaveLostText(msg);
    else if (no == 0)
        text = GText(QStringLiteral("MsgNotSaved"), QStringLiteral("The record was not saved."),
                     QStringLiteral("لم يتم حفظ السجل."))
               + (msg.isEmpty() ? QString() : QStringLiteral("\\n") + msg);
    else if (no != 1062)
        text = AppBaseHelper ? AppBaseHelper->ServerErrorText(no, msg) : QStringLiteral("%1 \n %2").arg(QString::number(no), msg);
    // A save inside a transaction (a window that writes more than its row) tells of its
    // failure once the transaction has ended.
    if (!text.isEmpty()) {
        // The text is captured by value because the message may run after this method has
        // returned.
        if (e)
            e->AfterTransaction([text] { MsgError(text); });
        else
            MsgError(text);
    }
    return false;
}

bool TFrmSingleTable::SaveRefusedWhileServerAway()
{
    if (!FWorkTable || FWorkTable->Active())
        return false;
    // A server that is back meanwhile is reached again here, and the save goes on as usual.
    TAbstractDbEngine *e = FWorkTable->DbEngine();
    // The ping is tried only when the engine reports no connection. If it gets an answer the save
    // is not refused, although the table was found closed.
    if (!e || e->Connected() || e->Ping())
        return false;
    if (AppBaseHelper)
        MsgError(AppBaseHelper->SaveLostText(QString()));
    return true;
}

// The order matters: the typed values are kept, then validated, then code and id are drawn inside
// a transaction, then the row is written, and only after the commit are other windows told. False
// covers a refusal, nothing to save and a failed write alike.
bool TFrmSingleTable::DoSave()
{
    if (SaveRefusedWhileServerAway())
        return false;
    if (!FWorkTable || (AppBaseHelper && !AppBaseHelper->CheckPrem(poClosedDb, FPremissions)) || !IsModified())
        return false;
    // Read before the update, because a row that has been written is no longer in the adding state
    // that IsNewRecord tests.
    const bool isNew = IsNewRecord();
    if (!isNew && !IsPremModify())
        return false;
    // Field 0 holds the record's id. It is marked read-only when the server numbers the rows
    // itself and the window draws no id of its own.
    if (FKeyControl)
        FWorkTable->SetReadOnlyFlag(0, !UseNewId() && IsAutoIncId());
    // What was typed is kept before the first statement: a connection lost on the way closes
    // the table, and with it empties the controls.
    KeepEdit(isNew);
    // While this is set KeepEditOnConnectionLoss does nothing, so the copy made just above is not
    // replaced by one of emptied controls. The old value returns on every way out.
    const QScopedValueRollback<bool> saving(FSaving, true);
    if (!ValidateData()) {
        // Validation may query the table for a taken code, so the connection can be lost here too,
        // before anything is written.
        if (!FWorkTable->Active())
            RestoreEdit();
        return false;
    }
    // A code or id drawn here and the row that uses it belong to one transaction, so the guard is
    // opened before NewCode and NewId run.
    const bool inTrans = UseNewId() || IsAutoCode();
    std::unique_ptr<TTransactionGuard> guard;
    if (inTrans)
        guard = std::make_unique<TTransactionGuard>(FWorkTable->DbEngine());
    if (IsAutoCode() && FKeyControl && isNew) {
        NewCode(FOurCode);
        FKeyControl->setText(FOurCode);
    }
    QLineEdit *idControl = GetIdControl();
    if (UseNewId() && isNew && idControl) {
        // The id goes into the control for the user and into field 0 for the row.
        const qint64 id = NewId();
        idControl->setText(QString::number(id));
        FWorkTable->SetFieldValue(0, id);
    }
    bool ok = DoActualSave();
    // A failed update that left the table open keeps the typed values in the controls; only a
    // closed table needs them put back.
    if (!ok && !FWorkTable->Active())
        RestoreEdit();
    if (ok)
        FPendingEdit = TPendingEdit();
    // From here on ok also stands for the commit. The comma expression rolls back and yields
    // false, so a failed write never turns into success.
    if (guard)
        ok = ok ? guard->Commit() : (guard->RollBack(), false);
    LastAddNewId_ = 0;
    if (isNew) {
        if (ok) {
            // An id given by the server is read from the saved row, and from the connection's last
            // inserted id if the row still shows 0. Otherwise the id was put into the control
            // above and is taken from there.
            if (IsAutoIncId() || !idControl) {
                LastAddNewId_ = FWorkTable->GetFieldValue(0).toLongLong();
                if (LastAddNewId_ == 0)
                    LastAddNewId_ = FWorkTable->LastInsertedId();
            } else {
                LastAddNewId_ = idControl->text().toLongLong();
            }
            if (idControl)
                idControl->setText(QString::number(LastAddNewId_));
            if (IsAutoCode() && FKeyControl)
                FKeyControl->setText(FOurCode);
        } else {
            // The drawn id and code belong to the failed attempt, so they are taken off the
            // screen; the next save draws new ones.
            if (UseNewId() && idControl)
                idControl->setText(QStringLiteral("0"));
            if (IsAutoCode() && FKeyControl)
                FKeyControl->clear();
        }
    }
    if (ok) {
        RefreshCode();
        // The message carries the saved record's id itself: receivers run later, when the
        // window may have saved another record or be gone.
        SendAppMsg(isNew ? 2 : 3, isNew ? LastAddNewId_ : FWorkTable->GetFieldValue(0).toLongLong());
        ShowRecordStatus();
        DoNotifySaved();
        // When BeforeLeaveControl has just jumped to another record, it has already seen to the
        // focus and selection of the key field.
        if (FKeyControl && !FLeaveHandled)
            FKeyControl->setFocus();
    }
    ShowRecordStatus();
    ShowDbError(ok);
    return ok;
}

// The checks run in order: code, Arabic name, duplicate code, number fields. The first that fails
// warns, puts the focus on its field and ends the save, so the user sees one message at a time.
bool TFrmSingleTable::ValidateData()
{
    QLineEdit *code = FKeyControl ? FKeyControl.data() : findChild<QLineEdit *>(QStringLiteral("EdtCode"));
    // An empty code is accepted with automatic codes, because DoSave draws the code only after
    // this check.
    if (code && code->text().isEmpty() && !IsAutoCode()) {
        MsgWarn(GText(QStringLiteral("NoCode")));
        code->setFocus();
        return false;
    }
    if (auto *n = findChild<QLineEdit *>(QStringLiteral("EdtNameA"))) {
        if (n->text().isEmpty()) {
            MsgWarn(GText(QStringLiteral("NoNameA")));
            n->setFocus();
            return false;
        }
    }
    // A code another record holds is refused here in words, not by the server's unique key.
    if (code && !code->text().trimmed().isEmpty() && !(IsAutoCode() && IsNewRecord())
        && CodeTaken(code->text().trimmed())) {
        // FieldLabel answers with the object name when no label is tied to the field. In that case
        // the label standing beside the key control is used.
        QString label = FieldLabel(code);
        if (label == code->objectName())
            GetKeyControlLabel(label);
        label = label.remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
        MsgWarn(GText(QStringLiteral("CodeTaken"),
                      QStringLiteral("The %1 \"%2\" is already used by another record of this kind (hidden system "
                                     "records count too): type another one."),
                      QStringLiteral("%1 \"%2\" مستخدم لسجل آخر من النوع نفسه (وتُحسب سجلات النظام المخفية): أدخل قيمة "
                                     "أخرى."))
                    .arg(label, code->text().trimmed()));
        code->setFocus();
        code->selectAll();
        return false;
    }
    // A number field that holds no number is refused, never saved as 0. Hidden edits (a
    // grid's cell editors waiting for their cell) are no fields the user could correct.
    for (TMyCustomEdit *e : findChildren<TMyCustomEdit *>()) {
        if (!TMyCustomEdit::IsNumberFilter(e->FilterType()) || !e->isEnabled() || !e->isVisibleTo(this))
            continue;
        bool ok = false;
        // Read with the C locale, so the decimal sign is a point whatever the user's settings:
        // "12.5" passes, while an empty field is not a number.
        QLocale::c().toDouble(e->text().trimmed(), &ok);
        if (!CheckNumberField(e, ok))
            return false;
    }
    return true;
}

// The caption of the label whose buddy is Field, without the shortcut mark and colon. Falling back
// to the object name is a signal that ValidateData tests for.
QString TFrmSingleTable::FieldLabel(QWidget *Field) const
{
    if (!Field)
        return QString();
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == Field)
            return l->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
    return Field->objectName();
}

// Hands Valid back, and on false also names the field, focuses it and selects its text, so a
// caller only has to stop.
bool TFrmSingleTable::CheckNumberField(QWidget *Field, bool Valid)
{
    if (Valid)
        return true;
    MsgWarn(GText(QStringLiteral("NotANumber"), QStringLiteral("The value of \"%s\" is not a valid number"),
                  QStringLiteral("قيمة \"%s\" ليست رقماً صحيحاً"))
                .replace(QStringLiteral("%s"), FieldLabel(Field)));
    Field->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(Field))
        e->selectAll();
    return false;
}

bool TFrmSingleTable::DoDelete()
{
    // A record still being added has no stored row to delete; DoUndo is the way to drop it.
    if (!IsPremDelete() || !FWorkTable || IsNewRecord())
        return false;
    if (MsgBox(GText(QStringLiteral("MsgDel")), {msbYes, msbNo}, msiQuestion) != msbYes)
        return false;
    // Taken before the delete, while the row is still the current one; the message to other
    // windows needs it.
    const qint64 id = FWorkTable->GetFieldValue(0).toLongLong();
    const bool ok = FWorkTable->Delete();
    if (ok) {
        // Only an id that fits a signed 32-bit integer is announced. The delete itself stands
        // either way.
        if (id <= 2147483647)
            SendAppMsg(1, id);
        RefreshCode();
    }
    ShowDbError(ok);
    ShowRecordStatus();
    return ok;
}

void TFrmSingleTable::DoUndo()
{
    if (!FWorkTable)
        return;
    // Asked before Undo, which ends the adding state. A negative BeforeNewRecNo means there was no
    // row to go back to.
    const bool wasNew = IsNewRecord();
    FWorkTable->Undo();
    if (wasNew && BeforeNewRecNo >= 0)
        FWorkTable->MoveTo(BeforeNewRecNo);
    RefreshCode();
    ShowRecordStatus();
}

bool TFrmSingleTable::CanPrintTable() const
{
    return FWorkTable && FWorkTable->Active();
}

// A custom print design goes before the general list print. Without a design and without a list
// hook nothing is printed and the answer is false.
bool TFrmSingleTable::DoPrint()
{
    if (!IsPremPrint() || !CanPrintTable())
        return false;
    if (const int id = GetCustomPrintId())
        return CustomPrint(id);
    return ListPrintHook ? ListPrintHook(this) : false;
}

bool TFrmSingleTable::CustomPrint(int Id)
{
    if (Id == 0 || !MyActualDoPrint(Id))
        return false;
    PrintPrepare();
    const bool shown = DoDisplayReport();
    RefreshStatus();
    return shown;
}

// Loads the design through the hook and prepares the report without showing it; CustomPrint does
// the showing. A false from Load ends the print before BeforeActualPrint runs.
bool TFrmSingleTable::MyActualDoPrint(int RepId)
{
    if (RepId == 0 || !IsPremPrint() || !CanPrintTable() || !DesignPrintHooks.Load)
        return false;
    if (!DesignPrintHooks.Load(this, RepId, GetPrintOption()))
        return false;
    BeforeActualPrint();
    PrintPrepare();
    return true;
}

void TFrmSingleTable::PrintPrepare()
{
    if (MyBaseReport && DesignPrintHooks.SetDirection)
        DesignPrintHooks.SetDirection(this, Lang() == loArabic);
}

bool TFrmSingleTable::DoDisplayReport()
{
    return MyBaseReport && DesignPrintHooks.Display && DesignPrintHooks.Display(this);
}

QString TFrmSingleTable::RepReadTextField(int FieldCode)
{
    Q_UNUSED(FieldCode);
    return {};
}

void TFrmSingleTable::GetRepPageData(int &Kind, double &Width, double &Height, double &HeaderHeight, double &FooterHeight)
{
    Kind = 0;
    Width = 210;
    Height = 297;
    HeaderHeight = 22;
    FooterHeight = 16;
}

qint64 TFrmSingleTable::GetRepTableRowCount() { return FWorkTable ? FWorkTable->RowCount() : 0; }

void TFrmSingleTable::RefreshStatus()
{
    if (GlobalStatusBar1())
        GlobalStatusBar1()->update();
}

// The dialog is made on first use and kept for later ones. Chosen is written even when the user
// cancels, so the result must be checked before it is used.
bool TFrmSingleTable::SelectRecord(int Max, int Current, int &Chosen)
{
    if (!FGotoDlg)
        FGotoDlg.reset(MakeForm<TFrm_GotoRecord>(nullptr));
    FGotoDlg->SetRecordData(Current, Max);
    const bool ok = FGotoDlg->exec() == QDialog::Accepted;
    Chosen = FGotoDlg->GetRecord();
    return ok;
}

void TFrmSingleTable::DoGoto()
{
    // With fewer than two rows there is nowhere to go.
    if (!FWorkTable || FWorkTable->GetRowCount() < 2)
        return;
    int chosen = 0;
    // A cancelled dialog leaves the window where it was.
    if (SelectRecord(int(FWorkTable->GetRowCount()), int(FWorkTable->RecordNo()) + 1, chosen))
        GotoRecord(chosen);
}

// Index counts from 0. When the user cancels the question about saving or the move fails, the
// window stays on its record, and code and status are simply read again.
void TFrmSingleTable::GotoRecord(qint64 Index)
{
    if (!FWorkTable)
        return;
    if (CheckSaveData() && FWorkTable->MoveTo(Index))
        FirstMove = false;
    RefreshCode();
    ShowRecordStatus();
}

// Direction must be a valid TMoveType value, since it is cast unchecked. The code is remembered
// anew only after a move that worked.
void TFrmSingleTable::DoMove(int Direction)
{
    if (!FWorkTable)
        return;
    if (!CheckSaveData())
        return;
    if (FWorkTable->DoMove(TMoveType(Direction))) {
        RefreshCode();
        FirstMove = false;
    }
    ShowRecordStatus();
}

// Finds the label by position, for windows that set no buddy: the first label whose top is at most
// half the edit's height away. For an edit at 40 with height 24 that means a top from 28 to 52.
// Text keeps its shortcut mark and colon, and is empty when nothing matches.
void TFrmSingleTable::GetKeyControlLabel(QString &Text)
{
    Text.clear();
    if (!FKeyControl)
        return;
    QWidget *p = FKeyControl->parentWidget();
    const int top = FKeyControl->y(), half = FKeyControl->height() / 2;
    for (QObject *o : p->children()) {
        auto *l = qobject_cast<QLabel *>(o);
        if (l && qAbs(l->y() - top) <= half) {
            Text = l->text();
            return;
        }
    }
}

// Automatic codes need a setting name, a key control and the stored value "1"; anything else means
// that the user types the codes.
bool TFrmSingleTable::IsAutoCode()
{
    return !FAuoCodeSetting.isEmpty() && FKeyControl && AppBaseHelper &&
           AppBaseHelper->SettingValue(FAuoCodeSetting) == QStringLiteral("1");
}

void TFrmSingleTable::ShowRecordStatus()
{
    QString s;
    // Rows count from 0 and the panel from 1, so the first of 12 rows reads "1 / 12".
    if (IsNewRecord())
        s = GText(QStringLiteral("StatusNew"), QStringLiteral("New"), QStringLiteral("جديد"));
    else if (FWorkTable && FWorkTable->GetRowCount() > 0)
        s = QStringLiteral("%1 / %2").arg(QString::number(FWorkTable->RecordNo() + 1),
                                          QString::number(FWorkTable->GetRowCount()));
    else
        s = QStringLiteral("0 / 0");
    DisplayStatusMsg(2, s);
}

// Stays silent when the engine holds no error, for instance after a save refused by a check. Error
// 1062, the duplicate key of MySQL, is told with the label of the key control; without a key
// control it goes the general way.
void TFrmSingleTable::ShowDbError(bool Ok)
{
    if (Ok || !FWorkTable)
        return;
    TAbstractDbEngine *e = FWorkTable->DbEngine();
    const int no = e ? e->ErrorNo() : 0;
    if (no == 0)
        return;
    if (no == 1062 && FKeyControl) {
        QString label;
        GetKeyControlLabel(label);
        MsgError(FLang == loArabic ? label + QStringLiteral(" مكرر") : QStringLiteral("Duplicated ") + label);
        FKeyControl->setFocus();
        return;
    }
    if (AppBaseHelper)
        AppBaseHelper->DbMsgLastError();
}

// Remembers the code of the record on show. IsModified and BeforeLeaveControl put it back when
// codes are automatic, so it has to be refreshed after each move, save or undo.
void TFrmSingleTable::RefreshCode()
{
    if (FKeyControl)
        FOurCode = FKeyControl->text();
}

void TFrmSingleTable::HidePrintButton()
{
    Button(QStringLiteral("BtnPrint"))->hide();
    if (!Button(QStringLiteral("BtnScanPal"))->isVisible())
        for (const char *n : {"BtnSp1", "BtnSp2"})
            if (auto *w = FButtonsPanel->findChild<QWidget *>(QLatin1String(n)))
                w->hide();
}

// Replaces any earlier copy. An existing record is remembered by its id in field 0, not by its row
// number, which can differ once the table is read again.
void TFrmSingleTable::KeepEdit(bool IsNew)
{
    FPendingEdit = TPendingEdit();
    if (!FBounder || !FWorkTable)
        return;
    FPendingEdit.IsNew = IsNew;
    if (!IsNew)
        FPendingEdit.Key = FWorkTable->GetFieldValue(0);
    for (TBoundItem &i : FBounder->Items()) {
        // An item without a control still adds an empty value, because RestoreEdit matches values
        // and items by position.
        QVariant v;
        if (i.BoundControl)
            FBounder->GetControlData(i.BoundControl, v);
        FPendingEdit.Values.push_back(v);
    }
}

// Runs just before the table closes, while the controls still hold what was typed. An engine that
// is still connected means the table is being closed on purpose.
void TFrmSingleTable::KeepEditOnConnectionLoss()
{
    // A save under way keeps its own edit first; a table closed on purpose keeps nothing.
    if (FSaving || !FWorkTable || !FWorkTable->DbEngine() || FWorkTable->DbEngine()->Connected())
        return;
    if (!FWorkTable->DataModified())
        return;
    KeepEdit(IsNewRecord());
    // Put back by DbReconnected once the table can be read again.
    FPendingEdit.Active = true;
}

// Needs a bounder and kept values. It opens the table if necessary, goes to the record and writes
// the kept values into the controls. False with Active set means the server is still away;
// DbReconnected tries again later.
bool TFrmSingleTable::RestoreEdit()
{
    if (!FBounder || !FWorkTable || FPendingEdit.Values.empty())
        return false;
    FPendingEdit.Active = true;
    if (!FWorkTable->Active()) {
        if (!FWorkTable->DbEngine() || !FWorkTable->DbEngine()->Connected())
            return false;
        FWorkTable->Activate();
        if (!FWorkTable->Active())
            return false;
    }
    // A table that was closed left its controls unbound.
    FBounder->SetEnabled(true);
    if (FPendingEdit.IsNew) {
        // Undoing the restored new record leads to the last row. An empty table gives -1, which
        // DoUndo takes as no row.
        BeforeNewRecNo = FWorkTable->GetRowCount() - 1;
        FWorkTable->Append();
    } else {
        const qint64 row = FWorkTable->Find(0, FPendingEdit.Key);
        if (row >= 0)
            FWorkTable->MoveTo(row);
    }
    // The kept values are the controls' own texts: no conversion from field values.
    TBounder::TBoundEvent put = std::move(FBounder->OnBoundPut);
    // The handler is set aside so that it cannot alter the kept texts on their way in, and
    // returned right after the loop.
    FBounder->OnBoundPut = nullptr;
    std::vector<TBoundItem> &items = FBounder->Items();
    for (size_t n = 0; n < items.size() && n < FPendingEdit.Values.size(); ++n)
        if (items[n].BoundControl)
            FBounder->PutControlData(items[n].BoundControl, FPendingEdit.Values[n]);
    FBounder->OnBoundPut = std::move(put);
    // Dropped only now that the values are back in the controls; the earlier exits keep them for
    // another try.
    FPendingEdit = TPendingEdit();
    // The restored text is unsaved, so leaving the record must ask about it.
    FirstMove = false;
    ShowRecordStatus();
    return true;
}

void TFrmSingleTable::DbReconnected()
{
    // A table that could not be read while the server was away is read now; one that shows
    // rows is read again unless an edit is under way, which stays as typed.
    if (!FWorkTable)
        return;
    // Comes first, because RestoreEdit opens the table itself and the plain reload below would
    // leave the typed values out.
    if (FPendingEdit.Active) {
        RestoreEdit();
        return;
    }
    if (!FWorkTable->Active()) {
        FWorkTable->Activate();
        if (!FWorkTable->Active())
            return;
        if (FBounder)
            FBounder->SetEnabled(true);
        // No row was remembered for a table that was closed without an edit, so the window shows
        // the last one.
        if (FWorkTable->GetRowCount() > 0)
            FWorkTable->Last();
    } else if (!IsNewRecord() && !FWorkTable->DataModified()) {
        // Read before the reload, which may shift the rows; the record is then looked up again by
        // its id.
        const QVariant key = FWorkTable->GetFieldValue(0);
        FWorkTable->ReloadData();
        const qint64 row = FWorkTable->Find(0, key);
        if (row >= 0)
            FWorkTable->MoveTo(row);
    } else {
        return;
    }
    if (FBounder)
        FBounder->PutData();
    RefreshCode();
    ShowRecordStatus();
}

void TFrmSingleTable::DoCtrlKey(int Key)
{
    switch (Key) {
    case 'D': DoDelete(); break;
    case 'F':
        // The key works even when the find button is disabled, so the condition is tested again
        // here. DoPrint and the editing methods do their own checks.
        if (CanFind())
            DoFind();
        break;
    case 'G': DoGoto(); break;
    case 'N': DoNew(); break;
    case 'P': DoPrint(); break;
    case 'S': DoSave(); break;
    case 'U': DoUndo(); break;
    default: TBaseForm::DoCtrlKey(Key);
    }
}

void TFrmSingleTable::DoAltKey(int Key)
{
    switch (Key) {
    // The arrows follow the right-to-left reading of the Arabic design: Right goes to the first
    // record and Left to the last, as the button hints say.
    case VK::Right: DoMove(0); break;
    case VK::Up: DoMove(1); break;
    case VK::Down: DoMove(2); break;
    case VK::Left: DoMove(3); break;
    case 'P': DoSilentPrint(); break;
    default: TBaseForm::DoAltKey(Key);
    }
}

// Leaving the key control works as a search for the typed code. A code held by another row moves
// the window there, an unknown one offers a new record, and the record's own code changes nothing.
void TFrmSingleTable::BeforeLeaveControl(QWidget *Control, bool &Cancel)
{
    Cancel = false;
    FLeaveHandled = false;
    if (!FKeyControl || Control != FKeyControl || !FWorkTable || FWorkTable->GetRowCount() == 0)
        return;
    const QString text = FKeyControl->text().trimmed();
    if (text.isEmpty())
        return;
    const qint64 row = FWorkTable->Find(FKeyField, text);
    if (row < 0) {
        // An unknown code is just what a new record needs, so it stays.
        if (IsNewRecord())
            return;
        if (IsAutoCode()) {
            // With automatic codes the user cannot choose a code, so a failed search only brings
            // back the record's own.
            FKeyControl->setText(FOurCode);
            return;
        }
        if (MsgBox(GText(QStringLiteral("NoSrchRes")) + QStringLiteral("\n\n") + GText(QStringLiteral("MsgAddNew1")),
                   {msbYes, msbNo}, msiQuestion) == msbYes) {
            // The typed code is what the user wants the new record to carry.
            FWorkTable->Undo();
            // Keeps DoNew from asking about saving: the user has just agreed to a new record and
            // the old edit is undone.
            FirstMove = true;
            if (DoNew())
                FKeyControl->setText(text);
        }
        return;
    }
    // Undo drops what was typed, including a record being added, before the move. Cancel keeps the
    // focus in the key control, and FLeaveHandled tells DoSave not to set it again.
    if (row != FWorkTable->RecordNo()) {
        FWorkTable->Undo();
        FWorkTable->MoveTo(row);
        ShowRecordStatus();
        Cancel = true;
        FLeaveHandled = true;
        FKeyControl->selectAll();
        FOurCode = FKeyControl->text();
    }
}

void TFrmSingleTable::showEvent(QShowEvent *e)
{
    // Shown, the window has its record in place: from now on what the user types into it is
    // a change to ask about on leaving, whether the window opened by moving to its record or
    // by putting the table's row into its controls.
    FirstMove = false;
    TBaseForm::showEvent(e);
}

void TFrmSingleTable::closeEvent(QCloseEvent *e)
{
    // An ignored close event leaves the window open, and so also keeps it from being deleted by
    // its delete-on-close attribute.
    if (!CheckSaveData()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}
