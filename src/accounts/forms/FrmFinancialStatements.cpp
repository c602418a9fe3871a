/*
 * Lets the user keep a table of financial statements and the ordered items that make up each one.
 * Three windows work in a chain: the statements window edits the records and opens the items
 * window by statement id, and that one opens the item editor for a new or existing item. An item
 * sums either accounts (ItemType 1) or a run of the items before it (ItemType 2), so its position
 * matters. The items window holds the list in memory, derives the sums and underlines from it
 * after changes, and writes it to the database only on Save. The item editor works on a copy and
 * writes back on OK.
 */
#include "accounts/forms/FrmFinancialStatements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "accounts/AccForward.h"
#include "accounts/AccountsEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractQuery.h"
#include "stores/forms/StoreFormTexts.h"

// The windows open the item editor through this replaceable function, not by a direct call. It
// returns true only when the item was accepted, and AddItem and EditItem do nothing when it is
// empty.
std::function<bool(QWidget *, TFinanStatementItem &, const QStringList &)> FEditStatementItem =
    [](QWidget *Parent, TFinanStatementItem &Item, const QStringList &Names) {
        return ShowFinancialStatementItem(Parent, Item, Names);
    };
// The same kind of hook for opening a statement's items; BtnDetailsClick tests it before the call.
std::function<void(QWidget *, quint32)> FShowStatementDetails = [](QWidget *Parent, quint32 Id) {
    ShowFinancialStatementDetails(Parent, Id);
};

namespace {

// Adds one row to a grid layout, the label in column 0 and the editor in column 1, and hands the
// label back through the reference parameter. The object names matter: the LoadFormStrings tables
// use the same names as keys for the captions.
template <class E>
E *fsLabeled(QGridLayout *G, QWidget *Parent, int Row, const char *Name, QLabel *&Label, const char *LabelName,
             int MaxLength)
{
    Label = new QLabel(Parent);
    Label->setObjectName(QLatin1String(LabelName));
    auto *e = new E(Parent);
    e->setObjectName(QLatin1String(Name));
    // The length limit is compiled in only for editor types that have setMaxLength. A QComboBox
    // has none, so its callers pass 0, which for a text editor would mean that no limit is set.
    if constexpr (requires { e->setMaxLength(MaxLength); }) {
        if (MaxLength > 0)
            e->setMaxLength(MaxLength);
    }
    Label->setBuddy(e);
    G->addWidget(Label, Row, 0);
    G->addWidget(e, Row, 1);
    return e;
}

QPushButton *fsButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    // Inside a dialog Qt lets Enter press an auto-default button, so typing Enter in a field could
    // trigger one of these by accident.
    b->setAutoDefault(false);
    return b;
}

// Makes a grid with one column for each width, a heading row and one body row. The column count is
// set first because the widths are then assigned by column index.
TCustomVStringGrid *fsGrid(QWidget *Parent, const char *Name, const QList<int> &Widths)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QLatin1String(Name));
    g->SetColCount(int(Widths.size()));
    g->SetFixedCols(0);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    for (int i = 0; i < Widths.size(); ++i)
        g->Columns()->Items(i)->SetWidth(Widths[i]);
    return g;
}

// The item's name in the language asked for, or in the other language when that one is empty. With
// only a Latin name typed, the Arabic display shows the Latin one; the result is empty only when
// both are.
QString fsName(const TFinanStatementItem &It, TLangOption Lang)
{
    const QString n = Lang == loArabic ? It.ItemNames.A() : It.ItemNames.L();
    return n.isEmpty() ? (Lang == loArabic ? It.ItemNames.L() : It.ItemNames.A()) : n;
}

} // namespace

// ---- the statements window -------------------------------------------------------------------

TAcc_FrmFinancialStatements::TAcc_FrmFinancialStatements(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmFinancialStatements"));
    setWindowTitle(QStringLiteral("القوائم المالية"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = fsLabeled<TMyEdit>(g, GroupBox1, 0, "EdtCode", Label1, "Label1", 30);
    EdtNameA = fsLabeled<TMyEdit>(g, GroupBox1, 1, "EdtNameA", Label2, "Label2", 100);
    EdtNameL = fsLabeled<TMyEdit>(g, GroupBox1, 2, "EdtNameL", Label3, "Label3", 100);
    for (TMyEdit *e : {EdtNameA, EdtNameL})
        e->setMinimumWidth(260);
    ChkSystem = new QCheckBox(GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    g->addWidget(ChkSystem, 3, 1);
    BtnDetails = fsButton(GroupBox1, "BtnDetails");
    g->addWidget(BtnDetails, 4, 1);
    QObject::connect(BtnDetails, &QPushButton::clicked, this, [this] { BtnDetailsClick(); });
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // The numbers are field positions in the statements table: 1 code, 2 Arabic name, 3 Latin
    // name, 4 system mark. Field 0 is the id, which is not shown but is read in BtnDetailsClick.
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    Bounder1->AddItem(ChkSystem, 4);
    SetBounder(Bounder1);
}

void TAcc_FrmFinancialStatements::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 115;
    ADesignLang = loLatin;
}

void TAcc_FrmFinancialStatements::LangChanged()
{
    TFrmSingleTable::LangChanged();
}

void TAcc_FrmFinancialStatements::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Financial Statements", "القوائم المالية"},
                    {"GroupBox1", "Statement", "القائمة"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"ChkSystem", "System", "نظام"},
                    {"BtnDetails", "Statement items", "بنود القائمة"}});
    TFrmSingleTable::LoadFormStrings();
}

void TAcc_FrmFinancialStatements::FormCreate()
{
    TFrmSingleTable::FormCreate();
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    SetBasicData(Table1, EdtCode, 1);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    // Only a successful open enables the binding and shows a record, starting at the last one when
    // the table has rows. The record status below is refreshed in both cases.
    if (FEngine.OpenTable_FinancialStatements(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        Bounder1->PutData();
        RefreshCode();
    }
    ShowRecordStatus();
}

// Describes the first three report columns. The captions come from the window's labels, so they
// follow its current language, and the field index is one more than the column because field 0 is
// the id.
void TAcc_FrmFinancialStatements::GetRepData(QList<TRepColumn> &Cols)
{
    const QLabel *labels[] = {Label1, Label2, Label3};
    const int widths[] = {20, 40, 40};
    // Both limits are needed: the label and width arrays have three entries, while the list passed
    // in may be shorter or longer.
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = 3;
        Cols[i].Caption = labels[i]->text();
    }
}

// A ticked System box stops the deletion with a warning before the base class is reached; other
// records go through the normal delete.
bool TAcc_FrmFinancialStatements::DoDelete()
{
    if (ChkSystem->isChecked()) {
        MsgWarn(FormMsg(this, QStringLiteral("MsgCantDelSystem"), "A system record cannot be deleted",
                        "لا يمكن حذف سجل من سجلات النظام"));
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

// A new record has no stored id for items to belong to, so nothing opens until a saved record is
// current. An id of 0 is treated as no record too.
void TAcc_FrmFinancialStatements::BtnDetailsClick()
{
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return;
    const quint32 id = Table1->GetFieldValue(0).toUInt();
    if (id && FShowStatementDetails)
        FShowStatementDetails(this, id);
}

// ---- the statement window --------------------------------------------------------------------

TAcc_FrmFinancialStatement::TAcc_FrmFinancialStatement(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmFinancialStatement"));
    auto *l = new QVBoxLayout(ClientArea());
    Grid1 = fsGrid(ClientArea(), "Grid1", {50, 260, 110, 110, 160});
    l->addWidget(Grid1, 1);
    auto *buttons = new QHBoxLayout;
    BtnAdd = fsButton(ClientArea(), "BtnAdd");
    BtnDelete = fsButton(ClientArea(), "BtnDelete");
    BtnSave = fsButton(ClientArea(), "BtnSave");
    BtnClose = fsButton(ClientArea(), "BtnClose");
    for (QPushButton *b : {BtnAdd, BtnDelete, BtnSave})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    l->addLayout(buttons);
    resize(760, 420);
    for (int c : {gcDetail, gcTotal})
        Grid1->Columns()->Items(c)->SetAlignment(vcaRightJustify);
    // The grid's cell texts are fetched from FItems while painting, so a change to the items needs
    // a repaint, not a refill of cells.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { GetCellText(ACol, ARow, Text); };
    Grid1->OnDrawCell = [this](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr,
                               bool &) {
        // Grid row r shows FItems[r - 1]. The test leaves out the heading, the blank row of an
        // empty statement and the columns that hold no values.
        if (ARow < 1 || ARow > int(FItems.size()) || (ACol != gcDetail && ACol != gcTotal))
            return;
        if (FItems[ARow - 1]->DemoValue < 0)
            Attr->FontColor = Qt::red;
    };
    // A line under the value cells of the item before a sum of items.
    Grid1->AfterDrawCell = [this](QObject *, int ACol, int ARow, QPainter *Canvas, const QRect &Rect,
                                  TVGridDrawState) {
        if (ARow < 1 || ARow > int(FItems.size()) || (ACol != gcDetail && ACol != gcTotal))
            return;
        // UnderLine belongs to the item above the sum, not to the sum itself, so the line falls
        // between the last summed value and the result.
        if (FItems[ARow - 1]->UnderLine != 1 || !Canvas)
            return;
        Canvas->save();
        Canvas->setPen(QPen(Qt::black, 1));
        // The line is inset by 3 pixels on each side and from the bottom: a cell spanning 100 to
        // 209 gets a line from 103 to 206. Saving and restoring the painter keeps the black pen
        // from leaking into later drawing.
        const int y = Rect.bottom() - 3;
        Canvas->drawLine(Rect.left() + 3, y, Rect.right() - 3, y);
        Canvas->restore();
    };
    // The current row may be the blank one; EditItem checks the range itself.
    Grid1->OnDblClick = [this](QObject *) { EditItem(Grid1->CurrentRow()); };
    QObject::connect(BtnAdd, &QPushButton::clicked, this, [this] { AddItem(); });
    QObject::connect(BtnDelete, &QPushButton::clicked, this, [this] { DeleteItem(); });
    QObject::connect(BtnSave, &QPushButton::clicked, this, [this] { SaveItems(); });
    QObject::connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TAcc_FrmFinancialStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 116;
    ADesignLang = loLatin;
}

void TAcc_FrmFinancialStatement::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Financial Statement", "القائمة المالية"},
                    {"BtnAdd", "Add item", "إضافة بند"},
                    {"BtnDelete", "Delete last item", "حذف آخر بند"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnClose", "Close", "إغلاق"}});
    // The grid headings are not in the table above, so they are set separately and must be set
    // again whenever the texts are loaded.
    SetCaptions();
    TBaseForm::LoadFormStrings();
}

// FItemNames holds names already picked for one language, so the refresh must rebuild them as well
// as repaint.
void TAcc_FrmFinancialStatement::LangChanged()
{
    TBaseForm::LangChanged();
    RefreshGrid();
}

void TAcc_FrmFinancialStatement::SetCaptions()
{
    const bool ar = FLang == loArabic;
    Grid1->SetColsCaptions(ar ? QStringList{QStringLiteral("م"), QStringLiteral("البند"), QStringLiteral("جزئي"),
                                            QStringLiteral("كلي"), QStringLiteral("الوصف")}
                              : QStringList{QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Detail"),
                                            QStringLiteral("Total"), QStringLiteral("Description")});
    Grid1->update();
}

// Loads the statement's items and remembers the id, which SaveItems later writes under. It has to
// run before the window is used for editing.
void TAcc_FrmFinancialStatement::SetStatementId(quint32 Id)
{
    FStatementId = Id;
    FEngine.LoadStatementDetails(Id, FItems);
    RefreshGrid();
}

// Formats a value in the accounting manner: 0 gives an empty text, 1200 gives "1200" and -250
// gives "(250)".
QString TAcc_FrmFinancialStatement::ValueText(int Value)
{
    if (Value == 0)
        return QString();
    // The value is widened before its sign is changed, because the lowest int has no positive
    // counterpart in int: -2147483648 correctly gives "(2147483648)".
    if (Value < 0)
        return QStringLiteral("(%1)").arg(-qint64(Value));
    return QString::number(Value);
}

// Fills the list of each sum of items afresh from SummedItems and leaves sums of accounts alone.
// AccList thus means two things: chosen account ids for ItemType 1, derived item numbers for
// ItemType 2. It is dereferenced here, so a sum item in FItems must own a list.
void TAcc_FrmFinancialStatement::RebuildSums()
{
    for (int i = 0; i < int(FItems.size()); ++i) {
        TFinanStatementItem &it = *FItems[i];
        if (it.ItemType != 2)
            continue;
        it.AccList->clear();
        for (int k : SummedItems(FItems, i))
            it.AccList->push_back(quint32(k));
    }
}

// Brings the derived data and the display in line with FItems. It runs after a load, an add, an
// edit, a delete, a completed save attempt and a change of language; new code that changes the
// items should call it too.
void TAcc_FrmFinancialStatement::RefreshGrid()
{
    RebuildSums();
    FItemNames.clear();
    for (const auto &it : FItems)
        FItemNames << fsName(*it, FLang);
    // One row is for the headings and at least one for the body: no items give 2 rows, five items
    // give 6.
    Grid1->SetRowCount(std::max(1, int(FItems.size())) + 1);
    Grid1->update();
    Grid1->viewport()->update();
}

// Supplies the text of one cell. The value appears in just one of the two value columns: Detail
// when ItemLocation is 1, Total when it is 2.
void TAcc_FrmFinancialStatement::GetCellText(int ACol, int ARow, QString &Text)
{
    Text.clear();
    if (ARow < 1 || ARow > int(FItems.size()))
        return;
    const int i = ARow - 1;
    const TFinanStatementItem &it = *FItems[i];
    switch (ACol) {
    case gcIdx:
        Text = QString::number(it.ItemIdx);
        break;
    case gcName:
        Text = fsName(it, FLang);
        break;
    case gcDetail:
        if (it.ItemLocation == 1)
            Text = ValueText(it.DemoValue);
        break;
    case gcTotal:
        if (it.ItemLocation == 2)
            Text = ValueText(it.DemoValue);
        break;
    case gcDiscrip:
        Text = SummedItemsText(FItems, i);
        break;
    default:
        break;
    }
}

// Lets the user fill in a new item and appends it at the end. The item starts as a sum of
// accounts, shown in the Total column with its sign unchanged, and its position is the current
// count plus one.
void TAcc_FrmFinancialStatement::AddItem()
{
    TFinanStatementItem item;
    item.ItemIdx = quint8(FItems.size() + 1);
    item.ItemLocation = 2;
    item.ItemType = 1;
    item.UnderLine = 0;
    item.ValueSgn = 1;
    // The editor writes the chosen account ids through this pointer on OK, so the list must exist
    // before the editor opens.
    item.AccList = std::make_unique<std::vector<quint32>>();
    // The editor works on the local item, so cancelling leaves FItems untouched.
    if (!FEditStatementItem || !FEditStatementItem(this, item, FItemNames))
        return;
    // The stored item gets its own copy of the account ids, since the local item and its list go
    // away when this method returns.
    auto added = NewFinanStatementItem(0);
    CopyFinanStatementItem(item, *added);
    *added->AccList = *item.AccList;
    // This must come before the push, while back() is still the item that will stand above the new
    // one. It is underlined only when the new item is a sum of items.
    if (!FItems.empty())
        FItems.back()->UnderLine = added->ItemType == 2 ? 1 : 0;
    FItems.push_back(std::move(added));
    RefreshGrid();
}

// Edits the stored item in place; the editor writes to it only on OK. Row counts from 1, so rows
// outside the items, the blank one included, are ignored.
void TAcc_FrmFinancialStatement::EditItem(int Row)
{
    if (Row < 1 || Row > int(FItems.size()) || !FEditStatementItem)
        return;
    const int i = Row - 1;
    if (!FEditStatementItem(this, *FItems[i], FItemNames))
        return;
    // The edit may have switched the item between the two kinds of sum, which decides the line
    // under the item above. The first item has none above it.
    if (i > 0)
        FItems[i - 1]->UnderLine = FItems[i]->ItemType == 2 ? 1 : 0;
    RefreshGrid();
}

// Only the last item can go. An item refers only to items before it, so removing the last leaves
// the other positions and sums valid.
void TAcc_FrmFinancialStatement::DeleteItem()
{
    if (FItems.empty())
        return;
    FItems.pop_back();
    RefreshGrid();
}

// Checks the list, derives the underlines and sums again and writes the whole list under the
// current statement id. It returns false, after a message, when the list is empty, when it starts
// with a sum of items or when the engine fails to save.
bool TAcc_FrmFinancialStatement::SaveItems()
{
    if (FItems.empty()) {
        MsgError(FormMsg(this, QStringLiteral("FsNoItems"), "The statement has no items",
                         "لا توجد بنود في القائمة"));
        return false;
    }
    // The underlines are worked out from nothing so that no old mark survives. Item types 1, 1, 2
    // end up with UnderLine 0, 1, 0.
    for (auto &it : FItems)
        it->UnderLine = 0;
    if (FItems.front()->ItemType == 2) {
        MsgError(FormMsg(this, QStringLiteral("FsFirstItemAcc"), "The first item must be a sum of accounts",
                         "يجب أن يكون البند الأول مجموع حسابات"));
        return false;
    }
    for (std::size_t i = 1; i < FItems.size(); ++i)
        if (FItems[i]->ItemType == 2)
            FItems[i - 1]->UnderLine = 1;
    // The lists of the sums are saved with the items, so they have to match the present order
    // before the engine is called.
    RebuildSums();
    const bool ok = FEngine.SaveStatementDetails(FStatementId, FItems);
    if (ok)
        MsgBox(FormMsg(this, QStringLiteral("MsgSaved"), "Saved", "تم الحفظ"));
    else
        MsgError(FormMsg(this, QStringLiteral("ErrNotSaved"), "Not saved", "لم يتم الحفظ"));
    RefreshGrid();
    return ok;
}

// ---- the item editor -------------------------------------------------------------------------

TAcc_FrmFinancialStatementDt::TAcc_FrmFinancialStatementDt(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmFinancialStatementDt"));
    // FItem is the editor's working copy; the account ids being edited are kept in FAccIds, not in
    // this list.
    FItem.AccList = std::make_unique<std::vector<quint32>>();
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QGridLayout;
    // One variable serves all the labels and is overwritten by each call. Their captions are set
    // through their object names later, so no pointer to them is kept.
    QLabel *lbl = nullptr;
    EdtIdx = fsLabeled<TMyEdit>(top, ClientArea(), 0, "EdtIdx", lbl, "LblIdx", 3);
    EdtIdx->setReadOnly(true);
    EdtNameA = fsLabeled<TMyEdit>(top, ClientArea(), 1, "EdtNameA", lbl, "LblNameA", 50);
    EdtNameL = fsLabeled<TMyEdit>(top, ClientArea(), 2, "EdtNameL", lbl, "LblNameL", 50);
    CmbDisplay = fsLabeled<QComboBox>(top, ClientArea(), 3, "CmbDisplay", lbl, "LblDisplay", 0);
    CmbCalc = fsLabeled<QComboBox>(top, ClientArea(), 4, "CmbCalc", lbl, "LblCalc", 0);
    // Eleven characters are just enough for the longest int, "-2147483648". Longer digits than an
    // int can hold are still possible, so TakeData checks the conversion.
    EdtDemo = fsLabeled<TMyEdit>(top, ClientArea(), 5, "EdtDemo", lbl, "LblDemo", 11);
    EdtDemo->SetFilterType(eftNumSignedInt);
    ChkSign = new QCheckBox(ClientArea());
    ChkSign->setObjectName(QStringLiteral("ChkSign"));
    top->addWidget(ChkSign, 6, 1);
    l->addLayout(top);

    GrpAccounts = new QGroupBox(ClientArea());
    GrpAccounts->setObjectName(QStringLiteral("GrpAccounts"));
    auto *ga = new QVBoxLayout(GrpAccounts);
    GridAcc = fsGrid(GrpAccounts, "GridAcc", {120, 280});
    GridAcc->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        Text.clear();
        if (ARow >= 1 && ARow <= FAccCodes.size())
            Text = ACol == 0 ? FAccCodes[ARow - 1] : FAccNames[ARow - 1];
    };
    ga->addWidget(GridAcc, 1);
    auto *accButtons = new QHBoxLayout;
    BtnAddAcc = fsButton(GrpAccounts, "BtnAddAcc");
    BtnDelAcc = fsButton(GrpAccounts, "BtnDelAcc");
    accButtons->addWidget(BtnAddAcc);
    accButtons->addWidget(BtnDelAcc);
    accButtons->addStretch(1);
    ga->addLayout(accButtons);
    l->addWidget(GrpAccounts, 1);

    GrpItems = new QGroupBox(ClientArea());
    GrpItems->setObjectName(QStringLiteral("GrpItems"));
    auto *gi = new QGridLayout(GrpItems);
    CmbFirst = fsLabeled<QComboBox>(gi, GrpItems, 0, "CmbFirst", lbl, "LblFirst", 0);
    EdtFirst = new TMyEdit(GrpItems);
    EdtFirst->setObjectName(QStringLiteral("EdtFirst"));
    EdtFirst->setReadOnly(true);
    gi->addWidget(EdtFirst, 0, 2);
    CmbLast = fsLabeled<QComboBox>(gi, GrpItems, 1, "CmbLast", lbl, "LblLast", 0);
    // The summed run always ends at the item just before this one, so the last item is shown but
    // cannot be chosen.
    CmbLast->setEnabled(false);
    EdtLast = new TMyEdit(GrpItems);
    EdtLast->setObjectName(QStringLiteral("EdtLast"));
    EdtLast->setReadOnly(true);
    gi->addWidget(EdtLast, 1, 2);
    l->addWidget(GrpItems);

    auto *buttons = new QHBoxLayout;
    BtnOk = fsButton(ClientArea(), "BtnOk");
    BtnCancel = fsButton(ClientArea(), "BtnCancel");
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    l->addLayout(buttons);
    resize(520, 560);

    QObject::connect(CmbCalc, &QComboBox::currentIndexChanged, this, [this](int) { CalcChanged(); });
    // Shows the position of the chosen item beside its name: index 0 gives 1, and no selection
    // gives an empty text.
    QObject::connect(CmbFirst, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtFirst->setText(i < 0 ? QString() : QString::number(i + 1));
    });
    QObject::connect(CmbLast, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtLast->setText(i < 0 ? QString() : QString::number(i + 1));
    });
    QObject::connect(BtnAddAcc, &QPushButton::clicked, this, [this] { AddAccounts(); });
    QObject::connect(BtnDelAcc, &QPushButton::clicked, this, [this] { DeleteAccount(); });
    // The dialog stays open when TakeData refuses the input, so the user can correct it.
    QObject::connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (TakeData())
            accept();
    });
    QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TAcc_FrmFinancialStatementDt::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 0;
    ADesignLang = loLatin;
}

void TAcc_FrmFinancialStatementDt::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Statement Item", "بند القائمة"},
                    {"LblIdx", "Position", "الترتيب"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblDisplay", "Display", "العرض"},
                    {"LblCalc", "Calculation", "طريقة الحساب"},
                    {"LblDemo", "Sample value", "قيمة تجريبية"},
                    {"ChkSign", "Show the value with its sign changed", "عرض القيمة بعكس إشارتها"},
                    {"GrpAccounts", "Accounts", "الحسابات"},
                    {"BtnAddAcc", "Add account", "إضافة حساب"},
                    {"BtnDelAcc", "Delete account", "حذف حساب"},
                    {"GrpItems", "Items", "البنود"},
                    {"LblFirst", "From item", "من البند"},
                    {"LblLast", "To item", "إلى البند"},
                    {"BtnOk", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "إلغاء"}});
    const bool ar = FLang == loArabic;
    // Refilling a combo box loses its selection, so both choices are noted here and put back after
    // the texts change language.
    const int display = CmbDisplay->currentIndex();
    const int calc = CmbCalc->currentIndex();
    {
        // Without the blockers, clearing and refilling CmbCalc would run CalcChanged on passing
        // values and make the two groups flicker or switch.
        const QSignalBlocker b1(CmbDisplay);
        const QSignalBlocker b2(CmbCalc);
        CmbDisplay->clear();
        CmbDisplay->addItems(ar ? QStringList{QStringLiteral("تفصيلي"), QStringLiteral("رئيسي")}
                                : QStringList{QStringLiteral("Details"), QStringLiteral("Main")});
        CmbCalc->clear();
        CmbCalc->addItems(ar ? QStringList{QStringLiteral("مجموع حسابات"), QStringLiteral("مجموع بنود")}
                             : QStringList{QStringLiteral("Sum of accounts"), QStringLiteral("Sum of items")});
        // Before the first filling the index is -1, which becomes the first choice.
        CmbDisplay->setCurrentIndex(std::max(0, display));
        CmbCalc->setCurrentIndex(std::max(0, calc));
    }
    GridAcc->SetColsCaptions(ar ? QStringList{QStringLiteral("رقم الحساب"), QStringLiteral("اسم الحساب")}
                                : QStringList{QStringLiteral("Account code"), QStringLiteral("Account name")});
    TBaseForm::LoadFormStrings();
}

// Loads an item into the editor. The pointer is kept and written through by TakeData, so the item
// must outlive the dialog. Names holds the items of the whole statement in order, and the item's
// position picks out those it may sum.
void TAcc_FrmFinancialStatementDt::SetItem(TFinanStatementItem *Item, const QStringList &Names)
{
    FEditItem = Item;
    FItemNames = Names;
    FOk = false;
    // Edits go to this copy, so Cancel leaves the caller's item as it was.
    CopyFinanStatementItem(*Item, FItem);
    FAccIds.clear();
    // For a sum of items the list holds item numbers; reading them as account ids would show
    // unrelated accounts.
    if (Item->ItemType == 1 && Item->AccList)
        FAccIds = *Item->AccList;
    FAccCodes.clear();
    FAccNames.clear();
    TAccountsEngine acc;
    // FAccIds, FAccCodes and FAccNames run in parallel: the same index means the same account in
    // all three. Here an account gets an entry in each list whatever the lookup returns.
    for (quint32 id : FAccIds) {
        QString code;
        QString name;
        acc.GetAccNameCodeById(id, code, name);
        FAccCodes << code;
        FAccNames << name;
    }
    const int pos = FItem.ItemIdx;
    EdtIdx->setText(QString::number(pos));
    EdtNameA->setText(FItem.ItemNames.A());
    EdtNameL->setText(FItem.ItemNames.L());
    CmbDisplay->setCurrentIndex(FItem.ItemLocation == 1 ? 0 : 1);
    EdtDemo->setText(QString::number(FItem.DemoValue));
    ChkSign->setChecked(FItem.ValueSgn == -1);
    // The items before this one; the last summed item is always the one just before it.
    const QStringList before = Names.mid(0, std::max(0, pos - 1));
    CmbFirst->clear();
    CmbLast->clear();
    CmbLast->addItems(before);
    CmbLast->setCurrentIndex(int(before.size()) - 1);
    CmbFirst->addItems(before);
    // Turns the stored position, which counts from 1, into a combo index. For the item at position
    // 5 with first child 2, four names are offered, the first box stands at index 1 and the last
    // at index 3. A stored 0 starts at the first item, and the limit keeps the index inside the
    // list.
    const int first = FItem.FirstChildItemIdx > 0 ? FItem.FirstChildItemIdx - 1 : 0;
    CmbFirst->setCurrentIndex(before.isEmpty() ? -1 : std::min(first, int(before.size()) - 1));
    // The item at position 1 can only be a sum of accounts.
    CmbCalc->setEnabled(pos > 1);
    CmbCalc->setCurrentIndex(FItem.ItemType == 2 && pos > 1 ? 1 : 0);
    // Called directly because the combo box signals only a changed index; an item of the same kind
    // as the current choice would otherwise leave the groups' visibility unset.
    CalcChanged();
    RefreshAccounts();
}

// Shows the accounts or the items, whichever the calculation uses. The hidden group keeps its
// contents, so switching back and forth loses nothing.
void TAcc_FrmFinancialStatementDt::CalcChanged()
{
    const bool items = CmbCalc->currentIndex() == 1;
    GrpAccounts->setVisible(!items);
    GrpItems->setVisible(items);
}

// Sizes the grid to the account list, keeping one blank body row when it is empty. The texts are
// read from the lists on painting.
void TAcc_FrmFinancialStatementDt::RefreshAccounts()
{
    GridAcc->SetRowCount(std::max(1, int(FAccIds.size())) + 1);
    GridAcc->viewport()->update();
}

void TAcc_FrmFinancialStatementDt::AddAccounts()
{
    // The callback gets each chosen account and sets KeepOpen to tell the dialog whether to stay.
    // Repeats are recognised by account code.
    DoSelectTreeAccount(true, true, true, [this](quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen) {
        // An account already in the list closes the dialog; a new one is added and the
        // dialog stays for the next.
        if (FAccCodes.contains(Code)) {
            KeepOpen = false;
            return;
        }
        // The three lists must grow together, or codes and names would slip against the ids.
        FAccIds.push_back(Id);
        FAccCodes << Code;
        FAccNames << Name;
        KeepOpen = true;
        RefreshAccounts();
    });
}

// Grid row 1 is list index 0. The heading, a missing selection and the blank row fall outside the
// range and delete nothing.
void TAcc_FrmFinancialStatementDt::DeleteAccount()
{
    const int i = GridAcc->CurrentRow() - 1;
    if (i < 0 || i >= int(FAccIds.size()))
        return;
    FAccIds.erase(FAccIds.begin() + i);
    FAccCodes.removeAt(i);
    FAccNames.removeAt(i);
    RefreshAccounts();
}

// Reads the fields into FItem, checks them and copies the result to the caller's item only after
// all checks pass. A refusal shows a message and returns false with the caller's item unchanged.
bool TAcc_FrmFinancialStatementDt::TakeData()
{
    FItem.ItemNames.SetAL(loArabic, EdtNameA->text().trimmed());
    FItem.ItemNames.SetAL(loLatin, EdtNameL->text().trimmed());
    if (FItem.ItemNames.A().isEmpty() && FItem.ItemNames.L().isEmpty()) {
        MsgError(FormMsg(this, QStringLiteral("FsNoName"), "Type the item's name", "أدخل اسم البند"));
        EdtNameA->setFocus();
        return false;
    }
    // The reverse of the mapping in SetItem: index 0 is stored as 1 (Detail) and index 1 as 2
    // (Total).
    FItem.ItemLocation = quint8(CmbDisplay->currentIndex() + 1);
    FItem.ItemType = quint8(CmbCalc->currentIndex() == 1 ? 2 : 1);
    // Stored counting from 1, so combo index 1 becomes 2; a sum of accounts stores 0, meaning no
    // first child.
    FItem.FirstChildItemIdx = FItem.ItemType == 2 ? quint8(CmbFirst->currentIndex() + 1) : 0;
    bool ok = false;
    const QString demo = EdtDemo->text().trimmed();
    const int v = demo.isEmpty() ? 0 : demo.toInt(&ok);
    // For an empty text toInt is never called and ok stays false, so emptiness is tested as well;
    // it counts as 0. Text such as "9999999999" is too large for an int and is refused.
    if (!demo.isEmpty() && !ok) {
        MsgError(FormMsg(this, QStringLiteral("FsBadDemo"), "The sample value is not a whole number",
                         "القيمة التجريبية ليست عدداً صحيحاً"));
        EdtDemo->setFocus();
        return false;
    }
    FItem.DemoValue = v;
    FItem.ValueSgn = ChkSign->isChecked() ? -1 : 1;
    if (FItem.ItemType == 2) {
        // A sum needs at least two items. At position 2 only one item comes before, so first and
        // last are both index 0 and the sum is refused; at position 3, first 0 and last 1 pass.
        if (CmbFirst->currentIndex() < 0 || CmbFirst->currentIndex() == CmbLast->currentIndex()) {
            MsgError(FormMsg(this, QStringLiteral("FsFirstEqLast"), "The first item cannot be the last item",
                             "لا يمكن أن يكون البند الأول هو البند الأخير"));
            return false;
        }
    } else if (FAccIds.empty()) {
        MsgError(FormMsg(this, QStringLiteral("FsNoAccounts"), "Choose the item's accounts", "يجب اختيار الحسابات"));
        return false;
    }
    if (FEditItem) {
        CopyFinanStatementItem(FItem, *FEditItem);
        // Only account ids are written to the list here. For a sum of items the items window fills
        // it through RebuildSums when it refreshes.
        if (FItem.ItemType == 1)
            *FEditItem->AccList = FAccIds;
    }
    FOk = true;
    return true;
}

// Runs the items window modally for one statement. The items are loaded before exec, which returns
// only when the window closes, and the window is then deleted here.
void ShowFinancialStatementDetails(QWidget *Parent, quint32 StatementId)
{
    auto *f = MakeForm<TAcc_FrmFinancialStatement>(Parent);
    f->setWindowModality(Qt::ApplicationModal);
    f->SetStatementId(StatementId);
    f->exec();
    delete f;
}

// Runs the item editor on the caller's item and returns true when it was accepted. The answer must
// be read before the form is deleted.
bool ShowFinancialStatementItem(QWidget *Parent, TFinanStatementItem &Item, const QStringList &Names)
{
    auto *f = MakeForm<TAcc_FrmFinancialStatementDt>(Parent);
    f->SetItem(&Item, Names);
    f->exec();
    const bool ok = f->Ok();
    delete f;
    return ok;
}

// Registers the statements window and the items window under their class names. The item editor is
// not among them, as it needs an item to work on and is made directly by
// ShowFinancialStatementItem.
void RegisterFinancialStatementForms()
{
    RegisterFormClass<TAcc_FrmFinancialStatements>(QStringLiteral("TAcc_FrmFinancialStatements"), true);
    RegisterFormClass<TAcc_FrmFinancialStatement>(QStringLiteral("TAcc_FrmFinancialStatement"), false);
}
