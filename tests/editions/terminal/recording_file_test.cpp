// A recording file that can no longer keep the game stops at the line it could not keep, with
// the reason, so that the player is told rather than left believing the game was recorded.

#include "editions/terminal/recording_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace editions {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, gone with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kazootron-recording-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct DeletedCase {
    const char* name;
    bool folderToo;  // the folder that held the file is deleted with it
};

class RecordingFileDeleted : public testing::TestWithParam<DeletedCase> {};

TEST_P(RecordingFileDeleted, StopsAtTheFirstLineAfterwardsSayingWhy) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no scratch folder could be made";
    const fs::path file = folder.path() / "duel.kzr";
    std::string problem;
    std::optional<RecordingFile> recording = RecordingFile::create(file.string(), problem);
    ASSERT_TRUE(recording.has_value()) << problem;
    recording->writeLine("kazootron-recording 1\n");
    recording->writeLine("key 32 0\n");
    ASSERT_FALSE(recording->stopped()) << recording->whyStopped();

    if (GetParam().folderToo) {
        fs::remove_all(folder.path());
    } else {
        fs::remove(file);
    }
    recording->writeLine("key 32 100\n");
    recording->writeLine("key 32 200\n");

    EXPECT_EQ(recording->stoppedAtLine(), 3) << recording->whyStopped();
    EXPECT_EQ(recording->whyStopped(), kDeletedDuringTheGame);
}

INSTANTIATE_TEST_SUITE_P(Deleted, RecordingFileDeleted,
                         testing::Values(DeletedCase{"TheFile", false},
                                         DeletedCase{"ItsFolder", true}),
                         [](const testing::TestParamInfo<DeletedCase>& deletedCase) {
                             return std::string(deletedCase.param.name);
                         });

}  // namespace
}  // namespace editions
