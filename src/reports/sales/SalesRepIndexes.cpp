/*
 * Sends four index statements to the given database in turn and stops with false at the first that
 * fails, or at once when the pointer is null.
 */
#include "reports/sales/SalesRepIndexes.h"

#include <QString>

#include "foundation/DbObject.h"

bool UpgradeSalesRepIndexes(TDbObject *Db)
{
    if (!Db)
        return false;
    // IF NOT EXISTS lets a repeated run pass over indexes already made, for example after a stop
    // halfway.
    for (const char *sql :
         {"ALTER TABLE docs ADD INDEX IF NOT EXISTS IX_docs_main_branch_date (MainType, BranchId, DocDate)",
          "ALTER TABLE docs_sales ADD INDEX IF NOT EXISTS IX_docs_sales_doc (DocId)",
          "ALTER TABLE docs_sales ADD INDEX IF NOT EXISTS IX_docs_sales_cust_doc (CustId, DocId)",
          "ALTER TABLE docs_sales ADD INDEX IF NOT EXISTS IX_docs_sales_man_doc (ManId, DocId)"})
        if (Db->ExecuteSimpleQuery(QString::fromLatin1(sql)) < 0)
            return false;
    return true;
}
