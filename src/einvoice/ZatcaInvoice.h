#pragma once

// The e-invoice of a sales document and its place in the unit's invoice chain.
//
// Every e-invoice of a unit (in one environment) carries the next counter of the unit's
// chain and the hash of the invoice before it, as the tax authority requires. The chain row
// (zatca_egs_chain) is locked in the document's own save: the invoice is built, signed and
// stored pending there, and the row advanced, in that one transaction. Nothing is ever sent
// inside a transaction: after COMMIT the stored text is sent unchanged; an invoice that got
// no answer stays pending and is sent again later, unchanged.

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "einvoice/UblInvoiceZatca.h"
#include "trade/SaleDoc.h"
#include "trade/SalePurchDocRep.h"

class TAbstractDbEngine;
class TDocBasicData;
class TEgsUnitEdit;
class TSalePurchDoc;
namespace zatcaamounts {
struct TDocAmounts;
}

// A simplified invoice: not an export and the customer has no VAT number.
bool GetIsSimplefiedInv(TSalePurchDoc *Doc);
// Why a standard invoice cannot carry its buyer's address, in the user's language (empty
// when it can, or when the invoice is simplified): the authority's rules ask of every buyer
// the street, city and country, and of a buyer in the Kingdom also the building number, the
// postal code (five digits) and the district; the refusal names the customer and what its
// national address lacks, and where to fill it in.
QString ZatcaBuyerAddressRefusal(TSalePurchDoc *Doc);
// The GUID without its braces.
QString ExtractGuid(const QString &Guid);

// The stored e-invoice states.
enum TZatcaStoredState { zssPending = 0, zssAccepted = 1, zssRefused = 2 };

// Who sends a stored e-invoice. By hand (a save's clearance, the windows' commands) a send
// waits while another sender sends the same invoice, then takes its outcome, and tells the
// user in their language. The background sender leaves an invoice that another sender has,
// and a standard invoice that its till has not tried yet, and tells nobody.
enum TZatcaSendMode { zsmByHand, zsmBackground };

// How a send ended: accepted; refused by the authority (a status below 500); a fault on
// the authority's side (500 and above) or no answer (the invoice stays pending); not sent
// at all (no certificate or secret to send with).
enum TZatcaSendOutcome { zsoAccepted, zsoRefused, zsoServerFault, zsoNoAnswer, zsoNotSent };
// The message of a send that did not end accepted, in the user's language: what happened,
// the authority's reason in brackets (ZatcaAnswerReason), and what comes next: a refused
// invoice is listed in the window of documents not sent; a pending one is sent again
// automatically when the unit sends automatically, else from that window.
QString ZatcaSendMessage(TZatcaSendOutcome Outcome, const QString &Reason, bool AutoSend);

class TZatcaInvoice : public TUBlInvoiceZatca
{
public:
    // Raises std::runtime_error when the workstation has no e-invoicing unit.
    TZatcaInvoice();
    ~TZatcaInvoice() override;

    bool GetTestMode() override;
    int GetPhase() override;
    void DoDebug(const QString &Text, const QString &FileName) override;
    void LogActionToDb(const QString &ActionLetter) override;
    void GetSigningData(QString &Key, QString &Certificate, QString &Secret) override;
    bool Fill_EgsInfo() override;

    // Fills the model from the document. Raises std::runtime_error on a payment or type
    // that fits no invoice ("Invoice payment is not suitable.", "Invoice type Error") and on a
    // 0 % category without its exemption reason (CheckExemptionReasons).
    bool LoadFromDoc(TSalePurchDoc *Doc);
    virtual void Fill_InvLines();
    virtual void Fill_Customer();
    virtual void Fill_SupportedVatCategories();
    virtual void Fill_DocDiscontsAndCharges();
    // Raises std::runtime_error ("ZatcaVatNoReason") when a 0 % category of the invoice has
    // no exemption reason code or text.
    void CheckExemptionReasons();
    virtual void Fill_DocPayments();
    virtual void Fill_PrevInvData();
    virtual QString GetDocPaymentType(TSalePurchDoc *Doc);
    virtual TUblInvType GetUblInvType();
    virtual TUblInvSubType GetUblInvSubType();
    bool ValidateInvType();

    // In the document's transaction (on its engine): builds the invoice, then locks the
    // unit's chain row, gives the invoice the next counter and the last hash, signs it,
    // stores it pending and advances the row. NewDocument: the document was inserted in this
    // transaction (so it has no e-invoice yet). NumberOwedBy: the header whose row was
    // written without its number, if any: the number is taken once the invoice is written,
    // right before the chain row, and written into the row with the invoice. LastWrite:
    // nothing is written after it in the transaction, which its call may then commit (where
    // the transaction's owner allows it, see TAbstractDbEngine::AllowCommitAhead). False
    // with a message when it cannot.
    bool StorePendingInChain(qint64 DocId, QString &Message, bool NewDocument = false,
                             TDocBasicData *NumberOwedBy = nullptr, bool LastWrite = false);

    // "Invoice must be saved first." / "Invoice already reported/cleared".
    bool ZatcaCanDoAction(bool MustBeSaved, QString &Message);
    // The compliance check of the document (nothing stored).
    bool ZatcaCheckCompliance(QString &Message);
    // Sends the document's stored e-invoice unchanged: reported when simplified, else
    // cleared. Accepted: the row is marked (a cleared invoice replaces the text); refused
    // with an answer: marked refused; a fault of the authority or no answer: left pending
    // (StillPending), and when the unit sends automatically the background sender is woken
    // to send it again. Message: by hand the user's message (ZatcaSendMessage), in the
    // background the reason alone. Only a send of the same invoice is ever waited for.
    bool SendStored(qint64 DocId, QString &Message, TZatcaSendMode Mode = zsmByHand, bool *StillPending = nullptr);

    // The QR payload of a signed (or cleared) invoice text.
    static QString ExtractQR(const QString &Xml);

    // Reads the workstation's unit again, on Engine (the default one when none), when a unit
    // was saved or set in this program since it was read, or at once when Force: its
    // environment, keys, certificates and settings count from the next action. False, the
    // unit kept as it was, when none could be read. On another thread than the program's,
    // the unit is kept.
    bool RefreshUnit(TAbstractDbEngine *Engine, bool Force = false);
    // Whether the unit's work is suspended ("Suspend work"): nothing is signed or sent.
    bool UnitPaused() const;

    TEgsUnitEdit *EgsDb() const { return FEgsDb.get(); }
    QString LastDocCode() const { return FLastDocCode; }
    TSalePurchDoc *Doc() const { return FDoc; }
    void SetDoc(TSalePurchDoc *Value) { FDoc = Value; }
    bool IsReturn() const { return FIsReturn; }
    // The engine of the stored rows outside a save (the default one when none).
    void SetSendEngine(TAbstractDbEngine *Value) { FSendEngine = Value; }
    TAbstractDbEngine *SendEngine() const { return FSendEngine; }

private:
    void takeUnit(std::unique_ptr<TEgsUnitEdit> Unit);

    std::unique_ptr<TEgsUnitEdit> FEgsDb;
    // The changes of units (ZatcaUnitsGeneration) FEgsDb was read after.
    quint64 FUnitGeneration = 0;
    QString FLastDocCode;
    TSalePurchDoc *FDoc = nullptr;
    bool FIsReturn = false;
    TAbstractDbEngine *FSendEngine = nullptr;
    // The document's amounts as the invoice states them (lines, categories, allowances).
    std::unique_ptr<zatcaamounts::TDocAmounts> FAmounts;
    // The units' chain rows (unit and phase) this object has found in the database.
    std::set<std::pair<int, int>> FChainRows;
    // The unit's certificate as stored (Base64 of its PEM text) and decoded.
    QString FSigningCertStored;
    QString FSigningCert;
};

// The e-invoice component of a sales document on a workstation with a unit.
class TEgsDocIntegration : public TZatcaDocIntegration
{
public:
    explicit TEgsDocIntegration(TSaleDoc *Doc);
    ~TEgsDocIntegration() override;
    QString ClassName() const override { return QStringLiteral("TEgsDocIntegration"); }

    static bool MachineCanUseZatca();
    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    // A standard invoice whose buyer's national address lacks what the authority's rules ask
    // is refused before its save begins (ZatcaBuyerAddressRefusal), whether or not the unit
    // signs now: its e-invoice could never carry the address.
    bool DoValidate() override;
    // In the save: a document that moves the customer's balance gets its e-invoice stored
    // pending in the chain. When the unit sends automatically, after COMMIT a standard
    // invoice is cleared here (the window shows the answer) and a simplified one goes to
    // the background sender (in test mode only the compliance check runs, after COMMIT, and
    // nothing is stored).
    bool DoSave() override;
    bool TakesNumberLate() override;
    bool CheckCompliance(QString &Msg) override;
    bool ReportingOrClearance(QString &Msg) override;

    TZatcaInvoice *ZatcaInvoice() const { return FZatcaInvoice.get(); }
    // The message of the last send after a save (empty when nothing was sent).
    QString LastSendMessage() const { return FLastSendMessage; }
    bool LastSendOk() const { return FLastSendOk; }
    // The answer of a clearance (or test-mode check) run after the last save's COMMIT, once;
    // a simplified invoice is the background sender's, so nothing here.
    QString TakeSendAnswer(bool &Ok) override;

private:
    void sendAfterCommit(qint64 DocId, bool TestMode, bool Simplified);

    std::unique_ptr<TZatcaInvoice> FZatcaInvoice;
    QString FLastSendMessage;
    bool FLastSendOk = false;
    bool FSendAnswered = false;
};

// Sends stored e-invoices that are not accepted yet, one by one, unchanged.
class TDocZatcaSender
{
public:
    TDocZatcaSender();
    virtual ~TDocZatcaSender();
    // Sends the document's stored e-invoice unchanged. A document without one (saved in
    // test mode or before the workstation had its unit) is loaded and its e-invoice stored
    // in the chain first; in test mode only its compliance check runs.
    bool SendDoc(QString &Message, qint64 DocId);
    // Every pending invoice of the workstation's unit in counter order, in the given mode, on
    // the invoice's send engine; an unanswered one stays pending and the later ones are
    // still sent. Stopped is asked before each invoice: true ends the pass there. The number
    // accepted; Left counts those still pending for want of an answer.
    int SendAllPending(TZatcaSendMode Mode = zsmByHand, int *Left = nullptr,
                       const std::function<bool()> &Stopped = nullptr);
    // The sales the workstation's unit kept while it was suspended, in the order they were
    // saved: each is given its e-invoice, stored pending in the chain, up to Max of them; one
    // whose e-invoice cannot be made now (the reason is logged) waits for the next call and
    // the later ones go on. A kept sale leaves the list once its e-invoice was accepted or
    // refused. Nothing while the unit is suspended or in test mode. The number stored.
    // A kept sale whose document cannot be read here (not in this database, or no sale) is
    // skipped while it is in Unreadable, and put there when found (when given).
    int StoreKept(int Max, QSet<qint64> *Unreadable = nullptr);
    TZatcaInvoice *ZatcaInvoice() const { return FZatcaInvoice.get(); }

private:
    bool sendFromDocument(QString &Message, qint64 DocId);
    // The document loaded and its e-invoice stored pending in the chain (not sent); in test
    // mode its compliance check. Unreadable (when given) tells a document that could not be
    // read from one whose e-invoice could not be made.
    bool storeFromDocument(QString &Message, qint64 DocId, bool *Unreadable = nullptr);

    std::unique_ptr<TZatcaInvoice> FZatcaInvoice;
};

// What the print of a sales document shows of its e-invoice: its state, the QR it prints and
// the seller the plain QR names (the unit's tax name and VAT number).
TInvoicePrintFacts ZatcaPrintFacts(TSalePurchDoc *Doc);

// Fills the sales documents' e-invoicing hooks.
void RegisterZatcaDocIntegration();
