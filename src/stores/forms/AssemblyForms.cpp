/*
 * Builds the windows that edit assembly and disassembly documents, and the opening stock window,
 * which locks itself according to a setting. The two assembly windows share one base: its controls
 * write the user's choices into the TAssemblyData of the open document, and the grid, the maximum
 * and the stock are read back from that object, so the window keeps no copy of the lines. The
 * constructor only makes widgets; MyCreate lets the base class set up first and then fills the
 * controls itself, and later document changes arrive through OnNotify. The edit handlers do
 * nothing without data or once the document is stored.
 */
#include "stores/forms/AssemblyForms.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "documents/DocDetAdaptor.h"
#include "documents/forms/BasicDataManager.h"
#include "stores/ItemSearch.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreAssembly.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The materials grid: row number, then code, name, unit, quantity and unit price.
enum { colNo = 0, colCode, colName, colUnit, colQty, colPrice, colCount };
// Design widths in the order of the column enum. FitGridCols scales from these numbers on each
// resize, so they set the proportions of the columns rather than their final pixels.
const int GridWidths[colCount] = {40, 90, 240, 70, 70, 90};

QLabel *newLabel(QWidget *Parent, const QString &Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(Name);
    return l;
}

TMyEdit *newEdit(QWidget *Parent, const QString &Name, bool ReadOnly)
{
    auto *e = new TMyEdit(Parent);
    e->setObjectName(Name);
    e->setReadOnly(ReadOnly);
    // A read-only edit takes no focus, so the Tab key passes from one editable field to the next.
    if (ReadOnly)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Always formats three decimals, then cuts the trailing zeros and a point left bare: 2.5 gives
// "2.500" and then "2.5", while 100 gives "100.000" and then "100". The fixed decimals matter,
// because without a point in the text the pattern would eat the zeros of a whole number such as
// 100.
QString qtyText(double V)
{
    return QString::number(V, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// Makes the widgets without any captions; SetOwnTexts finds them later by object name, so a
// renamed object loses its text. PanMainBack comes from the base class and must exist by now.
TStore_FrmAssemblyBase::TStore_FrmAssemblyBase(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(4, 0, 4, 0);
    back->setSpacing(4);
    auto *pan = new QWidget(PanMainBack);
    pan->setObjectName(QStringLiteral("PanAssembly"));
    auto *g = new QGridLayout(pan);
    g->setContentsMargins(0, 0, 0, 0);
    LblMaterialsStore = newLabel(pan, QStringLiteral("LblMaterialsStore"));
    CmbMaterialsStore = new QComboBox(pan);
    CmbMaterialsStore->setObjectName(QStringLiteral("CmbMaterialsStore"));
    CmbMaterialsStore->setMinimumWidth(200);
    LblProductsStore = newLabel(pan, QStringLiteral("LblProductsStore"));
    CmbProductsStore = new QComboBox(pan);
    CmbProductsStore->setObjectName(QStringLiteral("CmbProductsStore"));
    CmbProductsStore->setMinimumWidth(200);
    LblProduct = newLabel(pan, QStringLiteral("LblProduct"));
    EdtProductCode = newEdit(pan, QStringLiteral("EdtProductCode"), false);
    EdtProductCode->setFixedWidth(120);
    // Lets eventFilter catch Enter in the code edit.
    EdtProductCode->installEventFilter(this);
    BtnSearchProduct = new QToolButton(pan);
    BtnSearchProduct->setObjectName(QStringLiteral("BtnSearchProduct"));
    BtnSearchProduct->setText(QStringLiteral("..."));
    // Without focus of its own, the button leaves the cursor where it was when it is clicked.
    BtnSearchProduct->setFocusPolicy(Qt::NoFocus);
    EdtProductName = newEdit(pan, QStringLiteral("EdtProductName"), true);
    LblMaxQty = newLabel(pan, QStringLiteral("LblMaxQty"));
    EdtMaxQty = newEdit(pan, QStringLiteral("EdtMaxQty"), true);
    EdtMaxQty->setFixedWidth(90);
    LblQty = newLabel(pan, QStringLiteral("LblQty"));
    EdtQty = new TMyIntEdit(pan);
    EdtQty->setObjectName(QStringLiteral("EdtQty"));
    EdtQty->setFixedWidth(90);
    BtnApply = new QPushButton(pan);
    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    // In a dialog, an auto-default button can be pressed by Enter typed in another field; Apply
    // must be pressed on purpose.
    BtnApply->setAutoDefault(false);
    // Materials store, products store; compound item; maximum, quantity and apply.
    g->addWidget(LblMaterialsStore, 0, 0);
    g->addWidget(CmbMaterialsStore, 0, 1, 1, 2);
    g->addWidget(LblProductsStore, 1, 0);
    g->addWidget(CmbProductsStore, 1, 1, 1, 2);
    g->addWidget(LblProduct, 2, 0);
    auto *product = new QHBoxLayout;
    product->addWidget(EdtProductCode);
    product->addWidget(BtnSearchProduct);
    product->addWidget(EdtProductName, 1);
    g->addLayout(product, 2, 1, 1, 5);
    g->addWidget(LblMaxQty, 0, 3);
    g->addWidget(EdtMaxQty, 0, 4);
    g->addWidget(LblQty, 1, 3);
    g->addWidget(EdtQty, 1, 4);
    g->addWidget(BtnApply, 1, 5);
    // Column 6 holds no widget and takes the spare width, which keeps the fields together instead
    // of spreading them over a wide window.
    g->setColumnStretch(6, 1);
    back->addWidget(pan);

    GridMaterials = new TVStringGrid(PanMainBack);
    GridMaterials->setObjectName(QStringLiteral("GridMaterials"));
    GridMaterials->SetColCount(colCount);
    GridMaterials->SetFixedCols(1);
    // One heading row and one blank row, the same minimum that RefreshGrid keeps for a document
    // without lines.
    GridMaterials->SetRowCount(2);
    GridMaterials->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    for (int c = 0; c < colCount; ++c)
        GridMaterials->Columns()->Items(c)->SetWidth(GridWidths[c]);
    back->addWidget(GridMaterials, 1);

    auto *info = new QWidget(PanMainBack);
    info->setObjectName(QStringLiteral("PanItemsInfo"));
    auto *il = new QHBoxLayout(info);
    il->setContentsMargins(0, 2, 0, 2);
    LblItemStock = newLabel(info, QStringLiteral("LblItemStock"));
    EdtItemStock = newEdit(info, QStringLiteral("EdtItemStock"), true);
    EdtItemStock->setFixedWidth(100);
    il->addWidget(LblItemStock);
    il->addWidget(EdtItemStock);
    il->addStretch(1);
    back->addWidget(info);

    GridMaterials->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TAssemblyData *d = Data();
        TStoreDoc *m = d ? d->MaterialsDoc() : nullptr;
        if (ARow < 1 || !m || ARow - 1 >= m->Items()->Count())
            return;
        TStoreDetItem *l = m->Items()->Items(ARow - 1);
        switch (ACol) {
        case colNo: Text = QString::number(ARow); break;
        case colCode: Text = l->ItemCode(); break;
        case colName: Text = l->GetItemNameX(FLang); break;
        case colUnit: Text = l->UnitName(); break;
        case colQty: Text = l->UnitQty().toString(); break;
        case colPrice: Text = QString::number(l->UnitPrice(), 'f', 2); break;
        default: break;
        }
    };
    GridMaterials->OnRowChange = [this](QObject *, int, int) { ShowStock(); };
    // Resizes of the grid reach FitGridCols through eventFilter.
    GridMaterials->installEventFilter(this);

    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // Code that selects a store itself must therefore call the click handler too, as
    // OnAssememblyNotify does.
    connect(CmbMaterialsStore, &QComboBox::activated, this, [this](int) { CmbMaterialsStoreClick(); });
    connect(CmbProductsStore, &QComboBox::activated, this, [this](int) { CmbProductsStoreClick(); });
    connect(BtnSearchProduct, &QToolButton::clicked, this, [this] { BtnSearchProductClick(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
}

// Stops listening to the module first, so that no later notice reaches a window that is partly
// destroyed. The data manager was made from the module and is freed while the base class is still
// whole.
TStore_FrmAssemblyBase::~TStore_FrmAssemblyBase()
{
    if (FModule)
        FModule->NotifyListner().RemoveListner(this);
    FDataManager.reset();
}

// Null both when there is no document and when the document is of another class.
TAssemblyStoreDoc *TStore_FrmAssemblyBase::AssemblyDoc() const
{
    return dynamic_cast<TAssemblyStoreDoc *>(Doc());
}

// Passes on the null of AssemblyDoc, which is why the methods using it test the result before they
// touch it.
TAssemblyData *TStore_FrmAssemblyBase::Data() const
{
    TAssemblyStoreDoc *d = AssemblyDoc();
    return d ? d->AssemblyData() : nullptr;
}

// Returns a factory, not a module; the document type is supplied by whoever calls it.
TDocModuleClass TStore_FrmAssemblyBase::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TStoreAssemblyModule>(Type); };
}

// The order matters. Notices sent while the base's MyCreate runs find FDataManager still null and
// are skipped by OnNotify, so the last part of this method fills the controls by a direct call.
// That call needs the data manager and the texts in place.
void TStore_FrmAssemblyBase::MyCreate()
{
    FItemSearchParams = std::make_unique<TStoreItemSearchParams>();
    TFrm_DocForm::MyCreate();
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(CmbMaterialsStore);
    FDataManager->PutData();
    LoadMyFormStrings();
    SetOwnTexts();
    // The document was made before the window's own parts were there.
    OnAssememblyNotify(Doc() && Doc()->DocId() != 0 ? dcaLoad : dcaNew);
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

// Each entry holds an object name, the Latin text and the Arabic text. "GridMaterials.N" is the
// heading of column N, so the numbers must follow the column enum when a column is added or moved.
void TStore_FrmAssemblyBase::SetOwnTexts()
{
    ApplyFormTexts(this, FLang,
                   {{"LblMaterialsStore", "Materials store", "مستودع المواد"},
                    {"LblProductsStore", "Products store", "مستودع المنتجات"},
                    {"LblProduct", "Compound item", "الصنف المجمع"},
                    {"LblMaxQty", "Maximum", "الحد الأقصى"},
                    {"LblQty", "Quantity", "الكمية"},
                    {"BtnApply", "Apply", "تطبيق"},
                    {"LblItemStock", "Stock", "الرصيد"},
                    {"GridMaterials.0", "No.", "م"},
                    {"GridMaterials.1", "Code", "الرقم"},
                    {"GridMaterials.2", "Item name", "اسم الصنف"},
                    {"GridMaterials.3", "Unit", "الوحدة"},
                    {"GridMaterials.4", "Quantity", "الكمية"},
                    {"GridMaterials.5", "Unit price", "سعر الوحدة"}});
}

// The item names in the grid need no renaming here, since the cell callback picks them by FLang
// whenever it is asked.
void TStore_FrmAssemblyBase::LangChanged()
{
    TFrm_DocForm::LangChanged();
    if (LblMaterialsStore)
        SetOwnTexts();
    // The stores chosen from, named in the new language.
    for (QComboBox *c : {CmbMaterialsStore, CmbProductsStore})
        NameComboEntries(c, StoresList(), FLang);
}

// One refusal is enough: the grid and its inner parts are refused here, then the data manager may
// refuse, and only then does the base class decide.
bool TStore_FrmAssemblyBase::CanSaveStrings(QObject *Control) const
{
    if (IsChildOrSameComponent(GridMaterials, Control))
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TFrm_DocForm::CanSaveStrings(Control);
}

// The base class handles the notice first, so the refill below reads the document as the base left
// it.
void TStore_FrmAssemblyBase::OnNotify(void *Comp, TDocCompAction Action)
{
    TFrm_DocForm::OnNotify(Comp, Action);
    // The document is converted to TDoc before the comparison because an object with several bases
    // can have a different address for each of them. Notices about another document, such as the
    // one with the materials, do not refill the window.
    if ((Action == dcaNew || Action == dcaLoad) && Comp == static_cast<void *>(static_cast<TDoc *>(Doc()))
        && LblMaterialsStore && FDataManager)
        OnAssememblyNotify(Action);
    // Saved, the document changes no more.
    if (Action == dcaSave && LblMaterialsStore) {
        AdjustEditable();
        // Saving can have changed the stock, so the figure is read again.
        ShowStock();
    }
}

// Refills the window from the document. The fields are emptied before the data is tested, so a
// window without data shows nothing left over from the previous document.
void TStore_FrmAssemblyBase::OnAssememblyNotify(TDocCompAction Action)
{
    TAssemblyData *d = Data();
    EdtMaxQty->setText(QStringLiteral("0"));
    CmbMaterialsStore->clear();
    CmbProductsStore->clear();
    EdtProductCode->clear();
    EdtProductName->clear();
    if (!d)
        return;
    const bool stored = d->IsStored();
    // Only a new document that isn't stored offers a choice of stores. In every other case each
    // combo gets a single entry, the store named in the document.
    if (Action == dcaNew && !stored) {
        if (AppHelper) {
            TBiRecordStrings lines;
            AppHelper->PutUserStoresToList(lines);
            for (const TBiRecordEntry &e : lines)
                if (e.Record) {
                    // The store's id travels as the entry's data; findData below and the click
                    // handlers depend on it. Entries without a record have no id and are left out.
                    CmbMaterialsStore->addItem(e.Text, int(e.Record->Id()));
                    CmbProductsStore->addItem(e.Text, int(e.Record->Id()));
                }
        }
        EdtQty->setText(QStringLiteral("0"));
        // findData gives -1 for a store that isn't in the user's list, which leaves the combo with
        // nothing selected.
        CmbMaterialsStore->setCurrentIndex(CmbMaterialsStore->findData(d->MaterialsStoreId()));
        CmbProductsStore->setCurrentIndex(CmbProductsStore->findData(d->ProductsStoreId()));
        // With a single store there is nothing to choose, so it is taken for both sides. Both
        // combos were filled alike, so one count is enough. The handlers are called by hand
        // because setCurrentIndex doesn't raise activated, and the document wouldn't learn of the
        // stores otherwise.
        if (CmbMaterialsStore->count() == 1) {
            CmbMaterialsStore->setCurrentIndex(0);
            CmbProductsStore->setCurrentIndex(0);
            CmbMaterialsStoreClick();
            CmbProductsStoreClick();
        }
    } else {
        TCacheListStores *stores = StoresList();
        auto addStore = [&](QComboBox *Cmb, int Id) {
            TCacheListBranchItem *s = stores ? stores->GetItemsByIds(quint32(Id)) : nullptr;
            // A store the cache doesn't know is shown by its number, for instance "7" for id 7, so
            // the combo is never left without an entry.
            Cmb->addItem(s ? s->GetAL(FLang) : QString::number(Id), Id);
            Cmb->setCurrentIndex(0);
        };
        // The cache must be loaded before addStore looks up the two stores below.
        if (stores)
            stores->EnsureLoaded();
        addStore(CmbMaterialsStore, d->MaterialsStoreId());
        addStore(CmbProductsStore, d->ProductsStoreId());
        if (TStoreDetItem *p = d->Product()) {
            EdtProductCode->setText(p->ItemCode());
            EdtProductName->setText(p->GetItemNameX(FLang));
        }
        EdtQty->setText(QString::number(d->ProductQty()));
    }
    AdjustEditable();
    RefreshGrid();
}

// A window without data is locked in the same way as a stored document. The grid isn't in the
// list, so its rows can still be selected to see their stock.
void TStore_FrmAssemblyBase::AdjustEditable()
{
    TAssemblyData *d = Data();
    const bool editable = d && !d->IsStored();
    for (QWidget *w : std::initializer_list<QWidget *>{CmbMaterialsStore, CmbProductsStore, EdtProductCode,
                                                       BtnSearchProduct, EdtQty, BtnApply})
        w->setEnabled(editable);
}

// Runs on the user's choice and also directly from OnAssememblyNotify. An index below 0 is turned
// away because currentData would then be empty and toInt would hand store 0 to the document.
void TStore_FrmAssemblyBase::CmbMaterialsStoreClick()
{
    TAssemblyData *d = Data();
    if (!d || d->IsStored() || CmbMaterialsStore->currentIndex() < 0)
        return;
    d->SetMaterialsStore(CmbMaterialsStore->currentData().toInt());
    RefreshMaxQty();
}

// Keeps the same order as the materials store: the document gets the store first and is asked for
// its maximum afterwards.
void TStore_FrmAssemblyBase::CmbProductsStoreClick()
{
    TAssemblyData *d = Data();
    if (!d || d->IsStored() || CmbProductsStore->currentIndex() < 0)
        return;
    d->SetProductsStore(CmbProductsStore->currentData().toInt());
    RefreshMaxQty();
}

void TStore_FrmAssemblyBase::RefreshMaxQty()
{
    TAssemblyData *d = Data();
    EdtMaxQty->setText(qtyText(d ? d->MaxProductQty() : 0));
}

// Call this after anything that can change the material lines.
void TStore_FrmAssemblyBase::RefreshGrid()
{
    TAssemblyData *d = Data();
    TStoreDoc *m = d ? d->MaterialsDoc() : nullptr;
    const int lines = m ? m->Items()->Count() : 0;
    // One row for the heading and at least one below it: no lines or one line give 2 rows, five
    // lines give 6.
    GridMaterials->SetRowCount(std::max(2, lines + 1));
    GridMaterials->update();
    // The selected row may now hold another item or lie beyond the last line, so the stock is
    // worked out again.
    ShowStock();
}

// Shows the stock of the selected line's item in the materials store, expressed in the unit of
// that line. When no line is selected, or the row is blank, it shows 0.
void TStore_FrmAssemblyBase::ShowStock()
{
    TAssemblyData *d = Data();
    TStoreDoc *m = d ? d->MaterialsDoc() : nullptr;
    const int row = GridMaterials->CurrentRow() - GridMaterials->FixedRows();
    double stock = 0;
    if (m && row >= 0 && row < m->Items()->Count()) {
        TStoreDetItem *l = m->Items()->Items(row);
        // A factor of zero or less counts as 1, which also keeps the division valid. With a factor
        // of 12, a stock of 36 is shown as 3.
        const int factor = l->UnitFactor() > 0 ? l->UnitFactor() : 1;
        stock = TStoreModule::GetItemStock(d->MaterialsStoreId(), l->ItemIdValue()) / factor;
    }
    EdtItemStock->setText(qtyText(stock));
    // The colour is set on each call, black as well as red, so the red of a negative item doesn't
    // stay when another row is selected.
    QPalette p = EdtItemStock->palette();
    p.setColor(QPalette::Text, stock < 0 ? QColor(255, 0, 0) : QColor(Qt::black));
    EdtItemStock->setPalette(p);
}

// Both ways of picking a compound item, the typed code and the search window, end here. The
// product must be set before the quantity, the maximum and the lines are read, since all three
// come back from the document. An id of 0 means no item.
void TStore_FrmAssemblyBase::TakeProduct(quint32 ItemId, const QString &Code, const QString &Name)
{
    TAssemblyData *d = Data();
    if (!d || d->IsStored() || ItemId == 0)
        return;
    EdtProductCode->setText(Code);
    EdtProductName->setText(Name);
    d->SetProductId(ItemId);
    EdtQty->setText(QString::number(d->ProductQty()));
    RefreshMaxQty();
    RefreshGrid();
}

// An empty or unknown code changes nothing: the document keeps the compound item it had.
void TStore_FrmAssemblyBase::EdtProductCodeEnter()
{
    TAssemblyData *d = Data();
    const QString code = EdtProductCode->text().trimmed();
    if (!d || d->IsStored() || code.isEmpty() || !d->MaterialsModule())
        return;
    TBiRecordEdit *item = d->MaterialsModule()->FindItemByCode(code);
    if (!item || item->GetId() == 0)
        return;
    // An item with no name in the window's language is shown by its name in the other one.
    const QString name = item->GetAL(FLang).isEmpty() ? item->GetAL(FLang == loArabic ? loLatin : loArabic)
                                                       : item->GetAL(FLang);
    // Passes the item's own code, so the edit shows it as the item has it and not as it was typed.
    TakeProduct(quint32(item->GetId()), item->GetCode(), name);
}

void TStore_FrmAssemblyBase::BtnSearchProductClick()
{
    TAssemblyData *d = Data();
    if (!d || d->IsStored() || !FDoSearchForItems2)
        return;
    // The same parameter object serves each search of this window, so these fields are set again
    // every time.
    FItemSearchParams->ItemNature = 4;
    FItemSearchParams->Effect = deNone;
    FItemSearchParams->AllowSelection = false;
    FItemSearchParams->ConditionOnly = false;
    // Accept is set to false for every item; the item is taken over by TakeProduct, which checks
    // again that the document is still open to changes.
    FItemSearchParams->CallBack = [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = false;
        if (Item)
            TakeProduct(quint32(Item->Id()), Item->Code(), Item->GetAL(FLang));
    };
    FDoSearchForItems2(this, FItemSearchParams.get());
}

// Typing in the quantity edit changes nothing by itself; the number reaches the document here, and
// the grid is then drawn from the resulting lines.
void TStore_FrmAssemblyBase::BtnApplyClick()
{
    TAssemblyData *d = Data();
    if (!d || d->IsStored())
        return;
    d->SetProductQty(EdtQty->GetValue());
    RefreshGrid();
}

void TStore_FrmAssemblyBase::FitGridCols(int GridWidth)
{
    // The designed widths scaled to the grid's width (never from the last fit, so that a
    // narrow moment loses nothing).
    int sum = 0;
    // Each column counts one pixel more than its width; the design widths add up to 600, so the
    // sum is 606.
    for (int w : GridWidths)
        sum += w + 1;
    // The grid's new width less its frame and a vertical scroll bar's room (the viewport
    // follows only after the grid has handled its own resize).
    const int room = GridWidth - 2 * GridMaterials->frameWidth() - 18;
    // Too little room to be useful, so the columns keep their present widths.
    if (room < 100)
        return;
    // Multiplying comes before dividing, because 240 / 606 alone would be 0 in whole numbers. With
    // a room of 624, the name column gets 240 * 624 / 606 = 247 pixels.
    for (int c = 0; c < colCount; ++c)
        GridMaterials->Columns()->Items(c)->SetWidth(GridWidths[c] * room / sum);
}

bool TStore_FrmAssemblyBase::eventFilter(QObject *Watched, QEvent *Event)
{
    // The resize is only watched here and still goes on to the base class.
    if (Watched == GridMaterials && Event->type() == QEvent::Resize)
        FitGridCols(static_cast<QResizeEvent *>(Event)->size().width());
    if (Watched == EdtProductCode && Event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(Event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EdtProductCodeEnter();
            // The key counts as handled, so Enter does nothing further in the window.
            return true;
        }
    }
    return TFrm_DocForm::eventFilter(Watched, Event);
}

// The class name isn't needed: one opener serves both windows and picks between them by document
// type in GetFormClass.
TDocOpenerClass TStore_FrmAssemblyBase::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TStoresAssemblyDocOpener>(); };
}

void TStore_FrmDocAssembly::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 240;
    ADesignLang = loLatin;
}

// The base constructor has already made the widgets and the layout, so only the places change
// here. The combos keep their meaning and their handlers.
TStore_FrmDocDisassembly::TStore_FrmDocDisassembly(QWidget *AOwner) : TStore_FrmAssemblyBase(AOwner)
{
    // The compound item leaves the products store first: the two stores change places.
    if (auto *g = qobject_cast<QGridLayout *>(LblMaterialsStore->parentWidget()->layout())) {
        // removeWidget takes a widget out of the layout without deleting it or changing its
        // parent, so the member pointers stay valid.
        g->removeWidget(LblMaterialsStore);
        g->removeWidget(CmbMaterialsStore);
        g->removeWidget(LblProductsStore);
        g->removeWidget(CmbProductsStore);
        g->addWidget(LblProductsStore, 0, 0);
        g->addWidget(CmbProductsStore, 0, 1, 1, 2);
        g->addWidget(LblMaterialsStore, 1, 0);
        g->addWidget(CmbMaterialsStore, 1, 1, 1, 2);
    }
}

void TStore_FrmDocDisassembly::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 243;
    ADesignLang = loLatin;
}

// The names must match those given in RegisterAssemblyForms. A type other than these two keeps the
// class name the opener already has.
QString TStoresAssemblyDocOpener::GetFormClass() const
{
    switch (FDocTypeId) {
    case 210: return QStringLiteral("TStore_FrmDocAssembly");
    case 211: return QStringLiteral("TStore_FrmDocDisassembly");
    default: return FFormClassName;
    }
}

// ---------------------------------------------------------------- opening stock

void TStore_FrmDocStart::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 206;
    ADesignLang = loLatin;
}

void TStore_FrmDocStart::MyCreate()
{
    // Read before the base makes its first document: once the opening stage has ended,
    // no opening-stock document is started.
    FStartReadOnly = FDocHelper && FDocHelper->SettingValue(QStringLiteral("StartedUp02")) == QLatin1String("1");
    // With the flag already read, a call of DoNewDoc made during the base's creation respects it.
    // The lock is put on the window and on the editor of the lines after that, and the buttons are
    // adjusted last, when the state is final.
    TStore_FrmDoc::MyCreate();
    SetCanAddNew(!FStartReadOnly);
    SetReadOnly(FStartReadOnly);
    if (Module() && Module()->DetAdaptor() && Module()->DetAdaptor()->Editor())
        Module()->DetAdaptor()->Editor()->SetEditable(!FStartReadOnly);
    AdjustButtons();
}

// Stops a new document here as well, whichever way the call comes, and not only through the state
// of a button.
void TStore_FrmDocStart::DoNewDoc()
{
    if (FStartReadOnly)
        return;
    TStore_FrmDoc::DoNewDoc();
}

TDocOpenerClass TStore_FrmDocStart::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerStartup>(); };
}

// ---------------------------------------------------------------- registration

void RegisterAssemblyForms()
{
    // The names are the ones GetFormClass returns. The last argument names a base form;
    // TStore_FrmAssemblyBase itself isn't registered, so both assembly windows give TFrm_DocForm.
    RegisterDocFormClass<TStore_FrmDocAssembly>(QStringLiteral("TStore_FrmDocAssembly"), true,
                                                QStringLiteral("TFrm_DocForm"));
    RegisterDocFormClass<TStore_FrmDocDisassembly>(QStringLiteral("TStore_FrmDocDisassembly"), true,
                                                   QStringLiteral("TFrm_DocForm"));
    RegisterDocFormClass<TStore_FrmDocStart>(QStringLiteral("TStore_FrmDocStart"), true,
                                             QStringLiteral("TStore_FrmDoc"));
}
