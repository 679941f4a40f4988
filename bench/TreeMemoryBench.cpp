// bench/TreeMemoryBench.cpp: the markup tree's memory against the document's size, for
// documents of several shapes (prose, the mixed article of html_reader_bench, pure MathML, the
// published MathML of the real-world corpus in a page) at two sizes: bytes held by the tree's
// nodes and strings per byte of input.

#include <cstdio>
#include <fstream>
#include <string>

#include "framework/files/HTMLNode.h"
#include "framework/files/HTMLNodeAllocator.h"

namespace {

std::string Repeat(const std::string& head, const std::string& unit, const std::string& tail, size_t bytes) {
  std::string text = head;
  while (text.size() < bytes) text += unit;
  return text + tail;
}

const std::string kMath =
    "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><mrow><mi>x</mi><mo>=</mo>"
    "<mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn></msup>"
    "<mo>&#x2212;</mo><mn>4</mn><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>c</mi></msqrt></mrow>"
    "<mrow><mn>2</mn><mo>&#x2062;</mo><mi>a</mi></mrow></mfrac></mrow></math>";
const std::string kParagraph =
    "<p class=\"text\">The roots of a quadratic equation follow from its coefficients &amp; the "
    "discriminant; see <a href=\"#sec-2\">section 2</a> and <em>the remarks</em> below, where "
    "x&lt;y holds for every case that matters here.</p>\n";

// The corpus lines, each in a paragraph of its own.
std::string RealWorldPage() {
  std::ifstream file(std::string(ULVO_CORPUS_DIR) + "/realworld-sample.txt");
  std::string page;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) page += "<p>" + line + "</p>\n";
  return page;
}

struct SShape {
  const char* name;
  std::string unit;
};

}  // namespace

int main() {
  const SShape shapes[] = {
      {"prose", kParagraph},
      {"article (4 paragraphs, 1 equation)", kParagraph + kParagraph + kParagraph + kParagraph +
                                                 "<div class=\"eq\">" + kMath + "</div>\n"},
      {"article (1 paragraph, 1 equation)", kParagraph + "<div class=\"eq\">" + kMath + "</div>\n"},
      {"MathML only", kMath + "\n"},
      {"real-world MathML in paragraphs", RealWorldPage()},
  };
  std::printf("%-40s %10s %12s %8s\n", "document", "MB", "tree MB", "x size");
  for (const SShape& shape : shapes) {
    if (shape.unit.empty()) continue;
    for (size_t megabytes : {4, 40}) {
      std::string text = Repeat("<html><body>\n", shape.unit, "</body></html>\n", megabytes * 1000 * 1000);
      size_t before = Ulvo::GetNodeMemoryInUse();
      auto* tree = new Ulvo::CHTMLDocumentNode();
      if (tree->ParseMemory(Ulvo::kParseXML, text).Failed()) return 1;
      size_t used = Ulvo::GetNodeMemoryInUse() - before;
      std::printf("%-40s %10.1f %12.1f %8.2f\n", shape.name, text.size() / 1e6, used / 1e6,
                  static_cast<double>(used) / static_cast<double>(text.size()));
      delete tree;
    }
  }
  return 0;
}
