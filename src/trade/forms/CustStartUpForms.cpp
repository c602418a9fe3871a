/*
 * Shows the opening debit and credit of customers or suppliers in a grid, lets the user change and
 * save them, and can import them. The customer window does the work, and the supplier window only
 * changes the ids, texts, types and branches. The chosen type and branch go into GetSql, the rows
 * read from it are held in memory, and the cell editors write into those rows and mark them as
 * changed. FinishEdit has to come before any look at the changed marks, because an amount still in
 * an open editor is not in the rows yet. Once the opening balances are closed the window only
 * displays them.
 */
#include "trade/forms/CustStartUpForms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/import/FormBaseImporter.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/Customer.h"
#include "trade/CustsDataImporterCSV.h"
#include "trade/SalesEngine.h"
#include "trade/forms/MasterFormUtils.h"
#include "appcore/masterdata/MasterTexts.h"
#include "appcore/masterdata/CodeBox.h"

using namespace report;

namespace {

// The same numbers are used for the grid's columns and for the fields of the rows in memory, so
// the statement from GetSql must return its fields in this order.
constexpr int ColId = 0;
constexpr int ColCode = 1;
constexpr int ColName = 2;
constexpr int ColDebit = 3;
constexpr int ColCredit = 4;

// A null parent is allowed and leaves the caller as the owner of the edit, which is how the two
// cell editors are made.
TMyFloatEdit *moneyEdit(QWidget *Parent, const char *Name)
{
    auto *e = new TMyFloatEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetDecimals(2);
    return e;
}

Money cellMoney(TAbstractRecordSet *Rs, qint64 Row, int Col)
{
    // The amount goes from the stored value to Money through its text, so comparing and adding are
    // done in Money and not in doubles.
    return Money::fromString(Rs->GetValue(Row, Col).toString());
}

// No blank entry is added, unlike in the search windows: here a type has to be chosen, and
// FormCreate takes the first one.
void fillCombo(QComboBox *Combo, const TSimpleStringList &List)
{
    Combo->clear();
    for (int i = 0; i < List.Count(); ++i)
        Combo->addItem(List.Strings(i), List.GetData(i));
}

} // namespace

TSale_FrmStartUp::TSale_FrmStartUp(QWidget *AOwner)
    : TGnrl_FrmBaseRepGridMem(AOwner), Sp(std::make_unique<TCustomerSearchParams>())
{
    setObjectName(QStringLiteral("Sale_FrmStartUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    LblCustType = new QLabel(ClientArea());
    LblCustType->setObjectName(QStringLiteral("LblCustType"));
    CmbCustType = new QComboBox(ClientArea());
    CmbCustType->setObjectName(QStringLiteral("CmbCustType"));
    CmbCustType->setMinimumWidth(180);
    LblBranch = new QLabel(ClientArea());
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranch = new QComboBox(ClientArea());
    CmbBranch->setObjectName(QStringLiteral("CmbBranch"));
    CmbBranch->setMinimumWidth(180);
    BtnDisplayReport = NewNamedButton(ClientArea(), "BtnDisplayReport");
    BtnPreview = NewNamedButton(ClientArea(), "BtnPreview");
    BtnFind = NewNamedButton(ClientArea(), "BtnFind");
    BtnImprot = NewNamedButton(ClientArea(), "BtnImprot");
    // The element type is spelled out because labels, combos and buttons are different classes,
    // from which a common pointer type cannot be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{LblCustType, CmbCustType, LblBranch, CmbBranch, BtnDisplayReport})
        top->addWidget(w);
    top->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{BtnFind, BtnImprot, BtnPreview})
        top->addWidget(w);
    l->addLayout(top);
    LblStartUpEnded = new QLabel(ClientArea());
    LblStartUpEnded->setObjectName(QStringLiteral("LblStartUpEnded"));
    LblStartUpEnded->setStyleSheet(QStringLiteral("color: #D50000"));
    LblStartUpEnded->hide();
    l->addWidget(LblStartUpEnded);
    // Five widths for the five columns, in the order of the Col constants above.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 110, 280, 120, 120});
    Grid1->setMinimumSize(640, 300);
    l->addWidget(Grid1, 1);
    // These three have no parent. They serve as cell editors of the grid, and the destructor
    // deletes them.
    EdtDebit = moneyEdit(nullptr, "EdtDebit");
    EdtCredit = moneyEdit(nullptr, "EdtCredit");
    EdtCode = new TMyEdit(nullptr);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    auto *bottom = new QHBoxLayout;
    BtnSave = NewNamedButton(ClientArea(), "BtnSave");
    EdtTotalDebit = moneyEdit(ClientArea(), "EdtTotalDebit");
    EdtTotalCredit = moneyEdit(ClientArea(), "EdtTotalCredit");
    // The totals are only an output of CalcTotals, so typing in them is switched off.
    for (TMyFloatEdit *e : {EdtTotalDebit, EdtTotalCredit}) {
        e->setReadOnly(true);
        e->setMaximumWidth(140);
    }
    bottom->addWidget(BtnSave);
    bottom->addStretch(1);
    bottom->addWidget(EdtTotalDebit);
    bottom->addWidget(EdtTotalCredit);
    l->addLayout(bottom);
    resize(820, 520);

    // activated comes only from the user's own choice, so FormCreate must set CustType and
    // BranchId itself after selecting the first entries.
    connect(CmbCustType, qOverload<int>(&QComboBox::activated), this,
            [this](int) { CustType = CmbCustType->currentData().toInt(); });
    connect(CmbBranch, qOverload<int>(&QComboBox::activated), this,
            [this](int) { BranchId = CmbBranch->currentData().toInt(); });
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnFind, &QPushButton::clicked, this, [this] { BtnFindClick(); });
    connect(BtnImprot, &QPushButton::clicked, this, [this] { BtnImprotClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveData(); });
}

TSale_FrmStartUp::~TSale_FrmStartUp()
{
    // Deleted before the base destructor frees the child widgets. If the grid has become their
    // parent by then, each takes itself out of its parent's list, so none is freed twice.
    delete EdtDebit;
    delete EdtCredit;
    delete EdtCode;
}

void TSale_FrmStartUp::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3008;
    ADesignLang = loArabic;
    // CustType is only a start value, replaced in FormCreate by the first type in the combo if
    // there is one. MainCustType stays and tells customers (1) from suppliers (2) in the shared
    // code, so both must be set before FormCreate runs.
    CustType = 1;
    MainCustType = 1;
}

// The customer version is not called from here, so every value it sets has to be set here too.
void TPurch_FrmStartUp::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 412;
    ADesignLang = loArabic;
    CustType = 2;
    MainCustType = 2;
}

void TSale_FrmStartUp::FormCreate()
{
    SetRepGrid(Grid1);
    // Closed with the company's start-up, or once the parties' own opening balances were
    // ended (their opening documents are made then: a balance changed afterwards would
    // never reach them).
    FReadOnly = AppHelper && (AppHelper->EndStartUp() || AppHelper->IsStartupEnded(MainCustType == 2 ? 4 : 3));
    // The start-up check above asks about 4 for suppliers and 3 for customers, the same numbers
    // the two DoMyInitialize methods give as module ids. The result is kept in FReadOnly, which
    // saving, importing and closing test again.
    if (FReadOnly) {
        // The opening balances are closed: shown, never edited again.
        Grid1->SetOptions(Exclude(Grid1->Options(), vgoEditing));
        BtnSave->hide();
        LblStartUpEnded->setText(FormMsg(this, QStringLiteral("StartUpEnded"),
                                         "The opening balances are closed: they can only be viewed",
                                         "تم إنهاء أرصدة أول المدة: الأرصدة للعرض فقط"));
        LblStartUpEnded->show();
        // An import would change the closed balances as much as typing them.
        BtnImprot->setEnabled(false);
    } else {
        // Only the three editable columns get an editor. The editors are set only in this branch,
        // so a closed window has none attached.
        Grid1->SetOptions(Include(Grid1->Options(), vgoEditing));
        Grid1->Columns()->Items(ColCode)->SetEditor(EdtCode);
        Grid1->Columns()->Items(ColDebit)->SetEditor(EdtDebit);
        Grid1->Columns()->Items(ColCredit)->SetEditor(EdtCredit);
        // Tab goes from a party's code to its amounts and on to the next party's code; a cell
        // left by Tab or a click keeps what was typed, as Enter does.
        Grid1->Columns()->Items(ColId)->SetTabStop(false);
        Grid1->Columns()->Items(ColName)->SetTabStop(false);
        Grid1->SetKeepTypedOnLeave(true);
    }
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        TMemoryRecordSet *d = Rows();
        // Grid rows include the fixed header rows, while the rows in memory start at 0. With one
        // fixed row, grid row 3 is record 2 and the header itself gives -1, which the range test
        // refuses.
        const int r = ARow - Grid1->FixedRows();
        CanShow = !FReadOnly && d && (ACol == ColCode || ACol == ColDebit || ACol == ColCredit) && r >= 0
                  && r < d->RowCount();
    };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        TMemoryRecordSet *d = Rows();
        const int r = ARow - Grid1->FixedRows();
        if (!d || r < 0 || r >= d->RowCount())
            return;
        // The casts rely on OnShowEditor, which lets only the code, debit and credit columns open,
        // so whatever is not the code column has a money edit.
        if (ACol == ColCode)
            static_cast<QLineEdit *>(Sender)->setText(d->GetValue(r, ColCode).toString());
        else
            static_cast<TMyFloatEdit *>(Sender)->SetValue(cellMoney(d, r, ACol).toDouble());
    };
    // A party's code typed into the code cell takes the cursor to that party's row, where its
    // balance is typed next; a code the list does not hold is refused in words and stays in
    // the cell to be put right.
    Grid1->OnValidateEditor = [this](QObject *, QWidget *Editor, int ACol, int ARow, bool &Done) {
        // Done starts as true, so amounts and unchanged codes are accepted at once. Only an
        // unknown code sets it to false.
        Done = true;
        if (ACol != ColCode)
            return;
        TMemoryRecordSet *d = Rows();
        const int r = ARow - Grid1->FixedRows();
        const QString code = static_cast<QLineEdit *>(Editor)->text().trimmed();
        // An empty code, or the code of the row the cursor is already on, asks for no move.
        // Without this test, just passing through a code cell would start a lookup.
        if (!d || code.isEmpty() || (r >= 0 && r < d->RowCount() && SameCode(d->GetValue(r, ColCode).toString(), code)))
            return;
        const qint64 row = RowOfCode(code);
        if (row < 0) {
            Done = false;
            RefuseCode(code);
            return;
        }
        // The editor is closed with false because the typed code is only a search text. Closing
        // comes before the move, so the old cell has no open editor when the focus reaches the
        // found row.
        Grid1->DoHideEditor(Editor, false);
        Grid1->FocusCell(ColCode, int(row) + Grid1->FixedRows(), true);
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        TMemoryRecordSet *d = Rows();
        const int r = ARow - Grid1->FixedRows();
        // A code is never changed here: a typed one only finds its party's row.
        if (!d || r < 0 || r >= d->RowCount() || ACol == ColCode)
            return;
        const Money v = Money::fromDouble(static_cast<TMyFloatEdit *>(Sender)->GetValue());
        // Only an amount that really differs marks the row. Opening a cell with 150.00 and leaving
        // it as it was keeps the row unmarked, and closing the window then asks nothing.
        if (v != cellMoney(d, r, ACol)) {
            d->SetValue(r, ACol, v.toString());
            d->SetChanged(r, true);
        }
        // The totals are worked out again from all rows, so they follow each amount as soon as its
        // cell is left.
        CalcTotals();
        Grid1->update();
    };
    LoadCustTypes();
    if (CmbCustType->count() > 0) {
        // Selecting an entry in code does not send activated, so the field is set by hand from the
        // entry's id.
        CmbCustType->setCurrentIndex(0);
        CustType = CmbCustType->currentData().toInt();
    }
    // With one type or none there is nothing to choose, so the combo and its label are hidden. The
    // branch combo below is treated the same way.
    const bool oneType = CmbCustType->count() <= 1;
    CmbCustType->setVisible(!oneType);
    LblCustType->setVisible(!oneType);
    LoadBranches();
    if (CmbBranch->count() > 0) {
        CmbBranch->setCurrentIndex(0);
        BranchId = CmbBranch->currentData().toInt();
    }
    const bool oneBranch = CmbBranch->count() <= 1;
    CmbBranch->setVisible(!oneBranch);
    LblBranch->setVisible(!oneBranch);
    TGnrl_FrmBaseRepGridMem::FormCreate();
    // The parties of the first type and branch are listed as the window opens; Display
    // shows those of another type or branch once chosen.
    BtnDisplayReportClick();
}

void TSale_FrmStartUp::LoadFormStrings()
{
    // The key is the name of a widget, an empty key is the window title, and "Grid1.3" is the
    // caption of grid column 3. A widget renamed in the constructor must be renamed here as well.
    ApplyFormTexts(this, FLang,
                   {{"", "Customers Opening Balances", "أرصدة أول المدة للعملاء"},
                    {"LblCustType", "Customer type", "نوع العملاء"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"BtnDisplayReport", "Display", "عرض"},
                    {"BtnPreview", "Print Preview", "معاينة الطباعة"},
                    {"BtnFind", "Search", "بحث"},
                    {"BtnImprot", "Import", "استيراد"},
                    {"BtnSave", "Save", "حفظ"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Customer code", "كود العميل"},
                    {"Grid1.2", "Customer name", "اسم العميل"},
                    {"Grid1.3", "Debit", "مدين"},
                    {"Grid1.4", "Credit", "دائن"}});
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

void TPurch_FrmStartUp::LoadFormStrings()
{
    // The customer texts go in first and the four that differ for suppliers are then put over
    // them. In the other order the customer words would win.
    TSale_FrmStartUp::LoadFormStrings();
    ApplyFormTexts(this, FLang,
                   {{"", "Suppliers Opening Balances", "أرصدة أول المدة للموردين"},
                    {"LblCustType", "Supplier type", "نوع الموردين"},
                    {"Grid1.1", "Supplier code", "كود المورد"},
                    {"Grid1.2", "Supplier name", "اسم المورد"}});
}

void TSale_FrmStartUp::LoadCustTypes()
{
    TSimpleStringList l;
    SalesEngine::LoadList_CustTypes(l);
    fillCombo(CmbCustType, l);
}

void TPurch_FrmStartUp::LoadCustTypes()
{
    TSimpleStringList l;
    SalesEngine::LoadList_SuppTypes(l);
    fillCombo(CmbCustType, l);
}

void TSale_FrmStartUp::LoadBranches()
{
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranch, false);
}

void TPurch_FrmStartUp::LoadBranches()
{
    // Suppliers belong to every branch (0).
    CmbBranch->clear();
    // This single entry makes FormCreate set BranchId to 0 and hide the branch combo in the
    // supplier window.
    CmbBranch->addItem(QString(), 0);
}

QString TSale_FrmStartUp::GetSql()
{
    // Both fields must be set before the rows are read, since they are the only choices that reach
    // the statement.
    return SalesEngine::GetCustStartupSql(BranchId, CustType);
}

QString TSale_FrmStartUp::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // The first field holds the party's id, but the cell shows a running number: record 0 shows 1,
    // record 1 shows 2. SelectCustomerCallBack still finds the id in the row itself.
    if (ACol == 0)
        return QString::number(ARow + 1);
    if (ACol == ColDebit || ACol == ColCredit)
        return MoneyFmt(Money::fromString(Value.toString()));
    return Value.toString();
}

void TSale_FrmStartUp::OnGetDataComplete()
{
    // The totals can only be worked out once the rows have arrived, so they are filled from here
    // after each reading.
    CalcTotals();
}

TMemoryRecordSet *TSale_FrmStartUp::Rows() const
{
    // Gives null when there are no rows yet or the data is of another kind, so each user of the
    // result has to test it first.
    return dynamic_cast<TMemoryRecordSet *>(GetData());
}

void TSale_FrmStartUp::CalcTotals()
{
    // The sums are kept in Money and turned into doubles only for display, so rounding errors do
    // not pile up over many rows. Without rows both totals show zero.
    Money debit, credit;
    if (TMemoryRecordSet *d = Rows())
        for (qint64 r = 0; r < d->RowCount(); ++r) {
            debit += cellMoney(d, r, ColDebit);
            credit += cellMoney(d, r, ColCredit);
        }
    EdtTotalDebit->SetValue(debit.toDouble());
    EdtTotalCredit->SetValue(credit.toDouble());
}

void TSale_FrmStartUp::FinishEdit()
{
    // A cell still being edited counts.
    for (TMyFloatEdit *e : {EdtDebit, EdtCredit})
        if (e->isVisible())
            Grid1->DoHideEditor(e, true);
    if (EdtCode->isVisible())
        Grid1->DoHideEditor(EdtCode, false);
}

bool TSale_FrmStartUp::SameCode(const QString &A, const QString &B)
{
    // Codes match as the database matches them: Latin letters in either case.
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

qint64 TSale_FrmStartUp::RowOfCode(const QString &Code) const
{
    TMemoryRecordSet *d = Rows();
    // Returns the first row that matches, counted from 0 without the header, or -1 when there are
    // no rows or no match. The caller adds the fixed rows to get a grid row.
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        if (SameCode(d->GetValue(r, ColCode).toString(), Code))
            return r;
    return -1;
}

void TSale_FrmStartUp::RefuseCode(const QString &Code)
{
    // The message takes the caption of the code column, so it speaks of a customer code or a
    // supplier code to suit the window.
    MsgWarn(masterdata::TCodeBox::NotFoundText(Grid1->Columns()->Items(ColCode)->Caption(), Code));
}

bool TSale_FrmStartUp::Modified() const
{
    TMemoryRecordSet *d = Rows();
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        if (d->GetChanged(r))
            return true;
    return false;
}

void TSale_FrmStartUp::BtnDisplayReportClick()
{
    // Without a type there is nothing to list, so the rows on screen stay as they are.
    if (CustType <= 0)
        return;
    FinishEdit();
    // The branch is read from the combo again, with 0 for an empty combo, before DisplayReport
    // starts, because GetSql works from the field and not from the combo.
    BranchId = CmbBranch->currentIndex() >= 0 ? CmbBranch->currentData().toInt() : 0;
    DisplayReport();
}

bool TSale_FrmStartUp::SaveData()
{
    // The result tells closing and importing whether they may go on. Closed balances and a failed
    // save give false, while having nothing to save counts as success.
    if (FReadOnly)
        return false;
    // Closing the open cell first lets a value typed just before the click mark its row; otherwise
    // Modified could miss it and nothing would be saved.
    FinishEdit();
    if (!Modified())
        return true;
    if (!SalesEngine::SaveData_CustStartUp(Rows())) {
        // The changed rows stay marked: the user can save again.
        ReportSaleNotSaved(this);
        return false;
    }
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    return true;
}

void TSale_FrmStartUp::closeEvent(QCloseEvent *e)
{
    if (!FReadOnly) {
        FinishEdit();
        if (Modified() && AppBaseHelper) {
            const int answer = AppBaseHelper->Ask_Save2();
            // Cancel keeps the window open, and so does Yes when saving fails, so typed amounts
            // are not lost by a failed save. No lets the window close without saving.
            if (answer == msbCancel || (answer == msbYes && !SaveData())) {
                e->ignore();
                return;
            }
        }
    }
    TGnrl_FrmBaseRepGridMem::closeEvent(e);
}

void TSale_FrmStartUp::BtnFindClick()
{
    TMemoryRecordSet *d = Rows();
    if (!d || d->RowCount() == 0)
        return;
    // The variable is filled by RegisterCustSearchForms. It stays empty if that registration has
    // not run, and the user is then told so.
    const auto &search = MainCustType == 2 ? FDoSearchForSupplier : FDoSearchForCustomer;
    if (!search) {
        MsgError(masterdata::BiText(QStringLiteral("The search window is not available"), QStringLiteral("نافذة البحث غير متاحة")));
        return;
    }
    // The same parameter object is used for every search of this window, so each field the search
    // depends on is set again before the call.
    Sp->ConditionOnly = false;
    Sp->AllowSelection = false;
    Sp->CustType = CustType;
    Sp->IsSupplier = MainCustType == 2;
    Sp->IsCustomer = MainCustType != 2;
    // The callback holds this, and Sp belongs to the window, so neither outlives the other while
    // the search window is open.
    Sp->CallBack = [this](TBaseSearchResult *Item, bool &Flag) { SelectCustomerCallBack(Item, Flag); };
    search(this, Sp.get());
}

void TSale_FrmStartUp::SelectCustomerCallBack(TBaseSearchResult *Item, bool &Flag)
{
    // Set before the early return, so the caller gets a defined answer on every path.
    Flag = false;
    TMemoryRecordSet *d = Rows();
    if (!Item || !d)
        return;
    // The party is matched by id and not by code. If it is not among the rows shown, for example
    // because it belongs to another branch, the cursor stays where it is.
    for (qint64 r = 0; r < d->RowCount(); ++r)
        if (d->GetValue(r, ColId).toString().toLongLong() == qint64(Item->Id())) {
            // The current column is kept, so a user who was typing debits lands in the debit cell
            // of the party found.
            Grid1->FocusCell(Grid1->CurrentCol(), int(r) + Grid1->FixedRows(), true);
            return;
        }
}

void TSale_FrmStartUp::BtnImprotClick()
{
    if (FReadOnly || MainCustType <= 0 || CustType <= 0 || !AppBaseHelper)
        return;
    // The grid is read again after the import: balances typed and not saved are asked about
    // first.
    FinishEdit();
    if (Modified()) {
        const int answer = AppBaseHelper->Ask_Save2();
        // Cancel or a failed save stops the import. After No the import goes on, and the reading
        // at the end replaces the unsaved amounts.
        if (answer == msbCancel || (answer == msbYes && !SaveData()))
            return;
    }
    const TFormClass *cls = FormClasses::Find(ImportFormClass());
    if (!cls || !cls->Create)
        return;
    // A window of its own, whatever import window the menu opened: it lives for this import.
    QWidget *w = cls->Create(nullptr);
    auto *f = qobject_cast<TFormBaseImporter *>(w);
    // If the class found is not an import window, it is deleted here and the import does not
    // start.
    if (!f) {
        delete w;
        return;
    }
    f->SetPremissions(Premissions());
    // The window must survive its own closing, because it is deleted by hand after exec. With the
    // attribute left on, it would be deleted twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    const int branch = CmbBranch->currentIndex() >= 0 ? CmbBranch->currentData().toInt() : 0;
    // Only the opening balance importer takes these values; another importer runs without them.
    // The branch is raised to at least 0 before the cast, since -1 as quint32 would become
    // 4294967295.
    if (auto *fund = dynamic_cast<TCustsFundImporterCSV *>(f->DataList()))
        fund->SetCustData(quint32(qMax(0, branch)), MainCustType, CustType);
    f->exec();
    delete f;
    // The import does not touch the rows in memory, so they are read again to show the new
    // balances and totals.
    BtnDisplayReportClick();
}

void RegisterCustStartUpForms()
{
    RegisterFormClass<TSale_FrmStartUp>(QStringLiteral("TSale_FrmStartUp"), true,
                                        QStringLiteral("TGnrl_FrmBaseRepGridMem"));
    // The last argument names the class each window derives from, so it must follow the C++
    // inheritance: the supplier window comes from the customer one.
    RegisterFormClass<TPurch_FrmStartUp>(QStringLiteral("TPurch_FrmStartUp"), true, QStringLiteral("TSale_FrmStartUp"));
}
