// A recording file that can no longer keep the game stops at the line it could not keep, with
// the reason, so that the player is told rather than left believing the game was recorded; and
// a file read to replay may hold a shared game's link or code instead of a recording.

#include "editions/terminal/recording_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "recording/game_code.h"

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

// A shared game's link or code that a player kept in a file plays as the link does; any other
// text is still refused as no recording.
TEST(RecordingFileRead, AFileHoldingAGamesLinkOrCodePlaysItsGame) {
    const fs::path golden = fs::path(KAZOOTRON_GOLDEN_DIR) / "birthmark_and_glasses.code";
    std::ifstream codeFile(golden);
    std::string code;
    std::getline(codeFile, code);
    ASSERT_FALSE(code.empty()) << "no code in " << golden;
    std::string fault;
    const std::optional<platform::Recording> expected = platform::readGameCode(code, fault);
    ASSERT_TRUE(expected.has_value()) << fault;

    const std::string wrapped = code.substr(0, 80) + "\n" + code.substr(80);
    const struct {
        std::string text;
        bool plays;
    } cases[] = {
        {code + "\n", true},
        {"https://example.org/kazootron/#game=" + code + "\r\n", true},
        {wrapped + "\n", true},
        {"the game: " + code + "\n", false},
        {"https://example.org/kazootron/#top\n", false},
        {"\n\n", false},
    };
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no scratch folder could be made";
    for (const auto& each : cases) {
        const fs::path file = folder.path() / "shared.txt";
        std::ofstream(file, std::ios::trunc) << each.text;
        std::string message;
        const std::optional<platform::Recording> read = loadRecording(file.string(), message);
        EXPECT_EQ(read.has_value(), each.plays)
            << testing::PrintToString(each.text) << " said: " << message;
        if (read && each.plays) {
            EXPECT_EQ(read->header, expected->header) << testing::PrintToString(each.text);
            EXPECT_EQ(read->endLineNumber, expected->endLineNumber)
                << testing::PrintToString(each.text);
        }
    }
}

}  // namespace
}  // namespace editions
