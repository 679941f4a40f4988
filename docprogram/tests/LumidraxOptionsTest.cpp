// Tests of the options object: the getters' walk over the four layers, the derived output
// document and image name, the setters' value rules, the built-in layer, the layer dump, the
// derived sibling paths and the per-user default file read while the object is built.

#include "docprogram/LumidraxOptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/text/StringStream.h"

namespace {

using LumidraxTest::CProgramTest;
using Ulvo::CFSPath;
using Ulvo::CString;
using R = CLumidraxOptionRecord;

// Fixture that goes back to Get() for the options object at each use. Several tests call Destroy()
// and then work on: the next Options() or Layer() call reaches a newly built object, while a
// reference kept from before Destroy() would refer to one that is gone.
class LumidraxOptionsTest : public CProgramTest {
 protected:
  CLumidraxOptions& Options() { return CLumidraxOptions::Get(); }
  CLumidraxOptionRecord& Layer(int layer) { return Options().GetLayer(layer); }
  // Tells an unset path from one that is set but has no text: the first gives "(unset)", the
  // second an empty string. The defaults need both, since the input document is unset and the log
  // file is set and empty.
  static std::string Native(const CFSPath& path) { return path.IsSet() ? path.GetTextAfterPrefix() : "(unset)"; }
};

TEST_F(LumidraxOptionsTest, TheBuiltInLayerAloneGivesTheDefaults) {
  CLumidraxOptions& o = Options();
  // Both halves of a pair are std::string, so the loop compares text and not pointers. Without an
  // input document the output document is the bare suffix "_out", and the image name has no stem
  // to take and becomes "img".
  const std::pair<std::string, std::string> values[] = {
      {o.GetImageType().GetText(), "gif"},
      {o.GetUseAntialias().GetText(), "automatic"},
      {o.GetBackground().GetText(), "white"},
      {o.GetForeground().GetText(), "black"},
      {o.GetBreakWidth().GetText(), "1024px"},
      {o.GetBaseFont().GetText(), "Times New Roman"},
      {o.GetVerbosity().GetText(), "normal"},
      {o.GetOutputType().GetText(), "mathml"},
      {o.GetTTSName().GetText(), "none"},
      {Native(o.GetImageFolder()), "_images"},
      {Native(o.GetInputDoc()), "(unset)"},
      {Native(o.GetLogFile()), ""},
      {Native(o.GetOutputDoc()), "_out"},
      {o.GetImageName().GetText(), "img"},
  };
  for (const auto& [actual, expected] : values) EXPECT_EQ(actual, expected);
  EXPECT_TRUE(o.GetAltImg());
  EXPECT_FALSE(o.GetAltText());
  EXPECT_FALSE(o.GetFontMetrics());
  EXPECT_TRUE(o.GetOverwrite());
  EXPECT_FALSE(o.GetScriptsAtSameHeight());
  EXPECT_EQ(o.GetPointSize(), 12.0);
  EXPECT_EQ(o.GetDPI(), 96);
  EXPECT_EQ(o.GetTTS(), 0);
  EXPECT_EQ(o.GetVerbosityLevel(), 1.0);
  EXPECT_EQ(o.GetSpeechLang(), nullptr);
}

// One getter case. The setup writes straight into the layers, past the setters and their checks,
// so a value that breaks a rule can be put there and the getter has to deal with it. Results are
// turned into text so that flags, numbers and paths fit one table.
struct SLayerCase {
  const char* what;
  std::function<void(CLumidraxOptions&)> setup;
  std::function<std::string(const CLumidraxOptions&)> value;
  std::string expected;
};

std::string Text(const CString& text) { return text.GetText(); }
std::string PathText(const CFSPath& path) { return path.IsSet() ? path.GetTextAfterPrefix() : "(unset)"; }
std::string Flag(bool flag) { return flag ? "true" : "false"; }
// std::to_string writes a double with six decimals, 14.0 as "14.000000", so the expected value of
// a case must go through this function too. The dpi cases compare whole numbers and can use plain
// digits.
std::string Number(double value) { return std::to_string(value); }

// Writes the field directly, so the named document need not exist; SetInputDoc() would refuse a
// missing file.
void SetInput(CLumidraxOptions& o, const char* native) { o.GetLayer(CLumidraxOptions::kUserXML).inputdoc = CFSPath(native); }

// The layers are asked in the order kUserEntered, kUserXML, kDefaultXML, kBuiltIn. A value that
// fails its getter's rule counts as absent, and the search goes on in the next layer.
TEST_F(LumidraxOptionsTest, GettersTakeTheFirstLayerWhoseValueKeepsTheRule) {
  using O = CLumidraxOptions;
  const auto outputDoc = [](const O& o) { return PathText(o.GetOutputDoc()); };
  const auto imageName = [](const O& o) { return Text(o.GetImageName()); };
  // The suffix goes before the last dot of the file name alone: "a/b.c.xml" gives "a/b.c_out.xml",
  // while the dot in the folder "my.docs" and the leading dot of ".paper" start no extension.
  // Further down, some getters have a last answer of their own for when even the built-in layer
  // has nothing usable: "1024px" for the break width, false for overwriting and level 1 for the
  // verbosity.
  const SLayerCase cases[] = {
      {"output beside a dotted file name", [](O& o) { SetInput(o, "a/b.c.xml"); }, outputDoc, "a/b.c_out.xml"},
      {"output of a name without extension", [](O& o) { SetInput(o, "in"); }, outputDoc, "in_out"},
      {"output of a parent-relative name", [](O& o) { SetInput(o, "../paper"); }, outputDoc, "../paper_out"},
      {"output below a dotted folder", [](O& o) { SetInput(o, "my.docs/paper"); }, outputDoc, "my.docs/paper_out"},
      {"output of a dot file", [](O& o) { SetInput(o, "dir/.paper"); }, outputDoc, "dir/.paper_out"},
      {"output of an ordinary document", [](O& o) { SetInput(o, "docs/paper.xhtml"); }, outputDoc,
       "docs/paper_out.xhtml"},
      {"output given in a lower layer",
       [](O& o) {
         // The input document stands in a higher layer than the output document. The given name
         // still wins, because a name is derived only when no layer holds an output document.
         SetInput(o, "in.xml");
         o.GetLayer(O::kDefaultXML).outputdoc = CFSPath("x.xml");
       },
       outputDoc, "x.xml"},
      {"image name with a colon", [](O& o) {
         // The colon makes "fig:1" unusable, so the name comes from the input document without
         // folder and extension: "docs/paper.xhtml" gives "paper".
         SetInput(o, "docs/paper.xhtml");
         o.GetLayer(O::kUserEntered).imagename = "fig:1";
       }, imageName, "paper"},
      {"image name without input document", [](O& o) { o.GetLayer(O::kUserEntered).imagename = "a*b"; }, imageName,
       "img"},
      {"plain image name", [](O& o) { o.GetLayer(O::kDefaultXML).imagename = "fig"; }, imageName, "fig"},
      {"negative point size passed over",
       [](O& o) {
         // The higher layer's -3 fails the rule, so the search reaches 14 one layer down instead
         // of stopping at the bad value or jumping to the built-in 12.
         o.GetLayer(O::kUserXML).pointsize = "-3";
         o.GetLayer(O::kDefaultXML).pointsize = "14";
       },
       [](const O& o) { return Number(o.GetPointSize()); }, Number(14.0)},
      {"point size that is no number", [](O& o) { o.GetLayer(O::kUserXML).pointsize = "abc"; },
       [](const O& o) { return Number(o.GetPointSize()); }, Number(12.0)},
      {"dpi 0 passed over",
       [](O& o) {
         // A dpi of 0 counts as not given, so the 120 of the next layer is used.
         o.GetLayer(O::kUserEntered).dpi = "0";
         o.GetLayer(O::kUserXML).dpi = "120";
       },
       [](const O& o) { return std::to_string(o.GetDPI()); }, "120"},
      {"dpi with a unit", [](O& o) { o.GetLayer(O::kUserXML).dpi = "150dpi"; },
       [](const O& o) { return std::to_string(o.GetDPI()); }, "150"},
      {"unknown antialias word passed over",
       [](O& o) {
         // Words are matched without regard to case but returned as they were written, hence
         // "TRUE" and not "true".
         o.GetLayer(O::kUserXML).useantialias = "maybe";
         o.GetLayer(O::kDefaultXML).useantialias = "TRUE";
       },
       [](const O& o) { return Text(o.GetUseAntialias()); }, "TRUE"},
      {"flag yes passed over",
       [](O& o) {
         // Only true and false count as flags, so "yes" is skipped. The built-in value is true, so
         // the expected false can only have come from the "FALSE" in kUserXML.
         o.GetLayer(O::kUserEntered).altimg = "yes";
         o.GetLayer(O::kUserXML).altimg = "FALSE";
       },
       [](const O& o) { return Flag(o.GetAltImg()); }, "false"},
      {"flag in capitals", [](O& o) { o.GetLayer(O::kUserXML).alttext = "TRUE"; },
       [](const O& o) { return Flag(o.GetAltText()); }, "true"},
      {"no flag anywhere", [](O& o) { o.GetLayer(O::kBuiltIn).overwrite.Clear(); },
       [](const O& o) { return Flag(o.GetOverwrite()); }, "false"},
      {"transparent background", [](O& o) { o.GetLayer(O::kUserEntered).bg = "Transparent"; },
       [](const O& o) { return Text(o.GetBackground()); }, "Transparent"},
      {"transparent foreground passed over", [](O& o) { o.GetLayer(O::kUserEntered).fg = "transparent"; },
       [](const O& o) { return Text(o.GetForeground()); }, "black"},
      {"colour function", [](O& o) { o.GetLayer(O::kUserXML).fg = "rgb(300,0,0)"; },
       [](const O& o) { return Text(o.GetForeground()); }, "rgb(300,0,0)"},
      {"break width empty everywhere", [](O& o) { o.GetLayer(O::kBuiltIn).breakwidth.Clear(); },
       [](const O& o) { return Text(o.GetBreakWidth()); }, "1024px"},
      {"unknown image type passed over", [](O& o) { o.GetLayer(O::kUserXML).imagetype = "bmp"; },
       [](const O& o) { return Text(o.GetImageType()); }, "gif"},
      {"text-to-speech code of the first layer that has one",
       [](O& o) {
         // Two known codes in two layers: 2 in the higher one wins and is named "sapi5"; the 4
         // below it is not looked at.
         o.GetLayer(O::kUserEntered).tts = 2;
         o.GetLayer(O::kUserXML).tts = 4;
       },
       [](const O& o) { return Text(o.GetTTSName()); }, "sapi5"},
      {"unknown text-to-speech code", [](O& o) { o.GetLayer(O::kUserEntered).tts = 3; },
       [](const O& o) { return Text(o.GetTTSName()); }, "none"},
      {"speech language of a lower layer", [](O& o) { o.GetLayer(O::kDefaultXML).speechlang = "de"; },
       [](const O& o) { return std::string(o.GetSpeechLang()); }, "de"},
      {"verbosity in capitals", [](O& o) { o.GetLayer(O::kUserXML).verbosity = "MUTE"; },
       [](const O& o) { return Number(o.GetVerbosityLevel()); }, Number(0)},
      {"verbosity in mixed case", [](O& o) { o.GetLayer(O::kUserXML).verbosity = "DeBuG"; },
       [](const O& o) { return Number(o.GetVerbosityLevel()); }, Number(2)},
      {"no verbosity anywhere", [](O& o) { o.GetLayer(O::kBuiltIn).verbosity = "loud"; },
       [](const O& o) { return Number(o.GetVerbosityLevel()); }, Number(1)},
      {"log file path of the built-in layer", [](O&) {}, [](const O& o) { return PathText(o.GetLogFile()); }, ""},
  };
  for (const SLayerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Layer changes last as long as the object, so each case starts by dropping it. The first
    // Options() call after this builds a new one, and the second reads that same object with the
    // changes made by the setup.
    CLumidraxOptions::Destroy();
    c.setup(Options());
    EXPECT_EQ(c.value(Options()), c.expected);
  }
}

// One setter case. The member pointer names the text field that the setter fills, so one loop can
// check them all; the text-to-speech code and the paths are not CString fields and have tests of
// their own.
struct SSetterCase {
  const char* what;
  std::function<bool(CLumidraxOptions&)> set;
  bool accepted;
  CString R::*field;
  const char* stored;
};

TEST_F(LumidraxOptionsTest, SettersCheckAndStoreTheCommandLineLayer) {
  using O = CLumidraxOptions;
  // Neither infinity nor not-a-number is below 0, so the comparison that refuses -1 would let both
  // through; they need a check of their own.
  const double infinity = std::numeric_limits<double>::infinity();
  // A refused value leaves the field empty, except the image name "a/b", which is stored although
  // the setter returns false. Accepted does not mean that the getter will use it: dpi 0 and a
  // transparent foreground are stored here and passed over there. Point size 0 is accepted and
  // empties the field. Other sizes are written with two decimals, at least six characters wide: 12
  // gives " 12.00", and 1234.567 gives "1234.57".
  const SSetterCase cases[] = {
      {"image type in capitals", [](O& o) { return o.SetImageType("GIF"); }, true, &R::imagetype, "GIF"},
      {"unknown image type", [](O& o) { return o.SetImageType("bmp"); }, false, &R::imagetype, ""},
      {"break width without unit", [](O& o) { return o.SetBreakWidth("1024"); }, false, &R::breakwidth, ""},
      {"break width of a unit alone", [](O& o) { return o.SetBreakWidth("px"); }, true, &R::breakwidth, "px"},
      {"break width of one letter", [](O& o) { return o.SetBreakWidth("x"); }, false, &R::breakwidth, ""},
      {"break width in inches", [](O& o) { return o.SetBreakWidth("6in"); }, true, &R::breakwidth, "6in"},
      {"image name with a slash", [](O& o) { return o.SetImageName("a/b"); }, false, &R::imagename, "a/b"},
      {"empty image name", [](O& o) { return o.SetImageName(""); }, false, &R::imagename, ""},
      {"empty output type", [](O& o) { return o.SetOutputType(""); }, false, &R::outputtype, ""},
      {"output type images", [](O& o) { return o.SetOutputType("Images"); }, true, &R::outputtype, "Images"},
      {"point size 0", [](O& o) { return o.SetPointSize(0); }, true, &R::pointsize, ""},
      {"point size below 0", [](O& o) { return o.SetPointSize(-1); }, false, &R::pointsize, ""},
      {"point size 12", [](O& o) { return o.SetPointSize(12); }, true, &R::pointsize, " 12.00"},
      {"wide point size", [](O& o) { return o.SetPointSize(1234.567); }, true, &R::pointsize, "1234.57"},
      {"infinite point size", [=](O& o) { return o.SetPointSize(infinity); }, false, &R::pointsize, ""},
      {"not-a-number point size", [](O& o) { return o.SetPointSize(std::nan("")); }, false, &R::pointsize, ""},
      {"dpi 0", [](O& o) { return o.SetDPI(0); }, true, &R::dpi, "0"},
      {"dpi below 0", [](O& o) { return o.SetDPI(-1); }, false, &R::dpi, ""},
      {"transparent foreground", [](O& o) { return o.SetForeground("transparent"); }, true, &R::fg, "transparent"},
      {"unknown background", [](O& o) { return o.SetBackground("nosuch"); }, false, &R::bg, ""},
      {"flag", [](O& o) { return o.SetAltImg(false); }, true, &R::altimg, "False"},
      {"empty base font", [](O& o) { return o.SetBaseFont(""); }, false, &R::basefont, ""},
      {"scripts in capitals", [](O& o) { return o.SetScriptsAtSameHeight("TRUE"); }, true, &R::scriptsatsameheight,
       "TRUE"},
      {"unknown verbosity", [](O& o) { return o.SetVerbosity("loud"); }, false, &R::verbosity, ""},
  };
  for (const SSetterCase& c : cases) {
    SCOPED_TRACE(c.what);
    CLumidraxOptions::Destroy();
    // The field starts with a known text, so a setter that refuses and merely leaves the old value
    // is told apart from one that empties the field. The member c.field is looked up first and
    // then applied to the layer.
    Layer(CLumidraxOptions::kUserEntered).*c.field = "before";
    EXPECT_EQ(c.set(Options()), c.accepted);
    EXPECT_STREQ(Layer(CLumidraxOptions::kUserEntered).*c.field, c.stored);
  }
  CLumidraxOptions::Destroy();
  // The way back through the getter: the setter writes to the first layer asked, so its value
  // hides the built-in "gif", capitals included.
  EXPECT_TRUE(Options().SetImageType("GIF"));
  EXPECT_STREQ(Options().GetImageType(), "GIF");
}

// Unlike the text setters, this one leaves the earlier code in place when it refuses a word. The
// name is made from the code and not from the word given, so "Ssml" comes back as "ssml".
TEST_F(LumidraxOptionsTest, TextToSpeechWordsSetTheCodeAndOthersKeepIt) {
  EXPECT_TRUE(Options().SetTTS("SAPI5"));
  EXPECT_EQ(Layer(CLumidraxOptions::kUserEntered).tts, 2);
  EXPECT_FALSE(Options().SetTTS(""));
  EXPECT_FALSE(Options().SetTTS("sapi6"));
  EXPECT_EQ(Layer(CLumidraxOptions::kUserEntered).tts, 2);
  EXPECT_TRUE(Options().SetTTS("Ssml"));
  EXPECT_STREQ(Options().GetTTSName(), "ssml");
}

// An input document must be an existing file: a folder, a missing name and a blank name are
// refused. The relative names are looked up in the scratch folder, where the test puts its files.
TEST_F(LumidraxOptionsTest, PathSettersKeepThePathOrLeaveTheEmptyOne) {
  m_folder.WriteFile("doc.xml", "<doc/>");
  m_folder.MakeFolder("folder");
  struct {
    const char* native;
    bool accepted;
  } cases[] = {{"doc.xml", true}, {"missing.xml", false}, {"folder", false}, {"   ", false}, {"", false}};
  // The object is kept from one case to the next on purpose: after "doc.xml" is accepted, the
  // refused "missing.xml" must clear the stored path and not leave the earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(Options().SetInputDoc(CFSPath(c.native)), c.accepted);
    const CFSPath& stored = Layer(CLumidraxOptions::kUserEntered).inputdoc;
    EXPECT_TRUE(stored.IsBracketForm());
    EXPECT_STREQ(stored.GetTextAfterPrefix(), c.accepted ? c.native : "");
  }
  // An output document need not exist yet, and the spaces around its name are kept as part of it.
  // A path that was never given a value is refused, as the font info shows.
  EXPECT_TRUE(Options().SetOutputDoc(CFSPath(" out.xml ")));
  EXPECT_STREQ(Layer(CLumidraxOptions::kUserEntered).outputdoc.GetTextAfterPrefix(), " out.xml ");
  EXPECT_FALSE(Options().SetFontInfo(CFSPath()));
}

TEST_F(LumidraxOptionsTest, ColoursAreClassified) {
  // The kinds are 2 for transparent, 1 for a colour and 0 for neither. Three hex digits make a
  // colour and four do not; blank text is no colour.
  const std::pair<const char*, int> cases[] = {
      {"transparent", 2}, {"TRANSPARENT", 2}, {"white", 1}, {"#abc", 1}, {"#abcd", 0}, {"", 0}, {"   ", 0}};
  for (const auto& [text, kind] : cases) EXPECT_EQ(CLumidraxOptions::ClassifyColor(text), kind) << text;
}

TEST_F(LumidraxOptionsTest, TheDumpListsEachLayersOwnValues) {
  CString dump;
  {
    // The stream writes into the string and is destroyed at the end of the block, before the
    // string is read.
    Ulvo::CStringStream stream(dump);
    CLumidraxOptions::DumpLayer(Layer(CLumidraxOptions::kUserEntered), stream);
  }
  // The listing shows what the layer itself holds, not what the getters would answer: imagetype is
  // empty here although GetImageType() gives "gif". The fields bg and fg appear as background and
  // foreground, and the text-to-speech code is not listed.
  EXPECT_EQ(std::string(dump.GetText()),
            "inputdoc = \noutputdoc = \nimagefolder = \noverwrite = \naltimg = \nalttext = \nspeechrulesdir = \n"
            "speechlang = \nspeechstyle = \noutputtype = \nimagename = \nimagetype = \npointsize = \ndpi = \n"
            "scriptsatsameheight = \nuseantialias = \nbackground = \nforeground = \nbreakwidth = \nbasefont = \n"
            "fontmetrics = \nfontconfig = \nfontinfo = \nfontencodingsdir = \nlogfile = \nverbosity = \n");

  dump.Clear();
  Options().SetPointSize(9);
  {
    Ulvo::CStringStream stream(dump);
    Options().DumpLayers(stream);
  }
  const std::string all = dump.GetText();
  size_t at = 0;
  for (const char* header : {"\n*** User Entered ***\n", "\n*** User XML ***\n", "\n*** Default XML ***\n",
                             "\n*** Built-in ***\n"}) {
    // Each search starts just behind the start of the header found before, so the headers must
    // appear in the order of the layers and not merely be present.
    size_t found = all.find(header, at);
    ASSERT_NE(found, std::string::npos) << header;
    at = found + 1;
  }
  // Searching backwards from position 0 can match only at the start, so this checks what the dump
  // begins with.
  EXPECT_EQ(all.rfind("\n*** User Entered ***\ninputdoc = \n", 0), 0u);
  // The value is "  9.00", padded to six characters, which makes three spaces after the equals
  // sign.
  EXPECT_NE(all.find("pointsize =   9.00\n"), std::string::npos);
  EXPECT_NE(all.find("imagefolder = _images\n"), std::string::npos);
}

TEST_F(LumidraxOptionsTest, DerivedPathsTakeTheSuffixAndTheChosenExtension) {
  // With imageType set, the extension is the image type that the getter gives, in lower case:
  // "EPS" ends in ".eps", and the unknown "bmp" falls through to "gif". With keep alone the old
  // extension returns after the suffix, and a name without one ends in a bare dot. Without either
  // flag there is no extension. A relative path loses its folder: "docs/paper.xhtml" becomes
  // "paper_fig.xhtml".
  struct {
    const char* path;
    bool keep;
    bool imageType;
    const char* type;
    const char* expected;
  } cases[] = {
      {"/docs/paper.xhtml", true, true, "png", "/docs/paper_fig.png"},
      {"/docs/paper.xhtml", true, true, "EPS", "/docs/paper_fig.eps"},
      {"/docs/paper.xhtml", true, true, "bmp", "/docs/paper_fig.gif"},
      {"/docs/paper.xhtml", true, false, "gif", "/docs/paper_fig.xhtml"},
      {"/docs/paper", true, false, "gif", "/docs/paper_fig."},
      {"/docs/paper.xhtml", false, false, "gif", "/docs/paper_fig"},
      {"docs/paper.xhtml", true, false, "gif", "paper_fig.xhtml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CLumidraxOptions::Destroy();
    // Written past the setter, which would refuse "bmp" and store an empty text instead.
    Layer(CLumidraxOptions::kUserXML).imagetype = c.type;
    CFSPath path(c.path);
    Options().MakeDerivedPath(path, "_fig", c.keep, c.imageType);
    EXPECT_STREQ(path.GetTextAfterPrefix(), c.expected);
  }
}

TEST_F(LumidraxOptionsTest, PointSizesAreWrittenAndReadInTheCLocale) {
  // Where a locale with a decimal comma is installed, it must change nothing.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text that the returned
  // pointer refers to.
  std::string saved = old ? old : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    // Stops at the first locale that is installed. If none is, the locale stays as it was and the
    // checks below still hold.
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  EXPECT_TRUE(Options().SetPointSize(12.5));
  EXPECT_STREQ(Layer(CLumidraxOptions::kUserEntered).pointsize, " 12.50");
  EXPECT_EQ(Options().GetPointSize(), 12.5);
  // Read by the rules of a decimal-comma locale this would be 12.5; the expected 12.0 shows that
  // the comma is not taken as a decimal sign.
  Layer(CLumidraxOptions::kUserEntered).pointsize = "12,5";
  EXPECT_EQ(Options().GetPointSize(), 12.0);
  // The locale belongs to the whole process, so later tests would inherit it. The checks above are
  // EXPECT and not ASSERT, so a failure still reaches this line.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(LumidraxOptionsTest, ThePerUserFileIsReadWhileTheObjectIsBuilt) {
  // The bad dpi comes first and the good point size after it: a refused value is reported and
  // skipped, and the reading goes on.
  UsePerUserFile("<options><dpi>-5</dpi><pointsize>15</pointsize></options>");
  // The capture must start before the first Options() call, since building the object is what
  // reads the file and writes the message.
  testing::internal::CaptureStderr();
  double size = Options().GetPointSize();
  std::string err = LumidraxTest::WithoutStamps(testing::internal::GetCapturedStderr());
  EXPECT_EQ(size, 15.0);
  EXPECT_EQ(err, "Invalid dpi in options file: -5. Will ignore it.\n");

  // The log's verbosity check answers the object being built, with the values read so far.
  CLumidraxOptions::Destroy();
  // The order of the elements matters: "mute" has already been read when the bad dpi is met, so
  // the message about it is held back.
  UsePerUserFile("<options><verbosity>mute</verbosity><dpi>-5</dpi></options>");
  testing::internal::CaptureStderr();
  EXPECT_STREQ(Options().GetVerbosity(), "mute");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
