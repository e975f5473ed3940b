// The remote configuration fetch: one GET of a small JSON document whose
// members "ba", "ia", "ra", "bi", "ii" and "ri" are copied into the
// preference store as plain text entries. The address is a setting of the
// game configuration; when it is empty nothing is fetched.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

class GTil {
public:
    GTil() = delete;

    static constexpr const char* kMembers[] = {"ba", "ia", "ra", "bi", "ii", "ri"};
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 3;

    // Starts PushInfo with the configured address as a routine hosted by
    // `host`; it dies with its host, cancelling the request.
    static void Init(engine::Component& host);
    static engine::Routine PushInfo(std::string address, double timeoutSeconds);

    // Copies the members of a JSON object document into the store; anything
    // that is not a JSON object stores nothing. Returns how many were stored.
    static int StoreDocument(const std::string& body);
};
