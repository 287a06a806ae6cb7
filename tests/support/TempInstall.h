#pragma once
// A workstation of a test's own: a temp install folder with Pelmarix/ConnectData.ini and
// Pelmarix/SysParameter/SysSet.DAT pointing at the test server, a registry file of its own
// (TOVRANE_REGISTRY) with FilePath, and the server libraries registered in it (what registering
// them writes is made once per process and set of libraries, and copied).
#include <filesystem>
#include <string>
#include <vector>

namespace koval::test {

class TempInstall {
 public:
  struct Options {
    bool writeConnectData = true;
    bool writeSystemSettings = true;
    std::vector<std::string> libraries = {"Billcore"};
  };

  TempInstall();
  explicit TempInstall(const Options& options);
  ~TempInstall();
  TempInstall(const TempInstall&) = delete;
  TempInstall& operator=(const TempInstall&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path registryFile() const { return folder_ / "registry.ini"; }
  void WriteConnectData(const std::string& provider, const std::string& netlib) const;
  // What the servers have written to this workstation's server log so far (the database's own
  // texts of the failures whose operators read the system's message); empty when nothing.
  std::string ServerLog() const;

  // The path of a built library by its name ("Billcore" gives .../libBillcore.so).
  static std::string LibraryPath(const std::string& name);

 private:
  void RestoreRegistry() const;

  std::filesystem::path folder_;
  std::string previousRegistry_;
  bool hadRegistry_ = false;
};

}  // namespace koval::test
