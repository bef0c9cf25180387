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
std::string GameExe();
// A fresh temporary folder with a trailing slash, removed at process exit.
std::string TempDir();
std::string ReadFile(const std::string& path);
QJsonObject ReadJson(const std::string& path);

}  // namespace orvtest
