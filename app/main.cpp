/*
 * Parses the arguments, then hands over to the settings command or the game run, whose status
 * becomes the process's own.
 */
#include <cstdlib>
#include <iostream>

#include "app/command_line.h"
#include "app/game_run.h"
#include "app/settings_command.h"

int main(int argc, char** argv) {
    using namespace deflect;
    try {
        const CommandLine command = ParseCommandLine(argc, argv, std::cout, std::getenv);
        switch (command.mode) {
            case CommandLine::Mode::Done:
                return 0;
            case CommandLine::Mode::Settings:
                return RunSettingsCommand(command.settingsArgs, command.run.dataDir, std::cout,
                                          std::cerr);
            case CommandLine::Mode::Run:
                return RunGame(command.run, std::cerr);
        }
    } catch (const UsageError& error) {
        std::cerr << "deflect: " << error.what() << '\n';
    }
    // Reached after a UsageError has been printed; each of the three modes returns from the
    // switch.
    return 2;
}
