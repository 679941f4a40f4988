// mathml/internal/AttrKeywordDefaults.h: how the keyword files make their defaults, and the
// four functions that make them, one per keyword file.
#pragma once

#include "mathml/dictionaries/AttrKeyword.h"

#include <memory>
#include <new>
#include <utility>

namespace Ulvo {

class CAttrKeywordDefaults {
 public:
  /// Gives the keyword a default built from the arguments; a failed allocation leaves it null.
  template <class V, class... A>
  static void Make(TAttrKeyword<V>& keyword, A&&... arguments) {
    try {
      keyword.m_default = std::make_unique<V>(std::forward<A>(arguments)...);
    } catch (const std::bad_alloc&) {
      keyword.m_default.reset();
    }
  }
};

void CreateScalarKeywordDefaults();
void CreateEnumKeywordDefaults();
void CreateLengthKeywordDefaults();
void CreateListKeywordDefaults();

}  // namespace Ulvo
