#pragma once
// The maker's upgrade server: small XML documents POSTed to "https://<host>/u".
// A "Query" asks the cloud service where the upgrade server of a serial
// number is ("ua"); an "Update" asks that server whether newer firmware
// exists ("uf" exactly "true", the version in "ev"). The values sent come
// from devices, so they are escaped; the address that comes back is used
// only when it is a plain host with an optional port.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_xml_parser.h"

namespace platform {
class HttpSession;
}

namespace zqupgrade {

using Dictionary = ZQXMLParser::ResultDictionary;
using Post =
    std::function<std::optional<std::string>(const std::string &body, const std::string &url)>;

// &, <, >, " and ' as XML entities.
std::string xmlEscaped(const std::string &text);
std::string queryBody(const std::string &serialNumber);
std::string updateBody(const std::string &serialNumber, const std::string &firmwareVersion,
                       const std::string &deviceName);
// "https://<host>/u".
std::string serverURL(const std::string &host);
// A host name or address with an optional port: letters, digits, "-", "."
// (an IPv6 address in brackets), then ":" and 1..65535; nothing else.
bool isServerAddress(const std::string &text);

// The Query: {"sn", "ua"} as the reply has them; nothing without a host or
// without a parsed reply.
std::optional<Dictionary> queryUpgradeCloudSeverPathWithSerialNumber(const Post &post,
                                                                     const std::string &host,
                                                                     const std::string &serial);
// The Update: the reply's listed elements, only when "uf" is exactly "true".
std::optional<Dictionary> getUpgradeInfoWithServer(const Post &post, const std::string &server,
                                                   const std::string &serialNumber,
                                                   const std::string &oldFirmwareVersion,
                                                   const std::string &deviceName,
                                                   const std::vector<std::string> &elementNames);

// One POST at a time per caller, waited for on the caller's thread: header
// "Content-Type: text/xml", the body's UTF-8 bytes, the server's
// certificate verified, 10 s to connect and 30 s in all.
class ZQUpgradeServerClient {
 public:
  static constexpr double kConnectSeconds = 10.0;
  static constexpr double kTotalSeconds = 30.0;
  static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

  // `caBundle`: the CA certificates the server must chain to ("" the
  // system's).
  explicit ZQUpgradeServerClient(const std::string &caBundle = "");
  ~ZQUpgradeServerClient();
  ZQUpgradeServerClient(const ZQUpgradeServerClient &) = delete;
  ZQUpgradeServerClient &operator=(const ZQUpgradeServerClient &) = delete;

  // The reply body of a 2xx answer; nothing on any failure.
  std::optional<std::string> queryWithPostBody(const std::string &body, const std::string &url);
  const platform::HttpSession &session() const { return *session_; }

 private:
  std::unique_ptr<platform::HttpSession> session_;
};

}  // namespace zqupgrade
