// SIGTERM and SIGINT end the program cleanly. The handler only records the
// signal; the frame loops stop before their next frame, and the program
// saves and exits. A second signal while the first is being handled ends
// the program at once.
#pragma once

namespace engine {

void InstallTerminationHandlers();
// The signal received, or 0.
int TerminationSignal();
// Forgets a received signal (tests).
void ClearTerminationSignal();

}  // namespace engine
