// The JSON member getters of the device SDK. Each takes a parsed
// cJSON object node, a member name (looked up ignoring case) and an output,
// and returns 0 with the output written, or -1 with the output untouched when
// the member is missing (never logged) or cannot be converted (logged).
//
// Type-aware getters (GetStdString, GetString, GetINT32, GetINT64, GetFloat,
// GetDouble): number getters take a number or a string holding one; text
// getters take only a string. Print-based getters (GetUINT32, GetUINT16,
// GetBool) print the member back as JSON and read an unsigned decimal number
// from the start of that text, whatever its type -- except that GetBool reads
// the JSON literal true as true.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ns_RirIRE {

int GetStdString(const cJSON *json, const char *name, std::string &value);
// The text cut to len - 1 characters and zero-terminated; -1 when buf is null
// or len is not positive.
int GetString(const cJSON *json, const char *name, char *buf, int len);
int GetINT32(const cJSON *json, const char *name, int32_t &value);
// The same of a member already found.
int GetINT32Value(const cJSON *item, int32_t &value);
int GetINT64(const cJSON *json, const char *name, int64_t &value);
int GetINT64(const cJSON *json, const char *name, long long &value);
// The same of an element itself (an array's, say).
int GetINT64Value(const cJSON *item, int64_t &value);
int GetFloat(const cJSON *json, const char *name, float &value);
int GetDouble(const cJSON *json, const char *name, double &value);

int GetUINT32(const cJSON *json, const char *name, uint32_t &value);
int GetUINT16(const cJSON *json, const char *name, uint16_t &value);
int GetBool(const cJSON *json, const char *name, bool &value);
// For one-byte flag fields of the SDK records: 1 or 0.
int GetBool(const cJSON *json, const char *name, unsigned char &value);

// Owns a cJSON tree, parsed or built, and deletes it when it goes: a reader
// can then return on any path without a cJSON_Delete of its own.
struct OwnedJsonDeleter {
  void operator()(cJSON *tree) const { cJSON_Delete(tree); }
};
using OwnedJson = std::unique_ptr<cJSON, OwnedJsonDeleter>;

// The unsigned decimal number at the start of the node's printed JSON text,
// cut to 32 bits; 0 for a null node or when printing fails.
uint32_t GetUINT32Value(const cJSON *node);

// The type number the log lines show: false 0, true 1, null 2, number 3,
// string 4, array 5, object 6 (raw 7; -1 for an invalid node).
int JsonTypeNumber(const cJSON *node);

}  // namespace ns_RirIRE
