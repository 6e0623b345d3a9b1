// What every operation of the video-wall family (and of the publishing
// family, which sends sources and passwords the same way) shares: the list
// read into a caller's array whose capacity the caller passes, the batch
// result reply, the one encoder of a source's login, the wall segment of a
// path, and the key-refresh wrapper.
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

class CZezeBase;
struct CZezeReply;

// Result codes of the family beyond the request layer's.
constexpr int kXWEncryptFailed = 200;  // a login could not be encoded: nothing sent

// ---- a list into the caller's array ----

// What a getter says about its list: the array member of "Data" and the two
// lines it logs.
struct XWCapacitySpec {
  const char *array;
  const char *tooSmallLine;  // the caller's capacity is below "Num" (18)
  const char *missingLine;   // the array member is missing (-1)
};

// The list capacity rule. `count` is the capacity of `out` on entry; a null
// `out` holds nothing. "Num" above the capacity: the line, `count` = "Num",
// 18, nothing copied. Array missing: the line, -1, `count` as it was.
// Otherwise `count` = the smaller of "Num" and the array's size, and that
// many elements go through `fill(element, out[i])` in array order; 0.
// xwCapacityElements applies the rule: 0 with the array's first element and
// how many to copy, or the code to return.
int xwCapacityElements(const char *name, const cJSON *data, const XWCapacitySpec &spec,
                       uint32_t room, uint32_t &count, const cJSON *&first, uint32_t &n);

template <class Rec, class Fill>
int xwReadIntoArray(const char *name, const cJSON *data, const XWCapacitySpec &spec,
                    uint32_t &count, Rec *out, Fill fill) {
  const cJSON *e = nullptr;
  uint32_t n = 0;
  const int rc = xwCapacityElements(name, data, spec, out != nullptr ? count : 0, count, e, n);
  if (rc != 0) return rc;
  uint32_t i = 0;
  for (; e != nullptr && i < n; e = e->next, ++i) fill(e, out[i]);
  count = n;
  return 0;
}

// The change counter most replies of the family carry: `lastChange` is left
// as it was when the reply has no "LastChange".
void xwReadLastChange(const cJSON *data, uint32_t &lastChange);

// The ID a create's reply hands back beside its "Data" ("CreatedID"), read
// as an unsigned number; `id` is left as it was without one.
void xwReadCreatedID(const CZezeReply &reply, uint32_t &id);

// A source's login as the decoder hands it back, in the SDK's Base64 form
// whatever form it went out in, decoded into the record; a login the reply
// lacks reads as empty.
void xwReadCodedLogin(const cJSON *obj, tagTALVEXXWVideoInSource &src);

// ---- batch results ----

// Fills `out` from "Num" and "Result" of a batch reply: `udwNum` becomes the
// smallest of "Num", the array's size and `sent` (the items of the request,
// which the caller's array is sized for); no "Result": 0 results. "ReqSeq"
// is read only when `readSeq`.
void xwReadBatchResults(const cJSON *data, uint32_t sent, bool readSeq,
                        tagTALVEXBatchResultList &out);

// ---- a source's login ----

// The login of a source as the device's key form asks: form 2 and 0 keep the
// name and encrypt the PIN with the device key (one encryption at a time in
// the whole SDK), form 1 scrambles both into Base64. A failed encryption, or
// a form with no encoding, gives 200 and empty texts: the caller sends
// nothing then, so that no login goes out empty.
int encodeXWCredential(const CLoginInfo &info, const char *loginName, const char *pin,
                       std::string &nameField, std::string &pinField);

// Where "RSAPublicKey" stands beside a source's login.
enum class XWKeyPlacement {
  Always,        // every source object carries it, before the login
  AfterLogin,    // every source object carries it, after the login
  WithRsaLogin,  // only a source with a login, in key form 0 or 2
  Elsewhere,     // never beside the login: the caller places it
};

// Adds to `obj` the login `loginName`/`pin` when `hasCredential`:
// "RSAPublicKey" first when `placement` asks for it there, then "LoginName"
// and "PIN", then an AfterLogin key. Without a login only an Always or
// AfterLogin key is added. 0, or 200 with nothing added (a login that
// cannot be encoded, or a device key too long to be one).
int addXWLogin(cJSON *obj, const CLoginInfo &info, bool hasCredential, const char *loginName,
               const char *pin, XWKeyPlacement placement);

// A new object holding just what addXWLogin adds, for a source object whose
// login comes first; null with `rc` 200 when nothing may be sent.
cJSON *xwLoginObject(const CLoginInfo &info, bool hasCredential, const char *loginName,
                     const char *pin, XWKeyPlacement placement, int &rc);

// The same for any record that carries a login the way the sources do
// (bHasCredential, szLoginName, szPIN).
template <class Credential>
int addXWLogin(cJSON *obj, const CLoginInfo &info, const Credential &src,
               XWKeyPlacement placement) {
  return addXWLogin(obj, info, src.bHasCredential, src.szLoginName, src.szPIN, placement);
}
template <class Credential>
cJSON *xwLoginObject(const CLoginInfo &info, const Credential &src, XWKeyPlacement placement,
                     int &rc) {
  return xwLoginObject(info, src.bHasCredential, src.szLoginName, src.szPIN, placement, rc);
}

// ---- paths ----

// The wall segment of a path: the wall's code percent-encoded when `code` is
// not empty, else the ID. A code with a control byte cannot name a wall: 102.
int xwWallSegment(const char *code, uint32_t id, std::string &segment);

// "/TVWalls/<wall>/Scenes/Windows/<window>/Panes/<pane>" of a pane.
std::string xwPanePath(const tagTALVEXXWDisplayerID &pane);

// ---- the key-refresh wrapper ----

// Runs `inner` (an operation that sends a login) after making sure the
// module holds a device key; on 60068 fetches the key (V1.1, then V1.0,
// logging `exFailLine` between), stores it into the module and runs `inner`
// once more, returning its result as it is. Other failures are logged
// "Parse responce fail, retcode : %d" under `function` and returned.
int32_t runXWWithKeyRefresh(CZezeBase &module, const std::function<int32_t()> &inner,
                            const char *function, const char *exFailLine);

}  // namespace ns_RirIRE
