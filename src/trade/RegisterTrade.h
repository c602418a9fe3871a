#pragma once

// Called once by the program at start, after the accounts: the customers' hooks, the shared
// sales and purchase module's errors and upgrade steps.
void registerTrade();
