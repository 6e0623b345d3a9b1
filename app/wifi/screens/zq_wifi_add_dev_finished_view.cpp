/*
 * Paints whatever the finish step's state object asks for and feeds it the two inputs it needs,
 * button clicks and timer ticks. The state calls back through a table of functions; each full
 * state informs the delegate, swaps picture and texts, and lays the page out again. Construction
 * only wires this up. The delegate has to be set before start(), or it misses the first
 * notifications. Leaving the page is posted to the main queue instead of being done inside the
 * callback.
 */
#include "app/wifi/screens/zq_wifi_add_dev_finished_view.h"

#include <QMovie>
#include <QPointer>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/wifi_pictures.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"

ZQWiFiAddDevFinishedView::ZQWiFiAddDevFinishedView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  // Copied here and moved into the state at the end, so both refer to the same model.
  setAddDevModel(model);
  QWidget *content = contentView();
  image_ = new QLabel(content);
  image_->setObjectName("addDevResultImg");
  image_->setAlignment(Qt::AlignCenter);
  title_ = creatBoldLabel();
  title_->setObjectName("addDevResultTitle");
  title_->setAlignment(Qt::AlignCenter);
  subTitle_ = creatGrayLabel();
  subTitle_->setObjectName("addDevResultSubTitle");
  subTitle_->setAlignment(Qt::AlignCenter);
  subTitle_->setWordWrap(true);
  button_ = creatLineBorderButtonWithAction([this](QPushButton *) { onFinishBtnClicked(); });
  button_->setObjectName("addDevResultFinishBtn");
  button_->hide();
  for (QWidget *w : {static_cast<QWidget *>(title_), static_cast<QWidget *>(subTitle_),
                     static_cast<QWidget *>(button_)})
    w->setParent(content);
  ZQWiFiAddDevFinished::Ui ui;
  // The state is shared and its queued work can finish after the view is gone, so each callback
  // checks this weak pointer first.
  QPointer<ZQWiFiAddDevFinishedView> self(this);
  ui.showAdding = [self] {
    if (self) self->showAdding();
  };
  ui.showSucceeded = [self](const std::string &line) {
    if (self) self->showSucceeded(QString::fromStdString(line));
  };
  ui.showCount = [self](const std::string &line) {
    if (self) self->subTitle_->setText(QString::fromStdString(line));
  };
  ui.showFailed = [self](const std::string &title, const std::string &sub) {
    if (self) self->showFailed(localizedText(title.c_str()), localizedText(sub.c_str()));
  };
  ui.setTimer = [self](bool run) {
    if (!self) return;
    // Stopping first keeps at most one timer alive. A second request to run would otherwise leave
    // two, and the count would fall twice a second.
    self->stopCountdown();
    if (!run) return;
    self->timer_ = platform::Timer::scheduled(1, true, [self](platform::Timer &) {
      if (self) self->countdownTimerMethodPerform();
    });
  };
  // After the current step of the page's making or of its timer: the
  // hand-over pushes or pops screens.
  ui.handOver = [self] {
    platform::mainQueue()->async([self] {
      if (!self) return;
      if (auto *d = self->delegate_.get()) d->onWiFiFinishedViewAddDevSucceed();
    });
  };
  ZQWiFiAddDevFinished::Queues queues;
  queues.background = [](std::function<void()> w) {
    platform::DispatchQueue::global()->async(std::move(w));
  };
  queues.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
  // The first call fetches the replaceable function, the second runs it. The answer is taken here
  // once, so changing the source later does not affect this view.
  state_ = std::make_shared<ZQWiFiAddDevFinished>(std::move(model), ui, queues, englishSource()());
}

ZQWiFiAddDevFinishedView::~ZQWiFiAddDevFinishedView() { stopCountdown(); }

// Can be called repeatedly, with or without a timer. invalidate() ends the ticking, while reset()
// only drops this reference and makes countdownRunning() false.
void ZQWiFiAddDevFinishedView::stopCountdown() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

// Returns a reference so that callers can replace the function for views made afterwards.
std::function<bool()> &ZQWiFiAddDevFinishedView::englishSource() {
  static std::function<bool()> source = [] { return ZQPublicUtil::showEnglish(); };
  return source;
}

ZQWiFiAddDevFinishedView *ZQWiFiAddDevFinishedView::wifiFinishedViewWithDelegate(
    ZQWiFiAddDevFinishedViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevFinishedView(std::move(model));
  view->setWifiFinishedViewDelegate(delegate);
  view->start();
  return view;
}

// Shows the loading picture as a movie when one is available and falls through to a still picture
// otherwise. An empty label size is replaced by 100 by 90, because scaling to nothing would show
// nothing.
void ZQWiFiAddDevFinishedView::showPicture(const QString &name) {
  if (QMovie *old = image_->movie()) {
    // The label lets go of the movie before its deletion is scheduled.
    image_->setMovie(nullptr);
    old->deleteLater();
  }
  // Remembered so that the layout pass can draw the same picture again at another size.
  image_->setProperty("pictureName", name);
  if (name == "loading_wifi") {
    if (QMovie *movie = wifiMovie(name, image_)) {
      movie->setScaledSize(image_->size().isEmpty() ? QSize(100, 90) : image_->size());
      image_->setMovie(movie);
      movie->start();
      return;
    }
  }
  image_->setPixmap(
      zqWiFiPicture(name, image_->size().isEmpty() ? QSize(100, 90) : image_->size()));
}

void ZQWiFiAddDevFinishedView::showAdding() {
  if (auto *d = delegate_.get()) d->onWiFiFinishedViewAddDevAdding();
  showPicture("loading_wifi");
  title_->setText(localizedText("设备连接中"));
  subTitle_->setText(localizedText("该过程大约需要30s，请耐心等待"));
  button_->hide();
  // The wrapped subtitle's height depends on its text, so the positions are computed again once
  // the texts are set.
  updateSubviewsFrame();
}

void ZQWiFiAddDevFinishedView::showSucceeded(const QString &countLine) {
  if (auto *d = delegate_.get()) d->onWiFiFinishedViewAddDevShowsSuccess();
  showPicture("loaded_successfully");
  title_->setText(localizedText("设备添加成功"));
  subTitle_->setText(countLine);
  button_->setText(localizedText("直接跳转"));
  button_->show();
  updateSubviewsFrame();
}

void ZQWiFiAddDevFinishedView::showFailed(const QString &title, const QString &subTitle) {
  if (auto *d = delegate_.get()) d->onWiFiFinishedViewAddDevRetry();
  showPicture("failed_to_load");
  title_->setText(title);
  subTitle_->setText(subTitle);
  button_->setText(localizedText("重试"));
  button_->show();
  updateSubviewsFrame();
}

// One button serves both retry and jumping ahead; the state picks the action, and the view changes
// only the caption.
void ZQWiFiAddDevFinishedView::onFinishBtnClicked() { state_->finishButton(); }

void ZQWiFiAddDevFinishedView::countdownTimerMethodPerform() { state_->tick(); }

// Works in two steps because the subtitle wraps: its width is derived first, then its height at
// that width, and only then the whole layout. Until the content view has a width, the view's own
// is used.
ZQWiFiAddDevFinishedLayout ZQWiFiAddDevFinishedView::layoutNow() const {
  const ZQWiFiAddDevMetrics m = metrics();
  const double w = contentView()->width() > 0 ? contentView()->width() : width();
  const double subWidth = ZQWiFiAddDevFinishedLayout::subTitleWidth(m, w);
  return ZQWiFiAddDevFinishedLayout::compute(m, w, labelHeightWithLabel(subTitle_, subWidth));
}

void ZQWiFiAddDevFinishedView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiAddDevFinishedLayout l = layoutNow();
  zqWiFiPlace(image_, l.image);
  zqWiFiPlace(title_, l.title);
  zqWiFiPlace(subTitle_, l.subTitle);
  zqWiFiPlace(button_, l.button);
  // The image label does not scale its contents, so after placing it the movie or pixmap is fitted
  // to the new size. Before any picture has been shown the name is empty and nothing is drawn.
  if (QMovie *movie = image_->movie())
    movie->setScaledSize(image_->size());
  else if (!image_->property("pictureName").toString().isEmpty())
    image_->setPixmap(zqWiFiPicture(image_->property("pictureName").toString(), image_->size()));
}

void ZQWiFiAddDevFinishedView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(layoutNow().contentHeight);
}
