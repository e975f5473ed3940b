// getpid() for the tests under node: Emscripten's is always 42, so two runs
// at once (or a run after one that crashed) would share their temporary
// folders, which the tests name by the process id. Here it is node's own.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, wordgame_node_pid, (), { return typeof process !== "undefined" && process.pid ? process.pid : 42; });

extern "C" pid_t getpid(void) { return static_cast<pid_t>(wordgame_node_pid()); }
#endif
