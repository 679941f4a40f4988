// mathml/input/KvContentHandler.h: the SAX content handler that builds the browser-like element
// tree from the reader's callbacks (KvContentHandler), and, after a parse, holds the tree's
// root with the parse result and message.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/String.h"
#include "mathml/internal/HTMLObject.h"
#include "platform/SaxReader.h"

namespace Ulvo {

class MyIHTMLElement;
struct IHTMLElement;

/// Whether the reader drops white space alone between the children of the MathML element of
/// that local name (a terminated text): the tree builder reads a container's element children
/// only. Tokens, unknown elements and annotations keep theirs (as does all inside an
/// annotation-xml).
bool IsWhitespaceDroppedIn(const char16_t* localName);

/// Takes the content of the math element while it is parsed, so that no element tree of the
/// whole expression is kept: a long row costs its MathML nodes, not an element per token
/// beside them. Each node handed over is released once the call returns.
class IMathContentSink {
 public:
  /// The first element that is no html wrapper starts, its attributes read; true to take its
  /// content.
  virtual bool BeginMath(IHTMLElement* math) = 0;
  /// An element starts inside an open container (the math element first), its attributes
  /// read; true when it is a container too: its children are handed over one by one as they
  /// end, and EndContainer follows. Otherwise it is kept whole and handed over at its end.
  virtual bool BeginContainer(IHTMLElement* element) = 0;
  /// A child of the innermost open container, whole: an element with all it holds, or text.
  virtual void AddChild(IHTMLElement* child) = 0;
  /// The innermost open container ends.
  virtual void EndContainer() = 0;

 protected:
  ~IMathContentSink() = default;
};

/// Free-standing: the last Release deletes it and releases the root.
class KvContentHandler final : public HTMLTree::TRefCounted<ISAXContentHandler> {
 public:
  KvContentHandler() = default;
  /// With a sink, the math element's content goes there instead of into the tree; the math
  /// element itself stays in it, empty. The sink must outlive the parse.
  explicit KvContentHandler(IMathContentSink* sink) : m_sink(sink) {}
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
  bool IsTaken(const MyIHTMLElement* element) const { return !m_taken.empty() && m_taken.back() == element; }
  // The text that ends a taken container's run of character data goes to the sink.
  void HandOverText();

  MyIHTMLElement* m_root = nullptr;
  MyIHTMLElement* m_current = nullptr;
  // The open elements, outermost first: an element the sink takes has no parent in the tree.
  std::vector<MyIHTMLElement*> m_open;
  IMathContentSink* m_sink = nullptr;
  bool m_mathSeen = false;
  // The open containers whose children go to the sink, each held by one reference but the
  // math element, which the tree holds.
  std::vector<MyIHTMLElement*> m_taken;
  MyIHTMLElement* m_currentText = nullptr;
  // The outermost open annotation-xml: its markup is kept as written, white space included.
  MyIHTMLElement* m_foreign = nullptr;
  // The last element's namespace name, shared by the elements that follow in it.
  std::shared_ptr<const std::u16string> m_namespace;
  HRESULT m_parseResult = 0;
  CWString m_message;
};

}  // namespace Ulvo
