// eqnprogram/OstrevelBase.h: COstrevelBase, the equation program's settings (each option's
// field with its built-in value, which an options file and then the command line overwrite),
// its speech preferences and its log: time-stamped lines on standard error or in a log file.
#pragma once

#include <cstdint>

#include "eqnprogram/OstrevelSpeechPreferences.h"
#include "framework/files/PreferenceManager.h"
#include "framework/text/BStr.h"
#include "framework/text/FileStream.h"
#include "framework/text/String.h"

class CEquationServer;

class COstrevelBase {
 public:
  COstrevelBase();
  virtual ~COstrevelBase();
  COstrevelBase(const COstrevelBase&) = delete;
  COstrevelBase& operator=(const COstrevelBase&) = delete;

  /// "<time stamp>  <text>" and a line feed on the log; nothing under mute or for a text that
  /// is empty or only white space. A log file is flushed after each line; one that fails a line
  /// is given up for standard error, which gets that line and every later one.
  virtual void LogLine(const char16_t* text);
  /// LogLine of a narrow (UTF-8) text.
  virtual void LogText(const char* text);
  /// Every status entry of the server, each with the prefix of its code and a line feed, as one
  /// log entry; nothing when there are none.
  void LogStatusMessages(const CEquationServer& server);

  /// 0 for "mute", 2 for "debug", 1 for any other text (ASCII case ignored).
  int GetVerbosityLevel() const;
  /// The groups "User" and then "Default", in lookup order.
  Ulvo::CPreferenceManager& GetSpeechPreferences() { return m_speechPreferences; }
  bool IsLogFileOpen() const { return m_logStream == &m_logFile; }

 protected:
  /// Sends the log to `stream` (standard error or the log file); a crash line follows it.
  void SetLogStream(Ulvo::CStream* stream);

  Ulvo::CStream* m_logStream;
  Ulvo::CFileStream m_logFile;
  Ulvo::CString m_logFilePath;  // as it was opened
  bool m_logWriteReported = false;
  bool m_logOpenFailed = false;
  Ulvo::CString m_verbosity{"normal"};
  Ulvo::CBStr m_mathML;
  Ulvo::CString m_imageName{"img"};
  Ulvo::CString m_imageFolder;
  Ulvo::CString m_foreground{"black"};
  Ulvo::CString m_background{"white"};
  Ulvo::CString m_logFileName;
  Ulvo::CString m_fontConfig;
  Ulvo::CString m_fontInfo;
  Ulvo::CString m_fontEncodingsDir;
  Ulvo::CString m_baseFont{"Times New Roman"};
  Ulvo::CString m_readOptions;
  Ulvo::CString m_saveOptions;
  Ulvo::CString m_opDict;
  Ulvo::CString m_antialias{"false"};
  int32_t m_dpi = 96;
  Ulvo::CString m_breakWidth{"1024px"};
  double m_pointSize = 12.0;
  int32_t m_imageTypeCode = 0;  ///< 0 gif, 1 eps, 2 png
  Ulvo::CString m_imageType{"gif"};
  Ulvo::CString m_tts{"None"};
  COstrevelSpeechPreferenceManager m_speechPreferences;
};

/// The speech settings' code of a -tts value: "None" 0, "SAPI4" 1, "SAPI5" 2, "SSML" 4, ASCII
/// case ignored; false for any other name, with `kind` unchanged.
bool ReadTTSKind(const char* name, int32_t& kind);
