// Blocking HTTP helpers over libcurl's easy interface. Every call runs one
// complete exchange on the calling thread with a handle of its own and keeps
// nothing afterwards (no connection, cookie or credential).
//
// Result codes: 0 success, 200 the connection could not be made (the SDK's own
// code, not HTTP's 200 OK), 114 (kCallTimedOut) time-out (of the exchange as a whole, not
// only of one read: a peer that trickles its reply times out too), 206 the
// peer reset or closed the connection before its reply was whole, 202 what
// came back is no HTTP reply, 209 a reply larger than the caller takes, 401
// refused authorisation (httpGetByAuth only), -1 a failure on our side.
// Each names the peer's fault, so that a user is told what the device did.
//
// A GET that the peer drops before any byte of a reply (a reset, or a close
// of a connection it had accepted) is sent once more, within the same time
// limit: a GET changes nothing on the device, and a device that restarts its
// web server, or drops a kept connection, answers the second one.
//
// libcurl's process-wide initialisation must have been done (TALVEX_Init)
// before any helper runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/base/call_deadline.h"

namespace ns_RirIRE {

constexpr int kHttpOk = 0;
constexpr int kHttpConnectFail = 200;
constexpr int kHttpBadReply = 202;
constexpr int kHttpConnectionDropped = 206;
constexpr int kHttpReplyTooLarge = 209;
constexpr int kHttpAuthFail = 401;
constexpr int kHttpFail = -1;

// A challenge line carrying a nonce of 1 KiB with its realm, opaque and the
// rest fits whole.
constexpr size_t kHttpCaptureSize = 2048;
// Longest header line taken from a reply.
constexpr size_t kHttpMaxHeaderLine = 16u * 1024u;
constexpr long kHttpDefaultTimeoutSec = 10;
constexpr long kHttpDiskModeTimeoutSec = 20;
constexpr long kHttpUploadTimeoutSec = 300;
constexpr long kHttpMaxRedirects = 5;
// A device or cloud reply larger than this is not something we ever expect;
// treat it as a failure rather than let a peer grow our memory without end.
constexpr size_t kHttpDefaultMaxReply = 16u * 1024u * 1024u;

// How a helper that holds a user name and password may present them.
enum class HttpAuthScheme {
  // Answer the server's challenge: Digest when it is offered (built by us,
  // see wire/http_auth.h), Basic as basicAnswerAllowed says (over HTTPS;
  // over plain HTTP only when the process allows it).
  Auto,
  // The caller insists on Basic, sent with the first request: over HTTPS,
  // or over plain HTTP only when the process allows it (401 and nothing
  // sent otherwise).
  Basic,
};

// Per-call settings beyond a helper's own arguments. The defaults suit every
// current caller.
struct HttpCallOptions {
  size_t maxReplyBytes = kHttpDefaultMaxReply;  // reply text, headers included
  HttpAuthScheme auth = HttpAuthScheme::Auto;   // only for helpers with credentials
  // Optional outputs for callers that judge the reply themselves (the helpers
  // return 0 for any completed exchange): the final HTTP status (-1 or 0 when
  // none arrived), and, for the text helpers, the captured challenge line
  // alone ("" when none) - the part a capture helper puts in front of the
  // reply text.
  long *status = nullptr;
  std::string *challenge = nullptr;
  // Downloads from a device follow no redirect when this is off: a picture
  // URL handed out by a device must not lead the request anywhere else.
  bool followRedirects = true;
  // httpGetFileByHeader: a body longer than this many bytes ends the
  // transfer as a failure and no file is left (0: no limit).
  size_t maxFileBytes = 0;
};

// The certificate authorities every HTTPS exchange of the helpers trusts:
// a PEM bundle file, or "" for the system's store. Verification of the
// peer and its name is always on; this only chooses whom to trust.
void SetHttpCaBundle(const std::string &path);
std::string HttpCaBundle();

// At the SDK's clean-up: every exchange of a thread other than the caller's,
// under way or to come, ends now as failed, so that no thread the clean-up
// stops and waits for is held by a device that does not answer (a
// keep-alive, a login sent before the end). The caller's own exchanges (its
// goodbyes, under their own deadline) go on. `HttpAllowExchanges` (the next
// start) lets every thread's exchanges run again.
void HttpEndOtherThreadsExchanges();
void HttpAllowExchanges();
// Whether this thread's exchanges are to end now: the clean-up has ended
// them and this is not the thread that runs it. A transport of its own (the
// ONVIF calls') asks it while it waits for a reply.
bool HttpExchangesEnded();

// ---- the request step: one exchange with a device-style header line ----

enum class HttpMethod { Get, Post, Put, Delete };

// What the body argument of httpRequest names.
enum class HttpBody {
  Text,      // the body itself (null: none)
  FormFile,  // a local file, sent as a multipart form's "file" part
  MimeFile,  // a local file, sent as a multipart form's "filename" part
};

// What one request varies beyond its method, URL, header line and body. The
// defaults are a JSON exchange of the default time-out.
struct HttpRequestOptions {
  const char *name = "httpRequest";  // the name its log lines carry
  // Connect and total time-out of a text body's exchange; 0: the default.
  // A multipart upload keeps its own.
  uint32_t seconds = 0;
  bool replyHeaders = false;  // the reply text holds the reply's header lines too
  // "Connection: close" goes ahead of the other lines: the untimed GET has
  // always sent it first, and its requests stay what they were.
  bool closeFirst = false;
  HttpBody body = HttpBody::Text;
  HttpCallOptions call;  // reply cap and the optional outputs
};

// Sends one request: "Content-Type: application/json", `header` (one
// complete line; empty adds none), "Expect:" for a POST or PUT with a body,
// "Connection: close" (dropped when a session keeps the connection). The
// reply text is the captured challenge line followed by what the server
// sent. Result codes as above.
int httpRequest(HttpMethod method, const std::string &url, const std::string &header,
                const std::string *body, std::string &reply, const HttpRequestOptions &opts = {});

// ---- request helpers: text body (or none) out, reply text back ----

// `header` is one complete header line ("Name: value"); empty adds none.
// `credentials` is "user:password" or null (then no Authorization is sent).
// httpPutAll is httpRequest's PUT with a body: what the tests that set a
// simulator up send to its control page.

int httpGet(const std::string &url, std::string &reply, const HttpCallOptions &opts = {});
int httpGetByAuth(const std::string &url, const char *credentials, std::string &reply,
                  const HttpCallOptions &opts = {});
int httpPostBody(const std::string &url, const std::string &body, std::string &reply,
                 const HttpCallOptions &opts = {});
int httpPostAllByAuth(const std::string &url, const char *credentials, const std::string &body,
                      std::string &reply, const HttpCallOptions &opts = {});
int httpPutAll(const std::string &url, const std::string &header, const std::string &body,
               std::string &reply, const HttpCallOptions &opts = {});
int httpPutAllByAuth(const std::string &url, const char *credentials, const std::string &body,
                     std::string &reply, const HttpCallOptions &opts = {});

// ---- file and buffer transfers ----

// Raw upload of a file as the POST body; success needs HTTP status 200.
int httpPostFile(const std::string &url, const char *file, const char *user, const char *password,
                 const HttpCallOptions &opts = {});
// Multipart upload, one file part named "file"; reply = capture + headers + body.
int httpPostFileByForm(const std::string &url, const std::string &header, const char *file,
                       std::string &reply, const HttpCallOptions &opts = {});
// Multipart upload, one file part named "filename"; reply = capture + body.
int httpPostMimeAll(const std::string &url, const std::string &header, const std::string &file,
                    std::string &reply, const HttpCallOptions &opts = {});
// Download into `file`, kept only when the exchange completed with status 200.
// `capture` receives the challenge line, if any.
int httpGetFileByHeader(const std::string &url, const std::string &header, const char *file,
                        std::string &capture, const HttpCallOptions &opts = {});
// Download into the caller's buffer; `*received` ends as the body's full length.
int httpGetDataByHeader(const std::string &url, const std::string &header, int32_t capacity,
                        unsigned char *buffer, int32_t *received, std::string &capture,
                        const HttpCallOptions &opts = {});

// ---- pieces shared by the helpers (libcurl callbacks and the result map) ----

// Header sink: keeps the last "WWW-Authenticate:" line of the exchange. Within
// one response a Digest challenge is not displaced by a later, weaker one.
// Also notes whether the last response announced the end of its connection.
struct HttpCapture {
  // The held line, zero-terminated; only what the terminator ends is ever
  // read, so a capture made for every request writes one byte of it, not
  // the whole area.
  HttpCapture() { area[0] = '\0'; }
  char area[kHttpCaptureSize];
  bool heldFromCurrent = false;  // held line came from the response being read
  bool heldIsDigest = false;
  bool connectionClose = false;  // the last response said "Connection: close"
};

// Reply gatherer with its cap.
struct HttpTextSink {
  std::string *text = nullptr;
  size_t limit = kHttpDefaultMaxReply;
  size_t taken = 0;
  bool overflow = false;
};

// Caller's buffer for httpGetDataByHeader.
struct HttpBufferDesc {
  unsigned char *buffer = nullptr;
  int32_t capacity = 0;
  int32_t *received = nullptr;
};

size_t headerCaptureCallback(char *data, size_t size, size_t count, void *capture);
size_t appendBodyCallback(char *data, size_t size, size_t count, void *sink);
size_t fileReadCallback(char *buffer, size_t size, size_t count, void *file);
size_t fileWriteCallback(char *data, size_t size, size_t count, void *file);
size_t bufferWriteCallback(char *data, size_t size, size_t count, void *desc);
int mapCurlCode(int curlResult);

// Seconds a request's time-out really is for a caller's value (0: the default).
long httpWithTimeSeconds(uint32_t seconds);

}  // namespace ns_RirIRE
