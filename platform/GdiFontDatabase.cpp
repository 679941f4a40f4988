// platform/GdiFontDatabase.cpp: the installed faces over fontconfig, grouped into GDI
// families, and EnumFontFamiliesExA over them. fontconfig names the files and answers the
// font mapper's substitutions; each face is described once from its own headers
// (GdiFontScan.cpp) and kept until ResetFontDatabase. A program may name a configuration of its
// own to stand in for the system's, whose dozens of files take most of a cold start to read.

#include "platform/internal/FontFaces.h"
#include "platform/internal/FontFaceCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <map>
#include <string>
#include <tuple>

#include "platform/internal/AsciiCase.h"

#if defined(__SANITIZE_ADDRESS__)
#define ULVO_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ULVO_LEAKS_CHECKED 1
#endif
#endif

namespace Platform::Gdi {
namespace {

class CFontDatabase {
 public:
  // The configuration is left to the process's end: the system drops its mapped cache files at
  // once then, while unmapping them one by one costs milliseconds of every run. A leak checker
  // would take it for a leak.
  ~CFontDatabase() {
    (void)m_faceCache.Save();
#if ULVO_LEAKS_CHECKED
    if (m_config) FcConfigDestroy(m_config);
#endif
  }

  void Reset() {
    (void)m_faceCache.Save();
    m_faceCache = CFontFaceCache(CFontFaceCache::DefaultPath());
    if (m_config) FcConfigDestroy(m_config);
    m_config = nullptr;
    m_faces.clear();
    m_all.clear();
    m_named.clear();
    m_substituted.clear();
    m_familyNames.clear();
    m_familyNamesTaken = false;
    m_allListed = false;
  }

  FcConfig* Config() {
    if (!m_config) m_config = LoadConfig();
    return m_config;
  }

  void SetOwnConfigFile(const char* path) {
    m_ownConfigFile = path ? path : "";
    Reset();
  }

  const std::vector<std::shared_ptr<const SFamily>>& All() {
    if (!m_allListed) {
      FcPattern* pattern = FcPatternCreate();
      m_all = Group(List(pattern));
      FcPatternDestroy(pattern);
      m_allListed = true;
    }
    return m_all;
  }

  std::vector<std::shared_ptr<const SFamily>> Named(std::string_view name) {
    std::vector<std::shared_ptr<const SFamily>> out;
    bool maybeCut = name.size() == LF_FACESIZE - 1;
    auto matches = [&](const SFamily& f) {
      return EqualsNoCase(f.name, name) || (maybeCut && f.name.size() > name.size() && EqualsNoCase(f.name.substr(0, name.size()), name));
    };
    if (m_allListed || maybeCut) {
      for (const auto& f : All())
        if (matches(*f)) out.push_back(f);
      return out;
    }
    std::string key = FoldedAscii(name);
    auto known = m_named.find(key);
    if (known != m_named.end()) return known->second;
    // fontconfig knows every family name a face carries, so its list finds the faces of the
    // name without reading all the others.
    std::string text(name);
    for (auto& f : Group(ListFamily(text)))
      if (matches(*f)) out.push_back(std::move(f));
    m_named.emplace(std::move(key), out);
    return out;
  }

  std::shared_ptr<const SFamily> Substitute(const LOGFONTA& font) {
    FcConfig* config = Config();
    if (!config) return nullptr;
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, font.lfFaceName, LF_FACESIZE);
    const char* generic = nullptr;
    if ((font.lfPitchAndFamily & 3) == FIXED_PITCH) generic = "monospace";
    switch (font.lfPitchAndFamily & 0xF0) {
      case FF_ROMAN: generic = "serif"; break;
      case FF_SWISS: generic = "sans-serif"; break;
      case FF_MODERN: generic = "monospace"; break;
      case FF_SCRIPT: generic = "cursive"; break;
      case FF_DECORATIVE: generic = "fantasy"; break;
      default: break;
    }
    int weight = FcWeightFromOpenType(RequestedWeight(font));
    int slant = font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    // fontconfig's match weighs every installed face; the request has only these parts, and
    // the stock fonts and a document's fonts ask the same again and again.
    SubstituteKey key(name, generic ? generic : "", weight, slant);
    auto known = m_substituted.find(key);
    if (known != m_substituted.end()) return known->second;
    FcPattern* pattern = FcPatternCreate();
    if (name[0]) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    if (generic) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, slant);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    std::shared_ptr<const SFamily> family;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      family = FamilyOfMatch(match);
      FcPatternDestroy(match);
    }
    if (!family) {
      // The best match was no face we can use (a bitmap font): take the best one that is.
      if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont && !family; ++i) family = FamilyOfMatch(sorted->fonts[i]);
        FcFontSetDestroy(sorted);
      }
    }
    FcPatternDestroy(pattern);
    m_substituted.emplace(std::move(key), family);
    return family;
  }

 private:
  using FaceKey = std::pair<std::string, int>;
  struct SFamilyName {
    FcPattern* font;
    const FcChar8* name;
  };
  using SubstituteKey = std::tuple<std::string, std::string, int, int>;

  // FONTCONFIG_FILE is the user's own choice and outranks the program's. A configuration that
  // does not load, or that finds no font, leaves the system's in charge.
  FcConfig* LoadConfig() const {
    const char* chosen = std::getenv("FONTCONFIG_FILE");
    if (!m_ownConfigFile.empty() && !(chosen && *chosen)) {
      if (FcConfig* config = FcConfigCreate()) {
        const auto* file = reinterpret_cast<const FcChar8*>(m_ownConfigFile.c_str());
        if (FcConfigParseAndLoad(config, file, FcTrue) && FcConfigBuildFonts(config)) {
          FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
          if (fonts && fonts->nfont > 0) return config;
        }
        FcConfigDestroy(config);
      }
    }
    return FcInitLoadConfigAndFonts();
  }

  std::shared_ptr<const SFaceInfo> Face(FcPattern* p) {
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    int index = 0;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    if (index < 0 || (index >> 16) != 0) return nullptr;  // named instances of variable fonts
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) return nullptr;
    std::string kind(reinterpret_cast<const char*>(format));
    bool type1 = kind == "Type 1";
    if (!type1 && kind != "TrueType" && kind != "CFF") return nullptr;
    FaceKey key(reinterpret_cast<const char*>(file), index);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) return found->second;
    std::shared_ptr<const SFaceInfo> result = m_faceCache.Describe(key.first, index, type1);
    m_faces.emplace(std::move(key), result);
    return result;
  }

  std::vector<std::shared_ptr<const SFaceInfo>> List(FcPattern* pattern) {
    std::vector<std::shared_ptr<const SFaceInfo>> out;
    FcConfig* config = Config();
    if (!config) return out;
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    if (!set) return out;
    for (int i = 0; i < set->nfont; ++i)
      if (auto face = Face(set->fonts[i])) out.push_back(std::move(face));
    FcFontSetDestroy(set);
    return out;
  }

  // The faces fontconfig names the family by. A set-up asks for a score of names, and each of
  // fontconfig's own lists copies every font it finds: the configuration's own font sets are
  // walked instead. Blanks are ignored as well as case, so that these are never fewer than
  // fontconfig's list by name would give; the caller keeps those whose own family name is the
  // one asked for.
  std::vector<std::shared_ptr<const SFaceInfo>> ListFamily(const std::string& name) {
    std::vector<std::shared_ptr<const SFaceInfo>> out;
    const auto* wanted = reinterpret_cast<const FcChar8*>(name.c_str());
    FcPattern* last = nullptr;
    for (const SFamilyName& f : FamilyNames()) {
      if (f.font == last || !SameFamilyName(f.name, wanted)) continue;
      last = f.font;  // a face with two matching names is listed once
      if (auto face = Face(f.font)) out.push_back(std::move(face));
    }
    return out;
  }

  // Every family name of every font of the configuration, taken once: the strings stay the
  // configuration's own, in the order of its fonts.
  const std::vector<SFamilyName>& FamilyNames() {
    FcConfig* config = Config();
    if (!m_familyNamesTaken && config) {
      m_familyNamesTaken = true;
      for (FcSetName which : {FcSetSystem, FcSetApplication}) {
        FcFontSet* set = FcConfigGetFonts(config, which);
        for (int i = 0; set && i < set->nfont; ++i) {
          FcChar8* family = nullptr;
          for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            m_familyNames.push_back({set->fonts[i], family});
        }
      }
    }
    return m_familyNames;
  }

  static bool SameFamilyName(const FcChar8* a, const FcChar8* b) {
    for (;;) {
      while (*a == ' ') ++a;
      while (*b == ' ') ++b;
      if (*a >= 0x80 || *b >= 0x80) return FcStrCmpIgnoreCase(WithoutBlanks(a).data(), WithoutBlanks(b).data()) == 0;
      if (FoldAscii(static_cast<char>(*a)) != FoldAscii(static_cast<char>(*b))) return false;
      if (*a == 0) return true;
      ++a;
      ++b;
    }
  }

  static std::vector<FcChar8> WithoutBlanks(const FcChar8* text) {
    std::vector<FcChar8> out;
    for (const FcChar8* c = text; *c; ++c)
      if (*c != ' ') out.push_back(*c);
    out.push_back(0);
    return out;
  }

  static std::vector<std::shared_ptr<const SFamily>> Group(const std::vector<std::shared_ptr<const SFaceInfo>>& faces) {
    std::map<std::pair<std::string, bool>, std::shared_ptr<SFamily>> groups;
    for (const auto& face : faces) {
      auto& family = groups[{FoldedAscii(face->family), !face->sfnt}];
      if (!family) {
        family = std::make_shared<SFamily>();
        family->name = face->family;
        family->type1 = !face->sfnt;
      }
      // One face per file: fontconfig may list a file again under another configured folder.
      bool seen = std::any_of(family->faces.begin(), family->faces.end(), [&](const auto& f) {
        return f->file == face->file && f->index == face->index;
      });
      if (!seen) family->faces.push_back(face);
    }
    std::vector<std::shared_ptr<const SFamily>> out;
    for (auto& [key, family] : groups) {
      std::sort(family->faces.begin(), family->faces.end(), [](const auto& a, const auto& b) {
        if (a->weight != b->weight) return a->weight < b->weight;
        if (a->italic != b->italic) return b->italic;
        if (a->fullName != b->fullName) return a->fullName < b->fullName;
        return a->file < b->file;
      });
      out.push_back(family);
    }
    return out;
  }

  std::shared_ptr<const SFamily> FamilyOfMatch(FcPattern* match) {
    auto face = Face(match);
    if (!face) return nullptr;
    for (auto& family : Named(face->family))
      if (family->type1 == !face->sfnt) return family;
    return nullptr;
  }

  FcConfig* m_config = nullptr;
  std::string m_ownConfigFile;
  CFontFaceCache m_faceCache{CFontFaceCache::DefaultPath()};
  std::map<FaceKey, std::shared_ptr<const SFaceInfo>> m_faces;
  std::vector<std::shared_ptr<const SFamily>> m_all;
  std::map<std::string, std::vector<std::shared_ptr<const SFamily>>> m_named;
  std::map<SubstituteKey, std::shared_ptr<const SFamily>> m_substituted;
  std::vector<SFamilyName> m_familyNames;
  bool m_familyNamesTaken = false;
  bool m_allListed = false;
};

CFontDatabase& Database() {
  static CFontDatabase database;
  return database;
}

struct SCharsetBit {
  int bit;
  BYTE charset;
  const char* script;
};

// ORDER: code-page bit order, which is the enumeration order; the symbol set comes last.
constexpr SCharsetBit kCharsetBits[] = {
    {0, ANSI_CHARSET, "Western"},        {1, EASTEUROPE_CHARSET, "Central European"},
    {2, RUSSIAN_CHARSET, "Cyrillic"},    {3, GREEK_CHARSET, "Greek"},
    {4, TURKISH_CHARSET, "Turkish"},     {5, HEBREW_CHARSET, "Hebrew"},
    {6, ARABIC_CHARSET, "Arabic"},       {7, BALTIC_CHARSET, "Baltic"},
    {8, VIETNAMESE_CHARSET, "Vietnamese"}, {16, THAI_CHARSET, "Thai"},
    {17, SHIFTJIS_CHARSET, "Japanese"},  {18, GB2312_CHARSET, "CHINESE_GB2312"},
    {19, HANGUL_CHARSET, "Hangul"},      {20, CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {21, JOHAB_CHARSET, "Johab"},        {31, SYMBOL_CHARSET, "Symbol"},
};

const char* ScriptName(BYTE charset) {
  for (const SCharsetBit& c : kCharsetBits)
    if (c.charset == charset) return c.script;
  return "";
}

void CopyCut(CHAR* to, size_t size, const std::string& from) {
  size_t n = std::min(from.size(), size - 1);
  std::memcpy(to, from.data(), n);
  to[n] = 0;
}

}  // namespace

const std::shared_ptr<const SFaceInfo>& SFamily::ClosestStyle(LONG weight, bool italic) const {
  auto cost = [&](const SFaceInfo& f) { return (f.italic != italic ? 10000 : 0) + std::abs(f.weight - weight); };
  const std::shared_ptr<const SFaceInfo>* best = &faces.front();
  for (const auto& f : faces)
    if (cost(*f) < cost(**best)) best = &f;
  return *best;
}

const std::vector<std::shared_ptr<const SFamily>>& AllFamilies() { return Database().All(); }

std::vector<std::shared_ptr<const SFamily>> FamiliesNamed(const char* name) {
  return Database().Named(std::string_view(name, strnlen(name, LF_FACESIZE)));
}

std::shared_ptr<const SFamily> SubstituteFamily(const LOGFONTA& font) { return Database().Substitute(font); }

void ComputeTextMetrics(const SFaceInfo& face, int ppem, double xScale, TEXTMETRICA& out) {
  double scale = static_cast<double>(ppem) / face.unitsPerEm;
  out = TEXTMETRICA{};
  out.tmAscent = static_cast<LONG>(std::lround(face.ascent * scale));
  out.tmDescent = static_cast<LONG>(std::lround(face.descent * scale));
  out.tmHeight = out.tmAscent + out.tmDescent;
  out.tmInternalLeading = out.tmHeight - ppem;
  out.tmExternalLeading = static_cast<LONG>(std::lround(face.externalLeading * scale));
  out.tmAveCharWidth = static_cast<LONG>(std::lround(face.avgWidth * scale * xScale));
  out.tmMaxCharWidth = static_cast<LONG>(std::lround(face.maxWidth * scale * xScale));
  out.tmWeight = face.weight;
  out.tmDigitizedAspectX = 96;
  out.tmDigitizedAspectY = 96;
  out.tmFirstChar = 0x1E;
  out.tmLastChar = 0xFF;
  out.tmDefaultChar = 0x1F;
  out.tmBreakChar = 0x20;
  out.tmItalic = face.italic ? 1 : 0;
  bool fixed = (face.pitchAndFamily & 3) == FIXED_PITCH;
  out.tmPitchAndFamily = static_cast<BYTE>((face.pitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                           (face.sfnt ? TMPF_TRUETYPE : TMPF_DEVICE));
  out.tmCharSet = face.symbolEncoded ? SYMBOL_CHARSET : ANSI_CHARSET;
}

std::vector<BYTE> FaceCharsets(const SFaceInfo& face) {
  std::vector<BYTE> out;
  for (const SCharsetBit& c : kCharsetBits)
    if (face.codePages & (1u << c.bit)) out.push_back(c.charset);
  return out;
}

}  // namespace Platform::Gdi

using namespace Platform::Gdi;

int EnumFontFamiliesExA(HDC, const LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD) {
  if (!font || !callback) return 0;
  bool allFamilies = font->lfFaceName[0] == 0;
  std::vector<std::shared_ptr<const SFamily>> families = allFamilies ? AllFamilies() : FamiliesNamed(font->lfFaceName);
  int last = 1;
  for (const auto& family : families) {
    std::vector<const SFaceInfo*> faces;
    if (allFamilies) faces.push_back(&family->Representative());
    else
      for (const auto& f : family->faces) faces.push_back(f.get());
    for (const SFaceInfo* face : faces) {
      TEXTMETRICA tm;
      ComputeTextMetrics(*face, face->unitsPerEm, 1.0, tm);
      for (BYTE charset : FaceCharsets(*face)) {
        if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != charset) continue;
        ENUMLOGFONTEXA elf{};
        LOGFONTA& lf = elf.elfLogFont;
        lf.lfHeight = tm.tmHeight;
        lf.lfWidth = tm.tmAveCharWidth;
        lf.lfWeight = face->weight;
        lf.lfItalic = face->italic ? 1 : 0;
        lf.lfCharSet = charset;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = face->pitchAndFamily;
        CopyCut(lf.lfFaceName, LF_FACESIZE, family->name);
        CopyCut(elf.elfFullName, LF_FULLFACESIZE, face->fullName);
        CopyCut(elf.elfStyle, LF_FACESIZE, face->style);
        CopyCut(elf.elfScript, LF_FACESIZE, ScriptName(charset));
        elf.elfFamilyName = family->name.c_str();

        NEWTEXTMETRICEXA ntm{};
        static_cast<TEXTMETRICA&>(ntm.ntmTm) = tm;
        ntm.ntmTm.tmCharSet = charset;
        DWORD flags = 0;
        if (face->italic) flags |= NTM_ITALIC;
        if (face->weight >= 600) flags |= NTM_BOLD;
        if (!face->italic && face->weight < 600) flags |= NTM_REGULAR;
        if (face->sfnt && face->hasCff) flags |= NTM_PS_OPENTYPE;
        if (face->sfnt && face->hasGlyf && face->hasDsig) flags |= NTM_TT_OPENTYPE;
        if (face->hasDsig) flags |= NTM_DSIG;
        if (!face->sfnt) flags |= NTM_TYPE1;
        ntm.ntmTm.ntmFlags = flags;
        ntm.ntmTm.ntmSizeEM = static_cast<UINT>(face->unitsPerEm);
        ntm.ntmTm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
        ntm.ntmTm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
        ntm.ntmFontSig.fsCsb[0] = face->codePages;
        last = callback(&elf, &ntm, face->sfnt ? TRUETYPE_FONTTYPE : 0, data);
        if (last == 0) return 0;
      }
    }
  }
  return last;
}

void Platform::ResetFontDatabase() { Database().Reset(); }

void Platform::UseOwnFontConfiguration(const char* path) { Database().SetOwnConfigFile(path); }
