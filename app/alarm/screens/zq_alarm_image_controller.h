#pragma once
// The gallery of one alarm event's device pictures: a grid of thumbnails
// under the event's time, a tap opening the picture pager at the picture,
// and an edit mode whose picks go to the share sheet or the photo album.
// Its state is app/alarm/zq_alarm_image_gallery.h; this is the drawing.
//
// Openers hand the inputs with ZQOpen(ZQAlarmImageInput) or through
// setInputs() before the screen loads.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/alarm/zq_alarm_image_gallery.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"

class QMessageBox;
namespace platform::ui {
class NavigationController;
}
class ZQCollectionHeaderReusableView;
class ZQFileMangerCollectionViewCell;

class ZQalarmImageController : public ZQBaseViewController, public ZQOpensWith<ZQAlarmImageInput> {
  Q_OBJECT

 public:
  static constexpr const char *kIdentifier = "ZQAlarmImageController";
  static constexpr const char *kRefreshView = "refreshView";

  explicit ZQalarmImageController(QWidget *parent = nullptr);
  ~ZQalarmImageController() override;

  // What the gallery reaches; an empty entry takes the app's own (files,
  // the picture cache, toasts, the loading indicator, the album folder).
  static void installServices(zqalarm::ZQAlarmImageGallery::Calls calls);

  void setInputs(zqalarm::ZQAlarmGalleryInputs inputs);
  void openWith(const ZQAlarmImageInput &input) override;
  // The openers' step (the events list, the picture pager): the gallery of
  // the event's device pictures, set up from the event and pushed on `nav`.
  // Without a lookup the downloads' device list finds the event's device.
  using DeviceLookup = std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)>;
  static ZQalarmImageController *jumpToCatchImgListVCWithEventBean(
      platform::ui::NavigationController *nav, const std::shared_ptr<ZQAlarmEventBean> &event,
      DeviceLookup deviceByDeviceId = nullptr);
  zqalarm::ZQAlarmImageGallery *gallery() const { return gallery_.get(); }

  QScrollArea *ColloectionView = nullptr;
  ZQCollectionHeaderReusableView *headerView = nullptr;
  QPushButton *editButton = nullptr;
  QPushButton *closeButton = nullptr;
  QPushButton *backButton = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *bottomSelectedAllButton = nullptr;
  QPushButton *bottomShareButton = nullptr;
  QPushButton *bottomExportButton = nullptr;
  QPushButton *bottomDeleteButton = nullptr;
  QLabel *eventLable = nullptr;
  QString deviceTitle;
  // The export confirmation while it is up.
  QMessageBox *exportAlert = nullptr;

  const std::vector<ZQFileMangerCollectionViewCell *> &cells() const { return cells_; }
  int gridHeightLoss() const {
    return isEditLayout_ ? zqalarm::ZQAlarmImageGallery::kEditBarHeight : 0;
  }

  void backAlarm();
  void onEditButtonClick();
  void onSelectedAllButtonClick();
  void onShareButtonClick();
  void onExportButton();
  void didSelectItemAtIndexPath(size_t row);
  void reloadData();

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void configureCell(size_t row);
  void layoutGrid();
  void updateTitle();
  void updateActionButtons();
  void showExportAlert();

  zqalarm::ZQAlarmGalleryInputs inputs_;
  std::unique_ptr<zqalarm::ZQAlarmImageGallery> gallery_;
  QWidget *gridContent_ = nullptr;
  std::vector<ZQFileMangerCollectionViewCell *> cells_;
  bool isEditLayout_ = false;
  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerAlarmImageScreens();
