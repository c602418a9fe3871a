/*
 * Builds the windows for sale returns and for debit and credit notes, and ties them to the sale
 * module. The base form's constructor creates the customer row, the line grid, the money panel and
 * the customer menu. MyCreate of the derived form then attaches the data and grid managers, and
 * PutData copies the document into the controls. A customer code typed by hand is committed on
 * Enter, and the grid is locked when the code is refused. Whether the document type depends on a
 * source decides if the customer and most line fields can be edited. The last functions map type
 * ids to form class names and register those classes.
 */
#include "trade/forms/SaleReturnForms.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "stores/docs/StoreDocDetails.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/forms/SaleFormParts.h"
#include "trade/forms/SaleLinesArea.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "trade/forms/SalePurchGrid.h"

// ---------------------------------------------------------------- the controls

TSale_BaseReturnForm::TSale_BaseReturnForm(QWidget *AOwner) : TSale_BaseDocForm(AOwner)
{
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    PanSaleDocData = salesforms::panel(PanMainBack, QStringLiteral("PanSaleDocData"));
    auto *sdl = new QVBoxLayout(PanSaleDocData);
    sdl->setContentsMargins(4, 0, 4, 0);
    PanSalesDataLine1 = salesforms::panel(PanSaleDocData, QStringLiteral("PanSalesDataLine1"));
    PanSalesDataLine1->setFixedHeight(30);
    auto *l1 = salesforms::hbox(PanSalesDataLine1);
    sdl->addWidget(PanSalesDataLine1);
    PanCustomer = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanCustomer"));
    salesforms::hbox(PanCustomer);
    lblCustName = salesforms::label(PanCustomer, QStringLiteral("lblCustName"), tr("Customer"));
    EdtOwnerCode = new TMyEdit(PanCustomer);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    PanCustomer->layout()->addWidget(EdtOwnerCode);
    // The module is asked for through a callback each time it is needed, so no module pointer has
    // to exist while the window is still being constructed.
    FOwnerCodeBox = salesforms::ownerCodeBox(EdtOwnerCode, lblCustName, [this] { return SaleModule(); });
    EdtOwnerName = new QComboBox(PanCustomer);
    EdtOwnerName->setObjectName(QStringLiteral("EdtOwnerName"));
    EdtOwnerName->setEditable(true);
    EdtOwnerName->setMinimumWidth(260);
    PanCustomer->layout()->addWidget(EdtOwnerName);
    l1->addWidget(PanCustomer, 3);
    PanMan = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanMan"));
    salesforms::hbox(PanMan);
    LblSalesMan = salesforms::label(PanMan, QStringLiteral("LblSalesMan"), tr("Salesman"));
    EdtMan = new TMyEdit(PanMan);
    EdtMan->setObjectName(QStringLiteral("EdtMan"));
    // The salesman is display only: PutData fills the text from the document, and without a focus
    // policy Tab passes over the box.
    EdtMan->setReadOnly(true);
    EdtMan->setFocusPolicy(Qt::NoFocus);
    PanMan->layout()->addWidget(EdtMan);
    l1->addWidget(PanMan, 2);
    BtnAddOwner = salesforms::toolButton(PanSalesDataLine1, QStringLiteral("BtnAddOwner"), QStringLiteral("..."));
    btnLoadSrcInvoice = salesforms::toolButton(PanSalesDataLine1, QStringLiteral("btnLoadSrcInvoice"), tr("Source invoice"));
    // Stays hidden until MyCreate can look at the document and its type.
    btnLoadSrcInvoice->hide();
    back->addWidget(PanSaleDocData);

    // The area makes the widgets and the members below are second pointers to the same objects, so
    // a change through GridItems also shows through FLines.
    FLines = TSaleLinesArea::Make(PanMainBack, false);
    panTemp2 = FLines.panTemp2;
    PanGridItems = FLines.PanGridItems;
    GridItems = FLines.GridItems;
    PanSpecifications = FLines.PanSpecifications;
    pgcSpec = FLines.pgcSpec;
    tsSpec = FLines.tsSpec;
    tsItemImage = FLines.tsItemImage;
    EdtSpecifications = FLines.EdtSpecifications;
    scrlbxItemImage = FLines.scrlbxItemImage;
    imgItemImage = FLines.imgItemImage;
    back->addWidget(panTemp2, 1);

    PanlSalesMoney = new TSaleMoneyPanel(PanMainBack, false, [this] { return SaleDoc(); });
    back->addWidget(PanlSalesMoney);

    MnuOwenrActions = new QMenu(this);
    MnuOwenrActions->setObjectName(QStringLiteral("MnuOwenrActions"));
    MnuAddOwner = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuAddOwner"), tr("New customer"));
    MnuAddOwner->setVisible(false);
    MnuOwnerTrans = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerTrans"), tr("Customer statement"));
    MnuOwnerFund = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerFund"), tr("Customer balance"));
    MnuInvProfit = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuInvProfit"), tr("Invoice profit"));
    MnuInvProfit->setVisible(false);
    MnuPriceList = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuPriceList"), tr("Price list"));
    MnuPriceList->setVisible(false);
    MnuOwenrActionsSp1 = MnuOwenrActions->addSeparator();
    MnuOwenrActionsSp1->setObjectName(QStringLiteral("MnuOwenrActionsSp1"));
    MnuOwnerCancel = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerCancel"), tr("Cancel"));

    connect(BtnAddOwner, &QToolButton::clicked, this, [this] { BtnAddOwnerClick(); });
    connect(btnLoadSrcInvoice, &QToolButton::clicked, this, [this] { btnLoadSrcInvoiceClick(); });
    connect(MnuOwnerTrans, &QAction::triggered, this, [this] { MnuOwnerTransClick(); });
    connect(MnuOwnerFund, &QAction::triggered, this, [this] { MnuOwnerFundClick(); });
    connect(MnuInvProfit, &QAction::triggered, this, [this] { MnuInvProfitClick(); });
    // Key events of the code box reach eventFilter of this form only through this call; without it
    // Enter would never commit the customer.
    EdtOwnerCode->installEventFilter(this);
}

TSale_BaseReturnForm::~TSale_BaseReturnForm() = default;

void TSale_BaseReturnForm::MyCreate()
{
    TSale_BaseDocForm::MyCreate();
    CreateZatcaGUI(MnuOwenrActions, 5);
}

void TSale_BaseReturnForm::BtnAddOwnerClick()
{
    MnuOwenrActions->popup(BtnAddOwner->mapToGlobal(QPoint(0, 0)));
}

void TSale_BaseReturnForm::btnLoadSrcInvoiceClick()
{
    // A read-only document must not take lines from a source, so the click then does nothing, just
    // as it does without a module.
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->FindSourcDocRetSales();
}

// Reacts to Enter in the customer code box in one of three ways: an empty code leads to the name
// box, a refused code locks the lines, and an accepted code refreshes the window and moves the
// focus on.
void TSale_BaseReturnForm::EdtOwnerCodeKeyUp(int Key)
{
    TSaleDoc *d = SaleDoc();
    TDocSalesData *h = Sd();
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !d || !h)
        return;
    // A return already linked to another document keeps its customer, so the typed code is not
    // committed.
    if (d->Data() && d->Data()->OtherDocId() != 0)
        return;
    const QString code = EdtOwnerCode->text().trimmed();
    // An empty code is not sent to the box for a lookup; the user goes on by typing a name
    // instead.
    if (code.isEmpty()) {
        EdtOwnerName->setEditText(QString());
        EdtOwnerName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A code nothing has is refused by the box, which keeps it and the focus; the lines
    // wait for a customer that is found.
    if (!FOwnerCodeBox || !FOwnerCodeBox->Commit(true)) {
        GridItems->setEnabled(false);
        return;
    }
    GridItems->setEnabled(true);
    // The commit may have changed the document's customer, so code and name are shown again from
    // the document before the focus moves.
    PutData();
    // With the default customer the name is selected, so that typing replaces it; with any other
    // customer entry goes straight to the lines.
    if (h->CustId() == d->DefaultCustId()) {
        EdtOwnerName->setFocus(Qt::OtherFocusReason);
        if (EdtOwnerName->lineEdit())
            EdtOwnerName->lineEdit()->selectAll();
    } else {
        GridItems->setFocus(Qt::OtherFocusReason);
    }
}

bool TSale_BaseReturnForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtOwnerCode && Event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // Holding Enter down can produce repeated release events; only the real release counts, so
        // the code is committed once.
        if (!k->isAutoRepeat())
            EdtOwnerCodeKeyUp(k->key());
    }
    return TSale_BaseDocForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- managers and layout

TSale_DocFormBaseReturn::TSale_DocFormBaseReturn(QWidget *AOwner) : TSale_BaseReturnForm(AOwner) {}

TSale_DocFormBaseReturn::~TSale_DocFormBaseReturn()
{
    // The helpers work on the combo box and the grid, so they are released here, while those
    // widgets still exist; the child widgets are deleted later, by the QWidget destructor.
    FOwnerSearchList.reset();
    FGridManager.reset();
    FDataManager.reset();
}

// False also when there is no document or no type data, so callers then treat the type as
// independent. A DependentOnId of 0 gives false, 12 gives true.
bool TSale_DocFormBaseReturn::DependentType() const
{
    TSaleDoc *d = SaleDoc();
    return d && d->TypeData() && d->TypeData()->DependentOnId() > 0;
}

void TSale_DocFormBaseReturn::MyCreate()
{
    TSale_BaseReturnForm::MyCreate();
    SetButtonVisible(btnImportChildren, true);
    const bool dependent = DependentType();
    // A return of a dependent type takes its customer from its source.
    PanCustomer->setEnabled(!dependent);
    if (!dependent)
        if (TSaleModule *m = SaleModule()) {
            // The name search is attached only where the customer may be chosen; if the module
            // returns no list, the combo box stays a plain edit box.
            FOwnerSearchList = m->CreateOwnerSearchList();
            if (FOwnerSearchList) {
                FOwnerSearchList->SetLang(FLang);
                FOwnerSearchList->UseComboBox(EdtOwnerName);
            }
        }
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(EdtOwnerCode);
    FDataManager->PutData();
    // The grid manager has to exist before the next calls: SetGridEditFields returns at once
    // without it, and ReArrangeControls hands it to the lines area.
    FGridManager = TItemsGridManager::Make<TSalePurchGridManager>(SaleModule(), GridItems);
    FGridManager->SetDisplayFields(SalesDisplayFlds);
    SetGridEditFields();
    ReArrangeControls();
    // A return of any type may be made against the invoice it takes back (its lines, prices
    // and discounts, and no more than was sold); a type that depends on a source needs it.
    TSaleDoc *doc = SaleDoc();
    btnLoadSrcInvoice->setVisible(dependent || (doc && doc->IsReturnDoc()));
    PutData();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSale_DocFormBaseReturn::SetGridEditFields()
{
    if (!FGridManager)
        return;
    // On a dependent type only the quantity and the bonus quantity can be changed; the other line
    // fields stay closed to editing.
    if (DependentType())
        FGridManager->SetEditFields({sgfQty, spfBonus});
    else
        FGridManager->SetEditFields(SalesEditFlds);
}

// Opens quantity, price and field 33, whether or not the type depends on a source.
void TSale_FrmSaleNote::SetGridEditFields()
{
    if (FGridManager)
        FGridManager->SetEditFields({sgfQty, sgfPrice, 33});
}

void TSale_DocFormBaseReturn::ReArrangeControls()
{
    SetButtonVisible(btnBarCode, false);
    const TDocRecOptions o = DocOptions();
    PanMan->setVisible(o.ShowMan);
    PanCustomer->setVisible(o.ShowCust);
    // The row goes only when both panels are off: ShowMan false with ShowCust true keeps it.
    // Hiding it also hides the buttons placed in it.
    PanSalesDataLine1->setVisible(o.ShowMan || o.ShowCust);
    PanlSalesMoney->Arrange();
    // The lines area gets a plain pointer; the form remains the owner of the grid manager.
    FLines.Arrange(SaleDoc(), false, FGridManager.get());
}

// Copies one way, from the document to the controls, and leaves them as they are when there is no
// document or no sales data.
void TSale_DocFormBaseReturn::PutData()
{
    TDocSalesData *h = Sd();
    TSaleDoc *d = SaleDoc();
    if (!h || !d)
        return;
    TCacheSalesMan *man = d->DocMan();
    EdtMan->setText(man ? man->GetAL(FLang) : QString());
    EdtOwnerCode->setText(h->GetCustCode());
    // Sets only the text of the combo box; its current list entry is not changed.
    EdtOwnerName->setEditText(h->GetCustName());
    PanlSalesMoney->PutData(h);
}

void TSale_DocFormBaseReturn::AfterSetMoule()
{
    TSale_BaseReturnForm::AfterSetMoule();
    JoinSalesDataListeners([this] { OnSalesDataNotify(); });
}

// The search and the adding are left to the module. This method and the next two do nothing on a
// read-only document or without a module.
void TSale_DocFormBaseReturn::AddChild()
{
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->SearchAddItemToDoc();
}

void TSale_DocFormBaseReturn::AddChildren()
{
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->SearchAddItemsToDoc();
}

void TSale_DocFormBaseReturn::CreateAndAddChild()
{
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->AddNewStoreItem();
}

void TSale_DocFormBaseReturn::OnDocLoad()
{
    TSale_BaseReturnForm::OnDocLoad();
    // A document shown afresh has usable lines, whatever code was typed before.
    GridItems->setEnabled(true);
    PutData();
}

void TSale_DocFormBaseReturn::DoNewDoc()
{
    TSale_BaseReturnForm::DoNewDoc();
    // A refused customer code may have locked the grid on the previous document; a new one must
    // start with usable lines.
    GridItems->setEnabled(true);
}

// ---------------------------------------------------------------- opener and registration

QString TDocOpenerSalesReturn::FormClassOfType(int DocTypeId)
{
    // Each name returned must match the text registered in RegisterSaleReturnForms: 306, for
    // example, gives "TSale_FrmInvReturnCash". A type id not listed gives an empty string.
    switch (DocTypeId) {
    case 305: return QStringLiteral("TSale_FrmInvReturn");
    case 306: return QStringLiteral("TSale_FrmInvReturnCash");
    case 307: return QStringLiteral("TSale_FrmInvReturnDebt");
    case 308: return QStringLiteral("TSale_FrmInvReturnPOS");
    case 321: return QStringLiteral("TSale_FrmDebtNote");
    case 322: return QStringLiteral("TSale_FrmCreditNote");
    default: return QString();
    }
}

// A new form type needs both a case in FormClassOfType and a line here, where the template class
// and the quoted name must agree, since the compiler cannot compare them.
void RegisterSaleReturnForms()
{
    const QString parent = QStringLiteral("TSale_DocFormBaseReturn");
    RegisterDocFormClass<TSale_FrmInvReturn>(QStringLiteral("TSale_FrmInvReturn"), true, parent);
    RegisterDocFormClass<TSale_FrmInvReturnCash>(QStringLiteral("TSale_FrmInvReturnCash"), true, parent);
    RegisterDocFormClass<TSale_FrmInvReturnDebt>(QStringLiteral("TSale_FrmInvReturnDebt"), true, parent);
    RegisterDocFormClass<TSale_FrmInvReturnPOS>(QStringLiteral("TSale_FrmInvReturnPOS"), true, parent);
    RegisterDocFormClass<TSale_FrmDebtNote>(QStringLiteral("TSale_FrmDebtNote"), true, parent);
    RegisterDocFormClass<TSale_FrmCreditNote>(QStringLiteral("TSale_FrmCreditNote"), true, parent);
}
