/*
 * Matches clip roles to their names, and works out which part of a picture is kept and at what
 * size. PlanPicture does its sums in upright coordinates; StoredRect carries a crop planned there
 * back to the picture as it is stored, before its turn. Nothing here keeps state or touches
 * pixels, so the functions can be called in any order.
 */
#include "engine/footage/ClipImportPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Name lookup in both directions and ClipRoleNames read this one table. A role left out of it
// could not be parsed and would be named "final".
constexpr std::array<std::pair<ClipRole, std::string_view>, 6> kRoles{{{ClipRole::Idle, "idle"},
                                                                       {ClipRole::Smile, "smile"},
                                                                       {ClipRole::Laughter, "laughter"},
                                                                       {ClipRole::Final, "final"},
                                                                       {ClipRole::Chapter, "chapter"},
                                                                       {ClipRole::Preview, "preview"}}};

// Rounds down to an even number but never below 2, so the divisions by a side in PlanPicture
// cannot meet zero.
int Even(double side) {
    return std::max(2, static_cast<int>(std::floor(side / 2)) * 2);
}

}  // namespace

std::optional<ClipRole> ParseClipRole(std::string_view name) {
    for (const auto& [role, text] : kRoles)
        if (text == name) return role;
    return std::nullopt;
}

std::string_view ClipRoleName(ClipRole role) {
    for (const auto& [each, text] : kRoles)
        if (each == role) return text;
    return "final";
}

std::string ClipRoleNames() {
    std::string names;
    for (const auto& [role, text] : kRoles) names += (names.empty() ? "" : "|") + std::string(text);
    return names;
}

bool KeepsSound(ClipRole role) {
    return role == ClipRole::Final || role == ClipRole::Preview;
}

PicturePlan PlanPicture(int width, int height, ClipRole role) {
    PicturePlan plan;
    // 4:2:0 pictures have even sides: an odd one loses its last column or row.
    plan.crop = {0, 0, Even(width), Even(height)};
    constexpr double kAspect = static_cast<double>(GameClipFormat::Width) / GameClipFormat::Height;
    if (role != ClipRole::Preview) {
        // The middle of the picture at the screen's proportions.
        if (static_cast<double>(plan.crop.width) / plan.crop.height > kAspect) {
            // 1920 x 1080 is too wide: 1080 * 0.5625 = 607.5, so 606 columns stay.
            plan.crop.width = std::min(plan.crop.width, Even(plan.crop.height * kAspect));
        } else {
            plan.crop.height = std::min(plan.crop.height, Even(plan.crop.width / kAspect));
        }
        // Halving, then clearing the last bit, keeps the offset even, on whole 4:2:0 colour
        // samples: (1920 - 606) / 2 = 657 becomes 656.
        plan.crop.x = (width - plan.crop.width) / 2 / 2 * 2;
        plan.crop.y = (height - plan.crop.height) / 2 / 2 * 2;
    }
    const double scale = std::min({1.0, static_cast<double>(GameClipFormat::Width) / plan.crop.width,
                                   static_cast<double>(GameClipFormat::Height) / plan.crop.height});
    // The product can land a hair under a whole number, and Even would turn 719.9999999 into 718;
    // rounding to six decimals first prevents that. A 1920 x 1080 preview has scale 0.375 and
    // becomes 720 x 404, from 405.
    plan.width = Even(std::round(plan.crop.width * scale * 1e6) / 1e6);
    plan.height = Even(std::round(plan.crop.height * scale * 1e6) / 1e6);
    return plan;
}

Rect StoredRect(const Rect& crop, int storedWidth, int storedHeight, int rotation) {
    switch (rotation) {
        case 90:
            // Upright x runs up the stored rows. With 1920 x 1080 stored, the crop {100, 200, 300,
            // 400} is {200, 1080 - 100 - 300 = 680, 400, 300} there.
            return {crop.y, storedHeight - crop.x - crop.width, crop.height, crop.width};
        case 180:
            return {storedWidth - crop.x - crop.width, storedHeight - crop.y - crop.height, crop.width,
                    crop.height};
        case 270:
            return {storedWidth - crop.y - crop.height, crop.x, crop.height, crop.width};
        default:
            return crop;
    }
}

}  // namespace engine
