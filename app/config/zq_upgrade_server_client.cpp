#include "app/config/zq_upgrade_server_client.h"

#include <cctype>
#include <cstdlib>
#include <future>
#include <utility>

#include "platform/foundation/http_session.h"

namespace zqupgrade {

std::string xmlEscaped(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string queryBody(const std::string &serialNumber) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><t>Query</t><sn>" +
         xmlEscaped(serialNumber) + "</sn></root>";
}

std::string updateBody(const std::string &serialNumber, const std::string &firmwareVersion,
                       const std::string &deviceName) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><t>Update</t><sn>" +
         xmlEscaped(serialNumber) + "</sn><ev>" + xmlEscaped(firmwareVersion) + "</ev><dt>" +
         xmlEscaped(deviceName) + "</dt><uv>xx</uv><hv>xx</hv></root>";
}

std::string serverURL(const std::string &host) { return "https://" + host + "/u"; }

namespace {

bool isHostLabelChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

bool isPort(const std::string &digits) {
  if (digits.empty() || digits.size() > 5) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const long port = std::strtol(digits.c_str(), nullptr, 10);
  return port >= 1 && port <= 65535;
}

}  // namespace

bool isServerAddress(const std::string &text) {
  if (text.empty() || text.size() > 255) return false;
  std::string host = text;
  std::string port;
  if (text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos || close < 2) return false;
    for (std::size_t i = 1; i < close; ++i) {
      const char c = text[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    const std::string rest = text.substr(close + 1);
    if (rest.empty()) return true;
    return rest.front() == ':' && isPort(rest.substr(1));
  }
  const auto colon = text.find(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (!isPort(port)) return false;
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!isHostLabelChar(c)) return false;
  return true;
}

std::optional<Dictionary> queryUpgradeCloudSeverPathWithSerialNumber(const Post &post,
                                                                     const std::string &host,
                                                                     const std::string &serial) {
  if (!post || host.empty()) return std::nullopt;
  const auto reply = post(queryBody(serial), serverURL(host));
  if (!reply) return std::nullopt;
  ZQXMLParser parser;
  std::optional<Dictionary> out;
  parser.getResultDictionaryWithXMLData(*reply, {"sn", "ua"},
                                        [&out](const Dictionary &d) { out = d; });
  return out;
}

std::optional<Dictionary> getUpgradeInfoWithServer(const Post &post, const std::string &server,
                                                   const std::string &serialNumber,
                                                   const std::string &oldFirmwareVersion,
                                                   const std::string &deviceName,
                                                   const std::vector<std::string> &elementNames) {
  if (!post || server.empty()) return std::nullopt;
  const auto reply =
      post(updateBody(serialNumber, oldFirmwareVersion, deviceName), serverURL(server));
  if (!reply) return std::nullopt;
  ZQXMLParser parser;
  std::optional<Dictionary> out;
  parser.getResultDictionaryWithXMLData(*reply, elementNames,
                                        [&out](const Dictionary &d) { out = d; });
  if (!out) return std::nullopt;
  const auto uf = out->find("uf");
  if (uf == out->end() || uf->second != "true") return std::nullopt;
  return out;
}

ZQUpgradeServerClient::ZQUpgradeServerClient(const std::string &caBundle) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = kTotalSeconds;
  config.connectTimeoutSeconds = kConnectSeconds;
  config.caBundle = caBundle;
  config.maxBodyBytes = kMaxReplyBytes;
  // The caller waits on its own thread: the completion runs on the
  // session's worker and only hands the reply over.
  config.deliver = [](std::function<void()> task) { task(); };
  session_ = std::make_unique<platform::HttpSession>(std::move(config));
}

ZQUpgradeServerClient::~ZQUpgradeServerClient() = default;

std::optional<std::string> ZQUpgradeServerClient::queryWithPostBody(const std::string &body,
                                                                    const std::string &url) {
  platform::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.raw = true;
  request.rawBody = body;
  request.headers["Content-Type"] = "text/xml";
  auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
  auto reply = answer->get_future();
  session_->send(std::move(request), [answer](const platform::HttpResponse &r) {
    if (r.ok() && r.statusCode >= 200 && r.statusCode < 300)
      answer->set_value(r.body);
    else
      answer->set_value(std::nullopt);
  });
  return reply.get();
}

}  // namespace zqupgrade
