/*
 * Shows the program's settings as a window of sheets and saves them together. Sheets are
 * registered by class name in an ordered registry; the window lists them but makes a sheet's form
 * only when its row is first chosen. The sheets share one copy of the settings, taken on opening:
 * a sheet fills its controls from it and, on save, checks them and writes them back. The copy and
 * the sheets' own rows are then stored in one transaction. The sheet base supplies helpers that
 * build captioned controls, move values between controls and keys, and rename the captions when
 * the language changes.
 */
#include "admin/settings/SettingsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/TransactionGuard.h"

// ---------------------------------------------------------------------------------
// Radio group

TSheetRadioGroup::TSheetRadioGroup(QWidget *Parent, const QString &Name, int Count) : QGroupBox(Parent)
{
    setObjectName(Name);
    FGroup = new QButtonGroup(this);
    auto *v = new QVBoxLayout(this);
    for (int i = 0; i < Count; ++i) {
        auto *b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("%1_%2").arg(Name, QString::number(i)));
        // The button's id is its position, so ItemIndex can return the checked id directly, and -1
        // when nothing is checked.
        FGroup->addButton(b, i);
        FButtons << b;
        v->addWidget(b);
    }
    // idClicked comes from a click and not from setChecked, so SetItemIndex changes the choice
    // without emitting Chosen.
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int Id) { emit Chosen(Id); });
}

int TSheetRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TSheetRadioGroup::SetItemIndex(int Index)
{
    // An index outside the buttons, such as -1, clears the choice instead of being ignored.
    if (Index >= 0 && Index < FButtons.size()) {
        FButtons[Index]->setChecked(true);
        return;
    }
    // A button group that allows no choice is the only way to clear one.
    FGroup->setExclusive(false);
    for (QRadioButton *b : std::as_const(FButtons))
        b->setChecked(false);
    FGroup->setExclusive(true);
}

// Does in code what a user's click does: SetItemIndex alone is silent, so Chosen is emitted here.
// An index out of range clears the choice and emits nothing.
void TSheetRadioGroup::Click(int Index)
{
    SetItemIndex(Index);
    if (Index >= 0 && Index < FButtons.size())
        emit Chosen(Index);
}

// ---------------------------------------------------------------------------------
// Registries

void TSettingSheetRegistry::Register(int Index, const TSettingSheetClass &Class)
{
    // The position decides the order of the sheets in the window. With three classes registered,
    // an index of 10 becomes 3 and appends, and -1 becomes 0 and puts the class first. A name
    // already registered is not looked for.
    const int at = std::clamp(Index, 0, Count());
    FClasses.insert(FClasses.begin() + at, Class);
}

void TSettingSheetRegistry::UnRegister(const QString &ClassName)
{
    // A name that is not registered is ignored, and only the first match is removed.
    const int i = IndexOf(ClassName);
    if (i >= 0)
        FClasses.erase(FClasses.begin() + i);
}

int TSettingSheetRegistry::IndexOf(const QString &ClassName) const
{
    for (int i = 0; i < Count(); ++i)
        if (FClasses[size_t(i)].ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TSettingSheetRegistry &SettingsSheets()
{
    // A static inside the function is made on the first call, so a sheet can register itself
    // during start-up whatever the order in which the units are initialized.
    static TSettingSheetRegistry r;
    return r;
}

TSettingSheetRegistry &SmsSettingsSheets()
{
    // A list of its own: what is registered here does not show up in SettingsSheets.
    static TSettingSheetRegistry r;
    return r;
}

void UnRegisterSettingsSheet(const QString &ClassName)
{
    SettingsSheets().UnRegister(ClassName);
}

// ---------------------------------------------------------------------------------
// Sheet base

TAdmin_SettingTab::TAdmin_SettingTab(QWidget *AOwner) : TBaseForm(AOwner)
{
    // The sheet is shown inside a page of the settings window, where a status bar of its own would
    // be out of place.
    GlobalStatusBar1()->hide();
}

void TAdmin_SettingTab::FormCreate()
{
    TBaseForm::FormCreate();
    ApplyTexts();
}

void TAdmin_SettingTab::LangChanged()
{
    TBaseForm::LangChanged();
    ApplyTexts();
}

QString TAdmin_SettingTab::Tr(TBiText T) const
{
    const char *s = FLang == loArabic ? T.Arabic : T.Latin;
    return s ? QString::fromUtf8(s) : QString();
}

void TAdmin_SettingTab::ApplyTexts()
{
    // Goes through the captions recorded by the Add helpers, so a control built without them, or
    // without AddText, keeps its text when the language changes. An entry whose widget is gone is
    // skipped.
    for (const TControlText &t : FTexts) {
        if (!t.W)
            continue;
        // An Item of 0 or more names one button of a radio group; -1 means the widget's own
        // caption.
        if (t.Item >= 0) {
            if (auto *g = qobject_cast<TSheetRadioGroup *>(t.W.data()); g && g->Button(t.Item))
                g->Button(t.Item)->setText(Tr(t.Text));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(t.W->parentWidget() ? t.W->parentWidget()->parentWidget()
                                                                                : nullptr);
                   tabs && tabs->indexOf(t.W) >= 0) {
            // QTabWidget keeps its pages in an inner stack, so the tab widget is the page's
            // grandparent. The indexOf test tells a real page from another control that happens to
            // sit two levels below a tab widget.
            tabs->setTabText(tabs->indexOf(t.W), Tr(t.Text));
        } else {
            SetCaption(t.W, Tr(t.Text));
        }
    }
    if (FCaption.Latin)
        setWindowTitle(Tr(FCaption));
}

QString TAdmin_SettingTab::Value(const QString &Key) const
{
    // WS is the window's shared copy, handed over by AssignWorkList. Before that a read gives an
    // empty text and SetValue does nothing.
    return WS ? WS->Values(Key) : QString();
}

void TAdmin_SettingTab::SetValue(const QString &Key, const QString &Value)
{
    if (WS)
        WS->SetValues(Key, Value);
}

int TAdmin_SettingTab::IntValue(const QString &Key, int Def) const
{
    // " 3 " gives 3 and "0" gives 0, while a missing, empty or non-numeric value gives Def.
    bool ok = false;
    const int v = Value(Key).trimmed().toInt(&ok);
    return ok ? v : Def;
}

void TAdmin_SettingTab::PutCheck(QCheckBox *C, const QString &Key)
{
    // Only the exact text "1" ticks the box; a missing value, or one such as "true", leaves it
    // unticked.
    C->setChecked(Value(Key) == QLatin1String("1"));
}

void TAdmin_SettingTab::GetCheck(QCheckBox *C, const QString &Key)
{
    SetValue(Key, C->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TAdmin_SettingTab::PutRadio(TSheetRadioGroup *G, const QString &Key, int Def)
{
    // Def serves only when there is no number to read. A stored 7 in a group of three buttons is a
    // number, so it reaches SetItemIndex and leaves no button chosen.
    G->SetItemIndex(IntValue(Key, Def));
}

void TAdmin_SettingTab::GetRadio(TSheetRadioGroup *G, const QString &Key)
{
    // No choice (a stored number outside the choices) keeps the stored value.
    SetValue(Key, G->ItemIndex() >= 0 ? QString::number(G->ItemIndex()) : QString());
}

void TAdmin_SettingTab::PutComboText(QComboBox *C, const QString &Key)
{
    // The combo is matched by its text, not by position. A stored text that is not among the items
    // gives -1 and shows no choice, so rewording an item loses the match with values saved
    // earlier.
    C->setCurrentIndex(C->findText(Value(Key), Qt::MatchExactly));
}

void TAdmin_SettingTab::GetComboText(QComboBox *C, const QString &Key)
{
    SetValue(Key, C->currentIndex() >= 0 ? C->currentText() : QString());
}

void TAdmin_SettingTab::PutText(QLineEdit *E, const QString &Key)
{
    E->setText(Value(Key));
}

void TAdmin_SettingTab::GetText(QLineEdit *E, const QString &Key)
{
    SetValue(Key, E->text());
}

namespace {

// Gives the layout to which the Add helpers append, making a vertical one when the parent has
// none. A parent whose layout is not a box does not fit here, because Qt does not replace a layout
// already set.
QBoxLayout *BoxOf(QWidget *Parent)
{
    if (auto *l = qobject_cast<QBoxLayout *>(Parent->layout()))
        return l;
    return new QVBoxLayout(Parent);
}

} // namespace

void TAdmin_SettingTab::AddText(QWidget *W, TBiText Caption)
{
    FTexts.push_back({W, Caption, -1});
}

QTabWidget *TAdmin_SettingTab::AddTabs(QWidget *Parent, const QString &Name)
{
    auto *t = new QTabWidget(Parent);
    t->setObjectName(Name);
    BoxOf(Parent)->addWidget(t);
    return t;
}

QWidget *TAdmin_SettingTab::AddPage(QTabWidget *Tabs, const QString &Name, TBiText Caption)
{
    auto *p = new QWidget(Tabs);
    p->setObjectName(Name);
    // The page gets its layout at once, so BoxOf finds it when the first control is added.
    new QVBoxLayout(p);
    // The Latin caption is only a start; ApplyTexts later renames the tab through the entry
    // recorded by AddText.
    Tabs->addTab(p, QString::fromUtf8(Caption.Latin));
    AddText(p, Caption);
    return p;
}

QGroupBox *TAdmin_SettingTab::AddGroup(QWidget *Parent, const QString &Name, TBiText Caption)
{
    auto *g = new QGroupBox(Parent);
    g->setObjectName(Name);
    new QVBoxLayout(g);
    // A stack of pages takes its groups through its own addWidget (its layout is not a box).
    if (!qobject_cast<QStackedWidget *>(Parent))
        BoxOf(Parent)->addWidget(g);
    AddText(g, Caption);
    return g;
}

QCheckBox *TAdmin_SettingTab::AddCheck(QWidget *Parent, const QString &Name, TBiText Caption)
{
    auto *c = new QCheckBox(Parent);
    c->setObjectName(Name);
    BoxOf(Parent)->addWidget(c);
    AddText(c, Caption);
    return c;
}

// The order of Items is part of the stored data: GetRadio saves the button's position, so moving
// or inserting an item changes what numbers saved earlier mean.
TSheetRadioGroup *TAdmin_SettingTab::AddRadio(QWidget *Parent, const QString &Name, TBiText Caption,
                                              std::initializer_list<TBiText> Items)
{
    auto *g = new TSheetRadioGroup(Parent, Name, int(Items.size()));
    BoxOf(Parent)->addWidget(g);
    AddText(g, Caption);
    int i = 0;
    // The recorded numbers run from 0 in the same order as the button ids, which is how ApplyTexts
    // finds each button's text.
    for (const TBiText &t : Items)
        FTexts.push_back({g, t, i++});
    return g;
}

QLabel *TAdmin_SettingTab::AddLabel(QWidget *Parent, const QString &Name, TBiText Caption)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(Name);
    l->setWordWrap(true);
    BoxOf(Parent)->addWidget(l);
    AddText(l, Caption);
    return l;
}

QPushButton *TAdmin_SettingTab::AddButton(QWidget *Parent, const QString &Name, TBiText Caption)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(Name);
    // Without this, Enter pressed in an edit field of a dialog could press the button.
    b->setAutoDefault(false);
    BoxOf(Parent)->addWidget(b);
    AddText(b, Caption);
    return b;
}

// The items are shown and stored as given and are not translated. The caption is recorded for the
// label, not the combo, so a language change renames only the label.
QComboBox *TAdmin_SettingTab::AddCombo(QWidget *Parent, const QString &Name, TBiText Caption, const QStringList &Items)
{
    auto *row = new QHBoxLayout();
    auto *l = new QLabel(Parent);
    l->setObjectName(QStringLiteral("Lbl") + Name);
    auto *c = new QComboBox(Parent);
    c->setObjectName(Name);
    c->addItems(Items);
    // Starts with no choice, since addItems would otherwise select the first item and GetComboText
    // would store it.
    c->setCurrentIndex(-1);
    l->setBuddy(c);
    row->addWidget(l);
    row->addWidget(c, 1);
    BoxOf(Parent)->addLayout(row);
    AddText(l, Caption);
    return c;
}

QLineEdit *TAdmin_SettingTab::AddEdit(QWidget *Parent, const QString &Name, TBiText Caption, QLineEdit *Edit)
{
    auto *row = new QHBoxLayout();
    auto *l = new QLabel(Parent);
    l->setObjectName(QStringLiteral("Lbl") + Name);
    // A caller can pass an edit of its own kind, which is moved under Parent and named like the
    // rest; null makes the usual TMyEdit.
    QLineEdit *e = Edit ? Edit : new TMyEdit(Parent);
    e->setParent(Parent);
    e->setObjectName(Name);
    l->setBuddy(e);
    row->addWidget(l);
    row->addWidget(e, 1);
    BoxOf(Parent)->addLayout(row);
    AddText(l, Caption);
    return e;
}

// ---------------------------------------------------------------------------------
// The window

namespace {

const TBiText kWindowTitle{"Settings", "الاعدادات"};
const TBiText kSave{"Save", "حفظ"};
const TBiText kCancel{"Cancel", "الغاء الأمر"};
const TBiText kNotSaved{"The settings were not saved.", "لم يتم حفظ الاعدادات."};
const TBiText kSheetFailed{"The sheet \"%1\" could not check its values: the settings were not saved.",
                           "تعذر التحقق من قيم صفحة \"%1\": لم يتم حفظ الاعدادات."};

QString BiText(TLangOption Lang, TBiText T)
{
    return QString::fromUtf8(Lang == loArabic ? T.Arabic : T.Latin);
}

} // namespace

TAdmin_FrmSettings::TAdmin_FrmSettings(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettings"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    auto *body = new QHBoxLayout();
    CmbTabs = new QListWidget(ClientArea());
    CmbTabs->setObjectName(QStringLiteral("CmbTabs"));
    CmbTabs->setFixedWidth(190);
    Pgc = new QStackedWidget(ClientArea());
    Pgc->setObjectName(QStringLiteral("Pgc"));
    body->addWidget(CmbTabs);
    body->addWidget(Pgc, 1);
    v->addLayout(body, 1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setAutoDefault(false);
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    row->addWidget(BtnSave);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    resize(860, 560);
}

TAdmin_FrmSettings::~TAdmin_FrmSettings() = default;

void TAdmin_FrmSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9008;
    ADesignLang = loLatin;
}

const TSettingSheetRegistry &TAdmin_FrmSettings::GetSheetClasses()
{
    return SettingsSheets();
}

void TAdmin_FrmSettings::FormCreate()
{
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(CmbTabs, &QListWidget::currentRowChanged, this, [this] { CmbTabsClick(); });
    // Runs before the sheets are listed, so its loop over them finds nothing and only the window's
    // title and buttons get their texts.
    LangChanged();

    FCallBack = nullptr;
    Oldts = nullptr;
    SubFormsList = &GetSheetClasses();
    if (SubFormsList->Count() == 0)
        return;
    // Every opening starts again from the settings the program holds.
    WS.Clear();
    if (AppBaseHelper) {
        TSimpleStringList &s = AppBaseHelper->Settings();
        // The sheets change this copy and not the program's own list, so closing without saving
        // leaves the program's settings as they were.
        for (int i = 0; i < s.Count(); ++i)
            WS.AddData(s.Names(i) + QLatin1Char('=') + s.ValueFromIndex(i), s.GetData(i));
    }
    // Rows are added before their FDataList entries exist; the flag keeps CmbTabsClick from acting
    // on a half-built list.
    FSyncingList = true;
    int n = 0;
    // Each class gives one row, one page and one FDataList entry in the same order, so a row
    // number indexes all three. FForm stays empty until the row is chosen.
    for (const TSettingSheetClass &c : SubFormsList->Classes()) {
        TSettingData d;
        d.FClass = c;
        CmbTabs->addItem(SheetCaption(c, FLang));
        auto *page = new QWidget(Pgc);
        page->setObjectName(QStringLiteral("Sheet%1").arg(++n));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        Pgc->addWidget(page);
        d.FTab = page;
        FDataList.push_back(d);
    }
    FSyncingList = false;
    // Set with the flag off, so this choice goes through CmbTabsClick and makes the first sheet.
    CmbTabs->setCurrentRow(0);
}

void TAdmin_FrmSettings::LangChanged()
{
    TBaseForm::LangChanged();
    setWindowTitle(BiText(FLang, kWindowTitle));
    BtnSave->setText(BiText(FLang, kSave));
    BtnCancel->setText(BiText(FLang, kCancel));
    // The sheets listed named in the new language; the chosen one stays.
    for (int i = 0; i < CmbTabs->count() && i < SheetCount(); ++i)
        CmbTabs->item(i)->setText(SheetCaption(FDataList[size_t(i)].FClass, FLang));
}

QString TAdmin_FrmSettings::SheetCaption(const TSettingSheetClass &Class, TLangOption Lang)
{
    const QString registered =
        Class.Caption.Latin ? QString::fromUtf8(Lang == loArabic ? Class.Caption.Arabic : Class.Caption.Latin) : QString();
    // The names are tried in order: the windows list in the given language, then the registered
    // caption, then the bare class name, so a row is not left blank just because the list has no
    // name for it.
    const QString fallback = registered.isEmpty() ? Class.ClassName : registered;
    TCacheListForms *forms = nullptr;
    try {
        forms = dynamic_cast<TCacheListForms *>(CacheManager().GetListByKey(ckForms));
        if (forms && forms->Count() == 0)
            forms->Load();
    } catch (const std::exception &) {
        // No windows list in this program.
        return fallback;
    }
    const int i = forms ? forms->IndexOfClassName(Class.ClassName) : -1;
    if (TCacheListForm *f = i >= 0 ? forms->GetItems(i) : nullptr; f && !f->AL(Lang).isEmpty())
        return f->AL(Lang);
    return fallback;
}

int TAdmin_FrmSettings::IndexOfPage(QWidget *Page) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (FDataList[size_t(i)].FTab == Page)
            return i;
    return -1;
}

void TAdmin_FrmSettings::CmbTabsClick()
{
    if (FSyncingList)
        return;
    const int row = CmbTabs->currentRow();
    if (row < 0 || row >= SheetCount())
        return;
    // Oldts is the page shown last. It is null before the first sheet, which gives -1 here and
    // skips the question about leaving.
    const int old = IndexOfPage(Oldts);
    if (old >= 0 && old != row) {
        TAdmin_SettingTab *shown = FDataList[size_t(old)].FForm;
        if (shown && !shown->CanLeaveSheet()) {
            // The sheet refused to be left, so the list goes back to its row. The flag stops this
            // change from entering the method again.
            FSyncingList = true;
            CmbTabs->setCurrentRow(old);
            FSyncingList = false;
            return;
        }
    }
    TSettingData &d = FDataList[size_t(row)];
    if (!d.FForm) {
        TAdmin_SettingTab *f = nullptr;
        try {
            f = d.FClass.Create ? d.FClass.Create(this) : nullptr;
        } catch (...) {
            f = nullptr;
        }
        // FForm stays empty after a failed creation, so choosing the row later tries again.
        if (!f)
            return;
        // The sheet lives inside its page, without a frame of its own.
        f->setParent(d.FTab, Qt::Widget);
        if (QWidget *tab1 = f->findChild<QWidget *>(QStringLiteral("Tab1")); tab1 && tab1->parentWidget()) {
            QWidget *p = tab1->parentWidget();
            // Centres the control in its parent and keeps its height: 400 wide inside 600 goes to
            // x = 100.
            tab1->move((p->contentsRect().width() - tab1->width()) / 2, tab1->y());
        }
        f->setWindowTitle(QString());
        d.FTab->layout()->addWidget(f);
        d.FForm = f;
        // The list must be handed over before the controls are filled, because Value reads through
        // it and gives empty texts without it.
        f->AssignWorkList(&WS);
        f->PutDataToControls();
        if (AppBaseHelper)
            AppBaseHelper->SkinForm(f);
        // setParent hides a widget, so the sheet has to be shown explicitly.
        f->show();
    }
    Pgc->setCurrentWidget(d.FTab);
    Oldts = d.FTab;
}

void TAdmin_FrmSettings::ChooseSheet(int Index)
{
    CmbTabs->setCurrentRow(Index);
}

TAdmin_SettingTab *TAdmin_FrmSettings::Sheet(int Index) const
{
    // Null for an index out of range and also for a sheet that has not been opened yet, so callers
    // must test the result.
    return Index >= 0 && Index < SheetCount() ? FDataList[size_t(Index)].FForm.data() : nullptr;
}

TAdmin_SettingTab *TAdmin_FrmSettings::SheetByClass(const QString &ClassName) const
{
    for (const TSettingData &d : FDataList)
        if (d.FClass.ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return d.FForm.data();
    return nullptr;
}

void TAdmin_FrmSettings::SheetFailed(int Index, const QString &Why)
{
    const QString caption = Index >= 0 && Index < CmbTabs->count() ? CmbTabs->item(Index)->text() : QString();
    MsgError(BiText(FLang, kSheetFailed).arg(caption) + (Why.isEmpty() ? QString() : QStringLiteral("\\n") + Why));
}

namespace {

// Rethrows the stored exception only to read its text; one not derived from std::exception gives
// an empty text. Raised must hold an exception, which both callers check first.
QString WhatRaised(std::exception_ptr Raised)
{
    try {
        std::rethrow_exception(Raised);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

bool TAdmin_FrmSettings::BtnSaveClick()
{
    // Every sheet that was made, in page order, checks and then writes its controls. A sheet
    // whose check or collection raises stops the save like a failed check: its values were
    // never checked, or reached the list only in part.
    for (int i = 0; i < SheetCount(); ++i) {
        TAdmin_SettingTab *f = FDataList[size_t(i)].FForm;
        // A sheet never opened has no controls to read, and its settings stay in the copy as they
        // were loaded.
        if (!f)
            continue;
        std::exception_ptr raised;
        try {
            if (!f->CheckData())
                return false;
            // Writes only to the copy in memory. If a later sheet fails its check, the values
            // collected so far stay there but nothing has been stored.
            f->GetDataFromControls();
        } catch (...) {
            raised = std::current_exception();
        }
        if (raised) {
            SheetFailed(i, WhatRaised(raised));
            return false;
        }
    }
    // The list and every row the sheets keep elsewhere are saved whole or not at all; the
    // user hears of it only once the transaction has ended.
    bool ok = false;
    int errNo = 0;
    QString errMsg;
    std::exception_ptr raised;
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (e) {
        // The first refusal is what the user is told: a sheet's own guard that gives up
        // rolls back at once, which clears the engine's error.
        ScopedHook<decltype(e->OnError)> firstError;
        firstError.Install(e->OnError, [&](QObject *Sender, int No, const QString &Msg, bool &Cancel) {
            if (errNo == 0 && No != 0) {
                errNo = No;
                errMsg = Msg;
            }
            // The handler installed earlier is still called, so listening here hides no error from
            // it.
            if (const auto &earlier = firstError.Previous())
                earlier(Sender, No, Msg, Cancel);
        });
        TTransactionGuard trans(e);
        try {
            // Once ok is false the remaining sheets are not asked to save and Commit is not
            // reached.
            ok = trans.Ok() && SaveAppSettings(WS);
            for (const TSettingData &d : FDataList)
                if (ok && d.FForm)
                    ok = d.FForm->SaveSheetData() && trans.Ok();
            ok = ok && trans.Commit();
        } catch (...) {
            ok = false;
            raised = std::current_exception();
        }
        // Used when the hook heard nothing. It is read inside the block, before the guard's end
        // can change the engine's error.
        if (errNo == 0) {
            errNo = e->ErrorNo();
            errMsg = e->ErrorMsg();
        }
    }
    if (!ok) {
        // Nothing was stored; the window keeps what was typed, to be saved again.
        if (raised && errNo == 0)
            errMsg = WhatRaised(raised);
        // A missing engine or a lost connection comes first, then a server error with its number,
        // and last the general text with the exception's words, if any.
        if (AppBaseHelper && (!e || !e->Connected() || TAppBaseHelper::IsConnectionError(errNo)))
            MsgError(AppBaseHelper->SaveLostText(errMsg));
        else if (AppBaseHelper && errNo != 0)
            AppBaseHelper->DbMsg(errNo, errMsg);
        else
            MsgError(BiText(FLang, kNotSaved) + (errMsg.isEmpty() ? QString() : QStringLiteral("\\n") + errMsg));
        return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    // From here the data is stored. The sheets finish first, then the program's settings and the
    // callback follow, and close comes last because the window deletes itself on closing.
    for (const TSettingData &d : FDataList)
        if (d.FForm)
            d.FForm->AfterSaveDone();
    if (AppBaseHelper)
        AppBaseHelper->GetSettings();
    if (FCallBack)
        FCallBack();
    TAppBaseEngine::SendAppMsg(2025, 0, 0);
    close();
    return true;
}

void TAdmin_FrmSettings::DoSaveFormStrings()
{
    TBaseForm::DoSaveFormStrings();
    // Only sheets that were opened have a form whose texts can be saved.
    for (const TSettingData &d : FDataList)
        if (d.FForm)
            d.FForm->DoSaveFormStrings();
}

int SettingsMoneyDecimals()
{
    // The documents' helper decides when it exists, then the program's helper, and 2 is used when
    // there is neither.
    if (FDocHelper)
        return FDocHelper->Decimals();
    return AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
}

void RegisterSettingsForm()
{
    RegisterFormClass<TAdmin_FrmSettings>(QStringLiteral("TAdmin_FrmSettings"), true);
    FSetSettingsDoneCallback = [](QWidget *Form, std::function<void()> Done) {
        // A widget of another class is left alone and its Done is dropped. FormCreate clears the
        // callback, so it has to be set after the form was created.
        if (auto *f = qobject_cast<TAdmin_FrmSettings *>(Form))
            f->SetDoneCallback(std::move(Done));
    };
}
