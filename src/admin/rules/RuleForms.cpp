/*
 * Edits what a role may do in the windows of a module, together with the role's two names.
 * Choosing a role or a module loads that module's windows into one list in memory. Clicks change
 * the list and the grid is redrawn from it, so nothing reaches the database before a save. The
 * small free functions at the top read and write one role's character in a window's rights text.
 * Leaving a role, a module or the window first asks about unsaved edits. A save writes names and
 * rights in one transaction.
 */
#include "admin/rules/RuleForms.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "appcore/AppBaseEngine.h"
#include "admin/AdminText.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppUser.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "stores/StoreDetSerials.h"
#include "foundation/db/TransactionGuard.h"

namespace {

constexpr char16_t RkNoRights = u'@';

// As the menu entry that opens it names it.
const TBiText RkTitle{"Roles", "الصلاحيات"};
const TBiText RkNameA{"Arabic Name", "الاسم العربي"};
const TBiText RkNameL{"Latin Name", "الاسم اللاتيني"};
const TBiText RkModules{"Modules", "الأنظمة"};
const TBiText RkSelNone{"Select &None", "الغاء الكل"};
const TBiText RkSelAll{"Select &All", "اختيار الكل"};
const TBiText RkSave{"Save", "حفظ"};
const TBiText RkCancel{"Cancel", "الغاء"};
// The rights grid's columns.
const TBiText RkFormName{"Window", "النافذة"};
const TBiText RkUse{"Use", "استخدام"};
const TBiText RkAdd{"Add", "إضافة"};
const TBiText RkModify{"Modify", "تعديل"};
const TBiText RkDelete{"Delete", "حذف"};
const TBiText RkPrint{"Print", "طباعة"};
const TBiText RkId{"ID", "الرقم"};

// Subtracts the code of "@" to get the bits: "G" is 71, so 71 - 64 = 7, which is use, add and
// modify, and "_" is 95, which gives 31, all five. A character outside that range counts as no
// rights.
int RSetOf(QChar C)
{
    const int v = C.unicode() - RkNoRights;
    return v >= 0 && v <= 31 ? v : 0;
}

} // namespace

QChar UnstoredRightsChar(int RuleId)
{
    // What the log-in gives a role that has no character for a window: the administrator
    // all rights, any other role none.
    return RuleId == AdminRuleId ? AllRightsChar : QChar(RkNoRights);
}

QChar RoleRightsChar(const QString &Rules, int RuleId)
{
    // Role ids count from 1 and text positions from 0, so role 3 reads position 2. An id of 0 or
    // below takes the default as well instead of reading outside the text.
    return RuleId >= 1 && RuleId <= Rules.size() ? Rules.at(RuleId - 1) : UnstoredRightsChar(RuleId);
}

QString WithRoleRightsChar(const QString &Rules, int RuleId, QChar C)
{
    // With no role chosen (id 0) the callers get their text back as it was, neither padded nor
    // changed.
    if (RuleId < 1 || RuleId > TAdmin_FrmRules::MaxRoles)
        return Rules;
    QString s = Rules;
    // The roles before it that had no character keep what they had: writing one role's
    // right never takes the administrator's all rights away.
    while (s.size() < RuleId)
        s += UnstoredRightsChar(int(s.size()) + 1);
    // The loop has made the text at least RuleId long, so this position exists. An empty text and
    // role 3 first grow by the defaults of roles 1, 2 and 3, and the third is then overwritten
    // here.
    s[RuleId - 1] = C;
    return s;
}

QChar ToggledRight(QChar C, int Bit)
{
    // From "G" (7), flipping add (2) leaves 5, which is "E". Flipping use (1) leaves 6, which has
    // no use bit, so the whole set falls to "@". For the same reason ticking add on "@" changes
    // nothing until use is ticked.
    const int set = RSetOf(C) ^ Bit;
    return (set & 1) ? QChar(char16_t(RkNoRights + set)) : QChar(RkNoRights);
}

TAdmin_FrmRules::TAdmin_FrmRules(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmRules"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    auto *top = new QFormLayout();
    cmbRuls = new QComboBox(ClientArea());
    cmbRuls->setObjectName(QStringLiteral("cmbRuls"));
    EdtRuleNameA = new QLineEdit(ClientArea());
    EdtRuleNameA->setObjectName(QStringLiteral("EdtRuleNameA"));
    EdtRuleNameL = new QLineEdit(ClientArea());
    EdtRuleNameL->setObjectName(QStringLiteral("EdtRuleNameL"));
    cmbModuls = new QComboBox(ClientArea());
    cmbModuls->setObjectName(QStringLiteral("cmbModuls"));
    top->addRow(cmbRuls);
    top->addRow(QStringLiteral("A"), EdtRuleNameA);
    top->addRow(QStringLiteral("L"), EdtRuleNameL);
    top->addRow(QStringLiteral("M"), cmbModuls);
    v->addLayout(top);
    GridForms = new QTableWidget(0, 7, ClientArea());
    GridForms->setObjectName(QStringLiteral("GridForms"));
    // The grid does not edit itself: ClickRight turns a click into a change of FList, and the
    // ticks are drawn again from there.
    GridForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridForms->setSelectionMode(QAbstractItemView::SingleSelection);
    GridForms->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(GridForms, 1);
    auto *b = new QHBoxLayout();
    BtnSelNone = new QPushButton(ClientArea());
    BtnSelNone->setObjectName(QStringLiteral("BtnSelNone"));
    BtnSelAll = new QPushButton(ClientArea());
    BtnSelAll->setObjectName(QStringLiteral("BtnSelAll"));
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *p : {BtnSelNone, BtnSelAll, BtnSave, BtnCancel}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    b->insertStretch(2, 1);
    v->addLayout(b);
    resize(640, 520);
}

void TAdmin_FrmRules::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9005;
    ADesignLang = loLatin;
}

// The combos are filled and their positions remembered before the signals are connected, so
// filling them asks nothing. The closing RoleChanged does the first load.
void TAdmin_FrmRules::FormCreate()
{
    ApplyTexts();
    FillRoles();
    FillModules();
    FRoleIndex = cmbRuls->currentIndex();
    FModuleIndex = cmbModuls->currentIndex();
    connect(cmbRuls, &QComboBox::currentIndexChanged, this, [this] {
        // The question comes while FRuleId and FList still belong to the previous role, so a save
        // made from it writes that role and not the one just chosen.
        if (!EditsKeptOrDropped(cmbRuls, FRoleIndex))
            return;
        FRoleIndex = cmbRuls->currentIndex();
        RoleChanged();
    });
    connect(cmbModuls, &QComboBox::currentIndexChanged, this, [this] {
        // FList is reloaded only after the question, so a save made here still writes the windows
        // of the module being left.
        if (!EditsKeptOrDropped(cmbModuls, FModuleIndex))
            return;
        FModuleIndex = cmbModuls->currentIndex();
        LoadForms();
    });
    connect(GridForms, &QTableWidget::cellClicked, this, [this](int Row, int Col) { ClickRight(Row, Col); });
    connect(BtnSelAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(BtnSelNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    RoleChanged();
}

void TAdmin_FrmRules::ApplyTexts()
{
    setWindowTitle(AdminText(FLang, RkTitle));
    EdtRuleNameA->setPlaceholderText(AdminText(FLang, RkNameA));
    EdtRuleNameL->setPlaceholderText(AdminText(FLang, RkNameL));
    cmbModuls->setToolTip(AdminText(FLang, RkModules));
    BtnSelNone->setText(AdminText(FLang, RkSelNone));
    BtnSelAll->setText(AdminText(FLang, RkSelAll));
    BtnSave->setText(AdminText(FLang, RkSave));
    BtnCancel->setText(AdminText(FLang, RkCancel));
    GridForms->setHorizontalHeaderLabels({AdminText(FLang, RkFormName), AdminText(FLang, RkUse), AdminText(FLang, RkAdd),
                                          AdminText(FLang, RkModify), AdminText(FLang, RkDelete),
                                          AdminText(FLang, RkPrint), AdminText(FLang, RkId)});
}

// Keeps the choice by position, not by role id. No earlier choice (-1) becomes 0, a position past
// the new end falls back to the first role, and an empty list leaves -1.
void TAdmin_FrmRules::FillRoles()
{
    const int keep = std::max(0, cmbRuls->currentIndex());
    TSimpleStringList l;
    LoadList_Rules(l);
    // Clearing and refilling would otherwise raise currentIndexChanged, whose handler asks about
    // unsaved edits and reloads.
    const QSignalBlocker quiet(cmbRuls);
    cmbRuls->clear();
    for (int i = 0; i < l.Count(); ++i)
        cmbRuls->addItem(l.Strings(i), l.GetData(i));
    cmbRuls->setCurrentIndex(keep < cmbRuls->count() ? keep : (cmbRuls->count() > 0 ? 0 : -1));
}

void TAdmin_FrmRules::FillModules()
{
    const int keep = std::max(0, cmbModuls->currentIndex());
    TSimpleStringList l;
    LoadList_Modules(l, false);
    const QSignalBlocker quiet(cmbModuls);
    cmbModuls->clear();
    for (int i = 0; i < l.Count(); ++i)
        cmbModuls->addItem(l.Strings(i), l.GetData(i));
    cmbModuls->setCurrentIndex(keep < cmbModuls->count() ? keep : (cmbModuls->count() > 0 ? 0 : -1));
}

void TAdmin_FrmRules::RoleChanged()
{
    // Id 0 stands for no role: IsModified is then false, LoadForms loads nothing and BtnSaveClick
    // refuses.
    FRuleId = cmbRuls->currentIndex() >= 0 ? cmbRuls->currentData().toInt() : 0;
    if (FRuleId > 0) {
        QString a, l;
        GetRulNames(FRuleId, a, l);
        EdtRuleNameA->setText(a);
        EdtRuleNameL->setText(l);
    }
    FNameA = EdtRuleNameA->text();
    FNameL = EdtRuleNameL->text();
    LoadForms();
}

bool TAdmin_FrmRules::IsModified() const
{
    if (FRuleId <= 0)
        return false;
    if (EdtRuleNameA->text() != FNameA || EdtRuleNameL->text() != FNameL)
        return true;
    return std::any_of(FList.begin(), FList.end(), [](const TFormPrem &p) { return p.Prem != p.OldPrem; });
}

bool TAdmin_FrmRules::AskToKeepEdits()
{
    // Without the helper no question can be asked, and the caller goes on as if the edits were
    // dropped.
    if (!IsModified() || !AppBaseHelper)
        return true;
    const int answer = AppBaseHelper->Ask_Save2();
    // Yes counts only when the save went through. A failed save, or an answer other than Yes and
    // No, returns false and the caller stays where it was.
    return answer == msbNo || (answer == msbYes && BtnSaveClick());
}

bool TAdmin_FrmRules::EditsKeptOrDropped(QComboBox *Combo, int Previous)
{
    // Another role or module chosen over unsaved ticks asks first; Cancel (or a save that
    // failed) goes back to the role or module being edited, its ticks as they were.
    if (AskToKeepEdits())
        return true;
    // Setting the index back with signals on would enter the same handler again and ask a second
    // time.
    const QSignalBlocker quiet(Combo);
    Combo->setCurrentIndex(Previous);
    return false;
}

void TAdmin_FrmRules::closeEvent(QCloseEvent *e)
{
    if (!AskToKeepEdits()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TAdmin_FrmRules::LoadForms()
{
    // The list is emptied and shown even when no role or module is chosen, so the rows of the
    // previous choice do not stay on screen.
    FList.clear();
    if (FRuleId > 0 && cmbModuls->currentIndex() >= 0)
        LoadList_FormPrems(FList, cmbModuls->currentData().toInt());
    ShowForms();
}

void TAdmin_FrmRules::ShowForms()
{
    const QSignalBlocker quiet(GridForms);
    // Row r shows FList[r], and ClickRight takes the row number as the list index. Sorting the
    // grid would make a click change another window's rights.
    GridForms->setRowCount(int(FList.size()));
    for (int r = 0; r < int(FList.size()); ++r) {
        const TFormPrem &p = FList[size_t(r)];
        const int set = RSetOf(RoleRightsChar(p.Prem, FRuleId));
        const QStringList texts{p.FormName, QString(), QString(), QString(), QString(), QString(),
                                QString::number(p.FormId)};
        for (int c = 0; c < 7; ++c) {
            auto *it = new QTableWidgetItem(texts[c]);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Column c shows bit c - FirstRightCol: for a set of 5 (binary 101), columns 1 and 3,
            // use and modify, are ticked. The items lack the user-checkable flag, so Qt does not
            // flip a tick by itself.
            if (c >= FirstRightCol && c < FirstRightCol + 5)
                it->setData(Qt::CheckStateRole, (set >> (c - FirstRightCol)) & 1 ? Qt::Checked : Qt::Unchecked);
            GridForms->setItem(r, c, it);
        }
    }
}

void TAdmin_FrmRules::ClickRight(int Row, int Col)
{
    if (Row < 0 || Row >= int(FList.size()) || Col < FirstRightCol || Col >= FirstRightCol + 5)
        return;
    TFormPrem &p = FList[size_t(Row)];
    // The column gives the bit: column 4, delete, is 1 << 3 = 8.
    const QChar c = ToggledRight(RoleRightsChar(p.Prem, FRuleId), 1 << (Col - FirstRightCol));
    p.Prem = WithRoleRightsChar(p.Prem, FRuleId, c);
    ShowForms();
}

void TAdmin_FrmRules::SelectAll(bool All)
{
    // Changes only the windows of the loaded module, and only in memory. "_" is "@" plus 31, all
    // five rights.
    for (TFormPrem &p : FList)
        p.Prem = WithRoleRightsChar(p.Prem, FRuleId, All ? QChar(u'_') : QChar(RkNoRights));
    ShowForms();
}

bool TAdmin_FrmRules::BtnSaveClick()
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (FRuleId <= 0 || !e)
        return false;
    bool ok = false;
    {
        // The role's names and its windows together: a failing window keeps the names too.
        TTransactionGuard trans(e);
        // The chain stops at the first refusal, so Commit is reached only after both writes
        // succeeded. The block ends before a message is shown, so no transaction stays open while
        // a box waits for the user.
        ok = SetRulNames(FRuleId, EdtRuleNameA->text(), EdtRuleNameL->text()) && UpdateFormPrems(FList)
             && trans.Commit();
    }
    if (!ok) {
        // The list stays as edited, so that "Save" can be pressed again. A statement the
        // server refused has had its own message, with the server's words, once the work was
        // rolled back; the last error kept may be an older one, so it is not shown again.
        if (AppBaseHelper)
            MsgError(AppBaseHelper->GlobalTexts_(QStringLiteral("RuleNotSaved")));
        return false;
    }
    FNameA = EdtRuleNameA->text();
    FNameL = EdtRuleNameL->text();
    // A user's rights are read at log-in: the role's users working now keep theirs until
    // they log in again, which the message says.
    if (AppBaseHelper)
        MsgBox(AppBaseHelper->GlobalTexts_(QStringLiteral("RuleSavedNextLogIn")), {msbOk}, msiInformation);
    return true;
}

void TAdmin_FrmRules::LangChanged()
{
    TBaseForm::LangChanged();
    ApplyTexts();
    {
        const QSignalBlocker a(cmbRuls);
        const QSignalBlocker b(cmbModuls);
        FillRoles();
        FillModules();
    }
    // The handlers were blocked, so the remembered positions are set by hand; EditsKeptOrDropped
    // goes back to them when a later change is cancelled.
    FRoleIndex = cmbRuls->currentIndex();
    FModuleIndex = cmbModuls->currentIndex();
    LoadForms();
}

bool UpgradeRights(TDbObject *Db)
{
    const QString sql = MakeDbPartSql(QStringLiteral("seed/11_admin_rights.sql"));
    // An empty script text counts as a failed step, not as nothing to do.
    if (!Db || sql.isEmpty())
        return false;
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void registerRuleForms()
{
    // The shop's roles, the document windows a role can be given and the administrator's
    // rights given back where a role's edit had taken them, on a company made before them.
    UpgradeSteps::Register(QStringLiteral("TAdmin_FrmRules.UpgradeRights"), [] {
        // The object is made when the step runs, so it uses the work engine of that moment and not
        // the one at registration.
        TDbObject db(WorkDbEngine);
        return UpgradeRights(&db);
    });
    RegisterFormClass<TAdmin_FrmRules>(QStringLiteral("TAdmin_FrmRules"), false);
}
