#include "app/files/zq_files_manager_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/foundation/zq_photo_album.h"
#include "app/foundation/zq_recording_content.h"
#include "app/system/qmtk_file_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string &text, const char *suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

std::optional<double> birthOrModificationTime(const std::string &path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return std::nullopt;
  const statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

std::string dayText(double seconds) {
  const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y/%m/%d", &local);
  return text;
}

// A snapshot's bytes; nothing for a name that is no longer a regular file.
std::optional<std::vector<uint8_t>> readAll(const std::string &path) {
  constexpr size_t kMaxPicture = size_t{256} << 20;
  const auto bytes = platform::readWholeFile(path, kMaxPicture);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::string lastComponent(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutHnvr(std::string name) {
  for (size_t at; (at = name.find("_hnvr")) != std::string::npos;) name.erase(at, 5);
  return name;
}

// Whether a recording is shown. One without a picture is none: an empty
// file may still be in the writer's hands and is only left out; a finished
// container without a video sample (what older builds left on a full disk or
// a stop before the first picture) is removed. Anything not read whole stays,
// as a recording being written or damaged may be the person's.
bool isListedRecording(const std::string &path, uintmax_t size) {
  if (size == 0) return false;
  if (zqRecordingContent(path) != ZQRecordingContent::kNoPicture) return true;
  std::error_code error;
  if (fs::remove(path, error))
    APP_LOG_INFO("Removed a recording without a picture => %@", path);
  else
    APP_LOG_ERROR("Failed to remove a recording without a picture => %@", error.message());
  return false;
}

ZQFilesManagerModel::CreationTime &defaultCreationTime() {
  static ZQFilesManagerModel::CreationTime source;
  return source;
}

}  // namespace

void ZQFilesManagerModel::setDefaultCreationTime(CreationTime source) {
  defaultCreationTime() = std::move(source);
}

std::string ZQDateOrderDataBean::description() const {
  std::string text = "date=>" + date + " | list=>(";
  for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + list[i]->description();
  return text + ")";
}

ZQFilesManagerModel::ZQFilesManagerModel(ZQFilesStoreServices services)
    : services_(std::move(services)) {
  if (!services_.creationTime) services_.creationTime = defaultCreationTime();
  if (!services_.creationTime) services_.creationTime = birthOrModificationTime;
  // The desktop's album is the user's pictures and videos folders.
  if (!services_.saveVideo)
    services_.saveVideo = [](const std::string &p) {
      return !ZQPhotoAlbum::exportVideo(p).empty();
    };
  if (!services_.saveImage)
    services_.saveImage = [](const std::vector<uint8_t> &jpeg, const std::string &name) {
      return !ZQPhotoAlbum::exportImage(jpeg, name).empty();
    };
  if (!services_.isVideoCompatible) services_.isVideoCompatible = ZQPhotoAlbum::isVideoCompatible;
  if (!services_.cachedImage)
    services_.cachedImage = [](const std::string &) { return std::nullopt; };
  loadLocalFileList();
  reloadFileDataFlag = true;
  fileListByDateOrderWithArray();
  fileListByTypeOrder();
  reloadFileDataFlag = false;
}

std::string ZQFilesManagerModel::saveFolder() { return QMTKFileUtil::documentsPath() + "/Save"; }
std::string ZQFilesManagerModel::thumbFolder() { return QMTKFileUtil::cachesPath() + "/Thumb"; }
std::string ZQFilesManagerModel::thumbH265Folder() {
  return QMTKFileUtil::cachesPath() + "/ThumbH265";
}

std::string ZQFilesManagerModel::thumbPathWithFileName(const std::string &fileName) {
  return thumbFolder() + "/" + ZQStringExt::fileNamePieceWithFileName(fileName) + ".jpg";
}

std::string ZQFilesManagerModel::stringDeleteChar(const std::string &text) {
  std::string out;
  for (char c : text)
    if (c != '-' && c != ' ') out += c;
  return out;
}

void ZQFilesManagerModel::loadLocalFileList() {
  fileList.clear();
  const std::string folder = saveFolder();
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const std::string relative = fs::path(it->path()).lexically_relative(folder).string();
    const bool video = endsWith(relative, ".mp4");
    if (!video && !endsWith(relative, ".jpg")) continue;
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string path = folder + "/" + relative;
    const auto created = services_.creationTime(path);
    const auto size = fs::file_size(path, e);
    if (!created || e || ::access(path.c_str(), R_OK) != 0) continue;
    if (video && !isListedRecording(path, size)) continue;
    auto file = std::make_shared<ZQFileBean>();
    file->fileName = relative;
    file->path = path;
    file->isVideo = video;
    file->thumbPath = thumbPathWithFileName(relative);
    file->creationTimestamp = *created;
    file->creationDate = dayText(*created);
    file->size = static_cast<int64_t>(size);
    auto at = fileList.begin();
    while (at != fileList.end() && (*at)->creationTimestamp >= file->creationTimestamp) ++at;
    fileList.insert(at, std::move(file));
  }
}

std::vector<ZQDateOrderDataBean> ZQFilesManagerModel::fileListByDateOrderWithArray(
    const std::vector<ZQFileRef> *list) {
  if (!list && !reloadFileDataFlag) return fileDateOrderData_;
  const std::vector<ZQFileRef> source = list ? *list : fileList;
  std::vector<ZQDateOrderDataBean> groups;
  for (const ZQFileRef &file : source) {
    if (groups.empty() || groups.back().date != file->creationDate)
      groups.push_back({file->creationDate, {}});
    groups.back().list.push_back(file);
  }
  fileDateOrderData_ = groups;
  return groups;
}

ZQFileTypeOrderDataBean ZQFilesManagerModel::fileListByTypeOrder() {
  if (!reloadFileDataFlag) return fileTypeOrderData_;
  ZQFileTypeOrderDataBean split;
  for (const ZQFileRef &file : fileList)
    (file->isVideo ? split.videoList : split.pictureList).push_back(file);
  fileTypeOrderData_ = split;
  return split;
}

bool ZQFilesManagerModel::removeFileList(const std::vector<ZQFileRef> &list) {
  bool all = true;
  for (const ZQFileRef &file : list) {
    std::error_code error;
    if (!fs::remove(file->path, error) || error) {
      APP_LOG_ERROR("Failed to delete file => %@",
                    error ? error.message() : std::string("no such file"));
      all = false;
      // A file still on disk keeps its record: the screens keep showing it.
      if (fs::exists(file->path, error)) continue;
    }
    for (auto at = fileList.begin(); at != fileList.end(); ++at)
      if (*at == file) {
        fileList.erase(at);
        break;
      }
    const std::string name =
        withoutHnvr(ZQStringExt::fileNamePieceWithFileName(file->fileName)) + ".jpg";
    const std::string thumb = thumbFolder() + "/" + name;
    if (fs::exists(thumb, error) && !fs::remove(thumb, error))
      APP_LOG_ERROR("Failed to delete thumbnail cache => %@", error.message());
    if (!fs::exists(thumb, error)) fs::remove(thumbH265Folder() + "/" + name, error);
  }
  reloadFileDataFlag = true;
  fileListByDateOrderWithArray();
  fileListByTypeOrder();
  reloadFileDataFlag = false;
  return all;
}

void ZQFilesManagerModel::exportFileList(std::vector<ZQFileRef> &selection,
                                         std::function<void()> success,
                                         std::function<void(const std::string &)> failed) {
  allCheckedFileList_ = &selection;
  failExportFileList_.clear();
  unSupportFileList_.clear();
  selectFileList_.insert(selectFileList_.end(), selection.begin(), selection.end());
  successExportBlock_ = std::move(success);
  failedExportBlock_ = std::move(failed);
  recursiveExportFile();
}

void ZQFilesManagerModel::recursiveExportFile() {
  // The desktop's album answers at once: a loop, not a chain of completions.
  while (!selectFileList_.empty()) {
    const ZQFileRef head = selectFileList_.front();
    if (head->isVideo) {
      if (!services_.isVideoCompatible(head->path)) {
        unSupportFileList_.push_back(head);
        selectFileList_.erase(selectFileList_.begin());
        continue;
      }
      exportResultWithError(!services_.saveVideo(head->path));
      continue;
    }
    std::optional<std::vector<uint8_t>> picture =
        head->path.empty() ? services_.cachedImage(head->imageUrl) : readAll(head->path);
    if (!head->path.empty() || !head->imageData.empty()) {
      if (head->path.empty()) picture = head->imageData;
    }
    const std::string name =
        head->path.empty() ? lastComponent(head->fileName.empty() ? "picture.jpg" : head->fileName)
                           : lastComponent(head->path);
    exportResultWithError(!picture || picture->empty() || !services_.saveImage(*picture, name));
  }
  std::vector<ZQFileRef> &selection = *allCheckedFileList_;
  selection = failExportFileList_;
  selection.insert(selection.end(), unSupportFileList_.begin(), unSupportFileList_.end());
  auto success = std::move(successExportBlock_);
  auto failed = std::move(failedExportBlock_);
  if (!failExportFileList_.empty()) {
    if (failed) failed(platform::Localizer::localizedString("导出文件失败！"));
  } else if (!unSupportFileList_.empty()) {
    if (failed)
      failed(
          platform::Localizer::localizedString("无法导出该编码格式的视频。请在文件管理中查看。"));
  } else if (success) {
    success();
  }
}

void ZQFilesManagerModel::exportResultWithError(bool failed) {
  const ZQFileRef head = selectFileList_.front();
  if (failed) {
    failExportFileList_.push_back(head);
  } else {
    for (const ZQFileRef &item : *allCheckedFileList_)
      if (item->path == head->path) item->isSelected = false;
  }
  selectFileList_.erase(selectFileList_.begin());
}

std::string ZQFileUtil::cloudStorageCacheFolderPath() {
  return QMTKFileUtil::cachesPath() + "/MediaCache";
}

int64_t ZQFileUtil::getSuitableCloudStorageCacheSize(int64_t freeMiB) {
  if (freeMiB > 1024) return 500;
  if (freeMiB < 0) return 0;
  return static_cast<int64_t>(freeMiB * 0.5);
}

int64_t ZQFileUtil::getSuitableCloudStorageCacheSize() {
  return getSuitableCloudStorageCacheSize(freeFileStorageSize());
}

int64_t ZQFileUtil::freeFileStorageSize() {
  struct statvfs st {};
  if (::statvfs(QMTKFileUtil::documentsPath().c_str(), &st) != 0) {
    APP_LOG_ERROR("get phone free storage size failed, error:%@",
                  std::string(std::strerror(errno)));
    return -1;
  }
  return static_cast<int64_t>(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize / 1024 /
                              1024);
}

int64_t ZQFileUtil::sizeOfFileAtPath(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int64_t ZQFileUtil::sizeOfFolderAtPath(const std::string &path) {
  int64_t total = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
       it.increment(error))
    total += sizeOfFileAtPath(it->path().string());
  return total;
}

void ZQFileUtil::clearFolderAtPath(const std::string &path) {
  std::error_code error;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}
