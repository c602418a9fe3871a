/*
 * Lets the user pick, branch by branch, the safe or bank account that takes each payment method
 * other than cash. Choosing a branch loads its pairs into FSafesList, the grid callbacks draw and
 * edit that list in place, and Save hands it over with the branch id. CmbSafes has two jobs: it is
 * the editor of the second column and also the table that turns a stored safe id into a name. It
 * therefore has to be filled for the current branch before the grid is drawn again.
 */
#include "safes/forms/FrmPaymentsSafes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "foundation/db/AbstractDbEngine.h"
#include "safes/SafesEngine.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

TSaf_FrmPaymentsSafes::TSaf_FrmPaymentsSafes(QWidget *AOwner) : TBaseForm(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Saf_FrmPaymentsSafes"));
    setWindowTitle(QStringLiteral("اعدادت السداد"));
    auto *l = new QVBoxLayout(ClientArea());
    GroupBox2 = new QGroupBox(ClientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *top = new QHBoxLayout(GroupBox2);
    Label9 = new QLabel(QStringLiteral("الفرع"), GroupBox2);
    Label9->setObjectName(QStringLiteral("Label9"));
    CmbBranches = new QComboBox(GroupBox2);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    CmbBranches->setMinimumWidth(240);
    Label9->setBuddy(CmbBranches);
    top->addWidget(Label9);
    top->addWidget(CmbBranches, 1);
    l->addWidget(GroupBox2);

    LblCashSafe = new QLabel(ClientArea());
    LblCashSafe->setObjectName(QStringLiteral("LblCashSafe"));
    LblCashSafe->setWordWrap(true);
    l->addWidget(LblCashSafe);

    GroupBox1 = new QGroupBox(QStringLiteral("اعدادت طرق السداد"), ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QVBoxLayout(GroupBox1);
    Grid1 = new TVStringGrid(GroupBox1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(2);
    Grid1->SetFixedCols(0);
    Grid1->SetFixedRows(1);
    Grid1->SetRowCount(2);
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    Grid1->Columns()->Items(0)->SetWidth(220);
    Grid1->Columns()->Items(1)->SetWidth(260);
    CmbSafes = new QComboBox;
    CmbSafes->setObjectName(QStringLiteral("CmbSafes"));
    Grid1->Columns()->Items(1)->SetEditor(CmbSafes);
    // A safe or bank account picked in a cell's list is the row's however the cell is left
    // (Enter, Tab, a click on another cell or on Save), not only by Enter.
    Grid1->SetKeepTypedOnLeave(true);
    g->addWidget(Grid1, 1);
    l->addWidget(GroupBox1, 1);

    auto *btns = new QHBoxLayout;
    BtnSave = new QPushButton(QStringLiteral("حفظ"), ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(QStringLiteral("الغاء الأمر"), ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addStretch(1);
    btns->addWidget(BtnSave);
    btns->addWidget(BtnCancel);
    l->addLayout(btns);
    resize(540, 400);

    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Grid1GetCellText(ACol, ARow, Text); };
    // Row 0 is the heading, so row r stands for entry r - 1 of FSafesList. With an empty list the
    // grid still has one blank body row; there 1 <= 0 fails and no editor opens.
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = ACol == 1 && ARow >= 1 && ARow <= int(FSafesList.size());
    };
    // An id that CmbSafes does not hold gives index -1, so the editor opens with nothing selected.
    Grid1->OnPutDataToEditor = [this](QObject *, int, int ARow) {
        if (ARow >= 1 && ARow <= int(FSafesList.size()))
            CmbSafes->setCurrentIndex(CmbSafes->findData(FSafesList[size_t(ARow - 1)].second));
    };
    // Writes straight into the list that Save stores. An editor left without a selection stores 0
    // for the row.
    Grid1->OnGetDataFromEditor = [this](QObject *, int, int ARow) {
        if (ARow >= 1 && ARow <= int(FSafesList.size()))
            FSafesList[size_t(ARow - 1)].second = CmbSafes->currentIndex() >= 0 ? CmbSafes->currentData().toInt() : 0;
        Grid1->update();
    };
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, which
    // is why FormCreate calls CmbBranchesClick itself after selecting the first branch.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TSaf_FrmPaymentsSafes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 523;
    ADesignLang = loArabic;
}

void TSaf_FrmPaymentsSafes::FormCreate()
{
    TBaseForm::FormCreate();
    // The names come before the first branch is shown, because the grid looks up the text of its
    // first column in FPayments.
    LoadList_PaymentMethodsNoCash(FPayments);
    if (AppBaseHelper) {
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    RefillOnLangChange(CmbBranches, [this] { AppBaseHelper->LoadUserBranches(CmbBranches, false); });
    }
    if (CmbBranches->count() > 0) {
        CmbBranches->setCurrentIndex(0);
        CmbBranchesClick();
    }
    // A user of one branch has nothing to choose: the box goes and the grid takes its room.
    if (OneBranchUser)
        GroupBox2->hide();
}

void TSaf_FrmPaymentsSafes::LoadFormStrings()
{
    // The keys are the object names set in the constructor; the empty key is the window's own
    // title, and "Grid1.1" is the heading of column 1.
    ApplyFormTexts(this, FLang,
                   {{"", "Payment Settings", "اعدادت السداد"},
                    {"GroupBox1", "Payment method settings", "اعدادت طرق السداد"},
                    {"Label9", "Branch", "الفرع"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"},
                    {"Grid1.0", "Payment method", "طريقة السداد"},
                    {"Grid1.1", "Payment safe", "خزينة السداد"}});
    TBaseForm::LoadFormStrings();
}

void TSaf_FrmPaymentsSafes::LangChanged()
{
    TBaseForm::LangChanged();
    // This line is composed from FLang and the branch's safe, not taken from the text table in
    // LoadFormStrings, so it has to be built again here.
    ShowCashSafe();
    // The safes are named in the new language (the choices are kept by id).
    if (FBranchId != 0) {
        // The editor is closed before FillSafes clears the combo it consists of. Left open, it
        // would have lost its selection, and its next hand-over would put 0 in the row.
        Grid1->HideEditor();
        FillSafes();
    }
    Grid1->update();
}

void TSaf_FrmPaymentsSafes::ShowCashSafe()
{
    const bool ar = FLang == loArabic;
    const int cash = BranchCashSafe(FBranchId);
    QString name;
    if (cash != 0) {
        TSimpleStringList safes;
        LoadList_Safes(safes, 1, FBranchId);
        // A cash safe that is missing from the branch's list is shown by its id number rather than
        // as a blank.
        const int i = safes.IndexOfData(cash);
        name = i >= 0 ? safes.Strings(i) : QString::number(cash);
    }
    LblCashSafe->setText(
        cash != 0 ? (ar ? QStringLiteral("النقدي والشيكات: %1 (الخزينة النقدية للفرع، تُختار في نافذة الخزائن)")
                        : QStringLiteral("Cash and cheques: %1 (the branch's cash safe, chosen in the Safes window)"))
                        .arg(name)
                  : (ar ? QStringLiteral("النقدي والشيكات: لا توجد خزينة نقدية للفرع بعد. علّم \"الخزينة النقدية "
                                         "للفرع\" في بيانات إحدى خزائنه في نافذة الخزائن.")
                        : QStringLiteral("Cash and cheques: the branch has no cash safe yet. Tick \"The branch's cash "
                                         "safe\" on one of its safes in the Safes window.")));
}

void TSaf_FrmPaymentsSafes::FillSafes()
{
    // The branch's safes, then every bank account: a company without a bank account yet
    // takes its cards and transfers into a safe until it has one.
    CmbSafes->clear();
    // Kind 1 is asked for the current branch, kind 2 with branch 0, which sets no limit. A branch
    // with two safes in a company with one bank account gives the safes at positions 0 and 1 and
    // the account at 2.
    for (const auto &[kind, branch] : {std::pair{1, FBranchId}, std::pair{2, 0}}) {
        TSimpleStringList safes;
        LoadList_Safes(safes, kind, branch);
        for (int i = 0; i < safes.Count(); ++i)
            CmbSafes->addItem(safes.Strings(i), safes.GetData(i));
    }
}

void TSaf_FrmPaymentsSafes::CmbBranchesClick()
{
    // The order matters. The open editor belongs to a row of the old list, so it goes first;
    // FBranchId is set next because FillSafes, the list load and ShowCashSafe all work from it.
    Grid1->HideEditor();
    FBranchId = CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    FillSafes();
    LoadList_BranchPaySafes(FBranchId, FSafesList);
    ShowCashSafe();
    // At least one body row is kept below the heading: an empty list gives 2 rows, five methods
    // give 6.
    Grid1->SetRowCount(1 + qMax(1, int(FSafesList.size())));
    Grid1->update();
}

void TSaf_FrmPaymentsSafes::Grid1GetCellText(int ACol, int ARow, QString &Text)
{
    // The heading and the blank row of an empty list have no entry behind them, so Text stays as
    // the grid passed it.
    if (ARow < 1 || ARow > int(FSafesList.size()))
        return;
    const auto &pair = FSafesList[size_t(ARow - 1)];
    if (ACol == 0) {
        const int i = FPayments.IndexOfData(pair.first);
        Text = i >= 0 ? FPayments.Strings(i) : QString();
    } else if (ACol == 1) {
        // The name is found through the editor's own items, so an id outside the branch's safes
        // and the bank accounts shows as an empty cell, while the id itself stays in the list.
        const int i = CmbSafes->findData(pair.second);
        Text = i >= 0 ? CmbSafes->itemText(i) : QString();
    }
}

bool TSaf_FrmPaymentsSafes::BtnSaveClick()
{
    // A cell still being edited counts.
    if (CmbSafes->isVisible())
        Grid1->DoHideEditor(CmbSafes, true);
    // The whole list goes with the branch id, so rows the user did not touch are passed along as
    // they were loaded.
    if (SaveList_BranchSalePaySafes(FBranchId, FSafesList)) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Saved();
        return true;
    }
    // Nothing was stored: say so and keep the choices in the window, to be saved again.
    ReportNotSaved(this);
    return false;
}

void RegisterPaymentsSafesForm()
{
    RegisterFormClass<TSaf_FrmPaymentsSafes>(QStringLiteral("TSaf_FrmPaymentsSafes"), true);
}
