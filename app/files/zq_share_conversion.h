#pragma once
// What the share sheet gets for a list of things to share, and the texts
// around it. Files named by path become file addresses, pictures stay
// pictures, recordings become file addresses, local snapshots become their
// pictures, and alarm events become one text of paragraphs that replaces
// everything before it. Mixing pictures and recordings, or a recording the
// photo album cannot take, adds a warning toast; the items are shared
// anyway. The platform's answers (picture reading, the album's check, the
// code tables, localisation) come in as rules, so this stays Qt-free.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_file_bean.h"

// A file named by its path (an exported log, say).
struct ZQSharePath {
  std::string path;
};
// A picture held in memory: its encoded bytes, and the name it goes by where
// a name is needed (may be empty).
struct ZQSharePicture {
  std::vector<uint8_t> data;
  std::string name;
};
// One element of a share.
using ZQShareItem =
    std::variant<ZQSharePath, ZQSharePicture, std::shared_ptr<ZQAlarmEventBean>, ZQFileBean>;

// One thing the share sheet gets.
struct ZQShareOutput {
  enum Kind { kText, kFileURL, kPicture };
  Kind kind = kText;
  std::string text;              // kText: the text; kFileURL: the local path
  std::vector<uint8_t> picture;  // kPicture: encoded bytes
  std::string name;              // kPicture: its name, may be empty
  bool operator==(const ZQShareOutput &) const = default;
};

struct ZQShareConversion {
  std::vector<ZQShareOutput> items;
  std::vector<std::string> toasts;  // localisation keys, in order
};

struct ZQShareConversionRules {
  // The photo album can take the recording at that path.
  std::function<bool(const std::string &path)> isVideoCompatible;
  // The encoded picture at that path; nothing when it cannot be read as one.
  std::function<std::optional<std::vector<uint8_t>>(const std::string &path)> readPicture;
  // "yyyy-MM-dd HH:mm:ss" of a time stamp (Gregorian, the computer's zone).
  std::function<std::string(int64_t timestamp)> dateString;
  // The alarm type text of an event (its device's kind, path and sub-type).
  std::function<std::string(const ZQAlarmEventBean &event)> alarmTypeText;
  std::function<std::string(const std::string &key)> localized;
};

// "%@,\n%@\n%@.\n\n": the date with "/" for "-", the alarm type, and
// "来自 <device> <channel> 设备".
std::string zqAlarmShareParagraph(const ZQAlarmEventBean &event,
                                  const ZQShareConversionRules &rules);

ZQShareConversion zqSeparateFileList(const std::vector<ZQShareItem> &list,
                                     const ZQShareConversionRules &rules);

// NO only for a recording the album cannot take.
bool zqShareSupportsVideo(const ZQFileBean &file, const ZQShareConversionRules &rules);

// The activity type the completion toasts go by, for the desktop sheet's own
// activity identifiers: our mail counts as the phone's mail activity.
std::string zqShareActivityType(const std::string &activity);
// The completion toast's key: only the mail, message and the two posting
// activities report; empty for any other.
std::string zqShareCompletionToast(const std::string &activityType, bool completed);

// The picture's type by its bytes: "image/png" for PNG data, else
// "image/jpeg".
std::string zqPictureMimeType(const std::vector<uint8_t> &data);
