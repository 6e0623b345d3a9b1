/*
 * Puts the hint text into a read-only text view once, in the constructor, and leaves its placing
 * to the two layout overrides. Both compute the same layout from the current metrics and width:
 * one takes the text view's frame, the other the content height. A relayout therefore changes no
 * text, font or spacing.
 */
#include "app/wifi/screens/zq_wifi_add_dev_question_view.h"

#include <QTextBlockFormat>
#include <QTextCursor>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

ZQWiFiAddDevQuestionView::ZQWiFiAddDevQuestionView(QWidget *parent)
    : ZQWiFiAddDevBaseView(parent), remindTextView_(new QTextEdit) {
  remindTextView_->setObjectName("remindTextView");
  remindTextView_->setReadOnly(true);
  remindTextView_->setFrameShape(QFrame::NoFrame);
  remindTextView_->setStyleSheet(
      ZQKitStyle::sheet("QTextEdit{background:$background;color:$listText;}"));
  QFont font = remindTextView_->font();
  font.setPixelSize(ZQKitPalette::kDetailSize);
  remindTextView_->document()->setDefaultFont(font);
  // The text goes in before the cursor selects the document, because the block format is merged
  // into the blocks present at that moment.
  remindTextView_->setPlainText(questionAnswer());
  // Ten points between the lines of every hint.
  QTextCursor all(remindTextView_->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat spacing;
  spacing.setAlignment(Qt::AlignLeft);
  // LineDistanceHeight adds to the font's own line height instead of replacing it.
  spacing.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
  spacing.setBottomMargin(10);
  all.mergeBlockFormat(spacing);
  QPalette pal = remindTextView_->palette();
  pal.setColor(QPalette::Text, ZQKitStyle::colour(ZQKitPalette::kListText));
  remindTextView_->setPalette(pal);
  remindTextView_->setParent(contentView());
}

ZQWiFiAddDevQuestionView *ZQWiFiAddDevQuestionView::wifiQuestionView() {
  return new ZQWiFiAddDevQuestionView;
}

QString ZQWiFiAddDevQuestionView::questionAnswer() {
  // One arg() call fills the four places in a single pass, so a percent sign and digit inside a
  // hint are not taken for a place.
  return QString("%1\n%2\n%3\n%4")
      .arg(localizedText("WiFi添加问题诊断提示语1"), localizedText("WiFi添加问题诊断提示语2"),
           localizedText("WiFi添加问题诊断提示语3"), localizedText("WiFi添加问题诊断提示语4"));
}

void ZQWiFiAddDevQuestionView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  zqWiFiPlace(remindTextView_, zqWiFiQuestionLayout(metrics(), width()).remindTextView);
}

void ZQWiFiAddDevQuestionView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(zqWiFiQuestionLayout(metrics(), width()).contentHeight);
}
