/*
 * Builds and runs the purchase document windows: supplier and date header, line grid, and totals
 * panel. TPurch_BaseDocForm creates the controls and moves edits into the document header,
 * TPurch_DocFormBase adds the data and grid managers and fills the controls from the document, and
 * the leaf classes adjust single buttons. Setting the module joins the header's listeners and
 * prepares the supplier search; MyCreate then builds the managers, lays out the panels by the
 * document's options and shows the data. Each header date lives in two edits, a hidden Gregorian
 * one that feeds the header and a shown one in the working calendar, so the pair has to be kept in
 * step. The end of the file maps document types to window classes and registers those classes and
 * an upgrade step for their texts.
 */
#include "trade/forms/PurchDocForms.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocForm.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/TradeSql.h"
#include "trade/forms/SaleFormParts.h"
#include "trade/forms/SalePurchGrid.h"

namespace purchforms {

// The parent must already have its layout, because the new edit is appended to it; the callers set
// up the horizontal box first. The edit refuses an empty date, so it starts on today.
TDateEdit *dateEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new TDateEdit(Parent);
    e->setObjectName(Name);
    e->SetAllowNullDate(false);
    e->UseToday();
    e->setFixedWidth(100);
    Parent->layout()->addWidget(e);
    return e;
}

// Fixes the height of both header lines and also enters the sum in ReArrangeControls, so a change
// here moves both together.
constexpr int HeaderLineHeight = 30;

} // namespace purchforms

// ---------------------------------------------------------------- the totals

TPurchMoneyPanel::TPurchMoneyPanel(QWidget *Parent, std::function<TSalePurchDoc *()> GetDoc)
    : TSaleMoneyPanel(Parent, false, std::move(GetDoc))
{
}

// Shows the total rows that the document's options ask for. Without a document the options keep
// their default values and the VAT rows stay hidden. ShowTotal gates every optional row: when it
// is off, a set ShowDiscount or ShowPayment has no effect.
void TPurchMoneyPanel::Arrange()
{
    TSalePurchDoc *d = Doc();
    TDocRecOptions o;
    if (d)
        d->GetDocOptions(o);
    const bool total = o.ShowTotal;
    // The VAT rows have no option of their own: they follow the document's UseVat, and the test of
    // d guards the call when there is no document.
    const bool vat = total && d && d->UseVat();
    PanItemsTot->setVisible(total);
    PanDiscount->setVisible(total && o.ShowDiscount);
    PanItemsNet->setVisible(total && o.ShowDiscount);
    PanTruncDiscount->setVisible(total && o.ShowFractionDisc);
    PanVat->setVisible(vat);
    PanVatPrcent->setVisible(vat);
    // The groups the rules name are shown or hidden every time (a type may change in the
    // user's window); the others are shown and left to lose their rows.
    PanItemsTotal->setVisible(true);
    PanPayment->setVisible(true);
    PanDeductions->setVisible(total && o.ShowCuts);
    PanAdditions->setVisible(total && o.ShowAdds);
    PanCustomerDue->setVisible(total && o.ShowDocNet);
    PanPaid->setVisible(total && o.ShowPayment);
    // The remainder needs three options at once, since it makes sense only beside a shown payment:
    // with ShowDocCredit on but ShowPayment off it stays hidden.
    PanRemain->setVisible(total && o.ShowPayment && o.ShowDocCredit);
    // These two come last because they work on the panel whose rows were just shown or hidden;
    // called earlier they would see the previous state.
    FitGroups();
    ArrangeDiscount();
}

void TPurchMoneyPanel::PutPurchData(TPurchSalesData *H)
{
    // Without a header the figures already on the panel are left as they are, not cleared.
    if (!H)
        return;
    // The inherited call fills the whole panel first, and the percent is then written over its
    // result; in the other order the plain number below could be lost.
    PutData(H);
    // A plain number: the lines' one rate while the header holds none of its own (its -2
    // means "each line keeps its own"), a dash when the lines have several, as printed.
    const Money pct = H->VatPercentRep();
    // Only a negative rate becomes the dash. A rate of 0 is a real rate and is printed as a
    // number.
    EdtVatPrcent->setText(pct < Money() ? QStringLiteral("-") : MoneyFmt(pct));
}

// ---------------------------------------------------------------- the controls

TPurch_BaseDocForm::TPurch_BaseDocForm(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    // The panels are added from top to bottom: header, lines, item information, totals. Only the
    // line grid gets a stretch, so it takes the height that is left when the window grows.
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    // Header: the supplier and the purchase man, the delivery and due dates.
    PanSaleDocData = salesforms::panel(PanMainBack, QStringLiteral("PanSaleDocData"));
    auto *sdl = new QVBoxLayout(PanSaleDocData);
    sdl->setContentsMargins(4, 0, 4, 0);
    PanSalesData = salesforms::panel(PanSaleDocData, QStringLiteral("PanSalesData"));
    sdl->addWidget(PanSalesData);
    auto *sl = new QVBoxLayout(PanSalesData);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    PanSalesDataLine1 = salesforms::panel(PanSalesData, QStringLiteral("PanSalesDataLine1"));
    PanSalesDataLine1->setFixedHeight(purchforms::HeaderLineHeight);
    auto *l1 = salesforms::hbox(PanSalesDataLine1);
    sl->addWidget(PanSalesDataLine1);
    PanCustomer = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanCustomer"));
    salesforms::hbox(PanCustomer);
    lblCustName = salesforms::label(PanCustomer, QStringLiteral("lblCustName"), tr("Supplier"));
    EdtOwnerCode = new TMyEdit(PanCustomer);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    PanCustomer->layout()->addWidget(EdtOwnerCode);
    // The box gets a function and not a module pointer, because the module is set only after this
    // constructor; it is looked up when the box needs it.
    FOwnerCodeBox = salesforms::ownerCodeBox(EdtOwnerCode, lblCustName, [this] { return PurchModule(); });
    EdtOwnerName = new QComboBox(PanCustomer);
    EdtOwnerName->setObjectName(QStringLiteral("EdtOwnerName"));
    EdtOwnerName->setEditable(true);
    EdtOwnerName->setMinimumWidth(260);
    PanCustomer->layout()->addWidget(EdtOwnerName);
    AddOwner = salesforms::toolButton(PanCustomer, QStringLiteral("AddOwner"), QStringLiteral("..."));
    l1->addWidget(PanCustomer, 3);
    PanMan = salesforms::panel(PanSalesDataLine1, QStringLiteral("PanMan"));
    salesforms::hbox(PanMan);
    LblSalesMan = salesforms::label(PanMan, QStringLiteral("LblSalesMan"), tr("Purchase man"));
    EdtMan = new TMyEdit(PanMan);
    EdtMan->setObjectName(QStringLiteral("EdtMan"));
    // The man cannot be typed or reached with the Tab key; the text comes from the document in
    // PutData.
    EdtMan->setReadOnly(true);
    EdtMan->setFocusPolicy(Qt::NoFocus);
    PanMan->layout()->addWidget(EdtMan);
    btnSelectMan = salesforms::toolButton(PanMan, QStringLiteral("btnSelectMan"), QStringLiteral("..."));
    l1->addWidget(PanMan, 2);
    // Created in every purchase window but hidden at once; TPurch_FrmPurchasesInvOrder shows it
    // again in its MyCreate.
    btnLoadSrcInvoice = salesforms::toolButton(PanSalesDataLine1, QStringLiteral("btnLoadSrcInvoice"),
                                               tr("Purchase order"));
    btnLoadSrcInvoice->hide();

    PanSalesDataLine2 = salesforms::panel(PanSalesData, QStringLiteral("PanSalesDataLine2"));
    PanSalesDataLine2->setFixedHeight(purchforms::HeaderLineHeight);
    auto *l2 = salesforms::hbox(PanSalesDataLine2);
    sl->addWidget(PanSalesDataLine2);
    PanDelivery = salesforms::panel(PanSalesDataLine2, QStringLiteral("PanDelivery"));
    salesforms::hbox(PanDelivery);
    LblDocDate2 = salesforms::label(PanDelivery, QStringLiteral("LblDocDate2"), tr("Delivery date"));
    EdtDocDate2 = purchforms::dateEdit(PanDelivery, QStringLiteral("EdtDocDate2"));
    EdtDocDate2H = purchforms::dateEdit(PanDelivery, QStringLiteral("EdtDocDate2H"));
    l2->addWidget(PanDelivery);
    PanDueDate = salesforms::panel(PanSalesDataLine2, QStringLiteral("PanDueDate"));
    salesforms::hbox(PanDueDate);
    LblPayDate = salesforms::label(PanDueDate, QStringLiteral("LblPayDate"), tr("Due date"));
    EdtPayDate = purchforms::dateEdit(PanDueDate, QStringLiteral("EdtPayDate"));
    EdtPayDateH = purchforms::dateEdit(PanDueDate, QStringLiteral("EdtPayDateH"));
    l2->addWidget(PanDueDate);
    l2->addStretch(1);
    // The Gregorian edits are hidden but not spare: they hold the date that goes to the header,
    // and the H edits beside them are what the user sees.
    EdtDocDate2->hide();
    EdtPayDate->hide();
    // Two lines of 30 plus 2 give 62; ReArrangeControls sets the height anew once the document's
    // options are known.
    PanSalesData->setFixedHeight(2 * purchforms::HeaderLineHeight + 2);
    back->addWidget(PanSaleDocData);

    // Lines.
    PanGridItems = salesforms::panel(PanMainBack, QStringLiteral("PanGridItems"));
    auto *gl = new QVBoxLayout(PanGridItems);
    gl->setContentsMargins(0, 0, 0, 0);
    GridItems = new TVStringGrid(PanGridItems);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    gl->addWidget(GridItems);
    back->addWidget(PanGridItems, 1);

    PanItemsInfo = salesforms::panel(PanMainBack, QStringLiteral("PanItemsInfo"));
    auto *bl = salesforms::hbox(PanItemsInfo, 4);
    LblItemStock = salesforms::label(PanItemsInfo, QStringLiteral("LblItemStock"), tr("Stock"));
    EdtItemStock = new TMyEdit(PanItemsInfo);
    EdtItemStock->setObjectName(QStringLiteral("EdtItemStock"));
    EdtItemStock->setReadOnly(true);
    EdtItemStock->setFocusPolicy(Qt::NoFocus);
    EdtItemStock->setFixedWidth(100);
    bl->addWidget(EdtItemStock);
    LblItemUnitName = salesforms::label(PanItemsInfo, QStringLiteral("LblItemUnitName"), QString());
    bl->addStretch(1);
    BtnAddItem = salesforms::toolButton(PanItemsInfo, QStringLiteral("BtnAddItem"), tr("New item (F4)"));
    back->addWidget(PanItemsInfo);

    // The panel asks for the document each time through this function, so it needs no pointer that
    // would have to be renewed when the form gets its document.
    PanlSalesMoney = new TPurchMoneyPanel(PanMainBack, [this]() -> TSalePurchDoc * { return GetPurchDoc(); });
    back->addWidget(PanlSalesMoney);

    // The supplier actions.
    MnuOwenrActions = new QMenu(this);
    MnuOwenrActions->setObjectName(QStringLiteral("MnuOwenrActions"));
    MnuAddOwner = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuAddOwner"), tr("New supplier"));
    MnuOwnerTrans = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerTrans"), tr("Supplier statement"));
    MnuOwnerFund = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerFund"), tr("Supplier balance"));
    MnuOwenrActionsSp1 = MnuOwenrActions->addSeparator();
    MnuOwenrActionsSp1->setObjectName(QStringLiteral("MnuOwenrActionsSp1"));
    MnuOwnerCancel = salesforms::menuItem(MnuOwenrActions, QStringLiteral("MnuOwnerCancel"), tr("Cancel"));

    connect(AddOwner, &QToolButton::clicked, this, [this] { AddOwnerClick(); });
    connect(btnSelectMan, &QToolButton::clicked, this, [this] { btnSelectManClick(); });
    connect(btnLoadSrcInvoice, &QToolButton::clicked, this, [this] { btnLoadSrcInvoiceClick(); });
    connect(BtnAddItem, &QToolButton::clicked, this, [this] { BtnAddItemClick(); });
    connect(MnuAddOwner, &QAction::triggered, this, [this] { MnuAddOwnerClick(); });
    connect(MnuOwnerTrans, &QAction::triggered, this, [this] { MnuOwnerTransClick(); });
    connect(MnuOwnerFund, &QAction::triggered, this, [this] { MnuOwnerFundClick(); });
    // These five edits are watched in eventFilter, which acts when a date edit loses the focus and
    // when a key is released in the code edit. A new date edit must be added both here and there.
    for (QWidget *w : {static_cast<QWidget *>(EdtOwnerCode), static_cast<QWidget *>(EdtDocDate2),
                       static_cast<QWidget *>(EdtDocDate2H), static_cast<QWidget *>(EdtPayDate),
                       static_cast<QWidget *>(EdtPayDateH)})
        w->installEventFilter(this);
}

// FListening tells whether this form ever joined. Leaving the list matters when the module
// outlives the window: its notifier would otherwise call a destroyed form.
TPurch_BaseDocForm::~TPurch_BaseDocForm()
{
    if (FModule && FListening)
        FModule->NotifyListner().RemoveListner(this);
}

// Gives null when there is no document or it is of another kind, so callers must test the result
// before use.
TPurchaseDoc *TPurch_BaseDocForm::GetPurchDoc() const
{
    return dynamic_cast<TPurchaseDoc *>(Doc());
}

TPurchaseData *TPurch_BaseDocForm::GePurchaseData() const
{
    TPurchaseDoc *d = GetPurchDoc();
    return d ? d->SalesData() : nullptr;
}

TPurchaseModule *TPurch_BaseDocForm::PurchModule() const
{
    return dynamic_cast<TPurchaseModule *>(Module());
}

TDocModuleClass TPurch_BaseDocForm::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TPurchaseModule>(Type); };
}

// One opener serves every window class of this family, so the class name is not needed here;
// TDocOpenerPurchase finds the class from the document type.
TDocOpenerClass TPurch_BaseDocForm::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerPurchase>(); };
}

// Without a purchase document the result is a record with default options, so callers can read it
// without a test.
TDocRecOptions TPurch_BaseDocForm::DocOptions() const
{
    TDocRecOptions o;
    if (TPurchaseDoc *d = GetPurchDoc())
        d->GetDocOptions(o);
    return o;
}

void TPurch_BaseDocForm::MyCreate()
{
    TFrm_DocForm::MyCreate();
    // The window's set-up gives every date edit the working calendar: the shown edits are
    // Hijri where Hijri dates can be used, the hidden ones Gregorian.
    for (TDateEdit *e : {EdtDocDate2, EdtPayDate}) {
        // The calendar is set before the date, so that today is entered in the calendar the edit
        // will keep; the constructor filled in a date before this choice was made.
        e->SetCalendarType(ctGreg);
        e->UseToday();
    }
    for (TDateEdit *e : {EdtDocDate2H, EdtPayDateH}) {
        e->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
        e->UseToday();
    }
    LoadMyFormStrings();
}

// Joins at most once per window. While the module or the document is still absent it returns
// without setting FListening, so a later call can still succeed.
void TPurch_BaseDocForm::JoinPurchDataListeners(std::function<void()> Handler)
{
    TPurchaseDoc *d = GetPurchDoc();
    if (FListening || !FModule || !d)
        return;
    FListening = true;
    salesforms::joinHeaderListeners(FModule.get(), this, d->SalesData(), std::move(Handler));
}

bool TPurch_BaseDocForm::TryFocus(QWidget *Control)
{
    return salesforms::tryFocus(Control);
}

void TPurch_BaseDocForm::AddOwnerClick()
{
    // The menu opens at the button's upper left corner; popup returns at once and the chosen
    // action arrives through its triggered signal.
    MnuOwenrActions->popup(AddOwner->mapToGlobal(QPoint(0, 0)));
}

void TPurch_BaseDocForm::MnuAddOwnerClick()
{
    // A read-only document gets no new supplier. The dialog is handed over with its ownership, so
    // the form must not keep a pointer to it.
    if (TPurchaseModule *m = PurchModule(); m && !GetReadOnly())
        m->AddNewDocOwner(std::make_unique<TAddDocSupplierDialog>());
}

void TPurch_BaseDocForm::MnuOwnerTransClick()
{
    TPurchaseData *h = Sd();
    // Supplier id 0 means that none is chosen. The statement window is reached through a hook that
    // may be unset, and then the menu item does nothing.
    if (!h || h->CustId() == 0 || !PurchHooks::FuncShowSupplierStatment)
        return;
    PurchHooks::FuncShowSupplierStatment(h->CustId(), h->GetCustCode(), h->GetCustName(), 0, 0);
}

void TPurch_BaseDocForm::MnuOwnerFundClick()
{
    TPurchaseData *h = Sd();
    // The supplier object is fetched only for a non-zero id, and a null object ends the method
    // without a message.
    TBaseCustomer *c = h && h->CustId() != 0 ? h->Customer() : nullptr;
    if (!c)
        return;
    QString text;
    // The document helper words the balance when the form has one; otherwise the bare amount is
    // shown.
    if (FDocHelper)
        FDocHelper->FormatCustFund(text, c->CustomerFund().toDouble());
    else
        text = MoneyFmt(c->CustomerFund());
    MsgBox(text);
}

void TPurch_BaseDocForm::btnSelectManClick()
{
    // The pick is remembered for the next documents; this one keeps its man.
    if (TPurchaseModule *m = PurchModule())
        m->SelectWorkMan();
}

void TPurch_BaseDocForm::btnLoadSrcInvoiceClick()
{
    if (TPurchaseModule *m = PurchModule(); m && !GetReadOnly())
        m->FindSourcDocPurchOrder();
}

// Carries a date the user typed in the shown edit to the hidden Gregorian one. In a Hijri edit the
// date is converted; in a Gregorian one it passes unchanged. A failed conversion is turned into 0,
// which the test at the end rejects along with negative values.
void TPurch_BaseDocForm::DateShownExit(TDateEdit *Greg, TDateEdit *Shown)
{
    const int typed = Shown->GetMyDate();
    int greg = typed;
    if (Shown->CalendarType() == ctHijri) {
        try {
            greg = Date_H2J(typed);
        } catch (...) {
            greg = 0;
        }
    }
    // A date the calendar cannot form leaves the header's date as it was.
    if (greg > 0)
        Greg->SetMyDate(greg);
}

// The opposite way to DateShownExit: the shown edit is derived from the hidden Gregorian one.
// PutData uses it too, after loading the header's dates. It touches only the edits and never the
// header.
void TPurch_BaseDocForm::DateFirstExit(TDateEdit *Greg, TDateEdit *Shown)
{
    if (Shown->CalendarType() != ctHijri) {
        Shown->SetMyDate(Greg->GetMyDate());
        return;
    }
    try {
        // A result of 0 is treated like a failed conversion and is not written to the shown edit.
        if (const int h = Date_J2H(Greg->GetMyDate()); h != 0)
            Shown->SetMyDate(h);
    } catch (...) {
        // The shown edit keeps its date; the header takes the first edit's.
    }
}

void TPurch_BaseDocForm::EdtDocDate2Exit()
{
    // The hidden edit is the source here, so the shown one is brought in line first and the header
    // then takes the same Gregorian date.
    DateFirstExit(EdtDocDate2, EdtDocDate2H);
    if (TPurchaseData *h = Sd())
        h->SetDeliveryDate(EdtDocDate2->GetMyDate());
}

void TPurch_BaseDocForm::EdtDocDate2HExit()
{
    // The shown edit is the source here. The header still reads the hidden one, so it receives a
    // Gregorian date whichever calendar is on screen; reading the shown edit would store a Hijri
    // number.
    DateShownExit(EdtDocDate2, EdtDocDate2H);
    if (TPurchaseData *h = Sd())
        h->SetDeliveryDate(EdtDocDate2->GetMyDate());
}

void TPurch_BaseDocForm::EdtPayDateExit()
{
    // The due date follows the same path as the delivery date, with the hidden edit as the source.
    DateFirstExit(EdtPayDate, EdtPayDateH);
    if (TPurchaseData *h = Sd())
        h->SetPayDate(EdtPayDate->GetMyDate());
}

void TPurch_BaseDocForm::EdtPayDateHExit()
{
    // The conversion has to run before the header is written, otherwise the header would get the
    // due date from before the edit.
    DateShownExit(EdtPayDate, EdtPayDateH);
    if (TPurchaseData *h = Sd())
        h->SetPayDate(EdtPayDate->GetMyDate());
}

// Handles Enter in the supplier code edit: it commits the code and moves the focus to where work
// goes on, the supplier name or the lines. Other keys are ignored.
void TPurch_BaseDocForm::EdtOwnerCodeKeyUp(int Key)
{
    TPurchaseDoc *d = GetPurchDoc();
    TPurchaseData *h = Sd();
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !d || !h)
        return;
    // A document linked to another one keeps its supplier: Enter neither commits a code nor moves
    // the focus.
    if (d->Data() && d->Data()->OtherDocId() != 0)
        return;
    const QString code = EdtOwnerCode->text().trimmed();
    // An empty code is not committed, so the header keeps its supplier; only the name text is
    // cleared and the user can go on by name.
    if (code.isEmpty()) {
        EdtOwnerName->setEditText(QString());
        EdtOwnerName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Enter on the unchanged code skips the commit and goes straight to the lines, so the supplier
    // is not set a second time.
    if (h->CustId() != 0 && code == h->GetCustCode()) {
        GridItems->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A code nothing has is refused by the box, which keeps it and the focus.
    if (!FOwnerCodeBox || !FOwnerCodeBox->Commit(true))
        return;
    // The branch's default supplier is a general one whose name is usually replaced, so the name
    // is focused and selected and typing overwrites it. With another supplier, or when the branch
    // is not a TCacheBranch, the focus goes to the lines.
    auto *branch = dynamic_cast<TCacheBranch *>(d->CurrentBranch());
    if (branch && h->CustId() == branch->DefCustId()) {
        EdtOwnerName->setFocus(Qt::OtherFocusReason);
        if (EdtOwnerName->lineEdit())
            EdtOwnerName->lineEdit()->selectAll();
    } else {
        GridItems->setFocus(Qt::OtherFocusReason);
    }
}

// Runs the handler that belongs to the edit and then passes the event on in every case. Nothing is
// swallowed here, so the edits still get their own focus and key handling.
bool TPurch_BaseDocForm::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type t = Event->type();
    if (t == QEvent::FocusOut) {
        if (Watched == EdtDocDate2)
            EdtDocDate2Exit();
        else if (Watched == EdtDocDate2H)
            EdtDocDate2HExit();
        else if (Watched == EdtPayDate)
            EdtPayDateExit();
        else if (Watched == EdtPayDateH)
            EdtPayDateHExit();
    } else if (t == QEvent::KeyRelease && Watched == EdtOwnerCode) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // A held Enter key sends repeated releases; only the last, real one counts, so the code is
        // committed once.
        if (!k->isAutoRepeat())
            EdtOwnerCodeKeyUp(k->key());
    }
    return TFrm_DocForm::eventFilter(Watched, Event);
}

void TPurch_BaseDocForm::resizeEvent(QResizeEvent *e)
{
    // The inherited resize comes first, so the columns are fitted to the new width. A resize can
    // arrive before the grid manager exists, hence the test.
    TFrm_DocForm::resizeEvent(e);
    if (TItemsGridManager *g = WorkGridManager())
        g->FitGridCols();
}

void TPurch_BaseDocForm::OpenForExternal(TDocOpener *Opener)
{
    TFrm_DocForm::OpenForExternal(Opener);
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(Opener);
    // An opener that carries no line leaves 0, which means that no line is to be selected. The
    // number is kept because TPurch_DocFormBase::MyCreate needs it again after it has built the
    // grid.
    FExternalDetId = stores ? stores->DetId() : 0;
    // The grid is laid out later in the window's creation; the line is selected then.
    if (FExternalDetId != 0 && WorkGridManager())
        SelectLineRow(WorkGridManager(), FExternalDetId);
}

void TPurch_BaseDocForm::NotifyModuleForExternalDoc()
{
    salesforms::notifyExternalDoc(FModule.get());
}

// ---------------------------------------------------------------- managers and layout

TPurch_DocFormBase::TPurch_DocFormBase(QWidget *AOwner) : TPurch_BaseDocForm(AOwner) {}

TPurch_DocFormBase::~TPurch_DocFormBase()
{
    // The helpers go while the edits and the grid they were given still exist, since those belong
    // to the base part of the window, which is destroyed after this body. They are released in the
    // reverse order of their creation.
    FOwnerSearchList.reset();
    FGridManager.reset();
    FDataManager.reset();
}

void TPurch_DocFormBase::MyCreate()
{
    TPurch_BaseDocForm::MyCreate();
    SetButtonVisible(btnImportChildren, true);
    // The barcode button is offered only when a print procedure is hooked in. The hook is tested
    // again at the click because it is a global that may have changed since.
    if (StoreHooks::DocBarCodePrintProc2)
        UseBarcode([](TCustomDoc *Doc) {
            if (auto *d = dynamic_cast<TStoreDoc *>(Doc); d && StoreHooks::DocBarCodePrintProc2)
                StoreHooks::DocBarCodePrintProc2(d);
        });
    // The order counts: ReArrangeControls fits the columns of the grid manager made just before
    // it, the line asked for by the opener can be selected only once that manager exists, and
    // PutData fills the laid-out panels last.
    CreateDataManager();
    CreateGridManager();
    ReArrangeControls();
    if (FExternalDetId != 0)
        SelectLineRow(FGridManager.get(), FExternalDetId);
    PutData();
    // An embedded window leaves the title alone, as it has no frame of its own to show it.
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

TPurch_DocFormBase::TGridManagerClass TPurch_DocFormBase::GetGridManagerClass() const
{
    return [](TStoreModule *Module, TCustomVStringGrid *Grid) -> std::unique_ptr<TItemsGridManager> {
        return TItemsGridManager::Make<TSalePurchGridManager>(Module, Grid);
    };
}

void TPurch_DocFormBase::CreateDataManager()
{
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    // The manager's controls have to exist before they are linked to the supplier code edit and
    // filled with data.
    FDataManager->CreateControls();
    FDataManager->SetNextControl(EdtOwnerCode);
    FDataManager->PutData();
}

void TPurch_DocFormBase::CreateGridManager()
{
    FGridManager = GetGridManagerClass()(PurchModule(), GridItems);
    // A factory may return null; the window then works without a manager, which is why the other
    // methods test FGridManager before using it.
    if (!FGridManager)
        return;
    FGridManager->SetStockControl(EdtItemStock);
    FGridManager->SetDisplayFields(SalesDisplayFlds);
    FGridManager->SetEditFields(SalesEditFlds);
    // The price hint belongs to TSalePurchGridManager alone, so a manager of another class is
    // simply left without it.
    if (auto *g = dynamic_cast<TSalePurchGridManager *>(FGridManager.get()))
        g->SetShowPriceHint(TradeIsSet(QStringLiteral("PurchasePricHint")));
}

// Shows the header parts the document's options ask for and shrinks the header accordingly. A line
// is hidden only when both of its parts are.
void TPurch_DocFormBase::ReArrangeControls()
{
    const TDocRecOptions o = DocOptions();
    PanMan->setVisible(o.ShowMan);
    PanCustomer->setVisible(o.ShowCust);
    PanDelivery->setVisible(o.ShowOtherDate);
    PanDueDate->setVisible(o.ShowPayDate);
    const bool line1 = o.ShowMan || o.ShowCust;
    const bool line2 = o.ShowOtherDate || o.ShowPayDate;
    PanSalesDataLine1->setVisible(line1);
    PanSalesDataLine2->setVisible(line2);
    int height = 2 * purchforms::HeaderLineHeight + 2;
    // Each hidden line takes 30 off and a reduced header gets 5 back: both lines give 62, one line
    // gives 62 + 5 - 30 = 37, none gives 62 + 5 - 60 = 7, and in that last case the whole panel is
    // hidden anyway.
    if (!line1 || !line2)
        height += 5 - (line1 ? 0 : purchforms::HeaderLineHeight) - (line2 ? 0 : purchforms::HeaderLineHeight);
    PanSalesData->setFixedHeight(std::max(0, height));
    PanSaleDocData->setVisible(line1 || line2);
    PanlSalesMoney->Arrange();
    if (FGridManager)
        FGridManager->FitGridCols();
}

// Copies the document header to the controls, one way only. Without a header or document the
// controls keep what they show.
void TPurch_DocFormBase::PutData()
{
    TPurchaseData *h = Sd();
    TPurchaseDoc *d = GetPurchDoc();
    if (!h || !d)
        return;
    TCacheSalesMan *man = d->DocMan();
    EdtMan->setText(man ? man->GetAL(FLang) : QString());
    EdtOwnerCode->setText(h->GetCustCode());
    EdtOwnerName->setEditText(h->GetCustName());
    // The hidden edit must be loaded first, because DateFirstExit derives the shown date from it;
    // swapped, the shown edit would present the previous document's date.
    EdtDocDate2->SetMyDate(h->DeliveryDate());
    DateFirstExit(EdtDocDate2, EdtDocDate2H);
    EdtPayDate->SetMyDate(h->PayDate());
    DateFirstExit(EdtPayDate, EdtPayDateH);
    PanlSalesMoney->PutPurchData(h);
}

void TPurch_DocFormBase::OnSendResult()
{
    if (!TryFocus(EdtDocDate2) && !TryFocus(EdtPayDate))
        TryFocus(GridItems);
}

void TPurch_DocFormBase::AfterSetMoule()
{
    // The inherited step goes first, since joining the listeners needs the module and its
    // document.
    TPurch_BaseDocForm::AfterSetMoule();
    JoinPurchDataListeners([this] { OnSalesDataNotify(); });
    // A window opened from outside gets no supplier search list. Otherwise the list is tied to the
    // name box and, after a choice, OnSendResult moves the focus on.
    if (!ExternalOpen())
        if (TPurchaseModule *m = PurchModule()) {
            FOwnerSearchList = m->CreateOwnerSearchList();
            if (FOwnerSearchList) {
                FOwnerSearchList->SetLang(FLang);
                FOwnerSearchList->UseComboBox(EdtOwnerName);
                FOwnerSearchList->OnSearchResult = [this](TBiRecord *) { OnSendResult(); };
            }
        }
}

// What is added depends on the focus: in the supplier code or name it starts a supplier search, in
// the grid or with no focus an item search, and elsewhere nothing happens.
void TPurch_DocFormBase::AddChild()
{
    QWidget *f = focusWidget();
    // The name is an editable combo box, so the focus may sit on a child of it and a plain
    // comparison would miss that.
    if (f && (f == EdtOwnerCode || IsChildOrSameComponent(EdtOwnerName, f))) {
        if (TPurchaseModule *m = PurchModule(); m && !GetReadOnly())
            m->SearchForOwner();
        // Leaves even when the document is read-only and nothing was searched, so a key pressed in
        // the supplier fields never falls through to the item search.
        return;
    }
    if (FGridManager && (!f || IsChildOrSameComponent(GridItems, f)))
        FGridManager->SearchAddItem();
}

void TPurch_DocFormBase::AddChildren()
{
    if (FGridManager)
        FGridManager->SearchAddItems();
}

void TPurch_DocFormBase::CreateAndAddChild()
{
    if (TPurchaseModule *m = PurchModule(); m && !GetReadOnly())
        m->AddNewStoreItem();
}

void TPurch_DocFormBase::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForItem();
}

void TPurch_DocFormBase::DoImportChildren()
{
    TPurchaseModule *m = PurchModule();
    if (!m || GetReadOnly())
        return;
    // The import adds lines through the module, behind the grid manager's back, so the row count
    // has to be renewed and the grid redrawn afterwards.
    m->ImportDocItems();
    if (FGridManager) {
        FGridManager->UpdateRowCount();
        if (FGridManager->Grid())
            FGridManager->Grid()->InvalidateGrid();
    }
}

// Tells whether a control's texts may be saved as window texts. The grid with its children is
// refused, the data manager can refuse its own controls, and the inherited rule decides the rest.
bool TPurch_DocFormBase::CanSaveStrings(QObject *Control) const
{
    if (FGridManager && FGridManager->Grid() && IsChildOrSameComponent(FGridManager->Grid(), Control))
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TPurch_BaseDocForm::CanSaveStrings(Control);
}

// Adds the working store to the inherited caption, for example "Purchase order - Main store".
// Without a module, store or name the caption stays as inherited, with no loose dash.
QString TPurch_DocFormBase::GetFormCaption()
{
    const QString type = TPurch_BaseDocForm::GetFormCaption();
    TPurchaseModule *m = PurchModule();
    TCacheListBranchItem *store = m ? m->WorkStore() : nullptr;
    const QString name = store ? store->GetAL(FLang) : QString();
    return name.isEmpty() ? type : type + QStringLiteral(" - ") + name;
}

void TPurch_DocFormBase::OnDocLoad()
{
    // The inherited handling runs first, and the controls are then filled again from the loaded
    // document.
    TPurch_BaseDocForm::OnDocLoad();
    PutData();
}

// ---------------------------------------------------------------- the leaves

void TPurch_FrmInvReturn::MyCreate()
{
    // The button is hidden after the inherited creation, so nothing done there can bring it back.
    TPurch_FrmTyped::MyCreate();
    BtnAddItem->hide();
}

void TPurch_FrmPurchasesInvOrder::MyCreate()
{
    // This window lets the user pick the source purchase order, so it shows the button the base
    // constructor has hidden.
    TPurch_FrmTyped::MyCreate();
    btnLoadSrcInvoice->show();
}

TPurch_FrmPurchasesUser::TPurch_FrmPurchasesUser(QWidget *AOwner)
    : TPurch_DocFormBase(AOwner), FUserType(DocTypeUser)
{
}

void TPurch_FrmPurchasesUser::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 409;
    ADesignLang = loLatin;
}

// ---------------------------------------------------------------- opener and registration

QString TDocOpenerPurchase::FormClassOfType(int DocTypeId)
{
    // The names must match those registered in RegisterPurchDocForms letter for letter. A type not
    // listed, such as 404, gives an empty name.
    switch (DocTypeId) {
    case 401: return QStringLiteral("TPurch_FrmPurchasesInv");
    case 402: return QStringLiteral("TPurch_FrmInvReturn");
    case 403: return QStringLiteral("TPurch_FrmPurchaseOrder");
    // An invoice from an order opens where it was made, with its source button.
    case 406: return QStringLiteral("TPurch_FrmPurchasesInvOrder");
    default: return QString();
    }
}

bool UpgradePurchWindowTexts(TDbObject *Db)
{
    // Without a database object or with an empty script the step reports failure instead of
    // passing as done.
    const QString sql = MakeDbPartSql(QStringLiteral("seed/08_trade_purchase_windows.sql"));
    if (!Db || sql.isEmpty())
        return false;
    // Success needs both signs: a result that is not negative and no error number left on the
    // database object.
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void RegisterPurchDocForms()
{
    // The upgrade step makes its own database object when it runs, so it does not depend on one
    // that was alive at registration.
    UpgradeSteps::Register(QStringLiteral("TPurch_DocForm.UpgradeWindowTexts"), [] {
        TDbObject db(nullptr);
        return UpgradePurchWindowTexts(&db);
    });
    const QString parent = QStringLiteral("TPurch_DocFormBase");
    // The user-defined window goes through RegisterFormClass, while the four windows with fixed
    // types go through RegisterDocFormClass; all five name TPurch_DocFormBase as their parent.
    RegisterFormClass<TPurch_FrmPurchasesUser>(QStringLiteral("TPurch_FrmPurchasesUser"), true, parent);
    RegisterDocFormClass<TPurch_FrmPurchasesInv>(QStringLiteral("TPurch_FrmPurchasesInv"), true, parent);
    RegisterDocFormClass<TPurch_FrmPurchaseOrder>(QStringLiteral("TPurch_FrmPurchaseOrder"), true, parent);
    RegisterDocFormClass<TPurch_FrmInvReturn>(QStringLiteral("TPurch_FrmInvReturn"), true, parent);
    RegisterDocFormClass<TPurch_FrmPurchasesInvOrder>(QStringLiteral("TPurch_FrmPurchasesInvOrder"), true, parent);
}
