#include "engine/driver/engine.h"

#include "engine/driver/run_entry.h"

namespace qel {

Engine::Engine(UserPort& port, MainWindowPort& window, LibraryState& library, SettingsStore& settings,
               ViewHandOver& view)
    : services_{port,     window, library, settings, geometry_, database_, shadow_, run_, process_, extras_,
                request_, view,   files_} {}

void Engine::Run(RunArguments& a) { aSpaceApplication(services_, a); }

void Engine::Replot(double plot, Long primCount) { ReplotLastRun(services_, plot, primCount); }

}  // namespace qel
