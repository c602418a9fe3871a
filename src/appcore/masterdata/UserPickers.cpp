/*
 * Lets the user pick one of the records allowed to him, in two ways. SelectUserSafe and
 * SelectUserBank fetch the allowed lines from AppHelper, pass them through PickUserRecord and hand
 * the resulting id back to AppHelper. SelectData and GetCurrentOrSelect work on a given
 * THelperUser and keep the chosen record in its Selected() store. Both ways open a window only
 * when there is more than one candidate. registerUserPickers connects the first pair to AppHelper,
 * which must exist by then.
 */
#include "appcore/masterdata/UserPickers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/HelperUser.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/masterdata/MasterTexts.h"

using namespace masterdata;

TGnrl_FrmUserSafes::TGnrl_FrmUserSafes(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmUserSafes"));
    setWindowTitle(QStringLiteral("اختر خزينة للاستخدام"));
    auto *l = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *gl = new QHBoxLayout(GroupBox1);
    Label1 = new QLabel(QStringLiteral("الخزينة"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmSafes = new QComboBox(GroupBox1);
    CmSafes->setObjectName(QStringLiteral("CmSafes"));
    // The combo's key presses pass through eventFilter, which lets Enter confirm the choice like
    // the OK button.
    CmSafes->installEventFilter(this);
    gl->addWidget(Label1);
    gl->addWidget(CmSafes, 1);
    l->addWidget(GroupBox1);
    auto *bl = new QHBoxLayout;
    BtnOk = new QPushButton(GText(QStringLiteral("BtnOk"), QStringLiteral("OK")), ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(GText(QStringLiteral("BtnCancel"), QStringLiteral("Cancel")), ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bl->addWidget(BtnOk);
    bl->addWidget(BtnCancel);
    l->addLayout(bl);
    // TakeSelected runs before accept(), so SafeId is already filled when exec() returns to
    // PickUserRecord.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        TakeSelected();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FSelectedSafe = nullptr;
        SafeId = 0;
        MyResult = 0;
        reject();
    });
}

// The base constructor has already built the controls, so only the name, title and label are
// changed here.
TGnrl_FrmUserBanks::TGnrl_FrmUserBanks(QWidget *AOwner) : TGnrl_FrmUserSafes(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmUserBanks"));
    setWindowTitle(QStringLiteral("اختر حساب بنكي للاستخدام"));
    Label1->setText(QStringLiteral("الحساب البنكي"));
}

void TGnrl_FrmUserSafes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    // WindowId() is virtual, so this one body gives 11 for the safes window and 12 for the banks
    // window.
    AFormId = WindowId();
    ADesignLang = loArabic;
}

// Combo row i always stands for FLines[i], which TakeSelected relies on. With ids 4, 7, 9 and
// Remembered 7, row 1 is selected; with Remembered 5 nothing matches and row 0 stays selected. If
// an id occurs twice, the later row wins. An empty list selects nothing (-1).
void TGnrl_FrmUserSafes::SetList(const TBiRecordStrings &Lines, int Remembered)
{
    FLines = Lines;
    CmSafes->clear();
    int sel = 0;
    for (int i = 0; i < FLines.size(); ++i) {
        CmSafes->addItem(FLines[i].Text);
        if (FLines[i].Record && int(FLines[i].Record->Id()) == Remembered)
            sel = i;
    }
    CmSafes->setCurrentIndex(FLines.isEmpty() ? -1 : sel);
}

// Copies the current row into the three result fields together. No row, or a line without a
// record, leaves nullptr, 0 and 0.
void TGnrl_FrmUserSafes::TakeSelected()
{
    const int i = CmSafes->currentIndex();
    FSelectedSafe = i >= 0 && i < FLines.size() ? FLines[i].Record : nullptr;
    SafeId = FSelectedSafe ? int(FSelectedSafe->Id()) : 0;
    MyResult = FSelectedSafe ? 1 : 0;
}

bool TGnrl_FrmUserSafes::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == CmSafes && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            TakeSelected();
            accept();
            // Returning true ends the key press here, so the combo never handles it after the
            // window has been accepted.
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

int PickUserRecord(const TBiRecordStrings &Lines, int Remembered, bool Banks)
{
    if (Lines.isEmpty())
        return 0;
    // A single line is taken without asking, whatever Remembered is; a line without a record gives
    // 0.
    if (Lines.size() == 1)
        return Lines[0].Record ? int(Lines[0].Record->Id()) : 0;
    std::unique_ptr<TGnrl_FrmUserSafes> f(Banks ? MakeForm<TGnrl_FrmUserBanks>(nullptr)
                                                : MakeForm<TGnrl_FrmUserSafes>(nullptr));
    f->SetList(Lines, Remembered);
    // Any way of closing the window other than accepting gives 0, so SafeId is read only after
    // TakeSelected has run.
    if (f->exec() != QDialog::Accepted)
        return 0;
    return f->SafeId;
}

int SelectUserSafe()
{
    if (!AppHelper)
        return 0;
    TBiRecordStrings lines;
    AppHelper->PutUserSafesToList(lines);
    const int r = PickUserRecord(lines, AppHelper->SelectedSafe(), false);
    // The result is handed back even when it is 0, as after a cancel or an empty list.
    AppHelper->SetSelectedSafe(r);
    return r;
}

int SelectUserBank()
{
    if (!AppHelper)
        return 0;
    TBiRecordStrings lines;
    AppHelper->PutUserBankAccToList(lines);
    const int r = PickUserRecord(lines, AppHelper->SelectedBank(), true);
    AppHelper->SetSelectedBank(r);
    return r;
}

TBiRecord *SelectData(THelperUser *User, TUserDataType DataType)
{
    if (!User)
        return nullptr;
    TUserDataList *l = User->GetChoosable(DataType);
    if (!l || l->Count() == 0)
        return nullptr;
    // A sole candidate becomes the selected record at once, replacing whatever was selected for
    // this kind.
    if (l->Count() == 1) {
        User->Selected().SetByKey(DataType, l->GetItems(0));
    } else {
        TDlgUserSelectData dlg;
        dlg.SetItems(l);
        dlg.SetSelected(User->Selected().GetByKey(DataType));
        // Titled with the kind's name in the working language ("Salesmen"), not its key.
        QString title;
        GetUserDataName(DataType, title);
        dlg.SetPrompt(title.trimmed().isEmpty() ? UserDataTypeName(DataType) : title);
        // The store is written only on a confirmed choice, so after a cancel the line below
        // returns the record that was selected before, or nullptr if there was none.
        if (dlg.Execute() && dlg.Selected())
            User->Selected().SetByKey(DataType, dlg.Selected());
    }
    return User->Selected().GetByKey(DataType);
}

// Asks only when nothing is selected yet for this kind; a record already selected is returned
// without checking it against the choosable list.
TBiRecord *GetCurrentOrSelect(THelperUser *User, TUserDataType DataType)
{
    if (!User)
        return nullptr;
    if (TBiRecord *r = User->Selected().GetByKey(DataType))
        return r;
    return SelectData(User, DataType);
}

void registerUserPickers()
{
    if (AppHelper) {
        AppHelper->SelectUserSafe = SelectUserSafe;
        AppHelper->SelectUserBank = SelectUserBank;
    }
}
