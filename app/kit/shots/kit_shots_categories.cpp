/*
 * Builds the pictures of the kit's small controls: buttons by state, text views, a single-choice
 * list, switches, navigation buttons and a screen with translated texts. Most shots start from one
 * helper that makes a page with a heading, then add their controls to the layout it hands back.
 * The controls are put into their states by code, since nobody presses anything while a picture is
 * taken. The translated screen is the exception: it changes the process-wide language settings
 * while it loads and puts the languages back before it returns.
 */
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/ui_selected_table_view_cell.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_table_categories.h"
#include "app/kit/screens/zq_text_view.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/registry.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Only decodes the literal as UTF-8; nothing is looked up or translated. LocalisedScreen depends
// on that, as its texts must still be keys when the load hook sees them.
QString tr8(const char *text) { return QString::fromUtf8(text); }

// Returns the page and hands its layout back through `content`, which must not be null. The
// heading is the layout's first item, and selectedCellShot() counts on finding it there.
QWidget *page(const char *title, QVBoxLayout **content) {
  auto *root = new QWidget;
  // Without this the palette's window colour would not be painted for a child widget.
  root->setAutoFillBackground(true);
  QPalette palette = root->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  root->setPalette(palette);
  auto *layout = new QVBoxLayout(root);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  auto *heading = new QLabel(tr8(title));
  QFont font = heading->font();
  font.setPixelSize(17);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  *content = layout;
  return root;
}

// Pictures the shots draw themselves (the app's own pictures are resources).
QPixmap drawnIcon(char kind, const QColor &colour) {
  // '<' draws a back arrow and '=' three bars; any other character, such as the 'o' that
  // buttonsShot() passes, draws a circle.
  QPixmap picture(22, 22);
  // The pixmap starts with undefined content, so it has to be cleared for the background to show
  // through around the lines.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath path;
  if (kind == '<') {
    path.moveTo(14, 4);
    path.lineTo(7, 11);
    path.lineTo(14, 18);
  } else if (kind == '=') {
    for (int y : {6, 11, 16}) {
      // moveTo() starts a new stretch of the path, so the three bars are not joined to each other.
      path.moveTo(4, y);
      path.lineTo(18, y);
    }
  } else {
    path.addEllipse(QRectF(4, 4, 14, 14));
  }
  painter.drawPath(path);
  return picture;
}

QWidget *buttonsShot() {
  QVBoxLayout *content;
  QWidget *root = page("按钮的状态", &content);
  auto *grid = new QGridLayout;
  // Four 80-pixel buttons and three 8-pixel gaps take 344 of the 358 pixels left inside the
  // margins of a 390-wide page.
  grid->setHorizontalSpacing(8);
  const std::pair<const char *, ZQControlState> states[] = {
      {"普通", ZQControlState::Normal},
      {"按下", ZQControlState::Highlighted},
      {"选中", ZQControlState::Selected},
      {"不可用", ZQControlState::Disabled},
  };
  // Each button gets the same four fills, and its column decides which state it is put in. Column
  // 2, for example, is Selected, so that button is checked and should show the green fill. The
  // count must match the `states` table.
  for (int column = 0; column < 4; ++column) {
    auto *button = new QPushButton(tr8("确定"));
    button->setFixedSize(80, 40);
    // setChecked() has no effect on a button that is not checkable, so the Selected column needs
    // this.
    button->setCheckable(true);
    ZQButtonCategory::setBackgroundColour(button, ZQKitStyle::colour(ZQKitPalette::kThemeBlue),
                                          ZQControlState::Normal);
    ZQButtonCategory::setBackgroundColour(button, colorWithHexString("#1471dc"),
                                          ZQControlState::Highlighted);
    ZQButtonCategory::setBackgroundColour(button, colorWithHexString("#35ce00"),
                                          ZQControlState::Selected);
    ZQButtonCategory::setBackgroundColour(button, ZQKitStyle::colour(ZQKitPalette::kOutline),
                                          ZQControlState::Disabled);
    ZQButtonCategory::setImage(button, drawnIcon('o', Qt::white), ZQControlState::Normal);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    // Normal needs no call and falls to the default branch. setDown() gives the pressed look
    // without emitting a click.
    switch (states[column].second) {
      case ZQControlState::Highlighted: button->setDown(true); break;
      case ZQControlState::Selected: button->setChecked(true); break;
      case ZQControlState::Disabled: button->setEnabled(false); break;
      default: break;
    }
    auto *caption = new QLabel(tr8(states[column].first));
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(button, 0, column, Qt::AlignCenter);
    grid->addWidget(caption, 1, column, Qt::AlignCenter);
  }
  content->addLayout(grid);
  content->addStretch(1);
  return root;
}

QWidget *placeholderTextViewShot() {
  QVBoxLayout *content;
  QWidget *root = page("共享设备", &content);
  // Two views that differ only in their text: the first is empty and shows the placeholder, the
  // second has text in its place.
  for (bool filled : {false, true}) {
    auto *view = new ZQTextView;
    view->setFixedHeight(120);
    view->setBorderColor(ZQKitStyle::colour(ZQKitPalette::kOutline));
    view->setBorderWidth(1);
    view->setCornerRadius(6);
    view->setPlaceholder(tr8("请输入要共享的用户账号"));
    if (filled) view->setText(tr8("张三的摄像机账号\nli.si@example.com"));
    content->addWidget(view);
  }
  content->addStretch(1);
  return root;
}

// The single-choice list: four rows, the second chosen.
class ChoiceList : public platform::ui::TableViewDataSource {
 public:
  int numberOfRowsInSection(platform::ui::TableView *, int) override { return 4; }
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override {
    static const char *const kTitles[] = {"自动", "主码流", "子码流", "第三码流"};
    // The cast is unchecked. It holds because selectedCellShot() registers this identifier with a
    // factory that makes just this type of cell.
    auto *cell = static_cast<UISelectedTableViewCell *>(
        table->dequeueReusableCell(UISelectedTableViewCell::kReuseIdentifier));
    // The remainder keeps the index inside the four titles. A fifth title needs both this 4 and
    // the row count changed.
    cell->titleLable()->setText(tr8(kTitles[indexPath.row % 4]));
    cell->setIndexPath(indexPath);
    // Set for each row, to true or false, because a reused cell may still carry the mark of its
    // former row.
    cell->showButton()->setChecked(indexPath.row == 1);
    return cell;
  }
};

QWidget *selectedCellShot() {
  QVBoxLayout *content;
  QWidget *root = page("码流选择", &content);
  // The list runs edge to edge; the heading keeps its inset.
  content->setContentsMargins(0, 16, 0, 0);
  // Item 0 is the heading that page() added. The layout has just lost its side margins, so the
  // heading gets its 16 pixels back by itself.
  content->itemAt(0)->widget()->setContentsMargins(16, 0, 0, 0);
  auto *table = new platform::ui::TableView;
  // Static because the table is handed a pointer to it and is used after this function returns. A
  // plain local would be gone by then. The list has no state, so sharing it between runs does no
  // harm.
  static ChoiceList rows;
  // The cell type is registered before the data source is set, so it is known by the time the
  // table first asks for a row.
  table->registerCell(UISelectedTableViewCell::kReuseIdentifier,
                      [] { return new UISelectedTableViewCell; });
  table->setDataSource(&rows);
  ZQTableCategory::setExtraCellLineHidden(table);
  // The stretch gives the list the rest of the page's height, so there is no addStretch() here as
  // on the other pages.
  content->addWidget(table, 1);
  return root;
}

QWidget *switchShot() {
  QVBoxLayout *content;
  QWidget *root = page("报警输出", &content);
  for (bool on : {true, false}) {
    auto *row = new QWidget;
    row->setAutoFillBackground(true);
    row->setPalette(QPalette(Qt::white));
    auto *layout = new QHBoxLayout(row);
    // The label takes the spare width, which pushes the switch to the right end of the row.
    layout->addWidget(new QLabel(tr8(on ? "报警输出 1" : "报警输出 2")), 1);
    auto *control = new ZQBaseSwitch;
    // Pinned to its preferred size, so that the layout can't stretch the switch.
    control->setFixedSize(control->sizeHint());
    control->setOn(on);
    layout->addWidget(control);
    content->addWidget(row);
  }
  content->addStretch(1);
  return root;
}

QWidget *navigationButtonsShot() {
  QVBoxLayout *content;
  QWidget *root = page("导航按钮", &content);
  // The first bar is at rest; in the second the back button is held down, while the menu button
  // stays as it was.
  for (bool held : {false, true}) {
    auto *bar = new QWidget;
    bar->setFixedHeight(44);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, themeColorWithName("navigation.backgroundcolor.portrait"));
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: adding the buttons to the layout below gives them to the bar. The
    // layout then places them, so their size is fixed again after this.
    auto *back = new ZQBaseNavigationBackButton(QRect(0, 0, 44, 44), nullptr);
    auto *menu = new ZQBaseNavigationMenuButton(QRect(0, 0, 44, 44), nullptr);
    ZQButtonCategory::setImage(back, drawnIcon('<', Qt::white), ZQControlState::Normal);
    ZQButtonCategory::setImage(menu, drawnIcon('=', Qt::white), ZQControlState::Normal);
    for (QPushButton *b : {static_cast<QPushButton *>(back), static_cast<QPushButton *>(menu)})
      b->setFixedSize(44, 44);
    auto *title = new QLabel(tr8(held ? "返回按钮按下" : "设备列表"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(back);
    layout->addWidget(title, 1);
    layout->addWidget(menu);
    if (held) back->setDown(true);
    content->addWidget(bar);
  }
  content->addStretch(1);
  return root;
}

// A screen laid out with keys, translated by the load hook.
class LocalisedScreen : public platform::ui::ViewController {
 protected:
  void viewDidLoad() override {
    setAutoFillBackground(true);
    setPalette(QPalette(ZQKitStyle::colour(ZQKitPalette::kGroundLight)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(tr8("添加设备"));
    QFont font = title->font();
    font.setPixelSize(17);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(tr8("设备序列号")));
    auto *serial = new QLineEdit;
    serial->setPlaceholderText(tr8("请输入设备序列号"));
    layout->addWidget(serial);
    // This text has no entry in the table that localisedScreenShot() sets, so the picture also
    // shows what happens to a line without a translation.
    layout->addWidget(new QLabel(tr8("这一行没有翻译")));
    auto *tabs = new QTabBar;
    tabs->addTab(tr8("主码流"));
    tabs->addTab(tr8("子码流"));
    layout->addWidget(tabs);
    auto *segments = new QHBoxLayout;
    // The group is not a widget and no layout adopts it, so it needs the screen as its parent. It
    // is exclusive by default, so the two segments can't both be checked.
    auto *group = new QButtonGroup(this);
    for (const char *key : {"局域网", "云端"}) {
      auto *segment = new QPushButton(tr8(key));
      segment->setCheckable(true);
      group->addButton(segment);
      segments->addWidget(segment);
    }
    group->buttons().first()->setChecked(true);
    layout->addLayout(segments);
    layout->addWidget(new QPushButton(tr8("确定")));
    layout->addStretch(1);
  }
};

// Order matters here: the current languages are saved, English and its table are set, the hook is
// installed, and only then is the screen loaded. The keys in the table must match the texts in
// viewDidLoad() character for character.
QWidget *localisedScreenShot() {
  const std::vector<std::string> languages = platform::Localizer::preferredLanguages();
  platform::Localizer::setPreferredLanguages({"en"});
  platform::Localizer::setStringTable("en", {{"添加设备", "Add a device"},
                                             {"设备序列号", "Serial number"},
                                             {"请输入设备序列号", "Enter the serial number"},
                                             {"主码流", "Main stream"},
                                             {"子码流", "Sub stream"},
                                             {"局域网", "LAN"},
                                             {"云端", "Cloud"},
                                             {"确定", "OK"}});
  installScreenTextLocalisation();
  auto *screen = new LocalisedScreen;
  // Loading is forced while the table is still in place. If it were left until the screen is
  // shown, the table would already be cleared and the texts would stay as keys.
  screen->loadViewIfNeeded();  // translated here, once
  // The table was for this screen only.
  platform::Localizer::clearStringTables();
  // The setting is shared by the whole process, so without this the shots built later would also
  // run with English preferred.
  platform::Localizer::setPreferredLanguages(languages);
  return screen;
}

}  // namespace

// Five of the shots give their own height, just enough for their few controls; the translated
// screen gives no size.
void registerCategoryShots() {
  ShotRegistry::add(Shot{"kit.buttons", buttonsShot, QSize(390, 200)});
  ShotRegistry::add(Shot{"kit.placeholder-text-view", placeholderTextViewShot, QSize(390, 340)});
  ShotRegistry::add(Shot{"kit.selected-cell", selectedCellShot, QSize(390, 260)});
  ShotRegistry::add(Shot{"kit.switch", switchShot, QSize(390, 200)});
  ShotRegistry::add(Shot{"kit.navigation-buttons", navigationButtonsShot, QSize(390, 180)});
  ShotRegistry::add(Shot{"kit.localised-screen", localisedScreenShot});
}
