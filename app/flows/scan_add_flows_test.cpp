// Adding a device by its QR code as a person does it in the program: the
// add page's QR entry opens the scanner straight away (the folder of
// pictures given with --scan-frames is the machine's camera), which reads
// the sticker's code and leads to the quick-add form holding it; or the
// scanner's picture button opens the file dialog, where the person types
// the path of a picture of the code and presses Enter. On a computer
// without a camera the scanner opens all the same, says so over its frame
// and offers the picture choice there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/flows/flow_app.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/application.h"
#include "testsupport/peer_process.h"

namespace scan_add_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;

// The code on the sticker (tools/qr_fixtures.py's qr_add_code.png).
const QString kStickerCode = "TVX8A3F0C21B7D4QR2WLM9PZK";

class ScanAddFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string folder = (fs::temp_directory_path() / "scan_add_flow.XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    if (testsupport::runToEnd({"/usr/bin/python3",
                               std::string(TALVEX_SOURCE_DIR) + "/tools/qr_fixtures.py",
                               folder + "/pictures"}) == 0)
      root_ = folder;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  void SetUp() override { ASSERT_FALSE(root_.empty()) << "tools/qr_fixtures.py drew nothing"; }

  static fs::path picture(const std::string &name) { return fs::path(root_) / "pictures" / name; }
  // The camera: a folder holding copies of these pictures.
  static std::string camera(const std::string &name, const std::vector<std::string> &pictures) {
    const fs::path folder = fs::path(root_) / name;
    fs::create_directories(folder);
    for (const std::string &p : pictures)
      fs::copy_file(picture(p), folder / p, fs::copy_options::overwrite_existing);
    return folder.string();
  }
  static FlowOptions withCamera(const std::string &folder) {
    FlowOptions options;
    options.consented = true;
    options.args = {"--scan-frames", folder};
    return options;
  }
  // The desktop user's home, with these pictures in its Pictures folder.
  static std::string userHome(const std::vector<std::string> &pictures) {
    const fs::path home = fs::path(root_) / "user";
    fs::create_directories(home / "Pictures");
    for (const std::string &p : pictures)
      fs::copy_file(picture(p), home / "Pictures" / p, fs::copy_options::overwrite_existing);
    return home.string();
  }

  static inline std::string root_;
};

// The text field of the row labelled `label` (level with the label, below
// or right of it, nearest).
QLineEdit *fieldWidgetUnder(FlowApp &app, const QString &label) {
  QWidget *top = app.window();
  for (const appflow::Seen &v : app.seen()) {
    if (v.text != label) continue;
    QLineEdit *best = nullptr;
    int nearest = 1 << 30;
    for (QLineEdit *e : top->findChildren<QLineEdit *>()) {
      if (!e->isVisible() || e->visibleRegion().isEmpty()) continue;
      const QRect r(e->mapTo(top, QPoint(0, 0)), e->size());
      const int gap = r.top() - v.rect.top();
      if (gap < 0 || gap >= nearest) continue;
      nearest = gap;
      best = e;
    }
    if (best) return best;
  }
  return nullptr;
}

QString fieldUnder(FlowApp &app, const QString &label) {
  QLineEdit *field = fieldWidgetUnder(app, label);
  return field ? field->text() : "<no field " + label + ">";
}

// Empties that field as a person does: a click in it, select all, delete.
bool clearFieldUnder(FlowApp &app, const QString &label) {
  QLineEdit *field = fieldWidgetUnder(app, label);
  if (!field) return false;
  app.clickAt(appflow::centreIn(field, app.window()));
  app.key(Qt::Key_A, Qt::ControlModifier);
  app.key(Qt::Key_Delete);
  return field->text().isEmpty();
}

// The add page, from the launch's no-device prompt.
void openAddPage(FlowApp &app) {
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("免注册添加设备")) << app.screenText();
}

// The scanner's window: no permission box in the way.
void expectNoPermissionBox(FlowApp &app) {
  EXPECT_FALSE(app.shows("相机访问授权")) << app.screenText();
  EXPECT_FALSE(app.shows("系统设置")) << app.screenText();
}

QWidget *visibleNamed(FlowApp &app, const char *name) {
  for (QWidget *w : app.window()->findChildren<QWidget *>(name))
    if (w->isVisible() && !w->visibleRegion().isEmpty()) return w;
  return nullptr;
}

// The file dialog the picture button opens runs its own loop: this drives
// it from inside, as the person at it does, once it is up: the picture's
// path typed into its file name field and Enter.
void answerFileDialog(FlowApp &app, const QString &folder, const QString &path,
                      std::string *answered) {
  *answered = "the file dialog never opened";
  QTimer::singleShot(0, [&app, folder, path, answered] {
    QFileDialog *dialog = app.waitForFileDialog();
    if (!dialog) return;
    app.shot("the file dialog");
    // It speaks the app's words, not Qt's English.
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
      if (label->isVisible()) labels << label->text();
    if (!labels.contains("文件类型：") || labels.contains("Files of type:")) {
      *answered = FlowApp::rejectFileDialog(
          dialog, "the dialog's labels are in English: " + labels.join(" | ").toStdString());
      return;
    }
    // Its title names the app, as the app's other dialogs do (told once the
    // dialog is answered, so that it does not stay open).
    const QString appName = QString::fromStdString(platform::Application::displayName());
    const std::string titleFault = dialog->windowTitle().contains(appName)
                                       ? ""
                                       : "the dialog is titled \"" +
                                             dialog->windowTitle().toStdString() + "\", not " +
                                             appName.toStdString();
    if (dialog->directory().absolutePath() != folder) {
      *answered = FlowApp::rejectFileDialog(
          dialog, "the dialog opens in " + dialog->directory().absolutePath().toStdString());
      return;
    }
    const std::string typed = app.answerFileDialog(dialog, path);
    *answered = typed.empty() ? titleFault : typed;
  });
}

}  // namespace scan_add_flow

using namespace scan_add_flow;

TEST_F(ScanAddFlow, TheScannerReadsTheStickerAndOpensTheQuickAddWithItsCode) {
  // The first picture's code lies outside the scanning frame; the next is
  // the sticker.
  FlowApp app("the scanner reads the sticker",
              withCamera(camera("sticker", {"qr_corner.png", "qr_add_code.png"})));
  openAddPage(app);
  app.shot("the add page");
  ASSERT_TRUE(app.click("免注册添加设备"));
  ASSERT_TRUE(app.waitFor("免注册添加", 20)) << app.screenText();
  ASSERT_TRUE(app.waitFor("注册码", 10)) << app.screenText();
  expectNoPermissionBox(app);
  EXPECT_EQ(fieldUnder(app, "注册码"), kStickerCode) << app.screenText();
  app.shot("the quick add with the sticker's code");

  // The form's own scan button goes back to the scanner, which reads the
  // sticker again into the form.
  ASSERT_TRUE(clearFieldUnder(app, "注册码")) << app.screenText();
  ASSERT_TRUE(app.click("扫一扫"));
  ASSERT_TRUE(app.waitUntil([&] { return fieldUnder(app, "注册码") == kStickerCode; }, 20))
      << app.screenText();
  expectNoPermissionBox(app);
  app.shot("scanned again from the form");
}

TEST_F(ScanAddFlow, APictureFileOfTheCodeIsReadThroughTheFileDialog) {
  // A camera that sees no code inside its frame.
  const std::string home = userHome({"off_code39.png", "qr_add_code.png"});
  FlowOptions options = withCamera(camera("nothing", {"qr_corner.png"}));
  options.env = {"HOME=" + home, "XDG_CONFIG_HOME"};
  FlowApp app("a picture file of the code", options);
  // The dialog opens in the user's pictures: the name is enough.
  const QString pictures = QString::fromStdString(home + "/Pictures");
  openAddPage(app);
  ASSERT_TRUE(app.click("免注册添加设备"));
  ASSERT_TRUE(app.waitUntil([&] { return visibleNamed(app, "albumButton"); }, 20))
      << app.screenText();
  expectNoPermissionBox(app);
  // The scanner's first opening shows where the code is found.
  ASSERT_TRUE(app.waitFor("请扫描设备机身二维码或登录设备扫描", 10)) << app.screenText();
  app.shot("the scanner's guide");
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("我知道了", 5)) << app.screenText();
  app.shot("the scanner");

  // A picture without a code the scanner reads: it says so and scans on.
  std::string answered;
  answerFileDialog(app, pictures, "off_code39.png", &answered);
  app.clickAt(appflow::centreIn(visibleNamed(app, "albumButton"), app.window()));
  ASSERT_EQ(answered, "");
  EXPECT_TRUE(app.waitFor("二维码格式不正确", 30)) << app.screenText();
  app.shot("no code in the picture");
  ASSERT_TRUE(visibleNamed(app, "albumButton"));

  answerFileDialog(app, pictures, "qr_add_code.png", &answered);
  app.clickAt(appflow::centreIn(visibleNamed(app, "albumButton"), app.window()));
  ASSERT_EQ(answered, "");
  ASSERT_TRUE(app.waitFor("注册码", 10)) << app.screenText();
  EXPECT_EQ(fieldUnder(app, "注册码"), kStickerCode) << app.screenText();
  app.shot("the quick add with the picture's code");
}

TEST_F(ScanAddFlow, WithoutACameraTheScannerOpensOnItsPictureChoice) {
  // No --scan-frames: the scanner has no camera of its own.
  const std::string home = userHome({"qr_add_code.png"});
  FlowOptions options;
  options.consented = true;
  options.env = {"HOME=" + home, "XDG_CONFIG_HOME"};
  FlowApp app("the scanner without a camera", options);
  const QString pictures = QString::fromStdString(home + "/Pictures");
  openAddPage(app);
  ASSERT_TRUE(app.click("免注册添加设备"));
  // No camera to ask for: the scanner, not a permission box.
  ASSERT_TRUE(app.waitFor("请扫描设备机身二维码或登录设备扫描", 20)) << app.screenText();
  expectNoPermissionBox(app);
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("我知道了", 5)) << app.screenText();
  ASSERT_TRUE(app.waitFor("这台电脑没有可用于扫码的摄像头，请选择二维码图片", 10))
      << app.screenText();
  app.shot("the scanner without a camera");

  std::string answered;
  answerFileDialog(app, pictures, "qr_add_code.png", &answered);
  ASSERT_TRUE(app.click("选择图片")) << app.screenText();
  ASSERT_EQ(answered, "");
  ASSERT_TRUE(app.waitFor("注册码", 10)) << app.screenText();
  EXPECT_EQ(fieldUnder(app, "注册码"), kStickerCode) << app.screenText();
  app.shot("the quick add with the chosen picture's code");
}
