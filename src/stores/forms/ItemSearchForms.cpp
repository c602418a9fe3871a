/*
 * Implements the item search: the helper that ties it to combos, and the window where the user
 * enters conditions and picks from the results. RegisterItemSearchForms installs two global entry
 * points, one for an ordinary search and one that only returns a condition text. The window is
 * built in steps: the constructor makes the controls, FormCreate fills them from the lists, and
 * SetSearchParams adapts them to the caller's wishes. GetDisplayConds then moves the entries into
 * the search object, and GetGridText turns its results into cell texts. The search parameters are
 * shared by these steps, so what one sets the later ones read.
 */
#include "stores/forms/ItemSearchForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "controls/MultiColComboBox.h"
#include "foundation/Money.h"
#include "stores/ItemProps.h"
#include "stores/forms/ItemPropertyBuilder.h"
#include "stores/StoreCacheLists.h"

namespace {

// Draws a tick box instead of the text: ticked when the text is a number other than 0.
class TCheckColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        // Text that is not a number leaves ok false and the box unticked: "1" and "0.5" are
        // ticked, "0" and an empty text are not.
        bool ok = false;
        const double v = Index.data().toString().toDouble(&ok);
        QStyleOptionButton box;
        box.rect = Option.rect;
        box.state = QStyle::State_Enabled | (ok && v != 0 ? QStyle::State_On : QStyle::State_Off);
        const QWidget *w = Option.widget;
        // The style comes from the view being painted; without a view nothing is drawn.
        QStyle *st = w ? w->style() : nullptr;
        if (st)
            st->drawControl(QStyle::CE_CheckBox, &box, Painter, w);
    }
};

// Fills a combo from a list with an empty first entry (id 0) for "any".
void FillComboWithAny(QComboBox *Cmb, TBiRecordList *List, TLangOption Lang)
{
    Cmb->clear();
    // The blank entry stays even when there is no list, so ChosenId still has an entry to return 0
    // for. GetDisplayConds takes 0 in the nature and type combos as no choice.
    Cmb->addItem(QString(), 0u);
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        TBiRecord *r = List->GetItems(i);
        Cmb->addItem(r->GetAL(Lang), r->Id());
    }
}

quint32 ChosenId(const QComboBox *Cmb)
{
    // A combo with no current row counts as "any", the same as its blank first entry.
    return Cmb->currentIndex() < 0 ? 0 : Cmb->currentData().toUInt();
}

} // namespace

// ---- TItemSearchGUI ------------------------------------------------------------------

TItemSearchGUI::TItemSearchGUI(QWidget *Owner) : FOwner(Owner) {}

std::unique_ptr<TItemSearchGUI> TItemSearchGUI::Make(QWidget *Owner)
{
    // Initialize runs on the finished object, so create helpers through Make; the constructor
    // alone leaves that step out.
    auto g = std::make_unique<TItemSearchGUI>(Owner);
    g->Initialize();
    return g;
}

std::unique_ptr<TBaseSearch> TItemSearchGUI::CreateSearch()
{
    // The item search reads stock quantities by itself when "ItemSearchQty" is set.
    return MakeSearch<TStoreItemSearch>();
}

std::unique_ptr<TComboBoxSearch_List> TItemSearchGUI::CreateComboList()
{
    // Picks reach the owner's callback through the helper's result sending.
    return TComboBoxSearch_List::Make<TStoreItemsComboSearch>(std::function<void(TSearchResult *)>());
}

void TItemSearchGUI::SetComboCols(QComboBox *Combo)
{
    // A plain combo is left as it is. In a multi-column one the first column is 100 wide and the
    // second 300, and the drop-down is recalculated last because it depends on both settings.
    if (auto *mc = qobject_cast<TCustomMultiColCombo *>(Combo)) {
        mc->SetColCount(2);
        mc->OnGetColWidth = [](int ACol) { return ACol == 0 ? 100 : 300; };
        mc->ReCalcDropDown();
    }
}

void TItemSearchGUI::DoSearchForItem(const TSearchResultEvent &CallBack)
{
    SearchForItems(FOwner, false, CallBack);
}

// ---- TStore_BaseFrmItemSearch --------------------------------------------------------

TStore_BaseFrmItemSearch::TStore_BaseFrmItemSearch(QWidget *AOwner) : TGnrl_BaseFrmSearch(AOwner)
{
    // Closing the window also deletes it, which is why ShowItemSearchWindow holds it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
}

TStore_BaseFrmItemSearch::~TStore_BaseFrmItemSearch() = default;

std::unique_ptr<TBaseSearch> TStore_BaseFrmItemSearch::GetSearchClass()
{
    return MakeSearch<TStoreItemSearch>();
}

void TStore_BaseFrmItemSearch::FormCreate()
{
    TGnrl_BaseFrmSearch::FormCreate();
    // These are starting values for a window opened without further wishes; SetSearchParams can
    // replace the nature later.
    if (ItemParams()) {
        ItemParams()->ItemNature = 1;
        ItemParams()->NameSearchType = nsmAnyPart;
    }
}

void TStore_BaseFrmItemSearch::SetSearchParams(const TSearchParams &P)
{
    // The base call comes first, so that the name method set after it holds whatever method P
    // carries.
    TGnrl_BaseFrmSearch::SetSearchParams(P);
    if (FSearchParams)
        FSearchParams->NameSearchType = nsmAnyPart;
    // A condition-only search has no results to show, so their area is hidden and the window
    // shrinks by its height: 560 with an area of 300 becomes 260, but not less than the minimum
    // height. The isHidden test keeps a second call from shrinking the window again.
    if (FSearchParams && FSearchParams->ConditionOnly && ResultsArea && !ResultsArea->isHidden()) {
        const int h = ResultsArea->height();
        ResultsArea->hide();
        resize(width(), qMax(minimumHeight(), height() - h));
    }
}

bool ShowItemSearchWindow(TStore_BaseFrmItemSearch *Frm, TStoreItemSearchParams *Params, QString *CondText)
{
    // Frm must not be null, and the caller gives it up here: it is deleted after the dialog ends.
    // The pointer turns null if closing has already destroyed the window.
    QPointer<TStore_BaseFrmItemSearch> f(Frm);
    TStoreItemSearchParams p;
    // The window works from a local copy, so the redirected SearchSql below does not touch the
    // caller's Params.
    if (Params)
        p.CopyFrom(*Params);
    // The text is emptied before the dialog opens, so a non-empty text afterwards can only come
    // from this run. That is how the return value tells a built condition from a cancelled window.
    if (p.ConditionOnly) {
        p.SearchSql = CondText;
        if (CondText)
            CondText->clear();
    }
    f->SetSearchParams(p);
    f->exec();
    if (f)
        f->deleteLater(); // closed by other means than close()
    if (p.ConditionOnly)
        return CondText && !CondText->isEmpty();
    // An ordinary search returns true even when the user picked nothing; picks do not travel
    // through this result.
    return true;
}

// ---- TStore_FrmItemSearch ------------------------------------------------------------

TStore_FrmItemSearch::TStore_FrmItemSearch(QWidget *AOwner) : TStore_BaseFrmItemSearch(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemSearch"));
    setWindowTitle(QStringLiteral("Items Search"));
    auto *main = new QVBoxLayout(ClientArea());

    auto *conds = new QWidget(ClientArea());
    conds->setObjectName(QStringLiteral("PnlConds"));
    auto *condsLay = new QVBoxLayout(conds);
    auto *pageBtns = new QHBoxLayout;
    BtnPage1 = new QPushButton(QStringLiteral("Item data"), conds);
    BtnPage2 = new QPushButton(QStringLiteral("Properties"), conds);
    BtnPage3 = new QPushButton(QStringLiteral("Groups"), conds);
    // Tags 1 to 3 are the page numbers that ShowPage takes, so the order of the buttons must match
    // the order in which pages are added to Tabs.
    int tag = 1;
    for (QPushButton *b : {BtnPage1, BtnPage2, BtnPage3}) {
        b->setObjectName(QStringLiteral("BtnPage%1").arg(tag));
        b->setProperty("Tag", tag);
        // Without this a focused page button would take over Enter from the Display button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { ShowPage(b->property("Tag").toInt()); });
        pageBtns->addWidget(b);
        ++tag;
    }
    condsLay->addLayout(pageBtns);

    Tabs = new QStackedWidget(conds);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    condsLay->addWidget(Tabs);

    // Page 1: item data.
    auto *tab1 = new QWidget(Tabs);
    tab1->setObjectName(QStringLiteral("Tab1"));
    auto *grid = new QGridLayout(tab1);
    // Each field needs its object name before it is passed in, because the label's name is made
    // from it: "CmbCats" loses its first three letters and gives "LblCats".
    auto addRow = [&](int row, const QString &caption, QWidget *w, QLabel **lbl = nullptr) {
        auto *l = new QLabel(caption, tab1);
        // Named after its field, so that the window's stored texts find it.
        l->setObjectName(QStringLiteral("Lbl") + w->objectName().mid(3));
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        if (lbl)
            *lbl = l;
    };
    CmbCats = new QComboBox(tab1);
    CmbCats->setObjectName(QStringLiteral("CmbCats"));
    EdtCode = new QLineEdit(tab1);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtName = new QLineEdit(tab1);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    CmbNature = new QComboBox(tab1);
    CmbNature->setObjectName(QStringLiteral("CmbNature"));
    CmbItemType = new QComboBox(tab1);
    CmbItemType->setObjectName(QStringLiteral("CmbItemType"));
    EdtModel = new QLineEdit(tab1);
    EdtModel->setObjectName(QStringLiteral("EdtModel"));
    EdtInternational = new QLineEdit(tab1);
    EdtInternational->setObjectName(QStringLiteral("EdtInternational"));
    addRow(0, QStringLiteral("Category"), CmbCats);
    addRow(1, QStringLiteral("Item Code"), EdtCode);
    addRow(2, QStringLiteral("Item Name"), EdtName);
    addRow(3, QStringLiteral("Nature"), CmbNature, &LblNature);
    LblNature->setObjectName(QStringLiteral("LblNature"));
    addRow(4, QStringLiteral("Handling Type"), CmbItemType);
    addRow(5, QStringLiteral("Model"), EdtModel);
    addRow(6, QStringLiteral("International Code"), EdtInternational);
    ChkAdvancedSrch = new QCheckBox(QStringLiteral("Advanced search"), tab1);
    ChkAdvancedSrch->setObjectName(QStringLiteral("ChkAdvancedSrch"));
    grid->addWidget(ChkAdvancedSrch, 7, 1);
    auto *methods = new QWidget(tab1);
    methods->setObjectName(QStringLiteral("PnlItemSearch"));
    auto *methodsLay = new QHBoxLayout(methods);
    // The button ids 0 to 2 are cast to TNameSearchMethode when clicked, so the order of the
    // captions has to follow that enum.
    GrpItemSearch = new QButtonGroup(this);
    const char *methodNames[3] = {"Start of the name", "Any part of the name", "Starts of the words"};
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(QString::fromLatin1(methodNames[i]), methods);
        rb->setObjectName(QStringLiteral("RbItemSearch%1").arg(i));
        GrpItemSearch->addButton(rb, i);
        methodsLay->addWidget(rb);
    }
    GrpItemSearch->button(nsmAnyPart)->setChecked(true);
    grid->addWidget(methods, 8, 0, 1, 2);
    // Only a user's click raises idClicked. When FormCreate or SetSearchParams checks a button,
    // the parameters are not written again.
    connect(GrpItemSearch, &QButtonGroup::idClicked, this, [this](int Id) {
        if (FSearchParams)
            FSearchParams->NameSearchType = TNameSearchMethode(Id);
    });
    Tabs->addWidget(tab1);

    // Page 2: properties.
    PropsHolder = new QWidget(Tabs);
    PropsHolder->setObjectName(QStringLiteral("Tab2"));
    Tabs->addWidget(PropsHolder);

    // Page 3: groups.
    auto *tab3 = new QWidget(Tabs);
    tab3->setObjectName(QStringLiteral("Tab3"));
    auto *tab3Lay = new QVBoxLayout(tab3);
    LstGroups = new QListWidget(tab3);
    LstGroups->setObjectName(QStringLiteral("LstGroups"));
    tab3Lay->addWidget(LstGroups);
    Tabs->addWidget(tab3);

    BtnDisplay = new QPushButton(QStringLiteral("Display"), conds);
    BtnDisplay->setObjectName(QStringLiteral("BtnDisplay"));
    BtnDisplay->setDefault(true);
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayClick(); });
    condsLay->addWidget(BtnDisplay);
    main->addWidget(conds);

    // Results.
    ResultsArea = new QWidget(ClientArea());
    ResultsArea->setObjectName(QStringLiteral("PnlResults"));
    auto *resLay = new QVBoxLayout(ResultsArea);
    GridItems = new QTableWidget(0, 5, ResultsArea);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    GridItems->setHorizontalHeaderLabels(
        {QStringLiteral("Item Code"), QStringLiteral("Item Name"), QStringLiteral("Model"), QStringLiteral("Price"),
         QStringLiteral("Quantity")});
    GridItems->setItemDelegateForColumn(5, new TCheckColumnDelegate(GridItems));
    resLay->addWidget(GridItems);
    auto *btns = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("OK"), ResultsArea);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), ResultsArea);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    btns->addStretch();
    btns->addWidget(BtnOk);
    btns->addWidget(BtnCancel);
    resLay->addLayout(btns);
    // The stretch gives spare height to the results, while the conditions keep their own size.
    main->addWidget(ResultsArea, 1);
    resize(640, 560);
}

TStore_FrmItemSearch::~TStore_FrmItemSearch() = default;

void TStore_FrmItemSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9036;
    ADesignLang = loLatin;
}

void TStore_FrmItemSearch::FormCreate()
{
    TStore_BaseFrmItemSearch::FormCreate();
    FCacheLstItemNature = std::make_unique<TCacheListItemNature>();
    FCacheLstItemType = std::make_unique<TCacheListItemType>();
    // The builder works on the search's own ItemProps. Property choices therefore reach the search
    // as they are made, and GetDisplayConds has no need to copy them.
    PropertyBuilder = std::make_unique<TItemPropertyBuilder>(PropsHolder, ItemSearch()->ItemProps());
    PropertyBuilder->BuildFieldsControls();
    SetWorkGrid(GridItems);

    const TLangOption lang = Lang();
    FillComboWithAny(CmbCats, ItemCatsList(), lang);
    LstGroups->clear();
    // With no group list the page simply stays empty. Each row keeps its group id as user data,
    // which CheckedGroups reads back.
    if (TCacheListItmGroups *groups = ItemGroupsList())
        for (int i = 0; i < groups->Count(); ++i) {
            TBiRecord *g = groups->GetItems(i);
            auto *it = new QListWidgetItem(g->GetAL(lang), LstGroups);
            it->setData(Qt::UserRole, g->Id());
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    // Both lists must be loaded before the combos are filled, as the combos take copies of the
    // names and ids.
    FCacheLstItemNature->Load();
    FCacheLstItemType->Load();
    FillComboWithAny(CmbNature, FCacheLstItemNature.get(), lang);
    FillComboWithAny(CmbItemType, FCacheLstItemType.get(), lang);

    // The lookup gives null for a method that has no button, and the checked button then stays as
    // it was.
    if (QAbstractButton *b = GrpItemSearch->button(int(FSearchParams->NameSearchType)))
        b->setChecked(true);
    ShowPage(1);
}

void TStore_FrmItemSearch::SetSearchParams(const TSearchParams &P)
{
    TStore_BaseFrmItemSearch::SetSearchParams(P);
    // The user may choose a nature only when the caller asks for nature 1. With another value the
    // row is hidden, and GetDisplayConds then keeps the caller's nature.
    const bool natureShown = ItemParams()->ItemNature == 1;
    LblNature->setVisible(natureShown);
    CmbNature->setVisible(natureShown);
    if (QAbstractButton *b = GrpItemSearch->button(int(FSearchParams->NameSearchType)))
        b->setChecked(true);
}

void TStore_FrmItemSearch::ShowPage(int Page)
{
    // Pages count from 1 and the stack from 0. Numbers out of range go to the nearest page: 0
    // shows the first, 7 the third.
    Tabs->setCurrentIndex(qBound(1, Page, 3) - 1);
}

QString TStore_FrmItemSearch::CheckedGroups() const
{
    quint64 bits = 0;
    for (int i = 0; i < LstGroups->count(); ++i) {
        const QListWidgetItem *it = LstGroups->item(i);
        const quint32 id = it->data(Qt::UserRole).toUInt();
        // Group id n sets bit n - 1. The range test keeps the shift within the 64 bits, since an
        // id of 0 or above 64 has no place in the mask.
        if (it->checkState() == Qt::Checked && id >= 1 && id <= 64)
            bits |= quint64(1) << (id - 1);
    }
    // The mask is written as 16 hexadecimal digits with leading zeros. Groups 1 and 5 give 1 + 16
    // = 17, so the text is "0000000000000011"; no ticked group gives 16 zeros.
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0')).toUpper();
}

void TStore_FrmItemSearch::GetDisplayConds()
{
    TStoreItemSearch *s = ItemSearch();
    // The caller's nature is the starting point, and a choice in the combo replaces it. With
    // parameter 1 and the blank entry chosen, the search keeps 1.
    s->FNature = ItemParams()->ItemNature;
    // The test is isHidden and not isVisible on purpose: while another page is in front the combo
    // is not visible, yet its choice must still count. Only a row hidden by SetSearchParams is
    // passed over.
    if (!CmbNature->isHidden() && ChosenId(CmbNature) > 0)
        s->FNature = int(ChosenId(CmbNature));
    s->FItemType = ItemParams()->ItemType;
    if (!CmbItemType->isHidden() && ChosenId(CmbItemType) > 0)
        s->FItemType = int(ChosenId(CmbItemType));
    s->ItemProps()->SetItemModel(EdtModel->text());
    s->SetItemCode(EdtCode->text());
    s->SetItemName(EdtName->text());
    s->FItemCat = ChosenId(CmbCats);
    s->FGroups = CheckedGroups();
    s->FNationalCode = EdtInternational->text();
    s->SetAdvanced(ChkAdvancedSrch->isChecked());
}

void TStore_FrmItemSearch::GetGridText(int ACol, int Index, QString &Text)
{
    Text.clear();
    // A result of another type, or none at this index, leaves the cell empty.
    auto *r = dynamic_cast<TStoreItemSearchResult *>(FSearch->Results()->GetItems(Index));
    if (!r)
        return;
    switch (ACol) {
    case 0: Text = r->Code(); break;
    case 1:
        // A name blank in the window's language shows the other one.
        Text = r->GetAL(Lang());
        if (Text.trimmed().isEmpty())
            Text = r->GetAL(LangInvers[Lang()]);
        break;
    case 3: Text = MoneyFmt(Money::fromDouble(r->FPrice)); break;
    case 4: Text = QString::number(double(r->FItemQty)); break;
    default: break;
    }
}

void TStore_FrmItemSearch::BtnDisplayClick()
{
    // In a dialog Enter clicks the default button, so the mark is dropped before the results
    // appear and the keyboard moves on to them.
    BtnDisplay->setDefault(false);
    DisplayRecords();
}

void TStore_FrmItemSearch::BtnOkClick()
{
    DoSendUserSelectedItems();
}

void TStore_FrmItemSearch::showEvent(QShowEvent *Event)
{
    TStore_BaseFrmItemSearch::showEvent(Event);
    // Focus is set at each showing, after the base handling, so typing starts in the code field.
    EdtCode->setFocus();
}

// ---- installation --------------------------------------------------------------------

void RegisterItemSearchForms()
{
    // An entry point that is already set is kept, so calling this again, or after another window
    // was installed, changes nothing.
    if (!FDoSearchForItems2)
        FDoSearchForItems2 = [](QWidget *Owner, TStoreItemSearchParams *Params) {
            return DoSearchForItems<TStore_FrmItemSearch>(Owner, Params);
        };
    if (!FDoSearchForItemCond)
        FDoSearchForItemCond = [](QWidget *Owner, TStoreItemSearchParams *Params) {
            // The parameters live on between calls. A call without Params therefore starts from
            // those of the previous one.
            if (!GlobItemSearchParams)
                GlobItemSearchParams = std::make_unique<TStoreItemSearchParams>();
            // The caller's target is remembered first, because the shared object's SearchSql is
            // cleared before the text is delivered.
            QString *target = Params ? Params->SearchSql : nullptr;
            if (Params)
                GlobItemSearchParams->CopyFrom(*Params);
            GlobItemSearchParams->ConditionOnly = true;
            QString cond;
            const bool found = DoSearchForItems<TStore_FrmItemSearch>(Owner, GlobItemSearchParams.get(), &cond);
            // Both fields are reset because the shared object outlives this call: a later user
            // must not inherit the condition-only mode or a pointer to a finished caller's text.
            GlobItemSearchParams->ConditionOnly = false;
            GlobItemSearchParams->SearchSql = nullptr;
            // The target is written in either case, so a cancelled window leaves it empty and not
            // with its old text.
            if (target)
                *target = cond;
            return found;
        };
}
