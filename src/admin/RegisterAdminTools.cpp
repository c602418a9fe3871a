#include "admin/RegisterAdminTools.h"

#include "admin/db/DbToolForms.h"

void registerAdminTools()
{
    RegisterDbToolForms();
}
