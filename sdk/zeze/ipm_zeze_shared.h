// What the publishing family's batch and login operations share beside the
// query lists: ID lists in a body, path texts, and the password of an
// outside system.
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {

class CZezeBase;

// Result codes beyond the request layer's.
constexpr int kIPMBatchRefused = 130;  // the results do not fit the caller's array
constexpr int kIPMEncryptFailed = 200;

// Names and values of one table-data reply, each in a 512-byte slot: at most
// this many (32 MiB) are handed out; a reply with more gives 105.
constexpr size_t kIPMTableSlotCap = 65536;

// ---- bodies ----

// The ID list rule: "<count>": n and "<list>": [IDs as signed numbers] when
// the list has IDs, else "<count>": 0 alone.
void ipmAddIDList(cJSON *body, const char *countMember, const char *listMember,
                  const tagTALVEXIDList &ids);

// "<list>": [IDs as signed numbers] of the first `n` IDs (none without an
// array): a list that is always sent.
void ipmAddIDArray(cJSON *body, const char *listMember, uint32_t n, const uint32_t *ids);

// A text for a path segment or a query value: percent-encoded, 102 for a
// control byte (which no path may carry).
int ipmPathText(const char *text, std::string &out);

// ---- passwords of outside systems ----

// "RSAPublicKey" (key forms 0 and 2) and "PIN" with `pin` as the device's
// key form asks: encrypted with the device key, or scrambled in form 1.
// 200, with nothing added, when the password cannot be encoded: it never
// goes out empty.
int ipmAddPassword(cJSON *body, const CLoginInfo &info, const char *pin);

// Makes sure the module holds a device key before a password is sent: a key
// form that needs one and has none fetches it (V1.1, then V1.0) and stores
// it. 0 or the fetch's code.
int32_t ipmEnsureKey(CZezeBase &module, const char *function);

}  // namespace ns_RirIRE
