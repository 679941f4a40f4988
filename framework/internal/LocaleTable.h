// framework/internal/LocaleTable.h: the table of language tags and their Windows locale
// identifiers behind framework/config/LanguageTag.cpp, in tag order (ASCII case ignored).
#pragma once

#include <cstdint>
#include <span>

namespace Ulvo {

struct SLocaleEntry {
  const char* tag;
  uint32_t lcid;
};

/// The 202 entries sorted by tag, ASCII case ignored.
std::span<const SLocaleEntry> LocalesByTag();
/// The same entries sorted by identifier.
std::span<const SLocaleEntry* const> LocalesById();

}  // namespace Ulvo
