#pragma once
// The app's presenter on Qt: toasts and the loading HUD as HUD overlays over
// the active window, hidden after their time. Sounds and vibration go to a
// sink the audio layer fills in; until then they are logged and dropped.

#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_hud_view.h"

// Calls from other threads are posted to the GUI thread; they are shown only
// by a presenter a shared_ptr holds (as installed), which may go meanwhile.
class QMTKWidgetPresenter : public QMTKPresenter,
                            public std::enable_shared_from_this<QMTKWidgetPresenter> {
 public:
  void showToast(const std::string &text, QMTKToastKind kind, QMTKToastPlace place,
                 double seconds) override;
  void configureHud(const QMTKHudConfig &config) override;
  // Loading stays until Hidden; Success and Error show the message for
  // `delay` seconds (at least one) and go.
  void showHud(QMTKHudState state, const std::string &message, double delay) override;
  void playSound(const std::string &path) override;
  void vibrate() override;

  // Where sounds go (a path of the resource folder); empty: logged and dropped.
  using SoundSink = std::function<void(const std::string &path)>;
  void setSoundSink(SoundSink sink);

  // What is on screen now (tests, shots).
  ZQHudView *currentToast() const { return toast_; }
  ZQHudView *currentHud() const { return hud_; }
  QMTKHudConfig hudConfig() const;

 private:
  void onGuiThread(std::function<void(QMTKWidgetPresenter &)> work);
  void toastOnMain(const std::string &text, QMTKToastKind kind, QMTKToastPlace place,
                   double seconds);
  void hudOnMain(QMTKHudState state, const std::string &message, double delay);

  QPointer<ZQHudView> toast_;
  QPointer<ZQHudView> hud_;
  mutable std::mutex mutex_;
  QMTKHudConfig config_;
  SoundSink sound_;
};

// Installs a QMTKWidgetPresenter as the app's presenter and answers it.
std::shared_ptr<QMTKWidgetPresenter> installQMTKWidgetPresenter();
