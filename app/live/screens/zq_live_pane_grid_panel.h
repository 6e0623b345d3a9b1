#pragma once
// The live screen's pane grid: the grid's data source over the model's
// pane list, the pane-count button's chooser (a pop-over in portrait, a
// side panel in landscape) and the count it changes, paging, the page
// label, selecting a pane, the double tap between one pane and the count
// before, the empty pane's add button, a failed pane's refresh, the
// landscape side panels' slide, the selection checks the tools make first,
// the one pane a panel works on, the panes' talk marks, and lifting,
// exchanging and removing panes by a long press
// (zq_live_pane_grid_panel_drag.cpp). The grid, the
// pane-count button and the page label are the screen's views, laid out by
// it; the pane count stays the screen's, read by its other concerns.
// Main thread only.

#include <QLabel>
#include <QMessageBox>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {
class ZQLiveModel;
}
namespace platform::ui {
class ViewController;
}
class ZQLivePaneGrid;

class ZQLivePaneGridPanel : public ZQLivePaneSelection, public ZQLivePaneGridCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // The screen's views the grid reads, moves or hides; null until made.
  struct Views {
    ZQLivePaneGrid *grid = nullptr;
    QPushButton *screenButton = nullptr;  // the pane-count button
    QLabel *pageNumLabel = nullptr;
    QWidget *headView = nullptr;
    QPushButton *fullScreenButton = nullptr, *fishEyeModelButton = nullptr,
                *collectionButton = nullptr, *imageSettingButton = nullptr;
    QWidget *streamView = nullptr;  // the landscape stream options
    QWidget *fishEyeView = nullptr;
  };

  // What the grid needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: the chooser and the dustbin bar are its children, it
    // presents and is pushed from, and it is the channel picker's delegate.
    virtual platform::ui::ViewController &screen() = 0;
    // Who the pane views report their taps and drags to.
    virtual ZQLiveCollectionViewCellDelegate *paneDelegate() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    virtual Views views() = 0;
    // The lock a count change holds: the screen's. The pane counts and the
    // play style are the screen state's.
    virtual std::recursive_mutex &paneCountLock() = 0;
    // True once the screen has turned: the chooser's layout refreshes the
    // button's picture too.
    virtual bool turnedBefore() = 0;
    virtual void reloadAllView() = 0;
  };

  // It tells the bars and asks the image settings whether they show
  // (links: bars, imageSetting; the others it answers).
  ZQLivePaneGridPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                      const ZQLivePanelLinks &links);
  ~ZQLivePaneGridPanel();
  ZQLivePaneGridPanel(const ZQLivePaneGridPanel &) = delete;
  ZQLivePaneGridPanel &operator=(const ZQLivePaneGridPanel &) = delete;

  // The grid's data source and scroll delegate, the chooser's views and
  // the page label's look, made once the grid is.
  void makeGridViews() override;
  int64_t numberOfItems() const;
  QSize sizeForItem(int64_t item) const;
  void configureCell(ZQLiveCollectionViewCell *cell, int64_t item);
  void updateThumPictureWithCellView(ZQLiveCollectionViewCell *cell,
                                     ZQPaneIndexPath indexPath) override;

  // The pane-count button and its chooser.
  void onScreenButtonClick() override;
  void onScreenCountButtonClick(uint64_t count);  // onScreen1ButtonClick: … onScreen16ButtonClick:
  void screenButtonClickOfCommonWithScreenNumberState(uint64_t count);
  void updateScreenButtonSelectedWithScreenNumberState(uint64_t count);
  void screenSelectedWithState(uint64_t count);
  void setScreenToolViewFrameWithIsPortrait(bool portrait) override;
  void placeLandScreenChooser(QWidget *screen) override;
  void setImageViewWithPopUpSwitchBoxInPortrait(bool portrait);
  QPushButton *screenCountButton_(uint64_t count) const;
  bool screenPopoverShown_() const;
  void refreshPageNumLabelWithScreenNumberState(uint64_t count);
  // A landscape side panel (the chooser's, the stream options', fisheye's)
  // slid in or out; `isAuto` leaves the bars as they are.
  void showView(QWidget *view, bool show, bool isAuto) override;

  // Paging.
  void scrollViewWillBeginDecelerating(QObject *scrollView);
  void scrollViewDidScroll(QObject *scrollView);
  void scrollViewDidEndDecelerating(QObject *scrollView) override;

  // The pane views' requests that are the grid's.
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath);
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override;
  void addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath);
  void refreshCellWithIndexPath(ZQPaneIndexPath indexPath);
  void willDragCellWithGestureRecognizer(QPointF position);
  void startDragCellWithGestureRecognizer(QPointF position);
  void didDragCellWithGestureRecognizer(QPointF position);
  void cancelledDragCellWithGestureRecognizer(QPointF position);

  // The selected pane's view; the checks the tools make first: a pane is
  // chosen (else a toast says so), and it plays (else a toast says it is
  // still loading).
  // What the other panels ask of the grid (zq_live_pane_selection.h).
  ZQLiveCollectionViewCell *selectCell() const override;
  bool checkSelectCellEmpty() override;
  bool checkLiveSelectCell() override;
  ZQLiveCollectionViewCell *paneViewAt(int64_t item) const override;
  std::optional<QRect> paneArea() const override;

  // The PTZ and image panels work on one pane: the count the user had goes
  // back when the panel closes, unless another was chosen meanwhile.
  void panelOnOnePane() override;
  void panelLeavesOnePane() override;

  // The talk's and the sound's mark on the pane that shows the record, if
  // one on screen does; later on the main queue, while the panel is there.
  void updateVoiceIntercomIconWithCellBean(const Cell &cell) override;
  void reloadPanes() override;
  ZQLiveCollectionViewCell *getCellForInfoBean(const Cell &cell) const;

  bool isScrolling = false;
  QWidget *screenPopVC = nullptr;  // the portrait chooser, a pop-over
  QPushButton *screenButton_1 = nullptr, *screenButton_4 = nullptr, *screenButton_6 = nullptr,
              *screenButton_9 = nullptr, *screenButton_12 = nullptr, *screenButton_16 = nullptr;
  QWidget *screenBtnLandBgView = nullptr;
  bool landBgViewShowed = false;
  bool landSidePanelShown() const override { return landBgViewShowed; }
  QWidget *screenButtonSidePanel() const override { return screenBtnLandBgView; }
  QWidget *screenPopHost_ = nullptr;
  // The dustbin bar over the head bar while a pane is lifted.
  QWidget *deleteView = nullptr;
  QLabel *deleteImageView = nullptr;
  void placeDeleteView(const QRect &frame) override;
  int64_t oldLocalCellIndex = -1;  // the pane a lifted one is over

 private:
  void presentScreenPopover_();
  void dismissScreenPopover_();
  void pushVideoCameraControllerWithClickIndex(int64_t index);
  void setPaneBackground_(ZQLiveCollectionViewCell *cell, std::uint32_t colour);
  zq_live::ZQLiveModel *model_() const;
  ZQLivePaneGrid *grid_() const;
  // `work` on the main queue later, only while the panel is there.
  void later_(double seconds, std::function<void()> work);

  void creatDeleteView();
  void dushbinOpenView();
  void dushbinCloseView();
  int64_t indexOfPoint(QPointF point, ZQLiveCollectionViewCell *cell) const;
  bool dragIgnored_();
  void liftLook_(ZQLiveCollectionViewCell *cell, double progress);
  void putLiftedCellBack_(ZQLiveCollectionViewCell *cell);
  void dropDraggedCell_(ZQLiveCollectionViewCell *cell);
  // The side menu's pan is off while a pane is lifted: a pane dragged to
  // the right would otherwise open the menu, which keeps the release.
  void holdMenuPan_(bool held);

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  uint64_t layoutBeforePanel_ = 0;  // 0: none to go back to
  QWidget *screenPopBackground_ = nullptr;
  ZQLiveCollectionViewCell *touchedCell_ = nullptr;  // the pane touched last
  QPointF startPoint, originPoint;
  ZQLiveCollectionViewCell *dragCell_ = nullptr;
  QPointF dragCentre_;  // in the grid's content
  QSize dragBaseSize_;
  double dragScale_ = 1;
  QPointer<QWidget> dragMenu_;
  bool dragMenuPanWasOn_ = false;
  // Queued work and the slides' ends find a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // A pane refused by a Basic-only stream server asks its owner rather than
  // trying again (zq_live_plain_basic.h); the question while it is up.
  bool askPlainBasicFor(const Cell &pane);
  QPointer<QMessageBox> plainBasicAlert_;
};
