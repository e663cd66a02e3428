/*
 * Checks the DESHelper overloads without a format argument against those that take one. Files make
 * round trips inside the test's data folder, singly and by folder, and then each writing call gets
 * targets outside it. The steps build on each other, since later ones read what earlier ones
 * wrote: plain, enc/new/enc, out/plain, batch and back.
 */
#include <gtest/gtest.h>

#include "client/core/ciphers/des_helper.h"
#include "client/core/config/build_settings.h"
#include "client/core/crypto/crypto_test_util.h"
#include "client/core/files/safe_path.h"
#include "client/testing/client_test_env.h"

namespace TemplatePlugins::Utility {
namespace {

using Crypto::testing::TempDir;
using Crypto::testing::WriteBytes;
using Crypto::testing::ReadBytes;
using Crypto::testing::Bytes;

class DesHelperBuildSettingsTest : public hx::testing::ShellTest {};

TEST_F(DesHelperBuildSettingsTest, FileOperationsUseTheDeliveredTagAndWriteOnlyIntoTheDataFolder) {
  const FileCipherFormat delivered{hx::BuildSettings::Get().encryptedFileTag};
  const std::filesystem::path data = Data();
  WriteBytes(data / "plain", Bytes("tagged"));
  // Outputs may name folders that do not exist yet: they are made like every writer makes them.
  DESHelper::EncryptFile((data / "plain").string(), (data / "enc/new/enc").string(), "secret");
  // Reads back with the tag given explicitly, so the call above must have written the delivered
  // one.
  EXPECT_EQ(DESHelper::DecryptFile2Stream(data / "enc/new/enc", "secret", delivered), Bytes("tagged"));
  // Flipping the lowest bit gives a tag that differs from the delivered one whatever its value is.
  EXPECT_THROW(DESHelper::DecryptFile2Stream(data / "enc/new/enc", "secret", FileCipherFormat{delivered.tag ^ 1}),
               DESHelpException);
  DESHelper::DecryptFile2File((data / "enc/new/enc").string(), (data / "out/plain").string(), "secret");
  EXPECT_EQ(ReadBytes(data / "out/plain"), Bytes("tagged"));
  DESHelper::EncryptFiles((data / "out").string(), (data / "batch").string(), "secret");
  DESHelper::DecryptFiles((data / "batch").string(), (data / "back").string(), "secret");
  EXPECT_EQ(ReadBytes(data / "back/plain"), Bytes("tagged"));

  // A path outside the data folder is refused before anything is written.
  TempDir outside;
  // The second target begins with the data folder's own path and leaves it through "..", so a
  // plain prefix test on the text would let it pass.
  for (const std::string& target : {(outside.path() / "x").string(), (data / "../escape").string()}) {
    EXPECT_THROW(DESHelper::EncryptFile((data / "plain").string(), target, "secret"), hx::UnsafePathError) << target;
    EXPECT_THROW(DESHelper::DecryptFile2File((data / "enc/new/enc").string(), target, "secret"), hx::UnsafePathError);
    EXPECT_THROW(DESHelper::EncryptFiles((data / "out").string(), target, "secret"), hx::UnsafePathError);
    EXPECT_THROW(DESHelper::DecryptFiles((data / "batch").string(), target, "secret"), hx::UnsafePathError);
  }
  // The exceptions alone would not show that no file or folder had been made before them.
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
  EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "escape"));
}

}  // namespace
}  // namespace TemplatePlugins::Utility
