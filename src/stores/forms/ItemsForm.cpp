/*
 * Runs the item master window, its add-one-item popup and the dialog for a unit's barcodes. The
 * constructors build the controls in code; FormCreate then makes the one item object, fills the
 * choice lists and connects the controls, so it has to run before anything is shown or navigated.
 * What the user types goes through the item's setters, and the navigator loads records into that
 * same item and calls ShowItem, with FShowing raised so that showing is not taken for typing.
 * Saving goes through SaveItem in both windows, and refusals come back by the item's error
 * callback to OnItemError. RegisterItemsForms makes the windows and the popup reachable from other
 * modules through hooks.
 */
#include "stores/forms/ItemsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/Dialogs.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "foundation/DocDataHelpers.h"
#include "stores/ItemImages.h"
#include "stores/ItemProps.h"
#include "stores/forms/ItemPropertyBuilder.h"
#include "stores/ItemSearch.h"
#include "stores/PharmacyQrExtractor.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreFormTexts.h"

// Kept in a replaceable function, which the new-picture button tests before calling. An empty name
// means that nothing was chosen, and the button then leaves the pictures as they are.
std::function<QString(QWidget *Owner)> TStore_FrmItemsNew::ChoosePictureFile = [](QWidget *Owner) {
    return QFileDialog::getOpenFileName(Owner, QString(), QString(),
                                        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
};

namespace {

// Columns of the units grid.
enum { ucUnit = 0, ucFactor, ucSale, ucPurch, ucReport, ucPPrice, ucPrice1, ucPrice5 = 10, ucCost, ucBarcode, ucMore };
// The most units an item takes in this window. The grid has this many rows below its caption row,
// and CanEditUnitCell stops offering the empty row once the count reaches it.
constexpr int UnitRows = 5;
// Rows offered for components below the caption row, so the grid has 200 rows in all. The
// component list is normally shorter; the rows after its first empty one stay closed to editing.
constexpr int ComponentRows = 199;

// Without the application helper the key itself comes back. ShowItemStatus counts on this: getting
// its own key back tells it to use its built-in words.
QString GlobalText(const QString &Key)
{
    return AppBaseHelper ? AppBaseHelper->GlobalTexts_(Key) : Key;
}

// Each "%s" of the text in turn takes the next value, in one pass (a value holding "%s"
// stays as it is).
QString FillSS(const QString &Text, const QVariantList &Values)
{
    // Takes "x%sy%s" with the values "%s" and "b": the first marker is at 1, so r becomes "x%s"
    // and from moves to 3; the next is found at 4, which adds "y" and "b". The result is "x%syb",
    // the inserted "%s" being left alone because only Text is searched. A marker with no value
    // left becomes empty text.
    QString r;
    int from = 0, next = 0;
    for (int at = Text.indexOf(QLatin1String("%s")); at >= 0; at = Text.indexOf(QLatin1String("%s"), from)) {
        r += Text.mid(from, at - from) + Values.value(next++).toString();
        from = at + 2;
    }
    return r + Text.mid(from);
}

// For display only, since the amount passes through a double here. The grid editors load the
// amount's own text instead, so editing a price does not start from a rounded figure.
QString PriceText(Money V)
{
    return MoneyFmtPrice(V.toDouble());
}

// A typed number as an amount of four decimals; 0 for anything else.
Money TypedMoney(const QString &Text)
{
    bool ok = false;
    // A price cell or percent holding no readable number is therefore stored as zero; the units
    // grid's validation looks at the unit and the factor, not at prices.
    const Money m = Money::fromString(Text.trimmed(), &ok);
    return ok ? m : Money();
}

// The object name is what the form texts and lookups go by. The grids call this with no parent,
// because such an editor is handed to its column afterwards.
TMyEdit *NumberEdit(QWidget *Parent, const char *Name, TEditFilterType Filter)
{
    auto *e = new TMyEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetFilterType(Filter);
    return e;
}

// The label is made without text. Its object name is the key under which LoadFormStrings gives it
// a caption, so a renamed label loses its text unless the table there is changed too.
QLabel *Label(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// Three decimals match the "Decimals" property that FormCreate puts on the slab and carton weight
// edits.
QString ThreeDecimals(double V)
{
    return QString::number(V, 'f', 3);
}

} // namespace

// ---------------------------------------------------------------- building

TStore_FrmItemsNew::TStore_FrmItemsNew(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsNew"));
    // The body must keep a vertical box layout: the popup's constructor casts it back to
    // QVBoxLayout to add its row of buttons under the pages.
    auto *outer = new QVBoxLayout(Body());
    outer->setContentsMargins(4, 4, 4, 4);
    BuildBasic(Body());
    outer->addWidget(GrpBasic);
    BuildPages();
    outer->addWidget(PageControl1, 1);
    // The grids take their shape now, so that their captions are there for the texts.
    SetupUnitsGrid();
    // The flag chooses between reorder levels (true) and locations (false). Both grids take their
    // number of rows from the stores list as it stands at this moment.
    SetupStoresGrid(GridReorder, true);
    SetupStoresGrid(GridLocations, false);
    SetupComponentsGrid();
    resize(980, 660);
}

TStore_FrmItemsNew::~TStore_FrmItemsNew()
{
    // The builder's controls and the navigator refer to the item: they go first.
    PropertyBuilder.reset();
    // The navigator was given a plain pointer to the item. Resetting it here makes the order
    // certain, whatever order the members are declared in.
    ItemsList.reset();
}

void TStore_FrmItemsNew::BuildBasic(QWidget *Parent)
{
    GrpBasic = new QGroupBox(Parent);
    GrpBasic->setObjectName(QStringLiteral("GrpBasic"));
    auto *g = new QGridLayout(GrpBasic);
    // The length limit applies to typing, and QLineEdit also cuts text set by code to it.
    auto edit = [this](const char *Name, int Len) {
        auto *e = new TMyEdit(GrpBasic);
        e->setObjectName(QLatin1String(Name));
        e->setMaxLength(Len);
        return e;
    };
    auto combo = [this](const char *Name) {
        auto *c = new QComboBox(GrpBasic);
        c->setObjectName(QLatin1String(Name));
        return c;
    };
    EdtCode = edit("EdtCode", 20);
    EdtNameA = edit("EdtNameA", 60);
    EdtNameL = edit("EdtNameL", 60);
    EdtModel = edit("EdtModel", 40);
    CmbCat = combo("CmbCat");
    CmbItemType = combo("CmbItemType");
    CmbNature = combo("CmbNature");
    CmbStoreMethod = combo("CmbStoreMethod");
    CmbScaleType = combo("CmbScaleType");
    EdtVat = NumberEdit(GrpBasic, "EdtVat", eftNumFloat);
    EdtSaleUntFactor = NumberEdit(GrpBasic, "EdtSaleUntFactor", eftNumFloat);
    LstGroups = new TMyCheckListBox(GrpBasic);
    LstGroups->setObjectName(QStringLiteral("LstGroups"));
    LstGroups->setMaximumHeight(120);
    // Row and Col give the place of the label; the control goes one column to the right. The entry
    // for CmbCat, for example, puts its label at row 3, column 0 and the combo at row 3, column 1.
    const struct {
        const char *Label;
        QWidget *W;
        int Row, Col;
    } cells[] = {{"LblCode", EdtCode, 0, 0},         {"LblNameA", EdtNameA, 1, 0},       {"LblNameL", EdtNameL, 2, 0},
                 {"LblCat", CmbCat, 3, 0},           {"LblModel", EdtModel, 4, 0},       {"LblNature", CmbNature, 0, 2},
                 {"LblItemType", CmbItemType, 1, 2}, {"LblStoreMethod", CmbStoreMethod, 2, 2},
                 {"LblScaleType", CmbScaleType, 3, 2}, {"LblVat", EdtVat, 4, 2}};
    for (const auto &c : cells) {
        QLabel *l = Label(GrpBasic, c.Label);
        l->setBuddy(c.W);
        g->addWidget(l, c.Row, c.Col);
        g->addWidget(c.W, c.Row, c.Col + 1);
    }
    // The label was made by the loop above, which keeps no pointers. This one is needed later
    // because FormCreate hides it together with the VAT field.
    LblVat = GrpBasic->findChild<QLabel *>(QStringLiteral("LblVat"));
    LblSaleUntFactor = Label(GrpBasic, "LblSaleUntFactor");
    LblSaleUntFactor2 = Label(GrpBasic, "LblSaleUntFactor2");
    LblSaleUntFactor->setBuddy(EdtSaleUntFactor);
    auto *factorRow = new QHBoxLayout;
    factorRow->addWidget(EdtSaleUntFactor);
    factorRow->addWidget(LblSaleUntFactor2);
    g->addWidget(LblSaleUntFactor, 5, 2);
    g->addLayout(factorRow, 5, 3);
    auto *lblGroups = Label(GrpBasic, "LblGroups");
    lblGroups->setBuddy(LstGroups);
    g->addWidget(lblGroups, 0, 4);
    // The list takes column 4 from row 1 through row 5, beside the other fields, with its label
    // above it in row 0.
    g->addWidget(LstGroups, 1, 4, 5, 1);
    // The columns that hold controls share the spare width; label columns 0 and 2 get no stretch
    // and stay as narrow as their captions.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(4, 2);
}

void TStore_FrmItemsNew::BuildPages()
{
    PageControl1 = new QTabWidget(Body());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of the calls below is the order of the tabs. LoadFormStrings gives the captions by
    // this position and FormCreate hides the pictures page as number 5, so a page put in between
    // means changing both.
    auto page = [this](const char *Name) {
        auto *w = new QWidget(PageControl1);
        w->setObjectName(QLatin1String(Name));
        PageControl1->addTab(w, QString());
        return w;
    };
    TabUnits = page("TabUnits");
    TabReorder = page("TabReorder");
    TabLocations = page("TabLocations");
    TabComponents = page("TabComponents");
    TabProps = page("TabProps");
    TabImages = page("TabImages");

    // Units.
    auto *ul = new QVBoxLayout(TabUnits);
    GridUnits = new TVStringGrid(TabUnits);
    GridUnits->setObjectName(QStringLiteral("GridUnits"));
    ul->addWidget(GridUnits);
    LblManyBarcodes = Label(TabUnits, "LblManyBarcodes");
    // This label is never seen. It holds a translatable text that UnitsCellText puts in the
    // barcode cell of a unit with more than one barcode.
    LblManyBarcodes->hide();

    // Reorder levels and profit percents.
    auto *rl = new QHBoxLayout(TabReorder);
    GridReorder = new TVStringGrid(TabReorder);
    GridReorder->setObjectName(QStringLiteral("GridReorder"));
    rl->addWidget(GridReorder, 1);
    auto *profits = new QGroupBox(TabReorder);
    profits->setObjectName(QStringLiteral("GrpProfits"));
    auto *pl = new QGridLayout(profits);
    // The names count from 1 (EdtProfit1 to EdtProfit5) while the array counts from 0. The array
    // index is what is later passed to the item's ProfitPrc and SetProfitPrc.
    for (int i = 0; i < 5; ++i) {
        FProfitEditors[i] = NumberEdit(profits, QStringLiteral("EdtProfit%1").arg(i + 1).toLatin1().constData(),
                                       eftNumFloat);
        QLabel *l = Label(profits, QStringLiteral("LblProfit%1").arg(i + 1).toLatin1().constData());
        l->setBuddy(FProfitEditors[i]);
        pl->addWidget(l, i, 0);
        pl->addWidget(FProfitEditors[i], i, 1);
    }
    ChkProfitToPrice = new QCheckBox(profits);
    ChkProfitToPrice->setObjectName(QStringLiteral("ChkProfitToPrice"));
    RdoByPurchase = new QRadioButton(profits);
    RdoByPurchase->setObjectName(QStringLiteral("RdoByPurchase"));
    // The tag is the value handed to SetProfitToPriceM when this button is chosen: 1 here, 2 for
    // the cost button. 0 is used when the check box is off.
    RdoByPurchase->setProperty("tag", 1);
    RdoByCost = new QRadioButton(profits);
    RdoByCost->setObjectName(QStringLiteral("RdoByCost"));
    RdoByCost->setProperty("tag", 2);
    // Set before FormCreate connects the buttons, so this default does not reach the item. Both
    // buttons stay disabled until ChkProfitToPrice is checked.
    RdoByPurchase->setChecked(true);
    RdoByPurchase->setEnabled(false);
    RdoByCost->setEnabled(false);
    pl->addWidget(ChkProfitToPrice, 5, 0, 1, 2);
    pl->addWidget(RdoByPurchase, 6, 0, 1, 2);
    pl->addWidget(RdoByCost, 7, 0, 1, 2);
    rl->addWidget(profits);

    // Locations and the ceramic data.
    auto *ll = new QHBoxLayout(TabLocations);
    GridLocations = new TVStringGrid(TabLocations);
    GridLocations->setObjectName(QStringLiteral("GridLocations"));
    ll->addWidget(GridLocations, 1);
    GrpCeramic = new QGroupBox(TabLocations);
    GrpCeramic->setObjectName(QStringLiteral("GrpCeramic"));
    auto *cl = new QGridLayout(GrpCeramic);
    EdtSlabWidth = NumberEdit(GrpCeramic, "EdtSlabWidth", eftNumFloat);
    EdtSlabHeight = NumberEdit(GrpCeramic, "EdtSlabHeight", eftNumFloat);
    EdtCartonSlabs = NumberEdit(GrpCeramic, "EdtCartonSlabs", eftNumInt);
    EdtCartonWeight = NumberEdit(GrpCeramic, "EdtCartonWeight", eftNumFloat);
    EdtPackageCartons = NumberEdit(GrpCeramic, "EdtPackageCartons", eftNumInt);
    LblCartonMeters = Label(GrpCeramic, "LblCartonMeters");
    LblPackageMeters = Label(GrpCeramic, "LblPackageMeters");
    LblPackageWeight = Label(GrpCeramic, "LblPackageWeight");
    // The captions whose names end in C belong to computed values: LblCartonMetersC is the caption
    // and LblCartonMeters shows the figure. The order of the entries is the order of the rows.
    const struct {
        const char *Caption;
        QWidget *W;
    } ceramic[] = {{"LblSlabWidth", EdtSlabWidth},         {"LblSlabHeight", EdtSlabHeight},
                   {"LblCartonSlabs", EdtCartonSlabs},     {"LblCartonWeight", EdtCartonWeight},
                   {"LblCartonMetersC", LblCartonMeters},   {"LblPackageCartons", EdtPackageCartons},
                   {"LblPackageMetersC", LblPackageMeters}, {"LblPackageWeightC", LblPackageWeight}};
    int row = 0;
    for (const auto &c : ceramic) {
        cl->addWidget(Label(GrpCeramic, c.Caption), row, 0);
        // The row moves on only here, after the caption has been placed, so that both land on the
        // same line.
        cl->addWidget(c.W, row++, 1);
    }
    ll->addWidget(GrpCeramic);

    // Components.
    auto *cpl = new QVBoxLayout(TabComponents);
    GridComponents = new TVStringGrid(TabComponents);
    GridComponents->setObjectName(QStringLiteral("GridComponents"));
    cpl->addWidget(GridComponents);

    // Properties: specifications and the property choices.
    auto *prl = new QHBoxLayout(TabProps);
    PnlSpec = new QWidget(TabProps);
    PnlSpec->setObjectName(QStringLiteral("PnlSpec"));
    auto *sl = new QVBoxLayout(PnlSpec);
    sl->addWidget(Label(PnlSpec, "LblSpec"));
    MemoSpec = new QPlainTextEdit(PnlSpec);
    MemoSpec->setObjectName(QStringLiteral("MemoSpec"));
    sl->addWidget(MemoSpec);
    PnlProps = new QWidget(TabProps);
    PnlProps->setObjectName(QStringLiteral("PnlProps"));
    PnlProps->setMinimumSize(320, 160);
    prl->addWidget(PnlSpec, 1);
    prl->addWidget(PnlProps, 1);

    // Pictures.
    auto *il = new QVBoxLayout(TabImages);
    auto *bar = new QHBoxLayout;
    ChkShowImage = new QCheckBox(TabImages);
    ChkShowImage->setObjectName(QStringLiteral("ChkShowImage"));
    BtnNewImage = new QPushButton(TabImages);
    BtnNewImage->setObjectName(QStringLiteral("BtnNewImage"));
    BtnDelImage = new QPushButton(TabImages);
    BtnDelImage->setObjectName(QStringLiteral("BtnDelImage"));
    bar->addWidget(ChkShowImage);
    bar->addWidget(BtnNewImage);
    bar->addWidget(BtnDelImage);
    bar->addStretch(1);
    il->addLayout(bar);
    ImgItem = new QLabel(TabImages);
    ImgItem->setObjectName(QStringLiteral("ImgItem"));
    ImgItem->setAlignment(Qt::AlignCenter);
    ImgItem->setMinimumSize(240, 180);
    il->addWidget(ImgItem, 1);
    // Both buttons follow ChkShowImage, which starts unchecked; its toggled handler enables them.
    BtnNewImage->setEnabled(false);
    BtnDelImage->setEnabled(false);
    // Buttons in a dialog are automatic defaults, and Enter pressed in a field would click one of
    // them. This reaches the buttons that exist by now; those the popup adds later are switched
    // off in its own constructor.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

void TStore_FrmItemsNew::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 205;
    ADesignLang = loLatin;
}

void TStore_FrmItemsNew::LoadFormStrings()
{
    // The first text of an entry is the control's name, the second the Latin and the third the
    // Arabic caption; the empty name stands for the window itself. "GridUnits.5" is column 5 of
    // that grid, so the numbers must follow the column enumeration at the top: a column inserted
    // there shifts the entries after it.
    ApplyFormTexts(this, FLang,
                   {{"", "Items File", "ملف الأصناف"},
                    {"LblCode", "Item code", "رقم الصنف"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblCat", "Item type", "نوع الصنف"},
                    {"LblModel", "Model", "الموديل"},
                    {"LblNature", "Nature", "طبيعة الصنف"},
                    {"LblItemType", "Kind", "النوع"},
                    {"LblStoreMethod", "Store method", "طريقة التخزين"},
                    {"LblScaleType", "Scale type", "نوع الميزان"},
                    {"LblVat", "VAT %", "نسبة الضريبة %"},
                    {"LblSaleUntFactor", "Sale unit", "وحدة البيع"},
                    {"LblSaleUntFactor2", "whole units", "وحدة كاملة"},
                    {"LblGroups", "Groups", "المجموعات"},
                    {"LblManyBarcodes", "(several)", "(متعدد)"},
                    {"GrpProfits", "Profit percents", "نسب الربح"},
                    {"LblProfit1", "Price 1", "السعر 1"},
                    {"LblProfit2", "Price 2", "السعر 2"},
                    {"LblProfit3", "Price 3", "السعر 3"},
                    {"LblProfit4", "Price 4", "السعر 4"},
                    {"LblProfit5", "Price 5", "السعر 5"},
                    {"ChkProfitToPrice", "A profit percent sets its price", "نسبة الربح تحدد السعر"},
                    {"RdoByPurchase", "By purchase price", "حسب سعر الشراء"},
                    {"RdoByCost", "By cost", "حسب التكلفة"},
                    {"GrpCeramic", "Ceramic", "السيراميك"},
                    {"LblSlabWidth", "Slab width", "عرض البلاطة"},
                    {"LblSlabHeight", "Slab height", "طول البلاطة"},
                    {"LblCartonSlabs", "Slabs per carton", "بلاط الكرتون"},
                    {"LblCartonWeight", "Carton weight", "وزن الكرتون"},
                    {"LblCartonMetersC", "Carton metres", "أمتار الكرتون"},
                    {"LblPackageCartons", "Cartons per pallet", "كراتين الطبلية"},
                    {"LblPackageMetersC", "Pallet metres", "أمتار الطبلية"},
                    {"LblPackageWeightC", "Pallet weight", "وزن الطبلية"},
                    {"LblSpec", "Specifications", "المواصفات"},
                    {"ChkShowImage", "Show the picture", "عرض الصورة"},
                    {"BtnNewImage", "New picture", "صورة جديدة"},
                    {"BtnDelImage", "Delete picture", "حذف الصورة"},
                    {"GridUnits.0", "Unit", "الوحدة"},
                    {"GridUnits.1", "Factor", "المعامل"},
                    {"GridUnits.2", "Sale", "بيع"},
                    {"GridUnits.3", "Purchase", "شراء"},
                    {"GridUnits.4", "Reports", "تقارير"},
                    {"GridUnits.5", "Purchase price", "سعر الشراء"},
                    {"GridUnits.6", "Sale price", "سعر البيع"},
                    {"GridUnits.7", "Price 2", "السعر 2"},
                    {"GridUnits.8", "Price 3", "السعر 3"},
                    {"GridUnits.9", "Price 4", "السعر 4"},
                    {"GridUnits.10", "Price 5", "السعر 5"},
                    {"GridUnits.11", "Cost", "التكلفة"},
                    {"GridUnits.12", "International no.", "الرقم الدولي"},
                    {"GridUnits.13", "", ""},
                    {"GridReorder.0", "Store", "المستودع"},
                    {"GridReorder.1", "Reorder level", "حد الطلب"},
                    {"GridLocations.0", "Store", "المستودع"},
                    {"GridLocations.1", "Location", "الموقع"},
                    {"GridComponents.0", "Code", "رقم الصنف"},
                    {"GridComponents.1", "Name", "اسم الصنف"},
                    {"GridComponents.2", "Unit", "الوحدة"},
                    {"GridComponents.3", "Quantity", "الكمية"}});
    // Tab captions are not controls with a name, so they are set by position, in the order in
    // which BuildPages adds the pages.
    const char *tabs[][2] = {{"Units and prices", "الوحدات والأسعار"}, {"Reorder and profits", "حد الطلب والأرباح"},
                             {"Locations", "المواقع"},                  {"Components", "المكونات"},
                             {"Properties", "الخصائص"},                 {"Pictures", "الصور"}};
    for (int i = 0; i < PageControl1->count() && i < 6; ++i)
        PageControl1->setTabText(i, QString::fromUtf8(tabs[i][FLang == loArabic ? 1 : 0]));
    TFrmSingleTable::LoadFormStrings();
}

void TStore_FrmItemsNew::FormCreate()
{
    TFrmSingleTable::FormCreate();
    // Hidden until ShowCeramic finds an item that has ceramic data.
    GrpCeramic->hide();
    for (TMyEdit *e : {EdtSlabWidth, EdtSlabHeight, EdtCartonWeight})
        e->setProperty("Decimals", 3);
    QR_Extractor = std::make_unique<TPharmacyQrExtractor>();
    PageControl1->setCurrentIndex(0);
    // Page 5 is the pictures page, the last one added. It shows only when the setting is on, and
    // stays hidden when there is no application helper to ask.
    PageControl1->setTabVisible(5, AppBaseHelper && AppBaseHelper->IsSet(QStringLiteral("UseItemImages")));

    // The callbacks are put on the item before the navigator and the controls are tied to it, so
    // that the first load or edit already finds them in place.
    Item = MakeItem();
    Item->FOnValidateError = [this](int Code) { OnItemError(Code); };
    // The item reports which of its fields changed, and just that control is shown again. This is
    // how a change the item makes by itself, or its refusal of a choice, reaches the window.
    // Reports that arrive while the window is filling its controls are dropped: ShowItem reads the
    // whole item anyway.
    Item->FOnDataChange = [this](int Code) {
        if (FShowing)
            return;
        FShowing = true;
        switch (Code) {
        case 1: EdtCode->setText(Item->Code()); break;
        case 2: EdtNameA->setText(Item->NameA()); break;
        case 3: EdtNameL->setText(Item->NameL()); break;
        case 4: SetCombo(CmbCat, int(Item->ItemCat())); break;
        case 5: EdtVat->setText(MoneyFmt(Item->Vat())); break;
        case 6: SetCombo(CmbNature, Item->ItemNature()); break;
        case 7: SetCombo(CmbItemType, Item->ItemType()); break;
        case 8: SetCombo(CmbStoreMethod, Item->StoreMethod()); break;
        case 9: SetCombo(CmbScaleType, Item->ScaleType()); break;
        case 10: EdtModel->setText(Item->ItemModel()); break;
        case 11:
            if (PropertyBuilder)
                PropertyBuilder->DisplayData();
            break;
        case 12: MemoSpec->setPlainText(Item->PropsValues()->Specifications()); break;
        default: break;
        }
        FShowing = false;
    };
    // The builder works on the property values of this very item, so it has to be released before
    // the item; the destructor sees to that.
    PropertyBuilder = std::make_unique<TItemPropertyBuilder>(PnlProps, Item->PropsValues());
    // Asks for both names of a new property value through the input box, under this window's
    // title; the answer tells the builder whether names were given.
    PropertyBuilder->OnAskNewValue = [this](QString &NameA, QString &NameL) {
        return InputBoxNames(NameA, NameL, windowTitle());
    };
    // The navigator loads into this same item instead of making new ones. Its callback shows the
    // item after a load, so code that moves through the list need not call ShowItem itself.
    ItemsList = std::make_unique<TItemIdsList>(Item.get());
    ItemsList->FOnLoadItem = [this](TItemIdsList *) { ShowItem(); };

    // The lists must be filled before the first item is shown at the end of this method: SetCombo
    // finds a value among the entries and shows a blank when there is none.
    FillEnumCombos();
    FillCategories();
    FillGroups();
    // Where VAT is not in use, the field and its label are hidden; the item's rate is still loaded
    // into the field.
    const bool useVat = AppHelper && AppHelper->UseVat();
    EdtVat->setVisible(useVat);
    LblVat->setVisible(useVat);

    AddTabControls({EdtCode, EdtNameA, EdtNameL, CmbCat, EdtModel});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    AddLangControl(EdtModel, loLatin);

    // Needs OnAskNewValue and the item's values in place. LangChanged calls it again to build the
    // controls in the new language.
    PropertyBuilder->BuildFieldsControls();
    PnlSpec->setVisible(AppBaseHelper && AppBaseHelper->SettingValue(QStringLiteral("UseItemSpec")) == QLatin1String("1"));

    // What is typed reaches the item; what the window shows does not.
    connect(EdtCode, &QLineEdit::textEdited, this, [this](const QString &T) {
        // The code of a stored item does not follow the typing, because a code typed there may be
        // meant to look up another item. BeforeLeaveControl decides that, and SaveItem hands over
        // a code that is still different at saving.
        if (Item->IsNew())
            Item->SetCode(T);
    });
    connect(EdtNameA, &QLineEdit::textEdited, this, [this](const QString &T) { Item->SetNameA(T); });
    connect(EdtNameL, &QLineEdit::textEdited, this, [this](const QString &T) { Item->SetNameL(T); });
    connect(EdtModel, &QLineEdit::textEdited, this, [this](const QString &T) { Item->SetItemModel(T); });
    connect(EdtVat, &QLineEdit::textEdited, this, [this](const QString &T) { Item->SetVat(TypedMoney(T)); });
    // QPlainTextEdit reports each change of its text, including setPlainText, and has no signal
    // for typing alone. The flag and the focus test together keep a loaded text from being written
    // back as an edit.
    connect(MemoSpec, &QPlainTextEdit::textChanged, this, [this] {
        if (!FShowing && MemoSpec->hasFocus())
            Item->PropsValues()->SetSpecifications(MemoSpec->toPlainText());
    });
    // The factor is taken when the field is left or Enter is pressed, not at each key, so a
    // half-typed "0." is not passed on. Text that is no number counts as 0.
    connect(EdtSaleUntFactor, &QLineEdit::editingFinished, this, [this] {
        if (!FShowing)
            Item->SetSaleUntFactor(EdtSaleUntFactor->text().trimmed().toDouble());
    });
    connect(CmbCat, &QComboBox::activated, this, [this](int) {
        // The activated signal comes from the user's choice alone, so setting the combo from code
        // does not get here. The VAT is read back from the item afterwards, since its rate may
        // follow the category.
        Item->SetItemCat(CmbCat->currentData().toUInt());
        FShowing = true;
        EdtVat->setText(MoneyFmt(Item->Vat()));
        FShowing = false;
    });
    connect(CmbItemType, &QComboBox::activated, this,
            [this](int) { Item->SetItemType(TItemType(CmbItemType->currentData().toInt())); });
    connect(CmbStoreMethod, &QComboBox::activated, this, [this](int) {
        const int chosen = CmbStoreMethod->currentData().toInt();
        // The text is read before the item is asked: a refusal can put the combo back at once
        // through the change callback, and currentText would then name the old method in the
        // message.
        const QString method = CmbStoreMethod->currentText();
        Item->SetStoreMethod(TWarehousing(chosen));
        // A method that needs a kind of item the item is not of is refused, and the list
        // goes back to the item's method: the user is told which kind takes it.
        if (Item->StoreMethod() == chosen || !Item->IsTrueItem())
            return;
        // Expiry storage asks for the expiry kind of item and batch storage for the batch kind;
        // any other refused method is reported with itFake. The kind's name is taken from the
        // combo, or its number is shown if the list does not have it.
        const int kind = chosen == iwExpire ? itExpireDate : chosen == iwBatchNo ? itBatchNo : itFake;
        const int k = CmbItemType->findData(kind);
        MsgBox(GlobalText(QStringLiteral("ItemStoreMethodNeedsKind"))
                   .arg(method, k >= 0 ? CmbItemType->itemText(k) : QString::number(kind)),
               {msbOk}, msiWarning);
    });
    connect(CmbScaleType, &QComboBox::activated, this,
            [this](int) { Item->SetScaleType(TItemScale(CmbScaleType->currentData().toInt())); });
    connect(CmbNature, &QComboBox::activated, this, [this](int) {
        Item->SetItemNature(TItemNature(CmbNature->currentData().toInt()));
        // The nature decides which fields and pages are open, and the units grid is drawn again
        // after them.
        ApplyNatureRules();
        GridUnits->InvalidateGrid();
    });
    // The list's whole set of checked groups is handed over each time, not just the one that was
    // clicked.
    LstGroups->OnClickCheck = [this](QObject *) {
        if (!FShowing)
            Item->SetGroups(LstGroups->Groups());
    };
    for (int i = 0; i < 5; ++i)
        connect(FProfitEditors[i], &QLineEdit::editingFinished, this, [this, i] {
            if (FShowing)
                return;
            // The item may work out a price from the percent, depending on the mode set by
            // ChkProfitToPrice, so the units grid is drawn again to show the prices as the item
            // now has them.
            Item->SetProfitPrc(i, TypedMoney(FProfitEditors[i]->text()));
            GridUnits->InvalidateGrid();
        });
    // Turning the box on passes the mode of the button already chosen: 2 with RdoByCost checked, 1
    // otherwise. Turning it off passes 0, and the buttons keep their choice for the next time.
    connect(ChkProfitToPrice, &QCheckBox::toggled, this, [this](bool On) {
        RdoByPurchase->setEnabled(On);
        RdoByCost->setEnabled(On);
        Item->SetProfitToPriceM(On ? (RdoByCost->isChecked() ? 2 : 1) : 0);
    });
    for (QRadioButton *r : {RdoByPurchase, RdoByCost})
        connect(r, &QRadioButton::toggled, this, [this, r](bool On) {
            // Changing the choice toggles both buttons, one off and one on. The test for On lets
            // just the newly chosen one set the mode.
            if (On && ChkProfitToPrice->isChecked())
                Item->SetProfitToPriceM(r->property("tag").toInt());
        });
    // Ceramic data: stored while its edit has the focus, the computed values follow.
    const struct {
        TMyEdit *E;
        int Index;
        bool Whole;
    } ceramic[] = {{EdtSlabWidth, 0, false}, {EdtSlabHeight, 1, false}, {EdtCartonWeight, 3, false},
                   {EdtCartonSlabs, 2, true}, {EdtPackageCartons, 5, true}};
    for (const auto &c : ceramic)
        connect(c.E, &QLineEdit::textEdited, this, [this, c](const QString &T) {
            // Asked for anew at each key, not captured, since it belongs to whatever the item
            // holds at that moment. An item without ceramic data ignores the typing.
            TPropsCeramic *cer = Item->PropsValues()->Ceramic();
            if (!cer)
                return;
            if (c.Whole)
                cer->SetValueI(c.Index, T.trimmed().toInt());
            else
                cer->SetValueF(c.Index, T.trimmed().toDouble());
            // The value went straight into the ceramic object, so the property values that own it
            // are marked as changed here. The computed figures are then read from that object.
            Item->PropsValues()->SetModified(true);
            ShowComputedCeramic();
        });
    // ShowPicture looks at the box itself, so turning it off clears the picture as well.
    connect(ChkShowImage, &QCheckBox::toggled, this, [this](bool On) {
        BtnNewImage->setEnabled(On);
        BtnDelImage->setEnabled(On);
        ShowPicture();
    });
    connect(BtnNewImage, &QPushButton::clicked, this, [this] {
        TItemImages *images = Item->GetImages();
        // The name stays empty when the item has no pictures object, when no chooser is set, or
        // when the user cancels; the three cases end the same way.
        const QString file = images && ChoosePictureFile ? ChoosePictureFile(this) : QString();
        if (file.isEmpty())
            return;
        // The picture is shown again just when there is a work item and the file could be read
        // into it; otherwise the one on screen stays.
        if (TAttachmentItem *p = images->GetWorkItem(); p && p->LoadFromFile(file))
            ShowPicture();
    });
    connect(BtnDelImage, &QPushButton::clicked, this, [this] {
        if (TItemImages *images = Item->GetImages())
            images->RemoveWorkItem();
        ImgItem->clear();
    });

    // The window opens on the last item. When there is none to load, the navigator's callback has
    // not shown anything, so an empty new item is started and shown by hand.
    if (!ItemsList->Last()) {
        Item->New();
        ShowItem();
    }
}

// ---------------------------------------------------------------- lists and choices

std::unique_ptr<TStoreItem> TStore_FrmItemsNew::MakeItem()
{
    // FormCreate calls this once and the window keeps the result; moving between records reloads
    // that object, and the navigator, the builder and the callbacks stay tied to it.
    return TStoreItem::Make<TStoreItem>();
}

void TStore_FrmItemsNew::SetCombo(QComboBox *C, int Value)
{
    // A value that is not in the list gives index -1, which leaves the combo blank instead of on
    // some other entry.
    C->setCurrentIndex(C->findData(Value));
}

void TStore_FrmItemsNew::FillEnumCombos()
{
    auto *names = static_cast<TCacheListMainGlobNames *>(CacheManager().GetListByKey(ckGlobNames));
    // Each combo is paired with the number of its group of names in the global names list. Without
    // that list the combos are emptied and stay empty.
    const struct {
        QComboBox *C;
        int MainType;
    } lists[] = {{CmbStoreMethod, 7}, {CmbScaleType, 6}, {CmbNature, 5}, {CmbItemType, 4}};
    for (const auto &l : lists) {
        l.C->clear();
        if (!names)
            continue;
        names->EnsureLoaded();
        TSimpleStringList s;
        names->FillGlobNamesList(s, FLang, l.MainType);
        // The name is what is shown and the number is the entry's data, which SetCombo searches
        // and the handlers read back. Natures that NatureOffered turns down are left out, and an
        // item of such a nature shows a blank nature combo.
        for (int i = 0; i < s.Count(); ++i)
            if (l.C != CmbNature || NatureOffered(int(s.GetData(i))))
                l.C->addItem(s.Strings(i), int(s.GetData(i)));
    }
}

void TStore_FrmItemsNew::FillCategories()
{
    // Clearing loses the current choice. Whoever calls this after the window is up has to put it
    // back: the message handler does so with SetCombo, and LangChanged by showing the item again.
    CmbCat->clear();
    TCacheListItmCats *cats = ItemCatsList();
    if (!cats)
        return;
    cats->EnsureLoaded();
    for (int i = 0; i < cats->Count(); ++i)
        CmbCat->addItem(cats->GetItems(i)->GetAL(FLang), cats->GetItems(i)->Id());
}

void TStore_FrmItemsNew::FillGroups()
{
    // The check marks go with the old entries; they come back when ShowItem sets the item's groups
    // again.
    LstGroups->Clear();
    TCacheListItmGroups *groups = ItemGroupsList();
    if (!groups)
        return;
    groups->EnsureLoaded();
    for (int i = 0; i < groups->Count(); ++i)
        LstGroups->AddItem(groups->GetItems(i)->GetAL(FLang), int(groups->GetItems(i)->Id()));
}

void TStore_FrmItemsNew::FillUnitsChoice()
{
    // The editor combo must exist by now: SetupUnitsGrid makes it just before its first call here.
    // The unit id kept with each name is what the grid's validation and storing read.
    FUnitEditor->clear();
    TCacheListUnits *units = UnitsList();
    if (!units)
        return;
    units->EnsureLoaded();
    for (int i = 0; i < units->Count(); ++i)
        FUnitEditor->addItem(units->GetItems(i)->GetAL(FLang), units->GetItems(i)->Id());
}

void TStore_FrmItemsNew::LangChanged()
{
    TFrmSingleTable::LangChanged();
    // A language change can do nothing more while there is no item; FormCreate will fill the lists
    // in the language then current.
    if (!Item)
        return;
    FillEnumCombos();
    FillCategories();
    FillGroups();
    FillUnitsChoice();
    PropertyBuilder->BuildFieldsControls();
    // Comes after the refills, because each of them has emptied its control; the item's values are
    // chosen again among the new entries.
    ShowItem();
}

bool TStore_FrmItemsNew::event(QEvent *e)
{
    // These messages can arrive from other windows at any time, so nothing is done before
    // FormCreate has made the item. The event still goes on to the base class in every case.
    if (e->type() == AppMessageEvent::eventType() && Item) {
        const int msg = static_cast<AppMessageEvent *>(e)->msg();
        if (msg == 1045) {
            // The categories window saved: its list has been read again.
            FillCategories();
            // The refill emptied the combo. The choice is put back from the item, without showing
            // the whole item again.
            SetCombo(CmbCat, int(Item->ItemCat()));
        } else if (msg == 1036) {
            // Unit names may have changed, both in the editor's list and in the cells, so both are
            // brought up to date.
            FillUnitsChoice();
            GridUnits->InvalidateGrid();
        }
    }
    return TFrmSingleTable::event(e);
}

// ---------------------------------------------------------------- showing

QString TStore_FrmItemsNew::ItemNameNow() const
{
    // An item named in one language only is shown by that name: with Arabic chosen and no Arabic
    // name, the Latin one is returned. The answer is empty when both are.
    const QString n = FLang == loArabic ? Item->NameA() : Item->NameL();
    return n.isEmpty() ? (FLang == loArabic ? Item->NameL() : Item->NameA()) : n;
}

void TStore_FrmItemsNew::ShowItem()
{
    if (!Item)
        return;
    // Raised for the whole fill. The specifications box, for one, reports the text set here just
    // as if it had been typed.
    FShowing = true;
    EdtCode->setText(Item->Code());
    EdtNameA->setText(Item->NameA());
    EdtNameL->setText(Item->NameL());
    EdtModel->setText(Item->ItemModel());
    EdtVat->setText(MoneyFmt(Item->Vat()));
    MemoSpec->setPlainText(Item->PropsValues()->Specifications());
    // Up to 15 significant digits and no padding: 2.5 appears as "2.5" and 1 as "1".
    EdtSaleUntFactor->setText(QString::number(Item->SaleUntFactor(), 'g', 15));
    LstGroups->SetGroups(Item->Groups());
    SetCombo(CmbNature, Item->ItemNature());
    SetCombo(CmbItemType, Item->ItemType());
    SetCombo(CmbStoreMethod, Item->StoreMethod());
    SetCombo(CmbScaleType, Item->ScaleType());
    SetCombo(CmbCat, int(Item->ItemCat()));
    // The editor is kept by the grid and may still hold the barcode typed for the previous item.
    if (FBarcodeEditor)
        FBarcodeEditor->clear();
    for (int i = 0; i < 5; ++i)
        FProfitEditors[i]->setText(MoneyFmt(Item->ProfitPrc(i)));
    ShowCeramic();
    if (PropertyBuilder)
        PropertyBuilder->DisplayData();
    ShowPicture();
    FShowing = false;
    // Looks at the item's nature, not at the combos, so it gives the right pages even if the
    // nature is missing from the list.
    ApplyNatureRules();
    // The grids keep no copy of the data: their cells ask the item through callbacks, so drawing
    // them again is enough to show another item.
    for (TVStringGrid *g : {GridUnits, GridReorder, GridLocations, GridComponents})
        if (g)
            g->InvalidateGrid();
    ShowItemStatus();
}

void TStore_FrmItemsNew::ShowCeramic()
{
    TPropsCeramic *cer = Item->PropsValues()->Ceramic();
    // Three things are needed: a program set up for ceramic, an item that is ceramic, and the data
    // itself. HasCeramic is a question to the item class, not to this item.
    const bool show = TCustomStoreItem::HasCeramic() && Item->IsCeramic() && cer;
    GrpCeramic->setVisible(show);
    if (!cer)
        return;
    // An item that has the data but does not show it gets its callback removed, so that changes to
    // it no longer refresh labels in a hidden group.
    if (!show) {
        cer->OnPropModify = nullptr;
        return;
    }
    EdtSlabWidth->setText(ThreeDecimals(cer->SlabWidth()));
    EdtSlabHeight->setText(ThreeDecimals(cer->SlabHeight()));
    EdtCartonSlabs->setText(QString::number(cer->CartonSlabs()));
    EdtCartonWeight->setText(ThreeDecimals(cer->CartonWeight()));
    EdtPackageCartons->setText(QString::number(cer->PackageCartons()));
    // Set after the edits are filled. From here on, a change in the ceramic data refreshes the
    // computed labels, wherever the change comes from.
    cer->OnPropModify = [this](TBaseItemProps *, int) { ShowComputedCeramic(); };
    ShowComputedCeramic();
}

void TStore_FrmItemsNew::ShowComputedCeramic()
{
    TPropsCeramic *cer = Item->PropsValues()->Ceramic();
    if (!cer)
        return;
    // The figures come from the ceramic object and not from the edits, so they match what has been
    // stored, including a 0 for text that is no number.
    LblCartonMeters->setText(ThreeDecimals(cer->CartonMeters()));
    LblPackageMeters->setText(ThreeDecimals(cer->PackageMeters()));
    LblPackageWeight->setText(ThreeDecimals(cer->PackageWeight()));
}

void TStore_FrmItemsNew::ShowPicture()
{
    TItemImages *images = Item ? Item->GetImages() : nullptr;
    // With no item, no pictures object, an empty list or the box unchecked, the label is cleared
    // so that the previous item's picture does not stay.
    if (!images || !ChkShowImage->isChecked() || images->Count() == 0) {
        ImgItem->clear();
        return;
    }
    QImage picture;
    TAttachmentItem *p = images->GetWorkItem();
    // Scaled to the size the label has at this moment, keeping the proportions: a 480 by 180
    // picture in a 240 by 180 label becomes 240 by 90. A picture that cannot be read clears the
    // label.
    if (p && p->GetImage(picture) && !picture.isNull())
        ImgItem->setPixmap(QPixmap::fromImage(picture.scaled(ImgItem->size(), Qt::KeepAspectRatio)));
    else
        ImgItem->clear();
}

void TStore_FrmItemsNew::ApplyNatureRules()
{
    // For a service, the units and properties pages and the VAT stay open, while locations,
    // reorder levels and the property choices are hidden; the specifications box is not affected
    // here. For an item that is neither a true item nor a service, the units and properties pages
    // are greyed out but keep their tabs. Tabs are found by their page, so the order does not
    // matter here.
    const bool trueItem = Item->IsTrueItem();
    const bool service = Item->IsService();
    EdtModel->setReadOnly(!trueItem);
    CmbItemType->setEnabled(trueItem);
    CmbStoreMethod->setEnabled(trueItem);
    CmbScaleType->setEnabled(trueItem);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabUnits), trueItem || service);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabProps), trueItem || service);
    EdtVat->setEnabled(trueItem || service);
    PageControl1->setTabVisible(PageControl1->indexOf(TabComponents), Item->IsCompound());
    PageControl1->setTabVisible(PageControl1->indexOf(TabLocations), trueItem);
    PageControl1->setTabVisible(PageControl1->indexOf(TabReorder), trueItem);
    PnlProps->setVisible(trueItem);
    // The sale unit factor is asked for ceramic and rebar items alone; its two labels go with it.
    const bool factor = Item->IsCeramic() || Item->IsRebar();
    EdtSaleUntFactor->setVisible(factor);
    LblSaleUntFactor->setVisible(factor);
    LblSaleUntFactor2->setVisible(factor);
}

void TStore_FrmItemsNew::ShowItemStatus()
{
    QString s;
    if (Item->IsNew()) {
        s = GlobalText(QStringLiteral("StatusNew"));
        // Getting the key back means that no text was found, and the built-in word is used.
        if (s == QLatin1String("StatusNew"))
            s = FLang == loArabic ? QStringLiteral("جديد") : QStringLiteral("New");
    } else {
        const qint64 n = ItemsList->Count();
        // The navigator counts from 0 and the user from 1: the first of 12 items reads "1 / 12",
        // and an empty list reads "0 / 0".
        s = QStringLiteral("%1 / %2").arg(QString::number(n > 0 ? ItemsList->GetCurrentIndex() + 1 : 0), QString::number(n));
    }
    DisplayStatusMsg(2, s);
}

// ---------------------------------------------------------------- units grid

void TStore_FrmItemsNew::SetupUnitsGrid()
{
    TVStringGrid *g = GridUnits;
    // The 14 columns match the enumeration at the top, from ucUnit at 0 to ucMore at 13. The width
    // table below needs an entry for each.
    g->SetColCount(14);
    g->SetFixedCols(0);
    g->SetRowCount(UnitRows + 1);
    g->SetFixedRows(1);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    // A price typed and left by Tab, an arrow or a click is kept as Enter keeps it.
    g->SetKeepTypedOnLeave(true);
    const int widths[] = {110, 60, 50, 70, 60, 100, 90, 70, 70, 70, 70, 70, 130, 26};
    for (int c = 0; c < 14; ++c) {
        // The stops come out at columns 0, 1, 5 to 10 and 12. The three flags, the cost and the
        // "..." cell are passed over.
        g->Columns()->Items(c)->SetWidth(widths[c]);
        // Enter steps through the cells that take a value.
        g->Columns()->Items(c)->SetTabStop(c <= ucFactor || (c >= ucPPrice && c <= ucPrice5) || c == ucBarcode);
    }
    // The columns are hidden, not removed, so the column numbers used in the handlers stay valid.
    if (AppBaseHelper && AppBaseHelper->IsLocalSet(QStringLiteral("HideItemCost")))
        for (int c : {int(ucPPrice), int(ucPrice5), int(ucCost)})
            g->Columns()->Items(c)->SetVisible(false);
    FUnitEditor = new QComboBox;
    FUnitEditor->setObjectName(QStringLiteral("CmbUnitEditor"));
    FillUnitsChoice();
    FFactorEditor = NumberEdit(nullptr, "EdtFactorEditor", eftNumInt);
    // One editor serves the six price columns, 5 to 10. It holds no value of its own between
    // cells: OnPutDataToEditor fills it each time it opens.
    FPriceEditor = NumberEdit(nullptr, "EdtPriceEditor", eftNumFloat);
    FBarcodeEditor = new TMyEdit;
    FBarcodeEditor->setObjectName(QStringLiteral("EdtBarcodeEditor"));
    g->Columns()->Items(ucUnit)->SetEditor(FUnitEditor);
    g->Columns()->Items(ucFactor)->SetEditor(FFactorEditor);
    for (int c = ucPPrice; c <= ucPrice5; ++c)
        g->Columns()->Items(c)->SetEditor(FPriceEditor);
    g->Columns()->Items(ucBarcode)->SetEditor(FBarcodeEditor);

    g->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = UnitsCellText(ACol, ARow); };
    g->OnDrawCell = [this](QObject *, int ACol, int ARow, TVGridDrawState, QString &Text, PDrawCellAttribute Attr,
                           bool &CancelDraw) {
        // Rows below the last unit, and the caption row, are left to the grid's normal drawing.
        if (!Item || ARow < 1 || ARow - 1 >= Item->Units()->Count())
            return;
        // The three flag columns follow the order of AllUnitFlag, so the column less ucSale is the
        // index: Sale 0, Purchase 1, Reports 2. The check box replaces the cell's text, which is
        // why normal drawing is cancelled.
        if (ACol >= ucSale && ACol <= ucReport) {
            const bool on = Item->Units()->Items(ARow - 1)->HasFlag(AllUnitFlag[ACol - ucSale]);
            GridUnits->DrawCheck(Attr->Rect, on ? TCustomVStringGrid::cbChecked : TCustomVStringGrid::cbUnchecked, true);
            CancelDraw = true;
        } else if (ACol == ucMore) {
            Text = QStringLiteral("...");
            Attr->Alignment = vcaCenter;
        }
    };
    g->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        CanShow = CanEditUnitCell(ACol, ARow);
        const int idx = ARow - 1;
        // Some cells that take no editor open the barcode dialog instead: the "..." cell, and the
        // barcode cell of a true item's unit that does not have just one barcode. The zero timer
        // lets the grid finish with this event before a modal dialog runs its own event loop.
        if (!CanShow && idx >= 0 && idx < Item->Units()->Count()
            && (ACol == ucMore || (ACol == ucBarcode && Item->IsTrueItem()
                                   && !Item->Units()->Items(idx)->OneBarcode())))
            QTimer::singleShot(0, this, [this, ARow] { EditBarcodes(ARow); });
    };
    g->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        const int idx = ARow - 1;
        // Null stands for the empty row below the last unit, where the editor starts with no
        // choice or no text.
        TStoreItemUnit *u = idx < Item->Units()->Count() ? Item->Units()->Items(idx) : nullptr;
        if (ACol == ucUnit) {
            FUnitEditor->setCurrentIndex(u ? FUnitEditor->findData(int(u->UnitId())) : -1);
            // The list drops down by itself, but only after the grid has placed and shown the
            // editor. The editor may have been closed by the time the timer fires, hence the two
            // tests.
            QTimer::singleShot(0, FUnitEditor, [e = QPointer<QComboBox>(FUnitEditor)] {
                if (e && e->isVisible())
                    e->showPopup();
            });
            return;
        }
        // Columns other than the unit have a line edit as their editor. Prices are put in as the
        // amount's own text, not as the formatted text of the cell.
        auto *e = static_cast<QLineEdit *>(Sender);
        if (!u)
            e->clear();
        else if (ACol == ucFactor)
            e->setText(QString::number(u->UnitFactor()));
        else if (ACol == ucPPrice)
            e->setText(u->PPrice().toString());
        else if (ACol >= ucPrice1 && ACol <= ucPrice5)
            e->setText(u->Prices(ACol - ucPrice1).toString());
        else if (ACol == ucBarcode)
            e->setText(u->GetBarCode());
    };
    g->OnValidateEditor = [this](QObject *, QWidget *Editor, int ACol, int ARow, bool &Done) {
        Done = true;
        const int idx = ARow - 1;
        if (ACol == ucUnit) {
            const int id = FUnitEditor->currentData().toInt();
            TStoreItemUnit *u = idx < Item->Units()->Count() ? Item->Units()->Items(idx) : nullptr;
            // Choosing the unit the row already has is accepted without a check, since it would
            // otherwise count as its own duplicate. With nothing chosen the data reads as 0 and
            // the value is refused.
            Done = id > 0 && ((u && u->UnitId() == id) || Item->_ValidateNewUnit(quint8(id)));
        } else if (ACol == ucFactor) {
            // The item judges the factor for the unit at this index and reports a refusal through
            // its error callback. Text that is no number is passed as 0.
            Done = Item->_ValidateUnitFactor(idx, static_cast<QLineEdit *>(Editor)->text().trimmed().toInt());
        }
    };
    g->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        const int idx = ARow - 1;
        TStoreUnits *units = Item->Units();
        // Choosing a unit in the empty row adds the unit first. With two units and the third row,
        // idx is 2 and equals the count; after AddUnit the count is 3, and the code below gives
        // the new Items(2) its id. The range test after it also covers a unit that was not added.
        if (idx == units->Count() && ACol == ucUnit)
            units->AddUnit();
        if (idx < 0 || idx >= units->Count())
            return;
        TStoreItemUnit *u = units->Items(idx);
        if (ACol == ucUnit) {
            u->SetUnitId(quint8(FUnitEditor->currentData().toInt()));
        } else {
            const QString text = static_cast<QLineEdit *>(Sender)->text();
            if (ACol == ucFactor)
                u->SetUnitFactor(text.trimmed().toInt());
            else if (ACol == ucPPrice)
                u->SetPPrice(TypedMoney(text));
            else if (ACol >= ucPrice1 && ACol <= ucPrice5)
                u->SetPrices(ACol - ucPrice1, TypedMoney(text));
            else if (ACol == ucBarcode) {
                const QString code = text.trimmed();
                // A long code is a medicine pack's GS1 code: the unit keeps its GTIN.
                if (code.size() > 15)
                    u->SetBarCode(QR_Extractor->SetQR(code) ? QR_Extractor->GTIN() : QString());
                else
                    u->SetBarCode(code);
            }
        }
        // The whole grid is drawn again, since a new factor or price may change other cells too.
        GridUnits->InvalidateGrid();
    };
    // A flag moves to the unit whose check cell is clicked (or takes Space); moving through
    // the row with the keys leaves the flags as they are.
    g->OnClick = [this](QObject *) { UnitCellEntered(GridUnits->CurrentCol(), GridUnits->CurrentRow()); };
    g->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        const int idx = GridUnits->CurrentRow() - 1;
        // Ctrl+Delete removes the current unit. Setting the key to 0 keeps the grid from acting on
        // it as well.
        if (Key == VK::Delete && (Shift & Qt::ControlModifier) && idx >= 0 && idx < Item->Units()->Count()) {
            Item->Units()->RemoveUnit(idx);
            GridUnits->InvalidateGrid();
            Key = 0;
        } else if (Key == VK::Space) {
            UnitCellEntered(GridUnits->CurrentCol(), GridUnits->CurrentRow());
        }
    };
}

QString TStore_FrmItemsNew::UnitsCellText(int ACol, int ARow)
{
    const int idx = ARow - 1;
    // Covers the caption row (idx -1) and the empty rows below the units.
    if (!Item || idx < 0 || idx >= Item->Units()->Count())
        return QString();
    TStoreItemUnit *u = Item->Units()->Items(idx);
    switch (ACol) {
    case ucUnit: return u->GetAL(FLang);
    case ucFactor: return QString::number(u->UnitFactor());
    case ucPPrice: return PriceText(u->PPrice());
    case ucCost: return MoneyFmtPrice(u->UnitCost());
    case ucBarcode: return u->OneBarcode() ? u->GetBarCode() : LblManyBarcodes->text();
    case ucMore: return QStringLiteral("...");
    // The five sale prices share this branch, the column less ucPrice1 being the price's index:
    // column 8 shows Prices(2). The flag columns end here with empty text, as OnDrawCell paints
    // them.
    default:
        if (ACol >= ucPrice1 && ACol <= ucPrice5)
            return PriceText(u->Prices(ACol - ucPrice1));
        return QString();
    }
}

bool TStore_FrmItemsNew::CanEditUnitCell(int ACol, int ARow)
{
    const int idx = ARow - 1;
    const int n = Item->Units()->Count();
    // An item with serial numbers keeps to a single unit: rows after the first are closed, and the
    // unit of the first cannot be changed once it is there.
    const bool serial = Item->HasSerial();
    if (idx < 0 || (serial && idx > 0))
        return false;
    // The row just below the last unit takes a unit and nothing else. With two units that is the
    // third row; with five there is no such row.
    if (idx == n)
        return ACol == ucUnit && n < UnitRows;
    if (idx > n)
        return false;
    TStoreItemUnit *u = Item->Units()->Items(idx);
    switch (ACol) {
    case ucUnit: return !serial;
    // The first unit's factor is not open to editing; the units after it have theirs set here.
    case ucFactor: return idx >= 1;
    // Several barcodes cannot be edited in one cell; the dialog is opened for them instead.
    case ucBarcode: return Item->IsTrueItem() && u->OneBarcode();
    default:
        return ACol >= ucPPrice && ACol <= ucPrice5 && (Item->IsTrueItem() || Item->IsService());
    }
}

void TStore_FrmItemsNew::UnitCellEntered(int ACol, int ARow)
{
    const int idx = ARow - 1;
    // Clicks and Space arrive here from any cell, so whatever is not a flag of an existing unit is
    // turned away.
    if (ACol < ucSale || ACol > ucReport || idx < 0 || idx >= Item->Units()->Count())
        return;
    // A flag is held by one unit at a time: it moves to this one.
    Item->Units()->ApplyFlag(idx, AllUnitFlag[ACol - ucSale]);
    // The flag leaves one row and appears in another, both in this column, so the column is all
    // that needs drawing.
    GridUnits->InvalidateCol(ACol);
}

void TStore_FrmItemsNew::EditBarcodes(int Row)
{
    // The call comes from a timer, after the event that asked for it, so the row is checked again
    // against the units as they are now.
    const int idx = Row - 1;
    if (idx < 0 || idx >= Item->Units()->Count())
        return;
    EditUnitBarcode(ItemNameNow(), Item->Units()->Items(idx));
    // The dialog works on the unit directly, and the cell may have to change between a barcode and
    // the text for several.
    GridUnits->InvalidateGrid();
}

// ---------------------------------------------------------------- store and component grids

void TStore_FrmItemsNew::SetupStoresGrid(TVStringGrid *Grid, bool Reorder)
{
    TCacheListStores *stores = StoresList();
    const int n = stores ? stores->Count() : 0;
    Grid->SetColCount(2);
    Grid->SetFixedCols(0);
    Grid->SetRowCount(n + 1);
    Grid->SetFixedRows(1);
    Grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    Grid->Columns()->Items(0)->SetWidth(220);
    Grid->Columns()->Items(1)->SetWidth(180);
    // Reorder levels take whole numbers, locations take free text. The pointer is kept in the
    // member that belongs to the grid being set up.
    TMyEdit *editor = Reorder ? NumberEdit(nullptr, "EdtReorderEditor", eftNumInt) : new TMyEdit;
    if (!Reorder)
        editor->setObjectName(QStringLiteral("EdtLocationEditor"));
    (Reorder ? FReorderEditor : FStoreTextEditor) = editor;
    Grid->Columns()->Items(1)->SetEditor(editor);
    Grid->OnGetCellText = [this, Reorder](QObject *, int ACol, int ARow, QString &Text) {
        // The list is asked for at each call instead of being captured, so the handler does not
        // hold an old pointer; a row past its present end shows nothing.
        TCacheListStores *stores = StoresList();
        if (!Item || !stores || ARow < 1 || ARow > stores->Count())
            return;
        if (ACol == 0) {
            Text = stores->GetItems(ARow - 1)->GetAL(FLang);
            return;
        }
        // The rows follow the stores list, while the item keeps its own entries by store id.
        // IndexOfStore translates between the two, and a store the item has no entry for shows a
        // blank cell.
        const int s = Reorder ? Item->ReOrders()->IndexOfStore(int(stores->GetItems(ARow - 1)->Id()))
                              : Item->StoreLocations()->IndexOfStore(int(stores->GetItems(ARow - 1)->Id()));
        if (s >= 0)
            Text = Reorder ? QString::number(Item->ReOrders()->Reorder(s)) : Item->StoreLocations()->Location(s);
    };
    Grid->OnPutDataToEditor = [Grid](QObject *Sender, int ACol, int ARow) {
        // The editor starts from the text of the cell, which the handler above has just taken from
        // the item.
        static_cast<QLineEdit *>(Sender)->setText(Grid->CellText(ACol, ARow));
    };
    Grid->OnGetDataFromEditor = [this, Reorder, Grid](QObject *Sender, int, int ARow) {
        TCacheListStores *stores = StoresList();
        if (!stores || ARow < 1 || ARow > stores->Count())
            return;
        const int storeId = int(stores->GetItems(ARow - 1)->Id());
        const QString text = static_cast<QLineEdit *>(Sender)->text();
        if (Reorder) {
            const int s = Item->ReOrders()->IndexOfStore(storeId);
            // An entry the item already has is changed; no entry is added here. A reorder level
            // that is no number is stored as 0.
            if (s >= 0)
                Item->ReOrders()->SetStoreQty(s, text.trimmed().toInt());
        } else {
            const int s = Item->StoreLocations()->IndexOfStore(storeId);
            if (s >= 0)
                Item->StoreLocations()->SetStoreLocation(s, text);
        }
        Grid->InvalidateGrid();
    };
}

void TStore_FrmItemsNew::SetupComponentsGrid()
{
    TVStringGrid *g = GridComponents;
    g->SetColCount(4);
    g->SetFixedCols(0);
    g->SetRowCount(ComponentRows + 1);
    g->SetFixedRows(1);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    const int widths[] = {120, 280, 120, 90};
    for (int c = 0; c < 4; ++c)
        g->Columns()->Items(c)->SetWidth(widths[c]);
    FCompCodeEditor = new TMyEdit;
    FCompCodeEditor->setObjectName(QStringLiteral("EdtCompCodeEditor"));
    FCompUnitEditor = new QComboBox;
    FCompUnitEditor->setObjectName(QStringLiteral("CmbCompUnitEditor"));
    FCompQtyEditor = NumberEdit(nullptr, "EdtCompQtyEditor", eftNumFloat);
    // Column 1, the name, has no editor: it comes from the item that the code stands for.
    g->Columns()->Items(0)->SetEditor(FCompCodeEditor);
    g->Columns()->Items(2)->SetEditor(FCompUnitEditor);
    g->Columns()->Items(3)->SetEditor(FCompQtyEditor);
    // F2 in the code editor searches items to add.
    FCompCodeEditor->installEventFilter(this);
    g->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TItemCompList *list = Item ? Item->Components() : nullptr;
        // Row n shows component n - 1; the rows below the list stay blank.
        if (!list || ARow < 1 || ARow > list->Count())
            return;
        TItemComp *c = list->Items(ARow - 1);
        switch (ACol) {
        case 0: Text = c->ItemCode(); break;
        case 1: Text = c->GetAL(FLang); break;
        case 2:
            // A component may have no unit to show, for which the cell stays empty.
            if (TStoreItemUnit *u = c->GetItemUnit())
                Text = u->GetAL(FLang);
            break;
        case 3: Text = QString::number(c->UnitQty().toDouble(), 'f', 4); break;
        default: break;
        }
    };
    // With three components, rows 1 to 4 open: the fourth is where a new code is typed.
    g->OnShowEditor = [this](QObject *, int, int ARow, bool &CanShow) {
        CanShow = ARow >= 1 && ARow <= Item->Components()->Count() + 1;
    };
    g->OnPutDataToEditor = [this, g](QObject *Sender, int ACol, int ARow) {
        TItemCompList *list = Item->Components();
        TItemComp *c = ARow >= 1 && ARow <= list->Count() ? list->Items(ARow - 1) : nullptr;
        if (ACol == 2) {
            // The list is filled for each cell anew, because every component offers the units of
            // its own item. In the empty row it stays empty.
            FCompUnitEditor->clear();
            if (c) {
                TSimpleStringList units;
                TBaseLisStoreUnit::LoadItemUnitsList(units, c->ItemId(), FLang);
                for (int i = 0; i < units.Count(); ++i)
                    FCompUnitEditor->addItem(units.Strings(i), int(units.GetData(i)));
                FCompUnitEditor->setCurrentIndex(FCompUnitEditor->findData(int(c->UnitId())));
            }
            return;
        }
        static_cast<QLineEdit *>(Sender)->setText(c ? g->CellText(ACol, ARow) : QString());
    };
    g->OnGetDataFromEditor = [this, g](QObject *Sender, int ACol, int ARow) {
        TItemCompList *list = Item->Components();
        // A new component begins with its code. Values typed in the other columns of the empty row
        // are not taken, as there is no component to hold them.
        if (ACol == 0 && ARow == list->Count() + 1) {
            list->AddItem(static_cast<QLineEdit *>(Sender)->text().trimmed());
        } else if (ARow >= 1 && ARow <= list->Count()) {
            TItemComp *c = list->Items(ARow - 1);
            if (ACol == 0)
                c->SetItemCode(static_cast<QLineEdit *>(Sender)->text().trimmed());
            else if (ACol == 2)
                c->SetUnitId(quint8(FCompUnitEditor->currentData().toInt()));
            else if (ACol == 3)
                c->SetUnitQty(TypedMoney(static_cast<QLineEdit *>(Sender)->text()));
        }
        g->InvalidateGrid();
    };
    g->OnKeyDown = [this, g](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        const int idx = g->CurrentRow() - 1;
        // Ctrl+Delete takes the current component out; as in the units grid, the key is set to 0
        // so that it goes no further.
        if (Key == VK::Delete && (Shift & Qt::ControlModifier) && idx >= 0 && idx < Item->Components()->Count()) {
            Item->Components()->RemoveItem(idx);
            g->InvalidateGrid();
            Key = 0;
        }
    };
}

void TStore_FrmItemsNew::DoFindBasic()
{
    // The search belongs to the code column. It starts from the open code editor or from the grid
    // itself standing on that column, and from anywhere else nothing happens.
    const bool inCodeEditor = FCompCodeEditor && FCompCodeEditor->hasFocus();
    if (!inCodeEditor && !(GridComponents->hasFocus() && GridComponents->CurrentCol() == 0))
        return;
    // The editor is closed before the search adds rows to the list beneath it.
    if (inCodeEditor)
        GridComponents->SetEditorMode(false);
    AddComponentsFromSearch();
}

void TStore_FrmItemsNew::AddComponentsFromSearch()
{
    // The search is an entry point that another module installs; until it is there, the key does
    // nothing.
    if (!FDoSearchForItems2)
        return;
    SearchForItems(this, true, [this](TBaseSearchResult *R, bool &Accept) {
        // Accept is set for each result handed over. A null result is turned down and adds
        // nothing.
        Accept = R != nullptr;
        if (R)
            Item->Components()->AddItem(R->Code());
    });
    // Goes to the first empty row, ready for the next code: row 4 after three components. With 199
    // components there is none, and the last row, 199, is taken.
    GridComponents->SetRow(std::min(Item->Components()->Count() + 1, GridComponents->RowCount() - 1));
    GridComponents->InvalidateGrid();
}

// ---------------------------------------------------------------- navigation and editing

bool TStore_FrmItemsNew::IsNewRecord() const
{
    return Item && Item->IsNew();
}

// Reads the code edit as well as the item, because the typed code of a stored item stays in the
// edit until SaveItem. The other edits are not compared; theirs is in the item already.
bool TStore_FrmItemsNew::IsModified()
{
    if (!Item)
        return false;
    // A code typed over a stored item's code is a change too.
    return Item->GetModified() || (!Item->IsNew() && EdtCode->text() != Item->Code());
}

// True means the caller may leave the item. Answering Yes allows it only if the save succeeds, so
// a refused save keeps the user on the item with the changes still there; No lets them go, and
// Cancel stops the caller.
bool TStore_FrmItemsNew::CheckSaveData()
{
    if (!IsModified())
        return true;
    switch (MsgBox(GlobalText(QStringLiteral("SaveMsg")), {msbYes, msbNo, msbCancel}, msiQuestion)) {
    case msbYes: return DoSave();
    case msbNo: return true;
    default: return false;
    }
}

void TStore_FrmItemsNew::DoMove(int Direction)
{
    if (!CheckSaveData())
        return;
    bool moved = false;
    // The directions run from 0 to 3 as first, previous, next and last; any other number moves
    // nothing.
    switch (Direction) {
    case 0: moved = ItemsList->First(); break;
    case 1: moved = ItemsList->Previous(); break;
    case 2: moved = ItemsList->Next(); break;
    case 3: moved = ItemsList->Last(); break;
    default: break;
    }
    // The item was shown from inside the move by the navigator's callback; the position is written
    // again now that the move is complete.
    if (moved)
        ShowItemStatus();
}

void TStore_FrmItemsNew::DoGoto()
{
    const qint64 n = ItemsList->Count();
    // With a single item or none there is nothing to choose between.
    if (n < 2)
        return;
    int chosen = 0;
    // The order matters: the question about saving comes after a record was chosen, so closing the
    // selection box asks nothing.
    if (SelectRecord(int(n), int(ItemsList->GetCurrentIndex()) + 1, chosen) && CheckSaveData())
        ItemsList->MoveTo(chosen);
}

// Answers false when the id is not in the list or could not be loaded. It does not ask about
// unsaved changes: a caller that must keep them calls CheckSaveData first, as DoFind does.
bool TStore_FrmItemsNew::MoveToId(quint32 Id)
{
    const qint64 pos = ItemsList->IndexOfId(Id);
    return pos >= 0 && ItemsList->MoveTo(pos);
}

void TStore_FrmItemsNew::DoFind()
{
    if (!FDoSearchForItems2 || !CheckSaveData())
        return;
    quint32 id = 0;
    // The callback just notes the id, which stays 0 when nothing is chosen. The item is loaded
    // after the search has returned, not from within it.
    SearchForItems(this, false, [&id](TBaseSearchResult *R, bool &Accept) {
        Accept = R != nullptr;
        if (R)
            id = R->Id();
    });
    if (id > 0)
        MoveToId(id);
}

bool TStore_FrmItemsNew::DoNew()
{
    // Unsaved changes are dealt with before the permission to add is looked at. Either refusal
    // leaves the present item on screen.
    if (!CheckSaveData() || !IsPremAdd())
        return false;
    ItemsList->DoNew();
    PageControl1->setCurrentIndex(0);
    GridUnits->SetCol(0);
    GridUnits->SetRow(1);
    // With automatic codes the user has no code to give and starts at the name.
    if (Item->GetAutoCode()) {
        EdtNameA->setFocus();
        return true;
    }
    // A code typed by hand starts at the next free one, selected: what is typed replaces it.
    Item->StartCode(Item->NextFreeCode());
    // The edit is filled from the item, so it shows the code as StartCode left it.
    FShowing = true;
    EdtCode->setText(Item->Code());
    FShowing = false;
    EdtCode->setFocus();
    EdtCode->selectAll();
    return true;
}

void TStore_FrmItemsNew::DoUndo()
{
    // Undo shows the item as it is stored (a new one starts anew).
    if (!Item)
        return;
    // A stored item is read back by its id and shown only if the load succeeds; when it fails, the
    // controls are left as they are.
    if (Item->IsNew())
        ItemsList->DoNew();
    else
        Item->Load(Item->ItemId()) ? ShowItem() : void();
}

void TStore_FrmItemsNew::OnItemError(int Code)
{
    // Tells SaveItem that the user has already had a message for this failure, so it does not show
    // a second one.
    FErrorShown = true;
    auto unitsColumn = [this](int Col) {
        PageControl1->setCurrentWidget(TabUnits);
        GridUnits->SetCol(Col);
        // The item remembers the unit it was checking when it failed. Its place in the list gives
        // the row, the caption row being 0: the second unit, i = 1, is row 2. Without such a unit
        // the row stays where it is.
        TStoreItemUnit *u = Item->Units()->LastValidated();
        for (int i = 0; u && i < Item->Units()->Count(); ++i)
            if (Item->Units()->Items(i) == u)
                GridUnits->SetRow(i + 1);
        GridUnits->setFocus();
    };
    switch (Code) {
    case ieNoCode:
        MsgWarn(GlobalText(QStringLiteral("NoCode")));
        EdtCode->setFocus();
        break;
    case ieNoNameA:
        MsgWarn(GlobalText(QStringLiteral("NoNameA")));
        EdtNameA->setFocus();
        break;
    case ieNoPurchPrice:
    case ieNoSalePrice: {
        // The message names the column by its own caption, in the language on screen, and the
        // cursor then goes to that column and the failing unit.
        const int col = Code == ieNoPurchPrice ? ucPPrice : ucPrice1;
        MsgWarn(GlobalText(QStringLiteral("EnterValue")) + QLatin1Char(' ') + GridUnits->Columns()->Items(col)->Caption());
        unitsColumn(col);
        break;
    }
    case ieDupUnit:
        MsgWarn(FormMsg(this, QStringLiteral("ErrDupItemUnits"), "This unit is already one of the item's units",
                        "هذه الوحدة مضافة للصنف من قبل"));
        break;
    case ieUnitFactor:
        MsgWarn(FormMsg(this, QStringLiteral("ErrUnitFactorValue"), "A unit factor must be above zero",
                        "معامل الوحدة يجب أن يكون أكبر من صفر"));
        break;
    case ieDupBarcode:
        // Found in the database (another item has it): which barcode and whose.
        if (Item->ErrValues.size() >= 2)
            MsgWarn(FillSS(FormMsg(this, QStringLiteral("ErrBarcodeUsedBy"),
                                   "The barcode \"%s\" is already used by the item \"%s\".",
                                   "الباركود \"%s\" مستخدم للصنف \"%s\"."),
                           Item->ErrValues));
        else
            MsgWarn(FormMsg(this, QStringLiteral("ErrUnitDupBarcode"), "This barcode is already used",
                            "هذا الباركود مستخدم من قبل"));
        break;
    // The two values the item keeps, the code and the name of the item that has it, fill the two
    // markers in turn.
    case ieDupCode:
        MsgWarn(FillSS(FormMsg(this, QStringLiteral("ErrItemCodeUsed"),
                               "The item code \"%s\" is already used by the item \"%s\".",
                               "رمز الصنف \"%s\" مستخدم للصنف \"%s\"."),
                       Item->ErrValues));
        EdtCode->setFocus();
        break;
    case ieItemUsed: MsgWarn(GlobalText(QStringLiteral("DocItemUsed"))); break;
    case ieUsedUnit: MsgWarn(GlobalText(QStringLiteral("ErrUsedItemUnit"))); break;
    case ieTextTooLong: {
        QString t = FormMsg(this, QStringLiteral("ErrTextTooLong"), "\"%s\" takes at most %d characters",
                            "\"%s\" لا يتجاوز %d حرفاً");
        // The first value is the field's name and the second its limit: "Model" and 40 give
        // "Model" takes at most 40 characters, with the quotation marks of the text around the
        // name.
        t.replace(QStringLiteral("%s"), Item->ErrValues.value(0).toString())
            .replace(QStringLiteral("%d"), Item->ErrValues.value(1).toString());
        MsgWarn(t);
        break;
    }
    default: {
        // The save failed on the server or raised: the reason the item keeps.
        const QString why = Item->ErrorMsg();
        // The general message stands alone when the item kept no reason; otherwise the reason
        // follows on a line of its own.
        MsgError(FormMsg(this, QStringLiteral("ErrNotSaved"), "The item was not saved.", "لم يتم حفظ الصنف.")
                 + (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        break;
    }
    }
}

bool TStore_FrmItemsNew::SaveItem(bool &WasNew)
{
    // Noted before anything is saved, because the caller needs to know afterwards whether the item
    // was added or changed.
    WasNew = Item->IsNew();
    if (AppBaseHelper && !AppBaseHelper->CheckPrem(poClosedDb, FPremissions))
        return false;
    // A new item needs the right to add, a stored one the right to modify.
    if (WasNew ? !IsPremAdd() : !IsPremModify())
        return false;
    // A code typed over a stored item's code reaches it now.
    if (!WasNew && EdtCode->text() != Item->Code())
        Item->SetCode(EdtCode->text());
    // Tested after the code has been handed over, so that a changed code alone is enough to save.
    // An item with no changes answers false, which the popup takes as not added.
    if (!Item->GetModified())
        return false;
    // Cleared just before saving, so that a message from an earlier check does not hide a silent
    // failure now.
    FErrorShown = false;
    if (Item->Save())
        return true;
    // A failure the item did not report (the server refused a statement) is shown too.
    if (!FErrorShown)
        OnItemError(ieNotSaved);
    return false;
}

// Kept apart from SaveItem because the popup saves in the same way but closes instead of going
// through the steps in AfterItemSaved.
bool TStore_FrmItemsNew::DoSave()
{
    bool wasNew = false;
    if (!SaveItem(wasNew))
        return false;
    AfterItemSaved(wasNew);
    return true;
}

void TStore_FrmItemsNew::AfterItemSaved(bool WasNew)
{
    if (WasNew) {
        // The code is read back from the item, as a new one may have received it during the save.
        FShowing = true;
        EdtCode->setText(Item->Code());
        FShowing = false;
    }
    // The save fills in what was left blank (a unit's purchase price and prices follow its
    // factor): the units are drawn again as stored.
    GridUnits->InvalidateGrid();
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    // Tells the rest of the program which item was saved, with 2 for an added and 3 for a changed
    // one.
    TAppBaseEngine::SendAppMsg(1044, WasNew ? 2 : 3, Item->ItemId());
    // Must come before the status line, which asks the navigator for its count and position again.
    ItemsList->Forget();
    ShowItemStatus();
}

bool TStore_FrmItemsNew::DoDelete()
{
    // A new item has nothing stored to delete.
    if (!IsPremDelete() || Item->IsNew())
        return false;
    if (MsgBox(GlobalText(QStringLiteral("MsgDel")), {msbYes, msbNo}, msiQuestion) != msbYes)
        return false;
    const bool ok = Item->Delete();
    // The list is read afresh whether or not the delete went through, and the answer tells the
    // caller which it was.
    ItemsList->Forget();
    ShowItemStatus();
    return ok;
}

void TStore_FrmItemsNew::BeforeLeaveControl(QWidget *Control, bool &Cancel)
{
    Cancel = false;
    // Leaving the code field is the one case looked at, and only when there are items to find.
    // Otherwise Cancel stays false and the field is left normally.
    if (Control != EdtCode || ItemsList->Count() == 0)
        return;
    const QString typed = EdtCode->text().trimmed();
    if (typed.isEmpty() || typed == Item->Code())
        return;
    // Three outcomes: the code of another item shows that item; a code no item has, typed over a
    // stored item, may start a new item; anything else leaves the typed code where it is. An id of
    // 0 means that no item has the code.
    const quint32 id = StoreEngine::ItemGetId(typed);
    if (id != 0 && id != Item->ItemId()) {
        // The code names another item: it is shown instead (what was typed here goes).
        MoveToId(id);
        // Keeps the focus in the code field, with the code selected, so that the next code can be
        // typed straight away to look up another item.
        Cancel = true;
        EdtCode->selectAll();
        return;
    }
    // On a new item an unknown code is simply its code, so nothing is asked. Declining the offer
    // on a stored item leaves the typed code as a change of that item's code.
    if (id == 0 && !Item->IsNew() && AppBaseHelper && AppBaseHelper->Ask_AddNewNotFound()) {
        ItemsList->DoNew();
        // Starting a new item empties the window, so the typed code, copied at the top, is put
        // back into both the edit and the item. Setting the edit from code does not reach the item
        // by itself.
        EdtCode->setText(typed);
        Item->SetCode(typed);
    }
}

void TStore_FrmItemsNew::DbReconnected()
{
    // The item on screen is read again unless it is being edited.
    ItemsList->Forget();
    // The tests run from left to right, so a new or changed item is never loaded over. If the load
    // fails, the controls keep showing what they had.
    if (Item && !Item->IsNew() && !IsModified() && Item->Load(Item->ItemId()))
        ShowItem();
}

void TStore_FrmItemsNew::GetRepData(QList<TRepColumn> &Cols)
{
    // The first three report columns are code, Arabic name and Latin name, with widths 20, 40 and
    // 40 and fields 1, 2 and 3. Captions are taken from the window's own labels, so they follow
    // its language. Fewer columns are fine, and further ones are left alone.
    const char *labels[] = {"LblCode", "LblNameA", "LblNameL"};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        const QLabel *l = findChild<QLabel *>(QLatin1String(labels[i]));
        Cols[i].Width = i == 0 ? 20 : 40;
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = 3;
        Cols[i].Caption = l ? l->text() : QString();
    }
}

// ---------------------------------------------------------------- the popup

TStore_FrmItemsPopup::TStore_FrmItemsPopup(QWidget *AOwner) : TStore_FrmItemsNew(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsPopup"));
    // The window must outlive its closing: AddNewItemPopupOf reads the new item from it after exec
    // and deletes it itself. Deleting on close would make that a read of freed memory and a second
    // delete.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ButtonsPanel()->hide();
    auto *panel = new QWidget(Body());
    panel->setObjectName(QStringLiteral("PnlPopupButtons"));
    auto *l = new QHBoxLayout(panel);
    BtnPopupSave = new QPushButton(panel);
    BtnPopupSave->setObjectName(QStringLiteral("BtnPopupSave"));
    BtnPopupCancel = new QPushButton(panel);
    BtnPopupCancel->setObjectName(QStringLiteral("BtnPopupCancel"));
    // These two are made after the base constructor has switched off the automatic defaults, so
    // they need it themselves.
    BtnPopupSave->setAutoDefault(false);
    BtnPopupCancel->setAutoDefault(false);
    l->addStretch(1);
    l->addWidget(BtnPopupSave);
    l->addWidget(BtnPopupCancel);
    // Relies on the vertical layout that the base constructor puts on the body.
    static_cast<QVBoxLayout *>(Body()->layout())->addWidget(panel);
    connect(BtnPopupSave, &QPushButton::clicked, this, [this] { DoSave(); });
    connect(BtnPopupCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TStore_FrmItemsPopup::FormCreate()
{
    // The base comes first, as it makes the item and connects the controls. The two captions are
    // set once here; AddNewItemPopupOf makes a new popup for each call.
    TStore_FrmItemsNew::FormCreate();
    ApplyFormTexts(this, FLang, {{"BtnPopupSave", "Save", "حفظ"}, {"BtnPopupCancel", "Cancel", "الغاء الأمر"}});
}

bool TStore_FrmItemsPopup::DoNew()
{
    // Done is the popup's answer to its caller, and a new round starts without one.
    Done = false;
    if (TStore_FrmItemsNew::DoNew())
        return true;
    reject();
    return false;
}

bool TStore_FrmItemsPopup::DoSave()
{
    // The popup adds items and does not change stored ones, so one that is already stored is
    // refused with the message for a missing right to modify.
    if (!Item->IsNew()) {
        if (AppBaseHelper)
            AppBaseHelper->PremissionMsg(poModify);
        return false;
    }
    bool wasNew = false;
    // A refused save leaves the popup open with what was typed, and the user can correct it. On
    // success it closes, and the caller reads the item from the still existing window.
    Done = SaveItem(wasNew);
    if (Done)
        accept();
    return Done;
}

// ---------------------------------------------------------------- unit barcodes dialog

TStore_DlgUnitBarcode::TStore_DlgUnitBarcode(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Store_DlgUnitBarcode"));
    auto *l = new QVBoxLayout(ClientArea());
    EdtBarcode = new TMyEdit(ClientArea());
    EdtBarcode->setObjectName(QStringLiteral("EdtBarcode"));
    l->addWidget(EdtBarcode);
    LstBarcodes = new QListWidget(ClientArea());
    LstBarcodes->setObjectName(QStringLiteral("LstBarcodes"));
    l->addWidget(LstBarcodes, 1);
    auto *btns = new QHBoxLayout;
    BtnDelete = new QPushButton(ClientArea());
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnReplace = new QPushButton(ClientArea());
    BtnReplace->setObjectName(QStringLiteral("BtnReplace"));
    BtnClose = new QPushButton(ClientArea());
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // Enter in the barcode field is meant to add the code, so no button may take it as its
    // default.
    for (QPushButton *b : {BtnDelete, BtnReplace, BtnClose}) {
        b->setAutoDefault(false);
        btns->addWidget(b);
    }
    l->addLayout(btns);
    resize(360, 300);
    // Lets eventFilter see Enter before the edit and the dialog do.
    EdtBarcode->installEventFilter(this);
    // Clicking a barcode copies it to the edit, where it can be altered and then put in its place
    // with Replace.
    connect(LstBarcodes, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *I) { EdtBarcode->setText(I ? I->text() : QString()); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    connect(BtnReplace, &QPushButton::clicked, this, [this] { ReplaceChosen(); });
    // Closing confirms nothing further: additions, deletions and replacements have been made on
    // the unit as they happened.
    connect(BtnClose, &QPushButton::clicked, this, [this] { accept(); });
}

void TStore_DlgUnitBarcode::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 0;
    ADesignLang = loLatin;
}

void TStore_DlgUnitBarcode::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"BtnDelete", "Delete", "حذف"}, {"BtnReplace", "Replace", "استبدال"}, {"BtnClose", "Close", "إغلاق"}});
    TBaseForm::LoadFormStrings();
}

void TStore_DlgUnitBarcode::SetUnit(const QString &ItemName, TStoreItemUnit *Unit)
{
    // The pointer is borrowed. EditUnitBarcode clears it after the dialog closes, and the methods
    // below do nothing while it is null.
    FUnit = Unit;
    // The dialog is kept from one use to the next, so the application's present language is
    // preferred to the one the dialog was made with.
    const TLangOption lang = AppBaseHelper ? AppBaseHelper->Lang() : FLang;
    setWindowTitle(ItemName + QStringLiteral(" - ") + (Unit ? Unit->GetAL(lang) : QString()));
    FillList();
    EdtBarcode->clear();
}

void TStore_DlgUnitBarcode::FillList()
{
    LstBarcodes->clear();
    if (!FUnit)
        return;
    // The list is read from the unit again after each change, so it shows what the unit holds and
    // not what was typed.
    QStringList codes;
    FUnit->FillBarcodeList(codes);
    LstBarcodes->addItems(codes);
}

void TStore_DlgUnitBarcode::AddTyped()
{
    // When the unit refuses the code, the text stays in the edit for correction.
    if (FUnit && FUnit->AddBarcode(EdtBarcode->text())) {
        FillList();
        EdtBarcode->clear();
    }
}

void TStore_DlgUnitBarcode::DeleteChosen()
{
    // Works on the entry selected in the list, not on the text in the edit. With nothing selected,
    // nothing is deleted.
    QListWidgetItem *i = LstBarcodes->currentItem();
    if (FUnit && i && FUnit->RemoveBarcode(i->text())) {
        FillList();
        EdtBarcode->clear();
    }
}

void TStore_DlgUnitBarcode::ReplaceChosen()
{
    QListWidgetItem *i = LstBarcodes->currentItem();
    // The new code is the trimmed text of the edit and the old one the selected entry. An empty
    // text replaces nothing, so a barcode cannot be blanked this way.
    const QString typed = EdtBarcode->text().trimmed();
    if (FUnit && i && !typed.isEmpty() && FUnit->ReplaceBarcode(i->text(), typed)) {
        FillList();
        EdtBarcode->clear();
    }
}

bool TStore_DlgUnitBarcode::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == EdtBarcode && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true ends
        // the event here, so the dialog does not also act on it.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            AddTyped();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

// ---------------------------------------------------------------- procedures

namespace {
QPointer<TStore_DlgUnitBarcode> &BarcodeDialog()
{
    // One dialog serves the whole program. The guarded pointer turns null if the dialog is
    // destroyed, and EditUnitBarcode then makes another.
    static QPointer<TStore_DlgUnitBarcode> dlg;
    return dlg;
}
} // namespace

void EditUnitBarcode(const QString &ItemName, TStoreItemUnit *Unit)
{
    if (!Unit)
        return;
    // Taken by reference, so the dialog made on the next lines is kept for later calls.
    QPointer<TStore_DlgUnitBarcode> &dlg = BarcodeDialog();
    if (!dlg)
        dlg = MakeForm<TStore_DlgUnitBarcode>(nullptr);
    dlg->SetUnit(ItemName, Unit);
    // Runs until the dialog is closed; the caller's unit has to stay alive that long.
    dlg->exec();
    // The unit belongs to the item on screen: the dialog keeps no hold on it.
    dlg->FUnit = nullptr;
}

bool AddNewItemPopupOf(const QString &PopupClass, quint32 &ItemId, QString &ItemCode, QString &ItemName)
{
    const TFormClass *cls = FormClasses::Find(PopupClass);
    if (!cls || !AppBaseHelper)
        return false;
    QWidget *w = AppBaseHelper->CreateForm(*cls, ApplicationMainForm(), 0, false);
    // The class is found by name and may turn out not to be an item popup. The window is then
    // deleted here, as nobody else has taken it over.
    auto *f = dynamic_cast<TStore_FrmItemsPopup *>(w);
    if (!f) {
        delete w;
        return false;
    }
    // From here on the window is freed on every way out, so the new item's data has to be copied
    // before returning.
    std::unique_ptr<TStore_FrmItemsPopup> owner(f);
    // The window is hidden while it is turned from a form into a modal dialog; exec shows it again
    // in that shape.
    f->hide();
    f->setWindowFlags(Qt::Dialog);
    f->setModal(true);
    f->DoNew();
    f->exec();
    // On a cancelled popup the caller's three variables are left untouched.
    if (!f->Done)
        return false;
    ItemId = f->ItemObj()->ItemId();
    ItemCode = f->ItemObj()->Code();
    // The name is given in the language of the popup, not in both.
    ItemName = f->Lang() == loArabic ? f->ItemObj()->NameA() : f->ItemObj()->NameL();
    return true;
}

bool AddNewItemPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName)
{
    return AddNewItemPopupOf(QStringLiteral("TStore_FrmItemsPopup"), ItemId, ItemCode, ItemName);
}

void ShowItemDataIn(const QString &WindowClass, quint32 ItemId)
{
    if (!AppBaseHelper)
        return;
    // ShowFormX gives back the window of that class; if it is not an item window, or there is
    // none, nothing is moved.
    auto *f = dynamic_cast<TStore_FrmItemsNew *>(AppBaseHelper->ShowFormX(WindowClass, ApplicationMainForm()));
    if (f)
        f->MoveToId(ItemId);
}

void ShowItemData(quint32 ItemId)
{
    ShowItemDataIn(QStringLiteral("TStore_FrmItemsNew"), ItemId);
}

void RegisterItemsForms()
{
    // The names given here are the ones by which AddNewItemPopup and ShowItemData ask for the
    // windows, so they must stay the same in both places. The last argument names the parent
    // class.
    RegisterFormClass<TStore_FrmItemsNew>(QStringLiteral("TStore_FrmItemsNew"), true, QStringLiteral("TFrmSingleTable"));
    RegisterFormClass<TStore_FrmItemsPopup>(QStringLiteral("TStore_FrmItemsPopup"), false,
                                            QStringLiteral("TStore_FrmItemsNew"));
    DoShowItemData = ShowItemData;
    // This hook carries the id as qint64 while the popup works with quint32, hence the local copy.
    // When the popup is cancelled, the caller's id becomes 0, while code and name stay as they
    // were.
    AddNewItemPopupFunc = [](qint64 &ItemId, QString &Code, QString &Name) {
        quint32 id = 0;
        const bool ok = AddNewItemPopup(id, Code, Name);
        ItemId = id;
        return ok;
    };
    // Here the types already agree, so the caller's variables are passed straight on and keep
    // their values on a cancel.
    StoreHooks::AddNewItemPopupFunc2 = [](quint32 &ItemId, QString &Code, QString &Name) {
        return AddNewItemPopup(ItemId, Code, Name);
    };
}
