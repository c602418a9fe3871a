#include "admin/RegisterAdminTools.h"

#include "admin/company/CompanyForms.h"
#include "admin/db/DbToolForms.h"

void registerAdminTools()
{
    RegisterDbToolForms();
    RegisterCompanyForms();
}
