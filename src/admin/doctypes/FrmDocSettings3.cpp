/*
 * Edits the document types of one module at a time: the user picks a module, then a type, and
 * changes its names, numbering, source document, shown fields, effects and custom fields on tabbed
 * pages. A chosen type is loaded into FDocType and ShowType spreads it over the controls; most
 * edits stay in the controls until DetectChanges copies them back, while the numbering, dependence
 * and effect clicks write to FDocType at once. Moving to another module or type, adding a type and
 * closing the window all pass CanLeaveType first, which may save. FOptions ties the option check
 * boxes to the type's option bits, so loading, saving and captions run over one list.
 */
#include "admin/doctypes/FrmDocSettings3.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/CustomDocType.h"
#include "documents/DocNumbering.h"
#include "documents/SalesCacheLists.h"
#include "documents/forms/FrmFieldsDesign.h"
#include "foundation/SimpleStringList.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The option bits the editor shows, with their captions.
struct TOptionText
{
    // Option set, 1 to 4: the index given to the type's Options()->GetItems and also the index
    // into the name prefixes of AddOption.
    int Set;
    // Bit number inside that set. It is stored data, so renumbering an entry would make existing
    // types show and save a different option.
    int Bit;
    // Both captions are UTF-8 literals; Text() picks one by the window's language.
    const char *Latin;
    const char *Arabic;
};

// The tables need not name every bit. A bit that has no entry gets no check box, so DetectChanges
// does not write it from a box and its stored value survives a save.
const TOptionText ShowTexts[] = {
    {1, 1, "Customer or supplier", "العميل أو المورد"}, {1, 2, "Price lists", "قوائم الأسعار"},
    {1, 3, "Salesman", "المندوب"},                      {1, 4, "Document notes", "ملاحظات المستند"},
    {1, 5, "Delivery date", "تاريخ التسليم"},          {1, 6, "Cost centre", "مركز التكلفة"},
    {1, 7, "Paper serial number", "الرقم الورقي"},     {1, 8, "Due date", "تاريخ الاستحقاق"}};

const TOptionText MoneyTexts[] = {
    {2, 0, "Document total", "إجمالي المستند"},        {2, 1, "Invoice discount", "خصم الفاتورة"},
    {2, 2, "Invoice deductions", "استقطاعات الفاتورة"}, {2, 3, "Sales tax", "ضريبة المبيعات"},
    {2, 4, "Invoice additions", "إضافات الفاتورة"},    {2, 5, "Invoice net", "صافي الفاتورة"},
    {2, 6, "Amount paid", "المدفوع"},                  {2, 7, "Amount remaining", "المتبقي"}};

const TOptionText GridTexts[] = {
    {3, 1, "Unit", "الوحدة"},
    {3, 2, "Price", "السعر"},
    {3, 3, "Item discount", "خصم الصنف"},
    {3, 5, "Inventory unit", "وحدة الجرد"},
    {3, 6, "Bonus", "البونص"},
    {3, 8, "Item discount percentage", "نسبة خصم الصنف"},
    {3, 9, "Storage place", "مكان التخزين"},
    {3, 10, "Item cost centre", "مركز تكلفة الصنف"},
    {3, 12, "VAT", "ضريبة القيمة المضافة"},
    {3, 13, "VAT percentage", "نسبة الضريبة"},
    {3, 14, "VAT plus total", "الإجمالي مع الضريبة"},
    {3, 15, "Item notes", "ملاحظات الصنف"},
    {3, 16, "Price including tax", "السعر شامل الضريبة"},
    {3, 17, "Quantity", "الكمية"},
    {3, 18, "Value", "القيمة"},
    {3, 19, "Property 1", "الخاصية 1"},
    {3, 20, "Property 2", "الخاصية 2"},
    {3, 21, "Property 3", "الخاصية 3"},
    {3, 22, "Property 4", "الخاصية 4"},
    {3, 23, "Property 5", "الخاصية 5"},
    {3, 28, "Item picture", "صورة الصنف"},
    {3, 29, "Enter the item's cost by hand", "إدخال تكلفة الصنف يدويا"}};

// Four of these (bits 0, 1, 5 and 15) are placed by BuildNumberingPage; they stay in the table
// because LoadFormStrings takes their captions from here.
const TOptionText OtherTexts[] = {
    {4, 0, "Review the quantities of items present in the source document", "مراجعة كميات الأصناف الموجودة في المستند المصدر"},
    {4, 1, "Allow items not present in the source document", "السماح بأصناف غير موجودة في المستند المصدر"},
    {4, 2, "Allow issuing without stock", "السماح بالصرف بدون رصيد"},
    {4, 3, "The document's amount must be paid in full", "يجب سداد قيمة المستند بالكامل"},
    {4, 5, "Start a new numbering after closing the data", "بدء ترقيم جديد بعد إقفال البيانات"},
    {4, 6, "Barcode reader as default input", "قارئ الباركود كإدخال افتراضي"},
    {4, 7, "Invoice settings follow the salesman", "إعدادات الفاتورة تتبع المندوب"},
    {4, 8, "Allow going past the discount percentage", "السماح بتجاوز نسبة الخصم"},
    {4, 10, "Issue expiry dates automatically", "صرف تواريخ الصلاحية تلقائيا"},
    {4, 11, "Printing does not prevent modifying", "الطباعة لا تمنع التعديل"},
    {4, 12, "Do not allow changing the date", "عدم السماح بتغيير التاريخ"},
    {4, 13, "The item's value can be modified", "يمكن تعديل قيمة الصنف"},
    {4, 14, "Do not allow cancelling the print", "عدم السماح بإلغاء الطباعة"},
    {4, 15, "All similar documents", "كل المستندات المشابهة"}};

// The options on the numbering page: the source-document options and the one that
// extends the dependence to the source type's whole main type.
constexpr int OwnNumberingBit = 4;
// Bit 4 above has no check box: it is written from the numbering radio buttons in DetectChanges.
// Bit 5 does have one, which is kept hidden.
constexpr int NewNumberingBit = 5;
constexpr int SourceQtyBit = 0;
constexpr int SourceNewItemsBit = 1;
constexpr int AllSimilarBit = 15;

// Names under which settings are kept in the type's MoreData text. They are part of the stored
// data, so a changed spelling would no longer find what earlier saves wrote.
const char *const MoreDataAttach = "DocAttach";
const char *const MoreDataPrinter = "UsePrinterSetting";
const char *const MoreDataAdds = "adds";
const char *const MoreDataCuts = "cuts";
const char *const MoreDataImage = "DocUseItemImage";

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
// The names matter: LoadFormStrings finds the widgets by them, and several labels are kept in no
// member and can be reached in no other way.
template <class T>
T *named(T *W, const char *Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// Turns the exception for an unknown key into a null list, so callers must test the result before
// using it.
TCacheList *cachedList(quint32 Key)
{
    try {
        return CacheManager().GetListByKey(Key);
    } catch (...) {
        return nullptr; // a list not registered in this program shows nothing
    }
}

// Ids of the ticked rows in row order, joined by commas: rows 3 and 7 ticked give "3,7", none
// ticked gives an empty text.
QString joinedChecked(QListWidget *L)
{
    QStringList ids;
    for (int i = 0; i < L->count(); ++i)
        if (L->item(i)->checkState() == Qt::Checked)
            ids << L->item(i)->data(Qt::UserRole).toString();
    return ids.join(QLatin1Char(','));
}

// Counterpart of joinedChecked. Ids are compared as whole texts, so "1" does not tick row 12, and
// an id without a row in the list is passed over.
void checkIds(QListWidget *L, const QString &Ids)
{
    const QStringList ids = Ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // All ticks are cleared first; otherwise those of the type shown before would remain.
    for (int i = 0; i < L->count(); ++i)
        L->item(i)->setCheckState(Qt::Unchecked);
    for (int i = 0; i < L->count(); ++i)
        if (ids.contains(L->item(i)->data(Qt::UserRole).toString()))
            L->item(i)->setCheckState(Qt::Checked);
}

// The engine the program works on (the types are edited on it).
TAbstractDbEngine *workEngine()
{
    // Null without the application helper.
    return AppBaseHelper ? AppBaseHelper->WorkEngine() : nullptr;
}

// The records of a cached list, read on first use.
QList<TBiRecord *> recordsOf(TCacheList *List)
{
    QList<TBiRecord *> records;
    if (List)
        List->FillList(records);
    return records;
}

// A document type's name in the working language; empty when the type is not known.
QString typeNameOf(int Id)
{
    TCacheList *types = cachedList(ckDocTypes);
    TBiRecord *t = types ? types->GetItemById(quint32(Id)) : nullptr;
    return t ? t->GetAL(WorkLang) : QString();
}

// Rows carry their id as text under UserRole, the form in which joinedChecked and checkIds handle
// it.
void fillCheckList(QListWidget *L, quint32 Key)
{
    L->clear();
    for (TBiRecord *r : recordsOf(cachedList(Key))) {
        auto *item = new QListWidgetItem(r->GetAL(WorkLang), L);
        item->setData(Qt::UserRole, QString::number(r->GetId()));
        // Without ItemIsSelectable a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once a check state has been set, so the unticked
        // state is set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
}

} // namespace

// Builds all pages and connects them, but fills nothing: captions come from LoadFormStrings, and
// lists from FormCreate and SelectModule.
TAdmin_FrmDocSettings3::TAdmin_FrmDocSettings3(QWidget *AOwner) : TBaseForm(AOwner)
{
    // AskOtherType asks through this member instead of calling InputBox directly, so whatever is
    // put here decides how the code is obtained.
    FInputBox = InputBox;
    resize(980, 600);
    auto *outer = new QHBoxLayout(ClientArea());

    auto *left = new QVBoxLayout;
    CmbModules = named(new QComboBox(ClientArea()), "CmbModules");
    LstDocTypes = named(new QListWidget(ClientArea()), "LstDocTypes");
    BtnAdd = named(new QPushButton(ClientArea()), "BtnAdd");
    BtnDelete = named(new QPushButton(ClientArea()), "BtnDelete");
    BtnSave = named(new QPushButton(ClientArea()), "BtnSave");
    BtnClose = named(new QPushButton(ClientArea()), "BtnClose");
    left->addWidget(CmbModules);
    left->addWidget(LstDocTypes, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(BtnAdd, 0, 0);
    buttons->addWidget(BtnDelete, 0, 1);
    buttons->addWidget(BtnSave, 1, 0);
    buttons->addWidget(BtnClose, 1, 1);
    left->addLayout(buttons);
    outer->addLayout(left, 1);

    Pgc = named(new QTabWidget(ClientArea()), "Pgc");
    outer->addWidget(Pgc, 3);
    TsBasic = named(new QWidget, "TsBasic");
    TsNumbering = named(new QWidget, "TsNumbering");
    TsContents = named(new QWidget, "TsContents");
    TsGrid = named(new QWidget, "TsGrid");
    TsOptions = named(new QWidget, "TsOptions");
    TsEffects = named(new QWidget, "TsEffects");
    TsCustomFlds = named(new QWidget, "TsCustomFlds");
    // The tab order here must match the page captions in LoadFormStrings, which are assigned by
    // index. Adding a page to the tabs also gives it its parent.
    for (QWidget *p : {TsBasic, TsNumbering, TsContents, TsGrid, TsOptions, TsEffects, TsCustomFlds})
        Pgc->addTab(p, QString());

    // The numbering page must come before the contents pages: BuildContentsPages skips the options
    // that already have a box, and in the reverse order bits 0, 1, 5 and 15 would get two boxes
    // each.
    BuildBasicPage();
    BuildNumberingPage();
    BuildContentsPages();
    BuildEffectsPage();
    auto *flds = new QVBoxLayout(TsCustomFlds);
    FrmFieldsDesign = new TFrmFieldsDesign(TsCustomFlds);
    flds->addWidget(FrmFieldsDesign);

    // activated is emitted for the user's choice but not for setCurrentIndex, so SelectModule can
    // put the combo back without calling itself again.
    connect(CmbModules, &QComboBox::activated, this,
            [this](int Index) { SelectModule(CmbModules->itemData(Index).toInt()); });
    // A click and not a change of the current row: SelectTypeRow and AddType move the current row
    // themselves and must not start another selection.
    connect(LstDocTypes, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *Item) { SelectTypeRow(LstDocTypes->row(Item)); });
    connect(BtnAdd, &QPushButton::clicked, this, &TAdmin_FrmDocSettings3::AddType);
    connect(BtnDelete, &QPushButton::clicked, this, &TAdmin_FrmDocSettings3::DeleteType);
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveType(); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // clicked is not emitted by setChecked. ShowType can therefore set these buttons while loading
    // without a handler asking for a code or writing to the type.
    connect(RbOtherNumbering, &QRadioButton::clicked, this, &TAdmin_FrmDocSettings3::OtherNumberingClicked);
    connect(RbOwnNumbering, &QRadioButton::clicked, this, &TAdmin_FrmDocSettings3::OwnNumberingClicked);
    connect(ChkDependent, &QCheckBox::clicked, this, &TAdmin_FrmDocSettings3::DependentClicked);
    for (QRadioButton *r : {RbStoreNone, RbStoreOut, RbStoreIn})
        connect(r, &QRadioButton::clicked, this, &TAdmin_FrmDocSettings3::StoreEffectClicked);
    for (QRadioButton *r : {RbCustNone, RbCustDebit, RbCustCredit})
        connect(r, &QRadioButton::clicked, this, &TAdmin_FrmDocSettings3::CustEffectClicked);
    // The sample follows typing. setText emits textChanged too, so it is also redrawn while
    // ShowType is still filling the page; ShowType draws it once more at its end.
    connect(EdtDocFmt, &QLineEdit::textChanged, this, [this] { ShowSample(); });
    connect(EdtNextNo, &QSpinBox::valueChanged, this, [this] { ShowSample(); });
}

TAdmin_FrmDocSettings3::~TAdmin_FrmDocSettings3() = default;

void TAdmin_FrmDocSettings3::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9041;
    ADesignLang = loLatin;
}

// Any language other than loArabic gets the Latin text. The literals are UTF-8, so reading them as
// Latin-1 would garble the Arabic ones.
QString TAdmin_FrmDocSettings3::Text(const char *Latin, const char *Arabic) const
{
    return QString::fromUtf8(FLang == loArabic ? Arabic : Latin);
}

// Creates the check box of one option bit and enters it in FOptions, which is what makes ShowType
// load it and DetectChanges store it. Set must be 1 to 4, as it indexes the prefixes: set 3, bit
// 16 is named ChkGrid16. Call it once per pair, since OptionBox finds just the first.
QCheckBox *TAdmin_FrmDocSettings3::AddOption(QWidget *Page, int Set, int Bit)
{
    static const char *const prefix[] = {"", "ChkShow", "ChkMoney", "ChkGrid", "ChkOther"};
    auto *c = new QCheckBox(Page);
    c->setObjectName(QString::fromLatin1(prefix[Set]) + QString::number(Bit));
    FOptions.push_back({Set, Bit, c});
    return c;
}

// Null when the pair has no box yet. BuildContentsPages and LoadFormStrings test for that; the
// callers that use the result directly name pairs which the constructor has built.
QCheckBox *TAdmin_FrmDocSettings3::OptionBox(int Set, int Bit) const
{
    for (const TOptionBox &o : FOptions)
        if (o.Set == Set && o.Bit == Bit)
            return o.Box;
    return nullptr;
}

void TAdmin_FrmDocSettings3::BuildBasicPage()
{
    auto *f = new QFormLayout(TsBasic);
    LblCode = named(new QLabel(TsBasic), "LblCode");
    EdtCode = named(new TMyEdit(TsBasic), "EdtCode");
    EdtCode->setMaxLength(10);
    EdtNameA = named(new TMyEdit(TsBasic), "EdtNameA");
    EdtNameA->setMaxLength(30);
    EdtNameL = named(new TMyEdit(TsBasic), "EdtNameL");
    EdtNameL->setMaxLength(30);
    CmbRep = named(new QComboBox(TsBasic), "CmbRep");
    CmbRep2 = named(new QComboBox(TsBasic), "CmbRep2");
    ChkDocAttach = named(new QCheckBox(TsBasic), "ChkDocAttach");
    ChkPrinterSetting = named(new QCheckBox(TsBasic), "ChkPrinterSetting");
    LblItemImage = named(new QLabel(TsBasic), "LblItemImage");
    CmbItemImage = named(new QComboBox(TsBasic), "CmbItemImage");
    // Four entries, blank until LoadFormStrings names them. The index itself is stored as the
    // picture setting, so their order must not change.
    for (int i = 0; i < 4; ++i)
        CmbItemImage->addItem(QString());
    f->addRow(LblCode, EdtCode);
    // Labels made in place are kept in no member; LoadFormStrings reaches them by object name.
    f->addRow(named(new QLabel(TsBasic), "LblNameA"), EdtNameA);
    f->addRow(named(new QLabel(TsBasic), "LblNameL"), EdtNameL);
    f->addRow(named(new QLabel(TsBasic), "LblRep"), CmbRep);
    f->addRow(named(new QLabel(TsBasic), "LblRep2"), CmbRep2);
    f->addRow(ChkDocAttach);
    f->addRow(ChkPrinterSetting);
    f->addRow(LblItemImage, CmbItemImage);
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
}

// Two groups: whose numbers the type uses, and which type its source documents come from. The
// options created here belong to the "other" set, although they do not stand on the options page.
void TAdmin_FrmDocSettings3::BuildNumberingPage()
{
    auto *v = new QVBoxLayout(TsNumbering);
    auto *grpNum = named(new QGroupBox(TsNumbering), "GrpNumbering");
    auto *gn = new QGridLayout(grpNum);
    RbOwnNumbering = named(new QRadioButton(grpNum), "RbOwnNumbering");
    RbOtherNumbering = named(new QRadioButton(grpNum), "RbOtherNumbering");
    EdtNumDocName = named(new TMyEdit(grpNum), "EdtNumDocName");
    EdtNumDocName->setReadOnly(true);
    gn->addWidget(RbOwnNumbering, 0, 0);
    gn->addWidget(RbOtherNumbering, 1, 0);
    gn->addWidget(EdtNumDocName, 1, 1);
    PnlOwnNumbering = named(new QFrame(grpNum), "PnlOwnNumbering");
    auto *own = new QFormLayout(PnlOwnNumbering);
    EdtNextNo = named(new QSpinBox(PnlOwnNumbering), "EdtNextNo");
    // The lower bound keeps the stored counter valid: DetectChanges stores the value less one as
    // unsigned, so 1 becomes 0, while a 0 here would wrap to a huge number.
    EdtNextNo->setRange(1, 10000000);
    EdtDocFmt = named(new TMyEdit(PnlOwnNumbering), "EdtDocFmt");
    EdtDocFmt->setMaxLength(30);
    LblSample = named(new QLabel(PnlOwnNumbering), "LblSample");
    own->addRow(named(new QLabel(PnlOwnNumbering), "LblNextNo"), EdtNextNo);
    own->addRow(named(new QLabel(PnlOwnNumbering), "LblDocFmt"), EdtDocFmt);
    own->addRow(named(new QLabel(PnlOwnNumbering), "LblSampleCaption"), LblSample);
    own->addRow(AddOption(PnlOwnNumbering, osOther, NewNumberingBit));
    gn->addWidget(PnlOwnNumbering, 2, 0, 1, 2);
    v->addWidget(grpNum);

    auto *grpSrc = named(new QGroupBox(TsNumbering), "GrpSource");
    auto *gs = new QGridLayout(grpSrc);
    ChkDependent = named(new QCheckBox(grpSrc), "ChkDependent");
    EdtDependentName = named(new TMyEdit(grpSrc), "EdtDependentName");
    EdtDependentName->setReadOnly(true);
    gs->addWidget(ChkDependent, 0, 0);
    gs->addWidget(EdtDependentName, 0, 1);
    gs->addWidget(AddOption(grpSrc, osOther, SourceQtyBit), 1, 0, 1, 2);
    gs->addWidget(AddOption(grpSrc, osOther, SourceNewItemsBit), 2, 0, 1, 2);
    gs->addWidget(AddOption(grpSrc, osOther, AllSimilarBit), 3, 0, 1, 2);
    v->addWidget(grpSrc);
    v->addStretch(1);
    // Starting a new numbering after closing the data is not offered.
    OptionBox(osOther, NewNumberingBit)->setVisible(false);
}

// Fills the contents, items grid and options pages from the option tables, one check box an entry,
// in table order.
void TAdmin_FrmDocSettings3::BuildContentsPages()
{
    auto *c = new QHBoxLayout(TsContents);
    GrpShow = named(new QGroupBox(TsContents), "GrpShow");
    auto *gs = new QVBoxLayout(GrpShow);
    for (const TOptionText &t : ShowTexts)
        gs->addWidget(AddOption(GrpShow, t.Set, t.Bit));
    gs->addStretch(1);
    GrpMoney = named(new QGroupBox(TsContents), "GrpMoney");
    auto *gm = new QVBoxLayout(GrpMoney);
    for (const TOptionText &t : MoneyTexts)
        gm->addWidget(AddOption(GrpMoney, t.Set, t.Bit));
    gm->addStretch(1);
    c->addWidget(GrpShow);
    c->addWidget(GrpMoney);

    auto *g = new QGridLayout(TsGrid);
    int n = 0;
    for (const TOptionText &t : GridTexts) {
        // Fills downwards, 11 rows a column: entry 10 lands in row 10 of column 0, entry 11 in row
        // 0 of column 1. The 22 entries take two full columns, and the stretch sits in row 11
        // below them.
        g->addWidget(AddOption(TsGrid, t.Set, t.Bit), n % 11, n / 11);
        ++n;
    }
    g->setRowStretch(11, 1);

    auto *o = new QVBoxLayout(TsOptions);
    // Options already placed on the numbering page are skipped, so each bit keeps a single box.
    for (const TOptionText &t : OtherTexts)
        if (!OptionBox(t.Set, t.Bit))
            o->addWidget(AddOption(TsOptions, t.Set, t.Bit));
    o->addStretch(1);
    // Not offered.
    OptionBox(osOther, 14)->setVisible(false);
}

// Each set of radio buttons has its own group box as parent, because buttons sharing a parent
// exclude one another: with a common parent, choosing a stock effect would clear the customer
// effect.
void TAdmin_FrmDocSettings3::BuildEffectsPage()
{
    auto *g = new QGridLayout(TsEffects);
    GrpStoreEffect = named(new QGroupBox(TsEffects), "GrpStoreEffect");
    auto *gs = new QVBoxLayout(GrpStoreEffect);
    RbStoreNone = named(new QRadioButton(GrpStoreEffect), "RbStoreNone");
    RbStoreOut = named(new QRadioButton(GrpStoreEffect), "RbStoreOut");
    RbStoreIn = named(new QRadioButton(GrpStoreEffect), "RbStoreIn");
    for (QRadioButton *r : {RbStoreNone, RbStoreOut, RbStoreIn})
        gs->addWidget(r);
    GrpCustEffect = named(new QGroupBox(TsEffects), "GrpCustEffect");
    auto *gc = new QVBoxLayout(GrpCustEffect);
    RbCustNone = named(new QRadioButton(GrpCustEffect), "RbCustNone");
    RbCustDebit = named(new QRadioButton(GrpCustEffect), "RbCustDebit");
    RbCustCredit = named(new QRadioButton(GrpCustEffect), "RbCustCredit");
    for (QRadioButton *r : {RbCustNone, RbCustDebit, RbCustCredit})
        gc->addWidget(r);
    GrpCuts = named(new QGroupBox(TsEffects), "GrpCuts");
    LstCuts = named(new QListWidget(GrpCuts), "LstCuts");
    (new QVBoxLayout(GrpCuts))->addWidget(LstCuts);
    GrpAdds = named(new QGroupBox(TsEffects), "GrpAdds");
    LstAdds = named(new QListWidget(GrpAdds), "LstAdds");
    (new QVBoxLayout(GrpAdds))->addWidget(LstAdds);
    g->addWidget(GrpStoreEffect, 0, 0);
    g->addWidget(GrpCustEffect, 0, 1);
    g->addWidget(GrpCuts, 1, 0);
    g->addWidget(GrpAdds, 1, 1);
}

// Names the controls in the window's language: widgets by object name, option boxes through the
// option tables, tabs and picture choices by position.
void TAdmin_FrmDocSettings3::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Document types", "أنواع المستندات"},
                    {"BtnAdd", "Add", "إضافة"},
                    {"BtnDelete", "Delete", "حذف"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnClose", "Close", "إغلاق"},
                    {"LblCode", "Code", "الكود"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblRep", "Print design", "تصميم الطباعة"},
                    {"LblRep2", "Additional design", "تصميم إضافي"},
                    {"ChkDocAttach", "The document has attachments", "المستند له مرفقات"},
                    {"ChkPrinterSetting", "Follow the document's printer settings", "اتباع إعدادات طابعة المستند"},
                    {"LblItemImage", "Item pictures", "صور الأصناف"},
                    {"GrpNumbering", "Numbering", "الترقيم"},
                    {"RbOwnNumbering", "Own numbering", "ترقيم خاص"},
                    {"RbOtherNumbering", "Follows another document type", "يتبع نوع مستند آخر"},
                    {"LblNextNo", "Next number", "الرقم التالي"},
                    {"LblDocFmt", "Number format", "صيغة الرقم"},
                    {"LblSampleCaption", "Sample", "مثال"},
                    {"GrpSource", "Source document", "المستند المصدر"},
                    {"ChkDependent", "Depends on another document type", "يعتمد على نوع مستند آخر"},
                    {"GrpShow", "Shown fields", "الحقول الظاهرة"},
                    {"GrpMoney", "Totals", "الإجماليات"},
                    {"GrpStoreEffect", "Effect on stock", "التأثير على المخزون"},
                    {"RbStoreNone", "None", "بدون"},
                    {"RbStoreOut", "Issue", "صرف"},
                    {"RbStoreIn", "Addition", "إضافة"},
                    {"GrpCustEffect", "Effect on the customer or supplier", "التأثير على العميل أو المورد"},
                    {"RbCustNone", "None", "بدون"},
                    {"RbCustDebit", "Debit", "مدين"},
                    {"RbCustCredit", "Credit", "دائن"},
                    {"GrpCuts", "Initial deductions", "الاستقطاعات المبدئية"},
                    {"GrpAdds", "Initial additions", "الإضافات المبدئية"}});
    // Takes the table by generic reference because the four arrays differ in length. An entry
    // without a box is skipped.
    auto captions = [this](const auto &Table) {
        for (const TOptionText &t : Table)
            if (QCheckBox *c = OptionBox(t.Set, t.Bit))
                c->setText(Text(t.Latin, t.Arabic));
    };
    captions(ShowTexts);
    captions(MoneyTexts);
    captions(GridTexts);
    captions(OtherTexts);
    // One pair for each tab, in the order the constructor adds them. The loop runs to the tab
    // count, so a new tab needs an entry here or the read goes past the array.
    const char *const pages[][2] = {{"Basic data", "البيانات الأساسية"}, {"Numbering", "الترقيم"},
                                    {"Contents", "المحتويات"},         {"Items grid", "جدول الأصناف"},
                                    {"Options", "خيارات"},             {"Effects", "التأثيرات"},
                                    {"Custom fields", "حقول إضافية"}};
    for (int i = 0; i < Pgc->count(); ++i)
        Pgc->setTabText(i, Text(pages[i][0], pages[i][1]));
    // Positions match the stored picture setting, 0 to 3; as with the tabs, the number of pairs
    // must cover the number of combo entries.
    const char *const images[][2] = {{"None", "بدون"},
                                     {"Inside the items grid", "داخل جدول الأصناف"},
                                     {"From the item's choice list", "من قائمة اختيار الصنف"},
                                     {"Beside the items grid", "بجوار جدول الأصناف"}};
    for (int i = 0; i < CmbItemImage->count(); ++i)
        CmbItemImage->setItemText(i, Text(images[i][0], images[i][1]));
    TBaseForm::LoadFormStrings();
}

void TAdmin_FrmDocSettings3::FormCreate()
{
    // Enter moves on between the fields; it must not press a button of the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    LoadLists();
    // The modules and the report lists named in the new language, each keeping its choice.
    RefillOnLangChange(CmbModules, [this] { NameComboEntries(CmbModules, cachedList(ckModules), FLang); });
    for (QComboBox *c : {CmbRep, CmbRep2})
        RefillOnLangChange(c, [this, c] { NameComboEntries(c, cachedList(ckDocReps), FLang); });
    Pgc->setCurrentIndex(0);
    // Nothing is being edited until a type is chosen, so the pages, Save and Delete start
    // disabled.
    ClearEditor();
}

void TAdmin_FrmDocSettings3::LangChanged()
{
    TBaseForm::LangChanged();
    // The module's types, the cuts and the additions named in the new language; the rows, the
    // chosen one and the ticks stay. A type not saved yet keeps the name given to it.
    auto rename = [](QListWidget *L, TCacheList *List, bool WithCode, TLangOption Lang) {
        // A list that could not be had leaves the rows as they are. toUInt reads both forms of row
        // id: numbers in the types list, texts in the two check lists.
        for (int i = 0; List && i < L->count(); ++i) {
            QListWidgetItem *item = L->item(i);
            if (TBiRecord *r = List->GetItemById(item->data(Qt::UserRole).toUInt()))
                item->setText(WithCode ? r->GetCode() + QStringLiteral(" - ") + r->GetAL(Lang) : r->GetAL(Lang));
        }
    };
    rename(LstDocTypes, cachedList(ckDocTypes), true, FLang);
    rename(LstCuts, cachedList(ckCuts), false, FLang);
    rename(LstAdds, cachedList(ckAdds), false, FLang);
}

// Fills what does not depend on the chosen module. The types and the print designs follow in
// SelectModule.
void TAdmin_FrmDocSettings3::LoadLists()
{
    CmbModules->clear();
    // Modules 0 and 9 are not offered. Leaving out 0 also lets FMainType use 0 for "no module
    // chosen".
    for (TBiRecord *m : recordsOf(cachedList(ckModules)))
        if (m->GetId() != 0 && m->GetId() != 9)
            CmbModules->addItem(m->GetAL(FLang), int(m->GetId()));
    // A combo box selects its first entry when it is filled. Clearing that avoids showing a module
    // whose types have not been listed.
    CmbModules->setCurrentIndex(-1);
    fillCheckList(LstCuts, ckCuts);
    fillCheckList(LstAdds, ckAdds);
}

// Both combos get the same entries: a blank one with id 0 first, then the print designs of this
// main type. ShowType falls back to that blank entry, so it must stay at index 0.
void TAdmin_FrmDocSettings3::FillReportLists(int MainType)
{
    for (QComboBox *c : {CmbRep, CmbRep2}) {
        c->clear();
        c->addItem(QString(), 0);
    }
    for (TBiRecord *rec : recordsOf(cachedList(ckDocReps))) {
        auto *r = dynamic_cast<TCacheDocRepListItem *>(rec);
        if (!r || r->MainType() != MainType)
            continue;
        for (QComboBox *c : {CmbRep, CmbRep2})
            c->addItem(r->GetAL(FLang), int(r->GetId()));
    }
}

// Shows what has a meaning for the main type. Type 2 gets the grid page and the stock effect; 3
// and 4 also get totals, customer effect, deductions and additions; 3 alone gets the salesman,
// price list and discount options. Hiding an option box does not clear its bit: ShowType still
// loads it and DetectChanges writes it back.
void TAdmin_FrmDocSettings3::ApplyModuleVisibility(int MainType)
{
    const bool items = MainType == 2 || MainType == 3 || MainType == 4;
    const bool trade = MainType == 3 || MainType == 4;
    const bool sales = MainType == 3;
    GrpStoreEffect->setVisible(items);
    Pgc->setTabVisible(Pgc->indexOf(TsEffects), items);
    Pgc->setTabVisible(Pgc->indexOf(TsGrid), items);
    LblItemImage->setVisible(items);
    CmbItemImage->setVisible(items);
    GrpMoney->setVisible(trade);
    OptionBox(osOther, 13)->setVisible(trade);
    GrpCustEffect->setVisible(trade);
    GrpCuts->setVisible(trade);
    GrpAdds->setVisible(trade);
    OptionBox(osOther, 7)->setVisible(sales);
    OptionBox(osOther, 8)->setVisible(sales);
    OptionBox(osShow, 2)->setVisible(sales);
    OptionBox(osShow, 3)->setVisible(sales);
    QCheckBox *manualCost = OptionBox(osGrid, 29);
    manualCost->setVisible(MainType == 4);
    if (MainType != 4)
        manualCost->setChecked(false);
    OptionBox(osMoney, 0)->setVisible(items);
}

// The order matters. CanLeaveType reads the controls of the type being edited, so it must run
// before the lists and combos are refilled. The print designs must be in place before a type is
// shown, since ShowType looks its designs up in them.
void TAdmin_FrmDocSettings3::SelectModule(int MainType)
{
    const int idx = CmbModules->findData(MainType);
    // Another module leaves the edited type: its changes are asked for first.
    if (idx < 0 || !CanLeaveType()) {
        // The user's choice has already moved the combo, so it is put back to the module still in
        // force. With FMainType at 0 nothing is found and the index -1 shows no choice.
        CmbModules->setCurrentIndex(CmbModules->findData(FMainType));
        return;
    }
    CmbModules->setCurrentIndex(idx);
    FMainType = MainType;
    LstDocTypes->clear();
    if (auto *types = dynamic_cast<TCacheListDocTypes *>(cachedList(ckDocTypes))) {
        TBiRecordStrings list;
        types->FillStrings(list, FLang, MainType);
        for (const TBiRecordEntry &e : list) {
            auto *item = new QListWidgetItem(e.Record->GetCode() + QStringLiteral(" - ") + e.Text, LstDocTypes);
            // The id kept in the row is what SelectTypeRow loads; the row's text is for display.
            item->setData(Qt::UserRole, int(e.Record->GetId()));
        }
    }
    // FRow pointed into the list just emptied, so the edited type is let go together with it.
    ClearEditor();
    FillReportLists(MainType);
    ApplyModuleVisibility(MainType);
}

// Lets go of the edited type without saving or asking, so callers settle the changes first. The
// rows of the list stay, and the controls keep their last contents but are disabled.
void TAdmin_FrmDocSettings3::ClearEditor()
{
    FEditing = false;
    FRow = -1;
    FDocType.reset();
    Pgc->setEnabled(false);
    BtnSave->setEnabled(false);
    BtnDelete->setEnabled(false);
}

// True when the edited type may be left: there is none, nothing changed, the user chose not to
// save, or the save succeeded. It is not a plain question: DetectChanges copies the controls into
// the type, so after a refusal to save the object holds the dropped values until the caller
// replaces or releases it.
bool TAdmin_FrmDocSettings3::CanLeaveType()
{
    if (!FEditing || !DetectChanges())
        return true;
    if (!AppBaseHelper || !AppBaseHelper->Ask_Save())
        return true; // the changes are dropped
    // A failed save returns false, and the caller stays on the type so the input is not lost.
    return SaveType();
}

// False means the selection did not move: the row is out of range, or the current type could not
// be left. True with the editor closed is possible too, when the row has nothing to load.
bool TAdmin_FrmDocSettings3::SelectTypeRow(int Row)
{
    if (Row < 0 || Row >= LstDocTypes->count())
        return false;
    // A click on the row being edited must not load it again, as that would throw away the unsaved
    // input.
    if (Row == FRow && FEditing)
        return true;
    if (!CanLeaveType()) {
        // The click has already moved the highlight, so it is returned to the type that stays
        // open.
        LstDocTypes->setCurrentRow(FRow);
        return false;
    }
    const int id = LstDocTypes->item(Row)->data(Qt::UserRole).toInt();
    // Loaded into a separate object, so that FDocType is replaced by a type that was really read.
    // Id 0 marks a row added by AddType and not saved; there is nothing to load for it.
    auto type = std::make_unique<TDocTypeEdit>(workEngine());
    if (id == 0 || !type->Load(quint32(id))) {
        ClearEditor();
        return true;
    }
    FDocType = std::move(type);
    FEditing = true;
    FRow = Row;
    LstDocTypes->setCurrentRow(Row);
    ShowType();
    return true;
}

// Spreads FDocType over the controls and records the state that DetectChanges later compares with.
// FDocType must be set, and the module's print designs listed, before the call.
void TAdmin_FrmDocSettings3::ShowType()
{
    TDocTypeEdit *t = FDocType.get();
    Pgc->setEnabled(true);
    BtnSave->setEnabled(true);
    BtnDelete->setEnabled(true);
    // References to types that are no longer there are dropped.
    auto *types = cachedList(ckDocTypes);
    auto known = [types](int Id) { return types && types->GetItemById(quint32(Id)); };
    if (t->NumDocId() != 0 && !known(t->NumDocId()))
        t->SetNumDocId(0);
    if (t->DependentOnId() != 0 && !known(t->DependentOnId()))
        t->SetDependentOnId(0);

    EdtCode->setText(t->GetCode());
    EdtNameA->setText(t->Names()->GetAL(loArabic));
    EdtNameL->setText(t->Names()->GetAL(loLatin));
    // A design that is not among this module's designs falls back to the blank entry.
    const int rep = CmbRep->findData(int(t->RepId()));
    CmbRep->setCurrentIndex(rep < 0 ? 0 : rep);
    const int rep2 = CmbRep2->findData(int(t->RepId2()));
    CmbRep2->setCurrentIndex(rep2 < 0 ? 0 : rep2);

    TSimpleStringList more;
    more.SetText(t->MoreData());
    ChkDocAttach->setChecked(more.Values(QString::fromLatin1(MoreDataAttach)) == QLatin1String("1"));
    ChkPrinterSetting->setChecked(more.Values(QString::fromLatin1(MoreDataPrinter)) == QLatin1String("1"));
    const int image = more.Values(QString::fromLatin1(MoreDataImage)).toInt();
    // A stored value outside 0 to 3 is shown as the first choice, none.
    CmbItemImage->setCurrentIndex(image >= 0 && image <= 3 ? image : 0);
    checkIds(LstAdds, more.Values(QString::fromLatin1(MoreDataAdds)));
    checkIds(LstCuts, more.Values(QString::fromLatin1(MoreDataCuts)));

    // Runs over all option boxes, so none keeps the tick of the type shown before; a missing
    // option set leaves its boxes unticked.
    for (const TOptionBox &o : FOptions) {
        TMyBits *bits = t->Options() ? t->Options()->GetItems(o.Set) : nullptr;
        o.Box->setChecked(bits && bits->GetBit(o.Bit));
    }
    // Own numbering is recognised by the missing reference, not by option bit 4. FOwnShown
    // remembers what was shown, so DetectChanges can tell whether the user changed it.
    const bool own = t->NumDocId() == 0;
    RbOwnNumbering->setChecked(own);
    RbOtherNumbering->setChecked(!own);
    FOwnShown = own;
    EdtNumDocName->setText(own ? QString() : typeNameOf(t->NumDocId()));
    PnlOwnNumbering->setVisible(own);
    // The blocker lasts to the end of the method. Without it, setting the number would redraw the
    // sample with the format of the type shown before.
    const QSignalBlocker block(EdtNextNo);
    // The type stores the last number used and the window shows the next one: a counter of 41
    // appears as 42. The limit is the top of the spin box's range.
    EdtNextNo->setValue(int(qMin<quint32>(t->DocCounter() + 1, 10000000)));
    EdtDocFmt->setText(t->DocFmt());
    ChkDependent->setChecked(t->DependentOnId() != 0);
    EdtDependentName->setText(t->DependentOnId() ? typeNameOf(t->DependentOnId()) : QString());
    // Has to follow both the loading of the option boxes and of ChkDependent, because it clears
    // the source options of a type that depends on no other.
    UpdateDependenceOptions();

    RbStoreNone->setChecked(t->StoreEffect() == deNone);
    RbStoreOut->setChecked(t->StoreEffect() == deDecrease);
    RbStoreIn->setChecked(t->StoreEffect() == deIncrease);
    RbCustNone->setChecked(t->CustEffect() == deNone);
    RbCustDebit->setChecked(t->CustEffect() == deDecrease);
    RbCustCredit->setChecked(t->CustEffect() == deIncrease);

    FrmFieldsDesign->FieldsHolder()->SetJsonText(t->CustomFlds());
    // The type is offered at once in every list of document types (the users window's, the
    // user's documents menu).
    CacheListsChanged({ckDocTypes});
    // Taken from the holder after it has read the stored text. Comparing with this form keeps a
    // mere difference in how the JSON is written from counting as an edit.
    FShownFlds = FrmFieldsDesign->FieldsHolder()->GetJsonText();
    ShowSample();
    UpdateNumberLock();
}

// Shows how the next number will look. Without a format it is the bare number.
void TAdmin_FrmDocSettings3::ShowSample()
{
    QString fmt = EdtDocFmt->text();
    const qint64 next = EdtNextNo->value();
    if (fmt.isEmpty()) {
        LblSample->setText(QString::number(next));
        return;
    }
    const QString branch = AppBaseHelper ? QString::number(AppBaseHelper->WorkUser().UserBranch) : QStringLiteral("0");
    // Placeholders are replaced in either letter case: {B} by the user's branch and {S} by a fixed
    // 15. For branch 2, "INV{b}/{S}" becomes "INV2/15" before FormatDocNumber receives it with the
    // next number.
    fmt.replace(QStringLiteral("{B}"), branch, Qt::CaseInsensitive);
    fmt.replace(QStringLiteral("{S}"), QStringLiteral("15"), Qt::CaseInsensitive);
    LblSample->setText(FormatDocNumber(fmt, next));
}

// Makes the next number read-only when both VAT settings are on and the type is a saved one of
// main type 3 with a customer effect that is already in use. The lock is worked out anew on each
// call, so showing another type releases it.
void TAdmin_FrmDocSettings3::UpdateNumberLock()
{
    bool locked = false;
    TDocTypeEdit *t = DocType();
    if (t && AppBaseHelper && AppBaseHelper->IsSet(QStringLiteral("UseVat"))
        && AppBaseHelper->IsSet(QStringLiteral("UseZakatSpec1")) && t->MainType() == 3 && t->CustEffect() != deNone
        && t->Id() != 0)
        locked = t->IsUsed(t->Id());
    EdtNextNo->setReadOnly(locked);
}

// The three source options make sense only with a source type: without one they are cleared and
// disabled, with one they are enabled and keep their ticks.
void TAdmin_FrmDocSettings3::UpdateDependenceOptions()
{
    const bool dependent = ChkDependent->isChecked();
    for (int bit : {SourceQtyBit, SourceNewItemsBit, AllSimilarBit}) {
        QCheckBox *c = OptionBox(osOther, bit);
        if (!dependent)
            c->setChecked(false);
        c->setEnabled(dependent);
    }
}

// Asks for a code until it names another existing type, and returns that type's id; an empty
// answer or a cancelled box returns 0.
int TAdmin_FrmDocSettings3::AskOtherType()
{
    TCacheList *types = cachedList(ckDocTypes);
    const QString own = EdtCode->text().trimmed();
    for (;;) {
        const QString code = FInputBox(QApplication::applicationDisplayName(), LblCode->text(), QString()).trimmed();
        if (code.isEmpty())
            return 0;
        // Compared with the code now in the edit field, saved or not, so a type cannot be made to
        // refer to itself by the code it shows.
        if (code.compare(own, Qt::CaseInsensitive) == 0) {
            MsgWarn(FormMsg(this, QStringLiteral("DocCode1"), "This is the code of the document type itself.",
                            "هذا هو كود نوع المستند نفسه"));
            continue;
        }
        TBiRecord *other = types ? types->ItemByCode(code) : nullptr;
        if (!other) {
            MsgWarn(FormMsg(this, QStringLiteral("DocCode2"), "No document type has this code.",
                            "لا يوجد نوع مستند بهذا الكود"));
            continue;
        }
        return int(other->GetId());
    }
}

// Asks when the type still has its own numbering. If it already follows another type a click
// changes nothing; choosing a different one goes through own numbering first.
void TAdmin_FrmDocSettings3::OtherNumberingClicked()
{
    TDocTypeEdit *t = DocType();
    if (!t || t->NumDocId() != 0)
        return;
    const int id = AskOtherType();
    if (id == 0) {
        // The click has already moved the choice, so it is set back; the type itself was not
        // touched.
        RbOwnNumbering->setChecked(true);
        return;
    }
    t->SetNumDocId(qint16(id));
    EdtNumDocName->setText(typeNameOf(id));
    PnlOwnNumbering->setVisible(false);
    // Starting a new numbering belongs to own numbering, so its bit is not left set on a type that
    // follows another.
    OptionBox(osOther, NewNumberingBit)->setChecked(false);
}

// Clearing the reference is what makes the numbering the type's own. The number and format fields
// were merely hidden and reappear with their contents.
void TAdmin_FrmDocSettings3::OwnNumberingClicked()
{
    TDocTypeEdit *t = DocType();
    if (!t)
        return;
    t->SetNumDocId(0);
    EdtNumDocName->clear();
    PnlOwnNumbering->setVisible(true);
}

void TAdmin_FrmDocSettings3::DependentClicked()
{
    TDocTypeEdit *t = DocType();
    if (!t)
        return;
    if (ChkDependent->isChecked()) {
        if (t->DependentOnId() == 0) {
            const int id = AskOtherType();
            if (id == 0) {
                ChkDependent->setChecked(false);
                // setChecked does not emit clicked, so the source options are brought into line by
                // hand before leaving.
                UpdateDependenceOptions();
                return;
            }
            t->SetDependentOnId(qint16(id));
            EdtDependentName->setText(typeNameOf(id));
        }
    } else {
        // Unticking forgets the source type; ticking again asks for a code anew.
        t->SetDependentOnId(0);
        EdtDependentName->clear();
    }
    // Every change of the dependence starts again without "all similar documents".
    OptionBox(osOther, AllSimilarBit)->setChecked(false);
    UpdateDependenceOptions();
}

// Written to the type at once, so DetectChanges does not read these buttons. The mapping must stay
// the reverse of the one in ShowType.
void TAdmin_FrmDocSettings3::StoreEffectClicked()
{
    if (TDocTypeEdit *t = DocType())
        t->SetStoreEffect(RbStoreOut->isChecked() ? deDecrease : RbStoreIn->isChecked() ? deIncrease : deNone);
}

// Debit is kept as deDecrease and credit as deIncrease, as ShowType reads them.
void TAdmin_FrmDocSettings3::CustEffectClicked()
{
    if (TDocTypeEdit *t = DocType())
        t->SetCustEffect(RbCustDebit->isChecked() ? deDecrease : RbCustCredit->isChecked() ? deIncrease : deNone);
}

// Builds the MoreData text from the stored one, so settings this window does not know are carried
// along. It needs an edited type; its caller DetectChanges checks for one.
QString TAdmin_FrmDocSettings3::MoreDataWithControls() const
{
    const QString stored = FDocType->MoreData();
    TSimpleStringList more;
    more.SetText(stored);
    // A second, untouched copy: comparing two texts that went through the same list class leaves
    // out differences that come from the rewriting alone.
    TSimpleStringList before;
    before.SetText(stored);
    more.SetValues(QString::fromLatin1(MoreDataAttach), ChkDocAttach->isChecked() ? QStringLiteral("1") : QString());
    more.SetValues(QString::fromLatin1(MoreDataPrinter),
                   ChkPrinterSetting->isChecked() ? QStringLiteral("1") : QString());
    // The id lists keep their stored order when the same ids are ticked.
    auto setIds = [&more](const char *Key, const QString &Ids) {
        // Both lists are sorted before the comparison: stored "7,3" and ticked "3,7" count as
        // equal and the stored order stays. A stored id with no row in the list cannot be ticked,
        // so it counts as a difference and drops out.
        const QString name = QString::fromLatin1(Key);
        QStringList now = Ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QStringList was = more.Values(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
        now.sort();
        was.sort();
        if (now != was)
            more.SetValues(name, Ids);
    };
    setIds(MoreDataAdds, joinedChecked(LstAdds));
    setIds(MoreDataCuts, joinedChecked(LstCuts));
    // isVisibleTo asks whether the combo is hidden within its page, whatever tab is open;
    // isVisible would be false on any other tab and lose the setting. Modules without items get 0.
    const int image = CmbItemImage->isVisibleTo(TsBasic) ? CmbItemImage->currentIndex() : 0;
    const QString imageName = QString::fromLatin1(MoreDataImage);
    // An absent setting with choice 0 is left absent rather than written as 0. A stored 2 changed
    // to none is written as 0.
    if (more.Values(imageName).toInt() != image || (image == 0 && !more.Values(imageName).isEmpty()))
        more.SetValues(imageName, QString::number(image));
    // Written back only when a line changed, so the stored text of an unchanged type stays.
    return more.Text() == before.Text() ? stored : more.Text();
}

// Copies the controls into the edited type and then asks the type whether it was modified.
// CanLeaveType and SaveType both depend on this copying, so a new field of the window must be
// added here and in ShowType.
bool TAdmin_FrmDocSettings3::DetectChanges()
{
    TDocTypeEdit *t = DocType();
    if (!t)
        return false;
    t->SetCode(EdtCode->text());
    t->SetName(loArabic, EdtNameA->text());
    t->SetName(loLatin, EdtNameL->text());
    t->SetRepId(quint32(CmbRep->currentData().toInt()));
    t->SetRepId2(quint32(CmbRep2->currentData().toInt()));
    t->SetDocFmt(EdtDocFmt->text());
    // The reverse of ShowType: a shown 42 goes back as a counter of 41.
    t->SetDocCounter(quint32(EdtNextNo->value() - 1));
    const QString flds = FrmFieldsDesign->FieldsHolder()->GetJsonText();
    if (flds != FShownFlds)
        t->SetCustomFlds(flds);
    t->SetMoreData(MoreDataWithControls());
    // Must come before the loop below, which writes the boxes into the bits.
    if (!ChkDependent->isChecked())
        for (int bit : {SourceQtyBit, SourceNewItemsBit})
            OptionBox(osOther, bit)->setChecked(false);
    for (const TOptionBox &o : FOptions)
        if (TMyBits *bits = t->Options() ? t->Options()->GetItems(o.Set) : nullptr)
            bits->SetBit(o.Bit, o.Box->isChecked());
    // The numbering choice is written when it was changed: older types follow their
    // numbering reference without the bit.
    if (TMyBits *other = t->Options() ? t->Options()->GetItems(osOther) : nullptr)
        if (RbOwnNumbering->isChecked() != FOwnShown)
            other->SetBit(OwnNumberingBit, RbOwnNumbering->isChecked());
    return t->GetModified();
}

// True also when there was nothing to save; false when the save failed, which makes CanLeaveType
// hold the user on the type.
bool TAdmin_FrmDocSettings3::SaveType()
{
    TDocTypeEdit *t = DocType();
    if (!t || !DetectChanges())
        return true;
    // Read before Save, because a new type has its id afterwards and could no longer be told from
    // an old one.
    const bool isNew = t->Id() == 0;
    if (!t->Save()) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_NotSaved();
        return false;
    }
    // The type is offered at once in every list of document types (the users window's, the
    // user's documents menu).
    CacheListsChanged({ckDocTypes});
    // What was just saved becomes the new basis for DetectChanges; otherwise the same edits would
    // be written into the type again.
    FShownFlds = FrmFieldsDesign->FieldsHolder()->GetJsonText();
    FOwnShown = RbOwnNumbering->isChecked();
    // The row of a new type carried id 0. Without the real id, a later click on it would find
    // nothing to load and close the editor.
    if (isNew && FRow >= 0 && FRow < LstDocTypes->count())
        LstDocTypes->item(FRow)->setData(Qt::UserRole, int(t->Id()));
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    // A new type has an id from now on, and the customer effect may have changed, so the lock is
    // checked again.
    UpdateNumberLock();
    return true;
}

// Starts a type in memory with a provisional code and name; nothing reaches the database before
// SaveType. A module must be chosen, since it gives the main type.
void TAdmin_FrmDocSettings3::AddType()
{
    if (FMainType == 0 || !CanLeaveType())
        return;
    auto t = std::make_unique<TDocTypeEdit>(workEngine());
    t->SetMainType(quint8(FMainType));
    t->SetCode(QStringLiteral("000"));
    const QString name = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("BtnNew")) : QStringLiteral("New");
    t->SetName(loArabic, name);
    t->SetName(loLatin, name);
    FDocType = std::move(t);
    FEditing = true;
    auto *item = new QListWidgetItem(QStringLiteral("000 - ") + name, LstDocTypes);
    // Id 0 marks the row as unsaved until SaveType puts the real id in.
    item->setData(Qt::UserRole, 0);
    FRow = LstDocTypes->row(item);
    LstDocTypes->setCurrentRow(FRow);
    ShowType();
}

// The refusals come first and the question last, so the user is not asked to confirm a deletion
// that would then be refused.
void TAdmin_FrmDocSettings3::DeleteType()
{
    TDocTypeEdit *t = DocType();
    if (!t)
        return;
    // An unsaved type has nothing in the database, so letting go of it is enough.
    if (t->Id() == 0) {
        ClearEditor();
        return;
    }
    if (t->IsSystem()) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_CantDeletedSystem();
        return;
    }
    // Documents keep the id of their type: a type in use stays.
    const QVariant docs = t->GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(t->Id()));
    // A count that could not be read is treated like a type in use: without proof that no
    // documents exist, nothing is deleted.
    if (!docs.isValid() || docs.toLongLong() != 0) {
        MsgWarn(FormMsg(this, QStringLiteral("DocTypeUsed"), "This document type has documents and cannot be deleted.",
                        "لا يمكن حذف نوع المستند لوجود مستندات منه"));
        return;
    }
    // Without the helper nobody can confirm, so nothing is deleted.
    if (!AppBaseHelper || !AppBaseHelper->Ask_Delete())
        return;
    // After a failed delete the type stays open in the editor.
    if (!t->Delete())
        return;
    CacheListsChanged({ckDocTypes});
    AppBaseHelper->Msg_Deleted();
    ClearEditor();
}

// BtnClose and the window's own close button both end here. Ignoring the event keeps the window
// open when the changes could not be saved.
void TAdmin_FrmDocSettings3::closeEvent(QCloseEvent *e)
{
    if (!CanLeaveType()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

// The window is registered under its class name; changing that text would break whatever opens it
// by name.
void RegisterDocSettingsForms()
{
    RegisterFormClass<TAdmin_FrmDocSettings3>(QStringLiteral("TAdmin_FrmDocSettings3"), true);
}
