// What Windows itself makes of the resources: the manifest this test program carries with
// the calculator's window, and the program file's version resource, read with the
// system's own calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsReadsResources, TheManifestMakesTheProcessDpiAware)
{
    EXPECT_TRUE(IsProcessDPIAware());
}

// Windows loads the common controls a manifest names from its side-by-side store, by
// their assembly's name and version, and any other program's from the system folder.
TEST(WindowsReadsResources, TheManifestBindsCommonControlsVersion6)
{
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH]{};
    ASSERT_GT(GetModuleFileNameW(controls, path, MAX_PATH), 0u);
    std::wstring file(path);
    for (wchar_t& c : file)
        c = static_cast<wchar_t>(towlower(c));
    EXPECT_NE(file.find(L"\\winsxs\\"), std::wstring::npos) << std::string(file.begin(), file.end());
    EXPECT_NE(file.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << std::string(file.begin(), file.end());
    FreeLibrary(controls);
}

std::wstring StringValue(const std::string& block, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904b0\\" + std::wstring(name);
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(WindowsReadsResources, TheProgramFileCarriesItsVersion)
{
    const std::wstring program(TALLYCALC_PROGRAM, TALLYCALC_PROGRAM + sizeof TALLYCALC_PROGRAM - 1);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << TALLYCALC_PROGRAM;
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info->dwFileVersionMS, MAKELONG(VERSION_MINOR, VERSION_MAJOR));
    EXPECT_EQ(info->dwProductVersionMS, MAKELONG(VERSION_MINOR, VERSION_MAJOR));
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(StringValue(block, L"ProductName"), L"tallycalc");
    EXPECT_EQ(StringValue(block, L"OriginalFilename"), L"tallycalc.exe");
    EXPECT_EQ(StringValue(block, L"FileDescription"), L"tallycalc desktop calculator");
    EXPECT_EQ(StringValue(block, L"ProductVersion"), std::wstring(VERSION_TEXT, VERSION_TEXT + sizeof VERSION_TEXT - 1));
    EXPECT_EQ(StringValue(block, L"CompanyName"), L"(none)");
}

}
