/*
 * Builds two editors for the VAT categories. The first shows one record at a time: a bounder ties
 * its controls to numbered fields of a table that the sales engine opens, and two buttons push the
 * typed percent out to the items or the groups. The second loads the categories into a list it
 * owns, and its grid keeps no text of its own: callbacks read each cell from the list and write
 * editor values back to it. Nothing from that grid is stored until the list is saved, either by
 * the button or by the question asked on closing.
 */
#include "trade/forms/VatSliceForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/Bounder.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VInplaceEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/SalesCacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractQuery.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/SalesEngine.h"
#include "trade/VatData.h"
#include "trade/forms/SaleMasterForms.h"

namespace {

// Uses the C locale so that the decimal sign is a point whatever the window's language: 15 gives
// "15.00". ApplyVat reads the text back with the same locale, so the two have to stay alike.
QString PercentText(double V)
{
    return QLocale::c().toString(V, 'f', 2);
}

// Puts a label in column 0 and its edit in column 1 of the given row. The label has no text here;
// LoadFormStrings finds it by the object name, so Name and Label must match the names used there.
TMyEdit *AddEdit(QGroupBox *Box, QGridLayout *G, int Row, const char *Name, const char *Label, int MaxLen)
{
    auto *e = new TMyEdit(Box);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLen);
    e->setMinimumWidth(220);
    auto *l = new QLabel(Box);
    l->setObjectName(QLatin1String(Label));
    l->setBuddy(e);
    G->addWidget(l, Row, 0);
    G->addWidget(e, Row, 1);
    return e;
}

} // namespace

// ---------------------------------------------------------------- the user's categories

TPurch_FrmVatSlices::TPurch_FrmVatSlices(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Purch_FrmVatSlices"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtNameA = AddEdit(GroupBox1, g, 0, "EdtNameA", "LblNameA", 60);
    EdtNameL = AddEdit(GroupBox1, g, 1, "EdtNameL", "LblNameL", 60);
    EdtPercent = new TMyFloatEdit(GroupBox1);
    EdtPercent->setObjectName(QStringLiteral("EdtPercent"));
    EdtPercent->SetFilterType(eftNumFloat);
    EdtPercent->SetDecimals(2);
    auto *lp = new QLabel(GroupBox1);
    lp->setObjectName(QStringLiteral("LblPercent"));
    lp->setBuddy(EdtPercent);
    g->addWidget(lp, 2, 0);
    g->addWidget(EdtPercent, 2, 1);
    chkUsed = new QCheckBox(GroupBox1);
    chkUsed->setObjectName(QStringLiteral("chkUsed"));
    g->addWidget(chkUsed, 3, 1);
    ChkSystem = new QCheckBox(GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    // The mark can be seen but not changed by the user. DoDelete relies on it to tell whether the
    // shown record may go.
    ChkSystem->setEnabled(false);
    g->addWidget(ChkSystem, 4, 1);
    auto *buttons = new QHBoxLayout;
    btnApplyItems = new QPushButton(GroupBox1);
    btnApplyItems->setObjectName(QStringLiteral("btnApplyItems"));
    btnApplyGroups = new QPushButton(GroupBox1);
    btnApplyGroups->setObjectName(QStringLiteral("btnApplyGroups"));
    buttons->addWidget(btnApplyItems);
    buttons->addWidget(btnApplyGroups);
    g->addLayout(buttons, 5, 0, 1, 2);
    // In a dialog, Enter can press an auto-default button. With that off, Enter in the percent
    // field does not start a change to the items or groups.
    for (QPushButton *b : {btnApplyItems, btnApplyGroups})
        b->setAutoDefault(false);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // The numbers are the table fields the controls are bound to. Field 3, the percent, is named
    // again in OnBoundGet below, and SetBasicData is given field 1, so a change in the field order
    // has to reach those places too.
    Bounder1->AddItem(EdtNameA, 1);
    Bounder1->AddItem(EdtNameL, 2);
    Bounder1->AddItem(EdtPercent, 3);
    Bounder1->AddItem(chkUsed, 4);
    Bounder1->AddItem(ChkSystem, 5);
    // From table to control. An empty stored percent is shown as "0.00", and a stored 14 as
    // "14.00", so the field always starts with a number that ApplyVat can read.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        KeepStoredText(C, V);
        if (C == EdtPercent)
            V = PercentText(V.toString().trimmed().isEmpty() ? 0.0 : V.toDouble());
    };
    // From control to table. Only the percent is treated here: the value stored in field 3 and the
    // two decimals shown are passed along, because the control holds a rounded text of what may be
    // a longer stored number.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtPercent)
            KeepStoredNumber(V, Table1->GetFieldValue(3), IsNewRecord(), 2);
    };
    SetBounder(Bounder1);
    connect(btnApplyItems, &QPushButton::clicked, this, [this] { ApplyVat(2); });
    connect(btnApplyGroups, &QPushButton::clicked, this, [this] { ApplyVat(1); });
}

void TPurch_FrmVatSlices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 492;
    ADesignLang = loLatin;
}

void TPurch_FrmVatSlices::FormCreate()
{
    // The base window is set up first, then the table is tied to the window and the bounder, and
    // only then opened. The bounder is enabled only when the opening succeeds, and an empty table
    // skips the move to a record. On failure the error is reported and the window still comes up.
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtNameA, 1);
    Bounder1->SetRecordSet(Table1);
    if (SalesEngine::OpenTable_VatSlices(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            DoMove(0);
    } else if (AppBaseHelper) {
        AppBaseHelper->DbMsgError();
    }
    AddTabControls({EdtNameA, EdtNameL, EdtPercent});
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    AddLangControl(EdtPercent, loLatin);
    ShowRecordStatus();
}

// The check looks at the box, which the bounder fills from field 5 of the current record, and not
// at the table. A system record is refused before the base class gets to delete anything.
bool TPurch_FrmVatSlices::DoDelete()
{
    if (ChkSystem->isChecked()) {
        MsgWarn(masterdata::GText(QStringLiteral("MsgCantDelSystem"), QStringLiteral("A system record cannot be deleted"),
                                  QStringLiteral("لا يمكن حذف سجل النظام")));
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

// Takes the percent from the text in the field, not from the stored record, so a value not yet
// saved is applied as typed. Text that is no number, an empty field included, is reported and
// nothing is changed.
void TPurch_FrmVatSlices::ApplyVat(int Target)
{
    bool ok = false;
    // The typed number may have more decimals than are kept: 14.12346 becomes 141234.6, is rounded
    // to 141235 and goes on as 14.1235.
    const double typed = QLocale::c().toDouble(EdtPercent->text().trimmed(), &ok);
    if (!ok) {
        CheckNumberField(EdtPercent, false);
        return;
    }
    // The percent as the money type holds it: four decimals.
    const double percent = double(std::llround(typed * 10000.0)) / 10000.0;
    if (SalesEngine::ApplyStoreVAT(Target, percent)) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
    } else if (AppBaseHelper) {
        AppBaseHelper->DbMsgError();
    }
}

void TPurch_FrmVatSlices::LoadFormStrings()
{
    // The first text of each entry repeats an object name set in the constructor, so the two have
    // to be renamed together.
    ApplyFormTexts(this, FLang,
                   {{"", "VAT Slices", "شرائح الضريبة"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblPercent", "Percent", "النسبة"},
                    {"chkUsed", "In use", "مستخدمة"},
                    {"ChkSystem", "System", "نظام"},
                    {"btnApplyItems", "Apply to the items", "تطبيق على الأصناف"},
                    {"btnApplyGroups", "Apply to the groups", "تطبيق على المجموعات"}});
    TFrmSingleTable::LoadFormStrings();
}

// ---------------------------------------------------------------- every category in a grid

namespace {

// The values are the grid's column numbers. The widths in the constructor and the "BGrid.0" to
// "BGrid.7" texts follow the same order by position, so a column added in the middle shifts both.
// vcCount must stay last, as it gives the number of columns.
enum VatCol : int { vcCode, vcNameA, vcNameL, vcPercent, vcSales, vcPurchases, vcReasonCode, vcReasonText, vcCount };

} // namespace

TPurch_FrmVatSlices2::TPurch_FrmVatSlices2(QWidget *AOwner) : TBaseForm(AOwner), FList(std::make_unique<TVatDataList>())
{
    setObjectName(QStringLiteral("Purch_FrmVatSlices2"));
    auto *outer = new QVBoxLayout(ClientArea());
    BGrid = new TVStringGrid(ClientArea());
    BGrid->setObjectName(QStringLiteral("BGrid"));
    BGrid->SetColCount(vcCount);
    BGrid->SetFixedCols(0);
    BGrid->SetFixedRows(1);
    // One heading row and one body row, which stays blank while the list is empty.
    BGrid->SetRowCount(2);
    BGrid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing});
    const int widths[] = {60, 160, 160, 70, 60, 60, 110, 220};
    for (int c = 0; c < vcCount; ++c)
        BGrid->Columns()->Items(c)->SetWidth(widths[c]);
    BGrid->setMinimumSize(700, 260);
    outer->addWidget(BGrid, 1);
    // The three cell editors get no parent or layout here; FormCreate hands them to their columns.
    // The text editor serves both exemption columns.
    EdtPercent = new TMyFloatEdit;
    EdtPercent->setObjectName(QStringLiteral("EdtPercent"));
    EdtPercent->SetFilterType(eftNumFloat);
    EdtPercent->SetDecimals(2);
    edtTextEditor = new TMyEdit;
    edtTextEditor->setObjectName(QStringLiteral("edtTextEditor"));
    CmbCode = new QComboBox;
    CmbCode->setObjectName(QStringLiteral("CmbCode"));
    auto *buttons = new QHBoxLayout;
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *b : {BtnSave, BtnCancel})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    connect(BtnSave, &QPushButton::clicked, this, [this] { DoSave(); });
    // Cancel only closes the window, so it passes through closeEvent and changes still bring up
    // the question about saving.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    // The window is deleted once a close is accepted, so a pointer to it must not be used after
    // that. A close refused in closeEvent keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 420);
}

// Defined here because the header only declares TVatDataList, and the unique_ptr needs the full
// type to delete the list.
TPurch_FrmVatSlices2::~TPurch_FrmVatSlices2() = default;

void TPurch_FrmVatSlices2::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The same pair of ids as TPurch_FrmVatSlices, so whatever is keyed by module and form id is
    // shared by both windows.
    AModuleId = 4;
    AFormId = 492;
    ADesignLang = loLatin;
}

void TPurch_FrmVatSlices2::FormCreate()
{
    // The list is filled before RefreshGrid at the end takes the row count from it.
    FList->Load(true);
    BGrid->Columns()->Items(vcCode)->SetEditor(CmbCode);
    BGrid->Columns()->Items(vcPercent)->SetEditor(EdtPercent);
    BGrid->Columns()->Items(vcReasonCode)->SetEditor(edtTextEditor);
    BGrid->Columns()->Items(vcReasonText)->SetEditor(edtTextEditor);
    BGrid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = GetCellText(ACol, ARow); };
    // Only the four columns with an editor are asked about; for the others the grid's own answer
    // stands. The sales and purchases flags change by double click instead.
    BGrid->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        if (ACol == vcCode || ACol == vcPercent || ACol == vcReasonCode || ACol == vcReasonText)
            CanShow = CanShowEditor(ACol, ARow);
    };
    BGrid->OnPutDataToEditor = [this](QObject *, int ACol, int ARow) {
        // Grid row 1 is list item 0, as row 0 holds the headings. The blank row of an empty list
        // gives no item, and the handler then does nothing.
        TVatData *v = ARow >= 1 && ARow - 1 < FList->Count() ? FList->Items(ARow - 1) : nullptr;
        if (!v)
            return;
        if (ACol == vcCode) {
            // Only the codes of the row's percent are offered; the stored one is kept when it
            // is one of them.
            const QStringList codes = TVatData::CodesForPercent(v->Percent());
            CmbCode->clear();
            CmbCode->addItems(codes);
            // The stored code is compared trimmed and in capitals, so " e " would match "E". A
            // code that is not offered gives -1, and the first one offered is selected instead.
            const int at = int(codes.indexOf(v->Code().trimmed().toUpper()));
            CmbCode->setCurrentIndex(at >= 0 ? at : 0);
        } else if (ACol == vcPercent) {
            EdtPercent->setText(PercentText(v->Percent().toDouble()));
        } else if (ACol == vcReasonCode || ACol == vcReasonText) {
            // The editor takes no more than the column holds.
            const bool code = ACol == vcReasonCode;
            // The limit is set before the text because the editor is shared: the limit left from
            // the other column would otherwise still apply to this text.
            edtTextEditor->setMaxLength(code ? TVatData::ReasonCodeLen : TVatData::ReasonTextLen);
            edtTextEditor->setText(code ? v->ReasonCode() : v->ReasonText());
        }
    };
    BGrid->OnGetDataFromEditor = [this](QObject *, int ACol, int ARow) {
        TVatData *v = ARow >= 1 && ARow - 1 < FList->Count() ? FList->Items(ARow - 1) : nullptr;
        if (!v)
            return;
        // An index of -1 means that no code was offered, and the stored code is then left alone.
        if (ACol == vcCode && CmbCode->currentIndex() >= 0)
            v->SetCode(CmbCode->currentText());
        else if (ACol == vcPercent)
            v->SetPercent(Money::fromDouble(EdtPercent->GetValue()));
        else if (ACol == vcReasonCode)
            v->SetReasonCode(edtTextEditor->text());
        else if (ACol == vcReasonText)
            v->SetReasonText(edtTextEditor->text());
        // Cells are painted from the list, so a repaint is needed to show the new value.
        BGrid->InvalidateGrid();
    };
    BGrid->OnDblClick = [this](QObject *) { FlipFlag(BGrid->CurrentCol(), BGrid->CurrentRow()); };
    RefreshGrid();
}

void TPurch_FrmVatSlices2::RefreshGrid()
{
    // With 7 categories the grid has 8 rows. An empty list still gets 2, the heading and a blank
    // row.
    BGrid->SetRowCount(FList->Count() > 0 ? FList->Count() + 1 : 2);
    BGrid->InvalidateGrid();
}

// Supplies the text of each body cell at painting time. The heading row, the blank row of an empty
// list and any row past the end give an empty text.
QString TPurch_FrmVatSlices2::GetCellText(int Col, int Row)
{
    if (FList->Count() == 0 || Row < 1 || Row - 1 >= FList->Count())
        return QString();
    TVatData *v = FList->Items(Row - 1);
    switch (Col) {
    case vcCode: return v->Code();
    case vcNameA: return v->GetAL(loArabic);
    case vcNameL: return v->GetAL(loLatin);
    case vcPercent: return MoneyFmt(v->Percent().toDouble(), 2);
    case vcSales: return v->UsedInSales() ? FYes : FNo;
    case vcPurchases: return v->UsedInPurchases() ? FYes : FNo;
    case vcReasonCode: return v->ReasonCode();
    case vcReasonText: return v->ReasonText();
    default: return QString();
    }
}

// A row of id 3 at 14 % opens its percent but neither its code nor its reasons. A 0 % row of id 20
// opens its code and reasons but not its percent.
bool TPurch_FrmVatSlices2::CanShowEditor(int Col, int Row)
{
    if (Row < 1 || Row - 1 >= FList->Count())
        return false;
    const TVatData *v = FList->Items(Row - 1);
    const quint32 id = v->Id();
    // Only the standard rate has a percent to set. A taxed category is standard rated ("S")
    // on every e-invoice; a 0 % one (no VAT, zero rated, exempt, and the user's own) is told
    // zero rated, exempt or out of scope here, and carries its exemption reason.
    if (Col == vcPercent)
        return id == 3;
    if (Col == vcCode)
        return v->Percent() == Money();
    // The reasons of ids 1, 4 and 5 open whatever their percent is; other rows need a percent of
    // exactly zero.
    if (Col == vcReasonCode || Col == vcReasonText)
        return id == 1 || id == 4 || id == 5 || v->Percent() == Money();
    return true;
}

// Changes the flag in the list only; DoSave stores it. A double click on the headings or the blank
// row does nothing, and one on another column merely repaints.
void TPurch_FrmVatSlices2::FlipFlag(int Col, int Row)
{
    if (Row < 1 || Row - 1 >= FList->Count())
        return;
    TVatData *v = FList->Items(Row - 1);
    if (Col == vcSales)
        v->SetUsedInSales(!v->UsedInSales());
    else if (Col == vcPurchases)
        v->SetUsedInPurchases(!v->UsedInPurchases());
    BGrid->InvalidateGrid();
}

bool TPurch_FrmVatSlices2::DoSave()
{
    // The cached list is cleared only after a successful save; after a failure, documents go on
    // with the categories they had. The result also tells closeEvent whether the window may close.
    const bool ok = FList->Save();
    if (ok) {
        // Documents read the categories from the cached list: it is read again on next use,
        // so a new invoice takes the new percent.
        if (TCacheList *cached = CacheManager().GetListByKey(ckVat))
            cached->Clear();
        if (AppBaseHelper)
            AppBaseHelper->Msg_Saved();
    } else if (AppBaseHelper) {
        AppBaseHelper->Msg_NotSaved();
    }
    return ok;
}

void TPurch_FrmVatSlices2::closeEvent(QCloseEvent *e)
{
    // An editor still open is put away before Modified is asked, so that what it hands to the list
    // counts as a change.
    if (BGrid->InplaceEdit() && BGrid->InplaceEdit()->Editor() && BGrid->InplaceEdit()->Editor()->isVisible())
        BGrid->DoHideEditor(BGrid->InplaceEdit()->Editor(), true);
    // The tests run in order: without changes nothing is asked, and a "no" to the question closes
    // the window and drops the changes. Only a save that was wanted and failed keeps the window
    // open, with the edits still in the list.
    if (FList->Modified() && AppBaseHelper && AppBaseHelper->Ask_Save() && !DoSave()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

void TPurch_FrmVatSlices2::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "VAT Categories", "فئات القيمة المضافة"},
                    {"BGrid.0", "Code", "الكود"},
                    {"BGrid.1", "Arabic name", "الاسم العربي"},
                    {"BGrid.2", "Latin name", "الاسم اللاتيني"},
                    {"BGrid.3", "Percent", "النسبة"},
                    {"BGrid.4", "Sales", "مبيعات"},
                    {"BGrid.5", "Purchases", "مشتريات"},
                    {"BGrid.6", "Exemption code", "رمز الإعفاء"},
                    {"BGrid.7", "Exemption reason", "سبب الإعفاء"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"}});
    const bool ar = FLang == loArabic;
    // GetCellText shows these two words in the flag columns. They are read anew with each loading
    // of the texts, which is why the grid is repainted at the end.
    FNo = masterdata::GText(QStringLiteral("LblNo"), ar ? QStringLiteral("لا") : QStringLiteral("No"));
    FYes = masterdata::GText(QStringLiteral("LblYes"), ar ? QStringLiteral("نعم") : QStringLiteral("Yes"));
    TBaseForm::LoadFormStrings();
    if (BGrid)
        BGrid->InvalidateGrid();
}

void RegisterVatSliceForms()
{
    // The registered name is a plain text apart from the class name, so renaming a class does not
    // change the name it is found by.
    RegisterFormClass<TPurch_FrmVatSlices>(QStringLiteral("TPurch_FrmVatSlices"), true);
    RegisterFormClass<TPurch_FrmVatSlices2>(QStringLiteral("TPurch_FrmVatSlices2"), true);
}
