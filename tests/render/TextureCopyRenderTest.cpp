/*
 * Follows a texture's pixels on the CPU through their states: held after creation, freed once
 * drawn, brought back by pixels(), kept after an update, and packed after some frames unused. Each
 * test compares the bytes with the original picture, and most also check the drawn frame, so both
 * a wrong read-back and a wrong upload show.
 */
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace kv {
namespace {

// Left half red, right half green, with a blue top row: orientation and content both show.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
            // For 16 x 8, columns 0 to 7 are left. The top row is tested first below, so it is
            // blue across both halves.
            const bool top = y == 0, left = x < w / 2;
            p[0] = top ? 0 : left ? 255 : 0;
            p[1] = top ? 0 : left ? 0 : 255;
            p[2] = top ? 255 : 0;
            p[3] = 255;
        }
    return px;
}

GameObject* AddTexturedBox(const std::shared_ptr<Texture>& texture) {
    GameObject* go = GameObject::Create("Box");
    auto material = Material::Create(Color(1.0f));
    material->lit = false;
    material->texture = texture;
    go->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(4.0f)), material);
    return go;
}

TEST_F(RenderTest, ADrawnTextureFreesItsPixelsAndReadsThemBackExactly) {
    AddCamera({0, 0, -10});
    const std::vector<uint8_t> picture = Picture(16, 8);
    auto texture = Texture::Create(16, 8, picture.data());
    AddTexturedBox(texture);
    Draw();
    // A copy, because the next Draw() overwrites pixels_.
    const std::vector<uint8_t> first = pixels_;
    EXPECT_FALSE(texture->hasCpuCopy());
    EXPECT_EQ(texture->pixels(), picture);
    // Reading the pixels brought the copy back and left it in place.
    EXPECT_TRUE(texture->hasCpuCopy());
    Draw();
    EXPECT_EQ(pixels_, first);
    // Left of the picture red, right green.
    EXPECT_TRUE(SameColor(PixelAt(26, 32), Color(1, 0, 0, 1)));
    // Columns 26 and 38 are 6 pixels either side of the middle, well clear of the edge between the
    // halves.
    EXPECT_TRUE(SameColor(PixelAt(38, 32), Color(0, 1, 0, 1)));
}

TEST_F(RenderTest, AnUpdatedTextureKeepsItsPixelsAndShowsTheChange) {
    AddCamera({0, 0, -10});
    const std::vector<uint8_t> picture = Picture(16, 8);
    auto texture = Texture::Create(16, 8, picture.data());
    AddTexturedBox(texture);
    Draw();
    // The copy is already gone here, so the update has to work on a texture whose old pixels must
    // first be recovered; the comparison at the end shows that the right half is intact.
    ASSERT_FALSE(texture->hasCpuCopy());
    const std::vector<uint8_t> white(16 * 8 * 4, 255);
    texture->Update(0, 0, 8, 8, white.data());  // the left half turns white
    Draw();
    EXPECT_TRUE(texture->hasCpuCopy());
    EXPECT_TRUE(SameColor(PixelAt(26, 32), Color(1, 1, 1, 1)));
    EXPECT_TRUE(SameColor(PixelAt(38, 32), Color(0, 1, 0, 1)));
    std::vector<uint8_t> expected = picture;
    // The same 8 x 8 area in a picture 16 wide. Its top row turns from blue to white too, while
    // the right half keeps its blue row.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c) expected[static_cast<size_t>((y * 16 + x) * 4 + c)] = 255;
    EXPECT_EQ(texture->pixels(), expected);
}

TEST_F(RenderTest, TexturesSurviveTheirContextClosingAndANewOneOpening) {
    AddCamera({0, 0, -10});
    const std::vector<uint8_t> picture = Picture(16, 8);
    auto texture = Texture::Create(16, 8, picture.data(), Texture::Filter::Tiled);
    AddTexturedBox(texture);
    Draw();
    ASSERT_FALSE(texture->hasCpuCopy());
    const std::vector<uint8_t> first = pixels_;

    CloseWindow();
    ASSERT_FALSE(GlContext::Ready());
    // The pixels must be back by the time the window has closed, since no context is left to read
    // them from.
    EXPECT_TRUE(texture->hasCpuCopy());
    EXPECT_EQ(texture->pixels(), picture);

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Draw();
    EXPECT_EQ(pixels_, first);
    // The new context got its own upload, after which the copy was freed again.
    EXPECT_FALSE(texture->hasCpuCopy());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A texture that waits unused (an icon of a page not open) is packed after a few frames and comes
// back exactly, read or drawn.
TEST_F(RenderTest, AnUnusedTextureIsPackedAndComesBackWhole) {
    AddCamera({0, 0, -10});
    std::vector<uint8_t> picture(32 * 16 * 4);
    // Each block of 64 bytes, half a row, has one grey level with full alpha. The 32 blocks run
    // from 0 to 31 * 7 = 217, which fits a byte, and no two are alike, so a misplaced block would
    // show.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i % 4 == 3) ? 255 : (i / 64) * 7);
    auto texture = Texture::Create(32, 16, picture.data());
    GameObject* box = GameObject::Create("Box");
    auto material = Material::Create(Color(1.0f));
    material->lit = false;
    material->texture = texture;
    box->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(4.0f)), material);
    // Inactive, so the frames below pass without drawing the texture.
    box->SetActive(false);
    // Stops at the first frame that finds it packed, and gives up after six.
    for (int frame = 0; frame < 6 && !texture->isPacked(); ++frame) Draw();
    ASSERT_TRUE(texture->isPacked());
    // Packed data does not count as a CPU copy; reading the pixels unpacks it.
    EXPECT_FALSE(texture->hasCpuCopy());
    EXPECT_EQ(texture->pixels(), picture);
    EXPECT_FALSE(texture->isPacked());
    for (int frame = 0; frame < 6 && !texture->isPacked(); ++frame) Draw();
    ASSERT_TRUE(texture->isPacked()) << "packed again after another wait";
    box->SetActive(true);
    Draw();
    EXPECT_FALSE(texture->isPacked());
    EXPECT_FALSE(texture->hasCpuCopy()) << "uploaded from the unpacked pixels, then freed";
    EXPECT_EQ(texture->pixels(), picture);
    // A texture that changes is never packed.
    auto live = Texture::Create(8, 8, nullptr);
    // The temporary vector lives until the end of this statement, so its data is valid throughout
    // the call.
    live->Update(0, 0, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 200).data());
    // Runs all six frames with no early stop, as long as the wait allowed for packing above.
    for (int frame = 0; frame < 6; ++frame) Draw();
    EXPECT_FALSE(live->isPacked());
    EXPECT_EQ(live->pixels(), std::vector<uint8_t>(8 * 8 * 4, 200));
}

}  // namespace
}  // namespace kv
