#pragma once

// Called once by the program at start, after the ledger: installs the e-invoicing
// services that lower subsystems reach through hooks (the encoder of the printed QR code).
void registerEinvoice();
