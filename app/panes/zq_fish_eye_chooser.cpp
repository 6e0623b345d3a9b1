/*
 * Keeps the selection flags and the shown model in step with the choice stored under a key made
 * from device and channel. A layout goes through updateButtons, which reloads that choice unless
 * isUpdate_ is false; a new mount or an accepted display mode leaves the flag false, so the next
 * layout keeps the tapped selection. The key is computed only on a reload, so until one has run
 * with both beans set, taps and drags store nothing.
 */
#include "app/panes/zq_fish_eye_chooser.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_fish_eye_apply.h"

namespace zq_live {

ZQFishEyeChooser::ZQFishEyeChooser(ZQAppStorage &storage) : storage_(storage) {}

void ZQFishEyeChooser::deselect(bool displaysOnly) {
  for (const ZQFishEyeButtonInfo &info : fishEyeButtons())
    if (!displaysOnly || !info.isMount) selected_[static_cast<size_t>(info.button)] = false;
}

void ZQFishEyeChooser::getInstallAndPlayModel() {
  fisheyeInfoKey_ =
      deviceInfo_ && channelInfo_ ? fishEyeInfoKey(*deviceInfo_, *channelInfo_) : std::string();
  fisheyeModel_ =
      fisheyeInfoKey_.empty() ? tagFishEyeModel{} : readFishEyeModel(storage_, fisheyeInfoKey_);
  deselect(false);
  if (auto mount = fishEyeMountButton(fisheyeModel_.installModel))
    selected_[static_cast<size_t>(*mount)] = true;
  if (auto display = fishEyeDisplayButton(fisheyeModel_.playModel))
    selected_[static_cast<size_t>(*display)] = true;
}

std::vector<ZQFishEyeButton> ZQFishEyeChooser::updateButtons() {
  if (isUpdate_) getInstallAndPlayModel();
  isUpdate_ = true;
  placed_ = fishEyeButtonsToPlace(isSelected(ZQFishEyeButton::mountWall));
  return placed_;
}

ZQFishEyeChooser::Click ZQFishEyeChooser::buttonOnClicked(ZQFishEyeButton b,
                                                          const SelectHandler &selectBtnOnClicked) {
  if (isSelected(b)) return Click::ignored;
  isUpdate_ = false;
  const ZQFishEyeButtonInfo &info = fishEyeButtonInfo(b);
  const int64_t previousPlay = fisheyeModel_.playModel;
  if (info.isMount) {
    fisheyeModel_.installModel = info.value;
    deselect(false);
    // Only the stored mount brings its stored display mode back; another
    // mount waits, unstored and unsent, for a display mode.
    if (!fisheyeInfoKey_.empty() &&
        readFishEyeModel(storage_, fisheyeInfoKey_).installModel == info.value)
      isUpdate_ = true;
    selected_[static_cast<size_t>(b)] = true;
    updateButtons();
    return Click::mountShown;
  }
  fisheyeModel_.playModel = info.value;
  // The model already holds the new mode while the handler runs, so an owner that reads
  // fisheyeModel() sees it. A refusal or an empty handler puts previousPlay back.
  if (!selectBtnOnClicked || !selectBtnOnClicked(b)) {
    isUpdate_ = true;
    fisheyeModel_.playModel = previousPlay;
    return Click::refused;
  }
  deselect(true);
  selected_[static_cast<size_t>(b)] = true;
  // Stored before the apply call, which is handed the beans and the storage but not the model.
  if (!fisheyeInfoKey_.empty()) writeFishEyeModel(storage_, fisheyeModel_, fisheyeInfoKey_);
  enterFishEyeModelWithDeviceInfo(deviceInfo_, channelInfo_, storage_);
  return Click::applied;
}

void ZQFishEyeChooser::storePointOffset(ZQFishEyePoint enginePoint) {
  if (fisheyeInfoKey_.empty()) return;
  // Starts from the stored record because fisheyeModel_ may hold a mount that is only shown;
  // saving that one would store a mount without an accepted display mode.
  tagFishEyeModel stored = readFishEyeModel(storage_, fisheyeInfoKey_);
  stored.pointOffset = enginePoint;
  fisheyeModel_ = stored;
  writeFishEyeModel(storage_, stored, fisheyeInfoKey_);
}

}  // namespace zq_live
