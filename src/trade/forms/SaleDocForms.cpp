/*
 * Builds the window in which a sales document is edited and keeps its controls in step with the
 * document. The first class creates the controls and turns focus, key and menu events into changes
 * of the header or the current line; the second adds the managers, the layout by the type's
 * options and the framework's operations. A header change comes back through the listener joined
 * in AfterSetMoule, and PutData then shows the header again. MyCreate must build the managers
 * before it arranges the controls and fills them, since both steps use the grid manager. The end
 * of the code holds the window of user-defined types and the registration of the window classes.
 */
#include "trade/forms/SaleDocForms.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/SalesCacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "foundation/VarRec.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreModule.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocDetails.h"
#include "documents/attach/Attachments.h"
#include "trade/Customer.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/TradeSql.h"
#include "stores/forms/StoreDocForms.h"
#include "trade/forms/SaleFormParts.h"
#include "trade/forms/SaleLinesArea.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "trade/forms/SalePurchGrid.h"
#include "appcore/masterdata/MasterTexts.h"

namespace salesinvoice {

// The parent must already have its layout, because the edit is added to it here. The edit refuses
// a null date and starts at today, so it shows a date even before a header is put into it.
TDateEdit *dateEdit(QWidget *Parent, const QString &Name, bool Hijri)
{
    auto *e = new TDateEdit(Parent);
    e->setObjectName(Name);
    e->SetAllowNullDate(false);
    if (Hijri)
        e->SetCalendarType(ctHijri);
    e->UseToday();
    e->setFixedWidth(100);
    Parent->layout()->addWidget(e);
    return e;
}

// Empty when the application helper does not exist; MyCreate then keeps the label's built-in text.
QString generalText(const QString &Key)
{
    return AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
}

// ReArrangeControls subtracts this height for each hidden header line, so the fixed heights set in
// the constructor and there must both use it.
constexpr int HeaderLineHeight = 30;

} // namespace salesinvoice

// ---------------------------------------------------------------- the controls

TSale_DocForm::TSale_DocForm(QWidget *AOwner) : TSale_BaseDocForm(AOwner)
{
    // Kept as a function member so that the question can be replaced; EdtOwnerCodeKeyUp keeps the
    // current name when it is unset.
    FInputBox = [](const QString &Caption, const QString &Prompt, const QString &Default) {
        return InputBox(Caption, Prompt, Default);
    };
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    // Header: customer and salesman, delivery and due dates.
    PanSaleDocData = salesforms::panel(PanMainBack, QStringLiteral("PanSaleDocData"));
    auto *sdl = new QVBoxLayout(PanSaleDocData);
    sdl->setContentsMargins(4, 0, 4, 0);
    PanSalesData = salesforms::panel(PanSaleDocData, QStringLiteral("PanSalesData"));
    sdl->addWidget(PanSalesData);
    auto *sl = new QVBoxLayout(PanSalesData);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    PanSalesDataLine1 = salesforms::panel(PanSalesData, QStringLiteral("PanSalesDataLine1"));
    PanSalesDataLine1->setFixedHeight(salesinvoice::HeaderLineHeight);
    auto *l1 = salesforms::hbox(PanSalesDataLine1);
    sl->addWidget(PanSalesDataLine1);
    PanCustomer = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanCustomer"));
    salesforms::hbox(PanCustomer);
    lblCustName = salesforms::label(PanCustomer, QStringLiteral("lblCustName"), tr("Customer"));
    EdtOwnerCode = new TMyEdit(PanCustomer);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    PanCustomer->layout()->addWidget(EdtOwnerCode);
    // The module is passed as a function, since the box needs the one in use when a code is typed,
    // not the one at construction.
    FOwnerCodeBox = salesforms::ownerCodeBox(EdtOwnerCode, lblCustName, [this] { return SaleModule(); });
    CmbOwnerName = new TMultiColComboBoxFull(PanCustomer);
    CmbOwnerName->setObjectName(QStringLiteral("CmbOwnerName"));
    CmbOwnerName->setEditable(true);
    CmbOwnerName->setMinimumWidth(260);
    PanCustomer->layout()->addWidget(CmbOwnerName);
    AddOwner = salesforms::toolButton(PanCustomer, QStringLiteral("AddOwner"), QStringLiteral("..."));
    l1->addWidget(PanCustomer, 3);
    PanMan = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanMan"));
    salesforms::hbox(PanMan);
    LblSalesMan = salesforms::label(PanMan, QStringLiteral("LblSalesMan"), tr("Salesman"));
    EdtMan = new TMyEdit(PanMan);
    EdtMan->setObjectName(QStringLiteral("EdtMan"));
    PanMan->layout()->addWidget(EdtMan);
    // The field shows the salesman's name and takes a salesman's code typed over it (looked
    // up when the field is left or Enter pressed); a code no salesman has is refused in words
    // naming the field, one the user may not choose by the module's own words.
    FManCodeBox = new masterdata::TCodeBox(EdtMan, [this](const QString &Code) {
        TSaleModule *m = SaleModule();
        // Cleared at each look-up, so a refusal of an earlier code cannot silence the message for
        // this one.
        FManRefused = false;
        if (!m || !Sd())
            return false;
        switch (m->ChooseManByCode(Code)) {
        case TSalePurchModule::mcChosen:
            // The typed code is replaced by the name of the salesman the header now holds.
            EdtMan->setText(ManName());
            return true;
        case TSalePurchModule::mcRefused:
            // Tells OnRefuse below that the module has already spoken, so the user does not get a
            // second message for the same code.
            FManRefused = true;
            return false;
        case TSalePurchModule::mcNotFound:
            break;
        }
        return false;
    });
    FManCodeBox->SetLookUpOnEnter(true);
    FManCodeBox->OnRefuse = [this](const QString &Code) {
        // Only a code that was not found gets this warning, with the field's name and the code in
        // it.
        if (!FManRefused && FManCodeBox)
            MsgWarn(masterdata::TCodeBox::NotFoundText(FManCodeBox->FieldName(), Code));
    };
    btnSelectMan = salesforms::toolButton(PanMan, QStringLiteral("btnSelectMan"), QStringLiteral("..."));
    l1->addWidget(PanMan, 2);

    PanSalesDataLine2 = salesforms::panel(PanSalesData, QStringLiteral("PanSalesDataLine2"));
    PanSalesDataLine2->setFixedHeight(salesinvoice::HeaderLineHeight);
    auto *l2 = salesforms::hbox(PanSalesDataLine2);
    sl->addWidget(PanSalesDataLine2);
    PanDelivery = salesforms::panel(PanSalesDataLine2, QStringLiteral("PanDelivery"));
    salesforms::hbox(PanDelivery);
    LblReciveDate = salesforms::label(PanDelivery, QStringLiteral("LblReciveDate"), tr("Delivery date"));
    EdtReciveDate = salesinvoice::dateEdit(PanDelivery, QStringLiteral("EdtReciveDate"), false);
    EdtReciveDateH = salesinvoice::dateEdit(PanDelivery, QStringLiteral("EdtReciveDateH"), true);
    l2->addWidget(PanDelivery);
    PanDueDate = salesforms::panel(PanSalesDataLine2, QStringLiteral("PanDueDate"));
    salesforms::hbox(PanDueDate);
    LblPayDate = salesforms::label(PanDueDate, QStringLiteral("LblPayDate"), tr("Due date"));
    EdtPayDate = salesinvoice::dateEdit(PanDueDate, QStringLiteral("EdtPayDate"), false);
    EdtPayDateH = salesinvoice::dateEdit(PanDueDate, QStringLiteral("EdtPayDateH"), true);
    l2->addWidget(PanDueDate);
    l2->addStretch(1);
    PanSalesData->setFixedHeight(2 * salesinvoice::HeaderLineHeight + 2);
    back->addWidget(PanSaleDocData);

    // Lines and the side panel.
    FLines = TSaleLinesArea::Make(PanMainBack, true);
    // These members point to the same widgets that FLines holds; they are short ways to them, not
    // copies. FLines is kept because its Arrange is called later.
    panTemp2 = FLines.panTemp2;
    spl1 = FLines.spl1;
    PanGridItems = FLines.PanGridItems;
    GridItems = FLines.GridItems;
    PanSpecifications = FLines.PanSpecifications;
    pgcSpec = FLines.pgcSpec;
    tsSpec = FLines.tsSpec;
    tsItemImage = FLines.tsItemImage;
    tsCeramic = FLines.tsCeramic;
    EdtSpecifications = FLines.EdtSpecifications;
    scrlbxItemImage = FLines.scrlbxItemImage;
    imgItemImage = FLines.imgItemImage;
    edtItemsCount = FLines.edtItemsCount;
    edtCartonCount1 = FLines.edtCartonCount1;
    edtCeramicWeight = FLines.edtCeramicWeight;
    GridItems->SetRowCount(5000);
    // Leaving the text box is how the typed specifications reach the line: eventFilter calls
    // EdtSpecificationsExit on FocusOut.
    EdtSpecifications->installEventFilter(this);
    back->addWidget(panTemp2, 1);

    PanItemsInfo = salesforms::panel(PanMainBack, QStringLiteral("PanItemsInfo"));
    auto *bl = salesforms::hbox(PanItemsInfo, 4);
    LblItemStock = salesforms::label(PanItemsInfo, QStringLiteral("LblItemStock"), tr("Stock"));
    EdtItemStock = new TMyEdit(PanItemsInfo);
    EdtItemStock->setObjectName(QStringLiteral("EdtItemStock"));
    EdtItemStock->setReadOnly(true);
    // The box only shows a value, which the grid manager gets to fill in CreateGridManager, so it
    // stays out of the Tab order.
    EdtItemStock->setFocusPolicy(Qt::NoFocus);
    EdtItemStock->setFixedWidth(100);
    bl->addWidget(EdtItemStock);
    LblItemUnitName = salesforms::label(PanItemsInfo, QStringLiteral("LblItemUnitName"), QString());
    bl->addStretch(1);
    back->addWidget(PanItemsInfo);

    // The panel asks for the document through this function, so it works on the one that is
    // current at the time.
    PanlSalesMoney = new TSaleMoneyPanel(PanMainBack, true, [this] { return SaleDoc(); });
    back->addWidget(PanlSalesMoney);

    // Menus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuOwenrActions = new QMenu(this);
    MnuOwenrActions->setObjectName(QStringLiteral("MnuOwenrActions"));
    MnuAddOwner = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuAddOwner"), tr("New customer"));
    MnuOwnerTrans = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerTrans"), tr("Customer statement"));
    MnuOwnerFund = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerFund"), tr("Customer balance"));
    MnuCustVatNo = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuCustVatNo"), tr("Customer tax number"));
    MnuInvProfit = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuInvProfit"), tr("Invoice profit"));
    // The submenu and the action that opens it are two objects: FillPriceListMenu fills the first,
    // and shows or hides the second.
    MnuPriceList = new QMenu(tr("Price list"), MnuOwenrActions);
    MnuPriceList->setObjectName(QStringLiteral("MnuPriceListMenu"));
    MnuPriceListItem = MnuOwenrActions->addMenu(MnuPriceList);
    MnuPriceListItem->setObjectName(QStringLiteral("MnuPriceList"));
    MnuPriceListItem->setVisible(false);
    MnuOwenrActionsSp1 = MnuOwenrActions->addSeparator();
    MnuOwenrActionsSp1->setObjectName(QStringLiteral("MnuOwenrActionsSp1"));
    MnuOwnerCancel = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerCancel"), tr("Cancel"));

    connect(AddOwner, &QToolButton::clicked, this, [this] { AddOwnerClick(); });
    connect(btnSelectMan, &QToolButton::clicked, this, [this] { btnSelectManClick(); });
    connect(MnuAddOwner, &QAction::triggered, this, [this] { MnuAddOwnerClick(); });
    connect(MnuOwnerTrans, &QAction::triggered, this, [this] { MnuOwnerTransClick(); });
    connect(MnuOwnerFund, &QAction::triggered, this, [this] { MnuOwnerFundClick(); });
    connect(MnuCustVatNo, &QAction::triggered, this, [this] { MnuCustVatNoClick(); });
    connect(MnuInvProfit, &QAction::triggered, this, [this] { MnuInvProfitClick(); });
    // Focus and key events of these controls pass through eventFilter, which calls the exit and
    // key handlers; a new control with such a handler has to be added here too.
    for (QWidget *w : {static_cast<QWidget *>(EdtOwnerCode), static_cast<QWidget *>(EdtReciveDate),
                       static_cast<QWidget *>(EdtReciveDateH), static_cast<QWidget *>(EdtPayDate),
                       static_cast<QWidget *>(EdtPayDateH), static_cast<QWidget *>(GridItems)})
        w->installEventFilter(this);
}

TSale_DocForm::~TSale_DocForm() = default;

// Empty without a header or without a salesman, so it can be put into the edit unchecked.
QString TSale_DocForm::ManName() const
{
    TDocSalesData *h = Sd();
    TCacheSalesMan *man = h ? h->Man() : nullptr;
    return man ? man->GetAL(FLang) : QString();
}

// Rebuilds the menu from the header's own price list up to the last one the salesman may use. With
// the header at list 2 and PListIdMin() at 4 it offers 2, 3 and 4, with 2 checked.
void TSale_DocForm::FillPriceListMenu()
{
    MnuPriceList->clear();
    MnuPriceListItem->setVisible(false);
    TDocSalesData *h = Sd();
    TSaleModule *m = SaleModule();
    if (!h || !m)
        return;
    // The salesman of the document comes first; the module's work salesman stands in when the
    // header has none.
    TCacheSalesMan *man = h->Man();
    if (!man)
        man = m->GetWorkMan();
    const TDocRecOptions o = DocOptions();
    // Equal limits leave the salesman a single list, so there is nothing to choose and the item
    // stays hidden.
    if (!man || man->PListId() == man->PListIdMin() || !o.DependsOnMan)
        return;
    MnuPriceListItem->setVisible(o.ShowPriceList);
    if (!o.ShowPriceList)
        return;
    auto *group = new QActionGroup(MnuPriceList);
    TCacheListPrice *lists = m->CacheLitPrice();
    for (int id = h->PListId(); id <= man->PListIdMin(); ++id) {
        TBiRecord *r = lists ? lists->ItemById(quint32(id)) : nullptr;
        // A list that is not in the cache is still offered, under its number.
        QAction *a = MnuPriceList->addAction(r ? r->GetAL(FLang) : QString::number(id));
        a->setCheckable(true);
        a->setData(id);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { OnPriceListClick(a); });
        // The loop starts at the header's list, so the first entry is the one in force, and
        // checking it again on later passes changes nothing. setChecked does not emit triggered,
        // so the header is not written here.
        MnuPriceList->actions().first()->setChecked(true);
    }
}

void TSale_DocForm::OnPriceListClick(QAction *Item)
{
    if (!Item)
        return;
    Item->setChecked(true);
    // The id was stored as the action's data when the menu was filled; it is narrowed to the 8
    // bits the header takes.
    if (TDocSalesData *h = Sd())
        h->SetPListId(quint8(Item->data().toInt()));
}

void TSale_DocForm::AddOwnerClick()
{
    MnuOwenrActions->popup(AddOwner->mapToGlobal(QPoint(0, 0)));
}

void TSale_DocForm::MnuAddOwnerClick()
{
    // The dialog object is handed over to the module, which owns it from here.
    if (TSaleModule *m = SaleModule())
        m->AddNewDocOwner(std::make_unique<TAddDocCustomerDialog>());
}

void TSale_DocForm::btnSelectManClick()
{
    TSaleModule *m = SaleModule();
    if (!m)
        return;
    // The module answers nothing; the header tells whether the salesman changed.
    const quint32 before = Sd() ? Sd()->ManId() : 0;
    m->DoSelectWorkMan();
    if (Sd() && Sd()->ManId() != before)
        EdtMan->setText(ManName());
}

// Only the edit of the working calendar drives the other: with IsHijriDate off the Gregorian edit
// sets the Hijri one, with it on the reverse, and leaving the other edit converts nothing. A
// conversion that gives 0 leaves the second edit as it was.
void TSale_DocForm::SyncDates(TDateEdit *Greg, TDateEdit *Hijri, bool FromHijri)
{
    try {
        if (!FromHijri && !IsHijriDate) {
            const int h = Date_J2H(Greg->GetMyDate());
            if (h != 0)
                Hijri->SetMyDate(h);
        } else if (FromHijri && IsHijriDate) {
            const int g = Date_H2J(Hijri->GetMyDate());
            if (g > 0)
                Greg->SetMyDate(g);
        }
    } catch (...) {
        // A date the parts do not form stays as typed; the header keeps its own.
    }
}

void TSale_DocForm::EdtReciveDateExit()
{
    SyncDates(EdtReciveDate, EdtReciveDateH, false);
    if (TDocSalesData *h = Sd())
        h->SetDeliveryDate(EdtReciveDate->GetMyDate());
}

void TSale_DocForm::EdtReciveDateHExit()
{
    // The header takes the Gregorian edit's date also when the Hijri one is left, so the
    // conversion has to come before the header is set.
    SyncDates(EdtReciveDate, EdtReciveDateH, true);
    if (TDocSalesData *h = Sd())
        h->SetDeliveryDate(EdtReciveDate->GetMyDate());
}

void TSale_DocForm::EdtPayDateExit()
{
    SyncDates(EdtPayDate, EdtPayDateH, false);
    if (TDocSalesData *h = Sd())
        h->SetPayDate(EdtPayDate->GetMyDate());
}

void TSale_DocForm::EdtPayDateHExit()
{
    // Same order as for the delivery date: convert first, then give the header the Gregorian date.
    SyncDates(EdtPayDate, EdtPayDateH, true);
    if (TDocSalesData *h = Sd())
        h->SetPayDate(EdtPayDate->GetMyDate());
}

// Handles two keys in the customer code: F2 asks for a free name, Enter settles the code and moves
// on to the next control. It also needs a document, since Enter looks at its source and its
// branch.
void TSale_DocForm::EdtOwnerCodeKeyUp(int Key)
{
    TDocSalesData *h = Sd();
    TSaleDoc *d = SaleDoc();
    if (!h || !d)
        return;
    if (Key == Qt::Key_F2) {
        // A cash sale may carry a free customer name.
        if (!h->IsDefaultOwner() || GetReadOnly())
            return;
        const QString name = h->GetCustName();
        const QString typed = FInputBox ? FInputBox(windowTitle(), lblCustName->text(), name) : name;
        // An unchanged name writes nothing, so the header is not touched for a question answered
        // with the same text.
        if (typed != name) {
            CmbOwnerName->setEditText(typed);
            h->SetCustName(typed);
        }
        return;
    }
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    // The customer of a document made from another one is fixed, so Enter neither searches nor
    // moves the focus.
    if (d->Data() && d->Data()->OtherDocId() != 0)
        return;
    const QString code = EdtOwnerCode->text().trimmed();
    // An empty code means the user wants to find the customer by name: the name box is cleared and
    // gets the focus. The header keeps its customer at this point.
    if (code.isEmpty()) {
        CmbOwnerName->setEditText(QString());
        CmbOwnerName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The code already belongs to the header's customer, so the search is skipped and the user
    // goes straight to the lines.
    if (h->CustId() != 0 && code == h->GetCustCode()) {
        GridItems->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A code nothing has is refused by the box, which keeps it and the focus.
    if (!FOwnerCodeBox || !FOwnerCodeBox->Commit(true))
        return;
    auto *branch = dynamic_cast<TCacheBranch *>(d->CurrentBranch());
    // The branch's default customer leads to the name box with its text selected, ready to be
    // typed over; a customer of another id leads straight to the lines.
    if (branch && h->CustId() == branch->DefCustId()) {
        CmbOwnerName->setFocus(Qt::OtherFocusReason);
        if (CmbOwnerName->lineEdit())
            CmbOwnerName->lineEdit()->selectAll();
    } else {
        GridItems->setFocus(Qt::OtherFocusReason);
    }
}

// Escape in the lines leads to the totals once there is at least one line: to the discount, or to
// the paid amount when the discount cannot take the focus or is read-only.
void TSale_DocForm::GridItemsKeyUp(int Key)
{
    TSaleDoc *d = SaleDoc();
    if (Key != Qt::Key_Escape || !d || !d->Items() || d->Items()->Count() < 1)
        return;
    if (!TryFocus(PanlSalesMoney->EdtDiscount) || PanlSalesMoney->EdtDiscount->isReadOnly())
        TryFocus(PanlSalesMoney->EdtPaid);
}

void TSale_DocForm::EdtSpecificationsExit()
{
    TSaleDoc *d = SaleDoc();
    TItemsGridManager *g = WorkGridManager();
    TStoreDetItem *line = g ? g->CurrentLine() : nullptr;
    // The text goes to the line that is current when the box is left, and only if the document
    // uses specifications.
    if (d && line && d->UseSpecifications())
        line->SetSpecifications(EdtSpecifications->toPlainText());
}

// Passes events to the handlers without consuming them: the result is the base class's, so the
// controls still do their own work unless it stops the event.
bool TSale_DocForm::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type t = Event->type();
    if (t == QEvent::FocusOut) {
        if (Watched == EdtReciveDate)
            EdtReciveDateExit();
        else if (Watched == EdtReciveDateH)
            EdtReciveDateHExit();
        else if (Watched == EdtPayDate)
            EdtPayDateExit();
        else if (Watched == EdtPayDateH)
            EdtPayDateHExit();
        else if (Watched == EdtSpecifications)
            EdtSpecificationsExit();
    } else if (t == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // A key held down sends repeated releases; only the real one counts, so Enter does not run
        // its step several times.
        if (!k->isAutoRepeat()) {
            // F2 reaches the window as its function key (AddChild).
            if (Watched == EdtOwnerCode && k->key() != Qt::Key_F2)
                EdtOwnerCodeKeyUp(k->key());
            else if (Watched == GridItems)
                GridItemsKeyUp(k->key());
        }
    }
    return TSale_BaseDocForm::eventFilter(Watched, Event);
}

void TSale_DocForm::SelectLineById(quint32 DetId)
{
    SelectLineRow(WorkGridManager(), DetId);
}

void TSale_DocForm::OpenForExternal(TDocOpener *Opener)
{
    TSale_BaseDocForm::OpenForExternal(Opener);
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(Opener);
    // An opener of another kind, or one that names no line, gives 0, which MyCreate reads as no
    // line to select.
    FExternalDetId = stores ? stores->DetId() : 0;
    // The grid is laid out later in the window's creation; the line is selected then.
    if (FExternalDetId != 0 && WorkGridManager())
        SelectLineById(FExternalDetId);
}

void TSale_DocForm::NotifyModuleForExternalDoc()
{
    salesforms::notifyExternalDoc(FModule.get());
}

// ---------------------------------------------------------------- managers and layout

TSale_DocFormBase::TSale_DocFormBase(QWidget *AOwner) : TSale_DocForm(AOwner)
{
    // Installed before the editors attach, which then call it after their own handling.
    GridItems->OnRowChange = [this](QObject *, int, int) { GridItemsRowChange(); };
    // The price menu is filled each time it opens, because its entries depend on the current line
    // and customer.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

TSale_DocFormBase::~TSale_DocFormBase()
{
    // The helpers are freed in a fixed order while the controls they work on still exist; Qt
    // deletes the child widgets later, in the base destructor.
    FOwnerSearchList.reset();
    FGridManager.reset();
    FDataManager.reset();
}

// Completes the window once the base steps are done. The order matters: the managers come first,
// then the layout, then the line asked for from outside, and last the values of the header.
void TSale_DocFormBase::MyCreate()
{
    TSale_DocForm::MyCreate();
    // The window's set-up gives every date edit the working calendar; these two are Hijri.
    for (TDateEdit *e : {EdtReciveDateH, EdtPayDateH}) {
        e->SetCalendarType(ctHijri);
        // Today is set again after the change of calendar, so that the edit starts from today in
        // the calendar it now has.
        e->UseToday();
    }
    for (TDateEdit *e : {EdtReciveDate, EdtPayDate}) {
        e->SetCalendarType(ctGreg);
        e->UseToday();
    }
    FillPriceListMenu();
    CmbOwnerName->Columns().Clear();
    for (int i = 0; i < 3; ++i) {
        TListColumn &c = CmbOwnerName->Columns().Add();
        // The middle column takes what the box leaves, but at least 60: a width of 260 gives 170,
        // a width of 120 gives 60.
        c.SetWidth(i == 0 ? 65 : i == 1 ? std::max(60, CmbOwnerName->width() - 90) : 95);
        c.SetBiDiMode(i == 1 ? layoutDirection() : Qt::LeftToRight);
    }
    // Five entries come before the price list item in the constructor, so position 5 puts the
    // e-invoicing item just above it. Adding or removing an entry there moves this place.
    CreateZatcaGUI(MnuOwenrActions, 5);
    SetButtonVisible(btnImportChildren, true);
    if (StoreHooks::DocBarCodePrintProc2)
        UseBarcode([](TCustomDoc *Doc) {
            // The hook is tested again when printing, because it is a global that may have changed
            // since the window was made.
            if (auto *d = dynamic_cast<TStoreDoc *>(Doc); d && StoreHooks::DocBarCodePrintProc2)
                StoreHooks::DocBarCodePrintProc2(d);
        });
    CreateDataManager();
    CreateGridManager();
    ReArrangeControls();
    if (const QString t = salesinvoice::generalText(QStringLiteral("LblItemStock")); !t.isEmpty())
        LblItemStock->setText(t);
    // OpenForExternal could not select the line if it ran before the grid manager was made, so the
    // remembered id is used now.
    if (FExternalDetId != 0)
        SelectLineById(FExternalDetId);
    PutData();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSale_DocFormBase::CreateDataManager()
{
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(EdtOwnerCode);
    FDataManager->PutData();
}

void TSale_DocFormBase::CreateGridManager()
{
    // The manager is set up through its own type before it moves into the member, which holds it
    // as the general grid manager.
    auto g = TItemsGridManager::Make<TSalePurchGridManager>(SaleModule(), GridItems);
    g->SetStockControl(EdtItemStock);
    g->SetDisplayFields(SalesDisplayFlds);
    g->SetEditFields(SalesEditFlds);
    g->SetShowPriceHint(TradeIsSet(QStringLiteral("SalePricHint")));
    FGridManager = std::move(g);
    // The constructor already installed this filter; Qt moves a filter that is installed again to
    // the front, so the window sees the grid's events before filters added to the grid in between.
    GridItems->installEventFilter(this);
}

// Shows and hides the parts by the options of the document's type. Without a document all options
// are off, so the whole header disappears.
void TSale_DocFormBase::ReArrangeControls()
{
    TSaleDoc *d = SaleDoc();
    const TDocRecOptions o = DocOptions();
    // The price menu sits on the unit-price column of sales documents that show prices.
    if (d && d->TypeData() && d->TypeData()->MainType() == 3 && d->GridVisibleCols().Price && FGridManager) {
        const int col = FGridManager->FieldIndexToGridCol(6);
        // The field may have no column in the current layout, so its position is checked before
        // the menu is attached.
        if (col >= 0 && col < GridItems->ColCount())
            GridItems->Columns()->Items(col)->SetPopupMenu(PopupMenu1);
    }

    PanMan->setVisible(o.ShowMan);
    PanCustomer->setVisible(o.ShowCust);
    PanDelivery->setVisible(o.ShowOtherDate);
    PanDueDate->setVisible(o.ShowPayDate);
    // The edit is hidden itself, besides its panel, because PutData asks isHidden(), which does
    // not see a hidden parent.
    EdtPayDate->setVisible(o.ShowPayDate);
    const bool line1 = o.ShowMan || o.ShowCust;
    const bool line2 = o.ShowOtherDate || o.ShowPayDate;
    PanSalesDataLine1->setVisible(line1);
    PanSalesDataLine2->setVisible(line2);
    // Both lines shown give 2 * 30 + 2 = 62. With one hidden it is 62 + 5 - 30 = 37. With both
    // hidden the sum is 7, but then the panel around it is hidden as well.
    int height = 2 * salesinvoice::HeaderLineHeight + 2;
    if (!line1 || !line2)
        height += 5 - (line1 ? 0 : salesinvoice::HeaderLineHeight) - (line2 ? 0 : salesinvoice::HeaderLineHeight);
    PanSalesData->setFixedHeight(std::max(0, height));
    PanSaleDocData->setVisible(line1 || line2);

    PanlSalesMoney->Arrange();

    FLines.Arrange(d, AppBaseHelper && AppBaseHelper->IsLocalSet(QStringLiteral("IsCeramic")), FGridManager.get());
}

// Shows the header in the controls: when the window is made, after a document is loaded and at
// each notice from the header. Without a header the controls stay as they are.
void TSale_DocFormBase::PutData()
{
    TDocSalesData *h = Sd();
    if (!h)
        return;
    EdtMan->setText(ManName());
    EdtOwnerCode->setText(h->GetCustCode());
    CmbOwnerName->setEditText(h->GetCustName());
    EdtReciveDate->SetMyDate(h->DeliveryDate());
    // The Hijri edit is filled from the Gregorian edit, not from the header, so that the two show
    // the same day.
    EdtReciveDateH->SetMyDate(Date_J2H(EdtReciveDate->GetMyDate()));
    EdtPayDate->SetMyDate(h->PayDate());
    EdtPayDateH->SetMyDate(Date_J2H(EdtPayDate->GetMyDate()));
    // The edit allows no null date and can therefore differ from the header; what the user sees is
    // then written back. Once both agree the test fails, so a notice caused by this write does not
    // write again. A hidden due date never reaches the header this way.
    if (!EdtPayDate->isHidden() && h->PayDate() != EdtPayDate->GetMyDate())
        h->SetPayDate(EdtPayDate->GetMyDate());
    PanlSalesMoney->PutData(h);
    // The side panel follows the current line, and a new document can bring another line without a
    // row change in the grid.
    GridItemsRowChange();
    TSaleDoc *d = SaleDoc();
    if (d && d->CeramicData() && pgcSpec->isTabVisible(2)) {
        edtItemsCount->SetValue(d->CeramicData()->ItemsCount());
        edtCartonCount1->SetValue(d->CeramicData()->CartonCount());
        edtCeramicWeight->SetValue(d->CeramicData()->TotalWeight());
    }
}

void TSale_DocFormBase::GridItemsRowChange()
{
    // Also runs before the grid manager exists or with no line chosen; the panel is then given no
    // line.
    TSaleDoc *d = SaleDoc();
    ShowLineSidePanel(d, FGridManager ? FGridManager->CurrentLine() : nullptr, d && d->UseSpecifications(),
                      EdtSpecifications, imgItemImage);
}

void TSale_DocFormBase::PopupMenu1Popup()
{
    PopupMenu1->clear();
    TSaleDoc *d = SaleDoc();
    TDocSalesData *h = Sd();
    TStoreDetItem *line = FGridManager ? FGridManager->CurrentLine() : nullptr;
    // Prices are chosen from the lists only where the user may change prices at all.
    if (!d || !h || !line || !line->WorkUnit() || !d->CanEditPrice() || GetReadOnly())
        return;
    TBaseCustomer *c = h->Customer();
    TSaleModule *m = SaleModule();
    TCacheListPrice *lists = m ? m->CacheLitPrice() : nullptr;
    // A customer brings a range of price lists; without one only the header's list is offered.
    const int from = c ? c->PriceList() : h->PListId();
    const int to = c ? c->PriceListMin() : h->PListId();
    for (int id = from; id <= to; ++id) {
        // List numbers start at 1 and the unit's prices at 0, so list 3 reads price 2. A list with
        // no price for this unit is left out below.
        const Money price = line->WorkUnit()->GetPrices(id - 1);
        if (price == Money())
            continue;
        TBiRecord *r = lists ? lists->ItemById(quint32(id)) : nullptr;
        const QString name = r ? r->GetAL(d->Lang()) : QString::number(id);
        // MnuSalesPriceClick reads the price back out of this text, so the separator and the
        // number format must change in both places together.
        QAction *a = PopupMenu1->addAction(name + QStringLiteral(" : ") + FloatToStrC(price.toDouble()));
        connect(a, &QAction::triggered, this, [this, a] { MnuSalesPriceClick(a); });
    }
}

void TSale_DocFormBase::MnuSalesPriceClick(QAction *Item)
{
    TSaleDoc *d = SaleDoc();
    TStoreDetItem *line = FGridManager ? FGridManager->CurrentLine() : nullptr;
    // The rights are tested again at the click, not only when the menu was filled.
    if (!Item || !d || !line || !d->CanEditPrice() || GetReadOnly())
        return;
    QString text = Item->text();
    // Qt marks shortcut letters in action texts with this sign, so it is removed before the text
    // is read.
    text.remove(QLatin1Char('&'));
    const qsizetype at = text.indexOf(QStringLiteral(" : "));
    if (at < 0)
        return;
    bool ok = false;
    // In "Retail : 12.5" the separator is at 6, and the text from 9 on gives 12.5. The C locale
    // keeps the point as the decimal sign whatever the user's language; a text that is no number
    // leaves the line's price alone.
    const double price = QLocale::c().toDouble(text.mid(at + 3).trimmed(), &ok);
    if (ok)
        line->SetUnitPrice(price);
    if (FGridManager && FGridManager->Grid())
        FGridManager->Grid()->InvalidateGrid();
}

void TSale_DocFormBase::OnSalesDataNotify()
{
    PutData();
}

// After a customer is picked from the search list the focus goes to the first of delivery date,
// due date and lines that can take it.
void TSale_DocFormBase::OnSendResult()
{
    if (!TryFocus(EdtReciveDate) && !TryFocus(EdtPayDate))
        TryFocus(GridItems);
}

void TSale_DocFormBase::AfterSetMoule()
{
    TSale_DocForm::AfterSetMoule();
    // Joining needs the module and its document, so it waits until the base class has finished
    // with the module.
    JoinSalesDataListeners([this] { OnSalesDataNotify(); });
    // A window opened from outside gets no customer search list, so code that uses
    // FOwnerSearchList must expect null.
    if (!ExternalOpen())
        if (TSaleModule *m = SaleModule()) {
            FOwnerSearchList = m->CreateOwnerSearchList();
            if (FOwnerSearchList) {
                FOwnerSearchList->SetLang(FLang);
                FOwnerSearchList->UseComboBox(CmbOwnerName);
                FOwnerSearchList->OnSearchResult = [this](TBiRecord *) { OnSendResult(); };
            }
        }
}

void TSale_DocFormBase::GotoLastChild()
{
    if (FGridManager)
        FGridManager->EditLastRowQty();
}

// What is added depends on the focus: in the customer's code or name it is a customer, in the
// lines or with no focus an item. In any other control nothing happens.
void TSale_DocFormBase::AddChild()
{
    QWidget *f = focusWidget();
    if (f && (f == EdtOwnerCode || IsChildOrSameComponent(CmbOwnerName, f))) {
        // In the code of the cash customer F2 asks for the free name of this sale.
        if (f == EdtOwnerCode && Sd() && Sd()->IsDefaultOwner()) {
            EdtOwnerCodeKeyUp(Qt::Key_F2);
            return;
        }
        // The return below also covers a read-only window, so the key in a customer field never
        // falls through to the item search.
        if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
            m->SearchForOwner();
        return;
    }
    if (FGridManager && (!f || IsChildOrSameComponent(GridItems, f)))
        FGridManager->SearchAddItem();
}

void TSale_DocFormBase::AddChildren()
{
    if (FGridManager)
        FGridManager->SearchAddItems();
}

void TSale_DocFormBase::CreateAndAddChild()
{
    // The read-only test is made here, before the manager is asked to create an item.
    if (FGridManager && !GetReadOnly())
        FGridManager->CreateAndAddItem();
}

void TSale_DocFormBase::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForItem();
}

void TSale_DocFormBase::DoSaveDoc()
{
    // What is being typed reaches the document before the save: the open cell of the lines
    // (a refused value stops the save), or the date or discount box that has the keyboard.
    if (!TakeTypedCells())
        return;
    // A save started by a key need not move the focus, so the exit handlers that eventFilter calls
    // may not have run yet; the one of the focused box is called by hand.
    QWidget *f = focusWidget();
    if (f == EdtSpecifications)
        EdtSpecificationsExit();
    else if (f == EdtPayDate)
        EdtPayDateExit();
    else if (f == EdtPayDateH)
        EdtPayDateHExit();
    else if (f == EdtReciveDate)
        EdtReciveDateExit();
    else if (f == EdtReciveDateH)
        EdtReciveDateHExit();
    else if (f == PanlSalesMoney->EdtDiscount)
        PanlSalesMoney->EdtDiscountExit();
    else if (f == PanlSalesMoney->EdtDiscountP)
        PanlSalesMoney->EdtDiscountPExit();
    // The zakat rule and the save itself follow in the base class, after the typed values have
    // reached the document.
    TSale_DocForm::DoSaveDoc();
}

void TSale_DocFormBase::OnDocLoad()
{
    TSale_DocForm::OnDocLoad();
    // Runs after the base class's own load step, so that the controls show the loaded header.
    PutData();
}

void TSale_DocFormBase::DoNewDoc()
{
    TSale_DocForm::DoNewDoc();
    // A new document starts at the customer code; when that field is hidden or disabled the focus
    // stays where it was.
    TryFocus(EdtOwnerCode);
}

// ---------------------------------------------------------------- the user's own sales types

TSale_FrmSalesUser::TSale_FrmSalesUser(QWidget *AOwner) : TSale_DocFormBase(AOwner), FUserType(DocTypeUser) {}

// These ids do not depend on FUserType: user-defined types all share one form id, and only
// GetDocTypeId tells them apart.
void TSale_FrmSalesUser::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3020;
    ADesignLang = loLatin;
}

// ---------------------------------------------------------------- registration

bool UpgradeSaleWindowTexts(TDbObject *Db)
{
    const QString sql = MakeDbPartSql(QStringLiteral("seed/08_trade_sales_windows.sql"));
    // A missing script counts as a failure, the same as a missing database.
    if (!Db || sql.isEmpty())
        return false;
    // The step succeeds only if the script's result is not negative and the database object
    // reports no error.
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void RegisterSaleDocForms()
{
    // Only the step is stored here; its database object is made when the step runs.
    UpgradeSteps::Register(QStringLiteral("TSale_DocForm.UpgradeWindowTexts"), [] {
        TDbObject db(nullptr);
        return UpgradeSaleWindowTexts(&db);
    });
    const QString parent = QStringLiteral("TSale_DocFormBase");
    // Registered by name alone, since its document type is known only when a window is made,
    // unlike the typed windows below.
    RegisterFormClass<TSale_FrmSalesUser>(QStringLiteral("TSale_FrmSalesUser"), true, parent);
    // The names must match the strings TDocOpenerSales::FormClassOfType returns, or a stored
    // document of that type would ask for a class nobody registered.
    RegisterDocFormClass<TSale_FrmSalesInv>(QStringLiteral("TSale_FrmSalesInv"), true, parent);
    RegisterDocFormClass<TSale_FrmSalesInvCash>(QStringLiteral("TSale_FrmSalesInvCash"), true, parent);
    RegisterDocFormClass<TSale_FrmSalesInvDept>(QStringLiteral("TSale_FrmSalesInvDept"), true, parent);
    RegisterDocFormClass<TSale_FrmTenders>(QStringLiteral("TSale_FrmTenders"), true, parent);
    RegisterDocFormClass<TSale_FrmSalesInvTender>(QStringLiteral("TSale_FrmSalesInvTender"), true, parent);
    RegisterDocFormClass<TSale_FrmReservation>(QStringLiteral("TSale_FrmReservation"), true, parent);
    RegisterDocFormClass<TSale_FrmReservationRecive>(QStringLiteral("TSale_FrmReservationRecive"), true, parent);
    RegisterDocFormClass<TSale_FrmSalesInvExport>(QStringLiteral("TSale_FrmSalesInvExport"), true, parent);
    RegisterDocFormClass<TSale_FrmSalesInvExportRet>(QStringLiteral("TSale_FrmSalesInvExportRet"), true, parent);
}
