#pragma once
// A device and its channels as a tappable list: the header names the device
// with an icon for its kind (local, register-free quick add, or cloud) and a
// forward arrow and reports taps to its delegate; the channel row shows a
// channel icon, the channel's name, an arrow and a thin separator. The
// subviews are made on first use: a header before its first device, a row
// before its first name, shows nothing.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "platform/ui/table_view.h"

class ZQDeviceInfoBean;

class ZQDeviceHeaderViewDelegate {
 public:
  virtual ~ZQDeviceHeaderViewDelegate() = default;
  virtual void headerButtonClicked() = 0;
};

class ZQDeviceHeaderView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 44;

  explicit ZQDeviceHeaderView(QWidget *parent = nullptr);

  // The kind icon's picture name: "本地设备" for a device with a LAN row
  // that is not the demo device, else "免注册添加设备" for a quick-add
  // device, else "云设备".
  static QString iconNameForDevice(const ZQDeviceInfoBean &device);
  void setHeaderWithDeviceInfo(const ZQDeviceInfoBean &device);

  // Not retained: a delegate that is deleted, or one that is not a
  // ZQDeviceHeaderViewDelegate, gets no taps.
  void setDelegate(QObject *delegate) { delegate_ = delegate; }
  QObject *delegate() const { return delegate_; }
  void headerButtonClick();

  QWidget *bgView();
  QPushButton *headerButton();
  QLabel *icon();
  QLabel *name();
  QLabel *nextImage();
  // The icon's picture name shown now (empty before the first device).
  QString iconName() const { return iconName_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  QPointer<QObject> delegate_;
  QWidget *bgView_ = nullptr;
  QPushButton *headerButton_ = nullptr;
  QLabel *icon_ = nullptr;
  QLabel *name_ = nullptr;
  QLabel *nextImage_ = nullptr;
  QString iconName_;
};

class ZQChannelTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT

 public:
  static const char *const kReuseIdentifier;  // "ZQChannelTableViewCell"

  explicit ZQChannelTableViewCell(const QString &reuseIdentifier = kReuseIdentifier,
                                  QWidget *parent = nullptr);

  void setCellName(const QString &cellName);

  QLabel *icon();
  QLabel *name();
  QLabel *nextImage();
  QWidget *separateLine();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  QLabel *icon_ = nullptr;
  QLabel *name_ = nullptr;
  QLabel *nextImage_ = nullptr;
  QWidget *separateLine_ = nullptr;
};

// The icon, name and arrow of both, placed in `band`: the icon 30 x 25 at 15
// from the left, the arrow 13 x 13 at 15 from the right, the name 15 high
// from 16 after the icon to 10 before the arrow, all vertically centred.
void zqPlaceDeviceRow(const QRect &band, QWidget *icon, QWidget *name, QWidget *arrow);
