#pragma once
// The talk bar: a dimmed cover over the key window with a white card that
// names the talk in progress and carries the hang-up button. The floating
// talk button opens it over whatever screen shows. A tap on the cover
// around the card closes the bar and leaves the talk running; any close
// notice takes it down.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "platform/foundation/notification_center.h"

class ZQHangUpView : public QWidget {
  Q_OBJECT
 public:
  // A bar over the key window; null when there is no window.
  static ZQHangUpView *showHangUpView();
  explicit ZQHangUpView(QWidget *parent = nullptr);
  ~ZQHangUpView() override;

  void dismiss();
  void onHangUpButtonClicked();
  void tapAction();
  void orientationChangedNoti();
  void handleClosedVoiceIntercomNoti();

  QWidget *contentView = nullptr;
  QLabel *infoLabel = nullptr;
  QLabel *intercomingLabel = nullptr;
  QPushButton *hangUpButton = nullptr;
  QLabel *hangUpLabel = nullptr;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void initSubviews();
  void addGesture();
  void addNotification();
  void layoutCard_();
  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
