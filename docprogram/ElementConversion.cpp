// docprogram/ElementConversion.cpp: one math element of a document run: its image file beside
// the output document, drawn by one renderer object, and the element rewritten to point at it
// (image and speech attributes, metric attributes on request) or replaced by an img element.

#include "docprogram/LumidraxProcessor.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/internal/ImageBox.h"
#include "docprogram/internal/Messages.h"
#include "docprogram/internal/ReaderPlace.h"
#include "framework/files/FSPath.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/WholeFile.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/FileStream.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringUtils.h"
#include "framework/text/TextConversions.h"
#include "mathml/input/BuildBound.h"
#include "platform/ComWrappers.h"
#include "platform/FileSystem.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/equation/RendererClient.h"
#include "renderer/records/RenderOptions.h"
#include "renderer/records/SpeechSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

/// Bound to the qxi prefix of the metric attributes; the same in every output document.
constexpr const char* kMetricsNamespace = "http://www.corvanta.com/kelvaro/lumidrax";

/// The attribute value as SetAttribute takes it: escaped once, then quoted.
Ulvo::CString AttributeValue(Ulvo::CString text) {
  Ulvo::EscapeMarkup(text);
  Ulvo::CString escaped;
  for (char c : text.View()) {
    if (c == '"')
      escaped.Append("&quot;");
    else
      escaped.AppendChar(c);
  }
  return CLumidraxProcessor::QuoteAttributeValue(escaped);
}

Ulvo::CString DecimalValue(int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  return CLumidraxProcessor::QuoteAttributeValue(Ulvo::CString(digits));
}

/// The number of status entries the renderer keeps.
int32_t StatusCount(IEqnLibEquation& renderer) {
  int32_t count = 0;
  return SUCCEEDED(renderer.GetErrors(nullptr, nullptr, 0, &count)) ? count : 0;
}

/// The first status text the renderer keeps (the reader's "At line L, col C:  reason"), or empty.
Ulvo::CString FirstStatusMessage(IEqnLibEquation& renderer) {
  if (StatusCount(renderer) <= 0) return {};
  int32_t code = 0;
  BSTR message = nullptr;
  int32_t filled = 0;
  if (FAILED(renderer.GetErrors(&code, &message, 1, &filled)) || filled < 1) return {};
  Ulvo::CString text = FromBSTR(message);
  SysFreeString(message);
  return text;
}

struct SStatusEntry {
  int32_t code;
  Ulvo::CString text;  // empty for an entry without one
};

/// The renderer's status entries, in order.
std::vector<SStatusEntry> StatusEntries(IEqnLibEquation& renderer) {
  const int32_t count = StatusCount(renderer);
  if (count <= 0) return {};
  std::vector<int32_t> codes(static_cast<size_t>(count));
  std::vector<BSTR> messages(static_cast<size_t>(count), nullptr);
  int32_t filled = 0;
  std::vector<SStatusEntry> entries;
  if (SUCCEEDED(renderer.GetErrors(codes.data(), messages.data(), count, &filled))) {
    for (int32_t i = 0; i < filled && i < count; ++i)
      entries.push_back({codes[i], messages[i] != nullptr ? FromBSTR(messages[i]) : Ulvo::CString()});
  }
  for (BSTR message : messages) SysFreeString(message);
  return entries;
}

/// The text of the renderer's last status entry of the code, or empty.
Ulvo::CString LastStatusMessage(IEqnLibEquation& renderer, int32_t code) {
  Ulvo::CString text;
  for (const SStatusEntry& entry : StatusEntries(renderer))
    if (entry.code == code && !entry.text.IsEmpty()) text = entry.text;
  return text;
}

/// A warning for each mark of invalid MathML in the image or repair made to the element, and
/// for each character that no font has, in the equation program's words: an image reported
/// as converted must not carry an error unsaid.
std::vector<Ulvo::CString> DrawnFaultMessages(IEqnLibEquation& renderer, const Ulvo::CString& place) {
  std::vector<Ulvo::CString> warnings;
  for (const SStatusEntry& entry : StatusEntries(renderer)) {
    if (entry.code == kStatusValidationError)
      warnings.push_back(Lumidrax::MakeMessage(Lumidrax::kMsgDrawnInvalid, {entry.text.View(), place.View()}));
    else if (entry.code == kStatusMarkupAsText)
      warnings.push_back(Lumidrax::MakeMessage(Lumidrax::kMsgMarkupAsText, {entry.text.View(), place.View()}));
    else if (entry.code == kStatusCharacterNotFound)
      warnings.push_back(Lumidrax::MakeMessage(Lumidrax::kMsgCharacterNotFound, {place.View()}));
  }
  return warnings;
}

/// The start of an element's markup, enough to know it by.
Ulvo::CString Excerpt(const Ulvo::CString& markup) {
  constexpr int kExcerptLength = 80;
  if (markup.GetLength() <= kExcerptLength) return markup;
  int length = kExcerptLength;
  // Never inside a character.
  while (length > 0 && (static_cast<unsigned char>(markup[length]) & 0xC0) == 0x80) --length;
  Ulvo::CString excerpt(markup.GetText(), length);
  excerpt.Append("...");
  return excerpt;
}

/// Where the element stands, for a message: its number among the document's math elements and
/// its line, then the start of its markup.
Ulvo::CString ElementPlace(uint32_t number, int32_t line, const Ulvo::CString& markup) {
  const Ulvo::CString count = Ulvo::FormatInteger(number);
  const Ulvo::CString excerpt = Excerpt(markup);
  if (line <= 0) return Lumidrax::MakeMessage(Lumidrax::kMsgElementNumber, {count.View(), excerpt.View()});
  const Ulvo::CString lineText = Ulvo::FormatInteger(line);
  return Lumidrax::MakeMessage(Lumidrax::kMsgElementPlace, {count.View(), lineText.View(), excerpt.View()});
}

// Why the image folder could not be made, for the message of an image that then could not be
// written there.
struct SImageFolder {
  Ulvo::CFSPath path;
  int systemError = 0;  // of the failed creation; 0 when the folder was there or made
};

// The message of an image that could not be made: the folder and the system's reason when the
// folder could not be made, the file and the reason when writing it failed, the renderer's
// reason ("image too large"), else `message`; each with the element's place. `cause` is set to
// what the folder or the file failed of, which the next element's image fails of alike; it is
// left empty for a failure of the image itself.
Ulvo::CString ImageFailure(Lumidrax::EMessage message, const char* format, const Ulvo::CFSPath& image,
                           const SImageFolder& folder, const Ulvo::CString& place, IEqnLibEquation& renderer,
                           Ulvo::CString& cause) {
  cause.Clear();
  const Ulvo::CString reason = Ulvo::GetWriteFailureReason(image);
  Ulvo::CFSPath imageFolder;
  (void)image.GetPart(Ulvo::kPartFolder, imageFolder);
  // The file found no folder because the folder could not be made: that is the reason.
  if (!reason.IsEmpty() && folder.systemError != 0 && Ulvo::GetLastWriteFailure().systemError == ENOENT) {
    const Ulvo::CString why = std::strerror(folder.systemError);
    cause = Ulvo::CString(folder.path.GetTextAfterPrefix()) + ": " + why;
    return Lumidrax::MakeMessage(Lumidrax::kMsgImageFolderNotMade,
                                 {format, folder.path.GetTextAfterPrefix(), why.View(), place.View()});
  }
  if (!reason.IsEmpty()) {
    cause = Ulvo::CString(imageFolder.IsSet() ? imageFolder.GetTextAfterPrefix() : "") + ": " + reason;
    return Lumidrax::MakeMessage(Lumidrax::kMsgImageNotWritten,
                                 {format, image.GetTextAfterPrefix(), reason.View(), place.View()});
  }
  const Ulvo::CString own = LastStatusMessage(renderer, kStatusInternalError);
  if (!own.IsEmpty()) return Lumidrax::MakeMessage(Lumidrax::kMsgImageNotMade, {format, own.View(), place.View()});
  return Lumidrax::MakeMessage(message, {place.View()});
}

bool IsImageExtension(const Ulvo::CString& extension) {
  for (const char* type : {"gif", "png", "eps"})
    if (Ulvo::StrICmpAscii(extension.GetText(), type) == 0) return true;
  return false;
}

}  // namespace

Ulvo::CFSPath CLumidraxProcessor::GetImageFolderPath() const {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  const Ulvo::CFSPath imageFolder = options.GetImageFolder();
  if (imageFolder.IsSet() && imageFolder.IsAbsolute()) return imageFolder;
  Ulvo::CFSPath folder;
  if ((m_imagesBesideInput ? options.GetInputDoc() : options.GetOutputDoc()).GetPart(Ulvo::kPartFolder, folder).Failed() ||
      *folder.GetTextAfterPrefix() == '\0')
    return imageFolder.IsSet() ? imageFolder : Ulvo::CFSPath(".");
  if (imageFolder.IsSet()) (void)folder.AppendPath(imageFolder);
  return folder;
}

void CLumidraxProcessor::AddImageFailure(const Ulvo::CString& message, const Ulvo::CString& cause) {
  // A folder that takes no image takes none of the next element's either: said once, counted.
  if (!cause.IsEmpty() && cause == m_lostImagesCause) {
    ++m_lostImagesAgain;
    return;
  }
  m_lostImagesCause = cause;
  AddMessage(message);
}

bool CLumidraxProcessor::IsImageFolderUsable(const Ulvo::CFSPath& folder) {
  const std::string reason = Platform::GetForeignFolderReason(folder.GetTextAfterPrefix());
  if (reason.empty()) return true;
  AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgImageFolderForeign, {folder.GetTextAfterPrefix(), reason}));
  return false;
}

Ulvo::CString CLumidraxProcessor::QuoteAttributeValue(const Ulvo::CString& text) {
  Ulvo::CString quoted("\"");
  quoted.Append(text);
  quoted.AppendChar('"');
  return quoted;
}

HRESULT CLumidraxProcessor::ConvertMathElement(Ulvo::CString text, Ulvo::CHTMLElementNode& element,
                                               int32_t line, int32_t column, bool zeroBytesLeftOut) {
  // An element that finds no fonts still counts as one that was there, converted or not.
  ++m_encountered;
  const Ulvo::CString place = ElementPlace(m_encountered, line, text);
  if (!PrepareFontsForElement()) return E_FAIL;
  CLumidraxOptions& options = CLumidraxOptions::Get();

  // An extension naming an image type is dropped for the rest of the run.
  Ulvo::CString imageName = options.GetImageName();
  Ulvo::CString imageType = options.GetImageType();
  {
    Ulvo::CFSPath namePath(imageName.GetText());
    Ulvo::CString extension;
    if (namePath.GetExtension(extension).Succeeded() && IsImageExtension(extension)) {
      Ulvo::CString base;
      if (namePath.GetPartText(Ulvo::kPartBaseName, base).Succeeded() && !base.IsEmpty()) {
        imageName = base;
        options.SetImageName(base);
      }
    }
  }
  ++m_imageCounter;
  Ulvo::CString fileName = imageName;
  {
    // A name that ends in a digit would run into the number: ch1's eleventh image and ch11's
    // first would both be ch111. One that ends in "-" would meet the first kind: ch1- and ch1
    // would both give ch1-1.
    const std::string_view name = imageName.View();
    if (!name.empty() && ((name.back() >= '0' && name.back() <= '9') || name.back() == '-')) fileName.AppendChar('-');
    char number[16];
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(m_imageCounter));
    fileName.Append(number);
  }
  fileName.AppendChar('.');
  fileName.Append(imageType);

  // The reference is the folder as given, with "/" separators; the file goes below the output
  // document's folder when the folder is relative.
  Ulvo::CFSPath imageFolder = options.GetImageFolder();
  Ulvo::CString reference;
  {
    Ulvo::CFSPath referencePath = imageFolder.IsSet() ? imageFolder : Ulvo::CFSPath("");
    Ulvo::CString url;
    if (referencePath.AppendComponent(fileName.GetText()).Succeeded() &&
        referencePath.GetFileURL(url).Succeeded() && url.GetLength() >= 7) {
      reference.Assign(url.GetText() + 7);
    } else {
      reference = fileName;
    }
  }
  const Ulvo::CFSPath imageFolderPath = GetImageFolderPath();
  Ulvo::CFSPath imagePath = imageFolderPath;
  (void)imagePath.AppendComponent(fileName.GetText());
  SImageFolder madeFolder;

  CRenderOptions renderOptions;
  renderOptions.fontFamily = MakeBSTR(options.GetBaseFont());
  renderOptions.pointSize = options.GetPointSize();
  renderOptions.resolution = options.GetDPI();
  Ulvo::CString foreground = options.GetForeground();
  Ulvo::CString background = options.GetBackground();
  renderOptions.foreground = MakeBSTR(foreground.IsEmpty() ? Ulvo::CString("black") : foreground);
  renderOptions.background = MakeBSTR(background.IsEmpty() ? Ulvo::CString("white") : background);
  renderOptions.lineBreakWidth = MakeBSTR(options.GetBreakWidth());
  Ulvo::CFSPath opDict = options.GetOpDict();
  renderOptions.opDictPath = MakeBSTR(Ulvo::CString(opDict.IsSet() ? opDict.GetTextAfterPrefix() : ""));
  renderOptions.scriptsAtSameHeight = options.GetScriptsAtSameHeight();
  CComBSTR mathml = MakeBSTR(text);

  CComInitScope com;
  CMathMLRenderHolder renderer;
  if (!renderer) {
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgCannotCreateImage, {place.View()}));
    return E_FAIL;
  }
  const bool altText = options.GetAltText();
  CSpeechSettings speechSettings;
  // The voice values reach the rules in the scale of the engine the markup is for.
  if (altText) speechSettings.ConvertVoiceSettings(options.GetTTS());
  CEquationMetricsHolder metrics;
  (void)renderer->SetOptions(&renderOptions);
  // The layout's messages: an image wider than its lines may be is warned of.
  (void)renderer->SetCollectErrors(true);
  Ulvo::CString entity;
  Ulvo::CString why;
  std::string expanded;
  std::vector<Ulvo::STextExpansion> expansions;
  const Ulvo::CDocumentEntities::EReferences references =
      m_entities.Expand(text.View(), expanded, entity, why, &expansions);
  switch (references) {
    case Ulvo::CDocumentEntities::kUsable:
      break;
    case Ulvo::CDocumentEntities::kUnusable:
      AddMessage(
          Lumidrax::MakeMessage(Lumidrax::kMsgEntityNotApplied, {entity.View(), why.View(), place.View()}));
      return E_FAIL;
    case Ulvo::CDocumentEntities::kDeclarationsUnusable:
      AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgDeclarationsNotRead, {why.View(), place.View()}));
      return E_FAIL;
    case Ulvo::CDocumentEntities::kElementTooLong:
    case Ulvo::CDocumentEntities::kDocumentTooLong: {
      // Refused before the MathML is read, so that the expanded text is never laid out.
      const bool element = references == Ulvo::CDocumentEntities::kElementTooLong;
      const Ulvo::CString bound = Ulvo::FormatInteger(
          static_cast<int64_t>(element ? m_entities.GetElementBound() : m_entities.GetDocumentBound()));
      AddMessage(Lumidrax::MakeMessage(element ? Lumidrax::kMsgEntityElementTooLong : Lumidrax::kMsgEntityDocumentTooLong,
                                       {entity.View(), bound.View(), place.View()}));
      return E_FAIL;
    }
  }
  // The document's entities read as they would in a MathML file; the messages show the text
  // as written.
  if (!expanded.empty()) mathml = MakeBSTR(Ulvo::CString(std::string_view(expanded)));
  // Bytes of a UTF-8 document that are no UTF-8 reach the MathML as U+FFFD, and those of a
  // US-ASCII one beyond ASCII as the Windows-1252 characters of their numbers.
  const bool validUtf8 = Ulvo::IsValidUtf8(text.View());
  if (!validUtf8)
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNotUtf8,
                                     {options.GetInputDoc().GetTextAfterPrefix(), place.View()}));
  else if (m_asciiDeclared && Ulvo::HoldsNonAscii(text.View()))
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBeyondAscii,
                                     {options.GetInputDoc().GetTextAfterPrefix(), place.View()}));
  if (zeroBytesLeftOut)
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgZeroByteInMath,
                                     {options.GetInputDoc().GetTextAfterPrefix(), place.View()}));
  // An image and a speech that could only be refused are refused as the MathML is read.
  const bool eps = Ulvo::StrICmpAscii(imageType.GetText(), "eps") == 0;
  (void)renderer->SetOutputsAsked((options.GetAltImg() ? (eps ? kBuildForOther : kBuildForBitmap) : 0) |
                                  (altText ? kBuildForSpeech : 0));
  // A text the reading's own copy says again exactly is not held beside it while the tree is
  // built: only a failure needs it, and gets it back from that copy.
  const bool textInBSTR = validUtf8 && expanded.empty();
  if (textInBSTR) text = Ulvo::CString();
  if (FAILED(renderer->SetMathML(mathml))) {
    if (textInBSTR) text = FromBSTR(mathml);
    // The reader's reason, when it gave one, is the message; never an empty one before it.
    const Lumidrax::SElementSource source{text.View(), &expansions, line, column};
    const Ulvo::CString reason = Lumidrax::PlaceInDocument(FirstStatusMessage(*renderer.Get()),
                                                           expanded.empty() ? text.View() : std::string_view(expanded), source);
    AddMessage(reason.IsEmpty() ? Lumidrax::MakeMessage(Lumidrax::kMsgCannotCreateImage, {place.View()})
                                : Lumidrax::MakeMessage(Lumidrax::kMsgMathMLNotRead, {reason.View(), place.View()}));
    return E_FAIL;
  }

  const bool altImg = options.GetAltImg();
  if (altImg && !IsOutputAllowed(imagePath, "-imagename")) return E_FAIL;
  // The image's size and baseline, so that a page sets the formula on the text's baseline.
  std::optional<Lumidrax::SImageAttributes> imageBox;
  // An image the renderer would not make (one too large for any) leaves the speech, which the
  // element keeps without it; it is then not converted whole.
  HRESULT refused = S_OK;
  // The resolution's warning speaks for an image too large for any bitmap.
  bool toldOfResolution = false;
  if (altImg) {
    // The folder is made only for an image that goes into it.
    Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
    const char* folderText = imageFolderPath.GetTextAfterPrefix();
    if (*folderText != '\0' && !(m_readyImageFolder == folderText)) {
      bool ready = fileSystem.DirectoryExists(imageFolderPath).Succeeded();
      if (!ready) {
        errno = 0;  // what the failing mkdir leaves there
        ready = fileSystem.CreateDirectories(imageFolderPath).Succeeded();
        if (!ready) madeFolder = {imageFolderPath, errno};
      }
      // Made by another user meanwhile, it is not this run's.
      if (ready && !IsImageFolderUsable(imageFolderPath)) return E_FAIL;
      if (ready) m_readyImageFolder = folderText;
    }
    const uint16_t mode = AntialiasFlagsFromText(options.GetUseAntialias().GetText());
    Ulvo::CString native(imagePath.GetTextAfterPrefix());
    if (Ulvo::StrICmpAscii(imageType.GetText(), "eps") == 0) {
      CComBSTR eps;
      refused = renderer->GetEPS(&eps, mode);
      if (FAILED(refused)) {
        AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgCannotCreateEPS, {place.View()}));
      } else {
        (void)renderer->GetMetrics(&metrics);
        const Ulvo::CString epsText = FromBSTR(eps);
        // A reference to a file that is not there would pass for a converted element.
        if (!Ulvo::WriteWholeFile(imagePath, epsText.View(), Ulvo::CStream::kTranslateLineEnds)) {
          Ulvo::CString cause;
          const Ulvo::CString failure =
              ImageFailure(Lumidrax::kMsgCannotWriteEPS, "EPS", imagePath, madeFolder, place, *renderer.Get(), cause);
          AddImageFailure(failure, cause);
          return E_FAIL;
        }
        // A supersampled EPS is laid out at four times the resolution: its own box, not the
        // metrics of the normal one.
        Lumidrax::SImageBox box;
        if (Lumidrax::ReadEPSImageBox(epsText.View(), box)) imageBox = Lumidrax::FormatImageBox(box);
      }
    } else {
      const bool png = Ulvo::StrICmpAscii(imageType.GetText(), "png") == 0;
      CComBSTR format(png ? u"PNG" : u"GIF");
      refused = renderer->SaveImage(format, MakeBSTR(native), &metrics, mode);
      if (FAILED(refused)) {
        const bool lostToFile = !Ulvo::GetWriteFailureReason(imagePath).IsEmpty();
        toldOfResolution = m_resolutionPastImages && !lostToFile &&
                           !LastStatusMessage(*renderer.Get(), kStatusInternalError).IsEmpty();
        if (!toldOfResolution) {
          Ulvo::CString cause;
          const Ulvo::CString failure = ImageFailure(png ? Lumidrax::kMsgCannotCreatePNG : Lumidrax::kMsgCannotCreateGIF,
                                                     png ? "PNG" : "GIF", imagePath, madeFolder, place, *renderer.Get(),
                                                     cause);
          AddImageFailure(failure, cause);
        }
        // Lost to its file, not refused: the element stays as it was.
        if (lostToFile) return refused;
      } else {
        imageBox = Lumidrax::FormatImageBox(Lumidrax::ImageBoxFromMetrics(metrics, renderOptions.resolution));
      }
    }
    // A refused image leaves the speech, which was made from the same mended or marked MathML.
    for (const Ulvo::CString& warning : DrawnFaultMessages(*renderer.Get(), place)) AddMessage(warning);
    // The image is written, wider than asked: a warning, not a failure.
    const Ulvo::CString tooWide = SUCCEEDED(refused) ? LastStatusMessage(*renderer.Get(), kStatusTooWide) : Ulvo::CString();
    if (!tooWide.IsEmpty()) AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgTooWide, {tooWide.View(), place.View()}));
  }
  const bool imageMade = altImg && SUCCEEDED(refused);

  Ulvo::CString outputType = options.GetOutputType();
  const bool imageElement = altImg && (Ulvo::StrICmpAscii(outputType.GetText(), "images") == 0 ||
                                       Ulvo::StrICmpAscii(outputType.GetText(), "img") == 0);
  const bool overwrite = options.GetOverwrite();
  // Made before the element changes: a failed or timed-out rule run leaves no text, and an
  // element without its speech is not converted.
  Ulvo::CString speech;
  const bool spoken = altText && (imageElement || overwrite || element.FindAttribute("alttext") < 0);
  if (spoken) {
    CComBSTR said;
    const int32_t statusBefore = StatusCount(*renderer.Get());
    if (FAILED(renderer->GetSpeechString(&speechSettings, &said))) {
      // The renderer's own reason ("expression too large to speak"), when the call gave one.
      const Ulvo::CString own = StatusCount(*renderer.Get()) > statusBefore
                                    ? LastStatusMessage(*renderer.Get(), kStatusInternalError)
                                    : Ulvo::CString();
      AddMessage(own.IsEmpty() ? Lumidrax::MakeMessage(Lumidrax::kMsgNoSpeechText, {place.View()})
                               : Lumidrax::MakeMessage(Lumidrax::kMsgSpeechRefused, {own.View(), place.View()}));
      // The element stays as it was: nothing refers to its image.
      if (imageMade) (void)Ulvo::GetLocalFileSystem().DeleteFile(imagePath, false);
      return E_FAIL;
    }
    speech = FromBSTR(said);
    Ulvo::CString trimmed = speech;
    trimmed.Trim();
    // Rules that ran to their end and said nothing found nothing to speak (blanks, phantoms,
    // invisible characters): the alttext is rightly empty.
    if (trimmed.IsEmpty()) AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgNothingToSpeak, {place.View()}));
    // Without an image the speech step gave the messages of invalid or mended MathML.
    if (!altImg)
      for (const Ulvo::CString& warning : DrawnFaultMessages(*renderer.Get(), place)) AddMessage(warning);
  }
  if (FAILED(refused) && !spoken) return refused;

  // An img element needs its src: without an image the math element stays, its speech as its
  // alttext, which an img's alt would have been whatever -overwrite says.
  if (imageElement && imageMade) {
    if (element.GetParent() != nullptr) {
      auto* image = Ulvo::CHTMLElementNode::Create(Ulvo::CHTMLElementNode::kEmpty, "img");
      image->SetAttribute("src", AttributeValue(reference).GetText());
      if (altText) image->SetAttribute("alt", AttributeValue(speech).GetText());
      if (imageBox) {
        image->SetAttribute("width", AttributeValue(imageBox->width).GetText());
        image->SetAttribute("height", AttributeValue(imageBox->height).GetText());
        Ulvo::CString style("vertical-align: ");
        style.Append(imageBox->valign);
        image->SetAttribute("style", AttributeValue(style).GetText());
      }
      element.ReplaceWith(image);
    }
  } else {
    const bool fontMetrics = options.GetFontMetrics();
    if (imageMade) {
      if (fontMetrics) element.SetAttribute("xmlns:qxi", AttributeValue(Ulvo::CString(kMetricsNamespace)).GetText());
      // The sizes describe the image the element names: a kept altimg keeps its own.
      if (overwrite || element.FindAttribute("altimg") < 0) {
        element.SetAttribute("altimg", AttributeValue(reference).GetText());
        if (imageBox) {
          element.SetAttribute("altimg-width", AttributeValue(imageBox->width + "px").GetText());
          element.SetAttribute("altimg-height", AttributeValue(imageBox->height + "px").GetText());
          element.SetAttribute("altimg-valign", AttributeValue(imageBox->valign).GetText());
        }
      }
    }
    if (spoken) element.SetAttribute("alttext", AttributeValue(speech).GetText());
    if (fontMetrics && imageMade) {
      element.SetAttribute("qxi:ascent", DecimalValue(metrics.bottom - metrics.descent - metrics.top).GetText());
      element.SetAttribute("qxi:descent", DecimalValue(metrics.descent).GetText());
      element.SetAttribute("qxi:left", DecimalValue(metrics.leftExtent).GetText());
      element.SetAttribute("qxi:right", DecimalValue(metrics.rightExtent).GetText());
    }
  }
  if (FAILED(refused)) {
    ++m_keptInPart;
    if (!toldOfResolution)
      AddMessage(Lumidrax::MakeMessage(imageElement ? Lumidrax::kMsgSpeechKeptAsAlt : Lumidrax::kMsgSpeechKeptAsAlttext,
                                       {place.View()}));
    return refused;
  }
  ++m_converted;
  return S_OK;
}
