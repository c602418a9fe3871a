#pragma once

// Called once by the program at start, after the stores: registers the ledger's cached
// lists, account-link kinds and start-up steps.
void registerAccounts();
