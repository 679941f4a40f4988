// docprogram/LumidraxOptions.cpp: the options object's life, the getters that walk the four
// layers, the derived output document and image name, the built-in layer and the layer dump.
// Setters: LumidraxOptionSetters.cpp; options files: LumidraxOptionsFile.cpp.

#include "docprogram/LumidraxOptions.h"

#include "docprogram/internal/OptionText.h"
#include "graphics/images/CSSColor.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/Stream.h"
#include "framework/text/StringUtils.h"

#include <cstring>
#include <string_view>

using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// Set by the constructor and cleared by the destructor; Get and Destroy never assign it
// themselves.
CLumidraxOptions* g_options = nullptr;

using Layers = CLumidraxOptionRecord[CLumidraxOptions::kLayerCount];
using PathField = CFSPath CLumidraxOptionRecord::*;
using TextField = CString CLumidraxOptionRecord::*;

// The text is not trimmed here, so a path made only of blanks in a layer counts as a value.
bool HasNativeText(const CFSPath& path) { return path.IsBracketForm() && *path.GetTextAfterPrefix(); }

// The parser reads wide characters, hence the conversion from UTF-8. Only its verdict is used; the
// colour is dropped.
bool IsCSSColor(const char* text) {
  Ulvo::CWString wide;
  wide.AssignMultiByte(text, Ulvo::CWString::kUtf8);
  COLORREF colour = 0;
  return Ulvo::ParseCSSColor(wide.GetText(), colour);
}

bool IsTransparent(const char* text) { return Ulvo::StrICmpAscii(text, "transparent") == 0; }

// The first layer whose value passes `test`, strongest first; null when none does.
template <class Test>
const CLumidraxOptionRecord* FirstLayer(const Layers& layers, Test test) {
  // The array index is the precedence: kUserEntered (0) comes first and kBuiltIn (3) last, so
  // reordering ELayer would change which source wins. The result points into the options object
  // itself and lives no longer than it.
  for (const CLumidraxOptionRecord& layer : layers) {
    if (test(layer)) return &layer;
  }
  return nullptr;
}

// Path rule; without a qualifying layer the built-in layer's (empty) path, or an unset one.
CFSPath PathValue(const Layers& layers, PathField field, bool builtInWhenNone) {
  const auto* layer = FirstLayer(layers, [&](const auto& l) { return HasNativeText(l.*field); });
  if (layer) return layer->*field;
  // The built-in layer holds set but empty paths for the log, font and operator dictionary
  // options, so their callers can read the text without asking IsSet, as PrepareFontsForElement
  // does. The other paths come back unset, which is what GetOutputDocFor tests.
  return builtInWhenNone ? layers[CLumidraxOptions::kBuiltIn].*field : CFSPath();
}

// Text rule: the first text that is not empty.
const CLumidraxOptionRecord* TextLayer(const Layers& layers, TextField field) {
  return FirstLayer(layers, [&](const auto& l) { return !(l.*field).IsEmpty(); });
}

CString TextValue(const Layers& layers, TextField field) {
  // Nothing but emptiness is tested, so an unsuitable text in a strong layer hides a good one
  // below it. Options that need more use WordValue or ColorValue.
  const auto* layer = TextLayer(layers, field);
  return layer ? layer->*field : CString();
}

// Word rule: the first text that is one of the words, as stored.
CString WordValue(const Layers& layers, TextField field, const char* const* words) {
  // A text outside the list is skipped like an empty one, so a bad word in one layer does not hide
  // a valid word in a weaker one.
  const auto* layer = FirstLayer(layers, [&](const auto& l) { return Lumidrax::IsOneOfWords(l.*field, words); });
  return layer ? layer->*field : CString();
}

// Boolean rule: the first "true" or "false" decides; false when none.
bool BoolValue(const Layers& layers, TextField field) {
  // With "False" on the command line and the built-in "True", the search stops at "False" and the
  // answer is false. Without any valid word the empty text compares unequal to "true", which also
  // gives false.
  CString word = WordValue(layers, field, Lumidrax::kBooleanWords);
  return Ulvo::StrICmpAscii(word, "true") == 0;
}

// Colour rule.
CString ColorValue(const Layers& layers, TextField field, bool transparentCounts) {
  // A text the parser refuses is skipped and the search goes on. With transparentCounts false,
  // "transparent" gets no special treatment and counts only if the parser itself takes it.
  const auto* layer = FirstLayer(layers, [&](const auto& l) {
    const CString& text = l.*field;
    return !text.IsEmpty() && ((transparentCounts && IsTransparent(text)) || IsCSSColor(text));
  });
  return layer ? layer->*field : CString();
}

}  // namespace

CLumidraxOptions& CLumidraxOptions::Get() {
  // The result of new is not assigned because the constructor stores the pointer itself, early
  // enough for the nested calls to Get that reading the per-user file causes. Without that, such a
  // call would start a second object.
  if (!g_options) new CLumidraxOptions();
  return *g_options;
}

// The destructor resets the pointer, and deleting null does nothing, so a second call is harmless.
// References obtained from Get, and the text pointers of the speech getters, end here.
void CLumidraxOptions::Destroy() { delete g_options; }

CLumidraxOptions::CLumidraxOptions() {
  // The defaults come first so that a nested Get already finds a complete built-in layer, its
  // "normal" verbosity included.
  SetBuiltInDefaults();
  // Registered before the per-user file is read: its messages go through the log, whose
  // verbosity check asks Get for this object.
  g_options = this;
  try {
    CFSPath path;
    if (Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderUserAppData, path).Succeeded() &&
        path.AppendRelative("Corvanta/Lumidrax.xml").Succeeded()) {
      // The result is not examined: without a readable per-user file the built-in defaults simply
      // stay in force.
      ReadOptionsFile(kReadIntoDefaultXML, path);
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, and new releases the
    // memory. The pointer must therefore be cleared here, or the next Get would return a dead
    // object instead of trying again.
    g_options = nullptr;
    throw;
  }
}

CLumidraxOptions::~CLumidraxOptions() {
  // The comparison leaves the pointer alone when it does not refer to this object.
  if (g_options == this) g_options = nullptr;
}

CFSPath CLumidraxOptions::GetInputDoc() const { return PathValue(m_layers, &CLumidraxOptionRecord::inputdoc, false); }

CFSPath CLumidraxOptions::GetOutputDoc() const { return GetOutputDocFor(GetInputDoc()); }

// Only a missing output document leads to a derived name. "docs/paper.html" has nameStart 5 and
// its dot at 10, and becomes "docs/paper_out.html"; "my.docs/paper" has nameStart 8 and its dot at
// 2, and becomes "my.docs/paper_out". An empty input gives "_out".
CFSPath CLumidraxOptions::GetOutputDocFor(const CFSPath& input) const {
  CFSPath path = PathValue(m_layers, &CLumidraxOptionRecord::outputdoc, false);
  if (path.IsSet()) return path;
  CString native = input.IsSet() ? input.GetTextAfterPrefix() : "";
  // Only the file name's extension moves behind "_out": a dot in a folder name ("../paper",
  // "my.docs/paper") must not send the output into a folder that does not exist.
  std::string_view text = native.View();
  size_t nameStart = text.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = text.rfind('.');
  // A dot at nameStart itself begins the name and is no extension: ".profile" becomes
  // ".profile_out". With several dots the last one counts, so "a.tar.gz" becomes "a.tar_out.gz".
  if (dot == std::string_view::npos || dot <= nameStart) {
    native += "_out";
  } else {
    // The insertion changes the text that the view looks at, so the view must not be used after
    // this point.
    native.Insert("_out", static_cast<int>(dot));
  }
  return CFSPath(native.GetText());
}

CFSPath CLumidraxOptions::GetImageFolder() const {
  return PathValue(m_layers, &CLumidraxOptionRecord::imagefolder, false);
}
CFSPath CLumidraxOptions::GetLogFile() const { return PathValue(m_layers, &CLumidraxOptionRecord::logfile, true); }
CFSPath CLumidraxOptions::GetFontConfig() const {
  return PathValue(m_layers, &CLumidraxOptionRecord::fontconfig, true);
}
CFSPath CLumidraxOptions::GetFontInfo() const { return PathValue(m_layers, &CLumidraxOptionRecord::fontinfo, true); }
CFSPath CLumidraxOptions::GetFontEncodingsDir() const {
  return PathValue(m_layers, &CLumidraxOptionRecord::fontencodingsdir, true);
}
CFSPath CLumidraxOptions::GetOpDict() const { return PathValue(m_layers, &CLumidraxOptionRecord::opdict, true); }

CString CLumidraxOptions::GetOutputType() const { return TextValue(m_layers, &CLumidraxOptionRecord::outputtype); }

CString CLumidraxOptions::GetImageName() const {
  CString name = TextValue(m_layers, &CLumidraxOptionRecord::imagename);
  // An unsuitable name is not replaced from a weaker layer: the search has already ended with the
  // first text that is not empty, and the input document takes over.
  if (!name.IsEmpty() && !Lumidrax::HasFileNameChar(name)) return name;
  CString base;
  // Failure and an empty result are treated alike, so the name is never empty, even without an
  // input document.
  if (GetInputDoc().GetPartText(Ulvo::kPartBaseName, base).Failed() || base.IsEmpty()) base = "img";
  return base;
}

CString CLumidraxOptions::GetImageType() const {
  return WordValue(m_layers, &CLumidraxOptionRecord::imagetype, Lumidrax::kImageTypeWords);
}

// The layers keep numbers as text and they are read anew on each call. An empty field or a zero
// passes the question on, in the end to the built-in "12.0"; the final 0 is reached only if that
// layer was changed.
double CLumidraxOptions::GetPointSize() const {
  for (const CLumidraxOptionRecord& layer : m_layers) {
    double value = Ulvo::ReadLeadingDecimal(layer.pointsize);
    if (value > 0) return value;
  }
  return 0.0;
}

int32_t CLumidraxOptions::GetDPI() const {
  for (const CLumidraxOptionRecord& layer : m_layers) {
    int32_t value = Ulvo::ReadLeadingInteger(layer.dpi);
    if (value > 0) return value;
  }
  return 0;
}

bool CLumidraxOptions::GetScriptsAtSameHeight() const {
  return BoolValue(m_layers, &CLumidraxOptionRecord::scriptsatsameheight);
}

CString CLumidraxOptions::GetUseAntialias() const {
  return WordValue(m_layers, &CLumidraxOptionRecord::useantialias, Lumidrax::kAntialiasWords);
}

CString CLumidraxOptions::GetBackground() const { return ColorValue(m_layers, &CLumidraxOptionRecord::bg, true); }
CString CLumidraxOptions::GetForeground() const { return ColorValue(m_layers, &CLumidraxOptionRecord::fg, false); }

CString CLumidraxOptions::GetBreakWidth() const {
  CString width = TextValue(m_layers, &CLumidraxOptionRecord::breakwidth);
  // The built-in layer has the same width, so this fallback matters only when that layer's text
  // has been emptied. The two values should stay equal.
  return width.IsEmpty() ? CString("1024px") : width;
}

bool CLumidraxOptions::GetFontMetrics() const { return BoolValue(m_layers, &CLumidraxOptionRecord::fontmetrics); }
CString CLumidraxOptions::GetBaseFont() const { return TextValue(m_layers, &CLumidraxOptionRecord::basefont); }
bool CLumidraxOptions::GetAltText() const { return BoolValue(m_layers, &CLumidraxOptionRecord::alttext); }
bool CLumidraxOptions::GetAltImg() const { return BoolValue(m_layers, &CLumidraxOptionRecord::altimg); }
bool CLumidraxOptions::GetOverwrite() const { return BoolValue(m_layers, &CLumidraxOptionRecord::overwrite); }

// The pointer is taken from the layer's own text. Going through TextValue would return a temporary
// copy, and its characters would be gone when the caller reads them.
const char* CLumidraxOptions::GetSpeechRulesDir() const {
  const auto* layer = TextLayer(m_layers, &CLumidraxOptionRecord::speechrulesdir);
  return layer ? layer->speechrulesdir.GetText() : nullptr;
}
const char* CLumidraxOptions::GetSpeechLang() const {
  const auto* layer = TextLayer(m_layers, &CLumidraxOptionRecord::speechlang);
  return layer ? layer->speechlang.GetText() : nullptr;
}
const char* CLumidraxOptions::GetSpeechStyle() const {
  const auto* layer = TextLayer(m_layers, &CLumidraxOptionRecord::speechstyle);
  return layer ? layer->speechstyle.GetText() : nullptr;
}

int32_t CLumidraxOptions::GetTTS() const {
  // The test is against kNoTTS and not against 0, because 0 means that "none" was chosen and must
  // end the search.
  const auto* layer = FirstLayer(m_layers, [](const auto& l) { return l.tts != CLumidraxOptionRecord::kNoTTS; });
  return layer ? layer->tts : 0;
}

CString CLumidraxOptions::GetTTSName() const {
  switch (GetTTS()) {
    case 1: return "sapi4";
    case 2: return "sapi5";
    case 4: return "ssml";
    // Code 0 lands here, and so does a code outside the table of SetTTS.
    default: return "none";
  }
}

CString CLumidraxOptions::GetVerbosity() const {
  return WordValue(m_layers, &CLumidraxOptionRecord::verbosity, Lumidrax::kVerbosityWords);
}

// The word comes back in the case it was stored in, so the comparisons ignore case. "normal" and
// an empty answer both give 1. PrepareFonts reports to the log above 0, and PrepareFontsForElement
// asks for debug lines from 2 on.
double CLumidraxOptions::GetVerbosityLevel() const {
  CString verbosity = GetVerbosity();
  if (Ulvo::StrICmpAscii(verbosity, "mute") == 0) return 0.0;
  if (Ulvo::StrICmpAscii(verbosity, "debug") == 0) return 2.0;
  return 1.0;
}

int CLumidraxOptions::ClassifyColor(const char* text) {
  if (!text) return 0;
  // Tested before the parser, so the word gets 2 whatever the parser makes of it.
  if (IsTransparent(text)) return 2;
  return IsCSSColor(text) ? 1 : 0;
}

namespace {

// Exactly one of the two member pointers is set. DumpLayer looks at path first and otherwise uses
// text unchecked, so an entry with neither would dereference a null member pointer.
struct SDumpLine {
  const char* label;
  PathField path;
  TextField text;
};

// ORDER DUMP: the options as the debug log lists them; tts and opdict are left out.
constexpr SDumpLine kDumpLines[] = {
    {"inputdoc = ", &CLumidraxOptionRecord::inputdoc, nullptr},
    {"outputdoc = ", &CLumidraxOptionRecord::outputdoc, nullptr},
    {"imagefolder = ", &CLumidraxOptionRecord::imagefolder, nullptr},
    {"overwrite = ", nullptr, &CLumidraxOptionRecord::overwrite},
    {"altimg = ", nullptr, &CLumidraxOptionRecord::altimg},
    {"alttext = ", nullptr, &CLumidraxOptionRecord::alttext},
    {"speechrulesdir = ", nullptr, &CLumidraxOptionRecord::speechrulesdir},
    {"speechlang = ", nullptr, &CLumidraxOptionRecord::speechlang},
    {"speechstyle = ", nullptr, &CLumidraxOptionRecord::speechstyle},
    {"outputtype = ", nullptr, &CLumidraxOptionRecord::outputtype},
    {"imagename = ", nullptr, &CLumidraxOptionRecord::imagename},
    {"imagetype = ", nullptr, &CLumidraxOptionRecord::imagetype},
    {"pointsize = ", nullptr, &CLumidraxOptionRecord::pointsize},
    {"dpi = ", nullptr, &CLumidraxOptionRecord::dpi},
    {"scriptsatsameheight = ", nullptr, &CLumidraxOptionRecord::scriptsatsameheight},
    {"useantialias = ", nullptr, &CLumidraxOptionRecord::useantialias},
    {"background = ", nullptr, &CLumidraxOptionRecord::bg},
    {"foreground = ", nullptr, &CLumidraxOptionRecord::fg},
    {"breakwidth = ", nullptr, &CLumidraxOptionRecord::breakwidth},
    {"basefont = ", nullptr, &CLumidraxOptionRecord::basefont},
    {"fontmetrics = ", nullptr, &CLumidraxOptionRecord::fontmetrics},
    {"fontconfig = ", &CLumidraxOptionRecord::fontconfig, nullptr},
    {"fontinfo = ", &CLumidraxOptionRecord::fontinfo, nullptr},
    {"fontencodingsdir = ", &CLumidraxOptionRecord::fontencodingsdir, nullptr},
    {"logfile = ", &CLumidraxOptionRecord::logfile, nullptr},
    {"verbosity = ", nullptr, &CLumidraxOptionRecord::verbosity},
};

// Indexed by ELayer, so the order must match it. The array size is fixed by kLayerCount: a new
// layer without a header here would compile and leave a null pointer for DumpLayers to write.
constexpr const char* kLayerHeaders[CLumidraxOptions::kLayerCount] = {
    "*** User Entered ***", "*** User XML ***", "*** Default XML ***", "*** Built-in ***"};

}  // namespace

// Writes what the one layer holds, not the effective values, and refused words or numbers appear
// as they stand. An option the layer does not set still gets its line, with nothing after the
// label.
void CLumidraxOptions::DumpLayer(const CLumidraxOptionRecord& record, Ulvo::CStream& stream) {
  for (const SDumpLine& line : kDumpLines) {
    stream.WriteString(line.label);
    if (line.path) {
      const CFSPath& path = record.*line.path;
      if (path.IsSet()) stream.WriteString(path.GetTextAfterPrefix());
    } else {
      const CString& text = record.*line.text;
      stream.WriteString(text.GetText(), text.GetLength());
    }
    stream.WriteChar('\n');
  }
}

void CLumidraxOptions::DumpLayers(Ulvo::CStream& stream) const {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    stream.WriteChar('\n');
    stream.WriteString(kLayerHeaders[layer]);
    stream.WriteChar('\n');
    DumpLayer(m_layers[layer], stream);
  }
}

// The documents, the image name and the speech texts get no default, so their getters fall back on
// a derived name, an unset path or null. The words must belong to the option's word list, or
// WordValue would pass over them and find nothing.
void CLumidraxOptions::SetBuiltInDefaults() {
  CLumidraxOptionRecord& builtIn = m_layers[kBuiltIn];
  builtIn.outputtype = "mathml";
  builtIn.imagetype = "gif";
  builtIn.altimg = "True";
  builtIn.alttext = "False";
  builtIn.imagefolder = CFSPath("_images");
  builtIn.pointsize = "12.0";
  builtIn.dpi = "96";
  builtIn.scriptsatsameheight = "false";
  builtIn.useantialias = "automatic";
  builtIn.bg = "white";
  builtIn.fg = "black";
  builtIn.breakwidth = "1024px";
  builtIn.fontmetrics = "False";
  builtIn.basefont = "Times New Roman";
  builtIn.overwrite = "True";
  // These paths are set but empty: HasNativeText still rejects them, and PathValue hands them out
  // when no other layer has a path.
  for (PathField empty : {&CLumidraxOptionRecord::logfile, &CLumidraxOptionRecord::fontconfig,
                          &CLumidraxOptionRecord::fontinfo, &CLumidraxOptionRecord::fontencodingsdir,
                          &CLumidraxOptionRecord::opdict}) {
    builtIn.*empty = CFSPath("");
  }
  // Zero instead of kNoTTS makes the search in GetTTS end in this layer.
  builtIn.tts = 0;
  builtIn.verbosity = "normal";
}

// With "/docs/paper.html", the suffix "_1" and image type "png", both flags true give
// "/docs/paper_1.png". A relative "docs/paper.html" gives "paper_1.png", without its folder. When
// keepExtension is false, imageTypeExtension has no effect.
void CLumidraxOptions::MakeDerivedPath(CFSPath& path, CString suffix, bool keepExtension,
                                       bool imageTypeExtension) const {
  CString name;
  CString extension;
  CFSPath folder;
  (void)path.GetPartText(Ulvo::kPartBaseName, name);
  // Whether there was an extension is noted now, because `derived` is built from the parts alone
  // and no longer knows.
  bool hadExtension = path.GetExtension(extension).Succeeded();
  (void)path.GetPart(Ulvo::kPartFolder, folder);
  name += suffix;

  CFSPath derived;
  if (path.IsAbsolute()) {
    derived = folder;
    (void)derived.AppendComponent(name);
  } else {
    (void)derived.SetFromNative(name);
  }
  if (!keepExtension) {
    derived.SetExtension(nullptr);
  } else if (imageTypeExtension) {
    CString type = GetImageType();
    // Every type other than "eps" and "png" ends as "gif", the empty answer of GetImageType
    // included.
    derived.SetExtension(Ulvo::StrICmpAscii(type, "eps") == 0   ? "eps"
                         : Ulvo::StrICmpAscii(type, "png") == 0 ? "png"
                                                                : "gif");
  } else {
    derived.SetExtension(hadExtension ? extension.GetText() : "");
  }
  // The caller's path is replaced only at the end, after all its parts have been read.
  path = derived;
}
