// framework/files/HTMLWriter.cpp: the markup writer: every node as stored (nothing escaped), in
// one loop over the links; and WriteFile, which writes a new file and only then puts it in the
// place of the old one.

#include "framework/files/HTMLNode.h"

#include <string>

#include "framework/files/FSPath.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/WholeFile.h"
#include "framework/internal/MarkupText.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/FileStream.h"
#include "framework/text/Stream.h"
#include "platform/FileSystem.h"

namespace Ulvo {

// Serialises a subtree into pieces of text for an output.
class CHTMLWriter {
 public:
  class COutput {
   public:
    virtual ~COutput() = default;
    virtual void Put(std::string_view text) = 0;
  };

  explicit CHTMLWriter(COutput& output) : m_out(output) {}

  void Write(const CHTMLNode& root) {
    const CHTMLNode* node = &root;
    for (;;) {
      if (Open(*node) && node->GetFirstChild()) {
        node = node->GetFirstChild();
        continue;
      }
      for (;;) {
        Close(*node);
        if (node == &root) return;
        if (node->GetNextSibling()) {
          node = node->GetNextSibling();
          break;
        }
        node = node->GetParent();
      }
    }
  }

 private:
  // Writes what comes before the children; true when the children are written.
  bool Open(const CHTMLNode& node) {
    if (const CHTMLTextNode* text = node.AsText()) {
      m_out.Put(text->GetView());
      return false;
    }
    const CHTMLElementNode* element = node.AsElement();
    if (!element) return true;
    switch (element->GetElementKind()) {
      case CHTMLElementNode::kClosed:
      case CHTMLElementNode::kUnclosed: StartTag(*element, false); return true;
      case CHTMLElementNode::kStartOnly: StartTag(*element, false); return false;
      case CHTMLElementNode::kEmpty: StartTag(*element, true); return false;
      case CHTMLElementNode::kEndOnly: EndTag(*element); return false;
      default: return false;
    }
  }

  void Close(const CHTMLNode& node) {
    const CHTMLElementNode* element = node.AsElement();
    if (element && element->GetElementKind() == CHTMLElementNode::kClosed) EndTag(*element);
  }

  void StartTag(const CHTMLElementNode& element, bool empty) {
    m_scratch.assign(element.IsMarkerForm() ? "[!QXTAG " : "<");
    m_scratch += element.GetNameView();
    size_t attributesAt = m_scratch.size();
    element.AppendAttributeText(m_scratch);
    if (empty) {
      bool bare = m_scratch.size() == attributesAt || !Internal::IsMarkupSpace(m_scratch.back());
      if (!element.IsSpecial() && bare) m_scratch += ' ';
      m_scratch += '/';
    }
    m_scratch += element.IsMarkerForm() ? ']' : '>';
    m_out.Put(m_scratch);
  }

  void EndTag(const CHTMLElementNode& element) {
    m_scratch.assign(element.IsMarkerForm() ? "[!QXTAG /" : "</");
    m_scratch += element.GetEndTagName();
    m_scratch += element.IsMarkerForm() ? ']' : '>';
    m_out.Put(m_scratch);
  }

  COutput& m_out;
  std::string m_scratch;
};

namespace {

class CTextOutput : public CHTMLWriter::COutput {
 public:
  explicit CTextOutput(std::string& text) : m_text(text) {}
  void Put(std::string_view text) override { m_text += text; }

 private:
  std::string& m_text;
};

// Collects the text in blocks. A stream of its own (`direct`) receives the blocks as bytes with
// each LF turned into the line-end mode's sequence; any other stream goes through its text
// layer, which applies its own indentation, translators and line ends.
// A direct stream may also take the bytes in another encoding than the tree's UTF-8.
class CStreamOutput : public CHTMLWriter::COutput {
 public:
  CStreamOutput(CStream& stream, bool direct, EDocumentEncoding encoding = kDocUtf8)
      : m_stream(stream), m_direct(direct), m_encoder(encoding), m_encoded(encoding != kDocUtf8) {
    if (direct && (!stream.HasFlag(CStream::kTranslateLineEnds))) m_lineEnd = "\n";
    else if (stream.GetLineEndMode() == CStream::kCr) m_lineEnd = "\r";
    else if (stream.GetLineEndMode() == CStream::kLf) m_lineEnd = "\n";
  }
  ~CStreamOutput() override { Flush(); }

  void Put(std::string_view text) override {
    // A long text (a page padded with megabytes of blanks) goes out a block at a time, never
    // copied whole (the encoder carries a character cut at a block's end into the next).
    while (m_buffer.size() + text.size() > kBlock) {
      const size_t take = kBlock - m_buffer.size();
      m_buffer.append(text.substr(0, take));
      text.remove_prefix(take);
      Flush();
    }
    m_buffer += text;
    if (m_buffer.size() >= kBlock) Flush();
  }

  void Flush() {
    if (m_buffer.empty()) return;
    if (!m_direct) {
      m_stream.WriteString(m_buffer.data(), static_cast<int>(m_buffer.size()));
      m_buffer.clear();
      return;
    }
    std::string* out = &m_buffer;
    if (m_lineEnd.size() != 1 || m_lineEnd[0] != '\n') {
      m_translated.clear();
      for (char c : m_buffer) {
        if (c == '\n') m_translated += m_lineEnd;
        else m_translated += c;
      }
      out = &m_translated;
    }
    if (m_encoded) {
      m_bytes.clear();
      m_encoder.Encode(*out, m_bytes);
      out = &m_bytes;
    }
    m_stream.WriteBytes(static_cast<uint32_t>(out->size()), out->data());
    m_buffer.clear();
  }

 private:
  static constexpr size_t kBlock = 1 << 16;
  CStream& m_stream;
  bool m_direct;
  std::string_view m_lineEnd = "\r\n";
  std::string m_buffer;
  std::string m_translated;
  CDocumentEncoder m_encoder;
  bool m_encoded;
  std::string m_bytes;
};

void WriteTo(const CHTMLNode& node, CStream& stream, bool direct, EDocumentEncoding encoding = kDocUtf8) {
  CStreamOutput output(stream, direct, encoding);
  CHTMLWriter(output).Write(node);
}

const CHTMLDocumentNode* RootDocument(const CHTMLNode& node) {
  const CHTMLNode* root = &node;
  while (root->GetParent()) root = root->GetParent();
  return root->IsDocument() ? static_cast<const CHTMLDocumentNode*>(root) : nullptr;
}

}  // namespace

void CHTMLNode::Write(CStream& stream) const { WriteTo(*this, stream, false); }

std::string CHTMLNode::ToText() const {
  std::string text;
  AppendToText(text);
  return text;
}

void CHTMLNode::AppendToText(std::string& text) const {
  CTextOutput output(text);
  CHTMLWriter(output).Write(*this);
}

bool CHTMLNode::WritesAs(std::string_view text) const {
  class CComparison : public CHTMLWriter::COutput {
   public:
    explicit CComparison(std::string_view text) : m_rest(text) {}
    void Put(std::string_view piece) override {
      m_same = m_same && m_rest.starts_with(piece);
      if (m_same) m_rest.remove_prefix(piece.size());
    }
    bool Same() const { return m_same && m_rest.empty(); }

   private:
    std::string_view m_rest;
    bool m_same = true;
  } comparison(text);
  CHTMLWriter(comparison).Write(*this);
  return comparison.Same();
}

RStatus CHTMLNode::WriteFile(const CFSPath& path, uint32_t extraFlags) const {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  if (!fileSystem.IsLocalPath(path) || !*path.GetTextAfterPrefix()) return E_BadArgument;
  // A symbolic link in the output's place is replaced, and the file it names left alone.
  const CFSPath& target = path;
  if (fileSystem.GetKind(target) == kKindDirectory) return E_FSNotFile;

  const uint32_t flags = CStream::kWriteOnly | CStream::kTranslateLineEnds |
                         (extraFlags & ~(CFileStream::kCreationMask | CStream::kReadOnly));
  CSiblingTemporary temporary;
  RStatus status = temporary.Create(target, "tmp", flags);
  if (status.Failed()) return status;
  CFileStream& stream = temporary.GetStream();

  // The file goes out in the encoding it was read in, with its mark when it had one.
  EDocumentEncoding encoding = kDocUtf8;
  if (const CHTMLDocumentNode* document = RootDocument(*this)) {
    const CHTMLDocumentNode::SFileForm& form = document->GetFileForm();
    if (form.lineEnd >= 0) stream.SetLineEndMode(form.lineEnd);
    if (form.encoding == CStream::kUtf16) {
      encoding = form.bigEndian ? kDocUtf16BigEndian : kDocUtf16LittleEndian;
      if (form.hasMark) stream.WriteBytes(2, form.bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    } else {
      if (form.encoding == CStream::kUtf8) stream.SetTextEncoding(CStream::kUtf8, true);
      encoding = static_cast<EDocumentEncoding>(form.byteEncoding);
    }
  }
  WriteTo(*this, stream, true, encoding);
  if (!temporary.IsDirect() && fileSystem.FileExists(target).Succeeded() && !fileSystem.IsSymbolicLink(target))
    Platform::CopyPermissions(target.GetTextAfterPrefix(), temporary.GetPath().GetTextAfterPrefix());
  return temporary.Commit(target);
}

}  // namespace Ulvo
