// Running the current test again as "nobody": a copy of the test program and of the test
// data in a temporary folder that user can reach, started through setpriv with the groups
// cleared, its outcome read from the XML report it writes.
#include "support/unprivileged.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

extern char** environ;

namespace plexidune::testing {
namespace {

namespace fs = std::filesystem;

// Set in the copy's environment, so that a copy still running as root cannot start another.
constexpr const char* kMarker = "PLEXIDUNE_UNPRIVILEGED_RUN";

std::optional<std::string> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  folders += ":/usr/bin:/bin:/usr/sbin:/sbin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return std::nullopt;
}

// Starts `arguments` with the environment `environment` in `folder` and waits for it; the
// exit status, or -1 when it could not be started or ended by a signal.
int runAndWait(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const fs::path& folder) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Everything the child needs is prepared before fork: after it, only calls that are safe
  // in a child of a process with threads.
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The environment of this process with `changes` ("NAME=value") in place of its own values.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& change : changes)
      if (entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0)
        replaced = true;
    if (!replaced) result.push_back(entry);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

// A temporary folder removed with everything in it, whoever wrote there.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& base) {
    std::string pattern = (base / "plexidune-unprivileged-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  ~StagingFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

UnprivilegedRun runCurrentTestUnprivileged() {
  using Outcome = UnprivilegedRun::Outcome;
  const bool isCopy = std::getenv(kMarker) != nullptr;
  if (::geteuid() != 0) return {Outcome::RunHere, ""};
  if (isCopy) return {Outcome::Failed, "the run meant for \"nobody\" still runs as root"};

  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0)
    return {Outcome::Unavailable, "running as root, and there is no user \"nobody\" to run as"};
  const auto setpriv = findProgram("setpriv");
  if (!setpriv)
    return {Outcome::Unavailable, "running as root, and setpriv (util-linux) is not installed"};
  const std::string uid = std::to_string(nobody->pw_uid);
  const std::string gid = std::to_string(nobody->pw_gid);
  const std::vector<std::string> asNobody = {*setpriv, "--reuid=" + uid, "--regid=" + gid,
                                             "--clear-groups", "--"};

  const auto trueProgram = findProgram("true");
  if (!trueProgram) return {Outcome::Unavailable, "running as root, and there is no true(1)"};
  std::vector<std::string> canSwitch = asNobody;
  canSwitch.push_back(*trueProgram);
  if (runAndWait(canSwitch, environmentWith({}), "/") != 0)
    return {Outcome::Unavailable,
            "running as root, and this machine does not let setpriv switch to \"nobody\""};

  // The copy goes where "nobody" can run a program: the first temporary folder that is not
  // mounted without execution.
  std::unique_ptr<StagingFolder> staging;
  std::string tried;
  std::vector<fs::path> bases{fs::temp_directory_path(), "/var/tmp", "/dev/shm"};
  for (const fs::path& base : bases) {
    if (!fs::is_directory(base)) continue;
    tried += (tried.empty() ? "" : ", ") + base.string();
    auto candidate = std::make_unique<StagingFolder>(base);
    if (candidate->path().empty()) continue;
    const fs::path program = candidate->path() / "test-program";
    const fs::path data = candidate->path() / "data";
    const fs::path scratch = candidate->path() / "tmp";
    std::error_code ec;
    fs::copy_file("/proc/self/exe", program, ec);
    if (!ec) fs::copy(dataFolder(), data, fs::copy_options::recursive, ec);
    if (!ec) fs::create_directory(scratch, ec);
    if (ec) return {Outcome::Failed, "could not stage the run as \"nobody\": " + ec.message()};
    // The copies stay root's and readable; only the scratch folder is the user's own.
    ::chmod(candidate->path().c_str(), 0755);
    ::chmod(program.c_str(), 0755);
    if (::chown(scratch.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
      return {Outcome::Failed, "could not hand the scratch folder to \"nobody\": " +
                                   std::string(std::strerror(errno))};
    std::vector<std::string> probe = asNobody;
    probe.push_back(program.string());
    probe.push_back("--gtest_list_tests");
    probe.push_back("--gtest_filter=-*");
    if (runAndWait(probe, environmentWith({}), scratch) == 0) {
      staging = std::move(candidate);
      break;
    }
  }
  if (!staging)
    return {Outcome::Unavailable,
            "running as root, and \"nobody\" cannot run a copy of the "
            "test program in any temporary folder (tried " +
                tried + ")"};
  const fs::path program = staging->path() / "test-program";
  const fs::path data = staging->path() / "data";
  const fs::path scratch = staging->path() / "tmp";
  const fs::path report = scratch / "report.xml";

  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> arguments = asNobody;
  arguments.push_back(program.string());
  arguments.push_back("--gtest_filter=" + std::string(test->test_suite_name()) + "." +
                      test->name());
  arguments.push_back("--gtest_output=xml:" + report.string());
  const int status = runAndWait(
      arguments,
      environmentWith({std::string(kMarker) + "=1", "TMPDIR=" + scratch.string(),
                       "HOME=" + scratch.string(), "PLEXIDUNE_TEST_DATA_DIR=" + data.string()}),
      scratch);
  const std::string xml = readFile(report);
  if (xml.find("<testcase") == std::string::npos)
    return {Outcome::Failed, "the run as \"nobody\" ended (status " + std::to_string(status) +
                                 ") without reporting the test"};
  if (xml.find("result=\"skipped\"") != std::string::npos)
    return {Outcome::Skipped, "the run as \"nobody\" skipped (its output is above)"};
  if (status != 0 || xml.find("<failure") != std::string::npos)
    return {Outcome::Failed, "the test failed when run as \"nobody\" (its output is above)"};
  return {Outcome::Passed, ""};
}

}  // namespace plexidune::testing
