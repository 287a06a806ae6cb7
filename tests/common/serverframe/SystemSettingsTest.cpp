/*
 * Feeds hand-written bytes to ReadSystemSettings and reads back what WriteSystemSettings stores.
 * The fixture starts from a temporary install that holds no settings file, so a test puts its own
 * there before it reads, and the missing file can be tested as well.
 */
#include "common/serverframe/SystemSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/text/Gbk.h"
#include "tests/support/TempInstall.h"

namespace koval::server {
namespace {

class SystemSettingsTest : public ::testing::Test {
 protected:
  // Options() is static because it runs before install_ exists; the choices have to be made before
  // the install is set up.
  SystemSettingsTest() : install_(Options()) {}
  static test::TempInstall::Options Options() {
    test::TempInstall::Options o;
    o.writeConnectData = false;
    o.writeSystemSettings = false;
    o.libraries = {};
    return o;
  }
  // Binary mode keeps "\r\r\n" as given. The unnamed stream closes at the end of the statement, so
  // the bytes are on disk before the read.
  void Write(const std::string& content) {
    std::ofstream(SystemSettingsPath(folder()), std::ios::binary) << content;
  }
  std::string folder() const { return install_.folder().string(); }
  test::TempInstall install_;
};

TEST_F(SystemSettingsTest, MissingFileReadsAsNothing) {
  EXPECT_FALSE(ReadSystemSettings(folder()));
}

TEST_F(SystemSettingsTest, KeysAreReadByTheirRules) {
  Write(
      "#Server\t\tSQLSERVER\r\r\n#Service\tone\r\r\n#service\tlower\r\n#User\t\tsa\r\n"
      "#Service\ttwo words\r\n#Password\r\n");
  auto s = ReadSystemSettings(folder());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->service, "two words");  // a later line wins; a value keeps its blanks
  EXPECT_EQ(s->user, "sa");            // "#service" in lower case is another key
  EXPECT_EQ(s->password, "");          // a key without a value
  EXPECT_EQ(s->server, "SQLSERVER");
}

TEST_F(SystemSettingsTest, AValueIsTheRestOfItsLineWithoutItsLineEnd) {
  const struct {
    std::string line;
    std::string password;
  } cases[] = {
      {"#Password\tmy pass word\r\r\n", "my pass word"},  // as a text stream writes it
      {"#Password\tmy pass word\r\n", "my pass word"},
      {"#Password  \t a\tb \n", "a\tb "},  // blanks and tabs after the key separate, no others
      {"  #Password\tlast line", "last line"},
      {"#Password\t\r\n", ""},
  };
  for (const auto& c : cases) {
    Write("#Server\t\tSQLSERVER\r\n#User\t\tsa\r\n" + c.line);
    auto s = ReadSystemSettings(folder());
    ASSERT_TRUE(s) << c.line;
    EXPECT_EQ(s->password, c.password) << c.line;
    EXPECT_EQ(s->user, "sa") << c.line;
  }
}

TEST_F(SystemSettingsTest, ALongLineIsReadInPiecesOfTheReadersLength) {
  // 254 characters of padding, then "#User admin" as the next piece of the same line.
  Write(std::string(254, 'x') + "#User admin\n");
  auto s = ReadSystemSettings(folder());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->user, "admin");
}

TEST_F(SystemSettingsTest, WrittenFileReadsBackAndOnlyItsOwnerCanRead) {
  SystemSettings in{"SQLSERVER", "127.0.0.1,5432", "操作员", "s3cret 密 码"};
  ASSERT_TRUE(WriteSystemSettings(folder(), in));
  auto out = ReadSystemSettings(folder());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->service, in.service);
  EXPECT_EQ(out->user, in.user);
  EXPECT_EQ(out->password, in.password);
  struct stat st {};
  ASSERT_EQ(stat(SystemSettingsPath(folder()).c_str(), &st), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream raw(SystemSettingsPath(folder()), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  // Reading back would succeed in any encoding both sides share, so the raw bytes are searched for
  // the GBK form.
  EXPECT_NE(bytes.find(text::Utf8ToGbk("操作员")), std::string::npos);
}

}  // namespace
}  // namespace koval::server
