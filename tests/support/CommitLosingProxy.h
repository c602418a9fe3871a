#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testdb {

// A TCP relay on 127.0.0.1 between a test's engine and the test server that can lose the
// answer to a COMMIT, as a network that fails at that moment or a killed session would.
// Armed with DropAfterCommit it forwards the next COMMIT and closes the connection at
// once: the server commits, the client never hears. With DropBeforeCommit it closes the
// connection instead of forwarding it: the server rolls the work back. Either is done
// once; later connections are relayed as before, unless RefuseNew is set (the server can
// then not be asked again until it is cleared). DropAnswerToCommit forwards the COMMIT,
// waits for the server's answer and closes the connection instead of passing it on: the
// work is committed (on a cluster, certified and sent to every node) before the client
// knows its connection is gone. SetServerPort sends later connections to another server,
// as an address that moves to another node does. With RefuseCommit it answers the COMMIT
// itself with the error set by SetRefusal, as a server that found a deadlock or waited too
// long for a lock at that moment: the server never gets it, and the client's ROLLBACK that
// follows goes through.
class CommitLosingProxy
{
public:
    enum Mode { Relay, DropAfterCommit, DropBeforeCommit, RefuseCommit, DropAnswerToCommit };

    explicit CommitLosingProxy(int ServerPort);
    ~CommitLosingProxy();
    CommitLosingProxy(const CommitLosingProxy &) = delete;
    CommitLosingProxy &operator=(const CommitLosingProxy &) = delete;

    // The port to connect to; 0 when the relay could not listen.
    int Port() const { return FPort; }
    void Arm(Mode M)
    {
        FFired = false;
        FMode = M;
    }
    // The statement the armed drop waits for: one whose text begins with Start (in any
    // case); empty, COMMIT itself (the first).
    void SetStatement(const std::string &Start);
    // The drop armed last has happened.
    bool Fired() const { return FFired; }
    void SetRefuseNew(bool Value) { FRefuseNew = Value; }
    void SetServerPort(int Port) { FServerPort = Port; }
    // The error RefuseCommit answers with: the server's number, SQL state and words.
    void SetRefusal(int ErrNo, const std::string &SqlState, const std::string &Message);

private:
    void acceptLoop();
    void relay(int Client);
    bool awaitAnswer(int Server);

    std::atomic<int> FServerPort;
    int FListen = -1;
    int FPort = 0;
    int FWake[2] = {-1, -1};
    std::atomic<int> FMode{Relay};
    std::atomic<bool> FFired{false};
    std::atomic<bool> FRefuseNew{false};
    std::atomic<bool> FStop{false};
    std::thread FAcceptor;
    std::mutex FLock;
    std::string FStart;
    int FRefusalNo = 1213;
    std::string FRefusalState = "40001";
    std::string FRefusalText = "Deadlock found when trying to get lock; try restarting transaction";
    std::vector<std::thread> FRelays;
};

} // namespace testdb
