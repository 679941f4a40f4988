// mathml/dictionaries/ScriptElements.h: the elements that set scripts beside a base (msub,
// msup, msubsup, mmultiscripts) or limits under and over it (munder, mover, munderover), with
// the place of each child: one table that the tree, layout and speech read, by tag or by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct CTagKeyword;

enum class EScriptPlace : uint8_t { kNone, kBase, kSub, kSuper, kUnder, kOver };

/// The kinds of script element that the tree, layout and speech tell apart.
enum class EScriptKind : uint8_t {
  /// Every script element.
  kAny,
  /// One child in each place: scripts or limits, not mmultiscripts.
  kFixed,
  /// Scripts beside the base: msub, msup or msubsup.
  kSubSup,
};

struct SScriptElement {
  const CTagKeyword* tag;
  std::u16string_view name;
  /// Limits under and over the base rather than scripts beside it.
  bool limits;
  /// Any number of scripts, in pairs after the base and again after mprescripts.
  bool pairs;
  /// The places of the children after the base, in order (kNone past the last).
  EScriptPlace places[2];

  /// msub, msup or msubsup.
  bool IsSubSup() const { return !limits && !pairs; }
  bool Is(EScriptKind kind) const {
    return kind == EScriptKind::kAny || (kind == EScriptKind::kFixed ? !pairs : IsSubSup());
  }
  /// The place of the script at `position`, counted from 1 after the base (for mmultiscripts,
  /// after the base or after mprescripts).
  EScriptPlace PlaceAt(int position) const;
};

/// The record of a script element, null for any other element.
const SScriptElement* FindScriptElement(const CTagKeyword* tag);
const SScriptElement* FindScriptElement(std::u16string_view name);
/// Whether the element of a tag or a name is a script element of the kind.
bool IsScriptElement(const CTagKeyword* tag, EScriptKind kind = EScriptKind::kAny);
bool IsScriptElement(std::u16string_view name, EScriptKind kind = EScriptKind::kAny);
/// Every record, for tests that go through them all.
std::span<const SScriptElement> GetScriptElements();
