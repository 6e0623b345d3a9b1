#pragma once
// The login screen's remembered accounts and the cloud-notice memory per
// user, each a property-list array of one-entry dictionaries in the
// documents folder, oldest first. The password digest of a remembered
// account lives in the keychain, one item per account; the file holds ""
// in its place.

#include <optional>
#include <string>
#include <vector>

// The value of one entry: a text, or a list of texts.
struct ZQAccountEntryValue {
  bool isList = false;
  std::string text;
  std::vector<std::string> list;
  static ZQAccountEntryValue ofText(std::string t) { return {false, std::move(t), {}}; }
  static ZQAccountEntryValue ofList(std::vector<std::string> l) { return {true, {}, std::move(l)}; }
  bool operator==(const ZQAccountEntryValue &) const = default;
};

class ZQAccountModel {
 public:
  static constexpr const char *kAccountList = "AccountInfomationList";
  static constexpr const char *kNoticeContentList = "AccountNoticeContentInfoList";
  static constexpr const char *kNoticeFlagList = "AccountNoticeFlagInfoList";
  static constexpr const char *kOldAccountFile = "AccountInfoList.plist";

  // Migrates the old file. The documents folder is the app's unless given.
  explicit ZQAccountModel(std::string documentsFolder = {});

  // The list last read by existAccount().
  std::vector<std::string> showArray;

  std::string getPlistPathWithName(const std::string &name) const;
  void saveAccountUid(const std::string &key, const ZQAccountEntryValue &value,
                      const std::string &name);
  // [digest, country name, calling code]; the digest goes to the keychain.
  void saveAccount(const std::string &account, const std::vector<std::string> &userInfo);
  void saveAccountUidWithNoticeContent(const std::string &uid, const std::string &content);
  void saveAccountUidWithNoticeOccurredFlag(const std::string &uid, const std::string &flag);
  void deleteAccount(const std::string &account);
  void deletePasswordWithAccount(const std::string &account);
  // Newest first, of the current service area and account kind; nothing
  // when no account file exists.
  std::optional<std::vector<std::string>> readAccounts();
  std::optional<std::vector<std::string>> readPasswordWithAccount(const std::string &account);
  std::optional<std::string> readInfomationWithAccountUid(const std::string &uid,
                                                          const std::string &name);
  std::optional<std::string> readNoticeContentWithAccountUid(const std::string &uid) {
    return readInfomationWithAccountUid(uid, kNoticeContentList);
  }
  std::optional<std::string> readNoticeOccurredFlagWithAccountUid(const std::string &uid) {
    return readInfomationWithAccountUid(uid, kNoticeFlagList);
  }
  bool existAccount(const std::string &account);
  void readAccountInfoFromOldPlist();
  static void deleteLatestLoginAccount(const std::string &documentsFolder = {});

  // The keychain item of an account's digest.
  static std::string passwordItemName(const std::string &account);

  using Entries = std::vector<std::pair<std::string, ZQAccountEntryValue>>;
  // A list file as it stands; nothing when it does not exist. The account
  // file's digests move to the keychain on the way.
  std::optional<Entries> readList(const std::string &name);
  bool writeList(const std::string &name, const Entries &entries) const;

 private:
  // A remembered entry in either form; its digest goes to the keychain.
  void saveAccountValue(const std::string &account, ZQAccountEntryValue value);
  std::string folder_;
};
