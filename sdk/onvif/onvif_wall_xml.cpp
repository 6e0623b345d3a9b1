/*
 * Turns a pair of replay times into a small XML fragment through a Mini-XML tree, and reads a
 * video output's capability fragment into a flat array of 32-bit values. The reader looks for each
 * element from one found before it, so the order of elements in the text decides what is found. A
 * failed search gives null, which the next search passes on, so a chain of searches is tested only
 * at its end.
 */
#include "sdk/onvif/onvif_wall_xml.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/base/address.h"
#include "sdk/onvif/onvif_xml.h"

namespace ns_RirIRE {

namespace {

// The capability fragment names its elements with the "tt:" prefix as
// written; a fragment in another prefix is not one this code knows.
mxml_node_t *FindNamed(mxml_node_t *from, mxml_node_t *top, const char *name) {
  // Lets searches be chained without a test after each. The walk starts behind `from` and runs in
  // document order to the end of `top`, so a match need not lie inside `from`.
  if (from == nullptr) return nullptr;
  return mxmlFindElement(from, top, name, nullptr, nullptr, MXML_DESCEND);
}

mxml_node_t *NextSiblingNamed(mxml_node_t *from, const char *name) {
  for (mxml_node_t *n = mxmlGetNextSibling(from); n != nullptr; n = mxmlGetNextSibling(n)) {
    const char *element = mxmlGetElement(n);
    if (mxmlGetType(n) == MXML_ELEMENT && element != nullptr && strcmp(element, name) == 0)
      return n;
  }
  return nullptr;
}

int32_t ValueOf(mxml_node_t *element) { return SafeAtoi(COnvifXmlReader::firstWord(element)); }

// Stores the value of each `name` element after `from`, at most
// kVideoOutMaxValues; the number stored.
int32_t StoreFollowing(mxml_node_t *from, mxml_node_t *top, const char *name, int32_t *out) {
  int32_t n = 0;
  // Of forty elements the first thirty-two are stored and the rest ignored, which keeps the writes
  // inside the 32 slots reserved for them.
  for (mxml_node_t *e = FindNamed(from, top, name); e != nullptr && n < kVideoOutMaxValues;
       e = FindNamed(e, top, name)) {
    out[n++] = ValueOf(e);
  }
  return n;
}

}  // namespace

int32_t buildReplayConfigXml(int64_t begin, int64_t end, size_t size, char *buffer) {
  if (buffer == nullptr || size == 0) return 0;
  char beginText[32] = {};
  char endText[32] = {};
  snprintf(beginText, sizeof(beginText), "%" PRId64, begin);
  snprintf(endText, sizeof(endText), "%" PRId64, end);
  // Emptied before the tree is built, so a failed allocation still leaves a terminated string.
  buffer[0] = '\0';
  mxml_node_t *doc = mxmlNewXML("1.0");
  if (doc == nullptr) return 0;
  mxml_node_t *config = mxmlNewElement(doc, "tt:ReplayConfig");
  mxmlNewText(mxmlNewElement(config, "tt:BeginTime"), 0, beginText);
  mxmlNewText(mxmlNewElement(config, "tt:EndTime"), 0, endText);
  const std::string text = onvifXmlSave(config);
  mxmlDelete(doc);
  snprintf(buffer, size, "%s", text.c_str());
  return 0;
}

int32_t parseVideoOutCapabilities(const char *text, int32_t caps[kVideoOutCapWords]) {
  if (text == nullptr) return 101;
  COnvifXmlReader reader;
  if (reader.load(text) != OnvifXmlStatus::kOk) return -1;
  mxml_node_t *top = reader.top();
  mxml_node_t *video = FindNamed(top, top, "tt:VideoOutCapabilities");
  mxml_node_t *pane = FindNamed(video, top, "tt:PaneCapabilities");
  mxml_node_t *defaultPane = FindNamed(pane, top, "tt:DefaultPane");
  mxml_node_t *maxPane = FindNamed(pane, top, "tt:SupportMaxPane");
  if (defaultPane == nullptr || maxPane == nullptr) return -1;
  StoreFollowing(maxPane, top, "tt:SupportPane", caps + kVideoOutSupportPane);
  // StandardCapabilities must follow PaneCapabilities on the same level; nested inside it, the
  // call ends in -1 with the pane values already written.
  mxml_node_t *standard = NextSiblingNamed(pane, "tt:StandardCapabilities");
  mxml_node_t *defaultStandard = FindNamed(standard, top, "tt:DefaultStandard");
  if (defaultStandard == nullptr) return -1;
  caps[kVideoOutStandardCount] =
      StoreFollowing(defaultStandard, top, "tt:SupportStandard", caps + kVideoOutSupportStandard);
  caps[kVideoOutDefaultPane] = ValueOf(defaultPane);
  caps[kVideoOutSupportMaxPane] = ValueOf(maxPane);
  caps[kVideoOutDefaultStandard] = ValueOf(defaultStandard);
  return 0;
}

}  // namespace ns_RirIRE
