/*
 * Holds the rules of the launch advertisement: which picture shows, where a tap leads and when the
 * count-down ends. Free functions work the rules out from their arguments, and ZQADModel applies
 * them to one record and one environment. The constructor fixes the cache name, address, title and
 * tap action; pictureToShow() then looks for the cached file and may turn the tap off, so it has
 * to run before pushToAd() or openAppStore() is asked. The festival check reads the clock anew at
 * each call, so its answer can change between construction and the picture lookup.
 */
#include "app/settings/zq_ad_model.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/foundation/zq_url_opener.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

// `prefix` must already be lower case, because only the letters of `text` are folded. The folding
// covers ASCII A to Z and does not depend on the locale.
bool adStartsWithNoCase(const std::string &text, const std::string &prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::pair<int, int> zqADBuiltInPictureSize(const std::string &name) {
  if (name == "0046.jpg") return {1242, 2688};
  if (name == "0056.jpg") return {750, 1334};
  if (name == "0075.jpg") return {1536, 2048};
  return {0, 0};
}

std::string zqADBuiltInPictureName(double screenWidth, double screenHeight) {
  const double shorter = std::min(screenWidth, screenHeight);
  const double longer = std::max(screenWidth, screenHeight);
  // A screen of no size counts as square and so ends at "0075.jpg" instead of dividing by zero.
  const double r = longer > 0 ? shorter / longer : 1.0;
  if (r < 0.5) return "0046.jpg";
  if (r < 0.6) return "0056.jpg";
  return "0075.jpg";
}

std::string zqADCacheName(int pixelWidth, int pixelHeight, bool english) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return std::string();
  // 1242x2688 gives 46.2, hence "0046.jpg". The zeros are literal text and not padding, so a
  // square picture would be "00100.jpg".
  const float p = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) * 100.0f;
  char text[64];
  std::snprintf(text, sizeof text, english ? "en_00%.f.jpg" : "00%.f.jpg", static_cast<double>(p));
  return text;
}

bool zqADLanguageFits(const ZQADInfoBean *record, bool english) {
  if (!record) return false;
  // Exact texts are compared: an isAbroad of "" fits neither interface.
  return english ? record->isAbroad == "true" : record->isAbroad == "false";
}

bool zqADIsFestival(const ZQADInfoBean *record, double now) {
  if (!record) return false;
  return now >= static_cast<double>(record->startStamp) &&
         now <= static_cast<double>(record->endStamp);
}

std::string zqADSkipTitle(const std::string &skip, uint64_t seconds) {
  return skip + " " + std::to_string(seconds) + "S";
}

bool zqADShouldShow(const ZQADShowInputs &in) {
  const ZQADInfoBean *r = in.record;
  const bool switchedOn = !r || r->advertisementSwitch != "false";
  // A switched-off record counts only for its own language; one made for the other language is
  // passed on to the checks below.
  if (!switchedOn && zqADLanguageFits(r, in.english)) return false;
  if (in.firstLaunch) return false;
  if (in.english && !in.privacyAccepted) return false;
  if (in.landscape) return false;
  if (in.english && r && r->isAbroad == "false") return false;
  return true;
}

uint64_t zqADShowTime(const ZQADInfoBean *record) {
  if (!record) return 3;
  // Zero or less gives 0; a negative time cast directly would become a huge unsigned count.
  return record->advertisementTime > 0 ? static_cast<uint64_t>(record->advertisementTime) : 0;
}

ZQADModel::ZQADModel(std::shared_ptr<const ZQADInfoBean> record, ZQADEnvironment environment)
    : record_(std::move(record)), env_(std::move(environment)) {
  imgName = getAdImageName();
  if (const ZQADInfoBean *r = record_.get()) {
    const bool festival = isNeedShowFestivalAdvertisement();
    adUrl = festival ? r->iOSFestivalToUrl : r->iOSToUrl;
    tapAction = festival ? r->festivalTapAction : r->tapAction;
    webTitle = festival ? r->festivalWebTitle : r->webTitle;
  }
  // A missing record fails this check too, so without one the tap is also off.
  if (!adConfigcompileWithLanguage()) {
    adUrl.clear();
    webTitle.clear();
    tapAction = 1;
  }
}

double ZQADModel::now() const {
  return env_.now ? env_.now() : platform::Clock::current()->wallNow();
}

bool ZQADModel::isNeedShowFestivalAdvertisement() const {
  return zqADIsFestival(record_.get(), now());
}

bool ZQADModel::adConfigcompileWithLanguage() const {
  return zqADLanguageFits(record_.get(), env_.english);
}

std::string ZQADModel::getAdImage() const {
  return zqADBuiltInPictureName(env_.screenWidth, env_.screenHeight);
}

std::string ZQADModel::getAdImageName() const {
  const std::string builtIn = getAdImage();
  const std::pair<int, int> size =
      env_.builtInPictureSize ? env_.builtInPictureSize(builtIn) : zqADBuiltInPictureSize(builtIn);
  return zqADCacheName(size.first, size.second, env_.english);
}

std::string ZQADModel::getFilePathWithImageName(const std::string &name) const {
  if (name.empty()) return std::string();
  const std::string caches =
      env_.cachesPath.empty() ? platform::Paths::cachesPath() : env_.cachesPath;
  return caches + "/" + name;
}

bool ZQADModel::imageExist(const std::string &name) {
  // imgPath is set even when the file turns out to be missing. The "fs_" prefix has to match the
  // name the picture cache writes.
  imgPath = getFilePathWithImageName(isNeedShowFestivalAdvertisement() ? "fs_" + name : name);
  // With an error code, a failed lookup gives false instead of throwing.
  std::error_code ec;
  return !imgPath.empty() && std::filesystem::is_regular_file(imgPath, ec);
}

std::optional<std::string> ZQADModel::pictureToShow() {
  if (record_ && imageExist(imgName)) {
    if (adConfigcompileWithLanguage()) return imgPath;
  }
  // Reached for a missing record, a missing file or the wrong language. adUrl may still be filled,
  // but tapAction 1 makes pushToAd() answer kNothing.
  advertisementWithDefaultPicture();
  return std::nullopt;
}

bool ZQADModel::countDown() {
  // The guard keeps the unsigned count from wrapping, so further ticks at 0 go on returning true.
  if (showTime > 0) showTime -= 1;
  return showTime == 0;
}

ZQADTap ZQADModel::pushToAd() const {
  if (adUrl.empty()) return ZQADTap::kNothing;
  if (tapAction == 2) return ZQADTap::kOpenStore;
  if (tapAction == 3) return ZQADTap::kOpenWeb;
  return ZQADTap::kNothing;
}

bool ZQADModel::isWebAddress(const std::string &url) {
  return adStartsWithNoCase(url, "https://") || adStartsWithNoCase(url, "http://");
}

bool ZQADModel::openAppStore() const {
  if (tapAction != 2 || adUrl.empty()) return false;
  if (!isWebAddress(adUrl)) {
    APP_LOG_ERROR("advertisement: refused to open %s, not an http(s) address", adUrl.c_str());
    return false;
  }
  zqOpenURL(adUrl);
  return true;
}
