#include <gtest/gtest.h>

#include "client/core/config/build_settings.h"
#include "client/core/crypto/crypto_test_util.h"
#include "client/core/ciphers/des_helper.h"

namespace TemplatePlugins::Utility {
namespace {

using namespace Crypto::testing;

class DesHelperBuildSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hx::BuildSettings::ResetStatics();
    hx::BuildSettings::Load(std::filesystem::path(HX_SOURCE_DIR) / "src/client/testing/testdata/build_settings.json");
  }
  void TearDown() override { hx::BuildSettings::ResetStatics(); }
  TempDir dir_;
};

TEST_F(DesHelperBuildSettingsTest, FileOperationsUseTheDeliveredTag) {
  const FileCipherFormat delivered{hx::BuildSettings::Get().encryptedFileTag};
  WriteBytes(dir_ / "plain", Bytes("tagged"));
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "enc", "secret");
  EXPECT_EQ(DESHelper::DecryptFile2Stream(dir_ / "enc", "secret", delivered), Bytes("tagged"));
  EXPECT_THROW(DESHelper::DecryptFile2Stream(dir_ / "enc", "secret", FileCipherFormat{delivered.tag ^ 1}),
               DESHelpException);
  DESHelper::DecryptFile2File(dir_ / "enc", dir_ / "out", "secret");
  EXPECT_EQ(ReadBytes(dir_ / "out"), Bytes("tagged"));
}

}  // namespace
}  // namespace TemplatePlugins::Utility
