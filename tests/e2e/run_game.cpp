#include "e2e/run_game.h"

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace orvtest {

std::string GameExe() {
    return std::string(ORVALIS_BINARY_DIR) + "/orvalis";
}

RunResult RunGame(const QStringList& args, int timeoutMs) {
    return RunGameAt(GameExe(), args, {}, timeoutMs);
}

std::string CopyGame() {
    namespace fs = std::filesystem;
    const std::string dir = TempDir();
    fs::copy_file(GameExe(), dir + "orvalis");
    fs::copy(fs::path(ORVALIS_BINARY_DIR) / "Data", dir + "Data", fs::copy_options::recursive);
    return dir + "orvalis";
}

RunResult RunGameAt(const std::string& exe, const QStringList& args, const QStringList& extraEnv,
                    int timeoutMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    for (const QString& entry : extraEnv) {
        const qsizetype eq = entry.indexOf('=');
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    // Without it Qt warns on stderr, which would mix with the game's own one-line errors.
    if (!env.contains("XDG_RUNTIME_DIR")) {
        static const std::string runtime = ProcessTempFolder("runtime");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    }
    p.setProcessEnvironment(env);
    // Each run gets its own settings file unless the test names one: runs must not see each
    // other's ranking or options through the file beside the program.
    QStringList all = QStringList{"-platform", "offscreen"} + args;
    if (!args.contains("--settings")) {
        all << "--settings" << QString::fromStdString(TempDir() + "orvalis.INI");
    }
    p.start(QString::fromStdString(exe), all);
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
    return ProcessTempFolder("e2e");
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
