/*
 * Turns requests for toasts, HUD states and sounds into calls on one process-wide presenter,
 * choosing kind, place and duration on the way. The static functions fetch the presenter through
 * qmtkPresenter() for each call, so a newly installed one takes effect at the next request. One
 * mutex guards both the presenter and the resource folder, and it is held only while they are read
 * or set, not while a presenter works. The recording presenter has its own mutex and turns each
 * request into a Call that can be compared.
 */
#include "app/foundation/qmtk_presenter.h"

#include <cstdio>
#include <filesystem>

#include "platform/foundation/logger.h"

namespace {

// Guards g_presenter and g_resourceFolder. It is not recursive, so code that holds it must not
// call qmtkPresenter().
std::mutex g_mutex;
std::shared_ptr<QMTKPresenter> g_presenter;
std::string g_resourceFolder;

}  // namespace

// Takes mutex_ itself, so callers must have released it.
void QMTKRecordingPresenter::add(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
}

void QMTKRecordingPresenter::showToast(const std::string &text, QMTKToastKind kind,
                                       QMTKToastPlace place, double seconds) {
  // The enums are stored by position: Plain, Warning, Error become 0, 1, 2 and Centre, Top become
  // 0, 1.
  add({"toast", text, static_cast<int>(kind), static_cast<int>(place), seconds});
}

void QMTKRecordingPresenter::configureHud(const QMTKHudConfig &config) {
  {
    // The inner scope ends the lock before add() takes the same mutex; holding it across both
    // would deadlock. The recorded call has no settings in it, they are read through lastConfig().
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = config;
  }
  add({"config", "", 0, 0, 0});
}

void QMTKRecordingPresenter::showHud(QMTKHudState state, const std::string &message, double delay) {
  // The state is stored by position: Loading 0, Hidden 1, Success 2, Error 3. The delay goes into
  // the seconds field.
  add({"hud", message, static_cast<int>(state), 0, delay});
}

void QMTKRecordingPresenter::playSound(const std::string &path) { add({"sound", path, 0, 0, 0}); }

void QMTKRecordingPresenter::vibrate() { add({"vibrate", "", 4095, 0, 0}); }

std::vector<QMTKRecordingPresenter::Call> QMTKRecordingPresenter::calls() const {
  // Returns a copy, so the caller can go through it while other threads go on recording.
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

QMTKHudConfig QMTKRecordingPresenter::lastConfig() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return config_;
}

void QMTKRecordingPresenter::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the calls go; lastConfig() still answers the last configuration received.
  calls_.clear();
}

// Makes the recorder on first use, under the lock, so two threads asking together get the same
// one. The caller receives a share of the ownership, which keeps a presenter alive through a call
// even if another is installed meanwhile.
std::shared_ptr<QMTKPresenter> qmtkPresenter() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_presenter) g_presenter = std::make_shared<QMTKRecordingPresenter>();
  return g_presenter;
}

void setQMTKPresenter(std::shared_ptr<QMTKPresenter> presenter) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The outgoing presenter may be destroyed by this assignment while g_mutex is held, so its
  // destructor must not use the functions here that take it.
  g_presenter = std::move(presenter);
}

// The one toast that is not logged; the other three log their text first.
void QMTKToast::showWithText(const std::string &text) {
  qmtkPresenter()->showToast(text, QMTKToastKind::Plain, QMTKToastPlace::Centre, kSeconds);
}

void QMTKToast::showWarnWithText(const std::string &text) {
  APP_LOG_INFO("%@", text);
  qmtkPresenter()->showToast(text, QMTKToastKind::Warning, QMTKToastPlace::Centre, kSeconds);
}

void QMTKToast::showErrorWithText(const std::string &text) {
  APP_LOG_INFO("%@", text);
  qmtkPresenter()->showToast(text, QMTKToastKind::Error, QMTKToastPlace::Centre, kSeconds);
}

void QMTKToast::showTopWithText(const std::string &text) {
  APP_LOG_INFO("%@", text);
  qmtkPresenter()->showToast(text, QMTKToastKind::Plain, QMTKToastPlace::Top, kSeconds);
}

void QMTKProgressHUD::showLoading() {
  // The configuration is sent before every loading state, so a presenter gets the images before it
  // has to show them.
  configProgressHUD();
  qmtkPresenter()->showHud(QMTKHudState::Loading, "", 0);
}

// The loading HUD carries no text, whatever the caller passes.
void QMTKProgressHUD::showLoadingWithMessage(const std::string &) { showLoading(); }

void QMTKProgressHUD::dismiss() { qmtkPresenter()->showHud(QMTKHudState::Hidden, "", 0); }

void QMTKProgressHUD::dismissWithSuccessMessage(const std::string &message) {
  qmtkPresenter()->showHud(QMTKHudState::Success, message, kStateDelay);
}

void QMTKProgressHUD::dismissWithErrorMessage(const std::string &message) {
  APP_LOG_INFO("%@", message);
  qmtkPresenter()->showHud(QMTKHudState::Error, message, kStateDelay);
}

std::vector<std::string> QMTKProgressHUD::loadingImages() {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[16];
    // Two digits with a leading zero give loading00 to loading19. Each name takes 10 bytes with
    // its terminator, within the 16 of the buffer.
    std::snprintf(name, sizeof name, "loading%02d", i);
    names.emplace_back(name);
  }
  return names;
}

// Starts from the defaults of QMTKHudConfig and fills in only the images. The returned value
// equals what the presenter was given.
QMTKHudConfig QMTKProgressHUD::configProgressHUD() {
  QMTKHudConfig config;
  config.animationImages = loadingImages();
  qmtkPresenter()->configureHud(config);
  return config;
}

void QMTKSoundUtil::setResourceFolder(const std::string &folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resourceFolder = folder;
}

void QMTKSoundUtil::playSound(const std::string &name, const std::string &type) {
  std::string folder;
  {
    // Copied out under the lock, which must be free again by the time qmtkPresenter() takes it
    // below.
    std::lock_guard<std::mutex> lock(g_mutex);
    folder = g_resourceFolder;
  }
  // Only a plain file name of the resource folder is played.
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos ||
      type.find('/') != std::string::npos)
    return;
  // With folder "/r", "ding" and "caf" give "/r/ding.caf"; an empty type gives "/r/ding" without a
  // dot.
  const std::string path = folder + "/" + name + (type.empty() ? "" : "." + type);
  // With an error code the check does not throw on a file system error; a failed lookup counts as
  // no file and nothing plays.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  qmtkPresenter()->playSound(path);
}

void QMTKSoundUtil::vibrate() { qmtkPresenter()->vibrate(); }
