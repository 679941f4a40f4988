// framework/config/RegText.cpp: the registry tree's text forms: "!QXREG 1.0" text (through the
// format's reader and writer in platform/RegistryText.h) and INI-style text.

#include <string>
#include <vector>

#include "framework/config/RegDir.h"
#include "framework/internal/ReplacingWrite.h"
#include "framework/text/Stream.h"
#include "platform/RegistryText.h"

namespace Ulvo {
namespace {

// Builds the tree from the items of a "!QXREG" text.
class CTreeSink : public Platform::RegText::CSink {
 public:
  // The bottom of the stack is the directory being read into; the top is the one that receives the
  // next item. Items reach the tree only if a copied CRegDir stays tied to the same entry.
  explicit CTreeSink(const CRegDir& root) { m_open.push_back(root); }

  bool Comment(std::string_view text) override {
    // The views need not end in a zero, so they are turned into CString before being passed on as
    // plain text. A comment never stops the reading, whatever AddComment does.
    m_open.back().AddComment(CString(text).GetText());
    return true;
  }
  bool Value(std::string_view name, std::string_view text) override {
    // False tells the reader that the item was refused, unlike a comment, which always passes.
    return m_open.back().SetValue(CString(name).GetText(), CString(text).GetText());
  }
  bool OpenDirectory(std::string_view name) override {
    CRegDir sub;
    if (!m_open.back().CreateSubDir(CString(name).GetText(), sub)) return false;
    m_open.push_back(sub);
    return true;
  }
  bool CloseDirectory() override {
    // The root is never popped, so m_open.back() is valid in every call even when the text closes
    // more directories than it opened.
    if (m_open.size() > 1) m_open.pop_back();
    return true;
  }

 private:
  std::vector<CRegDir> m_open;
};

// Writes the children in their stored order, but not the directory itself. The root's name
// therefore does not appear in the text, and each nested directory is enclosed by the open and
// close calls here.
void WriteDirectory(const CRegEntry& dir, Platform::RegText::CWriter& writer) {
  for (const auto& child : dir.GetChildren()) {
    switch (child->GetKind()) {
      case CRegEntry::kComment:
        writer.Comment(child->GetText().View());
        break;
      case CRegEntry::kValue:
        writer.Value(child->GetName().View(), child->GetText().View());
        break;
      case CRegEntry::kDirectory:
        writer.OpenDirectory(child->GetName().View());
        WriteDirectory(*child, writer);
        writer.CloseDirectory();
        break;
    }
  }
}

}  // namespace

// Items go straight into this directory while the text is being parsed. After a syntax error the
// ones read before it stay.
RStatus CRegDir::ReadText(CStream& stream, int* errorLine) {
  // Set first so that the early returns below also leave a defined 0.
  if (errorLine) *errorLine = 0;
  if (!m_entry) return Failure;
  CString text;
  try {
    int count = 0;
    // With a zero character as the end mark the line ends are read as ordinary text, so the whole
    // stream arrives in one string. Anything behind a zero is not looked at.
    stream.ReadStringUntil(text, '\0', 0, count);
    if (stream.IsFailed()) return E_Read;
  } catch (const RStatus& status) {
    return status;
  } catch (...) {
    return Failure;
  }
  CTreeSink sink(*this);
  Platform::RegText::SReadResult result = Platform::RegText::Read(text.View(), sink);
  if (errorLine) *errorLine = result.line;
  switch (result.result) {
    case Platform::RegText::EResult::kOk: return Ok;
    // Text without the header is taken for INI style and read again from the start, so a line
    // number from the first attempt would mean nothing.
    case Platform::RegText::EResult::kNoHeader:
      if (errorLine) *errorLine = 0;
      return ReadIniText(text);
    case Platform::RegText::EResult::kSyntaxError: return E_BadSyntax;
    case Platform::RegText::EResult::kRefused: return Failure;
  }
  return Failure;
}

// Lenient by design of its loop: lines it cannot use are skipped and the result is Ok.
RStatus CRegDir::ReadIniText(const CString& text) {
  CRegDir section;
  bool inSection = false;
  const char* p = text.GetText();
  while (*p) {
    const char* end = p;
    while (*end && *end != '\n' && *end != '\r') ++end;
    CString line(p, static_cast<int>(end - p));
    // Accepts "\n", "\r\n" and a lone "\r". In "a=1\r\nb=2" the line ends at 3 and the next starts
    // at 5; at the end of the text `p` stays on the terminator and the loop stops.
    p = *end == '\r' && end[1] == '\n' ? end + 2 : (*end ? end + 1 : end);
    line.TrimLeft();
    if (line.IsEmpty()) continue;
    if (line[0] == ';') {
      // Comments before the first section, or in one that could not be opened, go to this
      // directory.
      CRegDir& target = inSection && section.IsOpen() ? section : *this;
      target.AddComment(line.GetText() + 1);
    } else if (line[0] == '[') {
      int close = line.FindChar(']');
      // A heading without ']' is ignored, and the section before it stays open for the lines that
      // follow.
      if (close < 0) continue;
      CString name;
      // For "[ Main ]" the bracket is at 7, so the 6 characters from 1 are taken and trimmed to
      // "Main".
      name.AssignMid(line.GetText(), 1, close - 1);
      name.Trim();
      SanitizeName(name);
      // A section that cannot be opened takes its key lines with it: they go nowhere.
      inSection = true;
      CRegDir opened;
      section = CreateSubDir(name.GetText(), opened) ? opened : CRegDir();
    } else if (inSection && section.IsOpen()) {
      int equals = line.FindChar('=');
      if (equals < 0) continue;
      CString key;
      // The first '=' divides the line. "key = v" gives the name "key", while the value keeps its
      // leading blank, " v".
      key.AssignMid(line.GetText(), 0, equals);
      key.TrimRight();
      SanitizeName(key);
      (void)section.SetValue(key.GetText(), line.GetText() + equals + 1);
    }
  }
  return Ok;
}

RStatus CRegDir::WriteText(CStream& stream) const {
  if (!m_entry) return Failure;
  Platform::RegText::CWriter writer;
  WriteDirectory(*m_entry, writer);
  // The text is finished in memory before the stream is touched.
  std::string text = writer.Finish();
  try {
    stream.WriteString(text.data(), static_cast<int>(text.size()));
  } catch (const RStatus& status) {
    return status;
  } catch (...) {
    return Failure;
  }
  // Catches a write that failed without throwing.
  return stream.IsFailed() ? E_Write : Ok;
}

RStatus CRegDir::SaveToFile(const CFSPath& path) const {
  // The callback returns WriteText's status, so the file writer learns when the text could not be
  // produced.
  return WriteFileReplacing(path, CStream::kTranslateLineEnds, [this](CStream& stream) { return WriteText(stream); });
}

}  // namespace Ulvo
