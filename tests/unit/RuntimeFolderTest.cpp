// Where Qt keeps the session's files when the session names no folder for them: the one it would
// fall back to, given to it so that it does not warn, but only when that folder is safe.
#include "vcl/qt/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class RuntimeFolder : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* set = std::getenv("XDG_RUNTIME_DIR"))
            saved = set;
        ::unsetenv("XDG_RUNTIME_DIR");
        char pattern[] = "/tmp/runtime-folder-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(base);
        if (saved)
            ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::string Given() const
    {
        const char* set = std::getenv("XDG_RUNTIME_DIR");
        return set ? set : "";
    }

    std::optional<std::string> saved;
    std::string base;
};

TEST_F(RuntimeFolder, UnsetItIsGivenAFolderOfTheUsersOwnThatNoOneElseCanEnter)
{
    vcl::qt::ProvideRuntimeFolder(base);
    const std::string given = Given();
    ASSERT_EQ(given.rfind(base + "/runtime-", 0), 0u) << given;
    struct stat status{};
    ASSERT_EQ(::lstat(given.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolder, AFolderThatOthersCanEnterOrALinkIsNotGiven)
{
    vcl::qt::ProvideRuntimeFolder(base);
    const std::string folder = Given();
    ASSERT_FALSE(folder.empty());
    ::unsetenv("XDG_RUNTIME_DIR");
    ::chmod(folder.c_str(), 0755);
    vcl::qt::ProvideRuntimeFolder(base);
    EXPECT_EQ(Given(), "") << "a folder others can read";
    ::rmdir(folder.c_str());
    ASSERT_EQ(::symlink(base.c_str(), folder.c_str()), 0);
    vcl::qt::ProvideRuntimeFolder(base);
    EXPECT_EQ(Given(), "") << "a link";
}

TEST_F(RuntimeFolder, ASetFolderIsLeftAsTheSessionSetIt)
{
    ::setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    vcl::qt::ProvideRuntimeFolder(base);
    EXPECT_EQ(Given(), "/run/user/4242");
}

}  // namespace
