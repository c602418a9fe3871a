#pragma once

// The barcode decoder and the serial numbers of lines, which the store documents use.
#include "stores/ItemBarcodeDecoder.h"
#include "stores/StoreDetSerials.h"

#define STORE_DOCS_HAVE_DECODER 1
#define STORE_DOCS_HAVE_SERIALS 1
