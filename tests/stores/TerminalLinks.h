#pragma once

// Data terminals for the windows that read rows from a serial port: one that answers from a
// script, and a real serial port on a pseudo terminal whose other side the test holds.

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "stores/forms/ImportInvCSV.h"

namespace storetest {

// A data terminal that answers with prepared bytes and records what it was sent.
struct TTerminal
{
    QByteArray Answers;
    QByteArray Written;
    QString Port;
    int Speed = 0;
    bool RefuseState = false;
    bool Closed = false;
};

class TFakeLink : public TCommLink
{
public:
    explicit TFakeLink(TTerminal *T) : F(T) {}
    bool Open(const QString &Port) override
    {
        F->Port = Port;
        return true;
    }
    bool SetState(int Speed, QChar, int, int) override
    {
        F->Speed = Speed;
        return !F->RefuseState;
    }
    bool SetTimeouts(int, int, int) override { return true; }
    bool Write(const QByteArray &Data) override
    {
        F->Written += Data;
        return true;
    }
    // Nothing left to read is a read that timed out.
    bool ReadByte(char &Byte) override
    {
        if (F->Answers.isEmpty())
            return false;
        Byte = F->Answers.at(0);
        F->Answers.remove(0, 1);
        return true;
    }
    void Close() override { F->Closed = true; }

private:
    TTerminal *F;
};

// The window's side is the real serial port on the slave of a pseudo terminal; the answers
// wait on the master once the port is set up.
class TPtyLink : public TCommLink
{
public:
    TPtyLink(int Master, QString Slave, QByteArray Answers)
        : FMaster(Master), FSlave(std::move(Slave)), FAnswers(std::move(Answers))
    {
    }
    bool Open(const QString &) override { return FReal->Open(FSlave); }
    bool SetState(int Speed, QChar Parity, int DataBits, int StopBits) override
    {
        return FReal->SetState(Speed, Parity, DataBits, StopBits);
    }
    bool SetTimeouts(int Interval, int PerByte, int Constant) override
    {
        const bool ok = FReal->SetTimeouts(Interval, PerByte, Constant);
        EXPECT_EQ(::write(FMaster, FAnswers.constData(), size_t(FAnswers.size())), FAnswers.size());
        return ok;
    }
    bool Write(const QByteArray &Data) override { return FReal->Write(Data); }
    bool ReadByte(char &Byte) override { return FReal->ReadByte(Byte); }
    void Close() override { FReal->Close(); }

private:
    std::unique_ptr<TCommLink> FReal = MakeSerialCommLink();
    int FMaster;
    QString FSlave;
    QByteArray FAnswers;
};

// What the window sent, as the terminal on the master side received it. The terminal hands
// it over a little after the write, so this collects until Size bytes are there or nothing
// more comes.
inline QByteArray ReceivedByTerminal(int Master, int Size)
{
    QByteArray got;
    while (got.size() < Size) {
        pollfd p{Master, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            break;
        char buf[64];
        const ssize_t n = ::read(Master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    return got;
}

} // namespace storetest
