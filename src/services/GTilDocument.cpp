// GTil::StoreDocument, apart from the fetch: plain text work on the store,
// with no routine, so the fuzz build can instrument it alone.
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "services/GTil.h"

int GTil::StoreDocument(const std::string& body) {
    const nlohmann::json document = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Info("Remote configuration: the document is not a JSON object; nothing is stored");
        return 0;
    }
    engine::PreferenceStore& store = engine::Preferences();
    int stored = 0;
    for (const char* name : kMembers) {
        const auto it = document.find(name);
        if (it == document.end()) continue;
        if (it->is_string()) store.SetString(name, it->get<std::string>());
        else if (it->is_number() || it->is_boolean()) store.SetString(name, it->dump());
        else {
            engine::Log::Info(std::string("Remote configuration: \"") + name + "\" is not a plain value; skipped");
            continue;
        }
        ++stored;
    }
    return stored;
}
