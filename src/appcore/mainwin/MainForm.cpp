/*
 * Builds the program's two main windows, the full one and the point-of-sale one, from menu designs
 * held as plain text, and turns a clicked entry into an opened window. ParseMenuDesign makes
 * entries from the text, the constructors make menu actions from the entries, and MenuClick leads
 * from an entry's name to a form class, which OpenFormClass looks up and shows. In the full window
 * an entry's flags decide which conditions, pickers and form id apply on that way. Which entries,
 * tool buttons and tool tips are open depends on the opening-balance stages, read afresh by
 * CheckStartupFlags after creation, language, settings or stage changes. The tool bar and the
 * user-document menu are filled from the language copies of the menu, so they are made again when
 * those change.
 */
#include "appcore/mainwin/MainForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "appcore/masterdata/MasterTexts.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "controls/VirtualKeys.h"
#include "foundation/DbObject.h"
#include "foundation/DocDataHelpers.h"

// QPointer empties itself when the window is destroyed. The constructors fill these only while
// they are empty, so a second window made alongside the first does not take its place.
QPointer<TFrm_Main> Frm_Main;
QPointer<TFrm_MainPOS> Frm_MainPOS;

// Indexed by the "pos=" number of a sales document type, 0 to 3; UserDocTypeFormClass checks the
// range before it reads here.
const char *const Fc[4] = {"TSale_FrmSalesUser", "TSale_FrmPOSUser", "TSale_FrmPOSTouchUser",
                           "TSale_FrmPOSTouch2User"};

namespace {
// Without the helper the answer is an empty string, so a test against "1" reads as switched off
// and callers need no null check of their own.
QString setting(const char *Name)
{
    return AppBaseHelper ? AppBaseHelper->SettingValue(QLatin1String(Name)) : QString();
}

bool localSet(const char *Name)
{
    return AppBaseHelper && AppBaseHelper->IsLocalSet(QLatin1String(Name));
}

// Without the helper a stage counts as not ended, which keeps the entries that depend on it
// closed.
bool startupEnded(int Module)
{
    return AppBaseHelper && AppBaseHelper->IsStartupEnded(Module);
}

// A form id that makes every click open a new window.
int randomFormId()
{
    // The upper bound is exclusive, so the id lies between 1 and 9999999. It must not be 0,
    // because the openers take form id 0 as the sign to maximise the window.
    return int(QRandomGenerator::global()->bounded(1, 10000000));
}

// Milliseconds since the workstation started (never 0).
int tickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // The remainder keeps the 64-bit count inside a 32-bit int: 2000000005 ms gives 5. An exact
    // multiple would give 0, which is turned into 1 because form id 0 has its own meaning to the
    // caller.
    const int v = int(ms % 2000000000);
    return v == 0 ? 1 : v;
}

// Maximises an opened child window (the point-of-sale windows opened with form id 0).
void maximise(QWidget *W, QWidget *Main)
{
    // OpenFormClass returns null when nothing was opened, so its result can be passed here
    // directly.
    if (!W)
        return;
    // A window inside the child area sits in a QMdiSubWindow frame, and it is the frame that has
    // to be maximised; the inner widget is maximised itself only when it stands alone.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(W->parentWidget()))
        sub->showMaximized();
    else
        W->showMaximized();
    if (auto *m = qobject_cast<TGnrl_FrmBaseMain *>(Main))
        if (QMenuBar *bar = m->ShownMenu())
            bar->update();
}

// Returns 0 both when no picker is installed and when the picker answers 0; callers stop on
// either.
int pickStore()
{
    return AppHelper && AppHelper->SelectUserStore ? AppHelper->SelectUserStore() : 0;
}

// A picker that answered nothing: when the user may use no record of that kind at all, the
// window cannot open and the user is told where to get one; a choice cancelled says nothing.
void sayWhenNoneAllowed(const QString &MsgKey, int (TAppHelper::*List)(TBiRecordStrings &))
{
    // List is a pointer to the TAppHelper method that fills the records the user may use, so one
    // function serves stores, safes and bank accounts.
    if (!AppHelper)
        return;
    TBiRecordStrings lines;
    // The warning needs both a zero result and an empty list. As soon as one record was there to
    // choose, the user has cancelled and gets no message.
    if ((AppHelper->*List)(lines) == 0 && lines.isEmpty())
        AppHelper->MsgWarn(MsgKey);
}

// The class a menu entry opens: its replacement when this workstation has that class, else
// the class itself.
QString mappedName(const QString &ClassName)
{
    const QString name = AppBaseHelper ? AppBaseHelper->FormsMapping().Values(ClassName) : QString();
    // The replacement counts only if one of the two registries knows it; a mapping to an absent
    // class falls back to the original name. With no helper the name is empty, so the test ends
    // before the helper is dereferenced.
    if (name.isEmpty() || !(FormClasses::Find(name) || AppBaseHelper->GetRegFormClass(name)))
        return ClassName;
    return name;
}

// Whether a class (after the replacements) is in the class registry.
bool registered(const QString &ClassName)
{
    // A class may be known to FormClasses or only to the helper's own registry, so both are asked,
    // in the same order as OpenFormClass uses to fetch it.
    const QString name = mappedName(ClassName);
    return FormClasses::Find(name) || (AppBaseHelper && AppBaseHelper->GetRegFormClass(name));
}
} // namespace

// Returns the opened window, or null when there is no helper, the name is empty or the class is
// not registered; only the last case shows a message. Callers that ask the user something first
// test registered() themselves, so that nobody picks a store for a window that cannot open.
QWidget *OpenFormClass(const QString &ClassName, QWidget *AOwner, int FormId, bool Modal)
{
    if (!AppBaseHelper || ClassName.isEmpty())
        return nullptr;
    if (!registered(ClassName)) {
        ShowNotAvailableMsg(mappedName(ClassName));
        return nullptr;
    }
    // The modeless way hands on the class name as it was given. The modal way needs the class
    // record itself, so the replacement is resolved here before the lookup.
    if (!Modal)
        return AppBaseHelper->ShowFormX(ClassName, AOwner, FormId);
    const QString name = mappedName(ClassName);
    const TFormClass *c = FormClasses::Find(name);
    if (!c)
        c = AppBaseHelper->GetRegFormClass(name);
    return c ? AppBaseHelper->ShowModalForm(*c, AOwner, FormId) : nullptr;
}

// Chooses the form class of a user-defined document from its main type and, for type 3, from a
// "pos=" line in MoreData. With "pos=2" the result is Fc[2], "TSale_FrmPOSTouchUser"; with no such
// line pos stays 0 and gives "TSale_FrmSalesUser". An empty result means that no window fits, and
// UserDocClick then stops.
QString UserDocTypeFormClass(int MainType, const QString &MoreData)
{
    switch (MainType) {
    case 2:
        return QStringLiteral("TStore_FrmDocUser");
    case 3: {
        int pos = 0;
        for (const QString &line : MoreData.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            // The key matches in either case and spaces around the number are dropped, so " POS= 1
            // " reads as 1. When several lines carry the key, the last one counts.
            if (t.startsWith(QLatin1String("pos="), Qt::CaseInsensitive)) {
                bool ok = false;
                pos = t.mid(4).trimmed().toInt(&ok);
                // Text that is not a number falls back to 0, whereas a number outside 0 to 3, such
                // as 7, gives an empty class name below.
                if (!ok)
                    pos = 0;
            }
        }
        return pos < 0 || pos > 3 ? QString() : QString::fromLatin1(Fc[pos]);
    }
    case 4:
        return QStringLiteral("TPurch_FrmPurchasesUser");
    default:
        return QString();
    }
}

// Reads one entry per line as name|Arabic caption|Latin caption|class|flags, with the flags parted
// by spaces. A leading '#' marks a top menu and each leading '>' puts the entry one level deeper.
// "MnuExit|خروج|Exit||Alt+F4" becomes a level 1 entry with an empty class and the single flag
// "Alt+F4". Blank lines are skipped, and fields missing at the end of a line come out empty.
std::vector<TMainMenuEntry> ParseMenuDesign(const char *Design)
{
    std::vector<TMainMenuEntry> result;
    const QStringList lines = QString::fromUtf8(Design).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        TMainMenuEntry e;
        if (line.startsWith(QLatin1Char('#'))) {
            line = line.mid(1);
        } else {
            // A plain line is level 1, directly under its top menu; ">X" is level 2 and ">>X"
            // level 3.
            e.Level = 1;
            while (line.startsWith(QLatin1Char('>'))) {
                ++e.Level;
                line = line.mid(1);
            }
        }
        const QStringList f = line.split(QLatin1Char('|'));
        e.Name = f.value(0);
        e.CaptionA = f.value(1);
        // The default covers only a line that ends before the third field, as in "N25|-". A field
        // that is present but empty is caught by the next test; either way the Latin caption falls
        // back to the Arabic one.
        e.CaptionL = f.value(2, e.CaptionA);
        if (e.CaptionL.isEmpty())
            e.CaptionL = e.CaptionA;
        e.ClassName = f.value(3);
        e.Flags = f.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        result.push_back(e);
    }
    return result;
}

// ---------------------------------------------------------------------------------
// TFrm_Main

TFrm_Main::TFrm_Main(QWidget *AOwner) : TGnrl_FrmBaseMain(AOwner)
{
    setObjectName(QStringLiteral("Frm_Main"));
    // The entries must be read before the index and the menu are made from them. The index keeps
    // positions and Entry hands out pointers into this vector, so it must not be changed
    // afterwards.
    FEntries = ParseMenuDesign(MainMenuDesign);
    for (int i = 0; i < int(FEntries.size()); ++i)
        FEntryIndex.insert(FEntries[size_t(i)].Name, i);
    BuildDesignedMenu();
    // The panel is put into the window's layout hidden and with buttons that have no text yet;
    // SetupToolbar fills it once the language copies of the menu exist.
    CreateButtons();
    CreatePanTools();
    if (!Frm_Main)
        Frm_Main = this;
}

TFrm_Main::~TFrm_Main() = default;

// Looks up by the designed name, without a language suffix. Null means that the design has no such
// entry, and MenuClick then leaves the name to the base.
const TMainMenuEntry *TFrm_Main::Entry(const QString &Name) const
{
    const auto it = FEntryIndex.constFind(Name);
    return it == FEntryIndex.constEnd() ? nullptr : &FEntries[size_t(it.value())];
}

// Walks the flat entry list once and keeps the chain of open menus in parents, so that each entry
// finds its menu from its level alone. Entries that stand before the first top menu are dropped.
void TFrm_Main::BuildDesignedMenu()
{
    // parents[0] is the current top menu and the last element the deepest open sub-menu.
    std::vector<QMenu *> parents;
    for (const TMainMenuEntry &e : FEntries) {
        if (e.Level == 0) {
            parents.assign(1, AddTopMenu(e.Name, e.CaptionA));
            if (e.Has("hidden"))
                parents[0]->menuAction()->setVisible(false);
            continue;
        }
        if (parents.empty())
            continue;
        // Closes the sub-menus deeper than this entry. With parents [top, A], a level 2 entry
        // keeps both and goes into A, while a level 1 entry cuts the chain to [top]. An entry
        // nested too deep is put into the deepest open menu. Levels here are at least 1, so the
        // chain never becomes empty and back() is valid.
        parents.resize(size_t(qMin<int>(e.Level, int(parents.size()))));
        QMenu *p = parents.back();
        QAction *a = nullptr;
        // An entry followed by deeper entries is a sub-menu.
        const size_t idx = size_t(&e - FEntries.data());
        // The position comes from the address of e inside FEntries, which works only because the
        // loop runs over references; with a copy of the entry the subtraction would be
        // meaningless.
        const bool hasChildren = idx + 1 < FEntries.size() && FEntries[idx + 1].Level > e.Level;
        if (e.IsSeparator()) {
            a = AddSeparatorEntry(p, e.Name);
        } else if (hasChildren || (e.ClassName.isEmpty() && e.Name == QLatin1String("MnuUserDocs"))) {
            // MnuUserDocs becomes a sub-menu even with nothing under it in the design, because
            // LoadUserDocuments needs a menu to put the user's document types into.
            QMenu *m = AddSubMenu(p, e.Name, e.CaptionA);
            parents.push_back(m);
            a = m->menuAction();
        } else {
            // Of the flags only those beginning with "Alt+" matter here, as the short cut; most
            // others are read when the entry is opened.
            QKeySequence key;
            for (const QString &f : e.Flags)
                if (f.startsWith(QLatin1String("Alt+")))
                    key = QKeySequence(f);
            a = AddEntry(p, e.Name, e.CaptionA, key);
        }
        if (e.Has("hidden"))
            a->setVisible(false);
    }
}

// Makes the row of tool buttons, each standing for a menu entry. The object names set here are the
// keys by which Button() finds them again for texts, enabling and popups.
void TFrm_Main::CreateButtons()
{
    FButtonsPanel = new QWidget(this);
    FButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    auto *row = new QHBoxLayout(FButtonsPanel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    struct B
    {
        const char *Name;
        // The designed name of the menu entry that a click runs, given without a language suffix.
        const char *Entry;
        // The object name of the drop-down menu, or null for a plain button.
        const char *Popup;
        bool SepBefore;
    };
    static const B buttons[] = {
        {"BtnSalesInv", "MnuSalesInv", "PopMnuSales", false},
        {"BtnRepCustTrans", "MnuRepCustTrans", nullptr, false},
        {"BtnSalesInvRet", "MnuSalesInvRet", "PopMnuSalesRet", false},
        {"BtnPurchInv", "MnuPurchInv", nullptr, true},
        {"BtnPurchInvRet", "MnuPurchInvRet", nullptr, false},
        {"BtnMoneyInSimple", "MnuMoneyInSimple", "PopMnuSafeIn", true},
        {"BtnMoneyOutSimple", "MnuMoneyOutSimple", "PopMnuSafeOut", false},
        {"BtnDiscountPurchase", "MnuDiscountPurchase", nullptr, true},
        {"BtnDiscountSale", "MnuDiscountSale", nullptr, false},
        {"BtnStoreIn", "MnuStoreIn", "PopMnuStoreIn", true},
        {"BtnStoreOut", "MnuStoreOut", "PopMnuStoreOut", false},
        {"BtnAccEntry", "MnuAccEntry", nullptr, true},
    };
    auto addButton = [&](const B &b) {
        auto *t = new QToolButton(FButtonsPanel);
        t->setObjectName(QLatin1String(b.Name));
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const QString entry = QLatin1String(b.Entry);
        // The name is captured by value: b may be a temporary, as for BtnClose below, and is gone
        // long before the first click. Going through MenuClick gives the button the same checks as
        // its menu entry.
        connect(t, &QToolButton::clicked, this, [this, entry] { MenuClick(entry); });
        if (b.Popup) {
            auto *m = new QMenu(t);
            // The popup starts empty; SetupToolbar puts the entry copies into it in the current
            // language.
            m->setObjectName(QLatin1String(b.Popup));
            t->setMenu(m);
            // Keeps the two parts of the button apart: the face runs the entry through clicked,
            // and only the arrow opens the popup.
            t->setPopupMode(QToolButton::MenuButtonPopup);
        }
        row->addWidget(t);
    };
    for (const B &b : buttons) {
        if (b.SepBefore) {
            auto *sep = new QFrame(FButtonsPanel);
            sep->setFrameShape(QFrame::VLine);
            row->addWidget(sep);
        }
        addButton(b);
    }
    // The stretch takes up the free width, so the close button added after it stands at the far
    // end of the row.
    row->addStretch(1);
    addButton({"BtnClose", "MnuExit", "PopMnuExit", false});
    FButtonsPanel->hide();
    // Index 1 makes the panel the second item of the window's vertical layout.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(1, FButtonsPanel);
}

// Null when the panel is not made yet or no button has that name; callers test for it.
QToolButton *TFrm_Main::Button(const QString &Name) const
{
    return FButtonsPanel ? FButtonsPanel->findChild<QToolButton *>(Name) : nullptr;
}

// The creation step that settles what does not change while the window lives or needs the
// background: entries for company images and branches, the accounts menu and the painter of the
// strip.
void TFrm_Main::MainCreate()
{
    ShowHideMenu(QStringLiteral("MnuCompanyImages"), localSet("UseCompanyImgs"));
    ShowAccountsMenu();
    if (!MultiBranch) {
        ShowHideMenu(QStringLiteral("MnuMangSalesReports"), false);
        ShowHideMenu(QStringLiteral("MnuBranchesSalesData"), false);
    }
    DrawCounter = 0;
    // The strip is only painted onto the background by the callback set below, so the widget
    // itself must stay hidden or it would appear twice.
    if (FPanTools)
        FPanTools->hide();
    if (Tiler())
        Tiler()->SetOnCustomDraw([this](TupTiler *, QPainter *DC) { OnBgCustomDraw(DC); });
    if (MdiArea())
        MdiArea()->viewport()->update();
}

void TFrm_Main::MainFormCreate()
{
    // The separators are tidied last, after the user-document menus have been filled and shown or
    // hidden, and in both language copies, since either may come on screen.
    SetWindowMenu(QStringLiteral("MnuWindows"));
    ShowUserData();
    LoadUserDocuments();
    RemoveLastMenueSeparator(MenuA());
    RemoveLastMenueSeparator(MenuL());
}

// Runs the expiry and reorder notices once in the window's life. Showing the window and activating
// it both lead here, in whichever order they come.
void TFrm_Main::FormActivate()
{
    if (!FFirstActive)
        return;
    // Cleared before the notices run: a window they open can change the activation and bring
    // control back here, which would start them a second time.
    FFirstActive = false;
    if (FItemsExpireNotify)
        FItemsExpireNotify();
    if (FItemsReorderNotify)
        FItemsReorderNotify();
}

void TFrm_Main::showEvent(QShowEvent *e)
{
    TGnrl_FrmBaseMain::showEvent(e);
    // Queued, so the notices start only after the show event has been handled. With the window as
    // context object, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TFrm_Main::changeEvent(QEvent *e)
{
    TGnrl_FrmBaseMain::changeEvent(e);
    // The event comes both when the window gains and when it loses activation; the second test
    // keeps only the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Enables or disables the entries at positions FromIndex to ToIndex, both included, in the two
// language copies. Positions count separators too, so inserting an entry in the design shifts the
// ranges that CheckStartupFlags passes. FromIndex must not be negative.
void TFrm_Main::AffectMenu(const QString &Name, int FromIndex, int ToIndex, bool Value)
{
    QAction *a = FindMenu(Name + QStringLiteral("__A"));
    QAction *l = FindMenu(Name + QStringLiteral("__L"));
    if (!a || !a->menu())
        return;
    const QList<QAction *> as = a->menu()->actions();
    // A range that does not fit the Arabic menu changes nothing at all: 0 to 6 needs at least
    // seven actions. The Latin copy is merely cut off where it is shorter.
    if (ToIndex >= as.size() || FromIndex >= as.size())
        return;
    const QList<QAction *> ls = l && l->menu() ? l->menu()->actions() : QList<QAction *>();
    for (int i = FromIndex; i <= ToIndex; ++i) {
        as[i]->setEnabled(Value);
        if (i < ls.size())
            ls[i]->setEnabled(Value);
    }
}

// Returns those of the given stages that are not ended yet, in ascending order; {3, 2} with both
// open gives [2, 3]. An empty list means that nothing is waited for.
QList<int> TFrm_Main::OpenStages(std::initializer_list<int> Stages)
{
    QList<int> open;
    for (int s : Stages)
        if (!startupEnded(s))
            open << s;
    std::sort(open.begin(), open.end());
    return open;
}

// Tells the user where to end the given stages, as menu paths in the captions of the wanted
// language. Stages 2 and 3 share a top menu and give one path, "top > store end, sale end"; stages
// 1 and 5 lie under different menus and give two paths joined by "; ".
QString TFrm_Main::StagesToEnd(const QList<int> &Stages, TLangOption Lang) const
{
    // The entry that ends each stage, under its top menu, in the menu's order.
    static const struct
    {
        int Stage;
        // Rows with the same top menu must stay next to each other, because only neighbouring rows
        // are gathered into one path.
        const char *Top, *Entry;
    } ends[] = {{1, "MnuAccountsFull", "MnuAccEndStartup2"},
                {2, "MnuStartup", "MnuStartupStoreEnd"},
                {3, "MnuStartup", "MnuStartupSaleEnd"},
                {4, "MnuStartup", "MnuStartupPurchEnd"},
                {5, "MnuStartup", "MnuStartupSafesEnd"}};
    const auto caption = [this, Lang](const char *Name) {
        QAction *a = FindMenu(QLatin1String(Name), Lang);
        // The '&' that marks the access key in a menu caption is taken out for running text. An
        // entry that is not found gives an empty caption.
        return a ? a->text().remove(QLatin1Char('&')).trimmed() : QString();
    };
    const QString comma = Lang == loArabic ? QStringLiteral("، ") : QStringLiteral(", ");
    QStringList paths;
    QString top;
    QStringList entries;
    // Writes the gathered entries as one path under the current top menu and empties the list.
    // With nothing gathered, as on the first row, it adds nothing.
    const auto flush = [&] {
        if (!entries.isEmpty())
            paths << caption(top.toLatin1().constData()) + QStringLiteral(" > ") + entries.join(comma);
        entries.clear();
    };
    for (const auto &e : ends) {
        if (!Stages.contains(e.Stage))
            continue;
        // The flush must come before top is replaced, since it still writes the caption of the
        // previous menu.
        if (top != QLatin1String(e.Top))
            flush();
        top = QLatin1String(e.Top);
        entries << caption(e.Entry);
    }
    // The last group has no following row to set it off, so it is written here.
    flush();
    return paths.join(QStringLiteral("; "));
}

QString TFrm_Main::StagesWaitText(const QList<int> &Stages, TLangOption Lang) const
{
    // No open stage gives an empty text, which also wipes the tool tip left from an earlier state.
    if (Stages.isEmpty())
        return QString();
    return masterdata::GText(QStringLiteral("StartUpWaitsFor"),
                             QStringLiteral("Opens once these opening balances are ended: %1."),
                             QStringLiteral("تُفتح بعد إنهاء أرصدة أول المدة هذه: %1."))
        .arg(StagesToEnd(Stages, Lang));
}

// Opens a range of entries of one menu once every listed stage is ended, and otherwise disables it
// and explains why. Being computed from scratch each time, it can be called again after any change
// of stage or language.
void TFrm_Main::GateMenu(const char *Name, int FromIndex, int ToIndex, std::initializer_list<int> Stages)
{
    const QList<int> open = OpenStages(Stages);
    AffectMenu(QLatin1String(Name), FromIndex, ToIndex, open.isEmpty());
    // A greyed entry takes no click: its tool tip says what it waits for and where that is
    // ended; an entry that opens has none.
    for (TLangOption lang : {loArabic, loLatin}) {
        // Each language copy gets its text in its own language, whichever of them is on screen.
        QAction *top = FindMenu(QLatin1String(Name), lang);
        if (!top || !top->menu())
            continue;
        // QMenu does not show the tool tips of its actions unless this is switched on.
        top->menu()->setToolTipsVisible(true);
        const QString tip = StagesWaitText(open, lang);
        const QList<QAction *> entries = top->menu()->actions();
        for (int i = FromIndex; i <= ToIndex && i < entries.size(); ++i)
            entries[i]->setToolTip(tip);
    }
}

// Brings menus and tool buttons into line with the stages and settings as they are now. It keeps
// no state of its own, so it is simply run again after a stage is ended, the settings change or
// the language is switched.
void TFrm_Main::CheckStartupFlags()
{
    const bool e1 = startupEnded(1);
    const bool useVat = AppBaseHelper && AppBaseHelper->IsSet(QStringLiteral("UseVat"));
    ShowHideMenu(QStringLiteral("MnuVatRep"), useVat);
    ShowHideMenu(QStringLiteral("MnuVatRepSep"), useVat);
    // The entries for the accounts' opening balances are offered only while stage 1 is open.
    // Without the accounting system they are left as they are, since ShowAccountsMenu hides the
    // whole menu.
    if (setting("HasAccounts") == QLatin1String("1"))
        for (const char *n : {"MnuSp542", "MnuAccStartup2", "MnuAccEndStartup2"})
            ShowHideMenu(QLatin1String(n), !e1);
    // The numbers in braces are the stages that must be ended. With stage 2 ended and stage 3
    // open, the store entries open while the sales entries still wait for stage 3.
    GateMenu("MnuStoresTrans", 0, 6, {2});
    GateMenu("MnuPointOfSales", 0, 2, {3, 2});
    GateMenu("MnuSalesTrans", 0, 2, {3, 2});
    GateMenu("MnuPurchaseTrans", 0, 3, {4, 2});
    GateMenu("MnuSafesTrans", 0, 4, {5});
    GateMenu("MnuBanksTrans", 0, 3, {5});
    GateMenu("MnuBalancing", 0, 1, {3, 4});
    // The opening-balance entries work the other way round from the gates above: they can be used
    // only while their own stage is still open.
    const bool e2 = startupEnded(2), e3 = startupEnded(3), e4 = startupEnded(4), e5 = startupEnded(5);
    for (const char *n : {"MnuStartupStore", "MnuStartupStoreEnd"})
        EnableMenu(QLatin1String(n), !e2);
    for (const char *n : {"MnuStartupSale", "MnuStartupSaleEnd"})
        EnableMenu(QLatin1String(n), !e3);
    for (const char *n : {"MnuStartupPurch", "MnuStartupPurchEnd"})
        EnableMenu(QLatin1String(n), !e4);
    for (const char *n : {"MnuStartupSafes", "MnuStartupSafesEnd", "MnuStartupBanks", "MnuStartupSafeClient"})
        EnableMenu(QLatin1String(n), !e5);
    // The menu goes away once stages 2 to 5 are ended. Stage 1 is not asked, because it is ended
    // from an entry under MnuAccountsFull.
    ShowHideMenu(QStringLiteral("MnuStartup"), !(e5 && e4 && e3 && e2));
    // The tool buttons as their entries, the reason of a greyed one in its tool tip.
    auto enable = [this](const char *n, std::initializer_list<int> Stages) {
        if (QToolButton *b = Button(QLatin1String(n))) {
            const QList<int> open = OpenStages(Stages);
            b->setEnabled(open.isEmpty());
            // A button shows one text only, so it takes the current language; this is why
            // LangChanged has to run this method again.
            b->setToolTip(StagesWaitText(open, Lang()));
        }
    };
    // The lists follow those of the matching menu gates, so that a button does not open what its
    // entry refuses; a stage added to one has to be added to the other.
    enable("BtnRepCustTrans", {3});
    enable("BtnSalesInv", {3, 2});
    enable("BtnSalesInvRet", {3, 2});
    enable("BtnPurchInv", {4, 2});
    enable("BtnPurchInvRet", {4, 2});
    enable("BtnMoneyInSimple", {5});
    enable("BtnMoneyOutSimple", {5});
    enable("BtnDiscountPurchase", {4, 3});
    enable("BtnDiscountSale", {4, 3});
    enable("BtnStoreIn", {2});
    enable("BtnStoreOut", {2});
    ShowHideMenu(QStringLiteral("MnuPointOfSales"), setting("SalesUsePOS") == QLatin1String("1"));
    GateMenu("MnuPointOfSales", 0, 1, {2, 3});
    if (QMenuBar *bar = ShownMenu())
        bar->update();
}

void TFrm_Main::BuildPopup()
{
    SetupFormPopup(nullptr, {QStringLiteral("MnuSalesInv"), QStringLiteral("MnuSalesInvRet"),
                             QStringLiteral("MnuSaleTender"), QStringLiteral("-"), QStringLiteral("MnuMoneyInSimple"),
                             QStringLiteral("MnuMoneyOutSimple"), QStringLiteral("-"), QStringLiteral("MnuPurchInv"),
                             QStringLiteral("MnuPurchInvRet"), QStringLiteral("-"), QStringLiteral("MnuStoreIn"),
                             QStringLiteral("MnuStoreOut"), QStringLiteral("-"), QStringLiteral("MnuExit")});
}

// MnuAccounts stays hidden in either case; the setting switches MnuAccountsFull. MnuProjects2 is
// touched only while the accounting system is on.
void TFrm_Main::ShowAccountsMenu()
{
    const bool accounts = setting("HasAccounts") == QLatin1String("1");
    ShowHideMenu(QStringLiteral("MnuAccounts"), false);
    ShowHideMenu(QStringLiteral("MnuAccountsFull"), accounts);
    if (accounts)
        ShowHideMenu(QStringLiteral("MnuProjects2"), FAppUseProjects);
}

void TFrm_Main::OnSettingsChanged()
{
    // The accounting system switched on or off in Options shows or hides its menu at once.
    ShowAccountsMenu();
    // The accounts entries that depend on stage 1 hang on the same setting, so they are worked out
    // again after the menu itself.
    CheckStartupFlags();
    BuildPopup();
}

void TFrm_Main::LangChanged()
{
    // The base goes first: the tool bar takes its captions from the menu copies of the language
    // that is now current.
    TGnrl_FrmBaseMain::LangChanged();
    SetupToolbar();
    // The language can also be set before the window's creation is finished; the user data and
    // stage texts wait until then.
    if (MyCreate()) {
        ShowUserData();
        // What the greyed entries wait for, said in the new language.
        CheckStartupFlags();
    }
}

// Fills the tool bar from the menu copy of the current language, so captions are kept in one place
// only. It does nothing before creation is finished or while this workstation has the tool bar
// switched off.
void TFrm_Main::SetupToolbar()
{
    if (!FButtonsPanel || !MyCreate())
        return;
    const bool show = localSet("UseToolbar");
    FButtonsPanel->setVisible(show);
    if (!show)
        return;
    const QString suffix = FLang == loArabic ? QStringLiteral("__A") : QStringLiteral("__L");
    auto button = [&](const char *Btn, const char *EntryName) {
        QToolButton *b = Button(QLatin1String(Btn));
        QAction *e = FindMenu(QLatin1String(EntryName) + suffix);
        // A button whose entry is missing keeps the text it had.
        if (!b || !e)
            return;
        b->setText(e->text());
        b->setProperty("tag", e->data());
    };
    auto popup = [&](const char *Btn, std::initializer_list<const char *> Entries) {
        QToolButton *b = Button(QLatin1String(Btn));
        if (!b || !b->menu())
            return;
        // Emptied first, because this runs at each language change and would otherwise add the new
        // copies below the old ones.
        b->menu()->clear();
        for (const char *n : Entries)
            if (QAction *e = FindMenu(QLatin1String(n) + suffix)) {
                QAction *c = CloneMenuItems2(e, b->menu());
                // The copy gets a name without language suffix, such as "PopMnuLogOff", the same
                // in both languages.
                c->setObjectName(QStringLiteral("Pop") + QLatin1String(n));
                b->menu()->addAction(c);
            }
    };
    popup("BtnSalesInv", {"MnuSalesInvCash", "MnuSalesInvDept"});
    button("BtnSalesInv", "MnuSalesInv");
    button("BtnRepCustTrans", "MnuRepCustTrans");
    popup("BtnSalesInvRet", {"MnuSalesInvRetCash", "MnuSalesInvRetDept"});
    button("BtnSalesInvRet", "MnuSalesInvRet");
    button("BtnPurchInv", "MnuPurchInv");
    button("BtnPurchInvRet", "MnuPurchInvRet");
    popup("BtnMoneyInSimple", {"MnuBankInSimple"});
    button("BtnMoneyInSimple", "MnuMoneyInSimple");
    button("BtnMoneyOutSimple", "MnuMoneyOutSimple");
    popup("BtnMoneyOutSimple", {"MnuBankOutSimple"});
    button("BtnDiscountPurchase", "MnuDiscountPurchase");
    button("BtnDiscountSale", "MnuDiscountSale");
    popup("BtnStoreIn", {"MnuStoreTransIn"});
    button("BtnStoreIn", "MnuStoreIn");
    popup("BtnStoreOut", {"MnuStoreTransOut"});
    button("BtnStoreOut", "MnuStoreOut");
    button("BtnAccEntry", "MnuAccEntry");
    popup("BtnClose", {"MnuLogOff"});
    button("BtnClose", "MnuExit");
}

// The height left for child windows: the strip and the tool bar take their share only while they
// are visible.
int TFrm_Main::GetFormClientHeight()
{
    int h = TGnrl_FrmBaseMain::GetFormClientHeight();
    if (FPanTools && FPanTools->isVisible())
        h -= FPanTools->height();
    if (FButtonsPanel && FButtonsPanel->isVisible())
        h -= FButtonsPanel->height();
    return h;
}

void TFrm_Main::ShowUserInfo()
{
    TGnrl_FrmBaseMain::ShowUserInfo();
    // The picture is set separately, since ShowUserData is also called where only the texts have
    // to change; a strip without an ImgInfo label is left as it is.
    ShowUserData();
    if (FPanTools && AppBaseHelper)
        if (auto *img = FPanTools->findChild<QLabel *>(QStringLiteral("ImgInfo")))
            img->setPixmap(QPixmap::fromImage(AppBaseHelper->LoadAgentBmp()));
}

// Fills the user-document menu of both language copies from the list that FUserDocTypes supplies.
// Without that function, or with an empty list, the menu is emptied and hidden. It can be run
// again, since the old entries are removed first.
void TFrm_Main::LoadUserDocuments()
{
    const std::vector<TUserDocType> docs = FUserDocTypes ? FUserDocTypes() : std::vector<TUserDocType>();
    for (const char *suffix : {"__A", "__L"}) {
        QAction *a = FindMenu(QStringLiteral("MnuUserDocs") + QLatin1String(suffix));
        if (!a || !a->menu())
            continue;
        a->setVisible(!docs.empty());
        QMenu *m = a->menu();
        // actions() returns a copy of the list, so removing while looping does no harm.
        // deleteLater keeps an old action alive until control is back in the event loop, in case
        // it is still sending its signal.
        for (QAction *old : m->actions()) {
            m->removeAction(old);
            old->deleteLater();
        }
        const bool latin = QLatin1String(suffix) == QLatin1String("__L");
        for (size_t i = 0; i < docs.size(); ++i) {
            auto *d = new QAction(latin ? docs[i].NameL : docs[i].NameA, m);
            // Document type 7 becomes "MnuUserDoc7__A" and "MnuUserDoc7__L", following the
            // suffixes of the designed entries.
            d->setObjectName(QStringLiteral("MnuUserDoc%1%2").arg(QString::number(docs[i].Id), QLatin1String(suffix)));
            // UserDocClick reads these three strings by position: id, main type, further data. The
            // order must be the same in both places.
            d->setData(QVariant::fromValue(QStringList{QString::number(docs[i].Id), QString::number(docs[i].MainType),
                                                       docs[i].MoreData}));
            connect(d, &QAction::triggered, this, [this, d] { UserDocClick(d); });
            m->addAction(d);
        }
    }
}

// Opens a user-defined document. The order of checks matters: permission, class and registry come
// first, so the user is asked for a store only when the window can open.
void TFrm_Main::UserDocClick(QAction *Sender)
{
    if (!Sender)
        return;
    const QStringList d = Sender->data().toStringList();
    if (d.size() < 3)
        return;
    const int id = d[0].toInt();
    const int mainType = d[1].toInt();
    // With no permission function set, every document type is allowed.
    if (FIsUserDocTypePermitted && !FIsUserDocTypePermitted(id)) {
        // The same refusal, in the same words and with the same icon, as a window refused.
        if (AppBaseHelper)
            AppBaseHelper->PremissionMsg(poOpenOnly);
        return;
    }
    const QString cls = UserDocTypeFormClass(mainType, d[2]);
    if (cls.isEmpty())
        return;
    if (!registered(cls)) {
        ShowNotAvailableMsg(mappedName(cls));
        return;
    }
    if (pickStore() == 0)
        return;
    // Set before the window opens, so the type is already in place while the window is being
    // created.
    DocTypeUser = id;
    // The type's id serves as form id too, which keeps windows of different document types apart
    // even when they share a class.
    OpenFormClass(cls, this, id);
}

void TFrm_Main::DoAltKey(int Key)
{
    if (Key == 123) // F12
        MenuClick(QStringLiteral("MnuCheckItemsErros"));
}

void TFrm_Main::mousePressEvent(QMouseEvent *e)
{
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only a right click with Shift, Ctrl and Alt all held goes further; the mask leaves out other
    // modifiers, such as the keypad's.
    if (e->button() == Qt::RightButton && (e->modifiers() & all) == all && MdiArea()) {
        // The event's position is relative to the main window and is converted to the child area.
        // The rectangle then covers x and y from 0 to 200.
        const QPoint p = MdiArea()->viewport()->mapFrom(this, e->position().toPoint());
        if (QRect(0, 0, 201, 201).contains(p) && FShowQXAbout) {
            FShowQXAbout();
            e->accept();
            return;
        }
    }
    TGnrl_FrmBaseMain::mousePressEvent(e);
}

void TFrm_Main::resizeEvent(QResizeEvent *e)
{
    TGnrl_FrmBaseMain::resizeEvent(e);
    // Only the width follows the child area; the strip keeps its height. A minimised window has no
    // useful width, so it is skipped.
    if (FPanTools && !isMinimized() && MdiArea())
        FPanTools->resize(MdiArea()->viewport()->width(), FPanTools->height());
}

// Sorts the designed entries into modules for the menu builder. The base decides BuildType first;
// with beDefault the designed menu stays as it is and nothing is gathered.
void TFrm_Main::GetMainMenuData(TBuildType &BuildType)
{
    TGnrl_FrmBaseMain::GetMainMenuData(BuildType);
    if (BuildType == beDefault)
        return;
    auto entry = [this](const char *n) { return FindMenu(QLatin1String(n)); };
    // Copies each entry alone, while tree below also takes its sub-entries. In both, "-" adds a
    // separator and a name that is not found is passed over, so the lists may name entries that
    // the menu lacks.
    auto single = [&](TBuildMnuItems &L, std::initializer_list<const char *> Names) {
        for (const char *n : Names) {
            if (QLatin1String(n) == QLatin1String("-"))
                L.AddSeparator();
            else if (QAction *a = entry(n))
                L.AddFromMenuItem(a);
        }
    };
    auto tree = [&](TBuildMnuItems &L, std::initializer_list<const char *> Names) {
        for (const char *n : Names) {
            if (QLatin1String(n) == QLatin1String("-"))
                L.AddSeparator();
            else if (QAction *a = entry(n))
                L.AddFromMenuItemGroup(a);
        }
    };
    TBuildMainMnu &b = MenuBuilder();
    // A module is filled only when the builder returns one for its top menu; otherwise its lists
    // are skipped as a whole.
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuStoresTrans"))) {
        single(m->Transaction, {"MnuStoreIn", "MnuStoreOut", "-"});
        tree(m->Transaction, {"MnuStoreTrans", "MnuStoreAssembly", "-"});
        single(m->Transaction, {"MenuInventory", "MenuInventoryOut", "MenuInventoryIn"});
        tree(m->BasicData, {"MnuStoresBasics"});
        single(m->Data, {"MnuItems", "MnuStores"});
        tree(m->Reports, {"MnuReportsStores"});
        tree(m->More, {"MnuBarcode"});
        tree(m->Startup, {"MnuStartupStore"});
        tree(m->StartupEnd, {"MnuStartupStoreEnd"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuPurchaseTrans"))) {
        single(m->Transaction, {"MnuPurchInv", "MnuPurchInvRet", "MnuPurchaseOrder", "MnuPurchaseOrderInvoice"});
        single(m->Data, {"MnuSupps", "MnuInvAdds"});
        tree(m->Startup, {"MnuStartupPurch"});
        tree(m->StartupEnd, {"MnuStartupPurchEnd"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuSalesTrans"))) {
        tree(m->Transaction, {"MnuSales", "MnuSalesRet"});
        single(m->BasicData, {"MnuPriceSettings", "MnuSalesMenSettings", "MnuComCollectSlices", "MnuComSalesSlices",
                              "MnuItemFreez", "MnuDebtLifeSettings"});
        single(m->Data, {"MnuCusts", "MnuSalesMen", "MnuInvCuts", "MnuPaymentMethods"});
        tree(m->Reports, {"MnuRepCustomers", "MnuSalesmenReports", "MnuBranchSalesReports", "N4"});
        single(m->More, {"MnuInvDiscountSlices", "MnuCustDiscountSlices"});
        tree(m->Startup, {"MnuStartupSale"});
        tree(m->StartupEnd, {"MnuStartupSaleEnd"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuPointOfSales"))) {
        single(m->Transaction, {"MnuSalesPos", "MnuSalesPosRet"});
        single(m->BasicData, {"MnuCashiers"});
        single(m->Reports, {"MnuCashierSales", "MnuCashierSalesCash", "MnuRepPosSales"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuBalancing")))
        single(m->Transaction, {"MnuDiscountPurchase", "MnuDiscountSale"});
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuSafesTrans"))) {
        single(m->Transaction, {"MnuMoneyInSimple", "MnuMoneyOutSimple", "MnuDocInCollect"});
        single(m->BasicData, {"MnuSafesData", "MnuCurencies", "MnuSafeParty"});
        tree(m->Reports, {"MnuSafesRep"});
        tree(m->Startup, {"MnuStartupSafes"});
        tree(m->StartupEnd, {"MnuStartupSafesEnd"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuBanksTrans"))) {
        single(m->Transaction, {"MnuBankInSimple", "MnuBankOutSimple"});
        single(m->BasicData, {"MnuBanksData"});
        tree(m->Reports, {"MnuBanksRep"});
        // No end entry here: safes and banks share stage 5, which is ended by MnuStartupSafesEnd
        // in the safes module.
        tree(m->Startup, {"MnuStartupBanks"});
    }
    if (TBuildModule *m = b.AddModuleFromMenuItem(entry("MnuAccounts"))) {
        single(m->Transaction, {"MnuAccEntry", "MnuAccPost"});
        single(m->Data, {"MnuChart", "MnuCostCenters", "MnuAccLink"});
        tree(m->Reports, {"MnuAccTrans", "MnuAccTransTotal", "MnuCostStatement", "MnuCostTransTotal",
                          "MnuAccTransWithCost", "MnuAccTransTotalWithCost", "MnuAccBalance", "MnuAccBalanceTree",
                          "MnuFinalRep"});
        tree(m->Startup, {"MnuAccStartup", "MnuAccEndStartup"});
    }
    single(b.Approve, {"MnuPurchasesRevew", "MnuSalesRevew", "MnuSalesRevewCashier"});
    single(b.Post, {"MnuPostCommCollect"});
}

void TFrm_Main::GetBasicMenuData()
{
    auto add = [this](TBuildMnuItems &L, std::initializer_list<const char *> Names) {
        for (const char *n : Names) {
            if (QLatin1String(n) == QLatin1String("-"))
                L.AddSeparator();
            else if (QAction *a = FindMenu(QLatin1String(n)))
                L.AddFromMenuItem(a);
        }
    };
    // These go in before the base runs, so they stand ahead of whatever the base appends to the
    // same list; the entries for Post and Approve follow after it.
    add(MenuBuilder().Settings, {"MnuDocSettings", "MnuSalesPaymentsSafes", "-", "MnuPrintSettings",
                                 "MnuDocPrintSettings", "-", "MnuDocFlags", "-"});
    TGnrl_FrmBaseMain::GetBasicMenuData();
    add(MenuBuilder().Post, {"MnuWorkSummry", "-", "MnuPurchasesRevew", "MnuSalesRevew", "MnuSalesRevewCashier"});
    add(MenuBuilder().Approve, {"MnuPostCommCollect"});
}

// Menu entries, tool buttons and popup copies arrive here by designed name. Names outside the
// design and entries that open no window go to the base; the rest go to OpenEntry.
void TFrm_Main::MenuClick(const QString &EntryName)
{
    const TMainMenuEntry *e = Entry(EntryName);
    if (!e) {
        TGnrl_FrmBaseMain::MenuClick(EntryName);
        return;
    }
    if (EntryName == QLatin1String("MnuRebuildStock")) {
        if (DoRebuildAllStock)
            DoRebuildAllStock(2);
        else
            ShowNotAvailableMsg(QStringLiteral("TJoin_FrmBuildStockNew"));
        return;
    }
    // An empty class is not enough to send the entry to the base: with "pos" or "endday" the class
    // is chosen from the settings in OpenEntry.
    if (e->ClassName.isEmpty() && !e->Has("pos") && !e->Has("endday")) {
        TGnrl_FrmBaseMain::MenuClick(EntryName);
        return;
    }
    OpenEntry(*e);
}

// Carries out an entry by its flags in a fixed order: conditions, choice of class, registry check,
// pickers, form id, opening. Each step may end the handler, so nothing is asked of the user until
// the steps before it have passed.
void TFrm_Main::OpenEntry(const TMainMenuEntry &E)
{
    // Conditions that end the handler silently.
    if (E.Has("linked") && !(AppHelper && AppHelper->GetIsAccLinked()))
        return;
    if (E.Has("E1") && !startupEnded(1)) {
        // Said, with where the accounts' opening balances are ended.
        MsgBox(StagesWaitText({1}, Lang()), {msbOk}, msiInformation);
        return;
    }
    // "com" accepts any commission type except empty and "0", while "com1" and "com2" each ask for
    // exactly that type. With the setting at "2", a "com1" entry does nothing.
    const QString com = setting("SalCommissionType");
    if (E.Has("com") && (com.isEmpty() || com == QLatin1String("0")))
        return;
    if (E.Has("com1") && com != QLatin1String("1"))
        return;
    if (E.Has("com2") && com != QLatin1String("2"))
        return;
    // The group messages while the messaging system is off: said, with where to switch it on.
    if (E.Has("sms") && setting("UseSms") != QLatin1String("1")) {
        if (AppHelper)
            AppHelper->MsgWarn(QStringLiteral("SmsOff"));
        return;
    }

    QString cls = E.ClassName;
    int formId = 0;
    if (E.Has("endday")) {
        // The setting chooses between the quick and the branch form of the end of day; the entry's
        // name chooses between the general and the cashier window.
        const bool quick = AppBaseHelper && AppBaseHelper->IsSet(QStringLiteral("SalesQuickApprove"));
        if (E.Name == QLatin1String("MnuSalesRevew"))
            cls = quick ? QStringLiteral("TSale_FrmQuickEndDay") : QStringLiteral("TSale_FrmEndDayBranch");
        else
            cls = quick ? QStringLiteral("TSale_FrmQuickEndDayCashier") : QStringLiteral("TSale_FrmEndDayBranchCashier");
    }
    if (E.Has("pos")) {
        const QString touch = setting("SalesPOSTouch");
        // Empty counts as "0", the plain sales window; "1" gives the first touch window and any
        // other value the second.
        if (touch == QLatin1String("0") || touch.isEmpty()) {
            cls = QStringLiteral("TSale_FrmSalesPOS");
            // Only the plain window can be opened several times at once; a form id of its own for
            // each click makes that possible.
            if (setting("SalesMoreInv") == QLatin1String("1"))
                formId = randomFormId();
        } else if (touch == QLatin1String("1")) {
            cls = QStringLiteral("TSale_FrmSalesPOSTouch");
        } else {
            cls = QStringLiteral("TSale_FrmSalesPOSTouch2");
        }
    }
    // A window that later parts of the program provide says so before anything is asked.
    if (!registered(cls)) {
        ShowNotAvailableMsg(mappedName(cls));
        return;
    }
    if (E.Has("store") && pickStore() == 0) {
        sayWhenNoneAllowed(QStringLiteral("NoUserStore"), &TAppHelper::PutUserStoresToList);
        return;
    }
    const bool safe = E.Has("safe") || E.Has("safe*");
    const bool bank = E.Has("bank") || E.Has("bank*");
    // The flags with a star leave out the picker when the safe number type is 2; the plain flags
    // ask in any case.
    const bool skipPicker = (E.Has("safe*") || E.Has("bank*")) && AppHelper && AppHelper->GetSafeNumType() == 2;
    if (safe && !skipPicker) {
        const int id = AppHelper && AppHelper->SelectUserSafe ? AppHelper->SelectUserSafe() : 0;
        // The picked id serves here only as a sign to go on. Zero or less ends the handler, with a
        // message if the user has no safe to choose from.
        if (id <= 0) {
            sayWhenNoneAllowed(QStringLiteral("NoUserSafe"), &TAppHelper::PutUserSafesToList);
            return;
        }
    }
    if (bank && !skipPicker) {
        const int id = AppHelper && AppHelper->SelectUserBank ? AppHelper->SelectUserBank() : 0;
        if (id <= 0) {
            sayWhenNoneAllowed(QStringLiteral("NoUserBank"), &TAppHelper::PutUserBankAccToList);
            return;
        }
    }
    // The fixed id comes first, so a random one from "many" or "manyP" replaces it when the
    // matching setting is on.
    if (E.Has("id206"))
        formId = 206;
    if (E.Has("many") && setting("SalesMoreInv") == QLatin1String("1"))
        formId = randomFormId();
    if (E.Has("manyP") && setting("PurchaseMoreInv") == QLatin1String("1"))
        formId = randomFormId();
    if (E.Has("modal")) {
        OpenFormClass(cls, this, formId, true);
        // The modal call returns only after the window is closed, so a stage ended in it is
        // already known when menus and buttons are worked out again.
        if (E.Has("flags"))
            CheckStartupFlags();
        return;
    }
    QWidget *w = OpenFormClass(cls, this, formId);
    // A window that got its own random id is one of several and is not maximised over the others.
    if (E.Has("pos") && w && formId == 0)
        maximise(w, this);
}

// ---------------------------------------------------------------------------------
// TFrm_MainPOS

namespace {
// The menu of the point-of-sale window in the format of ParseMenuDesign. The class field stays
// empty because TFrm_MainPOS::MenuClick chooses by entry name, and '>' levels would be laid flat,
// as the constructor knows only top menus and their entries.
const char *const PosMenuDesign = R"MENU(
#MnuFile|ملف|File
MnuLogOff|تسجيل خروج|Log Off
N25|-
MnuExit|خروج|Exit||Alt+F4
#MnuTransSales|المبيعات|Sales
MnuSalesInv|فاتورة مبيعات|Sales Invoice
MnuSalesInvRet|مرتجع مبيعات|Sales Return
N10|-
MnuCashierSales|مبيعات الكاشير|Cashier Sales
MnuCashierSalesCash|نقدية الكاشير|Cashier Cash
#MnuTools|أدوات|Tools
MnuChangeUserLogin|تغيير بيانات الدخول|Change Login Data
N4|-
MnuLangChange|تغيير اللغة|Change Language
#MnuWindows|النوافذ|Windows
MnuTile|تجانب|Tile
MnuCascade|تتالي|Cascade
MnuArrange|ترتيب الرموز|Arrange Icons
#MnuHelp|مساعدة|Help
MnuHelpIndex|فهرس المحتويات|Help Index
N33|-
MnuAbout|حول البرنامج ...|About ...
)MENU";
} // namespace

// Gives code elsewhere the design text, which is itself local to this unit; the pointer is to a
// constant and must not be freed.
const char *PosMenuDesignText()
{
    return PosMenuDesign;
}

TFrm_MainPOS::TFrm_MainPOS(QWidget *AOwner) : TGnrl_FrmBaseMain(AOwner)
{
    setObjectName(QStringLiteral("Frm_MainPOS"));
    QMenu *top = nullptr;
    // The entries are needed only while the menu is built, so unlike in TFrm_Main they are not
    // kept.
    for (const TMainMenuEntry &e : ParseMenuDesign(PosMenuDesign)) {
        if (e.Level == 0) {
            top = AddTopMenu(e.Name, e.CaptionA);
        } else if (top) {
            if (e.IsSeparator())
                AddSeparatorEntry(top, e.Name);
            else
                AddEntry(top, e.Name, e.CaptionA,
                         e.Flags.contains(QLatin1String("Alt+F4")) ? QKeySequence(QStringLiteral("Alt+F4"))
                                                                    : QKeySequence());
        }
    }
    CreatePanTools();
    if (!Frm_MainPOS)
        Frm_MainPOS = this;
}

void TFrm_MainPOS::ShowUserInfo()
{
    TGnrl_FrmBaseMain::ShowUserInfo();
    // Also finds out whether Hijri dates can be shown, before the sale window opens.
    ShowUserData();
}

// The window's own entries are handled by name and the rest go to the base. The two cashier
// reports need no check here, since OpenFormClass tells the user when a class is not available.
void TFrm_MainPOS::MenuClick(const QString &EntryName)
{
    if (EntryName == QLatin1String("MnuLogOff")) {
        DoLogOff();
    } else if (EntryName == QLatin1String("MnuSalesInv")) {
        MnuSalesInvClick();
    } else if (EntryName == QLatin1String("MnuSalesInvRet")) {
        MnuSalesInvRetClick();
    } else if (EntryName == QLatin1String("MnuCashierSales")) {
        OpenFormClass(QStringLiteral("TSale_FrmRepCashierSales"), this);
    } else if (EntryName == QLatin1String("MnuCashierSalesCash")) {
        OpenFormClass(QStringLiteral("TSale_FrmRepCashierSalesCash"), this);
    } else if (EntryName == QLatin1String("MnuTile")) {
        MdiArea()->tileSubWindows();
    } else {
        TGnrl_FrmBaseMain::MenuClick(EntryName);
    }
}

void TFrm_MainPOS::MnuSalesInvClick()
{
    // The suffix picks the variant of the sale window: with POS_NoRecords and SalesPOSTouch both
    // "1" the class is "TSale_FrmSalesPOSTouchX".
    const QString suffix = setting("POS_NoRecords") == QLatin1String("1") ? QStringLiteral("X") : QString();
    const QString touch = setting("SalesPOSTouch");
    QString cls;
    int formId = 0;
    if (touch == QLatin1String("0") || touch.isEmpty()) {
        cls = QStringLiteral("TSale_FrmSalesPOS") + suffix;
        // The clock value is never 0, so the window opened with it is not maximised below and can
        // stand beside earlier ones.
        if (setting("SalesMoreInv") == QLatin1String("1"))
            formId = tickCount();
    } else if (touch == QLatin1String("1")) {
        cls = QStringLiteral("TSale_FrmSalesPOSTouch") + suffix;
    } else {
        cls = QStringLiteral("TSale_FrmSalesPOSTouch2") + suffix;
    }
    // Asked before the store picker, so that the user does not choose a store for a window that
    // cannot open.
    if (!registered(cls)) {
        ShowNotAvailableMsg(mappedName(cls));
        return;
    }
    if (pickStore() == 0)
        return;
    QWidget *w = OpenFormClass(cls, this, formId);
    if (w && formId == 0)
        maximise(w, this);
}

// The return window follows POS_NoRecords like the sale window, but has no touch variants and is
// not maximised.
void TFrm_MainPOS::MnuSalesInvRetClick()
{
    const QString cls = setting("POS_NoRecords") == QLatin1String("1") ? QStringLiteral("TSale_FrmInvReturnPOSX")
                                                                        : QStringLiteral("TSale_FrmInvReturnPOS");
    if (!registered(cls)) {
        ShowNotAvailableMsg(mappedName(cls));
        return;
    }
    if (pickStore() <= 0)
        return;
    OpenFormClass(cls, this);
}

// Makes both windows known to the class registry by name; this has to run before either is asked
// for there.
void registerMainWindows()
{
    RegisterFormClass<TFrm_Main>(QStringLiteral("TFrm_Main"), false, QStringLiteral("TGnrl_FrmBaseMain"));
    RegisterFormClass<TFrm_MainPOS>(QStringLiteral("TFrm_MainPOS"), false, QStringLiteral("TGnrl_FrmBaseMain"));
}
