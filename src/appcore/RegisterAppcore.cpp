#include "appcore/RegisterAppcore.h"

void registerAppcore()
{
}
