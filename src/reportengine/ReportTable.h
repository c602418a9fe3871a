#pragma once

// A table report: the rows and columns of a record set (or of a grid, through callbacks)
// laid out as a banded report with a caption row, one data field per column and column
// totals; columns that do not fit may go to further pages, and a roll-printer layout
// prints each row as caption and value lines.

#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"

#include <QPointer>
#include <QVariant>

#include <vector>

namespace report {

// A heading printed over the columns First .. Last together (a group's caption, a total under
// several columns): its text at Size points needs their widths together.
struct TColSpanText {
    int First = 0, Last = 0;
    QString Text;
    double Size = 10;
    bool Bold = true;
};

class TReportTable : public TReportCore {
public:
    TReportTable(QWidget *Owner, const TRepPropsData *PropsData = nullptr);
    ~TReportTable() override;

    // Callbacks; empty ones give the answers of the plain table.
    std::function<int(int ARow)> FOnGetRowHeight;
    std::function<QString()> FOnGetSql;
    std::function<void(int Count)> FOnSetDisplayRows;
    std::function<void()> FOnGetDataComplete;
    std::function<bool(int ACol)> FOnIsColHaveTotal;
    std::function<bool(int ACol)> FOnIsColVisible;
    std::function<void()> FOnRefreshObject;
    std::function<QString(int ACol, int ARow, const QVariant &Value)> FOnGetGridColText;
    // A cell's typed value for the exports that keep it (a number, a QDate); invalid: text.
    std::function<QVariant(int ACol, int ARow, const QVariant &Value)> FOnGetGridColValue;
    std::function<int(int ACol)> FOnGetColWidth;
    std::function<int(int ACol)> FOnGetColAlignment;
    std::function<TVR_BiDiMode(int ACol)> FOnGetColBiDiMode;
    std::function<QString(int ACol)> FOnGetColCaption;
    std::function<int(int ACol)> FOnGetColPosition;
    std::function<void()> FOnRepColsChanged;
    std::function<int(int Edge, int SecId)> FOnGetVLineWidth;
    std::function<int()> FOnGetColsCount;
    std::function<std::unique_ptr<TAbstractRecordSet>(const QString &Sql)> FOnCreateRepDataFunc;
    std::function<QList<TColSpanText>()> FOnGetColSpans;

    // Asked before each cell or edge of CreateArrayText: (field type, code, x, y, w, h).
    using TCellCallback = std::function<bool(int FieldType, int Code, double x, double y, double w, double h)>;

    virtual QString GetCellText(int ACol, int ARow);
    virtual void CopyCell(int ACol, int ARow);
    virtual void NotifyTotalsReady();
    virtual double GetColSum(int Index);
    virtual void GetDataComplete();
    virtual void SetDisplayRows(int Count);
    virtual int GetRowHeight(int ARow);
    virtual int GetColsCount();
    virtual int GetColWidth(int ACol);
    virtual QString GetColCaption(int ACol);
    virtual int GetColPosition(int ACol);
    virtual int GetColAlignment(int ACol);
    virtual TVR_BiDiMode GetColBiDiMode(int ACol);
    virtual bool IsColVisible(int ACol);
    virtual bool IsColHaveTotal(int ACol);
    virtual int GetVLineWidth(int Edge, int SecId);
    // The headings the owner prints over several columns (none without the callback).
    virtual QList<TColSpanText> GetColSpans();
    virtual std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql);
    virtual void CalcTotals();
    virtual bool NeedCalcTotals();
    virtual void DisplayReport();
    virtual void RefreshDisplayObject();
    virtual void SetDisplayObject(QObject *AObject);
    virtual void UnLinkDisplayObject() {}
    virtual QObject *GetDisplayObject() const { return FDisplayObject; }
    virtual TAbstractRecordSet *GetData() const { return FRepData.get(); }

    bool DoCreateReport(TRepStyle &RepStyle) override;
    void RepReadDataField(int Row, int FieldIndex, QString &Text) override;
    void RepReadDataValue(int Row, int FieldIndex, QVariant &Value) override;
    void RepReadTextField(int FieldCode, QString &Text) override;
    int RepRowsCount() override;

    virtual void BuildPage(int Col1, int Col2, TRepStyle &RepStyle);
    // Widens the printed columns (those of Col1 .. Col1 + N) whose caption or texts, or a
    // heading over several of them, would be cut, by narrowing those with room to spare; the
    // widths keep their sum.
    void FitWidthsToTexts(TRepStyle &RepStyle, int Col1, int N);
    // How data field Field of row Row prints where it differs from its column: its font size
    // (10 points) and how far its text moves in from the column's edge (none).
    virtual void PrintedTextLook(int Row, int Field, double &Size, double &Indent)
    {
        Q_UNUSED(Row) Q_UNUSED(Field) Q_UNUSED(Size) Q_UNUSED(Indent)
    }
    void CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                         const std::vector<int> &Maps, int Col1, int N, double y, double h, double NetPageWidth,
                         const TCellCallback &Callback, unsigned FillColor);
    void CreateTableText(int RowCount, TVR_Section *WorkSec, int SecId, int Offset, std::vector<float> Arr,
                         const std::vector<int> &Maps, int Col1, int N, double y, double rh, double w,
                         const TCellCallback &Callback, unsigned FillColor);
    void CreateReportThermal(TRepStyle &RepStyle);
    void RepCreatePageDetOne(TVR_Section *WorkSec, int FontSize, double Row_Height);
    int SumOfColWidths(int Col1, int Col2);
    double SumOfDetailsWidths(int Col1, int Col2);
    double Page_NetWidth() const;
    int VisibleColCount();
    void ResetReport();
    bool GetTotalsReady() const { return FTotalsReady; }
    std::vector<TGridCol> GetMyColsData() const { return FMyColsData; }
    int FirstCol() const { return FirstCol_; }

protected:
    void DisplayData(const QString &Sql);

    QPointer<QObject> FDisplayObject;
    std::vector<double> FTotals;
    bool FTotalsReady = false;
    int RepRow = 0;
    std::unique_ptr<TAbstractRecordSet> FRepData;
    int FirstCol_ = 0;
    std::vector<TGridCol> FMyColsData;
    qint64 FtotalFlags = 0;
    // The code of the total text of column c in the table footer is this plus c.
    int FTotalTextBase = 5000;
};

} // namespace report
