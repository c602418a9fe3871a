#pragma once

// The small dialogs the document framework plugs into its own hooks: the go-to dialog of
// the document navigation, the other-document chooser and the printed-mark removal.

// Asks for a position among Max documents, starting at Current (one-based); the chosen
// position, or 0 when cancelled.
int SelectDocPosition(int Max, int Current);

// Registers the windows and fills TBaseDocIdsList::FSelectPosition, FGetOtherDocId and
// FUnPrintDocFunc.
void RegisterDocToolDialogs();
