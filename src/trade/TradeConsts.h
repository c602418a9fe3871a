#pragma once

#include <QtGlobal>

// Shared numbers of sales and purchases.

// Which kind of party a row of sal_customers is.
enum TCustMainType : quint32 { cmtNone = 0, cmtCustomer = 1, cmtSupplier = 2 };

// The errors of the shared sales and purchase layer.
enum TSalePurchError : int {
    spDocNoPrice = 30001,             // a zero-price line that has a consumer price
    spDocNoPrice2 = 30002,            // a zero-price line
    spErrCurrentSalesman = 30003,     // no current salesman or cashier
    spErrNotAllowedMan = 30004,       // a salesman or cashier the user may not use
    spErrVATDetermine = 30005,        // no usable VAT category for a new invoice
};

// Document types of the opening balances of customers and of suppliers.
inline constexpr int DocTypeCustStart = 300;
inline constexpr int DocTypeSuppStart = 400;

// The fixed records that documents rely on: the supplier of a new purchase document, the
// salesman of customers' opening balances and the purchase man of suppliers' ones.
inline constexpr quint32 DefSupplierId = 2;
inline constexpr quint32 DefCustomerId = 1;
inline constexpr quint32 DefSalesmanId = 2;
// The message the customers window sends every window after a save or delete (the kind of
// change, the customer's id).
inline constexpr int MsgCustomerSaved = 1049;
inline constexpr quint32 DefPurchaseManId = 3;

// The VAT categories of an invoice that are not a rate: no VAT and mixed.
inline constexpr int VatIdNoVat = 1;
inline constexpr int VatIdMixed = 2;
inline constexpr int VatIdStandard = 3;
