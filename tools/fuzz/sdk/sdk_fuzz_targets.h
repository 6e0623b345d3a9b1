// One entry per device-SDK reader of what a device sends that the ZEZE
// record fuzzers (tools/fuzz/zeze_fuzz_targets.h) do not reach: the HTTP
// Digest/Basic challenge parser and the ZEZE challenge collection, the reply
// envelope with the login and key readers, the live-address reader with the
// credential decoding that follows it, the channel-list reader, the JSON
// getters, the time-zone text parser, the ONVIF notification-message parser
// and the readers that frame a pushed HTTP message (the keep-alive
// connection's framing and the ZEZE alarm listener's head readers); the
// other ONVIF readers have their table in onvif_fuzz_targets.h. The libFuzzer harnesses beside
// this file call these, and so does the corpus replay test of the main build
// (sdk/zeze/sdk_fuzz_corpus_test.cpp), so the seeds kept here run on every
// test run.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/encoding.h"
#include "sdk/base/json_get.h"
#include "sdk/base/login_info.h"
#include "sdk/base/time_zone.h"
#include "sdk/base/url.h"
#include "wire/http_auth.h"
#include "sdk/onvif/onvif_event_parse.h"
#include "sdk/records/talvex_records.h"
#include "sdk/service/http_protocol.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/media_zeze_live_reply.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "soapH.h"

namespace sdk_fuzz {

inline std::string AsText(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// A header line we build from a peer's values must stay one line.
inline void CheckOneLine(const std::string &line) {
  if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
}

// ---- Digest/Basic challenges -----------------------------------------------

// The input is a reply head (or a bare header value). Every reader of
// challenges runs on it, and every Digest challenge found is answered.
inline void FuzzChallenge(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  const std::string text = AsText(data, size);
  isDigestChallengeLine(text);
  isBasicChallengeLine(text);
  DigestChallenge single;
  if (parseDigestChallenge(text, single)) {
    CheckOneLine(buildDigestAuthorization(single, "admin", "secret", "GET", "/a", "0a4f113b", 1));
  }
  for (const AuthChallenge &ch : parseAuthenticateChallenges(text)) {
    ch.param("realm");
    DigestChallenge digest;
    if (digestFromChallenge(ch, digest)) {
      CheckOneLine(buildDigestAuthorization(digest, "admin", "secret", "PUT", "/ZEZE/V1.0/x",
                                            "0a4f113b", 2));
    }
  }

  hasAuthenticateHeader(text);
  collectChallenges(text);
  std::string realm = "kept";
  getChallengeParam(text, "realm", realm);
  CLoginInfo info;
  info.m_strUserName = "admin";
  info.m_strPassword = "secret";
  info.m_strRealm = "cam";
  std::string nonce = "cached", qop = "auth", header;
  getDigestAuthorizationByChallenge(info, "GET:", text, "/ZEZE/V1.0/System", nonce, qop, header);
  CheckOneLine(header);
  DigestChallenge learnt;
  header.clear();
  answerDigestChallenge(info, "PUT:", text, "/ZEZE/V1.0/System/Security/Login", learnt, header);
  CheckOneLine(header);
  CheckOneLine(getDigestAuthorization("GET:", info, learnt, "/ZEZE/V1.0/x"));
  CheckOneLine(getDigestAuthorization("GET:", info, nonce, qop, "/ZEZE/V1.0/x"));
  CheckOneLine(getNonceAuthorization(learnt.nonce));
}

// ---- reply envelope, login and key replies ---------------------------------

// Byte 0: bit 0 the device challenged our answer again, bit 1 the key reply
// is of the V1.1 form. The rest is the reply body.
inline void FuzzEnvelope(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  if (size < 1) return;
  const bool again = (data[0] & 1) != 0;
  const bool v11 = (data[0] & 2) != 0;
  const std::string text = AsText(data + 1, size - 1);
  for (int strict = 0; strict < 2; ++strict) {
    cJSON *created = nullptr, *payload = nullptr, *root = nullptr;
    const int rc = strict ? parseResponse(text.c_str(), &created, &payload, &root)
                          : parseResponseIgnoreStatus(text.c_str(), &created, &payload, &root);
    (void)rc;
    if (root != nullptr) {
      char *printed = cJSON_PrintUnformatted(payload);
      cJSON_free(printed);
      cJSON_Delete(root);
    } else if (created != nullptr || payload != nullptr) {
      __builtin_trap();  // pointers into a tree that is gone
    }
  }
  maskZezeSecrets(text.c_str());

  int32_t lock[2] = {-7, -7};
  uint32_t session = 0;
  readLoginReply(text, again, lock, &session, "login", "http://192.0.2.1/");
  std::string exponent = "65537", modulus = "C0FFEE";
  if (readRSAKeyReply(v11, text, again, exponent, modulus, "getRSAPublicKey",
                      "http://192.0.2.1/") == 0 &&
      isUsableKeyText(v11, exponent, modulus)) {
    // The key a device taught is what every secret field is then encrypted
    // with.
    std::string field;
    RSAEncode(v11, exponent, modulus, "secret", field);
  }
}

// ---- live address and its credentials --------------------------------------

// Byte 0: bit 0 the RSA form of the request. The rest is the reply body.
// What the reader takes is then put into the stream address as a live start
// does: credentials decoded from Base64 where the plain form's scrambling
// applies, the mapped host and port, and the credentials into the URL.
inline void FuzzLive(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  if (size < 1) return;
  const bool rsaForm = (data[0] & 1) != 0;
  const std::string text = AsText(data + 1, size - 1);
  cJSON *created = nullptr, *payload = nullptr, *root = nullptr;
  if (parseResponse(text.c_str(), &created, &payload, &root) != 0 || root == nullptr) {
    if (root != nullptr) cJSON_Delete(root);
    return;
  }
  // The SDK key is not at hand here: a PIN "opens" to its own Base64 text.
  const ZezeLivePinDecoder decodePin = [](const std::string &pin) {
    std::string plain;
    Base64DecodeToString(pin, plain);
    return plain;
  };
  std::string url, user = "u", password = "p";
  bool decoded = false;
  if (readLiveStreamReply(payload, rsaForm, decodePin, url, user, password, decoded, "live") == 0) {
    if (!decoded) {
      std::string plainUser, plainPassword;
      Base64DecodeToString(user, plainUser);
      Base64DecodeToString(password, plainPassword);
      user = plainUser;
      password = plainPassword;
    }
    std::string mapped = ReplaceUrlHostPort(url, "192.0.2.1", 0, 554);
    ReplaceUrlHostPort(url, "2001:db8::1", 1, 8554);
    Replace2RtspUrl(user, password, mapped);
    UrlWithoutUserInfo(mapped);
    UrlForLog(mapped);
    UrlParts parts;
    SplitUrl(mapped, parts);
  }
  cJSON_Delete(root);
}

// ---- channel list ----------------------------------------------------------

// The input is a channel-list reply body: every object of every array under
// "Data" (and "Data" itself) is read as a channel.
inline void FuzzChnList(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  const std::string text = AsText(data, size);
  cJSON *created = nullptr, *payload = nullptr, *root = nullptr;
  if (parseResponseIgnoreStatus(text.c_str(), &created, &payload, &root) != 0 || root == nullptr) {
    if (root != nullptr) cJSON_Delete(root);
    return;
  }
  int32_t num = 0, total = 0;
  GetINT32(payload, "Num", num);
  GetINT32(payload, "Total", total);
  auto head = std::make_unique<tagstTALVEXDevChnBaseInfo>();
  parseChnBaseInfo(payload, head.get());
  for (const cJSON *member = payload->child; member != nullptr; member = member->next) {
    if (!cJSON_IsArray(member)) continue;
    for (const cJSON *e = member->child; e != nullptr; e = e->next) {
      *head = tagstTALVEXDevChnBaseInfo{};
      parseChnBaseInfo(e, head.get());
    }
  }
  parseChnBaseInfo(nullptr, head.get());
  cJSON_Delete(root);
}

// ---- JSON getters ------------------------------------------------------------

inline void GetEvery(const cJSON *object, const char *name) {
  using namespace ns_RirIRE;
  std::string s;
  GetStdString(object, name, s);
  for (int len : {1, 2, 7, 64}) {
    // Exactly the room the caller gives, so that a write past it is found.
    std::vector<char> buf(static_cast<size_t>(len), 'x');
    if (GetString(object, name, buf.data(), len) == 0 &&
        strnlen(buf.data(), buf.size()) >= buf.size())
      __builtin_trap();
  }
  int32_t i32 = 0;
  int64_t i64 = 0;
  long long ll = 0;
  float f = 0;
  double d = 0;
  uint32_t u32 = 0;
  uint16_t u16 = 0;
  bool b = false;
  unsigned char uc = 0;
  GetINT32(object, name, i32);
  GetINT64(object, name, i64);
  GetINT64(object, name, ll);
  GetFloat(object, name, f);
  GetDouble(object, name, d);
  GetUINT32(object, name, u32);
  GetUINT16(object, name, u16);
  GetBool(object, name, b);
  if (GetBool(object, name, uc) == 0 && uc > 1) __builtin_trap();
}

inline void WalkJson(const cJSON *node, int depth, int &budget) {
  using namespace ns_RirIRE;
  if (node == nullptr || depth > 16 || --budget < 0) return;
  GetUINT32Value(node);
  JsonTypeNumber(node);
  if (cJSON_IsObject(node)) {
    for (const cJSON *c = node->child; c != nullptr && budget > 0; c = c->next) {
      if (c->string != nullptr) GetEvery(node, c->string);
      WalkJson(c, depth + 1, budget);
    }
    GetEvery(node, "missing");
    GetEvery(node, "");
  } else if (cJSON_IsArray(node)) {
    for (const cJSON *c = node->child; c != nullptr && budget > 0; c = c->next)
      WalkJson(c, depth + 1, budget);
    // A getter handed a non-object node.
    GetEvery(node, "a");
  }
}

// The input is a JSON text; every member of every object goes through every
// getter.
inline void FuzzJson(const uint8_t *data, size_t size) {
  cJSON *root = cJSON_ParseWithLength(reinterpret_cast<const char *>(data), size);
  if (root == nullptr) return;
  int budget = 2000;
  WalkJson(root, 0, budget);
  GetEvery(nullptr, "a");
  cJSON_Delete(root);
}

// ---- time-zone texts ---------------------------------------------------------

// The input is a device's TZ text; its parts go through their readers, and
// the whole text through each reader as well.
inline void FuzzTimeZone(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  const std::string text = AsText(data, size);
  std::string zone, dst, rules;
  DevideTimeZoneInfo(text, zone, dst, rules);
  int32_t code = -1, offset = 0;
  DstRule rule;
  GetTimeZoneInfo(zone, code, offset);
  GetTimeZoneInfo(dst, code, offset);
  GetDSTInfo(rules, rule);
  GetTimeZoneInfo(text, code, offset);
  GetDSTInfo(text, rule);
}

// ---- ONVIF notification messages ---------------------------------------------

// The text up to the first line end is the message's topic, the rest its
// message element, as the event server takes them out of a Notify body.
// The source text and token go to buffers of exactly their size.
inline void FuzzOnvifEvent(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  const std::string text = AsText(data, size);
  const size_t cut = text.find('\n');
  std::string topicText = text.substr(0, cut);
  std::string xml = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  wsnt__TopicExpressionType topic{};
  topic.__item = topicText.data();
  topic.Dialect = const_cast<char *>("http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet");
  wsnt__NotificationMessageHolderType message{};
  message.Topic = &topic;
  message.Message.__any = cut == std::string::npos ? nullptr : xml.data();
  // Zeroed as the callers hand them; what is written must stay terminated.
  std::vector<char> token(kOnvifEventTextSize, 0), source(kOnvifEventTextSize, 0);
  tagTALVEXAlarmInfo alarm{};
  alarm.pszName = token.data();
  parseAlarmEvent(&message, &alarm, source.data());
  if (token.back() != 0 || source.back() != 0) __builtin_trap();
}

// ---- pushed HTTP messages ------------------------------------------------------

// Byte 0 is how many bytes each receive brings (1 to 256); the rest is the
// byte stream of a connection. It is framed as the keep-alive connection's
// receive thread does, and read as the ZEZE alarm listener reads a request
// into its buffer.
inline void FuzzHttpPush(const uint8_t *data, size_t size) {
  using namespace ns_RirIRE;
  if (size < 1) return;
  const size_t chunk = static_cast<size_t>(data[0]) + 1;
  const std::string stream = AsText(data + 1, size - 1);
  std::string pending, message;
  size_t framed = 0;
  for (size_t at = 0; at < stream.size(); at += chunk) {
    pending += stream.substr(at, chunk);
    HttpFrame frame;
    while ((frame = getHttpData(pending, message)) == HttpFrame::kMessage) {
      if (message.empty() || message.size() > kHttpMessageCap) __builtin_trap();
      framed += message.size();
      isHttpResponse(message);
    }
    if (framed > stream.size()) __builtin_trap();
    if (frame == HttpFrame::kBroken) break;
  }

  // The listener's buffer holds exactly what came, so a read past it is found.
  std::vector<char> got;
  int64_t headerEnd = -1;
  for (size_t at = 0; at < stream.size() && headerEnd < 0; at += chunk) {
    got.insert(got.end(), stream.begin() + static_cast<long>(at),
               stream.begin() + static_cast<long>(std::min(stream.size(), at + chunk)));
    headerEnd = ZezeAlarmHeaderEnd(got.data(), got.size());
  }
  if (headerEnd > static_cast<int64_t>(got.size())) __builtin_trap();
  if (headerEnd >= 0) {
    const int64_t length = ZezeAlarmContentLength(got.data(), static_cast<size_t>(headerEnd));
    if (length >= kZezeAlarmRequestBuffer) __builtin_trap();
  }
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/sdk/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"challenge", FuzzChallenge},   {"envelope", FuzzEnvelope}, {"live", FuzzLive},
      {"chnlist", FuzzChnList},       {"json", FuzzJson},         {"timezone", FuzzTimeZone},
      {"onvifevent", FuzzOnvifEvent}, {"httppush", FuzzHttpPush},
  };
  return all;
}

}  // namespace sdk_fuzz
