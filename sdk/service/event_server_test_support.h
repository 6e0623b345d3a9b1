// Notify bodies and a curl sender for the tests of the ONVIF notification
// server and of the dispatch behind it.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace event_server_test {

using namespace std::chrono_literals;

// One NotificationMessage: topic, optional subscription address, and the
// tt:Message element.
inline std::string NotifyItem(const std::string &topic, const std::string &subscription,
                              const std::string &message) {
  std::string item = "<wsnt:NotificationMessage>";
  if (!subscription.empty()) {
    item += "<wsnt:SubscriptionReference><wsa5:Address>" + subscription +
            "</wsa5:Address></wsnt:SubscriptionReference>";
  }
  item += "<wsnt:Topic Dialect=\"http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet\">" +
          topic + "</wsnt:Topic><wsnt:Message>" + message +
          "</wsnt:Message></wsnt:NotificationMessage>";
  return item;
}

// A tt:Message with one source and one data item.
inline std::string MotionMessage(const std::string &utc, const std::string &state) {
  return "<tt:Message UtcTime=\"" + utc +
         "\" PropertyOperation=\"Changed\"><tt:Source><tt:SimpleItem Name=\"VideoSourceToken\" "
         "Value=\"VideoSource_1\"/></tt:Source><tt:Data><tt:SimpleItem Name=\"State\" Value=\"" +
         state + "\"/></tt:Data></tt:Message>";
}

inline std::string Envelope(const std::string &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:wsnt=\"http://docs.oasis-open.org/wsn/b-2\" "
         "xmlns:wsa5=\"http://www.w3.org/2005/08/addressing\" "
         "xmlns:tt=\"http://www.onvif.org/ver10/schema\" "
         "xmlns:tns1=\"http://www.onvif.org/ver10/topics\">"
         "<SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

inline std::string Notify(const std::vector<std::string> &items) {
  std::string body = "<wsnt:Notify>";
  for (const std::string &item : items) body += item;
  return Envelope(body + "</wsnt:Notify>");
}

// curl's exit code for a request to `url` (a POST of `body` unless it is
// empty, then a GET); -1 when curl did not run to its end.
inline int Curl(const std::string &url, const std::string &body) {
  std::vector<std::string> argv = {"/usr/bin/curl", "-s", "-o", "/dev/null", "--max-time", "60"};
  if (!body.empty()) {
    argv.insert(argv.end(),
                {"-H", "Content-Type: application/soap+xml; charset=utf-8", "--data-binary", body});
  }
  argv.push_back(url);
  const int status = testsupport::runToEnd(argv, 120s);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// curl's exit code for a POST of the file at `path`, sent at once (no
// "Expect: 100-continue", which curl would add on its own to a large body).
inline int CurlFile(const std::string &url, const std::string &path) {
  const int status = testsupport::runToEnd(
      {"/usr/bin/curl", "-s", "-o", "/dev/null", "--max-time", "60", "-H",
       "Content-Type: application/soap+xml", "-H", "Expect:", "--data-binary", "@" + path, url},
      120s);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// curl's exit code for a POST of the file at `path` that asks for the
// server's go-ahead first ("Expect: 100-continue"). curl waits up to 20 s
// for it, so a server that never gives it loses the request to its own
// read time-out instead of getting the body late. `status`, when given,
// receives the last status curl saw ("000" for none).
inline int CurlExpectingContinue(const std::string &url, const std::string &path,
                                 std::string *status = nullptr) {
  std::string out;
  const int rc = testsupport::runToEnd(
      {"/usr/bin/curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time", "60",
       "--expect100-timeout", "20", "-H", "Content-Type: application/soap+xml", "-H",
       "Expect: 100-continue", "--data-binary", "@" + path, url},
      120s, &out);
  if (status != nullptr) *status = out;
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// curl: "Empty reply from server" -- the server closed without answering.
constexpr int kCurlEmptyReply = 52;
constexpr int kCurlCouldNotConnect = 7;

}  // namespace event_server_test
