// docprogram/DocumentLoop.cpp: one document run: read the input document (as XML, else as
// lenient HTML), hand each math element to the per-element step, report, write the output
// document through a temporary file and count the elements.

#include "docprogram/LumidraxProcessor.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxUsageStats.h"
#include "docprogram/internal/Messages.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNodeAllocator.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/FileStream.h"
#include "framework/text/PlainFormat.h"
#include "framework/files/HTMLNode.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/WholeFile.h"
#include "framework/text/StringStream.h"
#include "framework/text/StringUtils.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/SystemFontList.h"
#include "renderer/equation/RendererClient.h"
#include "renderer/equation/Supersampling.h"
#include "renderer/opdict/OpDictFile.h"
#include "speech/program/SpeechSetup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

/// Hands every math element (any prefix, any case) to the per-element step, or to the mending
/// of what the output document keeps of it, and keeps the walk out of it, so that a math element
/// inside another is converted only with the outer one.
class MathVisitor : public Ulvo::CHTMLNode::CVisitor {
 public:
  enum EStep { kConvert, kMend };
  MathVisitor(const Ulvo::CHTMLDocumentNode& document, bool readAsXML, EStep step)
      : m_document(document), m_readAsXML(readAsXML), m_step(step) {}
  bool VisitElement(Ulvo::CHTMLElementNode& element, Ulvo::CHTMLNode*& next) override;

 private:
  void Convert(Ulvo::CHTMLElementNode& element) const;

  const Ulvo::CHTMLDocumentNode& m_document;
  const bool m_readAsXML;
  const EStep m_step;
};

// Elements whose content a browser takes as text, whatever it looks like: math there is part of
// a script's string, a style sheet, a title or a form's text, and a converted one would break it.
constexpr const char* kTextContentNames[] = {"script", "style", "title", "textarea"};

bool HoldsZeroByte(const Ulvo::CHTMLNode& node) {
  for (const Ulvo::CHTMLNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (const Ulvo::CHTMLTextNode* textNode = child->AsText()) {
      if (textNode->GetView().find('\0') == std::string_view::npos) continue;
      // Kept markup: a zero byte in its character data, not in a tag.
      if (!textNode->HoldsMarkup()) return true;
      Ulvo::CTemporaryNodeScope temporary;
      const std::unique_ptr<Ulvo::CHTMLDocumentNode> nodes = textNode->ParseMarkup();
      if (!nodes || HoldsZeroByte(*nodes)) return true;
    } else if (HoldsZeroByte(*child)) {
      return true;
    }
  }
  return false;
}

// A reference the document itself does not resolve (an XML page with no DTD and "&ne;") as the
// character the MathML reader takes it for, U+FFFD for a name it does not know, so that the
// written document parses wherever it is read.
void ResolveReferences(std::string_view text, const Ulvo::CDocumentEntities& entities, std::string& out) {
  size_t from = 0;
  for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
    const size_t semicolon = text.find(';', amp + 1);
    if (semicolon == std::string_view::npos) break;
    const std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
    const bool isName = !name.empty() && name.size() < 64 && name[0] != '#' &&
                        std::all_of(name.begin(), name.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '.' || c == '-' || c == '_' || c == ':';
                        });
    if (!isName || entities.ResolvesReference(name)) continue;
    const char16_t code = Ulvo::LookupEntityName(std::string(name).c_str());
    char reference[16];
    const int length = std::snprintf(reference, sizeof reference, "&#x%X;", code != 0 ? unsigned{code} : 0xFFFDu);
    out.append(text.substr(from, amp - from));
    out.append(reference, static_cast<size_t>(length));
    from = semicolon + 1;
  }
  if (from > 0) out.append(text.substr(from));
}

// What the output document keeps of a math element must parse as XML where the input did: no
// zero byte, and no reference to an entity the document does not declare (`entities` null for a
// document read as HTML, whose readers know the names).
void MendForOutput(Ulvo::CHTMLElementNode& element, const Ulvo::CDocumentEntities* entities) {
  class CMender : public Ulvo::CHTMLNode::CVisitor {
   public:
    explicit CMender(const Ulvo::CDocumentEntities* entities) : m_entities(entities) {}
    bool VisitElement(Ulvo::CHTMLElementNode& inner, Ulvo::CHTMLNode*&) override {
      const std::string raw = inner.GetRawAttributeText();
      m_mended.clear();
      if (m_entities) ResolveReferences(raw, *m_entities, m_mended);
      if (m_mended.empty() && raw.find('\0') == std::string::npos) return true;
      if (m_mended.empty()) m_mended = raw;
      std::erase(m_mended, '\0');
      inner.SetRawAttributes(m_mended);
      return true;
    }
    void VisitText(Ulvo::CHTMLTextNode& text, Ulvo::CHTMLNode*&) override {
      m_mended.clear();
      if (m_entities) ResolveReferences(text.GetView(), *m_entities, m_mended);
      if (m_mended.empty() && text.GetView().find('\0') == std::string_view::npos) return;
      // Kept markup is mended as its nodes are, tag names and all but the character data's
      // zero bytes left alone; all of it when it no longer parses.
      if (text.HoldsMarkup()) {
        std::unique_ptr<Ulvo::CHTMLDocumentNode> nodes;
        {
          Ulvo::CTemporaryNodeScope temporary;
          nodes = text.ParseMarkup();
          CMender inner(m_entities);
          if (nodes) (void)nodes->Accept(inner);
        }
        if (nodes) {
          text.SetMarkup(*nodes);
          return;
        }
      }
      if (m_mended.empty()) m_mended.assign(text.GetView());
      std::erase(m_mended, '\0');
      text.SetText(m_mended);
    }

   private:
    const Ulvo::CDocumentEntities* m_entities;
    std::string m_mended;
  } mender(entities);
  (void)element.Accept(mender);
}

bool MathVisitor::VisitElement(Ulvo::CHTMLElementNode& element, Ulvo::CHTMLNode*&) {
  if (!element.NameMatches("math", true)) {
    for (const char* name : kTextContentNames)
      if (element.NameMatches(name, true)) return false;
    return true;
  }
  // A stray end tag is no element.
  if (element.GetElementKind() == Ulvo::CHTMLElementNode::kEndOnly) return false;
  if (m_step == kMend) MendForOutput(element, m_readAsXML ? &CLumidraxProcessor::Get().GetEntities() : nullptr);
  else Convert(element);
  return false;
}

void MathVisitor::Convert(Ulvo::CHTMLElementNode& element) const {
  Ulvo::CString text;
  // A zero byte, which no XML text holds, is left out, as the equation program leaves it out of
  // a MathML file; written into the text, it would cut it or stand as a blank.
  const bool zeroByte = HoldsZeroByte(element);
  if (zeroByte && m_readAsXML && element.IsNormalized()) {
    std::string markup = element.ToText();
    std::erase(markup, '\0');
    text = Ulvo::CString(std::string_view(markup));
  } else if (m_readAsXML && element.IsNormalized()) {
    // Nothing for the copy below to mend: it would only cost a reading and a writing.
    Ulvo::CStringStream stream(text, Ulvo::CStream::kTranslateLineEnds);
    element.Write(stream);
  } else {
    // The MathML reader takes XML: an HTML math element's bare and unquoted attributes are
    // given values and quotes in a copy read from its text, and the document keeps them as
    // written. (Clones leave attributes behind.) The copy is gone before the element gets its
    // new attributes, which stay for the whole document.
    Ulvo::CTemporaryNodeScope temporary;
    Ulvo::CHTMLDocumentNode copy;
    std::string markup = element.ToText();
    if (zeroByte) std::erase(markup, '\0');
    const bool copied = copy.ParseMemory(Ulvo::kParseHTML, markup).Succeeded();
    if (copied) copy.Normalize();
    Ulvo::CStringStream stream(text, Ulvo::CStream::kTranslateLineEnds);
    if (copied) copy.Write(stream);
    else element.Write(stream);
  }
  // The walk has taken the next sibling already, so the step may replace the element.
  if (!text.IsEmpty())
    CLumidraxProcessor::Get().ConvertMathElement(std::move(text), element, m_document.GetLine(element),
                                                  m_document.GetColumn(element), zeroByte);
}

// Why the markup reader gave up on a document, in words, with the line where it did; the
// status's name for a status without words.
Ulvo::CString MarkupFailureReason(Ulvo::RStatus status, int32_t line) {
  const char* what = status == Ulvo::E_BadSyntax               ? "an end tag that is not of the form </name>"
                     : status == Ulvo::E_HTMLUnexpectedEndTag ? "an end tag that closes no open element"
                     : status == Ulvo::E_Alloc || status == Ulvo::E_Memory ? "not enough memory to hold it"
                                                                          : nullptr;
  if (!what) return Ulvo::GetStatusText(status);
  Ulvo::CString reason(what);
  if (line > 0 && status != Ulvo::E_Alloc && status != Ulvo::E_Memory) {
    reason.Append(" on line ");
    reason.Append(Ulvo::FormatInteger(line));
  }
  return reason;
}

// The document as XML, else as lenient HTML, from one reading of the file, whose bytes are
// kept in `bytes`; null with the last status when neither parse succeeds (and the reason when
// the file could not even be opened). `readAsXML` tells which parse it was.
std::unique_ptr<Ulvo::CHTMLDocumentNode> ParseDocument(const Ulvo::CFSPath& path, std::string& bytes,
                                                       Ulvo::RStatus& status, std::string& encoding,
                                                       Ulvo::CString& reason, bool& readAsXML) {
  // A file that cannot be opened as a regular file, or read, is no document in either form.
  Ulvo::CFileStream probe;
  if ((status = probe.Open(path, Ulvo::CFileStream::kOpenExisting | Ulvo::CStream::kReadOnly)).Failed()) {
    reason = Ulvo::ReadOpenFailureReason(path, status, probe.GetSystemError());
    return nullptr;
  }
  probe.Close();
  // A fresh node for each try: a failed parse may leave completed nodes behind. The lines of
  // the math elements are kept for the messages that name them.
  auto document = std::make_unique<Ulvo::CHTMLDocumentNode>();
  document->NoteLinesOf("math");
  // What is read of a math element is its text: it costs that, not a node for each element in it.
  document->KeepMarkupOf("math");
  status = document->ParseFile(Ulvo::kParseXML, path, 0, &bytes);
  readAsXML = status.Succeeded();
  if (readAsXML) return document;
  if (status != Ulvo::E_HTMLUnknownEncoding && status != Ulvo::E_Read && status != Ulvo::E_TooMuchData) {
    document = std::make_unique<Ulvo::CHTMLDocumentNode>();
    document->NoteLinesOf("math");
    document->KeepMarkupOf("math");
    status = document->ParseDocumentBytes(Ulvo::kParseHTML, bytes);
    if (status.Succeeded()) return document;
    reason = MarkupFailureReason(status, document->GetFailedLine());
  }
  encoding = document->GetFileForm().declaredEncoding;
  return nullptr;
}

// An element still open at the end holds everything after it, so it is the last top-level node.
bool EndsWithOpenElement(const Ulvo::CHTMLDocumentNode& document) {
  const Ulvo::CHTMLNode* last = document.GetLastChild();
  const Ulvo::CHTMLElementNode* element = last ? last->AsElement() : nullptr;
  if (!element) return false;
  const int kind = element->GetElementKind();
  return kind == Ulvo::CHTMLElementNode::kUnclosed || kind == Ulvo::CHTMLElementNode::kCutOff;
}

// A document whose tree writes its file's bytes back as they are: UTF-8 without a mark, LF line
// ends, nothing the reader drops or spells otherwise (a tag cut off, "</p >").
bool WritesBackAsRead(const Ulvo::CHTMLDocumentNode& document, std::string_view bytes) {
  const Ulvo::CHTMLDocumentNode::SFileForm& form = document.GetFileForm();
  return form.encoding == Ulvo::CStream::kAnsi && form.byteEncoding == Ulvo::kDocUtf8 &&
         (form.lineEnd < 0 || form.lineEnd == Ulvo::CStream::kLf) && document.WritesAs(bytes);
}

// The bytes as they were read, through the same replacing write as a converted document.
Ulvo::RStatus WriteUnchanged(const Ulvo::CFSPath& output, std::string& bytes) {
  Ulvo::CHTMLDocumentNode copy;
  copy.InsertChild(Ulvo::CHTMLTextNode::Create(bytes));
  std::string().swap(bytes);
  Ulvo::CHTMLDocumentNode::SFileForm form;
  form.lineEnd = Ulvo::CStream::kLf;
  copy.SetFileForm(form);
  return copy.WriteFile(output);
}

// The largest resolution at which an em of the point size still fits the side of a bitmap, as
// the image is drawn (supersampled or not); 0 for EPS, which has no such bound.
int64_t LargestImageResolution(const CLumidraxOptions& options) {
  const double points = options.GetPointSize();
  if (Ulvo::StrICmpAscii(options.GetImageType().GetText(), "eps") == 0 || !(points > 0)) return 0;
  int32_t factor = 1;
  (void)DecideSupersampling(AntialiasFlagsFromText(options.GetUseAntialias().GetText()), points, options.GetDPI(),
                            factor);
  const double largest = static_cast<double>(kMaxBitmapSide) * 72.0 / (points * factor);
  // A point size near 0 puts it past any dpi, where the cast would overflow.
  constexpr int64_t kPastAnyDPI = std::numeric_limits<int32_t>::max();
  return largest < static_cast<double>(kPastAnyDPI) ? static_cast<int64_t>(largest) : kPastAnyDPI;
}

}  // namespace

bool CLumidraxProcessor::ProcessDocument() {
  m_encountered = 0;
  m_converted = 0;
  m_keptInPart = 0;
  m_imageCounter = 0;
  m_imagesBesideInput = false;
  m_resolutionPastImages = false;
  m_asciiDeclared = false;
  m_readyImageFolder = "";
  m_lostImagesCause = "";
  m_lostImagesAgain = 0;
  ClearMessages();
  CLumidraxOptions& options = CLumidraxOptions::Get();

  Ulvo::CFSPath input = options.GetInputDoc();
  if (!input.IsSet() || Ulvo::GetLocalFileSystem().FileExists(input).Failed()) {
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNoInputDoc));
    return false;
  }
  Ulvo::CFSPath output = options.GetOutputDoc();
  if (!IsOutputAllowed(output, "-outputdoc")) return false;
  // Told before the elements are converted for a document that could not be written.
  if (const Ulvo::CString refused = Ulvo::GetRefusedOutputReason(output); !refused.IsEmpty()) {
    AddMessage(
        Lumidrax::MakeMessage(Lumidrax::kMsgCannotWriteOutputDoc, {output.GetTextAfterPrefix(), refused.View()}));
    return false;
  }
  m_imagesBesideInput = Ulvo::IsWrittenAsStream(output);
  std::string bytes;
  Ulvo::RStatus parsed = Ulvo::Ok;
  std::string encoding;
  Ulvo::CString reason;
  bool readAsXML = false;
  std::unique_ptr<Ulvo::CHTMLDocumentNode> document =
      ParseDocument(input, bytes, parsed, encoding, reason, readAsXML);
  if (!document) {
    if (reason.IsEmpty()) reason = Ulvo::GetStatusText(parsed);
    if (parsed == Ulvo::E_HTMLUnknownEncoding)
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgUnknownEncoding, {encoding}));
    else
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgCannotParseInputDoc, {input.GetTextAfterPrefix(), reason.View()}));
    return false;
  }
  const Ulvo::CHTMLDocumentNode::SFileForm& form = document->GetFileForm();
  const bool utf16 = form.encoding == Ulvo::CStream::kUtf16 || form.byteEncoding == Ulvo::kDocUtf16LittleEndian ||
                     form.byteEncoding == Ulvo::kDocUtf16BigEndian;
  m_asciiDeclared = Ulvo::IsAsciiName(form.declaredEncoding);
  if (utf16 && bytes.size() % 2 != 0)
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgOddUtf16, {input.GetTextAfterPrefix()}));
  if (EndsWithOpenElement(*document))
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgInputDocCutOff, {input.GetTextAfterPrefix()}));
  Ulvo::CFSPath opDict = options.GetOpDict();
  if (opDict.IsSet() && Ulvo::IsFileLargerThan(opDict, kMaxOpDictFileBytes))
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgOpDictTooLarge, {opDict.GetTextAfterPrefix()}));
  WarnOfUnreadableFiles();
  // Past it nearly every element fails alike: said once, not element by element.
  const int64_t largest = LargestImageResolution(options);
  m_resolutionPastImages = largest > 0 && options.GetDPI() > largest;
  if (m_resolutionPastImages) {
    const Ulvo::CString dpi = Ulvo::FormatInteger(options.GetDPI());
    char points[32];
    const auto written = std::to_chars(points, points + sizeof points, options.GetPointSize());
    const Ulvo::CString bound = Ulvo::FormatInteger(largest);
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgDPIPastImages,
                                     {dpi.View(), std::string_view(points, static_cast<size_t>(written.ptr - points)),
                                      bound.View()}));
  }
  m_entities.Read(*document, bytes.size());
  // A document written back as read needs no copy of its bytes while its elements convert.
  const bool treeWritesBytes = WritesBackAsRead(*document, bytes);
  if (treeWritesBytes) std::string().swap(bytes);
  // The slabs that held a long element's nodes while it was read are empty now.
  Ulvo::TrimNodeSlabs();
  ReadSpeechPreferences(*document);
  if (options.GetAltText() && !InitSpeech()) return false;
  // Before any element: an image folder that another user may have put there takes none.
  if (options.GetAltImg() && !IsImageFolderUsable(GetImageFolderPath())) return false;

  MathVisitor visitor(*document, readAsXML, MathVisitor::kConvert);
  document->Accept(visitor);
  if (m_lostImagesAgain > 0) {
    const Ulvo::CString again = Ulvo::FormatInteger(m_lostImagesAgain);
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgImagesLostAlike, {again.View()}));
  }

  // Its folder is made as a log file's is: an image folder below it, which used to make it
  // along the way, is no longer made for a run without images.
  Ulvo::CFSPath outputFolder;
  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  if (output.GetPart(Ulvo::kPartFolder, outputFolder).Succeeded() && *outputFolder.GetTextAfterPrefix() != '\0' &&
      fileSystem.DirectoryExists(outputFolder).Failed())
    (void)fileSystem.CreateDirectories(outputFolder);
  // A document without a changed element goes out byte for byte as it came in.
  Ulvo::RStatus written;
  const bool changed = m_converted > 0 || m_keptInPart > 0;
  if (!changed && !treeWritesBytes) {
    document.reset();
    written = WriteUnchanged(output, bytes);
  } else {
    std::string().swap(bytes);
    // Mended only for a document written from its tree with changed elements: else every byte
    // goes out as it came in.
    MathVisitor mender(*document, readAsXML, MathVisitor::kMend);
    if (changed) document->Accept(mender);
    written = document->WriteFile(output);
  }
  if (written.Failed()) {
    const char* native = output.IsSet() ? output.GetTextAfterPrefix() : "";
    Ulvo::CString why = Ulvo::GetWriteFailureReason(output);
    // The writer refuses a folder in the output's place, also one behind a link, by itself.
    if (why.IsEmpty()) why = written == Ulvo::E_FSNotFile ? "a folder" : Ulvo::GetStatusText(written);
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgCannotWriteOutputDoc, {native, why.View()}));
  }
  // Nothing was processed successfully into a document that is not there.
  const double level = options.GetVerbosityLevel();
  if (level >= 1 && written.Succeeded()) {
    Ulvo::CString converted = Ulvo::FormatInteger(m_converted);
    Ulvo::CString encountered = Ulvo::FormatInteger(m_encountered);
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgSummary, {converted.View(), encountered.View()}));
    if (LostElement()) {
      const Ulvo::CString lost = Ulvo::FormatInteger(m_encountered - m_converted);
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNotConvertedWhole, {lost.View(), encountered.View()}));
    }
  }
  if (level >= 2) {
    Ulvo::CString dump;
    Ulvo::CStringStream stream(dump);
    options.DumpLayers(stream);
    AddMessage(dump);
  }
  LumidraxUsage::EqTotal.Add(m_encountered);
  LumidraxUsage::EqMax.SetCount(std::max(LumidraxUsage::EqMax.GetCount(), m_encountered));
  return written.Succeeded();
}

void CLumidraxProcessor::WarnOfUnreadableFiles() {
  // The renderer and the font set-up pass over a file they cannot read; the user is told.
  CLumidraxOptions& options = CLumidraxOptions::Get();
  const Ulvo::CFSPath opDict = options.GetOpDict();
  if (opDict.IsSet() && *opDict.GetTextAfterPrefix()) {
    const Ulvo::CString reason = Ulvo::GetTextFileReadProblem(opDict);
    if (!reason.IsEmpty())
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgOpDictUnreadable, {opDict.GetTextAfterPrefix(), reason.View()}));
  }
  if (Ulvo::GetSystemFontList().IsUsable()) return;
  const std::pair<const char*, Ulvo::CFSPath> fontFiles[] = {{"fontconfig", options.GetFontConfig()},
                                                             {"fontinfo", options.GetFontInfo()}};
  for (const auto& [option, path] : fontFiles) {
    if (!path.IsSet() || !*path.GetTextAfterPrefix()) continue;
    const Ulvo::CString reason = Ulvo::GetTextFileReadProblem(path);
    if (reason.IsEmpty()) continue;
    AddMessage(
        Lumidrax::MakeMessage(Lumidrax::kMsgFontFileUnreadable, {option, path.GetTextAfterPrefix(), reason.View()}));
    // Binary data would be read as lines of text; it is passed over as a file that is not there.
    if (reason == Ulvo::kBinaryDataProblem) {
      if (option == std::string_view("fontinfo")) options.SetFontInfo(Ulvo::CFSPath());
      else options.SetFontConfig(Ulvo::CFSPath());
    }
  }
}

bool CLumidraxProcessor::InitSpeech() {
  const char* folder = m_speechPreferences.FindValue("SpeechRulesDir");
  const char* language = m_speechPreferences.FindValue("SpeechLanguage");
  Ulvo::CString failedFile;
  switch (SetUpSpeechProgram(m_speechPreferences, &failedFile)) {
    case ESpeechSetup::kReady: return true;
    case ESpeechSetup::kNoRulesFolder:
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNoSpeechRulesDir, {folder != nullptr ? folder : ""}));
      return false;
    case ESpeechSetup::kNoRuleFile:
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNoSpeechLanguage, {language != nullptr ? language : ""}));
      return false;
    case ESpeechSetup::kNoRuleStyle: {
      const char* style = m_speechPreferences.FindValue("SpeechStyle");
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNoSpeechStyle,
                                       {style != nullptr ? style : "", language != nullptr ? language : ""}));
      return false;
    }
    case ESpeechSetup::kBuildFailed:
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgSpeechBuildFailed, {folder != nullptr ? folder : ""}));
      return false;
    case ESpeechSetup::kPassNotCompiled:
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgRulesNotCompiled, {failedFile.View(), SpeechDebugFileText().View()}));
      return false;
  }
  return false;
}

void CLumidraxProcessor::ReadSpeechPreferences(const Ulvo::CHTMLDocumentNode& document) {
  m_speechPreferences.ClearRunPreferences();
  ReadHeadScriptPreferences(m_speechPreferences, document);
  m_speechPreferences.LoadUserPrefs("User");
}
