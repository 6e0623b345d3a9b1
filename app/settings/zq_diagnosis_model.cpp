/*
 * Exports diagnosis packs from a device into the app's documents folder and keeps the list of
 * packs the device reports. An export asks for the pack's URL, polls until a fresh pack is ready,
 * streams the bytes into a temporary file and renames it into place, blocking the calling thread
 * throughout. It rereads the status between steps, so setting it to closed from elsewhere ends the
 * export without calling its block. One lock admits a single export at a time; a separate mutex
 * guards the URL, history, observers and stored paths, and is never held while observers or blocks
 * run.
 */
#include "app/settings/zq_diagnosis_model.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/facade/zq_zeze_api.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

// Set while one history load runs, for the whole process.
std::atomic<bool> gDiagnosisHistoryLoading{false};

// The file key that asks for a fresh pack instead of one from the history. It is replaced by an
// empty name in the URL request, and it is the only key that goes through the packing step.
constexpr const char *kDiagnosisHeaderKey = "header";

// The member `name` of an object, matched without regard to case, as the
// device's replies spell members either way ("URL", "Url").
const nlohmann::json *diagnosisMember(const nlohmann::json &object, const std::string &name) {
  if (!object.is_object()) return nullptr;
  // The exact spelling wins over a caseless match, so an object holding both "URL" and "Url"
  // answers with the one asked for. The returned pointer refers into the object and lives no
  // longer than it does.
  auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string &key = it.key();
    if (key.size() != name.size()) continue;
    bool same = true;
    // The casts matter: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (size_t i = 0; i < key.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(key[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &*it;
  }
  return nullptr;
}

// Null covers both a missing member and one that is not an object, so callers need a single check.
const nlohmann::json *diagnosisData(const nlohmann::json &response) {
  const nlohmann::json *data = diagnosisMember(response, "Data");
  return data && data->is_object() ? data : nullptr;
}

std::string diagnosisAfterLast(const std::string &text, char c) {
  auto at = text.rfind(c);
  return at == std::string::npos ? text : text.substr(at + 1);
}

// A pack on its way in: a temporary file of the folder, readable by the app
// only, that becomes the pack only once it arrived whole; anything else
// removes it.
class DiagnosisPartFile {
 public:
  // On failure the object stays closed with an empty path, and isOpen tells the caller.
  explicit DiagnosisPartFile(const std::string &folder) {
    // Packs may hold the device's private state: readable by the app only.
    if (!platform::makeFolders(folder, 0700)) return;
    std::string pattern = folder + "/.diagnosis-part-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable string. The path is kept
    // only on success, so discard never tries to unlink the bare pattern.
    fd_ = ::mkstemp(pattern.data());  // created 0600
    if (fd_ >= 0) path_ = pattern;
  }
  ~DiagnosisPartFile() { discard(); }
  // Two copies would close the same descriptor twice and remove each other's file.
  DiagnosisPartFile(const DiagnosisPartFile &) = delete;
  DiagnosisPartFile &operator=(const DiagnosisPartFile &) = delete;

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return failed_; }
  const std::string &path() const { return path_; }
  // A failure sticks: after one failed write every later one is refused, so a pack with a hole in
  // it can never be finished.
  bool write(const char *data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    failed_ = !platform::writeAllBytes(fd_, std::string_view(data, size));
    return !failed_;
  }
  // Flushed and closed; the file stays for the caller to rename.
  bool finish() {
    if (fd_ < 0 || failed_) return false;
    // Flushing comes before the caller's rename, so the final name does not point at data still
    // waiting to reach the disk. The descriptor is closed whether or not the flush worked, and a
    // failed flush leaves the file for discard to remove.
    const bool ok = ::fsync(fd_) == 0;
    ::close(fd_);
    fd_ = -1;
    failed_ = !ok;
    return ok;
  }
  // The temporary file is gone (when it still exists).
  void discard() {
    // May run more than once: descriptor and path are reset, so the destructor finds nothing left
    // to do after an earlier discard.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
  }
  // Forgets the path without touching the file, so the destructor does not unlink a name that has
  // already been renamed or removed.
  void release() { path_.clear(); }

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string path_;
};

}  // namespace

// The default pause is measured against uptime, not the wall clock. It is a replaceable member, so
// a caller can put in its own pause.
ZQDiagnosisModel::ZQDiagnosisModel()
    : wait([](double seconds) {
        platform::Clock::waitUntilUptime(platform::Clock::current()->uptime() + seconds);
      }) {}

ZQDiagnosisModel::~ZQDiagnosisModel() { APP_LOG_INFO("[Diagnosis] Model -- Dealloc"); }

bool ZQDiagnosisModel::isCamera() const { return deviceInfo && deviceInfo->DVRType() == 0; }

// -1 stands for no channel and is passed on to the history and URL requests as it is.
int32_t ZQDiagnosisModel::channelId() const {
  if (!channelInfo || !channelInfo->channelDetailInfo()) return -1;
  return channelInfo->channelDetailInfo()->channelIndex();
}

std::string ZQDiagnosisModel::getTitleName() const {
  if (channelInfo && channelInfo->channelDetailInfo())
    return channelInfo->channelDetailInfo()->channelName();
  return deviceInfo ? deviceInfo->getDeviceName() : std::string();
}

// Megabytes are used only above exactly one: 1572864 bytes give "1.5MB", 1048576 give "1024KB",
// and 500 bytes round down to "0KB".
std::string ZQDiagnosisModel::sizeText(float bytes) {
  float kilobytes = bytes * (1.0f / 1024);
  double megabytes = kilobytes * (1.0 / 1024);
  char text[64];
  if (megabytes > 1)
    std::snprintf(text, sizeof text, "%.1fMB", megabytes);
  else
    std::snprintf(text, sizeof text, "%.0fKB", static_cast<double>(kilobytes));
  return text;
}

// The name comes from the device's URL and is joined to a folder path. Allowing only letters,
// digits, dot, underscore and dash keeps out separators, and the two folder names are refused
// separately because they consist of allowed characters.
bool ZQDiagnosisModel::isPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

void ZQDiagnosisModel::setCurrentDownStatus(int64_t status) {
  status_.store(status);
  std::vector<StatusObserver> observers;
  {
    // Observers are copied under the lock and called after it is released, so an observer may add
    // or remove observers or read the model without deadlocking. One removed meanwhile can still
    // receive this one call.
    std::lock_guard<std::mutex> g(mutex_);
    for (auto &[id, o] : observers_) observers.push_back(o);
  }
  for (auto &o : observers) o(status);
}

uint64_t ZQDiagnosisModel::addStatusObserver(StatusObserver observer) {
  std::lock_guard<std::mutex> g(mutex_);
  observers_[nextObserver_] = std::move(observer);
  // Ids only count up, so an id that was removed is not handed to a later observer.
  return nextObserver_++;
}

void ZQDiagnosisModel::removeStatusObserver(uint64_t id) {
  std::lock_guard<std::mutex> g(mutex_);
  observers_.erase(id);
}

std::string ZQDiagnosisModel::fileUrl() const {
  std::lock_guard<std::mutex> g(mutex_);
  return fileUrl_;
}

ZQDiagnosisModel::History ZQDiagnosisModel::historyDiagnosisList() const {
  std::lock_guard<std::mutex> g(mutex_);
  return history_;
}

// ---- history

void ZQDiagnosisModel::loadHistoryDataWithBlock(ListBlock block) {
  // A camera has no history load: the block is not called at all, nor is it when another load is
  // already running.
  if (isCamera()) return;
  if (gDiagnosisHistoryLoading.exchange(true)) {
    APP_LOG_INFO("[Diagnosis] Get History List -- Is Busy, So Return");
    return;
  }
  platform::DispatchQueue::global()->async([this, block = std::move(block)] {
    getDiagnosisHistoryListWithResultBlock([&block](int64_t code, const History *list) {
      // The flag is cleared only after the block returns, so a block that starts another load from
      // inside itself is turned away.
      if (block) block(code, list);
      gDiagnosisHistoryLoading.store(false);
    });
  });
}

void ZQDiagnosisModel::getDiagnosisHistoryListWithResultBlock(const ListBlock &block) {
  ZQZezeApi::getDiagnosisInfosWithDeviceInfo(
      deviceInfo, channelId(), [this, &block](int64_t code, const nlohmann::json &response) {
        if (code != 0) {
          APP_LOG_INFO("[Diagnosis] Get History List - Failed : %ld", static_cast<long>(code));
          return block(code, nullptr);
        }
        const nlohmann::json *data = diagnosisData(response);
        if (!data) {
          APP_LOG_INFO("[Diagnosis] Get History List - Data Error : %s", response.dump().c_str());
          return block(-1, nullptr);
        }
        const nlohmann::json *list = diagnosisMember(*data, "DiagnosisInfoList");
        if (!list || !list->is_array()) {
          APP_LOG_INFO("[Diagnosis] Get History List - Array Error : %s", data->dump().c_str());
          // A missing list is reported as code 0 with a null list, so callers must test the
          // pointer and not just the code.
          return block(0, nullptr);
        }
        const nlohmann::json *num = diagnosisMember(*data, "Num");
        // A count that disagrees with the list is only logged; the list itself is what gets used.
        if (!num || !num->is_number() || num->get<int64_t>() != static_cast<int64_t>(list->size()))
          APP_LOG_INFO("[Diagnosis] Get History List - Num:%s != [infolist count:%ld]",
                       num ? num->dump().c_str() : "(null)", static_cast<long>(list->size()));
        APP_LOG_INFO("[Diagnosis] Get History List - Succeed");
        dealSourceListArray(*list);
        // The block gets a pointer to this local copy, valid only during the call. If no entry was
        // usable, the copy holds the previous history.
        History copy = historyDiagnosisList();
        block(0, &copy);
      });
}

void ZQDiagnosisModel::dealSourceListArray(const nlohmann::json &array) {
  History kept;
  // Held for the whole pass, because it reads the stored paths and then replaces the history.
  std::lock_guard<std::mutex> g(mutex_);
  for (const auto &element : array) {
    if (!element.is_object()) {
      APP_LOG_INFO("[Diagnosis] deal Source List error : %s", element.dump().c_str());
      continue;
    }
    ZQDiagnosisHistoryBean entry;
    const nlohmann::json *name = diagnosisMember(element, "FileName");
    // An entry without a usable name, size or time is dropped on its own; the others are still
    // taken.
    if (!name || !name->is_string() || name->get<std::string>().empty()) {
      APP_LOG_INFO("[Diagnosis] deal Source List error - name : %s", element.dump().c_str());
      continue;
    }
    entry.name = name->get<std::string>();
    const nlohmann::json *size = diagnosisMember(element, "Size");
    if (!size || !size->is_number()) {
      APP_LOG_INFO("[Diagnosis] deal Source List error - size : %s", element.dump().c_str());
      continue;
    }
    entry.size = sizeText(size->get<float>());
    const nlohmann::json *time = diagnosisMember(element, "Time");
    if (!time || !time->is_number()) {
      APP_LOG_INFO("[Diagnosis] deal Source List error - time : %s", element.dump().c_str());
      continue;
    }
    entry.time = time->get<int64_t>();
    entry.hasDown = localFileDic_.count(entry.name) > 0;
    kept.push_back(std::move(entry));
  }
  // An empty result leaves the earlier history in place.
  if (!kept.empty()) history_ = std::move(kept);
}

// ---- export

void ZQDiagnosisModel::exportDiagnosisButtonClickWithFileKey(const std::string &fileKey,
                                                             ExportBlock block) {
  // A pack already stored under this key is answered at once, without the export lock and without
  // asking the device.
  std::string local = hasDownloadDiagnosisFileWithFileKey(fileKey);
  if (!local.empty()) {
    APP_LOG_INFO("[Diagnosis] Get Local DiagnosisFile - Succeed");
    setCurrentDownStatus(kDiagnosisStatusLocal);
    return block(0, local);
  }
  // A second export is refused before it touches the status, which belongs
  // to the export that holds the lock.
  if (!lock_.tryLock()) {
    APP_LOG_INFO("[Diagnosis] DownLoad File -- Is Busy, So Return");
    return block(1, std::string());
  }
  setCurrentDownStatus(kDiagnosisStatusExporting);

  APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step One Start -> One");
  int64_t code = getDiagnosisFileUrlWithFileName(fileKey);
  if (currentDownStatus() == kDiagnosisStatusClosed) {
    APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step One Finish -> One");
    // Closed while the request ran: the lock is given back and the block is deliberately not
    // called.
    lock_.unlock();
    return;
  }
  if (code != 0) {
    lock_.unlock();
    int32_t type = deviceInfo ? deviceInfo->DVRType() : -1;
    // The busy code depends on the device type. Type 1 with 50226 gives the busy status, while
    // type 1 with 67 gives failed; either way the block receives the device's code.
    bool busy = (type == 0 && code == 67) || (type == 1 && code == 50226);
    setCurrentDownStatus(busy ? kDiagnosisStatusBusy : kDiagnosisStatusFailed);
    return block(code, std::string());
  }

  // Packs from the history already exist on the device and go straight to the download.
  if (fileKey == kDiagnosisHeaderKey) {
    APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step Two Start -> Two");
    int64_t result = getDiagnosisPack();
    int64_t status = currentDownStatus();
    if (status == kDiagnosisStatusClosed || status == kDiagnosisStatusBusy) {
      APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step Two Finish -> Two");
      lock_.unlock();
      return;
    }
    if (result != 0) {
      lock_.unlock();
      setCurrentDownStatus(kDiagnosisStatusFailed);
      return block(result, std::string());
    }
  }

  APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step Three Start -> Three");
  // The pack is written as it arrives, into a temporary file that becomes
  // the pack only when whole: a cut or cancelled download leaves nothing.
  DiagnosisPartFile part(getDiagnosisFloder());
  if (!part.isOpen()) {
    lock_.unlock();
    APP_LOG_INFO("[Diagnosis] Get Download Data - Save File Failed : %s",
                 getDiagnosisFloder().c_str());
    setCurrentDownStatus(kDiagnosisStatusFailed);
    return block(1, std::string());
  }
  getDiagnosisFileStreamWithWriter(
      [&part](const char *data, std::size_t size) { return part.write(data, size); },
      [&](int64_t streamCode) {
        lock_.unlock();
        int64_t status = currentDownStatus();
        if (status == kDiagnosisStatusClosed || status == kDiagnosisStatusBusy) {
          APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step Three Finish -> Three");
          return;
        }
        // Tested before the stream's code, so a disk failure is reported as 1 whatever code the
        // interrupted download came back with.
        if (part.failed()) {
          APP_LOG_INFO("[Diagnosis] Get Download Data - Save File Failed : %s",
                       part.path().c_str());
          setCurrentDownStatus(kDiagnosisStatusFailed);
          return block(1, std::string());
        }
        if (streamCode != 0) {
          setCurrentDownStatus(kDiagnosisStatusFailed);
          return block(streamCode, std::string());
        }
        std::string name;
        packPath(&name);
        if (!isPlainFileName(name)) {
          APP_LOG_ERROR("[Diagnosis] Get Download Data - Unsafe File Name, Refused");
          setCurrentDownStatus(kDiagnosisStatusFailed);
          return block(kDiagnosisUnsafeFileName, std::string());
        }
        std::string path;
        if (part.finish()) {
          // On success the file now has its final name; on failure the call has unlinked it. In
          // both cases the temporary path is spent, hence the release.
          path = keepDiagnosisPartFile(part.path(), fileKey);
          part.release();
        }
        if (path.empty()) {
          setCurrentDownStatus(kDiagnosisStatusFailed);
          return block(1, std::string());
        }
        // The stored status stands for half a second before closed replaces it, and the block
        // hears of the path only after that.
        setCurrentDownStatus(kDiagnosisStatusStored);
        if (wait) wait(0.5);
        setCurrentDownStatus(kDiagnosisStatusClosed);
        block(0, path);
      });
}

int64_t ZQDiagnosisModel::getDiagnosisFileUrlWithFileName(const std::string &fileKey) {
  // The callback fills this local, so the code counts on the request answering before it returns.
  // -1 remains when the reply has no data object or no URL.
  int64_t answer = -1;
  ZQZezeApi::getDiagnosisFileURLWithDeviceInfo(
      deviceInfo, channelId(), fileKey == kDiagnosisHeaderKey ? std::string() : fileKey,
      [this, &answer](int64_t code, const nlohmann::json &response) {
        if (code != 0) {
          APP_LOG_INFO("[Diagnosis] Get File Url - Failed : %ld", static_cast<long>(code));
          answer = code;
          return;
        }
        const nlohmann::json *data = diagnosisData(response);
        if (!data) {
          APP_LOG_INFO("[Diagnosis] Get File Url - Data Error : %s", response.dump().c_str());
          return;
        }
        const nlohmann::json *url = diagnosisMember(*data, "URL");
        std::string text = url && url->is_string() ? url->get<std::string>() : std::string();
        {
          std::lock_guard<std::mutex> g(mutex_);
          // Written even when the text is empty, so a reply without a URL does not leave the
          // previous pack's URL behind.
          fileUrl_ = text;
        }
        if (text.empty()) {
          APP_LOG_INFO("[Diagnosis] Get File Url - URL Error : %s", data->dump().c_str());
          return;
        }
        APP_LOG_INFO("[Diagnosis] Get File Url -== Succeed : %s", text.c_str());
        answer = 0;
      });
  return answer;
}

int64_t ZQDiagnosisModel::getDiagnosisPack() {
  // Ends when the pack is ready, when a query fails, or when the status turns closed or busy.
  // While the device still reports packing, it pauses three seconds and asks again.
  for (;;) {
    int64_t status = currentDownStatus();
    if (status == kDiagnosisStatusClosed || status == kDiagnosisStatusBusy) {
      APP_LOG_INFO("[Diagnosis] Check Down Step --++++++++ Step Two Finish Packing -> Two");
      return -1;
    }
    int64_t code = -1, packStatus = 0;
    getDiagnosisPackStatusWithResultBlock([&](int64_t c, int64_t s) {
      code = c;
      packStatus = s;
    });
    // Code 0 comes with pack status 1 or 2 only, so anything passing this test with code 0 is a
    // finished pack.
    if (code == 0 && packStatus == 1) {
      if (wait) wait(3);
      continue;
    }
    return code;
  }
}

void ZQDiagnosisModel::getDiagnosisPackStatusWithResultBlock(
    const std::function<void(int64_t, int64_t)> &block) {
  // The device is asked with the URL's own query: "/file?Id=7" gives "Id=7". Without a question
  // mark the whole URL is passed.
  std::string query = diagnosisAfterLast(fileUrl(), '?');
  ZQZezeApi::getDiagnosisPackStatusWithDeviceInfo(
      deviceInfo, query, [&block](int64_t code, const nlohmann::json &response) {
        if (code != 0) {
          APP_LOG_INFO("[Diagnosis] Get Pack Status - Failed : %ld", static_cast<long>(code));
          return block(code, 0);
        }
        const nlohmann::json *data = diagnosisData(response);
        if (!data) {
          APP_LOG_INFO("[Diagnosis] Get Pack Status - Data Error : %s", response.dump().c_str());
          return block(-1, 0);
        }
        const nlohmann::json *status = diagnosisMember(*data, "Status");
        // A missing or non-numeric status becomes 0, which falls through to the failure below.
        int64_t value = status && status->is_number() ? status->get<int64_t>() : 0;
        if (value == 2) {
          APP_LOG_INFO("[Diagnosis] Get Pack Status - Pack Succeed");
          return block(0, 2);
        }
        if (value == 1) {
          APP_LOG_INFO("[Diagnosis] Get Pack Status - Packing...");
          return block(0, 1);
        }
        APP_LOG_INFO("[Diagnosis] Get Pack Status - Pack Failed : %s",
                     status ? status->dump().c_str() : "(null)");
        block(-1, 0);
      });
}

// Hands over the whole pack as one string, so all of it sits in memory. The data has to be a
// binary value; text or an object is answered with -1.
void ZQDiagnosisModel::getDiagnosisFileStreamWithResultBlock(
    const std::function<void(int64_t, const std::string &)> &block) {
  ZQZezeApi::getDiagnosisFileDownloadWithDeviceInfo(
      deviceInfo, fileUrl(), [&block](int64_t code, const nlohmann::json &response) {
        if (code != 0) {
          APP_LOG_INFO("[Diagnosis] Get Download Data - Failed : %ld", static_cast<long>(code));
          return block(code, std::string());
        }
        const nlohmann::json *data = diagnosisMember(response, "Data");
        if (data && data->is_binary()) {
          APP_LOG_INFO("[Diagnosis] Get Download Data - Succeed");
          const auto &bytes = data->get_binary();
          return block(0, std::string(bytes.begin(), bytes.end()));
        }
        APP_LOG_INFO("[Diagnosis] Get Download Data - Data Error : %s",
                     data ? "not bytes" : "(null)");
        block(-1, std::string());
      });
}

// The bytes go to the writer as they arrive and the block learns only the final code. The reported
// length is just logged.
void ZQDiagnosisModel::getDiagnosisFileStreamWithWriter(
    const std::function<bool(const char *, std::size_t)> &writer,
    const std::function<void(int64_t)> &block) {
  ZQZezeApi::getDiagnosisFileDownloadToWriterWithDeviceInfo(
      deviceInfo, fileUrl(), writer, [&block](int64_t code, const nlohmann::json &response) {
        if (code != 0) {
          APP_LOG_INFO("[Diagnosis] Get Download Data - Failed : %ld", static_cast<long>(code));
          return block(code);
        }
        const nlohmann::json *length = diagnosisMember(response, "Length");
        APP_LOG_INFO("[Diagnosis] Get Download Data - Succeed : %s bytes",
                     length ? length->dump().c_str() : "?");
        block(0);
      });
}

// ---- local files

std::string ZQDiagnosisModel::getDiagnosisFloder() {
  return platform::Paths::documentsPath() + "/DiagnosisFiles";
}

std::string ZQDiagnosisModel::packPath(std::string *name) const {
  *name = diagnosisAfterLast(fileUrl(), '/');
  // A URL ending in "/a/pack_1.tgz" gives the name "pack_1.tgz" inside the folder. The name is
  // unchecked here, so callers must pass it through isPlainFileName before using the path.
  return getDiagnosisFloder() + "/" + *name;
}

std::string ZQDiagnosisModel::registerStoredPack(const std::string &name, const std::string &path,
                                                 const std::string &fileKey) {
  {
    std::lock_guard<std::mutex> g(mutex_);
    // Stored under the file key, which is what the next export looks up, while history entries are
    // matched by file name.
    localFileDic_[fileKey] = path;
    for (auto &entry : history_)
      if (entry.name == name) entry.hasDown = true;
  }
  APP_LOG_INFO("[Diagnosis] Get Download Data - Save File Succeed : %s", path.c_str());
  return path;
}

// Saves a pack already held in memory. The name is checked before the folder is created or
// anything is written, and an empty result means nothing was registered.
std::string ZQDiagnosisModel::saveDiagnosisFileWithData(const std::string &data,
                                                        const std::string &fileKey) {
  std::string name;
  std::string path = packPath(&name);
  // Packs may hold the device's private state: readable by the app only.
  bool written = isPlainFileName(name) && platform::makeFolders(getDiagnosisFloder(), 0700) &&
                 platform::writeFileAtomically(path, data, 0600);
  if (!written) {
    APP_LOG_INFO("[Diagnosis] Get Download Data - Save File Failed : %s", path.c_str());
    return std::string();
  }
  return registerStoredPack(name, path, fileKey);
}

std::string ZQDiagnosisModel::keepDiagnosisPartFile(const std::string &partPath,
                                                    const std::string &fileKey) {
  std::string name;
  std::string path = packPath(&name);
  // The temporary file lies in the same folder, so the rename stays on one file system and
  // replaces an older pack of that name in a single step.
  if (!isPlainFileName(name) || ::rename(partPath.c_str(), path.c_str()) != 0) {
    ::unlink(partPath.c_str());
    APP_LOG_INFO("[Diagnosis] Get Download Data - Save File Failed : %s", path.c_str());
    return std::string();
  }
  // The rename itself must survive a crash as well.
  int dir = ::open(getDiagnosisFloder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder is tolerated: the pack is in place and still gets registered.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return registerStoredPack(name, path, fileKey);
}

std::string ZQDiagnosisModel::hasDownloadDiagnosisFileWithFileKey(
    const std::string &fileKey) const {
  std::lock_guard<std::mutex> g(mutex_);
  auto it = localFileDic_.find(fileKey);
  return it == localFileDic_.end() ? std::string() : it->second;
}

bool ZQDiagnosisModel::hasLocalDiagnosisFiles() const {
  std::lock_guard<std::mutex> g(mutex_);
  return !localFileDic_.empty();
}

void ZQDiagnosisModel::deleteAllDiagnosisFiles() {
  bool had;
  {
    std::lock_guard<std::mutex> g(mutex_);
    had = !localFileDic_.empty();
    // The paths are forgotten before the files go, so a lookup during the removal does not return
    // a path about to vanish. The disk work runs outside the lock; the folder is created again by
    // the next save.
    localFileDic_.clear();
  }
  std::error_code error;
  std::filesystem::remove_all(getDiagnosisFloder(), error);
  if (!error)
    APP_LOG_INFO("[Diagnosis] Delete Files Succeed");
  else if (had)
    APP_LOG_INFO("[Diagnosis] Delete Files Failed %s", error.message().c_str());
  else
    APP_LOG_INFO("[Diagnosis] Delete Files Is Empty");
}

// Tasks are picked by name from a shared table, so this is not limited to one model's requests.
// The status is left alone; an export skips its block only if the status is set to closed as well.
void ZQDiagnosisModel::stopZezeMethod() {
  for (const auto &name : ZQZezeApi::taskDicInstance().names())
    if (name.find("diagnosis") != std::string::npos)
      APP_LOG_INFO("[Diagnosis] Model Cancel ZEZE Task, Method Name : %s", name.c_str());
  ZQZezeApi::taskDicInstance().cancelTasksContaining("diagnosis");
}
