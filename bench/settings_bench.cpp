// The settings file at start-up and close, for a normal file and for a huge one (a hand-edited
// file with a big section pasted in): reading it, then writing it back changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/null_host.h"

namespace {

// A settings file of about `bytes`, the game's sections at its end.
std::string MakeSettingsFile(size_t bytes) {
    char pattern[] = "/tmp/orvalis-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string path = dir + "/orvalis.INI";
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
    const std::string path = MakeSettingsFile(static_cast<size_t>(state.range(0)));
    orv::NullHost host;
    int interval = 21;
    for (auto _ : state) {
        orv::Game game(host, "/nonexistent/");
        game.IniPath = path;
        game.ReadSettings();
        game.LoadRanking();
        game.Timer1.Interval = interval;  // a change, so the file is written
        interval = interval == 21 ? 41 : 21;
        if (!game.WriteSettings()) {
            state.SkipWithError("cannot write the settings file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    std::remove(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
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
    char pattern[] = "/tmp/orvalis-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string path = dir + "/orvalis.INI";
    {
        std::ofstream out(path, std::ios::binary);
        out << (state.range(1) != 0 ? "x" : "")
            << std::string(static_cast<size_t>(state.range(0)), '[')
            << "\r\n[Timer]\r\nInterval=41\r\n[Rank]\r\nPoint0=99\r\n";
    }
    orv::NullHost host;
    for (auto _ : state) {
        orv::Game game(host, "/nonexistent/");
        game.IniPath = path;
        game.ReadSettings();
        game.LoadRanking();
        benchmark::DoNotOptimize(game.Timer1.Interval);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}

BENCHMARK(BM_SettingsBracketLine)
    ->ArgNames({"bytes", "after_a_byte"})
    ->Args({1 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
