// The executable against hostile conditions: a second copy on the same data
// directory, kills during writes, unreadable or odd files, failing writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/options.h"
#include "app/script.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "state/SaveFile.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;
namespace fs = std::filesystem;
namespace files = ov::files;

namespace {

// Counts line ends, so a last line without its newline is left out: "a\nb" gives 1.
size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
size_t occurrences(const std::string& text, const std::string& fragment) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}
bool has(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// Starts the game and returns at once; output goes to files in `scratch`.
pid_t startGame(const std::vector<std::string>& args, const std::string& scratch, const std::string& tag) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The path is a temporary that ends with this statement; POSIX has addopen copy the string, so
  // the spawn below still finds it.
  posix_spawn_file_actions_addopen(&actions, 1, (scratch + "/" + tag + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (scratch + "/" + tag + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The vector holds pointers into `args`, not copies, so `args` must stay unchanged until the
  // spawn is done. The null added at the end is how the new program finds the end of its
  // arguments.
  std::vector<char*> argv{const_cast<char*>(OV_EXECUTABLE)};
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error instead of setting errno and may leave the pid unspecified on
  // failure. Setting -1 lets the callers' check for a pid above 0 catch a failed start.
  if (posix_spawn(&pid, OV_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Needs the pid of a started child: with the -1 of a failed start, kill would signal nearly every
// process this user may signal. SIGKILL cannot be caught, so the game gets no chance to tidy its
// files, and the waitpid makes sure it is gone before the caller looks at them.
void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// What is on disk after any interruption: each file absent or whole.
void expectNothingTornIn(const std::string& data, const std::string& trial) {
  std::string prefs = data + "/prefs.json";
  // A kill before the first write leaves no prefs.json, which is a valid outcome. An empty one is
  // not, and is checked apart from the load.
  if (files::inspect(prefs).kind != files::Kind::Missing) {
    // A failed ASSERT leaves this function but not the calling test, so the save of that trial
    // goes unchecked while the caller's loop carries on.
    ASSERT_GT(files::inspect(prefs).size, 0u) << trial;
    // Read-only access, so that the check judges the file the kill left and not one rewritten by
    // the store itself.
    ov::PrefStore store(prefs, nullptr, ov::PrefAccess::ReadOnly);
    EXPECT_EQ(store.loadError(), "") << trial;
  }
  ov::SaveFile save = ov::SaveFile::inDataDirectory(data);
  if (save.exists()) {
    EXPECT_NO_THROW(save.read()) << trial;
  }
}

TEST(TwoCopiesTest, TheSecondCopySaysSoInOneLineAndLeavesTheFirstOnesFilesAlone) {
  TempDir dir;
  std::string data = dir.file("data");
  // The run time is far longer than the test needs, so the first copy does not end by itself while
  // the second one tries to start. It is ended by killAndReap.
  pid_t first = startGame({"--headless", "--seconds", "100000", "--data-dir", data}, dir.path(), "first");
  ASSERT_GT(first, 0);
  // The first copy holds the lock once its pid is in the lock file.
  std::string lockFile = data + "/" + files::kLockFileName;
  // 500 polls of 10 ms make the 5 s named in the message. A lock file that does not exist yet
  // reads as "" and simply keeps the loop waiting.
  for (int i = 0; i < 500 && files::readAll(lockFile).value_or("") != std::to_string(first) + "\n"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (files::readAll(lockFile).value_or("") != std::to_string(first) + "\n") {
    // FAIL returns from the test at once, so the child has to be ended first or it would run on
    // for its 100000 seconds.
    killAndReap(first);
    FAIL() << "the first copy did not take the lock within 5 s:\n" << slurp(dir.file("first.err"));
  }
  // Its preferences are written just after the lock is taken: compare against them.
  for (int i = 0; i < 500 && files::readAll(data + "/prefs.json").value_or("").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string prefsBefore = files::readAll(data + "/prefs.json").value_or("");
  ASSERT_FALSE(prefsBefore.empty()) << "the first copy wrote no preferences within 5 s";
  ProgramResult second = runGame({"--headless", "--seconds", "1", "--data-dir", data}, dir.path());
  std::string prefsAfter = files::readAll(data + "/prefs.json").value_or("");
  killAndReap(first);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "ostrevine: the data directory " + data + " is in use by another copy of the game (pid " +
                            std::to_string(first) + "); quit that one first\n");
  EXPECT_EQ(prefsAfter, prefsBefore);
  // The lock goes with the killed process: the next start works.
  ProgramResult next = runGame({"--headless", "--seconds", "0.1", "--data-dir", data}, dir.path());
  EXPECT_EQ(next.exitCode, 0) << next.err;
}

// Whether some process holds the lock on `lockFile` now.
bool lockHeld(const std::string& lockFile) {
  // No O_CREAT, so asking about a lock file that does not exist yet does not make one. Read access
  // is enough for flock, and this new open is separate from the game's own, so the two conflict as
  // two processes would.
  int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB makes flock return instead of waiting, and EWOULDBLOCK tells a lock held elsewhere
  // from other failures. When the lock is free this call takes it for a moment, and the close
  // below gives it back.
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// A lock file that a run as another user left, which this user may read but
// not write: the lock was skipped, and two copies both wrote the folder.
// One that cannot even be read leaves no lock to take: no start.
TEST(TwoCopiesTest, ALockFileOfAnotherUserStillLocksOrRefusesTheStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
  TempDir dir;
  std::string data = dir.file("data"), lockFile = data + "/" + files::kLockFileName;
  fs::create_directories(data);
  // The text has the form of the pid line a game writes, but with a pid that is not the first
  // copy's, so the later comparison shows whether anyone rewrote it.
  std::ofstream(lockFile) << "4242\n";
  ASSERT_EQ(::chown(lockFile.c_str(), 65534, 65534), 0);
  ::chmod(lockFile.c_str(), 0644);
  pid_t first = startGameAsPlainUser({"--headless", "--seconds", "100000", "--data-dir", data}, dir.file("first.out"),
                                     dir.file("first.err"));
  ASSERT_GT(first, 0);
  // The wait asks for the lock itself and not for a pid as in the test above: a copy that may not
  // write the file leaves the old pid in it.
  for (int i = 0; i < 500 && !lockHeld(lockFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool held = lockHeld(lockFile);
  ProgramResult second = runGame({"--headless", "--seconds", "0.5", "--data-dir", data}, dir.path());
  // The child is ended before the first assertion that can leave the test. The lock goes with it,
  // which is why `held` was taken earlier.
  killAndReap(first);
  std::string firstErr = slurp(dir.file("first.err"));
  ASSERT_FALSE(has(firstErr, "cannot drop")) << firstErr;
  EXPECT_TRUE(held) << "the first copy took no lock:\n" << firstErr;
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_TRUE(has(second.err, "is in use by another copy of the game")) << second.err;
  EXPECT_EQ(*files::readAll(lockFile), "4242\n");  // not ours to write

  // Clears what the earlier runs wrote and keeps the lock file, so that the count at the end shows
  // whether the refused start created anything.
  for (auto& e : fs::directory_iterator(data))
    if (e.path() != lockFile) fs::remove_all(e.path());
  ::chmod(lockFile.c_str(), 0000);
  // Mode 0000 stops a plain user but not root, so this start has to give up the test's root
  // rights.
  ProgramResult refused = runGameAsPlainUser({"--headless", "--seconds", "0.5", "--data-dir", data}, dir.path());
  // Exit code 120 means that the helper could not switch users, so the run says nothing about the
  // lock.
  ASSERT_NE(refused.exitCode, 120) << "cannot drop privileges";
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "ostrevine: the data directory " + data + " cannot be locked (cannot open the lock file " +
                             lockFile + ": Permission denied); not started\n");
  // The one entry left is the lock file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << "a refused start wrote the folder";
}

// Two copies started together and killed together at a random moment of
// their first start (when every file is written). `make kill-trials` runs 200.
TEST(TwoCopiesTest, KilledTogetherTheyLeaveNoTornOrEmptyFile) {
  TempDir dir;
  // The fixed seed repeats the same series of delays on each run with the same standard library,
  // so a failing trial can be tried again.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMs(0, 90);
  for (int trial = 0; trial < 20; ++trial) {
    // A new directory for each trial, since the files are all written on a first start; a used one
    // would give the kill less to interrupt.
    std::string data = dir.file("data" + std::to_string(trial));
    std::vector<std::string> args{"--headless", "--seconds", "5", "--data-dir", data};
    pid_t a = startGame(args, dir.path(), "a"), b = startGame(args, dir.path(), "b");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // The delay is 0 to 90 ms, both ends included, well below the 5 seconds the game is asked to
    // run, so the kill is meant to land in the start-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    // One copy may already have ended because the other holds the lock. Until it is reaped its pid
    // stays reserved, so the kill cannot reach an unrelated process.
    killAndReap(a);
    killAndReap(b);
    expectNothingTornIn(data, "trial " + std::to_string(trial));
  }
  // A start after a kill clears what the kill left and runs normally.
  ProgramResult after = runGame({"--headless", "--seconds", "0.1", "--data-dir", dir.file("data0")}, dir.path());
  EXPECT_EQ(after.exitCode, 0) << after.err;
  for (auto& e : fs::directory_iterator(dir.file("data0")))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(StaleTemporariesTest, AStartClearsWhatAKillLeftBehind) {
  TempDir dir;
  std::string data = dir.file("data");
  fs::create_directories(data);
  // The first two names are temporaries of the two files the game writes. The third merely has
  // ".tmp" in the middle and belongs to the player, so it must survive the clearing.
  for (std::string name : {"prefs.json.tmp", "GameData.Quarnvale.tmp-4242-0-ab12", "mine.tmp.txt"})
    std::ofstream(data + "/" + name) << "half";
  ProgramResult r = runGame({"--headless", "--seconds", "0.1", "--data-dir", data}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(has(r.err, "removed prefs.json.tmp, left in " + data + " by an interrupted write")) << r.err;
  EXPECT_FALSE(fs::exists(data + "/prefs.json.tmp"));
  EXPECT_FALSE(fs::exists(data + "/GameData.Quarnvale.tmp-4242-0-ab12"));
  EXPECT_TRUE(fs::exists(data + "/mine.tmp.txt"));
}

// The store loads before the outputs are attached; it used to say nothing.
TEST(PreferencesReportTest, ADamagedStoreIsReportedOnStderrAndInTheLog) {
  TempDir dir;
  std::string data = dir.file("data"), log = dir.file("game.log");
  fs::create_directories(data);
  std::ofstream(data + "/prefs.json") << "{not json";
  ProgramResult r = runGame({"--headless", "--seconds", "0.1", "--data-dir", data, "--log", log}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The text stops at the bracket, so the reason given inside it may change its wording without
  // breaking the test.
  std::string said = "preferences: " + data + "/prefs.json is damaged (";
  EXPECT_TRUE(has(r.err, said)) << r.err;
  EXPECT_TRUE(has(slurp(log), said)) << slurp(log);
}

TEST(PreferencesReportTest, AnUnreadableStoreIsNotDamageAndIsNeverMoved) {
  TempDir dir;
  std::string data = dir.file("data");
  fs::create_directories(data);
  // Both directories are opened to everyone so that the plain user can reach the folder and write
  // to it. What then stands in the way is the mode of prefs.json itself.
  for (std::string p : {dir.path(), data}) ::chmod(p.c_str(), 0777);
  std::string prefs = data + "/prefs.json";
  std::ofstream(prefs) << R"({"Graphics":{"type":"string","value":"High"}})";
  ::chmod(prefs.c_str(), 0000);
  ProgramResult r = runGameAsPlainUser({"--headless", "--seconds", "0.1", "--data-dir", data}, dir.path());
  ::chmod(prefs.c_str(), 0644);
  // The mode is given back before this first assertion, so that the comparison of the contents
  // below can open the file.
  ASSERT_NE(r.exitCode, 120) << "cannot drop privileges";
  EXPECT_TRUE(has(r.err, "preferences: cannot read " + prefs + ": Permission denied; left as it is")) << r.err;
  EXPECT_FALSE(has(r.err, "damaged"));
  EXPECT_EQ(r.exitCode, 1) << r.err;  // the first-run keys could not be saved, and it says so
  EXPECT_TRUE(has(r.err, "the last preference changes are not saved")) << r.err;
  EXPECT_EQ(*files::readAll(prefs), R"({"Graphics":{"type":"string","value":"High"}})");
  for (auto& e : fs::directory_iterator(data)) EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
}

TEST(WriteFailureTest, ARunWhoseWritesFailSaysSoOnceAndEndsNonZero) {
  TempDir dir;
  // /proc takes no new files; a data directory whose prefs.json is a directory neither.
  std::string prefsDir = dir.file("data");
  // This makes prefs.json itself a directory. A file can neither be opened for writing there nor
  // renamed over it, not even by root.
  fs::create_directories(prefsDir + "/prefs.json");
  for (const std::string& data : {std::string("/proc"), prefsDir}) {
    ProgramResult r = runGame({"--headless", "--seconds", "2", "--data-dir", data}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << data << "\n" << r.err;
    // Two seconds hold many frames, so a bound of three tells a report per event from one repeated
    // on each frame.
    EXPECT_LE(occurrences(r.err, "preferences:"), 3u) << r.err;  // not once per frame
    EXPECT_TRUE(has(r.err, "the last preference changes are not saved") || has(r.err, "failed in this run"))
        << r.err;
  }
}

TEST(DumpPrefsTest, AStoreThatIsNoFileIsAnErrorAMissingOneIsEmpty) {
  TempDir dir;
  std::string data = dir.file("data");
  fs::create_directories(data + "/prefs.json");
  ProgramResult asDir = runGame({"--dump-prefs", "--data-dir", data}, dir.path());
  EXPECT_EQ(asDir.exitCode, 1);
  EXPECT_EQ(asDir.err, "ostrevine: preferences: " + data + "/prefs.json is not a regular file\n");
  fs::remove(data + "/prefs.json");
  ::mkfifo((data + "/prefs.json").c_str(), 0644);
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the store's
  // file type has to be noticed without such a wait.
  EXPECT_EQ(runGame({"--dump-prefs", "--data-dir", data}, dir.path()).exitCode, 1);  // and does not hang
  fs::remove(data + "/prefs.json");
  ProgramResult missing = runGame({"--dump-prefs", "--data-dir", data}, dir.path());
  EXPECT_EQ(missing.exitCode, 0) << missing.err;
  EXPECT_EQ(missing.out, "{}\n");
}

TEST(DataDirectoryTest, AFileIsABadValue) {
  TempDir dir;
  std::ofstream(dir.file("plain")) << "x";
  // An ordinary start and both dumps are tried, since each of them has to refuse the value in the
  // same words.
  for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--seconds", "0.1"}, {"--dump-prefs"}, {"--dump-save"}}) {
    args.push_back("--data-dir");
    args.push_back(dir.file("plain"));
    ProgramResult r = runGame(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(r.err, "ostrevine: bad value for --data-dir: '" + dir.file("plain") + "' is not a directory\n");
  }
}

TEST(SymlinkTest, LinkedFilesAreWrittenThroughAndStayLinks) {
  TempDir dir;
  std::string data = dir.file("data"), real = dir.file("elsewhere");
  fs::create_directories(data);
  fs::create_directories(real);
  // This link dangles at first, as its target does not exist yet: the game has to create the file
  // at the far end. The save's link gets its target from the write of 77 below.
  fs::create_symlink(real + "/prefs.json", data + "/prefs.json");
  fs::create_symlink(real + "/save", data + "/GameData.Quarnvale");
  ov::TruckGameData record;
  record.TotalCash = 77;
  ov::SaveFile(real + "/save").write(record);
  ProgramResult r = runGame({"--headless", "--seconds", "0.2", "--data-dir", data}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // symlink_status looks at the link itself, where status would follow it. Renaming a finished
  // temporary onto the link's path would leave a plain file here.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data + "/prefs.json")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data + "/GameData.Quarnvale")));
  EXPECT_GT(files::inspect(real + "/prefs.json").size, 0u);
  record.TotalCash = 78;
  ov::SaveFile(data + "/GameData.Quarnvale").write(record);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data + "/GameData.Quarnvale")));
  // Written by way of the link and read at the real path: 78 shows that the write went through,
  // while 77 would mean that the target was left behind.
  EXPECT_EQ(ov::SaveFile(real + "/save").read().TotalCash, 78);
}

// The game's start opened analytics.jsonl to append and waited there for a
// FIFO's reader.
TEST(OddFilesTest, AFifoForTheAnalyticsLogDoesNotHangTheStart) {
  TempDir dir;
  std::string data = dir.file("data");
  fs::create_directories(data);
  ::mkfifo((data + "/analytics.jsonl").c_str(), 0644);
  // Started without waiting, so that the test keeps the pid and can put its own limit on a start
  // that hangs.
  pid_t game = startGame({"--headless", "--seconds", "1", "--data-dir", data}, dir.path(), "game");
  ASSERT_GT(game, 0);
  int status = 0;
  pid_t done = 0;
  // With WNOHANG waitpid gives 0 while the game runs and its pid once it has ended, so `done` is
  // both the loop's end and its result. 150 waits of 100 ms make the 15 s of the message.
  for (int i = 0; i < 150 && (done = ::waitpid(game, &status, WNOHANG)) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The kill is for a game still running. One that ended was reaped by the loop, and its pid may
  // already belong to another process.
  if (done == 0) killAndReap(game);
  ASSERT_NE(done, 0) << "still running after 15 s:\n" << slurp(dir.file("game.err"));
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir.file("game.err"));
  EXPECT_TRUE(fs::is_fifo(fs::status(data + "/analytics.jsonl")));
}

TEST(ScriptFileTest, ADirectoryIsAnUnreadableScript) {
  TempDir dir;
  ProgramResult r = runGame({"--headless", "--seconds", "0.5", "--data-dir", dir.file("data"), "--script", dir.path()},
                            dir.path());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(has(r.err, "cannot read the script " + dir.path() + ": Is a directory")) << r.err;
}

TEST(ScriptFileTest, ErrorLinesEscapeControlBytesAndCutLongLines) {
  TempDir dir;
  std::ofstream(dir.file("evil.txt"), std::ios::binary) << "0 click \x1b]0;owned\x07" << std::string(5000, 'A') << "\n";
  ProgramResult r = runGame({"--headless", "--seconds", "0.5", "--data-dir", dir.file("data"), "--script",
                             dir.file("evil.txt")},
                            dir.path());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_FALSE(has(r.err, "\x1b")) << r.err;
  EXPECT_FALSE(has(r.err, "\x07"));
  EXPECT_TRUE(has(r.err, "\\x1B]0;owned\\x07")) << r.err;
  EXPECT_TRUE(has(r.err, "AAA...")) << r.err;
  // Measures each line that ends in a newline. The 5000 letters would go far past the bound if the
  // message did not cut them.
  for (size_t start = 0, end; (end = r.err.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LT(end - start, 400u);
}

// `--script /dev/zero` read on until the memory ran out (std::bad_alloc);
// a script or a line past its limit is a script fault like any other.
TEST(ScriptFileTest, AnEndlessScriptOrAnEndlessLineIsRefused) {
  TempDir dir;
  std::ofstream(dir.file("long.txt")) << "0 quit\n1 click " << std::string(ov::app::kMaxScriptLineBytes, 'B') << "\n";
  struct Case {
    std::string script, said;
  };
  // /dev/zero never ends and never gives a newline, so the limit on the whole script has to stop
  // the reading.
  for (const Case& c : {Case{"/dev/zero", "cannot read the script /dev/zero: longer than 1048576 bytes"},
                        Case{dir.file("long.txt"), "script line 2: longer than 4096 bytes (1 click BBB"}}) {
    ProgramResult r =
        runGame({"--headless", "--seconds", "0.5", "--data-dir", dir.file("data"), "--script", c.script}, dir.path());
    EXPECT_EQ(r.exitCode, 3) << c.script << ": " << r.err;
    EXPECT_TRUE(has(r.err, c.said)) << r.err;
    EXPECT_LT(r.err.size(), 2000u);
  }
}

// Bytes 0x80 to 0xFF of a script line went to stderr as they were.
TEST(ScriptFileTest, BytesThatAreNoTextAreEscapedInTheMessage) {
  TempDir dir;
  // The literal is split after \x9b because a hexadecimal escape takes in all the hex digits that
  // follow, and "31" would become part of it. 0x9B alone and 0xFF are not valid UTF-8, while the
  // pair 0xC3 0xBC is one valid character.
  std::ofstream(dir.file("odd.txt"), std::ios::binary) << "0 click Canvas/\x9b" "31m\xff\xc3\xbc\n";
  ProgramResult r = runGame({"--headless", "--seconds", "0.5", "--data-dir", dir.file("data"), "--script",
                             dir.file("odd.txt")},
                            dir.path());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(has(r.err, "Canvas/\\x9B31m\\xFF\xc3\xbc")) << r.err;  // UTF-8 text stays
  EXPECT_FALSE(has(r.err, "\x9b"));
  EXPECT_FALSE(has(r.err, "\xff"));
}

// parseSize read a destroyed temporary (AddressSanitizer: use-after-scope,
// a heap use-after-free past 15 characters); the sanitizer pass runs this.
TEST(SizeOptionTest, WidthAndHeightAreWholeNumbersInRange) {
  struct Case {
    std::string text;
    bool ok;
    int w, h;
  };
  // The limits themselves are accepted, 64 as a width and 16384 as a height, and one step beyond
  // each is refused. Leading zeros do not change the value however many there are, but the long
  // run of nines is too large for a 64-bit integer.
  for (const Case& c : {Case{"1280x720", true, 1280, 720}, Case{"0000000000000000000001280x720", true, 1280, 720},
                        Case{"64x16384", true, 64, 16384}, Case{"63x720", false, 0, 0},
                        Case{"1280x16385", false, 0, 0}, Case{"1280x", false, 0, 0}, Case{"x720", false, 0, 0},
                        Case{"12a0x720", false, 0, 0}, Case{"1280x720 ", false, 0, 0}, Case{"+1280x720", false, 0, 0},
                        Case{"99999999999999999999x720", false, 0, 0}, Case{"1280x720x1", false, 0, 0}}) {
    ov::app::ParseResult r = ov::app::parseOptions({"--size", c.text});
    EXPECT_EQ(r.error.empty(), c.ok) << c.text << ": " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.options.width, c.w) << c.text;
      EXPECT_EQ(r.options.height, c.h) << c.text;
    }
  }
}

TEST(VersionTest, PrintsTheVersionAndExits) {
  TempDir dir;
  ProgramResult r = runGame({"--version"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  // rfind from position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(r.out.rfind("ostrevine ", 0), 0u);
  EXPECT_EQ(lines(r.out), 1u);
}

}  // namespace
