#pragma once

// The background sender of simplified e-invoices: one thread of its own, on a database
// connection of its own, sending the unit's pending simplified invoices in counter order.
//
// A save stores its invoice pending and, after COMMIT, wakes the sender; the save never
// waits for the tax authority. An invoice that got no answer stays pending and goes again
// at the next wake (or after the retry interval), before the invoices after it; one the
// authority refused is not sent again (the not-sent documents window lists it).

#include <QString>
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
    // Lets the invoice under way finish, then ends the thread and closes its connection.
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
    quint64 FAsked = 0, FServed = 0;
    bool FStop = false, FRunning = false, FLeftPending = false;
    int FAccepted = 0;
    int FRetryMs = 60000;
};

// The program's one background sender.
TZatcaBackgroundSender &ZatcaBackgroundSender();
// Hands the unit's new simplified invoices to the background sender, started at first use
// on a connection made like Source's. False when it cannot run (the caller sends itself).
bool QueueZatcaBackgroundSend(TAbstractDbEngine *Source);
// Ends the background sender (the end of the run, a change of unit or company).
void StopZatcaBackgroundSender();
