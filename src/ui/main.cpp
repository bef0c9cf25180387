// Program entry: the application titled "Orvalis", the main window with its start-up sequence,
// then the message loop.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display_mode.h"
#include "platform/language.h"
#include "platform/termination.h"
#include "platform/user_files.h"
#include "platform/warning.h"
#include "ui/app_icon.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/options.h"

int main(int argc, char** argv) {
    // This program started again as the guard of a switched display (see display_mode.h).
    if (const int status = plat::RunDisplayGuardIfAsked(argc, argv); status >= 0) {
        return status;
    }
    plat::InstallTerminationHandlers();  // a Ctrl+C during start-up still closes normally
    // Before the application object, which needs a display.
    if (const auto text = orvui::HelpOrVersion(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    // Parsed once, from the bytes as given: a path that is no UTF-8 still names its own file.
    std::string error;
    auto line = orvui::ParseCommandLine(argc, argv, &error);
    if (!line) {
        plat::PrintWarning(error);
        return 2;
    }
    orvui::Options& options = line->options;
    // The player's texts follow the locale variables (the options dialog can override them).
    options.run.languages = plat::WantedLanguages(plat::LocaleEnvironment::FromProcess());
    // The application object sees Qt's own options only, so it never reads ours.
    std::vector<char*> qtArgv;
    for (std::string& a : line->qtArgs) {
        qtArgv.push_back(a.data());
    }
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    // No display name: Qt would append it to every window's caption ("Option — Orvalis").
    QApplication::setApplicationName("Orvalis");
    orvui::InstallAppIdentity();
    orvui::InstallFonts();

    orvui::TForm1 form1(options, plat::ExecutablePath());
    if (!form1.Create()) {
        return form1.ExitStatus();
    }
    if (options.timedemo) {
        form1.RunTimedemo();
        return form1.ExitStatus();
    }
    plat::OnTerminationRequest([&form1] { form1.Terminate(); });
    form1.show();
    const int status = app.exec();
    return status != 0 ? status : form1.ExitStatus();
}
