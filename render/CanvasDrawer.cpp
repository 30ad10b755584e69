/*
 * Draws the canvas interface into a quad batch from back to front, anew on every call. Draw sorts
 * the canvases, walks their objects and hands them to DrawObject, which lays down focus glow,
 * image, text and caret in that order; the keyboard's focus ring follows last. Rectangles come in
 * canvas units with y up and pass through ToWindow into pixels with y down, while radii and
 * paddings are multiplied by the layout's scale. mFocus, set through SetFocus, picks the input
 * field that gets glow and caret, and mTexts collects where the texts of the latest Draw landed.
 */
#include "render/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UIRect.h"
#include "render/QuadBatch.h"
#include "render/TextAtlas.h"

namespace render {
namespace {

// Image and text colours pass through the palette here; the fixed colours of shadows, rims,
// outlines and rings do not.
glm::vec4 ToVec(const eng::Color& pColor) {
    const eng::Color c = eng::Palette::Shown(pColor);
    return {c.R, c.G, c.B, c.A};
}

// Alpha stays as it is, so a darkened colour covers as much as the original.
glm::vec4 Shade(const glm::vec4& c, float pFactor) { return {glm::vec3(c) * pFactor, c.a}; }

// A canvas rectangle in window pixels: centre and size (y down).
struct Box {
    glm::vec2 Centre;
    glm::vec2 Size;
};

// The y axis flips between the two spaces, so the canvas top edge, Y + Height, becomes the smaller
// window y.
Box ToWindow(const eng::Rect& r, const CanvasLayout& pLayout) {
    const glm::vec2 a = pLayout.ToWindow({r.X, r.Y + r.Height});  // top left
    const glm::vec2 b = pLayout.ToWindow({r.X + r.Width, r.Y});   // bottom right
    return {(a + b) * 0.5f, glm::abs(b - a)};
}

// The part of a filled image that shows.
eng::Rect FilledPart(const eng::Rect& r, eng::FillOrigin pOrigin, float pAmount) {
    // Left and Bottom keep the origin and cut only the extent. Right and Top must also move the
    // origin, after the extent is set: X 100, Width 200 at amount 0.25 from the right gives Width
    // 50 and X 250.
    eng::Rect out = r;
    const float a = std::clamp(pAmount, 0.0f, 1.0f);
    switch (pOrigin) {
        case eng::FillOrigin::Left: out.Width = r.Width * a; break;
        case eng::FillOrigin::Right:
            out.Width = r.Width * a;
            out.X = r.X + r.Width - out.Width;
            break;
        case eng::FillOrigin::Bottom: out.Height = r.Height * a; break;
        case eng::FillOrigin::Top:
            out.Height = r.Height * a;
            out.Y = r.Y + r.Height - out.Height;
            break;
    }
    return out;
}

TextAlign Horizontal(eng::TextAlignment a) {
    switch (a) {
        case eng::TextAlignment::UpperLeft:
        case eng::TextAlignment::MiddleLeft:
        case eng::TextAlignment::LowerLeft: return TextAlign::Left;
        case eng::TextAlignment::UpperRight:
        case eng::TextAlignment::MiddleRight:
        case eng::TextAlignment::LowerRight: return TextAlign::Right;
        default: return TextAlign::Centre;
    }
}

int Vertical(eng::TextAlignment a) {  // -1 top, 0 middle, 1 bottom
    switch (a) {
        case eng::TextAlignment::UpperLeft:
        case eng::TextAlignment::UpperCenter:
        case eng::TextAlignment::UpperRight: return -1;
        case eng::TextAlignment::LowerLeft:
        case eng::TextAlignment::LowerCenter:
        case eng::TextAlignment::LowerRight: return 1;
        default: return 0;
    }
}

// Worked out afresh from the event system's pointer, which is compared in the same canvas space as
// the rectangle. A button that is not interactable never looks pressed.
bool IsPressed(const eng::Button& pButton, const eng::Rect& pRect) {
    return pButton.IsInteractable() && eng::EventSystem::IsPointerDown() &&
           pRect.Contains(eng::EventSystem::PointerPosition());
}

// Looks one level up only: a label must be a direct child of the object that holds both the button
// and its rectangle.
bool ParentPressed(eng::GameObject& pObject) {
    eng::Transform* parent = pObject.GetTransform().GetParent();
    if (!parent) return false;
    auto* button = parent->GetGameObject().GetComponent<eng::Button>();
    auto* rect = parent->GetGameObject().GetComponent<eng::UIRect>();
    return button && rect && IsPressed(*button, rect->GetWorldRect());
}

// A frame of pThickness pixels around a window box, drawn as its four sides.
void Frame(QuadBatch& pQuads, const Box& pBox, float pThickness, const glm::vec4& pColor) {
    // The sides lie wholly outside the box, and only the horizontal ones reach over the corners,
    // so a translucent colour is not blended twice there. A 100 by 40 box with thickness 4 gets
    // two 108 by 4 strips centred 22 above and below its centre, and two 4 by 40 strips centred 52
    // to its sides.
    const glm::vec2 half = pBox.Size * 0.5f + glm::vec2(pThickness * 0.5f);
    const glm::vec2 across(pBox.Size.x + 2.0f * pThickness, pThickness);
    const glm::vec2 down(pThickness, pBox.Size.y);
    pQuads.Rect(pBox.Centre - glm::vec2(0, half.y), across, pColor, 0.0f);
    pQuads.Rect(pBox.Centre + glm::vec2(0, half.y), across, pColor, 0.0f);
    pQuads.Rect(pBox.Centre - glm::vec2(half.x, 0), down, pColor, 0.0f);
    pQuads.Rect(pBox.Centre + glm::vec2(half.x, 0), down, pColor, 0.0f);
}

// The keyboard's focus: a bright band between two dark ones, so it shows on light and dark
// ground alike, a little outside the focused element.
void DrawFocusRing(QuadBatch& pQuads, const CanvasLayout& pLayout) {
    eng::Rect r;
    if (!eng::UIFocus::RingRect(r)) return;
    const float scale = pLayout.Scale();
    // At scale 1 the ring starts 14 pixels off the element and is 3 + 10 + 3 = 16 thick. The lower
    // bounds keep the bands visible in a small window.
    const float gap = 14.0f * scale;
    const float band = std::max(3.0f, std::round(10.0f * scale));
    const float edge = std::max(1.0f, std::round(3.0f * scale));
    Box b = ToWindow(r, pLayout);
    // A ring as large as the window would fall outside it: it is drawn inside the edge instead.
    b.Size = glm::min(b.Size + glm::vec2(2.0f * gap), pLayout.Window - glm::vec2(2.0f * (band + 2.0f * edge)));
    const glm::vec4 dark(0.05f, 0.05f, 0.12f, 0.9f);
    Frame(pQuads, b, edge, dark);
    // Frame draws outside its box, so growing the box by twice the last thickness makes the next
    // band start exactly where the last one ended.
    b.Size += glm::vec2(2.0f * edge);
    Frame(pQuads, b, band, glm::vec4(1.0f, 0.92f, 0.25f, 1.0f));
    b.Size += glm::vec2(2.0f * band);
    Frame(pQuads, b, edge, dark);
}

}  // namespace

// Sizes and result are in canvas units, and the first matching rule wins. 300 by 60 is a pill with
// radius 30, 150 by 140 a disc with 70, 400 by 100 gets 28, and 200 by 200 would get 56 but stops
// at 48. The backdrop test needs half the canvas height too, so a thin full-width bar still
// becomes a pill.
float CornerRadius(const glm::vec2& pSize, const glm::vec2& pCanvas) {
    const float lo = std::min(pSize.x, pSize.y), hi = std::max(pSize.x, pSize.y);
    if (pSize.x >= pCanvas.x * 0.98f && pSize.y >= pCanvas.y * 0.5f) return 0.0f;  // a backdrop
    if (lo <= 64.0f) return lo * 0.5f;                           // bars: pills
    if (hi <= 170.0f && hi - lo <= hi * 0.15f) return lo * 0.5f;  // small squares: discs
    return std::min(lo * 0.28f, 48.0f);
}

void CanvasDrawer::SetFocus(eng::InputField* pField) { mFocus = eng::Ref<eng::InputField>(pField); }

void CanvasDrawer::Draw(QuadBatch& pQuads, TextAtlas& pAtlas, const CanvasLayout& pLayout, double pTime) {
    // The list describes one frame; without the clearing, texts of earlier frames would pile up.
    mTexts.clear();
    std::vector<eng::Canvas*> canvases = eng::Runtime::FindObjectsOfType<eng::Canvas>();
    // Higher sorting orders are drawn later and so lie on top. The stable sort leaves canvases of
    // equal order in the sequence they were found in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const eng::Canvas* a, const eng::Canvas* b) { return a->mSortingOrder < b->mSortingOrder; });
    for (eng::Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        c->GetGameObject().Visit(false, [&](eng::GameObject& o) {
            DrawObject(o, pQuads, pAtlas, pLayout, pTime);
            return true;
        });
    }
    // Drawn after every canvas so that no element covers the ring.
    DrawFocusRing(pQuads, pLayout);
}

void CanvasDrawer::DrawObject(eng::GameObject& pObject, QuadBatch& pQuads, TextAtlas& pAtlas,
                              const CanvasLayout& pLayout, double pTime) {
    auto* rect = pObject.GetComponent<eng::UIRect>();
    if (!rect) return;
    const float scale = pLayout.Scale();
    const eng::Rect r = rect->GetWorldRect();
    auto* button = pObject.GetComponent<eng::Button>();
    const bool pressed = button && IsPressed(*button, r);

    auto* focused = pObject.GetComponent<eng::InputField>();
    // Without a focused field both sides may be null; focused then stays null, and neither glow
    // nor caret is drawn.
    if (focused != mFocus.Get()) focused = nullptr;
    if (focused) {
        const Box b = ToWindow(r, pLayout);
        // Larger than the field by 4 * scale + 1 pixels on each side and drawn before its image,
        // so that an opaque image leaves just a border of it visible.
        pQuads.Rect(b.Centre, b.Size + glm::vec2(8.0f * scale + 2.0f), glm::vec4(1.0f, 0.8f, 0.2f, 0.95f),
                    CornerRadius({r.Width, r.Height}, pLayout.Size()) * scale + 4.0f * scale);
    }

    if (auto* image = pObject.GetComponent<eng::Image>(); image && image->IsActiveAndEnabled()) {
        glm::vec4 color = ToVec(image->GetColor());
        const float radius = CornerRadius({r.Width, r.Height}, pLayout.Size());
        eng::Rect shown = r;
        if (image->mType == eng::ImageType::Filled) shown = FilledPart(r, image->mFillOrigin, image->GetFillAmount());
        if (color.a > 0.0f && shown.Width > 0.0f && shown.Height > 0.0f) {
            Box b = ToWindow(shown, pLayout);
            // The radius comes from the full rectangle, so a filling bar keeps its shape, but it
            // may not exceed half the visible part. A 300 by 40 bar has radius 20; filled to 5
            // percent it is 15 wide, and the radius drops to 7.5.
            const float rad = std::min(radius, std::min(shown.Width, shown.Height) * 0.5f) * scale;
            // Buttons stand a little off the screen: a soft shadow and a darker lip under them.
            const bool raised = button && radius > 0.0f && color.a > 0.9f;
            // The box shrinks about its centre before the shadow, rim and lip are built from it,
            // so these follow the pressed face.
            if (pressed) {
                b.Size *= 0.96f;
                color = Shade(color, 0.85f);
            }
            if (raised) {
                // A pressed button keeps 40 percent of its lip, 4 pixels instead of 10 at scale 1,
                // and the shadow offset shrinks along with it.
                const float lip = std::max(2.0f, 10.0f * scale) * (pressed ? 0.4f : 1.0f);
                pQuads.Rect(b.Centre + glm::vec2(0, lip * 1.6f), b.Size, glm::vec4(0, 0, 0, 0.25f), rad,
                            std::max(3.0f, 14.0f * scale));
                // A dark rim round the button and its lip: it stands out of grass or sky in any
                // colour vision, whatever its own colour.
                const float rim = std::max(2.0f, 6.0f * scale);
                // Moved down by half the lip and taller by the whole lip, the rim shows evenly
                // round face and lip together. At scale 1 a face 100 high gets a rim 122 high,
                // reaching 6 above the face and 16 below it, which is 6 below the lip.
                pQuads.Rect(b.Centre + glm::vec2(0, lip * 0.5f), b.Size + glm::vec2(2.0f * rim, 2.0f * rim + lip),
                            glm::vec4(0.05f, 0.05f, 0.09f, 0.92f), rad + rim);
                pQuads.Rect(b.Centre + glm::vec2(0, lip), b.Size, Shade(color, 0.65f), rad);
            }
            pQuads.Rect(b.Centre, b.Size, color, rad);
            if (raised) {
                // A faint highlight across the top half, the glossy look of a casual game button.
                const glm::vec2 hs(b.Size.x - 2 * rad * 0.5f, b.Size.y * 0.42f);
                // Centred 22 percent above the middle and 42 percent high, the highlight runs from
                // 7 percent below the top edge to just above the middle.
                pQuads.Rect(b.Centre - glm::vec2(0, b.Size.y * 0.22f), hs, glm::vec4(1, 1, 1, 0.12f),
                            std::min(rad, hs.y * 0.5f));
            }
        }
    }

    if (auto* text = pObject.GetComponent<eng::Text>(); text && text->IsActiveAndEnabled() && !text->GetText().empty()) {
        int px = std::max(6, static_cast<int>(std::lround(text->GetFontSize() * scale * eng::Canvas::TextScale())));
        const Box b = ToWindow(r, pLayout);
        const TextAtlas::Entry* entry =
            &pAtlas.Get(text->GetText(), px, true, static_cast<int>(b.Size.x), Horizontal(text->mAlignment));
        // A word wider than its box (a long translation on a small button) shrinks to fit.
        for (int tries = 0; tries < 3 && entry->Valid && px > 8 &&
                            (entry->Size.x > b.Size.x * 1.02f || entry->Size.y > b.Size.y * 1.35f);
             ++tries) {
            // The size aims slightly below the limits tested above, and the 0.95 cap makes each
            // try shrink by at least 5 percent before the floor of 8. A 40 pixel text 200 wide in
            // a box 100 wide has a fit of 0.47 and is asked for again at 18. After three tries the
            // text is drawn even if it still overflows.
            const float fit = std::min(b.Size.x * 0.94f / static_cast<float>(entry->Size.x),
                                       b.Size.y * 1.3f / static_cast<float>(entry->Size.y));
            px = std::max(8, static_cast<int>(static_cast<float>(px) * std::min(fit, 0.95f)));
            entry = &pAtlas.Get(text->GetText(), px, true, static_cast<int>(b.Size.x), Horizontal(text->mAlignment));
        }
        const TextAtlas::Entry& e = *entry;
        if (e.Valid) {
            glm::vec2 size(e.Size);
            glm::vec2 topLeft;
            // In a box 100 wide centred at x 200, a text 60 wide starts at 150 when left aligned,
            // 170 when centred and 190 when right aligned.
            const TextAlign h = Horizontal(text->mAlignment);
            topLeft.x = h == TextAlign::Left    ? b.Centre.x - b.Size.x * 0.5f
                        : h == TextAlign::Right ? b.Centre.x + b.Size.x * 0.5f - size.x
                                                : b.Centre.x - size.x * 0.5f;
            const int v = Vertical(text->mAlignment);
            topLeft.y = v < 0 ? b.Centre.y - b.Size.y * 0.5f : v > 0 ? b.Centre.y + b.Size.y * 0.5f - size.y
                                                                     : b.Centre.y - size.y * 0.5f;
            // A label sinks with the button it sits on.
            if (pressed || ParentPressed(pObject))
                topLeft += glm::vec2(0, std::max(1.0f, 4.0f * scale));
            // Whole pixels keep the glyphs from blurring between neighbours. The position is
            // recorded after this, so mTexts holds what is really drawn, including the sinking of
            // a pressed label.
            topLeft = glm::round(topLeft);
            mTexts.push_back({text->GetText(), topLeft, size, b.Centre, b.Size});
            const glm::vec4 color = ToVec(text->GetColor());
            const float shadow = std::max(1.0f, std::round(3.0f * scale));
            // Weighted by how bright the eye finds each channel: pure yellow gives 0.89 and gets
            // the outline, pure red gives 0.3 and does not.
            const float bright = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
            if (bright > 0.5f) {
                // Light text gets a dark outline and a drop shadow: whatever the 3D scene shows
                // behind it, each letter stands on dark.
                const glm::vec4 dark(0.04f, 0.04f, 0.08f, color.a * 0.9f);
                const float ring = std::max(1.0f, std::round(2.0f * scale));
                // The shadow goes down first, then eight shifted copies form the outline, and the
                // text itself covers their middle. The shadow is offset by the ring as well, or
                // the outline would hide part of it.
                pQuads.Text(topLeft + glm::vec2(0, shadow + ring), size, e.Uv0, e.Uv1,
                            glm::vec4(0.04f, 0.04f, 0.08f, color.a * 0.5f));
                // Diagonal steps are shorter to keep the outline about equally thick all round;
                // rounding puts each copy on whole pixels, so a ring of 2 gives diagonal shifts of
                // 1.
                for (const glm::vec2 d : {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1),
                                          glm::vec2(-0.7f, -0.7f), glm::vec2(0.7f, -0.7f), glm::vec2(-0.7f, 0.7f),
                                          glm::vec2(0.7f, 0.7f)})
                    pQuads.Text(topLeft + glm::round(d * ring), size, e.Uv0, e.Uv1, dark);
            }
            pQuads.Text(topLeft, size, e.Uv0, e.Uv1, color);
        }
    }

    if (eng::InputField* field = focused) {
        // A blinking caret after the typed text (the field's text object draws after this one).
        const Box b = ToWindow(r, pLayout);
        // Visible for the first 0.6 of each second and hidden for the remaining 0.4.
        if (std::fmod(pTime, 1.0) < 0.6) {
            float textWidth = 0.0f;
            if (eng::Text* t = field->mTextComponent.Get(); t && !t->GetText().empty()) {
                const int px = std::max(6, static_cast<int>(std::lround(t->GetFontSize() * scale)));
                const TextAtlas::Entry& e = pAtlas.Get(t->GetText(), px, true, static_cast<int>(b.Size.x),
                                                       Horizontal(t->mAlignment));
                if (e.Valid) textWidth = static_cast<float>(e.Size.x);
            }
            // The caret stands half the measured text width plus a small gap right of the field's
            // centre: 44 pixels for a text 80 wide at scale 1. An empty field keeps width 0, which
            // leaves the caret near the middle.
            pQuads.Rect(b.Centre + glm::vec2(textWidth * 0.5f + 4.0f * scale, 0), {std::max(2.0f, 5.0f * scale), b.Size.y * 0.6f},
                        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f), 1.0f);
        }
    }
}

}  // namespace render
