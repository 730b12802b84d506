/*
 * Checks the file helpers against a real file system, in temporary folders, and the log's replay
 * and escaping of text. The write tests look at three things together: the content that ends up in
 * the file, what else is left in the folder, and the failure count. That count and its first
 * reason are shared by all writes in the process, so tests that read them reset them first. The
 * lock, read and inspect tests compare the outcome with the reason given for it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files.h"
#include "platform/log.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Lists a folder in sorted order, since directory iteration promises none. Comparing the full list
// also reveals forgotten temporaries.
std::vector<std::string> names(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Two writers of one file used to share "<file>.tmp": one renamed the
// other's half-written file away, and the other's rename then failed.
TEST(AtomicWriteTest, ConcurrentWritersNeverShareATemporaryFile) {
  TempDir dir;
  std::string path = dir.file("prefs.json");
  // Failures of earlier tests in this process would otherwise be counted here.
  files::resetWriteFailures();
  auto writer = [&](char fill) {
    for (int i = 0; i < 150; ++i) files::writeAtomically(path, std::string(4000, fill));
  };
  // Each thread writes its own letter 150 times, so a file made of both letters would show a torn
  // write.
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  // Read after both joins, when no writer can still add to it.
  EXPECT_EQ(files::writeFailures(), 0u) << files::firstWriteFailure();
  std::string last = *files::readAll(path);
  // Either writer may finish last, so both results are right, as long as the content is whole.
  EXPECT_TRUE(last == std::string(4000, 'a') || last == std::string(4000, 'b'));
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"prefs.json"});
}

// A write that renames a new file over the path would replace the link itself. The link must be
// followed first and the file behind it replaced.
TEST(AtomicWriteTest, ASymlinkIsWrittenThroughAndStaysALink) {
  TempDir dir;
  fs::create_directories(dir.file("real"));
  std::string target = dir.file("real/prefs.json");
  { std::ofstream(target) << "old"; }
  // The link text is relative to the folder that holds the link, not to the working directory, and
  // has to be resolved that way.
  fs::create_symlink("real/prefs.json", dir.file("prefs.json"));
  files::writeAtomically(dir.file("prefs.json"), "new");
  // Uses symlink_status because plain status would follow the link and describe the target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("prefs.json"))));
  EXPECT_EQ(*files::readAll(target), "new");
  // A dangling link gets its target created.
  fs::create_symlink("real/later.bin", dir.file("later.bin"));
  files::writeAtomically(dir.file("later.bin"), "made");
  EXPECT_EQ(*files::readAll(dir.file("real/later.bin")), "made");
  // Also shows that no temporary stayed behind in the target's folder.
  EXPECT_EQ(names(dir.file("real")), (std::vector<std::string>{"later.bin", "prefs.json"}));
}

// Renaming over a FIFO or a device put a plain file in its place.
TEST(AtomicWriteTest, AFifoOrALinkToOneIsNeverReplaced) {
  // Writes once to the FIFO and once through a link to it. Both must be refused and leave the
  // folder as it was.
  TempDir dir;
  files::resetWriteFailures();
  ::mkfifo(dir.file("fifo").c_str(), 0644);
  fs::create_symlink("fifo", dir.file("link"));
  for (const char* name : {"fifo", "link"}) {
    try {
      files::writeAtomically(dir.file(name), "x");
      // Reached only when the write did not throw.
      ADD_FAILURE() << name << " was written";
    } catch (const files::FileError& e) {
      // The message names the FIFO in both rounds, so the link is resolved before the check.
      EXPECT_EQ(std::string(e.what()), dir.file("fifo") + " is not a regular file; left as it is");
    }
  }
  EXPECT_TRUE(fs::is_fifo(fs::status(dir.file("fifo"))));
  // A refused write counts as a failure just like one that went wrong.
  EXPECT_EQ(files::writeFailures(), 2u);
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"fifo", "link"}));
  files::resetWriteFailures();
}

// A folder standing at the target path makes the final replace fail, after the temporary has been
// written.
TEST(AtomicWriteTest, FailuresAreCountedWithTheFirstReason) {
  TempDir dir;
  files::resetWriteFailures();
  fs::create_directories(dir.file("prefs.json"));
  for (int i = 0; i < 3; ++i) EXPECT_THROW(files::writeAtomically(dir.file("prefs.json"), "x"), files::FileError);
  EXPECT_EQ(files::writeFailures(), 3u);
  // Only the start of the reason is compared, as the rest is the system's own wording.
  EXPECT_NE(files::firstWriteFailure().find("cannot replace " + dir.file("prefs.json")), std::string::npos)
      << files::firstWriteFailure();
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"prefs.json"});  // no temporary left behind
  files::resetWriteFailures();
}

// A leftover ends in ".tmp" or in ".tmp-" with three groups of digits or hex. "photo.tmp-x" and
// "notes.tmp.txt" look similar but belong to someone else and must stay.
TEST(StaleTemporariesTest, OnlyOurOwnLeftoversAreRemoved) {
  TempDir dir;
  for (std::string name : {"prefs.json.tmp", "prefs.json.tmp-123-4-9af", "GameData.Quarnvale.tmp-1-0-0", "prefs.json",
                           "notes.tmp.txt", "photo.tmp-x", "GameData.Quarnvale"})
    std::ofstream(dir.file(name)) << "x";
  fs::create_directories(dir.file("keep.tmp"));  // not a file: left alone
  auto removed = files::removeStaleTemporaries(dir.path());
  // The names come back in folder order, which is not fixed.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"GameData.Quarnvale.tmp-1-0-0", "prefs.json.tmp", "prefs.json.tmp-123-4-9af"}));
  EXPECT_EQ(names(dir.path()),
            (std::vector<std::string>{"GameData.Quarnvale", "keep.tmp", "notes.tmp.txt", "photo.tmp-x", "prefs.json"}));
}

// Walks through the four states a lock can report: held, in use, unavailable and no new files.
TEST(DirectoryLockTest, ASecondHolderIsToldWhoHasIt) {
  TempDir dir;
  {
    files::DirectoryLock first(dir.path());
    ASSERT_EQ(first.state(), files::DirectoryLock::State::Held) << first.detail();
    // The second lock is refused even within one process, so the lock belongs to the object and
    // not to the process.
    files::DirectoryLock second(dir.path());
    EXPECT_EQ(second.state(), files::DirectoryLock::State::InUse);
    // Both holders live in this process, so the pid reported is our own.
    EXPECT_EQ(second.detail(), "pid " + std::to_string(::getpid()));
  }
  files::DirectoryLock again(dir.path());  // released with its holder
  EXPECT_EQ(again.state(), files::DirectoryLock::State::Held);
  files::DirectoryLock nowhere(dir.file("missing/deeper"));
  EXPECT_EQ(nowhere.state(), files::DirectoryLock::State::Unavailable);
  EXPECT_NE(nowhere.detail().find("No such file or directory"), std::string::npos);
  // A folder that takes no new file: no lock file, and nothing to guard.
  files::DirectoryLock proc("/proc");
  EXPECT_EQ(proc.state(), files::DirectoryLock::State::NoNewFiles) << proc.detail();
}

// A failed read returns no value and fills in the text and the error number, so callers can tell a
// missing file from an unreadable one.
TEST(ReadAllTest, ADirectoryOrAMissingFileIsNoContentWithAReason) {
  TempDir dir;
  std::string why;
  int code = 0;
  EXPECT_FALSE(files::readAll(dir.path(), &why, &code));
  EXPECT_EQ(code, EISDIR);
  EXPECT_EQ(why, "Is a directory");
  EXPECT_FALSE(files::readAll(dir.file("none"), &why, &code));
  EXPECT_EQ(code, ENOENT);
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  std::string bytes("a\0b\xff", 4);
  { std::ofstream(dir.file("f"), std::ios::binary) << bytes; }
  EXPECT_EQ(*files::readAll(dir.file("f")), bytes);
}

TEST(PathInfoTest, TellsFilesFromEverythingElse) {
  TempDir dir;
  { std::ofstream(dir.file("f")) << "12345"; }
  ::mkfifo(dir.file("fifo").c_str(), 0644);
  EXPECT_EQ(files::inspect(dir.file("f")).kind, files::Kind::Regular);
  EXPECT_EQ(files::inspect(dir.file("f")).size, 5u);
  EXPECT_EQ(files::inspect(dir.file("fifo")).kind, files::Kind::Other);
  EXPECT_EQ(files::inspect(dir.path()).kind, files::Kind::Other);
  EXPECT_EQ(files::inspect(dir.file("none")).kind, files::Kind::Missing);
  // The path leads through a regular file, which the system reports as a different error from a
  // missing name. It is kept apart as Unreachable.
  files::PathInfo through = files::inspect(dir.file("f/below"));
  EXPECT_EQ(through.kind, files::Kind::Unreachable);
  EXPECT_EQ(through.describe(), "Not a directory");
}

TEST(ShippedFilesTest, DataTablesAreFoundBesideTheProgram) {
  // The test programs sit in the build folder, beside share/ostrevine.
  EXPECT_TRUE(files::exists(files::dataFile("economy.json"))) << files::dataFile("economy.json");
  // A shared file that does not exist yields the fallback path as given.
  EXPECT_EQ(files::sharedFile("fonts/none.ttf", "/fallback.ttf"), "/fallback.ttf");
}

// Lines logged before a sink exists are kept and handed to it when it is added, in their old order
// and ahead of new ones.
TEST(LogTest, ASinkAddedLateGetsEveryEarlierLine) {
  Log log;
  log.error("before the sinks");
  std::vector<std::string> seen;
  log.addSink([&](const LogEntry& e) { seen.push_back(e.text); });
  log.info("after");
  EXPECT_EQ(seen, (std::vector<std::string>{"before the sinks", "after"}));
}

TEST(LogTest, OutsideTextIsEscapedAndCut) {
  // Control bytes become \x and two capital hex digits, so the text cannot move the cursor or
  // start a new line.
  EXPECT_EQ(printableText("click \x1b[2Jboom\r\n"), "click \\x1B[2Jboom\\x0D\\x0A");
  EXPECT_EQ(printableText("Fahrt \xc3\xbc"), "Fahrt \xc3\xbc");  // UTF-8 stays
  std::string longLine(1000, 'a');
  // Text is cut at 160 bytes, and the dots come on top of that.
  EXPECT_EQ(printableText(longLine), std::string(160, 'a') + "...");
  // The two-byte letter would take bytes 160 and 161 and be split by the cut. It is dropped whole,
  // which leaves 159.
  EXPECT_EQ(printableText(std::string(159, 'a') + "\xc3\xbc" + "tail"), std::string(159, 'a') + "...");
}

// Bytes 0x80 to 0xFF went out raw: a lone 0x9B is a control sequence to some
// terminals, and bytes that are not UTF-8 garble the line.
TEST(LogTest, BytesThatAreNotUtf8TextAreEscaped) {
  struct Case {
    std::string in, out;
  };
  // The first literal is written in two pieces because a hex escape takes in every hex digit that
  // follows, and would swallow the 31.
  for (const Case& c : {Case{"\x9b" "31m", "\\x9B31m"}, Case{"\xff\xfe", "\\xFF\\xFE"},
                        Case{"\xc2\x9b", "\\xC2\\x9B"},              // U+009B, a C1 control, as UTF-8
                        Case{"\xc0\xaf", "\\xC0\\xAF"},              // an overlong '/'
                        Case{"\xed\xa0\x80", "\\xED\\xA0\\x80"},      // a surrogate
                        Case{"\xe2\x82", "\\xE2\\x82"},              // cut short
                        Case{"\xc2\xa0\xe2\x82\xac\xf0\x9f\x9a\x9a", "\xc2\xa0\xe2\x82\xac\xf0\x9f\x9a\x9a"}})  // stays
    EXPECT_EQ(printableText(c.in), c.out) << printableText(c.in);
}

}  // namespace
