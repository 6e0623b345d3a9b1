#pragma once
// The user-guide video, full screen in landscape through the cached video
// player: the finished local copy of the current version, else the online
// file while a ranged download fills the copy. And the small guide prompt
// (watch the video tutorial) with its play and close buttons.

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/zq_user_guide_video.h"

class YMPlayer;

class ZQPlayVideoViewController : public ZQBaseViewController,
                                  public ZQOpensWith<ZQPlayVideoInput> {
  Q_OBJECT

 public:
  explicit ZQPlayVideoViewController(QWidget *parent = nullptr);
  static ZQPlayVideoViewController *initWithPresentationStyle(ZQPlayVideoPresentation style);
  ~ZQPlayVideoViewController() override;

  // What pages made from now on use besides the language (tests and shots:
  // folders, stores, the HTTP client); `english` is always showEnglish().
  static void setVideoEnvironment(ZQUserGuideVideoEnvironment environment);

  ZQPlayVideoPresentation modalPresentationStyle = ZQPlayVideoPresentation::FullScreen;
  void openWith(const ZQPlayVideoInput &input) override {
    modalPresentationStyle = input.presentation;
  }
  std::unique_ptr<YMPlayer> player;
  std::shared_ptr<ZQUserGuideVideo> video;
  // The address the player was given.
  std::string playingUrl;

  void playUserGuideVideo();
  void downLoadUserGuideVideo();
  void showAlertIfNotWifi();

  bool shouldAutorotate() const override { return false; }
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskLandscapeRight;
  }

 protected:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
};

class ZQUserGuideView : public QWidget {
  Q_OBJECT

 public:
  static ZQUserGuideView *userGuideViewWithCloseButtonClicked(std::function<void()> close,
                                                              std::function<void()> play);
  explicit ZQUserGuideView(const QRect &frame, QWidget *parent = nullptr);

  QWidget *contentView = nullptr;
  QPushButton *closeButton = nullptr;
  QLabel *backImageView = nullptr;
  QLabel *videoImageView = nullptr;
  QPushButton *playButton = nullptr;
  QLabel *tipLabel1 = nullptr;
  QLabel *tipLabel2 = nullptr;
  std::function<void()> closeButtonClickedBlock;
  std::function<void()> playButtonClickedBlock;

  void refreshFrameWithIsPortrait(bool isPortrait);
  void onCloseButtonClick();
  void onPlayButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void centreContent();
};
