// fuzz/OstrevelOptionsFileFuzz.cpp: options-file text as the equation program reads it: the
// verbosity pre-reader, the reader, the debug dump and the writer. A saved file must read back,
// and to the same options, but for what the format does not carry (a speech string without a
// path, and a point size too small for two decimals). The run is muted, so no log file that an
// input names is ever opened.

#include "eqnprogram/OstrevelApp.h"
#include "framework/app/Global.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringStream.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

using namespace Ulvo;

class CFuzzApp : public COstrevelApp {
 public:
  CFuzzApp() {
    m_verbosity = "mute";
    m_verbosityGiven = true;
  }
  void ReadFile(const CFSPath& path) {
    ReadVerbosityFromOptionsFile(path);
    m_verbosity = "mute";
    ReadOptionsFile(path);
  }
  std::string Dump() {
    CString text;
    CStringStream out(text);
    DumpOptions(out);
    return std::string(text.View());
  }
  bool PointSizeSurvives() const { return ReadLeadingDecimal(FormatFixed(m_pointSize, 0, 2).GetText()) > 0; }
  bool SpeechWanted() const { return m_speechStringWanted; }
  bool SpeechPathGiven() const { return !m_speechStringPath.IsEmpty(); }
};

// The labels of the dump in their order, from a dump of the defaults: no default value holds a
// line break.
std::vector<std::string> Labels(const std::string& dump) {
  std::vector<std::string> labels;
  for (size_t start = 0, end; start < dump.size(); start = end + 1) {
    end = dump.find('\n', start);
    if (end == std::string::npos) end = dump.size();
    const size_t mark = dump.find(" = ", start);
    if (mark < end) labels.push_back(dump.substr(start, mark - start));
  }
  return labels;
}

// The dump without the options the comparison leaves out. A value may hold line breaks: a line
// that does not start with the next option's label goes with the option before it.
std::string Comparable(const std::string& dump, const std::vector<std::string>& labels, bool pointSize, bool speech,
                       bool speechPath) {
  std::string out;
  bool leftOut = false;
  size_t next = 0;
  size_t start = 0;
  while (start <= dump.size()) {
    size_t end = dump.find('\n', start);
    if (end == std::string::npos) end = dump.size();
    std::string line = dump.substr(start, end - start);
    start = end + 1;
    if (next < labels.size() && line.rfind(labels[next] + " = ", 0) == 0) {
      const std::string& label = labels[next++];
      leftOut = (label == "pointsize" && !pointSize) || (label == "speechstring" && !speechPath) ||
                ((label == "speechrulesdir" || label == "speechlang" || label == "speechstyle" || label == "tts") &&
                 !speech);
    }
    if (!leftOut) out += line + "\n";
  }
  return out;
}

Fuzz::CScratchFolder& Folder() {
  static Fuzz::CScratchFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".xml");
  static const CFSPath saved(Folder().GetPath(), "saved.xml");
  const CFSPath& path = file.Rewrite(data, size);

  std::string dump;
  const std::vector<std::string>* labels = nullptr;
  bool pointSize = false, speech = false, speechPath = false;
  {
    CGlobalInit chain;
    auto* first = new CFuzzApp();
    static const std::vector<std::string> defaultLabels = Labels(first->Dump());
    labels = &defaultLabels;
    first->ReadFile(path);
    dump = first->Dump();
    if (!first->WriteOptionsFile(saved)) return 0;
    pointSize = first->PointSizeSurvives();
    speech = first->SpeechWanted();
    speechPath = first->SpeechPathGiven();
  }
  CGlobalInit chain;
  auto* second = new CFuzzApp();
  second->ReadFile(saved);
  std::string before = Comparable(dump, *labels, pointSize, speech, speechPath);
  std::string after = Comparable(second->Dump(), *labels, pointSize, speech, speechPath);
  if (after != before) {
    std::fprintf(stderr, "read:\n%s\nread back:\n%s\n", before.c_str(), after.c_str());
    std::abort();
  }
  return 0;
}
