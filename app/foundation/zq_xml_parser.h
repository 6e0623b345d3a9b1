#pragma once
// Reads chosen element texts out of an XML reply. The reply comes from a
// server, so the reader takes no document type declaration (and with it no
// entity, external or internal) and refuses documents over a size cap.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ZQXMLParser {
 public:
  using ResultDictionary = std::map<std::string, std::string>;
  using ResultBlock = std::function<void(const ResultDictionary &)>;

  static constexpr std::size_t kDefaultMaxDocumentBytes = 1024 * 1024;

  // The texts collected by a parse on this thread: for each listed name,
  // the first piece of text met while that element was the last one opened.
  ResultDictionary getResultDictionaryWithXMLData(const std::string &data,
                                                  const std::vector<std::string> &elementNames);
  // As above; `resultBlock` receives the dictionary only when the document
  // parses to its end.
  void getResultDictionaryWithXMLData(const std::string &data,
                                      const std::vector<std::string> &elementNames,
                                      ResultBlock resultBlock);

  // Documents longer than this are refused unread.
  std::size_t maxDocumentBytes = kDefaultMaxDocumentBytes;

  // Parser events.
  void parserDidStartDocument();
  void didStartElement(const std::string &name);
  void foundCharacters(const std::string &text);
  void didEndElement(const std::string &name);
  void parserDidEndDocument();

  // Why the last parse stopped early; empty when it reached the end.
  const std::string &lastError() const { return lastError_; }

  ResultBlock resultBlock;
  ResultDictionary resultDic;
  std::vector<std::string> elementNames;
  std::string currentElementName;

 private:
  void parse(const std::string &data);
  std::string lastError_;
};
