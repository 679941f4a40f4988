// mathml/dictionaries/OpDictionary.h: the built-in operator dictionary, one static record per
// operator text and form. An mo that finds an operator property nowhere else takes it from its
// record; the line breaker reads the priority, content conversion and speech the flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mathml/dictionaries/Dictionary.h"

enum class EBarPlace : uint8_t;

/// The form of an operator: where it stands among its neighbours, or what its own "form" says.
enum class EOpForm : uint8_t { kPrefix, kInfix, kPostfix };

/// The static record of one operator text in one form. Records are constant data that live for
/// the whole process, so a node may keep a pointer to one.
struct COpKeyword {
  /// Property bits of `flags`.
  enum EFlag : uint16_t {
    kLargeOp = 0x1,
    kStretchyVertical = 0x2,
    kStretchyHorizontal = 0x4,
    kMovableLimits = 0x8,
    kSymmetric = 0x10,
    kAccent = 0x20,
    kOpeningFence = 0x40,
    kClosingFence = 0x80,
    // 0x100 and 0x200 are carried by a few records but mean nothing.
    kStretchByScaling = 0x400,
    kStretchInLevels = 0x800,
    /// Set as punctuation: no space before it, as a comma.
    kPunctuation = 0x1000,
    /// An ordinary symbol set tight against its neighbours ("1/2", "∇×E", "n!"), not as an
    /// inner one.
    kSetsTight = 0x2000,
  };

  /// The operator text for the infix form, "_pre_" and the text for the prefix form, "_post_"
  /// and the text for the postfix form.
  const char16_t* name;
  uint16_t flags;
  /// Binding strength on the scale of the content tags' precedences: larger binds more tightly;
  /// 0 = none.
  uint32_t priority;
  /// 0, or the number an opening fence shares with its closing fence.
  uint32_t fencePair;
  /// What the record gives an mo for "qxi:scaleratiopct".
  uint32_t scaleRatioPct;

  constexpr COpKeyword(const char16_t* key, uint16_t flagBits, uint32_t priorityValue,
                       uint32_t fencePairNumber = 0, uint32_t scaleRatio = 70)
      : name(key), flags(flagBits), priority(priorityValue), fencePair(fencePairNumber),
        scaleRatioPct(scaleRatio) {}

  // The property values an mo derives from its record.
  constexpr bool IsLargeOp() const { return (flags & kLargeOp) != 0; }
  constexpr bool IsStretchy() const { return (flags & (kStretchyVertical | kStretchyHorizontal)) != 0; }
  constexpr bool HasMovableLimits() const { return (flags & kMovableLimits) != 0; }
  constexpr bool IsSymmetric() const { return (flags & kSymmetric) != 0; }
  constexpr bool IsAccent() const { return (flags & kAccent) != 0; }
  constexpr bool IsFence() const { return (flags & (kOpeningFence | kClosingFence)) != 0; }
  /// "qxi:stretchby": "scaling" when true, else "segments".
  constexpr bool StretchesByScaling() const { return (flags & kStretchByScaling) != 0; }
  /// "qxi:stretchsizing": "levels" when true, else "exact".
  constexpr bool StretchesInLevels() const { return (flags & kStretchInLevels) != 0; }
  constexpr bool IsPunctuation() const { return (flags & kPunctuation) != 0; }
  constexpr bool SetsTight() const { return (flags & kSetsTight) != 0; }
};

/// The built-in operator dictionary: 413 records sorted by key in UTF-16 code-unit order, and
/// the default record outside the table. The one instance is `kMathMLOpDictionary`.
class CMathMLOpDictionary final : public TDictionary<COpKeyword> {
 public:
  static constexpr int kRecordCount = 413;
  /// No key is longer: a longer text is no record's.
  static constexpr size_t kMaxKeyLength = 31;
  /// The combining long solidus overlay, which negates the operator before it.
  static constexpr char16_t kNegatingOverlay = 0x0338;

  constexpr CMathMLOpDictionary() = default;

  const COpKeyword* const* GetTable() const override;
  int GetCount() const override { return kRecordCount; }

  /// Stands in for every operator that no record matches: key U+FFFF, symmetric and nothing
  /// else, priority 0.
  static const COpKeyword& GetDefaultRecord();

  /// The record of exactly this key.
  using TDictionary::Find;
  /// The record of an operator text (CMoNode::GetOperatorText) in a form, as the supplement
  /// completes it; never fails. Without a record of the form the text's infix, postfix and
  /// prefix records are tried in that order, then those of the operator a negation overlay at
  /// the end negates, and the default record answers last.
  const COpKeyword& Find(EOpForm form, std::u16string_view text) const;

  /// The class an operator is spaced by, before its row demotes a binary operator without an
  /// operand on a side: a token type of the character table (graphics/fonts/CharClass.h), whose
  /// order the layout's spacing table keeps. `text` is the operator text
  /// (CMoNode::GetOperatorText); `drawnClass` the class of the one character drawn for it, when
  /// one is (an mglyph's too); `beginsOperand` whether the operator begins what a function
  /// applies to (AppliedFunction.h); `stop` whether it is a full stop that ends what it follows
  /// (FullStops.h); `bar` where it stands as a bar of its row (CRowBarPlaces in RowBars.h, kOwn
  /// for any other operator). Without a character drawn, the operator is spaced as the first
  /// character of its text, or, a word ("lim", "mod"), as a large operator; then:
  /// - a bar that fences or stands between parts is spaced by its place (GetBarSpacingClass);
  /// - a stop, or punctuation by its record (a comma, a semicolon, a question mark after what it
  ///   ends), is punctuation;
  /// - an ordinary symbol is an inner one, but one whose record sets it tight ("/", "∇", "!");
  /// - a binary operator that begins its operand is a sign (sin −x).
  static int32_t GetSpacingClass(const COpKeyword& record, std::u16string_view text,
                                 std::optional<int32_t> drawnClass, bool beginsOperand, bool stop, EBarPlace bar);
  /// The class a bar is spaced by where it stands: a fence's, an infix bar's (set off from
  /// both sides as a large operator is) or an ordinary symbol's; kTokenNone for kOwn, where its
  /// character's class spaces it.
  static int32_t GetBarSpacingClass(EBarPlace place);

  /// The key of a text in a form, as the records and the operator dictionary file spell it.
  static std::u16string MakeKey(EOpForm form, std::u16string_view text);
  /// The form a record stands for.
  static EOpForm GetForm(const COpKeyword& record);
  /// A record's operator text, its key without the form.
  static std::u16string_view GetText(const COpKeyword& record);

 private:
  // The built-in record of the text in the form, with the form fallbacks; null for none.
  const COpKeyword* FindBuiltIn(EOpForm form, std::u16string_view text) const;
  // The built-in record of the text in that form alone; null for none.
  const COpKeyword* FindBuiltInOfForm(EOpForm form, std::u16string_view text) const;
};

extern const CMathMLOpDictionary kMathMLOpDictionary;
