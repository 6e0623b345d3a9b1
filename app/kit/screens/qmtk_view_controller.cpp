/*
 * Runs the five set-up hooks after the base class's own viewDidLoad.
 */
#include "app/kit/screens/qmtk_view_controller.h"

void QMTKViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  initData();
  initViews();
  loadTheme();
  initListener();
  loadData();
}
