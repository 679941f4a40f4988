// mathml/tree/MoNode.h: the node of an mo. It infers its form from its place in the tree, finds
// its operator's record in the built-in dictionary (once, then kept) and answers the operator
// attributes nobody wrote from the renderer's operator dictionary file or from that record.
#pragma once

#include <memory>

#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"
#include "mathml/values/ScalarAttrVal.h"

struct COpDictFileEntry;
class COpDictFileTable;

class CMoNode final : public TElementNode<CMoNode, TagKw::Mo> {
 public:
  using TElementNode::TElementNode;
  CMoNode(const char16_t* text, int32_t origin) : TElementNode(origin) { SetText(text); }
  /// Keeps the operator record of the node copied.
  CMoNode(const CMoNode& other);
  ~CMoNode() override;

  const CMoNode* GetCoreOperator() const override;
  bool IsOperator() const override;
  int32_t GetHighlightGroup() const override;
  /// The node look-up; when it ends at a default, the entry of the operator dictionary file
  /// (result 4), then the operator's record and fixed values (result 5). Values are lent: one
  /// the node makes ("qxi:scaleratiopct") lives as long as the node.
  int32_t LookupAttribute(const Ulvo::CAttrKeyword* keyword, const Ulvo::CAttrValue*& value) const override;
  /// The node's LookupEitherAttribute; when it ends at a default, the file entry and the record
  /// answer for the first keyword.
  int32_t LookupEitherAttribute(const Ulvo::CAttrKeyword* first, const Ulvo::CAttrKeyword* second,
                                int32_t& which, const Ulvo::CAttrValue*& value) const;

  /// The own "form", else the place of the embellished operator this mo is the core of among
  /// its container's children that are not space-like.
  EOpForm GetForm() const;
  /// The text as drawn: without the invisible characters after its characters (ShownLength in
  /// CharacterSets.h: a variation selector chooses how a glyph is drawn, not which operator it
  /// is; a zero-width space shows nothing), the modifier letter
  /// macron (U+02C9) as the macron (U+00AF), and a character followed by the combining long
  /// solidus overlay (U+0338) as its negation where Unicode composes one (≢). An overlay
  /// (U+0338) in an mo of its own right after another mo is part of that operator's text, and
  /// its own is empty.
  Ulvo::CWString GetGlyphText() const;
  /// The text as the operator it names, its record's key: the glyph text, and for an operator
  /// spelled with two ASCII characters ("!=", "<=", "->") the one character it stands for.
  Ulvo::CWString GetOperatorText() const;
  /// Whether the operator text is the text as written, which costs no copy to read.
  bool IsTextTheOperator() const;
  /// The one character the operator is: the operator text's only code unit, or the character a
  /// negation overlay after it negates; 0 for any other text.
  char16_t GetOperatorChar() const;
  /// Whether the node is an overlay alone that negates the mo before it.
  bool NegatesPrevious() const;
  /// Looks the operator text up under its form as the tree stands now and keeps the record.
  const COpKeyword& FindOperatorEntry() const;
  /// The kept record, else FindOperatorEntry.
  const COpKeyword& GetOperatorEntry() const { return m_record != nullptr ? *m_record : FindOperatorEntry(); }

 private:
  // GetGlyphText of a text.
  static Ulvo::CWString GlyphTextOf(const Ulvo::CWString& text);
  // The file entries of the tree's root; null when there are none.
  const COpDictFileTable* FindFileEntries() const;
  // The entry's answer for the keyword; false when it gives none.
  bool GetFileValue(const COpDictFileTable& table, const Ulvo::CAttrKeyword* keyword, bool forEither,
                    const Ulvo::CAttrValue*& value) const;
  // The answer of the record and the fixed values; null for a keyword they do not cover.
  const Ulvo::CAttrValue* GetBuiltInValue(const Ulvo::CAttrKeyword* keyword) const;
  // The shared true or false for a field of a file entry; false when the field is not given.
  static bool GetTriState(int16_t field, const Ulvo::CAttrValue*& value);
  // The two values every mo answers true and false with.
  static const Ulvo::CAttrValue* GetSharedBool(bool value);
  // The node's own "qxi:scaleratiopct" answer, set to `percent`.
  const Ulvo::CAttrValue* MakeScaleRatio(int32_t percent) const;

  mutable const COpKeyword* m_record = nullptr;
  mutable Ulvo::CIntAttrVal m_scaleRatio;
};
