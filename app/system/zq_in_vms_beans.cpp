/*
 * Gives VMS records their text form and online state, links channel records into a ring for custom
 * organisations, and orders names by Chinese reading. The first placement of a channel uses the
 * record itself, and each later one adds a copy behind it, so one channel can appear under several
 * organisations. Ring links are read through weak pointers, while separate owning pointers keep
 * the copies alive from the first record onward. Name sorting turns Chinese characters into Latin
 * keys through ICU and keeps those keys in a process-wide cache.
 */
#include "app/system/zq_in_vms_beans.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <map>

#include "app/foundation/zq_app_storage.h"

namespace {

// Read afresh for each question, so isOnline() without an argument follows the current network
// state.
int64_t networkStatus() { return ZQAppStorage::sharedInstance().networkStatus; }

std::string d(int64_t v) { return std::to_string(v); }

}  // namespace

std::string ZQInVmsOrganizationBean::description() const {
  return "own:" + vmsDeviceId() + " orgName:" + orgName() + " parentOrgId:" + d(parentOrgId()) +
         " orgId" + d(orgId());
}

bool ZQInVmsDeviceInfoBean::isOnline() const { return isOnline(networkStatus()); }

std::string ZQInVmsDeviceInfoBean::description() const {
  return "own:" + vmsDeviceId() + " name:" + devName() + " id:" + d(devId()) +
         " orgId:" + d(orgId());
}

bool ZQInVmsChannelInfoBean::isOnline() const { return isOnline(networkStatus()); }

std::string ZQInVmsChannelInfoBean::description() const {
  return "own:" + vmsDeviceId() + " devId:" + d(devId()) + " chlName:" + chlName() +
         " chlId:" + d(chlId()) + " chlIndex:" + d(chlIndex()) + " orgId:" + d(orgId());
}

std::string ZQInVmsCloudDeviceInfoBean::description() const {
  return "devIpAddr:" + devIpAddr + " devUserName:" + devUserName + " devName:" + devName +
         " devModel:" + devModel + " devSerialNum:" + devSerialNum + " orgId" + d(orgId) +
         " devPort:" + d(devPort);
}

std::shared_ptr<ZQInVmsChannelInfoBean> ZQInVmsChannelInfoBean::customOrgChlHead() const {
  std::lock_guard<std::mutex> g(m_);
  return head_.lock();
}

std::shared_ptr<ZQInVmsChannelInfoBean> ZQInVmsChannelInfoBean::customOrgChlNext() const {
  std::lock_guard<std::mutex> g(m_);
  // Read from the weak link, which is set in both the owning and the non-owning case; the result
  // is null once the neighbour is gone.
  return nextWeak_.lock();
}

void ZQInVmsChannelInfoBean::setCustomOrgChlHead(const std::shared_ptr<ZQInVmsChannelInfoBean> &r) {
  std::lock_guard<std::mutex> g(m_);
  head_ = r;
}

void ZQInVmsChannelInfoBean::setCustomOrgChlNext(const std::shared_ptr<ZQInVmsChannelInfoBean> &r) {
  std::lock_guard<std::mutex> g(m_);
  // A link set from outside does not own: its owner keeps the record.
  nextWeak_ = r;
  next_ = nullptr;
}

std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> ZQInVmsChannelInfoBean::allCustomOrgChlInfos()
    const {
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> out;
  // Begins after this record and leaves it out: in a ring A, B, C the call on A gives B and C, and
  // on B it gives C and A. A link that has expired ends the walk early.
  auto at = customOrgChlNext();
  // A ring is never longer than the records it can reach; the bound only
  // guards against links edited into a loop that skips this record.
  for (std::size_t guard = 0; at && at.get() != this && guard < 100000; ++guard) {
    out.push_back(at);
    at = at->customOrgChlNext();
  }
  return out;
}

std::shared_ptr<ZQInVmsChannelInfoBean> ZQInVmsChannelInfoBean::copyWithoutLinks() const {
  // Fields are copied one by one, so a field added to the class must be added here too or copies
  // will lack it. The ring links and placed_ are left out, because linkIntoCustomOrg sets the
  // links itself.
  auto c = std::make_shared<ZQInVmsChannelInfoBean>();
  c->setVmsDeviceId(vmsDeviceId());
  c->setChlName(chlName());
  c->setCameraThumFile(cameraThumFile());
  c->setDevId(devId());
  c->setChlId(chlId());
  c->setChlIndex(chlIndex());
  c->setChlStat(chlStat());
  c->setOrgId(orgId());
  c->setDeviceType(deviceType());
  c->setPermission(permission());
  c->setIsSupportPTZ(isSupportPTZ());
  c->setAllowDistribution(allowDistribution());
  c->setCountURL(countURL());
  c->setIsCustomOrgChl(isCustomOrgChl());
  return c;
}

bool ZQInVmsChannelInfoBean::linkIntoCustomOrg(int32_t orgId) {
  // Requires that a shared_ptr already owns this record; otherwise shared_from_this throws.
  std::shared_ptr<ZQInVmsChannelInfoBean> self = shared_from_this();
  bool first;
  {
    std::lock_guard<std::mutex> g(m_);
    // Test and set happen under one lock, so of two simultaneous callers only one takes the first
    // place.
    first = !placed_;
    placed_ = true;
  }
  if (first) {
    setOrgId(orgId);
    setIsCustomOrgChl(true);
    std::lock_guard<std::mutex> g(m_);
    // A ring of one points at itself. The link is weak, because an owning one would keep the
    // record alive for ever.
    head_ = self;
    nextWeak_ = self;
    next_ = nullptr;
    return true;
  }
  // The copy goes directly after this record. With R placed first, then C1 and C2, the ring reads
  // R, C2, C1 and back to R, and head_ names the predecessor: C1 for R, R for C2, C2 for C1. This
  // record keeps its own orgId.
  auto copy = copyWithoutLinks();
  copy->setOrgId(orgId);
  copy->setIsCustomOrgChl(true);
  auto oldNext = customOrgChlNext();
  if (!oldNext) oldNext = self;
  {
    // The locks of the copy, its neighbour and this record are taken one after another and never
    // together, so their order cannot cause a deadlock.
    std::lock_guard<std::mutex> g(copy->m_);
    copy->head_ = self;
    copy->nextWeak_ = oldNext;
    // The link that closes the ring back to this (first) record does not own.
    copy->next_ = oldNext == self ? nullptr : oldNext;
  }
  if (oldNext == self) {
    std::lock_guard<std::mutex> g(m_);
    head_ = copy;
  } else {
    std::lock_guard<std::mutex> g(oldNext->m_);
    oldNext->head_ = copy;
  }
  std::lock_guard<std::mutex> g(m_);
  // This drops the ownership of the old neighbour, which is why the copy had to take it over
  // beforehand; otherwise the rest of the chain could be freed here.
  next_ = copy;
  nextWeak_ = copy;
  return false;
}

// ------------------------------------------------------------- name order

std::string ZQInVmsSortUtils::pinyinOf(char16_t unit) {
  static std::mutex lock;
  static std::map<char16_t, std::string> cache;
  static icu::Transliterator *toLatin = nullptr;
  // Covers the cache and the single shared transliterator, so conversions run one at a time.
  std::lock_guard<std::mutex> g(lock);
  auto hit = cache.find(unit);
  if (hit != cache.end()) return hit->second;
  UErrorCode status = U_ZERO_ERROR;
  if (!toLatin) toLatin = icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status);
  icu::UnicodeString text(static_cast<UChar>(unit));
  if (toLatin && U_SUCCESS(status)) toLatin->transliterate(text);
  status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(text, status) : text;
  std::string key;
  for (int32_t i = 0; i < decomposed.length(); ++i) {
    char16_t c = decomposed.charAt(i);
    // Decomposition splits ü into u and a diaeresis, which becomes v: "lǜ" gives "lv" and sorts
    // after "lu". This test must precede the one that drops tone marks, since 0x0308 lies in that
    // range.
    if (c == 0x0308 && !key.empty() && key.back() == 'u') {
      key.back() = 'v';
      continue;
    }
    if (c >= 0x0300 && c <= 0x036F) continue;  // tone marks
    if (c == ' ') continue;
    if (c < 0x80) {
      key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else {
      // Without a reading the character stands for itself, after every reading.
      std::string utf8;
      icu::UnicodeString(c).toUTF8String(utf8);
      key += "\x7f" + utf8;
    }
  }
  cache[unit] = key;
  return key;
}

int ZQInVmsSortUtils::compareNames(const std::string &a, const std::string &b) {
  icu::UnicodeString x = icu::UnicodeString::fromUTF8(a), y = icu::UnicodeString::fromUTF8(b);
  int32_t n = std::min(x.length(), y.length());
  // The whole block of common ideographs, its first and last included.
  auto inPinyinRange = [](char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; };
  auto mapped = [](char16_t c) -> uint32_t {
    if (c >= 'A' && c <= 'Z') return c;
    // Lowercase letters land on their capitals, 97 to 65, so case makes no difference. Other units
    // move down by 32 as well, and those below 32 wrap to the top of the 16-bit range: a tab, 9,
    // becomes 65513.
    return static_cast<uint16_t>(c - 32);
  };
  for (int32_t i = 0; i < n; ++i) {
    char16_t p = x.charAt(i), q = y.charAt(i);
    // Readings are compared only when both characters are in the range; a mixed pair goes by its
    // mapped codes, which puts Latin letters before Chinese characters. Characters with the same
    // reading count as equal and the next pair decides.
    if (inPinyinRange(p) && inPinyinRange(q)) {
      int c = pinyinOf(p).compare(pinyinOf(q));
      if (c != 0) return c < 0 ? -1 : 1;
    } else {
      uint32_t u = mapped(p), v = mapped(q);
      if (u != v) return u < v ? -1 : 1;
    }
  }
  // With no difference in the common part the shorter name comes first. A result of 0 does not
  // mean identical text, since case and characters of equal reading are ignored.
  if (x.length() == y.length()) return 0;
  return x.length() < y.length() ? -1 : 1;
}
