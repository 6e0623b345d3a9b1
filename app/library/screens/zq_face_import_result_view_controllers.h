#pragma once
// The pages a person or plate import ends on: success (the library's name,
// done, continue adding) and failure (the name, the message of the result
// code, done, import again). Done goes back to the first screen of the
// stack; the second button runs the form's handler and shows the form again.
// The edge swipe never leaves them.

#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_library.h"

// What both pages share: the bar, the two buttons and their layout.
class ZQFaceImportResultPage : public ZQBaseViewController,
                               public ZQOpensWith<ZQImportResultInput> {
  Q_OBJECT

 public:
  explicit ZQFaceImportResultPage(bool success, QWidget *parent = nullptr);

  // The title, the code (the failure page's message) and the handler.
  void openWith(const ZQImportResultInput &input) override;

  std::string titleString;
  QPushButton *sureButton = nullptr;
  QLabel *headline = nullptr;
  QLabel *badge = nullptr;

  void continueFaceImportBlock(std::function<void()> block) {
    continueFaceImportblock = std::move(block);
  }
  void sureButtonClick();

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }
  bool takesEverySwipe() const override { return true; }

  // The bar's height and the left inset of its button for the current
  // orientation and screen (88 on a notched phone in portrait, else 64; 44
  // on a notched phone in landscape, else 0).
  int topNavigationViewHight() const { return topHeight_; }
  int letfBarBtnLeftConstrait() const { return leftInset_; }

 protected:
  void initViews() override;
  void loadTheme() override;
  void viewDidLayoutSubviews() override;
  // The second button: runs the stored handler, then shows the form again.
  void runSecondStep();
  QPushButton *secondButton = nullptr;
  std::function<void()> continueFaceImportblock;

 private:
  bool success_;
  int topHeight_ = 64;
  int leftInset_ = 0;
};

class ZQFaceImportSuccessViewController : public ZQFaceImportResultPage {
  Q_OBJECT

 public:
  explicit ZQFaceImportSuccessViewController(QWidget *parent = nullptr);
  QLabel *navigationTitle = nullptr;
  QPushButton *continueAddButton = nullptr;

  void backControllerButtonClick();
  void continueAddButtonClick() { runSecondStep(); }

 protected:
  void initViews() override;
  void loadData() override;
};

class ZQFaceImportFailViewController : public ZQFaceImportResultPage {
  Q_OBJECT

 public:
  explicit ZQFaceImportFailViewController(QWidget *parent = nullptr);
  int64_t errorCode = 0;
  QLabel *navigationLable = nullptr;
  QLabel *errorLable = nullptr;
  QPushButton *reImportButton = nullptr;

  void reImportImage() { runSecondStep(); }

 protected:
  void initViews() override;
  void loadData() override;
};
