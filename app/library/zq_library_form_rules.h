#pragma once
// What the library screens decide without a window: the person form's
// choices, its untouched test and its send checks, the records it builds
// from what was typed, the plate form's checks, and the insets of the lists
// and forms by orientation and screen class.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/library/zq_library_records.h"

namespace ZQLibraryFormRules {

// Typing limits in UTF-8 bytes.
constexpr int64_t kNameLimit = 63;  // name, province, city, plate
constexpr int64_t kDocumentNumberLimit = 20;

// One row of a choice alert: its localisation key and the value it stands for.
struct Choice {
  const char *key;
  int32_t value;
};
// "男" 1, "女" 2, "未知" 0, in the alert's order.
const std::vector<Choice> &genderChoices();
// "身份证" 0, "护照" 2, "行驶证" 3, "其他" 99, in the alert's order.
const std::vector<Choice> &documentChoices();

// The placeholder keys of the three picker labels.
constexpr const char *kGenderPlaceholder = "请选择性别";
constexpr const char *kCountryPlaceholder = "请选择国家或地区";
constexpr const char *kDocumentPlaceholder = "请选择证件类型";

// Empty after cutting spaces and tabs from both ends.
bool isBlank(const std::string &text);

// The person form as shown: the four fields, the three picker labels' texts,
// the localised placeholders they are compared with, and whether a photo is
// held.
struct PersonForm {
  std::string name, province, city, documentNumber;
  std::string genderText, countryText, documentText;
  std::string genderPlaceholder, countryPlaceholder, documentPlaceholder;
  bool hasPhoto = false;
};

// YES only while nothing differs from the form's initial state.
bool isUntouched(const PersonForm &form);

enum class SendCheck { Send, NoNetwork, NoPhoto, BlankPlate };
// The network is asked first, then the photo; nothing else is required.
SendCheck personSendCheck(bool connected, bool hasPhoto);
// The network first, then a plate blank after trimming.
SendCheck plateSendCheck(bool connected, const std::string &plate);

// The person to send: `now` read when the user sent, `nameClock` a second
// reading for the picture's name. An unchosen country (its label still the
// placeholder) goes as "".
ZQFacePersonInfo personOf(const PersonForm &form, int32_t gender, int32_t documentType,
                          std::string jpeg, int64_t now, int64_t nameClock);
ZQCarDetialInfo plateOf(const std::string &plate, int64_t now);

// Insets of a screen: the content's left inset, the form's right inset and
// its send button's bottom distance, the top bar's height.
struct Insets {
  int left = 0;
  int right = 47;
  int bottom = 15;
  int topBar = 64;
  bool operator==(const Insets &o) const {
    return left == o.left && right == o.right && bottom == o.bottom && topBar == o.topBar;
  }
};
// Status-bar orientation 1, 2 portrait, 3, 4 landscape; nothing for any
// other value (the screen keeps what it has). `largeTablet`: 1668x2388 or
// 2048x2732 pixels.
std::optional<Insets> formInsets(int orientation, bool notched, bool largeTablet);
// The lists and the plate form use the left inset and the top bar only.
std::optional<Insets> listInsets(int orientation, bool notched);
// The left inset of a list row's content.
int cellLeftInset(int orientation, bool notched);

}  // namespace ZQLibraryFormRules
