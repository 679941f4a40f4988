// fuzz/DocumentEntitiesFuzz.cpp: a document's entity declarations and a math element's text as
// the document program reads them: the input up to its first zero byte is the internal subset,
// the rest the element's text, whose references are replaced. A replaced text adds no more than
// the element's bound, a text that refers to nothing is left as it is, and a failure names the
// entity that failed. The whole input is also read as the equation program reads a MathML text:
// its prolog ends within it.

#include "framework/files/DocumentEntities.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string_view subset = input.substr(0, zero);
  const std::string_view text = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  Ulvo::CDocumentEntities entities;
  entities.ReadSubset(subset);
  // Twice, so that the replacements kept from the first reading are used too.
  for (int round = 0; round < 2; ++round) {
    std::string expanded;
    Ulvo::CString name;
    Ulvo::CString why;
    const Ulvo::CDocumentEntities::EReferences result = entities.Expand(text, expanded, name, why);
    if (result == Ulvo::CDocumentEntities::kUsable) {
      if (expanded.size() > text.size() + 6 * entities.GetElementBound()) std::abort();
      if (text.find('&') == std::string_view::npos && !expanded.empty()) std::abort();
    } else if (result == Ulvo::CDocumentEntities::kDeclarationsUnusable) {
      if (!name.IsEmpty() || !expanded.empty() || why.IsEmpty()) std::abort();
    } else if (name.IsEmpty() || !expanded.empty() || (result == Ulvo::CDocumentEntities::kUnusable && why.IsEmpty())) {
      std::abort();
    }
  }
  Ulvo::CDocumentEntities own;
  if (own.ReadProlog(input) > input.size()) std::abort();
  return 0;
}
