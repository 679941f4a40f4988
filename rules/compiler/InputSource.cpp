// rules/compiler/InputSource.cpp: source entries and the file and memory input sources.

#include "rules/compiler/InputSource.h"

#include <memory>
#include <vector>

#include "framework/files/FileSystem.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {

// ---- Source entries ----------------------------------------------------------------------------

CSourceEntry::CSourceEntry(CStream* stream, bool ownsStream, const char* name)
    : m_ownsStream(ownsStream), m_stream(stream), m_name(name ? name : "") {}

CSourceEntry::~CSourceEntry() {
  if (m_ownsStream) delete m_stream;
}

bool CSourceEntry::IsUnicode() const { return m_stream && m_stream->IsUnicodeText(); }

bool CSourceEntry::FillLine() {
  m_lineBuffer.Clear();
  m_position = 0;
  if (m_ended || !m_stream) {
    m_ended = true;
    return false;
  }
  for (;;) {
    int status = 0;
    char16_t c = m_stream->ReadWChar(status);
    if (status != 0 || c == 0) {
      m_ended = true;
      break;
    }
    m_lineBuffer.AppendChar(c);
    if (c == u'\n') break;
  }
  return !m_lineBuffer.IsEmpty();
}

char16_t CSourceEntry::ReadChar() {
  if (m_position >= m_lineBuffer.GetLength() && !FillLine()) return 0;
  char16_t c = m_lineBuffer[m_position++];
  if (c == u'\n') ++m_line;
  return c;
}

void CSourceEntry::PeekRestOfLine(CWString& text) const {
  int end = m_position;
  while (end < m_lineBuffer.GetLength() && m_lineBuffer[end] != u'\n') ++end;
  text.Assign(m_lineBuffer.GetText() + m_position, end - m_position);
}

void CSourceEntry::ReadRestOfLine(CWString& text) {
  text.Clear();
  for (;;) {
    char16_t c = ReadChar();
    if (c == 0 || c == u'\n') return;
    text.AppendChar(c);
  }
}

// ---- Files ----------------------------------------------------------------------------------------

namespace {

class CNoCaseMatcher : public CFileSystem::CVisitor {
 public:
  explicit CNoCaseMatcher(const char* name) : m_name(name) {}
  bool Visit(CFileSystem&, const CFSPath& path, bool) override {
    CString fileName;
    if (path.GetPartText(kPartFileName, fileName).Succeeded() && StrICmpAscii(fileName.GetText(), m_name) == 0) {
      m_matches.push_back(path);
    }
    return m_matches.size() < 2;
  }
  const std::vector<CFSPath>& GetMatches() const { return m_matches; }

 private:
  const char* m_name;
  std::vector<CFSPath> m_matches;
};

// `folder` joined with the "/"-separated relative text. A component missing as written is
// replaced by the one folder entry that equals it ignoring ASCII case, when there is exactly one.
CFSPath ResolveRelative(const CFSPath& folder, const CString& relative) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  CFSPath path = folder;
  const char* p = relative.GetText();
  while (*p) {
    while (*p == '/') ++p;
    const char* start = p;
    while (*p && *p != '/') ++p;
    if (p == start) break;
    CString component(start, static_cast<int>(p - start));
    CFSPath exact = path;
    if (exact.AppendComponent(component.GetText()).Failed()) return exact;
    if (component == "." || component == ".." || fileSystem.GetKind(exact).Succeeded()) {
      path = exact;
      continue;
    }
    CNoCaseMatcher matcher(component.GetText());
    if (fileSystem.VisitDirectory(path, kVisitFiles | kVisitDirectories, matcher).Succeeded() &&
        matcher.GetMatches().size() == 1) {
      path = matcher.GetMatches().front();
    } else {
      path = exact;
    }
  }
  return path;
}

}  // namespace

void CFileDirInputSource::Prepare(const CFSPath&, const CSourceEntry*) {}

CSourceEntry* CFileDirInputSource::Open(const char* name, const CSourceEntry* from) {
  if (!m_prepared) {
    Prepare(m_folder, from);
    m_prepared = true;
  }
  if (!name || !*name) return nullptr;
  CString slashed(name);
  slashed.ReplaceChar('\\', '/');
  CFSPath path(slashed.GetText());
  if (!path.IsAbsolute()) {
    CFSPath folder = m_folder;
    if (from) {
      CFSPath including(from->GetName().GetText());
      if (including.GetPart(kPartFolder, folder).Failed()) folder = m_folder;
    }
    path = ResolveRelative(folder, slashed);
  }
  auto stream = std::make_unique<CFileStream>();
  if (stream->Open(path, CStream::kReadOnly | CStream::kTranslateLineEnds).Failed()) return nullptr;
  CString native;
  if (path.CopyTextAfterPrefix(native).Failed()) native = slashed;
  return new CSourceEntry(stream.release(), true, native.GetText());
}

// ---- Memory -------------------------------------------------------------------------------------

void CMemoryInputSource::Add(const char* name, std::string bytes) { m_files[name ? name : ""] = std::move(bytes); }

CSourceEntry* CMemoryInputSource::Open(const char* name, const CSourceEntry*) {
  auto found = m_files.find(name ? name : "");
  if (found == m_files.end()) return nullptr;
  auto stream = std::make_unique<CMemStream>(CStream::kTranslateLineEnds);
  uint32_t written = 0;
  const std::string& bytes = found->second;
  if (!bytes.empty() && !stream->Write(static_cast<uint32_t>(bytes.size()), bytes.data(), written)) return nullptr;
  stream->SetPos(0);
  stream->DetectTextEncoding();
  return new CSourceEntry(stream.release(), true, found->first.c_str());
}

}  // namespace Ulvo
