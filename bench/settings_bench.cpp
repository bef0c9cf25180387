// The settings file at start-up and close, for a normal file and for a huge one (a hand-edited
// file with a big section pasted in): reading it, then writing it back changed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/null_host.h"
#include "platform/gamepad.h"
#include "support/temp_folder.h"

namespace {

using orvtest::TempFolder;  // a folder under $TMPDIR, removed with everything in it

// What start-up reads of the settings file at path: the settings, then the ranking.
void ReadAtStartUp(orv::Game& game, const std::string& path) {
    game.IniPath = path;
    game.ReadSettings();
    game.LoadRanking();
}

// A settings file of about `bytes` in `folder`, the game's sections at its end.
std::string MakeSettingsFile(const TempFolder& folder, size_t bytes) {
    const std::string path = folder.File("orvalis.INI");
    std::ofstream out(path, std::ios::binary);
    out << "[Notes]\r\n";
    for (size_t written = 0, i = 0; written < bytes; ++i) {
        const std::string line = "Note" + std::to_string(i) + "=some text a player kept\r\n";
        out << line;
        written += line.size();
    }
    out << "[Timer]\r\nInterval=41\r\n[Sound]\r\nSoundOn=True\r\n[Rank]\r\nPoint0=99\r\n"
           "Name0=ACE\r\n";
    return path;
}

void BM_SettingsReadAndWrite(benchmark::State& state) {
    const TempFolder folder("bench");
    const std::string path = MakeSettingsFile(folder, static_cast<size_t>(state.range(0)));
    orv::NullHost host;
    int interval = 21;
    for (auto _ : state) {
        orv::Game game(host, "/nonexistent/");
        ReadAtStartUp(game, path);
        game.Timer1.Interval = interval;  // a change, so the file is written
        interval = interval == 21 ? 41 : 21;
        if (!game.WriteSettings()) {
            state.SkipWithError("cannot write the settings file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_SettingsReadAndWrite)
    ->Arg(1 << 10)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A damaged file: one line of nothing but "[" (a header that never closes), or the same after
// another byte (no header at all), then the game's sections. Start-up must read it in well
// under a second at 1 MB.
void BM_SettingsBracketLine(benchmark::State& state) {
    const TempFolder folder("bench");
    const std::string path = folder.File("orvalis.INI");
    {
        std::ofstream out(path, std::ios::binary);
        out << (state.range(1) != 0 ? "x" : "")
            << std::string(static_cast<size_t>(state.range(0)), '[')
            << "\r\n[Timer]\r\nInterval=41\r\n[Rank]\r\nPoint0=99\r\n";
    }
    orv::NullHost host;
    for (auto _ : state) {
        orv::Game game(host, "/nonexistent/");
        ReadAtStartUp(game, path);
        benchmark::DoNotOptimize(game.Timer1.Interval);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_SettingsBracketLine)
    ->ArgNames({"bytes", "after_a_byte"})
    ->Args({1 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

namespace {

// Start-up's reading of a 250 MB settings file: the game's keys, then blank lines after [Rank]
// (each key of a section is looked up once the section is indexed, not by a pass each). Goal:
// well under 2 s.
void BM_StartWithBlankLinesAfterRank(benchmark::State& state) {
    const TempFolder folder("bench");
    const std::string path = folder.File("orvalis.INI");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Timer]\r\nInterval=41\r\n[Sound]\r\nSoundOn=True\r\n[Rank]\r\nPoint0=99\r\n"
               "Name0=ACE\r\n";
        const std::string blanks(1 << 20, '\n');
        for (int64_t mb = 0; mb < state.range(0); ++mb) {
            out << blanks;
        }
    }
    orv::NullHost host;
    for (auto _ : state) {
        orv::Game game(host, "/nonexistent/");
        ReadAtStartUp(game, path);
        benchmark::DoNotOptimize(game.RankTable[0].Point);
    }
    state.SetLabel("goal: under 2 s");
}

BENCHMARK(BM_StartWithBlankLinesAfterRank)
    ->ArgName("MB")
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The player's pad mappings at start-up: a 4 MB file of 47,000 mappings for pads not plugged in.
// Goal: well under 2 s (SDL takes each line in time linear in its database).
void BM_StartWithABigPadMappingFile(benchmark::State& state) {
    const TempFolder folder("bench");
    const std::string path = folder.File(plat::PadMappingsFile);
    {
        std::ofstream out(path, std::ios::binary);
        char guid[33];
        for (int64_t i = 0; i < state.range(0); ++i) {
            std::snprintf(guid, sizeof guid, "0300%028llx", static_cast<unsigned long long>(i));
            out << guid << ",Pad " << i << ",a:b0,b:b1,x:b2,y:b3,start:b7,platform:Linux,\n";
        }
    }
    for (auto _ : state) {
        plat::Gamepad pad(plat::PadLayout{}, path);
        benchmark::DoNotOptimize(pad.Available());
    }
    state.SetLabel("goal: under 2 s");
}

BENCHMARK(BM_StartWithABigPadMappingFile)
    ->ArgName("mappings")
    ->Arg(47000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
