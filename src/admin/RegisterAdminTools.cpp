/*
 * Passes the start-up registration on to the four tool units, one call each, in a fixed order.
 */
#include "admin/RegisterAdminTools.h"

#include "admin/company/CompanyForms.h"
#include "admin/db/DbToolForms.h"
#include "admin/localcfg/LocalCfgEditor.h"
#include "admin/startup/EndStartupForms.h"

void registerAdminTools()
{
    RegisterDbToolForms();
    RegisterCompanyForms();
    RegisterEndStartupForms();
    RegisterLocalCfgEditor();
}
