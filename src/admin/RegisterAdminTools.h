#pragma once

// Installs the administrator's tool windows: database maintenance, company and branches,
// the local configuration editor, the end of the opening balances and the flags.
void registerAdminTools();
