#pragma once
// The launch advertisement without widgets: which picture shows (the
// built-in one, the cached normal or festival one), the festival period,
// the language fit, the tap's action and address, the count-down, and
// whether the app delegate shows the advertisement at all. The view
// (app/settings/screens/zq_ad_view.h) draws what this decides.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/foundation/zq_config_records.h"

// What the advertisement reads of the phone; tests fill it.
struct ZQADEnvironment {
  bool english = false;  // the interface is not Simplified Chinese
  // The screen's bounds in points (either orientation).
  double screenWidth = 375, screenHeight = 667;
  // The caches folder; empty: platform::Paths::cachesPath().
  std::string cachesPath;
  // The pixel size of a built-in picture; empty: the sizes the app's
  // pictures are made in (zqADBuiltInPictureSize).
  std::function<std::pair<int, int>(const std::string &name)> builtInPictureSize;
  // The current moment, seconds since 1970; empty: platform::Clock's wall time.
  std::function<double()> now;
};

// The built-in pictures' pixel sizes: "0046.jpg" 1242x2688, "0056.jpg"
// 750x1334, "0075.jpg" 1536x2048; others 0x0.
std::pair<int, int> zqADBuiltInPictureSize(const std::string &name);
// "0046.jpg" below a side ratio of 0.5, "0056.jpg" below 0.6, else "0075.jpg".
std::string zqADBuiltInPictureName(double screenWidth, double screenHeight);
// "00<p>.jpg" ("en_00<p>.jpg" in English) of p = width / height x 100 in
// single precision, rounded; an empty size gives "".
std::string zqADCacheName(int pixelWidth, int pixelHeight, bool english);
// The record is for this interface: "true" for English, "false" for Chinese.
// No record: false.
bool zqADLanguageFits(const ZQADInfoBean *record, bool english);
// The moment lies in the record's festival period, both ends included. No
// record: false.
bool zqADIsFestival(const ZQADInfoBean *record, double now);
// The skip button's title: "<skip> <seconds>S".
std::string zqADSkipTitle(const std::string &skip, uint64_t seconds);

// What the app delegate's showAdvertisement reads.
struct ZQADShowInputs {
  const ZQADInfoBean *record = nullptr;
  bool english = false;
  bool firstLaunch = false;
  bool privacyAccepted = false;
  bool landscape = false;
};
// Whether the advertisement is put on screen.
bool zqADShouldShow(const ZQADShowInputs &in);
// The seconds it counts down from: the record's time, 3 without record.
uint64_t zqADShowTime(const ZQADInfoBean *record);

// What a tap on the picture does.
enum class ZQADTap { kNothing = 1, kOpenStore = 2, kOpenWeb = 3 };

class ZQADModel {
 public:
  // Built from the stored record (or none).
  ZQADModel(std::shared_ptr<const ZQADInfoBean> record, ZQADEnvironment environment);

  const ZQADInfoBean *record() const { return record_.get(); }
  const ZQADEnvironment &environment() const { return env_; }
  bool isNeedShowFestivalAdvertisement() const;
  bool adConfigcompileWithLanguage() const;
  // The built-in picture for this screen and the cache name N.
  std::string getAdImage() const;
  std::string getAdImageName() const;
  // Chooses imgPath ("fs_" + name in the festival period) and tells whether
  // that file exists.
  bool imageExist(const std::string &name);
  // The name inside the caches folder; "" for no name.
  std::string getFilePathWithImageName(const std::string &name) const;
  // The picture to show: the cached file's path, or nothing for the
  // built-in picture (which also turns the tap off).
  std::optional<std::string> pictureToShow();
  void advertisementWithDefaultPicture() { tapAction = 1; }

  // Count-down: start adds the extra second; each tick takes one and says
  // whether the advertisement is to go.
  void startTimer() { showTime += 1; }
  bool countDown();

  // What a tap does now (nothing without an address).
  ZQADTap pushToAd() const;
  // Opens the store address with the platform; only http(s) addresses are
  // opened, any other is refused and logged. True when it was handed on.
  bool openAppStore() const;
  // Whether the address may be handed to the in-app web screen (http(s)).
  static bool isWebAddress(const std::string &url);

  std::string imgName, imgPath, adUrl, webTitle;
  int32_t tapAction = 1;
  uint64_t showTime = 3;

 private:
  double now() const;
  std::shared_ptr<const ZQADInfoBean> record_;
  ZQADEnvironment env_;
};
