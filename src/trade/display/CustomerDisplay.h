#pragma once

// The one customer display of the program, made by the display library beside the program
// (or in its parent folder). While the library cannot be loaded every call tries again.

#include <QString>
#include <memory>

#include "trade/display/ICustomerDisplay.h"

// The library's file name ("CustomDisplay.so").
QString &CustomerDisplayLibName();
// The shared display; none while the library or its export is missing ("Error: could not
// find <path>" is shown for a library that does not load).
std::shared_ptr<ICustomerDisplay> CustomerDisplay();
std::shared_ptr<ICustomerDisplay> LoadDll();
// Releases the display, then unloads the library.
void UnLoadDll();
// Opens the display's settings dialog for "cDisplay.ini" (the POS settings sheet's button);
// a failure inside is swallowed.
void ShowCustomerDisplaySettings();
