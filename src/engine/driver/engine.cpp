#include "engine/driver/engine.h"

#include "engine/driver/run_entry.h"

namespace qel {

Engine::Engine(UserPort& port, MainWindowPort& window, LibraryState& library, SettingsStore& settings,
               ViewHandOver& view)
    : services_{port, window, library, settings, geometry, database, shadow, run, process, extras, inputs, request, view,
                files} {}

void Engine::Run(RunArguments& a) { aSpaceApplication(services_, a); }

void Engine::Replot(double plot, Long primCount) { ReplotLastRun(services_, plot, primCount); }

}  // namespace qel
