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
    // A member holding a number too large for a double is skipped alone;
    // a document with more of them than this is not read at all.
    static constexpr size_t kMaxOutOfRangeNumbers = 8;

    // Starts PushInfo with the configured address as a routine hosted by
    // `host`; it dies with its host, cancelling the request.
    static void Init(engine::Component& host);
    static engine::Routine PushInfo(std::string address, double timeoutSeconds);

    // The address as a log may show it: its scheme and server only
    // ("https://config.example:8443"), without a user name, password, path,
    // query or fragment, any of which may carry a key.
    static std::string AddressForLog(const std::string& url);

    // Copies the plain members (text, numbers, true and false) of a JSON
    // object document into the store; anything that is not a JSON object
    // stores nothing. Each member skipped, and a document refused, is told
    // in one log line. Returns how many were stored.
    static int StoreDocument(const std::string& body);
};
