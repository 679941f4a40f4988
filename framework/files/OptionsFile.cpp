// framework/files/OptionsFile.cpp: reading and writing option elements.

#include "framework/files/OptionsFile.h"

#include "framework/files/HTMLElementNode.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"
#include "framework/text/TextConversions.h"

#include <string_view>
#include <utility>

namespace Ulvo {

// Finds and parses options files, reads option values from the parsed tree and adds new ones to
// it. A name becomes a path, the path a document with its root element, and each option element
// then yields its value. The root points into the returned document, so the caller has to keep the
// document as long as it uses the root. Failures are put into words separately, after the fact, by
// looking at the file again.
CFSPath ReadOptionsPath(const CString& name, CString* problem) {
  if (problem) problem->Clear();
  CFSPath path(name.GetText());
  if (path.IsAbsolute()) return path;
  // Tested after the absolute case, so "/tmp/a\b" is taken as it is, while "cfg\my.xml" is refused
  // with "cfg/my.xml" as the suggestion.
  if (name.FindChar('\\') >= 0) {
    if (problem) {
      CString slashed = name;
      slashed.ReplaceChar('\\', '/');
      *problem = "its name holds \"\\\", which separates no folders here (write \"";
      problem->Append(slashed);
      problem->Append("\")");
    }
    return CFSPath();
  }
  CFSPath folder;
  // Without a current folder, the relative path is returned unchanged and `problem` stays empty.
  if (GetLocalFileSystem().ResolvePathDefinition(kFolderCurrent, folder).Failed()) return path;
  return folder.AppendRelative(name.GetText()).Succeeded() ? folder : path;
}

namespace {

// A file cut off on the way (a rewrite in place read half done) parses leniently into what came
// before the cut; its reason, the cut first, or empty for a file whose every tag is whole and
// closed.
CString CutOffReason(CHTMLNode& document) {
  class CFinder : public CHTMLNode::CVisitor {
   public:
    bool VisitElement(CHTMLElementNode& element, CHTMLNode*&) override {
      const std::string_view name = element.GetNameView();
      // The emptiness tests keep the first finding of each sort. An unclosed element is only
      // remembered, since a cut found later takes precedence over it.
      if (element.GetElementKind() == CHTMLElementNode::kCutOff && cut.IsEmpty()) {
        if (element.IsComment()) {
          cut = "it is not well-formed: a comment is not closed";
        } else {
          cut = "it is not well-formed: it ends inside the tag <";
          cut.Append(name.data(), static_cast<int>(name.size()));
        }
      } else if (element.GetElementKind() == CHTMLElementNode::kUnclosed && unclosed.IsEmpty()) {
        unclosed = "it is not well-formed: <";
        unclosed.Append(name.data(), static_cast<int>(name.size()));
        unclosed.Append("> has no end tag");
      }
      // False as soon as a cut is known: nothing further on could change the reason.
      return cut.IsEmpty();
    }
    CString cut;
    CString unclosed;
  } finder;
  // `Accept` returns the node to go on with, so the loop has no step of its own.
  for (CHTMLNode* child = document.GetFirstChild(); child && finder.cut.IsEmpty();) child = child->Accept(finder);
  return finder.cut.IsEmpty() ? finder.unclosed : finder.cut;
}

// Called once loading has failed, to find the reason. The tests run from path to content, and the
// file is opened only after folder, missing file and size are ruled out. The last answer also
// covers a file that has text but did not parse.
CString OptionsFileProblem(const CFSPath& path) {
  CLocalFileSystem& fileSystem = GetLocalFileSystem();
  if (fileSystem.DirectoryExists(path).Succeeded()) return "a folder";
  if (fileSystem.GetKind(path).Failed()) return "no such file";
  // The message spells out the value of `kMaxOptionsFileBytes`, so the two have to change
  // together.
  if (IsFileLargerThan(path, kMaxOptionsFileBytes)) return "it is larger than 1 MiB";
  CFileStream file;
  const RStatus status = file.Open(path, CFileStream::kOpenExisting | CStream::kReadOnly);
  if (status.Failed()) return ReadOpenFailureReason(path, status, file.GetSystemError());
  return HoldsBinaryData(file) ? "it holds binary data, not options" : "it holds no options element";
}

}  // namespace

std::unique_ptr<CHTMLDocumentNode> ParseOptionsFile(const CFSPath& path, CHTMLElementNode*& root, CString* problem) {
  root = nullptr;
  auto document = std::make_unique<CHTMLDocumentNode>();
  // The order counts: parsing is tried only on an existing file, and the root is searched for only
  // in a document that parsed.
  if (GetLocalFileSystem().FileExists(path).Failed() ||
      document->ParseFile(kParseXML, path, kMaxOptionsFileBytes).Failed() ||
      !(root = document->FindElement(false, "options", true))) {
    root = nullptr;
    if (problem) *problem = OptionsFileProblem(path);
    return nullptr;
  }
  if (CString reason = CutOffReason(*document); !reason.IsEmpty()) {
    // The document is destroyed on return, so the root found in it must not reach the caller.
    root = nullptr;
    if (problem) *problem = std::move(reason);
    return nullptr;
  }
  return document;
}

bool GetOptionValue(const CHTMLElementNode& element, CString& value, bool* zeroByte) {
  if (zeroByte) *zeroByte = false;
  // Only the first child is looked at; if it is an element or missing, the result is false and
  // `value` keeps what it held.
  const CHTMLNode* child = element.GetFirstChild();
  const CHTMLTextNode* text = child ? child->AsText() : nullptr;
  if (!text) return false;
  // Values are C texts everywhere after this; a zero byte would cut them at different places.
  std::string_view view = text->GetView();
  if (view.find('\0') != std::string_view::npos) {
    if (zeroByte) *zeroByte = true;
    return false;
  }
  value = CString(view);
  // Trimming comes before unescaping, so that it touches only blanks written literally in the file
  // and not characters that unescaping brings out.
  value.Trim();
  UnescapeMarkup(value);
  return true;
}

// `value` is a parameter by value because it is trimmed and escaped in place. A value of blanks
// alone adds no element.
void AddOptionElement(CHTMLElementNode& parent, const char* name, CString value) {
  value.Trim();
  if (value.IsEmpty()) return;
  // The markup tree writes text as it stands.
  EscapeMarkup(value);
  // `InsertChild` returns the inserted node, which then receives the text as its first child,
  // where `GetOptionValue` looks for it.
  CHTMLNode* element = parent.InsertChild(CHTMLElementNode::Create(CHTMLElementNode::kClosed, name));
  element->InsertChild(CHTMLTextNode::Create(value.View()));
}

}  // namespace Ulvo
