// The drawn test creatives. Everything is queued into the GUI pass at depths below every other
// GUI item, so the ads cover the game, its UI and its fader.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "adsdk/AdSlot.h"
#include "adsdk/BannerView.h"
#include "adsdk/TestNetwork.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace adsdk {

namespace {
// A lower depth covers a higher one, and the layers of a creative subtract up to 5 more. The gap
// of a million keeps a full-screen ad above all layers of a banner.
constexpr int kBannerDepth = -2000000;
constexpr int kFullScreenDepth = -3000000;

const engine::Color kInk{0.13f, 0.14f, 0.22f, 1};
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBadge{0.98f, 0.62f, 0.1f, 1};

void box(engine::World& w, engine::Rect r, engine::Color c, int depth) {
  engine::Gui::drawTexture(w, r, nullptr, c, depth);
}

/// A frame of thickness t around r (drawn as four strips).
void frameRect(engine::World& w, engine::Rect r, float t, engine::Color c, int depth) {
  // The strips lie inside r and overlap at the corners, which stays unseen while callers pass
  // opaque colours.
  box(w, {r.x, r.y, r.w, t}, c, depth);
  box(w, {r.x, r.y + r.h - t, r.w, t}, c, depth);
  box(w, {r.x, r.y, t, r.h}, c, depth);
  box(w, {r.x + r.w - t, r.y, t, r.h}, c, depth);
}

// Takes d off each side, so width and height shrink by 2d; d must stay under half the shorter
// side.
engine::Rect inset(engine::Rect r, float d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }
}  // namespace

// Returns the texture for a text at a size, rendering it on first use and caching it under that
// pair. The cache keeps ownership, so the pointer holds until labels_ is cleared. A failed
// rendering, or a call without a rasterizer, is cached as null and not tried again while the entry
// lasts.
engine::Texture* TestNetwork::label(engine::TextRasterizer* r, const std::string& text, int pixelSize) {
  if (!font || text.empty() || pixelSize <= 0) return nullptr;
  // Cached labels belong to one font, so a change of font empties the cache.
  if (labelsFont_ != font.get()) {
    labels_.clear();
    labelsFont_ = font.get();
  }
  auto key = std::make_pair(text, pixelSize);
  auto it = labels_.find(key);
  if (it != labels_.end()) return it->second.get();
  engine::AssetRef<engine::Texture> tex;
  if (r) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string err;
    // The buffer must hold 4 bytes a pixel: a 10 by 4 label needs 160, and another size counts as
    // a failure.
    if (r->render(*font, pixelSize, text, w, h, px, err) && w > 0 && h > 0 &&
        px.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
      tex = engine::Texture::create(w, h, engine::FilterMode::Bilinear);
      tex->upload(px.data());
    }
  }
  // Clears before inserting so the new label survives; the map thus peaks at 257 entries.
  if (labels_.size() > 256) labels_.clear();  // countdown texts change every second
  labels_[key] = tex;
  return tex.get();
}

void TestNetwork::drawLabel(engine::World& world, const std::string& text, engine::Rect box, int pixelSize,
                            engine::Color color, int depth) {
  engine::Texture* t = label(world.platform() ? world.platform()->textRasterizer() : nullptr, text, pixelSize);
  if (!t) return;
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  if (w > box.w) {  // too long: shrink to fit
    // Height first, as it needs the old width: a 300 by 40 label in a box 150 wide becomes 150 by
    // 20.
    h *= box.w / w;
    w = box.w;
  }
  engine::Rect r{box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
  // The GUI queue holds shared textures: find ours again by its key.
  auto it = labels_.find(std::make_pair(text, pixelSize));
  // The lookup cannot miss, because label() has just returned this entry's non-null texture.
  engine::Gui::drawTexture(world, r, it->second, color, depth);
}

void TestNetwork::draw(engine::World& world, engine::Vec2 screen) {
  // Banners under any full-screen ad.
  for (const BannerView* b : bannersOnScreen()) {
    // press() hit-tests with this same function, so the picture and the touch area agree.
    engine::Rect r = bannerRect(b->size(), b->position(), screen);
    int d = kBannerDepth;
    box(world, r, kInk, d);
    engine::Rect in = inset(r, std::max(2.0f, r.h * 0.05f));
    box(world, in, engine::Color{1.0f, 0.95f, 0.7f, 1}, d - 1);
    // The "Ad" badge that marks it as an advertisement.
    float bs = in.h * 0.7f;
    engine::Rect badge{in.x + in.h * 0.15f, in.y + (in.h - bs) * 0.5f, bs * 1.3f, bs};
    box(world, badge, kBadge, d - 2);
    drawLabel(world, "Ad", badge, static_cast<int>(bs * 0.6f), kWhite, d - 3);
    // Leaves 0.2 of the inner height free on both sides: with in.h at 50, the text starts 10 after
    // the badge and ends 10 before the right edge.
    engine::Rect text{badge.x + badge.w + in.h * 0.2f, in.y, in.x + in.w - (badge.x + badge.w + in.h * 0.4f), in.h};
    drawLabel(world, "Test banner  \xC2\xB7  " + b->unitId(), text, static_cast<int>(in.h * 0.42f), kInk, d - 3);
  }

  if (!onScreen_ || !onScreen_->ad) return;
  const detail::AdSlot& s = *onScreen_;
  const bool rewarded = s.format == AdFormat::Rewarded;
  const double shown = now_ - s.shownAt;
  int d = kFullScreenDepth;
  engine::Rect all{0, 0, screen.x, screen.y};
  engine::Color back = rewarded ? engine::Color{0.29f, 0.16f, 0.45f, 1} : engine::Color{0.09f, 0.27f, 0.45f, 1};
  box(world, all, back, d);
  // Sizing by the shorter side keeps text and badge in proportion in portrait and landscape.
  float unit = std::min(screen.x, screen.y);

  // The creative: a card with a title and the ad unit.
  engine::Rect card{screen.x * 0.18f, screen.y * 0.2f, screen.x * 0.64f, screen.y * 0.55f};
  box(world, card, kWhite, d - 1);
  frameRect(world, card, unit * 0.012f, kBadge, d - 2);
  engine::Rect badge{card.x + unit * 0.03f, card.y + card.h - unit * 0.11f, unit * 0.13f, unit * 0.08f};
  box(world, badge, kBadge, d - 2);
  drawLabel(world, "Ad", badge, static_cast<int>(unit * 0.05f), kWhite, d - 3);
  engine::Rect title{card.x, card.y + card.h * 0.52f, card.w, card.h * 0.2f};
  drawLabel(world, rewarded ? "Test rewarded ad" : "Test interstitial", title, static_cast<int>(unit * 0.08f), kInk,
            d - 3);
  engine::Rect unitBox{card.x, card.y + card.h * 0.36f, card.w, card.h * 0.12f};
  drawLabel(world, s.unitId, unitBox, static_cast<int>(unit * 0.04f), engine::Color{0.35f, 0.37f, 0.45f, 1}, d - 3);

  if (rewarded) {
    // The countdown bar fills towards the reward.
    float t = rewardedLength > 0 ? static_cast<float>(std::clamp(shown / rewardedLength, 0.0, 1.0)) : 1.0f;
    engine::Rect bar{card.x + card.w * 0.1f, card.y + card.h * 0.12f, card.w * 0.8f, card.h * 0.1f};
    box(world, bar, engine::Color{0.85f, 0.86f, 0.9f, 1}, d - 2);
    // t is the share watched: 2 s of 5 fills 0.4 of the bar, and a length of 0 or less counts as
    // full.
    box(world, {bar.x, bar.y, bar.w * t, bar.h}, engine::Color{0.25f, 0.75f, 0.35f, 1}, d - 3);
    char text[64];
    if (s.rewardEarned) {
      std::snprintf(text, sizeof text, "Reward earned!");
    } else {
      // Rounds up, so 1.2 s into a 5 s ad the 3.8 s left read as 4.
      int left = static_cast<int>(std::ceil(rewardedLength - shown));
      std::snprintf(text, sizeof text, "Reward in %d s", std::max(left, 0));
    }
    engine::Rect line{card.x, card.y + card.h * 0.22f, card.w, card.h * 0.13f};
    drawLabel(world, text, line, static_cast<int>(unit * 0.05f), kInk, d - 3);
  }

  // The close control, or the wait before it.
  engine::Rect close = closeRect(screen);
  if (closeAvailable()) {
    box(world, close, kWhite, d - 4);
    frameRect(world, close, close.w * 0.08f, kInk, d - 5);
    drawLabel(world, "X", close, static_cast<int>(close.h * 0.6f), kInk, d - 5);
  } else {
    // Rounded up with a floor of 1: 1 s into a 2.5 s delay leaves 1.5 and shows 2, and the wait
    // never reads 0.
    double wait = (rewarded ? rewardedCloseDelay : interstitialCloseDelay) - shown;
    char text[32];
    std::snprintf(text, sizeof text, "%d", std::max(1, static_cast<int>(std::ceil(wait))));
    box(world, close, engine::Color{1, 1, 1, 0.25f}, d - 4);
    drawLabel(world, text, close, static_cast<int>(close.h * 0.5f), kWhite, d - 5);
  }
}

}  // namespace adsdk
