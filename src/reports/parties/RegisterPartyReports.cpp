#include "reports/ReportAreas.h"

#include "reports/parties/FrmRepCustStatement.h"
#include "trade/Customer.h"

void registerPartyReports()
{
    // Other windows (the customers' reports, the sales documents) open a customer's
    // statement for a period here.
    FuncShowCustStatment = [](quint32 CustId, const QString &Code, const QString &Name, int FromDate, int ToDate) {
        TSale_FrmRepCustStatment::ShowCustStatment(CustId, Code, Name, FromDate, ToDate);
    };
    RegisterReportWindow<TSale_FrmRepCustStatment>(QStringLiteral("TSale_FrmRepCustStatment"));
    RegisterReportWindow<TSale_FrmRepCustStatment2>(QStringLiteral("TSale_FrmRepCustStatment2"));
    RegisterReportWindow<TSale_FrmRepCustPayments>(QStringLiteral("TSale_FrmRepCustPayments"));
    RegisterReportWindow<TSale_FrmRepDebtLife>(QStringLiteral("TSale_FrmRepDebtLife"));
}
