#include "appcore/RegisterAppcore.h"

#include "appcore/login/Login.h"

void registerAppcore()
{
    registerLogin();
}
