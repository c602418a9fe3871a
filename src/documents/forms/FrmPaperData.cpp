/*
 * Fills a small payment dialog and reads it back. SetPmData clones the caller's payment, the
 * controls write their changes into that clone, and GetPmData copies the clone out again. FLoading
 * is raised while code fills the controls, so that their change handlers do not take the filled
 * values for user input. The date goes through SyncDates, which runs when the typed date edit
 * loses the focus and through the callback handed to EndFrame, so both calendars and the clone
 * agree before the payment is read.
 */
#include "documents/forms/FrmPaperData.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/SafeCacheLists.h"
#include "foundation/dates/DateUtils.h"

namespace {

QString Tx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// The result can be null, and both callers test it before use.
TCacheListBankAccounts *bankAccounts()
{
    return CacheManager().FindList<TCacheListBankAccounts>(ckBankAccounts);
}

} // namespace

TSaf_FrmPaperData::TSaf_FrmPaperData(QWidget *AOwner) : TDlgPaymentEditForm(AOwner), FPmData(std::make_unique<TPaymentData>())
{
    setObjectName(QStringLiteral("Saf_FrmPaperData"));
    QGridLayout *g = BeginFrame();
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmbBankAcc = new QComboBox(GroupBox1);
    CmbBankAcc->setObjectName(QStringLiteral("CmbBankAcc"));
    CmbBankAcc->setMinimumWidth(220);
    // The bank account comes with the payment; the list only shows it.
    CmbBankAcc->setEnabled(false);
    EdtBank = new TMyEdit(GroupBox1);
    EdtBank->setObjectName(QStringLiteral("EdtBank"));
    EdtBank->setVisible(false);
    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    EdtNo = new TMyEdit(GroupBox1);
    EdtNo->setObjectName(QStringLiteral("EdtNo"));
    EdtNo->setMaxLength(TPaymentData::MaxTransactionNo);
    Label3 = new QLabel(GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    EdtDate = new TDateEdit(GroupBox1);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    EdtDateH = new TDateEdit(GroupBox1);
    EdtDateH->setObjectName(QStringLiteral("EdtDateH"));
    g->addWidget(Label1, 0, 0);
    g->addWidget(CmbBankAcc, 0, 1, 1, 2);
    g->addWidget(EdtBank, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(EdtNo, 2, 1, 1, 2);
    g->addWidget(Label3, 3, 0);
    g->addWidget(EdtDate, 3, 1);
    g->addWidget(EdtDateH, 3, 2);
    // OK takes a date typed but not left yet.
    EndFrame([this] { SyncDates(); });
    // SetTexts writes to the labels and to the OK and Cancel buttons, so it has to come after the
    // controls are built.
    SetTexts();

    connect(EdtNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!FLoading)
            FPmData->SetTransactionNo(t);
    });
    connect(EdtBank, &QLineEdit::textChanged, this, [this] {
        if (!FLoading)
            TakeBank();
    });
    connect(CmbBankAcc, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!FLoading)
            TakeBank();
    });
    // With Hijri typing this handler stays out: EdtDate is then a display, and SyncDates stores
    // the converted date.
    EdtDate->OnChange = [this](QObject *) {
        if (!FLoading && TypedDateEdit() == EdtDate)
            FPmData->SetPaymentDate(EdtDate->GetMyDate());
    };
    // Both edits are watched because the typed one is worked out from the calendar flags at the
    // time of each event.
    EdtDate->installEventFilter(this);
    EdtDateH->installEventFilter(this);
}

void TSaf_FrmPaperData::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 0;
    ADesignLang = loLatin;
}

void TSaf_FrmPaperData::FormCreate()
{
    // A small dialog: as high as its fields need.
    resize(qMax(440, sizeHint().width()), sizeHint().height());
}

void TSaf_FrmPaperData::SetTexts()
{
    const TLangOption lang = Lang();
    setWindowTitle(Tx(lang, "Payment data", "بيانات السداد"));
    GroupBox1->setTitle(Tx(lang, "Data", "البيانات"));
    Label1->setText(Tx(lang, "Bank", "البنك"));
    Label2->setText(Tx(lang, "Number", "الرقم"));
    Label3->setText(Tx(lang, "Date", "التاريخ"));
    BtnOk->setText(Tx(lang, "OK", "موافق"));
    BtnCancel->setText(Tx(lang, "Cancel", "إلغاء"));
}

void TSaf_FrmPaperData::LangChanged()
{
    SetTexts();
    // The bank names follow the window's language.
    if (CmbBankAcc->count() > 0) {
        // The earlier state is put back instead of a plain false, so a call made during another
        // fill leaves the guard up. Without the guard, emptying the combo would run TakeBank,
        // which could swap the payment's account for the first one in the list.
        const bool loading = FLoading;
        FLoading = true;
        FillBankAccounts();
        FLoading = loading;
    }
}

TDateEdit *TSaf_FrmPaperData::TypedDateEdit() const
{
    // Both flags are needed: Hijri dates switched on without Hijri support still leave typing in
    // EdtDate.
    return IsHijriDate && CanHijriDate ? EdtDateH : EdtDate;
}

TDateEdit *TSaf_FrmPaperData::ShownDateEdit() const
{
    return TypedDateEdit() == EdtDate ? EdtDateH : EdtDate;
}

// Needs FPmData set and FLoading raised, as both callers do. Entries without a record are skipped,
// so the row is counted from the combo and not from the lines: with an empty entry followed by
// accounts A and B, B gets row 1. An account missing from the list leaves the combo at -1, with
// nothing selected.
void TSaf_FrmPaperData::FillBankAccounts()
{
    CmbBankAcc->clear();
    TCacheListBankAccounts *banks = bankAccounts();
    if (!banks)
        return;
    TBiRecordStrings lines;
    banks->FillStrings(lines, Lang());
    int sel = -1;
    for (const TBiRecordEntry &e : lines) {
        if (!e.Record)
            continue;
        if (e.Record->Id() == FPmData->BankAccountId())
            sel = CmbBankAcc->count();
        CmbBankAcc->addItem(e.Text, e.Record->Id());
    }
    CmbBankAcc->setCurrentIndex(sel);
}

void TSaf_FrmPaperData::SetPmData(const TPaymentData &Payment)
{
    // The clone comes first because FillBankAccounts takes the account to select from it.
    FPmData = Payment.Clone();
    FLoading = true;
    FillBankAccounts();
    EdtBank->setText(Payment.TempBankName());
    EdtNo->setText(FPmData->TransactionNo());
    EdtDateH->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
    EdtDate->SetDate(FPmData->PaymentDate());
    // Without Hijri support the second edit repeats the Gregorian date, in step with the calendar
    // type set above.
    EdtDateH->SetDate(CanHijriDate ? Date_J2H(FPmData->PaymentDate()) : FPmData->PaymentDate());
    TypedDateEdit()->SetReadOnly(false);
    TypedDateEdit()->setFocusPolicy(Qt::StrongFocus);
    // The two helpers never return the same edit, so one date edit accepts typing and the other is
    // a display that the Tab key passes over.
    ShownDateEdit()->SetReadOnly(true);
    ShownDateEdit()->setFocusPolicy(Qt::NoFocus);
    FLoading = false;
}

void TSaf_FrmPaperData::GetPmData(TPaymentData &Payment)
{
    Payment.CopyFrom(*FPmData);
}

// Looks the account up by name while EdtBank is visible, otherwise by the id stored with the
// combo's current row. The constructor hides EdtBank, so the combo is used until something shows
// the edit.
void TSaf_FrmPaperData::TakeBank()
{
    TCacheListBankAccounts *banks = bankAccounts();
    if (!banks || banks->Count() == 0)
        return; // nothing to choose from: the payment keeps its account
    TBiRecord *found = nullptr;
    if (EdtBank->isVisible()) {
        const int i = banks->IndexOfName(EdtBank->text(), Lang());
        found = i >= 0 ? banks->GetItems(i) : nullptr;
    } else if (CmbBankAcc->currentIndex() >= 0) {
        found = banks->ItemById(CmbBankAcc->currentData().toUInt());
    }
    // No match falls back to the first account; the count test above guarantees that there is one.
    if (!found)
        found = banks->GetItems(0);
    if (found)
        FPmData->SetBankAccountId(found->Id());
}

void TSaf_FrmPaperData::SyncDates()
{
    TDateEdit *typed = TypedDateEdit();
    int greg = 0;
    // Reading and converting come before any SetDate, so a failure leaves both edits and the
    // stored date as they were.
    try {
        greg = typed == EdtDateH && CanHijriDate ? Date_H2J(EdtDateH->GetMyDate()) : typed->GetMyDate();
    } catch (const std::exception &) {
        return; // the typed parts form no date yet
    }
    FLoading = true;
    if (typed == EdtDate)
        EdtDateH->SetDate(CanHijriDate ? Date_J2H(greg) : greg);
    else
        EdtDate->SetDate(greg);
    FLoading = false;
    // The date is always the Gregorian edit's: a date typed in the Hijri edit reaches the
    // payment when it has been carried over.
    FPmData->SetPaymentDate(EdtDate->GetMyDate());
}

bool TSaf_FrmPaperData::eventFilter(QObject *Watched, QEvent *e)
{
    // A filter runs before the edit handles the event itself; the event is then passed on, so the
    // focus change goes ahead as usual.
    if (e->type() == QEvent::FocusOut && Watched == TypedDateEdit())
        SyncDates();
    return TDlgPaymentEditForm::eventFilter(Watched, e);
}

void RegisterPaperDataDialog()
{
    // A factory is stored, not a dialog, so registering creates no widget.
    FDlgPaymentEditFormClass = [] { return MakeForm<TSaf_FrmPaperData>(); };
}
