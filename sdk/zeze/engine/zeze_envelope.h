// The ZEZE reply envelope {"Response": {"ResponseCode", "StatusCode",
// "StatusString", "CreatedID", "Data"}} turned into an SDK result code and the
// two payload items.
//
// Ownership: when the root output is written the caller owns the tree and
// frees it with cJSON_Delete once done with "Data" and "CreatedID"; when it is
// not written the tree is already gone and no output points into it.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <string>

namespace ns_RirIRE {

// Strict form: 0, 3, 11201 and 11211 hand the tree over (the last three
// are refusals that still carry "Data"); any other device status is returned
// as it is; 5 for "ResponseCode" 5; 202 for an unreadable reply or one
// without "Response" or "Data"; 102 for a null text.
int parseResponse(const char *reply, cJSON **createdId, cJSON **data, cJSON **root);
// Tolerant form: any status counts as success when "Data" is present.
int parseResponseIgnoreStatus(const char *reply, cJSON **createdId, cJSON **data, cJSON **root);
// The same for a reply held whole: read up to its first NUL, as the text
// forms read it, without measuring it again.
int parseResponse(const std::string &reply, cJSON **createdId, cJSON **data, cJSON **root);
int parseResponseIgnoreStatus(const std::string &reply, cJSON **createdId, cJSON **data,
                              cJSON **root);

// 11201 or 11211 when the reply is an envelope whose status says the
// device refused the account it carried (a wrong password, a locked
// account); 0 otherwise. Cheap for the replies that hold neither code.
int accountRefusalOf(const std::string &reply);

// True for a reply that is an envelope ("Response" an object) without
// "Data": some devices answer a command that way.
bool envelopeLacksData(const char *reply);

// Reply bodies may carry passwords, keys and tokens, so they are never logged
// by default; a developer switches this on to see them, with those members
// masked. Process-wide.
void setZezeBodyLogging(bool on);
bool zezeBodyLogging();

// The JSON of `text` (from its first "{") printed on one line with the value
// of every member whose name suggests a secret replaced by "***"; a short
// placeholder when the text holds no JSON.
std::string maskZezeSecrets(const char *text);

// Logs a masked copy of a reply when body logging is on; nothing otherwise.
void logZezeBody(const char *function, const char *what, const char *text);

}  // namespace ns_RirIRE
