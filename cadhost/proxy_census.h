// The proxies of a drawing, counted by the host per application: entities and
// objects that stand for an absent application's classes. An object of a class that
// a loaded module registers is no proxy. Written for cadhost --proxy-census.
#pragma once
#include <map>
#include <string>

class AcDbDatabase;

namespace cadhost {

struct ProxyCount {
  long entities = 0;
  long objects = 0;
};

// By application, in the byte order of the names; a proxy that reports no
// application is counted under "(none)". Erased proxies are not counted.
typedef std::map<std::string, ProxyCount> ProxyCensus;

ProxyCensus countProxies(const AcDbDatabase* db);

// {"read": CENSUS, "saved": CENSUS or null}, each CENSUS an object of application
// to {"entities": N, "objects": M}; replaced whole each time it is written.
bool writeProxyCensus(const std::string& path, const ProxyCensus& read, const ProxyCensus* saved,
                      std::string* error);

}  // namespace cadhost
