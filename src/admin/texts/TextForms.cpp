/*
 * Windows for editing the program's texts in two languages: window and fixed names, the texts
 * inside a window, and the messages. They share one path: a choice in a combo loads the texts into
 * memory, ShowRows copies them to the grid, an edited cell is written back to memory, and Save
 * hands that memory to the matching save function. FShowing is set while the grid is being filled,
 * so that the program's own changes are not taken for edits. The combos are refilled with their
 * signals blocked, so code that refills one must load the chosen entry itself. An upgrade step
 * that adds message texts is registered here too.
 */
#include "admin/texts/TextForms.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/AdminText.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/forms/FormClasses.h"
#include "foundation/DbObject.h"
#include "stores/StoreDetSerials.h"
#include "foundation/db/MemoryRecordSet.h"

namespace {

// In each pair the Latin text comes first and the Arabic second; AdminText picks one by the
// window's language.
const TBiText TkFormsTitle{"Application Forms", "أسماء الشاشات"};
const TBiText TkNamesTitle{"Application Forms", "مسميات اساسية"};
const TBiText TkCtrlsTitle{"Form Texts", "نصوص الشاشات"};
const TBiText TkMsgsTitle{"Application Messages", "رسائل النظام"};
const TBiText TkSave{"Save", "حفظ"};

QPushButton *TSaveButton(QWidget *Parent)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QStringLiteral("BtnSave"));
    // In a dialog, Qt lets Enter press an auto-default button. With that off, Enter typed while
    // working in the grid does not start a save.
    b->setAutoDefault(false);
    return b;
}

QComboBox *TCombo(QWidget *Parent, const char *Name)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

QTableWidget *TGrid(QWidget *Parent, const char *Name, const QStringList &Columns)
{
    auto *g = new QTableWidget(0, int(Columns.size()), Parent);
    g->setObjectName(QLatin1String(Name));
    g->setHorizontalHeaderLabels(Columns);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected cell starts editing at once, as do a double click and the edit key.
    // Cells that must not change are protected by their item flags, not here.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Refills a combo from an id list, keeping the position it had.
void TFillCombo(QComboBox *C, const TSimpleStringList &L)
{
    // The position is kept, not the id. With position 4 chosen and a new list of three entries,
    // the last one (2) is chosen; a combo that had no choice gets the first entry, and an empty
    // list gives -1.
    const int keep = std::max(0, C->currentIndex());
    // Clearing and adding entries would otherwise fire currentIndexChanged several times and load
    // data for passing choices. The price is that no signal tells of the final choice either.
    const QSignalBlocker quiet(C);
    C->clear();
    for (int i = 0; i < L.Count(); ++i)
        C->addItem(L.Strings(i), L.GetData(i));
    C->setCurrentIndex(C->count() == 0 ? -1 : std::min(keep, C->count() - 1));
}

// The visible modules (with PositiveOnly those above 0, in id order).
void TFillModules(QComboBox *C, bool PositiveOnly)
{
    TSimpleStringList l;
    // The second argument has the opposite sense to PositiveOnly, hence the negation.
    LoadList_Modules(l, !PositiveOnly);
    TFillCombo(C, l);
}

// The windows of the module chosen in Modules.
void TFillForms(QComboBox *Modules, QComboBox *Forms, bool PositiveOnly)
{
    // With no module chosen the list stays empty, so the windows combo is cleared rather than left
    // with the previous module's windows.
    TSimpleStringList l;
    if (Modules->currentIndex() >= 0)
        LoadList_Forms(Modules->currentData().toInt(), l, PositiveOnly);
    TFillCombo(Forms, l);
}

QTableWidgetItem *TItem(const QString &Text, bool Editable)
{
    // A new table item is editable by default, so the flags are always set outright. A read-only
    // cell can still be selected.
    auto *it = new QTableWidgetItem(Text);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editable)
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    return it;
}

QString TCellOf(TMemoryRecordSet *Rs, qint64 Row, int Col)
{
    // A value that is not valid is shown as an empty cell.
    const QVariant v = Rs->GetValue(Row, Col);
    return v.isValid() ? v.toString() : QString();
}

// A failed save is told in one of two ways: the names windows ask for the plain "not saved"
// message, the texts and messages windows for the database error. Without the helper nothing is
// said, but the callers still return the result.
void TSaidSaved(bool Ok, bool NotSavedMessage)
{
    if (!AppBaseHelper)
        return;
    if (Ok)
        AppBaseHelper->Msg_Saved();
    else if (NotSavedMessage)
        AppBaseHelper->Msg_NotSaved();
    else
        AppBaseHelper->DbMsgError();
}

} // namespace

// ---------------------------------------------------------------------------------
// Window names and fixed names

TAdmin_FrmForms::TAdmin_FrmForms(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmForms"));
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    cmbModuls = TCombo(ClientArea(), "cmbModuls");
    v->addWidget(cmbModuls);
    GridForms = TGrid(ClientArea(), "GridForms",
                     {QStringLiteral("Latin Name"), QStringLiteral("Arabic Name"), QStringLiteral("ID")});
    v->addWidget(GridForms, 1);
    BtnSave = TSaveButton(ClientArea());
    v->addWidget(BtnSave, 0, Qt::AlignTrailing);
    resize(620, 480);
}

TAdmin_FrmForms::~TAdmin_FrmForms() = default;

void TAdmin_FrmForms::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9002;
    ADesignLang = loLatin;
}

// The fixed names window reuses the layout, grid and editing of the window names form. It differs
// in its ids, its title and the three functions that fill the combo, load the rows and save them.
void TAdmin_FrmAdminNames::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9025;
    ADesignLang = loLatin;
}

void TAdmin_FrmForms::FormCreate()
{
    connect(cmbModuls, &QComboBox::currentIndexChanged, this, [this] { ChooseKey(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    // The guard keeps out the filling done by ShowRows, a missing record set and the read-only ID
    // column. What remains is an edit in column 0 or 1, which have the same numbers in the grid
    // and in the record set. The row is marked as changed along with the new value.
    connect(GridForms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *It) {
        if (FShowing || !FData || It->row() >= FData->RowCount() || It->column() > 1)
            return;
        FData->SetValue(It->row(), It->column(), It->text());
        FData->SetChanged(It->row(), true);
    });
    // LangChanged fills the combo silently, so the first entry's rows have to be loaded by the
    // explicit ChooseKey after it. The other way round, ChooseKey would find an empty combo.
    LangChanged();
    ChooseKey();
}

void TAdmin_FrmForms::LangChanged()
{
    TBaseForm::LangChanged();
    // The class is shared, so the title depends on whether this object is really the fixed names
    // window.
    setWindowTitle(AdminText(FLang, qobject_cast<TAdmin_FrmAdminNames *>(this) ? TkNamesTitle : TkFormsTitle));
    BtnSave->setText(AdminText(FLang, TkSave));
    // Only the combo is refilled. Its signals are blocked, so the rows in the grid and any unsaved
    // edits stay as they are.
    LoadMainList();
}

void TAdmin_FrmForms::LoadMainList()
{
    TSimpleStringList l;
    // The same list that TFillModules gives with PositiveOnly off. ChooseKey loads rows only for
    // keys above 0.
    LoadList_Modules(l, true);
    TFillCombo(cmbModuls, l);
}

void TAdmin_FrmForms::LoadData(int Key)
{
    FData = LoadFormsData(Key);
}

bool TAdmin_FrmForms::DoSave()
{
    return SaveFormsData(FData.get());
}

void TAdmin_FrmAdminNames::LoadMainList()
{
    TSimpleStringList l;
    LoadList_MainNames(l);
    TFillCombo(cmbModuls, l);
}

void TAdmin_FrmAdminNames::LoadData(int Key)
{
    FData = LoadList_Names(Key);
}

bool TAdmin_FrmAdminNames::DoSave()
{
    // The chosen list's key goes along with the rows here, while the window names are saved from
    // the rows alone.
    return SaveList_Names(FData.get(), FKey);
}

void TAdmin_FrmForms::ChooseKey()
{
    // The old rows are dropped first, so a key of 0 or below, or no choice at all, leaves an empty
    // grid and nothing to save. Edits not yet saved for the previous key are lost here.
    FData.reset();
    FKey = cmbModuls->currentIndex() >= 0 ? cmbModuls->currentData().toInt() : 0;
    if (FKey > 0)
        LoadData(FKey);
    ShowRows();
}

void TAdmin_FrmForms::ShowRows()
{
    // Each setItem below can raise itemChanged. Without this flag, filling the grid would mark
    // every row as changed.
    FShowing = true;
    const int n = FData ? int(FData->RowCount()) : 0;
    GridForms->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        GridForms->setItem(r, 0, TItem(TCellOf(FData.get(), r, 0), true));
        GridForms->setItem(r, 1, TItem(TCellOf(FData.get(), r, 1), true));
        // The number is padded to four digits: 25 is shown as WND0025 and 9002 as WND9002. It is
        // for display only; the record set keeps the plain number.
        GridForms->setItem(
            r, 2, TItem(QStringLiteral("WND%1").arg(TCellOf(FData.get(), r, 2).toInt(), 4, 10, QLatin1Char('0')), false));
    }
    FShowing = false;
}

bool TAdmin_FrmForms::BtnSaveClick()
{
    // With no rows loaded the save is not tried, and the user gets the "not saved" message.
    const bool ok = FData && DoSave();
    TSaidSaved(ok, true);
    return ok;
}

// ---------------------------------------------------------------------------------
// Window texts

TAdmin_FrmControls::TAdmin_FrmControls(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmControls"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout();
    cmbModuls = TCombo(ClientArea(), "cmbModuls");
    cmbForms = TCombo(ClientArea(), "cmbForms");
    top->addWidget(cmbModuls, 1);
    top->addWidget(cmbForms, 2);
    v->addLayout(top);
    Grid1 = TGrid(ClientArea(), "Grid1",
                 {QStringLiteral("No"), QStringLiteral("Id"), QStringLiteral("Latin Text"),
                  QStringLiteral("Arabic Text")});
    // The grid's key presses pass through eventFilter first, which is how Ctrl+Delete is caught.
    Grid1->installEventFilter(this);
    v->addWidget(Grid1, 1);
    BtnSave = TSaveButton(ClientArea());
    v->addWidget(BtnSave, 0, Qt::AlignTrailing);
    resize(720, 520);
}

void TAdmin_FrmControls::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9003;
    ADesignLang = loLatin;
}

void TAdmin_FrmControls::FormCreate()
{
    // Refilling the windows combo raises no signal, so a new module needs both calls: first its
    // windows, then the texts of the window now chosen.
    connect(cmbModuls, &QComboBox::currentIndexChanged, this, [this] {
        FillForms();
        ChooseForm();
    });
    connect(cmbForms, &QComboBox::currentIndexChanged, this, [this] { ChooseForm(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(Grid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *It) { CellEdited(It->row(), It->column()); });
    setWindowTitle(AdminText(FLang, TkCtrlsTitle));
    BtnSave->setText(AdminText(FLang, TkSave));
    // The order matters: the windows depend on the chosen module, and the texts on the chosen
    // window.
    FillModules(false);
    FillForms();
    ChooseForm();
}

void TAdmin_FrmControls::FillModules(bool PositiveOnly)
{
    TFillModules(cmbModuls, PositiveOnly);
}

void TAdmin_FrmControls::FillForms()
{
    TFillForms(cmbModuls, cmbForms, true);
}

void TAdmin_FrmControls::ChooseForm()
{
    // -1 stands for no window, which also makes BtnSaveClick refuse to save.
    FFormId = cmbForms->currentIndex() >= 0 ? cmbForms->currentData().toInt() : -1;
    if (FFormId >= 0) {
        // Three lists are filled: the names, which give the grid its rows, and the texts in each
        // language, looked up by name. Arabic comes before Latin in this call, the reverse of the
        // grid's columns.
        LoadFormCtrlText(FFormId, Names, ArabicTexts, LatinTexts);
    } else {
        Names.Clear();
        ArabicTexts.Clear();
        LatinTexts.Clear();
    }
    ShowRows();
}

void TAdmin_FrmControls::ShowRows()
{
    FShowing = true;
    Grid1->setRowCount(Names.Count());
    for (int r = 0; r < Names.Count(); ++r) {
        const QString name = Names.Strings(r);
        // The first column is a running number from 1, worked out afresh each time, so it closes
        // up after a row is deleted. Only the two text columns can be edited.
        Grid1->setItem(r, 0, TItem(QString::number(r + 1), false));
        Grid1->setItem(r, 1, TItem(name, false));
        Grid1->setItem(r, 2, TItem(LatinTexts.Values(name), true));
        Grid1->setItem(r, 3, TItem(ArabicTexts.Values(name), true));
    }
    FShowing = false;
}

void TAdmin_FrmControls::CellEdited(int Row, int Col)
{
    // Column 2 goes to the Latin list and column 3 to the Arabic one, under the name on that row.
    // The change stays in memory until Save.
    if (FShowing || Row < 0 || Row >= Names.Count() || (Col != 2 && Col != 3))
        return;
    (Col == 2 ? LatinTexts : ArabicTexts).SetValues(Names.Strings(Row), Grid1->item(Row, Col)->text());
}

void TAdmin_FrmControls::DeleteCurrentRow()
{
    const int row = Grid1->currentRow();
    if (row < 0 || row >= Names.Count())
        return;
    // The name is taken before the row is deleted, because afterwards the same index belongs to
    // the next row. Both languages are then set to an empty text under that name, and nothing is
    // stored before Save.
    const QString name = Names.Strings(row);
    Names.Delete(row);
    ArabicTexts.SetValues(name, QString());
    LatinTexts.SetValues(name, QString());
    ShowRows();
}

bool TAdmin_FrmControls::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Grid1 && Event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // Delete alone is left to the grid; only with Ctrl does it remove the row. Returning true
        // stops the grid from handling the key as well.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            DeleteCurrentRow();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

bool TAdmin_FrmControls::BtnSaveClick()
{
    // Only the two text lists are passed on, so a deleted row reaches the save through what
    // DeleteCurrentRow did to them.
    const bool ok = FFormId >= 0 && SaveFormCtrlText(FFormId, ArabicTexts, LatinTexts);
    TSaidSaved(ok, false);
    return ok;
}

void TAdmin_FrmControls::LangChanged()
{
    TBaseForm::LangChanged();
    setWindowTitle(AdminText(FLang, TkCtrlsTitle));
    BtnSave->setText(AdminText(FLang, TkSave));
    if (!cmbModuls->count())
        return;
    // Both combos stay silent during the refill, so ChooseForm does not run and texts edited but
    // not saved are not replaced.
    const QSignalBlocker a(cmbModuls);
    const QSignalBlocker b(cmbForms);
    FillModules(true);
    FillForms();
}

// ---------------------------------------------------------------------------------
// Messages

TAdmin_FrmMessages::TAdmin_FrmMessages(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmMessages"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout();
    cmbModuls = TCombo(ClientArea(), "cmbModuls");
    cmbForms = TCombo(ClientArea(), "cmbForms");
    top->addWidget(cmbModuls, 1);
    top->addWidget(cmbForms, 2);
    v->addLayout(top);
    GridForms = TGrid(ClientArea(), "GridForms",
                     {QStringLiteral("Latin Name"), QStringLiteral("Arabic Name"), QStringLiteral("ID")});
    // The grid keeps its left-to-right column order even when the interface runs from right to
    // left.
    GridForms->setLayoutDirection(Qt::LeftToRight);
    v->addWidget(GridForms, 1);
    BtnSave = TSaveButton(ClientArea());
    v->addWidget(BtnSave, 0, Qt::AlignTrailing);
    resize(720, 520);
}

TAdmin_FrmMessages::~TAdmin_FrmMessages() = default;

void TAdmin_FrmMessages::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9004;
    ADesignLang = loLatin;
}

void TAdmin_FrmMessages::FormCreate()
{
    connect(cmbModuls, &QComboBox::currentIndexChanged, this, [this] {
        FillForms();
        ChooseForm();
    });
    connect(cmbForms, &QComboBox::currentIndexChanged, this, [this] { ChooseForm(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(GridForms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *It) {
        if (FShowing || !FData || It->row() >= FData->RowCount() || It->column() > 1)
            return;
        // Leaving a cell with the same text does not mark its row as changed.
        if (TCellOf(FData.get(), It->row(), It->column()) == It->text())
            return;
        FData->SetValue(It->row(), It->column(), It->text());
        FData->SetChanged(It->row(), true);
    });
    setWindowTitle(AdminText(FLang, TkMsgsTitle));
    BtnSave->setText(AdminText(FLang, TkSave));
    FillModules(false);
    FillForms();
    ChooseForm();
}

void TAdmin_FrmMessages::FillModules(bool PositiveOnly)
{
    TFillModules(cmbModuls, PositiveOnly);
}

void TAdmin_FrmMessages::FillForms()
{
    // Window 0, the general messages, is listed too; the first window is chosen.
    cmbForms->setCurrentIndex(-1);
    // Dropping the choice first makes TFillCombo start from position 0, instead of keeping the
    // position held in the previous module. If a window was chosen, that also runs ChooseForm once
    // with no window, which empties the grid until the caller loads the new one.
    TFillForms(cmbModuls, cmbForms, false);
}

void TAdmin_FrmMessages::ChooseForm()
{
    // Window 0 is a real choice here, so only a negative id means that none is chosen.
    FFormId = cmbForms->currentIndex() >= 0 ? cmbForms->currentData().toInt() : -1;
    FData.reset();
    if (FFormId >= 0)
        FData = LoadMsgsData(FFormId);
    ShowRows();
}

void TAdmin_FrmMessages::ShowRows()
{
    FShowing = true;
    const int n = FData ? int(FData->RowCount()) : 0;
    GridForms->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        GridForms->setItem(r, 0, TItem(TCellOf(FData.get(), r, 0), true));
        GridForms->setItem(r, 1, TItem(TCellOf(FData.get(), r, 1), true));
        // The message's key is text, shown as it is and read-only. The alignment is set before the
        // item joins the grid and is fixed to the left.
        auto *key = TItem(TCellOf(FData.get(), r, 2), false);
        key->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        GridForms->setItem(r, 2, key);
    }
    FShowing = false;
}

bool TAdmin_FrmMessages::BtnSaveClick()
{
    const bool ok = FData && SaveMsgsData(FData.get(), FFormId);
    TSaidSaved(ok, false);
    return ok;
}

void TAdmin_FrmMessages::LangChanged()
{
    TBaseForm::LangChanged();
    setWindowTitle(AdminText(FLang, TkMsgsTitle));
    BtnSave->setText(AdminText(FLang, TkSave));
    if (!cmbModuls->count())
        return;
    // The message rows are not loaded again, so unsaved edits outlast a change of language.
    const QSignalBlocker quiet(cmbModuls);
    FillModules(true);
}

bool UpgradeMessageTexts(TDbObject *Db)
{
    const QString sql = MakeDbPartSql(QStringLiteral("seed/14_message_texts.sql"));
    // An empty script counts as a failure rather than as nothing to do, so the step cannot report
    // success without having run anything.
    if (!Db || sql.isEmpty())
        return false;
    // Both signs are needed for success: a result that is not negative and no error left on the
    // database object.
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void registerTextForms()
{
    // The texts of the messages the program names, added to a company made before them.
    UpgradeSteps::Register(QStringLiteral("TAdmin_FrmMessages.UpgradeMessageTexts"), [] {
        TDbObject db(WorkDbEngine);
        // The texts were read at log-in: read again, so that this run shows the new ones.
        if (!UpgradeMessageTexts(&db))
            return false;
        // Done only after the script has succeeded; a failed step returns before this and leaves
        // the texts in memory as they were.
        if (AppBaseHelper)
            AppBaseHelper->LoadDbStrings();
        return true;
    });
    RegisterFormClass<TAdmin_FrmForms>(QStringLiteral("TAdmin_FrmForms"), false);
    // TAdmin_FrmForms is named here as well, the class whose window and editing this one reuses.
    RegisterFormClass<TAdmin_FrmAdminNames>(QStringLiteral("TAdmin_FrmAdminNames"), false,
                                            QStringLiteral("TAdmin_FrmForms"));
    RegisterFormClass<TAdmin_FrmControls>(QStringLiteral("TAdmin_FrmControls"), false);
    RegisterFormClass<TAdmin_FrmMessages>(QStringLiteral("TAdmin_FrmMessages"), false);
}
