// Names as the W functions get them: device names, the trimming Windows
// does, one file name inside a directory, paths joined in UTF-16 and the
// long form past MAX_PATH.
#include "platform/win32/wide_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bcd::platform::win32 {
namespace {

// Accepted names are device names in any letter case. They may stand alone or be followed by an
// extension, a colon, or blanks before the extension; CONIN$ and CONOUT$ count, and COM and LPT
// take a digit, superscripts included. The refused names show the device name must be the whole
// part before the dot: COM0, COM10, longer, shorter or prefixed names are not devices.
TEST(DeviceName, AnyCaseAnyExtensionBlanksBeforeIt) {
  for (const wchar_t* name :
       {L"CON", L"con", L"Nul.txt", L"aux .log", L"PRN.a.b", L"COM1", L"com9.bin", L"LPT1",
        L"COM\u00B9", L"lpt\u00B3", L"CONIN$", L"conout$", L"CON:", L"NUL:stream"}) {
    EXPECT_TRUE(is_device_name(name)) << std::wstring(name).size();
  }
  for (const wchar_t* name : {L"", L"COM10", L"COM0", L"CONSOLE.txt", L"NULL", L"lpt", L"con_",
                              L"xCON", L"COM1x", L".con"}) {
    EXPECT_FALSE(is_device_name(name)) << std::wstring(name).size();
  }
}

// stored is the name Windows would keep after its own trimming, or nullopt when the piece must not
// become a file name at all.
struct ComponentCase {
  const char* name;
  // Built by shift_jis() or native(), whose tag selects how the bytes are converted; native bytes
  // here are UTF-8.
  Piece piece;
  std::optional<std::wstring> stored;  // none: refused
};

class SingleComponent : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(SingleComponent, IsTheNameWindowsStoresOrNone) {
  EXPECT_EQ(single_component(GetParam().piece), GetParam().stored);
}

// Trailing dots and blanks are trimmed before the device check, so "CON. " is refused, while a
// leading blank stays. Reserved characters, control characters and bytes that are not valid
// Shift_JIS refuse the piece, and a second byte 0x5C stays inside its character.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleComponent,
    ::testing::Values(ComponentCase{"Plain", shift_jis("one.txt"), L"one.txt"},
                      ComponentCase{"TrailingSpaceTrimmed", shift_jis("pack "), L"pack"},
                      ComponentCase{"TrailingDotsAndSpacesTrimmed", shift_jis("a.txt. . "),
                                    L"a.txt"},
                      ComponentCase{"LeadingSpaceKept", shift_jis(" a"), L" a"},
                      ComponentCase{"SecondByte5C", shift_jis("\x83\x5C"), L"\u30BD"},
                      ComponentCase{"NativeUtf8", native("g\xC3\xA4"), L"g\u00E4"},
                      ComponentCase{"Empty", shift_jis(""), std::nullopt},
                      ComponentCase{"Dot", shift_jis("."), std::nullopt},
                      ComponentCase{"DotDot", shift_jis(".."), std::nullopt},
                      ComponentCase{"DotsAndSpacesOnly", shift_jis(". . "), std::nullopt},
                      ComponentCase{"Backslash", shift_jis("a\\b"), std::nullopt},
                      ComponentCase{"Slash", shift_jis("a/b"), std::nullopt},
                      ComponentCase{"StreamColon", shift_jis("a:b"), std::nullopt},
                      ComponentCase{"Wildcard", shift_jis("wh?t"), std::nullopt},
                      ComponentCase{"Angle", shift_jis("a<b"), std::nullopt},
                      ComponentCase{"ControlCharacter", shift_jis("a\x01"), std::nullopt},
                      ComponentCase{"NotShiftJis", shift_jis("COM1\x81"), std::nullopt},
                      ComponentCase{"DeviceAfterTrimming", shift_jis("CON. "), std::nullopt},
                      ComponentCase{"DeviceWithExtension", shift_jis("nul.txt"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// dir is already wide and is joined as given. piece is split on either separator, its empty
// components are dropped, and each component is converted and checked on its own.
struct JoinCase {
  const char* name;
  std::wstring dir;
  Piece piece;
  std::optional<std::wstring> path;  // none: refused
};

class JoinedPath : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinedPath, ConvertsEachComponentOnItsOwn) {
  EXPECT_EQ(joined_path(GetParam().dir, GetParam().piece), GetParam().path);
}

// A device name refuses the whole path, whether it is the file or a folder. A yen sign in native
// text stays a character, so its ".." never becomes a step of its own. An empty dir makes the
// result start at the root.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinedPath,
    ::testing::Values(
        JoinCase{"Plain", L"..\\src", shift_jis("data.bcd"), L"..\\src\\data.bcd"},
        JoinCase{"Subdirectory", L"src", shift_jis("sub\\data.bcd"), L"src\\sub\\data.bcd"},
        JoinCase{"SlashSeparates", L"src", shift_jis("a/b"), L"src\\a\\b"},
        JoinCase{"EmptyComponentsDropped", L"src", shift_jis("\\\\a\\\\"), L"src\\a"},
        JoinCase{"EmptyDirectoryIsTheRoot", L"", shift_jis("x.bcd"), L"\\x.bcd"},
        JoinCase{"SecondByte5CIsNoSeparator", L"src", shift_jis("a\x83\\b"), L"src\\a\u30BDb"},
        JoinCase{"YenSignIsNoSeparator", L"src", native("\xC2\xA5..\xC2\xA5x.bcl"),
                 L"src\\\u00A5..\u00A5x.bcl"},
        JoinCase{"LeadByteBeforeADot", L"src", shift_jis("a\x83.bcd"), std::nullopt},
        JoinCase{"LeadByteAtTheEnd", L"src", shift_jis("a\x83"), std::nullopt},
        JoinCase{"ZeroByte", L"src", shift_jis(std::string_view("a\0b", 3)), std::nullopt},
        JoinCase{"Device", L"src", shift_jis("NUL"), std::nullopt},
        JoinCase{"DeviceWithExtension", L"src", shift_jis("con.bcd"), std::nullopt},
        JoinCase{"DeviceInADirectory", L"src", shift_jis("sub\\AUX.bcd"), std::nullopt},
        JoinCase{"DeviceAsADirectory", L"src", shift_jis("COM1\\x.bcd"), std::nullopt},
        JoinCase{"NativeDevice", L"src", native("con.bcl"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths short enough stay unchanged, relative or absolute, rooted or not.
TEST(SystemPath, ShortPathsStayAsTheyAre) {
  for (const wchar_t* path : {L"data\\x", L"..\\src\\data.bcl", L"\\x.bcd", L"C:\\a"}) {
    EXPECT_EQ(system_path(path), path);
  }
}

TEST(SystemPath, LongPathsTakeTheAbsoluteLongForm) {
  const std::wstring name(300, L'm');
  // The current directory is not known to the test, so only the prefix, the ending and the absence
  // of ".." steps are checked.
  std::wstring relative = system_path(L"data\\" + name);
  EXPECT_EQ(relative.substr(0, 4), L"\\\\?\\");
  EXPECT_TRUE(relative.ends_with(L"\\data\\" + name));
  EXPECT_EQ(relative.find(L"\\.."), std::wstring::npos);

  EXPECT_EQ(system_path(L"\\\\server\\share\\" + name), L"\\\\?\\UNC\\server\\share\\" + name);
  EXPECT_EQ(system_path(L"C:\\a\\..\\b\\" + name), L"\\\\?\\C:\\b\\" + name);
  EXPECT_EQ(system_path(L"\\\\?\\C:\\" + name), L"\\\\?\\C:\\" + name);
}

}  // namespace
}  // namespace bcd::platform::win32
