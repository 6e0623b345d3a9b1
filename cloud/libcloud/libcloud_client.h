// Inside the NAT-traversal client: the request's pieces, shared with the
// tests.
#pragma once

#include <stddef.h>

#include <string>

#include "libcloud.h"

namespace libcloud {

enum class RequestForm { V5, V4, Plain };

// The keep-alive rule's port search.
constexpr int kKeepAlivePortFirst = 10000;
constexpr int kKeepAlivePortLast = 10999;

// A fresh call id from the kernel's random source; false when it has none.
bool makeCallId(char *out, size_t size);
std::string xmlEscape(const char *text);
std::string requestName(RequestForm form, int requestType, int connectMode);
std::string buildBody(RequestForm form, const std::string &name, const char *device,
                      const LibcloudClient *client, const char *callId, const char *stunVersion,
                      const char *op);
std::string tunnelModeText(const char *reply);
// "https://" before a URL without scheme; "" for any other scheme.
std::string secureUrl(const char *url);
// The status of a POST over verified HTTPS; -1 transfer failure, 0 no handle.
int httpPost(const std::string &url, const std::string &body, std::string *reply, const int *quit);

}  // namespace libcloud
