/*
 * Shows the safes of one branch in a grid and edits a single safe in a modal dialog. The grid
 * stores no text of its own: its cells are read from FSafesList as they are needed, row r being
 * element r - 1, so a change to the list needs RefreshGrid after it. Choosing a branch fills the
 * list, and adding or double-clicking hands a TSafe to the dialog by pointer. The dialog works on
 * its own copy and writes the caller's record only after a successful save, and the window then
 * reads the whole branch again.
 */
#include "safes/forms/FrmSafes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

// ---- the safe dialog -----------------------------------------------------------------------------

TSaf_FrmSafeProp::TSaf_FrmSafeProp(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Saf_FrmSafeProp"));
    setWindowTitle(QStringLiteral("بيانات الخزينة"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    EdtCode = AddLabeledEdit<TMyEdit>(g, ClientArea(), 0, 0, "EdtCode", Label1, "Label1", 2);
    EdtNameA = AddLabeledEdit<TMyEdit>(g, ClientArea(), 1, 0, "EdtNameA", Label2, "Label2", 30);
    EdtNameL = AddLabeledEdit<TMyEdit>(g, ClientArea(), 2, 0, "EdtNameL", Label3, "Label3", 30);
    ChkBranchSafe = new QCheckBox(ClientArea());
    ChkBranchSafe->setObjectName(QStringLiteral("ChkBranchSafe"));
    g->addWidget(ChkBranchSafe, 3, 1);
    l->addLayout(g);
    AddButtonRow(l, ClientArea(), BtnSave, "BtnSave", BtnCancel, "BtnCancel");
    // Enter in the dialog presses Save.
    BtnSave->setDefault(true);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TSaf_FrmSafeProp::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 502;
    ADesignLang = loArabic;
}

void TSaf_FrmSafeProp::FormCreate()
{
    TBaseForm::FormCreate();
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
}

void TSaf_FrmSafeProp::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Safe", "بيانات الخزينة"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"ChkBranchSafe", "The branch's cash safe (takes its cash and cheques)",
                     "الخزينة النقدية للفرع (تستلم النقدي والشيكات)"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"}});
    // The table above carries captions only, so the tooltip is chosen by FLang here whenever the
    // texts are loaded.
    ChkBranchSafe->setToolTip(FLang == loArabic
                                  ? QStringLiteral("لتغيير الخزينة النقدية للفرع علّم خزينة أخرى من خزائنه")
                                  : QStringLiteral("To change the branch's cash safe, tick another of its safes"));
    TBaseForm::LoadFormStrings();
}

// Must run before the dialog is shown. It keeps the caller's pointer for the write-back in
// BtnSaveClick, so Rec has to outlive the dialog's run; a null Rec starts from a blank safe and
// nothing is written back. Clearing FSaved keeps an earlier save from being reported again.
void TSaf_FrmSafeProp::showDetails(TSafe *Rec)
{
    OldSafe = Rec;
    Safe = Rec ? *Rec : TSafe();
    FSaved = false;
    EdtCode->setText(Safe.Code);
    EdtNameA->setText(Safe.Names.A());
    EdtNameL->setText(Safe.Names.L());
    // A branch without a cash safe gets its first safe as one; the cash safe itself keeps
    // the mark until another takes it (a branch always has one once it had one).
    const int cash = BranchCashSafe(Safe.BranchId);
    // The test for Id 0 matters for a new safe in a branch without a cash safe: both ids are 0
    // there, and equality alone would grey the box and keep the save from making it the cash safe.
    // With cash safe 7, safe 7 is ticked and greyed, safe 9 is unticked and free; with no cash
    // safe, the box is ticked and free.
    const bool isCash = Safe.Id != 0 && Safe.Id == cash;
    ChkBranchSafe->setChecked(isCash || cash == 0);
    ChkBranchSafe->setEnabled(!isCash);
}

// Checks the required fields, puts the typed texts in Safe, saves a second copy and hands that
// copy back only when the save succeeded. The Latin name is not checked and may stay empty.
bool TSaf_FrmSafeProp::BtnSaveClick()
{
    const QString code = EdtCode->text().trimmed();
    const QString nameA = EdtNameA->text().trimmed();
    if (SayWhenEmpty(this, EdtCode, Label1) || SayWhenEmpty(this, EdtNameA, Label2))
        return false;
    // Spaces are trimmed before the cut, so they do not use up the length: a code of 12 characters
    // keeps its first 10, and each name keeps at most 40.
    Safe.Code = code.left(10);
    Safe.Names.AL[loArabic] = nameA.left(40);
    Safe.Names.AL[loLatin] = EdtNameL->text().trimmed().left(40);
    // The engine gets a copy, so whatever it changes in the record during a failed save does not
    // reach Safe or the caller.
    TSafe work = Safe;
    // Made the branch's cash safe: it takes the branch's cash and cheques and is its sales
    // safe, both in one transaction with the safe itself.
    const bool makeCash = ChkBranchSafe->isChecked() && ChkBranchSafe->isEnabled();
    // A greyed tick means the safe already is the cash safe, so it goes through the plain
    // SaveSafe. Only a tick that the user was free to change takes the cash safe's place.
    if (!(makeCash ? SaveBranchCashSafe(work) : SaveSafe(work, false))) {
        // The dialog stays open with what was typed.
        ReportNotSaved(this);
        return false;
    }
    Safe = work;
    if (OldSafe)
        *OldSafe = Safe;
    // EditSafe reads this flag after the dialog ends, not the result of exec, so it is set only on
    // the successful path.
    FSaved = true;
    accept();
    return true;
}

// ---- the safes of a branch -----------------------------------------------------------------------

TFrm_Safes::TFrm_Safes(QWidget *AOwner) : TBaseForm(AOwner)
{
    // Closing the window destroys it, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Frm_Safes"));
    setWindowTitle(QStringLiteral("الخزائن"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    CmbBranches->setMinimumWidth(240);
    Label1->setBuddy(CmbBranches);
    top->addWidget(Label1);
    top->addWidget(CmbBranches, 1);
    l->addLayout(top);

    BGrid = new TVStringGrid(ClientArea());
    BGrid->setObjectName(QStringLiteral("BGrid"));
    BGrid->SetColCount(4);
    BGrid->SetFixedCols(0);
    BGrid->SetFixedRows(1);
    BGrid->SetRowCount(2);
    BGrid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    const int widths[] = {70, 200, 200, 90};
    for (int i = 0; i < 4; ++i)
        BGrid->Columns()->Items(i)->SetWidth(widths[i]);
    l->addWidget(BGrid, 1);

    // These two labels are never shown; they hold the text of the sales column in both languages,
    // and the cell callback below picks one by FLang.
    lblSales_A = new QLabel(QStringLiteral("خزينة المبيعات"), ClientArea());
    lblSales_A->setObjectName(QStringLiteral("lblSales_A"));
    lblSales_A->hide();
    lblSales_L = new QLabel(QStringLiteral("Sales safe"), ClientArea());
    lblSales_L->setObjectName(QStringLiteral("lblSales_L"));
    lblSales_L->hide();

    auto *b = new QHBoxLayout;
    BtnAdd = AddNamedButton(ClientArea(), "BtnAdd");
    BtnDel = AddNamedButton(ClientArea(), "BtnDel");
    BtnCancel = AddNamedButton(ClientArea(), "BtnCancel");
    b->addWidget(BtnAdd);
    b->addWidget(BtnDel);
    b->addStretch(1);
    b->addWidget(BtnCancel);
    l->addLayout(b);
    resize(620, 400);

    // The header row and the blank row of an empty list fall outside the range and keep the text
    // the grid passed in. The lambda reads FSafesList at the moment of the call, so the list and
    // the row count must be changed together.
    BGrid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow < 1 || ARow > int(FSafesList.size()))
            return;
        const TSafe &s = FSafesList[size_t(ARow - 1)];
        switch (ACol) {
        case 0: Text = s.Code; break;
        case 1: Text = s.Names.A(); break;
        case 2: Text = s.Names.L(); break;
        case 3:
            Text = !s.IsSalesSafe ? QStringLiteral("-") : (FLang == loArabic ? lblSales_A : lblSales_L)->text();
            break;
        default: break;
        }
    };
    // The current row may be the blank one of an empty list; ShowSafeProps checks the range
    // itself.
    BGrid->OnDblClick = [this](QObject *) { ShowSafeProps(BGrid->CurrentRow()); };
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why FormCreate calls CmbBranchesClick itself.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TFrm_Safes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 501;
    ADesignLang = loArabic;
}

void TFrm_Safes::FormCreate()
{
    TBaseForm::FormCreate();
    if (AppBaseHelper) {
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    RefillOnLangChange(CmbBranches, [this] { AppBaseHelper->LoadUserBranches(CmbBranches, false); });
    }
    if (CmbBranches->count() > 0) {
        CmbBranches->setCurrentIndex(0);
        CmbBranchesClick();
    }
    // Needed when there is no branch to select: the grid then still gets its header and one blank
    // row.
    RefreshGrid();
}

void TFrm_Safes::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Safes", "الخزائن"},
                    {"Label1", "Branch", "الفرع"},
                    {"BtnAdd", "Add", "إضافة"},
                    {"BtnDel", "Delete", "حذف"},
                    {"BtnCancel", "Close", "إغلاق"},
                    {"BGrid.0", "Code", "الرقم"},
                    {"BGrid.1", "Arabic name", "الاسم العربي"},
                    {"BGrid.2", "Latin name", "الاسم اللاتيني"},
                    {"BGrid.3", "Sales", "المبيعات"}});
    TBaseForm::LoadFormStrings();
}

void TFrm_Safes::LangChanged()
{
    TBaseForm::LangChanged();
    BtnAdd->setToolTip(FormMsg(this, QStringLiteral("add"), "Add", "إضافة"));
    BtnDel->setToolTip(FormMsg(this, QStringLiteral("delete"), "Delete", "حذف"));
    // The sales column takes its text by FLang when it is drawn, so the cells need a repaint to
    // change language.
    BGrid->update();
}

// Serves both as the reaction to a new choice and as the reload after a save. Without a selected
// branch the id becomes 0 and the list stays empty, which also makes BtnAddClick do nothing.
void TFrm_Safes::CmbBranchesClick()
{
    FBranchId = CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    FSafesList.clear();
    if (FBranchId != 0)
        LoadSafesList(FSafesList, FBranchId);
    RefreshGrid();
}

void TFrm_Safes::RefreshGrid()
{
    // One header row plus at least one body row: no safes give 2 rows, three safes give 4.
    BGrid->SetRowCount(1 + qMax(1, int(FSafesList.size())));
    BGrid->update();
}

bool TFrm_Safes::EditSafe(TSafe &Rec)
{
    auto *d = MakeForm<TSaf_FrmSafeProp>(this);
    // The dialog is still read after exec returns and is deleted by hand below; with
    // delete-on-close it would already be gone by then.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->showDetails(&Rec);
    d->exec();
    const bool saved = d->Saved();
    delete d;
    return saved;
}

void TFrm_Safes::BtnAddClick()
{
    if (FBranchId == 0)
        return;
    // This local record carries the branch into the dialog and brings the saved id back; the list
    // itself is filled by the reload.
    TSafe rec;
    rec.BranchId = FBranchId;
    // Read again after a save: the new safe may have taken the cash safe's mark.
    if (EditSafe(rec) && rec.Id != 0)
        CmbBranchesClick();
}

void TFrm_Safes::ShowSafeProps(int Row)
{
    if (Row < 1 || Row > int(FSafesList.size()))
        return;
    // The dialog holds a pointer to this list element while it runs, so the list must not change
    // before EditSafe returns. The reload clears it only afterwards.
    if (EditSafe(FSafesList[size_t(Row - 1)]))
        CmbBranchesClick();
}

bool TFrm_Safes::BtnDelClick()
{
    const int row = BGrid->CurrentRow();
    // Also catches the blank row of a branch without safes, which has no element behind it.
    if (row < 1 || row > int(FSafesList.size())) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgChooseSafeRow"), "Choose the safe to delete in the list", "اختر الخزينة المراد حذفها من القائمة"));
        return false;
    }
    if (!DeleteUnusedSafe(this, FSafesList[size_t(row - 1)].Id, &IsSafeUsed, &DeleteSafe))
        return false;
    // Reached only when the deletion went through. Row 1 is element 0, hence the minus one.
    FSafesList.erase(FSafesList.begin() + (row - 1));
    RefreshGrid();
    return true;
}

void RegisterSafesForms()
{
    // Only the list window is registered by name; the dialog is made directly in EditSafe.
    RegisterFormClass<TFrm_Safes>(QStringLiteral("TFrm_Safes"), true);
}
