// mathml/input/MathMLText.h: MathML text into the browser-like element tree. The text is
// wrapped into a small XHTML document that declares the namespace prefixes it uses, parsed by
// the platform's SAX reader (platform/SaxReader.h) and built into the tree by KvContentHandler;
// the first fatal error becomes the handler's parse result and message.
#pragma once

#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

class KvContentHandler;
class IMathContentSink;

/// The text in front of a prefix that forms the namespace name declared for a prefix the text
/// uses without declaring it. Points at text that outlives every parse.
extern const char16_t* UnknownPrefixNamespaceBase;

/// The largest nesting of elements a MathML text may have.
inline constexpr int kMaxMathMLDepth = 512;

/// The document parsed for a MathML text: the text unchanged when its first "math" after "<"
/// or ":" is missing or at the very start; otherwise the prolog (its white space and comments
/// cut down to their line ends), the document type and `<html xmlns:P="...MathML">` with a
/// declaration of every prefix the text uses undeclared, then the text and "</html>".
CWString WrapMathMLDocument(const CWString& text);

/// Parses MathML text: a handler holding one reference for the caller, with the tree's root,
/// the parse result and the message ("At line L, col C:  ..." for a reader's error, the place
/// counted in `text`); the result is negative exactly when the message is not empty. Null when
/// the SAX reader cannot be created.
KvContentHandler* ParseMathMLText(const CWString& text);
/// ParseMathMLText of a text held elsewhere (a BSTR), without a copy of its own; with a sink,
/// the math element's content goes there (KvContentHandler).
KvContentHandler* ParseMathMLUnits(std::u16string_view text, IMathContentSink* sink = nullptr);

}  // namespace Ulvo
