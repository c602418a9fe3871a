// The display library the program loads: its one export makes the serial display driver
// with the settings of "cDisplay.ini" beside the program.

#include "SerialCustomerDisplay.h"

extern "C" Q_DECL_EXPORT ICustomerDisplay *CreateCustomerDisplay()
{
    auto *d = new TSerialCustomerDisplay;
    d->LoadSettings();
    return d;
}
