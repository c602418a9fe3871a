/*
 * Builds a cashier's till window in code and keeps it in step with the sales header of the current
 * invoice. TSale_FormPOS lays out the controls and turns key releases, clicks and focus changes,
 * mostly caught in one event filter, into changes of that header. TSale_FormBasePOS attaches the
 * data, grid and customer-search managers in MyCreate, and until then its grid methods do nothing.
 * A change to the header comes back through the module's listener to PutData, which rewrites the
 * fields but spares those being typed in. A save also leaves a short-lived record of the cash and
 * change just handled, shown over the new empty invoice until a key is pressed or a line is added.
 */
#include "trade/forms/SalePOSForms.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/DateEdit.h"
#include "controls/GfxControls.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "documents/DocType.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreDetSerials.h"
#include "trade/DocParkingList.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "documents/PaymentData.h"
#include "trade/SalePurchDocList.h"
#include "trade/TradeSql.h"
#include "trade/forms/SalePurchGrid.h"

// Windows colour values keep red in the lowest byte, the reverse of the usual RRGGBB reading. So
// 0x00FF8000 gives red 0, green 128 and blue 255; the top byte is dropped.
QColor ColorFromWinColor(quint32 Value)
{
    return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}

namespace {

// The colours of a slot, converted once.
const QColor &SlotQColor(bool Held)
{
    // Statics inside the function are filled at the first call and live until the program ends, so
    // handing out a reference to them is valid.
    static const QColor free = ColorFromWinColor(PosColors::SlotFree);
    static const QColor held = ColorFromWinColor(PosColors::SlotHeld);
    return Held ? held : free;
}

// The parent owns the new widget, so nothing here deletes it. The object name also serves lookups,
// as when btnSuspendClick finds the slot buttons by name.
QWidget *panel(QWidget *Parent, const QString &Name)
{
    auto *w = new QWidget(Parent);
    w->setObjectName(Name);
    return w;
}

QLabel *label(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// A read-only amount also gives up the focus, so Tab passes over it. A caller can give the focus
// policy back afterwards, as is done for EdtPaid.
TMyFloatEdit *money(QWidget *Parent, const QString &Name, bool ReadOnly, int Decimals)
{
    auto *e = new TMyFloatEdit(Parent);
    e->setObjectName(Name);
    e->SetFilterType(eftNumFloat);
    e->SetDecimals(Decimals);
    e->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(ReadOnly);
    if (ReadOnly)
        e->setFocusPolicy(Qt::NoFocus);
    e->SetValue(0);
    return e;
}

// A button that never takes the focus from the cashier's field.
QToolButton *speedButton(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setMinimumHeight(34);
    return b;
}

// Without a document helper the amounts fall back to two decimals.
int moneyDigits()
{
    return FDocHelper ? FDocHelper->Decimals() : 2;
}

// Qt reports the main Enter key and the keypad's as two different codes, and a cashier uses both.
bool isEnter(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------- the controls

TSale_FormPOS::TSale_FormPOS(QWidget *AOwner) : TSale_BaseDocForm(AOwner)
{
    // PanMainBack comes from the base window and must exist before this body runs. The panels
    // stack from top to bottom in the order they are added to this layout.
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(2, 2, 2, 2);
    back->setSpacing(3);

    // The document's header: each control sits in a holder of its own, which the header
    // manager shows or hides by the type's options.
    PanDocument = panel(PanMainBack, QStringLiteral("PanDocument"));
    auto *hd = new QHBoxLayout(PanDocument);
    hd->setContentsMargins(4, 0, 4, 0);
    // Returns the holder's layout, not the holder. The controls are created under PanDocument, but
    // adding them to this layout makes the holder their parent, so hiding the holder hides the
    // label and its edit together.
    auto holder = [](QWidget *Parent, const QString &Name, QBoxLayout *Into, int Stretch = 0) {
        QWidget *w = panel(Parent, Name);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        Into->addWidget(w, Stretch);
        return l;
    };
    QHBoxLayout *l = holder(PanDocument, QStringLiteral("PanDocNo"), hd);
    LblDocNo = label(PanDocument, QStringLiteral("LblDocNo"), QStringLiteral("No."));
    EdtDocNo = new TMyEdit(PanDocument);
    EdtDocNo->setObjectName(QStringLiteral("EdtDocNo"));
    EdtDocNo->setFixedWidth(90);
    l->addWidget(LblDocNo);
    l->addWidget(EdtDocNo);
    l = holder(PanDocument, QStringLiteral("PanDocDate"), hd);
    LblDocDate = label(PanDocument, QStringLiteral("LblDocDate"), QStringLiteral("Date"));
    EdtDocDate = new TDateEdit(PanDocument);
    EdtDocDate->setObjectName(QStringLiteral("EdtDocDate"));
    EdtDocDateH = new TDateEdit(PanDocument);
    EdtDocDateH->setObjectName(QStringLiteral("EdtDocDateH"));
    // The date parts have no size of their own in a layout.
    for (TDateEdit *e : {EdtDocDate, EdtDocDateH})
        e->setFixedSize(100, 24);
    l->addWidget(LblDocDate);
    l->addWidget(EdtDocDate);
    l->addWidget(EdtDocDateH);
    // The paper number and the flag share a panel inside the header, so they can be hidden one by
    // one through their holders or both at once through this one.
    QWidget *line2 = panel(PanDocument, QStringLiteral("PanDocLine2"));
    auto *hr = new QHBoxLayout(line2);
    hr->setContentsMargins(0, 0, 0, 0);
    hd->addWidget(line2);
    l = holder(line2, QStringLiteral("PanPaperNo"), hr);
    LblPaperNo = label(PanDocument, QStringLiteral("LblPaperNo"), QStringLiteral("Paper no."));
    EdtDocPaperNo = new TMyEdit(PanDocument);
    EdtDocPaperNo->setObjectName(QStringLiteral("EdtDocPaperNo"));
    EdtDocPaperNo->setFixedWidth(90);
    l->addWidget(LblPaperNo);
    l->addWidget(EdtDocPaperNo);
    l = holder(line2, QStringLiteral("PanFlags"), hr);
    LblFlags = label(PanDocument, QStringLiteral("LblFlags"), QStringLiteral("Flag"));
    CmbFlags = new QComboBox(PanDocument);
    CmbFlags->setObjectName(QStringLiteral("CmbFlags"));
    l->addWidget(LblFlags);
    l->addWidget(CmbFlags);
    l = holder(PanDocument, QStringLiteral("PanNotes"), hd, 1);
    LblNotes = label(PanDocument, QStringLiteral("LblNotes"), QStringLiteral("Notes"));
    EdtNotes = new QPlainTextEdit(PanDocument);
    EdtNotes->setObjectName(QStringLiteral("EdtNotes"));
    EdtNotes->setFixedHeight(26);
    // A plain text edit would otherwise take Tab as a character and trap the keyboard in the
    // notes.
    EdtNotes->setTabChangesFocus(true);
    l->addWidget(LblNotes);
    l->addWidget(EdtNotes, 1);
    back->addWidget(PanDocument);

    // The customer and the cashier.
    PanSalesData = panel(PanMainBack, QStringLiteral("PanSalesData"));
    auto *hs = new QHBoxLayout(PanSalesData);
    hs->setContentsMargins(4, 0, 4, 0);
    PanCustomer = panel(PanSalesData, QStringLiteral("PanCustomer"));
    auto *hc = new QHBoxLayout(PanCustomer);
    hc->setContentsMargins(0, 0, 0, 0);
    lblCustName = label(PanCustomer, QStringLiteral("lblCustName"), QStringLiteral("Customer"));
    EdtOwnerCode = new TMyEdit(PanCustomer);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    EdtOwnerName = new QComboBox(PanCustomer);
    EdtOwnerName->setObjectName(QStringLiteral("EdtOwnerName"));
    EdtOwnerName->setEditable(true);
    // By default Enter in an editable combo box adds the typed text to its list; here typed text
    // is a search or a customer's name and must not become an entry.
    EdtOwnerName->setInsertPolicy(QComboBox::NoInsert);
    EdtOwnerName->setMinimumWidth(260);
    btnAddOwner = speedButton(PanCustomer, QStringLiteral("btnAddOwner"), QStringLiteral("+"));
    // Undoes the minimum height of 34 that speedButton sets, so the button does not stretch the
    // row of edits. The small buttons in the money column do the same.
    btnAddOwner->setMinimumHeight(0);
    hc->addWidget(lblCustName);
    hc->addWidget(EdtOwnerCode);
    hc->addWidget(EdtOwnerName, 1);
    hc->addWidget(btnAddOwner);
    hs->addWidget(PanCustomer, 1);
    PanMan = panel(PanSalesData, QStringLiteral("PanMan"));
    auto *hm = new QHBoxLayout(PanMan);
    hm->setContentsMargins(0, 0, 0, 0);
    LblSalesMan = label(PanMan, QStringLiteral("LblSalesMan"), QStringLiteral("Cashier"));
    EdtMan = new TMyEdit(PanMan);
    EdtMan->setObjectName(QStringLiteral("EdtMan"));
    EdtMan->setReadOnly(true);
    EdtMan->setFocusPolicy(Qt::NoFocus);
    EdtMan->setMinimumWidth(180);
    hm->addWidget(LblSalesMan);
    hm->addWidget(EdtMan);
    hs->addWidget(PanMan);
    back->addWidget(PanSalesData);

    // The lines beside the money.
    auto *middle = panel(PanMainBack, QStringLiteral("PanMiddle"));
    auto *hmid = new QHBoxLayout(middle);
    hmid->setContentsMargins(4, 0, 4, 0);
    PanGridItems = panel(middle, QStringLiteral("PanGridItems"));
    auto *gl = new QVBoxLayout(PanGridItems);
    gl->setContentsMargins(0, 0, 0, 0);
    GridItems = new TVStringGrid(PanGridItems);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    gl->addWidget(GridItems, 1);
    PanItemsInfo = panel(PanGridItems, QStringLiteral("PanItemsInfo"));
    auto *hi = new QHBoxLayout(PanItemsInfo);
    hi->setContentsMargins(0, 2, 0, 2);
    LblItemStock = label(PanItemsInfo, QStringLiteral("LblItemStock"), QStringLiteral("Stock"));
    EdtItemStock = new TMyEdit(PanItemsInfo);
    EdtItemStock->setObjectName(QStringLiteral("EdtItemStock"));
    EdtItemStock->setReadOnly(true);
    EdtItemStock->setFocusPolicy(Qt::NoFocus);
    EdtItemStock->setFixedWidth(100);
    EdtItemStock->setText(QStringLiteral("0"));
    LblItemUnitName = label(PanItemsInfo, QStringLiteral("LblItemUnitName"), QString());
    hi->addWidget(LblItemStock);
    hi->addWidget(EdtItemStock);
    hi->addWidget(LblItemUnitName);
    hi->addStretch(1);
    gl->addWidget(PanItemsInfo);
    hmid->addWidget(PanGridItems, 1);

    PanMoney = panel(middle, QStringLiteral("PanMoney"));
    // The money column keeps its width when the window grows; the grid, added with a stretch of 1,
    // takes the rest.
    PanMoney->setFixedWidth(330);
    auto *vm = new QVBoxLayout(PanMoney);
    vm->setContentsMargins(0, 0, 0, 0);
    LblCustomerDue = new TGfxLabel(PanMoney);
    LblCustomerDue->setObjectName(QStringLiteral("LblCustomerDue"));
    LblCustomerDue->SetFillStyle(Qt::SolidPattern);
    LblCustomerDue->SetFillColor(Qt::black);
    LblCustomerDue->SetHasBorder(true);
    LblCustomerDue->SetShadow(true);
    LblCustomerDue->SetShadowColor(QColor(192, 192, 192));
    LblCustomerDue->SetAlignment(Qt::AlignHCenter);
    LblCustomerDue->SetLayout(tlCenter);
    {
        QPalette p = LblCustomerDue->palette();
        p.setColor(QPalette::WindowText, QColor(0, 255, 0));
        LblCustomerDue->setPalette(p);
        QFont f = LblCustomerDue->font();
        f.setPointSize(26);
        f.setBold(true);
        LblCustomerDue->setFont(f);
    }
    LblCustomerDue->setFixedHeight(64);
    LblCustomerDue->SetCaption(QStringLiteral("0"));
    vm->addWidget(LblCustomerDue);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Read once, when the window is built. The two discount fields do not use it and always take
    // three decimals.
    const int d = moneyDigits();
    int row = 0;
    // The label comes in as a reference to the member pointer, so the call both creates the label
    // and fills the member. A single field spans columns 1 and 2, while a pair takes one column
    // each. The row counter moves on at the end, so the order of the calls is the order on screen.
    auto addRow = [&](QLabel *&Lbl, const QString &LblName, const QString &Text, QWidget *W1, QWidget *W2 = nullptr) {
        Lbl = label(PanMoney, LblName, Text);
        grid->addWidget(Lbl, row, 0);
        if (W2) {
            grid->addWidget(W1, row, 1);
            grid->addWidget(W2, row, 2);
        } else {
            grid->addWidget(W1, row, 1, 1, 2);
        }
        ++row;
    };
    EdtItemTotals = money(PanMoney, QStringLiteral("EdtItemTotals"), true, d);
    addRow(LblItemTotals, QStringLiteral("LblItemTotals"), QStringLiteral("Total"), EdtItemTotals);
    EdtDiscount = money(PanMoney, QStringLiteral("EdtDiscount"), false, 3);
    EdtDiscountP = money(PanMoney, QStringLiteral("EdtDiscountP"), false, 3);
    EdtDiscountP->setFixedWidth(70);
    addRow(LblDiscount, QStringLiteral("LblDiscount"), QStringLiteral("Discount"), EdtDiscount, EdtDiscountP);
    LblPecent = label(PanMoney, QStringLiteral("LblPecent"), QStringLiteral("%"));
    // addRow has already moved on: the discount went into row 1 and the counter now stands at 2,
    // so row - 1 puts the percent sign beside the discount.
    grid->addWidget(LblPecent, row - 1, 3);
    EdtItemsNet = money(PanMoney, QStringLiteral("EdtItemsNet"), true, d);
    addRow(LblItemsNet, QStringLiteral("LblItemsNet"), QStringLiteral("Net"), EdtItemsNet);
    EdtTruncDiscount = money(PanMoney, QStringLiteral("EdtTruncDiscount"), true, d);
    BtnRoundup = speedButton(PanMoney, QStringLiteral("BtnRoundup"), QStringLiteral("..."));
    BtnRoundup->setMinimumHeight(0);
    addRow(LblTruncDiscount, QStringLiteral("LblTruncDiscount"), QStringLiteral("Rounding"), EdtTruncDiscount,
           BtnRoundup);
    EdtVat = money(PanMoney, QStringLiteral("EdtVat"), true, d);
    addRow(LblVat, QStringLiteral("LblVat"), QStringLiteral("VAT"), EdtVat);
    EdtCustDue = money(PanMoney, QStringLiteral("EdtCustDue"), true, d);
    addRow(LblCustDue, QStringLiteral("LblCustDue"), QStringLiteral("Due"), EdtCustDue);
    EdtPaidCash = money(PanMoney, QStringLiteral("EdtPaidCash"), false, d);
    addRow(LblPaidCash, QStringLiteral("LblPaidCash"), QStringLiteral("Cash"), EdtPaidCash);
    EdtPaidNet = money(PanMoney, QStringLiteral("EdtPaidNet"), false, d);
    addRow(LblPaidNet, QStringLiteral("LblPaidNet"), QStringLiteral("Card"), EdtPaidNet);
    EdtPaid = money(PanMoney, QStringLiteral("EdtPaid"), true, d);
    // Read-only and no tab stop, yet the discount's Enter lands on it.
    EdtPaid->setFocusPolicy(Qt::ClickFocus);
    btnShowPayments = speedButton(PanMoney, QStringLiteral("btnShowPayments"), QStringLiteral("..."));
    btnShowPayments->setMinimumHeight(0);
    addRow(LblPaid, QStringLiteral("LblPaid"), QStringLiteral("Paid"), EdtPaid, btnShowPayments);
    EdtRecived = money(PanMoney, QStringLiteral("EdtRecived"), false, d);
    addRow(LblRecived, QStringLiteral("LblRecived"), QStringLiteral("Received"), EdtRecived);
    EdtReturned = money(PanMoney, QStringLiteral("EdtReturned"), true, d);
    addRow(LblReturned, QStringLiteral("LblReturned"), QStringLiteral("Change"), EdtReturned);
    grid->setColumnStretch(1, 1);
    vm->addLayout(grid);
    vm->addStretch(1);
    hmid->addWidget(PanMoney);
    back->addWidget(middle, 1);

    // The keys of the sale and the held-invoice slots.
    PanButtons = panel(PanMainBack, QStringLiteral("PanButtons"));
    auto *hb = new QHBoxLayout(PanButtons);
    hb->setContentsMargins(4, 2, 4, 2);
    btnF4 = speedButton(PanButtons, QStringLiteral("btnF4"), QStringLiteral("Cash+Remain F4"));
    btnF5 = speedButton(PanButtons, QStringLiteral("btnF5"), QStringLiteral("Save Cash F5"));
    btnF6 = speedButton(PanButtons, QStringLiteral("btnF6"), QStringLiteral("Save Net. F6 "));
    BtnF7 = speedButton(PanButtons, QStringLiteral("BtnF7"), QStringLiteral("Preview F7"));
    BtnF8 = speedButton(PanButtons, QStringLiteral("BtnF8"), QStringLiteral("Print F8"));
    btnSuspend = speedButton(PanButtons, QStringLiteral("btnSuspend"), QStringLiteral("Hold"));
    for (QToolButton *b : {btnF4, btnF5, btnF6, BtnF7, BtnF8, btnSuspend})
        hb->addWidget(b);
    hb->addStretch(1);
    // The names run from btnRetrive1 to btnRetrive6, and btnSuspendClick counts the same range, so
    // the number of slots has to change in both places, together with its limit of held invoices.
    for (int i = 0; i < 6; ++i) {
        QToolButton *b = speedButton(PanButtons, QStringLiteral("btnRetrive%1").arg(i + 1), QString::number(i + 1));
        b->setFixedWidth(40);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        btnRetrive[size_t(i)] = b;
        // Gives the slot its free key and colour before it is first shown.
        SetSlot(b, 0);
        hb->addWidget(b);
        // The button is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(b, &QToolButton::clicked, this, [this, b] { btnRetriveClick(b); });
    }
    back->addWidget(PanButtons);

    connect(btnF4, &QToolButton::clicked, this, [this] { btnF4Click(); });
    connect(btnF5, &QToolButton::clicked, this, [this] { btnF5Click(); });
    connect(btnF6, &QToolButton::clicked, this, [this] { btnF6Click(); });
    connect(BtnF7, &QToolButton::clicked, this, [this] { DoPrintPreview(); });
    connect(BtnF8, &QToolButton::clicked, this, [this] { DoSilentPrint(); });
    connect(btnSuspend, &QToolButton::clicked, this, [this] { btnSuspendClick(); });
    connect(btnShowPayments, &QToolButton::clicked, this, [this] { btnShowPaymentsClick(); });
    connect(BtnRoundup, &QToolButton::clicked, this, [this] { BtnRoundupClick(); });
    connect(btnAddOwner, &QToolButton::clicked, this, [this] { btnAddOwnerClick(); });
    EdtRecived->OnChange = [this](QObject *) { EdtRecivedChange(); };

    // The combo box's inner line edit is watched as well, since the keyboard events of an editable
    // combo box can arrive there. GridItems is not in this list; MyCreate adds it once the grid
    // manager exists.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtOwnerCode, EdtOwnerName, EdtOwnerName->lineEdit(),
                                                       EdtDiscount, EdtDiscountP, EdtPaidCash, EdtPaidNet, EdtPaid})
        w->installEventFilter(this);

    // Installed before the line editors attach, which then call it after their own check.
    GridItems->OnValidateEditor = [this](QObject *, QWidget *Editor, int ACol, int, bool &Done) {
        GridItemsValidateEditor(Editor, ACol, Done);
    };
}

TSale_FormPOS::~TSale_FormPOS() = default;

// Reads the amount from the text and not through a floating-point number. Local digits become
// Latin ones and thousands commas are dropped, so "1,250.50" gives 1250.50. Text that cannot be
// read counts as zero, so callers cannot tell it from a typed 0.
Money TSale_FormPOS::EditMoney(const TMyFloatEdit *Edit)
{
    bool ok = false;
    const Money m = Money::fromString(TMyCustomEdit::LatinDigits(Edit->text()).remove(QLatin1Char(',')).trimmed(), &ok);
    return ok ? m : Money();
}

// A null button and a button never given a key both answer 0, which is the mark of a free slot
// throughout.
quint32 TSale_FormPOS::SlotKey(const QToolButton *Slot)
{
    return Slot ? Slot->property("Tag").toUInt() : 0;
}

// The reverse of ColorFromWinColor: red goes back into the lowest byte, so red 0, green 128, blue
// 255 gives 0x00FF8000. A null slot gives 0, the same value as black.
quint32 TSale_FormPOS::SlotColor(const QToolButton *Slot)
{
    if (!Slot)
        return 0;
    const QColor c = Slot->palette().color(QPalette::ButtonText);
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Key and colour are changed together here, so a slot's look always follows its key. Change a slot
// through this method and not through the property alone.
void TSale_FormPOS::SetSlot(QToolButton *Slot, quint32 Key)
{
    Slot->setProperty("Tag", Key);
    QPalette p = Slot->palette();
    p.setColor(QPalette::ButtonText, SlotQColor(Key != 0));
    Slot->setPalette(p);
}

// The plain window has no grid manager, so no column stands for a field and
// GridItemsValidateEditor leaves every cell alone. The derived window overrides this with the
// manager's mapping.
int TSale_FormPOS::GridFieldOfCol(int Col) const
{
    Q_UNUSED(Col);
    return -1;
}

// ---- keys and payments

void TSale_FormPOS::btnF4Click()
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd || GetReadOnly())
        return;
    // F4 books the payment but does not save; the cashier goes on to type the cash handed over,
    // and the old amount is selected so that typing replaces it.
    sd->SimplePaymentCash();
    if (TryFocus(EdtRecived))
        EdtRecived->selectAll();
}

// The common path of F5 and F6, and its order matters: first the cell being typed, then the check
// for a kept stored invoice, then the check of the cash, and only then the booking and the save.
// Each early return before the booking leaves the payments unchanged.
void TSale_FormPOS::PayAndSave(bool Card)
{
    // The payment is worked out for the sale as the cell still being typed makes it: the
    // save would take the typed quantity only after the amount paid was booked.
    if (!TakeTypedCells())
        return;
    // A stored invoice the zakat rule keeps: the save says so, and its payments stay as they are.
    if (TSaleDoc *d = GetPOSDoc(); d && d->DocId() > 0 && ZakatRuleApplies()) {
        DoSaveDoc();
        return;
    }
    TDocSalesData *sd = GetDocSalesData();
    if (!sd || GetReadOnly())
        return;
    // Cash typed as handed over that does not cover the cash part of the sale (what a card
    // or another payment typed does not pay): nothing is booked or saved.
    if (!Card && RefuseShortCash(sd->CashPartDue()))
        return;
    // The cash branch only fills up what the other payments leave, so a part already entered as
    // card stays in place.
    if (Card)
        sd->SimplePaymentNet();
    else
        sd->PayRestInCash();
    DoSaveDoc();
    // A new invoice after the save: the cashier goes on scanning.
    if (TSaleDoc *d = GetPOSDoc(); d && d->DocId() == 0)
        TryFocus(GridItems);
}

// Answers true when it has refused, and the caller must then stop. With 50 due in cash and 40
// typed, it warns of the missing 10 and returns true; with nothing typed, or with 50 or more, it
// returns false and shows nothing.
bool TSale_FormPOS::RefuseShortCash(Money Cash)
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd)
        return false;
    // No amount typed is the cash handed over exactly; one below the cash booked would count
    // in the till money that was never handed over.
    const Money recived = sd->CashRecived();
    if (recived <= Money() || recived >= Cash)
        return false;
    const QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("PosCashShort"))
                                       : QStringLiteral("PosCashShort");
    // The shortfall replaces the text's %s. Without the application helper the text key itself is
    // shown, and as it has no %s, the message comes without the amount.
    MsgBox(QString(text).replace(QLatin1String("%s"), MoneyFmt(Cash - recived)), {msbOk}, msiWarning);
    if (EdtRecived && TryFocus(EdtRecived))
        EdtRecived->selectAll();
    return true;
}

void TSale_FormPOS::btnF5Click()
{
    PayAndSave(false);
}

void TSale_FormPOS::btnF6Click()
{
    PayAndSave(true);
}

// The change is worked out only when the dialog answers true, so a call that answers false leaves
// the header as it was. A read-only invoice does not open the dialog at all.
void TSale_FormPOS::btnShowPaymentsClick()
{
    // The cash typed as handed over shows its change at once.
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly() && m->ShowEditDlgPayments())
        if (TDocSalesData *sd = GetDocSalesData())
            sd->CashBeyondDueAsChange();
}

void TSale_FormPOS::BtnRoundupClick()
{
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->DoManualFracDiscount();
}

void TSale_FormPOS::btnAddOwnerClick()
{
    // The dialog is handed over together with its ownership, so nothing here has to free it.
    if (TSaleModule *m = SaleModule(); m && !GetReadOnly())
        m->AddNewDocOwner(std::make_unique<TAddDocCustomerDialog>());
}

void TSale_FormPOS::EdtPaidDblClick()
{
    // Serves a double click on the paid total and on the cash part alike. Unlike F5 it neither
    // checks the cash handed over nor saves.
    if (TDocSalesData *sd = GetDocSalesData(); sd && !GetReadOnly())
        sd->SimplePaymentCash();
}

void TSale_FormPOS::EdtPaidNetDblClick()
{
    if (TDocSalesData *sd = GetDocSalesData(); sd && !GetReadOnly())
        sd->SimplePaymentNet();
}

void TSale_FormPOS::EdtPaidExit()
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd || GetReadOnly())
        return;
    const Money v = EditMoney(EdtPaid);
    // While the payments button is showing, the total may be made up of several payments, so
    // leaving the field with 80 in it books nothing and only a zero is passed on. With the button
    // hidden the amount is booked as cash as it stands.
    if (!btnShowPayments->isVisible() || v == Money())
        sd->DoSimplePaymentCash(v);
}

void TSale_FormPOS::EdtPaidPartExit(bool Card)
{
    TMyFloatEdit *edit = Card ? EdtPaidNet : EdtPaidCash;
    TDocSalesData *sd = GetDocSalesData();
    // Only what the cashier typed is booked: passing through the box books nothing.
    if (!sd || GetReadOnly() || !edit->isModified())
        return;
    // Cleared before the booking, because Enter calls this method and then moves the focus, and
    // that sends FocusOut, which calls it again. The second call finds the field unmodified and
    // returns, so an amount is booked once.
    edit->setModified(false);
    Money v = EditMoney(edit);
    // A negative amount is booked as zero.
    if (v < Money())
        v = Money();
    TDocPayments *p = sd->Payments();
    if (!p)
        return;
    // The card typed stays as typed and the rest of the sale is cash; a cash amount typed
    // leaves the card as it is.
    if (Card) {
        // The card amount must be stored before the cash is worked out from it: on a sale of 100
        // with 30 typed as card, 70 is left for cash. The other way round, the cash would be based
        // on the old card amount.
        p->SetValueById(pmtCards, v);
        sd->PayRestInCash();
    } else {
        p->SetValueById(pmtCash, v);
    }
    // The fields are written back from the header, so a corrected or recalculated amount replaces
    // the typed text.
    PutPaidParts();
}

// Refreshes just the four payment figures, without the customer, discount and total fields that
// PutData also writes. It has no focus check, so the field being left is rewritten too.
void TSale_FormPOS::PutPaidParts()
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd)
        return;
    EdtPaid->SetValue(sd->TillPaid().toDouble());
    EdtPaidCash->SetValue(sd->TillPaidCash().toDouble());
    EdtPaidNet->SetValue(sd->PaidNet().toDouble());
    EdtReturned->SetValue(sd->TillChange().toDouble());
}

void TSale_FormPOS::EdtRecivedChange()
{
    TDocSalesData *sd = GetDocSalesData();
    if (!sd || GetReadOnly())
        return;
    // The header must have the amount before the figures below are read from it. It also keeps
    // PutData from disturbing the typing: that method compares the field with the header and
    // rewrites it only when they differ.
    sd->SetCashRecived(EditMoney(EdtRecived));
    // Typed before the sale is paid: the cash pays what the other payments leave, as F5
    // books it.
    EdtPaid->SetValue(sd->TillPaid().toDouble());
    EdtPaidCash->SetValue(sd->TillPaidCash().toDouble());
    EdtReturned->SetValue(sd->TillChange().toDouble());
}

// ---- discount

void TSale_FormPOS::EdtDiscountExit()
{
    TDocSalesData *sd = GetDocSalesData();
    // ReArrangeControls makes the field read-only when the document takes no discount on its
    // total. Without this check, merely leaving the field would write its content over the
    // header's discount.
    if (sd && !EdtDiscount->isReadOnly() && !GetReadOnly())
        sd->SetItemsDiscount(EditMoney(EdtDiscount));
}

void TSale_FormPOS::EdtDiscountPExit()
{
    TDocSalesData *sd = GetDocSalesData();
    // The percentage is read with the same parser as an amount, so local digits and decimals work
    // here too. The amount field is left alone; it follows when PutData runs.
    if (sd && !EdtDiscountP->isReadOnly() && !GetReadOnly())
        sd->ApplyDiscountPercent(EditMoney(EdtDiscountP));
}

void TSale_FormPOS::EdtDiscountDblClick()
{
    TDocSalesData *sd = GetDocSalesData();
    if (sd && !EdtDiscount->isReadOnly() && !GetReadOnly())
        sd->UseCustomerDiscount();
}

void TSale_FormPOS::EdtDiscountKeyUp(int Key)
{
    // The Enter that left an empty code cell arrives here too: it applies nothing.
    if (FCommingFromGrid) {
        // Cleared at the first key released, whichever it is, so a single key-up is swallowed and
        // the next Enter applies the discount as usual.
        FCommingFromGrid = false;
        return;
    }
    if (isEnter(Key)) {
        EdtDiscountExit();
        TryFocus(EdtPaid);
    } else if (Key == Qt::Key_Space) {
        EdtDiscountDblClick();
    }
}

// Needs no FCommingFromGrid check, because leaving an empty code cell sends the focus to the
// amount field and not to this one. Space asks for the customer's discount in both fields.
void TSale_FormPOS::EdtDiscountPKeyUp(int Key)
{
    if (isEnter(Key)) {
        EdtDiscountPExit();
        TryFocus(EdtPaid);
    } else if (Key == Qt::Key_Space) {
        EdtDiscountDblClick();
    }
}

void TSale_FormPOS::EdtPaidCashKeyUp(int Key)
{
    // Space takes the whole route of F5, saving included, while Enter books only the typed part
    // and moves on to the cash handed over.
    if (Key == Qt::Key_Space) {
        btnF5Click();
    } else if (isEnter(Key)) {
        EdtPaidPartExit(false);
        if (TryFocus(EdtRecived))
            EdtRecived->selectAll();
    }
}

void TSale_FormPOS::EdtPaidNetKeyUp(int Key)
{
    if (Key == Qt::Key_Space) {
        btnF6Click();
    } else if (isEnter(Key)) {
        // The card typed: the cashier goes on to the cash handed over for the rest.
        EdtPaidPartExit(true);
        if (TryFocus(EdtRecived))
            EdtRecived->selectAll();
    }
}

// ---- customer

void TSale_FormPOS::EdtOwnerCodeKeyUp(int Key)
{
    TSaleModule *m = SaleModule();
    TSaleDoc *d = GetPOSDoc();
    TDocSalesData *sd = GetDocSalesData();
    if (!isEnter(Key) || !m || !d || !sd || GetReadOnly())
        return;
    // An invoice made from another document keeps that document's customer.
    if (d->Data() && d->Data()->OtherDocId() != 0)
        return;
    // The old name goes before the search, so an unknown code does not stand beside the name of
    // the previous customer.
    EdtOwnerName->setEditText(QString());
    const QString code = EdtOwnerCode->text().trimmed();
    // Enter on an empty code means the cashier wants to find the customer by name.
    if (code.isEmpty()) {
        EdtOwnerName->setFocus();
        return;
    }
    if (m->FindOwnerByCode(code)) {
        GridItems->setEnabled(true);
        // The default customer still needs a name, so the name box comes next with its text
        // selected for overtyping. For another customer the cashier goes straight to the lines.
        if (sd->CustId() == d->GetDefaultCustId()) {
            EdtOwnerName->setFocus();
            if (EdtOwnerName->lineEdit())
                EdtOwnerName->lineEdit()->selectAll();
        } else {
            GridItems->setFocus();
        }
    } else {
        // No lines until a known code is given.
        GridItems->setEnabled(false);
        // The wrong code is selected so that the next one typed replaces it. The lines stay locked
        // until a known code is entered or OnDocLoad enables them again.
        EdtOwnerCode->selectAll();
    }
}

void TSale_FormPOS::EdtOwnerNameExit()
{
    TSaleDoc *d = GetPOSDoc();
    TDocSalesData *sd = GetDocSalesData();
    // For a customer other than the default one, the text in the box is a means of searching and
    // must not rename the customer on the invoice.
    if (!d || !sd || GetReadOnly() || sd->CustId() != d->GetDefaultCustId())
        return;
    // The cash customer carries the name the cashier typed.
    const QString name = EdtOwnerName->currentText().trimmed();
    // An empty or unchanged name is not written, so passing through the box changes nothing.
    if (!name.isEmpty() && name != sd->GetCustName())
        sd->SetCustName(name);
}

// ---- held invoices

void TSale_FormPOS::btnSuspendClick()
{
    TSaleModule *m = SaleModule();
    TSaleDoc *d = GetPOSDoc();
    TDocParkingList *held = m ? m->DocParkingList() : nullptr;
    // There are six slot buttons, so a seventh held invoice would have no button to bring it back.
    // An unmodified invoice has nothing worth holding.
    if (!held || !d || GetReadOnly() || !d->Modified() || held->Count() >= 6)
        return;
    // The key identifies the held invoice from here on. A key of 0 means nothing was held, and
    // since 0 also marks a free slot it must not be stored in one.
    const quint32 key = held->Put(d);
    if (key == 0)
        return;
    for (int i = 1; i <= 6; ++i) {
        auto *slot = findChild<QToolButton *>(QStringLiteral("btnRetrive%1").arg(i),
                                              Qt::FindChildrenRecursively);
        if (!slot) {
            // findChild compares names case by case, so this second search accepts a button whose
            // name differs only in capitals.
            for (QToolButton *b : findChildren<QToolButton *>())
                if (b->objectName().compare(QStringLiteral("BtnRetrive%1").arg(i), Qt::CaseInsensitive) == 0) {
                    slot = b;
                    break;
                }
        }
        // The lowest free slot is taken: with slots 1 and 3 occupied, the invoice goes to slot 2.
        // The break keeps the key from being put into further slots.
        if (slot && SlotKey(slot) == 0) {
            SetSlot(slot, key);
            break;
        }
    }
    RefreshGrid();
    if (GridItems->RowCount() > 1)
        GridItems->SetRow(1);
}

void TSale_FormPOS::btnRetriveClick(QToolButton *Slot)
{
    TSaleModule *m = SaleModule();
    TSaleDoc *d = GetPOSDoc();
    TDocParkingList *held = m ? m->DocParkingList() : nullptr;
    const quint32 key = SlotKey(Slot);
    if (key == 0 || !held || !d || GetReadOnly())
        return;
    // The slot is freed only after the invoice has come back. Clearing it earlier would lose the
    // key, and with it this button's way to the held invoice, if Get refused.
    if (!held->Get(key, d))
        return;
    SetSlot(Slot, 0);
    RefreshGrid();
}

// ---- the lines

void TSale_FormPOS::GridItemsValidateEditor(QWidget *Editor, int ACol, bool &Done)
{
    // Only the cell of field 2 is of interest; the others keep the result of their own check.
    if (GridFieldOfCol(ACol) != 2)
        return;
    QString text;
    // A cell can be edited in a line edit or in a combo box. With another kind of editor the
    // method leaves Done as it found it.
    if (auto *e = qobject_cast<QLineEdit *>(Editor))
        text = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(Editor))
        text = c->currentText();
    else
        return;
    if (!text.trimmed().isEmpty())
        return;
    // An empty code cell means the lines are finished and the payment follows. The cell is refused
    // and its editor closed before the focus moves away.
    Done = false;
    GridItems->HideEditor();
    // The key-up of this Enter arrives in the field that takes the focus now.
    FCommingFromGrid = TryFocus(EdtDiscount);
    // The discount may be unable to take the focus, for instance when the document type hides it;
    // then the cash field is next. The flag is false in that case, so no later key in the discount
    // field is swallowed by mistake.
    if (!FCommingFromGrid)
        TryFocus(EdtPaidCash);
}

void TSale_FormPOS::FormActivate()
{
    TryFocus(GridItems);
}

void TSale_FormPOS::changeEvent(QEvent *e)
{
    TSale_BaseDocForm::changeEvent(e);
    // The main window coming back (a question answered, another program left) gives the
    // till the keyboard only when the till is the window in front of the work area: another
    // window's typing must not go into the till, nor the till come up over that window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && InFrontOfArea())
        FormActivate();
}

bool TSale_FormPOS::InFrontOfArea() const
{
    QMdiSubWindow *frame = MdiFrame();
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    // Outside a work area the till is a window of its own, and no sibling window can lie over it.
    if (!area)
        return true;
    if (QMdiSubWindow *active = area->activeSubWindow())
        return active == frame;
    // The area may have no active window at the moment the main window comes back, so the stacking
    // order decides. Qt lists it from bottom to top, which makes the last one the window in front.
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    return !stack.isEmpty() && stack.last() == frame;
}

// The handlers run before the watched control sees the event. Apart from Space in the payment
// fields, events then go on to the base filter, so the controls keep their normal behaviour.
bool TSale_FormPOS::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        // A key held down can send repeated releases. Without this test, holding Space in a
        // payment field could pay and save several times.
        if (static_cast<QKeyEvent *>(Event)->isAutoRepeat())
            break;
        if (Watched == EdtOwnerCode)
            EdtOwnerCodeKeyUp(key);
        else if (Watched == EdtDiscount)
            EdtDiscountKeyUp(key);
        else if (Watched == EdtDiscountP)
            EdtDiscountPKeyUp(key);
        else if (Watched == EdtPaidCash)
            EdtPaidCashKeyUp(key);
        else if (Watched == EdtPaidNet)
            EdtPaidNetKeyUp(key);
        break;
    }
    case QEvent::KeyPress: {
        // Space in the payment edits acts as F5 or F6 at its release; it types nothing.
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Space && (Watched == EdtPaidCash || Watched == EdtPaidNet))
            return true;
        break;
    }
    case QEvent::Resize:
        // The columns follow the grid's own width (it changes after the window's).
        if (Watched == GridItems)
            RefreshColumns();
        break;
    case QEvent::FocusIn:
        // The selection is queued because a mouse click sets the cursor after the focus arrives,
        // which would undo a selection made at once. The guarded pointer covers a field destroyed
        // before the queued call runs.
        if (Watched == EdtDiscount || Watched == EdtDiscountP || Watched == EdtPaid || Watched == EdtPaidCash
            || Watched == EdtPaidNet)
            QMetaObject::invokeMethod(
                static_cast<QLineEdit *>(Watched), [w = QPointer<QLineEdit>(static_cast<QLineEdit *>(Watched))] {
                    if (w)
                        w->selectAll();
                },
                Qt::QueuedConnection);
        break;
    // What was typed is applied on leaving a field. Qt also sends this event when the window loses
    // activation, so the handlers can run while the cashier is still in the middle of a field and
    // have to tolerate repeated calls.
    case QEvent::FocusOut:
        if (Watched == EdtOwnerName || Watched == EdtOwnerName->lineEdit())
            EdtOwnerNameExit();
        else if (Watched == EdtDiscount)
            EdtDiscountExit();
        else if (Watched == EdtDiscountP)
            EdtDiscountPExit();
        else if (Watched == EdtPaid)
            EdtPaidExit();
        else if (Watched == EdtPaidCash)
            EdtPaidPartExit(false);
        else if (Watched == EdtPaidNet)
            EdtPaidPartExit(true);
        break;
    case QEvent::MouseButtonDblClick:
        if (Watched == EdtDiscount || Watched == EdtDiscountP)
            EdtDiscountDblClick();
        else if (Watched == EdtPaid || Watched == EdtPaidCash)
            EdtPaidDblClick();
        else if (Watched == EdtPaidNet)
            EdtPaidNetDblClick();
        break;
    default:
        break;
    }
    return TSale_BaseDocForm::eventFilter(Watched, Event);
}

void TSale_FormPOS::OpenForExternal(TDocOpener *Opener)
{
    TSale_BaseDocForm::OpenForExternal(Opener);
    // Only an opener from the stores carries a detail number; for other openers the base has done
    // all there is to do.
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(Opener);
    const quint32 detId = stores ? stores->DetId() : 0;
    TSaleDoc *d = GetPOSDoc();
    if (detId == 0 || !d || !d->Items())
        return;
    for (int i = 0; i < d->Items()->Count(); ++i)
        if (d->Items()->Items(i)->DetId() == detId) {
            // The row count must match the newly opened document before a row is chosen.
            RefreshGrid();
            // Item indexes start below the heading rows: with one fixed row, item 0 is in row 1.
            const int row = i + GridItems->FixedRows();
            GridItems->SetTopRow(row);
            GridItems->SetRow(row);
            return;
        }
}

void TSale_FormPOS::NotifyModuleForExternalDoc()
{
    TOpenDocList *openers = TOpenDocList::Instance();
    TDocOpener *opener = openers ? openers->LastOpener() : nullptr;
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(opener);
    // The module is told about an opener of either kind, with 0 as the store when the opener has
    // none.
    if (FModule && opener)
        FModule->SetAsExternalDoc(opener->DocId(), stores ? quint32(stores->StoreId()) : 0);
}

// ---------------------------------------------------------------- with the managers

TSale_FormBasePOS::TSale_FormBasePOS(QWidget *AOwner) : TSale_FormPOS(AOwner) {}

namespace {

// Differs from TSaleModule only in the document it creates. GetModuleClass hands out a factory for
// this module, and that is how the window comes to work on a TSaleDocPOS.
class TSalePOSModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TSaleDocPOS>(this, DocType); }
};

} // namespace

TDocModuleClass TSale_FormBasePOS::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TSalePOSModule>(Type); };
}

TSale_FormBasePOS::~TSale_FormBasePOS()
{
    // Everything that can call back into the window goes first: the key watcher, then the module's
    // listener. The managers follow while the controls they point to are still alive, since child
    // widgets are destroyed only later, by the base destructor.
    FLastSaleWatch.reset();
    if (FModule)
        FModule->NotifyListner().RemoveListner(this);
    FOwnerSearchList.reset();
    FGridManager.reset();
    FDataManager.reset();
}

void TSale_FormBasePOS::MyCreate()
{
    // The document window's steps, the zakat rule's delete button and the window's texts.
    TSale_FormPOS::MyCreate();
    // The controls have to be handed over before PutData can fill them. The customer's code is
    // named as the stop that follows the header fields.
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->SetWorkControls(CmbFlags, EdtNotes, EdtDocPaperNo, EdtDocNo, EdtDocDate, EdtDocDateH);
    FDataManager->SetNextControl(EdtOwnerCode);
    FDataManager->PutData();

    // Without a sales module there is no grid manager or customer search, and for that reason the
    // methods below test these pointers each time.
    if (auto *sm = SaleModule()) {
        FGridManager = TItemsGridManager::Make<TSalePurchGridManager>(sm, GridItems);
        FGridManager->SetStockControl(EdtItemStock);
        FGridManager->SetDisplayFields(SalesDisplayFlds);
        FGridManager->SetEditFields(SalesEditFlds);
        // The member is held as the general manager type, while the price hint exists only on the
        // sales one.
        if (auto *g = dynamic_cast<TSalePurchGridManager *>(FGridManager.get()))
            g->SetShowPriceHint(TradeIsSet(QStringLiteral("POS_PricHint")));
        FOwnerSearchList = sm->CreateOwnerSearchList();
        if (FOwnerSearchList) {
            FOwnerSearchList->SetLang(FLang);
            FOwnerSearchList->UseComboBox(EdtOwnerName);
        }
    }
    // Watched from here on because a resize of the grid leads to FitGridCols, which needs the
    // manager created above.
    GridItems->installEventFilter(this);
    // Visibility and read-only state are settled first, then the values go in, and the columns are
    // fitted last.
    ReArrangeControls();
    PutData();
    FormResize();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSale_FormBasePOS::ReArrangeControls()
{
    SetButtonVisible(BtnImport, false);
    SetButtonVisible(btnImportChildren, false);
    TSaleDoc *d = GetPOSDoc();
    TDocRecOptions o;
    if (d)
        d->GetDocOptions(o);
    PanMan->setVisible(o.ShowMan);
    PanCustomer->setVisible(o.ShowCust);
    // With neither the cashier nor the customer shown, the whole row goes and leaves no empty
    // strip.
    PanSalesData->setVisible(o.ShowMan || o.ShowCust);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtDiscount, EdtDiscountP, LblDiscount, LblPecent,
                                                       EdtItemsNet, LblItemsNet})
        w->setVisible(o.ShowDiscount);
    // A document that takes no discount on its total still shows the figures but locks them. The
    // discount handlers rely on this read-only state.
    const bool onTotal = d && d->DiscountOnTotal();
    EdtDiscount->setReadOnly(!onTotal);
    EdtDiscountP->setReadOnly(!onTotal);
}

void TSale_FormBasePOS::PutData()
{
    TSaleDoc *d = GetPOSDoc();
    TDocSalesData *sd = GetDocSalesData();
    if (!d || !sd || !EdtMan)
        return;
    TCacheSalesMan *man = sd->Man();
    EdtMan->setText(man ? man->GetAL(FLang) : QString());
    EdtOwnerCode->setText(sd->GetCustCode());
    // The header can change while the cashier is typing, and writing here would wipe out a
    // half-typed name. The two discount fields below are spared for the same reason.
    if (!EdtOwnerName->hasFocus())
        EdtOwnerName->setEditText(sd->GetCustName());
    EdtItemTotals->SetValue(sd->ItemsTotal().toDouble());
    if (!EdtDiscount->hasFocus())
        EdtDiscount->SetValue(sd->ItemsDiscount().toDouble());
    if (!EdtDiscountP->hasFocus())
        EdtDiscountP->SetValue(sd->DiscountPercent().toDouble());
    EdtItemsNet->SetValue(sd->ItemsNet().toDouble());
    EdtTruncDiscount->SetValue(sd->FractionDiscount().toDouble());
    EdtVat->SetValue(sd->GetDocVAT().toDouble());
    EdtCustDue->SetValue(sd->GetDocNet().toDouble());
    // Copied from the edit's text, so both show the same format. It is replaced further down while
    // the change of the last sale is on show.
    LblCustomerDue->SetCaption(EdtCustDue->text());
    EdtPaid->SetValue(sd->TillPaid().toDouble());
    EdtPaidCash->SetValue(sd->TillPaidCash().toDouble());
    EdtPaidNet->SetValue(sd->PaidNet().toDouble());
    // A scan after a save starts the next sale: the one saved is shown no more.
    const bool last = ShowsLastSale();
    // During the save the invoice goes through states in which it is not yet the new empty one.
    // Without the FSaving test the record would be dropped before it could be shown.
    if (FLastSale.Shown && !last && !FSaving)
        ForgetLastSale();
    // The new invoice knows nothing of the cash just handled, so while the last sale is shown both
    // figures come from the record.
    const Money recived = last ? FLastSale.Recived : sd->CashRecived();
    // Written only when it differs, so that what the cashier types is left alone.
    if (EditMoney(EdtRecived) != recived)
        EdtRecived->SetValue(recived.toDouble());
    EdtReturned->SetValue((last ? FLastSale.Change : sd->TillChange()).toDouble());
    // The large figure the cashier reads is the change to count out, named so.
    if (last)
        LblCustomerDue->SetCaption(LblReturned->text() + QLatin1Char(' ') + EdtReturned->text());
}

// True only while a record exists and the current invoice is both unsaved and empty. One line
// added, or a stored invoice opened, is enough to end it.
bool TSale_FormBasePOS::ShowsLastSale() const
{
    TSaleDoc *d = GetPOSDoc();
    return FLastSale.Shown && d && d->DocId() == 0 && d->Items() && d->Items()->Count() == 0;
}

void TSale_FormBasePOS::ForgetLastSale()
{
    FLastSale = TLastSale();
    // Not deleted here: the watcher may be the one calling.
    if (FLastSaleWatch) {
        qApp->removeEventFilter(FLastSaleWatch.get());
        // The filter has been taken off already, so no further key reaches the watcher while it
        // waits for deletion. Releasing it first keeps the smart pointer from deleting it at once.
        FLastSaleWatch.release()->deleteLater();
    }
}

namespace {

// Hands every key press of the application to a window, passing the event on untouched.
class TKeyPressWatch : public QObject
{
public:
    explicit TKeyPressWatch(std::function<void(QObject *)> OnKey) : FOnKey(std::move(OnKey)) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress)
            FOnKey(Watched);
        // False lets the key reach its target even though the callback may have rewritten the
        // window.
        return false;
    }

private:
    std::function<void(QObject *)> FOnKey;
};

} // namespace

void TSale_FormBasePOS::LastSaleKey(QObject *Watched)
{
    // The first key the cashier presses in this window after a save (the sale saved was
    // shown until then) shows the new invoice as it is.
    if (!FLastSale.Shown || !Watched->isWidgetType())
        return;
    // An application-wide filter sees events for objects that are not widgets, so the cast is
    // valid only after the test above.
    auto *w = static_cast<QWidget *>(Watched);
    // Keys pressed in other windows, such as a dialog, leave the last sale on show.
    if (w != this && !isAncestorOf(w))
        return;
    // The record has to go first, or PutData would show it again. The selection comes after
    // PutData because writing a value loses it. The key itself is delivered afterwards, so a 5
    // pressed in the cash field replaces the old text and starts the new amount.
    ForgetLastSale();
    PutData();
    // Typed over the cash of the sale saved, the key starts the new amount.
    if (w == EdtRecived)
        EdtRecived->selectAll();
}


// The listener is registered under this window's pointer, the same one the destructor uses to
// remove it.
void TSale_FormBasePOS::AfterSetMoule()
{
    TSale_FormPOS::AfterSetMoule();
    // Every change of the sales header shows the totals again.
    FModule->NotifyListner().Add(
        this, nullptr,
        [this](void *Comp, TDocCompAction) {
            // Notifications come from several parts of the document, so the sender's address is
            // compared with the current sales header and the others are ignored here.
            if (TDocSalesData *sd = GetDocSalesData(); sd && Comp == static_cast<void *>(sd))
                PutData();
        },
        {dcaModify});
}

void TSale_FormBasePOS::OnDocLoad()
{
    TSale_FormPOS::OnDocLoad();
    // An unknown customer code may have locked the lines of the previous document, and the lock
    // must not carry over to this one.
    GridItems->setEnabled(true);
    PutData();
}

void TSale_FormBasePOS::LangChanged()
{
    TSale_FormPOS::LangChanged();
    // The customer's and the cashier's names in the new language.
    TDocSalesData *sd = FModule ? GetDocSalesData() : nullptr;
    if (sd && EdtOwnerName && !EdtOwnerName->hasFocus())
        EdtOwnerName->setEditText(sd->GetCustName());
    if (sd && EdtMan)
        if (TCacheSalesMan *man = sd->Man())
            EdtMan->setText(man->GetAL(FLang));
}

void TSale_FormBasePOS::DoFunctionKey(int Key)
{
    // Keys act on their release; a key held down acts once.
    if (!KeyIsDown) {
        // F4, F5 and F6 end here and do not reach the base. Other keys, and all keys while one is
        // held down, are passed on.
        switch (Key) {
        case VK::F4:
            btnF4Click();
            return;
        case VK::F5:
            btnF5Click();
            return;
        case VK::F1 + 5: // F6
            btnF6Click();
            return;
        // F2 and F3 are stopped on release, so the base does not act on them.
        case VK::F1 + 1: // F2
        case VK::F1 + 2: // F3
            return;
        default:
            break;
        }
    }
    TSale_FormPOS::DoFunctionKey(Key);
}

// One refusal is enough: the texts of a component can be saved only if this window, the data
// manager and the base all agree.
bool TSale_FormBasePOS::CanSaveStrings(QObject *Component) const
{
    if (Component == GridItems)
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Component))
        return false;
    return TSale_FormPOS::CanSaveStrings(Component);
}

void TSale_FormBasePOS::GotoLastChild()
{
    if (FGridManager)
        FGridManager->EditLastRowQty();
}

void TSale_FormBasePOS::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForItem();
}

void TSale_FormBasePOS::DoCancelNewDoc()
{
    TSale_FormPOS::DoCancelNewDoc();
    TryFocus(GridItems);
}

bool TSale_FormBasePOS::DontAskOnCancelNew()
{
    return TradeIsSet(QStringLiteral("Sales_QuickNew"));
}

void TSale_FormBasePOS::DoSaveDoc()
{
    // Ctrl+S and the focusless buttons leave the cursor where it is, so no FocusOut has applied
    // the text yet. The focused discount or name is taken now, before the totals are used.
    QWidget *f = focusWidget();
    if (f == EdtDiscount)
        EdtDiscountExit();
    else if (f == EdtDiscountP)
        EdtDiscountPExit();
    else if (f == EdtOwnerName || f == EdtOwnerName->lineEdit())
        EdtOwnerNameExit();
    // The till keeps what the sale comes to: cash handed over beyond it went back as change
    // (a stored invoice the zakat rule keeps keeps its payments).
    TSaleDoc *d = GetPOSDoc();
    TDocSalesData *sd = GetDocSalesData();
    if (sd && d && !GetReadOnly() && !(d->DocId() > 0 && ZakatRuleApplies())) {
        sd->CashBeyondDueAsChange();
        // Booked as cash (F4, the payments) beyond the cash handed over: the sale stays. The
        // card and the other payments are not paid with the cash handed over.
        if (sd->PaidCash() > Money() && RefuseShortCash(sd->PaidCash()))
            return;
    }
    // What the sale comes to as it is saved: the new invoice after it shows its change.
    ForgetLastSale();
    // Recorded before the save, because afterwards the window may hold a new invoice without these
    // amounts. With 50 handed over and a change of 8 the record is true, 50, 8. An empty sale, or
    // one without cash typed, leaves no record.
    if (sd && d && d->Items() && d->Items()->Count() > 0 && sd->CashRecived() > Money())
        FLastSale = {true, sd->CashRecived(), sd->TillChange()};
    FSaving = true;
    try {
        TSale_FormPOS::DoSaveDoc();
    } catch (...) {
        // The flag must not stay set after an exception, or PutData would go on treating the
        // window as saving. The record goes too, as there is no finished sale to show.
        FSaving = false;
        ForgetLastSale();
        throw;
    }
    FSaving = false;
    // A save that failed leaves the invoice as it was: it is shown as it is.
    if (FLastSale.Shown && !ShowsLastSale())
        ForgetLastSale();
    else if (FLastSale.Shown && !FLastSaleWatch) {
        // Installed on the application because the next key may go to whichever control of the
        // window has the focus. The test for an existing watcher keeps it from being installed
        // twice.
        FLastSaleWatch = std::make_unique<TKeyPressWatch>([this](QObject *Watched) { LastSaleKey(Watched); });
        qApp->installEventFilter(FLastSaleWatch.get());
    }
    RefreshGrid();
    PutData();
    // Saved, the next sale starts where the scanner types (Ctrl+S and the toolbar's Save as
    // F5 and F6).
    FocusLinesOfNewSale();
}

void TSale_FormBasePOS::DoNewDoc()
{
    TSale_FormPOS::DoNewDoc();
    FocusLinesOfNewSale();
}

// Acts only on an unsaved invoice without lines, so the cashier's place in a stored or
// half-entered invoice is left alone.
void TSale_FormBasePOS::FocusLinesOfNewSale()
{
    TSaleDoc *d = GetPOSDoc();
    if (d && d->DocId() == 0 && d->Items() && d->Items()->Count() == 0)
        TryFocus(GridItems);
}

void TSale_FormBasePOS::showEvent(QShowEvent *e)
{
    TSale_FormPOS::showEvent(e);
    // Inside the main window's area the window is never activated as a window of its own,
    // and the area gives the keyboard to its first box (the document's number or date),
    // where a scan went into the number: once the area has done so, the keyboard goes to
    // the lines. The area shows the till again behind a window opened over it: the keyboard
    // then stays with that window, which taking it would put behind the till.
    QMetaObject::invokeMethod(
        this,
        [p = QPointer<TSale_FormBasePOS>(this)] {
            // The call is queued, so the window may be gone by the time it runs.
            if (!p)
                return;
            // A till that is not inside a work area skips this test and goes straight to its
            // lines.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(p->parentWidget()))
                if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                    return;
            p->FocusLinesOfNewSale();
        },
        Qt::QueuedConnection);
}

int TSale_FormBasePOS::GridFieldOfCol(int Col) const
{
    return FGridManager ? FGridManager->GridColToFieldIndex(Col) : -1;
}

void TSale_FormBasePOS::RefreshGrid()
{
    if (!FGridManager)
        return;
    // The number of rows is corrected before the repaint, so that the grid draws neither missing
    // nor surplus lines.
    FGridManager->UpdateRowCount();
    GridItems->InvalidateGrid();
}

void TSale_FormBasePOS::FormResize()
{
    // Resize events can arrive before MyCreate has made the manager; they are ignored, and
    // MyCreate fits the columns itself at the end.
    if (FGridManager)
        FGridManager->FitGridCols();
}

// The hook through which the base window's event filter reacts to a change of the grid's own
// width.
void TSale_FormBasePOS::RefreshColumns()
{
    FormResize();
}

void TSale_FormBasePOS::resizeEvent(QResizeEvent *e)
{
    TSale_FormPOS::resizeEvent(e);
    FormResize();
}

// ---------------------------------------------------------------- the windows

void TSale_FrmSalesPOS::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3024;
    ADesignLang = loLatin;
}

TSale_FrmPOSUser::TSale_FrmPOSUser(QWidget *AOwner) : TSale_FormBasePOS(AOwner), FUserType(DocTypeUser) {}

// Uses the same module and form numbers as TSale_FrmSalesPOS, so a change to them in one class has
// to be weighed for the other.
void TSale_FrmPOSUser::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3024;
    ADesignLang = loLatin;
}

// ---------------------------------------------------------------- registration

bool UpgradeSalePOSWindowTexts(TDbObject *Db)
{
    const QString sql = MakeDbPartSql(QStringLiteral("seed/08_trade_pos.sql"));
    // No database or an empty script counts as a failed step, not as one with nothing to do.
    if (!Db || sql.isEmpty())
        return false;
    // Both signs are needed for success: a result that is not negative and no error left on the
    // connection.
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void RegisterSalePOSForms()
{
    // Only registers the step. The function runs later and opens a database object of its own,
    // which closes when the step ends.
    UpgradeSteps::Register(QStringLiteral("TSale_FrmSalesPOS.UpgradeWindowTexts"), [] {
        TDbObject db(WorkDbEngine);
        return UpgradeSalePOSWindowTexts(&db);
    });
    // The two windows go through different registration calls but name the same base form. The
    // quoted names are the keys they are registered under, so renaming a class does not change
    // them.
    RegisterDocFormClass<TSale_FrmSalesPOS>(QStringLiteral("TSale_FrmSalesPOS"), true,
                                            QStringLiteral("TSale_BaseDocForm"));
    RegisterFormClass<TSale_FrmPOSUser>(QStringLiteral("TSale_FrmPOSUser"), true,
                                        QStringLiteral("TSale_BaseDocForm"));
}
