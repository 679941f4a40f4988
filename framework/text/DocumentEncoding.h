// framework/text/DocumentEncoding.h: the encodings a markup document may be stored in besides
// UTF-8, and their conversion to and from the UTF-8 of the markup tree. Decoding is exact for
// every byte (the five codes that Windows-1252 leaves open are read as the C1 controls of the
// same numbers), so that an untouched document is encoded back into the same bytes; a
// character that the encoding cannot hold is written as a character reference ("&#x2212;").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ulvo {

enum EDocumentEncoding : int32_t {
  kDocUtf8 = 0,
  kDocUtf16LittleEndian = 1,
  kDocUtf16BigEndian = 2,
  kDocLatin1 = 3,       ///< ISO-8859-1
  kDocWindows1252 = 4,  ///< also US-ASCII, read as browsers read it
  kDocUnknown = -1,
};

/// The encoding an XML declaration's encoding name stands for (ASCII case ignored); UTF-16 gives
/// UTF-16 little-endian. kDocUnknown for a name the framework does not read.
EDocumentEncoding EncodingFromName(std::string_view name);
/// The name is US-ASCII's ("US-ASCII", "ASCII", ASCII case ignored), which EncodingFromName
/// reads as Windows-1252: a byte beyond ASCII in such a text is a character the text did not
/// mean to hold.
bool IsAsciiName(std::string_view name);
/// The text holds a byte beyond ASCII (0x80 or more).
bool HoldsNonAscii(std::string_view bytes);
/// The encoding name of an XML declaration at the start of `bytes` (read as ASCII), or empty.
std::string_view FindDeclaredEncoding(std::string_view bytes);
/// How far into an HTML document its meta element may name the encoding, as browsers look.
inline constexpr size_t kMetaCharsetWindow = 1024;
/// The charset that an HTML meta element (charset="...", or http-equiv="Content-Type" with a
/// content that names one) in the first kMetaCharsetWindow bytes names, or empty.
std::string_view FindMetaCharset(std::string_view bytes);

/// Appends the UTF-8 of `bytes` in the encoding (kDocUtf8: copied as they are).
void DecodeToUtf8(EDocumentEncoding encoding, std::string_view bytes, std::string& out);

/// UTF-8 into an encoding, piece by piece: a sequence cut at the end of a piece is completed by
/// the next one.
class CDocumentEncoder {
 public:
  explicit CDocumentEncoder(EDocumentEncoding encoding) : m_encoding(encoding) {}
  /// Appends the encoded bytes of `text`.
  void Encode(std::string_view text, std::string& out);

 private:
  void Put(uint32_t codePoint, std::string& out) const;

  EDocumentEncoding m_encoding;
  std::string m_carry;
};

}  // namespace Ulvo
