#pragma once
// What the web page screens' tests share: the base screens' test set-up, a
// page loader over a scratch cache (pages put there are shown without a
// network), a bundle folder with help pages, pictures and PDFs made here,
// a click on a link of a text view, and the PNG of a screen when the
// environment names a folder for them (TALVEX_SHOTS_DIR).

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/shell/zq_web_page_loader.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"

class WebScreensTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("zq_web_screens." + std::to_string(getpid()) + "." + std::to_string(++counter()));
    std::filesystem::create_directories(root / "res/Html/zh-Hans");
    platform::Paths::setResourcePath((root / "res").string());
    loader = std::make_unique<ZQWebPageLoader>((root / "cache").string());
    ZQWebPageLoader::useLoader(loader.get());
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  }
  void TearDown() override {
    ZQWebPageLoader::useLoader(nullptr);
    loader.reset();
    platform::Paths::setResourcePath("");
    std::filesystem::remove_all(root);
    BaseScreensTest::TearDown();
  }

  std::string help(const std::string &name) const {
    return (root / "res/Html/zh-Hans" / name).string();
  }
  static void write(const std::string &file, const std::string &bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string png(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
  }
  // A PDF of `pages` pages, each naming its number.
  static std::string pdf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(96);
      QPainter painter(&writer);
      QFont font = painter.font();
      font.setPixelSize(32);
      painter.setFont(font);
      for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.drawText(QRect(40, 40, 600, 60), Qt::AlignLeft,
                         QString::fromUtf8("设备手册 第%1页").arg(page));
        painter.fillRect(QRect(40, 140, 400, 200), QColor("#1b86fc"));
      }
    }
    return bytes.toStdString();
  }

  // Clicks the link whose text is `text`; false when the page has none.
  static bool clickLink(QTextBrowser *view, const QString &text) {
    QTextDocument *document = view->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isAnchor() || !fragment.text().contains(text)) continue;
        QTextCursor cursor(document);
        cursor.setPosition(fragment.position() + 1);
        view->ensureCursorVisible();
        const QPoint at = view->cursorRect(cursor).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        return true;
      }
    }
    return false;
  }

  // The screen's picture as NAME.png in $TALVEX_SHOTS_DIR, when it is set.
  static void saveShot(QWidget *widget, const std::string &name) {
    const char *dir = std::getenv("TALVEX_SHOTS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    widget->grab().toImage().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }

  static int &counter() {
    static int n = 0;
    return n;
  }

  std::filesystem::path root;
  std::unique_ptr<ZQWebPageLoader> loader;
};
