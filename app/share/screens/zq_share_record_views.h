#pragma once
// The record screen's two views: a group's heading with its select-all box
// and one share row with its check box, account, rights and end of
// validity.

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/share/zq_share_record_info.h"
#include "platform/ui/table_view.h"

// Side insets of headings and rows: 51 on a notched screen in landscape,
// else 7.
int zqShareRecordSideInset();

class ZQShareRecordSecHearderView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQShareRecordSecHearderView(QWidget *parent = nullptr);
  QPushButton *shareSelectAllBtn = nullptr;
  QLabel *shareRecordSecNameLabel = nullptr;
  int section = 0;
  // The screen's answer to a tap on the box: section, new state.
  std::function<void(int, bool)> delegate;
  void setIsEditModel(bool edit);
  bool isEditModel() const { return isEditModel_; }
  // 2 all, 1 some, 0 none selected; anything else changes nothing.
  void setSecViewSelectedBtnStatus(unsigned status);
  void onSecInfoSelectedAllBtnClicked();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void updateFrame();
  bool isEditModel_ = false;
};

class ZQShareTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT

 public:
  explicit ZQShareTableViewCell(const QString &identifier);
  QPushButton *shareSelectBtn = nullptr;
  QLabel *accountInfoLabel = nullptr, *permissionTitleLabel = nullptr, *permissionLabel = nullptr,
         *timeTitleLabel = nullptr, *timeLabel = nullptr;
  platform::ui::IndexPath indexPath{};
  bool isEdit = false;
  std::function<void(platform::ui::IndexPath, bool)> selectDelegate;
  void setCellWithCellInfo(const ZQShareRecordCellInfoBean &row, platform::ui::IndexPath path,
                           bool edit);
  void onSeleteButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void updateFrame();
};
