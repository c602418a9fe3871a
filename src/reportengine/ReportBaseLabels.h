#pragma once

// A report that prints a sheet of equal labels: the details band is one label, printed once
// per cell of a grid worked out from the label size, the paper and the labels wanted per page.
// The spare room is shared evenly between the labels.

#include "reportengine/ReportBase.h"

namespace report {

class TVReportBaseLabels : public TVReportBase {
public:
    // (report, label number on the page, column, 1-based row, stop)
    using TOnPrintLabel = std::function<void(TVReportBase *, int label, int column, int row, bool &stop)>;

    void CalcPagesCount() override;
    void DrawPage(int n) override;
    double GetRowSpace() const override { return VSpace; }
    int GetLabelesPerRow() const override { return NCols; }
    double GetColumnStep() const override { return FLabelWidth + VSpace; }
    double GetRowStep() const override { return FLabelHeight + HSpace; }
    double GetLabelHeight() const override { return FLabelHeight; }
    double GetLabelWidth() const override { return FLabelWidth; }
    bool OnPrintLabelNotify(int label, int column, int row) override;
    void BeforeDisplayReport() override { CalcLabelsSettings(); }

    void SetLabelHeight(double v) { FLabelHeight = v; }
    void SetLabelWidth(double v) { FLabelWidth = v; }
    void SetLabelCount(int n);
    int GetLabelCount() const { return FLabelCount; }
    void SetLabelsPerPage(int n) { FLabelsPerPage = n; }
    int GetLabelsPerPage() const { return FLabelsPerPage; }
    void SetOnPrintLabel(const TOnPrintLabel &e) { FOnPrintLabel = e; }
    TOnPrintLabel GetOnPrintLabel() const { return FOnPrintLabel; }
    int GetRowsPerPage() const { return NRows; }
    void SetLabelesPerRow(int n) { NCols = n; }
    double GetColumnGap() const { return VSpace; }
    double GetRowGap() const { return HSpace; }

    // Works out columns, rows and gaps. A label wider than the printable width, or fewer
    // labels per page than fit across, gives no grid (no columns or no rows): false.
    bool CalcLabelsSettings();
    // For a label number counted from 1 its 1-based row and column; for a count, the rows needed.
    void RecordToRowCol(int n, int &row, int &col) const;

private:
    void DoPrintLabelsPage(TVR_Direction printLang, int startRow, int endRow);
    double FLabelWidth = 0;
    double FLabelHeight = 0;
    double VSpace = 0;
    double HSpace = 0;
    int NCols = 0;
    int NRows = 0;
    int FLabelCount = 0;
    int FLabelsPerPage = 0;
    TOnPrintLabel FOnPrintLabel;
};

} // namespace report
