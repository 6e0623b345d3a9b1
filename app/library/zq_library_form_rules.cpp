/*
 * Holds the decisions behind the person and plate forms: choice lists, send checks, record
 * building and screen insets. The functions keep no state besides the constant lists, so results
 * depend only on the arguments. A form is first checked for sending and then turned into a record,
 * with the time passed in by the caller.
 */
#include "app/library/zq_library_form_rules.h"

#include <utility>

namespace ZQLibraryFormRules {

namespace {

// Orientations outside 1 to 4 are neither portrait nor landscape.
bool formPortrait(int orientation) { return orientation == 1 || orientation == 2; }
bool formLandscape(int orientation) { return orientation == 3 || orientation == 4; }

}  // namespace

const std::vector<Choice> &genderChoices() {
  static const std::vector<Choice> choices = {{"男", 1}, {"女", 2}, {"未知", 0}};
  return choices;
}

const std::vector<Choice> &documentChoices() {
  static const std::vector<Choice> choices = {
      {"身份证", 0}, {"护照", 2}, {"行驶证", 3}, {"其他", 99}};
  return choices;
}

// Empty text is blank too, since nothing is found. Only spaces and tabs are skipped, so a line
// break counts as content.
bool isBlank(const std::string &text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool isUntouched(const PersonForm &f) {
  // Only the name ignores spaces; a single space in the province or city already counts as a
  // change.
  return isBlank(f.name) && f.genderText == f.genderPlaceholder &&
         f.countryText == f.countryPlaceholder && f.province.empty() && f.city.empty() &&
         f.documentText == f.documentPlaceholder && f.documentNumber.empty() && !f.hasPhoto;
}

SendCheck personSendCheck(bool connected, bool hasPhoto) {
  // The network comes first, so a missing photo is reported only when connected.
  if (!connected) return SendCheck::NoNetwork;
  if (!hasPhoto) return SendCheck::NoPhoto;
  return SendCheck::Send;
}

SendCheck plateSendCheck(bool connected, const std::string &plate) {
  if (!connected) return SendCheck::NoNetwork;
  if (isBlank(plate)) return SendCheck::BlankPlate;
  return SendCheck::Send;
}

ZQFacePersonInfo personOf(const PersonForm &form, int32_t gender, int32_t documentType,
                          std::string jpeg, int64_t now, int64_t nameClock) {
  ZQFacePersonInfo person;
  person.personID = 0;
  person.PersonName = form.name;
  person.Gender = gender;
  person.identificationType = documentType;
  person.identificationNumber = form.documentNumber;
  person.LastChange = now;
  // An untouched country field still shows its placeholder, which must not be stored as a country.
  person.regionInfo.country = form.countryText == form.countryPlaceholder ? "" : form.countryText;
  person.regionInfo.province = form.province;
  person.regionInfo.city = form.city;
  person.faceImageInfo = ZQLibraryRecords::faceImage(std::move(jpeg), nameClock);
  return person;
}

ZQCarDetialInfo plateOf(const std::string &plate, int64_t now) {
  ZQCarDetialInfo car;
  car.plate = plate;
  car.LastChange = now;
  return car;
}

std::optional<Insets> formInsets(int orientation, bool notched, bool largeTablet) {
  Insets in;
  if (formPortrait(orientation)) {
    // In portrait only the top bar is set.
    in.topBar = notched ? 88 : 64;
    return in;
  }
  if (!formLandscape(orientation)) return std::nullopt;
  in.left = notched ? 44 : 0;
  // The notched value is the plain 47 plus the 44 used on the left.
  in.right = notched ? 91 : 47;
  in.bottom = notched ? 36 : (largeTablet ? 35 : 15);
  in.topBar = 64;
  return in;
}

std::optional<Insets> listInsets(int orientation, bool notched) {
  auto in = formInsets(orientation, notched, false);
  if (!in) return std::nullopt;
  // Left and top follow the form, while right and bottom stay at 47 and 15, in portrait as well.
  return Insets{in->left, 47, 15, in->topBar};
}

int cellLeftInset(int orientation, bool notched) {
  // Only landscape on a notched screen gets 54, which is the usual 10 plus 44.
  return formLandscape(orientation) && notched ? 54 : 10;
}

}  // namespace ZQLibraryFormRules
