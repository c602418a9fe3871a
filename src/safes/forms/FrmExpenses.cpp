/*
 * Editors for party types and for parties, plus two modal pickers that return a cached party or
 * worker. Both editors share one base, which builds the code and name fields, binds them to a
 * table and opens it; each subclass passes its own open function and may add fields. Successful
 * saves and deletes refresh the cached lists, which the type combo and the pickers are filled
 * from. The party editor also refills its type combo when told that the types changed. The pickers
 * keep record ids in their rows and look the record up in the cache once a choice is made.
 */
#include "safes/forms/FrmExpenses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/SafesEngine.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Finds a cached list and makes sure it is loaded before it is read. The result is null when no
// list is found under the key, so callers test it before use.
template <class T>
T *exList(quint32 Key)
{
    T *l = CacheManager().FindList<T>(Key);
    if (l)
        l->EnsureLoaded();
    return l;
}

// Empties the cached list and reads it again, so that it follows what was just saved or deleted. A
// null list is skipped: the save or delete that called this still counts as done.
void reloadList(TBiRecordList *L)
{
    if (!L)
        return;
    L->Clear();
    L->Load();
}

// Fills a combo with the names of a list in Lang, each entry carrying the record's id.
void fillCombo(QComboBox *Combo, TBiRecordList *L, TLangOption Lang)
{
    // Cleared before the null test, so a missing list leaves an empty combo and not the entries of
    // an earlier fill.
    Combo->clear();
    if (!L)
        return;
    for (int i = 0; i < L->Count(); ++i) {
        TBiRecord *r = L->GetItems(i);
        if (r)
            Combo->addItem(r->AL(Lang), r->Id());
    }
}

// A list box of records by name, each entry carrying the record's id.
void fillListBox(QListWidget *Box, TBiRecordList *L, TLangOption Lang)
{
    Box->clear();
    if (!L)
        return;
    for (int i = 0; i < L->Count(); ++i)
        if (TBiRecord *r = L->GetItems(i)) {
            auto *item = new QListWidgetItem(r->AL(Lang), Box);
            item->setData(Qt::UserRole, r->Id());
        }
}

// Runs a picker modally; the record chosen with OK, else none.
template <class F>
TBiRecord *runPicker()
{
    // The dialog must outlive exec, because the choice is read from it afterwards. With
    // delete-on-close set it could already be gone, and both Selected and the delete below would
    // touch freed memory. The record returned comes from a cached list and not from the dialog, so
    // it can be handed on after the delete.
    auto *d = MakeForm<F>(nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    TBiRecord *chosen = d->exec() == QDialog::Accepted ? d->Selected() : nullptr;
    delete d;
    return chosen;
}

// The picker is built on the first call and lives until the program ends, so the pointer kept in
// FSelectExpense stays valid. The same object serves each request, and its Result holds the last
// choice.
TDlgSelectExpenseX *expensePicker()
{
    static TDlgSelectExpenseX picker;
    return &picker;
}

TDlgSelectWorkerX *workerPicker()
{
    static TDlgSelectWorkerX picker;
    return &picker;
}

} // namespace

// ---- the shared editor -----------------------------------------------------------------------------

TSaf_FrmExpenseBase::TSaf_FrmExpenseBase(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    // Equal stretches on both sides keep the box centred as the window widens. The three fields
    // take grid rows 0 to 2 and bound fields 1 to 3; a subclass adding controls carries on from
    // row 3 and field 4, as TSaf_FrmClients does.
    auto *outer = new QHBoxLayout(Body());
    auto *box = new QWidget(Body());
    box->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(box);
    outer->addStretch(1);
    FGrid = new QGridLayout(box);
    EdtCode = AddLabeledEdit<TMyEdit>(FGrid, box, 0, 0, "EdtCode", Label1, "Label1", 10, 240);
    EdtNameA = AddLabeledEdit<TMyEdit>(FGrid, box, 1, 0, "EdtNameA", Label2, "Label2", 30, 240);
    EdtNameL = AddLabeledEdit<TMyEdit>(FGrid, box, 2, 0, "EdtNameL", Label3, "Label3", 30, 240);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    SetBounder(Bounder1);
}

// Called by a subclass at the end of its own preparation, after the base FormCreate. Controls that
// show a value by looking it up, such as a combo, must be filled before this call, because it puts
// a record into them. If Open fails, the bounder is not enabled here, but the tab order, the input
// languages and the status are still set up.
void TSaf_FrmExpenseBase::OpenEditor(bool (*Open)(TAbstractTable *))
{
    SetBasicData(Table1, EdtCode, 1);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    if (Open(Table1)) {
        Bounder1->SetEnabled(true);
        // A table with rows shows one of them at once; an empty one goes straight to a new record,
        // so the user can type without pressing New first.
        if (Table1->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        } else {
            DoNew();
        }
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

// Sets up the report's first three columns from the editor's labels, so the captions follow the
// window's language. Column i shows field i + 1, the numbering used for the bounder: for i = 1
// that is field 2, the Arabic name, with width 5 and alignment 1. Fewer than three columns are
// handled, and further ones stay as they were passed.
void TSaf_FrmExpenseBase::GetRepData(QList<TRepColumn> &Cols)
{
    const QLabel *labels[] = {Label1, Label2, Label3};
    const int widths[] = {2, 5, 5};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = i == 1 ? 1 : 0;
        Cols[i].Caption = labels[i]->text();
    }
}

// ---- expense types -------------------------------------------------------------------------------

TSaf_FrmClientsTypes::TSaf_FrmClientsTypes(QWidget *AOwner) : TSaf_FrmExpenseBase(AOwner)
{
    setObjectName(QStringLiteral("Saf_FrmClientsTypes"));
    setWindowTitle(QStringLiteral("أنواع الجهات"));
    // This is the message TSaf_FrmClients::event waits for to refill its type combo; the two must
    // name the same id.
    SetNotifyMsgId(MsgExpenseTypesChanged);
}

void TSaf_FrmClientsTypes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 519;
    ADesignLang = loArabic;
}

void TSaf_FrmClientsTypes::FormCreate()
{
    // The base FormCreate has to come first, then the table is opened through the shared
    // OpenEditor with this editor's own open function.
    TSaf_FrmExpenseBase::FormCreate();
    OpenEditor(&OpenTable_ClientsType);
}

void TSaf_FrmClientsTypes::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Party Types", "أنواع الجهات"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"}});
    TSaf_FrmExpenseBase::LoadFormStrings();
}

bool TSaf_FrmClientsTypes::DoSave()
{
    if (!TSaf_FrmExpenseBase::DoSave())
        return false;
    // Reached only after the base has saved, so a refused or failed save leaves the cache alone.
    // FindList is used and not exList, since loading the list just before reloading it would read
    // it twice.
    reloadList(CacheManager().FindList<TCacheExpenseTypeList>(ckExpenseTypes));
    return true;
}

bool TSaf_FrmClientsTypes::DoDelete()
{
    if (!TSaf_FrmExpenseBase::DoDelete())
        return false;
    // As after a save: the deleted type must leave the cached list, or combos filled from it would
    // go on offering it.
    reloadList(CacheManager().FindList<TCacheExpenseTypeList>(ckExpenseTypes));
    return true;
}

// ---- expense clients -----------------------------------------------------------------------------

TSaf_FrmClients::TSaf_FrmClients(QWidget *AOwner) : TSaf_FrmExpenseBase(AOwner)
{
    setObjectName(QStringLiteral("Saf_FrmClients"));
    setWindowTitle(QStringLiteral("الجهات"));
    // The base's group box, taken through one of its fields, so that the added controls share its
    // grid and follow the three base rows.
    QWidget *box = EdtCode->parentWidget();
    Label4 = new QLabel(box);
    Label4->setObjectName(QStringLiteral("Label4"));
    CmbType = new QComboBox(box);
    CmbType->setObjectName(QStringLiteral("CmbType"));
    Label4->setBuddy(CmbType);
    Grid()->addWidget(Label4, 3, 0);
    Grid()->addWidget(CmbType, 3, 1);
    EdVatNo = AddLabeledEdit<TMyEdit>(Grid(), box, 4, 0, "EdVatNo", Label5, "Label5", 30, 240);
    ChkSystem = new QCheckBox(box);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    // Never shown to the user: it is bound to field 4 only so that DoDelete can read the current
    // record's system flag from it.
    ChkSystem->hide();
    Bounder1->AddItem(ChkSystem, 4);
    Bounder1->AddItem(CmbType, 5);
    Bounder1->AddItem(EdVatNo, 6);
    // Runs as the bounder puts a field into its control. The type's id is kept here because a
    // combo cannot hold a value it has no entry for: its index becomes -1 and the id would be lost
    // to ShowUnlistedType.
    Bounder1->OnBoundPut = [this](QWidget *Control, QVariant &Value) {
        if (Control == CmbType) {
            FShownType = Value.toLongLong();
            ShowUnlistedType();
        }
    };
}

void TSaf_FrmClients::ShowUnlistedType()
{
    // A party of a type the list does not offer (a reserved one, as the first party of a new
    // company has) shows its type's name; the record keeps the type while it is not changed.
    QString name;
    // The placeholder is seen only while the combo has no current entry. For type 1, which is not
    // offered, findData gives -1 and the name comes from the cached types. For type 0 or a listed
    // type the name stays empty, which also wipes the placeholder left by the record shown before.
    if (FShownType != 0 && CmbType->findData(FShownType) < 0)
        if (auto *types = exList<TCacheExpenseTypeList>(ckExpenseTypes))
            if (TBiRecord *r = types->GetItemById(quint32(FShownType)))
                name = r->AL(FLang);
    CmbType->setPlaceholderText(name);
}

void TSaf_FrmClients::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 512;
    ADesignLang = loArabic;
}

void TSaf_FrmClients::FormCreate()
{
    TSaf_FrmExpenseBase::FormCreate();
    // The types must be in the combo before OpenEditor puts the first record, or its type would
    // find no entry to select. The two controls added after OpenEditor come behind the base's
    // three in the tab order.
    LoadTypeList(false);
    OpenEditor(&OpenTable_Clients);
    AddTabControls({CmbType, EdVatNo});
    AddLangControl(CmbType, FLang);
    AddLangControl(EdVatNo, loLatin);
}

void TSaf_FrmClients::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Parties", "الجهات"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"Label4", "Type", "النوع"},
                    {"Label5", "VAT number", "الرقم الضريبي"}});
    TSaf_FrmExpenseBase::LoadFormStrings();
}

void TSaf_FrmClients::LangChanged()
{
    TSaf_FrmExpenseBase::LangChanged();
    LoadTypeList(false);
}

// Reload is false when the window opens or changes language, where the cached types will do, and
// true when the types themselves have changed. The placeholder is worked out again after each
// fill, since both the offered types and the language of the name may differ.
void TSaf_FrmClients::LoadTypeList(bool Reload)
{
    // Types 0 and 1 are reserved: no client is given them.
    FillExpenseTypeCombo(CmbType, FLang, true, Reload, false);
    ShowUnlistedType();
}

void TSaf_FrmClients::TypeChange()
{
    LoadTypeList(true);
}

bool TSaf_FrmClients::event(QEvent *e)
{
    // The event type is tested first, so the cast is made only on an application message. The
    // event goes on to the base in either case, which keeps its own handling of messages working.
    if (e->type() == AppMessageEvent::eventType() &&
        static_cast<AppMessageEvent *>(e)->msg() == MsgExpenseTypesChanged)
        TypeChange();
    return TSaf_FrmExpenseBase::event(e);
}

bool TSaf_FrmClients::DoSave()
{
    // A new client always has a type of its own (never a reserved one); one that already has
    // a type the list does not offer keeps it.
    if (IsModified() && IsNewRecord() && CmbType->currentIndex() < 0) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgChooseType"), "Choose the party's type: every party belongs to one of "
                        "the party types.", "اختر نوع الجهة: كل جهة تتبع أحد أنواع الجهات."));
        CmbType->setFocus();
        return false;
    }
    if (!TSaf_FrmExpenseBase::DoSave())
        return false;
    // The party is offered at once by the vouchers' code box and picker, and in the opening
    // balances' window.
    CacheListsChanged({ckExpenses});
    return true;
}

bool TSaf_FrmClients::DoDelete()
{
    // Tested before the base is called, so a system record is refused without reaching the table.
    if (ChkSystem->isChecked()) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgCantDelSystem"), "A system record cannot be deleted",
                        "لا يمكن حذف سجل من سجلات النظام"));
        return false;
    }
    if (!TSaf_FrmExpenseBase::DoDelete())
        return false;
    CacheListsChanged({ckExpenses});
    return true;
}

// ---- the expense client picker ---------------------------------------------------------------------

TFrm_ExpensesDlg::TFrm_ExpensesDlg(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_ExpensesDlg"));
    setWindowTitle(QStringLiteral("اختيار جهة"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbExpenseType = new QComboBox(ClientArea());
    CmbExpenseType->setObjectName(QStringLiteral("CmbExpenseType"));
    Label1->setBuddy(CmbExpenseType);
    top->addWidget(Label1);
    top->addWidget(CmbExpenseType, 1);
    l->addLayout(top);
    lstItems = new QListWidget(ClientArea());
    lstItems->setObjectName(QStringLiteral("lstItems"));
    l->addWidget(lstItems, 1);
    AddButtonRow(l, ClientArea(), btnOk, "btnOk", btnCancel, "btnCancel");
    // Push buttons in a Qt dialog are auto-default unless told otherwise, which lets Enter press
    // one while the user is in the combo or the list.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    resize(360, 420);
    // The activated signal comes from the user's choice, even of the entry already current, and
    // not from an index set by code.
    connect(CmbExpenseType, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbExpenseTypeClick(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // OK closes the dialog even with no row selected. Selected then gives null and Execute returns
    // false, so the caller sees the same result as after Cancel.
    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFrm_ExpensesDlg::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 0;
    ADesignLang = loArabic;
}

void TFrm_ExpensesDlg::FormCreate()
{
    TBaseForm::FormCreate();
    FillExpenseTypeCombo(CmbExpenseType, FLang, false, false, true);
}

void TFrm_ExpensesDlg::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Choose a Party", "اختيار جهة"},
                    {"Label1", "Type", "النوع"},
                    {"btnOk", "OK", "موافق"},
                    {"btnCancel", "Cancel", "الغاء الأمر"}});
    TBaseForm::LoadFormStrings();
}

// Lists the parties of the chosen type in the window's language. The old rows go first, so a
// missing cache or an unset type leaves an empty list; entries without a record are skipped, as
// they have no id to return.
void TFrm_ExpensesDlg::CmbExpenseTypeClick()
{
    lstItems->clear();
    auto *clients = exList<TCacheExpensesList>(ckExpenses);
    if (!clients || CmbExpenseType->currentIndex() < 0)
        return;
    TBiRecordStrings names;
    clients->FillSubList(names, FLang, CmbExpenseType->currentData().toUInt());
    for (const TBiRecordEntry &e : std::as_const(names))
        if (e.Record) {
            auto *item = new QListWidgetItem(e.Text, lstItems);
            item->setData(Qt::UserRole, e.Record->Id());
        }
}

// A list's current row need not be selected, so both are tested. The cache is not loaded here:
// rows exist only if CmbExpenseTypeClick has already loaded it.
TBiRecord *TFrm_ExpensesDlg::Selected() const
{
    QListWidgetItem *item = lstItems->currentItem();
    auto *clients = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
    return item && item->isSelected() && clients ? clients->ItemById(item->data(Qt::UserRole).toUInt()) : nullptr;
}

bool TDlgSelectExpenseX::Execute()
{
    // The picker object is shared and reused, so the earlier choice is dropped before the dialog
    // opens. Result may be read after true; after false it is null.
    Result = nullptr;
    Result = runPicker<TFrm_ExpensesDlg>();
    return Result != nullptr;
}

// ---- the worker picker ---------------------------------------------------------------------------

TSaf_FrmWorkersDlg::TSaf_FrmWorkersDlg(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Saf_FrmWorkersDlg"));
    setWindowTitle(QStringLiteral("اختيار موظف"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbWorkerType = new QComboBox(ClientArea());
    CmbWorkerType->setObjectName(QStringLiteral("CmbWorkerType"));
    Label2 = new QLabel(ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    CmbBranch = new QComboBox(ClientArea());
    CmbBranch->setObjectName(QStringLiteral("CmbBranch"));
    g->addWidget(Label1, 0, 0);
    g->addWidget(CmbWorkerType, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(CmbBranch, 1, 1);
    l->addLayout(g);
    lstItems = new QListWidget(ClientArea());
    lstItems->setObjectName(QStringLiteral("lstItems"));
    l->addWidget(lstItems, 1);
    AddButtonRow(l, ClientArea(), btnOk, "btnOk", btnCancel, "btnCancel");
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    resize(360, 440);
    for (QComboBox *c : {CmbWorkerType, CmbBranch})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this](int) { FilterChanged(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TSaf_FrmWorkersDlg::~TSaf_FrmWorkersDlg() = default;

void TSaf_FrmWorkersDlg::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 0;
    ADesignLang = loArabic;
}

void TSaf_FrmWorkersDlg::FormCreate()
{
    TBaseForm::FormCreate();
    fillCombo(CmbWorkerType, exList<TCacheListWorkerType>(ckWorkerTypes), FLang);
    fillCombo(CmbBranch, exList<TCacheListBranches>(ckBranches), FLang);
    // An empty combo keeps index -1, and FilterChanged then leaves the list empty.
    if (CmbWorkerType->count() > 0)
        CmbWorkerType->setCurrentIndex(0);
    if (CmbBranch->count() > 0)
        CmbBranch->setCurrentIndex(0);
}

void TSaf_FrmWorkersDlg::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Choose a Worker", "اختيار موظف"},
                    {"Label1", "Worker type", "نوع الموظف"},
                    {"Label2", "Branch", "الفرع"},
                    {"btnOk", "OK", "موافق"},
                    {"btnCancel", "Cancel", "الغاء الأمر"}});
    TBaseForm::LoadFormStrings();
}

// Lists the workers who match both the type and the branch; with either unset, nothing is listed.
// The rows take only the name and the id from FSubList, so refilling it on the next change leaves
// no row pointing at an old record.
void TSaf_FrmWorkersDlg::FilterChanged()
{
    lstItems->clear();
    auto *workers = exList<TCacheListWorkers>(ckWorkers);
    if (!workers || CmbWorkerType->currentIndex() < 0 || CmbBranch->currentIndex() < 0)
        return;
    workers->LoadSubList(FSubList, CmbWorkerType->currentData().toUInt(), CmbBranch->currentData().toUInt());
    fillListBox(lstItems, FSubList.get(), FLang);
}

// Looks the worker up in the full cached list and not in FSubList, which belongs to the dialog:
// runPicker returns the record after the dialog has been deleted.
TBiRecord *TSaf_FrmWorkersDlg::Selected() const
{
    QListWidgetItem *item = lstItems->currentItem();
    auto *workers = CacheManager().FindList<TCacheListWorkers>(ckWorkers);
    return item && item->isSelected() && workers ? workers->GetByIds(item->data(Qt::UserRole).toUInt()) : nullptr;
}

bool TDlgSelectWorkerX::Execute()
{
    Result = nullptr;
    Result = runPicker<TSaf_FrmWorkersDlg>();
    return Result != nullptr;
}

// Makes the two editors known by their class names and sets the global pickers. It must run before
// other windows ask for a party or a worker through FSelectExpense or FSelectWorker. The picker
// dialogs are not registered here, as runPicker creates them directly.
void RegisterExpenseForms()
{
    RegisterFormClass<TSaf_FrmClientsTypes>(QStringLiteral("TSaf_FrmClientsTypes"), true);
    RegisterFormClass<TSaf_FrmClients>(QStringLiteral("TSaf_FrmClients"), true);
    FSelectExpense = expensePicker();
    FSelectWorker = workerPicker();
}
