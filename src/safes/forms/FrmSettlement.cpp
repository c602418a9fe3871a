/*
 * Shows and edits a settlement voucher, which has one party and one amount. TSettl_FrmDocForm lays
 * out the controls and finds the settlement behind the document, and TSettl_FrmDocFormBase adds
 * the behaviour. What the user enters goes straight to the settlement, and PutData brings the
 * settlement's state back to the controls after a load, a change or a new document. FPutting is
 * shared by both directions and keeps one from setting off the other. The two concrete windows
 * differ in their form ids and in whether the party is searched among customers or suppliers.
 */
#include "safes/forms/FrmSettlement.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/MsgBox.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "documents/forms/BasicDataManager.h"
#include "safes/Settlement.h"
#include "trade/Customer.h"
#include "trade/PartySearch.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

int userBranch()
{
    // Negative branches become 0 because the callers cast the result to quint32, where -1 would
    // turn into 4294967295.
    return AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0;
}

QLabel *captionLabel(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

} // namespace

// ---------------------------------------------------------------- the controls

TSettl_FrmDocForm::TSettl_FrmDocForm(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    PanBack = new QWidget(PanMainBack);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    auto *grid = new QGridLayout(PanBack);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);

    LblOwner = captionLabel(PanBack, QStringLiteral("LblOwner"), tr("Party"));
    grid->addWidget(LblOwner, 0, 0);
    PanOwner = new QWidget(PanBack);
    PanOwner->setObjectName(QStringLiteral("PanOwner"));
    auto *ol = new QHBoxLayout(PanOwner);
    ol->setContentsMargins(0, 0, 0, 0);
    EdtOwnerCode = new TMyEdit(PanOwner);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setFixedWidth(90);
    ol->addWidget(EdtOwnerCode);
    CmbOwnerName = new TMultiColComboBoxFull(PanOwner);
    CmbOwnerName->setObjectName(QStringLiteral("CmbOwnerName"));
    CmbOwnerName->setEditable(true);
    CmbOwnerName->setMinimumWidth(280);
    ol->addWidget(CmbOwnerName, 1);
    BtnFindCust = new QToolButton(PanOwner);
    BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    BtnFindCust->setText(QStringLiteral("..."));
    // Without focus the button is left out of the tab order, and a click on it leaves the focus
    // where it was.
    BtnFindCust->setFocusPolicy(Qt::NoFocus);
    ol->addWidget(BtnFindCust);
    grid->addWidget(PanOwner, 0, 1);

    LblTotal = captionLabel(PanBack, QStringLiteral("LblTotal"), tr("Amount"));
    grid->addWidget(LblTotal, 1, 0);
    PanTotal = new QWidget(PanBack);
    PanTotal->setObjectName(QStringLiteral("PanTotal"));
    auto *tl = new QHBoxLayout(PanTotal);
    tl->setContentsMargins(0, 0, 0, 0);
    EdtTotal = new TMyFloatEdit(PanTotal);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->SetFilterType(eftNumFloat);
    // The decimals are read once, when the window is made; without the helper the amount gets 2.
    EdtTotal->SetDecimals(AppBaseHelper ? AppBaseHelper->GetDecimals() : 2);
    EdtTotal->SetAlignment(Qt::AlignRight);
    EdtTotal->setFixedWidth(140);
    tl->addWidget(EdtTotal);
    BtnShowFund = new QPushButton(tr("Show balance"), PanTotal);
    BtnShowFund->setObjectName(QStringLiteral("BtnShowFund"));
    BtnShowFund->setFocusPolicy(Qt::NoFocus);
    tl->addWidget(BtnShowFund);
    LblFund = captionLabel(PanTotal, QStringLiteral("LblFund"), QString());
    tl->addWidget(LblFund, 1);
    grid->addWidget(PanTotal, 1, 1);
    grid->setColumnStretch(1, 1);
    // The empty row 2 takes the spare height, so the party and the amount stay at the top.
    grid->setRowStretch(2, 1);
    back->addWidget(PanBack, 1);
}

TSettl_FrmDocForm::~TSettl_FrmDocForm() = default;

TSettlModule *TSettl_FrmDocForm::SettlModule() const
{
    // Gives null when there is no module or it is of another class.
    return dynamic_cast<TSettlModule *>(Module());
}

TSettlDoc *TSettl_FrmDocForm::SettlDoc() const
{
    return dynamic_cast<TSettlDoc *>(Doc());
}

// Null as long as the window has no settlement document, so the methods below test the result
// before using it.
TSettlement *TSettl_FrmDocForm::Settlement() const
{
    TSettlDoc *d = SettlDoc();
    return d ? d->Settlement() : nullptr;
}

TDocModuleClass TSettl_FrmDocForm::GetModuleClass() const
{
    // Hands out a factory, not a module: the caller decides when to run it and with which document
    // type.
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TSettlModule>(Type); };
}

TDocOpenerClass TSettl_FrmDocForm::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerSettlments>(); };
}

// ---------------------------------------------------------------- behaviour

TSettl_FrmDocFormBase::TSettl_FrmDocFormBase(QWidget *AOwner) : TSettl_FrmDocForm(AOwner)
{
    // textEdited comes only from typing, not from text set by the program, so an amount placed by
    // PutData is not written back to the settlement.
    connect(EdtTotal, &QLineEdit::textEdited, this, [this] { EdtTotalChange(); });
    connect(BtnShowFund, &QPushButton::clicked, this, [this] { BtnShowFundClick(); });
    EdtOwnerCode->installEventFilter(this);
}

TSettl_FrmDocFormBase::~TSettl_FrmDocFormBase()
{
    // The listeners hold this window's pointer in their lambdas, so they must be taken off before
    // the window goes.
    if (FModule && FListening)
        FModule->NotifyListner().RemoveListner(this);
    // Both helpers were given controls of this window, so they are released here, while those
    // controls still exist.
    FCustGui.reset();
    FDataManager.reset();
}

void TSettl_FrmDocFormBase::MyCreate()
{
    TSettl_FrmDocForm::MyCreate();
    LoadMyFormStrings();
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(EdtOwnerCode);
    FDataManager->PutData();
    // CreateCustGui is overridden by the concrete windows, so it is called here: during the base
    // constructor the override would not be reached. Its result may be null, and the party search
    // is then left unconnected.
    FCustGui = CreateCustGui();
    if (FCustGui) {
        // The code edit is the window's own (Enter looks among the kind's parties).
        FCustGui->SetWorkData(CmbOwnerName, nullptr, BtnFindCust,
                              [this](TBaseSearchResult *Item, bool &Handled) { SelectCustCallBack(Item, Handled); });
        FCustGui->OnNotFound = [this](TBaseSearchGUI *) { CodeNotFound(); };
    }
    PutData();
    // An embedded window keeps its title unset here.
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSettl_FrmDocFormBase::AfterSetMoule()
{
    TSettl_FrmDocForm::AfterSetMoule();
    TSettlement *s = Settlement();
    // FListening lets the two listeners be added once only; a second pair would run PutData twice
    // for one change. It is set only when both a module and a settlement are there, so a call that
    // comes too early leaves the work to a later one.
    if (FListening || !FModule || !s)
        return;
    FListening = true;
    FModule->NotifyListner().Add(this, s, [this](void *, TDocCompAction) { PutData(); }, {dcaModify});
    FModule->NotifyListner().Add(this, nullptr, [this](void *, TDocCompAction) { PutData(); }, {dcaNew});
}

void TSettl_FrmDocFormBase::OnDocLoad()
{
    TSettl_FrmDocForm::OnDocLoad();
    // The listeners are added for dcaModify and dcaNew only, so a loaded document is put in the
    // controls here.
    PutData();
}

bool TSettl_FrmDocFormBase::CanSaveStrings(QObject *Control) const
{
    // A refusal from the data manager is final; otherwise, or before MyCreate has made the
    // manager, the base class decides.
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TSettl_FrmDocForm::CanSaveStrings(Control);
}

void TSettl_FrmDocFormBase::PutData()
{
    TSettlement *s = Settlement();
    // While FPutting is set the call does nothing. This keeps a change made by EdtTotalChange from
    // rewriting the amount under the user's cursor.
    if (!s || FPutting)
        return;
    FPutting = true;
    // Party id 0 means no party: the lookup is skipped, and both the code and the name are
    // emptied.
    TBaseCustomer *c = s->CustId() != 0 ? s->Customer() : nullptr;
    EdtOwnerCode->setText(c ? c->GetCode() : QString());
    CmbOwnerName->setEditText(c ? c->ShownAL(FLang) : QString());
    const double value = s->Value().toDouble();
    // The edit is left alone when it already has the value, so its text and cursor stay as they
    // were: a typed "12." already equals 12.
    if (EdtTotal->GetValue() != value)
        EdtTotal->SetValue(value);
    FPutting = false;
}

void TSettl_FrmDocFormBase::SelectCustCallBack(TBaseSearchResult *Item, bool &Handled)
{
    Handled = false;
    TSettlement *s = Settlement();
    if (!Item || !s)
        return;
    // The id goes in first. If that sets off PutData, the code and name written afterwards from
    // the chosen item still have the last word.
    s->SetCustId(Item->GetId());
    EdtOwnerCode->setText(Item->GetCode());
    CmbOwnerName->setEditText(Item->GetAL(FLang));
}

void TSettl_FrmDocFormBase::CodeNotFound()
{
    // The typed code is kept because clearing the party can run PutData, which empties the edit
    // for id 0. With 150 typed, the message names 150, the party becomes 0, and 150 is then put
    // back selected, ready to be typed over.
    const QString code = EdtOwnerCode->text().trimmed();
    MsgError(masterdata::BiText(QStringLiteral("Not found : "), QStringLiteral("غير موجود : ")) + code);
    EdtOwnerCode->setFocus(Qt::OtherFocusReason);
    EdtOwnerCode->selectAll();
    CmbOwnerName->setEditText(QString());
    if (TSettlement *s = Settlement())
        s->SetCustId(0);
    EdtOwnerCode->setText(code);
    EdtOwnerCode->selectAll();
}

// Runs on Enter in the code edit. An empty code moves on to the name, the present party's own code
// moves on to the amount without a lookup, and another code is looked up through the module.
void TSettl_FrmDocFormBase::EdtOwnerCodeKeyUp(int Key)
{
    TSettlement *s = Settlement();
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !s)
        return;
    const QString code = EdtOwnerCode->text().trimmed();
    if (code.isEmpty()) {
        CmbOwnerName->setEditText(QString());
        CmbOwnerName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (s->CustId() != 0 && s->Customer() && code == s->Customer()->GetCode()) {
        EdtTotal->setFocus(Qt::OtherFocusReason);
        return;
    }
    TSettlModule *m = SettlModule();
    // PutData shows the party from the settlement, not from the typed text, so the edit ends up
    // with the code as the party has it.
    if (m && m->FindOwnerByCode(code)) {
        PutData();
        EdtTotal->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A party of the other kind or none at all: said, and the party is cleared.
    CodeNotFound();
}

void TSettl_FrmDocFormBase::EdtTotalChange()
{
    TSettlement *s = Settlement();
    if (!s || FPutting)
        return;
    // The flag is up while the settlement takes the amount, so a notification from SetValue
    // returns from PutData at once.
    FPutting = true;
    s->SetValue(Money::fromDouble(EdtTotal->GetValue()));
    FPutting = false;
}

void TSettl_FrmDocFormBase::BtnShowFundClick()
{
    TSettlement *s = Settlement();
    // No settlement, no party id and a party that cannot be had all end in null here, and the old
    // balance is then cleared from the label.
    TBaseCustomer *c = s && s->CustId() != 0 ? s->Customer() : nullptr;
    if (!c) {
        LblFund->clear();
        return;
    }
    if (FDocHelper)
        FDocHelper->DisplayCustFund(LblFund, c->CustomerFund().toDouble());
    else
        LblFund->setText(MoneyFmt(c->CustomerFund()));
}

bool TSettl_FrmDocFormBase::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtOwnerCode && Event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(Event);
        // A held Enter sends repeated releases; skipping them makes the code be looked up once, on
        // the real release. The event is not consumed and still goes on to the base class.
        if (!k->isAutoRepeat())
            EdtOwnerCodeKeyUp(k->key());
    }
    return TSettl_FrmDocForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- the two kinds

void TSettl_FrmAllowed::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 6;
    AFormId = 602;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSettl_FrmAllowed::CreateCustGui()
{
    // Offers customers, with the user's branch passed to the search (0 when there is no helper).
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, quint32(userBranch()));
}

void TSettl_FrmGained::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 6;
    AFormId = 601;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSettl_FrmGained::CreateCustGui()
{
    // The counterpart for suppliers, with the same branch rule.
    return TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, quint32(userBranch()));
}

// ---------------------------------------------------------------- opener and registration

QString TDocOpenerSettlments::FormClassOfType(int DocTypeId)
{
    // The names returned here must match those given in RegisterSettlForms. Type 320 gives the
    // customer window and 420 the supplier one; any other type gives an empty name.
    switch (DocTypeId) {
    case 320: return QStringLiteral("TSettl_FrmAllowed");
    case 420: return QStringLiteral("TSettl_FrmGained");
    default: return QString();
    }
}

void RegisterSettlForms()
{
    // Both windows are registered under the same parent name, that of the class holding their
    // common behaviour.
    const QString parent = QStringLiteral("TSettl_FrmDocFormBase");
    RegisterDocFormClass<TSettl_FrmAllowed>(QStringLiteral("TSettl_FrmAllowed"), true, parent);
    RegisterDocFormClass<TSettl_FrmGained>(QStringLiteral("TSettl_FrmGained"), true, parent);
}
