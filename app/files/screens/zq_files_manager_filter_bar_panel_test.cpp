// The files manager's filter bar against a host of its own: each filter's
// tap checks its button alone and tells the host once; a second tap on the
// chosen one, whose own click would uncheck it, changes nothing.
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

namespace zq_files_manager_filter_bar_panel_test {

class Host : public ZQFilesManagerFilterBarPanel::Host {
 public:
  void filterChanged() override { ++changes; }
  int changes = 0;
};

TEST(FilesManagerFilterBarPanel, EachTapChecksItsButtonAloneAndASecondTapChangesNothing) {
  Host host;
  QWidget screen;
  ZQFilesManagerFilterBarPanel panel(host, &screen);
  QPushButton *buttons[] = {panel.bottomTimeStyleButton, panel.bottomPictureStyleButton,
                            panel.bottomVideoStyleButton};
  EXPECT_EQ(panel.fileStyle, 0);
  EXPECT_TRUE(panel.bottomTimeStyleButton->isChecked());
  struct Tap {
    int button, style, changes;
  };
  const Tap taps[] = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {0, 0, 3}, {0, 0, 3}};
  for (const Tap &t : taps) {
    buttons[t.button]->click();
    EXPECT_EQ(panel.fileStyle, t.style) << t.button;
    EXPECT_EQ(host.changes, t.changes) << t.button;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == t.style) << t.button;
  }
}

}  // namespace zq_files_manager_filter_bar_panel_test
