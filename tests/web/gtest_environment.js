// Emscripten gives the program an environment of its own, not node's: the
// GTEST_ settings (GoogleTest's shards, which scripts/web.sh runs side by
// side, a filter, a seed) are copied in from node's before main() runs.
Module.preRun = (Module.preRun || []).concat(() => {
  for (const [name, value] of Object.entries(process.env)) {
    if (name.startsWith("GTEST_")) ENV[name] = value;
  }
});
