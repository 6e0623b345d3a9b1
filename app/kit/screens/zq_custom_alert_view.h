#pragma once
// The app's own two-button prompt over a dimmed screen, with a check box for
// not being reminded again, and the queue that keeps the start-up prompts
// (upgradable devices, tag 1004; new devices, tag 1005) from covering the
// other start-up prompts and each other. The same prompt drawn as the
// system-tip yes/no question (question()) asks the two-way audio questions:
// its check box is kept under one of four settings flags chosen by
// `alertFlag`, and it waits while the launch advertisement is up.

#include <QString>
#include <functional>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_alert_frame.h"

class QLabel;
class QPushButton;

class ZQCustomAlertView : public ZQKitAlertFrame {
  Q_OBJECT
 public:
  static constexpr int kUpgradeTag = 1004;
  static constexpr int kNewDeviceTag = 1005;
  static constexpr int kFishEyeGuideTag = 1234;

  // A new prompt the size of the screen, following its orientation; the
  // caller owns it.
  static ZQCustomAlertView *alertView();
  explicit ZQCustomAlertView(QWidget *parent = nullptr);
  // A new, empty system-tip question the size of the screen (the caller
  // owns it): a title, the question, the check box and No / Yes.
  static ZQCustomAlertView *question();

  std::function<void(bool checked)> leftButtonClickedBlock;
  std::function<void(bool checked)> rightButtonClickedBlock;
  std::function<void(bool checked)> noWarningClickedBlock;  // after each toggle
  QLabel *subtitleLabel = nullptr;
  QPushButton *knownButton = nullptr;  // the check box: checked while selected
  QLabel *knownLabel = nullptr;
  QPushButton *leftButton = nullptr;
  QPushButton *rightButton = nullptr;
  QWidget *panel = nullptr;  // the prompt's own alertView: the panel holding the above
  // The question's: its title, which settings flag (0..3) a ticked box sets,
  // and what its yes button runs. The question's text is subtitleLabel, its
  // No the left button and its Yes the right one.
  QLabel *titleLabel = nullptr;
  int alertFlag = 0;
  std::function<void()> block;

  int tag() const;
  void setTag(int tag);

  // Shows the prompt now, or parks it until the start-up prompts have closed.
  static void showAlertView(ZQCustomAlertView *view);
  static void showMutlAlertView(QWidget *view);
  static void finishBlockToAddAlertView();
  static void dealFishGuideAndAlertView(QWidget *view);

  // Fills the question; the caller shows it (showQuestion or its own parent).
  void showAlertViewWithContentStr(const QString &text, std::function<void()> block);
  // Puts the question over the key window, once the launch advertisement
  // has gone.
  void showQuestion();

  void refreshFrameWithIsPortrait(bool portrait);
  void orientChange();
  void onleftButtonClick();
  void onRightButtonClick();
  void onKnownControlClick();

  // What the second action of a question does: a question whose action
  // deletes or overwrites something keeps Enter on the cancel action, so
  // that only a click on the action itself does it.
  enum class Action { Plain, Destroys };
  // The kit's alert with a cancel action and, when `otherTitle` is given, a
  // second one, shown at once in `viewController`'s window.
  static ZQAlertController *initAlertControllerWithTitle(
      const QString &title, const QString &message, int preferredStyle, QWidget *viewController,
      const QString &cancelTitle, std::function<void()> cancelBolck, const QString &otherTitle,
      std::function<void()> otherBlock, Action action = Action::Plain);

 protected:
  void hostResized() override;

 private:
  struct QuestionLayout {};
  ZQCustomAlertView(QuestionLayout, QWidget *parent);
  void initSubviews();
  void initQuestionSubviews();
  // Stores the question's don't-ask flag when its box is ticked.
  void storeNeverPrompt();
  bool question_ = false;
};
