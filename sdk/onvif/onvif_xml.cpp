/*
 * Parses XML text into a Mini-XML tree owned by a reader, and finds elements and attributes in it
 * by local name, so the prefix a device picks does not matter. Size and declarations are checked
 * before the parser sees the text. A load must succeed before searches have a tree to work on, and
 * the nodes and strings handed out belong to that tree: the next load or the reader's end frees
 * them. The free functions check that a text is one element with known prefixes, serialise an
 * element, and put the login's host and port into a URL.
 */
#include "sdk/onvif/onvif_xml.h"

#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/login_info.h"

namespace ns_RirIRE {

namespace {

// Mini-XML reports a parse error on standard error; the caller's result
// code says what went wrong.
void QuietXmlError(const char *) {}

// Mini-XML keeps comments, CDATA sections and processing instructions as elements whose names
// start with '!' or '?'. Null counts as markup too, so a name that passes can be used without
// another test.
bool IsMarkupNode(const char *name) { return name == nullptr || name[0] == '!' || name[0] == '?'; }

// True when the text holds a "<!" other than a comment or a CDATA section:
// a document type, entity, element or attribute list declaration.
bool HasDeclaration(const char *text, size_t length) {
  // Works on the raw text, not on parsed nodes, so a "<!" inside a comment counts as well: "<!--
  // <!x -->" passes at its first '<' and is refused at the second. `rest` keeps each comparison
  // within the text.
  for (const char *at = static_cast<const char *>(memchr(text, '<', length)); at != nullptr;) {
    const size_t rest = length - static_cast<size_t>(at - text);
    if (rest >= 2 && at[1] == '!') {
      const bool comment = rest >= 4 && strncmp(at, "<!--", 4) == 0;
      const bool cdata = rest >= 9 && strncmp(at, "<![CDATA[", 9) == 0;
      if (!comment && !cdata) return true;
    }
    at = rest > 1 ? static_cast<const char *>(memchr(at + 1, '<', rest - 1)) : nullptr;
  }
  return false;
}

// Gives "tt" for "tt:ScopeDef" and an empty string for a name without a colon.
std::string PrefixOf(const char *qname) {
  const char *colon = strchr(qname, ':');
  return colon != nullptr ? std::string(qname, static_cast<size_t>(colon - qname)) : std::string();
}

// The prefixes that `element` and its ancestors up to `root` declare.
bool Declares(mxml_node_t *element, mxml_node_t *root, const std::string &prefix) {
  const std::string attr = "xmlns:" + prefix;
  for (mxml_node_t *n = element; n != nullptr; n = mxmlGetParent(n)) {
    if (mxmlElementGetAttr(n, attr.c_str()) != nullptr) return true;
    // Tested after the attributes, so declarations on `root` itself count but those above it do
    // not.
    if (n == root) break;
  }
  return false;
}

bool PrefixKnown(const std::string &prefix, mxml_node_t *element, mxml_node_t *root,
                 const std::vector<std::string> &known) {
  // Names without a prefix pass, and so do namespace declarations themselves, whose prefix is
  // "xmlns".
  if (prefix.empty() || prefix == "xml" || prefix == "xmlns") return true;
  for (const std::string &k : known) {
    if (k == prefix) return true;
  }
  return Declares(element, root, prefix);
}

}  // namespace

COnvifXmlReader::~COnvifXmlReader() {
  if (m_doc != nullptr) mxmlDelete(m_doc);
}

OnvifXmlStatus COnvifXmlReader::load(const char *text, size_t maxBytes) {
  // The old tree goes first, so after a failed load the reader is empty instead of still showing
  // the previous document.
  if (m_doc != nullptr) {
    mxmlDelete(m_doc);
    m_doc = nullptr;
  }
  if (text == nullptr) return OnvifXmlStatus::kNull;
  // Looks one byte past the bound and no further: with a bound of 10, a text of 10 bytes gives 10
  // and passes, while any longer one gives 11 and is refused.
  const size_t length = strnlen(text, maxBytes + 1);
  if (length > maxBytes) return OnvifXmlStatus::kTooLarge;
  if (HasDeclaration(text, length)) return OnvifXmlStatus::kDeclaration;
  mxml_node_t *doc = mxmlNewXML("1.0");
  if (doc == nullptr) return OnvifXmlStatus::kMalformed;
  mxmlSetErrorCallback(&QuietXmlError);
  if (mxmlLoadString(doc, text, MXML_NO_CALLBACK) == nullptr) {
    mxmlDelete(doc);
    return OnvifXmlStatus::kMalformed;
  }
  m_doc = doc;
  return OnvifXmlStatus::kOk;
}

const char *COnvifXmlReader::localName(mxml_node_t *element) {
  const char *name = mxmlGetElement(element);
  if (IsMarkupNode(name)) return nullptr;
  const char *colon = strchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

mxml_node_t *COnvifXmlReader::firstAfter(mxml_node_t *from, const char *name,
                                         mxml_node_t *scope) const {
  if (from == nullptr || m_doc == nullptr) return nullptr;
  mxml_node_t *top = scope != nullptr ? scope : m_doc;
  // Starts behind `from`, which is itself not a candidate. Without a scope the walk goes on past
  // the end of `from` through the rest of the document.
  for (mxml_node_t *n = mxmlWalkNext(from, top, MXML_DESCEND); n != nullptr;
       n = mxmlWalkNext(n, top, MXML_DESCEND)) {
    if (mxmlGetType(n) != MXML_ELEMENT) continue;
    const char *local = localName(n);
    if (local != nullptr && strcmp(local, name) == 0) return n;
  }
  return nullptr;
}

mxml_node_t *COnvifXmlReader::nextSibling(mxml_node_t *from, const char *name) {
  if (from == nullptr) return nullptr;
  for (mxml_node_t *n = mxmlGetNextSibling(from); n != nullptr; n = mxmlGetNextSibling(n)) {
    if (mxmlGetType(n) != MXML_ELEMENT) continue;
    const char *local = localName(n);
    if (local != nullptr && strcmp(local, name) == 0) return n;
  }
  return nullptr;
}

std::vector<mxml_node_t *> COnvifXmlReader::topElements() const {
  std::vector<mxml_node_t *> out;
  if (m_doc == nullptr) return out;
  for (mxml_node_t *n = mxmlGetFirstChild(m_doc); n != nullptr; n = mxmlGetNextSibling(n)) {
    if (mxmlGetType(n) == MXML_ELEMENT && !IsMarkupNode(mxmlGetElement(n))) out.push_back(n);
  }
  return out;
}

const char *COnvifXmlReader::attribute(mxml_node_t *element, const char *name) {
  if (element == nullptr) return nullptr;
  const int count = mxmlElementGetAttrCount(element);
  for (int i = 0; i < count; ++i) {
    const char *attr = nullptr;
    const char *value = mxmlElementGetAttrByIndex(element, i, &attr);
    if (attr == nullptr) continue;
    const char *colon = strchr(attr, ':');
    const char *local = colon != nullptr ? colon + 1 : attr;
    // The prefix test keeps a declaration such as xmlns:token from being taken for an attribute
    // named token.
    if (strcmp(local, name) == 0 && strncmp(attr, "xmlns", 5) != 0) return value;
  }
  return nullptr;
}

const char *COnvifXmlReader::firstWord(mxml_node_t *element) {
  if (element == nullptr) return nullptr;
  // Mini-XML splits text at white space into separate nodes, so "Front door" gives "Front".
  return mxmlGetText(element, nullptr);
}

bool onvifXmlIsOneElement(const std::string &text, const std::vector<std::string> &knownPrefixes,
                          size_t maxBytes) {
  // The reader takes a C string and would stop at an embedded NUL, leaving whatever follows it
  // unchecked.
  if (text.size() > maxBytes || text.find('\0') != std::string::npos) return false;
  // Mini-XML drops a word at the very end of the text: nothing but white
  // space may stand before the first tag or behind the last one.
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  if (first == std::string::npos || text[first] != '<' || text[last] != '>') return false;
  COnvifXmlReader reader;
  if (reader.load(text.c_str(), maxBytes) != OnvifXmlStatus::kOk) return false;
  mxml_node_t *root = nullptr;
  // Comments and blank text may stand beside the element; a second element, a CDATA section or a
  // processing instruction may not.
  for (mxml_node_t *n = mxmlGetFirstChild(reader.top()); n != nullptr; n = mxmlGetNextSibling(n)) {
    if (mxmlGetType(n) == MXML_TEXT) {
      const char *word = mxmlGetText(n, nullptr);
      if (word != nullptr && *word != '\0') return false;  // text beside the element
      continue;
    }
    if (mxmlGetType(n) != MXML_ELEMENT) return false;
    const char *name = mxmlGetElement(n);
    if (name != nullptr && strncmp(name, "!--", 3) == 0) continue;
    if (IsMarkupNode(name) || root != nullptr) return false;
    root = n;
  }
  if (root == nullptr) return false;
  // Covers the root and all below it. With only "tt" known, <tt:A><x:B/></tt:A> is refused unless
  // A or B declares x; attribute names follow the same rule.
  for (mxml_node_t *n = root; n != nullptr; n = mxmlWalkNext(n, root, MXML_DESCEND)) {
    if (mxmlGetType(n) != MXML_ELEMENT) continue;
    const char *name = mxmlGetElement(n);
    if (IsMarkupNode(name)) continue;
    if (!PrefixKnown(PrefixOf(name), n, root, knownPrefixes)) return false;
    const int count = mxmlElementGetAttrCount(n);
    for (int i = 0; i < count; ++i) {
      const char *attr = nullptr;
      mxmlElementGetAttrByIndex(n, i, &attr);
      if (attr == nullptr || !PrefixKnown(PrefixOf(attr), n, root, knownPrefixes)) return false;
    }
  }
  return true;
}

std::string onvifXmlSave(mxml_node_t *element) {
  if (element == nullptr) return std::string();
  // No line breaks of Mini-XML's own between attributes or words.
  mxmlSetWrapMargin(0);
  char *text = mxmlSaveAllocString(element, MXML_NO_CALLBACK);
  if (text == nullptr) return std::string();
  std::string out(text);
  // Mini-XML allocates this string with malloc, so it is released here once copied.
  free(text);
  return out;
}

std::string onvifLoginAddress(const std::string &url, const CLoginInfo &login) {
  if (url.empty() || url.find("://") == std::string::npos || login.m_dwPort == 0 ||
      login.m_strServerIP.empty()) {
    return std::string();
  }
  // Either sign is enough: the login's address type, or an IPv6 literal under another type.
  const int32_t v6 = login.m_dwIPType == 1 || IsIPv6Address(login.m_strServerIP.c_str()) ? 1 : 0;
  return ReplaceUrlHostPort(url, login.m_strServerIP, v6, static_cast<int32_t>(login.m_dwPort));
}

}  // namespace ns_RirIRE
