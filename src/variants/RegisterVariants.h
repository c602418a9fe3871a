#pragma once

// Called once by the program after the local configuration is read and after every other
// library registered: per trade key of the workstation ("1" only), installs what that trade
// has in place of the general hooks and classes, in the fixed order of the trades, so that
// with several keys set the later trade wins.
void registerVariants();
