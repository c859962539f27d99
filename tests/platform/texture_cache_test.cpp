/*
 * Runs the texture cache on a recording device whose textures can be counted and read back. A
 * handle asks for a file by name and is bound to a record that other handles may share; the file
 * may be read on a loader thread, and the texture is made only when first asked for. A released
 * record can still be found by name until another load takes it over. The fixture's tests run once
 * per loader mode, while the last test puts many handles on the threaded loader. Records and
 * loader mode are global, so set-up clears the records and tear-down joins the threads before
 * releasing the framework.
 */
#include "platform/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/bmp_writer.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/bmp_reader.h"
#include "platform/draw.h"
#include "platform/framework.h"

namespace {

using datagen::kColourKey;
using datagen::Picture;

class TextureCacheTest : public ::testing::TestWithParam<TextureLoaderMode> {
 protected:
  void SetUp() override {
    Framework.Release(true);
    DestroyTextureRecords();
    auto device = std::make_unique<host::RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    SetTextureLoaderMode(GetParam());
    // A folder of this test's own: ctest runs the tests as parallel processes.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, which would make a nested folder:
    // ImagesArePaddedSquares/Threads becomes ImagesArePaddedSquares_Threads.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder = "data\\" + name + "\\";
    std::filesystem::create_directories("data/" + name);
    // Keyed corner pixel, so the colour key in force can be read back.
    Picture p(100, 60, 0xFF204060u);
    p.At(0, 0) = kColourKey;
    ASSERT_TRUE(datagen::WriteBmpFile(Path("a"), datagen::EncodeBmp24(p)));
    ASSERT_TRUE(datagen::WriteBmpFile(Path("b"), datagen::EncodeBmp24(Picture(64, 64))));
    // It begins with the BMP mark but ends long before a full header, so the file opens and reads
    // yet gives no image.
    ASSERT_TRUE(datagen::WriteBmpFile(Path("broken"), {'B', 'M', 1, 2, 3}));
  }
  void TearDown() override {
    Framework.JoinLoaderThreads();
    Framework.Release(true);
    // The mode is global and would otherwise carry over to later tests in the same process.
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }

  // GetTexture waits for the load and makes the texture if need be. The starting value differs
  // from the 0 of a keyed pixel, so a failed read cannot pass for transparency.
  uint32_t TopLeftTexel(TextureHandle& h) {
    uint32_t texel = 0xDEADBEEF;
    EXPECT_TRUE(rec->ReadPixels(h.GetTexture(), 0, 0, 1, 1, &texel));
    return texel;
  }

  std::string Path(const char* file) const { return folder + file; }

  host::RecordingDevice* rec = nullptr;
  std::string folder;
};

TEST_P(TextureCacheTest, HandlesShareOneRecordAndTheFirstColourKey) {
  TextureHandle first, second;
  // The result tells whether the name was already in the cache, so a first request gives false
  // even when the loader is synchronous.
  EXPECT_FALSE(LoadTextureAsync(first, Path("a").c_str(), kColourKey));
  first.WaitUntilLoaded();
  EXPECT_TRUE(LoadTextureAsync(second, Path("a").c_str(), 0));
  EXPECT_EQ(first.GetTexture(), second.GetTexture());
  EXPECT_NE(first.GetTexture(), host::kNoTexture);
  EXPECT_EQ(TopLeftTexel(second), 0u) << "the first request's key stays";
  EXPECT_EQ(TextureFilesRead(), 1);
  // The same name again reads nothing; a name differing in case is another file.
  EXPECT_TRUE(LoadTextureAsync(first, Path("a").c_str(), 0));
  EXPECT_EQ(TextureFilesRead(), 1);
  EXPECT_FALSE(LoadTextureAsync(first, Path("A").c_str(), 0));
  first.WaitUntilLoaded();
  EXPECT_FALSE(first.HasRecord());
  // The failed attempt counts as a read too, and asking for it has made the handle let go of its
  // earlier record.
  EXPECT_EQ(TextureFilesRead(), 2);
}

TEST_P(TextureCacheTest, ImagesArePaddedSquares) {
  TextureHandle a, b;
  LoadTextureAsync(a, Path("a").c_str(), kColourKey);
  LoadTextureAsync(b, Path("b").c_str(), 0);
  const TextureView va = ResolveTexture(a), vb = ResolveTexture(b);
  // The side is the next power of two that holds the longer edge: 100x60 needs 128, while 64x64
  // already fits and stays.
  EXPECT_EQ(va.width, 128);
  EXPECT_EQ(va.height, 128);
  EXPECT_EQ(vb.width, 64);
  EXPECT_FALSE(va.is_render_target);
  int w = 0, h = 0;
  ASSERT_TRUE(rec->TextureSize(va.texture, &w, &h));
  EXPECT_EQ(w, 128);
  uint32_t texel = 0;
  // The last pixel of the image is still at (99, 59), so the padding lies to the right and below
  // and sprite coordinates need no shift.
  ASSERT_TRUE(rec->ReadPixels(va.texture, 99, 59, 1, 1, &texel));
  EXPECT_EQ(texel, 0xFF204060u);
}

// A picture loaded but never drawn stays its file and costs the device
// nothing; drawn, it is decoded in bands, which must join up exactly.
TEST_P(TextureCacheTest, PicturesBecomeTexturesWhenFirstUsedAndEveryBandLandsInPlace) {
  Picture p(300, 260);  // a 512 square: several bands
  // Each colour spells out its own position, y in the low 12 bits and x above them, so a band that
  // lands a row off or is swapped with another cannot match.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.At(x, y) = 0xFF000000u | x << 12 | y;
  p.At(5, 200) = kColourKey;
  const std::vector<uint8_t> file = datagen::EncodeBmp24(p);
  ASSERT_TRUE(datagen::WriteBmpFile(Path("large"), file));
  TextureHandle large, never_drawn;
  LoadTextureAsync(large, Path("large").c_str(), kColourKey);
  LoadTextureAsync(never_drawn, Path("b").c_str(), 0);
  // Asked without a wait before it, so the answer must be right even if a thread has only just
  // started on the file.
  EXPECT_TRUE(large.HasRecord());
  EXPECT_TRUE(never_drawn.HasRecord());
  EXPECT_EQ(rec->LiveTextureCount(), 0);

  const TextureView view = ResolveTexture(large);
  EXPECT_EQ(rec->LiveTextureCount(), 1);
  ASSERT_EQ(view.width, 512);
  PaddedBmp padded;
  // The reference is the same file decoded in a single pass, against which the banded texture is
  // compared texel by texel, padding included.
  ASSERT_TRUE(PadBmpImage(file, padded));
  std::vector<uint32_t> want, got(512 * 512);
  ASSERT_TRUE(DecodeBmpImage(padded, kColourKey, want));
  ASSERT_TRUE(rec->ReadPixels(view.texture, 0, 0, 512, 512, got.data()));
  EXPECT_EQ(got, want);
  // The row stride is the padded width, not the picture's 300: row 200, column 5 is index 102405.
  EXPECT_EQ(got[200 * 512 + 5], 0u);
}

TEST_P(TextureCacheTest, UnreadableFilesLeaveTheHandleLoadedWithoutATexture) {
  for (const std::string& name : {Path("missing"), Path("broken")}) {
    SCOPED_TRACE(name);
    TextureHandle h;
    EXPECT_FALSE(LoadTextureAsync(h, name.c_str(), kColourKey));
    h.WaitUntilLoaded();
    // Loaded means the attempt is over, not that it worked; otherwise a wait on a missing file
    // would never end.
    EXPECT_TRUE(h.IsLoaded());
    EXPECT_FALSE(h.HasRecord());
    EXPECT_EQ(h.GetTexture(), host::kNoTexture);
    EXPECT_FALSE(DrawSpriteRect(h, 0, 0, 0, 16, 16, 0, 0));
  }
  // A failed load must not leave a record behind, or bad names would pile up in the cache.
  EXPECT_EQ(TextureRecordCount(), 0);
}

TEST_P(TextureCacheTest, ImagesBeyondTheDevicesTextureLimitAreUnreadable) {
  rec->SetMaxTextureSize(64);
  TextureHandle padded_too_big, fits;
  LoadTextureAsync(padded_too_big, Path("a").c_str(), 0);  // 100x60 needs 128x128
  LoadTextureAsync(fits, Path("b").c_str(), 0);            // 64x64
  // The texture is asked for first because that waits for the loader. The second image, exactly at
  // the limit of 64, must still be accepted.
  EXPECT_EQ(padded_too_big.GetTexture(), host::kNoTexture);
  EXPECT_FALSE(padded_too_big.HasRecord());
  EXPECT_NE(fits.GetTexture(), host::kNoTexture);
}

TEST_P(TextureCacheTest, ReleasedImageComesBackFromTheCacheUntilItsRecordIsReused) {
  TextureHandle h;
  LoadTextureAsync(h, Path("a").c_str(), kColourKey);
  const host::TextureId a = h.GetTexture();
  EXPECT_TRUE(h.Release());
  EXPECT_FALSE(h.HasRecord());
  EXPECT_TRUE(LoadTextureAsync(h, Path("a").c_str(), 0));
  // The same texture id and an unchanged read count show that releasing the handle kept both the
  // record and its texture.
  EXPECT_EQ(h.GetTexture(), a);
  EXPECT_EQ(TextureFilesRead(), 1);

  // Letting "a" go and loading "b" reuses the free record; "a" is read again.
  h.Release();
  TextureHandle other;
  EXPECT_FALSE(LoadTextureAsync(other, Path("b").c_str(), 0));
  other.GetTexture();
  EXPECT_EQ(TextureRecordCount(), 1);
  EXPECT_FALSE(LoadTextureAsync(h, Path("a").c_str(), kColourKey));
  h.GetTexture();
  // The reads are a, b and a again. The last needs a second record, since other still holds the
  // one that a had first.
  EXPECT_EQ(TextureFilesRead(), 3);
  EXPECT_EQ(TextureRecordCount(), 2);
  // The reused record's old texture was freed, not leaked.
  EXPECT_EQ(rec->LiveTextureCount(), 2);
}

TEST_P(TextureCacheTest, RenderTargetsAreNeverFoundByName) {
  TextureHandle target, image;
  ASSERT_TRUE(CreateRenderTargetTexture(target));
  const TextureView v = ResolveTexture(target);
  EXPECT_TRUE(v.is_render_target);
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 480);
  // The target is taken off the device again further down, before its texture is made anew.
  EXPECT_TRUE(SetRenderTargetTexture(&target));
  EXPECT_EQ(RenderWidth(), 640);
  SetRenderTargetTexture(nullptr);
  EXPECT_FALSE(LoadTextureAsync(image, "", 0));
  image.WaitUntilLoaded();
  EXPECT_FALSE(image.HasRecord());
  // Making it again lets the old record go and reuses it.
  ASSERT_TRUE(CreateRenderTargetTexture(target));
  EXPECT_EQ(TextureRecordCount(), 1);
}

TEST_P(TextureCacheTest, DestroyedRecordsLeaveHandlesEmpty) {
  TextureHandle h;
  LoadTextureAsync(h, Path("a").c_str(), kColourKey);
  h.WaitUntilLoaded();
  Framework.Release(true);
  EXPECT_EQ(TextureRecordCount(), 0);
  ASSERT_TRUE(Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(), nullptr));
  TextureHandle fresh;
  // The new load can take the very place that the old handle's record had, so a handle that went
  // by position alone would now show this picture.
  LoadTextureAsync(fresh, Path("b").c_str(), 0);
  fresh.WaitUntilLoaded();
  EXPECT_FALSE(h.HasRecord()) << "a handle of the old cache must not see the new one";
  // Letting go of a stale handle succeeds but must not touch the new record, which the next line
  // checks.
  EXPECT_TRUE(h.Release());
  EXPECT_TRUE(fresh.HasRecord());
}

INSTANTIATE_TEST_SUITE_P(Loader, TextureCacheTest,
                         ::testing::Values(TextureLoaderMode::Threads,
                                           TextureLoaderMode::Synchronous),
                         [](const auto& info) {
                           // This becomes the end of the test's name and so of its folder, which
                           // keeps the two modes apart when they run in parallel.
                           return info.param == TextureLoaderMode::Threads ? "Threads"
                                                                           : "Synchronous";
                         });

// The game starts many loads at once and then draws: each draw waits for its
// own image while the loader threads finish one by one.
TEST(TextureLoaderThreads, GameWaitsForEachImageWhileThreadsFinish) {
  Framework.Release(true);
  ASSERT_TRUE(Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(), nullptr));
  SetTextureLoaderMode(TextureLoaderMode::Threads);
  std::filesystem::create_directories("data/LoaderThreads");
  constexpr int kFiles = 12;
  for (int i = 0; i < kFiles; ++i) {
    // The colour carries the file's number, so one texel tells which file a handle got. Widths run
    // from 16 to 115, which gives padded squares of 32, 64 and 128.
    Picture p(16 + i * 9, 20, 0xFF000000u | static_cast<uint32_t>(i));
    ASSERT_TRUE(datagen::WriteBmpFile("data\\LoaderThreads\\" + std::to_string(i), datagen::EncodeBmp24(p)));
  }
  // Three handles per file: the later ones either share the record or start
  // their own thread, depending on timing; every one must end with the image.
  std::vector<std::unique_ptr<TextureHandle>> handles;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kFiles; ++i) {
      // Each handle has its own allocation, so its address stays the same when the vector grows
      // while a loader thread may still be filling it in.
      handles.push_back(std::make_unique<TextureHandle>());
      LoadTextureAsync(*handles.back(), ("data\\LoaderThreads\\" + std::to_string(i)).c_str(), 0);
    }
  }
  for (size_t k = 0; k < handles.size(); ++k) {
    const int i = static_cast<int>(k % kFiles);
    const TextureView v = ResolveTexture(*handles[k]);
    ASSERT_NE(v.texture, host::kNoTexture) << k;
    uint32_t texel = 0;
    ASSERT_TRUE(Framework.Device()->ReadPixels(v.texture, 0, 0, 1, 1, &texel));
    EXPECT_EQ(texel, 0xFF000000u | static_cast<uint32_t>(i)) << k;
  }
  // Letting go and asking again while other threads still register and reuse
  // free records: a record bound twice would show another file's picture.
  std::vector<int> want(handles.size());
  for (size_t k = 0; k < handles.size(); ++k) want[k] = static_cast<int>(k % kFiles);
  for (int round = 1; round <= 6; ++round) {
    // The stride goes 2, 3, 1 and repeats, so each round lets go of a different set of handles.
    for (size_t k = 0; k < handles.size(); k += 1 + round % 3) {
      // 7 shares no factor with 12, so neighbouring handles ask for different files. In round 1,
      // handle 2 gets (14 + 5) % 12 = 7.
      want[k] = static_cast<int>((k * 7 + round * 5) % kFiles);
      // Odd rounds release first; even rounds load over a bound handle, so the load itself has to
      // let the old record go.
      if (round % 2) handles[k]->Release();
      LoadTextureAsync(*handles[k], ("data\\LoaderThreads\\" + std::to_string(want[k])).c_str(), 0);
    }
    // Only every second handle is waited for, which leaves other loads running into the next
    // round, where they meet new requests.
    for (size_t k = 0; k < handles.size(); k += 2) {
      uint32_t texel = 0;
      ASSERT_TRUE(Framework.Device()->ReadPixels(handles[k]->GetTexture(), 0, 0, 1, 1, &texel));
      EXPECT_EQ(texel, 0xFF000000u | static_cast<uint32_t>(want[k])) << round << " " << k;
    }
    Framework.CloseFinishedLoaderThreads();
  }
  // This covers the odd handles too, which the rounds above never checked.
  for (size_t k = 0; k < handles.size(); ++k) {
    uint32_t texel = 0;
    ASSERT_TRUE(Framework.Device()->ReadPixels(handles[k]->GetTexture(), 0, 0, 1, 1, &texel));
    EXPECT_EQ(texel, 0xFF000000u | static_cast<uint32_t>(want[k])) << k;
  }
  // The order matters: threads may still write to handles, so they are joined first, and the
  // handles go before the records and device they refer to.
  Framework.JoinLoaderThreads();
  handles.clear();
  Framework.Release(true);
}

}  // namespace
