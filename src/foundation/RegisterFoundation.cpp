#include "foundation/RegisterFoundation.h"

void registerFoundation()
{
}
