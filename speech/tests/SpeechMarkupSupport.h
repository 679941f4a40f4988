// speech/tests/SpeechMarkupSupport.h: speech-engine markup read back: SSML and SAPI 5 XML through
// the platform's XML reader, SAPI 4 control tags by their syntax, and for each the plain words
// left once the markup is taken out.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/ComWrappers.h"
#include "platform/SaxReader.h"
#include "rules/tests/RuleTestSupport.h"

namespace Ulvo::Test {

/// One element of a markup document, in document order.
struct SMarkupElement {
  std::string name;  // the qualified name
  std::string uri;   // its namespace
  std::map<std::string, std::string> attributes;
};

/// What reading a document found: the reader's result and message, the elements and the
/// character data joined, entities resolved.
struct SXmlRead {
  HRESULT result = E_FAIL;
  std::string error;
  std::vector<SMarkupElement> elements;
  std::string text;
};

class CXmlRecorder final : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  SXmlRead read;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startPrefixMapping(const OLECHAR* prefix, int prefixLength, const OLECHAR* uri, int uriLength) override {
    const std::string name = Text(prefix, prefixLength);
    m_mappings[name.empty() ? "xmlns" : "xmlns:" + name] = Text(uri, uriLength);
    return S_OK;
  }
  HRESULT endPrefixMapping(const OLECHAR*, int) override { return S_OK; }
  HRESULT startElement(const OLECHAR* uri, int uriLength, const OLECHAR*, int, const OLECHAR* qname, int qLength,
                       ISAXAttributes* attributes) override {
    SMarkupElement element{Text(qname, qLength), Text(uri, uriLength), m_mappings};
    m_mappings.clear();
    int count = 0;
    attributes->getLength(&count);
    for (int i = 0; i < count; ++i) {
      const OLECHAR* name;
      const OLECHAR* value;
      int nameLength, valueLength;
      attributes->getQName(i, &name, &nameLength);
      attributes->getValue(i, &value, &valueLength);
      element.attributes[Text(name, nameLength)] = Text(value, valueLength);
    }
    read.elements.push_back(std::move(element));
    return S_OK;
  }
  HRESULT endElement(const OLECHAR*, int, const OLECHAR*, int, const OLECHAR*, int) override { return S_OK; }
  HRESULT characters(const OLECHAR* chars, int length) override {
    read.text += Text(chars, length);
    return S_OK;
  }
  HRESULT ignorableWhitespace(const OLECHAR*, int) override { return S_OK; }
  HRESULT processingInstruction(const OLECHAR*, int, const OLECHAR*, int) override { return S_OK; }
  HRESULT skippedEntity(const OLECHAR*, int) override { return S_OK; }
  HRESULT error(ISAXLocator*, const OLECHAR*, HRESULT) override { return S_OK; }
  HRESULT fatalError(ISAXLocator*, const OLECHAR* message, HRESULT) override {
    read.error = U8(std::u16string(message).c_str());
    return S_OK;
  }
  HRESULT ignorableWarning(ISAXLocator*, const OLECHAR*, HRESULT) override { return S_OK; }

 private:
  static std::string Text(const OLECHAR* text, int length) { return U8(std::u16string(text, length).c_str()); }
  std::map<std::string, std::string> m_mappings;
};

/// Reads a whole XML document (UTF-8).
inline SXmlRead ReadXml(const std::string& document) {
  CXmlRecorder recorder;
  CComPtr<ISAXXMLReader> reader;
  if (CoCreateInstance(CLSID_SAXXMLReader, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reinterpret_cast<void**>(&reader)) !=
      S_OK) {
    recorder.read.error = "no XML reader";
    return recorder.read;
  }
  reader->putContentHandler(&recorder);
  reader->putErrorHandler(&recorder);
  const CWString wide = W(document);
  CComVariant input;
  input.vt = VT_BSTR;
  input.bstrVal = SysAllocStringLen(wide.GetText(), static_cast<UINT>(wide.GetLength()));
  recorder.read.result = reader->parse(input);
  return recorder.read;
}

/// SAPI 4 text read back: whether every backslash opens a well-formed control tag or doubles
/// itself, the tags in order as name and number, and the words between them.
struct SSapi4Read {
  bool wellFormed = true;
  std::vector<std::pair<std::string, long>> tags;
  std::string text;
};

inline SSapi4Read ReadSapi4(const std::string& speech) {
  SSapi4Read read;
  static const std::regex tag(R"(\\(pau|pit|spd|vol|mrk)=(-?[0-9]+)\\)");
  for (size_t at = 0; at < speech.size();) {
    if (speech[at] != '\\') {
      read.text += speech[at++];
      continue;
    }
    if (at + 1 < speech.size() && speech[at + 1] == '\\') {
      read.text += '\\';
      at += 2;
      continue;
    }
    std::smatch found;
    const std::string rest = speech.substr(at);
    if (!std::regex_search(rest, found, tag, std::regex_constants::match_continuous)) {
      read.wellFormed = false;
      return read;
    }
    read.tags.emplace_back(found[1].str(), std::stol(found[2].str()));
    at += found.length(0);
  }
  return read;
}

}  // namespace Ulvo::Test
