// What every ONVIF service object shares: the login copy under its lock, the
// namespace tables, and the call frame that runs one SOAP request (address
// check, context, WS-Security UsernameToken digest, HTTP Digest answer, the
// generated stub, the fault's SDK code, logging, return of the context).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "sdk/onvif/onvif_link.h"

struct soap;
struct Namespace;

namespace ns_RirIRE {

// Result codes of the ONVIF services besides those of ConvertSoapError.
constexpr int kOnvifOk = 0;
constexpr int kOnvifFail = -1;
constexpr int kOnvifNoMemory = 105;
// What a call that the device's transport failed ends with (the codes every
// device request of the SDK gives for the same faults).
constexpr int kOnvifBadReply = 202;             // what came back is no SOAP reply
constexpr int kOnvifNotServed = 203;            // 404: no ONVIF service at that address
constexpr int kOnvifConnectionDropped = 206;    // closed or reset before the reply was whole
constexpr int kOnvifReplyTooLarge = 209;        // larger or deeper than a reply may be
constexpr int kOnvifBasicRefused = 11220;       // only Basic offered: the password stays here
constexpr int kOnvifChallengeUnusable = 11221;  // a challenge that cannot be read or answered
constexpr int kOnvifInvalidArg = 102;
// The device offers no service for what was asked (no media service at all).
constexpr int kOnvifNotSupported = 203;

// The namespace sets; each decides the prefixes a request is written with.
enum class OnvifNamespaceSet {
  kDevice,
  kMedia,
  kPTZ,
  kDeviceIO,
  kImaging,
  kAnalytics,
  kReplay,
  kSearch,
  kReceiver,
  kDisplay,
  kEvents,
  kExtension,
};
const struct Namespace *onvifNamespaces(OnvifNamespaceSet set);

// Bounds every context gets, so that a hostile or broken device cannot make
// a call read without end, nest without end or allocate without end.
struct OnvifCallLimits {
  uint64_t maxReplyBytes = 4u * 1024 * 1024;
  unsigned maxLevel = 64;
  size_t maxOccurs = 10000;
  // Seconds a whole call may take, its answers to challenges included (a
  // device that trickles its reply byte by byte never trips the receive
  // time-out).
  int transferTimeout = 15;
  // Largest configuration backup written to a file.
  uint64_t maxBackupBytes = 64u * 1024 * 1024;
};
// The process-wide limits; tests and the flat interface's settings change
// them before calls start.
OnvifCallLimits &onvifCallLimits();

// The lock and the login copy of a service object, and the link to its
// device (its own until it shares another object's).
class COnvifServiceBase {
 public:
  COnvifServiceBase() = default;
  COnvifServiceBase(const COnvifServiceBase &) = delete;
  COnvifServiceBase &operator=(const COnvifServiceBase &) = delete;

  void setLoginInfo(const CLoginInfo &info);
  void getLoginInfo(CLoginInfo &info) const;
  // Seconds the device's clock runs ahead of ours (negative: behind). A
  // token's Created time is written on the device's clock, so that a device
  // whose clock is off does not refuse right credentials.
  void setClockOffset(int64_t seconds) { m_link->setClockOffset(seconds); }
  int64_t clockOffset() const { return m_link->clockOffset(); }
  // Makes this object talk to its device through `other`'s link (one
  // clock offset, one Digest state, one pool of connections per device).
  // Only before calls start.
  void shareLink(const COnvifServiceBase &other) { m_link = other.m_link; }
  COnvifLink &link() const { return *m_link; }

 private:
  mutable JRWLock m_lock;
  CLoginInfo m_loginInfo;
  std::shared_ptr<COnvifLink> m_link = std::make_shared<COnvifLink>();
};

// One call of one operation. Construction checks nothing; open() runs the
// address check and takes a context (an idle one of the device's link, with
// its kept-alive connection, or a new one), sign() adds a fresh
// UsernameToken, invoke() runs the stub, finish() turns the stub's result
// into the SDK code and logs a failure. The context goes back to the link
// with the object, on every path.
//
// invoke() answers the device's HTTP Digest challenge (once per call with a
// challenge new to it, a few times when the device calls the nonce answered
// stale; later requests answer the stored one with the next request count) and, when a signed
// request is refused, reads the device's clock again and sends it once more.
class COnvifCall {
 public:
  COnvifCall(const COnvifServiceBase &owner, OnvifNamespaceSet set, const std::string &url,
             const char *operation);
  ~COnvifCall();
  COnvifCall(const COnvifCall &) = delete;
  COnvifCall &operator=(const COnvifCall &) = delete;

  // "No Support." and -1 for an empty address; "Init stDevSoap fail." and
  // the init code when the context cannot be made. 0 otherwise.
  int open();
  // A fresh nonce, a fresh login copy and the UsernameToken. 0 or -1.
  int sign();
  // open(), then sign(): 0, open()'s code, or kOnvifFail without a token.
  int start();
  // The stub for `req` and `rsp`, sent to the call's address or `endpoint`,
  // with the answers above; gives the stub's result.
  template <typename Req, typename Rsp>
  int invoke(int (*stub)(struct soap *, const char *, const char *, Req *, Rsp *), Req *req,
             Rsp *rsp, const char *endpoint = nullptr) {
    const char *to = endpoint != nullptr ? endpoint : m_url.c_str();
    return exchange([&] { return stub(m_soap, to, nullptr, req, rsp); });
  }
  // Result of the stub: 0, or the converted fault code after logging
  // "<what>, errcode : %d, retcode : %d, url : %s<tail>".
  int finish(int stubResult, const char *what, const char *tail = "");

  struct soap *soap() const {
    return m_soap;
  }
  const char *url() const { return m_url.c_str(); }
  const char *operation() const { return m_operation; }
  // Copies a text into the context (null for a failed allocation).
  char *dup(const std::string &text);
  // Logs "malloc memory failed" and gives 105.
  int noMemory();
  // The receive and send time-outs of a file transfer.
  void setTransferTimeouts(int seconds);
  // Opens up to `count` connections to the device at `url` at once and
  // leaves them idle with `owner`'s link, so that calls made at the same
  // time later do not each wait for a connection of their own. Gives how
  // many were opened.
  static size_t openAhead(const COnvifServiceBase &owner, const std::string &url, size_t count);
  // The call whose context this is (the context's user pointer), for the
  // runtime's callbacks; null for a context no call made.
  static COnvifCall *fromSoap(struct soap *soap);
  // What an operation's callbacks keep for this call.
  void *m_opData = nullptr;
  // For the runtime's callbacks: a header line of the reply, and the
  // request's path just before its header is written.
  void onReplyHeader(const char *key, const char *value);
  void beforePost(const char *path);

 private:
  const COnvifServiceBase &m_owner;
  OnvifNamespaceSet m_set;
  std::string m_url;
  const char *m_operation;
  struct soap *m_soap = nullptr;
  // The last bytes of the previous received block, so that a declaration
  // split across two blocks is still seen.
  char m_tail[16] = {};
  size_t m_tailLen = 0;
  // Set once the envelope's root element has begun: no declaration can
  // follow it, and attachment bytes after it are not looked at.
  bool m_rootSeen = false;
  static int checkReceived(struct soap *soap, const char *data, size_t len);
  // The runtime's reads of this call's replies: none waits past what is
  // left of the call's whole time (`transfer_timeout` from open()), which
  // the runtime itself checks only between reads of a body, so that a
  // device trickling its reply's head byte by byte would hold the call for
  // good. Notes whether a read ran out of time.
  //
  // A reply in chunks is undone of them here: the runtime gets its head
  // without the transfer coding and its body whole, ended where the last
  // chunk ends (the runtime's own reading of chunks goes wrong where a
  // chunk's size line meets the end of its buffer).
  static size_t receive(struct soap *soap, char *buffer, size_t length);
  // One read from the connection, with the time-outs and the size limit.
  size_t readRaw(struct soap *soap, char *buffer, size_t length);
  // Takes what the connection gave into the bytes the runtime is handed.
  void frame(const char *data, size_t len);
  void resetFraming();
  enum class Framing { kHead, kPlain, kChunkSize, kChunkData, kChunkDataEnd, kTrailer, kDone };
  Framing m_framing = Framing::kHead;
  std::string m_pending;  // a head or chunk line not yet whole
  std::string m_ready;    // bytes for the runtime
  size_t m_readyAt = 0;
  uint64_t m_chunkLeft = 0;
  bool m_badFraming = false;  // a chunk line that is none
  bool m_dechunked = false;   // the connection is not kept after such a reply
  int64_t m_openedUs = 0;     // steady clock at open()
  bool m_timedOut = false;
  bool m_inputEnded = false;     // a read found the connection closed or reset
  uint64_t m_receivedBytes = 0;  // of the reply being read
  bool m_tooLarge = false;       // the reply reached the size limit
  // The SDK code of a failure the device's transport caused (time-out,
  // dropped connection, no SOAP reply, a reply too large, a page of another
  // kind of server, a challenge we cannot read); 0 when it was none of those
  // and the fault table decides.
  int transportCode() const;
  // A context of the set's namespaces that keeps its connection, with the
  // frame's header hooks. 0, or the init code (the context may be null).
  static int newContext(OnvifNamespaceSet set, struct soap **out);
  int exchange(const std::function<int()> &send);
  int exchangeNow(const std::function<int()> &send);
  // A digest of the call's user and password, what the link's account
  // turn is kept under.
  std::string accountKey() const;
  // Whether the device refused the account in the reply that ended with
  // the stub result `rc`.
  bool accountRefused(int rc) const;
  // The UsernameToken's nonce, Created and digest, written anew.
  int writeToken();
  // Stores the reply's first answerable Digest challenge; `stale` says
  // whether it calls the nonce answered used up.
  bool pickChallenge(bool &stale);
  void release();

  bool m_signed = false;
  // WWW-Authenticate values of the last reply.
  std::vector<std::string> m_challenges;
  // The Authorization header of the request being sent (gSOAP keeps only
  // the pointer) and whether the last request carried one.
  std::string m_authorization;
  bool m_answered = false;
  // The context's modes when it was taken: a call that changes them (file
  // transfers) leaves a context that is not reused.
  int m_imode = 0;
  int m_omode = 0;
};

}  // namespace ns_RirIRE
