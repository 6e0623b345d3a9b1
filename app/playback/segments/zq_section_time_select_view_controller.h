#pragma once
// The time-range chooser: the start and the end of the range the segment
// screen cuts into 4 or 9 segments, on two date-and-time pickers under a
// head with a back and an OK button. OK holds the range against the
// segment screens' one range check (zq_section_range_check.h) and the
// device's present time, hands a changed range back through the block and
// closes; a refused range is told in a toast and the screen stays. Pushed
// by the segment screen. Main thread only, but for the background and
// foreground handlers, which queue their work to the global queue.

#include <QLabel>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen_metrics.h"

class QPushButton;
class ZQBaseNavigationItemView;
class ZQBaseNavigationMenuButton;
class ZQCustomPickerView;
class ZQScrollView;

class ZQSectionTimeSelectViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  // The chosen start and end, "yyyy-MM-dd HH:mm:ss".
  using TimeBlock = std::function<void(const std::string &start, const std::string &end)>;

  explicit ZQSectionTimeSelectViewController(QWidget *parent = nullptr);
  ~ZQSectionTimeSelectViewController() override;  // dealloc

  // Inputs: set by the segment screen before the view loads.
  tagVEXTALTime startTime{};  // the range when the screen opens; zero: none
  tagVEXTALTime endTime{};
  uint64_t screenNumbersState = 4;  // the number of segments, 4 or 9
  TimeBlock timeBlock;
  Pane recordCellBean;  // its channel names the device
  Model recordModel;

  // Views.
  ZQBaseNavigationItemView *headView = nullptr;
  ZQBaseNavigationMenuButton *leftBarButton = nullptr;   // back
  ZQBaseNavigationMenuButton *rightBarButton = nullptr;  // OK
  QLabel *titleLabel = nullptr;
  ZQScrollView *scrollView = nullptr;
  QLabel *startLabel = nullptr;  // captions, at the top of each picker
  QLabel *endLabel = nullptr;
  // Made on first use: without seconds, in the segment style, the bar of
  // their own hidden, showing startTime and endTime.
  ZQCustomPickerView *startPickerView();
  ZQCustomPickerView *endPickerView();

  void initMainView();
  void setFrame();      // portrait
  void setLandFrame();  // landscape
  void setHeadViewFrameWithIsPortrait(bool portrait);
  void setTimeSelectPickerViewFrameWithIsPortrait(bool portrait);

  void onLeftBarBackButtonClick(QPushButton *sender);
  // Checks the pickers' range; a changed one goes to the block, then the
  // screen closes. Without a block nothing happens.
  void onRightBarButtonClick(QPushButton *sender);

  // The length in seconds of one of `segments` pieces of the range.
  static double getTimeIntervalWithStartTime(const tagVEXTALTime &start, const tagVEXTALTime &end,
                                             uint64_t segments);
  static bool isEqual(const tagVEXTALTime &time, const tagVEXTALTime &anotherTime);

  // Stop and start the pane's playback on the global queue. Nothing
  // registers them: the segment screen keeps the stream while the chooser
  // is up.
  void enterBackgroundForRecordSection(const platform::Notification &notification);
  void enterForegroundForRecordSection(const platform::Notification &notification);

  // The edge swipe never pops the chooser.
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  // Portrait and both landscapes, never upside down; the status bar hides
  // in landscape.
  unsigned supportedInterfaceOrientations() const override;
  void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void didRotateFromInterfaceOrientation(platform::ui::Orientation from);
  // The phone's status bar (a flag here: a desktop window has none).
  bool statusBarHidden = false;

 protected:
  void viewDidLoad() override;
  void initData() override;
  void initViews() override;
  void loadTheme() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  // Lays out for `orientation`; nothing for an unknown one.
  void layoutFor(platform::ui::Orientation orientation);
  ZQCustomPickerView *makePicker(QLabel *caption, const tagVEXTALTime &time);
  void close();

  ZQCustomPickerView *startPickerView_ = nullptr;
  ZQCustomPickerView *endPickerView_ = nullptr;
  QWidget *content_ = nullptr;  // the scroll view's content
  // The orientation the layout last ran for: a turn of the window is a rotation.
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;
};
