/*
 * Makes the notice board on first use; later calls share it.
 */
#include "trade/ZatcaNotices.h"

TZatcaNotices &ZatcaNotices()
{
    static TZatcaNotices notices;
    return notices;
}
