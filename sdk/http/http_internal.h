// Pieces the request and transfer helpers share beyond the public callbacks.
// Not for use outside sdk/http.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "sdk/http/http_session.h"

namespace ns_RirIRE::http_detail {

// Options every handle gets: no signals, http/https only (also after a
// redirect), a short redirect chain, verified TLS, no credentials to another
// host after a redirect.
void applyCommonOptions(CURL *curl);

// A header line we can hand to libcurl as is: no CR or LF inside, which would
// let the text start a header or a request of its own.
bool headerLineOk(const std::string &line);

// Builds the header list from the given lines, skipping empty ones. Returns
// false (and frees what was built) when libcurl runs out of memory.
bool buildHeaderList(const std::vector<std::string> &lines, curl_slist **out);

// The captured challenge as text ("" when none was seen).
std::string captureText(const HttpCapture &capture);

// Splits "user:password" at its first colon.
void splitCredentials(const char *credentials, std::string &user, std::string &password);

// What to do after an exchange sent without credentials.
enum class AuthNext { Done, Digest, Basic };

// Looks at a 401 and its captured challenge: Digest is answered with
// `authLine`, Basic only over https; anything else ends the attempt.
AuthNext nextAuthStep(const char *function, const std::string &url, long status,
                      const HttpCapture &capture, const std::string &user,
                      const std::string &password, const char *method, std::string &authLine);

bool urlIsHttps(const std::string &url);

// After an exchange over a connection of its own: in a scope beside a
// session, a peer that refused or reset the connection before any reply
// (`status` 0 or less) marks the session as one that closes each connection.
void noteOwnConnectionEnd(int curlResult, long status);

// After an exchange through `session`'s kept connection: a peer that asked
// to close marks the session; a marked session's connection is ended.
void noteSessionExchangeEnd(HttpSession &session, bool peerAskedClose);

}  // namespace ns_RirIRE::http_detail
