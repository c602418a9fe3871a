#include "einvoice/RegisterEinvoice.h"

#include "einvoice/QrTLV.h"

void registerEinvoice() { InstallQrPayloadEncoder(); }
