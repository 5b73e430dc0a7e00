/*
 * Checks that a panel's image is enabled just while its label is active and has text. The backdrop
 * component sits on the panel and points at a label on a separate object; each change needs one
 * engine frame before the image follows.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "game/UI/TextBackdrop.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// An empty score label drew its dark panel across the character's face before the first drawing.
TEST(TextBackdrop, ThePanelIsDrawnOnlyWhileItsLabelShowsSomething) {
    engine::Engine engine{engine::test::QuietConfig()};
    engine::Scene& scene = engine::test::LoadEmptyScene(engine);
    engine::GameObject& panelObject = scene.CreateObject("ScorePanel");
    engine::Image& panel = panelObject.AddComponent<engine::Image>();
    engine::GameObject& labelObject = scene.CreateObject("Score");
    engine::Text& label = labelObject.AddComponent<engine::Text>();
    panelObject.AddComponent<TextBackdrop>().label = &label;

    engine.Frame(1.0f / 60);
    EXPECT_FALSE(panel.Enabled()) << "empty label";
    label.text = "circle - 0.91";
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(panel.Enabled());
    // The text is still set here, so hiding the label is enough by itself to turn the panel off.
    labelObject.SetActive(false);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(panel.Enabled()) << "hidden label";
    // Reactivated before clearing, so that the empty text alone accounts for the result.
    labelObject.SetActive(true);
    label.text.clear();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(panel.Enabled()) << "cleared label";
}

}  // namespace
}  // namespace game
