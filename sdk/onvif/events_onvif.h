// The ONVIF events service object: the pushed event subscription (and the
// passenger-flow one) with its renewals and cancellations, and the pull
// point with its pulls. Pulled messages go through the notification parser.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/onvif/onvif_service.h"
#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

// One pulled alarm: its type and a channel (always 0 here; the message's
// own channel goes into the text list beside it).
struct COnvifPullEntry {
  int32_t alarmType = 0;
  int32_t channel = 0;
};

// One pulled notification whole, for the alarm callbacks: the parsed
// record (its name pointer unset), the name text the parse wrote and the
// source text for the device to resolve into a channel.
struct COnvifPulledEvent {
  tagTALVEXAlarmInfo alarm = {};
  std::string name;
  std::string source;
};

// Seconds between two times a device wrote (xs:dateTime, "Z" or an offset,
// fractions dropped): `later` - `earlier`; false when either is unreadable.
bool OnvifTimeDifference(const char *earlier, const char *later, int64_t &seconds);

// The port the passenger-flow consumer address names.
constexpr int32_t kPassengerFlowReportPort = 53000;
// Seconds a pull waits beyond the time the device may hold it.
constexpr int32_t kPullGraceSeconds = 5;

class CEventsOnvif : public COnvifServiceBase {
 public:
  void setEventUrl(const std::string &url);
  void setLocalIP(const std::string &ip);
  void setLocalIPType(int32_t type);
  // Non-zero: renewals and cancellations go to 127.0.0.1 at this port.
  void setRenewPort(int32_t port);
  void setPullPointUrl(const std::string &url);
  void setSubscribeUrl(const std::string &url);
  void getSubscribeUrl(std::string &url) const;
  void setSubscribePassengerUrl(const std::string &url);
  void getSubscribePassengerUrl(std::string &url) const;
  std::string pullPointUrl() const;

  // The SDK's notification server (port of `portType`) as consumer. 0 with
  // the new subscription address; -1 when the reply names none.
  int subscribe(std::string &subscriptionUrl, int32_t portType);
  int reNew();
  int unSubscribe();
  int subscribePassengerFlow();
  int reNewPassengerFlow();
  int unSubscribePassengerFlow();

  int createPullPointSub();
  // Seconds the held pull point lives after the device's last word on it
  // (its TerminationTime less its CurrentTime in the last reply that had
  // both); -1 when the device has told none.
  int64_t pullPointLife() const;
  // Extends the held pull point by `seconds` at its own address.
  int renewPullPoint(int32_t seconds);
  // Cancels the pull point made last; 0 when none is held.
  int unSubscribePullPoint();
  // `count`: in, the number of entries wanted (the capacity of `entries`);
  // out, the number filled. One text per filled entry: the channel the
  // message names, else its source's text.
  int pullMessages(int32_t timeoutSeconds, int32_t &count, COnvifPullEntry *entries,
                   std::list<std::string> &texts);
  // A pull of at most `limit` messages, each parsed whole; a message the
  // parser rejects is left out.
  int pullEvents(int32_t timeoutSeconds, int32_t limit, std::vector<COnvifPulledEvent> &events);

 private:
  // The pull: `take` sees each message of the reply in turn and says
  // whether it counted against `limit`.
  template <typename Take>
  int pull(int32_t timeoutSeconds, int32_t limit, Take take);
  void notePullPointLife(const char *current, const char *termination);
  std::string eventUrl() const;
  std::string consumerAddress(int32_t port, bool closingSlash) const;
  // Where a renewal or cancellation of `stored` goes: the renew port on
  // 127.0.0.1 when set, else the login address; empty when `stored` is
  // no address that can be rewritten.
  std::string managerEndpoint(const std::string &stored) const;
  int subscribeTo(const std::string &consumer, const std::string &to, const char *termination,
                  bool passengerFlow, std::string *address);
  int renewAt(const std::string &stored, const char *termination, int64_t *life = nullptr);
  enum class Held { kSubscription, kPassengerFlow, kPullPoint };
  int unsubscribeAt(const std::string &stored, Held held);

  mutable std::mutex m_mutex;
  std::string m_eventUrl;
  std::string m_localIP;
  int32_t m_localIPType = 65535;
  std::string m_subscribeUrl;
  std::string m_passengerUrl;
  std::string m_pullPointUrl;
  int32_t m_renewPort = 0;
  int64_t m_pullPointLife = -1;
};

}  // namespace ns_RirIRE
