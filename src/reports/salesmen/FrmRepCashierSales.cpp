/*
 * Shows a cashier's sales that are not yet posted in three tabs: a summary, the invoices and the
 * items. The invoices use the report of the base window, while the summary and the items are
 * separate report objects with their own grids, tied to this window by callbacks. WorkSalesManId
 * is shared by the three queries and is set from the combo when the display button is pressed. The
 * display and preview buttons act on the tab in front.
 */
#include "reports/salesmen/FrmRepCashierSales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/RepStyle.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/AmountInWords.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

QWidget *tabPage(QTabWidget *Tabs, const char *Name, const char *Caption)
{
    auto *p = new QWidget(Tabs);
    p->setObjectName(QString::fromLatin1(Name));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    Tabs->addTab(p, QString::fromUtf8(Caption));
    return p;
}

TCustomVStringGrid *tabGrid(QWidget *Page, const char *Name, const QList<int> &Widths, const QStringList &Captions)
{
    TCustomVStringGrid *g = NewRepGrid(Page, QString::fromLatin1(Name), Widths);
    g->SetColsCaptions(Captions);
    Page->layout()->addWidget(g);
    return g;
}

} // namespace

// Clears the fields of the earlier layout before building the thermal one, since a second run
// would otherwise add to them. False means that no report may be created now.
bool TShortRepGrid::DoCreateReport(TRepStyle &RepStyle)
{
    if (!CanCreateReport())
        return false;
    GetReport()->ClearFields();
    CreateReportThermal(RepStyle);
    return true;
}

TSale_FrmRepCashierSales::TSale_FrmRepCashierSales(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // The report is of what is not posted yet, whatever its date.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate})
        w->hide();
    PanCashier = AddFilterPanel("PanCashier");
    CmbMan = AddLabelCombo(PanCashier, Lbl_Cashier, "Lbl_Cashier", "CmbMan", 180);
    Lbl_Cashier->setText(QStringLiteral("الكاشير:"));

    MakeGrid({80, 110, 80, 160, 80, 70, 80, 70, 70, 70},
             {"التاريخ", "النوع", "رقم الفاتورة", "العميل", "الاجمالي", "الخصم", "الصافي", "نقدي", "شبكة", "أخرى"});
    // Column numbers follow the caption list above: 0 is the date, and 4 to 9 are the amounts from
    // the total to other payments. Inserting a column shifts these numbers and those used in
    // ItemsRepReadTextField.
    SetColKind(0, rkDate);
    SetMoneyCols(4, 9);
    SetFooterCols(4, 9);
    SetNegativeRow(4, rrRedUnderlined, 99);
    SetTotalCaption(5, 1);

    pgc1 = new QTabWidget(PanBack);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    TabShort = tabPage(pgc1, "TabShort", "مختصر");
    TabInvoices = tabPage(pgc1, "TabInvoices", "تفصيلي");
    TabItems = tabPage(pgc1, "TabItems", "أصناف");
    auto *back = static_cast<QVBoxLayout *>(PanBack->layout());
    // The base laid its grid and footer straight on the back panel. They are taken out and put on
    // the invoices tab, and the tab control fills the space they leave.
    back->removeWidget(Grid1);
    back->removeWidget(FooterGrid);
    TabInvoices->layout()->addWidget(Grid1);
    TabInvoices->layout()->addWidget(FooterGrid);
    back->addWidget(pgc1, 1);

    GrdShort = tabGrid(TabShort, "GrdShort", {110, 50, 80, 70, 80, 80, 80, 80, 80},
                       {"النوع", "العدد", "الاجمالي", "الخصم", "الصافي", "المدفوع", "نقدي", "شبكة", "اخرى"});
    BtnPrintReport = new QPushButton(QStringLiteral("Print Results"), TabShort);
    BtnPrintReport->setObjectName(QStringLiteral("BtnPrintReport"));
    BtnPrintReport->setAutoDefault(false);
    static_cast<QVBoxLayout *>(TabShort->layout())->addWidget(BtnPrintReport, 0, Qt::AlignHCenter);
    GridItems = tabGrid(TabItems, "GridItems", {260, 90, 100}, {"اسم الصنف", "الكمية", "القيمة"});

    // The short summary and the items: reports of their own on their grids.
    RepShortData.POnGetSql = [this] { return ShortGetSql(); };
    RepShortData.POnRepCreateSec = [this](TVR_Section *Sec, int SecId, TRepStyle &Style) {
        return ShortRepCreateSec(Sec, SecId, Style);
    };
    RepPropsData.POnGetSql = [this] { return ItemsGetSql(); };
    RepPropsData.POnGetGridColText = [](int, int, const QVariant &Value) { return Value.toString(); };
    RepPropsData.POnCanCreateRep = [this] { return ItemsOnRepCreate(); };
    RepPropsData.POnReadTextField = [this](int Code, QString &Text) { ItemsRepReadTextField(Code, Text); };
    RepItems = TReportCore::Make<TGnrlBaseRepGrid>(GridItems, &RepPropsData);
    RepShort = TReportCore::Make<TShortRepGrid>(GrdShort, &RepShortData);

    // The base's preview connection is removed first; otherwise one click would preview the
    // invoices as well as the tab in front.
    disconnect(BtnPreview, nullptr, this, nullptr);
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(BtnPrintReport, &QPushButton::clicked, this, [this] { BtnPrintReportClick(); });
}

TSale_FrmRepCashierSales::~TSale_FrmRepCashierSales()
{
    // The reports point to data records and grids that belong to this window, so they are released
    // while both still exist.
    RepShort.reset();
    RepItems.reset();
}

void TSale_FrmRepCashierSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3076;
    ADesignLang = loLatin;
}

void TSale_FrmRepCashierSales::FormCreate()
{
    TRepGridWindow::FormCreate();
    // Rebuilds the list with each name in the current language and the record's id as item data. A
    // missing helper, user or cashier list leaves the combo empty.
    auto fillCashiers = [this] {
        CmbMan->clear();
        THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
        if (TUserDataList *l = u ? u->GetData(udtCashier) : nullptr)
            for (int i = 0; i < l->Count(); ++i)
                if (TBiRecord *r = l->GetItems(i))
                    CmbMan->addItem(r->GetAL(Lang()), int(r->GetId()));
    };
    fillCashiers();
    RefillOnLangChange(CmbMan, fillCashiers);
    QString code, name;
    // Returns the salesman tied to the user, with 0 for none. The code and name it also fills in
    // are not needed here.
    WorkSalesManId = int(SalesEngine::GetUserSalesman(code, name, 0));
    // An id that is not in the list gives -1, which leaves nothing selected.
    CmbMan->setCurrentIndex(CmbMan->findData(WorkSalesManId));
    // A user given cashiers works on the first; only a user without any may choose.
    CmbMan->setEnabled(WorkSalesManId == 0);
}

void TSale_FrmRepCashierSales::LangChanged()
{
    TRepGridWindow::LangChanged();
    const bool ar = Lang() == loArabic;
    // The numbers rely on the order in which the constructor adds the pages: summary, invoices,
    // items.
    pgc1->setTabText(0, ar ? QStringLiteral("مختصر") : QStringLiteral("Summary"));
    pgc1->setTabText(1, ar ? QStringLiteral("تفصيلي") : QStringLiteral("Invoices"));
    pgc1->setTabText(2, ar ? QStringLiteral("أصناف") : QStringLiteral("Items"));
}

void TSale_FrmRepCashierSales::BtnDisplayReportClick()
{
    // Stored before any report runs, because the three query methods read this field and not the
    // combo.
    WorkSalesManId = repfilt::ComboId(CmbMan);
    QWidget *tab = pgc1->currentWidget();
    if (tab == TabShort)
        RepShort->DisplayReport();
    else if (tab == TabItems)
        RepItems->DisplayReport();
    else if (WorkSalesManId != 0)
        DisplayReport();
}

void TSale_FrmRepCashierSales::BtnPreviewClick()
{
    QWidget *tab = pgc1->currentWidget();
    if (tab == TabShort)
        RepShort->PreviewReport();
    else if (tab == TabItems)
        RepItems->PreviewReport();
    else
        PreviewReport();
}

void TSale_FrmRepCashierSales::BtnPrintReportClick()
{
    TAbstractRecordSet *d = RepShort->GetData();
    // Printing needs rows already on show and the print permission; otherwise the click does
    // nothing.
    if (!d || d->RowCount() == 0 || !IsPremPrint())
        return;
    RepShort->PrintReport();
}

QString TSale_FrmRepCashierSales::GetSql() { return SalesEngine::GetRepCashierUnPostedSales(WorkSalesManId); }

QString TSale_FrmRepCashierSales::ShortGetSql() { return SalesEngine::GetRepCashierUnPostedSalesTotal(WorkSalesManId); }

QString TSale_FrmRepCashierSales::ItemsGetSql() { return SalesEngine::GetRepCashierUnPostedItems(WorkSalesManId); }

// Looks the name up by the stored id rather than the combo's current choice, so a printed name
// matches the cashier the figures were fetched for.
QString TSale_FrmRepCashierSales::cashierName() const
{
    const int i = CmbMan->findData(WorkSalesManId);
    return i >= 0 ? CmbMan->itemText(i) : QString();
}

// Adds the cashier's name to section 1000 of the summary.
bool TSale_FrmRepCashierSales::ShortRepCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (SecId != 1000 || !Sec)
        return false;
    const double h = 5.6;
    build::Text(Sec, vrftText, 0, TReportCore::ac(Lbl_Cashier->text()) + cashierName(), 1, RepStyle.MoreData,
                Sec->GetWidth() - 2, h, build::taBidi, build::vaMiddle, vrhfaNone, 12, true, true);
    // MoreData is the running height down the section: the text is placed at it, then it moves on
    // by 5.6 plus a gap of 0.5, so from 10 the next item starts at 16.1.
    RepStyle.MoreData += h + 0.5;
    return false;
}

// Prefers a stored layout for the items report. Once one is loaded the style is marked as coming
// from the database, and false keeps the built-in layout from being created over it. With no id,
// or when loading fails, true lets the built-in one go ahead.
bool TSale_FrmRepCashierSales::ItemsOnRepCreate()
{
    const int id = SalesEngine::GetRepCashierUnPostedItemsId();
    if (id > 0 && RepItems && RepItems->LoadRepById(id)) {
        RepItems->Rs.LoadFromDb = true;
        return false;
    }
    return true;
}

void TSale_FrmRepCashierSales::ItemsRepReadTextField(int FieldCode, QString &Text)
{
    // Codes outside 1101 to 1200, and those in the range without a case, leave Text as it came.
    if (FieldCode < 1101 || FieldCode > 1200)
        return;
    switch (FieldCode) {
    case 1111: Text = cashierName(); break;
    case 1130: {
        const int factor = AppBaseHelper ? AppBaseHelper->CurrencyFactor() : 100;
        // The amount in words is the net total, column 6 of the invoices grid. The footer texts
        // below come from that grid too, not from the items grid.
        Text = SayMoneyValue(ColTotal(6), 2, factor);
        break;
    }
    case 1131: Text = FooterText(3); break;
    case 1151: Text = FooterText(4); break;
    case 1152: Text = FooterText(5); break;
    case 1153: Text = FooterText(6); break;
    default: break;
    }
}

void TSale_FrmRepCashierSales::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Code 10 ties this field to HeaderText, which supplies the cashier's label and name when it
    // is read.
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
}

QString TSale_FrmRepCashierSales::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(Lbl_Cashier, CmbMan);
    return TRepGridWindow::HeaderText(Code);
}
