// docprogram/LumidraxOptions.h: the document program's options: one record of values per source
// (command line, -readoptions file, per-user default file, built-in defaults) and the options
// object that walks the four layers, strongest first, to find each option's effective value.
// The setters write the command-line layer; the options files are read and written here too.
#pragma once

#include <cstdint>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {
class CHTMLElementNode;
class CStream;
}  // namespace Ulvo

/// One layer's values. Texts and paths are empty when the layer does not set the option.
struct CLumidraxOptionRecord {
  /// The text-to-speech code of a layer that has none.
  static constexpr int32_t kNoTTS = 7;

  Ulvo::CFSPath inputdoc;
  Ulvo::CFSPath outputdoc;
  Ulvo::CString outputtype;
  Ulvo::CFSPath imagefolder;
  Ulvo::CString imagename;
  Ulvo::CString imagetype;
  Ulvo::CString pointsize;
  Ulvo::CString dpi;
  Ulvo::CString scriptsatsameheight;
  Ulvo::CString useantialias;
  Ulvo::CString bg;
  Ulvo::CString fg;
  Ulvo::CString breakwidth;
  Ulvo::CFSPath logfile;
  Ulvo::CString fontmetrics;
  Ulvo::CString basefont;
  Ulvo::CFSPath fontconfig;
  Ulvo::CFSPath fontinfo;
  Ulvo::CFSPath fontencodingsdir;
  Ulvo::CFSPath opdict;
  Ulvo::CString alttext;
  Ulvo::CString altimg;
  Ulvo::CString speechrulesdir;
  Ulvo::CString speechlang;
  Ulvo::CString speechstyle;
  /// 0 none, 1 SAPI4, 2 SAPI5, 4 SSML.
  int32_t tts = kNoTTS;
  Ulvo::CString verbosity;
  Ulvo::CString overwrite;
};

class CLumidraxOptions {
 public:
  /// Layers in the order the getters visit them.
  enum ELayer : int { kUserEntered = 0, kUserXML = 1, kDefaultXML = 2, kBuiltIn = 3, kLayerCount = 4 };
  /// Layer numbers of ReadOptionsFile.
  enum EFileLayer : int { kReadIntoUserXML = 0, kReadIntoDefaultXML = 1 };

  /// The process's options object, built on first use (built-in defaults, then the per-user
  /// file UserAppDataDir/Corvanta/Lumidrax.xml). While that file is read, Get answers the object
  /// being built.
  static CLumidraxOptions& Get();
  /// Deletes the object; the next Get builds a new one.
  static void Destroy();

  CLumidraxOptions(const CLumidraxOptions&) = delete;
  CLumidraxOptions& operator=(const CLumidraxOptions&) = delete;

  const CLumidraxOptionRecord& GetLayer(int layer) const { return m_layers[layer]; }
  CLumidraxOptionRecord& GetLayer(int layer) { return m_layers[layer]; }

  // Effective values. Paths: a copy of the first layer's path whose native text is not empty.
  /// Unset when no layer has one.
  Ulvo::CFSPath GetInputDoc() const;
  /// Without a layer's value: the input document with "_out" before the extension of its file
  /// name (or appended); "_out" without an input document.
  Ulvo::CFSPath GetOutputDoc() const;
  /// GetOutputDoc as it would be with `input` for the input document.
  Ulvo::CFSPath GetOutputDocFor(const Ulvo::CFSPath& input) const;
  Ulvo::CFSPath GetImageFolder() const;
  Ulvo::CFSPath GetLogFile() const;
  Ulvo::CFSPath GetFontConfig() const;
  Ulvo::CFSPath GetFontInfo() const;
  Ulvo::CFSPath GetFontEncodingsDir() const;
  Ulvo::CFSPath GetOpDict() const;
  Ulvo::CString GetOutputType() const;
  /// A name holding a file-name character gives way to the input document's base name, or
  /// "img" without one.
  Ulvo::CString GetImageName() const;
  Ulvo::CString GetImageType() const;
  /// The first layer whose number is above 0; 0 when none.
  double GetPointSize() const;
  int32_t GetDPI() const;
  bool GetScriptsAtSameHeight() const;
  Ulvo::CString GetUseAntialias() const;
  /// A colour the CSS parser takes, or "transparent".
  Ulvo::CString GetBackground() const;
  /// A colour the CSS parser takes; "transparent" is passed over.
  Ulvo::CString GetForeground() const;
  /// "1024px" when no layer has a text.
  Ulvo::CString GetBreakWidth() const;
  bool GetFontMetrics() const;
  Ulvo::CString GetBaseFont() const;
  bool GetAltText() const;
  bool GetAltImg() const;
  bool GetOverwrite() const;
  /// The winning layer's characters, or null; valid until that layer changes.
  const char* GetSpeechRulesDir() const;
  const char* GetSpeechLang() const;
  const char* GetSpeechStyle() const;
  /// The first layer's code that is set; 0 when none.
  int32_t GetTTS() const;
  /// "none", "sapi4", "sapi5" or "ssml".
  Ulvo::CString GetTTSName() const;
  Ulvo::CString GetVerbosity() const;
  /// 0 mute, 2 debug, 1 otherwise.
  double GetVerbosityLevel() const;

  // Setters of the command-line layer; true when the value was taken. Path setters store the
  // path as given when its trimmed native text is not empty (the input document must exist, the
  // log must open), else the empty path.
  bool SetInputDoc(Ulvo::CFSPath path);
  bool SetOutputDoc(Ulvo::CFSPath path);
  bool SetImageFolder(Ulvo::CFSPath path);
  bool SetLogFile(Ulvo::CFSPath path);
  bool SetFontConfig(Ulvo::CFSPath path);
  bool SetFontInfo(Ulvo::CFSPath path);
  bool SetFontEncodingsDir(Ulvo::CFSPath path);
  bool SetOpDict(Ulvo::CFSPath path);
  /// Above 0 stored as "%6.2f"; 0 empties the field and answers true; below 0 (or not a finite
  /// number) empties it and answers false.
  bool SetPointSize(double value);
  /// 0 and above stored as "%d"; below 0 empties the field.
  bool SetDPI(int32_t value);
  /// "none", "sapi4", "sapi5", "ssml" in any case; anything else keeps the code.
  bool SetTTS(Ulvo::CString text);
  // Keyword setters: a value outside the option's words empties the field.
  bool SetOutputType(Ulvo::CString text);
  bool SetImageType(Ulvo::CString text);
  bool SetScriptsAtSameHeight(Ulvo::CString text);
  bool SetUseAntialias(Ulvo::CString text);
  bool SetVerbosity(Ulvo::CString text);
  // Flag setters store "True" or "False".
  bool SetFontMetrics(bool flag);
  bool SetAltImg(bool flag);
  bool SetAltText(bool flag);
  bool SetOverwrite(bool flag);
  // Text setters: true when the text is not empty.
  bool SetBaseFont(Ulvo::CString text);
  bool SetSpeechRulesDir(Ulvo::CString text);
  bool SetSpeechLang(Ulvo::CString text);
  bool SetSpeechStyle(Ulvo::CString text);
  /// A CSS colour or "transparent"; anything else empties the field.
  bool SetBackground(Ulvo::CString text);
  bool SetForeground(Ulvo::CString text);
  /// Keeps the text also when refusing it (empty, or holding a file-name character).
  bool SetImageName(Ulvo::CString text);
  /// At least two characters, the last not a digit; anything else empties the field.
  bool SetBreakWidth(Ulvo::CString text);

  /// 2 for "transparent", 1 for a colour the CSS parser takes, else 0.
  static int ClassifyColor(const char* text);

  /// One line "label = value" per option of the layer (paths as native text).
  static void DumpLayer(const CLumidraxOptionRecord& record, Ulvo::CStream& stream);
  /// Each layer behind a line feed and its header "*** User Entered ***" ...
  void DumpLayers(Ulvo::CStream& stream) const;

  /// Fills the built-in layer.
  void SetBuiltInDefaults();
  /// Replaces `path` by base name + suffix, in the same folder when it is absolute; the
  /// extension is dropped, set from the image type, or kept.
  void MakeDerivedPath(Ulvo::CFSPath& path, Ulvo::CString suffix, bool keepExtension, bool imageTypeExtension) const;

  /// Reads an options file into the User XML (0) or Default XML (1) layer, logging refused
  /// values. False for another layer number, a missing or unparsable file, or no "options" root,
  /// with why in `problem` when given (Ulvo::ParseOptionsFile).
  bool ReadOptionsFile(int layer, Ulvo::CFSPath path, Ulvo::CString* problem = nullptr);
  /// Takes only the log file (opened at once) and the first valid verbosity into the command-line
  /// layer; true when a verbosity was taken.
  bool PreReadOptionsFile(Ulvo::CFSPath path);
  /// Writes the effective values as one line "<options>...</options>", values escaped, through a
  /// temporary file; true when the file was written.
  bool SaveOptionsFile(Ulvo::CFSPath path) const;
  /// Appends <name>value</name> when the value is not empty.
  static void AddOptionElement(Ulvo::CHTMLElementNode& parent, const char* name, Ulvo::CString value);

 private:
  CLumidraxOptions();
  ~CLumidraxOptions();

  CLumidraxOptionRecord& UserEntered() { return m_layers[kUserEntered]; }
  bool SetPath(Ulvo::CFSPath CLumidraxOptionRecord::*field, Ulvo::CFSPath path);
  bool SetKeyword(Ulvo::CString CLumidraxOptionRecord::*field, Ulvo::CString text, const char* const* words);
  bool SetFlag(Ulvo::CString CLumidraxOptionRecord::*field, bool flag);
  bool SetText(Ulvo::CString CLumidraxOptionRecord::*field, Ulvo::CString text);
  bool SetColor(Ulvo::CString CLumidraxOptionRecord::*field, Ulvo::CString text);
  void ReadOptionElement(CLumidraxOptionRecord& layer, const Ulvo::CHTMLElementNode& element);

  CLumidraxOptionRecord m_layers[kLayerCount];
};
