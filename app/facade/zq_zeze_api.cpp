// The ZEZE client's engine: the HTTP primitive on a session of its own, the
// device and access-point exchanges with their one retry after a 401, the
// reply judgement and the Authorization values. Challenges are read and
// answered by the wire toolkit, never here.
#include "app/facade/zq_zeze_api.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <unistd.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_call_deadline.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_login_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "sdk/http/http_session.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "wire/http_auth.h"
#include "wire/url.h"

namespace ZQZezeApi {

namespace {

constexpr double kTimeoutSeconds = 10.0;
// A reply body larger than this is a failed transfer.
constexpr std::size_t kMaxReplyBytes = 32u << 20;
constexpr int kMaxJsonDepth = 256;

// A reference to a callable, for the engine's own callbacks, which run
// within the call they are handed to: unlike a std::function it neither
// copies what it calls nor allocates, once per exchange and callback. An
// empty std::function makes an empty reference.
template <class Sig>
class FnRef;
template <class R, class... A>
class FnRef<R(A...)> {
 public:
  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FnRef> &&
                                     !std::is_same_v<std::decay_t<F>, std::function<R(A...)>>>>
  FnRef(F &&f)  // NOLINT: converts as a std::function does
      : object_(const_cast<void *>(static_cast<const void *>(std::addressof(f)))),
        call_([](void *o, A... a) -> R {
          return (*static_cast<std::remove_reference_t<F> *>(o))(std::forward<A>(a)...);
        }) {}
  FnRef(const std::function<R(A...)> &f) {  // NOLINT
    if (!f) return;
    object_ = const_cast<void *>(static_cast<const void *>(&f));
    call_ = [](void *o, A... a) -> R {
      return (*static_cast<const std::function<R(A...)> *>(o))(std::forward<A>(a)...);
    };
  }
  explicit operator bool() const { return call_ != nullptr; }
  R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

 private:
  void *object_ = nullptr;
  R (*call_)(void *, A...) = nullptr;
};
using ResultRef = FnRef<void(int64_t code, const nlohmann::json &reply)>;
using RawRef = FnRef<void(const platform::HttpResponse &response)>;

platform::HttpSession &session() {
  static platform::HttpSession *s = [] {
    platform::HttpSessionConfig c;
    c.timeoutSeconds = kTimeoutSeconds;
    c.maxBodyBytes = kMaxReplyBytes;
    // Completions run on the global queue: an exchange waits on its own
    // thread, and the completion must never need that thread.
    c.deliver = [](std::function<void()> work) {
      platform::DispatchQueue::global()->async(std::move(work));
    };
    return new platform::HttpSession(c);
  }();
  return *s;
}

// Streamed downloads have a session of their own, as their size cap is far
// above what a reply may hold in memory.
platform::HttpSession &streamSession() {
  static platform::HttpSession *s = [] {
    platform::HttpSessionConfig c;
    c.timeoutSeconds = kTimeoutSeconds;
    c.maxBodyBytes = static_cast<std::size_t>(kMaxDownloadBytes);
    c.deliver = [](std::function<void()> work) {
      platform::DispatchQueue::global()->async(std::move(work));
    };
    return new platform::HttpSession(c);
  }();
  return *s;
}

std::atomic<uint64_t> gDownloadLimit{kMaxDownloadBytes};

// How much of a streamed body is held back while it may still be the
// device's JSON answer rather than the file: error replies are small, files
// are not.
constexpr std::size_t kHeldReplyBytes = 64u << 10;

bool hasLineBreakOrQuote(const std::string &s) {
  return s.find_first_of("\"\\\r\n", 0) != std::string::npos || s.find('\0') != std::string::npos;
}

void wipeText(std::string &s) {
  if (!s.empty()) zqfacade::wipe(s.data(), s.size());
  s.clear();
}

// An Authorization header as a device request carries it: the whole line,
// "Authorization: X", which the SDK's client sends as it is, or "" for
// none.
struct AuthHeader {
  static constexpr std::string_view kPrefix = "Authorization: ";
  std::string line;
  bool empty() const { return line.empty(); }
  // X, for a request that names its header apart.
  std::string value() const { return empty() ? std::string() : line.substr(kPrefix.size()); }
};

// A line from the wire toolkit ("" or "Authorization: X") as an AuthHeader.
AuthHeader authHeader(std::string line) {
  AuthHeader h;
  if (line.size() > AuthHeader::kPrefix.size() &&
      line.compare(0, AuthHeader::kPrefix.size(), AuthHeader::kPrefix) == 0)
    h.line = std::move(line);
  return h;
}

const std::string *dicValue(const AuthDic &dic, const char *key) {
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : &it->second;
}

// The answerers of the challenges this thread answered last: a device's
// nonce is answered request after request, and its HA1 (the hash of the
// credentials at the realm) is made once, not once a request. Wiped as
// they leave the list, or with the thread.
constexpr size_t kKeptDigestAnswerers = 4;

const ns_RirIRE::DigestAnswerer *digestAnswerer(const ns_RirIRE::DigestChallenge &ch,
                                                const std::string &user,
                                                const std::string &password) {
  thread_local std::vector<std::unique_ptr<ns_RirIRE::DigestAnswerer>> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (!(*it)->answers(ch, user, password)) continue;
    std::rotate(kept.begin(), it, it + 1);  // the latest first
    return kept.front().get();
  }
  auto fresh = std::make_unique<ns_RirIRE::DigestAnswerer>();
  if (!fresh->prepare(ch, user, password)) return nullptr;
  if (kept.size() >= kKeptDigestAnswerers) kept.pop_back();
  kept.insert(kept.begin(), std::move(fresh));
  return kept.front().get();
}

// The Digest challenge of a challenge record; false when it has no nonce or
// one too long to answer.
bool digestChallengeOf(const AuthDic &dic, ns_RirIRE::DigestChallenge &ch) {
  auto take = [&dic](const char *key, std::string &to) {
    const std::string *v = dicValue(dic, key);
    if (v)
      to.assign(*v);
    else
      to.clear();
    return v != nullptr;
  };
  take("realm", ch.realm);
  take("nonce", ch.nonce);
  take("qop", ch.qop);
  take("algorithm", ch.algorithm);
  ch.hasOpaque = take("opaque", ch.opaque);
  return !ch.nonce.empty() && ch.nonce.size() <= ns_RirIRE::kZezeMaxNonceLength;
}

// Fills `out` with `size` characters of the 36 letters and digits; false
// when the random source failed.
bool randomCharacters(char *out, size_t size) {
  // The kernel's CSPRNG, read ahead per thread: a client nonce per request
  // costs no system call (std::random_device made one, or a trapped
  // RDRAND, per word).
  // One byte a character, each of the 36 as likely: the 4 bytes past
  // 36 * 7 are dropped. Read in blocks of up to 64 characters' worth, so
  // that a nonce takes little of the thread's read-ahead.
  constexpr unsigned kKept = 36u * (256u / 36u);
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  size_t have = 0;
  unsigned char bytes[64];
  while (have < size) {
    const size_t chars = std::min(size - have, std::size(bytes));
    if (!ns_RirIRE::authRandomBytes(bytes, chars)) return false;
    for (size_t i = 0; i < chars; ++i) {
      if (bytes[i] >= kKept) continue;
      out[have++] = kAlphabet[bytes[i] % 36u];
    }
  }
  return true;
}

// The Digest answer of a challenge (none when it cannot be answered), with
// `nc` the count of this request.
AuthHeader digestHeader(const ns_RirIRE::DigestChallenge &ch, const std::string &user,
                        const std::string &password, const std::string &method,
                        const std::string &uri, uint32_t nc) {
  const ns_RirIRE::DigestAnswerer *answerer = digestAnswerer(ch, user, password);
  if (!answerer) return {};
  // On the stack: a request's client nonce needs no text of its own.
  char cnonce[32];
  const std::string_view made =
      randomCharacters(cnonce, sizeof cnonce) ? std::string_view(cnonce, sizeof cnonce) : "";
  return authHeader(answerer->answer(method, uri, made, nc));
}

std::string digestValue(const ns_RirIRE::DigestChallenge &ch, const std::string &user,
                        const std::string &password, const std::string &method,
                        const std::string &uri, uint32_t nc) {
  return digestHeader(ch, user, password, method, uri, nc).value();
}

AuthHeader basicHeader(const std::string &user, const std::string &password) {
  return authHeader(ns_RirIRE::buildBasicAuthorization(user, password));
}

std::string basicValue(const std::string &user, const std::string &password) {
  return basicHeader(user, password).value();
}

std::vector<std::string> challengeHeaders(const platform::HttpResponse &r) {
  std::vector<std::string> out;
  for (const auto &[name, value] : r.headers) {
    std::string lower = name;
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "www-authenticate") out.push_back(value);
  }
  return out;
}

bool readChallenges(const std::vector<std::string> &headerValues, AuthDic &out, bool logUnknown);

// Whether a Basic-only challenge from `url` may be answered: the rule every
// client of the process keeps (wire/http_auth.h), with the owner's leave
// for this one device when it was given.
bool basicAllowed(const std::string &url, bool digestBefore, bool ownerAllows = false) {
  ns_RirIRE::UrlParts parts;
  const bool tls =
      ns_RirIRE::SplitUrl(url, parts) && parts.scheme.size() == 5 &&
      std::equal(parts.scheme.begin(), parts.scheme.end(), "https",
                 [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return ns_RirIRE::basicAnswerAllowed(tls, digestBefore, ownerAllows);
}

int64_t statusValue(const nlohmann::json &response) {
  auto it = response.find("StatusCode");
  if (it == response.end()) return 0;
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<int64_t>();
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (it->is_number()) {
    // A device's float is cut to an integer, within what one can hold.
    const double d = it->get<double>();
    if (!(d > -9.2e18 && d < 9.2e18)) return d < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<int64_t>(d);
  }
  if (it->is_string()) {
    // A number as text counts by its leading digits, as the phone reads it.
    try {
      return std::stoll(it->get<std::string>());
    } catch (const std::exception &) {
      return 0;
    }
  }
  return 0;
}

// Empties `j` from its leaves up. The JSON library frees an object or array
// by moving its children into a vector it allocates, for every value that
// still has children when it goes; emptied this way none has any, and
// nothing is allocated to free it. As deep as the parse lets a reply be.
void releaseJson(nlohmann::json &j) {
  if (j.is_object()) {
    auto &members = j.get_ref<nlohmann::json::object_t &>();
    for (auto &member : members)
      if (member.second.is_structured()) releaseJson(member.second);
    members.clear();
  } else if (j.is_array()) {
    auto &items = j.get_ref<nlohmann::json::array_t &>();
    for (auto &item : items)
      if (item.is_structured()) releaseJson(item);
    items.clear();
  }
}

// A parsed reply that is emptied as releaseJson empties it when it goes.
struct ReleasedJson {
  nlohmann::json value;
  ReleasedJson() = default;
  ReleasedJson(const ReleasedJson &) = delete;
  ReleasedJson &operator=(const ReleasedJson &) = delete;
  ~ReleasedJson() { releaseJson(value); }
};

// The JSON rule: (code, reply) of a reply that is not a 401. `fileStream`
// hands a body that is not JSON over as it came.
std::pair<int64_t, nlohmann::json> judgeJson(const std::string &body, bool fileStream,
                                             const char **why = nullptr) {
  ReleasedJson parsed;
  nlohmann::json &doc = parsed.value;
  if (!platform::parseJsonCapped(body, kMaxJsonDepth, doc)) {
    if (fileStream) {
      nlohmann::json data = nlohmann::json::object();
      data["Data"] = nlohmann::json::binary(std::vector<uint8_t>(body.begin(), body.end()));
      return {0, data};
    }
    if (why) *why = "DataDic";
    return {-1, nlohmann::json()};
  }
  const auto found = doc.is_object() ? doc.find("Response") : doc.end();
  if (found == doc.end() || !found->is_object()) {
    if (why) *why = "ResponseUnll";
    return {-1, nlohmann::json()};
  }
  nlohmann::json &response = *found;
  const int64_t status = statusValue(response);
  if (status != 0) return {status, nlohmann::json()};
  return {0, std::move(response)};
}

// The password of the device path; `basic` takes the Basic scheme's
// sources (a quick-add device gets the device manager's dynamic password).
std::string devicePassword(const Device &device, bool basic) {
  if (device->isCloudDevice()) {
    auto cloud = device->cloudDeviceInfo();
    if (!basic && device->isQuickAddDevice() && cloud) return cloud->dynamicPassword;
    return ZQDeviceInfoManager::sharedInstance().getDynamicPasswordWithDeviceInfo(device);
  }
  auto local = device->localDeviceInfo();
  return local ? local->password : std::string();
}

// What a device's log lines tell of it: its name, record, login and
// address, read once for an exchange, which writes several lines, rather
// than once a line.
struct DeviceLog {
  explicit DeviceLog(const Device &device, bool withHost = true)
      : name(device->getDeviceName()),
        user(std::to_string(device->userId())),
        host(withHost ? device->deviceHostName() : std::string()) {
    // As "%p" prints it.
    const auto at = reinterpret_cast<std::uintptr_t>(device.get());
    if (at == 0) {
      std::memcpy(pointer, "(nil)", 6);
      pointerLength = 5;
    } else {
      char *end = std::to_chars(pointer + 2, pointer + sizeof pointer - 1, at, 16).ptr;
      pointer[0] = '0';
      pointer[1] = 'x';
      *end = '\0';
      pointerLength = static_cast<size_t>(end - pointer);
    }
  }
  std::string name;
  std::string user;
  std::string host;  // where the device's requests go
  char pointer[32];
  size_t pointerLength = 0;
};

// Put together in one text, in a buffer the thread keeps: a device exchange
// writes several of these. The tail comes in up to three pieces, so that
// none has to be joined first.
void logDevice(const DeviceLog &device, std::string_view what, const std::string &path,
               bool withHost, std::string_view tail = {}, std::string_view tail2 = {},
               std::string_view tail3 = {}) {
  using namespace std::string_view_literals;  // the pieces' lengths known as they are built
  thread_local std::string line;
  line.clear();
  line += "[NVRAuthFailed:"sv;
  line += device.name;
  line += "][ZEZE]"sv;
  line += what;
  line += "[dp:"sv;
  line += std::string_view(device.pointer, device.pointerLength);
  line += "][dUserid:"sv;
  line += device.user;
  line += ']';
  if (withHost) {
    line += "[host:"sv;
    line += device.host;
    line += ']';
  }
  line += "[path:"sv;
  line += path;
  line += ']';
  line += tail;
  line += tail2;
  line += tail3;
  zqfacade::log(line);
}

void logDevice(const Device &device, std::string_view what, const std::string &path, bool withHost,
               std::string_view tail = {}) {
  logDevice(DeviceLog(device, withHost), what, path, withHost, tail);
}

// The control record of a function-share channel, whose lock a device
// exchange takes as well.
Device controlRecord(const Device &device) {
  if (!device->isFuncShareDevice()) return nullptr;
  auto share = device->shareDeviceInfo();
  return share ? share->controlInfo.lock() : nullptr;
}

}  // namespace

Body::Body(const nlohmann::json &j) {
  if (j.is_string()) {
    kind = Text;
    text = j.get<std::string>();
  } else if (j.is_object()) {
    kind = Dictionary;
    dictionary = j;
  }
}

// ---------------------------------------------------------------- registry

void TaskRegistry::add(const std::string &methodName, uint64_t taskId) {
  add(methodName, taskId, session());
}

void TaskRegistry::add(const std::string &methodName, uint64_t taskId,
                       platform::HttpSession &owner) {
  std::lock_guard<std::mutex> g(mutex_);
  tasks_[methodName] = {taskId, &owner};
}

void TaskRegistry::remove(const std::string &methodName) {
  std::lock_guard<std::mutex> g(mutex_);
  tasks_.erase(methodName);
}

void TaskRegistry::cancelTasksContaining(const std::string &word) {
  std::vector<Task> found;
  {
    std::lock_guard<std::mutex> g(mutex_);
    for (const auto &[name, task] : tasks_)
      if (name.find(word) != std::string::npos) found.push_back(task);
  }
  for (const Task &task : found) task.session->cancel(task.id);
}

std::vector<std::string> TaskRegistry::names() const {
  std::lock_guard<std::mutex> g(mutex_);
  std::vector<std::string> out;
  for (const auto &[name, task] : tasks_) out.push_back(name);
  return out;
}

TaskRegistry &taskDicInstance() {
  static TaskRegistry *r = new TaskRegistry;
  return *r;
}

// ---------------------------------------------------------------- helpers

std::string randomCreatString(int64_t length) {
  if (length <= 0) return {};
  std::string out(static_cast<size_t>(length), '\0');
  if (!randomCharacters(out.data(), out.size())) return {};
  return out;
}

std::string transformData(const std::string &data) { return data; }

std::string getUserName(const std::string &deviceUserName) {
  return deviceUserName.substr(0, deviceUserName.find(';'));
}

bool checkZezeParameterWithDevInfo(const Device &device) {
  if (!device) return false;
  if (!device->isCloudDevice()) return true;
  if (device->isQuickAddDevice()) return true;
  if (device->sdkKind() == ZQDeviceKind::SDK2 && device->DVRType() == 1) return true;
  auto cloud = device->cloudDeviceInfo();
  return cloud && !cloud->cloudTime().first.empty();
}

std::string apUserName() {
  auto v = ZQPublicUtil::storage().defaults().stringFor(kApUserNameKey);
  return v && !v->empty() ? *v : kApDefaultUserName;
}

std::string apPassword() {
  auto v = ZQPublicUtil::storage().defaults().stringFor(kApPasswordKey);
  return v ? *v : kApDefaultPassword;
}

// ---------------------------------------------------------------- challenges

bool analysisAuthenticateInfo(const std::vector<std::string> &headerValues, AuthDic &out) {
  return readChallenges(headerValues, out, true);
}

namespace {

bool readChallenges(const std::vector<std::string> &headerValues, AuthDic &out, bool logUnknown) {
  out.clear();
  if (headerValues.empty()) return false;
  std::vector<ns_RirIRE::AuthChallenge> all;
  std::string joined;
  for (const std::string &v : headerValues) {
    auto some = ns_RirIRE::parseAuthenticateChallenges(v);
    all.insert(all.end(), some.begin(), some.end());
    joined += (joined.empty() ? "" : ", ") + v;
  }
  auto isScheme = [](const std::string &s, const char *want) {
    if (s.size() != std::strlen(want)) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != want[i]) return false;
    return true;
  };
  bool digestOffered = false, basicOffered = false;
  for (const auto &c : all) {
    digestOffered = digestOffered || isScheme(c.scheme, "digest");
    basicOffered = basicOffered || isScheme(c.scheme, "basic");
  }
  if (digestOffered) {
    // A device that offers Digest is answered with Digest only: its
    // password never goes out as Basic next to it.
    const ns_RirIRE::AuthChallenge *best = ns_RirIRE::bestDigestChallenge(all);
    if (!best) return false;
    const std::string *nonce = best->param("nonce");
    if (!nonce || nonce->size() > ns_RirIRE::kZezeMaxNonceLength) return false;
    out["authorisedType"] = "Digest";
    for (const auto &[name, value] : best->params) {
      std::string key = name;
      for (char &c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out[key] = value;
    }
    return true;
  }
  if (basicOffered) {
    out["authorisedType"] = "Basic";
    return true;
  }
  if (logUnknown) zqfacade::log("[ZEZE][analysisAuth][UnknowAuthType][" + joined + "]");
  return false;
}

}  // namespace

namespace {

// getAuthenticateStringWithDeviceInfo's value as its header line, for an
// exchange that has read its device's log fields already.
AuthHeader authenticateHeader(const Device &device, const DeviceLog &log,
                              const std::string &zezePath, const std::string &method) {
  const std::string user = getUserName(device->getDeviceUserName());
  // The challenge record and, for a Digest one, its count in one read: the
  // count moves for every Digest value built, read with the challenge it
  // answers. What this thread read last is kept, with what was made of it,
  // and read again only when the record holds another value: a device's
  // requests in a row answer the same challenge. Nothing secret is in it.
  struct KeptChallenge {
    uint64_t stamp = 0;
    AuthDic dic;
    const std::string *type = nullptr;   // in `dic`
    const std::string *nonce = nullptr;  // in `dic`
    bool digestRead = false;             // `digest` is read from `dic`
    bool digestOk = false;               // and can be answered
    ns_RirIRE::DigestChallenge digest;
  };
  thread_local KeptChallenge kept;
  uint32_t nc = 0;
  const uint64_t before = kept.stamp;
  device->authDicForRequest(kept.dic, kept.stamp, nc);
  if (kept.stamp != before) {
    kept.type = dicValue(kept.dic, "authorisedType");
    kept.nonce = dicValue(kept.dic, "nonce");
    kept.digestRead = false;
  }
  const AuthDic &dic = kept.dic;
  if (device->sdkKind() == ZQDeviceKind::SDK2 && device->DVRType() == 1 && dic.empty()) {
    // An NVR logged in through "SDK2" proves its running login instead of
    // a password.
    auto info = ZQLoginInfoBean::loginInfoWithUserID(device->userId());
    const std::string nonce = std::to_string(info ? info->loginHandle : 0);
    logDevice(log, "[getAuth][LoginHandle]", zezePath, false, "[nonce:", nonce, "]");
    if (hasLineBreakOrQuote(user) || hasLineBreakOrQuote(zezePath)) return {};
    return authHeader("Authorization: Digest username=\"" + user + "\",realm=\"NVRDVR\",nonce=\"" +
                      nonce + "\",uri=\"" + zezePath + "\",response=\"\"");
  }
  const std::string *type = kept.type;
  if (type && *type == "Digest") {
    const std::string *nonce = kept.nonce;
    logDevice(log, "[getAuth][Dynamic][DIGEST]", zezePath, false,
              "[nonce:", nonce ? std::string_view(*nonce) : std::string_view(), "]");
    std::string password = devicePassword(device, false);
    if (!kept.digestRead) {
      kept.digestOk = digestChallengeOf(dic, kept.digest);
      kept.digestRead = true;
    }
    AuthHeader header = kept.digestOk
                            ? digestHeader(kept.digest, user, password, method, zezePath, nc)
                            : AuthHeader();
    wipeText(password);
    return header;
  }
  if (type && *type == "Basic") {
    logDevice(log, "[getAuth][Dynamic][BASIC]", zezePath, false);
    std::string password = devicePassword(device, true);
    AuthHeader header = basicHeader(user, password);
    wipeText(password);
    return header;
  }
  logDevice(log, "[getAuth][Dynamic][UnknowType]", zezePath, false);
  return {};
}

}  // namespace

std::string getAuthenticateStringWithDeviceInfo(const Device &device, const std::string &zezePath,
                                                const std::string &method) {
  if (!device) return {};
  return authenticateHeader(device, DeviceLog(device, false), zezePath, method).value();
}

std::string getAuthenticateStringApModelWithAuthorArgumentsDic(const AuthDic &dic,
                                                               const std::string &zezePath,
                                                               const std::string &method) {
  const std::string *type = dicValue(dic, "authorisedType");
  if (!type) return {};
  const std::string user = apUserName();
  std::string password = apPassword();
  std::string value;
  if (*type == "Digest") {
    ns_RirIRE::DigestChallenge ch;
    if (digestChallengeOf(dic, ch)) value = digestValue(ch, user, password, method, zezePath, 1);
  }
  if (*type == "Basic") value = basicValue(user, password);
  wipeText(password);
  return value;
}

// ---------------------------------------------------------------- primitive

void setMultipartHttpPostrequestWithAudioFile(const ZQFileBean &file,
                                              platform::HttpRequest &request) {
  platform::HttpFilePart part;
  part.data.assign(file.audioData.begin(), file.audioData.end());
  part.name = "FileName";
  // The name goes inside a quoted header value: characters that would end
  // the value or the header, or make it a path, are left out.
  for (const char c : file.fileName)
    if (c != '"' && c != '\r' && c != '\n' && c != '/' && c != '\\') part.fileName += c;
  part.mimeType = "application/octet-stream";
  request.files = {std::move(part)};
  request.headers["Accept-Encoding"] = "gzip, deflate";
}

namespace {

// The app's lines go through the SDK's log from the first exchange on, so
// that a hold for an exchange (ns_RirIRE::LogHold) keeps the lines of both
// in the order they were logged.
void writeAppLogLine(const char *text, std::size_t size) {
  ns_RirIRE::WriteLogText(STDERR_FILENO, text, size);
}

void holdLogLines() {
  static const bool once = [] {
    platform::Logger::setOutput(&writeAppLogLine);
    platform::Logger::setOutputFlush(&ns_RirIRE::FlushLog);
    return true;
  }();
  (void)once;
}

// Starts one task through `start`, registered under `methodName` while it
// runs, and waits until `handler` has had its reply.
void runRegistered(const std::string &methodName, platform::HttpSession &owner,
                   const std::function<uint64_t(platform::HttpCompletion)> &start,
                   RawHandler handler) {
  holdLogLines();
  // The reply is handled on the session's thread while this one waits: what
  // it logs goes into what this thread holds, after its lines.
  ns_RirIRE::HeldLog *const held = ns_RirIRE::LogHold::Current();
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  const uint64_t id = start([&](const platform::HttpResponse &response) {
    {
      const ns_RirIRE::LogHoldJoin join(held);
      if (handler) handler(response);
    }
    std::lock_guard<std::mutex> g(m);
    done = true;
    cv.notify_all();
  });
  if (!methodName.empty()) {
    zqfacade::log("Add Task " + methodName);
    taskDicInstance().add(methodName, id, owner);
  }
  {
    // No limit of its own: the session's time-out ends every request.
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
  }
  if (!methodName.empty()) {
    taskDicInstance().remove(methodName);
    zqfacade::log("Remove Task " + methodName);
  }
}

// A request made under a deadline over several (zq_call_deadline.h) takes
// no more than what is left of it; one made after it passed is not sent and
// ends as a time-out.
bool withinDeadline(platform::HttpRequest &request) {
  const int64_t left = zqfacade::CallDeadline::remainingMs();
  if (left == 0) return false;
  if (left > 0) request.timeoutSeconds = static_cast<double>(left) / 1000.0;
  return true;
}

platform::HttpResponse timedOutUnsent() {
  platform::HttpResponse r;
  r.errorCode = platform::kHttpErrorTimedOut;
  r.errorMessage = "the operation's deadline has passed";
  return r;
}

}  // namespace

void sendResquestWithMethodName(const std::string &methodName, const std::string &url,
                                const std::string &header, const Body &body,
                                const std::string &method, RawHandler handler) {
  platform::HttpRequest request;
  request.raw = true;
  request.method = method;
  request.url = url;
  if (!header.empty()) request.headers["Authorization"] = header;
  switch (body.kind) {
    case Body::Text: request.rawBody = body.text; break;
    case Body::Dictionary:
      // Text that is not UTF-8 is replaced rather than thrown over.
      request.rawBody =
          body.dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
      break;
    case Body::File: setMultipartHttpPostrequestWithAudioFile(body.file, request); break;
    case Body::None: break;
  }
  if (!withinDeadline(request)) {
    if (handler) handler(timedOutUnsent());
    return;
  }
  runRegistered(
      methodName, session(),
      [&](platform::HttpCompletion done) {
        return session().send(std::move(request), std::move(done));
      },
      std::move(handler));
}

// ---------------------------------------------------------------- device path

namespace {

// The device path's exchanges that nothing cancels go through the device
// SDK's client: one connection kept per device address and its own HTTP/1.1
// client on the calling thread, rather than the session's worker thread and
// a hop back per exchange. The table is never destroyed: an exchange may
// still run while the process exits.
std::mutex gSdkSessionsLock;
auto *const gSdkSessions = new std::map<std::string, std::unique_ptr<ns_RirIRE::HttpSession>>;

ns_RirIRE::HttpSession &sdkSession(const std::string &hostAndPort) {
  // A thread's exchanges mostly go to one device in a row: its session is
  // remembered, without the lock and the look-up. Sessions are never
  // removed, so the one remembered stays valid.
  struct Last {
    std::string hostAndPort;
    ns_RirIRE::HttpSession *session = nullptr;
  };
  thread_local Last last;
  if (last.session != nullptr && last.hostAndPort == hostAndPort) return *last.session;
  std::lock_guard<std::mutex> g(gSdkSessionsLock);
  std::unique_ptr<ns_RirIRE::HttpSession> &s = (*gSdkSessions)[hostAndPort];
  if (!s) s = std::make_unique<ns_RirIRE::HttpSession>();
  last.hostAndPort = hostAndPort;
  last.session = s.get();
  return *s;
}

bool sdkMethod(const std::string &method, ns_RirIRE::HttpMethod &out) {
  if (method == "GET")
    out = ns_RirIRE::HttpMethod::Get;
  else if (method == "POST")
    out = ns_RirIRE::HttpMethod::Post;
  else if (method == "PUT")
    out = ns_RirIRE::HttpMethod::Put;
  else if (method == "DELETE")
    out = ns_RirIRE::HttpMethod::Delete;
  else
    return false;
  return true;
}

// Whether the SDK's client carries this exchange: no cancelling name, a
// method it speaks, a body it sends as given (a GET with a body is left to
// the session, which sends it as a GET).
bool bySdkClient(const std::string &methodName, const std::string &method, const Body &body) {
  ns_RirIRE::HttpMethod m;
  if (!methodName.empty() || !sdkMethod(method, m) || body.kind == Body::File) return false;
  return body.kind == Body::None || m != ns_RirIRE::HttpMethod::Get;
}

// The reply as the session hands it over, from what the SDK's client gave:
// its head (status and header lines, the last head after any interim one)
// in front of the body. The device path reads a reply's header lines only
// for a 401's challenges: only then are they taken apart, and the content
// type with them.
platform::HttpResponse sdkResponse(int rc, long status, std::string text) {
  platform::HttpResponse r;
  if (rc != ns_RirIRE::kHttpOk) {
    r.errorCode = rc;
    r.errorMessage = "device request failed";
    return r;
  }
  size_t at = 0;
  for (;;) {
    const size_t end = text.find("\r\n\r\n", at);
    if (end == std::string::npos || text.compare(at, 5, "HTTP/") != 0) break;
    const bool interim = text.size() > at + 9 && text[at + 9] == '1';
    if (!interim && status == 401) {
      r.headers.clear();
      size_t line = text.find("\r\n", at) + 2;
      while (line < end) {
        size_t eol = text.find("\r\n", line);
        const size_t colon = text.find(':', line);
        if (colon != std::string::npos && colon < eol) {
          size_t v = colon + 1;
          while (v < eol && (text[v] == ' ' || text[v] == '\t')) ++v;
          r.headers.emplace_back(text.substr(line, colon - line), text.substr(v, eol - v));
        }
        line = eol + 2;
      }
    }
    at = end + 4;
    if (!interim) break;
  }
  r.statusCode = status;
  text.erase(0, at);
  r.body = std::move(text);
  if (status == 401)
    if (const std::string *type = r.header("Content-Type")) r.contentType = *type;
  return r;
}

void sendBySdkClient(const std::string &url, const std::string &hostAndPort, const AuthHeader &auth,
                     const Body &body, const std::string &method, RawRef handler) {
  ns_RirIRE::HttpMethod m = ns_RirIRE::HttpMethod::Get;
  sdkMethod(method, m);
  std::string bodyText;
  if (body.kind == Body::Text) bodyText = body.text;
  if (body.kind == Body::Dictionary)
    bodyText = body.dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string &header = auth.line;
  std::string challenge, reply;
  long status = -1;
  ns_RirIRE::HttpRequestOptions opts;
  opts.name = "ZQZezeApi";
  opts.seconds = static_cast<uint32_t>(kTimeoutSeconds);
  opts.replyHeaders = true;
  opts.call.maxReplyBytes = kMaxReplyBytes + (64u << 10);  // the head beside the body
  opts.call.status = &status;
  opts.call.challenge = &challenge;
  const int rc = sdkSession(hostAndPort).run([&] {
    reply.clear();
    return ns_RirIRE::httpRequest(m, url, header, body.kind == Body::None ? nullptr : &bodyText,
                                  reply, opts);
  });
  // The challenge line the client puts in front is in the head as well.
  if (!challenge.empty() && reply.compare(0, challenge.size(), challenge) == 0)
    reply.erase(0, challenge.size());
  if (handler) handler(sdkResponse(rc, status, std::move(reply)));
}

// The code of what a device did instead of answering, as the SDK's client
// names it: no reply in time, bytes that are no HTTP reply, a reply cut
// short (or a reset), one larger than any should be; 0 for a reply, or for
// a failure that is no fault of a device that answers (none listening, no
// route).
int32_t deviceFault(const platform::HttpResponse &r) {
  if (r.ok()) return 0;
  switch (r.errorCode) {
    case ns_RirIRE::kCallTimedOut:
    case ns_RirIRE::kHttpBadReply:
    case ns_RirIRE::kHttpConnectionDropped:
    case ns_RirIRE::kHttpReplyTooLarge: return r.errorCode;
    default: return 0;
  }
}

// Sends one attempt to `url` at `hostAndPort` with its Authorization header
// (empty: none) and hands the reply over.
using Exchange = FnRef<void(const std::string &url, const std::string &hostAndPort,
                            const AuthHeader &auth, RawRef)>;
// (code, reply) of a reply that is not a 401; `why` names an unusable one.
using Judge =
    FnRef<std::pair<int64_t, nlohmann::json>(const platform::HttpResponse &, const char **why)>;
// One attempt of the device path, whatever carries it.
using Attempt = FnRef<void(bool isFirstResquest, ResultRef)>;

void deviceAttempt(const Device &device, const std::string &zezePath, const std::string &method,
                   bool isFirstResquest, Exchange exchange, Judge judge, ResultRef resultHandler) {
  // The attempt's lines (its challenge answer, its start, its outcome, and
  // any the SDK writes meanwhile) go to the log together, in one write,
  // before its result is handed over; what the handler logs is not held
  // back.
  holdLogLines();
  ns_RirIRE::LogHold hold;
  auto deliver = [&](int64_t code, const nlohmann::json &reply) {
    hold.Release();
    if (resultHandler) resultHandler(code, reply);
  };
  if (!device) return deliver(-1, nlohmann::json());
  if (zezePath != kIntegrationInfoPath && !device->isDeviceSDKLoggedIn()) {
    logDevice(device, "[Start][DevOffLine]", zezePath, false);
    return deliver(-1, nlohmann::json());
  }
  const DeviceLog log(device);
  const AuthHeader auth = authenticateHeader(device, log, zezePath, method);
  if (auth.empty() && !isFirstResquest) {
    logDevice(log, "[Start][SecondAuthNull]", zezePath, false);
    return deliver(-1, nlohmann::json());
  }
  std::string url;
  url.reserve(7 + log.host.size() + zezePath.size());
  url += "http://";
  url += log.host;
  url += zezePath;
  logDevice(log, "[Start]", zezePath, true);
  exchange(url, log.host, auth, [&](const platform::HttpResponse &r) {
    if (!r.ok()) {
      logDevice(log, "[Failed][error:" + std::to_string(r.errorCode) + "]", zezePath, true);
      return deliver(-1, nlohmann::json());
    }
    if (r.statusCode == 401) {
      const std::vector<std::string> challenges = challengeHeaders(r);
      AuthDic dic;
      if (analysisAuthenticateInfo(challenges, dic)) {
        const AuthDic old = device->authDic();
        auto oldType = old.find("authorisedType");
        const bool digestBefore = oldType != old.end() && oldType->second == "Digest";
        auto local = device->localDeviceInfo();
        const bool ownerAllows = local && local->allowPlainBasic;
        if (dic["authorisedType"] == "Basic" && !basicAllowed(url, digestBefore, ownerAllows)) {
          // Basic would hand the password out in clear: to whoever answers
          // in the name of a device that offered Digest before, or over
          // plain HTTP without the process's leave.
          logDevice(log,
                    digestBefore ? "[Failed][NeedAut][BasicAfterDigest]"
                                 : "[Failed][NeedAut][BasicInClear]",
                    zezePath, true);
          return deliver(kBasicRefused, nlohmann::json());
        }
        device->setAuthDic(dic);
        std::string all;
        for (const auto &c : challenges) all += (all.empty() ? "" : ", ") + c;
        logDevice(log, "[Failed][NeedAut]", zezePath, true, "[auth:", all, "]");
        return deliver(401, nlohmann::json());
      }
      logDevice(log, "[Failed][NeedAut][AutNull]", zezePath, true);
      return deliver(-1, nlohmann::json());
    }
    const char *why = nullptr;
    ReleasedJson judged;
    int64_t code = 0;
    std::tie(code, judged.value) = judge(r, &why);
    const nlohmann::json &reply = judged.value;
    if (why) {
      logDevice(log, std::string("[Failed][") + why + "]", zezePath, true);
    } else if (code != 0) {
      logDevice(log, "[Failed][Status:" + std::to_string(code) + "]", zezePath, true);
    } else {
      logDevice(log, "[Suc]", zezePath, true);
    }
    deliver(code, reply);
  });
}

// A complete device exchange: the attempt, and once more after a 401, under
// the function-share lock.
void deviceExchange(const Device &device, const std::string &zezePath, Attempt attempt,
                    ResultRef resultHandler) {
  if (!checkZezeParameterWithDevInfo(device)) {
    if (resultHandler) resultHandler(-1, nlohmann::json());
    return;
  }
  // A port that answered the integration page with 404 serves no ZEZE:
  // asking it more ZEZE paths costs round trips, and with Digest on the
  // port, tries of the account.
  if (device->isZezeAbsent() && zezePath != kIntegrationInfoPath) {
    logDevice(device, "[Skip][NoZeze]", zezePath, false);
    if (resultHandler) resultHandler(-1, nlohmann::json());
    return;
  }
  Device control = controlRecord(device);
  if (control) control->authLock.lock();
  bool retry = false;
  attempt(true, [&](int64_t code, const nlohmann::json &reply) {
    if (code == 401) {
      retry = true;
      return;
    }
    if (control) control->authLock.unlock();
    if (resultHandler) resultHandler(code, reply);
  });
  if (!retry) return;
  attempt(false, [&](int64_t code, const nlohmann::json &reply) {
    if (control) control->authLock.unlock();
    // The reply itself may carry what the device holds: code and path
    // only.
    zqfacade::log("ZEZE response => code:" + std::to_string(code) + " path:" + zezePath);
    if (resultHandler) resultHandler(code, reply);
  });
}

}  // namespace

namespace {

void maybeDetect(const Device &device, const std::string &methodName, const std::string &zezePath,
                 const Body &body, const std::string &method, bool isFirstResquest,
                 ResultRef resultHandler) {
  const bool fileStream = zezePath.find(kFileStreamPath) != std::string::npos;
  deviceAttempt(
      device, zezePath, method, isFirstResquest,
      [&](const std::string &url, const std::string &hostAndPort, const AuthHeader &auth,
          RawRef handler) {
        if (bySdkClient(methodName, method, body)) {
          sendBySdkClient(url, hostAndPort, auth, body, method, handler);
        } else {
          sendResquestWithMethodName(methodName, url, auth.value(), body, method, handler);
        }
      },
      [fileStream](const platform::HttpResponse &r, const char **why) {
        return judgeJson(r.body, fileStream, why);
      },
      resultHandler);
}

}  // namespace

void sendResquestWithDeviceInfoMaybeDetect(const Device &device, const std::string &methodName,
                                           const std::string &zezePath, const Body &body,
                                           const std::string &method, bool isFirstResquest,
                                           ResultHandler resultHandler) {
  maybeDetect(device, methodName, zezePath, body, method, isFirstResquest, resultHandler);
}

void askDeviceIntergrationInfoWithoutCredentials(const Device &device,
                                                 ResultHandler resultHandler) {
  if (!device || !checkZezeParameterWithDevInfo(device)) {
    if (resultHandler) resultHandler(-1, nlohmann::json());
    return;
  }
  // A challenge left from an earlier session would make the attempt carry
  // the password; a device logged in keeps its own for the requests it
  // runs.
  if (!device->isDeviceSDKLoggedIn()) device->setAuthDic({});
  device->setDetectionFault(0);
  device->authLock.lock();
  deviceAttempt(
      device, kIntegrationInfoPath, "GET", true,
      [&](const std::string &url, const std::string &hostAndPort, const AuthHeader &auth,
          RawRef handler) {
        // The SDK's client names what a device that sent nothing usable did,
        // and takes no more than what is left of the caller's deadline.
        sendBySdkClient(url, hostAndPort, auth, Body(), "GET",
                        [&](const platform::HttpResponse &r) {
                          device->setDetectionFault(deviceFault(r));
                          handler(r);
                        });
      },
      [](const platform::HttpResponse &r, const char **why) -> std::pair<int64_t, nlohmann::json> {
        if (r.statusCode == 404) {
          if (why) *why = "NotFound";
          return {404, nlohmann::json()};
        }
        return judgeJson(r.body, false, why);
      },
      resultHandler);
  device->authLock.unlock();
}

void askDeviceZezeLoginWithoutCredentials(const Device &device, ResultHandler resultHandler) {
  int64_t code = -1;
  if (device && checkZezeParameterWithDevInfo(device)) {
    const std::string path = "/ZEZE/V1.0/System/Security/Login";
    logDevice(device, "[Start][NoCredentials]", path, true);
    sendResquestWithMethodName("", "http://" + device->deviceHostName() + path, "", Body(), "PUT",
                               [&](const platform::HttpResponse &r) {
                                 if (!r.ok()) return;
                                 if (r.statusCode == 401) {
                                   AuthDic dic;
                                   if (analysisAuthenticateInfo(challengeHeaders(r), dic))
                                     code = 401;
                                 } else if (r.statusCode == 404) {
                                   code = 404;
                                 } else {
                                   code = judgeJson(r.body, false).first;
                                 }
                               });
    logDevice(device, "[Answer:" + std::to_string(code) + "]", path, true);
  }
  if (resultHandler) resultHandler(code, nlohmann::json());
}

bool askDeviceOnvifClockWithoutCredentials(const Device &device) {
  if (!device || !checkZezeParameterWithDevInfo(device)) return false;
  static const char *const kClockRequest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<s:Body><GetSystemDateAndTime xmlns=\"http://www.onvif.org/ver10/device/wsdl\"/>"
      "</s:Body></s:Envelope>";
  const std::string path = "/onvif/device_service";
  platform::HttpRequest request;
  request.raw = true;
  request.method = "POST";
  request.url = "http://" + device->deviceHostName() + path;
  request.headers["Content-Type"] = "application/soap+xml; charset=utf-8";
  request.rawBody = kClockRequest;
  bool onvif = false;
  if (!withinDeadline(request)) return false;
  logDevice(device, "[Start][NoCredentials]", path, true);
  runRegistered(
      "", session(),
      [&](platform::HttpCompletion done) {
        return session().send(std::move(request), std::move(done));
      },
      [&](const platform::HttpResponse &r) {
        if (!r.ok()) return;
        // A camera may want credentials even for its clock: its challenge
        // says as much. Another protocol's SOAP server answers the ONVIF
        // element with a fault, never with the clock.
        onvif = r.statusCode == 401 ||
                (r.statusCode == 200 &&
                 r.body.find("GetSystemDateAndTimeResponse") != std::string::npos);
      });
  logDevice(device, std::string("[Answer:") + (onvif ? "ONVIF" : "none") + "]", path, true);
  return onvif;
}

void sendResquestWithDeviceInfo(const Device &device, const std::string &methodName,
                                const std::string &zezePath, const Body &body,
                                const std::string &method, ResultHandler resultHandler) {
  deviceExchange(
      device, zezePath,
      [&](bool isFirst, ResultRef handler) {
        maybeDetect(device, methodName, zezePath, body, method, isFirst, handler);
      },
      resultHandler);
}

// ---------------------------------------------------------------- streamed download

void setMaxDownloadBytes(uint64_t bytes) {
  gDownloadLimit.store(std::min<uint64_t>(bytes, kMaxDownloadBytes));
}

void downloadToWriterWithDeviceInfo(const Device &device, const std::string &methodName,
                                    const std::string &zezePath, PieceWriter writer,
                                    ResultHandler resultHandler) {
  const uint64_t limit = gDownloadLimit.load();
  bool tooLarge = false, writerFailed = false;
  uint64_t written = 0;
  auto write = [&](const char *data, std::size_t size) {
    if (size == 0) return true;
    if (!writer || !writer(data, size)) {
      writerFailed = true;
      return false;
    }
    written += size;
    return true;
  };
  auto attempt = [&](bool isFirst, ResultRef handler) {
    // Each attempt's body starts again: only a 2xx body that is not the
    // device's JSON answer ever reaches the writer, so a 401 round writes
    // nothing.
    long status = 0;
    std::string held;
    bool passing = false;
    uint64_t total = 0;
    auto is2xx = [&] { return status >= 200 && status < 300; };
    auto exchange = [&](const std::string &url, const std::string &, const AuthHeader &auth,
                        RawRef rawHandler) {
      platform::HttpRequest request;
      request.raw = true;
      request.method = "GET";
      request.url = url;
      if (!auth.empty()) request.headers["Authorization"] = auth.value();
      platform::HttpStreamSink sink;
      sink.response = [&](long s, const std::vector<std::pair<std::string, std::string>> &) {
        status = s;
        return true;
      };
      sink.chunk = [&](const char *data, std::size_t size) {
        total += size;
        if (total > limit) {
          tooLarge = true;
          return false;
        }
        if (passing) return write(data, size);
        if (held.size() < kHeldReplyBytes) held.append(data, size);
        if (is2xx() && held.size() >= kHeldReplyBytes) {
          passing = true;
          const bool ok = write(held.data(), held.size());
          held.clear();
          return ok;
        }
        return true;
      };
      runRegistered(
          methodName, streamSession(),
          [&](platform::HttpCompletion done) {
            return streamSession().stream(std::move(request), std::move(sink), std::move(done));
          },
          [&](const platform::HttpResponse &r) {
            if (r.errorCode == platform::kHttpErrorDataLengthExceedsMaximum) tooLarge = true;
            platform::HttpResponse copy = r;
            if (!passing) copy.body = std::move(held);
            rawHandler(copy);
          });
    };
    auto judge = [&](const platform::HttpResponse &r, const char **why) {
      auto length = [&] { return nlohmann::json{{"Length", written}}; };
      if (passing) return std::make_pair(int64_t{0}, length());
      nlohmann::json doc;
      if (!platform::parseJsonCapped(r.body, kMaxJsonDepth, doc)) {
        // A device's error page is not the file it was asked for.
        if (r.statusCode < 200 || r.statusCode >= 300) {
          *why = "HttpStatus";
          return std::make_pair(int64_t{-1}, nlohmann::json());
        }
        if (!write(r.body.data(), r.body.size()))
          return std::make_pair(int64_t{-1}, nlohmann::json());
        return std::make_pair(int64_t{0}, length());
      }
      return judgeJson(r.body, false, why);
    };
    deviceAttempt(device, zezePath, "GET", isFirst, exchange, judge, handler);
  };
  deviceExchange(device, zezePath, attempt, [&](int64_t code, const nlohmann::json &reply) {
    if (tooLarge) {
      zqfacade::log("[ZEZE][download] the file is larger than allowed, stopped: " + zezePath);
      code = kDownloadTooLarge;
    } else if (writerFailed) {
      zqfacade::log("[ZEZE][download] the file could not be written, stopped: " + zezePath);
    }
    if (resultHandler) resultHandler(code, code == 0 ? reply : nlohmann::json());
  });
}

// ---------------------------------------------------------------- access point

void sendResquestWithGatewayIp(const std::string &gatewayIp, const std::string &zezePath,
                               const Body &body, const std::string &method,
                               ResultHandler resultHandler) {
  const std::string url = "http://" + gatewayIp + zezePath;
  AuthDic challenge;
  bool challenged = false;
  sendResquestWithMethodName("", url, "", body, method, [&](const platform::HttpResponse &r) {
    if (r.ok() && r.statusCode == 401 && readChallenges(challengeHeaders(r), challenge, false)) {
      challenged = true;  // the retry answers the caller
      return;
    }
    // A transport failure, a 401 we cannot answer, or the device's reply.
    auto [code, reply] = r.ok() && r.statusCode != 401
                             ? judgeJson(r.body, false)
                             : std::make_pair(int64_t{-1}, nlohmann::json());
    if (resultHandler) resultHandler(code, reply);
  });
  if (!challenged) return;
  if (challenge["authorisedType"] == "Basic" && !basicAllowed(url, false)) {
    zqfacade::log("[ZEZE][AP][Failed][NeedAut][BasicInClear][path:" + zezePath + "]");
    if (resultHandler) resultHandler(kBasicRefused, nlohmann::json());
    return;
  }
  const std::string auth =
      getAuthenticateStringApModelWithAuthorArgumentsDic(challenge, zezePath, method);
  if (auth.empty()) {
    if (resultHandler) resultHandler(-1, nlohmann::json());
    return;
  }
  sendResquestWithMethodName("", url, auth, body, method, [&](const platform::HttpResponse &r) {
    auto [c, rep] =
        r.ok() ? judgeJson(r.body, false) : std::make_pair(int64_t{-1}, nlohmann::json());
    if (resultHandler) resultHandler(c, rep);
  });
}

}  // namespace ZQZezeApi
