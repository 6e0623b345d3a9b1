// The screens a person reaches off the device list, in a wide window (a
// netbook's 1024x600) and a tall one (a rotated monitor's or a tablet's
// 768x1024), on a simulated recorder that recognises faces: the list's bar
// in the theme's colour, the device's action sheet with every row whole
// down to 删除, the person form with its rows, the camera's photo cropped
// at the window's size rather than a thumbnail, the form's region list in
// Chinese where a search for 中国 finds China, the alarm outputs under the
// themed bar rather than live view's dark one (the recorder's output on a
// channel it does not list under its own header), and the cloud login's
// region list with its calling codes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace landscape_layouts_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// Every text of the window whole and apart.
void expectWhole(FlowApp &app, const std::string &where) {
  const std::vector<appflow::Seen> seen = app.seen();
  EXPECT_EQ(appflow::textsCutOff(seen, app.window()), "") << where << ": texts cut off";
  EXPECT_EQ(appflow::textsOverlapping(seen, app.window()), "")
      << where << ": texts over each other";
}

// The colour of the screen's top bar where it holds no text: left of the
// middle, half way between the back button and the title.
QColor barColour(FlowApp &app) {
  const QImage image = app.window()->grab().toImage();
  return image.pixelColor(app.window()->width() / 4, 12);
}

// Near the theme's blue bar (#1b86fc), not live view's black gradient.
::testing::AssertionResult themedBar(const QColor &c) {
  const QColor theme("#1b86fc");
  const int d = std::abs(c.red() - theme.red()) + std::abs(c.green() - theme.green()) +
                std::abs(c.blue() - theme.blue());
  if (d <= 30) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the bar is " << c.name().toStdString();
}

// A 4:3 picture of a face (a skin-coloured oval) on green, as PNG bytes.
std::string cameraPicture() {
  QImage picture(640, 480, QImage::Format_RGB32);
  picture.fill(QColor(0, 200, 0));
  {
    QPainter p(&picture);
    p.setBrush(QColor(230, 190, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(220, 90, 200, 280));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Where the window draws the camera's green ground (dimmed or not).
QRect greenDrawn(FlowApp &app) {
  const QImage image = app.window()->grab().toImage();
  QRect found;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (c.green() > 60 && c.green() > 2 * c.red() + 30 && c.green() > 2 * c.blue() + 30)
        found |= QRect(x, y, 2, 2);
    }
  return found;
}

// The region list's rows the window shows, top to bottom: each name with
// its calling code where the row shows one.
std::string regionRows(FlowApp &app) {
  std::vector<std::pair<int, std::string>> rows;
  const std::vector<appflow::Seen> seen = app.seen();
  for (const appflow::Seen &name : seen) {
    if (name.widget->objectName() != "nameLabel") continue;
    std::string row = name.text.toStdString();
    for (const appflow::Seen &phone : seen)
      if (phone.widget->objectName() == "phoneLabel" &&
          phone.widget->parentWidget() == name.widget->parentWidget())
        row += " " + phone.text.toStdString();
    rows.push_back({name.rect.top(), row});
  }
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (const auto &row : rows) out += row.second + "; ";
  return out;
}

// The open region list searched for 中国.
void searchChina(FlowApp &app, const std::string &where, const std::string &expected) {
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QLineEdit", "searchTextField"); }, 10))
      << app.screenText();
  app.pump(0.5);
  appflow::shotWhole(app, where);
  EXPECT_TRUE(app.shows("阿富汗")) << app.screenText();
  EXPECT_FALSE(app.shows("Afghanistan")) << app.screenText();
  // The rows alike: a calling code on every one, or on none.
  const std::string rows = regionRows(app);
  size_t total = 0, withCode = 0;
  for (size_t at = rows.find("; "); at != std::string::npos; at = rows.find("; ", at + 2)) ++total;
  for (size_t at = rows.find(" +"); at != std::string::npos; at = rows.find(" +", at + 2))
    ++withCode;
  EXPECT_TRUE(withCode == 0 || withCode == total) << where << ": " << rows;
  expectWhole(app, where);
  ASSERT_TRUE(app.clickIcon("QLineEdit", "searchTextField"));
  app.type("中国");
  app.pump(0.5);
  appflow::shotWhole(app, where + " searched for 中国");
  EXPECT_FALSE(app.shows("未搜索到结果")) << app.screenText();
  EXPECT_EQ(regionRows(app), expected) << where;
  expectWhole(app, where + " searched for 中国");
}

// How many of the person form's rows show whole in the window.
int formRowsShown(FlowApp &app) {
  int shown = 0;
  const QRect window = app.window()->rect();
  for (const appflow::Seen &v : app.seen())
    for (const char *row : {"姓名", "性别", "证件类型", "证件号", "国家或地区", "省份", "城市"})
      if (v.text == row && window.contains(v.rect)) ++shown;
  return shown;
}

// The device's action sheet, every row settled.
::testing::AssertionResult openActions(FlowApp &app) {
  if (!app.clickIcon("QPushButton", "dmMoreButton"))
    return ::testing::AssertionFailure() << "no more button: " << app.screenText();
  if (!appflow::settled(app, "删除"))
    return ::testing::AssertionFailure() << "no sheet: " << app.screenText();
  return ::testing::AssertionSuccess();
}

TEST(LandscapeLayoutsFlow, TheDeviceSheetPersonFormCropAndRegionListsFitAWideAndATallWindow) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  // A recorder that recognises faces: its sheet has a row more.
  sim.config(R"({"family_state":{"system":{"channels":1,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}},
    "routes":{"GET /ZEZE/V1.0/System/IntegrationInfo":{"json":{"Response":{"ResponseCode":0,
      "StatusCode":0,"StatusString":"OK","Data":{"SupportFaceRecognition":1,
      "SDKInfoList":[{"Type":"SDK3","Version":"2.0.0"}]}}}}}})");
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port),
                  "--user",       "admin",
                  "--window",     "1024x600"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  // The desktop's camera: the picture file it sees.
  options.files = {{"Documents/CameraPictures/back.png", cameraPicture()}};
  FlowApp app("landscape and tablet layouts", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();

  for (const QSize size : {QSize(1024, 600), QSize(768, 1024)}) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    // The window's edge dragged to the shape (the flows' X server has no
    // window manager to drag it by).
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    app.pump(0.5);

    // The device list under the theme's bar.
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
    appflow::shotWhole(app, "the device list" + at);
    EXPECT_TRUE(themedBar(barColour(app))) << "the device list" << at;
    expectWhole(app, "the device list" + at);

    // The device's action sheet, its last rows whole.
    ASSERT_TRUE(openActions(app));
    appflow::shotWhole(app, "the action sheet" + at);
    EXPECT_TRUE(appflow::settled(app, "人脸导入", 10)) << app.screenText();
    expectWhole(app, "the action sheet" + at);

    // The person form of a face library.
    ASSERT_TRUE(app.click("人脸导入")) << app.screenText();
    ASSERT_TRUE(app.waitFor("Staff", 15)) << app.screenText();
    ASSERT_TRUE(app.click("Staff")) << app.screenText();
    ASSERT_TRUE(app.waitFor("点击添加人脸照片", 15)) << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the person form" + at);
    EXPECT_GE(formRowsShown(app), 6) << app.screenText();
    expectWhole(app, "the person form" + at);

    // A photo from the camera, to crop at the window's size.
    ASSERT_TRUE(app.clickNamed("cameraButton")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "shotButton"); }, 15))
        << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the face camera" + at);
    ASSERT_TRUE(app.clickNamed("shotButton")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "sureButton"); }, 15))
        << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the photo to crop" + at);
    const QRect photo = greenDrawn(app);
    EXPECT_GE(std::max(photo.height() * 10 / size.height(), photo.width() * 10 / size.width()), 8)
        << "the photo is drawn " << photo.width() << "x" << photo.height();
    ASSERT_TRUE(app.clickNamed("sureButton")) << app.screenText();
    ASSERT_TRUE(app.waitFor("国家或地区", 15)) << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the person form with the photo" + at);

    // The form's region, chosen from the list in Chinese.
    ASSERT_TRUE(app.clickNamed("countryButton")) << app.screenText();
    searchChina(app, "the person's region list" + at,
                "中国; 中国澳门特别行政区; 中国香港特别行政区; ");
    ASSERT_TRUE(app.click("中国")) << app.screenText();
    ASSERT_TRUE(app.waitFor("国家或地区", 10)) << app.screenText();
    app.pump(0.5);
    EXPECT_TRUE(app.shows("中国")) << app.screenText();
    appflow::shotWhole(app, "the person form in 中国" + at);
    expectWhole(app, "the person form in 中国" + at);
    ASSERT_TRUE(app.click("‹"));
    ASSERT_TRUE(app.waitFor("返回将不保留信息，是否返回？", 10)) << app.screenText();
    ASSERT_TRUE(app.click("是"));
    ASSERT_TRUE(app.waitFor("请选择要导入的库", 10)) << app.screenText();
    ASSERT_TRUE(app.click("‹"));
    ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();

    // The alarm outputs, a plain list, under the same bar.
    ASSERT_TRUE(openActions(app));
    ASSERT_TRUE(app.click("告警输出")) << app.screenText();
    ASSERT_TRUE(app.waitGone("共1台，在线1台", 15)) << app.screenText();
    app.pump(1);
    appflow::shotWhole(app, "the alarm outputs" + at);
    EXPECT_TRUE(themedBar(barColour(app))) << "the alarm outputs" << at;
    expectWhole(app, "the alarm outputs" + at);
    // The recorder's one output is on a channel its channel list lacks: it
    // shows under the recorder's own header rather than not at all.
    EXPECT_TRUE(app.clickNamed("alarmOutHeaderView")) << "no section" << at << app.screenText();
    EXPECT_TRUE(app.waitFor("告警输出1", 10)) << "the alarm outputs" << at << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the alarm outputs unfolded" + at);
    expectWhole(app, "the alarm outputs unfolded" + at);
    ASSERT_TRUE(app.click("‹"));
    ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();

    // The cloud login's region list, international phone login.
    ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton"));
    ASSERT_TRUE(appflow::settled(app, "设备管理")) << app.screenText();
    ASSERT_TRUE(app.clickNamed("p2pAccountBtn")) << app.screenText();
    ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "areaButton"); }, 10))
        << app.screenText();
    app.pump(0.5);
    ASSERT_TRUE(app.clickNamed("areaButton")) << app.screenText();
    ASSERT_TRUE(app.waitFor("国际服务区", 10)) << app.screenText();
    ASSERT_TRUE(app.click("国际服务区"));
    ASSERT_TRUE(app.waitFor("手机", 10)) << app.screenText();
    ASSERT_TRUE(app.click("手机"));
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "countryButton"); }, 10))
        << app.screenText();
    app.pump(0.5);
    appflow::shotWhole(app, "the international login by phone" + at);
    expectWhole(app, "the international login by phone" + at);
    ASSERT_TRUE(app.clickNamed("countryButton"));
    searchChina(app, "the login's region list" + at,
                "中国 +86; 中国澳门特别行政区 +853; 中国香港特别行政区 +852; ");
    ASSERT_TRUE(app.clickNamed("closeButton")) << app.screenText();
    ASSERT_TRUE(app.waitFor("忘记密码", 10)) << app.screenText();
    ASSERT_TRUE(app.click("‹"));
    ASSERT_TRUE(app.waitGone("忘记密码", 10)) << app.screenText();
  }
}

}  // namespace landscape_layouts_flow
