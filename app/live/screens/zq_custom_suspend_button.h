#pragma once
// The floating talk button that stays on the key window while a talk runs:
// it can be dragged anywhere inside the window's allowed area, and a tap
// opens the talk bar. The talk manager reaches it through
// `ZQLiveTalkButtonHost`, which zqInstallLiveTalkButtonHost() puts in place.

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/live/zq_suspend_button_placement.h"
#include "app/live/zq_voice_intercom_manager.h"

class ZQCustomSuspendButton : public QWidget {
  Q_OBJECT
 public:
  ZQCustomSuspendButton(QWidget *window, QRectF frame, zq_live::ZQVoiceIntercomManager &manager);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  ZQSuspendScreen screenNow_() const;
  void placeAtCentre_();
  zq_live::ZQVoiceIntercomManager &manager_;
  ZQSuspendButtonPlacement placement_;
  std::optional<QPointF> pressedAt_;  // in the window
  bool dragged_ = false;
};

class ZQLiveTalkButtonHost : public ZQTalkButtonHost {
 public:
  explicit ZQLiveTalkButtonHost(zq_live::ZQVoiceIntercomManager &manager) : manager_(manager) {}
  void showSuspendButton(double x, double y, double width, double height) override;
  void removeSuspendButtonFromWindow() override;
  void showHangUpView() override;
  ZQSuspendScreen screen() const override;
  ZQCustomSuspendButton *button() const { return button_; }

 private:
  zq_live::ZQVoiceIntercomManager &manager_;
  QPointer<ZQCustomSuspendButton> button_;
};

// Puts the widgets behind `manager`'s button and bar.
std::shared_ptr<ZQLiveTalkButtonHost> zqInstallLiveTalkButtonHost(
    zq_live::ZQVoiceIntercomManager &manager);
