#pragma once

// An e-invoice with the tax authority's three exchanges: the compliance check (while a unit
// is onboarded, and in test mode), the reporting of a simplified invoice and the clearance
// of a standard one. Each action signs the invoice, sends it through the unit's API object,
// judges the answer, keeps the answer as the last response, writes debug files and logs
// the action (LogActionToDb, empty here).

#include <QString>
#include <functional>
#include <memory>

#include "einvoice/UblInvoiceBase.h"
#include "foundation/JsonObjects.h"

class TZatcaAPI;

enum TZatcaInvAction { ziaCompCheck = 0, ziaReporting = 1, ziaClearance = 2 };
// The log letters of the actions: "K", "R", "C".
QString ZatcaActionLetter(int Action);
// What an answer envelope says, for people: "HTTP 400: <code>: <message>; ..." from the
// authority's error messages, "HTTP 503: <excerpt of the page>" for a body that is not
// JSON, "HTTP 500" alone for an empty one, and without an answer what ended the request
// (the time-out, the refused connection, the body cut off). Never "null".
QString ZatcaAnswerReason(const TJsonDoc &Envelope);

class TUBlInvoiceZatca : public TUBlInvoiceBase
{
public:
    // The environment and test mode are the workstation unit's (as they are at creation).
    TUBlInvoiceZatca();
    ~TUBlInvoiceZatca() override;

    virtual bool GetTestMode();
    virtual int GetPhase();
    // Writes Text to FileName in the debug folder when the debug log is on.
    virtual void DoDebug(const QString &Text, const QString &FileName);
    // Records the action; nothing here.
    virtual void LogActionToDb(const QString &ActionLetter) { (void)ActionLetter; }
    virtual void CreateAPI();
    virtual void FillApiData();
    // "CompCheck", "Reporting", "Clearance".
    virtual QString GetInvFileName(int Action);
    // The compliance check: true for a status from 1 to 299 and for 409.
    virtual bool CheckInvoice(QString &Xml, QString &Hash);
    // The clearance; Xml is the authority's cleared invoice when it gave one, else the
    // locally signed text.
    virtual bool Clearance(QString &Xml, QString &Hash);
    virtual bool Reporting(QString &Xml, QString &Hash);

    // The API gets the certificate and secret (when it has none yet) and the invoice's
    // uuid; whether it has a certificate.
    bool CheckApiData();
    // Runs an action; Message is the "res" of the last answer as JSON text, or, when the
    // answer holds no JSON of the authority's, its reason (ZatcaAnswerReason).
    bool DoZatcaAction(int Action, QString &Message);
    // Whether the last action's request went out (an answer or a failure of the transport
    // came back); false when it could not be made (no certificate, no secret).
    bool LastActionSent() const;
    // Handed to the API's requests: true gives the request under way up.
    void SetAbortCheck(std::function<bool()> Value);

    // A text already signed (with its hash) that the next action sends unchanged instead of
    // signing the model; empty texts go back to signing.
    void SetPresigned(const QString &Xml, const QString &Hash)
    {
        FPresignedXml = Xml;
        FPresignedHash = Hash;
    }
    TZatcaAPI *APi() const { return FAPi.get(); }
    bool IsTestMode() const { return FIsTestMode; }
    bool IsCompRequest() const { return FIsCompRequest; }
    int ZPhase() const { return FZPhase; }
    void SetLastDocId(qint64 Value) { FLastDocId = Value; }
    qint64 LastDocId() const { return FLastDocId; }
    const TObjectJSON &Json() const { return FJson; }
    QString LastChkResponce() const { return FLastResponceCheck; }
    QString LastResponceReporting() const { return FLastResponceReporting; }
    QString LastResponceClearance() const { return FLastResponceClearance; }
    QString ZatcaLastHash() const { return FZatcaLastHash; }
    QString ZatcaLastInvData() const { return FZatcaLastInvData; }

protected:
    // The common start of an action: signs, prepares the API, writes the invoice's debug
    // file; false when the invoice cannot be signed or sent.
    bool beginAction(int Action, QString &Xml, QString &Hash);
    // The envelope's answer "res" as JSON text, and its status (-1 when it holds none).
    static QString resText(const TObjectJSON &Envelope);
    static int statusOf(const TObjectJSON &Envelope);
    // Whether the answer names a duplicate invoice ("errorMessages"."code").
    static bool isDuplicate(const TObjectJSON &Envelope);
    static QString resMember(const TObjectJSON &Envelope, const QString &Name);

    bool FIsTestMode = false;
    bool FIsCompRequest = false;
    TObjectJSON FJson;
    std::unique_ptr<TZatcaAPI> FAPi;
    QString FLastResponceCheck;
    QString FLastResponceReporting;
    QString FLastResponceClearance;
    int FZPhase = 0;
    QString FZatcaLastHash;
    QString FZatcaLastInvData;
    QString FPresignedXml;
    QString FPresignedHash;
    std::function<bool()> FAbortCheck;
};
