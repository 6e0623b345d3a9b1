#pragma once
// The row of the device and channel tree: the indentation of its level,
// the expand arrow, the device icon or channel thumbnail, the name and type
// lines, the offline and playing marks, the check button with its three
// states and, for a device not logged in while the app holds many devices,
// a button that loads its channels. It decides nothing about checking: it
// flips its button and reports taps through its two actions.
//
// Each picture view carries the name of its picture in the "image"
// property (empty when none).

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/devices/ra_data_object.h"
#include "platform/ui/table_view.h"

class RATableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "RATableViewCellId";
  static constexpr int kCheckButtonWidth = 55;
  static constexpr int kLoadChannelsButtonWidth = 55;

  explicit RATableViewCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier));

  // The constants of the layout.
  int cellLeft = 8;
  int loadChannelsBtnWidth = 0;
  int selectBrnWidth = kCheckButtonWidth;
  int deviceIconWidth = 30, deviceIconHeight = 25;
  int devieNameLeft = 44;
  int deviceTypeLeftConstrait = 0;
  int isLivingWidth = 0;
  int arrowHeight = 14, arrowWidth = 14;

  std::function<void(QAbstractButton *)> additionButtonTapAction;
  std::function<void(QAbstractButton *, const RADataObject::Node &, RATableViewCell *)>
      loadChannelsButtonTapAction;

  QLabel *arrow = nullptr;
  QLabel *deviceIcon = nullptr;
  QLabel *deviceName = nullptr;
  QLabel *deviceType = nullptr;
  QPushButton *selectBtn = nullptr;
  QLabel *favoritesName = nullptr;
  QLabel *isLivingMark = nullptr;
  QPushButton *loadChannelsBtn = nullptr;
  QLabel *deviceOffLineLabel = nullptr;
  QLabel *loadingView = nullptr;  // the spinner over the load-channels button
  std::weak_ptr<RADataObject> data;

  void setupWithData(const RADataObject::Node &node);
  // The device icon of the net type and state; the keep-alive text is not
  // used. Net type 3 or unknown leaves the picture as it is.
  void divceIconWithType(uint64_t netType, bool online, const std::string &keepLivingState);
  void isLoadChannelsBtnHidden(bool hide, bool online);
  void selectSender(QAbstractButton *sender) { additionButtonTapped(sender); }
  void additionButtonTapped(QAbstractButton *sender);
  void loadChannelsButtonTapped(QAbstractButton *sender);
  // The spinner the screen starts and stops.
  void startLoading();
  void stopLoading();
  // The content's side insets (a notch's landscape insets).
  void setSideInset(int inset);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void setPicture(QLabel *view, const QString &name, QSize size);
  void setCheckPicture(const QString &normal);
  void setRowColor(const QColor &colour);
  void layoutContent();
  int sideInset_ = 0;
};
