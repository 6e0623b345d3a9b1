/*
 * Holds the marks, picks and export queue of one event's picture gallery, and reaches files,
 * cache, album and toasts through callbacks the caller supplies. galleryInputsForEvent gathers the
 * event's pictures, device and folder; the constructor turns them into rows, each with a mark and,
 * where possible, a local path. In edit mode taps set the marks and pictureAt loads a marked row's
 * bytes into the picks, so a marked row without data is not a pick. Share returns the picks, while
 * export copies them into a queue that saveNext works off one album answer at a time.
 */
#include "app/alarm/zq_alarm_image_gallery.h"

#include <algorithm>
#include <array>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/foundation/zq_photo_album.h"

namespace zqalarm {

namespace {

// Compares exact pixel pairs, width first: {1125, 2436} matches but {2436, 1125} does not.
// Orientation therefore has to reach galleryLayout as its own argument.
bool galleryNotched(std::pair<int, int> px) {
  static const std::array<std::pair<int, int>, 6> sizes = {
      {{828, 1792}, {1125, 2436}, {1242, 2688}, {1080, 2340}, {1170, 2532}, {1284, 2778}}};
  return std::find(sizes.begin(), sizes.end(), px) != sizes.end();
}

bool galleryLargeTablet(std::pair<int, int> px) {
  return px == std::pair<int, int>{1668, 2388} || px == std::pair<int, int>{2048, 2732};
}

}  // namespace

ZQAlarmGalleryInputs galleryInputsForEvent(
    const std::shared_ptr<ZQAlarmEventBean> &event,
    const std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> &deviceByDeviceId) {
  ZQAlarmGalleryInputs in;
  in.bean = event;
  if (!event) return in;
  ZQAlarmPicInfo pics;
  // The list and the file name below come from this one snapshot, so they belong to the same state
  // of the picInfo.
  if (event->picInfo) pics = event->picInfo->snapshot();
  in.alarmImageArray = pics.alarmPicList;
  if (deviceByDeviceId) in.deviceInfo = deviceByDeviceId(event->deviceId);
  // Without a device, or with another kind, filePath stays empty. The constructor then gives no
  // row a path, and pictureAt goes by the address.
  if (in.deviceInfo && in.deviceInfo->sdkKind() == ZQDeviceKind::SDK3) {
    const std::string plain = plainFileName(pics.fileName);
    if (!plain.empty()) in.filePath = creatFilePath(plain);
  }
  return in;
}

ZQAlarmGalleryLayout galleryLayout(std::optional<std::pair<int, int>> modePixels, bool landscape) {
  const bool notched = modePixels && galleryNotched(*modePixels);
  const bool tablet = modePixels && galleryLargeTablet(*modePixels);
  ZQAlarmGalleryLayout l;
  // Parsed as (!landscape && notched) ? 88 : 64, so a notched screen in landscape gets 64 like the
  // others.
  l.navigationHeight = !landscape && notched ? 88 : 64;
  if (landscape) l.barSideInset = notched ? 44 : 0;
  l.bottomSpace = notched ? (landscape ? 21 : 34) : tablet ? 20 : 0;
  l.gridSideInset = landscape && notched ? 44 : 0;
  return l;
}

double galleryItemSide(double screenWidth, bool portrait) {
  return portrait ? (screenWidth - 5) / 4 : (screenWidth - 8) / 7;
}

ZQAlarmImageGallery::ZQAlarmImageGallery(ZQAlarmGalleryInputs inputs, Calls calls)
    : inputs_(std::move(inputs)), calls_(std::move(calls)) {
  // One row is added per input file, even when its name has no plain form, so a row number indexes
  // both allSelectArray_ and inputs_.alarmImageArray. didSelectItem relies on this when it passes
  // the row to the pager.
  for (const ZQFileBean &file : inputs_.alarmImageArray) {
    ZQAlarmPictureBean pic;
    pic.fileName = file.fileName;
    pic.URl = file.imageUrl;
    // A device-given name is only used in its plain form, so the path stays
    // in the event's folder.
    const std::string plain = plainFileName(file.fileName);
    if (!inputs_.filePath.empty() && !plain.empty())
      pic.path = inputs_.filePath + "/" + plain + ".jpg";
    allSelectArray_.push_back(std::move(pic));
  }
}

bool ZQAlarmImageGallery::isSDK3() const {
  return inputs_.deviceInfo && inputs_.deviceInfo->sdkKind() == ZQDeviceKind::SDK3;
}

void ZQAlarmImageGallery::toast(const char *key) const {
  if (calls_.toast) calls_.toast(key);
}

std::optional<ZQGalleryPicture> ZQAlarmImageGallery::pictureAt(size_t row) const {
  if (row >= allSelectArray_.size()) return std::nullopt;
  const ZQAlarmPictureBean &pic = allSelectArray_[row];
  ZQGalleryPicture out;
  const std::string plain = plainFileName(pic.fileName);
  // A name without a plain form falls back to the row counted from 1, so row 0 becomes "1.jpg".
  out.name = (plain.empty() ? std::to_string(row + 1) : plain) + ".jpg";
  std::optional<Bytes> data;
  if (isSDK3()) {
    if (!pic.path.empty() && calls_.readFile) data = calls_.readFile(pic.path);
    out.source = pic.path;
  } else {
    if (!pic.URl.empty() && calls_.cachedImage) data = calls_.cachedImage(pic.URl);
    out.source = pic.URl;
  }
  // Empty bytes count as missing, so every entry in the picks has data to share or save.
  if (!data || data->empty()) return std::nullopt;
  out.data = std::move(*data);
  return out;
}

// Loads every marked row again and leaves the picks in list order. A picture that was missing when
// it was tapped can join here if it can be read by now.
void ZQAlarmImageGallery::rebuildPicks() {
  imageSelectedArray_.clear();
  for (size_t i = 0; i < allSelectArray_.size(); ++i) {
    if (!allSelectArray_[i].isSelected) continue;
    if (auto p = pictureAt(i)) imageSelectedArray_.push_back(std::move(*p));
  }
}

ZQAlarmImageGallery::Tap ZQAlarmImageGallery::didSelectItem(size_t row) {
  Tap tap;
  if (row >= allSelectArray_.size()) return tap;
  if (!isEdit_) {
    ZQAlarmPagerOpening open;
    open.eventBean = inputs_.bean;
    open.pictureModel = ZQPagerMode::Snapshots;
    open.alarmImageArray = inputs_.alarmImageArray;
    open.currentIndex = static_cast<int32_t>(row);
    tap.open = std::move(open);
  } else if (allSelectArray_[row].isSelected) {
    allSelectArray_[row].isSelected = false;
    rebuildPicks();
    if (imageSelectedArray_.empty()) actionsEnabled_ = false;
  } else {
    allSelectArray_[row].isSelected = true;
    if (auto p = pictureAt(row)) imageSelectedArray_.push_back(std::move(*p));
    tap.picked = true;
    // Judged by the picks and not by the mark: if the only marked row has no data, the buttons
    // stay as they were.
    if (!imageSelectedArray_.empty()) actionsEnabled_ = true;
  }
  // Goes by the marks, so rows without data count too. std::all_of is true for an empty list, but
  // the range check above has already returned in that case.
  selectAllSelected_ = std::all_of(allSelectArray_.begin(), allSelectArray_.end(),
                                   [](const ZQAlarmPictureBean &p) { return p.isSelected; });
  return tap;
}

// Clearing happens on entry only. Leaving keeps the marks and picks, but turns the actions off in
// both directions.
void ZQAlarmImageGallery::onEditButtonClick() {
  if (!isEdit_) {
    for (ZQAlarmPictureBean &p : allSelectArray_) p.isSelected = false;
    selectAllSelected_ = false;
    imageSelectedArray_.clear();
    isEdit_ = true;
  } else {
    isEdit_ = false;
  }
  actionsEnabled_ = false;
}

void ZQAlarmImageGallery::onSelectedAllButtonClick() {
  if (selectAllSelected_) {
    selectAllSelected_ = false;
    for (ZQAlarmPictureBean &p : allSelectArray_) p.isSelected = false;
    imageSelectedArray_.clear();
    actionsEnabled_ = false;
    return;
  }
  selectAllSelected_ = true;
  for (ZQAlarmPictureBean &p : allSelectArray_) p.isSelected = true;
  rebuildPicks();
  actionsEnabled_ = true;
}

std::vector<ZQGalleryPicture> ZQAlarmImageGallery::shareItems() {
  if (imageSelectedArray_.empty()) {
    toast(kNothingPicked);
    return {};
  }
  return imageSelectedArray_;
}

bool ZQAlarmImageGallery::exportRequested() {
  if (imageSelectedArray_.empty()) {
    toast(kNothingPicked);
    return false;
  }
  return true;
}

void ZQAlarmImageGallery::answerExportAlert(int buttonIndex) {
  if (calls_.dismissLoading) calls_.dismissLoading();
  // A second confirmation during a running export is ignored; otherwise it would append to the
  // queue and start a second chain of saves.
  if (buttonIndex != 1 || exporting_) return;
  if (calls_.showLoading) calls_.showLoading();
  // The queue is a copy, so changing the picks while saves are running does not alter this export.
  exportArray_.insert(exportArray_.end(), imageSelectedArray_.begin(), imageSelectedArray_.end());
  exporting_ = true;
  exportFailures_ = 0;
  saveNext();
}

// One picture at a time, each tried once; the export's own toast comes after
// the last save has answered, and says so when one of them failed.
void ZQAlarmImageGallery::saveNext() {
  if (exportArray_.empty()) {
    exporting_ = false;
    // Success names the folder the pictures went to.
    if (calls_.toast)
      calls_.toast(exportFailures_ ? std::string(kExportFailed)
                                   : ZQPhotoAlbum::exportedMessage(true, false));
    if (calls_.dismissLoading) calls_.dismissLoading();
    return;
  }
  // With no album callback every queued picture counts as failed. The queue is emptied first, so
  // the nested call goes straight to the closing toast.
  if (!calls_.saveToAlbum) {
    exportFailures_ += static_cast<int>(exportArray_.size());
    exportArray_.clear();
    saveNext();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  calls_.saveToAlbum(exportArray_.front(), [this, alive](bool saved) {
    // The liveness test must come first, because exportArray_ is reached through `this`, which
    // dangles once the gallery is destroyed. The empty test drops an answer that arrives after the
    // queue has run out.
    if (alive.expired() || exportArray_.empty()) return;
    exportArray_.erase(exportArray_.begin());
    toast(saved ? kPictureSaved : kPictureNotSaved);
    if (!saved) ++exportFailures_;
    saveNext();
  });
}

}  // namespace zqalarm
