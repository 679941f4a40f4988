// framework/files/HTMLElementNode.h: Ulvo::CHTMLElementNode, an element of the markup tree:
// its kind (how it was written), its name as written, the marker form "[!QXTAG" ... "]", and its
// attribute text, which is split into attribute records only when an attribute operation asks.
// Values are stored and written as given: the caller supplies markup text (escaped as needed).
//
// An element as read holds its name and attribute text in its own block, behind its fields; the
// first change (an attribute operation, another end tag spelling) moves them into strings of
// their own, with the attribute records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/HTMLNode.h"

namespace Ulvo {

class CString;

class CHTMLElementNode : public CHTMLNode {
 public:
  // Public for delete expressions, which the base's destroying delete carries out: clang checks
  // the destructor's access there all the same. Nodes are still made only by Create.
  ~CHTMLElementNode();
  /// How the element was written, and so how it is written back.
  enum EKind : int {
    kCutOff = 0,     ///< tag cut off by the end of the input: written as nothing
    kClosed = 1,     ///< start tag, content, matching end tag
    kUnclosed = 2,   ///< start tag and content without end tag
    kStartOnly = 3,  ///< start tag only (declarations, comments, processing instructions, BR ...)
    kEndOnly = 4,    ///< an end tag standing alone
    kEmpty = 5,      ///< empty-element tag "<name/>"
  };

  /// A new element with that name and attribute text (as it would be written).
  static CHTMLElementNode* Create(int kind, std::string_view name, bool markerForm = false,
                                  std::string_view rawAttributes = {});

  int GetElementKind() const { return m_kind; }
  void SetElementKind(int kind) { m_kind = static_cast<uint8_t>(kind); }
  /// The name as written (prefix included): "?xml" for a processing instruction, "!" for a
  /// declaration, "!--" for a comment.
  std::string_view GetNameView() const;
  /// The name as its end tag spells it: the name, or what SetEndTagName gave.
  std::string_view GetEndTagName() const;
  /// An end tag that matched with other letter case is written back as it was read.
  void SetEndTagName(std::string_view name);
  bool IsMarkerForm() const { return (m_flags & kMarker) != 0; }
  /// The name begins with "?" or "!".
  bool IsSpecial() const { return m_length != 0 && (FirstOfName() == '?' || FirstOfName() == '!'); }
  bool IsProcessingInstruction() const { return m_length != 0 && FirstOfName() == '?'; }
  bool IsDeclaration() const { return m_length != 0 && FirstOfName() == '!'; }
  bool IsComment() const { return GetNameView() == std::string_view("!--"); }

  /// The text behind the first ":" and true, or the whole name and false.
  bool GetLocalName(CString& name) const;
  std::string_view GetLocalNameView() const;
  /// The text before the first ":" and true; false (name unchanged) without a prefix.
  bool GetPrefix(CString& prefix) const;
  /// The name, or the local name, equals `name` ignoring the case of A-Z.
  bool NameMatches(std::string_view name, bool localName) const;

  // Attributes: names compare ignoring the case of A-Z; the first match counts.
  /// The value (without quotes) and true; an empty text and false when there is none.
  bool GetAttribute(const char* name, CString& value) const;
  /// Replaces the value of an existing attribute or appends a new one. A value beginning with a
  /// double quote or an apostrophe is taken as quoted: that character becomes the quote and the
  /// first and last characters are dropped. Other values keep the attribute's quote (none for
  /// a new one); null makes a bare name.
  void SetAttribute(const char* name, const char* value);
  bool RemoveAttribute(const char* name);
  int GetAttributeCount() const;
  bool GetAttributeAt(int index, CString& name, CString& value) const;
  /// The index of the first attribute of that name, or -1.
  int FindAttribute(const char* name) const;
  /// The attribute exists and its value equals `value` exactly, or ignoring the case of A-Z.
  bool AttributeEquals(const char* name, const char* value) const;
  bool AttributeEqualsNoCase(const char* name, const char* value) const;
  /// Everything between the name and the end of the start tag, as it would be written.
  void GetRawAttributes(CString& text) const;
  std::string GetRawAttributeText() const;
  /// Replaces the attribute text (no attribute records until the next attribute operation).
  void SetRawAttributes(std::string_view text);

  /// Normalises this element alone (see CHTMLNode::Normalize).
  void NormalizeSelf();
  /// True when NormalizeSelf would leave the element as it is.
  bool IsNormal() const;

 private:
  struct SAttribute {
    TNodeString name;
    TNodeString value;
    bool hasValue = false;
    char quote = 0;        // 0, '"' or '\''
    TNodeString trailing;  // the white space that followed in the text
  };

  // The records exist only while an attribute operation has the text taken apart.
  class CRecords {
   public:
    using TVector = std::vector<SAttribute, TNodeAllocator<SAttribute>>;
    CRecords() = default;
    CRecords(const CRecords&) = delete;
    CRecords& operator=(const CRecords&) = delete;
    ~CRecords() { clear(); }
    void clear();
    void push_back(SAttribute record) { Vector().push_back(std::move(record)); }
    void erase(size_t index) { m_vector->erase(m_vector->begin() + static_cast<std::ptrdiff_t>(index)); }
    bool empty() const { return !m_vector || m_vector->empty(); }
    size_t size() const { return m_vector ? m_vector->size() : 0; }
    SAttribute& back() { return m_vector->back(); }
    SAttribute& operator[](size_t index) const { return (*m_vector)[index]; }
    SAttribute* data() const { return m_vector ? m_vector->data() : nullptr; }
    SAttribute* begin() const { return data(); }
    SAttribute* end() const { return data() + size(); }

   private:
    TVector& Vector();
    TVector* m_vector = nullptr;
  };

  // The strings of a changed element. While the attributes are parsed, `raw` holds only the
  // leading white space and the records the rest.
  struct SStrings {
    TNodeString name;  // the name, then a zero byte and the end tag's spelling when that differs
    TNodeString raw;
    CRecords attributes;
    size_t blockBytes;  // the size of the element's block
  };

  static constexpr uint8_t kMarker = 1;
  static constexpr uint8_t kParsed = 2;
  static constexpr uint8_t kOwnStrings = 4;

  CHTMLElementNode(int kind, std::string_view name, bool markerForm, std::string_view raw, bool inBlock);
  static size_t BlockBytesFor(size_t textBytes);

  char* Trailing() const { return reinterpret_cast<char*>(const_cast<CHTMLElementNode*>(this) + 1); }
  SStrings* Strings() const;
  /// The strings of their own, made on the first call.
  SStrings& OwnStrings() const;
  void TakeStrings(std::string_view name, std::string_view raw, size_t blockBytes) const;
  static void FreeStrings(SStrings* strings);
  size_t BlockBytes() const;
  char FirstOfName() const { return GetNameView()[0]; }
  std::string_view RawView() const;

  void ParseAttributes() const;
  void SerializeAttributes() const;
  void AppendAttributeText(std::string& out) const;
  SAttribute* Find(const char* name) const;

  // The length of the attribute text in the block.
  uint32_t m_rawLength = 0;

  friend class CHTMLWriter;
  friend class CHTMLNode;
};

}  // namespace Ulvo
