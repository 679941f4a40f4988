// renderer/equation/RenderStatus.h: the renderer's status codes and their texts, the equation's
// own list of status entries (failures outside layout), and GetErrors' copying of either that
// list or the layout tree's collection into a caller's arrays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/text/String.h"
#include "platform/Com.h"

class CMainEqnNode;
struct SLayoutTooLarge;
struct SBuildRefusal;

/// Warnings 4096-4103 come from layout, 4104 and 4105 from reading; errors -4604 to -4608.
enum ERenderStatus : int32_t {
  kStatusBreakInToken = 4096,
  kStatusTokenOnOwnLine = 4097,
  kStatusBreakInTableEntry = 4098,
  kStatusBreakInFraction = 4099,
  kStatusBreakInScriptBase = 4100,
  kStatusBreakInRadical = 4101,
  kStatusCharacterNotFound = 4102,
  kStatusCharacterSubstituted = 4103,
  /// Valid MathML that a token's text spells as markup: read as the element, or kept as text.
  kStatusMarkupAsText = 4104,
  /// What stands beside the math element in the text given (its message names it) is left out.
  kStatusBesideMath = 4105,
  kStatusInternalError = -4604,
  kStatusParseError = -4605,
  kStatusNoMathElement = -4606,
  kStatusValidationError = -4607,
  kStatusTooWide = -4608,
};

/// Messages that go with kStatusInternalError.
enum class EInternalErrorMessage { kUnknownCause, kSpeechUnavailable };

/// What a code means ("warning: line break inside a token", ...); empty for any other code.
Ulvo::CWString GetStatusDescription(int32_t code);
/// The text of an internal error's message.
Ulvo::CWString GetInternalErrorMessage(EInternalErrorMessage message);
/// The message of kStatusTooWide: how wide the image is and the width it was to fit, in pixels.
Ulvo::CWString GetTooWideMessage(int32_t imageWidth, int32_t width);
/// The messages of refusals that are expected ("image too large: ...", "expression too large
/// to speak: ..."): what the expression needs at the least and the most that is allowed. A layout
/// refused as it was made or laid out; a bitmap of that many pixels a side (the largest being
/// kMaxBitmapSide a side and kMaxBitmapPixels in all); a speech of a tree of that many elements
/// and characters whose input would pass `limit` nodes.
Ulvo::CWString GetImageTooLargeMessage(const SLayoutTooLarge& refusal);
Ulvo::CWString GetImageTooLargeMessage(int64_t width, int64_t height);
/// An image refused while its MathML was read: the pixels its characters cover at the least.
Ulvo::CWString GetImageTooLargeMessage(const SBuildRefusal& refusal);
Ulvo::CWString GetSpeechTooLargeMessage(int64_t elements, int64_t characters, int64_t limit);

/// Status entries in the order they were added, each a code and an optional message.
class CEquationStatusList {
 public:
  CEquationStatusList() = default;
  CEquationStatusList(const CEquationStatusList&) = delete;
  CEquationStatusList& operator=(const CEquationStatusList&) = delete;

  /// The message (null allowed) now belongs to the list.
  void Add(int32_t code, std::unique_ptr<Ulvo::CWString> message);
  void Clear();
  /// Removes `count` entries from `first` on (those that exist).
  void Erase(size_t first, size_t count);

  size_t GetCount() const { return m_codes.size(); }
  int32_t GetCode(size_t index) const { return m_codes[index]; }
  /// Null for an entry without message.
  const Ulvo::CWString* GetMessage(size_t index) const { return m_messages[index].get(); }

  /// GetErrors over this list: the entry count goes to `count` (when given). With `codes` null,
  /// S_FALSE. Else the first min(capacity, count) entries are copied: codes, and (when
  /// `messages` is given) a new BSTR of each message or null; S_OK when every entry fitted,
  /// S_FALSE when the capacity was smaller; E_OUTOFMEMORY, with no BSTR left behind, when a
  /// copy cannot be made. The caller frees the BSTRs.
  HRESULT CopyTo(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) const;

 private:
  std::vector<int32_t> m_codes;
  std::vector<std::unique_ptr<Ulvo::CWString>> m_messages;
};

/// GetErrors over the layout tree's collection: as CEquationStatusList::CopyTo, except that the
/// count query (`codes` null) answers S_OK.
HRESULT CopyLayoutStatus(const CMainEqnNode& root, int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count);
/// The same over the collection followed by the own list, whose entries (an export's or the
/// speech string's failures) would otherwise go unseen while a layout tree exists.
HRESULT CopyLayoutStatus(const CMainEqnNode& root, const CEquationStatusList& own, int32_t* codes, BSTR* messages,
                         int32_t capacity, int32_t* count);
