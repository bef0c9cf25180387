// Every switch of the settings table goes through every place that stores it and comes back:
// the settings file, a recording's header, the state dump, the options dialog and a recorded
// answer. A new row is covered without a line here.
#include "game/settings_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/demo_script.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/state_dump.h"
#include "support/fake_host.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orv::SwitchSetting;
using orv::SwitchSettings;
using orvtest::FakeHost;

// An executable folder of its own with every story picture, so no switch is forced.
class SettingsTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = folder_.Path();
        fs::create_directories(root_ + "Data");
        for (int n = 1; n <= 6; ++n) {
            std::ofstream(root_ + "Data/VC" + std::to_string(n) + ".kbe") << "x";
        }
    }
    void Place(orv::Game& game) const {
        game.UserDir = root_;
        game.DataDir = root_ + "Data/";
        game.IniPath = root_ + "orvalis.INI";
    }

    orvtest::TempFolder folder_{"table"};  // removed with all in it, read-only folders too
    std::string root_;
    FakeHost host_;
};

// Each switch on its own set against its default, every other one at its default.
orv::Settings Flipped(const SwitchSetting& row) {
    orv::Settings s;
    s.ScenesPresent = 1;  // as start-up finds it with every picture there
    s.*row.member = s.*row.member == 1 ? 0 : 1;
    return s;
}

TEST_F(SettingsTableTest, EverySwitchRoundTripsThroughEveryPlaceThatKeepsIt) {
    for (const SwitchSetting& row : SwitchSettings) {
        const orv::Settings set = Flipped(row);
        const uint8_t value = set.*row.member;
        SCOPED_TRACE(std::string("row ") + (row.name ? row.name : row.section));

        if (row.write != orv::SettingWrite::None) {
            fs::remove(root_ + "orvalis.INI");
            orv::Game writer(host_, "/nonexistent/");
            Place(writer);
            writer.settings = set;
            ASSERT_TRUE(writer.WriteSettings());
            orv::Game reader(host_, "/nonexistent/");
            Place(reader);
            reader.ReadSettings();
            reader.CheckSceneFiles();
            EXPECT_EQ(reader.settings.*row.member, value) << "settings file";
        }

        orv::Game game(host_, "/nonexistent/");
        game.settings = set;
        game.CompleteRankNames();
        if (row.headerKey != nullptr) {
            std::ostringstream text;
            for (const auto& [key, v] : orv::RecordingHeader(game, 0)) {
                text << "# " << key << ": " << v << "\n";
            }
            std::string error;
            auto script = orv::DemoScript::Parse(text.str() + "M\n", "rec", &error);
            ASSERT_TRUE(script) << error;
            orv::RecordedSettings recorded;
            ASSERT_TRUE(orv::ParseRecordedSettings(*script, &recorded, &error)) << error;
            orv::Settings replayed;
            replayed.*row.member = value == 1 ? 0 : 1;
            recorded.ApplyTo(replayed);
            EXPECT_EQ(replayed.*row.member, value) << "recording header";
        }

        if (row.name != nullptr) {
            const std::string dump = orv::DumpStateJson(game);
            const std::string field = "\"" + std::string(row.name) + "\": ";
            const size_t at = dump.find(field);
            ASSERT_NE(at, std::string::npos) << "state dump";
            EXPECT_EQ(dump.substr(at + field.size(), 2).front(), '0' + value) << "state dump";
            EXPECT_TRUE(dump[at + field.size() + 1] == ',' || dump[at + field.size() + 1] == '}');
        }

        // The options dialog edits a copy of the settings: the control that names the row shows
        // the value, and OK hands back what the control was set to.
        for (int i = 0; i < orv::OptionsControlCount; ++i) {
            if (orv::OptionsControls[i].setting != row.member) {
                continue;
            }
            orv::OptionsForm form;
            form.Open({set, 20, orv::DefaultBindings()});
            EXPECT_EQ(form.Value(i), value) << "options dialog";
            orv::Settings other = set;
            other.*row.member = value == 1 ? 0 : 1;
            form.Open({other, 20, orv::DefaultBindings()});
            form.Set(i, value);
            EXPECT_EQ(form.Values().settings.*row.member, value) << "options dialog, OK";
        }

        if (row.answerKey != nullptr) {
            const orv::OptionsAnswer answer = orv::AnswerOf(true, {set, 21, orv::DefaultBindings()});
            const std::string text = orv::FormatOptionsAnswer(answer);
            const auto back = orv::ParseOptionsAnswer(text, orv::RecordingFormatVersion);
            ASSERT_TRUE(back) << text;
            orv::OptionsDialogState replayed;
            replayed.settings.*row.member = value == 1 ? 0 : 1;
            orv::ApplyOptionsAnswer(*back, replayed);
            EXPECT_EQ(replayed.settings.*row.member, value) << "recorded options answer";
            // A recording made before the key existed leaves the value as the player has it.
            if (row.answerSince > orv::OldestReadableFormatVersion) {
                std::string older;
                std::istringstream words(text);
                for (std::string word; words >> word;) {
                    if (!word.starts_with(std::string(row.answerKey) + "=") &&
                        word.find(',') == std::string::npos && !word.starts_with("volume=")) {
                        older += (older.empty() ? "" : " ") + word;
                    }
                }
                const auto old = orv::ParseOptionsAnswer(older, row.answerSince - 1);
                ASSERT_TRUE(old) << older;
                orv::OptionsDialogState kept;
                kept.settings.*row.member = value == 1 ? 0 : 1;
                orv::ApplyOptionsAnswer(*old, kept);
                EXPECT_EQ(kept.settings.*row.member, value == 1 ? 0 : 1) << "an older answer";
            }
        }
    }
}

// Two rows with one name would read and write each other's value.
TEST(SettingsTable, NamesAreUnique) {
    std::set<std::string> fileKeys;
    std::set<std::string> names[3];  // dump, header, answer
    for (const SwitchSetting& row : SwitchSettings) {
        if (row.section != nullptr) {
            EXPECT_TRUE(fileKeys.insert(std::string(row.section) + "/" + row.key).second)
                << row.section << " " << row.key;
        }
        const char* const own[3] = {row.name, row.headerKey, row.answerKey};
        for (int i = 0; i < 3; ++i) {
            if (own[i] != nullptr) {
                EXPECT_TRUE(names[i].insert(own[i]).second) << own[i];
            }
        }
    }
    for (const orv::NumberSetting& row : {orv::IntervalSetting, orv::VolumeSetting}) {
        EXPECT_TRUE(fileKeys.insert(std::string(row.section) + "/" + row.key).second) << row.key;
        EXPECT_TRUE(row.name == nullptr || names[0].insert(row.name).second) << row.key;
        EXPECT_TRUE(names[2].insert(row.answerKey).second) << row.key;
    }
    for (int a = 0; a < orv::ActionCount; ++a) {
        const char* name = orv::InfoOf(static_cast<orv::Action>(a)).name;
        EXPECT_TRUE(fileKeys.insert(std::string(orv::ControlsSection) + "/" + name).second);
        EXPECT_TRUE(names[2].insert(name).second) << name;
    }
    EXPECT_TRUE(names[2].insert(orv::ResetAnswerKey).second);
}

}  // namespace
