/*
 * Runs expat over a whole reply in one call. The C callbacks get a `ParseState` as user pointer
 * and pass each event to the parser object, which remembers the last opened element and stores
 * text for listed names. Both public calls set the names and the block before `parse`, which
 * either stops with `lastError_` set or ends by calling the block.
 */
#include "app/foundation/zq_xml_parser.h"

#include <expat.h>

#include <memory>

namespace {

struct ParseState {
  ZQXMLParser *owner;
  XML_Parser parser;
  bool refusedDoctype = false;
};

void XMLCALL onStart(void *user, const XML_Char *name, const XML_Char **) {
  static_cast<ParseState *>(user)->owner->didStartElement(name);
}

void XMLCALL onEnd(void *user, const XML_Char *name) {
  static_cast<ParseState *>(user)->owner->didEndElement(name);
}

// Expat's text has no terminating zero, so the length must be used.
void XMLCALL onText(void *user, const XML_Char *text, int length) {
  static_cast<ParseState *>(user)->owner->foundCharacters(
      std::string(text, static_cast<std::size_t>(length)));
}

// A reply has no business declaring a document type: refusing it keeps out
// external entities and entity expansion alike.
void XMLCALL onDoctype(void *user, const XML_Char *, const XML_Char *, const XML_Char *, int) {
  auto *state = static_cast<ParseState *>(user);
  state->refusedDoctype = true;
  // XML_FALSE makes the stop final: the parse cannot be resumed.
  XML_StopParser(state->parser, XML_FALSE);
}

}  // namespace

ZQXMLParser::ResultDictionary ZQXMLParser::getResultDictionaryWithXMLData(
    const std::string &data, const std::vector<std::string> &names) {
  // Drops a block left by an earlier call, which this parse would otherwise run at its end.
  resultBlock = nullptr;
  elementNames = names;
  parse(data);
  return resultDic;
}

void ZQXMLParser::getResultDictionaryWithXMLData(const std::string &data,
                                                 const std::vector<std::string> &names,
                                                 ResultBlock block) {
  resultBlock = std::move(block);
  elementNames = names;
  parse(data);
}

void ZQXMLParser::parse(const std::string &data) {
  // Cleared before the first early return, so a refused document never shows the results of the
  // one before.
  resultDic.clear();
  currentElementName.clear();
  lastError_.clear();
  if (data.size() > maxDocumentBytes) {
    lastError_ = "document too large";
    return;
  }
  // The encoding named here overrides the one the document declares.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                 XML_ParserFree);
  if (!parser) {
    lastError_ = "no parser";
    return;
  }
  ParseState state{this, parser.get()};
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  parserDidStartDocument();
  // XML_TRUE marks this as the last piece, so an empty or cut-off document is an error.
  const XML_Status status =
      XML_Parse(parser.get(), data.data(), static_cast<int>(data.size()), XML_TRUE);
  // Tested first, since the stop also makes `XML_Parse` fail and would be reported as a general
  // abort.
  if (state.refusedDoctype) {
    lastError_ = "document type declarations are not accepted";
    return;
  }
  if (status != XML_STATUS_OK) {
    lastError_ = XML_ErrorString(XML_GetErrorCode(parser.get()));
    return;
  }
  parserDidEndDocument();
}

void ZQXMLParser::parserDidStartDocument() { resultDic.clear(); }

void ZQXMLParser::didStartElement(const std::string &name) { currentElementName = name; }

void ZQXMLParser::foundCharacters(const std::string &text) {
  for (const std::string &name : elementNames) {
    // The first piece wins: with 1 stored for `a`, a later `a` holding 3 changes nothing.
    if (name == currentElementName && !resultDic.count(name)) resultDic[name] = text;
  }
}

// The last opened element stays current after it closes.
void ZQXMLParser::didEndElement(const std::string &) {}

void ZQXMLParser::parserDidEndDocument() {
  if (resultBlock) resultBlock(resultDic);
}
