#include "admin/RegisterAdminTools.h"

#include "admin/company/CompanyForms.h"
#include "admin/db/DbToolForms.h"
#include "admin/startup/EndStartupForms.h"

void registerAdminTools()
{
    RegisterDbToolForms();
    RegisterCompanyForms();
    RegisterEndStartupForms();
}
