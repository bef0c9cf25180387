#include "e2e/run_game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvtest {

std::string GameExe() {
    return std::string(ORVALIS_BINARY_DIR) + "/orvalis";
}

RunResult RunGame(const QStringList& args, int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    // Without it Qt warns on stderr, which would mix with the game's own one-line errors.
    if (!env.contains("XDG_RUNTIME_DIR")) {
        const std::string runtime = "/tmp/orvalis-runtime-" + std::to_string(getuid());
        mkdir(runtime.c_str(), 0700);
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    }
    p.setProcessEnvironment(env);
    // Each run gets its own settings file unless the test names one: runs must not see each
    // other's ranking or options through the file beside the program.
    QStringList all = QStringList{"-platform", "offscreen"} + args;
    if (!args.contains("--settings")) {
        all << "--settings" << QString::fromStdString(TempDir() + "orvalis.INI");
    }
    p.start(QString::fromStdString(GameExe()), all);
    RunResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stdErr = p.readAllStandardError();
    return r;
}

std::string TempDir() {
    char tmpl[] = "/tmp/orvalis-e2e-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return std::string(dir ? dir : "/tmp") + "/";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace orvtest

namespace orvtest {

QJsonObject ReadJson(const std::string& path) {
    const std::string text = ReadFile(path);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

}  // namespace orvtest
