// platform/SaxReader.cpp: the SAX2-shaped reader over expat: the COM object with its features
// and properties, and one parse, which turns expat's UTF-8 callbacks into the handlers' UTF-16
// ones and guards what expat is allowed to read.

#include "platform/SaxReader.h"

#include "platform/ComWrappers.h"

#include <cstdint>
#include <cstring>
// The system's expat is built with DTD support; the header declares the expansion limits only
// when told so.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internal/SaxDocument.h"

namespace Platform {

namespace {

using Sax::AppendUtf8AsUtf16;
using Sax::CSaxDocument;

constexpr std::u16string_view kFeatureExternalGeneral = u"http://xml.org/sax/features/external-general-entities";
constexpr std::u16string_view kFeatureExternalParameter = u"http://xml.org/sax/features/external-parameter-entities";
constexpr std::u16string_view kPropertyMaxDepth = u"max-element-depth";
constexpr char16_t kXmlnsUri[] = u"http://www.w3.org/2000/xmlns/";
constexpr char kXmlnsUriBytes[] = "http://www.w3.org/2000/xmlns/";

// Expanded names come as "uri\nlocal\nprefix", "uri\nlocal" or "local"; a namespace name
// holding the separator is refused by expat, so the split is unambiguous.
constexpr char kNameSeparator = '\n';
// expat copies what it is given into its own buffer: given in pieces, a long document is not
// held twice.
constexpr size_t kChunkBytes = size_t{1} << 20;
// The bound of entity expansion: the expanded document may be this many times the size of the
// document as written, once it is beyond the floor.
constexpr unsigned long long kEntityExpansionFloor = 1024 * 1024;
constexpr float kEntityAmplification = 8.0f;

struct SName {
  std::u16string uri;
  std::u16string local;
  std::u16string qname;
  // The bytes `uri` is made from, kept along with it: a document's names mostly share one
  // namespace.
  std::string uriBytes;

  void Assign(const char* expanded) {
    local.clear();
    qname.clear();
    const char* first = std::strchr(expanded, kNameSeparator);
    if (!first) {
      uri.clear();
      uriBytes.clear();
      AppendUtf8AsUtf16(local, expanded);
      qname = local;
      return;
    }
    const std::string_view bytes(expanded, static_cast<size_t>(first - expanded));
    if (bytes != uriBytes) {
      uri.clear();
      AppendUtf8AsUtf16(uri, bytes.data(), bytes.size());
      uriBytes = bytes;
    }
    const char* second = std::strchr(first + 1, kNameSeparator);
    if (!second) {
      AppendUtf8AsUtf16(local, first + 1);
      qname = local;
      return;
    }
    AppendUtf8AsUtf16(local, first + 1, static_cast<size_t>(second - first - 1));
    AppendUtf8AsUtf16(qname, second + 1);
    qname += u':';
    qname += local;
  }
};

int Length(const std::u16string& text) { return static_cast<int>(text.size()); }

// Expat salts its hash tables against crafted names; left to itself it asks the system for a
// new salt in every parse, which costs an expression's parse a tenth of its time. One salt
// drawn at random serves the process; 0, when none can be drawn, leaves the draw to expat.
unsigned long ProcessHashSalt() {
  static const unsigned long salt = [] {
    try {
      std::random_device source;
      const uint64_t value = (static_cast<uint64_t>(source()) << 32) ^ source();
      return static_cast<unsigned long>(value);
    } catch (...) {
      return 0ul;
    }
  }();
  return salt;
}

class CAttributes final : public ISAXAttributes {
 public:
  void Clear() { m_count = 0; }
  // The next entry, reused from earlier tags to spare allocations.
  std::pair<SName*, std::u16string*> Add() {
    if (m_count == m_names.size()) {
      m_names.emplace_back();
      m_values.emplace_back();
    }
    m_values[m_count].clear();
    SName* name = &m_names[m_count];
    std::u16string* value = &m_values[m_count];
    ++m_count;
    return {name, value};
  }

  HRESULT getLength(int* length) override {
    if (!length) return E_POINTER;
    *length = static_cast<int>(m_count);
    return S_OK;
  }
  HRESULT getURI(int index, const OLECHAR** text, int* length) override {
    return Give(index, text, length, &SName::uri);
  }
  HRESULT getLocalName(int index, const OLECHAR** text, int* length) override {
    return Give(index, text, length, &SName::local);
  }
  HRESULT getQName(int index, const OLECHAR** text, int* length) override {
    return Give(index, text, length, &SName::qname);
  }
  HRESULT getValue(int index, const OLECHAR** text, int* length) override {
    if (!text || !length) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= m_count) return E_INVALIDARG;
    *text = m_values[index].c_str();
    *length = Length(m_values[index]);
    return S_OK;
  }

 private:
  HRESULT Give(int index, const OLECHAR** text, int* length, std::u16string SName::*part) {
    if (!text || !length) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= m_count) return E_INVALIDARG;
    const std::u16string& s = m_names[index].*part;
    *text = s.c_str();
    *length = Length(s);
    return S_OK;
  }

  std::vector<SName> m_names;
  std::vector<std::u16string> m_values;
  size_t m_count = 0;
};

// One run of expat over one document; also the locator handed to the handlers.
class CParse final : private ISAXLocator {
 public:
  CParse(const OLECHAR* text, size_t length, ISAXContentHandler* content, ISAXErrorHandler* errors, int maxDepth)
      : m_document(text, length), m_content(content), m_errors(errors), m_maxDepth(maxDepth) {}
  ~CParse() {
    if (m_parser) XML_ParserFree(m_parser);
  }
  CParse(const CParse&) = delete;
  CParse& operator=(const CParse&) = delete;

  HRESULT Run();

 private:
  HRESULT getLineNumber(int* line) override {
    if (!line) return E_POINTER;
    int column;
    m_document.GetPosition(CurrentOffset(), line, &column);
    return S_OK;
  }
  HRESULT getColumnNumber(int* column) override {
    if (!column) return E_POINTER;
    int line;
    m_document.GetPosition(CurrentOffset(), &line, column);
    return S_OK;
  }

  size_t CurrentOffset() const {
    if (m_hasErrorOffset) return m_errorOffset;
    XML_Index index = m_parser ? XML_GetCurrentByteIndex(m_parser) : 0;
    return index > 0 ? static_cast<size_t>(index) : 0;
  }

  // A handler's failure stops the parse with its result.
  void Check(HRESULT hr) {
    if (SUCCEEDED(hr) || m_stopped) return;
    m_handlerResult = hr;
    Stop();
  }
  void Stop() {
    m_stopped = true;
    XML_StopParser(m_parser, XML_FALSE);
  }
  // An error of the reader's own, at the current event.
  void Fail(HRESULT code, std::u16string message) {
    if (m_ownError) return;
    m_ownError = code;
    m_ownMessage = std::move(message);
    m_errorOffset = CurrentOffset();
  }

  // The reference ("&name;") expat stopped at: the one at `offset`, or in the tag that starts
  // there the first one in an attribute value; empty when there is none.
  std::string_view ReferenceAt(size_t offset) const;
  // The messages of expat's expansion limit and of an undefined entity with the entity's name,
  // when it can be found.
  void NameEntity(XML_Error error, std::u16string& message, size_t offset) const;
  void SendCharacters(const char* bytes, int length);
  void StartElement(const char* name, const char** attributes);
  void EndElement(const char* name);
  int ExternalEntity(const char* context, const char* systemId);
  int ServeMarkSubset();

  static void XMLCALL OnStartElement(void* self, const char* name, const char** attributes) {
    static_cast<CParse*>(self)->StartElement(name, attributes);
  }
  static void XMLCALL OnEndElement(void* self, const char* name) { static_cast<CParse*>(self)->EndElement(name); }
  static void XMLCALL OnCharacters(void* self, const char* bytes, int length) {
    static_cast<CParse*>(self)->SendCharacters(bytes, length);
  }
  static void XMLCALL OnProcessingInstruction(void* self, const char* target, const char* data);
  static void XMLCALL OnStartNamespace(void* self, const char* prefix, const char* uri);
  static void XMLCALL OnEndNamespace(void* self, const char* prefix);
  static void XMLCALL OnSkippedEntity(void* self, const char* name, int isParameterEntity);
  static void XMLCALL OnXmlDeclaration(void* self, const char*, const char*, int standalone) {
    static_cast<CParse*>(self)->m_standalone = standalone == 1;
  }
  static int XMLCALL OnExternalEntity(XML_Parser parser, const char* context, const char*, const char* systemId,
                                      const char*) {
    return static_cast<CParse*>(XML_GetUserData(parser))->ExternalEntity(context, systemId);
  }

  CSaxDocument m_document;
  ISAXContentHandler* m_content;
  ISAXErrorHandler* m_errors;
  int m_maxDepth;
  XML_Parser m_parser = nullptr;
  int m_depth = 0;
  bool m_stopped = false;
  bool m_subsetServed = false;
  bool m_standalone = false;
  HRESULT m_handlerResult = S_OK;
  HRESULT m_ownError = S_OK;
  std::u16string m_ownMessage;
  bool m_hasErrorOffset = false;
  size_t m_errorOffset = 0;
  // Namespace declarations of the next start tag, reported first among its attributes.
  std::vector<std::pair<std::u16string, std::u16string>> m_declarations;
  // The names of the open elements by depth, so that an end tag's need no conversion: expat
  // ends an element only under its start tag's name.
  std::vector<SName> m_open;
  CAttributes m_attributes;
  std::u16string m_text;
  std::u16string m_other;
};

HRESULT CParse::Run() {
  m_parser = XML_ParserCreateNS("UTF-8", kNameSeparator);
  if (!m_parser) return E_OUTOFMEMORY;
  XML_SetHashSalt(m_parser, ProcessHashSalt());
  XML_SetUserData(m_parser, this);
  XML_SetReturnNSTriplet(m_parser, 1);
  XML_SetElementHandler(m_parser, OnStartElement, OnEndElement);
  XML_SetCharacterDataHandler(m_parser, OnCharacters);
  XML_SetProcessingInstructionHandler(m_parser, OnProcessingInstruction);
  XML_SetNamespaceDeclHandler(m_parser, OnStartNamespace, OnEndNamespace);
  XML_SetSkippedEntityHandler(m_parser, OnSkippedEntity);
  XML_SetXmlDeclHandler(m_parser, OnXmlDeclaration);
  // Parameter-entity parsing makes expat ask for the external subset, which is answered from
  // memory; every other external entity is refused in the same handler.
  XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
  XML_SetExternalEntityRefHandler(m_parser, OnExternalEntity);
  // What a document's own entities may add to it: a few times its size, never less than honest
  // use of them needs.
  XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, kEntityExpansionFloor);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(m_parser, kEntityAmplification);

  if (m_content) {
    Check(m_content->putDocumentLocator(this));
    if (!m_stopped) Check(m_content->startDocument());
    if (m_stopped) return m_handlerResult;
  }

  const std::string& bytes = m_document.GetBytes();
  bool parsed = true;
  size_t offset = 0;
  do {
    size_t chunk = bytes.size() - offset < kChunkBytes ? bytes.size() - offset : kChunkBytes;
    bool last = offset + chunk == bytes.size();
    if (XML_Parse(m_parser, bytes.data() + offset, static_cast<int>(chunk), last) != XML_STATUS_OK) {
      parsed = false;
      break;
    }
    offset += chunk;
  } while (offset < bytes.size());

  if (FAILED(m_handlerResult)) return m_handlerResult;
  if (parsed) {
    if (m_content) Check(m_content->endDocument());
    return m_handlerResult;
  }

  HRESULT code = m_ownError;
  std::u16string message = m_ownMessage;
  if (SUCCEEDED(code)) {
    XML_Error error = XML_GetErrorCode(m_parser);
    code = SAX_E_PARSE_BASE + static_cast<HRESULT>(error);
    AppendUtf8AsUtf16(message, XML_ErrorString(error));
    m_errorOffset = CurrentOffset();
    NameEntity(error, message, m_errorOffset);
  }
  m_hasErrorOffset = true;
  if (m_errors) m_errors->fatalError(this, message.c_str(), code);
  return code;
}

std::string_view CParse::ReferenceAt(size_t offset) const {
  const std::string_view bytes = m_document.GetBytes();
  auto referenceFrom = [&](size_t at) -> std::string_view {
    size_t end = at + 1;
    while (end < bytes.size() && end - at < 64 && bytes[end] != ';' && bytes[end] != '&' && bytes[end] != '<') ++end;
    if (end >= bytes.size() || bytes[end] != ';' || end == at + 1 || bytes[at + 1] == '#') return {};
    // The five the format declares itself break no bound and are never undefined.
    const std::string_view name = bytes.substr(at + 1, end - at - 1);
    for (std::string_view predefined : {"amp", "lt", "gt", "quot", "apos"})
      if (name == predefined) return {};
    return bytes.substr(at, end + 1 - at);
  };
  if (offset >= bytes.size()) return {};
  if (bytes[offset] == '&') return referenceFrom(offset);
  if (bytes[offset] != '<') return {};
  char quote = 0;
  for (size_t p = offset + 1; p < bytes.size() && (quote || bytes[p] != '>'); ++p) {
    if (!quote) {
      if (bytes[p] == '"' || bytes[p] == '\'') quote = bytes[p];
    } else if (bytes[p] == quote) {
      quote = 0;
    } else if (bytes[p] == '&') {
      if (std::string_view reference = referenceFrom(p); !reference.empty()) return reference;
    }
  }
  return {};
}

void CParse::NameEntity(XML_Error error, std::u16string& message, size_t offset) const {
  if (error != XML_ERROR_AMPLIFICATION_LIMIT_BREACH && error != XML_ERROR_UNDEFINED_ENTITY) return;
  const std::string_view reference = ReferenceAt(offset);
  if (reference.empty()) return;
  if (error == XML_ERROR_UNDEFINED_ENTITY) {
    message += u" ";
    AppendUtf8AsUtf16(message, reference.data(), reference.size());
    // Such a text gets no list of the MathML names.
    if (m_standalone) message += u" (the text says it is standalone: only the entities it declares are known)";
    return;
  }
  message = u"the entity ";
  AppendUtf8AsUtf16(message, reference.data(), reference.size());
  const std::string bound = " expands the text beyond its bound (" + std::to_string(static_cast<int>(kEntityAmplification)) +
                            " times the text as written, and at least " + std::to_string(kEntityExpansionFloor >> 20) +
                            " MiB)";
  AppendUtf8AsUtf16(message, bound.c_str());
}

void CParse::SendCharacters(const char* bytes, int length) {
  if (m_stopped || !m_content) return;
  m_text.clear();
  AppendUtf8AsUtf16(m_text, bytes, static_cast<size_t>(length));
  // The mark subset turns an unknown entity into its bracketed name; in text it is reported
  // as the skipped entity it stands for.
  size_t from = 0;
  size_t search = 0;
  while (!m_stopped) {
    size_t start = m_text.find(kEntityMarkStart, search);
    if (start == std::u16string::npos) break;
    size_t end = m_text.find_first_of(std::u16string_view(u"\uFDD0\uFDD1"), start + 1);
    if (end == std::u16string::npos) break;
    if (m_text[end] != kEntityMarkEnd || end == start + 1) {
      search = end;
      continue;
    }
    if (start > from) Check(m_content->characters(m_text.data() + from, static_cast<int>(start - from)));
    if (!m_stopped) Check(m_content->skippedEntity(m_text.data() + start + 1, static_cast<int>(end - start - 1)));
    from = search = end + 1;
  }
  if (!m_stopped && from < m_text.size()) {
    Check(m_content->characters(m_text.data() + from, static_cast<int>(m_text.size() - from)));
  }
}

void CParse::StartElement(const char* name, const char** attributes) {
  if (m_stopped) return;
  if (++m_depth > m_maxDepth) {
    Fail(SAX_E_TOO_DEEP, u"elements nested too deeply");
    Stop();
    return;
  }
  if (!m_content) return;
  if (m_open.size() < static_cast<size_t>(m_depth)) m_open.resize(static_cast<size_t>(m_depth));
  SName& element = m_open[static_cast<size_t>(m_depth - 1)];
  element.Assign(name);
  m_attributes.Clear();
  for (const auto& [prefix, uri] : m_declarations) {
    auto [attributeName, value] = m_attributes.Add();
    attributeName->uri = kXmlnsUri;
    attributeName->uriBytes = kXmlnsUriBytes;
    attributeName->local = prefix.empty() ? u"xmlns" : prefix;
    attributeName->qname = prefix.empty() ? u"xmlns" : u"xmlns:" + prefix;
    *value = uri;
  }
  m_declarations.clear();
  for (int i = 0; attributes[i]; i += 2) {
    auto [attributeName, value] = m_attributes.Add();
    attributeName->Assign(attributes[i]);
    AppendUtf8AsUtf16(*value, attributes[i + 1]);
  }
  Check(m_content->startElement(element.uri.data(), Length(element.uri), element.local.data(), Length(element.local),
                                element.qname.data(), Length(element.qname), &m_attributes));
}

void CParse::EndElement(const char*) {
  const int depth = m_depth--;
  if (m_stopped || !m_content || depth < 1 || static_cast<size_t>(depth) > m_open.size()) return;
  const SName& element = m_open[static_cast<size_t>(depth - 1)];
  Check(m_content->endElement(element.uri.data(), Length(element.uri), element.local.data(), Length(element.local),
                              element.qname.data(), Length(element.qname)));
}

void XMLCALL CParse::OnProcessingInstruction(void* data, const char* target, const char* text) {
  auto* self = static_cast<CParse*>(data);
  if (self->m_stopped || !self->m_content) return;
  self->m_text.clear();
  self->m_other.clear();
  AppendUtf8AsUtf16(self->m_text, target);
  AppendUtf8AsUtf16(self->m_other, text);
  self->Check(self->m_content->processingInstruction(self->m_text.data(), Length(self->m_text),
                                                     self->m_other.data(), Length(self->m_other)));
}

void XMLCALL CParse::OnStartNamespace(void* data, const char* prefix, const char* uri) {
  auto* self = static_cast<CParse*>(data);
  if (self->m_stopped || !self->m_content) return;
  std::u16string p, u;
  AppendUtf8AsUtf16(p, prefix);
  AppendUtf8AsUtf16(u, uri);
  self->Check(self->m_content->startPrefixMapping(p.data(), Length(p), u.data(), Length(u)));
  self->m_declarations.emplace_back(std::move(p), std::move(u));
}

void XMLCALL CParse::OnEndNamespace(void* data, const char* prefix) {
  auto* self = static_cast<CParse*>(data);
  if (self->m_stopped || !self->m_content) return;
  self->m_text.clear();
  AppendUtf8AsUtf16(self->m_text, prefix);
  self->Check(self->m_content->endPrefixMapping(self->m_text.data(), Length(self->m_text)));
}

void XMLCALL CParse::OnSkippedEntity(void* data, const char* name, int isParameterEntity) {
  auto* self = static_cast<CParse*>(data);
  // A skipped parameter entity belongs to the DTD, which the handlers never see.
  if (self->m_stopped || !self->m_content || isParameterEntity) return;
  self->m_text.clear();
  AppendUtf8AsUtf16(self->m_text, name);
  self->Check(self->m_content->skippedEntity(self->m_text.data(), Length(self->m_text)));
}

int CParse::ExternalEntity(const char* context, const char* systemId) {
  // Expat asks for the external DTD subset at the ">" that closes the document type
  // declaration; a parameter-entity reference of the internal subset asks at its "%".
  if (!context && !m_subsetServed) {
    XML_Index index = XML_GetCurrentByteIndex(m_parser);
    const std::string& bytes = m_document.GetBytes();
    if (index >= 0 && static_cast<size_t>(index) < bytes.size() && bytes[static_cast<size_t>(index)] == '>') {
      return ServeMarkSubset();
    }
  }
  std::u16string message = u"external entity not read: ";
  AppendUtf8AsUtf16(message, systemId);
  Fail(SAX_E_EXTERNAL_ENTITY, std::move(message));
  return XML_STATUS_ERROR;
}

int CParse::ServeMarkSubset() {
  m_subsetServed = true;
  XML_Parser subsetParser = XML_ExternalEntityParserCreate(m_parser, nullptr, nullptr);
  if (!subsetParser) return XML_STATUS_ERROR;
  std::string subset = m_document.MakeMarkSubset();
  XML_Status status = XML_Parse(subsetParser, subset.data(), static_cast<int>(subset.size()), XML_TRUE);
  XML_ParserFree(subsetParser);
  return status == XML_STATUS_OK ? XML_STATUS_OK : XML_STATUS_ERROR;
}

class CSaxXmlReader final : public TComObject<ISAXXMLReader, IID_ISAXXMLReader> {
 public:
  ~CSaxXmlReader() override {
    if (m_content) m_content->Release();
    if (m_errors) m_errors->Release();
  }

  HRESULT getFeature(const OLECHAR* name, VARIANT_BOOL* value) override {
    if (!name || !value) return E_POINTER;
    if (!IsExternalEntityFeature(name)) return E_INVALIDARG;
    *value = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT putFeature(const OLECHAR* name, VARIANT_BOOL value) override {
    if (!name) return E_POINTER;
    return IsExternalEntityFeature(name) && value == VARIANT_FALSE ? S_OK : E_INVALIDARG;
  }
  HRESULT getProperty(const OLECHAR* name, VARIANT* value) override {
    if (!name || !value) return E_POINTER;
    if (name != kPropertyMaxDepth) return E_INVALIDARG;
    VariantClear(value);
    value->vt = VT_I4;
    value->lVal = m_maxDepth;
    return S_OK;
  }
  HRESULT putProperty(const OLECHAR* name, VARIANT value) override {
    if (!name) return E_POINTER;
    if (name != kPropertyMaxDepth) return E_INVALIDARG;
    int depth = value.vt == VT_I4 ? value.lVal : value.vt == VT_I2 ? value.iVal : 0;
    if (depth < 1) return E_INVALIDARG;
    m_maxDepth = depth;
    return S_OK;
  }
  HRESULT putContentHandler(ISAXContentHandler* handler) override {
    Replace(m_content, handler);
    return S_OK;
  }
  HRESULT putErrorHandler(ISAXErrorHandler* handler) override {
    Replace(m_errors, handler);
    return S_OK;
  }
  HRESULT parse(VARIANT input) override {
    if (input.vt != VT_BSTR) return E_INVALIDARG;
    if (m_parsing) return E_UNEXPECTED;
    m_parsing = true;
    // The handlers stay alive for the parse even when a callback replaces them.
    ISAXContentHandler* content = m_content;
    ISAXErrorHandler* errors = m_errors;
    if (content) content->AddRef();
    if (errors) errors->AddRef();
    HRESULT hr;
    {
      CParse run(input.bstrVal, SysStringLen(input.bstrVal), content, errors, m_maxDepth);
      hr = run.Run();
    }
    if (content) content->Release();
    if (errors) errors->Release();
    m_parsing = false;
    return hr;
  }

 private:
  static bool IsExternalEntityFeature(const OLECHAR* name) {
    return name == kFeatureExternalGeneral || name == kFeatureExternalParameter;
  }
  template <class T>
  static void Replace(T*& slot, T* handler) {
    if (handler) handler->AddRef();
    if (slot) slot->Release();
    slot = handler;
  }

  ISAXContentHandler* m_content = nullptr;
  ISAXErrorHandler* m_errors = nullptr;
  int m_maxDepth = kSaxDefaultMaxElementDepth;
  bool m_parsing = false;
};

}  // namespace

HRESULT CreateSaxXmlReader(IUnknown* outer, REFIID iid, void** object) {
  return CreateComObject<CSaxXmlReader>(outer, iid, object);
}

}  // namespace Platform
