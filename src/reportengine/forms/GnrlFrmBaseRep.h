#pragma once

// A self-contained report window: it runs one query into memory, sums the columns that ask
// for a total, lays the rows out as a banded table (or uses the window's stored design),
// answers the design's text codes itself from the company record, the window and the
// totals, and previews, prints, stores and deletes its design with the keys of every
// report window. A descendant supplies the SQL, cell texts and further text codes.

#include "reportengine/forms/RepFormBases.h"

class TMemoryRecordSet;

namespace report {

class TGnrlRepLayout;

class TGnrl_FrmBaseRep : public TBaseRepFormCore {
public:
    explicit TGnrl_FrmBaseRep(QWidget *AOwner = nullptr);
    ~TGnrl_FrmBaseRep() override;

    // The stored design of the window, looked up again at every preview and print.
    int ReportId = 0;
    std::vector<double> Totals;
    bool IsRepDisplay = false;
    // The report style (paper, heights, the table's columns once laid out).
    TRepStyle &RS();
    // The report data: an empty record set until the first query.
    TAbstractRecordSet *RecordSet() const;
    int FirstCol() const;

    virtual int GetRowHeight(int ARow);
    virtual int GetColsCount();
    virtual int GetColWidth(int ACol);
    virtual QString GetColCaption(int ACol);
    virtual int GetColPosition(int ACol);
    virtual int GetColAlignment(int ACol);
    virtual TVR_BiDiMode GetColBiDiMode(int ACol);
    virtual bool IsColVisible(int ACol);
    virtual void SetDisplayRows(int Count);
    virtual void RefreshObject();
    virtual QString GetGridColText(int ACol, int ARow, const QVariant &Value);
    virtual QString GetSql();
    virtual void BuildPage(int Col1, int Col2, TRepStyle &RepStyle);
    // The table layout; a layout that stands is kept (unless NeedReCreateReport).
    virtual void CreateReport(TRepStyle &RepStyle);
    virtual bool IsColHaveTotal(int ACol);
    virtual int GetVLineWidth(int Edge, int SecId);
    virtual void DisplayReport();
    virtual TRepDisplay *PreviewReport();
    virtual void OnGetDataComplete();
    virtual void RepReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas);
    virtual bool CanCreateReport();

    // Runs the query into memory; false (and the database's error shown) when it fails.
    bool DisplayData(const QString &Sql);
    QString GetCellText(int ACol, int ARow);
    void CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                         const std::vector<int> &Maps, int Col1, int N, double y, double h, double NetPageWidth,
                         const TReportTable::TCellCallback &Callback = nullptr, unsigned FillColor = 0xFFFFFF);
    bool DoLoadReportDesign();

    std::shared_ptr<TReportCore> CreateRepObj() override;
    void OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    QString RepReadDataField(int Row, int FieldIndex) override;
    // Company values (1601 to 1613), captions (2000 + c), totals (4000 + c), title, user
    // and print time; empty for any other code.
    QString RepReadTextField(int FieldCode) override;
    int RepRowsCount() override;
    int GetReportId() override;
    void DoSetupReport() override;
    void LangChanged() override;

protected:
    TGnrlRepLayout *Layout() const;
    // Sets the paper of the style and builds the page header and footer for a layout made
    // in code; false (and nothing done) while the layout built before stands.
    bool CreatePageLayout(TRepStyle &RepStyle);
};

} // namespace report
