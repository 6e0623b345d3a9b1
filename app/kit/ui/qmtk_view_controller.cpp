#include "app/kit/ui/qmtk_view_controller.h"

void QMTKViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  initData();
  initViews();
  loadTheme();
  initListener();
  loadData();
  // The view loads as it is first shown, so the views the hooks made came
  // after the show that would have shown them: show those no hook hid.
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
  }
  // The view's size came before its views did.
  viewDidLayoutSubviews();
}
