#pragma once

// The amounts of a sales document's e-invoice as the document computed them.
//
// The tax invoice handed to the buyer and reported to the authority states what the
// document books: the amount due, the VAT, each line's net. The document rounds the VAT of
// every line and its totals once each, so the invoice takes those figures instead of working
// them out again, and spreads what the document holds on its total (a discount on the total,
// deductions, additions, the fraction discount, a sales tax) over the VAT categories as
// document-level allowances and charges, whatever columns the document type shows. What the
// lines' two-decimal amounts leave of the document's amount without VAT goes into one
// rounding allowance or charge, so that every total of the invoice adds up to the cent.
//
// The category of a line is the sales VAT category of its percent (the line's own when it
// names one of that percent); its code is the category's code, read as the authority
// knows them: "S" for a positive percent, "Z", "E" or "O" for 0 % ("Z" when the category has
// no such code).

#include <QString>
#include <vector>

#include "foundation/Money.h"

class TCacheVAT;
class TSalePurchDetItem;
class TSalePurchDoc;

namespace zatcaamounts {

struct TLine
{
    TSalePurchDetItem *Line = nullptr;
    int Position = 0; // among all the document's lines, from 0
    int Category = 0; // index into TDocAmounts::Categories
    Money Percent;
    // Quantity times price as the document computed it, to the cent; the line's allowance
    // (its own discounts); the net the line shows (Amount - Allowance).
    Money Amount;
    Money Allowance;
    Money Net;
};

struct TCategory
{
    const TCacheVAT *Record = nullptr; // none for a percent no sales category has
    QString Code;
    Money Percent;
    QString ReasonCode;
    QString ReasonText;
    Money Weight; // the lines' quantity values: the share of the document's own amounts
    Money LinesNet;
    Money Discount;  // the discount on the total
    Money Deductions;
    Money Rounding;  // the fraction discount and what the lines' rounding left (+ a charge)
    Money Additions;
    Money SalesTax;
    Money Vat; // what the document booked
    Money Taxable() const { return LinesNet - Discount - Deductions + Rounding + Additions + SalesTax; }
};

struct TDocAmounts
{
    std::vector<TLine> Lines;
    std::vector<TCategory> Categories;
    Money Payable; // the amount due, to the cent
    Money Vat;     // the document's VAT, to the cent
};

// The authority's category code of a VAT category of that percent.
QString CategoryCode(const QString &StoredCode, Money Percent);

// The amounts of the document's e-invoice. Export invoices put every line into the export
// category.
TDocAmounts LoadDocAmounts(TSalePurchDoc *Doc);

} // namespace zatcaamounts
