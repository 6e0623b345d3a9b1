#include "app/files/zq_files_mail_rules.h"

#include "app/files/zq_files_manager_model.h"

bool zqIsContainVideoWithList(const std::vector<ZQShareItem> &list) {
  for (const ZQShareItem &item : list)
    if (const auto *file = std::get_if<ZQFileBean>(&item); file && file->isVideo) return true;
  return false;
}

bool zqShareGoesByMail(const std::vector<ZQShareItem> &list, int platform) {
  return zqIsContainVideoWithList(list) || platform == 1;
}

std::string zqMailAttachmentName(const ZQFileBean &file) {
  const std::string cleaned = ZQFilesManagerModel::stringDeleteChar(file.fileName);
  // 14 characters, not bytes: a sequence is never cut.
  size_t end = 0;
  for (int count = 0; end < cleaned.size() && count < 14; ++count) {
    ++end;
    while (end < cleaned.size() && (static_cast<unsigned char>(cleaned[end]) & 0xc0) == 0x80) ++end;
  }
  return cleaned.substr(0, end) + (file.isVideo ? ".mp4" : ".jpg");
}

std::vector<ZQMailShareAttachment> zqMailAttachments(
    const std::vector<ZQShareItem> &list,
    const std::function<std::optional<std::vector<uint8_t>>(const std::string &path)> &readFile) {
  std::vector<ZQMailShareAttachment> out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (const auto *p = std::get_if<ZQSharePicture>(&list[i])) {
      const std::string type = zqPictureMimeType(p->data);
      out.push_back(
          {"alarmImageExport" + std::to_string(i) + (type == "image/png" ? ".png" : ".jpg"), type,
           p->data});
    } else if (const auto *file = std::get_if<ZQFileBean>(&list[i])) {
      std::optional<std::vector<uint8_t>> bytes = readFile ? readFile(file->path) : std::nullopt;
      if (!bytes) continue;
      out.push_back({zqMailAttachmentName(*file), file->isVideo ? "video/mp4" : "image/jpeg",
                     std::move(*bytes)});
    }
  }
  return out;
}

std::string zqMailResultToast(int result) {
  switch (result) {
    case 0: return "取消发送！";
    case 1: return "保存成功！";
    case 2: return "发送成功！";
    case 3: return "发送失败！";
    default: return "邮件未发送！";
  }
}

std::string zqMessageResultToast(int result) {
  switch (result) {
    case 0: return "取消发送！";
    case 1: return "发送成功！";
    case 2: return "发送失败！";
    default: return "短信未发送！";
  }
}
