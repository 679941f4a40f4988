// framework/tests/UnreadableOptionsCases.h: -readoptions names that lead to no options file that
// can be read, made in a test folder, with the reason both programs give for each; a run given
// one of them fails before it writes anything.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/tests/TestFolder.h"

namespace Ulvo::Test {

struct SUnreadableOptionsCase {
  std::string name;  // as given to -readoptions
  std::string reason;
};

/// Makes the files in `folder`; the case of a file without permission only where permissions
/// are enforced.
inline std::vector<SUnreadableOptionsCase> UnreadableOptionsCases(const CTestFolder& folder) {
  folder.WriteFile("image.xml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<options><dpi>150</dpi></options>", 48));
  folder.WriteFile("big.xml", "<options><dpi>150</dpi>" + std::string(1100 * 1024, ' ') + "</options>");
  folder.WriteFile("settings.xml", "<settings><dpi>150</dpi></settings>");
  folder.WriteFile("empty.xml", "");
  folder.WriteFile("utf16.xml", std::string("\xFF\xFE\x00<", 4));
  // Cut off by a rewrite in place: a tag, a comment, the end tag.
  folder.WriteFile("cuttag.xml", "<options><dpi>70</dpi><imagena");
  folder.WriteFile("cutcomment.xml", "<options><dpi>70</dpi><imagename>a</imagename><!-- and");
  folder.WriteFile("noend.xml", "<options><dpi>70</dpi><imagename>a</imagename>");
  folder.MakeFolder("folder.xml");
  ::mkfifo(folder.Native("fifo.xml").c_str(), 0600);
  std::vector<SUnreadableOptionsCase> cases = {
      {"nothere.xml", "no such file"},
      {"image.xml", "it holds binary data, not options"},
      {"big.xml", "it is larger than 1 MiB"},
      {"settings.xml", "it holds no options element"},
      {"empty.xml", "it holds no options element"},
      {"utf16.xml", "it holds no options element"},
      {"cuttag.xml", "it is not well-formed: it ends inside the tag <imagena"},
      {"cutcomment.xml", "it is not well-formed: a comment is not closed"},
      {"noend.xml", "it is not well-formed: <options> has no end tag"},
      {"folder.xml", "a folder"},
      {"fifo.xml", "a pipe, which is never read as an input file"},
      {"/dev/zero", "a device, which is never read as an input file"},
      {"sub\\o.xml", "its name holds \"\\\", which separates no folders here (write \"sub/o.xml\")"},
  };
  if (!folder.PermissionsIgnored()) {
    folder.WriteFile("locked.xml", "<options><dpi>150</dpi></options>");
    std::filesystem::permissions(folder.Native("locked.xml"), std::filesystem::perms::none);
    cases.push_back({"locked.xml", "Permission denied"});
  }
  return cases;
}

/// The message of a run given such a name, in both programs' words.
inline std::string UnreadableOptionsMessage(const SUnreadableOptionsCase& c) {
  return "error: could not read the -readoptions file ('" + c.name + "'): " + c.reason;
}

}  // namespace Ulvo::Test
