// One entry per device-SDK reader of what a device sends that the ZEZE
// record fuzzers (tools/fuzz/zeze_fuzz_targets.h) do not reach: the HTTP
// Digest/Basic challenge parser and the ZEZE challenge collection, the reply
// envelope with the login and key readers, the live-address reader with the
// credential decoding that follows it, the channel-list reader, the JSON
// getters and the time-zone text parser. The libFuzzer harnesses beside
// this file call these, and so does the corpus replay test of the main build
// (sdk/zeze/sdk_fuzz_corpus_test.cpp), so the seeds kept here run on every
// test run.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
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
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/media_zeze_live_reply.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/zeze_auth.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/zeze_envelope.h"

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

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/sdk/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"challenge", FuzzChallenge}, {"envelope", FuzzEnvelope}, {"live", FuzzLive},
      {"chnlist", FuzzChnList},     {"json", FuzzJson},         {"timezone", FuzzTimeZone},
  };
  return all;
}

}  // namespace sdk_fuzz
