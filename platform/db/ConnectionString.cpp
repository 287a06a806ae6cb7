#include "platform/db/ConnectionString.h"

#include <map>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

std::map<std::string, std::string> SplitPairs(std::string_view text) {
  std::map<std::string, std::string> pairs;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    std::string_view item = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos) continue;
    pairs[text::AsciiLower(text::Trim(item.substr(0, eq)))] =
        std::string(text::Trim(item.substr(eq + 1)));
  }
  return pairs;
}

std::string Get(const std::map<std::string, std::string>& pairs, std::string_view key) {
  auto it = pairs.find(std::string(key));
  return it == pairs.end() ? std::string() : it->second;
}

// "host,port" as SQL Server writes an address; "(local)" and "." mean this machine.
void SplitAddress(std::string_view address, Endpoint& endpoint) {
  size_t comma = address.find(',');
  std::string host(text::Trim(address.substr(0, comma)));
  if (comma != std::string_view::npos)
    endpoint.port = std::string(text::Trim(address.substr(comma + 1)));
  if (host == "." || text::EqualsNoCase(host, "(local)")) host = "localhost";
  endpoint.host = host;
}

}  // namespace

Endpoint ParseConnectionString(std::string_view connectionString) {
  auto pairs = SplitPairs(connectionString);
  std::string provider = Get(pairs, "provider");
  if (!text::EqualsNoCase(provider, "sqloledb") && !text::EqualsNoCase(provider, "postgresql"))
    throw Error("未找到提供程序 \"" + provider + "\"。该程序可能未正确安装。");

  Endpoint endpoint;
  std::string address = Get(pairs, "network address");
  if (address.empty()) address = Get(pairs, "data source");
  if (address.empty()) address = Get(pairs, "server");
  SplitAddress(address, endpoint);

  std::string library = text::AsciiLower(Get(pairs, "network library"));
  if (library.empty() || library == "dbmssocn") {
    endpoint.localSocket = false;
  } else if (library == "dbnmpntw" || library == "dbmslpcn") {
    // Named pipes and shared memory have the local socket for their counterpart, which only an
    // address naming the socket's folder can find; any other address names a server that is
    // reached at that address, as the pipe of a named server is.
    endpoint.localSocket = !endpoint.host.empty() && endpoint.host.front() == '/';
  } else {
    throw Error("无效的网络库 \"" + library + "\"。");
  }
  // An empty TCP address must not fall back to some local server.
  if (!endpoint.localSocket && endpoint.host.empty())
    throw Error("数据库服务器不存在或拒绝访问: 没有服务器地址。");

  endpoint.initialCatalog = Get(pairs, "initial catalog");
  if (endpoint.initialCatalog.empty()) endpoint.initialCatalog = Get(pairs, "database");
  return endpoint;
}

}  // namespace koval::db
