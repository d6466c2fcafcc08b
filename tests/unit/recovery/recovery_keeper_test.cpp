#include "recovery/recovery_keeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"
#include "recovery/recovery_copies.h"
#include "storage/file_operations.h"
#include "storage/herd_file_text.h"

namespace fs = std::filesystem;

namespace {

// Sets XDG_STATE_HOME for as long as it lives, then restores it.
class StateHome {
 public:
  explicit StateHome(const fs::path& folder) {
    if (const char* value = std::getenv("XDG_STATE_HOME")) {  // NOLINT(concurrency-mt-unsafe)
      previous_ = value;
    }
    setenv("XDG_STATE_HOME", folder.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;
  StateHome(StateHome&&) = delete;
  StateHome& operator=(StateHome&&) = delete;
  ~StateHome() {
    if (previous_.empty()) {
      unsetenv("XDG_STATE_HOME");  // NOLINT(concurrency-mt-unsafe)
    } else {
      setenv("XDG_STATE_HOME", previous_.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
    }
  }

 private:
  std::string previous_;
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A register watched by a keeper, the way the dialogue runs it.
struct Watched {
  explicit Watched(std::ostream& err) : keeper(err) { keeper.Watch(herd, count); }

  void Type(const std::string& typed, void (*operation)(Watched&)) {
    const ConsoleCapture console(typed);
    operation(*this);
  }

  ProcessClass herd{5};
  Counter count;
  RecoveryKeeper keeper;
};

void Fill(Watched& w) {
  w.herd.Fillcontainer(w.count);
}

void Save(Watched& w) {
  w.herd.SaveToFile(w.count);
}

void Load(Watched& w) {
  w.herd.LoadFromFile(w.count);
}

void DeleteFirst(Watched& w) {
  FarmAnimal scratch;
  w.herd.DeleteMember(&scratch, w.count);
}

// A herd data file of one animal, which a load puts in the place of the register.
const std::string kOtherHerd =
    "1\n000000000009\nAnn\n01/02/23\nAngus\nm\n1\n2\n0\n0\nunfilled\n0\n0\n0\n";

std::vector<fs::path> CopiesIn(const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const RecoveryCopy& copy : FindCopies(folder)) {
    copies.push_back(copy.files.copy);
  }
  return copies;
}

// A keeper's state home in a scratch folder, and what the keeper says on standard error.
class KeeperInStateHome : public ::testing::Test {
 protected:
  const ScratchFolder folder;
  const StateHome home{folder.Path() / "state"};
  const fs::path state = folder.Path() / "state" / "herd";
  std::ostringstream err;
};

TEST_F(KeeperInStateHome, WritesACopyOnlyWhenTheRegisterHoldsUnsavedChanges) {
  Watched w(err);
  w.keeper.BeforeWait();
  EXPECT_FALSE(fs::exists(state)) << "nothing changed, nothing written, no folder made";

  w.Type("", Fill);
  w.keeper.BeforeWait();
  const std::vector<fs::path> copies = CopiesIn(state);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(ReadFile(copies[0]), HerdFileText(w.herd.Members(w.count)));
  EXPECT_EQ(ModeOf(state), fs::perms::owner_all);
  EXPECT_EQ(ModeOf(copies[0]), kOwnerReadWrite);

  // Unchanged, it is not written again: a copy removed behind its back stays removed.
  fs::remove(copies[0]);
  w.keeper.BeforeWait();
  EXPECT_TRUE(CopiesIn(state).empty());

  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  ASSERT_EQ(CopiesIn(state).size(), 1U);
  EXPECT_EQ(ReadFile(copies[0]).substr(0, 2), "2\n");

  // Saved, it is gone at the next wait; the lock stays until the end.
  w.Type("herd.txt\n", Save);
  w.keeper.BeforeWait();
  EXPECT_TRUE(CopiesIn(state).empty());
  EXPECT_EQ(Names(state).size(), 1U);
  w.keeper.Finish();
  EXPECT_TRUE(Names(state).empty());
  EXPECT_EQ(err.str(), "");
}

TEST_F(KeeperInStateHome, KeepsTheCopyOfUnsavedMembersAtTheEndAndSaysSo) {
  {
    Watched w(err);
    w.Type("", Fill);  // ended without a wait: the copy is made at the end
    w.keeper.Finish();
    const std::vector<fs::path> copies = CopiesIn(state);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(ReadFile(copies[0]), HerdFileText(w.herd.Members(w.count)));
    EXPECT_EQ(Names(state).size(), 1U) << "the lock file goes at the end";
  }
  EXPECT_EQ(err.str(), "herd: 3 members were not saved; `herd recover` brings them back\n");

  std::ostringstream next;
  const RecoveryKeeper starting(next);
  EXPECT_EQ(next.str(),
            "herd: unsaved work of an earlier session is kept; `herd recover` lists it\n");
}

TEST(RecoveryKeeper, SaysOnceThatNoCopyCanBeKeptAndGoesOn) {
  const ScratchFolder folder;
  WriteFile("not_a_folder", "");
  const StateHome home(folder.Path() / "not_a_folder");
  std::ostringstream err;
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: no recovery copy of the register can be kept (" +
                           (folder.Path() / "not_a_folder" / "herd").string() +
                           " could not be made); save with option 12 to keep your work\n");
}

// The copies in `folder` of registers that loads replaced.
std::vector<RecoveryCopy> ReplacedIn(const fs::path& folder) {
  std::vector<RecoveryCopy> replaced;
  std::ranges::copy_if(FindCopies(folder), std::back_inserter(replaced),
                       [](const RecoveryCopy& copy) { return !copy.replacedBy.empty(); });
  return replaced;
}

TEST_F(KeeperInStateHome, KeepsARegisterThatALoadReplacesBeforeItWasSaved) {
  {
    Watched w(err);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    w.Type("sample.txt\n", Save);
    w.Type("sample.txt\n", Load);
    EXPECT_TRUE(ReplacedIn(state).empty()) << "a saved register is no loss";
    w.Type("\n000000000001\n", DeleteFirst);  // changed, and not copied yet: no wait came
    const std::string before = HerdFileText(w.herd.Members(w.count));
    w.Type("sample.txt\n", Load);

    const std::vector<RecoveryCopy> replaced = ReplacedIn(state);
    ASSERT_EQ(replaced.size(), 1U);
    EXPECT_EQ(ReadFile(replaced[0].files.copy), before);
    EXPECT_EQ(ModeOf(replaced[0].files.copy), kOwnerReadWrite);
    EXPECT_EQ(replaced[0].replacedBy, "sample.txt");
    EXPECT_EQ(replaced[0].members, 2);
    EXPECT_EQ(FindCopies(state).size(), 1U) << "the register's own copy holds nothing unsaved";
    w.keeper.Finish();
  }
  EXPECT_EQ(err.str(),
            "herd: 2 members replaced by loading sample.txt were not saved; "
            "`herd recover` brings them back\n");
}

// The line at the end promises only copies that are there: the register's own is written again
// when it is gone, and a replaced register's copy that is gone cannot be, which is said instead.
TEST_F(KeeperInStateHome, SaysAtTheEndOnlyWhatIsThere) {
  {
    Watched w(err);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    fs::remove(CopiesIn(state).at(0));
    w.keeper.Finish();
    ASSERT_EQ(CopiesIn(state).size(), 1U);
    EXPECT_EQ(ReadFile(CopiesIn(state)[0]), HerdFileText(w.herd.Members(w.count)));
  }
  EXPECT_EQ(err.str(), "herd: 3 members were not saved; `herd recover` brings them back\n");

  fs::remove_all(state);
  std::ostringstream lost;
  Watched w(lost);
  w.Type("", Fill);
  WriteFile("one.txt", HerdFileText(w.herd.Members(w.count)));
  w.Type("one.txt\n", Load);
  w.Type("\n000000000001\n", DeleteFirst);
  w.Type("one.txt\n", Load);
  ASSERT_EQ(ReplacedIn(state).size(), 1U);
  WriteFile(ReplacedIn(state)[0].files.copy, "3\n");
  w.keeper.Finish();
  EXPECT_EQ(lost.str(), "herd: the recovery copy " + ReplacedIn(state)[0].files.copy.string() +
                            " was removed or changed by another program\n");
}

TEST_F(KeeperInStateHome, ReplacesALinkSwappedInForItsCopyAndLeavesWhereItLeadsAlone) {
  WriteFile("mine.txt", "mine\n");
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path copy = CopiesIn(state).at(0);
  fs::remove(copy);
  fs::create_symlink(folder.Path() / "mine.txt", copy);
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(ReadFile(copy), HerdFileText(w.herd.Members(w.count)));
  EXPECT_EQ(ReadFile("mine.txt"), "mine\n");
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: 2 members were not saved; `herd recover` brings them back\n");
}

// A load over unsaved members whose copy is up to date turns that very file into the load's copy
// (a rename needs no new space), and writes its side file after it.
TEST_F(KeeperInStateHome, ALoadTurnsTheRegistersCopyIntoItsOwnByARename) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path own = CopiesIn(state).at(0);
  struct stat before {};
  ASSERT_EQ(stat(own.c_str(), &before), 0);
  WriteFile("other.txt", kOtherHerd);
  w.Type("other.txt\n", Load);

  const std::vector<RecoveryCopy> replaced = ReplacedIn(state);
  ASSERT_EQ(replaced.size(), 1U);
  struct stat after {};
  ASSERT_EQ(stat(replaced[0].files.copy.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not written again";
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(replaced[0].replacedBy, "other.txt");
  EXPECT_EQ(replaced[0].members, 3);
  EXPECT_EQ(w.count.GetCounter(), 1);
  w.keeper.Finish();
  EXPECT_EQ(err.str(),
            "herd: 3 members replaced by loading other.txt were not saved; "
            "`herd recover` brings them back\n");
}

// When the members can be kept nowhere (on stable storage), the load leaves the register as it
// is, says so on the console, and standard error names what failed; the register's own copy stays.
TEST_F(KeeperInStateHome, ALoadOverMembersThatCannotBeKeptIsRefused) {
  struct Case {
    FailingStep step;
    bool changedSinceTheCopy;  // the register's copy must be written first
    std::string why;           // with the state folder's path or the copy's in place of the word
    bool copyUpdated = false;  // the copy holds the register as it is, though perhaps not durably
  };
  const std::vector<Case> cases = {
      {FailingStep::kRename, false, "COPY could not be renamed"},
      {FailingStep::kSyncFolder, false, "the rename of COPY could not be written to the disk"},
      {FailingStep::kLookUp, false, "STATE cannot be searched: Permission denied"},
      {FailingStep::kNamesTaken, false, "no free name for a copy was found in STATE"},
      {FailingStep::kCreate, true, "COPY could not be written"},
      {FailingStep::kSync, true, "COPY could not be written"},
      {FailingStep::kSyncFolder, true, "COPY could not be written to the disk", true},
  };
  WriteFile("other.txt", kOtherHerd);
  for (const Case& c : cases) {
    fs::remove_all(state);
    std::ostringstream said;
    Watched w(said);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    const fs::path own = CopiesIn(state).at(0);
    const std::string copied = ReadFile(own);
    if (c.changedSinceTheCopy) {
      w.Type("\n000000000001\n", DeleteFirst);
    }
    const RegisterState before = StateOf(w.herd, w.count);
    FailingFileOperations failing(c.step);
    std::string output;
    {
      const FileOperationsBinding binding(failing);
      const ConsoleCapture console("other.txt\n");
      w.herd.LoadFromFile(w.count);
      output = console.Output();
    }
    std::string why = c.why;
    for (const auto& [name, path] : {std::pair{"COPY", own}, std::pair{"STATE", state}}) {
      if (const std::size_t at = why.find(name); at != std::string::npos) {
        why.replace(at, std::string(name).size(), path.string());
      }
    }
    const std::string label = c.why + (c.changedSinceTheCopy ? ", changed" : "");
    EXPECT_EQ(output, kAskName +
                          "The members not saved could not be kept, nothing was loaded: save "
                          "them with option 12 first\n" +
                          kVerified)
        << label;
    EXPECT_EQ(StateOf(w.herd, w.count), before) << label;
    EXPECT_EQ(said.str(), "herd: the members not saved could not be kept (" + why +
                              "), so the load did not replace them\n")
        << label;
    EXPECT_EQ(CopiesIn(state), std::vector<fs::path>{own}) << label;
    EXPECT_EQ(ReadFile(own), c.copyUpdated ? HerdFileText(w.herd.Members(w.count)) : copied)
        << label;
    w.keeper.Finish();
  }
}

// A full disk still lets the copy be renamed; only the side file is lost, which is said.
TEST_F(KeeperInStateHome, ASideFileThatCannotBeWrittenCostsOnlyWhatItTells) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  WriteFile("other.txt", kOtherHerd);
  FailingFileOperations full(FailingStep::kWrite);
  {
    const FileOperationsBinding binding(full);
    w.Type("other.txt\n", Load);
  }
  EXPECT_EQ(w.count.GetCounter(), 1) << "loaded";
  const std::vector<RecoveryCopy> copies = FindCopies(state);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(copies[0].members, 3);
  EXPECT_EQ(copies[0].replacedBy, "") << "what the side file would have told";
  EXPECT_FALSE(fs::exists(copies[0].files.about));
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: " + copies[0].files.about.string() +
                           " could not be written, so `herd recover` lists " +
                           copies[0].files.copy.string() +
                           " without the name of the file loaded over it\n"
                           "herd: 3 members replaced by loading other.txt were not saved; "
                           "`herd recover` brings them back\n");
}

// A copy that is there but cannot be brought up to date is not said to be impossible.
TEST_F(KeeperInStateHome, SaysACopyThatIsThereIsOutOfDateNotImpossible) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path own = CopiesIn(state).at(0);
  const std::string copied = ReadFile(own);
  FailingFileOperations readOnly(FailingStep::kCreate);
  const FileOperationsBinding binding(readOnly);
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  w.keeper.Finish();
  EXPECT_EQ(ReadFile(own), copied);
  EXPECT_EQ(err.str(), "herd: the recovery copy of the register could not be brought up to date (" +
                           own.string() +
                           " could not be written); save with option 12 to keep your work\n");
}

}  // namespace
