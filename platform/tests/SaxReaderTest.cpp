// Tests of the SAX reader over expat: the events a document gives, entity marks, errors with
// their positions, and what the reader refuses to read.

#include "platform/SaxReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/ComWrappers.h"

namespace {

namespace fs = std::filesystem;

// ASCII as it is, everything else as \u{XXXX}, so that logs read plainly.
std::string Show(const OLECHAR* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

std::string Show(const OLECHAR* text) { return Show(text, static_cast<int>(std::char_traits<char16_t>::length(text))); }

// Logs every event as one line; optionally fails at the n-th startElement.
class CSaxRecorder final : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  std::string log;
  int errorLine = -1;
  int errorColumn = -1;
  HRESULT errorResult = S_OK;
  std::string errorMessage;
  int fatalErrors = 0;
  int failAtStart = 0;
  ULONG references = 0;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  HRESULT putDocumentLocator(ISAXLocator* locator) override {
    m_locator = locator;
    return S_OK;
  }
  HRESULT startDocument() override {
    log += "begin\n";
    return S_OK;
  }
  HRESULT endDocument() override {
    log += "end\n";
    return S_OK;
  }
  HRESULT startPrefixMapping(const OLECHAR*, int, const OLECHAR*, int) override { return S_OK; }
  HRESULT endPrefixMapping(const OLECHAR*, int) override { return S_OK; }
  HRESULT startElement(const OLECHAR* uri, int uriLength, const OLECHAR* local, int localLength, const OLECHAR* qname,
                       int qLength, ISAXAttributes* attributes) override {
    if (failAtStart > 0 && --failAtStart == 0) return E_ABORT_TEST;
    log += "<" + Show(qname, qLength) + " {" + Show(uri, uriLength) + "}" + Show(local, localLength);
    int count = 0;
    attributes->getLength(&count);
    for (int i = 0; i < count; ++i) {
      const OLECHAR* text;
      int length;
      attributes->getQName(i, &text, &length);
      log += " " + Show(text, length);
      attributes->getURI(i, &text, &length);
      if (length) log += "{" + Show(text, length) + "}";
      attributes->getValue(i, &text, &length);
      log += "=" + Show(text, length);
    }
    log += ">\n";
    return S_OK;
  }
  HRESULT endElement(const OLECHAR*, int, const OLECHAR*, int, const OLECHAR* qname, int qLength) override {
    log += "</" + Show(qname, qLength) + ">\n";
    return S_OK;
  }
  HRESULT characters(const OLECHAR* chars, int length) override {
    log += "\"" + Show(chars, length) + "\"\n";
    return S_OK;
  }
  HRESULT ignorableWhitespace(const OLECHAR*, int) override { return S_OK; }
  HRESULT processingInstruction(const OLECHAR* target, int targetLength, const OLECHAR* data, int dataLength) override {
    log += "?" + Show(target, targetLength) + " " + Show(data, dataLength) + "\n";
    return S_OK;
  }
  HRESULT skippedEntity(const OLECHAR* name, int length) override {
    int line = 0, column = 0;
    m_locator->getLineNumber(&line);
    m_locator->getColumnNumber(&column);
    log += "&" + Show(name, length) + "; at " + std::to_string(line) + ":" + std::to_string(column) + "\n";
    return S_OK;
  }

  HRESULT error(ISAXLocator*, const OLECHAR*, HRESULT) override { return S_OK; }
  HRESULT fatalError(ISAXLocator* locator, const OLECHAR* message, HRESULT result) override {
    ++fatalErrors;
    locator->getLineNumber(&errorLine);
    locator->getColumnNumber(&errorColumn);
    errorMessage = Show(message);
    errorResult = result;
    return S_OK;
  }
  HRESULT ignorableWarning(ISAXLocator*, const OLECHAR*, HRESULT) override { return S_OK; }

  static constexpr HRESULT E_ABORT_TEST = static_cast<HRESULT>(0x80004004);

 private:
  ISAXLocator* m_locator = nullptr;
};

class SaxReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_SAXXMLReader, nullptr, CLSCTX_ALL, IID_ISAXXMLReader,
                               reinterpret_cast<void**>(&m_reader)),
              S_OK);
    m_reader->putContentHandler(&m_recorder);
    m_reader->putErrorHandler(&m_recorder);
  }
  void TearDown() override {
    m_reader.Release();
    EXPECT_EQ(m_recorder.references, 0u) << "the reader kept a handler";
  }

  HRESULT Parse(const std::u16string& text) {
    CComVariant input;
    input.vt = VT_BSTR;
    input.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return m_reader->parse(input);
  }

  CComPtr<ISAXXMLReader> m_reader;
  CSaxRecorder m_recorder;
};

TEST_F(SaxReaderTest, ComesFromTheClassTableAndAnswersOnlyItsOwnIdentities) {
  IUnknown* unknown = nullptr;
  EXPECT_EQ(m_reader->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  unknown->Release();
  void* other = &other;
  EXPECT_EQ(m_reader->QueryInterface(IID_ISAXContentHandler, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  void* aggregated = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_SAXXMLReader, m_reader, CLSCTX_ALL, IID_ISAXXMLReader, &aggregated),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(m_recorder.references, 2u) << "one reference per handler role";
}

struct SEventCase {
  const char* name;
  std::u16string input;
  std::string events;
};

TEST_F(SaxReaderTest, ReportsTheDocumentInUtf16WithNamesAttributesAndText) {
  const SEventCase cases[] = {
      {"prefixed names, declarations first, attributes in order",
       u"<a:x b='1' xmlns:a='urn:a' a:c='2' d='3'/>",
       "begin\n<a:x {urn:a}x xmlns:a{http://www.w3.org/2000/xmlns/}=urn:a b=1 a:c{urn:a}=2 d=3>\n</a:x>\nend\n"},
      {"a default namespace reaches elements, not attributes",
       u"<x xmlns='urn:d' e='1'><y/></x>",
       "begin\n<x {urn:d}x xmlns{http://www.w3.org/2000/xmlns/}=urn:d e=1>\n<y {urn:d}y>\n</y>\n</x>\nend\n"},
      {"white space between tags is text", u"<x> <y/>\n</x>",
       "begin\n<x {}x>\n\" \"\n<y {}y>\n</y>\n\"\\u{000A}\"\n</x>\nend\n"},
      {"predefined entities, character references and CDATA expand",
       u"<x>a &amp; b&#x3B1;<![CDATA[<c>]]></x>",
       "begin\n<x {}x>\n\"a \"\n\"&\"\n\" b\"\n\"\\u{03B1}\"\n\"<c>\"\n</x>\nend\n"},
      {"characters outside the BMP stay surrogate pairs", u"<x>\U0001D400</x>",
       "begin\n<x {}x>\n\"\\u{D835}\\u{DC00}\"\n</x>\nend\n"},
      {"processing instructions are passed on", u"<x><?t d?></x>", "begin\n<x {}x>\n?t d\n</x>\nend\n"},
      {"long ASCII runs meet other characters anywhere",
       u"<x a='abcdefghi\u00E9jk'>abcdefg\u0141abcdefghijklmnop\u00E9</x>",
       "begin\n<x {}x a=abcdefghi\\u{00E9}jk>\n\"abcdefg\\u{0141}abcdefghijklmnop\\u{00E9}\"\n</x>\nend\n"},
      {"the document's own encoding declaration is overruled",
       u"<?xml version='1.0' encoding='ISO-8859-1'?><x>\u00E9</x>",
       "begin\n<x {}x>\n\"\\u{00E9}\"\n</x>\nend\n"},
  };
  for (const SEventCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder.log.clear();
    EXPECT_EQ(Parse(c.input), S_OK) << m_recorder.errorMessage;
    EXPECT_EQ(m_recorder.log, c.events);
  }
}

// The reader hands expat a long document in pieces, which cut tags and characters anywhere.
TEST_F(SaxReaderTest, ALongDocumentReadsAsOneWhereverItsPiecesEnd) {
  constexpr int kCount = 70000;  // past the first piece
  std::u16string text = u"<x>";
  std::string events = "begin\n<x {}x>\n";
  for (int i = 0; i < kCount; ++i) {
    text += u"<y a='\u00E9'>\u00E9</y>";
    events += "<y {}y a=\\u{00E9}>\n\"\\u{00E9}\"\n</y>\n";
  }
  text += u"</x>";
  events += "</x>\nend\n";
  EXPECT_EQ(Parse(text), S_OK) << m_recorder.errorMessage;
  EXPECT_EQ(m_recorder.log, events);
  m_recorder.log.clear();
  text.replace(text.size() - 4, 4, u"</z>");
  EXPECT_EQ(Parse(text), SAX_E_PARSE_BASE + 7);
  EXPECT_EQ(m_recorder.errorLine, 1);
  EXPECT_EQ(m_recorder.errorColumn, static_cast<int>(text.size()) - 1);
}

TEST_F(SaxReaderTest, MarksEntitiesItCannotExpandInTextAndAttributeValues) {
  const SEventCase cases[] = {
      {"an unknown entity in text and in an attribute value",
       u"<!DOCTYPE x SYSTEM \"x.dtd\"><x a='1&alpha;2'>&alpha;</x>",
       "begin\n<x {}x a=1\\u{FDD0}alpha\\u{FDD1}2>\n&alpha; at 1:45\n</x>\nend\n"},
      {"an escaped ampersand is plain text", u"<!DOCTYPE x SYSTEM \"x.dtd\"><x a='&amp;alpha;'>&amp;alpha;</x>",
       "begin\n<x {}x a=&alpha;>\n\"&\"\n\"alpha;\"\n</x>\nend\n"},
      {"the document's own declaration wins",
       u"<!DOCTYPE x SYSTEM \"x.dtd\" [<!ENTITY alpha \"A\">]><x a='&alpha;'>&alpha;</x>",
       "begin\n<x {}x a=A>\n\"A\"\n</x>\nend\n"},
      {"a reference that an entity value spells with a character reference",
       u"<!DOCTYPE x SYSTEM \"x.dtd\" [<!ENTITY e \"[&#38;beta;]\">]><x a='&e;'/>",
       "begin\n<x {}x a=[\\u{FDD0}beta\\u{FDD1}]>\n</x>\nend\n"},
  };
  for (const SEventCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder.log.clear();
    EXPECT_EQ(Parse(c.input), S_OK) << m_recorder.errorMessage;
    EXPECT_EQ(m_recorder.log, c.events);
  }
}

struct SErrorCase {
  const char* name;
  std::u16string input;
  HRESULT result;
  int line;
  int column;
  const char* message;
};

TEST_F(SaxReaderTest, ReportsTheFirstErrorWithItsPlaceInTheCallersText) {
  const SErrorCase cases[] = {
      {"a mismatched end tag", u"<x><y></x>", SAX_E_PARSE_BASE + 7, 1, 9, "mismatched tag"},
      {"an entity without any DTD", u"<x>&alpha;</x>", SAX_E_PARSE_BASE + 11, 1, 4, "undefined entity &alpha;"},
      {"an unpaired surrogate", u"<x>ab\xD800</x>", SAX_E_PARSE_BASE + 4, 1, 6, "not well-formed (invalid token)"},
      {"a surrogate pair counts two columns", u"<x>\U0001D400</y>", SAX_E_PARSE_BASE + 7, 1, 8, "mismatched tag"},
      {"CR LF, CR and LF each end one line", u"<x>\r\n\r\n<a>\n</b>", SAX_E_PARSE_BASE + 7, 4, 3, "mismatched tag"},
      {"an empty document", u"", SAX_E_PARSE_BASE + 3, 1, 1, "no element found"},
  };
  for (const SErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder.fatalErrors = 0;
    EXPECT_EQ(Parse(c.input), c.result);
    EXPECT_EQ(m_recorder.fatalErrors, 1);
    EXPECT_EQ(m_recorder.errorResult, c.result);
    EXPECT_EQ(m_recorder.errorLine, c.line);
    EXPECT_EQ(m_recorder.errorColumn, c.column);
    EXPECT_EQ(m_recorder.errorMessage, c.message);
  }
}

TEST_F(SaxReaderTest, AFailingHandlerStopsTheParseWithItsResultAndNoFatalError) {
  m_recorder.failAtStart = 2;
  EXPECT_EQ(Parse(u"<x><y/><z/></x>"), CSaxRecorder::E_ABORT_TEST);
  EXPECT_EQ(m_recorder.fatalErrors, 0);
  EXPECT_EQ(m_recorder.log, "begin\n<x {}x>\n");
}

TEST_F(SaxReaderTest, TakesOnlyStringVariants) {
  CComVariant number(int32_t{5});
  EXPECT_EQ(m_reader->parse(number), E_INVALIDARG);
  EXPECT_EQ(m_recorder.log, "");
}

TEST_F(SaxReaderTest, NestingDepthIsLimitedAndTheLimitIsAProperty) {
  auto nested = [](int depth) {
    std::u16string text;
    for (int i = 0; i < depth; ++i) text += u"<a>";
    for (int i = 0; i < depth; ++i) text += u"</a>";
    return text;
  };
  EXPECT_EQ(Parse(nested(kSaxDefaultMaxElementDepth)), S_OK);
  EXPECT_EQ(Parse(nested(kSaxDefaultMaxElementDepth + 1)), SAX_E_TOO_DEEP);
  EXPECT_EQ(m_recorder.errorColumn, 3 * kSaxDefaultMaxElementDepth + 1) << "at the start tag that is too deep";
  EXPECT_EQ(m_recorder.errorMessage, "elements nested too deeply");

  CComVariant three(int32_t{3});
  EXPECT_EQ(m_reader->putProperty(u"max-element-depth", three), S_OK);
  CComVariant read;
  EXPECT_EQ(m_reader->getProperty(u"max-element-depth", &read), S_OK);
  EXPECT_EQ(read.lVal, 3);
  EXPECT_EQ(Parse(nested(3)), S_OK);
  EXPECT_EQ(Parse(nested(4)), SAX_E_TOO_DEEP);

  for (const VARIANT& bad : {static_cast<VARIANT>(CComVariant(int32_t{0})), static_cast<VARIANT>(CComVariant(1.5))}) {
    EXPECT_EQ(m_reader->putProperty(u"max-element-depth", bad), E_INVALIDARG);
  }
  EXPECT_EQ(m_reader->putProperty(u"max-depth", three), E_INVALIDARG);
}

TEST_F(SaxReaderTest, ExternalEntityFeaturesStayOff) {
  const char16_t* features[] = {u"http://xml.org/sax/features/external-general-entities",
                                u"http://xml.org/sax/features/external-parameter-entities"};
  for (const char16_t* feature : features) {
    VARIANT_BOOL value = VARIANT_TRUE;
    EXPECT_EQ(m_reader->getFeature(feature, &value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    EXPECT_EQ(m_reader->putFeature(feature, VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(m_reader->putFeature(feature, 1), E_INVALIDARG);
    EXPECT_EQ(m_reader->putFeature(feature, VARIANT_FALSE), S_OK);
  }
  EXPECT_EQ(m_reader->putFeature(u"http://xml.org/sax/features/lexical-handler/external-general-entities", 1),
            E_INVALIDARG);
}

// A file the reader must never read, holding declarations and text that would show if it did.
class SaxReaderFileTest : public SaxReaderTest {
 protected:
  void SetUp() override {
    SaxReaderTest::SetUp();
    m_folder = fs::temp_directory_path() / ("ulvo-sax-" + std::to_string(getpid()));
    fs::create_directories(m_folder);
    m_file = m_folder / "secret.ent";
    std::ofstream(m_file) << "<!ENTITY alpha \"SECRET\">SECRET";
  }
  void TearDown() override {
    fs::remove_all(m_folder);
    SaxReaderTest::TearDown();
  }
  std::u16string FileUrl() const {
    std::string url = "file://" + m_file.string();
    return std::u16string(url.begin(), url.end());
  }

  fs::path m_folder;
  fs::path m_file;
};

TEST_F(SaxReaderFileTest, NeverReadsAFileAndRefusesExternalEntities) {
  const std::u16string url = FileUrl();
  const struct {
    const char* name;
    std::u16string input;
    HRESULT result;
  } cases[] = {
      {"an external general entity", u"<!DOCTYPE x [<!ENTITY e SYSTEM \"" + url + u"\">]><x>&e;</x>",
       SAX_E_EXTERNAL_ENTITY},
      {"an external parameter entity", u"<!DOCTYPE x [<!ENTITY % p SYSTEM \"" + url + u"\"> %p;]><x>&alpha;</x>",
       SAX_E_EXTERNAL_ENTITY},
      {"a parameter entity named like the external subset",
       u"<!DOCTYPE x SYSTEM \"" + url + u"\" [<!ENTITY % p SYSTEM \"" + url + u"\"> %p;]><x/>", SAX_E_EXTERNAL_ENTITY},
      {"the external subset is replaced by the marks", u"<!DOCTYPE x SYSTEM \"" + url + u"\"><x>&alpha;</x>", S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder.log.clear();
    EXPECT_EQ(Parse(c.input), c.result);
    EXPECT_EQ(m_recorder.log.find("SECRET"), std::string::npos) << m_recorder.log;
    if (FAILED(c.result)) {
      EXPECT_EQ(m_recorder.errorResult, c.result);
      EXPECT_NE(m_recorder.errorMessage.find("external entity not read: file://"), std::string::npos);
    }
  }
}

TEST_F(SaxReaderTest, AnExpansionBombFailsWithinExpatsLimits) {
  std::u16string bomb = u"<!DOCTYPE x [<!ENTITY a0 \"lollollollollollollollollollol\">";
  for (int i = 1; i <= 9; ++i) {
    std::u16string name = u"a" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    std::u16string previous = u"&a" + std::u16string(1, static_cast<char16_t>(u'0' + i - 1)) + u";";
    bomb += u"<!ENTITY " + name + u" \"";
    for (int k = 0; k < 10; ++k) bomb += previous;
    bomb += u"\">";
  }
  bomb += u"]><x a='&a9;'>&a9;</x>";
  HRESULT hr = Parse(bomb);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(m_recorder.errorResult, hr);
  EXPECT_FALSE(m_recorder.errorMessage.empty());
}

}  // namespace
