#pragma once

// What the point-of-sale benchmarks share: a barcode reader's keystrokes into a sale grid
// and the percentiles of their timings.

#include <QByteArray>
#include <vector>

class TVStringGrid;

namespace bench {

// The P-th percentile (0 to 1) of the values, 0 without any.
double Percentile(std::vector<double> V, double P);

// The catalogue barcode a benchmark scans as its Line-th line (first or second unit in turn).
QByteArray PosScanCode(int Line);

// What a barcode reader does: the characters, then Enter, into the grid's cell (Col, Row),
// the event loop running between the keystrokes, until the new line's row is painted (by the
// event loop, else by a repaint forced here). True when the event loop painted it.
bool ScanIntoGrid(TVStringGrid *Grid, int Col, int Row, const QByteArray &Code);

} // namespace bench
