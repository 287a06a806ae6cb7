/*
 * Checks how the text of a connection string becomes an Endpoint, and which texts are refused with
 * an Error. The accepted texts stand in a table beside the host, port and socket flag they must
 * give; the refused ones form a second list.
 */
#include "platform/db/ConnectionString.h"

#include <gtest/gtest.h>

#include "platform/db/Error.h"

namespace koval::db {
namespace {

TEST(ConnectionString, ProvidersAndNetworkLibrariesMapToEndpoints) {
  struct Case {
    const char* text;
    const char* host;
    const char* port;
    bool socket;
  } cases[] = {
      {"provider = sqloledb;network address = db1;network library=dbmssocn", "db1", "", false},
      {"provider = SQLOLEDB;network address = 10.0.0.5,5433;network library=DBMSSOCN", "10.0.0.5",
       "5433", false},
      {"provider = PostgreSQL;network address = db1", "db1", "", false},
      // The local libraries reach a named server at its address, a socket in the folder named.
      {"provider = sqloledb;network address = (local),6000;network library=dbmslpcn", "localhost",
       "6000", false},
      {"provider = sqloledb;network address = 127.0.0.1,6000;network library=dbnmpntw", "127.0.0.1",
       "6000", false},
      {"provider = sqloledb;network address = /run/pg,6001;network library=dbnmpntw", "/run/pg",
       "6001", true},
      {"Provider=sqloledb;Data Source=.;Initial Catalog=Gatehouse", "localhost", "", false},
  };
  for (const Case& c : cases) {
    Endpoint e = ParseConnectionString(c.text);
    EXPECT_EQ(e.host, c.host) << c.text;
    EXPECT_EQ(e.port, c.port) << c.text;
    EXPECT_EQ(e.localSocket, c.socket) << c.text;
  }
  EXPECT_EQ(ParseConnectionString("Provider=sqloledb;Data Source=x;Initial Catalog=Gatehouse")
                .initialCatalog,
            "Gatehouse");
}

TEST(ConnectionString, UnknownProvidersLibrariesAndEmptyAddressesFailClearly) {
  // Each text has one fault and is otherwise of a form accepted above, so the throw can be put
  // down to that one part.
  for (const char* text : {
           "provider = ;network address = db1",  // ConnectData.ini without a PROVIDER name
           "provider = MSDASQL;network address = db1",
           "provider = sqloledb;network address = db1;network library=dbmsspxn",
           "provider = sqloledb;network address = ;network library=dbmssocn",
       }) {
    EXPECT_THROW(ParseConnectionString(text), Error) << text;
  }
}

}  // namespace
}  // namespace koval::db
