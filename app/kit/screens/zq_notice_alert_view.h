#pragma once
// The cloud notice: a title, a message that scrolls past ten lines with a
// home-made scroll bar, and one or two buttons. It removes itself when a
// button is tapped.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/kit/screens/zq_kit_alert_frame.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

class QLabel;
class QPushButton;
class QScrollArea;

// A label that wraps at any character with 3 points between lines and is
// sized to fit its text (what the notice's labels need and QLabel lacks).
class ZQAdaptiveLabel : public QWidget {
 public:
  ZQAdaptiveLabel(const QString &text, const QFont &font, Qt::Alignment alignment,
                  QWidget *parent = nullptr);
  QString text() const { return text_; }
  // The size the text takes within `maxWidth`.
  QSize fittedSize(int maxWidth) const;
  void sizeToFit(int maxWidth);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString text_;
  Qt::Alignment alignment_;
};

class ZQNoticeAlertView : public ZQKitAlertFrame {
  Q_OBJECT
 public:
  // Any of the texts may be empty (callers give at least one button title).
  ZQNoticeAlertView(const QString &title, const QString &message, const QString &sureTitle,
                    const QString &cancelTitle, QWidget *parent = nullptr);

  QLabel *verticalScrollIndicator = nullptr;  // the home-made scroll bar
  double messageWidth = 0;
  double indicatorHeight = 0;
  std::function<void(int tag)> resultIndex;  // the confirm button's tag (2)
  QWidget *panel = nullptr;                  // the white alertView
  ZQAdaptiveLabel *titleLbl = nullptr;
  ZQAdaptiveLabel *msgLbl = nullptr;
  QScrollArea *scrollView = nullptr;
  QPushButton *sureBtn = nullptr;    // tag 2
  QPushButton *cancleBtn = nullptr;  // tag 1
  QWidget *lineView = nullptr;
  QWidget *verLineView = nullptr;
  // What the notice lays over the screen behind it.
  QColor backgroundColor = ZQKitStyle::colour(ZQKitPalette::kBlack, 153);

  void showAlertView();
  void buttonEvent(QPushButton *button);
  void scrollViewDidScroll();
  void creatShowAnimation();
  static ZQAdaptiveLabel *GetAdaptiveLable(const QRect &frame, const QString &text, bool isTitle,
                                           QWidget *parent);
  static QPixmap imageWithColor(const QColor &colour);

 protected:
  void paintEvent(QPaintEvent *event) override;
};
