// framework/files/HTMLNode.h: Ulvo::CHTMLNode, the markup tree of input documents and options
// files, with its document and text nodes (elements: HTMLElementNode.h). The tree keeps the text
// of a document as written: names, attribute text, comments, declarations and character data
// are never decoded or escaped, so that an untouched document is written back as it was read.
//
// Every walk over a tree (reading, writing, visiting, cloning, normalising, searching,
// destroying) is a loop over the links, never a recursion, so that no nesting depth can
// overflow the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/app/Status.h"
#include "framework/files/HTMLNodeAllocator.h"

namespace Ulvo {

class CFSPath;
class CHTMLElementNode;
class CHTMLTextNode;
class CStream;

/// A document in an encoding the reader does not read (see ParseFile).
inline constexpr RStatus E_HTMLUnknownEncoding = MakeFailure(kModuleHTMLParser, 2);

/// How strictly end tags must match.
enum EParseMode : int {
  kParseXML = 0,    ///< every start tag needs its end tag, closing the innermost element
  kParseXHTML = 1,  ///< and the HTML empty elements (BR, IMG, META ...) take no content
  kParseHTML = 2,   ///< and the inline elements A, B, I, P, U, FONT ... stand alone; an end tag
                    ///< may close an open ancestor, leaving the elements inside it unclosed
};

class CHTMLNode {
 public:
  /// kAnchorNode is a document's anchor (CHTMLDocumentNode), never a node of a tree.
  enum ENodeType : uint8_t { kDocumentNode, kElementNode, kTextNode, kAnchorNode };

  /// A walk's visitor (Accept). The next-node argument starts as the visited node's next
  /// sibling; a visitor that removes or replaces the visited node sets it to the node at which
  /// the walk goes on, and must then answer false.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    /// True to have the element's children visited.
    virtual bool VisitElement(CHTMLElementNode& element, CHTMLNode*& next);
    virtual void VisitText(CHTMLTextNode& text, CHTMLNode*& next);
  };

  // Elements and texts are made by their Create functions, in node blocks; a document anywhere.
  static void* operator new(size_t size);
  static void* operator new(size_t, void* block) noexcept { return block; }
  // For a constructor that throws (the Create functions give the block back themselves).
  static void operator delete(void* memory) noexcept;
  static void operator delete(void*, void*) noexcept {}
  /// Destroys the node as its class says and gives its memory back.
  static void operator delete(CHTMLNode* node, std::destroying_delete_t) noexcept;

  CHTMLNode(const CHTMLNode&) = delete;
  CHTMLNode& operator=(const CHTMLNode&) = delete;
  /// Unlinks the node from its parent and destroys its children.
  ~CHTMLNode();
  /// A new node of the same class with the node's own data and no children.
  CHTMLNode* Clone() const;

  ENodeType GetNodeType() const { return m_type; }
  bool IsElement() const { return m_type == kElementNode; }
  bool IsText() const { return m_type == kTextNode; }
  bool IsDocument() const { return m_type == kDocumentNode; }
  /// The node as an element or a text node, or null.
  CHTMLElementNode* AsElement();
  const CHTMLElementNode* AsElement() const;
  CHTMLTextNode* AsText();
  const CHTMLTextNode* AsText() const;

  CHTMLNode* GetParent() const {
    CHTMLNode* parent = At(m_parent);
    return parent && parent->m_type == kAnchorNode ? AnchoredDocument(parent) : parent;
  }
  CHTMLNode* GetPreviousSibling() const;
  CHTMLNode* GetNextSibling() const { return At(m_next); }
  CHTMLNode* GetFirstChild() const { return At(m_first); }
  CHTMLNode* GetLastChild() const { return m_first ? At(At(m_first)->m_previous) : nullptr; }

  // Editing. A node belongs to its parent; a node taken out belongs to the caller.
  /// Inserts `node` before the child `before` (null: at the end), unlinking it from its old
  /// parent; returns it. A document node is dissolved: its children are inserted in order and it
  /// is destroyed (null is returned).
  CHTMLNode* InsertChild(CHTMLNode* node, CHTMLNode* before = nullptr);
  /// Unlinks a child and returns it (null when it is not a child of this node).
  CHTMLNode* RemoveChild(CHTMLNode* child);
  /// Unlinks the node from its parent.
  void Detach();
  /// Puts `node` where `oldChild` was and returns the unlinked old child.
  CHTMLNode* ReplaceChild(CHTMLNode* node, CHTMLNode* oldChild);
  /// Puts `other` in this node's place and destroys this node; without a parent nothing changes.
  void ReplaceWith(CHTMLNode* other);
  /// Moves the children into the parent before this node, destroys this node and returns the
  /// first moved child; without a parent nothing changes (null).
  CHTMLNode* Unwrap();
  /// Moves all children into `node`, which becomes the only child.
  void WrapChildren(CHTMLNode* node);
  /// Destroys all children.
  void DeleteChildren();

  // Searching.
  int GetChildCount() const;
  CHTMLNode* GetChild(int index) const;
  /// The index-th child that is an element.
  CHTMLElementNode* GetElementChild(int index) const;
  CHTMLElementNode* GetNextElementSibling() const;
  /// The first child element whose name (or local name) equals `name`, ASCII case ignored;
  /// with `deep` the first such descendant in document order.
  CHTMLElementNode* FindElement(bool deep, const char* name, bool localName) const;
  /// The first following sibling element, with that name (ASCII case ignored) when given.
  CHTMLElementNode* FindNextElement(const char* name) const;

  /// Visits the node and, as the visitor decides, its subtree in document order; returns the
  /// node at which the caller's walk goes on. With a filter name only elements of that name
  /// (ASCII case ignored) are visited, and no text nodes.
  CHTMLNode* Accept(CVisitor& visitor, const char* filter = nullptr);
  /// Gives attributes without a value their name as value and unquoted values quotes, and
  /// writes start-only elements as empty-element tags, in the whole subtree.
  void Normalize();
  /// True when Normalize would change nothing in the subtree.
  bool IsNormalized() const;
  /// Clone, and with `deep` the clones of the whole subtree.
  CHTMLNode* DeepClone(bool deep) const;

  // Reading (HTMLReader.cpp). Parsed nodes are appended to the existing children. A failed
  // parse removes the element in which it failed with all elements open around it; top-level
  // nodes completed before stay. Statuses: Ok; E_BadSyntax (malformed tag);
  // E_HTMLUnexpectedEndTag (an end tag the mode does not accept, or one still unmatched at the
  // end); E_Alloc; the stream's status when it throws.
  /// Reads the whole stream (as its text layer gives it) and parses it.
  RStatus ParseStream(int mode, CStream& stream);
  /// Parses a text as it is.
  RStatus ParseMemory(int mode, std::string_view text);
  /// Opens an existing file read-only and parses it; CR LF and lone CR are read as LF. The
  /// open failure (E_NotFound ...) comes back without touching the node. A document node
  /// remembers the file's encoding, byte-order mark and line ends, so that WriteFile reproduces
  /// them. The encoding comes from the mark, from the byte order of a UTF-16 document's first
  /// "<", from the XML declaration, or without one from an HTML meta element in the first
  /// kMetaCharsetWindow bytes (DocumentEncoding.h); an encoding the framework does not read is
  /// E_HTMLUnknownEncoding. A file of more than `maxBytes` bytes (0: no bound) is
  /// E_TooMuchData, found before more than that is read.
  /// With `bytes`, the file's bytes are kept there.
  RStatus ParseFile(int mode, const CFSPath& path, uint32_t maxBytes = 0, std::string* bytes = nullptr);
  /// ParseFile on a file's bytes, held in memory.
  RStatus ParseDocumentBytes(int mode, std::string_view bytes);

  // Fragments: a text parsed into a new document and dissolved into the tree. A fragment that
  // fails to parse changes nothing and its status is returned.
  /// Behind the child `after`, or at the front when null.
  RStatus InsertParsedAfter(int mode, std::string_view text, CHTMLNode* after);
  /// Before the child `before`, or at the end when null.
  RStatus InsertParsedBefore(int mode, std::string_view text, CHTMLNode* before);
  /// The fragment takes the child's place; the unlinked child comes back in `removed`.
  RStatus ReplaceChildWithParsed(int mode, std::string_view text, CHTMLNode* oldChild, CHTMLNode*& removed);
  /// The fragment takes this node's place and this node is destroyed (unless the parse fails,
  /// or the node has no parent: E_BadArgument).
  RStatus ReplaceWithParsed(int mode, std::string_view text);
  /// The fragment takes this node's place, and this node's children take the place of the
  /// fragment's first element named `placeholder` (FindElement, deep); this node is destroyed.
  /// E_NotFound (nothing changed) when the fragment has no such element.
  RStatus WrapInParsed(int mode, std::string_view text, const char* placeholder, bool localName);

  // Writing (HTMLWriter.cpp).
  /// Writes the node's markup; the stream's line-end mode decides how LF goes out.
  void Write(CStream& stream) const;
  /// The markup as a text (line ends as stored).
  std::string ToText() const;
  /// The markup appended to `text`.
  void AppendToText(std::string& text) const;
  /// The markup is exactly `text` (line ends as stored), found without a copy of it.
  bool WritesAs(std::string_view text) const;
  /// Writes the markup into a new file beside `path` with line-end translation, then puts it in
  /// the path's place, so that a failed write leaves the old file alone; a symbolic link there
  /// is replaced, and the file it names left as it was. `extraFlags` are
  /// further open flags (CFileStream::kCreateFolders). Returns the open status, or E_Write when
  /// writing or closing failed.
  RStatus WriteFile(const CFSPath& path, uint32_t extraFlags = 0) const;

 protected:
  explicit CHTMLNode(ENodeType type) : m_type(type) {}

  static CHTMLNode* At(TNodeHandle handle) { return static_cast<CHTMLNode*>(NodeBlockAt(handle)); }
  /// The node's handle as its children's parent (a document's is that of its anchor).
  TNodeHandle ParentHandle() const;
  // A document's anchor: a block that holds the document's address in its links.
  static TNodeHandle MakeAnchor(CHTMLNode* document);
  static void FreeAnchor(TNodeHandle anchor);

  // Links as handles: the first child's previous link is the last child.
  TNodeHandle m_parent = 0;
  TNodeHandle m_previous = 0;
  TNodeHandle m_next = 0;
  TNodeHandle m_first = 0;
  ENodeType m_type;
  // The classes' small fields share the word of the type.
  uint8_t m_kind = 0;
  uint8_t m_flags = 0;
  /// A text's length, an element's name length.
  uint32_t m_length = 0;

 private:
  static CHTMLNode* AnchoredDocument(const CHTMLNode* anchor);
  template <class TNode>
  static void DestroyInBlock(TNode* node) noexcept;
  void Unlink(CHTMLNode* child);
  void Link(CHTMLNode* child, CHTMLNode* before);
};

/// The root of a parsed document or fragment. Nodes name their parent by a handle, so that a
/// document, which may live anywhere, has a small anchor block among the nodes that names it.
class CHTMLDocumentNode : public CHTMLNode {
 public:
  CHTMLDocumentNode();
  /// Parse at construction; the status is not kept.
  CHTMLDocumentNode(int mode, CStream& stream);
  CHTMLDocumentNode(int mode, std::string_view text);
  CHTMLDocumentNode(int mode, const CFSPath& path);
  ~CHTMLDocumentNode();

  /// What ParseFile saw of the file's form: encoding (CStream::ETextEncoding, with the byte
  /// order of UTF-16) and the line end of the first line (CStream::ELineEnd, -1 when none).
  struct SFileForm {
    int32_t encoding = 0;
    bool bigEndian = false;
    bool hasMark = false;      ///< a byte-order mark came first
    int32_t byteEncoding = 0;  ///< EDocumentEncoding of a document without mark
    int32_t lineEnd = -1;
    std::string declaredEncoding;  ///< the encoding name the document declares, as written
  };
  const SFileForm& GetFileForm() const { return m_form; }
  void SetFileForm(const SFileForm& form) { m_form = form; }
  /// The line (from 1, line ends folded) of the tag at which the last parse into the document
  /// failed; 0 after one that succeeded.
  int32_t GetFailedLine() const { return m_failedLine; }
  void SetFailedLine(int32_t line) { m_failedLine = line; }
  /// Before a parse: the parse notes the line (from 1, line ends folded) and column (from 1, in
  /// UTF-16 units) at which each element of this local name (any letter case) starts, so that
  /// a message can name its place.
  void NoteLinesOf(std::string_view localName) { m_linesOf.assign(localName); }
  const std::string& GetLinesOf() const { return m_linesOf; }
  /// Before a parse: each element of this local name (any letter case) keeps its content as one
  /// text node of markup (CHTMLTextNode::HoldsMarkup), which writes what the content's nodes
  /// would, so that a document of many such elements costs their text, not a node for each
  /// element inside. Searches and visits see that text, not the elements in it.
  void KeepMarkupOf(std::string_view localName) { m_markupOf.assign(localName); }
  const std::string& GetMarkupOf() const { return m_markupOf; }
  void NoteLine(const CHTMLElementNode& element, int32_t line, int32_t column = 1) {
    m_lines[&element] = {line, column};
  }
  /// The line an element of the noted name starts on; 0 for any other.
  int32_t GetLine(const CHTMLElementNode& element) const {
    const auto found = m_lines.find(&element);
    return found != m_lines.end() ? found->second.line : 0;
  }
  /// The column of its "<" on that line; 0 for an element of another name.
  int32_t GetColumn(const CHTMLElementNode& element) const {
    const auto found = m_lines.find(&element);
    return found != m_lines.end() ? found->second.column : 0;
  }

 private:
  TNodeHandle m_anchor;
  SFileForm m_form;
  int32_t m_failedLine = 0;
  std::string m_linesOf;
  std::string m_markupOf;
  struct SStart {
    int32_t line;
    int32_t column;
  };
  std::unordered_map<const CHTMLElementNode*, SStart> m_lines;

  friend class CHTMLNode;
};

/// A run of character data exactly as read, held in the node's block behind its fields (a
/// text changed later, or a long one, in a block of its own).
class CHTMLTextNode : public CHTMLNode {
 public:
  // Public for the same reason as the element's.
  ~CHTMLTextNode();
  static CHTMLTextNode* Create(std::string_view text = {});

  /// The text (it may hold zero bytes).
  std::string_view GetView() const { return std::string_view(Chars(), m_length); }
  int GetLength() const { return static_cast<int>(m_length); }
  void SetText(std::string_view text);
  void AppendText(std::string_view text);

  /// Content kept as markup (CHTMLDocumentNode::KeepMarkupOf), read in the parse mode `mode`;
  /// `normal` says whether Normalize would leave its nodes as they are.
  static CHTMLTextNode* CreateMarkup(std::string_view markup, int mode, bool normal);
  /// The text is the markup of nodes kept as written, not character data.
  bool HoldsMarkup() const { return (m_flags & kMarkupModes) != 0; }
  /// The nodes of the markup, parsed as they were read, as a document's children; null for a
  /// text that holds no markup or for one that no longer parses. Parsed in a
  /// CTemporaryNodeScope of the caller's when they are gone before the tree.
  std::unique_ptr<CHTMLDocumentNode> ParseMarkup() const;
  /// The markup of the children of `nodes` (a ParseMarkup, edited) becomes the text.
  void SetMarkup(const CHTMLNode& nodes);

 private:
  CHTMLTextNode();

  // A text of its own: the block of its characters, their room, and the size of the node's block.
  struct SOwnText {
    char* chars;
    uint32_t capacity;
    uint32_t blockBytes;
  };
  static constexpr uint8_t kOwnText = 1;
  // Markup: the parse mode plus one, in two bits; and whether its nodes are not normalised.
  static constexpr uint8_t kMarkupModeShift = 1;
  static constexpr uint8_t kMarkupModes = 3 << kMarkupModeShift;
  static constexpr uint8_t kMarkupNotNormal = 8;
  int MarkupMode() const { return ((m_flags & kMarkupModes) >> kMarkupModeShift) - 1; }
  bool IsNormalMarkup() const { return (m_flags & kMarkupNotNormal) == 0; }
  void NormalizeMarkup();
  static size_t BlockBytesFor(size_t length);

  char* Trailing() const { return reinterpret_cast<char*>(const_cast<CHTMLTextNode*>(this) + 1); }
  SOwnText* Own() const;
  const char* Chars() const;
  size_t BlockBytes() const;
  void Reserve(size_t length);
  bool Aliases(std::string_view text) const;

  friend class CHTMLNode;
};

}  // namespace Ulvo
