/*
 * Builds two master-data windows: one records executed project works with a grid of detail lines,
 * the other edits contractors. In the works window the table's events drive the lines: a move
 * reloads them through the engine, an append clears them, and the grid's callbacks read and edit
 * LstDetails directly. Stored lines that are deleted wait in LstDeleted until a save. IsModified
 * has to run before DoActualSave, which uses the flags it sets to decide what is written. FSaving
 * and FKeepLines keep table events from discarding the lines during a save and after a failed one.
 */
#include "accounts/forms/FrmProjects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Puts a label and an edit of type E in columns 0 and 1 of one grid row. The label comes back
// through the reference and the edit as the result. The label texts in LoadFormStrings are keyed
// by the object names set here, so the two must agree.
template <class E>
E *pjLabeled(QGridLayout *G, QWidget *Parent, int Row, const char *Name, QLabel *&Label, const char *LabelName,
             int MaxLength)
{
    Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(LabelName));
    auto *e = new E(Parent);
    e->setObjectName(QLatin1String(Name));
    // A MaxLength of 0 or less leaves the edit's own default limit in place.
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    G->addWidget(Label, Row, 0);
    G->addWidget(e, Row, 1);
    return e;
}

// A quantity as a decimal number without trailing zeros.
QString qtyText(Money Qty)
{
    QString s = Qty.toString();
    // Only text with a decimal point is trimmed, so "100" keeps its zeros. "12.50" becomes "12.5",
    // and "12.00" loses first its zeros and then the point, giving "12".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

} // namespace

// ---- the actions window -------------------------------------------------------------------

TAcc_FrmCCAction::TAcc_FrmCCAction(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCCAction"));
    setWindowTitle(QStringLiteral("تسجيل الأعمال المنفذة للمشروعات"));
    auto *outer = new QVBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = pjLabeled<TMyEdit>(g, GroupBox1, 0, "EdtCode", Label1, "Label1", 30);
    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    EdtDate = new TDateInput(GroupBox1);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    EdtDate->SetAllowNullDate(true);
    g->addWidget(Label2, 1, 0);
    g->addWidget(EdtDate, 1, 1);
    EdtDateNo = new QLineEdit(GroupBox1);
    EdtDateNo->setObjectName(QStringLiteral("EdtDateNo"));
    EdtDateNo->hide();
    outer->addWidget(GroupBox1, 0, Qt::AlignHCenter);

    // The widths follow the order of the gc column constants, as do the numbered Grid1 texts in
    // LoadFormStrings; a new or moved column has to change in all three places.
    Grid1 = report::NewRepGrid(Body(), QStringLiteral("Grid1"), {40, 220, 100, 180, 260});
    // Row 0 carries no line and row 1 is the row that adds one, the same count RefreshGrid sets
    // for an empty list.
    Grid1->SetRowCount(2);
    Grid1->SetOptions(Grid1->Options() << vgoEditing << vgoTabs);
    Grid1->setMinimumSize(700, 260);
    outer->addWidget(Grid1, 1);
    EdtQtyEditor = new TMyIntEdit;
    EdtQtyEditor->setObjectName(QStringLiteral("EdtQtyEditor"));
    EdtQtyEditor->SetMinValue(0);
    EdtQtyEditor->SetMaxValue(2147483647);
    CmbContractor = new QComboBox;
    CmbContractor->setObjectName(QStringLiteral("CmbContractor"));
    EdtNotesEditor = new QLineEdit;
    EdtNotesEditor->setObjectName(QStringLiteral("EdtNotesEditor"));
    EdtNotesEditor->setMaxLength(200);
    Grid1->Columns()->Items(gcQty)->SetEditor(EdtQtyEditor);
    Grid1->Columns()->Items(gcContractor)->SetEditor(CmbContractor);
    Grid1->Columns()->Items(gcNotes)->SetEditor(EdtNotesEditor);
    resize(860, 520);

    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtDateNo, 2);
    // An empty day text is handed on as the number 0, the same value the date handler below writes
    // for a day number that is not positive.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtDateNo && V.toString().trimmed().isEmpty())
            V = 0;
    };
    SetBounder(Bounder1);
    // The date input gives and takes the day number through the hidden bound edit.
    EdtDate->OnChange = [this](QObject *) {
        // The date and the hidden edit update each other, so each side writes only when the values
        // differ; without that test one change would keep bouncing between them.
        const QString day = QString::number(qMax(0, EdtDate->GetMyDate()));
        if (EdtDateNo->text() != day)
            EdtDateNo->setText(day);
    };
    connect(EdtDateNo, &QLineEdit::textChanged, this, [this](const QString &T) {
        // Empty or non-numeric text gives 0 here, because toInt returns 0 when it cannot convert.
        const int day = T.trimmed().toInt();
        if (EdtDate->GetMyDate() != day) {
            auto change = std::move(EdtDate->OnChange);
            EdtDate->SetMyDate(day);
            EdtDate->OnChange = std::move(change);
        }
    });

    ChooseCostCenter = [](const TSelTreeAccountCallBack &CallBack) { SelectTreeCostCenter(CallBack); };

    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = CellText(ACol, ARow); };
    // Editors on the lines (and nothing on the row that adds one); the site is chosen, not typed.
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = RowLine(ARow) && ACol != gcRow && ACol != gcSite;
    };
    Grid1->OnPutDataToEditor = [this](QObject *, int ACol, int ARow) {
        TCCHistoryDetail *d = RowLine(ARow);
        // The editor takes whole numbers, so a quantity of 2.5 is offered as 2. SetQty relies on
        // the same division to recognise an untouched value.
        if (ACol == gcQty)
            EdtQtyEditor->setText(d ? QString::number(d->Qty.raw() / Money::Scale) : QString());
        else if (ACol == gcContractor)
            CmbContractor->setCurrentIndex(d ? CmbContractor->findData(d->ContractorId) : -1);
        else if (ACol == gcNotes)
            EdtNotesEditor->setText(d ? d->Notes : QString());
    };
    Grid1->OnGetDataFromEditor = [this](QObject *, int ACol, int ARow) {
        // A contractor is taken over only when the combo box has a selection. A line whose
        // contractor is not in the list shows index -1, and leaving the cell then keeps its stored
        // id.
        if (ACol == gcQty)
            SetQty(ARow, EdtQtyEditor->text());
        else if (ACol == gcContractor && CmbContractor->currentIndex() >= 0)
            SetContractor(ARow, CmbContractor->currentData().toUInt());
        else if (ACol == gcNotes)
            SetNotes(ARow, EdtNotesEditor->text());
    };
    Grid1->OnClick = [this](QObject *) { GridClicked(Grid1->CurrentCol(), Grid1->CurrentRow()); };
    Grid1->OnDblClick = [this](QObject *) { GridDblClicked(Grid1->CurrentCol(), Grid1->CurrentRow()); };
    Grid1->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        // Delete without Ctrl is left alone, so it does not remove a line.
        if (Key == VK::Delete && (Shift & Qt::ControlModifier)) {
            DeleteLine(Grid1->CurrentRow());
            Key = 0;
        }
    };
}

// The callbacks capture this, while child objects such as the table and the grid are destroyed
// later by the base classes, when this class's members are already gone. Clearing them here keeps
// a late event from reaching the dead lists.
TAcc_FrmCCAction::~TAcc_FrmCCAction()
{
    EdtDate->OnChange = nullptr;
    Grid1->OnGetCellText = nullptr;
    if (Table1) {
        Table1->RecordMoved = nullptr;
        Table1->RecordReloaded = nullptr;
        Table1->RecordAppended = nullptr;
        Table1->OnAppend = nullptr;
    }
}

void TAcc_FrmCCAction::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 151;
    ADesignLang = loLatin;
}

void TAcc_FrmCCAction::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Executed Project Works", "تسجيل الأعمال المنفذة للمشروعات"},
                    {"GroupBox1", "Action", "العملية"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Date", "التاريخ"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Site", "الموقع"},
                    {"Grid1.2", "Quantity", "الكمية"},
                    {"Grid1.3", "Contractor", "المقاول"},
                    {"Grid1.4", "Notes", "ملاحظات"}});
    TFrmSingleTable::LoadFormStrings();
}

// Contractor names are held as loaded text and must be fetched again, whereas site names are
// looked up by language at each paint and need only the redraw.
void TAcc_FrmCCAction::LangChanged()
{
    TFrmSingleTable::LangChanged();
    FillContractors();
    RefreshGrid();
}

void TAcc_FrmCCAction::FillContractors()
{
    FEngine.LoadList_Contractors(FContractors);
    CmbContractor->clear();
    // The id travels as item data, so the editor can find and return a contractor without
    // depending on its position in the list.
    for (int i = 0; i < FContractors.Count(); ++i)
        CmbContractor->addItem(FContractors.Strings(i), FContractors.GetData(i));
}

void TAcc_FrmCCAction::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    // The table's handlers are attached before it is opened, so that events raised while opening
    // or moving already reach the lines.
    Table1->RecordMoved = [this](QObject *) { Table1RecordMoved(); };
    Table1->RecordReloaded = [this](QObject *) { Table1RecordMoved(); };
    Table1->OnAppend = [this](QObject *, bool &) { Table1Append(); };
    Table1->RecordAppended = [this](QObject *) { Table1RecordAppended(); };
    FillContractors();
    Bounder1->SetRecordSet(Table1);
    if (FEngine.OpenTable_CostCenterActions(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        }
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtDate});
    AddLangControl(EdtCode, loLatin);
    // This explicit call leaves the lines and HistoryId matching the table in every case: the
    // current record's lines are loaded, or both are emptied when the table did not open or has no
    // records.
    Table1RecordMoved();
    ShowRecordStatus();
}

// Maps grid row n to LstDetails[n - 1]. Row 0 and the adding row give null, which callers use as
// their range check. The list keeps ownership, so the pointer must not be used after the line is
// erased.
TCCHistoryDetail *TAcc_FrmCCAction::RowLine(int ARow) const
{
    const int i = ARow - 1;
    return i >= 0 && i < int(LstDetails.size()) ? LstDetails[size_t(i)].get() : nullptr;
}

QString TAcc_FrmCCAction::CellText(int ACol, int ARow) const
{
    const TCCHistoryDetail *d = RowLine(ARow);
    if (!d)
        return QString();
    switch (ACol) {
    case gcRow: return QString::number(ARow);
    case gcSite: {
        TCacheListCostCenters *centres = CostCentersList();
        // A new line has site id 0 until one is chosen; that, a missing cache or an unknown id
        // shows an empty cell.
        TBiRecord *r = centres && d->CCId ? centres->ByIds(d->CCId) : nullptr;
        return r ? r->GetAL(FLang) : QString();
    }
    case gcQty: return qtyText(d->Qty);
    case gcContractor: {
        const int i = FContractors.IndexOfData(int(d->ContractorId));
        return i >= 0 ? FContractors.Strings(i) : QString();
    }
    case gcNotes: return d->Notes;
    default: return QString();
    }
}

void TAcc_FrmCCAction::RefreshGrid()
{
    // Two rows are added to the lines: row 0 and the adding row at the end. Three lines give five
    // rows, with the lines in 1 to 3 and row 4 free for a new one.
    Grid1->SetRowCount(int(LstDetails.size()) + 2);
    Grid1->InvalidateGrid();
}

void TAcc_FrmCCAction::SetQty(int ARow, const QString &Text)
{
    TCCHistoryDetail *d = RowLine(ARow);
    bool ok = false;
    // With 2.5 stored, text "2" equals the whole part and changes nothing, while "3" replaces the
    // quantity by exactly 3. Empty, non-numeric and negative text is ignored, so the old quantity
    // stays.
    const qint64 n = Text.trimmed().toLongLong(&ok);
    // A whole number; a stored quantity with decimals stays when its whole part is kept.
    if (!d || !ok || n < 0 || n == d->Qty.raw() / Money::Scale)
        return;
    d->Qty = Money::fromRaw(n * Money::Scale);
    d->IsModified = true;
    Grid1->InvalidateGrid();
}

void TAcc_FrmCCAction::SetContractor(int ARow, quint32 ContractorId)
{
    if (TCCHistoryDetail *d = RowLine(ARow); d && d->ContractorId != ContractorId) {
        d->ContractorId = ContractorId;
        d->IsModified = true;
        Grid1->InvalidateGrid();
    }
}

void TAcc_FrmCCAction::SetNotes(int ARow, const QString &Text)
{
    // The comparison uses the first 200 characters, the limit of the notes editor, so text that
    // differs only beyond them does not mark the line as modified.
    if (TCCHistoryDetail *d = RowLine(ARow); d && d->Notes != Text.left(200)) {
        d->SetNotes(Text);
        d->IsModified = true;
        Grid1->InvalidateGrid();
    }
}

void TAcc_FrmCCAction::OpenChooser(int ARow)
{
    if (!ChooseCostCenter)
        return;
    // The chooser's answer may arrive after the window is gone, so the callback holds a guarded
    // pointer and a row number instead of a raw pointer to the line.
    QPointer<TAcc_FrmCCAction> self(this);
    const int row = ARow;
    ChooseCostCenter([self, row](quint32 Id, const QString &, const QString &, bool &) {
        if (!self)
            return;
        // The line is looked up anew because the list may have changed meanwhile; a row that no
        // longer has a line, or an id of 0, leaves everything as it was.
        TCCHistoryDetail *d = self->RowLine(row);
        if (!d || !Id)
            return;
        d->CCId = Id;
        d->IsModified = true;
        self->Grid1->SetCol(gcQty);
        self->Grid1->setFocus();
        self->Grid1->InvalidateGrid();
    });
}

void TAcc_FrmCCAction::GridClicked(int ACol, int ARow)
{
    // With three lines only row 4 adds a line. Without an active table there is no record the line
    // could belong to.
    if (ACol != gcSite || ARow != int(LstDetails.size()) + 1 || !Table1->Active())
        return;
    // The line stays, without a site, when the chooser is left without a choice.
    LstDetails.push_back(TProjectsEngine::NewCCHistoryDetail());
    RefreshGrid();
    Grid1->SetRow(ARow);
    OpenChooser(ARow);
}

void TAcc_FrmCCAction::GridDblClicked(int ACol, int ARow)
{
    if (ACol == gcSite && RowLine(ARow))
        OpenChooser(ARow);
}

// A line that was never stored (DetId 0) is dropped at once, while a stored one needs a
// confirmation and moves to LstDeleted for the next save. Other rows move up by one.
void TAcc_FrmCCAction::DeleteLine(int ARow)
{
    TCCHistoryDetail *d = RowLine(ARow);
    if (!d)
        return;
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    auto at = LstDetails.begin() + (ARow - 1);
    if (d->DetId != 0) {
        if (MsgBox(masterdata::GText(QStringLiteral("MsgDel")), {msbYes, msbNo}, msiQuestion) != msbYes)
            return;
        // The line has to be moved out before its slot is erased, otherwise it would be destroyed
        // and the save could not know what to delete.
        LstDeleted.push_back(std::move(*at));
    }
    LstDetails.erase(at);
    RefreshGrid();
}

// Besides answering, this sets MasterModified and DetModified for DoActualSave. A new line counts
// as a change even when nothing was filled in, and so does a pending deletion.
bool TAcc_FrmCCAction::IsModified()
{
    MasterModified = TFrmSingleTable::IsModified();
    DetModified = !LstDeleted.empty();
    for (const auto &d : LstDetails)
        DetModified = DetModified || d->IsNew || d->IsModified;
    return MasterModified || DetModified;
}

bool TAcc_FrmCCAction::DoActualSave()
{
    // The record and its lines are written together or not at all: a retry after a failure
    // half-way would write lines a second time.
    const bool writeMaster = MasterModified || IsNewRecord() || HistoryId == 0;
    // The table's move events during the write would otherwise reload the lines from the database
    // and lose the edits about to be saved.
    FSaving = true;
    bool ok = true;
    bool masterWritten = false;
    {
        TTransactionGuard trans(Table1->DbEngine());
        // When only lines of a stored record changed, the master is skipped and the existing
        // HistoryId is used.
        if (writeMaster) {
            ok = TFrmSingleTable::DoActualSave();
            masterWritten = ok;
            if (ok) {
                // The lines need the master's id. A freshly inserted record may still show 0 in
                // field 0, and then the last inserted id is taken.
                qint64 id = Table1->GetFieldValue(0).toLongLong();
                if (id == 0)
                    id = Table1->LastInsertedId();
                HistoryId = quint32(id);
            }
        }
        if (ok && DetModified) {
            ok = FEngine.SaveCCHistoryDetails(LstDetails, LstDeleted, HistoryId);
            if (!ok && AppBaseHelper)
                AppBaseHelper->DbMsgError();
        }
        // The commit is tried only when both writes succeeded, and a failing commit counts as a
        // failed save. The block ends here so that the transaction guard is gone before the table
        // is touched again.
        ok = ok && trans.Commit();
    }
    FSaving = false;
    if (!ok) {
        // Ids given to new lines in this attempt do not survive the rollback, so a retry has to
        // treat those lines as not yet stored.
        TProjectsEngine::ForgetNewIds(LstDetails);
        if (masterWritten) {
            // The record the view shows was rolled back: the window reads the table again
            // and puts back what was typed, the lines as they are.
            FKeepLines = true;
            Table1->DeActivate();
        }
        return false;
    }
    // The pending deletions and the line flags are cleared only after the commit; after a failure
    // they remain, so the next save attempts the same changes.
    LstDeleted.clear();
    for (const auto &d : LstDetails) {
        d->IsNew = false;
        d->IsModified = false;
    }
    return true;
}

bool TAcc_FrmCCAction::DoSave()
{
    // An open cell editor is closed first, so that its value can reach the line before the changes
    // are examined.
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    const bool ok = TFrmSingleTable::DoSave();
    // The flag is needed only while the base class deals with a failed save; left set, it would
    // block the loading of lines for later records.
    FKeepLines = false;
    // Moves were ignored while saving, so after an append the lines and HistoryId are read again
    // from the record the table now shows. This also ends the new mode.
    if (ok && DoNewMode)
        Table1RecordMoved();
    if (ok)
        MasterModified = DetModified = false;
    RefreshGrid();
    Grid1->setFocus();
    return ok;
}

void TAcc_FrmCCAction::Table1Append()
{
    DoNewMode = true;
}

void TAcc_FrmCCAction::Table1RecordAppended()
{
    if (FKeepLines)
        return;
    LstDetails.clear();
    LstDeleted.clear();
    HistoryId = 0;
    RefreshGrid();
}

void TAcc_FrmCCAction::Table1RecordMoved()
{
    if (FSaving || FKeepLines)
        return;
    DoNewMode = MasterModified = DetModified = false;
    LstDetails.clear();
    LstDeleted.clear();
    // HistoryId 0 stands for no stored record: no lines are loaded, and the next save writes the
    // master first.
    HistoryId = Table1->Active() && Table1->HasRecords() ? quint32(Table1->GetFieldValue(0).toLongLong()) : 0;
    if (HistoryId)
        FEngine.LoadCCHistoryDetails(LstDetails, HistoryId);
    RefreshGrid();
}

// ---- the contractors window ---------------------------------------------------------------

TAcc_FrmCCContractors::TAcc_FrmCCContractors(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCCContractors"));
    setWindowTitle(QStringLiteral("بيانات المقاولين"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = pjLabeled<TMyEdit>(g, GroupBox1, 0, "EdtCode", Label1, "Label1", 30);
    EdtNameA = pjLabeled<TMyEdit>(g, GroupBox1, 1, "EdtNameA", Label2, "Label2", 50);
    EdtNameL = pjLabeled<TMyEdit>(g, GroupBox1, 2, "EdtNameL", Label3, "Label3", 50);
    for (TMyEdit *e : {EdtNameA, EdtNameL})
        e->setMinimumWidth(260);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    SetBounder(Bounder1);
}

void TAcc_FrmCCContractors::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 150;
    ADesignLang = loLatin;
}

void TAcc_FrmCCContractors::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Contractors", "بيانات المقاولين"},
                    {"GroupBox1", "Contractor", "المقاول"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"}});
    TFrmSingleTable::LoadFormStrings();
}

bool TAcc_FrmCCContractors::DoOpenTable()
{
    return FEngine.OpenTable_Contractors(Table1);
}

void TAcc_FrmCCContractors::FormCreate()
{
    TFrmSingleTable::FormCreate();
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    SetBasicData(Table1, EdtCode, 1);
    Bounder1->SetRecordSet(Table1);
    if (DoOpenTable()) {
        Bounder1->SetEnabled(true);
        // Unlike the works window, an empty contractors table starts with a new record ready for
        // typing.
        if (Table1->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        } else {
            DoNew();
        }
        RefreshCode();
    }
    ShowRecordStatus();
}

bool TAcc_FrmCCContractors::DoSave()
{
    // A blank Latin name takes the Arabic one before the save; both edits allow 50 characters, so
    // the copy fits. A blank Arabic name is not filled from the Latin one.
    if (EdtNameL->text().trimmed().isEmpty())
        EdtNameL->setText(EdtNameA->text());
    return TFrmSingleTable::DoSave();
}

// The registered names are plain strings, so renaming a class does not change them by itself.
void RegisterProjectsForms()
{
    RegisterFormClass<TAcc_FrmCCAction>(QStringLiteral("TAcc_FrmCCAction"), true);
    RegisterFormClass<TAcc_FrmCCContractors>(QStringLiteral("TAcc_FrmCCContractors"), true);
}
