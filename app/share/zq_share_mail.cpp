#include "app/share/zq_share_mail.h"

#include <curl/curl.h>

#include <memory>

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/defaults.h"

namespace zqshare {

std::optional<ZQMailAccount> ZQMailAccount::read(const platform::Defaults &settings) {
  ZQMailAccount account;
  account.host = settings.stringFor(kHostKey).value_or("");
  account.address = settings.stringFor(kAddressKey).value_or("");
  if (account.host.empty() || account.address.empty()) return std::nullopt;
  if (const int64_t port = settings.integerFor(kPortKey); port > 0 && port < 65536)
    account.port = port;
  account.caFile = settings.stringFor(kCaFileKey).value_or("");
  return account;
}

void ZQMailAccount::write(platform::Defaults &settings) const {
  settings.set(kHostKey, host);
  settings.set(kPortKey, port);
  settings.set(kAddressKey, address);
  settings.set(kCaFileKey, caFile);
}

std::optional<std::string> ZQMailAccount::password() {
  std::optional<platform::Value> item = ZQKeyChain::load(kPasswordService);
  if (!item || item->asString().empty()) return std::nullopt;
  return item->asString();
}

bool ZQMailAccount::savePassword(const std::string &password) {
  return ZQKeyChain::save(kPasswordService, platform::Value(password));
}

namespace {

struct ZQCurlEasyFree {
  void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct ZQCurlMimeFree {
  void operator()(curl_mime *m) const { curl_mime_free(m); }
};
struct ZQCurlListFree {
  void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// The message's headers and parts go through curl's MIME builder, which
// encodes names and the attachments (base64) itself.
struct ZQMailHeaderText {
  static std::string encodedSubject(const std::string &subject) {
    // RFC 2047 encoded word, so that non-ASCII subjects survive any server.
    static const char *table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    while (i + 2 < subject.size()) {
      const unsigned v = (static_cast<unsigned char>(subject[i]) << 16) |
                         (static_cast<unsigned char>(subject[i + 1]) << 8) |
                         static_cast<unsigned char>(subject[i + 2]);
      out += table[v >> 18];
      out += table[(v >> 12) & 63];
      out += table[(v >> 6) & 63];
      out += table[v & 63];
      i += 3;
    }
    if (i < subject.size()) {
      unsigned v = static_cast<unsigned char>(subject[i]) << 16;
      if (i + 1 < subject.size()) v |= static_cast<unsigned char>(subject[i + 1]) << 8;
      out += table[v >> 18];
      out += table[(v >> 12) & 63];
      out += i + 1 < subject.size() ? table[(v >> 6) & 63] : '=';
      out += '=';
    }
    return "=?UTF-8?B?" + out + "?=";
  }
};

}  // namespace

ZQMailSendResult zqSendMail(const ZQMailAccount &account, const std::string &password,
                            const ZQMailMessage &message) {
  if (message.to.empty()) return {false, "no recipient"};
  std::unique_ptr<CURL, ZQCurlEasyFree> curl(curl_easy_init());
  if (!curl) return {false, "mail client unavailable"};
  CURL *c = curl.get();
  const std::string url = "smtps://" + account.host + ":" + std::to_string(account.port);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!account.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, account.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, account.address.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const std::string from = "<" + account.address + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_slist *rcpt = nullptr;
  for (const std::string &to : message.to) rcpt = curl_slist_append(rcpt, ("<" + to + ">").c_str());
  std::unique_ptr<curl_slist, ZQCurlListFree> recipients(rcpt);
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

  std::string toHeader = "To: ";
  for (size_t i = 0; i < message.to.size(); ++i)
    toHeader += (i ? ", <" : "<") + message.to[i] + ">";
  curl_slist *head = curl_slist_append(nullptr, toHeader.c_str());
  head = curl_slist_append(head, ("From: " + from).c_str());
  head = curl_slist_append(
      head, ("Subject: " + ZQMailHeaderText::encodedSubject(message.subject)).c_str());
  std::unique_ptr<curl_slist, ZQCurlListFree> headers(head);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, head);

  std::unique_ptr<curl_mime, ZQCurlMimeFree> mime(curl_mime_init(c));
  curl_mimepart *text = curl_mime_addpart(mime.get());
  curl_mime_data(text, message.body.c_str(), message.body.size());
  curl_mime_type(text, "text/plain; charset=UTF-8");
  for (const ZQMailAttachment &a : message.attachments) {
    curl_mimepart *part = curl_mime_addpart(mime.get());
    curl_mime_data(part, reinterpret_cast<const char *>(a.data.data()), a.data.size());
    curl_mime_type(part, a.mimeType.c_str());
    curl_mime_filename(part, a.fileName.c_str());
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) return {false, curl_easy_strerror(code)};
  return {true, ""};
}

}  // namespace zqshare
