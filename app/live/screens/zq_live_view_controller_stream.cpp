// The stream panel as the screen holds it: what the stream choice asks of
// the screen.
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

class StreamHost : public ZQLiveStreamPanel::Host {
 public:
  explicit StreamHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  QWidget *middleView() override { return screen_.layoutPanel().middleView; }
  QWidget *headView() override { return screen_.layoutPanel().headView; }
  QWidget *rightToolView() override { return screen_.layoutPanel().rightToolView(); }
  QPushButton *soundButton() override { return screen_.layoutPanel().soundButton; }
  void showView(QWidget *view, bool show, bool isAuto) override {
    screen_.gridPanel().showView(view, show, isAuto);
  }
  ZQLiveCollectionViewCell *paneViewAt(int64_t item) override {
    return screen_.layoutPanel().collectionView
               ? screen_.layoutPanel().collectionView->cellForItem(item)
               : nullptr;
  }
  void updateThumPictureWithCellView(ZQLiveCollectionViewCell *view,
                                     ZQPaneIndexPath indexPath) override {
    screen_.gridPanel().updateThumPictureWithCellView(view, indexPath);
  }
  void endRecording() override {
    screen_.capturePanel().onVideoButtonClickWithButton(screen_.layoutPanel().videoButton);
  }
  void hideRemindView() override { screen_.remindPanel().hideRemindView(); }
  void chooseUserDefinedStream() override { screen_.streamDefinePanel().onstreamButton4Click(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveStreamPanel &ZQLiveViewController::streamPanel() {
  if (!panels_.streamPanel)
    panels_.streamPanel =
        std::make_unique<ZQLiveStreamPanel>(std::make_unique<StreamHost>(*this), screenState_);
  return *panels_.streamPanel;
}
