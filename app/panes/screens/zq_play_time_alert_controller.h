#pragma once
// The play-time limit's alerts as a screen presents them: a system alert
// over the dimmed screen, without a title, its message in the 14-point
// system font, black, and one button per action, a cancel-style action
// first and in bold. A tap takes the alert away, then runs the action. The
// warning's message follows the count down while the alert is up.

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/ui/view_controller.h"

class ZQPlayTimeAlertController : public platform::ui::ViewController {
 public:
  explicit ZQPlayTimeAlertController(std::shared_ptr<ZQPlayTimeAlert> alert,
                                     QWidget *parent = nullptr);

  const std::shared_ptr<ZQPlayTimeAlert> &alert() const { return alert_; }
  QLabel *messageLabel() const { return message_; }
  // The button of the action with that title, or null.
  QPushButton *actionButton(const std::string &title) const;
  // What a tap on that action's button does; false when there is none.
  bool tapAction(const std::string &title);

 protected:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void paintEvent(QPaintEvent *event) override;

 private:
  std::shared_ptr<ZQPlayTimeAlert> alert_;
  QLabel *message_ = nullptr;
  std::vector<QPushButton *> buttons_;  // in the alert's order of actions
  QRect panel_;
};
