#include "reports/ReportAreas.h"

void registerPartyReports()
{
}
