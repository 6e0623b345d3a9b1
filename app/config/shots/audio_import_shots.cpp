/*
 * Registers six pictures of the audio import screen, three states at two phone sizes. Registration
 * only stores a builder; when that runs, it sets the screen metrics, loads the screen with silent
 * services and brings it into the wanted state. The returned navigation controller keeps the
 * metrics in force until it is destroyed.
 */
#include <QTemporaryDir>

#include "app/config/shots/config_shots.h"
#include "app/config/screens/zq_audio_import_to_device_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/speech/scripted_speech_synthesizer.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using platform::ui::ScreenMetrics;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Text is the screen as it opens; the other two are reached by calling its button handlers.
enum class AudioImportShot { Text, Female, Record };

// Returns a widget without a parent, so the caller has to delete it. That deletion also clears the
// pixel size set here.
QWidget *audioImportShot(QSize window, QSize mode, AudioImportShot kind) {
  ScreenMetrics::setModePixelSize(mode);
  // The shot talks to no device and synthesises nothing.
  ZQAudioImportServices quiet;
  quiet.networkAvailable = [] { return true; };
  quiet.toast = [](const std::string &, const std::string &) {};
  quiet.showLoading = [] {};
  quiet.dismissLoading = [] {};
  quiet.exportStatus = [](const std::string &) {};
  // The requests take a handler and never call it, so no answer can change the picture.
  quiet.capabilities = [](int, ZQZezeApi::ResultHandler) {};
  quiet.info = [](int, ZQZezeApi::ResultHandler) {};
  quiet.upload = [](int, const ZQFileBean &, ZQZezeApi::ResultHandler) {};
  // Tasks are dropped, not postponed: whatever the screen queues through these three never
  // happens.
  quiet.background = [](std::function<void()>) {};
  quiet.main = [](std::function<void()>) {};
  quiet.after = [](double, std::function<void()>) {};
  // The services are static, so the earlier ones are kept and put back once the view has loaded.
  // The screen must be made and loaded between the two.
  const ZQAudioImportServices saved = ZQAudioImportToDeviceViewController::services();
  ZQAudioImportToDeviceViewController::services() = quiet;
  ZQAudioImportToDeviceViewController::speechOverride() =
      std::make_shared<platform::speech::ScriptedSpeechSynthesizer>();
  auto *nav = new ZQBaseNavigationController;
  // The size is global and is still needed after this function returns, while the picture is
  // taken. Tying the reset to nav's end covers that time.
  QObject::connect(nav, &QObject::destroyed, [] { ScreenMetrics::clearModePixelSize(); });
  nav->resize(window);
  auto *screen = new ZQAudioImportToDeviceViewController;
  screen->deviceInfo = std::make_shared<ZQDeviceInfoBean>();
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  ZQAudioImportToDeviceViewController::services() = saved;
  ZQAudioImportToDeviceViewController::speechOverride().reset();
  if (kind == AudioImportShot::Female) {
    screen->audioTextFiled->setText(QString::fromUtf8("门口有人，请注意"));
    screen->womanVoiceButtonClick();
  }
  if (kind == AudioImportShot::Record) {
    screen->audioRecordSelectButtonClick();
    // A fixed text keeps the picture the same from run to run.
    screen->timeLable->setText("00:03");
  }
  // nav is the key window only while it is being shown; clearing it afterwards leaves no pointer
  // to a widget the caller will delete.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerAudioImportShots() {
  const std::pair<const char *, AudioImportShot> kinds[] = {{"text", AudioImportShot::Text},
                                                            {"female", AudioImportShot::Female},
                                                            {"record", AudioImportShot::Record}};
  // Each pair is points and pixels: 750 / 375 gives scale 2 for the plain phone and 1125 / 375
  // gives 3 for the notched one.
  const QSize plain{375, 667}, plainMode{750, 1334};
  const QSize notched{375, 812}, notchedMode{1125, 2436};
  for (const auto &[name, kind] : kinds) {
    const std::string base = std::string("config.audio-import-") + name;
    // A plain copy, since a structured binding cannot be captured by a lambda before C++20. The
    // builders capture by value because they run after this function's locals are gone.
    const AudioImportShot k = kind;
    ShotRegistry::add(Shot{base, [=] { return audioImportShot(plain, plainMode, k); }, plain});
    ShotRegistry::add(
        Shot{base + "-notched", [=] { return audioImportShot(notched, notchedMode, k); }, notched});
  }
}
