// Tests of the document program's command line: accepted and rejected command lines with their
// messages and exit codes, the corrected values (seen through -saveoptions), -readoptions and
// -saveoptions paths, and the round trip of an options file.

#include "docprogram/LumidraxCommandLine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <string>
#include <vector>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/tests/UnreadableOptionsCases.h"
#include "framework/app/ArgList.h"

namespace {

using LumidraxTest::CProgramTest;

// Gives the document program whole command lines through Run and compares the exit code and the
// captured messages with expected text. Messages() serves where the text should match without its
// stamps, RawErr() where the untouched output matters. Similar cases sit in tables walked by one
// loop, while logs and options files have tests of their own that prepare files in m_folder first.
// The last test skips the program and calls the argument readers directly on a Ulvo::CArgList. The
// text below ends a run that converted a document without equations, so finding it shows that the
// run got past its command line.
const char kSummary[] = "Successfully processed 0 equations out of 0 equations encountered.\n\n";

// Each test finds an a.xml without equations in its folder, so a run that converts it reports 0
// out of 0, as kSummary expects.
class LumidraxCommandLineTest : public CProgramTest {
 protected:
  LumidraxCommandLineTest() { m_folder.WriteFile("a.xml", "<doc/>"); }
};

// The messages are compared as a whole, so an extra line fails a case as surely as a missing one.
// The case whose last argument is DEBUG is the exception and leaves its text empty.
struct SCommandLineCase {
  std::vector<std::string> args;
  std::string messages;
  int exitCode;
};

TEST_F(LumidraxCommandLineTest, CommandLinesGetTheirMessagesAndExitCodes) {
  // Options may start with a slash too, as /dpi does in the table, so this path checks that a
  // leading slash after -inputdoc is still read as a value.
  const std::string absolute = m_folder.Native("a.xml");
  // A value starting with a dash counts as missing, so "-dpi -5" is an error and gives 1. An
  // unknown option is merely warned about and does not claim the word after it: "-foo bar" gives
  // two warnings and still 0. Option names are case-sensitive, so -InputDoc ends up as an unknown
  // option and then as a missing document. Verbosity mute hides the message of a bad -dpi but
  // keeps its exit code 1.
  const SCommandLineCase cases[] = {
      {{"-inputdoc", "a.xml", "-dpi", "-5"}, "error: expected argument to option -dpi\n", 1},
      {{"-inputdoc", "a.xml", "/dpi", "-5"}, "error: expected argument to option /dpi\n", 1},
      {{"-InputDoc", "a.xml"},
       "warning: ignoring unrecognized option -InputDoc (--help lists the options)\nwarning: ignoring unrecognized option a.xml (--help lists the options)\n"
       "error: a valid inputdoc file is required\n",
       1},
      {{"-inputdoc", "a.xml", "-verbosity", "loud"},
       "error: \"mute\", \"normal\" and \"debug\" are the only valid values for option -verbosity\n", 1},
      {{"-inputdoc", "a.xml", "-breakwidth", "500"},
       std::string("warning: encountered invalid breakwidth argument. Using default value of 1024px instead.\n") +
           kSummary,
       0},
      {{"/inputdoc", absolute}, kSummary, 0},
      {{"-inputdoc", absolute}, kSummary, 0},
      {{"-inputdoc", "a.xml", "-foo", "bar"},
       std::string("warning: ignoring unrecognized option -foo (--help lists the options)\nwarning: ignoring unrecognized option bar (--help lists the options)\n") +
           kSummary,
       0},
      {{"-inputdoc", "a.xml", "/home/u/x"}, std::string("warning: ignoring unrecognized option /home/u/x (--help lists the options)\n") + kSummary,
       0},
      {{"-inputdoc"}, "error: expected filename argument for option -inputdoc\n", 1},
      {{"-inputdoc", "-dpi"}, "error: expected argument to option -inputdoc\n", 1},
      {{"-inputdoc", "a.xml", "-logfile"}, "error: expected filename argument for option -logfile\n", 1},
      {{"-inputdoc", "a.xml", "-readoptions"}, "error: expected filename argument for option -readoptions\n", 1},
      {{"-inputdoc", "a.xml", "-readoptions", "-x"}, "error: expected argument to option -readoptions\n", 1},
      {{"-inputdoc", "a.xml", "-verbosity"}, "error: expected argument for option -verbosity\n", 1},
      {{"-inputdoc", "a.xml", "-outputdoc"}, "error: expected argument to option -outputdoc\n", 1},
      {{"-inputdoc", "a.xml", "-verbosity", "DEBUG"}, "", 0},
      {{"-inputdoc", "missing.xml"}, "error: a valid inputdoc file is required ('missing.xml': no such file)\n", 1},
      {{"-inputdoc", "."}, "error: a valid inputdoc file is required ('.': a folder)\n", 1},
      {{"-inputdoc", "a.xml", "-verbosity", "mute", "-dpi", "-5"}, "", 1},
      {{"-inputdoc", "a.xml", "-bg", "nosuchcolour"},
       std::string("warning: invalid color for -bg: nosuchcolour. Will use default value white\n") + kSummary, 0},
      {{"-inputdoc", "a.xml", "-fg", "nosuchcolour"},
       std::string("warning: invalid color for -fg: nosuchcolour. Will use default value black\n") + kSummary, 0},
  };
  for (const SCommandLineCase& c : cases) {
    // All cases fail on the same lines, so the trace is what tells which command line was at
    // fault.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.exitCode);
    // Debug verbosity prints a long dump of option values, of which one heading is enough here.
    // The choice hangs on the last argument, so a new case ending in DEBUG would not have its
    // messages compared.
    if (c.args.back() == "DEBUG") {
      EXPECT_NE(Messages().find("*** Built-in ***"), std::string::npos);
    } else {
      EXPECT_EQ(Messages(), c.messages);
    }
  }
}

TEST_F(LumidraxCommandLineTest, AnEmptyLogFileNameIsWarnedAboutAndTheLogStaysOnStandardError) {
  // An empty name is a value that was given, unlike a -logfile at the end of the line, which is an
  // error with exit code 1.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-logfile", ""}), 0);
  // The raw text has to begin with the warning itself, so not even a stamp may come before it.
  EXPECT_EQ(RawErr().rfind("warning: empty log file name, will use stderr.", 0), 0u) << RawErr();
  EXPECT_NE(RawErr().find("Successfully processed"), std::string::npos) << RawErr();
}

TEST_F(LumidraxCommandLineTest, ALogThatCannotBeOpenedIsReportedOnceAndFailsTheRun) {
  // A folder under the log's name makes opening it fail.
  m_folder.MakeFolder("logdir");
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-logfile", "logdir"}), 1);
  const std::string& err = RawErr();
  const size_t first = err.find("error: unable to open log file ('logdir'): a folder");
  // Stops the test here, because the next search adds to this position and npos + 10 would wrap
  // round to 9.
  ASSERT_NE(first, std::string::npos) << err;
  // The prefix "error: " takes 7 characters, so a start at first + 10 lies inside the word
  // "unable" of the first message. That message cannot match again, and a hit would be a second
  // report.
  EXPECT_EQ(err.find("unable to open log file", first + 10), std::string::npos) << err;
}

TEST_F(LumidraxCommandLineTest, ALogThatCannotBeWrittenIsReportedOnceAndItsLinesGoToStandardError) {
  // The run goes on, but the log it lost fails it.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-logfile", "/dev/full", "-verbosity", "debug"}), 1);
  // /dev/full can be opened but refuses what is written to it, so the failure shows up at writing
  // and not at opening.
  const std::string said = "error: could not write to the log file ('/dev/full'); this and later messages go to "
                           "standard error\n";
  EXPECT_EQ(RawErr().rfind(said, 0), 0u) << RawErr();
  // The expected message stands at position 0, so a search from 1 finds nothing but a repetition.
  EXPECT_EQ(RawErr().find("error: could not write", 1), std::string::npos) << RawErr();
  // Cuts off the error so that the rest must begin with the log's heading: lines meant for the log
  // have to turn up on standard error instead of being lost. Needs Messages() to be at least as
  // long as the error text.
  const std::string lines = Messages().substr(said.size());
  EXPECT_EQ(lines.rfind(" *log for Kelvaro Lumidrax* \n", 0), 0u) << lines;
  EXPECT_NE(lines.find(kSummary), std::string::npos) << lines;
  EXPECT_NE(lines.find("*** Built-in ***"), std::string::npos) << lines;
}

TEST_F(LumidraxCommandLineTest, EveryMessageLineCarriesAStamp) {
  EXPECT_EQ(Run({"-InputDoc", "a.xml"}), 1);
  // Reads the raw output, since Messages() comes without the stamps this test looks for.
  std::istringstream lines(RawErr());
  int count = 0;
  // The line break at the end of the output adds no further line, but a blank line in between
  // would count and would need a stamp too.
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(std::regex_search(line, LumidraxTest::StampPattern())) << line;
  }
  // Two warnings, for -InputDoc and for a.xml, and the error about the missing document.
  EXPECT_EQ(count, 3);
}

// The warning followed by kSummary must make up all the messages, so an empty one states that the
// value was taken or replaced silently. The element is a piece of the saved file.
struct SSavedValueCase {
  std::vector<std::string> args;
  std::string warning;
  std::string element;
};

TEST_F(LumidraxCommandLineTest, CorrectedValuesAreTheOnesInEffect) {
  // Some bad values are replaced with a warning and others without one. A -breakwidth of 500 lacks
  // its unit and becomes 1024px with a warning, while an unknown -tts or -imagetype falls back to
  // none or gif in silence. An -altimg of "yes" saves False although the default is True, so a
  // word other than true does not mean the default there. Transparent is kept for -bg but turns
  // into black for -fg. When an option is repeated the last value counts: -pointsize 1 and then 20
  // saves 20.00.
  const SSavedValueCase cases[] = {
      {{"-pointsize", "abc"}, "warning: encountered invalid pointsize argument. Using default value of 12 instead.\n",
       "<pointsize> 12.00</pointsize>"},
      {{"-pointsize", "14.5"}, "", "<pointsize> 14.50</pointsize>"},
      {{"-breakwidth", "500px"}, "", "<breakwidth>500px</breakwidth>"},
      {{"-breakwidth", "500"},
       "warning: encountered invalid breakwidth argument. Using default value of 1024px instead.\n",
       "<breakwidth>1024px</breakwidth>"},
      {{"-imagename", "a/b"},
       "A file name cannot contain any of the following characters:\n \\ / : * ? \" < > | \n"
       "Will use default \"img\"\n",
       "<imagename>img</imagename>"},
      {{"-imagename", "fig"}, "", "<imagename>fig</imagename>"},
      {{"-scriptsatsameheight", "maybe"},
       "warning: encountered invalid scriptsatsameheight argument. Using default value of false instead.\n",
       "<scriptsatsameheight>False</scriptsatsameheight>"},
      {{"-scriptsatsameheight", "TRUE"}, "", "<altimg>True</altimg>"},
      {{"-scriptsatsameheight", "TRUE"}, "", "<scriptsatsameheight>True</scriptsatsameheight>"},
      {{"-useantialias", "often"},
       "warning: encountered invalid useantialias argument. Using default value of automatic instead.\n",
       "<useantialias>automatic</useantialias>"},
      {{"-dpi", "300"}, "", "<dpi>300</dpi>"},
      {{"-dpi", "0"}, "warning: encountered invalid dpi argument. Using default value instead.\n", "<dpi>96</dpi>"},
      {{"-dpi", "1e3"}, "warning: encountered invalid dpi argument. Using default value instead.\n", "<dpi>96</dpi>"},
      {{"-dpi", "72abc"}, "warning: encountered invalid dpi argument. Using default value instead.\n", "<dpi>96</dpi>"},
      {{"-altimg", "yes"}, "", "<altimg>False</altimg>"},
      {{"-alttext", "TRUE"}, "", "<alttext>True</alttext>"},
      {{"-fontmetrics", "true"}, "", "<fontmetrics>True</fontmetrics>"},
      {{"-tts", "SAPI5"}, "", "<tts>sapi5</tts>"},
      {{"-tts", "klingon"}, "", "<tts>none</tts>"},
      {{"-imagetype", "PNG"}, "", "<imagetype>PNG</imagetype>"},
      {{"-imagetype", "bmp"}, "", "<imagetype>gif</imagetype>"},
      {{"-outputdoc", "out.xml"}, "", "<outputdoc>out.xml</outputdoc>"},
      {{"-bg", "transparent"}, "", "<bg>transparent</bg>"},
      {{"-fg", "#abc"}, "", "<fg>#abc</fg>"},
      {{"-fg", "transparent"}, "", "<fg>black</fg>"},
      {{"-speechlang", "de", "-speechstyle", "Simple Speech"}, "",
       "<speechlang>de</speechlang><speechstyle>Simple Speech</speechstyle>"},
      {{"-pointsize", "1", "-pointsize", "20"}, "", "<pointsize> 20.00</pointsize>"},
  };
  for (const SSavedValueCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Every case writes the same o.xml, so the exit code has to be 0 for the file read below to be
    // this run's and not the previous one's.
    std::vector<std::string> args = {"-inputdoc", "a.xml", "-saveoptions", "o.xml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(Messages(), c.warning + kSummary);
    EXPECT_NE(m_folder.ReadFile("o.xml").find(c.element), std::string::npos) << m_folder.ReadFile("o.xml");
  }
}

TEST_F(LumidraxCommandLineTest, SavedOptionsOfAPlainRunAreOneLine) {
  m_folder.WriteFile("in.xml", "<doc/>");
  EXPECT_EQ(Run({"-inputdoc", "in.xml", "-saveoptions", "o.xml"}), 0);
  // Comparing the whole text fixes the order of the elements, the spelling True and False and the
  // space before the point size. The output name in_out.xml and the image name "in" are derived
  // from in.xml. Options without a value, such as speechlang and fontinfo, get no element.
  EXPECT_EQ(m_folder.ReadFile("o.xml"),
            "<options><inputdoc>in.xml</inputdoc><outputdoc>in_out.xml</outputdoc><outputtype>mathml</outputtype>"
            "<altimg>True</altimg><alttext>False</alttext><tts>none</tts><imagefolder>_images</imagefolder>"
            "<imagename>in</imagename><imagetype>gif</imagetype><pointsize> 12.00</pointsize><dpi>96</dpi>"
            "<scriptsatsameheight>False</scriptsatsameheight><useantialias>automatic</useantialias><bg>white</bg>"
            "<fg>black</fg><breakwidth>1024px</breakwidth><basefont>Times New Roman</basefont>"
            "<fontmetrics>False</fontmetrics><verbosity>normal</verbosity></options>");
}

TEST_F(LumidraxCommandLineTest, ReadingASavedFileReproducesTheEffectiveValues) {
  m_folder.WriteFile("in.xml", "<doc/>");
  // Each value differs from what a plain run saves, so one that got lost on the way would show up
  // as its default in the second file.
  EXPECT_EQ(Run({"-inputdoc", "in.xml", "-basefont", "A&B <x>", "-bg", "#102030", "-pointsize", "9", "-dpi", "150",
                 "-tts", "ssml", "-speechlang", "en-GB", "-imagefolder", "pics", "-imagename", "eq",
                 "-useantialias", "false", "-altimg", "false", "-fontinfo", "fi.ini", "-saveoptions", "o.xml"}),
            0);
  const std::string saved = m_folder.ReadFile("o.xml");
  // Checked on its own, because the comparison of the two files below would also pass if writer
  // and reader agreed on a wrong form.
  EXPECT_NE(saved.find("<basefont>A&amp;B &lt;x&gt;</basefont>"), std::string::npos) << saved;

  // No -inputdoc is given here, so the document's name has to come out of o.xml as well.
  EXPECT_EQ(Run({"-readoptions", "o.xml", "-saveoptions", "p.xml"}), 0);
  EXPECT_EQ(Messages(), kSummary);
  EXPECT_EQ(m_folder.ReadFile("p.xml"), saved);
}

TEST_F(LumidraxCommandLineTest, ReadOptionsNamesBelowTheCurrentFolder) {
  // The document lies above sub, so the name in the file must be resolved from the current folder
  // and not from the folder of the options file. A dpi of -5 is ignored with a message here, while
  // on the command line it ends the run.
  m_folder.WriteFile("sub/o.xml", "<options><inputdoc>a.xml</inputdoc><dpi>-5</dpi></options>");

  EXPECT_EQ(Run({"-readoptions", "sub/o.xml"}), 0);
  EXPECT_EQ(Messages(), std::string("Invalid dpi in options file: -5. Will ignore it.\n") + kSummary);
  EXPECT_EQ(Run({"-readoptions", m_folder.Native("sub/o.xml")}), 0);
  EXPECT_EQ(Messages(), std::string("Invalid dpi in options file: -5. Will ignore it.\n") + kSummary);
}

TEST_F(LumidraxCommandLineTest, AReadOptionsFileThatCannotBeReadFailsTheRunBeforeAnythingIsWritten) {
  // The file would have sent the output elsewhere; without it nothing is written at all.
  m_folder.WriteFile("doc.xml", "<doc><p><math><mi>x</mi></math></p></doc>");
  for (const Ulvo::Test::SUnreadableOptionsCase& c : Ulvo::Test::UnreadableOptionsCases(m_folder)) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-readoptions", c.name, "-saveoptions", "saved.xml"}), 1);
    EXPECT_EQ(Messages(), Ulvo::Test::UnreadableOptionsMessage(c) + "\n");
    // These are the default output document, the default image folder and the file asked for by
    // -saveoptions.
    for (const char* written : {"doc_out.xml", "_images", "saved.xml"}) EXPECT_FALSE(m_folder.Exists(written)) << written;
  }
  // A log named on the command line is opened first and takes the message.
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-logfile", "log.txt", "-readoptions", "nothere.xml"}), 1);
  const std::string log = LumidraxTest::WithoutStamps(m_folder.ReadFile("log.txt"));
  EXPECT_NE(log.find("error: could not read the -readoptions file ('nothere.xml'): no such file"), std::string::npos)
      << log;
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
}

TEST_F(LumidraxCommandLineTest, SaveOptionsMakesItsFolderAndReadsBackslashesAsSlashes) {
  // Neither out nor deep exists yet, so both have to be made before the file can be written.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-saveoptions", "out\\deep\\o.xml"}), 0);
  EXPECT_EQ(Messages(), kSummary);
  EXPECT_NE(m_folder.ReadFile("out/deep/o.xml").find("<inputdoc>a.xml</inputdoc>"), std::string::npos);

  // A plain file in the place of a folder makes the path impossible, which the system reports as
  // ENOTDIR.
  m_folder.WriteFile("blocker", "a file where a folder should be");
  // The document is still converted; the missing file fails the run.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-saveoptions", "blocker/o.xml"}), 1);
  // The message gives the full path although a relative one was passed. The reason comes from
  // strerror, so the test follows the system's wording, and the summary after it shows that the
  // conversion still took place.
  EXPECT_EQ(Messages(), "error: could not write the -saveoptions file ('" + m_folder.Native("blocker/o.xml") +
                            "'): " + std::strerror(ENOTDIR) + "\nNo option file has been saved.\n" + kSummary);
  // Here the path is fine and the writing itself fails, with ENOSPC as the reason.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-saveoptions", "/dev/full"}), 1);
  EXPECT_EQ(Messages(), "error: could not write the -saveoptions file ('/dev/full'): " + std::string(std::strerror(ENOSPC)) +
                            "\nNo option file has been saved.\n" + kSummary);
}

TEST_F(LumidraxCommandLineTest, OnlyTheLastReadOptionsFileIsReadButTheFirstIsPreRead) {
  // The two files disagree on dpi, and each has one setting the other lacks. The result must hold
  // dpi 8 from the last file and verbosity debug from the first, whose dpi of 7 is dropped. Exit
  // code 0 also depends on the last file, which alone names the document.
  m_folder.WriteFile("first.xml", "<options><verbosity>debug</verbosity><dpi>7</dpi></options>");
  m_folder.WriteFile("last.xml", "<options><inputdoc>a.xml</inputdoc><dpi>8</dpi></options>");
  EXPECT_EQ(Run({"-readoptions", "first.xml", "-readoptions", "last.xml", "-saveoptions", "o.xml"}), 0);
  const std::string saved = m_folder.ReadFile("o.xml");
  EXPECT_NE(saved.find("<dpi>8</dpi>"), std::string::npos);
  EXPECT_NE(saved.find("<verbosity>debug</verbosity>"), std::string::npos);
}

TEST_F(LumidraxCommandLineTest, AFileVerbosityOfDebugThenMuteStaysDebug) {
  // The dump is printed at all because debug stays in effect. It lists debug under the user's
  // entries and mute under the values from the file.
  m_folder.WriteFile("o.xml", "<options><verbosity>debug</verbosity><verbosity>mute</verbosity></options>");
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-readoptions", "o.xml"}), 0);
  EXPECT_NE(Messages().find("*** User XML ***"), std::string::npos);
  const std::string dump = Messages();
  size_t userEntered = dump.find("*** User Entered ***");
  size_t userXml = dump.find("*** User XML ***");
  // The search starts at the section's heading. If the heading is missing the position is npos,
  // nothing can be found from there, and the check fails as it should.
  EXPECT_NE(dump.find("verbosity = debug", userEntered), std::string::npos);
  EXPECT_NE(dump.find("verbosity = mute", userXml), std::string::npos);

  // A verbosity on the command line beats the one from the file, so the dump is gone and the
  // summary is left alone.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-readoptions", "o.xml", "-verbosity", "normal"}), 0);
  EXPECT_EQ(Messages(), kSummary);
}

TEST_F(LumidraxCommandLineTest, TheInputDocumentMayComeFromAnOptionsFile) {
  m_folder.WriteFile("o.xml", "<options><inputdoc>gone.xml</inputdoc></options>");
  EXPECT_EQ(Run({"-readoptions", "o.xml"}), 1);
  // The wording differs from that for a missing document named on the command line, and it does
  // not repeat the file's name.
  EXPECT_EQ(Messages(), "error: can not find inputdoc file\n\n");
}

TEST_F(LumidraxCommandLineTest, ArgumentReadersTakeTheHeadOptionAndItsValue) {
  // One row serves all three readers: args[0] is the option, args[1] its value, and number and
  // integer are what the double and the int reader make of the same text. For "12.75abc" the
  // double reader keeps the leading 12.75 while the int reader refuses the whole. 99999999999 does
  // not fit 32 bits and is held at 2147483647. Where taken is false, the two numbers are not
  // looked at.
  struct SCase {
    std::vector<const char*> args;
    bool taken;
    double number;
    int32_t integer;
    // Arguments left in the list afterwards: "-dpi 300 -x" loses two of its three, while a refused
    // "-dpi -5" keeps both.
    int remaining;
  } cases[] = {
      {{"-dpi", "300", "-x"}, true, 300, 300, 1},
      // A text that is no whole integer is no integer at all: -1, which the caller refuses.
      {{"-dpi", "12.75abc"}, true, 12.75, -1, 0},
      {{"-dpi", "1e3"}, true, 1000, -1, 0},
      {{"-dpi", "72abc"}, true, 72, -1, 0},
      {{"-dpi", " 72 "}, true, 72, 72, 0},
      {{"-dpi", "abc"}, true, 0, -1, 0},
      {{"-dpi", "/abs"}, true, 0, -1, 0},
      {{"-dpi", ""}, true, 0, -1, 0},
      {{"-dpi", "99999999999"}, true, 99999999999.0, 2147483647, 0},
      {{"-dpi", "-5"}, false, 0, 0, 2},
      {{"-dpi"}, false, 0, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    for (int reader = 0; reader < 3; ++reader) {
      // A reader removes what it takes, so each one needs a list of its own.
      Ulvo::CArgList list;
      for (const char* arg : c.args) list.Append(arg);
      Ulvo::CString text;
      // Starts at a value no row expects, so a 0 for "abc" must have been stored by the reader.
      double number = -1;
      int32_t integer = -1;
      testing::internal::CaptureStderr();
      bool taken = reader == 0   ? TakeStringArgument(list, text)
                   : reader == 1 ? TakeDoubleArgument(list, number)
                                 : TakeIntArgument(list, integer);
      std::string err = LumidraxTest::WithoutStamps(testing::internal::GetCapturedStderr());
      EXPECT_EQ(taken, c.taken);
      EXPECT_EQ(list.GetCount(), c.remaining);
      // A refusal reads the same from all three readers, and there is no value to compare after
      // it.
      if (!c.taken) {
        EXPECT_EQ(err, "error: expected argument to option -dpi\n");
        continue;
      }
      if (reader == 0) {
        // The text must come through unchanged, including the spaces in " 72 " and the empty
        // string.
        EXPECT_STREQ(text, c.args[1]);
      } else if (reader == 1) {
        EXPECT_DOUBLE_EQ(number, c.number);
      } else {
        EXPECT_EQ(integer, c.integer);
      }
    }
  }
}

}  // namespace
