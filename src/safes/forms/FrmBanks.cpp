/*
 * Two forms edit the banks and their accounts: a one-table editor whose boxes are bound to table
 * fields, and a modal dialog for a single account. Moving to another bank refills a vector with
 * its accounts, and the grid draws its account rows from that vector through a callback. Adding or
 * double-clicking hands a record by reference to the dialog, which edits its own copy and writes
 * back only after a successful save. That keeps the list current without reading the accounts
 * again. The dialog needs showDetails before exec, since that call gives it the bank and the
 * record.
 */
#include "safes/forms/FrmBanks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/AccForward.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/CodeBox.h"
#include "appcore/masterdata/MasterTexts.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractQuery.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

// ---- the bank account dialog ---------------------------------------------------------------------

TBnk_FrmBankAcc::TBnk_FrmBankAcc(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Bnk_FrmBankAcc"));
    setWindowTitle(QStringLiteral("الحساب البنكي"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    EdtCode = AddLabeledEdit<TMyEdit>(g, ClientArea(), 0, 0, "EdtCode", Label1, "Label1", 2, 160);
    EdtNo = AddLabeledEdit<TMyEdit>(g, ClientArea(), 1, 0, "EdtNo", Label2, "Label2", 30, 160);
    Label3 = new QLabel(ClientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    CmbType = new QComboBox(ClientArea());
    CmbType->setObjectName(QStringLiteral("CmbType"));
    Label3->setBuddy(CmbType);
    g->addWidget(Label3, 2, 0);
    g->addWidget(CmbType, 2, 1);
    EdtLimit = AddLabeledEdit<TMyFloatEdit>(g, ClientArea(), 3, 0, "EdtLimit", Label4, "Label4", 0, 160);
    EdtLimit->SetDecimals(3);
    Label5 = new QLabel(ClientArea());
    Label5->setObjectName(QStringLiteral("Label5"));
    auto *acc = new QHBoxLayout;
    EdtAccCode = new TMyEdit(ClientArea());
    EdtAccCode->setObjectName(QStringLiteral("EdtAccCode"));
    EdtAccCode->setMaximumWidth(110);
    EdtAccName = new TMyEdit(ClientArea());
    EdtAccName->setObjectName(QStringLiteral("EdtAccName"));
    // Output only: the name is filled together with the link, by showDetails or SetAccount, and is
    // wiped when the code is emptied.
    EdtAccName->setReadOnly(true);
    BtnTree = new QToolButton(ClientArea());
    BtnTree->setObjectName(QStringLiteral("BtnTree"));
    BtnTree->setText(QStringLiteral("..."));
    acc->addWidget(EdtAccCode);
    acc->addWidget(EdtAccName, 1);
    acc->addWidget(BtnTree);
    g->addWidget(Label5, 4, 0);
    g->addLayout(acc, 4, 1);
    // Bank accounts belong to no branch: the branch row is there but hidden.
    LblBranch = new QLabel(ClientArea());
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    g->addWidget(LblBranch, 5, 0);
    g->addWidget(CmbBranches, 5, 1);
    LblBranch->hide();
    CmbBranches->hide();
    l->addLayout(g);
    AddButtonRow(l, ClientArea(), BtnSave, "BtnSave", BtnCancel, "BtnCancel");
    BtnSave->setDefault(true);
    // The ledger account's code is typed here too, and taken however the box is left (Tab,
    // Enter, a click, Save); a code of no account, or of an account that takes no entries,
    // is refused in words and stays in the box. An emptied box takes the account away.
    FAccCodeBox = new masterdata::TCodeBox(EdtAccCode, [this](const QString &Code) { return AccCodeTyped(Code); });
    FAccCodeBox->SetLookUpOnEnter(true);
    // Read from the label at the moment it is asked for, so a message names the box in the
    // language then shown.
    FAccCodeBox->SetFieldName([this] { return Label5->text(); });
    FAccCodeBox->OnRefuse = [this](const QString &Code) { RefuseAccCode(Code); };
    // textEdited fires for the user's typing and not for setText, so showDetails and SetAccount
    // can fill the box, even with an empty code, without clearing the link here. A half-typed code
    // leaves the earlier link alone until the code box looks it up.
    connect(EdtAccCode, &QLineEdit::textEdited, this, [this](const QString &Text) {
        if (Text.trimmed().isEmpty()) {
            FBankAccount.AccId = 0;
            EdtAccName->clear();
        }
    });
    connect(BtnTree, &QToolButton::clicked, this, [this] { BtnTreeClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TBnk_FrmBankAcc::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 611;
    ADesignLang = loArabic;
}

void TBnk_FrmBankAcc::FormCreate()
{
    TBaseForm::FormCreate();
    // The combo has to be filled before showDetails picks a type by its data: findData on an empty
    // combo gives -1, and a save with nothing selected writes type 0.
    LoadTypes();
    AddTabControls({EdtCode, EdtNo, CmbType, EdtLimit});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNo, loLatin);
}

void TBnk_FrmBankAcc::LoadFormStrings()
{
    // The keys repeat the object names given in the constructor.
    ApplyFormTexts(this, FLang,
                   {{"", "Bank Account", "الحساب البنكي"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Account number", "رقم الحساب"},
                    {"Label3", "Account type", "نوع الحساب"},
                    {"Label4", "Credit limit", "حد الائتمان"},
                    {"Label5", "Ledger account", "الحساب في الدليل"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"}});
    TBaseForm::LoadFormStrings();
}

void TBnk_FrmBankAcc::LangChanged()
{
    TBaseForm::LangChanged();
    LoadTypes();
}

// Rebuilds the combo in the current language and selects the same type again by its data, since
// the texts differ between languages. The data is read before clear(), which drops the selection.
// On the first call the combo is empty, the kept value is invalid, and nothing is restored.
void TBnk_FrmBankAcc::LoadTypes()
{
    const QVariant keep = CmbType->currentData();
    TSimpleStringList types;
    LoadBankAccTypes(types);
    CmbType->clear();
    for (int i = 0; i < types.Count(); ++i)
        CmbType->addItem(types.Strings(i), types.GetData(i));
    if (keep.isValid())
        CmbType->setCurrentIndex(CmbType->findData(keep));
}

// Starts the dialog on a record; a null Rec starts it on a blank one. The pointer is kept, so the
// caller's record must stay in place until the dialog is done: BtnSaveClick writes through it.
void TBnk_FrmBankAcc::showDetails(int ABankId, TBankAccount *Rec)
{
    InternalChange = true;
    FBankId = ABankId;
    OldBankAccount = Rec;
    FBankAccount = Rec ? *Rec : TBankAccount();
    EdtCode->setText(FBankAccount.Code);
    EdtNo->setText(FBankAccount.BAccountNo);
    // A type that is not in the list gives -1 and leaves the combo without a selection.
    CmbType->setCurrentIndex(CmbType->findData(int(FBankAccount.BAccountType)));
    EdtLimit->SetValue(FBankAccount.CreditLimit.toDouble());
    // The link stored for the account is the one kept unless another is chosen.
    int accId = 0;
    QString code, name;
    if (FBankAccount.Id != 0)
        GetBankAccount(FBankAccount.Id, accId, code, name);
    // When the lookup brings no account, AccId stays as the record carried it.
    if (accId > 0)
        FBankAccount.AccId = accId;
    EdtAccCode->setText(code);
    EdtAccName->setText(name);
    // Cleared on each start, so Saved() answers for this record and not for an earlier one.
    FSaved = false;
    InternalChange = false;
}

// Sets the link, its code and its name together, for a typed code as for one chosen in the tree.
// An Id of 0 or less changes nothing, so the former account stays.
void TBnk_FrmBankAcc::SetAccount(int Id, const QString &Code, const QString &Name)
{
    if (Id <= 0)
        return;
    FBankAccount.AccId = Id;
    EdtAccCode->setText(Code);
    EdtAccName->setText(Name);
}

bool TBnk_FrmBankAcc::AccCodeTyped(const QString &Code)
{
    const TAccountOfCode a = DoFindAccountOfCode(Code);
    if (a.Id == 0 || !a.Usable)
        return false;
    // The box takes the code as the lookup returns it, which replaces what was typed.
    SetAccount(int(a.Id), a.Code, a.Name);
    return true;
}

// AccCodeTyped answers only yes or no, so the code is looked up again to find the reason: Id 0
// means no account has it, anything else means the account exists but is not usable.
void TBnk_FrmBankAcc::RefuseAccCode(const QString &Code)
{
    if (DoFindAccountOfCode(Code).Id == 0) {
        MsgWarn(masterdata::TCodeBox::NotFoundText(FAccCodeBox->FieldName(), Code));
        return;
    }
    // Both values go into one arg() call, which replaces the markers in a single pass: a typed
    // code that itself contains "%1" is shown as it is.
    MsgWarn(masterdata::GText(QStringLiteral("AccCodeNotUsable"),
                              QStringLiteral("%1: the account %2 is a main account, or one the system keeps, and takes "
                                             "no entries. Type the code of one of its sub-accounts, or choose one with "
                                             "the button beside the box."),
                              QStringLiteral("%1: الحساب %2 حساب رئيسي، أو حساب يحتفظ به النظام، ولا تسجل عليه قيود. أدخل "
                                             "رقم أحد حساباته الفرعية، أو اختره بالزر المجاور للمربع."))
                .arg(FAccCodeBox->FieldName(), Code));
}

void TBnk_FrmBankAcc::BtnTreeClick()
{
    // The choice reaches only the working copy and the two boxes; it is stored when the dialog is
    // saved.
    DoSelectTreeAccount(false, false, false, [this](quint32 Id, const QString &Code, const QString &Name, bool &) {
        SetAccount(int(Id), Code, Name);
    });
}

// Checks first, then saves, then hands the record back. Each refusal returns false with the dialog
// still open and the caller's record untouched.
bool TBnk_FrmBankAcc::BtnSaveClick()
{
    const QString code = EdtCode->text().trimmed();
    const QString no = EdtNo->text().trimmed();
    // The || stops at the first empty box, so one message appears at a time, the code's before the
    // number's.
    if (SayWhenEmpty(this, EdtCode, Label1) || SayWhenEmpty(this, EdtNo, Label2))
        return false;
    // A ledger code typed and not yet looked up (Save clicked straight from the box) is taken
    // first, or refused.
    if (!masterdata::TCodeBox::CommitAll(this))
        return false;
    // With the ledger linked to the other areas, the money of a bank account is booked on its
    // ledger account: one without it would move money the books never see.
    if (FBankAccount.AccId <= 0 && AppHelper && AppHelper->GetIsAccLinked()) {
        // CommitAll has already run here, so AccId reflects a code typed just before the click.
        MsgWarn(masterdata::GText(QStringLiteral("BankAccNoLedger"),
                                  QStringLiteral("The ledger is linked with the other areas: this bank account needs its "
                                                 "ledger account. Type the account's code, or choose it with the button "
                                                 "beside the box."),
                                  QStringLiteral("الحسابات مربوطة بباقي الأنظمة: يلزم لهذا الحساب البنكي حسابه في دليل "
                                                 "الحسابات. أدخل رقم الحساب، أو اختره بالزر المجاور للمربع.")));
        EdtAccCode->setFocus();
        return false;
    }
    // Changes go into a second copy, so a failed save leaves FBankAccount as it was and the user
    // can try again. The copy also carries over the Id and the chosen AccId.
    TBankAccount work = FBankAccount;
    // Longer texts are cut without a message: of a 32-character account number the first 30 are
    // stored.
    work.Code = code.left(13);
    work.BAccountNo = no.left(30);
    work.BAccountType = quint8(CmbType->currentIndex() >= 0 ? CmbType->currentData().toInt() : 0);
    // Overwrites whatever branch the record held, in line with the hidden branch row.
    work.BranchId = 0;
    work.CreditLimit = Money::fromDouble(EdtLimit->GetValue());
    // The ledger link is written inside the save, and only for an account chosen or kept:
    // an account saved without one never gets a link to account 0.
    if (!SaveBankAccount(work, FBankId, {})) {
        ReportNotSaved(this);
        return false;
    }
    // The record handed back is work as the save left it: BtnAddClick lists a new account only if
    // its Id is no longer 0.
    FBankAccount = work;
    if (OldBankAccount)
        *OldBankAccount = FBankAccount;
    // Set before accept() ends the dialog, because EditAccount reads it as soon as exec() returns.
    FSaved = true;
    accept();
    return true;
}

// ---- the banks -----------------------------------------------------------------------------------

TBnk_FrmBanks::TBnk_FrmBanks(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Bnk_FrmBanks"));
    setWindowTitle(QStringLiteral("البنوك"));
    auto *l = new QVBoxLayout(Body());
    auto *g = new QGridLayout;
    EdtCode = AddLabeledEdit<TMyEdit>(g, Body(), 0, 0, "EdtCode", Label1, "Label1", 15, 160);
    EdtNameA = AddLabeledEdit<TMyEdit>(g, Body(), 1, 0, "EdtNameA", Label2, "Label2", 30, 160);
    EdtNameL = AddLabeledEdit<TMyEdit>(g, Body(), 1, 2, "EdtNameL", Label3, "Label3", 30, 160);
    EdtAddressA = AddLabeledEdit<TMyEdit>(g, Body(), 2, 0, "EdtAddressA", Label4, "Label4", 50, 160);
    EdtAddressL = AddLabeledEdit<TMyEdit>(g, Body(), 2, 2, "EdtAddressL", Label5, "Label5", 50, 160);
    EdtPhone = AddLabeledEdit<TMyEdit>(g, Body(), 3, 0, "EdtPhone", Label6, "Label6", 15, 160);
    EdtFax = AddLabeledEdit<TMyEdit>(g, Body(), 3, 2, "EdtFax", Label7, "Label7", 15, 160);
    EdtEmail = AddLabeledEdit<TMyEdit>(g, Body(), 4, 0, "EdtEmail", Label8, "Label8", 60, 160);
    EdtWeb = AddLabeledEdit<TMyEdit>(g, Body(), 4, 2, "EdtWeb", Label9, "Label9", 60, 160);
    l->addLayout(g);
    BGrid = new TVStringGrid(Body());
    BGrid->setObjectName(QStringLiteral("BGrid"));
    BGrid->SetColCount(3);
    BGrid->SetFixedCols(0);
    BGrid->SetFixedRows(1);
    // One heading row and one blank row; RefreshGrid keeps at least these two.
    BGrid->SetRowCount(2);
    BGrid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    const int widths[] = {80, 160, 240};
    for (int i = 0; i < 3; ++i)
        BGrid->Columns()->Items(i)->SetWidth(widths[i]);
    l->addWidget(BGrid, 1);
    auto *b = new QHBoxLayout;
    BtnAdd = AddNamedButton(Body(), "BtnAdd");
    BtnDel = AddNamedButton(Body(), "BtnDel");
    b->addWidget(BtnAdd);
    b->addWidget(BtnDel);
    b->addStretch(1);
    l->addLayout(b);
    resize(760, 480);

    BanksTable = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // The numbers are field positions in BanksTable, where the Latin name and address come before
    // the Arabic ones although the form shows Arabic first. GetRepData uses the same positions,
    // and field 0 is the bank's id. Fields 6 and 7 have no box here.
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameL, 2);
    Bounder1->AddItem(EdtNameA, 3);
    Bounder1->AddItem(EdtAddressL, 4);
    Bounder1->AddItem(EdtAddressA, 5);
    Bounder1->AddItem(EdtPhone, 8);
    Bounder1->AddItem(EdtFax, 9);
    Bounder1->AddItem(EdtEmail, 10);
    Bounder1->AddItem(EdtWeb, 11);
    SetBounder(Bounder1);

    // Grid row 1 shows FBAccounts[0]. The heading row and the blank row of an empty list fall
    // outside the range and leave Text as it came.
    BGrid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow < 1 || ARow > int(FBAccounts.size()))
            return;
        const TBankAccount &a = FBAccounts[size_t(ARow - 1)];
        if (ACol == 0) {
            Text = a.Code;
        } else if (ACol == 1) {
            // The type's text is looked up at each drawing, so after a language change it is
            // enough to refill BAccTypes and repaint. A type not in the list shows as empty.
            const int i = BAccTypes.IndexOfData(a.BAccountType);
            Text = i >= 0 ? BAccTypes.Strings(i) : QString();
        } else if (ACol == 2) {
            Text = a.BAccountNo;
        }
    };
    // A double-click may also land on the heading or the blank row; ShowBankAcc drops those.
    BGrid->OnDblClick = [this](QObject *) { ShowBankAcc(BGrid->CurrentRow()); };
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
}

void TBnk_FrmBanks::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 610;
    ADesignLang = loArabic;
}

void TBnk_FrmBanks::FormCreate()
{
    TFrmSingleTable::FormCreate();
    LoadBankAccTypes(BAccTypes);
    AddTabControls({EdtCode, EdtNameA, EdtNameL, EdtAddressA, EdtAddressL, EdtPhone, EdtFax, EdtEmail, EdtWeb});
    AddLangControls(loArabic, {EdtNameA, EdtAddressA});
    AddLangControls(loLatin, {EdtCode, EdtNameL, EdtAddressL, EdtPhone, EdtFax, EdtEmail, EdtWeb});
    SetBasicData(BanksTable, EdtCode, 1);
    // Attached before the table is opened, so moves made while opening already refresh the account
    // list.
    BanksTable->RecordMoved = [this](QObject *) { BanksTableRecordMoved(); };
    BanksTable->RecordAppended = [this](QObject *) { BanksTableRecordAppended(); };
    Bounder1->SetRecordSet(BanksTable);
    if (OpenBanksTable(BanksTable)) {
        Bounder1->SetEnabled(true);
        // With no bank stored, the form starts on a new record instead of an empty screen.
        if (BanksTable->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        } else {
            DoNew();
        }
        RefreshCode();
    }
    // Called once more by hand so the grid is also set up when the table did not open:
    // CurrentBankId then gives 0 and the list is empty.
    BanksTableRecordMoved();
    ShowRecordStatus();
}

void TBnk_FrmBanks::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Banks", "البنوك"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"Label4", "Arabic address", "العنوان العربي"},
                    {"Label5", "Latin address", "العنوان اللاتيني"},
                    {"Label6", "Phone", "الهاتف"},
                    {"Label7", "Fax", "الفاكس"},
                    {"Label8", "E-mail", "البريد الإلكتروني"},
                    {"Label9", "Web site", "الموقع"},
                    {"BtnAdd", "Add account", "إضافة حساب"},
                    {"BtnDel", "Delete account", "حذف حساب"},
                    {"BGrid.0", "Code", "الرقم"},
                    {"BGrid.1", "Account type", "نوع الحساب"},
                    {"BGrid.2", "Account number", "رقم الحساب"}});
    TFrmSingleTable::LoadFormStrings();
}

void TBnk_FrmBanks::LangChanged()
{
    TFrmSingleTable::LangChanged();
    BtnAdd->setToolTip(FormMsg(this, QStringLiteral("add"), "Add", "إضافة"));
    BtnDel->setToolTip(FormMsg(this, QStringLiteral("delete"), "Delete", "حذف"));
    // The list is a member that lives on between language changes, so the old texts are removed
    // before the new ones are loaded.
    BAccTypes.Clear();
    LoadBankAccTypes(BAccTypes);
    BGrid->update();
}

// A missing, closed or empty table gives 0 as well, so callers need only test for an id above 0.
// The tests come before the field is read, since there may be no row to read.
int TBnk_FrmBanks::CurrentBankId() const
{
    if (!BanksTable || !BanksTable->Active() || IsNewRecord() || BanksTable->GetRowCount() == 0)
        return 0;
    return BanksTable->GetFieldValue(0).toInt();
}

void TBnk_FrmBanks::RefreshGrid()
{
    // Keeps one row under the heading even without accounts: 0 accounts give 1 + 1 = 2 rows, 3
    // accounts give 4. A row number therefore does not prove that an account stands there, and
    // users of the current row compare it with the size of FBAccounts.
    BGrid->SetRowCount(1 + qMax(1, int(FBAccounts.size())));
    BGrid->update();
}

void TBnk_FrmBanks::BanksTableRecordMoved()
{
    // Emptied first, so a new bank never shows the accounts of the one before it.
    FBAccounts.clear();
    if (const int id = CurrentBankId(); id > 0)
        GetBankAccounts(FBAccounts, id);
    RefreshGrid();
}

void TBnk_FrmBanks::BanksTableRecordAppended()
{
    FBAccounts.clear();
    RefreshGrid();
}

// Runs the dialog on Rec and tells whether it was saved. Rec may be an element of FBAccounts, so
// the vector must not grow or shrink while the dialog is open, or the pointer the dialog holds
// would dangle.
bool TBnk_FrmBanks::EditAccount(TBankAccount &Rec)
{
    auto *d = MakeForm<TBnk_FrmBankAcc>(this);
    // Saved() is still read after the dialog has closed, so closing must not delete it; it is
    // deleted by hand below.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->showDetails(CurrentBankId(), &Rec);
    d->exec();
    const bool saved = d->Saved();
    delete d;
    return saved;
}

void TBnk_FrmBanks::BtnAddClick()
{
    // Accounts belong to a stored bank: a new bank typed in is saved first (its own checks
    // say what it lacks); one with nothing typed yet is said to need saving.
    if (CurrentBankId() <= 0) {
        if (IsModified() && !DoSave())
            return;
        // Asked again because the save above may have given the bank its id; in that case the
        // account dialog follows at once.
        if (CurrentBankId() <= 0) {
            MsgWarn(masterdata::GText(QStringLiteral("BankSaveFirst"),
                                      QStringLiteral("Type the bank's code and name and save it first, then add its "
                                                     "accounts."),
                                      QStringLiteral("أدخل رقم البنك واسمه واحفظه أولاً، ثم أضف حساباته.")));
            EdtCode->setFocus();
            return;
        }
    }
    // Lives outside the list until it is saved, so a cancelled dialog leaves no empty row. A saved
    // account goes to the end of the list.
    TBankAccount rec;
    if (EditAccount(rec) && rec.Id != 0) {
        FBAccounts.push_back(rec);
        RefreshGrid();
    }
}

void TBnk_FrmBanks::ShowBankAcc(int Row)
{
    if (Row < 1 || Row > int(FBAccounts.size()))
        return;
    // The dialog writes into the vector element itself: row 2 edits FBAccounts[1], and a repaint
    // shows the result.
    if (EditAccount(FBAccounts[size_t(Row - 1)]))
        RefreshGrid();
}

bool TBnk_FrmBanks::BtnDelClick()
{
    const int row = BGrid->CurrentRow();
    if (row < 1 || row > int(FBAccounts.size())) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgChooseBankRow"), "Choose the bank account to delete in the list", "اختر الحساب البنكي المراد حذفه من القائمة"));
        return false;
    }
    // The check for use and the deletion are passed as functions. The list is touched only after
    // this succeeds, so a refused or failed deletion keeps its row.
    if (!DeleteUnusedSafe(this, FBAccounts[size_t(row - 1)].Id, &IsBAccountUsed, &DeleteBankAccount))
        return false;
    // Rows count from 1 and the vector from 0: row 2 erases element 1.
    FBAccounts.erase(FBAccounts.begin() + (row - 1));
    RefreshGrid();
    return true;
}

// Fills the report columns from three parallel arrays. Column 1, for example, gets width 5, field
// 3 and the caption of Label2, the Arabic name, and is the one with alignment 1. The loop stops at
// the shorter of Cols and the arrays, and captions follow the language of the labels.
void TBnk_FrmBanks::GetRepData(QList<TRepColumn> &Cols)
{
    const QLabel *labels[] = {Label1, Label2, Label3};
    const int widths[] = {2, 5, 5};
    const int fields[] = {1, 3, 2};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = fields[i];
        Cols[i].Alignment = i == 1 ? 1 : 0;
        Cols[i].Caption = labels[i]->text();
    }
}

void RegisterBanksForms()
{
    // The account dialog is not registered here; EditAccount makes it directly.
    RegisterFormClass<TBnk_FrmBanks>(QStringLiteral("TBnk_FrmBanks"), true);
}
