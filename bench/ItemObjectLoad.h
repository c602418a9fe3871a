#pragma once

#include <QByteArray>
#include <memory>

class TAbstractDbEngine;

namespace bench {

// Looks a barcode up and loads its item object with everything the item window shows
// (units, barcodes, properties, locations, reorder levels); the item's id, 0 when none.
class TItemObjectLoader
{
public:
    explicit TItemObjectLoader(TAbstractDbEngine *Engine);
    ~TItemObjectLoader();
    quint32 Load(const QByteArray &Barcode);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace bench
