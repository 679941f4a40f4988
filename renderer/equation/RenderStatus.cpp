// renderer/equation/RenderStatus.cpp: status texts, the own status list and GetErrors' copying.

#include "renderer/equation/RenderStatus.h"

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "mathml/input/BuildBound.h"
#include "framework/app/ResString.h"
#include "framework/text/PlainFormat.h"
#include "renderer/equation/Supersampling.h"

#include <algorithm>

namespace {

// Turns status codes, internal errors and size refusals into wide texts, and copies stored status
// entries into a caller's arrays. Each text starts as a narrow resource string picked by an index
// relative to 25100; figures are filled in while it is still narrow, and widening comes last. The
// status list keeps codes and messages in two parallel vectors. Copying the list alone and copying
// the layout tree's messages followed by the list go through one template, so both follow the same
// rules on capacity and failed allocation.
constexpr int32_t kWarningFirst = 0;  // resource 25100 + n: warning 4096 + n
constexpr int32_t kErrorFirst = 10;   // resource 25110 + n: error -4604 - n
constexpr int32_t kMessageFirst = 20;
constexpr int32_t kTooWideMessage = 30;  // resource 25130
constexpr int32_t kBitmapTooLarge = 31;
constexpr int32_t kPixelsTooMany = 32;
constexpr int32_t kTokenTooLong = 33;
constexpr int32_t kSpeechTooLarge = 34;
constexpr int32_t kCharactersTooMany = 35;

// The table is built on the first call and shared by later ones, so nothing is set up before a
// text is needed.
Ulvo::CResStringArray& GetRendererStrings() {
  static Ulvo::CResStringArray table(25100, 50, nullptr);
  return table;
}

Ulvo::CString LoadNarrowText(int32_t index) {
  Ulvo::CString text;
  GetRendererStrings().GetString(index, text, Ulvo::kResThirdPart);
  return text;
}

Ulvo::CWString Widened(const Ulvo::CString& text) {
  Ulvo::CWString wide;
  wide.AssignMultiByte(text.GetText());
  return wide;
}

Ulvo::CWString LoadText(int32_t index) { return Widened(LoadNarrowText(index)); }

// One copying rule for both lists; `codeAt` and `textAt` read entry i.
template <class CodeAt, class TextAt>
HRESULT CopyEntries(size_t entries, CodeAt codeAt, TextAt textAt, HRESULT countAnswer, int32_t* codes,
                    BSTR* messages, int32_t capacity, int32_t* count) {
  // The full entry count is stored before any return, so a count query, a short copy and a failed
  // copy all report it.
  if (count) *count = static_cast<int32_t>(std::min<size_t>(entries, INT32_MAX));
  // Without `codes` the `messages` array is left untouched, even when it is given.
  if (codes == nullptr) return countAnswer;
  // A negative capacity counts as zero; cast straight to size_t it would become a huge room and
  // let the loop write past the caller's arrays.
  const size_t room = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  const size_t n = std::min(room, entries);
  for (size_t i = 0; i < n; ++i) {
    codes[i] = codeAt(i);
    if (messages == nullptr) continue;
    const Ulvo::CWString* text = textAt(i);
    messages[i] = text ? SysAllocStringLen(text->GetText(), static_cast<UINT>(text->GetLength())) : nullptr;
    // A null BSTR means failure only for an entry that has a message. Slot i is null already, so
    // releasing and clearing the slots before it leaves the caller nothing to free.
    if (text && !messages[i]) {
      for (size_t k = 0; k < i; ++k) {
        SysFreeString(messages[k]);
        messages[k] = nullptr;
      }
      return E_OUTOFMEMORY;
    }
  }
  // With 5 entries and room for 3, three are copied and the answer is S_FALSE.
  return entries <= room ? S_OK : S_FALSE;
}

}  // namespace

Ulvo::CWString GetStatusDescription(int32_t code) {
  if (code >= kStatusBreakInToken && code <= kStatusBesideMath) {
    return LoadText(kWarningFirst + (code - kStatusBreakInToken));
  }
  // Error codes run downwards, so the first one is the upper bound and the subtraction is turned
  // round: -4606 gives 10 + 2 = 12, which is resource 25112.
  if (code <= kStatusInternalError && code >= kStatusTooWide) return LoadText(kErrorFirst + (kStatusInternalError - code));
  return {};
}

Ulvo::CWString GetInternalErrorMessage(EInternalErrorMessage message) {
  return LoadText(kMessageFirst + static_cast<int32_t>(message));
}

Ulvo::CWString GetTooWideMessage(int32_t imageWidth, int32_t width) {
  return Widened(Ulvo::FillPlaces(LoadNarrowText(kTooWideMessage).View(),
                                  {Ulvo::FormatInteger(imageWidth).View(), Ulvo::FormatInteger(width).View()}));
}

namespace {

// Serves patterns with up to four numbers. The formatted strings stay in `texts` because
// FillPlaces receives only views of them.
Ulvo::CWString FillNumbers(int32_t index, std::initializer_list<int64_t> numbers) {
  std::vector<Ulvo::CString> texts;
  for (int64_t n : numbers) texts.push_back(Ulvo::FormatInteger(n));
  const Ulvo::CString pattern = LoadNarrowText(index);
  // Places beyond the numbers given get an empty view, so a message with two numbers can use the
  // same four-place call.
  auto at = [&texts](size_t i) { return i < texts.size() ? texts[i].View() : std::string_view(); };
  return Widened(Ulvo::FillPlaces(pattern.View(), {at(0), at(1), at(2), at(3)}));
}

}  // namespace

Ulvo::CWString GetImageTooLargeMessage(const SLayoutTooLarge& refusal) {
  return FillNumbers(refusal.measure == SLayoutTooLarge::kTokenCharacters ? kTokenTooLong : kPixelsTooMany,
                     {refusal.size, refusal.limit});
}

Ulvo::CWString GetImageTooLargeMessage(int64_t width, int64_t height) {
  return FillNumbers(kBitmapTooLarge, {width, height, kMaxBitmapSide, kMaxBitmapPixels});
}

Ulvo::CWString GetImageTooLargeMessage(const SBuildRefusal& refusal) {
  return FillNumbers(kCharactersTooMany, {refusal.pixels, kMaxBitmapPixels});
}

Ulvo::CWString GetSpeechTooLargeMessage(int64_t elements, int64_t characters, int64_t limit) {
  return FillNumbers(kSpeechTooLarge, {elements, characters, limit});
}

void CEquationStatusList::Add(int32_t code, std::unique_ptr<Ulvo::CWString> message) {
  // Entry i is the pair m_codes[i] and m_messages[i], so whatever changes one vector must change
  // the other in the same way.
  m_codes.push_back(code);
  m_messages.push_back(std::move(message));
}

void CEquationStatusList::Clear() {
  m_codes.clear();
  m_messages.clear();
}

void CEquationStatusList::Erase(size_t first, size_t count) {
  first = std::min(first, m_codes.size());
  // Limiting `count` to what remains after `first` also keeps first + count from overflowing: with
  // 5 entries, Erase(3, 10) removes entries 3 and 4, and a `first` past the end removes nothing.
  count = std::min(count, m_codes.size() - first);
  const auto at = static_cast<std::ptrdiff_t>(first);
  const auto end = static_cast<std::ptrdiff_t>(first + count);
  m_codes.erase(m_codes.begin() + at, m_codes.begin() + end);
  m_messages.erase(m_messages.begin() + at, m_messages.begin() + end);
}

HRESULT CEquationStatusList::CopyTo(int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) const {
  return CopyEntries(
      m_codes.size(), [this](size_t i) { return m_codes[i]; }, [this](size_t i) { return m_messages[i].get(); },
      S_FALSE, codes, messages, capacity, count);
}

HRESULT CopyLayoutStatus(const CMainEqnNode& root, int32_t* codes, BSTR* messages, int32_t capacity, int32_t* count) {
  // The empty temporary list lives until the call returns, so the copy sees the tree's entries
  // alone.
  return CopyLayoutStatus(root, CEquationStatusList(), codes, messages, capacity, count);
}

HRESULT CopyLayoutStatus(const CMainEqnNode& root, const CEquationStatusList& own, int32_t* codes, BSTR* messages,
                         int32_t capacity, int32_t* count) {
  // Indexes below `collected` belong to the tree and the rest to the own list: with 3 collected
  // entries, index 4 reads own entry 1.
  const size_t collected = root.GetMessageCount();
  return CopyEntries(
      collected + own.GetCount(),
      [&](size_t i) { return i < collected ? root.GetMessageCode(i) : own.GetCode(i - collected); },
      [&](size_t i) { return i < collected ? root.GetMessageText(i) : own.GetMessage(i - collected); }, S_OK, codes,
      messages, capacity, count);
}
