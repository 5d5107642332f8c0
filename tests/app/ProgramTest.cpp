// Runs the built program the way a player or CI does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.hpp"
#include "scenes/Scenes.hpp"
#include "scenes/StartupScene.hpp"
#include "support/ProgramRun.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;
using testing_support::runProgram;

// Starts the built binary with command-line flags and judges it from outside, by its exit status,
// the text it prints and the files it leaves in a temporary data folder. Across these tests status
// 0 stands for a run that ended well, 2 for refused arguments and 1 for a game that could not
// start. Each run that could write a save gets a folder of its own test or loop pass through
// --data-dir, so that no result depends on an earlier test. Plain runs go through runProgram; the
// one that needs an environment variable builds the whole command line for runCommand.
TEST(Program, AHeadlessRunOfSixtyFramesEndsWellAndLeavesTheSave) {
    testing_support::TempDir dir;
    ProgramRun run = runProgram("--headless --frames 60 --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "redline.log"));
    // Every run starts in the start-up scene, whose sound manager writes the volumes on a first start.
    auto store = engine::SettingsStore::open(dir.path() / "prefs.sqlite");
    // The fallback of -1 is no expected volume, so a key that was never written fails here instead
    // of passing by chance.
    EXPECT_FLOAT_EQ(store->getFloat("Music", -1), 0.4f);
    EXPECT_FLOAT_EQ(store->getFloat("Sound", -1), 1.0f);
}

TEST(Program, BadFlagsGiveOneLineAndStatusTwo) {
    // An unknown flag, a frame count that is no number and a scene name that does not exist. The
    // last case asks for a single frame, so that a wrongly accepted name would end quickly and
    // show up as a wrong status.
    for (const char* arguments : {"--warp", "--frames many", "--headless --scene Nowhere --frames 1"}) {
        testing_support::TempDir dir;
        ProgramRun run = runProgram(std::string(arguments) + " --data-dir " + dir.path().string());
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("redline: "), std::string::npos) << run.output;
    }
}

TEST(Program, HelpListsTheFlags) {
    ProgramRun run = runProgram("--help");
    EXPECT_EQ(run.status, 0);
    // Only the presence of each name is checked, which leaves the wording and order of the help
    // text free to change.
    for (const char* flag :
         {"--headless", "--frames", "--dt", "--data-dir", "--resources", "--scene", "--width", "--height",
          "--fullscreen", "--quality", "--screenshot", "--at-frame"})
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

// A headless run draws nothing: its picture would be blank.
TEST(Program, AHeadlessScreenshotIsRefused) {
    testing_support::TempDir dir;
    std::filesystem::path shot = dir.path() / "shot.png";
    // Frame 5 is well inside the 1000 frames, so a missing picture cannot be put down to the run
    // ending before the shot was due.
    ProgramRun run = runProgram("--headless --width 200 --height 150 --screenshot " + shot.string() +
                                " --at-frame 5 --frames 1000 --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--screenshot needs a window"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(Program, TheStartupSceneCannotBeOpened) {
    testing_support::TempDir dir;
    // The name comes from the program's own constant, so the test follows a rename. An unknown
    // scene name also gives status 2, which is why the message is checked as well.
    ProgramRun run = runProgram("--headless --frames 10 --scene " + std::string(scenes::kStartupScene) +
                                " --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("start-up scene"), std::string::npos) << run.output;
}

// Without texts or without cars there is no game to play: the run says why and fails.
TEST(Program, ResourcesWithoutTextsOrCarsEndTheRunWithAReason) {
    struct Case {
        std::vector<const char*> kept;  // of the shipped resources
        const char* reason;
    };
    const std::filesystem::path shipped = REDLINE_SOURCE_RESOURCES;
    // With only the content folder the texts are lacking, and with only the language files the
    // cars are. When both are gone the expected reason is the texts, so their absence has to be
    // reported even though the cars are missing too.
    for (const Case& c :
         {Case{{"content"}, "texts"}, Case{{"languages.xml", "LanguageIcons"}, "cars"}, Case{{}, "texts"}}) {
        testing_support::TempDir dir;
        const std::filesystem::path resources = dir.path() / "resources";
        // Made up front because the copies need a folder to go into, and because the last case
        // copies nothing and must still pass a folder that exists but is empty.
        std::filesystem::create_directories(resources);
        for (const char* entry : c.kept)
            std::filesystem::copy(shipped / entry, resources / entry,
                                  std::filesystem::copy_options::recursive);
        ProgramRun run = runProgram("--headless --frames 30 --resources " + resources.string() +
                                    " --data-dir " + dir.path().string());
        // Status 1 sets this failure apart from the 2 of bad arguments: the flags are fine here,
        // the resources are not.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.reason << ": " << run.output;
    }
}

TEST(Program, AnUnwritableDataFolderIsReportedAndTheGameStillRuns) {
    testing_support::TempDir dir;
    // A regular file stands where a parent folder is needed, so "file/save" cannot be created by
    // any user, not even one whom permission bits would not stop. The unnamed stream closes at the
    // end of the statement, so the file is complete before the program starts.
    std::ofstream(dir.path() / "file") << "not a folder";
    ProgramRun run =
        runProgram("--headless --frames 10 --data-dir " + (dir.path() / "file" / "save").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("data folder"), std::string::npos) << run.output;
}

TEST(Program, ADamagedSaveIsMovedAsideAndTheGameStartsFresh) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "prefs.sqlite") << "this is not a database, it is a shopping list";
    ProgramRun run = runProgram("--headless --frames 10 --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
    bool movedAside = false;
    // The part after "broken-" is not fixed, so the folder is searched instead of testing for one
    // name. rfind with position 0 can match only at the start of the name, which makes it a prefix
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        movedAside |= entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0;
    EXPECT_TRUE(movedAside) << run.output;
    // Moving the damaged file away is not enough: a usable store must open under the usual name.
    EXPECT_TRUE(engine::SettingsStore::open(dir.path() / "prefs.sqlite")->persistent());
}

TEST(Program, HeadlessRunsPlayOnTheTimelineOrOnOpenALsNullDriver) {
    struct Case {
        const char* environment;
        const char* backend;
    };
    // The environment text is put directly before the binary's path, so a setting must end with a
    // space to stay a separate word of the command. With the empty text the expected backend is
    // the timeline.
    for (Case c : {Case{"", "timeline"}, Case{"ALSOFT_DRIVERS=null ", "OpenAL Soft"}}) {
        testing_support::TempDir dir;
        std::string command = std::string(c.environment) + REDLINE_BINARY +
                              " --headless --frames 120 --data-dir " + dir.path().string();
        ProgramRun run = runCommand(command);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.backend), std::string::npos) << c.backend << ": " << run.output;
        EXPECT_NE(run.output.find(std::string("scene loaded: ") + scenes::kFirstScene), std::string::npos)
            << run.output;
    }
}

TEST(Program, AnInputScriptDrivesTheRunAndABrokenOneIsRefused) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "quit.txt") << "# leave early\n0.25 quit\n";
    std::ofstream(dir.path() / "broken.txt") << "0.1 press W\n0.2 fly away\n";
    // Fifty million frames are far more than a test could wait for, so in practice the run ends
    // soon only if the script's quit at 0.25 is obeyed.
    ProgramRun quit = runProgram("--headless --frames 50000000 --script " +
                                 (dir.path() / "quit.txt").string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(quit.status, 0) << quit.output;
    ProgramRun broken = runProgram("--headless --script " + (dir.path() / "broken.txt").string() +
                                   " --data-dir " + dir.path().string());
    EXPECT_EQ(broken.status, 2);
    // The first line of the broken script is valid, so the message has to count lines from 1 and
    // name the second one.
    EXPECT_NE(broken.output.find("broken.txt:2: unknown action 'fly'"), std::string::npos) << broken.output;
    // On Linux a folder can be opened like a file and fail only when it is read, so this covers a
    // path that exists but yields no script.
    ProgramRun folder = runProgram("--headless --frames 10 --script " + dir.path().string() + " --data-dir " +
                                   dir.path().string());
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.output.find("cannot read the input script"), std::string::npos) << folder.output;
}

}  // namespace
