// tools/manpage/ManPage.cpp: writes a program's manual page from the table its usage text comes
// from (docprogram/TavenorManual.h, eqnprogram/OstrevelManual.h), so that the page and --help
// never differ. Usage: ulvo_manpage PROGRAM VERSION OUTPUT; OUTPUT ending in ".gz" is written
// compressed as Debian installs manual pages (best compression, no time stamp).

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "docprogram/TavenorManual.h"
#include "eqnprogram/OstrevelManual.h"

namespace {

// Roff text: a backslash is written as \e, a '-' that starts a word (an option) as the minus
// sign \-, and a line that would begin with a control character gets \& before it.
std::string Escaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool wordStart = i == 0 || std::strchr(" [(|'<", text[i - 1]) != nullptr;
    if (c == '\\') out += "\\e";
    else if (c == '-' && (wordStart || (i > 0 && text[i - 1] == '-'))) out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsBlank(const Ulvo::SUsageLine& line) { return line.text[0] == '\0'; }
// "options include:", at the level of the blocks, not a description's "legal values are:".
bool IsHeading(const Ulvo::SUsageLine& line) {
  const std::string_view text(line.text);
  return line.level <= 1 && !text.empty() && text[0] != '-' && text.back() == ':' &&
         text.find('=') == std::string_view::npos;
}

// An option line: its name in bold, the rest (the value it takes) as it is written.
std::string OptionTerm(std::string_view line) {
  const size_t blank = line.find(' ');
  std::string out = "\\fB" + Escaped(line.substr(0, blank)) + "\\fR";
  if (blank != std::string_view::npos) out += Escaped(line.substr(blank));
  return out;
}

// The usage lines after the synopsis: a heading ("options include:") starts a subsection; an
// option line at a block's first level a tagged paragraph, whose lines below it keep their own
// lines (a line of the usage may end a sentence), the deeper ones (a list of values, a sentence's
// parts) indented; any other line at a block's first level (a default) a line of its own.
void WriteOptions(std::string& page, std::span<const Ulvo::SUsageLine> lines) {
  int itemLevel = -1;
  bool underOption = false;
  bool firstBelow = true;  // the next line below the item starts its paragraph
  for (const Ulvo::SUsageLine& line : lines) {
    if (IsBlank(line)) continue;
    if (IsHeading(line)) {
      std::string heading(line.text, std::strlen(line.text) - 1);
      if (heading[0] >= 'a' && heading[0] <= 'z') heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
      page += ".SS \"" + Escaped(heading) + "\"\n";
      itemLevel = -1;
      underOption = false;
      continue;
    }
    if (itemLevel < 0 || line.level <= itemLevel) {
      itemLevel = line.level;
      underOption = line.text[0] == '-';
      if (underOption) page += ".TP\n" + OptionTerm(line.text) + "\n";
      else page += ".br\n" + Escaped(line.text) + "\n";
      firstBelow = true;
      continue;
    }
    const int depth = line.level - itemLevel - (underOption ? 1 : 0);
    if (depth <= 0) {
      if (!firstBelow) page += ".br\n";
      page += Escaped(line.text) + "\n";
      firstBelow = false;
      continue;
    }
    for (int i = 0; i < depth; ++i) page += ".RS\n";
    page += Escaped(line.text) + "\n";
    for (int i = 0; i < depth; ++i) page += ".RE\n";
    firstBelow = false;
  }
}

void WriteEntries(std::string& page, const char* heading, std::span<const Ulvo::SManualEntry> entries,
                  bool commands, std::span<const Ulvo::SManualEntry> engineEntries = {}) {
  if (entries.empty() && engineEntries.empty()) return;
  page += std::string(".SH ") + heading + "\n";
  for (auto list : {entries, engineEntries}) {
    for (const Ulvo::SManualEntry& entry : list) {
      page += ".TP\n";
      page += commands ? ".B " + Escaped(entry.term) + "\n" : "\\fB" + Escaped(entry.term) + "\\fR\n";
      page += Escaped(entry.text) + "\n";
    }
  }
}

std::string ManualPage(const Ulvo::SProgramManual& manual, const char* version) {
  std::string page;
  page += ".\\\" " + std::string(manual.name) + "(1): written by tools/manpage from the program's usage table.\n";
  page += ".TH " + Upper(manual.name) + " 1 \"\" \"" + Escaped(version) + "\" \"User Commands\"\n";
  // Option names are never split at a line's end.
  page += ".nh\n";
  page += ".SH NAME\n" + std::string(manual.name) + " \\- " + Escaped(manual.summary) + "\n";
  page += ".SH SYNOPSIS\n";
  std::span<const Ulvo::SUsageLine> usage = manual.usage;
  page += ".B " + std::string(manual.name) + "\n" + Escaped(usage.front().text) + "\n";
  page += ".br\n.B " + std::string(manual.name) + "\n\\-\\-help | \\-\\-version\n";
  page += ".SH DESCRIPTION\n";
  bool first = true;
  for (const char* paragraph : manual.description) {
    if (!first) page += ".PP\n";
    page += Escaped(paragraph) + "\n";
    first = false;
  }
  page += ".SH OPTIONS\n";
  WriteOptions(page, usage.subspan(1));
  WriteEntries(page, "EXIT STATUS", manual.exitStatus, false);
  WriteEntries(page, "ENVIRONMENT", manual.environment, false, Ulvo::kEngineEnvironment);
  WriteEntries(page, "FILES", manual.files, false, Ulvo::kEngineFiles);
  WriteEntries(page, "EXAMPLES", manual.examples, true);
  page += ".SH SEE ALSO\n" + Escaped(manual.seeAlso) + "\n";
  return page;
}

bool WriteFile(const std::string& path, const std::string& text) {
  if (path.ends_with(".gz")) {
    gzFile file = gzopen(path.c_str(), "wb9");
    if (file == nullptr) return false;
    const bool written = gzwrite(file, text.data(), static_cast<unsigned>(text.size())) == static_cast<int>(text.size());
    return gzclose(file) == Z_OK && written;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ulvo_manpage PROGRAM VERSION OUTPUT\n");
    return 2;
  }
  const std::string_view program = argv[1];
  const Ulvo::SProgramManual* manual = program == Lumidrax::kManual.name   ? &Lumidrax::kManual
                                       : program == Ostrevel::kManual.name ? &Ostrevel::kManual
                                                                           : nullptr;
  if (manual == nullptr) {
    std::fprintf(stderr, "ulvo_manpage: no manual for '%s'\n", argv[1]);
    return 2;
  }
  if (!WriteFile(argv[3], ManualPage(*manual, argv[2]))) {
    std::fprintf(stderr, "ulvo_manpage: could not write '%s'\n", argv[3]);
    return 1;
  }
  return 0;
}
