// A small RTMP server on 127.0.0.1 for the session layer's tests that need a
// peer doing a given thing at a given step: it plays the server's side of
// the handshake, connect, createStream and play, one thread per connection.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rtmp_test {

// Listens on a loopback port and runs each accepted connection through Script, which reads
// messages with Receive, recognises commands with Command and answers through Send with bodies
// built by the small encoders (Str, Num, Null, Obj, Status). The mode changes what happens after
// the connect answer or at play; the steps before are the same. A worker that has answered play
// parks on changed_ until EndStreams or the destructor wakes it. mutex_ guards quit_, playStop_
// and ends_, which test threads and workers share.
class ScriptedServer {
public:
    enum class Mode {
        kResetAfterConnect,  // answers connect, then resets the connection
        kPlay,               // takes the play request, sends two tags and waits for EndStreams
        kPlayNothing,        // takes the play request and never sends the stream
    };

    explicit ScriptedServer(Mode mode) : mode_(mode) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        // The port in addr is still zero, so the kernel picks a free one and getsockname reads it
        // back.
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
            listen(listen_, 16) != 0 ||
            getsockname(listen_, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
            // On failure no acceptor runs and port_ stays 0; the destructor copes with both a
            // missing thread and a missing socket.
            return;
        }
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~ScriptedServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        // The acceptor goes first because it appends to workers_: only after its join can the
        // vector be walked. A worker still reading from a silent client can delay the next joins
        // until its 10 s receive time-out.
        if (acceptor_.joinable()) acceptor_.join();
        for (auto &t : workers_) t.join();
        if (listen_ >= 0) close(listen_);
    }

    std::string Url(const std::string &name) const {
        return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live/" + name;
    }

    // Connections that got as far as connect.
    int connects() const { return connects_.load(); }

    // Ends every stream being played: with onStatus NetStream.Play.Stop and
    // then a close, or with the close alone.
    void EndStreams(bool playStop) {
        std::lock_guard<std::mutex> lock(mutex_);
        playStop_ = playStop;
        // Counted, not flagged: a worker compares with the value it saw when its play arrived, so
        // a stream played later is not ended by this call.
        ++ends_;
        changed_.notify_all();
    }

private:
    // AMF0 string: marker 2, a 16-bit big-endian length, then the bytes. "connect" starts 02 00
    // 07.
    static std::string Str(const std::string &s) {
        std::string out{'\x02', static_cast<char>(s.size() >> 8), static_cast<char>(s.size())};
        return out + s;
    }
    // AMF0 number: marker 0, then the double's bits, highest byte first. Num(1) is 00 3F F0 and
    // six zero bytes.
    static std::string Num(double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof(bits));
        std::string out(1, '\0');
        for (int i = 7; i >= 0; --i) out.push_back(static_cast<char>(bits >> (8 * i)));
        return out;
    }
    static std::string Null() { return std::string(1, '\x05'); }
    static std::string Obj(const std::vector<std::pair<std::string, std::string>> &props) {
        std::string out(1, '\x03');
        // Property names carry no type marker, so the first byte of Str is cut off; the values
        // keep theirs.
        for (const auto &p : props) out += Str(p.first).substr(1) + p.second;
        // An empty name and the byte 9 close the object. The length is given because the literal
        // starts with zero bytes.
        return out + std::string("\0\0\x09", 3);
    }
    static std::string Status(const std::string &code) {
        return Str("onStatus") + Num(0) + Null() +
               Obj({{"level", Str("status")}, {"code", Str(code)}, {"description", Str(code)}});
    }

    static bool ReadAll(int fd, void *buf, size_t n) {
        auto *p = static_cast<char *>(buf);
        while (n > 0) {
            const ssize_t got = recv(fd, p, n, 0);
            // End of stream, error and the receive time-out all count as failure. A request for
            // zero bytes succeeds without a read, which Receive relies on for chunks with no
            // message header.
            if (got <= 0) return false;
            p += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    static bool WriteAll(int fd, const std::string &data) {
        size_t done = 0;
        while (done < data.size()) {
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE and could end the whole test process.
            const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // One message in chunks of 128 bytes, each with a full header first.
    static bool Send(int fd, int cs, int type, uint32_t streamId, const std::string &body,
                     uint32_t timestamp = 0) {
        std::string out;
        // The second condition lets an empty body still send its header. A body of 300 bytes goes
        // out as 128, 128 and 44: a 12-byte header first, then one byte before each of the other
        // two, 314 bytes in all.
        for (size_t at = 0; at < body.size() || at == 0; at += 128) {
            if (at == 0) {
                const uint32_t len = static_cast<uint32_t>(body.size());
                out += static_cast<char>(cs);
                out += {static_cast<char>(timestamp >> 16), static_cast<char>(timestamp >> 8),
                        static_cast<char>(timestamp)};
                out += {static_cast<char>(len >> 16), static_cast<char>(len >> 8),
                        static_cast<char>(len), static_cast<char>(type)};
                // The message stream id is the one little-endian field of the header.
                for (int i = 0; i < 4; ++i) out += static_cast<char>(streamId >> (8 * i));
            } else {
                out += static_cast<char>(0xC0 | cs);
            }
            out += body.substr(at, 128);
        }
        return WriteAll(fd, out);
    }

    struct Message {
        int type = 0;
        std::string body;
    };
    // What must outlive a single chunk: later headers may leave out length and type, and chunks of
    // different streams may interleave.
    struct ChunkStream {
        uint32_t length = 0;
        int type = 0;
        std::string body;
    };

    // The next whole message from the client, whose chunks are 128 bytes.
    static bool Receive(int fd, std::map<int, ChunkStream> *streams, Message *msg) {
        for (;;) {
            uint8_t b0 = 0;
            if (!ReadAll(fd, &b0, 1)) return false;
            int cs = b0 & 0x3f;
            if (cs < 2) {
                uint8_t ext[2] = {};
                if (!ReadAll(fd, ext, cs == 0 ? 1 : 2)) return false;
                // Ids from 64 up use extra bytes: with cs 1 and the bytes 10 and 1, the id is 64 +
                // 10 + 256 = 330.
                cs = 64 + ext[0] + (cs == 1 ? ext[1] * 256 : 0);
            }
            // Header bytes after the chunk id, indexed by the format in the top two bits.
            static const int kHeader[] = {11, 7, 3, 0};
            uint8_t h[11] = {};
            if (!ReadAll(fd, h, static_cast<size_t>(kHeader[b0 >> 6]))) return false;
            ChunkStream &s = (*streams)[cs];
            if ((b0 >> 6) <= 1) {
                s.length = (uint32_t{h[3]} << 16) | (uint32_t{h[4]} << 8) | h[5];
                s.type = h[6];
            }
            // Three 0xff bytes announce a four-byte extended timestamp; it is read only to keep
            // the stream in step.
            if ((b0 >> 6) <= 2 && h[0] == 0xff && h[1] == 0xff && h[2] == 0xff) {
                uint8_t ts[4];
                if (!ReadAll(fd, ts, 4)) return false;
            }
            const size_t take = std::min<size_t>(128, s.length - s.body.size());
            std::string part(take, '\0');
            if (!ReadAll(fd, part.data(), take)) return false;
            s.body += part;
            if (s.body.size() >= s.length) {
                msg->type = s.type;
                msg->body.swap(s.body);
                // The swap left the caller's previous body here; uncleared, it would become the
                // start of the next message.
                s.body.clear();
                return true;
            }
        }
    }

    // The command's name and transaction number.
    static bool Command(const Message &m, std::string *name, std::string *txn) {
        if (m.type != 20 || m.body.size() < 3 || m.body[0] != '\x02') return false;
        const size_t len = (static_cast<uint8_t>(m.body[1]) << 8) | static_cast<uint8_t>(m.body[2]);
        if (m.body.size() < 3 + len + 9) return false;
        *name = m.body.substr(3, len);
        *txn = m.body.substr(3 + len, 9);
        return true;
    }

    void Accept() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (quit_) return;
            }
            pollfd p{listen_, POLLIN, 0};
            // The short wait lets the loop notice quit_ within about 20 ms when nobody connects.
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        timeval tv{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        const int on = 1;  // the tags go out at once, not after an acknowledgement
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        // Script tells who owns the descriptor: closing it a second time could hit another socket
        // that has since taken the number.
        if (Script(fd)) {
            close(fd);
        }
    }

    // False when the connection was reset and closed already.
    bool Script(int fd) {
        std::string c1(1537, '\0');
        if (!ReadAll(fd, c1.data(), c1.size())) return true;
        std::string reply(1537, '\0');
        reply[0] = '\x03';
        // Three handshake parts in one write: the version byte, 1536 zero bytes, and the client's
        // own 1536 bytes echoed back.
        if (!WriteAll(fd, reply + c1.substr(1))) return true;
        std::string c2(1536, '\0');
        if (!ReadAll(fd, c2.data(), c2.size())) return true;
        std::map<int, ChunkStream> streams;
        Message m;
        while (Receive(fd, &streams, &m)) {
            std::string name, txn;
            // Other message types are skipped, and commands not named below get no answer.
            if (!Command(m, &name, &txn)) continue;
            if (name == "connect") {
                // Counted before the answer goes out, so a client that has seen the answer is
                // already in connects().
                ++connects_;
                const std::string result =
                    Str("_result") + txn + Obj({{"fmsVer", Str("FMS/3,0,1,123")}}) +
                    Obj({{"level", Str("status")}, {"code", Str("NetConnection.Connect.Success")}});
                if (!Send(fd, 3, 20, 0, result)) return true;
                if (mode_ == Mode::kResetAfterConnect) {
                    // Lingering for zero seconds makes close send a reset instead of an orderly
                    // end.
                    linger hard{1, 0};
                    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
                    close(fd);
                    return false;
                }
            } else if (name == "createStream") {
                // The stream number 1 given here is the one the play messages are sent on.
                if (!Send(fd, 3, 20, 0, Str("_result") + txn + Null() + Num(1))) return true;
            } else if (name == "play") {
                std::unique_lock<std::mutex> lock(mutex_);
                // Noted before anything is sent: a test may call EndStreams as soon as the tags
                // arrive, and a later reading would miss that call and wait on.
                const int ends = ends_;
                lock.unlock();
                // An audio and a video tag: librtmp hands the stream on once it has seen both
                // (a video tag of five bytes or less it drops).
                const bool tags = mode_ == Mode::kPlay;
                if (!Send(fd, 5, 20, 1, Status("NetStream.Play.Start")) ||
                    (tags && !Send(fd, 4, 8, 1, std::string("\xaf\x01\x00", 3), 40)) ||
                    (tags && !Send(fd, 6, 9, 1, std::string("\x27\x01\0\0\0\0\0\0\0", 9), 40))) {
                    return true;
                }
                lock.lock();
                // The socket is not read here, so a client that leaves goes unnoticed and the
                // descriptor stays open until EndStreams or the destructor.
                changed_.wait(lock, [&] { return quit_ || ends_ != ends; });
                const bool playStop = playStop_ && !quit_;
                lock.unlock();
                if (playStop) Send(fd, 5, 20, 1, Status("NetStream.Play.Stop"));
                return true;
            }
        }
        return true;
    }

    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<int> connects_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool quit_ = false;
    bool playStop_ = false;
    int ends_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched by the acceptor, then the destructor
};

}  // namespace rtmp_test
