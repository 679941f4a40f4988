// mathml/input/KvContentHandler.h: the SAX content handler that builds the browser-like element
// tree from the reader's callbacks (KvContentHandler), and, after a parse, holds the tree's
// root with the parse result and message.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/text/String.h"
#include "mathml/internal/HTMLObject.h"
#include "platform/SaxReader.h"

namespace Ulvo {

class MyIHTMLElement;

/// Whether the reader drops white space alone between the children of the MathML element of
/// that local name (a terminated text): the tree builder reads a container's element children
/// only. Tokens, unknown elements and annotations keep theirs (as does all inside an
/// annotation-xml).
bool IsWhitespaceDroppedIn(const char16_t* localName);

/// Free-standing: the last Release deletes it and releases the root.
class KvContentHandler final : public HTMLTree::TRefCounted<ISAXContentHandler> {
 public:
  KvContentHandler() = default;
  KvContentHandler(const KvContentHandler&) = delete;
  KvContentHandler& operator=(const KvContentHandler&) = delete;

  /// ISAXContentHandler gives the handler; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT putDocumentLocator(ISAXLocator* locator) override;
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startPrefixMapping(const OLECHAR* prefix, int prefixLength, const OLECHAR* uri, int uriLength) override;
  HRESULT endPrefixMapping(const OLECHAR* prefix, int prefixLength) override;
  /// A new element with copies of its names and its attributes (qualified name, value) in
  /// order; the root when there is no current element, else the current element's last child.
  HRESULT startElement(const OLECHAR* uri, int uriLength, const OLECHAR* localName, int localLength,
                       const OLECHAR* qName, int qLength, ISAXAttributes* attributes) override;
  /// The current element becomes its parent.
  HRESULT endElement(const OLECHAR* uri, int uriLength, const OLECHAR* localName, int localLength,
                     const OLECHAR* qName, int qLength) override;
  /// Character data between two tags goes into one text node; white space alone between the
  /// children of a MathML container is dropped.
  HRESULT characters(const OLECHAR* chars, int length) override;
  HRESULT ignorableWhitespace(const OLECHAR* chars, int length) override;
  HRESULT processingInstruction(const OLECHAR* target, int targetLength, const OLECHAR* data, int dataLength) override;
  /// "[dtd]" (any case) is ignored; any other name goes into the text as its entity mark.
  HRESULT skippedEntity(const OLECHAR* name, int length) override;

  /// The first top-level node, held by the handler; null when nothing was parsed.
  MyIHTMLElement* GetRootElement() const { return m_root; }
  /// Negative after a failed parse, else 0.
  HRESULT GetParseResult() const { return m_parseResult; }
  /// Empty when the parse did not fail.
  const CWString& GetErrorMessage() const { return m_message; }
  void SetParseError(HRESULT result, const CWString& message);

 private:
  ~KvContentHandler() override;
  bool IsDroppedWhitespace(std::u16string_view text) const;

  MyIHTMLElement* m_root = nullptr;
  MyIHTMLElement* m_current = nullptr;
  MyIHTMLElement* m_currentText = nullptr;
  // The outermost open annotation-xml: its markup is kept as written, white space included.
  MyIHTMLElement* m_foreign = nullptr;
  // The last element's namespace name, shared by the elements that follow in it.
  std::shared_ptr<const std::u16string> m_namespace;
  HRESULT m_parseResult = 0;
  CWString m_message;
};

}  // namespace Ulvo
