/*
 * Lets a report window and its table layout call each other: TGnrlRepLayout overrides the table
 * report's questions and passes them to the window, and the window's default answers hand the
 * building work back to the layout's table code. DisplayReport runs the query, DisplayData stores
 * the rows in the layout and adds up Totals, and RepReadTextField later prints those sums for
 * codes from 4000. The layout exists only once AfterSimpleInit has called CreateRepObj, so methods
 * that reach through Layout() or FRep without a check must not be called earlier.
 */
#include "reportengine/forms/GnrlFrmBaseRep.h"

#include "appcore/AppBaseEngine.h"
#include "controls/MsgBox.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/MemoryRecordSet.h"

#include <QGuiApplication>

namespace report {

// The table layout of the window: the table report's page building with every question
// answered by the window, and the totals printed at the codes the window answers (4000 +
// column) rather than left for an owner (5000 + column).
class TGnrlRepLayout : public TReportTable {
public:
    explicit TGnrlRepLayout(TGnrl_FrmBaseRep *Form) : TReportTable(Form), F(Form)
    {
        FTotalTextBase = 4000;
        FOnGetGridColText = [Form](int ACol, int ARow, const QVariant &Value) {
            return Form->GetGridColText(ACol, ARow, Value);
        };
    }

    void SetData(std::unique_ptr<TAbstractRecordSet> Data) { FRepData = std::move(Data); }
    // The table layout of the table report, built without asking CanCreateReport.
    void BuildTable(TRepStyle &RepStyle) { TReportTable::DoCreateReport(RepStyle); }
    // The qualified call is needed: the plain BuildPage is overridden below to go to the window,
    // whose default comes back here, and the two would call each other without end.
    void BuildTablePage(int Col1, int Col2, TRepStyle &RepStyle) { TReportTable::BuildPage(Col1, Col2, RepStyle); }
    bool BuildPageOnly(TRepStyle &RepStyle)
    {
        // Keeps a standing layout only when the style is initialized, the window does not ask for
        // a rebuild and MultyRowPages is off; if any one of these fails, the page is built again.
        if (RepStyle.Initialized && !NeedReCreateReport() && !RepStyle.MultyRowPages)
            return false;
        TReportCore::DoCreateReport(RepStyle);
        return true;
    }

    bool CanCreateReport() override { return true; }
    // The window's CanCreateReport is asked here, not through the override above, which answers
    // true. CreateReport then leads back to BuildTable unless a descendant builds something else.
    bool DoCreateReport(TRepStyle &RepStyle) override
    {
        if (!F->CanCreateReport())
            return false;
        F->CreateReport(RepStyle);
        return true;
    }
    void BuildPage(int Col1, int Col2, TRepStyle &RepStyle) override { F->BuildPage(Col1, Col2, RepStyle); }
    bool CreateRepSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override
    {
        F->OnCreateSec(Sec, SecId, RepStyle);
        return true;
    }
    void SetRepStyle(TRepStyle &RepStyle) override { F->SetRepStyle(RepStyle); }
    void RepReadTextField(int FieldCode, QString &Text) override { Text = F->RepReadTextField(FieldCode); }
    void RepReadDataField(int Row, int FieldIndex, QString &Text) override { Text = F->RepReadDataField(Row, FieldIndex); }
    void ReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas) override
    {
        F->RepReadBitmapField(FieldCode, Bitmap, Canvas);
    }
    void RepPrintPage(int Page, bool &Cancel) override { F->RepPrintPage(Page, Cancel); }
    int RepRowsCount() override { return F->RepRowsCount(); }
    QString GetReportTitle() override { return F->GetReportTitle(); }
    bool NeedReCreateReport() override { return F->NeedReCreateReport(); }
    int GetRowHeight(int ARow) override { return F->GetRowHeight(ARow); }
    int GetColsCount() override { return F->GetColsCount(); }
    int GetColWidth(int ACol) override { return F->GetColWidth(ACol); }
    QString GetColCaption(int ACol) override { return F->GetColCaption(ACol); }
    int GetColPosition(int ACol) override { return F->GetColPosition(ACol); }
    int GetColAlignment(int ACol) override { return F->GetColAlignment(ACol); }
    TVR_BiDiMode GetColBiDiMode(int ACol) override { return F->GetColBiDiMode(ACol); }
    bool IsColVisible(int ACol) override { return F->IsColVisible(ACol); }
    bool IsColHaveTotal(int ACol) override { return F->IsColHaveTotal(ACol); }
    int GetVLineWidth(int Edge, int SecId) override { return F->GetVLineWidth(Edge, SecId); }
    void SetDisplayRows(int Count) override { F->SetDisplayRows(Count); }
    void RefreshDisplayObject() override { F->RefreshObject(); }

private:
    TGnrl_FrmBaseRep *F;
};

TGnrl_FrmBaseRep::TGnrl_FrmBaseRep(QWidget *AOwner) : TBaseRepFormCore(AOwner) {}

TGnrl_FrmBaseRep::~TGnrl_FrmBaseRep() = default;

std::shared_ptr<TReportCore> TGnrl_FrmBaseRep::CreateRepObj()
{
    auto layout = TReportCore::Make<TGnrlRepLayout>(this);
    layout->SetData(std::make_unique<TMemoryRecordSet>());
    return layout;
}

// The cast is unchecked and relies on CreateRepObj above having made the object. Before that FRep
// is empty and the result is null, which RecordSet and FirstCol allow for.
TGnrlRepLayout *TGnrl_FrmBaseRep::Layout() const { return static_cast<TGnrlRepLayout *>(FRep.get()); }

TRepStyle &TGnrl_FrmBaseRep::RS() { return FRep->Rs; }

TAbstractRecordSet *TGnrl_FrmBaseRep::RecordSet() const { return Layout() ? Layout()->GetData() : nullptr; }

int TGnrl_FrmBaseRep::FirstCol() const { return Layout() ? Layout()->FirstCol() : 0; }

int TGnrl_FrmBaseRep::GetRowHeight(int) { return 1; }
int TGnrl_FrmBaseRep::GetColsCount() { return 1; }
int TGnrl_FrmBaseRep::GetColWidth(int) { return 1; }
QString TGnrl_FrmBaseRep::GetColCaption(int) { return {}; }
int TGnrl_FrmBaseRep::GetColPosition(int ACol) { return ACol; }
int TGnrl_FrmBaseRep::GetColAlignment(int) { return build::taBidi; }
TVR_BiDiMode TGnrl_FrmBaseRep::GetColBiDiMode(int) { return vrbdLeftToRight; }
bool TGnrl_FrmBaseRep::IsColVisible(int) { return true; }
void TGnrl_FrmBaseRep::SetDisplayRows(int) {}
void TGnrl_FrmBaseRep::RefreshObject() {}
QString TGnrl_FrmBaseRep::GetGridColText(int, int, const QVariant &Value) { return Value.toString(); }
QString TGnrl_FrmBaseRep::GetSql() { return {}; }
bool TGnrl_FrmBaseRep::IsColHaveTotal(int) { return false; }
int TGnrl_FrmBaseRep::GetVLineWidth(int, int) { return 2; }
void TGnrl_FrmBaseRep::OnGetDataComplete() {}
// Overrides the base version with nothing, so the setup key has no effect in this window unless a
// descendant gives it one.
void TGnrl_FrmBaseRep::DoSetupReport() {}
bool TGnrl_FrmBaseRep::CanCreateReport() { return true; }

void TGnrl_FrmBaseRep::SetRepStyle(TRepStyle &RepStyle) { InitRepStyle(RepStyle); }

void TGnrl_FrmBaseRep::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &)
{
    if (SecId == rsPageHeader)
        report::RepCreatePageHeader(Sec, 14);
    else if (SecId == rsPageFooter)
        report::RepCreatePageFooter(Sec, 14);
    if (Sec) {
        TVR_Font f = Sec->GetDefFont();
        f.Size = 10;
        Sec->SetDefFont(f);
    }
}

void TGnrl_FrmBaseRep::BuildPage(int Col1, int Col2, TRepStyle &RepStyle)
{
    Layout()->BuildTablePage(Col1, Col2, RepStyle);
}

void TGnrl_FrmBaseRep::CreateReport(TRepStyle &RepStyle) { Layout()->BuildTable(RepStyle); }

bool TGnrl_FrmBaseRep::CreatePageLayout(TRepStyle &RepStyle) { return Layout()->BuildPageOnly(RepStyle); }

int TGnrl_FrmBaseRep::RepRowsCount()
{
    TAbstractRecordSet *d = RecordSet();
    return d ? int(d->RowCount()) : 0;
}

// Asks again on each call, past the FRepId cache of the base class, and leaves the answer in
// ReportId, which DoLoadReportDesign reads. Without AppBaseHelper it is 0, meaning no stored
// design.
int TGnrl_FrmBaseRep::GetReportId()
{
    ReportId = AppBaseHelper ? AppBaseHelper->GetFormReportId(FormId()) : 0;
    return ReportId;
}

QString TGnrl_FrmBaseRep::GetCellText(int ACol, int ARow) { return Layout()->GetCellText(ACol, ARow); }

QString TGnrl_FrmBaseRep::RepReadDataField(int Row, int FieldIndex) { return GetCellText(FieldIndex, Row); }

void TGnrl_FrmBaseRep::RepReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *)
{
    if ((FieldCode > 1000000 || FieldCode == 1614) && FCompanyBitmapByCode)
        FCompanyBitmapByCode(FieldCode, Bitmap);
}

QString TGnrl_FrmBaseRep::RepReadTextField(int FieldCode)
{
    const TLangOption work = QGuiApplication::isRightToLeft() ? loArabic : loLatin;
    if (FieldCode >= 1601 && FieldCode <= 1613) {
        // Codes 1601 to 1613 become positions 1 to 13, but position 7 is never asked for: 1607
        // gives 8 when the application's layout runs right to left and 9 otherwise.
        int position = FieldCode - 1600;
        // The activity in the working language is the Arabic or the Latin one.
        if (position == 7)
            position = work == loArabic ? 8 : 9;
        return FCompanyRepFldData ? FCompanyRepFldData(false, position, work) : QString();
    }
    if (FieldCode >= 2000 && FieldCode <= 2999)
        return GetColCaption(FieldCode - 2000);
    if (FieldCode >= 4000 && FieldCode <= 4999) {
        const size_t c = size_t(FieldCode - 4000);
        // Code 4003 prints Totals[3]. The bound check matters because Totals is empty before the
        // first query and after DisplayReport fails; a column without a total still has an entry
        // and prints as zero.
        return c < Totals.size() ? MoneyFmt(Money::fromDouble(Totals[c]), -1) : QString();
    }
    if (FieldCode >= 10001 && FieldCode <= 10003)
        return FRep->DefaultText(FieldCode);
    return {};
}

bool TGnrl_FrmBaseRep::DisplayData(const QString &Sql)
{
    std::unique_ptr<TMemoryRecordSet> rs = AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
    if (!rs) {
        // An empty set takes the place of the old rows, so a failed query does not leave earlier
        // data in the report. Totals is not touched here; DisplayReport clears it.
        Layout()->SetData(std::make_unique<TMemoryRecordSet>());
        TAbstractDbEngine *db = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
        const QString why = db ? db->ErrorMsg() : QString();
        MsgError(AppBaseHelper && !why.isEmpty() ? AppBaseHelper->ServerErrorText(db->ErrorNo(), why) : why);
        return false;
    }
    const int rows = int(rs->RowCount());
    // The totals are ready before the window hears of the data.
    Totals.assign(size_t(rs->FieldsCount()), 0.0);
    // The index is the field's place in the query, so IsColHaveTotal is asked about every field,
    // also beyond GetColsCount. Two rows holding 12.5 and 7.25 in field 3 leave 19.75 in
    // Totals[3].
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rs->FieldsCount(); ++c)
            if (IsColHaveTotal(c))
                Totals[size_t(c)] += rs->GetValue(r, c).toDouble(); // a null adds nothing
    // rs is null after the move, which is why the row count was read before. The data goes in
    // first so that SetDisplayRows and OnGetDataComplete can already read it through RecordSet().
    Layout()->SetData(std::move(rs));
    SetDisplayRows(rows);
    OnGetDataComplete();
    return true;
}

void TGnrl_FrmBaseRep::DisplayReport()
{
    const QString sql = GetSql();
    if (sql.isEmpty()) {
        SetDisplayRows(0);
        return;
    }
    if (!DisplayData(sql))
        Totals.clear();
    RefreshObject();
    // Set after a failed query too, so a change of language runs the query again.
    IsRepDisplay = true;
}

TRepDisplay *TGnrl_FrmBaseRep::PreviewReport() { return FRep->PreviewReport(); }

// Uses the id found by the last GetReportId call and does no lookup itself, so that call has to
// come first.
bool TGnrl_FrmBaseRep::DoLoadReportDesign() { return ReportId != 0 && FRep->DoLoadReportDesign(ReportId); }

void TGnrl_FrmBaseRep::CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                                       const std::vector<int> &Maps, int Col1, int N, double y, double h,
                                       double NetPageWidth, const TReportTable::TCellCallback &Callback,
                                       unsigned FillColor)
{
    Layout()->CreateArrayText(WorkSec, SecId, Offset, Arr, Maps, Col1, N, y, h, NetPageWidth, Callback, FillColor);
}

void TGnrl_FrmBaseRep::LangChanged()
{
    TBaseRepFormCore::LangChanged();
    // AfterSimpleInit can call this before anything was displayed; the flag keeps it from running
    // the query then.
    if (IsRepDisplay)
        DisplayReport();
}

} // namespace report
