/*
 * Gives the sales document windows their common behaviour: access to the module's document and
 * header, the checks around save and delete, the e-invoicing commands, and the choice of window
 * class for a stored document. Handlers ask SaleDoc(), SaleModule() or Sd() each time they run and
 * accept null from them. A save goes through the open grid cell, the zakat rule, the base class's
 * save and then the authority's answer, in that order. The last part makes the party code box,
 * which looks its document up through the module at each typed code.
 */
#include "trade/forms/SaleBaseDocForm.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QApplication>
#include <QScopeGuard>
#include <QStatusBar>
#include <QWidget>
#include <utility>

#include "appcore/AppBaseHelper.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/CacheLists.h"
#include "stores/forms/StoreDocGrid.h"
#include "documents/DocHelper.h"
#include "documents/DocType.h"
#include "trade/Customer.h"
#include "trade/SaleDoc.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchModule.h"
#include "trade/TradeConsts.h"
#include "trade/TradeSql.h"
#include "trade/ZatcaNotices.h"
#include "trade/forms/SaleFormParts.h"
#include "appcore/masterdata/MasterTexts.h"

// The position in the array is the value of the setting, so changing the order changes which
// window a stored setting opens.
const std::array<QString, 3> POS_Classes = {QStringLiteral("TSale_FrmSalesPOS"),
                                            QStringLiteral("TSale_FrmSalesPOSTouch"),
                                            QStringLiteral("TSale_FrmSalesPOSTouch2")};

// For example " 1 " is trimmed and gives 1, "7" gives 2, and "-4" or "abc" gives 0. The result
// always fits the three entries of POS_Classes.
int PosClassIndex(const QString &SettingValue)
{
    bool ok = false;
    const int v = SettingValue.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return 0;
    return v > 2 ? 2 : v;
}

namespace {

// The words for a refusal that came without a text of its own; see RunZatcaCommand.
QString failedText()
{
    return QStringLiteral("Result : Failed");
}

} // namespace

// ---------------------------------------------------------------- the base window

TSale_BaseDocForm::TSale_BaseDocForm(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    // What the e-invoicing behind the window has to say (a sale's e-invoice refused by the
    // tax authority after the sale was saved) goes on the status line, where the cashier and
    // the owner look.
    connect(&ZatcaNotices(), &TZatcaNotices::Told, this, [this](const QString &Text) {
        // Without a status bar the notice is dropped. The connection has the window as its
        // context, so Qt ends it when the window is destroyed.
        if (QStatusBar *bar = GlobalStatusBar1())
            bar->showMessage(Text);
    });
}

TSale_BaseDocForm::~TSale_BaseDocForm()
{
    // Only a window that joined through JoinSalesDataListeners has something to leave, which is
    // what FListening records.
    if (FModule && FListening)
        FModule->NotifyListner().RemoveListner(this);
}

// Joins once in the window's life: a second call returns at once and its handler is not used. A
// call made before there is a module or a document leaves FListening false, so a later one can
// still join.
void TSale_BaseDocForm::JoinSalesDataListeners(std::function<void()> Handler)
{
    TSaleDoc *d = SaleDoc();
    if (FListening || !FModule || !d)
        return;
    FListening = true;
    salesforms::joinHeaderListeners(FModule.get(), this, d->SalesData(), std::move(Handler));
}

// Without a module, a work store or a store name the type's name stands alone, with no dash after
// it.
QString TSale_BaseDocForm::GetFormCaption()
{
    const QString type = TFrm_DocForm::GetFormCaption();
    TSaleModule *m = SaleModule();
    TCacheListBranchItem *store = m ? m->WorkStore() : nullptr;
    const QString name = store ? store->GetAL(FLang) : QString();
    return name.isEmpty() ? type : type + QStringLiteral(" - ") + name;
}

void TSale_BaseDocForm::DoImportChildren()
{
    TSaleModule *m = SaleModule();
    if (!m || GetReadOnly())
        return;
    m->ImportDocItems();
    // The row count is brought up to date before the repaint, so that the grid draws the imported
    // lines too.
    if (TItemsGridManager *g = WorkGridManager()) {
        g->UpdateRowCount();
        if (g->Grid())
            g->Grid()->InvalidateGrid();
    }
}

// Either manager can refuse a control; the base class is asked only when neither did.
bool TSale_BaseDocForm::CanSaveStrings(QObject *Control) const
{
    TItemsGridManager *g = WorkGridManager();
    if (g && g->Grid() && IsChildOrSameComponent(g->Grid(), Control))
        return false;
    if (TBasicDataManager *h = WorkDataManager(); h && !h->CanSaveStrings(Control))
        return false;
    return TFrm_DocForm::CanSaveStrings(Control);
}

// Parties are read again when the workers list changed, or when the saved customer is the one in
// this header; another customer's id in lParam is ignored. The event goes on to the base class in
// either case.
bool TSale_BaseDocForm::event(QEvent *e)
{
    if (e->type() == AppMessageEvent::eventType()) {
        const auto *m = static_cast<AppMessageEvent *>(e);
        TDocSalesData *h = Sd();
        if (h && ((m->msg() == AppMsg::ListsChanged && m->wParam() == ckWorkers)
                  || (m->msg() == MsgCustomerSaved && quint32(m->lParam()) == h->CustId())))
            h->RefreshParties();
    }
    return TFrm_DocForm::event(e);
}

void TSale_BaseDocForm::resizeEvent(QResizeEvent *e)
{
    TFrm_DocForm::resizeEvent(e);
    if (TItemsGridManager *g = WorkGridManager())
        g->FitGridCols();
}

// Null both without a document and when the document is not a sales one, so callers test the
// result.
TSaleDoc *TSale_BaseDocForm::SaleDoc() const
{
    return dynamic_cast<TSaleDoc *>(Doc());
}

TSaleModule *TSale_BaseDocForm::SaleModule() const
{
    return dynamic_cast<TSaleModule *>(Module());
}

TDocSalesData *TSale_BaseDocForm::Sd() const
{
    TSaleDoc *d = SaleDoc();
    return d ? d->SalesData() : nullptr;
}

// Returns a factory, not a module: the module is made when the factory is called with a type, and
// its ownership goes to that caller.
TDocModuleClass TSale_BaseDocForm::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TSaleModule>(Type); };
}

TDocOpenerClass TSale_BaseDocForm::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerSales>(); };
}

TDocRecOptions TSale_BaseDocForm::DocOptions() const
{
    TDocRecOptions o;
    if (TSaleDoc *d = SaleDoc())
        d->GetDocOptions(o);
    return o;
}

bool TSale_BaseDocForm::ZakatRuleApplies() const
{
    TSaleModule *m = SaleModule();
    return m && m->UseZakatSpec();
}

void TSale_BaseDocForm::MyCreate()
{
    TFrm_DocForm::MyCreate();
    // Hiding the button is not the whole guard: DoDeleteDoc tests the rule again, for stored
    // documents.
    if (ZakatRuleApplies())
        ShowHideBtnDelete(false);
    LoadMyFormStrings();
}

void TSale_BaseDocForm::CreateZatcaGUI(QMenu *Menu, int Index)
{
    TSaleDoc *d = SaleDoc();
    // A type whose customer effect is deNone gets no e-invoicing menu, nor does a window without a
    // document.
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    if (t && t->GetCustEffect() != deNone)
        DoCreateZatcaGUI(Menu, Index);
}

void TSale_BaseDocForm::DoCreateZatcaGUI(QMenu *Menu, int Index)
{
    if (!Menu)
        return;
    auto *zatca = new QMenu(QStringLiteral("Zatca"), Menu);
    zatca->setObjectName(QStringLiteral("MnuZatca"));
    QAction *check = zatca->addAction(QStringLiteral("Check Compliance"), this, [this] { CheckComplianceClick(); });
    check->setObjectName(QStringLiteral("MnuZatcaCheckCompliance"));
    QAction *report = zatca->addAction(QStringLiteral("Report/Clearnce"), this, [this] { ReportClearnceClick(); });
    report->setObjectName(QStringLiteral("MnuZatcaReportClearnce"));
    const QList<QAction *> actions = Menu->actions();
    // An index outside the menu leaves this null, and Qt then appends the item. With five actions,
    // index 4 puts it before the last and index 5 at the end.
    QAction *before = Index >= 0 && Index < actions.size() ? actions.at(Index) : nullptr;
    QAction *item = Menu->insertMenu(before, zatca);
    item->setObjectName(QStringLiteral("MnuZatcaItem"));
    FZatcaMenu = zatca;
}

void TSale_BaseDocForm::CheckComplianceClick()
{
    RunZatcaCommand([](TZatcaDocIntegration *Z, QString &Msg) { return Z->CheckCompliance(Msg); });
}

void TSale_BaseDocForm::ReportClearnceClick()
{
    RunZatcaCommand([](TZatcaDocIntegration *Z, QString &Msg) { return Z->ReportingOrClearance(Msg); });
}

// Runs either command and reports the outcome. Without an integration object ok stays false and
// msg empty, so the user is told of a failure instead of seeing nothing happen.
void TSale_BaseDocForm::RunZatcaCommand(const std::function<bool(TZatcaDocIntegration *, QString &)> &Command)
{
    TSaleDoc *d = SaleDoc();
    TZatcaDocIntegration *z = d ? d->ZatcaIntegration() : nullptr;
    QString msg;
    bool ok = false;
    if (z) {
        // The command waits for the tax authority.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard ends with this block, so the normal cursor is back before a message box opens,
        // also when the command throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ok = Command(z, msg);
    }
    if (ok) {
        MsgBox(masterdata::BiText(QStringLiteral("Result : Ok"), QStringLiteral("النتيجة : تم")), {msbOk}, msiInformation);
        return;
    }
    // A failure is always told, also when the component gave no text.
    MsgError(msg.trimmed().isEmpty() ? failedText() : msg);
}

void TSale_BaseDocForm::MnuOwnerTransClick()
{
    TDocSalesData *h = Sd();
    // The statement hook may not be installed, and an id of 0 means no customer is chosen; both
    // make the command do nothing.
    if (!h || h->CustId() == 0 || !FuncShowCustStatment)
        return;
    FuncShowCustStatment(h->CustId(), h->GetCustCode(), h->GetCustName(), 0, 0);
}

void TSale_BaseDocForm::MnuOwnerFundClick()
{
    TDocSalesData *h = Sd();
    TBaseCustomer *c = h && h->CustId() != 0 ? h->Customer() : nullptr;
    if (!c)
        return;
    QString text;
    // The document helper words the balance when there is one; otherwise the bare amount is shown.
    if (FDocHelper)
        FDocHelper->FormatCustFund(text, c->CustomerFund().toDouble());
    else
        text = MoneyFmt(c->CustomerFund());
    MsgBox(text);
}

void TSale_BaseDocForm::MnuCustVatNoClick()
{
    TDocSalesData *h = Sd();
    TBaseCustomer *c = h && h->CustId() != 0 ? h->Customer() : nullptr;
    if (c)
        MsgBox(c->TaxFileNo());
}

void TSale_BaseDocForm::MnuInvProfitClick()
{
    TDocSalesData *h = Sd();
    if (h && SalePurchHooks::DoShowInvoiceProfit)
        SalePurchHooks::DoShowInvoiceProfit(this, h->ItemsCost(), h->ItemsNet());
}

void TSale_BaseDocForm::DoSaveDoc()
{
    // The open cell of the lines first (a refused value stops the save, before any other
    // refusal is weighed on the value it replaces).
    if (!TakeTypedCells())
        return;
    TSaleDoc *d = SaleDoc();
    // Only a stored document (id above 0) is stopped, so the first save of a new one passes under
    // the same rule.
    if (d && d->DocId() > 0 && ZakatRuleApplies()) {
        if (AppBaseHelper)
            AppBaseHelper->MsgZakatSpecDisallow();
        return;
    }
    if (d)
        d->OnZatcaWait = [this](bool Waiting) { ShowAuthorityWait(Waiting); };
    {
        // The callback captures this window, so it is taken off the document when the save ends,
        // also by an exception.
        const auto unhook = qScopeGuard([d] {
            if (d)
                d->OnZatcaWait = nullptr;
        });
        TFrm_DocForm::DoSaveDoc();
    }
    // A standard invoice is cleared after the save: a refusal, or no answer, is told here (the
    // document stays saved). A cleared one adds nothing to the save's own word.
    d = SaleDoc();
    if (TZatcaDocIntegration *z = d ? d->ZatcaIntegration() : nullptr) {
        bool ok = false;
        // An empty answer means there is nothing to tell, so only a failure that carries a text
        // opens a message.
        const QString answer = z->TakeSendAnswer(ok);
        if (!ok && !answer.isEmpty())
            MsgError(answer);
    }
}

// Calls must come in pairs, true and then false: override cursors are stacked by Qt, and each
// false takes one off.
void TSale_BaseDocForm::ShowAuthorityWait(bool Waiting)
{
    QStatusBar *bar = GlobalStatusBar1();
    if (Waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (bar) {
            bar->showMessage(masterdata::GText(QStringLiteral("ZatcaWaitClearance"),
                                               QStringLiteral("Waiting for the tax authority to clear the invoice..."),
                                               QStringLiteral("بانتظار اعتماد هيئة الزكاة والضريبة والجمارك للفاتورة...")));
            // The request blocks this thread: the word is painted before it goes.
            bar->repaint();
        }
        return;
    }
    QApplication::restoreOverrideCursor();
    if (bar)
        bar->clearMessage();
}

void TSale_BaseDocForm::DoDeleteDoc()
{
    TSaleDoc *d = SaleDoc();
    // As in DoSaveDoc, a document without a stored id goes on to the base class even under the
    // rule.
    if (d && d->DocId() > 0 && ZakatRuleApplies()) {
        if (AppBaseHelper)
            AppBaseHelper->MsgZakatSpecDisallow();
        return;
    }
    TFrm_DocForm::DoDeleteDoc();
}

bool TSale_BaseDocForm::TryFocus(QWidget *Control)
{
    return salesforms::tryFocus(Control);
}

QString TSale_BaseDocForm::AmountText(Money Value)
{
    return MoneyFmt(Value);
}

// ---------------------------------------------------------------- the opener

QString TDocOpenerSales::FormClassOfType(int DocTypeId)
{
    switch (DocTypeId) {
    case 301: return QStringLiteral("TSale_FrmSalesInv");
    case 302: return QStringLiteral("TSale_FrmSalesInvCash");
    case 303: return QStringLiteral("TSale_FrmSalesInvDept");
    // The setting is asked at each call, and PosClassIndex keeps the index within the array, so
    // at() cannot throw here.
    case 304: return POS_Classes.at(size_t(PosClassIndex(TradeSetting(QStringLiteral("SalesPOSTouch")))));
    case 309: return QStringLiteral("TSale_FrmTenders");
    case 315: return QStringLiteral("TSale_FrmReservation");
    case 316: return QStringLiteral("TSale_FrmReservationRecive");
    case 317: return QStringLiteral("TSale_FrmSalesInvTender");
    case 323: return QStringLiteral("TSale_FrmSalesInvExport");
    case 324: return QStringLiteral("TSale_FrmSalesInvExportRet");
    default: return QString();
    }
}

QString TDocOpenerSales::GetFormClass() const
{
    return FormClassOfType(FDocTypeId);
}

// The box calls the inner function with a typed code, and its result says whether the code is
// accepted. Module is a function because the module and its document are looked up at that moment,
// not when the box is made.
masterdata::TCodeBox *salesforms::ownerCodeBox(QLineEdit *Edit, QLabel *Caption,
                                              std::function<TSalePurchModule *()> Module)
{
    auto *box = new masterdata::TCodeBox(Edit, [Edit, Module](const QString &Code) {
        TSalePurchModule *m = Module ? Module() : nullptr;
        TSalePurchDoc *d = m ? m->Doc() : nullptr;
        TPurchSalesData *h = d ? d->SalesData() : nullptr;
        if (!h)
            return false;
        // A document made from another one keeps that one's party: the typed code is replaced and
        // the answer is true, so no refusal follows.
        if (d->Data() && d->Data()->OtherDocId() != 0) {
            // The source document's party is the document's: the box shows it again.
            Edit->setText(h->GetCustCode());
            return true;
        }
        // An unchanged code needs no new search. The id test keeps a header without a customer
        // from accepting a code merely because it equals the header's own.
        if (h->CustId() != 0 && Code == h->GetCustCode())
            return true;
        return m->FindOwnerByCode(Code);
    });
    // The caption is read when the name is needed, so a later change of its text is followed, and
    // the QPointer gives an empty name if the label is gone.
    if (Caption)
        box->SetFieldName([Caption = QPointer<QLabel>(Caption)] { return Caption ? Caption->text() : QString(); });
    return box;
}
