// bench/HTMLReaderBench.cpp: the markup reader and writer on a generated XHTML document of about
// 10 MB with 10,000 math elements, beside libxml2 on the same bytes in the same run: its
// streaming reader (xmlTextReader), its tree parser and its tree writer. Prints MB/s, best of
// several runs and for the first run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <string>

#include "framework/files/FSPath.h"
#include "framework/files/HTMLNode.h"

namespace {

// Builds the page in one string: a head, mathCount copies of the same equation, and enough
// paragraphs between them to come close to targetBytes. When the equations alone reach the target,
// no paragraph is added and the text may be longer than asked. main compares the framework's
// ToText with this string byte for byte, so any change to the markup, even to spacing or the
// spelling of a character reference, must still come back from the writer unchanged.
std::string MakeDocument(int mathCount, size_t targetBytes) {
  const std::string math =
      "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><mrow><mi>x</mi><mo>=</mo>"
      "<mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn></msup>"
      "<mo>&#x2212;</mo><mn>4</mn><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>c</mi></msqrt></mrow>"
      "<mrow><mn>2</mn><mo>&#x2062;</mo><mi>a</mi></mrow></mfrac></mrow></math>";
  const std::string paragraph =
      "<p class=\"text\">The roots of a quadratic equation follow from its coefficients &amp; the "
      "discriminant; see <a href=\"#sec-2\">section 2</a> and <em>the remarks</em> below, where "
      "x&lt;y holds for every case that matters here.</p>\n";
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head><title>Bench</title>"
      "<meta charset=\"utf-8\" /></head>\n<body>\n<!-- generated -->\n";
  // Reserving the target plus room for the head and closing tags keeps the string from being
  // reallocated and copied as it grows.
  text.reserve(targetBytes + 4096);
  // Paragraphs spread evenly between the math elements until the target size is reached.
  const size_t mathBytes = (math.size() + 24) * static_cast<size_t>(mathCount);
  // The comparison comes first because the sizes are unsigned: subtracting a larger mathBytes
  // would wrap round to a huge count.
  const size_t paragraphs = targetBytes > mathBytes ? (targetBytes - mathBytes) / paragraph.size() : 0;
  size_t written = 0;
  for (int i = 0; i < mathCount; ++i) {
    // The running total owed after equation i, rounded down, so rounding never accumulates. With
    // 25 paragraphs and 10 equations the totals go 2, 5, 7, 10 and so on, and the last equation
    // brings it to exactly 25.
    size_t due = paragraphs * static_cast<size_t>(i + 1) / static_cast<size_t>(mathCount);
    for (; written < due; ++written) text += paragraph;
    text += "<div class=\"eq\">";
    text += math;
    text += "</div>\n";
  }
  text += "</body>\n</html>\n";
  return text;
}

struct STimes {
  double first;  // seconds of the first run (memory still cold)
  double best;   // seconds of the best run
};

// Runs the work one after another and times each call whole, including the destruction of whatever
// the work creates locally. The first run counts towards the best as well, and 1e9 is merely a
// start that any real run undercuts.
STimes Best(int runs, const std::function<void()>& work) {
  STimes times{0, 1e9};
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (i == 0) times.first = seconds;
    times.best = std::min(times.best, seconds);
  }
  return times;
}

// Megabytes here are 10^6 bytes: 10,000,000 bytes in 0.05 s print as 200.0 MB/s and 50.0 ms.
void Report(const char* what, size_t bytes, STimes times) {
  double mb = static_cast<double>(bytes) / 1e6;
  std::printf("  %-44s %7.1f MB/s best (%6.1f ms), %7.1f MB/s first run\n", what, mb / times.best,
              times.best * 1e3, mb / times.first);
}

}  // namespace

int main() {
  const int kRuns = 7;
  std::string document = MakeDocument(10000, 10u * 1000 * 1000);
  const size_t bytes = document.size();
  std::filesystem::path file = std::filesystem::temp_directory_path() / "ulvo-bench-document.xhtml";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything reads it. Binary mode keeps the bytes equal to the string in memory.
  std::ofstream(file, std::ios::binary) << document;
  std::printf("document: %.2f MB, 10000 math elements\n", static_cast<double>(bytes) / 1e6);

  // Check that both sides read the same thing before timing it.
  {
    Ulvo::CHTMLDocumentNode tree;
    if (tree.ParseMemory(Ulvo::kParseXML, document).Failed() || tree.ToText() != document) {
      std::printf("the framework reader does not round-trip the document\n");
      return 1;
    }
    // Only a successful parse is asked of libxml2, not an identical text. Being its first call,
    // this also takes the library's one-time initialisation out of the timed runs.
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(bytes), "bench.xhtml", nullptr, 0);
    if (!doc) {
      std::printf("libxml2 does not read the document\n");
      return 1;
    }
    xmlFreeDoc(doc);
  }

  std::printf("parse from memory (tree built and freed):\n");
  Report("libxml2 xmlTextReader (streaming, no tree)", bytes, Best(kRuns, [&] {
           xmlTextReaderPtr reader = xmlReaderForMemory(document.data(), static_cast<int>(bytes), "bench.xhtml", nullptr, 0);
           // The read returns 1 for each node, 0 at the end and -1 on an error, so the loop stops
           // in either case.
           while (xmlTextReaderRead(reader) == 1) {
           }
           xmlFreeTextReader(reader);
         }));
  Report("libxml2 xmlReadMemory (tree)", bytes, Best(kRuns, [&] {
           // The tree is freed inside the timed work, matching the framework runs, whose tree is
           // destroyed when the lambda returns.
           xmlFreeDoc(xmlReadMemory(document.data(), static_cast<int>(bytes), "bench.xhtml", nullptr, 0));
         }));

  Report("framework reader, mode 0", bytes, Best(kRuns, [&] {
           Ulvo::CHTMLDocumentNode tree;
           (void)tree.ParseMemory(Ulvo::kParseXML, document);
         }));
  Report("framework reader, mode 2", bytes, Best(kRuns, [&] {
           Ulvo::CHTMLDocumentNode tree;
           (void)tree.ParseMemory(Ulvo::kParseHTML, document);
         }));
  std::printf("parse from file:\n");
  Ulvo::CFSPath path(file.c_str());
  // Opening and reading the file belong to the measured time here and in the libxml2 run after it.
  Report("framework ParseFile, mode 0", bytes, Best(kRuns, [&] {
           Ulvo::CHTMLDocumentNode tree;
           (void)tree.ParseFile(Ulvo::kParseXML, path);
         }));
  Report("libxml2 xmlReaderForFile (streaming)", bytes, Best(kRuns, [&] {
           xmlTextReaderPtr reader = xmlReaderForFile(file.c_str(), nullptr, 0);
           while (xmlTextReaderRead(reader) == 1) {
           }
           xmlFreeTextReader(reader);
         }));

  std::printf("write:\n");
  // Both trees are built once, outside the timing, so the runs below measure writing alone.
  Ulvo::CHTMLDocumentNode tree;
  (void)tree.ParseFile(Ulvo::kParseXML, path);
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(bytes), "bench.xhtml", nullptr, 0);
  Report("framework ToText", bytes, Best(kRuns, [&] { (void)tree.ToText(); }));
  std::filesystem::path out = std::filesystem::temp_directory_path() / "ulvo-bench-out.xhtml";
  Ulvo::CFSPath outPath(out.c_str());
  Report("framework WriteFile (CR LF as read)", bytes, Best(kRuns, [&] { (void)tree.WriteFile(outPath); }));
  Report("libxml2 xmlDocDumpMemory", bytes, Best(kRuns, [&] {
           xmlChar* text = nullptr;
           int size = 0;
           // The library allocates the text and the caller must release it with xmlFree; that cost
           // is timed, as is the discarded string of ToText.
           xmlDocDumpMemory(doc, &text, &size);
           xmlFree(text);
         }));
  Report("libxml2 xmlSaveFile", bytes, Best(kRuns, [&] { xmlSaveFile(out.c_str(), doc); }));
  xmlFreeDoc(doc);
  // Global parser state goes last, once the final document has been freed and no libxml2 call
  // remains.
  xmlCleanupParser();
  std::filesystem::remove(out);
  return 0;
}
