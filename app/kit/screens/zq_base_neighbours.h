#pragma once
// Stand-ins for the screens and views the base screens name but that come
// with other parts of the app: the launch advertisement and the device QR
// code detail screen. Each keeps only what the base screens read or call,
// so that tests drive them; the real classes replace them. The privacy consent dialog is real and
// comes with them.

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/kit/screens/ui_selected_table_view_cell.h"
#include "app/kit/screens/zq_app_lock_screen.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_custom_security_alert_view.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/ui/table_view.h"

// The navigation bars' back and menu buttons as the base screens' bars
// place them.
ZQBaseNavigationBackButton *makeNavigationBackButton(QWidget *parent);
ZQBaseNavigationMenuButton *makeNavigationMenuButton(QWidget *parent);
