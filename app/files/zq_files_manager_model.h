#pragma once
// The snapshots (".jpg") and recordings (".mp4") below the "Save" folder of
// the documents folder, as the files screens show them: newest first (a tie
// keeps the scan's order), grouped by runs of one day and split by type;
// removing them with their thumbnails and saving them to the album, one
// after another. A model reads the disk when it is made: files written later
// need a new model. A recording no picture reached is not listed, and
// removed once its file is finished (zq_recording_content.h). No locks: one
// thread uses a model at a time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_file_bean.h"

using ZQFileRef = std::shared_ptr<ZQFileBean>;

struct ZQDateOrderDataBean {
  std::string date;  // "yyyy/MM/dd"
  std::vector<ZQFileRef> list;
  std::string description() const;
};

struct ZQFileTypeOrderDataBean {
  std::vector<ZQFileRef> videoList;
  std::vector<ZQFileRef> pictureList;
};

// What the store reaches outside itself; every member has the desktop's
// default when left empty.
struct ZQFilesStoreServices {
  // Seconds since 1970 the file was made: its birth time, else its
  // modification time; none when it cannot be read.
  std::function<std::optional<double>(const std::string &path)> creationTime;
  // The album: true when saved.
  std::function<bool(const std::string &path)> saveVideo;
  std::function<bool(const std::vector<uint8_t> &jpeg, const std::string &name)> saveImage;
  std::function<bool(const std::string &path)> isVideoCompatible;
  // A picture of the image cache by its key (alarm pictures).
  std::function<std::optional<std::vector<uint8_t>>(const std::string &key)> cachedImage;
};

class ZQFilesManagerModel {
 public:
  explicit ZQFilesManagerModel(ZQFilesStoreServices services = {});

  std::vector<ZQFileRef> fileList;
  bool reloadFileDataFlag = false;

  void loadLocalFileList();
  // With a list: its day groups (kept as the last built). Without: the
  // groups of fileList while reloadFileDataFlag is set, else the last built.
  std::vector<ZQDateOrderDataBean> fileListByDateOrderWithArray(
      const std::vector<ZQFileRef> *list = nullptr);
  ZQFileTypeOrderDataBean fileListByTypeOrder();
  // true when every file went. A file that stays keeps its record.
  bool removeFileList(const std::vector<ZQFileRef> &list);

  // Saves each item to the album in turn. `selection` is the caller's list:
  // afterwards it holds exactly the items not saved (failures, then
  // recordings the album refuses); a saved file is deselected there. One
  // export at a time.
  void exportFileList(std::vector<ZQFileRef> &selection, std::function<void()> success,
                      std::function<void(const std::string &message)> failed);

  // The newest file; none when there is none.
  ZQFileRef newestFile() const { return fileList.empty() ? nullptr : fileList.front(); }

  static std::string thumbPathWithFileName(const std::string &fileName);
  static std::string stringDeleteChar(const std::string &text);
  // What models made without a creation-time seam read (tests of screens
  // that make their own models); empty: the file system's birth time.
  using CreationTime = std::function<std::optional<double>(const std::string &path)>;
  static void setDefaultCreationTime(CreationTime source);

  // "<documents>/Save", "<caches>/Thumb", "<caches>/ThumbH265".
  static std::string saveFolder();
  static std::string thumbFolder();
  static std::string thumbH265Folder();

 private:
  void recursiveExportFile();
  void exportResultWithError(bool failed);

  ZQFilesStoreServices services_;
  std::vector<ZQDateOrderDataBean> fileDateOrderData_;
  ZQFileTypeOrderDataBean fileTypeOrderData_;
  std::vector<ZQFileRef> selectFileList_;
  std::vector<ZQFileRef> *allCheckedFileList_ = nullptr;
  std::vector<ZQFileRef> failExportFileList_;
  std::vector<ZQFileRef> unSupportFileList_;
  std::function<void()> successExportBlock_;
  std::function<void(const std::string &)> failedExportBlock_;
};

// Storage helpers of the files and about screens.
class ZQFileUtil {
 public:
  static std::string cloudStorageCacheFolderPath();  // "<caches>/MediaCache"
  // 500 MiB with more than 1 GiB free, else half of what is free.
  static int64_t getSuitableCloudStorageCacheSize();
  static int64_t getSuitableCloudStorageCacheSize(int64_t freeMiB);
  // MiB free where the documents folder is; -1 when it cannot be read.
  static int64_t freeFileStorageSize();
  static int64_t sizeOfFileAtPath(const std::string &path);
  static int64_t sizeOfFolderAtPath(const std::string &path);
  static void clearFolderAtPath(const std::string &path);
};
