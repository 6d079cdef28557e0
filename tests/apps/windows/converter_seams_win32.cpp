// The Windows converter with the save's seam set from the command line, for the tests of a
// save interrupted by Ctrl+C or a kill at the moment its bytes are whole and not yet named:
//   plexidune-convert-seams.exe [--hold-save-ms=MS] -- CONVERTER-ARGUMENTS...
// --hold-save-ms: every save waits MS milliseconds, its bytes whole in its temporary, before
//   it takes the document's name.
#include <cstdlib>
#include <string>

#include "platform/files/save_seams.h"

int plexidune_convert_main(int argc, char** argv);

// Called by the Unicode entry point with the arguments in UTF-8, as the converter's own is.
int plexidune_utf8_main(int argc, char** argv) {
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg.rfind("--hold-save-ms=", 0) == 0)
      plexidune::files::saveSeams.holdBeforeNamingMs =
          std::strtol(arg.c_str() + arg.find('=') + 1, nullptr, 10);
  }
  argv[first - 1] = argv[0];
  return plexidune_convert_main(argc - first + 1, argv + first - 1);
}
