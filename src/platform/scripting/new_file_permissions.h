// Who may read a file the program makes from another one: no one the original keeps out.
#pragma once

#include <optional>
#include <string_view>

namespace plexidune::scripting {

// While it lives, files that this process creates give the group and others no permission
// that `original` denies them (and, as always, none that the umask denies). A document
// pulled from a private presentation stays private. When `original` cannot be examined,
// nothing changes. The program has one thread, so narrowing the process's umask for the
// time of a save touches no other work.
class NewFilesNoMoreOpenThan {
 public:
  explicit NewFilesNoMoreOpenThan(std::u16string_view original);
  NewFilesNoMoreOpenThan(const NewFilesNoMoreOpenThan&) = delete;
  NewFilesNoMoreOpenThan& operator=(const NewFilesNoMoreOpenThan&) = delete;
  ~NewFilesNoMoreOpenThan();

  // The original's owner, group and permission bits, while one of these lives: a save that
  // replaces a file (and would keep that file's owner and mode) is held to them too, so that
  // a file planted where the document goes cannot widen who may read it.
  struct Original {
    unsigned owner = 0, group = 0, mode = 0;
  };
  static std::optional<Original> current();

 private:
  static inline std::optional<Original> current_;
  bool narrowed_ = false;
  unsigned previous_ = 0;
};

}  // namespace plexidune::scripting
