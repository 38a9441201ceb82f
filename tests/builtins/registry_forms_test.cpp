// Key names, type names and the value conversions of the registry built-ins.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "builtins/registry_forms.h"

namespace wexlar {
namespace {

using namespace std::string_view_literals;

// Each row gives the input text, whether parsing should succeed, and then the computer, root and
// subkey expected. Those last three are read only when valid is true.
struct KeyCase {
  const char* text;
  bool valid;
  const char* computer;
  RegistryRoot root;
  const char* subkey;
};

// The rows show several rules. Root names match in any letter case, in both long and short forms.
// Trailing backslashes are dropped from the subkey, so "Software\\A\\\\" becomes "Software\\A". A
// leading double backslash makes the next segment the computer. When nothing follows that segment,
// it is taken as the root and the computer stays empty.
TEST(RegistryKeyPath, SplitsComputerRootAndSubkey) {
  const KeyCase cases[] = {
      {"HKLM", true, "", RegistryRoot::LocalMachine, ""},
      {"hklm\\software\\x", true, "", RegistryRoot::LocalMachine, "software\\x"},
      {"HKEY_CURRENT_USER\\Software\\A\\\\", true, "", RegistryRoot::CurrentUser, "Software\\A"},
      {"HKCU\\", true, "", RegistryRoot::CurrentUser, ""},
      {"Hkey_Classes_Root\\.txt", true, "", RegistryRoot::ClassesRoot, ".txt"},
      {"HKCC\\System", true, "", RegistryRoot::CurrentConfig, "System"},
      {"hkey_users\\.DEFAULT", true, "", RegistryRoot::Users, ".DEFAULT"},
      {"HKU", true, "", RegistryRoot::Users, ""},
      {"\\\\host\\HKLM\\Software", true, "host", RegistryRoot::LocalMachine, "Software"},
      {"\\\\127.0.0.1\\hkcu", true, "127.0.0.1", RegistryRoot::CurrentUser, ""},
      {"\\\\host", false, "", RegistryRoot::CurrentUser, ""},     // no root after the computer
      {"\\\\HKLM", true, "", RegistryRoot::LocalMachine, ""},     // the rest is the root
      {"HKEY_LOCAL\\Software", false, "", RegistryRoot::CurrentUser, ""},
      {"", false, "", RegistryRoot::CurrentUser, ""},
      {"\\HKLM", false, "", RegistryRoot::CurrentUser, ""},
      {"HKLM2", false, "", RegistryRoot::CurrentUser, ""},
  };
  for (const KeyCase& c : cases) {
    const auto path = parseRegistryKeyPath(c.text);
    // ASSERT ends the test at the first row whose success flag is wrong, so later rows are not
    // compared against a misparsed path.
    ASSERT_EQ(path.has_value(), c.valid) << c.text;
    if (!path) continue;
    EXPECT_EQ(path->computer, c.computer) << c.text;
    EXPECT_EQ(path->root, c.root) << c.text;
    EXPECT_EQ(path->subkey, c.subkey) << c.text;
  }
}

// Only these five type names are accepted, compared whole and without regard to case. A trailing
// space or an unlisted type such as REG_QWORD gives no value.
TEST(RegistryWriteType, KnowsTheFiveNamesInAnyCase) {
  EXPECT_EQ(registryWriteTypeByName("REG_SZ"), RegistryWriteType::String);
  EXPECT_EQ(registryWriteTypeByName("reg_expand_sz"), RegistryWriteType::ExpandString);
  EXPECT_EQ(registryWriteTypeByName("Reg_Binary"), RegistryWriteType::Binary);
  EXPECT_EQ(registryWriteTypeByName("REG_DWORD"), RegistryWriteType::Dword);
  EXPECT_EQ(registryWriteTypeByName("reg_multi_sz"), RegistryWriteType::MultiString);
  EXPECT_FALSE(registryWriteTypeByName("REG_QWORD"));
  EXPECT_FALSE(registryWriteTypeByName("REG_NONE"));
  EXPECT_FALSE(registryWriteTypeByName("REG_SZ "));
  EXPECT_FALSE(registryWriteTypeByName(""));
}

// Every byte becomes exactly two upper-case digits, a zero byte included, so 0xAB gives "AB" and
// 0x00 gives "00". The output is always twice as long as the input.
TEST(RegistryBinary, FormatsUpperCaseTwoDigitsPerByte) {
  const uint8_t bytes[] = {0x01, 0xAB, 0x00, 0xFF};
  EXPECT_EQ(binaryToHexText(bytes), "01AB00FF");
  EXPECT_EQ(binaryToHexText({}), "");
}

// Text of odd length fails, and so does a bad digit in either position of a pair ("0g", "G0"). A
// sign or a space also fails. Empty text parses to zero bytes.
TEST(RegistryBinary, ParsesEvenHexTextOrNothing) {
  struct Case {
    std::string_view text;
    bool valid;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"01ab", true, "\x01\xab"sv},
      {"01AB00ff", true, "\x01\xab\x00\xff"sv},
      {"", true, ""},
      {"ABC", false, ""},
      {"0g", false, ""},
      {"G0", false, ""},
      {"0 ", false, ""},
      {"-1", false, ""},
  };
  for (const Case& c : cases) {
    const auto bytes = hexTextToBinary(c.text);
    ASSERT_EQ(bytes.has_value(), c.valid) << c.text;
    if (bytes) {
      EXPECT_EQ(*bytes, c.bytes) << c.text;
    }
  }
}

// The text is 2*limit+4 'a' characters, which is limit+2 bytes' worth. Only kRegistryDataLimit
// bytes of 0xAA are kept. A bad digit placed after the kept part still fails the whole parse, so
// every character is validated.
TEST(RegistryBinary, KeepsAtMostTheDataLimitButChecksAll) {
  std::string text(2 * kRegistryDataLimit + 4, 'a');
  const auto bytes = hexTextToBinary(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kRegistryDataLimit);
  EXPECT_EQ(static_cast<uint8_t>(bytes->back()), 0xAA);
  text.back() = 'z';
  EXPECT_FALSE(hexTextToBinary(text));
}

// Each NUL between strings becomes a line feed, and the final double NUL is dropped. An empty
// string inside the list survives as an empty line. Going the other way, a trailing line feed
// yields an empty last string, so "a\n" becomes "a\0\0\0". Empty text stays empty rather than
// becoming two NULs.
TEST(RegistryMultiString, TurnsNulsIntoLineFeedsAndBack) {
  EXPECT_EQ(multiStringToText("a\0b\0\0"sv), "a\nb");
  EXPECT_EQ(multiStringToText("a\0\0b\0"sv), "a\n\nb");
  EXPECT_EQ(multiStringToText("\0"sv), "");
  EXPECT_EQ(multiStringToText(""sv), "");
  EXPECT_EQ(textToMultiString("a\nb"), "a\0b\0\0"sv);
  EXPECT_EQ(textToMultiString("a\n"), "a\0\0\0"sv);
  EXPECT_EQ(textToMultiString(""), "");
  // Text of limit+10 characters with no line feed comes back as limit characters followed by the
  // two terminating NULs.
  const std::string longText(kRegistryDataLimit + 10, 'x');
  EXPECT_EQ(textToMultiString(longText).size(), kRegistryDataLimit + 2);
}

}  // namespace
}  // namespace wexlar
