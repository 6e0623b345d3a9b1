#pragma once
// The 3x3 gesture pad: nine rings drawn with QPainter, the points the
// finger (the mouse) passes over joined by a line, the pattern handed to
// the delegate when the finger lifts. Options come as a map under the
// "kPwdOption..." keys (numbers cut to integers); a missing key keeps its
// default. The screen tells the pad whether the app lock's wait is running:
// then nothing joins and a touch delivers an empty pattern.

#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "app/settings/zq_gesture_pad_model.h"
#include "platform/ui/side_menu_container.h"

class GesturePwdView;

class GesturePwdViewDelegate {
 public:
  virtual ~GesturePwdViewDelegate() = default;
  virtual void onGesturePwdViewErrorSelect(GesturePwdView *view) = 0;
  virtual void onGesturePwdViewSelected(GesturePwdView *view, const std::string &password,
                                        int length) = 0;
};

class GesturePwdView : public QWidget {
 public:
  explicit GesturePwdView(QWidget *parent = nullptr);

  void setOptions(const QVariantMap &options);
  const QVariantMap &getOptions() const { return options_; }
  double getViewWidth() const { return model_.viewWidth(); }
  double getViewHeight() const { return model_.viewHeight(); }
  ZQPadPoint getPointByNumber(int number) const { return model_.pointByNumber(number); }
  const ZQGesturePadModel &model() const { return model_; }

  void updateView();
  void resetView();

  void setDelegate(GesturePwdViewDelegate *delegate) { delegate_ = delegate; }
  GesturePwdViewDelegate *delegate() const { return delegate_; }
  // Whether the app lock's wait runs now; none: never.
  void setLockedOut(std::function<bool()> lockedOut) { lockedOut_ = std::move(lockedOut); }

  // The touch events as the mouse sends them (tests call them too).
  void touchBegan(QPointF at);
  void touchMoved(QPointF at);
  void touchEnded();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  bool lockedOut() const { return lockedOut_ && lockedOut_(); }
  QVariantMap options_;
  ZQGesturePadModel model_;
  QColor backgroundColor_;
  QColor inCircleColor_;
  QColor outCircleColor_;
  QColor outCircleBorderColorNormal_;
  QColor outCircleBorderColorHighted_;
  QColor connectLineColor_;
  GesturePwdViewDelegate *delegate_ = nullptr;
  std::function<bool()> lockedOut_;
  // The side menu's pan, held off from a press on the pad to its release.
  QPointer<platform::ui::SideMenuContainer> panHeldFrom_;
  bool panWasEnabled_ = true;
};
