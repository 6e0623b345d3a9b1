#pragma once
// The live screen's two-way talk: the talk button's channel talk, the
// chooser's device talk, one talk at a time with its question, the open,
// close and switch operations, and the closes the rest of the app asks
// for. The panes' talk marks and the bar's icons stay the screen's; the
// panel asks for them through its host. Decisions are made on the main
// queue; the manager's blocking start and close run on the global queue.

#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveTalkDelegates_;

class ZQLiveTalkPanel : public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public ZQLiveTalkCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the talk needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the chooser covers; it is the chooser's parent.
    virtual QWidget *panelParent() = 0;
    // The screen the microphone's question is asked over.
    virtual platform::ui::ViewController *presenter() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  ZQLiveTalkPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                  const ZQLivePanelLinks &links);
  ~ZQLiveTalkPanel() override;

  // ---------------------------------------------------------- requests
  void onIntercomButtonClickWithSelected(bool selected) override;
  void onIntercomButtonLongPressed() override;
  // A chooser row's switch was tapped.
  void selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath);
  // 0 no talk; 2 and 5 a conflict with a channel or a device talk; 3 and 6
  // the request toggles the running channel or device talk.
  int hasAnotherDeviceInVoiceIntercom();
  // Where the request came from: 0 the talk button, 1 a chooser row.
  int32_t isCollectionCellOrTableviewCell = 0;
  int64_t voiceTableviewIndex = 0;
  // The conflict question (the sound switch keeps its own here too).
  QPointer<QWidget> voiceIntercomAlertView;

  // ----------------------------------------------------------- closes
  // For the rest of the app: close whatever talk runs.
  void closeCollectionCellVoiceIntercomState(std::function<void()> completion);
  void closeVoiceIntercomStateByDeviceInfo(const Device &device);
  bool hasDeviceInVoiceIntercom();
  void dismissConflict() override;  // the sound switch: talk off, sound on
  void setConflictQuestion(QWidget *question) override { voiceIntercomAlertView = question; }
  QWidget *conflictQuestion() const override { return voiceIntercomAlertView; }
  // The close notice of the talk bar's hang-up.
  void closeVoiceIntercomHandle(const platform::Notification &n) override;
  // The panel's place as the shell's close-voice delegate.
  void setCloseVoiceDelegate();

  // ----------------------------------------------------------- chooser
  int64_t voiceIntercomDevListDeviceNum();
  bool isVoiceIntercomStateWithIndex(int64_t row);
  void showVoiceIntercomSelectView();
  void dismissVoiceIntercomSelectView();
  // Lays the open chooser out again for the screen's size now.
  void reloadRotationVoiceIntercomView() override;
  std::vector<Device> voiceIntercomDevList;
  QPointer<QWidget> voiceIntercomBgView, voiceIntercomView;
  QPointer<platform::ui::TableView> voiceIntercomTableView;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *table,
                              platform::ui::IndexPath indexPath) override;

 private:
  friend class ZQLiveTalkDelegates_;

  void updateDeviceVoiceintercomInCollectionView();
  bool isCollectionViewSupportVoiceIntercom(const Device &device);
  void checkSoundAlertViewShowOrNoWithDeviceInfo(const Device &device, const Cell &cell);
  void checkVoiceintercomAlertViewShowOrNoWithDeviceInfo(const Device &device, const Cell &cell,
                                                         int place);
  void openDeviceVoiceintercomInCollectionViewWithDeviceInfo(const Device &device,
                                                             const Cell &cell);
  void closeDeviceVoiceintercomInCollectionViewWithDeviceInfo(const Device &device,
                                                              const Cell &cell);
  void openDeviceVoiceintercomInTableViewWithDeviceInfo(const Device &device);
  void closeDeviceVoiceintercomInTableViewWithDeviceInfo(const Device &device);
  void closeCollectionViewDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(
      const Device &device, const Cell &cell);
  void closeDeviceListAndNOOpenCollectionViewDeviceVoiceintercomWithDeviceInfo(const Device &device,
                                                                               const Cell &cell);
  void closeCollectionViewAndOpenDeviceListDeviceVoiceintercomWithDeviceInfo(const Device &device);
  void closeDeviceListDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(const Device &device);
  void updateDeviceVoiceintercomInDeviceList(int64_t row);
  // Asks for the microphone; `granted` runs on the main queue.
  void requestTalkMicrophone_(std::function<void()> granted);
  void showTalkOpenMessage_(const Device &device, bool opened);
  void failedTalkClose_(bool reloadChooser);
  void clearTalkingPaneMark_();
  void reloadVoiceIntercomTable_();
  void loadVoiceIntercomView();
  void layoutVoiceIntercomView_();
  void removeVoiceIntercomViewAction(QPointF pointInBackground);
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  QPointer<QLabel> voiceIntercomTitleLabel, talkSeparatorTop_, talkSeparatorBottom_;
  QPointer<QPushButton> talkCancelButton_;
  QPointer<platform::ui::TableView> leavingTable_;
  // The shell's close-voice delegate and the chooser rows' delegate, which
  // both hold the panel weakly (ZQLiveTalkDelegates_::of).
  std::shared_ptr<ZQLiveTalkDelegates_> talkDelegates_;
  // Work queued back from the worker queue finds a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
