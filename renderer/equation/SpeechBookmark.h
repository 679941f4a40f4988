// renderer/equation/SpeechBookmark.h: CSpeechBookmark, the 32-bit bookmark number that speech
// strings carry as decimal text: four highlight slot flags (bits 31-28, slot 0 in bit 28), the
// serial of a MathML node (bits 27-8) and a count (bits 7-0: 0 the whole node, else a part of
// it). The text is the signed decimal number; reading takes it as unsigned, so both the signed
// and the unsigned text of a number read back to it.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/text/String.h"

class CSpeechBookmark {
 public:
  /// All four slots, no node: every slot restores its nodes.
  static constexpr uint32_t kClearAll = 0xF0000000u;
  static constexpr uint32_t kMaxSerial = (1u << 20) - 1;
  static constexpr uint32_t kMaxCount = 255;

  constexpr explicit CSpeechBookmark(uint32_t number = 0) : m_number(number) {}
  /// Bit s of `slots` flags slot s. The fields must fit (at most 4 bits, kMaxSerial, kMaxCount).
  static constexpr CSpeechBookmark Make(uint32_t slots, uint32_t serial, uint32_t count) {
    return CSpeechBookmark((((slots & 0xFu) << 20 | (serial & kMaxSerial)) << 8) | (count & kMaxCount));
  }
  /// The text as an unsigned decimal number: white space and a sign may lead (a minus negates
  /// modulo 2^32), reading stops at the first other character, a value above 4294967295 reads
  /// as 4294967295, and a text without digits as 0.
  static CSpeechBookmark Read(std::u16string_view text);

  constexpr uint32_t GetNumber() const { return m_number; }
  constexpr uint32_t GetSlots() const { return m_number >> 28; }
  constexpr bool HasSlot(int slot) const { return slot >= 0 && slot < 4 && (GetSlots() >> slot & 1u) != 0; }
  constexpr uint32_t GetSerial() const { return m_number >> 8 & kMaxSerial; }
  constexpr uint32_t GetCount() const { return m_number & kMaxCount; }
  constexpr bool IsClearAll() const { return m_number == kClearAll; }
  /// The signed decimal text ("%d").
  Ulvo::CWString ToText() const;

 private:
  uint32_t m_number;
};

/// The text of a bookmark with the slot flags, serial and count. A serial above kMaxSerial or a
/// count above kMaxCount gives "0", a bookmark of no node, rather than one whose fields spill
/// into each other.
Ulvo::CWString FormatBookmark(bool flag0, bool flag1, bool flag2, bool flag3, uint32_t serial, uint32_t count);
/// The text of the clear-all bookmark, the bookmark of the whole expression.
Ulvo::CWString FormatCurrentBookmark();
bool IsClearAllBookmark(std::u16string_view text);
