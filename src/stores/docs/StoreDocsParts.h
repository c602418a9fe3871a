#pragma once

// The barcode decoder and the serial numbers of lines are built beside the store documents;
// until their headers are in the tree the documents use empty stand-ins: codes are then
// looked up as unit barcodes and item codes only, and lines carry no serial numbers.

#if __has_include("stores/ItemBarcodeDecoder.h")
#include "stores/ItemBarcodeDecoder.h"
#define STORE_DOCS_HAVE_DECODER 1
#else
#define STORE_DOCS_HAVE_DECODER 0
class TItemBarcodeDecoder
{
};
#endif

#if __has_include("stores/StoreDetSerials.h")
#include "stores/StoreDetSerials.h"
#define STORE_DOCS_HAVE_SERIALS 1
#else
#define STORE_DOCS_HAVE_SERIALS 0
class TStoreDetItemSerial
{
};
class TStoreDetItemSerials
{
};
class TSerialLine
{
public:
    virtual ~TSerialLine() = default;
};
#endif
