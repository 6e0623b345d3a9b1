#pragma once
// ZQDiagnosisModel: one visit of the diagnosis export screen's talk with the
// device. It lists a recorder's stored packs, asks for a pack's address,
// polls while the device packs the current one, downloads it into the
// app's "DiagnosisFiles" folder and remembers what this visit stored. Its
// progress is one status number that observers are told of on the thread
// that wrote it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/flag_lock.h"

// One pack the device keeps.
struct ZQDiagnosisHistoryBean {
  std::string name;
  std::string size;
  int64_t time = 0;
  bool hasDown = false;
};

// Export status values.
enum : int64_t {
  kDiagnosisStatusLocal = -1,
  kDiagnosisStatusIdle = 0,
  kDiagnosisStatusExporting = 1,
  kDiagnosisStatusStored = 2,
  kDiagnosisStatusFailed = 3,
  kDiagnosisStatusClosed = 4,
  kDiagnosisStatusBusy = 5,
};

// The export's answer when the device's pack name is not a plain file name.
inline constexpr int64_t kDiagnosisUnsafeFileName = 2;

class ZQDiagnosisModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using History = std::vector<ZQDiagnosisHistoryBean>;
  using ListBlock = std::function<void(int64_t code, const History *list)>;
  using ExportBlock = std::function<void(int64_t code, const std::string &path)>;
  using StatusObserver = std::function<void(int64_t status)>;

  ZQDiagnosisModel();
  ~ZQDiagnosisModel();

  Device deviceInfo;
  Channel channelInfo;  // none: the whole device

  // The history list (recorders only); the completion runs on a background
  // thread and is never called for a camera or while a load runs.
  void loadHistoryDataWithBlock(ListBlock block);
  void getDiagnosisHistoryListWithResultBlock(const ListBlock &block);
  void dealSourceListArray(const nlohmann::json &array);
  History historyDiagnosisList() const;

  // The export of file key `fileKey` ("header" = the current pack); blocks
  // the calling thread. See the status values above.
  void exportDiagnosisButtonClickWithFileKey(const std::string &fileKey, ExportBlock block);
  int64_t getDiagnosisFileUrlWithFileName(const std::string &fileKey);
  int64_t getDiagnosisPack();
  void getDiagnosisPackStatusWithResultBlock(const std::function<void(int64_t, int64_t)> &block);
  void getDiagnosisFileStreamWithResultBlock(
      const std::function<void(int64_t, const std::string &)> &block);
  // The export's download: the pack goes to `writer` piece by piece as it
  // arrives, never whole in memory; `block` gets the code once it ended.
  void getDiagnosisFileStreamWithWriter(
      const std::function<bool(const char *, std::size_t)> &writer,
      const std::function<void(int64_t)> &block);

  // The stored path, or empty when `data` could not be kept.
  std::string saveDiagnosisFileWithData(const std::string &data, const std::string &fileKey);
  // Moves a pack written whole at `partPath` (a temporary file of the
  // folder) to its place; the stored path, or empty (the part is then gone).
  std::string keepDiagnosisPartFile(const std::string &partPath, const std::string &fileKey);
  std::string hasDownloadDiagnosisFileWithFileKey(const std::string &fileKey) const;
  bool hasLocalDiagnosisFiles() const;
  static std::string getDiagnosisFloder();
  void deleteAllDiagnosisFiles();
  // Cancels this feature's running device requests.
  void stopZezeMethod();
  std::string getTitleName() const;

  int64_t currentDownStatus() const { return status_.load(); }
  void setCurrentDownStatus(int64_t status);
  // Told of every status write on the writing thread; the id removes it.
  uint64_t addStatusObserver(StatusObserver observer);
  void removeStatusObserver(uint64_t id);
  std::string fileUrl() const;

  // The wait between pack polls and the stored state's hold; a test
  // records the waits instead of sleeping.
  std::function<void(double seconds)> wait;

  // "%.1fMB" over one megabyte, else "%.0fKB", of a size in bytes.
  static std::string sizeText(float bytes);
  // Whether a pack name may become a file of the folder as it stands.
  static bool isPlainFileName(const std::string &name);

 private:
  int32_t channelId() const;
  // The name the pack gets and its path in the folder.
  std::string packPath(std::string *name) const;
  std::string registerStoredPack(const std::string &name, const std::string &path,
                                 const std::string &fileKey);
  bool isCamera() const;

  std::atomic<int64_t> status_{kDiagnosisStatusIdle};
  mutable std::mutex mutex_;  // the fields below
  std::string fileUrl_;
  std::map<std::string, std::string> localFileDic_;
  History history_;
  std::map<uint64_t, StatusObserver> observers_;
  uint64_t nextObserver_ = 1;
  platform::FlagLock lock_;
};
