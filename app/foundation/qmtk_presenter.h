#pragma once
// Toasts, the loading HUD and sounds. The operations decide what is shown
// and for how long; a presenter shows it. The view layer installs its own
// presenter; until then the default one records each call, so tests read
// what the user would have seen.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class QMTKToastKind { Plain, Warning, Error };
enum class QMTKToastPlace { Centre, Top };
enum class QMTKHudState { Loading, Hidden, Success, Error };

// What configProgressHUD sets on the shared HUD (the HUD facility's numbering).
struct QMTKHudConfig {
  int presentationStyle = 6;
  int overlayMode = 1;
  std::vector<std::string> animationImages;
  bool clearBackground = true;
  int displayStyle = 0;
  double animationSeconds = 0.63;
  std::string statusTextColour = "black";
};

class QMTKPresenter {
 public:
  virtual ~QMTKPresenter() = default;
  virtual void showToast(const std::string &text, QMTKToastKind kind, QMTKToastPlace place,
                         double seconds) = 0;
  virtual void configureHud(const QMTKHudConfig &config) = 0;
  // `message` is empty when none is shown; the state shows after `delay` seconds.
  virtual void showHud(QMTKHudState state, const std::string &message, double delay) = 0;
  virtual void playSound(const std::string &path) = 0;
  virtual void vibrate() = 0;
};

class QMTKRecordingPresenter : public QMTKPresenter {
 public:
  struct Call {
    std::string what;  // "toast", "hud", "config", "sound", "vibrate"
    std::string text;
    int kind = 0;   // toast kind or HUD state
    int place = 0;  // toast place
    double seconds = 0;
    bool operator==(const Call &o) const {
      return what == o.what && text == o.text && kind == o.kind && place == o.place &&
             seconds == o.seconds;
    }
  };
  void showToast(const std::string &text, QMTKToastKind kind, QMTKToastPlace place,
                 double seconds) override;
  void configureHud(const QMTKHudConfig &config) override;
  void showHud(QMTKHudState state, const std::string &message, double delay) override;
  void playSound(const std::string &path) override;
  void vibrate() override;

  std::vector<Call> calls() const;
  QMTKHudConfig lastConfig() const;
  void clear();

 private:
  void add(Call call);
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  QMTKHudConfig config_;
};

// The presenter in use; a recording one until another is installed.
std::shared_ptr<QMTKPresenter> qmtkPresenter();
void setQMTKPresenter(std::shared_ptr<QMTKPresenter> presenter);  // nullptr: a new recorder

class QMTKToast {
 public:
  static constexpr double kSeconds = 3.0;
  static void showWithText(const std::string &text);
  static void showWarnWithText(const std::string &text);
  static void showErrorWithText(const std::string &text);
  static void showTopWithText(const std::string &text);
};

class QMTKProgressHUD {
 public:
  static constexpr double kStateDelay = 1.0;
  static void showLoading();
  static void showLoadingWithMessage(const std::string &message);
  static void dismiss();
  static void dismissWithSuccessMessage(const std::string &message);
  static void dismissWithErrorMessage(const std::string &message);
  static std::vector<std::string> loadingImages();
  static QMTKHudConfig configProgressHUD();
};

class QMTKSoundUtil {
 public:
  // The app's resource folder, where sounds are looked up.
  static void setResourceFolder(const std::string &folder);
  static void playSound(const std::string &name, const std::string &type);
  static void vibrate();
};
