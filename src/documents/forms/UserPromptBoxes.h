#pragma once

#include "documents/UserPrompts.h"

// The notices and questions of the model classes (UserPrompts) shown as message boxes,
// through the program's message-dialog hook.
TUserPrompts UserPromptBoxes();
// Installs them for the program (at registration).
void InstallUserPromptBoxes();
