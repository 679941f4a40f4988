// framework/app/ResourceData.h: the layout of compiled resource tables. The resource compiler
// (tools/rescomp) writes one module's tables as constant data in this layout; the resource
// classes of ResSource.h read them. Plain data only, so the generated files need nothing else.
#pragma once

#include <cstdint>

namespace Ulvo {

/// One string resource: UTF-8 text at `offset` in its module's texts, terminated, `length`
/// bytes before the terminator. An offset rather than a pointer: a table of pointers would be
/// relocated, page by page, when each program starts.
struct SResourceString {
  int32_t number;
  int32_t length;
  uint32_t offset;
};

/// One binary resource (a registry script, a bitmap...). A zero byte follows the data, not
/// counted in `size`, so that text resources can be read as terminated text.
struct SResourceBlob {
  uint32_t type;
  uint32_t number;
  uint32_t size;
  const unsigned char* data;
};

/// The resources of one module: strings sorted by number, blobs by type and then number.
struct SResourceModuleData {
  const SResourceString* strings;
  int32_t stringCount;
  const char* texts;  ///< every string's text, each terminated
  const SResourceBlob* blobs;
  int32_t blobCount;
};

/// The program's own resources: every ".strings" file and binary resource that the build
/// lists (generated into the build tree).
extern const SResourceModuleData kProgramResources;

}  // namespace Ulvo
