// SPDX-License-Identifier: GPL-3.0-or-later
// brekka: the desktop window. "brekka FILE" opens the file as "Open input" does.
#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/window_arguments.h"
#include "data/DataModule.h"
#include "data/RunSettings.h"
#include "ui/BrekkaForm.h"
#include "ui/Pictures.h"
#include "ui/QtDialogs.h"

namespace {

// Help and version go to standard output with exit code 0; any other action is treated as an
// error, printed with the usage to standard error, with exit code 2.
int Answer(const brekka::WindowStart& start) {
    switch (start.action) {
    case brekka::WindowStart::Action::ShowHelp:
        std::cout << brekka::WindowUsage();
        return 0;
    case brekka::WindowStart::Action::ShowVersion:
        std::cout << "brekka " << BREKKA_VERSION << "\n";
        return 0;
    default:
        std::cerr << "brekka: " << start.Message << "\n" << brekka::WindowUsage();
        return 2;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The program name is skipped, and std::min keeps the range empty when argc is 0.
    const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
    // This first reading runs before any toolkit exists, so help, version and argument errors are
    // answered even without a display.
    brekka::WindowStart start = brekka::ReadWindowArguments(given, false);
    if (start.action != brekka::WindowStart::Action::OpenWindow &&
        start.action != brekka::WindowStart::Action::AskToolkit) {
        return Answer(start);
    }
    // Checked before QApplication is built, so a missing display ends with this message and exit
    // code 1.
    if (!brekka::WindowSystemReachable(given, std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"),
                                       std::getenv("QT_QPA_PLATFORM"))) {
        std::cerr << "brekka: no display was found (DISPLAY and WAYLAND_DISPLAY are not set), "
                     "so the window cannot open.\n"
                     "brekka-calc FILE runs the same calculation without a window.\n";
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName("Brekka segmented regression analysis");
    QApplication::setWindowIcon(brekka::ProgramIcon());
    std::vector<std::string> remaining;
    // QApplication takes out the options it handles itself, so the arguments are read again from
    // what it leaves.
    for (const QString& argument : QApplication::arguments().mid(1)) {
        remaining.push_back(argument.toStdString());
    }
    start = brekka::ReadWindowArguments(remaining, true);
    // The second reading must give OpenWindow; anything else, an AskToolkit included, is answered
    // and ends the program.
    if (start.action != brekka::WindowStart::Action::OpenWindow) {
        return Answer(start);
    }

    brekka::QtDialogs dialogs;
    brekka::TDMBrekka data(dialogs);
    brekka::RunSettings settings;
    settings.DecimalSeparator = brekka::LocaleDecimalSeparator();

    brekka::TBrekkaForm form(data, settings, dialogs);
    // The form must exist before it can become the dialogs' parent, so this follows its
    // construction.
    dialogs.SetParent(&form);
    // There may be no primary screen, and then the form keeps its own placement.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        form.PlaceForScreen(screen->availableGeometry().width(),
                            screen->availableGeometry().height());
    }
    form.show();
    if (!start.File.empty()) {
        std::error_code error;
        const auto path = std::filesystem::absolute(start.File, error);
        form.PageControl1->setCurrentWidget(form.InputTabSheet);
        form.OpenInputFile(error ? start.File : path.lexically_normal().string());
    }
    return QApplication::exec();
}
