// mathml/dictionaries/OpDictFileTable.h: the entries of a user's operator dictionary file, which
// the attribute look-ups of an mo consult before the built-in operator dictionary. The renderer
// reads the file into a table (renderer/opdict/OpDictFile.h); every environment built from
// the same path and every MathML tree root built under them shares that table, so it is held
// by std::shared_ptr<const COpDictFileTable> and never changes once read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"

/// The properties one line of the file gives an operator. Tri-states are -1 (not given), 0
/// (false) or 1 (true).
struct COpDictFileEntry {
  COpDictFileEntry();

  /// A spacing is given when it holds a length greater than -1 (in em).
  static bool IsSpacingGiven(const Ulvo::CReqNamedspaceAttrVal& spacing);
  bool HasLSpace() const { return IsSpacingGiven(lspace); }
  bool HasRSpace() const { return IsSpacingGiven(rspace); }
  /// Given when either fence field is; true when either is 1.
  bool IsFenceGiven() const { return fence != -1 || fence2 != -1; }
  bool GetFence() const { return fence == 1 || fence2 == 1; }

  Ulvo::CReqNamedspaceAttrVal lspace;  ///< -1 em while not given
  Ulvo::CReqNamedspaceAttrVal rspace;  ///< -1 em while not given
  int16_t plain = -1;                  ///< stored, read by nothing
  int16_t largeop = -1;
  int16_t stretchy = -1;
  int16_t movablelimits = -1;  ///< also "moveablelimits"
  int16_t symmetric = -1;
  int16_t accent = -1;
  int16_t fence = -1;                                      ///< set to 1 by fence=true
  int16_t fence2 = -1;                                     ///< set to 0 by fence=false
  int16_t linebreakop = -1;                                ///< "qxi:linebreakop"
  Ulvo::TEnumAttrVal<Ulvo::CStretchBy> stretchby;          ///< "qxi:stretchby"; value 0 while not given
  Ulvo::TEnumAttrVal<Ulvo::CStretchSizing> stretchsizing;  ///< "qxi:stretchsizing"; value 0 while not given
  int32_t scaleratiopct = -1;                              ///< "qxi:scaleratiopct"; given when above -1
};

/// Entries by key: the form prefix ("_pre_", none or "_post_") and the operator text, or the
/// prefix and "default" for a form's default spacing. Keys compare by UTF-16 code unit; the
/// first entry of a key is kept.
class COpDictFileTable {
 public:
  /// False, keeping the entry in place, when the key is present already.
  bool Insert(std::u16string key, COpDictFileEntry entry);
  /// The entry of exactly this key, or null.
  const COpDictFileEntry* Find(std::u16string_view key) const;
  size_t GetCount() const { return m_entries.size(); }
  /// The entries in key order.
  const std::map<std::u16string, COpDictFileEntry, std::less<>>& GetEntries() const { return m_entries; }

 private:
  std::map<std::u16string, COpDictFileEntry, std::less<>> m_entries;
};

using COpDictFileTablePtr = std::shared_ptr<const COpDictFileTable>;
