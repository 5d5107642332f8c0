/*
 * Covers input scripts from text to effect: parsing lines into timed actions, loading them from
 * disk, and playing them into a running engine. Parsing and loading both return a ParsedScript,
 * whose error is empty on success and whose actions are empty after a fault. The playing tests
 * hand the actions to an InputScriptPlayer, which the engine's input poll drives with the current
 * time and frame count. The frame counts in those tests assume a fixed step of 1/60 second.
 */
#include "platform/input/InputScript.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;

// Ten lines yield eight actions, because the comment line and the blank line produce none; the
// indexes below count actions, not lines. A leading "f" fills atFrame, a plain number atSeconds.
TEST(InputScriptParsing, ReadsEveryActionAndTimeForm) {
    ParsedScript script = parseInputScript(
        "# drive a little\n"
        "0.5 press W   # off we go\n"
        "\n"
        "  1 release W\n"
        "f120 tap LeftShift\n"
        "2 down 640 360\n"
        "2.1 move 700.5 360\n"
        "2.2 up 700 360\n"
        "3 click Menu/PlayButton\n"
        "4 quit\n",
        "drive.txt");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.actions.size(), 8u);
    EXPECT_EQ(script.actions[0].key, Key::W);
    EXPECT_DOUBLE_EQ(*script.actions[0].atSeconds, 0.5);
    EXPECT_EQ(*script.actions[2].atFrame, 120u);
    EXPECT_FLOAT_EQ(script.actions[4].position.x, 700.5f);
    EXPECT_EQ(script.actions[6].target, "Menu/PlayButton");
    EXPECT_EQ(script.actions[7].kind, ScriptAction::Kind::Quit);
}

TEST(InputScriptParsing, AFaultNamesTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c :
         {Case{"1 press W\nsoon press W\n", "s.txt:2: bad time 'soon'"},
          Case{"1 press Warp\n", "s.txt:1: unknown key 'Warp'"},
          Case{"1 jump\n", "s.txt:1: unknown action 'jump'"},
          Case{"1 down 10\n", "s.txt:1: expected a screen position"},
          Case{"1 click\n", "s.txt:1: missing the UI object"},
          Case{"fx press W\n", "s.txt:1: bad frame number"}, Case{"-1 press W\n", "s.txt:1: bad time"},
          Case{"1 quit now\n", "s.txt:1: unexpected 'now'"}}) {
        ParsedScript script = parseInputScript(c.text, "s.txt");
        // rfind with position 0 tests for a prefix, so a message may carry more detail after the
        // expected text.
        EXPECT_EQ(script.error.rfind(c.error, 0), 0u) << script.error;
        EXPECT_TRUE(script.actions.empty());
    }
}

TEST(InputScriptParsing, AFaultShowsControlCharactersAsQuestionMarks) {
    // The escape and delete characters turn into '?' in both the file name and the key, which
    // keeps a message from steering the terminal that prints it. The carriage return belongs to
    // the line ending and does not appear.
    ParsedScript script = parseInputScript("1 press \x1b[2J\x7fW\r\n", "s\x1b.txt");
    EXPECT_EQ(script.error, "s?.txt:1: unknown key '?[2J?W'");
}

TEST(InputScriptLoading, AFolderOrAFileAboveTheLimitIsRefused) {
    testing_support::TempDir dir;
    ParsedScript folder = loadInputScript(dir.path());
    EXPECT_NE(folder.error.find("cannot read the input script"), std::string::npos) << folder.error;
    const std::filesystem::path big = dir.path() / "big.txt";
    const std::string quit = "0 quit\n";
    // The spaces bring the file to exactly kMaxInputScriptBytes while the script still holds one
    // action. The temporary stream closes at the end of the statement, so the bytes are on disk
    // before the load.
    std::ofstream(big) << quit << std::string(kMaxInputScriptBytes - quit.size(), ' ');
    EXPECT_EQ(loadInputScript(big).actions.size(), 1u) << "a script of just the limit is read";
    // One byte more crosses the limit, which shows that the limit itself is inclusive.
    std::ofstream(big, std::ios::app) << ' ';
    ParsedScript tooBig = loadInputScript(big);
    EXPECT_NE(tooBig.error.find("larger than"), std::string::npos) << tooBig.error;
    EXPECT_TRUE(tooBig.actions.empty());
}

class InputScriptPlaying : public EngineFixture {
  protected:
    // Must run before frames(), because it creates the player and hooks it into the engine's poll.
    // The hook captures the fixture and looks up the player when called. A failed ASSERT leaves
    // this helper but not the test that called it.
    void play(const std::string& text) {
        ParsedScript script = parseInputScript(text, "test");
        ASSERT_EQ(script.error, "");
        player = std::make_unique<InputScriptPlayer>(script.actions);
        engine.pollInput = [this] { player->fireDue(Time::realtimeSinceStartup(), Time::frameCount()); };
    }
    std::unique_ptr<InputScriptPlayer> player;
};

// At 60 frames a second, 0.5 s falls on frame 30 and 1.0 s on frame 60, while f40 names its frame
// directly. The steps add up to those marks: 29 + 1, then 10 more, then 20 more.
TEST_F(InputScriptPlaying, KeysFollowTheTimeline) {
    play("0.5 press W\nf40 release W\n1.0 tap Space\n");
    frames(29);
    EXPECT_FALSE(Input::getKey(Key::W));
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    frames(10);
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    frames(20);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    // A tap spreads over two frames, with the release on frame 61, so the player is not finished
    // until then.
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_TRUE(player->finished());
}

TEST_F(InputScriptPlaying, ClicksGoToTheClickerAndFailuresAreReported) {
    std::vector<std::string> clicked;
    InputScriptPlayer::setClicker([&](const std::string& path) {
        clicked.push_back(path);
        return path != "Menu/Nothing";
    });
    log::Capture log;
    play("0 click Menu/PlayButton\n0 click Menu/Nothing\n");
    frames(1);
    // The clicker is static and refers to the local vector, so it is cleared before that vector
    // goes away.
    InputScriptPlayer::setClicker({});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Menu/PlayButton", "Menu/Nothing"}));
    EXPECT_TRUE(log.contains("line 2: 'Menu/Nothing' could not be clicked"));
    EXPECT_FALSE(log.contains("line 1"));
}

TEST_F(InputScriptPlaying, QuitEndsTheRun) {
    // 0.1 s is frame 6, so frame 3 is too early and frame 8 is past it.
    play("0.1 quit\n");
    frames(3);
    EXPECT_FALSE(engine.quitRequested());
    frames(5);
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace engine
