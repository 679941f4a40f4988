// Tests of the document program's outputs and what stands in their places: a device or a pipe
// is written into, never replaced, and its images go beside the input document; no two outputs
// of a run are one file; a signal or a file-size limit leaves no temporary behind; runs side by
// side and lost elements; and the reasons the messages give.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/text/FileStream.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/tests/ChildProgram.h"
#include "platform/tests/ScratchPlaces.h"

namespace {

using LumidraxTest::CProgramTest;
namespace fs = std::filesystem;

// Two elements, so a run over doc.xml makes the images doc1 and doc2.
const char* const kTwoElements = "<doc><p><math><mi>x</mi></math></p><p><math><mn>2</mn></math></p></doc>";

class LumidraxOutputFilesTest : public CProgramTest {
 protected:
  // The font list is shared by the whole process, while the fixture is built anew for each test,
  // so the fonts are set up only if no earlier test has done it.
  LumidraxOutputFilesTest() {
    if (!Ulvo::GetSystemFontList().IsUsable()) Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
  }
  /// Every entry below the folder whose name says it is a temporary.
  std::vector<std::string> Temporaries() const {
    // A name counts as temporary if it begins with a dot or with "tmp", so the tests must not give
    // their own files such names. The paths are returned rather than counted, so that a failed
    // comparison prints what was left behind.
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(m_folder.Native())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.' || name.rfind("tmp", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }
  /// A document of `elements` math elements, padded to more than 4 KiB.
  void WriteLongDocument(const std::string& name, int elements) {
    // The padding is copied into the output document, which makes it larger than the 2048-byte
    // file limit and too large for the small file system used further down, however few elements
    // there are. The running number keeps the formulas different from one another.
    std::string document = "<doc><p>" + std::string(4096, 'x') + "</p>";
    for (int i = 0; i < elements; ++i) document += "<p><math><mi>x</mi><mn>" + std::to_string(i) + "</mn></math></p>";
    m_folder.WriteFile(name, document + "</doc>");
  }
};

TEST_F(LumidraxOutputFilesTest, AnOutputDocumentThatIsAPipeIsWrittenIntoAndItsImagesGoBesideTheInput) {
  m_folder.WriteFile("in/doc.xml", kTwoElements);
  m_folder.MakeFolder("out");
  // First the pipe itself is named as the output, then a symbolic link that leads to it; both must
  // be written through.
  for (const char* output : {"out/pipe", "out/link"}) {
    SCOPED_TRACE(output);
    // Each pass makes its own pipe, so the one from the pass before has to go first. In the first
    // pass there is nothing to remove, which is no error.
    fs::remove(m_folder.Native("out/pipe"));
    Platform::Testing::CPipeReader pipe(m_folder.Native("out/pipe"));
    ASSERT_TRUE(pipe.IsReady());
    if (std::string(output) == "out/link" && !m_folder.Exists("out/link"))
      fs::create_symlink(m_folder.Native("out/pipe"), m_folder.Native("out/link"));
    EXPECT_EQ(Run({"-inputdoc", "in/doc.xml", "-outputdoc", output}), 0) << Messages();
    // The altimg value is relative to the input document's folder, where the images are, since a
    // pipe gives no folder of its own to put them beside.
    EXPECT_NE(pipe.Take().find("<math altimg=\"_images/doc1.gif\" "), std::string::npos);
    // Had the program written a temporary file and renamed it into place, a regular file would
    // stand here now.
    EXPECT_TRUE(fs::is_fifo(m_folder.Native("out/pipe")));
    EXPECT_TRUE(m_folder.Exists("in/_images/doc2.gif"));
    EXPECT_FALSE(m_folder.Exists("out/_images"));
  }
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  // A node of /dev/null's numbers, where the process may make one (as root).
  if (Platform::Testing::MakeDeviceNode(m_folder.Native("out/null"), S_IFCHR, 1, 3)) {
    EXPECT_EQ(Run({"-inputdoc", "in/doc.xml", "-outputdoc", "out/null"}), 0) << Messages();
    // The same rule for a device: the node must still be a character device after the run, not a
    // file that took its name.
    EXPECT_TRUE(fs::is_character_file(m_folder.Native("out/null")));
    EXPECT_FALSE(m_folder.Exists("out/_images"));
  }
}

TEST_F(LumidraxOutputFilesTest, SavedOptionsAndALogThatArePipesAreWrittenInto) {
  m_folder.WriteFile("doc.xml", kTwoElements);
  // Both readers are set up before the run, because opening a pipe for writing normally waits
  // until someone has it open for reading.
  Platform::Testing::CPipeReader options(m_folder.Native("options-pipe"));
  Platform::Testing::CPipeReader log(m_folder.Native("log-pipe"));
  // The names given to the program are links, so the test covers following the link as well as
  // writing into the pipe.
  fs::create_symlink(m_folder.Native("options-pipe"), m_folder.Native("o.xml"));
  fs::create_symlink(m_folder.Native("log-pipe"), m_folder.Native("log.txt"));
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-saveoptions", "o.xml", "-logfile", "log.txt"}), 0) << Messages();
  EXPECT_NE(options.Take().find("<inputdoc>doc.xml</inputdoc>"), std::string::npos);
  const std::string logged = log.Take();
  EXPECT_NE(logged.find(" *log for Kelvaro Lumidrax* "), std::string::npos) << logged;
  EXPECT_NE(logged.find("Successfully processed 2 equations out of 2"), std::string::npos) << logged;
  // Both the link and the pipe behind it must survive; replacing either would leave a regular file
  // in its place.
  EXPECT_TRUE(fs::is_symlink(m_folder.Native("o.xml")) && fs::is_fifo(m_folder.Native("options-pipe")));
}

TEST_F(LumidraxOutputFilesTest, AFolderOrASocketAsTheOutputDocumentIsRefusedBeforeAnyElementIsConverted) {
  m_folder.WriteFile("doc.xml", kTwoElements);
  m_folder.MakeFolder("folder");
  Platform::Testing::CBoundSocket socket(m_folder.Native("socket"));
  ASSERT_TRUE(socket.IsReady());
  // The reason at the end of the message differs by what stands at the name, so each kind has its
  // own expected text.
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {{"folder", "a folder"}, {"socket", "a socket, which is not written into"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-outputdoc", c.output}), 1);
    const std::string message =
        std::string("error: could not write the outputdoc file ('") + c.output + "'): " + c.reason;
    EXPECT_NE(Messages().find(message), std::string::npos) << Messages();
    // The image folder is made when images are written, so its absence shows that the refusal came
    // before the conversion.
    EXPECT_FALSE(m_folder.Exists("_images"));
  }
  EXPECT_TRUE(fs::is_socket(m_folder.Native("socket")));
}

TEST_F(LumidraxOutputFilesTest, OutputsOfOneRunThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  // Files are compared, not spellings: "o.xml" and "./o.xml" are found to be one. Names that the
  // program makes up take part too, as with "doc_out.xml", derived from doc.xml, and the image
  // "./doc1.gif", built from the image folder, the document's stem and the element's number.
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"log and output document", {"-logfile", "o.xml", "-outputdoc", "o.xml"},
       "error: -logfile ('o.xml') is the same file as -outputdoc ('o.xml'); it is not written"},
      {"log and saved options", {"-logfile", "o.xml", "-saveoptions", "./o.xml"}, "is the same file as -saveoptions"},
      {"saved options and output document", {"-saveoptions", "o.xml", "-outputdoc", "o.xml"},
       "error: -saveoptions ("},
      {"log and the default output document", {"-logfile", "doc_out.xml"},
       "error: -logfile ('doc_out.xml') is the same file as -outputdoc ('doc_out.xml')"},
      {"an image and the output document", {"-outputdoc", "doc1.gif", "-imagefolder", "."},
       "error: -imagename ('./doc1.gif') is the same file as -outputdoc ('doc1.gif')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that damage done by one case cannot show up in the next. The
    // document has a single element, whose image would be doc1.gif.
    m_folder.WriteFile("doc.xml", "<doc><p><math><mi>x</mi></math></p></doc>");
    m_folder.WriteFile("o.xml", "earlier");
    m_folder.WriteFile("doc_out.xml", "earlier");
    m_folder.WriteFile("doc1.gif", "earlier");
    std::vector<std::string> args = {"-inputdoc", "doc.xml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 1);
    EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
    // The old content is still there, so the run stopped before it opened either file for writing.
    for (const char* file : {"o.xml", "doc_out.xml"}) EXPECT_EQ(m_folder.ReadFile(file), "earlier") << file;
  }
}

// The built program, as a terminal or a script runs it: each signal that ends it in the middle
// of its images leaves no temporary file.
TEST_F(LumidraxOutputFilesTest, ASignalThatEndsTheRunLeavesNoTemporary) {
  // The signal has to go to a process of its own; sent to the test process, it would end the
  // tests.
  const std::string program = Platform::Testing::BuiltProgram("Tavenor");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // Enough elements that the run is still busy with its images when the signal arrives.
  WriteLongDocument("doc.xml", 3000);
  for (int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // Images from the signal before would end the wait below at once, before the new run had begun
    // its own.
    fs::remove_all(m_folder.Native("_images"));
    const pid_t child = Platform::Testing::StartProgram(program, {"-inputdoc", "doc.xml", "-imagetype", "png"},
                                                        m_folder.Native(), m_folder.Native("err.txt"));
    // Once the first images are there, the run is among them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The deadline keeps a run that never makes its third image from hanging the test.
    while (!m_folder.Exists("_images/doc3.png") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, signal);
    // A run ended by a signal is expected to give 128 plus the signal's number, as a shell reports
    // it: 143 for SIGTERM, which is 15.
    EXPECT_EQ(Platform::Testing::WaitForProgram(child), 128 + signal);
    fs::remove(m_folder.Native("err.txt"));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  }
}

// The speech debug file is written only when asked for: an ordinary run leaves nothing in the
// temporary folder; ULVO_SPEECH_DEBUG brings the compile log.
TEST_F(LumidraxOutputFilesTest, TheSpeechDebugFileIsWrittenOnlyWhenAsked) {
  const std::string program = Platform::Testing::BuiltProgram("Tavenor");
  if (program.empty()) GTEST_SKIP() << "no built program";
  m_folder.WriteFile("doc.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p><math "
                                  "xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math></p></body></html>");
  // The text is put in front of the command, where the shell takes it as an environment variable
  // for that one command. The empty text stands for the ordinary run.
  for (const char* asked : {"", "ULVO_SPEECH_DEBUG=1 "}) {
    SCOPED_TRACE(asked);
    // A file left from an earlier pass would hide whether this run wrote one.
    fs::remove(m_folder.Native("speech-debug.txt"));
    // TMPDIR points to the scratch folder, so a debug file would land where the test looks for it
    // and not in the system's temporary folder.
    const std::string command = "cd '" + m_folder.Native() + "' && " + asked + "TMPDIR='" + m_folder.Native() + "' '" +
                                program + "' -inputdoc doc.xhtml -outputdoc o.xhtml -altimg false -alttext true " +
                                "-speechrulesdir '" + ULVO_SPEECH_RULES_DIR + "' 2>err.txt";
    // The result is a wait status and not the exit code, so it must be checked with WIFEXITED and
    // unpacked with WEXITSTATUS before it is compared.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << m_folder.ReadFile("err.txt");
    // The spoken text must be there in both passes; otherwise a missing debug file could just mean
    // that no speech was made.
    EXPECT_NE(m_folder.ReadFile("o.xhtml").find("alttext=\"x \""), std::string::npos);
    ASSERT_EQ(m_folder.Exists("speech-debug.txt"), *asked != '\0');
    if (*asked) EXPECT_NE(m_folder.ReadFile("speech-debug.txt").find("compiling rule program (full)"), std::string::npos);
  }
}

TEST_F(LumidraxOutputFilesTest, AFileSizeLimitIsAFailedWriteWithItsReason) {
  const std::string program = Platform::Testing::BuiltProgram("Tavenor");
  if (program.empty()) GTEST_SKIP() << "no built program";
  WriteLongDocument("doc.xml", 2);
  // Standard error goes into a pipe, which no file-size limit cuts short.
  Platform::Testing::CPipeReader errors(m_folder.Native("err"));
  // The last argument limits the size of the files the child writes to 2048 bytes, less than the
  // padding of the document alone.
  const pid_t child = Platform::Testing::StartProgram(program, {"-inputdoc", "doc.xml"}, m_folder.Native(),
                                                      m_folder.Native("err"), 2048);
  // Passing the limit raises SIGXFSZ, which ends a process by default. Exit code 1 shows that the
  // program outlives the signal and treats the write as an ordinary failure, with EFBIG as its
  // reason.
  EXPECT_EQ(Platform::Testing::WaitForProgram(child), 1);
  const std::string err = errors.Take();
  EXPECT_NE(err.find(std::string("error: could not write the outputdoc file ('doc_out.xml'): ") + std::strerror(EFBIG)),
            std::string::npos)
      << err;
  fs::remove(m_folder.Native("err"));
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Runs of one document side by side write the same image names into one folder: each ends
// with every element converted and every image whole, as a re-run of the document would.
TEST_F(LumidraxOutputFilesTest, RunsOfOneDocumentSideBySideEachConvertEveryElement) {
  const std::string program = Platform::Testing::BuiltProgram("Tavenor");
  if (program.empty()) GTEST_SKIP() << "no built program";
  constexpr int kRuns = 16;
  WriteLongDocument("doc.xml", 150);
  {
    // The gate holds the children back until all of them have been started. Its ends are marked
    // close-on-exec, so that they do not stay open by accident in the programs started here.
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    std::vector<pid_t> children;
    for (int run = 0; run < kRuns; ++run) {
      // A file for each run keeps the messages apart, so that each run's count can be checked on
      // its own.
      const std::string err = m_folder.Native("err" + std::to_string(run) + ".txt");
      // The 0 stands where the file-size limit goes and sets none; the read end of the gate
      // follows it.
      children.push_back(Platform::Testing::StartProgram(program, {"-inputdoc", "doc.xml", "-imagetype", "png"},
                                                         m_folder.Native(), err, 0, gate[0]));
    }
    // All at once: every run finds the image names free at the start.
    const std::string bytes(kRuns, 'g');
    // One byte for each run, all in a single write.
    EXPECT_EQ(::write(gate[1], bytes.data(), bytes.size()), kRuns);
    ::close(gate[0]);
    ::close(gate[1]);
    for (int run = 0; run < kRuns; ++run) {
      EXPECT_EQ(Platform::Testing::WaitForProgram(children[run]), 0);
      const std::string err = m_folder.ReadFile("err" + std::to_string(run) + ".txt");
      EXPECT_NE(err.find("Successfully processed 150 equations out of 150"), std::string::npos) << err;
      fs::remove(m_folder.Native("err" + std::to_string(run) + ".txt"));
    }
    for (int i = 1; i <= 150; ++i) {
      const std::string image = m_folder.ReadFile("_images/doc" + std::to_string(i) + ".png");
      // The first four bytes of a PNG file, looked for at position 0: an image that another run
      // had cut short or emptied at its start would fail here.
      EXPECT_EQ(image.rfind("\x89PNG", 0), 0u) << i;
    }
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  }
}

TEST_F(LumidraxOutputFilesTest, AnElementLostToAnImageThatCouldNotBeWrittenFailsTheRun) {
  m_folder.WriteFile("doc.xml", kTwoElements);
  // A folder at the name of the second image makes that one write fail, while the first image can
  // still be made.
  m_folder.MakeFolder("_images/doc2.gif");
  EXPECT_EQ(Run({"-inputdoc", "doc.xml"}), 1);
  EXPECT_NE(Messages().find("error: Unable to create GIF for MathML: could not write '_images/doc2.gif': a folder"),
            std::string::npos)
      << Messages();
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 2"), std::string::npos) << Messages();
  // The output document is written in spite of exit code 1 and refers to the image that did
  // succeed.
  EXPECT_NE(m_folder.ReadFile("doc_out.xml").find("altimg=\"_images/doc1.gif\""), std::string::npos);
}

TEST_F(LumidraxOutputFilesTest, EachFailureSaysWhatHappenedWithTheSystemsReason) {
  m_folder.WriteFile("doc.xml", kTwoElements);
  // A log that another run is writing.
  {
    // The open stream plays the other run. It is closed at the end of the block, so the cases
    // after it are not affected.
    Ulvo::CFileStream holder(m_folder.Path("log.txt"), Ulvo::CFileStream::kCreateAlways | Ulvo::CStream::kWriteOnly);
    ASSERT_EQ(holder.GetState(), Ulvo::CStream::kOpen);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-logfile", "log.txt"}), 1) << Messages();
    EXPECT_NE(Messages().find("error: unable to open log file ('log.txt'): another program is writing it"),
              std::string::npos)
        << Messages();
  }
  // A pipe as the input document.
  Platform::Testing::CPipeReader pipe(m_folder.Native("pipe.xml"), 0);
  // The pipe is refused for what it is. A program that simply opened and read it could wait for
  // data without end.
  EXPECT_EQ(Run({"-inputdoc", "pipe.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not parse the inputdoc file ('pipe.xml'): a pipe, which is never read as an "
                            "input file"),
            std::string::npos)
      << Messages();
  // An image beyond the largest bitmap.
  m_folder.WriteFile("wide.xml", "<doc><p><math><mspace width=\"30000px\" height=\"10px\"/></math></p></doc>");
  // A space 30000 pixels wide gives an image of 30001 x 13, which is 390013 pixels. That is far
  // below the limit for the whole image, so it is the limit of 16384 a side that refuses it. The
  // message also names the element and its line.
  EXPECT_EQ(Run({"-inputdoc", "wide.xml", "-imagetype", "png"}), 1);
  EXPECT_NE(Messages().find("error: Unable to create PNG for MathML: image too large: 30001 x 13 pixels, "
                            "beyond the largest image of 16384 pixels a side and 67108864 in all\nmath element 1, line 1: <math><mspace"),
            std::string::npos)
      << Messages();
}

// A full disk and a read-only mount, on a small file system that a child of the test mounts
// for itself; the child's messages come back through a file outside it.
TEST_F(LumidraxOutputFilesTest, AFullDiskOrAReadOnlyMountIsNamedInTheMessage) {
  m_folder.MakeFolder("small");
  WriteLongDocument("doc.xml", 2);
  // In the full-disk case the images go to a folder outside the small file system, so that the
  // output document is what runs out of room. The system's own words for the error are fetched
  // with strerror, so the test does not depend on how they are phrased.
  const struct {
    const char* what;
    bool readOnly;
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {"a full disk", false, {"-outputdoc", "small/out.xml", "-imagefolder", m_folder.Native("images")}, 1,
       std::string("error: could not write the outputdoc file ('small/out.xml'): ") + std::strerror(ENOSPC)},
      {"a read-only log", true, {"-logfile", "small/log.txt"}, 1,
       std::string("error: unable to open log file ('small/log.txt'): ") + std::strerror(EROFS)},
      {"a read-only image folder", true, {"-imagefolder", m_folder.Native("small/images")}, 1,
       std::string("error: Unable to create GIF for MathML: could not make the image folder '") +
           m_folder.Native("small/images") + "': " + std::strerror(EROFS)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"-inputdoc", "doc.xml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The function runs in the child, where the mount is. Only its return value comes back
    // directly, so the messages are saved to a file in the outer folder for the checks below.
    const int code = Platform::Testing::RunWithSmallFileSystem(m_folder.Native("small"), 4096, c.readOnly, [&] {
      const int exit = Run(args);
      m_folder.WriteFile("messages.txt", Messages());
      // The small file system must be empty after the failed run. 99 marks something left on it
      // and cannot be mistaken for the expected exit code of 1.
      return fs::is_empty(m_folder.Native("small")) ? exit : 99;
    });
    // Mounting needs rights that not every system grants, so a refusal skips the test and does not
    // fail it.
    if (code == Platform::Testing::kMountRefused) GTEST_SKIP() << "the system lets no file system be mounted here";
    EXPECT_EQ(code, c.code);
    const std::string messages = m_folder.ReadFile("messages.txt");
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
}

}  // namespace
