#include "einvoice/ZatcaBackgroundSender.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include <QCoreApplication>
#include <QStringList>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/EngineMySql.h"

TZatcaBackgroundSender::TZatcaBackgroundSender() = default;

TZatcaBackgroundSender::~TZatcaBackgroundSender() { Stop(); }

bool TZatcaBackgroundSender::Start(TAbstractDbEngine *Source, QString &Message)
{
    if (Running())
        return true;
    Stop();
    auto *mysql = dynamic_cast<TEngineMySql *>(Source);
    if (!mysql || !Source->Connected()) {
        Message = QStringLiteral("No database connection.");
        return false;
    }
    std::unique_ptr<TDocZatcaSender> sender;
    auto engine = std::make_unique<TEngineMySql>();
    try {
        // The unit is read here, on the caller's connection; the debug settings too.
        Zatca_InitiateDebug();
        sender = std::make_unique<TDocZatcaSender>();
        engine->Assign(Source);
    } catch (const std::exception &e) {
        Message = QString::fromUtf8(e.what());
        return false;
    }
    // The connection of the thread answers to nobody on the screen: its errors stay on it.
    engine->OnExecuteQuery = nullptr;
    engine->OnQueryDone = nullptr;
    engine->OnSatrtResolve = nullptr;
    engine->OnQueryResolve = nullptr;
    engine->OnError = nullptr;
    engine->OnLogNotify = nullptr;
    engine->StateChange = nullptr;
    if (!engine->Connected() || engine->CurrentDb() != Source->CurrentDb()) {
        Message = QStringLiteral("No database connection.");
        return false;
    }
    sender->ZatcaInvoice()->SetSendEngine(engine.get());
    sender->ZatcaInvoice()->SetAbortCheck([this] { return FStopNow.load(); });
    FStopNow = false;
    std::lock_guard<std::mutex> g(FLock);
    FEngine = std::move(engine);
    FSender = std::move(sender);
    FStop = false;
    FLeftPending = false;
    FAsked = FServed = 0;
    FAccepted = 0;
    FRunning = true;
    FThread = std::thread(&TZatcaBackgroundSender::run, this);
    return true;
}

void TZatcaBackgroundSender::Wake()
{
    std::lock_guard<std::mutex> g(FLock);
    if (!FRunning)
        return;
    ++FAsked;
    FWake.notify_all();
}

void TZatcaBackgroundSender::NotePending()
{
    std::lock_guard<std::mutex> g(FLock);
    if (!FRunning)
        return;
    ++FNoted;
    FLeftPending = true;
}

void TZatcaBackgroundSender::Stop()
{
    {
        std::lock_guard<std::mutex> g(FLock);
        FStop = true;
        FStopNow = true;
        FWake.notify_all();
    }
    if (FThread.joinable())
        FThread.join();
    std::lock_guard<std::mutex> g(FLock);
    FRunning = false;
    FSender.reset();
    FEngine.reset();
    FIdle.notify_all();
}

bool TZatcaBackgroundSender::Running() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FRunning;
}

bool TZatcaBackgroundSender::WaitIdle(int TimeoutMs)
{
    std::unique_lock<std::mutex> lk(FLock);
    const quint64 target = FAsked;
    return FIdle.wait_for(lk, std::chrono::milliseconds(TimeoutMs),
                          [&] { return !FRunning || FServed >= target; });
}

int TZatcaBackgroundSender::Accepted() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FAccepted;
}

void TZatcaBackgroundSender::SetRetryMs(int Value)
{
    std::lock_guard<std::mutex> g(FLock);
    FRetryMs = Value;
    FWake.notify_all();
}

void TZatcaBackgroundSender::run()
{
    std::unique_lock<std::mutex> lk(FLock);
    for (;;) {
        // The retry interval is read again at every wake: a new one counts from the end of
        // the last pass.
        const auto since = std::chrono::steady_clock::now();
        auto due = [&] { return since + std::chrono::milliseconds(FRetryMs); };
        while (!FStop && FAsked <= FServed && std::chrono::steady_clock::now() < due())
            FWake.wait_until(lk, due());
        if (FStop)
            break;
        const bool asked = FAsked > FServed;
        if (!asked && !FLeftPending)
            continue;
        const quint64 target = FAsked, noted = FNoted;
        lk.unlock();
        int accepted = 0, left = 0;
        try {
            // A connection lost since the last pass is made again here.
            if (FEngine->Ping())
                accepted = FSender->SendAllPending(zsmBackground, &left, [this] { return FStopNow.load(); });
            else
                left = 1;
        } catch (...) {
            // Nothing may leave the thread; the invoices stay pending for the next pass.
            left = 1;
        }
        lk.lock();
        FAccepted += accepted;
        // An invoice another sender left pending meanwhile is still due.
        FLeftPending = left > 0 || FNoted != noted;
        FServed = target;
        FIdle.notify_all();
    }
}

TZatcaBackgroundSender &ZatcaBackgroundSender()
{
    static TZatcaBackgroundSender sender;
    return sender;
}

bool QueueZatcaBackgroundSend(TAbstractDbEngine *Source)
{
    TZatcaBackgroundSender &s = ZatcaBackgroundSender();
    if (!s.Running()) {
        QString msg;
        if (!s.Start(Source, msg))
            return false;
    }
    s.Wake();
    return true;
}

bool NoteZatcaPendingSend(TAbstractDbEngine *Source)
{
    TZatcaBackgroundSender &s = ZatcaBackgroundSender();
    if (!s.Running()) {
        QString msg;
        if (!s.Start(Source, msg))
            return false;
    }
    s.NotePending();
    return true;
}

void StopZatcaBackgroundSender() { ZatcaBackgroundSender().Stop(); }

TZatcaSendTimer::TZatcaSendTimer(QObject *Parent) : QObject(Parent)
{
    FTimer.setInterval(IntervalMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { Pass(); });
}

bool TZatcaSendTimer::Pass()
{
    // Only for a logged-in user on a connection at rest: not while a save is under way, a
    // message is up or the connection is being made again.
    TAbstractDbEngine *engine = WorkDbEngine;
    if (!engine || !engine->Connected() || engine->InTransaction() || !AppBaseHelper ||
        AppBaseHelper->WorkUser().UserId == 0 || (DataModule1 && DataModule1->TimerWorkWaits()))
        return false;
    TellZatcaRefusals();
    TEgsUnitEdit *unit = GetEGS_Machine();
    if (!unit || !unit->Settings().GetAutoSend() || unit->Settings().GetPaused() || unit->Settings().GetTestMode())
        return false;
    TDbObject db(engine);
    // The sales the unit kept while it was suspended get their e-invoices first, in the order
    // they were saved: made here, on the program's thread that reads documents, a few at a
    // pass so that the windows stay responsive; the background sender sends them (and the
    // list forgets them once they are answered).
    const QVariant kept = db.GetValue(SFormat(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_kept WHERE EgsId=$E"),
                                              QStringLiteral("$E"), {unit->Idx()}));
    QSet<qint64> &unreadable = FUnreadable[engine->CurrentDb() + QLatin1Char(':') + QString::number(unit->Idx())];
    // Those it cannot read are counted, not read again.
    if (kept.isValid() && kept.toLongLong() > unreadable.size()) {
        const QSet<qint64> before = unreadable;
        try {
            TDocZatcaSender sender;
            sender.ZatcaInvoice()->SetSendEngine(engine);
            sender.StoreKept(KeptPerPass, &unreadable);
        } catch (const std::exception &) {
            // No unit to make them with after all: they stay kept.
        }
        if (unreadable.size() > before.size()) {
            QList<qint64> found = (unreadable - before).values();
            std::sort(found.begin(), found.end());
            QStringList ids;
            for (qint64 id : std::as_const(found))
                ids << QString::number(id);
            AppBaseHelper->LogMsg(QStringLiteral("TZatcaSendTimer.Pass"),
                                  QStringLiteral("%1 sales kept for the e-invoicing unit %2 are not in this database and "
                                                 "are left as they are (documents %3)")
                                      .arg(QString::number(found.size()), QString::number(unit->Idx()),
                                           ids.join(QStringLiteral(", "))));
        }
    }
    const QVariant pending = db.GetValue(SFormat(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices WHERE EgsId=$E "
                                                               "AND Phase=$P AND State=$S"),
                                                QStringLiteral("$E,$P,$S"),
                                                {unit->Idx(), unit->Settings().GetWorkPhase(), int(zssPending)}));
    if (!pending.isValid() || pending.toLongLong() == 0)
        return false;
    return QueueZatcaBackgroundSend(engine);
}

int TZatcaSendTimer::KeptUnreadable() const
{
    int n = 0;
    for (const QSet<qint64> &ids : FUnreadable)
        n += int(ids.size());
    return n;
}

void StartZatcaSendTimer()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    for (QObject *c : app->children())
        if (dynamic_cast<TZatcaSendTimer *>(c))
            return;
    auto *timer = new TZatcaSendTimer(app);
    timer->Timer().start();
}
