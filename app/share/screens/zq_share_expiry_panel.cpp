/*
 * Passes each tap and each answer of the picker to the model first and then tells the host, which
 * is expected to call refresh() so that the row and the picker show the model again. The panel
 * keeps no expiry of its own. Both build steps must come before refresh(), which uses the field
 * and the picker without a null check.
 */
#include "app/share/screens/zq_share_expiry_panel.h"

#include <algorithm>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_share_device_view_parts.h"
#include "app/share/zq_share_device_model.h"

using namespace zqshareui;

ZQShareExpiryPanel::ZQShareExpiryPanel(QWidget *screen, ZQShareDeviceModel &model,
                                       std::unique_ptr<Host> host)
    : screen_(screen), model_(model), host_(std::move(host)) {}

// The null check covers a panel destroyed before buildPicker(). A delegate left in place would let
// the picker call into a destroyed object.
ZQShareExpiryPanel::~ZQShareExpiryPanel() {
  // The picker is the screen's child and outlives the panel by a moment.
  if (datePickerView) datePickerView->setDelegate(nullptr);
}

void ZQShareExpiryPanel::buildRow(QWidget *rows) {
  auto *row = shareBox(rows, "shareExpirationTimeRow", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareLabel(row, "shareExpirationTimeTitle", localizedText("有效期"), 14,
             ZQKitStyle::hex(ZQKitPalette::kListText))
      ->setGeometry(15, 0, 120, kShareRowHeight);
  shareExpirationTimeTextField = shareField(row, "shareExpirationTimeTextField", true);
  // Made after the text field, so it lies over it and takes the clicks of the whole row.
  shareExpirationTimeCoverBtn = shareCover(row, "shareExpirationTimeCoverBtn");
  connect(shareExpirationTimeCoverBtn, &QPushButton::clicked, this,
          &ZQShareExpiryPanel::onChangeExpirationTimeButtonClick);
}

void ZQShareExpiryPanel::buildPicker() {
  datePickerView = ZQCustomPickerView::instanceView(screen_);
  datePickerView->setDelegate(this);
  datePickerView->timeArray(true);
}

void ZQShareExpiryPanel::refresh() {
  shareExpirationTimeTextField->setText(QString::fromStdString(model_.expiryText()));
  datePickerView->setVisible(model_.pickerShown());
}

void ZQShareExpiryPanel::layoutRow(const QRect &row) {
  shareExpirationTimeTextField->parentWidget()->setGeometry(row);
  // The field keeps 130 free for the title and 15 at the right: a row of 375 gives it 230, ending
  // at 360.
  shareExpirationTimeTextField->setGeometry(130, 0, std::max(0, row.width() - 145),
                                            kShareRowHeight);
  shareExpirationTimeCoverBtn->setGeometry(0, 0, row.width(), row.height());
}

void ZQShareExpiryPanel::layoutPicker(const QRect &frame) { datePickerView->setGeometry(frame); }

void ZQShareExpiryPanel::resetPicker() {
  datePickerView->resetTime(shareExpiryParts(model_.expiryText()));
}

void ZQShareExpiryPanel::onChangeExpirationTimeButtonClick() {
  // The wheels may still stand where a cancelled visit left them, so they go back to the model's
  // expiry before the picker opens.
  resetPicker();
  model_.openDatePicker();
  host_->modelChanged();
}

void ZQShareExpiryPanel::cancelDatePicker() {
  model_.cancelDatePicker();
  host_->modelChanged();
}

void ZQShareExpiryPanel::tureDatePickerWithTime(const std::string &time) {
  model_.tureDatePickerWithTime(time);
  host_->modelChanged();
}
