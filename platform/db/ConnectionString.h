#pragma once
// The ADO-style connection strings the system builds ("provider = sqloledb;network address =
// host,port;network library=dbmssocn") turned into a PostgreSQL endpoint.
#include <string>
#include <string_view>

namespace koval::db {

struct Endpoint {
  std::string host;  // TCP host, or the socket folder for a local connection
  std::string port;  // empty: the client library's default
  bool localSocket = false;
  std::string initialCatalog;  // "initial catalog"/"database" key; empty: the maintenance database
};

// Throws db::Error for an unknown provider or network library, as ADO failed to open.
Endpoint ParseConnectionString(std::string_view connectionString);

}  // namespace koval::db
