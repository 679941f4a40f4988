// framework/files/FSPath.cpp: path values and the local path definition; splitting, joining,
// extensions, display texts and file URLs.

#include "framework/files/FSPath.h"

#include <cstring>

#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// RFC 3986 pchar without pct-encoded: unreserved, sub-delims, ":" and "@".
bool IsUrlPathChar(unsigned char c) {
  // Unsigned, so that bytes of UTF-8 sequences stay above 127 and are not negative. Zero is
  // excluded by hand, since strchr also finds the terminator of its list.
  if (IsUnreservedChar(c)) return true;
  return c != 0 && std::strchr("!$&'()*+,;=:@", c) != nullptr;
}

// Calls `each` with every non-empty piece of `text` between separators; stops at and returns
// the first failure.
template <class FEach>
RStatus ForEachPiece(const char* text, char separator, FEach each) {
  // Runs of separators and a trailing one give no piece: "a//b/" split at '/' calls `each` with
  // "a" and "b" only. `piece` is reused, so a callback must copy what it keeps.
  CString piece;
  for (const char* p = text; *p;) {
    const char* end = std::strchr(p, separator);
    if (!end) end = p + std::strlen(p);
    if (end > p) {
      piece.Assign(p, static_cast<int>(end - p));
      RStatus status = each(piece);
      if (status.Failed()) return status;
    }
    // After the last piece `end` is on the terminator; stepping over it would read past the text.
    p = *end ? end + 1 : end;
  }
  return Ok;
}

// -1 when there is no root or no definition, so callers test for "> 0" rather than for nonzero.
int RootLength(const CFSPathDefinition* definition, const char* native) {
  return definition ? definition->GetRoot(native, nullptr) : -1;
}

}  // namespace

RStatus CFSPathDefinition::GetNativeText(const CFSPath& path, CString& text) const {
  if (!path.IsBracketForm()) return Failure;
  text = path.GetTextAfterPrefix();
  return Ok;
}

RStatus CFSPathDefinition::MakePath(const char* native, CFSPath& path) const {
  path.AssignNative(native);
  return Ok;
}

// Answers the root's length in the native text, 1 for "/usr", and -1 for a relative or null text.
int CLocalFSPathDefinition::GetRoot(const char* native, CString* root) const {
  if (!native || native[0] != '/') return -1;
  if (root) *root = "/";
  return 1;
}

// Paths keep a bare pointer to this object. As a function-local static it is built on first use,
// so paths made during static initialization can have it too.
const CLocalFSPathDefinition& GetLocalFSPathDefinition() {
  static const CLocalFSPathDefinition definition;
  return definition;
}

// A failure cannot be reported from here: the path then keeps the base and the pieces appended
// before the one refused.
CFSPath::CFSPath(const CFSPath& base, const char* relative) : CFSPath(base) {
  (void)AppendRelative(relative);
}

// The definition is set first because Normalize dereferences it. `native` must not point into this
// path's own text, which is replaced before `native` is read.
void CFSPath::AssignNative(const char* native) {
  m_definition = &GetLocalFSPathDefinition();
  m_text = "[]";
  if (native) m_text.Append(native);
  Normalize();
}

RStatus CFSPath::SetFromNative(const char* native) { return GetLocalFSPathDefinition().MakePath(native, *this); }

void CFSPath::Clear() {
  m_text.Clear();
  m_definition = nullptr;
}

// Needs a definition. For local paths "/usr//" becomes "/usr" and "///" becomes "/", as the
// trimming never goes below the root's length.
void CFSPath::Normalize() {
  int prefix = PrefixLength();
  const char* native = m_text.GetText() + prefix;
  int length = m_text.GetLength() - prefix;
  int root = RootLength(m_definition, native);
  char separator = m_definition->GetSeparator();
  // A text that is nothing but its root ends with a separator, so a definition whose root lacks
  // one gets it here.
  if (root > 0 && root == length) {
    if (native[root - 1] != separator) m_text.AppendChar(separator);
    return;
  }
  // A trailing separator goes unless it belongs to the root ("/" stays "/").
  int keep = length;
  while (keep > 0 && keep > root && native[keep - 1] == separator) --keep;
  if (keep < length) m_text.Delete(prefix + keep, length - keep);
}

// The length includes both brackets: in "[ab]/usr" the "]" is at 3, so the native text starts at
// 4. Without a "]" the whole text counts as native.
int CFSPath::PrefixLength() const {
  int close = m_text.FindChar(']');
  return close < 0 ? 0 : close + 1;
}

int CFSPath::NativeRootLength() const { return RootLength(m_definition, GetTextAfterPrefix()); }

// Also vouches for the definition: methods that dereference m_definition check this first.
bool CFSPath::IsBracketForm() const { return !m_text.IsEmpty() && m_text[0] == '[' && m_definition; }

const char* CFSPath::GetTextAfterPrefix() const { return m_text.GetText() + PrefixLength(); }

RStatus CFSPath::CopyTextAfterPrefix(CString& text) const {
  if (!IsBracketForm()) return Failure;
  return m_definition->GetNativeText(*this, text);
}

RStatus CFSPath::GetPrefixName(CString& name) const {
  int close = m_text.FindChar(']');
  if (m_text.IsEmpty() || m_text[0] != '[' || close < 0) return E_BadArgument;
  name.AssignMid(m_text, 1, close - 1);
  return Ok;
}

// Replaces the prefix, or puts one before a text that has none; null gives "[]". The name must
// hold no "]", which would end the prefix early. The definition stays as it is, so a cleared path
// does not get bracket form by this alone.
void CFSPath::SetPrefixName(const char* name) {
  int close = m_text.FindChar(']');
  if (!m_text.IsEmpty() && m_text[0] == '[' && close >= 0) m_text.Delete(0, close + 1);
  CString prefix("[");
  if (name) prefix.Append(name);
  prefix.AppendChar(']');
  m_text.Insert(prefix, 0);
}

bool CFSPath::IsAbsolute() const { return IsBracketForm() && NativeRootLength() > 0; }

bool CFSPath::IsRoot() const {
  if (!IsBracketForm()) return false;
  int root = NativeRootLength();
  return root > 0 && root >= static_cast<int>(std::strlen(GetTextAfterPrefix()));
}

// Takes exactly one component: a name with a root or a separator in it is refused before the text
// is touched.
RStatus CFSPath::AppendComponent(const char* name) {
  if (!IsBracketForm() || !name || !*name) return E_BadArgument;
  char separator = m_definition->GetSeparator();
  if (RootLength(m_definition, name) >= 1 || std::strchr(name, separator)) return E_BadArgument;
  // An empty native text takes the name as it is: a separator would make it absolute.
  if (*GetTextAfterPrefix() && m_text[m_text.GetLength() - 1] != separator) m_text.AppendChar(separator);
  m_text.Append(name);
  return Ok;
}

// Splits at "/" whatever the path's own separator is. A leading "/" is dropped with the empty
// pieces, so "/a/b" goes on as "a", then "b". Pieces appended before a refused one stay.
RStatus CFSPath::AppendRelative(const char* text) {
  if (!IsBracketForm()) return E_BadArgument;
  if (!text) return Ok;
  return ForEachPiece(text, '/', [this](const CString& piece) { return AppendComponent(piece); });
}

// Only a relative path can be appended, and it is split by its own definition's separator. `other`
// must not be this same path: its text is read while this one's grows.
RStatus CFSPath::AppendPath(const CFSPath& other) {
  if (!IsBracketForm() || !other.IsBracketForm()) return E_BadArgument;
  const char* native = other.GetTextAfterPrefix();
  if (RootLength(other.m_definition, native) > 0) return E_BadArgument;
  // A piece this path cannot take is left out; the others still go on.
  return ForEachPiece(native, other.m_definition->GetSeparator(), [this](const CString& piece) -> RStatus {
    (void)AppendComponent(piece);
    return Ok;
  });
}

bool CFSPath::HasExtension() const {
  if (!IsBracketForm()) return false;
  const char* native = GetTextAfterPrefix();
  const char* mark = std::strrchr(native, m_definition->GetExtensionMark());
  // A mark at the very end, as in "name.", starts no extension.
  if (!mark || mark[1] == 0) return false;
  if (mark - native < NativeRootLength()) return false;
  // Keeps a mark in a folder's name from counting: in "/a.b/c" the last mark is at 2, but the file
  // name starts at 5.
  const char* separator = std::strrchr(native, m_definition->GetSeparator());
  const char* nameStart = separator ? separator + 1 : native;
  // A name that begins with the mark (".profile") has no extension.
  return mark > nameStart;
}

// Takes what follows the last mark, "gz" for "a.tar.gz", whereas GetPart with kPartExtension
// splits at the first and gives "tar.gz".
RStatus CFSPath::GetExtension(CString& extension) const {
  if (!HasExtension()) {
    extension.Clear();
    return Failure;
  }
  extension = std::strrchr(GetTextAfterPrefix(), m_definition->GetExtensionMark()) + 1;
  return Ok;
}

// Null removes the extension; an empty text leaves a bare mark at the end.
void CFSPath::SetExtension(const char* extension) {
  if (!IsBracketForm()) return;
  char mark = m_definition->GetExtensionMark();
  if (HasExtension()) m_text.Delete(static_cast<int>(std::strrchr(m_text.GetText(), mark) - m_text.GetText()), m_text.GetLength());
  if (extension) {
    m_text.AppendChar(mark);
    m_text.Append(extension);
  }
}

// Cuts the native text into root, directory and file name, then builds the part as a path of its
// own. "/usr/lib/a.tar.gz" gives "/", "usr/lib" and "a.tar.gz". `out` may be this path itself, as
// it is written only once everything has been read.
RStatus CFSPath::GetPart(int kind, CFSPath& out) const {
  const char* native = GetTextAfterPrefix();
  if (!IsBracketForm() || !*native || kind < kPartRoot || kind > kPartExtension) {
    out.Clear();
    return E_BadArgument;
  }
  const char separator = m_definition->GetSeparator();
  const char mark = m_definition->GetExtensionMark();
  int rootLength = NativeRootLength();
  std::string_view text(native);
  std::string_view root = rootLength > 0 ? text.substr(0, static_cast<size_t>(rootLength)) : std::string_view();
  std::string_view rest = text.substr(root.size());
  size_t lastSeparator = rest.rfind(separator);
  bool hasDirectory = lastSeparator != std::string_view::npos;
  std::string_view directory = hasDirectory ? rest.substr(0, lastSeparator) : std::string_view();
  std::string_view fileName = hasDirectory ? rest.substr(lastSeparator + 1) : rest;
  // The first mark splits the name; a leading mark belongs to the base name (".profile").
  size_t firstMark = fileName.empty() ? std::string_view::npos : fileName.find(mark, 1);
  // Without a mark the count is npos, and the whole file name is the base name.
  std::string_view baseName = fileName.substr(0, firstMark);
  std::string_view extension =
      firstMark == std::string_view::npos ? std::string_view() : fileName.substr(firstMark + 1);

  CString piece;
  auto appendDirectoryWithSeparator = [&] {
    if (!directory.empty() && directory.front() != separator) piece.AppendChar(separator);
    piece.Append(directory.data(), static_cast<int>(directory.size()));
  };
  bool keepPrefix = false;
  switch (kind) {
    case kPartRoot:
      keepPrefix = true;
      piece = CString(root);
      break;
    case kPartDirectory:
      // A relative path has no directory part here, while kPartFolder still gives its folder.
      // "/usr/a" gives "/usr", and "/a" gives "/".
      if (root.empty()) break;
      if (directory.empty()) piece.AppendChar(separator);
      else appendDirectoryWithSeparator();
      break;
    case kPartWithoutRoot:
      keepPrefix = true;
      if (root.empty()) break;
      appendDirectoryWithSeparator();
      piece.AppendChar(separator);
      piece.Append(fileName.data(), static_cast<int>(fileName.size()));
      break;
    case kPartFolder:
      keepPrefix = true;
      piece = CString(root);
      // A relative folder stays relative.
      if (!root.empty() && root.back() != separator && !directory.empty() && directory.front() != separator)
        piece.AppendChar(separator);
      piece.Append(directory.data(), static_cast<int>(directory.size()));
      break;
    case kPartFileName: piece = CString(fileName); break;
    case kPartBaseName: piece = CString(baseName); break;
    case kPartExtension: piece = CString(extension); break;
  }

  CString result("[");
  if (keepPrefix) {
    CString prefixName;
    if (GetPrefixName(prefixName).Succeeded()) result.Append(prefixName);
  }
  result.AppendChar(']');
  result.Append(piece);
  out.m_text = std::move(result);
  out.m_definition = m_definition;
  // Trims what doubled separators leave behind: the folder of "/usr//a" is built as "/usr/" and
  // becomes "/usr".
  out.Normalize();
  return Ok;
}

// An unsuitable kind leaves `out` alone; when GetPart fails, `out` becomes empty, since the part
// was cleared.
RStatus CFSPath::GetPartText(int kind, CString& out) const {
  if (kind != kPartFileName && kind != kPartBaseName && kind != kPartExtension) return E_BadArgument;
  CFSPath part;
  RStatus status = GetPart(kind, part);
  out = part.GetTextAfterPrefix();
  return status;
}

// Starts from the full native text, or the file name alone when `other` lies in the same folder,
// and shortens that to `maximum`; zero or less sets no limit.
RStatus CFSPath::GetDisplayText(CString& out, int maximum, const CFSPath* other) const {
  out = GetTextAfterPrefix();
  CString fileName;
  if (GetPartText(kPartFileName, fileName).Failed()) return Failure;
  if (other && other->IsBracketForm()) {
    CFSPath folder, otherFolder;
    if (GetPart(kPartFolder, folder).Succeeded() && other->GetPart(kPartFolder, otherFolder).Succeeded() &&
        folder == otherFolder)
      out = fileName;
  }
  if (maximum <= 0) return Ok;

  CString root;
  int rootLength = m_definition->GetRoot(GetTextAfterPrefix(), &root);
  char separator = m_definition->GetSeparator();
  // One shortening step: the first folder behind the root (and an earlier "...") becomes "...".
  auto shorten = [&]() -> bool {
    if (rootLength <= 0 || std::strncmp(out, root, static_cast<size_t>(rootLength)) != 0) return false;
    const char* rest = out.GetText() + rootLength;
    // Steps over the "..." of an earlier step, so that the next folder goes; otherwise the same
    // text would be built again and the loop would not end.
    if (std::strncmp(rest, "...", 3) == 0) rest += 3;
    if (*rest == separator) ++rest;
    const char* next = std::strchr(rest, separator);
    if (!next) return false;
    CString shorter(root);
    shorter.Append("...");
    shorter.Append(next);
    out = std::move(shorter);
    return true;
  };
  // With a maximum of 16, "/usr/local/lib/a.txt" (20) becomes "/.../local/lib/a.txt" (still 20),
  // then "/.../lib/a.txt" (14). It stops at the latest when only the file name follows the dots.
  while (out.GetLength() > maximum && shorten()) {
  }
  if (out.GetLength() > maximum) out = fileName;
  if (out.GetLength() > maximum) {
    // Four places are kept for " ...": a name of 16 with a maximum of 10 keeps its first 6. At 4
    // or below only " ..." is left.
    out.AssignMid(fileName, 0, maximum > 4 ? maximum - 4 : 0);
    out.Append(" ...");
  }
  return Ok;
}

// `maximum` applies to the text before it is widened. `out` is set even when the status is a
// failure.
RStatus CFSPath::GetDisplayTextW(CWString& out, int maximum, const CFSPath* other) const {
  CString text;
  RStatus status = GetDisplayText(text, maximum, other);
  out.AssignMultiByte(text);
  return status;
}

RStatus CFSPath::GetFileURL(CString& url) const {
  if (!IsBracketForm()) return E_BadArgument;
  char separator = m_definition->GetSeparator();
  url = "file://";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(GetTextAfterPrefix()); *p; ++p) {
    // The separator is tested apart because "/" is not among the characters IsUrlPathChar accepts.
    // "%", "?" and "#" are not either, so they are escaped and SetFromFileURL reads them back as
    // part of the name.
    if (*p == separator || IsUrlPathChar(*p)) {
      url.AppendChar(*p == separator ? '/' : static_cast<char>(*p));
      continue;
    }
    char hex[2];
    ByteToHex(*p, hex);
    url.AppendChar('%');
    url.Append(hex, 2);
  }
  return Ok;
}

RStatus CFSPath::SetFromFileURL(const char* url) {
  if (!url || StrNICmpAscii(url, "file:", 5) != 0) return E_BadArgument;
  const char* p = url + 5;
  if (p[0] == '/' && p[1] == '/') {
    p += 2;
    const char* hostEnd = std::strchr(p, '/');
    if (!hostEnd) return E_BadArgument;
    size_t hostLength = static_cast<size_t>(hostEnd - p);
    if (hostLength != 0 && !(hostLength == 9 && StrNICmpAscii(p, "localhost", 9) == 0)) return E_BadArgument;
    p = hostEnd;
  }
  if (*p != '/') return E_BadArgument;
  CString native;
  // The path ends where a query or a fragment begins.
  for (; *p && *p != '?' && *p != '#'; ++p) {
    if (*p != '%') {
      native.AppendChar(*p);
      continue;
    }
    int high = HexValue(static_cast<unsigned char>(p[1]));
    // The second digit is read only after a valid first one, so a "%" at the end of the text does
    // not lead past its terminator.
    int low = high < 0 ? -1 : HexValue(static_cast<unsigned char>(p[2]));
    // "%00" is refused as well, since a zero byte would end the native text early.
    if (low < 0 || (high == 0 && low == 0)) return E_BadArgument;
    native.AppendChar(static_cast<char>(high * 16 + low));
    p += 2;
  }
  // Assigned only after the whole URL has been decoded, so a refused one leaves the path
  // unchanged.
  AssignNative(native);
  return Ok;
}

}  // namespace Ulvo
