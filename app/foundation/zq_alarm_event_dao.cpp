#include "app/foundation/zq_alarm_event_dao.h"

#include <cstdio>

#include "app/foundation/zq_app_storage.h"

namespace {

const ZQTableSpec &table() { return zqTableSpec<ZQAlarmEventBean>(); }

std::string trimmed(const std::string &s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::vector<ZQAlarmEventDao::Event> events(const YYRecordList &rows) {
  std::vector<ZQAlarmEventDao::Event> out;
  for (const auto &r : rows)
    if (auto e = std::dynamic_pointer_cast<ZQAlarmEventBean>(r)) {
      ZQAlarmEventDao::unarchiveAlarmEvent(*e);
      out.push_back(std::move(e));
    }
  return out;
}

}  // namespace

ZQAlarmEventDao &ZQAlarmEventDao::sharedInstance() {
  static ZQAlarmEventDao *dao = new ZQAlarmEventDao(
      ZQDataBase::sharedInstance(), [] { return ZQAppStorage::sharedInstance().readUserId(); });
  return *dao;
}

ZQAlarmEventDao::ZQAlarmEventDao(ZQDataBase &db, std::function<std::string()> userId)
    : db_(db), userId_(std::move(userId)) {
  db_.prepareTable(table());
}

std::pair<std::string, ZQSqlParams> ZQAlarmEventDao::uidSql() {
  const std::string uid = userId_();
  if (uid == "DefaultUID") return {"uid = ?", {std::string("DefaultUID")}};
  return {"(uid = ? OR uid = ?)", {std::string("DefaultUID"), uid}};
}

std::vector<ZQAlarmEventDao::Event> ZQAlarmEventDao::queryAllAlarmEventList() {
  std::vector<Event> out;
  db_.job([&] {
    auto [cond, params] = uidSql();
    // One row past the list tells whether any visible row is left out.
    // When none is, no visible row is older than the list's last, and the
    // marking below, a scan of the whole table, would change nothing.
    out = events(
        db_.query(table(), "isDelete = 0 AND " + cond, params, "timestamp DESC", kListLimit + 1));
    if (out.size() <= static_cast<size_t>(kListLimit)) return;
    out.pop_back();
    softDeleteExpiredAlarmEventListWithTimestamp(out.back()->timestamp);
  });
  return out;
}

ZQAlarmEventDao::Event ZQAlarmEventDao::queryLastAlarmEventWithDeviceId(
    const std::optional<std::string> &deviceId) {
  if (!deviceId || trimmed(*deviceId).empty()) return nullptr;
  auto [cond, params] = uidSql();
  params.insert(params.begin(), *deviceId);
  auto rows = events(db_.query(table(), "deviceId = ? AND " + cond, params, "timestamp DESC", 1));
  return rows.empty() ? nullptr : rows.front();
}

bool ZQAlarmEventDao::isExitAlarmEvent(const Event &event, const ZQDeviceInfoBean &device) {
  bool found = false;
  db_.job([&] {
    std::string where = "deviceId = ? AND mainType = ? AND subType = ? AND timestamp = ?";
    ZQSqlParams params{device.deviceId(), int64_t(event->mainType), int64_t(event->subType),
                       int64_t(event->timestamp)};
    if (!event->alarmID.empty()) {
      where += " AND alarmID = ?";
      params.push_back(event->alarmID);
    }
    if (device.DVRType() != 0) {
      where += " AND vmsSubType = ? AND channelIndex = ?";
      params.push_back(int64_t(event->vmsSubType));
      params.push_back(int64_t(event->channelIndex));
    }
    auto [cond, uidParams] = uidSql();
    where += " AND " + cond;
    params.insert(params.end(), uidParams.begin(), uidParams.end());
    auto rows = events(db_.query(table(), where, params, "timestamp DESC", kListLimit));
    if (rows.empty()) return;
    updateInputSwitchAlarmEvent(rows.front(), event);
    found = true;
  });
  return found;
}

void ZQAlarmEventDao::updateInputSwitchAlarmEvent(const Event &stored, const Event &newEvent) {
  if (!newEvent->isInputSwitchAlarm() || newEvent->inputSwitchAlarmID == stored->inputSwitchAlarmID)
    return;
  newEvent->rowid = stored->rowid;
  if (!updateAlarmEvent(newEvent))
    std::fprintf(stderr, "[updateSwitchAlarmID][name:%s %s][type:%d][rowid:%d][time:%d]\n",
                 newEvent->deviceName.c_str(), newEvent->channelName.c_str(), newEvent->subType,
                 newEvent->rowid, newEvent->timestamp);
}

bool ZQAlarmEventDao::insertAlarmEvent(const Event &event) {
  archiveAlarmEvent(*event);
  return db_.insert(table(), *event);
}

std::vector<ZQAlarmEventDao::Event> ZQAlarmEventDao::insertAlarmEventList(
    const std::vector<Event> &list, const ZQDeviceInfoBean &device) {
  std::vector<Event> stored;
  std::vector<int64_t> keys;
  for (const auto &e : list) keys.push_back(e ? e->rowid : 0);
  // One transaction for the list: one commit instead of one per event.
  const bool ok = db_.batch([&] {
    for (const auto &e : list) {
      if (!e || isExitAlarmEvent(e, device)) continue;
      if (!insertAlarmEvent(e)) return false;
      stored.push_back(e);
    }
    return true;
  });
  if (ok) return stored;
  std::fprintf(stderr, "[ZQAlarmEventDao] storing %zu events failed: none kept\n", list.size());
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->rowid = keys[i];
  return {};
}

bool ZQAlarmEventDao::updateAlarmEvent(const Event &event) {
  archiveAlarmEvent(*event);
  return db_.update(table(), *event);
}

void ZQAlarmEventDao::updateAlarmEventList(const std::vector<Event> &list) {
  // One transaction for the list; a row no longer stored is passed over,
  // a failed statement takes back the whole list.
  const bool ok = db_.batch([&] {
    for (const auto &e : list)
      if (e) updateAlarmEvent(e);
    return true;
  });
  if (!ok)
    std::fprintf(stderr, "[ZQAlarmEventDao] updating %zu events failed: none changed\n",
                 list.size());
}

bool ZQAlarmEventDao::softDeleteAlarmEvent(const Event &event) {
  event->isDelete = true;
  return updateAlarmEvent(event);
}

void ZQAlarmEventDao::softDeleteAlarmEventList(const std::vector<Event> &list) {
  for (const auto &e : list)
    if (e) e->isDelete = true;
  updateAlarmEventList(list);
}

bool ZQAlarmEventDao::softDeleteExpiredAlarmEventListWithTimestamp(int64_t timestamp) {
  auto [cond, params] = uidSql();
  params.insert(params.begin(), timestamp);
  // Rows already marked are left out: marking them again changes nothing
  // but would rewrite every one of them on each read of the list.
  return db_.updateColumn(table(), "isDelete", int64_t(1),
                          "isDelete = 0 AND timestamp < ? AND " + cond, params);
}

bool ZQAlarmEventDao::deleteAlarmEventListWithDeviceId(const std::string &deviceId) {
  return db_.deleteWhere(table(), "deviceId = ?", {deviceId});
}

int64_t ZQAlarmEventDao::unreadCount() {
  int64_t n = 0;
  for (const auto &e : queryAllAlarmEventList())
    if (!e->read) ++n;
  return n;
}

bool ZQAlarmEventDao::isSameAlarmEvent(const ZQAlarmEventBean &a, const ZQAlarmEventBean &b) {
  if (a.isCloudAlarm != b.isCloudAlarm) return false;
  if (a.isCloudAlarm) return a.alarmID == b.alarmID;
  return a.deviceId == b.deviceId && a.channelIndex == b.channelIndex &&
         a.timestamp == b.timestamp && a.mainType == b.mainType && a.subType == b.subType;
}

// ------------------------------------------------------------ stored text

void ZQAlarmEventDao::archiveAlarmEvent(ZQAlarmEventBean &e) {
  e.cloudPicInfoListString = changeObjectToStringWithClass(
      yyRecordClass<ZQCloudAlarmPicInfo>(),
      YYRecordList(e.cloudPicInfoList.begin(), e.cloudPicInfoList.end()));
  if (e.smartAlarmEventInfo)
    e.smartAlarmEventInfoString = changeObjectToStringWithClass(
        yyRecordClass<ZQSmartAlarmEventBean>(), YYRecordList{e.smartAlarmEventInfo});
}

void ZQAlarmEventDao::unarchiveAlarmEvent(ZQAlarmEventBean &e) {
  e.cloudPicInfoList.clear();
  for (auto &r :
       getObjectFromString(e.cloudPicInfoListString, yyRecordClass<ZQCloudAlarmPicInfo>()))
    if (auto p = std::dynamic_pointer_cast<ZQCloudAlarmPicInfo>(r))
      e.cloudPicInfoList.push_back(std::move(p));
  auto smart =
      getObjectFromString(e.smartAlarmEventInfoString, yyRecordClass<ZQSmartAlarmEventBean>());
  e.smartAlarmEventInfo =
      smart.empty() ? nullptr : std::dynamic_pointer_cast<ZQSmartAlarmEventBean>(smart.front());
}

std::optional<std::string> ZQAlarmEventDao::getJsonStringForPropertyList(
    const std::vector<std::string> &fields, const YYJSONHelperProtocol &record) {
  nlohmann::json obj = nlohmann::json::object();
  for (const auto &name : fields) {
    const YYField *f = record.yyClass().field(name);
    if (!f || !f->get) continue;
    nlohmann::json v = f->get(record);
    obj["_" + name] = v.is_null() ? nlohmann::json("") : v;
  }
  try {
    return obj.dump(4);
  } catch (const nlohmann::json::exception &) {
    return std::nullopt;
  }
}

std::string ZQAlarmEventDao::changeObjectToStringWithClass(const YYRecordClass &cls,
                                                           const YYRecordList &list) {
  std::vector<std::string> names;
  for (const auto &f : cls.fields) names.push_back(f.name);
  std::string out;
  bool first = true;
  for (const auto &r : list) {
    if (!r) continue;
    auto text = getJsonStringForPropertyList(names, *r);
    if (!text) {
      std::fprintf(stderr,
                   "converting the object to JSON text failed; it cannot be saved to the "
                   "database\n");
      continue;
    }
    if (!first) out += ";";
    out += *text;
    first = false;
  }
  return out;
}

std::vector<std::string> ZQAlarmEventDao::splitStoredText(const std::string &text) {
  std::vector<std::string> pieces;
  std::string cur;
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    } else if (c == ';' && depth == 0) {
      pieces.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  pieces.push_back(std::move(cur));
  return pieces;
}

YYRecordList ZQAlarmEventDao::getObjectFromString(const std::string &text,
                                                  const YYRecordClass &cls) {
  YYRecordList out;
  for (const auto &piece : splitStoredText(text)) {
    if (trimmed(piece).empty()) continue;
    auto j = YYJSONHelper::YYJSONObject(piece);
    if (!j) {
      std::fprintf(stderr,
                   "turning the JSON text into a dictionary failed; the picture information "
                   "cannot be read from the database\n");
      continue;
    }
    if (!j->is_object()) continue;
    YYRecordPtr r = cls.make();
    for (const auto &[key, value] : j->items()) {
      if (value.is_null()) continue;
      std::string name = key.rfind('_', 0) == 0 ? key.substr(1) : key;
      if (const YYField *f = cls.field(name); f && f->set) f->set(*r, value);
    }
    out.push_back(std::move(r));
  }
  return out;
}
