#include "app/cloud/zq_plist_file.h"

#include <cstring>

#include "platform/foundation/atomic_file.h"

namespace zqplist {

// A text with a NUL inside could not be written back whole, and the
// library's copying reader aborts on it.
std::optional<std::string> textOf(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char *v = plist_get_string_ptr(node, &length);
  if (!v || std::memchr(v, 0, length)) return std::nullopt;
  return std::string(v, length);
}

// The library's reader of dictionary keys aborts on a key that holds a NUL,
// which a damaged or hostile binary file can carry, and no reader of a key
// with its length exists. The tree is read back from its own XML form,
// which ends such a key at its first NUL.
Plist readPlistFile(const std::string &path, size_t maxBytes) {
  auto data = platform::readWholeFile(path, maxBytes);
  if (!data) return own(nullptr);
  plist_t parsed = nullptr;
  plist_from_memory(data->data(), static_cast<uint32_t>(data->size()), &parsed);
  Plist tree = own(parsed);
  if (!tree) return tree;
  auto xml = xmlOf(tree.get());
  if (!xml) return own(nullptr);
  plist_t root = nullptr;
  plist_from_xml(xml->data(), static_cast<uint32_t>(xml->size()), &root);
  return own(root);
}

std::optional<std::string> xmlOf(plist_t node) {
  char *xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node, &xml, &length);
  if (!xml) return std::nullopt;
  std::string out(xml, length);
  plist_to_xml_free(xml);
  return out;
}

}  // namespace zqplist
