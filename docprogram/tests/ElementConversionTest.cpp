// docprogram/tests/ElementConversionTest.cpp: math elements becoming image files beside the
// output document, with the element rewritten: names and numbering, references and folders, the
// attribute and img forms, overwrite guards, metric attributes, failures and the sample corpus.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/tests/Corpus.h"
#include "framework/text/DocumentEncoding.h"
#include "graphics/tests/ImageTestSupport.h"
#include "mathml/tests/GlyphTokenCases.h"
#include "mathml/tests/InvalidMathMLCases.h"
#include "speech/services/RendererSpeechServices.h"

namespace {

using LumidraxTest::CProgramTest;

// Rises above the baseline through the superscript and reaches below it through the fraction, so
// one short element gives a non-zero ascent, descent and vertical-align. The speech tests expect
// its exact words, "x squared plus the fraction 1 over y end fraction", so a change here must be
// carried over to them.
const char* const kSum =
    "<math><mrow><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mfrac><mn>1</mn><mi>y</mi></mfrac></mrow></math>";

// Opens in binary mode so that image bytes come through without newline translation. A file that
// cannot be opened gives an empty vector and no failure, so callers check what the decoder makes
// of the bytes.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap, since each search resumes after the whole of the last match:
// "aa" is found once in "aaa". The text sought must not be empty, or the search would stay at the
// same place for ever.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// GoogleTest makes a new fixture object for each test, but within one test the folder lives on
// from run to run. Images of an earlier run are therefore still there after a later one, which
// some tests use to compare two runs and which others avoid by changing the image name. Messages()
// speaks of the latest run.
class ElementConversionTest : public CProgramTest {
 protected:
  /// doc.xml holding the math elements in a body; runs the program on it.
  int RunOn(const std::vector<std::string>& elements, std::vector<std::string> more = {}) {
    std::string document = "<html><body>";
    for (const std::string& element : elements) document += "<p>" + element + "</p>";
    m_folder.WriteFile("doc.xml", document + "</body></html>");
    // The input goes in front and the test's own options follow it. The vector is taken by value,
    // so a caller's argument list can be used again for the next run.
    more.insert(more.begin(), {"-inputdoc", "doc.xml"});
    return Run(more);
  }
  // The default is the name the program gives when no -outputdoc is passed: the input's name with
  // "_out" before the extension. A test that passes -outputdoc has to name that file here.
  std::string Output(const std::string& name = "doc_out.xml") const { return m_folder.ReadFile(name); }
};

TEST_F(ElementConversionTest, OneElementGetsItsImageInTheNamedFolder) {
  ASSERT_EQ(RunOn({kSum}, {"-imagename", "img", "-imagefolder", "imgs"}), 0) << Messages();
  // The element's number, counted from 1, is put after the image name, and the type's extension
  // after that: "img", 1 and gif give img1.gif.
  EXPECT_NE(Output().find("altimg=\"imgs/img1.gif\""), std::string::npos) << Output();
  ASSERT_TRUE(m_folder.Exists("imgs/img1.gif"));
  const ImageTestSupport::SGIF gif = ImageTestSupport::DecodeGIF(ReadBytes(m_folder.Native("imgs/img1.gif")));
  ASSERT_EQ(gif.error, "");
  ASSERT_GT(gif.width, 0);
  ASSERT_GT(gif.height, 0);
  // An image that decodes without an error may still show nothing. One pixel unlike the first is
  // enough to prove that something was drawn; the size checks above make sure that there is a
  // first pixel.
  bool differs = false;
  for (uint32_t pixel : gif.argb) differs = differs || pixel != gif.argb.front();
  EXPECT_TRUE(differs) << "a blank image";
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 1"), std::string::npos) << Messages();
}

TEST_F(ElementConversionTest, TheImageFolderLiesBelowTheOutputDocumentsFolder) {
  ASSERT_EQ(RunOn({kSum}, {"-imagename", "img", "-imagefolder", "imgs", "-outputdoc", "out/sub/result.xml"}), 0)
      << Messages();
  // The reference is the same as when the document lies at the top, because it is relative to the
  // output document and not to the input or the working folder.
  EXPECT_NE(Output("out/sub/result.xml").find("altimg=\"imgs/img1.gif\""), std::string::npos);
  EXPECT_TRUE(m_folder.Exists("out/sub/imgs/img1.gif"));
  // A folder at the top would mean that the relative path had been resolved against the input's
  // place.
  EXPECT_FALSE(m_folder.Exists("imgs"));
}

TEST_F(ElementConversionTest, AnImageTypeExtensionOfTheNameIsDroppedForTheRun) {
  // The extension is recognised in capitals, and although it is not the type asked for: pic.PNG
  // with type gif gives pic1.gif. Two elements are needed to show that the shortened name holds
  // beyond the first one.
  ASSERT_EQ(RunOn({kSum, kSum}, {"-imagename", "pic.PNG", "-imagetype", "gif", "-imagefolder", "i"}), 0);
  EXPECT_TRUE(m_folder.Exists("i/pic1.gif"));
  EXPECT_TRUE(m_folder.Exists("i/pic2.gif"));
  // This is the name the second image would get if the extension were cut off for the first
  // element alone.
  EXPECT_FALSE(m_folder.Exists("i/pic.PNG2.gif"));
}

TEST_F(ElementConversionTest, WithoutAnImageFolderTheImagesGoIntoUnderscoreImages) {
  // With no -imagename either, the images take the input document's name without its extension:
  // doc.xml gives doc1 and doc2. The output's name, doc_out.xml, plays no part.
  ASSERT_EQ(RunOn({kSum, kSum}), 0) << Messages();
  EXPECT_NE(Output().find("altimg=\"_images/doc1.gif\""), std::string::npos) << Output();
  EXPECT_NE(Output().find("altimg=\"_images/doc2.gif\""), std::string::npos);
  EXPECT_TRUE(m_folder.Exists("_images/doc1.gif"));
  EXPECT_TRUE(m_folder.Exists("_images/doc2.gif"));
}

// A name that ends in a digit gets a dash before the number. Without it ch1 with 11 and ch11 with
// 1 would both come to ch111, and the second run would overwrite an image that the first document
// still refers to.
TEST_F(ElementConversionTest, DocumentsWhoseNamesEndInADigitKeepTheirImagesApart) {
  // ch1's eleventh element and ch11's first, converted one after the other into one folder.
  std::string ch1 = "<html><body>";
  // Each element holds its own number as its content, so the checks below can tell which element a
  // reference was written on.
  for (int i = 1; i <= 11; ++i) ch1 += "<p><math><mn>" + std::to_string(i) + "</mn></math></p>";
  m_folder.WriteFile("ch1.xhtml", ch1 + "</body></html>");
  m_folder.WriteFile("ch11.xhtml", "<html><body><p><math><mi>y</mi></math></p></body></html>");
  ASSERT_EQ(Run({"-inputdoc", "ch1.xhtml", "-imagetype", "png"}), 0) << Messages();
  ASSERT_EQ(Run({"-inputdoc", "ch11.xhtml", "-imagetype", "png"}), 0) << Messages();
  const std::string first = Output("ch1_out.xhtml");
  EXPECT_NE(first.find("altimg=\"_images/ch1-1.png\""), std::string::npos) << first;
  // The pattern ties the reference to the content of the same tag: [^>]* runs over the size
  // attributes but cannot leave the start tag, so image 11 has to stand on the element that says
  // 11.
  EXPECT_TRUE(std::regex_search(first, std::regex("<math altimg=\"_images/ch1-11.png\"[^>]*><mn>11</mn>"))) << first;
  EXPECT_TRUE(std::regex_search(Output("ch11_out.xhtml"), std::regex("<math altimg=\"_images/ch11-1.png\"[^>]*><mi>y</mi>")))
      << Output("ch11_out.xhtml");
  const auto pixels = [&](const char* name) {
    return ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native(std::string("_images/") + name))).argb;
  };
  // Different names alone would not show that each file holds its own formula, so the pixels are
  // compared after both runs are done.
  EXPECT_NE(pixels("ch1-11.png"), pixels("ch11-1.png"));
  EXPECT_FALSE(m_folder.Exists("_images/ch111.png"));

  // An explicit name is treated alike; other names keep the number right after them.
  const struct {
    // The extension is dropped before the last character is looked at, so "v2.gif" becomes "v2"
    // and then v2-1.gif. A name that is nothing but a digit is treated the same way, and one
    // ending in a dash gets a second dash.
    const char* name;
    const char* file;
  } cases[] = {{"v2", "v2-1.gif"}, {"v2.gif", "v2-1.gif"}, {"fig", "fig1.gif"}, {"fig-", "fig--1.gif"}, {"2", "2-1.gif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn({kSum}, {"-imagename", c.name, "-imagefolder", "named"}), 0) << Messages();
    EXPECT_NE(Output().find(std::string("altimg=\"named/") + c.file + "\""), std::string::npos) << Output();
    EXPECT_TRUE(m_folder.Exists(std::string("named/") + c.file));
  }
}

// The dash rule for digits makes a new clash, which a second dash resolves: "ch1-" followed by 1
// would be ch1-1, but "ch1-" with a dash and 1 is ch1--1.
TEST_F(ElementConversionTest, ANameEndingInADashKeepsItsImagesApartFromTheDigitNames) {
  // ch1's first image would otherwise be the name ch1- gives its first.
  m_folder.WriteFile("ch1.xhtml", "<html><body><p><math><mi>x</mi></math></p></body></html>");
  // A fraction here and a lone x in the other document, so that the two images cannot be alike by
  // chance.
  m_folder.WriteFile("ch1-.xhtml", "<html><body><p><math><mfrac><mn>1</mn><mn>2</mn></mfrac></math></p></body></html>");
  ASSERT_EQ(Run({"-inputdoc", "ch1.xhtml", "-imagetype", "png"}), 0) << Messages();
  ASSERT_EQ(Run({"-inputdoc", "ch1-.xhtml", "-imagetype", "png"}), 0) << Messages();
  EXPECT_NE(Output("ch1_out.xhtml").find("altimg=\"_images/ch1-1.png\""), std::string::npos) << Output("ch1_out.xhtml");
  EXPECT_NE(Output("ch1-_out.xhtml").find("altimg=\"_images/ch1--1.png\""), std::string::npos)
      << Output("ch1-_out.xhtml");
  const auto pixels = [&](const char* name) {
    return ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native(std::string("_images/") + name))).argb;
  };
  // Needed before the comparison: had the first image been missing or unreadable, its empty pixel
  // list would differ from the second image's and the check below would pass for the wrong reason.
  ASSERT_FALSE(pixels("ch1-1.png").empty());
  EXPECT_NE(pixels("ch1-1.png"), pixels("ch1--1.png"));
}

// The bound is the dpi at which one em is 16384 pixels, the longest side an image may have. An em
// of 12 points is 12/72 inch, so 16384 * 72 / 12 = 98304; at 24 points it is half of that, 49152.
// The warning takes the place of one "image too large" error for each element.
TEST_F(ElementConversionTest, AResolutionPastAnyImageOfTextIsWarnedOfOnceNotPerElement) {
  // Each taller than an em, whichever font draws it.
  const std::vector<std::string> elements = {"<math><mfrac><mi>x</mi><mi>y</mi></mfrac></math>",
                                             "<math><msup><mi>x</mi><mn>2</mn></msup></math>",
                                             "<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>"};
  const struct {
    std::vector<std::string> args;
    // The text holds the whole sentence with the dpi, the point size and the bound, so both the
    // numbers and their formatting are checked.
    const char* warning;  // null: none
    // The exit code is 1 where the raster images cannot be made. EPS at the same 200000 dpi ends
    // with 0 and no warning, as the bound is one of pixel images.
    int code;
  } cases[] = {
      {{"-dpi", "200000"},
       "warning: a dpi of 200000 is past the largest at which an em of 12-point text fits an image (98304)", 1},
      {{"-dpi", "60000", "-pointsize", "24"},
       "warning: a dpi of 60000 is past the largest at which an em of 24-point text fits an image (49152)", 1},
      {{"-dpi", "200000", "-imagetype", "eps"}, nullptr, 0},
      {{"-dpi", "2000"}, nullptr, 0},
      // So small a point size bounds no dpi at all.
      {{"-dpi", "2000", "-pointsize", "1e-300"}, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(RunOn(elements, c.args), c.code) << Messages();
    const std::string messages = Messages();
    // There are three elements in the document, so a warning given per element would be counted
    // three times.
    EXPECT_EQ(Count(messages, "is past the largest"), c.warning ? 1 : 0) << messages;
    if (c.warning) {
      EXPECT_NE(messages.find(c.warning), std::string::npos) << messages;
    }
    // Holds for the refused cases too: the single warning stands for the errors of the separate
    // elements.
    EXPECT_EQ(messages.find("image too large"), std::string::npos) << messages;
  }
}

TEST_F(ElementConversionTest, AnAbsoluteImageFolderIsReferencedByItsPath) {
  const std::string folder = m_folder.Native("abs/imgs");
  // The output document is put into a folder of its own, so that a reference made relative to it
  // could not be mistaken for the full path expected below.
  m_folder.MakeFolder("o");
  ASSERT_EQ(RunOn({kSum}, {"-imagename", "img", "-imagefolder", folder, "-outputdoc", "o/doc.xml"}), 0);
  EXPECT_NE(Output("o/doc.xml").find("altimg=\"" + folder + "/img1.gif\""), std::string::npos)
      << Output("o/doc.xml");
  EXPECT_TRUE(m_folder.Exists("abs/imgs/img1.gif"));
}

// -overwrite false protects the attributes that the author wrote, not the files. The image is made
// and the element counts as processed, although the document goes on referring to old.png.
TEST_F(ElementConversionTest, OverwriteFalseKeepsExistingAttributesButWritesTheImage) {
  ASSERT_EQ(RunOn({"<math altimg=\"old.png\" alttext=\"old text\"><mi>x</mi></math>"},
                  {"-imagename", "img", "-imagefolder", "imgs", "-overwrite", "false", "-alttext", "true"}),
            0)
      << Messages();
  EXPECT_NE(Output().find("altimg=\"old.png\""), std::string::npos) << Output();
  EXPECT_NE(Output().find("alttext=\"old text\""), std::string::npos);
  // A second altimg beside the old one would break XML's rule that an attribute name stands once
  // in a tag, so the count matters as well as the value.
  EXPECT_EQ(Count(Output(), "altimg="), 1);
  EXPECT_EQ(Count(Output(), "alttext="), 1);
  EXPECT_TRUE(m_folder.Exists("imgs/img1.gif"));
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 1"), std::string::npos);
}

TEST_F(ElementConversionTest, OverwriteReplacesAnExistingAltimgInPlace) {
  ASSERT_EQ(RunOn({"<math altimg=\"old.png\" id=\"a\"><mi>x</mi></math>"}, {"-imagename", "img"}), 0);
  // The new value goes where the old one stood, before id, while the size attributes, which the
  // element did not have, follow after the existing ones.
  EXPECT_NE(Output().find("<math altimg=\"_images/img1.gif\" id=\"a\" altimg-width="), std::string::npos) << Output();
}

TEST_F(ElementConversionTest, MetricAttributesOnlyWithAnImage) {
  // The metrics describe an image. Without one neither the attributes nor the namespace
  // declaration they need may appear.
  ASSERT_EQ(RunOn({kSum}, {"-fontmetrics", "true", "-altimg", "false"}), 0);
  EXPECT_EQ(Output().find("xmlns:qxi"), std::string::npos) << Output();
  EXPECT_EQ(Output().find("qxi:"), std::string::npos);
  EXPECT_EQ(Output().find("altimg"), std::string::npos);
  EXPECT_FALSE(m_folder.Exists("_images/doc1.gif"));

  ASSERT_EQ(RunOn({kSum}, {"-fontmetrics", "true"}), 0);
  const std::string out = Output();
  EXPECT_NE(out.find("xmlns:qxi=\"http://"), std::string::npos) << out;
  std::smatch m;
  // The pattern fixes the order of the four attributes and lets them be negative whole numbers;
  // the two checks that follow then ask for more of the first two.
  ASSERT_TRUE(std::regex_search(out, m,
                                std::regex("qxi:ascent=\"(-?\\d+)\" qxi:descent=\"(-?\\d+)\" "
                                           "qxi:left=\"(-?\\d+)\" qxi:right=\"(-?\\d+)\"")))
      << out;
  EXPECT_GT(std::stoi(m[1]), 0) << "the height above the baseline";
  // Descent is counted downwards from the baseline, so a part that reaches below it gives a
  // positive number.
  EXPECT_GT(std::stoi(m[2]), 0) << "a fraction reaches below the baseline";
}

TEST_F(ElementConversionTest, ImagesOutputReplacesTheElement) {
  // The img element takes the whole place of the math element, so it has to stand directly inside
  // the paragraph. Its vertical-align is negative because the fraction makes the image reach below
  // the line of text.
  ASSERT_EQ(RunOn({kSum}, {"-outputtype", "images", "-imagename", "img"}), 0) << Messages();
  EXPECT_TRUE(std::regex_search(Output(), std::regex("<p><img src=\"_images/img1.gif\" width=\"\\d+\" height=\"\\d+\" "
                                                      "style=\"vertical-align: -[0-9.]+px\" /></p>")))
      << Output();
  EXPECT_EQ(Output().find("<math"), std::string::npos);

  // Without an image the element stays, in the attribute form.
  ASSERT_EQ(RunOn({kSum}, {"-outputtype", "images", "-altimg", "false"}), 0);
  // The tag must be bare: with neither image nor speech asked for, there is no attribute to add.
  EXPECT_NE(Output().find("<math>"), std::string::npos) << Output();
  EXPECT_EQ(Output().find("<img"), std::string::npos);
}

// Runs each case twice, once for the img form and once for the attribute form. The first is
// checked against the pixels of the written file, the second against the numbers of the first.
TEST_F(ElementConversionTest, TheDocumentGivesTheImagesSizeAndBaseline) {
  // The x stands on the baseline, the fraction reaches below it.
  const std::string formula = "<math><mi>x</mi><mo>+</mo><mfrac><mn>1</mn><mi>y</mi></mfrac></math>";
  const struct {
    // The first and third cases leave -useantialias out and so cover the defaults: GIF is then
    // drawn directly and PNG is supersampled.
    std::vector<std::string> args;
    int dpi;
    // Loosens the lower bound of the baseline check by one row, for images that were drawn larger
    // and then reduced.
    bool supersampled;
  } cases[] = {
      {{"-imagetype", "gif"}, 96, false},
      {{"-imagetype", "gif", "-pointsize", "24", "-useantialias", "false"}, 96, false},
      {{"-imagetype", "png", "-pointsize", "24"}, 96, true},
      {{"-imagetype", "png", "-dpi", "300", "-useantialias", "false"}, 300, false},
      {{"-imagetype", "png", "-dpi", "150", "-pointsize", "20", "-useantialias", "true"}, 150, true},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    std::vector<std::string> args = c.args;
    // The output type has to stay the last argument, because the second run below replaces exactly
    // that one.
    args.insert(args.end(), {"-imagename", "b", "-outputtype", "images"});
    ASSERT_EQ(RunOn({formula}, args), 0) << Messages();
    std::smatch m;
    // A named copy is needed: the match keeps iterators into the string it searched, and they are
    // used to the end of the loop, after Output() has been read again.
    const std::string out = Output();
    // The groups are file name, type, width, height and vertical-align, in that order. The later
    // lines refer to them by number, so a new group in the middle would shift them.
    ASSERT_TRUE(std::regex_search(out, m,
                                  std::regex("<img src=\"_images/(b1\\.(gif|png))\" width=\"(\\d+)\" height=\"(\\d+)\" "
                                             "style=\"vertical-align: (-?[0-9.]+)px\" />")))
        << out;
    const std::vector<uint8_t> bytes = ReadBytes(m_folder.Native("_images/" + m[1].str()));
    ImageTestSupport::SPixels pixels;
    // The two decoders return different structs; the GIF's fields are moved into the PNG's form so
    // that the checks below are written once.
    if (m[2] == "png") {
      pixels = ImageTestSupport::DecodePNG(bytes);
    } else {
      const ImageTestSupport::SGIF gif = ImageTestSupport::DecodeGIF(bytes);
      pixels = {gif.width, gif.height, gif.argb, gif.error};
    }
    ASSERT_EQ(pixels.error, "");
    // In CSS pixels, 96 to the inch: the image shows at the size its resolution gives it.
    const int width = std::stoi(m[3]);
    const int height = std::stoi(m[4]);
    // An image of 300 pixels at 300 dpi is one inch wide and so 96 CSS pixels; at 96 dpi the two
    // counts are the same.
    EXPECT_EQ(width, static_cast<int>(std::lround(pixels.width * 96.0 / c.dpi)));
    EXPECT_EQ(height, static_cast<int>(std::lround(pixels.height * 96.0 / c.dpi)));
    // The baseline: the rows below the x, at the height the page shows.
    const double shown = static_cast<double>(height) / pixels.height;
    const int below = ImageTestSupport::RowsBelowFirstGlyph(pixels.argb, pixels.width, pixels.height);
    // At least two rows must lie below the x, otherwise a baseline at the image's bottom edge
    // could slip through the bounds.
    ASSERT_GT(below, 1);
    // The attribute is negative for an image that reaches below the text line, so it is turned
    // round to give a depth.
    const double depth = -std::stod(m[5]);
    // A glyph's ink may reach a row below the baseline; a reduced image's baseline may fall
    // inside a row, which the ink then covers in part.
    EXPECT_GE(depth, (below - (c.supersampled ? 1 : 0)) * shown - 0.01);
    // With 50 rows at 300 dpi the height is 16 and each row shows as 0.32. If 20 rows lie below
    // the x, an image drawn directly has to give a depth between 20 * 0.32 = 6.40 and 21 * 0.32 =
    // 6.72; the 0.01 allows for the printed decimals.
    EXPECT_LE(depth, (below + 1) * shown + 0.01);

    // The attribute form says the same of the same image.
    const std::string img = m[0];
    args.back() = "mathml";
    ASSERT_EQ(RunOn({formula}, args), 0) << Messages();
    // The same numbers are expected, but with "px" behind each of them, where the img element's
    // width and height are bare numbers.
    EXPECT_NE(Output().find("altimg=\"_images/" + m[1].str() + "\" altimg-width=\"" + m[3].str() +
                            "px\" altimg-height=\"" + m[4].str() + "px\" altimg-valign=\"" + m[5].str() + "px\""),
              std::string::npos)
        << img << "\n" << Output();
  }
}

TEST_F(ElementConversionTest, AnEPSImageIsMeasuredByItsOwnBox) {
  const std::string formula = "<math><mi>x</mi><mo>+</mo><mfrac><mn>1</mn><mi>y</mi></mfrac></math>";
  // Width, height and valign in CSS pixels.
  const auto sizes = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"-imagename", "s"});
    EXPECT_EQ(RunOn({formula}, args), 0) << Messages();
    std::smatch m;
    const std::string out = Output();
    const std::regex pattern("altimg-width=\"(\\d+)px\" altimg-height=\"(\\d+)px\" altimg-valign=\"(-?[0-9.]+)px\"");
    if (!std::regex_search(out, m, pattern)) {
      ADD_FAILURE() << out;
      return std::vector<double>{};
    }
    return std::vector<double>{std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
  };
  // Drawn at the document's resolution, an EPS image has the PNG image's box.
  EXPECT_EQ(sizes({"-imagetype", "eps", "-useantialias", "false"}), sizes({"-imagetype", "png", "-useantialias", "false"}));
  // Supersampled, it is laid out at four times the resolution: its bounding box and baseline
  // (in points, 72 to the inch) are its own.
  const std::vector<double> eps = sizes({"-imagetype", "eps", "-pointsize", "24"});
  // Guards the indexing below against the empty vector of a failed run.
  ASSERT_EQ(eps.size(), 3u);
  // Read here because it must be the file of the run just made: the earlier EPS run wrote the same
  // name, with other settings.
  const std::string text = m_folder.ReadFile("_images/s1.eps");
  std::smatch box, baseline;
  ASSERT_TRUE(std::regex_search(text, box, std::regex("%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+)\r\n"))) << text;
  ASSERT_TRUE(std::regex_search(text, baseline, std::regex("%%Baseline: ([0-9.]+)\r\n"))) << text;
  // The exact height in CSS pixels, kept unrounded: a box 30.3 points high gives 30.3 * 96 / 72 =
  // 40.4, which the document states as 40.
  const double height = std::stod(box[2]) * 96 / 72;
  EXPECT_EQ(eps[0], std::round(std::stod(box[1]) * 96 / 72));
  EXPECT_EQ(eps[1], std::round(height));
  // The comment in the EPS counts the baseline from the top of the box, so height less baseline is
  // the depth. The depth is then scaled by the rounding of the height: 9 points are 12 px, and
  // with 40.4 shown as 40 they become 12 * 40 / 40.4 = 11.88.
  EXPECT_NEAR(-eps[2], (std::stod(box[2]) - std::stod(baseline[1])) * 96 / 72 * eps[1] / height, 0.01);
  // Shows that the supersampled EPS really has measures of its own, so the checks above could not
  // have passed on the PNG's numbers.
  EXPECT_NE(eps, sizes({"-imagetype", "png", "-pointsize", "24", "-useantialias", "false"}));
}

// The size attributes belong to the image that altimg names. When old.png is kept, sizes measured
// on the new image would be wrong for it, so none are added and the author's valign stays.
TEST_F(ElementConversionTest, AKeptAltimgKeepsItsOwnSizes) {
  const std::string element = "<math altimg=\"old.png\" altimg-valign=\"top\"><mi>x</mi></math>";
  ASSERT_EQ(RunOn({element}, {"-overwrite", "false"}), 0) << Messages();
  EXPECT_NE(Output().find("<math altimg=\"old.png\" altimg-valign=\"top\">"), std::string::npos) << Output();
  EXPECT_EQ(Output().find("altimg-width"), std::string::npos);

  // Once altimg is replaced, the old valign no longer describes the image and is replaced in its
  // place; width and height are added at the end of the tag.
  ASSERT_EQ(RunOn({element}, {"-imagename", "n"}), 0) << Messages();
  EXPECT_TRUE(std::regex_search(Output(), std::regex("<math altimg=\"_images/n1.gif\" altimg-valign=\"-\\d+px\" "
                                                     "altimg-width=\"\\d+px\" altimg-height=\"\\d+px\">")))
      << Output();
}

TEST_F(ElementConversionTest, ImageTypesGiveTheirFiles) {
  ASSERT_EQ(RunOn({kSum}, {"-imagetype", "png", "-imagename", "p"}), 0);
  EXPECT_EQ(ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native("_images/p1.png"))).error, "");

  ASSERT_EQ(RunOn({kSum}, {"-imagetype", "eps", "-imagename", "e"}), 0) << Messages();
  const std::string eps = m_folder.ReadFile("_images/e1.eps");
  // A search backwards from position 0 can match only at the very start, so this checks a prefix
  // without scanning the whole text. The same form is used for the messages further down.
  EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u) << eps.substr(0, 40);
  EXPECT_NE(eps.find("\r\n"), std::string::npos) << "lines end in CR LF";
  EXPECT_NE(Output().find("altimg=\"_images/e1.eps\""), std::string::npos);
  std::string output;
  // Text checks cannot tell whether the PostScript runs, so Ghostscript is asked; what it printed
  // becomes the failure message.
  EXPECT_TRUE(ImageTestSupport::CheckWithGhostscript(m_folder.Native("_images/e1.eps"), output)) << output;
  // The folder still holds the PNG of the first run as well, so both ways of writing are checked
  // for leftovers.
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Native("_images")))
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << "a temporary file was left behind";
}

// The image folder is made when there is an image to put into it, not when the options are read.
// Each refusal below is checked with the folder absent, and the last run shows that the same
// option does make it.
TEST_F(ElementConversionTest, NoImageFolderIsMadeWithoutAnImage) {
  ASSERT_EQ(RunOn({kSum}, {"-altimg", "false", "-imagefolder", "imgs"}), 0) << Messages();
  EXPECT_FALSE(m_folder.Exists("imgs"));
  // The output document's folder is still made.
  ASSERT_EQ(RunOn({kSum}, {"-altimg", "false", "-outputdoc", "out/sub/doc.xml"}), 0) << Messages();
  EXPECT_TRUE(m_folder.Exists("out/sub/doc.xml"));
  EXPECT_FALSE(m_folder.Exists("out/sub/_images"));
  // An element that is not read has no image either.
  ASSERT_EQ(RunOn({"<math><mn>3 &amp 4</mn></math>"}, {"-imagefolder", "imgs"}), 1);
  EXPECT_FALSE(m_folder.Exists("imgs"));
  ASSERT_EQ(RunOn({kSum}, {"-imagefolder", "imgs"}), 0);
  EXPECT_TRUE(m_folder.Exists("imgs/doc1.gif"));
}

TEST_F(ElementConversionTest, BytesThatAreNotUTF8InMathAreWarnedOf) {
  // The place line repeats the markup with its raw byte, not with the U+FFFD it was read as, so
  // that the author can find it in the file.
  const char* const warning = "warning: the inputdoc file ('doc.xml') holds bytes that are not UTF-8 in this math "
                              "element; they are read as U+FFFD: math element 1, line 1: <math><mi>a\xFF</mi></math>\n";
  // The second element holds a proper two-byte character, so comparing the whole message text
  // below also proves that it brings no warning.
  ASSERT_EQ(RunOn({"<math><mi>a\xFF</mi></math>", "<math><mi>\xC3\xA9</mi></math>"}, {"-altimg", "false"}), 0);
  EXPECT_EQ(Messages(), std::string(warning) + "Successfully processed 2 equations out of 2 equations encountered.\n\n");
  // A document in another encoding is decoded whole: its bytes are its characters.
  m_folder.WriteFile("doc.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><doc><math><mi>\xE9</mi></math></doc>");
  ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false"}), 0);
  EXPECT_EQ(Messages(), "Successfully processed 1 equations out of 1 equations encountered.\n\n");
  // One that says US-ASCII holds no byte beyond it: UTF-8 there is read as Windows-1252, and told.
  for (const char* name : {"US-ASCII", "ascii"}) {
    SCOPED_TRACE(name);
    // The bytes C3 A9 are one letter in UTF-8 but two characters in Windows-1252. The message,
    // which is UTF-8, therefore shows C3 83 C2 A9. The second element is plain ASCII and brings no
    // warning.
    m_folder.WriteFile("doc.xml", std::string("<?xml version=\"1.0\" encoding=\"") + name +
                                      "\"?><doc><math><mi>\xC3\xA9</mi></math><math><mi>e</mi></math></doc>");
    ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false"}), 0);
    EXPECT_EQ(Messages(), "warning: the inputdoc file ('doc.xml') is declared US-ASCII but holds bytes beyond ASCII in "
                          "this math element; they are read as Windows-1252: math element 1, line 1: "
                          "<math><mi>\xC3\x83\xC2\xA9</mi></math>\n"
                          "Successfully processed 2 equations out of 2 equations encountered.\n\n");
  }
}

TEST_F(ElementConversionTest, AnExpressionWiderThanItsLinesIsWarnedOfWithTheWidthItsImageNeeds) {
  // A label beside a table cannot be broken: the image is written wider than the 1024 px the
  // lines may take, the run succeeds, and the warning names both widths.
  const std::string element = "<math display=\"block\"><mi>x</mi><mtable><mlabeledtr><mtd><mtext>(1.1)</mtext>"
                              "</mtd><mtd><mi>E</mi></mtd></mlabeledtr></mtable></math>";
  ASSERT_EQ(RunOn({element}, {"-imagetype", "png", "-pointsize", "24"}), 0) << Messages();
  const ImageTestSupport::SPixels png = ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native("_images/doc1.png")));
  ASSERT_EQ(png.error, "");
  // Makes sure that the case is really one of overflow; with an image of 1024 px or less there
  // would be nothing to warn of.
  ASSERT_GT(png.width, 1024);
  // The width depends on the fonts, so it is taken from the written image and not fixed here. This
  // also proves that the message states the real width.
  const std::string warning = "warning: unable to break the expression into lines that fit in the specified size: "
                              "the image is " + std::to_string(png.width) + " px wide for a width of 1024 px\n";
  EXPECT_EQ(Messages().rfind(warning, 0), 0u) << Messages() << warning;
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 1"), std::string::npos) << Messages();
}

// An element that cannot be read is left as it stands and the run goes on, but its number is not
// given to the next element. An image's number thus stays the element's position in the document,
// which the messages name too.
TEST_F(ElementConversionTest, ARejectedElementKeepsItsTextAndUsesUpItsNumber) {
  const std::string bad = "<math><mn>3 &amp 4</mn></math>";
  m_folder.WriteFile("doc.xml", std::string("<html><body><p>") + kSum + "</p><p>" + bad + "</p><p>" + kSum +
                                    "</p></body></html>");
  ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-imagename", "img"}), 1);
  const std::string messages = Messages();
  SCOPED_TRACE(messages);
  EXPECT_EQ(Count(messages, "error: the MathML could not be read: "), 1);
  // The leading newline pins the place to the start of its own line, directly after the reason.
  EXPECT_EQ(Count(messages, "\nmath element 2, line 1: " + bad), 1);
  EXPECT_EQ(Count(messages, "Unable to create image"), 0) << "no message without its reason";
  EXPECT_TRUE(m_folder.Exists("_images/img1.gif"));
  // The gap in the numbers is intended: img1 and img3 exist and img2 does not.
  EXPECT_FALSE(m_folder.Exists("_images/img2.gif"));
  EXPECT_TRUE(m_folder.Exists("_images/img3.gif"));
  EXPECT_NE(Output().find("altimg=\"_images/img3.gif\""), std::string::npos) << Output();
  // The faulty text is written back letter for letter, including the ampersand that caused the
  // rejection.
  EXPECT_NE(Output().find("<p>" + bad + "</p>"), std::string::npos) << "unchanged";
  EXPECT_NE(messages.find("Successfully processed 2 equations out of 3"), std::string::npos);
}

TEST_F(ElementConversionTest, UnwritableImageFolderGivesTheImageMessageAndStillWritesTheDocument) {
  // A file where the folder should be: no one may create the folder, root included.
  m_folder.WriteFile("blocked", "x");
  // Written, but nothing in it converted: the run failed.
  ASSERT_EQ(RunOn({kSum, kSum}, {"-imagefolder", "blocked/imgs", "-imagename", "img"}), 1);
  const std::string messages = Messages();
  // The first image's message names the reason; the second, lost alike, is counted.
  EXPECT_EQ(Count(messages, std::string("error: Unable to create GIF for MathML: could not write 'blocked/imgs/img1.gif': ") +
                                std::strerror(ENOTDIR) + "\nmath element 1, line 1: <math>"),
            1)
      << messages;
  EXPECT_EQ(Count(messages, "img2.gif"), 0) << messages;
  // Two elements lost their images and one has been named, which leaves 1 more. The count is of
  // the others, not of all.
  EXPECT_EQ(Count(messages, "error: the images of 1 more math elements were lost the same way\n"), 1) << messages;
  EXPECT_NE(messages.find("Successfully processed 0 equations out of 2"), std::string::npos) << messages;
  ASSERT_TRUE(m_folder.Exists("doc_out.xml"));
  // A reference to an image that was not written would show as a broken image, so the elements
  // must stay without altimg.
  EXPECT_EQ(Output().find("altimg"), std::string::npos);

  ASSERT_EQ(RunOn({kSum}, {"-imagefolder", "blocked/imgs", "-imagetype", "eps"}), 1);
  EXPECT_EQ(Count(Messages(), std::string("error: Unable to create EPS for MathML: could not write 'blocked/imgs/doc1.eps': ") +
                                  std::strerror(ENOTDIR) + "\nmath element 1, line 1: <math>"),
            1)
      << Messages();
  // A name longer than a folder entry may be: the system's reason, and the markup only in part.
  ASSERT_EQ(RunOn({kSum}, {"-imagename", std::string(300, 'n')}), 1);
  EXPECT_NE(Messages().find(std::string("': ") + std::strerror(ENAMETOOLONG) + "\nmath element 1, line 1: <math>"),
            std::string::npos)
      << Messages();
  EXPECT_NE(Messages().find("error: Unable to create GIF for MathML: could not write '_images/nnn"), std::string::npos)
      << Messages();
  EXPECT_NE(Messages().find("Successfully processed 0 equations out of 1"), std::string::npos);
  EXPECT_EQ(Output().find("altimg"), std::string::npos);
}

// The quoting helper adds the surrounding quotes, also around an empty value, and the reference is
// escaped once on its way into the document. The file system gets the plain name: a&b on disk,
// a&amp;b in the attribute.
TEST_F(ElementConversionTest, QuotedValuesAreEscapedOnce) {
  EXPECT_EQ(CLumidraxProcessor::QuoteAttributeValue(Ulvo::CString("a b")), "\"a b\"");
  EXPECT_EQ(CLumidraxProcessor::QuoteAttributeValue(Ulvo::CString("")), "\"\"");
  // A folder name with markup characters still gives a well-formed document.
  ASSERT_EQ(RunOn({kSum}, {"-imagefolder", "a&b", "-imagename", "img"}), 0) << Messages();
  EXPECT_NE(Output().find("altimg=\"a&amp;b/img1.gif\""), std::string::npos) << Output();
  EXPECT_TRUE(m_folder.Exists("a&b/img1.gif"));
}

TEST_F(ElementConversionTest, AltTextIsTheSpokenExpression) {
  // The speech services are registered before the run that speaks; each test whose speech is
  // compared begins in this way.
  RegisterRendererSpeechServices();
  const std::vector<std::string> rules = {"-speechrulesdir", ULVO_SPEECH_RULES_DIR};
  std::vector<std::string> args = {"-alttext", "true"};
  args.insert(args.end(), rules.begin(), rules.end());
  ASSERT_EQ(RunOn({kSum}, args), 0) << Messages();
  // The spoken text ends in a space, which is part of the attribute. The patterns in later tests
  // count on it too.
  EXPECT_NE(Output().find("alttext=\"x squared plus the fraction 1 over y end fraction \""), std::string::npos)
      << Output();
  args.insert(args.end(), {"-outputtype", "images"});
  ASSERT_EQ(RunOn({kSum}, args), 0);
  // In the images form there is no math element left to carry the alttext, so the same speech
  // becomes the alt of the img.
  EXPECT_NE(Output().find("<img src=\"_images/doc1.gif\" alt=\"x squared plus"), std::string::npos) << Output();
}

// When the image is refused but the speech succeeds, the speech is kept on the math element, even
// in the images form, because an img without a source would lose the formula. The run still ends
// with 1 and the element is not counted as processed.
TEST_F(ElementConversionTest, AnElementWhoseImageIsRefusedKeepsItsSpeechAndFailsTheRun) {
  RegisterRendererSpeechServices();
  // A one-row table of 900 cells is wider than any image; its speech says the cells in order.
  std::string wide = "<math><mtable><mtr>";
  for (int i = 0; i < 900; ++i) wide += "<mtd><mi>x</mi><mo>+</mo><mn>1</mn></mtd>";
  wide += "</mtr></mtable></math>";
  // The size, which the fonts decide, between the start and the largest image's.
  const std::string refusal = " pixels, beyond the largest image of 16384 pixels a side and 67108864 in all\nmath element 1, line 1: <math>";
  const struct {
    const char* what;
    // These go after the common arguments. The last case says "-alttext false" behind "-alttext
    // true", and the later value is the one that counts.
    std::vector<std::string> args;
    const char* kept;     // the start of what the element becomes; null: it stays as it was
    const char* warning;  // null: none
  } cases[] = {
      {"the attribute form", {}, "<p><math alttext=\"x plus 1 x plus 1",
       "warning: the math element keeps its speech as its alttext, without an image: math element 1, line 1: <math>"},
      {"the images form", {"-outputtype", "images"}, "<p><math alttext=\"x plus 1 x plus 1",
       "warning: the math element stays in place of an img element and keeps its speech as its alttext, without an "
       "image: math element 1, line 1: <math>"},
      {"no speech asked", {"-alttext", "false"}, nullptr, nullptr},
  };
  // Alone in its document too: the element is changed though none is converted.
  for (const bool alone : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (alone ? ", alone" : ""));
      std::vector<std::string> args = {"-imagetype", "png", "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ASSERT_EQ(alone ? RunOn({wide}, args) : RunOn({wide, kSum}, args), 1) << Messages();
      const std::string messages = Messages();
      EXPECT_EQ(Count(messages, "error: Unable to create PNG for MathML: image too large: "), 1) << messages;
      EXPECT_EQ(Count(messages, refusal), 1) << messages;
      EXPECT_EQ(Count(messages, "without an image"), c.warning ? 1 : 0) << messages;
      if (c.warning) {
        EXPECT_NE(messages.find(c.warning), std::string::npos) << messages;
      }
      // The count of processed elements and the error below it are checked as one text, so their
      // order and the line break between them are fixed as well.
      const std::string summary =
          alone ? "Successfully processed 0 equations out of 1 equations encountered.\n"
                  "error: 1 of the 1 math elements were not converted whole; the messages above say why"
                : "Successfully processed 1 equations out of 2 equations encountered.\n"
                  "error: 1 of the 2 math elements were not converted whole; the messages above say why";
      EXPECT_NE(messages.find(summary), std::string::npos) << messages;
      const std::string out = Output();
      const size_t first = out.find("<p>");
      ASSERT_NE(first, std::string::npos) << out;
      // Cuts out the first paragraph from its start tag up to, but without, its end tag. That is
      // why the unchanged case below compares with "<p>" and the element and no closing tag.
      const std::string element = out.substr(first, out.find("</p>", first) - first);
      if (c.kept) {
        EXPECT_EQ(element.rfind(c.kept, 0), 0u) << element.substr(0, 300);
      } else {
        EXPECT_EQ(element, "<p>" + wide);
      }
      EXPECT_EQ(element.find("src="), std::string::npos) << element.substr(0, 300);
      EXPECT_EQ(element.find("altimg="), std::string::npos) << element.substr(0, 300);
      EXPECT_FALSE(m_folder.Exists("_images/doc1.png"));
      if (!alone) {
        // The refused element has used up number 1, so the one that succeeds is doc2.
        EXPECT_TRUE(m_folder.Exists("_images/doc2.png"));
      }
    }
  }
  // A document that is the element itself, in the images form: the element stays the root.
  m_folder.WriteFile("root.xml", wide);
  ASSERT_EQ(Run({"-inputdoc", "root.xml", "-imagetype", "png", "-alttext", "true", "-speechrulesdir",
                 ULVO_SPEECH_RULES_DIR, "-outputtype", "images"}),
            1)
      << Messages();
  EXPECT_EQ(Count(Messages(), refusal), 1) << Messages();
  EXPECT_EQ(Count(Messages(), "stays in place of an img element"), 1) << Messages();
  EXPECT_EQ(Output("root_out.xml").rfind("<math alttext=\"x plus 1 x plus 1", 0), 0u)
      << Output("root_out.xml").substr(0, 300);
  // An image of the author's own is no image of this run's: it stays, in both forms and
  // whatever -overwrite says, and the speech is the alttext.
  const std::string own = "<math altimg=\"own.png\" alttext=\"own\"" + wide.substr(5);
  for (const auto& form : {std::vector<std::string>{}, {"-outputtype", "images"}, {"-overwrite", "false"}}) {
    SCOPED_TRACE(form.empty() ? "attribute form" : form[1]);
    std::vector<std::string> args = {"-imagetype", "png", "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR};
    args.insert(args.end(), form.begin(), form.end());
    ASSERT_EQ(RunOn({own}, args), 1) << Messages();
    // Decides between the two alttexts: with -overwrite false the author's "own" stays, otherwise
    // the speech replaces it. The altimg stays in all three forms.
    const bool kept = !form.empty() && form[0] == "-overwrite";
    EXPECT_NE(Output().find(std::string("<p><math altimg=\"own.png\" alttext=\"") +
                            (kept ? "own\"" : "x plus 1 x plus 1")),
              std::string::npos)
        << Output().substr(0, 300);
  }
}

TEST_F(ElementConversionTest, AltTextHoldsTheSpeechMarkupAsAttributeText) {
  RegisterRendererSpeechServices();
  // The alt text holds a less-than sign, an ampersand and quotes, the characters that must be
  // escaped in markup, so a missing or doubled escape shows at once.
  const char* const element =
      "<math><msup><mi>x</mi><mglyph alt=\"a&lt;b &amp; &quot;c&quot;\" src=\"g.png\"/></msup></math>";
  // SSML and SAPI5 speech is markup itself, so text is escaped in it once and the whole is escaped
  // again for the attribute: a<b becomes a&lt;b and then a&amp;lt;b. SAPI4 marks its commands with
  // backslashes, so its text is escaped just once, as a&lt;b.
  const struct {
    const char* tts;
    const char* alttext;  // the start of the attribute, as written
  } cases[] = {
      {"SSML",
       "alttext=\"&lt;speak version=&quot;1.1&quot; xmlns=&quot;http://www.w3.org/2001/10/synthesis&quot; "
       "xml:lang=&quot;en&quot;&gt;&lt;break time=&quot;200ms&quot;/&gt;"
       "&lt;say-as interpret-as=&quot;characters&quot;&gt;x&lt;/say-as&gt; to the power "
       "&lt;prosody pitch=&quot;+20%&quot;&gt;a&amp;lt;b &amp;amp; &amp;quot;c&amp;quot; "},
      {"SAPI5",
       "alttext=\"&lt;silence msec=&quot;200&quot;/&gt;x to the power &lt;pitch absmiddle=&quot;6&quot;/&gt;"
       "a&amp;lt;b &amp;amp; &amp;quot;c&amp;quot; &lt;pitch absmiddle=&quot;0&quot;/&gt;end power "},
      {"SAPI4", "alttext=\"\\pau=200\\x to the power \\pit=168\\a&lt;b &amp; &quot;c&quot; \\pit=140\\end power "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tts);
    ASSERT_EQ(RunOn({element}, {"-alttext", "true", "-tts", c.tts, "-speechrulesdir", ULVO_SPEECH_RULES_DIR}), 0)
        << Messages();
    EXPECT_NE(Output().find(c.alttext), std::string::npos) << Output();
  }
}

// Faults in the speech setup are found before anything is converted. Each run changes one setting,
// so that each of the four causes has to bring its own message.
TEST_F(ElementConversionTest, AltTextWithoutItsRulesStopsTheRun) {
  EXPECT_NE(RunOn({kSum}, {"-alttext", "true", "-speechrulesdir", m_folder.Native("none")}), 0);
  EXPECT_NE(Messages().find("error: could not find speech rules dir -- " + m_folder.Native("none")), std::string::npos)
      << Messages();
  EXPECT_NE(RunOn({kSum}, {"-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR, "-speechlang", "xx"}), 0);
  EXPECT_NE(Messages().find("error: could not find speech in specified language -- xx"), std::string::npos)
      << Messages();
  EXPECT_NE(RunOn({kSum}, {"-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR, "-speechstyle", "Nope"}), 0);
  EXPECT_NE(Messages().find("error: could not find speech style 'Nope' in specified language -- en"), std::string::npos)
      << Messages();
  // A wrong style must not be reported as a missing language too, since that would send the user
  // after the wrong option.
  EXPECT_EQ(Messages().find("could not find speech in specified language"), std::string::npos) << Messages();
  // "Compile Error" must never become an alttext.
  std::filesystem::copy(ULVO_SPEECH_RULES_DIR, m_folder.Native("rules"), std::filesystem::copy_options::recursive);
  m_folder.WriteFile("rules/en/phase1.tdl", "\xEF\xBB\xBF this is ( not a rule file");
  EXPECT_NE(RunOn({kSum}, {"-alttext", "true", "-speechrulesdir", m_folder.Native("rules")}), 0);
  const std::string message =
      "error: speech rule file did not compile -- " + m_folder.Native("rules/en/phase1.tdl") + " (its errors are in ";
  const size_t at = Messages().find(message);
  ASSERT_NE(at, std::string::npos) << Messages();
  // The search starts where the message begins, so the name of the debug file has to follow it and
  // cannot come from an earlier text.
  EXPECT_NE(Messages().find("speech-debug.txt)", at), std::string::npos) << Messages();
  // None of the four runs in this test may have left an output, since they share the folder and
  // the default output name.
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
}

// A sweep over the corpus with one element for each line. All of them have to convert, so the
// expected message is built from the number of lines, and each image must exist and decode.
TEST_F(ElementConversionTest, EveryTypicalExpressionConverts) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(RunOn(lines, {"-imagename", "e", "-imagetype", "png"}), 0);
  const std::string expected = "Successfully processed " + std::to_string(lines.size()) + " equations out of " +
                               std::to_string(lines.size());
  EXPECT_NE(Messages().find(expected), std::string::npos) << Messages();
  for (size_t i = 1; i <= lines.size(); ++i) {
    const std::string name = "_images/e" + std::to_string(i) + ".png";
    // Stops at the first missing file; going on would add a decoding failure for it and for each
    // one after it.
    ASSERT_TRUE(m_folder.Exists(name)) << name;
    EXPECT_EQ(ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native(name))).error, "") << name;
  }
}

TEST_F(ElementConversionTest, MalformedExpressionsGetAMessageOrAnImage) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("malformed.txt");
  ASSERT_FALSE(lines.empty());
  // An exit code of 1 means that at least one expression was not converted. Which ones are mended
  // and which are refused is left open, so the numbers are read from the summary and checked
  // against each other.
  ASSERT_EQ(RunOn(lines, {"-imagename", "m"}), 1);
  ASSERT_TRUE(m_folder.Exists("doc_out.xml"));
  const std::string messages = Messages();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(messages, m, std::regex("Successfully processed (\\d+) equations out of (\\d+)")))
      << messages;
  const int converted = std::stoi(m[1]);
  const int encountered = std::stoi(m[2]);
  EXPECT_GT(encountered, 0);
  // Ties the messages to the summary: each element that was not converted has one error of either
  // kind, so none is lost silently and none is reported twice.
  EXPECT_EQ(Count(messages, "error: Unable to create ") + Count(messages, "error: the MathML could not be read: "),
            encountered - converted)
      << messages;
  // The other half of the balance: as many references to this run's images as there were elements
  // converted.
  EXPECT_EQ(Count(Output(), "altimg=\"_images/m"), converted) << Output();
}

// Each element drawn with error marks or mended, and each character no font has, is warned of
// with the element's place and the equation program's words; a mended element is drawn and
// spoken as what it means, without a mark, and none of it fails the run.
TEST_F(ElementConversionTest, InvalidMathMLIsNamedAndMendedAsTheEquationProgramDoes) {
  RegisterRendererSpeechServices();
  // Builds the place line as the program prints it: markup of up to 80 bytes whole, longer markup
  // cut at 80 with three dots behind it.
  const auto place = [](const std::string& math) {
    return "math element 1, line 1: " + (math.size() <= 80 ? math : math.substr(0, 80) + "...") + "\n";
  };
  const auto image = [&](int n) {
    return ImageTestSupport::DecodePNG(ReadBytes(m_folder.Native("_images/doc" + std::to_string(n) + ".png")));
  };
  for (const Ulvo::Test::SInvalidMathMLCase& c : Ulvo::Test::InvalidMathMLCases()) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> elements = {c.math};
    // For a fault that is mended, the markup it stands for is added as a second element of the
    // same document. The two must then have the same speech and the same pixels.
    if (!c.meant.empty()) elements.push_back(c.meant);
    const std::string count = std::to_string(elements.size());
    ASSERT_EQ(RunOn(elements, {"-imagetype", "png", "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR}), 0);
    std::string expected;
    bool marked = false;
    for (const std::string& error : c.errors) {
      // An error about markup taken as text has a prefix of its own and leaves no error mark in
      // the drawing, so it must not set the flag that expects red pixels.
      marked = marked || !Ulvo::Test::IsMarkupAsText(error);
      expected += (Ulvo::Test::IsMarkupAsText(error) ? "warning: " : "warning: MathML Validation Error: ") + error + "\n" +
                  place(c.math);
    }
    // The missing characters come after the errors, one warning for each character. The comparison
    // below is of the whole text, so this order and the silence about the second element are both
    // checked.
    for (int i = 0; i < c.missingCharacters; ++i) expected += "warning: character not found in any font\n" + place(c.math);
    EXPECT_EQ(Messages(), expected + "Successfully processed " + count + " equations out of " + count +
                              " equations encountered.\n\n");
    const std::string output = Output();
    // The group ends before the last space, so the captured speech can be compared with the
    // table's text, which has no space at the end.
    const std::regex alttext("alttext=\"([^\"]*) \"");
    std::vector<std::string> speech;
    for (std::sregex_iterator at(output.begin(), output.end(), alttext), end; at != end; ++at) speech.push_back((*at)[1]);
    EXPECT_EQ(speech, std::vector<std::string>(elements.size(), c.speech)) << output;
    const ImageTestSupport::SPixels written = image(1);
    // Red is expected exactly when the element was not mended and has either an error that is
    // marked or a character without a font. The check runs in both directions, so a stray mark on
    // a mended element fails as well.
    EXPECT_EQ(ImageTestSupport::CountRedPixels(written) > 0, c.meant.empty() && (marked || c.missingCharacters > 0));
    if (!c.meant.empty()) {
      EXPECT_EQ(image(2).argb, written.argb);
    }
  }
}

// Without images the speech step warns of the same faults in the same words; characters no
// font has are a drawing's own.
TEST_F(ElementConversionTest, InvalidMathMLIsNamedWithoutAnImageToo) {
  RegisterRendererSpeechServices();
  for (const Ulvo::Test::SInvalidMathMLCase& c : Ulvo::Test::InvalidMathMLCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunOn({c.math}, {"-altimg", "false", "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR}), 0);
    // The table's missing characters are left out on purpose: they are found while drawing, and
    // nothing is drawn here.
    std::string expected;
    for (const std::string& error : c.errors)
      expected += (Ulvo::Test::IsMarkupAsText(error) ? "warning: " : "warning: MathML Validation Error: ") + error +
                  "\nmath element 1, line 1: " + (c.math.size() <= 80 ? c.math : c.math.substr(0, 80) + "...") + "\n";
    EXPECT_EQ(Messages(), expected + "Successfully processed 1 equations out of 1 equations encountered.\n\n");
    EXPECT_NE(Output().find("alttext=\"" + c.speech + " \""), std::string::npos) << Output();
    EXPECT_EQ(Output().find("altimg="), std::string::npos) << Output();
  }
}

// A framed empty table is drawn, so it is said, with an image or without.
TEST_F(ElementConversionTest, AFramedEmptyTableIsSpoken) {
  RegisterRendererSpeechServices();
  for (const char* altImg : {"true", "false"}) {
    SCOPED_TRACE(altImg);
    ASSERT_EQ(RunOn({"<math><mtable frame=\"dashed\"><mtr><mtd/><mtd/></mtr></mtable></math>"},
                    {"-altimg", altImg, "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR}),
              0)
        << Messages();
    EXPECT_NE(Output().find("alttext=\"empty table \""), std::string::npos) << Output();
  }
}

// What the output keeps of a math element parses where the page did: an XML page without a
// document type gets no reference it does not declare, and no zero byte; one whose document
// type may declare the names keeps them as written.
TEST_F(ElementConversionTest, TheOutputKeepsNoReferenceOrByteThatAReaderRefuses) {
  // The two strings with a zero byte are given their lengths, 32 and 54, since a plain literal
  // would end at that byte. When such a text is edited its length has to be counted again.
  const std::string elements = std::string("<p><math><mi>a</mi><mo>&ne;</mo><mi>b</mi></math></p>") +
                               "<p><math><mi>a</mi><mo>&amp;</mo><mi mathcolor='&myx;'>b&myx;</mi></math></p>" +
                               "<p><math><mo>&foo;</mo><mi title=\"&ne;&#x41;\">x</mi></math></p>" +
                               std::string("<p><math><mi>a\0b</mi></math></p>", 32) +
                               std::string("<p><math><mi title=\"c\0d\">e</mi><!-- f\0g --></math></p>", 54);
  const struct {
    const char* what;
    std::string prolog;
    std::vector<std::string> present;
    // Without a document type an undeclared name cannot be read: &ne; becomes its number and the
    // unknown &foo; becomes U+FFFD, while &amp; stays as XML knows it. The internal subset
    // declares myx, so that one is kept and &ne; is still replaced. An external type may declare
    // either, so both stay. Zero bytes go in all three cases.
    std::vector<std::string> absent;
  } cases[] = {
      {"no document type", "",
       {"<mo>&#x2260;</mo>", "<mo>&amp;</mo>", "<mo>&#xFFFD;</mo>", "title=\"&#x2260;&#x41;\"", "<mi>ab</mi>",
        "mathcolor='&#xFFFD;'", "title=\"cd\"", "<!-- fg -->"},
       {"&ne;", "&foo;", std::string(1, '\0')}},
      {"an internal subset", "<!DOCTYPE html [<!ENTITY myx \"c\">]>\n",
       {"<mo>&#x2260;</mo>", "b&myx;</mi>", "mathcolor='&myx;'", "<mi>ab</mi>", "title=\"cd\"", "<!-- fg -->"},
       {"&ne;", std::string(1, '\0')}},
      {"a document type of its own", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" \"x.dtd\">\n",
       {"<mo>&ne;</mo>", "<mo>&foo;</mo>", "<mi>ab</mi>", "title=\"cd\"", "<!-- fg -->"},
       {std::string(1, '\0')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("doc.xml", c.prolog + "<html><body>" + elements + "</body></html>");
    // The exit code is left unchecked: this test judges the written document alone.
    Run({"-inputdoc", "doc.xml", "-imagetype", "png"});
    const std::string output = Output();
    for (const std::string& text : c.present) EXPECT_NE(output.find(text), std::string::npos) << text << "\n" << output;
    for (const std::string& text : c.absent) EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
  }
}

// An image folder that cannot be made or written loses every element's image alike: said once, with the
// number of the others.
TEST_F(ElementConversionTest, AnImageFolderThatCannotBeMadeIsSaidOnce) {
  m_folder.WriteFile("blocker", "a file where the folder's parent would be");
  ASSERT_EQ(RunOn({kSum, kSum, kSum}, {"-imagefolder", "blocker/images", "-imagetype", "png"}), 1);
  const std::string messages = Messages();
  EXPECT_EQ(Count(messages, "error: Unable to create PNG for MathML: "), 1) << messages;
  // The path is named once, in the first element's message, and the line that counts the others
  // does not repeat it.
  EXPECT_EQ(Count(messages, "blocker/images"), 1) << messages;
  EXPECT_NE(messages.find("math element 1, line 1: "), std::string::npos) << messages;
  EXPECT_EQ(Count(messages, "math element 2"), 0) << messages;
  // Three elements less the one already named.
  EXPECT_EQ(Count(messages, "error: the images of 2 more math elements were lost the same way\n"), 1) << messages;
  EXPECT_NE(messages.find("3 of the 3 math elements were not converted whole"), std::string::npos) << messages;
}

// A token of glyphs is converted whole, image and speech, as the equation program converts it.
TEST_F(ElementConversionTest, ATokenThatHoldsAGlyphIsSpokenAndDrawn) {
  RegisterRendererSpeechServices();
  const std::vector<Ulvo::Test::SGlyphTokenCase> cases = Ulvo::Test::GlyphTokenCases();
  std::vector<std::string> elements;
  // The cases hold a bare token, so each is wrapped in a math element of its own before the
  // document is built.
  for (const Ulvo::Test::SGlyphTokenCase& c : cases) elements.push_back("<math>" + c.math + "</math>");
  ASSERT_EQ(RunOn(elements, {"-imagetype", "png", "-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR}), 0)
      << Messages();
  EXPECT_EQ(Count(Messages(), "no speech text"), 0) << Messages();
  const std::string output = Output();
  const std::regex alttext("alttext=\"([^\"]*) \"");
  std::vector<std::string> speech;
  for (std::sregex_iterator at(output.begin(), output.end(), alttext), end; at != end; ++at) speech.push_back((*at)[1]);
  // Has to stop the test on a mismatch, since the loop below uses one index for the speech, the
  // cases and the image numbers.
  ASSERT_EQ(speech.size(), cases.size()) << output;
  for (size_t i = 0; i < cases.size(); ++i) {
    // The alttext escapes the quotes of an ms.
    std::string expected = cases[i].speech;
    // Each quote becomes the 6 characters of its reference, and the search goes on behind them.
    for (size_t at = expected.find('"'); at != std::string::npos; at = expected.find('"', at + 6))
      expected.replace(at, 1, "&quot;");
    EXPECT_EQ(speech[i], expected) << cases[i].math;
    EXPECT_TRUE(m_folder.Exists("_images/doc" + std::to_string(i + 1) + ".png")) << cases[i].math;
  }
}

TEST_F(ElementConversionTest, SpeechFollowsTheDocumentsEncodingAndEntityDeclarations) {
  RegisterRendererSpeechServices();
  // Runs one document without images and returns the alttext as it is written, still escaped and
  // in the document's own encoding. If there is none it returns "(none)", so that the comparison
  // shows what is wrong instead of failing on a position.
  auto altText = [&](const std::string& document) {
    m_folder.WriteFile("doc.xml", document);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false", "-alttext", "true", "-speechrulesdir",
                   ULVO_SPEECH_RULES_DIR}),
              0)
        << Messages();
    const std::string output = Output();
    const size_t at = output.find("alttext=\"");
    if (at == std::string::npos) return std::string("(none)");
    // 9 is the length of the searched text up to and including the opening quote; the value runs
    // from there to the next quote.
    return output.substr(at + 9, output.find('"', at + 9) - at - 9);
  };
  const std::string utf8 = altText("<doc><math><mi>\xC3\xA9</mi></math></doc>");
  // Guards the value the rest is compared with: if each spelling of the letter were read as
  // U+FFFD, they would all agree and the test would prove nothing.
  EXPECT_EQ(utf8.find("f f f d"), std::string::npos) << utf8;
  // The same speech, written in the document's own encoding.
  std::string latin1;
  Ulvo::DecodeToUtf8(Ulvo::kDocLatin1,
                     altText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><doc><math><mi>\xE9</mi></math></doc>"),
                     latin1);
  EXPECT_EQ(latin1, utf8);
  // Emptied so that the second document's result cannot rest on what the first one left.
  latin1.clear();
  // Here the encoding is declared by a meta element in the head and not by an XML declaration; the
  // byte E9 has to give the same speech.
  Ulvo::DecodeToUtf8(
      Ulvo::kDocLatin1,
      altText("<html><head><meta charset=\"ISO-8859-1\"></head><body><math><mi>\xE9</mi></math></body></html>"),
      latin1);
  EXPECT_EQ(latin1, utf8);
  // &#233; is U+00E9, the same letter once more, this time reached through an entity that the
  // document declares itself.
  EXPECT_EQ(altText("<!DOCTYPE doc [<!ENTITY e \"&#233;\"> <!ENTITY myx 'x'>]><doc><math><mi>&e;</mi></math></doc>"),
            utf8);
  EXPECT_EQ(altText("<!DOCTYPE doc [<!ENTITY myx 'x'>]><doc><math><mi>&myx;</mi></math></doc>"),
            altText("<doc><math><mi>x</mi></math></doc>"));
}

}  // namespace
