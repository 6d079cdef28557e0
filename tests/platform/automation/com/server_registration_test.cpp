// A local server's registration as COM reads it: the programmatic identifier names the
// class, the class names its server with /Automation; removal leaves nothing behind. Under
// a class of its own, so no real registration is touched.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/automation/com/class_factory.h"

using namespace plexidune::automation::com;

namespace {

const ServerClass kTestClass{
    {0x5e0c3a1d, 0x2b7f, 0x4c55, {0x9a, 0x61, 0x0d, 0x3e, 0x7a, 0x42, 0x18, 0xc9}},
    u"Plexidune.RegistrationTest",
    u"Plexidune registration test"};

// The default value of <root>\Software\Classes\<key>; nullopt when the key is not there.
std::optional<std::wstring> defaultValue(HKEY root, const std::wstring& key) {
  const std::wstring path = L"Software\\Classes\\" + key;
  wchar_t buffer[1024];
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(buffer);
}

TEST(ServerRegistration, WritesWhatComReadsAndRemovesItAgain) {
  const std::wstring clsid = L"{5E0C3A1D-2B7F-4C55-9A61-0D3E7A4218C9}";
  for (const auto& [scope, root] : {std::pair{Scope::CurrentUser, HKEY_CURRENT_USER},
                                    std::pair{Scope::AllUsers, HKEY_LOCAL_MACHINE}}) {
    SCOPED_TRACE(scope == Scope::CurrentUser ? "current user" : "all users");
    std::u16string error;
    ASSERT_TRUE(registerServer(kTestClass, u"C:\\Program Files\\Plexidune\\plexidune-office.exe",
                               scope, error))
        << std::string(error.begin(), error.end());
    EXPECT_EQ(defaultValue(root, L"Plexidune.RegistrationTest\\CLSID"), clsid);
    EXPECT_EQ(defaultValue(root, L"CLSID\\" + clsid + L"\\LocalServer32"),
              L"\"C:\\Program Files\\Plexidune\\plexidune-office.exe\" /Automation");
    EXPECT_EQ(defaultValue(root, L"CLSID\\" + clsid + L"\\ProgID"), L"Plexidune.RegistrationTest");

    EXPECT_TRUE(unregisterServer(kTestClass, scope));
    EXPECT_EQ(defaultValue(root, L"Plexidune.RegistrationTest\\CLSID"), std::nullopt);
    EXPECT_EQ(defaultValue(root, L"CLSID\\" + clsid + L"\\LocalServer32"), std::nullopt);
    EXPECT_TRUE(unregisterServer(kTestClass, scope));  // nothing left to remove is no failure
  }
}

}  // namespace
