/*
 * Shows the money figures of a sales or purchase document in five groups of rows and passes what
 * the user enters back to the document's sales data. The constructor builds the rows, Arrange
 * picks the ones the document's options call for and fits the height, and PutData copies the
 * figures into the edits. In the other direction eventFilter turns focus loss, double clicks and
 * keys on three edits into handler calls that change the document, while the buttons ask the
 * module for its dialogs. The document is looked up anew on each use and may be absent. FPutting
 * is set during a fill, and the exit handlers do nothing meanwhile.
 */
#include "trade/forms/SaleMoneyPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MyEdit.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

namespace salesmoney {

// Falls back to 2 while there is no application helper. It is read as each edit is built, so edits
// already made keep the number of decimals they got.
int moneyDecimals()
{
    return AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
}

// The layout has no spacing and no margin above or below, so a group is as high as its rows
// together. The height sums in VisibleRowsHeight and FitGroups count on that.
QWidget *group(QWidget *Parent, const QString &Name)
{
    auto *g = new QFrame(Parent);
    g->setObjectName(Name);
    g->setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(0);
    l->setAlignment(Qt::AlignTop);
    g->setLineWidth(0);
    return g;
}

// One row of a group: a caption, an edit and maybe a button.
QWidget *row(QWidget *Group, const QString &Name, const QString &LabelName, const QString &Caption)
{
    // Edits and buttons are appended to the row's layout later, so the order of the calls in the
    // constructor is their order after the caption. The fixed height makes each row count the same
    // in the sums.
    auto *r = new QWidget(Group);
    r->setObjectName(Name);
    r->setFixedHeight(TSaleMoneyPanel::RowHeight);
    auto *l = new QHBoxLayout(r);
    l->setContentsMargins(0, 1, 0, 1);
    l->setSpacing(2);
    auto *lbl = new QLabel(Caption, r);
    lbl->setObjectName(LabelName);
    lbl->setMinimumWidth(70);
    l->addWidget(lbl);
    Group->layout()->addWidget(r);
    return r;
}

TMyFloatEdit *amount(QWidget *Row, const QString &Name, bool ReadOnly = true)
{
    auto *e = new TMyFloatEdit(Row);
    e->setObjectName(Name);
    e->SetFilterType(eftNumFloat);
    e->SetDecimals(moneyDecimals());
    e->SetAlignment(Qt::AlignRight);
    e->setReadOnly(ReadOnly);
    // An edit that cannot be typed in is also skipped by Tab and by clicks. ArrangeDiscount
    // changes the two settings together for the same reason.
    if (ReadOnly)
        e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(80);
    Row->layout()->addWidget(e);
    return e;
}

QToolButton *button(QWidget *Row, const QString &Name, const QString &Caption)
{
    auto *b = new QToolButton(Row);
    b->setObjectName(Name);
    b->setText(Caption);
    // A click leaves the focus in the edit the user was in, so the click itself does not set off
    // that edit's exit handler.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(24);
    Row->layout()->addWidget(b);
    return b;
}

} // namespace salesmoney

TSaleMoneyPanel::TSaleMoneyPanel(QWidget *Parent, bool WithRoundup, std::function<TSalePurchDoc *()> GetDoc)
    : QWidget(Parent), FGetDoc(std::move(GetDoc))
{
    setObjectName(QStringLiteral("PanlSalesMoney"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    PanMoneyLeft = new QWidget(this);
    PanMoneyLeft->setObjectName(QStringLiteral("PanMoneyLeft"));
    outer->addWidget(PanMoneyLeft);
    auto *groups = new QHBoxLayout(PanMoneyLeft);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(3);

    // The rows are all built here whatever the document is, and later only shown or hidden, so
    // their pointers hold for the life of the panel. Only btnRoundup can be null.
    PanItemsTotal = salesmoney::group(PanMoneyLeft, QStringLiteral("PanItemsTotal"));
    PanItemsTot = salesmoney::row(PanItemsTotal, QStringLiteral("PanItemsTot"), QStringLiteral("LblItemTotals"), tr("Total"));
    EdtItemTotals = salesmoney::amount(PanItemsTot, QStringLiteral("EdtItemTotals"));
    PanDiscount = salesmoney::row(PanItemsTotal, QStringLiteral("PanDiscount"), QStringLiteral("LblDiscount"), tr("Discount"));
    EdtDiscount = salesmoney::amount(PanDiscount, QStringLiteral("EdtDiscount"), false);
    EdtDiscountP = salesmoney::amount(PanDiscount, QStringLiteral("EdtDiscountP"), false);
    // The minimum has to come down from the 80 that amount() sets, or it would exceed the maximum
    // of 60.
    EdtDiscountP->setMinimumWidth(50);
    EdtDiscountP->setMaximumWidth(60);
    auto *pct = new QLabel(QStringLiteral("%"), PanDiscount);
    pct->setObjectName(QStringLiteral("LblPecent"));
    PanDiscount->layout()->addWidget(pct);
    PanItemsNet = salesmoney::row(PanItemsTotal, QStringLiteral("PanItemsNet"), QStringLiteral("LblItemsNet"), tr("Net"));
    EdtItemsNet = salesmoney::amount(PanItemsNet, QStringLiteral("EdtItemsNet"));

    PanDeductions = salesmoney::group(PanMoneyLeft, QStringLiteral("PanDeductions"));
    PanOtherCuts = salesmoney::row(PanDeductions, QStringLiteral("PanOtherCuts"), QStringLiteral("LblOtherDiscount"),
                       tr("Deductions"));
    EdtOtherDiscount = salesmoney::amount(PanOtherCuts, QStringLiteral("EdtOtherDiscount"));
    btnShowCuts = salesmoney::button(PanOtherCuts, QStringLiteral("btnShowCuts"), QStringLiteral("..."));
    PanTotalDiscounts = salesmoney::row(PanDeductions, QStringLiteral("PanTotalDiscounts"), QStringLiteral("LblTotalDiscounts"),
                            tr("All discounts"));
    EdtTotalDiscounts = salesmoney::amount(PanTotalDiscounts, QStringLiteral("EdtTotalDiscounts"));
    EdtTotalDiscounts->setProperty("Tag", 2);
    PanNetAfterCuts = salesmoney::row(PanDeductions, QStringLiteral("PanNetAfterCuts"), QStringLiteral("LblNetAfterCuts"),
                          tr("Net"));
    EdtNetAfterCuts = salesmoney::amount(PanNetAfterCuts, QStringLiteral("EdtNetAfterCuts"));

    PanAdditions = salesmoney::group(PanMoneyLeft, QStringLiteral("PanAdditions"));
    PanOtherAdds = salesmoney::row(PanAdditions, QStringLiteral("PanOtherAdds"), QStringLiteral("LblAdds"), tr("Additions"));
    EdtAdds = salesmoney::amount(PanOtherAdds, QStringLiteral("EdtAdds"));
    btnShowAdds = salesmoney::button(PanOtherAdds, QStringLiteral("btnShowAdds"), QStringLiteral("..."));
    PanDocNet2 = salesmoney::row(PanAdditions, QStringLiteral("PanDocNet2"), QStringLiteral("LblNetAfterAdds"), tr("Net"));
    EdtNetAfterAdds = salesmoney::amount(PanDocNet2, QStringLiteral("EdtNetAfterAdds"));
    PanTruncDiscount = salesmoney::row(PanAdditions, QStringLiteral("PanTruncDiscount"), QStringLiteral("LblTruncDiscount"),
                           tr("Rounding"));
    EdtTruncDiscount = salesmoney::amount(PanTruncDiscount, QStringLiteral("EdtTruncDiscount"));
    btnRoundCustDue = salesmoney::button(PanTruncDiscount, QStringLiteral("btnRoundCustDue"), QStringLiteral("..."));

    PanCustomerDue = salesmoney::group(PanMoneyLeft, QStringLiteral("PanCustomerDue"));
    PanVat = salesmoney::row(PanCustomerDue, QStringLiteral("PanVat"), QStringLiteral("LblVat"), tr("VAT"));
    EdtVat = salesmoney::amount(PanVat, QStringLiteral("EdtVat"));
    PanNetValue = salesmoney::row(PanCustomerDue, QStringLiteral("PanNetValue"), QStringLiteral("LblCustDue"), tr("Due"));
    EdtCustDue = salesmoney::amount(PanNetValue, QStringLiteral("EdtCustDue"));
    if (WithRoundup)
        btnRoundup = salesmoney::button(PanNetValue, QStringLiteral("btnRoundup"), QStringLiteral("..."));
    PanVatPrcent = salesmoney::row(PanCustomerDue, QStringLiteral("PanVatPrcent"), QStringLiteral("LblVatPrcent"), tr("VAT %"));
    // A text edit, not a number edit, because PutData may have to show a word in place of a rate.
    EdtVatPrcent = new TMyEdit(PanVatPrcent);
    EdtVatPrcent->setObjectName(QStringLiteral("EdtVatPrcent"));
    EdtVatPrcent->setReadOnly(true);
    EdtVatPrcent->setFocusPolicy(Qt::NoFocus);
    EdtVatPrcent->SetAlignment(Qt::AlignRight);
    PanVatPrcent->layout()->addWidget(EdtVatPrcent);

    PanPayment = salesmoney::group(PanMoneyLeft, QStringLiteral("PanPayment"));
    PanPaid = salesmoney::row(PanPayment, QStringLiteral("PanPaid"), QStringLiteral("LblPaid"), tr("Paid"));
    EdtPaid = salesmoney::amount(PanPaid, QStringLiteral("EdtPaid"), false);
    btnShowPayments = salesmoney::button(PanPaid, QStringLiteral("btnShowPayments"), QStringLiteral("..."));
    PanRemain = salesmoney::row(PanPayment, QStringLiteral("PanRemain"), QStringLiteral("LblDebtValue"), tr("Remainder"));
    EdtDebtValue = salesmoney::amount(PanRemain, QStringLiteral("EdtDebtValue"));

    for (QWidget *g : {PanItemsTotal, PanDeductions, PanAdditions, PanCustomerDue, PanPayment})
        groups->addWidget(g, 1);
    // No group has more than three rows, so this is the full height. The 4 added for the whole
    // panel are the outer layout's margins, 2 above and 2 below.
    PanMoneyLeft->setFixedHeight(3 * RowHeight);
    FFullHeight = 3 * RowHeight + 4;
    setFixedHeight(FFullHeight);

    // Only these three edits accept typing, so only their events are watched. The casts give the
    // list one common type.
    for (QWidget *e : {static_cast<QWidget *>(EdtPaid), static_cast<QWidget *>(EdtDiscount),
                       static_cast<QWidget *>(EdtDiscountP)})
        e->installEventFilter(this);
    connect(btnShowPayments, &QToolButton::clicked, this, [this] { BtnShowPaymentsClick(); });
    connect(btnShowCuts, &QToolButton::clicked, this, [this] { BtnShowCutsClick(); });
    connect(btnShowAdds, &QToolButton::clicked, this, [this] { BtnShowAddsClick(); });
    connect(btnRoundCustDue, &QToolButton::clicked, this, [this] { BtnRoundCustDueClick(); });
    // Both rounding buttons do the same; they differ only in the row they stand in.
    if (btnRoundup)
        connect(btnRoundup, &QToolButton::clicked, this, [this] { BtnRoundCustDueClick(); });
}

// Null when there is no document or it has no sales data, so every caller checks the result before
// using it.
TPurchSalesData *TSaleMoneyPanel::Sd() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->SalesData() : nullptr;
}

TSalePurchModule *TSaleMoneyPanel::Module() const
{
    TSalePurchDoc *d = Doc();
    return d ? d->Module() : nullptr;
}

int TSaleMoneyPanel::VisibleRowsHeight(QWidget *Group)
{
    int sum = 0;
    // Asks isHidden, not isVisible: before the window is on screen isVisible is false for every
    // row and the sum would be 0. Only the rows themselves are counted, not the controls inside
    // them. Two of three rows shown give 2 * RowHeight.
    for (QWidget *w : Group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            sum += w->height() > 0 && w->minimumHeight() == w->maximumHeight() ? w->maximumHeight() : w->height();
    return sum;
}

void TSaleMoneyPanel::Arrange()
{
    TSalePurchDoc *d = Doc();
    // Without a document the options keep their defaults, and the VAT rows are hidden because
    // there is no sales data to ask.
    TDocRecOptions o;
    if (d)
        d->GetDocOptions(o);
    // Null for a module that is not a TSaleModule; the rounding row is then hidden, as only that
    // class is asked for the rounding settings.
    auto *m = dynamic_cast<TSaleModule *>(Module());
    TPurchSalesData *h = Sd();
    const bool vat = h && h->UseVat();
    PanItemsTot->setVisible(o.ShowTotal);
    PanDiscount->setVisible(o.ShowTotal && o.ShowDiscount);
    PanItemsNet->setVisible(o.ShowTotal && o.ShowDiscount);
    PanTruncDiscount->setVisible(o.ShowTotal && m && m->FrcDiscSettings().IsAllowed);
    PanVat->setVisible(vat);
    PanVatPrcent->setVisible(vat);
    PanDeductions->setVisible(o.ShowTotal && o.ShowCuts);
    PanAdditions->setVisible(o.ShowTotal && o.ShowAdds);
    // VAT keeps this group in place even when the document shows no totals; the due amount, which
    // has no switch of its own, is then shown with it.
    PanCustomerDue->setVisible(o.ShowTotal || vat);
    PanPaid->setVisible(o.ShowTotal && o.ShowPayment);
    PanRemain->setVisible(o.ShowTotal && o.ShowPayment && o.ShowDocCredit);
    // Comes after all the switches above, because the heights are summed from the rows left
    // showing.
    FitGroups();
    ArrangeDiscount();
}

void TSaleMoneyPanel::FitGroups()
{
    // A group left without rows goes; the panel keeps the height of the tallest group.
    int largest = 0;
    for (QWidget *g : {PanPayment, PanCustomerDue, PanAdditions, PanDeductions, PanItemsTotal}) {
        if (g->isHidden())
            continue;
        const int sum = VisibleRowsHeight(g);
        g->setVisible(sum > 0);
        largest = std::max(largest, sum);
    }
    // If the tallest group has two rows, shrink is one RowHeight: the inner panel becomes 2 *
    // RowHeight high and the whole panel 2 * RowHeight + 4.
    const int shrink = 3 * RowHeight - largest;
    PanMoneyLeft->setFixedHeight(3 * RowHeight - shrink);
    setFixedHeight(FFullHeight - shrink);
}

void TSaleMoneyPanel::ArrangeDiscount()
{
    TSalePurchDoc *d = Doc();
    // A return made from an invoice takes the invoice's discount, deductions and additions
    // for what it returns: none of them is typed there.
    const bool fromInvoice = d && d->SalesData() && d->SalesData()->TakesSourceShares();
    btnShowCuts->setEnabled(!fromInvoice);
    btnShowAdds->setEnabled(!fromInvoice);
    // Typing a discount needs a document that takes one on its total. With no document the edits
    // are therefore locked, while the two buttons above stay enabled and their handlers check for
    // a module.
    const bool discount = d && d->DiscountOnTotal() && !fromInvoice;
    EdtDiscount->setReadOnly(!discount);
    EdtDiscountP->setReadOnly(!discount);
    EdtDiscount->setFocusPolicy(discount ? Qt::StrongFocus : Qt::NoFocus);
    EdtDiscountP->setFocusPolicy(discount ? Qt::StrongFocus : Qt::NoFocus);
}

void TSaleMoneyPanel::PutData(TPurchSalesData *H)
{
    // Without sales data the edits keep the figures they had.
    if (!H)
        return;
    // Covers the whole fill, so a focus change in the middle of it cannot send a half-updated
    // figure back to the document.
    FPutting = true;
    // Repeated on every fill, not just in Arrange, because whether the discount may be typed
    // depends on the document's current data.
    ArrangeDiscount();
    // Amounts become doubles for display only; the handlers turn typed values back into Money
    // before comparing or storing them.
    auto put = [](TMyFloatEdit *E, Money V) { E->SetValue(V.toDouble()); };
    put(EdtItemTotals, H->ItemsTotal());
    put(EdtDiscount, H->ItemsDiscount());
    put(EdtDiscountP, H->DiscountPercent());
    put(EdtItemsNet, H->ItemsNet());
    put(EdtOtherDiscount, H->OtherDeductions());
    put(EdtNetAfterCuts, H->NetAfterDeductions());
    put(EdtAdds, H->EffectedAdds());
    put(EdtNetAfterAdds, H->NetAfterAdds());
    put(EdtTruncDiscount, H->FractionDiscount());
    put(EdtVat, H->GetDocVAT());
    put(EdtCustDue, H->GetDocNet());
    put(EdtPaid, H->Paid());
    put(EdtDebtValue, H->DebtValue());
    // A value below zero is the sign for several rates. Zero is a rate like any other and is shown
    // as a number.
    const Money pct = H->VatPercentRep();
    // Lines of several rates: said in the user's language, not as a rate.
    EdtVatPrcent->setText(pct < Money() ? masterdata::GText(QStringLiteral("VatMixed"), QStringLiteral("Mixed"),
                                                            QStringLiteral("متعددة"))
                                        : MoneyFmt(pct));
    FPutting = false;
}

bool TSaleMoneyPanel::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type t = Event->type();
    if (Watched == EdtPaid) {
        if (t == QEvent::MouseButtonDblClick)
            EdtPaidDblClick();
        else if (t == QEvent::FocusOut)
            EdtPaidExit();
    } else if (Watched == EdtDiscount || Watched == EdtDiscountP) {
        const bool percent = Watched == EdtDiscountP;
        if (t == QEvent::MouseButtonDblClick) {
            EdtDiscountDblClick();
        } else if (t == QEvent::FocusOut) {
            // Leaving the edit applies its value, so a discount counts without Enter being
            // pressed.
            percent ? EdtDiscountPExit() : EdtDiscountExit();
        } else if (t == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(Event);
            // A key held down repeats its release event too; skipping the repeats makes one press
            // act once.
            if (k->isAutoRepeat())
                return false;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter applies the value and then moves on to the paid amount. That move makes
                // the edit lose the focus and calls the same handler again, where the comparison
                // with the document's value avoids a second write if the two agree.
                percent ? EdtDiscountPExit() : EdtDiscountExit();
                if (EdtPaid->isVisible() && EdtPaid->isEnabled())
                    EdtPaid->setFocus(Qt::TabFocusReason);
            } else if (k->key() == Qt::Key_Space) {
                // Space does from the keyboard what a double click does with the mouse, in either
                // discount edit.
                EdtDiscountDblClick();
            }
        }
    }
    // The events are only observed: the base class does not stop them, so the edits still handle
    // their own keys and clicks.
    return QWidget::eventFilter(Watched, Event);
}

void TSaleMoneyPanel::EdtPaidDblClick()
{
    // No amount is passed, so the sum to pay is left to the sales data; what stands in the edit is
    // not read.
    if (TPurchSalesData *h = Sd(); h && !EdtPaid->isReadOnly())
        h->SimplePaymentCash();
}

void TSaleMoneyPanel::EdtPaidExit()
{
    TPurchSalesData *h = Sd();
    if (!h || FPutting || EdtPaid->isReadOnly())
        return;
    const Money typed = Money::fromDouble(EdtPaid->GetValue());
    // With the payments dialog at hand a typed amount is left to it.
    if (btnShowPayments->isVisible() && typed != Money())
        return;
    // Reached with any amount when the payments button is not on screen, but only with zero when
    // it is. Typing 150 beside a visible button changes nothing here, whereas 0 is passed on.
    h->DoSimplePaymentCash(typed);
}

void TSaleMoneyPanel::EdtDiscountExit()
{
    TPurchSalesData *h = Sd();
    if (!h || FPutting || EdtDiscount->isReadOnly())
        return;
    const Money v = Money::fromDouble(EdtDiscount->GetValue());
    // An amount equal to the document's is not written again: with a discount of 10, leaving the
    // edit at 10 does nothing and leaving it at 12 sets 12.
    if (v != h->ItemsDiscount())
        h->SetItemsDiscount(v);
}

void TSaleMoneyPanel::EdtDiscountPExit()
{
    TPurchSalesData *h = Sd();
    if (!h || FPutting || EdtDiscountP->isReadOnly())
        return;
    const Money v = Money::fromDouble(EdtDiscountP->GetValue());
    // Works like the amount's handler, but hands the percentage over as such; the panel does not
    // turn it into an amount itself.
    if (v != h->DiscountPercent())
        h->ApplyDiscountPercent(v);
}

void TSaleMoneyPanel::EdtDiscountDblClick()
{
    // Serves both discount edits. Checking the lock of EdtDiscount is enough, as ArrangeDiscount
    // locks and opens the two together. Sales data of another class than TDocSalesData is left
    // alone.
    if (auto *h = dynamic_cast<TDocSalesData *>(Sd()); h && !EdtDiscount->isReadOnly())
        h->UseCustomerDiscount();
}

void TSaleMoneyPanel::BtnShowPaymentsClick()
{
    // The panel does not refresh itself after the dialog; new figures appear with the next
    // PutData. The same holds for the deductions and additions below.
    if (TSalePurchModule *m = Module())
        m->ShowEditDlgPayments();
}

void TSaleMoneyPanel::BtnShowCutsClick()
{
    if (TSalePurchModule *m = Module())
        m->ShowEditDlgDeductions();
}

void TSaleMoneyPanel::BtnShowAddsClick()
{
    if (TSalePurchModule *m = Module())
        m->ShowEditDlgAdditions();
}

void TSaleMoneyPanel::BtnRoundCustDueClick()
{
    // Does nothing for a module of another class, in step with Arrange, which hides the rounding
    // row for it.
    if (auto *m = dynamic_cast<TSaleModule *>(Module()))
        m->DoManualFracDiscount();
}
