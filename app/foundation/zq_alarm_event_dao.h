#pragma once
// The alarm events the app has received or fetched. Lists the user sees hold
// the newest 200 events of the current user; a deletion by the user only
// marks the row, so that an event reported again is still recognised.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_info_bean.h"

class ZQAlarmEventDao {
 public:
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  static constexpr int kListLimit = 200;

  static ZQAlarmEventDao &sharedInstance();
  // `userId` answers the current user ("DefaultUID" when logged out).
  ZQAlarmEventDao(ZQDataBase &db, std::function<std::string()> userId);

  std::vector<Event> queryAllAlarmEventList();
  Event queryLastAlarmEventWithDeviceId(const std::optional<std::string> &deviceId);
  bool isExitAlarmEvent(const Event &event, const ZQDeviceInfoBean &device);
  void updateInputSwitchAlarmEvent(const Event &stored, const Event &newEvent);
  bool insertAlarmEvent(const Event &event);
  // Stores each event not already known; answers the events stored. The
  // list is one batch (one job, one transaction), so that concurrent stores
  // of one event leave one row; all or nothing: when an insert fails, none
  // of the list is kept, the events keep their row numbers and the answer
  // is empty.
  std::vector<Event> insertAlarmEventList(const std::vector<Event> &events,
                                          const ZQDeviceInfoBean &device);
  bool updateAlarmEvent(const Event &event);
  // Each list in one transaction: all or nothing when a statement fails.
  void updateAlarmEventList(const std::vector<Event> &events);
  bool softDeleteAlarmEvent(const Event &event);
  void softDeleteAlarmEventList(const std::vector<Event> &events);
  bool softDeleteExpiredAlarmEventListWithTimestamp(int64_t timestamp);
  bool deleteAlarmEventListWithDeviceId(const std::string &deviceId);
  int64_t unreadCount();
  static bool isSameAlarmEvent(const ZQAlarmEventBean &a, const ZQAlarmEventBean &b);
  // The per-user condition and its values.
  std::pair<std::string, ZQSqlParams> uidSql();

  // Stored text of the nested lists.
  static void archiveAlarmEvent(ZQAlarmEventBean &event);
  static void unarchiveAlarmEvent(ZQAlarmEventBean &event);
  static std::string changeObjectToStringWithClass(const YYRecordClass &cls,
                                                   const YYRecordList &list);
  static std::optional<std::string> getJsonStringForPropertyList(
      const std::vector<std::string> &fields, const YYJSONHelperProtocol &record);
  static YYRecordList getObjectFromString(const std::string &text, const YYRecordClass &cls);
  // The pieces of a stored text: split at ";" only between JSON objects.
  static std::vector<std::string> splitStoredText(const std::string &text);

 private:
  ZQDataBase &db_;
  std::function<std::string()> userId_;
};
