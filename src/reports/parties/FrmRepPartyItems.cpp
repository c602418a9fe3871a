/*
 * Runs two linked reports through the same steps: a search object sets the party's id (and the
 * item's), the display button stores the filters, GetSql builds the query from them, and the
 * column overrides format and total the result. A double click in the list of items goes through
 * ShowCustItems, which fills the second window and presses its display button in code. The
 * supplier windows reuse all of this and replace the ids, the query, the party search and, for the
 * list, the document kinds and the window opened. An id of 0 means nothing is chosen yet, and the
 * display button then does nothing.
 */
#include "reports/parties/FrmRepPartyItems.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <QCheckBox>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "stores/forms/ItemSearchForms.h"
#include "trade/PartySearch.h"
#include "trade/SalesRepSql.h"
#include "foundation/dates/DateUtils.h"

using namespace report;

namespace {

// The user's branch for the customer search; a negative branch, or no AppBaseHelper, gives 0.
int partyUserBranch() { return AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0; }

// A caption, a code box, a name drop-down and a search button in Panel.
void addPicker(QWidget *Panel, const char *Prefix, const char *Caption, QLabel *&Label, QLineEdit *&Code,
               QComboBox *&Name, QPushButton *&Find)
{
    // The prefix builds the object names: "Cust" gives EdtCustCode, CmbCustName and BtnFindCust.
    // Panel must already have a layout, as the controls are added to it at the end.
    const QString p = QString::fromLatin1(Prefix);
    Label = new QLabel(QString::fromUtf8(Caption), Panel);
    // The label's name does not follow the prefix rule: "Cust" gives lblCustName with a small l,
    // and any other prefix gives LblItemName.
    Label->setObjectName(p == QLatin1String("Cust") ? QStringLiteral("lblCustName") : QStringLiteral("LblItemName"));
    Code = new QLineEdit(Panel);
    Code->setObjectName(QStringLiteral("Edt") + p + QStringLiteral("Code"));
    Code->setMaximumWidth(90);
    Name = new QComboBox(Panel);
    Name->setObjectName(QStringLiteral("Cmb") + p + QStringLiteral("Name"));
    // Editable, so that setEditText can show a chosen name that is not an entry of the list.
    Name->setEditable(true);
    Name->setMinimumWidth(200);
    Find = new QPushButton(QStringLiteral("..."), Panel);
    Find->setObjectName(QStringLiteral("BtnFind") + p);
    // In a dialog an auto-default button could be pressed by Enter while the user is typing in a
    // box.
    Find->setAutoDefault(false);
    Find->setMaximumWidth(30);
    // The casts give the braced list one element type; without them the loop would not compile, as
    // the four pointers differ in type.
    for (QWidget *w : {static_cast<QWidget *>(Label), static_cast<QWidget *>(Code), static_cast<QWidget *>(Name),
                       static_cast<QWidget *>(Find)})
        Panel->layout()->addWidget(w);
}

// Binds a search object to its controls: a chosen record shows its code and its name in the
// window's language, and Chosen takes its id.
void bindPicker(TBaseSearchGUI *Gui, QComboBox *Name, QLineEdit *Code, QPushButton *Find, const TRepGridWindow *W,
                const std::function<void(TBaseSearchResult *)> &Chosen)
{
    if (!Gui)
        return;
    // Captured by value because the callback outlives this call: the control pointers and Chosen
    // are copied. The controls and the window must therefore live as long as the search object can
    // call back. Lang() is read at each choice, so the name follows the current language.
    Gui->SetWorkData(Name, Code, Find, [=](TBaseSearchResult *Item, bool &Accept) {
        // With no record the choice is refused, and the id and the texts stay as they were.
        Accept = Item != nullptr;
        if (!Item)
            return;
        Chosen(Item);
        Code->setText(Item->GetCode());
        Name->setEditText(Item->GetAL(W->Lang()));
    });
}

// A quantity as a plain number in its shortest text.
QString qtyText(const QVariant &Value) { return QString::number(Value.toDouble(), 'g', QLocale::FloatingPointShortest); }

// The whole part of a column's total (a quantity total in the footer).
QString wholeText(const Money &Total) { return QString::number(qint64(std::trunc(Total.toDouble()))); }

} // namespace

// ---- items per party --------------------------------------------------------------------------

TSale_FrmRepCustItems::TSale_FrmRepCustItems(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanCust = AddFilterPanel("PanCust");
    addPicker(PanCust, "Cust", "العميل:", lblCustName, EdtCustCode, CmbCustName, BtnFindCust);
    PanType = AddFilterPanel("PanType", 1);
    CmbPayment = AddLabelCombo(PanType, Label1, "Label1", "CmbPayment", 130);
    CmbType = AddLabelCombo(PanType, Label2, "Label2", "CmbType", 130);
    CmbFlags = AddLabelCombo(PanType, Lbl_Flags, "Lbl_Flags", "CmbFlags", 130);
    Label1->setText(QStringLiteral("السداد:"));
    Label2->setText(QStringLiteral("النوع :"));
    Lbl_Flags->setText(QStringLiteral("Monitoring centre"));
    MakeGrid({80, 200, 90, 70, 70, 80, 90, 80, 90},
             {"Code", "Item name", "Model", "Quantity", "Unit", "Avg. Price", "Value", "Discount", "Net"});
    SetColKind(5, rkMoney);
    SetMoneyCols(6, 8);
    // The footer's cells are numbered from these columns: column 3 is cell 1, column 4 cell 2 and
    // so on, which OnGetDataComplete relies on.
    SetFooterCols(3, 8);
}

// Defined here and not in the header, where TOwnerSearchGUI is only declared: the unique_ptr needs
// the complete type to delete its object.
TSale_FrmRepCustItems::~TSale_FrmRepCustItems() = default;

void TSale_FrmRepCustItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3059;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSale_FrmRepCustItems::CreateSearchGui()
{
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, quint32(partyUserBranch()));
}

void TSale_FrmRepCustItems::LoadDocTypeList() { repfilt::FillSalesKinds(CmbType); }

void TSale_FrmRepCustItems::FormCreate()
{
    TRepGridWindow::FormCreate();
    // CreateSearchGui is virtual and is called here, not in the constructor, where the call would
    // not reach the supplier window's override. The same holds for LoadDocTypeList below.
    CustGui = CreateSearchGui();
    // Only this callback and ShowCustItems's caller side deal in ids; text typed into the boxes
    // does not by itself change CustId here.
    bindPicker(CustGui.get(), CmbCustName, EdtCustCode, BtnFindCust, this,
               [this](TBaseSearchResult *Item) { CustId = qint64(Item->GetId()); });
    CustId = 0;
    LoadDocTypeList();
    CmbType->setCurrentIndex(0);
    repfilt::FillPayTypes(CmbPayment);
    CmbPayment->setCurrentIndex(0);
    repfilt::FillFlags(CmbFlags, Lang());
    AddLangControl(CmbCustName, Lang());
    FCreated = true;
}

void TSale_FrmRepCustItems::DoFindBasic()
{
    // The find command opens the party search only while the code box has the focus; from any
    // other control it keeps its general meaning.
    if (CustGui && focusWidget() == EdtCustCode) {
        CustGui->Search();
        return;
    }
    TRepGridWindow::DoFindBasic();
}

void TSale_FrmRepCustItems::BtnDisplayReportClick()
{
    // Without a party there is no report.
    if (CustId == 0)
        return;
    // From here on GetSql sees only these stored values, so a later change of a filter has no
    // effect until the next display.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    PayId = qMax(0, CmbPayment->currentIndex());
    // Unlike the payment and the kind, this is the entry's own id, not its position; an empty
    // choice gives 0.
    FlagId = CmbFlags->currentText().isEmpty() ? 0 : repfilt::ComboId(CmbFlags);
    // The position in the list is the value the query gets, so the lists' order must match what
    // the SQL builder expects; no selection (-1) becomes 0.
    TransTypeId = qMax(0, CmbType->currentIndex());
    DisplayReport();
}

QString TSale_FrmRepCustItems::GetSql()
{
    return SalesEngine::GetRepCustItemsSql(Fd, Td, TransTypeId, PayId, CustId, FlagId);
}

QString TSale_FrmRepCustItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 3 ? qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

bool TSale_FrmRepCustItems::IsColHaveTotal(int ACol) { return ACol == 3 || TRepGridWindow::IsColHaveTotal(ACol); }

// The base handling runs first so that these texts are written last. The total is cut, not
// rounded: 7.9 shows as 7 and -7.9 as -7.
void TSale_FrmRepCustItems::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The quantity total as a whole number; nothing under the unit and the average price.
    SetFooterText(1, wholeText(ColTotal(3)));
    SetFooterText(2, QString());
    SetFooterText(3, QString());
}

void TSale_FrmRepCustItems::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    // With one fixed row, grid row 3 is record 2; a click on the captions gives a negative number
    // and is dropped below.
    const qint64 row = Grid1->CurrentRow() - Grid1->FixedRows();
    // Two fields are the least that will do: the code and the name are read from fields 0 and 1,
    // and the item's id from the last one, whatever the number of columns.
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 2)
        return;
    // ItemWindowClass is what sends the supplier list to the supplier window. Fd and Td are the
    // period of the last display, not what the date boxes show now.
    TSale_FrmRepCustItem::ShowCustItems(ItemWindowClass(), CustId, EdtCustCode->text(), CmbCustName->currentText(),
                                        quint32(VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0)),
                                        d->GetValue(row, 0).toString(), d->GetValue(row, 1).toString(), Fd, Td);
}

void TSale_FrmRepCustItems::AddHeaderFields(TVR_Section *Sec, double H)
{
    // Two lines of two fields: the second line starts at H, the height of the first. HeaderText
    // supplies the texts by code, and leaves code 11 to the base class.
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 13, 85, H, 85, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepCustItems::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(lblCustName, CmbCustName);
    case 12: return repfilt::LabelValue(Label1, CmbPayment);
    case 13: return repfilt::LabelValue(Label2, CmbType);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TSale_FrmRepCustItems::LangChanged()
{
    // Before FormCreate has filled the lists there is nothing to reload. Positions are what PayId
    // and TransTypeId are taken from, so a reload has to keep the chosen index.
    if (FCreated) {
        PayList = repfilt::PayTypeNames();
        repfilt::ReloadKeepIndex(CmbPayment, [this] { repfilt::FillPayTypes(CmbPayment); });
        repfilt::ReloadKeepIndex(CmbType, [this] { LoadDocTypeList(); });
        repfilt::ReloadKeepIndex(CmbFlags, [this] { repfilt::FillFlags(CmbFlags, Lang()); });
    }
    TRepGridWindow::LangChanged();
}

void TPurch_FrmRepSuppItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 459;
    ADesignLang = loLatin;
}

QString TPurch_FrmRepSuppItems::GetSql()
{
    // The supplier's id travels in the inherited CustId.
    return PurchEngine::GetRepSuppItemsSql(Fd, Td, TransTypeId, PayId, CustId, FlagId);
}

std::unique_ptr<TOwnerSearchGUI> TPurch_FrmRepSuppItems::CreateSearchGui()
{
    // The supplier search gets 0 where the customer search gets the user's branch.
    return TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, 0);
}

void TPurch_FrmRepSuppItems::LoadDocTypeList() { repfilt::FillPurchaseKinds(CmbType, Lang()); }

// ---- one item with one party ------------------------------------------------------------------

TSale_FrmRepCustItem::TSale_FrmRepCustItem(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanCust = AddFilterPanel("PanCust");
    addPicker(PanCust, "Cust", "Customer :", lblCustName, EdtCustCode, CmbCustName, BtnFindCust);
    PanItem = AddFilterPanel("PanItem", 1);
    addPicker(PanItem, "Item", "Item :", LblItemName, EdtItemCode, CmbItemName, BtnFindItem);
    MakeGrid({80, 110, 80, 70, 60, 70, 80, 90, 80, 90},
             {"التاريخ", "نوع الحركة", "رقم المستند", "الكمية", "بونص", "الوحدة", "السعر", "القيمة", "الخصم",
              "الصافي"});
    SetColKind(0, rkDate);
    SetMoneyCols(7, 9);
    SetFooterCols(3, 9);
    SetNegativeRow(3, rrWhiteOnRed);
    // A return's line (quantity below zero): yellow on dark red.
    Grid1->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // Fixed rows keep their look. IsNegativeRow counts records, so the fixed rows are taken
        // off first: with one fixed row, grid row 4 asks about record 3.
        if (ARow >= Grid1->FixedRows() && IsNegativeRow(ARow - Grid1->FixedRows())) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(255, 255, 0);
        }
    };
}

// Here for the same reason as in the list window: both search objects are of types the header only
// declares.
TSale_FrmRepCustItem::~TSale_FrmRepCustItem() = default;

void TSale_FrmRepCustItem::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3060;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSale_FrmRepCustItem::CreateCustSearchGui()
{
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, quint32(partyUserBranch()));
}

void TSale_FrmRepCustItem::FormCreate()
{
    TRepGridWindow::FormCreate();
    CustId = 0;
    ItemId = 0;
    CustGui = CreateCustSearchGui();
    bindPicker(CustGui.get(), CmbCustName, EdtCustCode, BtnFindCust, this, [this](TBaseSearchResult *Item) {
        CustId = qint64(Item->GetId());
        // Both names are kept, Arabic at 0 and Latin at 1, so that LangChanged can switch the
        // shown name without a new search.
        FCustNames[0] = Item->GetAL(loArabic);
        FCustNames[1] = Item->GetAL(loLatin);
    });
    // The item search is the same for customers and suppliers, so only the party search has a
    // virtual creator.
    ItemGui = TItemSearchGUI::Make(this);
    bindPicker(ItemGui.get(), CmbItemName, EdtItemCode, BtnFindItem, this, [this](TBaseSearchResult *Item) {
        ItemId = Item->GetId();
        FItemNames[0] = Item->GetAL(loArabic);
        FItemNames[1] = Item->GetAL(loLatin);
    });
    AddLangControl(CmbCustName, Lang());
}

void TSale_FrmRepCustItem::DoFindBasic()
{
    // Each code box starts its own search; with the focus elsewhere the base class handles the
    // command.
    QWidget *f = focusWidget();
    if (CustGui && f == EdtCustCode) {
        CustGui->Search();
        return;
    }
    if (ItemGui && f == EdtItemCode) {
        ItemGui->Search();
        return;
    }
    TRepGridWindow::DoFindBasic();
}

void TSale_FrmRepCustItem::BtnDisplayReportClick()
{
    // Without both a party and an item there is no report.
    if (CustId == 0 || ItemId == 0)
        return;
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DisplayReport();
}

QString TSale_FrmRepCustItem::GetSql() { return SalesEngine::GetRepCustItemSql(Fd, Td, int(ItemId), CustId); }

QString TSale_FrmRepCustItem::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 3 || ACol == 4)
        return qtyText(Value);
    // The price is money too, but has its own format and no total, so it is handled here and left
    // out of SetMoneyCols.
    if (ACol == 6)
        return MoneyFmtPrice(Value.toDouble());
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

bool TSale_FrmRepCustItem::IsColHaveTotal(int ACol)
{
    return ACol == 3 || ACol == 4 || TRepGridWindow::IsColHaveTotal(ACol);
}

void TSale_FrmRepCustItem::OnGetDataComplete()
{
    // Cells 1 and 2 are columns 3 and 4, cells 3 and 4 are columns 5 and 6; written after the base
    // handling so that they stay.
    TRepGridWindow::OnGetDataComplete();
    // Quantity and bonus totals as whole numbers; nothing under the unit and the price.
    SetFooterText(1, wholeText(ColTotal(3)));
    SetFooterText(2, wholeText(ColTotal(4)));
    SetFooterText(3, QString());
    SetFooterText(4, QString());
}

QVariantList TSale_FrmRepCustItem::DocOpenParams() const { return {QStringLiteral("I"), ItemId}; }

void TSale_FrmRepCustItem::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 85, 0, 85, H, build::taBidiX, vrhfaRight);
    textField(Sec, 12, 0, H, 80, H, build::taBidi, vrhfaLeft);
}

QString TSale_FrmRepCustItem::HeaderText(int Code)
{
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(lblCustName, CmbCustName);
    case 12: return repfilt::LabelValue(LblItemName, CmbItemName);
    default: return TRepGridWindow::HeaderText(Code);
    }
}

void TSale_FrmRepCustItem::LangChanged()
{
    // Called first so that the names set below are written last. A name is replaced only when
    // something is chosen and the stored name is not empty; otherwise the text in the box stays.
    TRepGridWindow::LangChanged();
    // The chosen party's and item's names in the new language.
    const int i = Lang() == loArabic ? 0 : 1;
    if (CustId != 0 && !FCustNames[i].isEmpty())
        CmbCustName->setEditText(FCustNames[i]);
    if (ItemId != 0 && !FItemNames[i].isEmpty())
        CmbItemName->setEditText(FItemNames[i]);
}

void TSale_FrmRepCustItem::ShowCustItems(const QString &ClassName, qint64 CustId, const QString &CustCode,
                                         const QString &CustName, quint32 ItemId, const QString &ItemCode,
                                         const QString &ItemName, int FromDate, int ToDate)
{
    // The class is looked up by name, so the list window needs no tie to the exact type it opens.
    // With an unknown name or no AppBaseHelper, nothing happens.
    const TFormClass *cls = FormClasses::Find(ClassName);
    if (!cls || !AppBaseHelper)
        return;
    // The supplier window passes this cast because it derives from the customer one; a form of any
    // other class gives null and the call ends.
    auto *f = qobject_cast<TSale_FrmRepCustItem *>(AppBaseHelper->CreateForm(*cls, ApplicationMainForm(), 0, false));
    if (!f)
        return;
    f->show();
    // FormCreate sets both ids to 0, so they are assigned only once the window has been created
    // and shown.
    f->CustId = CustId;
    f->EdtCustCode->setText(CustCode);
    f->CmbCustName->setEditText(CustName);
    f->ItemId = ItemId;
    f->EdtItemCode->setText(ItemCode);
    f->CmbItemName->setEditText(ItemName);
    // The period goes into the window's controls and not into Fd and Td, because the display click
    // reads the controls again. It must come last: without both ids it would return at once.
    f->SetPeriodEnds(FromDate, ToDate);
    f->BtnDisplayReportClick();
}

void TPurch_FrmRepSuppItem::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 460;
    ADesignLang = loLatin;
}

// Only the query differs from the customer window; the columns are set by the inherited
// constructor, so this query must return its fields in the same order.
QString TPurch_FrmRepSuppItem::GetSql() { return PurchEngine::GetRepSuppItemSql(Fd, Td, int(ItemId), CustId); }

std::unique_ptr<TOwnerSearchGUI> TPurch_FrmRepSuppItem::CreateCustSearchGui()
{
    // Called from the inherited FormCreate, which binds the result to the same party controls.
    return TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, 0);
}
