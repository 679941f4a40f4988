// layout/base/RenderAttr.h: the vocabulary of render attributes: CRenderAttrKey, the static record
// of one key (compared by address, never by name), and CRenderAttrData, the small typed value
// that a key carries in a node's list. The keys themselves are in RenderAttrKeys.h.
#pragma once

#include <bit>
#include <cstdint>

#include "mathml/values/Distance.h"

namespace Ulvo {
class CSystemFont;
}

/// How a key's value is read; readers look only at the part their kind uses.
enum class ERenderAttrKind : uint8_t {
  kBool,
  kInt,
  kColor,    ///< a COLORREF, 0x00BBGGRR
  kChar,     ///< one UTF-16 code unit
  kDouble,
  kFont,     ///< a font record of the process-wide font list
  kString,   ///< a framework wide string
  kIntList,  ///< a list of 32-bit integers (std::vector<int32_t>)
  kLength,   ///< a unit and a number, or no unit and a keyword index
};

/// Keyword indexes of a length without a unit.
enum ERenderAttrKeyword : int32_t {
  kNoKeyword = 0,  ///< an explicit length
  kAutoKeyword = 1,
  kFitKeyword = 2,
  /// 3 to 9: the seven named spaces, veryverythinmathspace to veryverythickmathspace.
  kFirstNamedSpace = 3,
  kLastNamedSpace = 9,
};

class CRenderAttrKey {
 public:
  enum : uint16_t {
    kNotInherited = 0x1,  ///< lookups do not climb to the ancestors
    kThickness = 0x2,     ///< an explicit length reads as at least 1 pixel
  };
  /// Marks a key that lives only in table-scoped lists.
  enum ETableKey : bool { kTableKey = true };

  constexpr CRenderAttrKey(const char* name, ERenderAttrKind kind, uint16_t flags = 0, bool tableKey = false)
      : m_name(name), m_kind(kind), m_tableKey(tableKey), m_flags(flags) {}
  CRenderAttrKey(const CRenderAttrKey&) = delete;
  CRenderAttrKey& operator=(const CRenderAttrKey&) = delete;

  /// For diagnostics only.
  const char* GetName() const { return m_name; }
  ERenderAttrKind GetKind() const { return m_kind; }
  uint16_t GetFlags() const { return m_flags; }
  bool IsInherited() const { return (m_flags & kNotInherited) == 0; }
  bool IsThickness() const { return (m_flags & kThickness) != 0; }
  bool IsTableKey() const { return m_tableKey; }
  /// Process-wide: a MathML tree makes FractBarThick, SubShift and SupShift not inherited.
  void SetInherited(bool inherited);

 private:
  const char* m_name;
  ERenderAttrKind m_kind;
  bool m_tableKey;
  uint16_t m_flags;
};

/// A render attribute value: a pointer word (a unit record or the pointer value) and a bits word
/// (integers, characters, colours, a double's bits, a length's number or keyword index).
class CRenderAttrData {
 public:
  constexpr CRenderAttrData() = default;

  static constexpr CRenderAttrData FromBool(bool b) { return {nullptr, b ? 1u : 0u}; }
  static constexpr CRenderAttrData FromInt(int32_t v) { return {nullptr, static_cast<uint32_t>(v)}; }
  static constexpr CRenderAttrData FromColor(uint32_t colorRef) { return {nullptr, colorRef}; }
  static constexpr CRenderAttrData FromChar(char16_t c) { return {nullptr, c}; }
  static constexpr CRenderAttrData FromDouble(double d) { return {nullptr, std::bit_cast<uint64_t>(d)}; }
  static constexpr CRenderAttrData FromPointer(const void* p) { return {p, 0}; }
  static constexpr CRenderAttrData FromLength(double number, const Ulvo::CDistanceUnit* unit) {
    return {unit, std::bit_cast<uint64_t>(number)};
  }
  static constexpr CRenderAttrData FromKeyword(int32_t index) { return {nullptr, static_cast<uint32_t>(index)}; }
  static CRenderAttrData FromDistance(const Ulvo::CDistance& d) { return FromLength(d.GetValue(), d.GetUnit()); }

  bool GetBool() const { return (m_bits & 0xFF) != 0; }
  int32_t GetInt() const { return static_cast<int32_t>(static_cast<uint32_t>(m_bits)); }
  uint32_t GetColor() const { return static_cast<uint32_t>(m_bits); }
  char16_t GetChar() const { return static_cast<char16_t>(m_bits); }
  double GetDouble() const { return std::bit_cast<double>(m_bits); }
  const void* GetPointer() const { return m_pointer; }
  /// The pointer value as what its key names; the list does not own it.
  template <class T>
  const T* GetPointerAs() const { return static_cast<const T*>(m_pointer); }
  /// Font records are handed to APIs that take them non-const.
  Ulvo::CSystemFont* GetFont() const {
    return static_cast<Ulvo::CSystemFont*>(const_cast<void*>(m_pointer));
  }
  /// A length's unit; null for a keyword.
  const Ulvo::CDistanceUnit* GetUnit() const { return static_cast<const Ulvo::CDistanceUnit*>(m_pointer); }
  /// A length's number; meaningful only with a unit.
  double GetNumber() const { return std::bit_cast<double>(m_bits); }
  /// A length's keyword index (ERenderAttrKeyword); meaningful only without a unit.
  int32_t GetKeyword() const { return GetInt(); }
  /// The length as a distance; a keyword gives a distance without a unit.
  Ulvo::CDistance GetDistance() const {
    return m_pointer != nullptr ? Ulvo::CDistance(GetNumber(), GetUnit()) : Ulvo::CDistance();
  }

  friend constexpr bool operator==(const CRenderAttrData&, const CRenderAttrData&) = default;

 private:
  constexpr CRenderAttrData(const void* pointer, uint64_t bits) : m_pointer(pointer), m_bits(bits) {}

  const void* m_pointer = nullptr;
  uint64_t m_bits = 0;
};

/// One entry of a node's list.
struct CRenderAttrValue {
  const CRenderAttrKey* key = nullptr;
  CRenderAttrData value;
};
