#pragma once

// The optics purchase order window: the general purchase order window on the optics order
// document, its grid with the eight prescription columns, and the opener that brings a
// stored purchase order back into it.

#include <QString>

#include "trade/forms/PurchDocForms.h"

class TOptics_FrmPurchaseOrder : public TPurch_FrmPurchaseOrder
{
    Q_OBJECT
public:
    using TPurch_FrmPurchaseOrder::TPurch_FrmPurchaseOrder;

    TDocModuleClass GetModuleClass() const override;
    TGridManagerClass GetGridManagerClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
};

// The optics document window registered as the opener of purchase orders, and the optics
// customer as the party of sales and purchase headers.
void RegisterOpticsEngine();
