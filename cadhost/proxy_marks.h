// The proxy entities of a drawing by handle, with the application each stands
// for, so that a picture drawn later can mark what replaced them. Stand-in only.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

class AcDbDatabase;

namespace cadhost {

// Handle value to application ("(none)" for a proxy that reports none).
using ProxyEntities = std::unordered_map<uint64_t, std::string>;

// Every proxy entity of every block, erased ones left out.
ProxyEntities proxyEntitiesOf(AcDbDatabase* db);

// The name a picture and a census give a proxy's application.
std::string applicationLabel(const char* application);

}  // namespace cadhost
