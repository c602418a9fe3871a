#include "variants/jewellery/JewelleryItemSalesReport.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <iterator>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The pieces: the date (shown as the row number), code, name, then card price, discount,
// sale price with VAT, cost, profit and the discount percent; the document type and id
// last. The percent column has no total.
TSale_FrmRepManItems::TItemsColumns jewelleryColumns()
{
    return {{40, 90, 220, 90, 80, 90, 90, 80, 70},
            {"م", "كود الصنف", "اسم الصنف", "الكارت", "الخصم", "البيع", "التكلفة", "الربح", "% الخصم"},
            3,
            3,
            8,
            8};
}

// The statement's field of each grid column, to sort by.
const char *const JewelleryOrder[] = {"DocDate", "ItemCode", "ItemName", "SPrice", "Discount",
                                      "SalePriceVat", "PPrice", "Profit", "pp"};

// The captions of the columns, Latin and Arabic.
const char *const JewelleryCaptions[][2] = {{"No.", "م"},
                                            {"Item Code", "كود الصنف"},
                                            {"Item Name", "اسم الصنف"},
                                            {"Card", "الكارت"},
                                            {"Discount", "الخصم"},
                                            {"Sale", "البيع"},
                                            {"Cost", "التكلفة"},
                                            {"Profit", "الربح"},
                                            {"Discount %", "% الخصم"}};

} // namespace

TSale_FrmRepManItemsJewellery::TSale_FrmRepManItemsJewellery(QWidget *AOwner)
    : TSale_FrmRepManItems(AOwner, jewelleryColumns())
{
    // Every piece of the branch: no salesman to choose.
    Panel1->hide();
    SetNegativeRow(3, rrWhiteOnRed);
    SetHeaderHeight(3, 0);
}

QString TSale_FrmRepManItemsJewellery::SqlTemplate()
{
    static const QStringList lines{
        QStringLiteral("SELECT "),
        QStringLiteral("\tDocDate, ItemCode, ItemName, SPrice, SPrice-SalePriceVat AS Discount, SalePriceVat, "),
        QStringLiteral("\tPPrice, Profit, Round(100*(SPrice-SalePriceVat)/SPrice,2) AS pp, DocTypeId, DocId"),
        QStringLiteral("FROM"),
        QStringLiteral("("),
        QStringLiteral("\tSELECT"),
        QStringLiteral("\t\tDocDate, si.ItemCode, si.ItemNameA AS ItemName, "),
        QStringLiteral("\t\t-ds.Effect * ROUND(dd.SPrice, 0) AS SPrice,"),
        QStringLiteral("\t\t@s := -ds.Effect * ROUND(dd.UnitPrice-dd.Discount + dd.VatValue,0) AS SalePriceVat,"),
        QStringLiteral("\t\t-ds.Effect * ROUND(dd.PPrice, 0) AS PPrice,"),
        QStringLiteral("\t\t ROUND(@s + ds.Effect * dd.PPrice,0) AS Profit,"),
        QStringLiteral("\t\td.DocId, d.DocTypeId"),
        QStringLiteral("\tFROM"),
        QStringLiteral("\t\tdocs AS d"),
        QStringLiteral("\t\tINNER JOIN doc_det AS dd ON dd.DocId = d.DocId"),
        QStringLiteral("\t\tINNER JOIN docs_sales AS ds ON ds.DocId = d.DocId"),
        QStringLiteral("\t\tINNER JOIN stor_items AS si ON si.ItemId = dd.ItemId"),
        QStringLiteral("\tWHERE"),
        QStringLiteral("\t\t(d.Deleted=0) AND (d.MainType=3) /*AND (ds.Effect=-1) */"),
        QStringLiteral("\t\t$DateCond $BranchCond"),
        QStringLiteral("\tORDER BY ItemCode, DocId  "),
        QStringLiteral(") AS t "),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void TSale_FrmRepManItemsJewellery::FormCreate()
{
    TSale_FrmRepManItems::FormCreate();
    FitGridCols();
}

void TSale_FrmRepManItemsJewellery::CmbBranchesClick() { BId = repfilt::ComboId(CmbBranches); }

void TSale_FrmRepManItemsJewellery::BtnDisplayReportClick()
{
    BId = repfilt::ComboId(CmbBranches);
    MId = 0;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TSale_FrmRepManItemsJewellery::GetSql()
{
    RepBId = ReportBranch();
    // The derived table's own order is not kept by the server: the rows are ordered outside
    // it, by the clicked title, then as the template lists them.
    const int col = OrderId >= 0 && OrderId < int(std::size(JewelleryOrder)) ? OrderId : 0;
    const QString order = QStringLiteral("ORDER BY %1 %2, ItemCode, DocId")
                              .arg(QLatin1String(JewelleryOrder[col]),
                                   InverseOrder ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    return SalesEngine::MakeSalesSqlX(SqlTemplate(), Fd, Td, RepBId, 0, 0, 0, true) + order;
}

void TSale_FrmRepManItemsJewellery::OpenRowDocument() { OpenDocByFldIdx(-1, -1, DocOpenParams()); }

void TSale_FrmRepManItemsJewellery::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 1, 1, 80, H, build::taBidi, vrhfaNone);
    textField(Sec, 11, 85, 1, 40, H, build::taBidi, vrhfaNone);
    textField(Sec, 12, 130, 1, 40, H, build::taBidi, vrhfaNone);
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

QString TSale_FrmRepManItemsJewellery::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return QString();
    }
}

void TSale_FrmRepManItemsJewellery::setTexts()
{
    const bool arabic = Lang() == loArabic;
    setWindowTitle(arabic ? QStringLiteral("مبيعات اصناف رجال البيع") : QStringLiteral("Salesmen Items Sales"));
    // The window shares its number with the general one: its own captions replace theirs.
    for (int c = 0; c < int(std::size(JewelleryCaptions)) && c < Grid1->ColCount(); ++c)
        if (TVGridColumn *col = Grid1->Columns()->ItemByPos(c))
            col->SetCaption(QString::fromUtf8(JewelleryCaptions[c][arabic ? 1 : 0]));
    LblBranch->setText(arabic ? QStringLiteral("الفرع :") : QStringLiteral("Branch :"));
}

void TSale_FrmRepManItemsJewellery::LoadFormStrings()
{
    TSale_FrmRepManItems::LoadFormStrings();
    setTexts();
}

void TSale_FrmRepManItemsJewellery::LangChanged()
{
    TRepGridWindow::LangChanged();
    setTexts();
    if (!FCreated)
        return;
    // The branches the user may see (every branch for a user bound to none), at the place
    // chosen before.
    repfilt::ReloadKeepIndex(CmbBranches, [this] { repfilt::FillUserBranches(CmbBranches); });
    BId = repfilt::ComboId(CmbBranches);
}

void RegisterJewelleryItemSalesReport()
{
    RegisterReportWindow<TSale_FrmRepManItemsJewellery>(QStringLiteral("TSale_FrmRepManItemsJewellery"));
}
