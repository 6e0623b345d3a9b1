#pragma once
// The picture viewer "ZQPictureViewController": the local snapshots the
// files manager hands over, one page each, paged left and right; a page
// zooms up to 5× (double tap around the tapped point, the wheel), a single
// tap shows or hides the bars. Share, save to the album and delete act on
// the picture shown, the last two through the files manager found on the
// navigation stack. In portrait a top bar (date and time) and a tool bar; in
// landscape one overlay bar that hides itself 3 s after it shows.
// The screen keeps the list and the pager and lays out its panels: the
// bars (ZQPictureBarsPanel, which also takes the pages' taps) and the file
// actions (ZQPictureFileActionsPanel).

#include <QPointer>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "app/files/screens/zq_picture_bars_panel.h"
#include "app/files/screens/zq_picture_file_actions_panel.h"
#include "app/files/screens/zq_picture_table_view_cell.h"
#include "app/files/zq_files_manager_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "platform/ui/side_menu_container.h"

class ZQPictureViewHosts;

class ZQPictureViewController : public ZQBaseViewController, public ZQOpensWith<ZQPictureInput> {
  Q_OBJECT
  friend class ZQPictureViewHosts;

 public:
  static constexpr const char *kIdentifier = "ZQPictureViewController";

  explicit ZQPictureViewController(QWidget *parent = nullptr);
  ~ZQPictureViewController() override;

  // Set by the opener (ZQPictureInput).
  std::vector<ZQFileRef> fileList;
  ZQFileRef fileBean;
  uint64_t type = 0;
  void openWith(const ZQPictureInput &input) override {
    fileBean = input.file;
    fileList = input.files;
  }

  int32_t currentIndex = 0;
  bool isLandSreen = false;
  bool orientationChange = false;

  // The pager: one page a picture, side by side.
  QScrollArea *pageList = nullptr;

  // The panels the screen owns and lays out: the bars by orientation, with
  // the count and the pages' taps; share, the album and delete for the
  // picture shown.
  std::unique_ptr<ZQPictureBarsPanel> bars;
  std::unique_ptr<ZQPictureFileActionsPanel> fileActions;

  const std::vector<ZQPictureTableViewCell *> &pages() const { return pages_; }
  ZQFileRef getFileBeanWithIndex(int32_t index) const;

  // Moves the pager to a page (as a finished swipe does).
  void scrollToPage(int32_t index);

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // The files manager deleted `file`: it leaves the list, the next picture
  // (or the new last) shows, and the viewer closes on the last one.
  void fileWasDeleted(const ZQFileRef &file);
  // ← and → turn a whole page; false for other keys.
  bool turnPageByKey(int key);
  void reloadPages();
  void scrollViewDidScroll(int offset);
  // The count and titles of the picture at currentIndex.
  void showCurrentPicture();
  void singleTapSoon();
  void cancelSingleTap();

  std::unique_ptr<ZQPictureViewHosts> hosts_;
  std::vector<ZQPictureTableViewCell *> pages_;
  QWidget *pagesContent_ = nullptr;
  uint64_t pendingTap_ = 0;
  bool layingOut_ = false;
  bool settingOffset_ = false;
  QPoint pressAt_;
  // The side menu's pan as it was before the viewer shut it: a horizontal
  // drag here turns pictures.
  bool menuPanWasOn_ = false;
  QPointer<platform::ui::SideMenuContainer> menuPanOff_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
