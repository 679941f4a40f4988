// docprogram/tests/CorpusDrawing.h: what the suites over the corpus share: the fonts as both
// programs set them up, the lines of a corpus file with their keys, and a line drawn in the
// test process as Ostrevel draws it, with the renderer kept so that its trees can be read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tests/Corpus.h"
#include "graphics/tests/ImageTestSupport.h"
#include "renderer/equation/RendererClient.h"
#include "renderer/records/RenderOptions.h"

class CMathMLEquation;

namespace CorpusDrawing {

/// The fonts as both programs set them up from the files shipped beside them.
void UseProgramFonts();
/// The test fonts again, as other tests of the process expect them.
void UseTestFonts();

/// The corpus files the suites measure (every one but the malformed lines), by name.
using Ulvo::Test::kCorpusFiles;
/// A suite's test of a corpus file, named by its stem ("textbook").
std::string CorpusTestName(const ::testing::TestParamInfo<const char*>& info);

/// The lines of examples/corpus/<name>.txt, each with its key ("textbook-07"). With the
/// sanitizers only every sixth line is kept (`share` is then true): they make each drawing many
/// times slower.
struct SCorpusFile {
  std::string file;  ///< "textbook-sample.txt"
  std::string stem;  ///< "textbook"
  std::vector<std::string> keys;
  std::vector<std::string> lines;
  bool share = false;
};
SCorpusFile ReadCorpusFile(const std::string& name);

/// The options Ostrevel lays a line out by at 24 pt, the others as it sets them: 96 dpi, lines
/// up to 1024 px, black on white.
CRenderOptions OstrevelOptions();

/// A line drawn as Ostrevel draws it by those options: a PNG without antialiasing.
struct SDrawing {
  CMathMLRenderHolder renderer;
  ImageTestSupport::SPixels image;
  /// The layout's box of the image: its pixel (0, 0) is the layout's (left, top).
  CEquationMetricsHolder metrics;
  /// Empty when the image was made and decoded.
  std::string failure;

  const CMathMLEquation& Equation() const;
};
/// `drawing` is filled in place: the renderer holder cannot move.
void DrawAsOstrevel(const std::string& mathml, SDrawing& drawing);

}  // namespace CorpusDrawing
