// CZezeBase: the request layer every ZEZE family object derives from. It keeps
// a copy of the device's login information and sends one ZEZE request per
// primitive: URL from the login information and the caller's path, the
// device's cached Digest answer on the first attempt, one answer to an HTTP
// challenge (the round of zeze_auth.h), then the reply envelope parsed into
// the caller's CZezeReply. A failed primitive logs "operation fail" once,
// under the name of the family operation that called it, so an operation is
// path, call, read:
//
//   CZezeReply reply;
//   const int rc = zezeGetByHeader(path, reply);
//   if (rc != kZezeOk) return rc;
//   GetINT32(reply.data, "Num", num);
#pragma once

#include <cJSON.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>

#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "sdk/zeze/engine/zeze_account.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

// Nonce and qop buffers: the longest nonce the challenge round takes, kept
// whole (a cut one would cost every other family a new challenge), + NUL.
constexpr size_t kZezeCacheTextSize = kZezeMaxNonceLength + 1;
constexpr size_t kZezeUrlSize = 1024;  // longest path / URL we send, NUL included

// The Digest state one device shares between all its family objects. The
// nonce and qop buffers are what the security family's session login writes
// too; the rest lets later requests answer the way the device asked (realm
// of the challenge, opaque echoed) and remembers that the device speaks
// Digest so that its password is never sent to it in clear afterwards.
struct CZezeDigestCache {
  JRWLock m_lock;
  char m_szNonce[kZezeCacheTextSize] = {};
  char m_szQop[kZezeCacheTextSize] = {};
  std::string m_strNonce;   // whole nonce when it is longer than m_szNonce holds
  std::string m_strRealm;   // realm of the last challenge ("" = use login info)
  std::string m_strOpaque;  // opaque of the last challenge
  bool m_bHasOpaque = false;
  bool m_bDigestOffered = false;
};

// The three outputs of a request primitive (CreatedID item, Data item, whole
// document), written only by the envelope parser; the whole document is
// freed when the holder goes, on every way out of an operation, and when a
// primitive fills the holder again.
struct CZezeReply {
  cJSON *created = nullptr;
  cJSON *data = nullptr;
  cJSON *root = nullptr;
  // How the exchange ended, for callers that judge a reply the envelope
  // parser refused: the final HTTP status (-1 when the primitive does not
  // report one) and the envelope parser's own result.
  long httpStatus = -1;
  int parsed = 0;
  // The reply was an envelope without "Data" (the primitive's 202).
  bool envelopeWithoutData = false;
  CZezeReply() = default;
  CZezeReply(const CZezeReply &) = delete;
  CZezeReply &operator=(const CZezeReply &) = delete;
  ~CZezeReply() { reset(); }
  void reset() {
    if (root != nullptr) cJSON_Delete(root);
    created = data = root = nullptr;
    httpStatus = -1;
    parsed = 0;
    envelopeWithoutData = false;
  }
};

// Which replies an operation takes as done. Most want a whole envelope; a
// few commands and uploads are answered by some devices with less, and
// that counts only when the HTTP status was 2xx.
enum class ZezeDone : uint8_t {
  Envelope,               // an envelope with "Data" and an accepted status
  OrEnvelopeWithoutData,  // or an envelope that has nothing to return
  OrAnyUnreadReply,       // or any reply the parser found no envelope data in
};

// The family operation a request is sent for: the request layer logs its
// failure line under this name. Taken from where the primitive is called, or
// given by a helper that sends on behalf of an operation ("getReplayUrl").
class ZezeCaller {
 public:
  ZezeCaller(const char *name) : m_name(name) {}  // NOLINT(google-explicit-constructor)
  ZezeCaller(const std::source_location &where) : m_where(where) {}  // NOLINT
  ZezeCaller(const char *name, ZezeDone done) : m_name(name), m_done(done) {}
  // The bare function name, as __func__ gives it.
  std::string name() const;
  ZezeDone done() const { return m_done; }

 private:
  const char *m_name = nullptr;
  std::source_location m_where;
  ZezeDone m_done = ZezeDone::Envelope;
};

// The one place the failure line of a device operation is written:
// "operation fail, retcode : <rc>" under the caller's name at level 4 when
// `rc` is not 0. Returns `rc`.
int zezeOperationResult(int rc, const ZezeCaller &caller = std::source_location::current());

// The bare name of the function a compiler's function signature text names
// ("int ns::C::get(int)" -> "get"; a lambda's text gives its function's name).
std::string functionNameOf(const char *signature);

class CZezeBase {
 public:
  CZezeBase();
  ~CZezeBase();
  CZezeBase(const CZezeBase &) = delete;
  CZezeBase &operator=(const CZezeBase &) = delete;

  void setLoginInfo(const CLoginInfo &info);
  CLoginInfo getLoginInfo();

  // Links the device's Digest cache. Must be called before the first request
  // and not while one runs.
  void init(CZezeDigestCache *cache);
  // Older form: the device's cache lock and its two kZezeCacheTextSize buffers. The
  // challenge's realm/opaque and the "device offered Digest" mark are then kept
  // per family object under the same lock.
  void init(JRWLock *authLock, char *nonce, char *qop);
  // Links the account state the device's family objects share (null: each
  // request goes as it comes). Set before the first request.
  void setAccountGate(ZezeAccountGate *gate) { m_pAccount = gate; }

  std::string getRelam();
  std::string getServerIP();
  std::string getLocalIP();

  // ---- request primitives; every one returns an SDK result code ----
  // Each fills `reply` (emptied first) and, when it fails, logs
  // "operation fail, retcode : <code>" under `caller` at level 4. A reply
  // the caller's ZezeDone takes as done returns 0 with `reply` as the
  // parser left it, and is logged at level 2 as a success.
  using Caller = ZezeCaller;
  int zezeGetByHeader(const std::string &path, CZezeReply &reply,
                      Caller caller = std::source_location::current());
  int zezeGetByHeaderWithTime(const std::string &path, int32_t timeoutSec, CZezeReply &reply,
                              Caller caller = std::source_location::current());
  // Download into memory. `url` is complete ("HTTP://host:port/path"); it
  // is sent unchanged. Credentials go only to the logged-in device. Any HTTP
  // status outside 2xx is a failure.
  int zezeGetDataByHeader(const std::string &url, int32_t bufferSize, unsigned char *buffer,
                          int32_t *received, Caller caller = std::source_location::current());
  // Download into `filePath` (kept only on a 2xx reply), or into `reply` when
  // `filePath` is null or empty. `path` is the Digest uri, `url` what is sent.
  int zezeGetFileByHeader(const std::string &path, const std::string &url, const char *filePath,
                          std::string &reply, Caller caller = std::source_location::current());
  // The same, for a file of at most `maxBytes` bytes (0: no limit): a longer
  // body ends the download as a failure and leaves no file.
  int zezeGetFileByHeader(const std::string &path, const std::string &url, const char *filePath,
                          std::string &reply, size_t maxBytes,
                          Caller caller = std::source_location::current());
  int zezePutByHeader(const std::string &path, CZezeReply &reply,
                      Caller caller = std::source_location::current());
  int zezePutAll(const std::string &path, const std::string &body, CZezeReply &reply,
                 Caller caller = std::source_location::current());
  int zezePutAllSetDiskMode(const std::string &path, const std::string &body, CZezeReply &reply,
                            Caller caller = std::source_location::current());
  int zezePutWithTime(const std::string &path, const std::string &body, int32_t timeoutSec,
                      CZezeReply &reply, Caller caller = std::source_location::current());
  int zezePostAll(const std::string &path, const std::string &body, CZezeReply &reply,
                  Caller caller = std::source_location::current());
  int zezePostAllIgnoreStatus(const std::string &path, const std::string &body, CZezeReply &reply,
                              Caller caller = std::source_location::current());
  int zezePostWithTime(const std::string &path, const std::string &body, int32_t timeoutSec,
                       CZezeReply &reply, Caller caller = std::source_location::current());
  int zezePostMimeAll(const std::string &path, const std::string &file, CZezeReply &reply,
                      Caller caller = std::source_location::current());
  int zezePostFileByForm(const std::string &path, const std::string &file, CZezeReply &reply,
                         Caller caller = std::source_location::current());
  int zezeDeleteByHeader(const std::string &path, CZezeReply &reply,
                         Caller caller = std::source_location::current());
  int zezeDeleteAll(const std::string &path, const std::string &body, CZezeReply &reply,
                    Caller caller = std::source_location::current());
  int zezeDeleteWithTime(const std::string &path, const std::string &body, int32_t timeoutSec,
                         CZezeReply &reply, Caller caller = std::source_location::current());

  // "HTTP://host:port/path" for the device of `info`: an IPv6 literal in
  // brackets; 102 for a port outside 1..65535, a path that does not start
  // with "/" or holds blanks or control characters, an address that would
  // change the URL's shape, or a result of 1024 characters or more.
  static int makeDeviceUrl(const CLoginInfo &info, const std::string &path, std::string &url);

  // Percent-encodes `length` bytes of `input` into `output` (capacity
  // `outputSize` bytes, NUL included): 0-9, a-z, A-Z, '/' and '.' stay, every
  // other byte becomes %XX. -1 for a missing pointer; 102 when the output
  // would not fit (nothing partial is left: output is "" then).
  static int urlEncodePath(size_t length, const char *input, char *output, size_t outputSize);

 protected:
  // For the session login, which opens a new session: makes `challenge` the
  // device's cached one (nonce and qop buffers cut to their size, the whole
  // nonce, realm and opaque kept beside them). False when no cache is linked.
  bool storeSessionChallenge(const DigestChallenge &challenge);
  // True when the device has offered Digest to any of its family objects.
  bool digestOffered();
  // The challenge round of zeze_auth.h against the device's cache: what a
  // challenge taught is kept for every family object of the device. For
  // families that carry their requests over a transport of their own.
  int authRound(const ZezeAuthRequest &request, const CLoginInfo &info, const ZezeAuthSend &send,
                ZezeAuthOutcome &out);
  // Sends one attempt (`attempt` calls an HTTP helper to the device of
  // `info`) with the connection kept for that device: through it when it is
  // free, beside it when busy, in turn for a device that serves one
  // connection at a time. `ownConnection` for the helpers that always open a
  // connection of their own (file and buffer transfers). Returns the
  // attempt's result.
  static int sendToDevice(const CLoginInfo &info, const std::function<int()> &attempt,
                          bool ownConnection = false);
  // True once init has linked the device's Digest cache.
  bool digestCacheLinked() const { return m_pAuthLock && m_pszNonce && m_pszQop; }

 private:
  struct Exchange;  // one primitive's method, helper and payload
  int request(const Exchange &ex, CZezeReply &reply, const Caller &caller);
  // authRound from where its first attempt left it (`firstSent`), or whole:
  // with the device's cache read out.
  [[gnu::noinline]] int finishRound(const ZezeAuthRequest &request, const CLoginInfo &info,
                                    const ZezeAuthSend &send, bool firstSent, bool challenged,
                                    std::string &challenge, ZezeAuthOutcome &out,
                                    bool fresh = false);
  int exchange(const Exchange &ex, CZezeReply &reply);
  // The challenge round itself, with no regard to the account's state.
  // `fresh`: the first attempt carries no cached answer.
  int sendRound(const ZezeAuthRequest &request, const CLoginInfo &info, const ZezeAuthSend &send,
                ZezeAuthOutcome &out, bool fresh = false);

  // The login record as set last, shared by the requests that read it: a
  // request holds the record it started with, without a copy of its texts.
  std::shared_ptr<const CLoginInfo> loginSnapshot();

  JRWLock m_rwLock;
  std::shared_ptr<const CLoginInfo> m_loginInfo = std::make_shared<const CLoginInfo>();
  JRWLock *m_pAuthLock = nullptr;
  char *m_pszNonce = nullptr;
  char *m_pszQop = nullptr;
  CZezeDigestCache *m_pCache = nullptr;   // set by init(cache)
  CZezeDigestCache m_ownExtras;           // realm/opaque/mark for the older init
  ZezeDigestAnswers m_answers;            // the cached challenge's answers, prepared
  ZezeAccountGate *m_pAccount = nullptr;  // the device's, when linked
};

// Upper-case hexadecimal digit of 0..15, -1 otherwise.
int hexDigitOf(int16_t value);

// Free form kept for callers of the manager's source file.
inline int urlEncodePath(size_t length, const char *input, char *output, size_t outputSize) {
  return CZezeBase::urlEncodePath(length, input, output, outputSize);
}

}  // namespace ns_RirIRE
