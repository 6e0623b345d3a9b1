#pragma once
// The launch advertisement on screen: the picture over the whole window,
// the skip button counting down, a tap that opens the store or a web page.
// It is the kit's ZQADView (app/kit/screens/zq_launch_neighbours.h), so the
// prompts that defer themselves into its one waiting slot keep working;
// the rules it follows are app/settings' ZQADModel, its cache
// ZQADPictureCache.

#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/settings/zq_ad_model.h"
#include "app/settings/zq_ad_picture_cache.h"

namespace platform {
class Timer;
}

// The picture: aspect-fill, clipped; a tap calls its view's pushToAd.
class ZQADPictureView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQADPictureView(QWidget *parent);
  void setPicture(QPixmap picture);
  const QPixmap &picture() const { return picture_; }

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QPixmap picture_;
};

class ZQLaunchADView : public ZQADView {
  Q_OBJECT
 public:
  // Built over `window` (its frame) from the stored record or none.
  ZQLaunchADView(QWidget *window, std::shared_ptr<const ZQADInfoBean> record,
                 ZQADEnvironment environment, ZQADPictureCacheOptions cacheOptions = {});
  ~ZQLaunchADView() override;

  // Fills the picture; with true puts the view on top of the window and
  // starts the count-down; always refreshes the cached pictures.
  void isShow(bool show);
  void startTimer();
  void countDown();
  void dismiss();
  void pushToAd();
  void openAppStore();
  void openWeb();

  ZQADModel &model() { return model_; }
  std::shared_ptr<ZQADPictureCache> cache() const { return cache_; }
  // The refresh's outcome, once it ended (tests).
  std::function<void(ZQADRefreshOutcome)> refreshed;

  ZQADPictureView *adView = nullptr;
  QPushButton *countBtn = nullptr;
  std::shared_ptr<platform::Timer> countTimer;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // Keeps covering the whole window when it changes size.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void layoutCountButton();
  void showBuiltInPicture();
  void fadeStep();
  ZQADModel model_;
  std::shared_ptr<ZQADPictureCache> cache_;
  std::shared_ptr<platform::Timer> fadeTimer_;
  double opacity_ = 1.0;
  bool dismissed_ = false;
};

// The app delegate's showAdvertisement over `window`: builds the view from
// the stored record and shows it when the rules allow; the view refreshes
// the cache either way. Null when there is no window.
ZQLaunchADView *zqShowAdvertisement(QWidget *window, ZQADPictureCacheOptions cacheOptions = {});
