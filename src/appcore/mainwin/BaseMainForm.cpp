/*
 * Runs the application's main window: its menus, its area for child windows, the notice strip
 * above them, and the user and date strip painted on the background. Menu entries start as builder
 * lists or designed actions in a hidden bar; BaseCreate may remake that bar from the lists, copies
 * it once per language under suffixed names and then empties it. Each copy carries the designed
 * entry name in a property, so a click in either language or in the popup reaches MenuClick with
 * the same name. FMyCreate stays false until both copies exist, and language switching does
 * nothing before that. Logging off, changing the language and closing the window all pass through
 * here and may be refused by the child windows or the helper.
 */
#include "appcore/mainwin/BaseMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "appcore/HelperUser.h"
#include "appcore/StartUp.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/MainNotices.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "foundation/config/RegistrySettings.h"
#include "foundation/dates/DateUtils.h"

// Numbers the separators that have no designed name. AddSeparator and addSep share it, so the
// names they make (MnuSep1, MnuSep2 and so on) do not collide with each other.
int SepCounter = 0;

namespace {

// Dynamic property holding the name a click reports. It lets the object name differ, as it must
// for the language copies and the popup entries.
constexpr const char *EntryProperty = "entryName";
// Dynamic property with the caption an entry was designed with. MakeLanguageCopy puts it back
// before loading a language, because the same designed entries serve both languages in turn.
constexpr const char *DesignTextProperty = "designText";

// Used when the stored texts give no caption for the local settings entry; index 0 is Arabic,
// index 1 Latin.
const QString DefLsMnuCaption[2] = {QStringLiteral("اعدادات محلية"), QStringLiteral("Local settings")};

// A builder entry has no separator flag of its own: a caption that is exactly one hyphen marks it,
// so no real entry may be captioned that way.
bool isSeparatorText(const QString &t)
{
    return t == QLatin1String("-");
}

// The entry name a copy of a designed entry answers to.
QString entryNameOf(const QAction *a)
{
    // An action without the property yields an invalid QVariant, and its object name then serves
    // as the entry name. That is the case of entries made by AddEntry.
    const QVariant v = a->property(EntryProperty);
    return v.isValid() ? v.toString() : a->objectName();
}

// Walks every action of a menu tree.
void forEachAction(const QList<QAction *> &Actions, const std::function<void(QAction *)> &Fn)
{
    // An entry is visited before its sub-entries, and separators are visited as well, so the
    // callback has to sort them out itself.
    for (QAction *a : Actions) {
        Fn(a);
        if (a->menu())
            forEachAction(a->menu()->actions(), Fn);
    }
}
} // namespace

// ---------------------------------------------------------------------------------
// Builder lists

TBuildMnuItem *TBuildMnuItems::insert(std::unique_ptr<TBuildMnuItem> Item, int At)
{
    // The entry takes the module group of the list it enters, also when it is moved here from
    // another list. Its own sub-entries are not touched, and a list without a parent leaves the
    // group as it was.
    if (FParent)
        Item->ModuleGroup = FParent->ModuleGroup;
    // Taken before the move empties the unique_ptr. The list owns the entry; the pointer stays
    // valid while the list grows, since only the owning pointers are shifted in memory.
    TBuildMnuItem *p = Item.get();
    // At counts from 0 and must name an existing position to insert before it; anything else
    // appends. In a list of three, 1 makes the entry the second one, while -1 or 3 puts it last.
    if (At >= 0 && At < int(FList.size()))
        FList.insert(FList.begin() + At, std::move(Item));
    else
        FList.push_back(std::move(Item));
    return p;
}

TBuildMnuItem *TBuildMnuItems::Add(const QString &MnuName, const QString &ACaption, bool IsHot, int AnImgIndex,
                                   const QString &OnClick)
{
    auto i = std::make_unique<TBuildMnuItem>();
    i->MnuName = MnuName;
    i->Caption = ACaption;
    i->IsHot = IsHot;
    i->ImgIndex = AnImgIndex;
    // Without a handler name of its own the entry answers to its menu name, which is the name
    // MenuClick compares.
    i->OnClick = OnClick.isEmpty() ? MnuName : OnClick;
    return insert(std::move(i));
}

// Takes over name, text, shortcut and click name of an existing action, but none of its
// sub-entries; AddFromMenuItemGroup does those. A null action adds nothing and returns null.
TBuildMnuItem *TBuildMnuItems::AddFromMenuItem(QAction *Item, bool IsHot)
{
    if (!Item)
        return nullptr;
    TBuildMnuItem *i = Add(Item->objectName(), Item->text(), IsHot, -1, entryNameOf(Item));
    // A separator action usually carries no text, so the hyphen is set here; without it addBuilt
    // would make an ordinary entry of it.
    if (Item->isSeparator())
        i->Caption = QStringLiteral("-");
    i->ShortCut = Item->shortcut();
    return i;
}

// Copies the action and then, by calling itself on each sub-entry, the whole tree below it. A null
// action ends at the first step, before its menu is asked for.
TBuildMnuItem *TBuildMnuItems::AddFromMenuItemGroup(QAction *Item)
{
    TBuildMnuItem *i = AddFromMenuItem(Item);
    if (i && Item->menu())
        for (QAction *c : Item->menu()->actions())
            i->Items().AddFromMenuItemGroup(c);
    return i;
}

TBuildMnuItem *TBuildMnuItems::AddSeparator()
{
    ++SepCounter;
    return Add(QStringLiteral("MnuSep%1").arg(SepCounter), QStringLiteral("-"), false, -1, QString());
}

// Hands ownership from this list to ToParent, which may be the same list. An Index outside the
// list changes nothing.
void TBuildMnuItems::MoveItemTo(TBuildMnuItems &ToParent, int Index, int ToIndex)
{
    if (Index < 0 || Index >= Count())
        return;
    std::unique_ptr<TBuildMnuItem> i = std::move(FList[size_t(Index)]);
    // The entry leaves before it is inserted, so within one list ToIndex counts positions without
    // it. Moving A in A, B, C to 1 gives B, A, C; moving it to 2 finds only two entries left and
    // appends, giving B, C, A.
    FList.erase(FList.begin() + Index);
    ToParent.insert(std::move(i), ToIndex);
}

// Moves the first entry of that name found at this level; an unknown name changes nothing.
void TBuildMnuItems::MoveItemTo(TBuildMnuItems &ToParent, const QString &Name, int ToIndex)
{
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)]->MnuName == Name) {
            // The loop must end here: the move has changed the list it walks.
            MoveItemTo(ToParent, i, ToIndex);
            return;
        }
}

// Looks at this list's own level and not into sub-entries. The comparison is case-sensitive,
// unlike the one in MenuClick, and the result is null when nothing matches.
TBuildMnuItem *TBuildMnuItems::Items(const QString &Name) const
{
    for (const auto &i : FList)
        if (i->MnuName == Name)
            return i.get();
    return nullptr;
}

// The new module goes to the end, and its place in the list decides the order of the module menus
// in DoBuildMainMenu. The list keeps ownership of what is returned.
TBuildModule *TBuildMainMnu::Add(const QString &AMnuName, const QString &ACaption, int ImageIndex)
{
    auto m = std::make_unique<TBuildModule>();
    m->MnuName = AMnuName;
    m->Caption = ACaption;
    m->ImgIndex = ImageIndex;
    FList.push_back(std::move(m));
    return FList.back().get();
}

// Takes the action's name and text alone: the module starts with empty sections whatever the
// action's own menu holds.
TBuildModule *TBuildMainMnu::AddModuleFromMenuItem(QAction *Item)
{
    return Item ? Add(Item->objectName(), Item->text(), -1) : nullptr;
}

TBuildModule *TBuildMainMnu::Items(const QString &Name) const
{
    for (const auto &m : FList)
        if (m->MnuName == Name)
            return m.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------
// TGnrl_FrmBaseMain

TGnrl_FrmBaseMain::TGnrl_FrmBaseMain(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowFlags(Qt::Window);
    // windowPlaceKey builds the stored key from this name, so a window given another name no
    // longer finds the place kept for it.
    setObjectName(QStringLiteral("Gnrl_FrmBaseMain"));
    // The designed menu: never shown, copied into the two language menus.
    FMenu1 = new QMenuBar(this);
    FMenu1->setObjectName(QStringLiteral("MainMenu1"));
    FMenu1->hide();
    // The language copies sit above the child area; one is shown at a time.
    FMenuHolder = new QWidget(this);
    FMenuHolder->setObjectName(QStringLiteral("MenuHolder"));
    auto *holder = new QVBoxLayout(FMenuHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    FMenuA = new QMenuBar(FMenuHolder);
    FMenuA->setObjectName(QStringLiteral("MenuA"));
    FMenuA->setLayoutDirection(Qt::RightToLeft);
    FMenuL = new QMenuBar(FMenuHolder);
    FMenuL->setObjectName(QStringLiteral("MenuL"));
    FMenuL->setLayoutDirection(Qt::LeftToRight);
    // A menu longer than the window folds its last entries under its "»" key rather than
    // widening the window: the Arabic one is wider than a screen of 1366 columns.
    for (QMenuBar *m : {FMenuA, FMenuL})
        m->setSizePolicy(QSizePolicy::Preferred, m->sizePolicy().verticalPolicy());
    holder->addWidget(FMenuA);
    holder->addWidget(FMenuL);
    FMenuA->hide();
    FMenuL->hide();
    // Index 0 puts the language menus above whatever the base form has already laid out. The cast
    // gives null for a layout that is not vertical, and the insertion is then skipped.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, FMenuHolder);

    auto *client = new QVBoxLayout(ClientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    // Above the child windows, so that a maximised till leaves it in sight.
    FNoticeStrip = new QFrame(ClientArea());
    FNoticeStrip->setObjectName(QStringLiteral("NoticeStrip"));
    FNoticeStrip->setFrameShape(QFrame::StyledPanel);
    FNoticeStrip->setStyleSheet(QStringLiteral("#NoticeStrip { background: #fff4ce; border: 1px solid #d9b44a; }"));
    auto *notices = new QVBoxLayout(FNoticeStrip);
    notices->setContentsMargins(8, 4, 8, 4);
    notices->setSpacing(4);
    FNoticeStrip->hide();
    client->addWidget(FNoticeStrip);
    // The window is the connection's context object, so the connection ends when the window is
    // destroyed and the handler cannot run on a dead window.
    connect(&MainNotices(), &TMainNotices::Changed, this, [this] { ShowNotices(); });
    FMdiArea = new QMdiArea(ClientArea());
    FMdiArea->setObjectName(QStringLiteral("ClientWindow"));
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    client->addWidget(FMdiArea);
    // A window that closes gives the keyboard back to the window used just before it, not to
    // one the area picks by the order windows were made in (closing Customers opened from an
    // invoice raised the till under both).
    FMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    resize(1024, 700);
}

TGnrl_FrmBaseMain::~TGnrl_FrmBaseMain()
{
    // The tiler goes before the window it paints.
    delete FupTiler;
    FupTiler = nullptr;
    // Another main window may have taken the role in the meantime; the pointer is cleared only
    // while it still names this one.
    if (ApplicationMainForm() == this)
        SetApplicationMainForm(nullptr);
}

void TGnrl_FrmBaseMain::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 3;
    ADesignLang = loLatin;
}

// Name and design text go on the menu's action, not on the QMenu, because FindMenu and the copying
// work on actions alone.
QMenu *TGnrl_FrmBaseMain::AddTopMenu(const QString &Name, const QString &Caption)
{
    auto *m = new QMenu(Caption, this);
    m->menuAction()->setObjectName(Name);
    m->menuAction()->setProperty(DesignTextProperty, Caption);
    FMenu1->addMenu(m);
    return m;
}

QMenu *TGnrl_FrmBaseMain::AddSubMenu(QMenu *Parent, const QString &Name, const QString &Caption)
{
    auto *m = new QMenu(Caption, Parent);
    m->menuAction()->setObjectName(Name);
    m->menuAction()->setProperty(DesignTextProperty, Caption);
    Parent->addMenu(m);
    return m;
}

// No click is connected here. ConnectEntry is called for the copies made by CloneMenuItem, and
// those are what the user presses.
QAction *TGnrl_FrmBaseMain::AddEntry(QMenu *Parent, const QString &Name, const QString &Caption,
                                     const QKeySequence &Shortcut)
{
    auto *a = new QAction(Caption, Parent);
    a->setObjectName(Name);
    a->setProperty(DesignTextProperty, Caption);
    a->setShortcut(Shortcut);
    Parent->addAction(a);
    return a;
}

QAction *TGnrl_FrmBaseMain::AddSeparatorEntry(QMenu *Parent, const QString &Name)
{
    // A separator carries no text: some styles draw the text of a separator beside its line.
    auto *a = new QAction(Parent);
    a->setObjectName(Name);
    a->setSeparator(true);
    // The hyphen is kept as a property only; MakeLanguageCopy skips separators when it puts design
    // texts back, so it is not drawn.
    a->setProperty(DesignTextProperty, QStringLiteral("-"));
    Parent->addAction(a);
    return a;
}

// Joins an entry to MenuClick. An action that opens a menu or is a separator is left alone, so the
// menu and the separator flag must be settled before this is called.
void TGnrl_FrmBaseMain::ConnectEntry(QAction *A)
{
    if (A->menu() || A->isSeparator())
        return;
    // The name is looked up when the entry is pressed, not when it is connected, so the property
    // may still be set afterwards.
    connect(A, &QAction::triggered, this, [this, A] { MenuClick(entryNameOf(A)); });
}

// The order matters to code in MainCreate and MainFormCreate: by then both language copies exist
// and the designed bar is empty, so entries on screen are found under their suffixed names,
// through FindMenu with a language or through AffectMenu.
void TGnrl_FrmBaseMain::FormCreate()
{
    BaseCreate();
    MainCreate();
    MainFormCreate();
}

// Adds the workstation's own settings entry to the designed Settings menu; nothing happens when
// that action is absent or opens no menu.
void TGnrl_FrmBaseMain::InsertLocalSettingsEntry()
{
    QAction *settings = findChild<QAction *>(QStringLiteral("MnuSettings"));
    if (!settings || !settings->menu())
        return;
    QString caption;
    if (AppBaseHelper) {
        TSimpleStringList texts;
        QString winText;
        AppBaseHelper->LoadFormStringsList(FormId(), texts, winText);
        caption = texts.Values(QStringLiteral("mnuLocalSettings"));
    }
    // Reached without a helper as well as when the stored texts lack this entry, so the entry is
    // not left without a caption.
    if (caption.isEmpty())
        caption = DefLsMnuCaption[FLang == loArabic ? 0 : 1];
    auto *a = new QAction(caption, settings->menu());
    a->setObjectName(QStringLiteral("mnuLocalSettings"));
    a->setProperty(DesignTextProperty, caption);
    const QList<QAction *> acts = settings->menu()->actions();
    // Makes the entry the second one. With Options, a separator and Company Data it lands right
    // after Options; with one entry or none, insertAction gets null as its anchor and appends.
    settings->menu()->insertAction(acts.size() > 1 ? acts.at(1) : nullptr, a);
}

// Turns the designed bar into the menu bar of one language: the texts are changed on the designed
// entries themselves and then copied. Both calls use the same entries, so each copy has to be
// complete before the other language's texts are loaded.
void TGnrl_FrmBaseMain::MakeLanguageCopy(TLangOption Lang)
{
    // The design texts first, so that a language without texts of its own shows them.
    forEachAction(FMenu1->actions(), [](QAction *a) {
        const QVariant t = a->property(DesignTextProperty);
        if (t.isValid() && !a->isSeparator())
            a->setText(t.toString());
    });
    const bool latin = Lang == loLatin;
    if (AppBaseHelper)
        AppBaseHelper->LoadMenuStrings(FormId(), latin ? 1 : 0, FMenu1);
    QMenuBar *target = latin ? FMenuL : FMenuA;
    // CloneMenuItems2 gets the designed name back by cutting three characters, so both suffixes
    // must keep that length.
    const QString suffix = latin ? QStringLiteral("__L") : QStringLiteral("__A");
    for (QAction *top : FMenu1->actions())
        target->addAction(CloneMenuItems(top, suffix));
}

// Builds the menus, prepares the background picture and shows the current language. The steps
// depend on each other: layout style, builder lists, designed bar, copies, and only then the flag
// that lets LangChanged and ShownMenu work.
void TGnrl_FrmBaseMain::BaseCreate()
{
    // While this is false ShownMenu answers null and LangChanged returns at once, so a language
    // change during the build cannot show a half-made bar.
    FMyCreate = false;
    if (CanUseLocalSettings())
        InsertLocalSettingsEntry();
    GetMainMenuData(FMenuBuildType);
    GetBasicMenuData();
    // Count is the number of modules. GetBasicMenuData fills the common lists in any case, but
    // without a module the designed bar stays as it is.
    if (FMenuBuilder.Count() > 0)
        BuildMainMenu();
    ShowUserInfo();
    if (!FMenu1)
        return;
    MakeLanguageCopy(loLatin);
    MakeLanguageCopy(loArabic);
    // This takes the entries off the bar without deleting them: the menus belong to the window.
    // That is why AffectMenu can still find an entry under its bare name.
    FMenu1->clear();
    FMyCreate = true;

    TLocalConfig *cfg = AppBaseHelper ? AppBaseHelper->LocalConfig() : nullptr;
    // The picture is left out only by the value 1: a missing setting or a missing configuration
    // shows it. A file chosen on the workstation comes before the built-in picture.
    if (!cfg || cfg->Values(QStringLiteral("NoBackImg")) != QStringLiteral("1")) {
        LoadBgImageFromFile();
        if (FBackGround.isNull())
            LoadBgImageFromRes();
        if (!FBackGround.isNull()) {
            // The colour of the top-left pixel is see-through.
            const QColor key = FBackGround.pixelColor(0, 0);
            // Four bytes a pixel in this format, which is what makes reading a scan line as QRgb
            // values correct.
            QImage img = FBackGround.convertToFormat(QImage::Format_ARGB32);
            const QRgb k = key.rgb();
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                // The mask drops the alpha byte, so colours are compared alone. With a white
                // corner, 0xFFFFFFFF is reduced to 0x00FFFFFF and matches, while 0xFFFEFFFF does
                // not; a match becomes 0, fully transparent.
                for (int x = 0; x < img.width(); ++x)
                    if ((line[x] & 0x00FFFFFF) == (k & 0x00FFFFFF))
                        line[x] = 0;
            }
            FBackGround = img;
            FupTiler = new TupTiler(this);
            FupTiler->SetTileMode(tmStretch);
            FupTiler->UseBitmap(FBackGround);
            FupTiler->SetImageHeight(FBackGround.height());
            FupTiler->SetActive(true);
            FupTiler->Attach();
        }
    }
    // Must follow the setting of FMyCreate, or neither language bar would be shown.
    LangChanged();
    CheckStartupFlags();
    BuildPopup();
}

// Copies one entry without its sub-entries and connects the copy. The copy is a snapshot: later
// changes to Src do not reach it, which is why AffectMenu goes over both language copies. AOwner
// becomes the parent and so decides how long the copy lives; the window stands in when it is null.
QAction *TGnrl_FrmBaseMain::CloneMenuItem(QAction *Src, const QString &NewName, QObject *AOwner)
{
    if (!Src)
        return nullptr;
    QAction *a = nullptr;
    if (Src->menu()) {
        // A QMenu needs a widget as parent, so an owner that is not a widget is replaced by the
        // window. The action comes from the menu and belongs to it.
        auto *m = new QMenu(Src->text(), qobject_cast<QWidget *>(AOwner) ? qobject_cast<QWidget *>(AOwner) : this);
        a = m->menuAction();
    } else {
        a = new QAction(Src->text(), AOwner ? AOwner : this);
    }
    a->setObjectName(NewName);
    // Read through entryNameOf rather than from the object name, so that a copy of a copy, such as
    // a popup entry, still reports the designed name.
    a->setProperty(EntryProperty, entryNameOf(Src));
    a->setIcon(Src->icon());
    a->setCheckable(Src->isCheckable());
    a->setShortcut(Src->shortcut());
    a->setData(Src->data());
    a->setChecked(Src->isChecked());
    // A hidden action answers "disabled" whatever it was set to: the entry's own state is
    // read while it is shown, so that a copy hidden now is enabled once it is shown.
    const bool visible = Src->isVisible();
    if (!visible) {
        // The entry is shown and hidden again just to read its state; with its signals blocked,
        // the menus displaying it are not told of either change.
        const QSignalBlocker quiet(Src);
        Src->setVisible(true);
    }
    const bool enabled = Src->isEnabled();
    if (!visible) {
        const QSignalBlocker quiet(Src);
        Src->setVisible(false);
    }
    a->setEnabled(enabled);
    a->setVisible(visible);
    // A tool tip of the entry's own only: the one Qt makes of a caption would stay the designed
    // caption once the copy takes the other language's.
    if (Src->toolTip() != a->toolTip())
        a->setToolTip(Src->toolTip());
    a->setStatusTip(Src->statusTip());
    a->setSeparator(Src->isSeparator());
    if (Src->isSeparator())
        a->setText(QString());
    // Comes last because ConnectEntry decides by the menu and the separator flag set above.
    ConnectEntry(a);
    return a;
}

// Copies a whole tree for one language. The suffix goes on at each level, so MnuExit becomes
// MnuExit__L and the two languages can be told apart by name.
QAction *TGnrl_FrmBaseMain::CloneMenuItems(QAction *Src, const QString &NameId)
{
    QAction *a = CloneMenuItem(Src, Src->objectName() + NameId, this);
    if (Src->menu())
        for (QAction *c : Src->menu()->actions())
            a->menu()->addAction(CloneMenuItems(c, NameId));
    return a;
}

// The reverse of CloneMenuItems for saving texts: MnuExit__L becomes MnuExit again. Each sub-entry
// belongs to the copied menu above it, so the tree goes when its owner does.
QAction *TGnrl_FrmBaseMain::CloneMenuItems2(QAction *Src, QObject *AOwner)
{
    // chopped needs a count no larger than the string, so a name of fewer than three characters is
    // cut to nothing instead.
    QAction *a = CloneMenuItem(Src, Src->objectName().chopped(qMin<qsizetype>(3, Src->objectName().size())), AOwner);
    if (Src->menu())
        for (QAction *c : Src->menu()->actions())
            a->menu()->addAction(CloneMenuItems2(c, a->menu()));
    return a;
}

QAction *TGnrl_FrmBaseMain::FindMenu(const QString &FullName) const
{
    // With an empty name findChild could settle on some unrelated action, so the answer is null at
    // once.
    if (FullName.isEmpty())
        return nullptr;
    return findChild<QAction *>(FullName);
}

QAction *TGnrl_FrmBaseMain::FindMenu(const QString &MenuItemName, TLangOption Lang) const
{
    return FindMenu(MenuItemName + (Lang == loLatin ? QStringLiteral("__L") : QStringLiteral("__A")));
}

// Applies one change to the Arabic copy, the Latin copy and the bare name, in that order, skipping
// those not found. A callback that returns false stops the round. Popup entries have names ending
// in 1 and are not reached; they keep the state they had when SetupFormPopup copied them.
void TGnrl_FrmBaseMain::AffectMenu(const QString &MenuItemName, bool Value,
                                   const std::function<bool(QAction *, bool)> &Callback)
{
    for (const QString &n : {MenuItemName + QStringLiteral("__A"), MenuItemName + QStringLiteral("__L"), MenuItemName})
        if (QAction *a = FindMenu(n))
            if (!Callback(a, Value))
                return;
}

void TGnrl_FrmBaseMain::ShowHideMenu(const QString &MenuItemName, bool Value)
{
    AffectMenu(MenuItemName, Value, [](QAction *a, bool v) {
        a->setVisible(v);
        return true;
    });
}

void TGnrl_FrmBaseMain::EnableMenu(const QString &MenuItemName, bool Value)
{
    AffectMenu(MenuItemName, Value, [](QAction *a, bool v) {
        a->setEnabled(v);
        return true;
    });
}

void TGnrl_FrmBaseMain::SetWindowMenu(const QString &MenuItemName)
{
    // Both language copies list the open child windows after their own entries.
    for (const QString &n : {MenuItemName + QStringLiteral("__A"), MenuItemName + QStringLiteral("__L"), MenuItemName}) {
        QAction *a = FindMenu(n);
        if (!a || !a->menu())
            continue;
        QMenu *m = a->menu();
        // The list is made anew each time the menu is about to open, so it needs no notice of
        // child windows opening, closing or changing their titles.
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            for (QAction *old : m->actions())
                if (old->property("windowListEntry").toBool()) {
                    // Removing while looping works because actions() returned a list of its own.
                    // The property picks out what an earlier opening added and leaves the menu's
                    // own entries in place.
                    m->removeAction(old);
                    old->deleteLater();
                }
            const auto subs = FMdiArea->subWindowList();
            if (subs.isEmpty())
                return;
            QAction *sep = m->addSeparator();
            sep->setProperty("windowListEntry", true);
            int n = 0;
            for (QMdiSubWindow *s : subs) {
                // The ampersand makes the digit after it the entry's key: a third window titled
                // Invoice is listed as 3 Invoice and answers to 3.
                QAction *w = m->addAction(QStringLiteral("&%1 %2").arg(QString::number(++n), s->windowTitle()));
                w->setProperty("windowListEntry", true);
                w->setCheckable(true);
                w->setChecked(s == FMdiArea->activeSubWindow());
                connect(w, &QAction::triggered, this, [this, s] { FMdiArea->setActiveSubWindow(s); });
            }
        });
    }
}

// Hides a separator left at the bottom of a top menu after the entries below it were hidden. It is
// to be called after such hiding, since it judges by what is visible at the moment.
void TGnrl_FrmBaseMain::RemoveLastMenueSeparator(QMenuBar *AMenu)
{
    if (!AMenu)
        return;
    for (QAction *top : AMenu->actions()) {
        if (!top->menu())
            continue;
        const QList<QAction *> subs = top->menu()->actions();
        // Searched from the end and stopped at the first visible entry. For Options, separator,
        // hidden Company, the hidden one is passed over and the separator is hidden; had Company
        // been visible, nothing would change.
        for (int i = subs.size() - 1; i >= 0; --i) {
            if (!subs[i]->isVisible())
                continue;
            if (subs[i]->isSeparator())
                subs[i]->setVisible(false);
            break;
        }
    }
}

// Null until BaseCreate has made both copies; callers have to check for that.
QMenuBar *TGnrl_FrmBaseMain::ShownMenu() const
{
    if (!FMyCreate)
        return nullptr;
    return FLang == loLatin ? FMenuL : FMenuA;
}

void TGnrl_FrmBaseMain::LangChanged()
{
    if (!FMyCreate)
        return;
    const bool latin = FLang == loLatin;
    FMenuL->setVisible(latin);
    FMenuA->setVisible(!latin);
    if (FupTiler && FupTiler->Served())
        FupTiler->Served()->update();
    // The notices of the user just logged in, in the language now shown.
    MainNotices().Refresh();
    // Called directly as well, because the strip's reading direction follows the language even
    // when the notices themselves stay the same.
    ShowNotices();
}

// Empties the strip and builds it again from the current notices, one row for each. It runs on
// each change of the notices and of the language, so it has to cope with being called from a
// button inside the strip.
void TGnrl_FrmBaseMain::ShowNotices()
{
    auto *rows = qobject_cast<QVBoxLayout *>(FNoticeStrip->layout());
    // Later: the button pressed may be what made the notices change.
    const auto drop = [](QWidget *W) {
        if (W) {
            W->hide();
            // The old widget lives until the event loop deletes it; without its name, a search by
            // name cannot find it in place of the new one.
            W->setObjectName(QString());
            W->deleteLater();
        }
    };
    // takeAt gives up ownership, so each item is deleted here. A row is itself a layout and is
    // emptied first; for it widget() is null, which drop accepts.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QLayout *l = item->layout())
            while (QLayoutItem *w = l->takeAt(0)) {
                drop(w->widget());
                delete w;
            }
        drop(item->widget());
        delete item;
    }
    const QList<TMainNotice> &all = MainNotices().Notices();
    for (const TMainNotice &n : all) {
        auto *row = new QHBoxLayout;
        // Said in full: the text wraps in the strip rather than being cut at its edge.
        auto *text = new QLabel(n.Text, FNoticeStrip);
        text->setObjectName(QStringLiteral("Notice_") + n.Key);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(text, 1);
        // A notice needs both a caption and something to run to get a button; otherwise the text
        // stands alone.
        if (!n.Action.isEmpty() && n.Open) {
            auto *open = new QPushButton(n.Action, FNoticeStrip);
            open->setObjectName(QStringLiteral("NoticeOpen_") + n.Key);
            // Copied for the connection: n refers to an entry of the shared list, which may be
            // replaced while the button is still on screen.
            const std::function<void()> act = n.Open;
            connect(open, &QPushButton::clicked, this, [act] { act(); });
            row->addWidget(open, 0, Qt::AlignVCenter);
        }
        rows->addLayout(row);
    }
    FNoticeStrip->setLayoutDirection(FLang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    FNoticeStrip->setVisible(!all.isEmpty());
}

// Does the saving itself and answers false in each case, also when there was nothing to save.
bool TGnrl_FrmBaseMain::CanSaveFormStrings()
{
    // The window's texts are its menu's: a temporary window holds a copy of the menu on
    // screen with the designed names and its texts are saved under this window's id.
    if (AppBaseHelper && ShownMenu()) {
        // Owns all that is made below, so the bar and its copied entries vanish when the block
        // ends.
        TBaseForm tmp;
        tmp.SetFormId(quint32(FormId()));
        auto *bar = new QMenuBar(&tmp);
        bar->setObjectName(QStringLiteral("MainMenu1"));
        for (QAction *top : ShownMenu()->actions()) {
            bar->addAction(CloneMenuItems2(top, &tmp));
            QCoreApplication::processEvents();
        }
        AppBaseHelper->SaveFormStrings(&tmp, 0);
    }
    return false;
}

// Reads the layout style from the agent's configuration. A missing or non-numeric value leaves ok
// false, and a number outside the known styles is refused too; both give the default layout.
void TGnrl_FrmBaseMain::GetMainMenuData(TBuildType &BuildType)
{
    bool ok = false;
    const int style = AppBaseHelper ? AppBaseHelper->AgentConfig().Values(QStringLiteral("MnuStyle")).toInt(&ok) : 0;
    BuildType = ok && style >= beDefault && style <= beModuleCat ? TBuildType(style) : beDefault;
}

// Fills the lists of entries common to all modules. The names are what MenuClick compares, so
// renaming one here cuts it from its action. The layout style only decides which list, or which
// submenu of a list, a group goes into.
void TGnrl_FrmBaseMain::GetBasicMenuData()
{
    // True for both category layouts; the tests for beCategory alone concern where Log Off and
    // Exit go.
    const bool cat = FMenuBuildType == beCategory || FMenuBuildType == beModuleCat;
    TBuildMnuItems *files = &FMenuBuilder.Files;
    if (FMenuBuildType == beCategory) {
        TBuildMnuItem *shut = FMenuBuilder.Window.Add(QStringLiteral("MnuShutDown"), QStringLiteral("Shut Down"), false, -1);
        // From here on Log Off and Exit are added below Shut Down in the Window list, and the
        // Files list stays empty.
        files = &shut->Items();
    }
    files->Add(QStringLiteral("MnuLogOff"), QStringLiteral("Log Off"), false, -1);
    files->AddSeparator();
    files->Add(QStringLiteral("MnuExit"), QStringLiteral("Exit"), false, -1);
    if (FMenuBuildType == beCategory)
        FMenuBuilder.Window.AddSeparator();

    TBuildMnuItems &s = FMenuBuilder.Settings;
    s.Add(QStringLiteral("MnuOptions"), QStringLiteral("Options"), false, -1);
    s.AddSeparator();
    s.Add(QStringLiteral("MnuCompany"), QStringLiteral("Company Data"), false, -1);
    s.AddSeparator();
    // The users and texts groups belong to Tools in the category layouts and to Settings
    // otherwise; the Settings entries after them go on using s.
    TBuildMnuItems &userList = cat ? FMenuBuilder.Tools : s;
    TBuildMnuItem *users = userList.Add(QStringLiteral("MnuUsersSettings"), QStringLiteral("Users Settings"), false, -1);
    users->Items().Add(QStringLiteral("MnuRules"), QStringLiteral("Rules Data"), false, -1);
    users->Items().Add(QStringLiteral("MnuUsers"), QStringLiteral("Users Data"), false, -1);
    users->Items().AddSeparator();
    users->Items().Add(QStringLiteral("MnuRepUserDocs"), QStringLiteral("User Documents"), false, -1);
    userList.AddSeparator();
    TBuildMnuItem *texts = userList.Add(QStringLiteral("MnuAppTexts"), QStringLiteral("Application Texts"), false, -1);
    texts->Items().Add(QStringLiteral("MnuFormsNames"), QStringLiteral("Forms Names"), false, -1);
    texts->Items().Add(QStringLiteral("MnuFormsTexts"), QStringLiteral("Forms Texts"), false, -1);
    texts->Items().AddSeparator();
    texts->Items().Add(QStringLiteral("MnuSystemMsg"), QStringLiteral("System Messages"), false, -1);
    s.Add(QStringLiteral("MnuChangeUserLogin"), QStringLiteral("Change Login data"), false, -1);
    // Without the SMS group this separator is the last entry of Settings; DoBuildMainMenu removes
    // one left at the end of a menu.
    s.AddSeparator();
    if (UseSMS_Integration()) {
        TBuildMnuItem *sms = s.Add(QStringLiteral("MnuSms"), QStringLiteral("نظام الرسائل القصيرة"), false, -1);
        sms->Items().Add(QStringLiteral("MnuSenGroupSms"), QStringLiteral("ارسال رسائل قصيرة"), false, -1);
        sms->Items().AddSeparator();
        sms->Items().Add(QStringLiteral("MnuSmsSettings"), QStringLiteral("اعدادات نظام الرسائل"), false, -1);
        sms->Items().Add(QStringLiteral("MnuSmsLinkSett"), QStringLiteral("قاعدة بيانات الرسائل"), false, -1);
    }
    TBuildMnuItems *db = &FMenuBuilder.Tools;
    // The category layouts put the database entries into a submenu of their own; db then points to
    // its list and the same lines fill either place.
    if (cat)
        db = &FMenuBuilder.Tools.Add(QStringLiteral("MnuDbTools"), QStringLiteral("أدوات قواعد البيانات"), false, -1)->Items();
    db->Add(QStringLiteral("Backup1"), QStringLiteral("عمل نسخة احتياطية"), false, -1);
    db->Add(QStringLiteral("Restore1"), QStringLiteral("استرجاع نسخة احتياطية"), false, -1);
    db->Add(QStringLiteral("MnuPatches"), QStringLiteral("تحديثات قاعدة البيانات"), false, -1);
    db->AddSeparator();
    db->Add(QStringLiteral("MnuMakeDb"), QStringLiteral("انشاء قاعدة بيانات"), false, -1);
    FMenuBuilder.Tools.AddSeparator();
    FMenuBuilder.Tools.Add(QStringLiteral("MnuLangChange"), QStringLiteral("Change Language"), false, -1);
    TBuildMnuItems *win = &FMenuBuilder.Window;
    if (cat)
        win = &FMenuBuilder.Window.Add(QStringLiteral("MnuFormWindow"), QStringLiteral("ترتيب النوافذ"), false, -1)->Items();
    win->Add(QStringLiteral("MnuTileV"), QStringLiteral("تجانب رأسي"), false, -1);
    win->Add(QStringLiteral("MnuTileH"), QStringLiteral("تجانب أفقي"), false, -1);
    win->Add(QStringLiteral("MnuCascade"), QStringLiteral("تتالي"), false, -1);
    win->Add(QStringLiteral("MnuArrange"), QStringLiteral("ترتيب الرموز"), false, -1);
    (cat ? FMenuBuilder.Help : FMenuBuilder.Window)
        .Add(QStringLiteral("MnuHelpIndex"), QStringLiteral("فهرس المحتويات"), false, -1);
    // In the layouts where the help index goes to Window, this is the first entry of Help, and
    // addBuilt drops it because nothing stands above it.
    FMenuBuilder.Help.AddSeparator();
    FMenuBuilder.Help.Add(QStringLiteral("MnuAbout"), QStringLiteral("حول البرنامج ..."), false, -1);
}

void TGnrl_FrmBaseMain::BuildMainMenu()
{
    DoBuildMainMenu(FMenu1, FMenuBuildType);
}

namespace {
// Adds builder entries (with their sub-entries) to a menu; a separator only after an entry
// that is not one.
void addBuilt(TGnrl_FrmBaseMain *F, QMenu *M, TBuildMnuItems &Items,
              const std::function<void(QAction *)> &Connect)
{
    for (int i = 0; i < Items.Count(); ++i) {
        TBuildMnuItem *it = Items.Menus(i);
        // Dropping a separator at the top or after another one lets the lists place separators
        // freely around groups that may be empty.
        if (isSeparatorText(it->Caption)) {
            const QList<QAction *> acts = M->actions();
            if (!acts.isEmpty() && !acts.last()->isSeparator()) {
                QAction *s = M->addSeparator();
                s->setObjectName(it->MnuName);
            }
            continue;
        }
        // An entry with sub-entries becomes a submenu; its own click name is not used, since an
        // action that opens a menu is not connected.
        if (it->Count() > 0) {
            auto *sub = new QMenu(it->Caption, F);
            sub->menuAction()->setObjectName(it->MnuName);
            M->addMenu(sub);
            addBuilt(F, sub, it->Items(), Connect);
        } else {
            auto *a = new QAction(it->Caption, M);
            a->setObjectName(it->MnuName);
            // The click name may differ from the object name, so two entries with names of their
            // own can run the same action.
            a->setProperty(EntryProperty, it->OnClick);
            a->setShortcut(it->ShortCut);
            M->addAction(a);
            Connect(a);
        }
    }
}

void addSep(QMenu *M)
{
    // The same rule as in addBuilt: nothing at the top and never two in a row. DoBuildMainMenu may
    // therefore ask for a separator without checking what the menu holds.
    const QList<QAction *> acts = M->actions();
    if (!acts.isEmpty() && !acts.last()->isSeparator()) {
        ++SepCounter;
        M->addSeparator()->setObjectName(QStringLiteral("MnuSep%1").arg(SepCounter));
    }
}
} // namespace

// Remakes a bar from the builder lists: File, then a menu for each module, then the common menus.
// The default style returns before anything is cleared, which keeps the designed bar.
void TGnrl_FrmBaseMain::DoBuildMainMenu(QMenuBar *AMenu, TBuildType BuildType)
{
    if (!AMenu || BuildType == beDefault)
        return;
    // The entries keep their designed names and run their designed handlers; the designed
    // menu is made again in the module layout. The category layouts are shown in it too.
    AMenu->clear();
    auto connectFn = [this](QAction *a) { ConnectEntry(a); };
    auto top = [&](const QString &Name, const QString &Caption) {
        auto *m = new QMenu(Caption, this);
        m->menuAction()->setObjectName(Name);
        AMenu->addMenu(m);
        return m;
    };
    addBuilt(this, top(QStringLiteral("MnuFile"), QStringLiteral("File")), FMenuBuilder.Files, connectFn);
    for (int i = 0; i < FMenuBuilder.Count(); ++i) {
        TBuildModule *mod = FMenuBuilder.Menus(i);
        QMenu *m = top(mod->MnuName, mod->Caption);
        // This is the action in the designed bar, not one of the language copies, which are made
        // later under suffixed names.
        mod->MenuObject = m->menuAction();
        addBuilt(this, m, mod->Transaction, connectFn);
        // A separator is asked for only when a later section has entries. With Transaction empty
        // and BasicData filled, addSep finds the menu still empty and adds none, so the menu does
        // not begin with a line.
        if (mod->BasicData.Count() || mod->Data.Count() || mod->Reports.Count() || mod->More.Count())
            addSep(m);
        addBuilt(this, m, mod->BasicData, connectFn);
        if (mod->Data.Count() || mod->Reports.Count() || mod->More.Count())
            addSep(m);
        addBuilt(this, m, mod->Data, connectFn);
        if (mod->Reports.Count() || mod->More.Count())
            addSep(m);
        addBuilt(this, m, mod->More, connectFn);
        addBuilt(this, m, mod->Reports, connectFn);
        if (mod->Startup.Count() || mod->StartupEnd.Count())
            addSep(m);
        addBuilt(this, m, mod->Startup, connectFn);
        addBuilt(this, m, mod->StartupEnd, connectFn);
    }
    addBuilt(this, top(QStringLiteral("MnuSettings"), QStringLiteral("Settings")), FMenuBuilder.Settings, connectFn);
    addBuilt(this, top(QStringLiteral("MnuTools"), QStringLiteral("Tools")), FMenuBuilder.Tools, connectFn);
    addBuilt(this, top(QStringLiteral("MnuWindows"), QStringLiteral("Windows")), FMenuBuilder.Window, connectFn);
    addBuilt(this, top(QStringLiteral("MnuHelp"), QStringLiteral("Help")), FMenuBuilder.Help, connectFn);
    // One removal per menu is enough, because neither addBuilt nor addSep puts two separators next
    // to each other.
    for (QAction *t : AMenu->actions())
        if (t->menu() && !t->menu()->actions().isEmpty() && t->menu()->actions().last()->isSeparator())
            t->menu()->removeAction(t->menu()->actions().last());
}

void TGnrl_FrmBaseMain::ShowUserInfo()
{
    setWindowTitle(AppTitle);
}

// Asks the child windows, then lets the helper log off and possibly log in again. False means that
// somebody refused or there is no helper; true does not mean that a user is logged in afterwards.
bool TGnrl_FrmBaseMain::DoLogOff()
{
    for (QMdiSubWindow *s : FMdiArea->subWindowList()) {
        // A new close event counts as accepted until a handler ignores it. Sending it directly
        // gets the window's answer without going through close(), so a later refusal does not find
        // the earlier windows already shut.
        QCloseEvent probe;
        // Every child window is asked first; one refusal keeps everything as it is.
        QCoreApplication::sendEvent(s->widget() ? s->widget() : s, &probe);
        if (!probe.isAccepted())
            return false;
    }
    if (!AppBaseHelper || !AppBaseHelper->DoLogOff(this))
        return false;
    if (AppBaseHelper->WorkUser().LogedIn) {
        ShowUserInfo();
        // The company logged in to may have other options (the point of sale, the ledger,
        // its opening stages): the menu follows them.
        OnSettingsChanged();
    }
    // The notices of the company and user now logged in (none while nobody is).
    MainNotices().Refresh();
    return true;
}

namespace {

// Where a main window was left on this workstation (its saved geometry, kept in the
// program's key of the settings store by the window's name); empty when never kept.
QString windowPlaceKey(const QWidget *W)
{
    // For a window named Gnrl_FrmBaseMain the key is WindowPlace-Gnrl_FrmBaseMain, so windows of
    // different names keep their places apart.
    return QStringLiteral("WindowPlace-") + W->objectName();
}

QByteArray keptWindowPlace(const QWidget *W)
{
    if (!AppBaseHelper)
        return QByteArray();
    TAbsRegistryReg reg;
    // The geometry is binary and is stored as Base64 text. A missing setting comes back as the
    // empty default and decodes to an empty array.
    return QByteArray::fromBase64(
        reg.GetSetting(AppBaseHelper->AppRegKey(), QString(), windowPlaceKey(W), QString()).toLatin1());
}

void keepWindowPlace(const QWidget *W)
{
    if (!AppBaseHelper)
        return;
    // Not kept when the store cannot be written: the window still closes.
    try {
        TAbsRegistryReg reg;
        reg.SaveSetting(AppBaseHelper->AppRegKey(), QString(), windowPlaceKey(W),
                        QString::fromLatin1(W->saveGeometry().toBase64()));
    } catch (const ERegistryException &) {
    }
}

} // namespace

void TGnrl_FrmBaseMain::ShowInItsPlace()
{
    // Empty on the first run. Data that restoreGeometry cannot use makes it return false, and both
    // cases end in the full-screen part below.
    const QByteArray place = keptWindowPlace(this);
    // A place kept from an earlier run also keeps whether the window was maximised.
    if (!place.isEmpty() && restoreGeometry(place)) {
        show();
        return;
    }
    // Also where the window manager does not maximise it (the window stayed at its designed
    // size and clipped the wide reports).
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

// Lets the program end only when the helper and each child window agree. AppTerminateRequested
// skips the helper's question but not the child windows.
void TGnrl_FrmBaseMain::closeEvent(QCloseEvent *e)
{
    if (!AppTerminateRequested && AppBaseHelper && !AppBaseHelper->CanCloseApp()) {
        e->ignore();
        return;
    }
    // A child that refuses to close stays in the list, and one is enough to keep the main window
    // open; those that agreed before it remain closed.
    FMdiArea->closeAllSubWindows();
    if (!FMdiArea->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    // Saved only once nothing can refuse the close any more.
    keepWindowPlace(this);
    // Not the dialog's own handling: that would turn the close into a rejection, which the
    // main window ignores.
    e->accept();
}

void TGnrl_FrmBaseMain::keyPressEvent(QKeyEvent *e)
{
    // Escape does not close the program.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TBaseForm::keyPressEvent(e);
}

// Fills the background's popup with copies of entries from the language now on screen. The names
// are given without suffix, a hyphen makes a separator, and names not found are skipped. After a
// language change it has to be called again for the texts to follow.
void TGnrl_FrmBaseMain::SetupFormPopup(QMenu *APopupMenu, const QStringList &MnuItems)
{
    // With null the window makes a popup of its own and deletes the one it held. A menu passed in
    // is used instead, and whatever it contained is cleared.
    if (!APopupMenu) {
        delete FPopup;
        APopupMenu = new QMenu(this);
        APopupMenu->setObjectName(QStringLiteral("FormPopup"));
    }
    FPopup = APopupMenu;
    FPopup->clear();
    const bool latin = FLang == loLatin;
    for (const QString &t : MnuItems) {
        if (t == QLatin1String("-")) {
            FPopup->addSeparator();
            continue;
        }
        QAction *found = FindMenu(t + (latin ? QStringLiteral("__L") : QStringLiteral("__A")));
        if (!found)
            continue;
        // The added 1 keeps the copy from being found as the menu entry itself; the click still
        // carries the designed name.
        FPopup->addAction(CloneMenuItem(found, found->objectName() + QStringLiteral("1"), FPopup));
    }
}

void TGnrl_FrmBaseMain::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    // Only over the empty background: over a child window nothing opens.
    const QPoint inArea = FMdiArea->viewport()->mapFrom(this, e->pos());
    if (!FMdiArea->viewport()->rect().contains(inArea))
        return;
    for (QMdiSubWindow *s : FMdiArea->subWindowList())
        if (s->isVisible() && s->geometry().contains(inArea))
            return;
    if (FPopup && !FPopup->actions().isEmpty())
        FPopup->popup(e->globalPos());
}

void TGnrl_FrmBaseMain::LoadBgImageFromRes()
{
    FBackGround = AppBaseHelper ? AppBaseHelper->GetBackGroundBmp() : QImage();
}

void TGnrl_FrmBaseMain::LoadBgImageFromFile()
{
    // Cleared first: a null picture tells BaseCreate to take the built-in one, and that holds for
    // no setting, a missing file and an unreadable file alike.
    FBackGround = QImage();
    TLocalConfig *cfg = AppBaseHelper ? AppBaseHelper->LocalConfig() : nullptr;
    const QString file = cfg ? cfg->Values(QStringLiteral("BackgroundImg")) : QString();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QImageReader r(file);
    const QImage img = r.read();
    if (!img.isNull())
        FBackGround = img;
}

// The one place where entry names become actions, for both languages and the popup. Without a
// helper nothing runs, and a name that matches no branch is ignored.
void TGnrl_FrmBaseMain::MenuClick(const QString &EntryName)
{
    if (!AppBaseHelper)
        return;
    const QString n = EntryName;
    // Letter case is ignored, so the entry names need not agree in the case of their prefix (Mnu
    // or mnu).
    auto is = [&](const char *s) { return n.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    if (is("MnuExit")) {
        // Goes through closeEvent, so the exit can still be refused there.
        close();
    } else if (is("MnuLogOff")) {
        DoLogOff();
        // Asked separately because DoLogOff also answers true when nobody has logged in again.
        if (AppBaseHelper->WorkUser().LogedIn) {
            CheckStartupFlags();
            BuildPopup();
        }
    } else if (is("MnuOptions")) {
        ShowAppSettings();
    } else if (is("MnuCompany")) {
        ShowCompanyData();
    } else if (is("MnuChangeUserLogin")) {
        if (FUpdateLoginDataFunc)
            FUpdateLoginDataFunc();
        else
            OpenFormClass(QStringLiteral("TAdmin_FrmChangePassword"), this, 0, true);
    } else if (is("MnuRules")) {
        OpenFormClass(QStringLiteral("TAdmin_FrmRules"), this);
    } else if (is("MnuUsers")) {
        OpenFormClass(QStringLiteral("TAdmin_FrmSimpleUsers"), this);
    } else if (is("MnuRepUserDocs")) {
        OpenFormClass(QStringLiteral("TJoin_FrmRepUserDocs"), this);
    } else if (is("MnuFormsNames")) {
        OpenFormClass(QStringLiteral("TAdmin_FrmForms"), this);
    } else if (is("MnuFormsTexts")) {
        OpenFormClass(QStringLiteral("TAdmin_FrmControls"), this);
    } else if (is("MnuSystemMsg")) {
        OpenFormClass(QStringLiteral("TAdmin_FrmMessages"), this);
    } else if (is("MnuSmsSettings")) {
        OpenFormClass(QStringLiteral("TAdmn_FrmSmsSettings"), this);
    } else if (is("MnuSmsLinkSett")) {
        OpenFormClass(QStringLiteral("TAdmn_FrmSmsLinkSetting"), this);
    } else if (is("MnuSenGroupSms")) {
        // Nothing in the base.
    } else if (is("Backup1")) {
        AppBaseHelper->MakeDbBackup();
    } else if (is("Restore1")) {
        AppBaseHelper->MakeDbRestore();
    } else if (is("MnuMakeDb")) {
        AppBaseHelper->DoCreateDb();
    } else if (is("MnuPatches")) {
        AppBaseHelper->ShowDbPatches();
    } else if (is("mnuBackup2")) {
        AppBaseHelper->MakeDbBackupStream();
    } else if (is("mnuRestore2")) {
        AppBaseHelper->MakeDbRestoreStream();
    } else if (is("MnuLangChange")) {
        AppBaseHelper->ChangeAppLang(this);
        // The window follows at once; the other windows by the posted message.
        SetLang(AppBaseHelper->Lang());
    } else if (is("MnuHelpIndex")) {
        ShowHelpIndex();
    } else if (is("MnuAbout")) {
        DoAbout();
    } else if (is("MnuTileV") || is("MnuTileH") || is("MnuTile")) {
        // QMdiArea has a single tiling, so the vertical and the horizontal entry lead to the same
        // arrangement.
        FMdiArea->tileSubWindows();
    } else if (is("MnuCascade")) {
        FMdiArea->cascadeSubWindows();
    } else if (is("MnuArrange")) {
        // Minimised child windows are lined up at the bottom.
        int x = 0;
        // x adds up the widths already placed: two minimised windows 160 wide stand at 0 and 160,
        // each resting on the bottom edge.
        for (QMdiSubWindow *s : FMdiArea->subWindowList())
            if (s->isMinimized()) {
                s->move(x, FMdiArea->viewport()->height() - s->height());
                x += s->width();
            }
    } else if (is("mnuLocalSettings")) {
        // The configuration is read again only when a window was returned; null means that none
        // was opened.
        if (OpenFormClass(QStringLiteral("TFrmLocalCfgEditor"), this, 0, true) && AppBaseHelper->LocalConfig())
            AppBaseHelper->LocalConfig()->ReLoad();
    }
}

void TGnrl_FrmBaseMain::ShowAppSettings()
{
    QWidget *w = OpenFormClass(QStringLiteral("TAdmin_FrmSettings"), this);
    if (w && FSetSettingsDoneCallback) {
        // The settings window may call back after this window is gone; the guarded pointer is null
        // by then and the call does nothing.
        QPointer<TGnrl_FrmBaseMain> self(this);
        FSetSettingsDoneCallback(w, [self] {
            if (self)
                self->OnSettingsChanged();
        });
    }
}

void TGnrl_FrmBaseMain::ShowCompanyData()
{
    OpenFormClass(QStringLiteral("TAdmin_FrmCompany"), this);
}

void TGnrl_FrmBaseMain::DoAbout()
{
    if (FShowAboutDlg)
        FShowAboutDlg();
    else
        ShowNotAvailableMsg(QStringLiteral("TFrmAbout"));
}

void TGnrl_FrmBaseMain::ShowHelpIndex()
{
    // The help router shows the web help of the index.
    if (WebMsg)
        WebMsg(TBaseDataModule::HelpAddress(3, QString()));
}

// ---------------------------------------------------------------------------------
// The user and date strip

void TGnrl_FrmBaseMain::CreatePanTools()
{
    // Builds the strip as ordinary widgets that are never shown; OnBgCustomDraw paints them onto
    // the background. StripText, ShowUserData and DoTimeUpdate find the labels by object name, so
    // those names must stay in step with the lookups.
    FPanTools = new QWidget(this);
    FPanTools->setObjectName(QStringLiteral("PanTools"));
    FPanTools->setAttribute(Qt::WA_DontShowOnScreen);
    auto *row = new QHBoxLayout(FPanTools);
    row->setContentsMargins(4, 2, 4, 2);
    auto *panel1 = new QWidget(FPanTools);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QHBoxLayout(panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    // Makes one box with its labels in the order given. The titles are left out because
    // ShowUserData sets them by language.
    auto group = [&](const char *Name, std::initializer_list<const char *> Labels) {
        auto *g = new QGroupBox(panel1);
        g->setObjectName(QLatin1String(Name));
        auto *gl = new QHBoxLayout(g);
        gl->setContentsMargins(4, 2, 4, 2);
        for (const char *l : Labels) {
            auto *lbl = new QLabel(g);
            lbl->setObjectName(QLatin1String(l));
            gl->addWidget(lbl);
        }
        pl->addWidget(g);
        return g;
    };
    group("GrpUser", {"LblUser"});
    group("GrpBranch", {"LblBranch"});
    group("GrpDate", {"LblTime", "LblDate", "Label1", "LblDateH", "Label2"});
    group("GroupBox1", {"LblDbName"});
    FPanTools->findChild<QLabel *>(QStringLiteral("LblTime"))->setText(QStringLiteral("00:00"));
    FPanTools->findChild<QLabel *>(QStringLiteral("Label1"))->setText(QStringLiteral("م"));
    FPanTools->findChild<QLabel *>(QStringLiteral("Label2"))->setText(QStringLiteral("هـ"));
    // Keeps a database name reading left to right inside the Arabic strip.
    FPanTools->findChild<QLabel *>(QStringLiteral("LblDbName"))->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(panel1);
    row->addStretch(1);
    auto *img = new QLabel(FPanTools);
    img->setObjectName(QStringLiteral("ImgInfo"));
    row->addWidget(img);
    FPanTools->hide();
}

QString TGnrl_FrmBaseMain::StripText(const QString &LabelName) const
{
    const QLabel *l = FPanTools ? FPanTools->findChild<QLabel *>(LabelName) : nullptr;
    return l ? l->text() : QString();
}

// Fills the strip for the current user, branch, database and language. It does nothing until
// CreatePanTools has run.
void TGnrl_FrmBaseMain::ShowUserData()
{
    if (!FPanTools)
        return;
    const bool latin = FLang == loLatin;
    auto setTitle = [&](const char *Name, const char *A, const char *L) {
        if (auto *g = FPanTools->findChild<QGroupBox *>(QLatin1String(Name)))
            g->setTitle(latin ? QLatin1String(L) : QString::fromUtf8(A));
    };
    setTitle("GrpUser", "المستخدم", "User");
    setTitle("GrpBranch", "الفرع", "Branch");
    setTitle("GrpDate", "التاريخ", "Date");
    setTitle("GroupBox1", "قاعدة البيانات", "Database");
    auto label = [&](const char *Name) { return FPanTools->findChild<QLabel *>(QLatin1String(Name)); };
    // Assumed true at each call and withdrawn below if the conversion throws, so a later call
    // tries again.
    CanHijriDate = true;
    if (AppBaseHelper) {
        label("LblDbName")->setText(AppBaseHelper->GetWorkDbName());
        QString user;
        // Between a log-off and the next log-in nobody's data limits are read.
        if (AppBaseHelper->WorkUser().LogedIn)
            if (THelperUser *hu = AppBaseHelper->GetHelperUser())
                user = hu->AL(FLang);
        // Covers both nobody being logged in and a user without a name in the current language.
        if (user.isEmpty())
            user = AppBaseHelper->WorkUser().UserName;
        label("LblUser")->setText(user);
        QString branch;
        const int b = AppBaseHelper->WorkUser().UserBranch;
        // A branch number of 0 or less means there is none to look up, and the label is then
        // emptied.
        if (b > 0 && AppBaseHelper->WorkEngine()) {
            // The language picks the column: for branch 3 in Latin the query is SELECT BranchNameL
            // FROM admn_branches WHERE BranchId=3. A query without a result gives an empty name.
            const QVariant v = AppBaseHelper->WorkEngine()->GetValue(
                QStringLiteral("SELECT BranchName%1 FROM admn_branches WHERE BranchId=%2")
                    .arg(latin ? QStringLiteral("L") : QStringLiteral("A"), QString::number(b)));
            branch = v.isValid() ? v.toString() : QString();
        }
        label("LblBranch")->setText(branch);
    }
    try {
        label("LblDateH")->setText(HijriDateStr());
    } catch (...) {
        CanHijriDate = false;
        // Switched off together with CanHijriDate, so that the Hijri choice does not stay on where
        // it cannot be shown.
        IsHijriDate = false;
        label("LblDateH")->clear();
        QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(QStringLiteral("HijriNotSupported")) : QString();
        if (text.isEmpty())
            text = FLang == loLatin ? QStringLiteral("The system's settings cannot show Hijri dates")
                                    : QStringLiteral("اعدادات النظام لا تدعم التاريخ الهجري");
        MsgBox(text, {msbOk});
    }
    // The clock shows at once, not only from the first tick.
    DoTimeUpdate();
    if (FMdiArea)
        FMdiArea->viewport()->update();
}

void TGnrl_FrmBaseMain::DoTimeUpdate()
{
    if (!FPanTools)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Days since 30 December 1899, the day number DateToStr is given: 1 January 1900 is 2.
    const int day = int(QDate(1899, 12, 30).daysTo(now.date()));
    // Digits only: a locale's month names and AM/PM would be English in the Arabic window.
    FPanTools->findChild<QLabel *>(QStringLiteral("LblTime"))->setText(now.time().toString(QStringLiteral("HH:mm")));
    FPanTools->findChild<QLabel *>(QStringLiteral("LblDate"))->setText(DateToStr(day, 1));
    // A failure is passed over here, since this runs again and again; ShowUserData is where the
    // user is told of it.
    try {
        FPanTools->findChild<QLabel *>(QStringLiteral("LblDateH"))->setText(DateToStr(day, 2));
    } catch (...) {
    }
    // The strip is only a picture on the background, so new label texts appear when the viewport
    // is repainted. Each tenth call asks for that, and DrawCounter starts again from 0.
    if (++DrawCounter >= 10) {
        DrawCounter = 0;
        if (FMdiArea)
            FMdiArea->viewport()->update();
    }
}

// The bottom edge in the viewport's coordinates, from which OnBgCustomDraw measures the strip
// upwards.
int TGnrl_FrmBaseMain::StripBottom()
{
    return FMdiArea ? FMdiArea->viewport()->height() : GetFormClientHeight();
}

// Paints the strip along the bottom of the child area. Sizes are worked out at each call, because
// the area's width, the texts and the language may have changed since the last one.
void TGnrl_FrmBaseMain::OnBgCustomDraw(QPainter *DC)
{
    if (!FPanTools || !DC || !FMdiArea)
        return;
    const int w = FMdiArea->viewport()->width();
    FPanTools->setLayoutDirection(FLang == loLatin ? Qt::LeftToRight : Qt::RightToLeft);
    // The strip is never shown, so Qt lays out none of its boxes by itself: every box forgets
    // its sizes, so that each is measured again by the texts it holds now, then each is laid
    // out, outer before inner (a longer user name than at the last drawing would otherwise
    // leave the date box where it was, cut).
    QList<QWidget *> boxes{FPanTools};
    boxes += FPanTools->findChildren<QWidget *>();
    for (QWidget *c : std::as_const(boxes))
        if (c->layout())
            c->layout()->invalidate();
    FPanTools->resize(w, FPanTools->sizeHint().height());
    for (QWidget *c : std::as_const(boxes))
        if (c->layout())
            c->layout()->activate();
    // In Arabic the right edges are kept together: in an area 800 wide, a strip of 800 starts at 0
    // and one of 900 at -100, so its left end would be cut and not the beginning of the text.
    const int x = FLang == loLatin ? 0 : w - FPanTools->width();
    const int y = StripBottom() - FPanTools->height();
    // DrawChildren alone leaves out the strip's own background, so the picture behind it stays
    // visible between the boxes.
    FPanTools->render(DC, QPoint(x, y), QRegion(), QWidget::DrawChildren);
}
