// The one reader for literal XML that a device hands over inside a SOAP reply
// (notification messages, analytics element items, video-output and receiver
// extensions, the video-wall fragments), over Mini-XML.
//
// A text is measured before it is loaded, a document type or entity
// declaration is refused (Mini-XML would keep it as a node, and no such
// fragment ever carries one), and the tree is freed with the reader on every
// path. Element names are matched by their local name, so a fragment parses
// whatever prefix (or default namespace) the device wrote it with.
#pragma once

#include <mxml.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ns_RirIRE {

class CLoginInfo;

enum class OnvifXmlStatus {
  kOk,
  kNull,
  kTooLarge,
  kDeclaration,
  kMalformed,
};

class COnvifXmlReader {
 public:
  // Largest fragment loaded; device fragments are a few kilobytes.
  static constexpr size_t kDefaultMaxBytes = 64 * 1024;

  COnvifXmlReader() = default;
  ~COnvifXmlReader();
  COnvifXmlReader(const COnvifXmlReader &) = delete;
  COnvifXmlReader &operator=(const COnvifXmlReader &) = delete;

  // Loads `text` under a document node of its own (a previous tree is
  // freed first). Element content becomes text nodes of whitespace-separated
  // words.
  OnvifXmlStatus load(const char *text, size_t maxBytes = kDefaultMaxBytes);
  bool loaded() const { return m_doc != nullptr; }
  // The document node (null until a load succeeded).
  mxml_node_t *top() const { return m_doc; }

  // The first element named `localName` that a document-order walk meets
  // when it starts at `from` (its descendants first, then what follows it)
  // and stops at the end of `scope` (the whole tree when null). `from`
  // itself is not tested. Null when none, or when `from` is null.
  mxml_node_t *firstAfter(mxml_node_t *from, const char *localName,
                          mxml_node_t *scope = nullptr) const;
  // The first element named `localName` among the siblings that follow
  // `from` (not inside it).
  static mxml_node_t *nextSibling(mxml_node_t *from, const char *localName);
  // The elements directly under the document node.
  std::vector<mxml_node_t *> topElements() const;

  // An element's name without its prefix.
  static const char *localName(mxml_node_t *element);
  // An attribute by local name (any prefix); null when absent.
  static const char *attribute(mxml_node_t *element, const char *localName);
  // The first word of an element's text; null when it has none.
  static const char *firstWord(mxml_node_t *element);

 private:
  mxml_node_t *m_doc = nullptr;
};

// True when `text` is one well-formed element and nothing else but white
// space, and every prefix its element and attribute names use is either
// declared inside it or one of `knownPrefixes`.
bool onvifXmlIsOneElement(const std::string &text, const std::vector<std::string> &knownPrefixes,
                          size_t maxBytes = COnvifXmlReader::kDefaultMaxBytes);

// An element (not its document node) written out on one line, with nothing
// between the tags; empty when it cannot be written.
std::string onvifXmlSave(mxml_node_t *element);

// An address a device names in a reply (a subscription manager, a pull
// point, a stream), with its host and port replaced by those the user logged
// in with; path and query stay. The device may name an address of its own
// network or any other host: a signed request only ever goes to the login
// address. Empty for an empty address or one without "scheme://".
std::string onvifLoginAddress(const std::string &url, const CLoginInfo &login);

}  // namespace ns_RirIRE
