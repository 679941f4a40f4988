// docprogram/tests/CorpusDrawing.cpp: the corpus suites' fonts, lines and drawings.

#include "docprogram/tests/CorpusDrawing.h"

#include <cstdio>
#include <cstdlib>

#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/files/FSPath.h"
#include "framework/tests/Corpus.h"
#include "mathml/input/Validation.h"
#include "platform/Gdi.h"
#include "platform/tests/Sanitizers.h"
#include "platform/tests/TestFonts.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/tests/RendererTestSupport.h"

namespace CorpusDrawing {

namespace {

std::string Stem(const std::string& name) { return name.substr(0, name.find('-')); }

}  // namespace

std::string CorpusTestName(const ::testing::TestParamInfo<const char*>& info) { return Stem(info.param); }

void UseProgramFonts() {
  const std::string data = std::string(ULVO_CORPUS_DIR) + "/../../data/";
  setenv("FONTCONFIG_FILE", (data + "fonts.conf").c_str(), 1);
  Platform::ResetFontDatabase();
  const Ulvo::CFSPath info((data + "fontinfo.ini").c_str());
  const Ulvo::CFSPath config((data + "fontconfig.txt").c_str());
  const Ulvo::CFSPath encodings(data.c_str());
  Ulvo::InitFonts(Ulvo::GetSystemFontList(), nullptr, &info, &encodings, &config,
                  Ulvo::kInitCMapCoverage | Ulvo::kInitFaceList);
}

void UseTestFonts() {
  Platform::Testing::UseTestFonts();
  Ulvo::GetSystemFontList().SetUsable(false);
  Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
}

SCorpusFile ReadCorpusFile(const std::string& name) {
  SCorpusFile out;
  out.file = name + ".txt";
  out.stem = Stem(name);
  out.lines = Ulvo::Test::ReadCorpusLines(out.file.c_str());
  for (size_t n = 0; n < out.lines.size(); ++n) {
    char key[64];
    std::snprintf(key, sizeof key, "%s-%02d", out.stem.c_str(), static_cast<int>(n + 1));
    out.keys.push_back(key);
  }
  if (Platform::Testing::kAddressSanitizer) {
    out.share = true;
    for (size_t n = out.lines.size(); n-- > 0;) {
      if (n % 6 == 0) continue;
      out.lines.erase(out.lines.begin() + static_cast<std::ptrdiff_t>(n));
      out.keys.erase(out.keys.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  return out;
}

const CMathMLEquation& SDrawing::Equation() const {
  return static_cast<const CMathMLRender*>(renderer.Get())->GetEquation();
}

CRenderOptions OstrevelOptions() {
  CRenderOptions options(u"Times New Roman", 24, 96, u"1024px");
  options.foreground = u"black";
  options.background = u"white";
  return options;
}

void DrawAsOstrevel(const std::string& mathml, SDrawing& drawing) {
  const CComBSTR text = MakeBSTR(Ulvo::CString(mathml.c_str()));
  SetMathMLValidation(true);
  CRenderOptions options = OstrevelOptions();
  (void)drawing.renderer->SetOptions(&options);
  (void)drawing.renderer->SetCollectErrors(true);
  if (FAILED(drawing.renderer->SetMathML(text))) {
    drawing.failure = "not read";
    return;
  }
  CComBSTR format(u"PNG");
  CComVariant data;
  if (FAILED(drawing.renderer->GetImageData(format, &data, &drawing.metrics, AntialiasFlagsFromText("false")))) {
    drawing.failure = "no image";
    return;
  }
  drawing.image = ImageTestSupport::DecodePNG(Ulvo::Testing::ArrayBytes(data));
  // Two images that both failed to decode would compare equal.
  if (!drawing.image.error.empty() || drawing.image.argb.empty())
    drawing.failure = "image not decoded: " + drawing.image.error;
}

}  // namespace CorpusDrawing
