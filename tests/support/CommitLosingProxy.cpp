/*
 * Relays connections between a client and a MySQL-protocol server on the loopback address, and can
 * spoil one chosen statement on the way. An acceptor thread gives each connection a relay thread,
 * which passes the server's bytes on unchanged but cuts the client's into packets, so that each
 * can be compared with the awaited statement. The first match sets the mode back to Relay and then
 * carries out the armed fault. The test's thread steers the relays through atomics and, for the
 * texts, under FLock. A pipe written once by the destructor wakes every waiting thread.
 */
#include "support/CommitLosingProxy.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace testdb {

namespace {

// send may take only part of the data, so it is repeated for the rest. MSG_NOSIGNAL turns a closed
// peer into a false result; without it SIGPIPE could end the whole test process.
bool sendAll(int Fd, const char *Data, size_t Len)
{
    while (Len > 0) {
        const ssize_t n = ::send(Fd, Data, Len, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        Data += n;
        Len -= size_t(n);
    }
    return true;
}

// A client packet of the server protocol that carries the statement COMMIT (a COM_QUERY
// with that text, in any case, spaces around it allowed), or one that begins with Start.
bool isCommit(const std::string &Packet, const std::string &Start)
{
    // A packet is three length bytes, a sequence number and the payload, whose first byte, at
    // index 4, is the command; 0x03 is COM_QUERY. Fewer than 5 bytes means an empty payload.
    if (Packet.size() < 5 || Packet[4] != 0x03)
        return false;
    std::string text = Packet.substr(5);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    text = text.substr(i);
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Without Start the whole text must match: " commit " does, "COMMIT WORK" does not.
    if (Start.empty())
        return text == "COMMIT";
    std::string start = Start;
    for (char &c : start)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // A prefix is enough: Start "update t" takes "UPDATE t SET a=1". Start is not trimmed, so it
    // must not begin with a space.
    return text.compare(0, start.size(), start) == 0;
}

// The server's error packet answering the client's packet of sequence number Seq.
std::string errorPacket(uint8_t Seq, int ErrNo, const std::string &SqlState, const std::string &Message)
{
    std::string body;
    body += char(0xFF);
    // The number goes low byte first: 1213 is 0x04BD and is sent as BD 04.
    body += char(ErrNo & 0xFF);
    body += char((ErrNo >> 8) & 0xFF);
    body += '#';
    // The SQL state is always five characters, a short one being filled with zeros: "HY" becomes
    // "HY000".
    body += (SqlState + "00000").substr(0, 5);
    body += Message;
    std::string packet;
    packet += char(body.size() & 0xFF);
    packet += char((body.size() >> 8) & 0xFF);
    packet += char((body.size() >> 16) & 0xFF);
    // The client expects the next number after its own packet: a query sent as 0 is answered with
    // 1, and 255 wraps to 0.
    packet += char(Seq + 1);
    return packet + body;
}

} // namespace

// Reads one whole packet of the server (the answer to the statement just sent); false when
// the server closed first or the proxy stops.
bool CommitLosingProxy::awaitAnswer(int Server)
{
    std::string got;
    char buf[4096];
    while (!FStop) {
        // The length is known only from the first three bytes; a payload of 7 needs 11 bytes in
        // all. What is read here is dropped and never reaches the client.
        if (got.size() >= 4) {
            const size_t len =
                size_t(uint8_t(got[0])) | size_t(uint8_t(got[1])) << 8 | size_t(uint8_t(got[2])) << 16;
            if (got.size() >= 4 + len)
                return true;
        }
        pollfd p[2] = {{Server, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || p[1].revents)
            return false;
        const ssize_t n = ::recv(Server, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        got.append(buf, size_t(n));
    }
    return false;
}

void CommitLosingProxy::SetRefusal(int ErrNo, const std::string &SqlState, const std::string &Message)
{
    // The three values change under one lock, so a relay building its answer cannot mix an old
    // number with a new text.
    std::lock_guard<std::mutex> g(FLock);
    FRefusalNo = ErrNo;
    FRefusalState = SqlState;
    FRefusalText = Message;
}

void CommitLosingProxy::SetStatement(const std::string &Start)
{
    // Relays copy the text for each packet they check while armed. Set it before Arm, or a COMMIT
    // in between could be taken instead.
    std::lock_guard<std::mutex> g(FLock);
    FStart = Start;
}

CommitLosingProxy::CommitLosingProxy(int ServerPort) : FServerPort(ServerPort)
{
    // Each early return leaves FPort at 0 and starts no thread; the destructor closes whatever was
    // opened.
    if (::pipe(FWake) != 0)
        return;
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0)
        return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname then reads back.
    a.sin_port = 0;
    socklen_t len = sizeof(a);
    if (::bind(FListen, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0 || ::listen(FListen, 16) != 0
        || ::getsockname(FListen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return;
    FPort = ntohs(a.sin_port);
    // Started last, since the thread uses FListen and FWake. Clients that connect earlier wait in
    // the listen queue.
    FAcceptor = std::thread([this] { acceptLoop(); });
}

CommitLosingProxy::~CommitLosingProxy()
{
    // Set before the byte is written, so that a thread woken by it finds the flag. The byte is
    // never read: the pipe stays readable and wakes every poll, not just one.
    FStop = true;
    if (FWake[1] >= 0) {
        const char c = 0;
        (void)!::write(FWake[1], &c, 1);
    }
    // The acceptor is joined first; after that no new relay can be added to FRelays.
    if (FAcceptor.joinable())
        FAcceptor.join();
    std::vector<std::thread> relays;
    {
        std::lock_guard<std::mutex> g(FLock);
        // The threads are taken out so that they are joined without the lock: a relay may still
        // need FLock to finish.
        relays.swap(FRelays);
    }
    for (std::thread &t : relays)
        t.join();
    // The descriptors are closed only now, when no thread polls them any more.
    if (FListen >= 0)
        ::close(FListen);
    for (int fd : FWake)
        if (fd >= 0)
            ::close(fd);
}

void CommitLosingProxy::acceptLoop()
{
    while (!FStop) {
        pollfd p[2] = {{FListen, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            continue;
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int client = ::accept(FListen, nullptr, nullptr);
        if (client < 0)
            continue;
        // The client's connection succeeds and is then closed, so it sees a lost connection rather
        // than a refused one.
        if (FRefuseNew) {
            ::close(client);
            continue;
        }
        std::lock_guard<std::mutex> g(FLock);
        // A relay that has ended stays in the list until the destructor joins it.
        FRelays.emplace_back([this, client] { relay(client); });
    }
}

void CommitLosingProxy::relay(int Client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is read once per connection, so SetServerPort does not move those already open.
    a.sin_port = htons(uint16_t(FServerPort));
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0) {
        if (server >= 0)
            ::close(server);
        ::close(Client);
        return;
    }
    // What the client sent, cut into whole packets before it goes on (a COMMIT is known
    // only from a whole one).
    std::string pending;
    char buf[65536];
    bool open = true;
    while (open && !FStop) {
        pollfd p[3] = {{Client, POLLIN, 0}, {server, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (::poll(p, 3, -1) < 0)
            continue;
        if (p[2].revents)
            break;
        // The server's bytes need no cutting, since only the client's statements are looked at.
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buf, sizeof(buf), 0);
            if (n <= 0 || !sendAll(Client, buf, size_t(n)))
                break;
        }
        if (p[0].revents) {
            const ssize_t n = ::recv(Client, buf, sizeof(buf), 0);
            // Leaves with open still true, so the reading at the end is skipped and both sockets
            // are closed directly.
            if (n <= 0)
                break;
            pending.append(buf, size_t(n));
            // One read may bring several packets or a part of one; an incomplete rest stays in
            // pending for the next read.
            while (open && pending.size() >= 4) {
                const size_t len = size_t(uint8_t(pending[0])) | size_t(uint8_t(pending[1])) << 8
                                   | size_t(uint8_t(pending[2])) << 16;
                if (pending.size() < 4 + len)
                    break;
                const std::string packet = pending.substr(0, 4 + len);
                pending.erase(0, 4 + len);
                // Taken once per packet, so that an Arm from the test's thread cannot change the
                // mode between the checks below.
                const int mode = FMode;
                std::string start;
                if (mode != Relay) {
                    std::lock_guard<std::mutex> g(FLock);
                    start = FStart;
                }
                if (mode == RefuseCommit && isCommit(packet, start)) {
                    // Disarmed before FFired is set: a test that sees Fired and arms again does
                    // not have its new mode overwritten. The ROLLBACK that follows is simply
                    // relayed.
                    FMode = Relay;
                    std::string answer;
                    {
                        std::lock_guard<std::mutex> g(FLock);
                        answer = errorPacket(uint8_t(packet[3]), FRefusalNo, FRefusalState, FRefusalText);
                    }
                    FFired = true;
                    if (!sendAll(Client, answer.data(), answer.size()))
                        open = false;
                    // The packet is not forwarded, but the connection stays open and the packets
                    // behind it are handled as usual.
                    continue;
                }
                if (mode == DropAnswerToCommit && isCommit(packet, start)) {
                    FMode = Relay;
                    if (sendAll(server, packet.data(), packet.size()))
                        awaitAnswer(server);
                    // Set after the wait, so Fired does not become true while the server's answer
                    // is still awaited, and before the shutdown the client can notice.
                    FFired = true;
                    ::shutdown(Client, SHUT_RDWR);
                    open = false;
                    break;
                }
                if (mode != Relay && isCommit(packet, start)) {
                    FMode = Relay;
                    // The server gets the whole COMMIT (or not) and then the end of the
                    // stream; its answer goes nowhere.
                    if (mode == DropAfterCommit)
                        sendAll(server, packet.data(), packet.size());
                    // Told before the client can see its connection go.
                    FFired = true;
                    ::shutdown(server, SHUT_WR);
                    ::shutdown(Client, SHUT_RDWR);
                    open = false;
                    break;
                }
                if (!sendAll(server, packet.data(), packet.size()))
                    open = false;
            }
        }
    }
    if (!open) {
        // Reads what the server still says (the answer to the COMMIT) until it closes, so
        // that the connection ends with an orderly close rather than a reset.
        while (!FStop) {
            pollfd p[2] = {{server, POLLIN, 0}, {FWake[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 || p[1].revents)
                break;
            if (::recv(server, buf, sizeof(buf), 0) <= 0)
                break;
        }
    }
    ::close(server);
    ::close(Client);
}

} // namespace testdb
