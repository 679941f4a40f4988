// Tests of the equation program's outputs and what stands in their places: devices and pipes
// are written into, never replaced; no two outputs of a run are one file; a file-size limit is
// a failed write with its reason; and the reasons the messages give for inputs that cannot be
// read.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/text/FileStream.h"
#include "platform/tests/ChildProgram.h"
#include "platform/tests/ScratchPlaces.h"

namespace OstrevelTest {
namespace {

namespace fs = std::filesystem;

// RunReal takes a command line through the program with real steps, so these tests look at the
// files, pipes and messages left in the test's folder, not at recorded calls. One test needs the
// limits of a separate process and starts the built program instead. Temporaries is called after a
// run to show that no half-finished file stayed behind.
class OstrevelOutputFilesTest : public CRealProgramTest {
 protected:
  /// The hidden or "tmp" entries of the working folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    // Looks at the top level only. The iterator leaves out "." and "..", so a leading dot means a
    // real hidden entry.
    for (const auto& entry : fs::directory_iterator(Native())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.' || name.rfind("tmp", 0) == 0) found.push_back(name);
    }
    return found;
  }
};

// Each output meets a pipe, two of them through a symbolic link. Writing a temporary file and
// renaming it over the name would leave a plain file, which the is_fifo checks at the end would
// catch.
TEST_F(OstrevelOutputFilesTest, OutputsThatArePipesAreWrittenIntoAndStayPipes) {
  // The readers are in place before the run because opening a pipe for writing waits, or fails,
  // while nobody reads it.
  Platform::Testing::CPipeReader image(Native("img.png"));
  Platform::Testing::CPipeReader speech(Native("speech"));
  Platform::Testing::CPipeReader options(Native("options"));
  Platform::Testing::CPipeReader log(Native("log-pipe"));
  // The options and the log are named by links, so the program has to follow them to the pipe and
  // leave the pipe in place.
  fs::create_symlink(Native("options"), Native("o.xml"));
  fs::create_symlink(Native("log-pipe"), Native("log.txt"));
  // A pipe named without an extension is the speech-string file itself, not a folder for one.
  EXPECT_EQ(RunReal({"-mathml", kSum, "-imagetype", "png", "-speechstring", "speech", "-saveoptions", "o.xml",
                     "-logfile", "log.txt"}),
            0)
      << RawErr();
  EXPECT_EQ(image.Take().rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(speech.Take(), "x plus 1 \n");
  EXPECT_NE(options.Take().find("<imagetype>png</imagetype>"), std::string::npos);
  EXPECT_NE(log.Take().find("generated speechstring file " + Native("speech")), std::string::npos);
  for (const char* pipe : {"img.png", "speech", "options", "log-pipe"}) EXPECT_TRUE(fs::is_fifo(Native(pipe))) << pipe;
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Clashes are found by the file meant and not by the spelling: "s.txt" and "./s.txt" are one, and
// the image name "e" becomes "e.gif" with the default type. In the message the log appears as
// typed, the other outputs with their full path.
TEST_F(OstrevelOutputFilesTest, OutputsOfOneRunThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* file;  // holds "earlier" before and after
    // Looked for as part of standard error; three of the rows stop before the second path.
    std::string message;
  } cases[] = {
      {"the log and the image", {"-logfile", "img.gif"}, "img.gif",
       "error: -logfile ('img.gif') is the same file as -imagename ('" + Native("img.gif") + "'); it is not written"},
      {"the log and the speech string", {"-noimage", "-logfile", "s.txt", "-speechstring", "./s.txt"}, "s.txt",
       "error: -logfile ('s.txt') is the same file as -speechstring ("},
      {"the speech string and the saved options", {"-noimage", "-speechstring", "o.xml", "-saveoptions", "o.xml"},
       "o.xml", "error: -speechstring ('" + Native("o.xml") + "') is the same file as -saveoptions ("},
      {"the image and the speech string", {"-imagename", "e", "-speechstring", "e.gif"}, "e.gif",
       "error: -imagename ('" + Native("e.gif") + "') is the same file as -speechstring ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each row. Finding the same text afterwards shows that neither output had
    // even emptied the file.
    m_folder.WriteFile(c.file, "earlier");
    std::vector<std::string> args = {"-mathml", kSum};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(RunReal(args), 1);
    EXPECT_NE(RawErr().find(c.message), std::string::npos) << RawErr();
    EXPECT_EQ(m_folder.ReadFile(c.file), "earlier");
  }
}

TEST_F(OstrevelOutputFilesTest, AFileSizeLimitIsAFailedWriteWithItsReason) {
  const std::string program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // Standard error goes into a pipe, which no file-size limit cuts short.
  Platform::Testing::CPipeReader errors(Native("err"));
  // The last argument is the file-size limit. The system signals a process that exceeds it, which
  // by default ends the process, so exit code 1 with the EFBIG text shows that the child outlived
  // the signal and reported the write.
  const pid_t child = Platform::Testing::StartProgram(program, {"-mathml", kSum, "-imagetype", "png"}, Native(),
                                                      Native("err"), 64);
  EXPECT_EQ(Platform::Testing::WaitForProgram(child), 1);
  const std::string err = errors.Take();
  EXPECT_NE(err.find("could not write the image file '" + Native("img.png") + "': " + std::strerror(EFBIG)),
            std::string::npos)
      << err;
  fs::remove(Native("err"));
  // Neither a cut-off image nor a temporary file may remain.
  EXPECT_FALSE(m_folder.Exists("img.png"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Each of these inputs is faulty, yet the run goes on with a warning, ends with 0 and still makes
// the image. The last row's name with a zero byte is ignored, so the default img.gif appears.
TEST_F(OstrevelOutputFilesTest, InputsThatAreReadOtherwiseThanWrittenAreWarnedOf) {
  // The zero byte is built as a string of length one, because a literal taken as a C string would
  // end at it.
  m_folder.WriteFile("nul.mml", "<math><mi>a</mi><mi>" + std::string(1, '\0') + "</mi></math>");
  m_folder.WriteFile("nul1.mml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<math><mi>a" + std::string(1, '\0') +
                                     "b</mi><mi>c</mi></math>");
  m_folder.WriteFile("x.mml", kSum);
  // The length has to be given as the text holds zeros: 8 bytes of PNG signature, 4 of length and
  // 4 of IHDR make 16.
  m_folder.WriteFile("ops.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  m_folder.WriteFile("o.xml", "<options><imagename>a" + std::string(1, '\0') + "b</imagename></options>");
  const struct {
    std::vector<std::string> args;
    std::string warning;
    const char* image;
  } cases[] = {
      {{"-mathmlfile", "nul.mml"}, "warning: the -mathmlfile file ('nul.mml') holds a zero byte, which is left out of the MathML",
       "img.gif"},
      {{"-mathmlfile", "nul1.mml"},
       "warning: the -mathmlfile file ('nul1.mml') holds a zero byte, which is left out of the MathML", "img.gif"},
      {{"-mathmlfile", "x.mml", "-opdict", "ops.bin"},
       "warning: the opdict file ('ops.bin') can not be read (it holds binary data, not text); the built-in operator "
       "dictionary is used",
       "img.gif"},
      {{"-mathmlfile", "x.mml", "-readoptions", "o.xml"},
       "Invalid imagename in options file: it holds a zero byte. Will ignore it.", "img.gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    // Most rows make the same image, so the old one is removed to show that this run wrote it.
    std::filesystem::remove(Native(c.image));
    EXPECT_EQ(RunReal(c.args), 0) << RawErr();
    EXPECT_TRUE(HasLine(c.warning)) << RawErr();
    EXPECT_TRUE(m_folder.Exists(c.image)) << RawErr();
  }
}

// In each case the run ends with 1 and the message repeats the name as given, followed by what was
// found there. The pipe is refused by its kind, so the run does not wait for data from it.
TEST_F(OstrevelOutputFilesTest, AnInputThatCannotBeReadIsNamedWithWhatItIs) {
  m_folder.WriteFile("big.xml", "<math>");
  // 70 shifted by 20 is 73,400,320 bytes, above the limit of 64 MiB, which is 67,108,864.
  fs::resize_file(Native("big.xml"), uint64_t{70} << 20);  // sparse: the size without the bytes
  m_folder.MakeFolder("folder");
  m_folder.WriteFile("image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  Platform::Testing::CPipeReader pipe(Native("pipe"), 0);
  const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"big.xml", "error: could not read the -mathmlfile file ('big.xml'): it is larger than 64 MiB"},
      {"folder", "error: could not read the -mathmlfile file ('folder'): a folder"},
      {"pipe", "error: could not read the -mathmlfile file ('pipe'): a pipe, which is never read as an input file"},
      {"image.png", "error: the -mathmlfile file ('image.png') holds binary data, not MathML text"},
      {"none.xml", "error: could not read the -mathmlfile file ('none.xml'): no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(RunReal({"-mathmlfile", c.file}), 1);
    EXPECT_TRUE(HasLine(c.message)) << RawErr();
  }
  // Stays open until the test ends, so the run finds its log file already being written. The run
  // makes no image, and the log alone brings exit code 1.
  Ulvo::CFileStream holder(m_folder.Path("log.txt"), Ulvo::CFileStream::kCreateAlways | Ulvo::CStream::kWriteOnly);
  ASSERT_EQ(holder.GetState(), Ulvo::CStream::kOpen);
  EXPECT_EQ(RunReal({"-mathml", kSum, "-noimage", "-logfile", "log.txt"}), 1) << RawErr();
  EXPECT_NE(RawErr().find("error: unable to open log file ('log.txt'): another program is writing it"),
            std::string::npos)
      << RawErr();
}

}  // namespace
}  // namespace OstrevelTest
