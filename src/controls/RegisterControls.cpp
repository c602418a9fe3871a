#include "controls/RegisterControls.h"

void registerControls()
{
}
