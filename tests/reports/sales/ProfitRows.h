#pragma once

// Sales headers written straight into the fixture company for the profit reports' tests,
// dated far after the company's year so that a case's period holds only its own documents.

#include <QString>

#include "fixture/CompanyDb.h"

namespace profitfx {

constexpr int Day = 47000;

// A document of type TypeId (main type 3) with its sales header: DocNet (before VAT) and
// VatValue as stored, Effect -1 a sale, 1 a return, 0 a quotation. False when a row was refused.
inline bool Doc(TEngineMySql &E, qint64 DocId, int TypeId, int Branch, int DocDate, double Net, double Vat, double Cost,
                int Effect, int CustId = companyfx::CustAll, int PayType = 1, int Deleted = 0)
{
    return E.ExecuteSimpleQuery(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, "
                                               "Deleted, DocIntegrationResult, DocCustomData) VALUES (%1, %2, 3, 'P%1', %3, "
                                               "%4, %5, '', '')")
                                    .arg(QString::number(DocId), QString::number(TypeId), QString::number(DocDate),
                                         QString::number(Branch), QString::number(Deleted)))
               >= 0
           && E.ExecuteSimpleQuery(QStringLiteral("INSERT INTO docs_sales (DocId, DocNet, VatValue, DocCost, Effect, CustId, "
                                                  "PayType) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                                       .arg(QString::number(DocId), QString::number(Net), QString::number(Vat),
                                            QString::number(Cost), QString::number(Effect), QString::number(CustId),
                                            QString::number(PayType)))
                  >= 0;
}

} // namespace profitfx
