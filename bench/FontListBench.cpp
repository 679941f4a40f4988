// bench/FontListBench.cpp: times BuildSystemFontList as the programs call it (mode 2, coverage
// from the character maps) over the whole installed font set and over the face list of the
// shipped font configuration (data/fontconfig.txt), each cold (the first call of a process:
// fontconfig's set-up and the reading of the faces' headers) and warm (later calls). The peer
// is fontconfig alone listing every installed face.

#include "graphics/fonts/SystemFont.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<Ulvo::CString> ReadFaceList(const char* path) {
  std::vector<Ulvo::CString> faces;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#', 1);
    if (hash != std::string::npos) line.erase(hash);
    size_t a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
    if (a == std::string::npos || line[a] == '#') continue;
    faces.emplace_back(line.substr(a, b - a + 1));
  }
  return faces;
}

double Build(const std::vector<Ulvo::CString>* faces, size_t& count) {
  Ulvo::CSystemFontVector fonts;
  auto start = Clock::now();
  Ulvo::BuildSystemFontList(fonts, 15, true, 2, faces);
  double ms = Ms(Clock::now() - start);
  count = fonts.size();
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double WarmMedian(const std::vector<Ulvo::CString>* faces, size_t& count) {
  std::vector<double> times;
  for (int i = 0; i < 15; ++i) times.push_back(Build(faces, count));
  return Median(times);
}

}  // namespace

int main() {
  std::vector<Ulvo::CString> faces = ReadFaceList(ULVO_SOURCE_DIR "/data/fontconfig.txt");
  size_t listed = 0, whole = 0;

  Platform::ResetFontDatabase();
  double listCold = Build(&faces, listed);
  Platform::ResetFontDatabase();
  double wholeCold = Build(nullptr, whole);
  double wholeWarm = WarmMedian(nullptr, whole);
  Platform::ResetFontDatabase();
  Build(&faces, listed);
  double listWarm = WarmMedian(&faces, listed);

  std::vector<double> peer;
  int faceCount = 0;
  for (int i = 0; i < 15; ++i) {
    auto start = Clock::now();
    FcConfig* config = FcInitLoadConfigAndFonts();
    double setUp = Ms(Clock::now() - start);
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_FAMILY, static_cast<char*>(nullptr));
    start = Clock::now();
    FcFontSet* set = FcFontList(config, pattern, objects);
    peer.push_back(Ms(Clock::now() - start));
    faceCount = set ? set->nfont : 0;
    if (i == 0) std::printf("fontconfig set-up (FcInitLoadConfigAndFonts): %.2f ms\n", setUp);
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }

  std::printf("BuildSystemFontList, mode 2 with character-map coverage:\n");
  std::printf("  whole installed font set: %zu fonts, cold %.2f ms, warm %.2f ms\n", whole, wholeCold, wholeWarm);
  std::printf("  shipped configuration list (%zu faces): %zu fonts, cold %.2f ms, warm %.2f ms\n", faces.size(), listed,
              listCold, listWarm);
  std::printf("peer: fontconfig FcFontList of all %d installed faces: %.2f ms\n", faceCount, Median(peer));
  return 0;
}
