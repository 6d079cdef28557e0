// GetExtensionName as the drop's acceptance test relies on it, called by name.
#include "platform/scripting/file_system_object.h"

#include <gtest/gtest.h>

#include "extension_names.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"

using namespace plexidune;
using namespace plexidune::automation;

TEST(FileSystemObject, GetExtensionName) {
  scripting::registerFileSystemObject();
  ObjectRef fso = CreateObject(u"Scripting.FileSystemObject");
  for (const auto& c : extension_names::kCases) {
    std::u16string path = c.path;
    EXPECT_EQ(call(fso, u"getextensionname", {byRef(path)}).toString(), c.extension)
        << std::string(path.begin(), path.end());
    EXPECT_EQ(path, c.path);  // by reference, but not changed
  }
}
