// fuzz/LayoutFuzz.cpp: MathML text (UTF-8) parsed, built into the repaired MathML tree, built into
// a layout tree, laid out at widths of 0 (no limit), 300 and 20 pixels and drawn into a small
// bitmap, with the layout's messages collected. The shipped font files are set up once, over
// the system's font configuration.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"
#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/values/Distance.h"

namespace {

using namespace Ulvo;

void SetUpFonts() {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  const std::string data = std::string(source != nullptr ? source : ULVO_FUZZ_SOURCE_DIR) + "/data";
  CFSPath folder(data.c_str());
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
}

void LayOutAndDraw(CMainEqnNode& root, int32_t width) {
  LayoutRenderTree(root, CDistance(width, &CDistanceUnit::kPx), 96);
  CRGBBitmap bitmap(64, 48);
  CBitmapCanvas canvas(bitmap);
  const CRect clip(0, 0, 64, 48);
  canvas.FillRect(clip, WhiteColor());
  root.DrawBackgrounds(canvas, clip);
  root.DrawSubtree(canvas, clip, 0);
}

}  // namespace

// Every input makes thousands of small nodes; recycling the default quarantine of freed memory
// all at once stalls an input past the one-second limit on a loaded machine.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CWString text;
  text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), CWString::kUtf8);
  // The first byte's low bit chooses validation, so both repair modes are reached.
  SetMathMLValidation(size > 0 && (data[0] & 1) != 0);
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(text, equation, CAttributeCollection());
  SetMathMLValidation(false);
  if (built.root == nullptr) return 0;
  std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, true));
  if (root == nullptr) return 0;
  for (const int32_t width : {0, 300, 20}) LayOutAndDraw(*root, width);
  // Every message must be readable.
  for (size_t i = 0; i < root->GetMessageCount(); ++i) {
    if (const CWString* message = root->GetMessageText(i)) (void)message->GetLength();
  }
  // The layout tree goes before the MathML tree it points into.
  root.reset();
  return 0;
}
