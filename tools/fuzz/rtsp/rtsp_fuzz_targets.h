// One entry per reader of the RTSP client that takes a server's bytes: the
// reply, SDP and ANNOUNCE parser with the challenge reader, the receive
// framing of the RTSP connection (interleaved "$" frames, TS packets and
// text messages), the JPEG push framing and the rtsp:// URL readers. The
// libFuzzer harnesses beside this file call these, and so does the corpus
// replay test of the main build (player/rtsp/rm_fuzz_corpus_test.cpp), so
// the seeds kept here run on every test run.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_core.h"

namespace rtsp_fuzz {

// A text field the parsers filled must end inside its array.
template <size_t N>
inline void CheckTerminated(const char (&field)[N]) {
  if (strnlen(field, N) >= N) __builtin_trap();
}

// Splits the input into the pieces a peer sends one after another: each is a
// 2-byte big-endian length and its bytes; a short tail is one last piece.
template <typename Fn>
inline void ForEachPiece(const uint8_t *data, size_t size, Fn fn) {
  size_t at = 0;
  while (at < size) {
    size_t len = size - at;
    if (len >= 2) {
      const size_t want = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
      at += 2;
      len = want < size - at ? want : size - at;
    }
    fn(data + at, len);
    at += len;
  }
}

// A connected pair of local stream sockets: [0] is read by the code under
// test (non-blocking, as the client's connections are), [1] is the peer.
struct SocketPair {
  int fd[2] = {-1, -1};
  SocketPair() {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fd) != 0) __builtin_trap();
    fcntl(fd[0], F_SETFL, fcntl(fd[0], F_GETFL, 0) | O_NONBLOCK);
    fcntl(fd[1], F_SETFL, fcntl(fd[1], F_GETFL, 0) | O_NONBLOCK);
  }
  ~SocketPair() {
    if (fd[0] >= 0) close(fd[0]);
    if (fd[1] >= 0) close(fd[1]);
  }
  size_t Pending() const {
    int n = 0;
    if (fd[0] < 0 || ioctl(fd[0], FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<size_t>(n);
  }
  // Sends all of the bytes, letting `drain` read whenever the socket is full.
  template <typename Drain>
  void Send(const uint8_t *p, size_t n, Drain drain) {
    while (n > 0) {
      const ssize_t sent = send(fd[1], p, n, MSG_NOSIGNAL);
      if (sent > 0) {
        p += sent;
        n -= static_cast<size_t>(sent);
      } else if (!drain()) {
        return;  // the reader gave up on the connection
      }
    }
  }
};

// ---- reply, SDP and ANNOUNCE; the challenge reader -------------------------

// The whole input is one message as the engine takes it from the queue. It
// is parsed, read for a challenge, and an answered challenge is built into a
// request, as the engine does on a 401.
inline void FuzzReply(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  tagRtspMsgInfoS info;
  memset(&info, 0, sizeof(info));
  ParseRTSPMsg(text.c_str(), static_cast<u32>(size), &info);
  CheckTerminated(info.szSessionID);
  CheckTerminated(info.szVideoURL);
  CheckTerminated(info.szAudioURL);
  CheckTerminated(info.szBackAudioURL);
  CheckTerminated(info.szSourceIP);
  if (info.ulVideoParamSetLen > sizeof(info.aucVideoParamSets)) __builtin_trap();

  auto session = std::make_unique<tagRtspSessionS>();
  memset(session.get(), 0, sizeof(*session));
  session->hSocket = -1;
  session->bAllowBasic = 1;
  snprintf(session->szUserName, sizeof(session->szUserName), "admin");
  snprintf(session->szPassword, sizeof(session->szPassword), "pa\"ss\\word");
  const tagRmProfileS &P = RM_GetProfile();
  if (GetAuthenticateInfo(text.c_str(), session.get()) == P.ulOk) {
    CheckTerminated(session->szRealm);
    CheckTerminated(session->szNonce);
    CheckTerminated(session->szOpaque);
    CheckTerminated(session->szAlgorithm);
    std::vector<char> request(RM_REQ_BUF_SIZE, '\0');
    static const char kRequest[] =
        "DESCRIBE rtsp://192.0.2.1/stream RTSP/1.0\r\nCSeq: 3\r\nAccept: application/sdp\r\n\r\n";
    memcpy(request.data(), kRequest, sizeof(kRequest));
    u32 ret = P.ulOk;
    if (session->enAuthType == RM_AUTH_BASIC) {
      ret = AddBasicMsg(session.get(), request.data());
    } else {
      ret = RM_AddDigedtMsg(
          session->enAuthType == RM_AUTH_DIGEST_SHA256 ? RM_HASH_SHA256 : RM_HASH_MD5, "DESCRIBE",
          session.get(), request.data());
    }
    if (request.back() != '\0') __builtin_trap();
    if (ret == P.ulOk) {
      // The answer is one header line: what the peer sent never breaks the
      // request into more lines.
      size_t lines = 0;
      for (const char *p = request.data(); *p != '\0'; ++p) {
        if (*p == '\r' && p[1] != '\n') __builtin_trap();
        if (*p == '\n' && (p == request.data() || p[-1] != '\r')) __builtin_trap();
        if (*p == '\n') ++lines;
      }
      if (lines != 5) __builtin_trap();
    }
  }
  char value[64];
  RM_GetRtspString(text.c_str(), "Session:", "\r\n", sizeof(value), value);
}

// ---- receive framing of the RTSP connection --------------------------------

inline u64 g_deliveredBytes = 0;

inline void TouchMedia(u64, const char *data, u32 len) {
  // Read every byte handed on, so that a range past the buffer is found.
  u64 sum = 0;
  for (u32 i = 0; i < len; ++i) sum += static_cast<u8>(data[i]);
  g_deliveredBytes += sum + len;
}

// The session table and the message queue for one input, freed after it:
// the client's core is one per process, and a test program that replays the
// corpus runs other client tests after it.
struct RecvCore {
  RecvCore() {
    const tagRmProfileS &P = RM_GetProfile();
    if (RM_SetupCore(1, TouchMedia) != P.ulOk || InitSessionInfo() != P.ulOk ||
        InitRtspMsgQueue() != P.ulOk)
      __builtin_trap();
    session = RM_GetSession(0);
  }
  ~RecvCore() { RM_FreeCore(); }
  RecvCore(const RecvCore &) = delete;
  RecvCore &operator=(const RecvCore &) = delete;
  tagRtspSessionS *session;
};

// Every message the framing queued goes through the parser, as the engine's
// main thread takes them.
inline void DrainMessages() {
  const tagRmProfileS &P = RM_GetProfile();
  std::vector<char> slot(RM_MSG_SLOT_SIZE);
  u64 origin = 0;
  while (GetRtspMsg(slot.data(), &origin) == P.ulOk) {
    RM_WaitMsgEvent(0);
    if (origin != 0) __builtin_trap();
    tagRtspMsgInfoS info;
    memset(&info, 0, sizeof(info));
    const u32 len = static_cast<u32>(strnlen(slot.data(), RM_MSG_SLOT_SIZE));
    ParseRTSPMsg(slot.data(), len, &info);
  }
}

// FuzzRecvOn runs on a core of the caller's: the fuzzer keeps one for the
// whole process (making the tables and the named message semaphore anew
// cost more than a run), since each run begins with RM_ResetSession, which
// leaves the session as a new core has it, and ends with the queue drained.
// Byte 0: bit 0 starts the connection in TS mode, bit 1 hands media on (a
// playing session) rather than waiting for a reply. The rest is what the
// server sends, in pieces (ForEachPiece); the connection is read after each
// piece until nothing is left, then the server closes it.
inline void FuzzRecvOn(RecvCore &core, const uint8_t *data, size_t size) {
  if (size < 1) return;
  tagRtspSessionS *session = core.session;
  RM_ResetSession(session);
  session->bTsStream = (data[0] & 1) != 0 ? 1 : 0;
  session->bDeliverMedia = (data[0] & 2) != 0 ? 1 : 0;
  session->enSessionState = 1;
  SocketPair pair;
  session->hSocket = pair.fd[0];
  pair.fd[0] = -1;  // the client closes it when the peer goes away
  const tagRmProfileS &P = RM_GetProfile();
  bool open = true;
  auto check = [&] {
    if (session->lCurRcvLen < 0 || session->lCurRcvLen >= static_cast<i32>(RM_RECV_BUF_SIZE))
      __builtin_trap();
  };
  auto readAll = [&] {
    int guard = 0;
    while (open) {
      int n = 0;
      if (ioctl(session->hSocket, FIONREAD, &n) != 0 || n <= 0) break;
      if (RM_ProcessRecvData(session) != P.ulOk) open = false;
      check();
      DrainMessages();
      if (++guard > 100000) __builtin_trap();  // no progress on what was sent
    }
    return open;
  };
  ForEachPiece(data + 1, size - 1, [&](const uint8_t *piece, size_t len) {
    if (!open) return;
    pair.Send(piece, len, readAll);
    readAll();
  });
  close(pair.fd[1]);
  pair.fd[1] = -1;
  if (open) {
    RM_ProcessRecvData(session);  // reads the end of the connection
    check();
    DrainMessages();
  }
  if (session->hSocket != -1) RM_CloseMsg(&session->hSocket);
}

inline void FuzzRecv(const uint8_t *data, size_t size) {
  RecvCore core;
  FuzzRecvOn(core, data, size);
}

// ---- JPEG push framing -----------------------------------------------------

// The input is what the pushing device sends, in pieces (ForEachPiece); the
// receive buffer starts small so that its growth is part of the run.
inline void FuzzJpeg(const uint8_t *data, size_t size) {
  const tagRmProfileS &P = RM_GetProfile();
  tagRmSyncInfoS sync{};
  constexpr u64 kStartCap = 4096;
  sync.pcTcpDataBuf = static_cast<char *>(malloc(kStartCap));
  sync.ulTcpDataCap = kStartCap;
  SocketPair pair;
  sync.hTcpDataSocket = pair.fd[0];
  pair.fd[0] = -1;
  bool open = true;
  auto readAll = [&] {
    int guard = 0;
    while (open && pair.fd[1] >= 0) {
      int n = 0;
      if (ioctl(static_cast<int>(sync.hTcpDataSocket), FIONREAD, &n) != 0 || n <= 0) break;
      if (RM_ProcessJpegBuf(0, &sync) != P.ulOk) open = false;
      if (sync.lTcpDataLen < 0 || static_cast<u64>(sync.lTcpDataLen) >= sync.ulTcpDataCap)
        __builtin_trap();
      if (++guard > 100000) __builtin_trap();
    }
    return open;
  };
  ForEachPiece(data, size, [&](const uint8_t *piece, size_t len) {
    if (!open) return;
    pair.Send(piece, len, readAll);
    readAll();
  });
  close(pair.fd[1]);
  pair.fd[1] = -1;
  if (open) RM_ProcessJpegBuf(0, &sync);
  if (sync.hTcpDataSocket != -1) close(static_cast<int>(sync.hTcpDataSocket));
  free(sync.pcTcpDataBuf);
}

// ---- rtsp:// URL readers ---------------------------------------------------

// The input is a URL as a caller or a device's reply hands it over. Host
// names are not looked up (that would leave the machine): the server is
// read without its look-up.
inline void FuzzUrl(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const char *url = text.c_str();
  char masked[RM_URL_LEN + 8];
  RM_MaskUrl(url, masked, sizeof(masked));
  CheckTerminated(masked);

  auto session = std::make_unique<tagRtspSessionS>();
  memset(session.get(), 0, sizeof(*session));
  // In place, on a buffer of exactly the URL's length.
  std::vector<char> work(url, url + strlen(url) + 1);
  const tagRmProfileS &P = RM_GetProfile();
  if (RetrieveUserAndPass(work.data(), session.get()) == P.ulOk) {
    CheckTerminated(session->szUserName);
    CheckTerminated(session->szPassword);
    if (strlen(work.data()) > strlen(url)) __builtin_trap();
  }
  if (RM_ReadUrlServer(work.data(), session.get()) == P.ulOk) CheckTerminated(session->szServerIP);

  std::vector<char> stripped(url, url + strlen(url) + 1);
  VORN_RM_DeleteUserAndPass(stripped.data());
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/rtsp/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"reply", FuzzReply},
      {"recv", FuzzRecv},
      {"jpeg", FuzzJpeg},
      {"url", FuzzUrl},
  };
  return all;
}

}  // namespace rtsp_fuzz
