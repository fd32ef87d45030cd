#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Backends.h"
#include "app/Boot.h"
#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/PreviewCommand.h"
#include "app/import/ImportCommand.h"
#include "app/ScriptRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/HeapReserve.h"

int main(int argc, char** argv) {
    engine::HeapReserve::Prepare();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl = app::CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::cerr << "picture-quiz: " << cl.error << "\n" << app::CommandLine::Usage();
        return 2;
    }
    switch (cl.command) {
        case app::CommandLine::Command::Help: std::cout << app::CommandLine::Usage(); return 0;
        case app::CommandLine::Command::Version: std::cout << app::CommandLine::Version(); return 0;
        case app::CommandLine::Command::Check: return app::RunCheckCommand(cl.subcommandArgs);
        case app::CommandLine::Command::Autoplay: return app::RunAutoplay(cl.subcommandArgs, std::cout, std::cerr);
        case app::CommandLine::Command::Preview: return app::RunPreview(cl.subcommandArgs, std::cout, std::cerr);
        case app::CommandLine::Command::Import: return app::RunImport(cl.subcommandArgs, std::cout, std::cerr);
        case app::CommandLine::Command::Play: break;
    }

    // The script is checked before anything starts, so a typo costs no boot.
    app::ScriptRunner script;
    if (!cl.options.script.empty()) {
        std::string error;
        if (!script.Load(cl.options.script, error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }

    // The files first: the menu's pictures decode while the window opens.
    std::string error = app::DisplayProblem(cl.options);
    if (!error.empty()) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!app::Prepare(cl.options, &error)) {
        std::cerr << "picture-quiz: " << error << "\n";
        return 1;
    }
    std::unique_ptr<engine::Backend> backend = app::CreateBackend(cl.options, error);
    if (!error.empty()) {
        std::cerr << error << "\n";
        app::Shutdown();
        return 1;
    }
    app::Start(backend.get());
    int code = 0;
    if (!cl.options.script.empty()) {
        code = script.Run(std::cout, std::cerr);
    } else {
        engine::Application::Run();
    }
    app::Shutdown();
    // Every save, preference and log line has landed (Shutdown waits for them):
    // the system takes back the memory, the window and the display connection
    // at once, instead of each being freed and torn down one by one.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
