// renderer/equation/EquationEditorData.cpp: reading the editor's data text and writing its
// comment block.

#include "renderer/equation/EquationEditorData.h"

#include "renderer/equation/IMathMLTextSource.h"
#include "framework/text/Stream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view kProductWord = "Calvane";
constexpr std::string_view kFormatWord = "ZRQP";
constexpr size_t kLineLength = 50;
// Places after the separator.
constexpr size_t kPlusPlace = 10;
constexpr size_t kMinusPlace = 11;
constexpr size_t kPayloadPlace = 12;
constexpr size_t kTrailerLength = 4;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool ParseEquationDataText(std::string_view text, Ulvo::CString& payload, Ulvo::CString& trailer) {
  size_t separatorAt = 0;
  for (size_t pos = 0;;) {
    if (pos > text.size()) return false;
    const size_t product = text.find(kProductWord, pos);
    if (product == std::string_view::npos) return false;
    const size_t format = text.find(kFormatWord, product);
    if (format == std::string_view::npos) return false;
    separatorAt = product + kProductWord.size();
    if (format == separatorAt + 1) break;
    pos = product + 1;
  }
  if (separatorAt + kPayloadPlace > text.size()) return false;
  const char separator = text[separatorAt];
  const char plus = text[separatorAt + kPlusPlace];
  const char minus = text[separatorAt + kMinusPlace];
  std::string collected;
  for (size_t i = separatorAt + kPayloadPlace; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator) {
      if (text.size() - i < kTrailerLength + 2) return false;
      payload = Ulvo::CString(collected);
      trailer = Ulvo::CString(text.substr(i + 1, kTrailerLength));
      return true;
    }
    if (IsLetterOrDigit(c)) {
      collected += c;
    } else if (c == plus) {
      collected += '+';
    } else if (c == minus) {
      collected += '-';
    }
  }
  return false;
}

HRESULT ExtractEquationData(IMathMLTextSource& source, Ulvo::CString& payload, Ulvo::CString& trailer) {
  payload.Clear();
  trailer.Clear();
  BSTR text = nullptr;
  HRESULT hr = source.GetAnnotation(kEquationEditorEncoding, &text);
  Ulvo::CString narrow;
  if (SUCCEEDED(hr)) narrow.AssignWide(text ? text : u"", static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  if (FAILED(hr) || !ParseEquationDataText(narrow.View(), payload, trailer)) {
    payload.Clear();
    trailer.Clear();
    return E_FAIL;
  }
  return S_OK;
}

bool WriteEquationDataComment(Ulvo::CStream& stream, std::string_view payload, const char* prefix, const char* suffix,
                              std::string_view trailer, char separator, const char* substitutes) {
  if (trailer.find('-') != std::string_view::npos) return false;
  const Ulvo::CString trailerText(trailer);
  stream.Printf("%sCalvane%cZRQP%c%d%c%d%c%s%s", prefix, separator, separator, static_cast<int>(std::strlen(prefix)),
                separator, static_cast<int>(std::strlen(suffix)), separator, substitutes, suffix);
  std::string data(payload);
  for (char& c : data) {
    if (c == '+') {
      c = substitutes[0];
    } else if (c == '-') {
      c = substitutes[1];
    }
  }
  stream.WriteString(prefix);
  for (size_t done = 0;;) {
    const size_t n = std::min(kLineLength, data.size() - done);
    stream.WriteString(data.data() + done, static_cast<int>(n));
    done += n;
    if (done >= data.size()) break;
    stream.WriteString(suffix);
    stream.WriteString(prefix);
  }
  stream.Printf("%c%s%c%s", separator, trailerText.GetText(), separator, suffix);
  return true;
}
