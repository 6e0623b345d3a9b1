#pragma once
// Request paths of the cloud device service. Names, serial numbers, media
// and test ids come from callers and from earlier replies; each goes into a
// path as one percent-encoded segment, never as path syntax of its own.

#include <cstdint>
#include <optional>
#include <string>

// Result codes the client gives without asking the service (negative, below
// every transport code, so a caller's code table never confuses them).
enum ZQCloudLocalCode : int32_t {
  // A path segment is "." or "..": the request would name another resource.
  kZQCloudBadPathSegment = -30001,
  // A required name, serial number or QR payload is empty.
  kZQCloudEmptyArgument = -30002,
  // A DDNS address is not "server/name" with exactly one "/".
  kZQCloudBadDdnsAddress = -30003,
  // The DDNS server named is not one of the configured DDNS servers.
  kZQCloudUnknownDdnsServer = -30004,
  // A request signed with the user's pair while no user with a name and a
  // password is stored: it would go out with an empty one.
  kZQCloudNoSignedInUser = -30005,
};

// Every byte outside the unreserved set (letters, digits, "-", ".", "_",
// "~") as %XX with upper-case hexadecimal digits.
std::string zqCloudPercentEncodeSegment(const std::string &segment);

// "collection/segment" with the segment percent-encoded; the bare collection
// when the segment is empty; nothing when the segment is "." or "..".
std::optional<std::string> zqCloudResourcePath(const std::string &collection,
                                               const std::string &segment);

// `format` with its one "%@" replaced by the encoded segment; nothing when
// the segment is empty, "." or "..".
std::optional<std::string> zqCloudPathWithSegment(const std::string &format,
                                                  const std::string &segment);
