#include "einvoice/ZatcaInvoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <map>
#include <memory>
#include <semaphore>
#include <system_error>
#include <thread>
#include <set>
#include <tuple>
#include <stdexcept>

#include "documents/CustomModule.h"
#include "documents/DocBasicData.h"
#include "documents/DocType.h"
#include "documents/Module.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "einvoice/DataSigner.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/JsonApiRequest.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/ZatcaDocAmounts.h"
#include "einvoice/UblInvoiceTests.h"
#include "einvoice/UblUnitCodes.h"
#include "einvoice/ZatcaAPI.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreConsts.h"
#include "trade/Customer.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDocRep.h"
#include "trade/SalePurchDoc.h"
#include "trade/TradeSql.h"
#include "trade/ZatcaNotices.h"

namespace {

// The compression of an invoice's tail (the text after its QR payload, which neither the
// chain nor the signature changes), run on the process's one thread for it while the save
// makes its signing parts and, when nothing is locked for the chain yet, hashes and signs:
// they need the text, not the compressed tail. The thread is kept, so its compression stream
// (whose tables cost more to make than a compression) is kept with it. A save that finds
// it busy (another till's) compresses its tail itself.
class TTailCompressor
{
public:
    struct TJob
    {
        QByteArray Text;
        QByteArray Packed;
        bool Failed = false;
        std::atomic<bool> Done{false};
    };

    ~TTailCompressor()
    {
        if (FWorker.joinable()) {
            FStop = true;
            FKick.release();
            FWorker.join();
        }
    }

    // False when the thread is busy or none could be started: the caller compresses.
    bool Start(const std::shared_ptr<TJob> &Job)
    {
        if (FBusy.exchange(true))
            return false;
        std::call_once(FStarted, [this] {
            try {
                FWorker = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                // None to be had: every save compresses its own tail.
            }
        });
        if (!FWorker.joinable()) {
            FBusy = false;
            return false;
        }
        {
            std::lock_guard<std::mutex> l(FLock);
            FJob = Job;
        }
        FKick.release();
        return true;
    }

private:
    void run()
    {
        for (;;) {
            FKick.acquire();
            if (FStop)
                return;
            std::shared_ptr<TJob> job;
            {
                std::lock_guard<std::mutex> l(FLock);
                job.swap(FJob);
            }
            if (!job)
                continue;
            try {
                job->Packed = TMyBaseBuffer::DeflateRawPiece(job->Text, true, true);
            } catch (const std::exception &) {
                job->Failed = true;
            }
            FBusy = false;
            job->Done = true;
            job->Done.notify_all();
        }
    }

    std::mutex FLock;
    std::shared_ptr<TJob> FJob;
    std::atomic<bool> FBusy{false};
    std::atomic<bool> FStop{false};
    std::counting_semaphore<> FKick{0};
    std::once_flag FStarted;
    std::thread FWorker;
};

TTailCompressor &tailCompressor()
{
    static TTailCompressor compressor;
    return compressor;
}

// A tail compressed aside, waited for when taken, before the save takes a lock the tills
// wait on, and, taken or not, before it goes (so no compression of a save outlives its step,
// whichever way the step ends).
class TTailAside
{
public:
    explicit TTailAside(const QByteArray &Tail)
    {
        if (Tail.isEmpty())
            return;
        FJob = std::make_shared<TTailCompressor::TJob>();
        FJob->Text = Tail;
        if (!tailCompressor().Start(FJob))
            FJob.reset();
        FTail = Tail;
    }
    ~TTailAside() { settle(); }
    // Waits for the tail compressed aside, if it is.
    void Wait() { settle(); }
    TTailAside(const TTailAside &) = delete;
    TTailAside &operator=(const TTailAside &) = delete;

    // The compressed tail (made here when the thread did not, or failed: raising as then).
    const QByteArray &Packed()
    {
        settle();
        if (!FMade) {
            FPacked = TMyBaseBuffer::DeflateRawPiece(FTail, true, true);
            FMade = true;
        }
        return FPacked;
    }

private:
    void settle()
    {
        if (!FJob)
            return;
        FJob->Done.wait(false);
        if (!FJob->Failed) {
            FPacked = std::move(FJob->Packed);
            FMade = true;
        }
        FJob.reset();
    }

    std::shared_ptr<TTailCompressor::TJob> FJob;
    QByteArray FTail;
    QByteArray FPacked;
    bool FMade = false;
};

// The head of a signed invoice (its text before the tail compressed aside) in the pieces
// known before the chain row is taken, compressed then, and the holes between them that
// the row decides (the invoice hash, the signature value, the number, the counter, the
// previous hash, the QR), which go into the stored bytes as they are: no compressor runs
// while every till of the unit waits for the row. A few hundred bytes more are stored.
class THeadPieces
{
public:
    // From the text as written, before its number, counter and previous hash are put in,
    // and the signing's parts. Nothing is prepared (and Pack makes nothing) unless the
    // extension, the number, the counter and the previous hash come in that order before the
    // QR, apart.
    void Prepare(const TUblInvoiceText &Text, const TUblSigningParts &Parts)
    {
        FFixed.clear();
        FPacked.clear();
        FHoles.clear();
        QList<TTextSpan> spans;
        QList<THole> holes;
        if (Text.Id.Valid()) {
            spans.append(Text.Id);
            holes.append(hId);
        }
        spans.append(Text.Icv);
        holes.append(hIcv);
        spans.append(Text.Pih);
        holes.append(hPih);
        if (!Text.Extension.Valid() || !Text.Qr.Valid() || !Text.Icv.Valid() || !Text.Pih.Valid())
            return;
        qsizetype at = Text.Extension.To;
        for (const TTextSpan &sp : spans) {
            if (sp.From < at)
                return;
            at = sp.To;
        }
        if (Text.Qr.From < at)
            return;
        const QByteArray &t = Text.Text;
        FFixed = {t.left(Text.Extension.From) + Parts.ExtensionHead, Parts.ExtensionMiddle, Parts.ExtensionTail};
        FHoles = {hHash, hSignature};
        at = Text.Extension.To;
        for (qsizetype i = 0; i < spans.size(); ++i) {
            FFixed.last() += t.mid(at, spans.at(i).From - at);
            FHoles.append(holes.at(i));
            FFixed.append(QByteArray());
            at = spans.at(i).To;
        }
        FFixed.last() += t.mid(at, Text.Qr.From - at);
        FHoles.append(hQr);
        FPacked = TMyBaseBuffer::DeflateRawPieces(FFixed, true);
    }

    // The first HeadSize bytes of Signed packed: the pieces where they are found as prepared,
    // the holes between them as they are, sized as Filled (the text that was signed) has the
    // number, counter and previous hash, and as the hash and the QR are; the signature value
    // takes the rest. Empty when a piece is not where it should be (the caller packs the
    // whole head itself).
    QByteArray Pack(const QByteArray &Signed, qsizetype HeadSize, const TUblInvoiceText &Filled, qsizetype HashSize,
                    qsizetype QrSize) const
    {
        if (FFixed.isEmpty() || HeadSize > Signed.size())
            return QByteArray();
        const auto sizeOf = [&](THole h) -> qsizetype {
            switch (h) {
            case hHash:
                return HashSize;
            case hId:
                return Filled.Id.To - Filled.Id.From;
            case hIcv:
                return Filled.Icv.To - Filled.Icv.From;
            case hPih:
                return Filled.Pih.To - Filled.Pih.From;
            case hQr:
                return QrSize;
            case hSignature:
                break;
            }
            return 0;
        };
        qsizetype rest = HeadSize, packedSize = 0;
        for (qsizetype i = 0; i < FFixed.size(); ++i) {
            rest -= FFixed.at(i).size() + sizeOf(FHoles.at(i));
            packedSize += FPacked.at(i).size();
        }
        if (rest < 0)
            return QByteArray();
        QByteArray out;
        out.reserve(packedSize + HeadSize / 4);
        qsizetype at = 0;
        for (qsizetype i = 0; i < FFixed.size(); ++i) {
            const QByteArray &f = FFixed.at(i);
            if (std::memcmp(Signed.constData() + at, f.constData(), size_t(f.size())) != 0)
                return QByteArray();
            out += FPacked.at(i);
            at += f.size();
            const qsizetype hole = FHoles.at(i) == hSignature ? rest : sizeOf(FHoles.at(i));
            if (hole < 0 || at + hole > HeadSize)
                return QByteArray();
            TMyBaseBuffer::AppendStoredPiece(out, Signed.constData() + at, hole);
            at += hole;
        }
        return at == HeadSize ? out : QByteArray();
    }

private:
    enum THole { hHash, hSignature, hId, hIcv, hPih, hQr };
    QList<QByteArray> FFixed, FPacked;
    // The hole after each fixed piece.
    QList<THole> FHoles;
};

// A unit's chain row as one connection sees it (the connection, its database's name, the unit,
// the phase) and where that connection's last committed save left it: a guess to sign for
// before the row is locked, never trusted.
using TChainKey = std::tuple<quintptr, QString, int, int>;
struct TChainPoint
{
    quint32 Icv = 0;
    QString Hash;
    // The row had moved on from the point before this one (another till saved between): the
    // next save reads the row first instead of signing twice, until the row is found where
    // this connection left it again.
    bool Moved = false;
};
std::mutex chainPointsLock;
std::map<TChainKey, TChainPoint> &chainPoints()
{
    static std::map<TChainKey, TChainPoint> points;
    return points;
}

bool LastChainPoint(const TChainKey &Key, TChainPoint &Point)
{
    const std::lock_guard<std::mutex> hold(chainPointsLock);
    const auto it = chainPoints().find(Key);
    if (it == chainPoints().end())
        return false;
    Point = it->second;
    return true;
}

void SetLastChainPoint(const TChainKey &Key, const TChainPoint &Point)
{
    const std::lock_guard<std::mutex> hold(chainPointsLock);
    chainPoints()[Key] = Point;
}

void ForgetChainPoint(const TChainKey &Key)
{
    const std::lock_guard<std::mutex> hold(chainPointsLock);
    chainPoints().erase(Key);
}

QString fileSafe(QString Code)
{
    for (QChar c : {u'%', u'*', u'/', u':', u'<', u'>', u'\\', u'|'})
        Code.replace(c, QLatin1Char('-'));
    return Code;
}

// The authority's code of a line's unit, from its unit's own code and names.
QString lineUnitCode(const TSalePurchDetItem *D)
{
    const TStoreDetItemUnit *u = D->WorkUnit();
    return UblUnitCode(D->UnitCode(), u ? u->A() : QString(), u ? u->L() : QString());
}

TCacheListVAT *vatList()
{
    return dynamic_cast<TCacheListVAT *>(CacheManager().GetListByKey(ckVat));
}

// The text between the first Open after Marker and the next "</cbc".
QString textAfter(const QString &Xml, const QString &Marker, const QString &Open)
{
    int p = Marker.isEmpty() ? 0 : Xml.indexOf(Marker);
    if (p < 0)
        return QString();
    p += Marker.size();
    const int o = Xml.indexOf(Open, p);
    if (o < 0)
        return QString();
    const int from = o + Open.size();
    const int to = Xml.indexOf(QStringLiteral("</cbc"), from);
    return to < 0 ? QString() : Xml.mid(from, to - from);
}

// The invoices being sent in this program, each by its database and document. Two
// senders never send one invoice at once, and a send waits for nothing but a send of its
// own invoice: a hung request holds no other invoice and no other till.
class TInvoicesInFlight
{
public:
    // False when Wait is false and another sender has the invoice; Waited tells whether
    // another sender had it first.
    bool Claim(const QString &Key, bool Wait, bool &Waited)
    {
        std::unique_lock<std::mutex> lk(FLock);
        Waited = FBusy.count(Key) > 0;
        if (Waited && !Wait)
            return false;
        FFree.wait(lk, [&] { return FBusy.count(Key) == 0; });
        FBusy.insert(Key);
        return true;
    }
    void Release(const QString &Key)
    {
        std::lock_guard<std::mutex> g(FLock);
        FBusy.erase(Key);
        FFree.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FFree;
    std::set<QString> FBusy;
};

TInvoicesInFlight &invoicesInFlight()
{
    static TInvoicesInFlight s;
    return s;
}

// Holds an invoice's claim for one send.
class TInvoiceClaim
{
public:
    TInvoiceClaim(TAbstractDbEngine *Engine, qint64 DocId, bool Wait)
        : FKey((Engine ? Engine->CurrentDb() : QString()) + QLatin1Char(':') + QString::number(DocId))
    {
        FHeld = invoicesInFlight().Claim(FKey, Wait, FWaited);
    }
    ~TInvoiceClaim()
    {
        if (FHeld)
            invoicesInFlight().Release(FKey);
    }
    TInvoiceClaim(const TInvoiceClaim &) = delete;
    TInvoiceClaim &operator=(const TInvoiceClaim &) = delete;
    bool Held() const { return FHeld; }
    bool Waited() const { return FWaited; }

private:
    QString FKey;
    bool FHeld = false;
    bool FWaited = false;
};

// Tells the sales windows, on the program's thread and in the user's language, that the
// authority refused invoice Number, and why; and the main window, until the owner has looked.
void tellRefusal(const QString &Number, const QString &Reason)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [Number, Reason] {
            ZatcaNotices().Tell(FormatModuleMsg(
                ZatcaUserText("ZatcaTillRefused", "The tax authority refused the e-invoice of sale %s (see the "
                                                  "window Documents not Sent): %s"),
                {Number, Reason}));
            TellZatcaRefusals();
        },
        Qt::QueuedConnection);
}

bool isSimplifiedText(const QString &Xml)
{
    const int p = Xml.indexOf(QStringLiteral("<cbc:InvoiceTypeCode name=\""));
    return p >= 0 && Xml.mid(p + 27, 2) == QLatin1String("02");
}

// What went wrong with an e-invoice and what to do, in the user's language.
QString saveFirstText()
{
    return ZatcaUserText("ZatcaSaveFirst",
                         "Save the invoice first: only a saved invoice has an e-invoice.");
}

QString alreadySentText()
{
    return ZatcaUserText("ZatcaAlreadySent",
                         "This invoice is already reported or cleared: it is not sent again.");
}

QString docUnreadableText()
{
    return ZatcaUserText("ZatcaDocUnreadable",
                         "The invoice's data could not be read from the document: open the document again and "
                         "retry.");
}

QString storedUnreadableText()
{
    return ZatcaUserText("ZatcaStoredUnreadable",
                         "The stored e-invoice of this document could not be read, so it was not sent: show the "
                         "list again and retry.");
}

QString noConnectionText()
{
    return ZatcaUserText("ZatcaNoConnection",
                         "There is no connection to the database: log in again and retry.");
}

QString notSignedText()
{
    return ZatcaUserText("ZatcaNotSigned",
                         "The e-invoice could not be written and signed, so nothing of it was stored. Try again; if "
                         "it happens again, check this workstation's e-invoicing unit.");
}

QString notNumberedText()
{
    return ZatcaUserText("ZatcaNotNumbered",
                         "The invoice could not be given its number, so it was not saved. Save again.");
}

QString chainMovedText()
{
    return ZatcaUserText("ZatcaChainMoved",
                         "Another workstation stored an e-invoice of this unit at the same moment, so nothing was "
                         "stored. Save again.");
}

// What failed and what to do, then the server's own words, when it refused a statement,
// under a heading in the user's language.
QString withServerWords(QString Text, const TDbObject &Db)
{
    if (Db.ErrorNo() != 0 || !Db.ErrorMsg().trimmed().isEmpty())
        Text += QLatin1Char('\n') + (AppBaseHelper ? AppBaseHelper->ServerErrorText(Db.ErrorNo(), Db.ErrorMsg())
                                                    : Db.ErrorMsg());
    return Text;
}

QString notStoredText(const TDbObject &Db)
{
    return withServerWords(ZatcaUserText("ZatcaNotStored", "The e-invoice was not stored. Try again."), Db);
}

// A sale dated after today: the authority refuses an e-invoice issued ahead of the day it is
// made. Said with the sale's date and today's.
QString datedAheadText(int DocDate)
{
    return FormatModuleMsg(ZatcaUserText("NotifyZatcaDatedAhead",
                                         "The sale is not saved: it is dated %s, after today (%s), and the tax "
                                         "authority refuses an e-invoice dated after the day it is made. Date it "
                                         "today; where this period begins after today (a year closed before its "
                                         "end), sales with e-invoices are made from its first day on."),
                           {DateToStr(DocDate), DateToStr(TodayDayNumber())});
}

QString typeUnclearText()
{
    return ZatcaUserText("ZatcaTypeUnclear",
                         "The e-invoice kind of this document type cannot be told from its effect on the stock and on "
                         "the customer: check the document type's settings.");
}

} // namespace

bool GetIsSimplefiedInv(TSalePurchDoc *Doc)
{
    if (!Doc || Doc->IsExport())
        return false;
    TBaseCustomer *c = Doc->SalesData() ? Doc->SalesData()->Customer() : nullptr;
    return !c || c->TaxFileNo().trimmed().isEmpty();
}

namespace {

// The customer's name and what its national address lacks for a standard invoice, joined as
// a list in the user's language; false when nothing is missing or the invoice is simplified.
bool missingBuyerAddress(TSalePurchDoc *Doc, QString &Name, QString &Missing)
{
    if (!Doc || !Doc->SalesData() || GetIsSimplefiedInv(Doc))
        return false;
    TBaseCustomer *cust = Doc->SalesData()->Customer();
    TUblLocation address;
    if (cust && cust->AddressJSON_Obj())
        address.LoadFromJson(cust->AddressJSON_Obj()->AsVarDoc());
    const QStringList missing = NationalAddressGaps(address, false);
    if (missing.isEmpty())
        return false;
    Name = cust ? cust->GetAL(WorkLang) : Doc->SalesData()->GetCustName();
    Missing = missing.join(masterdata::BiText(QStringLiteral(", "), QStringLiteral("، ")));
    return true;
}

} // namespace

QString ZatcaBuyerAddressRefusal(TSalePurchDoc *Doc)
{
    QString name, missing;
    if (!missingBuyerAddress(Doc, name, missing))
        return QString();
    return FormatModuleMsg(TMyErrorList::GetMsgById(QStringLiteral("NotifyZatcaBuyerAddress")), {name, missing});
}

QString ExtractGuid(const QString &Guid)
{
    if (Guid.startsWith(QLatin1Char('{')))
        return Guid.mid(1, Guid.size() - 2);
    return Guid;
}

// ---- TZatcaInvoice ---------------------------------------------------------------------------

TZatcaInvoice::TZatcaInvoice()
{
    FUnitGeneration = ZatcaUnitsGeneration();
    std::unique_ptr<TEgsUnitEdit> unit = TEgsUnitEdit::GetMachineEgsUnit();
    if (!unit)
        throw std::runtime_error(ZatcaUserText("ZatcaNoUnit", "This workstation has no e-invoicing unit: choose one in this "
                                                              "workstation's e-invoicing settings.")
                                     .toStdString());
    takeUnit(std::move(unit));
    if (TCacheListVAT *v = vatList()) {
        quint32 id = 0;
        Money p;
        v->GetDataStandardVat(id, p);
        FVatPercentStandard = p;
    }
}

TZatcaInvoice::~TZatcaInvoice() = default;

void TZatcaInvoice::takeUnit(std::unique_ptr<TEgsUnitEdit> Unit)
{
    FEgsDb = std::move(Unit);
    // The environment and the test mode are this unit's; its seller data, key, certificate
    // and the credentials of its requests are taken afresh at the next action.
    FZPhase = FEgsDb->Settings().GetWorkPhase();
    FIsTestMode = FEgsDb->Settings().GetTestMode();
    FEgsDb->SetPhaseIndex(FZPhase);
    FEgs_info->IsReady = false;
    FSigningCertStored.clear();
    FSigningCert.clear();
    CreateAPI();
}

bool TZatcaInvoice::RefreshUnit(TAbstractDbEngine *Engine, bool Force)
{
    // Read before the unit: a change made meanwhile is read at the next refresh.
    const quint64 generation = ZatcaUnitsGeneration();
    if (!Force && generation == FUnitGeneration)
        return true;
    // Only on the program's own thread, where the user and the configuration that choose the
    // unit live: a sender on a thread of its own keeps the unit it was made with (the
    // background sender is started again after a unit changed).
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return true;
    std::unique_ptr<TEgsUnitEdit> unit = TEgsUnitEdit::GetMachineEgsUnit(Engine);
    if (!unit)
        return false;
    FUnitGeneration = generation;
    takeUnit(std::move(unit));
    return true;
}

bool TZatcaInvoice::UnitPaused() const { return FEgsDb->Settings().GetPaused(); }

bool TZatcaInvoice::GetTestMode() { return FEgsDb->Settings().GetTestMode(); }

int TZatcaInvoice::GetPhase() { return FZPhase; }

void TZatcaInvoice::DoDebug(const QString &Text, const QString &FileName)
{
    // The invoice's own unit says whether to keep debug files: the background sender's
    // thread reads no settings of the program.
    if (!FileName.trimmed().isEmpty())
        Zatca_DoDebug(FEgsDb->Settings(), Text, FLastDocCode + QLatin1Char('_') + FileName);
}

void TZatcaInvoice::LogActionToDb(const QString &ActionLetter)
{
    LogZatcaAction(FLastDocId, FEgsDb->Idx(), ActionLetter, FJson,
                   FSendEngine ? FSendEngine : (FDoc ? FDoc->DbEngine() : nullptr));
}

void TZatcaInvoice::GetSigningData(QString &Key, QString &Certificate, QString &Secret)
{
    Key = FEgs_info->private_key;
    Certificate.clear();
    Secret.clear();
    const bool compliance = FIsCompRequest || GetTestMode();
    const QString cert = compliance ? FEgs_info->Compliance_certificate : FEgs_info->production_certificate;
    if (cert.isEmpty())
        return;
    // Decoded once for each certificate: every invoice is signed with it.
    if (cert != FSigningCertStored) {
        FSigningCert = QString::fromUtf8(QByteArray::fromBase64(cert.toLatin1()));
        FSigningCertStored = cert;
    }
    Certificate = FSigningCert;
    Secret = compliance ? FEgs_info->Compliance_api_secret : FEgs_info->production_api_secret;
}

bool TZatcaInvoice::Fill_EgsInfo()
{
    FEgsDb->SetPhaseIndex(FZPhase);
    if (FAPi)
        FAPi->SetZatcaPhase(FZPhase);
    CopyUnitSellerData(*FEgsDb, *FEgs_info);
    FEgs_info->private_key = FEgsDb->GetPrivateKey();
    FEgs_info->Compliance_certificate = FEgsDb->GetComplianceCert();
    FEgs_info->Compliance_api_secret = FEgsDb->GetComplianceSecret();
    FEgs_info->production_certificate = FEgsDb->GetProdCert();
    FEgs_info->production_api_secret = FEgsDb->GetProdSecret();
    return true;
}

bool TZatcaInvoice::ValidateInvType()
{
    if (!TradeLocalSet(QStringLiteral("NoDebtSimpleInv")) || !FSimplefied || !FDoc)
        return true;
    TPurchSalesData *s = FDoc->SalesData();
    return !s || s->Paid() == s->GetDocNet();
}

TUblInvType TZatcaInvoice::GetUblInvType()
{
    if (FDoc->MainType() != 3)
        return uitInvoice;
    const int type = FDoc->DocType();
    if (type == 321)
        return uitDebitNote;
    if (type == 322)
        return uitCreditNote;
    TDocType *t = FDoc->TypeData();
    const int num = t ? t->NumDocId() : 0;
    if (num >= 301 && num <= 304)
        return uitInvoice;
    if (num >= 305 && num <= 308)
        return uitCreditNote;
    const TDocEffect cust = t ? t->CustEffect() : deNone;
    const TDocEffect store = FDoc->StoreEffect();
    if (cust == deDecrease) {
        if (store == deNone)
            return uitDebitNote;
        if (store == deIncrease)
            throw std::runtime_error(typeUnclearText().toStdString());
    } else if (cust == deIncrease) {
        if (store == deDecrease)
            throw std::runtime_error(typeUnclearText().toStdString());
        if (store == deNone || store == deIncrease)
            return uitCreditNote;
    }
    return uitInvoice;
}

TUblInvSubType TZatcaInvoice::GetUblInvSubType()
{
    TUblInvSubType t = FSimplefied ? TUblInvSubType{uistSimplefied} : TUblInvSubType{uistTax};
    if (FDoc->IsExport())
        t.Include(uistExports);
    return t;
}

QString TZatcaInvoice::GetDocPaymentType(TSalePurchDoc *Doc)
{
    TDocPayments *p = Doc && Doc->SalesData() ? Doc->SalesData()->Payments() : nullptr;
    int n = 0;
    quint32 method = 0;
    for (int i = 0; p && i < p->Count(); ++i)
        if (p->Items(i)->Value() != Money()) {
            ++n;
            method = p->Items(i)->Id();
        }
    if (n == 1) {
        auto *m = dynamic_cast<TPaymentMethod *>(CacheManager().GetListByKey(ckPayments)
                                                     ? CacheManager().GetListByKey(ckPayments)->ItemById(method)
                                                     : nullptr);
        if (m)
            return QString::number(m->UblCode());
    }
    return QStringLiteral("30");
}

void TZatcaInvoice::Fill_PrevInvData()
{
    TUblPrevInvoiceRefrence &ref = *FData->FInvData->FPrevInvRefrence;
    ref.Clear();
    TDocBasic *b = FDoc->Data();
    QString reason = b->DocNotes();
    QString number;
    TDocType *t = FDoc->TypeData();
    const int type = FDoc->DocType();
    const TDocEffect effect = t ? t->CustEffect() : deNone;
    FIsReturn = effect == deIncrease && type != 321 && type != 322;
    if (FIsReturn) {
        number = QStringLiteral("Unknown");
        if (reason.isEmpty())
            reason = QStringLiteral("Returned items");
    }
    if (b->OtherDocId() > 0) {
        // A document given its other document in this session knows only the id.
        QString code = b->OtherDocCode();
        if (code.isEmpty()) {
            TDbObject db(FDoc->DbEngine());
            code = db.GetValue(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(b->OtherDocId())).toString();
        }
        if (!code.isEmpty())
            number = code;
    }
    const bool note = FIsReturn || type == 321 || type == 322 || FData->FInvData->FInvType != uitInvoice;
    if (note && number.isEmpty())
        number = QStringLiteral("Unknown");
    // The previous-invoice hash is the chain's, set when the invoice is stored; a note or a
    // return names the invoice it corrects, an invoice names none.
    ref.SetSourceInvData(number, QString(), QString(), QString(), reason);
    ref.SetActive(true);
    ref.FBillingMode = note ? TUblPrevInvoiceRefrence::bmAlways : TUblPrevInvoiceRefrence::bmNever;
}

void TZatcaInvoice::Fill_SupportedVatCategories()
{
    // The categories the lines use, with the VAT the document booked in each.
    FAmounts = std::make_unique<zatcaamounts::TDocAmounts>(zatcaamounts::LoadDocAmounts(FDoc));
    TUblVatCatItems &sup = *FData->FInvData->FSupportedVatItems;
    for (const zatcaamounts::TCategory &c : FAmounts->Categories) {
        TUblVatCatItem *item = sup.AddItem(c.Code, c.ReasonCode, c.Percent, c.ReasonText);
        item->FDocVat = item->FDocVat.value_or(Money()) + c.Vat;
    }
}

void TZatcaInvoice::CheckExemptionReasons()
{
    // The authority refuses an invoice whose 0 % category gives no exemption reason: the
    // sale is refused here, with where to set it, instead of an invoice sure to be refused.
    if (!FAmounts)
        return;
    for (const zatcaamounts::TCategory &c : FAmounts->Categories)
        if (c.Percent == Money() && (c.ReasonCode.isEmpty() || c.ReasonText.isEmpty()))
            throw std::runtime_error(
                FormatModuleMsg(TMyErrorList::GetMsgById(QStringLiteral("ZatcaVatNoReason")),
                                {c.Record ? c.Record->GetAL(WorkLang) : c.Code})
                    .toStdString());
}

void TZatcaInvoice::Fill_DocDiscontsAndCharges()
{
    // What the document holds on its total, per category, whatever columns its type shows.
    if (!FAmounts)
        return;
    TUblAllowances &allowances = *FData->FInvData->FInvAllowances;
    TUblCharges &charges = *FData->FInvData->FInvCharges;
    auto add = [](TUblAllowanceCharges &List, const zatcaamounts::TCategory &C, Money Amount, const char *Code,
                  const char *Reason) {
        if (Amount <= Money())
            return;
        if (TUblAllowanceCharge *a = List.AddItem(QString::fromLatin1(Code), QString::fromLatin1(Reason), Money(),
                                                  Amount, Money()))
            a->SetVAT_Type(C.Code);
    };
    for (const zatcaamounts::TCategory &c : FAmounts->Categories) {
        add(allowances, c, c.Discount, "95", "Discount");
        add(allowances, c, c.Deductions, "95", "Deductions");
        add(allowances, c, -c.Rounding, "", "Rounding");
        add(charges, c, c.Additions, "", "Additions");
        add(charges, c, c.SalesTax, "", "Sales tax");
        add(charges, c, c.Rounding, "", "Rounding");
    }
}

void TZatcaInvoice::Fill_DocPayments()
{
    TDocPayments *p = FDoc->SalesData()->Payments();
    TCacheList *methods = CacheManager().GetListByKey(ckPayments);
    QStringList codes;
    for (int i = 0; p && i < p->Count(); ++i) {
        TSalePurchDocListItem *it = p->Items(i);
        if (!(it->Value() > Money()))
            continue;
        auto *m = methods ? dynamic_cast<TPaymentMethod *>(methods->ItemById(it->Id())) : nullptr;
        // A method without its code counts as "instrument not defined".
        codes << QString::number(m && m->UblCode() > 0 ? m->UblCode() : 1);
    }
    TUblPayments &pay = *FData->FInvData->FPayments;
    pay.SetPaymentsCount(int(codes.size()));
    for (int i = 0; i < codes.size(); ++i)
        pay.SetPayment(i, codes.at(i));
    if (FData->FInvData->FPrevInvRefrence->Active())
        pay.SetCancelationReason(FData->FInvData->FPrevInvRefrence->FReason);
}

void TZatcaInvoice::Fill_InvLines()
{
    TUblInvoiceLines &lines = *FData->FInvLines;
    lines.Clear();
    if (!FAmounts)
        return;
    for (const zatcaamounts::TLine &a : FAmounts->Lines) {
        TSalePurchDetItem *d = a.Line;
        TUblInvoiceLine *l = lines.AddItem();
        l->FLineId = a.Position + 1;
        l->FLineNote = QString::number(d->DetId());
        l->FInvoicedQty = d->UnitQty().toDouble();
        l->FUnitCode = lineUnitCode(d);
        l->FItemName = d->GetItemNameX(FDoc->Lang());
        // The price the line was computed with, and the line's value as the document has it.
        l->FGrossPrice = TUblPrice::fromDouble(d->UnitPrice());
        l->FLineAmount = a.Amount;
        l->FVAT_percent = a.Percent;
        l->FVAT_Type = FAmounts->Categories[size_t(a.Category)].Code;
        if (a.Allowance > Money())
            l->GetLineDiscounts().AddItem(QStringLiteral("95"), QStringLiteral("Discount"), Money(), a.Allowance,
                                          Money());
    }
}

void TZatcaInvoice::Fill_Customer()
{
    TUblCustomerInfo &c = *FData->FCustomer;
    TPurchSalesData *s = FDoc->SalesData();
    TBaseCustomer *cust = s->Customer();
    if (cust && cust->AddressJSON_Obj())
        c.Location().LoadFromJson(cust->AddressJSON_Obj()->AsVarDoc());
    c.SetVAT_name(s->GetCustName());
    c.SetVAT_number(cust ? cust->TaxFileNo().trimmed() : QString());
    c.IdentityNo = cust ? cust->IdentityNo() : QString();
    c.IdentityType = QStringLiteral("NAT");
    if (FDoc->IsExport()) {
        c.SetVAT_number(QString());
        c.IdentityType = QStringLiteral("OTH");
    }
}

bool TZatcaInvoice::LoadFromDoc(TSalePurchDoc *Doc)
{
    CheckEgsInfo();
    FLastDocCode.clear();
    FDoc = Doc;
    if (!FDoc || !FDoc->SalesData() || !FDoc->Data())
        return false;
    TDocBasic *b = FDoc->Data();
    const QString g = ExtractGuid(b->DocGUID());
    FData->PrepareNewInvoice();
    TUblInvoicBasicData &h = *FData->FInvData;
    FSimplefied = GetIsSimplefiedInv(FDoc);
    h.FInvType = GetUblInvType();
    h.FInvSubType = GetUblInvSubType();
    if (!ValidateInvType())
        throw std::runtime_error(ZatcaUserText("ZatcaPaidInFull", "A simplified tax invoice is issued only paid in full: "
                                                                  "take the whole amount, then save.")
                                     .toStdString());
    // Never an issue date after the day the e-invoice is made (a kept sale is made on a later
    // day, never an earlier one).
    if (b->DocDate() > TodayDayNumber())
        throw std::runtime_error(datedAheadText(b->DocDate()).toStdString());
    h.FInvUUId = g;
    FEgs_info->uuid = g;
    h.FInvCounter = quint32(FDoc->DocId());
    h.FInvSerial = b->DocCode();
    h.FIssueDate = ZatcaFormatDate(b->DocDate());
    h.FIssueTime = ZatcaFormatTime(b->DocTime());
    if (FDoc->SalesData()->DeliveryDate() > 0)
        h.FDeliveryDate = ZatcaFormatDate(FDoc->SalesData()->DeliveryDate());
    h.FDiscountOnDoc = FDoc->DiscountOnTotal();
    h.FDiscountOnItem = !h.FDiscountOnDoc;
    Fill_PrevInvData();
    Fill_SupportedVatCategories();
    CheckExemptionReasons();
    Fill_DocDiscontsAndCharges();
    Fill_DocPayments();
    Fill_InvLines();
    Fill_Customer();
    // A standard invoice never goes with its buyer's address empty.
    const QString noAddress = ZatcaBuyerAddressRefusal(FDoc);
    if (!noAddress.isEmpty())
        throw std::runtime_error(noAddress.toStdString());
    FLastDocCode = fileSafe(b->DocCode());
    return true;
}

QString TZatcaInvoice::ExtractQR(const QString &Xml)
{
    if (Xml.isEmpty())
        return QString();
    return textAfter(Xml, QStringLiteral("<cbc:ID>QR</cbc:ID>"),
                     QStringLiteral("<cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">"));
}

bool TZatcaInvoice::ZatcaCanDoAction(bool MustBeSaved, QString &Message)
{
    const qint64 d = FDoc ? FDoc->DocId() : 0;
    if (d == 0 && MustBeSaved) {
        Message = saveFirstText();
        return false;
    }
    TDbObject db(FDoc ? FDoc->DbEngine() : FSendEngine);
    if (d > 0 && db.GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices WHERE DocId=%1").arg(d)).toLongLong()
                     > 0) {
        Message = alreadySentText();
        return false;
    }
    return true;
}

bool TZatcaInvoice::ZatcaCheckCompliance(QString &Message)
{
    Message.clear();
    RefreshUnit(FDoc ? FDoc->DbEngine() : FSendEngine);
    if (UnitPaused()) {
        Message = ZatcaPausedText();
        return false;
    }
    if (!ZatcaCanDoAction(false, Message))
        return false;
    FLastDocId = FDoc ? FDoc->DocId() : 0;
    if (!LoadFromDoc(FDoc)) {
        Message = docUnreadableText();
        return false;
    }
    FData->FInvData->FPrevInvRefrence->FPrevInvHash.clear();
    const bool ok = DoZatcaAction(ziaCompCheck, Message);
    // What the check says, in words, the authority's or the connection's own beside it.
    if (!ok && LastActionSent())
        Message = ZatcaUserText("ZatcaCheckFailed", "The tax authority's compliance check did not pass the invoice") +
                  QStringLiteral(" (") + ZatcaAnswerReason(FJson.AsVarDoc()) + QLatin1Char(')');
    else if (!ok)
        Message = ZatcaUserText("ZatcaNoCertificate",
                                "The e-invoicing unit has no certificate and secret for this environment.");
    return ok;
}

bool TZatcaInvoice::StorePendingInChain(qint64 DocId, QString &Message, bool NewDocument, TDocBasicData *NumberOwedBy,
                                        bool LastWrite)
{
    TDbObject db(FDoc->DbEngine());
    TAbstractDbEngine *engine = db.DbEngine();
    if (!engine) {
        Message = noConnectionText();
        return false;
    }
    // A unit that cannot sign here may have been onboarded since it was read (on another
    // workstation too): it is read again before the save is refused for it.
    {
        QString why;
        if (!FEgsDb->CanSign(why))
            RefreshUnit(engine, true);
    }
    // A document saved for the first time in this transaction has no e-invoice yet.
    if (NewDocument ? FDoc->DocId() == 0 : !ZatcaCanDoAction(true, Message)) {
        if (Message.isEmpty())
            Message = saveFirstText();
        return false;
    }
    try {
        if (!LoadFromDoc(FDoc)) {
            Message = docUnreadableText();
            return false;
        }
    } catch (const std::exception &e) {
        // The document's save fails with the reason.
        Message = QString::fromStdString(e.what());
        return false;
    }
    // An invoice signed without the unit's key would carry an empty signature and still take
    // its place in the chain: a unit that cannot sign here (no key file, one open to other
    // users, another workstation's key) stores nothing, and says why.
    if (!FEgsDb->CanSign(Message))
        return false;
    FIsCompRequest = false;
    FLastSignedInvoice.clear();
    if (!CheckEgsInfo()) {
        Message = notSignedText();
        return false;
    }

    // The unit's chain row is held from the moment it is locked to COMMIT, by every till of
    // the unit, and the type's counter from the document's number: what depends on neither
    // is made before both. The text is written with the number, the counter and the
    // previous hash still to come (unless the previous hash decides more of it than its own
    // value), the signature's certificate parts and the signing time are ready, and the text
    // after the QR payload, which neither changes, is compressed.
    FData->CalcTotals();
    const bool writeInChain = FData->FInvData->FPrevInvRefrence->FBillingMode == TUblPrevInvoiceRefrence::bmByHash;
    TUblInvoiceText text;
    if (!writeInChain && (!WriteInvoiceText(text) || text.Text.isEmpty())) {
        Message = notSignedText();
        return false;
    }
    // Signing fills the extension and the QR payload, both before the tail, which is
    // compressed aside meanwhile.
    const bool tailApart = !writeInChain && text.Extension.Valid() && text.Qr.Valid() && text.Icv.Valid() &&
                           text.Pih.Valid() && text.Extension.To <= text.Qr.From && text.Icv.To <= text.Qr.From &&
                           text.Pih.To <= text.Qr.From;
    const QByteArray tail = tailApart ? text.Text.mid(text.Qr.To) : QByteArray();
    TTailAside packedTail(tail);
    const TUblSigningParts parts = PrepareSigning();
    THeadPieces headPieces;
    if (tailApart)
        headPieces.Prepare(text, parts);
    // The signature's costly part, which depends on nothing signed, is made here too (or
    // taken as made on the process's thread since the last invoice), and the next one asked
    // of that thread, which runs on an idle processor: a till's next sale finds it made.
    DataSigner().SimpleSSL().PrepareSignature();
    DataSigner().SimpleSSL().PrepareNextSignatureInBackground();

    const int egs = FEgsDb->Idx();
    const int phase = FZPhase;
    // Where this connection's last committed save left the unit's chain row: signed for before
    // the row is locked, which spares a round trip under the lock every till of the unit waits
    // for. Only a guess: the call that stores checks it under the lock, and a row that has
    // moved on since (another till) is answered, locked, and the invoice signed again for it,
    // as after a read of the row.
    const TChainKey key{quintptr(engine), engine->CurrentDb(), egs, phase};
    TChainPoint guess;
    const bool known = LastChainPoint(key, guess);
    const bool guessed = known && !guess.Moved;
    // A document whose header row went in without its number takes it now, last before the
    // chain: the number is put in the text written, and the call that stores the invoice
    // writes it into the header row too (one statement less while the counter is held).
    // Where the row is read first, the number is raised by the call that reads it.
    QString lateNumber;
    const bool numberLate = NumberOwedBy && NumberOwedBy->NumberOwed();
    int counterKind = 0;
    qint64 counterType = 0, counterBranch = 0;
    const bool numberWithRow =
        numberLate && !guessed && NumberOwedBy->LateCounterRow(counterKind, counterType, counterBranch);
    const auto numbered = [&](const QString &Number) {
        FData->FInvData->FInvSerial = Number;
        FLastDocCode = fileSafe(Number);
        if (!writeInChain)
            text.Replace(text.Id, Number);
    };
    if (numberLate && !numberWithRow) {
        // The tills wait on the counter from here: never for a tail compressed aside.
        packedTail.Wait();
        if (!NumberOwedBy->RaiseLateNumber(lateNumber)) {
            Message = withServerWords(notNumberedText(), db);
            return false;
        }
        numbered(lateNumber);
    }
    QString number = FData->FInvData->FInvSerial;
    // Signed for a counter and previous hash: the text with both, its signature, QR and hash,
    // and the bytes stored.
    QByteArray signedText;
    QByteArray packed;
    QString hash;
    const auto signFor = [&](quint32 Icv, const QString &LastHash) {
        FData->FInvData->FInvCounter = Icv;
        FData->FInvData->FPrevInvRefrence->FPrevInvHash = LastHash;
        TUblInvoiceText t;
        if (writeInChain) {
            if (!WriteInvoiceText(t) || t.Text.isEmpty())
                return false;
        } else {
            t = text;
            t.Replace(t.Icv, QString::number(Icv));
            t.Replace(t.Pih, FData->FInvData->FPrevInvRefrence->GetPrevInvHash());
        }
        signedText = SignText(t, parts);
        hash = FInvoiceHashBase64;
        if (tailApart && signedText.endsWith(tail)) {
            // The head here while the tail may still be compressed aside.
            const qsizetype headSize = signedText.size() - tail.size();
            packed = headPieces.Pack(signedText, headSize, t, hash.size(), FLastQr.size());
            if (packed.isEmpty())
                packed = TMyBaseBuffer::DeflateRawPiece(signedText.left(headSize), false, true);
            packed += packedTail.Packed();
        } else {
            packed = TMyBaseBuffer::Deflate(signedText, false);
        }
        return true;
    };
    // Stored and the chain row advanced in one call (ZatcaStoreInChain) that takes the row's
    // lock and stores only when the row is still at the counter and hash signed for (else it
    // answers the row as it now is, locked from there to COMMIT), and when no other invoice of
    // the unit carries the number. The stored bytes go between the two parts of the statement
    // as bytes (half the size of their hexadecimal text, which the server also had to read).
    struct TStoreAnswer
    {
        int State = -1; // 1 stored, 0 number taken, 2 the row elsewhere, -1 failed
        quint32 LastIcv = 0;
        QString LastHash;
    };
    const auto store = [&](quint32 Icv, const QString &PrevHash) {
        TStoreAnswer a;
        // Written piece by piece: the statement is made for every invoice.
        const QString comma = QStringLiteral(", ");
        const QString quoted = QStringLiteral("', '");
        const QString head = QStringLiteral("CALL ZatcaStoreInChain(") + QString::number(DocId) + comma +
                             QString::number(egs) + comma + QString::number(phase) + comma + QString::number(Icv) +
                             QStringLiteral(", '") + EscapeSqlText(PrevHash) + quoted + EscapeSqlText(number) +
                             QStringLiteral("', ") + QString::number(int(zssPending)) + comma;
        // The save's last write: once stored, the call commits, and the row goes to the
        // next till a round trip sooner.
        const bool commits = LastWrite && engine->BeginCommitAhead();
        const QString ends = commits ? QStringLiteral(", 1)") : QStringLiteral(", 0)");
        const QString tail = QStringLiteral(", '") + EscapeSqlText(hash) + quoted + EscapeSqlText(FLastQr) +
                             (numberLate ? quoted + EscapeSqlText(number) + QLatin1Char('\'') : QStringLiteral("', NULL")) +
                             ends;
        auto rs = db.CreateRecordSetWithBytes(head, packed, tail);
        if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0)) {
            // An answer lost with the connection: the call may have stored and committed;
            // the transaction's end finds out through its commit mark, as for a COMMIT.
            if (commits && engine->CommitAheadAnswered(false)) {
                a.State = 1;
                return a;
            }
            Message = notStoredText(db);
            return a;
        }
        a.State = rs->GetFieldValue(0).toInt();
        a.LastIcv = rs->GetFieldValue(1).toUInt();
        a.LastHash = rs->GetFieldValue(2).toString();
        if (commits)
            engine->CommitAheadAnswered(a.State == 1);
        return a;
    };
    const auto cannotSign = [&] {
        Message = notSignedText();
        return false;
    };

    TStoreAnswer answer;
    quint32 icv = 0;
    if (guessed) {
        icv = guess.Icv + 1;
        if (!signFor(icv, guess.Hash))
            return cannotSign();
        answer = store(icv, guess.Hash);
        if (answer.State < 0)
            return false;
    } else {
        // Nor on the chain row.
        packedTail.Wait();
        const QString chainRow = SFormat(
            QStringLiteral("SELECT LastIcv, LastHash FROM zatca_egs_chain WHERE EgsId=$E AND Phase=$P FOR UPDATE"),
            QStringLiteral("$E,$P"), {egs, phase});
        // The row is made on first use; the upsert takes its lock at once, so two saves never
        // both read the same counter. It comes before the locking read wherever the row may be
        // missing: a locking read of a missing row locks the gap where it goes, and two tills
        // saving a unit's first invoice at once then each waited for the other to make it (a
        // deadlock, one save refused).
        const QString makeRow = SFormat(QStringLiteral("INSERT INTO zatca_egs_chain (EgsId, Phase) VALUES ($E, $P) "
                                                       "ON DUPLICATE KEY UPDATE LastIcv=LastIcv"),
                                        QStringLiteral("$E,$P"), {egs, phase});
        const bool rowSeen = FChainRows.count({egs, phase}) > 0;
        std::unique_ptr<TAbstractRecordSet> rs;
        if (numberWithRow) {
            // The number and the row in one call (the counter first, as every save takes
            // them), the row made when missing.
            rs = db.CreateRecordSet(QStringLiteral("CALL ZatcaTakeChainRow(") + QString::number(counterKind) +
                                    QStringLiteral(", ") + QString::number(counterType) + QStringLiteral(", ") +
                                    QString::number(counterBranch) + QStringLiteral(", ") + QString::number(egs) +
                                    QStringLiteral(", ") + QString::number(phase) +
                                    (rowSeen ? QStringLiteral(", 0)") : QStringLiteral(", 1)")));
            if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0)) {
                Message = withServerWords(notNumberedText(), db);
                return false;
            }
            NumberOwedBy->LateCounterRaised(rs->GetFieldValue(0).toLongLong(), lateNumber);
            numbered(lateNumber);
            number = lateNumber;
            FChainRows.insert({egs, phase});
            answer.State = 2;
            answer.LastIcv = rs->GetFieldValue(1).toUInt();
            answer.LastHash = rs->GetFieldValue(2).toString();
        } else {
            if (!rowSeen && db.ExecuteSimpleQuery(makeRow) < 0) {
                Message = notStoredText(db);
                return false;
            }
            rs = db.CreateRecordSet(chainRow);
            if (rs && rs->RowCount() == 0 && rowSeen) {
                // Gone since this object last saw it.
                if (db.ExecuteSimpleQuery(makeRow) < 0) {
                    Message = notStoredText(db);
                    return false;
                }
                rs = db.CreateRecordSet(chainRow);
            }
            if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0)) {
                Message = notStoredText(db);
                return false;
            }
            FChainRows.insert({egs, phase});
            answer.State = 2;
            answer.LastIcv = rs->GetFieldValue(0).toUInt();
            answer.LastHash = rs->GetFieldValue(1).toString();
        }
    }
    const bool moved = answer.State == 2 && known && (answer.LastIcv != guess.Icv || answer.LastHash != guess.Hash);
    if (answer.State == 2) {
        // The row as it is now, held by this transaction: signed for and stored; the call's
        // own check can no longer find it elsewhere. A signature made for a guess used its
        // part: one made since on the process's thread serves here, when it is made.
        if (guessed)
            DataSigner().SimpleSSL().PrepareSignature();
        icv = answer.LastIcv + 1;
        if (!signFor(icv, answer.LastHash))
            return cannotSign();
        const QString prev = answer.LastHash;
        answer = store(icv, prev);
        if (answer.State < 0)
            return false;
        if (answer.State == 2) {
            ForgetChainPoint(key);
            Message = chainMovedText();
            return false;
        }
    }
    if (answer.State != 1) {
        Message = FormatModuleMsg(TMyErrorList::GetMsgById(QStringLiteral("ZatcaDupInvNo")), {number});
        return false;
    }
    if (numberLate)
        NumberOwedBy->LateNumberWritten(lateNumber);
    // Kept once the save is committed: a save rolled back leaves the row where it was.
    engine->AfterCommit(&chainPointsLock, [key, point = TChainPoint{icv, hash, moved}] { SetLastChainPoint(key, point); });
    FZatcaLastInvData = QString::fromUtf8(signedText);
    FLastSignedInvoice = FZatcaLastInvData;
    FZatcaLastHash = hash;
    return true;
}

QString ZatcaSendMessage(TZatcaSendOutcome Outcome, const QString &Reason, bool AutoSend)
{
    QString what;
    switch (Outcome) {
    case zsoAccepted:
        return QString();
    case zsoRefused:
        what = ZatcaUserText("ZatcaAnsRefused", "The tax authority refused the invoice");
        break;
    case zsoServerFault:
        what = ZatcaUserText("ZatcaAnsServerFault",
                             "The tax authority could not take the invoice now (a fault on its side)");
        break;
    case zsoNoAnswer:
        what = ZatcaUserText("ZatcaAnsNoAnswer", "No answer came from the tax authority");
        break;
    case zsoNotSent:
        what = ZatcaUserText("ZatcaAnsNotSent", "The invoice could not be sent");
        break;
    }
    if (!Reason.trimmed().isEmpty())
        what += QStringLiteral(" (") + Reason.trimmed() + QLatin1Char(')');
    QString next;
    if (Outcome == zsoRefused)
        next = ZatcaUserText("ZatcaNextRefused",
                             "The document is saved; its e-invoice is refused and listed in the window Documents not Sent.");
    else if (AutoSend && Outcome != zsoNotSent)
        next = ZatcaUserText("ZatcaNextAuto", "The invoice stays pending and is sent again automatically.");
    else
        next = ZatcaUserText("ZatcaNextManual", "The invoice stays pending: send it from the window Documents not Sent.");
    return what + QLatin1Char('\n') + next;
}

bool TZatcaInvoice::SendStored(qint64 DocId, QString &Message, TZatcaSendMode Mode, bool *StillPending)
{
    Message.clear();
    if (StillPending)
        *StillPending = false;
    const bool background = Mode == zsmBackground;
    TDbObject db(FSendEngine);
    TAbstractDbEngine *engine = db.DbEngine();
    RefreshUnit(engine);
    // A suspended unit sends nothing; its invoices wait, pending, until it works again.
    if (UnitPaused()) {
        if (!background)
            Message = ZatcaPausedText();
        return false;
    }
    // By hand a send waits for another sender of the same invoice (one request); the
    // background sender leaves such an invoice to it.
    TInvoiceClaim claim(engine, DocId, !background);
    if (!claim.Held())
        return false;
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT Idx, State, InvData, InvHash FROM doc_tax_invoices WHERE DocId=%1").arg(DocId));
    if (!engine || !rs || rs->RowCount() == 0 || !rs->MoveTo(0)) {
        Message = storedUnreadableText();
        return false;
    }
    const qint64 idx = rs->GetFieldValue(0).toLongLong();
    const int stored = rs->GetFieldValue(1).toInt();
    if (stored == zssAccepted) {
        // Accepted by the sender that had it while this one waited: that is this send's
        // outcome too.
        if (claim.Waited())
            return true;
        Message = alreadySentText();
        return false;
    }
    if (background && stored != zssPending)
        return false;
    const char *raw = rs->GetRawData(2);
    QString xml;
    try {
        xml = QString::fromUtf8(TMyBaseBuffer::Inflate(QByteArray(raw, raw ? rs->GetRawDataLength(2) : 0), false));
    } catch (const std::exception &) {
        xml.clear();
    }
    const QString hash = rs->GetFieldValue(3).toString();
    if (xml.isEmpty() || hash.isEmpty()) {
        Message = storedUnreadableText();
        return false;
    }
    const bool simplified = isSimplifiedText(xml);
    // A standard invoice is cleared first by the till that saved it (which shows the
    // answer); the background sender takes it again only after that first try. One that a
    // suspended unit kept has no till waiting for it: it is the background sender's at once.
    if (background && !simplified &&
        db.GetValue(SFormat(QStringLiteral("SELECT (SELECT COUNT(*) FROM doc_tax_rep_result WHERE DocId=$D AND "
                                           "Action='C') + (SELECT COUNT(*) FROM zatca_egs_kept WHERE DocId=$D)"),
                            QStringLiteral("$D"), {DocId}))
                .toLongLong() == 0)
        return false;
    CheckEgsInfo();
    FData->FInvData->FInvSubType = simplified ? TUblInvSubType{uistSimplefied} : TUblInvSubType{uistTax};
    FEgs_info->uuid = textAfter(xml, QString(), QStringLiteral("<cbc:UUID>"));
    FLastDocId = DocId;
    // Debug files are named after the invoice's own number (the first ID of the text is the
    // signature's).
    const QString number = textAfter(xml, QStringLiteral("</cbc:ProfileID>"), QStringLiteral("<cbc:ID>"));
    FLastDocCode = fileSafe(number);
    SetPresigned(xml, hash);
    bool ok = false;
    QString answer;
    try {
        ok = DoZatcaAction(simplified ? ziaReporting : ziaClearance, answer);
    } catch (...) {
        SetPresigned(QString(), QString());
        throw;
    }
    SetPresigned(QString(), QString());
    const bool sent = LastActionSent();
    const int status = statusOf(FJson);
    QString reason = sent ? ZatcaAnswerReason(FJson.AsVarDoc()) : answer;
    if (!sent && reason.isEmpty() && FEgsDb->CanSign(reason))
        reason = background ? QStringLiteral("no certificate or secret")
                            : ZatcaUserText("ZatcaNoCertificate",
                                            "The e-invoicing unit has no certificate and secret for this environment.");
    TZatcaSendOutcome outcome = zsoNoAnswer;
    if (ok)
        outcome = zsoAccepted;
    else if (!sent)
        outcome = zsoNotSent;
    else if (status > 0 && status < 500)
        outcome = zsoRefused; // the authority's own answer; a server fault is tried again
    else if (status >= 500)
        outcome = zsoServerFault;
    const bool autoSend = FEgsDb->Settings().GetAutoSend();
    if (outcome != zsoAccepted && outcome != zsoRefused) {
        if (StillPending)
            *StillPending = true;
        Message = background ? reason : ZatcaSendMessage(outcome, reason, autoSend);
        // The background sender owns the next try of an invoice left pending (one that
        // could not be sent at all waits for the unit to be mended).
        if (!background && autoSend && outcome != zsoNotSent)
            NoteZatcaPendingSend(engine);
        return false;
    }
    const int state = outcome == zsoAccepted ? zssAccepted : zssRefused;
    if (outcome == zsoRefused)
        Message = background ? reason : ZatcaSendMessage(outcome, reason, autoSend);
    QString sql;
    if (ok && FZatcaLastInvData != xml && !FZatcaLastInvData.isEmpty()) {
        // The authority's cleared invoice replaces the local text.
        const QByteArray packed = TMyBaseBuffer::Deflate(FZatcaLastInvData.toUtf8(), false);
        sql = SFormat(QStringLiteral("UPDATE doc_tax_invoices SET State=$S, Seen=0, DataSize=$N, InvData=$D, "
                                     "InvQr='$Q' WHERE Idx=$I"),
                      QStringLiteral("$S,$N,$D,$Q,$I"),
                      {state, packed.size(), SqlRaw(engine->EscapeBlob(packed)), EscapeSqlText(ExtractQR(FZatcaLastInvData)),
                       idx});
    } else {
        // A refusal is told anew (in the main window) until Documents not Sent shows it.
        sql = SFormat(QStringLiteral("UPDATE doc_tax_invoices SET State=$S, Seen=0 WHERE Idx=$I"), QStringLiteral("$S,$I"),
                      {state, idx});
    }
    if (db.ExecuteSimpleQuery(sql) < 0 && Message.isEmpty())
        Message = notStoredText(db);
    // A refusal that no one waited for (the till saved its sale and went on) is told to the
    // sales windows.
    if (background && outcome == zsoRefused)
        tellRefusal(number, reason);
    return ok;
}

// ---- TEgsDocIntegration ----------------------------------------------------------------------

TEgsDocIntegration::TEgsDocIntegration(TSaleDoc *Doc) : TZatcaDocIntegration(Doc)
{
    Zatca_InitiateDebug();
    FZatcaInvoice = std::make_unique<TZatcaInvoice>();
}

TEgsDocIntegration::~TEgsDocIntegration()
{
    if (TAbstractDbEngine *e = DbEngine())
        e->DropAfterCommit(this);
}

bool TEgsDocIntegration::MachineCanUseZatca() { return GetEGS_Machine() != nullptr; }

bool TEgsDocIntegration::DoNew()
{
    FZatcaInvoice->SetDoc(nullptr);
    return true;
}

bool TEgsDocIntegration::DoLoad(qint64 DocId)
{
    Q_UNUSED(DocId);
    FZatcaInvoice->SetDoc(dynamic_cast<TSalePurchDoc *>(FDoc));
    return true;
}

bool TEgsDocIntegration::DoValidate()
{
    auto *doc = dynamic_cast<TSalePurchDoc *>(FDoc);
    if (!doc || !doc->TypeData() || doc->TypeData()->CustEffect() == deNone)
        return true;
    // Dated ahead (a period that begins after today dates its sales on its first day): the
    // authority would refuse the e-invoice, kept ones too, made before that day.
    if (TDocBasic *b = doc->Data(); b && b->DocDate() > TodayDayNumber()) {
        NotifyParentDoc(seZatcaDatedAhead, {DateToStr(b->DocDate()), DateToStr(TodayDayNumber())});
        return false;
    }
    QString name, missing;
    if (!missingBuyerAddress(doc, name, missing))
        return true;
    NotifyParentDoc(seZatcaBuyerAddress, {name, missing});
    return false;
}

bool TEgsDocIntegration::TakesNumberLate()
{
    auto *doc = dynamic_cast<TSalePurchDoc *>(FDoc);
    if (!doc || doc->DocId() != 0 || !doc->TypeData() || doc->TypeData()->CustEffect() == deNone)
        return false;
    // The unit as it is now (onboarded, set or suspended since the window opened).
    FZatcaInvoice->RefreshUnit(DbEngine());
    return !FZatcaInvoice->GetTestMode() && !FZatcaInvoice->UnitPaused();
}

bool TEgsDocIntegration::DoSave()
{
    auto *doc = dynamic_cast<TSalePurchDoc *>(FDoc);
    if (!doc || !doc->TypeData() || doc->TypeData()->CustEffect() == deNone)
        return true;
    FLastSendMessage.clear();
    FLastSendOk = false;
    FSendAnswered = false;
    FZatcaInvoice->RefreshUnit(DbEngine());
    // A suspended unit signs and sends nothing: the sale is saved without its e-invoice and
    // kept for the unit, whose timed pass makes and sends it once the unit works again (the
    // window of documents not sent lists it meanwhile). A kept row not written fails the save
    // (the server's refusal is the save's).
    if (FZatcaInvoice->UnitPaused()) {
        TDbObject db(DbEngine());
        if (db.ExecuteSimpleQuery(SFormat(QStringLiteral("INSERT IGNORE INTO zatca_egs_kept (DocId, EgsId) "
                                                         "VALUES ($D, $E)"),
                                          QStringLiteral("$D,$E"), {doc->DocId(), FZatcaInvoice->EgsDb()->Idx()}))
            < 0)
            return false;
        // The cashier is told, sale by sale, that the unit keeps them (a unit may come
        // suspended into a new period without anyone at the till knowing).
        const QString code = doc->Data() ? doc->Data()->DocCode() : QString();
        const auto tell = [code] {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [code] {
                        ZatcaNotices().Tell(FormatModuleMsg(
                            ZatcaUserText("ZatcaSaleKept",
                                          "Sale %s is saved without its e-invoice: the e-invoicing unit is "
                                          "suspended (\"Suspend work\" in its settings); the e-invoice is made "
                                          "and sent once that is cleared."),
                            {code}));
                    },
                    Qt::QueuedConnection);
        };
        if (TAbstractDbEngine *e = DbEngine())
            e->AfterCommit(this, tell);
        else
            tell();
        return true;
    }
    FZatcaInvoice->SetDoc(doc);
    FZatcaInvoice->SetSendEngine(DbEngine());
    const qint64 id = doc->DocId();
    const bool testMode = FZatcaInvoice->GetTestMode();
    if (!testMode) {
        // A new sale is numbered in the chain step, once its invoice is written and before
        // the chain row is taken: the invoice carries the number the document is stored with.
        QString msg;
        // Stored last of the document's parts, the invoice's call may commit the save.
        const bool lastWrite = doc->ComponentCount() > 0 && doc->Component(doc->ComponentCount() - 1) == this;
        if (!FZatcaInvoice->StorePendingInChain(id, msg, IsNew(), dynamic_cast<TDocBasicData *>(doc->Data()),
                                                lastWrite)) {
            FLastSendMessage = msg;
            LogErrorText(QStringLiteral("TZatcaDocIntegration.DoSave"), seZatcaNotStored, msg);
            // Said in words, with how to go on; never a bare error number.
            NotifyParentDoc(seZatcaNotStored, {msg});
            return false;
        }
    }
    // The unit's own settings: saves may run on other threads than the program's.
    if (testMode || FZatcaInvoice->EgsDb()->Settings().GetAutoSend())
        sendAfterCommit(id, testMode, GetIsSimplefiedInv(doc));
    return true;
}

void TEgsDocIntegration::sendAfterCommit(qint64 DocId, bool TestMode, bool Simplified)
{
    auto work = [this, DocId, TestMode, Simplified] {
        // A simplified invoice goes to the background sender; this save waits for nothing.
        if (!TestMode && Simplified && QueueZatcaBackgroundSend(DbEngine()))
            return;
        QString msg;
        bool pending = false;
        // The save waits for the authority here: the window shows that it waits.
        auto *doc = dynamic_cast<TSaleDoc *>(FDoc);
        const std::function<void(bool)> wait = doc ? doc->OnZatcaWait : nullptr;
        if (wait)
            wait(true);
        const auto waited = qScopeGuard([&wait] {
            if (wait)
                wait(false);
        });
        try {
            FLastSendOk = TestMode ? FZatcaInvoice->ZatcaCheckCompliance(msg)
                                   : FZatcaInvoice->SendStored(DocId, msg, zsmByHand, &pending);
        } catch (const std::exception &e) {
            FLastSendOk = false;
            msg = QString::fromUtf8(e.what());
        }
        FLastSendMessage = FLastSendOk ? QStringLiteral("Result : Ok") : msg;
        FSendAnswered = true;
        // The authority answers again: the invoices left pending go now, not a retry
        // interval later. (One left pending by this clearance was handed to the sender.)
        if (!TestMode && !pending)
            QueueZatcaBackgroundSend(DbEngine());
    };
    if (TAbstractDbEngine *e = DbEngine())
        e->AfterCommit(this, work);
    else
        work();
}

QString TEgsDocIntegration::TakeSendAnswer(bool &Ok)
{
    Ok = FLastSendOk;
    if (!FSendAnswered)
        return QString();
    FSendAnswered = false;
    return FLastSendMessage;
}

bool TEgsDocIntegration::CheckCompliance(QString &Msg)
{
    TSalePurchDoc *old = FZatcaInvoice->Doc();
    FZatcaInvoice->SetDoc(dynamic_cast<TSalePurchDoc *>(FDoc));
    FZatcaInvoice->SetSendEngine(DbEngine());
    bool ok = false;
    try {
        ok = FZatcaInvoice->ZatcaCheckCompliance(Msg);
    } catch (...) {
        FZatcaInvoice->SetDoc(old);
        throw;
    }
    FZatcaInvoice->SetDoc(old);
    return ok;
}

bool TEgsDocIntegration::ReportingOrClearance(QString &Msg)
{
    FZatcaInvoice->RefreshUnit(DbEngine());
    if (FZatcaInvoice->GetTestMode())
        return CheckCompliance(Msg);
    if (!FDoc || FDoc->DocId() == 0) {
        Msg = saveFirstText();
        return false;
    }
    FZatcaInvoice->SetSendEngine(DbEngine());
    return FZatcaInvoice->SendStored(FDoc->DocId(), Msg);
}

// ---- TDocZatcaSender -------------------------------------------------------------------------

TDocZatcaSender::TDocZatcaSender() : FZatcaInvoice(std::make_unique<TZatcaInvoice>()) {}

TDocZatcaSender::~TDocZatcaSender() = default;

bool TDocZatcaSender::SendDoc(QString &Message, qint64 DocId)
{
    Message.clear();
    FZatcaInvoice->SetDoc(nullptr);
    FZatcaInvoice->RefreshUnit(FZatcaInvoice->SendEngine());
    if (FZatcaInvoice->UnitPaused()) {
        Message = ZatcaPausedText();
        return false;
    }
    TDbObject db(FZatcaInvoice->SendEngine());
    const QVariant stored =
        db.GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices WHERE DocId=%1").arg(DocId));
    if (!stored.isValid()) {
        Message = storedUnreadableText();
        return false;
    }
    // A document saved without its e-invoice (in test mode, or before the workstation had
    // its unit) is loaded and gets it now: checked in test mode, else stored in the chain.
    if (stored.toLongLong() == 0 || FZatcaInvoice->GetTestMode())
        return sendFromDocument(Message, DocId);
    return FZatcaInvoice->SendStored(DocId, Message);
}

bool TDocZatcaSender::sendFromDocument(QString &Message, qint64 DocId)
{
    const bool stored = storeFromDocument(Message, DocId);
    // In test mode that was the compliance check, all there is to do.
    if (!stored || FZatcaInvoice->GetTestMode())
        return stored;
    return FZatcaInvoice->SendStored(DocId, Message);
}

bool TDocZatcaSender::storeFromDocument(QString &Message, qint64 DocId, bool *Unreadable)
{
    if (Unreadable)
        *Unreadable = false;
    TDbObject db(FZatcaInvoice->SendEngine());
    TAbstractDbEngine *engine = db.DbEngine();
    const int type = db.GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1 AND MainType=3").arg(DocId))
                         .toInt();
    // No such sale in this database (the read itself answered): it cannot be read here at all.
    if (Unreadable)
        *Unreadable = type <= 0 && engine && db.ErrorNo() == 0;
    std::unique_ptr<TSaleModule> m;
    if (type > 0 && engine) {
        m = MakeModule<TSaleModule>(qint16(type), engine);
        if (!m->DocLoad(DocId) || !m->Doc())
            m.reset();
    }
    if (!m) {
        Message = docUnreadableText();
        return false;
    }
    FZatcaInvoice->SetDoc(m->Doc());
    struct Forget
    {
        TZatcaInvoice *Z;
        ~Forget() { Z->SetDoc(nullptr); }
    } forget{FZatcaInvoice.get()};
    if (FZatcaInvoice->GetTestMode())
        return FZatcaInvoice->ZatcaCheckCompliance(Message);
    TTransactionGuard guard(engine);
    if (!guard.Ok() || !FZatcaInvoice->StorePendingInChain(DocId, Message) || !guard.Commit()) {
        if (Message.isEmpty())
            Message = notStoredText(db);
        return false;
    }
    return true;
}

int TDocZatcaSender::StoreKept(int Max, QSet<qint64> *Unreadable)
{
    FZatcaInvoice->SetDoc(nullptr);
    FZatcaInvoice->RefreshUnit(FZatcaInvoice->SendEngine());
    if (FZatcaInvoice->UnitPaused() || FZatcaInvoice->GetTestMode())
        return 0;
    TDbObject db(FZatcaInvoice->SendEngine());
    // A kept sale stays on the list while its e-invoice waits to be sent (the background
    // sender then clears a standard one without waiting for a till's first try); once it was
    // accepted or refused (sent from the window of documents not sent too), it is off.
    if (db.ExecuteSimpleQuery(SFormat(QStringLiteral("DELETE k FROM zatca_egs_kept AS k INNER JOIN doc_tax_invoices AS t "
                                                     "ON t.DocId = k.DocId WHERE (k.EgsId=$E) AND (t.State <> $P)"),
                                      QStringLiteral("$E,$P"), {FZatcaInvoice->EgsDb()->Idx(), int(zssPending)}))
        < 0)
        return 0;
    auto rs = db.CreateRecordSet(SFormat(QStringLiteral("SELECT k.DocId FROM zatca_egs_kept AS k LEFT JOIN "
                                                        "doc_tax_invoices AS t ON t.DocId = k.DocId WHERE (k.EgsId=$E) "
                                                        "AND (t.DocId IS NULL) ORDER BY k.DocId"),
                                         QStringLiteral("$E"), {FZatcaInvoice->EgsDb()->Idx()}));
    QList<qint64> kept;
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        kept << rs->GetFieldValue(0).toLongLong();
    rs.reset();
    int stored = 0;
    for (qint64 id : std::as_const(kept)) {
        if (stored >= Max)
            break;
        // Read once and found unreadable: not tried at every pass.
        if (Unreadable && Unreadable->contains(id))
            continue;
        QString msg;
        bool unreadable = false;
        if (storeFromDocument(msg, id, &unreadable))
            ++stored;
        else if (unreadable && Unreadable)
            Unreadable->insert(id);
        else
            db.LogErrorText(QStringLiteral("TDocZatcaSender.StoreKept"), seZatcaNotStored, msg);
    }
    return stored;
}

int TDocZatcaSender::SendAllPending(TZatcaSendMode Mode, int *Left, const std::function<bool()> &Stopped)
{
    if (Left)
        *Left = 0;
    FZatcaInvoice->RefreshUnit(FZatcaInvoice->SendEngine());
    if (FZatcaInvoice->UnitPaused())
        return 0;
    TDbObject db(FZatcaInvoice->SendEngine());
    auto rs = db.CreateRecordSet(SFormat(QStringLiteral("SELECT DocId FROM doc_tax_invoices WHERE EgsId=$E AND "
                                                        "Phase=$P AND State=0 ORDER BY Icv"),
                                         QStringLiteral("$E,$P"), {FZatcaInvoice->EgsDb()->Idx(), FZatcaInvoice->ZPhase()}));
    int accepted = 0;
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r) {
        if (Stopped && Stopped()) {
            // The rest stay pending for the next run.
            if (Left)
                ++*Left;
            break;
        }
        QString msg;
        bool pending = false;
        FZatcaInvoice->SetDoc(nullptr);
        if (FZatcaInvoice->SendStored(rs->GetFieldValue(0).toLongLong(), msg, Mode, &pending))
            ++accepted;
        else if (pending && Left)
            ++*Left;
    }
    return accepted;
}

namespace {

// The seller's name and VAT number (tags 1 and 2) of a stored QR payload.
void qrSeller(const QString &Qr, QString &Name, QString &Vat)
{
    const QByteArray bytes = QByteArray::fromBase64(Qr.toLatin1());
    for (int i = 0; i + 2 <= bytes.size();) {
        const int tag = quint8(bytes[i]), len = quint8(bytes[i + 1]);
        if (i + 2 + len > bytes.size())
            return;
        if (tag == 1)
            Name = QString::fromUtf8(bytes.mid(i + 2, len));
        else if (tag == 2)
            Vat = QString::fromUtf8(bytes.mid(i + 2, len));
        i += 2 + len;
    }
}

} // namespace

TInvoicePrintFacts ZatcaPrintFacts(TSalePurchDoc *Doc)
{
    TInvoicePrintFacts f;
    // Only documents that move the customer's balance carry e-invoices.
    if (!Doc || Doc->MainType() != 3 || !Doc->TypeData() || Doc->TypeData()->CustEffect() == deNone)
        return f;
    f.Standard = !GetIsSimplefiedInv(Doc);
    TDbObject db(Doc->DbEngine());
    if (Doc->DocId() > 0) {
        auto rs = db.CreateRecordSet(
            SFormat(QStringLiteral("SELECT State, InvQr FROM doc_tax_invoices WHERE DocId=$D"), QStringLiteral("$D"),
                    {Doc->DocId()}));
        if (rs && rs->RowCount() > 0 && rs->MoveTo(0)) {
            f.EInvoiced = true;
            f.State = rs->GetFieldValue(0).toInt();
            const QString qr = rs->GetFieldValue(1).toString();
            // A refused e-invoice's signed QR is no valid invoice's: the plain one prints.
            if (f.State != zssRefused)
                f.SignedQr = qr;
            qrSeller(qr, f.SellerName, f.SellerVat);
            return f;
        }
    }
    // None stored: the unit that signs the branch's invoices names the seller, and the
    // branch's invoices are e-invoices.
    const quint32 branch = Doc->DocBranchId();
    TEgsUnitEdit *own = GetEGS_Machine();
    if (own && quint32(own->GetBranchId()) == branch) {
        f.EInvoiced = true;
        f.SellerName = own->GetValueS(TEgsUnit::VAT_name);
        f.SellerVat = own->GetValueS(TEgsUnit::VAT_number);
        return f;
    }
    auto rs = db.CreateRecordSet(SFormat(QStringLiteral("SELECT UnitData FROM zatca_egs_data WHERE BranchId=$B "
                                                        "ORDER BY Idx LIMIT 1"),
                                         QStringLiteral("$B"), {branch}));
    if (rs && rs->RowCount() > 0 && rs->MoveTo(0)) {
        TEgsUnit unit;
        unit.DecodeData(rs->GetFieldValue(0).toString());
        f.EInvoiced = true;
        f.SellerName = unit.GetValueS(TEgsUnit::VAT_name);
        f.SellerVat = unit.GetValueS(TEgsUnit::VAT_number);
    }
    return f;
}

void RegisterZatcaDocIntegration()
{
    SaleZatcaHooks::FMachineCanUseZatca = [] { return TEgsDocIntegration::MachineCanUseZatca(); };
    SaleZatcaHooks::FCreateZatcaIntegration = [](TSaleDoc *Doc) -> std::unique_ptr<TZatcaDocIntegration> {
        return std::make_unique<TEgsDocIntegration>(Doc);
    };
    InvoicePrintFactsSlot() = [](TSalePurchDoc *Doc) { return ZatcaPrintFacts(Doc); };
}
