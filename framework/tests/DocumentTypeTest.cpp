// framework/tests/DocumentTypeTest.cpp: the ends of a document type declaration, found alike in
// bytes and in UTF-16.

#include "framework/files/DocumentType.h"

#include <gtest/gtest.h>

#include <string>

namespace Ulvo {
namespace {

// Runs FindDocumentTypeEnds over the same declarations as bytes and as UTF-16 and expects equal
// offsets for the closing ">" and the subset's brackets. Offsets count from behind "<!DOCTYPE": in
// the second case the quoted ">" at 12 is passed over and the end found at 22. An unclosed subset
// still reports where it opened.
TEST(DocumentTypeTest, QuotesAndTheSubsetWithItsCommentsHoldNoEnd) {
  const size_t none = SDocumentTypeEnds::npos;
  const struct {
    std::string text;  // from behind "<!DOCTYPE"
    size_t close;
    size_t subsetOpen;
    size_t subsetClose;
  } cases[] = {
      {" d>", 2, none, none},
      {" d SYSTEM \"a>b[c].dtd\">x", 22, none, none},
      {" d [<!ENTITY a \"x>]\"> <!-- > ] --> <!ATTLIST d b CDATA '>'>]>", 60, 3, 59},
      {" d PUBLIC 'p' 's' [ ] >", 22, 18, 20},
      {" d [<!ENTITY a 'x'>", none, 3, none},
      {" d 'unclosed>", none, none, none},
      {" d [<!-- unclosed ]>", none, 3, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SDocumentTypeEnds bytes = FindDocumentTypeEnds(std::string_view(c.text), 0);
    EXPECT_EQ(bytes.close, c.close);
    EXPECT_EQ(bytes.subsetOpen, c.subsetOpen);
    EXPECT_EQ(bytes.subsetClose, c.subsetClose);
    // Widens each byte to one unit, which keeps the offsets equal because the cases are plain
    // ASCII.
    const std::u16string wide(c.text.begin(), c.text.end());
    const SDocumentTypeEnds units = FindDocumentTypeEnds(std::u16string_view(wide), 0);
    EXPECT_EQ(units.close, bytes.close);
    EXPECT_EQ(units.subsetOpen, bytes.subsetOpen);
    EXPECT_EQ(units.subsetClose, bytes.subsetClose);
  }
}

}  // namespace
}  // namespace Ulvo
