#pragma once
// The rules of sending local files by mail or text message: which composer a
// list goes to, the attachments' names and types, and the result toasts.
// Qt-free; app/file_cells/screens runs them with the platform's composers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/files/zq_share_conversion.h"

// One attachment as the composer gets it.
struct ZQMailShareAttachment {
  std::string fileName;
  std::string mimeType;
  std::vector<uint8_t> data;
  bool operator==(const ZQMailShareAttachment &) const = default;
};

inline constexpr const char *kZQMailShareSubject = "文件分享";
inline constexpr const char *kZQNoMailComposer = "设备不支持邮件功能";
inline constexpr const char *kZQNoMailAccount = "用户没有设置邮件账户";
inline constexpr const char *kZQNoTextMessages = "设备不支持短信功能";

// A list holding a recording always goes by mail; platform 1 is mail.
bool zqIsContainVideoWithList(const std::vector<ZQShareItem> &list);
bool zqShareGoesByMail(const std::vector<ZQShareItem> &list, int platform);

// The file name without "-" and " ", its first 14 characters, then ".mp4"
// for a recording or ".jpg" for a snapshot: "2024-01-02 10-11-12-123_hnvr.mp4"
// gives "20240102101112.mp4", "a.jpg" gives "a.jpg.jpg".
std::string zqMailAttachmentName(const ZQFileBean &file);

// The mail's attachments in list order: a record with its file's bytes
// (`readFile`; an unreadable file is left out) as "video/mp4" or
// "image/jpeg"; a picture with its bytes, PNG data as "image/png" named
// "alarmImageExport<index>.png", other data as "image/jpeg" with ".jpg".
// Alarm events and paths carry nothing.
std::vector<ZQMailShareAttachment> zqMailAttachments(
    const std::vector<ZQShareItem> &list,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &path)> &readFile);

// The composers' results (cancelled 0, saved 1, sent 2, failed 3 for mail;
// cancelled 0, sent 1, failed 2 for messages) as toast keys.
std::string zqMailResultToast(int result);
std::string zqMessageResultToast(int result);
