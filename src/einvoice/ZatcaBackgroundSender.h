#pragma once

// The background sender of e-invoices: one thread of its own, on a database connection of
// its own, sending the unit's pending invoices in counter order: every simplified one, and
// a standard one that its till has tried to clear once without an answer.
//
// A save stores its invoice pending and, after COMMIT, wakes the sender; a simplified
// invoice's save never waits for the tax authority, a standard one's waits only for its own
// clearance. An invoice that got no answer (or a fault of the authority) stays pending and
// goes again at the next wake (or after the retry interval), before the invoices after it;
// one the authority refused is not sent again (the not-sent documents window lists it).
//
// Stopping never waits for the authority: the pass ends before the next invoice and the
// request under way is given up within about a second; its invoice stays pending.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class TAbstractDbEngine;
class TDocZatcaSender;

class TZatcaBackgroundSender
{
public:
    TZatcaBackgroundSender();
    ~TZatcaBackgroundSender();
    TZatcaBackgroundSender(const TZatcaBackgroundSender &) = delete;
    TZatcaBackgroundSender &operator=(const TZatcaBackgroundSender &) = delete;

    // Starts the thread on a new connection to Source's server and database, for the
    // workstation's unit. False with a message when there is no unit or no connection.
    bool Start(TAbstractDbEngine *Source, QString &Message);
    // New invoices are waiting: the thread makes a pass over the pending ones.
    void Wake();
    // Another sender left an invoice pending: it is tried again after the retry interval
    // (or at the next wake), not at once.
    void NotePending();
    // Ends the pass before its next invoice and gives the request under way up (its invoice
    // stays pending), then ends the thread and closes its connection; returns within about
    // a second whatever the authority does.
    void Stop();
    bool Running() const;
    // Waits until every wake given so far has been followed by a whole pass; false when
    // the time ran out first.
    bool WaitIdle(int TimeoutMs);
    // Invoices accepted since the start.
    int Accepted() const;
    // Time after a pass that left invoices pending before the next one (no wake needed).
    void SetRetryMs(int Value);

private:
    void run();

    mutable std::mutex FLock;
    std::condition_variable FWake, FIdle;
    std::thread FThread;
    std::unique_ptr<TAbstractDbEngine> FEngine;
    std::unique_ptr<TDocZatcaSender> FSender;
    quint64 FAsked = 0, FServed = 0, FNoted = 0;
    bool FStop = false, FRunning = false, FLeftPending = false;
    // Read by the request under way (on the sender's thread) without the lock.
    std::atomic<bool> FStopNow{false};
    int FAccepted = 0;
    int FRetryMs = 60000;
};

// The program's one background sender.
TZatcaBackgroundSender &ZatcaBackgroundSender();
// Hands the unit's new simplified invoices to the background sender, started at first use
// on a connection made like Source's. False when it cannot run (the caller sends itself).
bool QueueZatcaBackgroundSend(TAbstractDbEngine *Source);
// Gives the background sender (started like that when it is not running) an invoice that
// another send left pending, for its next try.
bool NoteZatcaPendingSend(TAbstractDbEngine *Source);
// Ends the background sender (the end of the run, a change of unit or company).
void StopZatcaBackgroundSender();

// The sender's timed pass, on the program's thread: at every tick, while this workstation's
// unit sends automatically and is not suspended, the sales it kept while it was suspended
// get their e-invoices (in the order they were saved, at most KeptPerPass a tick), and the
// invoices left pending (those, and those the authority did not answer while no save has
// woken the sender since, as after a restart) are handed to the background sender, which
// sends them in counter order. The tick is the slot Pass; nothing is sent from the
// program's thread.
// A kept sale whose document this database does not hold (a year close of an older version
// carried the list whole into the next period) is skipped from then on, counted, and told
// once in the program's log. The pass also brings the main window's notice of refused
// e-invoices up to date (refusals of the other workstations too).
class TZatcaSendTimer : public QObject
{
public:
    explicit TZatcaSendTimer(QObject *Parent = nullptr);
    // One pass: true when pending invoices were handed to the background sender.
    bool Pass();
    QTimer &Timer() { return FTimer; }
    // The kept sales the passes found they cannot read.
    int KeptUnreadable() const;
    static constexpr int IntervalMs = 60000;
    // Kept sales given their e-invoices at one tick (each a document read and signed).
    static constexpr int KeptPerPass = 25;

private:
    QTimer FTimer;
    // By database and unit: a log-off into another company finds its own.
    QHash<QString, QSet<qint64>> FUnreadable;
};

// Starts the program's timed pass (once, at start).
void StartZatcaSendTimer();
