/*
 * Builds two list windows that act on the rows ticked in a grid. The constructors only create and
 * name the controls; FormCreate then hands the grid to the report base and attaches the tick
 * helper to the pop-up menu, so the button handlers that read ticks need FormCreate to have run.
 * GetSql supplies the list, GetGridColText turns each value into cell text, and hidden id columns
 * carry the keys that the update calls receive. After an update call returns true the list is read
 * again through DisplayReport, so the grid shows stored data and not a local guess.
 */
#include "trade/forms/FreezCustForms.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/PartySearch.h"
#include "trade/SalePurchModule.h"
#include "trade/SalesEngine.h"
#include "trade/SalesStructure.h"
#include "appcore/masterdata/MasterTexts.h"

using namespace report;

namespace {

// The pop-up menu of both windows: tick every row, none, or the others.
QMenu *TickMenu(QWidget *Owner)
{
    // The actions start without captions. TickMenuTexts fills them in by object name, so the three
    // names here and the keys there have to stay the same.
    auto *m = new QMenu(Owner);
    m->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char *n : {"MnuSelectAll", "MnuSelectNone", "MnuInverseSelection"})
        m->addAction(QString())->setObjectName(QLatin1String(n));
    return m;
}

// Both windows pass this list to ApplyFormTexts beside their own texts. The static keeps the list
// and the array behind it alive after the return; a local one would leave the caller with a
// dangling reference.
const std::initializer_list<TFormText> &TickMenuTexts()
{
    static const std::initializer_list<TFormText> t = {{"MnuSelectAll", "Select all", "تحديد الكل"},
                                                       {"MnuSelectNone", "Select none", "الغاء التحديد"},
                                                       {"MnuInverseSelection", "Invert the selection", "عكس التحديد"}};
    return t;
}

// Parent owns the button. Auto-default is off so that Enter pressed in one of the dialog's fields
// does not click it.
QPushButton *Button(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---------------------------------------------------------------- frozen customers

TSale_FrmFreezCustomers::TSale_FrmFreezCustomers(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmFreezCustomers"));
    // Closing the window also destroys it, along with its search helper and ticks, so a pointer to
    // it must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    EdtItemCode = new QLineEdit(ClientArea());
    EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    EdtItemCode->setMaximumWidth(130);
    CmbItemName = new QComboBox(ClientArea());
    CmbItemName->setObjectName(QStringLiteral("CmbItemName"));
    CmbItemName->setEditable(true);
    CmbItemName->setMinimumWidth(260);
    BtnFindItem = Button(ClientArea(), "BtnFindItem");
    BtnFindItem->setText(QStringLiteral("..."));
    BtnFindItem->setMaximumWidth(30);
    BtnFreez = Button(ClientArea(), "BtnFreez");
    row->addWidget(EdtItemCode);
    row->addWidget(CmbItemName, 1);
    row->addWidget(BtnFindItem);
    row->addWidget(BtnFreez);
    outer->addLayout(row);
    // Column 4 (the customer's id) is data the buttons read, never shown.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 120, 260, 140, 60});
    // The index 4 is the last of the five widths above and is the same number BtnUnFreezClick
    // passes to TickedIds. Moving the id column means changing both, and the Grid1.4 caption too.
    Grid1->Columns()->Items(4)->SetVisible(false);
    Grid1->setMinimumSize(600, 300);
    outer->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnUnFreez = Button(ClientArea(), "BtnUnFreez");
    BtnPreview = Button(ClientArea(), "BtnPreview");
    BtnCancel = Button(ClientArea(), "BtnCancel");
    btns->addWidget(BtnUnFreez);
    btns->addStretch(1);
    btns->addWidget(BtnPreview);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);
    PopupMenu1 = TickMenu(this);
    connect(BtnFreez, &QPushButton::clicked, this, [this] { BtnFreezClick(); });
    connect(BtnUnFreez, &QPushButton::clicked, this, [this] { BtnUnFreezClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here and not in the header because the header only forward-declares TCustomerSearchGUI,
// and unique_ptr needs the complete type to delete it.
TSale_FrmFreezCustomers::~TSale_FrmFreezCustomers() = default;

void TSale_FrmFreezCustomers::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3104;
    ADesignLang = loLatin;
}

// Wires the customer search to the code, name and find controls, then prepares the grid and ticks,
// and lists the frozen customers at once. DisplayReport stays last, so the first list already
// finds the grid set and the tick helper attached.
void TSale_FrmFreezCustomers::FormCreate()
{
    // A negative user branch is raised to 0, since the cast to unsigned would turn -1 into
    // 4294967295. Without an application helper the branch is 0 as well.
    const quint32 branch = AppBaseHelper ? quint32(std::max(0, int(AppBaseHelper->WorkUser().UserBranch))) : 0;
    FCustGui = TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, branch);
    FCustGui->SetWorkData(CmbItemName, EdtItemCode, BtnFindItem, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (!Item)
            return;
        // The id, not the text in the two fields, is what BtnFreezClick later sends.
        FCustId = Item->Id();
        EdtItemCode->setText(Item->Code());
        // The name is taken in the window's language. When that one is empty the other language is
        // used: an Arabic window shows the Latin name of a customer who has no Arabic one.
        const QString name = Item->GetAL(FLang);
        CmbItemName->setEditText(name.isEmpty() ? Item->GetAL(FLang == loArabic ? loLatin : loArabic) : name);
    });
    FCustGui->OnNotFound = [this](TBaseSearchGUI *) {
        MsgError(masterdata::BiText(QStringLiteral("Not found : "), QStringLiteral("غير موجود : ")) + EdtItemCode->text());
        CmbItemName->setEditText(QString());
        // Forgetting the id matters: otherwise the freeze button would still act on the customer
        // found before, although the code now typed matches nobody.
        FCustId = 0;
    };
    SetRepGrid(Grid1);
    // The record set is asked for through a function each time instead of being stored as a
    // pointer, so the helper works on the data the window holds at that moment.
    FTicks = std::make_unique<TRepGridTicks>(Grid1, [this] { return GetData(); });
    FTicks->Attach(PopupMenu1);
    DisplayReport();
}

void TSale_FrmFreezCustomers::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Frozen Customers", "عملاء ممنوعين من التعامل"},
                    {"BtnFreez", "Freeze the customer", "تجميد العميل"},
                    {"BtnUnFreez", "Unfreeze", "الغاء التجميد"},
                    {"BtnPreview", "Print", "طباعة"},
                    {"BtnCancel", "Close", "اغلاق"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Code", "الكود"},
                    {"Grid1.2", "Customer", "العميل"},
                    {"Grid1.3", "Phone", "الهاتف"},
                    {"Grid1.4", "Id", "الرقم"}});
    ApplyFormTexts(this, FLang, TickMenuTexts());
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

QString TSale_FrmFreezCustomers::GetSql()
{
    return TSalePurchModule::GetFreezCustomersSql();
}

// Rows count from 0, so the first row shows 1 in the number column. The other columns, the hidden
// id included, show the value as plain text.
QString TSale_FrmFreezCustomers::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 0 ? QString::number(ARow + 1) : Value.toString();
}

// Does nothing until the search has accepted a customer, as 0 stands for none. The list is read
// again only when the call succeeds.
void TSale_FrmFreezCustomers::BtnFreezClick()
{
    if (FCustId == 0)
        return;
    if (TSalePurchModule::CustomerFreez(FCustId))
        DisplayReport();
}

void TSale_FrmFreezCustomers::BtnUnFreezClick()
{
    // The ticked customers in one statement; nothing without a ticked row.
    const QString ids = FTicks->TickedIds(4);
    if (ids.isEmpty())
        return;
    // TickedIds has put the ids of the ticked rows into one string, so a single call covers them
    // all. On failure the list is not reloaded.
    if (TSalePurchModule::CustomerUnFreez(ids))
        DisplayReport();
}

// ---------------------------------------------------------------- salesmen settings

namespace {

// Grid columns by position. The order has to agree with the nine widths given to NewRepGrid and
// with the captions Grid1.0 to Grid1.8; mcId is the hidden key that BtnApplyClick collects.
enum ManCol : int { mcNo, mcCode, mcName, mcPList, mcPListMin, mcDiscount, mcDeptLimit, mcDays, mcId };

} // namespace

TSale_FrmSalesmenSettings::TSale_FrmSalesmenSettings(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmSalesmenSettings"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    CmbBranches->setMinimumWidth(220);
    BtnDisplayReport = Button(ClientArea(), "BtnDisplayReport");
    top->addWidget(CmbBranches);
    top->addWidget(BtnDisplayReport);
    top->addStretch(1);
    outer->addLayout(top);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 80, 200, 110, 110, 80, 80, 80, 60});
    Grid1->Columns()->Items(mcId)->SetVisible(false);
    Grid1->setMinimumSize(700, 260);
    outer->addWidget(Grid1, 1);
    GrpSalesParams = new QGroupBox(ClientArea());
    GrpSalesParams->setObjectName(QStringLiteral("GrpSalesParams"));
    auto *g = new QGridLayout(GrpSalesParams);
    cmbPriceList = new QComboBox(GrpSalesParams);
    cmbPriceList->setObjectName(QStringLiteral("cmbPriceList"));
    CmbPriceList2 = new QComboBox(GrpSalesParams);
    CmbPriceList2->setObjectName(QStringLiteral("CmbPriceList2"));
    EdtDiscount = new TMyFloatEdit(GrpSalesParams);
    EdtDiscount->setObjectName(QStringLiteral("EdtDiscount"));
    EdtDiscount->SetFilterType(eftNumFloat);
    EdtDeptLimit = new TMyIntEdit(GrpSalesParams);
    EdtDeptLimit->setObjectName(QStringLiteral("EdtDeptLimit"));
    EdtAllowanceDays = new TMyIntEdit(GrpSalesParams);
    EdtAllowanceDays->setObjectName(QStringLiteral("EdtAllowanceDays"));
    // Pairs each label name with its editor, so the loop can create the labels, link them as
    // buddies and place both. The row order here is the order on screen, and the names are the
    // keys used in LoadFormStrings.
    const struct
    {
        const char *Label;
        QWidget *W;
    } rows[] = {{"LblPriceList", cmbPriceList},
                {"LblPriceList2", CmbPriceList2},
                {"LblDiscount", EdtDiscount},
                {"LblDeptLimit", EdtDeptLimit},
                {"LblAllowanceDays", EdtAllowanceDays}};
    int r = 0;
    for (const auto &row : rows) {
        auto *l = new QLabel(GrpSalesParams);
        l->setObjectName(QLatin1String(row.Label));
        l->setBuddy(row.W);
        // Three label and editor pairs fit on a grid row. The fifth pair has r = 4, which gives
        // row 4 / 3 = 1 and label column (4 % 3) * 2 = 2, with its editor in column 3.
        g->addWidget(l, r / 3, (r % 3) * 2);
        g->addWidget(row.W, r / 3, (r % 3) * 2 + 1);
        ++r;
    }
    BtnApply = Button(GrpSalesParams, "BtnApply");
    // The five pairs end at column 3 of row 1, so column 5 of that row is free for the button. A
    // sixth pair would take columns 4 and 5 and collide with it.
    g->addWidget(BtnApply, 1, 5);
    outer->addWidget(GrpSalesParams);
    PopupMenu1 = TickMenu(this);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
}

TSale_FrmSalesmenSettings::~TSale_FrmSalesmenSettings() = default;

void TSale_FrmSalesmenSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3042;
    ADesignLang = loLatin;
}

// Unlike the frozen customers window this one lists nothing yet: the combos are filled and the
// user first picks a branch and presses the display button.
void TSale_FrmSalesmenSettings::FormCreate()
{
    SetRepGrid(Grid1);
    FTicks = std::make_unique<TRepGridTicks>(Grid1, [this] { return GetData(); });
    FTicks->Attach(PopupMenu1);
    LoadLists();
}

// Fills the branch and the two price list combos, on creation and again after a change of
// language. The current choices are read before the refill, because afterwards the old entries are
// gone.
void TSale_FrmSalesmenSettings::LoadLists()
{
    const int branchIdx = CmbBranches->currentIndex();
    const qint64 plist = GetComboValue(cmbPriceList), plistMin = GetComboValue(CmbPriceList2);
    // An empty branch combo is taken as the first fill. It has to be tested before the combo is
    // filled.
    const bool first = CmbBranches->count() == 0;
    // The real branches only: the entry of every branch (0) is left out.
    TSimpleStringList branches;
    LoadList_Branches(branches, false);
    FillComboValues(CmbBranches, branches);
    TSimpleStringList lists;
    SalesEngine::LoadList_PriceLists(lists);
    FillComboValues(cmbPriceList, lists);
    FillComboValues(CmbPriceList2, lists);
    // The first fill selects the first entry of each combo, or -1 when a combo has none.
    if (first) {
        for (QComboBox *c : {CmbBranches, cmbPriceList, CmbPriceList2})
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    } else {
        // The branch comes back by position, capped at the last entry: position 4 with three
        // entries left becomes 2, and with no entries it becomes -1. The price lists come back by
        // their value.
        CmbBranches->setCurrentIndex(std::min(branchIdx, CmbBranches->count() - 1));
        SetComboValue(cmbPriceList, plist);
        SetComboValue(CmbPriceList2, plistMin);
    }
}

void TSale_FrmSalesmenSettings::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Salesmen Settings", "اعدادات رجال البيع"},
                    {"BtnDisplayReport", "Display Results", "عرض"},
                    {"GrpSalesParams", "Sale limits", "محددات البيع"},
                    {"LblPriceList", "Price list", "قائمة الأسعار"},
                    {"LblPriceList2", "Lowest price", "أقل سعر"},
                    {"LblDiscount", "Discount %", "نسبة الخصم"},
                    {"LblDeptLimit", "Credit limit", "حد الائتمان"},
                    {"LblAllowanceDays", "Allowance days", "أيام السماح"},
                    {"BtnApply", "Apply", "تطبيق"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Code", "الكود"},
                    {"Grid1.2", "Salesman", "المندوب"},
                    {"Grid1.3", "Price list", "قائمة الأسعار"},
                    {"Grid1.4", "Lowest price", "أقل سعر"},
                    {"Grid1.5", "Discount %", "نسبة الخصم"},
                    {"Grid1.6", "Credit limit", "حد الائتمان"},
                    {"Grid1.7", "Allowance days", "أيام السماح"},
                    {"Grid1.8", "Id", "الرقم"}});
    ApplyFormTexts(this, FLang, TickMenuTexts());
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

void TSale_FrmSalesmenSettings::LangChanged()
{
    // The branch and price list names in the new language, the choices kept.
    if (FTicks)
        LoadLists();
    // The combos are reloaded before this, so that the price list names which GetGridColText looks
    // up are already in the new language when the grid is drawn again. A set FTicks shows that
    // FormCreate has run; before that there is nothing to reload.
    TGnrl_FrmBaseRepGridMem::LangChanged();
    if (FTicks && GetData())
        DisplayReport();
}

// A missing choice leaves both FBranch and the list on screen as they were.
void TSale_FrmSalesmenSettings::BtnDisplayReportClick()
{
    const int branch = int(GetComboValue(CmbBranches));
    if (branch <= 0)
        return;
    // The branch is stored apart from the combo. When the list is read again after an apply or a
    // language change, it stays on the displayed branch even if another one has been picked in the
    // combo since.
    FBranch = branch;
    DisplayReport();
}

// Before a branch has been displayed FBranch is 0 and the statement is empty.
QString TSale_FrmSalesmenSettings::GetSql()
{
    return FBranch > 0 ? SalesEngine::GetSalesMenSettingsSql(FBranch) : QString();
}

QString TSale_FrmSalesmenSettings::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    switch (ACol) {
    case mcNo: return QString::number(ARow + 1);
    case mcPList:
    // Both columns hold price list ids. One combo serves to look up the names of both, as
    // LoadLists fills the two combos from the same list.
    case mcPListMin: return GetComboName(cmbPriceList, Value.toLongLong(), false);
    case mcDiscount: return MoneyFmt(Value.toDouble(), 2);
    default: return Value.toString();
    }
}

// Gives every ticked salesman the same five values in one call. The editors are not loaded from
// the ticked rows, so whatever they show at that moment is sent for all five, including a field
// the user did not touch.
void TSale_FrmSalesmenSettings::BtnApplyClick()
{
    const QString ids = FTicks->TickedIds(mcId);
    if (ids.isEmpty())
        return;
    const Money discount = Money::fromDouble(EdtDiscount->GetValue());
    // The limit is edited as a whole number but passed as Money, like the discount, hence the step
    // through double.
    const Money limit = Money::fromDouble(double(EdtDeptLimit->GetValue()));
    if (SalesEngine::UpdateSalesMenSettings(ids, int(GetComboValue(cmbPriceList)), int(GetComboValue(CmbPriceList2)),
                                            discount, limit, EdtAllowanceDays->GetValue()))
        DisplayReport();
}

// Makes both windows known under their class names. Nothing else in this code creates them, so a
// renamed class needs its string changed here too.
void RegisterFreezCustForms()
{
    RegisterFormClass<TSale_FrmFreezCustomers>(QStringLiteral("TSale_FrmFreezCustomers"), true,
                                               QStringLiteral("TGnrl_FrmBaseRepGridMem"));
    RegisterFormClass<TSale_FrmSalesmenSettings>(QStringLiteral("TSale_FrmSalesmenSettings"), true,
                                                 QStringLiteral("TGnrl_FrmBaseRepGridMem"));
}
