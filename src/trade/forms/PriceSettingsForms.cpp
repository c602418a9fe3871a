/*
 * Lets the user list store items, edit their groups, prices and profit percentages in a grid,
 * change a column for the selected rows by a formula, and save the result. The item list owned by
 * the price window holds the data, the selection and the modified state; the grid asks it for text
 * at paint time and the cell editors write back into it. Loading replaces that list, so unsaved
 * changes are settled first. Column changes pass through a small dialog that yields a read column,
 * a factor and an addend, which the list then applies.
 */
#include "trade/forms/PriceSettingsForms.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "stores/ItemSearch.h"
#include "stores/ListStoreItems.h"
#include "stores/StoreCacheLists.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The grid's columns, fixed to the design order.
enum PriceCol : int {
    pcNo = 0,
    pcCode = 1,
    pcName = 2,
    pcGroup = 3,
    pcUnit = 4,
    // The five prices, the purchase price and the cost must stay adjacent and in this order.
    // Subtracting pcPrice1 turns a column into the index handed to the list: Price1 is 0, Price5
    // is 4, the purchase price 5 and the cost 6.
    pcPrice1 = 5,
    pcPrice5 = 9,
    pcPPrice = 10,
    pcCost = 11,
    pcProfit1 = 12,
    pcProfit5 = 16,
    pcCount = 17
};

// Wider than the editable prices: the purchase price and the cost count too, because the formula
// dialog offers them as read columns. Cell editing tests pcPrice1 to pcPrice5 by itself instead of
// calling this.
bool IsPriceCol(int Col)
{
    return Col >= pcPrice1 && Col <= pcCost;
}

bool IsProfitCol(int Col)
{
    return Col >= pcProfit1 && Col <= pcProfit5;
}

// A typed number to the four decimals money keeps (nothing for what is no number or out of
// range).
Money TypedMoney(double V)
{
    // Infinity and not-a-number are turned to zero before the conversion, and a finite value too
    // large for Money ends in the handler below, so callers get a usable amount and no exception
    // leaves the editor callbacks.
    try {
        return std::isfinite(V) ? Money::fromDouble(V) : Money();
    } catch (const EMoneyOverflow &) {
        return Money();
    }
}

} // namespace

// ---------------------------------------------------------------- the formula dialog

TSale_FrmPriceModDlg::TSale_FrmPriceModDlg(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmPriceModDlg"));
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    CmbSrcCol = new QComboBox(ClientArea());
    CmbSrcCol->setObjectName(QStringLiteral("CmbSrcCol"));
    // The left side shows which column will change. It is disabled because that column is chosen
    // in the grid before the dialog opens.
    CmbSrcCol->setEnabled(false);
    auto *eq = new QLabel(QStringLiteral("="), ClientArea());
    CmbModCol = new QComboBox(ClientArea());
    CmbModCol->setObjectName(QStringLiteral("CmbModCol"));
    CmbMull = new QComboBox(ClientArea());
    CmbMull->setObjectName(QStringLiteral("CmbMull"));
    CmbMull->addItems({QStringLiteral("*"), QStringLiteral("/")});
    EdtMull = new TMyFloatEdit(ClientArea());
    EdtMull->setObjectName(QStringLiteral("EdtMull"));
    EdtMull->SetFilterType(eftNumFloat);
    EdtMull->SetDecimals(3);
    CmbAdd = new QComboBox(ClientArea());
    CmbAdd->setObjectName(QStringLiteral("CmbAdd"));
    CmbAdd->addItems({QStringLiteral("+"), QStringLiteral("-")});
    EdtAdd = new TMyFloatEdit(ClientArea());
    EdtAdd->setObjectName(QStringLiteral("EdtAdd"));
    EdtAdd->SetFilterType(eftNumFloat);
    EdtAdd->SetDecimals(4);
    // The formula reads left to right in both languages, as it is written.
    auto *formula = new QWidget(ClientArea());
    formula->setLayoutDirection(Qt::LeftToRight);
    formula->setLayout(row);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbSrcCol, eq, CmbModCol, CmbMull, EdtMull, CmbAdd, EdtAdd})
        row->addWidget(w);
    outer->addWidget(formula);
    LblExplain = new QLabel(ClientArea());
    LblExplain->setObjectName(QStringLiteral("LblExplain"));
    outer->addWidget(LblExplain);
    GrpExamples = new QGroupBox(ClientArea());
    GrpExamples->setObjectName(QStringLiteral("GrpExamples"));
    auto *ex = new QVBoxLayout(GrpExamples);
    const char *examples[][2] = {{"LblExample1", "Price1 = Price1 * 1.05 + 0"},
                                 {"LblExample2", "Price1 = P.Price * 1.30 + 0"},
                                 {"LblExample3", "Price1 = P.Price * 1 + 5"}};
    for (const auto &e : examples) {
        auto *l = new QLabel(QString::fromLatin1(e[1]), GrpExamples);
        l->setObjectName(QLatin1String(e[0]));
        l->setLayoutDirection(Qt::LeftToRight);
        ex->addWidget(l);
    }
    outer->addWidget(GrpExamples);
    auto *buttons = new QHBoxLayout;
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    BtnOk->setDefault(true);
    // Pressing Enter triggers the default button while the focus may still be in the factor field,
    // so the focus-out check may not have run. The divisor is therefore checked here before the
    // dialog is accepted.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        EdtMullExit();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // A zero typed while the operator was "*" becomes a zero divisor when the user switches to
    // "/", so a change of operator repeats the check.
    connect(CmbMull, &QComboBox::activated, this, [this] { EdtMullExit(); });
    EdtMull->installEventFilter(this);
    resize(620, 300);
}

void TSale_FrmPriceModDlg::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3014;
    ADesignLang = loLatin;
}

bool TSale_FrmPriceModDlg::eventFilter(QObject *Watched, QEvent *e)
{
    // Leaving the factor field corrects a zero divisor at once, where the user can see it. The
    // event still goes on to the base class, since the field needs its own focus handling.
    if (Watched == EdtMull && e->type() == QEvent::FocusOut)
        EdtMullExit();
    return TBaseForm::eventFilter(Watched, e);
}

// Prepares the dialog before each exec. Columns pairs a caption with its grid column number, and
// Index is the column to change. The dialog is reused between calls, so the fields are reset to
// "column = the same column * 1 + 0", which leaves values as they are.
void TSale_FrmPriceModDlg::SetWorkData(const QList<QPair<QString, int>> &Columns, int Index)
{
    FWorkIndex = Index;
    for (QComboBox *c : {CmbSrcCol, CmbModCol}) {
        c->clear();
        for (const auto &[caption, column] : Columns)
            c->addItem(caption, column);
        // Selects by the stored column number, not by position: for the profit columns, grid
        // column 12 is the combo's entry 0. A number missing from the list leaves the combo with
        // no selection, and ReadColumn then falls back on FWorkIndex.
        c->setCurrentIndex(c->findData(Index));
    }
    CmbMull->setCurrentIndex(0);
    CmbAdd->setCurrentIndex(0);
    EdtAdd->SetValue(0);
    EdtMull->SetDecimals(3);
    EdtMull->SetValue(1);
}

void TSale_FrmPriceModDlg::EdtMullExit()
{
    // Entry 1 is "/". A zero factor is corrected for division alone; with "*" it is a valid way to
    // set a constant, as "* 0 + 5" gives 5 whatever was read.
    if (CmbMull->currentIndex() == 1 && EdtMull->GetValue() == 0)
        EdtMull->SetValue(1);
}

// Returns a grid column number, not an index into the prices or profits; DoModifyCol subtracts the
// first column of the kind.
int TSale_FrmPriceModDlg::ReadColumn() const
{
    // Only a column of the offered list: the read column is never typed.
    return CmbModCol->currentIndex() >= 0 ? CmbModCol->currentData().toInt() : FWorkIndex;
}

// Gives the multiplier for both operators, so the list needs to know multiplication alone. It is
// not const because the check may rewrite the field. A divisor that becomes zero as Money counts
// as 1, which keeps the division below from dividing by zero.
Money TSale_FrmPriceModDlg::Factor()
{
    EdtMullExit();
    const Money f = TypedMoney(EdtMull->GetValue());
    if (CmbMull->currentIndex() != 1)
        return f;
    // The reciprocal is a factor like any other: four decimals, so "/3" multiplies by 0.3333.
    if (f == Money())
        return Money::fromRaw(Money::Scale);
    // Raw values are amounts times Scale, so 1/f in raw form is Scale * Scale / raw. With four
    // decimals, "/8" is 100000000 / 80000 = 1250, that is 0.1250, and "/3" is 100000000 / 30000,
    // rounded to 3333.
    return Money::fromRaw(divRoundHalfEven(Money::Scale * Money::Scale, f.raw()));
}

Money TSale_FrmPriceModDlg::Addend()
{
    const Money a = TypedMoney(EdtAdd->GetValue());
    return CmbAdd->currentIndex() == 1 ? -a : a;
}

void TSale_FrmPriceModDlg::LoadFormStrings()
{
    // The keys are the object names set in the constructor, followed by the English and the Arabic
    // text. Renaming a control there needs the same change here. The three example formulas have
    // no entry and read the same in both languages.
    ApplyFormTexts(this, FLang,
                   {{"", "Modify a Column", "تعديل عمود"},
                    {"LblExplain", "The changed column = the read column * (or /) a factor + (or -) an amount",
                     "العمود المعدل = العمود المقروء * (أو /) معامل + (أو -) قيمة"},
                    {"GrpExamples", "Examples", "أمثلة"},
                    {"BtnOk", "OK", "موافق"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"}});
    TBaseForm::LoadFormStrings();
}

void TSale_FrmPriceModDlg::LangChanged()
{
    // The base class goes first, so the font and the red colour set below are the last ones this
    // method applies to the labels.
    TBaseForm::LangChanged();
    QWidget *p = parentWidget();
    for (QLabel *l : {LblExplain, findChild<QLabel *>(QStringLiteral("LblExample1")),
                      findChild<QLabel *>(QStringLiteral("LblExample2")), findChild<QLabel *>(QStringLiteral("LblExample3"))}) {
        if (!l)
            continue;
        if (p)
            l->setFont(p->font());
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(pal);
    }
}

// ---------------------------------------------------------------- the price window

TSale_FrmAdvancedPriceSettings::TSale_FrmAdvancedPriceSettings(QWidget *AOwner)
    : TBaseForm(AOwner), FWList(std::make_unique<TListStoreItems>())
{
    // The list already exists here, made in the initializer. The handlers connected below use
    // FWList without a null test, so it must not be left empty at any time in the window's life.
    setObjectName(QStringLiteral("Sale_FrmAdvancedPriceSettings"));
    // The window deletes itself once a close is accepted, so it must be created on the heap and
    // its pointer must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    GrpDisplayUnit = new QGroupBox(ClientArea());
    GrpDisplayUnit->setObjectName(QStringLiteral("GrpDisplayUnit"));
    auto *units = new QVBoxLayout(GrpDisplayUnit);
    RbSaleUnit = new QRadioButton(GrpDisplayUnit);
    RbSaleUnit->setObjectName(QStringLiteral("RbSaleUnit"));
    RbPurchUnit = new QRadioButton(GrpDisplayUnit);
    RbPurchUnit->setObjectName(QStringLiteral("RbPurchUnit"));
    RbReportUnit = new QRadioButton(GrpDisplayUnit);
    RbReportUnit->setObjectName(QStringLiteral("RbReportUnit"));
    for (QRadioButton *b : {RbSaleUnit, RbPurchUnit, RbReportUnit})
        units->addWidget(b);
    RbSaleUnit->setChecked(true);
    top->addWidget(GrpDisplayUnit);
    grpCode = new QGroupBox(ClientArea());
    grpCode->setObjectName(QStringLiteral("grpCode"));
    auto *codes = new QGridLayout(grpCode);
    edtFrom = new TMyIntEdit(grpCode);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    edtTo = new TMyIntEdit(grpCode);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    // Codes start at zero, and zero in both fields means that no range was given;
    // BtnDisplayReportClick then turns to the item search.
    for (TMyIntEdit *e : {edtFrom, edtTo})
        e->SetMinValue(0);
    auto *lFrom = new QLabel(grpCode);
    lFrom->setObjectName(QStringLiteral("LblFrom"));
    lFrom->setBuddy(edtFrom);
    auto *lTo = new QLabel(grpCode);
    lTo->setObjectName(QStringLiteral("LblTo"));
    lTo->setBuddy(edtTo);
    codes->addWidget(lFrom, 0, 0);
    codes->addWidget(edtFrom, 0, 1);
    codes->addWidget(lTo, 1, 0);
    codes->addWidget(edtTo, 1, 1);
    BtnDisplayReport = new QPushButton(grpCode);
    BtnDisplayReport->setObjectName(QStringLiteral("BtnDisplayReport"));
    codes->addWidget(BtnDisplayReport, 2, 1);
    top->addWidget(grpCode);
    grpProfitAndPrice = new QGroupBox(ClientArea());
    grpProfitAndPrice->setObjectName(QStringLiteral("grpProfitAndPrice"));
    auto *links = new QVBoxLayout(grpProfitAndPrice);
    chkPriceToProfit = new QCheckBox(grpProfitAndPrice);
    chkPriceToProfit->setObjectName(QStringLiteral("chkPriceToProfit"));
    chkProfitToPrice = new QCheckBox(grpProfitAndPrice);
    chkProfitToPrice->setObjectName(QStringLiteral("chkProfitToPrice"));
    links->addWidget(chkPriceToProfit);
    links->addWidget(chkProfitToPrice);
    top->addWidget(grpProfitAndPrice);
    top->addStretch(1);
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    top->addWidget(BtnPreview, 0, Qt::AlignBottom);
    outer->addLayout(top);

    GridItems = new TVStringGrid(ClientArea());
    GridItems->setObjectName(QStringLiteral("GridItems"));
    GridItems->setMinimumSize(760, 300);
    outer->addWidget(GridItems, 1);
    // This combo and the price field below have no parent here; SetupGrid hands them to the grid
    // as column editors. The one price field serves the five price and the five profit columns, so
    // the handlers decide by column what it holds.
    CmbItemCats = new QComboBox;
    CmbItemCats->setObjectName(QStringLiteral("CmbItemCats"));
    EdtPrice = new TMyFloatEdit;
    EdtPrice->setObjectName(QStringLiteral("EdtPrice"));
    EdtPrice->SetFilterType(eftNumFloat);
    EdtPrice->SetDecimals(4);

    auto *bottom = new QHBoxLayout;
    BtnSelectAll = new QPushButton(ClientArea());
    BtnSelectAll->setObjectName(QStringLiteral("BtnSelectAll"));
    BtnSelectNone = new QPushButton(ClientArea());
    BtnSelectNone->setObjectName(QStringLiteral("BtnSelectNone"));
    BtnSelectReverse = new QPushButton(ClientArea());
    BtnSelectReverse->setObjectName(QStringLiteral("BtnSelectReverse"));
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    // LblUpdate and lblSelect stay hidden. They carry translated text for other uses: the first
    // starts the caption of the column menu, the second is the warning shown when no row is
    // selected.
    LblUpdate = new QLabel(ClientArea());
    LblUpdate->setObjectName(QStringLiteral("LblUpdate"));
    LblUpdate->hide();
    lblSelect = new QLabel(ClientArea());
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->hide();
    for (QPushButton *b : {BtnSelectAll, BtnSelectNone, BtnSelectReverse})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(LblUpdate);
    bottom->addWidget(lblSelect);
    bottom->addWidget(BtnSave);
    outer->addLayout(bottom);
    // In a dialog, Enter can press an auto-default button. Turning this off keeps Enter in a cell
    // or a code field from loading or saving. The loop must come after the last button is created,
    // as it covers the buttons that exist by then.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuModifyColumn = PopupMenu1->addAction(QString());
    MnuModifyColumn->setObjectName(QStringLiteral("MnuModifyColumn"));
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    MnuGotoItem = pm1->addAction(QString());
    MnuGotoItem->setObjectName(QStringLiteral("MnuGotoItem"));
    MnuApplyGroup = pm1->addAction(QString());
    MnuApplyGroup->setObjectName(QStringLiteral("MnuApplyGroup"));
    MnuApplyProfit = pm1->addAction(QString());
    MnuApplyProfit->setObjectName(QStringLiteral("MnuApplyProfit"));

    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    // The list is the printout's source, which this window does not have.
    connect(BtnPreview, &QPushButton::clicked, this, [] {});
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(BtnSelectNone, &QPushButton::clicked, this, [this] { SelectNone(); });
    connect(BtnSelectReverse, &QPushButton::clicked, this, [this] { SelectReverse(); });
    // The lambdas reach the list through this when the box is toggled, so they act on the list in
    // use even after a load has replaced it. The flags live in the list, and a load has to copy
    // them into the new one.
    connect(chkPriceToProfit, &QCheckBox::toggled, this, [this](bool On) { FWList->FPriceModifyProfite = On; });
    connect(chkProfitToPrice, &QCheckBox::toggled, this, [this](bool On) { FWList->FProfiteModifyPrice = On; });
    // Built as the menu opens, because it depends on the cursor's column and on the language: on
    // column 5 in English it reads "Modify Price1".
    auto caption = [this] {
        const int col = GridItems->CurrentCol();
        const QString title = GridItems->Columns()->IsValidCol(col) ? GridItems->Columns()->Items(col)->Caption() : QString();
        MnuModifyColumn->setText(LblUpdate->text() + QLatin1Char(' ') + title);
    };
    connect(PopupMenu1, &QMenu::aboutToShow, this, caption);
    connect(pm1, &QMenu::aboutToShow, this, caption);
    connect(MnuModifyColumn, &QAction::triggered, this, [this] {
        if (CheckSelected())
            DoModifyCol(GridItems->CurrentCol());
    });
    connect(MnuGotoItem, &QAction::triggered, this, [this] { GotoItem(); });
    connect(MnuApplyGroup, &QAction::triggered, this, [this] { ApplyGroup(); });
    connect(MnuApplyProfit, &QAction::triggered, this, [this] { ApplyProfit(); });
    // Must follow the creation of the editors and the menus, which it passes to the grid's
    // columns.
    SetupGrid();
    resize(1000, 560);
}

// The cell editors belong to the grid, which takes them as its column editors.
TSale_FrmAdvancedPriceSettings::~TSale_FrmAdvancedPriceSettings() = default;

void TSale_FrmAdvancedPriceSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3009;
    ADesignLang = loLatin;
}

void TSale_FrmAdvancedPriceSettings::FormCreate()
{
    // Replaces the constructor's list with one that knows the window's language. The sale unit
    // matches the radio button checked at the start. The list is needed before FillItemCats, which
    // takes the groups from it.
    FWList = std::make_unique<TListStoreItems>(FLang, ufSale);
    FillItemCats();
    AdjustGridRows();
}

void TSale_FrmAdvancedPriceSettings::SetupGrid()
{
    TVStringGrid *g = GridItems;
    // The column count comes first, because the lines below reach columns by index up to pcCount -
    // 1.
    g->SetColCount(pcCount);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    // A heading and one blank row, the same minimum that AdjustGridRows keeps for an empty list.
    g->SetRowCount(2);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    // The purchase price's heading is the longest of the money columns ("سعر الشراء").
    const int widths[pcCount] = {36, 60, 180, 100, 60, 62, 62, 62, 62, 62, 72, 62, 55, 55, 55, 55, 55};
    // The widths follow the order of PriceCol, so a new column needs its entry in the same place.
    // The width of the name column is just a start, as resizeEvent computes it again.
    for (int c = 0; c < pcCount; ++c)
        g->Columns()->Items(c)->SetWidth(widths[c]);
    g->Columns()->Items(pcGroup)->SetEditor(CmbItemCats);
    // The purchase price and the cost get no editor here, and the two editor handlers have no
    // branch for them, so typing in a cell does not change them.
    for (int c = pcPrice1; c <= pcPrice5; ++c)
        g->Columns()->Items(c)->SetEditor(EdtPrice);
    for (int c = pcProfit1; c <= pcProfit5; ++c)
        g->Columns()->Items(c)->SetEditor(EdtPrice);
    // This range runs through the purchase price and the cost as well, so the column menu is
    // offered on them too.
    for (int c = pcPrice1; c <= pcProfit5; ++c)
        g->Columns()->Items(c)->SetPopupMenu(PopupMenu1);
    g->Columns()->Items(pcNo)->SetPopupMenu(pm1);

    // The text is fetched from the list whenever a cell is painted. Code that changes an item
    // therefore has no cell to update and just calls InvalidateGrid.
    g->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = CellText(ACol, ARow); };
    // A selected row reads white on maroon.
    g->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // Row 0 is the heading, so grid row 3 shows item 2. The bounds test covers the heading and
        // the blank row of an empty list.
        const int i = ARow - 1;
        if (i >= 0 && i < FWList->Count() && FWList->Items(i)->Selected()) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::white);
        }
    };
    // Keeps FWItemIndex, the zero-based index of the current item, in step with the cursor. It is
    // -1 when the row has no item, as on the blank row of an empty list.
    g->OnRowChange = [this](QObject *, int, int To) {
        FWItemIndex = FWList->Count() > 0 && To - 1 >= 0 && To - 1 < FWList->Count() ? To - 1 : -1;
    };
    // Without a current item there is nowhere to store a typed value, so the editor is not opened.
    g->OnShowEditor = [this](QObject *, int, int, bool &CanShow) {
        if (!CurrentItem())
            CanShow = false;
    };
    g->OnPutDataToEditor = [this](QObject *, int ACol, int) {
        TListStoreItem *it = CurrentItem();
        if (!it)
            return;
        if (ACol == pcGroup)
            SetComboValue(CmbItemCats, it->ItemCat());
        else if (ACol >= pcPrice1 && ACol <= pcPrice5)
            EdtPrice->setText(it->Prices(ACol - pcPrice1).toString());
        else if (IsProfitCol(ACol))
            EdtPrice->setText(it->ProfitPrc(ACol - pcProfit1).toString());
    };
    // Stores the edited value in the current item, found through FWItemIndex and not through the
    // row the grid passes. Input that is no number is stored as zero, since TypedMoney returns
    // that.
    g->OnGetDataFromEditor = [this](QObject *, int ACol, int) {
        TListStoreItem *it = CurrentItem();
        if (!it)
            return;
        if (ACol == pcGroup) {
            // With no group chosen the item keeps the group it has.
            if (CmbItemCats->currentIndex() >= 0)
                it->SetCatId(quint32(GetComboValue(CmbItemCats)));
        } else if (ACol >= pcPrice1 && ACol <= pcPrice5) {
            it->SetPrices(ACol - pcPrice1, TypedMoney(EdtPrice->GetValue()));
        } else if (IsProfitCol(ACol)) {
            it->SetProfitPrc(ACol - pcProfit1, TypedMoney(EdtPrice->GetValue()));
        }
        // The whole grid is repainted, not just the cell, because with the link boxes on a change
        // may touch a second column.
        GridItems->InvalidateGrid();
    };
    g->OnKeyUp = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        // While a cell editor has the focus, Space and Ctrl+Delete belong to the text being typed
        // and must not select or remove a row.
        if (!GridItems->hasFocus())
            return;
        if (Key == VK::Delete && (Shift & Qt::ControlModifier)) {
            // Out of the view only: saving never deletes an item.
            if (FWItemIndex >= 0 && FWList->RemoveRow(FWItemIndex)) {
                // The row count has to shrink before the cursor is read, as that may move the
                // cursor. With three items and the cursor on row 3, removing index 2 leaves rows 0
                // to 2; a cursor now on row 2 gives index 1.
                AdjustGridRows();
                // The row the cursor stands on now is the current item (the grid may not
                // move, and would then tell no row change).
                const int i = GridItems->CurrentRow() - 1;
                FWItemIndex = i >= 0 && i < FWList->Count() ? i : -1;
            }
        } else if (Key == VK::Space) {
            ToggleCurrent();
        }
    };
    g->OnDblClick = [this](QObject *) { ToggleCurrent(); };
}

// Fills the group combo with names in the window's language. It runs again after a language
// change. When the list offers no group cache, the combo is filled from an empty list.
void TSale_FrmAdvancedPriceSettings::FillItemCats()
{
    TSimpleStringList l;
    if (TCacheListItmCats *cats = FWList->CacheLstItmCats())
        cats->FillStringsOld(l, FLang);
    FillComboValues(CmbItemCats, l);
}

// The index is checked against the list at each call, so a stale one yields null and not a wrong
// access. Callers fetch the item when they need it and do not keep the pointer, since a load
// replaces the list.
TListStoreItem *TSale_FrmAdvancedPriceSettings::CurrentItem()
{
    return FWItemIndex >= 0 && FWItemIndex < FWList->Count() ? FWList->Items(FWItemIndex) : nullptr;
}

void TSale_FrmAdvancedPriceSettings::ToggleCurrent()
{
    if (TListStoreItem *it = CurrentItem()) {
        it->SetSelected(!it->Selected());
        GridItems->InvalidateGrid();
    }
}

QString TSale_FrmAdvancedPriceSettings::CellText(int Col, int Row)
{
    // The same shift by the heading row as in the draw handler. An empty list still has one blank
    // row, which gets empty text here.
    const int i = Row - 1;
    if (i < 0 || i >= FWList->Count())
        return QString();
    TListStoreItem *it = FWList->Items(i);
    switch (Col) {
    // The number is the grid row and not a property of the item, so the rows renumber themselves
    // after one is removed from the view.
    case pcNo: return QString::number(Row);
    case pcCode: return it->Code();
    case pcName: {
        // An item without a name in the window's language shows its other name.
        const QString name = it->GetAL(FLang);
        return name.isEmpty() ? it->GetAL(FLang == loArabic ? loLatin : loArabic) : name;
    }
    case pcGroup: return it->ItemCatName();
    case pcUnit: return it->UnitName();
    // Two decimals are for display alone. The price editor takes four, so a cell can hold a finer
    // value than it shows.
    case pcPPrice: return MoneyFmt(it->PPrice().toDouble(), 2);
    case pcCost: return MoneyFmt(it->Cost().toDouble(), 2);
    default: break;
    }
    if (Col >= pcPrice1 && Col <= pcPrice5)
        return MoneyFmt(it->Prices(Col - pcPrice1).toDouble(), 2);
    if (IsProfitCol(Col))
        return MoneyFmt(it->ProfitPrc(Col - pcProfit1).toDouble(), 2);
    return QString();
}

void TSale_FrmAdvancedPriceSettings::AdjustGridRows()
{
    // One row more than there are items, for the heading: 25 items need 26 rows. An empty list
    // keeps 2, the heading and a blank row.
    GridItems->SetRowCount(FWList->Count() > 0 ? FWList->Count() + 1 : 2);
    GridItems->InvalidateGrid();
}

// Returns true when the caller may go on and drop the current list. "Yes" depends on the save, so
// a failed save stops a load or a close; "No" gives up the changes; Cancel stops the caller.
bool TSale_FrmAdvancedPriceSettings::CheckModified()
{
    if (!FWList->GetModified())
        return true;
    switch (MsgBox(masterdata::GText(QStringLiteral("SaveMsg"), QStringLiteral("Save the changes?"),
                                     QStringLiteral("هل تريد حفظ التعديلات؟")),
                   {msbYes, msbNo, msbCancel}, msiQuestion)) {
    case msbYes: return BtnSaveClick();
    case msbNo: return true;
    default: return false;
    }
}

bool TSale_FrmAdvancedPriceSettings::CheckSelected()
{
    // An empty list is refused without a message, as there is nothing to select. Rows without a
    // selection bring the warning.
    if (FWList->Count() == 0)
        return false;
    if (FWList->SelectedCount() == 0) {
        MsgWarn(lblSelect->text());
        return false;
    }
    return true;
}

void TSale_FrmAdvancedPriceSettings::BtnDisplayReportClick()
{
    // Comes before anything else, because the list with its unsaved changes is replaced further
    // down.
    if (!CheckModified())
        return;
    // An empty text later means "load by code range". Text left from an earlier search would win
    // over the range typed now.
    SearchTmpSql.clear();
    // A negative number is raised to zero before the conversion, since -1 as an unsigned value
    // would become 4294967295.
    const quint32 from = quint32(std::max(0, edtFrom->GetValue()));
    const quint32 to = quint32(std::max(0, edtTo->GetValue()));
    if (from == 0 && to == 0) {
        // No code range: the items an item search gives.
        if (!FDoSearchForItemCond)
            return;
        TStoreItemSearchParams params;
        // The search writes its result straight into the member. If it is still blank afterwards,
        // the method returns and the list on screen stays as it was.
        params.SearchSql = &SearchTmpSql;
        SearchForItemsCond(this, &params);
        if (SearchTmpSql.trimmed().isEmpty())
            return;
    }
    UnitNo = RbPurchUnit->isChecked() ? ufPurch : RbReportUnit->isChecked() ? ufReport : ufSale;
    // The unit is fixed when the list is made, so a change of the radio buttons takes effect at
    // the next load. The two link flags have to be set again on the new list.
    FWList = std::make_unique<TListStoreItems>(FLang, UnitNo);
    FWList->FPriceModifyProfite = chkPriceToProfit->isChecked();
    FWList->FProfiteModifyPrice = chkProfitToPrice->isChecked();
    if (SearchTmpSql.isEmpty())
        FWList->LoadList(from, to);
    else
        FWList->LoadList(SearchTmpSql);
    // The old index refers to the replaced list and is dropped before the grid is resized and can
    // call the handlers.
    FWItemIndex = -1;
    AdjustGridRows();
    GridItems->FocusCell(GridItems->CurrentCol(), 1, true);
    // Set by hand because the cursor may already have been on row 1, in which case the grid
    // reports no row change.
    FWItemIndex = FWList->Count() > 0 ? GridItems->CurrentRow() - 1 : -1;
}

bool TSale_FrmAdvancedPriceSettings::BtnSaveClick()
{
    // Ends cell editing first, so that the list is not written while a cell is still open.
    if (GridItems->EditorMode())
        GridItems->SetEditorMode(false);
    // The result is also the method's answer: CheckModified uses it to decide whether a load or a
    // close may go on. The message is skipped when there is no application helper.
    const bool ok = FWList->Save();
    if (AppBaseHelper) {
        if (ok)
            AppBaseHelper->Msg_Saved();
        else
            AppBaseHelper->Msg_NotSaved();
    }
    GridItems->InvalidateGrid();
    return ok;
}

// The selection is kept in the items, not in the grid. This method and the two after it change
// those marks and repaint, and the draw handler then picks the colours.
void TSale_FrmAdvancedPriceSettings::SelectAll()
{
    FWList->SellectAll();
    GridItems->InvalidateGrid();
}

void TSale_FrmAdvancedPriceSettings::SelectNone()
{
    FWList->ClearSelected();
    GridItems->InvalidateGrid();
}

void TSale_FrmAdvancedPriceSettings::SelectReverse()
{
    FWList->TogalSelected();
    GridItems->InvalidateGrid();
}

// Runs the formula dialog for one column and applies it to the selected rows. The caller has
// checked that there are some. Prices can be computed from columns 5 to 11 and profits from 12 to
// 16; the two kinds are not mixed, because the list has a separate method and index range for
// each.
void TSale_FrmAdvancedPriceSettings::DoModifyCol(int Column)
{
    const bool price = IsPriceCol(Column);
    if (!price && !IsProfitCol(Column))
        return;
    // The read columns offered: the prices, the purchase price and the cost for a price; the
    // profits for a profit.
    QList<QPair<QString, int>> cols;
    const int first = price ? pcPrice1 : pcProfit1;
    const int last = price ? pcCost : pcProfit5;
    for (int c = first; c <= last; ++c)
        cols << qMakePair(GridItems->Columns()->Items(c)->Caption(), c);
    // The dialog is created at the first use and kept, so SetWorkData must run before each exec to
    // clear the previous formula.
    if (!FModForm)
        FModForm = MakeForm<TSale_FrmPriceModDlg>(this);
    FModForm->SetWorkData(cols, Column);
    if (FModForm->exec() != QDialog::Accepted)
        return;
    // For "Price1 = P.Price * 1.30 + 5" the factor is 1.3, the addend 5, the read index 10 - 5 = 5
    // and the changed index 0. A purchase price of 20 then gives 31.
    const Money factor = FModForm->Factor();
    const Money addend = FModForm->Addend();
    const int read = FModForm->ReadColumn();
    // Changed value = addend + factor x read value, for every selected row.
    if (price)
        FWList->ModifyPrices(read - pcPrice1, Column - pcPrice1, addend, factor);
    else
        FWList->ModifyProfits(read - pcProfit1, Column - pcProfit1, addend, factor);
    GridItems->InvalidateGrid();
}

// Copies the group of the current row to the selected rows. The current row is the source whether
// or not it is selected itself.
void TSale_FrmAdvancedPriceSettings::ApplyGroup()
{
    TListStoreItem *it = CurrentItem();
    if (!it || !CheckSelected())
        return;
    FWList->ModifyItemsCat(it->ItemCat());
    GridItems->InvalidateGrid();
}

void TSale_FrmAdvancedPriceSettings::ApplyProfit()
{
    if (!CurrentItem() || !CheckSelected())
        return;
    // Takes the index of the source row, not the item. CurrentItem above has confirmed that the
    // index lies within the list.
    FWList->CopyProfits(FWItemIndex);
    GridItems->InvalidateGrid();
}

void TSale_FrmAdvancedPriceSettings::GotoItem()
{
    // The item card is opened through a hook that may not be set; the command then does nothing.
    if (TListStoreItem *it = CurrentItem(); it && DoShowItemData)
        DoShowItemData(it->ItemId());
}

void TSale_FrmAdvancedPriceSettings::closeEvent(QCloseEvent *e)
{
    // Editing ends before the question about changes, so that the check does not run with a cell
    // still open.
    if (GridItems->EditorMode())
        GridItems->SetEditorMode(false);
    if (!CheckModified()) {
        // Ignoring the event keeps the window and its list alive. An accepted close would delete
        // both.
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TSale_FrmAdvancedPriceSettings::resizeEvent(QResizeEvent *e)
{
    TBaseForm::resizeEvent(e);
    // The name column takes what the others leave of the grid's width.
    if (!GridItems)
        return;
    // Adds up the real widths, so columns the user has resized are respected. With the starting
    // widths the sum is 975: a view 1200 wide leaves 1200 - 975 - 2 = 223 for the name, while one
    // 1000 wide would leave 23 and gets the minimum of 120.
    int others = 0;
    for (int c = 0; c < pcCount; ++c)
        if (c != pcName)
            others += GridItems->Columns()->Items(c)->Width();
    GridItems->Columns()->Items(pcName)->SetWidth(std::max(120, GridItems->viewport()->width() - others - 2));
}

void TSale_FrmAdvancedPriceSettings::LoadFormStrings()
{
    // The keys "GridItems.0" to "GridItems.16" carry the column numbers of PriceCol, so a moved
    // column needs its text moved too. These captions also appear in the column menu and in the
    // combos of the formula dialog.
    ApplyFormTexts(this, FLang,
                   {{"", "Price Settings", "إعدادات الأسعار"},
                    {"GrpDisplayUnit", "Display unit", "وحدة العرض"},
                    {"RbSaleUnit", "Issue unit", "وحدة الصرف"},
                    {"RbPurchUnit", "Receipt unit", "وحدة الاستلام"},
                    {"RbReportUnit", "Report unit", "وحدة التقارير"},
                    {"grpCode", "Item codes", "أكواد الأصناف"},
                    {"LblFrom", "From", "من"},
                    {"LblTo", "To", "إلى"},
                    {"BtnDisplayReport", "Display Results", "عرض"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"grpProfitAndPrice", "Prices and profits", "الأسعار والأرباح"},
                    {"chkPriceToProfit", "A changed price recomputes its profit", "تعديل السعر يعدل الربح"},
                    {"chkProfitToPrice", "A changed profit recomputes its price", "تعديل الربح يعدل السعر"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnSelectAll", "Select all", "تحديد الكل"},
                    {"BtnSelectNone", "Select none", "الغاء التحديد"},
                    {"BtnSelectReverse", "Invert the selection", "عكس التحديد"},
                    {"LblUpdate", "Modify", "تعديل"},
                    {"lblSelect", "Select some rows first", "يجب تحديد بعض الأصناف أولا"},
                    {"MnuGotoItem", "Item card", "بطاقة الصنف"},
                    {"MnuApplyGroup", "Give the selected rows this group", "تطبيق المجموعة على المحدد"},
                    {"MnuApplyProfit", "Give the selected rows these profits", "تطبيق الأرباح على المحدد"},
                    {"GridItems.0", "No.", "م"},
                    {"GridItems.1", "Code", "الكود"},
                    {"GridItems.2", "Item", "الصنف"},
                    {"GridItems.3", "Group", "المجموعة"},
                    {"GridItems.4", "Unit", "الوحدة"},
                    {"GridItems.5", "Price1", "سعر1"},
                    {"GridItems.6", "Price2", "سعر2"},
                    {"GridItems.7", "Price3", "سعر3"},
                    {"GridItems.8", "Price4", "سعر4"},
                    {"GridItems.9", "Price5", "سعر5"},
                    {"GridItems.10", "P.Price", "سعر الشراء"},
                    {"GridItems.11", "Cost", "التكلفة"},
                    {"GridItems.12", "Profit1 %", "ربح1 %"},
                    {"GridItems.13", "Profit2 %", "ربح2 %"},
                    {"GridItems.14", "Profit3 %", "ربح3 %"},
                    {"GridItems.15", "Profit4 %", "ربح4 %"},
                    {"GridItems.16", "Profit5 %", "ربح5 %"}});
    TBaseForm::LoadFormStrings();
    // The groups in the window's language (the list keeps its language until the next load).
    if (FWList && CmbItemCats)
        FillItemCats();
}

// Registers both windows under their class names. The formula dialog is also made directly by
// DoModifyCol, with the price window as its owner.
void RegisterPriceSettingsForms()
{
    RegisterFormClass<TSale_FrmAdvancedPriceSettings>(QStringLiteral("TSale_FrmAdvancedPriceSettings"), true);
    RegisterFormClass<TSale_FrmPriceModDlg>(QStringLiteral("TSale_FrmPriceModDlg"), false);
}
