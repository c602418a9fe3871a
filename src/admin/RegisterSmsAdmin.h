#pragma once

// The document types editor and the SMS units at start: the editor's window, the sales
// document composer, the two SMS sheets in their order, and the SMS windows.
void registerSmsAdmin();
