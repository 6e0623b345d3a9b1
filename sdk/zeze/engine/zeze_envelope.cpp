#include "sdk/zeze/engine/zeze_envelope.h"

#include <strings.h>

#include <atomic>
#include <cstring>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"

namespace ns_RirIRE {
namespace {

std::atomic<bool> g_bodyLogging{false};

constexpr int kInvalidParam = 102;
constexpr int kBadReply = 202;
constexpr int kResponseCodeRefused = 5;

bool accepted(int status) {
  return status == 0 || status == 3 || status == 11201 || status == 11211;
}

// Parses the JSON value that starts at the first "{" of the `size` bytes
// of `reply`; anything before it (status and header lines) and after it is
// ignored. An object parses only with its closing "}", so no search for
// one comes first.
cJSON *parseEnvelopeText(const char *reply, size_t size) {
  const auto *open = static_cast<const char *>(std::memchr(reply, '{', size));
  if (!open) return nullptr;
  return cJSON_ParseWithLengthOpts(open, size - static_cast<size_t>(open - reply), nullptr, 0);
}

cJSON *parseEnvelopeText(const char *reply) { return parseEnvelopeText(reply, std::strlen(reply)); }

// A held reply's text as the NUL-ended forms see it: up to its first NUL.
size_t textSize(const std::string &reply) {
  const void *nul = std::memchr(reply.data(), '\0', reply.size());
  return nul ? static_cast<size_t>(static_cast<const char *>(nul) - reply.data()) : reply.size();
}

// The members of "Response" an envelope is read by, found in one pass over
// its members rather than one search each: each the first whose name
// matches in any letter case, as cJSON_GetObjectItem finds it.
struct EnvelopeMembers {
  cJSON *responseCode = nullptr;
  cJSON *statusCode = nullptr;
  cJSON *createdId = nullptr;
  cJSON *data = nullptr;
};

[[gnu::hot]] EnvelopeMembers membersOf(const cJSON *response) {
  EnvelopeMembers m;
  for (cJSON *c = response->child; c != nullptr; c = c->next) {
    const char *name = c->string;
    if (name == nullptr) continue;
    cJSON **slot = nullptr;
    switch (name[0] | 0x20) {
      case 'r': slot = strcasecmp(name, "ResponseCode") == 0 ? &m.responseCode : nullptr; break;
      case 's': slot = strcasecmp(name, "StatusCode") == 0 ? &m.statusCode : nullptr; break;
      case 'c': slot = strcasecmp(name, "CreatedID") == 0 ? &m.createdId : nullptr; break;
      case 'd': slot = strcasecmp(name, "Data") == 0 ? &m.data : nullptr; break;
      default: break;
    }
    if (slot != nullptr && *slot == nullptr) *slot = c;
  }
  return m;
}

// Steps shared by both forms: parse, find "Response", read the two codes.
// Returns 0 and fills tree/response/members/status when the caller should
// go on.
[[gnu::hot]] int readEnvelope(const char *function, const char *reply, size_t size, cJSON *&tree,
                              cJSON *&response, EnvelopeMembers &members, int32_t &status) {
  tree = parseEnvelopeText(reply, size);
  if (!tree) {
    SDK_LOG_AS(4, function, "Parse response message fail, RetBuf length : %zu", std::strlen(reply));
    logZezeBody(function, "unparsed reply", reply);
    return kBadReply;
  }
  response = cJSON_GetObjectItem(tree, "Response");
  if (!response) {
    cJSON_Delete(tree);
    return kBadReply;
  }
  members = membersOf(response);
  status = -1;
  if (members.responseCode) {
    status = 0;
    GetINT32Value(members.responseCode, status);
    if (status == kResponseCodeRefused) {
      SDK_LOG_AS(4, function, "Parse response, Get ResponseCode: %d", status);
      cJSON_Delete(tree);
      return kResponseCodeRefused;
    }
  }
  GetINT32Value(members.statusCode, status);
  return 0;
}

// Steps 7 and 8: hand CreatedID, Data and the root over together, or delete.
[[gnu::hot]] int handOver(const char *function, const char *reply, cJSON *tree,
                          const EnvelopeMembers &members, cJSON **createdId, cJSON **data,
                          cJSON **root) {
  cJSON *created = members.createdId;
  if (!created && (LogDebug() || zezeBodyLogging())) {
    // Most replies create nothing: a line for each would be a write per
    // request, so it is a debug line, or developer detail beside the bodies.
    SDK_LOG_AS(zezeBodyLogging() ? 5 : kLogLevelDebug, function,
               "Parse response, Get CreatedID failed. RetBuf length : %zu", std::strlen(reply));
  }
  cJSON *payload = members.data;
  if (!payload) {
    SDK_LOG_AS(4, function, "Parse response, Get Data failed. RetBuf length : %zu",
               std::strlen(reply));
    logZezeBody(function, "reply without Data", reply);
    cJSON_Delete(tree);
    return kBadReply;
  }
  if (created) *createdId = created;
  *data = payload;
  *root = tree;
  return 0;
}

bool secretName(const char *name) {
  if (!name) return false;
  static const char *const kWords[] = {"password", "passwd", "pwd",    "secret", "key",
                                       "token",    "nonce",  "auth",   "cookie", "session",
                                       "sign",     "cert",   "private"};
  for (const char *w : kWords) {
    if (strcasestr(name, w)) return true;
  }
  // Stream credentials: whole names only, as "pin" is part of ordinary words
  // ("Mapping").
  // PINs and the contacts of a password reset travel as secrets too.
  static const char *const kNames[] = {"PIN",    "LoginName", "NewPIN", "OldPIN",   "CurrentPIN",
                                       "E-Mail", "Email",     "Phone",  "Telephone"};
  for (const char *n : kNames) {
    if (strcasecmp(name, n) == 0) return true;
  }
  return false;
}

void maskTree(cJSON *node) {
  for (cJSON *child = node ? node->child : nullptr; child; child = child->next) {
    if (secretName(child->string) && !cJSON_IsObject(child) && !cJSON_IsArray(child)) {
      cJSON *mask = cJSON_CreateString("***");
      const size_t len = std::strlen(child->string) + 1;
      char *name = mask ? static_cast<char *>(cJSON_malloc(len)) : nullptr;
      if (!name) {
        cJSON_Delete(mask);
        continue;
      }
      std::memcpy(name, child->string, len);
      mask->string = name;
      cJSON_ReplaceItemViaPointer(node, child, mask);
      child = mask;
      continue;
    }
    maskTree(child);
  }
}

}  // namespace

namespace {

[[gnu::hot]] int strictEnvelope(const char *reply, size_t size, cJSON **createdId, cJSON **data,
                                cJSON **root) {
  cJSON *tree = nullptr;
  cJSON *response = nullptr;
  EnvelopeMembers members;
  int32_t status = -1;
  const int rc = readEnvelope("parseResponse", reply, size, tree, response, members, status);
  if (rc != 0) return rc;
  if (!accepted(status)) {
    cJSON_Delete(tree);
    return status;
  }
  const int handed = handOver("parseResponse", reply, tree, members, createdId, data, root);
  return handed != 0 ? handed : status;
}

int tolerantEnvelope(const char *reply, size_t size, cJSON **createdId, cJSON **data,
                     cJSON **root) {
  cJSON *tree = nullptr;
  cJSON *response = nullptr;
  EnvelopeMembers members;
  int32_t status = -1;
  const char *const function = "parseResponseIgnoreStatus";
  const int rc = readEnvelope(function, reply, size, tree, response, members, status);
  if (rc != 0) return rc;
  if (status != 0) {
    std::string text;
    GetStdString(response, "StatusString", text);
    SDK_LOG_AS(4, function, "Parse response, StatusCode[%d], StatusString[%s]", status,
               text.c_str());
  }
  return handOver(function, reply, tree, members, createdId, data, root);
}

bool outputsMissing(const char *reply, cJSON **createdId, cJSON **data, cJSON **root,
                    const char *function) {
  if (reply && createdId && data && root) return false;
  SDK_LOG_AS(4, function, "Parse response, Invalid param.RetBuf : %p",
             static_cast<const void *>(reply));
  return true;
}

}  // namespace

int parseResponse(const char *reply, cJSON **createdId, cJSON **data, cJSON **root) {
  if (outputsMissing(reply, createdId, data, root, __func__)) return kInvalidParam;
  return strictEnvelope(reply, std::strlen(reply), createdId, data, root);
}

[[gnu::hot]] int parseResponse(const std::string &reply, cJSON **createdId, cJSON **data,
                               cJSON **root) {
  if (outputsMissing(reply.c_str(), createdId, data, root, __func__)) return kInvalidParam;
  return strictEnvelope(reply.c_str(), textSize(reply), createdId, data, root);
}

int parseResponseIgnoreStatus(const char *reply, cJSON **createdId, cJSON **data, cJSON **root) {
  if (outputsMissing(reply, createdId, data, root, __func__)) return kInvalidParam;
  return tolerantEnvelope(reply, std::strlen(reply), createdId, data, root);
}

int parseResponseIgnoreStatus(const std::string &reply, cJSON **createdId, cJSON **data,
                              cJSON **root) {
  if (outputsMissing(reply.c_str(), createdId, data, root, __func__)) return kInvalidParam;
  return tolerantEnvelope(reply.c_str(), textSize(reply), createdId, data, root);
}

int accountRefusalOf(const std::string &reply) {
  // Nearly every reply holds neither code anywhere: it is not parsed again.
  if (reply.find("1120") == std::string::npos && reply.find("1121") == std::string::npos) return 0;
  cJSON *tree = parseEnvelopeText(reply.data(), textSize(reply));
  if (!tree) return 0;
  int32_t status = 0;
  const cJSON *response = cJSON_GetObjectItem(tree, "Response");
  if (cJSON_IsObject(response)) GetINT32Value(membersOf(response).statusCode, status);
  cJSON_Delete(tree);
  return status == 11201 || status == 11211 ? status : 0;
}

bool envelopeLacksData(const char *reply) {
  if (!reply) return false;
  cJSON *tree = parseEnvelopeText(reply);
  const cJSON *response = cJSON_GetObjectItem(tree, "Response");
  const bool lacks = cJSON_IsObject(response) && !cJSON_GetObjectItem(response, "Data");
  cJSON_Delete(tree);
  return lacks;
}

void setZezeBodyLogging(bool on) { g_bodyLogging.store(on); }
bool zezeBodyLogging() { return g_bodyLogging.load(); }

std::string maskZezeSecrets(const char *text) {
  if (!text) return "(null)";
  cJSON *tree = parseEnvelopeText(text);
  if (!tree) return "(no JSON, " + std::to_string(std::strlen(text)) + " bytes)";
  maskTree(tree);
  char *printed = cJSON_PrintUnformatted(tree);
  std::string out = printed ? printed : "";
  cJSON_free(printed);
  cJSON_Delete(tree);
  return out;
}

void logZezeBody(const char *function, const char *what, const char *text) {
  if (!zezeBodyLogging()) return;
  // Level 5: developer detail, above the level every other line uses.
  SDK_LOG_AS(5, function, "%s : %s", what, maskZezeSecrets(text).c_str());
}

}  // namespace ns_RirIRE
