/*
 * A dialog edits one cheque of a payment on a TCheck of its own. SetPmData copies the payment in
 * and fills the controls, the handlers write number, bank and due date into the cheque as they are
 * typed, and GetPmData copies the cheque out again. FLoading is true while code fills the
 * controls, so the handlers can tell that from typing. Closing after Save depends on the cheque's
 * PreValidate.
 */
#include "safes/forms/FrmCheck.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "foundation/BiRecords.h"

namespace {

// Any language other than Arabic gets the Latin text.
QString Tx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

} // namespace

// The cheque is made here already, so the handlers and LangChanged have one to work on before
// SetPmData brings the real data.
TBnk_FrmCheck::TBnk_FrmCheck(QWidget *AOwner) : TDlgPaymentEditForm(AOwner), FCheck(std::make_unique<TCheck>())
{
    setObjectName(QStringLiteral("Bnk_FrmCheck"));
    QGridLayout *g = BeginFrame();
    auto label = [&](QLabel *&L, const char *Name) {
        L = new QLabel(GroupBox1);
        L->setObjectName(QLatin1String(Name));
    };
    label(LblNo, "LblNo");
    label(LblIssuerDate, "LblIssuerDate");
    label(LblBank, "LblBank");
    label(LblDueDate, "LblDueDate");
    label(LblIssuer, "LblIssuer");
    label(LblValue, "LblValue");
    label(Label8, "Label8");
    EdtNo = new TMyEdit(GroupBox1);
    EdtNo->setObjectName(QStringLiteral("EdtNo"));
    EdtNo->setMaxLength(TPaymentData::MaxTransactionNo);
    EdtDate = new TDateEdit(GroupBox1);
    EdtDate->setObjectName(QStringLiteral("EdtDate"));
    // The issue date is shown, not taken back.
    EdtDate->SetReadOnly(true);
    EdtBank = new TMyEdit(GroupBox1);
    EdtBank->setObjectName(QStringLiteral("EdtBank"));
    EdtBank->setMaxLength(100);
    EdtDueDate = new TDateEdit(GroupBox1);
    EdtDueDate->setObjectName(QStringLiteral("EdtDueDate"));
    EdtIssuer = new TMyEdit(GroupBox1);
    EdtIssuer->setObjectName(QStringLiteral("EdtIssuer"));
    // The issuer and the amount are shown from the cheque; no handler writes them back.
    EdtIssuer->setReadOnly(true);
    CmbCurrency = new QComboBox(GroupBox1);
    CmbCurrency->setObjectName(QStringLiteral("CmbCurrency"));
    EdtValue = new TMyFloatEdit(GroupBox1);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->setReadOnly(true);
    g->addWidget(LblNo, 0, 0);
    g->addWidget(EdtNo, 0, 1);
    g->addWidget(LblIssuerDate, 0, 2);
    g->addWidget(EdtDate, 0, 3);
    g->addWidget(LblBank, 1, 0);
    g->addWidget(EdtBank, 1, 1);
    g->addWidget(LblDueDate, 1, 2);
    g->addWidget(EdtDueDate, 1, 3);
    g->addWidget(LblIssuer, 2, 0);
    g->addWidget(EdtIssuer, 2, 1, 1, 3);
    g->addWidget(LblValue, 3, 0);
    g->addWidget(EdtValue, 3, 1);
    g->addWidget(Label8, 3, 2);
    g->addWidget(CmbCurrency, 3, 3);
    EndFrame();
    SetTexts();

    // textChanged also fires on setText, so without the FLoading test filling the form would write
    // back into the cheque.
    connect(EdtNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!FLoading)
            FCheck->SetTransactionNo(t);
    });
    connect(EdtBank, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!FLoading)
            FCheck->SetBankName(t);
    });
    EdtDueDate->OnChange = [this](QObject *) {
        if (FLoading)
            return;
        // Reading a half-typed date can throw. SetDueDate is then not reached, and the cheque
        // keeps the due date it had until the parts form a date again.
        try {
            FCheck->SetDueDate(EdtDueDate->GetMyDate());
        } catch (const std::exception &) {
            // the typed parts form no date yet
        }
    };
}

void TBnk_FrmCheck::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 612;
    ADesignLang = loLatin;
}

void TBnk_FrmCheck::FormCreate()
{
    SetTexts();
    // Today's date stands only until DisplayCheckData puts in the cheque's own dates.
    EdtDate->UseToday();
    EdtDueDate->UseToday();
    // At least 520 wide, more when the texts need it: a hint of 480 gives 520, a hint of 600 stays
    // 600.
    resize(qMax(520, sizeHint().width()), sizeHint().height());
}

void TBnk_FrmCheck::SetTexts()
{
    const TLangOption lang = Lang();
    setWindowTitle(Tx(lang, "New cheque", "شيك جديد"));
    GroupBox1->setTitle(Tx(lang, "Cheque", "الشيك"));
    LblNo->setText(Tx(lang, "Cheque no.", "رقم الشيك"));
    LblIssuerDate->setText(Tx(lang, "Date", "تاريخ الشيك"));
    LblBank->setText(Tx(lang, "Bank", "البنك"));
    LblDueDate->setText(Tx(lang, "Due date", "تاريخ الاستحقاق"));
    LblIssuer->setText(Tx(lang, "Issuer", "الساحب"));
    LblValue->setText(Tx(lang, "Amount", "المبلغ"));
    Label8->setText(Tx(lang, "Currency", "العملة"));
    BtnOk->setText(Tx(lang, "Save", "حفظ"));
    BtnCancel->setText(Tx(lang, "Cancel", "إلغاء"));
}

void TBnk_FrmCheck::LangChanged()
{
    SetTexts();
    if (FCheck) {
        // The former value is put back, not plain false, so a language change in the middle of a
        // load does not switch the handlers on too early.
        const bool loading = FLoading;
        FLoading = true;
        DisplayCheckData();
        FLoading = loading;
    }
}

// Fills the controls from FCheck, with currency and issuer names in the current language. Callers
// set FLoading to true around it.
void TBnk_FrmCheck::DisplayCheckData()
{
    CmbCurrency->clear();
    int sel = -1;
    if (TCacheList *currencies = CacheManager().FindListByKey(10)) {
        currencies->EnsureLoaded();
        TBiRecordStrings lines;
        currencies->FillStrings(lines, Lang());
        for (const TBiRecordEntry &e : lines) {
            if (!e.Record)
                continue;
            // count() before addItem is the index the item is about to get. Entries without a
            // record are skipped and take no index: if the second of three entries has none and
            // the third matches, sel is 1.
            if (e.Record->Id() == FCheck->CValue()->Currency())
                sel = CmbCurrency->count();
            CmbCurrency->addItem(e.Text, e.Record->Id());
        }
    }
    CmbCurrency->setCurrentIndex(sel);
    // A currency found in the list is fixed; the combo is open only when none matched and nothing
    // is selected.
    CmbCurrency->setEnabled(sel < 0);
    // On a cheque of our own the bank cannot be typed over, and the issuer row is hidden.
    const bool ours = FCheck->IssuedByUs();
    EdtBank->setReadOnly(ours);
    LblIssuer->setVisible(!ours);
    EdtIssuer->setVisible(!ours);
    EdtDate->SetDate(FCheck->CheckDate());
    EdtDueDate->SetDate(FCheck->DueDate());
    EdtNo->setText(FCheck->CheckNo());
    EdtBank->setText(FCheck->BankName());
    EdtValue->SetValue(FCheck->GetPaymentValue().toDouble());
    EdtIssuer->setText(FCheck->Issuer()->AL(Lang()));
}

void TBnk_FrmCheck::SetPmData(const TPaymentData &Payment)
{
    // A new cheque for each payment, so nothing of the one edited before remains.
    FCheck = std::make_unique<TCheck>(0);
    Payment.CopyTo(*FCheck);
    // Comes after CopyTo so that the payment's own value is the one that stands.
    FCheck->CValue()->DirectSetLocalValue(Payment.PaymentValue());
    FLoading = true;
    DisplayCheckData();
    FLoading = false;
}

// The controls are not read here: typed changes are already in the cheque through the handlers.
void TBnk_FrmCheck::GetPmData(TPaymentData &Payment)
{
    FCheck->CopyTo(Payment);
}

void TBnk_FrmCheck::closeEvent(QCloseEvent *e)
{
    // Save closes only with a cheque that passes the light check; Cancel always closes.
    if (FResult && !FCheck->PreValidate()) {
        // Taken back along with the refused close; otherwise a later close without Save would
        // still count as one and be checked again.
        FResult = false;
        e->ignore();
        return;
    }
    TDlgPaymentEditForm::closeEvent(e);
}

void RegisterCheckForm()
{
    RegisterFormClass<TBnk_FrmCheck>(QStringLiteral("TBnk_FrmCheck"), false);
    // Other code can open the dialog through this factory without knowing the class; each call
    // makes a new form.
    FDlgCheckEditFormClass = [] { return MakeForm<TBnk_FrmCheck>(); };
}
