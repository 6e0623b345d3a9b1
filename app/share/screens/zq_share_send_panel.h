#pragma once
// The share tab's bottom bar, which sends the share: its share button (save
// while a share is changed, titled and coloured as the mode lays it out)
// and, while a share is changed, its withdrawal after a question. The model
// sends the requests; their replies come back through the screen's
// presenter. Main thread only.

#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

class ZQShareDeviceModel;

class ZQShareSendPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A request went out or was refused: the screen shows the model again.
    virtual void modelChanged() = 0;
  };

  // Builds the bar as a child of `screen` (also the question's parent).
  ZQShareSendPanel(QWidget *screen, ZQShareDeviceModel &model, std::unique_ptr<Host> host);

  // `shown` is whether the share tab is the one shown; `theme` the pressed
  // title's colour.
  void refresh(bool shown, const QString &theme);
  // The bar at `bar`, the share button `shareWidth` wide.
  void layout(const QRect &bar, int shareWidth);

  void onShareButtonClick();
  // Asks "确定取消共享吗" first.
  void onCancelShareButtonClick();

  QWidget *shareBtnBgView = nullptr;
  QPushButton *shareButton = nullptr;
  QPushButton *cancelShareBtn = nullptr;

 private:
  QWidget *screen_;
  ZQShareDeviceModel &model_;
  std::unique_ptr<Host> host_;
};
