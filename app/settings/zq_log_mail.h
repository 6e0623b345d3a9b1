#pragma once
// The feedback mail and the log mail: their texts (the facts about the app,
// the phone and the signed-in cloud user), their attachments, and the log
// folder packed into "logFiles.zip" in the caches folder (a new archive for
// each send; the folder's files under their paths relative to it).

#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_file_bean.h"
#include "platform/foundation/smtp_session.h"

// What both mails tell about the app, the phone and the stored cloud user.
struct ZQMailFacts {
  std::string appName = "Keepsight Store";
  std::string appVersion;
  std::string deviceName;
  std::string systemVersion;
  // The user record's text, or "(null)" when no user is stored.
  std::string userInfo = "(null)";
  static ZQMailFacts current();
};

constexpr const char *kZQFeedbackMailSubject = "用户意见反馈（iOS）";
constexpr const char *kZQLogMailSubject = "日志记录（iOS）";
// Every picture of the feedback mail goes by this name.
constexpr const char *kZQFeedbackPictureName = "IMG_0296.jpeg";

std::string zqFeedbackMailText(const std::string &description, const std::string &contact,
                               const ZQMailFacts &facts);
std::string zqLogMailText(const ZQMailFacts &facts);

// The text and one JPEG attachment per picture, to and from the mailbox.
platform::MailMessage zqFeedbackMail(const std::string &mailbox, const std::string &description,
                                     const std::string &contact, const ZQMailFacts &facts,
                                     const std::vector<ZQFileBean> &pictures);

// "<caches>/logFiles.zip".
std::string zqLogArchivePath();
// Whether the folder exists and holds any entry.
bool zqLogFolderHasEntries(const std::string &folder);
// The files below the folder, as "<folder>/<relative path>", in the order
// the file system lists them.
std::vector<std::string> zqLogFolderFiles(const std::string &folder);
// Packs the folder into the archive; its path, or nothing when packing
// failed (logged either way).
std::optional<std::string> zqZipFileWithFilePath(const std::string &folder,
                                                 const std::string &archivePath);
std::optional<std::string> zqZipFileWithFilePath(const std::string &folder);

// The log mail: the text and the archive as "sdk.zip", or, when packing
// fails, one "sdk.log" per file. Nothing without a folder or with an empty
// one.
std::optional<platform::MailMessage> zqLogMail(const std::string &mailbox, const ZQMailFacts &facts,
                                               const std::optional<std::string> &folder);
// What the share sheet gets instead: the archive alone, else each file.
std::vector<std::string> zqLogShareFiles(const std::string &folder);
