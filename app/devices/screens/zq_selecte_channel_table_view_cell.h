#pragma once
// A channel row with a check box, for lists in which the user picks several
// channels: the channel's thumbnail (the grey channel picture when it has
// none) and name, and a check box that shows the state its host gives it.
// A press on the box only goes to the delegate, which decides.

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/ui/table_view.h"

class ZQChannelInfoBean;

class ZQSelecteChannelTableViewCellDelegate {
 public:
  virtual ~ZQSelecteChannelTableViewCellDelegate() = default;
  virtual void onSelecteChannelSelectedBtnClicked(QPushButton *button,
                                                  platform::ui::IndexPath indexPath) = 0;
};

// A check box that a click does not toggle: its owner sets its state.
class ZQCheckBoxButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void nextCheckState() override {}
};

class ZQSelecteChannelTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT

 public:
  static const char *const kReuseIdentifier;  // "ZQSelecteChannelTableViewCell"
  static constexpr int kRowHeight = 58;

  explicit ZQSelecteChannelTableViewCell(const QString &reuseIdentifier = kReuseIdentifier,
                                         QWidget *parent = nullptr);

  QLabel *thumbImageView = nullptr;
  QLabel *channelNameLabel = nullptr;
  ZQCheckBoxButton *selectedBtn = nullptr;  // checked: ticked
  int leftSpace = 15;
  int rightSpace = 15;

  platform::ui::IndexPath cellIndexPath;
  // "Yes" ticks the box at the next filling; anything else leaves it empty.
  QString selectedState;
  // Not retained.
  ZQSelecteChannelTableViewCellDelegate *selecteChannelCellDelegate = nullptr;

  // Keeps the channel and fills the row from it: the thumbnail file at the
  // channel's `cameraThumFile` (else "通道灰"), its name and the box's state.
  void setChannelInfo(std::shared_ptr<ZQChannelInfoBean> channel);
  std::shared_ptr<ZQChannelInfoBean> channelInfo() const { return channelInfo_; }
  // Whether the thumbnail is the channel's own picture.
  bool showsThumbnail() const { return showsThumbnail_; }

  void onSelectedBtnClicked();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  std::shared_ptr<ZQChannelInfoBean> channelInfo_;
  bool showsThumbnail_ = false;
};
