#pragma once
// The fisheye panel of a pane in fisheye mode: two strips of buttons, the
// mounts above (left in landscape) and the display modes of the chosen
// mount below (right), over the owning screen's picture. The choice itself
// lives in ZQFishEyeChooser (app/panes); the panel shows it, hands the
// owner's part to its delegate, passes drags on the picture to the dewarp
// engine, asks an "SDK2" device to switch protocol, and carries the
// first-use guide (zq_fish_eye_guide.cpp).
//
// The widget lives in zq_live, apart from the facades' small ::ZQFishEyeView
// that forwards to zq_live::installFishEyeNeighbours().

#include <QMessageBox>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/panes/zq_fish_eye_apply.h"
#include "app/panes/zq_fish_eye_choice.h"
#include "app/panes/zq_fish_eye_chooser.h"

class QLabel;
class QPushButton;
class ZQAppStorage;
class ZQPanePicture;

namespace zq_live {

class ZQFishEyeView;

// The owning screen: live view, recordings or segment playback.
class ZQFishEyeViewDelegate {
 public:
  virtual ~ZQFishEyeViewDelegate() = default;
  // NO refuses the display mode; YES after the owner set its bowl switch
  // from the panel's (already new) `playModel` and showed the loading state.
  virtual bool selectBtnOnClicked(QPushButton *button) = 0;
  // Stops the device's streams (off the main thread), then runs `complete`.
  virtual void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                         std::function<void()> complete) = 0;
};

// The pane view of the selected pane, as much as the panel uses of it.
class ZQFishEyePane {
 public:
  virtual ~ZQFishEyePane() = default;
  virtual ZQPanePicture *liveCellBean() = 0;
  virtual void resumeZoom() = 0;
};

// The device edit screen that switches a device to "SDK3".
class ZQFishEyeDeviceEditor {
 public:
  virtual ~ZQFishEyeDeviceEditor() = default;
  virtual void setDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void setIsAutoChangeSDK(bool v) = 0;
  virtual void setFisheyeView(ZQFishEyeView *view) = 0;
  virtual void switchSDKToSDK3WithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
};
// Makes the edit screen of a storyboard identifier; none until installed.
using ZQFishEyeEditorFactory =
    std::function<std::shared_ptr<ZQFishEyeDeviceEditor>(const std::string &identifier)>;

class ZQFishEyeView : public QWidget {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  static constexpr int kGuideTag = 1234;

  explicit ZQFishEyeView(QWidget *parent = nullptr);
  ZQFishEyeView(QWidget *parent, ZQAppStorage &storage);
  ~ZQFishEyeView() override;

  void setDelegate(ZQFishEyeViewDelegate *delegate) { delegate_ = delegate; }
  // The edit screen of a protocol switch stops the device's streams here.
  ZQFishEyeViewDelegate *delegate() const { return delegate_; }
  void setLiveCell(ZQFishEyePane *cell) { liveCell_ = cell; }
  ZQFishEyePane *liveCell() const { return liveCell_; }
  void setDeviceInfo(Device device) { chooser_.setDeviceInfo(std::move(device)); }
  void setChannelInfo(Channel channel) { chooser_.setChannelInfo(std::move(channel)); }
  const Device &deviceInfo() const { return chooser_.deviceInfo(); }
  const Channel &channelInfo() const { return chooser_.channelInfo(); }
  const tagFishEyeModel &fisheyeModel() const { return chooser_.fisheyeModel(); }
  const std::string &fisheyeInfoKey() const { return chooser_.fisheyeInfoKey(); }
  const ZQFishEyeChooser &chooser() const { return chooser_; }
  bool isUpdate() const { return chooser_.isUpdate(); }
  void setIsUpdate(bool v) { chooser_.setIsUpdate(v); }
  void setIsLive(bool v) { isLive_ = v; }
  bool isLive() const { return isLive_; }
  void setIsLandScreen(bool v) { isLandScreen_ = v; }
  bool isLandScreen() const { return isLandScreen_; }
  void setMiddleViewTop(double v) { middleViewTop_ = v; }
  double middleViewTop() const { return middleViewTop_; }
  void setContollerType(int64_t v) { contollerType_ = v; }
  int64_t contollerType() const { return contollerType_; }
  void *streamHandleSDK3() const { return streamHandleSDK3_; }
  void *streamHandleVMS() const { return streamHandleVMS_; }

  QPushButton *button(ZQFishEyeButton b) const { return buttons_[static_cast<size_t>(b)]; }
  QWidget *deepView() const { return deepView_; }
  QWidget *shallowView() const { return shallowView_; }
  QLabel *arrowView() const { return arrowView_; }

  void setFrameWithIsPortrait(bool portrait);
  void updateButtonFrame();
  void getInstallAndPlayModel();
  void buttonOnClicked(ZQFishEyeButton b);
  bool supportFisheyeModelWithDeviceInfo(const Device &device, const Channel &channel);
  static void enterFishEyeModelWithDeviceInfo(const Device &device, const Channel &channel);
  void exitFishEyeModel();
  void resumeFisheyeCallBack();
  void updateStreamHandleWithChannelInfo(const Channel &channel);
  void startPanGestureMove(QPointF p);
  void setGesturePointOffset(QPointF p);
  void endPanGestureMove(QPointF p);
  ZQFishEyePoint transformPoint(QPointF p) const;
  bool isSupportPTZ() const { return fishEyeIsSupportPTZ(fisheyeModel().playModel); }
  // The protocol question's answer; only the second button acts.
  void alertViewClickedButtonAtIndex(int index);
  QMessageBox *protocolAlert() const { return protocolAlert_; }
  const std::shared_ptr<ZQFishEyeDeviceEditor> &modifyCloudDeviceViewController() const {
    return editor_;
  }
  void resetPictureWidthAndHeight();

  // --- first-use guide (zq_fish_eye_guide.cpp)
  void checkGuideViewIsFirstStep(bool first);
  // The sheet, built for the stored step on first request and laid out.
  QWidget *guideView();
  bool hasGuideView() const { return !guideView_.isNull(); }
  int64_t guideStep() const { return guideStep_; }
  void setGuideViewFrameWithIsPortrait(bool portrait);
  void dismissGuideView();
  QLabel *guideImage(int index) const;  // 1..3
  QLabel *guideLabel(int index) const;  // 1..3
  QPushButton *confirmBtn() const { return confirmBtn_; }

  // The main screen in points; by default the key window's size and the
  // primary screen's pixel size for the notch. Tests and shots fix it.
  ZQFishEyeScreen screen() const;
  static void setScreenForTests(std::optional<ZQFishEyeScreen> screen);
  static void setDeviceEditorFactory(ZQFishEyeEditorFactory factory);

 private:
  void build();
  QPushButton *creatButtonWithNormalImage(const ZQFishEyeButtonInfo &info);
  void layoutButtons();  // places what the chooser's last layout chose
  void showSelection();
  void showOperationFailed(int32_t code);
  void sendPointer(int32_t mode, QPointF p);
  void buildGuide(int64_t step);

  ZQAppStorage &storage_;
  ZQFishEyeChooser chooser_;
  ZQFishEyeViewDelegate *delegate_ = nullptr;
  ZQFishEyePane *liveCell_ = nullptr;
  bool isLive_ = true;
  bool isLandScreen_ = false;
  bool portrait_ = true;
  double middleViewTop_ = 0;
  int64_t contollerType_ = 3;
  void *streamHandleSDK3_ = nullptr;
  void *streamHandleVMS_ = nullptr;
  QWidget *deepView_ = nullptr;
  QWidget *shallowView_ = nullptr;
  QLabel *arrowView_ = nullptr;
  std::array<QPushButton *, kFishEyeButtonCount> buttons_{};
  QPointer<QMessageBox> protocolAlert_;
  std::shared_ptr<ZQFishEyeDeviceEditor> editor_;
  // The guide sheet on the key window, and its parts.
  QPointer<QWidget> guideView_;
  int64_t guideStep_ = 0;
  std::array<QLabel *, 3> guideImages_{};
  std::array<QLabel *, 3> guideLabels_{};
  QPushButton *confirmBtn_ = nullptr;
};

}  // namespace zq_live
