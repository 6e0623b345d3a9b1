#include "app/settings/zq_log_mail.h"

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/cloud/zq_account_records.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> logMailReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

platform::MailAttachment logMailPart(const std::string &name, const std::string &type,
                                     std::string data) {
  platform::MailAttachment part;
  part.fileName = name;
  part.mimeType = type;
  part.data = std::move(data);
  part.unixMode = "0644";
  return part;
}

platform::MailMessage logMailBase(const std::string &mailbox, const std::string &subject,
                                  std::string text) {
  platform::MailMessage m;
  m.to = {mailbox};
  m.subject = subject;
  m.body = std::move(text);
  m.eightBitBody = true;
  return m;
}

// Adds one file to the open archive under `name`; false on any error.
bool logMailZipAdd(zipFile zip, const fs::path &file, const std::string &name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  zip_fileinfo info{};
  if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return false;
  char buffer[64 * 1024];
  bool ok = true;
  while (ok && in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize n = in.gcount();
    if (n > 0 && zipWriteInFileInZip(zip, buffer, static_cast<unsigned>(n)) != ZIP_OK) ok = false;
  }
  if (in.bad()) ok = false;
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

ZQMailFacts ZQMailFacts::current() {
  ZQMailFacts facts;
  facts.appVersion = platform::Application::shortVersionString();
  facts.deviceName = ZQPublicUtil::deviceName();
  facts.systemVersion = platform::DeviceIdentity::systemVersion();
  if (std::shared_ptr<ZQUserInfoBean> user = ZQPublicUtil::storage().readUserInfo())
    facts.userInfo = zqUserDescription(*user);
  return facts;
}

std::string zqFeedbackMailText(const std::string &description, const std::string &contact,
                               const ZQMailFacts &facts) {
  return "【Descirption】:" + description + "\n【Contact】:" + contact + "\n\n" +
         zqLogMailText(facts);
}

std::string zqLogMailText(const ZQMailFacts &facts) {
  return "【APP】:" + facts.appName + "\n【APPVersion】: " + facts.appVersion +
         "\n【DeviceName】:" + facts.deviceName + "\n【SystemVersion】:" + facts.systemVersion +
         "\n【UserInfo】: " + facts.userInfo;
}

platform::MailMessage zqFeedbackMail(const std::string &mailbox, const std::string &description,
                                     const std::string &contact, const ZQMailFacts &facts,
                                     const std::vector<ZQFileBean> &pictures) {
  platform::MailMessage m =
      logMailBase(mailbox, kZQFeedbackMailSubject, zqFeedbackMailText(description, contact, facts));
  for (const ZQFileBean &picture : pictures)
    m.attachments.push_back(
        logMailPart(kZQFeedbackPictureName, "image/jpeg",
                    std::string(picture.imageData.begin(), picture.imageData.end())));
  return m;
}

std::string zqLogArchivePath() { return platform::Paths::cachesPath() + "/logFiles.zip"; }

bool zqLogFolderHasEntries(const std::string &folder) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  return fs::directory_iterator(folder, ec) != fs::directory_iterator();
}

std::vector<std::string> zqLogFolderFiles(const std::string &folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (folder.empty()) return files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind))
      files.push_back(folder + "/" + fs::relative(it->path(), folder, kind).generic_string());
  }
  return files;
}

std::optional<std::string> zqZipFileWithFilePath(const std::string &folder,
                                                 const std::string &archivePath) {
  // Written beside the archive and moved over it once whole, so that a
  // failed packing never leaves half an archive under the name.
  const std::string part = archivePath + ".part";
  bool ok = zqLogFolderHasEntries(folder);
  zipFile zip = ok ? zipOpen64(part.c_str(), APPEND_STATUS_CREATE) : nullptr;
  ok = zip != nullptr;
  std::error_code ec;
  if (ok) {
    for (fs::recursive_directory_iterator it(folder, ec), end; ok && !ec && it != end;
         it.increment(ec)) {
      std::error_code kind;
      if (!it->is_regular_file(kind)) continue;
      ok = logMailZipAdd(zip, it->path(), fs::relative(it->path(), folder, kind).generic_string());
    }
    if (ec) ok = false;
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  }
  if (ok) {
    fs::rename(part, archivePath, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(part, ec);
    APP_LOG_INFO("zip Log File Failed");
    return std::nullopt;
  }
  APP_LOG_INFO("zip Log File Success");
  return archivePath;
}

std::optional<std::string> zqZipFileWithFilePath(const std::string &folder) {
  return zqZipFileWithFilePath(folder, zqLogArchivePath());
}

std::optional<platform::MailMessage> zqLogMail(const std::string &mailbox, const ZQMailFacts &facts,
                                               const std::optional<std::string> &folder) {
  if (!folder || !zqLogFolderHasEntries(*folder)) return std::nullopt;
  platform::MailMessage m = logMailBase(mailbox, kZQLogMailSubject, zqLogMailText(facts));
  if (const std::optional<std::string> archive = zqZipFileWithFilePath(*folder)) {
    if (std::optional<std::string> data = logMailReadFile(*archive)) {
      m.attachments.push_back(logMailPart("sdk.zip", "text/zip", std::move(*data)));
      return m;
    }
  }
  for (const std::string &file : zqLogFolderFiles(*folder))
    if (std::optional<std::string> data = logMailReadFile(file))
      m.attachments.push_back(logMailPart("sdk.log", "text/log", std::move(*data)));
  return m;
}

std::vector<std::string> zqLogShareFiles(const std::string &folder) {
  if (const std::optional<std::string> archive = zqZipFileWithFilePath(folder)) return {*archive};
  return zqLogFolderFiles(folder);
}
