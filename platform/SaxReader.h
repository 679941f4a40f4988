// platform/SaxReader.h: stand-in for the platform's SAX2 XML reader, over expat. The reader is
// made through CoCreateInstance (CLSID_SAXXMLReader, IID_ISAXXMLReader), takes a document as a
// UTF-16 string variant and reports it to a content handler in UTF-16: namespace URI, local and
// qualified names, attributes in document order after the element's namespace declarations,
// white space as characters; the first error goes to the error handler with a locator.
//
// Safety, on purpose: no file, URL or DTD is ever read. The external DTD subset a document
// names is replaced by an in-memory subset declaring each entity the document refers to as a
// mark (below); a reference to any other external entity is a fatal error; expat's limits on
// entity expansion stay on; elements nested deeper than "max-element-depth" are a fatal error.
//
// Entity marks: an entity the reader cannot expand (any but the five predefined ones and
// character references) reaches the content handler through skippedEntity in text, and as
// kEntityMarkStart, the name, kEntityMarkEnd inside attribute values. The two mark characters
// are noncharacters reserved for this use; a document's own use of them reads as a mark.
//
// Left out: parsing from URLs or streams, DTD, lexical and declaration handlers, validation.
#pragma once

#include "platform/Com.h"

/// The reader's class and interface identities.
inline constexpr CLSID CLSID_SAXXMLReader = {0x079AA557, 0x4A18, 0x424A, {0x8E, 0xEE, 0xE3, 0x9F, 0x0A, 0x8D, 0x41, 0xB9}};
inline constexpr IID IID_ISAXXMLReader = {0xA4F96ED0, 0xF829, 0x476E, {0x81, 0xC0, 0xCD, 0xC7, 0xBD, 0x2A, 0x08, 0x02}};
inline constexpr IID IID_ISAXContentHandler = {0x1545CDFA, 0x9E4E, 0x4497, {0xA8, 0xA4, 0x2B, 0xF7, 0xD0, 0x11, 0x2C, 0x44}};
inline constexpr IID IID_ISAXErrorHandler = {0xA60511C4, 0xCCF5, 0x479E, {0x98, 0xA3, 0xDC, 0x8D, 0xC5, 0x45, 0xB7, 0xD0}};

/// A document that is not well-formed: this base plus expat's error number.
inline constexpr HRESULT SAX_E_PARSE_BASE = static_cast<HRESULT>(0x80043000);
/// Elements nested deeper than the reader's "max-element-depth".
inline constexpr HRESULT SAX_E_TOO_DEEP = static_cast<HRESULT>(0x80043200);
/// A reference to an external entity, which the reader never reads.
inline constexpr HRESULT SAX_E_EXTERNAL_ENTITY = static_cast<HRESULT>(0x80043201);

/// Bracket an entity name that the reader could not expand (see the file comment).
inline constexpr OLECHAR kEntityMarkStart = 0xFDD0;
inline constexpr OLECHAR kEntityMarkEnd = 0xFDD1;

/// The nesting depth a new reader allows.
inline constexpr int kSaxDefaultMaxElementDepth = 512;

/// A place in a text as the reader's locator counts it: line and column from 1, the column in
/// UTF-16 units; CR LF, CR and LF each end a line. Also for the places a caller counts in its
/// own text, so that both count alike.
struct SSaxPosition {
  int line = 1;
  int column = 1;
  /// Moves past a character `width` UTF-16 units wide (0 for a part of one already counted);
  /// `previous` is the one before it, so that the LF of a CR LF ends no second line.
  void Advance(char32_t c, char32_t previous, int width = 1) {
    if (c == u'\n' && previous == u'\r') return;
    if (c == u'\n' || c == u'\r') {
      ++line;
      column = 1;
      return;
    }
    column += width;
  }
};

/// Where the current event lies in the document: line and column from 1, the column counted in
/// UTF-16 units; a CR LF pair ends one line. Valid only during the callback it is passed to.
struct ISAXLocator {
  virtual HRESULT getLineNumber(int* line) = 0;
  virtual HRESULT getColumnNumber(int* column) = 0;

 protected:
  ~ISAXLocator() = default;
};

/// The attributes of one start tag, by index in document order. Texts are borrowed for the
/// callback (`length` units, not terminated); E_INVALIDARG for an index out of range.
struct ISAXAttributes {
  virtual HRESULT getLength(int* length) = 0;
  virtual HRESULT getURI(int index, const OLECHAR** uri, int* length) = 0;
  virtual HRESULT getLocalName(int index, const OLECHAR** name, int* length) = 0;
  virtual HRESULT getQName(int index, const OLECHAR** name, int* length) = 0;
  virtual HRESULT getValue(int index, const OLECHAR** value, int* length) = 0;

 protected:
  ~ISAXAttributes() = default;
};

/// Receives the document. Texts are borrowed for the callback (a count of UTF-16 units, not
/// terminated). A failing result stops the parse, which then answers that result without
/// calling the error handler.
struct ISAXContentHandler : IUnknown {
  virtual HRESULT putDocumentLocator(ISAXLocator* locator) = 0;
  virtual HRESULT startDocument() = 0;
  virtual HRESULT endDocument() = 0;
  virtual HRESULT startPrefixMapping(const OLECHAR* prefix, int prefixLength, const OLECHAR* uri, int uriLength) = 0;
  virtual HRESULT endPrefixMapping(const OLECHAR* prefix, int prefixLength) = 0;
  virtual HRESULT startElement(const OLECHAR* uri, int uriLength, const OLECHAR* localName, int localLength,
                               const OLECHAR* qName, int qLength, ISAXAttributes* attributes) = 0;
  virtual HRESULT endElement(const OLECHAR* uri, int uriLength, const OLECHAR* localName, int localLength,
                             const OLECHAR* qName, int qLength) = 0;
  virtual HRESULT characters(const OLECHAR* chars, int length) = 0;
  /// Never called by this reader: all white space arrives as characters.
  virtual HRESULT ignorableWhitespace(const OLECHAR* chars, int length) = 0;
  virtual HRESULT processingInstruction(const OLECHAR* target, int targetLength, const OLECHAR* data,
                                        int dataLength) = 0;
  /// An entity of the content that the reader did not expand (by name, without "&" and ";").
  virtual HRESULT skippedEntity(const OLECHAR* name, int length) = 0;

 protected:
  ~ISAXContentHandler() = default;
};

/// Receives errors; `message` is a terminated text borrowed for the call.
struct ISAXErrorHandler : IUnknown {
  virtual HRESULT error(ISAXLocator* locator, const OLECHAR* message, HRESULT result) = 0;
  /// The parse stops after it, whatever it answers.
  virtual HRESULT fatalError(ISAXLocator* locator, const OLECHAR* message, HRESULT result) = 0;
  virtual HRESULT ignorableWarning(ISAXLocator* locator, const OLECHAR* message, HRESULT result) = 0;

 protected:
  ~ISAXErrorHandler() = default;
};

/// Features: "http://xml.org/sax/features/external-general-entities" and
/// "http://xml.org/sax/features/external-parameter-entities" are always off (turning one on is
/// refused with E_INVALIDARG); any other name is E_INVALIDARG. Property "max-element-depth"
/// (VT_I4 or VT_I2, at least 1). parse takes a VT_BSTR variant and answers S_OK, the error's
/// result, a handler's failing result, or E_INVALIDARG for another variant type.
struct ISAXXMLReader : IUnknown {
  virtual HRESULT getFeature(const OLECHAR* name, VARIANT_BOOL* value) = 0;
  virtual HRESULT putFeature(const OLECHAR* name, VARIANT_BOOL value) = 0;
  virtual HRESULT getProperty(const OLECHAR* name, VARIANT* value) = 0;
  virtual HRESULT putProperty(const OLECHAR* name, VARIANT value) = 0;
  /// The reader holds one reference on each handler it is given (null removes it).
  virtual HRESULT putContentHandler(ISAXContentHandler* handler) = 0;
  virtual HRESULT putErrorHandler(ISAXErrorHandler* handler) = 0;
  virtual HRESULT parse(VARIANT input) = 0;

 protected:
  ~ISAXXMLReader() = default;
};

namespace Platform {

/// The class creator behind CLSID_SAXXMLReader in the COM stand-in's table of built-in classes.
HRESULT CreateSaxXmlReader(IUnknown* outer, REFIID iid, void** object);

}  // namespace Platform
