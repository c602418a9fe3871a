/*
 * Runs the window where users, their passwords and roles are edited, and the modal prompt that
 * asks for a login. The rows of one branch live in a record set: the grid's editors pass confirmed
 * values to SetCell, which checks them and marks the row changed, and leaving the row or pressing
 * save writes it through SaveUser. Beside the grid stand sheets made from a shared registry, which
 * tick what the shown user may use. They get the branch first, then the user id, and are saved in
 * the same transaction as the user. Sheet classes must be registered before a users window is
 * created, because FormCreate walks the registry once.
 */
#include "admin/users/UserForms.h"

#include "controls/AppMessage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "appcore/AppBaseEngine.h"
#include "admin/AdminText.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// English first, then Arabic; AdminText picks one by the window's language, so a language change
// only has to set the texts again.
const TBiText UkUsersTitle{"Users", "المستخدمين"};
const TBiText UkShow{"Show", "عرض النتائج"};
const TBiText UkSave{"Save", "حفظ"};
const TBiText UkBranch{"Branch", "الفرع"};
const TBiText UkColUser{"User Id", "اسم الدخول"};
const TBiText UkColPass{"User Password", "كلمة المرور"};
const TBiText UkColRule{"Rule", "الصلاحية"};
const TBiText UkColName{"User Name", "اسم المستخدم"};
const TBiText UkPassTitle{"User Password", "كلمة مرور المستخدم"};
const TBiText UkLoginData{"Login Data", "بيانات الدخول"};
const TBiText UkPassUser{"User Name", "اسم المستخدم"};
const TBiText UkPassPass{"User Password", "كلمة المرور"};
const TBiText UkOk{"Ok", "موافق"};
const TBiText UkCancel{"Cancel", "الغاء"};

// What the password column shows while a typed password waits to be saved.
const QString UkPasswordMask = QStringLiteral("******");

// The numbers serve both the record set and the grid. The grid has four columns, so ucUserId
// exists in the record set only, where 0 marks a user not stored yet. The header labels and the
// cells in ShowRow follow this order.
enum TUserCol { ucName = 0, ucPassword = 1, ucRule = 2, ucRealName = 3, ucUserId = 4 };

QString UCellOf(TMemoryRecordSet *Rs, qint64 Row, int Col)
{
    const QVariant v = Rs->GetValue(Row, Col);
    return v.isValid() ? v.toString() : QString();
}

// Empty or non-numeric text gives 0, which the callers read as no role or no stored user: " 7 "
// becomes 7, "" becomes 0.
int UIntOf(TMemoryRecordSet *Rs, qint64 Row, int Col)
{
    return UCellOf(Rs, Row, Col).trimmed().toInt();
}

// The editors of the users grid: a text field (masked for the password) and the role list.
// Confirmed values go to the window, which checks them and puts them into its rows.
class UTUsersGridDelegate : public QStyledItemDelegate
{
public:
    // The form is also the Qt parent, so the delegate goes with the window it points to.
    explicit UTUsersGridDelegate(TAdmin_FrmSimpleUsers *Form) : QStyledItemDelegate(Form), FForm(Form) {}

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &Index) const override
    {
        // Without an editor Qt opens nothing, so a refused row cannot be typed into at all.
        if (!FForm->CanEditRow(Index.row()))
            return nullptr;
        if (Index.column() == ucRule) {
            auto *c = new QComboBox(Parent);
            c->setObjectName(QStringLiteral("CmbRulesEditor"));
            // The hidden CmbRules is the one source of roles; copying its ids along with its names
            // lets setModelData hand back an id instead of a text.
            for (int i = 0; i < FForm->CmbRules->count(); ++i)
                c->addItem(FForm->CmbRules->itemText(i), FForm->CmbRules->itemData(i));
            return c;
        }
        auto *e = new QLineEdit(Parent);
        e->setObjectName(QStringLiteral("EdtInput"));
        if (Index.column() == ucPassword)
            e->setEchoMode(QLineEdit::Password);
        return e;
    }
    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        const int row = Index.row();
        // The line below the last user can be edited too but has no record yet, so nothing may be
        // read for it.
        const bool inData = FForm->data && row < FForm->data->RowCount();
        if (auto *c = qobject_cast<QComboBox *>(Editor)) {
            // Opening the role editor selects the row's role.
            const int rule = inData ? UIntOf(FForm->data.get(), row, ucRule) : 0;
            // A role missing from the list gives index -1 and an empty combo. If that is
            // confirmed, setModelData passes an empty text, which SetCell refuses, so the row
            // keeps its role.
            c->setCurrentIndex(c->findData(rule));
        } else if (auto *e = qobject_cast<QLineEdit *>(Editor)) {
            // A password is never shown, not even the one typed before.
            e->setText(inData && Index.column() != ucPassword ? UCellOf(FForm->data.get(), row, Index.column())
                                                               : QString());
            e->selectAll();
        }
    }
    void setModelData(QWidget *Editor, QAbstractItemModel *, const QModelIndex &Index) const override
    {
        QString v;
        if (auto *c = qobject_cast<QComboBox *>(Editor))
            v = c->currentIndex() >= 0 ? c->currentData().toString() : QString();
        else if (auto *e = qobject_cast<QLineEdit *>(Editor))
            v = e->text();
        // The model is left alone on purpose: SetCell writes the record set and repaints the row
        // from it, so a refused value never appears in the grid.
        FForm->SetCell(Index.row(), Index.column(), v);
    }

private:
    TAdmin_FrmSimpleUsers *FForm;
};

// What a user save may have to put back when its transaction is rolled back.
struct UTUserRowState
{
    qint64 Row;
    QVariant Password;
    QVariant UserId;
};

// Must run before the save starts, while new rows still have id 0 and the typed passwords are
// still in place.
std::vector<UTUserRowState> UChangedRows(TMemoryRecordSet *Rs)
{
    std::vector<UTUserRowState> l;
    for (qint64 r = 0; r < Rs->RowCount(); ++r)
        if (Rs->GetChanged(r))
            l.push_back({r, Rs->GetValue(r, ucPassword), Rs->GetValue(r, ucUserId)});
    return l;
}

// An id handed out in a transaction that was rolled back belongs to no stored user, so the old one
// returns. The changed mark is set again so that the next save picks the row up.
void UPutBack(TMemoryRecordSet *Rs, const std::vector<UTUserRowState> &Rows)
{
    for (const UTUserRowState &s : Rows) {
        Rs->SetValue(s.Row, ucPassword, s.Password);
        Rs->SetValue(s.Row, ucUserId, s.UserId);
        Rs->SetChanged(s.Row, true);
    }
}

// Ends a local event loop when the watched window closes or hides.
class UTPromptWatcher : public QObject
{
public:
    UTPromptWatcher(QEventLoop *Loop, QObject *Parent) : QObject(Parent), FLoop(Loop) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Both events are watched because a window can be hidden without being closed; either one
        // must end the wait.
        if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
            FLoop->quit();
        // The event is only observed: it goes on to the window, which still closes as usual.
        return QObject::eventFilter(o, e);
    }

private:
    // Not owned: the loop is a local of the function that waits on it.
    QEventLoop *FLoop;
};

} // namespace

// ---------------------------------------------------------------------------------
// Sheet registry

std::vector<TUserSheetClass> &UserSettingsSheets()
{
    // Built on the first call, so it exists whenever the first class is registered. All callers
    // share this one list by reference.
    static std::vector<TUserSheetClass> l;
    return l;
}

void RegisterUserSettingsSheet(int Index, const TUserSheetClass &Class)
{
    // Registered again, a class moves to its new place.
    UnRegisterUserSettingsSheet(Class.ClassName);
    auto &l = UserSettingsSheets();
    // A negative index becomes 0 and one past the end appends: with two classes registered, index
    // 5 becomes 2. The bounds are taken after the removal above, as that may have shortened the
    // list.
    const size_t at = Index < 0 ? 0 : std::min(size_t(Index), l.size());
    l.insert(l.begin() + qsizetype(at), Class);
}

// Names are compared without regard to case; a name that is not registered leaves the list as it
// is.
void UnRegisterUserSettingsSheet(const QString &ClassName)
{
    auto &l = UserSettingsSheets();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const TUserSheetClass &c) {
                               return c.ClassName.compare(ClassName, Qt::CaseInsensitive) == 0;
                           }),
            l.end());
}

// ---------------------------------------------------------------------------------
// Sheets

TAdmin_UserSettingTab::TAdmin_UserSettingTab(QWidget *AOwner) : TBaseForm(AOwner)
{
    GlobalStatusBar1()->hide();
}

void TAdmin_UserSettingTab::FormCreate()
{
    TBaseForm::FormCreate();
    InsideCreate();
}

TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem(QWidget *AOwner) : TAdmin_UserSettingTab(AOwner)
{
    MyList = new QListWidget(ClientArea());
    MyList->setObjectName(QStringLiteral("MyList"));
    // itemChanged also fires when code adds or ticks items. FFilling tells the two apart, so only
    // the user's own ticks mark the sheet as changed.
    connect(MyList, &QListWidget::itemChanged, this, [this] {
        if (!FFilling)
            DataChanged = true;
    });
}

void TAdmin_FrmUserListPrem::FormCreate()
{
    TAdmin_UserSettingTab::FormCreate();
}

void TAdmin_FrmUserListPrem::InsideCreate()
{
    // LoadList, SetUserId and SaveData all read this field, so it must be set before the window
    // hands over a branch or a user.
    DataType = GetDataType();
    setWindowTitle(GetCaption());
}

QString TAdmin_FrmUserListPrem::GetCaption()
{
    // The kind's name as the cached kinds hold it (in the working language).
    QString name;
    GetUserDataName(GetDataType(), name);
    return name.isEmpty() ? UserDataTypeName(GetDataType()) : name;
}

// Rebuilds the list from the cache and ticks it from Premited. It reads no permissions itself, so
// Premited must hold the wanted ids before the call.
void TAdmin_FrmUserListPrem::LoadList()
{
    FFilling = true;
    MyList->clear();
    TCacheList *cache = nullptr;
    try {
        cache = CacheManager().GetListByDbId(DataType);
        // Read again when the records were saved since (a list built on another follows it).
        cache->Refresh();
        cache->EnsureLoaded();
    } catch (const std::exception &) {
        // A program without that list offers nothing to tick.
        cache = nullptr;
    }
    // Records of a branch are offered to the users of that branch only; the users bound to
    // no branch (0) see them all.
    const bool byBranch = cache && FilterByBranch() && BranchId != 0;
    for (int i = 0; cache && i < cache->Count(); ++i) {
        TBiRecord *rec = cache->GetItems(i);
        if (!rec)
            continue;
        // Only records that carry a branch can be left out. For branch 3 a record of branch 2 is
        // skipped, while a record of a type without a branch is offered to everyone.
        if (byBranch)
            if (auto *b = dynamic_cast<TCacheListItemBranch *>(rec); b && b->BranchId() != BranchId)
                continue;
        auto *it = new QListWidgetItem(rec->AL(FLang), MyList);
        // The id, not the text, is what TickAllowed matches and SaveData stores, so a language
        // change does not affect it.
        it->setData(Qt::UserRole, int(rec->Id()));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    FFilling = false;
    TickAllowed();
}

// Sets every box, ticked or not, so nothing remains from the user shown before.
void TAdmin_FrmUserListPrem::TickAllowed()
{
    FFilling = true;
    for (int i = 0; i < MyList->count(); ++i) {
        QListWidgetItem *it = MyList->item(i);
        const int id = it->data(Qt::UserRole).toInt();
        it->setCheckState(std::find(Premited.begin(), Premited.end(), id) != Premited.end() ? Qt::Checked
                                                                                             : Qt::Unchecked);
    }
    FFilling = false;
}

void TAdmin_FrmUserListPrem::SetBranchId(quint32 Branch)
{
    // The branch comes first, because LoadList filters by it.
    TAdmin_UserSettingTab::SetBranchId(Branch);
    LoadList();
}

// User 0 stands for a line without a stored user and clears all ticks. DataChanged is reset last,
// so a user just shown does not count as changed; ticks not saved before this call are gone.
void TAdmin_FrmUserListPrem::SetUserId(int User)
{
    TAdmin_UserSettingTab::SetUserId(User);
    Premited.clear();
    if (User > 0)
        GetUserPremited(User, DataType, Premited);
    TickAllowed();
    DataChanged = false;
}

bool TAdmin_FrmUserListPrem::SaveData()
{
    // Permissions need a stored user to belong to. In SaveUser the user row is written first, so a
    // new user already has its id here.
    if (UserId <= 0)
        return false;
    std::vector<int> ids;
    for (int i = 0; i < MyList->count(); ++i)
        if (MyList->item(i)->checkState() == Qt::Checked)
            ids.push_back(MyList->item(i)->data(Qt::UserRole).toInt());
    // Premited and DataChanged are updated only after a successful write, so a sheet whose write
    // failed still counts as changed.
    if (!SetUserPremited(UserId, DataType, ids))
        return false;
    Premited = ids;
    DataChanged = false;
    return true;
}

bool TAdmin_FrmUserListPrem::DeleteUser(int User)
{
    Q_UNUSED(User);
    // The user's rows of every kind go with the user (the engine's DeleteUser).
    return true;
}

bool TAdmin_FrmUserListPrem::event(QEvent *e)
{
    if (e->type() == AppMessageEvent::eventType() && static_cast<AppMessageEvent *>(e)->msg() == AppMsg::ListsChanged) {
        // What is ticked now (saved or not) stays ticked over the list read again.
        std::vector<int> ticked;
        for (int i = 0; i < MyList->count(); ++i)
            if (MyList->item(i)->checkState() == Qt::Checked)
                ticked.push_back(MyList->item(i)->data(Qt::UserRole).toInt());
        const bool changed = DataChanged;
        const std::vector<int> saved = Premited;
        // LoadList ticks from Premited, so the current ticks take its place during the call. With
        // {1, 2} saved and {1, 3} ticked, the new list shows 1 and 3 ticked, and afterwards
        // Premited is {1, 2} again.
        Premited = ticked;
        LoadList();
        Premited = saved;
        DataChanged = changed;
        return true;
    }
    return TAdmin_UserSettingTab::event(e);
}

void TAdmin_FrmUserListPrem::LangChanged()
{
    TAdmin_UserSettingTab::LangChanged();
    setWindowTitle(GetCaption());
    // The window sets a sheet's language before its first list is read; the check leaves that
    // first read to SetBranchId.
    if (MyList->count() > 0)
        LoadList();
}

void TAdmin_FrmUserListPrem::resizeEvent(QResizeEvent *e)
{
    TAdmin_UserSettingTab::resizeEvent(e);
    // The list fills 94 % of the sheet, centred.
    const QRect r = ClientArea()->rect();
    // The multiplication must come first, as 94 / 100 alone is 0 in integers. A width of 500 gives
    // a list of 470 with 15 left on each side.
    const int w = r.width() * 94 / 100;
    const int h = r.height() * 94 / 100;
    MyList->setGeometry((r.width() - w) / 2, (r.height() - h) / 2, w, h);
}

// ---------------------------------------------------------------------------------
// Users window

TAdmin_FrmSimpleUsers::TAdmin_FrmSimpleUsers(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSimpleUsers"));
    // The window deletes itself when closed, so a plain pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    PanTop = new QWidget(ClientArea());
    PanTop->setObjectName(QStringLiteral("PanTop"));
    auto *top = new QHBoxLayout(PanTop);
    top->setContentsMargins(0, 0, 0, 0);
    CmbBranches = new QComboBox(PanTop);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    BtnShow = new QPushButton(PanTop);
    BtnShow->setObjectName(QStringLiteral("BtnShow"));
    BtnShow->setAutoDefault(false);
    top->addWidget(CmbBranches, 1);
    top->addWidget(BtnShow);
    top->addStretch(1);
    v->addWidget(PanTop);

    auto *body = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    // The number of lines is fixed; those below the last user stay blank, and the first of them
    // takes a new user.
    GridUsers = new QTableWidget(GridRows, 4, ClientArea());
    GridUsers->setObjectName(QStringLiteral("GridUsers"));
    GridUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUsers->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    GridUsers->horizontalHeader()->setStretchLastSection(true);
    GridUsers->setItemDelegate(new UTUsersGridDelegate(this));
    GridUsers->installEventFilter(this);
    left->addWidget(GridUsers, 1);
    LblUser = new QLabel(ClientArea());
    LblUser->setObjectName(QStringLiteral("LblUser"));
    left->addWidget(LblUser);
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setAutoDefault(false);
    left->addWidget(BtnSave, 0, Qt::AlignLeading);
    body->addLayout(left, 3);
    // Never shown here: it holds the role ids and names for the grid's role editor and for
    // RuleName.
    CmbRules = new QComboBox(ClientArea());
    CmbRules->setObjectName(QStringLiteral("CmbRules"));
    CmbRules->hide();

    PanData = new QWidget(ClientArea());
    PanData->setObjectName(QStringLiteral("PanData"));
    auto *d = new QHBoxLayout(PanData);
    d->setContentsMargins(0, 0, 0, 0);
    lstDataType = new QListWidget(PanData);
    lstDataType->setObjectName(QStringLiteral("lstDataType"));
    lstDataType->setMaximumWidth(150);
    Pgc = new QStackedWidget(PanData);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    d->addWidget(lstDataType);
    d->addWidget(Pgc, 1);
    body->addWidget(PanData, 3);
    v->addLayout(body, 1);
    resize(980, 520);
}

TAdmin_FrmSimpleUsers::~TAdmin_FrmSimpleUsers() = default;

void TAdmin_FrmSimpleUsers::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9006;
    ADesignLang = loLatin;
}

void TAdmin_FrmSimpleUsers::FormCreate()
{
    connect(BtnShow, &QPushButton::clicked, this, [this] { ShowClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    // The columns are ignored: moving within a line gives equal rows, which RowChanged drops.
    connect(GridUsers, &QTableWidget::currentCellChanged, this,
            [this](int Row, int, int OldRow, int) { RowChanged(Row, OldRow); });
    // List line, page and FSheets entry share one index, because the loop below appends to all
    // three together.
    connect(lstDataType, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row >= 0 && Row < Pgc->count())
            Pgc->setCurrentIndex(Row);
    });

    int n = 0;
    for (const TUserSheetClass &c : UserSettingsSheets()) {
        TAdmin_UserSettingTab *f = nullptr;
        // A sheet that cannot be made is skipped, and the window opens with the others.
        try {
            f = c.Create ? c.Create(this) : nullptr;
        } catch (const std::exception &) {
            f = nullptr;
        }
        if (!f)
            continue;
        auto *page = new QWidget(Pgc);
        // Counted only for sheets that were made, so the page names have no gaps.
        page->setObjectName(QStringLiteral("Sheet%1").arg(++n));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        // The sheet was created with the window as its owner and now becomes a plain child of its
        // page. Qt hides a widget when its parent changes, hence the show() below.
        f->setParent(page, Qt::Widget);
        f->SetLang(FLang);
        l->addWidget(f);
        f->show();
        const QString caption = f->GetCaption();
        f->setWindowTitle(QString());
        Pgc->addWidget(page);
        lstDataType->addItem(caption);
        FSheets.push_back(f);
    }
    if (FSheets.empty()) {
        // Nothing to limit: the window narrows by the data panel.
        const int w = PanData->width();
        PanData->hide();
        // The panel's width is read before it is hidden. At 980 wide with a panel of 440 the
        // window shrinks to 540; it never goes below 400.
        resize(std::max(400, width() - w), height());
    }
    ApplyTexts();
    // Roles must be loaded before any row is shown, since ShowRow takes the role names from
    // CmbRules.
    FillRules();
    FillBranches();
    if (lstDataType->count() > 0)
        lstDataType->setCurrentRow(0);
    if (!MultiBranch) {
        PanTop->hide();
        const int own = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
        // findData gives -1 for a branch that is not in the list; the first entry is taken then.
        const int i = std::max(0, CmbBranches->findData(own));
        CmbBranches->setCurrentIndex(i);
        ShowClick();
    }
}

void TAdmin_FrmSimpleUsers::ApplyTexts()
{
    setWindowTitle(AdminText(FLang, UkUsersTitle));
    BtnShow->setText(AdminText(FLang, UkShow));
    BtnSave->setText(AdminText(FLang, UkSave));
    CmbBranches->setToolTip(AdminText(FLang, UkBranch));
    GridUsers->setHorizontalHeaderLabels(
        {AdminText(FLang, UkColUser), AdminText(FLang, UkColPass), AdminText(FLang, UkColRule), AdminText(FLang, UkColName)});
}

void TAdmin_FrmSimpleUsers::FillRules()
{
    // The selection is kept by position, not by role id, and is dropped when the new list is too
    // short.
    const int keep = CmbRules->currentIndex();
    TSimpleStringList l;
    LoadList_Rules(l);
    CmbRules->clear();
    for (int i = 0; i < l.Count(); ++i)
        CmbRules->addItem(l.Strings(i), l.GetData(i));
    if (keep >= 0 && keep < CmbRules->count())
        CmbRules->setCurrentIndex(keep);
}

void TAdmin_FrmSimpleUsers::FillBranches()
{
    TSimpleStringList l;
    LoadList_Branches(l, 1);
    const QSignalBlocker quiet(CmbBranches);
    CmbBranches->clear();
    for (int i = 0; i < l.Count(); ++i)
        CmbBranches->addItem(l.Strings(i), l.GetData(i));
    CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
}

void TAdmin_FrmSimpleUsers::LangChanged()
{
    TBaseForm::LangChanged();
    ApplyTexts();
    FillRules();
    // Painted after FillRules, because the role column shows names in the new language.
    ShowGrid();
    // The sheets follow the window's language: their lists, captions and ticks again.
    for (int i = 0; i < int(FSheets.size()); ++i) {
        TAdmin_UserSettingTab *s = FSheets[size_t(i)];
        if (s->Lang() != FLang)
            s->SetLang(FLang);
        if (QListWidgetItem *it = lstDataType->item(i))
            it->setText(s->GetCaption());
    }
    // Comes last, when the sheets already speak the new language; TAdmin_FrmUsers uses it to
    // rebuild its branch list.
    AfterLangChange();
}

QString TAdmin_FrmSimpleUsers::RuleName(int RuleId) const
{
    const int i = CmbRules->findData(RuleId);
    return i >= 0 ? CmbRules->itemText(i) : QString();
}

// Never more than the grid can show, so callers may use any row below this count in both the
// record set and the grid; 0 while no data is loaded.
int TAdmin_FrmSimpleUsers::UserRowCount() const
{
    return data ? int(std::min<qint64>(data->RowCount(), GridRows)) : 0;
}

void TAdmin_FrmSimpleUsers::ShowRow(int Row)
{
    if (Row < 0 || Row >= GridRows)
        return;
    const bool inData = Row < UserRowCount();
    // The typed password never reaches the grid: any non-empty one shows the same six stars, so
    // not even its length can be seen.
    const QStringList cells =
        inData ? QStringList{UCellOf(data.get(), Row, ucName),
                             UCellOf(data.get(), Row, ucPassword).isEmpty() ? QString() : UkPasswordMask,
                             RuleName(UIntOf(data.get(), Row, ucRule)), UCellOf(data.get(), Row, ucRealName)}
               : QStringList{QString(), QString(), QString(), QString()};
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem *it = GridUsers->item(Row, c);
        // Cells are created when first painted and reused afterwards; later calls only change
        // their text.
        if (!it) {
            it = new QTableWidgetItem();
            GridUsers->setItem(Row, c, it);
        }
        it->setText(cells[c]);
    }
}

void TAdmin_FrmSimpleUsers::ShowGrid()
{
    const QSignalBlocker quiet(GridUsers);
    for (int r = 0; r < GridRows; ++r)
        ShowRow(r);
}

void TAdmin_FrmSimpleUsers::ShowClick()
{
    ChangeBranch(CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0);
}

void TAdmin_FrmSimpleUsers::ChangeBranch(int Branch)
{
    // Branch 0 holds the users bound to no branch (the log-in reads 0 as every branch).
    BranchId = Branch;
    // Moving to the first cell fires currentCellChanged while the rows are being replaced. FMoving
    // makes RowChanged ignore it, and DisplayUserData below shows the first row once the new data
    // is in place.
    FMoving = true;
    GridUsers->setCurrentCell(0, 0);
    FMoving = false;
    data = LoadUsersData(BranchId);
    ShowGrid();
    // The branch goes to the sheets before the user, so that the lists exist when DisplayUserData
    // ticks them.
    for (TAdmin_UserSettingTab *s : FSheets)
        s->SetBranchId(quint32(BranchId));
    DisplayUserData(0);
}

void TAdmin_FrmSimpleUsers::DisplayUserData(int Row)
{
    // SetCell compares with this to update the name label while the shown user's name is edited.
    FShownRow = Row;
    const bool inData = Row >= 0 && Row < UserRowCount();
    LblUser->setText(inData ? UCellOf(data.get(), Row, ucRealName) : QString());
    const int user = inData ? UIntOf(data.get(), Row, ucUserId) : 0;
    for (TAdmin_UserSettingTab *s : FSheets)
        s->SetUserId(user);
}

// Rows of existing users can be edited, and so can the first blank line if the row above is
// complete. With three users, row 3 may start a new one and row 4 is refused, so the record set
// never gets a gap.
bool TAdmin_FrmSimpleUsers::CanEditRow(int Row) const
{
    if (!data || Row < 0 || Row >= GridRows)
        return false;
    const int n = UserRowCount();
    if (Row < n)
        return true;
    if (Row > n)
        return false;
    if (Row == 0)
        return true;
    // A new row only under a complete one: a name, a role, and a password (stored or typed).
    TMemoryRecordSet *rs = data.get();
    const int above = Row - 1;
    return !UCellOf(rs, above, ucName).trimmed().isEmpty() && UIntOf(rs, above, ucRule) > 0
           && (UIntOf(rs, above, ucUserId) > 0 || !UCellOf(rs, above, ucPassword).trimmed().isEmpty());
}

// Puts one confirmed value into the record set; nothing is written to the database here. All
// checks come before the first change, so a refused value leaves no half-made row.
bool TAdmin_FrmSimpleUsers::SetCell(int Row, int Col, const QString &Text)
{
    if (!CanEditRow(Row) || Col < ucName || Col > ucRealName)
        return false;
    // The password editor opens empty, so confirming it untouched arrives here as an empty text
    // and must not wipe a password typed before.
    if ((Col == ucName || Col == ucPassword) && Text.trimmed().isEmpty())
        return false;
    if (Col == ucRule && Text.trimmed().toInt() <= 0)
        return false;
    // Equal to the count means the first value of a new user. Id 0 marks it as not stored, which
    // SaveUser and DeleteCurrentRow rely on.
    if (Row == UserRowCount()) {
        data->InsertRow(Row);
        data->SetValue(Row, ucUserId, 0);
        data->SetValue(Row, ucRule, 0);
    }
    if (Col == ucRule)
        data->SetValue(Row, ucRule, Text.trimmed().toInt());
    else
        data->SetValue(Row, Col, Text);
    data->SetChanged(Row, true);
    {
        const QSignalBlocker quiet(GridUsers);
        ShowRow(Row);
    }
    if (Row == FShownRow && Col == ucRealName)
        LblUser->setText(Text);
    return true;
}

// The sheets hold the edits of the shown user whatever Row says, so pass the shown row or the one
// just being left. Ticks alone are enough to count as a change.
bool TAdmin_FrmSimpleUsers::IsDataChanged(int Row)
{
    if (data && Row >= 0 && Row < UserRowCount() && data->GetChanged(Row))
        return true;
    return std::any_of(FSheets.begin(), FSheets.end(), [](TAdmin_UserSettingTab *s) { return s->IsModified(); });
}

bool TAdmin_FrmSimpleUsers::SaveUser(int Row)
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!data || !e || Row < 0 || Row >= UserRowCount())
        return false;
    // No user is stored without a password: a new user that has none cannot log in, and its
    // empty hash would be one more way in to guard. Said before anything is written.
    for (int r = 0; r < UserRowCount(); ++r) {
        if (!data->GetChanged(r) || UIntOf(data.get(), r, ucUserId) > 0
            || !UCellOf(data.get(), r, ucPassword).trimmed().isEmpty())
            continue;
        MsgError(masterdata::GText(QStringLiteral("UserNoPassword"),
                                   QStringLiteral("The new user \"%1\" has no password: type one for it, then save."),
                                   QStringLiteral("المستخدم الجديد \"%1\" بلا كلمة مرور: اكتب له كلمة مرور ثم احفظ."))
                     .arg(UCellOf(data.get(), r, ucName).trimmed()));
        GridUsers->setCurrentCell(r, ucPassword);
        return false;
    }
    // Taken before the transaction, as the save may change ids and passwords in the rows.
    const std::vector<UTUserRowState> before = UChangedRows(data.get());
    bool ok = true;
    {
        // The user and its sheets are saved together or not at all.
        TTransactionGuard trans(e);
        // When only ticks were changed, the user rows are not written and the sheets save under
        // the id they already have.
        if (data->GetChanged(Row))
            ok = SaveUsersData(data.get(), BranchId);
        // A user just stored gives the sheets its id.
        const int user = UIntOf(data.get(), Row, ucUserId);
        for (TAdmin_UserSettingTab *s : FSheets) {
            if (!ok)
                break;
            // The field is set directly: SetUserId would read the stored ticks again and clear
            // DataChanged, and the new user's ticks would be lost before SaveData.
            if (s->UserId != user)
                s->UserId = user;
            if (s->IsModified())
                ok = s->SaveData();
        }
        // After a failure Commit is not even tried, and the guard leaves the block without it.
        ok = ok && trans.Commit();
    }
    if (!ok) {
        UPutBack(data.get(), before);
        // The sheets follow the row's restored id. If a new user got id 57 and a sheet then
        // failed, the row is back at 0 and so are the sheets, and the next save treats the user as
        // new again.
        for (TAdmin_UserSettingTab *s : FSheets)
            if (s->UserId > 0 && UIntOf(data.get(), Row, ucUserId) != s->UserId)
                s->UserId = UIntOf(data.get(), Row, ucUserId);
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return false;
    }
    {
        const QSignalBlocker quiet(GridUsers);
        ShowGrid();
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    return true;
}

// The sheets come before the user itself, and one refusal is enough to stop. Each early return
// leaves the guard uncommitted, so a partly done deletion does not stay.
bool TAdmin_FrmSimpleUsers::DeleteUserData(int User)
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!e)
        return false;
    TTransactionGuard trans(e);
    for (TAdmin_UserSettingTab *s : FSheets)
        if (!s->DeleteUser(User))
            return false;
    if (!DeleteUser(User))
        return false;
    return trans.Commit();
}

void TAdmin_FrmSimpleUsers::DeleteCurrentRow()
{
    const int row = GridUsers->currentRow();
    if (!data || row < 0 || row >= UserRowCount())
        return;
    const int user = UIntOf(data.get(), row, ucUserId);
    // A row with id 0 was never stored, so it only leaves the record set. A stored one leaves the
    // grid only after the database deletion succeeded.
    if (user >= 1 && !DeleteUserData(user)) {
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return;
    }
    data->DeleteRow(row);
    {
        const QSignalBlocker quiet(GridUsers);
        ShowGrid();
    }
    // The current cell does not move, so RowChanged is not called. Of three users, deleting row 1
    // brings the former row 2 to its place, and that one is shown; after the last row, the blank
    // line is shown.
    DisplayUserData(row);
}

void TAdmin_FrmSimpleUsers::BtnSaveClick()
{
    const int row = GridUsers->currentRow();
    if (IsDataChanged(row))
        SaveUser(row);
}

void TAdmin_FrmSimpleUsers::RowChanged(int Row, int OldRow)
{
    if (FMoving || Row == OldRow)
        return;
    // The row being left is saved before DisplayUserData gives the sheets the next user, as that
    // call resets their ticks. The range check leaves out the blank lines.
    if (OldRow >= 0 && OldRow < UserRowCount() && IsDataChanged(OldRow))
        SaveUser(OldRow);
    DisplayUserData(Row);
}

// The filter sits on the grid alone, so Ctrl+Delete inside an open cell editor still edits the
// text. Returning true keeps the grid from handling the key as well.
bool TAdmin_FrmSimpleUsers::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == GridUsers && Event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(Event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            DeleteCurrentRow();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

void TAdmin_FrmUsers::FormCreate()
{
    TAdmin_FrmSimpleUsers::FormCreate();
    if (!MultiBranch)
        AdjustUserBranch();
}

void TAdmin_FrmUsers::AdjustUserBranch()
{
    const int own = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (own != 0) {
        // A user bound to a branch keeps to it.
        const QSignalBlocker quiet(CmbBranches);
        // Runs backwards because removing an entry shifts the ones after it: going forwards, the
        // entry following a removed one would be skipped.
        for (int i = CmbBranches->count() - 1; i >= 0; --i)
            if (CmbBranches->itemData(i).toInt() != own)
                CmbBranches->removeItem(i);
        CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
    }
    ShowClick();
}

void TAdmin_FrmUsers::AfterLangChange()
{
    if (!MultiBranch) {
        // The branch names depend on the language, so the list is filled again. That brings back
        // every branch, so it has to be narrowed to the user's own once more, which also loads the
        // rows again.
        FillBranches();
        AdjustUserBranch();
    }
}

// ---------------------------------------------------------------------------------
// Prompt

TAdmin_FrmGetUserPass::TAdmin_FrmGetUserPass(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmGetUserPass"));
    GlobalStatusBar1()->hide();
    auto *v = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QVBoxLayout(GroupBox1);
    edtUser = new QLineEdit(GroupBox1);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPass = new QLineEdit(GroupBox1);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    // Both masked: the name of an authorising user is not shown to onlookers either.
    for (QLineEdit *e : {edtUser, edtPass}) {
        e->setEchoMode(QLineEdit::Password);
        g->addWidget(e);
    }
    v->addWidget(GroupBox1);
    auto *b = new QHBoxLayout();
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnOk->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    b->addStretch(1);
    b->addWidget(BtnOk);
    b->addWidget(BtnCancel);
    v->addLayout(b);
    resize(320, 180);
}

void TAdmin_FrmGetUserPass::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9010;
    ADesignLang = loLatin;
}

void TAdmin_FrmGetUserPass::FormCreate()
{
    // Enter in the name field goes on to the password, and Enter there acts as a click on Ok.
    connect(edtUser, &QLineEdit::returnPressed, this, [this] { edtPass->setFocus(); });
    connect(edtPass, &QLineEdit::returnPressed, this, [this] { BtnOk->click(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // Set before close(), because closing ends the loop in _GetNewUserAndPass, which then
        // reads the result.
        _Result = true;
        close();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        _Result = false;
        close();
    });
    // The constructor sets no texts; this call gives the prompt its first captions.
    LangChanged();
}

void TAdmin_FrmGetUserPass::LangChanged()
{
    TBaseForm::LangChanged();
    setWindowTitle(AdminText(FLang, UkPassTitle));
    GroupBox1->setTitle(AdminText(FLang, UkLoginData));
    edtUser->setPlaceholderText(AdminText(FLang, UkPassUser));
    edtPass->setPlaceholderText(AdminText(FLang, UkPassPass));
    BtnOk->setText(AdminText(FLang, UkOk));
    BtnCancel->setText(AdminText(FLang, UkCancel));
}

// Shows the prompt and waits in a local event loop until it closes or hides. User and Password are
// written only when the result is true; otherwise the caller's values stay as they were.
bool _GetNewUserAndPass(QString &User, QString &Password)
{
    QPointer<TAdmin_FrmGetUserPass> f = MakeForm<TAdmin_FrmGetUserPass>();
    f->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Installed before the window is shown, so that no close can be missed. The watcher is a child
    // of the window and goes with it.
    f->installEventFilter(new UTPromptWatcher(&loop, f));
    f->show();
    f->edtUser->setFocus();
    loop.exec();
    // The window may be destroyed while the loop runs; the QPointer is null then, and that counts
    // as cancelled.
    if (!f)
        return false;
    const bool ok = f->_Result;
    if (ok) {
        User = f->edtUser->text();
        Password = f->edtPass->text();
    }
    // Deleted later rather than at once, as the window may still have events to finish.
    f->deleteLater();
    return ok;
}

// ---------------------------------------------------------------------------------

void registerUsersAdmin()
{
    RegisterFormClass<TAdmin_FrmSimpleUsers>(QStringLiteral("TAdmin_FrmSimpleUsers"), false);
    RegisterFormClass<TAdmin_FrmUsers>(QStringLiteral("TAdmin_FrmUsers"), false,
                                       QStringLiteral("TAdmin_FrmSimpleUsers"));
    // In the order the areas register them: documents, stores and item groups, salesmen
    // and cashiers, safes and banks; each at its index, which lists stores, safes, banks,
    // documents, item groups, salesmen, cashiers.
    RegisterUserSettingsSheet<TAdmin_FrmUserDocsPrem>(0, QStringLiteral("TAdmin_FrmUserDocsPrem"));
    RegisterUserSettingsSheet<TAdmin_FrmUserStoresPrem>(0, QStringLiteral("TAdmin_FrmUserStoresPrem"));
    // With two sheets present, 5 means the end, and so do 9 and 10 below. Safes at 1 and banks at
    // 2 then push the documents from place 1 to 3. Each index counts on the calls before it, so
    // reordering the calls can reorder the sheets.
    RegisterUserSettingsSheet<TAdmin_FrmUserItemsGroupPrem>(5, QStringLiteral("TAdmin_FrmUserItemsGroupPrem"));
    RegisterUserSettingsSheet<TAdmin_FrmUserSalesmenPrem>(9, QStringLiteral("TAdmin_FrmUserSalesmenPrem"));
    RegisterUserSettingsSheet<TAdmin_FrmUserCashierPrem>(10, QStringLiteral("TAdmin_FrmUserCashierPrem"));
    RegisterUserSettingsSheet<TAdmin_FrmUserSafesPrem>(1, QStringLiteral("TAdmin_FrmUserSafesPrem"));
    RegisterUserSettingsSheet<TAdmin_FrmUserBanksPrem>(2, QStringLiteral("TAdmin_FrmUserBanksPrem"));
    // Code that needs another user's login calls the prompt through this pointer and so does not
    // depend on this window.
    FGetLoginAsAdminFunc = _GetNewUserAndPass;
}
