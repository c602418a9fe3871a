/*
 * Shows the items frozen from sale in a report grid, freezes one more item found by code or name,
 * and unfreezes the ticked ones. GetSql() supplies the list and GetGridColText() the cell texts.
 * The item search leaves its find in ItemId, which FreezItem() uses, while Ticks holds the row
 * selection that UnFreezItems() and the menu work on. A change that StoreEngine accepts is
 * followed by DisplayReport(), so the grid is read again. FormCreate() makes the search and the
 * ticks, so the selection methods must not run before it.
 */
#include "stores/forms/FreezItemsForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "reportengine/forms/RepGridTicks.h"
#include "stores/ItemSearch.h"
#include "stores/StoreEngine.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

// Builds the widgets without any wording. Each gets an object name because LoadFormStrings() finds
// its caption by that name, the menu actions included, which start with empty texts. A renamed
// widget needs its key in that table renamed too.
TStore_FrmFreezItems::TStore_FrmFreezItems(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmFreezItems"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    EdtCode = new QLineEdit(ClientArea());
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setMaximumWidth(130);
    CmbName = new QComboBox(ClientArea());
    CmbName->setObjectName(QStringLiteral("CmbName"));
    CmbName->setEditable(true);
    CmbName->setMinimumWidth(260);
    BtnSearch = new QPushButton(QStringLiteral("..."), ClientArea());
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setMaximumWidth(30);
    BtnFreez = new QPushButton(ClientArea());
    BtnFreez->setObjectName(QStringLiteral("BtnFreez"));
    row->addWidget(EdtCode);
    row->addWidget(CmbName, 1);
    row->addWidget(BtnSearch);
    row->addWidget(BtnFreez);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 120, 260, 140});
    Grid1->setMinimumSize(600, 300);
    outer->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnUnFreez = new QPushButton(ClientArea());
    BtnUnFreez->setObjectName(QStringLiteral("BtnUnFreez"));
    BtnPrint = new QPushButton(ClientArea());
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnClose = new QPushButton(ClientArea());
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    btns->addWidget(BtnUnFreez);
    btns->addStretch(1);
    btns->addWidget(BtnPrint);
    btns->addWidget(BtnClose);
    outer->addLayout(btns);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *all = PopupMenu1->addAction(QString());
    all->setObjectName(QStringLiteral("MnuSelectAll"));
    QAction *none = PopupMenu1->addAction(QString());
    none->setObjectName(QStringLiteral("MnuSelectNone"));
    QAction *invert = PopupMenu1->addAction(QString());
    invert->setObjectName(QStringLiteral("MnuInvert"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { SelectNone(); });
    connect(invert, &QAction::triggered, this, [this] { InvertSelection(); });

    // Enter in the code edit finds the item; it presses no button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(BtnFreez, &QPushButton::clicked, this, [this] { FreezItem(); });
    connect(BtnUnFreez, &QPushButton::clicked, this, [this] { UnFreezItems(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

TStore_FrmFreezItems::~TStore_FrmFreezItems() = default;

void TStore_FrmFreezItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 261;
    ADesignLang = loLatin;
}

// Ties the search, the grid and the ticks together, and fills the list last, when all three are in
// place.
void TStore_FrmFreezItems::FormCreate()
{
    ItemGui = TItemSearchGUI::Make(this);
    ItemGui->SetWorkData(CmbName, EdtCode, BtnSearch, [this](TBaseSearchResult *Item, bool &Accept) {
        // A search that ends without an item is refused and leaves ItemId and both edits as they
        // were.
        Accept = Item != nullptr;
        if (!Item)
            return;
        ItemId = Item->Id();
        EdtCode->setText(Item->Code());
        // An item without a name in the window's language shows its other name.
        const QString name = Item->GetAL(FLang);
        CmbName->setEditText(name.isEmpty() ? Item->GetAL(FLang == loArabic ? loLatin : loArabic) : name);
    });
    // The menu is hung on the columns one by one, so a column added after this loop would come
    // without it.
    SetRepGrid(Grid1);
    for (int c = 0; c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetPopupMenu(PopupMenu1);
    // Double-click flips a row; a ticked row reads yellow on maroon.
    Ticks = std::make_unique<TRepGridTicks>(Grid1, [this] { return GetData(); });
    Ticks->Attach(nullptr);
    DisplayReport();
}

// The keys are object names, the empty one standing for the window itself; "Grid1.0" to "Grid1.3"
// are the four grid columns by index. Each row gives the English text, then the Arabic.
void TStore_FrmFreezItems::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Items Frozen From Sale", "الأصناف الموقوفة عن البيع"},
                    {"BtnFreez", "Freeze", "إيقاف"},
                    {"BtnUnFreez", "Unfreeze the selected items", "إلغاء إيقاف الأصناف المحددة"},
                    {"BtnPrint", "Print", "طباعة"},
                    {"BtnClose", "Close", "إغلاق"},
                    {"MnuSelectAll", "Select all", "تحديد الكل"},
                    {"MnuSelectNone", "Select none", "إلغاء التحديد"},
                    {"MnuInvert", "Invert the selection", "عكس التحديد"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Item code", "رقم الصنف"},
                    {"Grid1.2", "Item name", "اسم الصنف"},
                    {"Grid1.3", "Model", "الموديل"}});
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

QString TStore_FrmFreezItems::GetSql()
{
    return StoreEngine::GetFreezItemsSql();
}

// Column 0 ignores its value and counts the rows from 1, so data row 0 reads "1"; the other
// columns show the value as text.
QString TStore_FrmFreezItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 0 ? QString::number(ARow + 1) : Value.toString();
}

// ItemId stays 0 until the search has delivered an item, and then there is nothing to freeze. The
// list is read again only when the engine reports success, so a refused call leaves the grid and
// its ticks alone.
void TStore_FrmFreezItems::FreezItem()
{
    if (ItemId == 0)
        return;
    if (StoreEngine::ItemFreez(ItemId))
        DisplayReport();
}

// All ticked rows go to the engine as one string of ids in a single call. Without ticks the string
// is empty and the engine is not called at all.
void TStore_FrmFreezItems::UnFreezItems()
{
    const QString ids = Ticks ? Ticks->TickedIds(4) : QString();
    if (ids.isEmpty())
        return;
    if (StoreEngine::ItemUnFreez(ids))
        DisplayReport();
}

void TStore_FrmFreezItems::SelectAll()
{
    Ticks->SelectAll();
}

void TStore_FrmFreezItems::SelectNone()
{
    Ticks->SelectNone();
}

void TStore_FrmFreezItems::InvertSelection()
{
    Ticks->Invert();
}

// GridRow is passed on as the grid counts it, with no shift to a data row here.
void TStore_FrmFreezItems::ToggleRow(int GridRow)
{
    Ticks->Toggle(GridRow);
}

void RegisterFreezItemsForm()
{
    RegisterFormClass<TStore_FrmFreezItems>(QStringLiteral("TStore_FrmFreezItems"), true,
                                            QStringLiteral("TGnrl_FrmBaseRepGridMem"));
}
