#pragma once
// The base of every step view of the newer set-up flow: a vertically
// scrolling view on the light grey page colour whose elements lie in one
// content view as wide as itself, the landscape flag, the side and
// home-indicator insets, text measures, and the flow's standard buttons and
// labels. updateSubviewsFrame() reads the orientation, then runs the three
// layout steps in order; each pass sets every frame again.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <functional>

#include "app/wifi/zq_wifi_add_dev_layouts.h"
#include "app/wifi/zq_wifi_add_dev_model.h"

class QTextEdit;

class ZQWiFiAddDevBaseView : public QScrollArea {
  Q_OBJECT
 public:
  using Action = std::function<void(QPushButton *)>;

  explicit ZQWiFiAddDevBaseView(QWidget *parent = nullptr);

  const ZQWiFiAddDevModelRef &addDevModel() const { return addDevModel_; }
  void setAddDevModel(ZQWiFiAddDevModelRef model) { addDevModel_ = std::move(model); }
  QWidget *contentView() const { return contentView_; }
  bool isLand() const { return isLand_; }
  void setIsLand(bool land) { isLand_ = land; }
  // Read afresh on every call.
  double sideSpace() const;
  double homeIndicator() const;
  ZQWiFiAddDevMetrics metrics() const;

  void updateSubviewsFrame();

  // The measured text size plus 1; the text view's fitting height as is.
  static double labelHeightWithLabel(const QLabel *label, double width);
  static double labelWidthWithLabel(const QLabel *label, double height);
  static double textViewHeightTextView(const QTextEdit *view, double width);

  // New buttons whose tap (released inside) runs the action with them.
  QPushButton *creatFullColorButtonWithAction(Action action);
  QPushButton *creatLineBorderButtonWithAction(Action action);
  QPushButton *creatNoticeButtonWithAction(Action action);
  QLabel *creatBoldLabel();
  QLabel *creatNormalLabel();
  QLabel *creatLightNormalLabel();
  QLabel *creatGrayLabel();

  // The font a label was made with (its style's), for the measures.
  static ZQWiFiFont styleFontOf(const QWidget *view);

 protected:
  virtual void makeBaseViewsConstraints();
  virtual void makeSubsViewsConstraints() {}
  virtual void makeVerticalOffsetConstraints() {}
  // The content's height: its bottom relation, replaced on each pass.
  void setContentHeight(double height);

 private:
  QPushButton *makeButton(ZQWiFiButtonKind kind, Action action);
  QLabel *makeLabel(ZQWiFiLabelKind kind);

  ZQWiFiAddDevModelRef addDevModel_;
  QWidget *contentView_;
  bool isLand_ = false;
  double contentHeight_ = 0;
};
