#pragma once
// Runs the built executable headless and collects what it left behind.

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <string>

namespace orvtest {

struct RunResult {
    int exitCode = -1;
    QByteArray stdErr;
};

RunResult RunGame(const QStringList& args, int timeoutMs = 120000);
// The same with another copy of the executable (beside its own Data folder) and with extra
// environment entries ("NAME=value", replacing the headless defaults).
RunResult RunGameAt(const std::string& exe, const QStringList& args, const QStringList& env,
                    int timeoutMs = 120000);
std::string GameExe();
// A copy of the executable and its Data folder in a fresh temporary folder, which a test may
// damage freely; returns the copied executable's path.
std::string CopyGame();
// A fresh folder under $TMPDIR with a trailing slash, removed at process exit.
std::string TempDir();
std::string ReadFile(const std::string& path);
QJsonObject ReadJson(const std::string& path);

}  // namespace orvtest
