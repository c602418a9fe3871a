/*
 * Builds the windows that move money between two places and that enter opening balances for safes,
 * bank accounts and expense clients. The transfer window checks what was typed and hands it to the
 * safes module in one call. The opening-balance windows keep their figures in a list object: the
 * grid asks that list for the text of its cells, and its editors write back into it, so nothing
 * reaches storage until the list is saved. A cell still open must therefore be committed before
 * the list is tested for changes or saved. The safe and bank windows share one base and differ in
 * how they choose the branch and what they load.
 */
#include "safes/forms/FrmTransfer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Makes a number editor without a parent; the caller gives it to a grid column through SetEditor.
TMyFloatEdit *trGridEdit(const char *Name, int Decimals)
{
    auto *e = new TMyFloatEdit;
    e->setObjectName(QLatin1String(Name));
    e->SetDecimals(Decimals);
    return e;
}

// Row 0 is the fixed heading row, so data starts at row 1 and item i of a list stands in row i +
// 1. The handlers set on these grids all turn a row back into an index with ARow - 1. The row
// count starts at 2, which leaves one blank row under the headings until a list is loaded.
TVStringGrid *trGrid(QWidget *Parent, const char *Name, int Cols)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QLatin1String(Name));
    g->SetColCount(Cols);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetRowCount(2);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    return g;
}

QString fmtMoney(Money V)
{
    return MoneyFmt(V);
}

} // namespace

// ---- the transfer ----------------------------------------------------------------------------------

TSaf_FrmTransfare::TSaf_FrmTransfare(QWidget *AOwner) : TBaseForm(AOwner)
{
    // Qt deletes the window once a close is accepted, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Saf_FrmTransfare"));
    setWindowTitle(QStringLiteral("تحويل بين الخزائن"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    CmSrc = AddLabeledCombo(g, ClientArea(), 0, 0, "CmSrc", Label1, "Label1");
    CmbDst = AddLabeledCombo(g, ClientArea(), 1, 0, "CmbDst", Label2, "Label2");
    EdtAmount = AddLabeledEdit<TMyFloatEdit>(g, ClientArea(), 2, 0, "EdtAmount", Label3, "Label3", 0);
    EdtAmount->SetDecimals(2);
    Label4 = new QLabel(ClientArea());
    Label4->setObjectName(QStringLiteral("Label4"));
    EdtDate = new TDateEdit(ClientArea());
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    // A date is present from the start and can't be emptied, which is why BtnOkClick passes it on
    // without checking it.
    EdtDate->SetAllowNullDate(false);
    EdtDate->UseToday();
    g->addWidget(Label4, 3, 0);
    g->addWidget(EdtDate, 3, 1);
    Label5 = new QLabel(ClientArea());
    Label5->setObjectName(QStringLiteral("Label5"));
    EdtNotes = new QPlainTextEdit(ClientArea());
    EdtNotes->setObjectName(QStringLiteral("EdtNotes"));
    EdtNotes->setMaximumHeight(80);
    g->addWidget(Label5, 4, 0);
    g->addWidget(EdtNotes, 4, 1);
    l->addLayout(g);
    AddButtonRow(l, ClientArea(), BtnOk, "BtnOk", BtnCancel, "BtnCancel");
    // The result of BtnOkClick is dropped here; it tells a direct caller whether the transfer was
    // made.
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TSaf_FrmTransfare::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 533;
    ADesignLang = loArabic;
}

void TSaf_FrmTransfare::FormCreate()
{
    TBaseForm::FormCreate();
    // The user's safes and banks, named again when the language changes.
    for (QComboBox *c : {CmSrc, CmbDst}) {
        // Kept as a lambda because it runs once now and is also handed to RefillOnLangChange. It
        // captures the combo by value, since the loop variable is gone by the time of a later
        // call. Each item carries the record's id as its data, so the combo doesn't lean on the
        // local list, which ends with the call.
        auto fill = [c] {
            TBiRecordStrings places;
            if (AppHelper)
                AppHelper->PutUserSafesBanksToList(places);
            c->clear();
            for (const TBiRecordEntry &e : std::as_const(places))
                if (e.Record)
                    c->addItem(e.Text, e.Record->Id());
        };
        fill();
        // A QComboBox selects the first item added to it when it was empty. Clearing the selection
        // makes the user choose both places, rather than start with the same one in each box.
        c->setCurrentIndex(-1);
        RefillOnLangChange(c, fill);
    }
    AddTabControls({CmSrc, CmbDst, EdtAmount, EdtDate});
    AddLangControl(EdtNotes, FLang);
}

void TSaf_FrmTransfare::LoadFormStrings()
{
    // The keys match the object names given in the constructor, so a control renamed there needs
    // the same change here.
    ApplyFormTexts(this, FLang,
                   {{"", "Safe Transfer", "تحويل بين الخزائن"},
                    {"Label1", "From", "من"},
                    {"Label2", "To", "إلى"},
                    {"Label3", "Amount", "المبلغ"},
                    {"Label4", "Date", "التاريخ"},
                    {"Label5", "Notes", "ملاحظات"},
                    {"BtnOk", "Transfer", "تحويل"},
                    {"BtnCancel", "Close", "إغلاق"}});
    TBaseForm::LoadFormStrings();
}

// Returns true only when the transfer was made. The checks run in order: the places, the amount,
// then whether a transfer is already under way. Each failure leaves the typed values as they are,
// so the user can correct them and press again.
bool TSaf_FrmTransfare::BtnOkClick()
{
    // An id of 0 stands for no choice, so an empty box and a missing id are refused by the same
    // test below.
    const quint32 from = CmSrc->currentIndex() < 0 ? 0 : CmSrc->currentData().toUInt();
    const quint32 to = CmbDst->currentIndex() < 0 ? 0 : CmbDst->currentData().toUInt();
    // The module refuses a transfer within one place or without one; the window says why
    // instead of staying silent.
    if (from == 0 || to == 0 || from == to) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgTransferSameSafe"), "Choose two different safes",
                        "اختر خزينتين مختلفتين"));
        return false;
    }
    const QString notes = EdtNotes->toPlainText().trimmed();
    const Money amount = Money::fromDouble(EdtAmount->GetValue());
    // An amount of nothing moves nothing: it would only write two empty vouchers. It is also
    // what the window holds after a transfer, so a second press never repeats one.
    if (amount <= Money()) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgTransferNoAmount"), "Type the amount to transfer",
                        "أدخل المبلغ المراد تحويله"));
        EdtAmount->setFocus();
        return false;
    }
    // A press that reaches the window while its transfer is being made (a double click)
    // waits for nothing and does nothing.
    if (FTransferring)
        return false;
    // The rollback puts the flag back to false on every way out, including the failed return and
    // an exception, so one failure can't block later transfers. It stays set until the function
    // ends, so it also covers the closing message.
    const QScopedValueRollback<bool> busy(FTransferring, true);
    BtnOk->setEnabled(false);
    const bool done = TSafesModule::DoTransfare(EdtDate->GetMyDate(), from, to, amount, notes);
    // Enabled again before the result is looked at, so the button works after a failure as well as
    // after a success.
    BtnOk->setEnabled(true);
    if (!done) {
        // Nothing of the transfer was kept; the window keeps what was typed.
        ReportNotSaved(this);
        return false;
    }
    // What was moved is cleared: the places and the date stay for the next transfer.
    EdtAmount->SetValue(0);
    EdtNotes->clear();
    if (AppBaseHelper)
        AppBaseHelper->MsgOk(QStringLiteral("MsgDone"));
    return true;
}

// ---- opening balances of safes and bank accounts --------------------------------------------------

TSaf_FrmSafesStartup::TSaf_FrmSafesStartup(QWidget *AOwner) : TBaseForm(AOwner)
{
    // The window is deleted once a close is accepted; closeEvent ignores the event when a wanted
    // save fails, which keeps the window and its list alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Saf_FrmSafesStartup"));
    setWindowTitle(QStringLiteral("أرصدة أول المدة"));
    auto *l = new QVBoxLayout(ClientArea());
    BranchBox = new QWidget(ClientArea());
    BranchBox->setObjectName(QStringLiteral("BranchBox"));
    auto *top = new QHBoxLayout(BranchBox);
    top->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(BranchBox);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbBranches = new QComboBox(BranchBox);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    CmbBranches->setMinimumWidth(240);
    Label1->setBuddy(CmbBranches);
    top->addWidget(Label1);
    top->addWidget(CmbBranches, 1);
    l->addWidget(BranchBox);
    LblEmpty = new QLabel(ClientArea());
    LblEmpty->setObjectName(QStringLiteral("LblEmpty"));
    LblEmpty->setWordWrap(true);
    LblEmpty->setStyleSheet(QStringLiteral("color: #D50000"));
    // Hidden until a load finds no entries; CmbBranchesClick decides from then on.
    LblEmpty->hide();
    l->addWidget(LblEmpty);
    BGrid = trGrid(ClientArea(), "BGrid", 4);
    // Room for a bank account's name: its bank's and its number (an IBAN of 24 characters).
    const int widths[] = {70, 300, 300, 120};
    for (int i = 0; i < 4; ++i)
        BGrid->Columns()->Items(i)->SetWidth(widths[i]);
    EdtFund = trGridEdit("EdtFund", 2);
    BGrid->Columns()->Items(3)->SetEditor(EdtFund);
    l->addWidget(BGrid, 1);
    AddButtonRow(l, ClientArea(), BtnSave, "BtnSave", BtnCancel, "BtnCancel");
    resize(840, 420);

    // The grid holds no copy of the figures: each cell is read from the list when it is asked for,
    // so a repaint is enough after a change. Row 0 and rows without an entry leave Text untouched.
    BGrid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TSafeStartup *s = ARow >= 1 ? FSafesList.GetItems(ARow - 1) : nullptr;
        if (!s)
            return;
        switch (ACol) {
        case 0: Text = s->Code(); break;
        case 1: Text = s->A(); break;
        case 2: Text = s->L(); break;
        case 3: Text = fmtMoney(s->PrevFund()); break;
        default: break;
        }
    };
    // Only the balance column can be edited, and only on rows that have an entry. With an empty
    // list the grid still shows one blank row, and the upper bound keeps the editor off it.
    BGrid->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = ACol == 3 && ARow >= 1 && ARow <= FSafesList.Count();
    };
    BGrid->OnPutDataToEditor = [this](QObject *, int, int ARow) {
        if (TSafeStartup *s = FSafesList.GetItems(ARow - 1))
            EdtFund->SetValue(s->PrevFund().toDouble());
    };
    // Writes the typed balance into the list only; BtnSaveClick stores it.
    BGrid->OnGetDataFromEditor = [this](QObject *, int, int ARow) {
        if (TSafeStartup *s = FSafesList.GetItems(ARow - 1))
            s->SetPrevFund(Money::fromDouble(EdtFund->GetValue()));
        BGrid->update();
    };
    // The activated signal comes only from a choice made by the user. Code that calls
    // setCurrentIndex must call CmbBranchesClick itself, as both LoadBranches methods do.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TSaf_FrmSafesStartup::FormCreate()
{
    // LoadBranches is supplied by the derived windows, so it is called from here and not from the
    // base constructor, where a virtual call would not reach them.
    TBaseForm::FormCreate();
    LoadBranches();
}

void TSaf_FrmSafesStartup::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"Label1", "Branch", "الفرع"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Close", "إغلاق"},
                    {"BGrid.0", "Code", "الرقم"},
                    {"BGrid.1", "Arabic name", "الاسم العربي"},
                    {"BGrid.2", "Latin name", "الاسم اللاتيني"},
                    {"BGrid.3", "Opening balance", "رصيد أول المدة"}});
    TBaseForm::LoadFormStrings();
    // The hint is set here as well as after a load, so it follows the language of the window.
    LblEmpty->setText(EmptyListText());
}

void TSaf_FrmSafesStartup::CmbBranchesClick()
{
    // The editor is closed before the list is replaced, because its row would otherwise point at
    // an entry of the new list.
    BGrid->HideEditor();
    FBranchId = CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    FSafesList.Load(quint32(FBranchId), SafeTypeToLoad());
    // Must follow Load, which fills the entries, and come before the repaint, which reads their
    // names.
    NameBankAccountsByBank(FSafesList);
    // One heading row plus at least one data row: 5 entries give 6 rows, and none gives 2, the
    // second of them blank.
    BGrid->SetRowCount(1 + qMax(1, FSafesList.Count()));
    BGrid->update();
    LblEmpty->setText(EmptyListText());
    // The hint shows only if the list is empty and the window has a text for that case.
    LblEmpty->setVisible(FSafesList.Count() == 0 && !LblEmpty->text().isEmpty());
}

// Returns false only when the list could not be saved; closeEvent relies on this to keep the
// window open.
bool TSaf_FrmSafesStartup::BtnSaveClick()
{
    // A cell still being edited counts.
    if (EdtFund->isVisible())
        BGrid->DoHideEditor(EdtFund, true);
    if (!FSafesList.Save()) {
        ReportNotSaved(this);
        return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    return true;
}

void TSaf_FrmSafesStartup::closeEvent(QCloseEvent *e)
{
    // Committed before Modified() is read, or a balance typed in a cell that is still open would
    // not count as a change and the window would close without asking.
    if (EdtFund->isVisible())
        BGrid->DoHideEditor(EdtFund, true);
    // The order of the tests matters: the question is asked only if something changed, and saving
    // is tried only if the user agrees. Refusing to save closes the window and drops the changes;
    // agreeing and failing keeps it open.
    if (FSafesList.Modified() && AppBaseHelper && AppBaseHelper->Ask_Save() && !BtnSaveClick()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TSaf_FrmStartup::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 505;
    ADesignLang = loArabic;
}

void TSaf_FrmStartup::LoadBranches()
{
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    // No branch is preselected when there are several, so nothing is loaded until the user picks
    // one. A single branch leaves nothing to choose, so it is selected and loaded at once.
    CmbBranches->setCurrentIndex(-1);
    if (CmbBranches->count() == 1) {
        CmbBranches->setCurrentIndex(0);
        CmbBranchesClick();
    }
}

void TBnk_FrmStartup::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 613;
    ADesignLang = loArabic;
}

QString TBnk_FrmStartup::EmptyListText()
{
    return FormMsg(this, QStringLiteral("NoBankAccountYet"),
                   "There is no bank account yet. Make one under Banks > Bank Accounts: type the bank's code and "
                   "names and save it, then press Add account. Its opening balance is then typed here.",
                   "لا يوجد حساب بنكي بعد. أنشئه من البنوك > الحسابات البنكية: أدخل رقم البنك واسمه واحفظه، ثم اضغط "
                   "إضافة حساب. بعدها يُدخل رصيده الافتتاحي هنا.");
}

// Loads the accounts afresh, so that ones added in the meantime appear. An open editor or unsaved
// balances stop this, since a reload would replace the list that holds them.
void TBnk_FrmStartup::OpenedAgain()
{
    if (EdtFund->isVisible() || FSafesList.Modified())
        return;
    CmbBranchesClick();
}

void TBnk_FrmStartup::LoadBranches()
{
    // Bank accounts belong to no branch: branch 0, and no box to choose one.
    CmbBranches->clear();
    // The single item carries 0 as its data, so the shared CmbBranchesClick reads branch 0 from
    // the hidden box with no special case for banks.
    CmbBranches->addItem(QString(), 0);
    CmbBranches->setCurrentIndex(0);
    CmbBranchesClick();
    BranchBox->hide();
}

// ---- opening balances of expense clients ----------------------------------------------------------

TSaf_FrmExpensesStartup::TSaf_FrmExpensesStartup(QWidget *AOwner) : TBaseForm(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Saf_FrmExpensesStartup"));
    setWindowTitle(QStringLiteral("أرصدة أول المدة للجهات"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbExpenseType = new QComboBox(ClientArea());
    CmbExpenseType->setObjectName(QStringLiteral("CmbExpenseType"));
    CmbExpenseType->setMinimumWidth(240);
    Label1->setBuddy(CmbExpenseType);
    top->addWidget(Label1);
    top->addWidget(CmbExpenseType, 1);
    l->addLayout(top);
    Grid1 = trGrid(ClientArea(), "Grid1", 5);
    // Five widths for five columns; the loop below and the column count given to trGrid must
    // change together with this array.
    const int widths[] = {40, 70, 220, 110, 110};
    for (int i = 0; i < 5; ++i)
        Grid1->Columns()->Items(i)->SetWidth(widths[i]);
    EdtDebt = trGridEdit("EdtDebt", 3);
    EdtCridet = trGridEdit("EdtCridet", 3);
    Grid1->Columns()->Items(3)->SetEditor(EdtDebt);
    Grid1->Columns()->Items(4)->SetEditor(EdtCridet);
    l->addWidget(Grid1, 1);
    auto *b = new QHBoxLayout;
    BtnSave = AddNamedButton(ClientArea(), "BtnSave");
    b->addStretch(1);
    b->addWidget(BtnSave);
    l->addLayout(b);
    resize(640, 420);

    // Both money columns come from one signed balance. For example, -250 shows 250 under Debit and
    // zero under Credit, 250 shows the reverse, and a zero balance shows zero in both.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TExpenseStartup *c = ARow >= 1 && ARow <= WorkCount ? FWorkList.GetItems(ARow - 1) : nullptr;
        if (!c)
            return;
        const Money f = c->PrevFund();
        switch (ACol) {
        case 0: Text = QString::number(ARow); break;
        case 1: Text = c->Code(); break;
        case 2: Text = c->AL(FLang); break;
        // A balance below zero is a debit, above zero a credit.
        case 3: Text = fmtMoney(f < Money() ? -f : Money()); break;
        case 4: Text = fmtMoney(f > Money() ? f : Money()); break;
        default: break;
        }
    };
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = (ACol == 3 || ACol == 4) && ARow >= 1 && ARow <= WorkCount;
    };
    // One handler serves both editors, so the editor is taken from Sender. The cast is unchecked
    // and holds as long as columns 3 and 4 are the only editable ones and both use a TMyFloatEdit.
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        TExpenseStartup *c = FWorkList.GetItems(ARow - 1);
        if (!c)
            return;
        const Money f = c->PrevFund();
        // The editor must start with the same figure the cell shows: a balance of -250 opens as
        // 250 in Debit and as 0 in Credit.
        const Money shown = ACol == 3 ? (f < Money() ? -f : Money()) : (f > Money() ? f : Money());
        static_cast<TMyFloatEdit *>(Sender)->SetValue(shown.toDouble());
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        TExpenseStartup *c = FWorkList.GetItems(ARow - 1);
        if (!c)
            return;
        const Money v = Money::fromDouble(static_cast<TMyFloatEdit *>(Sender)->GetValue());
        // The typed figure replaces the whole balance, not just one side of it. With 100 in
        // Credit, typing 150 in Debit stores -150, and Credit then shows zero. The full grid is
        // repainted because the other column changes too.
        c->SetPrevFund(ACol == 3 ? -v : v);
        Grid1->update();
    };
    connect(CmbExpenseType, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbExpenseTypeClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { DoSave(); });
}

void TSaf_FrmExpensesStartup::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 534;
    ADesignLang = loArabic;
}

void TSaf_FrmExpensesStartup::FormCreate()
{
    TBaseForm::FormCreate();
    FillExpenseTypeCombo(CmbExpenseType, FLang, false, false, true);
}

void TSaf_FrmExpensesStartup::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Parties Opening Balances", "أرصدة أول المدة للجهات"},
                    {"Label1", "Type", "النوع"},
                    {"BtnSave", "Save", "حفظ"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Code", "الرقم"},
                    {"Grid1.2", "Name", "الاسم"},
                    {"Grid1.3", "Debit", "مدين"},
                    {"Grid1.4", "Credit", "دائن"}});
    TBaseForm::LoadFormStrings();
}

// Loads the parties of the chosen type, after settling unsaved changes of the type loaded before.
// By the time this runs the combo already shows the new choice, while FWorkList still holds the
// old type.
void TSaf_FrmExpensesStartup::CmbExpenseTypeClick()
{
    Grid1->HideEditor();
    // FLoaded is false until the first load, so the first choice of a type never brings up the
    // question.
    if (FLoaded && FWorkList.Modified() && AppBaseHelper) {
        const int answer = AppBaseHelper->Ask_Save2();
        // Yes goes on only if the save succeeds, No goes on and drops the changes, and any other
        // answer stays with the present list.
        const bool goOn = answer == msbYes ? DoSave() : answer == msbNo;
        if (!goOn) {
            // The type shown stays selected, without choosing it again.
            CmbExpenseType->setCurrentIndex(CmbExpenseType->findData(FWorkList.ExpTypeId()));
            return;
        }
    }
    const quint32 type = CmbExpenseType->currentIndex() >= 0 ? CmbExpenseType->currentData().toUInt() : 0;
    // WorkCount bounds the rows that the grid handlers accept, so it must be renewed with each
    // load and before the repaint.
    WorkCount = FWorkList.DoLoad(type);
    FLoaded = true;
    Grid1->SetRowCount(1 + qMax(1, WorkCount));
    Grid1->update();
}

// Returns true when nothing is left unsaved, which includes the case of no changes; that case
// writes nothing and shows no message. False means the save failed, and both callers that ask
// about changes then stay where they are.
bool TSaf_FrmExpensesStartup::DoSave()
{
    // Either column's editor may be open. Committing it first lets Modified() see the last figure
    // typed.
    for (TMyFloatEdit *e : {EdtDebt, EdtCridet})
        if (e->isVisible())
            Grid1->DoHideEditor(e, true);
    if (!FWorkList.Modified())
        return true;
    if (!FWorkList.DoSave()) {
        ReportNotSaved(this);
        return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    return true;
}

void TSaf_FrmExpensesStartup::closeEvent(QCloseEvent *e)
{
    // Done here as well as in DoSave, because the question below depends on Modified() and is
    // asked before DoSave runs.
    for (TMyFloatEdit *ed : {EdtDebt, EdtCridet})
        if (ed->isVisible())
            Grid1->DoHideEditor(ed, true);
    if (FWorkList.Modified() && AppBaseHelper) {
        const int answer = AppBaseHelper->Ask_Save2();
        // Cancel, or a Yes whose save fails, keeps the window open. No falls through to the normal
        // close, and the changes are lost with the window.
        if (answer == msbCancel || (answer == msbYes && !DoSave())) {
            e->ignore();
            return;
        }
    }
    TBaseForm::closeEvent(e);
}

// The base of the safe and bank windows isn't registered, only the two classes derived from it.
// The strings are the names the classes are registered under, so a renamed class needs its string
// looked at too.
void RegisterSafeTransferForms()
{
    RegisterFormClass<TSaf_FrmTransfare>(QStringLiteral("TSaf_FrmTransfare"), true);
    RegisterFormClass<TSaf_FrmStartup>(QStringLiteral("TSaf_FrmStartup"), true);
    RegisterFormClass<TBnk_FrmStartup>(QStringLiteral("TBnk_FrmStartup"), true);
    RegisterFormClass<TSaf_FrmExpensesStartup>(QStringLiteral("TSaf_FrmExpensesStartup"), true);
}
