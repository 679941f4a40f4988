// The equivalence suite: every line of the corpus, rewritten in ways that do not change what its
// MathML means, must give the same image (pixel for pixel, at the options of both programs) and
// the same plain speech as the line as written. The image and the speech are made in the test
// process through the renderer interface that both programs use, the page without a namespace
// through the document program's own reading. A difference that MathML itself allows is
// listed below with its reason; every other one fails, named by line, rewrite and element.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "docprogram/tests/CorpusDrawing.h"
#include "docprogram/tests/MeaningRewrites.h"
#include "docprogram/tests/ProgramTestSupport.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/services/RendererSpeechServices.h"
#include "renderer/equation/MathMLEquation.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/equation/RendererClient.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/equation/Supersampling.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"
#include "renderer/tests/RendererTestSupport.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "graphics/tests/ImageTestSupport.h"
#include "framework/config/LanguageTag.h"

namespace {

using namespace EquivalenceTest;

/// What a listed difference may touch.
enum class EMayDiffer { kImage, kSpeech, kBoth };

/// A difference that MathML itself allows, or that another change is to remove.
struct SAllowed {
  const char* line;     ///< "realworld-07", or "*" for every line
  const char* rewrite;  ///< as the suite names it: "mrow", "attributes", "numeric", "html" ...
  const char* element;  ///< "mover#3", or "*" for any
  EMayDiffer what;
  const char* reason;
};

const std::vector<SAllowed> kAllowed = {};

struct SRendering {
  ImageTestSupport::SPixels image;
  std::string speech;
  std::string failure;

  bool SameImage(const SRendering& other) const {
    return image.width == other.image.width && image.height == other.image.height && image.argb == other.image.argb;
  }
  /// A failure counts with the speech, which it leaves unmade.
  bool SameSpeech(const SRendering& other) const { return failure == other.failure && speech == other.speech; }
  bool operator==(const SRendering& other) const { return SameImage(other) && SameSpeech(other); }
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

/// How `b` differs from `a`, in pixels and in words.
std::string HowItDiffers(const SRendering& a, const SRendering& b) {
  std::string how;
  if (a.failure != b.failure) how += "fails " + Quoted(b.failure) + " against " + Quoted(a.failure) + "; ";
  if (a.image.width != b.image.width || a.image.height != b.image.height) {
    how += "image " + std::to_string(b.image.width) + "x" + std::to_string(b.image.height) + " against " +
           std::to_string(a.image.width) + "x" + std::to_string(a.image.height) + "; ";
  } else if (a.image.argb != b.image.argb) {
    int count = 0, left = a.image.width, right = -1, top = a.image.height, bottom = -1;
    for (int y = 0; y < a.image.height; ++y) {
      for (int x = 0; x < a.image.width; ++x) {
        const size_t i = static_cast<size_t>(y) * a.image.width + x;
        if (a.image.argb[i] == b.image.argb[i]) continue;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    how += std::to_string(count) + " pixels differ in x " + std::to_string(left) + "-" + std::to_string(right) +
           ", y " + std::to_string(top) + "-" + std::to_string(bottom) + "; ";
  }
  if (a.speech != b.speech) how += "speech " + Quoted(b.speech) + " against " + Quoted(a.speech) + "; ";
  if (!how.empty()) how.resize(how.size() - 2);
  return how;
}

std::string Utf8(BSTR text) { return FromBSTR(text).GetText(); }

/// An attribute value as the document program writes it, its escapes undone.
std::string Unescaped(const std::string& value) {
  std::string out;
  for (size_t at = 0; at < value.size(); ++at) {
    if (value[at] != '&') {
      out += value[at];
      continue;
    }
    const size_t end = value.find(';', at);
    const std::string name = value.substr(at + 1, end - at - 1);
    out += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : name == "quot" ? "\"" : name == "apos" ? "'" : "?";
    at = end;
  }
  return out;
}

/// The image as Ostrevel draws it at 24 pt (its other options as it sets them) and the plain
/// speech as it reads it, without a layout.
SRendering Render(const std::string& mathml) {
  SRendering out;
  const CComBSTR text = MakeBSTR(Ulvo::CString(mathml.c_str()));
  {
    CorpusDrawing::SDrawing drawing;
    CorpusDrawing::DrawAsOstrevel(mathml, drawing);
    out.failure = drawing.failure;
    out.image = std::move(drawing.image);
    if (out.failure == "not read") return out;
  }
  CMathMLRenderHolder speaker;
  const CRenderOptions options(u"Times New Roman", 12, 0, u"0px");
  (void)speaker->SetOptions(&options);
  if (FAILED(speaker->SetMathML(text))) {
    out.failure += "speech not read";
    return out;
  }
  CSpeechSettings settings;
  settings.ConvertVoiceSettings(kSpeechEngineNone);
  CComBSTR speech;
  if (FAILED(speaker->GetSpeechString(&settings, &speech))) {
    out.failure += "no speech";
    return out;
  }
  out.speech = Utf8(speech);
  return out;
}

void CollectSourceOperators(const CMathMLNode& node, std::vector<const CMoNode*>& found) {
  if (const auto* mo = dynamic_cast<const CMoNode*>(&node); mo != nullptr && node.GetOrigin() == CMathMLNode::kFromSource)
    found.push_back(mo);
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
    CollectSourceOperators(*child, found);
}

/// The texts of the line's mo elements as the renderer reads them (a character it draws from a
/// private-use code is that code), by element: the tree's operators from the source in order,
/// when they are as many as the line's.
std::map<int, std::u16string> OperatorTexts(const SLine& line, const std::vector<int>& operators) {
  std::map<int, std::u16string> texts;
  CMathMLRenderHolder renderer;
  const CRenderOptions options(u"Times New Roman", 12, 0, u"0px");
  (void)renderer->SetOptions(&options);
  const CComBSTR text = MakeBSTR(Ulvo::CString(line.text.c_str()));
  if (FAILED(renderer->SetMathML(text))) return texts;
  const CMathMLEquation& equation = static_cast<CMathMLRender*>(renderer.Get())->GetEquation();
  const CMathMLNode* math = equation.FindNodeByIndex(1);
  std::vector<const CMoNode*> found;
  if (math != nullptr) CollectSourceOperators(*math, found);
  if (found.size() != operators.size()) return texts;
  for (size_t i = 0; i < found.size(); ++i)
    texts[operators[i]] = std::u16string(found[i]->GetText().GetText(), static_cast<size_t>(found[i]->GetText().GetLength()));
  return texts;
}

/// The record of an operator of that text and form; null for one the dictionary does not hold.
const COpKeyword* FindRecord(const std::u16string& name, const std::string& form) {
  const EOpForm asked = form == "prefix" ? EOpForm::kPrefix : form == "postfix" ? EOpForm::kPostfix : EOpForm::kInfix;
  const COpKeyword& record = kMathMLOpDictionary.Find(asked, name);
  return &record == &CMathMLOpDictionary::GetDefaultRecord() ? nullptr : &record;
}

using SAttributeList = std::vector<std::pair<std::string, std::string>>;

/// What the operator dictionary gives an operator of that text and form besides its spaces.
SAttributeList DictionaryFlags(const std::u16string& name, const std::string& form) {
  const COpKeyword* record = FindRecord(name, form);
  if (record == nullptr) return {};
  auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  const bool separator = name == u"," || name == u";" || name == u"\u2063";
  return {{"stretchy", flag(record->IsStretchy())},
          {"fence", flag(record->IsFence())},
          {"separator", flag(separator)},
          {"largeop", flag(record->IsLargeOp())},
          {"movablelimits", flag(record->HasMovableLimits())}};
}

/// Through script nodes to their base, as a row looks for the operator that spaces a child.
const CEqnNode* ScriptBaseOf(const CEqnNode* node) {
  while (const CAdornEqnNode* adorn = node != nullptr ? node->AsAdorn() : nullptr) {
    if (adorn->GetBase() == nullptr) break;
    node = adorn->GetBase();
  }
  return node;
}

/// Through rows to their first (last) child.
const CEqnNode* EdgeLeaf(const CEqnNode* node, bool first) {
  while (node != nullptr && node->IsRowNode() && node->GetFirstChild() != nullptr)
    node = first ? node->GetFirstChild() : node->GetLastChild();
  return node;
}

/// TeX's classes of atoms.
enum ETexClass : uint8_t { kOrd, kOp, kBin, kRel, kOpen, kClose, kPunct, kInner, kNoAtom };

/// The TeX class of a row child's side by the class the row gives it: a number, a sign or a
/// differential is an ordinary atom, a function name a large operator as TeX's \sin is.
ETexClass TexClassOf(int32_t spacingClass) {
  switch (spacingClass) {
    case SpacingClass::kDigit:
    case SpacingClass::kOrdinary:
    case SpacingClass::kUnary: return kOrd;
    case SpacingClass::kFunction:
    case SpacingClass::kLargeOperator: return kOp;
    case SpacingClass::kBinary: return kBin;
    case SpacingClass::kRelation: return kRel;
    case SpacingClass::kOpening: return kOpen;
    case SpacingClass::kClosing: return kClose;
    case SpacingClass::kPunctuation: return kPunct;
    case SpacingClass::kInner: return kInner;
    default: return kNoAtom;
  }
}

/// TeX's spaces between two atoms in display and text style (The TeXbook, chapter 18): 0 none,
/// 1 thin, 2 medium, 3 thick. A binary atom where none can stand is an ordinary one already.
constexpr uint8_t kTexSpaces[8][8] = {
    // Ord Op Bin Rel Open Close Punct Inner
    {0, 1, 2, 3, 0, 0, 0, 1},  // Ord
    {1, 1, 0, 3, 0, 0, 0, 1},  // Op
    {2, 2, 0, 0, 2, 0, 0, 2},  // Bin
    {3, 3, 0, 0, 3, 0, 0, 3},  // Rel
    {0, 0, 0, 0, 0, 0, 0, 0},  // Open
    {0, 1, 2, 3, 0, 0, 0, 1},  // Close
    {1, 1, 0, 1, 1, 1, 1, 1},  // Punct
    {1, 1, 2, 3, 1, 0, 1, 1},  // Inner
};

/// TeX's space between two sides of those classes in a row, in the row's pixels.
int32_t TexSpaceBetween(const CEqnNode& row, int32_t left, int32_t right) {
  const ETexClass a = TexClassOf(left), b = TexClassOf(right);
  if (a == kNoAtom || b == kNoAtom) return 0;
  switch (kTexSpaces[a][b]) {
    case 1: return row.GetRenderAttrPixels(RenderAttr::ThinSpace);
    case 2: return row.GetRenderAttrPixels(RenderAttr::MediumSpace);
    case 3: return row.GetRenderAttrPixels(RenderAttr::ThickSpace);
    default: return 0;
  }
}

/// The spaces TeX puts on each side of the line's operators, in pixels, as lspace and rspace:
/// each gap between a row's child that ends in an operator and one that begins with another, by
/// TeX's table for the classes of the two, given to both. A gap beside a space written on the
/// line is left as it is, and so are the operators of a mirrored row and the rows in script
/// style, where TeX sets no medium or thick space and the layout keeps a hair of one.
std::map<int, SAttributeList> TexOperatorSpaces(const SLine& line, const std::vector<int>& operators) {
  CMathMLRenderHolder renderer;
  CRenderOptions options = CorpusDrawing::OstrevelOptions();
  (void)renderer->SetOptions(&options);
  const CComBSTR text = MakeBSTR(Ulvo::CString(line.text.c_str()));
  if (FAILED(renderer->SetMathML(text)) || FAILED(renderer->Layout())) return {};
  const CMathMLEquation& equation = static_cast<CMathMLRender*>(renderer.Get())->GetEquation();
  const CMathMLNode* math = equation.FindNodeByIndex(1);
  std::vector<const CMoNode*> found;
  if (math != nullptr) CollectSourceOperators(*math, found);
  if (found.size() != operators.size() || equation.GetLayoutTree() == nullptr) return {};
  std::map<const CEqnNode*, int> elements;
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i]->GetEqnNode() != nullptr && !found[i]->IsRightToLeft()) elements[found[i]->GetEqnNode()] = operators[i];
  }
  // The operator whose node is the leaf or holds it, below the row's child.
  const auto owner = [&](const CEqnNode* leaf, const CEqnNode* child) {
    for (const CEqnNode* node = leaf; node != nullptr; node = node->GetParent()) {
      if (const auto at = elements.find(node); at != elements.end()) return at->second;
      if (node == child) break;
    }
    return -1;
  };
  std::map<int, std::pair<int32_t, int32_t>> sides;
  std::vector<const CEqnNode*> pending{equation.GetLayoutTree()};
  while (!pending.empty()) {
    const CEqnNode* node = pending.back();
    pending.pop_back();
    for (const CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) pending.push_back(child);
    const auto* row = dynamic_cast<const CHRowEqnNode*>(node);
    if (row == nullptr || !row->HasSpacing()) continue;
    CSpacingClassList pairs(row->GetChildCount());
    row->CollectSpacingClasses(pairs);
    if (row->IsScriptStyle()) continue;
    size_t k = 0;
    for (const CEqnNode* u = row->GetFirstChild(); u != nullptr; u = u->GetNext()) {
      if (u->IsSpaceLike()) continue;
      const CEqnNode* next = u->GetNext();
      while (next != nullptr && next->IsSpaceLike()) next = next->GetNext();
      if (next == nullptr || k + 1 >= pairs.GetCount()) break;
      const CEqnNode* end = ScriptBaseOf(EdgeLeaf(ScriptBaseOf(u), false));
      const CEqnNode* begin = ScriptBaseOf(EdgeLeaf(next, true));
      const size_t at = k++;
      if (end->Has(RenderAttr::RightSideSpace) || begin->Has(RenderAttr::LeftSideSpace)) continue;
      const int32_t space = TexSpaceBetween(*row, pairs[at].right, pairs[at + 1].left);
      if (const int e = owner(end, u); e >= 0) sides.try_emplace(e, -1, -1).first->second.second = space;
      if (const int b = owner(begin, next); b >= 0) sides.try_emplace(b, -1, -1).first->second.first = space;
    }
  }
  std::map<int, SAttributeList> spaces;
  for (const auto& [element, side] : sides) {
    SAttributeList& list = spaces[element];
    if (side.first >= 0) list.emplace_back("lspace", std::to_string(side.first) + "px");
    if (side.second >= 0) list.emplace_back("rspace", std::to_string(side.second) + "px");
  }
  return spaces;
}

struct SDifference {
  std::string line;
  std::string rewrite;
  std::string element;
  bool image = false;
  bool speech = false;
  std::string how;
};

SDifference Difference(const std::string& line, const std::string& rewrite, const std::string& element,
                       const SRendering& written, const SRendering& rewritten) {
  return {line, rewrite, element, !written.SameImage(rewritten), !written.SameSpeech(rewritten),
          HowItDiffers(written, rewritten)};
}

bool Matches(const char* pattern, const std::string& text) { return std::string(pattern) == "*" || text == pattern; }

const SAllowed* FindAllowed(const SDifference& d) {
  for (const SAllowed& a : kAllowed) {
    if (!Matches(a.line, d.line) || d.rewrite != a.rewrite || !Matches(a.element, d.element)) continue;
    if ((d.image && a.what == EMayDiffer::kSpeech) || (d.speech && a.what == EMayDiffer::kImage)) continue;
    return &a;
  }
  return nullptr;
}

class EquivalenceSuiteTest : public LumidraxTest::CProgramTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    CorpusDrawing::UseProgramFonts();
    RegisterRendererSpeechServices();
    static CSpeechRuleManifest manifest;
    static const bool found = [] {
      const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
      return FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en-US"), u"Simple Speech", manifest);
    }();
    ASSERT_TRUE(found);
    ASSERT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), S_OK);
  }

  // Later tests of the same process find the test fonts set up, as other tests leave them.
  void TearDown() override { CorpusDrawing::UseTestFonts(); }

  /// Compares one rewrite with the line as written; answers whether it differs.
  bool Check(const std::string& key, const SRendering& written, const std::string& rewrite, int element,
             const SLine& line, const std::string& text) {
    ++m_tried[rewrite];
    const SRendering rewritten = Render(text);
    if (rewritten == written) return false;
    m_differences.push_back(Difference(key, rewrite, element < 0 ? "*" : line.Describe(element), written, rewritten));
    return true;
  }

  /// A rewrite of all elements at once, narrowed to each element on its own when it differs.
  template <class FRewrite>
  void CheckAllThenEach(const std::string& key, const SRendering& written, const std::string& rewrite,
                        const SLine& line, const std::vector<int>& elements, FRewrite make) {
    const std::string all = make(std::vector<int>{});
    if (all == line.text) return;
    ++m_tried[rewrite];
    const SRendering rewritten = Render(all);
    if (rewritten == written) return;
    const size_t before = m_differences.size();
    for (int element : elements) {
      const std::string one = make(std::vector<int>{element});
      if (one != line.text) Check(key, written, rewrite, element, line, one);
    }
    if (m_differences.size() == before) m_differences.push_back(Difference(key, rewrite, "*", written, rewritten));
  }

  /// Every rewrite of one line; answers the line as written.
  SRendering CheckLine(const std::string& key, const SLine& line) {
    const SRendering written = Render(line.text);
    EXPECT_EQ(written.failure, "") << key;
    EXPECT_NE(written.speech, "") << key;
    std::vector<int> all;
    std::vector<int> operators;
    for (int i = 0; i < static_cast<int>(line.elements.size()); ++i) {
      all.push_back(i);
      const SElement& e = line.elements[static_cast<size_t>(i)];
      if (e.name == "mo" && e.inPresentation) operators.push_back(i);
    }
    for (const char* wrapper : kWrappers) {
      for (int i : all)
        if (CanWrap(line, i)) Check(key, written, wrapper, i, line, Wrap(line, i, wrapper));
    }
    CheckAllThenEach(key, written, "attributes", line, all,
                     [&](const std::vector<int>& only) { return AddInertAttributes(line, only); });
    CheckAllThenEach(key, written, "numeric", line, all,
                     [&](const std::vector<int>& only) { return WriteCharacters(line, ECharacterForm::kNumeric, only); });
    CheckAllThenEach(key, written, "entity", line, all, [&](const std::vector<int>& only) {
      return WriteCharacters(line, ECharacterForm::kEntityName, only);
    });
    const std::map<int, std::u16string> texts = OperatorTexts(line, operators);
    const auto given = [&](SAttributeList (*values)(const std::u16string&, const std::string&)) {
      return [&texts, values](int element, const std::string& form) {
        const auto found = texts.find(element);
        return found != texts.end() ? values(found->second, form) : SAttributeList{};
      };
    };
    const FOperatorDefaults flags = given(DictionaryFlags);
    CheckAllThenEach(key, written, "operator", line, operators,
                     [&](const std::vector<int>& only) { return GiveOperatorDefaults(line, only, flags); });
    const std::map<int, SAttributeList> texSpaces = TexOperatorSpaces(line, operators);
    const std::string spaced = GiveOperatorDefaults(line, {}, [&texSpaces](int element, const std::string&) {
      const auto found = texSpaces.find(element);
      return found != texSpaces.end() ? found->second : SAttributeList{};
    });
    if (spaced != GiveOperatorDefaults(line, {}, [](int, const std::string&) { return SAttributeList{}; }))
      Check(key, written, "spaces", -1, line, spaced);
    const std::string prefixed = PrefixNamespace(line);
    if (!prefixed.empty()) Check(key, written, "prefix", -1, line, prefixed);
    return written;
  }

  /// The lines without their namespace in one HTML page (its meta element is no XML), which the
  /// document program converts at the image options of the renderer above.
  void CheckPageWithoutNamespace(const std::vector<std::string>& keys, const std::vector<std::string>& lines,
                                 const std::vector<SRendering>& written) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>corpus</title></head><body>\n";
    for (const std::string& text : lines) page += "<p>" + DropNamespace(ScanLine(text)) + "</p>\n";
    m_folder.WriteFile("page.html", page + "</body></html>\n");
    const std::string data = std::string(ULVO_CORPUS_DIR) + "/../../data/";
    ASSERT_EQ(Run({"-inputdoc", "page.html", "-imagetype", "png", "-alttext", "true", "-pointsize", "24",
                   "-useantialias", "false", "-speechrulesdir", ULVO_SPEECH_RULES_DIR, "-fontconfig",
                   data + "fontconfig.txt", "-fontinfo", data + "fontinfo.ini"}),
              0)
        << Messages();
    const std::string output = m_folder.ReadFile("page_out.html");
    size_t at = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
      ++m_tried["html"];
      SRendering read;
      at = output.find("<math", at);
      const size_t alt = at == std::string::npos ? at : output.find(" alttext=\"", at);
      if (alt == std::string::npos) {
        read.failure = "not converted";
      } else {
        const size_t end = output.find('"', alt + 10);
        read.speech = Unescaped(output.substr(alt + 10, end - alt - 10));
        at = end;
        const std::string png = m_folder.ReadFile("_images/page" + std::to_string(n + 1) + ".png");
        read.image = ImageTestSupport::DecodePNG({png.begin(), png.end()});
      }
      if (!(read == written[n])) m_differences.push_back(Difference(keys[n], "html", "*", written[n], read));
    }
  }

  /// The count of rewrites and every difference, each listed one with its reason; a difference
  /// not listed fails, and so does a listed one of these lines that no longer happens.
  void Report(const std::string& file, const std::string& stem, size_t lines) {
    int tried = 0;
    std::string counts;
    for (const auto& [rewrite, count] : m_tried) {
      tried += count;
      counts += (counts.empty() ? "" : ", ") + rewrite + " " + std::to_string(count);
    }
    std::printf("%s: %d lines, %d rewrites tried (%s)\n", file.c_str(), static_cast<int>(lines), tried, counts.c_str());
    RecordProperty("rewrites", tried);
    // A scan that found no elements would try nothing, and pass.
    EXPECT_GE(m_tried["attributes"], static_cast<int>(lines));
    EXPECT_EQ(m_tried["html"], static_cast<int>(lines));
    for (const char* wrapper : kWrappers) EXPECT_GT(m_tried[wrapper], 0) << wrapper;
    std::vector<const SAllowed*> used;
    for (const SDifference& d : m_differences) {
      const SAllowed* allowed = FindAllowed(d);
      if (allowed == nullptr) {
        ADD_FAILURE() << d.line << " " << d.rewrite << " " << d.element << ": " << d.how;
        continue;
      }
      used.push_back(allowed);
      std::printf("  allowed: %s %s %s: %s\n", d.line.c_str(), d.rewrite.c_str(), d.element.c_str(), d.how.c_str());
    }
    for (const SAllowed& a : kAllowed) {
      const bool ours = std::string(a.line).rfind(stem + "-", 0) == 0;
      const bool seen = std::find(used.begin(), used.end(), &a) != used.end();
      if (seen) std::printf("  reason for %s %s %s: %s\n", a.line, a.rewrite, a.element, a.reason);
      if (ours && !seen && !m_share) ADD_FAILURE() << "listed but not found: " << a.line << " " << a.rewrite << " " << a.element;
    }
    std::printf("%s: %d differences allowed\n", file.c_str(), static_cast<int>(used.size()));
  }

  std::map<std::string, int> m_tried;
  std::vector<SDifference> m_differences;
  /// Only a share of the lines: the sanitizers make every rewrite many times slower.
  bool m_share = false;
};

TEST_P(EquivalenceSuiteTest, RewritesThatKeepTheMeaningKeepTheImageAndTheSpeech) {
  const CorpusDrawing::SCorpusFile corpus = CorpusDrawing::ReadCorpusFile(GetParam());
  const std::string& file = corpus.file;
  const std::string& stem = corpus.stem;
  const std::vector<std::string>& lines = corpus.lines;
  const std::vector<std::string>& keys = corpus.keys;
  ASSERT_FALSE(lines.empty()) << file;
  m_share = corpus.share;
  std::vector<SRendering> written;
  for (size_t n = 0; n < lines.size(); ++n) {
    const SLine line = ScanLine(lines[n]);
    ASSERT_EQ(line.error, "") << keys[n];
    written.push_back(CheckLine(keys[n], line));
  }
  CheckPageWithoutNamespace(keys, lines, written);
  Report(file, stem, lines.size());
}

/// The first element of the tree written with that tag.
const CMathMLNode* FindWritten(const CMathMLNode& node, const CTagKeyword& tag) {
  if (node.GetTag() == &tag && node.GetOrigin() == CMathMLNode::kFromSource) return &node;
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
    if (const CMathMLNode* found = FindWritten(*child, tag)) return found;
  return nullptr;
}

class WrapperPredicateTest : public EquivalenceSuiteTest {};

TEST_F(WrapperPredicateTest, LayoutAndSpeechSeeThroughTheWrappersThePredicateNames) {
  // Each wrapper around the red element of each formula draws as the bare element when the
  // predicate lets layout see through it, and says what the bare one says when it lets speech.
  const struct {
    const char* open;
    const char* close;
    const CTagKeyword* tag;
    bool layout;
    bool speech;
  } wrappers[] = {
      {"<mrow>", "</mrow>", &TagKw::Mrow, true, true},
      {"<mrow id='w' mathcolor='black'>", "</mrow>", &TagKw::Mrow, true, true},
      {"<mstyle>", "</mstyle>", &TagKw::Mstyle, true, true},
      {"<mstyle mathcolor='black' mathbackground='white'>", "</mstyle>", &TagKw::Mstyle, true, true},
      {"<mpadded>", "</mpadded>", &TagKw::Mpadded, true, true},
      {"<mpadded class='c'>", "</mpadded>", &TagKw::Mpadded, true, true},
      {"<mstyle mathsize='2em'>", "</mstyle>", &TagKw::Mstyle, false, true},
      {"<mstyle scriptlevel='+1'>", "</mstyle>", &TagKw::Mstyle, false, true},
      {"<mpadded width='+1em'>", "</mpadded>", &TagKw::Mpadded, false, true},
      {"<mpadded voffset='2pt'>", "</mpadded>", &TagKw::Mpadded, false, true},
      {"<merror>", "</merror>", &TagKw::Merror, false, true},
      {"<mphantom>", "</mphantom>", &TagKw::Mphantom, false, false},
      {"<menclose notation='box'>", "</menclose>", &TagKw::Menclose, false, false},
  };
  const struct {
    const char* formula;  // % stands for the element
    const char* element;
  } formulas[] = {
      {"<msup>%<mn>2</mn></msup><mi>y</mi>", "<mi mathcolor='red'>x</mi>"},
      {"%<mo>&#x2061;</mo><mi>x</mi>", "<mi mathcolor='red'>sin</mi>"},
      {"<mi>sin</mi>%<mi>x</mi>", "<mo>&#x2061;</mo>"},
      {"<mover accent='true'>%<mo>^</mo></mover>", "<mi mathcolor='red'>f</mi>"},
      {"<mo>(</mo><msub>%<mi>k</mi></msub><mo>)</mo>", "<mi mathcolor='red'>a</mi>"},
      {"<munder>%<mi>n</mi></munder><mi>a</mi>", "<mi mathcolor='red'>lim</mi>"},
      {"<mi>a</mi>%<mi>b</mi><mo linebreak='newline'>+</mo><mi>c</mi>", "<mo>=</mo>"},
      // A fraction's part in display style is set in text style, wrapped or not.
      {"<mtable displaystyle='true'><mtr><mtd><mfrac><mn>2</mn>%</mfrac></mtd></mtr></mtable>",
       "<msqrt><mn mathcolor='red'>5</mn></msqrt>"},
      {"<mtable displaystyle='true'><mtr><mtd><mfrac>%<mn>8</mn></mfrac></mtd></mtr></mtable>",
       "<msup><mi mathcolor='red'>π</mi><mn>2</mn></msup>"},
  };
  for (const auto& formula : formulas) {
    const std::string text = formula.formula;
    const size_t at = text.find('%');
    const auto math = [&](const std::string& element) {
      return "<math>" + text.substr(0, at) + element + text.substr(at + 1) + "</math>";
    };
    const SRendering bare = Render(math(formula.element));
    ASSERT_EQ(bare.failure, "") << math(formula.element);
    ASSERT_NE(bare.speech, "") << math(formula.element);
    for (const auto& w : wrappers) {
      SCOPED_TRACE(std::string(w.open) + " in " + math(formula.element));
      const std::string wrapped = math(w.open + std::string(formula.element) + w.close);
      CMathMLRenderHolder renderer;
      const CRenderOptions options(u"Times New Roman", 12, 0, u"0px");
      (void)renderer->SetOptions(&options);
      ASSERT_EQ(renderer->SetMathML(MakeBSTR(Ulvo::CString(wrapped.c_str()))), S_OK);
      const CMathMLNode* node =
          FindWritten(*static_cast<CMathMLRender*>(renderer.Get())->GetEquation().FindNodeByIndex(1), *w.tag);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(IsNeutralWrapper(*node, EWrapperReader::kLayout), w.layout);
      EXPECT_EQ(IsNeutralWrapper(*node, EWrapperReader::kSpeech), w.speech);
      const SRendering drawn = Render(wrapped);
      if (w.layout) {
        EXPECT_TRUE(drawn.SameImage(bare)) << HowItDiffers(bare, drawn);
      }
      if (w.speech) {
        EXPECT_EQ(drawn.speech, bare.speech);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, EquivalenceSuiteTest, ::testing::ValuesIn(CorpusDrawing::kCorpusFiles),
                         CorpusDrawing::CorpusTestName);

}  // namespace
