// The umask narrowed for the time a file is made from another.
#include "platform/scripting/new_file_permissions.h"

#include <sys/stat.h>

#include <string>

#include "platform/automation/text.h"

namespace plexidune::scripting {

#ifdef _WIN32

// Windows files inherit their folder's access list; there is no mode to carry over.
NewFilesNoMoreOpenThan::NewFilesNoMoreOpenThan(std::u16string_view) {}
NewFilesNoMoreOpenThan::~NewFilesNoMoreOpenThan() = default;

#else

NewFilesNoMoreOpenThan::NewFilesNoMoreOpenThan(std::u16string_view original) {
  struct stat info {};
  const std::string path = automation::pathBytes(original);
  if (::stat(path.c_str(), &info) != 0) return;
  // The owner keeps what the umask gives: a document its owner cannot read helps no one.
  const mode_t denied = ~info.st_mode & (S_IRWXG | S_IRWXO);
  const mode_t before = ::umask(0);
  ::umask(before | denied);
  previous_ = before;
  narrowed_ = true;
  current_ = Original{info.st_uid, info.st_gid, info.st_mode & 07777u};
}

NewFilesNoMoreOpenThan::~NewFilesNoMoreOpenThan() {
  if (!narrowed_) return;
  ::umask(static_cast<mode_t>(previous_));
  current_.reset();
}

#endif

std::optional<NewFilesNoMoreOpenThan::Original> NewFilesNoMoreOpenThan::current() {
  return current_;
}

}  // namespace plexidune::scripting
