/*
 * Shows the help text of one question type in a read-only text view, with a button under it for
 * the types that call for one. viewWillAppear makes both widgets through setFrameWithIsLand, and
 * later layout passes go through the same method to place them again. The type therefore has to
 * arrive through openWith before the first appearance: the text is taken from it once, while the
 * button's visibility is worked out from it at each pass.
 */
#include "app/wifi/screens/zq_wifi_question_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QTextBlockFormat>
#include <QTextCursor>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// ZQWifiQuestionPage::answer puts the wording together from keys and knows nothing of Qt, so the
// lambda lends it the localized texts as std::string.
QString questionAnswer(uint64_t type) {
  return QString::fromStdString(ZQWifiQuestionPage::answer(
      type, [](const std::string &key) { return localizedText(key.c_str()).toStdString(); }));
}

}  // namespace

ZQWifiQuestionViewController::ZQWifiQuestionViewController(QWidget *parent)
    : ZQWiFiOlderFlowPage(parent) {
  setIdentifier("ZQWifiQuestionViewController");
}

QString ZQWifiQuestionViewController::devAbnormalAnwser() {
  return questionAnswer(ZQWifiQuestionPage::kDevAbnormal);
}
QString ZQWifiQuestionViewController::unfindWiFiAnwser() {
  return questionAnswer(ZQWifiQuestionPage::kUnfindWiFi);
}
QString ZQWifiQuestionViewController::scanFailedAnwser() {
  return questionAnswer(ZQWifiQuestionPage::kScanFailed);
}
QString ZQWifiQuestionViewController::autoAddFailedAnwser() {
  return questionAnswer(ZQWifiQuestionPage::kAutoAddFailed);
}

void ZQWifiQuestionViewController::initViews() {
  ZQWiFiOlderFlowPage::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQWifiQuestionViewController { background: $white; }"));
  // A modal page: its one bar button, at the left, closes it.
  installPageBar("常见问题", true, false);
  QPushButton *close = navigationBar()->backButton;
  close->setObjectName("closeButton");
  // The bar's back button serves as the close button; without clearing its icon the arrow would
  // stand beside the title.
  close->setIcon(QIcon());
  close->setText(localizedText("关闭"));
  zqSetRole(close, "onBarText");
}

void ZQWifiQuestionViewController::viewWillAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewWillAppear(animated);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

void ZQWifiQuestionViewController::viewDidLayoutSubviews() {
  ZQWiFiOlderFlowPage::viewDidLayoutSubviews();
  // Passes that come before the first appearance stop here, so a resize cannot make the text too
  // early.
  if (!questionAnwserView) return;
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

void ZQWifiQuestionViewController::makeElements() {
  questionAnwserView = new QTextEdit(this);
  questionAnwserView->setObjectName("questionAnwserView");
  questionAnwserView->setReadOnly(true);
  questionAnwserView->setFrameShape(QFrame::NoFrame);
  questionAnwserView->setFont(systemFontOfSize(14));
  zqSetRole(questionAnwserView, "listTextClear");
  questionAnwserView->setPlainText(questionAnswer(questionViewType_));
  // Block formats belong to the paragraphs that exist, so the spacing is merged after
  // setPlainText. LineDistanceHeight adds 10 to the natural line height instead of replacing it.
  QTextCursor all(questionAnwserView->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat spacing;
  spacing.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
  spacing.setAlignment(Qt::AlignLeft);
  all.mergeBlockFormat(spacing);
  // Qt leaves a child hidden when it is made after its parent became visible, hence the explicit
  // show.
  questionAnwserView->show();

  recoverButton = new QPushButton(localizedText("我已恢复出厂设置"), this);
  recoverButton->setObjectName("recoverButton");
  recoverButton->setCursor(Qt::PointingHandCursor);
  recoverButton->setFont(systemFontOfSize(16));
  zqWiFiOutlinedButton(recoverButton, 16, ZQKitStyle::hex(ZQKitPalette::kWhite));
  connect(recoverButton, &QPushButton::clicked, this, [this] { onRecoverBtnClick(); });
  recoverButton->show();
}

void ZQWifiQuestionViewController::setFrameWithIsLand(bool landscape) {
  // Both widgets are made together, so the text view alone tells whether they exist.
  if (!questionAnwserView) makeElements();
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  // The caller's orientation wins over the one just measured; the sizes stay the measured ones.
  m.isLand = landscape;
  const ZQWifiQuestionFrames f = zqWifiQuestionFrames(m);
  setBarMetrics(f.navigationHeight, f.leftBarButtonLeft, f.leftBarButtonLeft);
  recoverButton->setGeometry(zqWiFiRect(f.recoverButton));
  questionAnwserView->setGeometry(zqWiFiRect(f.answerView));
  // Comes after makeElements, which shows the button for all types.
  recoverButton->setHidden(!ZQWifiQuestionPage::showsRecoverButton(questionViewType_));
}

void ZQWifiQuestionViewController::onCloseVC() { dismissViewControllerAnimated(true); }

void ZQWifiQuestionViewController::onRecoverBtnClick() { dismissViewControllerAnimated(true); }
