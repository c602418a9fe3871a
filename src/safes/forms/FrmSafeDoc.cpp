/*
 * Builds the receipt and payment vouchers of a safe or a bank account that have a single detail
 * line, and opens stored vouchers in the right window. The first class lays out the controls and
 * finds the module, document and line behind them; the second ties the controls to that line.
 * Typing goes from a control into the line, and notices from the module come back through PutData,
 * with FPutting keeping the two directions from calling each other. The VAT windows differ by a
 * switch thrown once the module is set. The opener works out safe, bank and VAT, from which the
 * window's class name follows.
 */
#include "safes/forms/FrmSafeDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "documents/PaymentData.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/SafeOtherSideGui.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "safes/Check.h"
#include "safes/SafeDoc.h"
#include "safes/SafesModule.h"

namespace {

QLabel *vchLabel(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// Makes a borderless row whose layout the edit helpers below fill. They add themselves to
// Parent->layout(), so they must be given a widget that already has a layout.
QWidget *vchRow(QWidget *Parent, const QString &Name)
{
    auto *p = new QWidget(Parent);
    p->setObjectName(Name);
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    return p;
}

TMyFloatEdit *vchMoneyEdit(QWidget *Parent, const QString &Name, int Decimals, bool ReadOnly)
{
    auto *e = new TMyFloatEdit(Parent);
    e->setObjectName(Name);
    e->SetFilterType(eftNumFloat);
    e->SetDecimals(Decimals);
    e->SetAlignment(Qt::AlignRight);
    e->setFixedWidth(130);
    // A read-only box also gives up the focus, so Tab passes over it.
    if (ReadOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    Parent->layout()->addWidget(e);
    return e;
}

TMyEdit *vchTextEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new TMyEdit(Parent);
    e->setObjectName(Name);
    Parent->layout()->addWidget(e);
    return e;
}

// Visibility is tested relative to the window, so a control counts as visible before the window
// itself is shown, but not when its row is hidden. Null is accepted and gives false.
bool vchCanFocus(QWidget *W)
{
    return W && W->isEnabled() && W->isVisibleTo(W->window()) && W->focusPolicy() != Qt::NoFocus;
}

double vchValue(Money Value)
{
    return Value.toDouble();
}

} // namespace

// ---------------------------------------------------------------- the controls

TSaf_FrmDocForm::TSaf_FrmDocForm(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    PanBack = new QWidget(PanMainBack);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    auto *grid = new QGridLayout(PanBack);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);

    LblPartyType = vchLabel(PanBack, QStringLiteral("LblPartyType"), tr("Kind"));
    grid->addWidget(LblPartyType, 0, 0);
    CmbPartyType = new QComboBox(PanBack);
    CmbPartyType->setObjectName(QStringLiteral("CmbPartyType"));
    CmbPartyType->setMinimumWidth(200);
    grid->addWidget(CmbPartyType, 0, 1, Qt::AlignLeading);

    LblOwner = vchLabel(PanBack, QStringLiteral("LblOwner"), tr("Other side"));
    grid->addWidget(LblOwner, 1, 0);
    PanOwner = vchRow(PanBack, QStringLiteral("PanOwner"));
    EdtOwnerCode = vchTextEdit(PanOwner, QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    CmbOwnerName = new TMultiColComboBoxFull(PanOwner);
    CmbOwnerName->setObjectName(QStringLiteral("CmbOwnerName"));
    CmbOwnerName->setEditable(true);
    CmbOwnerName->setMinimumWidth(260);
    PanOwner->layout()->addWidget(CmbOwnerName);
    btnFindOwner = new QToolButton(PanOwner);
    btnFindOwner->setObjectName(QStringLiteral("btnFindOwner"));
    btnFindOwner->setText(QStringLiteral("..."));
    btnFindOwner->setFocusPolicy(Qt::NoFocus);
    PanOwner->layout()->addWidget(btnFindOwner);
    grid->addWidget(PanOwner, 1, 1);

    LblTotal = vchLabel(PanBack, QStringLiteral("LblTotal"), tr("Amount"));
    grid->addWidget(LblTotal, 2, 0);
    PanTotal = vchRow(PanBack, QStringLiteral("PanTotal"));
    EdtTotal = vchMoneyEdit(PanTotal, QStringLiteral("EdtTotal"), 3, false);
    btnShowFund = new QPushButton(tr("Show balance"), PanTotal);
    btnShowFund->setObjectName(QStringLiteral("btnShowFund"));
    // Without a focus policy, a click on the button leaves the cursor in the field where the user
    // was typing.
    btnShowFund->setFocusPolicy(Qt::NoFocus);
    PanTotal->layout()->addWidget(btnShowFund);
    LblFund = vchLabel(PanTotal, QStringLiteral("LblFund"), QString());
    PanTotal->layout()->addWidget(LblFund);
    // addStretch belongs to the box layout, not to QLayout. The cast holds because vchRow gives
    // its widget a QHBoxLayout.
    static_cast<QHBoxLayout *>(PanTotal->layout())->addStretch(1);
    grid->addWidget(PanTotal, 2, 1);

    LblPaymentType = vchLabel(PanBack, QStringLiteral("LblPaymentType"), tr("Payment"));
    grid->addWidget(LblPaymentType, 3, 0);
    PanPayment = vchRow(PanBack, QStringLiteral("PanPayment"));
    CmbPaymentType = new QComboBox(PanPayment);
    CmbPaymentType->setObjectName(QStringLiteral("CmbPaymentType"));
    CmbPaymentType->setMinimumWidth(160);
    PanPayment->layout()->addWidget(CmbPaymentType);
    // Unlike the other small buttons this one can take the focus: DoSaveDoc sends the user here
    // when the cheque data are invalid, and vchCanFocus would refuse it with NoFocus.
    btnPaymentEdit = new QToolButton(PanPayment);
    btnPaymentEdit->setObjectName(QStringLiteral("btnPaymentEdit"));
    btnPaymentEdit->setText(QStringLiteral("..."));
    PanPayment->layout()->addWidget(btnPaymentEdit);
    EdtPaymentInfo = vchTextEdit(PanPayment, QStringLiteral("EdtPaymentInfo"));
    EdtPaymentInfo->setReadOnly(true);
    EdtPaymentInfo->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(PanPayment, 3, 1);

    LblBenefit = vchLabel(PanBack, QStringLiteral("LblBenefit"), tr("Beneficiary"));
    grid->addWidget(LblBenefit, 4, 0);
    // Created by hand instead of through vchTextEdit, because it sits directly in the grid and
    // needs its row and column given.
    EdtBenefit = new TMyEdit(PanBack);
    EdtBenefit->setObjectName(QStringLiteral("EdtBenefit"));
    EdtBenefit->setMaxLength(30);
    grid->addWidget(EdtBenefit, 4, 1);

    PanVat = vchRow(PanBack, QStringLiteral("PanVat"));
    // Stays disabled until DoUseVAT; a window without VAT hides the whole row in MyCreate.
    PanVat->setEnabled(false);
    LblTaxNo = vchLabel(PanVat, QStringLiteral("LblTaxNo"), tr("Supplier tax number"));
    PanVat->layout()->addWidget(LblTaxNo);
    EdtTaxNo = vchTextEdit(PanVat, QStringLiteral("EdtTaxNo"));
    EdtTaxNo->setMaxLength(30);
    LblVatPrc = vchLabel(PanVat, QStringLiteral("LblVatPrc"), tr("VAT %"));
    PanVat->layout()->addWidget(LblVatPrc);
    EdtVatPrc = vchMoneyEdit(PanVat, QStringLiteral("EdtVatPrc"), 2, true);
    EdtVatPrc->setFixedWidth(70);
    LblVatValue = vchLabel(PanVat, QStringLiteral("LblVatValue"), tr("VAT"));
    PanVat->layout()->addWidget(LblVatValue);
    EdtVatValue = vchMoneyEdit(PanVat, QStringLiteral("EdtVatValue"), 2, true);
    grid->addWidget(PanVat, 5, 0, 1, 2);

    grid->setColumnStretch(1, 1);
    // The empty row 6 takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(6, 1);
    back->addWidget(PanBack, 1);
}

TSaf_FrmDocForm::~TSaf_FrmDocForm() = default;

TSafesModule *TSaf_FrmDocForm::SafesModule() const
{
    // Null when there is no module or it is of another kind, so callers test the result before
    // they use it.
    return dynamic_cast<TSafesModule *>(Module());
}

TSafeDoc *TSaf_FrmDocForm::SafeDoc() const
{
    return dynamic_cast<TSafeDoc *>(Doc());
}

// The window edits just the first detail line. Null when there is no document or it has no lines
// yet; the methods below test for that before they read or write.
TSafeData *TSaf_FrmDocForm::Sd() const
{
    TSafeDoc *d = SafeDoc();
    return d && d->Details() && d->Details()->Count() > 0 ? d->Details()->Items(0) : nullptr;
}

// ---------------------------------------------------------------- behaviour

TSafe_FrmDocFormBase::TSafe_FrmDocFormBase(QWidget *AOwner) : TSaf_FrmDocForm(AOwner)
{
    // For both combos activated reports only choices by the user. When PutData selects an entry in
    // code, the line is not changed and no payment editor opens.
    connect(CmbPartyType, qOverload<int>(&QComboBox::activated), this, [this] { OtherTypeChange(); });
    connect(CmbPaymentType, qOverload<int>(&QComboBox::activated), this, [this] { CmbPaymentTypeClick(); });
    connect(btnPaymentEdit, &QToolButton::clicked, this, [this] { EditPayment(); });
    connect(btnShowFund, &QPushButton::clicked, this, [this] { ShowClientFund(); });
    // Unlike activated, textChanged also fires when code sets the text, so the three handlers have
    // to tell typing apart themselves, by FPutting or by the focus.
    connect(EdtTotal, &QLineEdit::textChanged, this, [this] { EdtTotalChange(); });
    connect(EdtBenefit, &QLineEdit::textChanged, this, [this] { EdtBenefitExit(); });
    connect(EdtTaxNo, &QLineEdit::textChanged, this, [this] { EdtTaxNoChange(); });
    EdtTotal->installEventFilter(this);
}

TSafe_FrmDocFormBase::~TSafe_FrmDocFormBase()
{
    // The callbacks registered in AfterSetMoule hold a pointer to this window, so they are
    // withdrawn while the module is still there.
    if (FModule && FListening)
        FModule->NotifyListner().RemoveListner(this);
    // Both helpers were given the module or its document and the controls of this window. They are
    // released here, before the base classes give those up.
    FDataManager.reset();
    FOtherSideGui.reset();
}

TDocModuleClass SafesModuleClass(bool IsBank)
{
    // The bank flag is copied into the returned function, which may therefore run long after this
    // call has ended.
    return [IsBank](qint16 Type) -> std::unique_ptr<TCustomModule> {
        return MakeModule<TSafesModule>(Type, nullptr, IsBank);
    };
}

QString SafeWindowCaption(const QString &TypeCaption, TSafesModule *Module, TLangOption Lang)
{
    TCacheSafe *s = Module ? Module->WorkSafeIfSet() : nullptr;
    // "Receipt" with a work safe called "Main" gives "Receipt - Main"; without a work safe the
    // type's caption stands alone.
    return s ? TypeCaption + QStringLiteral(" - ") + s->GetAL(Lang) : TypeCaption;
}

bool SetSafesExternalDoc(TCustomModule *Module)
{
    TOpenDocList *openers = TOpenDocList::Instance();
    // Relies on the last opener being the one that led to this window: its CanOpenDoc has already
    // found the safe. If it is of another kind the result is false and the module is left
    // untouched, so that the caller can fall back on its base class.
    auto *opener = openers ? dynamic_cast<TDocOpenerSafes *>(openers->LastOpener()) : nullptr;
    if (!Module || !opener)
        return false;
    Module->SetAsExternalDoc(opener->DocId(), opener->SafeId());
    return true;
}

TDocModuleClass TSafe_FrmDocFormBase::GetModuleClass() const
{
    return SafesModuleClass(IsBankForm());
}

TDocOpenerClass TSafe_FrmDocFormBase::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    // The same opener serves whatever the form class, since it works out bank and VAT from the
    // voucher itself.
    return [] { return std::make_unique<TDocOpenerSafes>(); };
}

void TSafe_FrmDocFormBase::MyCreate()
{
    // The reset has to come before the base call. Done later, it would wipe a flag that DoUseVAT
    // set from AfterSetMoule, and both the kinds filled below and the VAT row depend on that flag.
    FIsUsingVat = false;
    TSaf_FrmDocForm::MyCreate();
    LoadMyFormStrings();
    FOtherSideGui = std::make_unique<TSafeOtherSideGui>(CmbOwnerName, EdtOwnerCode, btnFindOwner);
    FOtherSideGui->SetWorkDoc(SafeDoc());
    FOtherSideGui->SetNextControl(EdtTotal);
    FOtherSideGui->SetMainCombo(CmbPartyType);
    FOtherSideGui->OnSearch = [this](TBiRecord *Rec) { OnSearchDone(Rec); };

    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(CmbPartyType);
    FDataManager->PutData();
    // The notes row shows whatever the voucher type's header options say.
    if (FDataManager->FEdtNotes && FDataManager->FEdtNotes->parentWidget())
        FDataManager->FEdtNotes->parentWidget()->setVisible(true);

    TSafesModule *m = SafesModule();
    // The party kinds and the payment methods in the window's language, named again when
    // the language changes with the voucher open.
    auto fillKinds = [this] {
        // Each run starts from an empty combo, so a change of language does not double the
        // entries. In a VAT window the entry at position 0 is then removed twice: kinds A, B, C, D
        // leave C and D, and an emptied list ends the loop.
        CmbPartyType->clear();
        TSafesModule *sm = SafesModule();
        if (TSafeOtherSideTypeList *kinds = sm ? sm->CacheLstOtherSideType() : nullptr) {
            kinds->EnsureLoaded();
            for (int i = 0; i < kinds->Count(); ++i)
                AddComboRecord(CmbPartyType, kinds->GetItems(i)->GetAL(FLang), kinds->GetItems(i));
        }
        // The first two kinds of the list, as the table gives them, take no VAT payment.
        for (int i = 0; FIsUsingVat && i < 2 && CmbPartyType->count() > 0; ++i)
            CmbPartyType->removeItem(0);
    };
    auto fillPays = [this] {
        CmbPaymentType->clear();
        TSafesModule *sm = SafesModule();
        if (TCacheListPayments *pays = sm ? sm->CacheLstPayments() : nullptr) {
            pays->EnsureLoaded();
            TBiRecordStrings methods;
            // Only the methods allowed for this kind of window are offered, those for banks or
            // those for safes.
            pays->FillStrings(methods, FLang, IsBankForm() ? puBanks : puSafes);
            for (const TBiRecordEntry &e : methods)
                AddComboRecord(CmbPaymentType, e.Text, e.Record);
        }
    };
    // Fills the combos only when the kinds are still empty and a module exists. The two functions
    // are kept for later language changes, so they capture the window alone and fetch the module
    // again on each run instead of using the local m.
    if (CmbPartyType->count() == 0 && m) {
        fillKinds();
        fillPays();
        RefillOnLangChange(CmbPartyType, fillKinds);
        RefillOnLangChange(CmbPaymentType, fillPays);
    }
    if (!FIsUsingVat)
        PanVat->hide();
    AddLangControls(FLang, QList<QWidget *>{EdtBenefit});
    if (FDataManager->FEdtNotes)
        AddLangControls(FLang, QList<QWidget *>{FDataManager->FEdtNotes.data()});

    // Opened from the menu it starts a new voucher (the saved ones are a Previous away);
    // opened for a stored voucher it shows that one.
    if (FExternalOpen)
        PutData();
    else
        DoNewDoc();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSafe_FrmDocFormBase::OpenedAgain()
{
    // Asked for again from the menu while it shows a saved voucher, the window starts a new
    // one; a voucher being typed stays as it is.
    TSafeDoc *d = SafeDoc();
    // A document id of 0 means the voucher has not been stored yet. A window that was opened for a
    // particular stored voucher keeps showing it.
    if (d && d->DocId() != 0 && !d->Modified() && !FExternalOpen)
        DoNewDoc();
}

// Switches VAT on in three places: the document, which EdtTotalChange asks before it shows the
// tax; the row of VAT fields; and the flag that MyCreate and OnSearchDone read.
void TSafe_FrmDocFormBase::DoUseVAT()
{
    if (TSafeDoc *d = SafeDoc())
        d->SetUseVat(true);
    PanVat->setEnabled(true);
    FIsUsingVat = true;
}

void TSafe_FrmDocFormBase::AfterSetMoule()
{
    TSaf_FrmDocForm::AfterSetMoule();
    TSafeDoc *d = SafeDoc();
    // Guards against listening twice, which would refresh the window twice for each change.
    // Without a module or document nothing is registered and FListening stays false, so a later
    // call can still do it.
    if (FListening || !FModule || !d)
        return;
    FListening = true;
    // Changes are heard from this document's details only, while the notice of a new voucher is
    // registered without naming a sender.
    FModule->NotifyListner().Add(
        this, d->Details(), [this](void *, TDocCompAction A) { OnDataNotify(A); }, {dcaModify});
    FModule->NotifyListner().Add(this, nullptr, [this](void *, TDocCompAction A) { OnDataNotify(A); }, {dcaNew});
}

void TSafe_FrmDocFormBase::OnDataNotify(TDocCompAction Action)
{
    // The controls are filled first, because OtherTypeChange reads the kind from the combo. The
    // rest is for a new voucher only, and is skipped while the party search does not exist yet,
    // that is until MyCreate has created it.
    PutData();
    if (Action != dcaNew || !FOtherSideGui)
        return;
    OtherTypeChange();
    if (isVisible() && !isActiveWindow())
        activateWindow();
    // A new voucher starts at the party's code, provided that field can take the focus.
    if (vchCanFocus(EdtOwnerCode))
        EdtOwnerCode->setFocus(Qt::OtherFocusReason);
}

void TSafe_FrmDocFormBase::OnDocLoad()
{
    TSaf_FrmDocForm::OnDocLoad();
    PutData();
}

bool TSafe_FrmDocFormBase::CanSaveStrings(QObject *Control) const
{
    // The data manager may refuse first; otherwise the base class decides.
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TSaf_FrmDocForm::CanSaveStrings(Control);
}

void TSafe_FrmDocFormBase::PutData()
{
    TSafeData *l = Sd();
    TSafeDoc *d = SafeDoc();
    // While FPutting is set the call does nothing. This keeps PutData from entering itself, and
    // keeps it from rewriting the amount while EdtTotalChange passes a typed value to the line.
    if (!l || !d || FPutting)
        return;
    FPutting = true;
    SetComboValueBi(CmbPartyType, l->OtherSideTypeId());
    SetComboValueBi(CmbPaymentType, l->PaymentMethodId());
    // The party is looked up only when the line has one; otherwise the code and the name are
    // emptied, so nothing remains from the voucher shown before.
    TBiRecord *party = l->SafeOtherSideId() != 0 ? d->Details()->SafeOtherSide() : nullptr;
    EdtOwnerCode->setText(party ? party->Code() : QString());
    CmbOwnerName->setEditText(party ? party->ShownAL(FLang) : QString());
    const double value = vchValue(l->Value()->ValueL());
    // The number is compared, not the text, so an amount that is already right keeps the form in
    // which it was typed.
    if (EdtTotal->GetValue() != value)
        EdtTotal->SetValue(value);
    // EdtBenefitExit does not set FPutting, so a change notice it sets off would land here between
    // two keystrokes. Leaving equal text alone keeps the cursor where it is, since setText moves
    // it to the end.
    if (EdtBenefit->text() != l->BenefitName())
        EdtBenefit->setText(l->BenefitName());
    // The box is shared by cheque and payment data and is emptied first, so a line with neither
    // shows nothing; when there is a cheque, it is the one shown.
    EdtPaymentInfo->clear();
    if (l->Check())
        EdtPaymentInfo->setText(l->Check()->AsString());
    else if (l->PaymentData())
        EdtPaymentInfo->setText(l->PaymentData()->AsString());
    if (TSafeDocVat *v = d->VatData()) {
        // Showing the voucher never writes its tax number back (only typing does).
        if (EdtTaxNo->text() != v->SuppTaxNo())
            EdtTaxNo->setText(v->SuppTaxNo());
        EdtVatPrc->SetValue(vchValue(v->VatPercent()));
        EdtVatValue->SetValue(vchValue(v->VatValue()));
    }
    // Nothing between setting the flag and this line returns early. Keep it so: a flag left on
    // would stop both the display and the storing of the amount.
    FPutting = false;
}

void TSafe_FrmDocFormBase::OtherTypeChange()
{
    TSafeData *l = Sd();
    TSafeDoc *d = SafeDoc();
    TSafesModule *m = SafesModule();
    if (CmbPartyType->currentIndex() < 0 || !l || !d || !m)
        return;
    const quint32 id = GetComboValueBi(CmbPartyType);
    TSafeOtherSideTypeList *kinds = m->CacheLstOtherSideType();
    TSafeOtherSideType *kind = kinds ? kinds->KindById(id) : nullptr;
    // An unknown kind, or one marked as not to be used, is refused: the combo goes back to the
    // line's kind and nothing else changes.
    if (!kind || kind->DontUse()) {
        SetComboValueBi(CmbPartyType, l->OtherSideTypeId());
        return;
    }
    // Choosing the same kind again does not apply it a second time, unless the details have no
    // kind object yet although the id already matches.
    if (id != l->OtherSideTypeId() || !d->Details()->SafeOtherSideType())
        d->Details()->UseOtherSideType(id);
    // The party search is told only after the details have taken the new kind.
    if (FOtherSideGui)
        FOtherSideGui->OtherSideTypeChanged();
    // The balance on show belonged to the earlier party, so it is set back to zero.
    if (FDocHelper)
        FDocHelper->DisplayCustFund(LblFund, 0);
}

void TSafe_FrmDocFormBase::CmbPaymentTypeClick()
{
    // Emptied before the new method is applied, so the details of the old one do not stay on show
    // when the user cancels the editor that follows.
    EdtPaymentInfo->clear();
    TSafeData *l = Sd();
    if (!l || CmbPaymentType->currentIndex() < 0)
        return;
    // The line must have its new method first, since EditPayment then edits the payment of that
    // line.
    l->UsePayment(GetComboValueBi(CmbPaymentType));
    EditPayment();
}

void TSafe_FrmDocFormBase::EditPayment()
{
    TSafeData *l = Sd();
    // When the edit returns false the text on show stays as it was.
    if (!l || !l->EditPayment())
        return;
    if (l->Check())
        EdtPaymentInfo->setText(l->Check()->AsString());
    if (l->PaymentData())
        EdtPaymentInfo->setText(l->PaymentData()->AsString());
}

void TSafe_FrmDocFormBase::ShowClientFund()
{
    TSafeDoc *d = SafeDoc();
    // The balance is asked for only when the line has both a kind and a party; otherwise zero is
    // shown.
    TSafeOtherSideType *kind = d && Sd() && Sd()->OtherSideTypeId() != 0 ? d->Details()->SafeOtherSideType() : nullptr;
    const Money fund = kind && Sd()->SafeOtherSideId() != 0 ? kind->GetFund() : Money();
    if (FDocHelper)
        FDocHelper->DisplayCustFund(LblFund, fund.toDouble());
    else
        LblFund->setText(MoneyFmt(fund));
}

void TSafe_FrmDocFormBase::OnSearchDone(TBiRecord *Rec)
{
    TSafeData *l = Sd();
    TSafeDoc *d = SafeDoc();
    // Applies only in a VAT window and only to a party of the expenses kind, whose stored VAT
    // number becomes the voucher's supplier tax number.
    if (!FIsUsingVat || !Rec || !l || !d || l->OtherSideTypeId() != TSafeOtherSideTypeExpenses::ClassKindId)
        return;
    auto *clients = CacheManager().FindList<TCacheExpensesList>(ckExpenses);
    auto *client = clients ? dynamic_cast<TExpense *>(clients->ItemById(Rec->GetId())) : nullptr;
    if (!client)
        return;
    EdtTaxNo->setText(client->VATNo());
    // Written to the document explicitly: the setText above does call EdtTaxNoChange, but that
    // handler ignores text that arrives while the focus is elsewhere.
    if (TSafeDocVat *v = d->VatData())
        v->SetSuppTaxNo(EdtTaxNo->text());
}

void TSafe_FrmDocFormBase::EdtTotalChange()
{
    TSafeData *l = Sd();
    if (!l || FPutting)
        return;
    // The line reports its change while the user is still typing. With the flag set, PutData stays
    // out and does not rewrite the amount box under the cursor.
    FPutting = true;
    l->SetLocalValue(Money::fromDouble(EdtTotal->GetValue()));
    FPutting = false;
    // Because PutData was held back, the tax that follows from the new amount has to be shown
    // here.
    if (TSafeDoc *d = SafeDoc(); d && d->UseVat() && d->VatData())
        EdtVatValue->SetValue(vchValue(d->VatData()->VatValue()));
}

void TSafe_FrmDocFormBase::EdtTotalKeyUp(int Key)
{
    // Enter leads on to the notes only once the amount is above zero, so an empty or zero amount
    // keeps the cursor in place.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && EdtTotal->GetValue() > 0 && FDataManager
        && vchCanFocus(FDataManager->FEdtNotes))
        FDataManager->FEdtNotes->setFocus(Qt::OtherFocusReason);
}

// Despite its name it runs on each change of the text, not on leaving the field, so the line is
// already up to date when Save is pressed.
void TSafe_FrmDocFormBase::EdtBenefitExit()
{
    TSafeData *l = Sd();
    if (l && !FPutting && l->BenefitName() != EdtBenefit->text())
        l->SetBenefitName(EdtBenefit->text());
}

void TSafe_FrmDocFormBase::EdtTaxNoChange()
{
    TSafeDoc *d = SafeDoc();
    // Only text typed into the field itself is stored. Text set by code while the focus is
    // elsewhere does not write back.
    if (FPutting || !d || !d->VatData() || QApplication::focusWidget() != EdtTaxNo)
        return;
    d->VatData()->SetSuppTaxNo(EdtTaxNo->text());
}

void TSafe_FrmDocFormBase::DoSaveDoc()
{
    // The base class tries to save first; the details then hold the reason of a refusal, which
    // decides the field the user is taken to.
    TSaf_FrmDocForm::DoSaveDoc();
    TSafeDoc *d = SafeDoc();
    if (!d || !d->Details())
        return;
    QWidget *focus = nullptr;
    switch (d->Details()->LastValidateError()) {
    case seZeroValue: focus = EdtTotal; break;
    case seInvalidOtherSideType: focus = CmbPartyType; break;
    case seInvalidOtherSide: focus = EdtOwnerCode; break;
    case seInvalidCheckData: focus = btnPaymentEdit; break;
    case seInvalidSupplierTaxNo: focus = EdtTaxNo; break;
    default: break;
    }
    // Errors without a field of their own leave focus null, which vchCanFocus turns down, so the
    // cursor stays where it was.
    if (vchCanFocus(focus))
        focus->setFocus(Qt::OtherFocusReason);
}

QString TSafe_FrmDocFormBase::GetFormCaption()
{
    // Named as the menu entry that opens it (the bank deposit is a receipt voucher to the
    // books, not to the user).
    return SafeWindowCaption(FWindowName.isEmpty() ? TSaf_FrmDocForm::GetFormCaption() : FWindowName, SafesModule(),
                             FLang);
}

void TSafe_FrmDocFormBase::NotifyModuleForExternalDoc()
{
    // The safe found by the opener goes to the module together with the document id; the base
    // class's way is used only when the opener was not one for safes.
    if (!SetSafesExternalDoc(FModule.get()))
        TSaf_FrmDocForm::NotifyModuleForExternalDoc();
}

bool TSafe_FrmDocFormBase::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtTotal && Event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // While a key is held down Qt delivers repeated releases as well; only the real one
        // counts.
        if (!k->isAutoRepeat())
            EdtTotalKeyUp(k->key());
    }
    return TSaf_FrmDocForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- the VAT windows

void TSafe_FrmDocFormPayVat::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The parent fills in the module, the language and its own form id. Called after the next line
    // it would overwrite 532.
    TSafe_FrmDocFormPay::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 532;
}

void TSafe_FrmDocFormPayVat::AfterSetMoule()
{
    TSafe_FrmDocFormPay::AfterSetMoule();
    // Comes after the base call, as does the bank window's version below: the switch reaches the
    // document through the module, which has to be in place.
    DoUseVAT();
}

void TBank_FrmDocFormPayVat::AfterSetMoule()
{
    TBank_FrmDocFormPay::AfterSetMoule();
    DoUseVAT();
}

// ---------------------------------------------------------------- the opener

bool TDocOpenerSafes::CanOpenDoc(QString &Msg)
{
    // Cleared at each call, so nothing found for an earlier voucher can carry over into this one.
    FSafeId = 0;
    FIsBank = false;
    FHasVat = false;
    const TConstArrayObject *p = Params();
    if (p && p->Values().size() > 1) {
        // A position counted from 1 in the key is the index of its parameter.
        const qsizetype s = p->AsString(0).indexOf(QLatin1Char('S'));
        // Value 0 is the key text itself, so the letter at index s belongs to value s + 1. The
        // values "S", 7 give s = 0 and safe 7; with the key "AS" the safe is value 2. A key with
        // no value to match is passed over.
        if (s >= 0 && s + 1 < p->Values().size())
            FSafeId = p->Values().at(s + 1).toUInt();
    }
    // Without a safe among the parameters it is looked up from the stored voucher.
    if (FSafeId == 0)
        FSafeId = TSafesModule::GetDocSafeId(FDocId);
    QString key;
    // A refusal names its reason by a text key, which is translated when possible. The key itself
    // is shown when there is no translation, so the message does not end up empty.
    if (!TSafesModule::CanUserUseSafe(FSafeId, key)) {
        Msg = AppBaseHelper ? AppBaseHelper->GlobalTexts_(key) : key;
        if (Msg.isEmpty())
            Msg = key;
        return false;
    }
    FIsBank = TSafesModule::IsSafeIsBank(FSafeId);
    // Only payments have a VAT window. The flag is read from the stored voucher: an InternalFlag
    // of 1 selects it, any other value the plain one.
    if (FDocTypeId == dtSafePayment && FDocHelper)
        FHasVat = FDocHelper
                      ->GetValue(SFormat(QStringLiteral("SELECT InternalFlag FROM docs WHERE (DocId=$Id)"),
                                         QStringLiteral("$Id"), {FDocId}))
                      .toInt()
                  == 1;
    return true;
}

// A payment from a bank account with VAT gives "TBank_FrmDocFormPayVat"; for the other types
// HasVat has no influence. An unlisted type gives an empty name.
QString TDocOpenerSafes::FormClassOf(int DocTypeId, bool IsBank, bool HasVat)
{
    switch (DocTypeId) {
    case dtSafeReceipt: return IsBank ? QStringLiteral("TBank_FrmDocFormRecive") : QStringLiteral("TSafe_FrmDocFormRecive");
    case dtSafePayment:
        if (HasVat)
            return IsBank ? QStringLiteral("TBank_FrmDocFormPayVat") : QStringLiteral("TSafe_FrmDocFormPayVat");
        return IsBank ? QStringLiteral("TBank_FrmDocFormPay") : QStringLiteral("TSafe_FrmDocFormPay");
    case dtSafeCollReceipt: return IsBank ? QStringLiteral("TBank_FrmCompDocRecive") : QStringLiteral("TSafe_FrmCompDocRecive");
    case dtSafeCollPayment: return IsBank ? QStringLiteral("TBank_FrmCompDocPay") : QStringLiteral("TSafe_FrmCompDocPay");
    default: return QString();
    }
}

void RegisterSafeDocForms()
{
    // The names registered here have to match those FormClassOf returns letter for letter, since
    // they are how a stored voucher finds its window.
    RegisterDocFormClass<TSafe_FrmDocFormRecive>(QStringLiteral("TSafe_FrmDocFormRecive"), true,
                                                 QStringLiteral("TSafe_FrmDocFormBase"));
    RegisterDocFormClass<TSafe_FrmDocFormPay>(QStringLiteral("TSafe_FrmDocFormPay"), true,
                                              QStringLiteral("TSafe_FrmDocFormBase"));
    RegisterDocFormClass<TSafe_FrmDocFormPayVat>(QStringLiteral("TSafe_FrmDocFormPayVat"), true,
                                                 QStringLiteral("TSafe_FrmDocFormPay"));
    RegisterDocFormClass<TBank_FrmDocFormRecive>(QStringLiteral("TBank_FrmDocFormRecive"), true,
                                                 QStringLiteral("TBank_FrmDocFormBase"));
    RegisterDocFormClass<TBank_FrmDocFormPay>(QStringLiteral("TBank_FrmDocFormPay"), true,
                                              QStringLiteral("TBank_FrmDocFormBase"));
    RegisterDocFormClass<TBank_FrmDocFormPayVat>(QStringLiteral("TBank_FrmDocFormPayVat"), true,
                                                 QStringLiteral("TBank_FrmDocFormPay"));
    // The plain receipt and payment windows registered their types above, the compound
    // windows register theirs; the opening vouchers go through the same opener.
    for (qint16 type : {qint16(dtSafeStartUp), qint16(dtSafeCollReceipt), qint16(dtSafeCollPayment)})
        TOpenDocList::RegisterDocOpenFormClass(type, [] { return std::make_unique<TDocOpenerSafes>(); });
}
