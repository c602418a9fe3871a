/*
 * Shows a journal entry before it is made, lets the user change its memo and the explanation of
 * each row, and saves it if the caller asked for that. The caller's TEntryPreviewParams supplies
 * the query, the memo and the options, and receives the id of the entry. Rows live in the record
 * set of the base report form: the grid draws from it, the editor writes to it and DoSave hands it
 * on. One signed value per row holds both sides, negative for debit and positive for credit. A
 * save needs equal totals.
 */
#include "accounts/forms/FrmPreviewEntry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccountsModule.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The columns in grid order. The widths given to NewRepGrid and the Grid1.0 to Grid1.5 headings
// follow the same order and must change along with it.
enum { gcRow, gcCode, gcName, gcDebit, gcCredit, gcDiscrip };

// A value that cannot be read as money counts as zero, so it adds nothing to either total and does
// not stop the preview from being drawn.
Money rowValue(TAbstractRecordSet *Data, int Row)
{
    bool ok = false;
    const Money m = Money::fromString(Data->GetValue(Row, TAcc_FrmPreviewEntry::rcValue).toString().trimmed(), &ok);
    return ok ? m : Money();
}

} // namespace

TAcc_FrmPreviewEntry::TAcc_FrmPreviewEntry(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmPreviewEntry"));
    auto *outer = new QVBoxLayout(ClientArea());
    EdtMemo = new QLineEdit(ClientArea());
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    outer->addWidget(EdtMemo);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 100, 220, 100, 100, 240});
    Grid1->SetOptions(Grid1->Options() << vgoEditing);
    Grid1->setMinimumSize(700, 260);
    // Created without a parent, unlike the other fields, because it belongs to no layout: the
    // grid's explanation column uses it as its cell editor.
    EdtDiscrip = new QLineEdit;
    EdtDiscrip->setObjectName(QStringLiteral("EdtDiscrip"));
    EdtDiscrip->setMaxLength(100);
    Grid1->Columns()->Items(gcDiscrip)->SetEditor(EdtDiscrip);
    outer->addWidget(Grid1, 1);
    auto *totals = new QHBoxLayout;
    EdtDebit = new QLineEdit(ClientArea());
    EdtDebit->setObjectName(QStringLiteral("EdtDebit"));
    EdtCredit = new QLineEdit(ClientArea());
    EdtCredit->setObjectName(QStringLiteral("EdtCredit"));
    for (QLineEdit *e : {EdtDebit, EdtCredit}) {
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    totals->addStretch(1);
    totals->addWidget(EdtDebit);
    totals->addWidget(EdtCredit);
    totals->addSpacing(240);
    outer->addLayout(totals);
    auto *btns = new QHBoxLayout;
    BtnOk = new QPushButton(ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addStretch(1);
    btns->addWidget(BtnOk);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);
    // In a dialog, Enter would press an auto-default button. Turning that off lets the user press
    // Enter in a text field without saving or closing by accident.
    for (QPushButton *b : {BtnOk, BtnCancel})
        b->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FResult = false;
        close();
    });
}

void TAcc_FrmPreviewEntry::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 117;
    ADesignLang = loLatin;
}

// Connects the explanation editor to the record set. All three handlers turn a grid row into a
// record by taking off the fixed rows, and test the range because the grid may show a row with no
// record behind it.
void TAcc_FrmPreviewEntry::FormCreate()
{
    SetRepGrid(Grid1);
    // The explanation is edited only over rows that exist.
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        TAbstractRecordSet *d = GetData();
        const int r = ARow - Grid1->FixedRows();
        CanShow = ACol == gcDiscrip && d && r >= 0 && r < d->RowCount();
    };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int, int ARow) {
        TAbstractRecordSet *d = GetData();
        const int r = ARow - Grid1->FixedRows();
        static_cast<QLineEdit *>(Sender)->setText(d && r >= 0 && r < d->RowCount() ? d->GetValue(r, rcDiscrip).toString()
                                                                                  : QString());
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int, int ARow) {
        TAbstractRecordSet *d = GetData();
        const int r = ARow - Grid1->FixedRows();
        if (d && r >= 0 && r < d->RowCount())
            d->SetValue(r, rcDiscrip, static_cast<QLineEdit *>(Sender)->text());
        Grid1->update();
    };
}

void TAcc_FrmPreviewEntry::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Entry Preview", "معاينة القيد"},
                    {"BtnOk", "OK", "موافق"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Account code", "رقم الحساب"},
                    {"Grid1.2", "Account name", "اسم الحساب"},
                    {"Grid1.3", "Debit", "مدين"},
                    {"Grid1.4", "Credit", "دائن"},
                    {"Grid1.5", "Explanation", "البيان"}});
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

// The base form asks for the query when it loads. Before SetData there are no parameters, and the
// query is empty.
QString TAcc_FrmPreviewEntry::GetSql()
{
    return FParams ? FParams->DetSql : QString();
}

// ARow is already a record index here, counted from 0 without the heading, unlike the row in the
// editor handlers. The first record is therefore numbered 1.
QString TAcc_FrmPreviewEntry::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(Value);
    TAbstractRecordSet *d = GetData();
    if (!d || ARow < 0 || ARow >= d->RowCount())
        return QString();
    switch (ACol) {
    case gcRow: return QString::number(ARow + 1);
    case gcCode:
    case gcName: {
        TCacheListAccounts *accounts = AccountsList();
        TCustomAccount *acc = accounts ? static_cast<TCustomAccount *>(
                                             accounts->GetItemById(d->GetValue(ARow, rcAccount).toUInt()))
                                       : nullptr;
        // An account that is not in the cached list still shows its id in the code column, so the
        // row can be recognised; its name stays empty.
        if (!acc)
            return ACol == gcCode ? d->GetValue(ARow, rcAccount).toString() : QString();
        return ACol == gcCode ? acc->Code() : acc->GetFullName(FLang);
    }
    case gcDebit: {
        // The sign picks the column: -250 shows as 250 under debit and as zero under credit, while
        // 250 does the reverse.
        const Money v = rowValue(d, ARow);
        return MoneyFmt(v < Money() ? -v : Money());
    }
    case gcCredit: {
        const Money v = rowValue(d, ARow);
        return MoneyFmt(v > Money() ? v : Money());
    }
    case gcDiscrip: return d->GetValue(ARow, rcDiscrip).toString();
    default: return QString();
    }
}

void TAcc_FrmPreviewEntry::OnGetDataComplete()
{
    CalcBalance();
}

// Keeps a pointer to the caller's object and later writes results into it, so Params must live as
// long as the window is in use. The pointer is set before DisplayReport because GetSql reads the
// query through it.
void TAcc_FrmPreviewEntry::SetData(TEntryPreviewParams &Params)
{
    FParams = &Params;
    EdtMemo->setText(Params.EntryMemo);
    DisplayReport();
    CalcBalance();
}

// Adds up both sides as positive sums. Rows of -100, -50 and 150 give a debit of 100 + 50 = 150
// and a credit of 150: subtracting a negative value raises the debit.
void TAcc_FrmPreviewEntry::CalcBalance()
{
    Money debit, credit;
    TAbstractRecordSet *d = GetData();
    for (qint64 r = 0; d && r < d->RowCount(); ++r) {
        const Money v = rowValue(d, int(r));
        if (v > Money())
            credit += v;
        else
            debit -= v;
    }
    EdtDebit->setText(debit.toString());
    EdtCredit->setText(credit.toString());
}

// The open editor is closed first so that its text reaches the record set before the save reads
// it. When no save was asked for, OK simply answers true. The window closes whether or not the
// save succeeded, and FResult tells the caller which it was.
void TAcc_FrmPreviewEntry::Ok()
{
    // An explanation still being typed counts.
    if (Grid1->EditorMode())
        Grid1->DoHideEditor(EdtDiscrip, true);
    FResult = FParams && FParams->DoSave ? DoSave() : true;
    close();
}

bool TAcc_FrmPreviewEntry::DoSave()
{
    TAbstractRecordSet *d = GetData();
    // Worked out again so that the comparison below uses the rows as they are now. Both texts come
    // from the same Money formatting, so equal amounts give equal texts.
    CalcBalance();
    if (!FParams || !d || EdtDebit->text() != EdtCredit->text())
        return false;
    quint32 entryId = 0;
    bool notified = false;
    // With no further writes by the caller there is nothing to tie together, so the entry is saved
    // by itself, without a transaction opened here.
    if (!FParams->AfterSave) {
        const bool ok = MakeRecordSetEntry(d, EdtMemo->text(), quint8(FParams->EntryTypeId), FParams->DayCounter,
                                           entryId, notified);
        FParams->EntryId = int(entryId);
        FParams->IsForegin = notified;
        return ok;
    }
    // The entry and the caller's writes together or not at all (the entry's own save joins
    // this transaction).
    TAbstractDbEngine *engine = FDocHelper ? FDocHelper->GetDbEngine() : nullptr;
    if (!engine)
        return false;
    TTransactionGuard trans(engine);
    // Each step runs only if the one before succeeded: start, entry, the caller's writes, commit.
    // If AfterSave answers false, Commit is not reached and the entry is not kept either.
    bool ok = trans.Ok() && MakeRecordSetEntry(d, EdtMemo->text(), quint8(FParams->EntryTypeId), FParams->DayCounter,
                                               entryId, notified);
    ok = ok && FParams->AfterSave(entryId);
    ok = ok && trans.Commit();
    // The id may already have been given out when a later step fails. It is reported as 0 then, so
    // the caller does not hold the id of an entry that was not kept.
    FParams->EntryId = ok ? int(entryId) : 0;
    FParams->IsForegin = notified;
    return ok;
}

// Runs the preview modally and returns its result. Params is only borrowed, which is enough
// because exec returns before the caller's object can go away; the form is deleted on leaving.
bool PreviewEntry(QWidget *Owner, TEntryPreviewParams &Params)
{
    std::unique_ptr<TAcc_FrmPreviewEntry> f(MakeForm<TAcc_FrmPreviewEntry>(Owner));
    f->SetData(Params);
    f->exec();
    return f->Result();
}

void RegisterPreviewEntryForm()
{
    RegisterFormClass<TAcc_FrmPreviewEntry>(QStringLiteral("TAcc_FrmPreviewEntry"), false,
                                            QStringLiteral("TGnrl_FrmBaseRepGridMem"));
    // Callers that open the preview through this function pointer reach the window only after this
    // registration has run.
    PreviewEntryFunc = PreviewEntry;
}
