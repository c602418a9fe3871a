#pragma once

// The totals of a sales or purchase window in five groups side by side (items, deductions,
// additions, amount due, payment), shown as the document type's options say, with the
// editable discount and paid amounts and the buttons of the side-list dialogs. The customer
// discount and the rounding commands act on sales documents only.

#include <QWidget>
#include <functional>

#include "foundation/Money.h"

class QLabel;
class QToolButton;
class TMyEdit;
class TMyFloatEdit;
class TPurchSalesData;
class TSalePurchDoc;
class TSalePurchModule;

class TSaleMoneyPanel : public QWidget
{
    Q_OBJECT
public:
    // WithRoundup: the round-up button beside the amount due (the invoice windows have it).
    TSaleMoneyPanel(QWidget *Parent, bool WithRoundup, std::function<TSalePurchDoc *()> GetDoc);
    ~TSaleMoneyPanel() override = default;

    // The height of one row of a group.
    static constexpr int RowHeight = 26;

    QWidget *PanMoneyLeft = nullptr;
    QWidget *PanItemsTotal = nullptr, *PanItemsTot = nullptr, *PanDiscount = nullptr, *PanItemsNet = nullptr;
    TMyFloatEdit *EdtItemTotals = nullptr, *EdtDiscount = nullptr, *EdtDiscountP = nullptr, *EdtItemsNet = nullptr;
    QWidget *PanDeductions = nullptr, *PanOtherCuts = nullptr, *PanTotalDiscounts = nullptr,
            *PanNetAfterCuts = nullptr;
    TMyFloatEdit *EdtOtherDiscount = nullptr, *EdtTotalDiscounts = nullptr, *EdtNetAfterCuts = nullptr;
    QToolButton *btnShowCuts = nullptr;
    QWidget *PanAdditions = nullptr, *PanOtherAdds = nullptr, *PanDocNet2 = nullptr, *PanTruncDiscount = nullptr;
    TMyFloatEdit *EdtAdds = nullptr, *EdtNetAfterAdds = nullptr, *EdtTruncDiscount = nullptr;
    QToolButton *btnShowAdds = nullptr, *btnRoundCustDue = nullptr;
    QWidget *PanCustomerDue = nullptr, *PanVat = nullptr, *PanNetValue = nullptr, *PanVatPrcent = nullptr;
    TMyFloatEdit *EdtVat = nullptr, *EdtCustDue = nullptr;
    TMyEdit *EdtVatPrcent = nullptr;
    QToolButton *btnRoundup = nullptr;
    QWidget *PanPayment = nullptr, *PanPaid = nullptr, *PanRemain = nullptr;
    TMyFloatEdit *EdtPaid = nullptr, *EdtDebtValue = nullptr;
    QToolButton *btnShowPayments = nullptr;

    // Shows the groups and rows the document's options ask for, hides a group left without
    // rows, and shrinks the panel to its tallest group; the discount is read-only unless the
    // document takes a discount on the total.
    virtual void Arrange();
    // The header's totals into the edits.
    void PutData(TPurchSalesData *Sd);
    // The height of the visible rows of a group.
    static int VisibleRowsHeight(QWidget *Group);

    // --- handlers ---
    void EdtPaidDblClick();
    void EdtPaidExit();
    void EdtDiscountExit();
    void EdtDiscountPExit();
    void EdtDiscountDblClick();
    void BtnShowPaymentsClick();
    void BtnShowCutsClick();
    void BtnShowAddsClick();
    void BtnRoundCustDueClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Hides a group left without rows (of those still shown) and shrinks the panel to its
    // tallest group.
    void FitGroups();
    // The discount is editable only when the document takes a discount on the total.
    void ArrangeDiscount();

    TSalePurchDoc *Doc() const { return FGetDoc ? FGetDoc() : nullptr; }
    TPurchSalesData *Sd() const;
    TSalePurchModule *Module() const;

private:
    std::function<TSalePurchDoc *()> FGetDoc;
    int FFullHeight = 0;
    bool FPutting = false;
};
