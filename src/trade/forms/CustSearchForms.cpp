/*
 * Runs the windows in which a user searches for a customer or a supplier, and the functions that
 * open them. A base window builds the common filters, the result grid and the buttons; two
 * descendants add their own flags, texts and, for customers, more filters. GetDisplayConds copies
 * the fields into the shared TCustomerSearch object, and GetGridText reads that object's results
 * cell by cell. ShowPartySearch creates a window by class name, gives it the parameters and runs
 * it until it closes. RegisterCustSearchForms has to run first, since it registers those names and
 * installs the functions.
 */
#include "trade/forms/CustSearchForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "foundation/DbObject.h"
#include "trade/Customer.h"
#include "trade/SalesEngine.h"

namespace {

// Any language other than loArabic gets the Latin text. Both texts are read as UTF-8, so the
// source must stay in that encoding or the Arabic captions break.
QString SearchTx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// A combo of the list's lines with an empty first entry (id 0) for "any".
void FillSearchCombo(QComboBox *Cmb, const TSimpleStringList &List)
{
    Cmb->clear();
    Cmb->addItem(QString(), 0);
    for (int i = 0; i < List.Count(); ++i)
        Cmb->addItem(List.Strings(i), List.GetData(i));
}

// A combo without a current entry counts as 0, the same as the blank first entry, so callers need
// no separate case for an empty combo.
int ChosenSearchId(const QComboBox *Cmb)
{
    return Cmb->currentIndex() < 0 ? 0 : Cmb->currentData().toInt();
}

// The text of the entry whose id is Id ("" for 0 or an id the combo does not hold).
QString SearchTextOfId(const QComboBox *Cmb, int Id)
{
    if (Id == 0)
        return QString();
    const int i = Cmb->findData(Id);
    return i < 0 ? QString() : Cmb->itemText(i);
}

} // namespace

// ---- TSale_BaseFrmCustSearch -----------------------------------------------------------

TSale_BaseFrmCustSearch::TSale_BaseFrmCustSearch(QWidget *AOwner) : TGnrl_BaseFrmSearch(AOwner)
{
    // The window frees itself when it closes, so code that runs it must not touch its pointer
    // afterwards without a guard, as ShowPartySearch does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *main = new QVBoxLayout(ClientArea());

    PnlConds = new QWidget(ClientArea());
    PnlConds->setObjectName(QStringLiteral("PnlConds"));
    FCondsGrid = new QGridLayout(PnlConds);
    // Label and edit come in as references to the member pointers, so the call fills the members
    // themselves. The edit is made first because setBuddy needs it.
    auto addRow = [&](int Row, QLabel *&Lbl, const char *LblName, QLineEdit *&Edt, const char *EdtName) {
        Edt = new QLineEdit(PnlConds);
        Edt->setObjectName(QLatin1String(EdtName));
        Lbl = new QLabel(PnlConds);
        Lbl->setObjectName(QLatin1String(LblName));
        Lbl->setBuddy(Edt);
        FCondsGrid->addWidget(Lbl, Row, 0);
        FCondsGrid->addWidget(Edt, Row, 1);
    };
    addRow(0, LblCode, "LblCode", EdtCode, "EdtCode");
    addRow(1, LblName, "LblName", EdtName, "EdtName");
    addRow(2, LblIdentityNo, "LblIdentityNo", EdtIdentityNo, "EdtIdentityNo");
    addRow(3, LblPhone, "LblPhone", EdtPhone, "EdtPhone");
    addRow(4, LblFax, "LblFax", EdtFax, "EdtFax");
    // The filters take rows 0 to 4 and this box takes row 5, so a descendant adding to FCondsGrid
    // starts at row 6, as TSale_FrmCustSearch does.
    ChkAdvancedSrch = new QCheckBox(PnlConds);
    ChkAdvancedSrch->setObjectName(QStringLiteral("ChkAdvancedSrch"));
    FCondsGrid->addWidget(ChkAdvancedSrch, 5, 1);
    main->addWidget(PnlConds);

    BtnDisplay = new QPushButton(ClientArea());
    BtnDisplay->setObjectName(QStringLiteral("BtnDisplay"));
    // Enter in a filter field should run the search. That is why OK and Cancel below switch
    // autoDefault off: otherwise they could take over the Enter key once focused.
    BtnDisplay->setDefault(true);
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayClick(); });
    main->addWidget(BtnDisplay);

    PnlResults = new QWidget(ClientArea());
    PnlResults->setObjectName(QStringLiteral("PnlResults"));
    auto *resLay = new QVBoxLayout(PnlResults);
    // Three columns are enough for code, name and phone, which the base GetGridText fills. A
    // descendant that shows more must raise the column count itself.
    GridCusts = new QTableWidget(0, 3, PnlResults);
    GridCusts->setObjectName(QStringLiteral("GridCusts"));
    GridCusts->horizontalHeader()->setStretchLastSection(true);
    resLay->addWidget(GridCusts);
    auto *btns = new QHBoxLayout;
    BtnOk = new QPushButton(PnlResults);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(PnlResults);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    btns->addStretch();
    btns->addWidget(BtnOk);
    btns->addWidget(BtnCancel);
    resLay->addLayout(btns);
    // The stretch of 1 gives the results the spare height, so enlarging the window shows more rows
    // and leaves the filters as they are.
    main->addWidget(PnlResults, 1);
}

TSale_BaseFrmCustSearch::~TSale_BaseFrmCustSearch() = default;

std::unique_ptr<TBaseSearch> TSale_BaseFrmCustSearch::GetSearchClass()
{
    // CustSearch() casts the search object with static_cast and no check, so an override must also
    // return a TCustomerSearch or a class derived from it.
    return MakeSearch<TCustomerSearch>();
}

void TSale_BaseFrmCustSearch::FormCreate()
{
    TGnrl_BaseFrmSearch::FormCreate();
    if (FSearchParams)
        FSearchParams->NameSearchType = nsmAnyPart;
    // The grid is handed over and the lists are loaded before SetTexts and before a descendant
    // continues its own FormCreate, which fills its combos from these lists. SetTexts is virtual,
    // so this call already reaches the descendant's widgets; they exist because its constructor
    // made them.
    SetWorkGrid(GridCusts);
    LoadList_Branches(LstBranches, false);
    SalesEngine::LoadList_SalesMen(LstMen, 0, 1, true);
    SalesEngine::LoadList_SaleRegions(LstRegions);
    SalesEngine::LoadList_CustTypes(LstCustType);
    SalesEngine::LoadList_PriceLists(LstPrice);
    SetTexts();
}

void TSale_BaseFrmCustSearch::SetSearchParams(const TSearchParams &P)
{
    TGnrl_BaseFrmSearch::SetSearchParams(P);
    // What the caller limits the search to (a kind of party, a type, a branch).
    if (auto *p = dynamic_cast<const TCustomerSearchParams *>(&P)) {
        // A zero means the caller sets no limit, so the value already in the search object is left
        // alone instead of being overwritten.
        if (p->MainType != 0)
            CustSearch()->FMainTypeId = p->MainType;
        // Remembered even when it is 0, because the customer window sets FCustTypeId anew in
        // GetDisplayConds and falls back to this value when its type combo is blank.
        FCallerCustType = p->CustType;
        if (p->CustType != 0)
            CustSearch()->FCustTypeId = p->CustType;
    }
    // isHidden() is true only after an explicit hide, while isVisible() would also be false for a
    // window not yet shown. The test keeps a second call from taking the height off again.
    if (FSearchParams && FSearchParams->ConditionOnly && !PnlResults->isHidden()) {
        // The height is read before hiding and then taken off the window. With a window of 640 and
        // results of 300 the new height is 340, or minimumHeight() if that is larger.
        const int h = PnlResults->height();
        PnlResults->hide();
        resize(width(), qMax(minimumHeight(), height() - h));
    }
}

void TSale_BaseFrmCustSearch::GetGridText(int ACol, int Index, QString &Text)
{
    // The text is cleared first, so a missing result set, an index outside 0 to Count() - 1 or an
    // unknown column gives an empty cell rather than old text.
    Text.clear();
    TOwnerSearchResults *rs = CustSearch() ? CustSearch()->OwnerResults() : nullptr;
    if (!rs || Index < 0 || Index >= rs->Count())
        return;
    TOwnerSearchResult *r = rs->Item(Index);
    switch (ACol) {
    case 0: Text = r->GetCode(); break;
    case 1: Text = r->GetAL(Lang()); break;
    case 2: Text = r->Phone(); break;
    default: break;
    }
}

void TSale_BaseFrmCustSearch::LangChanged()
{
    // The virtual SetTexts renews the captions of the actual window, descendant included, before
    // the rows are adjusted.
    SetTexts();
    AdjustGridRows();
}

void TSale_BaseFrmCustSearch::SetTexts()
{
    const TLangOption lang = Lang();
    LblCode->setText(SearchTx(lang, "Code", "الكود"));
    LblName->setText(SearchTx(lang, "Name", "الاسم"));
    LblIdentityNo->setText(SearchTx(lang, "Identity No.", "رقم الهوية"));
    LblPhone->setText(SearchTx(lang, "Phone", "الهاتف"));
    LblFax->setText(SearchTx(lang, "Fax", "الفاكس"));
    ChkAdvancedSrch->setText(SearchTx(lang, "Advanced search", "بحث متقدم"));
    BtnDisplay->setText(SearchTx(lang, "Display", "عرض"));
    BtnOk->setText(SearchTx(lang, "OK", "موافق"));
    BtnCancel->setText(SearchTx(lang, "Cancel", "إلغاء"));
    // The labels must keep the order of the columns in GetGridText: 0 code, 1 name, 2 phone.
    // TSale_FrmCustSearch replaces them with its own nine.
    GridCusts->setHorizontalHeaderLabels({SearchTx(lang, "Code", "الكود"), SearchTx(lang, "Name", "الاسم"), SearchTx(lang, "Phone", "الهاتف")});
}

void TSale_BaseFrmCustSearch::GetCommonConds()
{
    // The search object must exist here, as it is used without a test. Texts are trimmed so that a
    // field holding only spaces acts as an empty one.
    TCustomerSearch *s = CustSearch();
    s->SetCustCode(EdtCode->text().trimmed());
    s->SetCustName(EdtName->text().trimmed());
    s->FIdentityNo = EdtIdentityNo->text().trimmed();
    s->FCustPhone = EdtPhone->text().trimmed();
    s->FCustFax = EdtFax->text().trimmed();
    s->SetAdvanced(ChkAdvancedSrch->isChecked());
}

void TSale_BaseFrmCustSearch::BtnDisplayClick()
{
    DisplayRecords();
}

void TSale_BaseFrmCustSearch::BtnOkClick()
{
    DoSendUserSelectedItems();
}

void TSale_BaseFrmCustSearch::showEvent(QShowEvent *Event)
{
    TGnrl_BaseFrmSearch::showEvent(Event);
    // Focus is set after the base has handled the event, so the user can type a code at once each
    // time the window is shown.
    EdtCode->setFocus();
}

// ---- TSale_FrmCustSearch ---------------------------------------------------------------

TSale_FrmCustSearch::TSale_FrmCustSearch(QWidget *AOwner) : TSale_BaseFrmCustSearch(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCustSearch"));
    // The two pages: the party's data (the common filters and these) and its groups.
    auto *pageBtns = new QHBoxLayout;
    BtnPage1 = new QPushButton(PnlConds);
    BtnPage1->setObjectName(QStringLiteral("BtnPage1"));
    BtnPage2 = new QPushButton(PnlConds);
    BtnPage2->setObjectName(QStringLiteral("BtnPage2"));
    // Without autoDefault on the page buttons, Enter keeps going to Display instead of switching
    // pages.
    for (QPushButton *b : {BtnPage1, BtnPage2}) {
        b->setAutoDefault(false);
        pageBtns->addWidget(b);
    }
    connect(BtnPage1, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(BtnPage2, &QPushButton::clicked, this, [this] { ShowPage(2); });

    Pages = new QStackedWidget(PnlConds);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto *page1 = new QWidget(Pages);
    page1->setObjectName(QStringLiteral("Page1"));
    auto *grid = new QGridLayout(page1);
    int row = 0;
    // The row counter is captured by reference, so the order of the calls decides the layout. Five
    // combos take rows 0 to 4, which leaves row 5 for the personal code field below.
    auto addCombo = [&](QLabel *&Lbl, const char *LblName, QComboBox *&Cmb, const char *CmbName) {
        Cmb = new QComboBox(page1);
        Cmb->setObjectName(QLatin1String(CmbName));
        Lbl = new QLabel(page1);
        Lbl->setObjectName(QLatin1String(LblName));
        Lbl->setBuddy(Cmb);
        grid->addWidget(Lbl, row, 0);
        grid->addWidget(Cmb, row, 1);
        ++row;
    };
    addCombo(LblCustType, "LblCustType", CmbCustType, "CmbCustType");
    addCombo(LblBranch, "LblBranch", CmbBranch, "CmbBranch");
    addCombo(LblSalesman, "LblSalesman", CmbSalesman, "CmbSalesman");
    addCombo(LblRegion, "LblRegion", CmbRegion, "CmbRegion");
    addCombo(LblPriceList, "LblPriceList", CmbPriceList, "CmbPriceList");
    EdtPersonalCode = new TMyIntEdit(page1);
    EdtPersonalCode->setObjectName(QStringLiteral("EdtPersonalCode"));
    LblPersonalCode = new QLabel(page1);
    LblPersonalCode->setObjectName(QStringLiteral("LblPersonalCode"));
    LblPersonalCode->setBuddy(EdtPersonalCode);
    grid->addWidget(LblPersonalCode, row, 0);
    grid->addWidget(EdtPersonalCode, row, 1);
    Pages->addWidget(page1);
    auto *page2 = new QWidget(Pages);
    page2->setObjectName(QStringLiteral("Page2"));
    auto *page2Lay = new QVBoxLayout(page2);
    LstGroups = new TMyCheckListBox(page2);
    LstGroups->setObjectName(QStringLiteral("LstGroups"));
    page2Lay->addWidget(LstGroups);
    Pages->addWidget(page2);

    // The page buttons above the filters, the pages beside the common filters.
    FCondsGrid->addLayout(pageBtns, 6, 0, 1, 2);
    // Row 7 lies under the page buttons in row 6, and both span the label and field columns of the
    // base grid. The common filters stay visible on either page, since only these pages are
    // stacked.
    FCondsGrid->addWidget(Pages, 7, 0, 1, 2);

    // Columns 3 to 8 are filled by this class's GetGridText and labelled in its SetTexts. The
    // three places must change together.
    GridCusts->setColumnCount(9);
    // activated is sent only for a choice made by the user, so filling the combo in FormCreate
    // does not reload the salesmen. A new branch refills their combo and drops the salesman chosen
    // before.
    connect(CmbBranch, &QComboBox::activated, this, [this](int) {
        if (MultiBranch)
            LoadSalesmen(ChosenSearchId(CmbBranch));
    });
    resize(560, 640);
}

TSale_FrmCustSearch::~TSale_FrmCustSearch() = default;

void TSale_FrmCustSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9038;
    ADesignLang = loLatin;
}

void TSale_FrmCustSearch::FormCreate()
{
    // The base goes first: the search object is used right after it, and the combos below are
    // filled from the lists it loads.
    TSale_BaseFrmCustSearch::FormCreate();
    CustSearch()->FIsCustomer = true;
    ShowPage(1);
    FillSearchCombo(CmbCustType, LstCustType);
    FillSearchCombo(CmbRegion, LstRegions);
    FillSearchCombo(CmbPriceList, LstPrice);
    TSimpleStringList groups;
    SalesEngine::LoadList_CustGroups(groups);
    // The list is emptied before filling, so running this again would not double the groups.
    LstGroups->Clear();
    for (int i = 0; i < groups.Count(); ++i)
        LstGroups->AddItem(groups.Strings(i), groups.GetData(i));
    // The user's branches; a branches manager may also search every branch.
    const int userBranch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    CmbBranch->clear();
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranch, false);
    // A user without a branch of their own gets a blank entry with id 0 in front, and so starts
    // with no branch limit. A user with a branch, say 3, gets no blank entry and starts on the
    // first branch offered.
    if (userBranch <= 0)
        CmbBranch->insertItem(0, QString(), 0);
    // Inserting an entry before the current one leaves Qt on the old entry, so the first is
    // selected explicitly. An empty combo gets -1.
    CmbBranch->setCurrentIndex(CmbBranch->count() > 0 ? 0 : -1);
    const bool multi = MultiBranch;
    // Hiding the combo does not switch its filter off: GetDisplayConds still reads the current
    // entry, so a user limited to one branch searches within it.
    LblBranch->setVisible(multi);
    CmbBranch->setVisible(multi);
    LoadSalesmen(multi ? 0 : userBranch);
    SetTexts();
}

void TSale_FrmCustSearch::LoadSalesmen(int BranchId)
{
    TSimpleStringList men;
    SalesEngine::LoadList_SalesMen(men, BranchId, 1, true);
    FillSearchCombo(CmbSalesman, men);
    // Index 0 is valid even when the branch has no salesmen, because FillSearchCombo puts the
    // blank entry in first.
    CmbSalesman->setCurrentIndex(0);
}

void TSale_FrmCustSearch::ShowPage(int Page)
{
    // Pages are numbered from 1 for callers but from 0 in the stack. Any number other than 2 shows
    // the first page.
    Pages->setCurrentIndex(Page == 2 ? 1 : 0);
}

void TSale_FrmCustSearch::GetDisplayConds()
{
    TCustomerSearch *s = CustSearch();
    s->FIsCustomer = true;
    GetCommonConds();
    const int type = ChosenSearchId(CmbCustType);
    // A type picked here goes before the caller's. If the caller passed 5, a blank combo searches
    // type 5 and picking 7 searches type 7; with neither the value is 0.
    s->FCustTypeId = type != 0 ? type : FCallerCustType;
    s->FBranchId = ChosenSearchId(CmbBranch);
    s->FSalesmanId = ChosenSearchId(CmbSalesman);
    s->FRegionId = ChosenSearchId(CmbRegion);
    s->FPriceListId = ChosenSearchId(CmbPriceList);
    s->FGroups = LstGroups->Groups();
    // An empty field is turned into 0 here without asking the edit for its number.
    s->FPersonalCode = EdtPersonalCode->text().trimmed().isEmpty() ? 0 : EdtPersonalCode->GetValue();
}

void TSale_FrmCustSearch::GetGridText(int ACol, int Index, QString &Text)
{
    // The base clears the text and fills columns 0 to 2, so the code below returns at once for
    // those and only adds columns 3 to 8.
    TSale_BaseFrmCustSearch::GetGridText(ACol, Index, Text);
    TOwnerSearchResults *rs = CustSearch()->OwnerResults();
    if (ACol < 3 || Index < 0 || Index >= rs->Count())
        return;
    TOwnerSearchResult *r = rs->Item(Index);
    switch (ACol) {
    // The result carries ids, and the names come from the filter combos already in memory, so
    // drawing a cell needs no query of its own.
    case 3: Text = SearchTextOfId(CmbCustType, r->CustTypeId()); break;
    case 4: Text = SearchTextOfId(CmbRegion, r->RegionId()); break;
    case 5: Text = SearchTextOfId(CmbSalesman, r->SalesmanId()); break;
    case 6: Text = SearchTextOfId(CmbPriceList, r->PriceListId()); break;
    case 7: {
        // Branch names come from LstBranches and not from the branch combo, so they do not depend
        // on which branches this user may pick.
        const int i = LstBranches.IndexOfData(r->BranchId());
        Text = i < 0 ? QString() : LstBranches.Strings(i);
        break;
    }
    case 8: Text = r->IdentityNo(); break;
    default: break;
    }
}

void TSale_FrmCustSearch::SetTexts()
{
    TSale_BaseFrmCustSearch::SetTexts();
    const TLangOption lang = Lang();
    setWindowTitle(SearchTx(lang, "Customers Search", "البحث عن العملاء"));
    BtnPage1->setText(SearchTx(lang, "Customer data", "بيانات العميل"));
    BtnPage2->setText(SearchTx(lang, "Groups", "المجموعات"));
    LblCustType->setText(SearchTx(lang, "Customer type", "نوع العميل"));
    LblBranch->setText(SearchTx(lang, "Branch", "الفرع"));
    LblSalesman->setText(SearchTx(lang, "Salesman", "المندوب"));
    LblRegion->setText(SearchTx(lang, "Region", "المنطقة"));
    LblPriceList->setText(SearchTx(lang, "Price list", "قائمة الأسعار"));
    LblPersonalCode->setText(SearchTx(lang, "Grouping code", "كود التجميع"));
    // One label per column in the order of GetGridText, replacing the three that the base SetTexts
    // has just set.
    GridCusts->setHorizontalHeaderLabels(
        {SearchTx(lang, "Code", "الكود"), SearchTx(lang, "Name", "الاسم"), SearchTx(lang, "Phone", "الهاتف"), SearchTx(lang, "Type", "النوع"),
         SearchTx(lang, "Region", "المنطقة"), SearchTx(lang, "Salesman", "المندوب"), SearchTx(lang, "Price list", "قائمة الأسعار"),
         SearchTx(lang, "Branch", "الفرع"), SearchTx(lang, "Identity No.", "رقم الهوية")});
}

// ---- TPurch_FrmSuppSearch --------------------------------------------------------------

TPurch_FrmSuppSearch::TPurch_FrmSuppSearch(QWidget *AOwner) : TSale_BaseFrmCustSearch(AOwner)
{
    setObjectName(QStringLiteral("Purch_FrmSuppSearch"));
    resize(520, 520);
}

TPurch_FrmSuppSearch::~TPurch_FrmSuppSearch() = default;

void TPurch_FrmSuppSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9040;
    ADesignLang = loLatin;
}

void TPurch_FrmSuppSearch::FormCreate()
{
    TSale_BaseFrmCustSearch::FormCreate();
    // Both flags are written, here and again in GetDisplayConds, so that a search for suppliers
    // does not depend on values the search object held before.
    CustSearch()->FIsCustomer = false;
    CustSearch()->FIsSupplier = true;
}

void TPurch_FrmSuppSearch::GetDisplayConds()
{
    TCustomerSearch *s = CustSearch();
    s->FIsCustomer = false;
    s->FIsSupplier = true;
    // Suppliers have only the common filters. A type limit given by the caller stays in the search
    // object as SetSearchParams left it.
    GetCommonConds();
}

void TPurch_FrmSuppSearch::SetTexts()
{
    TSale_BaseFrmCustSearch::SetTexts();
    setWindowTitle(SearchTx(Lang(), "Suppliers Search", "البحث عن الموردين"));
}

// ---- showing the windows ---------------------------------------------------------------

namespace {

void ShowPartySearch(const QString &ClassName, QWidget *Owner, TCustomerSearchParams *Params)
{
    const TFormClass *cls = FormClasses::Find(ClassName);
    // The helper may map the class to another one, so everything after this works with the mapped
    // class and not with the name that was asked for.
    if (cls && AppBaseHelper)
        cls = AppBaseHelper->GetMappedClass(cls);
    if (!cls || !cls->Create)
        return;
    QWidget *w = cls->Create(Owner);
    // A mapped class could be some other window. It is then deleted here, since nobody else has
    // taken it over yet.
    auto *frm = qobject_cast<TSale_BaseFrmCustSearch *>(w);
    if (!frm) {
        delete w;
        return;
    }
    QPointer<TSale_BaseFrmCustSearch> guard(frm);
    // A normal search must not write to a text pointer left from an earlier condition-only use of
    // the same parameters.
    if (Params && !Params->ConditionOnly)
        Params->SearchSql = nullptr;
    if (Params)
        frm->SetSearchParams(*Params);
    frm->exec();
    // The guard turns null once the window has deleted itself on close, and only a window that is
    // still alive is freed here. Calling deleteLater twice on one object is harmless in Qt.
    if (guard)
        guard->deleteLater(); // closed by other means than close()
}

void SearchCond(const QString &ClassName, QWidget *Owner, QString &Cond, bool Customer)
{
    // The shared parameters are made on first use and kept for later calls, so the fields that
    // matter here are set anew each time.
    if (!GlobCustomerSearchParams)
        GlobCustomerSearchParams = std::make_unique<TCustomerSearchParams>();
    TCustomerSearchParams &p = *GlobCustomerSearchParams;
    // Cleared before the window opens, so a search that is cancelled leaves the caller with an
    // empty condition.
    Cond.clear();
    p.ConditionOnly = true;
    p.IsCustomer = Customer;
    p.IsSupplier = !Customer;
    p.SearchSql = &Cond;
    ShowPartySearch(ClassName, Owner, &p);
    // The parameters outlive this call but Cond belongs to the caller, so the mode and the pointer
    // are reset; otherwise a dangling pointer would remain.
    p.ConditionOnly = false;
    p.SearchSql = nullptr;
}

} // namespace

void DoSearchForCusts(QWidget *Owner, TCustomerSearchParams *Params)
{
    ShowPartySearch(QStringLiteral("TSale_FrmCustSearch"), Owner, Params);
}

void DoSearchForSupps(QWidget *Owner, TCustomerSearchParams *Params)
{
    ShowPartySearch(QStringLiteral("TPurch_FrmSuppSearch"), Owner, Params);
}

void DoSearchForCustsCond(QWidget *Owner, QString &Cond)
{
    SearchCond(QStringLiteral("TSale_FrmCustSearch"), Owner, Cond, true);
}

void DoSearchForSuppsCond(QWidget *Owner, QString &Cond)
{
    SearchCond(QStringLiteral("TPurch_FrmSuppSearch"), Owner, Cond, false);
}

void RegisterCustSearchForms()
{
    // The names must equal the strings passed to ShowPartySearch above, as the windows are found
    // by name only.
    RegisterFormClass<TSale_FrmCustSearch>(QStringLiteral("TSale_FrmCustSearch"), false);
    RegisterFormClass<TPurch_FrmSuppSearch>(QStringLiteral("TPurch_FrmSuppSearch"), false);
    // Other windows open the searches through these variables. The opening balances window, for
    // one, reports that the search is not available while they are unset.
    FDoSearchForCustomer = DoSearchForCusts;
    FDoSearchForCustomerCond = DoSearchForCustsCond;
    FDoSearchForSupplier = DoSearchForSupps;
    FDoSearchForSupplierCond = DoSearchForSuppsCond;
}
