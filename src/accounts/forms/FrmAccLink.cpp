/*
 * Edits which ledger account each item of a link kind is tied to in a branch, and the account used
 * as the kind's default. FormCreate fills the branches, the account lists and the kinds; choosing
 * a kind then runs KindChosen, which reads the default settings, the item names and the links. The
 * grid callbacks draw their cells from those lists through RowItem. A typed code passes through
 * OnValidateEditor, OnGetDataFromEditor, SetRowCode and SaveItem, so links are stored row by row,
 * while the default account waits for SaveDefault. FKind and FBranchId go with each save, so they
 * must stay the pair for which FLinks was loaded.
 */
#include "accounts/forms/FrmAccLink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/AccForward.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The application message that tells every window the link defaults changed.
constexpr int MsgLinkDefaultsChanged = 2025;

// The text starts empty, so a read that leaves it untouched answers an empty string, which
// KindChosen turns into account id 0 or no mode.
QString dbSetting(const QString &Name)
{
    QString v;
    ReadSettingValue(Name, v);
    return v;
}

} // namespace

// Builds and wires the widgets but reads no data; the lists come later, in FormCreate. The object
// names set here are the keys by which LoadFormStrings finds each widget, so the two must be
// changed together.
TAdmin_FrmAccLink::TAdmin_FrmAccLink(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmAccLink"));
    QWidget *c = ClientArea();
    LblBranch = new QLabel(c);
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(c);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    LblLinkType = new QLabel(c);
    LblLinkType->setObjectName(QStringLiteral("LblLinkType"));
    CmbLinkTypes = new QComboBox(c);
    CmbLinkTypes->setObjectName(QStringLiteral("CmbLinkTypes"));
    ChkDefault = new QCheckBox(c);
    ChkDefault->setObjectName(QStringLiteral("ChkDefault"));
    // Stays disabled until KindChosen finds a settings prefix for the chosen kind, because without
    // one the default account has nowhere to be stored.
    ChkDefault->setEnabled(false);

    GrpDefault = new QGroupBox(c);
    GrpDefault->setObjectName(QStringLiteral("GrpDefault"));
    LblDefCode = new QLabel(GrpDefault);
    LblDefCode->setObjectName(QStringLiteral("LblDefCode"));
    EdtDefCode = new QLineEdit(GrpDefault);
    EdtDefCode->setObjectName(QStringLiteral("EdtDefCode"));
    LblDefName = new QLabel(GrpDefault);
    LblDefName->setObjectName(QStringLiteral("LblDefName"));
    EdtDefName = new QLineEdit(GrpDefault);
    EdtDefName->setObjectName(QStringLiteral("EdtDefName"));
    for (QLineEdit *e : {EdtDefCode, EdtDefName})
        e->setReadOnly(true);
    BtnDefAcc = new QPushButton(QStringLiteral("..."), GrpDefault);
    BtnDefAcc->setObjectName(QStringLiteral("BtnDefAcc"));
    RbUseAcc = new QRadioButton(GrpDefault);
    RbUseAcc->setObjectName(QStringLiteral("RbUseAcc"));
    RbAddSub = new QRadioButton(GrpDefault);
    RbAddSub->setObjectName(QStringLiteral("RbAddSub"));
    BtnSaveDef = new QPushButton(GrpDefault);
    BtnSaveDef->setObjectName(QStringLiteral("BtnSaveDef"));
    auto *gd = new QGridLayout(GrpDefault);
    gd->addWidget(LblDefCode, 0, 0);
    gd->addWidget(EdtDefCode, 0, 1);
    gd->addWidget(BtnDefAcc, 0, 2);
    gd->addWidget(LblDefName, 1, 0);
    gd->addWidget(EdtDefName, 1, 1, 1, 2);
    gd->addWidget(RbUseAcc, 2, 0, 1, 2);
    gd->addWidget(RbAddSub, 3, 0, 1, 2);
    gd->addWidget(BtnSaveDef, 3, 2);
    GrpDefault->setVisible(false);
    GrpDefault->setEnabled(false);

    Grid1 = report::NewRepGrid(c, QStringLiteral("Grid1"), {260, 140, 260});
    Grid1->SetOptions(Grid1->Options() << vgoEditing << vgoTabs);
    Grid1->setMinimumSize(560, 300);
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // One editor serves the code column in all rows. OnPutDataToEditor fills it for the row being
    // opened, and DoFindBasic writes into it while it is visible.
    EdtAccCode = new QLineEdit;
    EdtAccCode->setObjectName(QStringLiteral("EdtAccCode"));
    EdtAccCode->setMaxLength(30);
    // Account codes are whole numbers.
    EdtAccCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtAccCode));
    Grid1->Columns()->Items(gcCode)->SetEditor(EdtAccCode);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuApplyAll = PopupMenu1->addAction(QString());
    MnuApplyAll->setObjectName(QStringLiteral("MnuApplyAll"));

    BtnCheck = new QPushButton(c);
    BtnCheck->setObjectName(QStringLiteral("BtnCheck"));
    BtnCancel = new QPushButton(c);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // In a dialog an auto-default button is clicked by Enter. Here Enter ends the typing of a
    // code, so it must not save the default account or close the window as well.
    for (QPushButton *b : {BtnDefAcc, BtnSaveDef, BtnCheck, BtnCancel})
        b->setAutoDefault(false);

    auto *head = new QGridLayout;
    head->addWidget(LblBranch, 0, 0);
    head->addWidget(CmbBranches, 0, 1);
    head->addWidget(LblLinkType, 1, 0);
    head->addWidget(CmbLinkTypes, 1, 1);
    head->addWidget(ChkDefault, 2, 0, 1, 2);
    head->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(head, 1);
    top->addWidget(GrpDefault, 1);
    auto *foot = new QHBoxLayout;
    foot->addWidget(BtnCheck);
    foot->addStretch(1);
    foot->addWidget(BtnCancel);
    auto *outer = new QVBoxLayout(c);
    outer->addLayout(top);
    outer->addWidget(Grid1, 1);
    outer->addLayout(foot);
    resize(760, 540);

    // Cells are looked up at each drawing. The header row gives RowItem an index below zero and a
    // blank row one past the end; both answer nullptr and leave Text as the grid passed it. The
    // item's name is found by its 64-bit id, since FItemNames and FLinks are loaded separately and
    // are not matched by position.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        const TAccLink *l = RowItem(ARow);
        if (!l)
            return;
        switch (ACol) {
        case gcItem: {
            for (int i = 0; i < FItemNames.Count(); ++i)
                if (FItemNames.GetData64(i) == l->OtherId) {
                    Text = FItemNames.Strings(i);
                    break;
                }
            break;
        }
        case gcCode: Text = AccCode(l->AccId); break;
        case gcName: Text = AccName(l->AccId); break;
        default: break;
        }
    };
    // The blank row kept for an empty kind has no link to save to, so no editor opens there.
    Grid1->OnShowEditor = [this](QObject *, int, int ARow, bool &CanShow) { CanShow = RowItem(ARow) != nullptr; };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int, int ARow) {
        const TAccLink *l = RowItem(ARow);
        static_cast<QLineEdit *>(Sender)->setText(l ? AccCode(l->AccId) : QString());
    };
    // A code typed and left with Tab, Enter or a click is taken; one of no account is
    // refused in words and stays in the box to be put right.
    Grid1->SetKeepTypedOnLeave(true);
    // Runs before OnGetDataFromEditor takes the text. The account lists are read again only when
    // the code is not found, so a known or empty code costs no reading. Names are reloaded along
    // with codes, because AccName must be able to show the account just found. Done left false
    // keeps the editor open.
    Grid1->OnValidateEditor = [this](QObject *, QWidget *Editor, int, int, bool &Done) {
        const QString code = static_cast<QLineEdit *>(Editor)->text().trimmed();
        if (!CodeAccepted(code)) {
            // An account made since the window opened (a party's, another workstation's).
            DoLoadList_AccNames(FAccNames);
            DoLoadList_AccCodes(FAccCodes);
        }
        Done = CodeAccepted(code);
        if (!Done)
            MsgError(masterdata::BiText(QStringLiteral("No account of the chart has the code %1. Type the code of an "
                                                       "account, or leave the box empty to take the link away."),
                                        QStringLiteral("لا يوجد في دليل الحسابات حساب رقمه %1. اكتب رقم حساب، أو اترك "
                                                       "الخانة فارغة لإلغاء الربط."))
                         .arg(code));
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int, int ARow) {
        SetRowCode(ARow, static_cast<QLineEdit *>(Sender)->text());
    };
    connect(Grid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PopupMenu1->popup(Grid1->mapToGlobal(P)); });
    connect(MnuApplyAll, &QAction::triggered, this, [this] { ApplyToAll(); });
    connect(CmbBranches, &QComboBox::activated, this, [this] { BranchChosen(); });
    connect(CmbLinkTypes, &QComboBox::activated, this, [this] { KindChosen(); });
    // The toggled signal also comes when KindChosen changes the tick in code, so the group follows
    // the stored setting as well as the user's click.
    connect(ChkDefault, &QCheckBox::toggled, this, [this](bool On) {
        GrpDefault->setVisible(On);
        GrpDefault->setEnabled(On);
    });
    connect(BtnDefAcc, &QPushButton::clicked, this, [this] {
        if (!FSelectTreeAccount)
            return;
        FSelectTreeAccount(false, RbAddSub->isChecked(), false,
                           [this](quint32 Id, const QString &Code, const QString &Name, bool &) {
                               SetDefaultAccount(Id, Code, Name);
                           });
    });
    connect(BtnSaveDef, &QPushButton::clicked, this, [this] { SaveDefault(); });
    connect(BtnCheck, &QPushButton::clicked, this, [this] { CheckLinks(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

TAdmin_FrmAccLink::~TAdmin_FrmAccLink()
{
    // The grid is deleted after the lists it shows (the base window cuts the children's
    // signals and takes the focus away quietly).
    Grid1->OnGetCellText = nullptr;
}

void TAdmin_FrmAccLink::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9044;
    ADesignLang = loLatin;
}

void TAdmin_FrmAccLink::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Account Links", "ربط الحسابات"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"LblLinkType", "Link", "نوع الربط"},
                    {"ChkDefault", "Link new items to a default account", "ربط العناصر الجديدة بحساب افتراضي"},
                    {"GrpDefault", "Default account", "الحساب الافتراضي"},
                    {"LblDefCode", "Code", "الرقم"},
                    {"LblDefName", "Name", "الاسم"},
                    {"RbUseAcc", "Use this account", "استخدام هذا الحساب"},
                    {"RbAddSub", "Add a sub-account under this account", "إضافة حساب فرعي تحت هذا الحساب"},
                    {"BtnSaveDef", "Save", "حفظ"},
                    {"BtnCheck", "Check the links", "فحص الربط"},
                    {"BtnCancel", "Close", "إغلاق"},
                    {"Grid1.0", "Item", "العنصر"},
                    {"Grid1.1", "Account code", "رقم الحساب"},
                    {"Grid1.2", "Account name", "اسم الحساب"}});
    // The menu entry is an action and not a widget of the form, so its caption is set here apart
    // from the table.
    MnuApplyAll->setText(FLang == loArabic ? QStringLiteral("تطبيق على الكل") : QStringLiteral("Apply to all"));
    TBaseForm::LoadFormStrings();
}

// Loads what does not depend on a kind. The first branch is taken at once, and with no branches
// the two controls are hidden and FBranchId is 0. No kind is chosen yet, so FKind stays nullptr
// and the grid gets only two rows until KindChosen runs.
void TAdmin_FrmAccLink::FormCreate()
{
    if (AppBaseHelper) {
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
        RefillOnLangChange(CmbBranches, [this] { AppBaseHelper->LoadUserBranches(CmbBranches, false); });
    }
    const bool branches = CmbBranches->count() > 0;
    LblBranch->setVisible(branches);
    CmbBranches->setVisible(branches);
    if (branches)
        CmbBranches->setCurrentIndex(0);
    FBranchId = branches ? CmbBranches->currentData().toInt() : 0;
    DoLoadList_AccNames(FAccNames);
    DoLoadList_AccCodes(FAccCodes);
    // Each kind carries itself as its id: the list read again in another language finds it.
    auto fillKinds = [this] {
        FKinds.clear();
        LoadList_AccountLinks(FKinds);
        CmbLinkTypes->clear();
        for (const TAccLinkEntry &e : FKinds)
            CmbLinkTypes->addItem(e.Text, QVariant::fromValue(quintptr(e.Kind)));
        // Adding the first item to an empty combo box selects it. Clearing the selection keeps the
        // box from naming a kind whose links were not loaded.
        CmbLinkTypes->setCurrentIndex(-1);
    };
    fillKinds();
    RefillOnLangChange(CmbLinkTypes, fillKinds);
    Grid1->SetRowCount(2);
}

// Links and default settings are kept per branch, so a chosen kind is loaded again in full.
// Without a kind only the branch number is remembered, for the next KindChosen.
void TAdmin_FrmAccLink::BranchChosen()
{
    FBranchId = CmbBranches->currentData().toInt();
    if (FKind)
        KindChosen();
}

// Loads everything that hangs on the pair of kind and branch, replacing what the window held
// before. It first fills the default-account group from the settings, then the names and links for
// the grid. An index of -1, when nothing is selected, gives a null kind and leaves both lists
// empty.
void TAdmin_FrmAccLink::KindChosen()
{
    const int i = CmbLinkTypes->currentIndex();
    FKind = i >= 0 && i < FKinds.size() ? FKinds[i].Kind : nullptr;
    FPrefix = GetLinkDefSettingKey(FKind, FBranchId);
    FDefAccId = 0;
    if (!FPrefix.isEmpty()) {
        ChkDefault->setEnabled(true);
        // The settings are the prefix followed by a digit: 0 the switch, 1 the account id, 2 its
        // code, 3 its name, 4 the mode. SaveDefault writes them in the same order, so the digits
        // must agree in both places.
        const QString on = AppBaseHelper ? AppBaseHelper->SettingValue(FPrefix + QLatin1Char('0')) : QString();
        ChkDefault->setChecked(on.trimmed() == QStringLiteral("1"));
        // An empty or unreadable number becomes 0, which SaveDefault takes to mean that no default
        // account is chosen.
        FDefAccId = dbSetting(FPrefix + QLatin1Char('1')).trimmed().toUInt();
        EdtDefCode->setText(dbSetting(FPrefix + QLatin1Char('2')));
        EdtDefName->setText(dbSetting(FPrefix + QLatin1Char('3')));
        const QString mode = dbSetting(FPrefix + QLatin1Char('4')).trimmed();
        // Buttons in an exclusive group cannot all be unchecked, since Qt keeps the last checked
        // one on. Exclusiveness is lifted while the stored mode is applied, so that a mode other
        // than "1" or "2" leaves both buttons clear instead of showing the choice of the kind seen
        // before.
        RbUseAcc->setAutoExclusive(false);
        RbAddSub->setAutoExclusive(false);
        RbUseAcc->setChecked(mode == QStringLiteral("1"));
        RbAddSub->setChecked(mode == QStringLiteral("2"));
        RbUseAcc->setAutoExclusive(true);
        RbAddSub->setAutoExclusive(true);
    } else {
        ChkDefault->setChecked(false);
        ChkDefault->setEnabled(false);
        EdtDefCode->clear();
        EdtDefName->clear();
        RbUseAcc->setAutoExclusive(false);
        RbAddSub->setAutoExclusive(false);
        RbUseAcc->setChecked(false);
        RbAddSub->setChecked(false);
        RbUseAcc->setAutoExclusive(true);
        RbAddSub->setAutoExclusive(true);
    }
    FItemNames.Clear();
    FLinks.clear();
    if (FKind) {
        TAccLinksEngine e;
        e.LoadListLinkNames(FItemNames, FKind, FBranchId);
        e.LoadListLinkIds(FLinks, FKind, FBranchId);
    }
    // At least one row is kept under the header even when the kind has no items. With one fixed
    // row, no links give 2 rows and five links give 6. RowItem answers nullptr for the extra row,
    // so it stays blank and takes no typing.
    Grid1->SetRowCount(Grid1->FixedRows() + qMax(1, int(FLinks.size())));
    Grid1->update();
}

// Turns a grid row into an index of FLinks: with one fixed row, grid row 3 is FLinks[2]. The
// pointer points into the list itself, so changes through it reach the list, and it must not be
// kept across KindChosen, which clears FLinks.
TAccLink *TAdmin_FrmAccLink::RowItem(int GridRow)
{
    const int i = GridRow - Grid1->FixedRows();
    return i >= 0 && i < int(FLinks.size()) ? &FLinks[size_t(i)] : nullptr;
}

// Account id 0 means not linked and is never looked up. An id missing from the list also gives
// empty text, so an empty code cell alone does not prove that the item has no link.
QString TAdmin_FrmAccLink::AccCode(int AccId) const
{
    const int i = AccId ? FAccCodes.IndexOfData(AccId) : -1;
    return i >= 0 ? FAccCodes.Strings(i) : QString();
}

QString TAdmin_FrmAccLink::AccName(int AccId) const
{
    const int i = AccId ? FAccNames.IndexOfData(AccId) : -1;
    return i >= 0 ? FAccNames.Strings(i) : QString();
}

int TAdmin_FrmAccLink::AccIdOfCode(const QString &Code) const
{
    const int i = FAccCodes.IndexOf(Code);
    return i >= 0 ? FAccCodes.GetData(i) : 0;
}

// Empty text is accepted because it takes the link away. Since AccIdOfCode answers 0 for an
// unknown code, the test for an id above 0 keeps an unknown code from being saved as an unlinking.
bool TAdmin_FrmAccLink::CodeAccepted(const QString &Code) const
{
    return Code.trimmed().isEmpty() || AccIdOfCode(Code.trimmed()) > 0;
}

// Shows the database error itself, so callers only put the old account back and pass the failure
// on.
bool TAdmin_FrmAccLink::SaveItem(TAccLink &Item)
{
    TAccLinksEngine e;
    if (e.SaveAccountLinkItem(Item, FKind, FBranchId))
        return true;
    if (AppBaseHelper)
        AppBaseHelper->DbMsgError();
    return false;
}

// Checks the code again, so it can also be called without going through the grid's validation. The
// new account is put into the row first because SaveItem saves the row as it stands. If account 12
// is to become 15 and the save fails, 12 is put back, and the grid keeps showing what was last
// saved.
bool TAdmin_FrmAccLink::SetRowCode(int GridRow, const QString &Code)
{
    TAccLink *l = RowItem(GridRow);
    if (!l || !FKind || !CodeAccepted(Code))
        return false;
    const QString code = Code.trimmed();
    const int acc = code.isEmpty() ? 0 : AccIdOfCode(code);
    const int old = l->AccId;
    l->AccId = acc;
    const bool ok = SaveItem(*l);
    if (!ok)
        l->AccId = old;
    Grid1->update();
    return ok;
}

// Needs a current row that is itself linked, so it cannot be used to clear links. The current row
// is recognised by its address in FLinks and skipped. With four rows, the second current and the
// fourth failing, rows one and three keep the new account, the fourth gets its old one back and
// the answer is false.
bool TAdmin_FrmAccLink::ApplyToAll()
{
    TAccLink *cur = RowItem(Grid1->CurrentRow());
    if (!cur || cur->AccId == 0 || !FKind)
        return false;
    const int acc = cur->AccId;
    bool ok = true;
    for (TAccLink &l : FLinks) {
        if (&l == cur)
            continue;
        const int old = l.AccId;
        l.AccId = acc;
        if (!SaveItem(l)) {
            l.AccId = old;
            ok = false;
            break;
        }
    }
    Grid1->update();
    return ok;
}

void TAdmin_FrmAccLink::SetDefaultAccount(quint32 Id, const QString &Code, const QString &Name)
{
    FDefAccId = Id;
    EdtDefCode->setText(Code);
    EdtDefName->setText(Name);
    RbUseAcc->setChecked(true);
}

// Writes the five settings that KindChosen reads. Account 57 with code 1201 and the sub-account
// choice gives "1", "57", "1201", the name and "2". With no account chosen all five are emptied,
// so the switch no longer reads as "1" and the box comes up unticked next time.
bool TAdmin_FrmAccLink::SaveDefault()
{
    if (FPrefix.isEmpty())
        return false;
    QStringList values;
    if (FDefAccId == 0) {
        values = {QString(), QString(), QString(), QString(), QString()};
    } else {
        values = {QStringLiteral("1"), QString::number(FDefAccId), EdtDefCode->text(), EdtDefName->text(),
                  RbAddSub->isChecked() ? QStringLiteral("2") : QStringLiteral("1")};
    }
    // The five settings are saved together or not at all.
    TAbstractDbEngine *db = AppBaseEngine ? AppBaseEngine->DbEngine() : WorkDbEngine;
    TTransactionGuard trans(db);
    for (int i = 0; i < values.size(); ++i)
        if (!SaveAppSetting(FPrefix + QString::number(i), values[i])) {
            if (AppBaseHelper)
                AppBaseHelper->DbMsgError();
            return false;
        }
    if (!trans.Commit()) {
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return false;
    }
    // The settings are read again and the other windows told only after the commit, so that nobody
    // acts on values that might still be undone.
    if (AppBaseHelper)
        AppBaseHelper->GetSettings();
    TAppBaseEngine::SendAppMsg(MsgLinkDefaultsChanged, 0, 0);
    return true;
}

// The engine answers ids, which are turned into names through the list loaded by KindChosen; an id
// without a name there is left out. An empty answer can therefore also mean that no kind is chosen
// or that the check itself answered false.
QStringList TAdmin_FrmAccLink::CheckLinks()
{
    QStringList names;
    if (!FKind)
        return names;
    QList<qint64> ids;
    TAccLinksEngine e;
    if (!e.CheckAccountLinkItem(ids, FKind, FBranchId))
        return names;
    for (qint64 id : ids)
        for (int i = 0; i < FItemNames.Count(); ++i)
            if (FItemNames.GetData64(i) == id) {
                names << FItemNames.Strings(i);
                break;
            }
    if (!names.isEmpty())
        MsgBox(names.join(QLatin1Char('\n')), {msbOk}, msiError);
    return names;
}

// Works only while the code editor is on screen. The chosen code is just put into the editor; it
// is checked and saved when the editor is left, exactly like a typed one.
void TAdmin_FrmAccLink::DoFindBasic()
{
    if (!EdtAccCode->isVisible() || !FSelectTreeAccount)
        return;
    FSelectTreeAccount(false, false, false, [this](quint32, const QString &Code, const QString &, bool &) {
        EdtAccCode->setText(Code);
    });
}

void RegisterAccLinkForm()
{
    RegisterFormClass<TAdmin_FrmAccLink>(QStringLiteral("TAdmin_FrmAccLink"), true);
}
